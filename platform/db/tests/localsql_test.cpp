// Local SQL over dBASE tables: answers compared with the sqlite3 program on the
// same data loaded as ordinary tables by python3-dbfread, tag use, writes seen by
// the driver and by dbfread, the dialect's rewrite and errors.
#include "db/localsql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "db/dberrors.h"
#include "db/dbexpr.h"
#include "db/dbf.h"
#include "dbtestutil.h"
#include "qx/testsupport.h"

using dbase::TDbfTable;
using dbtest::Quote;

namespace {

// MakeTables writes the orders and customers tables through TDbfTable; the LocalSql tests share
// one such folder and leave its tables unchanged, while the write and transaction tests work in
// folders of their own. A compared statement takes two paths: TLocal runs it in process through
// PrepareLocalSql and the registered module, and Sqlite3Cli runs its plain form on a database
// filled by LoadWithDbfread. Both give rows as text joined by "|", so results compare as strings.
// After writes the files are opened again with TDbfTable to check bytes, tags and locks. Many
// expected numbers follow from the record pattern in MakeTables and move when it changes.
const std::string kPython = "/usr/bin/python3";
// A visible mark, so that a null cannot be taken for an empty text.
const char* const kNull = "<NULL>";

std::string Fixture(const std::string& Name) { return std::string(QX_TEST_SOURCE_DIR) + "/tests/fixtures/" + Name; }

using TRows = std::vector<std::string>;

// Picked by record number modulo 8, so record 2 is M\xC3\xBCller and record 4 has a blank name,
// which SQL reads as null. Later tests rely on both.
const char* const kNames[] = {"Anna", "Bert", "M\xC3\xBCller", "Zo\xC3\xAB", "", "O'Brien", "anna", "\xC3\x84rger"};
const char* const kCities[] = {"Berlin", "Bonn", "Paris", "Boston", "", "K\xC3\xB6ln"};

// orders: 300 records with blanks of every type, every 13th deleted; tags on
// ID, CUST and DAY (usable), on UPPER(NAME) (an expression), a unique one on
// REGION and a descending one on AMOUNT (neither may answer a condition).
// customers: a tag on CUST.
void MakeTables(const std::string& Dir) {
  TDbfTable::Create(Dir + "/orders.dbf", 4,
                    {{"ID", 'N', 6, 0},
                     {"CUST", 'C', 10, 0},
                     {"NAME", 'C', 20, 0},
                     {"AMOUNT", 'N', 10, 2},
                     {"RATE", 'F', 8, 3},
                     {"DAY", 'D', 8, 0},
                     {"PAID", 'L', 1, 0},
                     {"REGION", 'C', 6, 0},
                     {"NOTE", 'M', 10, 0}},
                    true);
  TDbfTable T;
  T.Open(Dir + "/orders.dbf", true);
  const long Day0 = dbase::DateToJulian("20220101");
  for (int I = 1; I <= 300; ++I) {
    // Starts blank; a field that is not set below stays blank and reads as null in SQL.
    std::string B = T.BlankRecord();
    auto Set = [&](const char* Field, const std::string& Text) { T.SetFieldText(B, T.FieldIndex(Field), Text); };
    char Text[64];
    if (I % 97) Set("ID", std::to_string(I));
    // 7 and 40 share no factor, so the codes run through C000 to C039 in mixed order and tag order
    // differs from record order. Record 3 gives 21, that is C021.
    snprintf(Text, sizeof Text, "C%03d", I * 7 % 40);
    Set("CUST", I % 50 == 0   ? ""
                : I % 33 == 0 ? "C\xC3\xBC"
                                "01"
                              : Text);
    Set("NAME", kNames[I % 8]);
    // Amounts step by 0.25 and rates by 0.375, which binary fractions hold exactly, so sums do not
    // depend on the order of adding. Record 3 gets 111 + 0.75 = 111.75.
    snprintf(Text, sizeof Text, "%.2f", (I * 37 % 1000) + (I % 4) * 0.25);
    if (I % 29) Set("AMOUNT", Text);
    snprintf(Text, sizeof Text, "%.3f", (I % 7) * 0.375);
    if (I % 41) Set("RATE", Text);
    // Record 1 has 2022-01-04 and the days then go up by three: record 21 has 2022-03-05 and
    // record 300 has 2024-06-19. The date bounds used in the tests are placed around these values.
    if (I % 23) Set("DAY", dbase::JulianToDate(Day0 + I * 3));
    // Gives the three states of a logical field: true, false and blank.
    Set("PAID", I % 3 == 0 ? "T" : I % 3 == 1 ? "F" : "");
    Set("REGION", I % 3 == 0 ? "EAST" : I % 3 == 1 ? "WEST" : "NORTH");
    if (I % 5 == 0) Set("NOTE", "memo " + std::to_string(I) + "\twith a tab");
    if (I % 5 == 1)
      Set("NOTE",
          "Gr\xC3\xBC\xC3\x9F"
          "e " +
              std::to_string(I));
    T.Append(B);
  }
  T.AddIndex({"ID", "ID"});
  T.AddIndex({"CUST", "CUST"});
  T.AddIndex({"DAY", "DAY"});
  T.AddIndex({"NAMEU", "UPPER(NAME)"});
  // The first flag makes a tag descending, the second unique. A unique tag keeps one record for a
  // key, so a search for EAST through it would miss the other EAST records.
  T.AddIndex({"REGION", "REGION", false, true});
  T.AddIndex({"AMOUNTD", "AMOUNT", true, false});
  // Deleting marks a record and leaves its number and its tag entries in place. 23 of the 300
  // records are marked, which leaves 277 visible to SQL.
  for (uint32_t R = 13; R <= 300; R += 13) T.Delete(R);
  {
    // A key as some programs write it: the character field filled with NULs.
    std::string B;
    T.ReadRecord(3, B);
    const auto& F = T.Fields()[T.FieldIndex("CUST")];
    // The length 10 must be given, since a string built from the bare literal would end at the
    // first NUL. The 1 skips the deletion mark in front of the fields. Record 3 keeps its code
    // C021 in this other form, so a search for C021 must still find it.
    B.replace(1 + F.Offset, F.Size, std::string("C021\0\0\0\0\0\0", 10));
    T.Update(3, B);
  }
  T.Close();

  TDbfTable::Create(Dir + "/customers.dbf", 3, {{"CUST", 'C', 10, 0}, {"CITY", 'C', 20, 0}, {"CREDIT", 'N', 8, 0}},
                    true);
  TDbfTable C;
  C.Open(Dir + "/customers.dbf", true);
  // 46 customers. C040 to C044 have no orders, and the last one carries the non-ASCII code that
  // some orders use.
  for (int K = 0; K <= 45; ++K) {
    std::string B = C.BlankRecord();
    char Text[16];
    snprintf(Text, sizeof Text, "C%03d", K);
    C.SetFieldText(B, 0,
                   K == 45 ? "C\xC3\xBC"
                             "01"
                           : Text);
    C.SetFieldText(B, 1, kCities[K % 6]);
    if (K % 9) C.SetFieldText(B, 2, std::to_string(K * 100));
    C.Append(B);
  }
  C.AddIndex({"CUST", "CUST"});
  C.Close();
}

// The rows of a statement as the sqlite3 program prints them ("|" between
// values, NULL as <NULL>), one list per statement.
std::vector<TRows> Sqlite3Cli(const std::string& Database, const std::vector<std::string>& Statements) {
  std::string Script = ".mode list\n.separator |\n.nullvalue " + std::string(kNull) + "\n";
  // The marker row after each statement keeps the results apart, so a statement without rows still
  // gets a list of its own.
  for (const auto& S : Statements) Script += S + ";\nSELECT '@@@';\n";
  std::string ScriptFile = Database + ".sql";
  std::ofstream(ScriptFile) << Script;
  std::string Out;
  EXPECT_EQ(dbtest::Run("sqlite3 -batch " + Quote(Database) + " < " + Quote(ScriptFile) + " 2>&1", &Out), 0) << Out;
  // Starts with one list, and each marker opens another: two statements end with three lists, and
  // the last, empty one is dropped. A value containing a line break would count as two rows here.
  std::vector<TRows> Result(1);
  std::istringstream In(Out);
  std::string Line;
  while (std::getline(In, Line)) {
    if (Line == "@@@")
      Result.emplace_back();
    else
      Result.back().push_back(Line);
  }
  Result.pop_back();
  return Result;
}

void LoadWithDbfread(const std::string& Folder, const std::string& Database) {
  std::string Out;
  // ASSERT_EQ needs a function returning void and leaves only this one; the calling test goes on
  // after a failure.
  ASSERT_EQ(dbtest::Run(
                kPython + " " + Fixture("dbf2sqlite.py") + " " + Quote(Folder) + " " + Quote(Database) + " 2>&1", &Out),
            0)
      << Out;
}

// A connection for local SQL over a folder.
class TLocal {
 public:
  explicit TLocal(const std::string& Folder) : Folder_(Folder) {
    EXPECT_EQ(sqlite3_open(":memory:", &Db_), SQLITE_OK);
    RegisterLocalSqlModule(Db_, Folder);
  }
  ~TLocal() { sqlite3_close(Db_); }
  sqlite3* Db() const { return Db_; }

