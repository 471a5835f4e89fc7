// TQXLabel: layout, painting, size adjustment, the data binding and the Exp
// expression with its failure latch.
#include "forms/qxlabel.h"

#include <algorithm>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "host/qxkernel.h"
#include "rtl/codepage.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace qxforms {

namespace {

TRect Inset(TRect R, int D) {
  InflateRect(R, -D, -D);
  return R;
}

UINT AlignFlag(TAlignment A) { return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT; }

} // namespace

TQXLabel::TQXLabel(TComponent* AOwner)
    : TGraphicControl(AOwner), FDataLink(new TFieldDataLink), FExp(new qxhost::TQXMacroObject(this)) {
  ControlStyle << csOpaque << csReplicatable;
  FWidth = 70;
  FHeight = 20;
  FParentColor = true;
  FDataLink->Control = this;
  FDataLink->OnDataChange = TNotifyEvent::Bind<&TQXLabel::DataChanged>(this);
}

TQXLabel::~TQXLabel() {
  // The data set and the focus control may outlive the label, so they must forget it before it
  // goes.
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  delete FDataLink;
  // Notification tests FDataLink for null, so the pointer is cleared as soon as the link is
  // deleted.
  FDataLink = nullptr;
  delete FExp;
  FExp = nullptr;
}

bool TQXLabel::Reading() const {
  // The owner is asked as well, because a label can be through with its own loading while the form
  // around it is still being read.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return true;
  TComponent* form = Owner();
  return form && (form->ComponentState().Contains(csReading) || form->ComponentState().Contains(csLoading));
}

// ---- Properties --------------------------------------------------------------------------------------

void TQXLabel::SetBorder(TBorder V) {
  // Border and transparency exclude each other: a transparent label refuses a border, and
  // SetTransparent refuses any label whose border is not bdNormal. To go from one to the other,
  // the first must be switched off before the second is set.
  if (V == FBorder || Transparent()) return;
  FBorder = V;
  FBorderStyle = BorderStyleOf(V);
  FFrame = BorderHasFrame(V);
  if (!Reading()) AdjustSize();
  Invalidate();
}

void TQXLabel::SetTransparent(bool V) {
  if (V == Transparent() || FBorder != bdNormal) return;
  if (V)
    ControlStyle >> csOpaque;
  else
    ControlStyle << csOpaque;
  Invalidate();
}

void TQXLabel::SetWordWrap(bool V) {
  if (V == FWordWrap) return;
  FWordWrap = V;
  // The caption set empty and back makes the size follow.
  std::string text = Caption();
  // The text is copied first because this call empties it. Each change of the caption reaches
  // LabelMessage as CM_TEXTCHANGED, and that calls AdjustSize.
  SetCaption("");
  SetCaption(text);
}

void TQXLabel::SetShowAccelChar(bool V) {
  if (V == FShowAccelChar) return;
  FShowAccelChar = V;
  Invalidate();
}

void TQXLabel::SetDirection(Tldstyle V) {
  if (V == FDirection) return;
  FDirection = V;
  AdjustSize();
}

void TQXLabel::SetFocusControl(TWinControl* V) {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = V;
  if (V) V->FreeNotification(this);
}

void TQXLabel::SetAutoSize(bool V) {
  if (V == FAutoSize) return;
  FAutoSize = V;
  // Switching it off leaves the label at its last computed size.
  if (V) AdjustSize();
}

void TQXLabel::SetAlignment(TAlignment V) {
  if (V == FAlignment) return;
  FAlignment = V;
  Invalidate();
}

void TQXLabel::SetVAlignment(TVertAlign V) {
  if (V == FVAlignment) return;
  FVAlignment = V;
  Invalidate();
}

void TQXLabel::SetShadow(bool V) {
  if (V == FShadow) return;
  FShadow = V;
  AdjustSize();
}

void TQXLabel::SetShadowColor(TColor V) {
  if (V == FShadowColor) return;
  FShadowColor = V;
  AdjustSize();
}

void TQXLabel::SetShadowSize(int V) {
  if (V == FShadowSize) return;
  FShadowSize = V;
  AdjustSize();
}

void TQXLabel::SetBorderWidth(int V) {
  if (V == FBorderWidth) return;
  FBorderWidth = V;
  Invalidate();
}

// ---- Data binding ------------------------------------------------------------------------------------

