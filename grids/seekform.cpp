/*
 * Lets the user type values for some fields of a dataset and moves the dataset to the matching
 * record. The constructor builds the controls and then one label and edit per field in
 * FSeekFields, the list that FillSeekFields derives from the current mode. With an active index on
 * a table, the edits are the parts of one index key and OK passes BuildKey's result to SeekKey;
 * otherwise OK calls Locate with the filled-in fields. Choosing another index changes the mode or
 * the key, so the field list and then the edits are made again. While the form is shown, the
 * dataset's linked controls are disabled.
 */
#include "grids/seekform.h"

#include "data/qxsql.h"
#include "data/qxtable.h"
#include "dbtools/datadict.h"
#include "grids/qxnavig.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"

namespace qxgrids {

QX_BEGIN_CLASS(TSeekBuilder, "SeekForm")
QX_END_CLASS(TSeekBuilder)

TSeekBuilder::TSeekBuilder(TQXDataset* DataSet, TStrings* LocateFields, TFont* Font)
    : TForm(Application, 0), FDataSet(DataSet) {
  // DataSet must not be null, since the constructor already reads its fields through the fill
  // methods. A TQXSQL dataset has no index to choose, so this flag hides the index panel and keeps
  // OK on Locate.
  FQueryMode = dynamic_cast<TQXSQL*>(DataSet) != nullptr;
  SetName("SeekBuilder");
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetBounds(0, 0, 246, 328);
  TFont f;
  f.SetName("MS Sans Serif");
  f.SetHeight(-14);
  SetFont(Font ? Font : &f);
  // The names are copied into the form's own list. A null or empty list leaves it empty, which
  // FillSeekFields takes as "all fields".
  if (LocateFields)
    for (int i = 0; i < LocateFields->Count(); ++i) FLocateFields.push_back(LocateFields->Get(i));
  SetCaption(NavMsg(kNavSeekBuilderForm));

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetCaption("");
  Panel1->SetAlign(alTop);
  indexbox = new TComboBox(this);
  indexbox->SetName("indexbox");
  indexbox->SetParent(Panel1);
  indexbox->SetStyle(csDropDownList);
  indexbox->OnChange = TNotifyEvent::Bind<&TSeekBuilder::indexboxClick>(this);
  Panel3 = new TPanel(this);
  Panel3->SetName("Panel3");
  Panel3->SetParent(this);
  Panel3->SetCaption("");
  Panel3->SetAlign(alBottom);
  OkBtn = new TBitBtn(this);
  OkBtn->SetName("OkBtn");
  OkBtn->SetParent(Panel3);
  OkBtn->SetDefault(true);
  OkBtn->SetModalResult(mrOk);
  OkBtn->SetCaption(NavMsg(kNavOK));
  OkBtn->OnClick = TNotifyEvent::Bind<&TSeekBuilder::OkBtnClick>(this);
  cancelBtn = new TBitBtn(this);
  cancelBtn->SetName("cancelBtn");
  cancelBtn->SetParent(Panel3);
  cancelBtn->SetKind(bkCancel);
  cancelBtn->SetCaption(NavMsg(kNavCancel));
  cancelBtn->OnClick = TNotifyEvent::Bind<&TSeekBuilder::cancelBtnClick>(this);
  Panel2 = new TPanel(this);
  Panel2->SetName("Panel2");
  Panel2->SetParent(this);
  Panel2->SetCaption("");
  Panel2->SetAlign(alClient);
  Panel2->SetBevelOuter(bvLowered);
  ModePanel = new TPanel(this);
  ModePanel->SetName("ModePanel");
  ModePanel->SetParent(Panel2);
  ModePanel->SetAlign(alTop);
  ModePanel->SetVisible(false);
  ModePanel->Font()->SetColor(clBlue);
  ScrollBox1 = new TScrollBox(this);
  ScrollBox1->SetName("ScrollBox1");
  ScrollBox1->SetParent(Panel2);
  ScrollBox1->SetAlign(alClient);
  ScrollBox1->SetBorderStyle(bsNone);
  ScrollBox1->OnResize = TNotifyEvent::Bind<&TSeekBuilder::ScrollBoxResize>(this);
  TControl* buttons[] = {OkBtn, cancelBtn};
  qxfw::SameSizeButtons(buttons);

  if (FQueryMode)
    Panel1->SetVisible(false);
  else
    Panel1->SetClientHeight(indexbox->Height() + 10);
  Panel3->SetClientHeight(OkBtn->Height() + 20);
  FillIndexBox();
  BuildEditors();
  FillSeekFields();
  BuildEditors();
  Resize();
}

// Covers a form destroyed without DoHide having run. The dataset must still exist if its controls
// are disabled at that point.
TSeekBuilder::~TSeekBuilder() { EnableLinkedControls(); }

void TSeekBuilder::DoShow() {
  if (!FControlsDisabled && FDataSet) {
    FDataSet->DisableControls();
    FControlsDisabled = true;
  }
  TForm::DoShow();
}

void TSeekBuilder::DoHide() {
  EnableLinkedControls();
  TForm::DoHide();
}

// FControlsDisabled pairs each DisableControls with one EnableControls, so DoHide followed by the
// destructor enables only once.
void TSeekBuilder::EnableLinkedControls() {
  if (!FControlsDisabled) return;
  FControlsDisabled = false;
  FDataSet->EnableControls();
}

bool TSeekBuilder::SQLBased() const {
  TQXBool16 b = 0;
  if (TQXDBDatabaseServer* s = FDataSet->GetDatabaseServer()) s->IsSQLBased(FDataSet->DatabaseName(), b);
  return b != 0;
}

// Reads the index name from the table, not from the box, so the answer changes as soon as
// SetIndexName is called. A table without an active index counts as Locate mode.
bool TSeekBuilder::IndexSeekMode() const {
  auto* t = dynamic_cast<TQXTable*>(FDataSet);
  return !FQueryMode && t && !t->IndexName().empty();
}

void TSeekBuilder::FillIndexBox() {
  indexbox->Items()->Clear();
  FIndexNames.clear();
  auto* t = dynamic_cast<TQXTable*>(FDataSet);
  if (FQueryMode || !t) return;
  TStringList names;
  GetTableIndexNames(t, &names);
  // The empty first item means "no index" and shifts the box by one against FIndexNames. With
  // names A and B and B active, i is 1 and item 2 gets selected; indexboxClick maps 2 back to
  // FIndexNames[1].
  indexbox->Items()->Add("");
  const bool sql = SQLBased();
  int selected = 0;
  for (int i = 0; i < names.Count(); ++i) {
    FIndexNames.push_back(names.Get(i));
    indexbox->Items()->Add(GetDictIndexAlias(t->DatabaseName(), t->GetTableName(), names.Get(i), sql));
    if (SameText(names.Get(i), t->IndexName())) selected = i + 1;
  }
  indexbox->SetItemIndex(selected);
}

void TSeekBuilder::FillSeekFields() {
  FSeekFields.clear();
  if (IndexSeekMode()) {
    TStringList keys;
    static_cast<TQXTable*>(FDataSet)->GetIndexFieldList(-1, &keys);
    for (int i = 0; i < keys.Count(); ++i) FSeekFields.push_back(keys.Get(i));
    return;
  }
  // The full field list is stored in FLocateFields, so later calls reuse it instead of asking the
  // dataset again.
  if (FLocateFields.empty()) {
    TStringList all;
    FDataSet->GetFieldNames(&all);
    for (int i = 0; i < all.Count(); ++i) FLocateFields.push_back(all.Get(i));
  }
  const TQXDataSetDefs& defs = FDataSet->Defs();
  for (const std::string& name : FLocateFields) {
    TField* f = FDataSet->FindField(name);
    // Offers only fields that exist, are not calculated and keep their source name in the
    // dataset's definitions; renamed ones are left out.
    if (!f || f->Calculated()) continue;
    const int d = defs.IndexOf(name);
    if (d < 0 || defs.GetItem(d)->SourceName != defs.GetItem(d)->Name) continue;
    FSeekFields.push_back(name);
  }
}

void TSeekBuilder::indexboxClick(TObject*) {
  auto* t = dynamic_cast<TQXTable*>(FDataSet);
  if (FQueryMode || !t) return;
  const int i = indexbox->ItemIndex();
  // The choice reaches the table at once, without waiting for OK. It has to come before
  // FillSeekFields, which asks the table for its index. Item 0 or no selection clears the index.
  t->SetIndexName(i >= 1 && i <= int(FIndexNames.size()) ? FIndexNames[size_t(i - 1)] : "");
  FillSeekFields();
  BuildEditors();
}

// Replaces all labels and edits, so texts already typed are lost. FEdits[i] belongs to
// FSeekFields[i]; BuildKey and OkBtnClick rely on that, so every refill of FSeekFields needs this
// call after it.
void TSeekBuilder::BuildEditors() {
  for (TEdit* e : FEdits) e->Free();
  for (TLabel* l : FLabels) l->Free();
  FEdits.clear();
  FLabels.clear();
  const bool sql = SQLBased();
  const int w = ScrollBox1->ClientWidth() - 10;
  int y = 5;
  for (const std::string& field : FSeekFields) {
    auto* l = new TLabel(this);
    l->SetVisible(false);
    l->SetParent(ScrollBox1);
    l->SetBounds(5, y, w, l->Height());
    l->SetCaption(GetDictFieldAlias(FDataSet->DatabaseName(), FDataSet->GetTableName(), field, sql));
    // With a label 13 high and an edit 21 high, the first label is at 5, its edit at 20 and the
    // next label at 46.
    y += l->Height() + 2;
    auto* e = new TEdit(this);
    e->SetVisible(false);
    e->SetParent(ScrollBox1);
    e->SetBounds(5, y, w, e->Height());
    y += e->Height() + 5;
    FLabels.push_back(l);
    FEdits.push_back(e);
  }
  // The controls are created hidden and shown only once all of them are in place.
  for (TLabel* l : FLabels) l->SetVisible(true);
  for (TEdit* e : FEdits) e->SetVisible(true);
  if (!FEdits.empty()) SetActiveControl(FEdits.front());
}

void TSeekBuilder::ScrollBoxResize(TObject*) {
  for (TEdit* e : FEdits) e->SetWidth(ScrollBox1->ClientWidth() - 10);
}

// Joins the texts into one key with fixed columns: every part but the last is padded or cut to its
// field's width, so that the next part starts where the index has it. With a first field 6 wide,
// "AB" and "12" give "AB", four spaces, "12". The last part stays as typed, which allows a partial
// key, and trimming makes the key empty when nothing was entered.
std::string TSeekBuilder::BuildKey() const {
  std::string key;
  const TQXDataSetDefs& defs = FDataSet->Defs();
  for (size_t i = 0; i < FEdits.size(); ++i) {
    std::string part = FEdits[i]->Text();
    if (i + 1 < FEdits.size()) {
      const int d = defs.IndexOf(FSeekFields[i]);
      const int width = d >= 0 ? defs.GetItem(d)->Width : int(part.size());
      std::string padded;
      qxfw::PadOrCutText(part, width, ' ', padded);
      part = padded;
    }
    key += part;
  }
  return TrimRight(key);
}

void TSeekBuilder::OkBtnClick(TObject*) {
  // Success is assumed first; a failed search sets mrNone, which keeps the modal form open for
  // another try.
  SetModalResult(mrOk);
  if (!IndexSeekMode()) {
    // Locate gets exactly the entered values, in step with the names.
    std::string names;
    std::vector<Variant> values;
    for (size_t i = 0; i < FEdits.size(); ++i) {
      // Empty edits take no part in the search. Texts "x", "" and "z" for fields A, B and C give
      // the names "A;C" and the values x and z. With nothing entered, the form closes and the
      // record stays.
      if (FEdits[i]->Text().empty()) continue;
      names += (names.empty() ? "" : ";") + FSeekFields[i];
      values.push_back(Variant(FEdits[i]->Text()));
    }
    if (values.empty()) return;
    Variant key;
    // Locate takes a plain value for one field and a variant array, in the order of the names, for
    // several.
    if (values.size() == 1) {
      key = values.front();
    } else {
      key = VarArrayCreate(0, int(values.size()) - 1, varVariant);
      for (size_t i = 0; i < values.size(); ++i) key.PutElement(int(i), values[i]);
    }
    if (!FDataSet->Locate(names, key, TLocateOptions{loPartialKey})) {
      SetModalResult(mrNone);
      qxfw::ShowError(NavMsg(kNavRecordNotFound));
    }
    return;
  }
  auto* t = static_cast<TQXTable*>(FDataSet);
  if (indexbox->Text().empty()) {
    t->SetIndexName("");
    return;
  }
  const int i = indexbox->ItemIndex();
  if (i >= 1 && i <= int(FIndexNames.size())) t->SetIndexName(FIndexNames[size_t(i - 1)]);
  const std::string key = BuildKey();
  if (key.empty()) return;
  if (!t->SeekKey(key)) {
    SetModalResult(mrNone);
    qxfw::ShowError(NavMsg(kNavRecordNotFound));
  }
}

void TSeekBuilder::cancelBtnClick(TObject*) { SetModalResult(mrCancel); }

void TSeekBuilder::Resize() {
  TForm::Resize();
  // Nothing can be laid out before the constructor has created the panels.
  if (!Panel3) return;
  const int ch = ClientHeight();
  Panel2->SetHeight(ch - Panel2->Top() - Panel3->Height() - 8);
  Panel3->SetTop(ch - Panel3->Height());
  const int half = Panel3->Width() / 2;
  OkBtn->SetWidth(half - 20);
  cancelBtn->SetLeft(half + 10);
  cancelBtn->SetWidth(OkBtn->Width());
  indexbox->SetBounds(5, 5, Panel1->ClientWidth() - 10, indexbox->Height());
  // Splits the space the buttons leave into three equal gaps. For a panel 240 wide inside and out,
  // each button is 240 / 2 - 20 = 100 wide and L is 40 / 3 = 13, so the buttons start at 13 and
  // 126.
  const int L = (Panel3->ClientWidth() - 2 * OkBtn->Width()) / 3;
  OkBtn->SetBounds(L, 10, OkBtn->Width(), OkBtn->Height());
  cancelBtn->SetBounds(OkBtn->Left() + OkBtn->Width() + L, 10, cancelBtn->Width(), cancelBtn->Height());
}

} // namespace qxgrids
