// TQuery, TStoredProc and TUpdateSQL over SQLite and PostgreSQL.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "db/query.h"
#include "qx/testsupport.h"
#include "sqltestutil.h"

namespace {

// Runs each test against a fresh item table of three rows, once per database named at the end.
// SetUp opens the database under a name taken from the scratch folder, and Query makes datasets
// that find it by that name. Tests change data through a dataset or Exec and read it back with
// Rows, a separate query, so they see what the database holds and not what the dataset has
// buffered. Pg() picks the expectation where the two databases differ.
class SqlQuery : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Owner = std::make_unique<TComponent>(nullptr);
    Scratch = std::make_unique<qx::test::ScratchDir>("qxsql");
    Name = "db_" + Scratch->Path();
    Db = dbtest::MakeSqlDatabase(Owner.get(), GetParam(), Name, Scratch->Path());
    // SQLite and PostgreSQL name the double type differently; REAL in PostgreSQL would be single
    // precision and 0.1 would not come back exactly.
    Exec("CREATE TABLE item (id INTEGER PRIMARY KEY, name VARCHAR(20), price " +
         std::string(Pg() ? "DOUBLE PRECISION" : "REAL") + ", sold DATE)");
    // The rows leave one date NULL and keep the prices out of id order, so sorting by price
    // differs from sorting by key.
    Exec(
        "INSERT INTO item VALUES (1, 'bolt', 0.5, '2024-01-31'), (2, 'nut', 0.25, NULL), "
        "(3, 'gear', 12.0, '1999-12-31')");
  }
  // The owner goes first, taking the database and queries with it, while the scratch folder given
  // to the database still exists.
  void TearDown() override {
    Owner.reset();
    Scratch.reset();
  }
  bool Pg() const { return GetParam() == "PostgreSQL"; }
  int64_t Exec(const std::string& Sql) { return dbtest::Exec(Owner.get(), Name, Sql); }
  // The query belongs to Owner, but a test may delete it sooner. Names count up from Query1, and
  // an error message is checked against that name, so creating another query earlier in that test
  // would change the expected text.
  TQuery* Query(const std::string& Sql) {
    auto* Q = new TQuery(Owner.get());
    Q->SetName("Query" + std::to_string(++Made));
    Q->SetDatabaseName(Name);
    Q->SQL()->SetText(Sql);
    return Q;
  }
  // The rows of a statement, fields joined by '|', rows by ';'.
  std::string Rows(const std::string& Sql) {
    // Deleting the query on return also ends its result, so this check leaves nothing open on the
    // connection. A NULL field adds empty text: a row a2, 2.5, NULL reads "a2|2.5|".
    std::unique_ptr<TQuery> Q(Query(Sql));
    Q->Open();
    std::string Out;
    for (; !Q->Eof(); Q->Next()) {
      if (!Out.empty()) Out += ';';
      for (int I = 0; I < Q->FieldCount(); ++I) Out += (I ? "|" : "") + Q->Fields()->Fields(I)->AsString();
    }
    return Out;
  }

  // The server's cursors open on the connection, leaving out the one that asks.
  std::string OpenCursors() { return Rows("SELECT count(*) FROM pg_cursors WHERE statement NOT LIKE '%pg_cursors%'"); }

  std::unique_ptr<TComponent> Owner;
  std::unique_ptr<qx::test::ScratchDir> Scratch;
  std::string Name;
  // Owned by Owner; not to be deleted here.
  TDatabase* Db = nullptr;
  int Made = 0;
};

