// Report components: print texts, check rules, totals' texts, variables, sizes and flags.
#include "reports/qxcomps.h"

#include <cmath>
#include <cstdio>

#include "data/qxdb.h"
#include "db/fields.h"
#include "host/qxkernel.h"
#include "reports/rptmsg.h"
#include "rptmacro.h"
#include "rtl/sysutils.h"

namespace qxreports {

namespace {
// Picks the numeric flag that Picture passes on for a field's text. Strings, dates, times and
// booleans fall to the default and count as text, so a new field type must be added here to be
// laid out as a number.
bool IsNumeric(TField* F) {
  switch (F->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc: return true;
    default: return false;
  }
}
// An empty picture hands the value back untouched, so callers can pass their text through without
// testing for a picture first.
std::string Picture(const std::string& Value, const std::string& Pict, bool Numeric) {
  return Pict.empty() ? Value : qxhost::EngTransPict(Value, Pict, Numeric ? 1 : 0);
}
} // namespace

// ---- Dates ----

std::string CompactDateText(double Date) {
  // The year is counted from 1911 and each part is padded to at least two digits, never cut. 5
  // March 2024 gives 2024 - 1911 = 113 and so "1130305", while 5 March 2010 gives "990305"; the
  // length therefore grows from six to seven characters with the year 2011.
  int Y, M, D;
  DecodeDate(Date, Y, M, D);
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%.2d%.2d%.2d", Y - 1911, M, D);
  return Buf;
}

// Same year count as CompactDateText but with dots between the parts: 5 March 2024 becomes
// "113.03.05".
std::string ChineseDateText(double Date) {
  int Y, M, D;
  DecodeDate(Date, Y, M, D);
  char Buf[32];
  std::snprintf(Buf, sizeof Buf, "%.2d.%.2d.%.2d", Y - 1911, M, D);
  return Buf;
}

std::string TimeText(double Time) {
  // Taking the floor away drops the date part and leaves a fraction of a day from 0 up to 1, so a
  // full date-time such as Now() can be passed in.
  double Frac = Time - std::floor(Time);
  // A day has 1440 minutes. The small addition keeps a fraction that floating point holds a hair
  // too low from losing a minute: 08:20 is minute 500, and 499.99999999 would otherwise floor to
  // 499 and print 08:19. Seconds are dropped, not rounded, so 08:20:59 still prints 08:20.
  int Minutes = int(std::floor(Frac * 1440.0 + 1e-7));
  char Buf[16];
  // The remainder by 24 matters when the addition above lifts a time just short of midnight to
  // minute 1440: it then prints 00:00 instead of 24:00.
  std::snprintf(Buf, sizeof Buf, "%.2d:%.2d", (Minutes / 60) % 24, Minutes % 60);
  return Buf;
}

// ---- Label and field ----

TQXRptVControl::TQXRptVControl(TComponent* AOwner) : qxforms::TQXLabel(AOwner), FWhen(new TQXMacroObject(this)) {
  SetAutoSize(false);
  SetWidth(70);
}
TQXRptVControl::~TQXRptVControl() = default;

void TQXRptVControl::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXRptVControl::WhenStored() const { return HasSource(FWhen); }
// The control keeps a plain pointer to a group it does not own. Asking for a free notification is
// what makes Notification run when the group goes away; null simply unlinks.
void TQXRptVControl::SetLinkGroup(TQXGroupHeader* V) {
  FLinkGroup = V;
  if (V) V->FreeNotification(this);
}
// Clears the link when the group is removed, so that no later use reaches a destroyed component.
// The inherited call must stay, since the base class handles its own links there.
void TQXRptVControl::Notification(TComponent* AComponent, TOperation Operation) {
  qxforms::TQXLabel::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FLinkGroup) FLinkGroup = nullptr;
}

// Finds the text by priority: an expression wins over a bound field, and the field wins over the
// caption. A bound field that can't be found gives an empty text and does not fall back to the
// caption.
std::string TQXRptVControl::PagePrintText() {
  if (HasSource(Exp())) {
    if (ExpFailed) return "";
    // The first failure sets ExpFailed, and later calls return empty text without running the
    // expression again while the flag stays set.
    if (!Exp()->ExecuteWith(DataSet())) {
      ExpFailed = true;
      return "";
    }
    return Exp()->ResultText;
  }
  if (DataSet() && !DataField().empty()) {
    TField* F = Field();
    return F ? F->DisplayText() : "";
  }
  return Caption();
}

