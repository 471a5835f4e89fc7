// The data dictionary manager window.
#include "dbwindow/dictman.h"

#include <algorithm>

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "dbtools/seldbtb.h"
#include "dbtools/waitcursor.h"
#include "dbwindow/toolwindow.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"

namespace qxdbw {

// Shows the data dictionary as a tree of databases and tables and lets the user edit one table at
// a time. Picking a tree node leads to ShowTable, which fills a field grid and an index grid;
// ShowEntry then loads the row in use into the edits on the right. CurrentTable, ActiveGrid and
// FEntryRow together say which entry those edits belong to, and StoreEdits writes them back, so it
// must run before any of the three changes. Edits reach the dictionary in memory at once but the
// store only through SaveBtnClick; leaving the window without OK reloads the dictionary.
QX_IMPLEMENT_CLASS(TDictManForm, "DictMan")

namespace {

// Captions are held as message numbers, so the Id values used throughout the form must match the
// entries of this message section.
std::string Msg(int Id) { return qxfw::MsgText(kDictionaryManagerSection, Id); }

const char* const kDefaultName = "<Default>";

// For display only: an unnamed database or table still gets a visible node. HeadTreeEdited turns
// the shown text back into an empty name, so the tree text must not be used as the real name.
std::string ShownName(const std::string& Name) { return Name.empty() ? kDefaultName : Name; }

TMenuItem* MenuItem(TComponent* Owner, TMenuItem* Parent, const char* Name, int Caption) {
  auto* I = new TMenuItem(Owner);
  I->SetName(Name);
  I->SetCaption(Msg(Caption));
  Parent->Add(I);
  return I;
}

bool NoModifiers(TShiftState Shift) {
  return !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
}

// The object exists only for its constructor, which registers the menu command during static
// initialisation, before any form is created. The lambda opens the window when the command is run.
struct TRegisterCommand {
  TRegisterCommand() {
    qxfw::RegisterMenuCommand("menuViewDataDictionary", "", [](TObject*) { ShowDictionaryManager(); });
  }
} registerCommand;

} // namespace

// Builds all controls in code and binds the handlers near the end, because PanelsResize and the
// key handlers use controls from several panels that must exist by then.
TDictManForm::TDictManForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("DictManForm");
  SetPosition(poScreenCenter);
  SetClientWidth(613);
  SetClientHeight(406);
  AnnounceToolWindow(this);
  SetCaption(Msg(0));

  MainMenu1 = new TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  auto* Files1 = MenuItem(this, MainMenu1->Items(), "Files1", 1);
  FSave = MenuItem(this, Files1, "FSave", 2);
  FClose = MenuItem(this, Files1, "FClose", 3);
  auto* Edit6 = MenuItem(this, MainMenu1->Items(), "Edit6", 4);
  IDatabase = MenuItem(this, Edit6, "IDatabase", 5);
  DDatabase = MenuItem(this, Edit6, "DDatabase", 8);
  ATable = MenuItem(this, Edit6, "ATable", 6);
  ITable = MenuItem(this, Edit6, "ITable", 7);
  DTable = MenuItem(this, Edit6, "DTable", 9);
  // The main menu and the popup menu carry separate items with the same captions. ShowTable has to
  // enable or disable both copies together.
  SetMenu(MainMenu1);
  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  pIDatabase = MenuItem(this, PopupMenu1->Items(), "pIDatabase", 5);
  pIDatabase->SetVisible(false);
  pDDatabase = MenuItem(this, PopupMenu1->Items(), "pDDatabase", 8);
  pATable = MenuItem(this, PopupMenu1->Items(), "pATable", 6);
  pITable = MenuItem(this, PopupMenu1->Items(), "pITable", 7);
  pDTable = MenuItem(this, PopupMenu1->Items(), "pDTable", 9);

  HeadTree = PlaceComponent<TTreeView>(this, this, "HeadTree");
  HeadTree->SetAlign(alLeft);
  HeadTree->SetWidth(170);
  HeadTree->SetHideSelection(false);
  HeadTree->SetRightClickSelect(true);
  HeadTree->SetPopupMenu(PopupMenu1);
  HeadTree->OnContextPopup = TContextPopupEvent::Bind<&TDictManForm::HeadTreeContextPopup>(this);
  auto* Splitter = PlaceComponent<TSplitter>(this, this, "Splitter1");
  Splitter->SetAlign(alLeft);
  PanelBase = PlaceComponent<TPanel>(this, this, "PanelBase");
  PanelBase->SetAlign(alClient);
  PanelBase->SetCaption("");

  Panel0 = PlaceComponent<TPanel>(this, PanelBase, "Panel0");
  Panel0->SetAlign(alTop);
  Panel0->SetHeight(52);
  Panel0->SetCaption("");
  TableLabel = PlaceComponent<TLabel>(this, Panel0, "TableLabel");
  TableLabel->SetCaption(Msg(10));
  TableEdit = PlaceComponent<TEdit>(this, Panel0, "TableEdit");
  TableEdit->SetWidth(140);
  TableRemarkMemo = PlaceComponent<TMemo>(this, Panel0, "TableRemarkMemo");

