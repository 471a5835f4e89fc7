// The model side of the editor dialogs: what they list on open and what their
// OK does to the statement, driven through the nodes' actions where they open.
#include <gtest/gtest.h>

#include "designerdouble.h"
#include "sqldesign/sqleditors.h"
#include "sqldesign/sqlmsg.h"
#include "sqltest.h"

using namespace qxsd;
using sqltest::Designed;
using sqltest::Render;
using sqltest::ShopTables;

namespace {

using Strings = std::vector<std::string>;

// The join editor is run as AddTable opens it, once per join style. The style number picks the
// join word that ends up in the text: 0 writes INNER, 1 LEFT, 3 RIGHT, 5 FULL and 7 CROSS, the
// last without an ON part even though fields and an operator are passed in.
TEST(SqlEditors, JoinEditorOnADroppedTable) {
  struct Case {
    int style;
    const char* rendered;
  } cases[] = {
      {0, "SELECT c.name FROM customers AS c INNER JOIN orders AS orders ON c.id = orders.cid"},
      {1, "SELECT c.name FROM customers AS c LEFT JOIN orders AS orders ON c.id = orders.cid"},
      {3, "SELECT c.name FROM customers AS c RIGHT JOIN orders AS orders ON c.id = orders.cid"},
      {5, "SELECT c.name FROM customers AS c FULL JOIN orders AS orders ON c.id = orders.cid"},
      {7, "SELECT c.name FROM customers AS c CROSS JOIN orders AS orders"},
  };
  for (const Case& c : cases) {
    Designed d("select c.name from customers c");
    ShopTables(d);
    TSQLJoinEdit edit;
    // Takes the place of the dialog and runs inside AddTable. The editor object is declared
    // outside the callback so that Accepted can still be read after AddTable has returned.
    d.window.addJoin = [&](const std::string& table, TSQLJoinedList* joins, TSQLTableList* from) {
      edit.SetupNew(&d.window, table, joins, from);
      EXPECT_EQ(edit.RightFields, (Strings{"orders.id", "orders.cid", "orders.amount"}));
      EXPECT_EQ(edit.LeftFields.size(), 6u);
      EXPECT_TRUE(edit.RightAndCrossEnabled);
      return edit.Accept("customers.id", "=", "orders.cid", c.style) == 0;
    };
    ASSERT_EQ(d.st.AddTable("orders orders", &d.window), 0);
    EXPECT_TRUE(edit.Accepted);
    // The fields are picked by table name but written by alias: customers.id becomes c.id because
    // the statement has customers as c. The dropped text "orders orders" makes the alias equal to
    // the table name, so orders.cid looks the same in both forms.
    EXPECT_EQ(d.st.GetSQLText(), c.rendered);
    EXPECT_EQ(Render(c.rendered), c.rendered); // parses again
    std::string tree = d.Tree();
    // With its only table moved into the join, the FROM node has to be gone from the tree, and
    // customers must appear below the join expression instead.
    EXPECT_EQ(tree.find("FROM [11]"), std::string::npos) << tree;
    EXPECT_NE(tree.find("  JOINS [12]\n    (Join expression) [7]\n      customers AS c [5]\n"), std::string::npos)
        << tree;
  }
}

TEST(SqlEditors, JoinEditorRefusesWithoutChanging) {
  Designed d("select c.name from customers c");
  ShopTables(d);
  TSQLJoinEdit edit;
  edit.SetupNew(&d.window, "orders", d.Block()->Joins.get(), d.Block()->TableList.get());
  // CanAccept is static and needs no set-up editor, so the input can be judged before anything is
  // written. Here the operator is missing, which an inner join cannot do without.
  EXPECT_FALSE(TSQLJoinEdit::CanAccept("customers.id", "", "orders.cid", 0));
  EXPECT_FALSE(TSQLJoinEdit::CanAccept("customers.id", "=", "orders.cid", 2)); // no such style
  EXPECT_EQ(edit.Accept("customers.id", "", "orders.cid", 0), kSQLErrJoin);
  // A table text the join parser refuses keeps the FROM list.
  EXPECT_EQ(edit.Accept("a b.id", "=", "orders.cid", 0), kSQLErrTable);
  // Neither refused Accept may leave a trace: customers is still a plain FROM table and no
  // half-made join has been added to the list.
  EXPECT_FALSE(edit.Accepted);
  EXPECT_EQ(d.st.GetSQLText(), "SELECT c.name FROM customers AS c");
  EXPECT_EQ(TSQLJoinEdit::HelpText(5), SQLMsg(121));
  // A style number without a join gives an empty help text instead of an error.
  EXPECT_EQ(TSQLJoinEdit::HelpText(2), "");
}

// SetupModify takes an existing join apart into left field, operator and right field, naming them
// by table and not by alias: c.id = o.cid opens as customers.id, = and orders.cid. A cross join
// has no condition to take apart, so its three texts are empty and just the style, 7, is filled
// in.
TEST(SqlEditors, JoinEditorModifies) {
  struct Case {
    const char* sql;
    int join;
    const char* left;
    const char* op;
    const char* right;
    int style;
    // The expected RightAndCrossEnabled. It is false in the third case, where the join being
    // edited is the second of its list; the first join of a list may become a right or cross join.
    bool rightAndCross;
  } cases[] = {
      {"select a from customers c join orders o on c.id = o.cid", 0, "customers.id", "=", "orders.cid", 0, true},
      // written the other way round: each field keeps its own table
      {"select a from customers c left outer join orders o on o.cid >= c.id", 0, "orders.cid", ">=", "customers.id", 1,
       true},
      {"select a from customers c join orders o on c.id = o.cid right join items i on o.id <> i.oid", 1, "orders.id",
       "<>", "items.oid", 3, false},
      {"select a from customers c cross join orders o", 0, "", "", "", 7, true},
  };
  for (const Case& c : cases) {
    Designed d(c.sql);
    ShopTables(d);
    TSQLJoinEdit edit;
    edit.SetupModify(&d.window, d.Block()->Joins->Get(c.join));
    EXPECT_EQ(edit.Left, c.left) << c.sql;
    EXPECT_EQ(edit.Operator, c.op) << c.sql;
    EXPECT_EQ(edit.Right, c.right) << c.sql;
    EXPECT_EQ(edit.Style, c.style) << c.sql;
    EXPECT_EQ(edit.RightAndCrossEnabled, c.rightAndCross) << c.sql;
  }

  // Through the join's menu: the condition keeps the tables' aliases.
  Designed d("select a from customers c left outer join orders o on c.id = o.cid");
  ShopTables(d);
  d.window.modifyJoin = [&](TSQLJoinedTable* join) {
    TSQLJoinEdit edit;
    edit.SetupModify(&d.window, join);
    // Left and Right go back exactly as SetupModify filled them, in table form, and Accept has to
    // translate them. Only the operator differs, so the expected text changes from = to <> and
    // nowhere else.
    return edit.Accept(edit.Left, "<>", edit.Right, edit.Style) == 0;
  };
  d.window.choices = {"Modify join condiction"};
  d.Block()->Joins->Get(0)->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM customers AS c LEFT JOIN orders AS o ON c.id <> o.cid");
  // A change made through a node's menu must mark the statement as modified, just like one made on
  // the statement itself.
  EXPECT_TRUE(d.st.TakeModified());

  // Made a cross join, it loses its condition (a cross join has none).
  d.window.modifyJoin = [&](TSQLJoinedTable* join) {
    TSQLJoinEdit edit;
    edit.SetupModify(&d.window, join);
    return edit.Accept(edit.Left, edit.Operator, edit.Right, 7) == 0;
  };
  d.window.choices = {"Modify join condiction"};
  d.Block()->Joins->Get(0)->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM customers AS c CROSS JOIN orders AS o");
  // Parsing and rendering the result gives the same text again, so what the editor wrote is SQL
  // that the model can read back.
  EXPECT_EQ(Render(d.st.GetSQLText()), d.st.GetSQLText());
}

// Picks come in the order of the FROM list. A table with an alias is listed as "alias ( table )"
// and its fields carry the alias, so customers as c gives c.id; a table without one uses its own
// name in both places.
TEST(SqlEditors, TablePickerShowsAliases) {
  Designed d("select c.name from customers c, orders where c.id = orders.cid");
  ShopTables(d);
  std::vector<TSQLTablePick> picks = PickTables(&d.window, d.Block());
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[0].Entry, "c ( customers )");
  EXPECT_EQ(picks[0].Fields, (Strings{"c.id", "c.name", "c.city"}));
  EXPECT_EQ(picks[1].Entry, "orders");
  EXPECT_EQ(picks[1].Fields[1], "orders.cid");
}

