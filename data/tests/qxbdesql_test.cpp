// The driver's query and stored procedure on SQLite and on the tests' PostgreSQL server.
#include <gtest/gtest.h>

#include <cstring>

#include "../../platform/db/tests/sqltestutil.h"
#include "data/qxbde.h"
#include "db/engineconfig.h"
#include "db/query.h"
#include "qx/testsupport.h"
#include "testdriver.h"

namespace {

// Hands the query its statements on request: a test fills Sql before it activates the query, and
// Update before a change is applied. Both methods return 0, the status QXCheck lets pass.
class TSink : public IQXDBSQLEvent {
 public:
  std::string Sql;
  std::string Update[3];
  TQXStatus GetSQLText(std::string& Text) override {
    Text = Sql;
    return 0;
  }
  // Kind indexes Update directly, so it must be 0 to 2. A slot the test left alone gives an empty
  // text, still with status 0.
  TQXStatus GetUpdateSQL(int32_t Kind, std::string& Text) override {
    Text = Update[Kind];
    return 0;
  }
};

// Each case works on a fresh three-row table through two routes: Q is the driver's query under
// test, while Exec and Scalar go to the same database by its name, so a test can check what really
// reached the server.
class BDESqlCase : public ::testing::TestWithParam<std::string> {
 protected:
  // Managers left from an earlier test go first, so the server registered here is created anew.
  // Owner and Name must be set before the first Exec, which uses both.
  void SetUp() override {
    FreeDatabaseManagers();
    RegisterBDEServer();
    Owner = std::make_unique<TComponent>(nullptr);
    Name = "BDESQL_" + GetParam();
    Db = dbtest::MakeSqlDatabase(Owner.get(), GetParam(), Name, Scratch.Path());
    Exec("CREATE TABLE items (id integer primary key, name varchar(20), price float)");
    Exec("INSERT INTO items VALUES (1, 'nut', 0.5)");
    Exec("INSERT INTO items VALUES (2, 'bolt', 1.5)");
    Exec("INSERT INTO items VALUES (3, 'gear', 7.25)");
    std::shared_ptr<IQXDBDataSet> DS;
    // CreateDataSet returns the general interface; the argument 2 has to yield an object that also
    // implements IQXDBSQL, because the cast gives null for another kind.
    QXCheck(GetDefaultDatabaseManager()->GetServer(QXBDEServerName)->CreateDataSet(2, DS));
    Q = std::dynamic_pointer_cast<IQXDBSQL>(DS);
    QXCheck(Q->SetDatabaseName(Name));
    Sink = std::make_shared<TSink>();
    QXCheck(Q->SetEventSink(Sink));
  }
  // Q is released before Owner because it works on the database Owner holds, and the managers are
  // freed before the server class they draw on is unregistered.
  void TearDown() override {
    Q.reset();
    Owner.reset();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  int64_t Exec(const std::string& Sql) { return dbtest::Exec(Owner.get(), Name, Sql); }
  // Reads the first field of the first record through a separate TQuery, so a change the driver
  // only holds in its cache does not show here.
  std::string Scalar(const std::string& Sql) {
    TQuery R(nullptr);
    R.SetDatabaseName(Name);
    R.SQL()->SetText(Sql);
    R.Open();
    return R.Fields()->Fields(0)->AsString();
  }
  // The values of field I of each record, walking forward from the start.
  std::vector<std::string> Column(int I) {
    std::vector<std::string> Out;
    QXCheck(Q->First());
    Variant Rec, Defs;
    QXCheck(Q->GetFieldDefs(Defs));
    TQXDataSetDefs D;
    D.LoadFromVariant(Defs);
    for (;;) {
      TQXStatus St = 0;
      // The first call after First returns the first record rather than skipping it; a nonzero St
      // marks the end of the walk and Rec is then not used.
      QXCheck(Q->GetRecord(2, Rec, 0, QXFalse, St));
      if (St) break;
      Variant V;
      QXCheck(Q->GetFieldValue(D.GetItem(I)->Name, 9, V));
      TQXRecordData R;
      R.Setup(&D);
      R.LoadFromVariant(Rec);
      // The null flag is checked before the slot is read, so a null shows as "<null>" and cannot
      // be mistaken for an empty text.
      Out.push_back(R.IsNotNull(I) ? std::string(R.GetFieldSlot(I)) : std::string("<null>"));
    }
    return Out;
  }

  // Declared before the other members, so the directory exists before SetUp passes its path on and
  // is destroyed after them.
  qx::test::ScratchDir Scratch{"qxbdesql"};
  std::unique_ptr<TComponent> Owner;
  std::string Name;
  TDatabase* Db = nullptr;
  std::shared_ptr<IQXDBSQL> Q;
  std::shared_ptr<TSink> Sink;
};

} // namespace

TEST_P(BDESqlCase, OpensTheSinksTextAndRecordsColumnOrigins) {
  Sink->Sql = "SELECT id, name, price * 2 AS twice FROM items ORDER BY id";
  QXCheck(Q->SetActive(QXTrue));
  EXPECT_EQ(std::vector<std::string>({"nut", "bolt", "gear"}), Column(1));
  Variant V;
  QXCheck(Q->GetFieldDefs(V));
  TQXDataSetDefs D;
  D.LoadFromVariant(V);
  ASSERT_EQ(3, D.GetCount());
  // Case is folded because servers may differ in how they report identifiers.
  EXPECT_EQ("items", LowerCase(D.GetItem(1)->GetOriginTable()));
  EXPECT_EQ("name", LowerCase(D.GetItem(1)->GetOriginField()));
  EXPECT_EQ(20, D.GetItem(1)->Width);
  // "price * 2" comes from no single column, so the third definition counts as an expression,
  // while the second leads back to items.name.
  EXPECT_TRUE(D.GetItem(2)->IsExpression());
  TQXBool16 SQL = 0;
  QXCheck(Q->IsSQLBased(SQL));
  EXPECT_TRUE(SQL);
  // A sink without the query's events cannot open a query.
  QXCheck(Q->SetActive(QXFalse));
  // Implements only the data set's general events and has no GetSQLText. Setting it as the sink
  // still succeeds; the refusal comes as a status when the query is activated.
  struct TPlain : IQXDBDataSetEvent {
    TQXStatus GetUpdateSQL(int32_t, std::string&) override { return 0; }
  };
  QXCheck(Q->SetEventSink(std::make_shared<TPlain>()));
  EXPECT_NE(0, Q->SetActive(QXTrue));
}

TEST_P(BDESqlCase, ExecSQLPutsTheQueryTextBackEvenWhenItFails) {
  TStringList L;
  L.Add("SELECT id FROM items");
  L.Add("WHERE id > 1");
  Variant Lines;
  StringsToVarArray(&L, Lines);
  // The text comes from SetSQL as an array of lines here, not from the sink.
  QXCheck(Q->SetSQL(Lines));
  QXCheck(Q->ExecSQL("UPDATE items SET price = 9 WHERE id = 2", Variant()));
  // The cast makes both databases return "9", whatever form they give a float.
  EXPECT_EQ("9", Scalar("SELECT CAST(price AS integer) FROM items WHERE id = 2"));
  // The failing statement is run last, so the two lines read back below have also survived the
  // error path.
  EXPECT_NE(0, Q->ExecSQL("UPDATE no_such_table SET x = 1", Variant()));
  Variant Back;
  QXCheck(Q->GetSQL(Back));
  TStringList B;
  VarArrayToStrings(Back, &B);
  ASSERT_EQ(2, B.Count());
  EXPECT_EQ("WHERE id > 1", B.Strings(1));
}

TEST_P(BDESqlCase, CachedModeOneAppliesEachChangeThroughTheSinksStatement) {
  Sink->Sql = "SELECT id, name FROM items ORDER BY id";
  // A fixed statement that takes nothing from the record, so the name 'changed' can come from
  // nowhere else.
  Sink->Update[0] = "UPDATE items SET name = 'changed' WHERE id = 1";
  QXCheck(Q->SetRequestLive(QXTrue));
  QXCheck(Q->SetCachedUpdateMode(1));
  QXCheck(Q->SetActive(QXTrue));
  Variant Rec;
  TQXStatus St = 0;
  QXCheck(Q->GetRecord(2, Rec, 0, QXFalse, St));
  int32_t R = 0;
  // The record goes back exactly as it was read. The table changes at once, without ApplyUpdates,
  // and so nothing is left pending.
  QXCheck(Q->PutRecord(0, Rec, R));
  EXPECT_EQ("changed", Scalar("SELECT name FROM items WHERE id = 1"));
  TQXBool16 Pending = QXTrue;
  QXCheck(Q->UpdatesPending(Pending));
  EXPECT_FALSE(Pending);
}

TEST_P(BDESqlCase, GeneratedStatementsBindValuesAsParameters) {
  Sink->Sql = "SELECT id, name, price FROM items ORDER BY id";
  QXCheck(Q->SetRequestLive(QXTrue));
  QXCheck(Q->SetCachedUpdateMode(2));
  // The sink's Update slots stay empty in this test; the driver builds the statement from the
  // record's values.
  QXCheck(Q->SetGenerateUpdateSQL(QXTrue));
  QXCheck(Q->SetActive(QXTrue));
  Variant Rec, Defs;
  TQXStatus St = 0;
  QXCheck(Q->GetRecord(2, Rec, 0, QXFalse, St));
  QXCheck(Q->GetFieldDefs(Defs));
  TQXDataSetDefs D;
  D.LoadFromVariant(Defs);
  TQXRecordData R;
  R.Setup(&D);
  R.LoadFromVariant(Rec);
  // A value with a quote and a semicolon travels as data.
  const std::string Evil = "o'x; DROP";
  // The whole slot is cleared, with one byte beyond Size for the terminator, because the memcpy
  // below copies the 9 characters of Evil without one.
  std::memset(R.GetFieldSlot(1), 0, static_cast<size_t>(D.GetItem(1)->Size + 1));
  std::memcpy(R.GetFieldSlot(1), Evil.data(), Evil.size());
  Variant Out;
  RecordToVarArray(&R, true, Out);
  int32_t Reserved = 0;
  QXCheck(Q->PutRecord(0, Out, Reserved));
  // In mode 2 PutRecord only caches the change: the table holds "nut" until ApplyUpdates and
  // CommitUpdates have run.
  EXPECT_EQ("nut", Scalar("SELECT name FROM items WHERE id = 1"));
  QXCheck(Q->ApplyUpdates());
  QXCheck(Q->CommitUpdates());
  EXPECT_EQ(Evil, Scalar("SELECT name FROM items WHERE id = 1"));
  EXPECT_EQ("3", Scalar("SELECT COUNT(*) FROM items"));
}

// The parameter picks the kind of database and also ends its name, as in "BDESQL_SQLite".
INSTANTIATE_TEST_SUITE_P(Databases, BDESqlCase, ::testing::Values("SQLite", "PostgreSQL"));

TEST(BDEUpdateStatement, SetAndWhereListsFollowTheValues) {
  TMemDataSet M(nullptr);
  M.FieldDefs()->Add("A", ftInteger);
  M.FieldDefs()->Add("B", ftString, 10);
  M.FieldDefs()->Add("C", ftFloat);
  M.CreateDataSet();
  M.SetCachedUpdates(true);
  M.Append();
  M.FieldByName("A")->SetAsInteger(1);
  M.FieldByName("B")->SetAsString("x");
  M.FieldByName("C")->SetAsFloat(2.5);
  M.Post();
  // Applying and committing settles the insert, so the edits that follow count as modifications of
  // an existing record.
  M.ApplyUpdates();
  M.CommitUpdates();
  M.Edit();
  M.Post();
  // Nothing changed, so the set list is empty and two blanks remain. C, a float, is left out of
  // the where list while A and B can identify the record.
  EXPECT_EQ("update T set  where A=:#Where_A and B=:#Where_B", BuildUpdateStatement(&M, ukModify, "T"));
  M.Edit();
  M.FieldByName("B")->Clear();
  M.FieldByName("C")->SetAsFloat(3);
  M.Post();
  // A cleared field is written as the literal NULL, not as a parameter. B still stands in the
  // where list because that list follows the old value "x", not the new null.
  EXPECT_EQ("update T set B=NULL,C=:#New_C where A=:#Where_A and B=:#Where_B", BuildUpdateStatement(&M, ukModify, "T"));
  EXPECT_EQ("delete from T where A=:#Where_A and B=:#Where_B", BuildUpdateStatement(&M, ukDelete, "T"));

  TMemDataSet F(nullptr);
  F.FieldDefs()->Add("X", ftFloat);
  F.FieldDefs()->Add("Y", ftFloat);
  F.CreateDataSet();
  F.Append();
  F.FieldByName("X")->SetAsFloat(1);
  F.Post();
  // With only float fields X is used in the where list after all; Y was never given a value and
  // appears in neither statement.
  EXPECT_EQ("delete from T where X=:#Where_X", BuildUpdateStatement(&F, ukDelete, "T"));
  EXPECT_EQ("insert into T (X) values (:#New_X)", BuildUpdateStatement(&F, ukInsert, "T"));
}

TEST_P(BDESqlCase, StoredProcedureParametersCrossAsAMatrix) {
  if (GetParam() != "PostgreSQL") return; // SQLite has no stored procedures
  Exec(
      "CREATE FUNCTION split_name(IN full_name text, OUT first text, OUT last text) LANGUAGE sql AS "
      "$$SELECT split_part(full_name, ' ', 1), split_part(full_name, ' ', 2)$$");
  Exec(
      "CREATE FUNCTION series(n integer) RETURNS TABLE (i integer, sq integer) LANGUAGE sql AS "
      "'SELECT g, g * g FROM generate_series(1, n) g'");
  QXCheck(Q->SetStoredProcName("split_name"));
  Variant M;
  QXCheck(Q->GetProcParams(M));
  // Four rows, 0 to 3, with one column per parameter: row 1 holds the names, row 2 the directions
  // (1 for IN, 2 for OUT) and row 3 the values.
  ASSERT_EQ(3, M.ArrayHighBound());
  const Variant& Names = M.GetElement(1);
  ASSERT_EQ(2, Names.ArrayHighBound());
  EXPECT_EQ("full_name", Names.GetElement(0).AsString());
  EXPECT_EQ(1, M.GetElement(2).GetElement(0).AsInteger());
  EXPECT_EQ(2, M.GetElement(2).GetElement(1).AsInteger());
  // Input values are taken; an output parameter keeps its value.
  Variant Values = VarArrayCreate(0, 2, varVariant);
  Values.PutElement(0, Variant(std::string("Ada Lovelace")));
  Values.PutElement(1, Variant(std::string("ignored")));
  Variant Set = VarArrayCreate(0, 3, varVariant);
  // Rows 0 to 2 go back as the driver gave them; only the row of values is replaced.
  for (int R = 0; R < 3; ++R) Set.PutElement(R, M.GetElement(R));
  Set.PutElement(3, Values);
  QXCheck(Q->SetProcParams(Set));
  QXCheck(Q->GetProcParamValues(Values));
  EXPECT_EQ("Ada Lovelace", VarToStr(Values.GetElement(0)));
  EXPECT_EQ("", VarToStr(Values.GetElement(1)));
  int32_t Reserved = 0;
  QXCheck(Q->ExecProc(Reserved));
  QXCheck(Q->GetProcParamValues(Values));
  // Element 2 is the second OUT parameter, the part after the blank in "Ada Lovelace".
  EXPECT_EQ("Lovelace", VarToStr(Values.GetElement(2)));

  // A procedure as the result set.
  std::shared_ptr<IQXDBDataSet> DS;
  QXCheck(GetDefaultDatabaseManager()->GetServer(QXBDEServerName)->CreateDataSet(2, DS));
  auto P = std::dynamic_pointer_cast<IQXDBSQL>(DS);
  QXCheck(P->SetDatabaseName(Name));
  QXCheck(P->SetStoredProcName("series"));
  QXCheck(P->GetProcParams(M));
  Values = VarArrayCreate(0, 2, varVariant);
  // Only n is filled, as the text "4"; the other two places stay empty.
  Values.PutElement(0, Variant(std::string("4")));
  Set = VarArrayCreate(0, 3, varVariant);
  for (int R = 0; R < 3; ++R) Set.PutElement(R, M.GetElement(R));
  Set.PutElement(3, Values);
  QXCheck(P->SetProcParams(Set));
  // Makes activation open the procedure's rows, so this data set needs neither a query text nor a
  // sink.
  QXCheck(P->SetUseStoredProc(QXTrue));
  QXCheck(P->SetActive(QXTrue));
  TQXBool16 Active = 0;
  QXCheck(P->GetActive(Active));
  EXPECT_TRUE(Active);
  int32_t Count = 0;
  QXCheck(P->GetRecordCount(QXTrue, Count));
  EXPECT_EQ(4, Count);
}

// The server's login handler hands the user name given to Connect to the
// database it opens: a wrong name is refused by the server, the right one passes.
TEST(BDELogin, ConnectGivesItsUserNameToTheDatabaseLogin) {
  qx::test::ScratchDir Scratch{"qxbdelogin"};
  FreeDatabaseManagers();
  RegisterBDEServer();
  TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
  ::Session()->Config().Load();
  std::string Conn = dbtest::PgConnInfo();
  std::string User;
  size_t P = Conn.find("user=");
  ASSERT_NE(std::string::npos, P);
  // Takes the text between "user=" and the next blank. In "host=h user=ann dbname=d" P is 7 and
  // the blank is at 15, so 15 - 7 - 5 = 3 characters are taken from 12, "ann". If the name comes
  // last, find returns npos and substr stops at the end of the string.
  User = Conn.substr(P + 5, Conn.find(' ', P) - P - 5);
  TQXDBDatabaseServer* S = GetDefaultDatabaseManager()->GetServer(QXBDEServerName);
  // The alias itself stores the wrong user, so the second Connect can pass only if the name given
  // to the call wins over the stored one.
  QXCheck(S->AddAlias("PGLOGIN", "POSTGRESQL", "DATABASE NAME=" + Conn + "\r\nUSER NAME=nobody_here"));
  // Connected starts as true so that the check after the refused login proves that Connect cleared
  // it.
  TQXBool16 Connected = QXTrue, Closed = 0;
  EXPECT_NE(0, S->Connect("PGLOGIN", "nobody_here", "", Connected));
  EXPECT_FALSE(Connected);
  QXCheck(S->Connect("PGLOGIN", User, "", Connected));
  EXPECT_TRUE(Connected);
  TQXBool16 SQL = 0;
  QXCheck(S->IsSQLBased("PGLOGIN", SQL));
  EXPECT_TRUE(SQL);
  QXCheck(S->Disconnect("PGLOGIN", Closed));
  EXPECT_TRUE(Closed);
  FreeDatabaseManagers();
  UnregisterDatabaseServerClass(QXBDEServerName);
}
