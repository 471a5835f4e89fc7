// SQL databases for the tests: an SQLite file in a scratch folder, or a schema of
// its own on the tests' PostgreSQL server (tests run in parallel on one server).
#pragma once

#include <atomic>
#include <string>
#include <unistd.h>

#include "db/query.h"
#include "pgtestutil.h"

namespace dbtest {

// A connected TDatabase named Name, owned by Owner. Kind "SQLite" or "PostgreSQL".
inline TDatabase* MakeSqlDatabase(TComponent* Owner, const std::string& Kind, const std::string& Name,
                                  const std::string& ScratchDir) {
  auto* Db = new TDatabase(Owner);
  Db->SetDatabaseName(Name);
  Db->SetLoginPrompt(false);
  if (Kind == "SQLite") {
    Db->SetDriverName("SQLITE");
    Db->Params().push_back("DATABASE NAME=" + ScratchDir + "/test.db");
    Db->Open();
    return Db;
  }
  static std::atomic<int> Counter{0};
  std::string Schema = "t" + std::to_string(getpid()) + "_" + std::to_string(++Counter);
  Db->SetDriverName("POSTGRESQL");
  Db->Params().push_back("DATABASE NAME=" + PgConnInfo() + " options='-c search_path=" + Schema + "'");
  Db->Open();
  auto* Q = new TQuery(Owner);
  Q->SetDatabaseName(Name);
  Q->SQL()->SetText("CREATE SCHEMA " + Schema);
  Q->ExecSQL();
  delete Q;
  return Db;
}

// Runs a statement on a database; answers the rows it changed.
inline int64_t Exec(TComponent* Owner, const std::string& Database, const std::string& Sql) {
  TQuery Q(nullptr);
  Q.SetDatabaseName(Database);
  Q.SQL()->SetText(Sql);
  Q.ExecSQL();
  return Q.RowsAffected();
}

} // namespace dbtest
