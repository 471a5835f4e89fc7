/*
 * Parses SQL text into the statement model, writes it back and compares the two, from single
 * tables and fields up to whole unions. Parse answers 0 or an error code, and GetSQLText writes
 * one normal form of the text, which has to parse to itself again. Other tests change the model
 * between these steps, by chaining joins, moving them into WHERE or adding blocks, and judge the
 * change by the text that results. Render does both steps in one call and gives "ERROR 0x..." with
 * the code for a refused text, so one table of cases can hold both outcomes.
 */
#include <gtest/gtest.h>

#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"
#include "sqltest.h"

using namespace qxsd;
using sqltest::Render;

namespace {

TEST(SqlLeaves, TablesFieldsAndHeads) {
  struct Case {
    const char* text;
    const char* rendered;
  } tables[] = {{"db.dbo.t x", "db.dbo.t AS x"}, {"t", "t"}, {"t(1) x", "t AS x"}, {"t as x", "t AS x"}};
  // The text is split into name and alias and written with AS whether or not the word was typed. A
  // bracketed part behind the name, as in t(1) x, is dropped.
  for (const Case& c : tables) {
    TSQLPTable t;
    ASSERT_EQ(t.Parse(c.text), 0) << c.text;
    EXPECT_EQ(t.GetSQLText(), c.rendered);
  }
  TSQLPTable bad;
  bad.TableName = "keep";
  EXPECT_EQ(bad.Parse("a b c d"), kSQLErrTable);
  EXPECT_EQ(bad.ErrorText, " Invalid table expression \"a b c d\"");
  EXPECT_EQ(bad.TableName, "keep"); // a failed parse changes nothing else

  TSQLPField f;
  ASSERT_EQ(f.Parse("a.name n"), 0);
  EXPECT_EQ(f.GetSQLText(), "a.name AS n");
  EXPECT_EQ(f.Parse("a b c"), kSQLErrField);
  EXPECT_EQ(f.ErrorText, "Invalid field expression \"a b c\"");

  TSQLSelectAll head;
  // The flag means all rows: a new head holds false and writes DISTINCT, and true writes plain
  // SELECT. In a union the sense is the other way round, with false standing for UNION ALL.
  EXPECT_EQ(head.GetSQLText(), "SELECT DISTINCT");
  head.SetValue(true);
  EXPECT_EQ(head.GetSQLText(), "SELECT");
  TSQLUnionObject u;
  EXPECT_EQ(u.GetSQLText(), "UNION ALL");

  TSQLStringTable into;
  EXPECT_EQ(into.Parse("a b c d"), kSQLErrIntoTable);
  TSQLStringFieldAlias alias;
  EXPECT_EQ(alias.Parse("a b"), kSQLErrGroup);
  EXPECT_EQ(alias.Parse("total"), 0);
}

// operands counts the top level of the parsed condition only, so a nested group counts as one.
// connectors holds the ANDs and ORs between them, one fewer than the operands. The AND of "x
// between 1 and 5" counts as a connector as well, which gives that text two operands.
struct CondCase {
  const char* text;
  const char* rendered;
  int operands;
  int connectors;
};

// AND binds tighter than OR, so a = 1 and b = 2 or c = 3 becomes an OR of a group and c = 3. A run
// of ANDs stays flat, with three operands for three comparisons, while a run of ORs nests to the
// right and keeps two at each level.
TEST(SqlConditions, ParseAndRender) {
  CondCase cases[] = {
      {"x between 1 and 5", "( x between 1 AND 5 )", 2, 1},
      {"(a = 1)", "( a = 1 )", 1, 0},
      {"not (a = 1 or b = 2)", "NOT ( a = 1 OR b = 2 )", 2, 1},
      {"a = 'x or y'", "( a = 'x or y' )", 1, 0},
      {"a = 1 or b = 2 or c = 3", "( a = 1 OR ( b = 2 OR c = 3 ) )", 2, 1},
      {"a = 1 and b = 2 or c = 3", "( ( a = 1 AND b = 2 ) OR c = 3 )", 2, 1},
      {"a = 1 or b = 2 and c = 3", "( a = 1 OR ( b = 2 AND c = 3 ) )", 2, 1},
      {"a = 1 and b = 2 and c = 3", "( a = 1 AND b = 2 AND c = 3 )", 3, 2},
      // a bracketed group after a connector stays one operand
      {"a = 1 and (b = 2 or c = 3)", "( a = 1 AND ( b = 2 OR c = 3 ) )", 2, 1},
      {"a = 1 and not b = 2", "( a = 1 AND not b = 2 )", 2, 1},
  };
  for (const CondCase& c : cases) {
    TSQLCompoundExp e;
    ASSERT_EQ(e.Parse(c.text, 0), 0) << c.text;
    EXPECT_EQ(e.GetSQLText(), c.rendered) << c.text;
    EXPECT_EQ(e.OperandCount(), c.operands) << c.text;
    EXPECT_EQ(int(e.Connectors.size()), c.connectors) << c.text;
  }
}

TEST(SqlConditions, EveryStepConsumesText) {
  // A top-level comma or a dangling AND/OR is an error, never an endless loop.
  for (const char* text : {"a, b", "a = 1, b = 2", "a = 1 and", "and a = 1", "a = 1 or", "a = 1 and and b = 2",
                           "(a = 1 and b = 2), c", "a = 1 or (b, c)"}) {
    TSQLCompoundExp e;
    EXPECT_EQ(e.Parse(text, 0), kSQLErrRefused) << text;
    EXPECT_EQ(e.ErrorText, SQLMsg(45)) << text;
  }
}

TEST(SqlCase, ParseAndRender) {
  TSQLCaseList c;
  ASSERT_EQ(c.Parse("case x when 1 then 'a' when 2 then 'b' else 'c' end", 0), 0);
  EXPECT_EQ(c.CaseOperand->OperandCount(), 1);
  EXPECT_EQ(c.Items.size(), 2u);
  // StrippedText leaves the blanks around 'c' in place, so they belong to the expected text.
  EXPECT_EQ(StrippedText(c.GetElseText()), " 'c' ");
  std::vector<std::string> pairs;
  c.ForEachItem([&](const std::string& w, const std::string& t) { pairs.push_back(w + "|" + t); });
  EXPECT_EQ(pairs, (std::vector<std::string>{"( 1 )|( 'a' )", "( 2 )|( 'b' )"}));

  TSQLCaseField f;
  ASSERT_EQ(f.Parse("c = case when a = 1 then 'y' end", 1), 0);
  EXPECT_EQ(f.GetFieldName(), "c");
  EXPECT_EQ(f.GetSQLText(), "c = CASE  WHEN  a = 1  THEN  'y'  END");

  // only the last top-level THEN splits a pair
  TSQLCaseList nested;
  ASSERT_EQ(nested.Parse("case when a = 1 then (select b from t where c = 'then') end", 0), 0);
  // The second "then" is a quoted text inside the brackets of the subquery, so it must not start
  // another part, and the count stays at one.
  ASSERT_EQ(nested.Items.size(), 1u);

  TSQLCaseList open;
  EXPECT_EQ(open.Parse("case when a = 1 then 2", 0), kSQLErrRefused); // ends before END

  TSQLCaseField bad;
  // A CASE field carries its name in front, as c = case ..., so a name behind END is refused with
  // the field code.
  EXPECT_EQ(bad.Parse("case when a = 1 then 'y' end as c", 1), kSQLErrField);
}

// Join types are numbers: 0 inner, 1 left and 7 cross here. In the parsed list the second join
// starts from b, the right table of the first, so the pairs read a to b and b to c.
TEST(SqlJoins, ParseAndRender) {
  TSQLJoinedList j;
  ASSERT_EQ(j.Parse("a inner join b on a.x = b.y left join c on b.z = c.z", 0), 0);
  ASSERT_EQ(j.Count(), 2);
  EXPECT_EQ(j.Get(0)->GetLeftTableName(), "a");
  EXPECT_EQ(j.Get(0)->GetRightTableName(), "b");
  EXPECT_EQ(j.Get(0)->GetJoinType(), 0);
  EXPECT_EQ(j.Get(1)->GetLeftTableName(), "b");
  EXPECT_EQ(j.Get(1)->GetJoinType(), 1);
  // The join list writes the word FROM itself, and its raw text keeps extra blanks that are part
  // of the comparison.
  EXPECT_EQ(j.GetSQLText(), " FROM a  INNER JOIN  b ON  a.x = b.y   LEFT JOIN  c ON  b.z = c.z   ");

  TSQLJoinedList cross;
  ASSERT_EQ(cross.Parse("a cross join b", 0), 0);
  EXPECT_EQ(cross.Get(0)->GetJoinType(), 7);
  // A cross join has a Condition object too, only without operands.
  EXPECT_EQ(cross.Get(0)->Condition->OperandCount(), 0);

  TSQLJoinedList bad;
  EXPECT_EQ(bad.Parse("a cross join b on a.x = b.y", 0), kSQLErrJoin);
  EXPECT_EQ(bad.ErrorText, "Invalid cross join expression \"a.x = b.y\"");
  // A refused text must leave no join behind, not even the one that was being read.
  EXPECT_EQ(bad.Count(), 0);
  TSQLJoinedList dotted;
  EXPECT_EQ(dotted.Parse("dbo.t join u on t.x = u.x", 0), kSQLErrJoin);
  EXPECT_EQ(dotted.ErrorText, "Invalid join expression \"dbo.t join u on t.x = u.x\"");
}

// Builds joins from (left, type, right) triples.
void MakeJoins(TSQLJoinedList& list, std::initializer_list<std::tuple<const char*, const char*, const char*>> joins) {
  for (auto& [l, type, r] : joins) {
    auto j = std::make_unique<TSQLJoinedTable>();
    j->SetParent(&list);
    j->SetJoinType(type);
    // A failing ASSERT ends this helper only and not the test that called it, which would go on
    // with the joins made so far.
    ASSERT_EQ(j->ParseLeftTable(l), 0);
    ASSERT_EQ(j->ParseRightTable(r), 0);
    list.Joins.push_back(std::move(j));
  }
}

// Writes each join as (left,type,right), so (b,3,c) stands for b RIGHT JOIN c.
std::string Chain(TSQLJoinedList& list) {
  std::string out;
  for (auto& j : list.Joins)
    out += "(" + j->GetLeftTableName() + "," + std::to_string(j->JoinType) + "," + j->GetRightTableName() + ")";
  return out;
}

// ChainJoins puts the joins in an order where each starts with the table the one before ended
// with, turning joins round where needed. Turning swaps the tables and makes LEFT, 1, into RIGHT,
// 3, so that the same rows are kept: b left join c becomes (c,3,b), and a inner join b follows as
// (b,0,a).
TEST(SqlJoins, ChainJoins) {
  TSQLJoinedList a;
  MakeJoins(a, {{"b", "left join", "c"}, {"a", "inner join", "b"}});
  ASSERT_TRUE(a.ChainJoins());
  EXPECT_EQ(Chain(a), "(c,3,b)(b,0,a)");

  TSQLJoinedList b;
  MakeJoins(b, {{"a", "inner join", "b"}, {"c", "left join", "b"}});
  ASSERT_TRUE(b.ChainJoins());
  EXPECT_EQ(Chain(b), "(a,0,b)(b,3,c)");

  TSQLJoinedList c;
  MakeJoins(c, {{"b", "join", "c"}, {"x", "join", "y"}, {"a", "join", "b"}});
  // b to c and a to b meet at b, but x to y shares no table with either, so there is no single
  // chain and the answer is false.
  EXPECT_FALSE(c.ChainJoins());

  TSQLJoinedList d;
  MakeJoins(d, {{"c", "join", "d"}, {"b", "join", "c"}, {"a", "left join", "b"}});
  ASSERT_TRUE(d.ChainJoins());
  // All three joins are turned round here. The inner ones keep type 0, as their sides can be
  // swapped freely; only the left join changes its number.
  EXPECT_EQ(Chain(d), "(d,0,c)(c,0,b)(b,3,a)");
  for (int i = 1; i < d.Count(); ++i)
    EXPECT_EQ(d.Get(i)->GetLeftTableName(), d.Get(i - 1)->GetRightTableName()) << Chain(d);

  // A table joined twice under two aliases: its references are told apart by alias.
  TSQLJoinedList e;
  MakeJoins(e, {{"customers c", "left join", "orders o"}, {"orders o", "inner join", "orders p"}});
  ASSERT_TRUE(e.ChainJoins());
  EXPECT_EQ(e.Get(0)->GetLeftAlias() + e.Get(0)->GetRightAlias() + e.Get(1)->GetLeftAlias() + e.Get(1)->GetRightAlias(),
            "coop");
  TSQLStatement st;
  const char* self =
      "SELECT c.name FROM customers AS c LEFT JOIN orders AS o ON c.id = o.cid INNER JOIN orders AS p ON "
      "o.id = p.id";
  ASSERT_EQ(st.Parse(self), 0);
  // These joins are in chain order already, so applying them must give back the same text, aliases
  // and conditions included.
  ASSERT_TRUE(st.Blocks[0]->Joins->ApplyJoins());
  EXPECT_EQ(st.GetSQLText(), self);
}

// Two ways of taking joins apart. JoinsToWhere dissolves all of them and keeps every condition,
// added behind what WHERE held before. RemoveJoin takes out one join and drops that join's own
// condition.
TEST(SqlJoins, JoinsToWhereAndRemoveJoin) {
  TSQLStatement st;
  ASSERT_EQ(
      st.Parse("select a.x from a inner join b on a.k = b.k or a.j = b.j inner join c on b.m = c.m where a.x = 1"), 0);
  TSQLStable* block = st.Blocks[0].get();
  block->JoinsToWhere();
  EXPECT_EQ(block->Joins->Count(), 0);
  // each ON condition becomes one AND operand, so the OR keeps its meaning
  EXPECT_EQ(st.GetSQLText(), "SELECT a.x FROM a ,b ,c WHERE a.x = 1 AND ( a.k = b.k OR a.j = b.j ) AND b.m = c.m");

  TSQLStatement st2;
  ASSERT_EQ(st2.Parse("select x from a p join b q on p.k = q.k join c on q.m = c.m"), 0);
  TSQLStable* b2 = st2.Blocks[0].get();
  // Removes the join of p and q, so p.k = q.k is lost. The join to c started from q and cannot
  // stand alone: its tables go to the FROM list as well, but its condition, q.m = c.m, is kept in
  // WHERE.
  b2->Joins->RemoveJoin(b2->Joins->Get(0));
  EXPECT_EQ(st2.GetSQLText(), "SELECT x FROM a AS p ,b AS q ,c WHERE q.m = c.m");
  EXPECT_THROW(b2->Joins->RemoveJoin(nullptr), ESQLModelError);
}

struct BlockCase {
  const char* text;
  const char* rendered; // or "ERROR 0x..."
};

// Each clause reports its own code when nothing follows its keyword. A nested select may have
// neither ORDER BY nor INTO, and a table joined in the middle of a FROM list moves to the front
// with its join: t, u join v is written as the join of u and v, then t.
TEST(SqlBlock, ParseAndRender) {
  // The word limit has no meaning of its own here. Behind a table or an ORDER BY entry it is one
  // word too many and an error, while behind a condition it is kept as part of the operand's text.
  BlockCase cases[] = {
      {"select a from t", "SELECT a FROM t"},
      {"select a from t where", "ERROR 0x88010016"},
      {"select a from t group by", "ERROR 0x88010017"},
      {"select a from t having", "ERROR 0x88010018"},
      {"select a from t x y z", "ERROR 0x88010005"},
      {"select a from t order by a, b desc", "SELECT a FROM t ORDER BY a , b DESC"},
      {"select a from t order by a + 1", "ERROR 0x8801001B"},
      {"select a from t where x in (select b from u order by b)", "ERROR 0x88010009"},
      {"select a into b from t", "SELECT a INTO b FROM t"},
      {"select (select a into b from u) from t", "ERROR 0x8801000F"},
      {"select * from (select x from t) d", "SELECT * FROM (SELECT x FROM t) AS d"},
      {"select (select count(*) from t) from u", "SELECT (SELECT count( * ) FROM t) FROM u"},
      {"select x from t where y = any (select y from u)", "SELECT x FROM t WHERE y = ANY (SELECT y FROM u)"},
      {"select distinct a.x, b.y from a, b where a.k = b.k order by a.x desc",
       "SELECT DISTINCT a.x ,b.y FROM a ,b WHERE a.k = b.k ORDER BY a.x DESC"},
      {"select a", "ERROR 0x8801000E"},
      {"select from t", "ERROR 0x8801000F"},
      {"select a from t limit 5", "ERROR 0x88010005"},
      {"select a from t where a = 1 limit 5", "SELECT a FROM t WHERE a = 1 limit 5"},
      {"select a from t order by a limit 5", "ERROR 0x8801001B"},
      {"select a from t, (select b from u) x y", "ERROR 0x8801000B"},
      {"select a from t where x = (select b from u) and y", "SELECT a FROM t WHERE x = (SELECT b FROM u) AND y"},
      {"select a from t, u join v on u.k = v.k", "SELECT a FROM u INNER JOIN v ON u.k = v.k ,t"},
  };
  for (const BlockCase& c : cases) EXPECT_EQ(Render(c.text), c.rendered) << c.text;
}

TEST(SqlBlock, SubqueryParts) {
  TSQLStatement st;
  ASSERT_EQ(st.Parse("select x from t where y = any (select y from u)"), 0);
  // The whole predicate y = any (...) is one operand, and that operand is the nested block itself.
  // It keeps what stands in front of its bracket, so the operator and the quantifier, 2 for ANY,
  // are read from the block.
  auto* sub = dynamic_cast<TSQLStable*>(st.Blocks[0]->Where->GetOperand(0));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetLevel(), 1);
  EXPECT_EQ(sub->PredicateOperator, "=");
  EXPECT_EQ(sub->Quantifier, 2);
  EXPECT_EQ(sub->GetPredicateText(), " y = ANY ");
  // A block's own text has extra blanks, which the statement's text does not show.
  EXPECT_EQ(sub->GetSQLText(), "y = ANY  (SELECT y FROM u) ");

