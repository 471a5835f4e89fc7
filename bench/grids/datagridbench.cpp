// datagridbench FOLDER [RECORDS]: a data grid of 30 rows by 15 columns over a dBASE table
// and over an SQLite query (README.md). Each move is timed and the records the data set
// reads are counted, against the floor: the same data set moved alike through a plain link
// of 30 records whose 450 display texts are read directly. Then one cache fill with a
// Painting expression on every column against those 450 expressions run alone.
#include <QApplication>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "benchtables.h"
#include "data/qxbde.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "grids/qxdbgrid.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "ui/forms.h"
#include "ui/messages.h"
#include "ui/scrollbar.h"

using namespace qxgrids;

namespace {

using Clock = std::chrono::steady_clock;
// The grid's height, the floor's window, its page step and the number of expressions all follow
// from these two, so both sides handle 30 x 15 = 450 cells.
constexpr int kCols = 15, kRows = 30;

double Milli(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// Records the data set reads, counted where the class library asks the driver for one.
template <class TBase>
class TCounting : public TBase {
 public:
  using TBase::TBase;
  long Reads = 0;

 protected:
  TGetResult GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) override {
    // Counted before the base class answers, so a request that meets the end of the data counts as
    // well.
    ++Reads;
    return TBase::GetRecord(Buffer, GetMode, DoCheck);
  }
};

// Row 42 in column 2 gives "C0000042". The text is exactly eight characters, the width of the
// fields, for rows up to 9,999,999.
std::string Value(uint32_t Row, int Col) {
  char b[16];
  std::snprintf(b, sizeof b, "%c%07u", 'A' + Col, Row);
  return b;
}

void WriteSqlite(const std::string& Path, uint32_t Count) {
  // CREATE TABLE would fail on a file that already holds the table, and the new rows would then
  // join the old ones.
  std::remove(Path.c_str());
  sqlite3* db = nullptr;
  sqlite3_open(Path.c_str(), &db);
  std::string create = "CREATE TABLE items (";
  for (int c = 0; c < kCols; ++c)
    create += std::string(c ? ", " : "") + "F" + (c < 9 ? "0" : "") + std::to_string(c + 1) + " varchar(8)";
  create += ")";
  sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
  // One transaction around all the inserts; without it SQLite would commit each row by itself,
  // which is very much slower.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  std::string insert = "INSERT INTO items VALUES (?";
  for (int c = 1; c < kCols; ++c) insert += ",?";
  insert += ")";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, insert.c_str(), -1, &st, nullptr);
  for (uint32_t i = 0; i < Count; ++i) {
    for (int c = 0; c < kCols; ++c) {
      const std::string v = Value(i + 1, c);
      // Parameters count from 1. SQLite has to take its own copy, since v is gone before the
      // statement is stepped.
      sqlite3_bind_text(st, c + 1, v.c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_step(st);
    // A stepped statement must be reset before it takes new values and runs for the next row.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The floor's link: a window of 30 records, nothing else.
class TPlainLink : public TDataLink {};

// One move in two forms: Grid drives the control, Floor does the same to the bare data set.
struct TMove {
  const char* Name;
  std::function<void(TQXGrid*)> Grid;
  std::function<void(TDataSet*)> Floor;
};

// Runs the moves on the grid and on the floor, each on its own data set of the same kind.
template <class TSet>
void Measure(const char* What, QApplication& App, TSet* GridSet, TSet* FloorSet, qxforms::TQXForm* Form,
             bool Sequenced) {
  long gridReads = 0, floorReads = 0;
  // The grid's opening time covers the data set, the fifteen columns and the first painting, so
  // its ratio, unlike those of the moves, has no painting taken off.
  auto t0 = Clock::now();
  GridSet->Open();
  auto* grid = new TQXGrid(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 0, 1200, 25 * (kRows + 1) + 22);
  grid->SetRowHeight(25);
  for (int c = 0; c < kCols; ++c) {
    // Nothing else here ties the new field to the grid: its constructor is given only the form, so
    // the current design grid must be set before it is made.
    SetCurrentDesignGrid(grid);
    auto* f = new TQXField(Form);
    f->SetDataset(GridSet);
    f->SetDataField(GridSet->Fields()->Fields(c)->FieldName());
    f->SetWidth(70);
  }
  Form->Show();
  App.processEvents();
  grid->Repaint();
  App.processEvents();
  const double gridOpen = Milli(Clock::now() - t0);
  gridReads = GridSet->Reads;
  std::printf("%s: grid of %d rows by %d columns\n", What, grid->RowCount() - 1, grid->ColCount() - 1);

  t0 = Clock::now();
  FloorSet->Open();
  TDataSource source(nullptr);
  source.SetDataSet(FloorSet);
  TPlainLink link;
  link.SetDataSource(&source);
  // The window makes the data set keep 30 records at hand, as many as the grid shows.
  link.SetBufferCount(kRows);
  std::string sink;
  auto readTexts = [&] {
    // Reading a row makes it the active one within the window, without moving the data set. The
    // old row is put back at the end, so that the next move starts from the right record.
    const int active = link.ActiveRecord();
    for (int r = 0; r < link.RecordCount(); ++r) {
      link.SetActiveRecord(r);
      for (int c = 0; c < kCols; ++c) sink = FloorSet->Fields()->Fields(c)->DisplayText();
    }
    link.SetActiveRecord(active);
  };
  readTexts();
  const double floorOpen = Milli(Clock::now() - t0);
  floorReads = FloorSet->Reads;
  std::printf("  %-22s grid %8.1f ms %7ld reads | floor %8.1f ms %7ld reads | ratio %.2f\n", "open", gridOpen,
              gridReads, floorOpen, floorReads, gridOpen / floorOpen);

  // Repainting time gathered during one move, taken off the grid's time when the ratio is worked
  // out.
  double painting = 0;
  auto key = [&](uint16_t K, TShiftState S) {
    grid->KeyDown(K, S);
    // The key itself stays outside this inner clock: only the repaint and the events it brings
    // count as painting.
    const auto p = Clock::now();
    grid->Repaint();
    App.processEvents();
    painting += Milli(Clock::now() - p);
  };
  std::vector<TMove> moves = {
      {"100 page downs",
       [&](TQXGrid*) {
         for (int i = 0; i < 100; ++i) key(VK_NEXT, {});
       },
       [&](TDataSet* D) {
         for (int i = 0; i < 100; ++i) {
           // A hundred steps of 30 records, 3,000 in all, with the whole window read after each
           // one.
           D->MoveBy(kRows);
           readTexts();
         }
       }},
      {"ctrl+end", [&](TQXGrid*) { key(VK_END, TShiftState{ssCtrl}); },
       [&](TDataSet* D) {
         D->Last();
         readTexts();
       }},
      {"ctrl+home", [&](TQXGrid*) { key(VK_HOME, TShiftState{ssCtrl}); },
       [&](TDataSet* D) {
         D->First();
         readTexts();
       }},
  };
  // Put in second place, so it runs after the page downs and before ctrl+end. Only a caller whose
  // data set can be placed by record number asks for it.
  if (Sequenced)
    moves.insert(moves.begin() + 1, TMove{"thumb to the middle",
                                          [&](TQXGrid* G) {
                                            const int middle = G->DataLink()->DataSet()->RecordCount() / 2;
                                            G->Perform(WM_VSCROLL, WPARAM(SB_THUMBPOSITION | (middle << 16)), 0);
                                            const auto p = Clock::now();
                                            G->Repaint();
                                            App.processEvents();
                                            // This move does not go through key, so it has to add
                                            // its own painting time.
                                            painting += Milli(Clock::now() - p);
                                          },
                                          [&](TDataSet* D) {
                                            D->SetRecNo(D->RecordCount() / 2);
                                            readTexts();
                                          }});
  for (const TMove& m : moves) {
    // The counters run on from the opening, so each move reports the difference from here. The two
    // data sets are separate and make the same moves in turn, neither disturbing the other's
    // position.
    const long g0 = GridSet->Reads, f0 = FloorSet->Reads;
    auto s = Clock::now();
    m.Grid(grid);
    const double g = Milli(Clock::now() - s);
    s = Clock::now();
    m.Floor(FloorSet);
    const double f = Milli(Clock::now() - s);
    // A move of 130 ms with 50 ms of painting against a floor of 40 ms gives (130 - 50) / 40 =
    // 2.00. Records read while painting stay in the grid's count.
    std::printf("  %-22s grid %8.1f ms %7ld reads | floor %8.1f ms %7ld reads | ratio %.2f (painting %.1f ms)\n",
                m.Name, g, GridSet->Reads - g0, f, FloorSet->Reads - f0, (g - painting) / f, painting);
    // Cleared for the next move, which would otherwise have this one's painting taken off too.
    painting = 0;
  }

  // One cache fill with a Painting expression on every column against the 450 expressions alone.
  if (qxhost::EngineStarted()) {
    qxhost::TQXMacroObject painting(nullptr);
    // The expression every column runs, with the column's data set current as the grid runs it.
    painting.SetSource("LEN(TRIM(\"ABC\")) > 1");
    for (int c = 0; c < kCols; ++c) grid->Columns()->Items(c)->Component()->SetPainting(&painting);
    // One fill outside the clock, so the costs of the first run do not enter the average of the
    // ten that follow.
    grid->RefreshCells();
    auto s = Clock::now();
    for (int i = 0; i < 10; ++i) grid->RefreshCells();
    const double fill = Milli(Clock::now() - s) / 10;
    s = Clock::now();
    for (int i = 0; i < 10; ++i)
      for (int n = 0; n < kRows * kCols; ++n) painting.ExecuteWith(GridSet);
    const double alone = Milli(Clock::now() - s) / 10;
    std::printf("  %-22s fill %8.2f ms | 450 expressions %8.2f ms | ratio %.2f (bound 1.3)\n", "painting", fill, alone,
                fill / alone);
    // The fill makes its data set current once, not once per cell: the same expressions run
    // alone that way show what the fill itself adds (reading the texts, moving between rows).
    TQXDataset* before = GridSet->MakeCurrent();
    s = Clock::now();
    for (int i = 0; i < 10; ++i)
      for (int n = 0; n < kRows * kCols; ++n) painting.Execute();
    const double held = Milli(Clock::now() - s) / 10;
    // Puts back the data set that was current before; when there was none, GridSet stays current.
    if (before) before->MakeCurrent();
    std::printf("  %-22s fill %8.2f ms | 450 expressions, data set current once %8.2f ms | ratio %.2f\n", "", fill,
                held, fill / held);
  }
  // Only the grid goes here; the form is the caller's and serves the next measurement too.
  grid->Free();
  // The link lets go while its source and the floor's data set are both still alive.
  link.SetDataSource(nullptr);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: datagridbench FOLDER [RECORDS]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Forced even when already set, unlike the platform, so text is measured at the same scale on
  // every machine.
  setenv("QT_FONT_DPI", "96", 1);
  QApplication app(argc, argv);
  const std::string folder = argv[1];
  const uint32_t records = argc > 2 ? uint32_t(std::stoul(argv[2])) : 1000000u;
  auto t0 = Clock::now();
  std::vector<std::string> names;
  for (int c = 0; c < kCols; ++c) names.push_back(std::string("F") + (c < 9 ? "0" : "") + std::to_string(c + 1));
  // Rows are counted from 0 here, so one is added: both tables then hold the same texts, starting
  // with "A0000001".
  gridsbench::WriteDbf(folder + "/GRIDS.DBF", names, 8, records,
                       [](uint32_t Row, int Col) { return Value(Row + 1, Col); });
  WriteSqlite(folder + "/grids.db", records);
  std::printf("tables of %u records: %.1f s\n", records, Milli(Clock::now() - t0) / 1e3);
  qxhost::SetEngineFolder(QX_ENGINE_DIR);
  // Not fatal: the moves are still measured, and Measure leaves out its painting part.
  if (!qxhost::LoadEngine()) std::printf("engine not started: no Painting figure\n");
  RegisterBDEServer();
  TEngineConfig::SetConfigFile(folder + "/engine.cfg");
  ::Session()->Config().Load();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("BENCH");
  form->SetBounds(0, 0, 1250, 900);
  {
    // Two data sets over one table, each with its own position and its own count of reads.
    auto* a = new TCounting<TQXTable>(form);
    auto* b = new TCounting<TQXTable>(form);
    for (TQXTable* t : {static_cast<TQXTable*>(a), static_cast<TQXTable*>(b)}) {
      t->SetDatabaseName(folder);
      t->SetTableName("GRIDS");
    }
    Measure("dBASE table", app, a, b, form, true);
  }
  {
    auto* db = new TDatabase(form);
    db->SetDatabaseName("GRIDBENCH");
    db->SetLoginPrompt(false);
    db->SetDriverName("SQLITE");
    db->Params().push_back("DATABASE NAME=" + folder + "/grids.db");
    // The queries below find this database by its name, so it is set up and opened before they are
    // made.
    db->Open();
    auto* a = new TCounting<TQXSQL>(form);
    auto* b = new TCounting<TQXSQL>(form);
    for (TQXSQL* q : {static_cast<TQXSQL*>(a), static_cast<TQXSQL*>(b)}) {
      q->SetDatabaseName("GRIDBENCH");
      q->SetSQLExpression("SELECT * FROM items");
    }
    // False leaves out the thumb move, the one that goes to a record by its number.
    Measure("SQLite query", app, a, b, form, false);
  }
  // The form owns the tables, the database and the queries, so they go with it.
  form->Free();
  return 0;
}
