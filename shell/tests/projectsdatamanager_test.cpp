// The Projects Copy Manager: the channels' trees, the checks on a chosen
// project, copies of records with their descriptions and save times, a
// database of the data dictionary merged, ">>" into an empty channel, the
// multi-selection, Save and Abort on the working copies (a fault at any file
// operation of Save leaves the project whole), the layout, Duplicate, and
// the Project menu's command in QX20.
#include "shell/projectsdatamanager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "dbtools/datadict.h"
#include "dialogdrive.h"
#include "qx/fileio.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "shell/formdescmanager.h"
#include "shell/projectcmds.h"
#include "shell/projectpack.h"
#include "shell/startup.h"
#include "shell/userdialogs.h"
#include "shelltest.h"
#include "ui/dialogs.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace {

using namespace qxshell;

std::string Record(const std::string& File, const std::string& Name, char Kind) {
  TMemoryStream M;
  if (!qxfw::ReadStoreStream(File, Name, Kind, &M)) return "";
  return std::string(static_cast<const char*>(M.Memory()), size_t(M.Size()));
}

void Put(const std::string& File, const std::string& Name, char Kind, const std::string& Bytes) {
  TMemoryStream M;
  M.WriteBuffer(Bytes.data(), int32_t(Bytes.size()));
  ASSERT_TRUE(qxfw::WriteStoreStream(File, Name, Kind, &M)) << Name;
}

// A data dictionary of databases, each with one table alias.
void PutDictionary(const std::string& File, const std::vector<std::pair<std::string, std::string>>& Databases) {
  TQXDataDictionary D;
  for (const auto& [Database, Alias] : Databases) {
    TQXDictTable* Table = D.GetOrAddTable(Database, "CUSTOMER", false);
    ASSERT_NE(Table, nullptr);
    SetDictValue(Table->TableSetting, 0, Alias);
  }
  D.SaveToStore(File);
}

std::string TableAlias(const std::string& File, const std::string& Database) {
  TQXDataDictionary D;
  if (!D.LoadFromStore(File)) return "";
  TQXDictTable* Table = D.FindTable(Database, "CUSTOMER", false, false);
  return Table ? GetDictValue(Table->TableSetting, 0) : "(none)";
}

// Texts of the tree: each node indented by its level.
std::vector<std::string> TreeLines(TTreeView* Tree) {
  std::vector<std::string> Out;
  for (int i = 0; i < Tree->Items()->Count(); ++i) {
    TTreeNode* N = Tree->Items()->Item(i);
    Out.push_back(std::string(size_t(N->Level()) * 2, ' ') + N->Text());
  }
  return Out;
}

TTreeNode* NodeOf(TTreeView* Tree, const std::string& Prefix) {
  for (int i = 0; i < Tree->Items()->Count(); ++i)
    if (Tree->Items()->Item(i)->Text().rfind(Prefix, 0) == 0) return Tree->Items()->Item(i);
  return nullptr;
}

class CopyManager : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    ASSERT_TRUE(qxfw::CreateProjectFile(Left));
    Put(Left, "MAIN", 'V', "main form");
    Put(Left, "ORDERS", 'V', "orders form");
    Put(Left, "STOCK", 'R', "stock report");
    Put(Left, "PLAIN", 'T', "a template");
    Put(Left, "GLOB", 'G', "global form");
    Put(Left, "QXUserManagerSetting", 'S', "users");
    Put(Left, "PrjOptionsCheck", 'S', "options");
    ASSERT_TRUE(SetFormDescriptionInFile(Left, "MAIN", 'V', "Entry form"));
    ASSERT_TRUE(SetFormDateTimeInFile(Left, "MAIN", 'V', 46010.5));
    PutDictionary(Left, {{"SALES", "Customers of sales"}, {"STORE", "Customers of the store"}});
    ASSERT_TRUE(qxfw::CreateProjectFile(Right));
    Put(Right, "MAIN", 'V', "right main");
    PutDictionary(Right, {{"SALES", "Right sales"}, {"HR", "Right staff"}});
    M = new TQXProjectsDataManager(nullptr);
    shelltest::Dialogs().Texts.clear();
    shelltest::Dialogs().Answer = 6;
  }
  void TearDown() override {
    if (M) M->Free();
    DialogHook = nullptr;
    shelltest::Dialogs().Answer = 6;
  }
  void LoadBoth() {
    ASSERT_TRUE(M->LoadChannel(Left, chLeft));
    ASSERT_TRUE(M->LoadChannel(Right, chRight));
    M->Channel(chLeft).Tree->FullExpand();
    M->Channel(chRight).Tree->FullExpand();
  }
  qx::test::ScratchDir Scratch{"qxcopyman"};
  const std::string Left = Scratch / "LEFT.QXS";
  const std::string Right = Scratch / "RIGHT.QXS";
  TQXProjectsDataManager* M = nullptr;
};

