// TQXEdit: layout and painting of the caption and edit parts, the entry rules,
// the record-level checks for its data set, spin buttons and border dragging.
#include "grids/qxedits.h"

#include <algorithm>
#include <cstdlib>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "dbtools/datadict.h"
#include "grids/qxlist.h"
#include "forms/qxcontrol.h"
#include "forms/qxforms.h"
#include "forms/qxscreen.h"
#include "qxfw/qxdatestamp.h"
#include "host/qxkernel.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace qxgrids {

using qxhost::TQXMacroObject;

namespace {

// Tells which fields count as numbers for the emptiness test in FieldEmpty and for the spin
// button. Types not listed, such as strings and dates, are not numeric.
bool IsNumericField(const TField* F) {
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

// A result type of 'U', 'E' or 0 means that the expression gave no usable value. EditEnter then
// treats a When rule as refused and skips a default.
bool Failed(uint8_t Type) { return Type == 'U' || Type == 'E' || Type == 0; }

// The caption settings of a screen panel for every captioned edit it arranges.
void ApplyPanelCaptions(qxforms::TQXScreenPanel* P, TControl* C) {
  auto* e = dynamic_cast<TQXEdit*>(C);
  // Controls other than captioned edits are passed over.
  if (!e) return;
  const TArrangeOptions o = P->ArrangeOption();
  if (o.Contains(aoSetEditCapFont)) e->SetCapFont(P->CaptionFont());
  // A caption width of 0 is applied, while 0 for the heights and the gap below leaves the edit's
  // own setting alone. A negative width leaves it alone as well.
  if (o.Contains(aoSetEditCapWidth) && P->CaptionWidth() >= 0) e->SetCapWidth(P->CaptionWidth());
  if (o.Contains(aoSetEditCapHeight) && P->CaptionHeight() > 0) e->SetCapHeight(P->CaptionHeight());
  if (o.Contains(aoSetEditCapColor) && P->CaptionColor() != clNone) e->SetCapColor(P->CaptionColor());
  if (o.Contains(aoSetEditCapAlignment) && P->CaptionAlignment() != raNone)
    e->SetCapAlignment(P->CaptionAlignment() == raLeft    ? taLeftJustify
                       : P->CaptionAlignment() == raRight ? taRightJustify
                                                          : taCenter);
  if (o.Contains(aoSetEditCapGap) && P->CaptionGap() > 0) e->SetCapGap(P->CaptionGap());
  // Sets the height of the whole control, including a caption placed above the edit part.
  if (o.Contains(aoSetEditEditHeight) && P->EditHeight() > 0) e->SetHeight(P->EditHeight());
}
// The comma expression installs the hook during static initialization and then yields true, just
// to have a value for the constant.
const bool kPanelCaptions = (qxforms::SetCaptionSettingsHook(ApplyPanelCaptions), true);

} // namespace

QX_IMPLEMENT_CLASS(EQxEditError, "QXEdits")

QX_BEGIN_CLASS(TQXEdit, "QXEdits")
b.Property("CapGap", &TQXEdit::CapGap, &TQXEdit::SetCapGap).NoDefault();
b.Property("CapHeight", &TQXEdit::CapHeight, &TQXEdit::SetCapHeight).NoDefault();
b.Property("CapWidth", &TQXEdit::CapWidth, &TQXEdit::SetCapWidth).NoDefault();
b.Property("CapStyle", &TQXEdit::CapStyle, &TQXEdit::SetCapStyle).Default(csLeft);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("Pict", &TQXEdit::Pict, &TQXEdit::SetPict);
b.Property("Text", &TQXEdit::GetText, &TQXEdit::SetText);
b.Property("Font", &TQXEdit::EditFont, &TQXEdit::SetEditFont);
b.Property("CapFont", &TQXEdit::CapFont, &TQXEdit::SetCapFont);
b.Property("Color", &TQXEdit::EditColor, &TQXEdit::SetEditColor).Type(&TypeInfo_TColor).Default(clWindow);
b.Property("CapColor", &TQXEdit::CapColor, &TQXEdit::SetCapColor).Type(&TypeInfo_TColor).Default(clBtnFace);
b.Property("Border", &TQXEdit::Border, &TQXEdit::SetBorder).Default(bdLowered);
b.Property("CapBorder", &TQXEdit::CapBorder, &TQXEdit::SetCapBorder).Default(bdNormal);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("Moveable", &TQXEdit::Moveable, &TQXEdit::SetMoveable).Default(true);
// Stored with the form when ExpressionStored accepts the macro. The other expression properties
// with a Stored lambda follow the same test.
b.Property("Init", &TQXEdit::Init, &TQXEdit::SetInit).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->Init());
});
b.Property("When", &TQXEdit::When, &TQXEdit::SetWhen).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->When());
});
b.Property("Getting", &TQXEdit::Getting, &TQXEdit::SetGetting).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->Getting());
});
b.Property("Valid", &TQXEdit::Valid, &TQXEdit::SetValid).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->Valid());
});
b.Property("Default", &TQXEdit::Default, &TQXEdit::SetDefault).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->Default());
});
b.Property("Out", &TQXEdit::Out, &TQXEdit::SetOut).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->Out());
});
b.Property("UpBtnFun", &TQXEdit::UpBtnFun, &TQXEdit::SetUpBtnFun).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->UpBtnFun());
});
b.Property("DownBtnFun", &TQXEdit::DownBtnFun, &TQXEdit::SetDownBtnFun).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->DownBtnFun());
});
b.Property("Exp", &TQXEdit::Exp, &TQXEdit::SetExp).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->Exp());
});
b.Property("Painting", &TQXEdit::Painting, &TQXEdit::SetPainting);
b.Property("DataSet", &TQXEdit::DataSet, &TQXEdit::SetDataSet);
b.Property("DataField", &TQXEdit::DataField, &TQXEdit::SetDataField);
b.Property("Editor", &TQXEdit::Editor, &TQXEdit::SetEditor);
b.Property("CE", &TQXEdit::CE, &TQXEdit::SetCE).Default(false);
b.Property("MemVar", &TQXEdit::MemVar, &TQXEdit::SetMemVar).Stored([](const TQXEdit* e) {
  return qxforms::ExpressionStored(e->MemVar());
});
b.Property("EnCode", &TQXEdit::EnCode, &TQXEdit::SetEnCode);
b.Property("Warning", &TQXEdit::Warning, &TQXEdit::SetWarning);
b.Property("Forcevalidate", &TQXEdit::Forcevalidate, &TQXEdit::SetForcevalidate).Default(false);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
b.Property("TabStop", &TQXEdit::TabStopValue, &TQXEdit::SetTabStopValue).Default(true);
b.Property("SpinButton", &TQXEdit::SpinButton, &TQXEdit::SetSpinButton).Default(false);
b.Property("SpinValue", &TQXEdit::SpinValue, &TQXEdit::SetSpinValue).Default(1);
b.Property("SpinMax", &TQXEdit::SpinMax, &TQXEdit::SetSpinMax).Default(100);
b.Property("SpinMin", &TQXEdit::SpinMin, &TQXEdit::SetSpinMin).Default(0);
b.Property("Caption", &TQXEdit::Caption, &TQXEdit::SetCaption);
b.Property("MaxLength", &TQXEdit::MaxLength, &TQXEdit::SetMaxLength).Default(0);
b.Property("CapAlignment", &TQXEdit::CapAlignment, &TQXEdit::SetCapAlignment).Default(taLeftJustify);
b.Property("CapVertAlign", &TQXEdit::CapVertAlign, &TQXEdit::SetCapVertAlign).Default(cvaCenter);
b.Property("ReadOnly", &TQXEdit::ReadOnly, &TQXEdit::SetReadOnly).Default(false);
b.Property("AutoEdit", &TQXEdit::AutoEdit, &TQXEdit::SetAutoEdit).Default(false);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
b.Event("OnChange", &TQXEdit::OnChange);
QX_END_CLASS(TQXEdit)

