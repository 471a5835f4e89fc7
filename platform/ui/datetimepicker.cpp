// The date-time picker.
#include <algorithm>
#include <cmath>

#include "ui/datetimepicker.h"
#include "uiprivate.h"

// Edits a date or a time held in one value, FDateTime, whose whole part is the day and whose
// fraction is the time of day. Arrow keys, the calendar and accepted typed text all go through
// FieldChanged, which sends CN_DTCHANGE to DefaultHandler; that calls SetDate or SetTime and then
// fires OnChange, while setting Date or Time from code does not. FEmpty blanks the field although
// FDateTime keeps its last value. FDroppedDown tells whether the calendar is open and decides
// whether its answer still counts.
QX_IMPLEMENT_CLASS(EDateTimeError, "ComCtrls")

// ---- TDateTimePicker ----------------------------------------------------------------------------------

void TDateTimeColors::Assign(TPersistent* Source) {
  if (auto* o = dynamic_cast<TDateTimeColors*>(Source)) {
    for (int i = 0; i < 6; ++i) SetColor(i, o->FColors[i]);
    return;
  }
  throw EConvertError("Cannot assign a %s to a %s", {Source ? Source->ClassName() : std::string("nil"), ClassName()});
}

// Repaints the picker that owns the colours; without an owner the value is just stored. Index must
// be 0 to 5, the range Assign runs over.
void TDateTimeColors::SetColor(int Index, TColor V) {
  FColors[Index] = V;
  if (FOwner) FOwner->Invalidate();
}

TCustomDateTimePicker::TCustomDateTimePicker(TComponent* AOwner)
    : TCustomDateTimePicker(AOwner, new TDateTimeColors(this)) {}

TCustomDateTimePicker::TCustomDateTimePicker(TComponent* AOwner, TDateTimeColors* Colors)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)), FCalColors(Colors) {
  ControlStyle = ControlStyle + TControlStyle{csClickEvents, csDoubleClicks, csOpaque};
  FColor = clWindow;
  FParentColor = false;
  SetTabStop(true);
  FDateTime = Now();
  // The text height is measured on a bitmap's canvas, so the control needs no window of its own
  // yet.
  TBitmap probe;
  probe.Canvas()->Font().Assign(*Font());
  SetBounds(0, 0, 186, probe.Canvas()->TextHeight("Wg") + 8);
}

// With the flag cleared first, a calendar answer that arrives during the close returns at once and
// raises no events on a dying picker.
TCustomDateTimePicker::~TCustomDateTimePicker() {
  FDroppedDown = false;
  PlatformCloseCalendar(this);
}

TDateTime TCustomDateTimePicker::Date() const { return std::trunc(FDateTime); }
TDateTime TCustomDateTimePicker::Time() const { return std::abs(FDateTime - std::trunc(FDateTime)); }

// A limit of 0 means no limit. StepField asks here first, so an arrow key at the limit does
// nothing instead of meeting the exception in SetDate.
bool TCustomDateTimePicker::FieldAccepts(TDateTime V) const {
  double day = std::trunc(V);
  return !(FMaxDate > 0 && day > FMaxDate) && !(FMinDate > 0 && day < FMinDate);
}

// Keeps the time of day: 45010 set on 45000.75 stores 45010.75. The same day returns before the
// limits are checked and leaves FEmpty as it was. Day 0 stands for no date: it needs the check
// box, unchecks it and leaves FDateTime alone.
void TCustomDateTimePicker::SetDate(TDateTime V) {
  if (std::trunc(V) == std::trunc(FDateTime)) return;
  TDateTime value = std::trunc(V) + (FDateTime - std::trunc(FDateTime));
  if (std::trunc(V) != 0) {
    if (FMaxDate > 0 && std::trunc(value) > FMaxDate)
      throw EDateTimeError("Date exceeds maximum of %s", {DateToStr(FMaxDate)});
    if (FMinDate > 0 && std::trunc(value) < FMinDate)
      throw EDateTimeError("Date is less than minimum of %s", {DateToStr(FMinDate)});
    FDateTime = value;
    FEmpty = false;
  } else {
    if (!FShowCheckbox) throw EDateTimeError("You must be in ShowCheckbox mode to set to this date");
    SetChecked(false);
  }
  Invalidate();
}

// Negative values carry their time as a negative fraction, so 0.25 set on -2.5 must give -2.25 and
// not -1.75.
void TCustomDateTimePicker::SetTime(TDateTime V) {
  TDateTime frac = std::abs(V - std::trunc(V));
  if (frac == Time()) return;
  TDateTime value = std::trunc(FDateTime) + (FDateTime < 0 ? -frac : frac);
  if (value == 0) {
    if (!FShowCheckbox) throw EDateTimeError("You must be in ShowCheckbox mode to set to this date");
    SetChecked(false);
  } else {
    FDateTime = value;
    FEmpty = false;
  }
  Invalidate();
}

