// The tree view with its nodes.
#pragma once
#include <memory>

#include "ui/imglist.h"
#include "ui/listview.h"
#include "ui/stdctrls.h"

class TTreeNode;
class TTreeNodes;
class TCustomTreeView;
QX_ENUM(TNodeAttachMode, naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert);
// Where a point lies: above or below the items (on or beyond the top or bottom edge),
// left or right of the view, on a row (its indent, button, label or the space after it), nowhere.
QX_ENUM(THitTest, htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
        htOnStateIcon, htToLeft, htToRight);
QX_SET(THitTests, THitTest);

// The order of two nodes for a sort: negative, zero or positive.
using TTVCompare = int (*)(TTreeNode* Node1, TTreeNode* Node2, intptr_t Data);

class TTreeNode : public TPersistent {
  QX_CLASS(TTreeNode, TPersistent)
  explicit TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}
  ~TTreeNode() override;
  void Assign(TPersistent* Source) override;
  const std::string& Text() const { return FText; }
  // A new text (or data) keeps the siblings sorted when the view sorts by it.
  void SetText(const std::string& V);
  void* Data = nullptr;
  void SetData(void* V);
  int ImageIndex = 0, SelectedIndex = 0, StateIndex = -1, OverlayIndex = -1;
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return int(FChildren.size()); }
  TTreeNode* Item(int Index) const { return FChildren.at(size_t(Index)); }
  // The child at Index; 0 or less gives the first. Past the last: EListError.
  TTreeNode* GetItem(int Index) const;
  int IndexOf(const TTreeNode* Child) const;
  // The expand button: set when a child is added, cleared with the last one; writable.
  bool HasChildren() const { return FHasChildren; }
  void SetHasChildren(bool V);
  int Index() const;         // among its siblings
  int Level() const;         // 0 for top-level nodes
  int AbsoluteIndex() const; // in the depth-first order of the whole tree
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // The sibling after or before Child (nil for nil).
  TTreeNode* GetNextChild(const TTreeNode* Child) const { return Child ? Child->getNextSibling() : nullptr; }
  TTreeNode* GetPrevChild(const TTreeNode* Child) const { return Child ? Child->getPrevSibling() : nullptr; }
  TTreeNode* GetNext() const; // depth-first successor
  TTreeNode* GetPrev() const; // depth-first predecessor
  // Shown when every parent is expanded; the next and previous nodes in the order shown.
  bool IsVisible() const;
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  // Expands the parents and scrolls the node into view.
  void MakeVisible();
  bool HasAsParent(const TTreeNode* Value) const; // True for nil
  // Exactly N children (counting stops after N + 1).
  bool CompareCount(int N) const;
  bool IsEqual(const TTreeNode* Node) const { return Node && FText == Node->FText && Data == Node->Data; }
  // The row (or with TextOnly its label) in client coordinates; empty when not shown.
  TRect DisplayRect(bool TextOnly) const;
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool V);
  // With the view's expanding (collapsing) events; only a node with HasChildren opens.
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  bool Selected() const;
  void SetSelected(bool V);
  bool Focused() const { return FFocused; }
  void SetFocused(bool V);
  bool Cut() const { return FCut; }
  void SetCut(bool V);
  bool DropTarget() const;
  void SetDropTarget(bool V);
  bool Deleting() const { return FDeleting; }
  // Sorts the children (not recursive): the view's OnCompare, else the texts by the locale.
  bool AlphaSort();
  bool CustomSort(TTVCompare SortProc, intptr_t Data);
  // Opens the view's edit box on the label; False when the view refuses.
  bool EditText();
  // Moves the node (with its children) relative to Destination; into its own subtree it stays.
  // The view's change events do not fire; the selection stays on the node.
  void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);
  void Delete();
  void DeleteChildren();
  TTreeNodes* Owner() const { return FOwner; }
  TCustomTreeView* TreeView() const;

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  std::vector<TTreeNode*>& Siblings() const;
  bool ExpandOne(bool Open);
  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;
  std::vector<TTreeNode*> FChildren;
  std::string FText;
  mutable size_t FIndexHint = 0; // where the node was last found among its siblings
  bool FExpanded = false, FHasChildren = false, FFocused = false, FCut = false, FDeleting = false;
};