  TSQLStatement d;
  ASSERT_EQ(d.Parse("select * from (select x from t) d"), 0);
  auto* derived = dynamic_cast<TSQLStable*>(d.Blocks[0]->TableList->Get(0));
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->GetAlias(), "d");
  EXPECT_EQ(derived->GetSQLText(), " (SELECT x FROM t) AS d");
  // The name of a derived table is its whole bracketed select up to and including AS; the alias
  // has to be asked for separately.
  EXPECT_EQ(derived->GetTableName(), "(SELECT x FROM t) AS");
}

TEST(SqlBlock, AliasedSubqueryParsesAgain) {
  for (const char* text : {"select * from (select x from t) d", "select (select max(x) from t) m, a from u",
                           "select * from (select x from t) as d, u"}) {
    std::string once = Render(text);
    ASSERT_EQ(once.find("ERROR"), std::string::npos) << text;
    EXPECT_NE(once.find(") AS "), std::string::npos) << once;
    // The first pass adds an AS that two of the inputs lack, so the parser must accept a subquery
    // alias with and without the word.
    EXPECT_EQ(Render(once), once);
  }
}

TEST(SqlBlock, GroupByLimit) {
  std::string fields;
  for (int i = 1; i <= 17; ++i) fields += (i > 1 ? ", f" : "f") + std::to_string(i);
  // Cuts the list before ", f17", leaving f1 to f16, the largest number that is accepted.
  std::string sixteen = fields.substr(0, fields.find(", f17"));
  EXPECT_EQ(Render("select a from t group by " + sixteen).find("ERROR"), std::string::npos);
  EXPECT_EQ(Render("select a from t group by " + fields), "ERROR 0x8801001F");
  // ALL is kept in front of the entries, and the brackets around a single entry are dropped.
  EXPECT_EQ(Render("select a from t group by all a, (b)"), "SELECT a FROM t GROUP BY ALL a,b");
}