  // Rows as the sqlite3 program prints them; a failing step raises EDatabaseError.
  TRows Rows(const std::string& Sql) {
    // Must come before sqlite3_prepare_v2: it rewrites the dialect and also declares the tables
    // the text names, without which SQLite would not know them.
    std::string Text = PrepareLocalSql(Db_, Folder_, Sql);
    sqlite3_stmt* St = nullptr;
    // The null tail argument means that just the first statement of the text is run. When
    // preparing fails, St stays null and there is nothing to finalize.
    if (sqlite3_prepare_v2(Db_, Text.c_str(), -1, &St, nullptr) != SQLITE_OK) throw EDatabaseError(sqlite3_errmsg(Db_));
    TRows Out;
    int Rc;
    while ((Rc = sqlite3_step(St)) == SQLITE_ROW) {
      std::string Line;
      for (int I = 0; I < sqlite3_column_count(St); ++I) {
        // sqlite3_column_text gives a null pointer for an SQL NULL, which is turned into the same
        // mark the sqlite3 program prints.
        const unsigned char* V = sqlite3_column_text(St, I);
        Line += (I ? "|" : "") + std::string(V ? reinterpret_cast<const char*>(V) : kNull);
      }
      Out.push_back(Line);
    }
    // Copied before finalizing, because SQLite owns the message text and a later call may replace
    // it. The throw waits until after sqlite3_finalize, since an open statement would keep
    // sqlite3_close from closing the connection.
    std::string Message = sqlite3_errmsg(Db_);
    sqlite3_finalize(St);
    if (Rc != SQLITE_DONE) throw EDatabaseError(Message);
    return Out;
  }
  void Exec(const std::string& Sql) { Rows(Sql); }
  // What EXPLAIN QUERY PLAN says of the statement.
  std::string Plan(const std::string& Sql) {
    // Goes through Rows, so the explained statement gets the same rewriting and table declarations
    // as the one that is run.
    TRows R = Rows("EXPLAIN QUERY PLAN " + Sql);
    std::string Out;
    for (auto& L : R) Out += L + "\n";
    return Out;
  }