// The editor writes one operand of a compound condition. A new operand goes to the end, joined by
// AND or OR according to isAnd, while an existing one is replaced in its place: in the last case
// operand 0 turns from x = 1 into x > 7 and y = 2 stays behind it.
TEST(SqlEditors, ExpressionEditorWritesOperands) {
  struct Case {
    const char* sql;
    int operand; // -1: a new one
    const char* text;
    bool isAnd;
    // Whether the AND/OR choice is offered. The first operand of an empty WHERE has nothing to be
    // joined to, and operand 0 being modified has nothing in front of it, so both expect false; an
    // operand added behind x = 1 expects true.
    bool showOperator;
    const char* rendered;
  } cases[] = {
      {"select a from t", -1, "x = 1", true, false, "SELECT a FROM t WHERE x = 1"},
      {"select a from t where x = 1", -1, "(y = 2)", false, true, "SELECT a FROM t WHERE x = 1 OR y = 2"},
      {"select a from t where x = 1", -1, "y = 2 or z = 3", true, true,
       "SELECT a FROM t WHERE x = 1 AND ( y = 2 OR z = 3 )"},
      {"select a from t where x = 1", -1, "k in (select k from u)", true, true,
       "SELECT a FROM t WHERE x = 1 AND k IN (SELECT k FROM u)"},
      {"select a from t where x = 1", -1, "case when b = 1 then 1 else 0 end = 1", true, true,
       "SELECT a FROM t WHERE x = 1 AND case when b = 1 then 1 else 0 end = 1"},
      {"select a from t where x = 1 and y = 2", 0, "x > 7", true, false, "SELECT a FROM t WHERE x > 7 AND y = 2"},
  };
  for (const Case& c : cases) {
    Designed d(c.sql);
    // The block has a Where object even when the statement has no WHERE clause; the first case
    // relies on this to open the menu on an empty condition.
    TSQLCompoundExp* where = d.Block()->Where.get();
    TSQLBaseExp* operand = c.operand >= 0 ? where->GetOperand(c.operand) : nullptr;
    d.window.expressionEditor = [&](TSQLCompoundExp* cond, TSQLBaseExp* op, int& index) {
      TSQLExpressionEdit edit;
      edit.Setup(&d.window, cond, op);
      EXPECT_EQ(edit.ShowOperator, c.showOperator) << c.sql;
      // A new operand comes in as null, so there is an opening text to compare only when an
      // operand is being modified.
      if (op) { EXPECT_EQ(edit.Text, op->GetSQLText()); }
      int r = edit.Accept(c.text, c.isAnd);
      // The operand's position goes back to the menu action through the index reference, so it has
      // to be set before the callback returns.
      index = edit.OperandIndex;
      return r == 0 && edit.Accepted;
    };
    // The node decides what can be done: an operand's own menu modifies it, while adding is an
    // entry in the menu of the condition that will hold the new operand.
    d.window.choices = {operand ? "Modify expression" : "Add general expression"};
    if (operand)
      operand->ShowPopupMenu();
    else
      where->ShowPopupMenu();
    // Brackets follow the meaning and not the typing. "(y = 2)" is written bare, as one comparison
    // needs none, while "y = 2 or z = 3" added with AND gets a pair, because AND would otherwise
    // bind to y = 2 alone.
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.sql;
    // The tree matches the model (a predicate's operator is upper-cased
    // once the statement is rendered).
    std::string tree = LowerText(d.Tree());
    // The tree as the action left it is compared with one built from nothing out of the same
    // statement, so a missing, stale or doubled node shows up as a difference.
    sqltest::MemoryTree fresh;
    d.st.ShowInTree(&fresh);
    EXPECT_EQ(tree, LowerText(sqltest::Dump(fresh.root))) << c.sql;
  }

  // A text that does not parse leaves the operand where it was.
  Designed d("select a from t where x = 1 and y = 2");
  TSQLExpressionEdit edit;
  edit.Setup(&d.window, d.Block()->Where.get(), d.Block()->Where->GetOperand(0));
  // The code of the nested SELECT comes through to the editor: with nothing after its FROM it
  // answers kSQLErrNoSource, and ErrorText holds the message to show.
  EXPECT_EQ(edit.Accept("k in (select k from)", true), kSQLErrNoSource);
  EXPECT_EQ(edit.ErrorText, SQLMsg(37));
  // Blank text is refused too, so emptying the text does not delete the operand.
  EXPECT_EQ(edit.Accept("   ", true), kSQLErrRefused);
  EXPECT_FALSE(edit.Accepted);
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t WHERE x = 1 AND y = 2");
}

