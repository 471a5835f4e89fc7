// qxreport FORM.dfm [--buffer none|all|auto] [--pdf FILE | --printer NAME] [--from N --to M --copies N
// --collate] [--width-inch N] [--png DIR --zoom P] [--dump DIR]: runs the report of a form and writes
// its pages, to a PDF file or a printer queue. --width-inch sets the user-defined paper width at
// run time, answering the report's question with Yes, and prints the width it kept.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "data/qxbde.h"
#include "host/qxkernel.h"
#include "qxfw/qxdialogs.h"
#include "reports/faxsend.h"
#include "reports/rptexport.h"
#include "reports/visrep.h"
#include "rtl/filer.h"
#include "ui/forms.h"

using qxreports::TVisualReport;

namespace {

// Reads a form in text or binary format, takes the first report on it, lays out its pages and
// writes them to the outputs asked for. Qt, the table server and the engine are set up before the
// form is read. Preview must run before the outputs, since its page total bounds the dumps and
// images and is the default last page for printing. The outputs run one after another, and a
// failed check ends the run with status 1, leaving files already written in place.
int Usage() {
  std::fprintf(stderr,
               "usage: qxreport FORM.dfm [--buffer none|all|auto] [--pdf FILE | --printer NAME] [--from N --to M "
               "--copies N --collate]\n                [--width-inch N] [--png DIR --zoom P] [--dump DIR]\n"
               "                [--rtf FILE] [--html FILE] [--xls FILE] [--txt FILE] [--wmf N FILE]\n"
               "                [--fax NUMBER [--high]]\n");
  return 2;
}

// Gives Application->OnException a method to bind to, so errors that arrive there are printed. It
// does not change the exit status.
struct TReportErrors : TObject {
  void Show(TObject*, Exception* E) { std::fprintf(stderr, "qxreport: %s\n", E->Message.c_str()); }
};

// Searches only the components listed directly by Root and returns the first report among them, or
// null when there is none.
TVisualReport* FindReport(TComponent* Root) {
  for (int i = 0; i < Root->ComponentCount(); ++i)
    if (auto* R = dynamic_cast<TVisualReport*>(Root->Components(i))) return R;
  return nullptr;
}

// Pads the number to three digits so that names sort by page: 7 gives "/page-007.png", while 1000
// simply takes four. The directory is joined outside the buffer, so its length does not matter.
std::string PageName(const std::string& Dir, int Page, const char* Ext) {
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "/page-%03d.%s", Page, Ext);
  return Dir + Buf;
}

bool WritePng(TVisualReport* R, const TDisplayList& List, int Zoom, const std::string& Path) {
  // Zoom is a percentage in whole numbers: a width of 816 at 50 gives 408. A small page can come
  // out as 0 this way, which is refused below.
  int W = List.Width() * Zoom / 100, H = List.Height() * Zoom / 100;
  if (W <= 0 || H <= 0) return false;
  TBitmap Bmp(W, H);
  R->RenderPreview(Bmp.Canvas(), TRect{0, 0, W, H});
  const TPixelBuffer& Px = Bmp.Image();
  // The image uses the bitmap's pixels in place, without a copy, so Bmp must live until save has
  // returned. A row takes four bytes per pixel.
  QImage Img(reinterpret_cast<const uchar*>(Px.Pixels.data()), Px.Width, Px.Height, Px.Width * 4, QImage::Format_RGB32);
  return Img.save(QString::fromStdString(Path), "PNG");
}

} // namespace