TQXRptLabel::TQXRptLabel(TComponent* AOwner) : TQXRptVControl(AOwner) { IsDataField = false; }

TQXRptField::TQXRptField(TComponent* AOwner) : TQXRptVControl(AOwner) { IsDataField = true; }

void TQXRptField::SetCaptions(const std::string& V) { FCaptions = V; }
void TQXRptField::SetCapShow(bool V) { FCapShow = V; }
// The name is kept twice: RefreshPrintText looks the field up by FDatafield, while the inherited
// PagePrintText goes through the base class's own binding. Setting just one of them would let the
// two methods print different things.
void TQXRptField::SetDatafield(const std::string& V) {
  FDatafield = V;
  SetDataField(V);
}

// Builds the text in stages: expression, then field, then the caption prefix. The result is both
// stored as the caption and returned. With neither an expression nor a usable field binding, the
// component's own name is left as the text.
std::string TQXRptField::RefreshPrintText() {
  std::string Text = Name();
  bool ExpUsed = HasSource(Exp());
  // Stays 0 when the expression is missing or fails, so a failed expression is treated neither as
  // a number ('N') nor as a request for the field's value ('P').
  char LastType = 0;
  if (ExpUsed) {
    if (ExpFailed) {
      Text.clear();
    } else if (Exp()->ExecuteWith(DataSet())) {
      Text = Exp()->ResultText;
      LastType = char(Exp()->ResultType);
    } else {
      ExpFailed = true;
      Text.clear();
    }
    // An empty result still goes through a picture when there is one, so an expression that failed
    // can print whatever the picture makes of empty text.
    if (!Text.empty() || !FPict.empty()) Text = Picture(Text, FPict, LastType == 'N');
  }
  // With an expression in use, the field is read just for result type 'P', and its value then
  // replaces the expression's text. For example, type 'N' with text "12" keeps "12" even though a
  // field is bound.
  if (DataSet() && !FDatafield.empty() && (!ExpUsed || LastType == 'P')) {
    TField* F = DataSet()->FindField(FDatafield);
    if (!F) {
      Text.clear();
    } else {
      TFieldType T = F->DataType();
      if (T == ftDate || T == ftTime || T == ftDateTime) {
        // A null date and the value 0 are treated alike and print as blank instead of as the
        // calendar's zero day.
        double V = F->IsNull() ? 0 : F->AsDateTime();
        if (V == 0)
          Text.clear();
        else if (!FPict.empty())
          Text = FormatDateTime("yyyymmdd", V);
        else
          Text = F->AsString();
      } else {
        Text = F->DisplayText();
      }
      // Dates reach this point as eight digits when a picture is set, so the picture places the
      // separators: 5 March 2024 arrives as "20240305". Field text gets its picture here,
      // separately from the one applied to the expression's text above.
      Text = Picture(Text, FPict, IsNumeric(F));
    }
  }
  // The prefix is added after the picture, so the picture never reshapes it. It is also printed
  // when the text itself is empty.
  if (FCapShow) Text = FCaptions + Text;
  SetCaption(Text);
  return Text;
}

// ---- Memo ----

TQXRptMemo::TQXRptMemo(TComponent* AOwner) : qxforms::TQXMemo(AOwner), FWhen(new TQXMacroObject(this)) {
  Font()->SetSize(10);
}
TQXRptMemo::~TQXRptMemo() = default;
void TQXRptMemo::SetVertAlign(TVertAlign V) {
  FVertAlign = V;
  Invalidate();
}
void TQXRptMemo::SetRptWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXRptMemo::RptWhenStored() const { return HasSource(FWhen); }

// ---- Image ----

TQXRptImage::TQXRptImage(TComponent* AOwner) : qxforms::TQXImage(AOwner), FWhen(new TQXMacroObject(this)) {
  SetParentColor(true);
  SetBorder(qxforms::bdNormal);
}
TQXRptImage::~TQXRptImage() = default;
void TQXRptImage::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXRptImage::WhenStored() const { return HasSource(FWhen); }

// ---- Check box ----

TQXRptCheck::TQXRptCheck(TComponent* AOwner)
    : TCheckBox(AOwner), FWhen(new TQXMacroObject(this)), FExp(new TQXMacroObject(this)) {}
TQXRptCheck::~TQXRptCheck() = default;

