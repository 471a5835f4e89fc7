// The Command Data Manager.
#include "shell/cmdmanform.h"

#include <algorithm>

#include "host/syntaxtable.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/dialogparts.h"
#include "ui/dialogs.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"
#include "ui/tabs.h"

namespace qxshell {

// Edits two tables of the shared command data manager, syntax rows and define rows, in one
// two-column grid with a tab for each. The manager holds the data; the grid is a copy that
// ShowTable fills and CommitCurrentCell writes back one cell at a time, when a cell or the grid is
// left, the tab changes, or a save, export or reset starts. FLoading keeps what the grid reports
// during filling from being written back. Save, import and reset also change the stored record,
// and the user is then told that a restart is needed.
QX_IMPLEMENT_CLASS(TQXCmdManForm, "QXCmdMan")

namespace {

// The first column is the id that T takes, so T(7) is the reset question; renumbering a row means
// changing the calls that use it.
constexpr qxfw::TMessageRow kRows[] = {
    {0, "Caption", "QX 2.0 Command Data Manager"},
    {1, "capSave", "Save"},
    {2, "capCancel", "Cancel"},
    {3, "capExport", "Export..."},
    {4, "capImport", "Import..."},
    {5, "capReset", "Reset"},
    {6, "msgRestart", "Changing the command data will not be effective until next startup."},
    {7, "msgReset", "Sure to clear all custom command data and use system default command data?"},
    {8, "msgBackup", "All the custom command data will be lost!Backup these custom command data?"},
    {9, "dlgExport", "Export To a Command Data File..."},
    {10, "dlgImport", "Import From a Command Data File..."},
    {11, "capCommand", "Command"},
    {12, "capDefine", "Define"},
};
void Rows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kRows) add(r.id, r.tag, r.text);
}
const qxfw::TMessageSectionRegistrar regCommandManager("CommandManager", kCommandManagerSection, Rows);

std::string T(int Id) { return qxfw::MsgText(kCommandManagerSection, Id); }

struct CommandsInit {
  CommandsInit() {
    qxfw::RegisterMenuCommand("menuViewCommandManager", "", [](TObject*) { ShowCommandManager(); });
  }
} commandsInit;

} // namespace

TQXCmdManForm::TQXCmdManForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("QXCmdManForm");
  SetPosition(poScreenCenter);
  SetBorderIcons({biSystemMenu});
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Font()->SetName(Env->SysFont().GetName());
    Font()->SetCharset(Env->SysFont().GetCharset());
  }
  SetCaption(T(0));

  ButtonPanel = MakeControl<TPanel>(this, this, "ButtonPanel");
  ButtonPanel->SetCaption("");
  ButtonPanel->SetAlign(alBottom);
  Tabs = MakeControl<TTabSet>(this, this, "Tabs");
  Tabs->SetAlign(alBottom);
  Tabs->SetHeight(22);
  // The tab order fixes the table numbers: TabChange passes the tab index straight on, so 0 is
  // syntax and 1 is define.
  Tabs->Tabs()->Add(T(11));
  Tabs->Tabs()->Add(T(12));
  Tabs->OnChange = TTabChangeEvent::Bind<&TQXCmdManForm::TabChange>(this);
  Grid = MakeManagerGrid(this, this,
                         {TSelectCellEvent::Bind<&TQXCmdManForm::GridSelectCell>(this),
                          TNotifyEvent::Bind<&TQXCmdManForm::GridExit>(this), TKeyEvent::Bind<&TQXCmdManForm::GridKeyDown>(this),
                          TDrawCellEvent::Bind<&TQXCmdManForm::GridDrawCell>(this)});
  Grid->SetColWidths(0, 232);
  Grid->SetColWidths(1, 248);

  // The captions follow the order in which the buttons are taken below, so T(4), Import, stands
  // before T(3), Export.
  const TManagerButtons Buttons =
      MakeManagerButtons(ButtonPanel, this, {T(1), T(2), T(4), T(3), T(5)}, TNotifyEvent::Bind<&TQXCmdManForm::SaveClick>(this),
                         TNotifyEvent::Bind<&TQXCmdManForm::ImportClick>(this), TNotifyEvent::Bind<&TQXCmdManForm::ExportClick>(this),
                         TNotifyEvent::Bind<&TQXCmdManForm::ResetClick>(this));
  btnSave = Buttons[0];
  btnCancel = Buttons[1];
  btnImport = Buttons[2];
  btnExport = Buttons[3];
  btnReset = Buttons[4];

  // Room for both columns, 232 + 248 + 3 + 4 = 487 plus the scroll bar, or for the five buttons
  // and 60 pixels of gaps if that is wider.
  SetClientWidth(std::max(Grid->ColWidths(0) + Grid->ColWidths(1) + 3 + TCustomGrid::ScrollBarSize + 4,
                          5 * btnSave->Width() + 60));
  SetClientHeight(360);
  Relayout();
  Fill();
}

