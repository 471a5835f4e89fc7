// The program editor: the tree's order, edits taken over into procedures,
// New, Delete and Rename (a taken name refused, both sections written at
// once), Find All, the message pane, the least size, and the text control's
// keys (indentation, Ctrl+Y, breakpoints following inserted and joined
// lines), value hint expressions, search and drops from a string grid.
#include "shell/proceditor.h"

#include <gtest/gtest.h>

#include "host/qxkernel.h"
#include "qx/testsupport.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shelltest.h"
#include "ui/clipbrd.h"
#include "ui/dialogs.h"
#include "ui/grids.h"
#include "ui/printers.h"

#include <cstdio>
#include <fstream>

using qxshell::ProcManager;
using qxshell::TProcEditor;
using qxshell::TQXProcSrcCode;

namespace {

class ProcEditorTest : public ::testing::Test {
 protected:
  qx::test::ScratchDir Scratch{"proceditor"};
  qxfw::TNewRootForm* Main = nullptr;
  // A project with its "Main" form, switched to design state.
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    qxshell::InstallProcManager();
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Scratch / "EDIT.QXS"));
    Main =
        qxfw::OpenDesignedForm("Main", 'V', false, "", true, true, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
    ASSERT_NE(Main, nullptr);
    qxshell::ResetProcedures();
    qxfw::SystemHooks().CheckDesignRight = nullptr;
    qxfw::SetSystemState(qxfw::ssDesign);
    ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  }
  void TearDown() override {
    qxshell::FreeProgramEditor();
    qxfw::SetSystemState(qxfw::ssRun);
    qxshell::ResetProcedures();
    if (Main) Main->Free();
    qxfw::ResetProjectState();
  }
  // A form with procedures added in the order given.
  TQXProcSrcCode* Add(const std::string& Form, const std::string& Name, std::vector<std::string> Lines = {}) {
    TQXProcSrcCode* P = qxshell::AddProcedure(Form, 'V', Name);
    P->Lines = std::move(Lines);
    return P;
  }
  TProcEditor* Open(const std::string& Form, const std::string& Proc) {
    qxshell::OpenProcedureInEditor(Form, 'V', Proc);
    return qxshell::ProcEditor();
  }
  static std::vector<std::string> Tree(TProcEditor* E) {
    std::vector<std::string> Out;
    for (int i = 0; i < E->TreeView1->Items()->Count(); ++i) {
      TTreeNode* N = E->TreeView1->Items()->Item(i);
      Out.push_back((N->Parent() ? "  " : "") + N->Text());
    }
    return Out;
  }
  static bool Select(TProcEditor* E, const std::string& Text) {
    for (int i = 0; i < E->TreeView1->Items()->Count(); ++i)
      if (E->TreeView1->Items()->Item(i)->Text() == Text) {
        E->TreeView1->SetSelected(E->TreeView1->Items()->Item(i));
        return true;
      }
    return false;
  }
  static void Key(TWinControl* C, uint16_t VK, char Ch = 0) {
    C->Perform(WM_KEYDOWN, VK, 0);
    if (Ch) C->Perform(WM_CHAR, uint8_t(Ch), 0);
    C->Perform(WM_KEYUP, VK, 0);
  }
  // Answers the next "Enter Program Name" dialog with Name and OK.
  static std::function<void(qxshell::TNewProcForm*)> Answer(const std::string& Name, std::string* Shown = nullptr) {
    return [Name, Shown](qxshell::TNewProcForm* F) {
      if (Shown) *Shown = F->Edit1->Text();
      F->Edit1->SetText(Name);
      F->BitBtn1->Click();
    };
  }
};

} // namespace