void TQXRptCheck::SetDataSet(TQXDataset* V) {
  FDataSet = V;
  if (V) V->FreeNotification(this);
}
void TQXRptCheck::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
void TQXRptCheck::SetExp(TQXMacroObject* V) { AssignMacro(FExp, V); }
bool TQXRptCheck::WhenStored() const { return HasSource(FWhen); }
bool TQXRptCheck::ExpStored() const { return HasSource(FExp); }

// The field name is cleared together with the dataset, because a name without its dataset has no
// meaning and would otherwise be applied to the next dataset assigned.
void TQXRptCheck::Notification(TComponent* AComponent, TOperation Operation) {
  TCheckBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    FDataField.clear();
  }
}

// Sets the box from the expression if there is one, otherwise from the field. While designing or
// reading it returns at once, so the state set in the designer or read from the form is not
// overwritten.
void TQXRptCheck::UpdateChecked() {
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csReading)) return;
  if (HasSource(FExp)) {
    if (ExpFailed) {
      SetChecked(false);
      return;
    }
    if (!FExp->ExecuteWith(FDataSet)) {
      ExpFailed = true;
      SetChecked(false);
      return;
    }
    // Everything except type 'U' and the exact text "F" ticks the box. A numeric result with the
    // text "0" therefore counts as ticked, unlike a numeric field holding 0, which clears it
    // below.
    SetChecked(!(FExp->ResultType == 'U' || FExp->ResultText == "F"));
    return;
  }
  // With no open dataset, or with an unknown field name, the box keeps its last state instead of
  // being cleared.
  if (!FDataSet || FDataField.empty() || !FDataSet->Active()) return;
  TField* F = FDataSet->FindField(FDataField);
  if (!F) return;
  switch (F->DataType()) {
    // The whole string is compared after conversion to upper case: "y" and "T" tick the box, "Yes"
    // does not.
    case ftString: {
      std::string V = UpperCase(F->AsString());
      SetChecked(V == "Y" || V == "T");
      break;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
      // An empty display text is settled before AsFloat is asked for, so a field with nothing to
      // show clears the box.
      if (F->DisplayText().empty())
        SetChecked(false);
      else
        SetChecked(F->AsFloat() != 0);
      break;
    case ftBoolean: SetChecked(F->AsBoolean()); break;
    // Field types not listed leave the box as it was, including any state left by the previous
    // record.
    default: break;
  }
}

// ---- Shape ----

TQXRptShape::TQXRptShape(TComponent* AOwner) : qxforms::TQXShape(AOwner), FWhen(new TQXMacroObject(this)) {}
TQXRptShape::~TQXRptShape() = default;
void TQXRptShape::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXRptShape::WhenStored() const { return HasSource(FWhen); }

// ---- Line ----

TQXRptLine::TQXRptLine(TComponent* AOwner) : TGraphicControl(AOwner), FWhen(new TQXMacroObject(this)) {
  SetWidth(100);
  SetHeight(20);
}
TQXRptLine::~TQXRptLine() = default;

void TQXRptLine::SetLineColor(TColor V) {
  FColor = V;
  Invalidate();
}
// The line style decides which axis a full line stretches along, so the bounds are worked out
// again for the new style before repainting.
void TQXRptLine::SetLineStyle(TLineStyle V) {
  FLineStyle = V;
  if (FFull) ApplyFull();
  Invalidate();
}
void TQXRptLine::SetPenStyle(TPenStyle V) {
  if (V == FPenStyle) return;
  FPenStyle = V;
  Invalidate();
}
void TQXRptLine::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXRptLine::WhenStored() const { return HasSource(FWhen); }
void TQXRptLine::SetAlignment(TLineAlign V) {
  if (V == FAlignment) return;
  FAlignment = V;
  Invalidate();
}
void TQXRptLine::SetPenSize(int V) {
  FPenSize = V;
  Invalidate();
}
// Switching this off leaves the stretched bounds in place; the earlier size is not remembered.
void TQXRptLine::SetFull(bool V) {
  FFull = V;
  if (V) ApplyFull();
  Invalidate();
}

