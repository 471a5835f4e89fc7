// The model side of the SQL designer's editor dialogs: what each dialog lists
// when it opens and what its OK does to the statement model. The dialogs (a
// later part of the designer window) show these lists and hand the user's
// choices to Accept; the tests drive them directly.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sqldesign/sqlmodel.h"

namespace qxsd {

// The nearest select block above node (the node itself when it is one).
TSQLStable* EnclosingBlock(TSQLObject* node);

// An entry "T.field" with T replaced by the block's alias of table T (alias
// form) or by the table whose alias T is (table form); expressions (a blank
// outside quotes) and entries without T stay as they are.
std::string AliasForm(TSQLStable* block, const std::string& entry);
std::string TableForm(TSQLStable* block, const std::string& entry);

// The tables and fields the expression editors offer: a table with an alias
// in the block reads "alias ( table )" and its fields carry the alias.
struct TSQLTablePick {
  std::string Entry;
  std::vector<std::string> Fields;
};
std::vector<TSQLTablePick> PickTables(TSQLDesigner* window, TSQLStable* block);

// Join editor. Styles: 0 inner, 1 left, 3 right, 5 full, 7 cross.
class TSQLJoinEdit {
 public:
  void SetupNew(TSQLDesigner* window, const std::string& table, TSQLJoinedList* joins, TSQLTableList* tableList);
  void SetupModify(TSQLDesigner* window, TSQLJoinedTable* join);
  // The help text of a style (section 181); empty for an unknown one.
  static std::string HelpText(int style);
  // OK is possible with both fields, an operator and a style.
  static bool CanAccept(const std::string& left, const std::string& op, const std::string& right, int style);
  // Writes the join; 0 or the join parser's result (its text in ErrorText).
  int Accept(const std::string& left, const std::string& op, const std::string& right, int style);

  std::vector<std::string> LeftFields, RightFields; // "table.field"
  std::string Left, Operator, Right;                // selected on open (modify)
  int Style = -1;
  bool RightAndCrossEnabled = true;
  bool Accepted = false;
  std::string ErrorText;

 private:
  TSQLTableList* TableList = nullptr;
  TSQLJoinedList* Joins = nullptr;
  TSQLJoinedTable* Join = nullptr;
  bool FromPlainTable = false;
};

// General expression editor: one operand of a condition written as text.
class TSQLExpressionEdit {
 public:
  void Setup(TSQLDesigner* window, TSQLCompoundExp* condition, TSQLBaseExp* operand);
  // Replaces the operand, or appends a new one after an AND / OR connector.
  // On a parse error nothing changes and ErrorText holds the node's text.
  int Accept(const std::string& text, bool isAnd);

  std::vector<TSQLTablePick> Tables;
  bool ShowOperator = true; // the And / Or choice
  std::string Text;         // the operand's text on open
  int OperandIndex = -1;    // where the written node stands after Accept
  bool Accepted = false;
  std::string ErrorText;

 private:
  TSQLCompoundExp* Condition = nullptr;
  TSQLBaseExp* Operand = nullptr;
};

// CASE editor: a CASE operand of a condition, or a CASE field of a select list.
class TSQLCaseEdit {
 public:
  void Setup(TSQLDesigner* window, TSQLObject* parent, TSQLCaseList* node);
  // Pairs with an empty WHEN or THEN are left out. On a parse error nothing
  // changes and ErrorText holds the node's text.
  int Accept(const std::string& caseText, const std::vector<std::pair<std::string, std::string>>& pairs,
             const std::string& elseText, const std::string& alias, bool isAnd);

  std::vector<TSQLTablePick> Tables;
  bool ShowAlias = false, ShowOperator = false;
  std::string CaseText, ElseText, AliasText; // on open
  std::vector<std::pair<std::string, std::string>> Pairs;
  int NodeIndex = -1;
  bool Accepted = false;
  std::string ErrorText;

 private:
  TSQLCompoundExp* CompoundParent = nullptr;
  TSQLFieldList* ListParent = nullptr;
  TSQLCaseList* CaseNode = nullptr;
};

// Group editor: entries move between the available fields and GROUP BY.
class TSQLGroupEdit {
 public:
  void Setup(TSQLDesigner* window, TSQLGroupList* list);
  void Add(int sourceIndex);
  void Remove(int groupIndex);
  void Accept();

  std::vector<std::string> Source, Group;
  bool Accepted = false;

 private:
  TSQLStable* Block = nullptr;
  TSQLGroupList* List = nullptr;
};

// Order editor: as the group editor, with a direction per entry and entries
// written as select-list numbers on request.
class TSQLOrderEdit {
 public:
  void Setup(TSQLDesigner* window, TSQLOrderBy* list);
  void Add(int sourceIndex); // ascending
  void Remove(int orderIndex);
  void Accept();

  std::vector<std::string> Source, SelectList;
  std::vector<std::pair<std::string, bool>> Rows; // text, ascending
  bool UseNumber = false;
  bool Accepted = false;

 private:
  TSQLStable* Block = nullptr;
  TSQLOrderBy* List = nullptr;
};

// Field editor: works on copies of the select list's fields and replaces the
// list's contents only on Accept.
class TSQLFieldEdit {
 public:
  void Setup(TSQLFieldList* list, const std::vector<std::string>& availableFields);
  // Adds an available entry as a field; 0 or the parse result.
  int AddAvailable(int index);
  // Writes a field from text and alias: replaces field `index`, or appends
  // for -1. 0 or the parse result.
  int Write(int index, const std::string& text, const std::string& alias);
  void RemoveField(int index); // its text goes back to the available entries
  // The field's alias (or predicate text, or name) and its expression, as the
  // editor shows them.
  std::pair<std::string, std::string> Show(int index) const;
  void Accept();

  std::vector<std::string> Available, Captions;
  bool Accepted = false;
  std::string ErrorText;

 private:
  int Make(const std::string& text, std::unique_ptr<TSQLBaseExp>& node);
  TSQLStable* Block = nullptr;
  TSQLFieldList* List = nullptr;
  TSQLFieldList Working;
};

// Field order dialog: every field is moved, in the new order, before OK.
class TSQLReorderEdit {
 public:
  void Setup(TSQLFieldList* list);
  void Take(int index); // from the remaining fields to the end of the new order
  void Back(int index); // from the new order back to the end of the remaining ones
  bool CanAccept() const { return Remaining.empty(); }
  void Accept();

  std::vector<std::string> Remaining, NewOrder; // captions
  bool Accepted = false;

 private:
  TSQLFieldList* List = nullptr;
  std::vector<TSQLBaseExp*> RemainingNodes, NewNodes;
};

// Query wizard: the fields of a table with the alias (or the table name) as
// their prefix, and the text of the select block it makes.
std::vector<std::string> WizardFields(TSQLDesigner* window, const std::string& table, const std::string& alias);
std::string WizardSQLText(const std::string& table, const std::string& alias, const std::string& fieldText);

} // namespace qxsd
