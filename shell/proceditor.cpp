// The program editor window and the "Enter Program Name" dialog.
#include "shell/proceditor.h"

#include <algorithm>

#include "host/qxmessages.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/mainwindow.h"
#include "shell/projectcmds.h"

namespace qxshell {

namespace {

// The current editor window, or null while there is none. The constructor sets it and the
// destructor clears it, so code that makes or frees the window never assigns it. Closing the
// window only hides it, so a closed editor is still found here with its tree and text.
TProcEditor* gEditor = nullptr;

// Passes the texts of this unit to the message table. The ids are the numbers given to Msg() and
// listed in the button tables of the constructor, so an id changed here must change there too:
// AddBtn, for example, takes 5 and 6 and shows "New" with the hint "Add New SubProgram".
void Rows(const qxfw::TAddMessageRow& add) {
  static const qxfw::TMessageRow kRows[] = {
      {1, "Insert", "Insert"},
      {2, "Unaccessable", "Unaccessable"},
      {3, "NotFound", "Not Found"},
      {4, "Caption", "Program Editor"},
      {5, "capNew", "New"},
      {6, "hintNew", "Add New SubProgram"},
      {7, "capDelete", "Delete"},
      {8, "hintDelete", "Delete SubProgram"},
      {9, "capPrint", "Print"},
      {10, "hintPrint", "Print Program"},
      {11, "capSearch", "Search"},
      {12, "hintSearch", "Search Program Content"},
      {13, "capRename", "Rename"},
      {14, "hintRename", "Rename SubProgram"},
      {15, "capBreakPoint", "BreakPoint"},
      {16, "hintBreakPoint", "<F9> Set\\Clear BreakPoint"},
      {17, "capClear", "Clear"},
      {18, "hintClear", "Clear All BreakPoint"},
      {19, "capStepOver", "Step Out"},
      {20, "hintStepOver", "<F7> Step Run (Over SubProgram)"},
      {21, "capStepIn", "Step In"},
      {22, "hintStepIn", "<F8> Step Run (In SubProgram)"},
      {23, "capRun", "Run"},
      {24, "hintRun", "<F10> Continue"},
      {25, "capAbort", "Abort"},
      {26, "hintAbort", "Abort Debug Run"},
      {27, "capWatch", "Watch"},
      {28, "hintWatch", "Watch List..."},
      {29, "msgModified", "Modified"},
      {30, "msgProgramExists", "Program Exists!"},
      {31, "capEnterName", "Enter a New Program Name :"},
      {32, "msgNoValue", "No Value"},
      {33, "capEnterProgramName", "Enter Program Name"},
      {34, "titName", "     Name"},
      {35, "titValue", "     Value"},
      {36, "capWatchWindow", "Watch Window"},
      {37, "capAddButton", "&Add"},
      {38, "capDeleteButton", "&Delete"},
      {39, "capCloseButton", "&Close"},
      {40, "capOkButton", "Ok"},
      {41, "capCancelButton", "Cancel"},
      {42, "capReplace", "Replace"},
      {43, "hintReplace", "Replace Program Content"},
      {44, "capCopy", "Copy"},
      {45, "hintCopy", "Copy Selected Text"},
      {46, "capCut", "Cut"},
      {47, "hintCut", "Cut Selected Text"},
      {48, "capPaste", "Paste"},
      {49, "hintPaste", "Paste Text"},
      {50, "CapDotPromptButton", "Use"},
      {51, "Overwrite", "Overwrite"},
      {52, "CapSave", "Save..."},
      {53, "HintSave", "Save procedure as file"},
      {54, "CapLoad", "Load..."},
      {55, "HintLoad", "Load from file"},
      {56, "CapFindAll", "Find All"},
      {57, "HintFindAll", "Find all procedures"},
      {58, "SearchFinish", "Search Finished!"},
  };
  for (const qxfw::TMessageRow& R : kRows) add(R.id, R.tag, R.text);
}
const qxfw::TMessageSectionRegistrar regProcEdit("QXProcEdit", kProcEditSection, Rows);

std::string Msg(int Id) { return qxfw::MsgText(kProcEditSection, Id); }

// The form's kind is stored as a number in the Data pointer of its root node; it is not an address
// and must not be dereferenced. Pass a root node only, since FillTree sets Data on no other.
char KindOf(const TTreeNode* Root) { return char(reinterpret_cast<intptr_t>(Root->Data)); }

// These two names are special: they sort first, and the window neither deletes nor renames them.
// Case does not matter.
bool InitOrEnd(const std::string& Name) { return SameText(Name, "Init") || SameText(Name, "End"); }

// Puts CR LF between the lines but none after the last: "a", "", "b" gives "a\r\n\r\nb", and an
// empty list gives an empty string.
std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string T;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (i) T += "\r\n";
    T += Lines[i];
  }
  return T;
}

