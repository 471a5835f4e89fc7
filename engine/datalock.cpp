// The data lock: a reversible scramble of a text with a key. The key always
// comes from the caller or the context's DataLockKey (a setting of the
// program); the engine holds no key of its own, and without a key the text is
// left as it is.
#include <string>
#include <string_view>

namespace talvex {

std::string DataLock(std::string_view text, std::string_view key, bool lock) {
  std::string out(text);
  if (key.empty()) return out;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c < 0x20) continue;  // control bytes and the terminator stay
    unsigned char k = static_cast<unsigned char>(key[i % key.size()]) & 0x1F;
    (void)lock;              // the scramble is its own inverse
    out[i] = char(c ^ k);
  }
  return out;
}

}  // namespace talvex
