/*
 * Runs the SQL designer window: field-list windows on top and, below them, three pages that show
 * one statement as a result grid, a tree and editable text. The editor's text is what the pages
 * hand to each other, so changes made in the tree are written back to it before the page changes
 * or OK closes the window. The editor's Modified flag tells SyncStatement that the parsed
 * statement lags behind the text. Fields dragged from a list window pass through DropFields, which
 * writes new text and runs it. The statement model calls back into the window for tree nodes,
 * menus and dialogs.
 */
#include "sqlwindow/sqlwnd.h"

#include <algorithm>

#include "data/qxbde.h"
#include "data/qxsql.h"
#include "dbctrls/dbgrids.h"
#include "db/datasource.h"
#include "editor/prgedt.h"
#include "qxfw/qxlistbox.h"
#include "qxfw/qxprjoptions.h"
#include "sqldesign/sqlmsg.h"
#include "sqldesign/sqlscan.h"
#include "sqlwindow/clauseeditors.h"
#include "sqlwindow/expreditors.h"
#include "sqlwindow/fieldeditor.h"
#include "sqlwindow/joineditor.h"
#include "sqlwindow/sqlcompletion.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlwizard.h"
#include "ui/dialogs.h"
#include "ui/editnotify.h"
#include "ui/menus.h"
#include "ui/mousepos.h"
#include "ui/pagecontrol.h"
#include "ui/panel.h"
#include "ui/scrollbox.h"
#include "ui/splitter.h"
#include "ui/richedit.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "ui/treeview.h"

namespace qxsdw {

namespace {
// Borrowed pointer to the statement of the designer made last; the window owns it through
// FStatement and clears this pointer when it goes.
qxsd::TSQLStatement* GCurrentStatement = nullptr;

// The tree's nodes stand for the model's tree nodes: the model never looks inside them.
qxsd::TSQLTreeNode* ModelNode(TTreeNode* N) { return reinterpret_cast<qxsd::TSQLTreeNode*>(N); }
TTreeNode* ViewNode(qxsd::TSQLTreeNode* N) { return reinterpret_cast<TTreeNode*>(N); }

// Cuts blanks, tabs and line breaks off both ends and keeps those inside: " a b " has its first
// other character at 1 and its last at 3, so three characters, "a b", remain. Text of nothing but
// blanks gives "", which callers use as their test for no statement.
std::string Trimmed(const std::string& S) {
  const size_t B = S.find_first_not_of(" \t\r\n");
  if (B == std::string::npos) return "";
  return S.substr(B, S.find_last_not_of(" \t\r\n") - B + 1);
}

// The field-list window a dragged control belongs to: a field list or a title panel.
TSqlListWnd* SourceWindow(TObject* Source) {
  auto* C = dynamic_cast<TControl*>(Source);
  if (!C) return nullptr;
  // The control must be a direct child of the list window, and then also be one of its two drag
  // sources; any other child gives null, and the drop is refused.
  auto* W = dynamic_cast<TSqlListWnd*>(C->Parent());
  if (!W) return nullptr;
  if (C != W->ListBox() && C != W->TablePanel()) return nullptr;
  return W;
}
} // namespace

namespace {
// A dialog of the designer, made for one showing and freed after it.
template <class T>
class TDialog {
 public:
  explicit TDialog(TComponent* Owner) : D(NewObject<T>(Owner)) {}
  // Frees the dialog on each way out of the scope, early returns and exceptions included. Results
  // therefore have to be copied out while the TDialog is still in scope.
  ~TDialog() { D->Free(); }
  TDialog(const TDialog&) = delete;
  TDialog& operator=(const TDialog&) = delete;
  T* operator->() const { return D; }

