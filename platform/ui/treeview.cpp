// The tree view and its nodes.
#include "ui/treeview.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "rtl/codepage.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/mousepos.h"
#include "uiprivate.h"

// Keeps a tree of text nodes and shows it as rows that can be selected, opened, edited, sorted,
// dragged and streamed. A node owns its children, TTreeNodes owns the top-level nodes, and the
// view owns that collection. Node changes such as a new text reach TTreeNodes::Changed, which
// repaints the view unless an update is open. Single deletions go through TTreeNodes::Delete, so
// the view lets go of a node before it is freed. Event handlers may free the view itself, which is
// why many methods test a TControlWatch after calling one.
TTreeNode::~TTreeNode() {
  for (TTreeNode* c : FChildren) delete c;
}

// Null once the view's destructor has cut the link, hence the null tests in the callers.
TCustomTreeView* TTreeNode::TreeView() const { return FOwner->FOwner; }

// Returns the live list, not a copy, so callers can insert, erase and sort in place. Top-level
// nodes have no parent and share FRoots.
std::vector<TTreeNode*>& TTreeNode::Siblings() const { return FParent ? FParent->FChildren : FOwner->FRoots; }

void TTreeNode::Assign(TPersistent* Source) {
  // Copies content and state but neither the children nor the place in the tree. The setters may
  // sort or repaint; the image indexes are plain copies.
  if (auto* s = dynamic_cast<TTreeNode*>(Source)) {
    SetText(s->FText);
    SetData(s->Data);
    ImageIndex = s->ImageIndex;
    SelectedIndex = s->SelectedIndex;
    StateIndex = s->StateIndex;
    OverlayIndex = s->OverlayIndex;
    SetFocused(s->FFocused);
    SetDropTarget(s->DropTarget());
    SetCut(s->FCut);
    SetHasChildren(s->FHasChildren);
    return;
  }
  TPersistent::Assign(Source);
}

namespace {
// The siblings' sort after a change of what they are sorted by.
void Resort(TTreeNode* N) {
  // Below a parent only that parent's children are sorted. A change to a top-level node sorts the
  // whole tree, because the view's AlphaSort visits every level.
  if (TTreeNode* p = N->Parent())
    p->AlphaSort();
  else if (TCustomTreeView* tv = N->TreeView())
    tv->AlphaSort();
}
} // namespace

void TTreeNode::SetText(const std::string& V) {
  // The text is stored before the sort, which has to compare the new one.
  FText = V;
  TCustomTreeView* tv = TreeView();
  if (tv && (tv->SortType() == stText || tv->SortType() == stBoth)) Resort(this);
  FOwner->Changed();
}

void TTreeNode::SetData(void* V) {
  Data = V;
  TCustomTreeView* tv = TreeView();
  // Without OnCompare the nodes are compared by text, so new data cannot change their order. The
  // FDeleting test keeps a deletion handler that clears the data from sorting the list while the
  // node is being removed.
  if (tv && !FDeleting && tv->OnCompare && (tv->SortType() == stData || tv->SortType() == stBoth)) Resort(this);
}

TTreeNode* TTreeNode::GetItem(int Index) const {
  if (Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FChildren[size_t(std::max(Index, 0))];
}

int TTreeNode::IndexOf(const TTreeNode* Child) const {
  auto it = std::find(FChildren.begin(), FChildren.end(), Child);
  return it == FChildren.end() ? -1 : int(it - FChildren.begin());
}

void TTreeNode::SetHasChildren(bool V) {
  // The flag may be true with no child in the list. The row then shows a button, and opening it
  // raises OnExpanding, where a handler can add the children.
  FHasChildren = V;
  if (!V) FExpanded = false;
  FOwner->Changed();
}

int TTreeNode::Index() const {
  auto& s = Siblings();
  // Walks along the siblings ask for the next one's place: the hint makes that one step.
  if (FIndexHint < s.size() && s[FIndexHint] == this) return int(FIndexHint);
  // The hint is tested against the list on each call, so a stale one costs a search but gives no
  // wrong answer. With hint 3 and a node inserted before this one, s[3] is another node; the
  // search finds 4 and stores it.
  FIndexHint = size_t(std::find(s.begin(), s.end(), this) - s.begin());
  return int(FIndexHint);
}

int TTreeNode::Level() const {
  int l = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++l;
  return l;
}

// Counts from the first node in tree order, children of closed nodes included, so the cost grows
// with the position.
int TTreeNode::AbsoluteIndex() const {
  int i = 0;
  for (TTreeNode* n = FOwner->GetFirstNode(); n; n = n->GetNext(), ++i)
    if (n == this) return i;
  return -1;
}

TTreeNode* TTreeNode::getNextSibling() const {
  auto& s = Siblings();
  size_t i = size_t(Index());
  if (i + 1 >= s.size()) return nullptr;
  // Leaves the next sibling its own place, so a walk along n siblings takes about n steps instead
  // of searching the list anew for each.
  s[i + 1]->FIndexHint = i + 1;
  return s[i + 1];
}

TTreeNode* TTreeNode::getPrevSibling() const {
  int i = Index();
  if (i <= 0) return nullptr;
  TTreeNode* p = Siblings()[size_t(i - 1)];
  p->FIndexHint = size_t(i - 1);
  return p;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front();
  // In tree order a node without children is followed by its next sibling, or else by that of the
  // nearest ancestor that has one. For A with children A1 and A2, followed by B, the order is A,
  // A1, A2, B.
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->getNextSibling()) return s;
  return nullptr;
}

// The reverse of GetNext: the last node inside the previous sibling's branch, or the parent for a
// first child. In A with children A1 and A2, followed by B, the node before B is A2.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* p = getPrevSibling();
  if (!p) return FParent;
  while (!p->FChildren.empty()) p = p->FChildren.back();
  return p;
}

// Asks only whether all ancestors are open. The row may still be scrolled out of view, and the
// node's own open state does not matter.
bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) return false;
  return true;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  if (!IsVisible()) return nullptr;
  if (FExpanded && !FChildren.empty()) return FChildren.front();
  // IsVisible has shown every ancestor to be open, so a sibling found on the way up is a visible
  // row too.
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