TEST_F(CopyManager, ATreeShowsTheRecordsByKindAndAChosenProjectIsChecked) {
  LoadBoth();
  const std::string Time = DateTimeToStr(46010.5), None = DateTimeToStr(kNoFormDateTime);
  EXPECT_EQ(TreeLines(M->Channel(chLeft).Tree),
            (std::vector<std::string>{"Form", "  MAIN:" + Time, "  ORDERS:" + None, "Report", "  STOCK:" + None,
                                      "Form Template", "  PLAIN:" + None, "Report Template", "Global Form",
                                      "  GLOB:" + None, "System Data", "  DataDictionarySetting", "    SALES",
                                      "    STORE", "  QXUserManagerSetting"}));
  // Each channel works on a working copy of its own beside the project.
  for (int Side : {chLeft, chRight}) {
    const auto& C = M->Channel(Side);
    EXPECT_TRUE(FileExists(C.WorkFile));
    EXPECT_EQ(ExtractFilePath(C.WorkFile), Scratch.Path() + "/");
    EXPECT_EQ(qx::test::ReadBytes(C.WorkFile), qx::test::ReadBytes(C.ProjectFile));
    EXPECT_FALSE(C.Modified);
    EXPECT_TRUE(C.Pack->Enabled());
    EXPECT_FALSE(C.Save->Enabled());
  }
  EXPECT_NE(M->Channel(chLeft).WorkFile, M->Channel(chRight).WorkFile);

  // A wrong choice keeps what the channel showed.
  qx::test::WriteBytes(Scratch / "NOTES.TXT", "x");
  ASSERT_TRUE(qxfw::CreateProjectFile(Scratch / "System.QXS"));
  struct Case {
    std::string File, Message;
  } Cases[] = {
      {Scratch / "NOTES.TXT", "Please select a QX20 project File: *.qxs."},
      {Scratch / "System.QXS", "Can't Select System.QXS File!"},
      {Scratch / "right.qxs", "Please select a different project File."},
  };
  for (const Case& C : Cases) {
    shelltest::Dialogs().Texts.clear();
    EXPECT_FALSE(M->LoadChannel(C.File, chLeft)) << C.File;
    EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{C.Message}) << C.File;
    EXPECT_EQ(M->Channel(chLeft).ProjectFile, Left);
  }
  // A project with a design password asks for it; a wrong one is refused.
  ASSERT_TRUE(qxfw::CreateProjectFile(Scratch / "LOCKED.QXS"));
  ASSERT_TRUE(qxfw::WriteDesignPassword(Scratch / "LOCKED.QXS", "secret"));
  shelltest::Dialogs().Texts.clear();
  EXPECT_FALSE(M->LoadChannel(Scratch / "LOCKED.QXS", chLeft));
  ASSERT_FALSE(shelltest::Dialogs().Texts.empty());
  EXPECT_EQ(shelltest::Dialogs().Texts.back(), "Cann't access this project.");
  EXPECT_EQ(M->Channel(chLeft).ProjectFile, Left);
}