TEST_F(ProcEditorTest, TheTreeListsInitEndThenTheOthersByName) {
  Add("Orders", "Zeta");
  Add("Orders", "alpha");
  Add("Orders", "End");
  Add("customers", "Beta");
  std::vector<TProcEditor*> Made;
  qxshell::ProcEditorMadeHook() = [&](TProcEditor* M) { Made.push_back(M); };
  TProcEditor* E = Open("Orders", "alpha");
  qxshell::ProcEditorMadeHook() = nullptr;
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(Made, std::vector<TProcEditor*>{E}) << "the debugger hears of every editor";
  EXPECT_EQ(Tree(E), (std::vector<std::string>{"customers", "  Init", "  Beta", "Orders", "  Init", "  End", "  alpha",
                                               "  Zeta"}));
  EXPECT_EQ(E->TreeView1->Selected()->Text(), "alpha");
  EXPECT_EQ(E->Caption(), "Program Editor");
  EXPECT_TRUE(E->EditPanel->Visible());
  EXPECT_FALSE(E->DebugPanel->Visible());
  EXPECT_EQ(qxshell::CompareProcedureNames("END", "init"), 1);
  EXPECT_LT(qxshell::CompareProcedureNames("end", "AAA"), 0);

  // Outside design state nothing opens.
  qxshell::FreeProgramEditor();
  qxfw::SetSystemState(qxfw::ssRun);
  EXPECT_EQ(Open("Orders", "alpha"), nullptr);
}

TEST_F(ProcEditorTest, TypingChangesTheSelectedProcedureOnly) {
  TQXProcSrcCode* Sum = Add("Orders", "Sum", {"x = 1"});
  Sum->Code = "compiled";
  TQXProcSrcCode* Tax = Add("Orders", "Tax", {"y = 2"});
  Tax->Code = "compiled too";
  TProcEditor* E = Open("Orders", "Sum");
  EXPECT_EQ(E->RichEdit->Text(), "x = 1");
  EXPECT_EQ(E->StatusBar1->Panels()->Items(1)->Text(), "");
  E->RichEdit->SetSelStart(5);
  E->RichEdit->Perform(WM_CHAR, '0', 0);
  EXPECT_EQ(Sum->Lines, std::vector<std::string>{"x = 10"});
  EXPECT_TRUE(Sum->Code.empty()) << "an edited procedure is changed";
  EXPECT_EQ(E->StatusBar1->Panels()->Items(1)->Text(), "Modified");
  ASSERT_TRUE(Select(E, "Tax"));
  EXPECT_EQ(E->RichEdit->Text(), "y = 2");
  EXPECT_EQ(Tax->Code, "compiled too") << "selecting another procedure changes nothing";
  EXPECT_EQ(Sum->Lines, std::vector<std::string>{"x = 10"});
}

TEST_F(ProcEditorTest, NewDeleteAndRenameKeepTheirRules) {
  Add("Orders", "Sum");
  TProcEditor* E = Open("Orders", "Init");
  // Rename is off for "Init", "End" and form nodes; Delete leaves them.
  for (const char* Node : {"Init", "Orders"}) {
    ASSERT_TRUE(Select(E, Node));
    EXPECT_FALSE(E->RenameBtn->Enabled()) << Node;
    E->DeleteBtn->Click();
    EXPECT_EQ(ProcManager().GetFormList("Orders", 'V')->Procs.size(), 2u) << Node;
  }
  ASSERT_TRUE(Select(E, "Sum"));
  EXPECT_TRUE(E->RenameBtn->Enabled());

  {
    shelltest::StepDriver<qxshell::TNewProcForm> D({Answer("SUM"), Answer("Tax"), Answer("")});
    E->AddBtn->Click();
    E->AddBtn->Click();
    E->AddBtn->Click();
    ASSERT_EQ(D.Used(), 3u);
  }
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Program Exists!"});
  EXPECT_EQ(Tree(E), (std::vector<std::string>{"Orders", "  Init", "  Sum", "  Tax"}));
  EXPECT_EQ(E->TreeView1->Selected()->Text(), "Init") << "an empty name opens Init";

  ASSERT_TRUE(Select(E, "Tax"));
  E->DeleteBtn->Click();
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Tax"), nullptr);
  EXPECT_EQ(E->TreeView1->Selected()->Text(), "Init");

  // Rename refuses a name the form has, and takes a new one.
  ASSERT_TRUE(Select(E, "Sum"));
  std::string Shown;
  {
    shelltest::StepDriver<qxshell::TNewProcForm> D({Answer("init", &Shown), Answer("Total")});
    E->RenameBtn->Click();
    E->RenameBtn->Click();
    ASSERT_EQ(D.Used(), 2u);
  }
  EXPECT_EQ(Shown, "Sum");
  EXPECT_EQ(shelltest::Dialogs().Texts.size(), 2u);
  EXPECT_EQ(Tree(E), (std::vector<std::string>{"Orders", "  Init", "  Total"}));
  EXPECT_NE(ProcManager().GetProc("Orders", 'V', "Total"), nullptr);
}