 private:
  std::string Folder_;
  sqlite3* Db_ = nullptr;
};

TRows Sorted(TRows R) {
  std::sort(R.begin(), R.end());
  return R;
}

class LocalSql : public ::testing::Test {
 protected:
  // The folder is built once for the suite. That holds as long as no LocalSql test changes the
  // tables; tests that write belong in the other suites.
  static void SetUpTestSuite() {
    Dir = new qx::test::ScratchDir("localsql");
    MakeTables(Dir->Path());
  }
  static void TearDownTestSuite() {
    delete Dir;
    Dir = nullptr;
  }
  static qx::test::ScratchDir* Dir;
};
qx::test::ScratchDir* LocalSql::Dir = nullptr;

struct TCase {
  const char* Local; // in the local dialect
  const char* Plain; // the same for the sqlite3 program; null: the same text
  bool Ordered;      // rows compared in order (else as sorted lists)
  const char* Plan;  // a text the plan must show; "" when no tag may be used; null: not checked
};

// The "tag ..." texts are what the plan shows when a tag answers a condition. An empty plan text
// marks conditions that must not use one. With COLLATE NOCASE, for example, 'c003' equals C003 but
// sorts elsewhere in a tag kept in byte order, so a search there would lose rows.
const TCase kCases[] = {
    {"SELECT * FROM orders", nullptr, false, ""},
    {"SELECT ID, NAME, AMOUNT FROM orders WHERE CUST = 'C003'", nullptr, false, "tag CUST ="},
    {"SELECT ID, CUST FROM orders WHERE CUST = 'C\xC3\xBC"
     "01'",
     nullptr, false, "tag CUST ="},
    {"SELECT ID FROM orders WHERE CUST = 'C003 ' OR CUST = ''", nullptr, false, "tag CUST ="},
    {"SELECT ID, CUST FROM orders WHERE CUST = 'C021'", nullptr, false, "tag CUST ="},
    {"SELECT ID FROM orders WHERE CUST = 'c003' COLLATE NOCASE OR CUST > 'c038' COLLATE NOCASE", nullptr, false, ""},
    {"SELECT ID FROM orders WHERE CUST IS NULL", nullptr, false, nullptr},
    {"SELECT ID FROM orders WHERE ID = 17", nullptr, false, "tag ID ="},
    {"SELECT ID FROM orders WHERE ID = '17'", nullptr, false, nullptr},
    {"SELECT ID, DAY FROM orders WHERE ID IN (3, 5, 26, 250, 999)", nullptr, false, "tag ID ="},
    {"SELECT ID FROM orders WHERE ID BETWEEN 10 AND 20", nullptr, false, "tag ID range"},
    {"SELECT ID FROM orders WHERE ID > 280.5", nullptr, false, "tag ID range"},
    {"SELECT ID FROM orders WHERE ID <= 3 OR ID IS NULL", nullptr, false, nullptr},
    {"SELECT ID, AMOUNT FROM orders WHERE AMOUNT > 900", nullptr, false, ""},
    {"SELECT ID FROM orders WHERE CUST >= 'C010' AND CUST < 'C015'", nullptr, false, "tag CUST range"},
    {"SELECT ID, CUST FROM orders WHERE CUST > 'C03'", nullptr, false, "tag CUST range"},
    {"SELECT ID, CUST FROM orders WHERE CUST <= 'C002'", nullptr, false, "tag CUST range"},
    {"SELECT ID FROM orders WHERE DAY = '3/5/2022'", "SELECT ID FROM orders WHERE DAY = '2022-03-05'", false,
     "tag DAY ="},
    {"SELECT ID, DAY FROM orders WHERE DAY BETWEEN '1/1/2023' AND '2023/3/31'",
     "SELECT ID, DAY FROM orders WHERE DAY BETWEEN '2023-01-01' AND '2023-03-31'", false, "tag DAY range"},
    {"SELECT ID FROM orders WHERE DAY < DATE '2022-02-01'", "SELECT ID FROM orders WHERE DAY < '2022-02-01'", false,
     "tag DAY range"},
    {"SELECT ID FROM orders WHERE DAY >= '2024/5/1 0:0:0'", "SELECT ID FROM orders WHERE DAY >= '2024-05-01'", false,
     "tag DAY range"},
    {"SELECT ID FROM orders WHERE DAY IS NULL", nullptr, false, nullptr},
    {"SELECT ID FROM orders WHERE NAME IS NULL", nullptr, false, ""},
    {"SELECT ID FROM orders WHERE NAME = 'M\xC3\xBCller'", nullptr, false, ""},
    {"SELECT NAME, COUNT(*) FROM orders WHERE NAME LIKE '%\xC3\xBC%' OR NAME LIKE 'a%' GROUP BY NAME", nullptr, false,
     nullptr},
    {"SELECT ID FROM orders WHERE PAID", nullptr, false, nullptr},
    {"SELECT PAID, COUNT(*), SUM(AMOUNT) FROM orders GROUP BY PAID ORDER BY PAID", nullptr, true, nullptr},
    {"SELECT REGION, COUNT(*) FROM orders WHERE REGION = 'EAST' GROUP BY REGION", nullptr, false, ""},
    {"SELECT CUST, SUM(AMOUNT), COUNT(*), COUNT(AMOUNT), MIN(DAY) FROM orders GROUP BY CUST ORDER BY CUST", nullptr,
     true, nullptr},
    {"SELECT COUNT(*), MIN(DAY), MAX(DAY), SUM(RATE), AVG(AMOUNT), TOTAL(ID) FROM orders", nullptr, true, nullptr},
    {"SELECT ID, RATE FROM orders WHERE RATE < 1.5 ORDER BY ID", nullptr, true, nullptr},
    {"SELECT ID, NOTE FROM orders WHERE NOTE LIKE '%memo%' ORDER BY ID", nullptr, true, nullptr},
    {"SELECT ID FROM orders ORDER BY DAY DESC, ID LIMIT 15", nullptr, true, nullptr},
    {"SELECT o.ID, c.CITY FROM orders o JOIN customers c ON c.CUST = o.CUST WHERE c.CITY LIKE 'B%' ORDER BY o.ID",
     nullptr, true, "tag CUST ="},
    {"SELECT o.ID, c.CITY, c.CREDIT FROM \"orders.dbf\" o LEFT JOIN \"CUSTOMERS.DBF\" c ON o.CUST = c.CUST ORDER BY "
     "o.ID",
     "SELECT o.ID, c.CITY, c.CREDIT FROM orders o LEFT JOIN customers c ON o.CUST = c.CUST ORDER BY o.ID", true,
     nullptr},
    {"SELECT \"Orders.dbf\".ID FROM \"Orders.dbf\" WHERE \"Orders.dbf\".CUST = 'C001'",
     "SELECT orders.ID FROM orders WHERE orders.CUST = 'C001'", false, "tag CUST ="},
    {"SELECT CUST, CITY FROM customers WHERE CUST IN (SELECT CUST FROM orders WHERE AMOUNT > 900) ORDER BY CUST",
     nullptr, true, nullptr},
    {"SELECT a.ID, b.ID FROM orders a JOIN orders b ON a.CUST = b.CUST WHERE a.ID < 90 AND b.ID < a.ID ORDER BY 1, 2",
     nullptr, true, nullptr},
    {"SELECT c.CITY, SUM(o.AMOUNT) FROM customers c, orders o WHERE o.CUST = c.CUST GROUP BY c.CITY ORDER BY 1",
     nullptr, true, nullptr},
    {"SELECT ID, typeof(ID), typeof(AMOUNT), typeof(RATE), typeof(DAY), typeof(PAID) FROM orders WHERE ID < 5", nullptr,
     false, nullptr},
};

TEST_F(LocalSql, AnswersAsSqlite3DoesOnTheSameData) {
  std::string Database = Dir->Path() + "/oracle.sqlite";
  LoadWithDbfread(Dir->Path(), Database);
  std::vector<std::string> Plain;
  for (const auto& C : kCases) Plain.push_back(C.Plain ? C.Plain : C.Local);
  std::vector<TRows> Expected = Sqlite3Cli(Database, Plain);
  // An assertion, because the loop below indexes Expected by case number and must not run past its
  // end.
  ASSERT_EQ(Expected.size(), std::size(kCases));
  TLocal L(Dir->Path());
  for (size_t I = 0; I < std::size(kCases); ++I) {
    const TCase& C = kCases[I];
    SCOPED_TRACE(C.Local);
    TRows Ours = L.Rows(C.Local);
    // The 'C003 ' case is exempt, as it can rightly be empty: values are read without trailing
    // blanks, and a blank field reads as null, which equals nothing, not even ''.
    EXPECT_FALSE(Expected[I].empty() && std::string(C.Local).find("'C003 '") == std::string::npos)
        << "a case that selects nothing proves little";
    if (C.Ordered)
      EXPECT_EQ(Ours, Expected[I]);
    else
      EXPECT_EQ(Sorted(Ours), Sorted(Expected[I]));
    // Null means that the plan is free; the empty text is a real check, that no tag was used.
    if (!C.Plan) continue;
    std::string Plan = L.Plan(C.Local);
    if (*C.Plan)
      EXPECT_NE(Plan.find(C.Plan), std::string::npos) << Plan;
    else
      EXPECT_EQ(Plan.find("tag "), std::string::npos) << Plan;
  }
}

// Conditions on tagged fields with bounds on every side of the keys: below and
// above them all, between them, prefixes, a blank, other types, non-ASCII.
TEST_F(LocalSql, TagBoundsLeaveNoRowOut) {
  // Some bounds hit a key and others fall beside one: ID 97 is blank in its record, '2022-01-05'
  // lies between the keys of records 1 and 2, and '2024-06-20' is one day past the last key.
  // '2022-13-45' is no date at all, and 21 and 20220110 are numbers set against text.
  const std::vector<std::pair<std::string, std::vector<std::string>>> Bounds = {
      {"CUST",
       {"'C000'", "'C0'", "'C01'", "'C019'", "'C0199'", "'C021'", "'C039'", "'C04'", "'B'", "'D'", "''", "' '",
        "'C\xC3\xBC'",
        "'C\xC3\xBC"
        "01'",
        "'c010'", "21", "NULL"}},
      {"ID", {"0", "1", "17", "17.5", "-3", "96.9999999999", "97", "150", "300", "301", "1e30", "'50'", "NULL"}},
      {"DAY",
       {"'2022-01-04'", "'2022-01-05'", "'2022-03-05 12:00:00'", "'2023'", "'2023-06-15'", "'2021-12-31'",
        "'2024-06-20'", "'2022-13-45'", "20220110", "NULL"}},
  };
  const char* const Ops[] = {"=", "<", "<=", ">", ">="};
  const std::string Select = "SELECT ID, NAME, RATE FROM orders WHERE ";
  std::vector<std::string> Plain;
  for (const auto& [Field, Values] : Bounds) {
    for (const auto& V : Values)
      for (const char* Op : Ops) Plain.push_back(Select + Field + " " + Op + " " + V);
    // Pairs a value with the one three places on, giving ranges closed on one side such as CUST >
    // 'C000' AND CUST <= 'C019'. Writing I + 3 < size, not I < size - 3, keeps a short list from
    // wrapping round below zero.
    for (size_t I = 0; I + 3 < Values.size(); I += 2)
      Plain.push_back(Select + Field + " > " + Values[I] + " AND " + Field + " <= " + Values[I + 3]);
  }
  std::string Database = Dir->Path() + "/bounds.sqlite";
  LoadWithDbfread(Dir->Path(), Database);
  std::vector<TRows> Expected = Sqlite3Cli(Database, Plain);
  ASSERT_EQ(Expected.size(), Plain.size());
  TLocal L(Dir->Path());
  for (size_t I = 0; I < Plain.size(); ++I) {
    std::string Plan = L.Plan(Plain[I]);
    // A tag has to be used even for bounds of another type or NULL; with a full read the
    // comparison would say nothing about tag bounds.
    EXPECT_NE(Plan.find("tag "), std::string::npos) << Plain[I] << "\n" << Plan;
    EXPECT_EQ(Sorted(L.Rows(Plain[I])), Sorted(Expected[I])) << Plain[I];
  }
}

// Without ORDER BY the rows come in the order they were found: in tag order
// when the tag answered, in record order when the table was read through.
TEST_F(LocalSql, TagAnswersInKeyOrder) {
  TLocal L(Dir->Path());
  TDbfTable T;
  T.Open(Dir->Path() + "/orders.dbf", false, true);
  int Tag = T.TagIndex("CUST");
  TRows InTagOrder, InRecordOrder;
  std::string B;
  // TagFirst and TagNext answer 0 when there is no further record. The walk also meets deleted
  // records, so they are skipped by hand.
  for (uint32_t R = T.TagFirst(Tag); R; R = T.TagNext(Tag)) {
    T.ReadRecord(R, B);
    std::string Cust = T.GetFieldText(B, T.FieldIndex("CUST"));
    if (!T.IsDeleted(B) && Cust >= "C010") InTagOrder.push_back(std::to_string(R));
  }
  for (uint32_t R = 1; R <= T.RecordCount(); ++R) {
    T.ReadRecord(R, B);
    std::string Cust = T.GetFieldText(B, T.FieldIndex("CUST"));
    if (!T.IsDeleted(B) && Cust >= "C010") InRecordOrder.push_back(std::to_string(R));
  }
  // If the two orders were the same, the checks below could not tell a tag walk from a full read.
  ASSERT_NE(InTagOrder, InRecordOrder);
  EXPECT_EQ(L.Rows("SELECT rowid FROM orders WHERE CUST >= 'C010'"), InTagOrder);
  // The unary plus turns the column into an expression, which keeps SQLite from offering the
  // condition to the table, so the records are read through in order.
  EXPECT_EQ(L.Rows("SELECT rowid FROM orders WHERE +CUST >= 'C010'"), InRecordOrder);
}

TEST_F(LocalSql, RewritesTheLocalDialect) {
  TLocal L(Dir->Path());
  // A null Out means the text must come back unchanged. Dates are padded to fixed width because
  // they are compared as text: 2022-3-5 would sort after 2022-12-31. A midnight time is dropped,
  // while 14:5:0 becomes 14:05:00.
  struct {
    const char* In;
    const char* Out;
  } Cases[] = {
      {"SELECT * FROM \"orders.dbf\"", "SELECT * FROM \"orders\""},
      {"SELECT * FROM \"ORDERS.DBF\" o", "SELECT * FROM \"ORDERS\" o"},
      {"SELECT * FROM orders WHERE DAY = '3/5/2022'", "SELECT * FROM orders WHERE DAY = '2022-03-05'"},
      {"SELECT * FROM orders WHERE DAY = '2022/3/5 0:0:0'", "SELECT * FROM orders WHERE DAY = '2022-03-05'"},
      {"SELECT * FROM orders WHERE DAY < '2022/3/5 14:5:0'", "SELECT * FROM orders WHERE DAY < '2022-03-05 14:05:00'"},
      {"SELECT * FROM orders WHERE DAY = DATE '2022-03-05'", "SELECT * FROM orders WHERE DAY = '2022-03-05'"},
      {"SELECT * FROM orders WHERE DAY = date '12/31/2022'", "SELECT * FROM orders WHERE DAY = '2022-12-31'"},
      // Left alone: no date, inside comments, a word that is no keyword before a literal.
      {"SELECT * FROM orders WHERE NAME = '2/30/2022'", nullptr},
      {"SELECT * FROM orders WHERE NAME = 'a/b/c' OR NAME = 'it''s 1/2/2022'", nullptr},
      {"SELECT * FROM orders -- '3/5/2022' \"orders.dbf\"\n", nullptr},
      {"SELECT \"NAME\" FROM orders /* '3/5/2022' \"orders.dbf\" */", nullptr},
      {"SELECT * FROM orders WHERE NAME = 'date' OR NAME = 'DATE'", nullptr},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.In);
    EXPECT_EQ(PrepareLocalSql(L.Db(), Dir->Path(), C.In), C.Out ? C.Out : C.In);
  }
  // The quoted name and the plain name reach the same table.
  EXPECT_EQ(L.Rows("SELECT COUNT(*) FROM \"Orders.DBF\""), L.Rows("SELECT COUNT(*) FROM ORDERS"));
  // Every statement of a text gets its tables.
  PrepareLocalSql(L.Db(), Dir->Path(), "SELECT 1; SELECT COUNT(*) FROM Customers;");
  // The tables are declared in the temp schema. 46 is the number of customers, K = 0 to 45, none
  // of them deleted.
  EXPECT_EQ(L.Rows("SELECT COUNT(*) FROM temp.customers"), TRows{"46"});
}

