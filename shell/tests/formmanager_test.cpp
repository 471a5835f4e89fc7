// The form, report and global form managers over a project QX20 opened:
// their lines and marks, the delete question and its box, the multi-user
// edit marks on open, view and delete, and the three View menu entries.
#include "shell/formmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/formdescmanager.h"
#include "shell/globalform.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shell/templates.h"
#include "shelltest.h"
#include "ui/grids.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace {

using namespace qxshell;

// Set in the file before QX20 starts, so the test can predict the whole ORDERS line; the half is
// exact in a double and means noon.
constexpr double kOrdersTime = 45000.5;

// Makes a form of the given kind by opening it under a new name, saves it into the current
// project's store and frees it. A failed ASSERT leaves only this helper, so the caller goes on to
// its next form.
void StoreForm(const std::string& Name, char Kind) {
  qxfw::TNewRootForm* F =
      qxfw::OpenDesignedForm(Name, Kind, false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  ASSERT_NE(F, nullptr) << Name;
  ASSERT_TRUE(qxfw::SaveDesignedForm(F)) << Name;
  F->Free();
}

// A project with Main, Orders and Lost (forms), Stock (a report) and Glob (a
// global form), opened by QX20 as a user opens it.
class FormManagerTest : public ::testing::Test {
 protected:
  // The project is built on disk first and only then opened by RunStartUp. The forms must be
  // stored before that, and the state left from building them is reset in between so that startup
  // begins with no project open.
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    shelltest::Dialogs().Answer = qxfw::mrYes;
    File = Scratch / "MAN.QXS";
    shelltest::WriteProjectWithButton(File, "");
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
    for (auto [Name, Kind] : {std::pair{"Orders", 'V'}, {"Lost", 'V'}, {"Stock", 'R'}, {"Glob", 'G'}})
      StoreForm(Name, Kind);
    qxfw::ResetProjectState();
    // Only Orders gets a save time here. Lost and Glob keep none, which is why their lines are
    // later expected to show kNoFormDateTime.
    ASSERT_TRUE(SetFormDateTimeInFile(File, "ORDERS", 'V', kOrdersTime));
    ASSERT_TRUE(RunStartUp({File}));
    // The flag is shared by all managers and outlives a test: the one that ticks the box turns the
    // question off, so it is set again here and in TearDown.
    AskBeforeDelete = true;
  }
  // The project is closed before the shutdown, and Prepare runs last to leave the shared test
  // state fresh for the next test.
  void TearDown() override {
    AskBeforeDelete = true;
    CloseProject(true);
    RunShutDown();
    shelltest::Prepare(Scratch);
  }
  qx::test::ScratchDir Scratch{"qxformman"};
  std::string File;
};

// Components go through Free, never delete.
struct FreeObject {
  void operator()(TObject* O) const { O->Free(); }
};
using TManager = std::unique_ptr<TQXFormMan, FreeObject>;
// Application is the owner, yet the returned pointer frees the manager at the end of its scope,
// which comes before TearDown shuts the program down.
TManager Manager(char Kind) { return TManager(new TQXFormMan(Application, Kind)); }

// Finds a line by the name before its first colon; the colons of a time come later and do no harm.
// Case is ignored because stored names are listed in capitals: "Orders" finds "ORDERS:...".
// Answers -1 if no line has the name.
int RowOf(const TManager& M, const std::string& Name) {
  for (size_t i = 0; i < M->Lines().size(); ++i)
    if (SameText(M->Lines()[i].substr(0, M->Lines()[i].find(':')), Name)) return int(i);
  return -1;
}

