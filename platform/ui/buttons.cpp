// Speed buttons and bit buttons.
#include "ui/buttons.h"

#include "ui/forms.h"
#include "rtl/filer.h"

// Draws two kinds of button and handles their clicks, sharing one routine that measures, places
// and paints glyph and caption. Speed buttons keep a pressed state for the mouse and a down state
// that is exclusive among siblings with the same parent and group. Bit buttons take caption, modal
// result and default or cancel role from a table indexed by their kind. Each button owns its glyph
// bitmap, whose change event repaints the button and whose data is streamed as a binary property.
void DrawButtonFace(TCanvas* C, const TRect& R, const std::string& Caption, TBitmap* Glyph, int NumGlyphs,
                    TButtonLayout Layout, int Margin, int Spacing, bool Enabled, bool Down, const TFont* Font) {
  C->Font().Assign(*Font);
  TRect calc = Rect(0, 0, 0, 0);
  // Only measures: DT_CALCRECT fills calc and draws nothing. The font must already be assigned, or
  // the size would be that of another font.
  C->DrawText(Caption, calc, DT_CALCRECT | DT_SINGLELINE);
  int gw = 0, gh = 0;
  if (Glyph && !Glyph->GetEmpty()) {
    // The strip is split evenly, so 64 pixels with four glyphs give 16 each. NumGlyphs must not be
    // zero.
    gw = Glyph->GetWidth() / NumGlyphs;
    gh = Glyph->GetHeight();
  }
  bool horiz = Layout == blGlyphLeft || Layout == blGlyphRight;
  // The gap counts only when there are both a glyph and a caption; otherwise the one present would
  // sit off centre.
  int space = gw && !Caption.empty() ? Spacing : 0;
  int totalW = horiz ? gw + space + calc.Width() : std::max(gw, calc.Width());
  int totalH = horiz ? std::max(gh, calc.Height()) : gh + space + calc.Height();
  // A negative margin centres the block; otherwise the margin applies along the layout's direction
  // only. With a 16 by 16 glyph left of a 30 by 13 caption and spacing 4, the block is 50 by 16;
  // in an 80 by 22 area it starts at x 15, y 3.
  int x = Margin >= 0 && horiz ? R.Left + Margin : R.Left + (R.Width() - totalW) / 2;
  int y = Margin >= 0 && !horiz ? R.Top + Margin : R.Top + (R.Height() - totalH) / 2;
  // Moves glyph and caption together by a pixel, so the face seems to sink.
  if (Down) {
    ++x;
    ++y;
  }
  TPoint gp, tp;
  switch (Layout) {
    case blGlyphLeft:
      // Each part is centred across the block. In the example above the glyph lands at 15, 3 and
      // the caption at 35, 4.
      gp = {x, y + (totalH - gh) / 2};
      tp = {x + gw + space, y + (totalH - calc.Height()) / 2};
      break;
    case blGlyphRight:
      tp = {x, y + (totalH - calc.Height()) / 2};
      gp = {x + calc.Width() + space, y + (totalH - gh) / 2};
      break;
    case blGlyphTop:
      gp = {x + (totalW - gw) / 2, y};
      tp = {x + (totalW - calc.Width()) / 2, y + gh + space};
      break;
    case blGlyphBottom:
      tp = {x + (totalW - calc.Width()) / 2, y};
      gp = {x + (totalW - gw) / 2, y + calc.Height() + space};
      break;
  }
  if (gw) {
    // Glyph strips hold up, disabled, down and stay-down pictures in that order.
    int part = !Enabled && NumGlyphs > 1 ? 1 : Down && NumGlyphs > 2 ? 2 : 0;
    // Disabled wins over down, and a strip too short for the state falls back to its first
    // picture. With three 16-pixel glyphs, down selects part 2, which starts at column 32.
    TBitmap one(gw, gh);
    one.Canvas()->CopyRect(Rect(0, 0, gw, gh), Glyph->Canvas(), Bounds(part * gw, 0, gw, gh));
    one.SetTransparent(true);
    // The colour comes from the whole strip, so all parts share one transparent colour instead of
    // each using its own corner pixel.
    one.SetTransparentColor(Glyph->GetTransparentColor());
    C->Draw(gp.X, gp.Y, &one);
  }
  C->Brush().SetStyle(bsClear);
  TRect tr = Bounds(tp.X, tp.Y, calc.Width(), calc.Height());
  // Disabled text is drawn twice: a highlight copy one pixel right and down, then the
  // shadow-coloured text over it, which looks engraved.
  if (!Enabled) {
    C->Font().SetColor(clBtnHighlight);
    TRect s = tr;
    OffsetRect(s, 1, 1);
    C->DrawText(Caption, s, DT_SINGLELINE);
    C->Font().SetColor(clBtnShadow);
  }
  C->DrawText(Caption, tr, DT_SINGLELINE);
}