TEST(SqlEditors, CaseEditor) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // A new CASE operand: two pairs and an ELSE; an incomplete row is left out.
  Designed d("select a from t where x = 1");
  d.window.caseEditor = [&](TSQLObject* parent, TSQLCaseList* node, int& index) {
    TSQLCaseEdit edit;
    edit.Setup(&d.window, parent, node);
    EXPECT_TRUE(edit.ShowOperator);
    EXPECT_FALSE(edit.ShowAlias);
    // The THEN of the third row is a single blank, which counts as missing, so no WHEN 3 is
    // written. The false at the end joins the new operand to x = 1 with OR.
    int r = edit.Accept("k", {{"1", "'a'"}, {"2", "'b'"}, {"3", " "}}, "0", "", false);
    index = edit.NodeIndex;
    return r == 0;
  };
  d.window.choices = {"Add 'CASE' expression"};
  d.Block()->Where->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t WHERE x = 1 OR CASE k WHEN 1 THEN 'a' WHEN 2 THEN 'b' ELSE 0 END");
  EXPECT_NE(d.Tree().find("  WHERE [1]\n"), std::string::npos);

  // A CASE field opens with its parts and keeps its place when modified.
  Designed f("select a, c = case when b = 1 then 'y' else 'n' end, d from t");
  TSQLCaseEdit edit;
  // Index 1 is the field written as c = case ... end. The cast relies on the parser having made a
  // TSQLCaseField of it; a plain field at this index would make it invalid.
  auto* field = static_cast<TSQLCaseField*>(f.Block()->FieldList->Get(1));
  edit.Setup(&f.window, f.Block()->FieldList.get(), field);
  EXPECT_TRUE(edit.ShowAlias);
  EXPECT_FALSE(edit.ShowOperator);
  EXPECT_EQ(edit.AliasText, "c");
  // This CASE has no operand behind the word CASE, so CaseText is empty and the pair carries the
  // whole condition, b = 1, instead of a bare value.
  EXPECT_EQ(edit.CaseText, "");
  EXPECT_EQ(edit.ElseText, "'n'");
  EXPECT_EQ(edit.Pairs, (Pairs{{"b = 1", "'y'"}}));
  // The empty ELSE text removes the ELSE part and c2 takes over from the alias c. NodeIndex stays
  // 1, so the field is still between a and d.
  ASSERT_EQ(edit.Accept("", {{"b = 1", "'y'"}, {"b = 2", "'z'"}}, "", "c2", true), 0);
  EXPECT_EQ(edit.NodeIndex, 1);
  EXPECT_EQ(f.st.GetSQLText(), "SELECT a ,c2 = CASE WHEN b = 1 THEN 'y' WHEN b = 2 THEN 'z' END ,d FROM t");

  // No complete pair, or no name for a field: refused, nothing changes.
  TSQLCaseEdit again;
  again.Setup(&f.window, f.Block()->FieldList.get(), static_cast<TSQLCaseList*>(f.Block()->FieldList->Get(1)));
  // Each call breaks one rule only, and the codes tell them apart: a pair without its THEN answers
  // kSQLErrRefused, and a complete pair with a blank alias answers kSQLErrField.
  EXPECT_EQ(again.Accept("", {{"b = 1", ""}}, "0", "c", true), kSQLErrRefused);
  EXPECT_EQ(again.Accept("", {{"b = 1", "1"}}, "", " ", true), kSQLErrField);
  EXPECT_EQ(f.st.GetSQLText(), "SELECT a ,c2 = CASE WHEN b = 1 THEN 'y' WHEN b = 2 THEN 'z' END ,d FROM t");
}

