// The database workshop window over the node model.
#include "dbwindow/dbworkshop.h"

#include <algorithm>
#include <functional>
#include <type_traits>

#include "data/qxdbcom.h"
#include "dbtools/comboseldlg.h"
#include "dbtools/datadict.h"
#include "dbtools/progform.h"
#include "dbtools/qxstruini.h"
#include "dbwindow/toolwindow.h"
#include "qx/fileio.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/comctrls.h"
#include "ui/scrollbox.h"
#include "qxfw/qxstrlist.h"

namespace qxdbw {

QX_IMPLEMENT_CLASS(TQXDatabaseWorkshop, "QXDBShop")

namespace {

// The tree's pictures, 16 by 16, drawn here: a database, a table, a field (each also on the free
// index after it), and the marks of a changed, a new and a deleted node.
TImageList* MakeTreeImages(TComponent* Owner) {
  auto* L = new TImageList(Owner);
  L->SetName("ImageList1");
  L->SetWidth(16);
  L->SetHeight(16);
  // Each picture starts as a 16 by 16 square of fuchsia, which AddMasked makes transparent, so a
  // drawing must not use fuchsia for anything that is to be seen. The bitmap is gone when the
  // lambda returns; only the image list keeps the picture.
  auto Picture = [&](const std::function<void(TCanvas*)>& Draw) {
    TBitmap B(16, 16);
    TCanvas* C = B.Canvas();
    C->Brush().SetColor(clFuchsia);
    C->FillRect(TRect{0, 0, 16, 16});
    C->Pen().SetColor(clBlack);
    Draw(C);
    L->AddMasked(&B, clFuchsia);
  };
  auto Database = [](TCanvas* C) {
    C->Brush().SetColor(RGB(96, 144, 208));
    C->Rectangle(2, 4, 14, 14);
    C->Ellipse(2, 10, 14, 16);
    C->Pen().SetColor(RGB(96, 144, 208));
    C->Rectangle(3, 5, 13, 13);
    C->Pen().SetColor(clBlack);
    C->Brush().SetColor(RGB(176, 208, 240));
    C->Ellipse(2, 1, 14, 7);
  };
  auto Table = [](TCanvas* C) {
    C->Brush().SetColor(clWhite);
    C->Rectangle(1, 2, 15, 14);
    C->Brush().SetColor(clNavy);
    C->FillRect(TRect{2, 3, 14, 6});
    for (int Y : {8, 11}) {
      C->MoveTo(2, Y);
      C->LineTo(14, Y);
    }
    C->MoveTo(7, 6);
    C->LineTo(7, 13);
  };
  auto Field = [](TCanvas* C) {
    C->Brush().SetColor(RGB(255, 240, 160));
    C->Rectangle(2, 5, 14, 11);
    C->Brush().SetColor(clTeal);
    C->FillRect(TRect{3, 6, 7, 10});
  };
  // The order of these calls fixes the indexes: 0 and 1 database, 2 and 3 table, 4 and 5 field, 6
  // changed, 7 new, 8 deleted. A picture put in between would shift the ones after it, while the
  // tree asks for them by number.
  Picture(Database);
  Picture(Database);
  Picture(Table);
  Picture(Table);
  Picture(Field);
  Picture(Field);
  Picture([](TCanvas* C) { // changed: a pencil
    C->Brush().SetColor(clYellow);
    C->Polygon({{2, 11}, {11, 2}, {14, 5}, {5, 14}, {2, 14}});
    C->MoveTo(2, 11);
    C->LineTo(5, 14);
  });
  Picture([](TCanvas* C) { // new: a plus
    C->Brush().SetColor(RGB(0, 160, 0));
    C->Pen().SetColor(RGB(0, 96, 0));
    C->Rectangle(6, 2, 10, 14);
    C->Rectangle(2, 6, 14, 10);
    C->Pen().SetColor(RGB(0, 160, 0));
    C->Rectangle(7, 7, 9, 9);
  });
  Picture([](TCanvas* C) { // deleted: a cross
    C->Brush().SetColor(clRed);
    C->Pen().SetColor(RGB(128, 0, 0));
    C->Polygon(
        {{2, 4}, {4, 2}, {8, 6}, {12, 2}, {14, 4}, {10, 8}, {14, 12}, {12, 14}, {8, 10}, {4, 14}, {2, 12}, {6, 8}});
  });
  return L;
}

// The one workshop window, or null. ShowDatabaseWorkshop sets it and BeforeDestruction clears it;
// Application owns the window, not this pointer.
TQXDatabaseWorkshop* Current = nullptr;

std::string Msg(int Id) { return qxfw::MsgText(kDatabaseWorkshopSection, Id); }

// The popup's items in menu order with their caption rows; 0 marks a separator.
struct TItemRow {
  const char* Name;
  int Caption;
};
// The names are the component names that Item looks up and also the commands that RunCommand
// compares. A new command needs a row here and a branch there, and a row in kCaptionItems if it is
// to be shown by caption. The constructor makes a menu item for each row, which is why
// ShowNodeItems and UpdatePopup use the result of Item untested.
constexpr TItemRow kItems[] = {{"SaveStrucItem", 48},   {"RestrucDbItem", 47},   {"N5", 0},
                               {"ExportDBItem", 44},    {"NewDatabaseItem", 27}, {"ModifyDatabaseItem", 28},
                               {"DelDatabaseItem", 29}, {"ExportTableItem", 45}, {"ResetTableIndexItem", 46},
                               {"NewTableItem", 30},    {"DeleteTableItem", 32}, {"NewFieldItem", 33},
                               {"ModifyFieldItem", 34}, {"DelFieldItem", 35},    {"NewIndexItem", 36},
                               {"ModifyIndexItem", 37}, {"DelIndexItem", 38},    {"N2", 0},
                               {"ApplyItem", 39},       {"CancelItem", 40},      {"N1", 0},
                               {"RefreshItem", 41},     {"CloseItem", 42},       {"N4", 0},
                               {"QuitItem", 43}};

// The node's menu items that the node model shows by caption, and their item names.
struct TCaptionItem {
  // A fixed key and not the text on the screen, which comes from Msg; a change in the displayed
  // wording leaves the lookup working.
  const char* Caption;
  const char* Name;
};
constexpr TCaptionItem kCaptionItems[] = {{"Save Struc to...", "SaveStrucItem"},
                                          {"Restruc DB...", "RestrucDbItem"},
                                          {"Export DbStruc...", "ExportDBItem"},
                                          {"New Database", "NewDatabaseItem"},
                                          {"Modify Database", "ModifyDatabaseItem"},
                                          {"Delete Database", "DelDatabaseItem"},
                                          {"Export TableStruc...", "ExportTableItem"},
                                          {"Reset Table Index", "ResetTableIndexItem"},
                                          {"New Table", "NewTableItem"},
                                          {"Delete Table", "DeleteTableItem"},
                                          {"New Field", "NewFieldItem"},
                                          {"Modify Field", "ModifyFieldItem"},
                                          {"Delete Field", "DelFieldItem"},
                                          {"New Index", "NewIndexItem"},
                                          {"Modify Index", "ModifyIndexItem"},
                                          {"Delete Index", "DelIndexItem"},
                                          {"Apply", "ApplyItem"},
                                          {"Cancel", "CancelItem"},
                                          {"Refresh", "RefreshItem"},
                                          {"Close", "CloseItem"}};

// Appends spaces up to column N (nothing when the line is that long already).
void PadTo(std::string& Line, size_t N) {
  if (Line.size() < N) Line.append(N - Line.size(), ' ');
}

bool IsExpressionIndex(const TIndexDef* D) { return D->Options().Contains(ixExpression); }

std::string IndexKey(const TIndexDef* D) { return IsExpressionIndex(D) ? D->Expression() : D->Fields(); }

std::string IndexName(const TIndexDef* D) {
  // The marker is for display only, and dictionary lookups use D->Name() itself. A nameless index
  // that is not primary stays blank.
  return D->Name().empty() && D->Options().Contains(ixPrimary) ? "<Primary>" : D->Name();
}

void ShowException(const std::exception& E) { qxfw::ShowError(E.what()); }

// Runs Work; an exception goes to the error dialog.
template <class F>
void Guarded(F&& Work) {
  // An EAbort ends Work without a message, which is why its handler comes before the general one.
  // After a failure Guarded returns as usual, so the caller goes on with whatever Work had done up
  // to then.
  try {
    Work();
  } catch (const EAbort&) {
  } catch (const std::exception& E) { ShowException(E); }
}

struct TRegister {
  // The static object below does the registering when it is constructed, so nothing has to call
  // this. In a phase other than 0 an open window is closed, which by DoClose also frees it.
  TRegister() {
    qxfw::RegisterMenuCommand("menuViewDBWorkshop", "", [](TObject*) { ShowDatabaseWorkshop(); });
    qxfw::RegisterStateChangeProc([](uint8_t, uint8_t, int Phase) {
      if (Phase != 0 && Current) Current->Close();
    });
  }
} registerWorkshop;

} // namespace

// Builds the window in code: the tree on the left, the detail pages on the right, then the popup
// menu and the events. BuildTree comes last because expanding and selecting nodes runs handlers
// that use the grids, boxes and pages.
TQXDatabaseWorkshop::TQXDatabaseWorkshop(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("QXDatabaseWorkshop");
  SetBounds(Left(), Top(), 640, 440);
  SetPosition(poScreenCenter);
  AnnounceToolWindow(this);
  SetCaption(Msg(0));

  TreeViewPage = PlaceComponent<TPageControl>(this, this, "TreeViewPage");
  TreeViewPage->SetAlign(alLeft);
  TreeViewPage->SetWidth(220);
  DatabasesSheet = PlaceComponent<TTabSheet>(this, nullptr, "DatabasesSheet");
  DatabasesSheet->SetPageControl(TreeViewPage);
  DatabasesSheet->SetCaption(Msg(1));
  TreeView = PlaceComponent<TDBShopTree>(this, DatabasesSheet, "TreeView");
  TreeView->SetAlign(alClient);
  // The selection stays marked while the focus is in a page, since the pages show and edit the
  // selected node. Selecting on right click makes the popup menu act on the node under the mouse.
  TreeView->SetHideSelection(false);
  TreeView->SetRightClickSelect(true);
  ImageList1 = MakeTreeImages(this);
  TreeView->Images = ImageList1;
  PlaceComponent<TSplitter>(this, this, "Splitter1")->SetAlign(alLeft);
  DataPage = PlaceComponent<TPageControl>(this, this, "DataPage");
  DataPage->SetAlign(alClient);

  auto Sheet = [&](const char* Name, int Caption) {
    auto* S = PlaceComponent<TTabSheet>(this, nullptr, Name);
    S->SetPageControl(DataPage);
    S->SetCaption(Msg(Caption));
    return S;
  };
  InfoSheet = Sheet("InfoSheet", 2);
  DBInfoSheet = Sheet("DBInfoSheet", 3);
  TableInfoSheet = Sheet("TableInfoSheet", 4);
  TableDataSheet = Sheet("TableDataSheet", 5);
  FieldsInfoSheet = Sheet("FieldsInfoSheet", 6);
  FieldDefInfoSheet = Sheet("FieldDefInfoSheet", 7);
  IndexesInfoSheet = Sheet("IndexesInfoSheet", 8);
  IndexDefInfoSheet = Sheet("IndexDefInfoSheet", 9);

  auto* Box = PlaceComponent<TScrollBox>(this, InfoSheet, "ScrollBox1");
  Box->SetAlign(alClient);
  InfoLabel = PlaceComponent<TLabel>(this, Box, "InfoLabel");
  InfoLabel->SetBounds(4, 4, 300, 16);

  auto Grid = [&](TTabSheet* Parent, const char* Name, int Cols) {
    auto* G = PlaceComponent<qxfw::TNewStringGrid>(this, Parent, Name);
    G->SetAlign(alClient);
    G->SetColCount(Cols);
    G->SetRowCount(2);
    G->SetFixedCols(0);
    G->SetFixedRows(1);
    G->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing});
    G->OnDrawCell = TDrawCellEvent::Bind<&TQXDatabaseWorkshop::InfoGridDrawCell>(this);
    G->OnColWidthsChanged = TNotifyEvent::Bind<&TQXDatabaseWorkshop::GridColWidthsChanged>(this);
    return G;
  };
  DBInfoGrid = Grid(DBInfoSheet, "DBInfoGrid", 2);
  TableInfoGrid = Grid(TableInfoSheet, "TableInfoGrid", 2);
  FieldsInfoGrid = Grid(FieldsInfoSheet, "FieldsInfoGrid", 4);
  FieldDefInfoGrid = Grid(FieldDefInfoSheet, "FieldDefInfoGrid", 2);
  IndexesInfoGrid = Grid(IndexesInfoSheet, "IndexesInfoGrid", 4);
  IndexDefInfoGrid = Grid(IndexDefInfoSheet, "IndexDefInfoGrid", 2);
  // These three grids can be edited; the others get only the drawing and column events.
  for (qxfw::TNewStringGrid* G : {DBInfoGrid, FieldDefInfoGrid, IndexDefInfoGrid}) {
    G->OnSelectCell = TSelectCellEvent::Bind<&TQXDatabaseWorkshop::GridSelectCell>(this);
    G->OnSetEditText = TSetEditEvent::Bind<&TQXDatabaseWorkshop::GridSetEditText>(this);
    G->OnKeyPress = TKeyPressEvent::Bind<&TQXDatabaseWorkshop::GridKeyPress>(this);
    G->OnKeyDown = TKeyEvent::Bind<&TQXDatabaseWorkshop::GridKeyDown>(this);
    G->OnMouseDown = TMouseEvent::Bind<&TQXDatabaseWorkshop::GridMouseDown>(this);
  }
  auto Combo = [&](TWinControl* Parent, const char* Name) {
    auto* C = PlaceComponent<TComboBox>(this, Parent, Name);
    C->SetStyle(csDropDownList);
    // One box serves several cells: it stays hidden until a click or key places it over the
    // current cell, and hides again when it loses the focus.
    C->SetVisible(false);
    C->OnChange = TNotifyEvent::Bind<&TQXDatabaseWorkshop::BoxChange>(this);
    C->OnKeyPress = TKeyPressEvent::Bind<&TQXDatabaseWorkshop::BoxKeyPress>(this);
    C->OnExit = TNotifyEvent::Bind<&TQXDatabaseWorkshop::BoxExit>(this);
    return C;
  };
  DatabaseBox = Combo(DBInfoSheet, "DatabaseBox");
  FieldTypeBox = Combo(FieldDefInfoSheet, "FieldTypeBox");
  IndexTypeBox = Combo(IndexDefInfoSheet, "IndexTypeBox");

  auto* Panel3 = PlaceComponent<TPanel>(this, TableDataSheet, "Panel3");
  Panel3->SetAlign(alBottom);
  Panel3->SetHeight(33);
  Panel3->SetCaption("");
  TableDataNavigator = PlaceComponent<TDBNavigator>(this, Panel3, "TableDataNavigator");
  TableDataNavigator->SetBounds(4, 4, 240, 25);
  PackTableBtn = PlaceComponent<TButton>(this, Panel3, "PackTableBtn");
  PackTableBtn->SetCaption(Msg(25));
  PackTableBtn->SetBounds(252, 4, 75, 25);
  ZapTableBtn = PlaceComponent<TButton>(this, Panel3, "ZapTableBtn");
  ZapTableBtn->SetCaption(Msg(26));
  ZapTableBtn->SetBounds(332, 4, 75, 25);
  TableDataGrid = PlaceComponent<TDBGrid>(this, TableDataSheet, "TableDataGrid");
  TableDataGrid->SetAlign(alClient);
  PackTableBtn->OnClick = TNotifyEvent::Bind<&TQXDatabaseWorkshop::PackTableBtnClick>(this);
  ZapTableBtn->OnClick = TNotifyEvent::Bind<&TQXDatabaseWorkshop::ZapTableBtnClick>(this);

  TreeViewPopupMenu = PlaceComponent<TPopupMenu>(this, nullptr, "TreeViewPopupMenu");
  for (const TItemRow& R : kItems) {
    auto* I = new TMenuItem(this);
    I->SetName(R.Name);
    I->SetCaption(R.Caption ? Msg(R.Caption) : std::string("-"));
    if (R.Caption) I->OnClick = TNotifyEvent::Bind<&TQXDatabaseWorkshop::MenuItemClick>(this);
    TreeViewPopupMenu->Items()->Add(I);
  }
  TreeViewPopupMenu->OnPopup = TNotifyEvent::Bind<&TQXDatabaseWorkshop::TreeViewPopupMenuPopup>(this);
  TreeView->SetPopupMenu(TreeViewPopupMenu);
  TreeView->OnContextPopup = TContextPopupEvent::Bind<&TQXDatabaseWorkshop::TreeViewContextPopup>(this);
  dlgSave = PlaceComponent<TSaveDialog>(this, nullptr, "dlgSave");
  dlgSave->SetDefaultExt("ini");
  dlgSave->Filter = "(Initilization  File)|*.ini";
  dlgOpen = PlaceComponent<TOpenDialog>(this, nullptr, "dlgOpen");
  dlgOpen->SetDefaultExt(".ini");
  dlgOpen->Filter = "(Ini file)|*.ini";

  TreeView->OnExpanding = TTVExpandingEvent::Bind<&TQXDatabaseWorkshop::TreeViewExpanding>(this);
  TreeView->OnEditing = TTVEditingEvent::Bind<&TQXDatabaseWorkshop::TreeViewEditing>(this);
  TreeView->OnEdited = TTVEditedEvent::Bind<&TQXDatabaseWorkshop::TreeViewEdited>(this);
  TreeView->OnGetImageIndex = TTVExpandedEvent::Bind<&TQXDatabaseWorkshop::TreeViewGetImageIndex>(this);
  TreeView->OnGetSelectedIndex = TTVExpandedEvent::Bind<&TQXDatabaseWorkshop::TreeViewGetImageIndex>(this);
  TreeView->OnChange = TTVChangedEvent::Bind<&TQXDatabaseWorkshop::TreeViewChange>(this);
  TreeView->OnKeyPress = TKeyPressEvent::Bind<&TQXDatabaseWorkshop::TreeViewKeyPress>(this);
  DataPage->OnChange = TNotifyEvent::Bind<&TQXDatabaseWorkshop::DataPageChange>(this);
  SetActiveControl(TreeView);
  BuildTree();
}