int main(int argc, char** argv) {
  std::string Input, Pdf, Png, Dump, Buffer, PrinterName, Html, Xls, Txt, Wmf, Rtf, Fax;
  int From = 0, To = 0, Copies = 1, Zoom = 100, WidthInch = 0, WmfPage = 0;
  bool Collate = false, High = false;
  for (int i = 1; i < argc; ++i) {
    std::string A = argv[i];
    // A missing value reads as empty text, which atoi turns into 0. A closing "--zoom" therefore
    // sets Zoom to 0 and fails the check after the loop.
    auto Next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (A == "--buffer")
      Buffer = Next();
    else if (A == "--pdf")
      Pdf = Next();
    else if (A == "--printer")
      PrinterName = Next();
    else if (A == "--width-inch")
      WidthInch = std::atoi(Next().c_str());
    else if (A == "--png")
      Png = Next();
    else if (A == "--dump")
      Dump = Next();
    else if (A == "--from")
      From = std::atoi(Next().c_str());
    else if (A == "--to")
      To = std::atoi(Next().c_str());
    else if (A == "--copies")
      Copies = std::atoi(Next().c_str());
    else if (A == "--zoom")
      Zoom = std::atoi(Next().c_str());
    else if (A == "--fax")
      Fax = Next();
    else if (A == "--high")
      High = true;
    else if (A == "--rtf")
      Rtf = Next();
    else if (A == "--html")
      Html = Next();
    else if (A == "--xls")
      Xls = Next();
    else if (A == "--txt")
      Txt = Next();
    else if (A == "--wmf") {
      // This option takes two values, and the order of the two calls fixes their order: page
      // number first, then file.
      WmfPage = std::atoi(Next().c_str());
      Wmf = Next();
    } else if (A == "--collate")
      Collate = true;
    else if (!A.empty() && A[0] != '-' && Input.empty())
      Input = A;
    else
      return Usage();
  }
  if (Input.empty() || Zoom <= 0 || (!Pdf.empty() && !PrinterName.empty())) return Usage();
  if (!Buffer.empty() && Buffer != "none" && Buffer != "all" && Buffer != "auto") return Usage();
  // A platform chosen by the caller is kept, but the font resolution is always 96. Both have to be
  // set before QApplication starts, which reads them.
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_FONT_DPI", "96", 1);
  QApplication App(argc, argv);
  InitApplication();
  RegisterBDEServer();
  qxhost::LoadEngine();
  TReportErrors Errors;
  // Errors is a local of main and so outlives the form and the report that may raise errors.
  Application->OnException = TExceptionEvent::Bind<&TReportErrors::Show>(&Errors);

  std::ifstream In(Input, std::ios::binary);
  if (!In) {
    std::fprintf(stderr, "qxreport: cannot open %s\n", Input.c_str());
    return 1;
  }
  std::stringstream SS;
  SS << In.rdbuf();
  std::string Bytes = SS.str();
  try {
    // Input that starts with TPF0 or the byte 0xFF is taken as binary already. The cast matters
    // where char is signed, as the byte would otherwise compare as -1.
    bool Binary = Bytes.compare(0, 4, "TPF0") == 0 || (!Bytes.empty() && uint8_t(Bytes[0]) == 0xFF);
    if (!Binary) {
      TStringStream Source(Bytes), Image;
      ObjectTextToBinary(&Source, &Image);
      // The converted bytes replace the text, so both formats go through the same reader below.
      Bytes = Image.DataString();
    }
    TForm* Form = new TForm(Application, 0);
    TStringStream Image(Bytes);
    ReadComponentRes(&Image, Form);
    TVisualReport* R = FindReport(Form);
    if (!R) {
      std::fprintf(stderr, "qxreport: the form holds no report\n");
      return 1;
    }
    if (WidthInch > 0) {
      // The report asks before it adjusts a width the printer cannot take: Yes.
      qxfw::SetDialogTestHook([](const qxfw::TDialogRequest& Q) {
        std::fprintf(stderr, "qxreport: %s (Yes)\n", Q.text.c_str());
        qxfw::TDialogAnswer A;
        A.modalResult = mrYes;
        return A;
      });
      R->SetWidthInch(WidthInch);
      // The automatic Yes is meant for the width question alone, so the hook is removed before the
      // report runs.
      qxfw::SetDialogTestHook(nullptr);
      // Read back from the report, since the width it kept may differ from the one asked for.
      std::printf("WidthInch %d\n", R->WidthInch());
    }
    // Without --buffer none of the three lines applies, and the report keeps the option it was
    // loaded with.
    if (Buffer == "none") R->SetBufferOption(qxreports::bfNone);
    if (Buffer == "all") R->SetBufferOption(qxreports::bfAll);
    if (Buffer == "auto") R->SetBufferOption(qxreports::bfAuto);
    R->Preview();
    int Total = R->TotalPages();
    std::printf("%d\n", Total);
    // Sends the page count out before the slower work, so a reader on a pipe has it early.
    std::fflush(stdout);
    for (int P = 1; P <= Total && (!Dump.empty() || !Png.empty()); ++P) {
      const TDisplayList& L = R->Page(P);
      if (!Dump.empty()) {
        std::ofstream Out(PageName(Dump, P, "txt"), std::ios::binary);
        Out << L.Dump();
        // Flushing first brings out write errors, such as a full disk, that would stay hidden in
        // the stream's buffer. A file that could not be opened fails here too.
        if (!Out.flush()) {
          std::fprintf(stderr, "qxreport: cannot write %s\n", PageName(Dump, P, "txt").c_str());
          return 1;
        }
      }
      if (!Png.empty() && !WritePng(R, L, Zoom, PageName(Png, P, "png"))) {
        std::fprintf(stderr, "qxreport: cannot write %s\n", PageName(Png, P, "png").c_str());
        return 1;
      }
    }
    // The exports of the pages --from..--to (all by default).
    if (!Rtf.empty() && !qxreports::SaveToRtfFile(R, Rtf, From > 0 ? From : 1, To)) {
      std::fprintf(stderr, "qxreport: no RTF file written\n");
      return 1;
    }
    // A missing --from becomes page 1, while To is passed on as it is, 0 when it was not given.
    if (!Html.empty()) qxreports::SaveToHTMLFile(R, Html, From > 0 ? From : 1, To);
    if (!Xls.empty()) qxreports::SaveToExcelFile(R, Xls, From > 0 ? From : 1, To);
    if (!Txt.empty()) qxreports::SaveToTXTFile(R, Txt, From > 0 ? From : 1, To);
    if (!Wmf.empty() && !qxreports::PrintToWmfFile(R, Wmf, WmfPage)) {
      std::fprintf(stderr, "qxreport: no page %d\n", WmfPage);
      return 1;
    }
    // The fax: pages --from..--to to the number; the boxes the sending shows go to standard error.
    if (!Fax.empty()) {
      qxfw::SetDialogTestHook([](const qxfw::TDialogRequest& Q) {
        std::fprintf(stderr, "qxreport: %s\n", Q.text.c_str());
        return qxfw::TDialogAnswer{};
      });
      int Sent = qxreports::SendFax(R, {Fax}, From > 0 ? From : 1, To, High);
      // The hook covers only the fax, so later dialogs no longer go to it.
      qxfw::SetDialogTestHook(nullptr);
      std::printf("fax %d\n", Sent);
    }
    if (!Pdf.empty() || !PrinterName.empty()) {
      if (!PrinterName.empty()) {
        R->SetDefaultPrinter(PrinterName);
        // The name is read back to learn whether the report took the printer; if not, the run
        // stops before anything is printed.
        if (R->PrinterNameInUse() != PrinterName) {
          std::fprintf(stderr, "qxreport: no printer %s\n", PrinterName.c_str());
          return 1;
        }
      }
      Printer()->OutputFileName = Pdf;
      R->SetFromPage(From > 0 ? From : 1);
      // A missing --to ends at the last page: --from 2 on a report of 5 pages prints 2 to 5.
      R->SetToPage(To > 0 ? To : Total);
      R->SetCopies(Copies);
      R->SetCollate(Collate);
      R->ApplyPrinterSettings();
      // Limits given on the command line are set again, so they hold at Print whatever
      // ApplyPrinterSettings did to them.
      if (From > 0) R->SetFromPage(From);
      if (To > 0) R->SetToPage(To);
      R->Print();
    }
    Form->Free();
  } catch (const Exception& E) {
    std::fprintf(stderr, "qxreport: %s\n", E.Message.c_str());
    return 1;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "qxreport: %s\n", E.what());
    return 1;
  }
  return 0;
}
