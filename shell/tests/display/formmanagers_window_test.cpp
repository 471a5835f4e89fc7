// QX20's form, report and global form managers as a person uses them: the
// real program designing a test project on the virtual display, each manager
// opened from the View menu of the system bar with the keys, its lines
// clicked with the mouse, a form opened, a global form closed (hidden) and a
// report deleted; the project file is read back in this process.
#include <gtest/gtest.h>

#include <sstream>

#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "shell/formdescmanager.h"
#include "shell/startup.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

using qx::test::XSession;

void StoreForm(const std::string& Name, char Kind, int Left) {
  qxfw::TNewRootForm* F =
      qxfw::OpenDesignedForm(Name, Kind, false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(F, nullptr) << Name;
  F->SetBounds(Left, 500, 240, 160);
  ASSERT_TRUE(qxfw::SaveDesignedForm(F)) << Name;
  F->Free();
}

void WriteProject(const std::string& File) {
  qxshell::SetLibraryFolder(QX_BIN_DIR);
  InitApplication();
  ASSERT_TRUE(qxfw::CreateProjectFile(File));
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
  // Side by side, away from the managers in the middle of the screen.
  int Left = 10;
  for (auto [Name, Kind] : {std::pair{"Main", 'V'}, {"Orders", 'V'}, {"Stock", 'R'}, {"Glob", 'G'}}) {
    StoreForm(Name, Kind, Left);
    Left += 300;
  }
  // A form template with a button, for the new form dialog.
  qxfw::TNewRootForm* F = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, qxfw::kKeepPosition,
                                                 qxfw::kKeepPosition, false, "");
  ASSERT_NE(F, nullptr);
  auto* Button = new TButton(F);
  Button->SetName("TemplateButton");
  Button->SetParent(F);
  qxfw::SavingAsTemplate = true;
  const bool Saved = qxfw::SaveDesignedForm(F);
  qxfw::SavingAsTemplate = false;
  ASSERT_TRUE(Saved);
  F->Free();
  qxfw::ResetProjectState();
}

// A form's record as stored in the project file; empty when there is none.
std::string Record(const std::string& File, const std::string& Name, char Kind) {
  TMemoryStream M;
  if (!qxfw::ReadStoreStream(File, Name, Kind, &M)) return "";
  return std::string(static_cast<const char*>(M.Memory()), size_t(M.Size()));
}

class QX20Managers : public ::testing::Test {
 protected:
  void SetUp() override {
    XSession Probe;
    QX_REQUIRE_XSESSION(Probe);
    WriteProject(Project);
    if (HasFatalFailure()) return;
    Pid = S.Start({qx::test::ProgramOfItsOwn(Scratch.Dir(), "qx20"), "-G", Project}, Scratch.Path());
    ASSERT_GT(Pid, 0);
    Bar = S.WaitForWindow("^Quorvex Version 2.2$");
    ASSERT_FALSE(Bar.empty()) << "QX20 did not enter design";
  }

  // Opens a View menu entry by its underlined letter, pressed Presses times
  // (a letter two entries share moves between them; Return then chooses).
  // The keys go to the menu once it is up (one more visible window of QX20).
  std::string ViewMenu(const std::string& Letter, int Presses, const std::string& Title) {
    return Menu("alt+v", Letter, Presses, Title);
  }
  std::string Menu(const std::string& Top, const std::string& Letter, int Presses, const std::string& Title) {
    return S.ChooseMenuEntry(Bar, Pid, Top, Letter, Presses, Title);
  }

  // The middle of a manager's line: the grid lies 10 pixels in and 5 down,
  // lines 24 pixels high and a pixel apart.
  void ClickLine(const std::string& Window, int Line, bool Double = false) {
    if (!S.Settle(Window)) return;
    S.MoveIn(Window, 80, 5 + 2 + Line * 25 + 12);
    S.Xdo({"click", "--repeat", Double ? "2" : "1", "1"});
  }

