// What only one of the SQL databases does: SQLite's lock waits and its file per
// alias; PostgreSQL's stored procedures, isolation levels, NOWAIT locks and login.
#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "db/dbtables.h"
#include "db/query.h"
#include "qx/testsupport.h"
#include "sqltestutil.h"

namespace {

// The tests here run against live databases and check locking, isolation, stored procedures, login
// and local SQL through the public components. Most need two connections, one holding a lock or an
// uncommitted change while the other is watched. Rows is the common way to look at a result: it
// opens a query on a named database and joins fields with | and records with ;, so (1, a) and (2,
// b) become 1|a;2|b and an empty result gives an empty string.
std::string Rows(const std::string& Database, const std::string& Sql) {
  TQuery Q(nullptr);
  Q.SetDatabaseName(Database);
  Q.SQL()->SetText(Sql);
  Q.Open();
  std::string Out;
  for (; !Q.Eof(); Q.Next()) {
    if (!Out.empty()) Out += ';';
    for (int I = 0; I < Q.FieldCount(); ++I) Out += (I ? "|" : "") + Q.Fields()->Fields(I)->AsString();
  }
  return Out;
}

// Processor time of the whole process, over all its threads. A sleeping wait hardly adds to it,
// while a busy loop adds about as much as the clock on the wall.
double CpuSeconds() {
  timespec T;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return T.tv_sec + T.tv_nsec / 1e9;
}

TEST(SqliteDriver, LockWaitsSleepUntilTheTimeOutThenFail) {
  qx::test::ScratchDir Dir("qxsqlite");
  std::string File = Dir / "shared.db";
  auto Holder = OpenSqliteConnection(File);
  Holder->Prepare("CREATE TABLE t (x INTEGER)")->Execute({});
  Holder->StartTransaction(tiReadCommitted);
  Holder->Prepare("INSERT INTO t VALUES (1)")->Execute({}); // holds the write lock
  // The second argument is how long to wait for a lock, in milliseconds.
  auto Waiter = OpenSqliteConnection(File, 400);
  auto Start = std::chrono::steady_clock::now();
  double Cpu = CpuSeconds();
  try {
    Waiter->Prepare("INSERT INTO t VALUES (2)")->Execute({});
    FAIL() << "the write lock was not held";
  } catch (const EDBEngineError& E) {
    EXPECT_EQ(E.SQLState, "5"); // SQLITE_BUSY
    EXPECT_NE(E.Message.find("locked"), std::string::npos) << E.Message;
  }
  double Waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  // A little under the 0.4 seconds asked for, to allow for timer slack; the upper bound is wide so
  // that a loaded machine still passes.
  EXPECT_GE(Waited, 0.35);
  EXPECT_LT(Waited, 3.0);
  // For a wait of 0.4 seconds this allows 0.1 seconds of processor time.
  EXPECT_LT(CpuSeconds() - Cpu, Waited / 4); // slept, did not spin
  // Released in time: the waiter gets through.
  std::thread Release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Holder->Commit();
  });
  auto Patient = OpenSqliteConnection(File, 3000);
  // EXPECT rather than ASSERT, because returning early would destroy a thread that is not joined
  // and end the program.
  EXPECT_NO_THROW(Patient->Prepare("INSERT INTO t VALUES (3)")->Execute({}));
  Release.join();
}

TEST(SqliteDriver, AnAliasHasADatabaseFileCreatedOnFirstUse) {
  qx::test::ScratchDir Dir("qxsqlite");
  Session()->AddAlias("QXSQLITETEST", "SQLITE", {{"PATH", Dir.Path()}});
  {
    // Leaving the block destroys Owner and with it the database, so the query below has to open
    // the file by the alias alone.
    TComponent Owner(nullptr);
    auto* Db = new TDatabase(&Owner);
    Db->SetDatabaseName("sales");
    Db->SetAliasName("QXSQLITETEST");
    EXPECT_TRUE(Db->IsSQLBased());
    // The file is named after the alias, not after the database name sales, and setting the
    // properties does not create it.
    EXPECT_FALSE(std::filesystem::exists(Dir / "QXSQLITETEST.db"));
    Db->Open();
    EXPECT_TRUE(std::filesystem::exists(Dir / "QXSQLITETEST.db"));
    dbtest::Exec(&Owner, "sales", "CREATE TABLE t (x INTEGER)");
    dbtest::Exec(&Owner, "sales", "INSERT INTO t VALUES (42)");
  }
  // A query naming the alias opens the same file.
  EXPECT_EQ(Rows("QXSQLITETEST", "SELECT x FROM t"), "42");
  Session()->DeleteAlias("QXSQLITETEST");
  TDatabase Local(nullptr);
  Local.SetDirectory(Dir.Path());
  // The folder now holds an SQLite file, yet a database given by directory still counts as local.
  EXPECT_FALSE(Local.IsSQLBased());
}