// Renamed in a stored form, a procedure keeps its breakpoints at the next
// load: both sections reach the store record at once.
TEST_F(ProcEditorTest, ARenameReachesTheStoredForm) {
  qxfw::TNewRootForm* Form = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, qxfw::kKeepPosition,
                                                    qxfw::kKeepPosition, false, "");
  ASSERT_NE(Form, nullptr);
  TQXProcSrcCode* Sum = Add("Orders", "Sum", {"a = 1", "b = 2"});
  Sum->Breakpoints = {1};
  ASSERT_TRUE(qxfw::SaveDesignedForm(Form));
  TProcEditor* E = Open("Orders", "Sum");
  {
    shelltest::StepDriver<qxshell::TNewProcForm> D({Answer("Total")});
    E->RenameBtn->Click();
    ASSERT_EQ(D.Used(), 1u);
  }
  qxshell::FreeProgramEditor();
  Form->Free(); // without saving
  Form = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false,
                                "");
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Sum"), nullptr);
  ASSERT_NE(ProcManager().GetProc("Orders", 'V', "Total"), nullptr);
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Total")->Breakpoints, std::vector<int32_t>{1});
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Total")->Lines, (std::vector<std::string>{"a = 1", "b = 2"}));
  Form->Free();
}

TEST_F(ProcEditorTest, FindAllWalksTheProceduresAndStartsAgain) {
  Add("Orders", "Alpha", {"total = total + 1", "? total"});
  Add("Orders", "Beta", {"x = 1"});
  Add("Orders", "Gamma", {"RETURN TOTAL"});
  TProcEditor* E = Open("Orders", "Init");
  E->FindDialog1->FindText = "total";
  E->FindDialog1->Options = TFindOptions{frDown, frWholeWord};
  std::vector<std::string> Found;
  auto Find = [&] {
    E->FindAllFind(E->FindDialog1);
    Found.push_back(E->TreeView1->Selected()->Text() + ":" + std::to_string(E->RichEdit->SelStart()) + ":" +
                    E->RichEdit->SelText());
  };
  for (int i = 0; i < 4; ++i) Find();
  EXPECT_EQ(Found, (std::vector<std::string>{"Alpha:0:total", "Alpha:8:total", "Alpha:21:total", "Gamma:7:TOTAL"}));
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
  E->FindAllFind(E->FindDialog1);
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Search Finished!"});
  Find();
  EXPECT_EQ(Found.back(), "Alpha:0:total") << "the next Find starts again at the first node";
}

TEST_F(ProcEditorTest, AMessageOpensItsProcedureAtItsLine) {
  Add("Orders", "Sum", {"a = 1", "b = ", "c = 3"});
  Add("Orders", "Tax", {"x = 1"});
  TProcEditor* E = Open("Orders", "Tax");
  EXPECT_EQ(E->ListBox1->Height(), 0);
  qxshell::AddCompileMessage("(Sum)Line2: Syntax error", "Orders", 'V', 1, "Sum");
  E->FillMessagePane();
  EXPECT_EQ(E->ListBox1->Height(), 75);
  qxshell::ShowCompileMessages();
  EXPECT_EQ(E->TreeView1->Selected()->Text(), "Sum");
  EXPECT_EQ(E->RichEdit->SelStart(), 7);
  EXPECT_EQ(E->RichEdit->GetLineColour(1, qxeditor::lcHighlight), clRed);
  qxshell::ClearCompileMessages();
  EXPECT_TRUE(ProcManager().Messages().empty());
  EXPECT_EQ(E->ListBox1->Height(), 0);
}