// ---- TSpeedButton ------------------------------------------------------------------------------

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  SetBounds(0, 0, 23, 22);
  ControlStyle = ControlStyle + TControlStyle{csCaptureMouse, csDoubleClicks};
  // Capturing this is sound because the button owns the bitmap holding the callback.
  FGlyph->OnChange = [this](TGraphic*) { Invalidate(); };
}

TSpeedButton::~TSpeedButton() = default;

// Pushes this button's state to its siblings in the group: if it is down the others come up, and
// they all take over its FAllowAllUp. It writes the fields directly because SetDown would refuse
// to raise a down button while FAllowAllUp is false.
void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (!b || b == this || b->FGroupIndex != FGroupIndex) continue;
    if (FDown && b->FDown) {
      b->FDown = false;
      b->Invalidate();
    }
    b->FAllowAllUp = FAllowAllUp;
  }
}

void TSpeedButton::SetDown(bool V) {
  if (FGroupIndex == 0) V = false; // only grouped buttons stay down
  if (V == FDown) return;
  if (FDown && !FAllowAllUp) return; // the last one down of its group stays down
  // The field must be set before UpdateExclusive, which raises the others only if this button is
  // already down.
  FDown = V;
  Invalidate();
  if (V) UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int V) {
  if (V == FGroupIndex) return;
  FGroupIndex = V;
  // A button that is down when it joins a group raises the one that was down there.
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool V) {
  if (V == FAllowAllUp) return;
  FAllowAllUp = V;
  UpdateExclusive();
}

void TSpeedButton::Click() {
  // The down state changes before the inherited Click, so code run by the click sees the new
  // value. A second click raises the button only if the group may be all up.
  if (FGroupIndex != 0) {
    if (FDown) {
      if (FAllowAllUp) SetDown(false);
    } else {
      SetDown(true);
    }
  }
  TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The inherited call may run a handler that destroys this button, so the watch is asked before
  // any member is touched.
  TControlWatch watch(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (watch.Gone()) return;
  if (Button == mbLeft && Enabled()) {
    FPressed = true;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  // A release without a press recorded by MouseDown changes nothing here.
  if (watch.Gone() || !FPressed) return;
  FPressed = false;
  Invalidate();
}

void TSpeedButton::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  bool down = FDown || FPressed;
  // A button that stays down gets the lighter fill; one merely held by the mouse keeps the normal
  // face colour.
  C->Brush().SetColor(down && FDown ? clBtnHighlight : clBtnFace);
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  // A flat button shows an edge only while down or pressed.
  if (!FFlat || down) {
    TRect e = r;
    DrawEdge(C, e, down ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT);
  }
  DrawButtonFace(C, r, Caption(), FGlyph.get(), FNumGlyphs, FLayout, FMargin, FSpacing, Enabled(), down, Font());
}

// ---- TBitBtn ------------------------------------------------------------------------------------

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = [this](TGraphic*) { Invalidate(); };
}

TBitBtn::~TBitBtn() = default;

namespace {
struct TKindInfo {
  const char* Caption;
  int Result;
  bool Default, Cancel;
};
// Indexed directly by the kind, so the rows must keep the order of TBitBtnKind, with the custom
// kind's empty row first.
const TKindInfo kKinds[] = {
    {"", mrNone, false, false},          {"OK", mrOk, true, false},        {"Cancel", mrCancel, false, true},
    {"&Help", mrNone, false, false},     {"&Yes", mrYes, true, false},     {"&No", mrNo, false, true},
    {"&Close", mrNone, false, false},    {"Abort", mrAbort, false, false}, {"&Retry", mrRetry, false, false},
    {"&Ignore", mrIgnore, false, false}, {"&All", mrAll, false, false},
};

// A glyph is written as "Glyph.Data": the picture held outside the object model.
void DefineGlyph(TFiler* Filer, TBitmap* Glyph) {
  // The last argument tells the filer whether there is data to write, so an empty glyph leaves no
  // entry.
  Filer->DefineBinaryProperty(
      "Glyph.Data",
      [Glyph](TStream* s) {
        // Takes all that remains from the current position; with nothing left, ReadData gets an
        // empty block.
        int64_t n = s->Size() - s->Position();
        TBytes data(size_t(std::max<int64_t>(n, 0)), '\0');
        if (n > 0) s->ReadBuffer(data.data(), int32_t(n));
        Glyph->ReadData(data);
      },
      [Glyph](TStream* s) {
        TBytes data;
        Glyph->WriteData(data);
        if (!data.empty()) s->WriteBuffer(data.data(), int32_t(data.size()));
      },
      !Glyph->GetEmpty());
}
} // namespace

