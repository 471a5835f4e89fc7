// The Command Data Manager through its grid, tabs and buttons: what it shows
// of the command data, cells committed and restored, Save, Import, Export and
// Reset against a system store of the test's own, the layout.
#include "shell/cmdmanform.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "host/syntaxtable.h"
#include "talvex/definitions.h"
#include "qx/fileio.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/sysutils.h"
#include "shelltest.h"
#include "ui/dialogs.h"
#include "ui/stdctrls.h"
#include "ui/tabs.h"

namespace {

using namespace qxshell;

// Lets unique_ptr release a form through Free instead of delete, so a dialog goes away even when
// an ASSERT leaves the test early.
struct FreeObject {
  void operator()(TObject* O) const { O->Free(); }
};
using TDialog = std::unique_ptr<TQXCmdManForm, FreeObject>;

void Key(TControl* C, uint16_t K) { C->Perform(WM_KEYDOWN, K, 0); }
// The cast to uint8_t keeps a character above 127 from being sign-extended into a huge message
// parameter.
void Type(TControl* C, const std::string& Text) {
  for (char Ch : Text) C->Perform(WM_CHAR, uint8_t(Ch), 0);
}

std::string ReadFile(const std::string& File) { return qx::test::ReadBytes(File); }

// Each test starts from the same small store in its own scratch directory. The scripted dialogs
// take their replies from Answers and NextFile, and note in Shown, Icons and FileDialogs what the
// form asked, so no test waits for a user.
class CommandManagerTest : public ::testing::Test, protected shelltest::TScriptedDialogs {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    // The order matters: the store is redirected first, then the shared manager is dropped, and
    // the custom rows are saved before anything fetches a manager again. One fetched earlier would
    // hold data read before these rows were there.
    qxfw::SetSystemStoreFile(Store);
    delete qxhost::GetCommandDataMan(); // the next one reads this store
    InstallDialogScript();
    // Custom data: two syntax rows and one define.
    qxhost::TQXCommandDataMan Custom;
    Custom.AddSyntax("SAY HELLO", "HELLO()");
    Custom.AddSyntax("SAY BYE", "BYE()");
    Custom.AddDefine("ANSWER", "42");
    ASSERT_TRUE(Custom.SaveToStore(Store));
  }
  void TearDown() override {
    RemoveDialogScript();
    // The shared manager still holds this test's rows. It goes before the next test can fetch it,
    // and the store path returns to the common test store.
    delete qxhost::GetCommandDataMan();
    qxfw::SetSystemStoreFile(shelltest::TestSystemStore());
    shelltest::Prepare(Scratch);
  }
  // The form is shown before its grid takes the focus, since a control in a hidden window cannot
  // have it. The caller owns the result, which is freed when the test body ends and so before
  // TearDown deletes the shared manager.
  TDialog Open() {
    TDialog D(new TQXCmdManForm(Application));
    D->Show();
    D->Grid->SetFocus();
    return D;
  }
  // The rows the store holds now, as a fresh manager reads them.
  static std::vector<std::string> Stored(const std::string& File, bool Defines = false) {
    // Reading through a manager of its own shows what was really written to the file; the shared
    // one would also show edits not saved yet. Rows come back as NAME=VALUE, for instance "SAY
    // HELLO=HELLO()".
    qxhost::TQXCommandDataMan M;
    M.LoadFromStore(File);
    std::vector<std::string> R;
    const int N = Defines ? M.GetDefineCount() : M.GetSyntaxCount();
    for (int i = 0; i < N; ++i)
      R.push_back(Defines ? M.GetDefineName(i) + "=" + M.GetDefineValue(i)
                          : M.GetSyntaxName(i) + "=" + M.GetSyntaxValue(i));
    return R;
  }
  // Declared before Store because members are initialised in order and Store's path is built from
  // this directory.
  qx::test::ScratchDir Scratch{"qxcmdman"};
  const std::string Store = Scratch / "SYSTEM.QXS";
};

