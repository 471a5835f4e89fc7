// The Message Manager through its tree, grid and buttons on a system store of
// the test's own: every section shown in name order, the tag column passing
// the selection to the text, texts committed and restored, Save, Export read
// by crudini, a text changed by crudini imported, Reset, the layout.
#include "shell/langmanform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "rtl/sysutils.h"
#include "shelltest.h"
#include "ui/dialogs.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace {

using namespace qxshell;

// A section without texts.
const qxfw::TMessageSectionRegistrar regEmpty("TestEmptySection", 9990, [](const qxfw::TAddMessageRow&) {});

// Lets unique_ptr release a dialog through Free instead of delete, so a test that leaves early on
// a failed ASSERT still gives its dialog back.
struct FreeObject {
  void operator()(TObject* O) const { O->Free(); }
};
using TDialog = std::unique_ptr<TLangManForm, FreeObject>;

// Perform hands the message straight to the control, so the effect can be checked on the next line
// without running an event loop.
void Key(TControl* C, uint16_t K) { C->Perform(WM_KEYDOWN, K, 0); }
void Type(TControl* C, const std::string& Text) {
  // The cast keeps a char above 127 from being sign-extended into a negative message parameter.
  for (char Ch : Text) C->Perform(WM_CHAR, uint8_t(Ch), 0);
}
void Click(TControl* C, int X, int Y) {
  C->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, Y));
  C->Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
}

// Returns what the command wrote to standard output, without the line ends at its end, so it
// compares with a plain literal. popen does not catch standard error; callers that want error
// texts add 2>&1.
std::string Shell(const std::string& Command) {
  std::string Out;
  FILE* P = popen(Command.c_str(), "r");
  if (!P) return Out;
  char Buf[256];
  for (size_t N; (N = fread(Buf, 1, sizeof Buf, P)) > 0;) Out.append(Buf, N);
  pclose(P);
  while (!Out.empty() && (Out.back() == '\n' || Out.back() == '\r')) Out.pop_back();
  return Out;
}

// A text of the start-up language as the next start reads it.
std::string StoredText(int Section, int Id) {
  // A manager made afresh takes its texts from the store, while qxfw::MsgText answers from those
  // the running system already holds. Text takes a position, not an id, hence the IndexOfId step.
  qxfw::TQXMessageManager M;
  M.UseDefaultLanguage();
  qxfw::TQXMsgStrings& S = M.GetSection(Section);
  return S.Text(S.IndexOfId(Id));
}

// Looks at top-level nodes only and matches the name exactly, case included; null when there is
// none.
TTreeNode* NodeOf(TLangManForm* D, const std::string& Name) {
  for (TTreeNode* N = D->Tree->Items()->GetFirstNode(); N; N = N->getNextSibling())
    if (N->Text() == Name) return N;
  return nullptr;
}

// Answers, NextFile, Shown, Icons and FileDialogs come from the scripted dialogs base: the first
// two are replies queued by a test, the others record what came up. Plain Shown is that list of
// message texts, while D->Shown() is the section the dialog displays.
class MessageManagerTest : public ::testing::Test, protected shelltest::TScriptedDialogs {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    InitApplication();
    qxfw::SetSystemStoreFile(Store);
    // The running system's message manager is made before this test stores
    // a language: it keeps the texts it started with, as QX20 does.
    qxfw::MsgText(kMessageManagerSection, 0);
    InstallDialogScript();
  }
  void TearDown() override {
    RemoveDialogScript();
    // The store file is a setting of the whole process, so it goes back to the common test store
    // for the tests that follow.
    qxfw::SetSystemStoreFile(shelltest::TestSystemStore());
    shelltest::Prepare(Scratch);
  }
  // With a null or unknown Section the dialog keeps the node it selected itself.
  TDialog Open(const char* Section = "MessageManager") {
    TDialog D(new TLangManForm(Application));
    D->Show();
    if (TTreeNode* N = Section ? NodeOf(D.get(), Section) : nullptr) D->Tree->SetSelected(N);
    D->Grid->SetFocus();
    return D;
  }
  // The start-up language stored with one text changed.
  void StoreCustomText(int Section, int Id, const std::string& Text) {
    qxfw::TQXMessageManager M;
    M.UseDefaultLanguage();
    M.LoadAll();
    qxfw::TQXMsgStrings& S = M.GetSection(Section);
    S.Text(S.IndexOfId(Id)) = Text;
    // Yes is queued for the overwrite question that an already stored language brings, as in the
    // reset test after a round that deleted nothing.
    Answers = {true};
    M.SaveToStoreFile("");
    // Drops what the save itself showed, so that Shown[0] and Icons[0] in a test belong to the
    // dialog.
    Shown.clear();
    Icons.clear();
  }
  qx::test::ScratchDir Scratch{"qxlangman"};
  // Members are initialised in the order they are declared, so Store has to stay below Scratch,
  // whose path it uses.
  const std::string Store = Scratch / "SYSTEM.QXS";
};

