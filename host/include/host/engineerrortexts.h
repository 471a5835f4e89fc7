// The default texts of the command language's error codes: the engine's codes
// 63 to 159, the host's codes 2001 to 2119 and the fallback row 1000. The one
// copy of these texts: the program registers them as a message section, and
// the console harness (tools/qxrun) reads them directly. Header only, with no
// dependency, so that a harness can take it without the program's libraries.
#pragma once

#include <string>
#include <vector>

namespace qxhost {

struct TEngineErrorRow {
  int code;
  const char* text;
};

constexpr int kEngineErrorSection = 182;
constexpr const char* kEngineErrorSectionName = "EngineError";
constexpr int kNoSuchErrorCode = 1000;

// The rows in their registration order.
inline const std::vector<TEngineErrorRow>& EngineErrorRows() {
  static const std::vector<TEngineErrorRow> rows = {
#include "host/engineerrortexts.inc"
  };
  return rows;
}

// Codes that are looked up by number; any other code gets the fallback text.
inline bool IsKernelErrorCode(int code) { return (code > 62 && code < 160) || (code > 2000 && code < 2120); }

// The row's tag: engine codes in three digits ("063"), host codes in at least
// four ("2001"), the fallback row "NoSuchErrorCode".
inline std::string EngineErrorTag(int code) {
  if (code == kNoSuchErrorCode) return "NoSuchErrorCode";
  std::string digits = std::to_string(code < 0 ? -code : code);
  size_t width = code < 1000 ? 3 : 4;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return code < 0 ? "-" + digits : digits;
}

// The fallback pattern ("No message for code %d.") with the code in place of
// its one placeholder.
inline std::string FormatNoSuchErrorCode(const std::string& pattern, int code) {
  std::string out = pattern;
  size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(code));
  return out;
}

// The default text of a code, without the message manager: the row's text,
// or the fallback text with the code for a code that has no row.
inline std::string DefaultKernelErrorText(int code) {
  const char* fallback = "";
  for (const TEngineErrorRow& r : EngineErrorRows()) {
    if (r.code == code && code != kNoSuchErrorCode) return r.text;
    if (r.code == kNoSuchErrorCode) fallback = r.text;
  }
  return FormatNoSuchErrorCode(fallback, code);
}

} // namespace qxhost
