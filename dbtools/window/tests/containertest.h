// What the Database Container tests share: a folder of dBASE tables with
// production indexes reached through the engine driver (the database is an
// alias of the folder), a designed form holding table components over them, and
// answers for the message boxes the windows show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

namespace dbwtest {

// The texts of the boxes shown while it lives; questions get Answer.
struct TDialogRecorder {
  std::vector<std::string> Texts;
  bool Answer = true;
  TDialogRecorder() {
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      Texts.push_back(R.text);
      qxfw::TDialogAnswer A;
      A.modalResult = Answer ? mrYes : mrNo;
      return A;
    });
    DialogHook = [this](::TDialogRequest& R) {
      Texts.push_back(R.Text);
      return R.DefaultResult ? R.DefaultResult : int(mrOk);
    };
  }
  ~TDialogRecorder() {
    qxfw::SetDialogTestHook(nullptr);
    DialogHook = nullptr;
  }
};

struct TTableDef {
  std::string Name;
  std::vector<std::tuple<std::string, TFieldType, int>> Fields;
  std::vector<std::pair<std::string, std::string>> Tags; // name, key
  std::vector<std::vector<Variant>> Rows;
};

class ContainerCase : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    // A standard alias over the folder: the Open Table dialog lists it.
    ::Session()->AddAlias("QXDBW", "", {{"PATH", Scratch.Path()}});
    Db = "QXDBW";
    MakeTable(
        {"CUSTOMER",
         {{"CODE", ftString, 6}, {"NAME", ftString, 20}, {"CITY", ftString, 20}},
         {{"CODE", "CODE"}},
         {{Variant("C1"), Variant("Ames"), Variant("Leeds")}, {Variant("C2"), Variant("Brook"), Variant("York")}}});
    MakeTable({"ORDERS",
               {{"ONO", ftInteger, 0}, {"CODE", ftString, 6}, {"ITEM", ftString, 6}, {"QTY", ftInteger, 0}},
               {{"CODE", "CODE"}, {"ITEM", "ITEM"}},
               {{Variant(1), Variant("C1"), Variant("I1"), Variant(3)},
                {Variant(2), Variant("C1"), Variant("I2"), Variant(4)},
                {Variant(3), Variant("C2"), Variant("I1"), Variant(5)}}});
    MakeTable({"STOCK",
               {{"ITEM", ftString, 6}, {"ONHAND", ftInteger, 0}},
               {{"ITEM", "ITEM"}},
               {{Variant("I1"), Variant(100)}, {Variant("I2"), Variant(50)}}});
    Form = new qxforms::TQXForm(Application);
    Form->SetStoreName("OrderForm");
  }
  void TearDown() override {
    if (Form) Form->Free();
    Application->ProcessMessages();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }

  void MakeTable(const TTableDef& D) {
    std::unique_ptr<TTable> T(new TTable(nullptr));
    T->SetDatabaseName(Db);
    T->SetTableName(D.Name);
    T->FieldDefs()->Clear();
    for (const auto& [Name, Type, Size] : D.Fields) T->FieldDefs()->Add(Name, Type, Size);
    T->CreateTable();
    T->SetExclusive(true);
    T->Open();
    for (const auto& [Name, Key] : D.Tags) {
      dbase::TDbfTagDef Tag;
      Tag.Name = Name;
      Tag.Expression = Key;
      T->Dbf().AddIndex(Tag);
    }
    for (const auto& R : D.Rows) {
      T->Append();
      for (size_t I = 0; I < R.size(); ++I) T->Fields()->Fields(int(I))->SetAsVariant(R[I]);
      T->Post();
    }
    T->Close();
  }

  // A table component of the form, open, on the index named.
  TQXTable* AddTable(const std::string& Name, const std::string& Table, const std::string& Index, int Area) {
    auto* T = NewObject<TQXTable>(Form);
    T->SetName(Name);
    T->SetDataSetType(QXBDEServerName);
    T->SetOpenMode(omManual);
    T->SetArea(Area);
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    T->Open();
    if (!Index.empty()) T->SetIndexName(Index);
    return T;
  }

  qx::test::ScratchDir Scratch{"dbwindow"};
  std::string Db;
  qxforms::TQXForm* Form = nullptr;
};

inline void Settle() {
  for (int I = 0; I < 3; ++I) Application->ProcessMessages();
}

} // namespace dbwtest