TQXDatabaseWorkshop::~TQXDatabaseWorkshop() {
  if (Current == this) Current = nullptr;
}

// The nodes go (and the data table closes) while every control still stands.
void TQXDatabaseWorkshop::BeforeDestruction() {
  // From here on ShowSelectedNode returns at once, so a node that reports a change while it is
  // being removed cannot fill grids or show pages.
  FDestroying = true;
  if (Current == this) Current = nullptr;
  OpenTableData(nullptr);
  // The tree loses its handler before its nodes, because clearing it can move the selection. The
  // manager is released after that, since the root node was given the same manager.
  TreeView->OnChange = TTVChangedEvent();
  TreeView->Items()->Clear();
  if (FManager) FManager->RemoveReference(this);
  FManager = nullptr;
  TForm::BeforeDestruction();
}

void TQXDatabaseWorkshop::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  // Set after the inherited call, so closing frees the window whatever that call chose; the next
  // ShowDatabaseWorkshop then builds a new one.
  Action = caFree;
}

TMenuItem* TQXDatabaseWorkshop::Item(const std::string& Name) const {
  return dynamic_cast<TMenuItem*>(FindComponent(Name));
}

// Matches without regard to letter case and gives null for a caption outside the table, which
// SetNodeItem quietly ignores.
TMenuItem* TQXDatabaseWorkshop::ItemByCaption(const std::string& Caption) const {
  for (const TCaptionItem& C : kCaptionItems)
    if (SameText(Caption, C.Caption)) return Item(C.Name);
  return nullptr;
}

