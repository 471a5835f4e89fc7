// Fonts at a resolution of their own: the printer canvas's font works at the printer's dots per
// inch, so point sizes set while printing come out at their size on paper.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <sstream>

#include "ui/printers.h"

namespace {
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

// Height in points of the first word Word in the bounding boxes pdftotext reports.
double WordHeight(const std::string& bbox, const std::string& word) {
  std::istringstream in(bbox);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find(">" + word + "<") == std::string::npos) continue;
    double yMin = 0, yMax = 0;
    if (sscanf(line.c_str() + line.find("yMin="), "yMin=\"%lf\"", &yMin) != 1) return 0;
    if (sscanf(line.c_str() + line.find("yMax="), "yMax=\"%lf\"", &yMax) != 1) return 0;
    return yMax - yMin;
  }
  return 0;
}
} // namespace

TEST(FontResolution, SizeAndHeightFollowPixelsPerInch) {
  TFont f;
  EXPECT_EQ(f.GetPixelsPerInch(), 96);
  f.SetSize(12);
  EXPECT_EQ(f.GetHeight(), -16);
  struct Case {
    int ppi, size, height;
  };
  for (const Case& c : {Case{600, 12, -100}, Case{300, 10, -42}, Case{72, 9, -9}, Case{96, 8, -11}}) {
    TFont g;
    g.SetPixelsPerInch(c.ppi);
    g.SetSize(c.size);
    EXPECT_EQ(g.GetHeight(), c.height) << c.ppi;
    EXPECT_EQ(g.GetSize(), c.size) << c.ppi;
    // A screen font assigned to it keeps its point size; one of the same resolution its height.
    g.Assign(f);
    EXPECT_EQ(g.GetSize(), 12) << c.ppi;
    EXPECT_EQ(g.GetPixelsPerInch(), c.ppi);
  }
  // Same pixels, other resolution: still the point size that is kept.
  TFont printer;
  printer.SetPixelsPerInch(600);
  printer.SetHeight(-16);
  TFont screen16;
  screen16.SetHeight(-16);
  printer.Assign(screen16);
  EXPECT_EQ(printer.GetHeight(), -100);
  // Changing the resolution keeps the pixels.
  f.SetPixelsPerInch(192);
  EXPECT_EQ(f.GetHeight(), -16);
  EXPECT_EQ(f.GetSize(), 6);
  f.SetPixelsPerInch(0); // refused
  EXPECT_EQ(f.GetPixelsPerInch(), 192);
}

TEST(FontResolution, PrinterCanvasPrintsPointSizes) {
  QTemporaryDir dir;
  std::string pdf = dir.filePath("sizes.pdf").toStdString();
  TPrinter p;
  p.OutputFileName = pdf;
  p.Canvas()->Font().SetName("Liberation Sans");
  p.Canvas()->Font().SetSize(10);
  p.BeginDoc();
  EXPECT_EQ(p.Canvas()->Font().GetPixelsPerInch(), p.YDpi());
  EXPECT_EQ(p.Canvas()->Font().GetSize(), 10); // kept across the change of resolution
  // Sizes set while printing are points on paper.
  p.Canvas()->Font().SetSize(24);
  EXPECT_EQ(p.Canvas()->Font().GetHeight(), -MulDiv(24, p.YDpi(), 72));
  int bigWidth = p.Canvas()->TextWidth("Big");
  p.Canvas()->TextOut(300, 300, "Big");
  TFont screen;
  screen.SetName("Liberation Sans");
  screen.SetSize(8);
  p.Canvas()->Font().Assign(screen);
  EXPECT_EQ(p.Canvas()->Font().GetSize(), 8);
  p.Canvas()->TextOut(300, 900, "Small");
  p.Canvas()->Font().SetSize(24);
  EXPECT_EQ(p.Canvas()->TextWidth("Big"), bigWidth);
  p.EndDoc();

  // 24 pt text at 600 dpi is about a third of an inch wide for "Big".
  EXPECT_GT(bigWidth, 600 / 4);
  EXPECT_LT(bigWidth, 600 / 2);
  std::string bbox = Capture("pdftotext -bbox '" + pdf + "' - 2>&1");
  double big = WordHeight(bbox, "Big"), small = WordHeight(bbox, "Small");
  // A word's box is about the font's size in points (ascent plus descent).
  EXPECT_GT(big, 20.0) << bbox;
  EXPECT_LT(big, 32.0) << bbox;
  EXPECT_GT(small, 6.0) << bbox;
  EXPECT_LT(small, 11.0) << bbox;
}
