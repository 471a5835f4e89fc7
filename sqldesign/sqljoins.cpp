// Joins of a FROM clause: parse, render, chain and turn into WHERE conditions.
#include <algorithm>

#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"

namespace qxsd {

namespace {

// The closing comma lets ParseJoin add further keywords before or after this list by plain
// concatenation.
const char* const kJoinKeywords =
    "join,inner join,left join,left outer join,right join,right outer join,full join,full outer join,cross join,";

bool ListHolds(const std::vector<std::string>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return SameText(s, name); });
}

} // namespace

// The three parts exist from the start, so the methods use them without null checks. A join
// without an ON part is one whose Condition has no operands.
TSQLJoinedTable::TSQLJoinedTable()
    : LeftTable(std::make_unique<TSQLPTable>()),
      Condition(std::make_unique<TSQLCompoundExp>()),
      RightTable(std::make_unique<TSQLPTable>()) {
  LeftTable->SetParent(this);
  Condition->SetParent(this);
  RightTable->SetParent(this);
}

void TSQLJoinedTable::SetJoinType(const std::string& keyword) {
  static const char* const names[] = {"inner join",       "left join", "left outer join", "right join",
                                      "right outer join", "full join", "full outer join"};
  std::string k = TrimText(keyword);
  // 7 stands for a cross join and for any keyword not recognised below. The position in names is
  // the stored type, so that order must agree with JoinTypeText, SwapSides and the join editor's
  // style mapping.
  JoinType = 7;
  if (SameText(k, "join")) {
    JoinType = 0;
    return;
  }
  for (int i = 0; i < 7; ++i)
    if (SameText(k, names[i])) JoinType = uint8_t(i);
}

std::string TSQLJoinedTable::JoinTypeText(int type) {
  static const char* const texts[] = {" INNER JOIN ",       " LEFT JOIN ", " LEFT OUTER JOIN ", " RIGHT JOIN ",
                                      " RIGHT OUTER JOIN ", " FULL JOIN ", " FULL OUTER JOIN ", " CROSS JOIN "};
  return texts[(type >= 0 && type <= 7) ? type : 7];
}

int TSQLJoinedTable::ParseLeftTable(const std::string& text) {
  ErrorText.clear();
  int r = LeftTable->Parse(text);
  if (r < 0) ErrorText = LeftTable->ErrorText;
  return r;
}

int TSQLJoinedTable::ParseRightTable(const std::string& text) {
  ErrorText.clear();
  int r = RightTable->Parse(text);
  if (r < 0) ErrorText = RightTable->ErrorText;
  return r;
}

int TSQLJoinedTable::ParseCondition(const std::string& text) {
  ErrorText.clear();
  // Cleared before the blank test, so an empty text removes an existing condition and counts as
  // success. This is how a join turned into a cross join loses its ON part.
  Condition->Clear();
  if (TrimText(text).empty()) return 0;
  int r = Condition->Parse(text, Level);
  if (r < 0) ErrorText = Condition->ErrorText;
  return r;
}

std::string TSQLJoinedTable::GetSQLText() {
  std::string out = LeftTable->GetSQLText() + " " + JoinTypeText(JoinType) + " " + RightTable->GetSQLText() + " ";
  if (Condition->OperandCount() > 0) out += "ON " + StrippedText(Condition->GetSQLText()) + " ";
  return out;
}

void TSQLJoinedTable::SwapSides() {
  std::swap(LeftTable, RightTable);
  // Swapping the tables keeps the meaning just when the type is mirrored too: "a LEFT JOIN b" is
  // "b RIGHT JOIN a", so 1 and 3 change places, as do 2 and 4. Inner, full and cross joins are the
  // same both ways. The mask keeps the index within the eight entries.
  static const uint8_t mirror[] = {0, 3, 4, 1, 2, 5, 6, 7};
  JoinType = mirror[JoinType & 7];
}

void TSQLJoinedTable::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  MakeNode(view, parent, nullptr, "(Join expression)", 7);
  RefreshTree(view);
}

void TSQLJoinedTable::RefreshTree(TSQLTreeView* view) {
  if (!view) view = GetTreeView();
  // A node must have been made first, which is why AddToTree calls MakeNode before it comes here.
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(22));
  view->DeleteChildren(TreeNode);
  LeftTable->AddToTree(view, TreeNode);
  view->SetImage(view->AddChild(TreeNode, TrimLeftText(JoinTypeText(JoinType)), nullptr), 7);
  RightTable->AddToTree(view, TreeNode);
  Condition->AddToTree(view, TreeNode);
  // Set after AddToTree, which gives the condition the node that is renamed here.
  Condition->SetNodeText(Condition->Positive ? "ON" : "ON NOT");
}

