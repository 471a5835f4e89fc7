// The model side of the editor dialogs: their lists on open and their OK.
#include "sqldesign/sqleditors.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "sqldesign/sqlmsg.h"

namespace qxsd {

namespace {

// The first "." outside quotes and brackets; npos when there is none.
size_t TopLevelDot(const std::string& text) {
  // The helper's position counts from 1, so one is taken off to index the string: in "ab.c" it
  // reports 3 and the result is 2.
  int first = 0;
  return CountCharTopLevel(text, '.', first) > 0 ? size_t(first - 1) : std::string::npos;
}

// With no top-level dot the whole entry comes back, so a plain table name can be passed as well as
// a field: "orders.id" and "orders" both give "orders".
std::string Qualifier(const std::string& entry) {
  size_t dot = TopLevelDot(entry);
  return dot == std::string::npos ? entry : entry.substr(0, dot);
}

// The tail is copied from the dot on, so the separator is kept: "orders.id" with the qualifier "o"
// becomes "o.id". An entry without a top-level dot has nothing to replace and stays as it is.
std::string Requalified(const std::string& entry, const std::string& qualifier) {
  size_t dot = TopLevelDot(entry);
  return dot == std::string::npos ? entry : qualifier + entry.substr(dot);
}

// The second trim removes blanks that stripping leaves at the ends.
std::string Bare(const std::string& text) { return TrimText(StrippedText(TrimText(text))); }

// Candidates are spellings of one field in order of preference. At most one entry goes, so when
// the list holds the same field twice the other copy stays on offer.
void EraseFirst(std::vector<std::string>& list, const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) {
      list.erase(it);
      return;
    }
  }
}

// A new operand of a condition from text, classified as the condition's
// parse does; subqueries one level below.
int MakeOperand(TSQLCompoundExp* condition, const std::string& text, std::unique_ptr<TSQLBaseExp>& node) {
  // Each branch moves the new object into node before it parses, and keeps a raw pointer for the
  // call because the local owner is empty by then. The caller therefore finds an object in node
  // even when the result is negative, and can read the error text from it. The parent is set
  // before the parse as well.
  switch (ClassifyExpression(text)) {
    case ekSubquery: {
      auto b = std::make_unique<TSQLStable>();
      b->SetParent(condition);
      TSQLStable* p = b.get();
      node = std::move(b);
      return p->Parse(text, condition->Level + 1);
    }
    case ekCase: {
      auto c = std::make_unique<TSQLCaseList>();
      c->SetParent(condition);
      TSQLCaseList* p = c.get();
      node = std::move(c);
      return p->Parse(text, condition->Level);
    }
    case ekCompound: {
      auto c = std::make_unique<TSQLCompoundExp>();
      c->SetParent(condition);
      TSQLCompoundExp* p = c.get();
      node = std::move(c);
      return p->Parse(text, condition->Level);
    }
    default: {
      auto s = std::make_unique<TSQLSingleExp>();
      s->SetParent(condition);
      TSQLSingleExp* p = s.get();
      node = std::move(s);
      return p->Parse(text);
    }
  }
}

// Puts node into the condition: in place of the operand at index, or
// appended after a connector.
int PlaceOperand(TSQLCompoundExp* condition, TSQLBaseExp* old, std::unique_ptr<TSQLBaseExp> node, bool isAnd) {
  // A replacement keeps its position and leaves the connectors around it alone, so isAnd matters
  // just for an appended operand. An old node that is not found in this condition is treated like
  // no old node, and the new one is appended.
  int index = old ? condition->IndexOfOperand(old) : -1;
  if (index >= 0) {
    // The tree entry goes first, while the operand still exists. The erase then takes it out of
    // the condition, so callers must not use their pointer to it afterwards.
    old->DropTreeNode();
    condition->Operands.erase(condition->Operands.begin() + index);
    condition->InsertOperand(index, std::move(node));
    return index;
  }
  // A connector stands between two operands, so the first operand of an empty condition gets none.
  if (condition->OperandCount() > 0) condition->AddConnector(isAnd);
  condition->AddOperand(std::move(node));
  return condition->OperandCount() - 1;
}

