// The engine library as a program binds it: libtalvex32.so loaded by absolute
// path from a folder (the program's own by default), its start and end exports,
// the neutral answer of host services nobody serves, and the text of a result
// value. Nothing here needs the rest of the system, so console tools share it.
#pragma once

#include <string>

#include "rtl/dynlib.h"
#include "talvex/context.h"

namespace qxhost {

constexpr const char* kEngineLibraryName = "libtalvex32.so";

class TEngineLibrary {
 public:
  // Loads Folder/libtalvex32.so (the program's folder when Folder is empty) and
  // binds newthread and delthread. False with LastError when the library does
  // not load or lacks an export; a library without its exports stays loaded
  // until Unload.
  bool Load(const std::string& Folder = "");
  void Unload();
  bool Loaded() const { return FLib.Loaded(); }
  const std::string& LastError() const { return FError; }
  const std::string& Path() const { return FLib.Path(); }
  newthread_t NewThread = nullptr;
  delthread_t DelThread = nullptr;

 private:
  TDynLib FLib;
  std::string FError;
};

// The answer of a host service whose subsystem does not serve it (yet): nil,
// 0, false; a text slot reads it as the nil text.
extern "C" intptr_t NeutralHostService();

// Writes NeutralHostService into every host service slot and data-base slot
// that is still nil (the reserved slots stay nil).
void FillNeutralHostSlots(TEngineContext* Ctx);

// The text of an engine result: 'N' in the general float form (15 significant
// digits), 'L' its first character, 'C' and 'D' the text; other letters and a
// nil value give an empty text.
std::string EngineResultText(char Type, const void* Value);

} // namespace qxhost
