// The batch mover's design-time editors.
#include "integration/batchmoveeditor.h"

#include <algorithm>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "data/qxtable.h"
#include "grids/qxbatchmove.h"
#include "host/qxmacedt.h"
#include "host/qxmacobj.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "rtl/sysutils.h"
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxintegration {

using qxgrids::TQXBatchMove;

namespace {

std::string Msg(int Id) { return qxfw::MsgText(qxgrids::kBatchMoveSection, Id); }

const char* const kModeTexts[] = {"Replace", "Inc", "Append"};

template <class T>
T* Place(TWinControl* Parent, TComponent* Owner, int L, int T_, int W, int H) {
  auto* c = new T(Owner);
  c->SetParent(Parent);
  c->SetBounds(L, T_, W, H);
  return c;
}

TComboBox* DropDownList(TWinControl* Parent, TComponent* Owner, int L, int T_, int W) {
  auto* c = Place<TComboBox>(Parent, Owner, L, T_, W, 21);
  c->SetStyle(csDropDownList);
  return c;
}

// Selects the item equal to Text, or none.
void SelectComboText(TComboBox* Box, const std::string& Text) { Box->SetItemIndex(Box->Items()->IndexOf(Text)); }

// Buttons of one size in one row, equal gaps, centred vertically.
void SpreadInRow(TPanel* Panel, std::initializer_list<TControl*> Buttons) {
  std::vector<TControl*> b(Buttons);
  qxfw::SameSizeButtons(b);
  const int k = int(b.size()), w = b[0]->Width(), h = b[0]->Height();
  const int gap = (Panel->ClientWidth() - k * w) / (k + 1);
  for (int i = 0; i < k; ++i) b[size_t(i)]->SetBounds(gap + i * (w + gap), (Panel->ClientHeight() - h) / 2, w, h);
}

} // namespace

char FieldTypeLetter(TFieldType Type) {
  switch (Type) {
    case ftString:
    case ftMemo: return 'C';
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD: return 'N';
    case ftBoolean: return 'L';
    case ftDate:
    case ftTime:
    case ftDateTime: return 'D';
    default: return 'U';
  }
}

// ---- TQXBMEditor --------------------------------------------------------------------------------

TQXBMEditor::TQXBMEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetCaption("BatchMove Component Editor");
  SetClientWidth(592);
  SetClientHeight(418);
  SetScaled(false);
  SetPosition(poScreenCenter);
  // Left side: the source.
  Label1 = Place<TLabel>(this, this, 10, 8, 120, 13);
  Label7 = Place<TLabel>(this, this, 10, 26, 60, 13);
  comSrc = DropDownList(this, this, 10, 42, 120);
  Label8 = Place<TLabel>(this, this, 140, 26, 60, 13);
  comSrcIdx = DropDownList(this, this, 140, 42, 100);
  Panel9 = Place<TPanel>(this, this, 4, 70, 240, 70);
  btnRangefrom = Place<TButton>(Panel9, this, 0, 0, 90, 25);
  btnRangeTo = Place<TButton>(Panel9, this, 0, 0, 90, 25);
  btnWhen = Place<TButton>(Panel9, this, 0, 0, 90, 25);
  btnKey = Place<TButton>(Panel9, this, 0, 0, 90, 25);
  STSG = Place<TStringGrid>(this, this, 4, 146, 240, 220);
  STSG->SetColCount(2);
  STSG->SetFixedCols(0);
  STSG->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect});
  // Right side: the destination.
  Panel10 = Place<TPanel>(this, this, 250, 0, 342, 110);
  Label3 = Place<TLabel>(Panel10, this, 10, 4, 120, 13);
  Label9 = Place<TLabel>(Panel10, this, 0, 22, 60, 13);
  comDst = DropDownList(Panel10, this, 0, 38, 70);
  Label10 = Place<TLabel>(Panel10, this, 0, 22, 60, 13);
  comDstIdx = DropDownList(Panel10, this, 0, 38, 70);
  Label5 = Place<TLabel>(Panel10, this, 0, 4, 120, 13);
  Label13 = Place<TLabel>(Panel10, this, 0, 22, 60, 13);
  comStr = DropDownList(Panel10, this, 0, 38, 70);
  Label14 = Place<TLabel>(Panel10, this, 0, 22, 60, 13);
  comStrIdx = DropDownList(Panel10, this, 0, 38, 70);
  Label4 = Place<TLabel>(Panel10, this, 0, 62, 60, 13);
  comDB = Place<TComboBox>(Panel10, this, 0, 78, 70, 21);
  Label6 = Place<TLabel>(Panel10, this, 0, 62, 60, 13);
  edtNew = Place<TEdit>(Panel10, this, 0, 78, 70, 21);
  Label19 = Place<TLabel>(Panel10, this, 0, 62, 60, 13);
  comIndex = DropDownList(Panel10, this, 0, 78, 70);
  chkNew = Place<TCheckBox>(Panel10, this, 0, 4, 70, 17);
  Panel11 = Place<TPanel>(this, this, 250, 110, 342, 36);
  btnAP = Place<TButton>(Panel11, this, 0, 0, 90, 25);
  btnBP = Place<TButton>(Panel11, this, 0, 0, 90, 25);
  btnAppend = Place<TButton>(Panel11, this, 0, 0, 90, 25);
  DTSG = Place<TStringGrid>(this, this, 250, 146, 338, 220);
  DTSG->SetColCount(5);
  DTSG->SetFixedCols(0);
  DTSG->SetOptions(
      TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goColSizing, goColMoving});
  cbMode = Place<TComboBox>(this, this, 0, 0, 80, 21);
  cbMode->SetStyle(csOwnerDrawFixed);
  for (const char* m : kModeTexts) cbMode->Items()->Add(m);
  cbMode->SetVisible(false);
  // Bottom.
  Panel3 = Place<TPanel>(this, this, 0, 372, 592, 46);
  btnDefault = Place<TButton>(Panel3, this, 0, 0, 90, 25);
  btnClear = Place<TButton>(Panel3, this, 0, 0, 90, 25);
  btnOK = Place<TButton>(Panel3, this, 0, 0, 90, 25);
  btnOK->SetDefault(true);
  btnOK->SetModalResult(mrOk);
  btnCancel = Place<TButton>(Panel3, this, 0, 0, 90, 25);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);

  btnDefault->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnDefaultClick>(this);
  btnOK->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnOKClick>(this);
  btnCancel->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnCancelClick>(this);
  btnClear->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnClearClick>(this);
  DTSG->OnClick = TNotifyEvent::Bind<&TQXBMEditor::DTSGClick>(this);
  cbMode->OnChange = TNotifyEvent::Bind<&TQXBMEditor::cbModeClick>(this);
  comSrc->OnChange = TNotifyEvent::Bind<&TQXBMEditor::comSrcSelect>(this);
  comDst->OnChange = TNotifyEvent::Bind<&TQXBMEditor::comDstSelect>(this);
  comStr->OnChange = TNotifyEvent::Bind<&TQXBMEditor::comStrSelect>(this);
  chkNew->OnClick = TNotifyEvent::Bind<&TQXBMEditor::chkNewClick>(this);
  btnWhen->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnWhenClick>(this);
  btnAP->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnAPClick>(this);
  btnBP->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnBPClick>(this);
  btnAppend->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnAppendClick>(this);
  btnRangeTo->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnRangeToClick>(this);
  btnRangefrom->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnRangefromClick>(this);
  btnKey->OnClick = TNotifyEvent::Bind<&TQXBMEditor::btnKeyClick>(this);
  Panel3->OnResize = TNotifyEvent::Bind<&TQXBMEditor::Panel3Resize>(this);
  Panel11->OnResize = TNotifyEvent::Bind<&TQXBMEditor::Panel11Resize>(this);
  Panel9->OnResize = TNotifyEvent::Bind<&TQXBMEditor::Panel9Resize>(this);
  Panel10->OnResize = TNotifyEvent::Bind<&TQXBMEditor::Panel10Resize>(this);

  FWorking = new TQXBatchMove(AOwner);
  LoadCaptions();
  for (TPanel* p : {Panel3, Panel9, Panel10, Panel11}) p->OnResize(p);
}