 private:
  T* D;
};
} // namespace

qxsd::TSQLStatement* CurrentStatement() { return GCurrentStatement; }

TSQLWND::TSQLWND(TComponent* AOwner)
    : TForm(AOwner, 0),
      FSelectList(std::make_unique<TStringList>()),
      FFromList(std::make_unique<TStringList>()),
      FWhereList(std::make_unique<TStringList>()),
      FGroupList(std::make_unique<TStringList>()),
      FOrderList(std::make_unique<TStringList>()),
      FAnotherList(std::make_unique<TStringList>()),
      FSQLText(std::make_unique<TStringList>()),
      FStatement(std::make_unique<qxsd::TSQLStatement>()) {
  FStatement->SetDesignerWindow(this);
  GCurrentStatement = FStatement.get();
  SetBounds(100, 80, 640, 520);
  SetKeyPreview(true);
  // The controls must exist before the lines below, which attach the result source to FGrid.
  BuildControls();
  // The query belongs to the outer owner when there is one, so the window's own cleanup would not
  // reach it; the destructor frees it explicitly.
  FResultQuery = new TQXSQL(AOwner ? AOwner : this);
  FResultSource = new TDataSource(this);
  FResultSource->SetDataSet(FResultQuery);
  FGrid->SetDataSource(FResultSource);
  try {
    qxfw::RestoreWindowPosition(kSQLWindowPositionId, this, false, 15);
  } catch (...) {
    // No stored positions (no project open): the window keeps its bounds.
  }
}

// The closing place is recorded while the window still exists (it goes before the destructor).
void TSQLWND::BeforeDestruction() {
  try {
    qxfw::CloseWindowPosition(kSQLWindowPositionId, this);
  } catch (...) {}
  TForm::BeforeDestruction();
}

TSQLWND::~TSQLWND() {
  // Another designer may have been made since and have put its own statement here, so the pointer
  // is cleared only if it is still this window's.
  if (GCurrentStatement == FStatement.get()) GCurrentStatement = nullptr;
  // The statement holds a pointer to this window, so it goes first, while the window's controls
  // are still there to be called.
  FStatement.reset();
  if (FResultQuery) FResultQuery->Free();
}

void TSQLWND::BuildControls() {
  TForm::SetCaption(qxsd::SQLMsg(87));
  FButtons = new TPanel(this);
  FButtons->SetParent(this);
  FButtons->SetAlign(alRight);
  FButtons->SetWidth(88);
  FButtons->SetBevelOuter(bvNone);
  // Makes one button of the right-hand column: the form owns it, the panel shows it, and its
  // caption comes from the message table by number.
  auto Button = [&](const char* Name, int Msg, int Top) {
    auto* B = new TButton(this);
    B->SetName(Name);
    B->SetParent(FButtons);
    B->SetBounds(8, Top, 72, 25);
    B->SetCaption(qxsd::SQLMsg(Msg));
    return B;
  };
  FAdd = Button("Add", 75, 8);
  FAdd->OnClick = TNotifyEvent::Bind<&TSQLWND::AddClick>(this);
  FDelete = Button("Delete", 76, 40);
  FDelete->OnClick = TNotifyEvent::Bind<&TSQLWND::DeleteClick>(this);
  FOK = Button("OK", 77, 100);
  FOK->OnClick = TNotifyEvent::Bind<&TSQLWND::OKClick>(this);
  FCancel = Button("Cancel", 78, 132);
  FCancel->OnClick = TNotifyEvent::Bind<&TSQLWND::CancelClick>(this);

  FDrawScreen = new TScrollBox(this);
  FDrawScreen->SetName("DrawScreen");
  FDrawScreen->SetParent(this);
  FDrawScreen->SetAlign(alTop);
  FDrawScreen->SetHeight(165);
  FDrawScreen->OnDblClick = TNotifyEvent::Bind<&TSQLWND::DrawScreenDblClick>(this);
  FSplitter = new TSplitter(this);
  FSplitter->SetParent(this);
  FSplitter->SetAlign(alTop);
  // The top equals the height of the scroll box above, which puts the splitter directly under it.
  FSplitter->SetTop(165);
  FSplitter->SetHeight(3);
  FSplitter->SetMinSize(165);

  FPageControl = new TPageControl(this);
  FPageControl->SetName("PageControl1");
  FPageControl->SetParent(this);
  FPageControl->SetAlign(alClient);
  const char* Names[3] = {"TabSheet1", "TabSheet2", "TabSheet3"};
  for (int I = 0; I < 3; ++I) {
    FTabSheet[I] = new TTabSheet(this);
    FTabSheet[I]->SetName(Names[I]);
    FTabSheet[I]->SetPageControl(FPageControl);
    // The three captions are consecutive messages, 71 to 73, in the order of the pages: result,
    // tree, editor. The page handlers rely on the same indexes 0, 1 and 2.
    FTabSheet[I]->SetCaption(qxsd::SQLMsg(71 + I));
  }
  FGrid = new TDBGrid(this);
  FGrid->SetName("DBGrid1");
  FGrid->SetParent(FTabSheet[0]);
  FGrid->SetAlign(alClient);
  FGrid->SetReadOnly(true);
  FGrid->OnDragOver = TDragOverEvent::Bind<&TSQLWND::DropDragOver>(this);
  FGrid->OnDragDrop = TDragDropEvent::Bind<&TSQLWND::GridDragDrop>(this);
  FTreeView = new TTreeView(this);
  FTreeView->SetName("TreeView1");
  FTreeView->SetParent(FTabSheet[1]);
  FTreeView->SetAlign(alClient);
  FTreeView->SetReadOnly(true);
  FTreeView->SetRightClickSelect(true);
  FTreeView->OnMouseUp = TMouseEvent::Bind<&TSQLWND::TreeMouseUp>(this);
  FEditor = new qxeditor::TSQLEdt(this);
  FEditor->SetName("SQLEdt1");
  FEditor->SetParent(FTabSheet[2]);
  FEditor->SetAlign(alClient);
  FEditor->Font()->SetName("Fixedsys");
  FEditor->SetScrollBars(ssBoth);
  FEditor->SetWantTabs(true);
  FEditor->OnDragOver = TDragOverEvent::Bind<&TSQLWND::DropDragOver>(this);
  FEditor->OnDragDrop = TDragDropEvent::Bind<&TSQLWND::EditorDragDrop>(this);
  FPageControl->OnChanging = TTabChangingEvent::Bind<&TSQLWND::PageChanging>(this);
  FPageControl->OnChange = TNotifyEvent::Bind<&TSQLWND::PageChange>(this);

  FShowResult = new TCheckBox(this);
  FShowResult->SetName("chkShowResult");
  FShowResult->SetParent(this);
  FShowResult->SetCaption(qxsd::SQLMsg(74));
  FShowResult->SetChecked(true);
  FShowResult->SetBounds(FPageControl->Left() + FPageControl->Width() - 182, FPageControl->Top() + 2, 180, 17);
  FShowResult->OnClick = TNotifyEvent::Bind<&TSQLWND::ShowResultClick>(this);

  FKeyList = new TListBox(this);
  FKeyList->SetName("KeyList");
  FKeyList->SetParent(this);
  // Sorting matters to SelectTyped, which takes the first name that fits the typed prefix.
  FKeyList->SetSorted(true);
  FKeyList->SetBounds(0, 0, 113, 81);
  FKeyList->SetVisible(false);
  FKeyList->OnDblClick = TNotifyEvent::Bind<&TSQLWND::KeyListDblClick>(this);
  FEditor->OnKeyPress = TKeyPressEvent::Bind<&TSQLWND::EditorKeyPress>(this);
  FEditor->OnKeyDown = TKeyEvent::Bind<&TSQLWND::EditorKeyDown>(this);
  FEditor->OnMouseDown = TMouseEvent::Bind<&TSQLWND::EditorMouseDown>(this);
  FTimer = new TTimer(this);
  // One second after the last key press the timer looks at FLastKey; EditorKeyPress restarts the
  // interval on each key.
  FTimer->SetInterval(1000);
  FTimer->OnTimer = TNotifyEvent::Bind<&TSQLWND::CompletionTimer>(this);
}

// ---- Completion ----

std::string TSQLWND::GetWordBeforeCaret() const { return WordBeforeCaret(FEditor->Text(), FEditor->SelStart()); }

void TSQLWND::InsertAtCaret(const std::string& Name) {
  const int C = FEditor->SelStart();
  // Collapses a selection to its start, so that the replacement below inserts the name and
  // overwrites nothing. The 1 passed with EM_REPLACESEL lets the user undo it.
  FEditor->Perform(EM_SETSEL, WPARAM(C), LPARAM(C));
  FEditor->Perform(EM_REPLACESEL, 1, LPARAM(Name.c_str()));
  // The caret ends behind the inserted name: from position 7, a name of 5 characters leaves it at
  // 12.
  const int To = C + static_cast<int>(Name.size());
  FEditor->Perform(EM_SETSEL, WPARAM(To), LPARAM(To));
}

void TSQLWND::CompletionTimer(TObject*) {
  // Names are offered only if the last key typed was a dot. Typing on within the second replaces
  // FLastKey, and so cancels the offer.
  if (FLastKey != '.') return;
  // Clearing the key makes this a single offer; later ticks do nothing until another dot is typed.
  FLastKey = 0;
  TObject* Target = ResolveComponentPath(GetWordBeforeCaret());
  if (!Target) return;
  const std::vector<std::string> Names = ListMemberNames(Target, kCompletionKinds);
  if (Names.empty()) return;
  FKeyList->Items()->Clear();
  for (const std::string& N : Names) FKeyList->Items()->Add(N);
  TPoint At{0, 0};
  // The rich edit form of the message: WParam points to the point to fill and LParam is the
  // character index. The point is relative to the editor, so it goes through screen coordinates to
  // reach those of the form, the parent of the list.
  FEditor->Perform(EM_POSFROMCHAR, WPARAM(&At), LPARAM(FEditor->SelStart()));
  const TPoint Caret = ScreenToClient(FEditor->ClientToScreen(At));
  int Left = Caret.X + 5, Top = Caret.Y + 5;
  // A list that would cross the right or bottom edge is moved back to end 5 pixels before it. In a
  // client area 640 wide, a list of 113 at 600 would end at 713, so it goes to 640 - 113 - 5 =
  // 522.
  if (Left + FKeyList->Width() > ClientWidth()) Left = ClientWidth() - FKeyList->Width() - 5;
  if (Top + FKeyList->Height() > ClientHeight()) Top = ClientHeight() - FKeyList->Height() - 5;
  FKeyList->SetBounds(Left, Top, FKeyList->Width(), FKeyList->Height());
  FTypedPrefix.clear();
  // Nothing is selected at first, so pressing Return at once closes the list without inserting a
  // name.
  FKeyList->SetItemIndex(-1);
  FKeyList->SetVisible(true);
  FKeyList->BringToFront();
}

void TSQLWND::HideKeyList() { FKeyList->SetVisible(false); }

// Selects the first name that begins with the typed prefix, ignoring case. An empty prefix fits
// the first name, and a prefix that fits none leaves the selection where it was.
void TSQLWND::SelectTyped() {
  for (int I = 0; I < FKeyList->Items()->Count(); ++I)
    if (SameText(FKeyList->Items()->Strings(I).substr(0, FTypedPrefix.size()), FTypedPrefix)) {
      FKeyList->SetItemIndex(I);
      return;
    }
}

void TSQLWND::InsertSelected() {
  const int I = FKeyList->ItemIndex();
  if (I >= 0) InsertAtCaret(FKeyList->Items()->Strings(I));
}

void TSQLWND::EditorKeyPress(TObject*, char& Key) {
  // The key is stored before it may be set to 0 below, because CompletionTimer needs the character
  // itself.
  FLastKey = Key;
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(true);
  // While the list is open, typed characters narrow the choice and must not reach the text. The
  // flag covers the key that closed the list: its character message arrives when the list is
  // already hidden.
  if (FKeyList->Visible() || FSwallowNextKey) {
    Key = 0;
    FSwallowNextKey = false;
  }
}

void TSQLWND::EditorKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // With the list closed the editor handles its keys as usual. With it open, the focus stays in
  // the editor, and this method steers the list from there.
  if (!FKeyList->Visible()) return;
  switch (Key) {
    case VK_BACK:
    case VK_DELETE:
      if (FTypedPrefix.empty()) {
        MessageBeep(MB_ICONINFORMATION);
      } else {
        FTypedPrefix.pop_back();
        SelectTyped();
      }
      break;
    case VK_RETURN:
    case VK_SPACE:
      // Return or a space would otherwise still be typed into the text after the chosen name,
      // since the list is hidden before EditorKeyPress sees the character.
      FSwallowNextKey = true;
      HideKeyList();
      InsertSelected();
      break;
    case VK_ESCAPE: HideKeyList(); break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
      FKeyList->Perform(WM_KEYDOWN, Key, 0);
      // The whole selected name becomes the prefix, so a following Backspace shortens that name
      // and searches from there.
      if (FKeyList->ItemIndex() >= 0) FTypedPrefix = FKeyList->Items()->Strings(FKeyList->ItemIndex());
      break;
    default:
      if ((Key >= 48 && Key <= 122) || Key == 95) {
        // The virtual-key code of a letter equals its capital, so C adds 'C'; SelectTyped ignores
        // case and still finds "caption".
        FTypedPrefix += static_cast<char>(Key);
        SelectTyped();
      }
      break;
  }
  // Each key pressed while the list is open is used up here, so the editor neither moves its caret
  // nor deletes text.
  Key = 0;
}

