// The phrase box.
#include "shell/phaseform.h"

#include <algorithm>
#include <cstring>

#include "host/qxkernel.h"
#include "host/qxkernelerror.h"
#include "qx/fileio.h"
#include "qxfw/cinis.h"
#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "talvex/context.h"
#include "ui/dialogs.h"

namespace qxshell {

// Shows the user's phrases in one window, with a tab for each group and a grid of that group's
// phrases, and lets them be edited when the system state or project allows. FGroups holds the
// data, one string per group; the tabs and grid are refilled from it. The constructor loads it
// from the store, edits change it and set FChanged, and SavePhrases writes it back. The menu
// command and the engine slot both enter through ShowPhraseBox, and gBox points to the window
// while it lives.
QX_BEGIN_CLASS(TQXPhasefForm, "QXPhasef")
QX_END_CLASS(TQXPhasefForm)

const std::string kPhraseHeader = std::string("\x01") + "QX20 Phrase Setting" + "\x02";

namespace {

constexpr int kPhraseSection = 163;
// Divides the name from the phrases inside a group string: Greet with Hi and Bye is Greet, byte 1,
// Hi, byte 1, Bye. Typed names and phrases and imported values are stripped of it, since a stray
// one would split a phrase in two.
constexpr char kSeparator = '\x01';
constexpr const char* kIniFilter = "INI File|*.ini|All File|*.*";

constexpr qxfw::TMessageRow kRows[] = {
    {0, "Caption", "Phrase Box"},
    {1, "capNew", "New"},
    {2, "capDelete", "Delete"},
    {3, "capsaveAdd", "Save"},
    {4, "capAddGroup", "Add Group"},
    {5, "capDeleteGroup", "Delete Group"},
    {6, "capDefault", "Default"},
    {7, "msgSureToDeleteItem", "Do you really want to delete this item?"},
    {8, "msgSureToDeleteGroup", "Do you really want to delete this group?"},
    {9, "msgGroupNameExist", "The group name is exist,please use another."},
    {10, "capEditPhrase", "Edit Phrase"},
    {11, "capGroup", "Group"},
    {12, "capFile", "&File"},
    {13, "capExport", "Export..."},
    {14, "capImport", "Import..."},
    {15, "capModify", "Modify"},
    {16, "capOk", "OK"},
    {17, "capCancel", "Cancel"},
    {18, "msgQuerySavePhrase", "The phrase was Changed. Save it?"},
    {19, "msgSureToImport", "The action will lead to your PhraseBox's DataLoss. Continue?"},
};
void Rows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kRows) add(r.id, r.tag, r.text);
}
const qxfw::TMessageSectionRegistrar regPhraseBox("PhaseBox", kPhraseSection, Rows);

std::string T(int Id) { return qxfw::MsgText(kPhraseSection, Id); }

// Set as the constructor's last step and cleared by the destructor or FreePhraseBox.
TQXPhasefForm* gBox = nullptr;
// The pair -1024, -1024 means no box has been closed yet, so the first one is centred; later ones
// open where the last one stood.
int gLastLeft = -1024, gLastTop = -1024;

// Lines as the class library's string lists read them: CR LF or LF ends a
// line, and a last line without an end still counts.
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> Lines;
  size_t Start = 0;
  // "a", LF, "b" gives two lines, and "a", LF gives one, because the loop stops once Start reaches
  // the end. Blank lines in between are kept as empty strings.
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    std::string Line = Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
    if (!Line.empty() && Line.back() == '\r') Line.pop_back();
    Lines.push_back(Line);
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  return Lines;
}

// Turns bracketed headings with phrases below them into group strings: the lines [Greet], Hi, Bye
// become one entry with two phrases. Blank lines are dropped.
std::vector<std::string> ConvertOldFormat(const std::string& Text) {
  std::vector<std::string> Groups;
  for (const std::string& Line : SplitLines(Text)) {
    // The length test comes first because front and back need a non-empty string.
    if (Line.size() >= 2 && Line.front() == '[' && Line.back() == ']') {
      Groups.push_back(Line.substr(1, Line.size() - 2));
      continue;
    }
    if (Line.empty()) continue;
    // A phrase before any group would otherwise be lost: it opens the default group.
    if (Groups.empty()) Groups.push_back(T(6));
    Groups.back() += kSeparator + Line;
  }
  return Groups;
}

// False covers an empty file name, a missing file and a failed read alike, and Bytes is then
// empty.
bool ReadRecord(const std::string& File, std::string& Bytes) {
  Bytes.clear();
  if (File.empty() || !FileExists(File)) return false;
  TMemoryStream M;
  if (!qxfw::ReadStoreStream(File, kPhraseRecordName, 'S', &M)) return false;
  Bytes.assign(static_cast<const char*>(M.Memory()), size_t(M.Size()));
  return true;
}