TEST_F(CommandManagerTest, ShowsBothTablesCommitsLeftCellsRestoresOnEscapeAndSaves) {
  TDialog D = Open();
  EXPECT_EQ(D->Caption(), "QX 2.0 Command Data Manager");
  ASSERT_EQ(D->Tabs->Tabs()->Count(), 2);
  EXPECT_EQ(D->Tabs->Tabs()->Get(0), "Command");
  EXPECT_EQ(D->Tabs->Tabs()->Get(1), "Define");
  EXPECT_EQ(D->btnImport->Caption(), "Import...");
  ASSERT_EQ(D->Grid->RowCount(), 3);
  // Cells takes the column first, then the row. Row 0 holds the headings, so table entry i is on
  // grid row i + 1: Cells(1, 2) is the value of entry 1.
  EXPECT_EQ(D->Grid->Cells(0, 1), "SAY HELLO");
  EXPECT_EQ(D->Grid->Cells(1, 2), "BYE()");
  EXPECT_EQ(D->Grid->Row(), 1);
  EXPECT_EQ(D->Grid->Col(), 0);
  qxhost::TQXCommandDataMan* Data = qxhost::GetCommandDataMan();

  // Escape during an edit puts the stored text back.
  D->Grid->SetCol(1);
  D->Grid->ShowEditor();
  TInplaceGridEdit* E = D->Grid->InplaceEditor();
  ASSERT_NE(E, nullptr);
  // An edit has two stages: typing changes the grid's cell at once, while the table behind it
  // changes when the cell is left. The typed text also replaces the old one, as the cell reads
  // "WRONG()" and not both texts joined.
  Type(E, "WRONG()");
  EXPECT_EQ(D->Grid->Cells(1, 1), "WRONG()");
  Key(E, VK_ESCAPE);
  EXPECT_FALSE(D->Grid->EditorMode());
  EXPECT_EQ(D->Grid->Cells(1, 1), "HELLO()");
  Key(D->Grid, VK_DOWN);
  EXPECT_EQ(Data->GetSyntaxValue(0), "HELLO()") << "nothing committed after Escape";

  // A value typed and left by moving down reaches the table.
  Key(D->Grid, VK_UP);
  D->Grid->ShowEditor();
  Type(E, "GREET()");
  // Sent to the editor, Down moves the grid from row 1 to row 2, which commits entry 0. The grid
  // stays on row 2, so the edits that follow belong to entry 1, the former SAY BYE.
  Key(E, VK_DOWN);
  EXPECT_EQ(Data->GetSyntaxValue(0), "GREET()");
  // A name edited and left for the value cell of its row is kept too.
  D->Grid->SetCol(0);
  D->Grid->ShowEditor();
  Type(E, "SAY CIAO");
  D->Grid->SetCol(1);
  EXPECT_EQ(Data->GetSyntaxName(1), "SAY CIAO");

  // The DEFINE tab: the edited cell is committed before the tab changes.
  D->Grid->ShowEditor();
  Type(E, "CIAO()");
  // Committing has to come before the switch: afterwards the same grid row stands for a define,
  // and "CIAO()" would land in the wrong table or be lost.
  D->Tabs->SetTabIndex(1);
  EXPECT_EQ(Data->GetSyntaxValue(1), "CIAO()");
  EXPECT_EQ(D->CurrentTable(), 1);
  ASSERT_EQ(D->Grid->RowCount(), 2);
  EXPECT_EQ(D->Grid->Cells(0, 1), "ANSWER");
  EXPECT_EQ(D->Grid->Cells(1, 1), "42");
  EXPECT_EQ(D->Grid->Row(), 1);
  EXPECT_EQ(D->Grid->Col(), 0);

  // Nothing is in the store before Save; Save writes, says so and closes with OK.
  EXPECT_EQ(Stored(Store), (std::vector<std::string>{"SAY HELLO=HELLO()", "SAY BYE=BYE()"}));
  D->btnSave->Click();
  EXPECT_EQ(Shown, (std::vector<std::string>{"Changing the command data will not be effective until next startup."}));
  EXPECT_EQ(D->ModalResult(), mrOk);
  EXPECT_EQ(Stored(Store), (std::vector<std::string>{"SAY HELLO=GREET()", "SAY CIAO=CIAO()"}));
  EXPECT_EQ(Stored(Store, true), (std::vector<std::string>{"ANSWER=42"}));
}

TEST_F(CommandManagerTest, AnEmptyTableShowsOneRowThatCannotBeEdited) {
  // Replaces the store written by SetUp with one without defines. The shared manager is then
  // deleted so that Open loads this version.
  qxhost::TQXCommandDataMan NoDefines;
  NoDefines.AddSyntax("SAY HELLO", "HELLO()");
  ASSERT_TRUE(NoDefines.SaveToStore(Store));
  delete qxhost::GetCommandDataMan();
  TDialog D = Open();
  EXPECT_TRUE(D->Grid->Options().Contains(goEditing));
  D->Tabs->SetTabIndex(1);
  // One heading row and one blank row: a grid needs at least one row that is not fixed, even when
  // the table has no entries.
  ASSERT_EQ(D->Grid->RowCount(), 2);
  EXPECT_EQ(D->Grid->Cells(0, 1), "");
  EXPECT_FALSE(D->Grid->Options().Contains(goEditing));
  D->Grid->Perform(WM_CHAR, 'x', 0);
  EXPECT_FALSE(D->Grid->EditorMode());
  // Puts text into the blank row past the disabled editor. That row has no entry behind it, so
  // neither the direct commit nor the one on changing tabs may write to index 0.
  D->Grid->SetCells(1, 1, "typed anyway");
  D->CommitCurrentCell();
  D->Tabs->SetTabIndex(0);
  EXPECT_EQ(qxhost::GetCommandDataMan()->GetDefineCount(), 0) << "an empty table commits nothing";
  EXPECT_TRUE(D->Grid->Options().Contains(goEditing));
}