class TTreeNodes : public TPersistent {
  QX_CLASS(TTreeNodes, TPersistent)
  explicit TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}
  ~TTreeNodes() override;
  void Assign(TPersistent* Source) override;
  // Sibling is any node of the level to add to (nil: the top level).
  TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
  TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
  TTreeNode* AddObjectFirst(TTreeNode* Sibling, const std::string& S, void* Ptr);
  TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr);
  TTreeNode* AddChildObjectFirst(TTreeNode* Parent, const std::string& S, void* Ptr);
  TTreeNode* Insert(TTreeNode* Sibling, const std::string& S); // before Sibling
  TTreeNode* InsertObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
  void Delete(TTreeNode* Node);
  void Clear();
  int Count() const;                // all nodes
  TTreeNode* Item(int Index) const; // depth-first order
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  TCustomTreeView* Owner() const { return FOwner; }
  // The stored nodes: the number of top-level nodes, then each node in depth-first order as
  // its record size and record (image, selected, state and overlay index, data, child count,
  // the text as a short string of at most 255 characters). Damaged data raises EReadError
  // and leaves the nodes as they were.
  void WriteData(TStream* Stream) const;
  void ReadData(TStream* Stream);

 protected:
  void DefineProperties(TFiler* Filer) override;
  TPersistent* GetOwner() const override;

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* AttachNew(TTreeNode* Node, const std::string& S, void* Ptr, TNodeAttachMode Mode);
  void Attach(TTreeNode* N, TTreeNode* Node, TNodeAttachMode Mode);
  void Detach(TTreeNode* N);
  // Takes the node out of its siblings (looked for from the end: clearing removes the last ones).
  static void EraseSibling(TTreeNode* N);
  void Changed();
  bool SameAs(const TTreeNodes* Other) const;
  TCustomTreeView* FOwner;
  std::vector<TTreeNode*> FRoots;
  int FUpdateCount = 0;
};

QX_EVENT(TTVChangedEvent, void(TObject* Sender, TTreeNode* Node));
QX_EVENT(TTVChangingEvent, void(TObject* Sender, TTreeNode* Node, bool& AllowChange));
QX_EVENT(TTVExpandingEvent, void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion));
QX_EVENT(TTVCollapsingEvent, void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse));
QX_EVENT(TTVExpandedEvent, void(TObject* Sender, TTreeNode* Node));
QX_EVENT(TTVEditingEvent, void(TObject* Sender, TTreeNode* Node, bool& AllowEdit));
QX_EVENT(TTVEditedEvent, void(TObject* Sender, TTreeNode* Node, std::string& S));
QX_EVENT(TTVCompareEvent, void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, int Data, int& Compare));

