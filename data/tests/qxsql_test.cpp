// The query data set without a database: macros through the command language,
// the driver's sink, update statements, parameters and query relations.
#include <gtest/gtest.h>

#include "data/qxbde.h"
#include "data/qxsql.h"
#include "db/engineconfig.h"
#include "qx/testsupport.h"
#include "sqltestutil.h"
#include "testdriver.h"

using namespace qxdatatest;

namespace {

// Brings CreateEventSink into the public part, so that a test can ask for the sink a driver would
// use. The name given here reaches the generated statements, whose macros start with it, as in
// &(Q1."id").
class Query : public TQXSQL {
 public:
  using TQXSQL::CreateEventSink;
  explicit Query(TComponent* Owner, const std::string& N) : TQXSQL(Owner) { SetName(N); }
};

struct QueryFixture : ::testing::Test {
  QueryFixture() {
    InstallTestServers();
    // The awkward text is answered only when a data set is passed. The parameter check in the
    // first test therefore also shows that the evaluation hands one over; with null the value
    // would be empty.
    Lang.On("cust", [](TQXDataset* Q) { return TQXLangResult{'C', Q ? "x'; DROP TABLE t; --" : ""}; });
    Lang.On("tab", [](TQXDataset*) { return TQXLangResult{'C', "orders"}; });
    Lang.On("Q1.\"ID\"", [](TQXDataset*) { return TQXLangResult{'N', "7"}; });
  }
  // Members are destroyed in reverse order, so the owner and its queries go before the language
  // that answers their macros.
  TTestLanguage Lang;
  TComponent Owner{nullptr};
};

TEST_F(QueryFixture, MacrosReachTheDriverAsValues) {
  auto* Q = new Query(&Owner, "Q1");
  EXPECT_EQ(Q->GetDriverKind(), 2);
  Q->SetArea(5);
  EXPECT_EQ(Q->GetArea(), 0);
  // One macro name in three places: after "from" it becomes a quoted name, in a comparison a
  // parameter, and inside single quotes it stays as written. The name takes no parameter number,
  // so the value is QXMACRO1.
  Q->SetSQLExpression("select * from &(tab) where cust = &(cust) and x = '&(cust)'\r\n");
  EXPECT_EQ(Q->GetSQLToRun(), "select * from \"orders\" where cust = :QXMACRO1 and x = '&(cust)'\r\n");

  // The cast gives null when the sink lacks this interface, so the assertion must come before the
  // first call.
  auto Sink = std::dynamic_pointer_cast<IQXDBSQLEvent>(Q->CreateEventSink());
  ASSERT_TRUE(Sink);
  std::string Text;
  Variant Params;
  ASSERT_EQ(Sink->GetSQLText(Text), 0);
  EXPECT_EQ(Text, Q->GetSQLToRun());
  // Kind -1 asks for the values of the query's own statement; kinds 0 to 2 ask for those of an
  // update statement. The answer is one flat array with a name followed by its value, so a single
  // parameter has the high bound 1.
  ASSERT_EQ(Sink->GetSQLParams(-1, Params), 0);
  ASSERT_TRUE(Params.IsArray());
  EXPECT_EQ(Params.ArrayHighBound(), 1);
  EXPECT_EQ(Params.GetElement(0).AsString(), "QXMACRO1");
  EXPECT_EQ(Params.GetElement(1).AsString(), "x'; DROP TABLE t; --");

  // A name macro that is no name is refused through the sink as a failure status.
  Lang.On("tab", [](TQXDataset*) { return TQXLangResult{'C', "orders; DROP TABLE t"}; });
  EXPECT_NE(Sink->GetSQLText(Text), 0);

  // Update statements: kinds 0-2 only, trimmed, expanded with their values.
  Q->SetUpdateSQL(1, "  insert into t (id) values (&(Q1.\"ID\"))  ");
  Q->SetUpdateSQL(3, "ignored");
  EXPECT_EQ(Q->GetUpdateSQLText(3), "");
  // Every statement is expanded by itself, so numbering starts at 1 again although the main
  // statement also has a QXMACRO1. The outer spaces are gone and a line break ends the text.
  EXPECT_EQ(Q->GetUpdateSQL(1), "insert into t (id) values (:QXMACRO1)\r\n");
  ASSERT_EQ(Sink->GetSQLParams(1, Params), 0);
  // The language answered the text "7" with type N, and the driver receives a number.
  EXPECT_EQ(Params.GetElement(1).AsInt64(), 7);
  ASSERT_EQ(Sink->GetUpdateSQL(1, Text), 0);
  EXPECT_EQ(Text, "insert into t (id) values (:QXMACRO1)\r\n");
}

TEST_F(QueryFixture, TextMacrosOfAFormWithoutStringCharacterAreNames) {
  auto* Q = new Query(&Owner, "Q1");
  Q->Loaded(); // read from a form that stored no string character
  EXPECT_EQ(Q->StringCharacter(), "");
  Q->SetSQLExpression("select &(tab) from t");
  EXPECT_EQ(Q->GetSQLToRun(), "select \"orders\" from t\r\n");
  // Without a string character a text answer counts as a name even where a value is expected. The
  // answer for cust has a quote and spaces, so the expansion throws.
  Q->SetSQLExpression("select * from t where a = &(cust)");
  EXPECT_THROW(Q->GetSQLToRun(), EDatabaseError);
}

TEST_F(QueryFixture, RelationsAndMasterPath) {
  auto* A = new Query(&Owner, "A");
  auto* B = new Query(&Owner, "B");
  auto* C = new Query(&Owner, "C");
  // The active side is the master and the passive side the detail: A leads B, and B leads C. Both
  // sides are set before Link is called.
  auto* AB = new TQXSQLRelation(&Owner);
  AB->SetActiveSQL(A);
  AB->SetPassiveSQL(B);
  AB->Link();
  auto* BC = new TQXSQLRelation(&Owner);
  BC->SetActiveSQL(B);
  BC->SetPassiveSQL(C);
  BC->Link();
  std::vector<TQXSQL*> Path;
  // The path holds the queries between the two ends without the ends themselves, here B alone, and
  // the result is their number.
  EXPECT_EQ(C->FindMasterPath(A, Path), 1);
  EXPECT_EQ(Path, std::vector<TQXSQL*>{B});
  AB->SetEnabled(false);
  // A disabled relation on the way gives 0, which differs from the -1 for a null master or for a
  // search from master to detail. The disabled relation still counts in IndexOfDetail.
  EXPECT_EQ(C->FindMasterPath(A, Path), 0);
  EXPECT_EQ(C->FindMasterPath(nullptr, Path), -1);
  EXPECT_EQ(A->FindMasterPath(C, Path), -1);
  EXPECT_EQ(A->IndexOfDetail(B), 0);
  // Deleting a relation unlinks both its ends, so A loses its detail and B its master. The
  // relation between B and C is untouched.
  delete AB;
  EXPECT_EQ(A->IndexOfDetail(B), -1);
  EXPECT_EQ(B->MasterQuery(), nullptr);
  EXPECT_EQ(C->MasterQuery(), B);
}

TEST(QueryParams, ValueTextsAndTheDriversForm) {
  // Text is set by type and read back as Back. Text that does not parse becomes the type's zero
  // value: "x" gives 0 and "yes" gives False. A date keeps no value text and reads back empty.
  struct Case {
    TFieldType Type;
    const char* Text;
    const char* Back;
  } Cases[] = {{ftString, "abc", "abc"},    {ftInteger, "42", "42"},     {ftSmallint, "x", "0"},
               {ftBoolean, "True", "True"}, {ftBoolean, "yes", "False"}, {ftFloat, "2.5", "2.5"},
               {ftFloat, "bad", "0"},       {ftDate, "2024", ""}};
  TQXParams Ps;
  for (const Case& C : Cases) {
    auto P = std::make_unique<TQXParam>();
    P->DataType = C.Type;
    // The count is read before the parameter is added, so the names run from P0 to P7 and P1 is
    // the integer 42 looked up below.
    P->Name = std::string("P") + std::to_string(Ps.GetCount());
    P->ParamType = 1;
    TQXParams::SetValueText(*P, C.Text);
    EXPECT_EQ(TQXParams::GetValueText(*P), C.Back) << C.Text;
    Ps.Add(std::move(P));
  }
  EXPECT_EQ(Ps.FindParam("P1")->Value.AsInt64(), 42);
  // Names are matched by case, and both an unknown name and an index past the end give null.
  EXPECT_EQ(Ps.FindParam("p1"), nullptr);
  EXPECT_EQ(Ps.GetItem(100), nullptr);
  TQXParams Copy;
  // The array is built from the copy, so the checks below cover Assign as well as ToVariant.
  Copy.Assign(Ps);
  Variant V = Copy.ToVariant();
  // Four rows (data types, names, parameter types, values), one column per parameter.
  ASSERT_EQ(V.ArrayHighBound(), 3);
  EXPECT_EQ(V.GetElement(1).ArrayHighBound(), Ps.GetCount() - 1);
  EXPECT_EQ(V.GetElement(1).GetElement(1).AsString(), "P1");
  EXPECT_EQ(V.GetElement(0).GetElement(1).AsInteger(), static_cast<int>(ftInteger));
  EXPECT_EQ(V.GetElement(2).GetElement(1).AsInteger(), 1);
  EXPECT_EQ(V.GetElement(3).GetElement(1).AsInt64(), 42);
}

} // namespace

