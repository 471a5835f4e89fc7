// A new report form saved into a project and opened again to run: its bands are no windows over
// the preview, and its pages hold the report's rows.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "citiesreport.h"
#include "forms/naddprop.h"
#include "forms/qxlabel.h"
#include "grids/qxedits.h"
#include "qx/keyscript.h"
#include "shell/procmanager.h"
#include "host/qxkernel.h"
#include "reports/phonenum.h"
#include "ui/printers.h"
#include "qx/testsupport.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxproject.h"
#include "reports/repform.h"
#include "shell/startup.h"
#include "ui/displaylist.h"

namespace {

using namespace qxreports;

std::string CommandOutput(const std::string& Command) {
  std::string Out;
  if (FILE* P = popen(Command.c_str(), "r")) {
    char Buf[256];
    while (fgets(Buf, sizeof Buf, P)) Out += Buf;
    pclose(P);
  }
  return Out;
}

// The project SALES.QXS in Dir with the report "SALES" over 50 cities (Prepare changes it before
// it is saved), opened again and the report running.
TQXReportForm* SaveAndRun(const std::string& Dir, const std::function<void(TQXReportForm*)>& Prepare = nullptr) {
  const std::string File = Dir + "/SALES.QXS";
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  reportdesigntest::WriteCities(Dir, 50);
  EXPECT_TRUE(qxfw::CreateProjectFile(File));
  EXPECT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  TQXReportForm* Report = reportdesigntest::NewCitiesReport(Dir);
  if (!Report) return nullptr;
  if (Prepare) Prepare(Report);
  EXPECT_TRUE(qxfw::SaveDesignedForm(Report));
  Report->Free();
  qxfw::ResetProjectState();
  EXPECT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  return dynamic_cast<TQXReportForm*>(qxfw::OpenDesignedForm("SALES", 'R', false, "", false, true, qxfw::kKeepPosition,
                                                             qxfw::kKeepPosition, false, ""));
}

std::vector<std::string> PageTexts(const TDisplayList& L) {
  std::vector<std::string> Out;
  for (const TDisplayItem& I : L.Items())
    if (I.Kind == TDisplayItem::dkGlyphs) Out.push_back(I.Text);
  return Out;
}

TEST(StoredReport, ANewReportSavedAndOpenedToRunPreviewsItsRows) {
  qx::test::ScratchDir Scratch("storedreport");
  TQXReportForm* Run = SaveAndRun(Scratch.Path());
  ASSERT_NE(Run, nullptr);
  for (const char* Band : {"PageHeader0", "PageDetail0", "PageFooter0"}) {
    auto* B = dynamic_cast<TQXRptPanel*>(Run->FindComponent(Band));
    ASSERT_NE(B, nullptr) << Band;
    EXPECT_FALSE(B->Visible()) << Band << ": running, a band is no window over the preview";
    EXPECT_NE(Run->RulerOfBand(B), nullptr) << Band;
  }
  EXPECT_EQ(Run->ReportComponent()->Name(), "_VisualReport");
  EXPECT_EQ(Run->ReportComponent()->Report(), Run->Report());
  EXPECT_NE(Run->ToolBar(), nullptr);
  EXPECT_TRUE(Run->ReportReady);
  const int Total = Run->TotalPages();
  ASSERT_GE(Total, 3);
  std::vector<std::string> First = PageTexts(Run->Report()->Page(1));
  ASSERT_FALSE(First.empty());
  EXPECT_EQ(First[0], "C0");
  std::vector<std::string> Second = PageTexts(Run->Report()->Page(2));
  ASSERT_FALSE(Second.empty());
  EXPECT_EQ(Second[0], "C" + std::to_string(First.size())) << "page 2 goes on where page 1 ended";
  Run->Free();
  qxfw::ResetProjectState();
}

// A program reaches the running report form by its store name and calls its members through the
// report form's method object: the exports write the pages asked for, Print without a page prints
// them all, the preview pages and zooms. The form's stored fax numbers are the numbers its report
// dials.
TEST(StoredReport, AProgramExportsPrintsAndPagesTheRunningReport) {
  qx::test::ScratchDir Scratch("reportprogram");
  const std::string Dir = Scratch.Path();
  TQXReportForm* Run = SaveAndRun(Dir, [](TQXReportForm* Report) {
    TStringList Numbers;
    Numbers.Add("0086-21-55501234");
    Numbers.Add("55501234");
    Report->SetPhoneNumberList(&Numbers);
    EXPECT_EQ(FaxOf(Report->Report())->PNList, (std::vector<std::string>{"0086-21-55501234", "55501234"}));
  });
  ASSERT_NE(Run, nullptr);
  EXPECT_EQ(FaxOf(Run->Report())->PNList, (std::vector<std::string>{"0086-21-55501234", "55501234"}))
      << "the stored numbers reach the report's fax";
  const int Total = Run->TotalPages();
  ASSERT_GE(Total, 3);
  const std::vector<std::string> Page2 = PageTexts(Run->Report()->Page(2));
  ASSERT_FALSE(Page2.empty());

  qxhost::SetEngineFolder(QX_BIN_DIR);
  ASSERT_TRUE(qxhost::LoadEngine());
  const std::string D = Dir + "/";
  Printer()->OutputFileName = D + "all.pdf";
  std::vector<std::string> Shown;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& Q) {
    Shown.push_back(Q.text);
    return qxfw::TDialogAnswer{};
  });
  // Each line as the command window runs it.
  for (const std::string& Line :
       {std::string("r = GETOBJ('SALES')"), "r.SaveToHTMLFile('" + D + "sales.html', 2, 2)",
        "r.SaveToTXTFile('" + D + "sales.txt', 1, 0)", "r.SaveToExcelFile('" + D + "sales.xls', 1, 1)",
        "r.SaveToRtfFile('" + D + "sales', 1, 1)", "r.PrintToWmfFile('" + D + "page2', 2)", std::string("r.Print()"),
        std::string("r.SetPercent(150)")})
    qxhost::EngIntRuns(Line, "SALES");
  const int Before = Run->PageNumber();
  ASSERT_LT(Before, Total);
  qxhost::EngIntRuns("r.NextPage()", "SALES");
  Printer()->OutputFileName.clear();
  qxfw::SetDialogTestHook(nullptr);
  EXPECT_TRUE(Shown.empty()) << Shown.front();

  const std::string Html = qx::test::ReadBytes(D + "sales.html");
  EXPECT_NE(Html.find(">" + Page2.front() + "<"), std::string::npos) << "page 2's first city";
  EXPECT_EQ(Html.find(">C0<"), std::string::npos) << "page 1 left out";
  const std::string Text = qx::test::ReadBytes(D + "sales.txt");
  EXPECT_NE(Text.find("C0"), std::string::npos);
  EXPECT_NE(Text.find("C49"), std::string::npos) << "to the last page";
  EXPECT_EQ(qx::test::ReadBytes(D + "sales.xls").substr(0, 2), std::string("\x09\x04", 2)) << "a BIFF4 worksheet";
  EXPECT_EQ(qx::test::ReadBytes(D + "sales.rtf").substr(0, 6), "{\\rtf1") << "\".rtf\" added";
  EXPECT_FALSE(qx::test::ReadBytes(D + "page2.wmf").empty()) << "\".wmf\" added";
  std::smatch M;
  const std::string Info = CommandOutput("pdfinfo '" + D + "all.pdf' 2>/dev/null");
  ASSERT_TRUE(std::regex_search(Info, M, std::regex(R"(Pages:\s+(\d+))"))) << "nothing printed";
  EXPECT_EQ(std::stoi(M[1]), Total) << "Print() prints every page";
  EXPECT_EQ(Run->DispPercent(), 150);
  EXPECT_EQ(Run->PageNumber(), Before + 1);
  Run->Free();
  qxfw::ResetProjectState();
}