TEST_P(SqlQuery, ParametersByNameAreBoundNeverSpliced) {
  TQuery* Q = Query(
      "SELECT name FROM item WHERE price >= :low AND price <= :high OR name = :who -- :nope\n"
      "OR name = ':who' OR id = :LOW");
  // The three are low, high and who. :LOW counts as low, so parameter names ignore case.
  ASSERT_EQ(Q->ParamCount(), 3); // repeated, quoted and commented names are not new parameters
  EXPECT_EQ(Q->Params()->Items(0)->Name(), "low");
  EXPECT_EQ(Q->Params()->Items(2)->Name(), "who");
  Q->ParamByName("low")->SetAsFloat(0.3);
  Q->ParamByName("high")->SetAsFloat(1);
  Q->ParamByName("who")->SetAsString("x' OR '1'='1");
  Q->Open();
  // Only bolt at 0.5 lies between 0.3 and 1. The quote in who is compared as plain text and
  // matches no name; spliced into the statement it would have let every row through.
  EXPECT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->FieldByName("name")->AsString(), "bolt");
  Q->Close();
  Q->ParamByName("who")->SetAsString("gear");
  Q->Open();
  // gear fails the price test at 12.0 but now matches by name, next to bolt.
  EXPECT_EQ(Q->RecordCount(), 2);
  // New text keeps the values of the parameters that stay.
  Q->Close();
  Q->SQL()->SetText("SELECT id FROM item WHERE name = :who");
  ASSERT_EQ(Q->ParamCount(), 1);
  EXPECT_EQ(Q->ParamByName("who")->AsString(), "gear");
  Q->Open();
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 3);
  // A name typed as a value, not as SQL.
  Q->Close();
  Q->ParamByName("who")->SetAsString("gear; DROP TABLE item");
  Q->Open();
  EXPECT_TRUE(Q->IsEmpty());
  EXPECT_EQ(Rows("SELECT count(*) FROM item"), "3");
}

TEST_P(SqlQuery, ResultColumnsAreTypedAndValuesRoundTrip) {
  TQuery* Q = Query("SELECT id, name, price, sold FROM item ORDER BY id");
  Q->Open();
  EXPECT_EQ(Q->FieldByName("id")->DataType(), ftInteger);
  EXPECT_EQ(Q->FieldByName("name")->DataType(), ftString);
  // The size comes from the declared VARCHAR(20), not from the longest value.
  EXPECT_EQ(Q->FieldByName("name")->Size(), 20);
  EXPECT_EQ(Q->FieldByName("price")->DataType(), ftFloat);
  EXPECT_EQ(Q->FieldByName("sold")->DataType(), ftDate);
  EXPECT_EQ(Q->FieldByName("sold")->AsDateTime(), EncodeDate(2024, 1, 31));
  Q->Next();
  EXPECT_TRUE(Q->FieldByName("sold")->IsNull());
  Q->Last();
  EXPECT_DOUBLE_EQ(Q->FieldByName("price")->AsFloat(), 12.0);
  // Dates and floats sent as parameters come back the same.
  TQuery* Ins = Query("INSERT INTO item (id, name, price, sold) VALUES (:id, :name, :price, :sold)");
  Ins->ParamByName("id")->SetAsInteger(4);
  // The bytes are UTF-8 for an accented e, so the name is four characters in five bytes.
  Ins->ParamByName("name")->SetAsString("caf\xC3\xA9");
  Ins->ParamByName("price")->SetAsFloat(0.1);
  Ins->ParamByName("sold")->SetAsDate(EncodeDate(1850, 3, 1));
  Ins->ExecSQL();
  EXPECT_EQ(Ins->RowsAffected(), 1);
  TQuery* Back = Query("SELECT name, price, sold FROM item WHERE id = :id");
  Back->ParamByName("id")->SetAsInteger(4);
  Back->Open();
  EXPECT_EQ(Back->FieldByName("name")->AsString(), "caf\xC3\xA9");
  // Compared exactly on purpose: 0.1 has no exact binary form, so a parameter sent with too few
  // digits would return a different double.
  EXPECT_EQ(Back->FieldByName("price")->AsFloat(), 0.1);
  EXPECT_EQ(Back->FieldByName("sold")->AsDateTime(), EncodeDate(1850, 3, 1));
}

