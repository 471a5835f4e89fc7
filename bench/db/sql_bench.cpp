// SQL driver timings, run by hand: build/bin/sql_bench [FOLDER] [POSTGRESQL-CONNECTION-STRING]
// 10,000 single-row inserts with bound parameters in one transaction, on an SQLite
// file in FOLDER (default /tmp) and, when a connection string is given, on PostgreSQL.
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "db/query.h"

namespace {
// Recreates the table, then times 10,000 runs of one prepared insert and returns the seconds. The
// queries find their database by name, so Db must have its DatabaseName set before the call.
double Inserts(TDatabase* Db, const std::string& Table) {
  TQuery Setup(nullptr);
  Setup.SetDatabaseName(Db->DatabaseName());
  // A table left by an earlier run would already hold ids 1 to 10000 and the primary key would
  // reject the inserts.
  Setup.SQL()->SetText("DROP TABLE IF EXISTS " + Table);
  Setup.ExecSQL();
  Setup.SQL()->SetText("CREATE TABLE " + Table + " (id INTEGER PRIMARY KEY, name VARCHAR(20), amount REAL)");
  Setup.ExecSQL();
  TQuery Q(nullptr);
  Q.SetDatabaseName(Db->DatabaseName());
  Q.SQL()->SetText("INSERT INTO " + Table + " (id, name, amount) VALUES (:id, :name, :amount)");
  // Prepared before the clock starts, so the figure covers setting the parameters and executing,
  // not compiling the statement.
  Q.Prepare();
  auto Start = std::chrono::steady_clock::now();
  Db->StartTransaction();
  for (int I = 1; I <= 10000; ++I) {
    Q.ParamByName("id")->SetAsInteger(I);
    Q.ParamByName("name")->SetAsString("name" + std::to_string(I));
    Q.ParamByName("amount")->SetAsFloat(I * 0.5);
    Q.ExecSQL();
  }
  // The commit belongs to the measured span, since the transaction is not complete without it.
  Db->Commit();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}
} // namespace

int main(int argc, char** argv) {
  std::string Folder = argc > 1 ? argv[1] : "/tmp";
  try {
    TDatabase Lite(nullptr);
    Lite.SetDatabaseName("bench_sqlite");
    Lite.SetDriverName("SQLITE");
    Lite.Params().push_back("DATABASE NAME=" + Folder + "/sql_bench.db");
    // Inserts runs before anything is printed, so a failure goes to the handler below without a
    // half-written line.
    std::printf("SQLite: 10,000 inserts in one transaction %.3f s\n", Inserts(&Lite, "bench"));
    // The database is closed before its file is removed.
    Lite.Close();
    unlink((Folder + "/sql_bench.db").c_str());
    if (argc > 2) {
      TDatabase Pg(nullptr);
      Pg.SetDatabaseName("bench_pg");
      Pg.SetDriverName("POSTGRESQL");
      // With the prompt off, the connection string has to carry everything the login needs.
      Pg.SetLoginPrompt(false);
      Pg.Params().push_back(std::string("DATABASE NAME=") + argv[2]);
      std::printf("PostgreSQL: 10,000 inserts in one transaction %.3f s\n", Inserts(&Pg, "qx_sql_bench"));
    }
  } catch (const std::exception& E) {
    std::fprintf(stderr, "sql_bench: %s\n", E.what());
    return 1;
  }
  return 0;
}