void PhraseSlot(TEngineContext*, int32_t Group) {
  qxhost::GuardHostService(2088, nullptr, [&] { ShowPhraseBox(Group); });
}
void FillPhraseSlot(TEngineContext* Ctx) { Ctx->QX_Phrase = PhraseSlot; }

// Whether the box can be edited is settled when it is built, so a state change destroys it and the
// next ShowPhraseBox decides afresh.
void PhraseStateChange(uint8_t, uint8_t, int) { FreePhraseBox(); }

// Its constructor runs at static initialisation and ties the box to the engine slot, the Tools
// menu and the state changes.
struct PhraseInit {
  PhraseInit() {
    qxhost::AddHostSlotInstaller(&FillPhraseSlot);
    qxfw::RegisterMenuCommand("menuToolsPhraseBox", "", [](TObject*) { ShowPhraseBox(0); });
    qxfw::RegisterStateChangeProc(&PhraseStateChange);
  }
} phraseInit;

} // namespace

// ---- The group list ----

std::string PhraseGroupName(const std::string& Entry) { return Entry.substr(0, Entry.find(kSeparator)); }

// Each separator starts a phrase that runs to the next separator or the end. An entry without one
// gives an empty list, and two in a row give an empty phrase.
std::vector<std::string> PhraseGroupItems(const std::string& Entry) {
  std::vector<std::string> Items;
  size_t At = Entry.find(kSeparator);
  while (At != std::string::npos) {
    const size_t Next = Entry.find(kSeparator, At + 1);
    Items.push_back(Entry.substr(At + 1, Next == std::string::npos ? std::string::npos : Next - At - 1));
    At = Next;
  }
  return Items;
}

// Reverses PhraseGroupName and PhraseGroupItems, provided neither the name nor a phrase contains
// the separator.
std::string MakePhraseGroup(const std::string& Name, const std::vector<std::string>& Items) {
  std::string Entry = Name;
  for (const std::string& I : Items) Entry += kSeparator + I;
  return Entry;
}

// Layout: a 4-byte header length, the 21 header bytes, a 4-byte version that is written as 1, then
// the groups from offset 29. The integers go out in the machine's own byte order.
std::string EncodePhraseRecord(const std::vector<std::string>& Groups) {
  std::string Bytes;
  auto Int32 = [&](int32_t V) {
    char B[4];
    std::memcpy(B, &V, 4);
    Bytes.append(B, 4);
  };
  Int32(int32_t(kPhraseHeader.size()));
  Bytes += kPhraseHeader;
  Int32(1);
  // CR LF ends a group here and SplitLines cuts there on reading, so names and phrases must not
  // contain line breaks.
  for (const std::string& G : Groups) Bytes += G + "\r\n";
  return Bytes;
}

// Returns the stored version, or -1 for bytes without the header, which are read as the old text
// format. A version other than 1 or 2 is returned with Groups left empty, so callers can tell it
// from an empty list.
int DecodePhraseRecord(const std::string& Bytes, std::vector<std::string>& Groups) {
  Groups.clear();
  auto Int32At = [&](size_t At) {
    int32_t V = 0;
    // Copied bytewise because the version lies at offset 25, which is not aligned for a 32-bit
    // read.
    std::memcpy(&V, Bytes.data() + At, 4);
    return V;
  };
  const size_t HeaderEnd = 4 + kPhraseHeader.size();
  // The size test has to stay first: it makes sure that 29 bytes are there before the length,
  // header and version are read.
  const bool HasHeader = Bytes.size() >= HeaderEnd + 4 && Int32At(0) == int32_t(kPhraseHeader.size()) &&
                         Bytes.compare(4, kPhraseHeader.size(), kPhraseHeader) == 0;
  if (!HasHeader) {
    Groups = ConvertOldFormat(Bytes);
    return -1;
  }
  const int32_t Version = Int32At(HeaderEnd);
  if (Version == 1 || Version == 2) Groups = SplitLines(Bytes.substr(HeaderEnd + 4));
  return Version;
}

// Loading and saving both ask here, so phrases go back to the store they are expected in: the
// project file when PhraseSrc is set, the system store otherwise.
std::string PhraseStoreFile() {
  if (qxfw::GetProjectOptions()->PhraseSrc) return qxfw::GetProjectFileName();
  return qxfw::GetSystemStoreFile();
}

// ---- The window ----

namespace {

TButton* MakeButton(TWinControl* Parent, const char* Name, int Left, int Top, int Width = 88) {
  auto* B = new TButton(Parent->Owner());
  B->SetName(Name);
  B->SetParent(Parent);
  B->SetBounds(Left, Top, Width, 25);
  return B;
}

// As the window system sets an edit's text: the caret back at the start and
// the change reported.
void SetEditText(TCustomEdit* Edit, const std::string& Text) { Edit->Perform(WM_SETTEXT, 0, LPARAM(Text.c_str())); }

TGroupBox* MakeGroupBox(TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height) {
  auto* G = new TGroupBox(Parent->Owner());
  G->SetName(Name);
  G->SetParent(Parent);
  G->SetBounds(Left, Top, Width, Height);
  return G;
}

} // namespace