int TSQLJoinedList::Parse(const std::string& text, int level) {
  ErrorText.clear();
  Level = level;
  // In "a inner join b on a.x = b.x" the text before the first join keyword, "a", is the left
  // table, and the rest goes to ParseJoin. Text without a join keyword, or without a valid table
  // before it, is refused.
  size_t stop = StopOfKeywordOrComma(text, kJoinKeywords);
  std::string first = TrimLeftText(stop == std::string::npos ? text : text.substr(0, stop));
  if (stop == std::string::npos || TrimText(first).empty() || ParseTableReference(first, nullptr)) {
    ErrorText = QuotedMessage(31, text);
    return kSQLErrJoin;
  }
  return ParseJoin(text.substr(stop), first);
}

// Reads one join and calls itself for the rest. With the left table "a", the text "join b on a.x =
// b.x left join c on b.y = c.y" gives the joins a-b and b-c.
int TSQLJoinedList::ParseJoin(const std::string& source, const std::string& leftTableText) {
  std::string text = TrimLeftText(source);
  std::string keyword = MatchKeywordPrefix(text, kJoinKeywords);
  if (keyword.empty()) {
    ErrorText = QuotedMessage(31, text);
    return kSQLErrJoin;
  }
  text = TrimLeftText(text.substr(keyword.size()));
  // The right table ends at ON, or at the next join keyword (a cross join).
  size_t stop = StopOfKeywordOrComma(text, std::string("on,") + kJoinKeywords);
  std::string right = TrimText(stop == std::string::npos ? text : text.substr(0, stop));
  text = stop == std::string::npos ? std::string() : text.substr(stop);
  // Skips ON and the one character after it; an ON with nothing behind it leaves an empty
  // condition.
  if (StartsWithKeyword(text, "on")) text = text.size() > 3 ? text.substr(3) : std::string();
  size_t condStop = StopOfKeywordOrComma(text, std::string(kJoinKeywords) + "where,group by,order by,having,");
  std::string condition = TrimText(condStop == std::string::npos ? text : text.substr(0, condStop));
  text = condStop == std::string::npos ? std::string() : TrimLeftText(text.substr(condStop));
  if (SameText(keyword, "cross join") && !condition.empty()) {
    ErrorText = QuotedMessage(30, condition);
    return kSQLErrJoin;
  }
  auto join = std::make_unique<TSQLJoinedTable>();
  join->SetParent(this);
  join->SetJoinType(keyword);
  join->SetLevel(Level);
  int r = join->ParseLeftTable(leftTableText);
  if (r >= 0) r = join->ParseCondition(condition);
  if (r >= 0) r = join->ParseRightTable(right);
  if (r < 0) {
    ErrorText = join->ErrorText;
    return r;
  }
  // Added once all three parts have parsed, so the list holds no half-read join.
  Joins.push_back(std::move(join));
  if (TrimText(text).empty()) return 0;
  // The right table of this join becomes the left table of the next, which is the chain that
  // GetSQLText relies on.
  if (PosInSQL("join ", LowerText(text)) > 0) return ParseJoin(text, right);
  // Text after the last join that belongs to no join.
  ErrorText = QuotedMessage(31, text);
  return kSQLErrJoin;
}

// Adds to what the caller's list already holds and returns its full size, not the number of names
// added.
int TSQLJoinedList::GetTableNames(std::vector<std::string>& names) {
  for (auto& j : Joins)
    for (const std::string& n : {j->GetLeftTableName(), j->GetRightTableName()})
      if (!ListHolds(names, n)) names.push_back(n);
  return int(names.size());
}

int TSQLJoinedList::GetAliases(std::vector<std::string>& aliases) {
  for (auto& j : Joins)
    for (const std::string& n : {j->GetLeftAlias(), j->GetRightAlias()})
      if (!ListHolds(aliases, n)) aliases.push_back(n);
  return int(aliases.size());
}

// The first match wins, so for a table joined twice under two aliases this gives the alias met
// first. An empty result means that the table is in no join.
std::string TSQLJoinedList::GetAliasOfTable(const std::string& name) {
  for (auto& j : Joins) {
    if (j->GetLeftTableName() == name) return j->GetLeftAlias();
    if (j->GetRightTableName() == name) return j->GetRightAlias();
  }
  return {};
}