// A form travels with its description and save time; the project changes only
// on Save, which keeps the old file as its backup.
TEST_F(CopyManager, ACopiedFormKeepsItsDescriptionAndTimeAndSaveWritesTheProject) {
  LoadBoth();
  const std::string RightBefore = qx::test::ReadBytes(Right);
  TTreeView* Tree = M->Channel(chLeft).Tree;
  Tree->SetSelected(NodeOf(Tree, "ORDERS:"));
  M->ToRight->Click();
  const auto& R = M->Channel(chRight);
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty()) << "a new record asks nothing";
  EXPECT_EQ(Record(R.WorkFile, "ORDERS", 'V'), "orders form");
  EXPECT_TRUE(R.Modified);
  EXPECT_TRUE(R.ModifiedLabel->Visible());
  EXPECT_FALSE(R.Pack->Enabled()) << "no pack while modified";
  EXPECT_NE(NodeOf(R.Tree, "ORDERS:"), nullptr);
  EXPECT_EQ(qx::test::ReadBytes(Right), RightBefore) << "the project waits for Save";

  // MAIN is there already: No keeps the target's, Yes replaces it.
  Tree->SetSelected(NodeOf(Tree, "MAIN:"));
  shelltest::Dialogs().Answer = 7;
  M->ToRight->Click();
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Are you sure to replace the MAIN ?"});
  EXPECT_EQ(Record(R.WorkFile, "MAIN", 'V'), "right main");
  shelltest::Dialogs().Answer = 6;
  M->ToRight->Click();
  EXPECT_EQ(Record(R.WorkFile, "MAIN", 'V'), "main form");
  EXPECT_EQ(GetFormDescriptionInFile(R.WorkFile, "MAIN", 'V'), "Entry form");
  EXPECT_DOUBLE_EQ(GetFormDateTimeInFile(R.WorkFile, "MAIN", 'V'), 46010.5);
  EXPECT_NE(NodeOf(R.Tree, "MAIN:" + DateTimeToStr(46010.5)), nullptr);

  ASSERT_TRUE(M->SaveChannel(chRight));
  EXPECT_FALSE(R.Modified);
  EXPECT_EQ(qx::test::ReadBytes(Right), qx::test::ReadBytes(R.WorkFile));
  EXPECT_EQ(qx::test::ReadBytes(ProjectBackupName(Right)), RightBefore);
  EXPECT_EQ(GetFormDescriptionInFile(Right, "MAIN", 'V'), "Entry form");
  EXPECT_EQ(Record(Left, "MAIN", 'V'), "main form") << "the source stays";
}

// One database of the dictionary merges into the target's dictionary.
TEST_F(CopyManager, ADatabaseOfTheDictionaryMergesIntoTheTargetsDictionary) {
  LoadBoth();
  TTreeView* Tree = M->Channel(chLeft).Tree;
  TTreeNode* Sales = NodeOf(Tree, "SALES");
  ASSERT_NE(Sales, nullptr);
  ASSERT_EQ(Sales->Level(), 2);
  Tree->SetSelected(Sales);
  M->ToRight->Click();
  EXPECT_EQ(shelltest::Dialogs().Texts,
            std::vector<std::string>{"Are you sure to replace PART OF the DataDictionarySetting ?"});
  const std::string Work = M->Channel(chRight).WorkFile;
  EXPECT_EQ(TableAlias(Work, "SALES"), "Customers of sales");
  EXPECT_EQ(TableAlias(Work, "HR"), "Right staff") << "the target's other databases stay";
  EXPECT_EQ(TableAlias(Work, "STORE"), "(none)") << "only the chosen database comes";
  EXPECT_TRUE(M->Channel(chRight).Modified);
}