// QuitItem is left out because it applies to no node, and the separators because UpdatePopup works
// them out from the items around them.
void TQXDatabaseWorkshop::ShowNodeItems(bool Visible) {
  for (const TItemRow& R : kItems)
    if (R.Caption && std::string(R.Name) != "QuitItem") Item(R.Name)->SetVisible(Visible);
}

void TQXDatabaseWorkshop::SetNodeItem(const std::string& Caption, bool Visible, bool Enabled) {
  if (TMenuItem* I = ItemByCaption(Caption)) {
    I->SetVisible(Visible);
    I->SetEnabled(Enabled);
  }
}

void TQXDatabaseWorkshop::NodeChanged() { ShowSelectedNode(); }

// Fills only the definition grid and leaves the pages, the current cell and the data table as they
// are, unlike NodeChanged. Edits go to SelectedNode, so Node must be that node, or the grid would
// show one definition and change another.
void TQXDatabaseWorkshop::RefillDefinition(TDBNode* Node) {
  if (auto* F = dynamic_cast<TFieldDefNode*>(Node)) FillFieldDef(F);
  if (auto* I = dynamic_cast<TIndexDefNode*>(Node)) FillIndexDef(I);
}

// The cast is unchecked: Data of a tree node must hold a TDBNode pointer or null. Editing and
// commands start from here, and callers must expect null when nothing is selected.
TDBNode* TQXDatabaseWorkshop::SelectedNode() const {
  TTreeNode* N = TreeView->Selected();
  return N ? static_cast<TDBNode*>(N->Data) : nullptr;
}

// Works for a first and for a repeated build: the old nodes go first, then this window's reference
// to the old manager, and the new manager gets a reference in turn, so the two calls stay paired.
void TQXDatabaseWorkshop::BuildTree() {
  TreeView->Items()->Clear();
  if (FManager) FManager->RemoveReference(this);
  FManager = GetDatabaseManager("");
  std::string Name;
  FManager->GetComputerName(Name);
  TTreeNode* Root = TreeView->Items()->Add(nullptr, Name.empty() ? "<Local Machine>" : Name);
  auto* Computer = TDBNode::Make<TComputerNode>(Root, nullptr);
  Computer->IsLocal = true;
  Computer->Manager = FManager;
  FManager->AddReference(this);
  // Opens the root and its first child. The manager is already set on the root, as expanding runs
  // the node's own code. If that fails, the error is shown and the window still comes up with its
  // root.
  Guarded([&] {
    Root->Expand(false);
    if (Root->Count() > 0) Root->Item(0)->Expand(false);
  });
  TreeView->SetSelected(Root);
  // Called directly as well, so the pages are right even if setting the selection raised no
  // OnChange.
  ShowSelectedNode();
}

void TQXDatabaseWorkshop::ShowPage(TTabSheet* Sheet) {
  Sheet->SetTabVisible(true);
  Sheet->SetVisible(true);
  DataPage->SetActivePage(Sheet);
}

// Rebuilds the right side in a fixed order: close the table data, fill the grid for the kind of
// node, hide the pages that do not apply, show the others, then make the first value cell of a
// field or index definition current. A node of another kind gets the info page at most, and no
// node gets no page.
void TQXDatabaseWorkshop::ShowSelectedNode() {
  if (FDestroying) return;
  // The open table belongs to the node selected before. OpenTableData sets the database and table
  // names only on a new TQXTable, so without this the next node would show the old table's data.
  OpenTableData(nullptr);
  TDBNode* Node = SelectedNode();
  std::vector<TTabSheet*> Shown;
  std::string Info = Node ? Node->GetInfoText() : std::string();
  InfoLabel->SetCaption(Info);
  if (!Info.empty()) Shown.push_back(InfoSheet);
  if (auto* D = dynamic_cast<TDatabaseNode*>(Node)) {
    FillDBInfo(D);
    Shown.push_back(DBInfoSheet);
  } else if (auto* T = dynamic_cast<TTableNode*>(Node)) {
    FillTableInfo(T);
    // ShowPage makes each page active in turn, so the last one in Shown ends up in front, here
    // TableInfoSheet. DataPageChange opens the data when the user turns to TableDataSheet.
    Shown.push_back(TableDataSheet);
    Shown.push_back(TableInfoSheet);
  } else if (auto* Fs = dynamic_cast<TFieldsNode*>(Node)) {
    FillFieldsInfo(Fs);
    Shown.push_back(FieldsInfoSheet);
  } else if (auto* F = dynamic_cast<TFieldDefNode*>(Node)) {
    FillFieldDef(F);
    FieldTypeBox->Items()->SetText("C\nN\nL\nD\nM\nB");
    Shown.push_back(FieldDefInfoSheet);
  } else if (auto* Is = dynamic_cast<TIndexesNode*>(Node)) {
    FillIndexesInfo(Is);
    Shown.push_back(IndexesInfoSheet);
  } else if (auto* I = dynamic_cast<TIndexDefNode*>(Node)) {
    FillIndexDef(I);
    IndexTypeBox->Items()->SetText("Yes\nNo");
    Shown.push_back(IndexDefInfoSheet);
  }
  for (int P = 0; P < DataPage->PageCount(); ++P) {
    TTabSheet* S = DataPage->Pages(P);
    if (std::find(Shown.begin(), Shown.end(), S) == Shown.end()) {
      S->SetTabVisible(false);
      S->SetVisible(false);
    }
  }
  for (TTabSheet* S : Shown) ShowPage(S);
  if (dynamic_cast<TFieldDefNode*>(Node) || dynamic_cast<TIndexDefNode*>(Node)) {
    qxfw::TNewStringGrid* G = dynamic_cast<TFieldDefNode*>(Node) ? FieldDefInfoGrid : IndexDefInfoGrid;
    G->SetCol(1);
    G->SetRow(1);
    bool Can = true;
    // Called by hand because the cell may already be current, and then the grid has no move to
    // report. The call renews OldCellText for the new node, turns editing off and leaves
    // CellJustSelected false.
    GridSelectCell(G, 1, 1, Can);
  }
  AdjustColumns();
}

