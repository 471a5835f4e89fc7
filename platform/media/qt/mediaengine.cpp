// The media engine the devices play through: Qt Multimedia's, in its own module
// (libqxmediaqt.so) loaded when the first device opens; and the layer's event-loop wait.
#include <memory>

#include "eventwait.h"
#include "media/mci.h"
#include "rtl/dynlib.h"

namespace qx::media {

namespace {

using TCreateEngine = TMediaEngine* (*)();

// The module's entry, found once: beside the program, or in the programs' folder of the build
// tree for a program of its tests folder. Null when the module is not there.
TCreateEngine EngineEntry() {
  static const TCreateEngine entry = [] {
    auto* lib = new TDynLib; // kept for the program's life: its engines' code lives there
    const std::string dir = ExecutableDir();
    for (const std::string& path : {dir + "libqxmediaqt.so", dir + "../bin/libqxmediaqt.so"})
      if (lib->Load(path)) return reinterpret_cast<TCreateEngine>(lib->Symbol("qx_media_engine_create"));
    return TCreateEngine(nullptr);
  }();
  return entry;
}

} // namespace

std::unique_ptr<TMediaEngine> CreateMediaEngine() {
  TCreateEngine create = EngineEntry();
  return std::unique_ptr<TMediaEngine>(create ? create() : nullptr);
}

bool WaitInEventLoop(const std::function<bool()>& Done, int Ms) { return qt::WaitInEventLoop(Done, Ms); }

} // namespace qx::media