  // A manager's button: Open, View, Delete spread over the bottom line.
  void ClickButton(const std::string& Window, int Index) {
    const XSession::Geometry G = S.WindowGeometry(Window);
    if (G.Width == 0) return;
    const int Width = 75, Gap = (G.Width - 3 * Width) / 4;
    S.MoveIn(Window, Gap + Index * (Width + Gap) + Width / 2, G.Height - 20);
    S.Xdo({"click", "1"});
  }

  qx::test::ScratchDir Scratch{"qx20managers"};
  const std::string Project = Scratch / "MANAGERS.QXS";
  XSession S{{"XDG_RUNTIME_DIR=" + Scratch.Path()}};
  pid_t Pid = 0;
  std::string Bar;
};

TEST_F(QX20Managers, FormListOpensAFormGlobalListShowsAHiddenGlobalFormReportListDeletes) {
  // View, Form List ("&Form List" shares its letter with "Object De&fault Manager").
  std::string Manager = ViewMenu("f", 2, "^Form Manager$");
  ASSERT_FALSE(Manager.empty()) << "View, Form List opened no manager";
  ASSERT_TRUE(S.Settle(Manager));
  EXPECT_TRUE(S.Screenshot("qx20_form_manager.png"));
  // ORDERS is chosen once its line shows as selected (dark, not the list's white),
  // and Open is pressed until the manager goes.
  ASSERT_TRUE(XSession::WaitFor([&] {
    ClickLine(Manager, 1); // MAIN, ORDERS
    const std::string Px = S.WindowPixels(Manager, 200, 5 + 2 + 25 + 12, 1, 1, Scratch / "line.rgb");
    // 8 or 16 bits a channel, the high byte first.
    const size_t Bytes = Px.size() / 3;
    return (Bytes == 1 || Bytes == 2) && (unsigned char)Px[0] < 128 && (unsigned char)Px[Bytes] < 128;
  })) << "ORDERS' line was never shown selected";
  ASSERT_TRUE(XSession::WaitFor([&] {
    ClickButton(Manager, 0);
    return S.WaitForNoWindow("^Form Manager$", std::chrono::seconds(3));
  })) << "Open did not close the manager";
  ASSERT_FALSE(S.WaitForWindow("^Orders", std::chrono::seconds(10)).empty())
      << "Open opened no form; QX20 " << XSession::HowItStands(Pid) << S.Screenshot("qx20_form_manager_no_form.png");

  // View, Global Form List: a double click opens the global form, its close hides it.
  Manager = ViewMenu("g", 1, "^Global Form Manager$");
  ASSERT_FALSE(Manager.empty()) << "View, Global Form List opened no manager";
  ASSERT_TRUE(XSession::WaitFor([&] {
    ClickLine(Manager, 0, true);
    return S.WaitForNoWindow("^Global Form Manager$", std::chrono::seconds(3));
  })) << "a double click did not open the global form";
  const std::string Glob = S.WaitForWindow("^Glob", std::chrono::seconds(10));
  ASSERT_FALSE(Glob.empty()) << "the global form did not open";
  EXPECT_TRUE(S.PressKey(Glob, "alt+F4"));
  ASSERT_TRUE(S.WaitForNoWindow("^Glob"));
  Manager = ViewMenu("g", 1, "^Global Form Manager$");
  ASSERT_FALSE(Manager.empty());
  ASSERT_TRUE(S.Settle(Manager));
  EXPECT_TRUE(S.Screenshot("qx20_global_form_manager.png"));
  EXPECT_TRUE(S.PressKey(Manager, "alt+F4"));
  ASSERT_TRUE(S.WaitForNoWindow("^Global Form Manager$"));
  ASSERT_FALSE(XSession::Ended(Pid)) << "QX20 ended with the global form";

  // View, Report List: Delete asks, Yes deletes the report from the project file.
  Manager = ViewMenu("p", 1, "^Report Manager$");
  ASSERT_FALSE(Manager.empty()) << "View, Report List opened no manager";
  ClickLine(Manager, 0);
  ClickButton(Manager, 2);
  // The question carries the manager's caption as its title.
  std::string Question;
  ASSERT_TRUE(XSession::WaitFor([&] {
    std::istringstream Ids(S.Xdo({"search", "--onlyvisible", "--name", "^Report Manager$"}));
    for (std::string Id; std::getline(Ids, Id);)
      if (!Id.empty() && Id != Manager) Question = Id;
    return !Question.empty();
  })) << "Delete asked nothing";
  EXPECT_TRUE(S.Screenshot("qx20_report_delete_question.png"));
  EXPECT_TRUE(S.PressKey(Question, "Return"));
  ASSERT_TRUE(XSession::WaitFor([&] { return !qxfw::StoreNameExists(Project, "STOCK", 'R'); }))
      << "the report is still in the project file";
  EXPECT_TRUE(qxfw::StoreNameExists(Project, "ORDERS", 'V'));
  EXPECT_TRUE(qxfw::StoreNameExists(Project, "GLOB", 'G'));
}

} // namespace