TEST_F(CommandManagerTest, ARecordThatCannotBeReadIsShownAsAnErrorAndTheDefaultsAreEdited) {
  TMemoryStream M;
  qxfw::StreamWriteString(&M, qxhost::TQXCommandDataMan::Header());
  qxfw::StreamWriteInteger(&M, qxhost::TQXCommandDataMan::kVersion);
  qxfw::StreamWriteInteger(&M, 5); // five rows announced, none there
  // Writing left the position at the stream's end, so it is set back to the start before the
  // stream is handed over.
  M.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(Store, "QXCommandINISetting", 'S', &M)); // no instance read it yet
  TDialog D = Open();
  ASSERT_EQ(Icons, std::vector<int>{qxfw::ikError}) << "the read error is shown";
  EXPECT_NE(Shown[0].find("Read"), std::string::npos) << Shown[0];
  Shown.clear();
  Icons.clear();
  // The count is the default rows plus the heading row, so nothing of the broken record is mixed
  // in.
  EXPECT_EQ(D->Grid->RowCount(), int(talvex::DefaultSyntaxRows().size()) + 1);
  EXPECT_EQ(D->Grid->Cells(1, 1), talvex::DefaultSyntaxRows()[0].functionForm);
}

TEST_F(CommandManagerTest, ExportImportRoundTripAndImportSavesAtOnce) {
  TDialog D = Open();
  // Export writes both tables as the definitions text.
  NextFile = Scratch / "first.ini";
  D->btnExport->Click();
  EXPECT_EQ(FileDialogs, (std::vector<std::string>{"save:Export To a Command Data File..."}));
  // Within a section the names are padded to the longest one so the colons line up: "SAY BYE" has
  // 7 characters and gets two extra blanks to match the 9 of "SAY HELLO". Defines come first, and
  // lines end in CR LF.
  EXPECT_EQ(ReadFile(NextFile),
            "[DEFINE]\r\nANSWER :42\r\n\r\n[COMMAND SYNTAX]\r\nSAY HELLO :HELLO()\r\nSAY BYE   :BYE()\r\n");

  // Another file imported: the grid shows its rows and the store holds them already.
  const std::string Other = Scratch / "other.ini";
  // Deliberately unlike an exported file: the sections are swapped, lines end in LF alone and
  // blanks surround the colons. The import must trim these and must replace the old rows, not add
  // to them.
  ASSERT_TRUE(qx::fileio::ReplaceFile(Other, "[COMMAND SYNTAX]\nBEEP TWICE : BEEP(2)\n[DEFINE]\nPI : 3.14\n"));
  NextFile = Other;
  D->btnImport->Click();
  EXPECT_EQ(FileDialogs.back(), "open:Import From a Command Data File...");
  EXPECT_EQ(Shown, (std::vector<std::string>{"Changing the command data will not be effective until next startup."}));
  ASSERT_EQ(D->Grid->RowCount(), 2);
  EXPECT_EQ(D->Grid->Cells(0, 1), "BEEP TWICE");
  EXPECT_EQ(D->Grid->Cells(1, 1), "BEEP(2)");
  EXPECT_EQ(D->Tabs->TabIndex(), 0);
  EXPECT_EQ(Stored(Store), (std::vector<std::string>{"BEEP TWICE=BEEP(2)"}));
  EXPECT_EQ(Stored(Store, true), (std::vector<std::string>{"PI=3.14"}));
  EXPECT_EQ(D->ModalResult(), 0) << "Import leaves the dialog open";

  // The first export imported and exported again is the same file, byte for byte.
  NextFile = Scratch / "first.ini";
  // By now the tables hold the other file's rows, so the second export can match the first only if
  // this import brought back both tables in full.
  D->btnImport->Click();
  NextFile = Scratch / "second.ini";
  D->btnExport->Click();
  EXPECT_EQ(ReadFile(Scratch / "second.ini"), ReadFile(Scratch / "first.ini"));

  // A cancelled file dialog does nothing.
  NextFile.clear();
  Shown.clear();
  D->btnImport->Click();
  EXPECT_TRUE(Shown.empty());
  EXPECT_EQ(D->Grid->Cells(0, 1), "SAY HELLO");
}

