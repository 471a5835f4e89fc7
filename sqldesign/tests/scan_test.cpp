/*
 * Pins down the text-level scanning of SQL: spacing, brackets, quotes, keywords, and the splitting
 * of table references and field expressions. The routines are free functions without shared state,
 * so the tests are independent and mostly run tables of input and expected output. Two rules
 * recur: text inside quotes or brackets is usually passed over when a separator or keyword is
 * looked for, and positions count from 1. The two Parse functions return true when they refuse the
 * text, not when they succeed.
 */
#include <gtest/gtest.h>

#include "sqldesign/sqlscan.h"

using namespace qxsd;

namespace {

// NormalizeSQLText edits its argument in place; the by-value parameter gives it a copy, so results
// can be compared in one expression.
std::string Norm(std::string s) {
  NormalizeSQLText(s);
  return s;
}

// Quoted text keeps its runs of blanks, but a tab or line break inside it becomes a blank.
// Operators such as <= and !< must survive as one token with blanks around it, while the star of
// "t.*", the arrow of "x->y" and "&(" get none. A minus gains a blank only after it: "a-b" gives
// "a- b".
TEST(SqlScan, NormalizeSQLText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"select*from t", "select * from t"},
      {"a  =  b", "a = b"},
      {"'a  b'", "'a  b'"},
      {"'a\tb\nc'", "'a b c'"},
      {"a<=b", "a <= b"},
      {"x!=1", "x != 1"},
      {"a<>b", "a <> b"},
      {"a>=b", "a >= b"},
      {"a!<b", "a !< b"},
      {"t.*", "t.*"},
      {"a-b", "a- b"},
      {"&(expr)", "&(expr)"},
      {"count(*)", "count( * )"},
      {"a+b/c", "a + b / c"},
      {"x->y", "x->y"},
      {" select a", " select a"},
      {"a=\"b  c\"", "a = \"b  c\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Norm(c.in), c.out) << c.in;
    // Normalising twice changes nothing more.
    EXPECT_EQ(Norm(Norm(c.in)), Norm(c.in)) << c.in;
  }
}

TEST(SqlScan, BracketsAndCounts) {
  std::string t = "(a) or (b)";
  // The text starts and ends with a bracket, but the two are not a pair; stripping them would
  // leave "a) or (b".
  StripOuterBrackets(t);
  EXPECT_EQ(t, "(a) or (b)");
  t = " ((x)) ";
  StripOuterBrackets(t);
  EXPECT_EQ(t, "x");
  t = "  a  ";
  // Without outer brackets the text is left alone, blanks included, although blanks around
  // stripped brackets do go.
  StripOuterBrackets(t);
  EXPECT_EQ(t, "  a  ");
  // Equal numbers of brackets are not enough: one that closes before it opens is unbalanced. A
  // bracket inside quotes does not count.
  EXPECT_FALSE(IsBalanced(")a("));
  EXPECT_TRUE(IsBalanced("(a ')' b)"));
  int first = 0;
  // The commas after a, after the bracket and after the quoted text count, those inside do not,
  // which makes 3. The last argument receives the position of the first one found, 2.
  EXPECT_EQ(CountCharTopLevel("a,(b,c),'d,e',f", ',', first), 3);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(CountCharOutsideQuotes("a,'b,c',d", ','), 2);
  std::vector<std::string> words;
  // The words are "a", "", "(b c)" and "'d e'". Two blanks in a row yield an empty word between
  // them, while leading and trailing blanks yield none.
  EXPECT_EQ(SplitWords(" a  (b c) 'd e' ", words), 4);
  EXPECT_EQ(words[1], "");
  EXPECT_EQ(words[2], "(b c)");
}

TEST(SqlScan, Keywords) {
  EXPECT_EQ(TextBeforeKeywordOrComma("vendor = 1 or x = 2", "or,"), "vendor = 1 ");
  EXPECT_EQ(TextBeforeKeywordOrComma("a = 'x or y' or b = 1", "or,"), "a = 'x or y' ");
  // An empty keyword list leaves the comma as the only stop. The leading blanks are dropped,
  // whereas the blank before a stop word is kept, as in "vendor = 1 ".
  EXPECT_EQ(TextBeforeKeywordOrComma("  a, b", ""), "a");
  EXPECT_EQ(TextBeforeKeyword("a, b from t", "from,"), "a, b ");
  // The FROM belongs to the bracketed subquery, so nothing stops the scan and the whole text comes
  // back.
  EXPECT_EQ(TextBeforeKeywordOrComma("x in (select a from t) and y", "from,"), "x in (select a from t) and y");
  EXPECT_TRUE(StartsWithKeyword("GROUP BY a", "where,group by,"));
  EXPECT_TRUE(StartsWithKeyword("where", "where,"));
  EXPECT_FALSE(StartsWithKeyword("wherever a", "where,"));
  // The longest match wins, not the first in the list: ">" also fits and stands before ">=".
  EXPECT_EQ(MatchKeywordPrefix(">= 5", "=,>,<,>=,"), ">=");
  // The result carries the spelling of the keyword list, not that of the text.
  EXPECT_EQ(MatchKeywordPrefix("Left Outer Join b", "left join,left outer join,"), "left outer join");
  // The bracketed "where" and the quoted "order by" are skipped, so the first keyword that counts
  // is "group by".
  EXPECT_EQ(FirstTopLevelKeyword("a (where) 'order by' group by x order by y", "where,group by,order by,"), "group by");
  EXPECT_EQ(FirstTopLevelKeyword("t where", "where,"), "where");
}

