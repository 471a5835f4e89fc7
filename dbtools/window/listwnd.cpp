#include "dbwindow/listwnd.h"

#include <algorithm>

#include "db/fielddefs.h"
#include "db/fields.h"
#include "dbwindow/relline.h"
#include "dbwindow/toolwindow.h"
#include "rtl/sysutils.h"
#include "sqlwindow/sqllistwnd.h"

namespace qxdbw {

void DataFieldNames(TQXDataset* DataSet, TStrings* List) {
  List->Clear();
  if (!DataSet) return;
  if (DataSet->Fields()->Count() > 0) {
    DataSet->GetDataFieldNames(List);
    return;
  }
  try {
    DataSet->FieldDefs()->Update();
    for (int I = 0; I < DataSet->FieldDefs()->Count(); ++I) List->Add(DataSet->FieldDefs()->Items(I)->Name());
  } catch (const Exception&) {
    // A table its driver cannot read shows no fields.
    List->Clear();
  }
}

TListWnd::TListWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderIcons({biHelp});
  AnnounceToolWindow(this);
  FCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
  FFrameHeight = qxsdw::ChildFrameCaptionRect(this, FCaptionHeight).Top;
  indexPanel = new TPanel(this);
  indexPanel->SetName("indexPanel");
  indexPanel->SetParent(this);
  indexPanel->SetAlign(alTop);
  indexPanel->SetHeight(16);
  indexPanel->SetBevelInner(bvLowered);
  indexPanel->SetDragCursor(crCross);
  indexPanel->Font()->SetColor(clBlack);
  indexPanel->Font()->SetHeight(12);
  indexPanel->SetCaption("");
  FieldList = new qxfw::TQXListBox1(this);
  FieldList->SetName("FieldList");
  FieldList->SetParent(this);
  FieldList->SetMultiSelect(true);
  FieldList->SetStyle(lbOwnerDrawFixed);
  FieldList->SetDragMode(dmAutomatic);
  FieldList->OnDrawItem = TDrawItemEvent::Bind<&TListWnd::FieldListDrawItem>(this);
  FieldList->OnScroll = TNotifyEvent::Bind<&TListWnd::FieldListScroll>(this);
  SetBounds(0, 0, 80, 110);
  HandleNeeded();
  FieldList->SetItemHeight(std::abs(FieldList->Font()->GetHeight()) + 1);
  OnMouseDown = TMouseEvent::Bind<&TListWnd::DoMouseDown>(this);
  FieldList->OnMouseDown = OnMouseDown;
  indexPanel->OnMouseDown = OnMouseDown;
  LayoutList();
}

TListWnd::~TListWnd() {
  if (FDataSet) {
    FDataSet->OnIndexChange = nullptr;
    FDataSet->RemoveFreeNotification(this);
  }
  // The lines drop their reference to a window that goes; the lists never owned them.
  for (int I = FRelLines.Count() - 1; I >= 0; --I) {
    auto* Line = RelLine(I);
    FRelLines.Delete(I);
    Line->WindowGone(this);
  }
  for (int I = FTransLines.Count() - 1; I >= 0; --I) {
    auto* Line = TransLine(I);
    FTransLines.Delete(I);
    Line->WindowGone(this);
  }
}

void TListWnd::SetDataSet(TQXTable* Table) {
  if (Table == FDataSet) return;
  if (FDataSet) {
    FDataSet->OnIndexChange = nullptr;
    FDataSet->RemoveFreeNotification(this);
  }
  FDataSet = Table;
  FieldList->Items()->Clear();
  if (!Table) return;
  FDatabaseName = Table->DatabaseName();
  FTableName = Table->GetTableName();
  SetIndexname(Table->IndexName());
  FieldList->SetDataSet(Table);
  SetCaption(Table->Name());
  Table->FreeNotification(this);
  Table->OnIndexChange = [this](TObject*) { UpdateIndexPanel(); };
  if (!FDatabaseName.empty() && !FTableName.empty()) DataFieldNames(Table, FieldList->Items());
  UpdateLines();
}

