// The statement model on any text: Parse answers 0 or a result code of the
// model and raises nothing; what it takes renders to a text that parses again
// and renders the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sqldesign/sqlmodel.h"

namespace {

bool IsResultCode(int r) {
  return r == 0 || (r < 0 && (uint32_t(r) & 0xFF00FFE0u) == 0x88000000u) || uint32_t(r) == 0x80010005u;
}

[[noreturn]] void Fail(const char* what, const std::string& a, const std::string& b) {
  std::fprintf(stderr, "%s\n  %s\n  %s\n", what, a.c_str(), b.c_str());
  std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  qxsd::TSQLStatement st;
  int r = st.Parse(text);
  if (!IsResultCode(r)) Fail("not a result code", text, std::to_string(r));
  if (r < 0) {
    if (st.GetErrorText().empty()) Fail("a refusal without its text", text, std::to_string(r));
    return 0;
  }
  if (st.IsEmpty()) return 0;
  std::string once = st.GetSQLText();
  qxsd::TSQLStatement again;
  int r2 = again.Parse(once);
  if (r2 < 0) Fail("the rendering does not parse again", text, once + "\n  " + again.GetErrorText());
  std::string twice = again.GetSQLText();
  if (twice != once) Fail("the rendering changes when parsed again", once, twice);
  return 0;
}