// Stretches the line across its parent. In a parent 400 wide and 60 high, a horizontal line gets
// left 0 and width 400, and a vertical one top 0 and height 60. A diagonal passes both tests, and
// since the second call keeps the top and height set by the first, it ends up covering the whole
// parent. Without a parent, or during loading, nothing is done.
void TQXRptLine::ApplyFull() {
  if (!Parent() || ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  if (FLineStyle != lsHorizon) SetBounds(Left(), 0, Width(), Parent()->Height());
  if (FLineStyle != lsVertical) SetBounds(0, Top(), Parent()->Width(), Height());
}

// Draws the line on a canvas and in a rectangle given by the caller, apart from the control's own
// size. Pen settings are put on that canvas and not restored, so a caller that shares it must set
// its own pen again afterwards.
void TQXRptLine::DrawInto(TCanvas* C, const TRect& R) const {
  C->Pen().SetColor(FColor);
  C->Pen().SetStyle(FPenStyle);
  C->Pen().SetWidth(FPenSize);
  auto Pick = [this](int A, int B) { return FAlignment == laBegin ? A : FAlignment == laEnd ? B - 1 : (A + B) / 2; };
  switch (FLineStyle) {
    case lsHorizon: {
      int Y = FAlignment == laCenter ? (R.Top + R.Bottom) / 2 : Pick(R.Top, R.Bottom);
      // End alignment lands on the bottom edge itself, replacing the value from Pick. For a
      // rectangle from 10 to 30, the begin, center and end rows are 10, 20 and 30.
      if (FAlignment == laEnd) Y = R.Bottom;
      C->MoveTo(R.Left, Y);
      C->LineTo(R.Right, Y);
      break;
    }
    case lsVertical: {
      int X = FAlignment == laCenter ? (R.Left + R.Right) / 2 : FAlignment == laBegin ? R.Left : R.Right;
      C->MoveTo(X, R.Top);
      C->LineTo(X, R.Bottom - 1);
      break;
    }
    case lsRightDown:
      C->MoveTo(R.Left, R.Top);
      C->LineTo(R.Right, R.Bottom);
      break;
    case lsRightUp:
      C->MoveTo(R.Left, R.Bottom);
      C->LineTo(R.Right, R.Top);
      break;
  }
}

void TQXRptLine::Paint() {
  // On screen the line stays inside the control (the last pixel row and column included).
  TCanvas* C = Canvas();
  C->Pen().SetColor(FColor);
  C->Pen().SetStyle(FPenStyle);
  C->Pen().SetWidth(FPenSize);
  int W = Width(), H = Height();
  switch (FLineStyle) {
    case lsHorizon: {
      // With a height of 20 the three alignments give rows 0, 10 and 19. DrawInto would use 20 for
      // the last, which lies outside the control here.
      int Y = FAlignment == laBegin ? 0 : FAlignment == laCenter ? H / 2 : H - 1;
      C->MoveTo(0, Y);
      C->LineTo(W - 1, Y);
      break;
    }
    case lsVertical: {
      int X = FAlignment == laBegin ? 0 : FAlignment == laCenter ? W / 2 : W - 1;
      C->MoveTo(X, 0);
      C->LineTo(X, H - 1);
      break;
    }
    case lsRightDown:
      C->MoveTo(0, 0);
      C->LineTo(W - 1, H - 1);
      break;
    case lsRightUp:
      C->MoveTo(0, H - 1);
      C->LineTo(W - 1, 0);
      break;
  }
}

// ---- Computed controls ----

TQXRptControl::TQXRptControl(TComponent* AOwner)
    : TCustomControl(AOwner), FExp(new TQXMacroObject(this)), FWhen(new TQXMacroObject(this)) {
  ControlStyle.Include(csOpaque);
  Font()->SetSize(10);
  SetWidth(65);
  SetHeight(17);
  SetColor(clWindow);
  std::string Cls = UpperCase(ClassName());
  if (Cls == "TCTREPORTSUM" || Cls == "TCTPAGESUM" || Cls == "TCTDATAFIELD") FAlignment = taRightJustify;
}
TQXRptControl::~TQXRptControl() = default;

// Covers both loading states, in which properties may still be missing, so AdjustSize does not
// measure a half-loaded control.
bool TQXRptControl::Reading() const {
  return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}
void TQXRptControl::SetAlignment(TAlignment V) {
  FAlignment = V;
  Invalidate();
}
// Turning this on measures at once; turning it off keeps the size reached so far.
void TQXRptControl::SetAutoSize(bool V) {
  FAutoSize = V;
  if (V) AdjustSize();
}
// The new width changes the bounds just when AutoSize is on, since AdjustSize returns early
// otherwise. A value of 0 goes back to measuring the text.
void TQXRptControl::SetDisplayWidth(int V) {
  if (V == FDisplayWidth) return;
  FDisplayWidth = V;
  Invalidate();
  AdjustSize();
}
void TQXRptControl::SetExp(TQXMacroObject* V) { AssignMacro(FExp, V); }
void TQXRptControl::SetWhen(TQXMacroObject* V) { AssignMacro(FWhen, V); }
bool TQXRptControl::ExpStored() const { return HasSource(FExp); }
bool TQXRptControl::WhenStored() const { return HasSource(FWhen); }
void TQXRptControl::SetLinkGroup(TQXGroupHeader* V) {
  FLinkGroup = V;
  if (V) V->FreeNotification(this);
}
void TQXRptControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FLinkGroup) FLinkGroup = nullptr;
}