class TCustomTreeView : public TCustomControl {
  QX_CLASS(TCustomTreeView, TCustomControl)
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;
  // The label edit box goes first, without ending an edit.
  void BeforeDestruction() override;
  TTreeNodes* Items() const { return FItems.get(); }
  void SetItems(TTreeNodes* V) { FItems->Assign(V); }
  // The selected node; while a right click is handled with RightClickSelect, the node under it.
  TTreeNode* Selected() const;
  // OnChanging may refuse; OnChange follows.
  void SetSelected(TTreeNode* V);
  // The node on the first row shown; setting it scrolls (a node that is not visible is refused).
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* V);
  // The node highlighted as a drop target, else the one remembered when a drag left.
  TTreeNode* DropTarget() const;
  void SetDropTarget(TTreeNode* V);
  // The node on the row at Y (client coordinates), nil when none.
  TTreeNode* GetNodeAt(int X, int Y);
  THitTests GetHitTestInfoAt(int X, int Y);
  void FullExpand();
  void FullCollapse();
  // Sorts every level; the result is the top level's.
  bool AlphaSort();
  bool CustomSort(TTVCompare SortProc, intptr_t Data);
  bool IsEditing() const;
  TCustomEdit* EditBox() const { return FEdit; }
  // Ends label editing, with Accept through OnEdited into the node's text.
  void EndEdit(bool Accept);
  // The default order of two nodes: OnCompare, else the texts by the locale (case-sensitive).
  int CompareNodes(TTreeNode* A, TTreeNode* B, int Data);
  // Where a row's parts start (client x): its button, state image, image and label.
  struct TRowParts {
    int Button = 0, State = 0, Icon = 0, Label = 0;
  };
  TRowParts RowParts(const TTreeNode* N) const;
  // The image the row shows: OnGetImageIndex (OnGetSelectedIndex for the selected row) may
  // set the node's index first, as the control asks for it while painting.
  int NodeImageIndex(TTreeNode* Node, bool SelectedImage);

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool V);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool V);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool V);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V) { FReadOnly = V; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool V);
  bool RightClickSelect() const { return FRightClickSelect; }
  void SetRightClickSelect(bool V) { FRightClickSelect = V; }
  // stText, stBoth, or stData with OnCompare sort the whole tree at once.
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType V);
  int Indent() const { return FIndent; }
  void SetIndent(int V);
  TCustomImageList* Images = nullptr;
  TCustomImageList* StateImages = nullptr;

  TTVChangedEvent OnChange, OnDeletion; // OnDeletion's Sender is Items
  TTVChangingEvent OnChanging;
  TTVExpandingEvent OnExpanding;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnExpanded, OnCollapsed, OnGetImageIndex, OnGetSelectedIndex;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVCompareEvent OnCompare;

  // The tip over a row whose label the view cuts off: the node's text, only its first 79
  // characters when it has 80 or more; empty where no tip shows (no node, an empty text).
  std::string ToolTipText(int X, int Y);
  // The dragged row's picture (its image and label), held at (2, 2); nil while it is empty.
  TCustomImageList* GetDragImages() override;
  // The node a drag of the view began on (nil when none is running).
  TTreeNode* DragNode() const { return FDragNode; }
  // An accepted drag lights the node under it; leaving remembers it, a drop forgets it.
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void DoEndDrag(TObject* Target, int X, int Y) override;

 protected:
  // The dragged node: the one the press began on, else the one under the cursor; its picture
  // goes into the drag images.
  void DoStartDrag(TDragObject*& DragObject) override;
  // With DragMode dmAutomatic a left press is the view's own (selection, focus) and then
  // begins a drag of the node under it; a release before the mouse moved is a plain release.
  void WndProc(TMessage& Message) override;
  // Over a cut label the tip shows the node's text.
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Makes the nodes; a family's view makes its own kind.
  virtual TTreeNode* CreateNode();
  void Loaded() override;
  void Paint() override;
  // A left press selects the row's node; on its button it also opens or closes it.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DblClick() override;
  // The arrow keys are the view's, not the form's focus moves.
  void DefaultHandler(TMessage& M) override;
  // Up and Down move the selection, Home and End select the first and the last node shown, Right
  // and Left open and close, F2 edits the label.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // For a family's view that makes its own collection.
  TCustomTreeView(TComponent* AOwner, TTreeNodes* (*MakeItems)(TCustomTreeView*));

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void NodeDeleting(TTreeNode* Node);
  int RowHeight();
  void SortLevel(std::vector<TTreeNode*>& Nodes, TTVCompare SortProc, intptr_t Data);
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditExit(TObject* Sender);
  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TTreeNode* FTopItem = nullptr;
  TTreeNode* FDropTarget = nullptr;
  TTreeNode* FLastDropTarget = nullptr;
  TTreeNode* FRClickNode = nullptr;
  TTreeNode* FEditNode = nullptr;
  TCustomEdit* FEdit = nullptr;
  TTreeNode* FDragNode = nullptr;
  std::unique_ptr<TCustomImageList> FDragImages;
  bool FAutoDragPress = false, FTipShown = false;
  TFormBorderStyle FBorderStyle = bsSingle;
  TSortType FSortType = stNone;
  int FIndent = 19;
  bool FShowButtons = true, FShowLines = true, FShowRoot = true, FReadOnly = false, FHideSelection = true,
       FRightClickSelect = false, FMoving = false;
};

class TTreeView : public TCustomTreeView {
  QX_CLASS(TTreeView, TCustomTreeView)
  using TCustomTreeView::TCustomTreeView;
};