// Gives each test its own PostgreSQL database component, named after a scratch folder. The
// components made here belong to Owner, so the tests never delete them and their pointers are
// valid only until TearDown.
class PgDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    Owner = std::make_unique<TComponent>(nullptr);
    Scratch = std::make_unique<qx::test::ScratchDir>("qxpg");
    Name = "pg_" + Scratch->Path();
    Db = dbtest::MakeSqlDatabase(Owner.get(), "PostgreSQL", Name, Scratch->Path());
  }
  void TearDown() override {
    // Owner goes first so that its connections are closed before the scratch folder is removed.
    Owner.reset();
    Scratch.reset();
  }
  int64_t Exec(const std::string& Sql) { return dbtest::Exec(Owner.get(), Name, Sql); }
  // A second connection to the same schema.
  TDatabase* Second(const std::string& DbName) {
    auto* D = new TDatabase(Owner.get());
    D->SetDatabaseName(DbName);
    D->SetDriverName("POSTGRESQL");
    D->SetLoginPrompt(false);
    D->Params() = Db->Params();
    D->Open();
    return D;
  }
  std::unique_ptr<TComponent> Owner;
  std::unique_ptr<qx::test::ScratchDir> Scratch;
  std::string Name;
  TDatabase* Db = nullptr;
};

TEST_F(PgDriver, StoredProceduresAndFunctionsRunWithTheirParameterModes) {
  Exec(
      "CREATE FUNCTION add_tax(amount numeric, rate numeric DEFAULT 0.2) RETURNS numeric "
      "LANGUAGE sql AS 'SELECT amount * (1 + rate)'");
  Exec(
      "CREATE FUNCTION split_name(IN full_name text, OUT first text, OUT last text) LANGUAGE sql AS "
      "$$SELECT split_part(full_name, ' ', 1), split_part(full_name, ' ', 2)$$");
  Exec(
      "CREATE PROCEDURE bump(INOUT counter integer, IN step integer) LANGUAGE plpgsql AS "
      "$$BEGIN counter := counter + step; END$$");
  Exec(
      "CREATE FUNCTION series(n integer) RETURNS TABLE (i integer, sq integer) LANGUAGE sql AS "
      "'SELECT g, g * g FROM generate_series(1, n) g'");
  // The parameters Prepare must find on the server, in order. A plain return value is added at the
  // end as Result, and the columns of RETURNS TABLE appear as outputs.
  struct Want {
    std::string Name;
    std::vector<std::pair<std::string, TParamType>> Params;
  } Cases[] = {
      {"add_tax", {{"amount", ptInput}, {"rate", ptInput}, {"Result", ptResult}}},
      {"split_name", {{"full_name", ptInput}, {"first", ptOutput}, {"last", ptOutput}}},
      {"bump", {{"counter", ptInputOutput}, {"step", ptInput}}},
      {"series", {{"n", ptInput}, {"i", ptOutput}, {"sq", ptOutput}}},
  };
  for (const Want& W : Cases) {
    TStoredProc P(nullptr);
    P.SetDatabaseName(Name);
    P.SetStoredProcName(W.Name);
    P.Prepare();
    // ASSERT stops here on a wrong count, so the loop below cannot index past the end.
    ASSERT_EQ(P.ParamCount(), static_cast<int>(W.Params.size())) << W.Name;
    for (size_t I = 0; I < W.Params.size(); ++I) {
      EXPECT_EQ(P.Params()->Items(static_cast<int>(I))->Name(), W.Params[I].first) << W.Name;
      EXPECT_EQ(P.Params()->Items(static_cast<int>(I))->ParamType(), W.Params[I].second) << W.Name;
    }
  }
  TStoredProc Tax(nullptr);
  Tax.SetDatabaseName(Name);
  Tax.SetStoredProcName("ADD_TAX"); // names ignore case
  Tax.Prepare();
  Tax.ParamByName("amount")->SetAsFloat(100);
  Tax.ParamByName("rate")->SetAsFloat(0.5);
  Tax.ExecProc();
  // 100 * (1 + 0.5) is 150; had the given rate been dropped for the default of 0.2, the result
  // would be 120.
  EXPECT_DOUBLE_EQ(Tax.ParamByName("Result")->AsFloat(), 150);

  TStoredProc Split(nullptr);
  Split.SetDatabaseName(Name);
  Split.SetStoredProcName("split_name");
  Split.Prepare();
  Split.ParamByName("full_name")->SetAsString("Ada Lovelace");
  Split.ExecProc();
  EXPECT_EQ(Split.ParamByName("first")->AsString(), "Ada");
  EXPECT_EQ(Split.ParamByName("last")->AsString(), "Lovelace");
  // The array follows parameter order from zero: full_name, first, last.
  Variant All = Split.ParamValuesArray();
  EXPECT_EQ(All.GetElement(2).AsString(), "Lovelace");

  TStoredProc Bump(nullptr);
  Bump.SetDatabaseName(Name);
  Bump.SetStoredProcName("bump");
  Bump.Prepare();
  Bump.ParamByName("counter")->SetAsInteger(40);
  Bump.ParamByName("step")->SetAsInteger(2);
  Bump.ExecProc();
  // An INOUT parameter carries the value both ways: 40 goes in and 40 + 2 comes back in the same
  // place.
  EXPECT_EQ(Bump.ParamByName("counter")->AsInteger(), 42);

  TStoredProc Series(nullptr);
  Series.SetDatabaseName(Name);
  Series.SetStoredProcName("series");
  Series.Prepare();
  Series.ParamByName("n")->SetAsInteger(4);
  // A function that returns a set is opened like a query instead of run with ExecProc. For n = 4
  // it gives four records, the last being 4 and 16.
  Series.Open();
  EXPECT_EQ(Series.RecordCount(), 4);
  Series.Last();
  EXPECT_EQ(Series.FieldByName("sq")->AsInteger(), 16);
  EXPECT_FALSE(Series.CanModify());

  TStoredProc Missing(nullptr);
  Missing.SetDatabaseName(Name);
  // Prepare must fail for a name that matches no routine, even when more SQL follows it.
  Missing.SetStoredProcName("no_such_proc; DROP TABLE x");
  EXPECT_THROW(Missing.Prepare(), EDatabaseError);
}