TQXPhasefForm::TQXPhasefForm(TComponent* AOwner, bool Editable) : TForm(AOwner), FEditable(Editable) {
  SetName("QXPhasefForm");
  // Lets the form see keys before the focused control does, which KeyDown needs to catch Insert.
  SetKeyPreview(true);
  qxfw::AnnounceSystemWindow(this);

  panel11 = new TPanel(this);
  panel11->SetName("panel11");
  panel11->SetParent(this);
  panel11->SetCaption("");
  panel11->SetBounds(3, 3, 190, 250);
  TabSet1 = new TTabSet(this);
  TabSet1->SetName("TabSet1");
  TabSet1->SetParent(panel11);
  TabSet1->SetAlign(alBottom);
  TabSet1->SetHeight(22);
  TabSet1->OnChange = TTabChangeEvent::Bind<&TQXPhasefForm::TabClick>(this);
  StringGrid1 = new TStringGrid(this);
  StringGrid1->SetName("StringGrid1");
  StringGrid1->SetParent(panel11);
  StringGrid1->SetAlign(alClient);
  StringGrid1->SetColCount(1);
  StringGrid1->SetFixedCols(0);
  StringGrid1->SetFixedRows(0);
  StringGrid1->SetRowCount(1);
  StringGrid1->SetDefaultRowHeight(18);
  StringGrid1->SetOptions(TGridOptions{goRowSelect});
  StringGrid1->OnDblClick = TNotifyEvent::Bind<&TQXPhasefForm::GridDblClick>(this);
  StringGrid1->OnMouseDown = TMouseEvent::Bind<&TQXPhasefForm::GridMouseDown>(this);
  StringGrid1->OnMouseUp = TMouseEvent::Bind<&TQXPhasefForm::GridMouseUp>(this);
  StringGrid1->OnDragOver = TDragOverEvent::Bind<&TQXPhasefForm::GridDragOver>(this);
  StringGrid1->OnDragDrop = TDragDropEvent::Bind<&TQXPhasefForm::GridDragDrop>(this);
  // A white cover placed over the grid's area, shown for a group without phrases and while a group
  // name is being typed.
  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(panel11);
  Panel1->SetCaption("");
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetColor(clWhite);

  Panel12 = new TPanel(this);
  Panel12->SetName("Panel12");
  Panel12->SetParent(this);
  Panel12->SetCaption("");
  Panel12->SetBounds(196, 3, 110, 250);
  GroupBox2 = MakeGroupBox(Panel12, "GroupBox2", 4, 2, 102, 100);
  NEW = MakeButton(GroupBox2, "NEW", 7, 16);
  DEL = MakeButton(GroupBox2, "DEL", 7, 44);
  btnModify = MakeButton(GroupBox2, "btnModify", 7, 72);
  grpGroup = MakeGroupBox(Panel12, "grpGroup", 4, 104, 102, 110);
  ADDITEMS = MakeButton(grpGroup, "ADDITEMS", 7, 16);
  DELITEMS = MakeButton(grpGroup, "DELITEMS", 7, 44);
  // Shares its place with ADDITEMS, as btnOK and btnCancel do with DELITEMS; SetGroupEditing shows
  // one set and hides the other.
  Edit1 = new TEdit(this);
  Edit1->SetName("Edit1");
  Edit1->SetParent(grpGroup);
  Edit1->SetBounds(7, 16, 88, 22);
  Edit1->SetVisible(false);
  Edit1->OnChange = TNotifyEvent::Bind<&TQXPhasefForm::Edit1Change>(this);
  Edit1->OnKeyPress = TKeyPressEvent::Bind<&TQXPhasefForm::Edit1KeyPress>(this);
  btnOK = MakeButton(grpGroup, "btnOK", 7, 44, 42);
  btnCancel = MakeButton(grpGroup, "btnCancel", 53, 44, 42);
  btnOK->SetVisible(false);
  btnCancel->SetVisible(false);
  Save = MakeButton(Panel12, "Save", 11, 220);

  // Lies at top 256, just below the window's normal client height, so it comes into view when
  // SizeWindow makes the window taller.
  grpEdtPhrase = MakeGroupBox(this, "grpEdtPhrase", 3, 256, 303, 50);
  edtPhrase = new TEdit(this);
  edtPhrase->SetName("edtPhrase");
  edtPhrase->SetParent(grpEdtPhrase);
  edtPhrase->SetBounds(7, 18, 171, 22);
  edtPhrase->OnKeyPress = TKeyPressEvent::Bind<&TQXPhasefForm::PhraseKeyPress>(this);
  btnEditOK = MakeButton(grpEdtPhrase, "btnEditOK", 182, 16, 55);
  btnEditCancel = MakeButton(grpEdtPhrase, "btnEditCancel", 241, 16, 55);

  MainMenu1 = new TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  file1 = new TMenuItem(this);
  file1->SetName("file1");
  MainMenu1->Items()->Add(file1);
  Export1 = new TMenuItem(this);
  Export1->SetName("Export1");
  file1->Add(Export1);
  Import1 = new TMenuItem(this);
  Import1->SetName("Import1");
  file1->Add(Import1);
  SetMenu(MainMenu1);

  NEW->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::NewClick>(this);
  DEL->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::DeleteClick>(this);
  btnModify->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::ModifyClick>(this);
  ADDITEMS->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::AddGroupClick>(this);
  DELITEMS->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::DeleteGroupClick>(this);
  btnOK->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::GroupOKClick>(this);
  btnCancel->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::GroupCancelClick>(this);
  Save->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::SaveClick>(this);
  btnEditOK->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::PhraseOKClick>(this);
  btnEditCancel->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::PhraseCancelClick>(this);
  Export1->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::ExportClick>(this);
  Import1->OnClick = TNotifyEvent::Bind<&TQXPhasefForm::ImportClick>(this);
  OnClose = TCloseEvent::Bind<&TQXPhasefForm::FormClose>(this);

  if (gLastLeft == -1024 && gLastTop == -1024) {
    SetPosition(poScreenCenter);
  } else {
    SetLeft(gLastLeft);
    SetTop(gLastTop);
  }
  // The read-only box keeps the tabs and grid and can be resized; the editable one has a fixed
  // size because its controls don't stretch.
  if (FEditable) {
    SetBorderStyle(bsSingle);
  } else {
    file1->SetVisible(false);
    SetBorderStyle(bsSizeable);
    Panel12->SetVisible(false);
    grpEdtPhrase->SetVisible(false);
  }

  SetCaption(T(0));
  NEW->SetCaption(T(1));
  DEL->SetCaption(T(2));
  Save->SetCaption(T(3));
  ADDITEMS->SetCaption(T(4));
  DELITEMS->SetCaption(T(5));
  grpEdtPhrase->SetCaption(T(10));
  grpGroup->SetCaption(T(11));
  file1->SetCaption(T(12));
  Export1->SetCaption(T(13));
  Import1->SetCaption(T(14));
  btnModify->SetCaption(T(15));
  btnOK->SetCaption(T(16));
  btnEditOK->SetCaption(T(16));
  btnCancel->SetCaption(T(17));
  btnEditCancel->SetCaption(T(17));
  // Has to be set before the groups are loaded, since an empty list is filled with this name.
  FDefaultGroupName = T(6);

  Panel1->SetBounds(StringGrid1->Left(), StringGrid1->Top(), StringGrid1->Width(), StringGrid1->Height());
  Panel1->SetVisible(false);
  StringGrid1->SetColWidths(0, StringGrid1->ClientWidth() - 3);

  FGroups.clear();
  LoadPhrases();
  // At least one group must exist, as FCurrentGroup is used as an index. DeleteGroupClick and
  // ImportFromIni keep the same rule.
  if (FGroups.empty()) FGroups.push_back(FDefaultGroupName);
  RebuildTabs();
  // RebuildTabs locks out TabClick, so the first group has to be chosen and shown by hand.
  FCurrentGroup = 0;
  ShowGroup(0);
  SizeWindow();
  SetFormStyle(fsStayOnTop);
  // Comes last so that a constructor that throws leaves no pointer to a half-built window.
  gBox = this;
}

