// The calendar control: the year and month boxes with their typing rules, the
// grid of days, the year count from 1912, the layout, and the single calendar
// window.
#include "controls/qxcalendar.h"

#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"

namespace qxcontrols {

namespace {

// The ids are used as plain numbers further down: 1 and 2 caption the boxes, 3 is the warning in
// SetDate, and 4 to 10 must stay consecutive from Sunday because LoadDayNames reads them as 4 + i.
void CalendarRows(const qxfw::TAddMessageRow& Add) {
  static const qxfw::TMessageRow rows[] = {
      {1, "capYear", "Year:"},    {2, "capMonth", "Month:"}, {3, "msgDateMustHave8Chars", "Date should have 8 chars!"},
      {4, "msgSunday", "Sun"},    {5, "msgMonday", "Mon"},   {6, "msgTueday", "Tue"},
      {7, "msgWednesday", "Wed"}, {8, "msgThuday", "Thu"},   {9, "msgFriday", "Fri"},
      {10, "msgSaturday", "Sat"},
  };
  for (const auto& r : rows) Add(r.id, r.tag, r.text);
}
const qxfw::TMessageSectionRegistrar calendarSection("QXCalendar", kQXCalendarSection, CalendarRows);

std::string SectionText(int Id) {
  std::string text;
  qxfw::GetMessageText(kQXCalendarSection, Id, text);
  return text;
}

// A function-local static exists from its first use, so start-up code can reach it in any order.
// It holds the English names until LoadDayNames overwrites them.
std::array<std::string, 7>& DayNames() {
  static std::array<std::string, 7> names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return names;
}

// Replaces the built-in names with the message section's texts: i = 0 reads id 4 (Sunday) and i =
// 6 reads id 10 (Saturday).
void LoadDayNames() {
  for (int i = 0; i < 7; ++i) DayNames()[size_t(i)] = SectionText(4 + i);
}
// The comma expression makes the registration a side effect of initialising this constant. Its
// value is not read, hence maybe_unused.
[[maybe_unused]] const bool kDayNamesRegistered = (qxfw::RegisterStartUpProc(&LoadDayNames), true);

// Returns a reference to the pointer, so the form's constructor can store itself here and its
// destructor can reset it.
TCalendarFmForm*& TheCalendarWindow() {
  static TCalendarFmForm* window = nullptr;
  return window;
}

int ToInt(const std::string& Text) { return StrToInt(Trim(Text)); }

} // namespace

const std::array<std::string, 7>& CalendarDayNames() { return DayNames(); }

// ---- TExtCalendar ------------------------------------------------------------------------------------

TExtCalendar::TExtCalendar(TComponent* AOwner) : TCalendar(AOwner) {
  TGridOptions options = Options();
  options.Exclude(goHorzLine);
  SetOptions(options);
  SetFixedColor(clBtnShadow);
}

// Column 0 shows the day the week starts on and the rest wrap round: with StartOfWeek 1, column 0
// is Monday and column 6 gives (1 + 6) % 7 = 0, Sunday.
std::string TExtCalendar::HeaderText(int ACol) const { return DayNames()[size_t((StartOfWeek() + ACol) % 7)]; }

QX_IMPLEMENT_CLASS(TExtCalendar, "QXCalendar")

void TCalendarBox::Change() {
  TComboBox::Change();
  // Reports a choice only while a list item is selected. Text that leaves ItemIndex at -1 does not
  // reach YearBoxClick or MonthBoxClick from here; typed values are handled by the key-up
  // handlers.
  if (ItemIndex() >= 0 && OnListChoice) OnListChoice(this);
}

QX_IMPLEMENT_CLASS(TCalendarBox, "QXCalendar")

// ---- TQXCalendar -------------------------------------------------------------------------------------

TQXCalendar::TQXCalendar(TComponent* AOwner)
    : TCustomControl(AOwner), FFun(std::make_unique<qxhost::TQXMacroObject>(this)) {
  // This runs the SetBounds override, which skips the layout while FGrid is null. Relayout uses
  // all the child controls, so it must wait until they exist.
  SetBounds(Left(), Top(), 320, 200);
  FTopPanel = new TPanel(this);
  FTopPanel->SetBounds(10, 4, 220, 36);
  FTopPanel->SetParent(this);
  FYearLabel = new TLabel(this);
  FYearLabel->SetBounds(10, 10, 20, 16);
  FYearLabel->SetParent(FTopPanel);
  FYearBox = new TCalendarBox(this);
  FYearBox->SetBounds(35, 7, 70, 22);
  FYearBox->SetParent(FTopPanel);
  FMonthLabel = new TLabel(this);
  FMonthLabel->SetBounds(115, 10, 20, 16);
  FMonthLabel->SetAlignment(taCenter);
  FMonthLabel->SetParent(FTopPanel);
  FMonthBox = new TCalendarBox(this);
  FMonthBox->SetBounds(140, 7, 70, 22);
  FMonthBox->SetParent(FTopPanel);
  FGridPanel = new TPanel(this);
  FGridPanel->SetBounds(0, 45, 320, 140);
  FGridPanel->SetParent(this);
  FGrid = new TExtCalendar(this);
  FGrid->SetBounds(10, 10, 300, 120);
  FGrid->SetParent(FGridPanel);
  // The font object must exist before the first Relayout, which hands it to the grid and both
  // labels.
  FFontObject = std::make_unique<TFont>();
  FYearLabel->SetCaption(SectionText(1));
  FMonthLabel->SetCaption(SectionText(2));
  FYear = FGrid->Year();
  FMonth = FGrid->Month();
  FDay = FGrid->Day();
  FYearBox->SetComboText(std::to_string(FYear));
  FMonthBox->SetComboText(std::to_string(FMonth));

  // The panels and labels cover much of the control, so their mouse events are routed to the
  // calendar's own handlers. The casts give the braced list one element type.
  for (TControl* c : {static_cast<TControl*>(FTopPanel), static_cast<TControl*>(FYearLabel),
                      static_cast<TControl*>(FMonthLabel), static_cast<TControl*>(FGridPanel)}) {
    c->OnClick = TNotifyEvent::Bind<&TQXCalendar::InnerClick>(this);
    c->OnDblClick = TNotifyEvent::Bind<&TQXCalendar::InnerDblClick>(this);
    c->OnMouseDown = TMouseEvent::Bind<&TQXCalendar::InnerMouseDown>(this);
    c->OnMouseMove = TMouseMoveEvent::Bind<&TQXCalendar::InnerMouseMove>(this);
    c->OnMouseUp = TMouseEvent::Bind<&TQXCalendar::InnerMouseUp>(this);
  }
  FTopPanel->OnEnter = TNotifyEvent::Bind<&TQXCalendar::TopPanelEnter>(this);
  for (TCalendarBox* box : {FYearBox, FMonthBox}) {
    box->OnKeyDown = TKeyEvent::Bind<&TQXCalendar::InnerKeyDown>(this);
    box->OnKeyPress = TKeyPressEvent::Bind<&TQXCalendar::InnerKeyPress>(this);
    box->OnEnter = TNotifyEvent::Bind<&TQXCalendar::InnerEnter>(this);
    box->OnExit = TNotifyEvent::Bind<&TQXCalendar::InnerExit>(this);
  }
  // The boxes share the key-down, key-press, enter and exit handlers, but each has its own key-up
  // handler because a typed value is checked and applied when the key is released.
  FYearBox->OnListChoice = TNotifyEvent::Bind<&TQXCalendar::YearBoxClick>(this);
  FYearBox->OnKeyUp = TKeyEvent::Bind<&TQXCalendar::YearBoxKeyUp>(this);
  FMonthBox->OnListChoice = TNotifyEvent::Bind<&TQXCalendar::MonthBoxClick>(this);
  FMonthBox->OnKeyUp = TKeyEvent::Bind<&TQXCalendar::MonthBoxKeyUp>(this);
  FGrid->OnKeyPress = TKeyPressEvent::Bind<&TQXCalendar::InnerKeyPress>(this);
  FGrid->OnKeyDown = TKeyEvent::Bind<&TQXCalendar::InnerKeyDown>(this);
  FGrid->OnKeyUp = TKeyEvent::Bind<&TQXCalendar::InnerKeyUp>(this);
  FGrid->OnEnter = TNotifyEvent::Bind<&TQXCalendar::InnerEnter>(this);
  FGrid->OnExit = TNotifyEvent::Bind<&TQXCalendar::InnerExit>(this);
  FGrid->OnDblClick = TNotifyEvent::Bind<&TQXCalendar::InnerDblClick>(this);
  // The grid's click goes to GridClick rather than InnerClick because the day under the cursor has
  // to be taken over before the click is passed on.
  FGrid->OnClick = TNotifyEvent::Bind<&TQXCalendar::GridClick>(this);

  FMonthBox->Items()->Clear();
  for (int m = 1; m <= 12; ++m) FMonthBox->Items()->Add(std::to_string(m));
  FMonthBox->SetItemIndex(FGrid->Month() - 1);
  // Needs FYear to be set already. The list is built around that year, so the IndexOf on the next
  // line finds it.
  FillYearList();
  FYearBox->SetItemIndex(FYearBox->Items()->IndexOf(std::to_string(FYear)));
  Relayout();
}

TQXCalendar::~TQXCalendar() = default;

void TQXCalendar::CreateWnd() {
  TCustomControl::CreateWnd();
  Relayout();
}

void TQXCalendar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The base class can be sized before the children are made; without the test Relayout would use
  // null pointers.
  if (FGrid) Relayout();
}

