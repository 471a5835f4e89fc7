/*
 * Shows the fields of a table or data set in a small child window that can be rolled up and joined
 * to others by relation lines. SetTable fills the list from a database; SetDataSet fills it from a
 * live data set, whose data link then calls RefreshFields when the active state changes. Lines
 * enter and leave through AddLink and RemoveLink, and the window has them follow when its own
 * position changes. The window procedure paints the caption, rolls the frame and stores the
 * geometry through free functions that work on a plain form.
 */
#include "sqlwindow/sqllistwnd.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "data/qxsql.h"
#include "data/qxtable.h"
#include "sqlwindow/sqlrelline.h"
#include "ui/graphics.h"
#include "ui/paintdc.h"
#include "ui/windowstyle.h"

namespace qxsdw {

namespace {
// A table name as a FROM list names it: dotted parts, each a name or a quoted name.
bool IsTableReference(const std::string& Name) {
  // Each pass reads one part and then the dot after it. "dbo.[My Table]" passes; "a b", "a..b" and
  // "a." do not.
  if (Name.empty()) return false;
  size_t I = 0;
  while (I < Name.size()) {
    if (Name[I] == '"' || Name[I] == '[' || Name[I] == '`') {
      const char Close = Name[I] == '[' ? ']' : Name[I];
      const size_t End = Name.find(Close, I + 1);
      // A quoted part needs its closing quote and at least one character inside. A doubled quote
      // is no escape here: after the closing quote only a dot or the end may follow.
      if (End == std::string::npos || End == I + 1) return false;
      I = End + 1;
    } else {
      const size_t Start = I;
      // The cast matters, because isalnum is undefined for negative char values. Bytes from 0x80
      // up are accepted, so non-ASCII UTF-8 letters pass without quotes.
      while (I < Name.size() && (std::isalnum(static_cast<unsigned char>(Name[I])) || Name[I] == '_' ||
                                 Name[I] == '$' || static_cast<unsigned char>(Name[I]) >= 0x80))
        ++I;
      if (I == Start) return false;
    }
    if (I == Name.size()) return true;
    if (Name[I] != '.' || I + 1 == Name.size()) return false;
    ++I;
  }
  return true;
}

const char* const kActive = "Active";
const char* const kInActive = "InActive";
const char* const kError = "*Error*";
} // namespace

void TQXSQLDataLink::ActiveChanged() {
  TNewDataLink::ActiveChanged();
  if (FWindow) FWindow->RefreshFields();
}

TSqlListWnd::TSqlListWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  FCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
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
  FListBox->SetDragMode(dmAutomatic);
  FListBox->SetMultiSelect(true);
  FListBox->SetStyle(lbOwnerDrawFixed);
  FListBox->SetItemHeight(16);
  FListBox->OnDrawItem = TDrawItemEvent::Bind<&TSqlListWnd::FieldListDrawItem>(this);
  // One handler serves the form, the panel and the list, so a press on any of them ends in
  // DoListMouseDown.
  OnMouseDown = TMouseEvent::Bind<&TSqlListWnd::DoListMouseDown>(this);
  FListBox->OnMouseDown = OnMouseDown;
  FTablePanel->OnMouseDown = OnMouseDown;
  FDataLink = std::make_unique<TQXSQLDataLink>(this);
  PlaceList();
}

// The list fills the client area below the title panel (WM_SIZE places it).
void TSqlListWnd::PlaceList() {
  // Does nothing until both children exist, so a WM_SIZE during construction is harmless.
  if (!FListBox || !FTablePanel) return;
  const int Top = FTablePanel->Height();
  // When the client area is lower than the panel, as in a rolled-up window, the list gets height 0
  // instead of a negative one.
  FListBox->SetBounds(0, Top, ClientWidth(), std::max(0, ClientHeight() - Top));
}

