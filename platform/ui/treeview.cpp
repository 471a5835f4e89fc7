// The tree view and its nodes.
#include "ui/treeview.h"

#include <algorithm>
#include <functional>

TTreeNode::~TTreeNode() {
  for (TTreeNode* c : FChildren) delete c;
}

std::vector<TTreeNode*>& TTreeNode::Siblings() const { return FParent ? FParent->FChildren : FOwner->FRoots; }

void TTreeNode::SetText(const std::string& V) {
  FText = V;
  FOwner->Changed();
}

int TTreeNode::Index() const {
  auto& s = Siblings();
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

int TTreeNode::Level() const {
  int l = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++l;
  return l;
}

int TTreeNode::AbsoluteIndex() const {
  int i = 0;
  for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++i)
    if (n == this) return i;
  return -1;
}

TTreeNode* TTreeNode::getNextSibling() const {
  auto& s = Siblings();
  size_t i = size_t(Index());
  return i + 1 < s.size() ? s[i + 1] : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
  int i = Index();
  return i > 0 ? Siblings()[size_t(i - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->getNextSibling()) return s;
  return nullptr;
}

bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  if (FExpanded && !FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->getNextSibling()) return s;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* p = getPrevSibling();
  if (!p) return FParent;
  while (p->FExpanded && !p->FChildren.empty()) p = p->FChildren.back();
  return p;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (p == Value) return true;
  return false;
}

void TTreeNode::SetExpanded(bool V) {
  FExpanded = V && HasChildren();
  FOwner->Changed();
}
void TTreeNode::Expand(bool Recurse) {
  SetExpanded(true);
  if (Recurse)
    for (TTreeNode* c : FChildren) c->Expand(true);
}
void TTreeNode::Collapse(bool Recurse) {
  SetExpanded(false);
  if (Recurse)
    for (TTreeNode* c : FChildren) c->Collapse(true);
}

bool TTreeNode::Selected() const { return FOwner->FOwner && FOwner->FOwner->Selected() == this; }
void TTreeNode::SetSelected(bool V) {
  if (!FOwner->FOwner) return;
  if (V)
    FOwner->FOwner->SetSelected(this);
  else if (Selected())
    FOwner->FOwner->SetSelected(nullptr);
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
  if (Destination == this || (Destination && Destination->HasAsParent(this)))
    throw EInvalidOperation("A node cannot be moved under itself");
  FOwner->Detach(this);
  FOwner->Attach(this, Destination, Mode);
  FOwner->Changed();
}

void TTreeNode::Delete() { FOwner->Delete(this); }

void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Delete(FChildren.back());
}

TTreeNodes::~TTreeNodes() {
  for (TTreeNode* n : FRoots) delete n;
}

void TTreeNodes::Attach(TTreeNode* N, TTreeNode* Node, TNodeAttachMode Mode) {
  // Node is the sibling (naAdd, naAddFirst, naInsert) or the parent (naAddChild...).
  TTreeNode* parent = nullptr;
  if (Mode == naAddChild || Mode == naAddChildFirst)
    parent = Node;
  else if (Node)
    parent = Node->FParent;
  auto& list = parent ? parent->FChildren : FRoots;
  N->FParent = parent;
  switch (Mode) {
    case naAdd:
    case naAddChild: list.push_back(N); break;
    case naAddFirst:
    case naAddChildFirst: list.insert(list.begin(), N); break;
    case naInsert: list.insert(Node ? list.begin() + Node->Index() : list.begin(), N); break;
  }
}

void TTreeNodes::Detach(TTreeNode* N) {
  auto& s = N->Siblings();
  s.erase(std::find(s.begin(), s.end(), N));
  if (TTreeNode* p = N->FParent; p && p->FChildren.empty()) p->FExpanded = false;
  N->FParent = nullptr;
}

TTreeNode* TTreeNodes::AttachNew(TTreeNode* Node, const std::string& S, void* Ptr, TNodeAttachMode Mode) {
  auto* n = new TTreeNode(this);
  n->FText = S;
  n->Data = Ptr;
  Attach(n, Node, Mode);
  Changed();
  return n;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) { return AttachNew(Sibling, S, nullptr, naAdd); }
TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& S) {
  return AttachNew(Sibling, S, nullptr, naAddFirst);
}
TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
  return AttachNew(Parent, S, nullptr, Parent ? naAddChild : naAdd);
}
TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) {
  return AttachNew(Parent, S, nullptr, Parent ? naAddChildFirst : naAddFirst);
}
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  return AttachNew(Sibling, S, Ptr, naAdd);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
  return AttachNew(Parent, S, Ptr, Parent ? naAddChild : naAdd);
}
TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
  return AttachNew(Sibling, S, nullptr, naInsert);
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node) return;
  // Children first, so each deletion is announced with its node whole.
  while (!Node->FChildren.empty()) Delete(Node->FChildren.back());
  if (FOwner) FOwner->NodeDeleting(Node);
  TTreeNode* parent = Node->FParent;
  auto& s = Node->Siblings();
  s.erase(std::find(s.begin(), s.end(), Node));
  if (parent && parent->FChildren.empty()) parent->FExpanded = false;
  delete Node;
  Changed();
}

void TTreeNodes::Clear() {
  BeginUpdate();
  while (!FRoots.empty()) Delete(FRoots.back());
  EndUpdate();
}

int TTreeNodes::Count() const {
  int n = 0;
  for (TTreeNode* t = GetFirstNode(); t; t = t->GetNext()) ++n;
  return n;
}