TEST_F(CommandManagerTest, ResetAsksTwiceAndBacksUpOnlyWhenAsked) {
  const int Defaults = int(talvex::DefaultSyntaxRows().size());
  // Answers are the replies to the questions in order. GiveFile false makes the save dialog come
  // back cancelled. Reset and Backup are the outcomes expected.
  struct Case {
    const char* What;
    std::deque<bool> Answers;
    bool GiveFile;
    bool Reset;
    bool Backup;
  } const Cases[] = {
      {"No at first changes nothing", {false}, true, false, false},
      {"Yes then No resets without a backup", {true, false}, true, true, false},
      {"Yes then Yes writes the backup, then resets", {true, true}, true, true, true},
      {"a backup asked for but its dialog cancelled stops", {true, true}, false, false, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    // A case before may have removed the record, so the store is written anew and the shared
    // manager dropped each time round.
    qxhost::TQXCommandDataMan Custom;
    Custom.AddSyntax("SAY HELLO", "HELLO()");
    Custom.AddDefine("ANSWER", "42");
    ASSERT_TRUE(Custom.SaveToStore(Store));
    delete qxhost::GetCommandDataMan();
    const std::string Backup = Scratch / "backup.ini";
    // The third case leaves a backup file behind, which would otherwise make the fourth appear to
    // have written one.
    qx::fileio::Remove(Backup);
    TDialog D = Open();
    Shown.clear();
    Icons.clear();
    FileDialogs.clear();
    Answers = C.Answers;
    NextFile = C.GiveFile ? Backup : "";
    D->btnReset->Click();
    ASSERT_GE(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], "Sure to clear all custom command data and use system default command data?");
    EXPECT_EQ(Icons[0], qxfw::ikWarning);
    if (C.Answers.size() > 1)
      EXPECT_EQ(Shown[1], "All the custom command data will be lost!Backup these custom command data?");
    EXPECT_EQ(FileExists(Backup), C.Backup);
    // The file dialog opens after a second Yes, even if it is then cancelled. The size is tested
    // first because the {false} case has no second answer to read.
    EXPECT_EQ(FileDialogs.size(), C.Answers.size() > 1 && C.Answers[1] ? 1u : 0u);
    if (C.Reset) {
      // Reset deletes the record instead of writing the defaults into it, so the defaults appear
      // because nothing is stored.
      EXPECT_FALSE(qxfw::StoreNameExists(Store, "QXCommandINISetting", 'S'));
      EXPECT_EQ(D->Grid->RowCount(), Defaults + 1);
      EXPECT_EQ(qxhost::GetCommandDataMan()->GetDefineCount(), 0);
      EXPECT_EQ(Shown.back(), "Changing the command data will not be effective until next startup.");
    } else {
      EXPECT_EQ(Stored(Store), (std::vector<std::string>{"SAY HELLO=HELLO()"}));
      EXPECT_EQ(D->Grid->RowCount(), 2);
    }
    // Finding the custom row in the file shows that the backup was written before the reset
    // cleared the data.
    if (C.Backup) EXPECT_NE(ReadFile(Backup).find("SAY HELLO :HELLO()"), std::string::npos);
    EXPECT_EQ(D->ModalResult(), 0);
  }
}

TEST_F(CommandManagerTest, ButtonsSpreadEvenlyAndColumnsFillTheGrid) {
  TDialog D = Open();
  for (int Width : {520, 700}) {
    D->SetClientWidth(Width);
    TButton* B[] = {D->btnSave, D->btnCancel, D->btnImport, D->btnExport, D->btnReset};
    // Five buttons leave six gaps: one at each side and four between. With a 520 wide panel and 75
    // wide buttons that is (520 - 375) / 6 = 24, so the buttons start at 24, 123, 222, 321 and
    // 420; the pixel lost in the division stays at the right.
    const int Gap = (D->ButtonPanel->ClientWidth() - 5 * B[0]->Width()) / 6;
    EXPECT_EQ(D->ButtonPanel->Height(), B[0]->Height() + 20);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(B[i]->Width(), B[0]->Width());
      EXPECT_EQ(B[i]->Top(), 10);
      EXPECT_EQ(B[i]->Left(), Gap + i * (B[0]->Width() + Gap)) << i;
    }
    // This limit keeps the value column from vanishing behind long names: with the width checked
    // next, it is left at least 2 pixels.
    EXPECT_LE(D->Grid->ColWidths(0), D->Grid->ClientWidth() - 3);
    EXPECT_EQ(D->Grid->ColWidths(1), D->Grid->ClientWidth() - D->Grid->ColWidths(0) - 1);
  }
}

} // namespace