std::string TSQLJoinedList::GetTableOfAlias(const std::string& alias) {
  for (auto& j : Joins) {
    if (j->GetLeftAlias() == alias) return j->GetLeftTableName();
    if (j->GetRightAlias() == alias) return j->GetRightTableName();
  }
  return {};
}

std::string TSQLJoinedList::GetSQLText() {
  std::string out;
  for (size_t i = 0; i < Joins.size(); ++i) {
    TSQLJoinedTable* j = Joins[i].get();
    if (i == 0) {
      out += " FROM " + j->GetSQLText() + " ";
      continue;
    }
    // From the join keyword on: the left table and the blank before the keyword are dropped.
    std::string piece =
        TrimLeftText(TSQLJoinedTable::JoinTypeText(j->JoinType)) + " " + j->RightTable->GetSQLText() + " ";
    if (j->Condition->OperandCount() > 0) piece += "ON " + StrippedText(j->Condition->GetSQLText()) + " ";
    out += piece + " ";
  }
  return out;
}

bool TSQLJoinedList::ChainJoins() {
  // A side is its table reference: the name and the alias (the name when it has
  // none), so that a table joined twice under two aliases is two references.
  auto ref = [](TSQLJoinedTable* j, bool left) {
    std::string name = TrimText(left ? j->GetLeftTableName() : j->GetRightTableName());
    std::string alias = TrimText(left ? j->GetLeftAlias() : j->GetRightAlias());
    return name + " " + (alias.empty() ? name : alias);
  };
  auto same = [&](TSQLJoinedTable* a, bool aLeft, TSQLJoinedTable* b, bool bLeft) {
    return ref(a, aLeft) == ref(b, bLeft);
  };
  auto shares = [&](TSQLJoinedTable* a, TSQLJoinedTable* b) {
    return same(a, true, b, true) || same(a, true, b, false) || same(a, false, b, true) || same(a, false, b, false);
  };
  int n = Count();
  if (n < 2) return true;
  // The first pass works from the back so that each join shares a table reference with the one
  // before it. The rotation moves the join at p - 1 to the front and brings another to p - 1.
  // There are p candidates, so after p tries each has had its turn and no chain is possible.
  for (int p = n - 1; p >= 1; --p) {
    int tries = 0;
    while (!shares(Get(p), Get(p - 1))) {
      if (tries == p) return false;
      std::rotate(Joins.begin(), Joins.begin() + (p - 1), Joins.begin() + p);
      ++tries;
    }
  }
  for (int p = n - 1; p >= 1; --p) {
    TSQLJoinedTable* P = Get(p);
    TSQLJoinedTable* Q = Get(p - 1);
    // The second pass turns the sides so that the left table of P is the right table of Q. For P
    // "b join c" and Q "b join a" the shared table is left in both, so Q is swapped to "a join b".
    if (same(P, true, Q, true)) {
      Q->SwapSides();
    } else if (same(P, false, Q, false)) {
      P->SwapSides();
    } else if (same(P, false, Q, true)) {
      P->SwapSides();
      Q->SwapSides();
    } else if (!same(P, true, Q, false)) {
      return false;
    }
  }
  return true;
}

bool TSQLJoinedList::ApplyJoins() {
  if (!ChainJoins()) return false;
  if (TSQLTreeView* view = GetTreeView()) {
    // The first joins of a block have no tree node yet, so one is made here. The second test of
    // TreeNode is needed because a parent that is not a block leaves it null.
    if (!TreeNode) {
      if (auto* block = dynamic_cast<TSQLStable*>(Parent)) {
        block->AttachClauseNode(kClauseJoins);
        view->SetCaption(TreeNode, "JOINS");
        view->SetImage(TreeNode, 12);
      }
    }
    if (TreeNode) {
      RefreshTree(view);
      view->Expand(TreeNode);
    }
  }
  SetModified();
  return true;
}