// The day goes first, because SetTime builds on the day already stored. If SetDate throws, the
// time is not changed either.
void TCustomDateTimePicker::SetDateTime(TDateTime V) {
  SetDate(V);
  SetTime(V);
}

void TCustomDateTimePicker::SetChecked(bool V) {
  FChecked = V;
  if (FShowCheckbox) FEmpty = !V;
  Invalidate();
}

void TCustomDateTimePicker::SetShowCheckbox(bool V) {
  FShowCheckbox = V;
  FEmpty = V && !FChecked;
  Invalidate();
}

// 0 removes the limit. A maximum below the present minimum is refused, so to move both limits
// upward raise the maximum first, and to move them downward lower the minimum first.
void TCustomDateTimePicker::SetMaxDate(TDateTime V) {
  if (V != 0 && FMinDate > 0 && V < FMinDate)
    throw EDateTimeError("Date is less than minimum of %s", {DateToStr(FMinDate)});
  FMaxDate = V;
}

void TCustomDateTimePicker::SetMinDate(TDateTime V) {
  if (V != 0 && FMaxDate > 0 && V > FMaxDate) throw EDateTimeError("Date exceeds maximum of %s", {DateToStr(FMaxDate)});
  FMinDate = V;
}

std::string TCustomDateTimePicker::DisplayText() const {
  if (FEmpty) return "";
  if (FKind == dtkTime) return TimeToStr(FDateTime);
  return FDateFormat == dfLong ? FormatDateTime(LongDateFormat, FDateTime) : DateToStr(FDateTime);
}

// The field's value changed (arrows, calendar, typed text): reported as the native field does.
void TCustomDateTimePicker::FieldChanged(TDateTime V) { Perform(CN_DTCHANGE, 0, LPARAM(&V)); }

// FField picks hour, minute or second for a time, and day, month or year for a date. The result is
// sent through FieldChanged, not stored here, so that OnChange fires.
void TCustomDateTimePicker::StepField(int Delta) {
  TDateTime v = FDateTime;
  if (FKind == dtkTime) {
    int h, m, s, ms;
    DecodeTime(v, h, m, s, ms);
    // Each part wraps without carrying: hour 23 plus 1 gives (23 + 1 + 24) % 24 = 0 on the same
    // day. Adding the full cycle keeps a step of -1 from going negative.
    if (FField == 0)
      h = (h + Delta + 24) % 24;
    else if (FField == 1)
      m = (m + Delta + 60) % 60;
    else
      s = (s + Delta + 60) % 60;
    v = std::trunc(v) + EncodeTime(h, m, s, ms);
  } else {
    int y, mo, d;
    DecodeDate(v, y, mo, d);
    if (FField == 0) {
      v = v + Delta;
    } else {
      if (FField == 1) {
        mo += Delta;
        while (mo < 1) mo += 12, --y;
        while (mo > 12) mo -= 12, ++y;
      } else {
        y += Delta;
      }
      // A day the new month lacks is lowered until it fits: 31 January plus one month ends at 28
      // February, or 29 in a leap year. Every month has 28 days, so a failure there comes from the
      // year, and the step is dropped.
      TDateTime day;
      while (d > 28 && !TryEncodeDate(y, mo, d, day)) --d;
      if (!TryEncodeDate(y, mo, d, day)) return;
      v = day + (v - std::trunc(v));
    }
    // The field keeps within its limits.
    if (!FieldAccepts(v)) return;
  }
  FieldChanged(v);
}

