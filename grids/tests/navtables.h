// ITEMS.DBF for the navigator's tests: CODE (5), NAME (10), PRICE, PAID and DUE with the tags
// CODENAME (CODE+NAME) and NAME, opened as the family's table on a designed form; dialogs
// answered by Answer and their texts kept.
#pragma once

#include <cstdio>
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
#include "gridstest.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "rtl/sysutils.h"

namespace gridstest {

// Builds the file and its tags first and only then the form with the table under test. As Scratch
// is the first member, its folder goes last, after the destructor has freed the form and the
// managers.
struct TNavItems {
  qx::test::ScratchDir Scratch{"qxnavig"};
  qxforms::TQXForm* Form = nullptr;
  TQXTable* Table = nullptr;
  std::vector<std::string> Shown;
  // Looked up when a dialog asks, not when the hook is set, so a test may change it at any point.
  TModalResult Answer = mrYes;

  struct TRow {
    const char* Code;
    const char* Name;
    double Price;
    bool Paid;
    // Day of December 2026, for DUE.
    int Day;
  };
  // The rows are not in tag order: both AB records share a code, and CODENAME puts ABC, the second
  // record, before XYZ. The fourth name fills all ten characters, and it and O'Brien carry quote
  // characters that also delimit strings in expressions.
  static std::vector<TRow> Rows() {
    return {{"AB", "XYZ", 12.5, true, 3},
            {"AB", "ABC", 7, false, 10},
            {"CD", "PEAR", 30, true, 20},
            {"EF", "x\").or..T.", 5, false, 25},
            {"GH", "O'Brien", 99, true, 28}};
  }

  // With Open false the file and its tags are still made, but Table stays closed for the test to
  // open.
  explicit TNavItems(bool Open = true) {
    RequireEngine();
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    {
      std::unique_ptr<TTable> t(new TTable(nullptr));
      t->SetDatabaseName(Scratch.Path());
      t->SetTableName("ITEMS");
      t->FieldDefs()->Add("CODE", ftString, 5);
      t->FieldDefs()->Add("NAME", ftString, 10);
      t->FieldDefs()->Add("PRICE", ftFloat);
      t->FieldDefs()->Add("PAID", ftBoolean);
      t->FieldDefs()->Add("DUE", ftDate);
      t->CreateTable();
      t->Open();
      for (const TRow& r : Rows()) {
        t->Append();
        t->FieldByName("CODE")->SetAsString(r.Code);
        t->FieldByName("NAME")->SetAsString(r.Name);
        t->FieldByName("PRICE")->SetAsFloat(r.Price);
        t->FieldByName("PAID")->SetAsBoolean(r.Paid);
        t->FieldByName("DUE")->SetAsDateTime(EncodeDate(2026, 12, r.Day));
        t->Post();
      }
      t->Close();
      // The tags are added on a second, exclusive opening, when the five records are already in
      // the file.
      t->SetExclusive(true);
      t->Open();
      dbase::TDbfTagDef tag;
      tag.Name = "CODENAME";
      tag.Expression = "CODE+NAME";
      t->Dbf().AddIndex(tag);
      tag.Name = "NAME";
      tag.Expression = "NAME";
      t->Dbf().AddIndex(tag);
      t->Close();
    }
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("ITEMSFORM");
    Form->SetBounds(0, 0, 500, 300);
    Table = new TQXTable(Form);
    Table->SetName("ITEMS");
    Table->SetDatabaseName(Scratch.Path());
    Table->SetTableName("ITEMS");
    if (Open) Table->Open();
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      Shown.push_back(r.text);
      qxfw::TDialogAnswer answer;
      answer.modalResult = Answer;
      return answer;
    });
  }
  ~TNavItems() {
    // The hook goes first because it holds this and would otherwise outlive the object.
    qxfw::SetDialogTestHook(nullptr);
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  // Code drops blanks on both sides, Name only those at the end, so a leading blank in NAME stays
  // visible to a test.
  std::string Code() const { return Trim(Table->FieldByName("CODE")->AsString()); }
  std::string Name() const { return TrimRight(Table->FieldByName("NAME")->AsString()); }
  // Every record as dbfread (another program) reads it: "CODE NAME" lines.
  std::string Read() const {
    // The reader's error output is joined to its normal output, so a failing script shows up in
    // the returned text and in a test's message. Deleted records are left out by dbfread, which is
    // how a test sees a deletion.
    std::string cmd =
        "/usr/bin/python3 -c \"import dbfread,sys\nfor r in dbfread.DBF(sys.argv[1]): "
        "print(r['CODE'], r['NAME'])\" '" +
        Scratch.Path() + "/ITEMS.dbf' 2>&1";
    std::string out;
    // If the command can't be started the result is empty, the same as for a table without
    // records.
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[256];
      while (fgets(buf, sizeof buf, p)) out += buf;
      pclose(p);
    }
    return out;
  }
};

} // namespace gridstest