std::vector<std::string> Captions(TSQLStable* block, TSQLDesigner* window) {
  std::vector<std::string> captions;
  if (!block) return captions;
  block->GetFieldCaptions(captions);
  ExpandStarFields(window, block, captions);
  return captions;
}

} // namespace

// The search starts at the node itself, so a block passed in is its own answer. A null node, or a
// chain of parents without a block, gives null, which the helpers below accept.
TSQLStable* EnclosingBlock(TSQLObject* node) {
  for (; node; node = node->GetParent())
    if (auto* block = dynamic_cast<TSQLStable*>(node)) return block;
  return nullptr;
}

// Turns "orders.id" into "o.id" when the block lists orders under the alias o. Entries with a
// blank outside quotes, such as "orders.id + 1", are taken as expressions and left alone, as are
// entries without a top-level dot and tables for which the block gives no alias.
std::string AliasForm(TSQLStable* block, const std::string& entry) {
  if (!block || HasBlankOutsideQuotes(entry) || TopLevelDot(entry) == std::string::npos) return entry;
  std::string alias = block->GetAliasOfTable(Qualifier(entry));
  return alias.empty() ? entry : Requalified(entry, alias);
}

// The reverse of AliasForm, with the same exceptions: "o.id" becomes "orders.id". The group and
// order editors offer fields in table form and keep the chosen ones in alias form, so they need
// both directions to match entries and to put them back.
std::string TableForm(TSQLStable* block, const std::string& entry) {
  if (!block || HasBlankOutsideQuotes(entry) || TopLevelDot(entry) == std::string::npos) return entry;
  std::string table = block->GetTableOfAlias(Qualifier(entry));
  return table.empty() ? entry : Requalified(entry, table);
}

std::vector<TSQLTablePick> PickTables(TSQLDesigner* window, TSQLStable* block) {
  std::vector<TSQLTablePick> out;
  if (!window) return out;
  for (const std::string& table : window->GetTableNames()) {
    TSQLTablePick pick;
    pick.Entry = table;
    pick.Fields = window->GetFieldNames(table);
    // Without a block there are no aliases and the tables appear under their own names. With the
    // alias o, the table orders is shown as "o ( orders )" and its field "orders.id" as "o.id", so
    // a picked field can go into the statement unchanged.
    std::string alias = block ? block->GetAliasOfTable(table) : std::string();
    if (!alias.empty() && alias != table) {
      pick.Entry = alias + " ( " + table + " )";
      for (std::string& f : pick.Fields) f = Requalified(f, alias);
    }
    out.push_back(std::move(pick));
  }
  return out;
}

// ---- join editor ----

namespace {

// The two-character operators come before ">" and "<", so a match that takes the entries in order
// reads ">=" whole instead of stopping at ">".
const char* const kJoinOperators = "<>,>=,<=,=,>,<,";

// The null result doubles as the validity test in CanAccept. The -1 set by SetupNew has no
// keyword, so a new join cannot be accepted until a style is chosen.
const char* StyleKeyword(int style) {
  switch (style) {
    case 0: return "inner join";
    case 1: return "left join";
    case 3: return "right join";
    case 5: return "full join";
    case 7: return "cross join";
    default: return nullptr;
  }
}

// Maps the stored join type to the dialog's style, folding the OUTER spellings into the short
// ones. A join of type 2, LEFT OUTER JOIN, shows as style 1 and is written back as "left join",
// type 1.
int StyleOfType(int type) {
  switch (type) {
    case 1:
    case 2: return 1;
    case 3:
    case 4: return 3;
    case 5:
    case 6: return 5;
    case 7: return 7;
    default: return 0;
  }
}

} // namespace

void TSQLJoinEdit::SetupNew(TSQLDesigner* window, const std::string& table, TSQLJoinedList* joins,
                            TSQLTableList* tableList) {
  std::string name = TrimText(table);
  // A table text may carry its alias: "orders o" is cut to "orders" for the field lookup. Without
  // a blank, find gives npos and substr keeps the whole name.
  name = name.substr(0, name.find(' '));
  RightFields = window ? window->GetFieldNames(name) : std::vector<std::string>();
  LeftFields = window ? window->GetFieldNames("") : std::vector<std::string>();
  TableList = tableList;
  Joins = joins;
  Join = nullptr;
  // Tells Accept where to resolve aliases: in the plain table list when one is given, otherwise in
  // the existing joins. It also makes Accept empty that table list once the join is in place.
  FromPlainTable = tableList != nullptr;
  Left.clear();
  Operator.clear();
  Right.clear();
  Style = -1;
  // Right and cross joins are on offer just for the first join of a list; SetupModify applies the
  // same rule to an existing join.
  RightAndCrossEnabled = !joins || joins->Count() == 0;
  Accepted = false;
}

