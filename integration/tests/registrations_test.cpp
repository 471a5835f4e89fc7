// The palette pages and the editors every property and component gets once the
// start-up procedure has run, as the program runs it: behind a designer kit's
// registration procedure, with a message INI file as the message source.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "design/compedit.h"
#include "design/propedit.h"
#include "forms/qxmenuce.h"
#include "integration/palette.h"
#include "qx/testsupport.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/compreg.h"
#include "qxfw/cinis.h"
#include "ui/forms.h"

namespace {

using namespace qxintegration;

struct TPage {
  // The caption as the kit received it, which is the translated text where the message source has
  // one.
  std::string Caption;
  std::vector<std::string> Classes;
};

// What the designer kit received.
std::vector<TPage>& KitPages() {
  // Built on first use and kept for the whole run, so the tests share it. Pages added by one test
  // stay for the next, and the test that compares the complete list has to run before the one that
  // registers more.
  static std::vector<TPage> P;
  return P;
}
std::vector<std::string>& KitNoIcon() {
  static std::vector<std::string> N;
  return N;
}

// Stands in for the kit's procedure and merges by exact caption: a known caption gets the classes
// appended, a new one goes to the end, so pages keep the order of their first registration. Two
// calls for "Others" thus give one page with all 11 classes.
void KitRegister(const std::string& Caption, const std::vector<TClass>& Classes) {
  auto& pages = KitPages();
  auto page = std::find_if(pages.begin(), pages.end(), [&](const TPage& p) { return p.Caption == Caption; });
  // Inserting may move the vector's storage, so the iterator is taken anew from the result.
  if (page == pages.end()) page = pages.insert(pages.end(), TPage{Caption, {}});
  for (TClass c : Classes) page->Classes.push_back(c->ClassName());
}

// Turns a run-time type into its bare class name, for example "a::b::TEditor" into "TEditor". A
// name without a namespace comes back whole, and if demangling fails the raw name is used.
std::string Unqualified(const std::type_info& T) {
  int status = 0;
  char* d = abi::__cxa_demangle(T.name(), nullptr, nullptr, &status);
  std::string n = d ? d : T.name();
  // The demangler allocates its result with malloc, so it is released with free, after the copy
  // into n; free accepts the null left by a failure.
  std::free(d);
  size_t colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

// Registration fills lists that belong to the whole process, so it is done once for the suite and
// not before each test.
class Registrations : public testing::Test {
 protected:
  // The order matters: messages loaded, hooks set, counts taken, and only then the pages
  // registered, because captions are looked up and handed to the kit during that last call.
  static void SetUpTestSuite() {
    InitApplication();
    // A message source translating "Standard" and without a text for "Report Segmemt".
    Messages = std::make_unique<qx::test::ScratchDir>("qxpalette");
    std::string ini = *Messages / "QX20Msg.ini";
    {
      // The inner scope ends the writer's life before the message manager reads the same file.
      qxfw::TNewIniFile f(ini);
      f.WriteString("ComponentPalette", "Standard", "Grundlagen");
      f.WriteString("ComponentPalette", "Chart", "Diagramme");
    }
    qxfw::GetMessageManager().LoadFromIniFile(ini);
    RegisterComponentsProc = &KitRegister;
    RegisterNoIconProc = [](const std::vector<TClass>& Classes) {
      for (TClass c : Classes) KitNoIcon().push_back(c->ClassName());
    };
    // Taken before the pages register anything, as the baseline that later shows the page routines
    // added editors.
    PropertyKeysBefore = PropertyEditorRegistrations().size();
    ComponentKeysBefore = ComponentEditorRegistrations().size();
    RegisterPalettePages();
  }
  // The hooks point into this test, so they are cleared first; the message manager goes before the
  // folder that holds its INI file.
  static void TearDownTestSuite() {
    RegisterComponentsProc = nullptr;
    RegisterNoIconProc = nullptr;
    qxfw::FreeMessageManager();
    Messages.reset();
  }

  // The editor the inspector gets for a published property of a class.
  static std::string PropertyEditorOf(const std::string& Class, const std::string& Property) {
    // Works from the class alone and creates no component. The two texts keep the failures apart:
    // "(no property)" when the class does not publish the name, "(none)" when it does but no
    // editor came back.
    TClass c = FindClass(Class);
    PPropInfo p = GetPropInfo(c, Property);
    if (!p) return "(no property)";
    TPropertyEditorPtr e = CreatePropertyEditor(p, 1, nullptr, c);
    return e ? Unqualified(typeid(*e)) : "(none)";
  }
  static std::string ComponentEditorOf(const std::string& Class) {
    TForm* form = NewObject<TForm>(nullptr);
    // Component editors are asked for with a live component, so one is created with a temporary
    // form as its owner.
    auto* component = static_cast<TComponent*>(FindClass(Class)->Create(form));
    TComponentEditorPtr e = GetComponentEditor(component, nullptr);
    std::string name = Unqualified(typeid(*e));
    // The editor was made for the component, so it is let go before the form frees that component.
    e.reset();
    form->Free();
    return name;
  }

  // A pointer, so that the folder can be made in the set-up and deleted in the tear-down instead
  // of at program exit.
  static inline std::unique_ptr<qx::test::ScratchDir> Messages;
  static inline size_t PropertyKeysBefore = 0, ComponentKeysBefore = 0;
};

TEST_F(Registrations, ThePagesInOrderWithTheirCaptionsAndClasses) {
  // These are the untranslated names, spelled as the registration spells them, "Segmemt" included,
  // since the name is also the key into the message section. The captions below differ from them
  // only at 0 and 6, the two pages the INI file has texts for.
  EXPECT_EQ(PalettePageNames(), (std::vector<std::string>{"Standard", "Database", "Report", "Report Segmemt", "Input",
                                                          "Others", "Chart", "Win32"}));
  std::vector<std::string> captions;
  for (const TPage& p : KitPages()) captions.push_back(p.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Grundlagen", "Database", "Report", "Report Segmemt", "Input", "Others",
                                                "Diagramme", "Win32"}));
  std::map<std::string, std::vector<std::string>> classes;
  // Keyed by the translated caption, so the first page is looked up as "Grundlagen" from here on.
  // A caption the kit never got would yield an empty list and fail its comparison.
  for (const TPage& p : KitPages()) classes[p.Caption] = p.Classes;
  EXPECT_EQ(classes["Grundlagen"],
            (std::vector<std::string>{"TQXLabel", "TQXImage", "TQXPanel", "TQXScreenPanel", "TQXBevel", "TQXMultiPage",
                                      "TQXButton", "TQXSpeedButton", "TQXMainMenu", "TQXPopupMenu"}));
  EXPECT_EQ(classes["Database"],
            (std::vector<std::string>{"TQXEdit", "TQXMemo", "TQXGrid", "TQXField", "TQXOption", "TQXCheck", "TQXCombo",
                                      "TQXList", "TQXMenuEdit", "TQXNavigator", "TQXBatchMove"}));
  // The two report pages are checked in part: Report by its number of classes, the other by its
  // first and last class.
  EXPECT_EQ(classes["Report"].size(), 14u);
  EXPECT_EQ(classes["Report Segmemt"].front(), "TQXReportHeader");
  EXPECT_EQ(classes["Report Segmemt"].back(), "TQXRptControlPanel");
  EXPECT_EQ(classes["Input"],
            (std::vector<std::string>{"TQXLookupList", "TQXCheckBox", "TQXFileSel", "TQXEditorPanel"}));
  // The second registration for "Others" appends to the same page.
  EXPECT_EQ(classes["Others"],
            (std::vector<std::string>{"TQXCalendar", "TQXClock", "TQXMedia", "TQXTimer", "TQXShape", "TQXGauge",
                                      "TQXTranLang", "TQXComPort", "TQXMail", "TQXOleControl", "TQXOleObject"}));
  EXPECT_EQ(classes["Diagramme"],
            (std::vector<std::string>{"TQXPieChart", "TQXLineChart", "TQXBarChart", "TQXYYChart"}));
  EXPECT_EQ(classes["Win32"],
            (std::vector<std::string>{"TQXPageControl", "TQXImageList", "TQXTrackBar", "TQXProgressBar", "TQXAnimate",
                                      "TQXTreeView", "TQXListView", "TQXStatusBar", "TQXToolBar", "TQXActiveBar"}));
  // These came through the second hook, which takes no caption: the kit learns of the classes
  // without putting them on a page.
  EXPECT_EQ(KitNoIcon(), (std::vector<std::string>{"TQXMenuItem", "TMenuItem", "TQXDBModule", "TQXTable", "TQXRelation",
                                                   "TQXTransAction", "TQXSQL", "TQXSQLRelation", "TVisualReport",
                                                   "TQXVisualReport"}));
  // A class can be on a page and hidden as well: TQXField is in the Database list above and is
  // also found here.
  EXPECT_EQ(qxfw::FindDesignerHiddenClass(FindClass("TQXField")), FindClass("TQXField"));
  // Seven of the classes without a page must also be found by name in the class registry, apart
  // from what the kit was told.
  for (const char* c :
       {"TQXMenuItem", "TQXDBModule", "TQXTable", "TQXRelation", "TQXTransAction", "TQXSQL", "TQXSQLRelation"})
    EXPECT_NE(GetClass(c), nullptr) << c;
}

