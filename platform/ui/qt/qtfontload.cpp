// The font configuration read ahead (ui/fontload.h): fontconfig's current configuration, which
// Qt's font database takes when it first needs fonts, is made on a thread of its own.
// fontconfig makes its current configuration once for all threads: a caller that comes while
// it is being read reads it too and keeps the first one made.
#include <fontconfig/fontconfig.h>

#include <thread>

#include "ui/fontload.h"

namespace {

struct TFontLoad {
  std::thread Reader;
  ~TFontLoad() {
    if (Reader.joinable()) Reader.join();
  }
};

TFontLoad& FontLoad() {
  static TFontLoad Load;
  return Load;
}

} // namespace

void LoadFontConfigurationAhead() {
  TFontLoad& L = FontLoad();
  if (L.Reader.joinable()) return;
  L.Reader = std::thread([] { FcInit(); });
}
