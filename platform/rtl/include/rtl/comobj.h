// The exception of automation objects and of the data drivers' safe calls.
#pragma once

#include <cstdint>
#include <string>

#include "rtl/sysutils.h"

// A failure an automation server or a driver reported: its description as the
// message, the result code, the failure's source and its help reference.
class EOleException : public Exception {
  QX_CLASS(EOleException, Exception)
  EOleException(const std::string& Msg, int32_t Code, const std::string& Src, const std::string& HelpFile = {},
                int Ctx = 0)
      : Exception(Msg), ErrorCode(Code), Source(Src), HelpFile(HelpFile) {
    HelpContext = Ctx;
  }
  int32_t ErrorCode = 0;
  std::string Source;
  std::string HelpFile;
};
