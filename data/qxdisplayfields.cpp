// The displayed-fields dialog and the two property editors that open it.
#include "data/qxdisplayfields.h"

#include "data/qxdb.h"
#include "data/qxdbenv.h"
#include "data/qxdbmsg.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

// Lets the user build an ordered choice of field names by moving them between two lists, the
// available ones on the left and the chosen ones on the right. Both property editors fill the
// lists, show the dialog modally and write the result back only after OK. One stores it as text
// joined by semicolons, the other goes through EditDisplayFields and fills a string list. After a
// change they tell the form designer, if there is one. The order of the right list is the order of
// the stored names.
QX_BEGIN_CLASS(TDisplayFieldsForm, "DispProp")
QX_END_CLASS(TDisplayFieldsForm)

namespace {

// Set by the constructor and cleared by the destructor of the dialog it points to; it does not own
// the dialog.
TDisplayFieldsForm* OpenDialog = nullptr;

std::string DispMsg(int Id) { return qxfw::MsgText(kQXDispPropSection, Id); }

// Moves the selected items of From (the first one when none is selected; all with All) to the end of To.
void MoveNames(TListBox* From, TListBox* To, bool All) {
  TStrings* Src = From->Items();
  // Must come before the fallback to item 0 below, which needs at least one item.
  if (Src->Count() == 0) return;
  std::vector<int> Picked;
  for (int I = 0; I < Src->Count(); ++I)
    if (All || From->Selected(I)) Picked.push_back(I);
  if (Picked.empty()) Picked.push_back(0);
  for (int I : Picked) To->Items()->Add(Src->Get(I));
  // Deleted from the highest index down so the remaining indexes stay valid: with 1 and 3 picked,
  // removing 1 first would shift item 3 to 2. The names were already copied in list order above.
  for (auto It = Picked.rbegin(); It != Picked.rend(); ++It) Src->Delete(*It);
}

// The form owns the button and frees it. An empty OnClick is allowed, as for OK and Cancel, which
// work by their modal result alone.
TButton* NewButton(TForm* Form, const char* Name, const std::string& Caption, TNotifyEvent OnClick) {
  auto* B = new TButton(Form);
  B->SetName(Name);
  B->SetParent(Form);
  B->SetCaption(Caption);
  B->OnClick = OnClick;
  return B;
}

TListBox* NewList(TForm* Form, const char* Name) {
  auto* L = new TListBox(Form);
  L->SetName(Name);
  L->SetParent(Form);
  // MoveNames relies on this to take several names in one click.
  L->SetMultiSelect(true);
  return L;
}

std::vector<std::string> ListNames(TStrings* List) {
  std::vector<std::string> Names;
  for (int I = 0; I < List->Count(); ++I) Names.push_back(List->Get(I));
  return Names;
}

} // namespace

TDisplayFieldsForm::TDisplayFieldsForm(TComponent* AOwner) : TForm(AOwner, 0) {
  // A second dialog replaces the first one: only one exists at a time.
  if (OpenDialog) OpenDialog->Free();
  // Set only after the earlier dialog is freed, since that one's destructor resets the pointer.
  OpenDialog = this;
  SetName("DisplayFieldsForm");
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetCaption(DispMsg(1));
  SelectedFields = new TLabel(this);
  SelectedFields->SetName("SelectedFields");
  SelectedFields->SetParent(this);
  SelectedFields->SetCaption(DispMsg(2));
  UnselectedFileds = new TLabel(this);
  UnselectedFileds->SetName("UnselectedFileds");
  UnselectedFileds->SetParent(this);
  UnselectedFileds->SetCaption(DispMsg(3));
  UnselectFields = NewList(this, "UnselectFields");
  // A double click does the same as the button that moves names out of this list.
  UnselectFields->OnDblClick = TNotifyEvent::Bind<&TDisplayFieldsForm::SelectClick>(this);
  SelectFields = NewList(this, "SelectFields");
  SelectFields->OnDblClick = TNotifyEvent::Bind<&TDisplayFieldsForm::UnselectClick>(this);
  btnSelect = NewButton(this, "btnSelect", ">", TNotifyEvent::Bind<&TDisplayFieldsForm::SelectClick>(this));
  btnUnselect = NewButton(this, "btnUnselect", "<", TNotifyEvent::Bind<&TDisplayFieldsForm::UnselectClick>(this));
  btnSelectAll = NewButton(this, "btnSelectAll", ">>", TNotifyEvent::Bind<&TDisplayFieldsForm::SelectAllClick>(this));
  btnUnselectAll =
      NewButton(this, "btnUnselectAll", "<<", TNotifyEvent::Bind<&TDisplayFieldsForm::UnselectAllClick>(this));
  Button1 = NewButton(this, "Button1", DispMsg(4), {});
  // Ends ShowModal with mrOk, which the callers test before they store anything.
  Button1->SetModalResult(mrOk);
  Button1->SetDefault(true);
  Button2 = NewButton(this, "Button2", DispMsg(5), {});
  Button2->SetModalResult(mrCancel);
  Button2->SetCancel(true);
  SetClientWidth(420);
  SetClientHeight(300);
  HandleNeeded();
  SetBorderStyle(bsDialog);
  // Comes last because it places every control and uses the client size set above.
  Relayout();
}