void TSQLWND::EditorMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (FKeyList->Visible()) HideKeyList();
}

void TSQLWND::KeyListDblClick(TObject*) {
  FSwallowNextKey = true;
  HideKeyList();
  InsertSelected();
}

std::vector<TSqlListWnd*> TSQLWND::ListWindows() const {
  std::vector<TSqlListWnd*> R;
  for (int I = 0; I < FDrawScreen->ControlCount(); ++I)
    if (auto* W = dynamic_cast<TSqlListWnd*>(FDrawScreen->Controls(I))) R.push_back(W);
  return R;
}

std::string TSQLWND::ShortTableName(const std::string& TableName) const {
  // The position counts from 1, with 0 or less meaning no dot. On an SQL server the part behind
  // the dot is the table: "dbo.people" has P = 4 and gives "people". Otherwise the part before it
  // is: "orders.dbf" has P = 7 and gives "orders".
  const int P = qxsd::PosInSQL(".", TableName);
  if (P <= 0) return TableName;
  return FSQLBased ? TableName.substr(static_cast<size_t>(P)) : TableName.substr(0, static_cast<size_t>(P - 1));
}

void TSQLWND::LoadQuery(TQXSQL* Query) {
  // The query is kept but not owned; it gives the connection settings for results and takes back
  // the window layout in OKClick.
  FQuery = Query;
  TStringList* Lists[6] = {FSelectList.get(), FFromList.get(),  FWhereList.get(),
                           FGroupList.get(),  FOrderList.get(), FAnotherList.get()};
  for (int I = 0; I < 6; ++I) Lists[I]->AddStrings(Query->Clause(I));
  FDatabaseName = Query->DatabaseName();
  // Stays 0 if the server cannot be asked, and ShortTableName then treats names as file names with
  // an extension. The error is shown and loading goes on.
  FSQLBased = 0;
  try {
    TQXBool16 S = 0;
    QXCheck(Query->GetDatabaseServer()->IsSQLBased(FDatabaseName, S));
    FSQLBased = S;
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
  FResultQuery->SetDataSetType(Query->DataSetType());
  // Tables of the From clause carry no stored place, so -1 asks AddListWindow for its default
  // bounds; the wizard list brings the bounds stored by an earlier OKClick.
  for (int I = 0; I < FFromList->Count(); ++I)
    AddListWindow(FDatabaseName, FFromList->Strings(I), -1, -1, -1, -1, false);
  for (const TQXSQLWizardListFormData& D : Query->WizardList())
    AddListWindow(D.DatabaseName, D.TableName, D.Left, D.Top, D.Width, D.Height, D.Flag);
}

TSqlListWnd* TSQLWND::AddListWindow(const std::string& DatabaseName, const std::string& TableName, int Left, int Top,
                                    int Width, int Height, bool) {
  auto* W = new TSqlListWnd(FDrawScreen);
  W->SetParent(FDrawScreen);
  W->OnMActivate = TNotifyEvent::Bind<&TSQLWND::SetCurrentWindow>(this);
  W->SetTable(DatabaseName, TableName, FQuery ? FQuery->DataSetType() : std::string());
  // Left alone decides: a negative value gives the default 72 by 140 at the corner, and the other
  // three numbers are then ignored.
  if (Left < 0)
    W->SetBounds(0, 0, 72, 140);
  else
    W->SetBounds(Left, Top, Width, Height);
  W->Show();
  // The newest window becomes the current one, the target of the Delete button and key.
  SetCurrentWindow(W);
  return W;
}

void TSQLWND::SetCurrentWindow(TObject* Window) {
  // Null, or a sender that is no list window, leaves no window current.
  auto* W = dynamic_cast<TSqlListWnd*>(Window);
  if (W == FCurrentListWindow) return;
  if (FCurrentListWindow) FCurrentListWindow->SetHighlight(false);
  FCurrentListWindow = W;
  if (W) W->SetHighlight(true);
}

void TSQLWND::DeleteCurrentWindow() {
  if (!FCurrentListWindow) return;
  TSqlListWnd* W = FCurrentListWindow;
  // The pointer is cleared before the window is freed, so an activation during the freeing cannot
  // make SetCurrentWindow touch the dying window.
  FCurrentListWindow = nullptr;
  W->Free();
}

void TSQLWND::DeleteClick(TObject*) { DeleteCurrentWindow(); }

void TSQLWND::KeyDown(uint16_t& Key, TShiftState Shift) {
  // With the focus in the editor, Delete must stay a text key. Key preview, set in the
  // constructor, lets the form see it before the focused control does.
  if (Key == VK_DELETE && FCurrentListWindow && !FEditor->Focused()) {
    Key = 0;
    if (MessageDlg(qxsd::SQLMsg(69), mtConfirmation, mbOKCancel, 0) == mrOk) DeleteCurrentWindow();
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TSQLWND::AddClick(TObject*) {
  std::string Database, Table;
  try {
    // The dialog lives inside the try block, so an exception from Setup or ShowModal also frees
    // it. Both names are copied out before the block ends, and the list window is made only after
    // that.
    TDialog<TAddSQLWND> D(this);
    D->Setup(FDatabaseName);
    if (D->ShowModal() != mrOk) return;
    Database = D->DatabaseText();
    Table = D->TableText();
  } catch (...) {
    if (Application) Application->HandleException(this);
    return;
  }
  AddListWindow(Database, Table, -1, -1, -1, -1, false);
}

void TSQLWND::DrawScreenDblClick(TObject* Sender) { AddClick(Sender); }

void TSQLWND::DoShow() {
  if (FQuery) FEditor->SetText(FQuery->SQLExpression()->Text());
  // Marks the text as newer than the statement, so the first SyncStatement parses it.
  FEditor->SetModified(true);
  FPageControl->SetActivePage(FTabSheet[2]);
  TForm::DoShow();
}

void TSQLWND::ShowStatementInTree() {
  // The old nodes are removed first, so that the tree holds just the nodes which the statement
  // adds through AddChild and InsertAfter.
  FTreeView->Items()->Clear();
  FStatement->ShowInTree(this);
}

void TSQLWND::PageChanging(TObject*, bool&) {
  // This runs while the page being left is still active. Changes made in the tree thus reach the
  // editor before PageChange reads its text for the new page.
  if (FPageControl->ActivePage() == FTabSheet[1] && FStatement->TakeModified())
    FEditor->SetText(FStatement->GetSQLText());
}

void TSQLWND::PageChange(TObject*) {
  if (FPageControl->ActivePage() == FTabSheet[0]) {
    ShowResult(FEditor->Text());
  } else if (FPageControl->ActivePage() == FTabSheet[1]) {
    FStatement->Clear();
    // A negative result means the text could not be parsed. The editor is then marked as modified
    // again, so a later SyncStatement makes a new attempt.
    if (FStatement->Parse(FEditor->Text()) < 0) {
      FEditor->SetModified(true);
      MessageBeep(MB_ICONQUESTION);
      MessageDlg("Sorry,Not Supported Now!", mtWarning, {mbOK}, 0);
    } else {
      ShowStatementInTree();
    }
  }
}

void TSQLWND::ShowResultClick(TObject*) {
  // Only switching the box on runs the statement; it takes the statement's own text, which
  // SyncStatement first brings up to date with the editor.
  if (!FShowResult->Checked()) return;
  SyncStatement();
  ShowResult(FStatement->GetSQLText());
}

void TSQLWND::SyncStatement() {
  // Parsing is skipped for unchanged text, which also keeps changes made directly to the statement
  // through the tree.
  if (!FEditor->Modified()) return;
  FStatement->Clear();
  FStatement->Parse(FEditor->Text());
  FEditor->SetModified(false);
}

void TSQLWND::ShowResult(const std::string& Text) {
  // Closed before any test, so that old rows disappear even when nothing new is to be opened: box
  // not checked, no query loaded or blank text.
  FResultQuery->Close();
  if (!FShowResult->Checked() || !FQuery || Trimmed(Text).empty()) return;
  FResultQuery->SetDatabaseName(FQuery->DatabaseName());
  FResultQuery->SetStringCharacter(FQuery->StringCharacter());
  FResultQuery->SetDateCharacter(FQuery->DateCharacter());
  // The cursor is remembered and put back on both ways out, since a failing statement would
  // otherwise leave the hourglass on the screen.
  const TCursor Old = Screen ? Screen->Cursor() : crDefault;
  if (Screen) Screen->SetCursor(crHourGlass);
  try {
    // The query expands its own &( ) macros when it opens: their values go to the database
    // as bound parameters, never into the text.
    FResultQuery->SetSQLExpression(Text);
    FResultQuery->Open();
  } catch (...) {
    if (Screen) Screen->SetCursor(Old);
    if (Application) Application->HandleException(this);
    return;
  }
  if (Screen) Screen->SetCursor(Old);
}

// Fields can be added only to a statement of a single block, and only from a field list or title
// panel of a list window.
bool TSQLWND::AcceptsDrop(TObject* Source) const { return SourceWindow(Source) && FStatement->IsSingleBlock(); }

void TSQLWND::DropDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
  Accept = AcceptsDrop(Source);
}

void TSQLWND::GridDragDrop(TObject*, TObject* Source, int, int) {
  if (auto* C = dynamic_cast<TControl*>(Source)) DropFields(C);
}

void TSQLWND::EditorDragDrop(TObject*, TObject* Source, int, int) {
  // Text is present but the statement is empty, so it is parsed now; DropFields would otherwise
  // take the empty statement as a reason to replace the text with a new Select. Text that cannot
  // be parsed stops the drop and stays as it is.
  if (!Trimmed(FEditor->Text()).empty() && FStatement->IsEmpty()) {
    if (FStatement->Parse(FEditor->Text()) < 0) {
      MessageBeep(MB_ICONQUESTION);
      ShowMessage(FStatement->GetErrorText());
      return;
    }
  }
  if (auto* C = dynamic_cast<TControl*>(Source)) DropFields(C);
}

void TSQLWND::DropFields(TControl* Source) {
  TSqlListWnd* W = SourceWindow(Source);
  if (!W) return;
  qxfw::TQXListBox1* List = W->ListBox();
  // The title panel brings every field, a field list its selected ones; the list is left without
  // a selection.
  const bool All = Source == W->TablePanel();
  auto Take = [&](int I) {
    const bool Selected = List->Selected(I);
    if (Selected) List->SetSelected(I, false);
    return All || Selected;
  };
  SyncStatement();
  const std::string T = ShortTableName(W->TableName());
  std::string Text;
  if (FStatement->IsEmpty()) {
    Text = "Select";
    for (int I = 0; I < List->Items()->Count(); ++I)
      if (Take(I)) Text += " " + T + "." + List->Items()->Strings(I) + " ,";
    // Drops the last comma. Fields id and name of people give "Select people.id , people.name ,",
    // which loses its final character before the From part is added.
    Text.pop_back();
    Text += " From " + T + " " + T;
    // The statement is read from the editor when it is next needed (SyncStatement).
    FEditor->SetText(Text);
    FEditor->SetModified(true);
    ShowResult(Text);
    return;
  } else {
    // SyncStatement may just have parsed a new statement, so the tree is refilled from it before
    // tables and fields are added.
    ShowStatementInTree();
    std::vector<std::string> Names;
    FStatement->GetTableNames(Names);
    // The table is added once, with its own name as alias, so that the "people.id" form of the
    // fields refers to it.
    if (std::find(Names.begin(), Names.end(), T) == Names.end()) FStatement->AddTable(T + " " + T, this);
    for (int I = 0; I < List->Items()->Count(); ++I)
      if (Take(I)) FStatement->AddField(T + "." + List->Items()->Strings(I));
    Text = FStatement->GetSQLText();
    // A hidden SQL Viewer is rebuilt from the editor's text when its page is chosen.
    if (FPageControl->ActivePage() == FTabSheet[1]) ShowStatementInTree();
  }
  FEditor->SetText(Text);
  ShowResult(Text);
}

void TSQLWND::OKClick(TObject*) {
  // The tree page may still hold changes which PageChanging has not carried over, because OK
  // closes the window without a change of page.
  if (FPageControl->ActivePage() == FTabSheet[1] && FStatement->TakeModified())
    FEditor->SetText(FStatement->GetSQLText());
  if (FQuery) {
    // Emptied first, so that the stored layout matches the windows now open and closed ones drop
    // out.
    FQuery->ClearWizardList();
    for (int I = 0; I < FDrawScreen->ComponentCount(); ++I)
      if (auto* W = dynamic_cast<TSqlListWnd*>(FDrawScreen->Components(I))) {
        TQXSQLWizardListFormData D;
        D.DatabaseName = W->Caption();
        D.TableName = W->TableName();
        D.Left = W->Left();
        D.Top = W->Top();
        D.Width = W->Width();
        D.Height = W->Height();
        FQuery->WizardList().push_back(D);
      }
  }
  // The final text is kept in FSQLText for whoever showed the window; the loaded query's own SQL
  // is not written here.
  FSQLText->SetText(FEditor->Text());
  if (FQuery)
    if (auto* Form = dynamic_cast<TCustomForm*>(FQuery->Owner()); Form && Form->Designer())
      Form->Designer()->Modified();
  SetModalResult(mrOk);
}

void TSQLWND::CancelClick(TObject*) { SetModalResult(mrCancel); }

void TSQLWND::TreeMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbRight) return;
  ShowNodeMenu(FTreeView->GetNodeAt(X, Y));
}