TEST(SqlBlock, DesignerOperations) {
  TSQLStatement st;
  ASSERT_EQ(st.Parse("select c.name from customers c"), 0);
  // A join needs two tables, so it becomes possible only once orders has been added.
  EXPECT_FALSE(st.Blocks[0]->CanAddJoin());
  ASSERT_EQ(st.AddTable("orders o"), 0);
  EXPECT_TRUE(st.Blocks[0]->CanAddJoin());
  // The table name is matched without regard to case and replaced by the alias in use, so
  // CUSTOMERS.city is written as c.city.
  ASSERT_EQ(st.AddField("CUSTOMERS.city"), 0);
  ASSERT_EQ(st.AddField("orders.amount"), 0);
  EXPECT_EQ(st.GetSQLText(), "SELECT c.name ,c.city ,o.amount FROM customers AS c ,orders AS o");
  std::vector<std::string> captions;
  st.Blocks[0]->GetFieldCaptions(captions);
  EXPECT_EQ(captions, (std::vector<std::string>{"c.name", "c.city", "o.amount"}));
  EXPECT_EQ(st.Blocks[0]->GetTableOfAlias("o"), "orders");
  EXPECT_EQ(st.Blocks[0]->GetAliasOfTable("customers"), "c");
  EXPECT_TRUE(st.TakeModified());
  // TakeModified also clears the flag, so the second call in a row answers false.
  EXPECT_FALSE(st.TakeModified());
}

