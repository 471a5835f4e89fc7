// The SQL statement model: a SELECT statement as a tree of nodes that parse,
// render and show themselves in a tree view. Parse results are 0 or a
// negative code (kSQLErr...), with the text in the node's ErrorText.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sqldesign/sqldesigner.h"
#include "sqldesign/sqlscan.h"
#include "sqldesign/sqltree.h"

namespace qxsd {

constexpr int32_t kSQLErrRefused = int32_t(0x88010001);
constexpr int32_t kSQLErrNestedUnion = int32_t(0x88010002);
constexpr int32_t kSQLErrTable = int32_t(0x88010005);
constexpr int32_t kSQLErrIntoTable = int32_t(0x80010005);
constexpr int32_t kSQLErrField = int32_t(0x88010006);
constexpr int32_t kSQLErrJoin = int32_t(0x88010007);
constexpr int32_t kSQLErrOrderInSubquery = int32_t(0x88010009);
constexpr int32_t kSQLErrSubqueryAlias = int32_t(0x8801000B);
constexpr int32_t kSQLErrNoSource = int32_t(0x8801000E);
constexpr int32_t kSQLErrInto = int32_t(0x8801000F);
constexpr int32_t kSQLErrNoFrom = int32_t(0x88010014);
constexpr int32_t kSQLErrWhere = int32_t(0x88010016);
constexpr int32_t kSQLErrGroup = int32_t(0x88010017);
constexpr int32_t kSQLErrHaving = int32_t(0x88010018);
constexpr int32_t kSQLErrPredicate = int32_t(0x88010019);
constexpr int32_t kSQLErrOrderBy = int32_t(0x8801001B);
constexpr int32_t kSQLErrTooManyGroups = int32_t(0x8801001F);

class TSQLStatement;
class TSQLCompoundExp;

// Raised for programming errors of the model's callers (texts of section 181).
class ESQLModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSQLObject {
 public:
  TSQLObject() = default;
  TSQLObject(const TSQLObject&) = delete;
  TSQLObject& operator=(const TSQLObject&) = delete;
  virtual ~TSQLObject() = default;

  virtual void SetParent(TSQLObject* parent) { Parent = parent; }
  virtual TSQLObject* GetParent() const { return Parent; }
  virtual TSQLDesigner* GetDesignerWindow() const;
  // Shows the node's edit menu through the designer window and runs the
  // chosen item; nodes without a menu do nothing.
  virtual void ShowPopupMenu() {}

  void SetTreeNode(TSQLTreeNode* node) { TreeNode = node; }
  TSQLTreeNode* GetTreeNode() const { return TreeNode; }
  void SetNodeText(const std::string& text);
  void SetNodeImage(int index);
  TSQLTreeView* GetTreeView() const;
  TSQLStatement* GetStatement() const;
  void SetModified();
  // Deletes this node's tree node, when it has one, and forgets it.
  void DropTreeNode();
  // The node's edit menu as last shown; nil before the first show.
  const TSQLPopupMenu* GetPopupMenu() const { return PopupMenu.get(); }

  std::string ErrorText;
  std::function<void(TSQLTreeNode*, const std::string&)> OnNodeTextChanged;

 protected:
  // Makes this node's tree node (as last child, or after `after`) and sets image.
  TSQLTreeNode* MakeNode(TSQLTreeView* view, TSQLTreeNode* parent, TSQLTreeNode* after, const std::string& caption,
                         int image);
  // True when the menu was made by this call (the caller adds the items).
  bool NewMenu();
  TSQLMenuItem& MenuItem(size_t index) { return PopupMenu->Items[index]; }
  void AddMenuItem(const std::string& caption, std::function<void()> onClick);
  void RunMenu();
  TSQLObject* Parent = nullptr;
  TSQLTreeNode* TreeNode = nullptr;
  std::unique_ptr<TSQLPopupMenu> PopupMenu;
};

class TSQLBaseExp : public TSQLObject {
 public:
  virtual std::string GetSQLText() = 0;
  virtual void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) = 0;
  virtual void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) = 0;
  virtual std::string GetErrorText() { return ErrorText; }
};

class TSQLField : public TSQLBaseExp {};

