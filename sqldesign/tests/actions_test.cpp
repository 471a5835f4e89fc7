// The nodes' edit menus and their actions, against a designer window double
// whose editors do to the model what the real dialogs do on OK.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "designerdouble.h"
#include "memorytree.h"
#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"
#include "sqltest.h"

using namespace qxsd;
using sqltest::Designed;
using sqltest::Dump;
using sqltest::FakeDesigner;
using sqltest::MemoryTree;
using sqltest::Render;

namespace {

// What the general expression editor does on OK: the operand given is
// replaced at its index, a new one is appended with an AND connector.
auto ExpressionEditorWriting(const std::string& text) {
  // The lambda copies the text, so it stays usable after this function has returned. It reports
  // back in two ways: the result is true for OK, and index, a reference, is where the caller finds
  // the place of the written operand.
  return [text](TSQLCompoundExp* cond, TSQLBaseExp* operand, int& index) {
    // A null operand means that a new one is to be added; -1 then sends the code below to the
    // append branch.
    index = operand ? cond->IndexOfOperand(operand) : -1;
    if (index >= 0) {
      // The tree node goes first, because the erase that follows destroys the operand that knows
      // its node.
      if (operand->GetTreeNode()) cond->GetTreeView()->DeleteNode(operand->GetTreeNode());
      // Only the operand is taken out and the connectors stay. Replacing y in "x AND y OR z"
      // leaves x and z with AND and OR for a moment, until InsertOperand at the same index 1 makes
      // the counts fit again.
      cond->Operands.erase(cond->Operands.begin() + index);
    }
    auto node = std::make_unique<TSQLSingleExp>();
    node->Parse(text);
    if (index < 0) {
      // A condition of n operands has n - 1 connectors, so the first operand of an empty condition
      // gets none. The connector has to be in place before the operand it leads to.
      if (cond->OperandCount() > 0) cond->AddConnector(true);
      cond->AddOperand(std::move(node));
      index = cond->OperandCount() - 1;
    } else {
      cond->InsertOperand(index, std::move(node));
    }
    return true;
  };
}

// One row of the menu table. The expected menu is one string: items are parted by "|", "~" stands
// before a disabled item, " [v]" after a checked one, and a lone "-" is a separator.
struct MenuCase {
  const char* sql;
  // A function and not a pointer, because the node exists only once the test has parsed the row's
  // text.
  std::function<TSQLObject*(TSQLStatement&)> node;
  const char* menu;
};

// Each row parses a statement, opens the menu of one node and dismisses it. The same node type can
// give different menus, since items depend on the clauses present, the number of operands and the
// parent: a nested condition offers IS TRUE, while WHERE itself does not.
TEST(SqlActions, MenusOfferAndEnableItemsByState) {
  auto where = [](TSQLStatement& s) { return s.Blocks[0]->Where.get(); };
  auto whereOp = [](int i) {
    return [i](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->Where->GetOperand(i); };
  };
  auto block = [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0].get(); };
  MenuCase cases[] = {
      {"select a from t x", [](TSQLStatement& s) { return s.Blocks[0]->TableList->Get(0); }, "Modify table alias"},
      {"select distinct a from t", [](TSQLStatement& s) { return s.Blocks[0]->SelectAll.get(); },
       "SELECT ALL|SELECT DISTINCT [v]"},
      {"select all a from t", [](TSQLStatement& s) { return s.Blocks[0]->SelectAll.get(); },
       "SELECT ALL [v]|SELECT DISTINCT"},
      // one field: nothing to reorder; the window offers fields
      {"select a from t", [](TSQLStatement& s) { return s.Blocks[0]->FieldList.get(); },
       "Add / Modify field|~Reorder field"},
      {"select a, b from t", [](TSQLStatement& s) { return s.Blocks[0]->FieldList.get(); },
       "Add / Modify field|Reorder field"},
      {"select a from t where x = 1", whereOp(0), "Modify expression|Remove expression"},
      {"select a from t where x = 1 or y = 2", [](TSQLStatement& s) { return s.Blocks[0]->Where->Connectors[0].get(); },
       "AND|OR [v]"},
      // WHERE itself: no IS TRUE (its parent is the block)
      {"select a from t where x = 1 and y = 2", where,
       "Add general expression|Add 'CASE' expression|Remove all subsequent exp(s)"},
      // a nested condition with two operands offers IS TRUE
      {"select a from t where x = 1 or (y = 2 and z = 3)", whereOp(1),
       "Expressions IS TRUE [v]|-|Add general expression|Add 'CASE' expression|Remove all subsequent exp(s)"},
      // an ON condition of one operand: no IS TRUE, no removal (its parent is a join)
      {"select a from t join u on t.k = u.k",
       [](TSQLStatement& s) { return s.Blocks[0]->Joins->Get(0)->Condition.get(); },
       "Add general expression|Add 'CASE' expression"},
      {"select a from t where case when x = 1 then 1 else 0 end = 1", whereOp(0),
       "Modify expression|Remove expression"},
      {"select a from t group by a", [](TSQLStatement& s) { return s.Blocks[0]->GroupBy.get(); },
       "Group by ALL|-|Add / Modify group expression|Remove group expression"},
      {"select a from t group by all a", [](TSQLStatement& s) { return s.Blocks[0]->GroupBy.get(); },
       "Group by ALL [v]|-|Add / Modify group expression|Remove group expression"},
      {"select a from t order by a", [](TSQLStatement& s) { return s.Blocks[0]->OrderBy.get(); },
       "Add / Modify order expression|Remove order expression"},
      {"select a from t join u on t.k = u.k", [](TSQLStatement& s) { return s.Blocks[0]->Joins->Get(0); },
       "Modify join condiction|Remove join condiction"},
      {"select a from t join u on t.k = u.k", [](TSQLStatement& s) { return s.Blocks[0]->Joins.get(); },
       "Add new join expression"},
      // blocks: the add items follow the clauses present
      {"select a from t", block,
       "Add SQL expression|Add 'Where' exp|Add 'Group' exp|Add 'Having' exp|Add 'Order' exp|Remove all subsequent "
       "exp(s)"},
      {"select a from t, u where x = 1 group by a having count(*) > 1 order by a", block,
       "Add SQL expression|Add 'Join' exp|Remove all subsequent exp(s)"},
      {"select a from t where x in (select k from u)", whereOp(0),
       "Add 'Where' exp|Add 'Group' exp|Add 'Having' exp|Modify sub-query expression|Remove all subsequent "
       "exp(s)|-|Show sub-query result"},
      {"select a from (select k from u) d",
       [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->TableList->Get(0); },
       "Add 'Where' exp|Add 'Group' exp|Add 'Having' exp|Modify table alias|Remove all subsequent "
       "exp(s)|-|Show sub-query result"},
      {"select (select max(k) from u where u.k = t.k) m from t",
       [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->FieldList->Get(0); },
       "Add 'Group' exp|Add 'Having' exp|Modify field alias|Remove all subsequent exp(s)|-|Show sub-query result"},
  };
  for (const MenuCase& c : cases) {
    Designed d(c.sql);
    // The window must know fields of t, or "Add / Modify field" would come out disabled, as it
    // does in the next test, where the tables are cleared.
    d.window.tables["t"] = {"a", "b"};
    TSQLObject* node = c.node(d.st);
    ASSERT_NE(node, nullptr) << c.sql;
    node->ShowPopupMenu();
    EXPECT_EQ(d.Menu(), c.menu) << c.sql;
    EXPECT_FALSE(d.st.TakeModified()) << c.sql; // dismissed: nothing changes
  }
}