TQXBMEditor::~TQXBMEditor() {
  if (FWorking) FWorking->Free();
}

void TQXBMEditor::LoadCaptions() {
  const std::pair<TControl*, int> captions[] = {
      {Label1, 6},   {Label3, 7},        {Label5, 8},      {chkNew, 9},    {Label7, 10}, {Label9, 10},
      {Label13, 10}, {Label8, 11},       {Label10, 11},    {Label14, 11},  {Label4, 13}, {Label6, 14},
      {Label19, 15}, {btnRangefrom, 17}, {btnRangeTo, 18}, {btnWhen, 19},  {btnKey, 20}, {btnAP, 21},
      {btnBP, 22},   {btnAppend, 23},    {btnDefault, 24}, {btnClear, 25}, {btnOK, 26},  {btnCancel, 27}};
  for (auto [control, id] : captions) control->SetCaption(Msg(id));
}

void TQXBMEditor::LoadFromBatchMove(TQXBatchMove* BatchMove) {
  FLoading = true;
  STSG->SetCells(0, 0, Msg(28));
  STSG->SetCells(1, 0, Msg(29));
  for (int c = 0; c < 5; ++c) DTSG->SetCells(c, 0, Msg(28 + c));
  FOwnerForm = BatchMove->Owner();
  FEdited = BatchMove;
  FWorking->AssignSettings(BatchMove);
  ShowSourceFields(FWorking->SourceTable());
  ShowDestinationFields(FWorking->GetStructureSource());
  if (TQXTable* s = FWorking->GetStructureSource()) {
    s->FieldDefs()->Update();
    for (int i = 0; i < s->FieldDefs()->Count(); ++i) {
      const int row = i + 1;
      if (i < FWorking->ReplaceMacros()->Count()) DTSG->SetCells(2, row, FWorking->ReplaceMacros()->Strings(i));
      if (i < FWorking->ModeMacros()->Count()) {
        // A mode number shows its name; any other entry shows as it is, with mode 0.
        const std::string text = FWorking->ModeMacros()->Strings(i);
        const int mode = StrToIntDef(text, -1);
        if (mode >= 0 && mode <= 2)
          SetMode(row, kModeTexts[mode], mode);
        else
          SetMode(row, text, 0);
      }
      if (i < FWorking->WhenMacros()->Count()) DTSG->SetCells(4, row, FWorking->WhenMacros()->Strings(i));
    }
  }
  if (FOwnerForm)
    for (int i = 0; i < FOwnerForm->ComponentCount(); ++i)
      if (auto* t = dynamic_cast<TQXTable*>(FOwnerForm->Components(i)))
        for (TComboBox* box : {comSrc, comDst, comStr}) box->Items()->Add(t->Name());
  for (TComboBox* box : {comSrc, comDst, comStr}) box->Items()->Add("");
  ShowSettings();
  FLoading = false;
}