// Closing the window ends here, so unsaved changes are offered for saving now. Exceptions are
// swallowed because one leaving a destructor would end the program.
TQXPhasefForm::~TQXPhasefForm() {
  try {
    AskAndSave();
  } catch (...) {}
  gLastLeft = Left();
  gLastTop = Top();
  if (gBox == this) gBox = nullptr;
}

// Returns at once when nothing has changed, so the call in the destructor asks nothing after
// FreePhraseBox has already asked.
void TQXPhasefForm::AskAndSave() {
  if (!FChanged) return;
  const bool Yes = qxfw::ShowConfirm(Caption(), T(18), qxfw::ikQuestion);
  FChanged = false; // asked once: No drops the changes
  if (Yes) SavePhrases();
}

// Tries the configured store first. If that is the project file and it has no record, the system
// store's phrases serve as a starting point.
void TQXPhasefForm::LoadPhrases() {
  try {
    const std::string File = PhraseStoreFile();
    std::string Bytes;
    if (ReadRecord(File, Bytes)) {
      FHeaderVersion = DecodePhraseRecord(Bytes, FGroups);
      // Writes converted old text back at once, so the next load finds the header and takes the
      // normal path.
      if (FHeaderVersion == -1) SavePhrases();
      return;
    }
    if (!qxfw::GetProjectOptions()->PhraseSrc || !ReadRecord(qxfw::GetSystemStoreFile(), Bytes)) return;
    FHeaderVersion = DecodePhraseRecord(Bytes, FGroups);
    // These two versions are adopted, and SavePhrases writes them to the project file because
    // PhraseStoreFile still points there. Other versions are dropped, and the constructor then
    // adds the default group.
    if (FHeaderVersion == -1 || FHeaderVersion == 1)
      SavePhrases();
    else
      FGroups.clear();
  } catch (std::exception& E) {
    // The error is shown rather than passed on, so the box still opens.
    if (Application) Application->ShowException(E);
  }
}