void TTreeNode::MakeVisible() {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->FExpanded) p->Expand(false);
  TCustomTreeView* tv = TreeView();
  // A handler may have refused to open an ancestor, and then there is no row to scroll to.
  if (!tv || !IsVisible()) return;
  // Scrolls up to the node, or down until its row is inside the view.
  TTreeNode* top = tv->TopItem();
  // Counts whole rows; the 5 is the 3 pixels above the first row plus the 2 of the lower edge. A
  // client height of 97 with rows of 18 gives 92 / 18 = 5.
  int rows = std::max(1, (tv->ClientHeight() - 5) / std::max(1, tv->RowHeight()));
  int pos = 0;
  for (TTreeNode* n = top; n && n != this; n = n->GetNextVisible()) ++pos;
  // pos alone does not tell whether the node was met: for a node above the top row the first walk
  // runs to the end of the tree. This second walk decides between scrolling up and down.
  bool below = false;
  for (TTreeNode* n = top; n; n = n->GetNextVisible())
    if (n == this) below = true;
  if (!below)
    tv->SetTopItem(this);
  else if (pos >= rows) {
    TTreeNode* t = top;
    // Moves the top just far enough for the node to be the last whole row. With 5 rows and the
    // node at 7, the top advances 3 rows and the node lands on row 4, counted from 0.
    for (int k = 0; k <= pos - rows && t; ++k) t = t->GetNextVisible();
    tv->SetTopItem(t);
  }
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
  // Null stands for the level above the top-level nodes and so counts as an ancestor of every
  // node. A node is not its own ancestor.
  if (!Value) return true;
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (p == Value) return true;
  return false;
}

bool TTreeNode::CompareCount(int N) const { return int(FChildren.size()) == N; }

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  TCustomTreeView* tv = TreeView();
  if (!tv || !IsVisible()) return TRect();
  int row = 0;
  TTreeNode* n = tv->TopItem();
  for (; n && n != this; n = n->GetNextVisible()) ++row;
  // The walk ended without meeting the node, so it lies above the top row. A node below the lower
  // edge still gets a rectangle, with a y beyond the client area.
  if (!n) return TRect();
  int h = tv->RowHeight(), y = 3 + row * h;
  if (!TextOnly) return Rect(0, y, tv->ClientWidth(), y + h);
  int x = tv->RowParts(this).Label;
  tv->Canvas()->Font().Assign(tv->Font());
  // The 4 extra pixels must match the label test in GetHitTestInfoAt and the width of the
  // highlight in Paint.
  return Rect(x, y, x + tv->Canvas()->TextWidth(FText) + 4, y + h);
}

// The result says whether the view still exists, not whether the node changed: a refusal by the
// handler also returns true, so a recursive call goes on with the next node.
bool TTreeNode::ExpandOne(bool Open) {
  TCustomTreeView* tv = TreeView();
  if (Open && !FHasChildren) return true;
  if (Open == FExpanded) return true;
  if (!tv) {
    FExpanded = Open;
    return true;
  }
  TControlWatch watch(tv);
  bool allow = true;
  if (Open ? bool(tv->OnExpanding) : bool(tv->OnCollapsing))
    Open ? tv->OnExpanding(tv, this, allow) : tv->OnCollapsing(tv, this, allow);
  if (watch.Gone()) return false;
  if (!allow) return true;
  // The flag is read again because the handler may have changed the node's children.
  FExpanded = Open && FHasChildren;
  // FExpanded is already false here, and SetSelected opens only the ancestors of the node it
  // selects, so this node stays closed. If OnChanging refuses, the selection remains inside the
  // closed branch.
  if (!Open && tv->FSelected && tv->FSelected->HasAsParent(this) && tv->FSelected != this)
    tv->SetSelected(this); // the selection stays in sight
  if (watch.Gone()) return false;
  FOwner->Changed();
  if (Open ? bool(tv->OnExpanded) : bool(tv->OnCollapsed)) Open ? tv->OnExpanded(tv, this) : tv->OnCollapsed(tv, this);
  return !watch.Gone();
}

void TTreeNode::SetExpanded(bool V) { ExpandOne(V); }

void TTreeNode::Expand(bool Recurse) {
  if (!Recurse) {
    ExpandOne(true);
    return;
  }
  // The node, then every node after it that descends from it; handlers may delete nodes.
  std::vector<TTreeNode*> sub{this};
  // Tree order keeps a branch together, so the walk ends at the first node that does not descend
  // from this one. Nodes a handler adds during the expansion are not in the list.
  for (TTreeNode* n = GetNext(); n && n->HasAsParent(this) && n != this; n = n->GetNext()) sub.push_back(n);
  TCustomTreeView* tv = TreeView();
  TControlWatch watch(tv);
  for (TTreeNode* n : sub) {
    if (tv && watch.Gone()) return;
    if (n == this || (n->FParent && std::find(sub.begin(), sub.end(), n->FParent) != sub.end()))
      if (!n->ExpandOne(true)) return;
  }
}

void TTreeNode::Collapse(bool Recurse) {
  if (!Recurse) {
    ExpandOne(false);
    return;
  }
  std::vector<TTreeNode*> sub{this};
  for (TTreeNode* n = GetNext(); n && n->HasAsParent(this) && n != this; n = n->GetNext()) sub.push_back(n);
  // The outermost node closes first, so a selection deep inside moves to it in one step rather
  // than climbing level by level.
  for (TTreeNode* n : sub)
    if (!n->ExpandOne(false)) return;
}

// Reads FSelected itself, because the view's Selected() may answer with the node under a right
// click.
bool TTreeNode::Selected() const { return TreeView() && TreeView()->FSelected == this; }
void TTreeNode::SetSelected(bool V) {
  TCustomTreeView* tv = TreeView();
  if (!tv) return;
  if (V)
    tv->SetSelected(this);
  else if (Selected())
    tv->SetSelected(nullptr);
}

void TTreeNode::SetFocused(bool V) {
  FFocused = V;
  FOwner->Changed();
}

void TTreeNode::SetCut(bool V) {
  FCut = V;
  FOwner->Changed();
}

bool TTreeNode::DropTarget() const { return TreeView() && TreeView()->FDropTarget == this; }
void TTreeNode::SetDropTarget(bool V) {
  TCustomTreeView* tv = TreeView();
  if (!tv) return;
  // The view holds one drop target, so marking a node takes the mark from the previous one.
  // Clearing has an effect only on the node that holds it.
  if (V)
    tv->FDropTarget = this;
  else if (tv->FDropTarget == this)
    tv->FDropTarget = nullptr;
  tv->Invalidate();
}

bool TTreeNode::AlphaSort() { return CustomSort(nullptr, 0); }

// Sorts the direct children only; the view's method of the same name goes through all levels.
// Without a SortProc, CompareNodes decides.
bool TTreeNode::CustomSort(TTVCompare SortProc, intptr_t Data) {
  TCustomTreeView* tv = TreeView();
  if (!tv) return false;
  tv->SortLevel(FChildren, SortProc, Data);
  return true;
}

