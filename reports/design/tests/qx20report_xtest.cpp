// A project's report form in QX20 as a person meets it: the real program with -G on a test
// project under the virtual display, the mouse and keys through xdotool. The report opens from a
// button of the running main form as its preview window, pages with the tool bar, is designed (a
// band's bottom edge dragged 25 pixels) and saved; the saved form is read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "citiesreport.h"
#include "forms/naddprop.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "reports/repform.h"
#include "reports/rptmsg.h"
#include "shell/procmanager.h"
#include "shell/startup.h"

namespace {

using qx::test::XSession;
using namespace qxreports;

constexpr int kRows = 200;

// Where the tool bar's page edit and up-down sit in the preview window: the same tool bar made
// here, refreshed as the preview refreshes it.
struct TToolBarPlaces {
  TRect PageEdit, PageUpDown;
  // The page edit of a page-control panel dropped in the designer: right of its "Page" label.
  TRect PanelPageEdit;
};

// The project: "Main" with a button opening the report, and the report "SALES" over a DBF table
// of 200 cities, one per detail row; with WithPanel a page-control panel dropped on the report in
// the designer, its procedures stored with the form.
TToolBarPlaces WriteProject(const std::string& Dir, const std::string& File, bool WithPanel = false) {
  TToolBarPlaces Places;
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  qxshell::InstallProcManager();
  reportdesigntest::WriteCities(Dir, kRows);
  EXPECT_TRUE(qxfw::CreateProjectFile(File));
  EXPECT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Main =
      qxfw::OpenDesignedForm("Main", 'V', true, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  EXPECT_NE(Main, nullptr);
  if (!Main) return Places;
  Main->SetBounds(300, 300, 300, 150);
  auto* Open = new qxforms::TQXButton(Main);
  Open->SetName("OpenReport");
  Open->SetParent(Main);
  Open->SetBounds(20, 20, 120, 30);
  Open->SetCaption("Report");
  Open->Fun()->SetSource("NEWREP(\"SALES\")");
  qxforms::WriteAdditionalPropertyDef("Main", 'V', "OpenReport", "Visible", "", varBoolean, Variant(true),
                                      Variant(false));
  EXPECT_TRUE(qxfw::SaveDesignedForm(Main));
  Main->Free();

  TQXReportForm* Report = reportdesigntest::NewCitiesReport(Dir, -24);
  EXPECT_NE(Report, nullptr);
  if (!Report) return Places;
  if (WithPanel) {
    // The designer's procedures are compiled and the preview runs them: with the engine.
    qxhost::SetEngineFolder(QX_BIN_DIR);
    EXPECT_TRUE(qxhost::LoadEngine());
    reportdesigntest::DropControlPanel(Report);
  }
  EXPECT_TRUE(qxfw::SaveDesignedForm(Report));
  if (TQXReportControlPanel* T = Report->ToolBar()) {
    T->Refresh();
    Places.PageEdit = T->PageEdit->BoundsRect();
    Places.PageUpDown = T->PageUpDown->BoundsRect();
  }
  TCanvas Measure;
  Measure.Font().Assign(*Report->Font());
  Places.PanelPageEdit = Bounds(10 + Measure.TextWidth(ReportMsg(capPage)) + 10, 10, 53, 20);
  Report->Free();
  qxfw::ResetProjectState();
  return Places;
}

int SavedHeaderHeight(const std::string& File) {
  EXPECT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  auto* Report = dynamic_cast<TQXReportForm*>(qxfw::OpenDesignedForm(
      "SALES", 'R', true, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, ""));
  int Height = -1;
  if (Report) {
    if (auto* H = dynamic_cast<TControl*>(Report->FindComponent("PageHeader0"))) Height = H->Height();
    Report->Free();
  }
  qxfw::ResetProjectState();
  return Height;
}

// The state-switch window: the program's one small, flat window.
std::string FindStateSwitchWindow(XSession& S) { return S.FindWindowBySize("qx20", 150, 260, 60); }

// A part of a window's pixels.
std::string Pixels(XSession& S, const std::string& Window, const TRect& R, const std::string& File) {
  return S.WindowPixels(Window, R.Left, R.Top, R.Width(), R.Height(), File);
}

// A page typed into the page edit and taken with Return.
void TypePage(XSession& S, const std::string& Window, const TToolBarPlaces& P, int Page) {
  S.MoveIn(Window, P.PageEdit.Left + 8, P.PageEdit.Top + P.PageEdit.Height() / 2);
  S.Xdo({"click", "1"});
  S.Xdo({"key", "--clearmodifiers", "End"});
  for (int i = 0; i < 4; ++i) S.Xdo({"key", "--clearmodifiers", "BackSpace"});
  S.Xdo({"type", "--clearmodifiers", std::to_string(Page)});
  S.Xdo({"key", "--clearmodifiers", "Return"});
}

// QX20 started on the project, switched to run from the bar's menu (a save question answered
// Yes), and the report opened from Main's button as its preview window.
void OpenPreview(XSession& S, const std::string& Program, const std::string& Project, const std::string& Dir,
                 pid_t& Pid, std::string& Preview) {
  Pid = S.Start({Program, "-G", Project}, Dir);
  ASSERT_GT(Pid, 0);
  const std::string Bar = S.WaitForWindow("^Quorvex Version 2.2$");
  ASSERT_FALSE(Bar.empty()) << "no system bar";
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  ASSERT_TRUE(S.PressKey(Bar, "r"));
  XSession::WaitFor([&] {
    const std::string Q = S.Xdo({"search", "--onlyvisible", "--name", "^QX 2.0 Message$"});
    if (!Q.empty()) S.PressKey(Q.substr(0, Q.find('\n')), "Return");
    return S.Xdo({"search", "--onlyvisible", "--name", "^Quorvex Version 2.2$"}).empty();
  });
  const std::string Main = S.WaitForWindow("^Main$");
  ASSERT_FALSE(Main.empty()) << "Main is not running";
  ASSERT_TRUE(S.Settle(Main));
  XSession::WaitFor([&] {
    S.MoveIn(Main, 80, 35);
    S.Xdo({"click", "1"});
    Preview = S.WaitForWindow("^SALES$", std::chrono::seconds(3));
    return !Preview.empty();
  });
  ASSERT_FALSE(Preview.empty()) << "no preview window";
}

// The state-switch window stands over the tool bar's left end: moved aside, the preview settled.
void MoveSwitchAside(XSession& S, const std::string& Preview, std::string& Switch) {
  Switch = FindStateSwitchWindow(S);
  ASSERT_FALSE(Switch.empty()) << "no state-switch window";
  S.Xdo({"windowmove", "--sync", Switch, "700", "900"});
  ASSERT_TRUE(S.Settle(Preview));
}

// The page edit of a dropped page-control panel pages the running preview: a page typed and taken
// with Return is the page shown (10, then 2, then 11: each differs from the one before, so a
// typed page landing on a fixed page fails), and the edit's up arrow then goes to the page
// before the one shown (11 to 10, the pixels page 10 had).
// Pictures names the screenshots' first part.
void ExpectPanelPagesThePreview(XSession& S, const std::string& Preview, const TRect& PanelPageEdit,
                                const std::string& Dir, const std::string& Pictures) {
  const TRect PageArea = Bounds(240, 60, 400, 400);
  const TToolBarPlaces Panel{PanelPageEdit, TRect{}, TRect{}};
  const std::string First = Pixels(S, Preview, PageArea, Dir + "/s1");
  ASSERT_FALSE(First.empty());
  // A page typed, and the pixels of the page the preview then shows once they differ from Before.
  auto Typed = [&](int Page, const std::string& Before) {
    TypePage(S, Preview, Panel, Page);
    std::string Now;
    XSession::WaitFor([&] {
      Now = Pixels(S, Preview, PageArea, Dir + "/s" + std::to_string(Page));
      return !Now.empty() && Now != Before;
    });
    return Now;
  };
  const std::string Page10 = Typed(10, First);
  ASSERT_TRUE(Page10 != First) << "the typed page is not shown";
  EXPECT_TRUE(S.Screenshot(Pictures + "_page10.png"));
  const std::string Page2 = Typed(2, Page10);
  ASSERT_TRUE(Page2 != Page10) << "page 10 showed page 2";
  const std::string Page11 = Typed(11, Page2);
  ASSERT_TRUE(Page11 != Page2);
  ASSERT_TRUE(Page11 != Page10);
  // The up arrow: the upper half of the edit's spin buttons at its right end.
  S.MoveIn(Preview, PanelPageEdit.Right - 8, PanelPageEdit.Top + 4);
  S.Xdo({"click", "1"});
  EXPECT_TRUE(XSession::WaitFor([&] { return Pixels(S, Preview, PageArea, Dir + "/sup") == Page10; }))
      << "the up arrow did not go from page 11 to page 10";
  EXPECT_TRUE(S.Screenshot(Pictures + "_up.png"));
}

TEST(QX20Reports, AReportFormRunsAsItsPreviewAndIsDesignedWithTheMouse) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20report");
  const std::string Project = Scratch / "SALES.QXS";
  const TToolBarPlaces Places = WriteProject(Scratch.Path(), Project);
  if (HasFailure()) return;
  ASSERT_GT(Places.PageUpDown.Width(), 0);

  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  pid_t Pid = 0;
  std::string Preview;
  OpenPreview(S, qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Project, Scratch.Path(), Pid, Preview);
  if (HasFatalFailure()) return;
  std::string Switch;
  MoveSwitchAside(S, Preview, Switch);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(S.Screenshot("reports_preview.png"));

  // Page 10, then five quick clicks on the up arrow: the preview lands on page 5.
  const TRect PageArea = Bounds(240, 60, 400, 400);
  const std::string First = Pixels(S, Preview, PageArea, Scratch / "p1");
  TypePage(S, Preview, Places, 10);
  std::string Page10;
  ASSERT_TRUE(XSession::WaitFor([&] {
    Page10 = Pixels(S, Preview, PageArea, Scratch / "p10");
    return !Page10.empty() && Page10 != First;
  })) << "page 10 not shown";
  const TRect& U = Places.PageUpDown;
  S.MoveIn(Preview, U.Left + U.Width() / 2, U.Top + U.Height() / 4);
  S.Xdo({"click", "--repeat", "5", "--delay", "40", "1"});
  std::string After;
  ASSERT_TRUE(XSession::WaitFor([&] {
    After = Pixels(S, Preview, PageArea, Scratch / "pa");
    return !After.empty() && After != Page10;
  })) << "the preview did not move";
  EXPECT_TRUE(S.Screenshot("reports_preview_after_clicks.png"));
  // Typing 5 shows the same page: the clicks went to page 5.
  TypePage(S, Preview, Places, 4);
  ASSERT_TRUE(XSession::WaitFor([&] { return Pixels(S, Preview, PageArea, Scratch / "p4") != After; }));
  TypePage(S, Preview, Places, 5);
  EXPECT_TRUE(XSession::WaitFor([&] { return Pixels(S, Preview, PageArea, Scratch / "p5") == After; }))
      << "the five clicks did not end on page 5";

  // Design: the report form gets its rulers and bands; the page header's bottom edge (20 + 100)
  // dragged 25 pixels down.
  std::string Designing;
  XSession::WaitFor([&] {
    S.Xdo({"mousemove", "--sync", "--window", Switch, std::to_string(44 + 2 * 52 + 25), "14"});
    S.Xdo({"click", "1"});
    Designing = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Designing.empty();
  });
  ASSERT_FALSE(Designing.empty()) << "no design state";
  const std::string Designed = S.WaitForWindow("^SALES");
  ASSERT_FALSE(Designed.empty());
  ASSERT_TRUE(S.Settle(Designed));
  EXPECT_TRUE(S.Screenshot("reports_designing.png"));
  S.MoveIn(Designed, 300, 118);
  S.Xdo({"mousedown", "1"});
  S.MoveIn(Designed, 300, 119);
  S.MoveIn(Designed, 300, 130);
  S.MoveIn(Designed, 300, 143);
  EXPECT_TRUE(S.Screenshot("reports_band_dragging.png"));
  S.Xdo({"mouseup", "1"});
  EXPECT_TRUE(S.Screenshot("reports_band_dragged.png"));

  // Run again; the changed report is saved on Yes.
  ASSERT_TRUE(S.PressKey(Designing, "alt+r"));
  ASSERT_TRUE(S.PressKey(Designing, "r"));
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  ASSERT_FALSE(Question.empty()) << "no save question";
  ASSERT_TRUE(S.PressKey(Question, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$")) << "still designing";
  // The pages made again for the changed design: the progress window comes and goes.
  EXPECT_TRUE(S.WaitForNoWindow("^Please Wai"));
  EXPECT_TRUE(S.Screenshot("reports_running_after_design.png"));
  const std::string RunMain = S.WaitForWindow("^Main$");
  ASSERT_FALSE(RunMain.empty());
  ASSERT_TRUE(S.PressKey(RunMain, "alt+F4"));
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Pid); })) << "QX20 did not end";
  EXPECT_EQ(SavedHeaderHeight(Project), 125);
}

