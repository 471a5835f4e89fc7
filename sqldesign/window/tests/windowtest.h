// Helpers of the SQL designer window tests: an SQLite database with two small
// tables, reached by name as the query components reach it, and a catcher of
// what the windows hand to the application's exception handler.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "db/engineconfig.h"
#include "db/query.h"
#include "qx/testsupport.h"
#include "sqltestutil.h"
#include "ui/forms.h"

namespace sqlwindowtest {

struct TErrorCatcher : TObject {
  TErrorCatcher() {
    InitApplication();
    Saved = Application->OnException;
    Application->OnException = TExceptionEvent::Bind<&TErrorCatcher::Handle>(this);
  }
  ~TErrorCatcher() override { Application->OnException = Saved; }
  void Handle(TObject*, Exception* E) { Messages.push_back(E->Message); }
  std::vector<std::string> Messages;
  TExceptionEvent Saved;
};

// "QXWNDDB": orders (id, customer, amount) and customers (id, cname), SQLite.
struct TSqlDatabaseFixture {
  qx::test::ScratchDir Scratch{"sqlwindow"};
  TComponent Owner{nullptr};
  TErrorCatcher Errors;
  explicit TSqlDatabaseFixture(const std::string& Kind = "SQLite") {
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    dbtest::MakeSqlDatabase(&Owner, Kind, "QXWNDDB", Scratch.Path());
    Exec("CREATE TABLE customers (id INTEGER PRIMARY KEY, cname VARCHAR(40))");
    Exec("CREATE TABLE orders (id INTEGER PRIMARY KEY, customer INTEGER, amount INTEGER)");
    const char* Names[] = {"Ames", "Brook", "Cole"};
    for (int I = 1; I <= 3; ++I)
      Exec("INSERT INTO customers (id, cname) VALUES (" + std::to_string(I) + ", '" + Names[I - 1] + "')");
    const int Orders[][3] = {{1, 1, 10}, {2, 1, 20}, {3, 2, 5}, {4, 3, 7}, {5, 3, 1}};
    for (auto& O : Orders)
      Exec("INSERT INTO orders (id, customer, amount) VALUES (" + std::to_string(O[0]) + ", " + std::to_string(O[1]) +
           ", " + std::to_string(O[2]) + ")");
  }
  ~TSqlDatabaseFixture() {
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  void Exec(const std::string& Sql) { dbtest::Exec(&Owner, "QXWNDDB", Sql); }
  // The rows of a statement, each row's values joined by "|".
  std::vector<std::string> Rows(const std::string& Sql) {
    TQuery R(nullptr);
    R.SetDatabaseName("QXWNDDB");
    R.SQL()->SetText(Sql);
    R.Open();
    std::vector<std::string> Out;
    for (; !R.Eof(); R.Next()) {
      std::string Row;
      for (int I = 0; I < R.Fields()->Count(); ++I) Row += (I ? "|" : "") + R.Fields()->Fields(I)->AsString();
      Out.push_back(Row);
    }
    return Out;
  }
};

inline void Settle() {
  for (int I = 0; I < 3; ++I) Application->ProcessMessages();
}

} // namespace sqlwindowtest
