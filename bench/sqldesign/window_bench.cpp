// The SQL designer window's timings against the work underneath it:
// 1. showing the SQL Viewer for a statement of 400 select items, 30 joins and 200 WHERE operands,
//    against the statement model's parse and render of it (bound: 3 times);
// 2. a title panel dropped with the result shown at once over a 100,000-row SQLite table, against
//    opening that statement through a query alone (bound: 1.5 times).
// "window_bench drops N" runs only N drops, untimed, for a profiler (callgrind, perf);
// "window_bench opens N" only N openings of the dropped statement through a query alone.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxsql.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/query.h"
#include "editor/prgedt.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/pagecontrol.h"
#include "ui/treeview.h"

namespace {

double Seconds(const std::function<void()>& Body, int Runs) {
  const auto T0 = std::chrono::steady_clock::now();
  for (int I = 0; I < Runs; ++I) Body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - T0).count() / Runs;
}

// The best of several batches: a shared machine's load only ever adds time.
double BestSeconds(const std::function<void()>& Body, int Runs, int Batches = 7) {
  double Best = Seconds(Body, Runs);
  for (int I = 1; I < Batches; ++I) Best = std::min(Best, Seconds(Body, Runs));
  return Best;
}

std::string BigStatement() {
  std::string S = "SELECT ";
  for (int I = 0; I < 400; ++I)
    S += (I ? ", " : "") + std::string("t") + std::to_string(I % 31) + ".f" + std::to_string(I);
  S += " FROM t0";
  for (int J = 1; J <= 30; ++J) S += " INNER JOIN t" + std::to_string(J) + " ON t0.id = t" + std::to_string(J) + ".id";
  S += " WHERE ";
  for (int K = 0; K < 200; ++K)
    S += (K ? " AND " : "") + std::string("t0.f") + std::to_string(K) + " > " + std::to_string(K);
  return S;
}

void ChooseTab(TPageControl* PC, TTabSheet* Page) {
  const TRect R = PC->TabRect(Page->TabIndex());
  const LPARAM P = MAKELPARAM((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  PC->Perform(WM_LBUTTONDOWN, MK_LBUTTON, P);
  PC->Perform(WM_LBUTTONUP, 0, P);
}

// The floor of a drop: the dropped statement opened through a query alone (a function of its
// own, for a profiler's toggle).
void OpenStatementAlone(TComponent* Owner, const std::string& Sql) {
  auto* Q = new TQXSQL(Owner);
  Q->SetDataSetType(QXBDEServerName);
  Q->SetDatabaseName("BENCHDB");
  Q->SetSQLExpression(Sql);
  Q->Open();
  Q->Close();
  Q->Free();
}

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication App(argc, argv);
  InitApplication();
  RegisterBDEServer();
  const std::string Dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/window_bench";
  std::system(("rm -rf " + Dir + " && mkdir -p " + Dir).c_str());
  TEngineConfig::SetConfigFile(Dir + "/engine.cfg");
  ::Session()->Config().Load();
  TComponent Owner(nullptr);
  auto* Db = new TDatabase(&Owner);
  Db->SetDatabaseName("BENCHDB");
  Db->SetLoginPrompt(false);
  Db->SetDriverName("SQLITE");
  Db->Params().push_back("DATABASE NAME=" + Dir + "/bench.db");
  Db->Open();
  auto Exec = [](const std::string& Sql) {
    TQuery Q(nullptr);
    Q.SetDatabaseName("BENCHDB");
    Q.SQL()->SetText(Sql);
    Q.ExecSQL();
  };
  Exec("CREATE TABLE big (id INTEGER PRIMARY KEY, name VARCHAR(20), amount INTEGER)");
  Exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "INSERT INTO big SELECT i, 'name' || i, i % 97 FROM n");

  auto* Query = new TQXSQL(&Owner);
  Query->SetDataSetType(QXBDEServerName);
  Query->SetDatabaseName("BENCHDB");

  auto* Wnd = new qxsdw::TSQLWND(Application);
  Wnd->LoadQuery(Query);
  Wnd->Show();
  // A drop with the result shown at once, from an empty statement; the result closed after it.
  // The statement and the editor are emptied before each drop, outside the drop's time.
  qxsdw::TSqlListWnd* W = nullptr;
  std::string Dropped;
  auto Empty = [&] {
    Wnd->Statement()->Clear();
    Wnd->Editor()->SetText("");
    Wnd->Editor()->SetModified(false);
  };
  auto Drop = [&] {
    Wnd->DropFields(W->TablePanel());
    Dropped = Wnd->Editor()->Text();
    Wnd->ResultQuery()->Close();
  };
  auto OpenAlone = [&] { OpenStatementAlone(&Owner, Dropped); };
  if (argc > 2 && (std::string(argv[1]) == "drops" || std::string(argv[1]) == "opens")) {
    W = Wnd->AddListWindow("BENCHDB", "big", 10, 10, 120, 140, false);
    Empty();
    Drop();
    const bool Drops = std::string(argv[1]) == "drops";
    for (int I = std::atoi(argv[2]); I > 0; --I) {
      if (Drops) {
        Empty();
        Drop();
      } else {
        OpenAlone();
      }
    }
    Wnd->Free();
    return 0;
  }

  // 1. The SQL Viewer against the model.
  const std::string Text = BigStatement();
  qxsd::TSQLStatement Model;
  const double ModelTime = Seconds(
      [&] {
        Model.Clear();
        if (Model.Parse(Text) < 0) std::fprintf(stderr, "the model refused the statement\n");
        (void)Model.GetSQLText();
      },
      5);
  Wnd->Editor()->SetText(Text);
  const double ViewerTime = Seconds(
      [&] {
        ChooseTab(Wnd->PageControl(), Wnd->EditorPage());
        ChooseTab(Wnd->PageControl(), Wnd->ViewerPage());
      },
      5);
  std::printf(
      "SQL Viewer of 400 items, 30 joins, 200 operands: %.1f ms; model parse and render %.1f ms; "
      "ratio %.2f (bound 3), %d tree nodes\n",
      ViewerTime * 1000, ModelTime * 1000, ViewerTime / ModelTime, Wnd->TreeView()->Items()->Count());

  // 2. A drop with the result shown at once against opening the statement alone.
  Wnd->Editor()->SetText("");
  W = Wnd->AddListWindow("BENCHDB", "big", 10, 10, 120, 140, false);
  double DropTime = 0;
  for (int Batch = 0; Batch < 7; ++Batch) {
    std::chrono::duration<double> Sum{};
    for (int I = 0; I < 100; ++I) {
      Empty();
      const auto T0 = std::chrono::steady_clock::now();
      Drop();
      Sum += std::chrono::steady_clock::now() - T0;
    }
    DropTime = Batch == 0 ? Sum.count() / 100 : std::min(DropTime, Sum.count() / 100);
  }
  const double OpenTime = BestSeconds(OpenAlone, 100);
  std::printf("drop with the result over 100,000 rows: %.3f ms; the query alone %.3f ms; ratio %.2f (bound 1.5)\n",
              DropTime * 1000, OpenTime * 1000, DropTime / OpenTime);
  Wnd->Free();
  return 0;
}