// "Program Editor" of the View menu: brought to the front, or opened on the
// "Init" of the first visible designed form.
void ViewProgramEditor(TObject*) {
  if (qxfw::GetSystemState() == qxfw::ssRun) return;
  // An editor that is hidden or closed is handled like a missing one: control falls through to the
  // form search, which asks for "Init" again.
  if (gEditor && gEditor->Visible() && !gEditor->Closed()) {
    gEditor->BringToFront();
    return;
  }
  if (!Screen) return;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* F = Screen->CustomForms(i);
    auto* D = dynamic_cast<qxforms::TQXCustomForm*>(F);
    // The name and kind needed below come from the cast pointer D, so a form of another class is
    // passed over, as is a hidden one.
    if (!D || !F->Visible() || !F->InheritsFrom(qxfw::GetRootFormClass())) continue;
    if (qxfw::SystemHooks().EditProcedure) qxfw::SystemHooks().EditProcedure(D->StoreName(), D->Kind(), "Init");
    return;
  }
}

void EnvironmentChanged(qxfw::TQXEnvironment*) {
  if (gEditor) gEditor->DoShowFont();
}

// Initialised at program start, so the menu command, the environment callback and the links are in
// place without a call from elsewhere. The lambdas look at gEditor each time they run, because the
// window can be made and freed many times after this.
const bool kRegistered = [] {
  qxfw::RegisterMenuCommand("menuViewProgramEdirot", "", ViewProgramEditor);
  qxfw::RegisterEnvironmentChangeProc(EnvironmentChanged);
  ProjectHooks().FreeProgramEditor = FreeProgramEditor;
  TProcEditorLink& L = ProcEditorLink();
  L.Exists = [] { return gEditor != nullptr; };
  L.Visible = [] { return gEditor && gEditor->Visible() && !gEditor->Closed(); };
  L.Open = [](const std::string& F, char K, const std::string& P) { OpenProcedureInEditor(F, K, P); };
  L.FillTree = [](const std::string& F, char K, const std::string& P) {
    if (gEditor) gEditor->FillTree(F, K, P);
  };
  L.ClearMessagePane = [] {
    if (gEditor) gEditor->ClearMessagePane();
  };
  // Acts as if the user had double-clicked the first message. The index must be set first, as
  // MessageDblClick takes its message from the list box's ItemIndex.
  L.ShowFirstMessage = [] {
    if (!gEditor || gEditor->ListBox1->Items()->Count() == 0) return;
    gEditor->ListBox1->SetItemIndex(0);
    gEditor->MessageDblClick(gEditor->ListBox1);
  };
  return true;
}();

TSpeedButton* Button(TPanel* Panel, int Left, const std::string& Caption, const std::string& Hint) {
  auto* B = new TSpeedButton(Panel->Owner());
  B->SetParent(Panel);
  B->SetBounds(Left, 2, 56, 36);
  B->SetCaption(Caption);
  B->SetHint(Hint);
  B->SetShowHint(true);
  B->SetAlign(alLeft);
  return B;
}

} // namespace

// Orders names as "Init", then "End", then the rest alphabetically without regard to case. "End"
// against "Calc" compares rank 1 with rank 2 and gives -1, though "Calc" comes first in the
// alphabet; "Main" against "calc" are both rank 2 and go to CompareText.
int CompareProcedureNames(const std::string& A, const std::string& B) {
  auto Rank = [](const std::string& N) {
    const std::string U = UpperCase(N);
    return U == "INIT" ? 0 : U == "END" ? 1 : 2;
  };
  const int RA = Rank(A), RB = Rank(B);
  if (RA != RB) return RA < RB ? -1 : 1;
  return CompareText(A, B);
}

TProcEditor* ProcEditor() { return gEditor; }

// The hook lives in a function-local static, which is built on first use, so it can be set even
// from another unit's start-up code. It may be empty, and the constructor tests it before the
// call.
std::function<void(TProcEditor*)>& ProcEditorMadeHook() {
  static std::function<void(TProcEditor*)> Hook;
  return Hook;
}

