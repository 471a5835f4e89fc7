// A table of the data access layer for the data-aware controls' tests: an
// in-memory table served by the data layer's test driver, opened as a family
// data set owned by a designed form.
#pragma once

#include <functional>
#include <vector>

#include "testdriver.h"

namespace formstest {

// Makes the table "ITEMS" of the database "FORMSDB" with Define's fields and
// Rows, and answers it opened, owned by Owner.
inline qxdatatest::TTestTable* OpenItemsTable(TComponent* Owner, const std::function<void(TFieldDefs*)>& Define,
                                              const std::vector<std::vector<Variant>>& Rows) {
  qxdatatest::InstallTestServers();
  qxdatatest::ClearMemTables();
  TMemDataSet* m = qxdatatest::MemTable("FORMSDB", "ITEMS");
  m->FieldDefs()->Clear();
  Define(m->FieldDefs());
  m->CreateDataSet();
  for (const auto& r : Rows) {
    m->Append();
    for (size_t i = 0; i < r.size(); ++i) m->Fields()->Fields(static_cast<int>(i))->SetAsVariant(r[i]);
    m->Post();
  }
  auto* t = NewObject<qxdatatest::TTestTable>(Owner);
  t->SetDataSetType(qxdatatest::kTestServer);
  t->SetDatabaseName("FORMSDB");
  t->SetTableName("ITEMS");
  t->Open();
  return t;
}

} // namespace formstest
