// The tool bar's "Edit Buttons" dialog.
#include "controls/qxtbedit.h"

#include "controls/qxtoolbar.h"

namespace qxcontrols {

namespace {
TButton* ColumnButton(TForm* Form, const char* Name, const char* Caption, int Top) {
  auto* b = new TButton(Form);
  b->SetParent(Form);
  b->SetName(Name);
  b->SetBounds(344, Top, 89, 25);
  b->SetCaption(Caption);
  return b;
}
} // namespace

TEdButtonDlg::TEdButtonDlg(TComponent* AOwner, qxfw::TRTIDesigner* Designer, TQXToolBar* ToolBar)
    : TForm(AOwner, 0), FDesigner(Designer), FToolBar(ToolBar) {
  SetCaption("Edit Buttons");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(446);
  SetClientHeight(332);
  auto* label = new TLabel(this);
  label->SetParent(this);
  label->SetName("Label1");
  label->SetBounds(8, 16, 60, 13);
  label->SetCaption("Buttons");
  FList = new TListBox(this);
  FList->SetParent(this);
  FList->SetName("lstButtons");
  FList->SetBounds(8, 40, 313, 281);
  FList->OnClick = TNotifyEvent::Bind<&TEdButtonDlg::lstButtonsClick>(this);
  FOK = ColumnButton(this, "OKBtn", "OK", 40);
  FOK->SetDefault(true);
  FOK->SetModalResult(mrOk);
  FAdd = ColumnButton(this, "btnAdd", "Add Button", 80);
  FAdd->OnClick = TNotifyEvent::Bind<&TEdButtonDlg::btnAddClick>(this);
  FAddSep = ColumnButton(this, "btnAddSep", "Add Separator", 112);
  FAddSep->OnClick = TNotifyEvent::Bind<&TEdButtonDlg::btnAddSepClick>(this);
  FDel = ColumnButton(this, "btnDel", "Delete Button", 144);
  FDel->OnClick = TNotifyEvent::Bind<&TEdButtonDlg::btnDelClick>(this);
  FUp = ColumnButton(this, "btnMU", "Move Up", 176);
  FUp->OnClick = TNotifyEvent::Bind<&TEdButtonDlg::btnMUClick>(this);
  FDown = ColumnButton(this, "btnMD", "Move Down", 208);
  FDown->OnClick = TNotifyEvent::Bind<&TEdButtonDlg::btnMDClick>(this);
  OnShow = TNotifyEvent::Bind<&TEdButtonDlg::FormShow>(this);
}

void TEdButtonDlg::RefreshList() {
  int index = FList->ItemIndex();
  TStrings* items = FList->Items();
  items->BeginUpdate();
  items->Clear();
  for (int i = 0; i < FToolBar->ButtonCount(); ++i) items->Add(FToolBar->Buttons(i)->Name());
  items->EndUpdate();
  if (index < 0) index = 0;
  if (index >= items->Count()) index = items->Count() - 1;
  if (index != -1) FList->SetItemIndex(index);
}

void TEdButtonDlg::UpdateButtons() {
  const int s = FList->ItemIndex(), n = FList->Items()->Count();
  FDel->SetEnabled(s >= 0);
  FUp->SetEnabled(s > 0);
  FDown->SetEnabled(s >= 0 && s < n - 1);
}

void TEdButtonDlg::FormShow(TObject*) {
  RefreshList();
  UpdateButtons();
}

void TEdButtonDlg::lstButtonsClick(TObject*) { UpdateButtons(); }

TControl* TEdButtonDlg::AddOne(bool Separator) {
  if (!FDesigner) return nullptr;
  auto* button =
      dynamic_cast<TQXToolButton*>(FDesigner->CreateComponent(TQXToolButton::StaticClass(), FToolBar, -1, -1, -1, -1));
  if (!button) return nullptr;
  if (Separator) {
    button->SetStyle(tbsSeparator);
    button->SetWidth(8);
  }
  button->SetParent(FToolBar);
  button->SetVisible(true);
  const int s = FList->ItemIndex();
  if (s < 0) {
    if (!Separator) button->SetImageIndex(0);
    RefreshList();
  } else {
    TControl* after = FToolBar->Buttons(s);
    FToolBar->ReorderButton(button->Index(), after->Left() + 1, after->Top());
    RefreshList();
    FList->SetItemIndex(s + 1);
    if (!Separator) button->SetImageIndex(s + 1);
  }
  UpdateButtons();
  return button;
}

void TEdButtonDlg::btnAddClick(TObject*) { AddOne(false); }

void TEdButtonDlg::btnAddSepClick(TObject*) { AddOne(true); }

void TEdButtonDlg::btnDelClick(TObject*) {
  const int s = FList->ItemIndex();
  if (s < 0 || s >= FToolBar->ButtonCount()) return;
  FToolBar->Buttons(s)->Free();
  RefreshList();
  UpdateButtons();
  if (!FDesigner) return;
  const int now = FList->ItemIndex();
  if (now >= 0)
    FDesigner->SelectComponent(FToolBar->Buttons(now));
  else
    FDesigner->SelectComponent(FToolBar);
}

void TEdButtonDlg::btnMUClick(TObject*) {
  const int s = FList->ItemIndex();
  if (s <= 0 || s >= FToolBar->ButtonCount()) return;
  TControl* before = FToolBar->Buttons(s - 1);
  FToolBar->ReorderButton(s, before->Left(), before->Top());
  FList->SetItemIndex(s - 1);
  RefreshList();
  UpdateButtons();
}

void TEdButtonDlg::btnMDClick(TObject*) {
  const int s = FList->ItemIndex();
  if (s < 0 || s >= FToolBar->ButtonCount() - 1) return;
  TControl* next = FToolBar->Buttons(s + 1);
  FToolBar->ReorderButton(s, next->Left() + 1, next->Top());
  FList->SetItemIndex(s + 1);
  RefreshList();
  UpdateButtons();
}

QX_IMPLEMENT_CLASS(TEdButtonDlg, "TBED")

} // namespace qxcontrols