void TSQLJoinedList::RemoveJoin(TSQLJoinedTable* join) {
  auto it = std::find_if(Joins.begin(), Joins.end(), [&](auto& j) { return j.get() == join; });
  if (!join || it == Joins.end()) throw ESQLModelError(SQLMsg(29));
  // Copied out now because the erase below destroys the join, while its tables still have to go
  // back to FROM.
  std::string refs[2] = {join->GetLeftTableName() + " " + join->GetLeftAlias(),
                         join->GetRightTableName() + " " + join->GetRightAlias()};
  std::string names[2] = {join->GetLeftTableName(), join->GetRightTableName()};
  if (TSQLTreeView* view = GetTreeView(); view && join->GetTreeNode()) view->DeleteNode(join->GetTreeNode());
  Joins.erase(it);
  auto* block = dynamic_cast<TSQLStable*>(Parent);
  if (block) {
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> have;
      // Read afresh for each side, so that a table joined with itself is found the second time,
      // after the first side has added it.
      block->TableList->GetTableNames(have);
      // a table already listed in FROM is not listed twice
      if (!ListHolds(have, names[i])) block->AddTable(TrimText(refs[i]));
    }
    // The remaining joins are dissolved as well: their tables go to FROM and their conditions to
    // WHERE. The condition of the removed join does not follow, as that join has already left the
    // list.
    block->JoinsToWhere();
  }
  SetModified();
}

void TSQLJoinedList::AddToTree(TSQLTreeView* view, TSQLTreeNode* parent) {
  // Reset first so that a list without joins does not keep a pointer to an earlier node.
  TreeNode = nullptr;
  if (Joins.empty()) return;
  MakeNode(view, parent, nullptr, "JOINS", 12);
  RefreshTree(view);
}

void TSQLJoinedList::RefreshTree(TSQLTreeView* view) {
  if (!view) view = GetTreeView();
  if (!TreeNode || !view) throw ESQLModelError(SQLMsg(22));
  view->DeleteChildren(TreeNode);
  for (auto& j : Joins) j->AddToTree(view, TreeNode);
}

void TSQLStable::JoinsToWhere() {
  std::vector<std::string> listed;
  TableList->GetTableNames(listed);
  for (auto& j : Joins->Joins) {
    for (int side = 0; side < 2; ++side) {
      std::string name = side == 0 ? j->GetLeftTableName() : j->GetRightTableName();
      std::string alias = side == 0 ? j->GetLeftAlias() : j->GetRightAlias();
      // Neighbouring joins share a table, so a-b and b-c would name b twice; the growing list
      // leaves a, b and c once each.
      if (std::find(listed.begin(), listed.end(), name) != listed.end()) continue;
      listed.push_back(name);
      auto t = std::make_unique<TSQLPTable>();
      if (t->Parse(TrimText(name + " " + alias)) >= 0) TableList->Add(std::move(t));
    }
  }
  TSQLTreeView* view = GetTreeView();
  if (view) {
    if (!TableList->GetTreeNode()) {
      AttachClauseNode(kClauseTableList);
      view->SetCaption(TableList->GetTreeNode(), "FROM");
      view->SetImage(TableList->GetTreeNode(), 11);
    }
    TableList->RefreshTree(view);
  }
  for (auto& j : Joins->Joins) {
    if (j->Condition->OperandCount() == 0) continue;
    // Each join condition becomes one AND operand of WHERE, so an OR inside
    // it keeps its meaning.
    auto cond = std::make_unique<TSQLCompoundExp>();
    cond->SetParent(Where.get());
    if (cond->Parse(StrippedText(j->Condition->GetSQLText()), Where->Level) < 0) continue;
    // The connector goes in before the operand it leads to, and is left out when WHERE is still
    // empty.
    if (Where->OperandCount() > 0) Where->AddConnector(true);
    // A single plain comparison such as "a.x = b.x" is lifted out of its wrapper and joins WHERE
    // directly. Two operands, as in "a.x = b.x or a.y = b.y", or a negated condition keep the
    // wrapper, since it carries the grouping or the NOT.
    if (cond->OperandCount() == 1 && cond->Positive) {
      auto op = std::move(cond->Operands[0]);
      Where->AddOperand(std::move(op));
    } else {
      Where->AddOperand(std::move(cond));
    }
  }
  // The joins have all been read by now. The view deletes the node first, then the pointer to it
  // is cleared, and the joins themselves go last.
  if (view && Joins->GetTreeNode()) view->DeleteNode(Joins->GetTreeNode());
  Joins->SetTreeNode(nullptr);
  Joins->Clear();
  if (Where->OperandCount() > 0) Where->Rebuild();
  if (view && Where->GetTreeNode()) view->SetCaption(Where->GetTreeNode(), "WHERE");
  SetModified();
}

} // namespace qxsd