// A node builds its menu at the first showing and keeps it. Later showings work out the enabled
// states again but leave the captions. Here both states flip: at first no fields are known and two
// are listed, then t has a known field and only one is left in the list.
TEST(SqlActions, MenusMadeOnceTakeTheirTextsThen) {
  Designed d("select a, b from t");
  d.window.tables.clear();
  TSQLFieldList* fields = d.Block()->FieldList.get();
  fields->ShowPopupMenu();
  EXPECT_EQ(d.Menu(), "~Add / Modify field|Reorder field");
  const TSQLPopupMenu* first = fields->GetPopupMenu();
  // The message source is shared by the whole program, so the installed one is kept and put back
  // right after the second showing. Otherwise the checks below and later tests would read the
  // replaced text.
  TSQLMessageSource installed = GetSQLMessageSource();
  SetSQLMessageSource([](int n) { return n == 11 ? std::string("Felder") : SQLDefaultMessage(n); });
  d.window.tables["t"] = {"a"};
  // Leaves one field, which is too few to reorder, so this item has to turn disabled.
  fields->Delete(1);
  fields->ShowPopupMenu();
  SetSQLMessageSource(installed);
  // The same pointer shows that the menu was reused and not built again.
  EXPECT_EQ(fields->GetPopupMenu(), first);
  EXPECT_EQ(d.Menu(), "Add / Modify field|~Reorder field"); // states follow, captions stay

  // A disabled item does nothing when chosen.
  bool opened = false;
  // The assignment both records the call and returns true, so if the editor did open, it would
  // also count as confirmed.
  d.window.reorder = [&](TSQLFieldList*) { return opened = true; };
  d.window.choices = {"Reorder field"};
  fields->ShowPopupMenu();
  EXPECT_FALSE(opened);
}

struct ToggleCase {
  const char* sql;
  std::function<TSQLObject*(TSQLStatement&)> node;
  const char* choice;
  const char* rendered;
  const char* caption; // the node's tree caption afterwards ("" = not checked)
};

// Checks that a menu choice reaches the rendered text, the modified flag and the caption of the
// node's tree entry together. The caption is checked because the tree is not redrawn from the
// model by the test.
TEST(SqlActions, TogglesChangeTextAndCaption) {
  // The two SELECT items each set their own state, while "Group by ALL" and "Expressions IS TRUE"
  // are switches: choosing one flips it. ALL is therefore tried from both sides, and IS TRUE,
  // checked at first, turns into NOT.
  ToggleCase cases[] = {
      {"select distinct a from t", [](TSQLStatement& s) { return s.Blocks[0]->SelectAll.get(); }, "SELECT ALL",
       "SELECT a FROM t", "SELECT"},
      {"select a from t", [](TSQLStatement& s) { return s.Blocks[0]->SelectAll.get(); }, "SELECT DISTINCT",
       "SELECT DISTINCT a FROM t", "SELECT DISTINCT"},
      {"select a from t group by a", [](TSQLStatement& s) { return s.Blocks[0]->GroupBy.get(); }, "Group by ALL",
       "SELECT a FROM t GROUP BY ALL a", "GROUP BY ALL"},
      {"select a from t group by all a", [](TSQLStatement& s) { return s.Blocks[0]->GroupBy.get(); }, "Group by ALL",
       "SELECT a FROM t GROUP BY a", "GROUP BY"},
      {"select a from t where x = 1 or (y = 2 and z = 3)",
       [](TSQLStatement& s) { return s.Blocks[0]->Where->GetOperand(1); }, "Expressions IS TRUE",
       "SELECT a FROM t WHERE x = 1 OR NOT ( y = 2 AND z = 3 )", "NOT (Expressions)"},
      {"select a from t join u on t.k = u.k and t.j = u.j",
       [](TSQLStatement& s) { return s.Blocks[0]->Joins->Get(0)->Condition.get(); }, "Expressions IS TRUE",
       "SELECT a FROM t INNER JOIN u ON NOT ( t.k = u.k AND t.j = u.j )", "ON NOT"},
  };
  for (const ToggleCase& c : cases) {
    Designed d(c.sql);
    TSQLObject* node = c.node(d.st);
    d.window.choices = {c.choice};
    // The double picks the queued choice at once, so the action has finished when this call
    // returns and the model can be read on the next line.
    node->ShowPopupMenu();
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.sql;
    // The expected text must also be a fixed point: parsed and rendered again it stays the same,
    // which is the condition TSQLStatement::Parse sets for accepting a text.
    EXPECT_EQ(Render(c.rendered), c.rendered) << c.sql; // parses again
    EXPECT_TRUE(d.st.TakeModified()) << c.sql;
    // An assertion that ends the test here, since the next line reads through the pointer.
    ASSERT_NE(node->GetTreeNode(), nullptr) << c.sql;
    EXPECT_EQ(node->GetTreeNode()->caption, c.caption) << c.sql;
  }
}

