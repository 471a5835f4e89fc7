// The page routines: each places its classes on its palette page and registers
// the editors of its classes that their own units do not register. Editors a
// unit registers itself (the string list, hint, collection and picture
// editors, the event and command language editors, the data property editors,
// the chart's, the tool bar's, the page control's, the up-down's, the animation's)
// are not registered a second time here; the matching rules of the registry give
// the same outcome whatever their order.
#include <memory>

#include "comm/commedit.h"
#include "controls/qxpagecontrol.h"
#include "design/compedit.h"
#include "design/propedit.h"
#include "design/stockedit.h"
#include "forms/qxmenueditors.h"
#include "integration/attachfilesedit.h"
#include "integration/batchmoveeditor.h"
#include "integration/filteredit.h"
#include "integration/imagelisteditor.h"
#include "integration/itemseditors.h"
#include "integration/palette.h"
#include "integration/pictureeditors.h"
#include "integration/printeredit.h"
#include "integration/sqltexteditors.h"
#include "integration/transedit.h"
#include "objinsp/qxdbpropedit.h"
#include "qxfw/qxsystem.h"
#include "reports/phonenum.h"
#include "rtl/compreg.h"
#include "ui/menus.h"

namespace qxintegration {

namespace {

template <class E>
TPropertyEditorFactory Make() {
  return [](int Count, const TPropertyEditor* Parent) { return std::make_unique<E>(Count, Parent); };
}

template <class E>
void ComponentEditor(const char* ClassName) {
  RegisterComponentEditor<E>(FindClass(ClassName));
}

// The classes by name: every one is linked into the program; a missing one raises.
std::vector<TClass> Classes(std::initializer_list<const char*> Names) {
  std::vector<TClass> out;
  for (const char* n : Names) out.push_back(FindClass(n));
  return out;
}

PTypeInfo TextType() { return TypeInfo<std::string>(); }
PTypeInfo IntegerType() { return TypeInfo<int32_t>(); }
PTypeInfo ClassType(const char* Name) { return &FindClass(Name)->TypeInfo; }

void FieldNames(std::initializer_list<const char*> ClassNames, const char* Property = "DataField") {
  for (const char* c : ClassNames)
    RegisterPropertyEditor(TextType(), c, Property, Make<qxinsp::TQXFieldNameProperty>());
}

} // namespace

void RegisterGeneralEditors() {
  // The class library's editors are the defaults of their types; the string
  // list, hint, collection, command language and image component editors are
  // registered by their units.
  // The picture editors: every picture and graphic, a control's Icon and Glyph,
  // a menu item's Glyph, the image's Image and its "Load Image" editor.
  RegisterPictureEditors();
  RegisterPropertyEditor(ClassType("TMenuItem"), "TMenu", "", Make<qxforms::TMenuItemProperty>());
  ComponentEditor<qxforms::TmenuBoxeditor>("TMenu");
}

void RegisterStandardPage() {
  RegisterComponents("Standard",
                     Classes({"TQXLabel", "TQXImage", "TQXPanel", "TQXScreenPanel", "TQXBevel", "TQXMultiPage",
                              "TQXButton", "TQXSpeedButton", "TQXMainMenu", "TQXPopupMenu"}));
  RegisterNoIcon(Classes({"TQXMenuItem", "TMenuItem"}));
  RegisterClass(FindClass("TQXMenuItem"));
  // DataField of TQXLabel and TQXImage: the data property editors' unit.
  // TQXImage's Image, TQXMenuItem's Glyph and the "Load Image" component editor
  // come with the picture editors (RegisterGeneralEditors).
}

void RegisterDatabasePage() {
  RegisterComponents("Database", Classes({"TQXEdit", "TQXMemo", "TQXGrid", "TQXField", "TQXOption", "TQXCheck",
                                          "TQXCombo", "TQXList", "TQXMenuEdit", "TQXNavigator", "TQXBatchMove"}));
  RegisterNoIcon(Classes({"TQXDBModule", "TQXTable", "TQXRelation", "TQXTransAction", "TQXSQL", "TQXSQLRelation"}));
  RegisterClass(FindClass("TQXTable"));
  RegisterClass(FindClass("TQXSQL"));
  qxfw::RegisterDesignerHiddenClass(FindClass("TQXField"));
  // The data set, table, index, field name, stored procedure, parameter,
  // system default and locate field editors, the navigator's and the database
  // module's are registered by their units.
  RegisterSQLTextEditors();
  RegisterBatchMoveEditors();
}

void RegisterReportPages() {
  RegisterNoIcon(Classes({"TVisualReport", "TQXVisualReport"}));
  RegisterComponents("Report", Classes({"TQXRptField", "TQXRptMemo", "TQXRptLabel", "TQXRptSum", "TQXRptVariable",
                                        "TQXRptLine", "TQXRptImage", "TQXRptCheck", "TQXRptShape", "TQXRptDetailTitle",
                                        "TQXRptDetailLine", "TQXRptSubPanel", "TQXMoveablePanel", "TQXBarCode"}));
  RegisterComponents("Report Segmemt",
                     Classes({"TQXReportHeader", "TQXPageHeader", "TQXGroupHeader", "TQXPageDetail", "TQXGroupFooter",
                              "TQXPageFooter", "TQXReportFooter", "TQXRptControlPanel"}));
  RegisterPropertyEditor(ClassType("TQXVisualReport"), "", "", Make<TClassProperty>());
  FieldNames({"TQXRptField", "TQXRptSum", "TQXGroup", "TQXRptCheck", "TQXGroupHeader", "TQXBarCode"});
  RegisterPropertyEditor(IntegerType(), "TQXReportForm", "DefaultPaperSize", Make<TPaperSizeEditor>());
  RegisterPropertyEditor(TextType(), "TQXReportForm", "DefaultPrinter", Make<TPrinterEditor>());
  RegisterPropertyEditor(ClassType("TStringList"), "TQXReportForm", "PhoneNumberList", Make<qxreports::TPNProperty>());
}

void RegisterInputPage() {
  RegisterComponents("Input", Classes({"TQXLookupList", "TQXCheckBox", "TQXFileSel", "TQXEditorPanel"}));
  // The lookup list's field and display field editors are registered by their units.
  RegisterPropertyEditor(TextType(), "TQXFileSel", "Filter", Make<TQXFilterProperty>());
}

void RegisterOthersPage() {
  RegisterComponents("Others", Classes({"TQXCalendar", "TQXClock", "TQXMedia", "TQXTimer", "TQXShape", "TQXGauge",
                                        "TQXTranLang", "TQXComPort", "TQXMail"}));
  // TQXMedia's DataField: the data property editors' unit.
  RegisterComPortEditors();
  RegisterPropertyEditor(ClassType("TSaveObjects"), "TQXTranLang", "SaveObjects", Make<TQXTransProperty>());
  ComponentEditor<TQXTransComponentEdit>("TQXTranLang");
  RegisterPropertyEditor(TextType(), "TQXMedia", "Filename", Make<TMPFilenameProperty>());
  RegisterPropertyEditor(ClassType("TStrings"), "TQXMail", "AttachFiles", Make<TAttachFilesProperty>());
}

void RegisterChartPage() {
  RegisterComponents("Chart", Classes({"TQXPieChart", "TQXLineChart", "TQXBarChart", "TQXYYChart"}));
  // The chart's data source, source field, series and component editors are
  // registered by the chart's unit.
}

void RegisterActiveXPage() {
  // The control's class identifier, configuration and component editors go
  // with the control chooser, which this system does not have.
  RegisterComponents("Others", Classes({"TQXOleControl", "TQXOleObject"}));
}

void RegisterWin32Page() {
  for (const char* name : {"TQXPageControl", "TQXImageList", "TQXTrackBar", "TQXProgressBar", "TQXAnimate",
                           "TQXTreeView", "TQXListView", "TQXStatusBar", "TQXToolBar", "TQXActiveBar"})
    RegisterComponents("Win32", Classes({name}));
  RegisterItemsEditors();
  RegisterImageListEditor();
  // The tool bar's, the up-down's, the page control's (TQXPageControl) and the
  // animation's editors are registered by their units.
  RegisterPropertyEditor(TypeInfo_TDate(), "", "Date", Make<TDateProperty>());
  RegisterPropertyEditor(TypeInfo_TDateTime(), "", "Date", Make<TDateTimeProperty>());
  RegisterPropertyEditor(TypeInfo_TTime(), "", "Time", Make<TTimeProperty>());
  ComponentEditor<qxcontrols::TQXPageControlEditor>("TQXTabSheet");
}

} // namespace qxintegration