void TQXBMEditor::SetMode(int Row, const std::string& Text, int Mode) {
  DTSG->SetCells(3, Row, Text);
  DTSG->SetObjects(3, Row, reinterpret_cast<TObject*>(intptr_t(Mode)));
}

void TQXBMEditor::ShowSourceFields(TDataSet* DataSet) {
  if (!DataSet) return;
  DataSet->FieldDefs()->Update();
  const int n = DataSet->FieldDefs()->Count();
  STSG->SetRowCount(n + 1);
  DTSG->SetRowCount(n + 1);
  for (int i = 0; i < n; ++i) {
    TFieldDef* d = DataSet->FieldDefs()->Items(i);
    const std::string letter(1, FieldTypeLetter(d->DataType()));
    for (TStringGrid* g : {STSG, DTSG}) {
      g->SetCells(0, i + 1, d->Name());
      g->SetCells(1, i + 1, letter);
    }
  }
}

void TQXBMEditor::ShowDestinationFields(TDataSet* DataSet) {
  if (!DataSet) return;
  DataSet->FieldDefs()->Update();
  const int n = DataSet->FieldDefs()->Count();
  DTSG->SetRowCount(n + 1);
  for (int i = 0; i < n; ++i) {
    TFieldDef* d = DataSet->FieldDefs()->Items(i);
    DTSG->SetCells(0, i + 1, d->Name());
    DTSG->SetCells(1, i + 1, std::string(1, FieldTypeLetter(d->DataType())));
    DTSG->SetCells(2, i + 1, "");
    SetMode(i + 1, "", 0);
    DTSG->SetCells(4, i + 1, "");
  }
}