// Statements other than SELECT share one code, kSQLErrRefused, and differ only in their message,
// so a caller has to show the error text to tell them apart.
TEST(SqlStatement, Refusals) {
  struct Case {
    const char* text;
    int32_t code;
    int message;
  } cases[] = {
      {"update t set a = 1", kSQLErrRefused, 57},
      {"insert into t values (1)", kSQLErrRefused, 58},
      {"delete from t", kSQLErrRefused, 59},
      {"show tables", kSQLErrRefused, 60},
      {"select a from t where (b = 1", kSQLErrRefused, 61},
      {"select a from t where x in (select b from u union select c from v)", kSQLErrNestedUnion, 62},
  };
  for (const Case& c : cases) {
    TSQLStatement st;
    EXPECT_EQ(st.Parse(c.text), c.code) << c.text;
    EXPECT_EQ(st.GetErrorText(), SQLMsg(c.message)) << c.text;
  }
  for (const char* blank : {"", "   "}) {
    TSQLStatement st;
    // Blank text is no error: it answers 0 and leaves an empty statement.
    EXPECT_EQ(st.Parse(blank), 0);
    EXPECT_TRUE(st.IsEmpty());
  }
  // Keywords count as whole words only; last_update and deleted contain one and are still plain
  // names.
  EXPECT_EQ(Render("select last_update from t"), "SELECT last_update FROM t");
  EXPECT_EQ(Render("select deleted, inserted from updates"), "SELECT deleted ,inserted FROM updates");
}

