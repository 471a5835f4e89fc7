// What the environment's dialogs share: a control made on its parent, a
// modal show that switches the system window's short cuts off for its length,
// the INI file dialogs of their exchanges and the two-column grids' widths.
#pragma once

#include <string>

#include "ui/controls.h"

class TForm;
class TCustomGrid;

namespace qxshell {

// A control of class T owned by Owner, named and placed on Parent.
template <class T>
T* MakeControl(TWinControl* Parent, TComponent* Owner, const char* Name) {
  T* C = new T(Owner);
  C->SetName(Name);
  C->SetParent(Parent);
  return C;
}

// Shows Dialog modally with the system window's short cuts off, on again
// however the show ends; answers the modal result.
int ShowModalWithoutShortCuts(TForm* Dialog);
// The same, then the dialog is freed however the show ends.
int ShowModalAndFree(TForm* Dialog);

// The file dialog of an INI export (Save: asks before overwriting) or import
// (an existing file): filter "INI File|*.ini|All File|*.*", extension "INI".
// Answers the chosen file, empty when the dialog was cancelled.
std::string ChooseIniFile(TComponent* Owner, const std::string& Title, bool ForSave);

// A grid of two columns fitted to its width: the first at most the client
// width less 3, the second the rest less 1.
void FitTwoColumns(TCustomGrid* Grid);

} // namespace qxshell