void TListWnd::UpdateIndexPanel() {
  if (FDataSet) SetIndexname(FDataSet->IndexName());
}

void TListWnd::SetIndexname(const std::string& Value) {
  if (indexPanel->Caption() != Value) indexPanel->SetCaption(Value);
}

TPoint TListWnd::IndexPoint() const {
  return TPoint{Left(), Top() + FCaptionHeight + FFrameHeight + indexPanel->Height() / 2};
}

TPoint TListWnd::CollapsedPoint() const { return TPoint{Left(), Top() + FCaptionHeight / 2 + 3}; }

TPoint TListWnd::FieldRowPoint(const std::string& FieldName) const {
  int Row = -1;
  for (int I = 0; I < FieldList->Items()->Count(); ++I)
    if (SameText(FieldList->Items()->Strings(I), FieldName)) {
      Row = I;
      break;
    }
  if (Row < 0) return TPoint{0, 0};
  const int ItemHeight = FieldList->ItemHeight();
  const int ListHeight = FieldList->Height();
  const int ListTop = Top() + FCaptionHeight + FFrameHeight + indexPanel->Height();
  int LastVisible = FieldList->ItemAtPos(
      TPoint{FFrameHeight + 5, ListHeight - ListHeight % std::max(1, ItemHeight) - ItemHeight / 2}, true);
  // Fewer rows than the list shows: every row from the first visible one is in view.
  if (LastVisible < 0 && ItemHeight < ListHeight) LastVisible = Row;
  if (Row < FieldList->TopIndex()) return TPoint{Left(), ListTop};
  if (Row > LastVisible) return TPoint{Left(), Top() + Height() - 2};
  return TPoint{Left(), ListTop + (Row - FieldList->TopIndex()) * ItemHeight + ItemHeight / 2};
}

void TListWnd::RollUp() { qxsdw::RollChildFrame(this, FCaptionHeight, FSavedWidth, FSavedHeight); }

void TListWnd::SetActive(bool Flag) {
  FActive = Flag;
  Perform(WM_NCPAINT, 0, 0);
  Invalidate();
}

void TListWnd::ClearSelection() {
  for (int I = 0; I < FieldList->Items()->Count(); ++I) FieldList->SetSelected(I, false);
}

void TListWnd::UpdateLines() {
  for (int I = 0; I < FRelLines.Count(); ++I) {
    RelLine(I)->UpdatePosition();
    RelLine(I)->Invalidate();
  }
  for (int I = 0; I < FTransLines.Count(); ++I) {
    TransLine(I)->UpdatePosition();
    TransLine(I)->Invalidate();
  }
}

void TListWnd::AddRelLine(TRelLine* Line) {
  if (FRelLines.IndexOf(Line) < 0) FRelLines.Add(Line);
}

void TListWnd::AddTransLine(TQXTransLine* Line) {
  if (FTransLines.IndexOf(Line) < 0) FTransLines.Add(Line);
}

bool TListWnd::IsDetailWindow() const {
  for (int I = 0; I < FRelLines.Count(); ++I)
    if (RelLine(I)->RelWnd() == this) return true;
  return false;
}

bool TListWnd::IsLinkedTo(TComponent* Component) const {
  if (!Component) return false;
  for (int I = FRelLines.Count() - 1; I >= 0; --I) {
    TRelLine* Line = RelLine(I);
    if (Line->RelWnd() == Component || Line->SelfWnd() == Component) return true;
    if (Line->RelWnd() && Line->RelWnd() != this && Line->RelWnd()->IsLinkedTo(Component)) return true;
  }
  return false;
}

TRelLine* TListWnd::FindRelLineTo(TListWnd* Window) const {
  for (int I = 0; I < FRelLines.Count(); ++I)
    if (RelLine(I)->RelWnd() == Window) return RelLine(I);
  return nullptr;
}