TEST(SqlStatement, UnionsRenderFlat) {
  TSQLStatement st;
  ASSERT_EQ(st.Parse("select a from t union all select b from u"), 0);
  ASSERT_EQ(st.Blocks.size(), 2u);
  // There is one union object fewer than there are blocks, each standing between two neighbours.
  // False is UNION ALL.
  ASSERT_EQ(st.Unions.size(), 1u);
  EXPECT_FALSE(st.Unions[0]->GetValue());
  EXPECT_EQ(st.GetSQLText(), "SELECT a FROM t UNION ALL SELECT b FROM u");

  // Three or more blocks are written side by side and parse again.
  std::string three = Render("select a from t union select b from u union all select c from v");
  EXPECT_EQ(three, "SELECT a FROM t UNION SELECT b FROM u UNION ALL SELECT c FROM v");
  TSQLStatement again;
  ASSERT_EQ(again.Parse(three), 0);
  EXPECT_EQ(again.Blocks.size(), 3u);
  EXPECT_EQ(again.GetSQLText(), three);

  // A block added without a choice is joined by plain UNION. The refused "select c" below must add
  // neither a block nor a union.
  EXPECT_EQ(st.AddBlock("select c from v"), 0);
  EXPECT_EQ(st.GetSQLText(), "SELECT a FROM t UNION ALL SELECT b FROM u UNION SELECT c FROM v");
  EXPECT_LT(st.AddBlock("select c"), 0);
  // Deleting the first block takes the union behind it along, here the UNION ALL; removing the
  // last block takes the one in front of it.
  st.DeleteBlock(0);
  EXPECT_EQ(st.GetSQLText(), "SELECT b FROM u UNION SELECT c FROM v");
  st.RemoveBlock(st.Blocks[1].get());
  EXPECT_TRUE(st.IsSingleBlock());
  EXPECT_EQ(st.GetSQLText(), "SELECT b FROM u");
}

