// TQXNotebookEditDlg: the page title grid over a multi-page control's page
// list, with Add, Delete, row dragging and the titles written back on Exit.
#include "forms/vpageedit.h"

#include <algorithm>

#include "forms/qxmpage.h"
#include "qxfw/qxmsgman.h"

namespace qxforms {

namespace {
void Rows(const qxfw::TAddMessageRow& add) {
  add(0, "capMultiPage", "Setup Page Title");
  add(1, "capPageTitle", "Page Title:");
  add(2, "capAdd", "&Add");
  add(3, "capDelete", "&Delete");
  add(4, "capExit", "&Exit");
}
const qxfw::TMessageSectionRegistrar regPageEditor("QXMPageEditor", kPageEditorSection, Rows);

std::string SectionText(int Id) {
  std::string text;
  qxfw::GetMessageText(kPageEditorSection, Id, text);
  return text;
}
} // namespace

TQXNotebookEditDlg::TQXNotebookEditDlg(TComponent* AOwner) : TForm(AOwner, 0) {
  SetClientWidth(394);
  SetClientHeight(233);
  SetPosition(poScreenCenter);
  SetCaption(SectionText(0));
  auto* gridFrame = new TBevel(this);
  gridFrame->SetParent(this);
  gridFrame->SetBounds(8, 8, 264, 217);
  auto* buttonFrame = new TBevel(this);
  buttonFrame->SetParent(this);
  buttonFrame->SetBounds(280, 8, 106, 217);
  FHeader = new THeader(this);
  FHeader->SetParent(this);
  FHeader->SetBounds(16, 16, 248, 20);
  FHeader->Sections()->Clear();
  FHeader->Sections()->Add(SectionText(1));
  FGrid = new TStringGrid(this);
  FGrid->SetParent(this);
  FGrid->SetBounds(16, 36, 248, 181);
  FGrid->SetColCount(1);
  FGrid->SetFixedCols(0);
  FGrid->SetFixedRows(0);
  FGrid->SetRowCount(1);
  FGrid->SetColWidths(0, 235);
  FGrid->SetOptions(TGridOptions{goHorzLine, goEditing});
  FGrid->OnMouseDown = TMouseEvent::Bind<&TQXNotebookEditDlg::GridMouseDown>(this);
  FGrid->OnMouseMove = TMouseMoveEvent::Bind<&TQXNotebookEditDlg::GridMouseMove>(this);
  FGrid->OnMouseUp = TMouseEvent::Bind<&TQXNotebookEditDlg::GridMouseUp>(this);
  FAddBtn = new TButton(this);
  FAddBtn->SetParent(this);
  FAddBtn->SetBounds(293, 24, 80, 28);
  FAddBtn->SetCaption(SectionText(2));
  FAddBtn->OnClick = TNotifyEvent::Bind<&TQXNotebookEditDlg::AddClick>(this);
  FDelBtn = new TButton(this);
  FDelBtn->SetParent(this);
  FDelBtn->SetBounds(293, 60, 80, 28);
  FDelBtn->SetCaption(SectionText(3));
  FDelBtn->OnClick = TNotifyEvent::Bind<&TQXNotebookEditDlg::DelClick>(this);
  FCloseBtn = new TBitBtn(this);
  FCloseBtn->SetParent(this);
  FCloseBtn->SetBounds(293, 96, 80, 28);
  FCloseBtn->SetCaption(SectionText(4));
  FCloseBtn->SetCancel(true);
  FCloseBtn->SetModalResult(mrOk);
  FCloseBtn->OnClick = TNotifyEvent::Bind<&TQXNotebookEditDlg::ExitClick>(this);
  FHelpBtn = new TBitBtn(this);
  FHelpBtn->SetParent(this);
  FHelpBtn->SetKind(bkHelp);
  FHelpBtn->SetBounds(293, 132, 80, 28);
  FHelpBtn->SetVisible(false);
}

void TQXNotebookEditDlg::SetPageTitles(TStrings* List) {
  FList = List;
  FGrid->SetRowCount(std::max(1, List->Count()));
  FGrid->SetCells(0, 0, "");
  for (int i = 0; i < List->Count(); ++i) FGrid->SetCells(0, i, List->Get(i));
}

void TQXNotebookEditDlg::AddClick(TObject*) {
  if (!FList) return;
  if (FGrid->RowCount() == 1 && FGrid->Cells(0, 0).empty()) {
    FGrid->SetCells(0, 0, "Default");
    FList->Insert(0, "Default");
    return;
  }
  const int current = std::clamp(FGrid->Row(), 0, std::max(0, FList->Count() - 1));
  FGrid->SetRowCount(FGrid->RowCount() + 1);
  for (int r = FGrid->RowCount() - 1; r > current + 1; --r) FGrid->SetCells(0, r, FGrid->Cells(0, r - 1));
  FGrid->SetCells(0, current + 1, " ");
  FList->Insert(std::min(current + 1, FList->Count()), " ");
}

void TQXNotebookEditDlg::DelClick(TObject*) {
  if (!FList || FGrid->RowCount() <= 1) return;
  const int current = FGrid->Row();
  for (int r = current; r < FGrid->RowCount() - 1; ++r) FGrid->SetCells(0, r, FGrid->Cells(0, r + 1));
  FGrid->SetCells(0, FGrid->RowCount() - 1, "");
  FGrid->SetRowCount(FGrid->RowCount() - 1);
  if (current < FList->Count()) FList->Delete(current);
}

void TQXNotebookEditDlg::ExitClick(TObject*) {
  if (FList)
    for (int i = 0; i < FList->Count() && i < FGrid->RowCount(); ++i) FList->Put(i, FGrid->Cells(0, i));
  SetModalResult(mrOk);
}

void TQXNotebookEditDlg::BeginRowDrag(int Row) {
  if (Row >= 0 && Row < FGrid->RowCount()) FDragRow = Row;
}

void TQXNotebookEditDlg::DragOverRow(int Row) {
  if (FDragRow < 0 || Row < 0 || Row >= FGrid->RowCount() || Row == FDragRow || !FList) return;
  const std::string dragged = FGrid->Cells(0, FDragRow);
  FGrid->SetCells(0, FDragRow, FGrid->Cells(0, Row));
  FGrid->SetCells(0, Row, dragged);
  if (FDragRow < FList->Count() && Row < FList->Count()) FList->Move(FDragRow, Row);
  FDragRow = Row;
  FGrid->SetRow(Row);
}

void TQXNotebookEditDlg::GridMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button != mbLeft) return;
  int col = 0, row = 0;
  FGrid->MouseToCell(X, Y, col, row);
  BeginRowDrag(row);
}