void TQXPhasefForm::SavePhrases() {
  const std::string Bytes = EncodePhraseRecord(FGroups);
  TMemoryStream M;
  M.WriteBuffer(Bytes.data(), int32_t(Bytes.size()));
  // Writing left the position at the end of the stream, so it goes back to the start before the
  // stream is handed on.
  M.SetPosition(0);
  qxfw::WriteStoreStream(PhraseStoreFile(), kPhraseRecordName, 'S', &M);
  // Reached after a write that didn't throw; a failed save leaves the flag as it was.
  FChanged = false;
}

std::vector<std::string> TQXPhasefForm::CurrentItems() const {
  if (FCurrentGroup < 0 || size_t(FCurrentGroup) >= FGroups.size()) return {};
  return PhraseGroupItems(FGroups[size_t(FCurrentGroup)]);
}

// Indexes FGroups without a range check, so FCurrentGroup must be valid. The group keeps its name
// and just its phrases are replaced.
void TQXPhasefForm::SetCurrentItems(const std::vector<std::string>& Items) {
  std::string& Entry = FGroups[size_t(FCurrentGroup)];
  Entry = MakePhraseGroup(PhraseGroupName(Entry), Items);
}

// Refills the grid and moves the selection to row 0, so a caller that wants another row must set
// it afterwards. A group without phrases gets one blank hidden row under the cover panel.
void TQXPhasefForm::ShowGroup(int Index) {
  if (Index < 0 || size_t(Index) >= FGroups.size()) return;
  const std::vector<std::string> Items = PhraseGroupItems(FGroups[size_t(Index)]);
  if (Items.empty()) {
    StringGrid1->SetRowCount(1);
    StringGrid1->SetCells(0, 0, "");
    StringGrid1->SetVisible(false);
    Panel1->SetVisible(true);
    return;
  }
  StringGrid1->SetRowCount(int(Items.size()));
  for (size_t i = 0; i < Items.size(); ++i) StringGrid1->SetCells(0, int(i), Items[i]);
  StringGrid1->SetRow(0);
  StringGrid1->SetVisible(true);
  Panel1->SetVisible(false);
}

void TQXPhasefForm::RebuildTabs() {
  // Clearing and adding tabs can raise the change event; the lock makes TabClick ignore it while
  // tabs and FGroups differ.
  FTabsLocked = true;
  TabSet1->Tabs()->Clear();
  for (const std::string& G : FGroups) TabSet1->Tabs()->Add(PhraseGroupName(G));
  FTabsLocked = false;
}

// An index out of range changes nothing. Because TabClick is locked out here, FCurrentGroup and
// the grid are updated directly.
void TQXPhasefForm::SelectTab(int Index) {
  if (Index < 0 || size_t(Index) >= FGroups.size()) return;
  FTabsLocked = true;
  TabSet1->SetTabIndex(Index);
  FTabsLocked = false;
  FCurrentGroup = Index;
  ShowGroup(Index);
}

void TQXPhasefForm::TabClick(TObject*, int NewTab, bool&) {
  if (FTabsLocked || NewTab == FCurrentGroup || NewTab < 0) return;
  FCurrentGroup = NewTab;
  ShowGroup(NewTab);
  // In the read-only box this fits the column to the grid's client width again, which the new row
  // count may have changed.
  Resize();
}

// In the editable box the width is 196 + 110 + 3 = 309. The height is 2 * 3 + 250 = 256, or 256 +
// 50 + 3 = 309 while a phrase is being edited.
void TQXPhasefForm::SizeWindow() {
  if (FEditable) {
    SetClientWidth(Panel12->Left() + Panel12->Width() + 3);
    SetClientHeight(FEditingPhrase ? grpEdtPhrase->Top() + grpEdtPhrase->Height() + 3
                                   : 2 * panel11->Top() + panel11->Height());
    return;
  }
  SetClientWidth(2 * panel11->Left() + panel11->Width() + 30);
  SetClientHeight(2 * panel11->Top() + panel11->Height() - 30);
}