// Entries move between Source, which holds the select fields that are not grouped by, and Group. A
// field with an expression is listed by its alias with the calculated-field mark, so count(*) n
// shows as n.
TEST(SqlEditors, GroupEditorMovesEntries) {
  Designed d("select c.name, c.city, count(*) n from customers c group by c.city");
  ShopTables(d);
  d.window.groupEditor = [&](TSQLGroupList* list) {
    TSQLGroupEdit edit;
    edit.Setup(&d.window, list);
    EXPECT_EQ(edit.Group, (Strings{"c.city"}));
    EXPECT_EQ(edit.Source, (Strings{"c.name", "n AS [Calculated field]"}));
    // Appends c.name to Group, making it c.city, c.name. Remove(0) then takes c.city out and puts
    // it at the end of Source under its table name, customers.city, which is why Add(1) below
    // finds it there.
    edit.Add(0);
    edit.Add(5); // no such entry: nothing
    edit.Remove(0);
    EXPECT_EQ(edit.Group, (Strings{"c.name"}));
    EXPECT_EQ(edit.Source, (Strings{"n AS [Calculated field]", "customers.city"}));
    edit.Add(1); // back in its alias form
    edit.Accept();
    return edit.Accepted;
  };
  d.window.choices = {"Add / Modify group expression"};
  d.Block()->GroupBy->ShowPopupMenu();
  // GROUP BY follows the order of Group, so c.name now leads although c.city was the only entry at
  // first.
  EXPECT_EQ(d.st.GetSQLText(), "SELECT c.name ,c.city ,count( * ) AS n FROM customers AS c GROUP BY c.name,c.city");
  EXPECT_NE(d.Tree().find("  GROUP BY [4]\n    c.name [3]\n    c.city [3]\n"), std::string::npos) << d.Tree();
}