void TQXDatabaseWorkshop::GridColWidthsChanged(TObject*) { AdjustColumns(); }

void TQXDatabaseWorkshop::AdjustColumns() {
  // Column 1 takes what column 0 leaves: with a client width of 300 and a first column of 64 it
  // gets 300 - 64 - 1 = 235, and never less than 10.
  for (qxfw::TNewStringGrid* G : {DBInfoGrid, TableInfoGrid, FieldDefInfoGrid, IndexDefInfoGrid})
    G->SetColWidths(1, std::max(G->ClientWidth() - G->ColWidths(0) - 1, 10));
  for (qxfw::TNewStringGrid* G : {FieldsInfoGrid, IndexesInfoGrid}) {
    int Rest = G->ClientWidth();
    for (int C = 0; C < 3; ++C) {
      // A column may take only what leaves room for those after it. At a client width of 300, a
      // first column dragged to 400 is cut to 294; the next two get 1 each, which leaves 4, and
      // the last gets 4 - 3 = 1.
      int W = std::min(G->ColWidths(C), std::max(Rest - (6 - C), 1));
      G->SetColWidths(C, W);
      Rest -= W;
    }
    G->SetColWidths(3, std::max(Rest - 3, 1));
  }
}

namespace {
// Rows counts data rows without the heading; 0 still gives two rows, the heading and a blank one.
// Row 0 is not cleared, so headings may be written before the call.
void ResetGrid(TStringGrid* G, int Rows) {
  G->SetRowCount(std::max(Rows, 1) + 1);
  for (int R = 1; R < G->RowCount(); ++R)
    for (int C = 0; C < G->ColCount(); ++C) G->SetCells(C, R, "");
}
std::string Line(const std::unique_ptr<TStringList>& L, int I) {
  return L && I < L->Count() ? L->Strings(I) : std::string();
}
} // namespace

void TQXDatabaseWorkshop::FillDBInfo(TDatabaseNode* Node) {
  Guarded([&] {
    // Parameters already loaded are kept, edits included. If loading fails, the error is shown and
    // the grid gets whatever Params holds, perhaps just one blank row.
    if (!Node->ParamsLoaded()) Node->LoadParams();
  });
  ResetGrid(DBInfoGrid, Node->Params.Count());
  for (int I = 0; I < Node->Params.Count(); ++I) {
    DBInfoGrid->SetCells(0, I + 1, Node->Params.Names(I));
    DBInfoGrid->SetCells(1, I + 1, Trim(Node->Params.ValueFromIndex(I)));
  }
}

void TQXDatabaseWorkshop::FillTableInfo(TTableNode* Node) {
  Guarded([&] { Node->LoadInfo(); });
  ResetGrid(TableInfoGrid, Node->Info.Count());
  for (int I = 0; I < Node->Info.Count(); ++I) {
    TableInfoGrid->SetCells(0, I + 1, Trim(Node->Info.Names(I)));
    TableInfoGrid->SetCells(1, I + 1, Trim(Node->Info.ValueFromIndex(I)));
  }
}

void TQXDatabaseWorkshop::FillFieldsInfo(TFieldsNode* Node) {
  TTableNode* Table = Node->TableNode;
  for (int C = 0; C < 4; ++C) FieldsInfoGrid->SetCells(C, 0, Msg(13 + C));
  auto Row = [&](int R, const std::string& Name, const TQXFieldDef* D) {
    char Letter = WorkshopTypeLetter(D->Type);
    FieldsInfoGrid->SetCells(0, R, Name);
    FieldsInfoGrid->SetCells(1, R, std::string(1, Letter));
    // Only C and N show a width and only N shows decimals, with zero decimals left blank. An N
    // field of width 10 with 2 decimals gives N, 10, 2; a D field gives D and two blanks.
    FieldsInfoGrid->SetCells(2, R, Letter == 'C' || Letter == 'N' ? std::to_string(D->Width) : "");
    FieldsInfoGrid->SetCells(3, R, Letter == 'N' && D->Decimals > 0 ? std::to_string(D->Decimals) : "");
  };
  // Once the branch has changes, its child nodes are shown and not the table's definitions. A new
  // or changed field is read from its Values, another from the definition that DefIndex names, and
  // a node with neither shows its caption alone.
  if (Node->State != dnsUnchanged) {
    ResetGrid(FieldsInfoGrid, Node->ChildCount());
    for (int I = 0; I < Node->ChildCount(); ++I) {
      auto* F = static_cast<TFieldDefNode*>(Node->Child(I));
      if (F->State == dnsNew || F->State == dnsChanged) {
        FieldsInfoGrid->SetCells(0, I + 1, F->Caption());
        for (int C = 1; C < 4; ++C) FieldsInfoGrid->SetCells(C, I + 1, Line(F->Values, C + 1));
      } else if (F->DefIndex >= 0 && F->DefIndex < Table->FieldDefs.GetCount()) {
        Row(I + 1, F->Caption(), Table->FieldDefs.GetItem(F->DefIndex));
      } else {
        FieldsInfoGrid->SetCells(0, I + 1, F->Caption());
      }
    }
    return;
  }
  ResetGrid(FieldsInfoGrid, Table->FieldDefs.GetCount());
  for (int I = 0; I < Table->FieldDefs.GetCount(); ++I)
    Row(I + 1, Table->FieldDefs.GetItem(I)->Name, Table->FieldDefs.GetItem(I));
}

void TQXDatabaseWorkshop::FillFieldDef(TFieldDefNode* Node) {
  // Grid row R and Values line R belong together: 1 position, 2 type, 3 width, 4 decimals.
  // GridSelectCell, RowBox and SetCellValue use the same numbers, so a change to the rows has to
  // be made in all of them.
  const int Labels[4] = {12, 14, 15, 16};
  ResetGrid(FieldDefInfoGrid, 4);
  for (int R = 0; R < 4; ++R) FieldDefInfoGrid->SetCells(0, R + 1, Msg(Labels[R]));
  if (Node->State == dnsNew || Node->State == dnsChanged) {
    for (int R = 1; R <= 4; ++R) FieldDefInfoGrid->SetCells(1, R, Line(Node->Values, R));
    return;
  }
  if (Node->DefIndex < 0 || Node->DefIndex >= Node->Table->FieldDefs.GetCount()) return;
  const TQXFieldDef* D = Node->Table->FieldDefs.GetItem(Node->DefIndex);
  char Letter = WorkshopTypeLetter(D->Type);
  FieldDefInfoGrid->SetCells(1, 1, std::to_string(Node->DefIndex + 1));
  FieldDefInfoGrid->SetCells(1, 2, std::string(1, Letter));
  FieldDefInfoGrid->SetCells(1, 3, Letter == 'C' || Letter == 'N' ? std::to_string(D->Width) : "");
  FieldDefInfoGrid->SetCells(1, 4, Letter == 'N' && D->Decimals > 0 ? std::to_string(D->Decimals) : "");
}