TEST_F(MessageManagerTest, ShowsEverySectionInNameOrderAndSaveStoresAnEditedText) {
  TDialog D = Open(nullptr);
  EXPECT_EQ(D->Caption(), "Qx 2.0 Message Manager");
  EXPECT_EQ(D->btnImport->Caption(), "&Import");
  // One node per registered section, in the manager's (name) order.
  qxfw::TQXMessageManager All;
  All.LoadAll();
  std::vector<std::string> Nodes;
  for (TTreeNode* N = D->Tree->Items()->GetFirstNode(); N; N = N->getNextSibling()) Nodes.push_back(N->Text());
  EXPECT_EQ(Nodes, All.SectionNames());
  // Strictly less, compared without regard to case: this also rules out two sections whose names
  // differ only in case.
  for (size_t i = 1; i < Nodes.size(); ++i) EXPECT_LT(CompareText(Nodes[i - 1], Nodes[i]), 0) << Nodes[i];
  EXPECT_NE(std::find(Nodes.begin(), Nodes.end(), "QXSystem"), Nodes.end());
  // The first section shows at once, under the two header texts.
  ASSERT_EQ(D->Tree->Selected(), D->Tree->Items()->GetFirstNode());
  ASSERT_NE(D->Shown(), nullptr);
  EXPECT_EQ(D->Shown()->SectionName(), Nodes[0]);
  EXPECT_EQ(D->Grid->Cells(0, 0), "Message Tag");
  EXPECT_EQ(D->Grid->Cells(1, 0), "Message Value");
  EXPECT_FALSE(D->Tree->HideSelection());

  D->Tree->SetSelected(NodeOf(D.get(), "MessageManager"));
  // Row 0 is the header, so 14 rows mean 13 texts, and a grid row is one more than its text's
  // index: row 2 holds text 1, "&Save".
  ASSERT_EQ(D->Grid->RowCount(), 14);
  EXPECT_EQ(D->Grid->Cells(0, 1), "Caption");
  EXPECT_EQ(D->Grid->Cells(1, 2), "&Save");
  EXPECT_EQ(D->RowIndex(2), 1);
  EXPECT_EQ(D->Grid->Row(), 1);
  EXPECT_EQ(D->Grid->Col(), 1);

  // A click on a tag selects the text cell of its row.
  const TRect Tag = D->Grid->CellRect(0, 4);
  Click(D->Grid, (Tag.Left + Tag.Right) / 2, (Tag.Top + Tag.Bottom) / 2);
  EXPECT_EQ(D->Grid->Row(), 4);
  EXPECT_EQ(D->Grid->Col(), 1);

  // Escape during an edit restores the text.
  D->Grid->ShowEditor();
  TInplaceGridEdit* E = D->Grid->InplaceEditor();
  ASSERT_NE(E, nullptr);
  Type(E, "wrong");
  Key(E, VK_ESCAPE);
  EXPECT_FALSE(D->Grid->EditorMode());
  EXPECT_EQ(D->Grid->Cells(1, 4), "&Import");

  // A text edited, its row left, then Save: stored, the running system unchanged.
  Key(D->Grid, VK_UP);
  Key(D->Grid, VK_UP);
  ASSERT_EQ(D->Grid->Row(), 2);
  D->Grid->ShowEditor();
  Type(E, "&Keep");
  // Down leaves the row, and by then the typed text must be in the section itself, having replaced
  // the old one whole. Grid row 2 is text 1 there.
  Key(E, VK_DOWN);
  EXPECT_EQ(D->Shown()->Text(1), "&Keep");
  D->btnSave->Click();
  EXPECT_EQ(Shown,
            (std::vector<std::string>{"Changing the message setting will not be effective until next startup."}));
  EXPECT_EQ(D->ModalResult(), mrOk);
  EXPECT_EQ(StoredText(159, 1), "&Keep");
  // The neighbouring text must come through the save unchanged. Section 159 is the one the tree
  // names MessageManager.
  EXPECT_EQ(StoredText(159, 2), "&Cancel");
  EXPECT_EQ(qxfw::MsgText(159, 1), "&Save") << "the running system reads the texts at its next start";
}