void TQXLabel::SetDataSet(TQXDataset* V) {
  if (V == FDataSet) return;
  if (FDataSet) FDataSet->RemoveFreeNotification(this);
  FDataSet = V;
  // No data set also means no field name. A change from one data set to another keeps the name, so
  // the label then looks for the same field in the new one.
  if (!V) {
    FDataLink->SetDataSource(nullptr);
    FDataLink->SetFieldName("");
  } else {
    FDataLink->SetDataSource(V->RelDataSource());
    V->FreeNotification(this);
  }
  Invalidate();
}

TDataSource* TQXLabel::DataSource() const { return FDataLink->DataSource(); }

void TQXLabel::SetDataSource(TDataSource* V) {
  if (V == FDataLink->DataSource()) return;
  FDataLink->SetDataSource(V);
  if (V)
    V->FreeNotification(this);
  else
    FDataLink->SetFieldName("");
}

std::string TQXLabel::DataField() const { return FDataLink->FieldName(); }

void TQXLabel::SetDataField(const std::string& V) {
  if (V == FDataLink->FieldName()) return;
  FDataLink->SetFieldName(V);
  Invalidate();
}

TField* TQXLabel::Field() const { return FDataLink->Field(); }

void TQXLabel::DataChanged(TObject*) { DataChange(); }

void TQXLabel::DataChange() {
  // The caption is the only store for the shown value, so setting it also resizes an auto-sized
  // label. Without a field, the designer shows the component's name, which keeps the label visible
  // on the form.
  if (TField* f = FDataLink->Field())
    SetCaption(f->DisplayText());
  else
    SetCaption(ComponentState().Contains(csDesigning) ? Name() : std::string());
}

void TQXLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FFocusControl) FFocusControl = nullptr;
  if (AComponent && AComponent == FDataSet) {
    FDataSet = nullptr;
    if (FDataLink) {
      FDataLink->SetDataSource(nullptr);
      FDataLink->SetFieldName("");
    }
  } else if (FDataLink && AComponent && AComponent == FDataLink->DataSource()) {
    // Unlike SetDataSource(nullptr), this keeps the field name.
    FDataLink->SetDataSource(nullptr);
  }
}

// ---- Exp ---------------------------------------------------------------------------------------------

void TQXLabel::SetExp(qxhost::TQXMacroObject* V) {
  if (!V || V->GetSource() == FExp->GetSource()) return;
  // Only the source text is taken over; V is not kept, and a null V changes nothing.
  FExp->SetSource(V->GetSource());
  if (!FExp->GetSource().empty()) {
    std::string text;
    // The text is dropped, but the run still counts: if it fails, FExpFailed is set and later
    // calls of RunExp return at once.
    RunExp(text);
  }
}

bool TQXLabel::IsExpStored() const { return !FExp->GetSource().empty(); }

// Runs Exp once, unless it failed before; a failure latches until the label is made anew.
bool TQXLabel::RunExp(std::string& Result) {
  Result.clear();
  if (FExpFailed) return false;
  // The order matters: Execute is reached only when the engine runs, and ResultType is read only
  // after a successful Execute. An engine that has not started counts as a failure too and sets
  // the latch.
  bool ok = qxhost::EngineStarted() && FExp->Execute() && FExp->ResultType != 'U' && FExp->ResultType != 'E';
  if (!ok) {
    FExpFailed = true;
    return false;
  }
  Result = FExp->ResultText;
  return true;
}

std::string TQXLabel::GetCaption() {
  if (FExp->GetSource().empty()) {
    TField* f = FDataLink->DataSource() ? FDataLink->Field() : nullptr;
    return f ? f->DisplayText() : std::string();
  }
  TComponent* owner = Owner();
  bool constructing = dynamic_cast<TCustomForm*>(owner)
                          ? owner->ComponentState().Contains(csLoading) || owner->ComponentState().Contains(csReading)
                          : ComponentState().Contains(csLoading);
  // Exp is not run while the form is loading, since a failure at that point would latch for the
  // label's whole life.
  if (constructing) return {};
  std::string text;
  RunExp(text);
  return text;
}

// ---- Layout and painting -----------------------------------------------------------------------------

