// The report system's message section "QXReport" (103).
#pragma once

#include <string>

namespace qxreports {

constexpr int kReportSection = 103;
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
  capPage = 53,
  capDetailTitle = 81,
  capDetailLine = 82,
  msgError = 83,
  capYear = 84,
  capMonth = 85,
  capDay = 86,
  capOther = 87,
  msgDetailNeverFits = 124,
};

std::string ReportMsg(int Id);

} // namespace qxreports