// The controls go after this body: what they report while going changes nothing.
TQXCmdManForm::~TQXCmdManForm() {
  FLoading = true;
  FTabsLocked = true;
}

qxhost::TQXCommandDataMan* TQXCmdManForm::Data() const { return qxhost::GetCommandDataMan(); }

int TQXCmdManForm::RowCount(int Table) const {
  qxhost::TQXCommandDataMan* D = Data();
  if (!D) return 0;
  return Table == 0 ? D->GetSyntaxCount() : D->GetDefineCount();
}

std::string TQXCmdManForm::StoredText(int Table, int Row, int Col) const {
  qxhost::TQXCommandDataMan* D = Data();
  // Row counts from 0 and is one less than the grid row; a row out of range gives an empty text.
  if (!D || Row < 0 || Row >= RowCount(Table)) return "";
  if (Table == 0) return Col == 0 ? D->GetSyntaxName(Row) : D->GetSyntaxValue(Row);
  return Col == 0 ? D->GetDefineName(Row) : D->GetDefineValue(Row);
}

void TQXCmdManForm::Fill() {
  // A stored record that cannot be read leaves the default rows in the
  // command data manager: the error is shown and they are edited.
  try {
    Data();
  } catch (const std::exception& E) { qxfw::ShowError(E.what()); }
  // ShowTable starts with a commit. With FLoading set that commit is skipped; otherwise, after an
  // import or a reset, the old text of the current cell would overwrite the new data.
  FLoading = true;
  try {
    // Setting the tab index can raise TabChange, which would fill the grid an extra time; the lock
    // makes it return at once.
    FTabsLocked = true;
    Tabs->SetTabIndex(0);
    FTabsLocked = false;
    FTable = 0;
    ShowTable(0);
  } catch (...) {
    FTabsLocked = false;
    FLoading = false;
    throw;
  }
  FLoading = false;
}

void TQXCmdManForm::ShowTable(int Table) {
  // The commit writes to the table named by FTable, so it has to come before FTable is changed.
  CommitCurrentCell();
  // The earlier value is restored at the end, not simply false, because Fill calls this with
  // loading already on and clears it itself.
  const bool WasLoading = FLoading;
  FLoading = true;
  FTable = Table;
  Grid->HideEditor();
  const int Count = RowCount(Table);
  if (Count > 0) {
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    // Grid row 0 is the heading and data row n stands in grid row n + 1: three records give a row
    // count of 4.
    Grid->SetRowCount(Count + 1);
    for (int Row = 0; Row < Count; ++Row) {
      Grid->SetCells(0, Row + 1, StoredText(Table, Row, 0));
      Grid->SetCells(1, Row + 1, StoredText(Table, Row, 1));
    }
  } else {
    // An empty table still shows one blank row, but it cannot be edited, and CommitCurrentCell
    // turns it down because data row 0 is not below a count of 0.
    Grid->SetOptions(Grid->Options() - TGridOptions{goEditing});
    Grid->SetRowCount(2);
    Grid->SetCells(0, 1, "");
    Grid->SetCells(1, 1, "");
  }
  FitTwoColumns(Grid);
  Grid->SetTopRow(1);
  Grid->SetCol(0);
  Grid->SetRow(1);
  Grid->Invalidate();
  FLoading = WasLoading;
}

void TQXCmdManForm::CommitCurrentCell() {
  if (FLoading || !Grid) return;
  qxhost::TQXCommandDataMan* D = Data();
  const int Row = Grid->Row() - 1, Col = Grid->Col();
  if (!D || Grid->Row() < 1 || Row >= RowCount(FTable)) return;
  const std::string Text = Grid->Cells(Col, Row + 1);
  if (FTable == 0) {
    if (Col == 1)
      D->SetSyntaxValue(Row, Text);
    else
      D->SetSyntaxName(Row, Text);
  } else {
    if (Col == 1)
      D->SetDefineValue(Row, Text);
    else
      D->SetDefineName(Row, Text);
  }
}

void TQXCmdManForm::TabChange(TObject*, int NewTab, bool&) {
  if (FTabsLocked || NewTab < 0) return;
  ShowTable(NewTab);
}

