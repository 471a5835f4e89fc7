// QX20 designing a stored form as a person does: the real program with -G on
// a test project under the virtual display, the mouse and keys through
// xdotool, window states through xprop; what was saved is read back from the
// project file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "qx/fpctext.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "shell/startup.h"
#include "ui/stdctrls.h"

namespace {

using qx::test::XSession;

constexpr int kEditTop = 40;
const int kEditLeft[3] = {20, 140, 260}; // EditA, EditB, EditC

// A project whose form "Main" holds three edits in a row, tab orders A 0, B 1, C 2.
void WriteProject(const std::string& File) {
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  Form->SetBounds(200, 250, 420, 200);
  const char* Names[] = {"EditA", "EditB", "EditC"};
  for (int i = 0; i < 3; ++i) {
    auto* Edit = new TEdit(Form);
    Edit->SetName(Names[i]);
    Edit->SetParent(Form);
    Edit->SetBounds(kEditLeft[i], kEditTop, 100, 24);
    // Designed controls show as their recorded "Visible" says.
    qxforms::WriteAdditionalPropertyDef("Main", 'V', Names[i], "Visible", "", varBoolean, Variant(true),
                                        Variant(false));
  }
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  Form->Free();
  qxfw::ResetProjectState();
}

// The saved form as this process reads it: name -> (top, tab order), and its
// active control's name.
std::map<std::string, std::pair<int, int>> ReadBack(const std::string& File, std::string* ActiveControl) {
  std::map<std::string, std::pair<int, int>> Result;
  EXPECT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm("Main", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  EXPECT_NE(Form, nullptr);
  if (!Form) return Result;
  for (const char* Name : {"EditA", "EditB", "EditC"})
    if (auto* Edit = dynamic_cast<TEdit*>(Form->FindComponent(Name))) Result[Name] = {Edit->Top(), Edit->TabOrder()};
  *ActiveControl = Form->ActiveControl() ? Form->ActiveControl()->Name() : "";
  Form->Free();
  qxfw::ResetProjectState();
  return Result;
}

// The pixels of a window's part (raw RGB, no picture metadata).
std::string Pixels(XSession& S, const std::string& Window, int X, int Y, const std::string& File) {
  return S.WindowPixels(Window, X, Y, 100, 24, File);
}

void ClickAt(XSession& S, int X, int Y) {
  S.Xdo({"mousemove", "--sync", std::to_string(X), std::to_string(Y)});
  S.Xdo({"click", "1"});
}

// The test project written and QX20 started on it with -G.
class QX20Designs : public ::testing::Test {
 protected:
  void SetUp() override {
    XSession Probe;
    QX_REQUIRE_XSESSION(Probe);
    WriteProject(Project);
    if (HasFatalFailure()) return;
    Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), "-G", Project}, Scratch.Path());
    ASSERT_GT(Pid, 0);
  }

  qx::test::ScratchDir Scratch{"qx20design"};
  const std::string Project = Scratch / "ORDERS.QXS";
  XSession S{{"XDG_RUNTIME_DIR=" + Scratch.Path()}};
  pid_t Pid = 0;
};

TEST_F(QX20Designs, TheLayerButtonThenAddInThePickListGivesLayer1) {
  const std::string Main = S.WaitForWindow("^Main <Main Layer>$");
  ASSERT_FALSE(Main.empty()) << "no designed form";
  ASSERT_TRUE(S.Settle(Main));

  // The caption board: QX20's window lying in the form's title bar, above its client area.
  // The layer button is its rightmost one, as wide as the board is high.
  const XSession::Geometry Board = S.CaptionBoard(Pid, Main);
  ASSERT_GT(Board.Height, 0) << "no caption board over the form's title bar";
  ClickAt(S, Board.X + Board.Width - 1 - Board.Height / 2, Board.Y + Board.Height / 2);

  // The pick list (titled "Layer", borderless): its Add button, a third of the free width
  // in from the left, 20 pixels high and 5 above the bottom edge.
  const std::string Pick = S.WaitForWindow("^Layer$", std::chrono::seconds(10));
  if (Pick.empty()) S.Screenshot("qx20_no_layer_pick_list.png");
  ASSERT_FALSE(Pick.empty()) << "the layer button opened no pick list";
  const XSession::Geometry List = S.WindowGeometry(Pick);
  EXPECT_TRUE(S.Screenshot("qx20_layer_pick_list.png"));
  ClickAt(S, List.X + (List.Width - 82) / 3 + 20, List.Y + List.Height - 15);
  EXPECT_FALSE(S.WaitForWindow("^Main <Layer 1>$").empty()) << "the form's title does not name the new layer";
  EXPECT_TRUE(S.WaitForNoWindow("^Layer$"));
  EXPECT_TRUE(S.Screenshot("qx20_layer_added.png"));
}

