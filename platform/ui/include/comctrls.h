// Common controls: the status bar with its panels.
#pragma once
#include <memory>

#include "imglist.h"
#include "stdctrls.h"

// Declares a status bar split into panels and a tree view with its nodes. The bar owns a panel
// collection, and the collection keeps a pointer back to the bar. The tree view likewise owns a
// TTreeNodes, which holds the top-level nodes, while deeper nodes sit in the child list of their
// parent. Nodes and lists are linked by raw pointers in both directions, so adding, moving and
// deleting nodes should go through the node and list methods, which can keep both ends in step.
QX_ENUM(TStatusPanelStyle, psText, psOwnerDraw);
QX_ENUM(TStatusPanelBevel, pbNone, pbLowered, pbRaised);

class TStatusBar;

class TStatusPanel : public TCollectionItem {
  QX_CLASS(TStatusPanel, TCollectionItem)
  explicit TStatusPanel(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  // Refers to the panel's own string, so copy it if it must survive a later change or the panel
  // itself.
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  int Width() const { return FWidth; }
  void SetWidth(int V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  TStatusPanelBevel Bevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel V);
  TStatusPanelStyle Style() const { return FStyle; }
  void SetStyle(TStatusPanelStyle V);

 private:
  std::string FText;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TStatusPanelStyle FStyle = psText;
};

class TStatusPanels : public TCollection {
  QX_CLASS(TStatusPanels, TCollection)
  explicit TStatusPanels(TStatusBar* StatusBar);
  // The cast is unchecked: it relies on the collection creating TStatusPanel items and nothing
  // else.
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(GetItem(Index)); }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  // Not owned: the bar holds this collection, so the pointer leads back to its holder.
  TStatusBar* FStatusBar;
};

QX_EVENT(TDrawPanelEvent, void(TStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect));

class TStatusBar : public TCustomControl {
  QX_CLASS(TStatusBar, TCustomControl)
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* Panels() const { return FPanels.get(); }
  // Hands V to the existing collection instead of replacing it, so a pointer obtained from
  // Panels() stays valid.
  void SetPanels(TStatusPanels* V) { FPanels->Assign(V); }
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool V);
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& V);
  bool SizeGrip() const { return FSizeGrip; }
  // Repaints on every call, even when V equals the current value.
  void SetSizeGrip(bool V) {
    FSizeGrip = V;
    Invalidate();
  }
  // Where panel Index is drawn; the last panel reaches the right edge.
  TRect PanelRect(int Index) const;
  // The panel at a client point, -1 when none.
  int PanelAt(TPoint P) const;
  TDrawPanelEvent OnDrawPanel;

 protected:
  void Paint() override;
  virtual void DrawPanel(TStatusPanel* Panel, const TRect& Rect);

 private:
  friend class TStatusPanels;
  std::unique_ptr<TStatusPanels> FPanels;
  bool FSimplePanel = false, FSizeGrip = true;
  std::string FSimpleText;
};

// ---- Tree view ------------------------------------------------------------------------------------
class TTreeNodes;
class TCustomTreeView;
// One set of modes serves new and moved nodes alike: AttachNew, Attach and MoveTo all take it.
QX_ENUM(TNodeAttachMode, naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert);

class TTreeNode : public TPersistent {
  QX_CLASS(TTreeNode, TPersistent)
  explicit TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}
  ~TTreeNode() override;
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  // Untyped, so whoever reads it must know what was stored.
  void* Data = nullptr;
  // Plain fields: assigning one does not repaint the tree by itself.
  int ImageIndex = -1, SelectedIndex = -1, StateIndex = -1;
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return int(FChildren.size()); }
  // Range-checked by at(), which throws std::out_of_range. A negative index throws too, because -1
  // becomes the largest size_t value.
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
  // Returns a reference, not a copy, so edits through it change the tree's own list.
  std::vector<TTreeNode*>& Siblings() const;
  // Set at construction, whereas FParent starts null: a node knows its list before it has a place
  // in it.
  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;
  // In sibling order, front first. The vector does not delete the nodes it points to, so they need
  // explicit deletion.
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
  // Counts nested nodes, unlike the node's own Item. With top-level A and C, and B under A, the
  // order is A, B, C: index 1 here is B, while C is the second top-level node.
  TTreeNode* Item(int Index) const; // depth-first order
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
  // A counter, not a flag, so calls can nest: two calls from 0 leave it at 2, and each needs its
  // own EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  TCustomTreeView* Owner() const { return FOwner; }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* AttachNew(TTreeNode* Node, const std::string& S, void* Ptr, TNodeAttachMode Mode);
  // N is the node being placed; Node is the one it is placed relative to.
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
  // The first top-level node, whatever is scrolled into view; null when the tree is empty.
  TTreeNode* TopItem() const { return FItems->GetFirstNode(); }
  void FullExpand();
  void FullCollapse();
  TCustomImageList* Images = nullptr;
  TTVChangedEvent OnChange, OnDeletion;

 protected:
  void Paint() override;

 private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void NodeDeleting(TTreeNode* Node);
  // TopItem dereferences this without a check, so it must be set before anything asks for the top
  // node.
  std::unique_ptr<TTreeNodes> FItems;
  // Null when nothing is selected. It does not own the node, so it must stop pointing there before
  // the node is freed.
  TTreeNode* FSelected = nullptr;
};

class TTreeView : public TCustomTreeView {
  QX_CLASS(TTreeView, TCustomTreeView)
  using TCustomTreeView::TCustomTreeView;
};
