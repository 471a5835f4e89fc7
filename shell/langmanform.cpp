// The Message Manager.
#include "shell/langmanform.h"

#include <algorithm>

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
#include "ui/treeview.h"

namespace qxshell {

// Edits the program's message texts in a grid, one section at a time. Fill loads the sections into
// a TQXMessageManager and hangs each one on a tree node; choosing a node runs ShowSection, which
// copies that section into the grid. Edits travel back through CommitRow, which runs when a row,
// the grid or the section is left and before saving or exporting. FShown is the section the grid
// mirrors, and FFilling mutes the handlers while the form changes its own controls. Saving,
// importing and resetting each show the restart notice and close the dialog with mrOk.
QX_IMPLEMENT_CLASS(TLangManForm, "LangMan")

namespace {

// The first column is the id that T() looks up, so the numbers used in the code below, such as
// T(10) for the restart notice, must keep matching these rows.
constexpr qxfw::TMessageRow kRows[] = {
    {0, "Caption", "Qx 2.0 Message Manager"},
    {1, "capSave", "&Save"},
    {2, "capCancel", "&Cancel"},
    {3, "capImport", "&Import"},
    {4, "capExport", "&Export"},
    {5, "capReset", "&Reset"},
    {6, "capMessageTag", "Message Tag"},
    {7, "capMessageValue", "Message Value"},
    {8, "msgSureToClearAll", "Sure to clear all messages and use system default message?"},
    {9, "msgBackUpDataOrNot", "All the custom message data will be lost! Backup these custom message data?"},
    {10, "msgChangeWarning", "Changing the message setting will not be effective until next startup."},
    {11, "dlgImport", "Import From a Message File..."},
    {12, "dlgExport", "Export To a Message File..."},
};
void Rows(const qxfw::TAddMessageRow& add) {
  for (const auto& r : kRows) add(r.id, r.tag, r.text);
}
const qxfw::TMessageSectionRegistrar regMessageManager("MessageManager", kMessageManagerSection, Rows);

std::string T(int Id) { return qxfw::MsgText(kMessageManagerSection, Id); }

// The constructor of the static object registers the menu command during static initialization,
// before a main window binds its items.
struct CommandsInit {
  CommandsInit() {
    qxfw::RegisterMenuCommand("menuViewMessageManager", "", [](TObject*) { ShowMessageManager(); });
  }
} commandsInit;

void ChangeWarning() { qxfw::ShowMessageKind("", T(10), qxfw::ikNone); }

} // namespace

TLangManForm::TLangManForm(TComponent* AOwner)
    : TForm(AOwner, 0), FManager(std::make_unique<qxfw::TQXMessageManager>()) {
  SetName("LangManForm");
  SetPosition(poScreenCenter);
  SetBorderIcons({biSystemMenu, biMaximize});
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Font()->SetName(Env->SysFont().GetName());
    Font()->SetCharset(Env->SysFont().GetCharset());
  }
  SetCaption(T(0));
  OnClose = TCloseEvent::Bind<&TLangManForm::FormClose>(this);

  ButtonPanel = MakeControl<TPanel>(this, this, "ButtonPanel");
  ButtonPanel->SetCaption("");
  ButtonPanel->SetAlign(alBottom);
  Tree = MakeControl<TTreeView>(this, this, "Tree");
  Tree->SetAlign(alLeft);
  Tree->SetWidth(180);
  Tree->SetReadOnly(true);
  Tree->SetHideSelection(false);
  Tree->OnChange = TTVChangedEvent::Bind<&TLangManForm::TreeChange>(this);
  Grid = MakeManagerGrid(this, this,
                         {TSelectCellEvent::Bind<&TLangManForm::GridSelectCell>(this),
                          TNotifyEvent::Bind<&TLangManForm::GridExit>(this), TKeyEvent::Bind<&TLangManForm::GridKeyDown>(this),
                          TDrawCellEvent::Bind<&TLangManForm::GridDrawCell>(this)});
  Grid->SetColWidths(0, 160);

  // The five captions, the indices of the returned array and the assignments below share one
  // order. Cancel is the one button that gets no handler here.
  const TManagerButtons Buttons =
      MakeManagerButtons(ButtonPanel, this, {T(1), T(2), T(3), T(4), T(5)}, TNotifyEvent::Bind<&TLangManForm::SaveClick>(this),
                         TNotifyEvent::Bind<&TLangManForm::ImportClick>(this), TNotifyEvent::Bind<&TLangManForm::ExportClick>(this),
                         TNotifyEvent::Bind<&TLangManForm::ResetClick>(this));
  btnSave = Buttons[0];
  btnCancel = Buttons[1];
  btnImport = Buttons[2];
  btnExport = Buttons[3];
  btnReset = Buttons[4];

  // Room for five buttons plus 60 pixels for the gaps, but never under 640: buttons 100 wide give
  // 560, so 640 is used, while buttons 130 wide give 710.
  SetClientWidth(std::max(640, 5 * btnSave->Width() + 60));
  SetClientHeight(400);
  Relayout();
  Fill();
}