// The engine and the procedure manager that keeps what the designer writes, as QX20 has them.
void StartEngineAndProcedures() {
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  qxshell::InstallProcManager();
  qxhost::SetEngineFolder(QX_BIN_DIR);
  ASSERT_TRUE(qxhost::LoadEngine());
}

// The stored form's page-control panel pages the running report: a page typed into its page edit
// (whose text the panel's start procedure set shorter than the edit's picture) and Enter go to
// that page; its up arrow goes to the page before; a page past the end is refused.
TEST(StoredReport, ADroppedPanelsPageEditAndUpArrowPageTheRunningReport) {
  qx::test::ScratchDir Scratch("reportpanel");
  StartEngineAndProcedures();
  TQXReportForm* Run = SaveAndRun(Scratch.Path(), reportdesigntest::DropControlPanel);
  ASSERT_NE(Run, nullptr);
  ASSERT_NE(Run->QXControlPanel(), nullptr);
  auto* Edit = dynamic_cast<qxgrids::TQXEdit*>(Run->FindComponent("ControlEdit"));
  ASSERT_NE(Edit, nullptr);
  const int Total = Run->TotalPages();
  ASSERT_GE(Total, 4);
  EXPECT_EQ(Edit->SpinMax(), Total) << "the start procedure ran";
  // Shown, the preview runs the start procedure again (as after each preview): the edit holds the
  // "1" the procedure gives it, shorter than its picture.
  Run->Show();
  Run->QXControlPanel()->RunInitFun();
  Edit->InnerEdit()->SetFocus();
  auto Type = [&](const std::string& Keys) {
    qx::test::PlayKeys([&] { return static_cast<TWinControl*>(Edit->InnerEdit()); }, Keys);
  };
  Type("{End}{BS}{BS}{BS}{BS}3{Enter}");
  EXPECT_EQ(Run->PageNumber(), 3) << "[" << Edit->EditText() << "]";
  // The up arrow: the number before in the edit, and the preview there.
  ASSERT_NE(Edit->UpButton(), nullptr);
  Edit->UpButton()->Click();
  EXPECT_EQ(Run->PageNumber(), 2);
  EXPECT_EQ(Trim(Edit->EditText()), "2");
  Type("{End}{BS}{BS}{BS}{BS}99{Enter}");
  EXPECT_EQ(Run->PageNumber(), 2) << "past the last page";
  Run->Free();
  qxfw::ResetProjectState();
}