class TSQLPField : public TSQLField {
 public:
  std::string Expression, Alias;
  std::string GetExpression() const { return Expression; }
  std::string GetAlias() const { return Alias; }
  std::string GetSQLText() override;
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  virtual int Parse(const std::string& text);
};

class TSQLTable : public TSQLBaseExp {
 public:
  virtual std::string GetTableName() = 0;
  virtual std::string GetAlias() = 0;
  virtual std::string GetDatabaseName() = 0;
};

class TSQLPTable : public TSQLTable {
 public:
  std::string DatabaseName, OwnerName, TableName, Alias;
  std::string GetSQLText() override;
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  std::string GetTableName() override { return TableName; }
  std::string GetAlias() override { return Alias; }
  std::string GetDatabaseName() override { return DatabaseName; }
  virtual int Parse(const std::string& text);
  void ShowPopupMenu() override;
  void ModifyAlias();
};

class TSQLStringObject : public TSQLBaseExp {
 public:
  std::string Text, Caption;
  std::string GetSQLText() override { return Text; }
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  virtual int Parse(const std::string& text) = 0;
};

class TSQLStringTable : public TSQLStringObject {
 public:
  int Parse(const std::string& text) override;
};

class TSQLStringFieldAlias : public TSQLStringObject {
 public:
  int Parse(const std::string& text) override;
};

class TSQLBooleanObject : public TSQLBaseExp {
 public:
  bool Value = false;
  void SetValue(bool value) { Value = value; }
  bool GetValue() const { return Value; }
};

class TSQLUnionObject : public TSQLBooleanObject {
 public:
  std::string GetSQLText() override { return Value ? "UNION" : "UNION ALL"; }
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  std::string GetErrorText() override { return {}; }
};

class TSQLSelectAll : public TSQLBooleanObject {
 public:
  std::string GetSQLText() override { return Value ? "SELECT" : "SELECT DISTINCT"; }
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView*, TSQLTreeNode*) override {}
  std::string GetErrorText() override { return {}; }
  void ShowPopupMenu() override;
};

// ---- conditions ----

class TSQLSingleExp : public TSQLBaseExp {
 public:
  std::string Text;
  std::string GetSQLText() override { return Text; }
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  virtual int Parse(const std::string& text);
  void ShowPopupMenu() override;
  void Modify();
  void Remove();
};

class TSQLConnectOperand : public TSQLObject {
 public:
  bool IsAnd = true;
  void SetIsAnd(bool value) { IsAnd = value; }
  bool GetIsAnd() const { return IsAnd; }
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent);
  void ShowPopupMenu() override;
};

class TSQLCompoundExp : public TSQLBaseExp {
 public:
  std::vector<std::unique_ptr<TSQLBaseExp>> Operands;
  std::vector<std::unique_ptr<TSQLConnectOperand>> Connectors;
  int Level = 0;
  bool Positive = true;

  void AddOperand(std::unique_ptr<TSQLBaseExp> node);
  void InsertOperand(int index, std::unique_ptr<TSQLBaseExp> node);
  int IndexOfOperand(const TSQLBaseExp* node) const;
  int OperandCount() const { return int(Operands.size()); }
  TSQLBaseExp* GetOperand(int index) const { return Operands[size_t(index)].get(); }
  int GetLevel() const { return Level; }
  void AddConnector(bool isAnd);
  void DeleteOperand(int index);
  void RemoveOperand(TSQLBaseExp* node);
  void Clear();
  void ShowOperandInTree(int index);
  void RefreshTree(TSQLTreeView* view);
  void Rebuild();

  int Parse(const std::string& text, int level);
  std::string GetSQLText() override;
  std::string GetErrorText() override;
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  void ShowPopupMenu() override;
  void ToggleTrue();
  void AddGeneralExpression();
  void AddCaseExpression();
  void RemoveAll();

 private:
  // WHERE or HAVING of a select block: its clause caption; else empty.
  std::string ClauseCaption() const;
  int AddParsedOperand(const std::string& text, int kind);
  int Fail(const std::string& text);
};

// ---- CASE ----

