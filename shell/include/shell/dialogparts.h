// What the environment's dialogs share: a control made on its parent, a
// modal show that switches the system window's short cuts off for its length,
// the INI file dialogs of their exchanges and the two-column grids' widths.
#pragma once

#include <array>
#include <string>

#include "ui/controls.h"
#include "ui/grids.h"

class TForm;
class TButton;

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

// The cell events of a manager dialog's grid.
struct TManagerGridEvents {
  TSelectCellEvent SelectCell;
  TNotifyEvent Exit;
  TKeyEvent KeyDown;
  TDrawCellEvent DrawCell;
};
// The editable grid of two columns (one title row, rows of 20 pixels, a
// vertical scroll bar, no range selection) filling a manager dialog's client area.
TStringGrid* MakeManagerGrid(TWinControl* Parent, TComponent* Owner, const TManagerGridEvents& Events);

// The buttons of a manager dialog, in the order Save, Cancel, Import, Export, Reset.
using TManagerButtons = std::array<TButton*, 5>;
// Makes them on Panel with their captions, names btnSave ... btnReset and the
// same size; Cancel cancels the dialog, the others call their events.
TManagerButtons MakeManagerButtons(TWinControl* Panel, TComponent* Owner, const std::array<std::string, 5>& Captions,
                                   TNotifyEvent OnSave, TNotifyEvent OnImport, TNotifyEvent OnExport,
                                   TNotifyEvent OnReset);

} // namespace qxshell