TEST(SqlActions, ConnectorChoiceRebuildsTheCondition) {
  Designed d("select a from t where x = 1 and y = 2 and z = 3");
  d.window.choices = {"OR"};
  // Connector i stands between operands i and i + 1, so index 1 is the AND between "y = 2" and "z
  // = 3". The change gives x AND y OR z, which is then grouped.
  d.Block()->Where->Connectors[1]->ShowPopupMenu();
  // AND binds tighter than OR: the rebuilt condition nests the AND pair.
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t WHERE ( x = 1 AND y = 2 ) OR z = 3");
  EXPECT_TRUE(d.st.TakeModified());
  std::string tree = d.Tree();
  // The tree has to show the new nesting too: two more spaces of indent are one level deeper, so
  // the AND pair sits under its own (Expressions) node while OR and "z = 3" stay directly under
  // WHERE.
  EXPECT_NE(tree.find("  WHERE [1]\n    (Expressions) [1]\n      x = 1 [2]\n      AND [8]\n      y = 2 [2]\n"
                      "    OR [9]\n    z = 3 [2]\n"),
            std::string::npos)
      << tree;
}

// One row of the removal table: the statement, the node, the menu item, the number of the message
// that asks for confirmation and the text expected after Yes.
struct RemoveCase {
  const char* sql;
  std::function<TSQLObject*(TSQLStatement&)> node;
  const char* choice;
  int question;
  const char* rendered;
};

// Each row runs twice, first answered No and then Yes. Removing a part must also remove what tied
// it to its neighbour: dropping "x = 1" from "x = 1 AND y = 2" takes the AND along, and dropping
// the first block of a UNION takes the UNION.
TEST(SqlActions, RemovalsAskFirst) {
  auto op = [](int i) { return [i](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->Where->GetOperand(i); }; };
  RemoveCase cases[] = {
      {"select a from t where x = 1 and y = 2", op(0), "Remove expression", 16, "SELECT a FROM t WHERE y = 2"},
      {"select a from t where x = 1 and case when y = 1 then 1 else 0 end = 1", op(1), "Remove expression", 16,
       "SELECT a FROM t WHERE x = 1"},
      {"select a, c = case when b = 1 then 'y' end from t",
       [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->FieldList->Get(1); }, "Remove expression", 16,
       "SELECT a FROM t"},
      {"select a from t group by a", [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->GroupBy.get(); },
       "Remove group expression", 67, "SELECT a FROM t"},
      {"select a from t order by a desc", [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->OrderBy.get(); },
       "Remove order expression", 32, "SELECT a FROM t"},
      {"select a from t where x = 1 or (y = 2 and z = 3)", op(1), "Remove all subsequent exp(s)", 20,
       "SELECT a FROM t WHERE x = 1"},
      {"select a from t where x in (select k from u) and y = 2", op(0), "Remove all subsequent exp(s)", 16,
       "SELECT a FROM t WHERE y = 2"},
      {"select a, (select max(k) from u) from t",
       [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->FieldList->Get(1); }, "Remove all subsequent exp(s)",
       16, "SELECT a FROM t"},
      {"select a from t, (select k from u) d",
       [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->TableList->Get(1); }, "Remove all subsequent exp(s)",
       16, "SELECT a FROM t"},
      {"select a from t union select b from u", [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0].get(); },
       "Remove all subsequent exp(s)", 16, "SELECT b FROM u"},
      {"select a from t join u on t.k = u.k where x = 1",
       [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->Joins->Get(0); }, "Remove join condiction", 25,
       "SELECT a FROM t ,u WHERE x = 1"},
      // the other joins become WHERE conditions
      {"select a from t join u on t.k = u.k join v on u.j = v.j",
       [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->Joins->Get(1); }, "Remove join condiction", 25,
       "SELECT a FROM u ,v ,t WHERE t.k = u.k"},
  };
  for (const RemoveCase& c : cases) {
    // Message 20 is asked with " ?" added, while the other questions are used as they are stored.
    std::string question = c.question == 20 ? SQLMsg(20) + " ?" : SQLMsg(c.question);
    {
      Designed d(c.sql);
      std::string before = d.st.GetSQLText();
      d.window.choices = {c.choice};
      d.window.answers = {false};
      c.node(d.st)->ShowPopupMenu();
      // Comparing the whole list also proves that the question was asked once and not repeated.
      EXPECT_EQ(d.window.asked, std::vector<std::string>{question}) << c.sql;
      EXPECT_EQ(d.st.GetSQLText(), before) << c.sql; // No changes nothing
      EXPECT_FALSE(d.st.TakeModified()) << c.sql;
    }
    // The second run starts from a newly parsed statement, so nothing left over from the refused
    // removal can affect it. The node is looked up again, as it belongs to this statement.
    Designed d(c.sql);
    d.window.choices = {c.choice};
    d.window.answers = {true};
    c.node(d.st)->ShowPopupMenu();
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.sql;
    EXPECT_EQ(Render(c.rendered), c.rendered) << c.sql; // parses again
    EXPECT_TRUE(d.st.TakeModified()) << c.sql;
    // The tree matches the model: showing it again gives the same lines.
    std::string tree = d.Tree();
    MemoryTree fresh;
    // ShowInTree makes the new view the statement's own and gives the nodes entries there, so the
    // designer's tree had to be dumped before this call. Equal dumps mean that the step-by-step
    // tree updates lead to the same result as a full build.
    d.st.ShowInTree(&fresh);
    EXPECT_EQ(tree, Dump(fresh.root)) << c.sql;
  }
}