TEST_F(QX20Designs, AFormIsDesignedWithTheMouseSavedAndReopensAsDesigned) {
  // Design: the system bar above the other windows, the inspector, the form.
  const std::string Bar = S.WaitForWindow("^Quorvex Version 2.2$");
  ASSERT_FALSE(Bar.empty()) << "no system bar";
  EXPECT_NE(S.Xdo({"search", "--onlyvisible", "--name", "^Object Inspector$"}), "") << "no inspector";
  std::string State;
  S.Run({"xprop", "-id", Bar, "_NET_WM_STATE"}, &State);
  EXPECT_NE(State.find("_NET_WM_STATE_ABOVE"), std::string::npos) << State;
  // The designed form's title names its current layer.
  const std::string Main = S.WaitForWindow("^Main <Main Layer>$");
  ASSERT_FALSE(Main.empty()) << "no designed form";

  // The form active and placed, EditB dragged 64 pixels down (the grid is 8).
  ASSERT_TRUE(S.Settle(Main));
  const int FromX = kEditLeft[1] + 30, FromY = kEditTop + 10;
  S.MoveIn(Main, FromX, FromY);
  S.Xdo({"mousedown", "1"});
  S.MoveIn(Main, FromX, FromY + 1);
  S.MoveIn(Main, FromX, FromY + 64);
  S.Xdo({"mouseup", "1"});
  const int EditBTop = kEditTop + 64;

  // Tab order: the form selected (a click on its empty part), Edit, Tab Order
  // (Alt+E, then Up to the menu's last item); the edits clicked C, A, B in
  // the default sequence mode.
  S.MoveIn(Main, 380, 170);
  S.Xdo({"click", "1"});
  ASSERT_TRUE(S.PressKey(Bar, "alt+e"));
  S.Xdo({"key", "Up"});
  S.Xdo({"key", "Return"});
  const std::string TabDialog = S.WaitForWindow("^TabOrder Control - Main$", std::chrono::seconds(10));
  if (TabDialog.empty()) S.Screenshot("qx20_no_tab_order_dialog.png");
  ASSERT_FALSE(TabDialog.empty()) << "no tab-order dialog";
  ASSERT_TRUE(S.Settle(Main));
  for (auto [X, Y] : {std::pair{kEditLeft[2] + 50, kEditTop + 12}, std::pair{kEditLeft[0] + 50, kEditTop + 12},
                      std::pair{kEditLeft[1] + 50, EditBTop + 12}}) {
    S.MoveIn(Main, X, Y);
    S.Xdo({"click", "1"});
  }
  EXPECT_TRUE(S.Screenshot("qx20_tab_order_badges.png"));
  // OK (right of the mode group, in the upper half of the dialog) keeps the order.
  ASSERT_TRUE(S.Settle(TabDialog));
  S.MoveIn(TabDialog, 235, 41);
  S.Xdo({"click", "1"});
  ASSERT_TRUE(S.WaitForNoWindow("^TabOrder Control"));
  EXPECT_TRUE(S.Screenshot("qx20_designing.png"));

  // Run from the bar's menu; the changed form is saved on Yes.
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  ASSERT_TRUE(S.PressKey(Bar, "r"));
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$");
  ASSERT_FALSE(Question.empty()) << "no save question";
  ASSERT_TRUE(S.PressKey(Question, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^Quorvex Version 2.2$")) << "still designing";
  ASSERT_TRUE(S.WaitForNoWindow("^Object Inspector$"));
  EXPECT_TRUE(S.Screenshot("qx20_running_after_design.png"));

  // Quit: the saved form reopens as designed.
  ASSERT_TRUE(S.PressKey(Main, "alt+F4"));
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Pid); })) << "QX20 did not end";
  std::string ActiveControl;
  auto Saved = ReadBack(Project, &ActiveControl);
  ASSERT_EQ(Saved.size(), 3u);
  EXPECT_EQ(Saved["EditB"].first, kEditTop + 64) << "moved by the drag";
  EXPECT_EQ(Saved["EditA"].first, kEditTop);
  EXPECT_EQ(Saved["EditC"].second, 0);
  EXPECT_EQ(Saved["EditA"].second, 1);
  EXPECT_EQ(Saved["EditB"].second, 2);
  // Clicking and dragging the edits set no active control: only the inspector does.
  EXPECT_EQ(ActiveControl, "");

  // The leading component image of the saved record, as Free Pascal's converter reads it.
  if (qx::test::FpcInstalled()) {
    TMemoryStream Body;
    ASSERT_TRUE(qxfw::ReadStoreStream(Project, "MAIN", 'V', &Body));
    // The record: the component image as a counted block, then the tagged sections.
    TMemoryStream Image;
    Body.SetPosition(0);
    qxfw::StreamReadStream(&Body, &Image);
    std::string Text;
    ASSERT_TRUE(qx::test::FpcComponentText(Scratch.Path(), Image.Memory(), size_t(Image.Size()), Text)) << Text;
    EXPECT_NE(Text.find("object Main: "), std::string::npos) << Text;
    const size_t B = Text.find("object EditB: TEdit");
    ASSERT_NE(B, std::string::npos) << Text;
    EXPECT_NE(Text.find("Top = " + std::to_string(kEditTop + 64), B), std::string::npos) << Text;
    EXPECT_NE(Text.find("TabOrder = 2", B), std::string::npos) << Text;
  }

  // Reopened in run state: the form as designed, running.
  const pid_t Run = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), Project}, Scratch.Path());
  ASSERT_GT(Run, 0);
  const std::string RunMain = S.WaitForWindow("^Main");
  ASSERT_FALSE(RunMain.empty());
  ASSERT_TRUE(S.Settle(RunMain));
  EXPECT_TRUE(S.Xdo({"search", "--onlyvisible", "--name", "^Quorvex Version 2.2$"}).empty()) << "designing";
  // Digits typed between Tabs land in one edit each: Tab moves the focus with
  // real keys (the picture shows them in the stored order from the active control).
  ASSERT_TRUE(S.Focus(RunMain));
  const std::pair<int, int> Edits[3] = {{kEditLeft[0], kEditTop}, {kEditLeft[1], EditBTop}, {kEditLeft[2], kEditTop}};
  std::string Before[3];
  for (int i = 0; i < 3; ++i)
    Before[i] = Pixels(S, RunMain, Edits[i].first, Edits[i].second, Scratch / ("before" + std::to_string(i)));
  for (const char* Key : {"1", "Tab", "2", "Tab", "3"}) S.Xdo({"key", "--clearmodifiers", Key});
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(Before[i].empty());
    EXPECT_TRUE(XSession::WaitFor([&] {
      return Pixels(S, RunMain, Edits[i].first, Edits[i].second, Scratch / ("after" + std::to_string(i))) != Before[i];
    })) << "no digit typed into edit "
        << i;
  }
  EXPECT_TRUE(S.Screenshot("qx20_reopened_running.png"));
  ASSERT_TRUE(S.PressKey(RunMain, "alt+F4"));
  ASSERT_TRUE(XSession::WaitFor([&] { return XSession::Ended(Run); })) << "QX20 did not end";
}

} // namespace