// For each level, one connection reads the same row three times: before the other's update, while
// it is uncommitted, and after its commit. Read committed takes a new snapshot for each statement
// and so ends at 150, while repeatable read keeps its first one and stays at 100. PostgreSQL
// treats dirty read as read committed, hence 150 again.
TEST_F(PgDriver, IsolationLevelsDecideWhatATransactionSees) {
  Exec("CREATE TABLE acct (id integer PRIMARY KEY, balance integer)");
  Exec("INSERT INTO acct VALUES (1, 100)");
  std::string Other = Name + "_other";
  TDatabase* B = Second(Other);
  struct Case {
    TTransIsolation Level;
    std::string SeenAfterOtherCommit;
  } Cases[] = {{tiReadCommitted, "150"}, {tiRepeatableRead, "100"}, {tiDirtyRead, "150"}};
  int Balance = 100;
  for (const Case& C : Cases) {
    // The previous case left 150 committed, so the row is put back before a new transaction
    // starts.
    Exec("UPDATE acct SET balance = 100");
    Db->SetTransIsolation(C.Level);
    Db->StartTransaction();
    // This read also matters for repeatable read: PostgreSQL takes the snapshot at the first
    // query, not at the start of the transaction, so it must come before B commits.
    EXPECT_EQ(Rows(Name, "SELECT balance FROM acct"), "100");
    B->StartTransaction();
    dbtest::Exec(Owner.get(), Other, "UPDATE acct SET balance = 150");
    EXPECT_EQ(Rows(Name, "SELECT balance FROM acct"), "100"); // never an uncommitted value
    B->Commit();
    EXPECT_EQ(Rows(Name, "SELECT balance FROM acct"), C.SeenAfterOtherCommit) << static_cast<int>(C.Level);
    Db->Commit();
    Balance = 150;
  }
  // With its transaction over, the first connection sees B's committed value whatever the level
  // was.
  EXPECT_EQ(Rows(Name, "SELECT balance FROM acct"), std::to_string(Balance));
}