TEST(SqlActions, RemovingWhereEmptiesTheClauseAndPosts) {
  // The condition is negated as a whole, so that the last part of the test can see whether the NOT
  // outlives the removed operands.
  Designed d("select a from t where not (x = 1 and y = 2) order by a");
  d.window.choices = {"Remove all subsequent exp(s)"};
  d.window.answers = {true};
  d.Block()->Where->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t ORDER BY a");
  EXPECT_EQ(d.window.posted, 1);
  // The Where object stays in the block when its clause is emptied; only its tree node goes. That
  // is why its menu can still be opened below to fill it again.
  EXPECT_EQ(d.Block()->Where->GetTreeNode(), nullptr);
  EXPECT_EQ(d.Tree().find("WHERE"), std::string::npos);
  // A WHERE added later is not negated.
  d.window.choices = {"Add general expression"};
  d.window.expressionEditor = ExpressionEditorWriting("z = 3");
  d.Block()->Where->ShowPopupMenu();
  // A negation left over from the first condition would show up here as NOT before "z = 3".
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t WHERE z = 3 ORDER BY a");
}

// One row of the prompt table: the menu item that opens the prompt, what the prompt must show,
// what is typed and what must come of it.
struct PromptCase {
  const char* sql;
  std::function<TSQLObject*(TSQLStatement&)> node;
  const char* choice;
  const char* prompt; // prefix|suffix|text|caption
  // No value stands for Cancel, which differs from a typed blank text, though the model must treat
  // both as no change.
  std::optional<std::string> answer;
  const char* rendered;
  // Empty when the answer is accepted or ignored; otherwise the text of the refusal shown to the
  // user.
  const char* message;
  const char* caption; // of the edited tree node, "" when not looked at
};

// Three outcomes are covered: an answer that is taken, one that is refused with a message, and one
// that does nothing. In the last two the old alias or predicate must stay. An alias is tidied
// before it is checked, so " (y) " gives y, while "a b" is refused because two words are left.
TEST(SqlActions, PromptsForAliasesAndPredicates) {
  auto table = [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->TableList->Get(0); };
  auto sub = [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->Where->GetOperand(0); };
  auto derived = [](TSQLStatement& s) -> TSQLObject* { return s.Blocks[0]->TableList->Get(0); };
  PromptCase cases[] = {
      {"select a from t x", table, "Modify table alias", "Alias : ||x|Table alias Editor", std::string(" (y) "),
       "SELECT a FROM t AS y", "", "t AS y"},
      {"select a from t", table, "Modify table alias", "Alias : |||Table alias Editor", std::string("tt"),
       "SELECT a FROM t AS tt", "", "t AS tt"},
      {"select a from t x", table, "Modify table alias", "Alias : ||x|Table alias Editor", std::string("a b"),
       "SELECT a FROM t AS x", "Invalid alias \"a b\"", "t AS x"},
      {"select a from t x", table, "Modify table alias", "Alias : ||x|Table alias Editor", std::nullopt,
       "SELECT a FROM t AS x", "", "t AS x"},
      {"select a from t x", table, "Modify table alias", "Alias : ||x|Table alias Editor", std::string("   "),
       "SELECT a FROM t AS x", "", "t AS x"},
      {"select a from t where x in (select k from u)", sub, "Modify sub-query expression",
       "Contiction :|SubQuery| x in |SubQuery Editor", std::string("y not in"),
       "SELECT a FROM t WHERE y NOT IN (SELECT k FROM u)", "", " y not in (Subquery)"},
      {"select a from t where x = any (select k from u)", sub, "Modify sub-query expression",
       "Contiction :|SubQuery| x = ANY |SubQuery Editor", std::string("x >"),
       "SELECT a FROM t WHERE x > (SELECT k FROM u)", "", ""},
      {"select a from t where x in (select k from u)", sub, "Modify sub-query expression",
       "Contiction :|SubQuery| x in |SubQuery Editor", std::string("exists"),
       "SELECT a FROM t WHERE EXISTS (SELECT k FROM u)", "", ""},
      {"select a from t where x in (select k from u)", sub, "Modify sub-query expression",
       "Contiction :|SubQuery| x in |SubQuery Editor", std::string("x like"),
       "SELECT a FROM t WHERE x IN (SELECT k FROM u)", "Invalid subquery expression \"x like\"", ""},
      {"select a from (select k from u) d", derived, "Modify table alias", "Alias :||d|Alias Editor", std::string("e"),
       "SELECT a FROM (SELECT k FROM u) AS e", "", ""},
      {"select a from (select k from u) d", derived, "Modify table alias", "Alias :||d|Alias Editor",
       std::string("e f"), "SELECT a FROM (SELECT k FROM u) AS d", "Invalid alias \"e f\"", ""},
  };
  for (const PromptCase& c : cases) {
    Designed d(c.sql);
    TSQLObject* node = c.node(d.st);
    d.window.choices = {c.choice};
    d.window.promptAnswer = c.answer;
    node->ShowPopupMenu();
    EXPECT_EQ(d.window.prompts, std::vector<std::string>{c.prompt}) << c.sql;
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.sql;
    // A change is expected only if no message came, the prompt was not cancelled and the answer is
    // more than blanks. "tt" passes all three, "a b" fails on its message and "   " on the trimmed
    // text.
    bool changed = std::string(c.message).empty() && c.answer && !TrimText(*c.answer).empty();
    EXPECT_EQ(d.st.TakeModified(), changed) << c.sql;
    // The list is empty when nothing was said, so its first entry is read only when there is one.
    EXPECT_EQ(d.window.messages.empty() ? std::string() : d.window.messages[0], c.message) << c.sql;
    if (*c.caption) { EXPECT_EQ(node->GetTreeNode()->caption, c.caption) << c.sql; }
  }
}