// Equal text is dropped early, which avoids a needless repaint when the same value is set again
// and again.
void TQXRptControl::UpdateCaption(const std::string& Text) {
  if (Caption() == Text) return;
  SetCaption(Text);
  Invalidate();
}

// Sizes the control either from a fixed number of characters or from the text it would print now.
// The second way calls GetPrintText, so in TQXRptVariable it runs the expression and may set its
// failure flag.
void TQXRptControl::AdjustSize() {
  if (Reading() || !FAutoSize) return;
  if (FDisplayWidth != 0) {
    // The width is font size times character count, not a measured text width: size 10 with a
    // display width of 8 gives 80.
    SetBounds(Left(), Top(), Font()->GetSize() * FDisplayWidth, TVisualReport::ScreenFontHeight(*Font()));
    return;
  }
  std::string Text = GetPrintText();
  // A single space stands in for empty text, so the measured height is still that of one line and
  // the control doesn't shrink to almost nothing.
  if (Text.empty()) Text = " ";
  TCanvas C;
  C.Font().Assign(*Font());
  TRect R{0, 0, 0, 0};
  // DT_CALCRECT measures without drawing and grows the rectangle to fit the text. The few pixels
  // added below leave a margin: a text measured as 50 by 13 makes a control of 53 by 15.
  C.DrawText(Text, R, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SetBounds(Left(), Top(), R.Width() + 3, R.Height() + 2);
}

void TQXRptControl::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (!FTransparent) {
    C->Brush().SetColor(Color());
    C->Brush().SetStyle(bsSolid);
    C->FillRect(R);
  }
  // The clear brush must be set after the background fill: it keeps the design frame from being
  // filled and the text from painting a box behind itself, which a transparent control would show.
  C->Brush().SetStyle(bsClear);
  C->Font().Assign(*Font());
  if (ComponentState().Contains(csDesigning)) {
    C->Pen().SetColor(TColor(0x808080));
    C->Rectangle(R);
    // Moves the text inside the design frame so that the two don't overlap.
    R = TRect{R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2};
  }
  UINT Flags = DT_WORDBREAK | DT_EXPANDTABS |
               (FAlignment == taRightJustify ? DT_RIGHT
                : FAlignment == taCenter     ? DT_CENTER
                                             : DT_LEFT);
  std::string Text = GetPrintText();
  C->DrawText(Text, R, Flags);
}

// ---- Total ----

TQXRptSum::TQXRptSum(TComponent* AOwner) : TQXRptControl(AOwner) { SetAlignment(taRightJustify); }

void TQXRptSum::SetDataSet(TQXDataset* V) {
  FDataSet = V;
  if (V) V->FreeNotification(this);
}

void TQXRptSum::Notification(TComponent* AComponent, TOperation Operation) {
  TQXRptControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) {
    FDataSet = nullptr;
    FDataField.clear();
  }
}

std::string TQXRptSum::GetPrintText() {
  // An unbound total shows a zero in the designer, passed through the picture so that its layout
  // can be judged before any data is attached.
  if (ComponentState().Contains(csDesigning) && (!FDataSet || FDataField.empty())) return Picture("0", FPict, true);
  double V = FValue;
  // The average is worked out when the text is asked for, while FValue keeps the running sum: a
  // sum of 30 over a Count of 4 prints 7.5. A Count of 0 gives 0 instead of a division by zero.
  if (FCalMode == cmAverage) V = Count == 0 ? 0 : FValue / Count;
  // The mask turns the number into text first and the picture then works on that text, so with
  // both set the picture sees the masked form.
  std::string Text = FPrintMask.empty() ? FloatToStr(V) : FormatFloat(FPrintMask, V);
  return Picture(Text, FPict, true);
}

// ---- Variable ----

TQXRptVariable::TQXRptVariable(TComponent* AOwner) : TQXRptControl(AOwner) {}

