// Local SQL timings, run by hand: build/bin/localsql_bench [FOLDER]
// 1,000,000 records of a tagged character key, a group code, an amount and a
// date: SELECT ... WHERE KEY = ? answered by the tag and by a pass through the
// table, and a grouped SUM; the same statements on an ordinary SQLite table of
// the same rows (with an index on KEY) for comparison.
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "db/dbf.h"
#include "db/localsql.h"

using dbase::TDbfTable;

namespace {
// StartClock, Since and Report share this pair: StartClock stores the processor time at the start,
// Since turns it into Cpu, and Report prints Cpu. There is one pair only, so timings cannot be
// nested or overlap.
std::clock_t CpuStart;
double Cpu = 0;
std::chrono::steady_clock::time_point StartClock() {
  CpuStart = std::clock();
  return std::chrono::steady_clock::now();
}
// Returns wall time and sets Cpu as a side effect. In the Report calls this runs while the
// arguments are evaluated, so Cpu is already up to date when the body of Report reads it.
double Since(std::chrono::steady_clock::time_point Start) {
  Cpu = double(std::clock() - CpuStart) / CLOCKS_PER_SEC;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Scatters record numbers into keys that are not in record order. The 32-bit product wraps before
// the remainder is taken; number 1 gives 2654435761 % 1000003 = 427799 and so K0000427799. The
// letter and ten digits fill the 11 characters of the KEY field exactly. Nothing keeps two numbers
// from sharing a key, so one lookup may find several rows.
std::string Key(uint32_t I) {
  char B[32];
  snprintf(B, sizeof B, "K%010u", (unsigned)((I * 2654435761u) % 1000003u));
  return B;
}

// Lets through the three codes that mean success, with ROW and DONE being the normal results of a
// step. Any other code prints SQLite's message and ends the process, so callers need no error
// path.
void Check(int Rc, sqlite3* Db, const char* What) {
  if (Rc == SQLITE_OK || Rc == SQLITE_ROW || Rc == SQLITE_DONE) return;
  fprintf(stderr, "%s: %s\n", What, sqlite3_errmsg(Db));
  exit(1);
}

// The caller owns the statement and must finalize it before closing the connection. A statement
// that fails to compile does not return from here.
sqlite3_stmt* Prepare(sqlite3* Db, const std::string& Sql) {
  sqlite3_stmt* St = nullptr;
  Check(sqlite3_prepare_v2(Db, Sql.c_str(), -1, &St, nullptr), Db, Sql.c_str());
  return St;
}

// Runs a keyed lookup Count times with random keys; answers the rows found.
long Lookups(sqlite3* Db, const std::string& Sql, int Count, uint32_t N) {
  sqlite3_stmt* St = Prepare(Db, Sql);
  // The fixed seed gives every call the same sequence of keys, so the local table and the SQLite
  // table are asked for the same rows. The numbers run from 1 to N, as in the fill loop, so each
  // key exists in the table.
  std::mt19937 Rng(7);
  long Found = 0;
  for (int I = 0; I < Count; ++I) {
    std::string K = Key(1 + Rng() % N);
    // SQLITE_TRANSIENT makes SQLite copy the text, as K is gone at the end of the round.
    sqlite3_bind_text(St, 1, K.c_str(), (int)K.size(), SQLITE_TRANSIENT);
    int Rc;
    while ((Rc = sqlite3_step(St)) == SQLITE_ROW) ++Found;
    Check(Rc, Db, Sql.c_str());
    // A statement must be reset before new values can be bound to it.
    sqlite3_reset(St);
  }
  sqlite3_finalize(St);
  return Found;
}

// Adds up column 1, the SUM of each group; result columns count from 0, whereas bound parameters
// count from 1.
double GroupedSum(sqlite3* Db, const std::string& Sql) {
  sqlite3_stmt* St = Prepare(Db, Sql);
  double Total = 0;
  int Rc;
  while ((Rc = sqlite3_step(St)) == SQLITE_ROW) Total += sqlite3_column_double(St, 1);
  Check(Rc, Db, Sql.c_str());
  sqlite3_finalize(St);
  return Total;
}

void Report(const char* What, int Count, double Seconds, long Found) {
  printf("%-44s %9.3f ms each  (%d in %.3f s, cpu %.3f s, %ld rows)\n", What, Seconds * 1000 / Count, Count, Seconds,
         Cpu, Found);
}
} // namespace

int main(int argc, char** argv) {
  const uint32_t N = 1000000;
  std::string Folder = argc > 1 ? argv[1] : "/tmp";
  std::string Path = Folder + "/localsql_bench.dbf";
  TDbfTable::Create(Path, 4, {{"KEY", 'C', 11, 0}, {"GRP", 'C', 4, 0}, {"AMOUNT", 'N', 12, 2}, {"DAY", 'D', 8, 0}},
                    true);
  {
    TDbfTable T;
    T.Open(Path, true);
    std::string Buf = T.BlankRecord();
    char Text[32];
    for (uint32_t I = 1; I <= N; ++I) {
      // Byte 0 is the dBASE deletion mark and stays as the blank record has it. KEY starts at 1,
      // GRP at 12, AMOUNT at 16 and DAY at 28. Each text must be exactly as wide as its field,
      // since a longer or shorter one would shift or overwrite what follows.
      Buf.replace(1, 11, Key(I));
      snprintf(Text, sizeof Text, "G%03u", I % 100);
      Buf.replace(12, 4, Text);
      snprintf(Text, sizeof Text, "%12.2f", (I % 100000) / 100.0);
      Buf.replace(16, 12, Text);
      // Days stop at 28, so every month gets a valid date: record 100 becomes 20000517.
      snprintf(Text, sizeof Text, "%04u%02u%02u", 1990 + I % 30, 1 + I % 12, 1 + I % 28);
      Buf.replace(28, 8, Text);
      T.Append(Buf);
    }
    // This tag is what the first lookup relies on. Closing the table ends the writing before the
    // SQL module opens the file by its folder.
    T.AddIndex({"KEY", "KEY"});
    T.Close();
  }

  sqlite3* Local = nullptr;
  sqlite3_open(":memory:", &Local);
  RegisterLocalSqlModule(Local, Folder);
  const std::string ByKey = "SELECT KEY, AMOUNT, DAY FROM localsql_bench WHERE KEY = ?";
  // The unary plus leaves the value unchanged but keeps SQLite from using an index on the column,
  // which forces the pass through the table.
  const std::string Scan = "SELECT KEY, AMOUNT, DAY FROM localsql_bench WHERE +KEY = ?";
  const std::string Sum = "SELECT GRP, SUM(AMOUNT), COUNT(*) FROM localsql_bench GROUP BY GRP";

  auto Start = StartClock();
  // The clock is already running when PrepareLocalSql is called, so its cost is part of the
  // figure.
  long Found = Lookups(Local, PrepareLocalSql(Local, Folder, ByKey), 10000, N);
  Report("local SQL, WHERE KEY = ? by the tag", 10000, Since(Start), Found);
  Start = StartClock();
  // Five lookups are enough here, as each reads the whole table; Report divides by the count, so
  // the times per lookup still compare.
  Found = Lookups(Local, PrepareLocalSql(Local, Folder, Scan), 5, N);
  Report("local SQL, WHERE +KEY = ? through the table", 5, Since(Start), Found);
  Start = StartClock();
  double Total = GroupedSum(Local, PrepareLocalSql(Local, Folder, Sum));
  Report("local SQL, grouped SUM over 100 groups", 1, Since(Start), (long)Total);
  sqlite3_close(Local);

  // The same rows in an ordinary table, for comparison.
  sqlite3* Native = nullptr;
  sqlite3_open(":memory:", &Native);
  sqlite3_exec(Native, "CREATE TABLE localsql_bench(KEY TEXT, GRP TEXT, AMOUNT REAL, DAY TEXT)", nullptr, nullptr,
               nullptr);
  {
    sqlite3* Copy = nullptr;
    sqlite3_open(":memory:", &Copy);
    RegisterLocalSqlModule(Copy, Folder);
    std::string Sql = PrepareLocalSql(Copy, Folder, "SELECT * FROM localsql_bench");
    sqlite3_stmt* From = Prepare(Copy, Sql);
    sqlite3_stmt* Into = Prepare(Native, "INSERT INTO localsql_bench VALUES (?, ?, ?, ?)");
    // One transaction around the copy spares a commit for each of the million rows.
    sqlite3_exec(Native, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(From) == SQLITE_ROW) {
      // Copies each value with its type; columns count from 0 and parameters from 1, hence the I +
      // 1.
      for (int I = 0; I < 4; ++I) sqlite3_bind_value(Into, I + 1, sqlite3_column_value(From, I));
      sqlite3_step(Into);
      sqlite3_reset(Into);
    }
    sqlite3_exec(Native, "COMMIT", nullptr, nullptr, nullptr);
    // Both statements are finalized first, because sqlite3_close refuses a connection that still
    // has open ones.
    sqlite3_finalize(From);
    sqlite3_finalize(Into);
    sqlite3_close(Copy);
  }
  // Built after the copy and outside the timings; the ByKey statement can then use it, while Scan
  // avoids it.
  sqlite3_exec(Native, "CREATE INDEX bykey ON localsql_bench(KEY)", nullptr, nullptr, nullptr);
  Start = StartClock();
  Found = Lookups(Native, ByKey, 10000, N);
  Report("SQLite table, WHERE KEY = ? by its index", 10000, Since(Start), Found);
  Start = StartClock();
  Found = Lookups(Native, Scan, 5, N);
  Report("SQLite table, WHERE +KEY = ? through the table", 5, Since(Start), Found);
  Start = StartClock();
  Total = GroupedSum(Native, Sum);
  Report("SQLite table, grouped SUM over 100 groups", 1, Since(Start), (long)Total);
  sqlite3_close(Native);
  TDbfTable::DeleteTable(Path);
  return 0;
}