TEST(SqlActions, SubqueryAliasGetsItsTreeNode) {
  Designed d("select a from t, (select k from u) d");
  // The cast holds because the second FROM item is a bracketed SELECT, which the model keeps as a
  // TSQLStable. With a plain table at this index it would not be valid.
  auto* derived = static_cast<TSQLStable*>(d.Block()->TableList->Get(1));
  d.window.choices = {"Modify table alias"};
  d.window.promptAnswer = "e";
  derived->ShowPopupMenu();
  // The alias of a derived table has a tree node of its own, unlike a plain table, whose alias is
  // part of the table's caption, as in "t AS y".
  ASSERT_NE(derived->Alias->GetTreeNode(), nullptr);
  EXPECT_EQ(derived->Alias->GetTreeNode()->caption, "e");
  EXPECT_EQ(derived->Alias->GetTreeNode()->image, 6);
}

TEST(SqlActions, GroupAndOrderEditorsPlaceTheirClause) {
  // HAVING without GROUP BY leaves a gap in the middle, so the new clause must be placed between
  // two existing ones, in the text and in the tree, and not just at the end.
  Designed d("select a, b from t where x = 1 having count(*) > 1");
  int calls = 0;
  d.window.groupEditor = [&](TSQLGroupList* g) {
    ++calls;
    // The editor writes the complete list, so the old entries go first; parsing alone could leave
    // them in front of the new ones.
    g->Clear();
    std::string text = "group by a, b";
    return g->Parse(text) == 0;
  };
  d.window.choices = {"Add 'Group' exp"};
  d.Block()->ShowPopupMenu(); // the clause does not exist yet: straight to the editor
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a ,b FROM t WHERE x = 1 GROUP BY a,b HAVING count( * ) > 1");
  EXPECT_EQ(d.window.posted, 1);
  EXPECT_TRUE(d.st.TakeModified());
  std::string tree = d.Tree();
  EXPECT_NE(tree.find("  WHERE [1]\n    x = 1 [2]\n  GROUP BY [4]\n    a [3]\n    b [3]\n  HAVING [1]\n"),
            std::string::npos)
      << tree;

  d.window.orderEditor = [](TSQLOrderBy* o) {
    o->Clear();
    // The second argument is true for ascending: b is added with false and renders as "b DESC",
    // while a renders without a word.
    o->Add("b", false);
    o->Add("a", true);
    return true;
  };
  d.window.choices = {"Add 'Order' exp"};
  d.Block()->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a ,b FROM t WHERE x = 1 GROUP BY a,b HAVING count( * ) > 1 ORDER BY b DESC , a");
  tree = d.Tree();
  EXPECT_NE(tree.find("  ORDER BY [10]\n    b (DESCENDING) [3]\n    a (ASCENDING) [3]\n"), std::string::npos) << tree;
  EXPECT_EQ(d.window.posted, 2);

  // An editor that empties the clause removes its node; cancelling posts too.
  d.window.groupEditor = [](TSQLGroupList* g) {
    // An OK that leaves the list empty is how a user removes the clause here, so the block must
    // drop the tree node even though the editor reports success.
    g->Clear();
    return true;
  };
  d.window.choices = {"Add / Modify group expression"};
  d.Block()->GroupBy->ShowPopupMenu();
  EXPECT_EQ(d.Block()->GroupBy->GetTreeNode(), nullptr);
  EXPECT_EQ(d.Tree().find("GROUP BY"), std::string::npos);
  d.window.orderEditor = nullptr; // cancelled
  d.window.choices = {"Add / Modify order expression"};
  // Clears the flag left by the edits above, since TakeModified resets it on reading. Without this
  // call the check after the cancelled editor would see their changes.
  d.st.TakeModified();
  d.Block()->OrderBy->ShowPopupMenu();
  EXPECT_FALSE(d.st.TakeModified());
  // The count runs through the whole test: one each for the group editor, the order editor, the
  // emptied group clause and the cancelled order editor.
  EXPECT_EQ(d.window.posted, 4);
}

TEST(SqlActions, FieldEditorsRefreshTheList) {
  Designed d("select a, b from t");
  // The table has one field more than the query selects, so the test can tell the offered fields
  // from the listed ones.
  d.window.tables["t"] = {"a", "b", "c"};
  std::vector<std::string> offered;
  d.window.fieldEditor = [&](TSQLFieldList* list, const std::vector<std::string>& available) {
    offered = available;
    auto f = std::make_unique<TSQLPField>();
    f->Parse("c");
    list->Add(std::move(f));
    return true;
  };
  d.window.choices = {"Add / Modify field"};
  d.Block()->FieldList->ShowPopupMenu();
  // The window is offered all the fields of t with the table name in front, including a and b,
  // which the query already selects.
  EXPECT_EQ(offered, (std::vector<std::string>{"t.a", "t.b", "t.c"}));
  EXPECT_TRUE(d.Block()->FieldList->AvailableFields.empty()); // only while the editor runs
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a ,b ,c FROM t");
  EXPECT_TRUE(d.st.TakeModified());
  EXPECT_NE(d.Tree().find("  FIELDS [4]\n    a [3]\n    b [3]\n    c [3]\n"), std::string::npos);

  d.window.reorder = [](TSQLFieldList* list) {
    // Detach hands the nodes over and leaves the list empty, so adding them back from the last to
    // the first turns a, b, c into c, b, a without parsing a field again.
    auto nodes = list->Detach();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) list->Add(std::move(*it));
    return true;
  };
  d.window.choices = {"Reorder field"};
  d.Block()->FieldList->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT c ,b ,a FROM t");
  EXPECT_NE(d.Tree().find("  FIELDS [4]\n    c [3]\n    b [3]\n    a [3]\n"), std::string::npos);
}