void TSQLJoinEdit::SetupModify(TSQLDesigner* window, TSQLJoinedTable* join) {
  LeftFields = window ? window->GetFieldNames("") : std::vector<std::string>();
  RightFields = LeftFields;
  Join = join;
  // A join whose parent is not a join list leaves Joins null, and Accept then refuses. The join
  // itself must not be null, since it is used here without a check.
  Joins = dynamic_cast<TSQLJoinedList*>(join->GetParent());
  TableList = nullptr;
  FromPlainTable = false;
  Accepted = false;
  std::string text = TrimText(join->GetConditionText());
  // Drops the first three characters, the place of the ON keyword and its blank. A text of three
  // characters or fewer counts as an empty condition.
  text = Bare(text.size() > 3 ? text.substr(3) : std::string());
  // The condition splits at its first operator: "o.id >= c.oid" gives the left side "o.id", the
  // operator ">=" and the right side "c.oid". Without an operator the whole text becomes the left
  // side and the other two parts stay empty.
  size_t stop = StopOfKeywordOrComma(text, kJoinOperators);
  std::string left = TrimText(stop == std::string::npos ? text : text.substr(0, stop));
  std::string rest = stop == std::string::npos ? std::string() : text.substr(stop);
  Operator = MatchKeywordPrefix(rest, kJoinOperators);
  std::string right = TrimText(rest.substr(Operator.size()));
  // Each operand is named by its table: the side whose name or alias it is
  // qualified with, else the side it stands on.
  auto qualify = [join](const std::string& operand, bool leftSide) {
    // An operand without a top-level dot names no table and is shown as written. Otherwise its
    // qualifier decides, so in a condition written as "c.oid = o.id" each field still gets the
    // name of its own table, whichever side it stands on.
    size_t dot = TopLevelDot(operand);
    if (operand.empty() || dot == std::string::npos) return operand;
    std::string q = operand.substr(0, dot);
    std::string table = leftSide ? join->GetLeftTableName() : join->GetRightTableName();
    if (q == join->GetRightAlias() || q == join->GetRightTableName())
      table = join->GetRightTableName();
    else if (q == join->GetLeftAlias() || q == join->GetLeftTableName())
      table = join->GetLeftTableName();
    return table + operand.substr(dot);
  };
  Left = qualify(left, true);
  Right = qualify(right, false);
  Style = StyleOfType(join->GetJoinType());
  RightAndCrossEnabled = !Joins || (Joins->Count() > 0 && Joins->Get(0) == join);
}

std::string TSQLJoinEdit::HelpText(int style) {
  switch (style) {
    case 0: return SQLMsg(118);
    case 1: return SQLMsg(119);
    case 3: return SQLMsg(120);
    case 5: return SQLMsg(121);
    case 7: return SQLMsg(122);
    default: return {};
  }
}

bool TSQLJoinEdit::CanAccept(const std::string& left, const std::string& op, const std::string& right, int style) {
  return !TrimText(left).empty() && !TrimText(op).empty() && !TrimText(right).empty() && StyleKeyword(style);
}

