#include "dbtools/packwin.h"

#include <fnmatch.h>

#include <algorithm>
#include <memory>

#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "dbtools/datadict.h"
#include "dbtools/progform.h"
#include "dbtools/waitcursor.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstrgrid.h"
#include "rtl/sysutils.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/dialogs.h"
#include "ui/panel.h"
#include "ui/splitter.h"
#include "ui/stdctrls.h"

QX_BEGIN_CLASS(TPackForm, "PackWin")
QX_END_CLASS(TPackForm)

namespace {

// FormCreate reads these rows by offset: 2 to 4 become the column titles and 5 to 7 the button
// captions, so both runs must stay consecutive and in this order.
void ListRows(const qxfw::TAddMessageRow& add) {
  add(1, "capPackWin", "DataBase Name: %s");
  add(2, "titleTableName", "Table Name");
  add(3, "titleChineseName", "Chinese Name");
  add(4, "titleLastPackDate", "Last Pack Date");
  add(5, "capPack", "Pack");
  add(6, "capPackAll", "Pack All");
  add(7, "capCloseForm", "Exit");
  add(8, "msgTotalRecNum", "Total %d Record(s)");
  add(9, "msgPackSucceeded", "Pack Succeeded");
  add(10, "msgPackFailed", "Pack Failed");
  add(11, "msgTableIsOpened", "Table Already Opened");
  add(12, "msgTableIsClosed", "Table Already Closed");
  add(13, "msgCanNotOpenTableExcl", "Can not Open Table Exclusive");
  add(14, "msgNoDataBaseNameSpecified", "No DataBase Name Specified");
  add(15, "msgCanNotOpenDataBase", "Can not Open Database %s");
  add(16, "msgNoTableInDataBase", "No Table In %s");
}

const qxfw::TMessageSectionRegistrar registrar("PackWin", kPackWinSection, ListRows);

std::string Msg(int Id) { return qxfw::MsgText(kPackWinSection, Id); }
std::string MsgFmt(int Id, const std::string& Arg) { return qxfw::FormatMessage(kPackWinSection, Id, {Arg}); }

// Shown in the grid for a missing alias or pack date; PackDates keeps the empty string instead.
const char* const kNoValue = "********";

// The form constructed last, or null; PackTables uses it to learn whether its form still exists
// after the modal loop.
TPackForm* PackForm = nullptr;
std::string PackDatabase;

// With no Owner the unique_ptr holds the table; with one, the guard below frees it as soon as
// packing ends, also on an exception. Errors pass through to the caller, which records the table
// as failed.
void PackOne(TComponent* Owner, const std::string& DatabaseName, const std::string& TableName) {
  std::unique_ptr<TQXTable> Owned;
  TQXTable* T = new TQXTable(Owner);
  if (!Owner) Owned.reset(T);
  struct TFree {
    TQXTable* T;
    bool Owned;
    ~TFree() {
      if (!Owned) T->Free();
    }
  } Free{T, Owned != nullptr};
  T->SetDatabaseName(DatabaseName);
  T->SetTableName(TableName);
  T->Pack();
}

// The first line of a remark replaced by Date (added when the remark is empty).
std::string WithPackDate(const std::string& Remark, const std::string& Date) {
  if (Remark.empty()) return Date;
  size_t End = Remark.find_first_of("\r\n");
  // A remark "D1\r\nnote" with Date "D2" becomes "D2\r\nnote"; without a line break the whole
  // remark is replaced.
  return Date + (End == std::string::npos ? std::string() : Remark.substr(End));
}

std::string FirstLine(const std::string& Text) { return Text.substr(0, Text.find_first_of("\r\n")); }

} // namespace

TPackForm* CurrentPackForm() { return PackForm; }
const std::string& CurrentPackDatabase() { return PackDatabase; }
void SetCurrentPackDatabase(const std::string& Name) { PackDatabase = UpperCase(Trim(Name)); }

