// Locked controls of a designed form: the kit's lock list filled from the
// additional property "QxLocked" in design state and from the published
// "Moveable" in move state (never mixed), the Edit command
// "menuEditLockControl" with its caption and check mark, and the inspector's
// virtual property "QXLocked".
#pragma once

#include "rtl/classes.h"

class TControl;

namespace qxforms {
class TQXCustomForm;
}

namespace qxproduct {

class TQXCustomDesigner;

enum class TLockMode { Design, Move };

// Adds to the form designer's lock list every control of the form that is
// locked in that mode; unlocks nothing.
void ApplyFormLocks(qxforms::TQXCustomForm* Form, TLockMode Mode);
// Adds the control to (or removes it from) its form designer's lock list.
void SetControlLocked(TControl* Control, bool Lock);
// The same, only while the control is designed.
void SetControlLockedWhenDesigning(TControl* Control, bool Lock);
// The control's published "Moveable"; true for a class without one.
bool GetMoveable(TControl* Control);
// "QxLocked" of a component of the designer's form.
bool ReadComponentLock(TQXCustomDesigner* Designer, TComponent* Component);
void WriteComponentLock(TQXCustomDesigner* Designer, TComponent* Component, bool Locked);

// "menuEditLockControl" on the designed form in front.
void LockControlCommand(TObject* Sender);
// The menu item's caption and check mark for a reference control.
void UpdateLockMenuItem(TQXCustomDesigner* Designer, TComponent* Reference);

// The command, the select hook, the lock-change procedure and "QXLocked".
void RegisterLockCommands();

} // namespace qxproduct
