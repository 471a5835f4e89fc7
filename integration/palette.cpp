// The palette registration: section 112 "ComponentPalette" grows a row per
// page name as the page routines register their classes, and the designer
// kit's registration procedure receives each page under its caption.
#include "integration/palette.h"

#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/compreg.h"
#include "rtl/sysutils.h"

namespace qxintegration {

namespace {

struct TPaletteState {
  std::vector<std::string> Names;
  TRegisterComponentsProc Saved;
  bool Registered = false;
};

TPaletteState& State() {
  static TPaletteState S;
  return S;
}

int IndexOfPage(const std::string& Page) {
  const std::vector<std::string>& names = State().Names;
  for (size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], Page)) return int(i);
  return -1;
}

void ListPaletteRows(const qxfw::TAddMessageRow& Add) {
  const std::vector<std::string>& names = State().Names;
  for (size_t i = 0; i < names.size(); ++i) Add(int(i), names[i], names[i]);
}

struct TPaletteUnit {
  TPaletteUnit() {
    qxfw::RegisterMessageSection("ComponentPalette", kComponentPaletteSection, &ListPaletteRows);
    qxfw::RegisterStartUpProc(&RegisterPalettePages);
  }
} gPaletteUnit;

} // namespace

const std::vector<std::string>& PalettePageNames() { return State().Names; }

void PaletteRegisterComponents(const std::string& Page, const std::vector<TClass>& Classes) {
  int index = IndexOfPage(Page);
  if (index < 0) {
    State().Names.push_back(Page);
    index = int(State().Names.size()) - 1;
    qxfw::ReleaseMessageSection(kComponentPaletteSection);
  }
  std::string caption;
  qxfw::GetMessageText(kComponentPaletteSection, index, caption);
  if (State().Saved) State().Saved(caption, Classes);
}

void RegisterPalettePages() {
  // Once per run: a second main window must not register the editors again,
  // nor save this procedure as the one it replaces.
  if (State().Registered) return;
  State().Registered = true;
  State().Saved = RegisterComponentsProc;
  RegisterComponentsProc = &PaletteRegisterComponents;
  RegisterGeneralEditors();
  RegisterStandardPage();
  RegisterDatabasePage();
  RegisterReportPages();
  RegisterInputPage();
  RegisterOthersPage();
  RegisterChartPage();
  RegisterActiveXPage();
  RegisterWin32Page();
}

} // namespace qxintegration