TEST_P(SqlQuery, ColumnOriginsNameTableAndColumnOrTheKindOfExpression) {
  Exec("CREATE TABLE sale (item_id INTEGER, qty INTEGER)");
  Exec("INSERT INTO sale VALUES (1, 5), (1, 2), (3, 1)");
  // Grouping leaves bolt with 2, bolt with 5 and gear with 1, so the first row is bolt.
  TQuery* Q = Query(
      "SELECT i.name AS what, s.qty, s.qty * 2 AS twice, count(*), 'k' "
      "FROM item i JOIN sale s ON s.item_id = i.id GROUP BY i.name, s.qty ORDER BY 1, 2");
  Q->Open();
  const auto& O = Q->ColumnOrigins();
  ASSERT_EQ(O.size(), 5u);
  struct Want {
    std::string Table, Field;
    // An expression has no table or field name. Aggregate and Constant refine it: count(*) sets
    // Expression and Aggregate, 'k' sets Expression and Constant, and qty * 2 sets Expression
    // alone.
    bool Expression, Aggregate, Constant;
  } Cases[] = {{"item", "name", false, false, false},
               {"sale", "qty", false, false, false},
               {"", "", true, false, false},
               {"", "", true, true, false},
               {"", "", true, false, true}};
  for (size_t I = 0; I < 5; ++I) {
    // The origin is the real column, so the alias what still reports item and name.
    EXPECT_EQ(O[I].TableName, Cases[I].Table) << I;
    EXPECT_EQ(O[I].FieldName, Cases[I].Field) << I;
    EXPECT_EQ(O[I].Expression, Cases[I].Expression) << I;
    EXPECT_EQ(O[I].Aggregate, Cases[I].Aggregate) << I;
    EXPECT_EQ(O[I].Constant, Cases[I].Constant) << I;
  }
  EXPECT_EQ(Q->FieldByName("what")->AsString(), "bolt");
  EXPECT_FALSE(Q->CanModify()); // not asked to be live, and a join
}

TEST_P(SqlQuery, LiveResultWritesEditsInsertsAndDeletesBack) {
  TQuery* Q = Query("SELECT id, name, price FROM item ORDER BY id"); // Query1
  Q->Open();
  EXPECT_FALSE(Q->CanModify());
  // Without RequestLive the result is read-only, even for a plain select over one table.
  EXPECT_THROW(Q->Edit(), EDatabaseError);
  Q->Close();
  Q->SetRequestLive(true);
  Q->Open();
  ASSERT_TRUE(Q->CanModify());
  EXPECT_EQ(Q->BaseTable(), "item");
  Q->Edit();
  // The apostrophe would end a quoted literal if the value were written into the update's text.
  Q->FieldByName("name")->SetAsString("it's");
  Q->Post();
  Q->Next();
  Q->Delete();
  // Values follow the order of the select list: id, name, price.
  Q->AppendRecord({7, "new", 1.5});
  EXPECT_EQ(Rows("SELECT id, name FROM item ORDER BY id"), "1|it's;3|gear;7|new");
  // A row changed behind the result's back is not overwritten.
  Exec("UPDATE item SET name = 'other' WHERE id = 3");
  ASSERT_TRUE(Q->Locate("id", 3, {}));
  Q->Edit();
  Q->FieldByName("price")->SetAsFloat(99);
  // The name changed in the meantime does not matter here, since the update looks for id 3 and not
  // for the old values of the other fields.
  EXPECT_NO_THROW(Q->Post()); // found by its primary key
  EXPECT_EQ(Rows("SELECT price FROM item WHERE id = 3"), "99");
  Exec("DELETE FROM item WHERE id = 7");
  ASSERT_TRUE(Q->Locate("id", 7, {}));
  Q->Edit();
  Q->FieldByName("name")->SetAsString("gone");
  // The update for id 7 matches no row, and that must surface as an error instead of a silent
  // success.
  try {
    Q->Post();
    FAIL() << "a vanished row was reported written";
  } catch (const EDatabaseError& E) { EXPECT_EQ(E.Message, "Query1: Record changed by another user"); }
  // The failed Post leaves the edit open, so it is dropped here.
  Q->Cancel();
  // A join or an expression is never live.
  TQuery* J = Query("SELECT id, name || 'x' AS n FROM item");
  J->SetRequestLive(true);
  J->Open();
  EXPECT_FALSE(J->CanModify());
}