TEST(SqlEditors, OrderEditorNumbersAndDirections) {
  struct Case {
    const char* sql;
    // The expected UseNumber. One number is enough to set it: the third case mixes 0 and 9 with
    // a.x desc, loses the two numbers that match no field, and has a.x written as 1 DESC.
    bool useNumber;
    const char* rows; // text and direction per row
    const char* rendered;
  } cases[] = {
      {"select a.x, a.y, a.z from t a order by 2 desc", true, "a.y-",
       "SELECT a.x ,a.y ,a.z FROM t AS a ORDER BY 2 DESC"},
      {"select a.x, a.y, a.z from t a order by 3", true, "a.z+", "SELECT a.x ,a.y ,a.z FROM t AS a ORDER BY 3"},
      // numbers outside the select list are dropped; the other rows keep their direction
      {"select a.x, a.y from t a order by 0, a.x desc, 9", true, "a.x-", "SELECT a.x ,a.y FROM t AS a ORDER BY 1 DESC"},
      {"select a.x, a.y from t a order by a.y desc, a.x", false, "a.y-a.x+",
       "SELECT a.x ,a.y FROM t AS a ORDER BY a.y DESC , a.x"},
  };
  for (const Case& c : cases) {
    Designed d(c.sql);
    d.window.tables["t"] = {"x", "y", "z"};
    TSQLOrderEdit edit;
    edit.Setup(&d.window, d.Block()->OrderBy.get());
    EXPECT_EQ(edit.UseNumber, c.useNumber) << c.sql;
    std::string rows;
    // Packs all rows into one text, + for ascending and - for descending, so a.y desc, a.x reads
    // "a.y-a.x+".
    for (auto& [text, asc] : edit.Rows) rows += text + (asc ? "+" : "-");
    EXPECT_EQ(rows, c.rows) << c.sql;
    edit.Accept();
    EXPECT_EQ(d.st.GetSQLText(), c.rendered) << c.sql;
  }

  // Added entries are ascending, in the alias form; a row turned descending stays so.
  Designed d("select a.x, a.y from t a order by a.y");
  d.window.tables["t"] = {"x", "y"};
  d.window.orderEditor = [&](TSQLOrderBy* list) {
    TSQLOrderEdit edit;
    edit.Setup(&d.window, list);
    EXPECT_EQ(edit.Source, (Strings{"t.x"})); // t.y is ordered already
    edit.Add(0);
    // Row 0 is the a.y that was in the statement from the start; the added a.x went behind it and
    // stays ascending.
    edit.Rows[0].second = false;
    edit.Accept();
    return edit.Accepted;
  };
  d.window.choices = {"Add / Modify order expression"};
  d.Block()->OrderBy->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a.x ,a.y FROM t AS a ORDER BY a.y DESC , a.x");
  EXPECT_NE(d.Tree().find("  ORDER BY [10]\n    a.y (DESCENDING) [3]\n    a.x (ASCENDING) [3]\n"), std::string::npos);
}

