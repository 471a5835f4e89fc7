// The tree view with its nodes.
#pragma once
#include <memory>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

class TTreeNodes;
class TCustomTreeView;
QX_ENUM(TNodeAttachMode, naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert);
// Where a point lies: above or below the items (on or beyond the top or bottom edge),
// left or right of the view, on a row (its indent, button, label or the space after it), nowhere.
QX_ENUM(THitTest, htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight,
        htOnStateIcon, htToLeft, htToRight);
QX_SET(THitTests, THitTest);

class TTreeNode : public TPersistent {
  QX_CLASS(TTreeNode, TPersistent)
  explicit TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}
  ~TTreeNode() override;
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  void* Data = nullptr;
  int ImageIndex = -1, SelectedIndex = -1, StateIndex = -1;
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return int(FChildren.size()); }
  TTreeNode* Item(int Index) const { return FChildren.at(size_t(Index)); }
  bool HasChildren() const { return !FChildren.empty(); }
  int Index() const;         // among its siblings
  int Level() const;         // 0 for top-level nodes
  int AbsoluteIndex() const; // in the depth-first order of the whole tree
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  TTreeNode* GetNext() const; // depth-first successor
  // Shown when every parent is expanded; the next and previous nodes in the order shown.
  bool IsVisible() const;
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  bool HasAsParent(const TTreeNode* Value) const;
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool V);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  bool Selected() const;
  void SetSelected(bool V);
  // Moves the node (with its children) relative to Destination.
  void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);
  void Delete();
  void DeleteChildren();
  TTreeNodes* Owner() const { return FOwner; }

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  std::vector<TTreeNode*>& Siblings() const;
  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;
  std::vector<TTreeNode*> FChildren;
  std::string FText;
  bool FExpanded = false;
};

class TTreeNodes : public TPersistent {
  QX_CLASS(TTreeNodes, TPersistent)
  explicit TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}
  ~TTreeNodes() override;
  // Sibling is any node of the level to add to (nil: the top level).
  TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
  TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
  TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
  TTreeNode* AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
  TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr);
  TTreeNode* Insert(TTreeNode* Sibling, const std::string& S); // before Sibling
  void Delete(TTreeNode* Node);
  void Clear();
  int Count() const;                // all nodes
  TTreeNode* Item(int Index) const; // depth-first order
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  TCustomTreeView* Owner() const { return FOwner; }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* AttachNew(TTreeNode* Node, const std::string& S, void* Ptr, TNodeAttachMode Mode);
  void Attach(TTreeNode* N, TTreeNode* Node, TNodeAttachMode Mode);
  void Detach(TTreeNode* N);
  void Changed();
  TCustomTreeView* FOwner;
  std::vector<TTreeNode*> FRoots;
  int FUpdateCount = 0;
};

QX_EVENT(TTVChangedEvent, void(TObject* Sender, TTreeNode* Node));

class TCustomTreeView : public TCustomControl {
  QX_CLASS(TCustomTreeView, TCustomControl)
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;
  TTreeNodes* Items() const { return FItems.get(); }
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* V);
  // The node on the first row shown; setting it scrolls (a node that is not visible is refused).
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* V);
  // The node on the row at Y (client coordinates), nil when none.
  TTreeNode* GetNodeAt(int X, int Y);
  THitTests GetHitTestInfoAt(int X, int Y);
  void FullExpand();
  void FullCollapse();
  TCustomImageList* Images = nullptr;
  TTVChangedEvent OnChange, OnDeletion;

 protected:
  void Paint() override;
  // A left press selects the row's node; on its button it also opens or closes it.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void NodeDeleting(TTreeNode* Node);
  int RowHeight();
  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  TTreeNode* FTopItem = nullptr;
};

class TTreeView : public TCustomTreeView {
  QX_CLASS(TTreeView, TCustomTreeView)
  using TCustomTreeView::TCustomTreeView;
};