void TCustomDateTimePicker::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case CN_DTCHANGE: {
      // LParam points at the parameter of FieldChanged, which lives only during that Perform call,
      // so the pointer must not be kept. With the check box shown, null means unchecked.
      auto* v = reinterpret_cast<const TDateTime*>(M.LParam);
      if (FShowCheckbox && !v) {
        SetChecked(false);
      } else if (v) {
        if (FKind == dtkTime)
          SetTime(*v);
        else
          SetDate(*v);
        if (FShowCheckbox) SetChecked(true);
        // SetDate and SetTime return early when their half is unchanged and leave FEmpty set, so a
        // field blanked by rejected text needs this to show its value again.
        FEmpty = false;
      }
      if (OnChange) OnChange(this);
      return;
    }
    case CN_DTUSERSTRING: {
      std::string text = M.LParam ? reinterpret_cast<const char*>(M.LParam) : "";
      // The handler answers through value and allow. With no handler, or a refusal, the field goes
      // blank, FDateTime stays and OnChange does not fire.
      if (OnUserInput) {
        TDateTime value = 0;
        bool allow = true;
        OnUserInput(this, text, value, allow);
        if (allow) {
          FieldChanged(value);
          return;
        }
      }
      FEmpty = true; // the field shows no date
      Invalidate();
      return;
    }
    case CN_DTDROPDOWN:
      FDroppedDown = true;
      if (OnDropDown) OnDropDown(this);
      // The month calendar answers once: a chosen day keeps the time of day.
      PlatformShowCalendar(this, FDateTime, FMinDate, FMaxDate, [this](double Day) {
        if (!FDroppedDown) return; // closed from code
        // NaN means no day was chosen. Picking 45001 while FDateTime is 45000.75 sends 45001.75;
        // picking the same day sends nothing. The change is reported before the close, so OnChange
        // comes before OnCloseUp.
        if (!std::isnan(Day) && Day != std::trunc(FDateTime)) {
          TDateTime v = Day + (FDateTime - std::trunc(FDateTime));
          FieldChanged(v);
        }
        Perform(CN_DTCLOSEUP, 0, 0);
      });
      return;
    case CN_DTCLOSEUP:
      // The flag is tested, then cleared before the calendar closes, so an answer caused by the
      // close, or a second close message, ends early and OnCloseUp fires once for each opening.
      if (!FDroppedDown) return;
      FDroppedDown = false;
      PlatformCloseCalendar(this);
      if (!FShowCheckbox || FChecked) FEmpty = false;
      Invalidate();
      if (OnCloseUp) OnCloseUp(this);
      return;
    case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      bool alt = CurrentKeyboardState().Contains(ssAlt);
      switch (M.WParam) {
        case VK_UP:
        case VK_DOWN:
          if (alt && M.WParam == VK_DOWN && FDateMode == dmComboBox && FKind == dtkDate) {
            Perform(FDroppedDown ? CN_DTCLOSEUP : CN_DTDROPDOWN, 0, 0);
            return;
          }
          StepField(M.WParam == VK_UP ? 1 : -1);
          return;
        case VK_LEFT:
          FField = (FField + 2) % 3;
          Invalidate();
          return;
        case VK_RIGHT:
          FField = (FField + 1) % 3;
          Invalidate();
          return;
        case VK_F4:
          if (FDateMode == dmComboBox && FKind == dtkDate) Perform(FDroppedDown ? CN_DTCLOSEUP : CN_DTDROPDOWN, 0, 0);
          return;
        case VK_RETURN:
          if (FParseInput && !FTyped.empty()) {
            // The message carries a raw pointer, so the text must outlive the call; the local copy
            // does, and FTyped is already empty when handlers run.
            std::string t = FTyped;
            FTyped.clear();
            Perform(CN_DTUSERSTRING, 0, LPARAM(t.c_str()));
          }
          return;
        case VK_SPACE:
          if (FShowCheckbox && !FParseInput) {
            SetChecked(!FChecked);
            if (OnChange) OnChange(this);
          }
          break;
        default: break;
      }
      break;
    }
    case WM_CHAR:
      if (FParseInput && M.WParam >= 32) FTyped += char(M.WParam);
      return;
    case WM_LBUTTONDOWN:
      if (CanFocus()) SetFocus();
      // The drop-down button at the right (as wide as the field is high) opens and closes the calendar.
      if (FDateMode == dmComboBox && FKind == dtkDate && LParamToPoint(M.LParam).X >= Width() - 2 - (Height() - 4))
        Perform(FDroppedDown ? CN_DTCLOSEUP : CN_DTDROPDOWN, 0, 0);
      return;
    default: break;
  }
  TWinControl::DefaultHandler(M);
}

