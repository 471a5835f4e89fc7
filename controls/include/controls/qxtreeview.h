// The family's tree view: the class library's tree view (nodes with images,
// states and data, sorting, label editing, the expanding and selection events,
// the nodes stored with the form) whose nodes carry the family's Enabled flag,
// with the operations the command language calls on the collection (adding,
// finding and deleting nodes by text) and the outline text: one line per node,
// its depth as leading tabs.
#pragma once

#include "forms/qximagelist.h"
#include "ui/treeview.h"

namespace qxcontrols {

class ETreeViewError : public Exception {
 public:
  using Exception::Exception;
};

class TQXTreeNode : public TTreeNode {
  QX_CLASS(TQXTreeNode, TTreeNode)
  explicit TQXTreeNode(TTreeNodes* AOwner) : TTreeNode(AOwner) {}
  // The language's flag; nothing in the view looks at it. Not stored, not copied.
  bool Enabled = true;
  // The child at Index (0 or less: the first); past the last, "List index out of bounds (%d)".
  TQXTreeNode* GetItem(int Index) const;
};

class TQXTreeNodes : public TTreeNodes {
  QX_CLASS(TQXTreeNodes, TTreeNodes)
  explicit TQXTreeNodes(TCustomTreeView* AOwner) : TTreeNodes(AOwner) {}
  // The node at the absolute index; "Invalid index" outside the nodes.
  TQXTreeNode* Item(int Index) const;
};

class TQXCustomTreeview : public TCustomTreeView {
  QX_CLASS(TQXCustomTreeview, TCustomTreeView)
  explicit TQXCustomTreeview(TComponent* AOwner);
  TQXTreeNodes* Items() const { return static_cast<TQXTreeNodes*>(TCustomTreeView::Items()); }
  qxforms::TQXImageList* Images() const { return dynamic_cast<qxforms::TQXImageList*>(TCustomTreeView::Images); }
  void SetImages(qxforms::TQXImageList* V) {
    TCustomTreeView::Images = V;
    Invalidate();
  }
  qxforms::TQXImageList* StateImages() const {
    return dynamic_cast<qxforms::TQXImageList*>(TCustomTreeView::StateImages);
  }
  void SetStateImages(qxforms::TQXImageList* V) {
    TCustomTreeView::StateImages = V;
    Invalidate();
  }

  // The command language's operations on the collection.
  TQXTreeNode* AddChild(TTreeNode* Node, const std::string& S);
  TQXTreeNode* AddChildFirst(TTreeNode* Node, const std::string& S);
  TQXTreeNode* Add(TTreeNode* Node, const std::string& S);
  TQXTreeNode* AddFirst(TTreeNode* Node, const std::string& S);
  TQXTreeNode* AddChildObject(TTreeNode* Node, const std::string& S, void* Data);
  TQXTreeNode* AddChildObjectFirst(TTreeNode* Node, const std::string& S, void* Data);
  TQXTreeNode* AddObject(TTreeNode* Node, const std::string& S, void* Data);
  TQXTreeNode* AddObjectFirst(TTreeNode* Node, const std::string& S, void* Data);
  void Delete(TTreeNode* Node) { Items()->Delete(Node); }
  void Clear() { Items()->Clear(); }
  TQXTreeNode* GetFirstNode() const { return static_cast<TQXTreeNode*>(Items()->GetFirstNode()); }
  // The first node in depth-first order whose text equals S, the letters A to Z in either case.
  TQXTreeNode* FindNode(const std::string& S) const;
  // The node at the absolute index; "Invalid index" outside the nodes.
  TQXTreeNode* GetNode(int Index) const { return Items()->Item(Index); }
  int ItemCount() const { return Items()->Count(); }
  // The hit-test bits: 1 above, 2 below, 4 nowhere, 8 on an item, 16 button, 32 icon, 64 indent,
  // 128 label, 256 right of the item, 512 state icon, 1024 left of the view, 2048 right of it.
  int GetHitTestInfoAt(int X, int Y) { return int(TCustomTreeView::GetHitTestInfoAt(X, Y).Bits()); }
  // Replaces every node by the outline text S, each new node with the three image indexes.
  // A line more than one level deeper than the one before raises "Invalid level (%d) for item
  // "%s""; the nodes made before it stay.
  void SetString(const std::string& S, int ImageIndex, int SelectedIndex, int StateIndex);
  // Every node as a line: its level in tabs, its text, a carriage return and a line feed.
  std::string ReadString() const;

 protected:
  TTreeNode* CreateNode() override;
};

class TQXTreeView : public TQXCustomTreeview {
  QX_CLASS(TQXTreeView, TQXCustomTreeview)
  explicit TQXTreeView(TComponent* AOwner) : TQXCustomTreeview(AOwner) {}
};

// The nodes as a string list: string I is node I (depth-first) as its level in tabs and its
// text, object I its data.
class TTreeStrings : public TStrings {
  QX_CLASS(TTreeStrings, TStrings)
  explicit TTreeStrings(TQXTreeNodes* AOwner) : FOwner(AOwner) {}
  std::string Get(int Index) const override;
  int GetCount() const override { return FOwner->Count(); }
  TObject* GetObject(int Index) const override;
  void PutObject(int Index, TObject* AObject) override;
  void Clear() override { FOwner->Clear(); }
  void Delete(int Index) override { FOwner->Item(Index)->Delete(); }
  // Adds S parsed as an outline line after the last node; the result is the former count.
  int Add(const std::string& S) override;
  // A node with the text S, unparsed, before node Index.
  void Insert(int Index, const std::string& S) override;

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  TQXTreeNodes* FOwner;
};

} // namespace qxcontrols