void TSpeedButton::DefineProperties(TFiler* Filer) {
  TGraphicControl::DefineProperties(Filer);
  DefineGlyph(Filer, FGlyph.get());
}

void TBitBtn::DefineProperties(TFiler* Filer) {
  TButton::DefineProperties(Filer);
  DefineGlyph(Filer, FGlyph.get());
}

// Says whether the caption must be stored. A button whose kind supplies "OK" and whose caption is
// still "OK" needs no entry; a custom kind has no standard text to restore, so its caption counts
// as custom.
bool TBitBtn::IsCustomCaption() const { return FKind == bkCustom || Caption() != kKinds[FKind].Caption; }
bool TBitBtn::IsCustomModalResult() const { return FKind == bkCustom || ModalResult() != kKinds[FKind].Result; }

void TBitBtn::SetKind(TBitBtnKind V) {
  // There is no early return for an unchanged kind: outside loading, setting the same kind again
  // restores its standard caption, result and roles.
  FKind = V;
  if (V == bkCustom) return;
  const TKindInfo& k = kKinds[V];
  // While a form is read, what was written before the kind (a custom caption or result) stays.
  bool loading = ComponentState().Contains(csLoading);
  if (!loading || Caption().empty()) SetCaption(k.Caption);
  // While loading, mrNone stands for not yet read and is filled from the table; likewise an empty
  // caption or a false Default or Cancel.
  if (!loading || ModalResult() == mrNone) SetModalResult(k.Result);
  if (!loading || !Default()) SetDefault(k.Default);
  if (!loading || !Cancel()) SetCancel(k.Cancel);
  Invalidate();
}

void TBitBtn::Click() {
  // A Close button closes its form; a Help button asks for the control's help.
  if (FKind == bkClose) {
    // Without a parent form there is nothing to close, and the button falls through to the
    // ordinary click.
    if (TCustomForm* f = GetParentForm(this)) {
      f->Close();
      TButtonControl::Click();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(clBtnFace);
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  // The default button gets a one-pixel frame, and r shrinks so that edge and face fit inside: 80
  // by 25 leaves 78 by 23.
  if (Default()) {
    C->Brush().SetColor(clWindowFrame);
    C->FrameRect(r);
    InflateRect(r, -1, -1);
  }
  // The edge is drawn on a copy, so r stays as it is for placing the face.
  TRect e = r;
  DrawEdge(C, e, EDGE_RAISED, BF_RECT);
  DrawButtonFace(C, r, Caption(), FGlyph.get(), FNumGlyphs, FLayout, FMargin, FSpacing, Enabled(), false, Font());
}

QX_BEGIN_CLASS(TSpeedButton, "Buttons")
PublishControl(b, pubCaption | pubFont | pubClick | pubDblClick | pubMouse);
b.Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
// Keep this ahead of Down: SetDown turns true into false while the group index is 0, so a Down
// applied first would be lost.
b.Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
b.Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
b.Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
b.Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
// The default of -1 is negative and so means centred, while 0 would put the content against the
// edge.
b.Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
b.Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
b.Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
QX_END_CLASS(TSpeedButton)

QX_BEGIN_CLASS(TBitBtn, "Buttons")
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption)
    .Type(&TypeInfo_TCaption)
    .Stored(&TBitBtn::IsCustomCaption);
// With no fixed default, IsCustomModalResult decides about storing, as the standard value depends
// on the kind.
PublishInherited(b, "ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
    .NoDefault()
    .Stored(&TBitBtn::IsCustomModalResult);
b.Property("Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
b.Property("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
b.Property("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
b.Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
b.Property("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
QX_END_CLASS(TBitBtn)