// A detail query is prepared while its master's statement is still reading.
TEST_F(LocalSql, ATableIsDeclaredWhileAnotherStatementReads) {
  TLocal L(Dir->Path());
  sqlite3_stmt* Master = nullptr;
  std::string Text = PrepareLocalSql(L.Db(), Dir->Path(), "SELECT CUST FROM customers ORDER BY CUST");
  ASSERT_EQ(sqlite3_prepare_v2(L.Db(), Text.c_str(), -1, &Master, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(Master), SQLITE_ROW);
  // C000 falls on the multiples of 40 up to 280, seven records; number 200 was left blank as a
  // multiple of 50, so six remain. Running this declares orders while Master is still on its first
  // row.
  EXPECT_EQ(L.Rows("SELECT COUNT(*) FROM orders WHERE CUST = 'C000'"), TRows{"6"});
  // The open statement must go on to its second row after the declaration, neither failing nor
  // starting again at C000.
  ASSERT_EQ(sqlite3_step(Master), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(Master, 0)), "C001");
  sqlite3_finalize(Master);
}

TEST_F(LocalSql, ErrorsRaiseDatabaseErrorsWithSqlitesMessage) {
  TLocal L(Dir->Path());
  // A name with a path in it is reported as a missing table, whether it is quoted in a query or
  // handed straight to the module, even when such a file exists.
  struct {
    const char* Sql;
    const char* Message;
  } Cases[] = {
      {"SELECT * FROM nothere", "no such table: nothere"},
      {"SELECT * FROM \"nothere.dbf\"", "no such table: nothere.dbf"},
      {"SELECT * FROM \"../localsql/orders.dbf\"", "no such table: ../localsql/orders.dbf"},
      {"SELECT NOCOLUMN FROM orders", "no such column: NOCOLUMN"},
      {"SELEKT * FROM orders", "syntax error"},
      {"SELECT * FROM orders WHERE", "incomplete input"},
      {"CREATE VIRTUAL TABLE temp.x USING dbase('/etc/passwd')", "no such table: /etc/passwd"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Sql);
    try {
      L.Rows(C.Sql);
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& E) { EXPECT_NE(E.Message.find(C.Message), std::string::npos) << E.Message; }
  }
  // A table another user holds exclusively cannot be opened.
  TDbfTable Held;
  Held.Open(Dir->Path() + "/customers.dbf", true);
  try {
    L.Rows("SELECT * FROM customers");
    ADD_FAILURE() << "opened an exclusively held table";
  } catch (const EDatabaseError& E) { EXPECT_NE(E.Message.find("exclusively"), std::string::npos) << E.Message; }
}