// A form whose panel was saved before the designer recorded its controls as shown (none of them
// has a "Visible" record) shows them when it runs; when the others have their records, a control
// without one is a control the user hid, and it stays hidden. Controls the user put on the panel
// keep what their records say either way: one recorded as shown is shown, one without a record
// stays hidden.
TEST(StoredReport, APanelSavedWithoutRecordsOfItsControlsShowsThem) {
  StartEngineAndProcedures();
  for (const bool EarlierSave : {true, false}) {
    SCOPED_TRACE(EarlierSave ? "saved before the records" : "one control hidden by the user");
    qx::test::ScratchDir Scratch("reportpanelold");
    TQXReportForm* Run = SaveAndRun(Scratch.Path(), [EarlierSave](TQXReportForm* Report) {
      reportdesigntest::DropControlPanel(Report);
      auto* Panel = dynamic_cast<TWinControl*>(Report->FindComponent("QXRptControlPanel1"));
      ASSERT_NE(Panel, nullptr);
      for (const char* Name : {"UserShown", "UserHidden"}) {
        auto* L = new qxforms::TQXLabel(Report);
        L->SetName(Name);
        L->SetParent(Panel);
        L->SetBounds(600, 10, 40, 17);
      }
      qxforms::WriteAdditionalPropertyDef("SALES", 'R', "UserShown", "Visible", "", varBoolean, Variant(true),
                                          Variant(false));
      for (const char* Name : reportdesigntest::kPanelControls)
        if (EarlierSave || std::string(Name) == "ControlButton4")
          qxforms::DeleteAdditionalComponent("SALES", 'R', Name);
    });
    ASSERT_NE(Run, nullptr);
    for (const char* Name : reportdesigntest::kPanelControls) {
      auto* C = dynamic_cast<TControl*>(Run->FindComponent(Name));
      ASSERT_NE(C, nullptr) << Name;
      EXPECT_EQ(C->Visible(), EarlierSave || std::string(Name) != "ControlButton4") << Name;
    }
    for (const auto& [Name, Shown] : {std::pair<const char*, bool>{"UserShown", true}, {"UserHidden", false}}) {
      auto* C = dynamic_cast<TControl*>(Run->FindComponent(Name));
      ASSERT_NE(C, nullptr) << Name;
      EXPECT_EQ(C->Visible(), Shown) << Name;
    }
    Run->Free();
    qxfw::ResetProjectState();
  }
}

// A report form made from a template by the New Form dialog (its template switch on): the page
// edit of the template's page-control panel pages the new form, not the template.
TEST(StoredReport, APanelOfAFormMadeFromATemplatePagesTheNewForm) {
  qx::test::ScratchDir Scratch("reportpaneltemplate");
  StartEngineAndProcedures();
  const std::string File = Scratch / "SALES.QXS";
  reportdesigntest::WriteCities(Scratch.Path(), 50);
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  TQXReportForm* Template = reportdesigntest::NewCitiesReport(Scratch.Path());
  ASSERT_NE(Template, nullptr);
  reportdesigntest::DropControlPanel(Template);
  qxfw::SavingAsTemplate = true;
  const bool Saved = qxfw::SaveDesignedForm(Template);
  qxfw::SavingAsTemplate = false;
  ASSERT_TRUE(Saved);
  Template->Free();
  qxfw::CreatingFromTemplate = true;
  auto* Made = dynamic_cast<TQXReportForm*>(qxfw::OpenDesignedForm(
      "MONTHLY", 'R', false, "SALES", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, true, ""));
  qxfw::CreatingFromTemplate = false;
  ASSERT_NE(Made, nullptr);
  auto* Edit = dynamic_cast<qxgrids::TQXEdit*>(Made->FindComponent("ControlEdit"));
  ASSERT_NE(Edit, nullptr) << "the template's panel";
  EXPECT_EQ(Edit->UpBtnFun()->GetSource(), "MONTHLY.PreviousPage()");
  EXPECT_EQ(Edit->DownBtnFun()->GetSource(), "MONTHLY.NextPage()");
  Made->Free();
  qxfw::ResetProjectState();
}

} // namespace