TEST_F(FormManagerTest, EachManagerListsItsKindWithTheStateMarks) {
  auto* Glob = dynamic_cast<TQXGlobalForm*>(qxforms::FindScreenForm("Glob", 'G'));
  ASSERT_NE(Glob, nullptr) << "the project's global form opens with it";
  EXPECT_FALSE(Glob->Visible());
  Glob->Show();
  EXPECT_FALSE(Glob->Visible()) << "a global form is never shown at run time";
  // The Windows menu lists the forms but the global one.
  TMenuItem* Windows = qxfw::SystemHooks().FindMenuItem ? qxfw::SystemHooks().FindMenuItem("menuWindows") : nullptr;
  ASSERT_NE(Windows, nullptr);
  std::vector<std::string> Entries;
  for (int i = 0; i < Windows->Count(); ++i) Entries.push_back(Windows->Items(i)->Caption());
  EXPECT_NE(std::find(Entries.begin(), Entries.end(), "Main"), Entries.end());
  EXPECT_EQ(std::find(Entries.begin(), Entries.end(), "Glob"), Entries.end());
  // The clock is read as text on both sides of the opening, so the test still passes if the shown
  // time ticks over in between.
  const std::string Before = DateTimeToStr(Now());
  ASSERT_NE(qxfw::OpenDesignedForm("Fresh", 'V', false, "", false, true, 10, 10, false, ""), nullptr);
  const std::string After = DateTimeToStr(Now());

  TManager Forms = Manager('V');
  ASSERT_EQ(Forms->Lines().size(), 4u);
  EXPECT_EQ(Forms->Lines()[0].rfind("Fresh:", 0), 0u) << "unsaved open forms are listed by their own name, sorted";
  // Skips the six characters of "Fresh:", leaving the time alone.
  const std::string FreshTime = Forms->Lines()[0].substr(6);
  EXPECT_TRUE(FreshTime == Before || FreshTime == After) << FreshTime;
  EXPECT_EQ(Forms->Lines()[1], "LOST:" + DateTimeToStr(kNoFormDateTime));
  EXPECT_EQ(Forms->Lines()[2].rfind("MAIN:", 0), 0u);
  EXPECT_EQ(Forms->Lines()[3], "ORDERS:" + DateTimeToStr(kOrdersTime));
  // The marks are bits that add up, one entry per line: Fresh is open but never saved, Lost and
  // Orders are only stored, Main is both.
  EXPECT_EQ(Forms->Marks(), (std::vector<int>{fmOpen, fmStored, fmStored + fmOpen, fmStored}));
  // Column 0 follows the open bit alone, so the four rows read "*", "", "*", "".
  for (int Row = 0; Row < 4; ++Row)
    EXPECT_EQ(Forms->Grid->Cells(0, Row), Forms->Marks()[size_t(Row)] & fmOpen ? "*" : "") << Row;
  EXPECT_EQ(Forms->Grid->Cells(1, 3), Forms->Lines()[3]);
  EXPECT_FALSE(Forms->View->Enabled()) << "View needs EnableMultiUser";
  EXPECT_EQ(Forms->Open->Width(), Forms->Delete->Width());

  TManager Reports = Manager('R');
  ASSERT_EQ(Reports->Lines().size(), 1u);
  EXPECT_EQ(Reports->Lines()[0].rfind("STOCK:", 0), 0u) << "a report only in the Report Manager";

  TManager Globals = Manager('G');
  ASSERT_EQ(Globals->Lines().size(), 1u);
  EXPECT_EQ(Globals->Lines()[0], "GLOB:" + DateTimeToStr(kNoFormDateTime));
  // Glob is open too, as the lookup at the start proved, but being hidden it carries
  // fmHiddenGlobal in place of fmOpen.
  EXPECT_EQ(Globals->Marks()[0], fmStored + fmHiddenGlobal);
  EXPECT_EQ(Globals->Grid->Cells(0, 0), "") << "a hidden global form has no *";

  // The layout: buttons spread with equal gaps, the list's text column fills the grid.
  Forms->SetClientWidth(400);
  Forms->SetClientHeight(260);
  // The margin left of the first button is the measure; both spaces between the buttons must equal
  // it.
  const int Gap = Forms->Open->Left();
  EXPECT_EQ(Forms->View->Left() - (Forms->Open->Left() + Forms->Open->Width()), Gap);
  EXPECT_EQ(Forms->Delete->Left() - (Forms->View->Left() + Forms->View->Width()), Gap);
  EXPECT_EQ(Forms->Grid->Left(), 10);
  EXPECT_EQ(Forms->Grid->ColWidths(1), Forms->Grid->ClientWidth() - Forms->Grid->ColWidths(0) - 1);
}