  Panel2 = PlaceComponent<TPanel>(this, PanelBase, "Panel2");
  Panel2->SetAlign(alRight);
  Panel2->SetWidth(210);
  Panel2->SetCaption("");
  Panel1 = PlaceComponent<TPanel>(this, PanelBase, "Panel1");
  Panel1->SetAlign(alClient);
  Panel1->SetCaption("");
  Panel5 = PlaceComponent<TPanel>(this, Panel1, "Panel5");
  Panel5->SetAlign(alTop);
  Panel5->SetCaption("");
  SortCheckBox = PlaceComponent<TCheckBox>(this, Panel5, "SortCheckBox");
  SortCheckBox->SetCaption(Msg(24));
  SortCheckBox->SetBounds(3, 3, 150, 18);
  Panel5->SetHeight(SortCheckBox->Top() + SortCheckBox->Height() + 3);
  Panel4 = PlaceComponent<TPanel>(this, Panel1, "Panel4");
  Panel4->SetAlign(alBottom);
  Panel4->SetHeight(110);
  Panel4->SetCaption("");
  Panel3 = PlaceComponent<TPanel>(this, Panel1, "Panel3");
  Panel3->SetAlign(alClient);
  Panel3->SetCaption("");
  // Both grids share one set of handlers, which tell them apart by Sender. Row 0 is the header, so
  // entries start at row 1, and two rows is the smallest size that leaves a row below the header.
  auto MakeList = [&](TPanel* Parent, const char* Name, int Header) {
    auto* G = PlaceComponent<TStringGrid>(this, Parent, Name);
    G->SetAlign(alClient);
    G->SetColCount(2);
    G->SetRowCount(2);
    G->SetFixedCols(0);
    G->SetFixedRows(1);
    G->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing, goEditing});
    G->SetCells(0, 0, Msg(Header));
    G->SetCells(1, 0, Msg(13));
    G->OnSelectCell = TSelectCellEvent::Bind<&TDictManForm::FieldListSelectCell>(this);
    G->OnKeyDown = TKeyEvent::Bind<&TDictManForm::FieldListKeyDown>(this);
    G->OnDrawCell = TDrawCellEvent::Bind<&TDictManForm::FieldListDrawCell>(this);
    return G;
  };
  FieldList = MakeList(Panel3, "FieldList", 11);
  IndexList = MakeList(Panel4, "IndexList", 12);

  const char* EditNames[5] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"};
  const char* LabelNames[5] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
  int LabelWidth = 0;
  for (int I = 0; I < 5; ++I) {
    Labels[I] = PlaceComponent<TLabel>(this, Panel2, LabelNames[I]);
    Labels[I]->SetCaption(Msg(14 + I));
    // The widest caption sets the width of the label column, so the five edits line up whatever
    // the language of the messages.
    LabelWidth = std::max(LabelWidth, Labels[I]->Canvas()->TextWidth(Labels[I]->Caption()));
    Edits[I] = PlaceComponent<TEdit>(this, Panel2, EditNames[I]);
  }
  // Each line takes 22 pixels plus a gap of 5, so the edits stand at 10, 37, 64, 91 and 118, and
  // Top ends at 145, where the radio group goes. The remark memo follows at 190.
  int EditLeft = 5 + LabelWidth + 10, Top = 10;
  for (int I = 0; I < 5; ++I) {
    Edits[I]->SetBounds(EditLeft, Top, Panel2->Width() - EditLeft - 5, 22);
    Labels[I]->SetBounds(5, Top, LabelWidth, 16);
    Top += 22 + 5;
  }
  CEGroup = PlaceComponent<TRadioGroup>(this, Panel2, "CEGroup");
  CEGroup->SetCaption(Msg(19));
  CEGroup->SetColumns(2);
  CEGroup->Items()->Add(Msg(20));
  CEGroup->Items()->Add(Msg(21));
  CEGroup->SetBounds(5, Top, Panel2->Width() - 10, 40);
  RemarkMemo = PlaceComponent<TMemo>(this, Panel2, "RemarkMemo");
  RemarkMemo->SetBounds(5, Top + 45, Panel2->Width() - 10, 80);
  SaveBtn = PlaceComponent<TBitBtn>(this, Panel2, "SaveBtn");
  SaveBtn->SetKind(bkOK);
  SaveBtn->SetCaption(Msg(22));
  CancelBtn = PlaceComponent<TBitBtn>(this, Panel2, "CancelBtn");
  CancelBtn->SetKind(bkCancel);
  CancelBtn->SetCaption(Msg(23));
  // The OK kind gives the button a modal result that would close the window on a click. It is
  // taken away here so that SaveBtnClick closes the window itself, after the dictionary has been
  // saved.
  SaveBtn->SetModalResult(mrNone);

  HeadTree->OnChange = TTVChangedEvent::Bind<&TDictManForm::HeadTreeChange>(this);
  HeadTree->OnEdited = TTVEditedEvent::Bind<&TDictManForm::HeadTreeEdited>(this);
  HeadTree->OnKeyDown = TKeyEvent::Bind<&TDictManForm::HeadTreeKeyDown>(this);
  for (TEdit* E : Edits) E->OnKeyDown = TKeyEvent::Bind<&TDictManForm::EditKeyDown>(this);
  CEGroup->OnEnter = TNotifyEvent::Bind<&TDictManForm::CEGroupEnter>(this);
  RemarkMemo->OnKeyDown = TKeyEvent::Bind<&TDictManForm::RemarkMemoKeyDown>(this);
  SaveBtn->OnClick = TNotifyEvent::Bind<&TDictManForm::SaveBtnClick>(this);
  FSave->OnClick = TNotifyEvent::Bind<&TDictManForm::SaveBtnClick>(this);
  FClose->OnClick = TNotifyEvent::Bind<&TDictManForm::FCloseClick>(this);
  IDatabase->OnClick = pIDatabase->OnClick = TNotifyEvent::Bind<&TDictManForm::IDatabaseClick>(this);
  DDatabase->OnClick = pDDatabase->OnClick = TNotifyEvent::Bind<&TDictManForm::DDatabaseClick>(this);
  // Deleting a table and deleting a database share one handler, since DeleteTreeNode works on
  // whatever node is selected.
  DTable->OnClick = pDTable->OnClick = TNotifyEvent::Bind<&TDictManForm::DDatabaseClick>(this);
  ATable->OnClick = TNotifyEvent::Bind<&TDictManForm::ATableClick>(this);
  pATable->OnClick = TNotifyEvent::Bind<&TDictManForm::pATableClick>(this);
  ITable->OnClick = pITable->OnClick = TNotifyEvent::Bind<&TDictManForm::ITableClick>(this);
  SortCheckBox->OnClick = TNotifyEvent::Bind<&TDictManForm::SortCheckBoxClick>(this);
  Panel0->OnResize = Panel2->OnResize = Panel3->OnResize = Panel4->OnResize =
      TNotifyEvent::Bind<&TDictManForm::PanelsResize>(this);
  // Lays everything out once by hand, as the resize handlers were bound only after the panels got
  // their first sizes.
  PanelsResize(nullptr);
  SetActiveControl(HeadTree);
}

