// The database workshop's node model: every tree node carries a TDBNode that
// loads its children on demand, keeps pending edits (new, changed, deleted)
// until they are applied or cancelled, and carries them out through the
// database manager and the database server driver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/qxdbdefs.h"
#include "data/qxdbintf.h"
#include "db/fielddefs.h"
#include "ui/treeview.h"

class TQXDBDatabaseManager;
class TQXDBDatabaseServer;
class TDBNode;

constexpr int kDatabaseWorkshopSection = 188;

// Node states.
constexpr uint8_t dnsUnchanged = 0, dnsNew = 1, dnsChanged = 2, dnsDeleted = 3;

// What the nodes ask of the workshop window (the tree view's owner).
class IQXDBShopWindow {
 public:
  virtual ~IQXDBShopWindow() = default;
  // Shows or hides every node menu item.
  virtual void ShowNodeItems(bool Visible) = 0;
  // One node menu item by its caption ("Apply", "New Table", ...).
  virtual void SetNodeItem(const std::string& Item, bool Visible, bool Enabled) = 0;
  // The pages show the selected node again.
  virtual void NodeChanged() = 0;
  // A field or index node's definition grid is filled again.
  virtual void RefillDefinition(TDBNode* Node) = 0;
};

// The workshop's tree: deleting a tree node frees its node object.
class TDBShopTree : public TTreeView {
  QX_CLASS(TDBShopTree, TTreeView)
  explicit TDBShopTree(TComponent* AOwner);
  ~TDBShopTree() override;
  void NodeDeletion(TObject* Sender, TTreeNode* Node);
};

class TDBNode : public TObject {
  QX_CLASS(TDBNode, TObject)
  // Made with a node class below: the tree node's data refers back to the object.
  template <class T>
  static T* Make(TTreeNode* TreeNode, TDBNode* ParentNode) {
    T* N = new T(TreeNode, ParentNode);
    N->Unload();
    return N;
  }
  TDBNode(TTreeNode* ATreeNode, TDBNode* AParentNode);
  ~TDBNode() override;

  virtual void SetState(uint8_t Value);
  virtual void UpdateState();
  virtual bool GetModifying() { return Modifying; }
  virtual void SetModifying(bool Value) { Modifying = Value; }
  virtual bool Expand() { return Loaded; }
  virtual void Unload();
  virtual std::string GetInfoText() { return ""; }
  virtual int GetImageIndex();
  virtual bool CanRename() { return false; }
  virtual void Rename(std::string& NewText) {}
  virtual void UpdateMenu();
  virtual void Refresh() {}
  virtual void Apply() {}
  virtual void Cancel();
  virtual bool IsFieldDefinition() { return false; }
  bool AncestorsUnchanged();

  int ChildCount() const { return static_cast<int>(Children.size()); }
  TDBNode* Child(int Index) const { return Children[static_cast<size_t>(Index)]; }
  std::string Caption() const { return TreeNode->Text(); }
  bool IsSelected() const { return TreeView && TreeView->Selected() == TreeNode; }

  IQXDBShopWindow* Workshop = nullptr;
  TDBNode* ParentNode = nullptr;
  TTreeNode* TreeNode = nullptr;
  TCustomTreeView* TreeView = nullptr;
  bool Loaded = false;
  uint8_t State = dnsUnchanged;
  bool Destroying = false;
  std::vector<TDBNode*> Children;
  bool Modifying = false;

 protected:
  // Adds a child tree node with its node object.
  template <class T>
  T* AddChildNode(const std::string& Caption) {
    TTreeNode* N = TreeView->Items()->AddChild(TreeNode, Caption);
    return Make<T>(N, this);
  }
  // Collapses and empties the tree node, leaving the expand placeholder.
  void ResetChildren();
  void SetItem(const std::string& Item, bool Visible, bool Enabled = true);
};

class TComputerNode : public TDBNode {
  QX_CLASS(TComputerNode, TDBNode)
  bool Expand() override;
  std::string GetInfoText() override;
  TQXDBDatabaseManager* Manager = nullptr;
  bool IsLocal = true;
  using TDBNode::TDBNode;
};

class TServerNode : public TDBNode {
  QX_CLASS(TServerNode, TDBNode)
  bool Expand() override;
  std::string GetInfoText() override;
  void UpdateMenu() override;
  void Refresh() override;
  TQXDBDatabaseServer* Server = nullptr;
  using TDBNode::TDBNode;
};

class TTableNode;