TEST(SqlScan, PosInSQL) {
  // A match one bracket deep is still found, here at the 11th character; two deep, as in the next
  // check, gives 0 for not found.
  EXPECT_EQ(PosInSQL("from ", "(select b from t) x"), 11);
  EXPECT_EQ(PosInSQL("from ", "((select b from t))"), 0);
  EXPECT_EQ(PosInSQL("from ", "'from ' from t"), 9);
  EXPECT_EQ(PosInSQL("FROM ", "select a from t"), 10);
}

TEST(SqlScan, NamesAndAliases) {
  EXPECT_FALSE(IsInvalidName("customer"));
  EXPECT_FALSE(IsInvalidName("\"my table\""));
  EXPECT_TRUE(IsInvalidName("a b"));
  // An operator between two words makes them one expression. Only a word that follows a complete
  // operand, as "total" does in "price * qty total", is an alias.
  EXPECT_FALSE(HasAliasWord("a + b"));
  EXPECT_FALSE(HasAliasWord("a"));
  EXPECT_TRUE(HasAliasWord("a b"));
  EXPECT_TRUE(HasAliasWord("price * qty total"));
  EXPECT_TRUE(HasAliasWord("count(*) n"));
}

// A single blank-separated word after the table is the alias; a third word is accepted only when
// the middle one is "as", so "a x c" is refused. A name with one dot is refused as well, while
// "db..t" passes with an empty owner. The bracketed part of "t(1) x" does not reach the table
// name.
TEST(SqlScan, ParseTableReference) {
  struct Case {
    const char* text;
    bool invalid;
    const char* db;
    const char* owner;
    const char* table;
    const char* alias;
  } cases[] = {
      {"customers c", false, "", "", "customers", "c"},
      {"customers as c", false, "", "", "customers", "c"},
      {"db.dbo.customers c", false, "db", "dbo", "customers", "c"},
      {"db..t", false, "db", "", "t", ""},
      {"t(1) x", false, "", "", "t", "x"},
      {"\"my table\" m", false, "", "", "\"my table\"", "m"},
      {"dbo.customers", true, "", "", "", ""},
      {"a b c d", true, "", "", "", ""},
      {"a x c", true, "", "", "", ""},
      {"", true, "", "", "", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    ASSERT_EQ(ParseTableReference(c.text, &parts), c.invalid) << c.text;
    if (c.invalid) {
      // A refusal must leave no half-filled parts behind.
      EXPECT_TRUE(parts.empty());
      continue;
    }
    // The parts are database, owner, table, a fourth that is not checked here, and the alias at
    // index 4.
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0], c.db);
    EXPECT_EQ(parts[1], c.owner);
    EXPECT_EQ(parts[2], c.table);
    EXPECT_EQ(parts[4], c.alias);
  }
}

// An alias may follow the expression, with or without "as", or stand before it with an equals
// sign; these forms give the same two parts. The "as" inside the brackets of a cast is not an
// alias.
TEST(SqlScan, ParseFieldExpression) {
  struct Case {
    const char* text;
    bool invalid;
    const char* expr;
    const char* alias;
  } cases[] = {
      {"price * qty total", false, "price * qty", "total"},
      {"total = price * qty", false, "price * qty", "total"},
      {"price * qty as total", false, "price * qty", "total"},
      {"*", false, "*", ""},
      {"a.name n", false, "a.name", "n"},
      {"count( * ) n", false, "count( * )", "n"},
      {"cast(x as int)", false, "cast(x as int)", ""},
      {"a b c", true, "", ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> parts;
    ASSERT_EQ(ParseFieldExpression(c.text, &parts), c.invalid) << c.text;
    if (c.invalid) continue;
    EXPECT_EQ(parts[0], c.expr) << c.text;
    EXPECT_EQ(parts[1], c.alias) << c.text;
  }
}

// The kind follows the outermost structure. IN with a value list is simple, but IN with a SELECT
// is a subquery; a CASE that is itself compared with something is simple again. BETWEEN counts as
// compound, and so does a top-level comma.
TEST(SqlScan, ClassifyExpression) {
  struct Case {
    const char* text;
    int kind;
  } cases[] = {
      {"x = 1", ekSimple},
      {"x in (1,2)", ekSimple},
      {"exists (select a from t)", ekSubquery},
      {"not exists (select a from t)", ekSubquery},
      {"x = any (select y from t)", ekSubquery},
      {"x in (select y from t)", ekSubquery},
      {"(select a from t)", ekSubquery},
      {"case when a = 1 then 1 end", ekCase},
      {"case when a = 1 then 1 end = 1", ekSimple},
      {"a = 1 or b = 2", ekCompound},
      {"x between 1 and 2", ekCompound},
      {"a, b", ekCompound},
      {"a = 'x or y'", ekSimple},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyExpression(c.text), c.kind) << c.text;
}

TEST(SqlScan, PlainTextRoutines) {
  EXPECT_EQ(LeftText("abc", 2), "ab");
  EXPECT_EQ(RightText("abc", 2), "bc");
  EXPECT_EQ(RightText("abc", 0), "");
  EXPECT_EQ(MidText("abcdef", 2, 3), "bcd");
  std::string r = "abc";
  ReverseText(r);
  EXPECT_EQ(r, "cba");
  // The second argument is a set of characters, not a string to find: the text is cut at the dot
  // although ". " does not occur in it.
  EXPECT_EQ(TextUntilDelimiter("a.b c", ". "), "a");
  // An empty text passes, so callers that need at least one digit must test for that themselves.
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_FALSE(IsAllDigits("1a"));
  EXPECT_FALSE(IsInvalidComparison("anything at all"));
}

} // namespace