void TQXRptVariable::SetVariable(TVariableType V) {
  if (V == FVariable) return;
  FVariable = V;
  Invalidate();
}
void TQXRptVariable::SetDateType(TDateType V) {
  if (V == FDateType) return;
  FDateType = V;
  Invalidate();
}

// An expression takes over completely, and the Variable setting is looked at just when there is
// none. Otherwise the value comes from the report that holds this control's band.
std::string TQXRptVariable::GetPrintText() {
  if (HasSource(Exp())) {
    if (ExpFailed) return "";
    if (!Exp()->Execute()) {
      ExpFailed = true;
      return "";
    }
    // Type 'U' and the text "F" print as blank, so a false condition leaves nothing on the page.
    if (Exp()->ResultType == 'U' || Exp()->ResultText == "F") return "";
    return Exp()->ResultText;
  }
  auto* Band = dynamic_cast<TRptPanel*>(Parent());
  TVisualReport* Report = Band ? dynamic_cast<TVisualReport*>(Band->Parent()) : nullptr;
  // The control must sit directly on a band, and the band directly on a report. For vOther the
  // report may be missing because its branch never uses one; the other branches use Report without
  // a further test, so a new one that needs it relies on this check.
  if (!Band || (!Report && FVariable != vOther)) return ReportMsg(msgError);
  switch (FVariable) {
    case vPageNumber: {
      int Page = Report->PageNumber();
      // A linked group that starts new pages restarts the numbering by subtracting its
      // NewPagePage: with an offset of 4, page 5 prints as 1. On page 1 the offset is set back to
      // 0, so one left from an earlier run can't give zero or negative page numbers.
      if (TQXGroupHeader* G = LinkGroup(); G && G->NewPage()) {
        if (Page == 1) G->NewPagePage = 0;
        Page -= G->NewPagePage;
      }
      return std::to_string(Page);
    }
    case vTotalPages: return std::to_string(Report->TotalPages());
    case vSysDate: {
      double Today = Date();
      if (FDateType == dtChinese) return ChineseDateText(Today);
      if (FDateType == dtFullChinese) {
        int Y, M, D;
        DecodeDate(Today, Y, M, D);
        char Buf[64];
        // 5 March 2024 comes out as 113, 03 and 05, each followed by its own message text. Longer
        // message texts would be cut at the buffer's size, not written past it.
        std::snprintf(Buf, sizeof Buf, "%.2d%s%.2d%s%.2d%s", Y - 1911, ReportMsg(capYear).c_str(), M,
                      ReportMsg(capMonth).c_str(), D, ReportMsg(capDay).c_str());
        return Buf;
      }
      return DateToStr(Today);
    }
    case vSysTime: return TimeText(Now());
    case vOther: {
      // Without a handler a fixed message is printed. With one, the text starts out empty, so a
      // handler that sets nothing prints nothing.
      if (!OnGetText) return ReportMsg(capOther);
      std::string Text;
      OnGetText(Text);
      return Text;
    }
  }
  return "";
}

// ---- Detail title and line ----

TQXRptDetailTitle::TQXRptDetailTitle(TComponent* AOwner) : TQXRptControl(AOwner) {}
std::string TQXRptDetailTitle::GetPrintText() { return ReportMsg(capDetailTitle); }

TQXRptDetailLine::TQXRptDetailLine(TComponent* AOwner) : TQXRptControl(AOwner) {}
void TQXRptDetailLine::SetPenStyle(TPenStyle V) {
  FPenStyle = V;
  Invalidate();
}
void TQXRptDetailLine::SetPenSize(int V) {
  FPenSize = V;
  Invalidate();
}
std::string TQXRptDetailLine::GetPrintText() { return ReportMsg(capDetailLine); }

// ---- Published properties ----

// ---- TQXRptScrollBox ----

TQXRptScrollBox::TQXRptScrollBox(TComponent* AOwner) : TScrollBox(AOwner) {
  // Bound in the constructor, so assigning another OnResize handler replaces BoxResize and the
  // report stops following the box's size.
  OnResize = TNotifyEvent::Bind<&TQXRptScrollBox::BoxResize>(this);
}

void TQXRptScrollBox::BoxResize(TObject*) {
  // The report is the box's windowed child; the page shadow beside it is a graphic one.
  TVisualReport* Report = nullptr;
  // The search ends at the first report found, so a second one in the same box would not be
  // resized.
  for (int i = 0; i < ControlCount() && !Report; ++i) Report = dynamic_cast<TVisualReport*>(Controls(i));
  if (!Report) return;
  // Fitting the page wins if both modes are on. With neither mode the report keeps its size when
  // the box changes.
  if (Report->FitPageMode())
    Report->FullPage();
  else if (Report->FitWidthMode())
    Report->FullWidth();
}