TQXEdit::TQXEdit(TComponent* AOwner)
    : TCustomControl(AOwner),
      FEdit(new TQXDBEdit(this)),
      FCapFont(std::make_unique<TFont>()),
      FInit(new TQXMacroObject(this)),
      FWhen(new TQXMacroObject(this)),
      FGetting(new TQXMacroObject(this)),
      FValid(new TQXMacroObject(this)),
      FDefault(new TQXMacroObject(this)),
      FOut(new TQXMacroObject(this)),
      FUpBtnFun(new TQXMacroObject(this)),
      FDownBtnFun(new TQXMacroObject(this)) {
  SetBounds(0, 0, 180, 25);
  FEdit->SetParent(this);
  // The frame round the edit part is painted by this control in Paint, so the inner edit must not
  // draw one of its own.
  FEdit->SetHasBorder(false);
  // These bounds are provisional; AdjustParts at the end of the constructor replaces them.
  FEdit->SetBounds(68, 0, FEdit->Width(), FEdit->Height());
  FEdit->SetTabStop(true);
  // The inner edit holds the keyboard focus, so its events drive the entry rules and are passed on
  // to the events of this control.
  FEdit->OnEnter = TNotifyEvent::Bind<&TQXEdit::EditEnter>(this);
  FEdit->OnExit = TNotifyEvent::Bind<&TQXEdit::EditExit>(this);
  FEdit->OnChange = TNotifyEvent::Bind<&TQXEdit::EditChange>(this);
  FEdit->OnKeyDown = TKeyEvent::Bind<&TQXEdit::EditKeyDown>(this);
  FEdit->OnKeyPress = TKeyPressEvent::Bind<&TQXEdit::EditKeyPress>(this);
  FEdit->OnKeyUp = TKeyEvent::Bind<&TQXEdit::EditKeyUp>(this);
  FEdit->OnClick = TNotifyEvent::Bind<&TQXEdit::EditClick>(this);
  FEdit->OnDblClick = TNotifyEvent::Bind<&TQXEdit::EditDblClick>(this);
  // Giving Getting an expression makes the edit read-only through GettingChanged, since its value
  // is then computed and not typed.
  FGetting->OnChange = TNotifyEvent::Bind<&TQXEdit::GettingChanged>(this);
  FCapFont->OnChange = TNotifyEvent::Bind<&TQXEdit::CapFontChanged>(this);
  SetShowHint(true);
  SetTabStop(true);
  AdjustParts();
}

// Cuts the data set link before the destructor starts, while the inner edit and the macros still
// exist.
void TQXEdit::BeforeDestruction() {
  FEdit->ControlLink()->SetDataSet(nullptr);
  TCustomControl::BeforeDestruction();
}

TQXEdit::~TQXEdit() {
  delete FInit;
  delete FWhen;
  delete FGetting;
  delete FValid;
  delete FDefault;
  delete FOut;
  delete FUpBtnFun;
  delete FDownBtnFun;
}

// ---- Caption and layout --------------------------------------------------------------------

int TQXEdit::EditFrameWidth() const {
  // Space the border takes on each side of the edit part. With a bevel of 2 and a line of 1,
  // lowered and raised give 3, a plain frame gives 1 and bdNormal gives 0.
  return (FBorder == bdLowered || FBorder == bdRaised ? FBevelWidth : 0) + (FBorder != bdNormal ? FLineWidth : 0);
}