void TQXNotebookEditDlg::GridMouseMove(TObject*, TShiftState Shift, int X, int Y) {
  if (FDragRow < 0 || !Shift.Contains(ssLeft)) return;
  int col = 0, row = 0;
  FGrid->MouseToCell(X, Y, col, row);
  DragOverRow(row);
}

void TQXNotebookEditDlg::GridMouseUp(TObject*, TMouseButton, TShiftState, int, int) { EndRowDrag(); }

QX_IMPLEMENT_CLASS(TQXNotebookEditDlg, "VPageEdit")

void TQXTabPageListProperty::Edit() {
  auto* control = dynamic_cast<TQXMultiPage*>(GetComponent(0));
  if (!control) return;
  auto* dialog = new TQXNotebookEditDlg(nullptr);
  try {
    dialog->SetPageTitles(control->Pages());
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
  control->RefreshTab();
  control->Layout();
  control->Invalidate();
}

namespace {

struct TEditorRegistrar {
  TEditorRegistrar() {
    RegisterPropertyEditor(&TStrings::StaticClass()->TypeInfo, "TQXMultiPage", "Pages",
                           [](int Count, const TPropertyEditor* Parent) {
                             return std::make_unique<TQXTabPageListProperty>(Count, Parent);
                           });
  }
} const editorRegistrar;

} // namespace

} // namespace qxforms
