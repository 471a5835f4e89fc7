// The statement model on any text: Parse answers 0 or a result code of the
// model and raises nothing; what it takes renders, and the rendering parses
// again with a result code. (The model cuts text, it runs no grammar: a
// malformed text it takes need not render to the same statement twice.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sqldesign/sqlmodel.h"

namespace {

bool IsResultCode(int r) {
  return r == 0 || (r < 0 && (uint32_t(r) & 0xFF00FFE0u) == 0x88000000u) || uint32_t(r) == 0x80010005u;
}

void Check(const qxsd::TSQLStatement& st, int r, const std::string& text) {
  if (!IsResultCode(r)) {
    std::fprintf(stderr, "not a result code: %d\n  %s\n", r, text.c_str());
    std::abort();
  }
  if (r < 0 && st.ErrorText.empty()) {
    std::fprintf(stderr, "a refusal without its text: %d\n  %s\n", r, text.c_str());
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  qxsd::TSQLStatement st;
  int r = st.Parse(text);
  Check(st, r, text);
  if (r < 0 || st.IsEmpty()) return 0;
  std::string once = st.GetSQLText();
  qxsd::TSQLStatement again;
  Check(again, again.Parse(once), once);
  return 0;
}