void TQXDatabaseWorkshop::FillIndexesInfo(TIndexesNode* Node) {
  TTableNode* Table = Node->TableNode;
  for (int C = 0; C < 4; ++C) IndexesInfoGrid->SetCells(C, 0, Msg(17 + C));
  auto Row = [&](int R, const TIndexDef* D) {
    IndexesInfoGrid->SetCells(0, R, IndexName(D));
    IndexesInfoGrid->SetCells(1, R, D->Options().Contains(ixDescending) ? "D" : "A");
    IndexesInfoGrid->SetCells(2, R, D->Options().Contains(ixUnique) ? "Y" : "N");
    IndexesInfoGrid->SetCells(3, R, IndexKey(D));
  };
  // As with the fields, a changed branch is drawn from its nodes, so a new index shows although
  // IndexDefs does not have it.
  if (Node->State != dnsUnchanged) {
    ResetGrid(IndexesInfoGrid, Node->ChildCount());
    for (int I = 0; I < Node->ChildCount(); ++I) {
      auto* X = static_cast<TIndexDefNode*>(Node->Child(I));
      if (X->State == dnsNew || X->State == dnsChanged) {
        IndexesInfoGrid->SetCells(0, I + 1, X->Caption());
        IndexesInfoGrid->SetCells(1, I + 1, SameText(Line(X->Values, 3), "NO") ? "A" : "D");
        IndexesInfoGrid->SetCells(2, I + 1, Line(X->Values, 2) == "NO" ? "N" : "Y");
        IndexesInfoGrid->SetCells(3, I + 1, Line(X->Values, 4));
      } else if (X->DefIndex >= 0 && X->DefIndex < Table->IndexDefs.Count()) {
        Row(I + 1, Table->IndexDefs.Items(X->DefIndex));
      } else {
        IndexesInfoGrid->SetCells(0, I + 1, X->Caption());
      }
    }
    return;
  }
  ResetGrid(IndexesInfoGrid, Table->IndexDefs.Count());
  for (int I = 0; I < Table->IndexDefs.Count(); ++I) Row(I + 1, Table->IndexDefs.Items(I));
}

void TQXDatabaseWorkshop::FillIndexDef(TIndexDefNode* Node) {
  // Rows and Values lines run in step here too: 1 primary, 2 unique, 3 descending, 4 key, 5
  // case-insensitive. Rows 2 and 3 are chosen with IndexTypeBox, row 4 is typed, and rows 1 and 5
  // cannot be edited.
  const int Labels[5] = {21, 19, 22, 23, 24};
  ResetGrid(IndexDefInfoGrid, 5);
  for (int R = 0; R < 5; ++R) IndexDefInfoGrid->SetCells(0, R + 1, Msg(Labels[R]));
  if (Node->State == dnsNew || Node->State == dnsChanged) {
    for (int R = 1; R <= 5; ++R) IndexDefInfoGrid->SetCells(1, R, Line(Node->Values, R));
    return;
  }
  if (Node->DefIndex < 0 || Node->DefIndex >= Node->Table->IndexDefs.Count()) return;
  const TIndexDef* D = Node->Table->IndexDefs.Items(Node->DefIndex);
  auto YesNo = [](bool B) { return std::string(B ? "Yes" : "No"); };
  IndexDefInfoGrid->SetCells(1, 1, YesNo(D->Options().Contains(ixPrimary)));
  IndexDefInfoGrid->SetCells(1, 2, YesNo(D->Options().Contains(ixUnique)));
  IndexDefInfoGrid->SetCells(1, 3, YesNo(D->Options().Contains(ixDescending)));
  IndexDefInfoGrid->SetCells(1, 4, IndexKey(D));
  IndexDefInfoGrid->SetCells(1, 5, YesNo(D->Options().Contains(ixCaseInsensitive)));
}

void TQXDatabaseWorkshop::InfoGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState) {
  // The heading row keeps the grid's own drawing. The other cells are painted without regard to
  // their state, so a selected cell looks like the rest.
  if (ARow == 0) return;
  auto* G = static_cast<TStringGrid*>(Sender);
  TCanvas* C = G->Canvas();
  C->Brush().SetColor(ACol == 0 ? clAqua : clWhite);
  C->Font().SetColor(clBlack);
  C->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, G->Cells(ACol, ARow));
}

// ---- cell editing ----

TComboBox* TQXDatabaseWorkshop::RowBox(TStringGrid* Grid, int Row) const {
  // For a database the answer depends on what GridSelectCell last put into DatabaseBox, so it
  // holds only for the current row.
  if (Grid == DBInfoGrid) return Row >= 2 && DatabaseBox->Items()->Count() > 0 ? DatabaseBox : nullptr;
  if (Grid == FieldDefInfoGrid) return Row == 2 ? FieldTypeBox : nullptr;
  if (Grid == IndexDefInfoGrid) return Row == 2 || Row == 3 ? IndexTypeBox : nullptr;
  return nullptr;
}

void TQXDatabaseWorkshop::GridSelectCell(TObject* Sender, int ACol, int ARow, bool&) {
  auto* Grid = static_cast<TStringGrid*>(Sender);
  // The grid still has its old position here, so a difference means that the user is arriving at
  // another cell.
  CellJustSelected = Grid->Col() != ACol || Grid->Row() != ARow;
  // Editing is switched off first, so the early returns below leave the cell read-only; only the
  // end of the method switches it on again.
  TGridOptions O = Grid->Options();
  O.Exclude(goEditing);
  Grid->SetOptions(O);
  TDBNode* Node = SelectedNode();
  if (ACol == 0 || !Node) return;
  bool Editable = false;
  if (Grid == DBInfoGrid) {
    auto* D = dynamic_cast<TDatabaseNode*>(Node);
    if (!D) return;
    DatabaseBox->Items()->Clear();
    // Choices line ARow - 1 goes with the parameter in this row. It is split at semicolons, the
    // parts are trimmed and empty ones dropped: a; b;;c gives the entries a, b and c.
    if (D->Choices && ARow - 1 < D->Choices->Count()) {
      std::string Text = D->Choices->Strings(ARow - 1);
      for (size_t From = 0; From <= Text.size();) {
        size_t Semi = Text.find(';', From);
        std::string Part = Trim(Text.substr(From, Semi == std::string::npos ? std::string::npos : Semi - From));
        if (!Part.empty()) DatabaseBox->Items()->Add(Part);
        if (Semi == std::string::npos) break;
        From = Semi + 1;
      }
    }
    // A row with choices gets the drop-down in place of free text, and row 1 gets neither.
    Editable = (D->State == dnsNew || D->Modifying) && ARow >= 2 && DatabaseBox->Items()->Count() == 0;
  } else if (Grid == FieldDefInfoGrid) {
    auto* F = dynamic_cast<TFieldDefNode*>(Node);
    if (!F) return;
    std::string Letter = UpperCase(Line(F->Values, 2));
    // Without a type of exactly one letter, the width and decimals rows stay locked until one has
    // been chosen.
    bool NodeEditable = (F->State == dnsNew || F->State == dnsChanged) && Letter.size() == 1;
    Editable = NodeEditable && ((ARow == 3 && (Letter == "C" || Letter == "N")) || (ARow == 4 && Letter == "N"));
  } else if (Grid == IndexDefInfoGrid) {
    auto* I = dynamic_cast<TIndexDefNode*>(Node);
    if (!I) return;
    Editable = (I->State == dnsNew || I->State == dnsChanged) && ARow == 4;
  }
  // The text that Escape puts back in GridKeyDown and BoxKeyPress. It is taken when the cell is
  // selected, so Escape goes back past several choices made since.
  OldCellText = Grid->Cells(ACol, ARow);
  if (Editable) {
    O.Include(goEditing);
    Grid->SetOptions(O);
  }
}

namespace {
// Values can be changed only on a node that is new or marked as changed; for a database, Modifying
// counts in place of the changed state. The user therefore has to choose a New or Modify command
// first.
bool NodeEditable(TDBNode* Node) {
  if (auto* D = dynamic_cast<TDatabaseNode*>(Node)) return D->State == dnsNew || D->Modifying;
  if (Node && (dynamic_cast<TFieldDefNode*>(Node) || dynamic_cast<TIndexDefNode*>(Node)))
    return Node->State == dnsNew || Node->State == dnsChanged;
  return false;
}
} // namespace