// The query over the engine driver on SQLite and PostgreSQL.
namespace {

class QueryOnDatabase : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    FreeDatabaseManagers();
    RegisterBDEServer();
    // The path must point into the scratch folder before the configuration is loaded, or Load
    // would read from the path set earlier.
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    dbtest::MakeSqlDatabase(&Owner, GetParam(), "QXSQLDB", Scratch.Path());
    dbtest::Exec(&Owner, "QXSQLDB", "CREATE TABLE orders (id INTEGER PRIMARY KEY, name VARCHAR(60))");
    TQuery Ins(nullptr);
    Ins.SetDatabaseName("QXSQLDB");
    Ins.SQL()->SetText("INSERT INTO orders (id, name) VALUES (:ID, :NAME)");
    for (int I = 1; I <= 3; ++I) {
      Ins.ParamByName("ID")->SetValue(Variant(I));
      // Record 2 gets the awkward text, the others "plain1" and "plain3". It goes in as a
      // parameter, so the set-up does not depend on macros.
      Ins.ParamByName("NAME")->SetValue(Variant(I == 2 ? Evil : "plain" + std::to_string(I)));
      Ins.ExecSQL();
    }
    Lang.On("v", [this](TQXDataset*) { return TQXLangResult{'C', Evil}; });
    Lang.On("tab", [](TQXDataset*) { return TQXLangResult{'C', "orders"}; });
  }
  void TearDown() override {
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  const std::string Evil = "x' OR '1'='1'; DELETE FROM orders; --";
  TTestLanguage Lang;
  TComponent Owner{nullptr};
  qx::test::ScratchDir Scratch{"qxsqlq"};
};

