/*
 * Checks that a parsed statement and the tree that displays it stay in step. Show parses the text,
 * has the statement fill a MemoryTree and returns the nodes as an indented outline, which the
 * tests compare as a string. Later edits go through the model, and both the rendered SQL and the
 * tree are then examined. The last test covers model objects used without a tree or given the
 * wrong kind of item.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>

#include "sqldesign/sqlmodel.h"
#include "sqldesign/sqlmsg.h"
#include "memorytree.h"

using namespace qxsd;
using sqltest::Dump;
using sqltest::MemoryTree;

namespace {

// The tree and the statement belong to the caller, because the tests go on editing the model and
// reading the nodes after this returns. A parse failure is recorded but does not stop the
// function.
std::string Show(const char* sql, MemoryTree& tree, TSQLStatement& st) {
  EXPECT_EQ(st.Parse(sql), 0) << sql;
  st.ShowInTree(&tree);
  std::string out;
  Dump(tree.root, 0, out);
  return out;
}

TEST(SqlTree, StatementShowsClausesWithImages) {
  MemoryTree tree;
  TSQLStatement st;
  // One statement reaches the clauses, a CASE, a join, a subquery and a UNION at once. In the
  // outline two blanks mark one level and the number in brackets is the node's image, so changing
  // an image index breaks this test too. The second SELECT of the UNION stands at the top level,
  // beside the first one.
  std::string out = Show(
      "select distinct a.x, c = case when a.y = 1 then 'y' else 'n' end from a inner join b on "
      "a.k = b.k where a.x in (select x from u) or a.z = 1 group by a.x having count(*) > 1 "
      "order by a.x desc union select b from t",
      tree, st);
  EXPECT_EQ(out,
            "(Select statement) [0]\n"
            "  SELECT DISTINCT [2]\n"
            "  FIELDS [4]\n"
            "    a.x [3]\n"
            "    c = (Case expression) [13]\n"
            "      CASE [17]\n"
            "        WHEN [18]\n"
            "          a.y = 1 [2]\n"
            "        THEN [14]\n"
            "          'y' [2]\n"
            "      ELSE [14]\n"
            "        'n' [2]\n"
            "  JOINS [12]\n"
            "    (Join expression) [7]\n"
            "      a [5]\n"
            "      INNER JOIN  [7]\n"
            "      b [5]\n"
            "      ON [1]\n"
            "        a.k = b.k [2]\n"
            "  WHERE [1]\n"
            "     a.x in (SubQuery) [0]\n"
            "      SELECT [2]\n"
            "      FIELDS [4]\n"
            "        x [3]\n"
            "      FROM [11]\n"
            "        u [5]\n"
            "    OR [9]\n"
            "    a.z = 1 [2]\n"
            "  GROUP BY [4]\n"
            "    a.x [3]\n"
            "  HAVING [1]\n"
            "    count( * ) > 1 [2]\n"
            "  ORDER BY [10]\n"
            "    a.x (DESCENDING) [3]\n"
            "UNION [2]\n"
            "(Select statement) [0]\n"
            "  SELECT [2]\n"
            "  FIELDS [4]\n"
            "    b [3]\n"
            "  FROM [11]\n"
            "    t [5]\n");
  EXPECT_TRUE(tree.root.children.front()->expanded);
}

TEST(SqlTree, EditsKeepTreeAndModel) {
  MemoryTree tree;
  TSQLStatement st;
  Show("select a from t where x = 1 and y = 2", tree, st);
  // The result is dropped on purpose: this resets the flag, so that the check after the deletion
  // reports the deletion alone.
  st.TakeModified();
  TSQLCompoundExp* where = st.Blocks[0]->Where.get();
  where->DeleteOperand(0);
  EXPECT_TRUE(st.TakeModified());
  // The AND goes with the deleted operand; otherwise the clause would begin with a connective.
  EXPECT_EQ(st.GetSQLText(), "SELECT a FROM t WHERE y = 2");
  std::string out;
  // Dump writes the children of the node it is given, so the WHERE node itself does not appear in
  // the expected text.
  Dump(*where->GetTreeNode(), 0, out);
  EXPECT_EQ(out, "y = 2 [2]\n");

  // Joins that cannot be chained become FROM tables and WHERE conditions.
  TSQLStatement j;
  MemoryTree jt;
  Show("select a from t where z = 0", jt, j);
  TSQLStable* block = j.Blocks[0].get();
  // The first two joins share table b and could be chained, but d and e connect to neither, so the
  // list as a whole cannot be.
  for (auto [l, r] : {std::pair{"a", "b"}, std::pair{"b", "c"}, std::pair{"d", "e"}}) {
    auto join = std::make_unique<TSQLJoinedTable>();
    join->SetParent(block->Joins.get());
    ASSERT_EQ(join->ParseLeftTable(l), 0);
    ASSERT_EQ(join->ParseRightTable(r), 0);
    ASSERT_EQ(join->ParseCondition(std::string(l) + ".k = " + r + ".k"), 0);
    block->Joins->Joins.push_back(std::move(join));
  }
  EXPECT_FALSE(block->Joins->ApplyJoins());
  // Table b occurs in two joins but is added to FROM once. The join conditions are appended with
  // AND, in join order, after the condition that was already there.
  block->JoinsToWhere();
  EXPECT_EQ(j.GetSQLText(), "SELECT a FROM t ,a ,b ,c ,d ,e WHERE z = 0 AND a.k = b.k AND b.k = c.k AND d.k = e.k");
  out.clear();
  Dump(jt.root, 0, out);
  // The new tables and conditions must also show up under the existing FROM and WHERE nodes,
  // without another ShowInTree.
  EXPECT_NE(out.find("  FROM [11]\n    t [5]\n    a [5]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  WHERE [1]\n    z = 0 [2]\n    AND [8]\n"), std::string::npos) << out;
}

TEST(SqlTree, NodeFailures) {
  TSQLPField field;
  // Without a tree node, setting the image is an error, while setting the text is silently
  // ignored.
  EXPECT_THROW(field.SetNodeImage(3), ESQLModelError);
  field.SetNodeText("ignored"); // without a tree node nothing happens
  TSQLTableList tables;
  EXPECT_THROW(tables.RefreshTree(nullptr), ESQLModelError);
  TSQLFieldList fields;
  // The list takes a general expression pointer, so a wrong kind of item is caught only at run
  // time.
  EXPECT_THROW(fields.Add(std::make_unique<TSQLSingleExp>()), ESQLModelError);
  TSQLStable block;
  EXPECT_THROW(block.AttachClauseNode(kClauseWhere), ESQLModelError);
}

} // namespace
