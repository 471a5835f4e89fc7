// The list and tree views' items editors.
#include "integration/itemseditors.h"

#include "controls/qxlistview.h"
#include "controls/qxtreeview.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/listview.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace qxintegration {

namespace {

template <class T>
T* Place(TWinControl* Parent, TComponent* Owner, int L, int T_, int W, int H, const std::string& Caption = {}) {
  auto* c = new T(Owner);
  c->SetParent(Parent);
  c->SetBounds(L, T_, W, H);
  if (!Caption.empty()) c->SetCaption(Caption);
  return c;
}

} // namespace

TQXListViewEditor::TQXListViewEditor(TListItems* Items, IDesignerHook* Designer)
    : TForm(Application, 0), FItems(Items), FDesigner(Designer) {
  SetCaption("ListView Items Editor");
  SetBorderStyle(bsDialog);
  SetClientWidth(408);
  SetClientHeight(192);
  SetPosition(poScreenCenter);
  GroupBox1 = Place<TGroupBox>(this, this, 8, 8, 201, 145, "&Items");
  TreeView = Place<TTreeView>(GroupBox1, this, 8, 16, 105, 121);
  TreeView->SetHideSelection(false);
  New = Place<TButton>(GroupBox1, this, 120, 16, 75, 25, "&New Item");
  NewSub = Place<TButton>(GroupBox1, this, 120, 48, 75, 25, "N&ew SubItem");
  Delete = Place<TButton>(GroupBox1, this, 120, 80, 75, 25, "&Delete");
  PropGroupBox = Place<TGroupBox>(this, this, 216, 8, 185, 145, "Item Properties");
  Label1 = Place<TLabel>(PropGroupBox, this, 8, 24, 60, 13, "&Caption:");
  Text = Place<TEdit>(PropGroupBox, this, 88, 20, 89, 21);
  Label2 = Place<TLabel>(PropGroupBox, this, 8, 56, 70, 13, "I&mage Index:");
  Image = Place<TEdit>(PropGroupBox, this, 88, 52, 89, 21);
  Label3 = Place<TLabel>(PropGroupBox, this, 8, 88, 70, 13, "&State Index:");
  StateImage = Place<TEdit>(PropGroupBox, this, 88, 84, 89, 21);
  Label1->SetFocusControl(Text);
  Label2->SetFocusControl(Image);
  Label3->SetFocusControl(StateImage);
  Button4 = Place<TButton>(this, this, 166, 160, 75, 25, "OK");
  Button4->SetDefault(true);
  Cancel = Place<TButton>(this, this, 246, 160, 75, 25, "Cancel");
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrCancel);
  Apply = Place<TButton>(this, this, 326, 160, 75, 25, "&Apply");
  TreeView->OnChanging = TTVChangingEvent::Bind<&TQXListViewEditor::TreeViewChanging>(this);
  TreeView->OnChange = TTVChangedEvent::Bind<&TQXListViewEditor::TreeViewChange>(this);
  New->OnClick = TNotifyEvent::Bind<&TQXListViewEditor::NewClick>(this);
  NewSub->OnClick = TNotifyEvent::Bind<&TQXListViewEditor::NewSubClick>(this);
  Delete->OnClick = TNotifyEvent::Bind<&TQXListViewEditor::DeleteClick>(this);
  Text->OnChange = TNotifyEvent::Bind<&TQXListViewEditor::TextChange>(this);
  Image->OnExit = TNotifyEvent::Bind<&TQXListViewEditor::ImageExit>(this);
  Image->OnKeyPress = TKeyPressEvent::Bind<&TQXListViewEditor::ImageKeyPress>(this);
  StateImage->OnExit = TNotifyEvent::Bind<&TQXListViewEditor::StateImageExit>(this);
  StateImage->OnKeyPress = TKeyPressEvent::Bind<&TQXListViewEditor::ImageKeyPress>(this);
  Button4->OnClick = TNotifyEvent::Bind<&TQXListViewEditor::Button4Click>(this);
  Apply->OnClick = TNotifyEvent::Bind<&TQXListViewEditor::ApplyClick>(this);
  LoadItems();
}

