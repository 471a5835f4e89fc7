// What the environment's dialogs share: a control made on its parent, and a
// modal show that switches the system window's short cuts off for its length.
#pragma once

#include "ui/controls.h"

class TForm;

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

} // namespace qxshell
