// The dBASE driver against programs nobody here wrote: python3-dbfread,
// python3-dbf, LibreOffice and Free Pascal's TDbf; and two processes sharing a
// table through qxdb.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "db/dbf.h"
#include "dbtestutil.h"
#include "qx/testsupport.h"

using namespace dbase;
using dbtest::Quote;

namespace {

// Drives dBASE tables through the qxdb command line and checks its listings against what other
// programs make of the same files. Tables come from qxdb itself, from Python or from a Free Pascal
// program; OurDump passes qxdb's listing through dbfdump.py, and Dump has that script report on
// the table by another route, so both sides can be compared as text. Most commands go through
// MustRun, which records a failure but lets the test go on. The last test overlaps processes on
// one table and then walks its tags through TDbfTable.
const std::string kPython = "/usr/bin/python3";

std::string Fixture(const std::string& Name) { return std::string(QX_TEST_SOURCE_DIR) + "/tests/fixtures/" + Name; }

std::string Qxdb(const std::string& Args) { return dbtest::Qxdb() + " " + Args; }

// Error text joins the returned output, so a stray message also breaks a comparison. Where Command
// ends in >/dev/null, the 2>&1 added after it drops both streams and the exit status alone
// decides.
std::string MustRun(const std::string& Command) {
  std::string Out;
  int Status = dbtest::Run(Command + " 2>&1", &Out);
  EXPECT_EQ(Status, 0) << Command << "\n" << Out;
  return Out;
}

// The records as another reader sees them, normalised for comparison.
std::string Dump(const std::string& Mode, const std::string& Table, const std::string& Extra = "") {
  // Extra is passed on as it stands, so a caller giving a path must quote it first.
  return MustRun(kPython + " " + Fixture("dbfdump.py") + " " + Mode + " " + Quote(Table) + " " + Extra);
}

std::string OurDump(const std::string& Table) {
  return MustRun(Qxdb("list " + Quote(Table)) + " | " + kPython + " " + Fixture("dbfdump.py") + " qxdb " +
                 Quote(Table));
}

// Keeps the record numbers, so two walks can be compared by order alone: "3 BOB|20" becomes "3". A
// line without a space stays whole, because find then returns npos.
std::string FirstColumn(const std::string& Listing) {
  std::istringstream In(Listing);
  std::string Line, Out;
  while (std::getline(In, Line)) Out += Line.substr(0, Line.find(' ')) + "\n";
  return Out;
}

// Builds one of the Free Pascal programs into the scratch folder.
std::string Pascal(const qx::test::ScratchDir& S, const std::string& Name) {
  MustRun("fpc -O1 -FE" + Quote(S.Path()) + " -FU" + Quote(S.Path()) + " " + Quote(Fixture(Name + ".pas")) +
          " >/dev/null");
  return (S / Name);
}

void Fill(const std::string& Table, const std::string& Lines) {
  // The temporary stream dies at the semicolon, which flushes and closes the file before the
  // append reads it.
  std::ofstream(Table + ".in") << Lines;
  MustRun(Qxdb("append " + Quote(Table) + " < " + Quote(Table + ".in")));
}

} // namespace

TEST(DbfOutside, DbfreadAndLibreOfficeReadOurTables) {
  qx::test::ScratchDir S;
  struct Case {
    std::string Name, Create, Lines;
  };
  // Create gives the level, then name:type:size:decimals per field; Lines gives one record per
  // line, fields split by '|'. The rows cover empty fields, a negative number and 29 February.
  const Case Cases[] = {
      {"lev3", "3 NAME:C:12 QTY:N:6:2 DAY:D:8 OK:L:1 NOTE:M:10",
       "Anna|12.5|19991231|T|first memo\nBert|-3|20240229|F|\nCleo||||\n"},
      {"lev4", "4 NAME:C:30 RATE:F:10:4 WHEN:D:8 NOTE:M:10",
       "Dora Smith|0.125|20000101|long memo line\nEmil|99|19700101|two\\nlines\n"},
      {"lev5", "5 CODE:C:4 N:N:3 NOTE:M:10", "X1|7|seven\nX2|8|eight\n"},
  };
  std::string Csvs;
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The slash binds tighter than the plus, so the suffix is added to the finished path.
    std::string T = (S / C.Name + ".dbf");
    MustRun(Qxdb("create " + Quote(T) + " " + C.Create));
    Fill(T, C.Lines);
    std::string Ours = OurDump(T);
    EXPECT_EQ(Dump("dbfread", T), Ours);
    Csvs += " " + Quote(T);
  }
  // One LibreOffice run converts every table.
  MustRun("cd " + Quote(S.Path()) + " && soffice -env:UserInstallation=file://" + S.Path() +
          "/lo --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir " + Quote(S.Path()) + Csvs +
          " >/dev/null");
  // This needs its own loop: the CSV files exist only after the one conversion has run over the
  // paths gathered in Csvs.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::string T = (S / C.Name + ".dbf");
    EXPECT_EQ(Dump("csv", T, Quote(S / C.Name + ".csv")), OurDump(T));
  }
}