TDisplayFieldsForm::~TDisplayFieldsForm() {
  if (OpenDialog == this) OpenDialog = nullptr;
}

TDisplayFieldsForm* TDisplayFieldsForm::Current() { return OpenDialog; }

// Places everything from the client size. At 420 by 300 each list is (420 - 40 - 40) / 2 = 170
// wide and 225 high from 30 down; the right one starts at 240 and ends at 410, one margin from the
// edge.
void TDisplayFieldsForm::Relayout() {
  constexpr int M = 10, BW = 40, BH = 25, LabelH = 16;
  const int W = ClientWidth(), H = ClientHeight();
  const int ListW = (W - 4 * M - BW) / 2;
  const int ListTop = M + LabelH + 4;
  const int ListH = H - ListTop - 2 * M - BH;
  UnselectedFileds->SetBounds(M, M, ListW, LabelH);
  UnselectFields->SetBounds(M, ListTop, ListW, ListH);
  const int MidX = 2 * M + ListW;
  SelectedFields->SetBounds(MidX + BW + M, M, ListW, LabelH);
  SelectFields->SetBounds(MidX + BW + M, ListTop, ListW, ListH);
  TButton* Movers[] = {btnSelect, btnUnselect, btnSelectAll, btnUnselectAll};
  // Centres the four buttons with their three gaps of 6 beside the lists: at a list height of 225
  // the first is at 30 + 107 / 2 = 83 and the next ones follow 31 apart.
  int Y = ListTop + (ListH - 4 * BH - 3 * 6) / 2;
  for (TButton* B : Movers) {
    B->SetBounds(MidX, Y, BW, BH);
    Y += BH + 6;
  }
  const int OkW = 80;
  Button2->SetBounds(W - M - OkW, H - M - BH, OkW, BH);
  Button1->SetBounds(W - 2 * M - 2 * OkW, H - M - BH, OkW, BH);
}

void TDisplayFieldsForm::SelectClick(TObject*) { MoveNames(UnselectFields, SelectFields, false); }
void TDisplayFieldsForm::UnselectClick(TObject*) { MoveNames(SelectFields, UnselectFields, false); }
void TDisplayFieldsForm::SelectAllClick(TObject*) { MoveNames(UnselectFields, SelectFields, true); }
void TDisplayFieldsForm::UnselectAllClick(TObject*) { MoveNames(SelectFields, UnselectFields, true); }

std::vector<std::string> TDisplayFieldsForm::SelectedNames() const { return ListNames(SelectFields->Items()); }

// Moves a name to the chosen list, with the spelling of the available list. A name that is not
// available gives false and changes nothing; this also covers a repeated name, unless the
// available list holds it twice.
bool TDisplayFieldsForm::PreSelect(const std::string& Name) {
  const int I = UnselectFields->Items()->IndexOf(Name);
  if (I < 0) return false;
  SelectFields->Items()->Add(UnselectFields->Items()->Get(I));
  UnselectFields->Items()->Delete(I);
  return true;
}