void TListWnd::FreeRelLines(bool All) {
  for (int I = FRelLines.Count() - 1; I >= 0; --I) {
    if (I >= FRelLines.Count()) continue;
    TRelLine* Line = RelLine(I);
    if (!All && Line->SelfWnd() == this) continue;
    FRelLines.Delete(I);
    TQXRelation* Relation = Line->Relation();
    TQXTable* Detail = Relation ? Relation->RelTable() : nullptr;
    if (Relation) Relation->Free();
    if (Detail) {
      Detail->SetMasterTable(nullptr);
      Detail->SetRelMode(relDisable);
      Detail->SetMasterFieldExp("");
    }
    Line->Free();
  }
}

void TListWnd::FreeTransLines(bool All) {
  for (int I = FTransLines.Count() - 1; I >= 0; --I) {
    if (I >= FTransLines.Count()) continue;
    TQXTransLine* Line = TransLine(I);
    if (!All && Line->SourceWnd() == this) continue;
    FTransLines.Delete(I);
    if (TQXTransAction* T = Line->Transaction()) T->Free();
    Line->Free();
  }
}

void TListWnd::FreeAllRelLines() {
  for (int I = FRelLines.Count() - 1; I >= 0; --I) {
    if (I >= FRelLines.Count()) continue;
    TRelLine* Line = RelLine(I);
    FRelLines.Delete(I);
    if (TQXRelation* Relation = Line->Relation()) Relation->Free();
    Line->Free();
  }
}

void TListWnd::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

void TListWnd::LayoutList() {
  if (!FieldList || !indexPanel) return;
  FieldList->SetBounds(0, indexPanel->Height(), ClientWidth(), std::max(0, ClientHeight() - indexPanel->Height()));
}

void TListWnd::Resize() {
  TForm::Resize();
  LayoutList();
}

void TListWnd::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCPAINT:
      TForm::WndProc(Message);
      if (WindowState() != wsMinimized)
        qxsdw::PaintChildFrameCaption(this, reinterpret_cast<void*>(Message.WParam), FCaptionHeight, FActive);
      return;
    case WM_NCLBUTTONDBLCLK:
      TForm::WndProc(Message);
      RollUp();
      return;
    case WM_GETMINMAXINFO:
      TForm::WndProc(Message);
      reinterpret_cast<MINMAXINFO*>(Message.LParam)->ptMinTrackSize.X = 20;
      return;
    case WM_MOUSEACTIVATE:
      TForm::WndProc(Message);
      if (OnMActivate) OnMActivate(this);
      Message.Result = 0;
      return;
    case WM_NCLBUTTONDOWN:
      FActive = true;
      Perform(WM_NCPAINT, 0, 0);
      DoMouseDown(this, mbLeft, {}, 0, 0);
      TForm::WndProc(Message);
      return;
    case WM_NCRBUTTONDOWN:
      TForm::WndProc(Message);
      DoMouseDown(this, mbRight, {}, 0, 0);
      return;
    case WM_WINDOWPOSCHANGED: {
      TForm::WndProc(Message);
      LayoutList();
      qxsdw::StoreChildFrameGeometry(this, FDataSet);
      const UINT Flags = reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags;
      if (Flags != SWP_NOSIZE && Flags != SWP_NOMOVE) UpdateLines();
      return;
    }
    default: TForm::WndProc(Message);
  }
}

void TListWnd::DoMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnQXMouseDown) OnQXMouseDown(this, Button, Shift, X, Y);
}

void TListWnd::FieldListDrawItem(TObject*, int Index, TRect Rect, TOwnerDrawState) {
  qxsdw::DrawChildFrameRow(FieldList, Index, Rect);
}

void TListWnd::FieldListScroll(TObject*) { UpdateLines(); }

QX_BEGIN_CLASS(TListWnd, "LISTF")
b.Property("DataSet", &TListWnd::DataSet, &TListWnd::SetDataSet);
b.Property("Indexname", &TListWnd::Indexname, &TListWnd::SetIndexname);
b.Property("slave", &TListWnd::slave);
b.Event("OnMActivate", &TListWnd::OnMActivate);
b.Event("OnQXMouseDown", &TListWnd::OnQXMouseDown);
QX_END_CLASS(TListWnd)

} // namespace qxdbw
