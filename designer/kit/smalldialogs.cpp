#include "kit/smalldialogs.h"

#include <memory>

#include "ui/dialogs.h" // platform/ui
#include "rtl/sysutils.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TDelDataFrm, "DelForm")
QX_IMPLEMENT_CLASS(TFrmEnvSystem, "EnvSys")
QX_IMPLEMENT_CLASS(TFrmAddDelete, "RTAddDel")
QX_IMPLEMENT_CLASS(TRTWaitform, "Waitdlg")

namespace {

template <class T>
T* Make(TComponent* Owner, TWinControl* Parent, const std::string& Name, int L, int Top, int W, int H) {
  auto* c = new T(Owner);
  c->SetName(Name);
  c->SetParent(Parent);
  c->SetBounds(L, Top, W, H);
  return c;
}

// The dialog of one modal run: freed when the run ends, also after an exception.
struct TFreeForm {
  void operator()(TCustomForm* Form) const { Form->Free(); }
};

} // namespace

// ---- Delete Data ----

TDelDataFrm::TDelDataFrm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("DelDataFrm");
  SetCaption("Delete Data");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(202);
  SetClientHeight(143);
  FormsListBox = Make<TListBox>(this, this, "FormsListBox", 8, 8, 105, 127);
  DeleteBtn = Make<TButton>(this, this, "DeleteBtn", 121, 8, 73, 25);
  DeleteBtn->SetCaption("Delete");
  DeleteBtn->OnClick = TNotifyEvent::Bind<&TDelDataFrm::DeleteBtnClick>(this);
  DelAllBtn = Make<TButton>(this, this, "DelAllBtn", 121, 40, 73, 25);
  DelAllBtn->SetCaption("Delete All");
  DelAllBtn->OnClick = TNotifyEvent::Bind<&TDelDataFrm::DelAllBtnClick>(this);
  CloseBtn = Make<TButton>(this, this, "CloseBtn", 121, 110, 73, 25);
  CloseBtn->SetCaption("Close");
  CloseBtn->SetCancel(true);
  CloseBtn->SetModalResult(mrCancel);
}

void TDelDataFrm::UpdateButtons() {
  DeleteBtn->SetEnabled(FormsListBox->Items()->Count() > 0);
  DelAllBtn->SetEnabled(DeleteBtn->Enabled());
}

void TDelDataFrm::DeleteLine(int Index) {
  Node->SetName(FormsListBox->Items()->Strings(Index));
  Node->Kind = rkKitForm;
  Store->Delete(Node);
  FormsListBox->Items()->Delete(Index);
}

void TDelDataFrm::DeleteBtnClick(TObject*) {
  int index = FormsListBox->ItemIndex();
  if (index >= 0 && index < FormsListBox->Items()->Count()) {
    DeleteLine(index);
    int count = FormsListBox->Items()->Count();
    if (count > 0) FormsListBox->SetItemIndex(index < count ? index : count - 1);
  }
  Deleted = true;
  UpdateButtons();
}

void TDelDataFrm::DelAllBtnClick(TObject*) {
  while (FormsListBox->Items()->Count() > 0) DeleteLine(0);
  Deleted = true;
  UpdateButtons();
}

void ShowDeleteDataDialog(const std::string& FileName) {
  std::unique_ptr<TDelDataFrm, TFreeForm> dialog(new TDelDataFrm(Application));
  TBasicFormNode node;
  TSysIO store(FileName);
  dialog->Node = &node;
  dialog->Store = &store;
  TStringList keys;
  // A store that does not exist yet has no forms (and is not made by looking).
  if (FileExists(FileName)) store.GetNames(&keys, std::string("*") + char(rkKitForm));
  for (int i = 0; i < keys.Count(); ++i) {
    const std::string& key = keys.Strings(i);
    if (!key.empty()) dialog->FormsListBox->Items()->Add(key.substr(0, key.size() - 1));
  }
  if (dialog->FormsListBox->Items()->Count() > 0) dialog->FormsListBox->SetItemIndex(0);
  dialog->UpdateButtons();
  dialog->ShowModal();
  if (dialog->Deleted) store.Pack();
}

