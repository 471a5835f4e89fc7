// The per-form short-cut registry of the controls' hot keys, and the memory of
// the input method last used in a text control.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/messages.h"

class TCustomForm;

namespace qxforms {

// Modes a handler is asked in: 2 exclusive (claim keys the focused editor
// needs), 1 query (is this short cut yours?), 0 act.
enum : int { scmAct = 0, scmQuery = 1, scmExclusive = 2 };
using TShortCutHandler = bool (*)(TComponent* Control, TShortCut ShortCut, int Mode);

// Registers Control's handler on Control's form (nothing when it has none);
// a second registration of the control replaces its handler.
void RegisterShortCut(TShortCutHandler Handler, TComponent* Control);
// A form drops all its registrations; a control its own one.
void UnregisterShortCuts(TComponent* FormOrControl);
// Mode 2, then (when nothing claimed) mode 0; answers the mode-0 result.
bool FormShortCutKeyDown(TCustomForm* Form, uint16_t Key, TShiftState Shift);
// False when a mode-2 handler claims the key; else the mode-1 answer.
bool ControlShortCutKeyDown(TControl* Control, uint16_t Key, TShiftState Shift);
// Number of registrations of a form (0 when it has no entry).
int ShortCutCount(TCustomForm* Form);
// The unit's end: later calls do nothing.
void FinishShortCuts();

// The input method last used in a text control. On Linux the input method is
// the desktop's: the list of installed ones is the screen's, and the current
// one is the locale's.
class TQXImeManager {
 public:
  // Kept only when Name is one of the installed input methods.
  void SetImeName(const std::string& Name);
  const std::string& GetImeName() const { return FImeName; }
  // The screen's installed input methods, or the locale's alone when the
  // screen lists none.
  std::vector<std::string> InstalledImes() const;
  // The input method of the current locale (LC_ALL, LC_CTYPE, LANG; "C").
  static std::string LocaleIme();
  // What a text control with CE on takes on entry: the kept name, else the
  // project's default when installed, else the first installed one.
  std::string ImeForEntry(bool CE) const;

 private:
  std::string FImeName;
};
TQXImeManager& ImeManager();

} // namespace qxforms