TEST_F(ProcEditorTest, TheWindowKeepsItsLeastSizeAndHidesOnClose) {
  TProcEditor* E = Open("Orders", "");
  E->SetBounds(10, 10, 100, 400);
  EXPECT_EQ(E->Width(), 250);
  E->SetBounds(10, 10, 400, 30);
  EXPECT_EQ(E->Height(), 250);
  E->Close();
  EXPECT_EQ(qxshell::ProcEditor(), E) << "closing hides, the editor stays";
  EXPECT_TRUE(E->Closed());
  EXPECT_FALSE(E->Visible());
  Open("Orders", "");
  EXPECT_FALSE(E->Closed());
}

TEST_F(ProcEditorTest, KeysIndentDeleteLinesAndMoveBreakpoints) {
  TQXProcSrcCode* P = Add("Orders", "Sum", {"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7"});
  TProcEditor* E = Open("Orders", "Sum");
  qxshell::TQXProcRichEdit* R = E->RichEdit;
  auto LineStart = [&](int L) { return int(R->Perform(EM_LINEINDEX, WPARAM(L), 0)); };

  // Backspace at the start of line 5 joins it to line 4.
  P->Breakpoints = {7, 5, 2};
  R->SetSelStart(LineStart(5));
  Key(R, VK_BACK, '\b');
  EXPECT_EQ(P->Breakpoints, (std::vector<int32_t>{6, 4, 2}));
  // Enter on line 5 (now "l6") moves the breakpoint below it, not its own.
  P->Breakpoints = {7, 5};
  R->SetSelStart(LineStart(5) + 1);
  Key(R, VK_RETURN, '\r');
  EXPECT_EQ(P->Breakpoints, (std::vector<int32_t>{8, 5}));
  EXPECT_EQ(P->Lines.size(), 9u) << "l6 split in two";

  // A new line takes the blanks of the one before: a tab and two blanks give three.
  R->SetText("\t  IF x\r\nENDIF");
  R->SetSelStart(7);
  Key(R, VK_RETURN, '\r');
  EXPECT_EQ(R->Lines()->Get(1), "   ");
  EXPECT_EQ(R->SelStart(), 7 + 2 + 3);
  EXPECT_EQ(E->StatusBar1->Panels()->Items(0)->Text(), "   2: 4");

  // Ctrl+Y deletes the caret's line.
  TShiftState Was = CurrentKeyboardState();
  SetCurrentKeyboardState(TShiftState{ssCtrl});
  Key(R, 'Y');
  SetCurrentKeyboardState(Was);
  EXPECT_EQ(R->Text(), "\t  IF x\r\nENDIF");
  // Insert switches the mode shown.
  Key(R, VK_INSERT);
  EXPECT_EQ(E->StatusBar1->Panels()->Items(2)->Text(), "Overwrite");
  Key(R, VK_INSERT);
  EXPECT_EQ(E->StatusBar1->Panels()->Items(2)->Text(), "Insert");
}

TEST_F(ProcEditorTest, SearchAndReplaceInTheText) {
  Add("Orders", "Sum", {"total = total + sub_total", "RETURN Total"});
  TProcEditor* E = Open("Orders", "Sum");
  qxshell::TQXProcRichEdit* R = E->RichEdit;
  R->SetSelStart(0);
  EXPECT_TRUE(R->Search("total", TFindOptions{frDown, frWholeWord}, false, true));
  EXPECT_EQ(R->SelStart(), 0);
  EXPECT_TRUE(R->Search("total", TFindOptions{frDown, frWholeWord}, false, true));
  EXPECT_EQ(R->SelStart(), 8);
  EXPECT_TRUE(R->Search("total", TFindOptions{frDown, frWholeWord}, false, true));
  EXPECT_EQ(R->SelStart(), 34) << "whole words ignore case unless asked";
  EXPECT_FALSE(R->Search("total", TFindOptions{frDown, frWholeWord, frMatchCase}, false, true));
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"The search string \"total\" not found!"});
  // Up: the last occurrence before the selection.
  EXPECT_TRUE(R->Search("total", TFindOptions{}, false, false));
  EXPECT_EQ(R->SelStart(), 20);

  // Replace All from the start.
  R->SetSelStart(0);
  R->ReplaceDialog()->FindText = "total";
  R->ReplaceDialog()->ReplaceText = "sum";
  R->ReplaceDialog()->Options = TFindOptions{frDown, frWholeWord, frReplaceAll};
  R->ReplaceDialog()->OnReplace(R->ReplaceDialog());
  EXPECT_EQ(R->Text(), "sum = sum + sub_total\r\nRETURN sum");
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Sum")->Lines,
            (std::vector<std::string>{"sum = sum + sub_total", "RETURN sum"}));
}