// Every tag holds one entry per record, with the record's key, in key order.
void ExpectTagsConsistent(const std::string& Path) {
  TDbfTable T;
  T.Open(Path, false, true);
  std::string B;
  // Walks each tag from end to end and checks every entry against the record it points to.
  for (const auto& Def : T.Tags()) {
    SCOPED_TRACE(Def.Name);
    int Tag = T.TagIndex(Def.Name);
    std::vector<uint32_t> Seen;
    std::string Last;
    for (uint32_t R = T.TagFirst(Tag); R; R = T.TagNext(Tag)) {
      std::string Key = T.TagCurrentKey(Tag);
      T.ReadRecord(R, B);
      EXPECT_EQ(Key, T.KeyOf(Tag, B, R)) << "record " << R;
      // The tag's own comparison is used, since a descending or numeric tag does not follow plain
      // string order. The first entry has no predecessor to compare with. Equal neighbours are
      // allowed.
      if (!Seen.empty()) { EXPECT_LE(T.CompareKeys(Tag, Last, Key, Key.size()), 0) << "record " << R; }
      Last = Key;
      Seen.push_back(R);
    }
    // A unique tag leaves out records whose key is already there, so the count applies to the
    // other tags only.
    if (Def.Unique) continue;
    std::sort(Seen.begin(), Seen.end());
    // RecordCount includes deleted records, and their entries must be in the tag too. Equal size
    // without duplicates means that no record is missing.
    EXPECT_EQ(Seen.size(), T.RecordCount());
    EXPECT_TRUE(std::adjacent_find(Seen.begin(), Seen.end()) == Seen.end());
  }
}