TEST_P(SqlQuery, CachedUpdatesApplyThroughUpdateSql) {
  TQuery* Q = Query("SELECT id, name FROM item ORDER BY id");
  auto* U = new TUpdateSQL(Owner.get());
  // OLD_id stands for the key as it was read, and plain :name for the edited value. With :id in
  // the condition, an edit of the key itself would look for a row that does not exist yet.
  U->ModifySQL()->SetText("UPDATE item SET name = :name WHERE id = :OLD_id");
  U->InsertSQL()->SetText("INSERT INTO item (id, name) VALUES (:id, :name)");
  U->DeleteSQL()->SetText("DELETE FROM item WHERE id = :OLD_id");
  Q->SetUpdateObject(U);
  Q->SetCachedUpdates(true);
  Q->Open();
  Q->Edit();
  Q->FieldByName("name")->SetAsString("BOLT");
  Q->Post();
  Q->Next();
  Q->Delete();
  Q->AppendRecord({9, "nine"});
  EXPECT_EQ(Rows("SELECT id, name FROM item ORDER BY id"), "1|bolt;2|nut;3|gear"); // nothing written yet
  // ApplyUpdates sends the cached changes through the three statements; CommitUpdates then clears
  // the cache, so they are not applied a second time.
  Q->ApplyUpdates();
  Q->CommitUpdates();
  EXPECT_EQ(Rows("SELECT id, name FROM item ORDER BY id"), "1|BOLT;3|gear;9|nine");
  // An update that finds no row fails and stays pending.
  Exec("DELETE FROM item WHERE id = 3");
  ASSERT_TRUE(Q->Locate("id", 3, {}));
  Q->Edit();
  Q->FieldByName("name")->SetAsString("x");
  Q->Post();
  // The row went away behind the result, so the update touches nothing. The change stays in the
  // cache, where the caller can still retry or cancel it.
  EXPECT_THROW(Q->ApplyUpdates(), EDatabaseError);
  EXPECT_TRUE(Q->UpdatesPending());
}

TEST_P(SqlQuery, MasterDataSourceFillsParametersAndFollowsTheMaster) {
  Exec("CREATE TABLE part (item_id INTEGER, part VARCHAR(10))");
  Exec("INSERT INTO part VALUES (1, 'a'), (1, 'b'), (3, 'c')");
  TQuery* Master = Query("SELECT id FROM item ORDER BY id");
  auto* Source = new TDataSource(Owner.get());
  Source->SetDataSet(Master);
  TQuery* Detail = Query("SELECT part FROM part WHERE item_id = :id ORDER BY part");
  // The parameter :id takes its value from the master's field of the same name, so the two names
  // must agree.
  Detail->SetDataSource(Source);
  Master->Open();
  Detail->Open();
  EXPECT_EQ(Detail->RecordCount(), 2);
  Master->Next();
  // Item 2 has no parts. The detail has already reopened itself when the master moved.
  EXPECT_TRUE(Detail->IsEmpty());
  Master->Next();
  EXPECT_EQ(Detail->FieldByName("part")->AsString(), "c");
  // A value given to the parameter wins over the master's.
  Detail->ParamByName("id")->SetAsInteger(1);
  Detail->Close();
  Detail->Open();
  // The master still stands on item 3, which has one part; two rows show that the explicit value 1
  // was used.
  EXPECT_EQ(Detail->RecordCount(), 2);
}

TEST_P(SqlQuery, ErrorsCarryTheDatabaseMessageAndLeaveTheTransactionToTheCaller) {
  TQuery* Bad = Query("INSERT INTO item (id, name) VALUES (1, 'again')");
  try {
    Bad->ExecSQL();
    FAIL() << "duplicate key accepted";
  } catch (const EDBEngineError& E) {
    // SQLite has no SQLSTATE, so its extended result code appears as text in the same member.
    EXPECT_EQ(E.SQLState, Pg() ? "23505" : "1555"); // unique violation; SQLITE_CONSTRAINT_PRIMARYKEY
    EXPECT_NE(E.Message.find(Pg() ? "duplicate key" : "UNIQUE"), std::string::npos) << E.Message;
  }
  try {
    Query("SELECT * FROM missing")->Open();
    FAIL();
  } catch (const EDBEngineError& E) {
    if (Pg()) { EXPECT_EQ(E.SQLState, "42P01"); }
    EXPECT_NE(E.Message.find("missing"), std::string::npos);
  }
  Db->StartTransaction();
  EXPECT_TRUE(Db->InTransaction());
  Exec("INSERT INTO item (id, name) VALUES (10, 'ten')");
  // PostgreSQL refuses further statements in a transaction after an error until it is ended, so
  // the test goes straight to Rollback.
  EXPECT_THROW(Bad->ExecSQL(), EDBEngineError);
  EXPECT_TRUE(Db->InTransaction()); // still the caller's to end
  Db->Rollback();
  EXPECT_FALSE(Db->InTransaction());
  EXPECT_EQ(Rows("SELECT count(*) FROM item WHERE id = 10"), "0");
  Db->StartTransaction();
  Exec("INSERT INTO item (id, name) VALUES (11, 'eleven')");
  // The refused second start must leave the first transaction usable: the commit below still
  // stores row 11.
  EXPECT_THROW(Db->StartTransaction(), EDatabaseError);
  Db->Commit();
  EXPECT_EQ(Rows("SELECT name FROM item WHERE id = 11"), "eleven");
}