void TQXBMEditor::ShowSettings() {
  auto nameOf = [](TQXTable* t) { return t ? t->Name() : std::string(); };
  SelectComboText(comSrc, nameOf(FWorking->SourceTable()));
  SelectComboText(comDst, nameOf(FWorking->DestinationTable()));
  SelectComboText(comStr, nameOf(FWorking->StructureTable()));
  comSrcChange(comSrc);
  SelectComboText(comSrcIdx, FWorking->SrcIndexName());
  comDstChange(comDst);
  SelectComboText(comDstIdx, FWorking->DestIndexName());
  comStrChange(comStr);
  SelectComboText(comStrIdx, FWorking->StrIndexName());
  comDB->SetText(FWorking->DstDataBaseName);
  edtNew->SetText(FWorking->DstTableName());
  LoadDatabaseNames();
  SelectComboText(comDB, FWorking->DstDataBaseName);
  if (chkNew->Checked() != FWorking->CreateNewTable) {
    chkNew->SetChecked(FWorking->CreateNewTable);
    chkNewClick(chkNew);
  }
  SetNewTableMode(chkNew->Checked());
  SelectComboText(comIndex, FWorking->DstIndexName);
}

TQXTable* TQXBMEditor::FindTableByName(const std::string& Text) const {
  if (!FOwnerForm || Text.empty()) return nullptr;
  for (int i = 0; i < FOwnerForm->ComponentCount(); ++i)
    if (auto* t = dynamic_cast<TQXTable*>(FOwnerForm->Components(i)); t && t->Name() == Text) return t;
  return nullptr;
}

void TQXBMEditor::SetNewTableMode(bool On) {
  comDst->SetEnabled(!On);
  comDstIdx->SetEnabled(!On);
  comStr->SetEnabled(On);
  comStrIdx->SetEnabled(On);
  comDB->SetEnabled(On);
  edtNew->SetReadOnly(!On);
  FWorking->CreateNewTable = On;
}

void TQXBMEditor::LoadDatabaseNames() {
  comDB->Items()->Clear();
  if (TQXDBDatabaseManager* m = GetDefaultDatabaseManager())
    if (TQXDBDatabaseServer* s = m->GetDefaultServer()) {
      Variant names;
      QXCheck(s->GetDatabaseNames(names));
      TStringList list;
      VarArrayToStrings(names, &list);
      comDB->Items()->AddStrings(&list);
    }
  comDB->Items()->Add("");
}

void TQXBMEditor::IndexNamesInto(TQXTable* Table, TComboBox* Box, bool EmptyItem) {
  // New items: the old choice goes with the old ones.
  Box->Items()->Clear();
  Box->SetItemIndex(-1);
  if (!Table) return;
  TStringList names;
  GetTableIndexNames(Table, &names);
  Box->Items()->AddStrings(&names);
  if (EmptyItem) Box->Items()->Add("");
}

void TQXBMEditor::StructureIndexNames(bool EmptyItem) {
  if (TQXTable* s = FWorking->GetStructureSource()) {
    IndexNamesInto(s, comIndex, EmptyItem);
    comIndex->SetItemIndex(-1);
  }
}

void TQXBMEditor::comSrcClick(TObject*) {
  FWorking->SetSourceTable(FindTableByName(comSrc->Text()));
  ShowSourceFields(FWorking->SourceTable());
}