// Derives FEditRect and the bounds of the inner edit and spin buttons from the caption rectangle,
// the gap, the border and the client size. Call it after changing any of these. It does not
// repaint, so the setters call Invalidate themselves.
void TQXEdit::AdjustParts() {
  const int W = ClientWidth(), H = ClientHeight();
  // The cut is made in FCapRect itself, so a caption shortened by a low control does not grow back
  // when the control does.
  if (FCapRect.Bottom > H) FCapRect.Bottom = H;
  if (FCapStyle == csLeft) {
    // With a caption right edge of 60 and a gap of 8, the edit part runs from 68 to the client
    // width.
    FEditRect = {FCapRect.Right + FCapGap, 0, W, H};
  } else {
    if (FCapRect.Right > W) FCapRect.Right = W - 1;
    FEditRect = {0, FCapRect.Bottom + FCapGap, W, H};
  }
  TRect r = FEditRect;
  InflateRect(r, -EditFrameWidth(), -EditFrameWidth());
  if (FSpinButton && FUpButton) {
    // An odd height leaves one pixel over. It goes between the buttons, so both keep the same
    // height and the lower one still ends at the bottom.
    const int h = r.Height(), half = h / 2, extra = h % 2;
    // Tall edits get square buttons, low ones a fixed width of 16. A height of 41 gives two
    // buttons of 20 by 20 and takes 22 from the edit; a height of 25 gives buttons 16 wide and 12
    // high and takes 18.
    if (half > 15) {
      FUpButton->SetBounds(r.Right - half + 1 - 1, r.Top, half, half);
      FDownButton->SetBounds(r.Right - half + 1 - 1, r.Top + half + extra, half, half);
      r.Right -= half + 2;
    } else {
      FUpButton->SetBounds(r.Right - 16, r.Top, 16, half);
      FDownButton->SetBounds(r.Right - 16, r.Top + half + extra, 16, half);
      r.Right -= 18;
    }
  }
  // A wide caption or gap can push the left edge past the right one, so negative sizes are cut to
  // 0.
  FEdit->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height()));
}

void TQXEdit::Resize() {
  TCustomControl::Resize();
  // While the form is being read, sizes and caption settings arrive one after another; Loaded lays
  // out the parts once they are all there.
  if (!ComponentState().Contains(csReading)) AdjustParts();
}

void TQXEdit::SetCaption(const std::string& V) {
  if (V == FCaption) return;
  FCaption = V;
  // During reading the text is just stored. Fitting here could widen the caption beyond the
  // CapWidth that the form file sets.
  if (ComponentState().Contains(csReading)) return;
  FitCaption();
  AdjustParts();
  Invalidate();
}

void TQXEdit::SetCapGap(int V) {
  if (V == FCapGap) return;
  FCapGap = V;
  AdjustParts();
  Invalidate();
}

// The width is kept as the right edge of the caption rectangle, which is also the point the gap is
// measured from.
void TQXEdit::SetCapWidth(int V) {
  if (V == FCapRect.Right) return;
  FCapRect.Right = V;
  AdjustParts();
  Invalidate();
}

void TQXEdit::SetCapHeight(int V) {
  // The caption height is held between 0 and the height of the control.
  FCapRect.Bottom = std::clamp(V, 0, Height());
  AdjustParts();
  Invalidate();
}

void TQXEdit::SetCapStyle(Tcaptionstyle V) {
  if (V == FCapStyle) return;
  FCapStyle = V;
  // The size read from the form already suits the style, so the control must not be resized a
  // second time here.
  if (ComponentState().Contains(csReading)) {
    AdjustParts();
    return;
  }
  // The control changes size so that the edit part keeps its own.
  const int ew = FEditRect.Width(), eh = FEditRect.Height();
  // The old edit size was saved above because a resize recomputes FEditRect. For a left caption,
  // an edit width of 112, a right edge of 60 and a gap of 8 make the control 180 wide. For an
  // upper caption the same sum is made with the heights.
  if (V == csLeft)
    SetBounds(Left(), Top(), ew + FCapRect.Right + FCapGap - FCapRect.Left, eh);
  else
    SetBounds(Left(), Top(), ew, FCapRect.Bottom + FCapGap + eh - FCapRect.Top);
  AdjustParts();
  Invalidate();
}

void TQXEdit::SetCapFont(TFont* V) {
  // A null font leaves the current one in place; the caption is still fitted and repainted.
  if (V) FCapFont->Assign(V);
  FitCaption();
  AdjustParts();
  Invalidate();
}

void TQXEdit::SetCapColor(TColor V) {
  FCapColor = V;
  Invalidate();
}
void TQXEdit::SetCapAlignment(TAlignment V) {
  FCapAlignment = V;
  Invalidate();
}
void TQXEdit::SetCapVertAlign(TVertAlign V) {
  FCapVertAlign = V;
  Invalidate();
}
void TQXEdit::SetBorder(TBorder V) {
  FBorder = V;
  AdjustParts();
  Invalidate();
}
void TQXEdit::SetCapBorder(TBorder V) {
  FCapBorder = V;
  AdjustParts();
  Invalidate();
}