bool TTreeNode::EditText() {
  TCustomTreeView* tv = TreeView();
  if (!tv || tv->ReadOnly() || tv->Dragging()) return false;
  TControlWatch watch(tv);
  // An edit still open on another node is committed first. Its handlers may free the view, hence
  // the test that follows.
  if (tv->IsEditing()) tv->EndEdit(true);
  if (watch.Gone()) return false;
  bool allow = true;
  if (tv->OnEditing) tv->OnEditing(tv, this, allow);
  if (watch.Gone() || !allow) return false;
  // Has to come before DisplayRect, whose result depends on which row is at the top.
  MakeVisible();
  // One editor is made at the first edit and reused for later ones. It has no owner, so
  // BeforeDestruction frees it.
  if (!tv->FEdit) {
    auto* e = new TEdit(nullptr);
    tv->FEdit = e;
    e->OnKeyDown = TKeyEvent::Bind<&TCustomTreeView::EditKeyDown>(tv);
    e->OnExit = TNotifyEvent::Bind<&TCustomTreeView::EditExit>(tv);
  }
  tv->FEditNode = this;
  TRect r = DisplayRect(true);
  // Wider than the label by 20 pixels to leave room for typing, and at least 60 for short or empty
  // texts.
  tv->FEdit->SetBounds(r.Left, r.Top - 1, std::max(r.Width() + 20, 60), r.Height() + 2);
  tv->FEdit->SetText(FText);
  tv->FEdit->SetVisible(true);
  tv->FEdit->SetParent(tv);
  if (tv->FEdit->Showing() && tv->FEdit->CanFocus()) tv->FEdit->SetFocus();
  tv->FEdit->SelectAll();
  return true;
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
  // Moving a node under itself or one of its descendants would cut the branch off in a ring, so
  // such a move does nothing.
  if (Destination == this || (Destination && Destination->HasAsParent(this))) return;
  TCustomTreeView* tv = TreeView();
  // No change events for the move; they come back also when it fails.
  TTVChangingEvent changing;
  TTVChangedEvent change;
  if (tv) {
    changing = std::exchange(tv->OnChanging, TTVChangingEvent());
    change = std::exchange(tv->OnChange, TTVChangedEvent());
  }
  struct TRestore {
    TCustomTreeView* tv;
    TTVChangingEvent& changing;
    TTVChangedEvent& change;
    ~TRestore() {
      if (!tv) return;
      tv->OnChanging = changing;
      tv->OnChange = change;
    }
  } restore{tv, changing, change};
  bool hasChildren = FHasChildren;
  FOwner->Detach(this);
  FOwner->Attach(this, Destination, Mode);
  FHasChildren = hasChildren;
  // Set directly, so the new parent opens without OnExpanding or OnExpanded.
  if (FParent) {
    FParent->FHasChildren = true;
    FParent->FExpanded = true;
  }
  FOwner->Changed();
}

void TTreeNode::Delete() {
  // A second call for the same node, for instance from its own OnDeletion handler, does nothing.
  if (!FDeleting) FOwner->Delete(this);
}

void TTreeNode::DeleteChildren() {
  while (!FChildren.empty()) FOwner->Delete(FChildren.back());
  FHasChildren = false;
  FExpanded = false;
}

// ---- TTreeNodes --------------------------------------------------------------------------------

void TTreeNodes::EraseSibling(TTreeNode* N) {
  auto& s = N->Siblings();
  // Searches from the back, where Clear and the deletion of children take their nodes. A reverse
  // iterator's base() points one past its element, so it is advanced by one before the erase.
  auto it = std::find(s.rbegin(), s.rend(), N);
  if (it != s.rend()) s.erase(std::next(it).base());
}

TTreeNodes::~TTreeNodes() {
  // Frees the nodes directly, without deletion events; each node's destructor frees its own
  // children.
  for (TTreeNode* n : FRoots) delete n;
}

TPersistent* TTreeNodes::GetOwner() const { return FOwner; }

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
    // Inserts before Node: in A, B, C with Node C the index is 2, and N lands between B and C.
    // Without Node it goes to the head of the top level.
    case naInsert: list.insert(Node ? list.begin() + Node->Index() : list.begin(), N); break;
  }
  if (parent) parent->FHasChildren = true;
}

void TTreeNodes::Detach(TTreeNode* N) {
  EraseSibling(N);
  // A parent that loses its last child is closed and marked childless, so its button goes too.
  if (TTreeNode* p = N->FParent; p && p->FChildren.empty()) {
    p->FExpanded = false;
    p->FHasChildren = false;
  }
  N->FParent = nullptr;
}

TTreeNode* TTreeNodes::AttachNew(TTreeNode* Node, const std::string& S, void* Ptr, TNodeAttachMode Mode) {
  TTreeNode* n = FOwner ? FOwner->CreateNode() : new TTreeNode(this);
  // Written to the fields, because the setters would sort and repaint for a node that is not in a
  // list yet.
  n->FText = S;
  n->Data = Ptr;
  Attach(n, Node, Mode);
  // Sorting overrides the requested place: in a text-sorted view a node added with AddFirst still
  // ends up where its text belongs.
  if (FOwner && FOwner->FSortType != stNone) {
    // A sorted view keeps the new node's level in order.
    if (FOwner->FSortType == stText || FOwner->FSortType == stBoth || FOwner->OnCompare)
      FOwner->SortLevel(n->Siblings(), nullptr, 0);
  }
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
TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  return AttachNew(Sibling, S, Ptr, naAddFirst);
}
TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
  return AttachNew(Parent, S, Ptr, Parent ? naAddChild : naAdd);
}
TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const std::string& S, void* Ptr) {
  return AttachNew(Parent, S, Ptr, Parent ? naAddChildFirst : naAddFirst);
}
TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
  return AttachNew(Sibling, S, nullptr, naInsert);
}
TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
  return AttachNew(Sibling, S, Ptr, naInsert);
}

