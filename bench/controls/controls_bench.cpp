// Chart timings: a refill from 100,000 records against a plain walk reading the same
// two fields, and DrawChart of a 10,000-point line against drawing its polyline.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "controls/qxchart.h"
#include "db/dbtables.h"
#include "db/fields.h"
#include "ui/forms.h"

namespace {
using Clock = std::chrono::steady_clock;

// Runs the callback five times and returns the shortest time in seconds, so a run slowed by other
// work on the machine does not count. The starting value of 1e9 only has to be larger than a real
// run; the reports multiply by 1000 for milliseconds.
double Best(const std::function<void()>& Run) {
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    Run();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}
} // namespace

int main(int argc, char** argv) {
  // The last argument 0 leaves a platform already set in the environment alone. The call has to
  // come before QApplication is constructed, because that is when Qt picks its platform.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitApplication();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qxchartbench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  std::unique_ptr<TTable> t(new TTable(nullptr));
  t->SetDatabaseName(dir.string());
  t->SetTableName("SALES");
  t->FieldDefs()->Add("NAME", ftString, 10);
  t->FieldDefs()->Add("QTY", ftInteger);
  t->CreateTable();
  t->Open();
  // Names repeat after 1000 records and quantities after 977, so record 1000 holds "item0" and
  // 1000 % 977 = 23.
  for (int i = 0; i < 100000; ++i) {
    t->Append();
    t->FieldByName("NAME")->SetAsString("item" + std::to_string(i % 1000));
    t->FieldByName("QTY")->SetAsInteger(i % 977);
    t->Post();
  }

  double sum = 0;
  const double walk = Best([&] {
    t->DisableControls();
    t->First();
    while (!t->Eof()) {
      sum += double(t->FieldByName("NAME")->AsString().size());
      sum += t->FieldByName("QTY")->AsFloat();
      t->Next();
    }
    t->EnableControls();
  });
  auto* form = new TForm(Application, 0);
  auto* chart = new TDBChart(form);
  auto* bars = new TBarSeries(chart);
  bars->SetParentChart(chart);
  // The series takes its labels and values from the same two fields that the walk reads, which is
  // what makes the two times comparable.
  bars->SetXLabelsSource("NAME");
  bars->YValues()->SetValueSource("QTY");
  const double refill = Best([&] { chart->RefreshDataSet(t.get(), bars); });
  std::printf("refill of 100,000 records: %.1f ms, plain walk %.1f ms: %.2f x (bound 1.5 x)\n", refill * 1000,
              walk * 1000, refill / walk);

  auto* lines = new TDBChart(form);
  lines->SetBounds(0, 0, 1000, 600);
  auto* l = new TLineSeries(lines);
  l->SetParentChart(lines);
  // X grows by one while Y jumps about within 0 to 999: points 1 and 2 get 919 and 838.
  for (int i = 0; i < 10000; ++i) l->AddXY(i, (i * 7919) % 1000);
  TBitmap bmp(1000, 600);
  const double draw = Best([&] { qxcontrols::DrawChart(lines, bmp.Canvas(), Rect(0, 0, 1000, 600)); });
  // The very polyline the chart drew, in its pen.
  std::vector<TPoint> points;
  for (int i = 0; i < 10000; ++i)
    points.push_back(Point(lines->BottomAxis()->CalcPosValue(l->XValues()->Value(i)),
                           lines->LeftAxis()->CalcPosValue(l->YValues()->Value(i))));
  bmp.Canvas()->Pen().SetColor(l->SeriesColor());
  const double poly = Best([&] { bmp.Canvas()->Polyline(points); });
  std::printf("DrawChart of 10,000 points: %.1f ms, the polyline alone %.1f ms: %.2f x (bound 2 x)\n", draw * 1000,
              poly * 1000, draw / poly);
  // Both charts were constructed with the form as owner, so they go with it, while the table that
  // the bars were filled from still exists.
  form->Free();
  t->Close();
  std::filesystem::remove_all(dir);
  // The sum adds only text lengths and quantities from 0 to 976, so the comparison is false and
  // the exit code is 0. Returning it gives the reads a used result; the bounds are only printed
  // and do not affect the exit code.
  return sum < 0;
}
