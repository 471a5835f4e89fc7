// The RTF document of a report: every printed text a text box at its printed place, band
// outlines rectangles, lines, shapes and pictures drawing objects, the pages separated by page
// breaks. TRtfExport hears the items band rendering draws and adds them to the document.
#pragma once

#include <string>
#include <vector>

#include "reports/visrep.h"
#include "ui/graphics.h"

namespace qxreports {

struct TRtfTextItem {
  uint8_t FrameKind = 2; // the values of TBorder: 0, 1 and 3 draw a frame
  bool Vertical = false;
  uint8_t Alignment = 0; // 0 left, 1 right, 2 centre
  TRect Rect;
  bool AutoSize = false;
  TColor Color = clWhite;
  TFont Font;
  std::string Text;
  int Page = 1;
  bool MultiLine = false;
};

class TRtfDoc {
 public:
  TRtfDoc() { Reset(); }
  void Reset();
  void SetStartPage(int Page) { StartPage = DocPage = Page; }
  // The printer's unprintable edges (twips) and the scale that keeps the page on the sheet;
  // 360 each without a printer. Only with ScaleByPrinter.
  void ApplyPrinterOffsets();
  void AddTextFrame(const TRtfTextItem& Item);
  // A picture as Windows metafile bits (left out when empty).
  void AddPicture(const TRect& Rect, const std::string& Wmf, int Page);
  void AddBox(uint8_t LineStyle, TColor Fill, const TRect& Rect, int Page);
  void AddLine(int Width, uint8_t PenStyle, uint8_t Orientation, TColor Color, const TRect& Rect, int Page);
  void AddShape(uint8_t PenStyle, uint8_t ShapeType, TColor BrushColor, TColor PenColor, uint8_t BrushStyle,
                const TRect& Rect, int Page);
  // The whole document's text, and the document written (raises the file errors).
  std::string Text() const;
  void SaveToFile(const std::string& FileName) const;

  // A text in RTF: the legacy code page's bytes, "\par " for CR, "\'xx" for bytes of 128 or more
  // (with the alternate font around them for a font that is not a Chinese one).
  std::string EscapeText(const std::string& Text, int FontNumber) const;
  std::string EscapeBytes(const std::string& Bytes, int FontNumber) const;
  TRect ToTwips(const TRect& R, int Plus) const;

  std::vector<std::string> FontNames, Body;
  int StartPage = 1, EndPage = 1, DocPage = 1;
  int Twips = 15;
  int PageWidth = 0, PageHeight = 0, LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
  int LeftOffset = 0, TopOffset = 0, RightOffset = 0, BottomOffset = 0;
  float ScaleX = 1.0f, ScaleY = 1.0f;
  bool ScaleByPrinter = true;
  int AltFont = 0; // 1 traditional Chinese, 2 simplified Chinese

 private:
  void PageBreak(int Page);
  void ShapeHeader(const TRect& Twips);
  int FontNumber(const std::string& Name);
};

// The table colour number (1..16) of a colour; 1 when the table lacks it.
int RtfColorNumber(TColor Color);

} // namespace qxreports
