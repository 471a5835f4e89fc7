// The rows of the message section "QXReport" (103), in the order the section lists them.
#include "reports/rptmsg.h"

#include "qxfw/qxmsgman.h"

namespace qxreports {

namespace {

// Holds the report texts and makes them available by number. The table feeds Rows, which the
// registrar at the end passes to the message framework under the report section, and ReportMsg
// later fetches a text by section and id. Ids are written out in each row and have gaps (15 is
// followed by 17), and one row carries -1, so a row's position says nothing about its id. Look
// texts up through ReportMsg, never by indexing the table. An id must keep its meaning, because
// callers ask by number and not by tag.
const qxfw::TMessageRow kRows[] = {
    {0, "capUpCaseNumber", "0123456789"},
    {1, "capLowCaseNumber", "0123456789"},
    {2, "capPoint", "Point"},
    {3, "capN10000", "*E4"},
    {4, "capN100000000", "*E8"},
    {5, "capN1000000000000", "*E12"},
    {6, "capUpCaseN10", "Ten"},
    {7, "capLowCaseN10", "Ten"},
    {8, "capUpCaseN100", "Hundred"},
    {9, "capLowCaseN100", "Hundred"},
    {10, "capUpCaseN1000", "Thousand"},
    {11, "capLowCaseN1000", "Thousand"},
    {12, "capZero", "zero"},
    {13, "capNegative", "Negative"},
    {14, "capYYMMDD", "YYMMDD"},
    {15, "capTime", "HHMM"},
    {17, "capLetter", "Letter"},
    {18, "capUser", "User"},
    {19, "msgPrinterNotHoldUp", "Sorry! Your Printer Does Not Hold Up "},
    {20, "capPaper", "Paper"},
    {21, "ErrDelete", "Delete Error"},
    {22, "ErrFree", "Free Error!"},
    {23, "msgWaitForCalculate", "Please Wait For the Calculation of Total Page Numbers!"},
    {24, "ErrGDI", "Internal Error( GDI object creation failed )"},
    {25, "msgWaitForPrint", "Please Wait For Printing the Report!"},
    {26, "msgWaitForArrange", "Please Wait For Reordering the Report!"},
    {27, "ErrFile", "File Operation Error or Not enough Disk Space! Please Exit Report Application!"},
    {28, "msgWaitForPutout", "Please Wait For the Putout of the Report!"},
    {29, "capGroup", "Group"},
    {30, "msgFieldNotFound", " Field not Found "},
    {31, "msgParentMustBePanel", "Parent of TRptSubPanel must be TRptPanel"},
    {32, "msgParentMustBeReport", "Parent of Report Panel must be TVisualReport!"},
    {33, "msgInvalidPrinterHandle", "Invalid Printer Handle"},
    {34, "msgCannotGetPrinterInfor", "Can not retrive printer information !"},
    {35, "msgInvalidPaperSize", "Invalid paper size !"},
    {36, "msgCannotConfigurePrinter", "Can not configure the printer"},
    {37, "capInterruption", "[Esc] Interruption"},
    {38, "warnPaperSizeChanged", "User defined papersize have changed.\r\nDo you really want to change it?"},
    {39, "capPaperSizeChanged", "PaperSizeChanged"},
    {40, "warnHeightInchInvalid", "User defined heightinch is invalid.\r\nWant to adjust it automatically?"},
    {41, "capPHeightInchInvalid", "HeightInchInvalid"},
    {42, "warnWidthInchInvalid", "User defined Widthinch is invalid.\r\nWant to adjust it automatically?"},
    {43, "capPWidthInchInvalid", "WidthInchInvalid"},
    // A report is saved only as an RTF file: the message names the refused extension between them.
    {44, "msgRtfExtension1", "A report is saved as an RTF document; the file extension "},
    {45, "msgRtfExtension2", " cannot be used: choose a name ending in .rtf"},
    {46, "msgWaitForConvert", "Please Wait For Converting to RTF"},
    {51, "capFullHeight", "FullHeight"},
    {52, "capFullWidth", "FullWidth"},
    {53, "capPage", "Page"},
    {54, "capTotalPage", "TotalPage"},
    {55, "capRatio", "Ratio"},
    {56, "capZoom", "Zoom"},
    {57, "capMove", "Move"},
    {60, "capCloseReport", "CloseReport"},
    {58, "capPrint", "Print"},
    {59, "capPageSetUp", "PageSetUp"},
    {-1, "capSaveToRtf", "SaveToRtf"},
    {61, "msgSubPanelCannotBeOnPageHeader", "SubPanel Can Not Be Put On PageHeader!"},
    {62, "msgProcedureExited", "The Procedure _QXReportScale has existed!"},
    {66, "titPageFooter0", "PageFooter0"},
    {67, "titPageDetail0", "PageDetail0"},
    {68, "titPageHeader0", "PageHeader0"},
    {69, "titVisualReport", "_VisualReport"},
    {70, "ErrInternal", "InternalError!"},
    {76, "capReportComponents", "ReportComponents"},
    {77, "capReport", "Report"},
    {81, "capDetailTitle", "DetailTitle..."},
    {82, "capDetailLine", "Auto Drawed Line..."},
    {83, "msgError", "Error!"},
    {84, "capYear", "Year"},
    {85, "capMonth", "Month"},
    {86, "capDay", "Day"},
    {87, "capOther", "[Other]"},
    {90, "capOldProc", "Use Old Proc"},
    {91, "capOverride", "Override"},
    {92, "capNewProc", "NewProc"},
    {93, "capCancel", "Cancel"},
    {94, "capRepProcManager", "RepProcManager"},
    {101, "capSaveToRtfFile", "SaveToRtfFile"},
    {102, "capBrowse", "Browse"},
    {103, "capOk", "Ok"},
    {104, "capFileName", "FileName"},
    {105, "capFrom", "From"},
    {106, "capTo", "To"},
    {107, "capSaveFile", "Save File"},
    {108, "capPageNum", "Page Number"},
    {109, "capLaunchWord", "Launch WinWord"},
    {110, "capSaveAll", "Save All"},
    {111, "capPages", "Pages"},
    {112, "capScaling", "Scaling By Printer"},
    {120, "capSaveToExcelFile", "SaveToExcelFile"},
    {121, "capLaunchExcel", "Launch Excel"},
    {122, "capSaveToExcel", "Save To Excel"},
    {123, "caSendingFax", "Sending Fax"},
    // A detail band taller than the page body stops the run; preview and print say so.
    {124, "msgDetailNeverFits", "The detail band is taller than the page body; the report cannot be printed."},
};

// Passes the rows on one at a time in table order, so a row added to the table is registered
// without any change here. The callback receives id, tag and text as separate arguments, and this
// function keeps no state, so calling it again would simply deliver the same rows again.
void Rows(const qxfw::TAddMessageRow& Add) {
  for (const qxfw::TMessageRow& R : kRows) Add(R.id, R.tag, R.text);
}

// This object exists for the effect of its constructor, which runs during static initialisation,
// so no explicit call registers the section. Keep it below the table: objects at namespace scope
// in one source file are initialised in the order of their definition, so the rows are ready
// whenever the registrar calls Rows.
const qxfw::TMessageSectionRegistrar Registrar("QXReport", kReportSection, Rows);

} // namespace

// Some messages are halves that the caller joins around a value, so their outer spaces matter.
// SaveToRtfFile puts the extension between 44 and 45: for ".doc" the result reads "the file
// extension .doc cannot be used", with the blanks coming from the end of the first row and the
// start of the second.
std::string ReportMsg(int Id) { return qxfw::MsgText(kReportSection, Id); }

} // namespace qxreports