TEST(LocalSqlWrites, ChangesGoThroughTheDriverAndKeepTheTags) {
  qx::test::ScratchDir S("localsql");
  MakeTables(S.Path());
  const std::string Orders = S / "orders.dbf";
  {
    TLocal L(S.Path());
    L.Exec(
        "INSERT INTO orders (ID, CUST, NAME, AMOUNT, RATE, DAY, PAID, REGION, NOTE) VALUES "
        "(501, 'NEW1', 'Jos\xC3\xA9', 12.5, 2, '2/29/2028', 1, 'SOUTH', 'a new memo'), "
        "(502, 'NEW1', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
        "(503, 'NEW2', 'Three', -7, 0.5, '2024-12-31', 'F', 'EAST', 'x')");
    // New records go after the 300 existing ones, so they get the numbers 301 to 303.
    EXPECT_EQ(
        L.Rows("SELECT rowid, ID, NAME, AMOUNT, DAY, PAID, NOTE FROM orders WHERE CUST = 'NEW1'"),
        (TRows{"301|501|Jos\xC3\xA9|12.5|2028-02-29|1|a new memo", "302|502|<NULL>|<NULL>|<NULL>|<NULL>|<NULL>"}));
    L.Exec("UPDATE orders SET CUST = 'NEW3', AMOUNT = AMOUNT + 1 WHERE ID = 503");
    L.Exec("UPDATE orders SET DAY = DATE '1/2/2021', PAID = NULL WHERE CUST = 'C005'");
    // AND binds tighter than OR: this deletes the IDs 100 to 110 and, of the two NEW1 records,
    // just the one without a name, number 302.
    L.Exec("DELETE FROM orders WHERE ID BETWEEN 100 AND 110 OR CUST = 'NEW1' AND NAME IS NULL");
    // Reads and extends the same table in one statement. IDs 1 to 4 give the copies 1001 to 1004,
    // and the count of four below shows that no copy was copied again.
    L.Exec("INSERT INTO orders (ID, CUST) SELECT ID + 1000, 'COPY' FROM orders WHERE ID < 5");
    EXPECT_EQ(L.Rows("SELECT ID, CUST, AMOUNT FROM orders WHERE CUST IN ('NEW2', 'NEW3')"), (TRows{"503|NEW3|-6.0"}));
    EXPECT_EQ(L.Rows("SELECT COUNT(*) FROM orders WHERE ID BETWEEN 100 AND 110"), (TRows{"0"}));
    EXPECT_EQ(L.Rows("SELECT COUNT(*) FROM orders WHERE CUST = 'COPY'"), (TRows{"4"}));
    EXPECT_EQ(L.Rows("SELECT DISTINCT DAY, PAID FROM orders WHERE CUST = 'C005'"), (TRows{"2021-01-02|<NULL>"}));
  }
  // The driver sees the changes: seeks in the changed tags find them.
  {
    TDbfTable T;
    T.Open(Orders, false, true);
    uint32_t R = 0;
    EXPECT_TRUE(T.TagSeek(T.TagIndex("CUST"), "NEW3", R));
    std::string B;
    T.ReadRecord(R, B);
    EXPECT_EQ(T.GetFieldText(B, T.FieldIndex("ID")), "503");
    // The update to NEW3 must also take the old key out of the tag, or this search would still
    // find record 503's former code.
    EXPECT_FALSE(T.TagSeek(T.TagIndex("CUST"), "NEW2", R));
    // Date keys are stored as yyyymmdd, unlike the yyyy-mm-dd text that SQL reads.
    EXPECT_TRUE(T.TagSeek(T.TagIndex("DAY"), "20280229", R));
    EXPECT_EQ(R, 301u);
    T.ReadRecord(302, B);
    EXPECT_TRUE(T.IsDeleted(B));
    EXPECT_TRUE(T.TagSeek(T.TagIndex("ID"), "1003", R));
  }
  ExpectTagsConsistent(Orders);
  ExpectTagsConsistent(S / "customers.dbf");
  // dbfread reads what local SQL now answers.
  std::string Database = S / "oracle.sqlite";
  LoadWithDbfread(S.Path(), Database);
  const std::vector<std::string> Checks = {"SELECT * FROM orders", "SELECT * FROM customers"};
  auto Expected = Sqlite3Cli(Database, Checks);
  TLocal L(S.Path());
  for (size_t I = 0; I < Checks.size(); ++I) EXPECT_EQ(Sorted(L.Rows(Checks[I])), Sorted(Expected[I])) << Checks[I];
}

TEST(LocalSqlWrites, AnUpdateLeavesTheFieldsItDoesNotSetAsTheyWere) {
  qx::test::ScratchDir S("localsql");
  MakeTables(S.Path());
  const std::string Orders = S / "orders.dbf";
  // Opens the table anew for each call, so it gives the bytes in the file and not anything held by
  // the SQL connection.
  auto Raw = [&](uint32_t R) {
    TDbfTable T;
    T.Open(Orders, false, true);
    std::string B;
    T.ReadRecord(R, B);
    return B;
  };
  auto Field = [&](const std::string& B, const char* Name) {
    TDbfTable T;
    T.Open(Orders, false, true);
    const auto& F = T.Fields()[T.FieldIndex(Name)];
    return B.substr(1 + F.Offset, F.Size);
  };
  {
    // A number as another program may have written it: left-aligned.
    TDbfTable T;
    T.Open(Orders);
    std::string B = Raw(5);
    const auto& F = T.Fields()[T.FieldIndex("ID")];
    // ID is six characters wide: the digit and five blanks. The block ends before the SQL
    // connection is made, which closes this table.
    B.replace(1 + F.Offset, F.Size, "5     ");
    T.Update(5, B);
  }
  std::string Before = Raw(5);
  // Record 5 has a memo, as 5 is a multiple of 5. If the field were blank already, the later check
  // that NULL blanks it would prove nothing.
  ASSERT_NE(Field(Before, "NOTE"), std::string(10, ' '));
  TLocal L(S.Path());
  L.Exec("UPDATE orders SET AMOUNT = 1 WHERE ID = 5");
  std::string After = Raw(5);
  EXPECT_EQ(Field(After, "AMOUNT"), "      1.00");
  EXPECT_EQ(Field(After, "ID"), "5     ");
  // Every other byte is as it was.
  size_t Amount = After.find("      1.00");
  // Puts the old amount back into the new record; if the two are then equal, nothing outside
  // AMOUNT has changed.
  After.replace(Amount, 10, Field(Before, "AMOUNT"));
  EXPECT_EQ(After, Before);
  L.Exec("UPDATE orders SET NOTE = NULL WHERE rowid = 5");
  // Setting the memo to NULL leaves ten blanks in the record in place of the reference to the memo
  // text.
  EXPECT_EQ(Field(Raw(5), "NOTE"), std::string(10, ' '));
  EXPECT_EQ(Field(Raw(5), "ID"), "5     ");
  EXPECT_EQ(L.Rows("SELECT ID, AMOUNT, NOTE FROM orders WHERE rowid = 5"), (TRows{"5|1.0|<NULL>"}));
}

