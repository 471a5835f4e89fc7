#include "kit/taborder.h"

#include <algorithm>

#include "rtl/sysutils.h"

namespace qxkit {

QX_IMPLEMENT_CLASS(TFrmTabOrder, "TabOrder")
QX_IMPLEMENT_CLASS(TTabOrder, "TabOrder")

namespace {

int CompareNumbers(TTreeNode* A, TTreeNode* B, intptr_t) {
  int a = TFrmTabOrder::TabNumberOf(A->Text()), b = TFrmTabOrder::TabNumberOf(B->Text());
  return a < b ? -1 : a > b ? 1 : 0;
}

// A node picture: a filled square for a tab stop, a hollow one for a control without,
// a square with a dot for the controls inside a container.
void DrawNodeImage(TBitmap* Bitmap, int Kind) {
  Bitmap->SetWidth(16);
  Bitmap->SetHeight(16);
  TCanvas* c = Bitmap->Canvas();
  c->Brush().SetColor(clWhite);
  c->FillRect(Rect(0, 0, 16, 16));
  c->Pen().SetColor(clNavy);
  c->Brush().SetColor(Kind == 0 ? clNavy : clWhite);
  c->Rectangle(3, 3, 13, 13);
  if (Kind == 2) {
    c->Brush().SetColor(clNavy);
    c->Rectangle(6, 6, 10, 10);
  }
}

} // namespace

TFrmTabOrder::TFrmTabOrder(TComponent* AOwner) : TRTForm(AOwner) {
  SetName("FrmTabOrder");
  SetCaption("Tab Order Editor");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  Bevel1 = new TBevel(this);
  Bevel1->SetName("Bevel1");
  Bevel1->SetParent(this);
  Bevel1->SetBounds(4, 4, 259, 226);
  Bevel1->SetShape(bsFrame);
  ImageList1 = new TImageList(this);
  ImageList1->SetName("ImageList1");
  for (int kind = 0; kind < 3; ++kind) {
    TBitmap picture;
    DrawNodeImage(&picture, kind);
    ImageList1->Add(&picture, nullptr);
  }
  TreeViewTabOrder = new TTreeView(this);
  TreeViewTabOrder->SetName("TreeViewTabOrder");
  TreeViewTabOrder->SetParent(this);
  TreeViewTabOrder->SetBounds(10, 10, 247, 214);
  TreeViewTabOrder->SetReadOnly(true);
  TreeViewTabOrder->SetIndent(19);
  TreeViewTabOrder->SetColor(clWhite);
  TreeViewTabOrder->Images = ImageList1;
  TreeViewTabOrder->OnMouseDown = TMouseEvent::Bind<&TFrmTabOrder::TreeViewTabOrderMouseDown>(this);
  TreeViewTabOrder->OnMouseMove = TMouseMoveEvent::Bind<&TFrmTabOrder::TreeViewTabOrderMouseMove>(this);
  TreeViewTabOrder->OnMouseUp = TMouseEvent::Bind<&TFrmTabOrder::TreeViewTabOrderMouseUp>(this);
  BtnOK = new TRTBitBtn(this);
  BtnOK->SetName("BtnOK");
  BtnOK->SetParent(this);
  BtnOK->SetBounds(102, 237, 75, 26);
  BtnOK->SetKind(bkOK);
  BtnOK->OnClick = TNotifyEvent::Bind<&TFrmTabOrder::BtnOKClick>(this);
  BtnCancel = new TRTBitBtn(this);
  BtnCancel->SetName("BtnCancel");
  BtnCancel->SetParent(this);
  BtnCancel->SetBounds(188, 237, 75, 26);
  BtnCancel->SetKind(bkCancel);
  // FormCreate: the label that follows a dragged node lives inside the tree.
  ShowComp = new TRTLabel(this);
  ShowComp->SetName("ShowComp");
  ShowComp->SetParent(TreeViewTabOrder);
  ShowComp->SetTransparent(true);
  ShowComp->SetVisible(false);
  Entries = new TStringList;
}

TFrmTabOrder::~TFrmTabOrder() { Entries->Free(); }

std::string TFrmTabOrder::TabNumberText(int Number) { return "[" + std::to_string(Number) + "] "; }

int TFrmTabOrder::TabNumberOf(const std::string& Text) {
  size_t close = Text.find(']');
  if (Text.size() < 2 || close == std::string::npos) return 0;
  return StrToIntDef(Text.substr(1, close - 1), 0);
}

std::string TFrmTabOrder::NameOfNode(const std::string& Text) {
  size_t close = Text.find(']');
  return close == std::string::npos || close + 2 > Text.size() ? std::string() : Text.substr(close + 2);
}

void TFrmTabOrder::SortLevels() { TreeViewTabOrder->CustomSort(CompareNumbers, 0); }

void TFrmTabOrder::FillTree() {
  SetWidth(2 * Bevel1->Left() + Bevel1->Width() + 5);
  SetHeight(BtnOK->Top() + 2 * BtnOK->Height());
  TTreeNodes* nodes = TreeViewTabOrder->Items();
  nodes->Clear();
  if (Entries->Count() == 0) return;
  nodes->BeginUpdate();
  for (int i = 0; i < Entries->Count(); ++i) {
    auto* control = dynamic_cast<TWinControl*>(Entries->Objects(i));
    if (!control) continue;
    const std::string text = TabNumberText(control->TabOrder()) + Entries->Strings(i);
    TWinControl* parent = control->Parent();
    TTreeNode* parentNode = nullptr;
    if (parent && !dynamic_cast<TCustomForm*>(parent))
      for (TTreeNode* n = nodes->GetFirstNode(); n && !parentNode; n = n->GetNext())
        if (auto* c = static_cast<TControl*>(n->Data); c && SameText(c->Name(), parent->Name())) parentNode = n;
    TTreeNode* node = parentNode ? nodes->AddChildObject(parentNode, text, control)
                                 : nodes->AddObject(TreeViewTabOrder->Selected(), text, control);
    if (parentNode) {
      node->ImageIndex = node->SelectedIndex = 0;
      parentNode->ImageIndex = parentNode->SelectedIndex = 2;
    } else {
      node->ImageIndex = node->SelectedIndex = control->TabStop() ? 0 : 1;
    }
  }
  SortLevels();
  TreeViewTabOrder->FullExpand();
  nodes->EndUpdate();
}

TTreeNode* TFrmTabOrder::NodeAt(int X, int Y) {
  for (TTreeNode* n = TreeViewTabOrder->Items()->GetFirstNode(); n; n = n->GetNext())
    if (n->IsVisible() && PtInRect(n->DisplayRect(true), Point(X, Y))) return n;
  return nullptr;
}

bool TFrmTabOrder::SwapNodes(TTreeNode* Dragged, TTreeNode* Target) {
  if (!Dragged || !Target || Dragged == Target || Dragged->Level() != Target->Level() ||
      Dragged->Parent() != Target->Parent())
    return false;
  Changed = true;
  const std::string dragged = Dragged->Text(), target = Target->Text();
  Dragged->SetText(TabNumberText(TabNumberOf(target)) + NameOfNode(dragged));
  Target->SetText(TabNumberText(TabNumberOf(dragged)) + NameOfNode(target));
  SortLevels();
  return true;
}

void TFrmTabOrder::TreeViewTabOrderMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft || TreeViewTabOrder->Items()->Count() == 0) return;
  TTreeNode* selected = TreeViewTabOrder->Selected();
  if (selected && PtInRect(selected->DisplayRect(true), Point(X, Y))) {
    ShowComp->SetCaption(NameOfNode(selected->Text()));
    ShowComp->SetBounds(X + 3, Y - 3, ShowComp->Width(), ShowComp->Height());
    ShowComp->SetVisible(true);
  }
  FPressed = true;
  TreeViewTabOrder->SetMouseCapture(true);
}