int TSQLJoinEdit::Accept(const std::string& leftField, const std::string& op, const std::string& rightField,
                         int style) {
  ErrorText.clear();
  std::string l = TrimText(leftField), r = TrimText(rightField);
  // CanAccept also ensures that StyleKeyword returns a keyword further down; without this check a
  // null pointer would be turned into a string there.
  if (!CanAccept(l, op, r, style) || !Joins) {
    ErrorText = QuotedMessage(31, l + " " + op + " " + r);
    return kSQLErrJoin;
  }
  std::string lt = Qualifier(l), rt = Qualifier(r);
  auto tableOf = [this](const std::string& alias) {
    return FromPlainTable ? TableList->GetTableOfAlias(alias) : Joins->GetTableOfAlias(alias);
  };
  // A qualifier may be an alias or already a table name. When the lookup finds no such alias, the
  // qualifier is kept as the table name.
  if (std::string t = tableOf(lt); !t.empty()) lt = t;
  if (std::string t = tableOf(rt); !t.empty()) rt = t;
  TSQLObject* used = FromPlainTable ? static_cast<TSQLObject*>(TableList) : Joins;
  auto* block = dynamic_cast<TSQLStable*>(used->GetParent());
  std::string la = block ? block->GetAliasOfTable(lt) : std::string();
  std::string ra = block ? block->GetAliasOfTable(rt) : std::string();
  // A table without an alias stands as its own alias, so the references below have the form "name
  // alias" throughout, as in "orders orders".
  if (la.empty()) la = lt;
  if (ra.empty()) ra = rt;
  // With the aliases o and c, the fields "orders.id" and "customers.oid" and the operator "=" give
  // the references "orders o" and "customers c" and the condition "o.id = c.oid".
  std::string leftRef = lt + " " + la, rightRef = rt + " " + ra;
  // The condition names each table by its alias, as the FROM clause does.
  std::string condition = Requalified(l, la) + " " + op + " " + Requalified(r, ra);
  std::string keyword = StyleKeyword(style);
  bool cross = style == 7;

  if (!Join) {
    // The left table goes to ParseJoin separately, so the text starts at the keyword: "left join
    // customers c on o.id = c.oid". A cross join gets no ON part, because ParseJoin rejects a
    // condition there.
    std::string text = keyword + " " + rightRef + (cross ? std::string() : " on " + condition);
    if (int res = Joins->ParseJoin(text, leftRef); res < 0) {
      ErrorText = Joins->ErrorText;
      return res;
    }
    // Emptied after the join has parsed, so a refused join leaves the plain FROM list as it was.
    if (FromPlainTable) TableList->Clear();
    Accepted = true;
    return 0;
  }
  // A modified join: every part is read before any is changed.
  TSQLJoinedTable scratch;
  // The scratch join gets the same parent as the real one, so that its parts can look up the same
  // surroundings while they are tried.
  scratch.SetParent(Joins);
  for (int res : {scratch.ParseLeftTable(leftRef), scratch.ParseRightTable(rightRef),
                  scratch.ParseCondition(cross ? std::string() : condition)})
    if (res < 0) {
      ErrorText = scratch.ErrorText;
      return res;
    }
  // These are the texts that scratch has just accepted, which is why the results are not tested
  // again.
  Join->ParseLeftTable(leftRef);
  Join->ParseRightTable(rightRef);
  Join->ParseCondition(cross ? std::string() : condition);
  Join->SetJoinType(keyword);
  Accepted = true;
  return 0;
}

// ---- general expression editor ----

void TSQLExpressionEdit::Setup(TSQLDesigner* window, TSQLCompoundExp* condition, TSQLBaseExp* operand) {
  Condition = condition;
  Operand = operand;
  Tables = PickTables(window, EnclosingBlock(condition));
  // The AND/OR choice applies when a new operand is added to existing ones; a replaced operand
  // keeps the connectors it has.
  ShowOperator = !operand && condition->OperandCount() > 0;
  Text = operand ? operand->GetSQLText() : std::string();
  OperandIndex = -1;
  Accepted = false;
}

int TSQLExpressionEdit::Accept(const std::string& source, bool isAnd) {
  ErrorText.clear();
  std::string text = source;
  NormalizeSQLText(text);
  text = Bare(text);
  // Tested after stripping, so input with nothing left inside is refused before a node is built.
  if (text.empty()) {
    ErrorText = SQLMsg(45);
    return kSQLErrRefused;
  }
  std::unique_ptr<TSQLBaseExp> node;
  // The operand is replaced only by a node that parsed.
  if (int r = MakeOperand(Condition, text, node); r < 0) {
    // node is set even after a failure, because MakeOperand stores the object before it parses.
    ErrorText = node->GetErrorText();
    return r;
  }
  OperandIndex = PlaceOperand(Condition, Operand, std::move(node), isAnd);
  // The replaced operand has left the condition, so the pointer to it must not be kept.
  Operand = nullptr;
  Accepted = true;
  return 0;
}

// ---- CASE editor ----