// Carries the text of a cell into the selected node. Grid and kind of node must fit together and
// the row must have a line in the node, otherwise the text is dropped. Choosing a field type can
// also empty the rows below it.
void TQXDatabaseWorkshop::SetCellValue(TStringGrid* Grid, int Row, const std::string& Text) {
  TDBNode* Node = SelectedNode();
  if (auto* D = dynamic_cast<TDatabaseNode*>(Node); D && Grid == DBInfoGrid) {
    if (Row - 1 < D->Params.Count()) qxfw::SetLineValue(&D->Params, Row - 1, Text);
    return;
  }
  if (auto* I = dynamic_cast<TIndexDefNode*>(Node); I && Grid == IndexDefInfoGrid) {
    if (I->Values && Row < I->Values->Count()) I->Values->Put(Row, Text);
    return;
  }
  auto* F = dynamic_cast<TFieldDefNode*>(Node);
  if (!F || Grid != FieldDefInfoGrid || !F->Values || Row >= F->Values->Count()) return;
  F->Values->Put(Row, Text);
  if (Row != 2) return;
  // Going from N with 10 and 2 to C keeps the 10 and empties the decimals; going on to D empties
  // the width too. Cells and node lines are cleared together, so they still agree.
  std::string Letter = UpperCase(Text);
  if (Letter.size() != 1) return;
  // The type rule: C keeps no decimals; types other than C and N keep neither size nor decimals.
  if (Letter != "N") {
    F->Values->Put(4, "");
    Grid->SetCells(1, 4, "");
  }
  if (Letter != "C" && Letter != "N") {
    F->Values->Put(3, "");
    Grid->SetCells(1, 3, "");
  }
}

void TQXDatabaseWorkshop::GridSetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value) {
  if (ACol == 0) return;
  // The node follows the text while it is being typed, which is why Escape has to put the old text
  // back into the node as well as the cell.
  SetCellValue(static_cast<TStringGrid*>(Sender), ARow, Value);
}

void TQXDatabaseWorkshop::PlaceComboOverCell(TComboBox* Box, TStringGrid* Grid, int Col, int Row) {
  TRect R = Grid->CellRect(Col, Row);
  // Box and grid have their own coordinates, so the cell's corner goes by way of the screen into
  // those of the box's parent. The width comes from the cell, but the box keeps its own height.
  TPoint P = Box->Parent()->ScreenToClient(Grid->ClientToScreen(TPoint{R.Left, R.Top}));
  Box->SetBounds(P.X, P.Y, R.Width(), Box->Height());
  Box->SetVisible(true);
  Box->BringToFront();
}

void TQXDatabaseWorkshop::GridKeyDown(TObject* Sender, uint16_t& Key, TShiftState) {
  auto* Grid = static_cast<TStringGrid*>(Sender);
  if (Key == VK_ESCAPE && Grid->EditorMode() && NodeEditable(SelectedNode())) {
    Grid->SetCells(Grid->Col(), Grid->Row(), OldCellText);
    SetCellValue(Grid, Grid->Row(), OldCellText);
    Grid->SetEditorMode(false);
    Key = 0;
  }
}

void TQXDatabaseWorkshop::GridKeyPress(TObject* Sender, char& Key) {
  auto* Grid = static_cast<TStringGrid*>(Sender);
  if (!NodeEditable(SelectedNode()) || Grid->Col() != 1) return;
  TComboBox* Box = RowBox(Grid, Grid->Row());
  if (!Box) return;
  // Enter with the box showing only hides it: the choice is already in the cell and the node
  // through BoxChange.
  if (Key == '\r' && Box->Visible()) {
    Box->SetVisible(false);
    return;
  }
  if (Box->Visible()) return;
  PlaceComboOverCell(Box, Grid, 1, Grid->Row());
  int Index = -1;
  // A typed character picks the first entry that begins with it, in either letter case: n in the
  // field types C, N, L, D, M, B gives index 1. Without a match, or for a key such as Enter, the
  // entry equal to the cell's text is taken, or entry 0 if there is none.
  if (static_cast<unsigned char>(Key) > ' ') {
    char Typed = static_cast<char>(std::toupper(static_cast<unsigned char>(Key)));
    for (int I = 0; I < Box->Items()->Count() && Index < 0; ++I) {
      std::string S = Box->Items()->Strings(I);
      if (!S.empty() && std::toupper(static_cast<unsigned char>(S[0])) == Typed) Index = I;
    }
    if (Index >= 0) Grid->SetCells(1, Grid->Row(), Box->Items()->Strings(Index));
  }
  if (Index < 0) Index = std::max(Box->Items()->IndexOf(Grid->Cells(1, Grid->Row())), 0);
  Box->SetItemIndex(Index);
  // Called directly so that the choice reaches cell and node without relying on an event from
  // SetItemIndex. A cell whose text is not in the list thus takes the first entry as soon as the
  // box opens.
  BoxChange(Box);
  if (Box->CanFocus()) Box->SetFocus();
  Key = 0;
}

// A click in the value cell of a drop-down row opens the drop-down over it, on the cell's text; the
// click that moved to the cell does not.
void TQXDatabaseWorkshop::GridMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
  if (CellJustSelected) {
    CellJustSelected = false;
    return;
  }
  auto* Grid = static_cast<TStringGrid*>(Sender);
  TComboBox* Box = NodeEditable(SelectedNode()) && Grid->Col() == 1 ? RowBox(Grid, Grid->Row()) : nullptr;
  if (!Box || !PtInRect(Grid->CellRect(1, Grid->Row()), TPoint{X, Y})) return;
  PlaceComboOverCell(Box, Grid, 1, Grid->Row());
  // Text that is not in the list gives index -1, so the box opens without a choice. Unlike
  // GridKeyPress, opening by mouse changes neither the cell nor the node.
  Box->SetItemIndex(Box->Items()->IndexOf(Grid->Cells(1, Grid->Row())));
  if (Box->CanFocus()) Box->SetFocus();
}

void TQXDatabaseWorkshop::BoxChange(TObject* Sender) {
  auto* Box = static_cast<TComboBox*>(Sender);
  // The last case stands for IndexTypeBox, so a further box would need its own case here and in
  // BoxKeyPress.
  TStringGrid* Grid = Box == DatabaseBox ? DBInfoGrid : Box == FieldTypeBox ? FieldDefInfoGrid : IndexDefInfoGrid;
  Grid->SetCells(1, Grid->Row(), Box->Text());
  SetCellValue(Grid, Grid->Row(), Box->Text());
}

void TQXDatabaseWorkshop::BoxKeyPress(TObject* Sender, char& Key) {
  auto* Box = static_cast<TComboBox*>(Sender);
  // While the list is dropped down, Enter and Escape are left to the box itself.
  if (Box->DroppedDown() || (Key != '\r' && Key != 27)) return;
  TStringGrid* Grid = Box == DatabaseBox ? DBInfoGrid : Box == FieldTypeBox ? FieldDefInfoGrid : IndexDefInfoGrid;
  Box->SetVisible(false);
  if (Key == 27) {
    Grid->SetCells(1, Grid->Row(), OldCellText);
    SetCellValue(Grid, Grid->Row(), OldCellText);
  }
  Key = 0;
  if (Grid->CanFocus()) Grid->SetFocus();
}

void TQXDatabaseWorkshop::BoxExit(TObject* Sender) { static_cast<TComboBox*>(Sender)->SetVisible(false); }

// ---- tree ----

void TQXDatabaseWorkshop::TreeViewExpanding(TObject*, TTreeNode* Node, bool& AllowExpansion) {
  auto* N = static_cast<TDBNode*>(Node->Data);
  if (!N) return;
  try {
    // The node's own Expand says whether the branch may open; after an exception it stays closed.
    AllowExpansion = N->Expand();
  } catch (const std::exception& E) {
    AllowExpansion = false;
    ShowException(E);
  }
}

void TQXDatabaseWorkshop::TreeViewEditing(TObject*, TTreeNode* Node, bool& AllowEdit) {
  auto* N = static_cast<TDBNode*>(Node->Data);
  AllowEdit = N && N->CanRename();
}

void TQXDatabaseWorkshop::TreeViewEdited(TObject*, TTreeNode* Node, std::string& S) {
  if (auto* N = static_cast<TDBNode*>(Node->Data)) Guarded([&] { N->Rename(S); });
}

void TQXDatabaseWorkshop::TreeViewGetImageIndex(TObject*, TTreeNode* Node) {
  if (auto* N = static_cast<TDBNode*>(Node->Data)) Node->ImageIndex = Node->SelectedIndex = N->GetImageIndex();
}

void TQXDatabaseWorkshop::TreeViewChange(TObject*, TTreeNode*) { ShowSelectedNode(); }