// An empty mask opens the window, a mask with ? or * packs the matching tables, and anything else
// is taken as one literal table name. A blank database name only shows a message. In the two
// direct routes failures are collected and raised as one exception at the end.
void PackTables(const std::string& DatabaseName, const std::string& TableMask) {
  if (Trim(DatabaseName).empty()) {
    ShowMessage(Msg(14));
    return;
  }
  std::string Mask = Trim(TableMask);
  if (Mask.empty()) {
    SetCurrentPackDatabase(DatabaseName);
    auto* F = new TPackForm(Application);
    F->ShowModal();
    // If the form was destroyed while it was shown, its destructor has already reset PackForm, so
    // the comparison prevents a second free.
    if (PackForm == F) F->Free();
    return;
  }
  bool Many = Mask.find_first_of("?*") != std::string::npos;
  std::vector<std::string> Failed;
  if (Many) {
    SetCurrentPackDatabase(DatabaseName);
    // Freeing the form clears PackDatabase, so the packing loop needs its own copy.
    const std::string Database = PackDatabase;
    // This form is never shown: its constructor loads and sorts the table names, which is all that
    // is wanted here. If the list can't be read, the constructor reports that itself.
    auto* F = new TPackForm(Application);
    std::vector<std::string> Names;
    // Case is ignored, so "cust*" matches "CUST01.DBF".
    for (int I = 0; I < F->TableNames.Count(); ++I)
      if (Mask == "*" || fnmatch(Mask.c_str(), F->TableNames[I].c_str(), FNM_CASEFOLD) == 0)
        Names.push_back(F->TableNames[I]);
    F->Free();
    auto* Progress = new TProgressForm(Application);
    Progress->ProgressBar1->SetMax(static_cast<int>(Names.size()));
    Progress->Show();
    for (size_t I = 0; I < Names.size(); ++I) {
      // A failing table is noted and the loop goes on with the next one. ProcessMessages lets the
      // progress window repaint between tables.
      try {
        PackOne(nullptr, Database, Trim(Names[I]));
        Progress->ProgressBar1->SetPosition(static_cast<int>(I));
        if (Application) Application->ProcessMessages();
      } catch (...) { Failed.push_back(Names[I]); }
    }
    Progress->Free();
  } else {
    // A single pack reports no progress, so the bar only takes fixed positions before and after
    // it.
    TWaitCursor Wait;
    auto* Progress = new TProgressForm(Application);
    Progress->ProgressBar1->SetMax(100);
    Progress->Show();
    Progress->ProgressBar1->SetPosition(0);
    Progress->ProgressBar1->SetPosition(50);
    try {
      PackOne(nullptr, Trim(DatabaseName), Mask);
    } catch (...) { Failed.push_back(Mask); }
    Progress->ProgressBar1->SetPosition(51);
    Progress->ProgressBar1->SetPosition(99);
    Progress->Free();
  }
  if (Failed.empty()) return;
  std::string List;
  for (const std::string& N : Failed) List += (List.empty() ? "" : ", ") + N;
  throw Exception(Format("Pack %s failed.", {List}));
}

// ---- The window ----