QX_BEGIN_CLASS(TQXRptScrollBox, "QXComps")
QX_END_CLASS(TQXRptScrollBox)

QX_BEGIN_CLASS(TQXRptVControl, "QXComps")
b.Property("AutoSize", &TQXRptVControl::AutoSize, &TQXRptVControl::SetAutoSize).Default(false);
// WhenStored decides whether the condition is saved, so a control without one doesn't carry an
// empty macro in its form.
b.Property("When", &TQXRptVControl::When, &TQXRptVControl::SetWhen).Stored(&TQXRptVControl::WhenStored);
b.Property("LinkGroup", &TQXRptVControl::LinkGroup, &TQXRptVControl::SetLinkGroup);
b.Property("Transparent", &TQXRptVControl::Transparent, &TQXRptVControl::SetTransparent).NoDefault();
QX_END_CLASS(TQXRptVControl)

QX_IMPLEMENT_CLASS(TQXRptLabel, "QXComps")

QX_BEGIN_CLASS(TQXRptField, "QXComps")
b.Property("Pict", &TQXRptField::Pict, &TQXRptField::SetPict);
b.Property("Captions", &TQXRptField::Captions, &TQXRptField::SetCaptions);
b.Property("CapShow", &TQXRptField::CapShow, &TQXRptField::SetCapShow).Default(false);
// Published next to the inherited binding under a name that differs just in case. Its setter
// passes the name on to the base class, so both stay in step when it is set through here.
b.Property("Datafield", &TQXRptField::Datafield, &TQXRptField::SetDatafield);
QX_END_CLASS(TQXRptField)

QX_BEGIN_CLASS(TQXRptMemo, "QXComps")
b.Property("PrintAll", &TQXRptMemo::PrintAll, &TQXRptMemo::SetPrintAll).NoDefault();
b.Property("BeginLine", &TQXRptMemo::BeginLine, &TQXRptMemo::SetBeginLine).NoDefault();
b.Property("VertSpace", &TQXRptMemo::VertSpace, &TQXRptMemo::SetVertSpace).NoDefault();
b.Property("MoveDown", &TQXRptMemo::MoveDown, &TQXRptMemo::SetMoveDown).NoDefault();
b.Property("VertAlign", &TQXRptMemo::VertAlign, &TQXRptMemo::SetVertAlign).Default(qxgrids::cvaTop);
b.Property("MarginSpace", &TQXRptMemo::MarginSpace, &TQXRptMemo::SetMarginSpace).NoDefault();
b.Property("When", &TQXRptMemo::RptWhen, &TQXRptMemo::SetRptWhen).Stored(&TQXRptMemo::RptWhenStored);
QX_END_CLASS(TQXRptMemo)

QX_IMPLEMENT_CLASS(TRptDbImage, "QXComps")

QX_BEGIN_CLASS(TQXRptImage, "QXComps")
b.Property("When", &TQXRptImage::When, &TQXRptImage::SetWhen).Stored(&TQXRptImage::WhenStored);
QX_END_CLASS(TQXRptImage)

QX_BEGIN_CLASS(TQXRptCheck, "QXComps")
b.Property("CheckStyle", &TQXRptCheck::CheckStyle, &TQXRptCheck::SetCheckStyle).Default(csCross);
b.Property("DataSet", &TQXRptCheck::DataSet, &TQXRptCheck::SetDataSet);
b.Property("When", &TQXRptCheck::When, &TQXRptCheck::SetWhen).Stored(&TQXRptCheck::WhenStored);
b.Property("Exp", &TQXRptCheck::Exp, &TQXRptCheck::SetExp).Stored(&TQXRptCheck::ExpStored);
b.Property("DataField", &TQXRptCheck::DataField, &TQXRptCheck::SetDataField);
QX_END_CLASS(TQXRptCheck)

QX_BEGIN_CLASS(TQXRptShape, "QXComps")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("When", &TQXRptShape::When, &TQXRptShape::SetWhen).Stored(&TQXRptShape::WhenStored);
QX_END_CLASS(TQXRptShape)