void TQXPhasefForm::Resize() {
  TForm::Resize();
  // A resize can arrive before the constructor has made panel11, hence the null test.
  if (FEditable || !panel11) return;
  panel11->SetWidth(ClientWidth() - 5);
  panel11->SetHeight(ClientHeight() - 3);
  StringGrid1->SetColWidths(0, StringGrid1->ClientWidth());
}

void TQXPhasefForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  TForm::KeyDown(Key, Shift);
  if (Key != VK_INSERT || !FEditable) return;
  TWinControl* Active = ActiveControl();
  // Insert acts as New when the focus is on the form itself, New, Delete or nowhere. In the grid
  // and the edits the key keeps its own meaning.
  if (Active == nullptr || Active == this || Active == NEW || Active == DEL) {
    NewClick(this);
    Key = 0;
  }
}

// Disabling both panels freezes the current group and grid row, which PhraseOKClick relies on to
// know what to change. FEditingPhrase must be set before SizeWindow reads it.
void TQXPhasefForm::EnterPhraseEditing() {
  Panel12->SetEnabled(false);
  panel11->SetEnabled(false);
  FEditingPhrase = true;
  SizeWindow();
  if (edtPhrase->CanFocus()) edtPhrase->SetFocus();
  file1->SetEnabled(false);
}

void TQXPhasefForm::LeavePhraseEditing() {
  Panel12->SetEnabled(true);
  panel11->SetEnabled(true);
  FEditingPhrase = false;
  SizeWindow();
  // Draws the group again from FGroups, which also puts the selection back on row 0.
  ShowGroup(FCurrentGroup);
  if (StringGrid1->Visible() && StringGrid1->CanFocus()) StringGrid1->SetFocus();
  file1->SetEnabled(true);
}

void TQXPhasefForm::NewClick(TObject*) {
  if (FGroups.empty()) return;
  SetEditText(edtPhrase, "");
  EnterPhraseEditing();
  // Tells PhraseOKClick to append instead of replacing the selected row; both ways out of editing
  // clear it.
  FNewPhrase = true;
}

void TQXPhasefForm::ModifyClick(TObject*) {
  if (CurrentItems().empty()) return;
  SetEditText(edtPhrase, StringGrid1->Cells(0, StringGrid1->Row()));
  EnterPhraseEditing();
}

void TQXPhasefForm::GridDblClick(TObject*) {
  if (FEditable) ModifyClick(this);
}

void TQXPhasefForm::PhraseOKClick(TObject*) {
  std::string Text = edtPhrase->Text();
  // The separator can never be part of a phrase.
  Text.erase(std::remove(Text.begin(), Text.end(), kSeparator), Text.end());
  // Confirming an empty text counts as a cancel, so no blank phrase is stored and an existing one
  // isn't wiped.
  if (Text.empty()) {
    PhraseCancelClick(this);
    return;
  }
  std::vector<std::string> Items = CurrentItems();
  if (FNewPhrase) {
    Items.push_back(Text);
  } else {
    const int Row = StringGrid1->Row();
    if (Row < 0 || size_t(Row) >= Items.size()) return PhraseCancelClick(this);
    Items[size_t(Row)] = Text;
  }
  SetCurrentItems(Items);
  // Worked out before LeavePhraseEditing, which resets the row, and before FNewPhrase is cleared.
  // A phrase added to two others gives size 3, so row 2 is selected afterwards.
  const int Keep = FNewPhrase ? int(Items.size()) - 1 : StringGrid1->Row();
  FNewPhrase = false;
  LeavePhraseEditing();
  if (Keep >= 0 && Keep < StringGrid1->RowCount()) StringGrid1->SetRow(Keep);
  FChanged = true;
}

void TQXPhasefForm::PhraseCancelClick(TObject*) {
  LeavePhraseEditing();
  FNewPhrase = false;
}

void TQXPhasefForm::PhraseKeyPress(TObject*, char& Key) {
  if (Key == '\r') {
    // Clearing the key keeps the edit from handling it as well; the same goes for Escape.
    Key = 0;
    PhraseOKClick(this);
  } else if (Key == '\x1b') {
    Key = 0;
    PhraseCancelClick(this);
  }
}

// The row is checked again after the question because it is about to index Items. Removing the
// last phrase makes ShowGroup bring up the cover panel.
void TQXPhasefForm::DeleteClick(TObject*) {
  std::vector<std::string> Items = CurrentItems();
  if (Items.empty()) return;
  if (!qxfw::ShowConfirm(Caption(), T(7), qxfw::ikQuestion)) return;
  const int Row = StringGrid1->Row();
  if (Row < 0 || size_t(Row) >= Items.size()) return;
  Items.erase(Items.begin() + Row);
  SetCurrentItems(Items);
  ShowGroup(FCurrentGroup);
  FChanged = true;
}