TEST_F(MessageManagerTest, ASectionWithoutTextsShowsOneRowThatCannotBeEdited) {
  TDialog D = Open("TestEmptySection");
  ASSERT_EQ(D->Shown()->SectionName(), "TestEmptySection");
  ASSERT_EQ(D->Grid->RowCount(), 2);
  EXPECT_EQ(D->Grid->Cells(0, 1), "");
  EXPECT_EQ(D->Grid->Cells(1, 1), "");
  // Taking the header off row 1 would give index 0, but this section has no text 0. The answer -1
  // marks the blank row as one without a text.
  EXPECT_EQ(D->RowIndex(1), -1);
  EXPECT_FALSE(D->Grid->Options().Contains(goEditing));
  D->Grid->Perform(WM_CHAR, 'x', 0);
  EXPECT_FALSE(D->Grid->EditorMode());
  // Committing the blank row must be harmless, as there is no text to write to. The next selection
  // then has to switch editing on again.
  D->CommitRow(1);
  D->Tree->SetSelected(NodeOf(D.get(), "MessageManager"));
  EXPECT_TRUE(D->Grid->Options().Contains(goEditing));
}

TEST_F(MessageManagerTest, ALanguageRecordThatCannotBeReadIsShownAsAnErrorAndTheDefaultsAreEdited) {
  // Storing a language first gives it a number and records, so that one record can be replaced
  // with a damaged one below.
  StoreCustomText(159, 1, "&Keep");
  const int Number = qxfw::GetLanguageNumber("", qxfw::kStoredLanguage);
  ASSERT_GE(Number, 2);
  TMemoryStream M;
  // The length is passed apart because the data holds zero bytes, at which a C string would end.
  M.WriteBuffer("\x05\0\0\0", 4); // five texts announced, none there
  M.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(Store, qxfw::LanguageRecordName(Number, 159), 'N', &M));
  TDialog D = Open();
  // Exactly one error is expected, for the one damaged record. Stopping here on failure also keeps
  // Shown[0] below from reading an empty list.
  ASSERT_EQ(Icons, std::vector<int>{qxfw::ikError}) << "the read error is shown";
  EXPECT_NE(Shown[0].find("Read"), std::string::npos) << Shown[0];
  Shown.clear();
  Icons.clear();
  EXPECT_EQ(D->Grid->Cells(1, 2), "&Save");
  EXPECT_EQ(D->Tree->Items()->Count(), int(D->Manager().SectionNames().size()));
  // Reset deletes the damaged language.
  Answers = {true, false};
  // The queued answers are Yes to clearing and No to a backup, so the damaged texts need not be
  // written out before they are deleted.
  D->btnReset->Click();
  EXPECT_FALSE(qxfw::LanguageExists("", qxfw::kStoredLanguage));
}

TEST_F(MessageManagerTest, ExportIsReadByCrudiniAndATextChangedByCrudiniImports) {
  TDialog D = Open();
  const std::string File = Scratch / "messages.ini";
  // The scripted file dialogs hand back this name, for the export and for both imports below.
  NextFile = File;
  D->btnExport->Click();
  EXPECT_EQ(FileDialogs, (std::vector<std::string>{"save:Export To a Message File..."}));
  auto Get = [&](const char* Section, const char* Tag) {
    // Error output is joined in because the check on the empty section expects crudini's own
    // complaint: such a section is not in the file at all.
    return Shell("crudini --get '" + File + "' '" + Section + "' '" + Tag + "' 2>&1");
  };
  EXPECT_EQ(Get("MessageManager", "capSave"), "&Save");
  EXPECT_EQ(Get("QXSystem", "menuViewMessageManager"), "&Message Manager");
  EXPECT_EQ(Get("TestEmptySection", "x"), "Section not found: TestEmptySection");
  EXPECT_EQ(D->ModalResult(), 0) << "Export leaves the dialog open";

  // crudini prints nothing when a set succeeds, so with errors joined in an empty result means the
  // file was changed.
  ASSERT_EQ(Shell("crudini --set '" + File + "' MessageManager capSave '&Store' 2>&1"), "");
  const std::string Before = D->Grid->Cells(1, 2);
  D->btnImport->Click();
  EXPECT_EQ(FileDialogs.back(), "open:Import From a Message File...");
  EXPECT_EQ(D->Grid->Cells(1, 2), Before) << "Import does not change what the dialog shows";
  EXPECT_EQ(Shown,
            (std::vector<std::string>{"Changing the message setting will not be effective until next startup."}));
  EXPECT_EQ(D->ModalResult(), mrOk);
  EXPECT_EQ(StoredText(159, 1), "&Store");
  // A text that was not touched in the file must arrive as it was exported.
  EXPECT_EQ(StoredText(101, 46), "&Message Manager");

  // Over a stored language the store asks first; No keeps what is stored.
  ASSERT_EQ(Shell("crudini --set '" + File + "' MessageManager capSave '&Other' 2>&1"), "");
  Shown.clear();
  Answers = {false};
  // The first import left mrOk as the result; 0 is the value of a dialog still open.
  D->SetModalResult(0);
  D->btnImport->Click();
  ASSERT_GE(Shown.size(), 1u);
  EXPECT_EQ(Shown[0], "The message data of language Chinese Big5 already in system data file, Overwrite it?");
  EXPECT_EQ(StoredText(159, 1), "&Store");
}

