// The statement model on any text: Parse answers 0 or a result code of the
// model and raises nothing; what it takes renders, the rendering is taken
// again and renders to the same text (the rendering is stable).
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
  const std::string once = st.GetSQLText();
  qxsd::TSQLStatement again;
  const int r2 = again.Parse(once);
  Check(again, r2, once);
  if (r2 < 0) {
    std::fprintf(stderr, "the rendering is refused: %s\n  text:      %s\n  rendering: %s\n", again.ErrorText.c_str(),
                 text.c_str(), once.c_str());
    std::abort();
  }
  const std::string twice = again.GetSQLText();
  if (twice != once) {
    std::fprintf(stderr, "the rendering is not stable\n  text:  %s\n  once:  %s\n  twice: %s\n", text.c_str(),
                 once.c_str(), twice.c_str());
    std::abort();
  }
  return 0;
}