void TFrmTabOrder::TreeViewTabOrderMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  if (!FPressed || !Shift.Contains(ssLeft)) return;
  ShowComp->SetBounds(X + 3, Y - 3, ShowComp->Width(), ShowComp->Height());
  TTreeNode* selected = TreeViewTabOrder->Selected();
  if (TTreeNode* under = NodeAt(X, Y))
    TreeViewTabOrder->SetCursor(selected && under->Level() == selected->Level() && under->Parent() == selected->Parent()
                                    ? crDefault
                                    : crNoDrop);
}

void TFrmTabOrder::TreeViewTabOrderMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (!FPressed) return;
  FPressed = false;
  TreeViewTabOrder->SetMouseCapture(false);
  ShowComp->SetVisible(false);
  if (TTreeNode* under = NodeAt(X, Y)) SwapNodes(TreeViewTabOrder->Selected(), under);
  TreeViewTabOrder->SetCursor(crDefault);
}

void TFrmTabOrder::BtnOKClick(TObject*) {
  TTreeNodes* nodes = TreeViewTabOrder->Items();
  if (nodes->Count() == 0) return;
  int counter = 0;
  for (TTreeNode* n = nodes->GetFirstNode(); n; n = n->GetNext(), ++counter) {
    auto* control = static_cast<TControl*>(n->Data);
    for (int i = 0; i < Entries->Count(); ++i)
      if (auto* c = dynamic_cast<TWinControl*>(Entries->Objects(i));
          c && control && SameText(c->Name(), control->Name()))
        c->SetTabOrder(counter);
  }
}

// ---- TTabOrder ----

TTabOrder::~TTabOrder() {
  if (Form) Form->Free();
}

void TTabOrder::RunTabOrderEditor(TComponent* Owner, TStrings* List) {
  if (Form) Form->Free();
  Form = new TFrmTabOrder(Owner);
  for (int i = 0; i < List->Count(); ++i) Form->Entries->AddObject(List->Strings(i), List->Objects(i));
  Form->FillTree();
  Changed = Form->ShowModal() == mrOk && Form->Changed;
}

} // namespace qxkit