TEST(ProcRichEdit, TheExpressionUnderTheMouse) {
  const struct {
    const char* Line;
    int Column;
    const char* Expression;
  } Cases[] = {
      {"? Main.Edit1.Text + 1", 9, "Main.Edit1"}, // the second word: from the first word up to it
      {"? Main.Edit1.Text + 1", 3, "Main"},       // the first word alone
      {"? Main.Edit1.Text + 1", 14, "Main.Edit1.Text"},
      {"x = oRec->nTotal", 12, "oRec->nTotal"},
      {"x = nTotal", 3, ""},  // a blank
      {"x = nTotal", 10, ""}, // past the end
      {"x = Größe", 6, ""},   // beyond ASCII is no identifier
  };
  for (const auto& C : Cases)
    EXPECT_EQ(qxshell::TQXProcRichEdit::ExpressionAt(C.Line, C.Column), C.Expression) << C.Line << " @" << C.Column;
}

// A cell dropped from a string grid goes in at the drop point; the clipboard
// keeps what it held.
TEST_F(ProcEditorTest, AGridCellDropsIntoTheTextAndTheClipboardStays) {
  Add("Orders", "Sum", {"x = "});
  TProcEditor* E = Open("Orders", "Sum");
  auto* Grid = new TStringGrid(E);
  Grid->SetParent(E->Panel3);
  Grid->SetCells(1, 1, "nTotal");
  Grid->SetCol(1);
  Grid->SetRow(1);
  Clipboard()->SetAsText("kept");
  qxshell::TQXProcRichEdit* R = E->RichEdit;
  TPoint After;
  R->Perform(EM_POSFROMCHAR, WPARAM(&After), 4);
  bool Accept = false;
  R->DragOver(Grid, After.X + 1, After.Y + 2, dsDragMove, Accept);
  EXPECT_TRUE(Accept);
  R->DragOver(R, After.X + 1, After.Y + 2, dsDragMove, Accept);
  EXPECT_FALSE(Accept) << "only grids";
  R->DragDrop(Grid, After.X + 1, After.Y + 2);
  EXPECT_EQ(R->Text(), "x = nTotal");
  EXPECT_EQ(Clipboard()->AsText(), "kept");
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Sum")->Lines, std::vector<std::string>{"x = nTotal"});
}

