// The pictures of the preview tool bar's buttons, drawn by the program: each picture, then its
// greyed copy for a disabled button, on a background the button leaves out.
#include "reports/repctl.h"

namespace qxreports {

namespace {

constexpr int kSize = 20;
constexpr TColor kBackground = clOlive; // the bottom-left pixel: transparent

// One picture at X, in its colours or, greyed, in the shadow colour.
void Draw(TCanvas* C, int X, TToolGlyph Kind, bool Grey) {
  auto Col = [&](TColor V) { return Grey ? clGray : V; };
  auto Pen = [&](TColor V, int Width = 1) {
    C->Pen().SetColor(Col(V));
    C->Pen().SetWidth(Width);
    C->Pen().SetStyle(psSolid);
  };
  auto Fill = [&](TColor V) {
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(Grey ? clSilver : V);
  };
  auto Line = [&](int X1, int Y1, int X2, int Y2) {
    C->MoveTo(X + X1, Y1);
    C->LineTo(X + X2, Y2);
  };
  auto Box = [&](int L, int T, int R, int B) { C->Rectangle(X + L, T, X + R, B); };
  // A sheet of paper with a folded corner.
  auto Sheet = [&](int L, int T, int R, int B) {
    Pen(clBlack);
    Fill(clWhite);
    C->Polygon({{X + L, T}, {X + R - 5, T}, {X + R - 1, T + 4}, {X + R - 1, B - 1}, {X + L, B - 1}});
    Line(R - 5, T, R - 5, T + 4);
    Line(R - 5, T + 4, R - 1, T + 4);
  };
  switch (Kind) {
    case tgZoom: // a magnifying glass
      Pen(clBlack);
      Fill(clAqua);
      C->Ellipse(X + 2, 2, X + 13, 13);
      Pen(clMaroon, 3);
      Line(12, 12, 18, 18);
      break;
    case tgMove: // arrows to the four sides
      Pen(clNavy, 2);
      Line(10, 2, 10, 18);
      Line(2, 10, 18, 10);
      Fill(clNavy);
      Pen(clNavy);
      C->Polygon({{X + 10, 0}, {X + 6, 5}, {X + 14, 5}});
      C->Polygon({{X + 10, 19}, {X + 6, 14}, {X + 14, 14}});
      C->Polygon({{X + 0, 10}, {X + 5, 6}, {X + 5, 14}});
      C->Polygon({{X + 19, 10}, {X + 14, 6}, {X + 14, 14}});
      break;
    case tgPrint: // a printer with a sheet coming out
      Pen(clBlack);
      Fill(clWhite);
      Box(5, 1, 15, 9);
      Fill(clSilver);
      Box(1, 8, 19, 15);
      Fill(clLime);
      Box(14, 10, 17, 12);
      Fill(clWhite);
      Box(5, 14, 15, 19);
      break;
    case tgSetup: // a sheet with its margins
      Sheet(3, 1, 17, 19);
      Pen(clBlue);
      C->Pen().SetStyle(psDot);
      Box(5, 6, 14, 17);
      break;
    case tgRtf: // a document: a sheet with a blue heading and lines of text
      Sheet(3, 1, 17, 19);
      Pen(clBlue, 2);
      Line(5, 6, 11, 6);
      Pen(clBlack);
      for (int Y = 9; Y <= 16; Y += 2) Line(5, Y, 15, Y);
      break;
    case tgExcel: // a worksheet: green grid
      Pen(clGreen);
      Fill(clWhite);
      Box(1, 2, 19, 18);
      Fill(clGreen);
      Box(1, 2, 19, 6);
      for (int Y = 10; Y < 18; Y += 4) Line(1, Y, 19, Y);
      for (int Xc = 7; Xc < 19; Xc += 6) Line(Xc, 2, Xc, 18);
      break;
    case tgHtml: // a globe
      Pen(clNavy);
      Fill(clAqua);
      C->Ellipse(X + 1, 1, X + 19, 19);
      C->Brush().SetStyle(bsClear);
      C->Ellipse(X + 6, 1, X + 14, 19);
      Line(1, 10, 19, 10);
      Line(10, 1, 10, 19);
      break;
    case tgTxt: // a sheet of plain lines
      Sheet(3, 1, 17, 19);
      Pen(clBlack);
      for (int Y = 6; Y <= 16; Y += 2) Line(5, Y, 15 - (Y % 4), Y);
      break;
    case tgFax: // a fax machine with its handset and a sheet
      Pen(clBlack);
      Fill(clWhite);
      Box(7, 1, 17, 9);
      Fill(clGray);
      Box(1, 8, 19, 18);
      Fill(clBlack);
      Box(2, 4, 6, 17);
      Fill(clYellow);
      Box(9, 11, 17, 15);
      break;
    case tgClose: // a red cross
      Pen(clRed, 3);
      Line(4, 4, 16, 16);
      Line(16, 4, 4, 16);
      break;
  }
  C->Pen().SetWidth(1);
  C->Pen().SetStyle(psSolid);
}

} // namespace

void PaintToolGlyph(TBitmap* Glyph, TToolGlyph Kind) {
  Glyph->SetSize(2 * kSize, kSize);
  TCanvas* C = Glyph->Canvas();
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(kBackground);
  C->FillRect(TRect{0, 0, 2 * kSize, kSize});
  Draw(C, 0, Kind, false);
  Draw(C, kSize, Kind, true);
  Glyph->SetTransparent(true);
  Glyph->SetTransparentColor(kBackground);
}

} // namespace qxreports