// Leaving a cell commits it: a row's name edited before its value is kept
// as well as the value.
void TQXCmdManForm::GridSelectCell(TObject*, int ACol, int ARow, bool&) {
  // The grid still names the cell being left here, so CommitCurrentCell reads the old position;
  // selecting the same cell again writes nothing.
  if (ACol != Grid->Col() || ARow != Grid->Row()) CommitCurrentCell();
}

void TQXCmdManForm::GridExit(TObject*) { CommitCurrentCell(); }

void TQXCmdManForm::GridKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Escape drops an edit only while the cell editor is open; the cell then gets the manager's text
  // back. Otherwise the key passes on unchanged.
  if (Key != VK_ESCAPE || !Grid->EditorMode()) return;
  Grid->HideEditor();
  const int Row = Grid->Row() - 1;
  if (Row >= 0 && Row < RowCount(FTable)) Grid->SetCells(Grid->Col(), Row + 1, StoredText(FTable, Row, Grid->Col()));
  Key = 0;
}

void TQXCmdManForm::GridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
  if (ARow == 0) return;
  TCanvas* C = Grid->Canvas();
  TColor Back = clWhite;
  if (ARow == Grid->Row()) Back = ACol == 1 ? clYellow : clAqua;
  C->Brush().SetColor(Back);
  C->Font().SetColor(clBlack);
  C->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, Grid->Cells(ACol, ARow));
}

void TQXCmdManForm::Resize() {
  TForm::Resize();
  // Resizing can be reported while the constructor is still making controls. btnReset is assigned
  // last, so once it is set the other buttons exist too.
  if (btnReset) Relayout();
}

void TQXCmdManForm::Relayout() {
  ButtonPanel->SetHeight(btnSave->Height() + 20);
  TControl* Buttons[] = {btnSave, btnCancel, btnImport, btnExport, btnReset};
  qxfw::SpreadHorizontally(Buttons, ButtonPanel->ClientWidth());
  qxfw::SetControlsBound(Buttons, 10, qxfw::bwTop);
  FitTwoColumns(Grid);
}

void TQXCmdManForm::SaveClick(TObject*) {
  CommitCurrentCell();
  qxhost::TQXCommandDataMan* D = Data();
  if (!D) return;
  // The exception leaves before the modal result is set, so after a failed save the dialog stays
  // open with its data.
  if (!D->SaveToStore()) throw EFCreateError("Cannot create file %s", {qxfw::GetSystemStoreFile()});
  qxfw::ShowInfo(T(6));
  SetModalResult(mrOk);
}

void TQXCmdManForm::ExportTo(const std::string& FileName) {
  CommitCurrentCell();
  qxhost::TQXCommandDataMan* D = Data();
  if (D && !D->SaveToTextFile(FileName)) throw EFCreateError("Cannot create file %s", {FileName});
}

void TQXCmdManForm::ImportFrom(const std::string& FileName) {
  qxhost::TQXCommandDataMan* D = Data();
  if (!D) return;
  // The imported data is stored before the grid is refilled; if storing fails, the exception skips
  // both the refill and the restart message.
  D->ImportIniFile(FileName);
  if (!D->SaveToStore()) throw EFCreateError("Cannot create file %s", {qxfw::GetSystemStoreFile()});
  Fill();
  qxfw::ShowInfo(T(6));
}

bool TQXCmdManForm::ChooseAndExport() {
  const std::string File = ChooseIniFile(this, T(9), true);
  // False means that no file was chosen, which ResetClick takes as a reason to stop; a failed
  // write throws instead.
  if (File.empty()) return false;
  ExportTo(File);
  return true;
}

void TQXCmdManForm::ExportClick(TObject*) { ChooseAndExport(); }

void TQXCmdManForm::ImportClick(TObject*) {
  const std::string File = ChooseIniFile(this, T(10), false);
  if (!File.empty()) ImportFrom(File);
}

void TQXCmdManForm::ResetClick(TObject*) {
  CommitCurrentCell();
  if (!qxfw::ShowConfirm("", T(7), qxfw::ikWarning)) return;
  // A backup asked for but not written (its dialog cancelled) stops the
  // reset: nothing is lost that the user wanted kept.
  if (qxfw::ShowConfirm("", T(8), qxfw::ikQuestion) && !ChooseAndExport()) return;
  qxhost::TQXCommandDataMan* D = Data();
  if (!D) return;
  // The stored record goes first, then the manager's rows return to the defaults, and Fill shows
  // them.
  D->DeleteFromStore();
  D->SetDefaults();
  Fill();
  qxfw::ShowInfo(T(6));
}

void ShowCommandManager() {
  InitApplication();
  ShowModalAndFree(new TQXCmdManForm(Application));
}

} // namespace qxshell
