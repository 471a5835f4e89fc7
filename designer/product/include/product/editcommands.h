// The form designer's Edit commands, registered by menu item name and acting
// on the designed form in front: copy, cut, paste, delete, select all, align
// to grid, bring to front, send to back, modify to object default and the
// database container; the paste and object-default switches.
#pragma once

#include "rtl/classes.h"

namespace qxproduct {

// On while the designer pastes (the family's grids paste their columns by it)
// and while recorded object defaults are read into a component (the family's
// button keeps its caption and glyph): one switch, the forms' DesignerPasting.
bool& Pasting();
bool& ApplyingObjectDefaults();
// The current object-default group's values for the component's class (the
// inspector's routine).
bool ApplyObjectDefaults(TComponent* Component);

// The nearest multiple of Step (an exact half goes towards zero; Step 0: V).
int SnapToStep(int V, int Step);

void EditCopy(TObject* Sender);
void EditCut(TObject* Sender);
void EditPaste(TObject* Sender);
void EditDelete(TObject* Sender);
void EditSelectAll(TObject* Sender);
void EditAlignToGrid(TObject* Sender);
void EditBringToFront(TObject* Sender);
void EditSendToBack(TObject* Sender);
void EditModifyToObjectDefault(TObject* Sender);
void ViewDatabaseModule(TObject* Sender);

void RegisterEditCommands();

} // namespace qxproduct
