#include "sqlwindow/sqllistwnd.h"

#include "data/qxsql.h"
#include "data/qxtable.h"
#include "sqlwindow/sqlrelline.h"
#include "ui/graphics.h"

namespace qxsdw {

namespace {
const char* const kActive = "Active";
const char* const kInActive = "InActive";
const char* const kError = "*Error*";
} // namespace

void TQXSQLDataLink::ActiveChanged() {
  TNewDataLink::ActiveChanged();
  if (FWindow) FWindow->RefreshFields();
}

TSqlListWnd::TSqlListWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBorderIcons({});
  SetBounds(0, 0, 140, 160);
  FTable = new TQXTable(this);
  FTablePanel = new TPanel(this);
  FTablePanel->SetName("TablePanel");
  FTablePanel->SetParent(this);
  FTablePanel->SetAlign(alTop);
  FTablePanel->SetHeight(25);
  FTablePanel->SetBevelInner(bvLowered);
  FTablePanel->SetDragMode(dmAutomatic);
  FListBox = new qxfw::TQXListBox1(this);
  FListBox->SetName("FieldList");
  FListBox->SetParent(this);
  FListBox->SetAlign(alClient);
  FListBox->SetDragMode(dmAutomatic);
  FListBox->SetMultiSelect(true);
  FListBox->SetStyle(lbOwnerDrawFixed);
  FListBox->SetItemHeight(16);
  FListBox->OnDrawItem = TDrawItemEvent::Bind<&TSqlListWnd::FieldListDrawItem>(this);
  OnMouseDown = TMouseEvent::Bind<&TSqlListWnd::DoListMouseDown>(this);
  FListBox->OnMouseDown = OnMouseDown;
  FTablePanel->OnMouseDown = OnMouseDown;
  FDataLink = std::make_unique<TQXSQLDataLink>(this);
}

TSqlListWnd::~TSqlListWnd() {
  FDataLink.reset();
  // The lines detach themselves from a window that goes; the list never owned them.
  for (int I = FLinks.Count() - 1; I >= 0; --I) {
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    FLinks.Delete(I);
    Line->WindowGone(this);
  }
}

void TSqlListWnd::SetPanelState(bool Active) { FTablePanel->SetCaption(Active ? kActive : kInActive); }

void TSqlListWnd::SetTable(const std::string& DatabaseName, const std::string& TableName) {
  SetCaption(DatabaseName);
  try {
    FTable->Close();
    FTable->SetOpenMode(omManual);
    FTable->SetDatabaseName(DatabaseName);
    FTable->SetTableName(TableName);
    FTable->FieldDefs()->Updated = false;
    FTable->FieldDefs()->Update();
    FListBox->Items()->BeginUpdate();
    FListBox->Items()->Clear();
    for (int I = 0; I < FTable->FieldDefs()->Count(); ++I)
      FListBox->Items()->Add(FTable->FieldDefs()->Items(I)->Name());
    FListBox->Items()->EndUpdate();
    FTableName = TableName;
    FTablePanel->SetCaption(FTable->GetFullTableName());
  } catch (...) {
    FListBox->Items()->EndUpdate();
    FTablePanel->SetCaption(kError);
    if (Application) Application->HandleException(this);
  }
}

void TSqlListWnd::SetDataSet(TQXDataset* DataSet) {
  if (!DataSet) return;
  if (FDataSet && FDataSet != DataSet) FDataSet->RemoveFreeNotification(this);
  FListBox->Items()->Clear();
  if (DataSet->Active()) DataSet->GetFieldNames(FListBox->Items());
  SetCaption(DataSet->Name());
  FListBox->SetDataSet(DataSet);
  SetPanelState(DataSet->Active());
  FDataSet = DataSet;
  FDataSet->FreeNotification(this);
  FDataLink->SetDataSource(DataSet->RelDataSource());
}

void TSqlListWnd::RefreshFields() {
  FListBox->Items()->Clear();
  bool Active = FDataSet && FDataSet->Active();
  if (Active) FDataSet->GetFieldNames(FListBox->Items());
  SetPanelState(Active);
  Invalidate();
}

void TSqlListWnd::SetHighlight(bool Value) {
  FHighlighted = Value;
  Invalidate();
}

void TSqlListWnd::ClearSelection() {
  for (int I = 0; I < FListBox->Items()->Count(); ++I) FListBox->SetSelected(I, false);
}

void TSqlListWnd::AddLink(TSQLRelLine* Line) {
  if (FLinks.IndexOf(Line) < 0) FLinks.Add(Line);
}

void TSqlListWnd::RemoveLink(TSQLRelLine* Line) { FLinks.Remove(Line); }

void TSqlListWnd::UpdateLinks() {
  for (int I = 0; I < FLinks.Count(); ++I) {
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    Line->UpdatePosition();
    Line->Invalidate();
  }
}

void TSqlListWnd::ClearLinks() {
  for (int I = FLinks.Count() - 1; I >= 0; --I) {
    if (I >= FLinks.Count()) continue;
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    FLinks.Delete(I);
    if (TQXSQLRelation* Relation = Line->Relation()) Relation->Free();
    Line->Free();
  }
}

bool TSqlListWnd::IsLinkedTo(TControl* Control) const {
  if (!Control) return false;
  for (int I = FLinks.Count() - 1; I >= 0; --I) {
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    if (Line->RelWnd() == Control || Line->SelfWnd() == Control) return true;
    if (Line->RelWnd() && Line->RelWnd() != this && Line->RelWnd()->IsLinkedTo(Control)) return true;
  }
  return false;
}

TPoint TSqlListWnd::GetAnchorPoint() const { return TPoint{Left(), Top() + FCaptionHeight / 2 + 3}; }

void TSqlListWnd::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    FDataLink->SetDataSource(nullptr);
  }
}

void TSqlListWnd::DoListMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnListMouseDown) OnListMouseDown(this, Button, Shift, X, Y);
}

void TSqlListWnd::FieldListDrawItem(TObject*, int Index, TRect Rect, TOwnerDrawState) {
  TCanvas* C = FListBox->Canvas();
  C->FillRect(Rect);
  TRect Text = Rect;
  Text.Left += 2;
  C->TextRect(Text, Text.Left, Text.Top, FListBox->Items()->Strings(Index));
  TColor Old = C->Pen().GetColor();
  C->Pen().SetColor(clGray);
  C->MoveTo(Rect.Left, Rect.Top);
  C->LineTo(Rect.Right, Rect.Top);
  C->Pen().SetColor(Old);
}

QX_BEGIN_CLASS(TQXSQLDataLink, "SQLListWnd")
QX_END_CLASS(TQXSQLDataLink)

QX_BEGIN_CLASS(TSqlListWnd, "SQLListWnd")
b.Property("TableName", &TSqlListWnd::TableName);
b.Property("ListBox", &TSqlListWnd::ListBox);
b.Event("OnMActivate", &TSqlListWnd::OnMActivate);
QX_END_CLASS(TSqlListWnd)

} // namespace qxsdw