namespace {

// New, Form...: a click on the template and Load From Template make the form
// from it in design; Run asks to save the new form, and Yes writes it.
TEST_F(QX20Managers, NewFormFromATemplateIsMadeInDesignAndSavedOnRun) {
  const std::string Dialog = Menu("alt+n", "f", 1, "^New Form...$");
  ASSERT_FALSE(Dialog.empty()) << "New, Form opened no dialog";
  ASSERT_TRUE(S.Settle(Dialog));
  S.MoveIn(Dialog, 60, 28 + 2 + 12); // the template ORDERS on the first line
  S.Xdo({"click", "1"});
  EXPECT_TRUE(S.Screenshot("qx20_new_form_dialog.png"));
  S.MoveIn(Dialog, 225, 264); // Load From Template
  S.Xdo({"click", "1"});
  ASSERT_TRUE(S.WaitForNoWindow("^New Form...$"));
  const std::string Copy = S.WaitForWindow("^FrmORDERSCpy|^Orders", std::chrono::seconds(10));
  EXPECT_TRUE(S.Screenshot("qx20_form_from_template.png"));
  ASSERT_FALSE(Copy.empty()) << "no form made from the template";
  EXPECT_TRUE(Record(Project, "FRMORDERSCPY", 'V').empty());

  // Run: the new form counts as changed, so QX20 asks; Yes saves it.
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  S.Xdo({"key", "r"});
  const std::string Save = S.WaitForWindow("^QX 2.0 Message$", std::chrono::seconds(10));
  ASSERT_FALSE(Save.empty()) << "Run did not ask to save the form made from the template";
  EXPECT_TRUE(S.Screenshot("qx20_save_question.png"));
  // A key that reaches the question before it takes input is given again.
  ASSERT_TRUE(XSession::WaitFor([&] {
    S.PressKey(Save, "Return");
    return S.WaitForNoWindow("^QX 2.0 Message$", std::chrono::seconds(3));
  })) << "the question stayed";
  const bool Saved = XSession::WaitFor([&] { return !Record(Project, "FRMORDERSCPY", 'V').empty(); });
  if (!Saved) S.Screenshot("qx20_save_question_after.png");
  ASSERT_TRUE(Saved) << "the form made from the template was not saved";
  EXPECT_NE(Record(Project, "FRMORDERSCPY", 'V').find("TemplateButton"), std::string::npos)
      << "the template's button is in the saved form";
}

} // namespace