// An ORDER BY after the last block orders the whole result: it stays after the
// last block. One inside an earlier block keeps its brackets.
TEST(SqlStatement, UnionOrderByStaysLast) {
  struct Case {
    const char* text;
    const char* rendered;
  } cases[] = {
      {"select a from t where x = 1 union select b from u where y = 2 order by 1",
       "SELECT a FROM t WHERE x = 1 UNION SELECT b FROM u WHERE y = 2 ORDER BY 1"},
      {"(select a from t) union all (select b from u) order by a desc",
       "SELECT a FROM t UNION ALL SELECT b FROM u ORDER BY a DESC"},
      {"(select a from t order by a) union select b from u", "(SELECT a FROM t ORDER BY a) UNION SELECT b FROM u"},
  };
  for (const Case& c : cases) {
    std::string once = Render(c.text);
    // Brackets around a whole block are dropped when they change nothing, as in the second case.
    // The third needs them, since its ORDER BY belongs to the first block alone.
    EXPECT_EQ(once, c.rendered) << c.text;
    EXPECT_EQ(Render(once), once) << c.text;
  }
}

// Every text answers a result code, however it ends or begins: no exception
// leaves the model.
TEST(SqlStatement, TruncatedUnionsAnswerACode) {
  const char* texts[] = {"select a from t union",          "select a from t UNION",       "select a from t Union ",
                         "select a from t union all",      "select a from t union union", "select a from t union (",
                         "select a from t union ALL union"};
  for (const char* text : texts) {
    TSQLStatement st;
    int r = 0;
    EXPECT_NO_THROW(r = st.Parse(text)) << text;
    // Error codes are negative. r starts at 0, so a Parse that threw would fail this check too.
    EXPECT_LT(r, 0) << text;
    EXPECT_FALSE(st.GetErrorText().empty()) << text;
  }
}