class TSQLCaseExp : public TSQLBaseExp {
 public:
  TSQLCaseExp();
  std::unique_ptr<TSQLCompoundExp> WhenExp, ThenExp;
  int Parse(const std::string& text, int level);
  std::string GetWhenText() { return WhenExp->GetSQLText(); }
  std::string GetThenText() { return ThenExp->GetSQLText(); }
  std::string GetSQLText() override;
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;

 private:
  void AddParts(TSQLTreeView* view);
};

class TSQLCaseList : public TSQLBaseExp {
 public:
  TSQLCaseList();
  std::unique_ptr<TSQLCompoundExp> CaseOperand;
  std::vector<std::unique_ptr<TSQLCaseExp>> Items;
  std::unique_ptr<TSQLCompoundExp> ElseExp;
  virtual int Parse(const std::string& text, int level);
  std::string GetOperandText() { return CaseOperand->GetSQLText(); }
  std::string GetElseText() { return ElseExp->GetSQLText(); }
  void ForEachItem(const std::function<void(const std::string& whenText, const std::string& thenText)>& proc);
  std::string GetSQLText() override;
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  virtual void AddChildrenToTree(TSQLTreeView* view);
  virtual void Modify();
  virtual void Remove();
  void ShowPopupMenu() override;
};

class TSQLCaseField : public TSQLCaseList {
 public:
  std::string FieldName;
  int Parse(const std::string& text, int level) override;
  std::string GetFieldName() const { return FieldName; }
  std::string GetSQLText() override;
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
};

// ---- clause lists ----

class TSQLTableList : public TSQLObject {
 public:
  std::vector<std::unique_ptr<TSQLTable>> Tables;
  void Add(std::unique_ptr<TSQLTable> table);
  TSQLTable* Get(int index) const { return Tables[size_t(index)].get(); }
  int Count() const { return int(Tables.size()); }
  void Clear() { Tables.clear(); }
  void Delete(int index);
  void Remove(TSQLTable* table);
  std::string GetSQLText();
  int GetTableNames(std::vector<std::string>& names);
  std::string GetAliasOfTable(const std::string& name);
  std::string GetTableOfAlias(const std::string& alias);
  std::string GetFirstDatabaseName();
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent);
  void RefreshTree(TSQLTreeView* view);
};

class TSQLFieldList : public TSQLObject {
 public:
  std::vector<std::unique_ptr<TSQLBaseExp>> Fields;
  void Add(std::unique_ptr<TSQLBaseExp> node);
  void Insert(std::unique_ptr<TSQLBaseExp> node, int index);
  TSQLBaseExp* Get(int index) const { return Fields[size_t(index)].get(); }
  int Count() const { return int(Fields.size()); }
  int IndexOf(const TSQLBaseExp* node) const;
  void Clear() { Fields.clear(); }
  std::vector<std::unique_ptr<TSQLBaseExp>> Detach();
  void Delete(int index);
  void Remove(TSQLBaseExp* node);
  std::string GetSQLText();
  int GetFieldCaptions(std::vector<std::string>& captions);
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent);
  void RefreshTree(TSQLTreeView* view);
  void ShowItemInTree(int index);
  void RefreshFields();
  void ShowPopupMenu() override;
  void EditFields();
  void ReorderFields();
  // The designer window's fields, only while a field editor runs.
  std::vector<std::string> AvailableFields;
};

class TSQLGroupList : public TSQLBaseExp {
 public:
  std::vector<std::string> Fields;
  bool GroupByAll = false;
  std::string Get(int index) const { return Fields[size_t(index)]; }
  int Count() const { return int(Fields.size()); }
  void Clear();
  // Reads a clause that begins with "group by"; text keeps what follows.
  virtual int Parse(std::string& text);
  std::string GetSQLText() override;
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView*, TSQLTreeNode*) override {}
  void RefreshTree(TSQLTreeView* view);
  void ShowPopupMenu() override;
  void Edit();
  void Remove();
  void ToggleAll();
};

class TSQLOrderBy : public TSQLObject {
 public:
  std::vector<std::string> Fields;
  std::vector<bool> Ascending;
  void Add(const std::string& text, bool ascending);
  void GetItem(int index, std::string& text, bool& ascending) const;
  int Count() const { return int(Fields.size()); }
  void Clear();
  std::string GetSQLText();
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent);
  void RefreshTree(TSQLTreeView* view);
  void ShowPopupMenu() override;
  void Edit();
  void Remove();
};