namespace {

// New, Save to Template: the visible form (Main) is saved as a template with a
// typed name and description while the eyes watch the pointer; View, Template
// Manager: a click on the old template and Delete remove it.
TEST_F(QX20Managers, SaveToTemplateThenTheTemplateManagerDeletesATemplate) {
  const std::string MainBefore = Record(Project, "MAIN", 'V');
  const std::string Dialog = Menu("alt+n", "t", 1, "^Save to Template...$");
  ASSERT_FALSE(Dialog.empty()) << "New, Save to Template opened no dialog";
  ASSERT_TRUE(S.Settle(Dialog));
  // The name field has the focus; Tab goes on to the description.
  ASSERT_TRUE(S.Focus(Dialog));
  S.Xdo({"type", "--delay", "20", "TplMain"});
  S.MoveIn(Dialog, 200, 265); // the description field
  S.Xdo({"click", "1"});
  S.Xdo({"type", "--delay", "20", "Start form"});
  S.MoveIn(Dialog, 322, 52); // the eyes' panel, top left: the pupils look there
  EXPECT_TRUE(S.Screenshot("qx20_save_to_template.png"));
  S.MoveIn(Dialog, 165, 306); // Save
  S.Xdo({"click", "1"});
  ASSERT_TRUE(S.WaitForNoWindow("^Save to Template...$"));
  ASSERT_TRUE(XSession::WaitFor([&] { return !Record(Project, "TPLMAIN", 'T').empty(); })) << "no template written";
  EXPECT_EQ(Record(Project, "MAIN", 'V'), MainBefore) << "the form's own record stays";
  ASSERT_TRUE(XSession::WaitFor([&] {
    return qxshell::GetFormDescriptionInFile(Project, "TPLMAIN", 'T') == "Start form";
  })) << "the description was not recorded";

  const std::string Manager = ViewMenu("t", 1, "^Form Template Manager$");
  ASSERT_FALSE(Manager.empty()) << "View, Template Manager opened no manager";
  ASSERT_TRUE(S.Settle(Manager));
  // The list lies in the group box (10, 56) at (10, 38): ORDERS, TPLMAIN.
  S.MoveIn(Manager, 80, 56 + 38 + 2 + 12);
  S.Xdo({"click", "1"});
  EXPECT_TRUE(S.Screenshot("qx20_template_manager.png"));
  S.MoveIn(Manager, 176, 304); // Delete
  S.Xdo({"click", "1"});
  ASSERT_TRUE(XSession::WaitFor([&] { return Record(Project, "ORDERS", 'T').empty(); })) << "Delete left the template";
  EXPECT_FALSE(Record(Project, "TPLMAIN", 'T').empty());
  EXPECT_TRUE(S.PressKey(Manager, "Escape")) << "Exit is the cancel button";
  ASSERT_TRUE(S.WaitForNoWindow("^Form Template Manager$"));
  ASSERT_FALSE(XSession::Ended(Pid));
}

} // namespace

namespace {

// Run from the system bar right after QX20 came up in design: nothing was
// edited, so the switch asks nothing and the bar goes with design state.
TEST_F(QX20Managers, RunWithoutEditsAsksNothing) {
  ASSERT_TRUE(S.PressKey(Bar, "alt+r"));
  S.Xdo({"key", "r"});
  const bool Left = S.WaitForNoWindow("^Quorvex Version 2.2$", std::chrono::seconds(10));
  const std::string Question = S.WaitForWindow("^QX 2.0 Message$", std::chrono::milliseconds(1));
  if (!Question.empty()) S.Screenshot("qx20_run_asked.png");
  EXPECT_TRUE(Question.empty()) << "Run asked to save forms nobody edited";
  EXPECT_TRUE(Left) << "design state was not left";
}

} // namespace