TEST_P(SqlQuery, UniDirectionalMovesForwardOnly) {
  // Adds ids 10 to 1009, which with the three original rows makes 1003.
  for (int I = 10; I < 1010; ++I) Exec("INSERT INTO item (id, name) VALUES (" + std::to_string(I) + ", 'n')");
  TQuery* Q = Query("SELECT id FROM item ORDER BY id");
  Q->SetUniDirectional(true);
  Q->Open();
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 1);
  // Allowed because no row has been passed yet; the same call after the end throws below.
  Q->First(); // still the first row
  Q->Next();
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 2);
  EXPECT_THROW(Q->Prior(), EDatabaseError);
  // A refused move must not shift the cursor.
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 2);
  EXPECT_EQ(Q->RecordCount(), -1); // not known before the end
  // Rows 1 and 2 were visited before the loop, so the count starts at 2.
  int Seen = 2, Last = 2;
  for (Q->Next(); !Q->Eof(); Q->Next()) {
    EXPECT_GT(Q->FieldByName("id")->AsInteger(), Last);
    Last = Q->FieldByName("id")->AsInteger();
    ++Seen;
  }
  EXPECT_EQ(Seen, 1003);
  EXPECT_EQ(Last, 1009);
  EXPECT_THROW(Q->First(), EDatabaseError);
  EXPECT_THROW(Q->SetUniDirectional(false), EDatabaseError); // only while closed
  // A filter skips rows as they are read; Last reads to the end.
  Q->Close();
  Q->SetFilter("id > 1000");
  Q->SetFiltered(true);
  Q->Open();
  // Opening has to read past the rows up to id 1000 before it finds one the filter accepts.
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 1001);
  Q->Close();
  Q->SetFiltered(false);
  Q->Open();
  Q->Last();
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 1009);
  EXPECT_TRUE(Q->Eof());
}

TEST_P(SqlQuery, TableDataSetOrdersSeeksAndRangesByItsIndexFields) {
  Exec("INSERT INTO item VALUES (4, 'axle', 3.0, NULL), (5, 'cam', 3.0, NULL)");
  auto* T = new TSQLTable(Owner.get());
  T->SetDatabaseName(Name);
  T->SetTableName("item");
  T->Open(); // the primary key's order
  // Joins the ids without a separator, which is readable only while each has one digit.
  auto Ids = [T] {
    std::string Out;
    for (T->First(); !T->Eof(); T->Next()) Out += std::to_string(T->FieldByName("id")->AsInteger());
    return Out;
  };
  EXPECT_EQ(Ids(), "12345");
  T->SetIndexFieldNames("price;name");
  // Prices run 0.25, 0.5, 3.0, 3.0, 12.0; axle and cam share 3.0 and the name puts 4 before 5.
  EXPECT_EQ(Ids(), "21453");
  EXPECT_TRUE(T->FindKey({3.0, "cam"}));
  EXPECT_EQ(T->FieldByName("id")->AsInteger(), 5);
  // A key may give just the leading fields, here the price without a name.
  EXPECT_TRUE(T->FindKey({12.0}));
  EXPECT_EQ(T->FieldByName("id")->AsInteger(), 3);
  EXPECT_FALSE(T->FindKey({2.0}));
  T->FindNearest({2.0});
  // No price is 2.0, so the search stops at the next greater key, axle at 3.0.
  EXPECT_EQ(T->FieldByName("id")->AsInteger(), 4);
  T->FindNearest({3.0, "b"});
  // axle sorts before b, so the nearest key from there on is cam.
  EXPECT_EQ(T->FieldByName("id")->AsInteger(), 5);
  // A bound may be shorter than the index. High {3.0} takes in both rows at 3.0, Low {3.0, "b"}
  // skips axle but keeps cam, and an empty Low leaves that side open.
  struct Case {
    std::vector<Variant> Low, High;
    std::string Ids;
  } Cases[] = {
      {{0.5}, {3.0}, "145"},
      {{3.0, "b"}, {12.0}, "53"},
      {{}, {0.5}, "21"},
  };
  for (const Case& C : Cases) {
    T->SetRange(C.Low, C.High);
    EXPECT_EQ(Ids(), C.Ids);
  }
  // A range's values are values, never text of the statement.
  try {
    // PostgreSQL refuses text that is not a number. SQLite compares it as text, which sorts above
    // any number, so no price reaches the lower bound and the range is empty.
    T->SetRange({"0.3' OR 1=1 --"}, {"0.2"});
    EXPECT_FALSE(Pg());
    EXPECT_EQ(Ids(), "");
  } catch (const EDBEngineError& E) {
    EXPECT_TRUE(Pg());
    EXPECT_EQ(E.SQLState, "22P02"); // not a number
  }
  T->CancelRange();
  // The refused range can leave the table closed, so it is opened again where needed.
  if (!T->Active()) T->Open();
  EXPECT_EQ(Ids(), "21453");
  // Edits go back to the table.
  ASSERT_TRUE(T->FindKey({0.25}));
  T->Edit();
  T->FieldByName("price")->SetAsFloat(100);
  T->Post();
  EXPECT_EQ(Rows("SELECT price FROM item WHERE id = 2"), "100");
  T->Close();
  T->SetTableName("item; DROP TABLE item");
  // The whole string is taken as one table name, which does not exist; the count below shows that
  // item survived.
  EXPECT_THROW(T->Open(), EDBEngineError);
  EXPECT_EQ(Rows("SELECT count(*) FROM item"), "5");
}