void TTreeNodes::Delete(TTreeNode* Node) {
  // The flag stops a deletion handler from deleting the same node again through a nested call.
  if (!Node || Node->FDeleting) return;
  Node->FDeleting = true;
  // A deletion event may free the view, and with it this collection and its nodes.
  TCustomTreeView* view = FOwner;
  TControlWatch watch(view);
  // Children first, so each deletion is announced with its node whole.
  while (!Node->FChildren.empty()) {
    Delete(Node->FChildren.back());
    if (view && watch.Gone()) return;
  }
  if (view) {
    // Runs while the node is still in its list, so the handler can read its text and its parent.
    view->NodeDeleting(Node);
    if (watch.Gone()) return;
  }
  TTreeNode* parent = Node->FParent;
  EraseSibling(Node);
  if (parent && parent->FChildren.empty()) {
    parent->FExpanded = false;
    parent->FHasChildren = false;
  }
  delete Node;
  Changed();
}

void TTreeNodes::Clear() {
  BeginUpdate();
  TControlWatch watch(FOwner);
  while (!FRoots.empty()) {
    Delete(FRoots.back());
    // If the view is gone this collection went with it, so not even EndUpdate may run.
    if (FOwner && watch.Gone()) return;
  }
  EndUpdate();
}

int TTreeNodes::Count() const {
  int n = 0;
  for (TTreeNode* t = GetFirstNode(); t; t = t->GetNext()) ++n;
  return n;
}

// Walks from the first node on each call, so a loop over all indexes is quadratic; GetNext is the
// cheaper way through the tree.
TTreeNode* TTreeNodes::Item(int Index) const {
  TTreeNode* t = GetFirstNode();
  for (int i = 0; t && i < Index; ++i) t = t->GetNext();
  if (!t || Index < 0) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return t;
}

void TTreeNodes::EndUpdate() {
  // Updates nest, and only the outermost end repaints. An EndUpdate without its BeginUpdate is
  // ignored.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TTreeNodes::Changed() {
  if (FUpdateCount == 0 && FOwner) FOwner->Invalidate();
}

namespace {
void WriteInt(TStream* S, int32_t V) { S->WriteBuffer(&V, 4); }
int32_t ReadInt(TStream* S) {
  int32_t v = 0;
  S->ReadBuffer(&v, 4);
  return v;
}
constexpr int32_t kFixedRecord = 25, kFullRecord = 280;

// Writes the record size, the record and then the children in the same form. A record holds six
// 32-bit numbers, the text length in byte 24 and the text from byte 25 on, so "abc" takes 28
// bytes.
void WriteNode(TStream* S, const TTreeNode* N) {
  size_t len = Utf8SafeLength(N->Text(), 255);
  // The length has a single byte, so at most 255 bytes of text are stored. A text of 256 bytes or
  // more gets the full record, 25 + 255 = 280, with zeros after the part that was kept.
  int32_t size = N->Text().size() < 256 ? kFixedRecord + int32_t(len) : kFullRecord;
  std::string rec(size_t(size), '\0');
  int32_t ints[6] = {
      N->ImageIndex, N->SelectedIndex, N->StateIndex, N->OverlayIndex, int32_t(uint32_t(uintptr_t(N->Data))),
      N->Count()};
  std::memcpy(rec.data(), ints, 24);
  rec[24] = char(len);
  std::memcpy(rec.data() + 25, N->Text().data(), len);
  WriteInt(S, size);
  S->WriteBuffer(rec.data(), size);
  for (int k = 0; k < N->Count(); ++k) WriteNode(S, N->Item(k));
}

// A node as read, with its children, before the tree changes.
struct TNodeRead {
  // The first five stored numbers; the sixth, the child count, becomes the size of children.
  int32_t ints[5];
  std::string text;
  std::vector<TNodeRead> children;
};

[[noreturn]] void BadNodes() { throw EReadError("Invalid tree view node data"); }

// Each node takes at least its size and the fixed part of its record.
int32_t ReadCount(TStream* S) {
  int32_t n = ReadInt(S);
  // Checked before anything is allocated. With 290 bytes left, at most 290 / 29 = 10 nodes can
  // follow, so a larger count means damaged data.
  if (n < 0 || n > (S->Size() - S->Position()) / (4 + kFixedRecord)) BadNodes();
  return n;
}

void ReadNode(TStream* S, TNodeRead& R, int Depth) {
  // Reading recurses once per level, so the limit keeps deeply nested data from using up the
  // stack.
  if (Depth > 10000) BadNodes();
  int32_t size = ReadInt(S);
  // The upper limit also protects rec, which holds exactly kFullRecord bytes.
  if (size < kFixedRecord || size > kFullRecord || size > S->Size() - S->Position()) BadNodes();
  char rec[kFullRecord];
  S->ReadBuffer(rec, size);
  int32_t ints[6];
  std::memcpy(ints, rec, 24);
  std::memcpy(R.ints, ints, 20);
  // char may be signed, and without the cast a length above 127 would turn negative.
  size_t len = uint8_t(rec[24]);
  // The text must lie within the bytes just read: size 28 with a length of 10 would need 35 and is
  // refused.
  if (kFixedRecord + int32_t(len) > size) BadNodes();
  R.text.assign(rec + 25, len);
  if (ints[5] < 0 || ints[5] > (S->Size() - S->Position()) / (4 + kFixedRecord)) BadNodes();
  R.children.resize(size_t(ints[5]));
  for (TNodeRead& c : R.children) ReadNode(S, c, Depth + 1);
}

void AddRead(TTreeNodes* Nodes, TTreeNode* Parent, const TNodeRead& R) {
  TTreeNode* n = Nodes->AddChild(Parent, R.text);
  n->ImageIndex = R.ints[0];
  n->SelectedIndex = R.ints[1];
  n->StateIndex = R.ints[2];
  n->OverlayIndex = R.ints[3];
  // Set through the setter because AddChild placed the node before its data was known; a view
  // sorted by data puts the level in order again here.
  n->SetData(reinterpret_cast<void*>(uintptr_t(uint32_t(R.ints[4]))));
  for (const TNodeRead& c : R.children) AddRead(Nodes, n, c);
}
} // namespace

void TTreeNodes::WriteData(TStream* Stream) const {
  WriteInt(Stream, int32_t(FRoots.size()));
  for (TTreeNode* n : FRoots) WriteNode(Stream, n);
}

void TTreeNodes::ReadData(TStream* Stream) {
  // The whole stream is read and checked before the tree is touched, so damaged data raises an
  // error and leaves the old nodes in place.
  std::vector<TNodeRead> read(size_t(ReadCount(Stream)));
  for (TNodeRead& r : read) ReadNode(Stream, r, 0);
  BeginUpdate();
  Clear();
  for (const TNodeRead& r : read) AddRead(this, nullptr, r);
  EndUpdate();
}