TDictManForm::~TDictManForm() = default;

// Places the controls that depend on the panel sizes. The lower limits of 20 keep the memos from
// getting a zero or negative size when the window is made very small.
void TDictManForm::PanelsResize(TObject*) {
  TableLabel->SetBounds(5, 5, TableLabel->Canvas()->TextWidth(TableLabel->Caption()), 16);
  TableEdit->SetBounds(5, TableLabel->Top() + TableLabel->Height() + 5, TableEdit->Width(), 22);
  int RemarkLeft = TableEdit->Left() + TableEdit->Width() + 5;
  TableRemarkMemo->SetBounds(RemarkLeft, 5, std::max(Panel0->ClientWidth() - RemarkLeft - 5, 20),
                             std::max(Panel0->ClientHeight() - 10, 20));
  // The free width is split into three equal gaps. With a client width of 210, Free is 60 and Gap
  // is 20, so Save starts at 20 and Cancel at 115, which leaves 20 on the right. In a panel too
  // narrow for both, Gap stays at 0.
  int BtnW = 75, BtnH = 25, Free = Panel2->ClientWidth() - 2 * BtnW;
  int Gap = std::max(Free / 3, 0), BtnTop = Panel2->ClientHeight() - BtnH - 5;
  SaveBtn->SetBounds(Gap, BtnTop, BtnW, BtnH);
  CancelBtn->SetBounds(2 * Gap + BtnW, BtnTop, BtnW, BtnH);
  RemarkMemo->SetHeight(std::max(BtnTop - 5 - RemarkMemo->Top(), 20));
  AdjustColumns();
}

// Column 1 takes what column 0 leaves, less one pixel for the grid line, so the two columns fill
// the grid.
void TDictManForm::AdjustColumns() {
  for (TStringGrid* G : {FieldList, IndexList}) {
    if (!G) continue;
    G->SetColWidths(1, std::max(G->ClientWidth() - G->ColWidths(0) - 1, 20));
  }
}

// Also called with the dictionary already shown, to rebuild the tree after tables were added. The
// name column goes back to about half the panel: with a client width of 405 it becomes 200.
void TDictManForm::SetDictionary(TQXDataDictionary* D) {
  Dictionary = D;
  FillTree();
  for (auto [G, P] : {std::pair{FieldList, Panel3}, std::pair{IndexList, Panel4}})
    G->SetColWidths(0, std::max((P->ClientWidth() - 5) / 2, 20));
  AdjustColumns();
}

