// reportbench FORM.dfm: times the report run of a form (see README.md).
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <functional>
#include <fstream>
#include <sstream>

#include "data/qxbde.h"
#include "db/fields.h"
#include "host/qxkernel.h"
#include "reports/qxcomps.h"
#include "reports/rptexport.h"
#include "reports/visrep.h"
#include "rtl/filer.h"
#include "ui/forms.h"

using namespace qxreports;

namespace {
double Ms(std::chrono::steady_clock::time_point From) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - From).count();
}

TForm* Load(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream SS;
  SS << In.rdbuf();
  TStringStream Source(SS.str()), Image;
  ObjectTextToBinary(&Source, &Image);
  Image.SetPosition(0);
  TForm* Form = new TForm(Application, 0);
  ReadComponentRes(&Image, Form);
  return Form;
}

TVisualReport* ReportOfForm(TForm* F) {
  for (int i = 0; i < F->ComponentCount(); ++i)
    if (auto* R = dynamic_cast<TVisualReport*>(F->Components(i))) return R;
  return nullptr;
}
} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: reportbench FORM.dfm OUT.pdf [metafile N]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_FONT_DPI", "96", 1);
  QApplication App(argc, argv);
  InitApplication();
  RegisterBDEServer();
  qxhost::LoadEngine();
  std::string Form = argv[1], Pdf = argv[2];
  // "reportbench FORM.dfm OUT.pdf metafile N": only pages 1..N written as metafiles, untimed, for
  // a profiler.
  if (argc > 4 && std::string(argv[3]) == "metafile") {
    TForm* F = Load(Form);
    TVisualReport* R = ReportOfForm(F);
    R->Preview();
    const std::string Base = Pdf.substr(0, Pdf.rfind('.'));
    for (int p = 1; p <= std::min(std::atoi(argv[4]), R->TotalPages()); ++p)
      PrintToWmfFile(R, Base + "_" + std::to_string(p) + ".wmf", p);
    F->Free();
    return 0;
  }

  // Floor: every record walked, each printed text drawn once into a display list.
  {
    TForm* F = Load(Form);
    TVisualReport* R = ReportOfForm(F);
    TDataSet* D = reinterpret_cast<TDataSet*>(R->DataSet());
    auto T0 = std::chrono::steady_clock::now();
    TDisplayList List(793, 1122);
    TCanvas C;
    C.SetBackend(List.Recorder());
    TRect Box{0, 0, 100, 16};
    int n = 0;
    for (D->First(); !D->Eof(); D->Next(), ++n) {
      for (int i = 0; i < D->FieldCount(); ++i) {
        TRect B = Box;
        C.DrawText(D->Fields()->Fields(i)->DisplayText(), B, DT_SINGLELINE | DT_NOPREFIX);
      }
      if (n % 30 == 0) List.Clear();
    }
    std::printf("floor F: %.1f ms (%d records)\n", Ms(T0), n);
    F->Free();
  }
  double Prep = 0;
  {
    TForm* F = Load(Form);
    TVisualReport* R = ReportOfForm(F);
    R->SetBufferOption(bfAll);
    auto T0 = std::chrono::steady_clock::now();
    R->Preview(); // preparation and page 1 under bfAll (every page)
    std::printf("bfAll preparation + all pages: %.1f ms (%d pages)\n", Ms(T0), R->TotalPages());
    auto T1 = std::chrono::steady_clock::now();
    for (int p = 1; p <= R->TotalPages(); ++p) R->Page(p);
    std::printf("bfAll showing every page again: %.1f ms\n", Ms(T1));
    // Qt's PDF writer replaying the same pages alone.
    Printer()->OutputFileName = Pdf + ".replay.pdf";
    Printer()->SetPaperSize(9);
    auto T2 = std::chrono::steady_clock::now();
    Printer()->BeginDoc();
    for (int p = 1; p <= R->TotalPages(); ++p) {
      if (p > 1) Printer()->NewPage();
      R->Page(p).Draw(Printer()->Canvas(), TRect{0, 0, Printer()->PageWidth(), Printer()->PageHeight()});
    }
    Printer()->EndDoc();
    double Replay = Ms(T2);
    std::printf("Qt PDF writer replaying the pages alone: %.1f ms\n", Replay);
    Printer()->OutputFileName = Pdf;
    auto T3 = std::chrono::steady_clock::now();
    R->SetFromPage(1);
    R->SetToPage(R->TotalPages());
    R->ApplyPrinterSettings();
    R->Print();
    std::printf("printing to PDF (pages stored): %.1f ms\n", Ms(T3));
    F->Free();
  }
  {
    TForm* F = Load(Form);
    TVisualReport* R = ReportOfForm(F);
    R->SetBufferOption(bfNone);
    auto T0 = std::chrono::steady_clock::now();
    R->Preview();
    Prep = Ms(T0);
    std::printf("bfNone preparation + page 1: %.1f ms\n", Prep);
    auto T1 = std::chrono::steady_clock::now();
    R->Page(std::min(100, R->TotalPages()));
    std::printf("bfNone page %d: %.1f ms\n", std::min(100, R->TotalPages()), Ms(T1));
    F->Free();
  }
  // The exports of all pages against their floor: the same page passes (each page generated once
  // more, as the export loop does) without the hand-over or the writer.
  {
    TForm* F = Load(Form);
    TVisualReport* R = ReportOfForm(F);
    R->Preview();
    int Total = R->TotalPages();
    auto Floor = [&] {
      auto T0 = std::chrono::steady_clock::now();
      TExportRun Run(R, nullptr);
      for (int p = 1; p <= Total; ++p) R->ExportPage(p);
      return Ms(T0);
    };
    std::string Base = Pdf.substr(0, Pdf.rfind('.'));
    struct TExport {
      const char* Name;
      std::function<void()> Run;
    } Exports[] = {
        {"HTML", [&] { SaveToHTMLFile(R, Base + ".htm", 1, 0); }},
        {"BIFF4", [&] { SaveToExcelFile(R, Base + ".xls", 1, 0); }},
        {"text", [&] { SaveToTXTFile(R, Base + ".txt", 1, 0); }},
        {"RTF", [&] { SaveToRtfFile(R, Base + ".rtf", 1, 0); }},
    };
    // The metafile export writes each page to a file of its own from the page the preview
    // produces (stored or generated again): its floor is that page pass alone.
    auto PagesFloor = [&] {
      auto T0 = std::chrono::steady_clock::now();
      for (int p = 1; p <= Total; ++p) R->Page(p);
      return Ms(T0);
    };
    struct TTimed {
      TExport Export;
      std::function<double()> Floor;
    } Timed[] = {
        {Exports[0], Floor},
        {Exports[1], Floor},
        {Exports[2], Floor},
        {Exports[3], Floor},
        {{"metafile",
          [&] {
            for (int p = 1; p <= Total; ++p) PrintToWmfFile(R, Base + "_" + std::to_string(p) + ".wmf", p);
          }},
         PagesFloor},
    };
    for (const TTimed& T : Timed) {
      const TExport& E = T.Export;
      // Floor and export measured back to back five times: the best of each and the median of
      // the pairs' ratios (the machine's load moves both of a pair alike); the same for the
      // processor time alone, which leaves out the waits for the disk (each written file is
      // synchronised before it replaces the old one).
      double BestFloor = 1e300, BestExport = 1e300;
      std::vector<double> Ratios, CpuRatios;
      for (int k = 0; k < 5; ++k) {
        const std::clock_t C0 = std::clock();
        double Fl = T.Floor();
        const std::clock_t C1 = std::clock();
        auto T0 = std::chrono::steady_clock::now();
        E.Run();
        double Ex = Ms(T0);
        const std::clock_t C2 = std::clock();
        BestFloor = std::min(BestFloor, Fl), BestExport = std::min(BestExport, Ex);
        Ratios.push_back(Ex / Fl);
        CpuRatios.push_back(double(C2 - C1) / double(std::max<std::clock_t>(1, C1 - C0)));
      }
      std::sort(Ratios.begin(), Ratios.end());
      std::sort(CpuRatios.begin(), CpuRatios.end());
      std::printf("%s export of %d pages: best %.1f ms, floor best %.1f ms, median ratio %.2f (processor time %.2f)\n",
                  E.Name, Total, BestExport, BestFloor, Ratios[2], CpuRatios[2]);
    }
    F->Free();
  }
  return 0;
}