void TCustomDateTimePicker::PaintWindow(void* DC) {
  PaintFramed(this, FCanvas.get(), DC, [&](TCanvas* C, TRect r) {
    C->Brush().SetColor(Enabled() ? Color() : clBtnFace);
    C->Brush().SetStyle(bsSolid);
    C->FillRect(r);
    TRect edge = r;
    DrawEdge(C, edge, EDGE_SUNKEN, BF_RECT);
    int x = 4;
    if (FShowCheckbox) {
      int s = 13, y = (r.Height() - s) / 2;
      C->Pen().SetColor(clBtnShadow);
      C->Brush().SetColor(clWindow);
      C->Rectangle(x, y, x + s, y + s);
      if (FChecked) {
        C->Pen().SetColor(clWindowText);
        C->MoveTo(x + 3, y + 6);
        C->LineTo(x + 5, y + 9);
        C->LineTo(x + 10, y + 3);
      }
      x += s + 4;
    }
    // WM_LBUTTONDOWN repeats this arithmetic for its hit test, so change both together: at 186 by
    // 24 the button starts at 186 - 2 - 20 = 164.
    int bw = r.Height() - 4;
    TRect button{r.Right - 2 - bw, 2, r.Right - 2, r.Bottom - 2};
    TRect b = button;
    C->Brush().SetColor(clBtnFace);
    C->FillRect(b);
    DrawEdge(C, b, EDGE_RAISED, BF_RECT);
    C->Pen().SetColor(clBtnText);
    C->Brush().SetColor(clBtnText);
    int cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
    if (FDateMode == dmUpDown || FKind == dtkTime) {
      C->Polygon({{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy - 5}});
      C->Polygon({{cx - 3, cy + 2}, {cx + 3, cy + 2}, {cx, cy + 5}});
    } else {
      C->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
    }
    C->Font().Assign(*Font());
    if (!Enabled() || (FShowCheckbox && !FChecked)) C->Font().SetColor(clGrayText);
    C->Brush().SetStyle(bsClear);
    TRect tr{x, 2, button.Left - 2, r.Bottom - 2};
    C->DrawText(DisplayText(), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  });
}

QX_BEGIN_CLASS(TDateTimeColors, "ComCtrls")
b.Property("BackColor", &TDateTimeColors::BackColor, &TDateTimeColors::SetBackColor)
    .Type(&TypeInfo_TColor)
    .Default(clWindow);
b.Property("TextColor", &TDateTimeColors::TextColor, &TDateTimeColors::SetTextColor)
    .Type(&TypeInfo_TColor)
    .Default(clWindowText);
b.Property("TitleBackColor", &TDateTimeColors::TitleBackColor, &TDateTimeColors::SetTitleBackColor)
    .Type(&TypeInfo_TColor)
    .Default(clActiveCaption);
b.Property("TitleTextColor", &TDateTimeColors::TitleTextColor, &TDateTimeColors::SetTitleTextColor)
    .Type(&TypeInfo_TColor)
    .Default(clWhite);
b.Property("MonthBackColor", &TDateTimeColors::MonthBackColor, &TDateTimeColors::SetMonthBackColor)
    .Type(&TypeInfo_TColor)
    .Default(clWhite);
b.Property("TrailingTextColor", &TDateTimeColors::TrailingTextColor, &TDateTimeColors::SetTrailingTextColor)
    .Type(&TypeInfo_TColor)
    .Default(clInactiveCaptionText);
QX_END_CLASS(TDateTimeColors)

QX_IMPLEMENT_CLASS(TCustomDateTimePicker, "ComCtrls")

QX_BEGIN_CLASS(TDateTimePicker, "ComCtrls")
PublishInherited(b, "CalAlignment", &TCustomDateTimePicker::CalAlignment, &TCustomDateTimePicker::SetCalAlignment)
    .NoDefault();
PublishInherited(b, "CalColors", &TCustomDateTimePicker::CalColors, &TCustomDateTimePicker::SetCalColors);
PublishInherited(b, "Date", &TCustomDateTimePicker::Date, &TCustomDateTimePicker::SetDate).Type(&TypeInfo_TDate);
PublishInherited(b, "Time", &TCustomDateTimePicker::Time, &TCustomDateTimePicker::SetTime).Type(&TypeInfo_TTime);
PublishInherited(b, "ShowCheckbox", &TCustomDateTimePicker::ShowCheckbox, &TCustomDateTimePicker::SetShowCheckbox)
    .Default(false);
PublishInherited(b, "Checked", &TCustomDateTimePicker::Checked, &TCustomDateTimePicker::SetChecked).Default(true);
// This default, like those of ParentColor and TabStop, repeats what the constructor sets; change
// them together.
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
PublishInherited(b, "DateFormat", &TCustomDateTimePicker::DateFormat, &TCustomDateTimePicker::SetDateFormat)
    .NoDefault();
PublishInherited(b, "DateMode", &TCustomDateTimePicker::DateMode, &TCustomDateTimePicker::SetDateMode).NoDefault();
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "Kind", &TCustomDateTimePicker::Kind, &TCustomDateTimePicker::SetKind).NoDefault();
PublishInherited(b, "MaxDate", &TCustomDateTimePicker::MaxDate, &TCustomDateTimePicker::SetMaxDate)
    .Type(&TypeInfo_TDate)
    .Default(0);
PublishInherited(b, "MinDate", &TCustomDateTimePicker::MinDate, &TCustomDateTimePicker::SetMinDate)
    .Type(&TypeInfo_TDate)
    .Default(0);
// Gates the collecting of typed characters in WM_CHAR, and so the text that Enter passes to
// OnUserInput.
PublishInherited(b, "ParseInput", &TCustomDateTimePicker::ParseInput, &TCustomDateTimePicker::SetParseInput)
    .NoDefault();
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomDateTimePicker::OnChange);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnCloseUp", &TCustomDateTimePicker::OnCloseUp);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDropDown", &TCustomDateTimePicker::OnDropDown);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnUserInput", &TCustomDateTimePicker::OnUserInput);
QX_END_CLASS(TDateTimePicker)