// Builds the whole window in code: two tool panels on top, then the tree on the left, with the
// message list below the text on the right. Nothing is loaded here; the tree stays empty until
// FillTree runs.
TProcEditor::TProcEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  gEditor = this;
  SetCaption(Msg(4));
  SetBounds(100, 100, 640, 480);
  qxfw::RestoreWindowPosition(kProcEditorWindowId, this, true, 15);

  EditPanel = new TPanel(this);
  EditPanel->SetParent(this);
  EditPanel->SetAlign(alTop);
  EditPanel->SetHeight(41);
  DebugPanel = new TPanel(this);
  DebugPanel->SetParent(this);
  DebugPanel->SetAlign(alTop);
  DebugPanel->SetHeight(41);
  // Hidden at first; ShowProcedure later shows either this panel or EditPanel, depending on
  // whether a test run is going on.
  DebugPanel->SetVisible(false);
  // Added right to left, so that each left-aligned button ends in its place.
  const struct {
    TSpeedButton** Field;
    int Caption, Hint;
    void (TProcEditor::*Click)(TObject*);
  } Edits[] = {
      {&LoadBtn, 54, 55, &TProcEditor::LoadClick},       {&SaveBtn, 52, 53, &TProcEditor::SaveClick},
      {&PrintBtn, 9, 10, &TProcEditor::PrintClick},      {&ReplaceBtn, 42, 43, &TProcEditor::ReplaceClick},
      {&FindAllBtn, 56, 57, &TProcEditor::FindAllClick}, {&SearchBtn, 11, 12, &TProcEditor::SearchClick},
      {&CutBtn, 46, 47, &TProcEditor::CutClick},         {&PasteBtn, 48, 49, &TProcEditor::PasteClick},
      {&CopyBtn, 44, 45, &TProcEditor::CopyClick},       {&RenameBtn, 13, 14, &TProcEditor::RenameClick},
      {&DeleteBtn, 7, 8, &TProcEditor::DeleteClick},     {&AddBtn, 5, 6, &TProcEditor::AddClick},
  };
  for (const auto& E : Edits) *E.Field = Button(EditPanel, 0, Msg(E.Caption), Msg(E.Hint));
  AddBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::AddClick>(this);
  DeleteBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::DeleteClick>(this);
  RenameBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::RenameClick>(this);
  CopyBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::CopyClick>(this);
  PasteBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::PasteClick>(this);
  CutBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::CutClick>(this);
  SearchBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::SearchClick>(this);
  FindAllBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::FindAllClick>(this);
  ReplaceBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::ReplaceClick>(this);
  PrintBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::PrintClick>(this);
  SaveBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::SaveClick>(this);
  LoadBtn->OnClick = TNotifyEvent::Bind<&TProcEditor::LoadClick>(this);
  // The debugger's commands (their handlers are the debugger's).
  const struct {
    TSpeedButton** Field;
    int Caption, Hint;
  } Debugs[] = {{&UseBtn, 50, 50},   {&WatchBtn, 27, 28}, {&StepInBtn, 21, 22}, {&StepOverBtn, 19, 20},
                {&AbortBtn, 25, 26}, {&ClearBtn, 17, 18}, {&BreakBtn, 15, 16},  {&RunBtn, 23, 24}};
  for (const auto& D : Debugs) *D.Field = Button(DebugPanel, 0, Msg(D.Caption), Msg(D.Hint));

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetParent(this);
  for (int W : {100, 100, 50}) StatusBar1->Panels()->Add()->SetWidth(W);

  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alClient);
  Panel3 = new TPanel(this);
  Panel3->SetParent(Panel1);
  Panel3->SetAlign(alLeft);
  qxfw::TQXEnvironment* Env = qxfw::GetEnvironment();
  // The width the user left the tree at, which DoClose stores in the environment, or 100 when
  // there is no environment.
  Panel3->SetWidth(Env ? Env->EditorTreeViewWidth : 100);
  TreeView1 = new TTreeView(this);
  TreeView1->SetParent(Panel3);
  TreeView1->SetAlign(alClient);
  TreeView1->Font()->SetName("Times New Roman");
  TreeView1->SetReadOnly(true);
  TreeView1->SetHideSelection(false);
  // Bound before the sort type is set, so that sorting already goes by TreeCompare and not by
  // plain text order.
  TreeView1->OnCompare = TTVCompareEvent::Bind<&TProcEditor::TreeCompare>(this);
  TreeView1->SetSortType(stText);
  TreeView1->OnChange = TTVChangedEvent::Bind<&TProcEditor::TreeChange>(this);
  Splitter1 = new TSplitter(this);
  Splitter1->SetParent(Panel1);
  Splitter1->SetAlign(alLeft);
  Panel4 = new TPanel(this);
  Panel4->SetParent(Panel1);
  Panel4->SetAlign(alClient);
  ListBox1 = new TListBox(this);
  ListBox1->SetParent(Panel4);
  ListBox1->SetAlign(alBottom);
  // The message pane starts collapsed: list and splitter both have height 0 until FillMessagePane
  // opens them.
  ListBox1->SetHeight(0);
  ListBox1->OnDblClick = TNotifyEvent::Bind<&TProcEditor::MessageDblClick>(this);
  Splitter2 = new TSplitter(this);
  Splitter2->SetParent(Panel4);
  Splitter2->SetAlign(alBottom);
  Splitter2->SetHeight(0);

  menuClip = new TPopupMenu(this);
  const struct {
    int Caption;
    void (TProcEditor::*Click)(TObject*);
  } Items[] = {{44, &TProcEditor::CopyClick}, {46, &TProcEditor::CutClick}, {48, &TProcEditor::PasteClick}};
  for (const auto& I : Items) {
    auto* M = new TMenuItem(menuClip);
    M->SetCaption(Msg(I.Caption));
    menuClip->Items()->Add(M);
  }
  menuClip->Items()->Items(0)->OnClick = TNotifyEvent::Bind<&TProcEditor::CopyClick>(this);
  menuClip->Items()->Items(1)->OnClick = TNotifyEvent::Bind<&TProcEditor::CutClick>(this);
  menuClip->Items()->Items(2)->OnClick = TNotifyEvent::Bind<&TProcEditor::PasteClick>(this);
  PrintDialog = new TPrintDialog(this);
  OpenDialog1 = new TOpenDialog(this);
  SaveDialog1 = new TSaveDialog(this);
  for (TOpenDialog* D : {static_cast<TOpenDialog*>(OpenDialog1), static_cast<TOpenDialog*>(SaveDialog1)}) {
    D->DefaultExt = "txt";
    D->Filter = "Text File(*.txt)|*.txt|All File(*.*)|*.*";
  }
  FindDialog1 = new TFindDialog(this);
  // The search runs downwards only, so the dialog's direction choice is disabled.
  FindDialog1->Options = TFindOptions{frDown, frDisableUpDown};
  FindDialog1->OnFind = TNotifyEvent::Bind<&TProcEditor::FindAllFind>(this);

  RichEdit = new TQXProcRichEdit(this);
  RichEdit->SetParent(Panel4);
  RichEdit->SetAlign(alClient);
  RichEdit->SetHideSelection(false);
  RichEdit->SetHideScrollBars(false);
  RichEdit->SetScrollBars(ssBoth);
  RichEdit->SetWordWrap(false);
  RichEdit->CurrentLine = -1;
  RichEdit->SetPopupMenu(menuClip);
  RichEdit->OnChange = TNotifyEvent::Bind<&TProcEditor::TextChange>(this);
  RichEdit->OnDotClick = qxeditor::TDotClickEvent::Bind<&TProcEditor::DotClick>(this);
  ApplyEditorFont();
  // OnChange is already bound at this point, so the counter keeps TextChange from taking this
  // Clear for an edit by the user.
  ++ChangeSuppression;
  RichEdit->Clear();
  --ChangeSuppression;
  StatusBar1->Panels()->Items(2)->SetText(Msg(1));

  if (TQX20SystemForm* Main = QX20SystemForm())
    if (Main->QXBuilder1()) Main->QXBuilder1()->AddRootComponent(this);
  // Comes last, so that the hook receives a window whose controls all exist.
  if (ProcEditorMadeHook()) ProcEditorMadeHook()(this);
}