// Widens the caption part until its text fits and never narrows it, so a shorter caption leaves
// the width as it was. If the text ends at 73 and the frame takes 2, a right edge of 60 becomes
// 75, while 90 stays.
void TQXEdit::FitCaption() {
  // Measuring on a small bitmap works without a window handle, so this can run before the control
  // has been shown.
  TBitmap scratch(1, 1);
  TCanvas* c = scratch.Canvas();
  c->Font().Assign(FCapFont.get());
  TRect r = FCapRect;
  // DT_CALCRECT makes DrawText move the right edge of r to the end of the text without drawing
  // anything.
  c->DrawText(FCaption, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const int need = r.Right + EditFrameWidth();
  if (FCapRect.Right < need) FCapRect.Right = need;
}

void TQXEdit::FitEditWidth() {
  TField* f = FEdit->Field();
  // Just string fields have a length to fit; without a field or with another type the width stays.
  if (!f || f->DataType() != ftString) return;
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(FEdit->Font());
  const int c = std::max(1, scratch.Canvas()->TextWidth("x"));
  const int margins = 2 * FBevelWidth + 2 * FLineWidth + 10;
  // Room for the field's length in letters x, for at most 40 of them. With 7 pixels a letter and
  // margins of 16, a size of 10 needs 86 pixels and a size of 100 needs 296.
  const int need = std::min(f->Size() * c, 40 * c) + margins;
  // The whole control grows by the shortfall, and a wider edit part is left alone.
  if (FEditRect.Width() < need) SetWidth(Width() + need - FEditRect.Width());
}

// Reads the data dictionary's entry for a field. On false, Fill has not been touched, so the
// caller must not use it.
bool ReadDictionaryFill(TQXDataset* DataSet, const std::string& Field, TDictionaryFill& Fill) {
  if (!DataSet || Field.empty()) return false;
  TQXDictField* e = FindDictItemWithFallback(DataSet->DatabaseName(), DataSet->GetTableName(), Field, false, false);
  if (!e) return false;
  // ApplyDictionary relies on this order of values: caption, picture, default, valid rule, warning
  // and hint.
  for (int i = 0; i < 6; ++i) Fill.Values[i] = GetDictValue(e, i);
  Fill.CE = IsDictCE(e);
  return true;
}

void TQXEdit::ApplyDictionary() {
  // Dictionary values are a help while designing. At run time and during loading the settings
  // stored with the form must stand.
  if (ComponentState().Contains(csLoading) || !ComponentState().Contains(csDesigning)) return;
  // The field name serves as the caption when the dictionary has no entry or no caption for the
  // field.
  SetCaption(FDataField);
  TDictionaryFill d;
  if (!ReadDictionaryFill(FDataSet, FDataField, d)) return;
  // An empty dictionary value keeps what the control already has. CE at the end is the exception:
  // it is overwritten whenever an entry is found.
  if (!d.Values[0].empty()) SetCaption(d.Values[0]);
  if (!d.Values[1].empty()) SetPict(d.Values[1]);
  if (!d.Values[2].empty()) FDefault->SetSource(d.Values[2]);
  if (!d.Values[3].empty()) FValid->SetSource(d.Values[3]);
  if (!d.Values[4].empty()) FWarning = d.Values[4];
  if (!d.Values[5].empty()) SetHint(d.Values[5]);
  FCE = d.CE;
}

// ---- Painting ------------------------------------------------------------------------------

void TQXEdit::Paint() {
  TCanvas* c = Canvas();
  TRect cap = FCapRect;
  if (FCapBorder == bdLowered || FCapBorder == bdRaised) {
    // BF_ADJUST shrinks cap to the inside of the edge, so the fill below does not paint over it.
    DrawEdge(c, cap, FCapBorder == bdLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  } else if (FCapBorder == bdFrame) {
    c->Brush().SetColor(clBlack);
    c->FrameRect(cap);
    // DrawEdge shrinks the rectangle itself, but FrameRect does not, so the line is taken off by
    // hand.
    InflateRect(cap, -FLineWidth, -FLineWidth);
  }
  c->Brush().SetStyle(bsSolid);
  c->Brush().SetColor(Enabled() ? FCapColor : clBtnFace);
  c->FillRect(cap);
  c->Font().Assign(FCapFont.get());
  if (!Enabled()) c->Font().SetColor(clGray);
  // A clear brush lets the text be drawn without its own background box.
  c->Brush().SetStyle(bsClear);
  // DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
  UINT flags = DT_SINGLELINE | DT_NOPREFIX;
  flags |= FCapAlignment == taRightJustify ? DT_RIGHT : FCapAlignment == taCenter ? DT_CENTER : DT_LEFT;
  flags |= FCapVertAlign == cvaTop ? DT_TOP : FCapVertAlign == cvaBottom ? DT_BOTTOM : DT_VCENTER;
  c->DrawText(FCaption, cap, flags);
  TRect edit = FEditRect;
  if (FBorder == bdLowered) {
    // The edge is drawn first and shrinks edit, so the line that follows lies just inside the
    // bevel.
    DrawEdge(c, edit, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    c->Brush().SetStyle(bsSolid);
    c->Brush().SetColor(clBlack);
    c->FrameRect(edit);
  } else if (FBorder == bdRaised) {
    DrawEdge(c, edit, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    c->Brush().SetStyle(bsSolid);
    c->Brush().SetColor(cl3DLight);
    c->FrameRect(edit);
  } else if (FBorder == bdFrame) {
    c->Brush().SetStyle(bsSolid);
    c->Brush().SetColor(clBlack);
    c->FrameRect(edit);
  }
  // The inner edit is a window that paints itself, so it is asked to repaint along with its
  // surroundings.
  FEdit->Invalidate();
}

// ---- Forwarders ----------------------------------------------------------------------------

void TQXEdit::SetText(const std::string& V) {
  // The flag is up for the duration of the call. The local Reset object lowers it on every way
  // out, including the early return for an unchanged value and an exception from the data set.
  FEdit->NoLeaveCheck = true;
  struct Reset {
    bool& f;
    ~Reset() { f = false; }
  } reset{FEdit->NoLeaveCheck};
  if (V == FEdit->Value()) return;
  FEdit->ShowValue(V);
  // A bound edit also writes the value through to the record: the data set must be in edit state
  // first, and the change is marked before the record is updated.
  if (FEdit->Bound() && FEdit->Field()) {
    if (!FEdit->Link()->Editing()) FEdit->Link()->Edit();
    FEdit->Link()->Modified();
    FEdit->Link()->UpdateRecord();
  }
  FEdit->Invalidate();
}

void TQXEdit::SetPict(const std::string& V) {
  if (V == FEdit->Pict()) return;
  FEdit->SetPict(V);
  FEdit->Invalidate();
}

std::string TQXEdit::EnCode() const { return std::string(1, FEdit->PasswordChar()); }
// Just the first character is used, and an empty text sets the password character to 0.
void TQXEdit::SetEnCode(const std::string& V) { FEdit->SetPasswordChar(V.empty() ? 0 : V[0]); }

void TQXEdit::TakeExpression(TQXMacroObject* Target, TQXMacroObject* Source) {
  // The expression setters all come through here. They pass the macro to be filled and do not
  // replace the pointer, so the objects made by the constructor stay in use until the destructor
  // deletes them.
  qxforms::AssignExpression(Target, Source);
}
void TQXEdit::SetExp(TQXMacroObject* V) { TakeExpression(FEdit->Exp(), V); }
void TQXEdit::SetPainting(TQXMacroObject* V) { TakeExpression(FEdit->Painting(), V); }
void TQXEdit::SetMemVar(TQXMacroObject* V) { TakeExpression(FEdit->MemVar(), V); }
void TQXEdit::SetInit(TQXMacroObject* V) { TakeExpression(FInit, V); }
void TQXEdit::SetWhen(TQXMacroObject* V) { TakeExpression(FWhen, V); }
void TQXEdit::SetGetting(TQXMacroObject* V) { TakeExpression(FGetting, V); }
void TQXEdit::SetValid(TQXMacroObject* V) { TakeExpression(FValid, V); }
void TQXEdit::SetDefault(TQXMacroObject* V) { TakeExpression(FDefault, V); }
void TQXEdit::SetOut(TQXMacroObject* V) { TakeExpression(FOut, V); }
void TQXEdit::SetUpBtnFun(TQXMacroObject* V) { TakeExpression(FUpBtnFun, V); }
void TQXEdit::SetDownBtnFun(TQXMacroObject* V) { TakeExpression(FDownBtnFun, V); }

// ---- Binding -------------------------------------------------------------------------------

void TQXEdit::SetDataSet(TQXDataset* V) {
  // On binding an edit that had no data set, its expression is taken out first and put back at the
  // end, so the new link and source are set while no expression is active.
  std::string asideExp;
  if (!FDataSet && !FEdit->Exp()->GetSource().empty()) {
    asideExp = FEdit->Exp()->GetSource();
    FEdit->Exp()->SetSource("");
  }
  if (V != FDataSet) {
    // Asks for notice of the data set's destruction, on which Notification drops the pointer.
    if (V) V->FreeNotification(this);
    FDataSet = V;
    FEdit->ControlLink()->SetDataSet(V);
    FEdit->SetDataSource(V ? V->RelDataSource() : nullptr);
  }
  if (!asideExp.empty()) FEdit->Exp()->SetSource(asideExp);
}

void TQXEdit::SetDataField(const std::string& V) {
  TField* f = FEdit->Field();
  // For a calculated field shown through an expression just the name is recorded; the inner edit
  // keeps its present binding.
  if (f && f->Calculated() && !FEdit->Exp()->GetSource().empty()) {
    FDataField = V;
    ApplyDictionary();
  } else if (FEdit->DataField() != V) {
    // The name must be stored before ApplyDictionary runs, because that looks up the entry and
    // sets the caption by FDataField.
    FDataField = V;
    FEdit->SetDataField(V);
    ApplyDictionary();
    // Parts are fitted to the field when a program or the designer sets it. While a form is being
    // read, its stored sizes win.
    if (!ComponentState().Contains(csReading)) {
      FitCaption();
      FitEditWidth();
    }
    if (FSpinButton && (!FEdit->Field() || !IsNumericField(FEdit->Field()) || FEdit->Field()->DataType() == ftFloat ||
                        FEdit->Field()->DataType() == ftCurrency))
      FSpinButton = false;
  }
  AdjustParts();
  Invalidate();
}

// Passes the stored name to the inner edit again without touching the caption, the dictionary
// values or the layout.
void TQXEdit::RebindField() { FEdit->SetDataField(FDataField); }

void TQXEdit::SetReadOnly(bool V) {
  if (V != FEdit->ReadOnly()) {
    // An edit whose value comes from Exp or Getting cannot be made writable; the request is
    // dropped and FReadOnly keeps its value.
    if (!V && (!FEdit->Exp()->GetSource().empty() || !FGetting->GetSource().empty())) return;
    FEdit->SetReadOnly(V);
    FReadOnly = V;
  } else if (ComponentState().Contains(csLoading)) {
    FReadOnly = V;
  }
}

// Lets a caller lock the inner edit for a time. Passing false does not unlock an edit that is
// read-only by its own property.
void TQXEdit::SetInnerReadOnly(bool V) { FEdit->SetReadOnly(V || FReadOnly); }

// Reads false while the control is disabled or shows an expression, even if TabStop was set to
// true.
bool TQXEdit::TabStopValue() const { return TabStop() && FEdit->Exp()->GetSource().empty() && Enabled(); }
void TQXEdit::SetTabStopValue(bool V) {
  SetTabStop(V);
  FEdit->SetTabStop(V);
}

// An edit that shows an expression takes no input and so refuses the focus.
bool TQXEdit::CanFocus() const { return TCustomControl::CanFocus() && FEdit->Exp()->GetSource().empty(); }
void TQXEdit::SetFocus() { TCustomControl::SetFocus(); }

void TQXEdit::Loaded() {
  TCustomControl::Loaded();
  // Properties may have been read in any order, so the source, the link and then the field are set
  // again now that all of them are known.
  FEdit->SetDataSource(FDataSet ? FDataSet->RelDataSource() : nullptr);
  FEdit->ControlLink()->SetDataSet(FDataSet);
  if (!FDataField.empty() && FEdit->DataField() != FDataField) FEdit->SetDataField(FDataField);
  // Without a field there is no binding to bring a value, so the change handler of the expression
  // is called directly.
  if (!FEdit->Exp()->GetSource().empty() && FDataField.empty()) FEdit->Exp()->OnChange(FEdit->Exp());
  // Comes after the binding steps, so that the stored setting has the last word.
  FEdit->SetReadOnly(FReadOnly);
  AdjustParts();
}

void TQXEdit::SetEditor(TControl* V) {
  if (V == FEditor) return;
  // The old editor's notice is withdrawn before the pointer changes, and the new one's is
  // requested, so FEditor can be cleared when the editor is destroyed.
  if (FEditor) FEditor->RemoveFreeNotification(this);
  FEditor = V;
  if (V) V->FreeNotification(this);
}

void TQXEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FEditor) FEditor = nullptr;
  // From here on just the destruction of the bound data set matters. The link, the source, the
  // field name, the caption and the shown value all go with it.
  if (Operation != opRemove || AComponent != FDataSet) return;
  FDataSet = nullptr;
  FEdit->ControlLink()->SetDataSet(nullptr);
  FEdit->SetDataSource(nullptr);
  FDataField.clear();
  FCaption.clear();
  FEdit->ShowValue("");
}

// ---- Entry rules ---------------------------------------------------------------------------

bool TQXEdit::RunRule(TQXMacroObject* Macro) {
  // An empty rule counts as passed. The return value just says whether anything prevented the run;
  // the rule's outcome is in ResultType and ResultText, which the callers examine.
  if (Macro->GetSource().empty()) return true;
  if (!qxhost::EngineStarted()) return false;
  // With a data set the expression runs in its context, otherwise on its own.
  if (FDataSet)
    Macro->ExecuteWith(FDataSet);
  else
    Macro->Execute();
  return true;
}

bool TQXEdit::FieldEmpty() const {
  const std::string t = FEdit->Value();
  if (t.empty()) return true;
  // With a picture, a text of blanks alone counts as empty; without one, the blanks are a value.
  if (!FEdit->Pict().empty() && t.find_first_not_of(' ') == std::string::npos) return true;
  TField* f = FEdit->Field();
  // A numeric field holding 0 counts as empty, so a default replaces a 0 on entry.
  return f && IsNumericField(f) && f->AsFloat() == 0;
}

void TQXEdit::EditEnter(TObject*) {
  if (OnEnter) OnEnter(this);
  if (ComponentState().Contains(csLoading)) return;
  // A computed edit is locked, and none of the entry rules run.
  if (!FEdit->Exp()->GetSource().empty()) {
    FEdit->SetReadOnly(true);
    return;
  }
  // Cleared on each entry, because ExitCheck skips its rules when the last entry was refused.
  FWhenSkipped = false;
  if (!FWhen->GetSource().empty()) {
    RunRule(FWhen);
    const uint8_t t = FWhen->ResultType;
    // The entry is refused when the When rule fails or gives a logical result of "F".
    if (Failed(t) || (t == 'L' && FWhen->ResultText == "F")) {
      FWhenSkipped = true;
      FEdit->SetReadOnly(true);
      // The focus passes on in the direction it came from.
      const WPARAM key = LastMoveDirection() == 2 ? VK_UP : VK_DOWN;
      // The key is posted and not sent, so it is handled after the present focus change has
      // finished.
      PostMessage(FEdit->Handle(), WM_KEYDOWN, key, 0);
      return;
    }
  }
  // Lifts the lock left by an earlier refused entry, unless the edit is read-only by its own
  // property.
  if (FEdit->ReadOnly() && !FReadOnly) FEdit->SetReadOnly(false);
  // The default fills just an empty edit, and it comes before Init, so that the Init rule already
  // finds the value.
  if (FieldEmpty() && !FDefault->GetSource().empty()) {
    RunRule(FDefault);
    if (!Failed(FDefault->ResultType) && !Trim(FDefault->ResultText).empty()) {
      if (FDataSet) FDataSet->Edit();
      StoreResult(FDefault->ResultText, char(FDefault->ResultType));
    }
  }
  RunRule(FInit);
  // A Getting expression supplies the value on every entry, and the edit is then locked against
  // typing.
  if (!FGetting->GetSource().empty()) {
    RunRule(FGetting);
    if (FDataSet) FDataSet->Edit();
    StoreResult(FGetting->ResultText, char(FGetting->ResultType));
    FEdit->SetReadOnly(true);
  } else {
    // The whole text is selected, so the first key typed replaces it.
    FEdit->SelectAll();
  }
}

// A result of an expression as the inner edit's value (dates as stamps).
void TQXEdit::StoreResult(const std::string& Result, char Type) {
  FEdit->ShowValue(Result);
  FEdit->SetModified(true);
  // Unlike SetText, this just tells the link that the value changed and leaves the update of the
  // record for later.
  if (FEdit->Bound()) FEdit->Link()->Modified();
}

void TQXEdit::EditExit(TObject*) {
  // The rules run before the program's OnExit, which is called even if the check has put the focus
  // back.
  ExitCheck();
  if (OnExit) OnExit(this);
}

void TQXEdit::EditChange(TObject*) {
  if (OnChange) OnChange(this);
}

// The inner edit's events reach this control's own, with this control as Sender.
void TQXEdit::EditKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TQXEdit::EditKeyUp(TObject*, uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TQXEdit::EditKeyPress(TObject*, char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}
void TQXEdit::EditClick(TObject*) {
  if (OnClick) OnClick(this);
}
void TQXEdit::EditDblClick(TObject*) {
  if (OnDblClick) OnDblClick(this);
}
// Removing the Getting expression asks for a writable edit again, which SetReadOnly still refuses
// while Exp has a source.
void TQXEdit::GettingChanged(TObject*) { SetReadOnly(!FGetting->GetSource().empty()); }
void TQXEdit::CapFontChanged(TObject*) {
  if (ComponentState().Contains(csLoading)) return;
  FitCaption();
  AdjustParts();
  Invalidate();
}
void TQXEdit::UpClick(TObject*) { SpinStep(true); }
void TQXEdit::DownClick(TObject*) { SpinStep(false); }

// Runs the Valid and Out rules on leaving, or when the WM_USER + 209 message asks for it. Computed
// edits and edits whose entry was refused are not checked.
void TQXEdit::ExitCheck() {
  if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading) || FWhenSkipped) return;
  if (!FGetting->GetSource().empty()) return;
  // Read before the Valid rule runs, since that rule may change the state; it decides at the end
  // whether Out may run.
  const bool writing = FEdit->Updating();
  if (!FValid->GetSource().empty()) {
    RunRule(FValid);
    // Just the text "F" rejects the value; any other result passes.
    if (FValid->ResultText == "F") {
      if (!FWarning.empty()) qxfw::ShowWarning(FWarning);
      // With Forcevalidate the focus returns to the edit and Out does not run. Without it the
      // warning is all that happens, and Out still follows.
      if (FForcevalidate) {
        FEdit->SetFocus();
        return;
      }
    }
  }
  if (!writing) RunRule(FOut);
}

// Returns false when the record must not be posted. Calculated fields, design mode and an empty
// Valid rule pass at once.
bool TQXEdit::CheckBeforePost() {
  TField* f = FEdit->Field();
  if ((f && f->Calculated()) || ComponentState().Contains(csDesigning)) return true;
  if (FValid->GetSource().empty()) return true;
  // Kept so that a refused value can be put back in both the field and the edit.
  const std::string old = f ? f->Text() : FEdit->EditText();
  // The typed value goes into the field first, because the Valid rule runs with the data set and
  // would otherwise see the old value.
  if (f && FDataSet && !FDataSet->ControlsDisabled()) {
    FEdit->ComputeValue();
    const std::string v = FEdit->Value();
    const TFieldType t = f->DataType();
    const bool dsep = v.find(DateSeparator) != std::string::npos, tsep = v.find(TimeSeparator) != std::string::npos;
    // With a picture, a date or time without its separators is taken as a stamp and converted;
    // with them it goes to the field as text, which does its own conversion. For a time alone,
    // eight blanks fill the date part, so 143000 starts at the ninth character.
    if (!FEdit->Pict().empty() && !v.empty() && t == ftDate && !dsep)
      f->SetAsDateTime(qxfw::StampToDate(v));
    else if (!FEdit->Pict().empty() && !v.empty() && t == ftTime && !tsep)
      f->SetAsDateTime(qxfw::StampToTime("        " + v));
    else if (!FEdit->Pict().empty() && !v.empty() && t == ftDateTime && !dsep && !tsep)
      f->SetAsDateTime(qxfw::StampToDateTime(v));
    else
      f->SetText(v);
  }
  RunRule(FValid);
  if (FValid->ResultText != "F") return true;
  if (!FWarning.empty()) qxfw::ShowWarning(FWarning);
  // The focus goes back first, and then the old text is restored in the field and the edit, so the
  // user can enter the value again.
  FEdit->SetFocus();
  if (f) f->SetText(old);
  FEdit->SetEditText(old);
  return false;
}

// Returns false just when the default expression fails. A blank result, no data set or a data set
// that does not enter edit state all give true and change nothing.
bool TQXEdit::ApplyDefault() {
  if (FDefault->GetSource().empty()) return true;
  RunRule(FDefault);
  if (Failed(FDefault->ResultType)) return false;
  if (Trim(FDefault->ResultText).empty()) return true;
  if (!FDataSet) return true;
  if (FDataSet->State() != dsInsert && FDataSet->State() != dsEdit) FDataSet->Edit();
  // Edit may leave the data set in another state, so the state is tested again before anything is
  // written.
  if (FDataSet->State() != dsInsert && FDataSet->State() != dsEdit) return true;
  const std::string r = FDefault->ResultText;
  FEdit->ShowValue(r);
  if (TField* f = FEdit->Field()) {
    // A result of type 'D' is a stamp and is converted by the type of the field; other results are
    // assigned as text.
    if (FDefault->ResultType != 'D') {
      f->SetText(r);
    } else {
      switch (f->DataType()) {
        case ftDate: f->SetAsDateTime(qxfw::StampToDate(r)); break;
        case ftTime: f->SetAsDateTime(qxfw::StampToTime(r)); break;
        default: f->SetAsDateTime(qxfw::StampToDateTime(r)); break;
      }
    }
  }
  FEdit->SetModified(true);
  return true;
}

// ---- Spin buttons --------------------------------------------------------------------------

void TQXEdit::SetSpinButton(bool V) {
  if (V == FSpinButton) return;
  // Refused before anything has changed, so after the exception the control is as it was. An edit
  // without a data set or field name is not tested.
  if (V && FDataSet && !FDataField.empty() && (!FEdit->Field() || !IsNumericField(FEdit->Field())))
    throw EQxEditError(qxfw::MsgText(kEditSection, kErrMaskErrorMsg));
  FSpinButton = V;
  if (V) {
    // SpinStep converts the text to an integer, so a text that is not one is replaced by "0" at
    // the start.
    if (!IsIntegerText(FEdit->Value())) FEdit->ShowValue("0");
    // The buttons are made once, on first use; later changes just show or hide them.
    if (!FUpButton) {
      FUpButton = new TSpeedButton(this);
      FUpButton->SetParent(this);
      FUpButton->SetCaption("+");
      FUpButton->OnClick = TNotifyEvent::Bind<&TQXEdit::UpClick>(this);
      FDownButton = new TSpeedButton(this);
      FDownButton->SetParent(this);
      FDownButton->SetCaption("-");
      FDownButton->OnClick = TNotifyEvent::Bind<&TQXEdit::DownClick>(this);
    }
  }
  if (FUpButton) {
    FUpButton->SetVisible(V);
    FDownButton->SetVisible(V);
  }
  AdjustParts();
  Invalidate();
}

void TQXEdit::SpinStep(bool Up) {
  // Taking the focus runs the entry rules, and these may lock the edit, so read-only is tested
  // after this line.
  if (FEdit->CanFocus()) FEdit->SetFocus();
  if (FEdit->ReadOnly()) return;
  if (FDataSet && !FDataField.empty()) FDataSet->Edit();
  const int v = StrToInt(Trim(FEdit->Value())) + (Up ? FSpinValue : -FSpinValue);
  // A step that would leave the range is dropped, not cut to the limit: at 95 with a step of 10
  // and a maximum of 100, the value stays 95.
  if (v < FSpinMin || v > FSpinMax) return;
  SetText(std::to_string(v));
  // Runs after the new value is stored, so the rule finds the stepped value.
  RunRule(Up ? FUpBtnFun : FDownBtnFun);
}

// ---- Messages, focus and border dragging ---------------------------------------------------

void TQXEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_USER + 209: ExitCheck(); return;
    // This window does not keep the focus but hands it to the inner edit, whose OnEnter then
    // starts the entry rules.
    case WM_SETFOCUS:
      if (FEdit->CanFocus()) FEdit->SetFocus();
      return;
    case CM_ENABLEDCHANGED:
      // The base class handles the change first; then the inner edit follows, and the caption is
      // repainted in its new colour.
      TCustomControl::WndProc(Message);
      FEdit->SetEnabled(Enabled());
      Invalidate();
      return;
    default: break;
  }
  TCustomControl::WndProc(Message);
}