void TDictManForm::FillTree() {
  // Forgetting the table first makes StoreEdits return at once, so neither the clearing of the
  // tree nor the ShowTable call below writes through pointers to entries that may be gone.
  CurrentTable = nullptr;
  ActiveGrid = nullptr;
  HeadTree->Items()->Clear();
  if (Dictionary) {
    TQXDictDatabaseList* Dbs = Dictionary->Databases;
    for (int I = 0; I < Dbs->Count(); ++I) {
      auto* Db = dynamic_cast<TQXDictNodes*>(Dbs->Objects(I));
      // The handlers read Data back as a TObject pointer before their dynamic_cast, so it has to
      // be stored as exactly that type.
      TTreeNode* Root = HeadTree->Items()->AddObject(nullptr, ShownName(Dbs->Strings(I)), static_cast<TObject*>(Db));
      if (!Db) continue;
      for (int J = 0; J < Db->Count(); ++J)
        HeadTree->Items()->AddChildObject(Root, ShownName(Db->Strings(J)), Db->Objects(J));
      // Tables are sorted by shown name within their database; the databases keep the order of the
      // dictionary.
      Root->AlphaSort();
    }
  }
  ShowTable(nullptr, true, 1);
}

// Finds the node by the dictionary object it holds, not by text, since tables of different
// databases can share a name. The tree must have been filled first; the selection change then
// brings the table up through HeadTreeChange.
void TDictManForm::SelectTableNode(TQXDictTable* TableNode) {
  HeadTree->FullCollapse();
  for (int I = 0; I < HeadTree->Items()->Count(); ++I) {
    TTreeNode* N = HeadTree->Items()->Item(I);
    if (N->Data != TableNode) continue;
    if (N->Parent()) N->Parent()->Expand(false);
    HeadTree->SetSelected(N);
    return;
  }
}

void TDictManForm::SetEntryControlsEnabled(bool Enabled) {
  for (TEdit* E : Edits) E->SetEnabled(Enabled);
  CEGroup->SetEnabled(Enabled);
  RemarkMemo->SetEnabled(Enabled);
}

void TDictManForm::ClearEntryControls() {
  for (TEdit* E : Edits) E->SetText("");
  CEGroup->SetItemIndex(-1);
  RemarkMemo->Lines()->Clear();
}

void TDictManForm::SetTableControlsEnabled(bool Enabled) {
  TableEdit->SetEnabled(Enabled);
  TableRemarkMemo->SetEnabled(Enabled);
  FieldList->SetEnabled(Enabled);
  IndexList->SetEnabled(Enabled);
  SetEntryControlsEnabled(Enabled);
}