void TQXLabel::Layout() {
  TRect c = ClientRect();
  // The shadow takes its strips from the right and bottom before anything else is placed, so
  // border, frame and text share what is left.
  if (FShadow) {
    c.Right -= FShadowSize;
    c.Bottom -= FShadowSize;
  }
  // Style 0 puts the bevel outside and the frame within it, style 2 the reverse, and the others
  // have no bevel and leave FBorderRect untouched. With a client area of 100 x 20, shadow size 3,
  // style 0, border width 1 and a frame of width 1, the border is (0,0,97,17), the frame
  // (1,1,96,16) and the text (2,2,95,15).
  switch (FBorderStyle) {
    case 0:
      FBorderRect = c;
      if (!FFrame) {
        FTextRect = Inset(FBorderRect, FBorderWidth);
      } else {
        FFrameRect = Inset(FBorderRect, FBorderWidth);
        FTextRect = Inset(FFrameRect, FFrameWidth);
      }
      break;
    case 2:
      if (!FFrame) {
        FBorderRect = c;
        FTextRect = Inset(FBorderRect, FBorderWidth);
      } else {
        FFrameRect = c;
        FBorderRect = Inset(FFrameRect, FFrameWidth);
        FTextRect = Inset(FBorderRect, FBorderWidth);
      }
      break;
    default:
      if (!FFrame) {
        FTextRect = c;
      } else {
        FFrameRect = c;
        FTextRect = Inset(FFrameRect, FFrameWidth);
      }
      break;
  }
}

UINT TQXLabel::TextFlags() const {
  UINT flags = AlignFlag(FAlignment) | DT_EXPANDTABS | DT_WORDBREAK;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  return flags;
}

std::vector<std::string> TQXLabel::VerticalPieces(const std::string& Text) {
  std::vector<std::string> pieces;
  size_t i = 0;
  while (i < Text.size()) {
    auto b = static_cast<unsigned char>(Text[i]);
    if (b >= 0x80) {
      // A character of several bytes; one cut off by the end of the text ends the drawing.
      size_t n = Utf8SequenceLength(b);
      // An invalid lead byte counts as one byte; with 0 the loop would never move on.
      if (n == 0) n = 1;
      if (i + n > Text.size()) break;
      pieces.push_back(Text.substr(i, n));
      i += n;
      continue;
    }
    pieces.push_back(Text.substr(i, 1));
    ++i;
    // One space after a single-byte character is swallowed, so it takes no line of its own: "AB C"
    // gives A, B, C. With two spaces the second becomes a piece and leaves a blank line, as does a
    // space after a character of several bytes.
    if (i < Text.size() && Text[i] == ' ') ++i;
  }
  return pieces;
}

void TQXLabel::DrawVertical(TCanvas* C, TRect R, UINT Flags, int* MeasuredBottom) {
  const int lineHeight = C->GetTextMetrics().tmHeight;
  int top = R.Top;
  for (const std::string& piece : VerticalPieces(Caption())) {
    TRect line = Rect(R.Left, top, R.Right, R.Bottom);
    // Measuring and drawing share this loop, so AdjustSize reckons with the same lines that Paint
    // draws. With a MeasuredBottom nothing is drawn: three pieces of height 13 from top 2 return
    // 41, and an empty caption returns R.Top.
    if (!MeasuredBottom) C->DrawText(piece, line, Flags);
    top += lineHeight;
  }
  if (MeasuredBottom) *MeasuredBottom = top;
}