// Finds the border under the pointer: 1 is the left edge of the edit part, 2 the right edge of the
// caption, 3 the top of the edit part, 4 the bottom of the caption and 0 none.
int TQXEdit::ZoneAt(int X, int Y) const {
  const int w = std::max(1, FBevelWidth);
  // The band lies on both sides of the edge: with a width of 2 and an edge at 60, the positions 58
  // to 61 count.
  auto near = [w](int v, int edge) { return v >= edge - w && v <= edge + w - 1; };
  if (FCapStyle == csLeft) {
    // Tested before the edit's edge, so with a gap of 0, where both coincide, the caption is the
    // one that gets resized.
    if (near(X, FCapRect.Right)) return 2;
    if (near(X, FEditRect.Left)) return 1;
    // Available just when the caption is lower than the edit part, as otherwise its bottom is the
    // control's own border.
    if (FCapRect.Bottom < FEditRect.Bottom && near(Y, FCapRect.Bottom) && X < FCapRect.Right) return 4;
  } else {
    if (FCapRect.Right < FEditRect.Right && near(X, FCapRect.Right) && Y < FCapRect.Bottom) return 2;
    if (near(Y, FCapRect.Bottom) && X < FCapRect.Right) return 4;
    if (near(Y, FEditRect.Top)) return 3;
  }
  return 0;
}

void TQXEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The inherited call may run a handler that destroys this control; the watch tells, and then no
  // member may be touched.
  TControlWatch watch(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (watch.Gone() || !ComponentState().Contains(csDesigning) || Button != mbLeft) return;
  FDragZone = ZoneAt(X, Y);
  FDragging = FDragZone != 0;
}

void TQXEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (!ComponentState().Contains(csDesigning)) return;
  // During a drag the zone chosen on pressing stays in force, even when the pointer leaves the
  // band.
  if (FDragging) {
    DragTo(X, Y);
    return;
  }
  const int z = ZoneAt(X, Y);
  SetCursor(z == 1 || z == 2 ? crHSplit : z ? crVSplit : crDefault);
}

void TQXEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (watch.Gone()) return;
  // Ends the drag whichever button is released.
  FDragging = false;
  FDragZone = 0;
}

void TQXEdit::DragTo(int X, int Y) {
  const int W = Width(), H = Height();
  switch (FDragZone) {
    case 1: {
      // The edit part's left edge: the gap takes the move.
      int gap = X - FCapRect.Right;
      // Past the right side, the gap is chosen so that 3 pixels of the edit part remain: with a
      // width of 180 and the caption from 0 to 60 it is 117, and the edit starts at 177.
      if (X > W) gap = W + FCapRect.Left - FCapRect.Right - 3;
      FCapGap = std::max(0, gap);
      break;
    }
    case 2: {
      const int oldRight = FCapRect.Right, oldGap = FCapGap;
      // The edit's left edge stays while the caption takes from the gap. From a right edge of 60
      // and a gap of 8, moving to 64 leaves a gap of 4; moving to 75 stops at 68 with no gap.
      int gap = oldGap - (X - oldRight);
      if (gap < 0 || X < 0) {
        FCapRect.Right = X < 0 ? 0 : oldRight + oldGap;
        FCapGap = 0;
      } else {
        FCapRect.Right = X;
        // With an upper caption the gap is vertical, so a sideways move does not change it.
        FCapGap = FCapStyle == csLeft ? gap : FCapGap;
      }
      break;
    }
    case 3: FCapGap = std::max(0, Y - FCapRect.Bottom); break;
    case 4: {
      const int oldBottom = FCapRect.Bottom;
      int bottom = std::min(Y, H);
      // At least 3 pixels of caption height remain, so the border can still be grasped.
      if (bottom <= 2) bottom = 3;
      FCapRect.Bottom = bottom;
      // The gap gives way first, so the edit's top stays put: from a bottom of 20 and a gap of 5,
      // moving to 23 leaves 2. Once the gap is used up, the edit part is pushed down.
      if (FCapStyle == csupper) FCapGap = std::max(0, FCapGap - (bottom - oldBottom));
      break;
    }
    default: return;
  }
  // Tells the designer that the form has changed, because the drag sets the fields directly.
  if (TCustomForm* f = GetParentForm(this))
    if (f->Designer()) f->Designer()->Modified();
  AdjustParts();
  Invalidate();
}

} // namespace qxgrids