void TQXDatabaseWorkshop::TreeViewKeyPress(TObject*, char& Key) {
  if (Key != '\r') return;
  Key = 0;
  if (TTreeNode* N = TreeView->Selected()) StartCaptionEdit(N);
}

void TQXDatabaseWorkshop::StartCaptionEdit(TTreeNode* Node) {
  if (Visible()) Node->EditText();
}

void TQXDatabaseWorkshop::UpdatePopup() {
  TDBNode* Node = SelectedNode();
  // The node has to set its items first, because the separators below are judged by what is
  // visible. With nothing selected only QuitItem remains.
  if (Node)
    Node->UpdateMenu();
  else
    ShowNodeItems(false);
  // A separator shows only when a visible item stands between it and the next separator (or the
  // end): the one before Apply with Apply or Cancel, the one before Refresh with Refresh or Close.
  TMenuItem* Pending = nullptr;
  bool Since = false;
  for (const TItemRow& R : kItems) {
    TMenuItem* I = Item(R.Name);
    if (R.Caption) {
      Since = Since || I->Visible();
      continue;
    }
    // A separator is settled when the next one is reached. With only Refresh and Quit visible, N5
    // and N2 are hidden while N1 and N4 are shown.
    if (Pending) Pending->SetVisible(Since);
    Pending = I;
    Since = false;
  }
  if (Pending) Pending->SetVisible(Since);
}

void TQXDatabaseWorkshop::TreeViewPopupMenuPopup(TObject*) { UpdatePopup(); }

void TQXDatabaseWorkshop::TreeViewContextPopup(TObject*, TPoint MousePos, bool& Handled) {
  Handled = true;
  PopUpControlMenu(TreeView, TreeViewPopupMenu, MousePos);
}

void TQXDatabaseWorkshop::DataPageChange(TObject*) {
  auto* T = dynamic_cast<TTableNode*>(SelectedNode());
  if (!T) return;
  // Turning to another page closes and frees the table, so it is held open only while its data
  // page is in front.
  OpenTableData(DataPage->ActivePage() == TableDataSheet ? T : nullptr);
}

void TQXDatabaseWorkshop::OpenTableData(TTableNode* Node) {
  PackTableBtn->SetEnabled(false);
  ZapTableBtn->SetEnabled(false);
  if (!Node) {
    // Grid and navigator let go of the data source before the table it comes from is freed.
    // DataTable is null before Free runs, so code called from there cannot reach the dying object
    // through it.
    TableDataGrid->SetDataSource(nullptr);
    TableDataNavigator->SetDataSource(nullptr);
    if (DataTable) {
      TQXTable* T = DataTable;
      DataTable = nullptr;
      T->Free();
    }
    return;
  }
  // A table left over from a failed open is used for the next try. Its names are not set again, so
  // it must be closed with null before another node is passed.
  if (!DataTable) {
    DataTable = new TQXTable(nullptr);
    DataTable->SetOpenMode(omManual);
    std::string ServerName;
    if (TQXDBDatabaseServer* S = Node->Database()->Server) S->GetName(ServerName);
    DataTable->SetDataSetType(ServerName);
    DataTable->SetDatabaseName(Node->Database()->Caption());
    DataTable->SetTableName(Node->Caption());
    TableDataGrid->SetDataSource(DataTable->RelDataSource());
    TableDataNavigator->SetDataSource(DataTable->RelDataSource());
  }
  Guarded([&] { DataTable->Open(); });
  bool Open = DataTable->Active();
  PackTableBtn->SetEnabled(Open);
  ZapTableBtn->SetEnabled(Open);
}

void TQXDatabaseWorkshop::PackTableBtnClick(TObject*) {
  if (!DataTable || !DataTable->Active()) return;
  Guarded([&] {
    DataTable->Pack();
    qxfw::ShowInfo(Msg(56));
  });
}

void TQXDatabaseWorkshop::ZapTableBtnClick(TObject*) {
  if (!DataTable || !DataTable->Active()) return;
  if (!qxfw::ShowConfirm("", Msg(57), 1)) return;
  Guarded([&] {
    DataTable->Zap();
    qxfw::ShowInfo(Msg(58));
  });
}

void TQXDatabaseWorkshop::MenuItemClick(TObject* Sender) {
  if (auto* I = dynamic_cast<TMenuItem*>(Sender)) RunCommand(I->Name());
}

// ---- listings ----

std::string TQXDatabaseWorkshop::TableListing(TTableNode* Node) {
  // Works from the definitions already in the node and does not load them, so both export methods
  // expand the table first.
  const std::string Db = Node->Database()->Caption();
  bool IsSQL = Node->Database()->IsSQLBased();
  std::string TableName = Node->Caption();
  // If the node has a driver table, the name from there is used in the heading and the dictionary
  // lookups in place of the caption.
  if (Node->DriverTable) Node->DriverTable->GetTableName(TableName);
  std::string Out;
  auto Emit = [&](const std::string& L) { Out += L + "\r\n"; };
  const std::string Rule(80, '-');
  Emit("[" + TableName + "]:" + GetDictTableAlias(Db, TableName, IsSQL));
  Emit(Rule);
  std::string L = "FieldName";
  // Field columns begin at 0, 22, 32, 42 and 52, index columns at 0, 22, 54, 68 and 80, and
  // headings and rows must use the same numbers. PadTo never cuts, so an overlong text pushes the
  // rest of its line to the right.
  PadTo(L, 22);
  L += "Type";
  PadTo(L, 32);
  L += "Width";
  PadTo(L, 42);
  L += "Decimal";
  PadTo(L, 52);
  Emit(L + "Caption" + std::string(13, ' '));
  for (int I = 0; I < Node->FieldDefs.GetCount(); ++I) {
    const TQXFieldDef* D = Node->FieldDefs.GetItem(I);
    char Letter = WorkshopTypeLetter(D->Type);
    L = D->Name;
    PadTo(L, 22);
    L += Letter;
    PadTo(L, 32);
    if (Letter == 'C' || Letter == 'N') L += std::to_string(D->Width);
    PadTo(L, 42);
    if (Letter == 'N' && D->Decimals > 0) L += std::to_string(D->Decimals);
    PadTo(L, 52);
    Emit(L + GetDictFieldAliasOnly(Db, TableName, D->Name, IsSQL));
  }
  Emit(Rule);
  L = "IndexName";
  PadTo(L, 22);
  L += "IndexField";
  PadTo(L, 54);
  L += "Unique";
  PadTo(L, 68);
  L += "AS/DS";
  PadTo(L, 80);
  Emit(L + "Caption");
  for (int I = 0; I < Node->IndexDefs.Count(); ++I) {
    const TIndexDef* D = Node->IndexDefs.Items(I);
    L = IndexName(D);
    PadTo(L, 22);
    L += IndexKey(D);
    PadTo(L, 54);
    L += D->Options().Contains(ixUnique) ? "Y" : "N";
    PadTo(L, 68);
    L += D->Options().Contains(ixDescending) ? "D" : "A";
    PadTo(L, 80);
    // The lookup takes the index's own name and not the marker that IndexName shows for a nameless
    // primary index.
    Emit(L + GetDictIndexAliasOnly(Db, TableName, D->Name(), IsSQL));
  }
  return Out;
}

namespace {
// A new file (replacing one that exists), closed whatever happens.
class TListingFile {
 public:
  explicit TListingFile(const std::string& Path) {
    if (!qx::fileio::Create(file_, Path, false)) throw Exception("Cannot create " + Path);
  }
  ~TListingFile() { qx::fileio::Close(file_); }
  void Write(const std::string& Text) {
    if (!qx::fileio::Write(file_, Text.data(), Text.size())) throw Exception("Cannot write the listing");
  }

 private:
  qx::fileio::File file_;
};
} // namespace

void TQXDatabaseWorkshop::ExportTableListing(TTableNode* Node, const std::string& FileName) {
  // Expanding comes before the file is made, so if it fails, an existing listing is not replaced.
  Node->Expand();
  TListingFile F(FileName);
  F.Write(TableListing(Node));
}