// The window position is handed over before the inherited teardown, while the window still has its
// size and place.
void TProcEditor::BeforeDestruction() {
  qxfw::CloseWindowPosition(kProcEditorWindowId, this);
  TForm::BeforeDestruction();
}

// The test keeps the destruction of one window from clearing the pointer to another one made
// later.
TProcEditor::~TProcEditor() {
  if (gEditor == this) gEditor = nullptr;
}

// Copies the environment's editor font to the text. A font change can count as a change of the
// text, so it is wrapped in ChangeSuppression; otherwise a mere change of settings could mark the
// form as modified.
void TProcEditor::ApplyEditorFont() {
  qxfw::TQXEnvironment* Env = qxfw::GetEnvironment();
  if (!Env || !RichEdit) return;
  ++ChangeSuppression;
  RichEdit->Font()->Assign(&Env->EditFont());
  --ChangeSuppression;
}

void TProcEditor::DoShowFont() { ApplyEditorFont(); }

// ---- Tree -------------------------------------------------------------------

void TProcEditor::TreeCompare(TObject*, TTreeNode* A, TTreeNode* B, int, int& Compare) {
  Compare = A->Parent() ? CompareProcedureNames(A->Text(), B->Text()) : CompareText(A->Text(), B->Text());
}

// Returns null when nothing or a form node is selected. The procedure is looked up by the texts of
// the nodes, so a node's text must stay equal to the procedure's name.
TQXProcSrcCode* TProcEditor::SelectedProcedure() const {
  TTreeNode* N = TreeView1->Selected();
  if (!N || !N->Parent()) return nullptr;
  return ProcManager().GetProc(N->Parent()->Text(), KindOf(N->Parent()), N->Text());
}

