// The calendar grid: seven columns of weekdays under a header row, the days
// of one month laid out with its first day always in the first day row; and
// the percentage routine of progress gauges.
#pragma once

#include "ui/grids.h"

// 0 Sunday .. 6 Saturday.
using TDayOfWeek = int;

class TCalendar : public TCustomGrid {
  QX_CLASS(TCalendar, TCustomGrid)
  explicit TCalendar(TComponent* AOwner); // shows today

  int Year() const { return FYear; }
  int Month() const { return FMonth; }
  int Day() const { return FDay; }
  // A date that does not exist raises EConvertError and changes nothing.
  void SetYear(int V) { ChangeDate(V, FMonth, FDay); }
  void SetMonth(int V) { ChangeDate(FYear, V, FDay); }
  // The whole date at once; one that does not exist raises EConvertError.
  void SetDate(int Y, int M, int D) { ChangeDate(Y, M, D); }
  // Days below 1 or beyond the month's length are ignored.
  void SetDay(int V);
  TDayOfWeek StartOfWeek() const { return FStartOfWeek; }
  void SetStartOfWeek(TDayOfWeek V);

  // The text of a cell: the header's day name, the day's number, or empty
  // outside the month.
  virtual std::string CellText(int ACol, int ARow) const;
  // The day shown in a day cell, 0 outside the month.
  int DayAt(int ACol, int ARow) const;
  TNotifyEvent OnChange;

 protected:
  // Moves of the current cell made by the date itself are no clicks.
  void Click() override;
  void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
  bool SelectCell(int ACol, int ARow) override;
  void Resize() override;
  // The header text of a column (short English day names here).
  virtual std::string HeaderText(int ACol) const;

 private:
  void ChangeDate(int Y, int M, int D);
  void UpdateCurrentCell();
  int MonthOffset() const;
  int FYear, FMonth, FDay;
  TDayOfWeek FStartOfWeek = 0;
  bool FUpdating = false;
};

// A gauge's share done in whole percent: Trunc((Progress - Min) x 100 / (Max - Min)),
// 0 when Max equals Min.
int GaugePercentDone(int MinValue, int MaxValue, int Progress);

// Shapes a control's window as the ellipse in Box (client coordinates); nil
// restores the rectangle. Nothing while the window does not exist.
void SetWindowEllipticRegion(TWinControl* Control, const TRect* Box);
