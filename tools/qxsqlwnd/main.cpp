// qxsqlwnd DATABASE [FILE] [-t TABLE]... [-o OUT]: the SQL designer window on a query over DATABASE (a
// PostgreSQL connection string, a folder of dBASE tables or an SQLite file, as qxdb sql takes it)
// holding the statement of FILE. Each -t places a field-list window for TABLE (in the query's
// window records, so the window shows it as it shows a designed query's). On OK it prints the SQL
// lines, then "WIZARD database|table|left|top|width|height" per window record, exit status 0;
// Cancel gives exit status 1. With -o the lines go to OUT instead of standard output. The engine is loaded as qxrun loads it, so &( ) macros expand.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxsql.h"
#include "db/dbtables.h"
#include "forms/qxforms.h"
#include "host/enginelib.h"
#include "host/qxkernel.h"
#include "rtl/sysutils.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"
#include "editor/prgedt.h"
#include "ui/forms.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: qxsqlwnd DATABASE [FILE] [-t TABLE]... [-o OUT]\n");
  return 2;
}

// The database under the name the query uses, connected as qxdb sql connects.
void OpenDatabase(TComponent* Owner, const std::string& Target) {
  auto* Db = new TDatabase(Owner);
  Db->SetDatabaseName("QXSQLWND");
  const bool Pg = Target.rfind("postgresql://", 0) == 0 || Target.rfind("postgres://", 0) == 0 ||
                  Target.find("host=") != std::string::npos || Target.find("dbname=") != std::string::npos;
  if (Pg)
    Db->SetDriverName("POSTGRESQL");
  else if (DirectoryExists(Target))
    Db->SetDirectory(Target);
  else
    Db->SetDriverName("SQLITE");
  if (Db->Directory().empty()) Db->Params().push_back("DATABASE NAME=" + Target);
  Db->SetLoginPrompt(false);
  Db->Open();
}

// With QXSQLWND_LAYOUT set, the places a test points at, relative to the window's client
// area, are written to that file when the window shows: "NAME X Y" a line.
struct TLayoutWriter : TObject {
  qxsdw::TSQLWND* Wnd = nullptr;
  std::string Path;
  void Write(TObject*) {
    if (Path.empty()) return;
    const TPoint O = Wnd->ClientToScreen({0, 0});
    std::ofstream Out(Path + ".tmp");
    auto Put = [&](const std::string& Name, TControl* C, TPoint P) {
      const TPoint S = C->ClientToScreen(P);
      Out << Name << " " << S.X - O.X << " " << S.Y - O.Y << "\n";
    };
    int I = 0;
    for (int K = 0; K < Wnd->DrawScreen()->ControlCount(); ++K)
      if (auto* W = dynamic_cast<qxsdw::TSqlListWnd*>(Wnd->DrawScreen()->Controls(K))) {
        const std::string N = std::to_string(I++);
        Put("caption" + N, Wnd->DrawScreen(), {W->Left() + W->Width() / 2, W->Top() + 4 + W->CaptionHeight() / 2});
        Put("panel" + N, W->TablePanel(), {W->TablePanel()->Width() / 2, W->TablePanel()->Height() / 2});
        Put("list" + N, W->ListBox(), {20, 8});
      }
    Put("editor", Wnd->Editor(), {Wnd->Editor()->Width() / 2, Wnd->Editor()->Height() / 2});
    Put("ok", Wnd->OKButton(), {Wnd->OKButton()->Width() / 2, Wnd->OKButton()->Height() / 2});
    Put("cancel", Wnd->CancelButton(), {Wnd->CancelButton()->Width() / 2, Wnd->CancelButton()->Height() / 2});
    Out.close();
    std::rename((Path + ".tmp").c_str(), Path.c_str());
  }
};

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string Target = argv[1], File, OutFile;
  std::vector<std::string> Tables;
  for (int I = 2; I < argc; ++I) {
    const std::string A = argv[I];
    if (A == "-t" || A == "-o") {
      if (++I >= argc) return Usage();
      if (A == "-t")
        Tables.push_back(argv[I]);
      else
        OutFile = argv[I];
    } else if (File.empty()) {
      File = A;
    } else {
      return Usage();
    }
  }
  std::string Statement;
  if (!File.empty()) {
    std::ifstream In(File, std::ios::binary);
    if (!In) {
      std::fprintf(stderr, "cannot read %s\n", File.c_str());
      return 2;
    }
    std::stringstream S;
    S << In.rdbuf();
    Statement = S.str();
  }
  QApplication App(argc, argv);
  InitApplication();
  RegisterBDEServer();
  if (!qxhost::LoadEngine()) {
    std::fprintf(stderr, "cannot start %s\n", qxhost::kEngineLibraryName);
    return 2;
  }
  int Status = 1;
  {
    TComponent Owner(nullptr);
    try {
      OpenDatabase(&Owner, Target);
    } catch (const std::exception& E) {
      std::fprintf(stderr, "%s\n", E.what());
      qxhost::UnloadEngine();
      return 2;
    }
    // The query belongs to a form, as a designed query does; its macros read that form.
    auto* Form = NewObject<qxforms::TQXSystemForm>(nullptr);
    Form->SetStoreName("MAIN");
    auto* Query = new TQXSQL(Form);
    Query->SetName("Query1");
    Query->SetDataSetType(QXBDEServerName);
    Query->SetDatabaseName("QXSQLWND");
    Query->SetSQLExpression(Statement);
    for (size_t I = 0; I < Tables.size(); ++I)
      Query->WizardList().push_back({"QXSQLWND", Tables[I], static_cast<int32_t>(10 + 170 * I), 8, 150, 145, false});
    auto* Wnd = new qxsdw::TSQLWND(Application);
    Wnd->SetName("SQLWND");
    Wnd->LoadQuery(Query);
    TLayoutWriter Layout;
    Layout.Wnd = Wnd;
    if (const char* P = std::getenv("QXSQLWND_LAYOUT")) Layout.Path = P;
    Wnd->OnShow = TNotifyEvent::Bind<&TLayoutWriter::Write>(&Layout);
    if (Wnd->ShowModal() == mrOk) {
      std::string Text;
      for (int I = 0; I < Wnd->SQLText()->Count(); ++I) Text += Wnd->SQLText()->Strings(I) + "\n";
      for (const TQXSQLWizardListFormData& D : Query->WizardList())
        Text += "WIZARD " + D.DatabaseName + "|" + D.TableName + "|" + std::to_string(D.Left) + "|" +
                std::to_string(D.Top) + "|" + std::to_string(D.Width) + "|" + std::to_string(D.Height) + "\n";
      if (OutFile.empty()) {
        std::fputs(Text.c_str(), stdout);
        std::fflush(stdout);
      } else {
        std::ofstream(OutFile + ".tmp", std::ios::binary) << Text;
        std::rename((OutFile + ".tmp").c_str(), OutFile.c_str());
      }
      Status = 0;
    }
    Wnd->Free();
    Form->Free();
  }
  qxhost::UnloadEngine();
  return Status;
}