// Covers table locks first and row locks second, each with B holding the lock and Db asking for
// it. The time limits matter as much as the error code: a request that queued behind B would hang,
// as B lets go only later in this same thread.
TEST_F(PgDriver, LocksFailAtOnceWhenAnotherHoldsThem) {
  Exec("CREATE TABLE stock (id integer PRIMARY KEY, qty integer)");
  TDatabase* B = Second(Name + "_locker");
  B->StartTransaction();
  B->SqlConnection()->LockTable("stock");
  Db->StartTransaction();
  auto Start = std::chrono::steady_clock::now();
  try {
    Db->SqlConnection()->LockTable("stock");
    FAIL() << "the lock was granted twice";
  } catch (const EDBEngineError& E) { EXPECT_EQ(E.SQLState, "55P03"); } // lock_not_available
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), 2.0);
  // After an error PostgreSQL refuses further commands in the transaction until it is rolled back,
  // so Db needs a new one before it tries again.
  Db->Rollback();
  // Table locks last until the transaction ends; this commit is what lets the next attempt
  // succeed.
  B->Commit();
  Db->StartTransaction();
  EXPECT_NO_THROW(Db->SqlConnection()->LockTable("stock"));
  Db->Commit();
  EXPECT_THROW(Db->SqlConnection()->LockTable("stock"), EDatabaseError); // only inside a transaction

  // Editing a live record inside a transaction locks its row.
  Exec("INSERT INTO stock VALUES (1, 10), (2, 20)");
  // Opens a live query whose cursor starts on id 1. Both connections get one, so their first Edit
  // aims at the same row.
  auto Live = [&](const std::string& Database) {
    auto* Q = new TQuery(Owner.get());
    Q->SetDatabaseName(Database);
    Q->SQL()->SetText("SELECT id, qty FROM stock ORDER BY id");
    Q->SetRequestLive(true);
    Q->Open();
    return Q;
  };
  TQuery* Mine = Live(Name);
  TQuery* Theirs = Live(B->DatabaseName());
  B->StartTransaction();
  Theirs->Edit();
  Db->StartTransaction();
  Start = std::chrono::steady_clock::now();
  try {
    Mine->Edit();
    FAIL() << "a locked row was edited";
  } catch (const EDBEngineError& E) { EXPECT_EQ(E.SQLState, "55P03"); }
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(), 2.0);
  // The refused Edit must leave the data set browsing, not half way into editing.
  EXPECT_EQ(Mine->State(), dsBrowse);
  Db->Rollback();
  Db->StartTransaction();
  // Moves to id 2, which shows that B's lock covers its one row and not the table.
  Mine->Next(); // another row is free
  Mine->Edit();
  Mine->FieldByName("qty")->SetAsInteger(21);
  Mine->Post();
  Db->Commit();
  Theirs->Cancel();
  B->Rollback();
  // Row 1 keeps 10 because B's edit was cancelled and rolled back; row 2 has the posted 21.
  EXPECT_EQ(Rows(Name, "SELECT qty FROM stock ORDER BY id"), "10;21");
}

TEST_F(PgDriver, TheLoginCallbackGivesThePasswordAndNothingKeepsIt) {
  std::string Info = dbtest::PgConnInfo();
  // The connection string is cut at the passfile key, whose text with the leading space and equals
  // sign is 10 characters. The rest is taken as the path, so passfile has to be the last key.
  std::string Base = Info.substr(0, Info.find(" passfile="));
  std::string PassFile = Info.substr(Info.find(" passfile=") + 10);
  std::ifstream In(PassFile);
  std::string Line;
  std::getline(In, Line);
  // The password is the last colon-separated field of a PostgreSQL password file line; taking it
  // from the last colon assumes that it holds no colon itself.
  std::string Password = Line.substr(Line.rfind(':') + 1);
  std::string Port = Base.substr(Base.find("port=") + 5);
  // Cuts at the next space; if port is the last key, find gives npos and the whole rest is kept.
  Port = Port.substr(0, Port.find(' '));

  Session()->AddAlias(
      "QXPGLOGIN", "POSTGRESQL",
      {{"SERVER NAME", "127.0.0.1"}, {"PORT", Port}, {"DATABASE NAME", "postgres"}, {"USER NAME", "qxtest"}});
  struct Case {
    std::string Given;
    bool Works;
  } Cases[] = {{Password, true}, {"wrong", false}};
  // A new TDatabase for each case, destroyed at the end of the pass, so the name login can be used
  // again and no connection carries over.
  for (const Case& C : Cases) {
    TDatabase D(nullptr);
    D.SetDatabaseName("login");
    D.SetAliasName("QXPGLOGIN");
    int Asked = 0;
    // User arrives already filled from the alias, and the password goes back through the
    // reference.
    D.OnLogin = [&](TDatabase*, std::string& User, std::string& Pw) {
      ++Asked;
      EXPECT_EQ(User, "qxtest");
      Pw = C.Given;
    };
    if (C.Works) {
      EXPECT_NO_THROW(D.Open());
      // Rows finds the open database by its name, so the query runs on the connection that has
      // just logged in.
      EXPECT_EQ(Rows("login", "SELECT current_user"), "qxtest");
    } else {
      try {
        D.Open();
        ADD_FAILURE() << "a wrong password was accepted";
      } catch (const EDBEngineError& E) { EXPECT_NE(E.Message.find("password"), std::string::npos) << E.Message; }
    }
    // One question per Open, also after a refusal: a wrong password is not asked for again.
    EXPECT_EQ(Asked, 1);
    // Whatever was typed, right or wrong, must not turn up inside any of the database's
    // parameters.
    for (const std::string& P : D.Params()) EXPECT_EQ(P.find(C.Given), std::string::npos);
  }
  for (const auto& [K, V] : Session()->GetAliasParams("QXPGLOGIN")) EXPECT_NE(V, Password);
  Session()->DeleteAlias("QXPGLOGIN");
}

} // namespace