TEST_P(QueryOnDatabase, MacroValueWithQuoteAndSemicolonIsData) {
  auto* Q = new Query(&Owner, "Q1");
  Q->SetDataSetType(QXBDEServerName);
  Q->SetDatabaseName("QXSQLDB");
  // Put into the statement as text, the value's quote would end the literal and its OR would match
  // every row. As a parameter it equals the name of record 2 alone.
  Q->SetSQLExpression("select id, name from &(tab) where name = &(v)");
  Q->Open();
  ASSERT_TRUE(Q->Active());
  int Rows = 0;
  for (; !Q->Eof(); Q->Next()) {
    ++Rows;
    EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 2);
  }
  EXPECT_EQ(Rows, 1);
  // The statement of a single-table query, from the column origins.
  EXPECT_EQ(Q->GenerateUpdateSQL(0),
            "update orders\r\nset\r\n  id = &(Q1.\"id\"),\r\n  name = &(Q1.\"name\")\r\n"
            "where\r\n  id = &(Q1->id) and\r\n  name = &(Q1->name)\r\n");
  Q->Close();
  TQuery Count(nullptr);
  Count.SetDatabaseName("QXSQLDB");
  Count.SQL()->SetText("SELECT COUNT(*) FROM orders");
  Count.Open();
  // All three records are still there, so the DELETE inside the value did not run.
  EXPECT_EQ(Count.Fields()->Fields(0)->AsInteger(), 3);
}