void TQXCalendar::Resize() {
  if (FGrid) ProportionalLayout(Width(), Height());
  TCustomControl::Resize();
}

// Scales the panels from the control's size, multiplying before dividing to limit integer
// rounding. At 320 by 200 the top panel becomes 293 by 48 at (13, 5), the grid panel starts at 60
// and is 140 high, and the grid is 300 by 120.
void TQXCalendar::ProportionalLayout(int W, int H) {
  FTopPanel->SetBounds(W / 24, H * 4 / 150, W * 22 / 24, H * 6 / 25);
  FGridPanel->SetBounds(FGridPanel->Left(), H * 3 / 10, W, H * 7 / 10);
  FGrid->SetBounds(FGrid->Left(), FGrid->Top(), FGridPanel->Width() - 20, FGridPanel->Height() - 20);
}

void TQXCalendar::Relayout() {
  // A top panel higher than 30 is cut to 30 and stretched to the client width; one of 30 or less
  // keeps its bounds.
  if (FTopPanel->Height() > 30) FTopPanel->SetBounds(0, FTopPanel->Top(), ClientWidth(), 30);
  // The grid panel takes what is left under the top panel and the gap. With top 4, height 30, gap
  // 15 and a control 200 high, it starts at 49 and is 200 - 49 - 2 = 149 high, and the grid in it
  // is 129.
  const int gridTop = FTopPanel->Top() + FTopPanel->Height() + FGap;
  FGridPanel->SetBounds(FGridPanel->Left(), gridTop, FGridPanel->Width(), Height() - gridTop - 2);
  FGrid->SetBounds(FGrid->Left(), FGrid->Top(), FGrid->Width(), FGridPanel->Height() - 20);
  // The fonts are set before anything is measured, since a label that sizes itself to its text
  // would change the widths used below.
  FGrid->SetFont(FFontObject.get());
  FYearLabel->SetFont(FFontObject.get());
  FMonthLabel->SetFont(FFontObject.get());
  // The free width is split into five equal gaps, and the 2-pixel shifts pull each label towards
  // its box. With a panel of 310, labels of 20 and boxes of 70, a is 130 / 5 = 26 and the four
  // lefts are 28, 72, 170 and 214.
  const int a =
      (FTopPanel->Width() - FYearLabel->Width() - FYearBox->Width() - FMonthLabel->Width() - FMonthBox->Width()) / 5;
  FYearLabel->SetLeft(a + 2);
  FYearBox->SetLeft(FYearLabel->Left() + FYearLabel->Width() + a - 2);
  FMonthLabel->SetLeft(FYearBox->Left() + FYearBox->Width() + a + 2);
  FMonthBox->SetLeft(FMonthLabel->Left() + FMonthLabel->Width() + a - 2);
  // The year box is centred in the panel first, because the other three tops are derived from it.
  FYearBox->SetTop((FTopPanel->Height() - FYearBox->Height()) / 2);
  FYearLabel->SetTop(FYearBox->Top() + (FYearBox->Height() - FYearLabel->Height()) / 2);
  FMonthLabel->SetTop(FYearLabel->Top());
  FMonthBox->SetTop(FYearBox->Top());
}

