// The tree view with its nodes.
#pragma once
#include <functional>
#include <memory>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

class TTreeNodes;
class TCustomTreeView;
QX_ENUM(TNodeAttachMode, naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert);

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
  TTreeNode* TopItem() const { return FItems->GetFirstNode(); }
  void FullExpand();
  void FullCollapse();
  // Where the mouse meets the nodes: the shown node on the row at Y (client
  // coordinates, nil below the last row), and the row of a shown node (empty
  // when a collapsed parent hides it).
  TTreeNode* GetNodeAt(int X, int Y) const;
  TRect NodeRect(TTreeNode* Node) const;
  TCustomImageList* Images = nullptr;
  TTVChangedEvent OnChange, OnDeletion;

 protected:
  void Paint() override;
  // A left press selects the node under it (its expand box opens or closes
  // it, as a double click does), also when the press starts a drag.
  void WndProc(TMessage& Message) override;

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void NodeDeleting(TTreeNode* Node);
  int RowHeight() const;
  // Calls Visit(node, top of its row) for every shown node, in display order,
  // until it answers true.
  void WalkRows(const std::function<bool(TTreeNode*, int)>& Visit) const;
  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
};

class TTreeView : public TCustomTreeView {
  QX_CLASS(TTreeView, TCustomTreeView)
  using TCustomTreeView::TCustomTreeView;
};