void TSQLCaseEdit::Setup(TSQLDesigner* window, TSQLObject* parent, TSQLCaseList* node) {
  // The parent decides what Accept builds: a select list gets a named CASE field, a condition gets
  // a plain CASE operand. When neither cast succeeds both pointers are null and Accept refuses.
  CompoundParent = dynamic_cast<TSQLCompoundExp*>(parent);
  ListParent = dynamic_cast<TSQLFieldList*>(parent);
  CaseNode = node;
  Tables = PickTables(window, EnclosingBlock(parent));
  // A select list always names its CASE field; a condition asks for the
  // connector only when a new operand joins others.
  ShowAlias = ListParent != nullptr;
  ShowOperator = CompoundParent && !node && CompoundParent->OperandCount() > 0;
  Pairs.clear();
  CaseText.clear();
  ElseText.clear();
  AliasText.clear();
  NodeIndex = -1;
  Accepted = false;
  // A new CASE starts from the empty values above; for an existing one they are filled from the
  // node.
  if (!node) return;
  node->ForEachItem(
      [this](const std::string& when, const std::string& then) { Pairs.emplace_back(Bare(when), Bare(then)); });
  CaseText = Bare(node->GetOperandText());
  ElseText = Bare(node->GetElseText());
  // Just the select-list kind carries a name, so a CASE inside a condition leaves the alias empty.
  if (auto* field = dynamic_cast<TSQLCaseField*>(node)) AliasText = Bare(field->FieldName);
}

int TSQLCaseEdit::Accept(const std::string& caseText, const std::vector<std::pair<std::string, std::string>>& pairs,
                         const std::string& elseText, const std::string& alias, bool isAnd) {
  ErrorText.clear();
  // The parts are joined into one statement text and parsed again. The alias "kind", the operand
  // "status", the pair "1" and "'new'" and the else text "'old'" give "kind = case status when 1
  // then 'new' else 'old' end".
  std::string text = "case " + caseText + " ";
  if (ShowAlias) text = TrimText(alias) + " = " + text;
  int complete = 0;
  for (const auto& [when, then] : pairs) {
    // A row with either half blank is skipped without an error, so unfinished rows in the dialog
    // do no harm as long as one complete pair remains.
    if (TrimText(when).empty() || TrimText(then).empty()) continue;
    text += "when " + when + " " + "then " + then + " ";
    ++complete;
  }
  if (!TrimText(elseText).empty()) text += "else " + elseText + " ";
  text += "end ";
  NormalizeSQLText(text);
  text = TrimText(text);
  if (complete == 0) { // CASE END is no expression
    ErrorText = SQLMsg(45);
    return kSQLErrRefused;
  }
  if (ListParent) {
    auto field = std::make_unique<TSQLCaseField>();
    field->SetParent(ListParent);
    TSQLStable* block = EnclosingBlock(ListParent);
    // The field is parsed before the list is touched, so a failure keeps the old CASE. Its level
    // is one below the enclosing block, or 1 when there is no block.
    if (int r = field->Parse(text, (block ? block->Level : 0) + 1); r < 0) {
      ErrorText = field->GetErrorText();
      return r;
    }
    int index = CaseNode ? ListParent->IndexOf(CaseNode) : -1;
    // An edited field goes back to its old position, which keeps the column order of the select.
    // The tree entry is dropped before the erase, while the node still exists.
    if (index >= 0) {
      CaseNode->DropTreeNode();
      ListParent->Fields.erase(ListParent->Fields.begin() + index);
      ListParent->Insert(std::move(field), index);
    } else {
      ListParent->Add(std::move(field));
      index = ListParent->Count() - 1;
    }
    NodeIndex = index;
  } else if (CompoundParent) {
    auto node = std::make_unique<TSQLCaseList>();
    node->SetParent(CompoundParent);
    if (int r = node->Parse(text, CompoundParent->Level); r < 0) {
      ErrorText = node->GetErrorText();
      return r;
    }
    NodeIndex = PlaceOperand(CompoundParent, CaseNode, std::move(node), isAnd);
  } else {
    ErrorText = SQLMsg(63);
    return kSQLErrRefused;
  }
  // The old CASE has been replaced, so its pointer is given up.
  CaseNode = nullptr;
  Accepted = true;
  return 0;
}

// ---- group and order editors ----