// ---- joins ----

class TSQLJoinedTable : public TSQLObject {
 public:
  TSQLJoinedTable();
  std::unique_ptr<TSQLPTable> LeftTable;
  std::unique_ptr<TSQLCompoundExp> Condition;
  std::unique_ptr<TSQLPTable> RightTable;
  uint8_t JoinType = 0;
  int Level = 0;

  void SetJoinType(const std::string& keyword);
  uint8_t GetJoinType() const { return JoinType; }
  static std::string JoinTypeText(int type);
  void SetLevel(int level) { Level = level; }
  int ParseLeftTable(const std::string& text);
  int ParseRightTable(const std::string& text);
  int ParseCondition(const std::string& text);
  std::string GetLeftTableName() { return LeftTable->GetTableName(); }
  std::string GetRightTableName() { return RightTable->GetTableName(); }
  std::string GetLeftAlias() { return LeftTable->GetAlias(); }
  std::string GetRightAlias() { return RightTable->GetAlias(); }
  std::string GetConditionText() { return "ON " + Condition->GetSQLText(); }
  std::string GetSQLText();
  std::string GetErrorText() { return ErrorText; }
  void SwapSides();
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent);
  void RefreshTree(TSQLTreeView* view);
  void ShowPopupMenu() override;
  void Modify();
  void Remove();
};

class TSQLJoinedList : public TSQLObject {
 public:
  std::vector<std::unique_ptr<TSQLJoinedTable>> Joins;
  int Level = 0;
  int Parse(const std::string& text, int level);
  int ParseJoin(const std::string& text, const std::string& leftTableText);
  TSQLJoinedTable* Get(int index) const { return Joins[size_t(index)].get(); }
  int Count() const { return int(Joins.size()); }
  void Clear() { Joins.clear(); }
  std::string GetErrorText() { return ErrorText; }
  int GetTableNames(std::vector<std::string>& names);
  int GetAliases(std::vector<std::string>& aliases);
  std::string GetAliasOfTable(const std::string& name);
  std::string GetTableOfAlias(const std::string& alias);
  std::string GetSQLText();
  bool ChainJoins();
  bool ApplyJoins();
  void RemoveJoin(TSQLJoinedTable* join);
  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent);
  void RefreshTree(TSQLTreeView* view);
  void ShowPopupMenu() override;
  void AddNew();
  // After the join editor was accepted: chain the joins, or turn them into
  // FROM tables and WHERE conditions and tell the user.
  void JoinsEdited(TSQLDesigner* window);
};

// ---- select block ----

enum : int {
  kClauseFieldList = 0x8000002,
  kClauseInto = 0x8000003,
  kClauseTableList = 0x8000004,
  kClauseJoins = 0x8000005,
  kClauseWhere = 0x8000006,
  kClauseGroupBy = 0x8000007,
  kClauseHaving = 0x8000008,
  kClauseOrderBy = 0x8000009,
};

class TSQLStable : public TSQLTable {
 public:
  TSQLStable();
  std::unique_ptr<TSQLFieldList> FieldList;
  std::unique_ptr<TSQLTableList> TableList;
  std::unique_ptr<TSQLCompoundExp> Where;
  std::unique_ptr<TSQLJoinedList> Joins;
  std::unique_ptr<TSQLGroupList> GroupBy;
  std::unique_ptr<TSQLOrderBy> OrderBy;
  std::unique_ptr<TSQLCompoundExp> Having;
  std::unique_ptr<TSQLStringTable> Into;
  int Level = 0;
  std::unique_ptr<TSQLSelectAll> SelectAll;
  std::unique_ptr<TSQLStringFieldAlias> Alias;
  std::unique_ptr<TSQLCompoundExp> PredicateOperand;
  uint8_t Quantifier = 0;
  std::string PredicateOperator;

  int Parse(const std::string& text, int level);
  std::string GetSQLText() override;
  std::string GetSQLTextWith(const std::string& whereText, const std::string& orderByText);
  std::string RenderBlock(const std::string& whereText, const std::string& orderByText);
  std::string GetBodySQL();
  std::string GetPredicateText();
  std::string GetWhereText();
  std::string GetJoinText();
  std::string GetOrderByText();
  std::string GetTableName() override;
  std::string GetAlias() override { return Alias->Text; }
  std::string GetDatabaseName() override { return TableList->GetFirstDatabaseName(); }

