// A dBASE table for the data edits' tests: ITEMS.DBF in a scratch folder with a
// text, a date, a logical, a number and a date-stamp text field, opened as the
// family's table on a designed form.
#pragma once

#include <memory>
#include <string>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "qx/testsupport.h"

namespace gridstest {

struct TItemsTable {
  qx::test::ScratchDir Scratch{"qxgrids"};
  qxforms::TQXForm* Form = nullptr;
  TQXTable* Table = nullptr;

  TItemsTable() {
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    std::unique_ptr<TTable> t(new TTable(nullptr));
    t->SetDatabaseName(Scratch.Path());
    t->SetTableName("ITEMS");
    TFieldDefs* d = t->FieldDefs();
    d->Add("NAME", ftString, 10);
    d->Add("DAY", ftDate);
    d->Add("PAID", ftBoolean);
    d->Add("QTY", ftInteger);
    d->Add("STAMP", ftString, 8);
    t->CreateTable();
    t->Open();
    t->Append();
    t->FieldByName("NAME")->SetAsString("ab");
    t->FieldByName("QTY")->SetAsInteger(0);
    t->Post();
    t->Close();
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("EDITS");
    Table = new TQXTable(Form);
    Table->SetName("ITEMS");
    Table->SetDatabaseName(Scratch.Path());
    Table->SetTableName("ITEMS");
    Table->Open();
  }
  ~TItemsTable() {
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  std::string Dbf() const { return Scratch / "ITEMS.DBF"; }
};

} // namespace gridstest