void TQXListViewEditor::LoadItems() {
  TreeView->Items()->Clear();
  for (int i = 0; i < FItems->Count(); ++i) {
    TListItem* item = FItems->Item(i);
    TTreeNode* node = TreeView->Items()->Add(nullptr, item->Caption());
    node->ImageIndex = item->ImageIndex();
    node->StateIndex = item->StateIndex();
    TStrings* subs = item->SubItems();
    for (int s = 0; s < subs->Count(); ++s) TreeView->Items()->AddChild(node, subs->Strings(s));
  }
  UpdateControls();
}

void TQXListViewEditor::UpdateControls() {
  TTreeNode* node = TreeView->Selected();
  const bool selected = node != nullptr;
  const bool top = selected && node->Level() == 0;
  Text->SetEnabled(selected);
  Image->SetEnabled(top);
  StateImage->SetEnabled(top);
  Delete->SetEnabled(selected);
  NewSub->SetEnabled(selected);
  for (TEdit* e : {Text, Image, StateImage})
    if (!e->Enabled()) e->SetText("");
}

void TQXListViewEditor::TreeViewChanging(TObject*, TTreeNode*, bool&) { StoreIndexes(); }

void TQXListViewEditor::TreeViewChange(TObject*, TTreeNode* Node) {
  UpdateControls();
  if (!Node) return;
  Text->SetText(Node->Text());
  if (Node->Level() == 0) {
    Image->SetText(IntToStr(Node->ImageIndex));
    StateImage->SetText(IntToStr(Node->StateIndex));
  } else {
    Image->SetText("");
    StateImage->SetText("");
  }
}

void TQXListViewEditor::StoreIndexes() {
  TTreeNode* node = TreeView->Selected();
  if (!node) return;
  if (node->Level() > 0) {
    node->ImageIndex = -1;
    node->StateIndex = -1;
    return;
  }
  node->ImageIndex = StrToIntDef(Image->Text(), -1);
  node->StateIndex = StrToIntDef(StateImage->Text(), -1);
}

void TQXListViewEditor::NewClick(TObject*) {
  TTreeNode* node = TreeView->Items()->Add(nullptr, "");
  node->ImageIndex = -1;
  node->StateIndex = -1;
  TreeView->SetSelected(node);
  if (Text->CanFocus()) Text->SetFocus();
}

void TQXListViewEditor::NewSubClick(TObject*) {
  TTreeNode* node = TreeView->Selected();
  if (!node) return;
  TTreeNode* parent = node->Level() > 0 ? node->Parent() : node;
  TTreeNode* sub = TreeView->Items()->AddChild(parent, "");
  TreeView->SetSelected(sub);
  if (Text->CanFocus()) Text->SetFocus();
}

void TQXListViewEditor::DeleteClick(TObject*) {
  if (TTreeNode* node = TreeView->Selected()) TreeView->Items()->Delete(node);
  UpdateControls();
}

void TQXListViewEditor::TextChange(TObject*) {
  if (TTreeNode* node = TreeView->Selected()) node->SetText(Text->Text());
}

void TQXListViewEditor::ImageExit(TObject*) { StoreIndexes(); }

void TQXListViewEditor::StateImageExit(TObject*) { StoreIndexes(); }

void TQXListViewEditor::ImageKeyPress(TObject*, char& Key) {
  if (Key != '\b' && (Key < '0' || Key > '9')) Key = 0;
}

void TQXListViewEditor::WriteBack() {
  StoreIndexes();
  FItems->BeginUpdate();
  try {
    FItems->Clear();
    for (TTreeNode* node = TreeView->Items()->GetFirstNode(); node; node = node->getNextSibling()) {
      TListItem* item = FItems->Add();
      item->SetCaption(node->Text());
      item->SetImageIndex(node->ImageIndex);
      item->SetStateIndex(node->StateIndex);
      for (int s = 0; s < node->Count(); ++s) item->SubItems()->Add(node->Item(s)->Text());
    }
  } catch (...) {
    FItems->EndUpdate();
    throw;
  }
  FItems->EndUpdate();
  if (FDesigner) FDesigner->Modified();
}