// Setup fills the editor with copies, and the statement's own field list is not touched before
// Accept. The first block makes its edits and leaves without Accept; the second makes them again
// and confirms them.
TEST(SqlEditors, FieldEditorWorksOnCopies) {
  Designed d("select c.id, c.name, price * 2 as doubled from customers c");
  ShopTables(d);
  TSQLFieldList* list = d.Block()->FieldList.get();
  {
    TSQLFieldEdit edit;
    edit.Setup(list, d.window.GetFieldNames(""));
    EXPECT_EQ(edit.Captions, (Strings{"c.id", "c.name", "doubled AS [Calculated field]"}));
    EXPECT_EQ(edit.Available.size(), 6u); // the window names tables, the list aliases
    ASSERT_EQ(edit.AddAvailable(2), 0);   // customers.city
    EXPECT_EQ(edit.Captions.back(), "c.city");
    ASSERT_EQ(edit.Write(0, "c.id + 1", "next"), 0);
    // cancelled: the list is as it was
  }
  EXPECT_EQ(d.st.GetSQLText(), "SELECT c.id ,c.name ,price * 2 AS doubled FROM customers AS c");

  TSQLFieldEdit edit;
  edit.Setup(list, d.window.GetFieldNames(""));
  // Show answers the alias first and the expression second.
  EXPECT_EQ(edit.Show(2), (std::pair<std::string, std::string>{"doubled", "price * 2"}));
  ASSERT_EQ(edit.AddAvailable(2), 0);
  ASSERT_EQ(edit.Write(0, "c.id + 1", "next"), 0);
  // Index -1 appends a field, where 0 or more replaces the one at that index. The text decides the
  // kind of field: a SELECT is written in brackets with AS top, and a CASE below is written as
  // oslo = CASE.
  ASSERT_EQ(edit.Write(-1, "select max(amount) from orders", "top"), 0);
  ASSERT_EQ(edit.Write(-1, "case when c.city = 'Oslo' then 1 else 0 end", "oslo"), 0);
  EXPECT_EQ(edit.Write(-1, "a b c", ""), kSQLErrField);
  EXPECT_EQ(edit.ErrorText, "Invalid field expression \"a b c\"");
  // The refused "a b c" added nothing, so the list was next, c.name, doubled, c.city, top, oslo.
  // Taking out index 1 moves the rest up by one, which puts top at 3 and oslo at 4.
  edit.RemoveField(1); // c.name goes back to the available entries
  EXPECT_EQ(edit.Available.back(), "c.name");
  EXPECT_EQ(edit.Show(3).first, "top");
  EXPECT_EQ(edit.Show(3).second, "SELECT max(amount) FROM orders");
  // The text comes back as the model writes it, with keywords in upper case, and not as it was
  // typed.
  EXPECT_EQ(edit.Show(4), (std::pair<std::string, std::string>{"oslo", "CASE WHEN c.city = 'Oslo' THEN 1 ELSE 0 END"}));
  edit.Accept();
  std::string sql = d.st.GetSQLText();
  EXPECT_EQ(sql,
            "SELECT c.id + 1 AS next ,price * 2 AS doubled ,c.city , (SELECT max(amount) FROM orders) AS top ,oslo = "
            "CASE WHEN c.city = 'Oslo' THEN 1 ELSE 0 END FROM customers AS c");
  EXPECT_EQ(Render(sql), sql);
}