TEST_P(SqlQuery, APreparedStatementFollowsTheDatabaseToItsNewConnection) {
  TQuery* Q = Query("SELECT count(*) FROM item");
  Q->Prepare();
  Q->Open();
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 3);
  Q->Close();
  // A prepared statement belongs to its connection, so after this the query must prepare again
  // instead of using the old handle.
  Db->Close();
  Db->Open();
  Db->StartTransaction();
  Exec("INSERT INTO item (id, name) VALUES (20, 'uncommitted')");
  Q->Open(); // sees its own transaction's row only on the new connection
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 4);
  Q->Close();
  Db->Rollback();
}

// A result is read as the cursor reaches its rows; what needs all of them reads the rest.
TEST_P(SqlQuery, RowsAreReadAsTheCursorReachesThem) {
  Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(20))");
  Exec(
      "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 500) "
      "INSERT INTO big SELECT n, 'row' || n FROM s");
  TQuery* Q = Query("SELECT id, name FROM big ORDER BY id");
  Q->Open();
  // Opening may fetch the first row but no more, although the table holds 500.
  EXPECT_LE(Q->RowsRead(), 1);
  // Record numbers cannot be placed in a whole until the total is known; this turns true once the
  // rest is read.
  EXPECT_FALSE(Q->IsSequenced());
  EXPECT_EQ(Q->Fields()->Fields(1)->AsString(), "row1");
  Q->MoveBy(10);
  EXPECT_EQ(Q->RecNo(), 11);
  // Row 11 needs eleven rows read; the limit allows one row of reading ahead.
  EXPECT_LE(Q->RowsRead(), 12);
  TBookmark Mark = Q->GetBookmark();
  Q->SetRecNo(200);
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 200);
  EXPECT_LT(Q->RowsRead(), 500);
  // Going back uses rows already read, which the result keeps.
  Q->GotoBookmark(Mark);
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 11);
  // Counting reads to the end, yet the cursor must stay on row 11, as checked below.
  EXPECT_EQ(Q->RecordCount(), 500);
  EXPECT_EQ(Q->RowsRead(), 500);
  EXPECT_TRUE(Q->IsSequenced());
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 11);

  // Last and the record count read the rest, once.
  Q->Close();
  Q->Open();
  Q->Last();
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 500);
  EXPECT_EQ(Q->RecNo(), 500);
  EXPECT_EQ(Q->RowsRead(), 500);
  Q->Prior();
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 499);

  // A filter counts over every row; walking it reads only as far as it goes.
  Q->Close();
  Q->SetFilter("id > 495 or id = 3");
  Q->SetFiltered(true);
  Q->Open();
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 3);
  // The filter accepts row 3 first, so three rows are enough, with one more allowed for reading
  // ahead.
  EXPECT_LE(Q->RowsRead(), 4);
  Q->Next();
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 496);
  // Row 3 and rows 496 to 500 pass.
  EXPECT_EQ(Q->RecordCount(), 6);
  // Under a filter, record numbers count accepted rows, so the sixth is id 500.
  Q->SetRecNo(6);
  EXPECT_EQ(Q->Fields()->Fields(0)->AsInteger(), 500);
  Q->SetFiltered(false);
  Q->Close();

  // A live result reads the rest before it writes: an appended row is not read twice.
  Q->SetRequestLive(true);
  Q->Open();
  Q->MoveBy(2);
  Q->Edit();
  Q->Fields()->Fields(1)->SetAsString("third");
  Q->Post();
  // The post itself made the result read to the end. Were the rest still unread, row 501 appended
  // next would arrive once from the edit and again from the database.
  EXPECT_EQ(Q->RowsRead(), 500);
  Q->Append();
  Q->Fields()->Fields(0)->SetAsInteger(501);
  Q->Fields()->Fields(1)->SetAsString("new");
  Q->Post();
  EXPECT_EQ(Q->RecordCount(), 501);
  Q->Last();
  EXPECT_EQ(Q->Fields()->Fields(1)->AsString(), "new");
  Q->Close();
  Q->Open();
  Q->MoveBy(2);
  EXPECT_EQ(Q->Fields()->Fields(1)->AsString(), "third");
  EXPECT_EQ(Q->RecordCount(), 501);
  Q->Close();

  // Cached updates over a result read part of the way: cancelling restores, the rest reads on.
  Q->SetCachedUpdates(true);
  Q->Open();
  Q->Edit();
  Q->Fields()->Fields(1)->SetAsString("changed");
  Q->Post();
  // With cached updates a post writes nothing to the table, so there is no need to read ahead.
  EXPECT_LE(Q->RowsRead(), 2);
  // Starts at 1 for the edited row the cursor is standing on.
  int Seen = 1;
  for (Q->Next(); !Q->Eof(); Q->Next()) ++Seen;
  EXPECT_EQ(Seen, 501);
  Q->CancelUpdates();
  Q->First();
  EXPECT_EQ(Q->Fields()->Fields(1)->AsString(), "row1");
  EXPECT_EQ(Q->RecordCount(), 501);
  delete Q;

  // Closing a result read part of the way leaves the table free for others.
  TQuery* Part = Query("SELECT id FROM big ORDER BY id");
  Part->Open();
  Part->Next();
  if (Pg()) {
    // The server keeps the result behind a cursor and sends it in blocks.
    EXPECT_EQ(OpenCursors(), "1");
    // Reading the last row ends the server's cursor, even though the result stays open.
    Part->Last();
    EXPECT_EQ(Part->Fields()->Fields(0)->AsInteger(), 501);
    EXPECT_EQ(OpenCursors(), "0");
    Part->Close();
    // Opened afresh and left part read, so that the Close below has a live cursor to release.
    Part->Open();
    Part->Next();
  }
  Part->Close();
  if (Pg()) EXPECT_EQ(OpenCursors(), "0");
  // A cursor or statement still reading big would get in the way of the drop.
  Exec("DROP TABLE big");
  delete Part;
}