bool TTreeNodes::SameAs(const TTreeNodes* Other) const {
  TTreeNode *a = GetFirstNode(), *b = Other->GetFirstNode();
  for (; a && b; a = a->GetNext(), b = b->GetNext())
    if (a->Text() != b->Text() || a->Data != b->Data) return false;
  return !a && !b;
}

void TTreeNodes::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  bool store;
  // With an ancestor, as in an inherited form, the nodes are written only if they differ from its
  // own; otherwise whenever there are some.
  if (auto* anc = dynamic_cast<TTreeNodes*>(Filer->Ancestor()))
    store = !SameAs(anc);
  else
    store = GetFirstNode() != nullptr;
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, store);
}

void TTreeNodes::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TTreeNodes*>(Source)) {
    // The copy below goes through the stream format and keeps its limits, such as 255 bytes of
    // text. Assigning a list to itself returns here and spares deleting and rebuilding the tree.
    if (s == this) return;
    TMemoryStream m;
    s->WriteData(&m);
    m.SetPosition(0);
    ReadData(&m);
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TCustomTreeView ---------------------------------------------------------------------------

TCustomTreeView::TCustomTreeView(TComponent* AOwner) : TCustomTreeView(AOwner, nullptr) {}

// MakeItems lets a caller supply its own kind of node collection. It runs while the view is still
// under construction, so it should do no more with the view than keep the pointer.
TCustomTreeView::TCustomTreeView(TComponent* AOwner, TTreeNodes* (*MakeItems)(TCustomTreeView*))
    : TCustomControl(AOwner), FItems(MakeItems ? MakeItems(this) : new TTreeNodes(this)) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  FParentColor = false;
  FColor = clWindow;
  FIndent = 16;
}

TCustomTreeView::~TCustomTreeView() {
  FItems->FOwner = nullptr; // no events while the nodes go
}

void TCustomTreeView::BeforeDestruction() {
  if (FEdit) {
    // The pointers and the exit handler are cleared before the editor is freed, so that losing the
    // focus does not start EndEdit on a view that is going away.
    TCustomEdit* e = std::exchange(FEdit, nullptr);
    FEditNode = nullptr;
    e->OnExit = TNotifyEvent();
    e->Free();
  }
  TCustomControl::BeforeDestruction();
}

TTreeNode* TCustomTreeView::CreateNode() { return new TTreeNode(FItems.get()); }

// Between a right press and its release the clicked node passes for the selected one, so a pop-up
// menu acts on it while FSelected stays as it was.
TTreeNode* TCustomTreeView::Selected() const { return FRClickNode ? FRClickNode : FSelected; }

void TCustomTreeView::SetSelected(TTreeNode* V) {
  if (V == FSelected) return;
  TControlWatch watch(this);
  bool allow = true;
  if (OnChanging) OnChanging(this, V, allow);
  if (watch.Gone() || !allow) return;
  FSelected = V;
  // The ancestors are opened directly, without expansion events.
  for (TTreeNode* p = V ? V->Parent() : nullptr; p; p = p->Parent()) p->FExpanded = true; // made visible
  Invalidate();
  if (OnChange) OnChange(this, V);
}

void TCustomTreeView::NodeDeleting(TTreeNode* Node) {
  // The view's other pointers to the node are cleared before any handler runs; FSelected waits
  // until after OnDeletion, which can still see the node as selected.
  if (FTopItem == Node) FTopItem = nullptr;
  if (FDragNode == Node) FDragNode = nullptr;
  if (FDropTarget == Node) FDropTarget = nullptr;
  if (FLastDropTarget == Node) FLastDropTarget = nullptr;
  if (FRClickNode == Node) FRClickNode = nullptr;
  if (FEditNode == Node) {
    // Cleared before the editor is hidden: an exit event caused by the hiding then finds no node,
    // and the typed text is dropped.
    FEditNode = nullptr;
    if (FEdit) FEdit->SetVisible(false);
  }
  TControlWatch watch(this);
  if (OnDeletion) OnDeletion(FItems.get(), Node);
  if (watch.Gone()) return;
  if (FSelected == Node) {
    FSelected = nullptr;
    if (OnChange) OnChange(this, nullptr);
  }
}

int TCustomTreeView::CompareNodes(TTreeNode* A, TTreeNode* B, int Data) {
  // A handler decides for every sort type, sorting by text included. If it leaves c at 0, the
  // nodes count as equal.
  if (OnCompare) {
    int c = 0;
    OnCompare(this, A, B, Data, c);
    return c;
  }
  return AnsiCompareStr(A->Text(), B->Text());
}

void TCustomTreeView::SortLevel(std::vector<TTreeNode*>& Nodes, TTVCompare SortProc, intptr_t Data) {
  // Stable, so nodes that compare equal keep their order. A given SortProc goes before OnCompare
  // and the text.
  std::stable_sort(Nodes.begin(), Nodes.end(), [&](TTreeNode* a, TTreeNode* b) {
    return (SortProc ? SortProc(a, b, Data) : CompareNodes(a, b, int(Data))) < 0;
  });
  Invalidate();
}

bool TCustomTreeView::CustomSort(TTVCompare SortProc, intptr_t Data) {
  SortLevel(FItems->FRoots, SortProc, Data);
  // A node's children are sorted before the walk steps into them, so it follows the new order and
  // meets each node once.
  for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNext())
    if (!n->FChildren.empty()) SortLevel(n->FChildren, SortProc, Data);
  return true;
}

bool TCustomTreeView::AlphaSort() { return CustomSort(nullptr, 0); }

void TCustomTreeView::SetSortType(TSortType V) {
  FSortType = V;
  // Sorting by data without OnCompare leaves the order alone, as there is nothing to compare the
  // data with.
  if (V == stText || V == stBoth || (V == stData && OnCompare)) AlphaSort();
}

void TCustomTreeView::SetBorderStyle(TFormBorderStyle V) {
  FBorderStyle = V;
  Invalidate();
}
void TCustomTreeView::SetShowButtons(bool V) {
  FShowButtons = V;
  Invalidate();
}
void TCustomTreeView::SetShowLines(bool V) {
  FShowLines = V;
  Invalidate();
}
void TCustomTreeView::SetShowRoot(bool V) {
  FShowRoot = V;
  Invalidate();
}
void TCustomTreeView::SetHideSelection(bool V) {
  FHideSelection = V;
  Invalidate();
}
void TCustomTreeView::SetIndent(int V) {
  if (V == FIndent || V < 0) return;
  FIndent = V;
  Invalidate();
}

// After the drag leaves the view the last target can still be read here, though it is no longer
// highlighted.
TTreeNode* TCustomTreeView::DropTarget() const { return FDropTarget ? FDropTarget : FLastDropTarget; }

