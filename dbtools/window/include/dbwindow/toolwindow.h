// What the database tools' windows share: a window hands itself to the
// designer's root-component list (never designed or frozen) and takes the
// environment's interface font.
#pragma once

#include <type_traits>

#include "ui/controls.h"

class TForm;
class TPopupMenu;

namespace qxdbw {

// A component of Owner named Name; a control also takes Parent (when given).
template <class T>
T* PlaceComponent(TComponent* Owner, TWinControl* Parent, const char* Name) {
  auto* C = new T(Owner);
  C->SetName(Name);
  if constexpr (std::is_base_of_v<TControl, T>) {
    if (Parent) C->SetParent(Parent);
  }
  return C;
}

// Frees an object made without an owner when the scope ends (components go by Free, never delete).
template <class T>
struct TFreeAtEnd {
  T* Object;
  explicit TFreeAtEnd(T* AObject) : Object(AObject) {}
  ~TFreeAtEnd() {
    if (Object) Object->Free();
  }
  TFreeAtEnd(const TFreeAtEnd&) = delete;
  TFreeAtEnd& operator=(const TFreeAtEnd&) = delete;
  T* operator->() const { return Object; }
};

// The designer link's AddRootComponent when QX20's main window has one, then the
// interface font's name and character set.
void AnnounceToolWindow(TForm* Form);
// A tool window's control shows its popup menu at a point of its inside (the context-menu event of a
// right click or the menu key), the control being the menu's popup component.
void PopUpControlMenu(TControl* Control, TPopupMenu* Menu, TPoint ClientPos);

} // namespace qxdbw