void TQXDatabaseWorkshop::ExportDatabaseListing(TDatabaseNode* Node, const std::string& FileName) {
  Node->Expand();
  TListingFile F(FileName);
  TFreeAtEnd<TProgressForm> Progress(new TProgressForm(nullptr));
  Progress->ProgressBar1->SetMax(Node->ChildCount());
  Progress->Show();
  for (int I = 0; I < Node->ChildCount(); ++I) {
    if (auto* T = dynamic_cast<TTableNode*>(Node->Child(I))) {
      // Tables are expanded as the loop reaches them. An exception here ends the export, and the
      // file keeps the tables written so far.
      T->Expand();
      F.Write(TableListing(T) + std::string(80, '=') + "\r\n");
    }
    Progress->ProgressBar1->SetPosition(I + 1);
    // The loop keeps the thread busy, so messages are handled here to let the progress window
    // paint.
    Application->ProcessMessages();
  }
}

// ---- commands ----

void TQXDatabaseWorkshop::RunCommand(const std::string& Name) {
  // Runs the command for the selected node. The branches check the node's kind, and many its
  // state, and return without a message if it does not fit. Guarded around the whole turns
  // exceptions into an error dialog.
  TDBNode* Node = SelectedNode();
  // Tag is never read; its pointer type alone tells which node class to make.
  auto NewChild = [&](TDBNode* Parent, auto* Tag, const std::string& Caption) {
    using T = std::remove_pointer_t<decltype(Tag)>;
    TTreeNode* N = TreeView->Items()->AddChild(Parent->TreeNode, Caption);
    return TDBNode::Make<T>(N, Parent);
  };
  // Call this only when state and links of the new node are set, because selecting it fills the
  // pages from them. The caption edit comes last, on the selected node.
  auto Finish = [&](TDBNode* N) {
    N->TreeNode->Expand(false);
    TreeView->SetSelected(N->TreeNode);
    StartCaptionEdit(N->TreeNode);
  };
  Guarded([&] {
    if (Name == "QuitItem") {
      Close();
    } else if (Name == "ApplyItem" && Node) {
      // The branches for Apply, Cancel, Refresh and Unload do not touch Node after the call, so it
      // does not matter to them whether the node survives it.
      Node->Apply();
    } else if (Name == "CancelItem" && Node) {
      Node->Cancel();
    } else if (Name == "RefreshItem" && Node) {
      Node->Refresh();
    } else if (Name == "CloseItem" && Node) {
      Node->Unload();
    } else if (Name == "NewDatabaseItem") {
      auto* S = dynamic_cast<TServerNode*>(Node);
      if (!S) return;
      std::string Names;
      QXCheck(S->Server->GetDriverNames(Names));
      TStringList Drivers;
      Drivers.SetText(Names);
      if (Drivers.Count() == 0) throw Exception(Msg(55));
      std::string Type = Drivers[0];
      // A single driver needs no question. With several, a cancelled choice returns before any
      // node has been made.
      if (Drivers.Count() > 1 && !SelectDatabaseType("", Drivers[0], &Drivers, Type)) return;
      auto* D = NewChild(S, static_cast<TDatabaseNode*>(nullptr), "<New Database>");
      D->Server = S->Server;
      D->SetState(dnsNew);
      D->DriverName = Type;
      Finish(D);
    } else if (Name == "ModifyDatabaseItem" || Name == "DelDatabaseItem") {
      auto* D = dynamic_cast<TDatabaseNode*>(Node);
      if (!D || D->State != dnsUnchanged || !D->AncestorsUnchanged()) return;
      if (Name == "ModifyDatabaseItem") {
        D->SetState(dnsChanged);
        // Needed besides the state, because NodeEditable and GridSelectCell go by Modifying for a
        // database that is not new.
        D->SetModifying(true);
      } else {
        D->SetState(dnsDeleted);
      }
    } else if (Name == "NewTableItem") {
      auto* D = dynamic_cast<TDatabaseNode*>(Node);
      if (!D || D->State != dnsUnchanged) return;
      D->TreeNode->Expand(false);
      auto* T = NewChild(D, static_cast<TTableNode*>(nullptr), "<New Table>");
      T->SetState(dnsNew);
      Finish(T);
    } else if (Name == "DeleteTableItem") {
      if (auto* T = dynamic_cast<TTableNode*>(Node); T && T->State == dnsUnchanged) T->SetState(dnsDeleted);
    } else if (Name == "NewFieldItem") {
      auto* Fs = dynamic_cast<TFieldsNode*>(Node);
      if (!Fs || Fs->State == dnsDeleted) return;
      Fs->Expand();
      auto* F = NewChild(Fs, static_cast<TFieldDefNode*>(nullptr), "<New Field>");
      F->Table = Fs->TableNode;
      // -1 means that no definition of the table stands behind the node; the fill methods test for
      // it before they index FieldDefs.
      F->DefIndex = -1;
      F->SetState(dnsNew);
      Finish(F);
    } else if (Name == "ModifyFieldItem" || Name == "DelFieldItem") {
      auto* F = dynamic_cast<TFieldDefNode*>(Node);
      if (F && F->State == dnsUnchanged) F->SetState(Name == "ModifyFieldItem" ? dnsChanged : dnsDeleted);
    } else if (Name == "NewIndexItem") {
      auto* Is = dynamic_cast<TIndexesNode*>(Node);
      if (!Is || (Is->State != dnsUnchanged && Is->State != dnsChanged)) return;
      TTableNode* T = Is->TableNode;
      if (T->State != dnsUnchanged && T->State != dnsChanged) return;
      // The table and then its index branch are marked as changed before the node is added.
      // FillIndexesInfo draws an unchanged branch from IndexDefs alone, where the new index would
      // be missing.
      if (T->State == dnsUnchanged) T->SetState(dnsChanged);
      if (Is->State == dnsUnchanged) Is->SetState(dnsChanged);
      Is->Expand();
      auto* X = NewChild(Is, static_cast<TIndexDefNode*>(nullptr), "<New Index>");
      X->Table = T;
      X->SetState(dnsNew);
      X->DefIndex = -1;
      Finish(X);
    } else if (Name == "ModifyIndexItem" || Name == "DelIndexItem") {
      auto* X = dynamic_cast<TIndexDefNode*>(Node);
      if (X && X->State == dnsUnchanged) X->SetState(Name == "ModifyIndexItem" ? dnsChanged : dnsDeleted);
    } else if (Name == "ExportTableItem") {
      auto* T = dynamic_cast<TTableNode*>(Node);
      if (!T) return;
      T->Expand();
      if (dlgSave->Execute()) ExportTableListing(T, dlgSave->FileName);
    } else if (Name == "ExportDBItem") {
      auto* D = dynamic_cast<TDatabaseNode*>(Node);
      if (!D) return;
      D->Expand();
      if (dlgSave->Execute()) ExportDatabaseListing(D, dlgSave->FileName);
    } else if (Name == "ResetTableIndexItem") {
      auto* T = dynamic_cast<TTableNode*>(Node);
      if (!T) return;
      {
        // The extra table object lives only in this block, so it is freed before Refresh runs on
        // the node.
        TFreeAtEnd<TQXTable> Table(new TQXTable(nullptr));
        Table->SetOpenMode(omManual);
        Table->SetDatabaseName(T->Database()->Caption());
        Table->SetTableName(T->Caption());
        Table->CheckProductionIndex(true);
      }
      T->Refresh();
    } else if (Name == "SaveStrucItem") {
      auto* D = dynamic_cast<TDatabaseNode*>(Node);
      if (!D) return;
      D->Expand();
      if (dlgSave->Execute()) ExportDatabaseStructure(D->Caption(), dlgSave->FileName, true);
    } else if (Name == "RestrucDbItem") {
      auto* D = dynamic_cast<TDatabaseNode*>(Node);
      if (!D) return;
      D->Expand();
      if (!dlgOpen->Execute()) return;
      // The node shows the database as it is afterwards, also when the import failed.
      try {
        ImportDatabaseStructure(D->Caption(), dlgOpen->FileName, true);
      } catch (...) {
        D->Refresh();
        throw;
      }
      D->Refresh();
    }
  });
}

void ShowDatabaseWorkshop() {
  if (!Current) {
    InitApplication();
    // Current gets the pointer only when the constructor has returned, so DatabaseWorkshop still
    // gives null while the tree is first built.
    Current = new TQXDatabaseWorkshop(Application);
  }
  Current->Show();
  Current->BringToFront();
}

// Does not create the window; null means that none is open.
TQXDatabaseWorkshop* DatabaseWorkshop() { return Current; }

} // namespace qxdbw