class TDatabaseNode : public TDBNode {
  QX_CLASS(TDatabaseNode, TDBNode)
  ~TDatabaseNode() override;
  void SetState(uint8_t Value) override;
  void SetModifying(bool Value) override;
  bool Expand() override;
  int GetImageIndex() override;
  bool CanRename() override { return State == dnsNew || Modifying; }
  void Rename(std::string& NewText) override;
  void UpdateMenu() override;
  void Refresh() override;
  void Apply() override;
  bool IsSQLBased();
  void LoadParams();
  void LoadNewParams();
  void LoadEditParams();
  bool ParamsLoaded() const { return FParamsLoaded; }

  std::string OldName;
  std::string DriverName;
  int SQLBased = -1;
  TQXDBDatabaseServer* Server = nullptr;
  // NAME=VALUE lines headed by "Type=" + DriverName once loaded.
  TStringList Params;
  // The permitted values of each parameter ("a;b;c"), while a new or modified database is edited.
  std::unique_ptr<TStringList> Choices;
  // Sorted table names with their table nodes.
  TStringList Tables;
  TDatabaseNode(TTreeNode* ATreeNode, TDBNode* AParentNode);

 private:
  void SetNotLoaded();
  bool FParamsLoaded = false;
};

class TFieldsNode;
class TIndexesNode;

class TTableNode : public TDBNode {
  QX_CLASS(TTableNode, TDBNode)
  ~TTableNode() override;
  void SetState(uint8_t Value) override;
  bool Expand() override;
  int GetImageIndex() override;
  bool CanRename() override { return State == dnsNew; }
  void Rename(std::string& NewText) override;
  void UpdateMenu() override;
  void Refresh() override;
  void Apply() override;
  void LoadInfo();
  std::string GetTypeText();
  TDatabaseNode* Database() const { return static_cast<TDatabaseNode*>(ParentNode); }
  // Field and index commands exist for new tables and dBASE tables.
  bool EditableDefinitions();

  void CreateTable();
  void DeleteTable();
  void ApplyChanges();
  void ApplyIndexChanges();
  void ApplyRestructure();
  void BuildFieldDefs(TQXDataSetDefs& Defs);
  void BuildIndexDefs(TIndexDefs& Defs);

  std::shared_ptr<IQXDBTable> DriverTable;
  TQXDataSetDefs FieldDefs;
  TIndexDefs IndexDefs{nullptr};
  TFieldsNode* FieldsNode = nullptr;
  TIndexesNode* IndexesNode = nullptr;
  // NAME=VALUE lines from the server; empty until loaded.
  TStringList Info;
  bool InfoLoaded = false;
  using TDBNode::TDBNode;
};

class TFieldsNode : public TDBNode {
  QX_CLASS(TFieldsNode, TDBNode)
  ~TFieldsNode() override;
  bool Expand() override;
  int GetImageIndex() override { return 4; }
  void UpdateMenu() override;
  TTableNode* TableNode = nullptr;
  using TDBNode::TDBNode;
};

class TIndexesNode : public TDBNode {
  QX_CLASS(TIndexesNode, TDBNode)
  ~TIndexesNode() override;
  bool Expand() override;
  int GetImageIndex() override { return 4; }
  void UpdateMenu() override;
  TTableNode* TableNode = nullptr;
  using TDBNode::TDBNode;
};

class TFieldDefNode : public TDBNode {
  QX_CLASS(TFieldDefNode, TDBNode)
  void SetState(uint8_t Value) override;
  bool Expand() override;
  int GetImageIndex() override;
  bool CanRename() override { return State == dnsNew || State == dnsChanged; }
  void UpdateMenu() override;
  void Cancel() override;
  bool IsFieldDefinition() override { return true; }
  TTableNode* Table = nullptr;
  int DefIndex = -1;
  // 0 empty, 1 field order, 2 type letter, 3 size, 4 decimals; only while new or changed.
  std::unique_ptr<TStringList> Values;
  using TDBNode::TDBNode;
};

class TIndexDefNode : public TDBNode {
  QX_CLASS(TIndexDefNode, TDBNode)
  void SetState(uint8_t Value) override;
  bool Expand() override;
  int GetImageIndex() override;
  bool CanRename() override { return State == dnsNew || State == dnsChanged; }
  void UpdateMenu() override;
  void Cancel() override;
  TTableNode* Table = nullptr;
  int DefIndex = -1;
  // 0 empty, 1 primary, 2 unique, 3 descending, 4 key, 5 case-insensitive ("Yes"/"No").
  std::unique_ptr<TStringList> Values;
  using TDBNode::TDBNode;
};

// The workshop's one-letter field types.
char WorkshopTypeLetter(int FieldType);
// The type of a new or changed field; -1 for a letter outside C, N, D, L, B, M.
int WorkshopLetterType(const std::string& Letter);
// The restructure code of a node state (0 keep, 1 add, 2 drop, 3 change).
int32_t RestructureCode(uint8_t State);