void TSQLGroupEdit::Setup(TSQLDesigner* window, TSQLGroupList* list) {
  List = list;
  Block = dynamic_cast<TSQLStable*>(list->GetParent());
  // Source starts as the captions of the select fields with stars expanded, and loses each field
  // that is already grouped. A field is thus in one of the two lists and moves between them
  // through Add and Remove.
  Source = Captions(Block, window);
  Group.clear();
  Accepted = false;
  for (const std::string& item : list->Fields) {
    Group.push_back(item);
    // The same field may be listed as written, under its table name or under its alias, so all
    // three spellings are tried until one is found.
    EraseFirst(Source, {item, TableForm(Block, item), AliasForm(Block, item)});
  }
}

void TSQLGroupEdit::Add(int index) {
  if (index < 0 || size_t(index) >= Source.size()) return;
  Group.push_back(AliasForm(Block, Source[size_t(index)]));
  Source.erase(Source.begin() + index);
}

void TSQLGroupEdit::Remove(int index) {
  if (index < 0 || size_t(index) >= Group.size()) return;
  // Goes back in table form and at the end of the list, not at its former position.
  Source.push_back(TableForm(Block, Group[size_t(index)]));
  Group.erase(Group.begin() + index);
}

void TSQLGroupEdit::Accept() {
  List->Clear();
  // The list is rebuilt from text: the entries "o.a" and "o.b" give "group by o.a,o.b". With no
  // entries the parse is skipped and the cleared list stays empty, which means no GROUP BY.
  std::string text = "group by ";
  for (size_t i = 0; i < Group.size(); ++i) text += (i ? "," : "") + Group[i];
  NormalizeSQLText(text);
  if (!Group.empty()) List->Parse(text);
  Accepted = true;
}

void TSQLOrderEdit::Setup(TSQLDesigner* window, TSQLOrderBy* list) {
  List = list;
  Block = dynamic_cast<TSQLStable*>(list->GetParent());
  Source.clear();
  Rows.clear();
  UseNumber = false;
  Accepted = false;
  std::vector<std::string> tables;
  // Any field of the block's tables may be sorted on, so Source comes from the tables. SelectList
  // is kept apart from it, as the place where position numbers are looked up.
  if (Block) Block->GetTableNames(tables);
  if (window)
    for (const std::string& t : tables)
      for (const std::string& f : window->GetFieldNames(t)) Source.push_back(f);
  SelectList = Captions(Block, window);
  for (int i = 0; i < list->Count(); ++i) {
    std::string text;
    bool ascending = true;
    list->GetItem(i, text, ascending);
    // A number is a position in the select list: with the captions "orders.id" and "orders.date",
    // "2" stands for "orders.date" and is shown in alias form. UseNumber remembers this so that
    // Accept can write numbers again.
    if (IsAllDigits(text)) {
      UseNumber = true;
      // Nine digits, at most 999999999, fit an unsigned long on any platform, so stoul cannot
      // overflow. Longer texts become 0, which like any position outside the select list gives an
      // empty text, and the row is left out.
      size_t n = text.size() <= 9 ? size_t(std::stoul(text)) : 0;
      text = n >= 1 && n <= SelectList.size() ? AliasForm(Block, SelectList[n - 1]) : std::string();
    }
    if (text.empty()) continue;
    Rows.emplace_back(text, ascending);
    EraseFirst(Source, {TableForm(Block, text), text});
  }
}

void TSQLOrderEdit::Add(int index) {
  if (index < 0 || size_t(index) >= Source.size()) return;
  // A newly added row sorts ascending.
  Rows.emplace_back(AliasForm(Block, Source[size_t(index)]), true);
  Source.erase(Source.begin() + index);
}

void TSQLOrderEdit::Remove(int index) {
  if (index < 0 || size_t(index) >= Rows.size()) return;
  Source.push_back(TableForm(Block, Rows[size_t(index)].first));
  Rows.erase(Rows.begin() + index);
}