// While a name is typed, the grid, tabs, menu and other buttons are disabled, so the current group
// can't change underneath. Switching off calls ShowGroup, which decides again whether grid or
// cover is visible.
void TQXPhasefForm::SetGroupEditing(bool On) {
  Edit1->SetVisible(On);
  btnOK->SetVisible(On);
  btnCancel->SetVisible(On);
  ADDITEMS->SetVisible(!On);
  DELITEMS->SetVisible(!On);
  NEW->SetEnabled(!On);
  DEL->SetEnabled(!On);
  Save->SetEnabled(!On);
  StringGrid1->SetEnabled(!On);
  TabSet1->SetEnabled(!On);
  btnModify->SetEnabled(!On);
  file1->SetEnabled(!On);
  if (On) {
    SetEditText(Edit1, "");
    btnOK->SetEnabled(false);
    Panel1->SetVisible(true);
    Panel1->BringToFront();
    if (Edit1->CanFocus()) Edit1->SetFocus();
  } else {
    ShowGroup(FCurrentGroup);
  }
}

void TQXPhasefForm::AddGroupClick(TObject*) { SetGroupEditing(true); }

void TQXPhasefForm::Edit1Change(TObject*) { btnOK->SetEnabled(!Edit1->Text().empty()); }

void TQXPhasefForm::Edit1KeyPress(TObject*, char& Key) {
  if (Key == '\r') {
    Key = 0;
    GroupOKClick(this);
  } else if (Key == '\x1b') {
    Key = 0;
    GroupCancelClick(this);
  }
}

void TQXPhasefForm::GroupOKClick(TObject*) {
  std::string Name = Edit1->Text();
  Name.erase(std::remove(Name.begin(), Name.end(), kSeparator), Name.end());
  // Enter in the edit gets here even while btnOK is disabled, so an empty name has to be caught
  // again.
  if (Name.empty()) return;
  // Names are compared without regard to case, so greet is refused when Greet exists. The edit
  // stays open for another try.
  for (const std::string& G : FGroups)
    if (SameText(PhraseGroupName(G), Name)) {
      ::MessageBox("hi, there is a group with this name.", Caption(), MB_OK);
      return;
    }
  // The group and its tab are both added at the end, because a tab's index must equal its group's
  // index.
  FGroups.push_back(Name);
  TabSet1->Tabs()->Add(Name);
  SetGroupEditing(false);
  SelectTab(int(FGroups.size()) - 1);
  FChanged = true;
}

void TQXPhasefForm::GroupCancelClick(TObject*) { SetGroupEditing(false); }

// Removes the group and its tab under one lock, so TabClick never acts on lists of different
// length.
void TQXPhasefForm::DeleteGroupClick(TObject*) {
  if (FGroups.empty() || !qxfw::ShowConfirm(Caption(), T(8), qxfw::ikQuestion)) return;
  const int Removed = FCurrentGroup;
  FTabsLocked = true;
  FGroups.erase(FGroups.begin() + Removed);
  TabSet1->Tabs()->Delete(Removed);
  if (FGroups.empty()) {
    FGroups.push_back(FDefaultGroupName);
    TabSet1->Tabs()->Add(FDefaultGroupName);
  }
  FTabsLocked = false;
  // Selects the group that moved into the gap, or the new last one. With three groups, removing
  // index 2 selects 1 and removing index 0 selects 0.
  SelectTab(Removed >= int(FGroups.size()) ? int(FGroups.size()) - 1 : Removed);
  FChanged = true;
}

void TQXPhasefForm::SaveClick(TObject*) { SavePhrases(); }

// Exchanges two phrases rather than shifting those in between: dragging row 0 of A, B, C to row 2
// gives C, B, A. Rows out of range, such as -1, are ignored, as is a drop on the same row.
void TQXPhasefForm::MoveRow(int DragRow, int DropRow) {
  std::vector<std::string> Items = CurrentItems();
  if (DragRow < 0 || DropRow < 0 || size_t(DragRow) >= Items.size() || size_t(DropRow) >= Items.size() ||
      DragRow == DropRow)
    return;
  std::swap(Items[size_t(DragRow)], Items[size_t(DropRow)]);
  SetCurrentItems(Items);
  // Rewriting just these two cells avoids ShowGroup, and the selection then follows the dragged
  // phrase.
  StringGrid1->SetCells(0, DragRow, Items[size_t(DragRow)]);
  StringGrid1->SetCells(0, DropRow, Items[size_t(DropRow)]);
  StringGrid1->SetRow(DropRow);
  FChanged = true;
}