namespace {

// Project, Projects Copy: the manager shows the open project on the left;
// Open on the right channel takes a second project through the file dialog,
// ORDERS is dragged with the mouse from the left tree onto the right one, and
// closing the manager saves the right project when asked.
TEST_F(QX20Managers, ProjectsCopyDragsAFormIntoAnotherProject) {
  const std::string Other = Scratch / "OTHER.QXS";
  ASSERT_TRUE(qxfw::CreateProjectFile(Other));
  // "&Close" and "Projects &Copy..." share their letter.
  const std::string Manager = Menu("alt+p", "c", 2, "^Projects Copy Manager$");
  ASSERT_FALSE(Manager.empty()) << "Project, Projects Copy opened no manager";
  ASSERT_TRUE(S.Settle(Manager));
  const XSession::Geometry G = S.WindowGeometry(Manager);
  const int Box = (G.Width - 53) / 2, RightBox = G.Width - Box;

  // The right channel's Open button (the first of its row) and the dialog.
  S.MoveIn(Manager, RightBox + 8 + 30, 18 + 12);
  S.Xdo({"click", "1"});
  const std::string Dialog = S.WaitForWindow("^Open Project$", std::chrono::seconds(10));
  ASSERT_FALSE(Dialog.empty()) << "Open showed no file dialog";
  ASSERT_TRUE(S.Settle(Dialog));
  S.Xdo({"type", "--delay", "10", Other});
  S.Xdo({"key", "Return"});
  ASSERT_TRUE(S.WaitForNoWindow("^Open Project$"));

  // The left tree: its first row is "Form", opened by its button (MAIN,
  // ORDERS); rows are 17 pixels high. A row shows a top-level node when text
  // stands at the top level's indent ("Report" on the second row while
  // "Form" is closed, "MAIN" further right once it is open).
  const int RowTop = 66 + 2, Row = 17;
  auto TopLevelTextOnRow = [&](int Left, int R) {
    const std::string Px = S.WindowPixels(Manager, Left + 35, RowTop + R * Row + 4, 12, Row - 8, Scratch / "row.rgb");
    const size_t Bytes = Px.size() / size_t(12 * (Row - 8) * 3); // 8 or 16 bits a channel
    for (size_t i = 0; Bytes && i + Bytes * 3 <= Px.size(); i += Bytes * 3)
      if ((unsigned char)Px[i] < 100) return true;
    return false;
  };
  // Input that comes while the file dialog still holds it is lost: the
  // right tree shows the chosen project once the dialog has let go.
  ASSERT_TRUE(XSession::WaitFor([&] { return TopLevelTextOnRow(RightBox + 8, 0); }))
      << "the right channel shows no project" << S.Screenshot("qx20_projects_copy_not_loaded.png");
  // The left tree shows again where the dialog stood ("Form" closed).
  ASSERT_TRUE(XSession::WaitFor([&] { return TopLevelTextOnRow(8, 1); }))
      << S.Screenshot("qx20_projects_copy_left.png");
  S.MoveIn(Manager, 8 + 2 + 6, RowTop + Row / 2);
  S.Xdo({"click", "1"});
  ASSERT_TRUE(XSession::WaitFor([&] { return !TopLevelTextOnRow(8, 1); }, std::chrono::seconds(10)))
      << "the Form node did not open" << S.Screenshot("qx20_projects_copy_closed.png");
  EXPECT_TRUE(S.Screenshot("qx20_projects_copy_open.png"));
  const int OrdersY = RowTop + 2 * Row + Row / 2;
  S.MoveIn(Manager, 8 + 50, OrdersY);
  S.Xdo({"mousedown", "1"});
  for (int Step = 1; Step <= 8; ++Step) S.MoveIn(Manager, 8 + 50 + (RightBox - 8) * Step / 8, OrdersY + 40 * Step / 8);
  EXPECT_TRUE(S.Screenshot("qx20_projects_copy_drag.png"));
  S.Xdo({"mouseup", "1"});

  // Closing asks to save the right channel; Return answers Yes.
  EXPECT_TRUE(S.PressKey(Manager, "alt+F4"));
  std::string Question;
  ASSERT_TRUE(XSession::WaitFor([&] {
    std::istringstream Ids(S.Xdo({"search", "--onlyvisible", "--name", "^Projects Copy Manager$"}));
    for (std::string Id; std::getline(Ids, Id);)
      if (!Id.empty() && Id != Manager) Question = Id;
    return !Question.empty();
  })) << "closing asked nothing: the drag copied nothing"
      << S.Screenshot("qx20_projects_copy_no_question.png");
  EXPECT_TRUE(S.Screenshot("qx20_projects_copy_save_question.png"));
  EXPECT_TRUE(S.PressKey(Question, "Return"));
  ASSERT_TRUE(S.WaitForNoWindow("^Projects Copy Manager$"));
  ASSERT_TRUE(XSession::WaitFor([&] { return !Record(Other, "ORDERS", 'V').empty(); }))
      << "ORDERS did not reach the other project";
  EXPECT_EQ(Record(Other, "ORDERS", 'V'), Record(Project, "ORDERS", 'V'));
  EXPECT_TRUE(Record(Other, "MAIN", 'V').empty()) << "only the dragged form";
  // QX20 opened its project again, in design.
  ASSERT_FALSE(S.WaitForWindow("^Main", std::chrono::seconds(10)).empty()) << "the project was not opened again";
  ASSERT_FALSE(XSession::Ended(Pid));
}

} // namespace