// Print goes to the printer's output file (read back with pdftotext); Save
// offers the procedure's name and writes its lines; Load replaces them.
TEST_F(ProcEditorTest, PrintSaveAndLoadThroughTheirDialogs) {
  Add("Orders", "Sum", {"nTotal = 0", "SCAN", "  nTotal = nTotal + 1", "ENDSCAN"});
  TProcEditor* E = Open("Orders", "Sum");
  const std::string Pdf = Scratch / "sum.pdf", Saved = Scratch / "saved.txt", Loaded = Scratch / "loaded.txt";
  std::vector<std::string> Kinds;
  std::string OfferedName;
  DialogHook = [&](TDialogRequest& R) {
    Kinds.push_back(R.Kind);
    if (R.Kind == "save") {
      OfferedName = static_cast<TSaveDialog*>(R.Dialog)->FileName;
      R.Value = Saved;
    }
    if (R.Kind == "open") R.Value = Loaded;
    return int(mrOk);
  };
  Printer()->OutputFileName = Pdf;
  E->PrintBtn->Click();
  Printer()->OutputFileName.clear();
  std::string Text;
  {
    FILE* Pipe = popen(("pdftotext -layout '" + Pdf + "' - 2>&1").c_str(), "r");
    ASSERT_NE(Pipe, nullptr);
    char Buffer[4096];
    for (size_t N; (N = fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;) Text.append(Buffer, N);
    pclose(Pipe);
  }
  for (const char* Line : {"nTotal = 0", "SCAN", "nTotal = nTotal + 1", "ENDSCAN"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << " in " << Text;
  EXPECT_LT(Text.find("SCAN"), Text.find("ENDSCAN"));

  E->SaveBtn->Click();
  EXPECT_EQ(OfferedName, "Sum.txt");
  std::ifstream In(Saved, std::ios::binary);
  const std::string File((std::istreambuf_iterator<char>(In)), {});
  EXPECT_NE(File.find("nTotal = 0"), std::string::npos) << File;
  EXPECT_NE(File.find("ENDSCAN"), std::string::npos) << File;

  std::ofstream(Loaded, std::ios::binary) << "RETURN 1\r\n";
  ProcManager().GetProc("Orders", 'V', "Sum")->Code = "compiled";
  E->LoadBtn->Click();
  DialogHook = nullptr;
  EXPECT_EQ(ProcManager().GetProc("Orders", 'V', "Sum")->Lines, std::vector<std::string>{"RETURN 1"});
  EXPECT_TRUE(ProcManager().GetProc("Orders", 'V', "Sum")->Code.empty());
  EXPECT_EQ(Kinds, (std::vector<std::string>{"print", "save", "open"}));
}

// During a debug run the debug panel shows, the text turns read-only at the
// first key and the window refuses to close.
TEST_F(ProcEditorTest, ADebugRunKeepsTheTextAndTheWindow) {
  TQXProcSrcCode* P = Add("Orders", "Sum", {"a = 1", "b = 2", "c = 3"});
  P->Breakpoints = {1};
  qxfw::StartTestRun();
  ASSERT_TRUE(qxfw::IsTestRun());
  TProcEditor* E = Open("Orders", "Sum");
  ASSERT_NE(E, nullptr) << "a debug run opens procedures too";
  EXPECT_FALSE(E->EditPanel->Visible());
  EXPECT_TRUE(E->DebugPanel->Visible());
  EXPECT_EQ(E->RichEdit->GetLineColour(1, qxeditor::lcLine), clGreen) << "breakpoint lines";
  E->RichEdit->SetSelStart(5);
  Key(E->RichEdit, VK_RETURN, '\r');
  Key(E->RichEdit, 'X', 'x');
  EXPECT_TRUE(E->RichEdit->ReadOnly());
  EXPECT_EQ(E->RichEdit->Text(), "a = 1\r\nb = 2\r\nc = 3");
  EXPECT_EQ(P->Breakpoints, std::vector<int32_t>{1}) << "no shifting in a read-only text";
  E->Close();
  EXPECT_TRUE(E->Visible()) << "closing is refused";
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_FALSE(qxfw::IsTestRun());
  // The debugger makes the editor again for design when the run ends.
  E = qxshell::ProcEditor();
  ASSERT_NE(E, nullptr);
  EXPECT_TRUE(E->EditPanel->Visible());
  E->Close();
  EXPECT_FALSE(E->Visible());
}

// The value hint's text as the engine evaluates the expression in the
// selected procedure's form.
TEST_F(ProcEditorTest, ValueHintsShowWhatTheEngineAnswers) {
  if (!qxhost::EngineLoaded()) ASSERT_TRUE(qxhost::LoadEngine());
  Add("Main", "Sum", {"? 1"});
  TProcEditor* E = Open("Main", "Sum");
  qxshell::TQXProcRichEdit* R = E->RichEdit;
  const std::string Number = R->ValueHintText("40+2");
  EXPECT_EQ(Number.rfind("40+2 = ", 0), 0u) << Number;
  EXPECT_EQ(Trim(Number.substr(7)), "42") << Number;
  EXPECT_EQ(R->ValueHintText("\"ab\"+\"c  \""), "\"ab\"+\"c  \" = \"abc\"");
  EXPECT_EQ(R->ValueHintText("nNoSuchVariable"), "nNoSuchVariable : Unaccessable");
  EXPECT_EQ(R->ValueHintText(""), "");
}