void TSQLWND::ShowNodeMenu(TTreeNode* Node) {
  if (!Node || !Node->Data) return;
  // Data comes back as void*, so the model must pass AddChild and InsertAfter a TSQLObject
  // pointer, or null for a node without a menu.
  static_cast<qxsd::TSQLObject*>(Node->Data)->ShowPopupMenu();
}

void TSQLWND::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case qxsd::kSQLDesignerRefreshMessage: Message.Result = 0; return; // accepted, nothing to do
    case WM_SIZE:
      // The base class goes first because it realigns the page control, whose new bounds place the
      // check box.
      TForm::WndProc(Message);
      if (FShowResult && FPageControl) {
        const int Left = FPageControl->Left() + FPageControl->Width() - FShowResult->Width() - 2;
        FShowResult->SetBounds(Left, FPageControl->Top() + 2, FShowResult->Width(), FShowResult->Height());
        // The box is hidden when it would start less than 314 pixels (3 * 90 + 44) from the page
        // control's left edge. At a width of 552 it starts at 552 - 180 - 2 = 370 and shows; at
        // 480 it would start at 298 and is hidden.
        FShowResult->SetVisible(Left >= FPageControl->Left() + 3 * 90 + 44);
        FShowResult->BringToFront();
      }
      if (Message.WParam == SIZE_MAXIMIZED) try {
          qxfw::SaveWindowPosition(kSQLWindowPositionId, this);
        } catch (...) {}
      return;
    default: TForm::WndProc(Message);
  }
}