TTreeNode* TTreeNodes::Item(int Index) const {
  TTreeNode* t = GetFirstNode();
  for (int i = 0; t && i < Index; ++i) t = t->GetNext();
  if (!t || Index < 0) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return t;
}

void TTreeNodes::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
  if (FUpdateCount == 0 && FOwner) FOwner->Invalidate();
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  FParentColor = false;
  FColor = clWindow;
}

TCustomTreeView::~TCustomTreeView() {
  FItems->FOwner = nullptr; // no events while the nodes go
}

void TCustomTreeView::SetSelected(TTreeNode* V) {
  if (V == FSelected) return;
  FSelected = V;
  for (TTreeNode* p = V ? V->Parent() : nullptr; p; p = p->Parent()) p->FExpanded = true; // made visible
  Invalidate();
  if (OnChange) OnChange(this, V);
}

void TCustomTreeView::NodeDeleting(TTreeNode* Node) {
  if (FTopItem == Node) FTopItem = nullptr;
  if (OnDeletion) OnDeletion(this, Node);
  if (FSelected == Node) {
    FSelected = nullptr;
    if (OnChange) OnChange(this, nullptr);
  }
}

namespace {
// Rows start inside the sunken edge; the edge is where a point is above or below the items.
constexpr int kEdge = 2, kFirstRowTop = 3;
} // namespace

TTreeNode* TCustomTreeView::TopItem() const {
  return FTopItem && FTopItem->IsVisible() ? FTopItem : FItems->GetFirstNode();
}

void TCustomTreeView::SetTopItem(TTreeNode* V) {
  if (!V || V->Owner() != FItems.get() || !V->IsVisible() || V == TopItem()) return;
  FTopItem = V;
  Invalidate();
}

int TCustomTreeView::RowHeight() {
  Canvas()->Font().Assign(Font());
  return Canvas()->TextHeight("Wg") + 2;
}

TTreeNode* TCustomTreeView::GetNodeAt(int, int Y) {
  if (Y < kFirstRowTop || Y >= ClientHeight() - kEdge) return nullptr;
  int row = (Y - kFirstRowTop) / RowHeight();
  TTreeNode* n = TopItem();
  for (int i = 0; n && i < row; ++i) n = n->GetNextVisible();
  return n;
}

THitTests TCustomTreeView::GetHitTestInfoAt(int X, int Y) {
  THitTests h;
  if (Y < kEdge) h << htAbove;
  if (Y >= ClientHeight() - kEdge) h << htBelow;
  if (X < 0) h << htToLeft;
  if (X >= ClientWidth()) h << htToRight;
  if (!h.Empty()) return h;
  TTreeNode* n = GetNodeAt(X, Y);
  if (!n) return THitTests{htNowhere};
  int x = 4 + n->Level() * 16;
  if (X < x) return THitTests{htOnIndent};
  if (X < x + 13) return n->HasChildren() ? THitTests{htOnButton} : THitTests{htOnIndent};
  Canvas()->Font().Assign(Font());
  if (X < x + 13 + Canvas()->TextWidth(n->Text()) + 4) return THitTests{htOnItem, htOnLabel};
  return THitTests{htOnRight};
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft)
    if (TTreeNode* n = GetNodeAt(X, Y)) {
      if (GetHitTestInfoAt(X, Y).Contains(htOnButton)) n->SetExpanded(!n->Expanded());
      SetSelected(n);
    }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTreeView::FullExpand() {
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->getNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->getNextSibling()) n->Collapse(true);
}

void TCustomTreeView::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  TRect e = r;
  DrawEdge(C, e, EDGE_SUNKEN, BF_RECT);
  C->Font().Assign(Font());
  int y = kFirstRowTop, h = C->TextHeight("Wg") + 2;
  for (TTreeNode* n = TopItem(); n && y < r.Bottom; n = n->GetNextVisible()) {
    int x = 4 + n->Level() * 16;
    if (n->HasChildren()) {
      C->Brush().SetColor(clWindow);
      C->Pen().SetColor(clGray);
      C->Rectangle(x, y + h / 2 - 4, x + 9, y + h / 2 + 5);
      C->Pen().SetColor(clBlack);
      C->MoveTo(x + 2, y + h / 2);
      C->LineTo(x + 7, y + h / 2);
      if (!n->Expanded()) {
        C->MoveTo(x + 4, y + h / 2 - 2);
        C->LineTo(x + 4, y + h / 2 + 3);
      }
    }
    TRect t = Rect(x + 13, y, r.Right - 2, y + h);
    if (n == FSelected) {
      C->Brush().SetColor(clHighlight);
      TRect sel = t;
      C->DrawText(n->Text(), sel, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      sel.Right += 4;
      sel.Bottom = t.Bottom;
      C->FillRect(sel);
      C->Font().SetColor(clHighlightText);
    }
    C->Brush().SetStyle(bsClear);
    t.Left += 2;
    C->DrawText(n->Text(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    C->Font().SetColor(Font()->GetColor());
    C->Brush().SetStyle(bsSolid);
    y += h;
  }
}

QX_IMPLEMENT_CLASS(TTreeNode, "ComCtrls")
QX_IMPLEMENT_CLASS(TTreeNodes, "ComCtrls")
QX_IMPLEMENT_CLASS(TCustomTreeView, "ComCtrls")
QX_BEGIN_CLASS(TTreeView, "ComCtrls")
PublishControl(b, pubAlign | pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubMouse | pubKeys | pubFocus,
               {clWindow, false, true});
PublishEvent(b, "OnChange", &TCustomTreeView::OnChange);
PublishEvent(b, "OnDeletion", &TCustomTreeView::OnDeletion);
QX_END_CLASS(TTreeView)