TSqlListWnd::~TSqlListWnd() {
  // The link goes first, so that it can't call RefreshFields while the window is being torn down.
  FDataLink.reset();
  // The lines detach themselves from a window that goes; the list never owned them.
  for (int I = FLinks.Count() - 1; I >= 0; --I) {
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    // WindowGone only clears the line's pointers and never calls RemoveLink, so the entry has to
    // be dropped here. The line itself lives on.
    FLinks.Delete(I);
    Line->WindowGone(this);
  }
}

void TSqlListWnd::SetPanelState(bool Active) { FTablePanel->SetCaption(Active ? kActive : kInActive); }

void TSqlListWnd::SetTable(const std::string& DatabaseName, const std::string& TableName,
                           const std::string& ServerName) {
  SetCaption(DatabaseName);
  // One try covers every step, so a failure anywhere leaves FTableName at its former value and
  // puts the error caption on the panel.
  try {
    FTable->Close();
    // An empty server name keeps the data set type the table already has.
    if (!ServerName.empty()) FTable->SetDataSetType(ServerName);
    FTable->SetOpenMode(omManual);
    FTable->SetDatabaseName(DatabaseName);
    FTable->SetTableName(TableName);
    FListBox->Items()->Clear();
    TQXBool16 SQLBased = 0;
    QXCheck(FTable->GetDatabaseServer()->IsSQLBased(DatabaseName, SQLBased));
    if (SQLBased) {
      // A table of an SQL database shows the columns of an empty result; the name must be one.
      if (!IsTableReference(TableName)) throw Exception("Invalid table name: " + TableName);
      // The deleter calls Free, so the query is also released when Open or GetFieldNames throws.
      std::unique_ptr<TQXSQL, void (*)(TQXSQL*)> Q(new TQXSQL(nullptr), [](TQXSQL* P) { P->Free(); });
      Q->SetDataSetType(FTable->DataSetType());
      Q->SetDatabaseName(DatabaseName);
      Q->SetSQLExpression("SELECT * FROM " + TableName + " WHERE 1 = 0");
      Q->Open();
      Q->GetFieldNames(FListBox->Items());
      Q->Close();
    } else {
      // Marks the cached definitions as out of date, so that Update reads those of the table just
      // named.
      FTable->FieldDefs()->Updated = false;
      FTable->FieldDefs()->Update();
      for (int I = 0; I < FTable->FieldDefs()->Count(); ++I)
        FListBox->Items()->Add(FTable->FieldDefs()->Items(I)->Name());
    }
    FTableName = TableName;
    FTablePanel->SetCaption(FTable->GetFullTableName());
  } catch (...) {
    // The exception stops here; a caller can tell the failure only from the caption. The list has
    // often been cleared by then and may be empty.
    FTablePanel->SetCaption(kError);
    if (Application) Application->HandleException(this);
  }
}

void TSqlListWnd::SetDataSet(TQXDataset* DataSet) {
  // Null is ignored, so this method can't be used to detach the window from its data set.
  if (!DataSet) return;
  if (FDataSet && FDataSet != DataSet) FDataSet->RemoveFreeNotification(this);
  FListBox->Items()->Clear();
  if (DataSet->Active()) DataSet->GetFieldNames(FListBox->Items());
  SetCaption(DataSet->Name());
  FListBox->SetDataSet(DataSet);
  SetPanelState(DataSet->Active());
  // FDataSet is set before the link gets its source: a change of source can lead to RefreshFields,
  // which reads FDataSet.
  FDataSet = DataSet;
  FDataSet->FreeNotification(this);
  FDataLink->SetDataSource(DataSet->RelDataSource());
}

void TSqlListWnd::RefreshFields() {
  // Starts from an empty list each time, so a closed or missing data set leaves no old fields
  // behind and the panel reads InActive.
  FListBox->Items()->Clear();
  bool Active = FDataSet && FDataSet->Active();
  if (Active) FDataSet->GetFieldNames(FListBox->Items());
  SetPanelState(Active);
  Invalidate();
}

