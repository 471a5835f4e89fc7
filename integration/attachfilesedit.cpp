// The attachment files dialog and the property editor that opens it.
#include "integration/attachfilesedit.h"

#include "ui/dialogs.h"
#include "ui/fileicon.h"
#include "ui/stdctrls.h"

namespace qxintegration {

TAttachFilesEditor::TAttachFilesEditor(TComponent* AOwner)
    : TForm(AOwner, 0), FFileList(std::make_unique<TStringList>()) {
  SetCaption("Attach Files");
  SetBorderStyle(bsSingle);
  SetClientWidth(602);
  SetClientHeight(398);
  SetPosition(poScreenCenter);
  FLabel1 = new TLabel(this);
  FLabel1->SetParent(this);
  FLabel1->SetBounds(24, 24, 80, 16);
  FLabel1->SetCaption("AttachMents");
  FFiles = new TListBox(this);
  FFiles->SetParent(this);
  FFiles->SetBounds(24, 48, 537, 289);
  FFiles->SetStyle(lbOwnerDrawFixed);
  FFiles->SetItemHeight(18);
  FFiles->OnClick = TNotifyEvent::Bind<&TAttachFilesEditor::FilesClick>(this);
  FFiles->OnDrawItem = TDrawItemEvent::Bind<&TAttachFilesEditor::FilesDrawItem>(this);
  auto button = [this](int Left, const char* Caption) {
    auto* b = new TButton(this);
    b->SetParent(this);
    b->SetBounds(Left, 352, 100, 28);
    b->SetCaption(Caption);
    return b;
  };
  FBtnAdd = button(24, "Add");
  FBtnAdd->OnClick = TNotifyEvent::Bind<&TAttachFilesEditor::btnAddClick>(this);
  FBtnRemove = button(170, "Remove");
  FBtnRemove->OnClick = TNotifyEvent::Bind<&TAttachFilesEditor::btnRemoveClick>(this);
  FBtnOk = button(316, "OK");
  FBtnOk->SetDefault(true);
  FBtnOk->SetModalResult(mrOk);
  FBtnOk->OnClick = TNotifyEvent::Bind<&TAttachFilesEditor::btnOkClick>(this);
  FBtnCancel = button(461, "Cancel");
  FBtnCancel->SetCancel(true);
  FBtnCancel->SetModalResult(mrCancel);
  OnActivate = TNotifyEvent::Bind<&TAttachFilesEditor::FormActivate>(this);
}

void TAttachFilesEditor::SetFiles(TStrings* Files) { FFileList->Assign(Files); }

void TAttachFilesEditor::Activate() {
  TForm::Activate();
  // Without a window manager to activate it, the dialog still fills its list before use.
  if (!FActivated) FormActivate(this);
}

void TAttachFilesEditor::FormActivate(TObject*) {
  if (FActivated) return;
  FFiles->Items()->Assign(FFileList.get());
  if (FFiles->Items()->Count() > 0) FFiles->SetItemIndex(0);
  UpdateButtons();
  FActivated = true;
}

void TAttachFilesEditor::UpdateButtons() { FBtnRemove->SetEnabled(FFiles->ItemIndex() >= 0); }

void TAttachFilesEditor::FilesClick(TObject*) { UpdateButtons(); }

void TAttachFilesEditor::btnAddClick(TObject*) {
  auto* dialog = new TOpenDialog(this);
  try {
    if (dialog->Execute()) FFiles->Items()->Add(dialog->FileName);
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

void TAttachFilesEditor::btnRemoveClick(TObject*) {
  int index = FFiles->ItemIndex();
  if (index < 0) return;
  FFiles->Items()->Delete(index);
  int count = FFiles->Items()->Count();
  FFiles->SetItemIndex(index < count ? index : count - 1);
  UpdateButtons();
}

void TAttachFilesEditor::btnOkClick(TObject*) { FFileList->Assign(FFiles->Items()); }

void TAttachFilesEditor::FilesDrawItem(TObject*, int Index, TRect Rect, TOwnerDrawState State) {
  DrawFileItem(FFiles->Canvas(), Index, Rect, State);
}

void TAttachFilesEditor::DrawFileItem(TCanvas* canvas, int Index, TRect Rect, TOwnerDrawState State) {
  canvas->Brush().SetColor(State.Contains(odSelected) ? clActiveCaption : FFiles->Color());
  canvas->FillRect(Rect);
  const std::string name = FFiles->Items()->Get(Index);
  canvas->TextOut(Rect.Left + 20, Rect.Top, name);
  if (std::unique_ptr<TIcon> icon = GetShellFileIcon(name, SHGFI_SMALLICON_SIZE))
    icon->Draw(canvas, TRect(Rect.Left + 1, Rect.Top + 1, Rect.Left + 17, Rect.Top + 17));
  if (State.Contains(odFocused)) canvas->DrawFocusRect(Rect);
}

QX_IMPLEMENT_CLASS(TAttachFilesEditor, "AttachFileEd")

TPropertyAttributes TAttachFilesProperty::GetAttributes() const { return {paDialog, paRevertable}; }

void TAttachFilesProperty::Edit() {
  auto* dialog = new TAttachFilesEditor(Application);
  try {
    dialog->SetFiles(dynamic_cast<TStrings*>(GetObjValueAt(0)));
    if (dialog->ShowModal() == mrOk) SetObjValue(dialog->FileList());
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

} // namespace qxintegration
