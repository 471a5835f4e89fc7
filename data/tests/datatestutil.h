// The fixture of the data set cases: the same tables in memory and in DBF files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "qx/testsupport.h"
#include "testdriver.h"

namespace qxdatatest {

struct TOrderRow {
  int Id;
  std::string Name;
  int Qty;
  double Price;
  std::string Owner;
};

inline const std::vector<TOrderRow>& DefaultOrders() {
  static const std::vector<TOrderRow> Rows = {
      {1, "apple", 10, 1.5, "AAA"}, {2, "bread", 2, 2.0, "BBB"}, {3, "cheese", 5, 4.0, "AAA"},
      {4, "dates", 1, 3.0, "BBB"},  {5, "eggs", 12, 0.5, "AAA"},
  };
  return Rows;
}

// Param: "memory" or "dbf" (the test server), or "bde" (DBF files through the engine driver).
class DataSetCase : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    InstallTestServers();
    ClearMemTables();
    DriverLog() = {};
    Form = NewObject<TTestForm>(nullptr);
    Db = IsDbf() ? Scratch.Path() : std::string("MEMDB");
    if (IsBde()) {
      RegisterBDEServer();
      TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
      ::Session()->Config().Load();
    }
  }
  void TearDown() override {
    Form->Free();
    ClearMemTables();
    FreeDatabaseManagers();
    if (IsBde()) UnregisterDatabaseServerClass(QXBDEServerName);
  }
  bool IsDbf() const { return GetParam() != "memory"; }
  bool IsBde() const { return GetParam() == "bde"; }
  // The server the family's data sets bind.
  const char* ServerName() const { return IsBde() ? QXBDEServerName : kTestServer; }

  void MakeOrders(const std::string& Table, const std::vector<TOrderRow>& Rows = DefaultOrders()) {
    TDataSet* DS;
    std::unique_ptr<TTable> T;
    auto Define = [](TFieldDefs* D) {
      D->Clear();
      D->Add("ID", ftInteger);
      D->Add("NAME", ftString, 10);
      D->Add("QTY", ftInteger);
      D->Add("PRICE", ftFloat);
      D->Add("OWNER", ftString, 3);
    };
    if (IsDbf()) {
      T.reset(new TTable(nullptr));
      T->SetDatabaseName(Db);
      T->SetTableName(Table);
      Define(T->FieldDefs());
      T->CreateTable();
      T->Open();
      DS = T.get();
    } else {
      TMemDataSet* M = MemTable(Db, Table);
      Define(M->FieldDefs());
      M->CreateDataSet();
      DS = M;
    }
    for (const TOrderRow& R : Rows) {
      DS->Append();
      DS->FieldByName("ID")->SetAsInteger(R.Id);
      DS->FieldByName("NAME")->SetAsString(R.Name);
      DS->FieldByName("QTY")->SetAsInteger(R.Qty);
      DS->FieldByName("PRICE")->SetAsFloat(R.Price);
      DS->FieldByName("OWNER")->SetAsString(R.Owner);
      DS->Post();
    }
    if (T) T->Close();
  }

  // A table of any fields, in memory or as a DBF file.
  void MakeTable(const std::string& Table, const std::function<void(TFieldDefs*)>& Define,
                 const std::vector<std::vector<Variant>>& Rows) {
    std::unique_ptr<TTable> T;
    TDataSet* DS;
    if (IsDbf()) {
      T.reset(new TTable(nullptr));
      T->SetDatabaseName(Db);
      T->SetTableName(Table);
      Define(T->FieldDefs());
      T->CreateTable();
      T->Open();
      DS = T.get();
    } else {
      TMemDataSet* M = MemTable(Db, Table);
      Define(M->FieldDefs());
      M->CreateDataSet();
      DS = M;
    }
    for (const auto& R : Rows) {
      DS->Append();
      for (size_t I = 0; I < R.size(); ++I) DS->Fields()->Fields(static_cast<int>(I))->SetAsVariant(R[I]);
      DS->Post();
    }
  }

  // A family table over the test server, owned by the form.
  TTestTable* OpenTable(const std::string& Table, bool Open = true) {
    auto* T = NewObject<TTestTable>(Form);
    T->SetDataSetType(kTestServer);
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    if (Open) T->Open();
    return T;
  }

  std::vector<int> Ids(TQXDataset* T) {
    std::vector<int> R;
    T->First();
    while (!T->Eof()) {
      R.push_back(T->FieldByName("ID")->AsInteger());
      T->Next();
    }
    return R;
  }

  // Rows of a table read straight from its store.
  std::vector<int> StoredIds(const std::string& Table) {
    std::vector<int> R;
    std::unique_ptr<TTable> T;
    TDataSet* DS;
    if (IsDbf()) {
      T.reset(new TTable(nullptr));
      T->SetDatabaseName(Db);
      T->SetTableName(Table);
      T->Open();
      DS = T.get();
    } else {
      DS = MemTable(Db, Table);
    }
    DS->First();
    while (!DS->Eof()) {
      R.push_back(DS->FieldByName("ID")->AsInteger());
      DS->Next();
    }
    return R;
  }

  qx::test::ScratchDir Scratch{"qxdata"};
  TTestForm* Form = nullptr;
  std::string Db;
  TTestLanguage Lang;
  TTestUserManager Users;
};

// Standard output of a shell command (another program reading what a test wrote).
inline std::string RunShell(const std::string& Command) {
  std::string Out;
  FILE* P = popen(Command.c_str(), "r");
  if (!P) return Out;
  char Buf[512];
  size_t N;
  while ((N = fread(Buf, 1, sizeof Buf, P)) > 0) Out.append(Buf, N);
  pclose(P);
  return Out;
}

inline TQXLangResult Logical(bool B) { return {'L', B ? "T" : "F"}; }

} // namespace qxdatatest