// Switches the right side to another table, or blanks and disables it when Table is null.
// FieldListActive and Row say which grid and row to make current afterwards.
void TDictManForm::ShowTable(TQXDictTable* Table, bool FieldListActive, int Row) {
  // Must come first: it reads the old table's texts from the grids and edits that are cleared
  // below.
  StoreEdits();
  TableEdit->SetText("");
  TableRemarkMemo->Lines()->Clear();
  for (TStringGrid* G : {FieldList, IndexList}) {
    G->SetRowCount(2);
    G->SetCells(0, 1, "");
    G->SetCells(1, 1, "");
    G->SetObjects(0, 1, nullptr);
  }
  ClearEntryControls();
  // Row 0 never yields an entry in EntryAt, so a StoreEdits call before ShowEntry has run cannot
  // write the blanked edits into an entry of the new table.
  FEntryRow = 0;
  CurrentTable = Table;
  for (TMenuItem* I : {DDatabase, pDDatabase}) I->SetEnabled(!Table);
  for (TMenuItem* I : {ITable, pITable, DTable, pDTable}) I->SetEnabled(Table != nullptr);
  if (!Table) {
    ActiveGrid = nullptr;
    SetTableControlsEnabled(false);
    return;
  }
  SetTableControlsEnabled(true);
  if (Table->TableSetting) {
    TableEdit->SetText(GetDictValue(Table->TableSetting, 0));
    TableRemarkMemo->Lines()->SetText(GetDictValue(Table->TableSetting, 7));
  }
  std::vector<std::pair<std::string, TQXDictNodes*>> Fields, Indexes;
  for (int I = 0; I < Table->Count(); ++I) {
    // The table's own settings sit in the same list as its fields and indexes. They are shown in
    // the top panel and must not appear as a grid row.
    if (IsTableSettingName(Table->Strings(I))) continue;
    auto* Entry = static_cast<TQXDictNodes*>(Table->Objects(I));
    (IsDictIndexEntry(Entry) ? Indexes : Fields).emplace_back(Table->Strings(I), Entry);
  }
  auto Fill = [&](TStringGrid* G, std::vector<std::pair<std::string, TQXDictNodes*>>& List) {
    // Without the check mark the entries keep dictionary order. The comparison is by character
    // code, so capitals come before small letters: Zip stands before age.
    if (SortCheckBox->Checked())
      std::stable_sort(List.begin(), List.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    // A table with three fields gets four rows. An empty list still gets row 1, whose object stays
    // null, so EntryAt reports no entry there.
    G->SetRowCount(std::max<int>(2, static_cast<int>(List.size()) + 1));
    for (size_t I = 0; I < List.size(); ++I) {
      int R = static_cast<int>(I) + 1;
      G->SetCells(0, R, List[I].first);
      G->SetObjects(0, R, List[I].second);
      G->SetCells(1, R, GetDictValue(List[I].second, 0));
    }
  };
  Fill(FieldList, Fields);
  Fill(IndexList, Indexes);
  // Moving the grid cursors in code can raise the select event. The flag makes FieldListSelectCell
  // ignore it until ActiveGrid is settled.
  FSelecting = true;
  for (TStringGrid* G : {FieldList, IndexList}) {
    G->SetCol(1);
    G->SetRow(1);
  }
  ActiveGrid = FieldListActive ? FieldList : IndexList;
  // Keeps the wanted row within the list. After deleting row 5 of five entries the grid has 5 rows
  // including the header, so row 5 becomes row 4, the new last entry.
  ActiveGrid->SetRow(std::min(std::max(Row, 1), ActiveGrid->RowCount() - 1));
  FSelecting = false;
  ShowEntry(ActiveGrid->Row());
  AdjustColumns();
}

// Returns null for no grid, for the header, for a row out of range and for the blank row of an
// empty list, so callers need only this one check.
TQXDictNodes* TDictManForm::EntryAt(TStringGrid* Grid, int Row) const {
  if (!Grid || Row < 1 || Row >= Grid->RowCount()) return nullptr;
  return static_cast<TQXDictNodes*>(Grid->Objects(0, Row));
}

// Loads the entry at Row of ActiveGrid into the edits, so ActiveGrid must be set beforehand.
// FEntryRow records whose values the edits now hold, and StoreEdits relies on it.
void TDictManForm::ShowEntry(int Row) {
  FEntryRow = Row;
  TQXDictNodes* Entry = EntryAt(ActiveGrid, Row);
  ClearEntryControls();
  if (!Entry) {
    SetEntryControlsEnabled(false);
    return;
  }
  SetEntryControlsEnabled(true);
  // An index has only its name and the text in column 1, both in the grid, so the controls on the
  // right stay empty and disabled.
  if (IsDictIndexEntry(Entry)) {
    SetEntryControlsEnabled(false);
    return;
  }
  // Edits 0 to 4 show values 1 to 5, as value 0 is the text in grid column 1. StoreEdits uses the
  // same mapping, and the two must be changed together.
  for (int I = 0; I < 5; ++I) Edits[I]->SetText(GetDictValue(Entry, I + 1));
  CEGroup->SetItemIndex(IsDictCE(Entry) ? 0 : 1);
  RemarkMemo->Lines()->SetText(GetDictValue(Entry, 7));
}

// Writes the table settings and the one entry in the edits back to the dictionary in memory. Does
// nothing without a current table and grid, which other methods use to suppress a write by
// clearing CurrentTable.
void TDictManForm::StoreEdits() {
  if (!CurrentTable || !ActiveGrid) return;
  if (CurrentTable->TableSetting) {
    SetDictValue(CurrentTable->TableSetting, 0, TableEdit->Text());
    SetDictValue(CurrentTable->TableSetting, 7, TrimRight(TableRemarkMemo->Lines()->Text()));
  }
  // Uses the remembered row and not the grid's cursor, which may already stand on the new row when
  // this is called from a selection change.
  int Row = FEntryRow;
  TQXDictNodes* Entry = EntryAt(ActiveGrid, Row);
  if (!Entry) return;
  SetDictNodeName(Entry, ActiveGrid->Cells(0, Row));
  SetDictValue(Entry, 0, ActiveGrid->Cells(1, Row));
  // Stops here for an index: its edits are blank, and storing them would overwrite the entry's
  // other values with empty texts.
  if (IsDictIndexEntry(Entry)) return;
  for (int I = 0; I < 5; ++I) SetDictValue(Entry, I + 1, Edits[I]->Text());
  SetDictCE(Entry, CEGroup->ItemIndex() == 0);
  SetDictValue(Entry, 7, TrimRight(RemarkMemo->Lines()->Text()));
}

void TDictManForm::GridSelect(TStringGrid* Grid, int Row) {
  // A move between columns of the same row changes no entry, so the edits are left alone.
  if (Grid == ActiveGrid && Row == FEntryRow) return;
  // Has to run before ActiveGrid changes, since it looks up the old entry by ActiveGrid and
  // FEntryRow together.
  StoreEdits();
  ActiveGrid = Grid;
  ShowEntry(Row);
}

void TDictManForm::FieldListSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect) {
  if (FSelecting || !CurrentTable) return;
  auto* Grid = static_cast<TStringGrid*>(Sender);
  if (ACol == 0) {
    // Names are not edited here: the move goes to column 1 of the same row.
    CanSelect = false;
    // SetRow and SetCol can raise this same event again; the flag stops the nested calls, and
    // GridSelect is then called once for the final row.
    FSelecting = true;
    Grid->SetRow(ARow);
    Grid->SetCol(1);
    FSelecting = false;
  }
  GridSelect(Grid, ARow);
}