void TQXCalendar::SetGap(int V) {
  if (V == FGap) return;
  // Values outside 0 to 15 are pulled to the nearer end, so 40 is kept as 15.
  FGap = std::clamp(V, 0, 15);
  Relayout();
  Invalidate();
}

void TQXCalendar::SetCalendarFont(TFont* V) {
  // The font is copied into the calendar's own object, so V stays with the caller. A null V keeps
  // the current font but still lays out and repaints.
  if (V) FFontObject->Assign(V);
  Relayout();
  Invalidate();
}

void TQXCalendar::SetMode(bool V) {
  if (V == FMode) return;
  FMode = V;
  // The same year is restated in the other count: 2024 becomes 113 and back. The grid works in
  // western years, so its date needs no change.
  FYear = V ? FYear + 1911 : FYear - 1911;
}

void TQXCalendar::SetYear(int V) {
  // Both ranges cover western years 1 to 9999: in the count from 1912, -1910 is year 1 and 8088 is
  // 9999. A year outside is ignored without a message.
  if (FMode ? !(V > 0 && V < 10000) : !(V >= -1910 && V < 8089)) return;
  FGrid->SetYear(WesternOf(V));
  FYear = V;
  FYearBox->SetComboText(std::to_string(V));
}

void TQXCalendar::SetMonth(int V) {
  if (V < 1 || V > 12) return;
  FGrid->SetMonth(V);
  FMonth = V;
  FMonthBox->SetComboText(std::to_string(V));
}

