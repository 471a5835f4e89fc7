// CODES.DBF for the lookup list's tests: CODE (with a tag CODE unless asked otherwise) and
// NAME in a record order that differs from the tag's, opened as the family's table on a
// designed form; dialogs answered and their texts kept.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "grids/qxlookuplist.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"

namespace gridstest {

struct TCodesTable {
  // Declared first and so destroyed last, after the destructor's body has freed the table that
  // uses files in this folder.
  qx::test::ScratchDir Scratch{"qxlookuplist"};
  qxforms::TQXForm* Form = nullptr;
  TQXTable* Table = nullptr;
  std::vector<std::string> Shown;

  // With Indexed false, neither the tag nor the index name is set, and the table is read in record
  // order.
  explicit TCodesTable(bool Indexed = true) {
    FreeDatabaseManagers();
    RegisterBDEServer();
    // The path must be set before the session's configuration is loaded below, so that the load
    // uses the scratch folder.
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    {
      std::unique_ptr<TTable> t(new TTable(nullptr));
      t->SetDatabaseName(Scratch.Path());
      t->SetTableName("CODES");
      t->FieldDefs()->Add("CODE", ftString, 6);
      t->FieldDefs()->Add("NAME", ftString, 12);
      t->CreateTable();
      t->Open();
      // In record order the first code is 0200; by the tag it is 0101, followed by 0123, 0124,
      // 0200, 0300, AB12 and ab34.
      const char* rows[][2] = {{"0200", "two"},   {"0124", "c124"},  {"0101", "c101"}, {"0123", "c123"},
                               {"AB12", "upper"}, {"ab34", "lower"}, {"0300", "three"}};
      for (auto& r : rows) {
        t->Append();
        t->FieldByName("CODE")->SetAsString(r[0]);
        t->FieldByName("NAME")->SetAsString(r[1]);
        t->Post();
      }
      t->Close();
      if (Indexed) {
        // The table is closed and opened again for exclusive use before the tag is added.
        t->SetExclusive(true);
        t->Open();
        dbase::TDbfTagDef tag;
        tag.Name = "CODE";
        tag.Expression = "CODE";
        t->Dbf().AddIndex(tag);
        t->Close();
      }
    }
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("LOOKUPS");
    Form->SetBounds(0, 0, 400, 300);
    // The form owns the table, so freeing the form frees it too.
    Table = new TQXTable(Form);
    Table->SetName("CODES");
    Table->SetDatabaseName(Scratch.Path());
    Table->SetTableName("CODES");
    if (Indexed) Table->SetIndexName("CODE");
    Table->Open();
    // The hook captures this, so the object must stay at its address while the hook is set.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      Shown.push_back(r.text);
      qxfw::TDialogAnswer answer;
      answer.modalResult = mrOk;
      return answer;
    });
  }
  // The hook goes first because it points into this object. The form, with its table and lists, is
  // freed before the database managers, and the server class is unregistered last.
  ~TCodesTable() {
    qxfw::SetDialogTestHook(nullptr);
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  // The form owns the list even when another Parent shows it, so the caller does not free it.
  qxgrids::TQXLookupList* List(TWinControl* Parent = nullptr) {
    auto* l = new qxgrids::TQXLookupList(Form);
    l->SetParent(Parent ? Parent : Form);
    l->SetBounds(0, 0, 200, 150);
    l->SetDataset(Table);
    l->SetLookupField("CODE");
    l->SetVisible(true);
    return l;
  }
  // Reads the table's current record, which tells a test where the table stands.
  std::string Code() const { return Table->FieldByName("CODE")->AsString(); }
};

} // namespace gridstest