TEST_F(Registrations, TheSectionRowsFollowThePageOrderAndLetterCaseFindsTheSameRow) {
  qxfw::TQXMsgStrings& section = qxfw::GetMessageManager().GetSection(kComponentPaletteSection);
  // The INI file has only two texts, yet there are eight rows: registration adds a row for each
  // page that lacks one.
  ASSERT_EQ(section.Count(), 8);
  for (int i = 0; i < section.Count(); ++i) {
    // The row number equals the page's position, which is why the lookups below can use 0 for
    // Standard and 3 for the fourth page.
    EXPECT_EQ(section.Id(i), i);
    EXPECT_EQ(section.Tag(i), PalettePageNames()[size_t(i)]);
  }
  EXPECT_EQ(qxfw::MsgText(kComponentPaletteSection, 0), "Grundlagen");
  EXPECT_EQ(qxfw::MsgText(kComponentPaletteSection, 3), "Report Segmemt") << "no text: the page's own name";
  // The default text stays the page's own name even where a translation is loaded.
  EXPECT_EQ(qxfw::DefaultMessageText(kComponentPaletteSection, 0), "Standard");

  // A later registration passes through too: another letter case is the same
  // row, a new name a new row with its own name as caption.
  RegisterComponents("oTHERS", {FindClass("TQXTimer")});
  // The kit gets the caption of the existing row, not "oTHERS". KitRegister compares exactly, so
  // with the raw name it would have opened a page of its own; instead TQXTimer is appended to page
  // 5.
  EXPECT_EQ(KitPages()[5].Caption, "Others");
  EXPECT_EQ(KitPages()[5].Classes.back(), "TQXTimer");
  EXPECT_EQ(PalettePageNames().size(), 8u);
  // No row matches, so the name gets the next number, 8, after rows 0 to 7. The page remains in
  // the shared lists after this test.
  RegisterComponents("Samples", {FindClass("TQXClock")});
  ASSERT_EQ(PalettePageNames().size(), 9u);
  EXPECT_EQ(qxfw::MsgText(kComponentPaletteSection, 8), "Samples");
  EXPECT_EQ(KitPages().back().Caption, "Samples");
  EXPECT_EQ(qxfw::MsgText(kComponentPaletteSection, 0), "Grundlagen") << "the section loaded again keeps its texts";
}