// Selected is both the starting choice and the result, and changes only after OK. Chosen names
// missing from AllNames are still shown on the right, so callers that don't want them filter
// first.
bool EditDisplayFields(const std::string& Caption, const std::vector<std::string>& AllNames,
                       std::vector<std::string>& Selected) {
  InitApplication();
  auto* Dialog = new TDisplayFieldsForm(Application);
  bool Ok = false;
  try {
    Dialog->SetCaption(Caption);
    for (const std::string& Name : AllNames) {
      bool Chosen = false;
      // Compared without regard to case, so a chosen name in other case is not offered a second
      // time.
      for (const std::string& S : Selected) Chosen = Chosen || SameText(S, Name);
      if (!Chosen) Dialog->UnselectFields->Items()->Add(Name);
    }
    for (const std::string& Name : Selected) Dialog->SelectFields->Items()->Add(Name);
    Ok = Dialog->ShowModal() == mrOk;
    // The names are copied out here because the lists go away with the dialog.
    if (Ok) Selected = Dialog->SelectedNames();
  } catch (...) {
    Dialog->Free();
    throw;
  }
  Dialog->Free();
  return Ok;
}

// Does nothing for a null component, one without a form, or a form that is not being designed.
void NotifyFormDesigner(TComponent* Component) {
  TCustomForm* Form = Component ? qxfw::GetOwningForm(Component) : nullptr;
  if (Form && Form->Designer()) Form->Designer()->Modified();
}

// ---- TDisplayFieldsProperty ----------------------------------------------------------

TPropertyAttributes TDisplayFieldsProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

void TDisplayFieldsProperty::Edit() {
  TPersistent* Edited = GetComponent(0);
  InitApplication();
  auto* Dialog = new TDisplayFieldsForm(Application);
  try {
    // The data set is found through a property of that name, so the edited class need not be known
    // here. Without one the left list stays empty and no current name can be selected.
    PPropInfo P = ::GetPropInfo(Edited, "DataSet");
    if (P && P->Kind() == tkClass)
      if (auto* DataSet = dynamic_cast<TDataSet*>(GetObjectProp(Edited, P)))
        DataSet->GetFieldNames(Dialog->UnselectFields->Items());
    // Names that are no longer fields stay out, so OK drops them.
    std::string Rest = GetValue();
    while (!Rest.empty()) Dialog->PreSelect(Trim(qxfw::SplitAtFirstChar(Rest, ';')));
    if (Dialog->ShowModal() == mrOk) {
      std::string Text;
      // The names A and B become "A;B", the form that the loop above splits again.
      for (const std::string& Name : Dialog->SelectedNames()) Text += (Text.empty() ? "" : ";") + Name;
      SetValue(Text);
      if (auto* C = dynamic_cast<TComponent*>(Edited)) NotifyFormDesigner(C);
    }
  } catch (...) {
    Dialog->Free();
    throw;
  }
  Dialog->Free();
}

// ---- TAutoLocateFieldsProperty -------------------------------------------------------

TPropertyAttributes TAutoLocateFieldsProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

void TAutoLocateFieldsProperty::Edit() {
  auto* DataSet = dynamic_cast<TQXDataset*>(GetComponent(0));
  if (!DataSet) return;
  TStringList Fields;
  DataSet->GetFieldNames(&Fields);
  // Chosen takes only names that are still fields, in their stored order, so OK drops the others.
  std::vector<std::string> All = ListNames(&Fields), Chosen;
  TStringList* Current = DataSet->AutoLocateFields();
  for (int I = 0; I < Current->Count(); ++I)
    if (Fields.IndexOf(Current->Get(I)) >= 0) Chosen.push_back(Current->Get(I));
  if (!EditDisplayFields(DBMsg(21), All, Chosen)) return;
  // Chosen holds copies, so the list can be emptied before it is filled again.
  Current->Clear();
  for (const std::string& Name : Chosen) Current->Add(Name);
  NotifyFormDesigner(DataSet);
}

namespace {

// Registers both editors during static initialization. The first is bound to a string property,
// the second to a string list property, each by class and property name.
struct TEditorRegistrar {
  TEditorRegistrar() {
    RegisterPropertyEditor(TypeInfo<std::string>(), "TQXLookupList", "LookupDisplay",
                           [](int Count, const TPropertyEditor* Parent) {
                             return std::make_unique<TDisplayFieldsProperty>(Count, Parent);
                           });
    RegisterPropertyEditor(&TStrings::StaticClass()->TypeInfo, "TQXDataset", "AutoLocateFields",
                           [](int Count, const TPropertyEditor* Parent) {
                             return std::make_unique<TAutoLocateFieldsProperty>(Count, Parent);
                           });
  }
} const editorRegistrar;

} // namespace