void TSQLOrderEdit::Accept() {
  List->Clear();
  for (const auto& [row, ascending] : Rows) {
    std::string text = row;
    // One number in the original list turns numbering on for all qualified rows. With the select
    // captions "orders.id" and "orders.date", the row "o.date" is not found as written but matches
    // in table form at index 1, so "2" is written. Rows that match no caption keep their text.
    if (UseNumber && TopLevelDot(text) != std::string::npos) {
      for (const std::string& form : {text, TableForm(Block, text)}) {
        auto it = std::find(SelectList.begin(), SelectList.end(), form);
        if (it != SelectList.end()) {
          text = std::to_string(it - SelectList.begin() + 1);
          break;
        }
      }
    }
    List->Add(text, ascending);
  }
  Accepted = true;
}

// ---- field editor and field order ----

int TSQLFieldEdit::Make(const std::string& text, std::unique_ptr<TSQLBaseExp>& node) {
  // Setup, AddAvailable and Write all build their nodes here, with Working as the list they belong
  // to. Like MakeOperand, it counts on the parser setting node even when it fails, since the error
  // text is read from it.
  int r = ParseSelectItem(text, Block ? Block->Level : 0, &Working, node);
  if (r < 0) ErrorText = node->GetErrorText();
  return r;
}

void TSQLFieldEdit::Setup(TSQLFieldList* list, const std::vector<std::string>& availableFields) {
  List = list;
  Block = dynamic_cast<TSQLStable*>(list->GetParent());
  Accepted = false;
  Working.Clear();
  // Working is a copy made by rendering each field and parsing it again, so edits leave the real
  // list alone until Accept.
  for (int i = 0; i < list->Count(); ++i) {
    TSQLBaseExp* field = list->Get(i);
    std::unique_ptr<TSQLBaseExp> copy;
    std::string text = field->GetSQLText();
    auto* sub = dynamic_cast<TSQLStable*>(field);
    // A subquery without an alias gets brackets here so that it can be read back as a single
    // select item.
    if (sub && sub->GetAlias().empty()) text = "(" + text + ")";
    // The copy must come back as the same class as its source; a field that changes kind on the
    // way would later be shown and saved as something else. Make is tested first, so typeid looks
    // at a parsed node.
    bool same = Make(text, copy) >= 0 && typeid(*copy) == typeid(*field);
    if (!same) throw ESQLModelError("Internal Error !(Invalid SQL field object)");
    Working.Add(std::move(copy));
  }
  Captions.clear();
  Working.GetFieldCaptions(Captions);
  Available.clear();
  for (const std::string& f : availableFields)
    if (std::find(Captions.begin(), Captions.end(), f) == Captions.end()) Available.push_back(f);
}

int TSQLFieldEdit::AddAvailable(int index) {
  ErrorText.clear();
  if (index < 0 || size_t(index) >= Available.size()) return 0;
  std::unique_ptr<TSQLBaseExp> node;
  // Parsed before either list changes, so after a failure the field is still on offer. An index
  // outside the list returns 0 and changes nothing.
  if (int r = Make(AliasForm(Block, Available[size_t(index)]), node); r < 0) return r;
  Working.Add(std::move(node));
  Available.erase(Available.begin() + index);
  Captions.clear();
  Working.GetFieldCaptions(Captions);
  return 0;
}

int TSQLFieldEdit::Write(int index, const std::string& source, const std::string& aliasText) {
  ErrorText.clear();
  std::string text = TrimText(source), alias = TrimText(aliasText);
  // Blank text is no error: it returns 0 and leaves the fields as they are.
  if (text.empty()) return 0;
  NormalizeSQLText(text);
  text = Bare(text);
  // Each kind of field takes its alias in its own way: "(select ...) a" for a subquery, "a = case
  // ... end" for a CASE, and "price as a" for the rest.
  if (!alias.empty()) {
    if (StartsWithKeyword(text, "select"))
      text = "(" + text + ") " + alias;
    else if (StartsWithKeyword(text, "case"))
      text = alias + " = " + text;
    else
      text += " as " + alias;
  }
  std::unique_ptr<TSQLBaseExp> node;
  if (int r = Make(AliasForm(Block, text), node); r < 0) return r;
  // An index within the list replaces that field in place; any other index, such as -1, appends a
  // new one.
  if (index >= 0 && index < Working.Count()) {
    Working.Fields[size_t(index)] = std::move(node);
  } else {
    Working.Add(std::move(node));
  }
  Captions.clear();
  Working.GetFieldCaptions(Captions);
  return 0;
}