TEST(SqlStatement, QueryComponentInterface) {
  TSQLStatement st;
  ASSERT_EQ(st.Parse("select a from t inner join u on t.k = u.k where t.x = 1 order by a desc"), 0);
  // The lists come as raw inner text, without the word WHERE or ORDER BY but with the blanks
  // around it; the join list does include FROM.
  EXPECT_EQ(st.GetWhereList(0), " t.x = 1 ");
  EXPECT_EQ(st.GetJoinList(0), " FROM t  INNER JOIN  u ON  t.k = u.k   ");
  EXPECT_EQ(st.GetOrderByList(0), " a DESC ");

  TSQLStatement b;
  ASSERT_EQ(b.Parse("select a from t where x = 1 order by a"), 0);
  // The two texts replace the block's own WHERE and ORDER BY, and an empty one leaves that part
  // out: with "x = 2" and "" the order by a disappears.
  EXPECT_EQ(b.GetBlockSQL(0, "x = 2", ""), "SELECT a FROM t WHERE x = 2");
  EXPECT_EQ(b.GetBlockSQL(0, "", " a DESC "), "SELECT a FROM t ORDER BY a DESC");
  EXPECT_EQ(b.GetJoinList(0), "");

  TSQLStatement empty;
  EXPECT_EQ(empty.GetWhereList(0), "");
  // An empty statement has no block 0, and asking for it gives empty text instead of failing.
  EXPECT_EQ(empty.GetBlockSQL(0, "x = 1", ""), "");
  std::vector<std::string> names;
  ASSERT_EQ(empty.Parse("select a from t union select b from t, u"), 0);
  // Tables are counted per block without removing duplicates: t from the first, t and u from the
  // second make 3.
  EXPECT_EQ(empty.GetTableNames(names), 3);
}

TEST(SqlCorpus, RenderIsIdempotent) {
  std::vector<std::string> all = sqltest::ReadStatements("corpus.sql");
  std::vector<std::string> portable = sqltest::ReadStatements("portable.sql");
  all.insert(all.end(), portable.begin(), portable.end());
  // Keeps the test from passing on files that were not found or hold next to nothing, as the loop
  // would then check little.
  ASSERT_GE(all.size(), 100u);
  for (const std::string& text : all) {
    std::string once = Render(text);
    ASSERT_EQ(once.find("ERROR"), std::string::npos) << text;
    // The first rendering may change spacing, case and brackets; the second must change nothing
    // more.
    EXPECT_EQ(Render(once), once) << text;
  }
}

TEST(SqlCorpus, ErrorsAreRefused) {
  // Searching backwards from position 0 matches at the start only, so the rendering has to begin
  // with the error code.
  for (const std::string& text : sqltest::ReadStatements("errors.sql"))
    EXPECT_EQ(Render(text).rfind("ERROR 0x", 0), 0u) << text;
}

} // namespace