// Every row: the class, the property, the editor the inspector gets.
struct TPropertyRow {
  const char* Class;
  const char* Property;
  // The class name without its namespace, as Unqualified returns it.
  const char* Editor;
};

TEST_F(Registrations, EachPropertyGetsTheEditorOfItsRow) {
  // Editors are compared by name, so their types need not be visible here. Some rows set near
  // cases apart: the three modify, insert and delete texts of TQXSQL get the SQL editor, while its
  // SQLExpression keeps the plain string list. TQXUpDown and TQXDateTimePicker are on no Win32
  // palette page, yet their properties still have editors.
  const TPropertyRow rows[] = {
      // The class library's editors and the family's general ones.
      {"TQXButton", "Font", "TFontProperty"},
      {"TQXLabel", "Color", "TColorProperty"},
      {"TQXLabel", "Cursor", "TCursorProperty"},
      {"TQXButton", "Name", "TComponentNameProperty"},
      {"TQXButton", "ModalResult", "TModalResultProperty"},
      {"TQXButton", "TabOrder", "TTabOrderProperty"},
      {"TQXMemo", "Lines", "TStringListProperty"},
      {"TQXButton", "Hint", "THintProperty"},
      {"TQXMenuItem", "Hint", "THintProperty"},
      {"TQXField", "Hint", "THintProperty"},
      {"TQXStatusBar", "Panels", "TCollectionProperty"},
      {"TQXEdit", "Valid", "TQXMacroObjectProperty"},
      // Standard and database pages.
      {"TQXLabel", "DataField", "TQXFieldNameProperty"},
      {"TQXImage", "DataField", "TQXFieldNameProperty"},
      {"TQXImage", "Image", "TQXImageNameProperty"},
      {"TImage", "Picture", "TQXImageProperty"},
      {"TQXMenuItem", "Glyph", "TQXBitmapProperty"},
      {"TQXButton", "Icon", "TQXIconProperty"},
      {"TQXTable", "DatabaseName", "TQXDatabaseNameProperty"},
      {"TQXTable", "DataSetType", "TQXDataSetTypeProperty"},
      {"TQXTable", "SystemDefault", "TSDPropertyEditor"},
      {"TQXTable", "AutoLocateFields", "TAutoLocateFieldsProperty"},
      {"TQXTable", "TableName", "TQXTableNameProperty"},
      {"TQXTable", "IndexName", "TQXIndexNameProperty"},
      {"TQXTable", "QXIndexName", "TQXIndexNameProperty"},
      {"TQXEdit", "DataField", "TQXFieldNameProperty"},
      {"TQXField", "DataField", "TQXFieldNameProperty"},
      {"TQXMenuEdit", "DataField", "TQXFieldNameProperty"},
      {"TQXNavigator", "FieldList", "TQueryListProperty"},
      {"TQXNavigator", "LocateFields", "TLocateFieldsProperty"},
      {"TQXSQL", "StoredProcName", "TQXStoredProcNameProperty"},
      {"TQXSQL", "Params", "TQXParamsProperty"},
      {"TQXSQL", "ModifySQL", "TQXSQLTextProperty"},
      {"TQXSQL", "InsertSQL", "TQXSQLTextProperty"},
      {"TQXSQL", "DeleteSQL", "TQXSQLTextProperty"},
      {"TQXSQL", "SQLExpression", "TStringListProperty"},
      {"TQXBatchMove", "DstDatasetType", "TQXBMDataSetTypeProperty"},
      {"TQXBatchMove", "DstDataBaseName", "TQXBMDatabaseNameProperty"},
      {"TQXBatchMove", "SrcIndexName", "TQXBMSrcIndexNameProperty"},
      {"TQXBatchMove", "DestIndexName", "TQXBMDestIndexNameProperty"},
      {"TQXBatchMove", "strIndexName", "TQXBMStrIndexNameProperty"},
      // Report pages.
      {"TQXReportForm", "DefaultPaperSize", "TPaperSizeEditor"},
      {"TQXReportForm", "DefaultPrinter", "TPrinterEditor"},
      {"TQXReportForm", "PhoneNumberList", "TPNProperty"},
      {"TQXRptField", "DataField", "TQXFieldNameProperty"},
      {"TQXRptSum", "DataField", "TQXFieldNameProperty"},
      {"TQXGroupHeader", "DataField", "TQXFieldNameProperty"},
      {"TQXBarCode", "DataField", "TQXFieldNameProperty"},
      // Input page.
      {"TQXLookupList", "LookupField", "TQXFieldNameProperty"},
      {"TQXLookupList", "LookupDisplay", "TDisplayFieldsProperty"},
      {"TQXLookupList", "LocateField", "TQXFieldNameProperty"},
      {"TQXFileSel", "Filter", "TQXFilterProperty"},
      // Others page.
      {"TQXMedia", "DataField", "TQXFieldNameProperty"},
      {"TQXMedia", "Filename", "TMPFilenameProperty"},
      {"TQXComPort", "ComPort", "TComportIDProperty"},
      {"TQXComPort", "BaudRate", "TBaudRateProperty"},
      {"TQXComPort", "Parity", "TParityProperty"},
      {"TQXComPort", "DataLen", "TDataLenProperty"},
      {"TQXComPort", "StopBits", "TStopBitsProperty"},
      {"TQXMail", "AttachFiles", "TAttachFilesProperty"},
      {"TQXTranLang", "SaveObjects", "TQXTransProperty"},
      // Chart page.
      {"TQXBarChart", "DataSource", "TChartDataSourceProperty"},
      {"TQXBarChart", "XLabelsSource", "TChartSourceProperty"},
      {"TQXPieChart", "PieValueSource", "TChartSourceProperty"},
      {"TQXBarChart", "CurrentSeries", "TSeriesIndexProperty"},
      {"TQXBarChart", "SeriesList", "TSeriesListProperty"},
      // Win32 page.
      {"TQXUpDown", "Associate", "TQXPEUpDown"},
      {"TQXPageControl", "Pages", "TQXPageControlListProperty"},
      {"TQXAnimate", "FileName", "TFileNameProperty"},
      {"TQXDateTimePicker", "Date", "TDateProperty"},
      {"TQXDateTimePicker", "Time", "TTimeProperty"},
      {"TQXListView", "Items", "TQXPEListViewItems"},
      {"TQXTreeView", "Items", "TQXPETreeViewItems"},
  };
  // An expectation rather than an assertion, so one run reports each wrong row with its class and
  // property.
  for (const TPropertyRow& r : rows)
    EXPECT_EQ(PropertyEditorOf(r.Class, r.Property), r.Editor) << r.Class << "." << r.Property;
}