void TQXPhasefForm::GridMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  int Col = 0, Row = -1;
  StringGrid1->MouseToCell(X, Y, Col, Row);
  // The start row is noted before the drag begins, because GridDragDrop later knows just the drop
  // position.
  FDragRow = Row;
  FDragging = true;
  // Passing false holds the drag back until the mouse has moved a little, so plain clicks and
  // double-clicks still work.
  StringGrid1->BeginDrag(false);
  FDragging = false;
}

void TQXPhasefForm::GridMouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  if (StringGrid1->Dragging()) StringGrid1->EndDrag(true);
}

void TQXPhasefForm::GridDragOver(TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
  // Accepts rows from this grid, and in an editable box alone, so the read-only box can't be
  // reordered.
  Accept = Source == StringGrid1 && FEditable;
}

void TQXPhasefForm::GridDragDrop(TObject*, TObject* Source, int X, int Y) {
  if (Source != StringGrid1) return;
  int Col = 0, Row = -1;
  StringGrid1->MouseToCell(X, Y, Col, Row);
  MoveRow(FDragRow, Row);
}

void TQXPhasefForm::ExportToIni(const std::string& FileName) {
  // An old file is removed first, or keys from a longer earlier export would remain beside the new
  // ones.
  if (FileExists(FileName)) qx::fileio::Remove(FileName);
  qxfw::TNewIniFile Ini(FileName);
  for (const std::string& G : FGroups) {
    const std::vector<std::string> Items = PhraseGroupItems(G);
    for (size_t i = 0; i < Items.size(); ++i)
      Ini.WriteString(PhraseGroupName(G), "Phrase" + std::to_string(i + 1), Items[i]);
  }
  Ini.UpdateFile();
}

// Replaces all groups with the file's sections, one group each. The new list is built separately,
// so an exception while reading leaves FGroups as it was.
void TQXPhasefForm::ImportFromIni(const std::string& FileName) {
  qxfw::TNewIniFile Ini(FileName);
  std::vector<std::string> Sections;
  Ini.ReadSections(Sections);
  std::vector<std::string> Groups;
  for (const std::string& S : Sections) {
    std::vector<std::string> Lines, Items;
    Ini.ReadSectionValues(S, Lines);
    for (const std::string& L : Lines) {
      // Cuts at the first equals sign, so Phrase1=a=b gives a=b. Key names are ignored, and the
      // order of the lines sets the order of the phrases.
      const size_t Eq = L.find('=');
      if (Eq == std::string::npos) continue;
      std::string V = L.substr(Eq + 1);
      V.erase(std::remove(V.begin(), V.end(), kSeparator), V.end());
      if (!V.empty()) Items.push_back(V);
    }
    Groups.push_back(MakePhraseGroup(S, Items));
  }
  if (Groups.empty()) Groups.push_back(FDefaultGroupName);
  FGroups = Groups;
  // The import changes memory alone; the store is written on Save or when the closing question is
  // answered with yes.
  FChanged = true;
  RebuildTabs();
  SelectTab(0);
}

void TQXPhasefForm::ExportClick(TObject*) {
  TSaveDialog Dialog(this);
  Dialog.SetFilter(kIniFilter);
  Dialog.SetDefaultExt("INI");
  // The prompt matters because ExportToIni deletes an existing file without asking.
  Dialog.Options.Include(ofOverwritePrompt);
  if (Dialog.Execute()) ExportToIni(Dialog.GetFileName());
}

void TQXPhasefForm::ImportClick(TObject*) {
  if (!qxfw::ShowConfirm(Caption(), T(19), qxfw::ikQuestion)) return;
  TOpenDialog Dialog(this);
  Dialog.SetFilter(kIniFilter);
  Dialog.SetDefaultExt("INI");
  Dialog.Options.Include(ofFileMustExist);
  if (Dialog.Execute()) ImportFromIni(Dialog.GetFileName());
}

// Closing destroys the form instead of hiding it, so the destructor runs and the next
// ShowPhraseBox builds a new one.
void TQXPhasefForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

TQXPhasefForm* PhraseBox() { return gBox; }

int ShowPhraseBox(int Tab) {
  if (!gBox) {
    // In the run state editing needs CanModifyPhrase; in the other states it is allowed.
    const bool Editable = qxfw::GetSystemState() != qxfw::ssRun || qxfw::GetProjectOptions()->CanModifyPhrase;
    // The result isn't kept because the constructor stores itself in gBox.
    new TQXPhasefForm(Application, Editable);
  }
  // A group number out of range is ignored, and the box then shows the group it already had.
  gBox->SelectTab(Tab);
  gBox->Show();
  return 0;
}

void FreePhraseBox() {
  if (!gBox) return;
  TQXPhasefForm* Box = gBox;
  // Asks while the window is still whole and gBox still points to it; the destructor then finds
  // FChanged cleared.
  Box->AskAndSave();
  gBox = nullptr;
  Box->Free();
}

} // namespace qxshell
