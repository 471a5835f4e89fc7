// The project desktop: which designed forms were open, kept in the project
// file (record "Project Desktop Data", kind S) so that a project the
// environment closes and reopens itself comes back with the same forms.
#pragma once

#include <memory>

#include "rtl/classes.h"

namespace qxshell {

class TQXProjectDesktop : public TObject {
 public:
  TQXProjectDesktop();
  ~TQXProjectDesktop() override;
  // One line per open form: store name, ":" and kind letter.
  TStringList* Items() const { return FItems.get(); }
  // False when the project file has no desktop record.
  bool Load();
  void Save();
  // Lists the open designed forms (global forms left out) and saves.
  void Capture();
  // Loads and opens the listed forms that still exist and are not open.
  void Restore();

 private:
  std::unique_ptr<TStringList> FItems;
};

// Both act only while a project is open.
void SaveProjectDesktop();
void RestoreProjectDesktop();

} // namespace qxshell
