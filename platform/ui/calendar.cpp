// The calendar grid and the gauges' percentage routine.
#include "ui/calendar.h"

#include "rtl/sysutils.h"
#include "uiprivate.h"

// Shows one month as a grid of seven columns, with a heading row above six week rows, and keeps
// the chosen date in FYear, FMonth and FDay. MonthOffset ties dates to cells: DayAt turns a cell
// into a day, and UpdateCurrentCell turns the day back into a cell. FUpdating marks the moves
// UpdateCurrentCell makes itself, so SelectCell and Click don't take them for the user's.
TCalendar::TCalendar(TComponent* AOwner) : TCustomGrid(AOwner) {
  SetColCount(7);
  SetRowCount(7);
  SetFixedCols(0);
  SetFixedRows(1);
  SetScrollBars(ssNone);
  DecodeDate(Now(), FYear, FMonth, FDay);
  UpdateCurrentCell();
}

int TCalendar::MonthOffset() const {
  // A month that begins on Wednesday (3), in weeks that start on Monday (1), has 2 blank cells
  // before it; the added 7 below keeps the remainder from going negative.
  const int first = DayOfWeek(EncodeDate(FYear, FMonth, 1)) - 1; // 0 Sunday
  return (first - FStartOfWeek + 7) % 7;
}

int TCalendar::DayAt(int ACol, int ARow) const {
  if (ARow < 1 || ACol < 0 || ACol > 6) return 0;
  // With an offset of 2, row 1 column 2 is day 1; a result outside the month becomes 0, a blank
  // cell.
  const int day = (ARow - 1) * 7 + ACol - MonthOffset() + 1;
  return day >= 1 && day <= DaysInMonth(FYear, FMonth) ? day : 0;
}

std::string TCalendar::HeaderText(int ACol) const {
  static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return names[(FStartOfWeek + ACol) % 7];
}

std::string TCalendar::CellText(int ACol, int ARow) const {
  if (ARow == 0) return HeaderText(ACol);
  const int day = DayAt(ACol, ARow);
  return day ? std::to_string(day) : std::string();
}

void TCalendar::ChangeDate(int Y, int M, int D) {
  TDateTime unused;
  // Tested before a field is assigned, so a bad date leaves the old one in place.
  if (!TryEncodeDate(Y, M, D, unused)) throw EConvertError("Invalid date");
  if (Y == FYear && M == FMonth && D == FDay) return;
  FYear = Y;
  FMonth = M;
  FDay = D;
  UpdateCurrentCell();
  Invalidate();
  if (OnChange) OnChange(this);
}

void TCalendar::SetDay(int V) {
  if (V < 1 || V > DaysInMonth(FYear, FMonth)) return;
  ChangeDate(FYear, FMonth, V);
}

void TCalendar::SetStartOfWeek(TDayOfWeek V) {
  if (V < 0 || V > 6 || V == FStartOfWeek) return;
  FStartOfWeek = V;
  UpdateCurrentCell();
  Invalidate();
}

void TCalendar::UpdateCurrentCell() {
  const int index = FDay - 1 + MonthOffset();
  // Between SetCol and SetRow the cell may be blank or another day; the flag makes SelectCell
  // accept it without touching FDay.
  FUpdating = true;
  SetCol(index % 7);
  SetRow(index / 7 + 1);
  // The whole month always shows: moving the current cell never scrolls it.
  SetLeftCol(0);
  SetTopRow(1);
  FUpdating = false;
}

void TCalendar::Click() {
  if (!FUpdating) TCustomGrid::Click();
}

bool TCalendar::SelectCell(int ACol, int ARow) {
  if (FUpdating) return true;
  const int day = DayAt(ACol, ARow);
  if (!day) return false;
  FDay = day;
  if (OnChange) OnChange(this);
  return true;
}

void TCalendar::Resize() {
  TCustomGrid::Resize();
  SetDefaultColWidth((Width() - GridLineWidth() * 6) / 7);
  SetDefaultRowHeight(Height() / 7);
  SetLeftCol(0);
  SetTopRow(1);
}

void TCalendar::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
  TCanvas* canvas = Canvas();
  const std::string text = CellText(ACol, ARow);
  if (text.empty()) return;
  canvas->Brush().SetStyle(bsClear);
  const int x = ARect.Left + (ARect.Width() - canvas->TextWidth(text)) / 2;
  const int y = ARect.Top + (ARect.Height() - canvas->TextHeight(text)) / 2;
  canvas->TextOut(x, y, text);
}

QX_IMPLEMENT_CLASS(TCalendar, "Calendar")

int GaugePercentDone(int MinValue, int MaxValue, int Progress) {
  if (MaxValue == MinValue) return 0;
  // Worked in 64 bits so the product can't overflow; 50 in 0..200 gives 25, fractions dropped.
  return int((int64_t(Progress) - MinValue) * 100 / (int64_t(MaxValue) - MinValue));
}

void SetWindowEllipticRegion(TWinControl* Control, const TRect* Box) {
  if (Control && Control->HandleAllocated() && Control->Bridge()) Control->Bridge()->SetEllipticRegion(Box);
}