TEST_F(FormManagerTest, TheDeleteQuestionIsAskedUntilItsBoxIsTickedInAnyManager) {
  int Asked = 0;
  bool Tick = false;
  // The hook reads Tick at each dialog, so changing the variable changes the next answer: first No
  // with the box clear, later Yes with it ticked. Dialogs that are not questions get the default
  // answer and are not counted.
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& R) {
    qxfw::TDialogAnswer A;
    if (R.mode != qxfw::dmQuestion) return A;
    ++Asked;
    EXPECT_EQ(R.text, "Are you sure to delete this form?");
    EXPECT_TRUE(R.offerShowAgain);
    A.modalResult = Tick ? qxfw::mrYes : qxfw::mrNo;
    A.showAgainTicked = Tick;
    return A;
  });
  TManager Forms = Manager('V');
  // DeleteClick works on the selected row. The answer No leaves the list and the selection alone,
  // so the second click below asks about Orders again.
  Forms->Grid->SetRow(RowOf(Forms, "Orders"));
  Forms->DeleteClick(nullptr);
  EXPECT_EQ(Asked, 1);
  EXPECT_TRUE(qxfw::StoreNameExists(File, "ORDERS", 'V')) << "No deletes nothing";

  Tick = true;
  Forms->DeleteClick(nullptr);
  EXPECT_EQ(Asked, 2);
  EXPECT_FALSE(qxfw::StoreNameExists(File, "ORDERS", 'V'));
  EXPECT_EQ(RowOf(Forms, "Orders"), -1) << "the list is built again";

  // A new manager of another kind shows that the tick is not kept in the manager where it was
  // made: Stock goes without a question and the count stays at 2.
  TManager Reports = Manager('R');
  Reports->Grid->SetRow(0);
  Reports->DeleteClick(nullptr);
  EXPECT_EQ(Asked, 2) << "the box holds for every manager";
  EXPECT_FALSE(qxfw::StoreNameExists(File, "STOCK", 'R'));
  EXPECT_TRUE(Reports->Lines().empty());
  Reports->DeleteClick(nullptr); // nothing selected: nothing happens
}

TEST_F(FormManagerTest, MultiUserEditMarksDecideOpenViewAndDelete) {
  qxfw::GetProjectOptions()->EnableMultiUser = true;
  // The stored mark has the opposite sense: true means the form is free, false that somebody has
  // it. Taken("Orders", true) therefore writes false, and saving puts it in the project's
  // settings.
  auto Taken = [&](const std::string& Name, bool IsTaken) {
    qxfw::SetFormMultiUser(Name, 'V', !IsTaken);
    ASSERT_TRUE(qxfw::SaveFormMultiUserSettings());
  };
  {
    TManager Forms = Manager('V');
    EXPECT_TRUE(Forms->View->Enabled());
  }

  // Delete: refused while the mark says another programmer has the form,
  // unless this program holds it open for editing.
  struct Case {
    const char* Name;
    bool IsTaken;
    int Open; // 0 not open, 1 open editable, 2 open read-only
    bool Deleted;
  } const Cases[] = {
      {"Orders", true, 0, false},
      {"Orders", true, 2, false},
      {"Orders", true, 1, true},
      {"Lost", false, 0, true},
  };
  // The order of the cases matters: Orders must survive the first two refusals to be there for the
  // third case, which deletes it.
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Name) + " open " + std::to_string(C.Open));
    Taken(C.Name, C.IsTaken);
    if (C.Open) {
      auto* F = dynamic_cast<qxforms::TQXCustomForm*>(
          qxfw::OpenDesignedForm(C.Name, 'V', false, "", false, true, 10, 10, false, ""));
      ASSERT_NE(F, nullptr);
      // Set by hand because OpenDesignedForm is called directly here, not through the manager,
      // which would choose the mode itself.
      F->MultiUserMark = C.Open == 2;
    }
    shelltest::Dialogs().Texts.clear();
    EXPECT_EQ(DeleteFromManager(C.Name, 'V'), C.Deleted);
    EXPECT_EQ(qxfw::StoreNameExists(File, UpperCase(C.Name), 'V'), !C.Deleted);
    // The form is on the screen afterwards only if it was opened and not deleted, which is the
    // second case alone.
    EXPECT_EQ(qxforms::FindScreenForm(C.Name, 'V') == nullptr, C.Deleted || !C.Open);
    if (!C.Deleted) {
      ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
      EXPECT_EQ(shelltest::Dialogs().Texts[0],
                "Another Programmer is dealing this form, so you can't delete this form");
    }
    // The read-only form left by a refusal is freed, so that the next case opens its own.
    if (auto* F = qxforms::FindScreenForm(C.Name, 'V')) F->Free();
  }
}