// Up and Down walk through the five edits, on to the radio group below and back to the grid above.
// Setting Key to 0 keeps the edit from acting on the key as well.
void TDictManForm::EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  if (!NoModifiers(Shift)) return;
  auto* Edit = static_cast<TEdit*>(Sender);
  int I = static_cast<int>(std::find(std::begin(Edits), std::end(Edits), Edit) - std::begin(Edits));
  if (Key == VK_DOWN) {
    Key = 0;
    if (I < 4)
      Edits[I + 1]->SetFocus();
    else
      EnterCEGroup();
  } else if (Key == VK_UP) {
    Key = 0;
    if (I > 0)
      Edits[I - 1]->SetFocus();
    else
      EntryGrid()->SetFocus();
  } else if (Key == VK_LEFT && Edit->SelStart() == 0 && Edit->SelLength() == 0) {
    Key = 0;
    EntryGrid()->SetFocus();
  }
}

// The flag is up only while the focus moves, so CEGroupEnter can tell this call from a mouse
// click, which picks its own button.
void TDictManForm::EnterCEGroup() {
  KeyboardEntry = true;
  CEGroup->SetFocus();
  KeyboardEntry = false;
}

void TDictManForm::CEGroupEnter(TObject*) {
  if (!KeyboardEntry || CEGroup->ControlCount() == 0) return;
  // Focus goes to the chosen button, or to the first one when the index is -1 because nothing is
  // chosen.
  int I = CEGroup->ItemIndex() >= 0 && CEGroup->ItemIndex() < CEGroup->ControlCount() ? CEGroup->ItemIndex() : 0;
  if (auto* B = dynamic_cast<TWinControl*>(CEGroup->Controls(I)); B && B->CanFocus()) B->SetFocus();
}

void TDictManForm::RemarkMemoKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (!NoModifiers(Shift)) return;
  int Line = RemarkMemo->CaretPos().Y, Last = std::max(RemarkMemo->Lines()->Count() - 1, 0);
  if (Key == VK_UP && Line == 0) {
    Key = 0;
    EnterCEGroup();
  } else if (Key == VK_DOWN && Line >= Last) {
    Key = 0;
    FieldList->SetFocus();
  }
}

// Tab and the arrow keys inside the radio group are taken as dialog keys before any OnKeyDown
// handler sees them, so they are caught here. A result of 1 marks the key as handled, and
// everything else goes on to the base form.
void TDictManForm::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY && !CurrentKeyboardState().Contains(ssAlt) &&
      !CurrentKeyboardState().Contains(ssCtrl)) {
    TWinControl* Focused = ActiveControl();
    bool Shift = CurrentKeyboardState().Contains(ssShift);
    // The focus is normally on a button inside the group, not on the group itself, so the parent
    // is checked too.
    bool InGroup = Focused && (Focused == CEGroup || Focused->Parent() == CEGroup);
    if (Focused == Edits[4] && Message.WParam == VK_TAB && !Shift) {
      EnterCEGroup();
      Message.Result = 1;
      return;
    }
    if (InGroup && ((Message.WParam == VK_TAB && Shift) || (Message.WParam == VK_UP && !Shift))) {
      Edits[4]->SetFocus();
      Message.Result = 1;
      return;
    }
    if (InGroup && Message.WParam == VK_DOWN && !Shift) {
      RemarkMemo->SetFocus();
      Message.Result = 1;
      return;
    }
  }
  TForm::WndProc(Message);
}

// Joins the two grids into one loop: Up from the first row goes to the last row of the other grid,
// and Down from the last row goes to its first.
void TDictManForm::FieldListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  auto* Grid = static_cast<TStringGrid*>(Sender);
  if (!NoModifiers(Shift) || !CurrentTable) return;
  TStringGrid* Other = Grid == FieldList ? IndexList : FieldList;
  if (Key == VK_ESCAPE && Grid->EditorMode()) {
    Grid->SetEditorMode(false);
    // An edited cell reaches the dictionary only through StoreEdits, so the dictionary still holds
    // the earlier text to put back.
    if (TQXDictNodes* Entry = EntryAt(Grid, Grid->Row())) Grid->SetCells(1, Grid->Row(), GetDictValue(Entry, 0));
    Key = 0;
  } else if (Key == VK_UP && Grid->Row() == 1) {
    Key = 0;
    StoreEdits();
    ActiveGrid = Other;
    // At this point ActiveGrid is already the other grid while FEntryRow still belongs to the old
    // one. If the move reached GridSelect, StoreEdits would write the old edits into a wrong
    // entry.
    FSelecting = true;
    Other->SetRow(Other->RowCount() - 1);
    FSelecting = false;
    ShowEntry(Other->Row());
    Other->SetFocus();
  } else if (Key == VK_DOWN && Grid->Row() == Grid->RowCount() - 1) {
    Key = 0;
    StoreEdits();
    ActiveGrid = Other;
    FSelecting = true;
    Other->SetRow(1);
    FSelecting = false;
    ShowEntry(1);
    Other->SetFocus();
  } else if (Key == VK_RIGHT && Grid->Col() == 1 && !Grid->EditorMode()) {
    // For an index the edits are disabled, and the key is then left to the grid.
    if (Edits[0]->Enabled()) {
      Key = 0;
      Edits[0]->SetFocus();
    }
  } else if (Key == VK_DELETE && !Grid->EditorMode()) {
    Key = 0;
    DeleteEntry(Grid == FieldList, Grid->Row());
  }
}