void TSQLFieldEdit::RemoveField(int index) {
  if (index < 0 || index >= Working.Count()) return;
  // The text must be read before Delete removes the field.
  Available.push_back(Working.Get(index)->GetSQLText());
  Working.Delete(index);
  Captions.clear();
  Working.GetFieldCaptions(Captions);
}

// Returns the alias first and the text second, the reverse of the order in which Write takes them.
// An index outside the list gives two empty strings.
std::pair<std::string, std::string> TSQLFieldEdit::Show(int index) const {
  if (index < 0 || index >= Working.Count()) return {};
  TSQLBaseExp* field = Working.Get(index);
  if (auto* sub = dynamic_cast<TSQLStable*>(field)) return {sub->GetAlias(), sub->GetBodySQL()};
  if (auto* cf = dynamic_cast<TSQLCaseField*>(field)) {
    // Calls the base class version by name, because the alias is returned separately and must not
    // appear in the text as well.
    std::string text = cf->TSQLCaseList::GetSQLText();
    NormalizeSQLText(text);
    return {cf->FieldName, TrimText(text)};
  }
  if (auto* pf = dynamic_cast<TSQLPField*>(field)) return {pf->Alias, pf->Expression};
  throw ESQLModelError("Internal Error !(Invalid SQL field object)");
}

void TSQLFieldEdit::Accept() {
  List->Clear();
  // Detach hands over the nodes themselves, so Working no longer owns the fields after this and
  // the list gets the edited objects, not copies.
  for (auto& node : Working.Detach()) List->Add(std::move(node));
  Accepted = true;
}

void TSQLReorderEdit::Setup(TSQLFieldList* list) {
  List = list;
  Accepted = false;
  Remaining.clear();
  NewOrder.clear();
  NewNodes.clear();
  RemainingNodes.clear();
  // Remaining and RemainingNodes run in parallel: the same index means the same field in both.
  // NewOrder and NewNodes are paired likewise, so Take and Back must move the entries of both
  // pairs together.
  list->GetFieldCaptions(Remaining);
  for (int i = 0; i < list->Count(); ++i) RemainingNodes.push_back(list->Get(i));
}

void TSQLReorderEdit::Take(int index) {
  if (index < 0 || size_t(index) >= Remaining.size()) return;
  NewOrder.push_back(Remaining[size_t(index)]);
  NewNodes.push_back(RemainingNodes[size_t(index)]);
  Remaining.erase(Remaining.begin() + index);
  RemainingNodes.erase(RemainingNodes.begin() + index);
}

void TSQLReorderEdit::Back(int index) {
  if (index < 0 || size_t(index) >= NewOrder.size()) return;
  Remaining.push_back(NewOrder[size_t(index)]);
  RemainingNodes.push_back(NewNodes[size_t(index)]);
  NewOrder.erase(NewOrder.begin() + index);
  NewNodes.erase(NewNodes.begin() + index);
}

void TSQLReorderEdit::Accept() {
  if (!CanAccept()) return;
  // NewNodes holds plain pointers, while Detach gives up the owners in the old order. The map
  // finds each owner by its address, so the list must still hold the nodes it had at Setup.
  std::map<TSQLBaseExp*, std::unique_ptr<TSQLBaseExp>> owned;
  for (auto& node : List->Detach()) {
    TSQLBaseExp* p = node.get();
    owned[p] = std::move(node);
  }
  for (TSQLBaseExp* p : NewNodes) List->Add(std::move(owned[p]));
  Accepted = true;
}

// ---- query wizard ----

std::vector<std::string> WizardFields(TSQLDesigner* window, const std::string& table, const std::string& alias) {
  std::vector<std::string> out;
  if (!window) return out;
  // A blank alias falls back to the table name. With the alias "o", the field "orders.id" becomes
  // "o.id"; a field without a dot is passed on unchanged.
  std::string prefix = TrimText(alias).empty() ? table : TrimText(alias);
  for (const std::string& f : window->GetFieldNames(table)) {
    size_t dot = f.find('.');
    out.push_back(dot == std::string::npos ? f : prefix + f.substr(dot));
  }
  return out;
}

std::string WizardSQLText(const std::string& table, const std::string& alias, const std::string& fieldText) {
  return "select " + fieldText + " from " + table + " " + alias;
}

} // namespace qxsd