void TQXLabel::Paint() {
  TCanvas* c = Canvas();
  if (!FExp->GetSource().empty() && !ComponentState().Contains(csDesigning) && !Reading()) {
    std::string text;
    // Exp runs again at each paint outside the designer. Its caption must be set before Layout and
    // ClientRect, because the text change can resize the label. After a failure text is empty, so
    // the label goes blank.
    RunExp(text);
    SetCaption(text);
  }
  Layout();
  TRect client = ClientRect();
  if (!Transparent()) {
    c->Brush().SetColor(Color());
    c->Brush().SetStyle(bsSolid);
    c->FillRect(client);
  }
  c->Brush().SetStyle(bsClear);
  if (FShadow) {
    TColor brushColor = c->Brush().GetColor();
    TBrushStyle brushStyle = c->Brush().GetStyle();
    const int w = client.Right, h = client.Bottom, s = FShadowSize;
    c->Brush().SetStyle(bsSolid);
    c->Brush().SetColor(Parent() ? Parent()->Color() : Color());
    // Both strips first get the parent's colour, then the shadow starts 5 pixels in, which makes
    // it look offset. At 100 x 20 with size 3, the right strip covers x 97 to 100 from y 5 down,
    // and the bottom strip y 17 to 20 from x 5 on.
    c->FillRect(Rect(w - s, 0, w, h));
    c->FillRect(Rect(0, h - s, w, h));
    c->Brush().SetColor(FShadowColor);
    c->FillRect(Rect(w - s, 5, w, h));
    c->FillRect(Rect(5, h - s, w, h));
    c->Brush().SetColor(brushColor);
    c->Brush().SetStyle(brushStyle);
  }
  auto frame = [&] {
    c->Pen().SetColor(clBlack);
    c->Pen().SetStyle(psSolid);
    c->Pen().SetWidth(1);
    c->Brush().SetStyle(bsClear);
    c->Rectangle(FFrameRect);
  };
  // A copy, because Frame3D shrinks the rectangle it is given.
  TRect r = FBorderRect;
  if (FBorderStyle == 0) {
    Frame3D(c, r, clBtnShadow, clBtnHighlight, FBorderWidth);
    if (FFrame) frame();
  } else if (FBorderStyle == 1) {
    if (FFrame) frame();
  } else {
    if (FFrame) frame();
    Frame3D(c, r, clBtnHighlight, clBtnShadow, FBorderWidth);
  }
  c->Brush().SetStyle(bsClear);
  c->Font().Assign(Font());
  // The grey goes to the canvas font alone; the label's own Font keeps its colour for when it is
  // enabled again.
  if (!Enabled()) c->Font().SetColor(clGrayText);
  UINT flags = TextFlags();
  TRect t = FTextRect;
  if (FDirection == ldVertical) {
    DrawVertical(c, t, flags, nullptr);
  } else {
    // DrawText honours DT_VCENTER and DT_BOTTOM only together with DT_SINGLELINE, so text that is
    // not aligned to the top is drawn on one line.
    if (FVAlignment != vaTop) flags |= (FVAlignment == vaCenter ? DT_VCENTER : DT_BOTTOM) | DT_SINGLELINE;
    c->DrawText(Caption(), t, flags);
  }
}

void TQXLabel::AdjustSize() {
  if (!FAutoSize || !Parent() || Reading()) return;
  TBitmap scratch(1, 1);
  TCanvas* c = scratch.Canvas();
  c->Font().Assign(Font());
  // Layout has to run first: the width of FTextRect is the width at which DT_CALCRECT wraps the
  // text.
  Layout();
  if (FDirection == ldHorizontal) {
    UINT flags = DT_EXPANDTABS | DT_CALCRECT;
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    std::string text = Caption();
    // Empty text, or a lone "&" that is taken as a prefix, would measure as nothing; a blank keeps
    // the label one line high.
    if (text.empty() || (FShowAccelChar && text == "&")) text = " ";
    TRect r = FTextRect;
    c->DrawText(text, r, flags);
    // Adds back the insets that Layout took off, so r spans the label without its shadow.
    if (FBorderStyle != 1) InflateRect(r, FBorderWidth, FBorderWidth);
    if (FFrame) InflateRect(r, FFrameWidth, FFrameWidth);
    int left = Left();
    // The edge or middle that the alignment names stays in place. Without a shadow, a label at
    // left 10 and 70 wide that shrinks to 50 moves to 70 + 10 - 50 = 30 when right-justified, and
    // to 35 + 10 - 25 = 20 when centred.
    if (FAlignment == taRightJustify)
      left = Width() + Left() - r.Right;
    else if (FAlignment == taCenter)
      left = Width() / 2 + Left() - r.Right / 2;
    int w = r.Right - r.Left, h = r.Bottom - r.Top;
    if (FShadow) {
      w += FShadowSize;
      h += FShadowSize;
    }
    SetBounds(left, Top(), w, h);
  } else {
    int oldWidth = Width();
    TRect client = ClientRect();
    int bottom = client.Top;
    DrawVertical(c, client, 0, &bottom);
    // Two spare pixels in height and five in width are added to the borders. Three pieces of
    // height 13 with border width 1 give 39 + 2 + 2 = 43, and a widest character of 20 gives a
    // width of 2 + 20 + 5 = 27.
    int h = bottom - client.Top + 2 * FBorderWidth + 2;
    int w = 2 * FBorderWidth + c->GetTextMetrics().tmMaxCharWidth + 5;
    if (FShadow) {
      w += FShadowSize;
      h += FShadowSize;
    }
    int left = Left();
    if (FAlignment == taRightJustify) left += oldWidth - w;
    SetBounds(left, Top(), w, h);
  }
  Invalidate();
}