void TCustomTreeView::SetDropTarget(TTreeNode* V) {
  if (V)
    V->SetDropTarget(true);
  else if (FDropTarget)
    FDropTarget->SetDropTarget(false);
}

void TCustomTreeView::Loaded() {
  TCustomControl::Loaded();
  if (ComponentState().Contains(csDesigning)) FullExpand();
}

// ---- Label editing -------------------------------------------------------------------------------

bool TCustomTreeView::IsEditing() const { return FEdit && FEditNode && FEdit->Visible(); }

void TCustomTreeView::EndEdit(bool Accept) {
  if (!FEdit || !FEditNode) return;
  TTreeNode* node = FEditNode;
  // Cleared before the editor is hidden, because losing the focus calls EndEdit again through
  // EditExit; the nested call then returns at once.
  FEditNode = nullptr;
  std::string s = FEdit->Text();
  FEdit->SetVisible(false);
  TControlWatch watch(this);
  if (Accept) {
    if (OnEdited) OnEdited(this, node, s);
    if (watch.Gone()) return;
    // The handler may have deleted the node.
    bool alive = false;
    // Compares addresses only and does not read through node, which may already be freed.
    for (TTreeNode* n = FItems->GetFirstNode(); n && !alive; n = n->GetNext()) alive = n == node;
    if (alive) node->SetText(s);
  }
  if (Showing() && CanFocus()) SetFocus();
}

void TCustomTreeView::EditKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_RETURN) {
    Key = 0;
    EndEdit(true);
  } else if (Key == VK_ESCAPE) {
    Key = 0;
    EndEdit(false);
  }
}

void TCustomTreeView::EditExit(TObject*) { EndEdit(true); }

// ---- Geometry and input --------------------------------------------------------------------------

namespace {
// Rows start inside the sunken edge; the edge is where a point is above or below the items.
constexpr int kEdge = 2, kFirstRowTop = 3;
} // namespace

TTreeNode* TCustomTreeView::TopItem() const {
  // When the node scrolled to is hidden by a closed ancestor, the view shows the tree from its
  // start. FTopItem is kept and counts again once the ancestor opens.
  return FTopItem && FTopItem->IsVisible() ? FTopItem : FItems->GetFirstNode();
}

void TCustomTreeView::SetTopItem(TTreeNode* V) {
  if (!V || V->Owner() != FItems.get() || !V->IsVisible() || V == TopItem()) return;
  FTopItem = V;
  Invalidate();
}

int TCustomTreeView::RowHeight() {
  Canvas()->Font().Assign(Font());
  int h = Canvas()->TextHeight("Wg") + 2;
  // The tallest part sets the height for every row: text of 13 and images of 16 give max(15, 17) =
  // 17.
  if (Images) h = std::max(h, Images->Height() + 1);
  if (StateImages) h = std::max(h, StateImages->Height() + 1);
  return h;
}

TCustomTreeView::TRowParts TCustomTreeView::RowParts(const TTreeNode* N) const {
  TRowParts p;
  // With an indent of 16, level 2 puts the button at 4 + 32 = 36 and the state image at 49.
  // Without a state image, and with images 16 wide, the label starts at 49 + 16 + 2 = 67.
  p.Button = 4 + N->Level() * FIndent;
  p.State = p.Button + 13;
  p.Icon = p.State;
  // A state image takes its room only on a row that shows one; the images on every row.
  if (StateImages && N->StateIndex > 0 && N->StateIndex < StateImages->Count()) p.Icon += StateImages->Width();
  p.Label = p.Icon + (Images ? Images->Width() + 2 : 0);
  return p;
}

int TCustomTreeView::NodeImageIndex(TTreeNode* Node, bool SelectedImage) {
  // As the control asks for a row's picture: the handler may set the index first.
  if (SelectedImage) {
    if (OnGetSelectedIndex) OnGetSelectedIndex(this, Node);
    return Node->SelectedIndex;
  }
  if (OnGetImageIndex) OnGetImageIndex(this, Node);
  return Node->ImageIndex;
}

TTreeNode* TCustomTreeView::GetNodeAt(int, int Y) {
  if (Y < kFirstRowTop || Y >= ClientHeight() - kEdge) return nullptr;
  // X plays no part: any point at a row's height finds its node. With rows of 18, Y = 40 gives 37
  // / 18 = 2, the third row.
  int row = (Y - kFirstRowTop) / RowHeight();
  TTreeNode* n = TopItem();
  for (int i = 0; n && i < row; ++i) n = n->GetNextVisible();
  return n;
}

THitTests TCustomTreeView::GetHitTestInfoAt(int X, int Y) {
  THitTests h;
  // These tests add up, so a point beyond a corner reports two sides. Any hit here returns before
  // a row is looked up.
  if (Y < kEdge) h << htAbove;
  if (Y >= ClientHeight() - kEdge) h << htBelow;
  if (X < 0) h << htToLeft;
  if (X >= ClientWidth()) h << htToRight;
  if (!h.Empty()) return h;
  TTreeNode* n = GetNodeAt(X, Y);
  if (!n) return THitTests{htNowhere};
  const TRowParts p = RowParts(n);
  if (X < p.Button) return THitTests{htOnIndent};
  if (X < p.State) return n->HasChildren() ? THitTests{htOnButton} : THitTests{htOnIndent};
  // The tests rely on the columns rising from left to right. On a row without a state image Icon
  // equals State, so this one cannot match.
  if (X < p.Icon) return THitTests{htOnItem, htOnStateIcon};
  if (X < p.Label) return THitTests{htOnItem, htOnIcon};
  Canvas()->Font().Assign(Font());
  if (X < p.Label + Canvas()->TextWidth(n->Text()) + 4) return THitTests{htOnItem, htOnLabel};
  return THitTests{htOnRight};
}

void TCustomTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  if (Showing() && CanFocus() && !Focused()) SetFocus();
  if (watch.Gone()) return;
  if (IsEditing()) EndEdit(true);
  if (watch.Gone()) return;
  if (Button == mbRight && FRightClickSelect) FRClickNode = GetNodeAt(X, Y);
  if (Button == mbLeft)
    if (TTreeNode* n = GetNodeAt(X, Y)) {
      // A press on the button opens or closes the node and then selects it as well.
      if (GetHitTestInfoAt(X, Y).Contains(htOnButton)) {
        n->SetExpanded(!n->Expanded());
        if (watch.Gone()) return;
      }
      SetSelected(n);
      if (watch.Gone()) return;
    }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TCustomControl::MouseUp(Button, Shift, X, Y); // OnMouseUp, then the popup menu
  // Kept until the base call returns, so the menu's handlers still get the clicked node from
  // Selected().
  if (!watch.Gone() && Button == mbRight) FRClickNode = nullptr;
}

