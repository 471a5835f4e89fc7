// Message section 105 "QXDataBase": every text the data layer shows or raises.
#pragma once

#include <string>
#include <vector>

#include "qxfw/qxmsgman.h"

constexpr int kQXDataBaseSection = 105;
constexpr const char* kQXDataBaseSectionName = "QXDataBase";

// The rows in the order the section lists them (96 rows; ids 2, 13 and 89 do not exist).
const std::vector<qxfw::TMessageRow>& QXDataBaseRows();
// The current text of a row of section 105.
std::string DBMsg(int Id);
// The row used as a format pattern.
std::string DBMsgFmt(int Id, const std::vector<qxfw::TFormatArg>& Args);