// ">>" into a channel without a project asks once to make one; No stops the
// whole copy, Yes makes the chosen file (".QXS" added) and copies every record.
TEST_F(CopyManager, CopyingAllIntoAnEmptyChannelAsksOnceForANewProject) {
  ASSERT_TRUE(M->LoadChannel(Left, chLeft));
  shelltest::Dialogs().Answer = 7;
  M->AllToRight->Click();
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Do you want to create a new Project?"});
  EXPECT_TRUE(M->StopCopy);
  EXPECT_TRUE(M->Channel(chRight).ProjectFile.empty());

  shelltest::Dialogs().Texts.clear();
  shelltest::Dialogs().Answer = 6;
  int Asked = 0;
  DialogHook = [&](TDialogRequest& R) {
    if (R.Kind != "open") return 0;
    ++Asked;
    EXPECT_EQ(R.Caption, "Please input a new project name.");
    R.Value = Scratch / "COPY";
    return 1;
  };
  M->AllToRight->Click();
  EXPECT_EQ(Asked, 1);
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Do you want to create a new Project?"});
  const auto& R = M->Channel(chRight);
  EXPECT_EQ(R.ProjectFile, Scratch / "COPY.QXS");
  ASSERT_TRUE(FileExists(Scratch / "COPY.QXS"));
  EXPECT_GT(qxfw::ReadProjectVersion(Scratch / "COPY.QXS"), 0u);
  for (auto [Name, Kind] : {std::pair{"MAIN", 'V'},
                            {"ORDERS", 'V'},
                            {"STOCK", 'R'},
                            {"PLAIN", 'T'},
                            {"GLOB", 'G'},
                            {"QXUserManagerSetting", 'S'},
                            {DataDictionaryRecord, 'S'}})
    EXPECT_EQ(Record(R.WorkFile, Name, Kind), Record(Left, Name, Kind)) << Name;
  EXPECT_EQ(Record(R.WorkFile, "PrjOptionsCheck", 'S'), "") << "settings the tree does not show stay behind";
  EXPECT_TRUE(R.Modified);
}

// Closing with a modified channel asks; No restores the working copy from
// the project, Yes saves. Abort restores without asking.
TEST_F(CopyManager, ClosingAsksToSaveAModifiedChannelAndNoRestoresItsWorkingCopy) {
  LoadBoth();
  TTreeView* Tree = M->Channel(chLeft).Tree;
  Tree->SetSelected(NodeOf(Tree, "STOCK:"));
  M->ToRight->Click();
  const std::string RightBefore = qx::test::ReadBytes(Right);
  shelltest::Dialogs().Answer = 7;
  TCloseAction Action = caHide;
  M->FormClose(M, Action);
  EXPECT_EQ(shelltest::Dialogs().Texts,
            std::vector<std::string>{"Project " + Right + " Modified. Would you like to save it?"});
  EXPECT_FALSE(M->Channel(chRight).Modified);
  EXPECT_EQ(qx::test::ReadBytes(M->Channel(chRight).WorkFile), RightBefore);
  EXPECT_EQ(NodeOf(M->Channel(chRight).Tree, "STOCK:"), nullptr);
  EXPECT_EQ(qx::test::ReadBytes(Right), RightBefore);

  M->ToRight->Click();
  M->AbortClick(M->Channel(chRight).Abort);
  EXPECT_EQ(qx::test::ReadBytes(M->Channel(chRight).WorkFile), RightBefore);

  M->ToRight->Click();
  shelltest::Dialogs().Answer = 6;
  shelltest::Dialogs().Texts.clear();
  M->FormClose(M, Action);
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(Record(Right, "STOCK", 'R'), "stock report");

  // The working copies go with the manager.
  const std::string WorkL = M->Channel(chLeft).WorkFile, WorkR = M->Channel(chRight).WorkFile;
  M->Free();
  M = nullptr;
  EXPECT_FALSE(FileExists(WorkL));
  EXPECT_FALSE(FileExists(WorkR));
}

// Save replaces the project through a flushed temporary: a fault at any file
// operation leaves the old or the new project, never a part, and a failed
// Save says so and keeps the channel modified.
TEST_F(CopyManager, AFaultAtAnyFileOperationOfSaveLeavesTheProjectWhole) {
  LoadBoth();
  TTreeView* Tree = M->Channel(chLeft).Tree;
  Tree->SetSelected(NodeOf(Tree, "ORDERS:"));
  M->ToRight->Click();
  const std::string Before = qx::test::ReadBytes(Right);
  qx::test::WriteBytes(ProjectBackupName(Right), "an earlier backup");
  qx::test::ExpectSaveIsCrashSafe(Right, Before, [&] {
    M->Channel(chRight).Modified = true;
    shelltest::Dialogs().Texts.clear();
    const bool Saved = M->SaveChannel(chRight);
    EXPECT_EQ(M->Channel(chRight).Modified, !Saved);
    EXPECT_EQ(shelltest::Dialogs().Texts.size(), Saved ? 0u : 1u);
    return Saved;
  });
  EXPECT_GT(qxfw::ReadProjectVersion(Right), 0u);
}