void TQXBMEditor::comSrcChange(TObject*) {
  if (!comSrc->Text().empty())
    IndexNamesInto(FindTableByName(comSrc->Text()), comSrcIdx, true);
  else
    IndexNamesInto(nullptr, comSrcIdx, false);
  StructureIndexNames(true);
}

void TQXBMEditor::comDstClick(TObject*) {
  FWorking->SetDestinationTable(FindTableByName(comDst->Text()));
  ShowDestinationFields(FWorking->DestinationTable());
}

void TQXBMEditor::comDstChange(TObject*) {
  if (!comDst->Text().empty())
    IndexNamesInto(FindTableByName(comDst->Text()), comDstIdx, true);
  else
    IndexNamesInto(nullptr, comDstIdx, false);
}

void TQXBMEditor::comStrClick(TObject*) {
  FWorking->SetStructureTable(FindTableByName(comStr->Text()));
  ShowDestinationFields(FWorking->StructureTable());
}

void TQXBMEditor::comStrChange(TObject*) {
  if (!comStr->Text().empty())
    IndexNamesInto(FindTableByName(comStr->Text()), comStrIdx, true);
  else
    IndexNamesInto(nullptr, comStrIdx, false);
  StructureIndexNames(true);
}

void TQXBMEditor::comSrcSelect(TObject* Sender) {
  comSrcClick(Sender);
  comSrcChange(Sender);
}

void TQXBMEditor::comDstSelect(TObject* Sender) {
  comDstClick(Sender);
  comDstChange(Sender);
}

void TQXBMEditor::comStrSelect(TObject* Sender) {
  comStrClick(Sender);
  comStrChange(Sender);
}

void TQXBMEditor::chkNewClick(TObject*) {
  SetNewTableMode(chkNew->Checked());
  if (FWorking->GetStructureSource()) {
    StructureIndexNames(false);
    comIndex->SetText("");
  }
}

void TQXBMEditor::DTSGClick(TObject*) {
  if (DTSG->Col() != 3) {
    cbMode->SetVisible(false);
    FModeCol = FModeRow = -1;
    return;
  }
  const TRect cell = DTSG->CellRect(DTSG->Col(), DTSG->Row());
  cbMode->SetBounds(cell.Left + DTSG->Left(), cell.Top + DTSG->Top() + 1, cell.Width() + 3, cell.Height());
  cbMode->SetItemHeight(cbMode->ItemHeight() + cell.Height() - cbMode->Height() + 2);
  cbMode->SetVisible(true);
  cbMode->BringToFront();
  SelectComboText(cbMode, DTSG->Cells(DTSG->Col(), DTSG->Row()));
  FModeCol = DTSG->Col();
  FModeRow = DTSG->Row();
}

void TQXBMEditor::cbModeClick(TObject*) {
  if (FModeCol == 3 && FModeRow > 0) SetMode(FModeRow, cbMode->Text(), cbMode->ItemIndex());
}

void TQXBMEditor::btnDefaultClick(TObject*) {
  TQXTable* src = FWorking->SourceTable();
  TQXTable* dst = FWorking->GetStructureSource();
  if (!src || !dst) return;
  src->FieldDefs()->Update();
  dst->FieldDefs()->Update();
  for (int s = 0; s < src->FieldDefs()->Count(); ++s) {
    TFieldDef* sd = src->FieldDefs()->Items(s);
    for (int d = 0; d < dst->FieldDefs()->Count(); ++d) {
      TFieldDef* dd = dst->FieldDefs()->Items(d);
      const char letter = FieldTypeLetter(dd->DataType());
      if (!SameText(sd->Name(), dd->Name()) || letter != FieldTypeLetter(sd->DataType()) || letter == 'U') continue;
      DTSG->SetCells(2, d + 1, sd->Name());
      if (DTSG->Cells(3, d + 1).empty()) SetMode(d + 1, kModeTexts[0], 0);
    }
  }
}

void TQXBMEditor::btnClearClick(TObject*) {
  for (int r = 1; r < DTSG->RowCount(); ++r) DTSG->SetCells(2, r, "");
}

