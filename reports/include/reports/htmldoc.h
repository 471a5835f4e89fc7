// The HTML page of a report: the export grid written as one centred table, a first row fixing
// the column widths, then one table row per non-empty grid row with each cell's font, colour,
// alignment and span; pictures as img tags pointing at the JPEG files beside the page.
#pragma once

#include <string>
#include <vector>

#include "reports/exportgrid.h"

namespace qxreports {

struct THTMLTable {
  TColor BGColor = TColor(0);
  int Border = 0;
  int CellSpacing = 0;
  void Assign(const THTMLTable& Source) {
    BGColor = Source.BGColor;
    Border = Source.Border;
    CellSpacing = Source.CellSpacing;
  }
};

class THTMLDoc {
 public:
  TColor Background = TColor(0xFFFFFF);
  THTMLTable Table;
  std::string Title;

  // The page's text (lines ended by CR LF), and the page written to a file (raises the file
  // errors); nothing for a nil grid.
  std::string PageText(const TExportGrid& Grid);
  void SaveGridToFile(const TExportGrid* Grid, const std::string& FileName);

  // RRGGBB of a colour (system colours resolved), no "#".
  static std::string HTMLColor(TColor Color);
  // A cell's content: an img tag for a picture, else the text with the HTML characters escaped
  // and line ends as "<br>".
  static std::string CellContent(const std::string& Text, const THTMLCell* Desc);
  // The font size 1..7 of a size in points.
  static int FontSize(int Points);

 private:
  void BuildTable(const TExportGrid& Grid);
  static bool IsRowEmpty(const TExportGrid& Grid, int Row);
  std::vector<std::string> FLines;
};

} // namespace qxreports