  TSQLObject* GetClause(int code) const;
  int ClauseKind(const TSQLObject* node) const;
  int GetLevel() const { return Level; }
  bool CanAddJoin() const { return Joins->Count() == 0 && TableList->Count() > 1; }
  bool IsWhereEmpty() const { return Where->OperandCount() == 0; }
  bool IsGroupByEmpty() const { return GroupBy->Count() == 0; }
  bool IsHavingEmpty() const { return Having->OperandCount() == 0; }
  bool CanAddOrderBy() const { return OrderBy->Count() == 0 && Level == 0; }
  int GetTableNames(std::vector<std::string>& names);
  int GetFieldCaptions(std::vector<std::string>& captions) { return FieldList->GetFieldCaptions(captions); }
  std::string GetAliasOfTable(const std::string& name);
  std::string GetTableOfAlias(const std::string& alias);
  // With a designer window, a table added to one plain table or to joins
  // goes through the join editor.
  int AddTable(const std::string& text, TSQLDesigner* window = nullptr);
  int AddPlainTable(const std::string& text);
  int AddField(const std::string& text);
  void JoinsToWhere();

  void AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) override;
  void InsertIntoTree(TSQLTreeView* view, TSQLTreeNode* after) override;
  void AddChildrenToTree(TSQLTreeView* view);
  TSQLTreeNode* FindPrecedingClauseNode(int clause) const;
  TSQLTreeNode* AttachClauseNode(int clause);
  void ShowPopupMenu() override;
  void AddQuery();
  void ModifySubquery();
  void RemoveSubquery();
  void ShowSubqueryResult();

  int ParsePredicate(std::string& text);

 private:
  int Fail(int number, int32_t code, const std::string& suffix = {});
  int ParseAlias(std::string& text);
  int ParseInto(std::string& text);
  int ParseSelectList(std::string& text);
  int ParseFrom(std::string& text);
  int ParseWhere(std::string& text);
  int ParseGroupBy(std::string& text);
  int ParseHaving(std::string& text);
  int ParseOrderBy(std::string& text);
};

// ---- statement ----

class TSQLStatement : public TSQLObject {
 public:
  std::vector<std::unique_ptr<TSQLStable>> Blocks;
  std::vector<std::unique_ptr<TSQLUnionObject>> Unions;
  std::string SQLText;
  bool Modified = false;
  TSQLDesigner* DesignerWindow = nullptr;
  TSQLTreeView* TreeView = nullptr;

  TSQLDesigner* GetDesignerWindow() const override { return DesignerWindow; }
  bool IsEmpty() const { return Blocks.empty(); }
  int Parse(const std::string& text);
  void Clear();
  std::string GetBlockSQL(int n, const std::string& whereText, const std::string& orderByText);
  std::string GetWhereList(int n);
  std::string GetJoinList(int n);
  std::string GetOrderByList(int n);

  void SetDesignerWindow(TSQLDesigner* window) { DesignerWindow = window; }
  void ShowInTree(TSQLTreeView* view);
  bool TakeModified();
  bool IsSingleBlock() const { return Blocks.size() < 2; }
  std::string GetSQLText();
  std::string GetErrorText() const { return ErrorText; }
  int GetTableNames(std::vector<std::string>& names);
  int AddTable(const std::string& text, TSQLDesigner* window = nullptr);
  int AddField(const std::string& text);
  int AddBlock(const std::string& text);
  void DeleteBlock(int index);
  void RemoveBlock(TSQLStable* block);

 private:
  int ParseText(const std::string& text);
};

// A select-list item as the block's parse makes it: a subquery, a CASE field
// («name = CASE ... END») or a plain field, with parent set; subqueries and
// CASE fields parse one level below `level`. Answers the parse result.
int ParseSelectItem(const std::string& item, int level, TSQLObject* parent, std::unique_ptr<TSQLBaseExp>& node);

// "Invalid ..." + the value in double quotes.
std::string QuotedMessage(int number, const std::string& value);

} // namespace qxsd