TEST(DbfOutside, PythonDbfTablesOpenSeekAndPack) {
  qx::test::ScratchDir S;
  std::string T = (S / "py.dbf");
  MustRun(kPython +
          " -c \"import dbf, datetime\n"
          "t = dbf.Table('" +
          T +
          "', 'name C(10); qty N(5,0); born D; ok L; note M', dbf_type='db3')\n"
          "t.open(dbf.READ_WRITE)\n"
          "for i, n in enumerate(['ZED', 'AMY', 'BOB', 'CAT', 'DAN']):\n"
          "    t.append((n, i * 10, datetime.date(2000, 1, i + 1), i % 2 == 0, 'note %d' % i))\n"
          "dbf.delete(t[3])\n"
          "t.close()\"");
  EXPECT_EQ(OurDump(T), Dump("dbf", T));
  MustRun(Qxdb("index " + Quote(T) + " NAME NAME"));
  MustRun(Qxdb("index " + Quote(T) + " QTY QTY DESC"));
  // Python's t[3] is record 4, CAT, which is deleted. The rest sort as AMY, BOB, DAN, ZED: records
  // 2, 3, 5, 1.
  EXPECT_EQ(FirstColumn(MustRun(Qxdb("list " + Quote(T) + " NAME"))), "2\n3\n5\n1\n");
  EXPECT_EQ(FirstColumn(MustRun(Qxdb("list " + Quote(T) + " QTY"))), "5\n3\n2\n1\n");
  // A seek value shorter than the key matches by its beginning, so BO lands on BOB.
  EXPECT_EQ(MustRun(Qxdb("seek " + Quote(T) + " NAME BO")), "3 BOB|20|20000103|T|note 2\n");
  MustRun(Qxdb("pack " + Quote(T)));
  // Packing drops record 4 and DAN moves from 5 to 4, so the tag must hold the new record numbers.
  EXPECT_EQ(FirstColumn(MustRun(Qxdb("list " + Quote(T) + " NAME"))), "2\n3\n4\n1\n");
  // After our pack the other program still reads the same records.
  EXPECT_EQ(OurDump(T), Dump("dbf", T));
  EXPECT_EQ(OurDump(T), Dump("dbfread", T));
}

TEST(DbfOutside, TDbfTablesAndTagsBothWays) {
  qx::test::ScratchDir S;
  std::string Make = Pascal(S, "tdbfmake"), Walk = Pascal(S, "tdbfwalk");
  // Theirs, with tags on character, numeric, date and descending keys, read by ours.
  std::string T = (S / "fp.dbf");
  MustRun(Make + " " + Quote(T) + " 1500");
  // The two expected lines are 8 and 13 characters long, hence 21.
  EXPECT_EQ(MustRun(Qxdb("info " + Quote(T))).substr(0, 21), "LEVEL 4\nRECORDS 1500\n");
  for (const char* Tag : {"NAME", "QTY", "QTYD"})
    EXPECT_EQ(FirstColumn(MustRun(Qxdb("list " + Quote(T) + " " + Tag))),
              FirstColumn(MustRun(Walk + " " + Quote(T) + " " + Tag)))
        << Tag;
  // The space belongs to the match: without it record 1 could not be told from 10 or 100.
  EXPECT_EQ(MustRun(Qxdb("seek " + Quote(T) + " HIRED 19900114")).substr(0, 2), "1 ");
  EXPECT_EQ(MustRun(Qxdb("seek " + Quote(T) + " QTY 500")).substr(0, 4), "788 ");
  MustRun(Qxdb("delete " + Quote(T) + " 10"));
  MustRun(Qxdb("delete " + Quote(T) + " 700"));
  MustRun(Qxdb("pack " + Quote(T)));
  for (const char* Tag : {"NAME", "QTY", "QTYD"})
    EXPECT_EQ(FirstColumn(MustRun(Qxdb("list " + Quote(T) + " " + Tag))),
              FirstColumn(MustRun(Walk + " " + Quote(T) + " " + Tag)))
        << Tag;
  // Ours, grown through tag upkeep past several index levels, walked by theirs.
  std::string O = (S / "ours.dbf");
  MustRun(Qxdb("create " + Quote(O) + " 4 NAME:C:10 QTY:N:6"));
  std::string First, Second;
  // 7919 and the prime 10007 share no factor, so the 3000 names are distinct, while the quantities
  // repeat after 997 records and give the QTY tags duplicate keys. Record 2 is K5831|62.
  for (int I = 1; I <= 3000; ++I)
    (I <= 1500 ? First : Second) += "K" + std::to_string(I * 7919 % 10007) + "|" + std::to_string(I * 31 % 997) + "\n";
  Fill(O, First);
  MustRun(Qxdb("index " + Quote(O) + " NAME NAME"));
  MustRun(Qxdb("index " + Quote(O) + " QTY QTY"));
  MustRun(Qxdb("index " + Quote(O) + " QD QTY DESC"));
  // The tags exist by now, so these 1500 records enter them one by one instead of through an index
  // build.
  Fill(O, Second);
  MustRun(Qxdb("delete " + Quote(O) + " 17"));
  for (const char* Tag : {"NAME", "QTY", "QD"})
    EXPECT_EQ(FirstColumn(MustRun(Qxdb("list " + Quote(O) + " " + Tag))),
              FirstColumn(MustRun(Walk + " " + Quote(O) + " " + Tag)))
        << Tag;
}

