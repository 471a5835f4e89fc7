// The report's exports: HTML page, BIFF4 worksheet and text file over the export grid, and a
// page as a metafile file.
#include "reports/rptexport.h"

#include "reports/excelsheet.h"
#include "reports/exportgrid.h"
#include "reports/htmldoc.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"

namespace qxreports {

// Fills an export grid from a range of report pages and writes it as a web page, worksheet or
// plain text; a single page can also go out as a metafile. The grid exports share one path:
// TGridExport takes the report and file name, Run takes the page range, and the callback gets the
// grid and writes the file. The metafile export bypasses the grid and takes the page's bytes
// straight from the report.
void SaveToHTMLFile(TVisualReport* Report, const std::string& FileName, int From, int To) {
  TGridExport Export(Report, FileName);
  Export.Run(From, To, [&](const TExportGrid& Grid) {
    THTMLDoc Doc;
    Doc.Table.Border = 1;
    Doc.Table.CellSpacing = 2;
    Doc.SaveGridToFile(&Grid, FileName);
  });
}

void SaveToExcelFile(TVisualReport* Report, const std::string& FileName, int From, int To) {
  TGridExport Export(Report, FileName);
  Export.Run(From, To, [&](const TExportGrid& Grid) { WriteExcelSheet(Grid, FileName); });
}

void SaveToTXTFile(TVisualReport* Report, const std::string& FileName, int From, int To) {
  TGridExport Export(Report, FileName);
  Export.Run(From, To, [&](const TExportGrid& Grid) { WriteTextFile(Grid, FileName); });
}

void WriteTextFile(const TExportGrid& Grid, const std::string& FileName) {
  std::string Text = GridAsText(Grid, 6);
  SaveFileSafely(FileName, [&](TStream* S) { S->WriteBuffer(Text.data(), int32_t(Text.size())); });
}

bool PrintToWmfFile(TVisualReport* Report, const std::string& FileName, int Page) {
  if (FileName.empty()) return false;
  // The dot is looked for in the file name alone, so one in a folder name does not count:
  // "out.d/page" becomes "out.d/page.wmf", while "page.v2" stays unchanged.
  std::string Name = ExtractFileName(FileName).find('.') == std::string::npos ? FileName + ".wmf" : FileName;
  if (Page < 1 || Page > Report->TotalPages()) return false;
  std::string Emf = Report->PageAsEmf(Page);
  SaveFileSafely(Name, [&](TStream* S) { S->WriteBuffer(Emf.data(), int32_t(Emf.size())); });
  return true;
}

} // namespace qxreports