// A modified operand must stay at its index between the same connectors, while an added one goes
// to the end behind an AND. Only the added one makes the condition regroup: x AND y OR z AND w
// becomes two nested AND pairs joined by OR.
TEST(SqlActions, ExpressionEditorKeepsOperandPlaces) {
  struct Case {
    int operand; // -1 adds through the condition's menu
    const char* text;
    const char* rendered;
    const char* where; // the WHERE subtree
  } cases[] = {
      {1, "y > 5", "SELECT a FROM t WHERE x = 1 AND y > 5 OR z = 3",
       "  WHERE [1]\n    x = 1 [2]\n    AND [8]\n    y > 5 [2]\n    OR [9]\n    z = 3 [2]\n"},
      {0, "x = 9", "SELECT a FROM t WHERE x = 9 AND y = 2 OR z = 3",
       "  WHERE [1]\n    x = 9 [2]\n    AND [8]\n    y = 2 [2]\n    OR [9]\n    z = 3 [2]\n"},
      // the new operand is joined by AND, which binds tighter than OR
      {-1, "w = 4", "SELECT a FROM t WHERE ( x = 1 AND y = 2 ) OR ( z = 3 AND w = 4 )",
       "  WHERE [1]\n    (Expressions) [1]\n      x = 1 [2]\n      AND [8]\n      y = 2 [2]\n    OR [9]\n"
       "    (Expressions) [1]\n      z = 3 [2]\n      AND [8]\n      w = 4 [2]\n"},
  };
  for (const Case& c : cases) {
    // built flat (x AND y OR z) so that the three operands stand side by side
    Designed d("select a from t where x = 1 and y = 2");
    TSQLCompoundExp* where = d.Block()->Where.get();
    where->AddConnector(false);
    auto z = std::make_unique<TSQLSingleExp>();
    z->Parse("z = 3");
    where->AddOperand(std::move(z));
    where->RefreshTree(nullptr);
    d.window.expressionEditor = ExpressionEditorWriting(c.text);
    if (c.operand >= 0) {
      d.window.choices = {"Modify expression"};
      where->GetOperand(c.operand)->ShowPopupMenu();
      // Replacing an operand changes the tree in place and posts nothing to the window; adding one
      // through the condition's menu, below, posts once.
      EXPECT_EQ(d.window.posted, 0);
    } else {
      d.window.choices = {"Add general expression"};
      where->ShowPopupMenu();
      EXPECT_EQ(d.window.posted, 1);
    }
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.text;
    std::string tree = d.Tree();
    EXPECT_NE(tree.find(c.where), std::string::npos) << tree;
  }
}

// The block's item for a missing clause opens the menu of the empty condition, where the user
// picks a general or a CASE expression. The clause and its tree node come into being with the
// first operand.
TEST(SqlActions, AddingToAnEmptyConditionMakesTheClause) {
  struct Case {
    const char* item;
    bool useCase;
    const char* rendered;
    const char* lines;
  } cases[] = {
      {"Add 'Where' exp", false, "SELECT a FROM t WHERE x = 1 GROUP BY a", "  FROM [11]\n    t [5]\n  WHERE [1]\n"},
      {"Add 'Having' exp", false, "SELECT a FROM t GROUP BY a HAVING x = 1", "    a [3]\n  HAVING [1]\n"},
      {"Add 'Where' exp", true, "SELECT a FROM t WHERE CASE WHEN b = 1 THEN 1 ELSE 0 END GROUP BY a",
       "  FROM [11]\n    t [5]\n  WHERE [1]\n    (Case expression) [13]\n"},
  };
  for (const Case& c : cases) {
    // GROUP BY stands in the middle so that both places are tested: WHERE has to go in front of it
    // and HAVING behind it.
    Designed d("select a from t group by a");
    d.window.expressionEditor = ExpressionEditorWriting("x = 1");
    // Plays the CASE editor for a new expression: node is null and the parent is the condition to
    // fill. The expression is parsed before it is added, so a text that fails leaves the condition
    // as it was.
    d.window.caseEditor = [](TSQLObject* parent, TSQLCaseList* node, int& index) {
      auto* cond = dynamic_cast<TSQLCompoundExp*>(parent);
      EXPECT_EQ(node, nullptr);
      auto cl = std::make_unique<TSQLCaseList>();
      cl->SetParent(cond);
      if (cl->Parse("case when b = 1 then 1 else 0 end", cond->Level) < 0) return false;
      // No connector is added first, because the condition is still empty in this test.
      cond->AddOperand(std::move(cl));
      index = cond->OperandCount() - 1;
      return true;
    };
    // The two choices are used up in order, the first by the block's menu and the second by the
    // menu of the condition it opens.
    d.window.choices = {c.item, c.useCase ? "Add 'CASE' expression" : "Add general expression"};
    d.Block()->ShowPopupMenu();
    EXPECT_EQ(d.window.menus.size(), 2u) << c.item; // the block's menu, then the clause's
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.item;
    std::string tree = d.Tree();
    EXPECT_NE(tree.find(c.lines), std::string::npos) << tree;
    EXPECT_EQ(d.window.posted, 1);
    EXPECT_TRUE(d.st.TakeModified());
  }
}