TEST_F(Registrations, EachComponentGetsTheEditorOfItsRow) {
  // TQXTabSheet shares its editor with TQXPageControl. TQXTimer is the contrast: with no editor of
  // its own it falls back to TDefaultEditor.
  const std::pair<const char*, const char*> rows[] = {
      {"TQXMainMenu", "TmenuBoxeditor"},         {"TQXImage", "TQXImageComponentEditor"},
      {"TQXListView", "TQXCEListView"},          {"TQXTreeView", "TQXCETreeView"},
      {"TQXImageList", "TQXImageListEditor"},    {"TQXBatchMove", "TQXBatchMoveComponentEditor"},
      {"TQXPopupMenu", "TmenuBoxeditor"},        {"TQXDBModule", "TQXDBMComponentEditor"},
      {"TQXComPort", "TComPortComponentEditor"}, {"TQXBarChart", "TQXChartComponentEditor"},
      {"TQXToolBar", "TQXToolBarEditor"},        {"TQXPageControl", "TQXPageControlEditor"},
      {"TQXTabSheet", "TQXPageControlEditor"},   {"TQXTranLang", "TQXTransComponentEdit"},
      {"TQXSQL", "TQXSQLComponentEditor"},       {"TQXTimer", "TDefaultEditor"},
  };
  for (const auto& [cls, editor] : rows) EXPECT_EQ(ComponentEditorOf(cls), editor) << cls;
}

