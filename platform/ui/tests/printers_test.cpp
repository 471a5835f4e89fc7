// The printer: papers by Windows code, page sizes, a two-page PDF document read back.
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "ui/printers.h"

namespace {
// Runs a shell command and returns its standard output, or an empty string if it cannot be
// started. The exit status is not passed on, so callers add 2>&1 to have error text show in a
// failed check.
std::string Capture(const std::string& Cmd) {
  std::string out;
  FILE* f = popen(Cmd.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}
} // namespace

TEST(Printer, PaperCodesAndPageSizes) {
  // Width and Height are tenths of a millimetre, PixW and PixH the portrait page at 600 dots per
  // inch: 2100 is 210 mm, 8.268 inches, and so 4961 pixels.
  struct Case {
    int Code, Width, Height, PixW, PixH;
  } cases[] = {
      {DMPAPER_A4, 2100, 2970, 4961, 7016},
      {DMPAPER_LETTER, 2159, 2794, 5100, 6600},
      {DMPAPER_A3, 2970, 4200, 7016, 9921},
      {DMPAPER_A5, 1480, 2100, 3496, 4961},
  };
  TPrinter p;
  for (const Case& c : cases) {
    p.SetPaperSize(c.Code);
    // From the second case on the printer is still in landscape here, yet Paper must give the
    // upright size; only the page size turns with the orientation.
    EXPECT_EQ(p.Paper().Width, c.Width) << c.Code;
    EXPECT_EQ(p.Paper().Height, c.Height) << c.Code;
    p.SetOrientation(poPortrait);
    EXPECT_EQ(p.PageWidth(), c.PixW) << c.Code;
    EXPECT_EQ(p.PageHeight(), c.PixH) << c.Code;
    p.SetOrientation(poLandscape);
    EXPECT_EQ(p.PageWidth(), c.PixH) << c.Code;
    EXPECT_EQ(p.PageHeight(), c.PixW) << c.Code;
  }
  EXPECT_THROW(p.SetPaperSize(0), EPrinter);
  EXPECT_THROW(p.SetPaperSize(30000), EPrinter);
  p.SetOrientation(poPortrait);
  p.SetCustomPaper(1000, 1500);
  EXPECT_EQ(p.PaperSize(), DMPAPER_USER);
  // 1000 is 100 mm, or 3.937 inches, which makes 2362 pixels. Setting a custom size also switches
  // the paper code to DMPAPER_USER.
  EXPECT_EQ(p.PageWidth(), 2362);
  EXPECT_FALSE(p.PaperList().empty());
}

TEST(Printer, TwoPagePdfReadBack) {
  QTemporaryDir dir;
  std::string pdf = dir.filePath("doc.pdf").toStdString();
  TPrinter p;
  // With a file name set, the document goes to that PDF and no installed printer is needed.
  p.OutputFileName = pdf;
  p.Title = "Two pages";
  p.SetPaperSize(DMPAPER_A4);
  EXPECT_THROW(p.NewPage(), EPrinter); // not printing
  p.BeginDoc();
  EXPECT_TRUE(p.Printing());
  // Between BeginDoc and EndDoc a second start and a change of paper are both refused, and the
  // document goes on unharmed.
  EXPECT_THROW(p.BeginDoc(), EPrinter);
  EXPECT_THROW(p.SetPaperSize(DMPAPER_A5), EPrinter);
  p.Canvas()->Font().SetName("Liberation Sans");
  p.Canvas()->TextOut(300, 300, "First page text");
  p.Canvas()->Rectangle(300, 600, 2000, 1200);
  p.NewPage();
  EXPECT_EQ(p.PageNumber(), 2);
  p.Canvas()->TextOut(300, 300, "Second page text");
  p.EndDoc();
  EXPECT_FALSE(p.Printing());

  // Needs pdfinfo, and pdftotext below, on the path. The spaces after "Pages:" are the tool's own
  // column padding and must match exactly.
  std::string info = Capture("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info; // A4 in points
  EXPECT_NE(info.find("Two pages"), std::string::npos) << info;
  // -f and -l limit the output to one page and the lone dash sends it to standard output, so text
  // on the wrong page is noticed.
  std::string page1 = Capture("pdftotext -f 1 -l 1 '" + pdf + "' - 2>&1");
  std::string page2 = Capture("pdftotext -f 2 -l 2 '" + pdf + "' - 2>&1");
  EXPECT_NE(page1.find("First page text"), std::string::npos) << page1;
  EXPECT_EQ(page1.find("Second"), std::string::npos) << page1;
  EXPECT_NE(page2.find("Second page text"), std::string::npos) << page2;

  // Landscape swaps the page.
  p.SetOrientation(poLandscape);
  // The same printer object starts again after EndDoc and writes to the same file name, so pdfinfo
  // now describes the new document.
  p.BeginDoc();
  p.Canvas()->TextOut(100, 100, "Wide");
  p.EndDoc();
  info = Capture("pdfinfo '" + pdf + "' 2>&1");
  EXPECT_NE(info.find("842 x 595 pts"), std::string::npos) << info;
}

TEST(Printer, AbortAndNoPrinter) {
  QTemporaryDir dir;
  TPrinter p;
  p.OutputFileName = dir.filePath("aborted.pdf").toStdString();
  p.BeginDoc();
  p.Canvas()->TextOut(10, 10, "gone");
  // Abort ends printing without EndDoc and leaves a mark that outlives the document.
  p.Abort();
  EXPECT_TRUE(p.Aborted());
  EXPECT_FALSE(p.Printing());
  p.BeginDoc(); // a new document clears the mark
  EXPECT_FALSE(p.Aborted());
  p.EndDoc();

  // The checks below hold only on a machine without printers. Those above have run by now, so a
  // skip loses only this part.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  TPrinter none;
  EXPECT_EQ(none.Printers()->Count(), 0);
  EXPECT_EQ(none.PrinterIndex(), -1);
  EXPECT_EQ(none.PrinterName(), "");
  // With neither a printer nor an output file there is nowhere to print, so the start is refused.
  EXPECT_THROW(none.BeginDoc(), EPrinter);
  EXPECT_THROW(none.SetPrinterIndex(0), EPrinter);
  TSize lo, hi;
  // A missing printer is reported here by the return value, not by an exception as in the calls
  // above.
  EXPECT_FALSE(none.PaperExtents(lo, hi));
}