// Works for a form node and for a procedure node alike, taking the parent in the second case.
// Returns false and leaves both arguments untouched when nothing is selected.
bool TProcEditor::SelectedForm(std::string& Form, char& Kind) const {
  TTreeNode* N = TreeView1->Selected();
  if (!N) return false;
  TTreeNode* Root = N->Parent() ? N->Parent() : N;
  Form = Root->Text();
  Kind = KindOf(Root);
  return true;
}

// Rebuilds the tree from the procedure manager and selects the wanted procedure, which makes
// TreeChange load its text. An empty ProcIn means "Init". With no form lists at all it returns at
// once and leaves the tree as it was.
void TProcEditor::FillTree(const std::string& Form, char Kind, const std::string& ProcIn) {
  const std::string Proc = ProcIn.empty() ? "Init" : ProcIn;
  if (ProcManager().GetFormLists().empty()) return;
  // While this is set TreeChange does nothing, so clearing and refilling the tree does not load
  // texts for nodes that come and go. It is reset on an exception too; left set, it would stop
  // later selections from showing their text.
  FTreeRebuild = true;
  TTreeNode* Want = nullptr;
  try {
    TreeView1->Items()->Clear();
    for (const auto& L : ProcManager().GetFormLists()) {
      TTreeNode* Root = TreeView1->Items()->AddChild(nullptr, L->FormName);
      Root->SetData(reinterpret_cast<void*>(intptr_t(L->Kind)));
      // Form and kind must both match, as two forms may share a name. The cast to uint8_t is
      // needed because toupper is undefined for negative char values.
      const bool ThisForm = SameText(L->FormName, Form) && toupper(uint8_t(L->Kind)) == toupper(uint8_t(Kind));
      for (const auto& P : L->Procs) {
        TTreeNode* N = TreeView1->Items()->AddChild(Root, P->Name);
        if (ThisForm && !Want && SameText(P->Name, Proc)) Want = N;
      }
    }
  } catch (...) {
    FTreeRebuild = false;
    throw;
  }
  FTreeRebuild = false;
  // When the wanted procedure is not there, the node after the first root is taken, which is the
  // first form's first procedure if it has one. With fewer than two nodes Want stays null and
  // nothing is selected.
  if (!Want && TreeView1->Items()->Count() > 1) Want = TreeView1->Items()->Item(1);
  // Selecting nothing first makes the next selection a real change, so TreeChange runs for Want.
  // This must come after FTreeRebuild is reset.
  TreeView1->SetSelected(nullptr);
  TreeView1->SetSelected(Want);
  if (!ProcManager().Messages().empty()) FillMessagePane();
}

// Opens the pane only if it is collapsed, so a height the user has dragged it to is kept. The rows
// stand in the same order as Messages(), and MessageDblClick relies on this to find a message by
// its row number.
void TProcEditor::FillMessagePane() {
  if (ListBox1->Height() == 0) {
    ListBox1->SetHeight(75);
    Splitter2->SetHeight(2);
  }
  ListBox1->Items()->Clear();
  for (const TMessageItem& M : ProcManager().Messages()) ListBox1->Items()->Add(M.Text);
}

void TProcEditor::ClearMessagePane() {
  ListBox1->Items()->Clear();
  ListBox1->SetHeight(0);
  Splitter2->SetHeight(0);
}

// Shows the selected procedure's text; a form node gives an empty editor. The new node is already
// selected here, so without the suppression the Clear below would reach TextChange and overwrite
// that procedure's lines with nothing.
void TProcEditor::TreeChange(TObject*, TTreeNode* Node) {
  if (FTreeRebuild) return;
  ++ChangeSuppression;
  try {
    RichEdit->Clear();
    if (Node && Node->Parent()) {
      if (TQXProcSrcCode* P = ProcManager().GetProc(Node->Parent()->Text(), KindOf(Node->Parent()), Node->Text())) {
        RichEdit->SetText(JoinLines(P->Lines));
        // Breakpoint lines are coloured in a test run only; in design the text is shown plain.
        if (qxfw::IsTestRun())
          for (int32_t B : P->Breakpoints) RichEdit->SetLineColour(B, qxeditor::lcLine, clGreen);
      }
      RenameBtn->SetEnabled(!InitOrEnd(Node->Text()));
    } else {
      RenameBtn->SetEnabled(false);
    }
  } catch (...) {
    // The counter must come down on this path as well, or TextChange would ignore the user's edits
    // from then on. It is a counter and not a flag, so suppressed sections can nest.
    --ChangeSuppression;
    throw;
  }
  --ChangeSuppression;
}