// Leaves the header to the grid. Rows with an entry get an aqua name cell, and the text cell is
// yellow in the current row of the active grid and white elsewhere.
void TDictManForm::FieldListDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState) {
  auto* Grid = static_cast<TStringGrid*>(Sender);
  if (ARow == 0) return;
  TCanvas* C = Grid->Canvas();
  TColor Back = clWhite;
  if (EntryAt(Grid, ARow)) Back = ACol == 0 ? clAqua : (Grid == ActiveGrid && Grid->Row() == ARow ? clYellow : clWhite);
  C->Brush().SetColor(Back);
  C->Font().SetColor(clBlack);
  C->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, Grid->Cells(ACol, ARow));
}

void TDictManForm::DeleteEntry(bool FieldListGrid, int Row) {
  TStringGrid* Grid = FieldListGrid ? FieldList : IndexList;
  TQXDictNodes* Entry = EntryAt(Grid, Row);
  if (!Entry || !CurrentTable) return;
  std::string Text = qxfw::FormatMessage(kDictionaryManagerSection, FieldListGrid ? 25 : 29, {Grid->Cells(0, Row)});
  if (!qxfw::ShowConfirm("", Text, 3)) return;
  Grid->SetObjects(0, Row, nullptr);
  if (ActiveGrid == Grid && Grid->Row() == Row) ActiveGrid = nullptr;
  DeleteDictNode(CurrentTable, Entry);
  TQXDictTable* Table = CurrentTable;
  // With no current table, the StoreEdits call inside ShowTable does nothing, so the edits of the
  // deleted entry are not written back to it.
  CurrentTable = nullptr;
  ShowTable(Table, FieldListGrid, Row);
}

void TDictManForm::HeadTreeChange(TObject*, TTreeNode* Node) {
  // The cast fails for a database node, so selecting one, or nothing, blanks the right side.
  auto* Table = Node ? dynamic_cast<TQXDictTable*>(static_cast<TObject*>(Node->Data)) : nullptr;
  ShowTable(Table, true, 1);
}

void TDictManForm::HeadTreeEdited(TObject*, TTreeNode* Node, std::string& S) {
  S = Trim(S);
  if (S.empty()) S = kDefaultName;
  // The default caption, in any mix of capitals, is stored as an empty name, the reverse of
  // ShownName. Blank input was already replaced by that caption above.
  if (auto* Dict = dynamic_cast<TQXDictNodes*>(static_cast<TObject*>(Node->Data)))
    SetDictNodeName(Dict, SameText(S, kDefaultName) ? std::string() : S);
}

void TDictManForm::HeadTreeKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  // While a node's name is being edited, Delete belongs to the text and must not remove the node.
  if (Key != VK_DELETE || !NoModifiers(Shift) || HeadTree->IsEditing()) return;
  Key = 0;
  DeleteTreeNode(HeadTree->Selected(), true);
}

void TDictManForm::HeadTreeContextPopup(TObject*, TPoint MousePos, bool& Handled) {
  Handled = true;
  PopUpControlMenu(HeadTree, PopupMenu1, MousePos);
}

// Removes the node from both the dictionary and the tree. The Delete key asks first; the menu
// commands pass Ask as false.
void TDictManForm::DeleteTreeNode(TTreeNode* Node, bool Ask) {
  if (!Node) return;
  if (Ask) {
    std::string Kind = Node->Parent() ? "Table" : "Database";
    if (!qxfw::ShowConfirm("", qxfw::FormatMessage(kDictionaryManagerSection, 26, {Kind, Node->Text()}), 3)) return;
  }
  // Stores pending edits and lets go of the table while its entries still exist.
  ShowTable(nullptr, true, 1);
  auto* Dict = dynamic_cast<TQXDictNodes*>(static_cast<TObject*>(Node->Data));
  // Removing the tree node can raise a change event, so it must no longer point to the dictionary
  // object deleted next.
  Node->SetData(nullptr);
  if (Dict && Dict->Parent) DeleteDictNode(Dict->Parent, Dict);
  Node->Delete();
}