void TQXCalendar::SetDay(int V) {
  FGrid->SetDay(V);
  // The grid decides whether the day fits the month shown. FDay follows only when the grid reports
  // the same day back.
  if (FGrid->Day() == V) FDay = V;
}

void TQXCalendar::SetFun(qxhost::TQXMacroObject* V) {
  // Just the macro's source is taken over; the calendar keeps its own FFun object. A null V or an
  // equal source changes nothing.
  if (V && V->GetSource() != FFun->GetSource()) FFun->SetSource(V->GetSource());
}

void TQXCalendar::SetYearCap(const std::string& V) {
  FYearLabel->SetCaption(V);
  FYearLabel->SetAlignment(taCenter);
  FMonthLabel->SetAlignment(taCenter);
  Relayout();
}

void TQXCalendar::SetMonCap(const std::string& V) {
  FMonthLabel->SetCaption(V);
  FYearLabel->SetAlignment(taCenter);
  FMonthLabel->SetAlignment(taCenter);
  Relayout();
}

// The year is western whatever the mode, and month and day are padded to two digits: year 113,
// month 3, day 5 in the 1912 count gives "20240305".
std::string TQXCalendar::Date() const {
  auto two = [](int V) { return (V < 10 ? "0" : "") + std::to_string(V); };
  return std::to_string(WesternYear()) + two(FMonth) + two(FDay);
}

void TQXCalendar::SetDate(const std::string& V) {
  const std::string text = Trim(V);
  if (text.empty()) return;
  if (text.size() != 8) {
    qxfw::ShowMessageKind("", SectionText(3), qxfw::ikWarning);
    return;
  }
  // The three parts are parsed before anything is written, so an exception from StrToInt leaves
  // the date as it was.
  const int western = StrToInt(text.substr(0, 4));
  const int month = StrToInt(text.substr(4, 2));
  const int day = StrToInt(text.substr(6, 2));
  const int year = FMode ? western : western - 1911;
  if (FMode ? !(year > 0 && year < 10000) : !(year >= -1910 && year < 8089)) return;
  // A month outside 1 to 12 keeps the current month, while the year in the text is still applied.
  const int newMonth = month >= 1 && month <= 12 ? month : FMonth;
  // The whole date is written at once; a day the new month lacks keeps the day shown, clamped to
  // the new month's length.
  int newDay = day >= 1 && day <= DaysInMonth(western, newMonth) ? day : FDay;
  // With FDay at 30, "20230231" first falls back from 31 to 30 and is then cut to 28, the length
  // of February 2023.
  newDay = std::min(newDay, DaysInMonth(western, newMonth));
  FGrid->SetDate(western, newMonth, newDay);
  FYear = year;
  FMonth = newMonth;
  FDay = newDay;
  FYearBox->SetComboText(std::to_string(FYear));
  FMonthBox->SetComboText(std::to_string(FMonth));
}