void TQXListViewEditor::Button4Click(TObject*) {
  WriteBack();
  SetModalResult(mrOk);
}

void TQXListViewEditor::ApplyClick(TObject*) { WriteBack(); }

QX_IMPLEMENT_CLASS(TQXListViewEditor, "QXCEListView")

// ---- The component and property editors ---------------------------------------------------------

namespace {

void RunListViewEditor(TListItems* Items, IDesignerHook* Designer) {
  if (!Items) return;
  auto* dialog = new TQXListViewEditor(Items, Designer);
  try {
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

} // namespace

void TQXCEListView::Edit() {
  auto* view = dynamic_cast<TCustomListView*>(Component());
  if (view) RunListViewEditor(view->Items(), Designer());
}

TPropertyAttributes TQXPEListViewItems::GetAttributes() const { return {paDialog, paMultiSelect}; }

std::string TQXPEListViewItems::GetValue() const { return "(TQXListItems)"; }

void TQXPEListViewItems::Edit() {
  auto* items = dynamic_cast<TListItems*>(GetObjValueAt(0));
  IDesignerHook* designer = nullptr;
  if (auto* control = dynamic_cast<TControl*>(GetComponent(0)))
    if (TCustomForm* form = GetParentForm(control)) designer = form->Designer();
  RunListViewEditor(items, designer);
}

// ---- TQXTreeViewEditor ---------------------------------------------------------------------------

TQXTreeViewEditor::TQXTreeViewEditor(qxcontrols::TQXCustomTreeview* TreeView)
    : TForm(Application, 0), FTreeView(TreeView) {
  SetCaption("ListView Items Editor");
  SetBorderStyle(bsDialog);
  SetClientWidth(408);
  SetClientHeight(192);
  SetPosition(poScreenCenter);
  GroupBox1 = Place<TGroupBox>(this, this, 8, 8, 221, 145, "&Items");
  Tree = Place<qxcontrols::TQXTreeView>(GroupBox1, this, 12, 17, 123, 99);
  Tree->SetHideSelection(false);
  New = Place<TButton>(GroupBox1, this, 140, 16, 75, 25, "&New Item");
  NewSub = Place<TButton>(GroupBox1, this, 140, 48, 75, 25, "N&ew SubItem");
  Delete = Place<TButton>(GroupBox1, this, 140, 80, 75, 25, "&Delete");
  PropGroupBox = Place<TGroupBox>(this, this, 236, 8, 165, 145, "Item Properties");
  Label1 = Place<TLabel>(PropGroupBox, this, 8, 24, 70, 13, "&Caption:");
  Text = Place<TEdit>(PropGroupBox, this, 96, 20, 61, 21);
  Label2 = Place<TLabel>(PropGroupBox, this, 8, 54, 80, 13, "I&mage Index:");
  Image = Place<TEdit>(PropGroupBox, this, 96, 50, 61, 21);
  Label3 = Place<TLabel>(PropGroupBox, this, 8, 84, 80, 13, "&State Index:");
  StateImage = Place<TEdit>(PropGroupBox, this, 96, 80, 61, 21);
  Label4 = Place<TLabel>(PropGroupBox, this, 8, 114, 80, 13, "S&elected Index:");
  SelectedIndex = Place<TEdit>(PropGroupBox, this, 96, 110, 61, 21);
  Label1->SetFocusControl(Text);
  Label2->SetFocusControl(Image);
  Label3->SetFocusControl(StateImage);
  Label4->SetFocusControl(SelectedIndex);
  Button4 = Place<TButton>(this, this, 166, 160, 75, 25, "OK");
  Button4->SetDefault(true);
  Cancel = Place<TButton>(this, this, 246, 160, 75, 25, "Cancel");
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrCancel);
  Apply = Place<TButton>(this, this, 326, 160, 75, 25, "&Apply");
  New->OnClick = TNotifyEvent::Bind<&TQXTreeViewEditor::NewClick>(this);
  NewSub->OnClick = TNotifyEvent::Bind<&TQXTreeViewEditor::NewSubClick>(this);
  Delete->OnClick = TNotifyEvent::Bind<&TQXTreeViewEditor::DeleteClick>(this);
  Text->OnChange = TNotifyEvent::Bind<&TQXTreeViewEditor::TextChange>(this);
  Image->OnChange = TNotifyEvent::Bind<&TQXTreeViewEditor::ImageChange>(this);
  Image->OnKeyPress = TKeyPressEvent::Bind<&TQXTreeViewEditor::ImageKeyPress>(this);
  StateImage->OnChange = TNotifyEvent::Bind<&TQXTreeViewEditor::StateImageChange>(this);
  StateImage->OnKeyPress = TKeyPressEvent::Bind<&TQXTreeViewEditor::ImageKeyPress>(this);
  SelectedIndex->OnChange = TNotifyEvent::Bind<&TQXTreeViewEditor::SelectedIndexChange>(this);
  SelectedIndex->OnKeyPress = TKeyPressEvent::Bind<&TQXTreeViewEditor::ImageKeyPress>(this);
  Button4->OnClick = TNotifyEvent::Bind<&TQXTreeViewEditor::Button4Click>(this);
  Apply->OnClick = TNotifyEvent::Bind<&TQXTreeViewEditor::ApplyClick>(this);
  Tree->OnChange = TTVChangedEvent::Bind<&TQXTreeViewEditor::TreeChange>(this);
  Tree->OnDeletion = TTVChangedEvent::Bind<&TQXTreeViewEditor::TreeDeletion>(this);
  Tree->OnEdited = TTVEditedEvent::Bind<&TQXTreeViewEditor::TreeEdited>(this);
  if (FTreeView) Tree->Items()->Assign(FTreeView->Items());
  // Nothing is selected yet: nothing to edit.
  EnableEditing(false);
}

TQXTreeViewEditor::~TQXTreeViewEditor() {
  FDestroying = true;
  Tree->OnChange = nullptr;
  Tree->OnDeletion = nullptr;
  Tree->OnEdited = nullptr;
}

void TQXTreeViewEditor::EnableEditing(bool Enable) {
  for (TControl* c : std::initializer_list<TControl*>{Text, Image, StateImage, SelectedIndex, NewSub, Delete})
    c->SetEnabled(Enable);
}

void TQXTreeViewEditor::ShowNode() {
  TTreeNode* node = Tree->Selected();
  if (!node) {
    for (TEdit* e : {Image, SelectedIndex, StateImage}) e->SetEnabled(false);
    return;
  }
  Text->SetText(node->Text());
  Image->SetText(IntToStr(node->ImageIndex));
  SelectedIndex->SetText(IntToStr(node->SelectedIndex));
  StateImage->SetText(IntToStr(node->StateIndex));
  for (TEdit* e : {Text, Image, SelectedIndex, StateImage}) e->SetEnabled(true);
}

void TQXTreeViewEditor::TreeChange(TObject*, TTreeNode*) {
  if (FDestroying) return;
  ShowNode();
  if (Tree->Selected()) {
    NewSub->SetEnabled(true);
    Delete->SetEnabled(true);
  }
}

void TQXTreeViewEditor::TreeDeletion(TObject*, TTreeNode*) {
  if (FDestroying) return;
  for (TEdit* e : {Text, Image, StateImage, SelectedIndex}) e->SetText("");
  EnableEditing(false);
}

void TQXTreeViewEditor::TreeEdited(TObject*, TTreeNode*, std::string& S) { Text->SetText(S); }

void TQXTreeViewEditor::NewClick(TObject*) {
  const bool first = Tree->Items()->Count() == 0;
  TTreeNode* node = Tree->Items()->Add(Tree->Selected(), "");
  if (first) EnableEditing(true);
  Tree->SetSelected(node);
  ShowNode();
  if (Text->CanFocus()) Text->SetFocus();
}

void TQXTreeViewEditor::NewSubClick(TObject*) {
  TTreeNode* node = Tree->Items()->AddChild(Tree->Selected(), "");
  Tree->SetSelected(node);
  ShowNode();
  if (Text->CanFocus()) Text->SetFocus();
}

void TQXTreeViewEditor::DeleteClick(TObject*) {
  if (TTreeNode* node = Tree->Selected()) Tree->Items()->Delete(node);
}

void TQXTreeViewEditor::TextChange(TObject*) {
  if (TTreeNode* node = Tree->Selected()) node->SetText(Text->Text());
}

// The index fields store at once; a text that is not a number stores 0.
void TQXTreeViewEditor::ImageChange(TObject*) {
  if (TTreeNode* node = Tree->Selected()) node->ImageIndex = StrToIntDef(Image->Text(), 0);
}

void TQXTreeViewEditor::StateImageChange(TObject*) {
  if (TTreeNode* node = Tree->Selected()) node->StateIndex = StrToIntDef(StateImage->Text(), 0);
}

void TQXTreeViewEditor::SelectedIndexChange(TObject*) {
  if (TTreeNode* node = Tree->Selected()) node->SelectedIndex = StrToIntDef(SelectedIndex->Text(), 0);
}

void TQXTreeViewEditor::ImageKeyPress(TObject*, char& Key) {
  if (Key != '\b' && (Key < '0' || Key > '9')) Key = 0;
}

void TQXTreeViewEditor::WriteBack() {
  if (!FTreeView) return;
  if (TForm* designed = qxfw::FindVisibleDesignedForm(); designed && designed->Designer())
    designed->Designer()->Modified();
  FTreeView->Items()->Assign(Tree->Items());
}

void TQXTreeViewEditor::Button4Click(TObject*) {
  WriteBack();
  SetModalResult(mrOk);
}

void TQXTreeViewEditor::ApplyClick(TObject*) { WriteBack(); }

QX_IMPLEMENT_CLASS(TQXTreeViewEditor, "QXCETreeView")

namespace {

void RunTreeViewEditor(qxcontrols::TQXCustomTreeview* View) {
  if (!View) return;
  auto* dialog = new TQXTreeViewEditor(View);
  try {
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

} // namespace

void TQXCETreeView::Edit() { RunTreeViewEditor(dynamic_cast<qxcontrols::TQXCustomTreeview*>(Component())); }

TPropertyAttributes TQXPETreeViewItems::GetAttributes() const { return {paDialog, paMultiSelect}; }

std::string TQXPETreeViewItems::GetValue() const { return "(TQXTreeNodes)"; }

void TQXPETreeViewItems::Edit() {
  auto* nodes = dynamic_cast<TTreeNodes*>(GetObjValueAt(0));
  RunTreeViewEditor(nodes ? dynamic_cast<qxcontrols::TQXCustomTreeview*>(nodes->Owner()) : nullptr);
}

// ---- Registration -------------------------------------------------------------------------------

void RegisterItemsEditors() {
  RegisterComponentEditor<TQXCEListView>(qxcontrols::TQXListView::StaticClass());
  RegisterPropertyEditor(&qxcontrols::TQXListItems::StaticClass()->TypeInfo, "TQXListView", "Items",
                         [](int C, const TPropertyEditor* P) { return std::make_unique<TQXPEListViewItems>(C, P); });
  RegisterComponentEditor<TQXCETreeView>(qxcontrols::TQXTreeView::StaticClass());
  RegisterPropertyEditor(&qxcontrols::TQXTreeNodes::StaticClass()->TypeInfo, "TQXTreeView", "Items",
                         [](int C, const TPropertyEditor* P) { return std::make_unique<TQXPETreeViewItems>(C, P); });
}

} // namespace qxintegration