void TQXBMEditor::EditExpression(qxhost::TQXMacroObject* Macro) {
  auto* form = dynamic_cast<qxfw::TNewRootForm*>(FOwnerForm);
  std::string text = Macro->GetSource();
  if (qxhost::EditMacroText(form ? form->StoreName() : std::string(), form ? form->Kind() : '\0', text) ==
      qxhost::meCancelled)
    return;
  Macro->SetSource(text);
}

void TQXBMEditor::btnRangefromClick(TObject*) { EditExpression(FWorking->RangeFrom()); }
void TQXBMEditor::btnRangeToClick(TObject*) { EditExpression(FWorking->RangeTo()); }
void TQXBMEditor::btnWhenClick(TObject*) { EditExpression(FWorking->When()); }
void TQXBMEditor::btnKeyClick(TObject*) { EditExpression(FWorking->KeyMacro()); }
void TQXBMEditor::btnAPClick(TObject*) { EditExpression(FWorking->AfterMacro()); }
void TQXBMEditor::btnBPClick(TObject*) { EditExpression(FWorking->BeforeMacro()); }
void TQXBMEditor::btnAppendClick(TObject*) { EditExpression(FWorking->AppendMacro()); }

void TQXBMEditor::StoreToBatchMove() {
  FWorking->SetSrcIndexName(Trim(comSrcIdx->Text()));
  FWorking->SetDestIndexName(Trim(comDstIdx->Text()));
  FWorking->SetStrIndexName(Trim(comStrIdx->Text()));
  FWorking->DstDataBaseName = comDB->Text();
  FWorking->SetDstTableName(Trim(edtNew->Text()));
  FWorking->DstIndexName = Trim(comIndex->Text());
  TQXTable* s = FWorking->GetStructureSource();
  if (!s) return;
  s->FieldDefs()->Update();
  const int n = s->FieldDefs()->Count();
  FWorking->ReplaceMacros()->Clear();
  FWorking->ModeMacros()->Clear();
  FWorking->WhenMacros()->Clear();
  for (int r = 1; r <= n; ++r) {
    FWorking->ReplaceMacros()->Add(DTSG->Cells(2, r));
    FWorking->ModeMacros()->Add(IntToStr(int(reinterpret_cast<intptr_t>(DTSG->Objects(3, r)))));
    FWorking->WhenMacros()->Add(DTSG->Cells(4, r));
  }
}

void TQXBMEditor::btnOKClick(TObject*) {
  StoreToBatchMove();
  FEdited->AssignSettings(FWorking);
  if (auto* form = dynamic_cast<TCustomForm*>(FOwnerForm); form && form->Designer()) form->Designer()->Modified();
  SetModalResult(mrOk);
}

void TQXBMEditor::btnCancelClick(TObject*) { SetModalResult(mrCancel); }

void TQXBMEditor::Panel10Resize(TObject*) {
  const int w = (Panel10->ClientWidth() - 50) / 4;
  auto column = [&](int c) { return 10 + c * (w + 10); };
  const std::pair<TControl*, int> boxes[] = {{comDst, 0}, {comDB, 0},  {comDstIdx, 1}, {edtNew, 1},
                                             {chkNew, 1}, {comStr, 2}, {comIndex, 2},  {comStrIdx, 3}};
  for (auto [box, c] : boxes) box->SetBounds(column(c), box->Top(), w, box->Height());
  const std::pair<TControl*, TControl*> labels[] = {{Label9, comDst},     {Label4, comDB},   {Label10, comDstIdx},
                                                    {Label6, edtNew},     {Label13, comStr}, {Label19, comIndex},
                                                    {Label14, comStrIdx}, {Label3, comDst},  {Label5, comStr}};
  for (auto [label, box] : labels) label->SetLeft(box->Left());
}

void TQXBMEditor::Panel9Resize(TObject*) {
  std::vector<TControl*> b{btnRangefrom, btnRangeTo, btnWhen, btnKey};
  qxfw::SameSizeButtons(b);
  const int w = b[0]->Width(), h = b[0]->Height();
  const int vgap = (Panel9->ClientHeight() - 2 * h) / 3, hgap = (Panel9->ClientWidth() - 2 * w) / 3;
  for (int i = 0; i < 4; ++i) b[size_t(i)]->SetBounds(hgap + (i % 2) * (w + hgap), vgap + (i / 2) * (h + vgap), w, h);
}