void TCustomTreeView::DblClick() {
  TControlWatch watch(this);
  TCustomControl::DblClick();
  if (watch.Gone() || !FSelected) return;
  FSelected->SetExpanded(!FSelected->Expanded());
}

void TCustomTreeView::DefaultHandler(TMessage& M) {
  if (M.Msg == WM_GETDLGCODE) {
    M.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::DefaultHandler(M);
}

void TCustomTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
  TControlWatch watch(this);
  TCustomControl::KeyDown(Key, Shift);
  // A handler that sets Key to 0 has dealt with the key itself.
  if (watch.Gone() || Key == 0) return;
  TTreeNode* s = FSelected;
  TTreeNode* to = nullptr;
  if (Key == VK_HOME || Key == VK_END) {
    // The first node, or the last one shown: the last top-level node, then the last child of each
    // open node under it.
    to = FItems->GetFirstNode();
    if (Key == VK_END) {
      while (to && to->getNextSibling()) to = to->getNextSibling();
      while (to && to->Expanded() && to->GetLastChild()) to = to->GetLastChild();
    }
    // With s null the switch is skipped, and Home and End work without a selection.
    s = nullptr;
  } else if (!s) {
    if (Key == VK_DOWN || Key == VK_UP) SetSelected(FItems->GetFirstNode());
    return;
  }
  if (s) switch (Key) {
    case VK_F2: s->EditText(); return;
    case VK_DOWN: to = s->GetNextVisible(); break;
    case VK_UP: to = s->GetPrevVisible(); break;
    case VK_RIGHT:
      // Right first opens a closed node and only then steps to its first child; Left mirrors this
      // by closing first and then going to the parent. On a node without children Right does
      // nothing.
      if (!s->Expanded())
        s->Expand(false);
      else
        to = s->GetFirstChild();
      break;
    case VK_LEFT:
      if (s->Expanded())
        s->Collapse(false);
      else
        to = s->Parent();
      break;
    case VK_ADD: s->Expand(false); return;
    case VK_SUBTRACT: s->Collapse(false); return;
    default: return;
  }
  if (watch.Gone() || !to) return;
  SetSelected(to);
  // OnChanging may have refused the move, and then the view does not scroll either.
  if (!watch.Gone() && FSelected == to) to->MakeVisible();
}

void TCustomTreeView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TControlWatch watch(this);
  TCustomControl::DragOver(Source, X, Y, State, Accept);
  if (watch.Gone()) return;
  if (State == dsDragLeave) {
    if (FDropTarget) FLastDropTarget = FDropTarget;
    FDropTarget = nullptr;
    Invalidate();
    return;
  }
  FLastDropTarget = nullptr;
  // Only a drag that is accepted here marks a target; otherwise the highlight goes back to the
  // selection.
  TTreeNode* under = Accept ? GetNodeAt(X, Y) : nullptr;
  if (under == FDropTarget) return;
  FDropTarget = under;
  Invalidate();
}

void TCustomTreeView::DragDrop(TObject* Source, int X, int Y) {
  TControlWatch watch(this);
  // The base call comes first so that a drop handler can still read DropTarget; the marks are
  // cleared afterwards.
  TCustomControl::DragDrop(Source, X, Y);
  if (watch.Gone()) return;
  FLastDropTarget = nullptr;
  FDropTarget = nullptr;
  Invalidate();
}

void TCustomTreeView::DoEndDrag(TObject* Target, int X, int Y) {
  TControlWatch watch(this);
  FDragNode = nullptr;
  TCustomControl::DoEndDrag(Target, X, Y);
  if (watch.Gone()) return;
  FLastDropTarget = nullptr;
  FDropTarget = nullptr;
  if (FDragImages) FDragImages->Clear();
}