// The controls go after the manager: what they report while going changes nothing.
TLangManForm::~TLangManForm() {
  FFilling = true;
  FShown = nullptr;
}

// Turns a grid row into a message index of the shown section. With three messages FRowIndex holds
// -1, 0, 1, 2: grid row 2 gives 1, while the heading row and any row outside the list give -1.
int TLangManForm::RowIndex(int GridRow) const {
  return GridRow >= 0 && size_t(GridRow) < FRowIndex.size() ? FRowIndex[size_t(GridRow)] : -1;
}

void TLangManForm::Fill() {
  // Stays on while the tree is emptied and refilled, so that TreeChange ignores the selection
  // changes this causes. It goes off before the first node is selected, because that selection has
  // to reach ShowSection.
  FFilling = true;
  FShown = nullptr;
  FRowIndex.assign(size_t(Grid->RowCount()), -1);
  Tree->Items()->Clear();
  // A stored language that cannot be read is shown as an error; the
  // defaults are edited then (Save or Reset replace what is stored).
  try {
    FManager->UseDefaultLanguage();
    FManager->LoadAll();
  } catch (const std::exception& E) {
    qxfw::ShowError(E.what());
    // Drops whatever the failed load left behind before the second LoadAll.
    FManager->Clear();
    FManager->SourceKind = 0;
    FManager->LoadAll();
  }
  // Each node carries a plain pointer to a section held by FManager, which TreeChange casts back.
  // The nodes are therefore of use only as long as the manager keeps its sections.
  for (qxfw::TQXMsgStrings* Section : FManager->LoadedSections())
    Tree->Items()->AddObject(nullptr, Section->SectionName(), Section);
  FFilling = false;
  if (TTreeNode* First = Tree->Items()->GetFirstNode()) {
    // Selecting a node that is selected already is no change, so the handler is called directly to
    // get the first section into the grid.
    if (Tree->Selected() == First)
      TreeChange(Tree, First);
    else
      Tree->SetSelected(First);
  }
  // ShowSection writes from row 1 on, so the headings set here stay when another section is
  // chosen.
  Grid->SetCells(0, 0, T(6));
  Grid->SetCells(1, 0, T(7));
}

void TLangManForm::TreeChange(TObject*, TTreeNode* Node) {
  if (FFilling || !Node) return;
  ShowSection(static_cast<qxfw::TQXMsgStrings*>(Node->Data));
}

// Commits the current row first, while the grid and FShown still belong to the old section; after
// FShown changes, the old text would land in the new one. FRowIndex gets one entry per grid row,
// heading included: three messages make four entries, none make two, both -1.
void TLangManForm::ShowSection(qxfw::TQXMsgStrings* Section) {
  CommitRow(Grid->Row());
  FFilling = true;
  Grid->HideEditor();
  FShown = Section;
  const int Count = Section ? Section->Count() : 0;
  FRowIndex.assign(size_t(std::max(Count, 1) + 1), -1);
  if (Count > 0) {
    Grid->SetOptions(Grid->Options() + TGridOptions{goEditing});
    Grid->SetRowCount(Count + 1);
    for (int i = 0; i < Count; ++i) {
      Grid->SetCells(0, i + 1, Section->Tag(i));
      Grid->SetCells(1, i + 1, Section->Text(i));
      FRowIndex[size_t(i + 1)] = i;
    }
  } else {
    // A section without messages, or no section, still leaves one blank row under the heading.
    // Editing is switched off for it, and its -1 in FRowIndex keeps CommitRow away.
    Grid->SetOptions(Grid->Options() - TGridOptions{goEditing});
    Grid->SetRowCount(2);
    Grid->SetCells(0, 1, "");
    Grid->SetCells(1, 1, "");
  }
  // The cell is moved while FFilling is still set, so GridSelectCell does not take the move for
  // the user leaving a row.
  Grid->SetTopRow(1);
  Grid->SetCol(1);
  Grid->SetRow(1);
  FitTwoColumns(Grid);
  Grid->Invalidate();
  FFilling = false;
}

// Writes the row's text into the loaded section through the reference that Text returns; the store
// is not touched until SaveClick. Calling it again for the same row does no harm, so callers need
// not check whether anything changed.
void TLangManForm::CommitRow(int GridRow) {
  if (FFilling || !FShown) return;
  const int Index = RowIndex(GridRow);
  if (Index < 0 || Index >= FShown->Count()) return;
  FShown->Text(Index) = Grid->Cells(1, GridRow);
}