void TQXCalendar::GridClick(TObject*) {
  // Cells outside the month have no text, so a click on one leaves the day alone but still runs
  // the macro and the click event.
  const std::string text = FGrid->CellText(FGrid->Col(), FGrid->Row());
  if (!text.empty()) SetDay(StrToInt(text));
  // The macro may free this calendar. The watch is asked before any further member is used, and
  // the method leaves at once if the control is gone.
  TControlWatch watch(this);
  FFun->Execute();
  if (watch.Gone()) return;
  Click();
}

void TQXCalendar::YearBoxClick(TObject*) {
  // A failure in here ends in one error message showing the typed text; the empty EAbort serves
  // merely to reach that handler.
  try {
    const int y = ToInt(FYearBox->Text());
    if (FMode ? (y < 0 || y > 10000) : (y < -1991 || y > 8089)) throw EAbort("");
    const int days = DaysInMonth(WesternOf(y), FMonth);
    // The day is cut before the year changes, so the grid is not asked for a date that does not
    // exist: going from 29 February 2024 to 2023 sets day 28 first.
    if (days < FGrid->Day()) {
      FGrid->SetDay(days);
      FDay = days;
    }
    SetYear(y);
  } catch (...) { qxfw::ShowError(Format("No this Year: %s", {FYearBox->Text()})); }
}

void TQXCalendar::MonthBoxClick(TObject*) {
  try {
    const int m = ToInt(FMonthBox->Text());
    const int days = DaysInMonth(WesternOf(Year()), m);
    // The same order as for the year: going from 31 March to April sets day 30 before the month.
    if (days < FGrid->Day()) {
      FGrid->SetDay(days);
      FDay = days;
    }
    SetMonth(m);
  } catch (...) { qxfw::ShowError(Format("No this Month: %s", {FMonthBox->Text()})); }
}

void TQXCalendar::MonthBoxKeyUp(TObject*, uint16_t&, TShiftState) {
  const int m = ToInt(FMonthBox->Text());
  if (m <= 0 || m > 12) {
    FMonthBox->SetComboText("");
    return;
  }
  const int days = DaysInMonth(WesternYear(), m);
  if (days < FGrid->Day()) {
    FGrid->SetDay(days);
    FDay = days;
  }
  // The grid is set directly rather than through SetMonth, which would rewrite the box while the
  // user is typing in it. Typing "12" passes through month 1 on the way.
  FGrid->SetMonth(m);
  FMonth = m;
}

void TQXCalendar::YearBoxKeyUp(TObject*, uint16_t& Key, TShiftState) {
  if (Key == 13) return;
  const std::string t = FYearBox->Text();
  const bool digit = Key >= 48 && Key <= 57;
  auto clear = [this] { FYearBox->SetComboText(""); };
  int value = 0;
  const bool number = TryStrToInt(t, value);
  // With western years each digit is applied at once, so "2024" sets 2, 20, 202 and 2024 in turn.
  // A fifth character or a value of 0 or less empties the box.
  if (FMode) {
    if (digit) {
      if (t.size() > 4 || t.empty() || !number || value <= 0)
        clear();
      else
        SetYear(value);
    }
  } else if (Key == 189) {
    // A minus is accepted only as the first and sole character, the start of a year before the
    // count begins.
    if (t != "-") clear();
  } else if (digit) {
    // A lone "0" is a valid year here (western 1911), but a leading zero such as "05" empties the
    // box.
    if (t.size() > 1 && t[0] == '0') {
      clear();
    } else if (!t.empty() && t[0] == '-') {
      // A negative year may have five characters with the sign: "-1910" is applied, while "-1911"
      // and "-0" empty the box.
      if ((t.size() > 1 && t[1] == '0') || t.size() > 5 || !number || value < -1910)
        clear();
      else
        SetYear(value);
    } else if (t.size() > 4 || t.empty() || !number || value > 8088) {
      clear();
    } else {
      SetYear(value);
    }
  } else if (!((Key >= 37 && Key <= 40) || Key == 46 || Key == 8)) {
    clear();
  }
  const std::string now = FYearBox->Text();
  // An empty box or a lone minus holds no year yet, so the list is left as it is until there is
  // one.
  if (!now.empty() && now != "-") RecentreYearList(FYearBox);
}

void TQXCalendar::RecentreYearList(TObject* Sender) {
  if (Sender != FTopPanel && Sender != FYearBox) return;
  // Refilling the list can disturb the box, so its text is kept and looked up again. If it is not
  // among the 21 years, no item is selected.
  const std::string kept = FYearBox->Text();
  FillYearList();
  const int index = FYearBox->Items()->IndexOf(kept);
  if (index >= 0) FYearBox->SetItemIndex(index);
}

