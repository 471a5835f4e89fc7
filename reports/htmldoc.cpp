// The HTML page of a report's export grid.
#include "reports/htmldoc.h"

#include <cstdio>

#include "rtl/sysutils.h"

namespace qxreports {

// TColor keeps red in its lowest byte, so the bytes are written from the low end up: 0xFF8000
// becomes "0080FF". Six digits and the terminator fit the buffer.
std::string THTMLDoc::HTMLColor(TColor Color) {
  uint32_t V = uint32_t(ColorToRGB(Color));
  char Buf[8];
  std::snprintf(Buf, sizeof Buf, "%02X%02X%02X", V & 0xFF, (V >> 8) & 0xFF, (V >> 16) & 0xFF);
  return Buf;
}

// Maps points to the HTML font sizes 1 to 7 by upper bounds: 10 points gives 2, 11 gives 3,
// anything above 24 gives 7. A negative size also gives 7, and zero gives 1.
int THTMLDoc::FontSize(int Points) {
  if (Points < 0) return 7;
  if (Points <= 8) return 1;
  if (Points <= 10) return 2;
  if (Points <= 12) return 3;
  if (Points <= 14) return 4;
  if (Points <= 18) return 5;
  if (Points <= 24) return 6;
  return 7;
}

// For a picture cell Text is the image's path, escaped by the recursive call with a null
// description; Buf begins with the quote that closes the src attribute. Other text is escaped byte
// by byte, so UTF-8 sequences pass unchanged, matching the charset PageText declares.
std::string THTMLDoc::CellContent(const std::string& Text, const THTMLCell* Desc) {
  if (Desc && Desc->Kind == 1) {
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "\" width=%d height=%d>", Desc->PictureWidth, Desc->PictureHeight);
    return "<img src=\"" + CellContent(Text, nullptr) + Buf;
  }
  std::string Out;
  for (size_t i = 0; i < Text.size(); ++i) {
    char Ch = Text[i];
    switch (Ch) {
      // A line feed after a return is dropped; a lone one ends a line as a return does.
      case '\n':
        if (i == 0 || Text[i - 1] != '\r') Out += "<br>";
        break;
      case '\r': Out += "<br>"; break;
      case '"': Out += "&quot;"; break;
      case '&': Out += "&amp;"; break;
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      default: Out += Ch;
    }
  }
  return Out;
}

// A description alone keeps a row, even when all its texts are empty.
bool THTMLDoc::IsRowEmpty(const TExportGrid& Grid, int Row) {
  for (int c = 0; c < Grid.ColCount(); ++c) {
    const TExportCell& C = Grid.Cell(c, Row);
    if (!C.Text.empty() || C.Desc) return false;
  }
  return true;
}

// Appends to FLines without clearing it; PageText does that before the call.
void THTMLDoc::BuildTable(const TExportGrid& Grid) {
  // A first row of empty cells fixes the column widths, and their sum is the table's width:
  // columns of 40, 60 and 100 give 200.
  std::string WidthRow = "<tr>";
  int Total = 0;
  for (int c = 0; c < Grid.ColCount(); ++c) {
    WidthRow += "<td width=" + std::to_string(Grid.Width(c)) + "></td>";
    Total += Grid.Width(c);
  }
  WidthRow += "</tr>";
  FLines.push_back("<table align=\"center\" text=black width=" + std::to_string(Total) + " border=" +
                   std::to_string(Table.Border) + " cellspacing=" + std::to_string(Table.CellSpacing) + ">");
  FLines.push_back(WidthRow);
  for (int r = 0; r < Grid.RowCount(); ++r) {
    if (IsRowEmpty(Grid, r)) continue;
    FLines.push_back("<tr>");
    for (int c = 0; c < Grid.ColCount(); ++c) {
      const TExportCell& Cell = Grid.Cell(c, r);
      const THTMLCell* D = Cell.Desc;
      if (!D) {
        // The trailing break gives even an empty cell a line of content.
        FLines.push_back("<td>" + CellContent(Cell.Text, nullptr) + "<br></td>");
        continue;
      }
      std::string Bg = D->Background == Background ? "" : " bgcolor=" + HTMLColor(D->Background);
      std::string Text = Cell.Text;
      int Used = 1;
      // A cell spreads over the empty cells to its right, up to its Span and the grid's edge, and
      // stops at the first one holding text. With Span 3 at column 2, column 3 empty and column 4
      // filled, Used is 2.
      for (int k = 1; k < D->Span && c + k < Grid.ColCount(); ++k) {
        if (!Grid.Cell(c + k, r).Text.empty()) break;
        Text += ' ';
        ++Used;
      }
      std::string Span = Used > 1 ? " colspan=" + std::to_string(Used) : "";
      std::string Align = D->Alignment == 1 ? " align=right" : D->Alignment == 2 ? " align=center" : "";
      TFont& F = const_cast<TFont&>(D->Font);
      // Resolved to plain RGB first, so that a system colour that stands for black also matches
      // the test below and gets no attribute.
      TColor FontColor = ColorToRGB(F.GetColor());
      std::string Color = FontColor == TColor(0) ? "" : " color=" + HTMLColor(FontColor);
      TFontStyles S = F.GetStyle();
      std::string Open, Close;
      // Closing tags are put in front, so they nest in reverse: bold italic opens with "<b><i>"
      // and closes with "</i></b>".
      if (S.Contains(fsBold)) Open += "<b>", Close = "</b>" + Close;
      if (S.Contains(fsItalic)) Open += "<i>", Close = "</i>" + Close;
      if (S.Contains(fsUnderline)) Open += "<u>", Close = "</u>" + Close;
      if (S.Contains(fsStrikeOut)) Open += "<s>", Close = "</s>" + Close;
      FLines.push_back("<td" + Bg + Align + Span + "><font face=\"" + CellContent(F.GetName(), nullptr) + "\"" + Color +
                       " size=" + std::to_string(FontSize(F.GetSize())) + ">" + Open + CellContent(Text, D) + "<br>" +
                       Close + "</font></td>");
      // Skips the cells the colspan covers; the loop's own step moves past the last of them.
      // Emitting them as well would push the rest of the row to the right.
      c += Used - 1;
    }
    FLines.push_back("</tr>");
  }
  FLines.push_back("</table>");
}

// FLines is only working storage here: emptied before the table is built, so repeated calls don't
// pile up, and again once its lines are joined.
std::string THTMLDoc::PageText(const TExportGrid& Grid) {
  FLines.clear();
  BuildTable(Grid);
  std::string Out = "<html><head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
  Out += "<title>" + CellContent(Title, nullptr) + "</title>\r\n";
  Out += "</head><body bgcolor=" + HTMLColor(Background) + ">\r\n";
  for (const std::string& L : FLines) Out += L + "\r\n";
  Out += "</body></html>\r\n";
  FLines.clear();
  return Out;
}

void THTMLDoc::SaveGridToFile(const TExportGrid* Grid, const std::string& FileName) {
  if (!Grid) return;
  // The page is built in full before the file is touched. A null grid returns above, and no file
  // is written.
  std::string Text = PageText(*Grid);
  SaveFileSafely(FileName, [&](TStream* S) { S->WriteBuffer(Text.data(), int32_t(Text.size())); });
}

} // namespace qxreports