// ---- SetUp Environment ----

TFrmEnvSystem::TFrmEnvSystem(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("FrmEnvSystem");
  SetCaption("SetUp Environment");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(332);
  SetClientHeight(194);
  PageControlEnv = Make<TPageControl>(this, this, "PageControlEnv", 6, 6, 320, 148);
  TabSheetDesigner = new TTabSheet(this);
  TabSheetDesigner->SetName("TabSheetDesigner");
  TabSheetDesigner->SetCaption("Designer");
  TabSheetDesigner->SetPageControl(PageControlEnv);
  PageControlEnv->SetActivePage(TabSheetDesigner);
  PageControlEnv->OnChange = TNotifyEvent::Bind<&TFrmEnvSystem::PageControlEnvChange>(this);
  TWinControl* page = TabSheetDesigner;
  Bevel1 = Make<TBevel>(this, page, "Bevel1", 8, 8, 150, 100);
  Bevel1->SetShape(bsFrame);
  RTLabel1 = Make<TRTLabel>(this, page, "RTLabel1", 14, 14, 130, 15);
  RTLabel1->SetCaption("Grid Specification");
  RTLabel2 = Make<TRTLabel>(this, page, "RTLabel2", 14, 38, 70, 15);
  RTLabel2->SetCaption("Grid Size &X");
  EditGSX = Make<TEdit>(this, page, "EditGSX", 90, 36, 50, 21);
  RTLabel3 = Make<TRTLabel>(this, page, "RTLabel3", 14, 64, 70, 15);
  RTLabel3->SetCaption("Grid Size &Y");
  EditGSY = Make<TEdit>(this, page, "EditGSY", 90, 62, 50, 21);
  CheckBoxShow = Make<TCheckBox>(this, page, "CheckBoxShow", 168, 14, 140, 17);
  CheckBoxShow->SetCaption("Show Grid");
  CheckBoxSnap = Make<TCheckBox>(this, page, "CheckBoxSnap", 168, 38, 140, 17);
  CheckBoxSnap->SetCaption("Snap Grid");
  GroupBox1 = Make<TGroupBox>(this, page, "GroupBox1", 164, 62, 144, 46);
  GroupBox1->SetCaption("Container");
  CheckBoxComponentCaption = Make<TCheckBox>(this, GroupBox1, "CheckBoxComponentCaption", 8, 20, 130, 17);
  CheckBoxComponentCaption->SetCaption("Show component caption ");
  OK = Make<TButton>(this, this, "OK", 170, 162, 75, 25);
  OK->SetCaption("OK");
  OK->SetDefault(true);
  OK->OnClick = TNotifyEvent::Bind<&TFrmEnvSystem::OKClick>(this);
  BtnCancel = Make<TBitBtn>(this, this, "BtnCancel", 251, 162, 75, 25);
  BtnCancel->SetKind(bkCancel);
  // FormCreate
  PageControlEnvChange(nullptr);
}

void TFrmEnvSystem::PageControlEnvChange(TObject*) {
  if (TTabSheet* page = PageControlEnv->ActivePage()) SetCaption("Environment [" + page->Caption() + "]");
}

void TFrmEnvSystem::LoadEnvironmentValues() {
  if (!Designer) return;
  CheckBoxSnap->SetChecked(Designer->SnapToGrid);
  CheckBoxShow->SetChecked(Designer->ShowGrid);
  EditGSX->SetText(std::to_string(Designer->GridX));
  EditGSY->SetText(std::to_string(Designer->GridY));
  CheckBoxComponentCaption->SetChecked(Designer->ShowComponentCaption);
}

void TFrmEnvSystem::OKClick(TObject*) {
  for (TEdit* edit : {EditGSX, EditGSY}) {
    if (StrToIntDef(Trim(edit->Text()), 0) > 0) continue;
    ShowMessage("The grid size must be a whole number greater than 0.");
    if (edit->CanFocus()) edit->SetFocus();
    return;
  }
  SetModalResult(mrOk);
}

// ---- Add & Remove ----