// Carries each edit straight into the selected procedure, so there is no separate step to commit
// the text. Changes the window makes itself are kept out by ChangeSuppression.
void TProcEditor::TextChange(TObject*) {
  if (ChangeSuppression > 0) return;
  std::string Form;
  char Kind = 'V';
  if (!SelectedForm(Form, Kind)) return;
  SetFormModified(Form, Kind);
  if (TQXProcSrcCode* P = SelectedProcedure()) {
    P->Lines.clear();
    for (int i = 0; i < RichEdit->Lines()->Count(); ++i) P->Lines.push_back(RichEdit->Lines()->Get(i));
    // The code belongs to the old text, so it is dropped together with it.
    P->Code.clear();
    qxhost::DebugStateChanged();
  }
  // Written only while the panel is empty, so typing does not set the same text again at each key.
  if (StatusBar1->Panels()->Items(1)->Text().empty()) StatusBar1->Panels()->Items(1)->SetText(Msg(29));
}

void TProcEditor::DotClick(TObject*, int) {
  // The debugger toggles breakpoints here while it runs the program.
}

// Fills the tree, puts up the panel that fits the current mode and shows the window. FClosed is
// reset because DoClose set it when the window was last hidden.
void TProcEditor::ShowProcedure(const std::string& Form, char Kind, const std::string& Proc) {
  FillTree(Form, Kind, Proc);
  const bool Debug = qxfw::IsTestRun();
  EditPanel->SetVisible(!Debug);
  DebugPanel->SetVisible(Debug);
  if (Debug)
    if (TQXProcSrcCode* P = SelectedProcedure())
      for (int32_t B : P->Breakpoints) RichEdit->SetLineColour(B, qxeditor::lcLine, clGreen);
  FClosed = false;
  Show();
}

// The way into the editor for the link and for the commands that change the tree. Requests outside
// design and test run are ignored.
void OpenProcedureInEditor(const std::string& Form, char Kind, const std::string& Proc) {
  if (qxfw::GetSystemState() != qxfw::ssDesign && !qxfw::IsTestRun()) return;
  // The result is not stored because the constructor sets gEditor itself. Application owns the
  // window.
  if (!gEditor) new TProcEditor(Application);
  gEditor->ShowProcedure(Form, Kind, Proc);
  // Passing through stNone makes stText a new setting again, so the freshly filled tree is sorted
  // by TreeCompare.
  gEditor->TreeView1->SetSortType(stNone);
  gEditor->TreeView1->SetSortType(stText);
}

// The destructor sets gEditor back to null, so a second call does nothing.
void FreeProgramEditor() {
  if (gEditor) gEditor->Free();
}

// ---- Commands -----------------------------------------------------------------

void TProcEditor::AddClick(TObject*) {
  auto* D = new TNewProcForm(Application);
  try {
    std::string Form;
    char Kind = 'V';
    // ShowModal comes first, so Form and Kind are read only after the user has confirmed. They
    // name the form of the selected node, whether that is the form itself or one of its
    // procedures.
    if (D->ShowModal() == mrOk && SelectedForm(Form, Kind)) {
      const std::string Name = Trim(D->Edit1->Text());
      // A blank name adds nothing and just goes to the form's "Init".
      if (Name.empty()) {
        OpenProcedureInEditor(Form, Kind, "");
      } else if (!ProcManager().GetProc(Form, Kind, Name)) {
        AddProcedure(Form, Kind, Name);
        OpenProcedureInEditor(Form, Kind, Name);
      } else {
        qxfw::ShowMessageKind("", Msg(30), qxfw::ikNone);
      }
    }
  } catch (...) {
    D->Free();
    throw;
  }
  D->Free();
}

void TProcEditor::DeleteClick(TObject*) {
  TTreeNode* N = TreeView1->Selected();
  if (!N || !N->Parent() || InitOrEnd(N->Text())) return;
  // Form, name and kind are copied before the deletion, because reopening the editor clears the
  // tree and N with it. The empty name then selects "Init".
  const std::string Form = N->Parent()->Text(), Name = N->Text();
  const char Kind = KindOf(N->Parent());
  DeleteProcedure(Form, Kind, Name);
  OpenProcedureInEditor(Form, Kind, "");
}