// The tag column cannot be selected: the text cell of the row is selected
// instead. Leaving a row commits it.
void TLangManForm::GridSelectCell(TObject*, int ACol, int ARow, bool& CanSelect) {
  if (FFilling) return;
  if (ARow != Grid->Row()) CommitRow(Grid->Row());
  if (ACol != 0) return;
  CanSelect = false;
  // A click on the tag in row 3 is refused and the text cell of row 3 selected instead. The column
  // is set before the row, so that a nested call sees column 1 and ends at the test above. Nothing
  // moves when that text cell is current already.
  if (ARow >= Grid->FixedRows() && ARow < Grid->RowCount() && (ARow != Grid->Row() || Grid->Col() != 1)) {
    Grid->SetCol(1);
    Grid->SetRow(ARow);
  }
}

void TLangManForm::GridExit(TObject*) { CommitRow(Grid->Row()); }

// Escape in an open editor takes the edit back: the section still holds the last committed text,
// which is put into the cell again. Clearing Key keeps the same key press from acting further.
// Without an open editor the key passes through.
void TLangManForm::GridKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_ESCAPE || !Grid->EditorMode()) return;
  Grid->HideEditor();
  const int Index = RowIndex(Grid->Row());
  if (FShown && Index >= 0 && Index < FShown->Count()) Grid->SetCells(1, Grid->Row(), FShown->Text(Index));
  Key = 0;
}

void TLangManForm::GridDrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState State) {
  // The heading row keeps the grid's own drawing. Below it the tag column is aqua, the current
  // cell yellow and the rest white.
  if (ARow == 0) return;
  TCanvas* C = Grid->Canvas();
  TColor Back = clWhite;
  if (ACol == 0)
    Back = clAqua;
  else if (State.Contains(gdSelected) || (ARow == Grid->Row() && ACol == Grid->Col()))
    Back = clYellow;
  C->Brush().SetColor(Back);
  C->Font().SetColor(clBlack);
  C->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, Grid->Cells(ACol, ARow));
}

void TLangManForm::Resize() {
  TForm::Resize();
  // A resize can arrive while the constructor is still building the form. btnReset is the last
  // control assigned there, so once it is set, everything Relayout uses exists.
  if (btnReset) Relayout();
}

void TLangManForm::Relayout() {
  // The extra 30 pixels are 15 above the buttons, matching the top set below, and 15 under them.
  ButtonPanel->SetHeight(btnSave->Height() + 30);
  TControl* Buttons[] = {btnSave, btnCancel, btnImport, btnExport, btnReset};
  qxfw::SpreadHorizontally(Buttons, ClientWidth());
  qxfw::SetControlsBound(Buttons, 15, qxfw::bwTop);
  FitTwoColumns(Grid);
}

void TLangManForm::FormClose(TObject*, TCloseAction&) {
  // FShown points into the manager, so it is dropped before the sections are cleared; a later
  // GridExit then commits nothing.
  FShown = nullptr;
  FManager->Clear();
}

void TLangManForm::SaveClick(TObject*) {
  // The current row may hold an edit that no change of row has committed yet.
  CommitRow(Grid->Row());
  FManager->SaveToStoreFile("");
  ChangeWarning();
  SetModalResult(mrOk);
}

void TLangManForm::ExportTo(const std::string& FileName) {
  CommitRow(Grid->Row());
  FManager->SaveToIniFile(FileName);
}

void TLangManForm::ImportFrom(const std::string& FileName) {
  {
    // The file goes through a manager of its own, so edits made in this form do not mix with it.
    // Setting SourceName after loading stores the texts as the start-up language, whatever name
    // came with the file.
    qxfw::TQXMessageManager Imported;
    Imported.LoadFromIniFile(FileName);
    Imported.SourceName = qxfw::kStartUpLanguage;
    Imported.SaveToStoreFile("");
  }
  ChangeWarning();
  SetModalResult(mrOk);
}

// False means that no file was chosen; ResetClick relies on this to stop before deleting.
bool TLangManForm::ChooseAndExport() {
  const std::string File = ChooseIniFile(this, T(12), true);
  if (File.empty()) return false;
  ExportTo(File);
  return true;
}

void TLangManForm::ExportClick(TObject*) { ChooseAndExport(); }

void TLangManForm::ImportClick(TObject*) {
  const std::string File = ChooseIniFile(this, T(11), false);
  if (!File.empty()) ImportFrom(File);
}

// Answering no to the first question ends the reset. The second question only decides about a
// backup, so no there goes straight on to the deletion.
void TLangManForm::ResetClick(TObject*) {
  CommitRow(Grid->Row());
  if (!qxfw::ShowConfirm("", T(8), qxfw::ikWarning)) return;
  // A backup asked for but not written (its dialog cancelled) stops the
  // reset: nothing is lost that the user wanted kept.
  if (qxfw::ShowConfirm("", T(9), qxfw::ikQuestion) && !ChooseAndExport()) return;
  qxfw::DeleteLanguage("", qxfw::kStartUpLanguage);
  ChangeWarning();
  SetModalResult(mrOk);
}

void ShowMessageManager() {
  // Comes first because Application is the owner of the new form. ShowModalAndFree takes the form
  // over, so nothing is deleted here.
  InitApplication();
  ShowModalAndFree(new TLangManForm(Application));
}

} // namespace qxshell