// A page-control panel dropped on the report form from the palette with the mouse: after the
// switch to run its controls show, its page edit takes the typed page and its up arrow the page
// before.
TEST(QX20Reports, APageControlPanelDroppedFromThePaletteRunsThePreview) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20panel");
  const std::string Project = Scratch / "SALES.QXS";
  const TToolBarPlaces Places = WriteProject(Scratch.Path(), Project);
  if (HasFailure()) return;
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  pid_t Pid = 0;
  std::string Preview;
  OpenPreview(S, std::string(QX_BIN_DIR) + "/qx20", Project, Scratch.Path(), Pid, Preview);
  if (HasFatalFailure()) return;
  const std::string Switch = FindStateSwitchWindow(S);
  ASSERT_FALSE(Switch.empty()) << "no state-switch window";
  std::string Designing;
  XSession::WaitFor([&] {
    S.Xdo({"mousemove", "--sync", "--window", Switch, std::to_string(44 + 2 * 52 + 25), "14"});
    S.Xdo({"click", "1"});
    Designing = S.WaitForWindow("^Quorvex Version 2.2$", std::chrono::seconds(3));
    return !Designing.empty();
  });
  ASSERT_FALSE(Designing.empty()) << "no design state";
  const std::string Designed = S.WaitForWindow("^SALES");
  ASSERT_FALSE(Designed.empty());
  ASSERT_TRUE(S.Settle(Designed));
  // The system bar, moved onto the screen, rolls down its palette under the mouse.
  S.Xdo({"windowmove", "--sync", Designing, "0", "100"});
  ASSERT_TRUE(XSession::WaitFor([&] { return S.WindowGeometry(Designing).Y >= 90; }));
  S.MoveIn(Designing, 300, 40);
  auto ClickAt = [&](int X, int Y) {
    S.Xdo({"mousemove", "--sync", std::to_string(X), std::to_string(Y)});
    S.Xdo({"click", "1"});
  };
  ClickAt(342, 132);  // the palette's "Report Segmemt" page
  ClickAt(417, 161);  // its eighth button: the page-control panel
  ClickAt(1045, 600); // on the report form
  S.Xdo({"windowmove", "--sync", Designing, "0", "700"});
  XSession::WaitFor([&] { return S.WindowGeometry(Designing).Y >= 690; });
  EXPECT_TRUE(S.Screenshot("reports_panel_dropped.png"));
  // Run; the changed report is saved on Yes.
  ASSERT_TRUE(S.PressKey(Designing, "alt+r"));
  ASSERT_TRUE(S.PressKey(Designing, "r"));
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  ASSERT_FALSE(Question.empty()) << "no save question";
  ASSERT_TRUE(S.PressKey(Question, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$")) << "still designing";
  EXPECT_TRUE(S.WaitForNoWindow("^Please Wai"));
  const std::string Running = S.WaitForWindow("^SALES$");
  ASSERT_FALSE(Running.empty());
  S.Xdo({"windowmove", "--sync", FindStateSwitchWindow(S), "700", "900"});
  ASSERT_TRUE(S.Settle(Running));
  EXPECT_TRUE(S.Screenshot("reports_panel_running.png"));
  ExpectPanelPagesThePreview(S, Running, Places.PanelPageEdit, Scratch.Path(), "reports_panel");
  XSession::Stop(Pid);
}

// A stored report whose page-control panel was dropped in the designer, run in QX20: a page typed
// into the panel's page edit is the page the preview shows (not the one after the first), and the
// edit's up arrow goes to the page before it.
TEST(QX20Reports, AStoredPageControlPanelTakesTheTypedPageAndItsUpArrow) {
  XSession Probe;
  QX_REQUIRE_XSESSION(Probe);
  qx::test::ScratchDir Scratch("qx20storedpanel");
  const std::string Project = Scratch / "SALES.QXS";
  const TToolBarPlaces Places = WriteProject(Scratch.Path(), Project, true);
  if (HasFailure()) return;
  XSession S({"XDG_RUNTIME_DIR=" + Scratch.Path()});
  pid_t Pid = 0;
  std::string Preview;
  OpenPreview(S, qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Project, Scratch.Path(), Pid, Preview);
  if (HasFatalFailure()) return;
  std::string Switch;
  MoveSwitchAside(S, Preview, Switch);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(S.Screenshot("reports_stored_panel.png"));
  ExpectPanelPagesThePreview(S, Preview, Places.PanelPageEdit, Scratch.Path(), "reports_stored_panel");
  XSession::Stop(Pid);
}

} // namespace