TPackForm::TPackForm(TComponent* AOwner) : TForm(AOwner, 0), Manager(GetDefaultDatabaseManager()) {
  SetName("PackForm");
  SetPosition(poScreenCenter);
  SetClientWidth(560);
  SetClientHeight(340);
  // From here CurrentPackForm returns this form, even before its table list is loaded.
  PackForm = this;

  ButtonPanel = new TPanel(this);
  ButtonPanel->SetName("ButtonPanel");
  ButtonPanel->SetAlign(alBottom);
  ButtonPanel->SetParent(this);
  ButtonPanel->OnResize = TNotifyEvent::Bind<&TPackForm::ButtonPanelResize>(this);
  auto MakeButton = [&](const char* Name, TNotifyEvent Click) {
    auto* B = new TButton(ButtonPanel);
    B->SetName(Name);
    B->OnClick = Click;
    B->SetParent(ButtonPanel);
    return B;
  };
  Pack = MakeButton("Pack", TNotifyEvent::Bind<&TPackForm::PackClick>(this));
  PackAll = MakeButton("PackAll", TNotifyEvent::Bind<&TPackForm::PackAllClick>(this));
  CloseForm = MakeButton("CloseForm", TNotifyEvent::Bind<&TPackForm::CloseFormClick>(this));

  GridPanel = new TPanel(this);
  GridPanel->SetName("GridPanel");
  GridPanel->SetAlign(alLeft);
  GridPanel->SetWidth(360);
  GridPanel->SetParent(this);
  Grid = new qxfw::TNewStringGrid(GridPanel);
  Grid->SetName("Grid");
  Grid->SetColCount(3);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  Grid->SetRowCount(2);
  Grid->SetOptions(Grid->Options() + TGridOptions{goRowSelect, goColSizing});
  Grid->SetParent(GridPanel);
  Grid->SetColWidths(0, 120);
  Grid->SetColWidths(1, 120);
  Grid->OnColWidthsChanged = TNotifyEvent::Bind<&TPackForm::GridColWidthsChanged>(this);
  GridPanel->OnResize = TNotifyEvent::Bind<&TPackForm::GridPanelResize>(this);
  Grid->OnSelectCell = TSelectCellEvent::Bind<&TPackForm::GridSelectCell>(this);

  Splitter = new TSplitter(this);
  Splitter->SetName("Splitter");
  Splitter->SetAlign(alLeft);
  Splitter->SetParent(this);
  RightPanel = new TPanel(this);
  RightPanel->SetName("RightPanel");
  RightPanel->SetAlign(alClient);
  RightPanel->SetParent(this);
  Memo = new TMemo(RightPanel);
  Memo->SetName("Memo");
  Memo->SetReadOnly(true);
  Memo->SetScrollBars(ssVertical);
  Memo->SetParent(RightPanel);
  RightPanel->OnResize = TNotifyEvent::Bind<&TPackForm::RightPanelResize>(this);
  // The panels were sized before their handlers were bound, so the first layout is run by hand.
  GridPanelResize(GridPanel);
  RightPanelResize(RightPanel);

  OnShow = TNotifyEvent::Bind<&TPackForm::FormShow>(this);
  OnActivate = TNotifyEvent::Bind<&TPackForm::FormActivate>(this);
  OnClose = TCloseEvent::Bind<&TPackForm::FormClose>(this);
  // Must come last, since it fills the grid and sizes the buttons created above.
  FormCreate();
}

// Saves the pack dates that PackRows put into the dictionary; an error is swallowed because a
// destructor must not throw. The shared form pointer and database name are cleared only if they
// still belong to this form.
TPackForm::~TPackForm() {
  try {
    SaveDataDictionary();
  } catch (...) {}
  qxfw::UnregisterStateChangeControl(this);
  if (PackForm == this) {
    PackForm = nullptr;
    PackDatabase.clear();
  }
}