namespace {
// Runs SQL over a dBASE folder and checks each write through a separate TTable, so that the stored
// records are seen and not the query's own copy. The first part edits through a live query, the
// second updates with bound parameters, and the last compares a rollback with a commit.
TEST(LocalSqlQuery, QueriesOverAFolderOfDbaseTablesWriteThroughTheDriver) {
  qx::test::ScratchDir Dir("qxlocal");
  {
    TTable T(nullptr);
    T.SetDatabaseName(Dir.Path());
    T.SetTableName("orders");
    T.FieldDefs()->Add("ID", ftInteger, 0, true);
    T.FieldDefs()->Add("NAME", ftString, 10);
    T.FieldDefs()->Add("DAY", ftDate);
    T.CreateTable();
    T.Open();
    T.AppendRecord({1, "bolt", Variant::FromDate(EncodeDate(2024, 1, 31))});
    T.AppendRecord({2, "nut", Variant::FromDate(EncodeDate(1999, 12, 31))});
    T.Close();
  }
  TComponent Owner(nullptr);
  auto* Q = new TQuery(&Owner);
  Q->SetName("Local1");
  Q->SetDatabaseName(Dir.Path());
  Q->SQL()->SetText("SELECT ID, NAME, DAY FROM \"orders.dbf\" WHERE DAY < :before ORDER BY ID");
  Q->ParamByName("before")->SetAsDate(EncodeDate(2000, 1, 1));
  Q->SetRequestLive(true);
  Q->Open();
  // Only nut, dated 1999-12-31, is before 2000-01-01; bolt is from 2024. The edit below therefore
  // changes the second record of the table.
  ASSERT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->FieldByName("DAY")->DataType(), ftDate);
  EXPECT_EQ(Q->ColumnOrigins()[1].FieldName, "NAME");
  EXPECT_TRUE(Q->CanModify());
  Q->Edit();
  Q->FieldByName("NAME")->SetAsString("washer");
  Q->Post();
  auto* Upd = new TQuery(&Owner);
  Upd->SetDatabaseName(Dir.Path());
  Upd->SQL()->SetText("UPDATE orders SET NAME = :n WHERE ID = :id");
  // The text looks like SQL but is bound as a value, so both records must remain and the text
  // itself is stored, cut to ten characters.
  Upd->ParamByName("n")->SetAsString("x'); DELETE FROM orders; --");
  Upd->ParamByName("id")->SetAsInteger(1);
  Upd->ExecSQL();
  EXPECT_EQ(Upd->RowsAffected(), 1);
  TTable T(nullptr);
  T.SetDatabaseName(Dir.Path());
  T.SetTableName("orders");
  T.Open();
  EXPECT_EQ(T.RecordCount(), 2);
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "x'); DELET"); // the field's width
  T.Next();
  EXPECT_EQ(T.FieldByName("NAME")->AsString(), "washer");
  T.Close();
  // A transaction rolled back leaves the table as it was; a committed one keeps its change.
  TDatabase* Db = Q->Database();
  EXPECT_FALSE(Db->IsSQLBased());
  EXPECT_THROW(Db->StartTransaction(), EDatabaseError) << "local tables offer dirty read only";
  // Must be set before StartTransaction, which has just refused the default level.
  Db->SetTransIsolation(tiDirtyRead);
  // The rollback comes first, so its pass must still find the earlier text; the commit pass then
  // replaces it. Upd keeps its id parameter of 1 throughout.
  for (bool Keep : {false, true}) {
    Db->StartTransaction();
    Upd->ParamByName("n")->SetAsString(Keep ? "kept" : "undone");
    Upd->ExecSQL();
    if (Keep)
      Db->Commit();
    else
      Db->Rollback();
    // The table is opened only after the transaction has ended and closed again in each pass, so
    // it reads the final state.
    T.Open();
    EXPECT_EQ(T.FieldByName("NAME")->AsString(), Keep ? "kept" : "x'); DELET");
    T.Close();
  }
}
} // namespace