// ---- The designer window as the statement model sees it ----

std::vector<std::string> TSQLWND::GetTableNames() {
  std::vector<std::string> R;
  for (TSqlListWnd* W : ListWindows()) R.push_back(ShortTableName(W->TableName()));
  return R;
}

std::vector<std::string> TSQLWND::GetFieldNames(const std::string& Table) {
  std::vector<std::string> R;
  for (TSqlListWnd* W : ListWindows()) {
    const std::string T = ShortTableName(W->TableName());
    // An empty Table asks for the fields of every list window; otherwise the short name must match
    // exactly, case included. Names come back qualified, such as "people.id".
    if (!Table.empty() && T != Table) continue;
    for (int I = 0; I < W->ListBox()->Items()->Count(); ++I) R.push_back(T + "." + W->ListBox()->Items()->Strings(I));
  }
  return R;
}

void TSQLWND::MenuItemClick(TObject* Sender) { FMenuChoice = static_cast<int>(static_cast<TMenuItem*>(Sender)->Tag()); }

int TSQLWND::PopupMenu(const qxsd::TSQLPopupMenu& Menu) {
  // The menu has no owner, so the deleter frees it, together with the items it owns.
  std::unique_ptr<TPopupMenu, void (*)(TPopupMenu*)> P(new TPopupMenu(nullptr), [](TPopupMenu* M) { M->Free(); });
  for (size_t I = 0; I < Menu.Items.size(); ++I) {
    const qxsd::TSQLMenuItem& Item = Menu.Items[I];
    auto* M = new TMenuItem(P.get());
    M->SetCaption(Item.Caption);
    M->SetVisible(Item.Visible);
    M->SetEnabled(Item.Enabled);
    M->SetChecked(Item.Checked);
    // The tag is the index in Menu.Items. Invisible items are added too and count, so the model
    // can look up the result directly.
    M->SetTag(static_cast<intptr_t>(I));
    M->OnClick = TNotifyEvent::Bind<&TSQLWND::MenuItemClick>(this);
    P->Items()->Add(M);
  }
  // Stays -1 when the menu is left without a choice. Returning the field below relies on Popup
  // running MenuItemClick before it returns.
  FMenuChoice = -1;
  const TPoint At = GetCursorPos();
  P->Popup(At.X, At.Y);
  return FMenuChoice;
}

