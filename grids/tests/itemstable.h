// ITEMS.DBF for the data grid's tests: CODE C(6), NAME C(12), QTY N, DAY D, with
// Count records ("C0001", "name 1", 1.5 × n, a day in January 2026 or empty for every
// fifth), opened as the family's table on a designed form with a TQXGrid of one
// column per field; dialogs answered Yes and their texts kept.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "grids/qxdbgrid.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace gridstest {

// Pads to at least four digits, so 7 gives "C0007" and the codes sort as text in record order up
// to 9999; CODE's six characters hold numbers up to 99999.
inline std::string ItemCode(int N) {
  char b[16];
  std::snprintf(b, sizeof b, "C%04d", N);
  return b;
}

// Works through a table object of its own, which is closed and destroyed on return, so the caller
// opens the file afresh. A Count of 0 leaves a table without records.
inline void MakeItemsDbf(const std::string& Folder, int Count) {
  std::unique_ptr<TTable> t(new TTable(nullptr));
  t->SetDatabaseName(Folder);
  t->SetTableName("ITEMS");
  t->FieldDefs()->Add("CODE", ftString, 6);
  t->FieldDefs()->Add("NAME", ftString, 12);
  t->FieldDefs()->Add("QTY", ftFloat);
  t->FieldDefs()->Add("DAY", ftDate);
  t->CreateTable();
  t->Open();
  for (int n = 1; n <= Count; ++n) {
    t->Append();
    t->FieldByName("CODE")->SetAsString(ItemCode(n));
    t->FieldByName("NAME")->SetAsString("name " + std::to_string(n));
    t->FieldByName("QTY")->SetAsFloat(1.5 * n);
    // The day stays within 1 to 28: record 27 gets 28 January, record 28 gets 1 January, and
    // record 5 no day.
    if (n % 5 != 0) t->FieldByName("DAY")->SetAsDateTime(EncodeDate(2026, 1, 1 + n % 28));
    t->Post();
  }
  t->Close();
}

// Scratch is declared first and so destroyed last: the folder outlives the destructor's body,
// which frees the form and the database managers working in it.
struct TItemsGrid {
  qx::test::ScratchDir Scratch{"qxdbgrid"};
  qxforms::TQXForm* Form = nullptr;
  TQXTable* Table = nullptr;
  qxgrids::TQXGrid* Grid = nullptr;
  std::vector<qxgrids::TQXField*> Fields;
  std::vector<std::string> Shown;
  // Read anew at each dialog, so a test can switch between Yes and No on the way.
  bool Answer = true;

  explicit TItemsGrid(int Count, int Height = 180) {
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    MakeItemsDbf(Scratch.Path(), Count);
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("ITEMS");
    Form->SetBounds(0, 0, 600, 400);
    Table = new TQXTable(Form);
    Table->SetName("ITEMS");
    Table->SetDatabaseName(Scratch.Path());
    Table->SetTableName("ITEMS");
    Table->Open();
    Grid = new qxgrids::TQXGrid(Form);
    Grid->SetName("Grid1");
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 500, Height);
    for (const char* name : {"CODE", "NAME", "QTY", "DAY"}) AddField(name);
    Form->Show();
    Application->ProcessMessages();
    Paint();
    // Set only after the first paint, so Shown starts with dialogs raised later. The hook holds
    // this, so the object must stay where it was built.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      Shown.push_back(r.text);
      qxfw::TDialogAnswer answer;
      answer.modalResult = Answer ? mrYes : mrNo;
      return answer;
    });
  }
  ~TItemsGrid() {
    qxfw::SetDialogTestHook(nullptr);
    Form->Free();
    Application->ProcessMessages();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  // Needs Grid and Table to be set already. The grid is not passed to the field but made the
  // current design grid first. Form owns the field; Fields only points to it.
  qxgrids::TQXField* AddField(const std::string& Name) {
    qxgrids::SetCurrentDesignGrid(Grid);
    auto* f = new qxgrids::TQXField(Form);
    f->SetName("F" + Name);
    f->SetDataset(Table);
    f->SetDataField(Name);
    Fields.push_back(f);
    return f;
  }
  void Paint() {
    Grid->Repaint();
    Application->ProcessMessages();
  }
  // The cache text of a data cell (column from 1, row from 1).
  std::string Cell(int Col, int Row) const {
    const auto* e = Grid->CacheEntry(Col, Row);
    return e ? e->Text : "<none>";
  }
  std::string Code() const { return Table->FieldByName("CODE")->AsString(); }
  void Key(uint16_t K, TShiftState S = {}) { Grid->KeyDown(K, S); }
  std::string Dbf() const { return Scratch.Path() + "/ITEMS.DBF"; }
};

} // namespace gridstest