TFrmAddDelete::TFrmAddDelete(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("FrmAddDelete");
  SetCaption("Add & Remove");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(179);
  SetClientHeight(273);
  WaitAddList = Make<TComboBox>(this, this, "WaitAddList", 8, 8, 163, 21);
  WaitAddList->SetStyle(csDropDownList);
  SelectedItems = Make<TListBox>(this, this, "SelectedItems", 8, 68, 163, 160);
  SelectedItems->SetMultiSelect(true);
  BtnAdd = Make<TButton>(this, this, "BtnAdd", 8, 36, 78, 25);
  BtnAdd->SetCaption("Add");
  BtnAdd->SetEnabled(false);
  BtnAdd->OnClick = TNotifyEvent::Bind<&TFrmAddDelete::BtnAddClick>(this);
  BtnDelete = Make<TButton>(this, this, "BtnDelete", 93, 36, 78, 25);
  BtnDelete->SetCaption("Delete");
  BtnDelete->SetEnabled(false);
  BtnDelete->OnClick = TNotifyEvent::Bind<&TFrmAddDelete::BtnDeleteClick>(this);
  BtnOK = Make<TBitBtn>(this, this, "BtnOK", 8, 240, 78, 25);
  BtnOK->SetKind(bkOK);
  BtnCancel = Make<TBitBtn>(this, this, "BtnCancel", 93, 240, 78, 25);
  BtnCancel->SetKind(bkCancel);
}

void TFrmAddDelete::BtnAddClick(TObject*) {
  int index = WaitAddList->ItemIndex();
  if (index >= 0 && !WaitAddList->Text().empty()) {
    SelectedItems->Items()->Add(WaitAddList->Text());
    WaitAddList->Items()->Delete(index);
    WaitAddList->SetItemIndex(-1);
    BtnDelete->SetEnabled(true);
  }
  if (WaitAddList->Items()->Count() == 0) {
    BtnAdd->SetEnabled(false);
    WaitAddList->SetEnabled(false);
  }
}

void TFrmAddDelete::BtnDeleteClick(TObject*) {
  for (int i = SelectedItems->Items()->Count() - 1; i >= 0; --i) {
    if (!SelectedItems->Selected(i)) continue;
    WaitAddList->Items()->Add(SelectedItems->Items()->Strings(i));
    SelectedItems->Items()->Delete(i);
    BtnAdd->SetEnabled(true);
    WaitAddList->SetEnabled(true);
    WaitAddList->SetItemIndex(0);
  }
  if (SelectedItems->Items()->Count() == 0) BtnDelete->SetEnabled(false);
}

bool ShowAddRemoveDialog(const std::string& Title, TStrings* Selected, TStrings* Candidates) {
  std::unique_ptr<TFrmAddDelete, TFreeForm> dialog(new TFrmAddDelete(Application));
  dialog->SetCaption(Title);
  dialog->SelectedItems->Items()->Assign(Selected);
  dialog->WaitAddList->Items()->Assign(Candidates);
  if (Selected->Count() > 0) dialog->BtnDelete->SetEnabled(true);
  if (Candidates->Count() > 0) {
    dialog->BtnAdd->SetEnabled(true);
    dialog->WaitAddList->SetItemIndex(0);
  }
  if (dialog->SelectedItems->Items()->Count() == 0) dialog->BtnDelete->SetEnabled(false);
  if (dialog->ShowModal() != mrOk) return false;
  Selected->Assign(dialog->SelectedItems->Items());
  return true;
}

// ---- The wait window ----

TRTWaitform::TRTWaitform(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("RTWaitform");
  SetBorderStyle(bsToolWindow);
  SetBorderIcons({});
  SetPosition(poScreenCenter);
  SetClientWidth(337);
  SetClientHeight(54);
  Panel1 = Make<TPanel>(this, this, "Panel1", 0, 0, 337, 54);
  Panel1->SetAlign(alClient);
  Panel1->SetCaption("");
  Image1 = Make<TImage>(this, Panel1, "Image1", 12, 11, 32, 32);
  Label1 = Make<TLabel>(this, Panel1, "Label1", 56, 19, 260, 15);
  // FormCreate
  SetCaption("Please wait moment...");
  Label1->SetCaption("Waiting for setup system...");
}

} // namespace qxkit