// Take moves a field from the remaining ones to the end of NewOrder, and Back puts one at the end
// of the remaining ones. Take(2) and Take(0) give c, a with b left over; Back(0) returns c behind
// b, so two more Take(0) calls complete a, b, c.
TEST(SqlEditors, ReorderNeedsEveryField) {
  Designed d("select a, b, c from t");
  d.window.reorder = [&](TSQLFieldList* list) {
    TSQLReorderEdit edit;
    edit.Setup(list);
    edit.Take(2);
    edit.Take(0);
    EXPECT_FALSE(edit.CanAccept());
    edit.Accept(); // refused while a field remains
    EXPECT_FALSE(edit.Accepted);
    edit.Back(0);
    edit.Take(0);
    edit.Take(0);
    EXPECT_EQ(edit.NewOrder, (Strings{"a", "b", "c"}));
    // Returns a to the emptied remaining list and takes it again, which moves it to the end: b, c,
    // a.
    edit.Back(0);
    edit.Take(0);
    EXPECT_EQ(edit.NewOrder, (Strings{"b", "c", "a"}));
    edit.Accept();
    return edit.Accepted;
  };
  d.window.choices = {"Reorder field"};
  d.Block()->FieldList->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT b ,c ,a FROM t");
  EXPECT_NE(d.Tree().find("  FIELDS [4]\n    b [3]\n    c [3]\n    a [3]\n"), std::string::npos);
}

// The wizard puts the alias in front of each field, or the table name when the alias is blank. Its
// text is then parsed as a new block, which the menu action joins to the first with a plain UNION.
TEST(SqlEditors, QueryWizardText) {
  Designed d("select a from t");
  d.window.tables["T"] = {"NAME", "CITY"};
  Strings fields = WizardFields(&d.window, "T", "A");
  EXPECT_EQ(fields, (Strings{"A.NAME", "A.CITY"}));
  EXPECT_EQ(WizardSQLText("T", "A", fields[0] + "," + fields[1]), "select A.NAME,A.CITY from T A");
  EXPECT_EQ(WizardFields(&d.window, "T", " "), (Strings{"T.NAME", "T.CITY"}));
  // The blank that sets off the alias stays when the alias is empty, so the text ends in one.
  EXPECT_EQ(WizardSQLText("T", "", "T.NAME"), "select T.NAME from T ");
  d.window.wizardText = WizardSQLText("T", "A", "A.NAME");
  d.window.choices = {"Add SQL expression"};
  d.Block()->ShowPopupMenu();
  EXPECT_EQ(d.st.GetSQLText(), "SELECT a FROM t UNION SELECT A.NAME FROM T AS A");
}

} // namespace