void TSqlListWnd::SetHighlight(bool Value) {
  // The flag picks the caption colours at the next WM_NCPAINT; it doesn't depend on which window
  // really is active.
  FHighlighted = Value;
  Invalidate();
}

void TSqlListWnd::ClearSelection() {
  for (int I = 0; I < FListBox->Items()->Count(); ++I) FListBox->SetSelected(I, false);
}

void TSqlListWnd::AddLink(TSQLRelLine* Line) {
  // A line is held once however often it is added, so a line with both ends on this window isn't
  // handled twice in a walk.
  if (FLinks.IndexOf(Line) < 0) FLinks.Add(Line);
}

void TSqlListWnd::RemoveLink(TSQLRelLine* Line) { FLinks.Remove(Line); }

void TSqlListWnd::UpdateLinks() {
  for (int I = 0; I < FLinks.Count(); ++I) {
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    // The line is repainted even if its bounds stay the same, because Paint works out the bends
    // from the current window positions.
    Line->UpdatePosition();
    Line->Invalidate();
  }
}

void TSqlListWnd::ClearLinks() {
  for (int I = FLinks.Count() - 1; I >= 0; --I) {
    // Freeing a relation or a line may take further entries out of the list, so the index is
    // tested again on each pass.
    if (I >= FLinks.Count()) continue;
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    // The entry goes before the line is freed; the line's destructor calls RemoveLink on this
    // window and then finds nothing to remove.
    FLinks.Delete(I);
    if (TQXSQLRelation* Relation = Line->Relation()) Relation->Free();
    Line->Free();
  }
}

// Finds direct neighbours at either end of a line, but goes further only towards RelWnd. With
// lines A to B and B to C, A is linked to C, while C is not linked to A. A window that has a line
// also counts as linked to itself.
bool TSqlListWnd::IsLinkedTo(TControl* Control) const {
  if (!Control) return false;
  for (int I = FLinks.Count() - 1; I >= 0; --I) {
    auto* Line = static_cast<TSQLRelLine*>(FLinks.Get(I));
    if (Line->RelWnd() == Control || Line->SelfWnd() == Control) return true;
    if (Line->RelWnd() && Line->RelWnd() != this && Line->RelWnd()->IsLinkedTo(Control)) return true;
  }
  return false;
}

// The point lies on the left edge, just below the middle of the caption: with Top 100 and a
// caption of 22 the Y is 100 + 11 + 3 = 114.
TPoint TSqlListWnd::GetAnchorPoint() const { return TPoint{Left(), Top() + FCaptionHeight / 2 + 3}; }

void TSqlListWnd::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) {
    // Cleared before the link is detached, so a refresh caused by the detaching no longer touches
    // the data set that is going.
    FDataSet = nullptr;
    FDataLink->SetDataSource(nullptr);
  }
}

// Gives the caption bar in window coordinates, with 0, 0 at the outer corner. With a sizing frame
// of 4, a caption of 22 and a width of 140 the result is 4, 4, 136, 26.
TRect ChildFrameCaptionRect(const TForm* Form, int CaptionHeight) {
  // The frame of the border style: sizing frame, dialog frame plus border line, or the line alone.
  int fx = 0, fy = 0;
  switch (Form->BorderStyle()) {
    case bsSizeable:
    case bsSizeToolWin:
      fx = GetSystemMetrics(SM_CXFRAME);
      fy = GetSystemMetrics(SM_CYFRAME);
      break;
    case bsDialog:
      fx = GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER);
      fy = GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYBORDER);
      break;
    case bsSingle:
    case bsToolWindow:
      fx = GetSystemMetrics(SM_CXBORDER);
      fy = GetSystemMetrics(SM_CYBORDER);
      break;
    default: break;
  }
  // The right edge never falls left of fx, so a very narrow form gives an empty bar instead of a
  // negative width.
  return Rect(fx, fy, std::max(fx, Form->Width() - fx), fy + CaptionHeight);
}