// A name another procedure of the form has is refused; the form is marked
// modified and both sections reach its store record, so that the
// breakpoints still belong to their procedure at the next load.
void TProcEditor::RenameClick(TObject*) {
  TTreeNode* N = TreeView1->Selected();
  if (!N || !N->Parent() || InitOrEnd(N->Text())) return;
  const std::string Form = N->Parent()->Text();
  const char Kind = KindOf(N->Parent());
  TQXProcSrcCode* P = ProcManager().GetProc(Form, Kind, N->Text());
  if (!P) return;
  auto* D = new TNewProcForm(Application);
  try {
    D->Label1->SetCaption(Msg(31));
    D->Edit1->SetText(P->Name);
    D->Edit1->SelectAll();
    if (D->ShowModal() == mrOk) {
      const std::string Name = Trim(D->Edit1->Text());
      TQXProcSrcCode* Other = Name.empty() ? nullptr : ProcManager().GetProc(Form, Kind, Name);
      // Finding P itself is no conflict, so changing only the case, such as "Calc" to "CALC", is
      // accepted.
      if (Other && Other != P) {
        qxfw::ShowMessageKind("", Msg(30), qxfw::ikNone);
      } else if (!Name.empty()) {
        // Name and node text change together, since SelectedProcedure finds the procedure by the
        // node's text. The sections are written afterwards, so they hold the new name.
        P->Name = Name;
        N->SetText(Name);
        SetFormModified(Form, Kind);
        WriteProcedureSections(Form, Kind);
      }
    }
  } catch (...) {
    D->Free();
    throw;
  }
  D->Free();
}

void TProcEditor::CopyClick(TObject*) { RichEdit->CopyToClipboard(); }
void TProcEditor::CutClick(TObject*) { RichEdit->CutToClipboard(); }
void TProcEditor::PasteClick(TObject*) { RichEdit->PasteFromClipboard(); }
void TProcEditor::SearchClick(TObject*) { RichEdit->ShowFindDialog(false); }
void TProcEditor::ReplaceClick(TObject*) { RichEdit->ShowFindDialog(true); }

void TProcEditor::PrintClick(TObject*) {
  if (PrintDialog->Execute()) RichEdit->Print("");
}

void TProcEditor::SaveClick(TObject*) {
  TTreeNode* N = TreeView1->Selected();
  // Proposes the node's text as the file name: "Init" gives "Init.txt".
  SaveDialog1->FileName = (N ? N->Text() : std::string()) + ".txt";
  if (!SaveDialog1->Execute()) return;
  // Makes the control save plain text; otherwise a rich edit writes its formatting codes into the
  // file.
  RichEdit->SetPlainText(true);
  RichEdit->Lines()->SaveToFile(SaveDialog1->FileName);
}

void TProcEditor::LoadClick(TObject*) {
  if (!OpenDialog1->Execute()) return;
  RichEdit->Lines()->LoadFromFile(OpenDialog1->FileName);
  RichEdit->SetModified(true);
  // Taken over into the selected procedure as an edit is.
  TextChange(RichEdit);
}

// Each new search starts at the first node. FFindNode and FFindPos then carry the place from one
// "find next" to the following one.
void TProcEditor::FindAllClick(TObject*) {
  FFindNode = 0;
  FFindPos = 0;
  FindDialog1->Execute();
}

// Runs at each press of the dialog's find button and stops at the next match after the last one.
// It searches the stored lines of the procedures and not the editor, so procedures that are not on
// screen are covered as well. An empty search text matches nothing.
void TProcEditor::FindAllFind(TObject*) {
  const std::string What = FindDialog1->FindText;
  const bool MatchCase = FindDialog1->Options.Contains(frMatchCase);
  const bool WholeWord = FindDialog1->Options.Contains(frWholeWord);
  TTreeNodes* Items = TreeView1->Items();
  for (int i = FFindNode; i < Items->Count(); ++i) {
    TTreeNode* N = Items->Item(i);
    if (N->Parent()) {
      TQXProcSrcCode* P = ProcManager().GetProc(N->Parent()->Text(), KindOf(N->Parent()), N->Text());
      const std::string Text = P ? JoinLines(P->Lines) : std::string();
      const std::string T = MatchCase ? Text : LowerCase(Text), W = MatchCase ? What : LowerCase(What);
      for (size_t At = W.empty() ? std::string::npos : T.find(W, size_t(FFindPos)); At != std::string::npos;
           At = T.find(W, At + 1)) {
        auto Word = [&](size_t K) {
          const uint8_t C = uint8_t(T[K]);
          return std::isalnum(C) || C == '_';
        };
        // For whole words, neither neighbour may be a letter, digit or underscore; the start and
        // end of the text count as borders. Searching "Total" in "Total1 = Total" rejects offset 0
        // because of the "1", goes on from 1 and accepts offset 9, where the text ends right after
        // the word.
        if (WholeWord && ((At > 0 && Word(At - 1)) || (At + W.size() < T.size() && Word(At + W.size())))) continue;
        // Selecting the node loads its text through TreeChange, so this must come before the
        // selection is set in RichEdit. If the node is already selected, the text is there
        // already.
        TreeView1->SetSelected(N);
        RichEdit->SetSelStart(int(At));
        RichEdit->SetSelLength(int(W.size()));
        FFindNode = i;
        // The next search goes on behind this match: a match at 9 of length 5 leaves 14.
        FFindPos = int(At + W.size());
        return;
      }
      // Reached only when the last node holds no further match. The reset lets the next press
      // start again from the top.
      if (i == Items->Count() - 1) {
        qxfw::ShowMessageKind("", Msg(58), qxfw::ikNone);
        FFindNode = 0;
        FFindPos = 0;
        return;
      }
    }
    // The stored offset is valid only for the node where the last match was, so the following
    // nodes are searched from their start.
    FFindPos = 0;
  }
}

