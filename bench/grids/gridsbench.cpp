// gridsbench FOLDER RECORDS: a lookup list's incremental search against the table's seek (README.md).
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "benchtables.h"
#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "grids/qxlookuplist.h"
#include "ui/forms.h"

using namespace qxgrids;

namespace {

using Clock = std::chrono::steady_clock;

std::string Code(uint32_t N) {
  char b[16];
  std::snprintf(b, sizeof b, "%08u", N);
  return b;
}

double Micro(Clock::duration D) { return std::chrono::duration<double, std::micro>(D).count(); }

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gridsbench FOLDER [RECORDS]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_FONT_DPI", "96", 1);
  QApplication app(argc, argv);
  const std::string folder = argv[1];
  const uint32_t records = argc > 2 ? uint32_t(std::stoul(argv[2])) : 1000000u;

  std::vector<uint32_t> codes(records);
  for (uint32_t i = 0; i < records; ++i) codes[i] = i * 7u;
  std::mt19937 rng(44);
  std::shuffle(codes.begin(), codes.end(), rng);
  auto t0 = Clock::now();
  gridsbench::WriteDbf(folder + "/CODES.DBF", {"CODE"}, 8, records,
                       [&](uint32_t Row, int) { return Code(codes[Row]); });
  std::remove((folder + "/CODES.MDX").c_str());
  std::remove((folder + "/CODES.mdx").c_str());
  RegisterBDEServer();
  TEngineConfig::SetConfigFile(folder + "/engine.cfg");
  ::Session()->Config().Load();
  {
    std::unique_ptr<TTable> t(new TTable(nullptr));
    t->SetDatabaseName(folder);
    t->SetTableName("CODES");
    t->SetExclusive(true);
    t->Open();
    dbase::TDbfTagDef tag;
    tag.Name = "CODE";
    tag.Expression = "CODE";
    t->Dbf().AddIndex(tag);
    t->Close();
  }
  std::printf("table of %u records and its tag: %.1f s\n", records, Micro(Clock::now() - t0) / 1e6);

  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("BENCH");
  form->SetBounds(0, 0, 300, 200);
  auto* table = new TQXTable(form);
  table->SetName("CODES");
  table->SetDatabaseName(folder);
  table->SetTableName("CODES");
  table->SetIndexName("CODE");
  table->Open();
  auto* list = new TQXLookupList(form);
  list->SetParent(form);
  list->SetBounds(0, 0, 220, 150);
  list->SetDataset(table);
  list->SetLookupField("CODE");
  list->SetVisible(true);
  form->Show();
  app.processEvents();

  // The keys: 2,000 codes of the table, typed whole.
  std::vector<std::string> keys;
  std::uniform_int_distribution<uint32_t> pick(0, records - 1);
  for (int i = 0; i < 2000; ++i) keys.push_back(Code(codes[pick(rng)]));

  Clock::duration typed{}, sought{};
  auto seekAll = [&] {
    Clock::duration total{};
    for (const std::string& key : keys) {
      table->First();
      for (size_t n = 1; n <= key.size(); ++n) {
        const std::string prefix = key.substr(0, n);
        const auto s = Clock::now();
        table->SeekKey(prefix);
        total += Clock::now() - s;
      }
    }
    return total;
  };
  // Every measurement runs over index pages already read once (the first touch of a page costs
  // the same whoever searches).
  seekAll();
  long strokes = 0, mismatches = 0;
  for (const std::string& key : keys) {
    list->SetValue(""); // each code typed from the start
    for (char ch : key) {
      const auto s = Clock::now();
      list->Perform(WM_CHAR, uint8_t(ch), 0);
      typed += Clock::now() - s;
      ++strokes;
    }
    if (list->Value() != key) ++mismatches;
    app.processEvents(); // the grid repaints as it would between keystrokes
  }
  // The table's seek while the list is linked to it (the data set fills the list's window of
  // rows after each seek), then the bare table with no list (one record read).
  const Clock::duration linked = seekAll();
  list->SetDataset(nullptr);
  sought = seekAll();
  const double perStroke = Micro(typed) / double(strokes), perSeek = Micro(sought) / double(strokes);
  const double perLinked = Micro(linked) / double(strokes);
  std::printf("keystrokes %ld, codes not reached %ld\n", strokes, mismatches);
  std::printf("lookup list keystroke: %.1f us\n", perStroke);
  std::printf("table SeekKey of the same key, the list linked: %.1f us (ratio %.2f)\n", perLinked,
              perStroke / perLinked);
  std::printf("table SeekKey of the same key, bare table: %.1f us\n", perSeek);
  std::printf("ratio: %.2f (bound 2)\n", perStroke / perSeek);
  form->Free();
  return mismatches == 0 ? 0 : 1;
}