// A value written through SQL, as SQL reads it back and as the driver stores it.
TEST(LocalSqlWrites, ValuesOfEveryTypeGoInAndComeBack) {
  qx::test::ScratchDir S("localsql");
  TDbfTable::Create(S / "kinds.dbf", 5,
                    {{"C", 'C', 6, 0},
                     {"N", 'N', 8, 0},
                     {"ND", 'N', 10, 3},
                     {"F", 'F', 12, 4},
                     {"L", 'L', 1, 0},
                     {"D", 'D', 8, 0},
                     {"M", 'M', 10, 0},
                     {"B", 'B', 10, 0}},
                    true);
  // Some cases pin what is lost on the way: text is cut to the field's six bytes, 2.5 becomes 3 in
  // a field without decimals, 1.0005 becomes 1.001 with three, and the time part of a date is
  // dropped. An empty text comes back as null.
  struct {
    const char* Column;
    const char* Value;  // an SQL expression
    const char* Read;   // as SQL reads it (typeof|value)
    const char* Stored; // the driver's text of the field (a blob in hexadecimal)
  } Cases[] = {
      {"C", "'abc'", "text|abc", "abc"},
      {"C", "'too long text'", "text|too lo", "too lo"},
      {"C", "'\xC3\xA4\xC3\xB6\xC3\xBC'", "text|\xC3\xA4\xC3\xB6\xC3\xBC", "\xC3\xA4\xC3\xB6\xC3\xBC"},
      {"C", "42", "text|42", "42"},
      {"C", "''", "null|", ""},
      {"N", "-1234567", "integer|-1234567", "-1234567"},
      {"N", "2.5", "integer|3", "3"},
      {"N", "' 17 '", "integer|17", "17"},
      {"ND", "1.0005", "real|1.001", "1.001"},
      {"ND", "-0.25", "real|-0.25", "-0.250"},
      {"ND", "7", "real|7.0", "7.000"},
      {"F", "3.14159", "real|3.1416", "3.1416"},
      {"L", "1", "integer|1", "T"},
      {"L", "0", "integer|0", "F"},
      {"L", "'Y'", "integer|1", "T"},
      {"L", "'f'", "integer|0", "F"},
      {"L", "TRUE", "integer|1", "T"},
      {"D", "'2024-02-29'", "text|2024-02-29", "20240229"},
      {"D", "'20240301'", "text|2024-03-01", "20240301"},
      {"D", "'12/31/1999'", "text|1999-12-31", "19991231"},
      {"D", "'2000/1/2 13:45:00'", "text|2000-01-02", "20000102"},
      {"D", "'2000-01-02T08:00:00'", "text|2000-01-02", "20000102"},
      {"M", "'a memo'", "text|a memo", "a memo"},
      {"M", "'line one' || char(10) || 'line two'", "text|line one\nline two", "line one\nline two"},
      {"B", "x'00FF10'", "blob|00FF10", "00FF10"},
      {"B", "NULL", "null|", ""},
  };
  TLocal L(S.Path());
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Column) + " = " + C.Value);
    std::string Col = C.Column;
    L.Exec("INSERT INTO kinds (" + Col + ") VALUES (" + C.Value + ")");
    // A blob is shown in hexadecimal to be comparable as text. Coalesce is needed because joining
    // a null with || makes the whole expression null, and the "null|" cases could then not match.
    std::string Shown = Col == "B" ? "hex(B)" : Col;
    EXPECT_EQ(L.Rows("SELECT typeof(" + Col + ") || '|' || coalesce(" + Shown +
                     ", '') FROM kinds WHERE rowid = "
                     "(SELECT MAX(rowid) FROM kinds)"),
              TRows{C.Read});
    TDbfTable T;
    T.Open(S / "kinds.dbf", false, true);
    std::string B;
    // Each case adds one record, so the last record is the one SQL has just read as MAX(rowid).
    T.ReadRecord(T.RecordCount(), B);
    std::string Stored = T.GetFieldText(B, T.FieldIndex(Col));
    if (Col == "B") {
      std::string Hex;
      // High half of the byte first, in capitals, as SQLite's hex() writes it.
      for (unsigned char Ch : Stored) Hex += "0123456789ABCDEF"[Ch >> 4], Hex += "0123456789ABCDEF"[Ch & 15];
      Stored = Hex;
    }
    EXPECT_EQ(Stored, C.Stored);
  }
}

TEST(LocalSqlWrites, BadValuesAndRecordNumbersAreRefused) {
  qx::test::ScratchDir S("localsql");
  MakeTables(S.Path());
  TLocal L(S.Path());
  // 12345678 has eight digits and ID holds six. The record number is given out by the table, so a
  // statement can neither choose it nor change it.
  struct {
    const char* Sql;
    const char* Message;
  } Cases[] = {
      {"INSERT INTO orders (ID) VALUES ('abc')", "is not a number for field ID"},
      {"INSERT INTO orders (ID) VALUES (12345678)", "does not fit field ID"},
      {"INSERT INTO orders (DAY) VALUES ('2/30/2024')", "is not a date for field DAY"},
      {"INSERT INTO orders (DAY) VALUES (45000)", "is not a date for field DAY"},
      {"INSERT INTO orders (PAID) VALUES ('maybe')", "is not a logical value for field PAID"},
      {"INSERT INTO orders (rowid, ID) VALUES (7, 1)", "record number"},
      {"UPDATE orders SET rowid = 9999 WHERE rowid = 1", "record number"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Sql);
    try {
      L.Exec(C.Sql);
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& E) { EXPECT_NE(E.Message.find(C.Message), std::string::npos) << E.Message; }
  }
  // Nothing of the refused statements reached the table.
  EXPECT_EQ(L.Rows("SELECT COUNT(*), MAX(rowid) FROM orders"), (TRows{"277|300"}));
}

TEST(LocalSqlWrites, ARecordAnotherUserHoldsIsNotChanged) {
  qx::test::ScratchDir S("localsql");
  MakeTables(S.Path());
  TDbfTable Other;
  Other.Open(S / "customers.dbf");
  // A second user of the shared table locks one record. Record 4 next to it must stay writable,
  // and record 3 must become so again on the same connection once the lock is gone.
  ASSERT_TRUE(Other.LockRecord(3, 0));
  TLocal L(S.Path());
  try {
    L.Exec("UPDATE customers SET CREDIT = 1 WHERE rowid = 3");
    ADD_FAILURE() << "changed a locked record";
  } catch (const EDatabaseError& E) { EXPECT_NE(E.Message.find("locked"), std::string::npos) << E.Message; }
  L.Exec("UPDATE customers SET CREDIT = 1 WHERE rowid = 4");
  Other.UnlockRecord(3);
  L.Exec("UPDATE customers SET CREDIT = 2 WHERE rowid = 3");
  EXPECT_EQ(L.Rows("SELECT rowid, CREDIT FROM customers WHERE rowid IN (3, 4)"), (TRows{"3|2", "4|1"}));
}