void PaintChildFrameCaption(TForm* Form, void* DC, int CaptionHeight, bool Active) {
  const TRect R = ChildFrameCaptionRect(Form, CaptionHeight);
  PaintOnPaintDC(DC, R, [&](TCanvas* C) {
    C->Pen().SetColor(clWindowFrame);
    C->MoveTo(R.Left, R.Bottom - 1);
    C->LineTo(R.Right, R.Bottom - 1);
    // The bar ends one pixel higher, which keeps the separating line just drawn from being painted
    // over.
    TRect Bar = Rect(R.Left, R.Top, R.Right, R.Bottom - 1);
    C->Brush().SetStyle(bsSolid);
    C->Brush().SetColor(Active ? clActiveCaption : clInactiveCaption);
    C->FillRect(Bar);
    C->Font().SetName("Arial");
    C->Font().SetCharset(ANSI_CHARSET);
    // The value is negative for captions above 6, which asks for a character height without the
    // internal leading: 6 - 22 gives 16 pixels.
    C->Font().SetHeight(6 - CaptionHeight);
    C->Font().SetStyle(CaptionHeight >= 20 ? TFontStyles{fsBold} : TFontStyles{});
    C->Font().SetColor(Active ? clCaptionText : clInactiveCaptionText);
    C->Brush().SetStyle(bsClear);
    const std::string Text = Form->Caption();
    // Centres the text, but a caption wider than the bar starts at the left edge, so that its
    // beginning is what stays visible.
    const int X = std::max(Bar.Left, Bar.Left + (Bar.Width() - C->TextWidth(Text)) / 2);
    const int Y = Bar.Top + (Bar.Height() - C->TextHeight(Text)) / 2;
    C->TextRect(Bar, X, Y, Text);
  });
}

// Toggles between full size and caption only. The current state is read from the client height,
// not from a flag, and the saved size belongs to the caller.
void RollChildFrame(TForm* Form, int CaptionHeight, int& SavedWidth, int& SavedHeight) {
  if (Form->ClientHeight() < 1) {
    // A saved height below the caption, such as 0 when nothing was saved yet, would leave the form
    // rolled up, so 110 is used.
    if (SavedHeight < CaptionHeight) SavedHeight = 110;
    Form->SetBounds(Form->Left(), Form->Top(), SavedWidth, SavedHeight);
  } else {
    SavedWidth = Form->Width();
    SavedHeight = Form->Height();
    const TRect R = ChildFrameCaptionRect(Form, CaptionHeight);
    // Only the caption's size remains: a form 140 wide with a frame of 4 and a caption of 22
    // becomes 132 by 22.
    Form->SetBounds(Form->Left(), Form->Top(), R.Width(), R.Height());
  }
}

void DrawChildFrameRow(TCustomListBox* List, int Index, TRect Rect) {
  TCanvas* C = List->Canvas();
  C->FillRect(Rect);
  TRect Text = Rect;
  Text.Left += 2;
  C->TextRect(Text, Text.Left, Text.Top, List->Items()->Strings(Index));
  // The canvas belongs to the list, so the pen colour is put back after the grey line along the
  // top of the row.
  TColor Old = C->Pen().GetColor();
  C->Pen().SetColor(clGray);
  C->MoveTo(Rect.Left, Rect.Top);
  C->LineTo(Rect.Right, Rect.Top);
  C->Pen().SetColor(Old);
}