void TDictManForm::ImportDatabase() {
  std::string Database;
  SelectDatabase(Database);
  if (Database.empty()) return;
  {
    TWaitCursor Wait;
    TStringList Names;
    Variant V;
    QXCheck(GetDefaultDatabaseManager()->GetDefaultServer()->GetTableNames(Database, V));
    VarArrayToStrings(V, &Names);
    for (int I = 0; I < Names.Count(); ++I) {
      const std::string Name = Names[I];
      // Skips every name that starts with TEMP in any case, so temp_1 is left out, and so is
      // Template.
      if (UpperCase(Name).rfind("TEMP", 0) == 0) continue;
      try {
        Dictionary->SyncTable(Database, Name);
      } catch (const std::exception&) {
        qxfw::ShowError(qxfw::FormatMessage(kDictionaryManagerSection, 31, {Database, Name}));
      }
    }
  }
  SetDictionary(Dictionary);
}

// The given database is only the starting value for the selection dialog, and the name that comes
// back in Db is the one used. Nothing is added if the user cancels or leaves either name empty.
void TDictManForm::AddDictionaryTable(const std::string& Database) {
  std::string Db = Database, Table;
  if (!SelectDatabaseAndTable(Db, Table) || Db.empty() || Table.empty()) return;
  TQXDictTable* Node = GetDataDictionary()->SyncTable(Db, Table);
  SetDictionary(GetDataDictionary());
  SelectTableNode(Node);
}

void TDictManForm::RefreshTable() {
  TTreeNode* Node = HeadTree->Selected();
  auto* Table = Node ? dynamic_cast<TQXDictTable*>(static_cast<TObject*>(Node->Data)) : nullptr;
  if (!Table) return;
  // Saves the pending edits and detaches the view before SyncTable may change the entries the
  // grids point to; the table is shown anew afterwards.
  ShowTable(nullptr, true, 1);
  Dictionary->SyncTable(GetDictNodeName(Table->Parent), GetDictNodeName(Table));
  ShowTable(Table, true, 1);
}

void TDictManForm::SaveBtnClick(TObject* Sender) {
  StoreEdits();
  Dictionary->SaveToStore("");
  // Only the button closes the window; the menu command saves and leaves it open. The result is
  // set after saving, so an exception from SaveToStore keeps the window open.
  if (Sender == SaveBtn) SetModalResult(mrOk);
}

void TDictManForm::FCloseClick(TObject*) { Close(); }
void TDictManForm::IDatabaseClick(TObject*) { ImportDatabase(); }
void TDictManForm::DDatabaseClick(TObject*) { DeleteTreeNode(HeadTree->Selected(), false); }
void TDictManForm::ATableClick(TObject*) { AddDictionaryTable(""); }

void TDictManForm::pATableClick(TObject*) {
  std::string Database;
  if (TTreeNode* Node = HeadTree->Selected()) {
    // A selected table stands for its database. The name is taken from the dictionary object,
    // because the node text may be the default caption.
    TTreeNode* DbNode = Node->Parent() ? Node->Parent() : Node;
    if (auto* Db = dynamic_cast<TQXDictNodes*>(static_cast<TObject*>(DbNode->Data))) Database = GetDictNodeName(Db);
  }
  AddDictionaryTable(Database);
}

void TDictManForm::ITableClick(TObject*) { RefreshTable(); }

// Sorting happens while the grids are filled, so the table is simply shown again; ShowTable stores
// pending edits first.
void TDictManForm::SortCheckBoxClick(TObject*) {
  TTreeNode* Node = HeadTree->Selected();
  auto* Table = Node ? dynamic_cast<TQXDictTable*>(static_cast<TObject*>(Node->Data)) : nullptr;
  ShowTable(Table, true, 1);
}

// Anything but OK drops what was not saved.
void TDictManForm::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  if (ModalResult() != mrOk) LoadDataDictionary("");
}

void ShowDictionaryManager() {
  InitApplication();
  // Declared outside the block because the form is destroyed at its end, before the result is
  // tested.
  int Result;
  {
    TFreeAtEnd<TDictManForm> F(new TDictManForm(Application));
    F->SetDictionary(GetDataDictionary());
    Result = F->ShowModal();
  }
  if (Result != mrOk) LoadDataDictionary("");
}

// Brings the table into the dictionary first, then opens the window on it. Returns true only if
// the user left with OK; otherwise the dictionary is reloaded, which also drops a table that was
// just added but not saved.
bool EditTableInDictionary(const std::string& DatabaseName, const std::string& TableName) {
  TQXDictTable* Node = GetDataDictionary()->SyncTable(DatabaseName, TableName);
  if (!Node) return false;
  InitApplication();
  int Result;
  {
    TFreeAtEnd<TDictManForm> F(new TDictManForm(Application));
    F->SetDictionary(GetDataDictionary());
    // Needs the tree that SetDictionary has just filled, so the two calls cannot be swapped.
    F->SelectTableNode(Node);
    Result = F->ShowModal();
  }
  if (Result == mrOk) return true;
  LoadDataDictionary("");
  return false;
}

} // namespace qxdbw