bool TSQLWND::AskWarning(const std::string& Text) {
  return MessageDlg(Text, mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

void TSQLWND::ShowMessage(const std::string& Text) { MessageDlg(Text, mtInformation, {mbOK}, 0); }

void TSQLWND::PostMessage(int Message) {
  // Posted, not sent: the message reaches WndProc only after the running call has returned to the
  // message loop. Without a window handle it is dropped.
  if (HandleAllocated()) ::PostMessage(Handle(), static_cast<UINT>(Message), 0, 0);
}

std::optional<std::string> TSQLWND::GeneralEditor(const std::string& Prefix, const std::string& Suffix,
                                                  const std::string& Text, const std::string& Caption) {
  TDialog<TSQlGeneralEditor> D(this);
  D->Setup(Prefix, Suffix, Text, Caption);
  if (D->ShowModal() != mrOk) return std::nullopt;
  // An accepted but blank text gives an empty string, which differs from the nullopt of a
  // cancelled dialog.
  return Trimmed(D->Result());
}

bool TSQLWND::EditFields(qxsd::TSQLFieldList* List, const std::vector<std::string>& AvailableFields) {
  TDialog<TFieldEditor> D(this);
  D->Setup(List, AvailableFields);
  D->ShowModal();
  return D->Accepted();
}

bool TSQLWND::ReorderFields(qxsd::TSQLFieldList* List) {
  TDialog<TfrmReOrderField> D(this);
  D->Setup(List);
  D->ShowModal();
  return D->Accepted();
}

bool TSQLWND::EditGroupBy(qxsd::TSQLGroupList* List) {
  TDialog<TGrpEditor> D(this);
  D->Setup(this, List);
  D->ShowModal();
  return D->Accepted();
}

bool TSQLWND::EditOrderBy(qxsd::TSQLOrderBy* List) {
  TDialog<TOrdEditor> D(this);
  D->Setup(this, List);
  D->ShowModal();
  return D->Accepted();
}

bool TSQLWND::EditExpression(qxsd::TSQLCompoundExp* Condition, qxsd::TSQLBaseExp* Operand, int& OperandIndex) {
  TDialog<TSExpEditor> D(this);
  D->Setup(this, Condition, Operand);
  D->ShowModal();
  // The caller's index is written only on acceptance, so cancelling leaves it unchanged; EditCase
  // does the same.
  if (D->Accepted()) OperandIndex = D->OperandIndex();
  return D->Accepted();
}

bool TSQLWND::EditCase(qxsd::TSQLObject* Parent, qxsd::TSQLCaseList* Node, int& NodeIndex) {
  TDialog<TCExpEditor> D(this);
  D->Setup(this, Parent, Node);
  D->ShowModal();
  if (D->Accepted()) NodeIndex = D->NodeIndex();
  return D->Accepted();
}

bool TSQLWND::AddJoin(const std::string& TableText, qxsd::TSQLJoinedList* Joins, qxsd::TSQLTableList* FromList) {
  TDialog<TJoinEditor> D(this);
  D->SetupNew(this, TableText, Joins, FromList);
  D->ShowModal();
  return D->Accepted();
}

bool TSQLWND::ModifyJoin(qxsd::TSQLJoinedTable* Join) {
  TDialog<TJoinEditor> D(this);
  D->SetupModify(this, Join);
  D->ShowModal();
  return D->Accepted();
}

std::optional<std::string> TSQLWND::QueryWizard(qxsd::TSQLObject* Owner) {
  TDialog<TfrmSQLWizard1> D(this);
  D->Setup(this, Owner);
  if (D->ShowModal() != mrOk) return std::nullopt;
  return D->SQLText();
}

void TSQLWND::ShowQueryResult(const std::string& DatabaseName, const std::string& SQL) {
  // Declared before the dialog and thus destroyed after it: the dialog works on this query until
  // it is freed.
  std::unique_ptr<TQXSQL, void (*)(TQXSQL*)> Q(new TQXSQL(nullptr), [](TQXSQL* P) { P->Free(); });
  if (FQuery) {
    Q->SetDataSetType(FQuery->DataSetType());
    Q->SetStringCharacter(FQuery->StringCharacter());
    Q->SetDateCharacter(FQuery->DateCharacter());
  }
  TDialog<TfrmSQLResult> D(this);
  D->Setup(Q.get(), DatabaseName, SQL);
  D->ShowModal();
}

// ---- The statement's tree ----

qxsd::TSQLTreeNode* TSQLWND::AddChild(qxsd::TSQLTreeNode* Parent, const std::string& Caption, void* Data) {
  return ModelNode(FTreeView->Items()->AddChildObject(ViewNode(Parent), Caption, Data));
}

qxsd::TSQLTreeNode* TSQLWND::InsertAfter(qxsd::TSQLTreeNode* Sibling, const std::string& Caption, void* Data) {
  TTreeNode* S = ViewNode(Sibling);
  // The tree inserts before a given node, so the new one goes before the next sibling: after A in
  // A, C it is put before C. Behind the last sibling it is added at the end of that level.
  if (TTreeNode* Next = S->getNextSibling()) return ModelNode(FTreeView->Items()->InsertObject(Next, Caption, Data));
  return ModelNode(FTreeView->Items()->AddObject(S, Caption, Data));
}

void TSQLWND::DeleteNode(qxsd::TSQLTreeNode* Node) { FTreeView->Items()->Delete(ViewNode(Node)); }
void TSQLWND::DeleteChildren(qxsd::TSQLTreeNode* Node) { ViewNode(Node)->DeleteChildren(); }
void TSQLWND::SetCaption(qxsd::TSQLTreeNode* Node, const std::string& Caption) { ViewNode(Node)->SetText(Caption); }
void TSQLWND::SetImage(qxsd::TSQLTreeNode* Node, int Image) {
  // Both indexes are set so that the picture stays the same when the node is selected.
  ViewNode(Node)->ImageIndex = Image;
  ViewNode(Node)->SelectedIndex = Image;
}
void TSQLWND::Expand(qxsd::TSQLTreeNode* Node) { ViewNode(Node)->Expand(false); }

QX_BEGIN_CLASS(TSQLWND, "QXSQLDesigner")
b.Property("DatabaseName", &TSQLWND::DatabaseName);
QX_END_CLASS(TSQLWND)

} // namespace qxsdw