// Ctrl+click marks nodes of one tree; the marked nodes dropped on the other
// tree are copied (a node under a marked kind node only once); a plain click
// elsewhere or Esc ends the marks.
TEST_F(CopyManager, MarkedNodesAreCopiedTogetherAndAPlainClickEndsTheMarks) {
  LoadBoth();
  TTreeView* Tree = M->Channel(chLeft).Tree;
  auto Click = [&](TTreeView* T, TTreeNode* N, bool Ctrl) {
    const TRect R = N->DisplayRect(true);
    const int X = R.Left + 2, Y = (R.Top + R.Bottom) / 2;
    T->Perform(WM_LBUTTONDOWN, MK_LBUTTON | (Ctrl ? MK_CONTROL : 0), MAKELPARAM(X, Y));
    T->Perform(WM_LBUTTONUP, Ctrl ? MK_CONTROL : 0, MAKELPARAM(X, Y));
  };
  TTreeNode* Report = NodeOf(Tree, "Report");
  Click(Tree, NodeOf(Tree, "GLOB:"), true);
  Click(Tree, Report, true);
  Click(Tree, NodeOf(Tree, "STOCK:"), true);
  EXPECT_TRUE(M->Channel(chLeft).MultiSelect);
  EXPECT_EQ(M->Selection.size(), 3u);
  EXPECT_EQ(NodeOf(Tree, "GLOB:")->ImageIndex, 1);
  EXPECT_EQ(NodeOf(Tree, "MAIN:")->ImageIndex, 0);

  M->TreeDragDrop(M->Channel(chRight).Tree, Tree, 10, 10);
  const std::string Work = M->Channel(chRight).WorkFile;
  EXPECT_EQ(Record(Work, "GLOB", 'G'), "global form");
  EXPECT_EQ(Record(Work, "STOCK", 'R'), "stock report");
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty()) << "STOCK came once, under its kind node";

  // A plain click on an unmarked node ends the marks; so does Esc.
  Click(Tree, NodeOf(Tree, "ORDERS:"), false);
  EXPECT_FALSE(M->Channel(chLeft).MultiSelect);
  EXPECT_TRUE(M->Selection.empty());
  EXPECT_EQ(NodeOf(Tree, "GLOB:")->ImageIndex, 0);
  Click(Tree, NodeOf(Tree, "MAIN:"), true);
  uint16_t Key = VK_ESCAPE;
  M->TreeKeyDown(Tree, Key, {});
  EXPECT_FALSE(M->Channel(chLeft).MultiSelect);
  EXPECT_EQ(NodeOf(Tree, "MAIN:")->ImageIndex, 0);
  // Marks in one tree end those of the other.
  TTreeView* Other = M->Channel(chRight).Tree;
  Other->FullExpand(); // built again by the copy
  Click(Tree, NodeOf(Tree, "MAIN:"), true);
  Click(Other, NodeOf(Other, "MAIN:"), true);
  EXPECT_FALSE(M->Channel(chLeft).MultiSelect);
  EXPECT_TRUE(M->Channel(chRight).MultiSelect);
  EXPECT_EQ(M->Selection.size(), 1u);
}