QX_BEGIN_CLASS(TQXRptLine, "QXComps")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
// The published name is Color, but it goes to the line's own FColor, which DrawInto and Paint use
// for the pen.
b.Property("Color", &TQXRptLine::LineColor, &TQXRptLine::SetLineColor).Type(&TypeInfo_TColor).Default(clWindow);
b.Property("LineStyle", &TQXRptLine::LineStyle, &TQXRptLine::SetLineStyle).Default(lsHorizon);
b.Property("PenStyle", &TQXRptLine::PenStyle, &TQXRptLine::SetPenStyle).Default(psSolid);
b.Property("When", &TQXRptLine::When, &TQXRptLine::SetWhen).Stored(&TQXRptLine::WhenStored);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("Alignment", &TQXRptLine::Alignment, &TQXRptLine::SetAlignment).Default(laCenter);
b.Property("PenSize", &TQXRptLine::PenSize, &TQXRptLine::SetPenSize).Default(1);
b.Property("Full", &TQXRptLine::Full, &TQXRptLine::SetFull).Default(false);
b.Property("Stretch", &TQXRptLine::Stretch, &TQXRptLine::SetStretch).Default(false);
QX_END_CLASS(TQXRptLine)

// AutoSize: stored default and initial value both off, so a control switched on keeps it
// through saving and loading.
QX_BEGIN_CLASS(TQXRptControl, "QXComps")
PublishControl(b, pubAlign | pubCaption | pubColor | pubFont, {clWindow, true, false});
// No single default fits here, since the starting alignment differs between classes: TQXRptSum
// begins at taRightJustify.
b.Property("Alignment", &TQXRptControl::Alignment, &TQXRptControl::SetAlignment).NoDefault();
b.Property("AutoSize", &TQXRptControl::AutoSize, &TQXRptControl::SetAutoSize).Default(false);
b.Property("DisplayWidth", &TQXRptControl::DisplayWidth, &TQXRptControl::SetDisplayWidth).NoDefault();
b.Property("Exp", &TQXRptControl::Exp, &TQXRptControl::SetExp).Stored(&TQXRptControl::ExpStored);
b.Property("When", &TQXRptControl::When, &TQXRptControl::SetWhen).Stored(&TQXRptControl::WhenStored);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("LinkGroup", &TQXRptControl::LinkGroup, &TQXRptControl::SetLinkGroup);
b.Property("Transparent", &TQXRptControl::Transparent, &TQXRptControl::SetTransparent).NoDefault();
QX_END_CLASS(TQXRptControl)

QX_BEGIN_CLASS(TQXRptSum, "QXComps")
b.Property("Pict", &TQXRptSum::Pict, &TQXRptSum::SetPict);
b.Property("DataSet", &TQXRptSum::DataSet, &TQXRptSum::SetDataSet);
b.Property("ReInit", &TQXRptSum::ReInit, &TQXRptSum::SetReInit).NoDefault();
b.Property("DataField", &TQXRptSum::DataField, &TQXRptSum::SetDataField);
b.Property("PrintMask", &TQXRptSum::PrintMask, &TQXRptSum::SetPrintMask);
b.Property("CalMode", &TQXRptSum::CalMode, &TQXRptSum::SetCalMode).Default(cmSum);
b.Property("Value", &TQXRptSum::Value, &TQXRptSum::SetValue);
QX_END_CLASS(TQXRptSum)

QX_BEGIN_CLASS(TQXRptVariable, "QXComps")
b.Property("Variable", &TQXRptVariable::Variable, &TQXRptVariable::SetVariable).Default(vPageNumber);
b.Property("DateType", &TQXRptVariable::DateType, &TQXRptVariable::SetDateType).Default(dtAmerican);
QX_END_CLASS(TQXRptVariable)

QX_BEGIN_CLASS(TQXRptDetailTitle, "QXComps")
b.Property("Border", &TQXRptDetailTitle::Border, &TQXRptDetailTitle::SetBorder).NoDefault();
// Saved forms refer to a property by its published name, so the spelling has to stay as it is for
// them to load.
b.Property("Seperated", &TQXRptDetailTitle::Seperated, &TQXRptDetailTitle::SetSeperated).Default(true);
QX_END_CLASS(TQXRptDetailTitle)

QX_BEGIN_CLASS(TQXRptDetailLine, "QXComps")
b.Property("PenStyle", &TQXRptDetailLine::PenStyle, &TQXRptDetailLine::SetPenStyle).NoDefault();
b.Property("PenSize", &TQXRptDetailLine::PenSize, &TQXRptDetailLine::SetPenSize).NoDefault();
QX_END_CLASS(TQXRptDetailLine)

} // namespace qxreports
