// The database tools' windows against the driver work underneath them, over dBASE folders:
// 1. the workshop expanding a database of 2,000 tables, against the driver's own table listing
//    (bound: 2 times);
// 2. the dictionary manager's Add DataBase over 500 tables, against reading their definitions
//    through the driver (bound: 2 times);
// 3. the workshop's structure listing of a database of 1,000 tables, against one of 500 tables
//    (bound: 2.2 times).
// Exits non-zero when a figure is out of its bound. An argument (expand, listing, import) runs that
// figure alone.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "dbtools/datadict.h"
#include "dbtools/drivertable.h"
#include "dbtools/seldbtb.h"
#include "dbwindow/dbworkshop.h"
#include "dbwindow/dictman.h"

namespace {

double Seconds(const std::function<void()>& Body, int Runs) {
  const auto T0 = std::chrono::steady_clock::now();
  for (int I = 0; I < Runs; ++I) Body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count() / Runs;
}

// A dBASE folder of Count tables of four fields and a production index tag, named as an alias.
void MakeDatabase(const std::string& Alias, const std::string& Dir, int Count) {
  std::system(("mkdir -p " + Dir).c_str());
  TQXDBDatabaseServer* Server = GetDefaultDatabaseManager()->GetServer("");
  QXCheck(Server->AddStandardAlias(Alias, Dir));
  TQXDataSetDefs Fields;
  struct {
    const char* Name;
    TFieldType Type;
    int Width, Decimals;
  } const Columns[] = {
      {"CODE", ftString, 8, 0}, {"NAME", ftString, 30, 0}, {"PRICE", ftFloat, 10, 2}, {"DAY", ftDate, 8, 0}};
  for (const auto& C : Columns) {
    auto Def = std::make_unique<TQXFieldDef>();
    Def->Name = C.Name;
    Def->Type = C.Type;
    Def->Width = C.Width;
    Def->Size = C.Type == ftString ? C.Width : 0;
    Def->Decimals = C.Decimals;
    Fields.Add(std::move(Def));
  }
  TIndexDefs Indexes(nullptr);
  Indexes.Add("BYCODE", "CODE", TIndexOptions{});
  Variant FV, IV;
  Fields.SaveToVariant(FV);
  IndexDefsToVariant(&Indexes, IV);
  for (int I = 0; I < Count; ++I) {
    std::shared_ptr<IQXDBTable> Made;
    QXCheck(Server->CreateTable(Alias, "T" + std::to_string(10000 + I) + ".DBF", FV, IV, 4, "", Made));
  }
}

TTreeNode* Child(TTreeNode* Parent, const std::string& Text) {
  Parent->Expand(false);
  for (int I = 0; I < Parent->Count(); ++I)
    if (Parent->Item(I)->Text() == Text) return Parent->Item(I);
  return nullptr;
}

bool Report(const char* What, double Window, double Base, double Bound) {
  const double Ratio = Window / Base;
  std::printf("%-58s %9.4f s against %9.4f s: %5.2f (bound %.1f)%s\n", What, Window, Base, Ratio, Bound,
              Ratio <= Bound ? "" : "  OUT OF BOUND");
  return Ratio <= Bound;
}

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication App(argc, argv);
  InitApplication();
  RegisterBDEServer();
  const std::string Dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/tools_bench";
  std::system(("rm -rf " + Dir + " && mkdir -p " + Dir).c_str());
  TEngineConfig::SetConfigFile(Dir + "/engine.cfg");
  ::Session()->Config().Load();
  const std::string Only = argc > 1 ? argv[1] : "";
  auto Runs = [&](const char* Figure) { return Only.empty() || Only == Figure; };
  std::printf("making the tables...\n");
  if (Runs("expand")) MakeDatabase("BIG", Dir + "/big", 2000);
  MakeDatabase("HALF", Dir + "/half", 500);
  if (Runs("listing")) MakeDatabase("FULL", Dir + "/full", 1000);
  TQXDBDatabaseServer* Server = GetDefaultDatabaseManager()->GetServer("");
  bool Ok = true;

  // 1. Expanding the database node of 2,000 tables in the workshop.
  qxdbw::ShowDatabaseWorkshop();
  qxdbw::TQXDatabaseWorkshop* W = qxdbw::DatabaseWorkshop();
  TTreeNode* ServerNode = Child(W->TreeView->Items()->GetFirstNode(), QXBDEServerName);
  if (Runs("expand")) {
    TTreeNode* Big = Child(ServerNode, "BIG");
    auto* BigNode = static_cast<TDBNode*>(Big->Data);
    const double Expand = Seconds(
        [&] {
          BigNode->Unload();
          Big->Expand(false);
          if (Big->Count() != 2000) std::abort();
        },
        5);
    const double Listing = Seconds(
        [&] {
          Variant V;
          QXCheck(Server->GetTableNames("BIG", V));
          TStringList Names;
          VarArrayToStrings(V, &Names);
          if (Names.Count() != 2000) std::abort();
        },
        5);
    Ok = Report("workshop: expanding 2,000 tables / the driver's listing", Expand, Listing, 2.0) && Ok;
  }

  // 3. The structure listing of 1,000 tables against 500.
  auto Export = [&](const std::string& Alias) {
    TTreeNode* N = Child(ServerNode, Alias);
    auto* D = static_cast<TDatabaseNode*>(N->Data);
    return Seconds(
        [&] {
          D->Unload();
          W->ExportDatabaseListing(D, Dir + "/" + Alias + ".txt");
        },
        2);
  };
  if (Runs("listing")) {
    const double Half = Export("HALF"), Full = Export("FULL");
    Ok = Report("workshop: listing of 1,000 tables / of 500 tables", Full, Half, 2.2) && Ok;
  }
  W->Free();

  if (!Runs("import")) return Ok ? 0 : 1;
  // 2. Add DataBase over 500 tables: the chooser answered with HALF as soon as it shows.
  auto* F = new qxdbw::TDictManForm(nullptr);
  F->SetDictionary(GetDataDictionary());
  const double Import = Seconds(
      [&] {
        GetDataDictionary()->Databases->Clear();
        QTimer::singleShot(0, [] {
          for (int I = 0; I < Screen->CustomFormCount(); ++I)
            if (auto* S = dynamic_cast<TSelDBTBForm*>(Screen->CustomForms(I))) {
              S->DatabaseCombo->SetItemIndex(S->DatabaseCombo->Items()->IndexOf("HALF"));
              S->SetModalResult(mrOk);
            }
        });
        F->ImportDatabase();
        if (F->HeadTree->Items()->GetFirstNode()->Count() != 500) std::abort();
      },
      3);
  const double Definitions = Seconds(
      [&] {
        Variant V;
        QXCheck(Server->GetTableNames("HALF", V));
        TStringList Names;
        VarArrayToStrings(V, &Names);
        for (int I = 0; I < Names.Count(); ++I) {
          std::shared_ptr<IQXDBTable> T = NewDriverTable(Server);
          QXCheck(T->SetDatabaseName("HALF"));
          QXCheck(T->SetTableName(Names[I]));
          QXCheck(T->SetActive(QXTrue));
          Variant Defs;
          QXCheck(T->GetFieldDefs(Defs));
          QXCheck(T->GetIndexDefs(Defs));
          QXCheck(T->SetActive(QXFalse));
        }
      },
      3);
  Ok = Report("dictionary manager: Add DataBase of 500 tables / definitions", Import, Definitions, 2.0) && Ok;
  F->Free();
  return Ok ? 0 : 1;
}