TEST_F(CopyManager, TheLayoutFollowsTheWindowsSize) {
  for (auto [W, H] : {std::pair{640, 420}, {900, 600}}) {
    M->SetClientWidth(W);
    M->SetClientHeight(H);
    const int Box = (W - 53) / 2;
    EXPECT_EQ(M->Channel(chLeft).Box->Width(), Box);
    EXPECT_EQ(M->Channel(chRight).Box->Width(), Box);
    EXPECT_EQ(M->Channel(chRight).Box->Left() + Box, W);
    const int h = M->ToLeft->Height(), g = (H - 4 * h) / 5;
    int Expected = g;
    for (TButton* B : {M->ToLeft, M->AllToLeft, M->ToRight, M->AllToRight}) {
      EXPECT_EQ(B->Left(), Box + 13);
      EXPECT_EQ(B->Top(), Expected);
      Expected += g + h;
    }
    for (int Side : {chLeft, chRight}) {
      const auto& C = M->Channel(Side);
      EXPECT_EQ(C.Pack->Left() + C.Pack->Width(), C.Box->ClientWidth() - 10);
    }
  }
  EXPECT_EQ(M->Caption(), "Projects Copy Manager");
  EXPECT_EQ(M->Channel(chLeft).Box->Caption(), "Left Channel");
  EXPECT_EQ(M->Channel(chRight).Box->Caption(), "Right Channel");
  EXPECT_EQ(M->Channel(chLeft).Dup->Caption(), "Duplicate");
}

// QX20's Project menu: the project closes while the manager shows it in the
// left channel; a form duplicated there and saved is in the project QX20
// opens again afterwards, and no other store file became current.
TEST(CopyManagerInQX20, ProjectsCopyShowsTheProjectAndReopensItAfterwards) {
  qx::test::ScratchDir Scratch{"qxcopymenu"};
  shelltest::Prepare(Scratch);
  const std::string File = Scratch / "MENU.QXS";
  shelltest::WriteProjectWithButton(File, "");
  ASSERT_TRUE(RunStartUp({File}));
  TMenuItem* Item = qxfw::SystemHooks().FindMenuItem ? qxfw::SystemHooks().FindMenuItem("menuProjectsCopy") : nullptr;
  ASSERT_NE(Item, nullptr);
  ASSERT_TRUE(Item->Enabled());
  bool WasOpen = true;
  std::string Shown, CurrentStore;
  int Duplicated = 0;
  shelltest::StepDriver<TinputBoxFrm> Input({[&](TinputBoxFrm* F) {
    ++Duplicated;
    EXPECT_EQ(F->lblMessage->Caption(), "Please input a new form name.");
    F->edtStr->SetText("Copy1");
    F->btnOK->Click();
  }});
  shelltest::StepDriver<TQXProjectsDataManager> Steps({[&](TQXProjectsDataManager* M) {
    WasOpen = IsProjectOpen();
    Shown = M->Channel(chLeft).ProjectFile;
    TTreeView* Tree = M->Channel(chLeft).Tree;
    Tree->FullExpand();
    Tree->SetSelected(NodeOf(Tree, "MAIN:"));
    CurrentStore = qxfw::GetCurrentStoreFile();
    M->DuplicateItem(chLeft);
    EXPECT_EQ(qxfw::GetCurrentStoreFile(), CurrentStore) << "the store file that was current is current again";
    EXPECT_NE(NodeOf(Tree, "COPY1:"), nullptr);
    EXPECT_TRUE(M->Channel(chLeft).Modified);
    shelltest::Dialogs().Answer = 6; // save on close
    M->Close();
  }});
  Item->Click();
  EXPECT_EQ(Steps.Used(), 1u);
  EXPECT_EQ(Duplicated, 1);
  EXPECT_FALSE(WasOpen) << "the project is closed while the manager shows";
  EXPECT_EQ(Shown, File);
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(qxfw::GetProjectFileName(), File);
  EXPECT_TRUE(qxfw::StoreNameExists(File, "COPY1", 'V'));
  EXPECT_TRUE(qxfw::StoreNameExists(File, "MAIN", 'V'));
  int Temporaries = 0;
  for (const auto& E : std::filesystem::directory_iterator(Scratch.Path()))
    Temporaries += E.path().filename().string().rfind("Temp000", 0) == 0;
  EXPECT_EQ(Temporaries, 0) << "the working copies are gone";
  CloseProject(true);
  RunShutDown();
}

} // namespace