TEST_F(FormManagerTest, OpenTakesTheEditMarkAndViewGivesItBack) {
  qxfw::GetProjectOptions()->EnableMultiUser = true;
  qxfw::SetFormMultiUser("Orders", 'V', true);
  ASSERT_TRUE(qxfw::SaveFormMultiUserSettings());

  OpenFromManager("ORDERS", 'V', true);
  auto* Orders = qxforms::FindScreenForm("Orders", 'V');
  ASSERT_NE(Orders, nullptr);
  EXPECT_FALSE(Orders->MultiUserMark) << "opened for editing";
  // Reloading first makes the check look at the settings as written, not at a value changed only
  // in memory.
  qxfw::ReloadFormMultiUserSettings();
  EXPECT_FALSE(qxfw::GetFormMultiUser("Orders", 'V')) << "the mark is taken and written";

  OpenFromManager("ORDERS", 'V', false);
  // The pointer from the first opening is used again: viewing an open form changes that same form
  // instead of making another.
  EXPECT_TRUE(Orders->MultiUserMark) << "viewing makes it read-only";
  qxfw::ReloadFormMultiUserSettings();
  EXPECT_TRUE(qxfw::GetFormMultiUser("Orders", 'V')) << "and gives the mark back";
  Orders->Free();

  // A form somebody else edits: No opens nothing; Yes opens it read-only with the error.
  qxfw::SetFormMultiUser("Lost", 'V', false);
  ASSERT_TRUE(qxfw::SaveFormMultiUserSettings());
  shelltest::Dialogs().Texts.clear();
  shelltest::Dialogs().Answer = qxfw::mrNo;
  OpenFromManager("LOST", 'V', true);
  EXPECT_EQ(qxforms::FindScreenForm("Lost", 'V'), nullptr);
  shelltest::Dialogs().Answer = qxfw::mrYes;
  OpenFromManager("LOST", 'V', true);
  auto* Lost = qxforms::FindScreenForm("Lost", 'V');
  ASSERT_NE(Lost, nullptr);
  EXPECT_TRUE(Lost->MultiUserMark);
  // The answer No leaves one question; Yes leaves the same question again and then the error,
  // three texts in all.
  EXPECT_EQ(shelltest::Dialogs().Texts,
            (std::vector<std::string>{"Sorry,Somebody is modifying this form now! Open it Readonly?",
                                      "Sorry,Somebody is modifying this form now! Open it Readonly?",
                                      "Sorry, Someone is modifying this form now."}));
  Lost->Free();
}

} // namespace

namespace {

// Other code reaches the managers through the hub's cells, which QX20 fills:
// the cell of a kind shows that kind's manager, the template cell the
// Template Manager, each modally.
TEST_F(FormManagerTest, TheHubsCellsShowTheManagers) {
  ASSERT_TRUE(qxfw::SystemHooks().ShowFormManager);
  ASSERT_TRUE(qxfw::SystemHooks().ShowTemplateManager);
  std::vector<std::string> Shown;
  // A modal manager holds its caller until it closes, so the driver must be in place before the
  // calls. The same step is given three times, one for each kind: it notes the caption with the
  // first four letters of the first line ("STOCK:..." gives "STOC") and closes the manager.
  shelltest::StepDriver<TQXFormMan> Managers(std::vector<std::function<void(TQXFormMan*)>>(3, [&](TQXFormMan* M) {
    Shown.push_back(M->Caption() + ":" + (M->Lines().empty() ? "" : M->Lines().front().substr(0, 4)));
    M->SetModalResult(mrCancel);
  }));
  for (char Kind : {'V', 'R', 'G'}) qxfw::SystemHooks().ShowFormManager(Kind);
  EXPECT_EQ(Shown, (std::vector<std::string>{"Form Manager:LOST", "Report Manager:STOC", "Global Form Manager:GLOB"}));
  shelltest::StepDriver<TFrmTmplMan> Templates({[&](TFrmTmplMan* M) {
    Shown.push_back(M->Caption());
    M->SetModalResult(mrCancel);
  }});
  qxfw::SystemHooks().ShowTemplateManager();
  // Shows that the step really ran, so the caption checked next was added by the Template Manager.
  EXPECT_EQ(Templates.Used(), 1u);
  EXPECT_EQ(Shown.back(), "Form Template Manager");
}

} // namespace
