// The report system's message section "QXReport" (103).
#pragma once

#include <string>

namespace qxreports {

// Names the report system's messages and captions by number and declares the lookup that turns
// such a number into its text.
constexpr int kReportSection = 103;
// Unscoped with int beneath, so a name passes to ReportMsg without a cast; each value is explicit,
// so reordering entries renumbers nothing.
enum : int {
  msgWaitForCalculate = 23,
  msgWaitForPrint = 25,
  msgWaitForArrange = 26,
  ErrFile = 27,
  msgWaitForPutout = 28,
  capGroup = 29,
  msgFieldNotFound = 30,
  msgParentMustBePanel = 31,
  msgParentMustBeReport = 32,
  capInterruption = 37,
  warnPaperSizeChanged = 38,
  warnHeightInchInvalid = 40,
  warnWidthInchInvalid = 42,
  msgRtfExtension1 = 44,
  msgRtfExtension2 = 45,
  msgWaitForConvert = 46,
  capFullHeight = 51,
  capFullWidth = 52,
  capPage = 53,
  capTotalPage = 54,
  capRatio = 55,
  capZoom = 56,
  capMove = 57,
  capPrint = 58,
  capPageSetUp = 59,
  capCloseReport = 60,
  // The one negative id here, which the int base can hold.
  capSaveToRtf = -1,
  msgSubPanelCannotBeOnPageHeader = 61,
  msgProcedureExists = 62,
  capSaveToExcel = 122,
  capSendingFax = 123,
  capDetailTitle = 81,
  capDetailLine = 82,
  msgError = 83,
  capYear = 84,
  capMonth = 85,
  capDay = 86,
  capOther = 87,
  msgDetailNeverFits = 124,
};

// Takes a plain int, so the compiler accepts numbers outside the enum too.
std::string ReportMsg(int Id);

} // namespace qxreports