TEST_F(MessageManagerTest, ResetAsksTwiceAndBacksUpOnlyWhenAsked) {
  // Answers are the replies in the order the questions come; GiveFile false plays a cancelled file
  // dialog. Deleted and Backup are the expected outcome.
  struct Case {
    const char* What;
    std::deque<bool> Answers;
    bool GiveFile;
    bool Deleted;
    bool Backup;
  } const Cases[] = {
      {"No at first changes nothing", {false}, true, false, false},
      {"Yes then No deletes the stored texts without a backup", {true, false}, true, true, false},
      {"Yes then Yes writes the backup, then deletes", {true, true}, true, true, true},
      {"a backup asked for but its dialog cancelled stops", {true, true}, false, false, false},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    // Every round stores the language anew, since the round before may have deleted it.
    StoreCustomText(159, 1, "&Keep");
    const std::string Backup = Scratch / "backup.ini";
    // The third round writes this file and the fourth expects it to be absent, so a leftover would
    // spoil the check.
    std::remove(Backup.c_str());
    TDialog D = Open();
    EXPECT_EQ(D->Grid->Cells(1, 2), "&Keep") << "the stored language is what the dialog edits";
    FileDialogs.clear();
    // Set only now, because StoreCustomText puts its own reply into Answers.
    Answers = C.Answers;
    NextFile = C.GiveFile ? Backup : "";
    D->btnReset->Click();
    ASSERT_GE(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], "Sure to clear all messages and use system default message?");
    EXPECT_EQ(Icons[0], qxfw::ikWarning);
    // The backup question comes only after a Yes to the first, which the cases with two answers
    // give.
    if (C.Answers.size() > 1)
      EXPECT_EQ(Shown[1], "All the custom message data will be lost! Backup these custom message data?");
    EXPECT_EQ(FileExists(Backup), C.Backup);
    EXPECT_EQ(qxfw::LanguageExists("", qxfw::kStoredLanguage), !C.Deleted);
    EXPECT_EQ(StoredText(159, 1), C.Deleted ? "&Save" : "&Keep");
    if (C.Deleted) {
      EXPECT_EQ(Shown.back(), "Changing the message setting will not be effective until next startup.");
      EXPECT_EQ(D->ModalResult(), mrOk);
    } else {
      EXPECT_EQ(D->ModalResult(), 0);
    }
    // The custom text in the backup shows that it was written before the deletion; afterwards only
    // the default "&Save" would be left.
    if (C.Backup) EXPECT_EQ(Shell("crudini --get '" + Backup + "' MessageManager capSave 2>&1"), "&Keep");
    Shown.clear();
    Icons.clear();
  }
}

TEST_F(MessageManagerTest, ButtonsSpreadInOneRowAndColumnsFillTheGrid) {
  TDialog D = Open();
  for (int Width : {560, 800}) {
    D->SetClientWidth(Width);
    TButton* B[] = {D->btnSave, D->btnCancel, D->btnImport, D->btnExport, D->btnReset};
    // Five buttons leave six equal gaps, counting both edges, and the division drops the
    // remainder. With buttons 75 wide in 560: (560 - 375) / 6 = 30, so they start at 30, 135, 240
    // and so on.
    const int Gap = (D->ClientWidth() - 5 * B[0]->Width()) / 6;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(B[i]->Width(), B[0]->Width());
      EXPECT_EQ(B[i]->Top(), 15);
      EXPECT_EQ(B[i]->Left(), Gap + i * (B[0]->Width() + Gap)) << i;
    }
    // The limit on the tag column leaves the text column at least 2 wide: at the limit the next
    // line gives W - (W - 3) - 1 = 2. With a client width of 400 and tags 150 wide, the texts get
    // 249.
    EXPECT_LE(D->Grid->ColWidths(0), D->Grid->ClientWidth() - 3);
    EXPECT_EQ(D->Grid->ColWidths(1), D->Grid->ClientWidth() - D->Grid->ColWidths(0) - 1);
  }
}

} // namespace