// Inside a transaction a server's result is read at once: a rollback leaves it whole.
TEST_P(SqlQuery, AResultOpenedInATransactionOutlivesItsRollback) {
  Exec(
      "WITH RECURSIVE s(n) AS (SELECT 10 UNION ALL SELECT n + 1 FROM s WHERE n < 400) "
      "INSERT INTO item (id, name) SELECT n, 'x' || n FROM s");
  std::unique_ptr<TQuery> Q(Query("SELECT id FROM item ORDER BY id"));
  Db->StartTransaction();
  Q->Open();
  // The rollback destroys a cursor opened inside the transaction, so the rows must already be on
  // the client.
  Db->Rollback();
  int Seen = 0;
  for (; !Q->Eof(); Q->Next()) ++Seen;
  // Ids 10 to 400 are 391 rows, plus the three from SetUp.
  EXPECT_EQ(Seen, 394);
  Q->Close();
  Q->Open();
  EXPECT_EQ(Q->RecordCount(), 394);
}

// Table definitions through the connection: a table made with typed columns, indexes listed
// (the primary key first, without a name), a restructure that renames, retypes, drops and adds
// columns keeping rows, key and indexes, a refused one that changes nothing, drops.
TEST_P(SqlQuery, TableDefinitionsAreMadeChangedAndListed) {
  TSqlConnection* C = Db->SqlConnection();
  C->CreateTable("part", {{"code", ftString, 8}, {"price", ftFloat, 9, 2}, {"note", ftMemo}});
  // The three flags are primary, unique and descending, and come back as UD in the description
  // below.
  C->CreateIndex("part", {"part_bycode", {"code"}, false, true, true});
  Exec("INSERT INTO part VALUES ('b1', 1.25, 'x'), ('a2', 2.5, 'y')");
  // Writes each index as name:columns,flags, so a unique descending index on code reads
  // "part_bycode:code,UD".
  auto Describe = [&](const std::string& Table) {
    std::string Out;
    for (const TSqlIndexInfo& I : C->Indexes(Table)) {
      Out += (Out.empty() ? "" : ";") + I.Name + ":";
      for (const std::string& N : I.Columns) Out += N + ",";
      Out += std::string(I.Primary ? "P" : "") + (I.Unique ? "U" : "") + (I.Descending ? "D" : "");
    }
    return Out;
  };
  EXPECT_EQ(Describe("part"), "part_bycode:code,UD");
  EXPECT_EQ(Describe("item"), ":id,PU");
  EXPECT_EQ(Rows(Pg() ? "SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = 'part'::regclass "
                        "AND attnum > 0 ORDER BY attnum"
                      : "SELECT type FROM pragma_table_info('part')"),
            Pg() ? "character varying(8);numeric(9,2);text" : "VARCHAR(8);NUMERIC(9,2);TEXT");

  // Each entry pairs the old column name with its new definition and a flag that is set where the
  // definition changes. An empty old name adds a column, and a column left out, here note, is
  // dropped.
  C->RestructureTable("part", {{"code", {"ref", ftString, 12}, true},
                               {"price", {"price", ftFloat, 9, 2}, false},
                               {"", {"qty", ftInteger}, false}});
  EXPECT_EQ(C->ColumnNames("part"), (std::vector<std::string>{"ref", "price", "qty"}));
  EXPECT_EQ(Rows("SELECT ref, price, qty FROM part ORDER BY ref"), "a2|2.5|;b1|1.25|");
  // The index was made on code and must follow the column to its new name with its flags intact.
  EXPECT_EQ(Describe("part"), "part_bycode:ref,UD");
  // The column kept keeps its declared digits, and a result describes them.
  EXPECT_EQ(Rows(Pg() ? "SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = 'part'::regclass "
                        "AND attnum > 0 AND NOT attisdropped ORDER BY attnum"
                      : "SELECT type FROM pragma_table_info('part')"),
            Pg() ? "character varying(12);numeric(9,2);integer" : "VARCHAR(12);NUMERIC(9,2);INTEGER");
  {
    // The block ends the statement before the next change to the tables, so no open result stands
    // in its way.
    auto S = C->Prepare("SELECT ref, price FROM part");
    S->ExecuteQuery({});
    ASSERT_EQ(S->Columns().size(), 2u);
    // Text has no digits to report, so ref gives 0; price gives the 9 and 2 it was declared with.
    EXPECT_EQ((std::vector<int>{S->Columns()[0].Precision, S->Columns()[1].Precision, S->Columns()[1].Scale}),
              (std::vector<int>{0, 9, 2}));
  }
  C->RestructureTable("item", {{"id", {"id", ftInteger}, false}, {"name", {"name", ftString, 30}, true}});
  EXPECT_EQ(Describe("item"), ":id,PU");
  EXPECT_EQ(Rows("SELECT id, name FROM item ORDER BY id"), "1|bolt;2|nut;3|gear");

  EXPECT_THROW(
      C->RestructureTable("part", {{"ref", {"ref", ftString, 12}, false}, {"gone", {"gone", ftInteger}, false}}),
      EDatabaseError);
  // The refused call named a column that does not exist, and the table must look as it did before.
  EXPECT_EQ(C->ColumnNames("part"), (std::vector<std::string>{"ref", "price", "qty"}));
  C->DropIndex("part", "part_bycode");
  EXPECT_EQ(Describe("part"), "");
  C->DropTable("part");
  std::vector<std::string> Tables = C->TableNames();
  EXPECT_EQ(std::count(Tables.begin(), Tables.end(), "part"), 0);
}

// The strings reach the tests through GetParam and also end the test names, so they must stay
// letters, digits or underscores; Pg() compares against the second one exactly.
INSTANTIATE_TEST_SUITE_P(Databases, SqlQuery, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const ::testing::TestParamInfo<std::string>& I) { return I.param; });

} // namespace