void TQXBMEditor::Panel11Resize(TObject*) { SpreadInRow(Panel11, {btnAP, btnBP, btnAppend}); }

void TQXBMEditor::Panel3Resize(TObject*) { SpreadInRow(Panel3, {btnDefault, btnClear, btnOK, btnCancel}); }

QX_IMPLEMENT_CLASS(TQXBMEditor, "ModeEdit")

// ---- The component and property editors ---------------------------------------------------------

void TQXBatchMoveComponentEditor::Edit() {
  auto* mover = dynamic_cast<TQXBatchMove*>(Component());
  if (!mover) return;
  auto* dialog = new TQXBMEditor(Application);
  try {
    dialog->LoadFromBatchMove(mover);
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

namespace {

void AddStrings(const Variant& Names, std::vector<std::string>& List) {
  TStringList l;
  VarArrayToStrings(Names, &l);
  for (int i = 0; i < l.Count(); ++i) List.push_back(l.Strings(i));
}

void TableIndexNames(const TPropertyEditor& E, int Table, std::vector<std::string>& List) {
  auto* mover = dynamic_cast<TQXBatchMove*>(E.GetComponent(0));
  TQXTable* t = mover ? mover->GetTable(Table) : nullptr;
  if (!t) return;
  TStringList names;
  GetTableIndexNames(t, &names);
  for (int i = 0; i < names.Count(); ++i) List.push_back(names.Strings(i));
}

} // namespace

void TQXBMDataSetTypeProperty::GetValueList(std::vector<std::string>& List) const {
  if (TQXDBDatabaseManager* m = GetDefaultDatabaseManager()) {
    Variant names;
    QXCheck(m->GetServerNames(names));
    AddStrings(names, List);
  }
}

void TQXBMDatabaseNameProperty::GetValueList(std::vector<std::string>& List) const {
  if (TQXDBDatabaseManager* m = GetDefaultDatabaseManager())
    if (TQXDBDatabaseServer* s = m->GetDefaultServer()) {
      Variant names;
      QXCheck(s->GetDatabaseNames(names));
      AddStrings(names, List);
    }
}

void TQXBMSrcIndexNameProperty::GetValueList(std::vector<std::string>& List) const { TableIndexNames(*this, 1, List); }
void TQXBMDestIndexNameProperty::GetValueList(std::vector<std::string>& List) const { TableIndexNames(*this, 0, List); }
void TQXBMStrIndexNameProperty::GetValueList(std::vector<std::string>& List) const { TableIndexNames(*this, 2, List); }

void RegisterBatchMoveEditors() {
  RegisterComponentEditor<TQXBatchMoveComponentEditor>(TQXBatchMove::StaticClass());
  PTypeInfo text = TypeInfo<std::string>();
  RegisterPropertyEditor(text, "TQXBatchMove", "DstDatasetType", [](int C, const TPropertyEditor* P) {
    return std::make_unique<TQXBMDataSetTypeProperty>(C, P);
  });
  RegisterPropertyEditor(text, "TQXBatchMove", "DstDataBaseName", [](int C, const TPropertyEditor* P) {
    return std::make_unique<TQXBMDatabaseNameProperty>(C, P);
  });
  RegisterPropertyEditor(text, "TQXBatchMove", "SrcIndexName", [](int C, const TPropertyEditor* P) {
    return std::make_unique<TQXBMSrcIndexNameProperty>(C, P);
  });
  RegisterPropertyEditor(text, "TQXBatchMove", "DestIndexName", [](int C, const TPropertyEditor* P) {
    return std::make_unique<TQXBMDestIndexNameProperty>(C, P);
  });
  RegisterPropertyEditor(text, "TQXBatchMove", "strIndexName", [](int C, const TPropertyEditor* P) {
    return std::make_unique<TQXBMStrIndexNameProperty>(C, P);
  });
}

} // namespace qxintegration
