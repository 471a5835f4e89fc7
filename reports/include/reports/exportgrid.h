// The export grid: the report's pages From..To turned into a table of cells for the HTML page,
// the BIFF4 worksheet and the text file. While the report generates its pages once more, every
// printed label, field, total, variable, detail-title column, image, chart and bar code hands its
// text (or a JPEG picture written beside the export file) to a cell: the column from the
// component's designed x position, the row from its printed top. After the run the grid holds the
// pixel width of every column.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/visrep.h"
#include "ui/graphics.h"

namespace qxreports {

// The description of a cell: what the component that wrote it last looks like.
struct THTMLCell {
  virtual ~THTMLCell() = default;
  uint8_t Kind = 0; // 0 text, 1 picture
  int PictureHeight = 0, PictureWidth = 0;
  int Span = 1;
  uint8_t Alignment = 0; // 0 left, 1 right, 2 centre
  TColor Background = TColor(0xFFFFFF);
  TFont Font;
};

// One report component: its x and y inside its band, its column, its picture file.
struct TComponentInfo : THTMLCell {
  TControl* Component = nullptr;
  int X = 0, Y = 0, Column = 0;
  std::string PictureFile;
};

// One column of a detail title or detail line.
struct TDetailTitleInfo : THTMLCell {
  TControl* Component = nullptr;
  int Column = 0;
};

// A cell of the grid: the texts that landed in it, appended, and the last writer's description.
struct TExportCell {
  std::string Text;
  THTMLCell* Desc = nullptr;
};

// The grid: rows of cells (every row ColCount() wide) and, as its last row, the column widths.
class TExportGrid {
 public:
  int ColCount() const { return FColCount; }
  int RowCount() const { return int(FRows.size()); }
  const TExportCell& Cell(int Col, int Row) const { return FRows[size_t(Row)][size_t(Col)]; }
  // Grows the grid to hold the cell, appends the text and sets the description.
  void SetCell(int Col, int Row, const std::string& Text, THTMLCell* Desc);
  // The width row (pixels per column).
  std::vector<int> Widths;
  int Width(int Col) const { return Col < int(Widths.size()) ? Widths[size_t(Col)] : 0; }
  // A row whose cells all have empty texts.
  bool IsTextRowEmpty(int Row) const;

 private:
  int FColCount = 1;
  std::vector<std::vector<TExportCell>> FRows{std::vector<TExportCell>(1)};
};

// The run of an export over the pages From..To: an export sink that fills the grid while the
// report generates each page once more, then hands the grid to a format writer.
class TGridExport : public IReportExportSink {
 public:
  TGridExport(TVisualReport* Report, const std::string& FileName);
  ~TGridExport() override;

  // Steps of the run: the columns, the pages (To of 0 or less: the last page), the width row.
  // Nothing happens when the report has no detail band. Writer gets the filled grid.
  void Run(int From, int To, const std::function<void(const TExportGrid&)>& Writer);

  // The column positions after thinning, and the components' descriptions (for tests).
  const std::vector<int>& Positions() const { return FPositions; }
  TComponentInfo* FindComponentInfo(TControl* C) const;
  const TExportGrid& Grid() const { return FGrid; }
  // The folder name of the pictures ("sales_img/" for sales.htm) and how many were written.
  const std::string& PictureFolderName() const { return FPictureFolderName; }
  int PictureCount() const { return FPictureCounter; }

  // The sink.
  void ExportControlText(TControl* C, const TRect& R, const std::string& Text, int Page) override;
  void ExportDetailTitle(TControl* C, const TRect& R, TAlignment A, const std::string& Text, int Page) override;
  void ExportPicture(TControl* C, const TRect& R, int Page) override;

  // Column preparation (public for the thinning cases).
  void PrepareExportColumns();
  static void AddColumnPosition(std::vector<int>& Positions, int X);
  static void ThinPositions(std::vector<int>& Positions, int CellWidth);

 private:
  void CollectExportComponents(TWinControl* Parent, int OffsetX, int OffsetY);
  void PageChange();
  void UpdateCellSpan(TComponentInfo* Info);
  void ForcePictureFolder();
  std::string NewPictureName();
  void SaveBitmapAsJpeg(TBitmap& Bitmap, const std::string& RelativeName);

  TVisualReport* FReport;
  std::string FFileName;
  TExportGrid FGrid;
  std::vector<int> FPositions;
  std::vector<std::unique_ptr<TComponentInfo>> FInfos;
  std::map<TControl*, TComponentInfo*> FInfoOf;
  std::vector<std::unique_ptr<TDetailTitleInfo>> FTitles;
  int FRowOffset = 0, FPageMarker = 1, FHighestRow = 0, FLastColumnWidth = 0;
  std::string FPictureFolder, FPictureFolderName;
  int FPictureCounter = 0;
  bool FPictureFolderMade = false;
};

// The text file of a filled grid: each kept row a line ended by CR LF, each column (width div
// CharWidth) characters.
std::string GridAsText(const TExportGrid& Grid, int CharWidth = 6);
// Text filled to N characters: right (1) spaces in front, centre (2) half in front, else behind;
// a text of N or more characters stays whole.
std::string PadCellText(const std::string& Text, int N, int Alignment);

} // namespace qxreports
