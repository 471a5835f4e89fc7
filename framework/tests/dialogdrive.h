// Drives modal dialogs from inside their loop: waits for the modal form of a
// class, then acts on it; clicks arrive as posted mouse messages.
#pragma once

#include <QTimer>
#include <functional>

#include "ui/forms.h"
#include "ui/messages.h"

namespace fwtest {

template <class F>
F* ModalForm() {
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    if (auto* f = dynamic_cast<F*>(Screen->CustomForms(i)); f && f->FormState().Contains(fsModal)) return f;
  return nullptr;
}

// Runs Act against the modal dialog once its loop runs; several steps may be
// queued, each after the previous one.
template <class F>
void WhenShown(std::function<void(F*)> act) {
  QTimer::singleShot(0, [act] {
    F* f = ModalForm<F>();
    if (!f) {
      WhenShown<F>(act); // not shown yet: try on the next turn of the loop
      return;
    }
    act(f);
  });
}

inline void ClickAt(TWinControl* c) {
  PostMessage(c->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessage(c->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

} // namespace fwtest
