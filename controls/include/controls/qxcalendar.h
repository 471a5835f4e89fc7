// The month calendar a form can place (a year box and a month box over a grid
// of days; Western years, or years counted from 1912 with Mode off) and the
// calendar window that the command language opens.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "host/qxmacobj.h"
#include "ui/calendar.h"
#include "ui/forms.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxcontrols {

constexpr int kQXCalendarSection = 113;
// Sunday .. Saturday from the section's messages 4 to 10, refreshed at start-up.
const std::array<std::string, 7>& CalendarDayNames();

// The day grid: no horizontal lines, the header row showing CalendarDayNames.
class TExtCalendar : public TCalendar {
  QX_CLASS(TExtCalendar, TCalendar)
  explicit TExtCalendar(TComponent* AOwner);

 protected:
  std::string HeaderText(int ACol) const override;
};

class TQXCalendar;
// The year and month boxes: a choice from the list is their click.
class TCalendarBox : public TComboBox {
  QX_CLASS(TCalendarBox, TComboBox)
  using TComboBox::TComboBox;
  TNotifyEvent OnListChoice;

 protected:
  void Change() override;
};

class TQXCalendar : public TCustomControl {
  QX_CLASS(TQXCalendar, TCustomControl)
  explicit TQXCalendar(TComponent* AOwner);
  ~TQXCalendar() override;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TColor TitleColor() const { return FGrid->FixedColor(); }
  void SetTitleColor(TColor V) { FGrid->SetFixedColor(V); }
  int Gap() const { return FGap; }
  void SetGap(int V);
  int StartOfWeek() const { return FGrid->StartOfWeek(); }
  void SetStartOfWeek(int V) { FGrid->SetStartOfWeek(V); }
  TFont* CalendarFont() const { return FFontObject.get(); }
  void SetCalendarFont(TFont* V);
  TColor GridColor() const { return FGrid->Color(); }
  void SetGridColor(TColor V) { FGrid->SetColor(V); }
  bool Mode() const { return FMode; }
  void SetMode(bool V);
  // The date shown; every write keeps the boxes and the grid on it.
  int Year() const { return FYear; }
  void SetYear(int V);
  int Month() const { return FMonth; }
  void SetMonth(int V);
  int Day() const { return FDay; }
  void SetDay(int V);
  qxhost::TQXMacroObject* Fun() const { return FFun.get(); }
  void SetFun(qxhost::TQXMacroObject* V);
  bool IsFunStored() const { return !FFun->GetSource().empty(); }
  std::string YearCap() const { return FYearLabel->Caption(); }
  void SetYearCap(const std::string& V);
  std::string MonCap() const { return FMonthLabel->Caption(); }
  void SetMonCap(const std::string& V);
  // yyyymmdd in Western years.
  std::string Date() const;
  // The whole date at once: a day the month shown lacks does not stop a new month that has it.
  void SetDate(const std::string& V);

  TExtCalendar* Grid() const { return FGrid; }
  TCalendarBox* YearBox() const { return FYearBox; }
  TCalendarBox* MonthBox() const { return FMonthBox; }
  TPanel* TopPanel() const { return FTopPanel; }
  TPanel* GridPanel() const { return FGridPanel; }
  TLabel* YearLabel() const { return FYearLabel; }
  TLabel* MonthLabel() const { return FMonthLabel; }

  // What the inner controls' events do (public for the language's tests of them).
  void GridClick(TObject* Sender);
  void YearBoxClick(TObject* Sender);
  void MonthBoxClick(TObject* Sender);
  void YearBoxKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void MonthBoxKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void RecentreYearList(TObject* Sender);
  void FillYearList();
  void Relayout();

 protected:
  void CreateWnd() override;
  void Resize() override;

 private:
  int WesternYear() const { return FMode ? FYear : FYear + 1911; }
  // The Western year of a year in the count of Mode.
  int WesternOf(int Y) const { return FMode ? Y : Y + 1911; }
  void InnerClick(TObject*) { Click(); }
  void InnerDblClick(TObject*) { DblClick(); }
  void InnerMouseDown(TObject*, TMouseButton B, TShiftState S, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, B, S, X, Y);
  }
  void InnerMouseMove(TObject*, TShiftState S, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, S, X, Y);
  }
  void InnerMouseUp(TObject*, TMouseButton B, TShiftState S, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, B, S, X, Y);
  }
  void InnerKeyDown(TObject*, uint16_t& K, TShiftState S) {
    if (OnKeyDown) OnKeyDown(this, K, S);
  }
  void InnerKeyUp(TObject*, uint16_t& K, TShiftState S) {
    if (OnKeyUp) OnKeyUp(this, K, S);
  }
  void InnerKeyPress(TObject*, char& K) {
    if (OnKeyPress) OnKeyPress(this, K);
  }
  void InnerEnter(TObject*) {
    if (OnEnter) OnEnter(this);
  }
  void InnerExit(TObject*) {
    if (OnExit) OnExit(this);
  }
  void TopPanelEnter(TObject* Sender) { RecentreYearList(Sender); }
  void ProportionalLayout(int W, int H);

  int FGap = 15;
  std::unique_ptr<qxhost::TQXMacroObject> FFun;
  TExtCalendar* FGrid = nullptr;
  TCalendarBox *FYearBox = nullptr, *FMonthBox = nullptr;
  TLabel *FYearLabel = nullptr, *FMonthLabel = nullptr;
  TPanel *FTopPanel = nullptr, *FGridPanel = nullptr;
  int FDay = 1, FMonth = 1, FYear = 1;
  bool FMode = true;
  std::unique_ptr<TFont> FFontObject;
};

// The calendar window: one at a time, freed when closed.
class TCalendarFmForm : public TForm {
  QX_CLASS(TCalendarFmForm, TForm)
  explicit TCalendarFmForm(TComponent* AOwner);
  ~TCalendarFmForm() override;
  TQXCalendar* Calendar() const { return FCalendar; }

 private:
  void FormClose(TObject* Sender, TCloseAction& Action);
  TQXCalendar* FCalendar = nullptr;
};

void ShowCalendarWindow();
TCalendarFmForm* CalendarWindow();

} // namespace qxcontrols