// The visible records as the driver reads them, with their record numbers.
TRows Snapshot(const std::string& Path) {
  TDbfTable T;
  T.Open(Path, false, true);
  TRows Out;
  std::string B;
  for (uint32_t R = 1; R <= T.RecordCount(); ++R) {
    T.ReadRecord(R, B);
    // Deleted records are passed over, so two snapshots are equal even if an undone insert has
    // left a record marked as deleted.
    if (T.IsDeleted(B)) continue;
    std::string Line = std::to_string(R);
    // Takes the text of each field, so for a memo the content is compared and not merely the
    // reference in the record.
    for (size_t F = 0; F < T.Fields().size(); ++F) Line += "|" + T.GetFieldText(B, (int)F);
    Out.push_back(Line);
  }
  return Out;
}

// Looks for the message as a part of the error, since the full text may hold the value or more. A
// statement that succeeds is reported as a failure without stopping the test.
void ExpectFails(TLocal& L, const std::string& Sql, const std::string& Message) {
  try {
    L.Exec(Sql);
    ADD_FAILURE() << "no error: " << Sql;
  } catch (const EDatabaseError& E) { EXPECT_NE(E.Message.find(Message), std::string::npos) << E.Message; }
}

TEST(LocalSqlTransactions, AStatementThatFailsPartWayLeavesNothingBehind) {
  qx::test::ScratchDir S("localsql");
  MakeTables(S.Path());
  const std::string Orders = S / "orders.dbf";
  TRows Before = Snapshot(Orders);
  TLocal L(S.Path());
  // IDs from 100 on no longer fit: the rows before them were written already.
  ExpectFails(L, "UPDATE orders SET ID = ID * 10000, NOTE = 'changed' WHERE ID IS NOT NULL", "does not fit field ID");
  EXPECT_EQ(Snapshot(Orders), Before);
  // Starts with ID 6, stored as 60000, and fails once an ID reaches 100, as 1000000 needs seven
  // digits. The copies added before that must be gone again.
  ExpectFails(L, "INSERT INTO orders (ID, NOTE) SELECT ID * 10000, 'copy' FROM orders WHERE ID > 5", "does not fit");
  EXPECT_EQ(Snapshot(Orders), Before);
  // Inside a transaction the failed statement goes, the one before it stays.
  L.Exec("BEGIN");
  L.Exec("UPDATE orders SET NAME = 'kept' WHERE rowid = 1");
  ExpectFails(L, "UPDATE orders SET ID = ID * 10000 WHERE ID IS NOT NULL", "does not fit field ID");
  L.Exec("COMMIT");
  // Record 1 shows the earlier update together with its old ID: 10000 was written for it and then
  // undone, while the new name stayed.
  EXPECT_EQ(L.Rows("SELECT NAME, ID FROM orders WHERE rowid IN (1, 2) ORDER BY rowid"),
            (TRows{"kept|1", "M\xC3\xBCller|2"}));
  ExpectTagsConsistent(Orders);
}

TEST(LocalSqlTransactions, RollbackUndoesEveryChangeAndLocksLastTillTheEnd) {
  qx::test::ScratchDir S("localsql");
  MakeTables(S.Path());
  const std::string Orders = S / "orders.dbf";
  TRows Before = Snapshot(Orders);
  TLocal L(S.Path());
  L.Exec("BEGIN");
  // Records 5, 6 and 10 all have memos, so undoing this must bring back the old memo texts as well
  // as the CUST keys in the tag.
  L.Exec(
      "UPDATE orders SET NOTE = 'a longer text that takes the place of the old memo', CUST = 'MOVED' "
      "WHERE rowid IN (5, 6, 10)");
  L.Exec("INSERT INTO orders (ID, CUST, NOTE) VALUES (900, 'NEW', 'memo 5 again'), (901, 'NEW', NULL)");
  L.Exec("DELETE FROM orders WHERE CUST = 'C003' OR rowid = 20");
  L.Exec("SAVEPOINT inner");
  L.Exec("UPDATE orders SET DAY = '2030-01-01' WHERE ID < 50");
  L.Exec("ROLLBACK TO inner");
  EXPECT_EQ(L.Rows("SELECT COUNT(*) FROM orders WHERE DAY = '2030-01-01'"), (TRows{"0"}));
  // Three moved and two new records: going back to the savepoint undid the DAY update alone, not
  // the work before it.
  EXPECT_EQ(L.Rows("SELECT COUNT(*) FROM orders WHERE CUST IN ('MOVED', 'NEW')"), (TRows{"5"}));
  {
    // Another user cannot take what the transaction changed.
    TDbfTable Other;
    Other.Open(Orders);
    EXPECT_FALSE(Other.LockRecord(5, 0));
    EXPECT_FALSE(Other.LockRecord(20, 0));
    // Record 70 has customer C010 and an ID above 50, so no statement here touched it and its lock
    // is free. Records 5 and 20 were updated and deleted, and are still held.
    EXPECT_TRUE(Other.LockRecord(70, 0));
  }
  L.Exec("ROLLBACK");
  EXPECT_EQ(Snapshot(Orders), Before);
  ExpectTagsConsistent(Orders);
  TDbfTable Other;
  Other.Open(Orders);
  // The same lock was refused during the transaction. It is given back at once, so that it cannot
  // stand in the way of the next transaction.
  EXPECT_TRUE(Other.LockRecord(5, 0));
  Other.UnlockRecord(5);

  // A commit keeps what a released savepoint kept and drops what it rolled back.
  L.Exec("BEGIN");
  L.Exec("UPDATE orders SET NAME = 'committed' WHERE rowid = 3");
  L.Exec("SAVEPOINT s");
  L.Exec("DELETE FROM orders WHERE rowid = 4");
  // ROLLBACK TO undoes the changes but leaves the savepoint open, so it still has to be released.
  L.Exec("ROLLBACK TO s");
  L.Exec("RELEASE s");
  L.Exec("COMMIT");
  // Record 4 is back, and its null name is the blank it had from the start. Record 3 was changed
  // before the savepoint and keeps its new name.
  EXPECT_EQ(L.Rows("SELECT rowid, NAME FROM orders WHERE rowid IN (3, 4) ORDER BY rowid"),
            (TRows{"3|committed", "4|<NULL>"}));
  // A commit must give up the locks just as a rollback does.
  EXPECT_TRUE(Other.LockRecord(3, 0));
}

} // namespace