void TProcEditor::MessageDblClick(TObject*) {
  const int I = ListBox1->ItemIndex();
  if (I < 0 || I >= int(ProcManager().Messages().size())) return;
  // Taken as a copy, so it does not depend on the message list while FillTree runs.
  const TMessageItem M = ProcManager().Messages()[size_t(I)];
  TTreeNode* N = TreeView1->Selected();
  // If the procedure is already on screen the tree is not rebuilt. Otherwise FillTree must finish
  // before the scrolling below, because it loads the text that the line belongs to.
  const bool There = N && N->Parent() && SameText(N->Text(), M.ProcName) && SameText(N->Parent()->Text(), M.FormName) &&
                     toupper(uint8_t(KindOf(N->Parent()))) == toupper(uint8_t(M.Kind));
  if (!There) FillTree(M.FormName, M.Kind, M.ProcName);
  RichEdit->ScrollToLine(M.Line);
  RichEdit->Repaint();
  if (RichEdit->CanFocus()) RichEdit->SetFocus();
  RichEdit->SetLineColour(M.Line, qxeditor::lcHighlight, clRed);
}

// ---- Window -------------------------------------------------------------------

bool TProcEditor::CloseQuery() {
  if (qxfw::IsTestRun()) return false;
  return TForm::CloseQuery();
}

// The action is set after the inherited call, so hiding wins over whatever an OnClose handler
// chose. The object lives on and can be shown again.
void TProcEditor::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  Action = caHide;
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) Env->SetEditorTreeViewWidth(Panel3->Width());
  FClosed = true;
}

void TProcEditor::DoShow() {
  TForm::DoShow();
  ApplyEditorFont();
}

// Raises both sizes to the minimum, whichever code asks for the change.
void TProcEditor::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TForm::SetBounds(ALeft, ATop, std::max(AWidth, kProcEditorMinSize), std::max(AHeight, kProcEditorMinSize));
}

// The correction calls this class's own SetBounds with the current size, which raises it to the
// minimum. The resize message that follows then finds nothing too small, so this does not loop.
void TProcEditor::WndProc(TMessage& M) {
  TForm::WndProc(M);
  // A window made smaller than the least size by the window manager grows back.
  if (M.Msg == WM_SIZE && (Width() < kProcEditorMinSize || Height() < kProcEditorMinSize))
    SetBounds(Left(), Top(), Width(), Height());
  if (M.Msg == WM_SIZE && M.WParam == SIZE_MAXIMIZED) qxfw::SaveWindowPosition(kProcEditorWindowId, this);
}

// ---- TNewProcForm ---------------------------------------------------------------

TNewProcForm::TNewProcForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetCaption(Msg(33));
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(300);
  SetClientHeight(100);
  Label1 = new TLabel(this);
  Label1->SetParent(this);
  Label1->SetBounds(10, 10, 280, 16);
  Label1->SetCaption(Msg(31));
  Edit1 = new TEdit(this);
  Edit1->SetParent(this);
  Edit1->SetBounds(10, 30, 280, 22);
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetParent(this);
  BitBtn1->SetBounds(120, 64, 80, 26);
  // The kind gives the button its modal result, mrOk here and mrCancel for the other one, so no
  // click handler is needed. It also sets a standard caption, so the caption from the message
  // table must follow it.
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetCaption(Msg(40));
  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetParent(this);
  BitBtn2->SetBounds(210, 64, 80, 26);
  BitBtn2->SetKind(bkCancel);
  BitBtn2->SetCaption(Msg(41));
}

QX_BEGIN_CLASS(TProcEditor, "ProcEditor")
QX_END_CLASS(TProcEditor)
QX_BEGIN_CLASS(TNewProcForm, "ProcEditor")
QX_END_CLASS(TNewProcForm)

} // namespace qxshell
