// Query macros: parameters and checked names instead of SQL text, on SQLite and
// the tests' PostgreSQL server; the generated update statements.
#include <gtest/gtest.h>

#include <map>

#include "data/qxsqlmacro.h"
#include "db/query.h"
#include "qxfw/qxdatestamp.h"
#include "qx/testsupport.h"
#include "sqltestutil.h"

namespace {

// The map is captured by value, so the evaluator stays usable after the caller's map has changed
// or gone. An expression that is not in the map is answered with type U and no text.
TQXMacroEvaluator From(std::map<std::string, TQXLangResult> Values) {
  return [Values](const std::string& E) {
    auto It = Values.find(E);
    return It == Values.end() ? TQXLangResult{'U', {}} : It->second;
  };
}

// The letter is the type of the answer: C text, N number, D date, L logical. Some entries are edge
// cases: a number with leading spaces, a blank date, a text that is no name, and an expression
// with nested brackets.
const std::map<std::string, TQXLangResult> kValues = {
    {"name", {'C', "O'Brien"}},
    {"n", {'N', "  42"}},
    {"f", {'N', "2.5"}},
    {"d", {'D', "20240305"}},
    {"nod", {'D', " "}},
    {"tab", {'C', "orders"}},
    {"bad", {'C', "t; drop table t"}},
    {"sub(1,(2))", {'C', "x"}},
    {"l", {'L', "T"}},
    {"col", {'N', "2"}},
    {"schema", {'C', "main"}},
};

TEST(SQLMacros, TextBecomesParametersAndNames) {
  // The place decides what a macro becomes. After "from", "join" or a dot it is a quoted name, in
  // a comparison a parameter. Inside either kind of quotes, or without its closing bracket, it
  // stays as written.
  struct Case {
    const char* Text;
    const char* Want;
    // The number of parameters expected. It is 0 for "order by &(col)", where the 2 goes into the
    // text because a bound value would not select a column, and for a logical answer, which leaves
    // nothing behind.
    int Values;
  } Cases[] = {
      {"select * from t", "select * from t", 0},
      {"select * from t where a = &(name)", "select * from t where a = :QXMACRO1", 1},
      {"select * from t where a = '&(name)'", "select * from t where a = '&(name)'", 0},
      {"select * from t where a = \"&(name)\"", "select * from t where a = \"&(name)\"", 0},
      {"select * from t where a=&(sub(1,(2))) and b=&(n)", "select * from t where a=:QXMACRO1 and b=:QXMACRO2", 2},
      {"select * from &(tab) where x = 1", "select * from \"orders\" where x = 1", 0},
      {"select * from t join &(tab) on 1=1", "select * from t join \"orders\" on 1=1", 0},
      {"select * from &(schema).&(tab)", "select * from \"main\".\"orders\"", 0},
      {"select * from t order by &(col)", "select * from t order by 2", 0},
      {"select * from t where a = &(l)", "select * from t where a = ", 0},
      {"select * from t where a = &(name", "select * from t where a = &(name", 0},
  };
  for (const Case& C : Cases) {
    TQXExpandedSQL E = ExpandSQLMacros(C.Text, From(kValues));
    EXPECT_EQ(E.Text, C.Want) << C.Text;
    EXPECT_EQ(static_cast<int>(E.Values.size()), C.Values) << C.Text;
  }
}

TEST(SQLMacros, ValuesKeepTheirType) {
  TQXExpandedSQL E = ExpandSQLMacros("v in (&(name), &(n), &(f), &(d), &(nod))", From(kValues));
  // The blank date counts as well: it gets a parameter of its own with a null value. The number
  // loses its leading spaces and becomes a 64-bit integer.
  ASSERT_EQ(E.Values.size(), 5u);
  EXPECT_EQ(E.Values[0].Value.AsString(), "O'Brien");
  EXPECT_EQ(E.Values[1].Value.VarType(), varInt64);
  EXPECT_EQ(E.Values[1].Value.AsString(), "42");
  EXPECT_DOUBLE_EQ(static_cast<double>(E.Values[2].Value), 2.5);
  EXPECT_EQ(E.Values[3].Value.VarType(), varDate);
  EXPECT_DOUBLE_EQ(static_cast<double>(E.Values[3].Value), qxfw::EncodeDateTime(2024, 3, 5));
  EXPECT_TRUE(E.Values[4].Value.IsNull());
}

TEST(SQLMacros, NamesAreCheckedAndQuoted) {
  // A text macro with no string character puts a name, never free SQL text.
  TQXMacroOptions NoQuote;
  NoQuote.StringCharacter = "";
  EXPECT_EQ(ExpandSQLMacros("select &(tab) x", From(kValues), NoQuote).Text, "select \"orders\" x");
  // Three refusals: a text with a semicolon and spaces after "from", a text with a quote where no
  // string character is set, and a date used as a name.
  for (const char* Text : {"select * from &(bad)", "select &(name) x", "select * from &(d)"}) {
    // Only the &(name) case needs the options without a string character, since there the missing
    // character is what turns the text into a name.
    TQXMacroOptions O = std::string(Text).find("&(name)") != std::string::npos ? NoQuote : TQXMacroOptions{};
    EXPECT_THROW(ExpandSQLMacros(Text, From(kValues), O), EDatabaseError) << Text;
  }
  TQXMacroOptions Brackets;
  // The caller can supply its own quoting, here square brackets in place of the double quotes.
  Brackets.QuoteName = [](const std::string& N) { return "[" + N + "]"; };
  EXPECT_EQ(ExpandSQLMacros("update &(tab) set a = 1", From(kValues), Brackets).Text, "update [orders] set a = 1");
  // A plain name has at most three parts divided by dots. These cases are refused for a part
  // starting with $, for a fourth part, for a leading digit and for a space.
  EXPECT_TRUE(IsPlainSQLName("a.b_c.$d") == false);
  EXPECT_TRUE(IsPlainSQLName("s.t.c"));
  EXPECT_FALSE(IsPlainSQLName("a.b.c.d"));
  EXPECT_FALSE(IsPlainSQLName("1a"));
  EXPECT_FALSE(IsPlainSQLName("a b"));
}

// TOTAL has no table of origin and CUST comes from another table, so the statements generated for
// orders leave both out.
const std::vector<TQXColumnOrigin> kOrders = {
    {"ID", "orders", "id", false, false},
    {"NAME", "orders", "name", false, false},
    {"TOTAL", "", "", true, false},
    {"CUST", "customers", "cname", false, false},
};

TEST(SQLMacros, GeneratedStatements) {
  // Kind 0 is an update, 1 an insert, 2 a delete. New values use the form Q1."ID" and the where
  // part uses Q1->ID. Another kind, or a list without any table, gives an empty text.
  EXPECT_EQ(GenerateUpdateSQLText(0, "Q1", kOrders),
            "update orders\r\nset\r\n  id = &(Q1.\"ID\"),\r\n  name = &(Q1.\"NAME\")\r\n"
            "where\r\n  id = &(Q1->ID) and\r\n  name = &(Q1->NAME)\r\n");
  EXPECT_EQ(GenerateUpdateSQLText(1, "Q1", kOrders),
            "insert into orders\r\n  (id, name)\r\nvalues\r\n  (&(Q1.\"ID\"),\r\n   &(Q1.\"NAME\")\r\n  )\r\n");
  EXPECT_EQ(GenerateUpdateSQLText(2, "Q1", kOrders),
            "delete from orders\r\nwhere\r\n  id = &(Q1->ID) and\r\n  name = &(Q1->NAME)\r\n");
  EXPECT_EQ(GenerateUpdateSQLText(3, "Q1", kOrders), "");
  EXPECT_EQ(GenerateUpdateSQLText(0, "Q1", {{"X", "", "", true, false}}), "");
  // A table name that is not a plain name is quoted; a column name that could end the macro is refused.
  EXPECT_EQ(GenerateUpdateSQLText(2, "Q1", {{"A", "my table", "a", false, false}}),
            "delete from \"my table\"\r\nwhere\r\n  a = &(Q1->A)\r\n");
  EXPECT_THROW(GenerateUpdateSQLText(0, "Q1", {{"A\")+x(\"", "t", "a", false, false}}), EDatabaseError);
  // The query name is checked as well, because it too is written into each macro.
  EXPECT_THROW(GenerateUpdateSQLText(0, "Q1; x", kOrders), EDatabaseError);
}

class SQLMacrosOnDatabase : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Db = dbtest::MakeSqlDatabase(&Owner, GetParam(), "MACRODB", Scratch.Path());
    dbtest::Exec(&Owner, "MACRODB", "CREATE TABLE orders (id INTEGER, name VARCHAR(60))");
  }
  // Runs an expanded statement the way the query's driver does: :NAME parameters bound.
  void Run(const TQXExpandedSQL& E) {
    TQuery Q(nullptr);
    Q.SetDatabaseName("MACRODB");
    Q.SQL()->SetText(E.Text);
    // Values are bound by the name the expansion gave them, so their order in the list does not
    // matter.
    for (const TQXSQLMacroValue& V : E.Values) Q.ParamByName(V.Name)->SetValue(V.Value);
    Q.ExecSQL();
  }
  std::vector<std::string> Names() {
    TQuery Q(nullptr);
    Q.SetDatabaseName("MACRODB");
    Q.SQL()->SetText("SELECT name FROM orders ORDER BY id");
    Q.Open();
    std::vector<std::string> R;
    for (; !Q.Eof(); Q.Next()) R.push_back(Q.Fields()->Fields(0)->AsString());
    return R;
  }
  TComponent Owner{nullptr};
  qx::test::ScratchDir Scratch{"qxsqlmacro"};
  TDatabase* Db = nullptr;
};

TEST_P(SQLMacrosOnDatabase, QuoteAndSemicolonAreStoredAsData) {
  const std::string Evil = "x'); DROP TABLE orders; --";
  std::map<std::string, TQXLangResult> V = {
      {"Q1.\"ID\"", {'N', "1"}}, {"Q1.\"NAME\"", {'C', Evil}}, {"tab", {'C', "orders"}}};
  // The generated insert statement, run with the macro values.
  Run(ExpandSQLMacros(GenerateUpdateSQLText(1, "Q1", kOrders), From(V)));
  Run(ExpandSQLMacros("insert into &(tab) (id, name) values (2, &(Q1.\"NAME\"))", From(V)));
  EXPECT_EQ(Names(), (std::vector<std::string>{Evil, Evil}));
  // A name macro holding SQL is refused before anything runs.
  V["tab"] = {'C', "orders; DROP TABLE orders"};
  // The expansion is the argument of Run and throws first, so no statement is sent and both
  // records remain.
  EXPECT_THROW(Run(ExpandSQLMacros("delete from &(tab)", From(V))), EDatabaseError);
  EXPECT_EQ(Names().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Databases, SQLMacrosOnDatabase, ::testing::Values("SQLite", "PostgreSQL"));

} // namespace