// CloseOnShow starts true and is cleared only after a non-empty table list has been loaded. Each
// early return therefore leaves a form that closes itself when shown.
void TPackForm::FormCreate() {
  qxfw::RegisterStateChangeControl(this);
  SetCaption(MsgFmt(1, PackDatabase));
  for (int C = 0; C < 3; ++C)
    if (!Msg(C + 2).empty()) Grid->SetCells(C, 0, Msg(C + 2));
  TButton* Buttons[] = {Pack, PackAll, CloseForm};
  for (int I = 0; I < 3; ++I)
    if (!Msg(I + 5).empty()) Buttons[I]->SetCaption(Msg(I + 5));
  TControl* Same[] = {Pack, PackAll, CloseForm};
  qxfw::SameSizeButtons(Same);
  ButtonPanel->SetClientHeight(Pack->Height() + 20);
  ButtonPanelResize(ButtonPanel);
  FirstActivation = true;
  CloseOnShow = true;
  ErrorText.clear();

  std::vector<std::string> Names;
  try {
    Variant V;
    QXCheck(Manager->GetServer("")->GetTableNames(PackDatabase, V));
    VarArrayToStrings(V, &TableNames);
  } catch (const std::exception&) {
    ErrorText = MsgFmt(15, PackDatabase);
    MessageDlg(ErrorText, mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Sorting must happen before the parallel lists are filled, or their indexes would no longer
  // match. A record count of -1 means not counted yet.
  TableNames.Sort();
  RecordCounts.assign(static_cast<size_t>(TableNames.Count()), -1);
  // Keeps one row below the header even without tables: 0 tables give 2 rows, 5 tables give 6.
  Grid->SetRowCount(std::max(2, TableNames.Count() + 1));
  for (int I = 0; I < TableNames.Count(); ++I) {
    const std::string& Name = TableNames[I];
    Grid->SetCells(0, I + 1, Name);
    // The node can be null, and then alias and date count as empty. Setting 0 holds the alias, and
    // the first line of setting 7 the last pack date.
    TQXDictTable* Node = GetOrAddDictTable(PackDatabase, Name, false);
    std::string Alias = Node ? GetDictValue(Node->TableSetting, 0) : "";
    std::string Date = Node ? FirstLine(GetDictValue(Node->TableSetting, 7)) : "";
    Grid->SetCells(1, I + 1, Alias.empty() ? kNoValue : Alias);
    Grid->SetCells(2, I + 1, Date.empty() ? kNoValue : Date);
    PackDates.Add(Date);
    DictNodes.push_back(Node);
  }
  if (TableNames.Count() == 0) {
    ErrorText = MsgFmt(16, PackDatabase);
    MessageDlg(ErrorText, mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  CloseOnShow = false;
  ErrorText.clear();
}

void TPackForm::FormShow(TObject*) {
  if (CloseOnShow) Close();
}

// Activation can happen repeatedly, so the flag limits this to the first time. It shows either the
// error left by FormCreate or the record count of the first table.
void TPackForm::FormActivate(TObject*) {
  if (!FirstActivation) return;
  FirstActivation = false;
  if (Grid->CanFocus()) Grid->SetFocus();
  if (!ErrorText.empty()) {
    Memo->Lines()->Add(ErrorText);
    return;
  }
  bool Can = true;
  GridSelectCell(Grid, 0, 1, Can);
}

// The table is opened only on the first request and the count is then reused. If opening fails,
// the count stays -1, so the next selection tries again. Row 0 is the header and has no table.
void TPackForm::ShowRecordCount(int Row) {
  int I = Row - 1;
  if (I < 0 || I >= TableNames.Count()) return;
  Memo->Lines()->Clear();
  int& Count = RecordCounts[static_cast<size_t>(I)];
  if (Count < 0) {
    try {
      auto* T = new TQXTable(this);
      T->SetDatabaseName(PackDatabase);
      T->SetTableName(TableNames[I]);
      T->Open();
      Count = T->GetPhysicalRecordCount();
      T->Free();
    } catch (const std::exception&) { return; }
  }
  Memo->Lines()->Add(TableNames[I] + ":");
  Memo->Lines()->Add(qxfw::FormatMessage(kPackWinSection, 8, {int64_t(Count)}));
}

void TPackForm::GridSelectCell(TObject*, int, int ARow, bool&) { ShowRecordCount(ARow); }

void TPackForm::PackRows(bool All) {
  Memo->Lines()->Clear();
  TWaitCursor Wait;
  // Without All the first and last row are both the selected one, so the loop runs once.
  int First = All ? 1 : Grid->Row(), Last = All ? TableNames.Count() : Grid->Row();
  for (int Row = First; Row <= Last; ++Row) {
    int I = Row - 1;
    if (I < 0 || I >= TableNames.Count()) continue;
    const std::string& Name = TableNames[I];
    try {
      PackOne(this, PackDatabase, Name);
    } catch (const std::exception&) {
      Memo->Lines()->Add(Name + ":" + Msg(10));
      continue;
    }
    std::string Today = DateToStr(Date());
    // A second pack on the same day changes nothing here. Otherwise the grid, PackDates and the
    // dictionary are updated together, and the further lines of the remark are kept.
    if (Grid->Cells(2, Row) != Today) {
      Grid->SetCells(2, Row, Today);
      PackDates.Put(I, Today);
      if (TQXDictTable* Node = DictNodes[static_cast<size_t>(I)])
        SetDictValue(Node->TableSetting, 7, WithPackDate(GetDictValue(Node->TableSetting, 7), Today));
    }
    Memo->Lines()->Add(Name + ":" + Msg(9));
  }
  if (Grid->CanFocus()) Grid->SetFocus();
}

// The low byte of LParam is the old state and the high word the new one. The form closes when the
// state leaves 1 and 2: 0x00000002 (2 to 0) closes it, 0x00020001 (1 to 2) does not.
void TPackForm::StateChangeMessage(TMessage& Message) {
  uint8_t Old = static_cast<uint8_t>(Message.LParam & 0xFF);
  uint8_t New = static_cast<uint8_t>((Message.LParam >> 16) & 0xFFFF);
  if (Message.WParam == 0 && (Old == 1 || Old == 2) && New != 1 && New != 2) Close();
}

// Spreads three buttons over four equal gaps: a width of 560 with buttons of 80 gives gaps of 80
// and left edges of 80, 240 and 400.
void TPackForm::ButtonPanelResize(TObject*) {
  int W = Pack->Width() + PackAll->Width() + CloseForm->Width();
  int Gap = (ButtonPanel->ClientWidth() - W) / 4;
  int Top = (ButtonPanel->ClientHeight() - Pack->Height()) / 2;
  int Left = Gap;
  for (TButton* B : {Pack, PackAll, CloseForm}) {
    B->SetBounds(Left, Top, B->Width(), B->Height());
    Left += B->Width() + Gap;
  }
}

void TPackForm::GridPanelResize(TObject*) {
  // Setting widths can call GridColWidthsChanged, which returns while this flag is set. The guard
  // clears it on the early return too.
  FSizingColumns = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } Done{FSizingColumns};
  Grid->SetBounds(5, 5, GridPanel->ClientWidth() - 10, GridPanel->ClientHeight() - 10);
  const int W = Grid->ClientWidth();
  int Widths[3] = {Grid->ColWidths(0), Grid->ColWidths(1), Grid->ColWidths(2)};
  // While the first two columns fit, only the last one changes: W = 340 with 120 and 120 gives it
  // 99. With W = 200 and widths 120, 120 and 99, the shares below become 70, 70 and 59.
  if (W - Widths[0] - Widths[1] >= 5) {
    Grid->SetColWidths(2, W - Widths[0] - Widths[1] - 1);
    return;
  }
  // The first two shrink in proportion to their share; the last takes the rest.
  const int Total = std::max(1, Widths[0] + Widths[1] + Widths[2]);
  int Placed = 0;
  for (int I = 0; I < 2; ++I) {
    int C = std::min(Widths[I] * W / Total, W - 12);
    if (Placed + C > W - 12 + 5 * I) C = 5;
    Grid->SetColWidths(I, C);
    Placed += C;
  }
  Grid->SetColWidths(2, std::max(5, W - Placed - 1));
}

void TPackForm::GridColWidthsChanged(TObject*) {
  if (FSizingColumns) return;
  FSizingColumns = true;
  const int W = Grid->ClientWidth();
  // The inner max keeps the upper bound from falling below 5, as std::clamp requires. With W =
  // 340, a column dragged to 400 is cut to 328.
  for (int I = 0; I < 2; ++I) Grid->SetColWidths(I, std::clamp(Grid->ColWidths(I), 5, std::max(5, W - 12)));
  Grid->SetColWidths(2, std::max(5, W - Grid->ColWidths(0) - Grid->ColWidths(1) - 1));
  FSizingColumns = false;
}

void TPackForm::RightPanelResize(TObject*) {
  Memo->SetBounds(5, 5, RightPanel->ClientWidth() - 10, RightPanel->ClientHeight() - 10);
}