// ListRect holds left, top, width and height, not right and bottom. Only a real difference is
// written and reported, so an unchanged position doesn't mark the designed form as modified.
bool StoreChildFrameGeometry(TForm* Form, TQXDataset* DataSet) {
  if (!DataSet) return false;
  const int32_t Now[4] = {Form->Left(), Form->Top(), Form->Width(), Form->Height()};
  bool Changed = false;
  for (int I = 0; I < 4; ++I)
    if (DataSet->ListRect[I] != Now[I]) {
      DataSet->ListRect[I] = Now[I];
      Changed = true;
    }
  // The form that holds the data set is being designed: it has changed.
  if (Changed)
    if (auto* Owner = dynamic_cast<TCustomForm*>(DataSet->Owner()); Owner && Owner->Designer())
      Owner->Designer()->Modified();
  return Changed;
}

void TSqlListWnd::StoreGeometry() { StoreChildFrameGeometry(this, FDataSet); }

void TSqlListWnd::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCREATE:
      // Read again for each new window handle, since the system metric may have changed since the
      // constructor.
      FCaptionHeight = GetSystemMetrics(SM_CYCAPTION);
      SetWindowLong(Handle(), GWL_STYLE, GetWindowLong(Handle(), GWL_STYLE) | 0x4000);
      TForm::WndProc(Message);
      return;
    case WM_CHILDACTIVATE:
      TForm::WndProc(Message);
      // The caption bar is drawn again (the frame's paint draws it).
      if (WindowState() != wsMinimized) Invalidate();
      return;
    case WM_SIZE:
      TForm::WndProc(Message);
      PlaceList();
      return;
    case WM_NCPAINT:
      // The base paints the frame first; in the other order it would cover the caption drawn here.
      TForm::WndProc(Message);
      if (WindowState() != wsMinimized)
        PaintChildFrameCaption(this, reinterpret_cast<void*>(Message.WParam), FCaptionHeight, FHighlighted);
      return;
    case WM_NCLBUTTONDBLCLK:
      TForm::WndProc(Message);
      RollChildFrame(this, FCaptionHeight, FSavedWidth, FSavedHeight);
      return;
    case WM_GETMINMAXINFO:
      TForm::WndProc(Message);
      // Set after the base has filled the structure, so this smaller minimum width is the one that
      // counts.
      reinterpret_cast<MINMAXINFO*>(Message.LParam)->ptMinTrackSize.X = 20;
      return;
    case WM_MOUSEACTIVATE:
      TForm::WndProc(Message);
      if (OnMActivate) OnMActivate(this);
      Message.Result = 0;
      return;
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
      TForm::WndProc(Message);
      // A press on the caption is reported like one in the client area, but with an empty shift
      // state and the position 0, 0.
      DoListMouseDown(this, Message.Msg == WM_NCLBUTTONDOWN ? mbLeft : mbRight, {}, 0, 0);
      return;
    case WM_WINDOWPOSCHANGED: {
      TForm::WndProc(Message);
      StoreGeometry();
      const UINT Flags = reinterpret_cast<const WINDOWPOS*>(Message.LParam)->flags;
      if (Flags != SWP_NOSIZE && Flags != SWP_NOMOVE) UpdateLinks();
      if (Parent()) Parent()->Realign();
      return;
    }
    default: TForm::WndProc(Message);
  }
}

// The sender is replaced by this window, so the handler needn't know whether the panel, the list
// or the form was pressed.
void TSqlListWnd::DoListMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnListMouseDown) OnListMouseDown(this, Button, Shift, X, Y);
}

void TSqlListWnd::FieldListDrawItem(TObject*, int Index, TRect Rect, TOwnerDrawState) {
  DrawChildFrameRow(FListBox, Index, Rect);
}

QX_BEGIN_CLASS(TQXSQLDataLink, "SQLListWnd")
QX_END_CLASS(TQXSQLDataLink)

QX_BEGIN_CLASS(TSqlListWnd, "SQLListWnd")
b.Property("TableName", &TSqlListWnd::TableName);
b.Property("ListBox", &TSqlListWnd::ListBox);
b.Event("OnMActivate", &TSqlListWnd::OnMActivate);
QX_END_CLASS(TSqlListWnd)

} // namespace qxsdw
