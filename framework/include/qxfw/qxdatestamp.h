// Compact date-time stamps "YYYYMMDD" optionally followed by hour, minute,
// second and milliseconds (two digits or more each), and a list of integers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/classes.h"

namespace qxfw {

// Date-times are days since 1899-12-30 with the time as the fraction.
using TDateTime = double;

TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

std::string DateToStamp(TDateTime dt);
std::string DateTimeToStamp(TDateTime dt);
std::string SetStampTime(const std::string& stamp, TDateTime dt);
// Raise EConvertError for parts that are no numbers or no valid date.
TDateTime StampToDate(const std::string& stamp);
TDateTime StampToTime(const std::string& stamp);
TDateTime StampToDateTime(const std::string& stamp);
std::string NormalizeStamp(const std::string& stamp);

// A list of 32-bit integers held as the items of a TList.
class TExList : public TList {
  QX_CLASS(TExList, TList)
  TExList() = default;
  // Raise EListError out of range.
  int32_t GetItem(int index) const;
  void PutItem(int index, int32_t value);
  virtual int Add(int32_t value);
  // Ascending as signed 32-bit integers.
  void Sort();
};

} // namespace qxfw