// A CASE can stand in a field list as well as in a condition, so the editor gets its parent as a
// plain TSQLObject and has to find out which one it is. The field in the middle is edited to show
// that its place is kept.
TEST(SqlActions, CaseModifyAndItsParents) {
  Designed d("select a, c = case when b = 1 then 'y' end, d from t");
  d.window.caseEditor = [](TSQLObject* parent, TSQLCaseList* node, int& index) {
    auto* list = dynamic_cast<TSQLFieldList*>(parent);
    // The index must be taken while the old node is still in the list; after Delete there would be
    // nothing left to look up.
    index = list->IndexOf(node);
    auto cf = std::make_unique<TSQLCaseField>();
    cf->SetParent(list);
    if (cf->Parse("c = case when b = 2 then 'n' end", 1) < 0) return false;
    // The new field has been parsed by now, so a bad text returns before anything is deleted.
    // Delete and Insert at the same index keep a in front and d behind.
    list->Delete(index);
    list->Insert(std::move(cf), index);
    return true;
  };
  d.window.choices = {"Modify expression"};
  d.Block()->FieldList->Get(1)->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a ,c = CASE WHEN b = 2 THEN 'n' END ,d FROM t");
  std::string tree = d.Tree();
  EXPECT_NE(tree.find("  FIELDS [4]\n    a [3]\n    c = (Case expression) [13]\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("'n' [2]\n    d [3]\n"), std::string::npos) << tree;

  // A CASE without a parent has no list or condition in which the edited one could be put, so
  // Modify throws instead of opening an editor.
  TSQLCaseList loose;
  EXPECT_THROW(loose.Modify(), ESQLModelError);
}

// What the join editor does on OK for a new join.
auto JoinEditorWriting(const std::string& joinText, const std::string& leftRef) {
  return [joinText, leftRef](const std::string&, TSQLJoinedList* joins, TSQLTableList* from) {
    // When the FROM list is handed over, it is emptied because its table moves into the join as
    // the left side. Left in the list, "customers c" would be named twice.
    if (from) from->Clear();
    return joins->ParseJoin(joinText, leftRef) == 0;
  };
}

// A table dropped on a block of one plain table or of joins only opens the join editor. OK adds a
// join; Cancel still adds the table, as a plain FROM item. Wherever the result is not a single
// chain of joins, the joins are turned into plain tables with WHERE conditions.
TEST(SqlActions, AddTableGoesThroughTheJoinEditor) {
  struct Case {
    const char* sql;
    const char* table; // dropped
    bool accept;
    const char* joinText;
    // The table that the new join starts from. If it is in the existing chain, the chain grows;
    // "stock x" is not, which breaks it up.
    const char* leftRef;
    const char* rendered;
    const char* tree; // lines the tree holds afterwards
    bool told;        // the user is told that joins became WHERE conditions
  } cases[] = {
      {"select c.name from customers c", "orders o", true, "inner join orders o on c.id = o.cid", "customers c",
       "SELECT c.name FROM customers AS c INNER JOIN orders AS o ON c.id = o.cid",
       "  FIELDS [4]\n    c.name [3]\n  JOINS [12]\n    (Join expression) [7]\n", false},
      {"select c.name from customers c", "orders o", false, "", "", "SELECT c.name FROM customers AS c ,orders AS o",
       "  FROM [11]\n    customers AS c [5]\n    orders AS o [5]\n", false},
      // only joins: the new table is joined to the chain's last table
      {"select c.name from customers c join orders o on c.id = o.cid", "items i", true,
       "left join items i on o.id = i.oid", "orders o",
       "SELECT c.name FROM customers AS c INNER JOIN orders AS o ON c.id = o.cid LEFT JOIN items AS i ON o.id = "
       "i.oid",
       "  JOINS [12]\n    (Join expression) [7]\n", false},
      // joined to a table outside the chain: no chain, WHERE conditions
      {"select c.name from customers c join orders o on c.id = o.cid", "items i", true,
       "left join items i on x.k = i.k", "stock x",
       "SELECT c.name FROM customers AS c ,orders AS o ,stock AS x ,items AS i WHERE c.id = o.cid AND x.k = i.k",
       "  FROM [11]\n    customers AS c [5]\n", true},
      // cancelled while the block holds joins: they become WHERE conditions
      {"select c.name from customers c join orders o on c.id = o.cid", "items i", false, "", "",
       "SELECT c.name FROM items AS i ,customers AS c ,orders AS o WHERE c.id = o.cid", "  WHERE [1]\n", false},
  };
  for (const Case& c : cases) {
    Designed d(c.sql);
    // Read before AddTable, since the call itself may add a join and change the answer.
    bool onePlain = d.Block()->Joins->Count() == 0;
    std::string table;
    TSQLTableList* from = nullptr;
    d.window.addJoin = [&](const std::string& text, TSQLJoinedList* joins, TSQLTableList* list) {
      table = text;
      from = list;
      // When the row says Cancel, the part after && is not run, so the model stays untouched and
      // the editor returns false.
      return c.accept && JoinEditorWriting(c.joinText, c.leftRef)(text, joins, list);
    };
    // Zero also for a cancelled editor, because the table is added in either case.
    ASSERT_EQ(d.st.AddTable(c.table, &d.window), 0) << c.sql;
    EXPECT_EQ(table, c.table);
    EXPECT_EQ(from != nullptr, onePlain) << c.sql;
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.sql;
    EXPECT_TRUE(d.st.TakeModified());
    std::string tree = d.Tree();
    EXPECT_NE(tree.find(c.tree), std::string::npos) << c.sql << "\n" << tree;
    // The user is told only when an accepted join breaks the chain. Cancelling over existing joins
    // turns them into conditions as well, but without a message.
    EXPECT_EQ(d.window.messages.size(), c.told ? 1u : 0u) << c.sql;
    if (c.told) { EXPECT_EQ(d.window.messages[0], SQLMsg(23) + "\n\r" + SQLMsg(24)); }
    MemoryTree fresh;
    d.st.ShowInTree(&fresh);
    EXPECT_EQ(tree, Dump(fresh.root)) << c.sql;
  }

  // Two plain tables: no editor, the table is appended.
  Designed d("select a from t, u");
  bool opened = false;
  d.window.addJoin = [&](const std::string&, TSQLJoinedList*, TSQLTableList*) { return opened = true; };
  ASSERT_EQ(d.st.AddTable("v", &d.window), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t ,u ,v");
  // A text that cannot be read as a table comes back as an error code, with no editor opened.
  EXPECT_EQ(d.st.AddTable("a b c d", &d.window), kSQLErrTable);
}

// Covers the three ways a join can be placed or edited: made from tables already in FROM, changed
// so that the chain breaks, and changed so that it still holds.
TEST(SqlActions, JoinMenus) {
  // Adding a join between two of the FROM tables takes them out of the list.
  Designed d("select a from t, u, v");
  d.window.addJoin = JoinEditorWriting("inner join u on t.k = u.k", "t");
  d.window.choices = {"Add 'Join' exp"};
  d.Block()->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t INNER JOIN u ON t.k = u.k ,v");
  EXPECT_EQ(d.window.posted, 1);
  EXPECT_EQ(Render(d.st.GetSQLText()), d.st.GetSQLText());

  // Modifying a join so that it no longer chains turns the joins into WHERE.
  Designed m("select a from t join u on t.k = u.k join v on u.j = v.j");
  // The second join now runs from x to w, and neither is in the chain of t and u. Its condition is
  // left alone, so "u.j = v.j" turns up unchanged in the WHERE.
  m.window.modifyJoin = [](TSQLJoinedTable* join) {
    EXPECT_EQ(join->ParseRightTable("w"), 0);
    EXPECT_EQ(join->ParseLeftTable("x"), 0);
    join->SetJoinType("left join");
    return true;
  };
  m.window.choices = {"Modify join condiction"};
  m.Block()->Joins->Get(1)->ShowPopupMenu();
  // As plain tables and conditions the joins lose their type: nothing of the LEFT JOIN just set is
  // left in the text.
  EXPECT_EQ(m.st.GetSQLText(), "SELECT a FROM t ,u ,x ,w WHERE t.k = u.k AND u.j = v.j");
  EXPECT_EQ(m.window.messages.size(), 1u);
  EXPECT_EQ(m.window.posted, 0);

  // A modified join that still chains is re-oriented in place.
  Designed k("select a from t join u on t.k = u.k");
  k.window.modifyJoin = [](TSQLJoinedTable* join) {
    join->SetJoinType("left join");
    return true;
  };
  k.window.choices = {"Modify join condiction"};
  k.Block()->Joins->Get(0)->ShowPopupMenu();
  EXPECT_EQ(k.st.GetSQLText(), "SELECT a FROM t LEFT JOIN u ON t.k = u.k");
  EXPECT_TRUE(k.window.messages.empty());
  EXPECT_NE(k.Tree().find("      LEFT JOIN  [7]\n"), std::string::npos) << k.Tree();
}

TEST(SqlActions, QueryWizardAndSubqueryResult) {
  Designed d("select a from t");
  d.window.wizardText = "select b from u u";
  d.window.choices = {"Add SQL expression"};
  d.Block()->ShowPopupMenu();
  // The new block is joined by a plain UNION, as AddBlock sets the union's Value to true and
  // GetSQLText writes UNION ALL only for false.
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t UNION SELECT b FROM u AS u");
  EXPECT_TRUE(d.st.TakeModified());
  EXPECT_NE(d.Tree().find("UNION [2]\n(Select statement) [0]\n"), std::string::npos);

  // An unfinished SELECT. AddBlock parses before it adds the union or the block, so a refusal
  // leaves both lists as they were and the count stays at 2.
  d.window.wizardText = "select b from";
  d.window.choices = {"Add SQL expression"};
  d.Block()->ShowPopupMenu();
  ASSERT_EQ(d.window.messages.size(), 1u);
  EXPECT_EQ(d.window.messages[0], SQLMsg(37));
  EXPECT_EQ(d.st.Blocks.size(), 2u);

  Designed s("select a from t where x in (select k from u where u.z = 1)");
  s.window.choices = {"Show sub-query result"};
  s.Block()->Where->GetOperand(0)->ShowPopupMenu();
  // Only the inner SELECT is run, without "x IN" and the brackets around it.
  EXPECT_EQ(s.window.results, std::vector<std::string>{"shop: SELECT k FROM u WHERE u.z = 1"});
  EXPECT_FALSE(s.st.TakeModified());
}

TEST(SqlActions, NoDesignerWindowNoMenu) {
  // Made directly and not through Designed, so the nodes find no window to show a menu in. The
  // calls below must return without a crash and leave the text unchanged.
  TSQLStatement st;
  ASSERT_EQ(st.Parse("select a from t where x = 1 group by a"), 0);
  // The query component's statement has no window: menus do nothing.
  st.Blocks[0]->ShowPopupMenu();
  st.Blocks[0]->GroupBy->ShowPopupMenu();
  st.Blocks[0]->Where->GetOperand(0)->ShowPopupMenu();
  EXPECT_EQ(st.GetSQLText(), "SELECT a FROM t WHERE x = 1 GROUP BY a");
}

} // namespace