TEST(DbfTwoProcesses, LocksWaitAndFailAndAppendsLoseNothing) {
  qx::test::ScratchDir S;
  std::string T = (S / "shared.dbf");
  MustRun(Qxdb("create " + Quote(T) + " 4 NAME:C:8 N:N:6"));
  MustRun(Qxdb("index " + Quote(T) + " NAME NAME"));
  MustRun(Qxdb("index " + Quote(T) + " N N DESC"));
  Fill(T, "a|1\nb|2\n");
  // One process holds record 1 for a while.
  FILE* Holder = popen((Qxdb("lock " + Quote(T) + " 1 2")).c_str(), "r");
  ASSERT_TRUE(Holder);
  char Buf[64] = {};
  // Blocks until the holder reports its lock; without this the timing below could start before
  // record 1 is taken.
  ASSERT_TRUE(fgets(Buf, sizeof Buf, Holder));
  EXPECT_STREQ(Buf, "LOCKED 1\n");
  auto Start = std::chrono::steady_clock::now();
  std::string Out;
  // The second process must keep trying for its 400 ms and then give up; the check below leaves 50
  // ms of slack.
  EXPECT_EQ(dbtest::Run(Qxdb("lock " + Quote(T) + " 1 0 400") + " 2>&1", &Out), 1);
  double Waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  EXPECT_GE(Waited, 0.35);
  EXPECT_NE(Out.find("locked by another user"), std::string::npos) << Out;
  // Another record is free; an exclusive open is refused while the table is open.
  EXPECT_EQ(dbtest::Run(Qxdb("lock " + Quote(T) + " 2 0 100") + " 2>&1", &Out), 0) << Out;
  EXPECT_EQ(dbtest::Run(Qxdb("pack " + Quote(T)) + " 2>&1", &Out), 1);
  EXPECT_NE(Out.find("in use"), std::string::npos) << Out;
  // pclose waits for the holder to exit, so its lock is gone before record 1 is tried again.
  pclose(Holder);
  EXPECT_EQ(dbtest::Run(Qxdb("lock " + Quote(T) + " 1 0 100") + " 2>&1", &Out), 0) << Out;
  // Two processes append at once.
  std::string A, B;
  for (int I = 0; I < 300; ++I)
    A += "p" + std::to_string(I) + "|" + std::to_string(I) + "\n",
        B += "q" + std::to_string(I) + "|" + std::to_string(1000 + I) + "\n";
  std::ofstream(T + ".a") << A;
  std::ofstream(T + ".b") << B;
  // Both processes must succeed: the status of the one in the background counts too.
  MustRun("(" + Qxdb("append " + Quote(T) + " < " + Quote(T + ".a")) + " & a=$!; " +
          Qxdb("append " + Quote(T) + " < " + Quote(T + ".b")) + "; b=$?; wait $a && [ $b -eq 0 ])");
  TDbfTable Table;
  Table.Open(T, true);
  // Two records from the first fill and 300 from each process.
  ASSERT_EQ(Table.RecordCount(), 602u);
  for (int G = 0; G < 2; ++G) {
    int N = 0;
    std::string Prev;
    // Record number 0 ends the walk. Counting the steps shows a key lost from a tag even when the
    // table has its record.
    for (uint32_t R = Table.TagFirst(G); R; R = Table.TagNext(G), ++N) {
      std::string K = Table.TagCurrentKey(G);
      // CompareKeys takes the tag's direction into account: the same test holds for NAME and for
      // the descending N.
      if (!Prev.empty()) EXPECT_LE(Table.CompareKeys(G, Prev, K, K.size()), 0);
      Prev = K;
    }
    EXPECT_EQ(N, 602) << G;
  }
}