TEST_F(Registrations, TheMenuEditorOpensTheMenuDesignerFromItsVerb) {
  TForm* form = NewObject<TForm>(nullptr);
  auto* menu = static_cast<TComponent*>(FindClass("TQXMainMenu")->Create(form));
  TComponentEditorPtr e = GetComponentEditor(menu, nullptr);
  ASSERT_EQ(e->GetVerbCount(), 1);
  EXPECT_EQ(e->GetVerb(0), "Menu Designer");
  // Edit runs the menu's single verb and returns with the designer still open, so the test can
  // look at it without a modal step.
  e->Edit();
  ASSERT_NE(qxforms::OpenedMenuDesigner(), nullptr);
  EXPECT_EQ(qxforms::OpenedMenuDesigner()->DesignedMenu(), menu);
  // Closed while the menu still exists, since the designer works on it; then the editor goes, and
  // last the form that owns the menu.
  qxforms::CloseMenuDesigner();
  e.reset();
  form->Free();
}

TEST_F(Registrations, NoEditorIsRegisteredTwice) {
  std::set<std::string> seen;
  size_t count = 0;
  for (const TPropertyEditorKey& k : PropertyEditorRegistrations()) {
    // Class and property names are upper-cased so that entries differing only in letter case count
    // as the same: "TQXButton/Icon" and "tqxbutton/icon" give one key. The slashes keep
    // neighbouring parts from running together.
    std::string key =
        k.TypeName + "/" + std::to_string(int(k.Kind)) + "/" + UpperCase(k.ClassName) + "/" + UpperCase(k.PropName);
    // The insertion reports false for a key already in the set, and the message then names the
    // repeated entry.
    EXPECT_TRUE(seen.insert(key).second) << key;
    ++count;
  }
  std::set<TClass> classes;
  // Component editors are registered by class alone, so the class itself is the key.
  for (TClass c : ComponentEditorRegistrations()) EXPECT_TRUE(classes.insert(c).second) << c->ClassName();
  EXPECT_GT(count, PropertyKeysBefore) << "the page routines registered editors of their own";
  // A second main window runs the start-up procedures again: nothing more is registered.
  const size_t pages = KitPages().size();
  RegisterPalettePages();
  EXPECT_EQ(PropertyEditorRegistrations().size(), count);
  EXPECT_EQ(KitPages().size(), pages);
  // Compared with the count from before the set-up, so an empty list cannot pass as one without
  // duplicates.
  EXPECT_GT(ComponentEditorRegistrations().size(), ComponentKeysBefore);
}

} // namespace