void TQXLabel::LabelMessage(TMessage& Message) {
  switch (Message.Msg) {
    case CM_TEXTCHANGED:
      // A parent that is being destroyed must not have its children resized.
      if (Parent() && !Parent()->ComponentState().Contains(csDestroying)) AdjustSize();
      Invalidate();
      break;
    case CM_FONTCHANGED:
      AdjustSize();
      Invalidate();
      break;
    case CM_DIALOGCHAR:
      if (FFocusControl && Enabled() && FShowAccelChar && FFocusControl->CanFocus() &&
          IsAccel(uint16_t(Message.WParam), Caption())) {
        FFocusControl->SetFocus();
        // A result of 1 tells the sender that the key was used, so the search for another control
        // with this accelerator can end.
        Message.Result = 1;
      }
      break;
    default: break;
  }
}

namespace {
// Text, font and dialog characters reach the label after the inherited handling.
const bool gLabelMessages = [] {
  for (UINT msg : {UINT(CM_TEXTCHANGED), UINT(CM_FONTCHANGED), UINT(CM_DIALOGCHAR)})
    TControl::RegisterMessageHandler(TQXLabel::StaticClass(), msg, [](TControl* c, TMessage& m) {
      // The inherited handling goes first, so LabelMessage works with the state it leaves behind.
      // The cast after it holds because the handler is registered for TQXLabel.
      c->DispatchInherited(TQXLabel::StaticClass(), m);
      static_cast<TQXLabel*>(c)->LabelMessage(m);
    });
  return true;
}();
} // namespace

QX_BEGIN_CLASS(TQXLabel, "QXLabel")
b.Property("DataSet", &TQXLabel::DataSet, &TQXLabel::SetDataSet);
b.Property("DataField", &TQXLabel::DataField, &TQXLabel::SetDataField);
b.Property("Border", &TQXLabel::Border, &TQXLabel::SetBorder).Default(bdNormal);
b.Property("Shadow", &TQXLabel::Shadow, &TQXLabel::SetShadow).NoDefault();
b.Property("ShadowColor", &TQXLabel::ShadowColor, &TQXLabel::SetShadowColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("ShadowSize", &TQXLabel::ShadowSize, &TQXLabel::SetShadowSize).NoDefault();
b.Property("Alignment", &TQXLabel::Alignment, &TQXLabel::SetAlignment).Default(taLeftJustify);
b.Property("VAlignment", &TQXLabel::VAlignment, &TQXLabel::SetVAlignment).Default(vaTop);
b.Property("AutoSize", &TQXLabel::AutoSize, &TQXLabel::SetAutoSize).Default(true);
b.Property("FocusControl", &TQXLabel::FocusControl, &TQXLabel::SetFocusControl);
b.Property("Transparent", &TQXLabel::Transparent, &TQXLabel::SetTransparent).Default(false);
b.Property("WordWrap", &TQXLabel::WordWrap, &TQXLabel::SetWordWrap).Default(false);
b.Property("ShowAccelChar", &TQXLabel::ShowAccelChar, &TQXLabel::SetShowAccelChar).Default(false);
b.Property("Direction", &TQXLabel::Direction, &TQXLabel::SetDirection).NoDefault();
// An empty expression is not written to the form.
b.Property("Exp", &TQXLabel::Exp, &TQXLabel::SetExp).Stored(&TQXLabel::IsExpStored);
b.Property("Moveable", &TQXLabel::Moveable, &TQXLabel::SetMoveable).Default(true);
PublishControl(b, pubAlign | pubCaption | pubColor | pubFont | pubClick | pubDblClick | pubMouse | pubDrag,
               {clBtnFace, true, false});
b.Property("BorderWidth", &TQXLabel::BorderWidth, &TQXLabel::SetBorderWidth).NoDefault();
QX_END_CLASS(TQXLabel)

} // namespace qxforms