void TCustomTreeView::DoStartDrag(TDragObject*& DragObject) {
  TControlWatch watch(this);
  TCustomControl::DoStartDrag(DragObject);
  if (watch.Gone()) return;
  // An automatic drag has stored its node at the press. For one begun by the program, the node
  // under the mouse is taken.
  if (!FDragNode) {
    const TPoint c = ScreenToClient(GetCursorPos());
    FDragNode = GetNodeAt(c.X, c.Y);
  }
  if (!FDragImages) FDragImages = std::make_unique<TCustomImageList>(32, 32);
  FDragImages->Clear();
  // The image list stays empty here, and GetDragImages then answers null.
  if (!FDragNode || !FDragNode->IsVisible()) return;
  // The row's picture: its image and its label as the view draws them.
  const TRowParts parts = RowParts(FDragNode);
  const TRect label = FDragNode->DisplayRect(true);
  // The picture reaches from the image column to the end of the label, so positions in it are row
  // positions less parts.Icon.
  const int w = std::max(1, label.Right - parts.Icon), h = std::max(1, label.Height());
  TBitmap b;
  b.SetSize(w, h);
  TCanvas* C = b.Canvas();
  C->Brush().SetColor(Color());
  C->FillRect(Rect(0, 0, w, h));
  if (Images) {
    const int image = FDragNode->ImageIndex;
    Images->DrawOverlay(C, 0, (h - Images->Height()) / 2, image, FDragNode->OverlayIndex);
  }
  C->Font().Assign(Font());
  C->Brush().SetStyle(bsClear);
  TRect t = Rect(label.Left - parts.Icon + 2, 0, w, h);
  C->DrawText(FDragNode->Text(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  FDragImages->SetWidth(w);
  FDragImages->SetHeight(h);
  FDragImages->Add(&b, nullptr);
  FDragImages->DragHotspot = TPoint{2, 2};
}

TCustomImageList* TCustomTreeView::GetDragImages() {
  return FDragImages && FDragImages->Count() > 0 ? FDragImages.get() : nullptr;
}

void TCustomTreeView::WndProc(TMessage& Message) {
  const bool automatic = DragMode() == dmAutomatic && !ComponentState().Contains(csDesigning);
  if (automatic && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !DragControl()) {
    DragMouseMessage(this, Message); // the press point, where a drag starts from
    const int x = Message.XPos(), y = Message.YPos();
    TControlWatch watch(this);
    Dispatch(Message); // the view's own press: it selects the row and opens or closes it on its button
    if (watch.Gone()) return;
    if (Showing() && CanFocus() && !Focused()) SetFocus();
    if (watch.Gone()) return;
    TTreeNode* n = GetNodeAt(x, y);
    // A press on the button only opens or closes the node and starts no drag.
    if (!n || GetHitTestInfoAt(x, y).Contains(htOnButton)) return;
    n->SetFocused(true);
    SetSelected(n);
    // The selection may have been refused or changed by a handler, and only the node really
    // selected is dragged.
    if (watch.Gone() || FSelected != n) return;
    FDragNode = n;
    FAutoDragPress = true;
    BeginDrag(false);
    return;
  }
  if (Message.Msg == WM_LBUTTONUP && FAutoDragPress) {
    FAutoDragPress = false;
    // Must be read before the base call, which ends the drag.
    const bool started = DragHasStarted();
    TControlWatch watch(this);
    TCustomControl::WndProc(Message); // the drag manager ends the drag
    if (watch.Gone() || started) return;
    Dispatch(Message); // no drag began: the release is the view's own
    return;
  }
  TCustomControl::WndProc(Message);
}

std::string TCustomTreeView::ToolTipText(int X, int Y) {
  TTreeNode* n = GetNodeAt(X, Y);
  if (!n || n->Text().empty() || !GetHitTestInfoAt(X, Y).Contains(htOnItem)) return std::string();
  // Only a label the view cuts off gets a tip.
  if (n->DisplayRect(true).Right <= ClientWidth() - kEdge) return std::string();
  // Characters, not bytes: the end of the 79th character.
  size_t end = 0, count = 0;
  // Each step moves end past one character, or past a single byte where the text is not valid
  // UTF-8, so the cut does not split a character.
  for (; end < n->Text().size() && count < 79; ++count) NextUtf8OrByte(n->Text(), end);
  return end < n->Text().size() ? n->Text().substr(0, end) : n->Text();
}

void TCustomTreeView::MouseMove(TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (watch.Gone()) return;
  const bool buttons = Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle);
  const std::string tip = buttons || Dragging() || IsEditing() ? std::string() : ToolTipText(X, Y);
  if (!tip.empty()) {
    // Not null: a tip that is not empty means ToolTipText found a node at this same point.
    TTreeNode* n = GetNodeAt(X, Y);
    const TRect label = n->DisplayRect(true);
    PlatformShowHint(tip, ClientToScreen(TPoint{label.Left, label.Top}));
    FTipShown = true;
  } else if (FTipShown) {
    PlatformHideHint();
    FTipShown = false;
  }
}

void TCustomTreeView::FullExpand() {
  // Only the top-level nodes are walked, since Expand(true) takes care of everything below each of
  // them.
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
  if (FBorderStyle == bsSingle) {
    TRect e = r;
    DrawEdge(C, e, EDGE_SUNKEN, BF_RECT);
  }
  int y = kFirstRowTop, h = RowHeight();
  C->Font().Assign(Font());
  TControlWatch watch(this);
  for (TTreeNode* n = TopItem(); n && y < r.Bottom; n = n->GetNextVisible()) {
    const TRowParts parts = RowParts(n);
    int x = parts.Button;
    if (n->HasChildren() && FShowButtons) {
      C->Brush().SetColor(clWindow);
      C->Pen().SetColor(clGray);
      C->Rectangle(x, y + h / 2 - 4, x + 9, y + h / 2 + 5);
      C->Pen().SetColor(clBlack);
      C->MoveTo(x + 2, y + h / 2);
      C->LineTo(x + 7, y + h / 2);
      // The horizontal stroke alone is a minus; a closed node gets the vertical one too, which
      // makes it a plus.
      if (!n->Expanded()) {
        C->MoveTo(x + 4, y + h / 2 - 2);
        C->LineTo(x + 4, y + h / 2 + 3);
      }
    }
    // RowParts widens Icon only when StateImages is set and the index is valid, so this comparison
    // stands for both tests.
    if (parts.Icon > parts.State) StateImages->Draw(C, parts.State, y + (h - StateImages->Height()) / 2, n->StateIndex);
    if (Images) {
      const int image = NodeImageIndex(n, n == FSelected);
      // The index handler may have freed the view, and with it the canvas and the node.
      if (watch.Gone()) return;
      if (image >= 0 && image < Images->Count())
        Images->DrawOverlay(C, parts.Icon, y + (h - Images->Height()) / 2, image, n->OverlayIndex, !n->Cut());
    }
    TRect t = Rect(parts.Label, y, r.Right - 2, y + h);
    // During a drag the target takes the highlight away from the selected node, so one row at most
    // is marked.
    bool mark = n == FDropTarget || (n == FSelected && !FDropTarget);
    if (mark) {
      bool active = n == FDropTarget || Focused() || !FHideSelection;
      C->Brush().SetColor(active ? clHighlight : clBtnFace);
      TRect sel = t;
      // DT_CALCRECT draws nothing and only fits sel to the text. Its bottom is then set back, so
      // the highlight fills the full row height.
      C->DrawText(n->Text(), sel, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      sel.Right += 4;
      sel.Bottom = t.Bottom;
      C->FillRect(sel);
      if (active) C->Font().SetColor(clHighlightText);
    }
    C->Brush().SetStyle(bsClear);
    t.Left += 2;
    C->DrawText(n->Text(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The marked row may have changed the text colour, which must not carry over to the next row.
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
b.Property("Items", &TCustomTreeView::Items, &TCustomTreeView::SetItems);
b.Property("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly).Default(false);
// Setting SortType sorts at once, so nodes already read through Items are put in order too.
b.Property("SortType", &TCustomTreeView::SortType, &TCustomTreeView::SetSortType).Default(stNone);
PublishEvent(b, "OnChange", &TCustomTreeView::OnChange);
PublishEvent(b, "OnChanging", &TCustomTreeView::OnChanging);
PublishEvent(b, "OnCollapsed", &TCustomTreeView::OnCollapsed);
PublishEvent(b, "OnCollapsing", &TCustomTreeView::OnCollapsing);
PublishEvent(b, "OnDeletion", &TCustomTreeView::OnDeletion);
PublishEvent(b, "OnEdited", &TCustomTreeView::OnEdited);
PublishEvent(b, "OnEditing", &TCustomTreeView::OnEditing);
PublishEvent(b, "OnExpanded", &TCustomTreeView::OnExpanded);
PublishEvent(b, "OnExpanding", &TCustomTreeView::OnExpanding);
QX_END_CLASS(TTreeView)