// Opened, a query stands on its first record: at the beginning, and at the end
// too when it holds no record.
TEST_P(QueryOnDatabase, AnOpenedQueryStandsAtTheBeginning) {
  auto* Q = new Query(&Owner, "Q1");
  Q->SetDataSetType(QXBDEServerName);
  Q->SetDatabaseName("QXSQLDB");
  Q->SetSQLExpression("select id, name from orders order by id");
  Q->Open();
  ASSERT_TRUE(Q->Active());
  EXPECT_TRUE(Q->Bof());
  EXPECT_FALSE(Q->Eof());
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 1);
  Q->Next();
  EXPECT_FALSE(Q->Bof());
  Q->Close();
  // The rows go while the query is closed, so the second Open reads an empty result.
  dbtest::Exec(&Owner, "QXSQLDB", "DELETE FROM orders");
  Q->Open();
  EXPECT_TRUE(Q->Bof());
  EXPECT_TRUE(Q->Eof());
}

// googletest expands the suite when the program starts, so the test defined further down also runs
// on both databases.
INSTANTIATE_TEST_SUITE_P(Databases, QueryOnDatabase, ::testing::Values("SQLite", "PostgreSQL"));

} // namespace

namespace {

TEST_P(QueryOnDatabase, ReplacedWhereAndOrderKeepTheMacroValues) {
  auto* Q = new Query(&Owner, "Q2");
  Q->SetDataSetType(QXBDEServerName);
  Q->SetDatabaseName("QXSQLDB");
  EXPECT_THROW(Q->GetWhereText(), Exception); // closed
  Q->SetSQLExpression("select id, name from orders where name <> &(v) order by id");
  Q->Open();
  EXPECT_EQ(Q->GetWhereText(), "name <> :QXMACRO1");
  EXPECT_EQ(Q->GetOrderByText(), "id");
  EXPECT_EQ(Q->GetFromText(), "orders");
  // Starts from First on every call, so it can be used again after each change of the statement.
  auto Ids = [&] {
    std::vector<int> R;
    for (Q->First(); !Q->Eof(); Q->Next()) R.push_back(Q->FieldByName("id")->AsInteger());
    return R;
  };
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
  // An unassigned part stands for the query's own text: the condition still hides record 2 while
  // the order is replaced, giving 3, 1.
  Q->SetWhereAndOrder(Variant(), Variant("id desc"));
  EXPECT_TRUE(Q->ReopenedActive());
  EXPECT_EQ(Ids(), (std::vector<int>{3, 1}));
  // The result 2, 3 shows that the unassigned order goes back to the query's own "id" and does not
  // keep the earlier "id desc".
  Q->SetWhereAndOrder(Variant("id >= 2"), Variant());
  EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
  // An empty text and Null also bring back the query's own parts, so record 2 is hidden again.
  Q->SetWhereAndOrder(Variant(""), Variant::Null());
  EXPECT_EQ(Ids(), (std::vector<int>{1, 3}));
}

} // namespace
