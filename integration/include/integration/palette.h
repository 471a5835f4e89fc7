// The family on the form designer's palette: the page routines place every
// placeable component class on its page and register the property and
// component editors of their classes; the page captions are the texts of
// message section 112 "ComponentPalette", whose rows are the page names in the
// order they were first registered.
#pragma once

#include <string>
#include <vector>

#include "rtl/typinfo.h"

namespace qxintegration {

constexpr int kComponentPaletteSection = 112;

// The start-up procedure: puts PaletteRegisterComponents in front of the
// designer kit's registration procedure, then runs the general registrations
// and the page routines, in the order that numbers the pages: "Standard" 0 up
// to "Win32" 7. Runs once; later calls do nothing.
void RegisterPalettePages();

// Installed as the class library's registration procedure: appends an unknown
// page name as a new row of section 112 and hands the classes, unchanged, to
// the procedure it replaced under the caption the message source gives the
// name (the name itself where the source has no text for it).
void PaletteRegisterComponents(const std::string& Page, const std::vector<TClass>& Classes);

// The page names in the order of first registration (a name's position is its
// message number in section 112).
const std::vector<std::string>& PalettePageNames();

// The editors serving every class, then one routine per palette page; each page
// routine places its classes and then registers its classes' editors. Only
// RegisterPalettePages calls them.
void RegisterGeneralEditors();
void RegisterStandardPage();
void RegisterDatabasePage();
void RegisterReportPages();
void RegisterInputPage();
void RegisterOthersPage();
void RegisterChartPage();
void RegisterActiveXPage();
void RegisterWin32Page();

} // namespace qxintegration
