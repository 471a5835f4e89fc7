// The exports of a report's pages: the export grid behind the HTML page, the BIFF4 worksheet and
// the text file, the RTF document, a page as a metafile file, and the fax. Each runs the report
// once more for the pages From..To (To of 0 or less: to the last page) while band rendering hands
// every printed item to it; file errors raise the class library's file errors.
#pragma once

#include <string>

namespace qxreports {

class TVisualReport;
class TExportGrid;

// The HTML page (one centred table, pictures as JPEG files in "<name>_img/" beside it).
void SaveToHTMLFile(TVisualReport* Report, const std::string& FileName, int From, int To);
// The BIFF4 worksheet (every cell a text label).
void SaveToExcelFile(TVisualReport* Report, const std::string& FileName, int From, int To);
// The plain text file (each grid column a fixed number of characters).
void SaveToTXTFile(TVisualReport* Report, const std::string& FileName, int From, int To);
// The text file of a filled export grid (CR LF lines, six pixels a character).
void WriteTextFile(const TExportGrid& Grid, const std::string& FileName);
// The RTF document (".rtf" added to a name without an extension; any other extension is refused
// with a message). ScalingByPrinter keeps the page inside the printer's printable area. False
// when nothing was written (refused name, pages outside 1..total, an aborted run).
bool SaveToRtfFile(TVisualReport* Report, const std::string& FileName, int From, int To, bool ScalingByPrinter = false);
// Page N as an enhanced metafile file (".wmf" added to a name without a "."); false when nothing
// was written (empty name, page out of range).
bool PrintToWmfFile(TVisualReport* Report, const std::string& FileName, int Page);

} // namespace qxreports
