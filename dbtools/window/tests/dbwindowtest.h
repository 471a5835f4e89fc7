// What the database tools' window tests share: the DBF cases of the tools'
// core, a designed main form for the state switches, and the switch itself
// without the hooks of other units.
#pragma once

#include <utility>

#include "dbtoolstest.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"

namespace dbwindowtest {

class TMainForm : public qxfw::TNewRootForm {
  QX_CLASS(TMainForm, qxfw::TNewRootForm)
  using qxfw::TNewRootForm::TNewRootForm;
};

// Switches the system into design and back to run, as QX20 does, with a main form.
inline void SwitchStateTwice() {
  auto* Main = new TMainForm(Application);
  Application->SetMainForm(Main);
  qxfw::TSystemHooks Hooks = std::exchange(qxfw::SystemHooks(), qxfw::TSystemHooks{});
  qxfw::SetSystemState(qxfw::ssDesign);
  qxfw::SetSystemState(qxfw::ssRun);
  qxfw::SystemHooks() = Hooks;
  Application->ProcessMessages();
  Application->SetMainForm(nullptr);
  Main->Free();
}

} // namespace dbwindowtest