void TQXCalendar::FillYearList() {
  int high;
  // The list normally runs from ten years above to ten below. Near the lower limit it starts at
  // FYear + 20, so year 5 gives 25 down to 5; near the upper limit it starts at the year itself,
  // so 9995 gives 9995 down to 9975.
  if (FMode)
    high = FYear <= 10 ? FYear + 20 : FYear + 10 < 10000 ? FYear + 10 : FYear;
  else
    high = FYear - 10 <= -1911 ? FYear + 20 : FYear + 10 < 8089 ? FYear + 10 : FYear;
  TStrings* items = FYearBox->Items();
  const std::string text = FYearBox->Text();
  while (items->Count() < 21) items->Add("");
  // Entries are overwritten in place instead of clearing the list, and the box text is put back
  // afterwards if this changed it.
  for (int i = 0; i < 21; ++i) items->Put(i, std::to_string(high - i));
  if (FYearBox->Text() != text) FYearBox->SetComboText(text);
}

QX_BEGIN_CLASS(TQXCalendar, "QXCalendar")
b.Property("TitleColor", &TQXCalendar::TitleColor, &TQXCalendar::SetTitleColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("Gap", &TQXCalendar::Gap, &TQXCalendar::SetGap).Default(15);
b.Property("StartOfWeek", &TQXCalendar::StartOfWeek, &TQXCalendar::SetStartOfWeek).NoDefault();
b.Property("Font", &TQXCalendar::CalendarFont, &TQXCalendar::SetCalendarFont);
b.Property("Color", &TQXCalendar::GridColor, &TQXCalendar::SetGridColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("Mode", &TQXCalendar::Mode, &TQXCalendar::SetMode).NoDefault();
// Day, month, year and Date are not stored, so a saved form does not bring back an old date.
b.Property("Day", &TQXCalendar::Day, &TQXCalendar::SetDay).Stored(false);
b.Property("Month", &TQXCalendar::Month, &TQXCalendar::SetMonth).Stored(false);
b.Property("Year", &TQXCalendar::Year, &TQXCalendar::SetYear).Stored(false);
b.Property("Fun", &TQXCalendar::Fun, &TQXCalendar::SetFun).Stored(&TQXCalendar::IsFunStored);
b.Property("YearCap", &TQXCalendar::YearCap, &TQXCalendar::SetYearCap);
b.Property("MonCap", &TQXCalendar::MonCap, &TQXCalendar::SetMonCap);
b.Property("Date", &TQXCalendar::Date, &TQXCalendar::SetDate).Stored(false);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
QX_END_CLASS(TQXCalendar)

// ---- TCalendarFmForm ---------------------------------------------------------------------------------

TCalendarFmForm::TCalendarFmForm(TComponent*) : TForm(Application, 0) {
  // The owner passed in is ignored: the form belongs to Application and records itself as the
  // single window.
  TheCalendarWindow() = this;
  qxfw::AnnounceSystemWindow(this);
  SetCaption("Calendar");
  SetPosition(poScreenCenter);
  SetWidth(352);
  SetHeight(228);
  qxfw::RegisterStateChangeControl(this);
  FCalendar = new TQXCalendar(this);
  FCalendar->SetName("Calendar");
  FCalendar->SetParent(this);
  FCalendar->SetAlign(alClient);
  FCalendar->SetVisible(true);
  OnClose = TCloseEvent::Bind<&TCalendarFmForm::FormClose>(this);
}

TCalendarFmForm::~TCalendarFmForm() {
  // The test keeps a form that is not the recorded one from clearing the pointer to the one that
  // is.
  if (TheCalendarWindow() == this) TheCalendarWindow() = nullptr;
}

// Closing frees the form, the destructor clears the pointer, and the next ShowCalendarWindow
// builds a new one.
void TCalendarFmForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

QX_IMPLEMENT_CLASS(TCalendarFmForm, "CalendarFm")

TCalendarFmForm* CalendarWindow() { return TheCalendarWindow(); }

void ShowCalendarWindow() {
  try {
    // The result of new is dropped because the constructor has already stored the window.
    if (!TheCalendarWindow()) new TCalendarFmForm(Application);
    TheCalendarWindow()->Show();
  } catch (...) {}
}

} // namespace qxcontrols
