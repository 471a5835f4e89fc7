// The family's push buttons: coloured face, the Icon rule for glyphs, and the
// click order OnClick, When, then Fun or Warning.
#include "forms/qxbutton.h"

#include <algorithm>

#include "forms/qxhtkey.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"
#include "ui/forms.h"

namespace qxforms {

// Paints push buttons with a coloured face and decides when a glyph may be replaced. Both SetGlyph
// methods go through one shared rule, which reads the Icon property by name and uses up the
// IconLoad flag that SetIcon raises just before it assigns a picture. TQXButton adds clicks run
// through FExpr, reached by the inherited click path or by a registered shortcut. Its registration
// must follow FShortCut: present while that is nonzero, gone when it is zero or the button is
// destroyed.
QX_BEGIN_CLASS(TQXBitBtn, "QXBitbtn")
PublishControl(b, pubColor, {clBtnFace, false, true});
b.Property("Style", &TQXBitBtn::Style, &TQXBitBtn::SetStyle).Default(bsAutoDetect);
QX_END_CLASS(TQXBitBtn)

QX_IMPLEMENT_CLASS(TQXSpeedBtn, "QXBitbtn")

QX_BEGIN_CLASS(TQXButton, "QXButton")
b.Property("Icon", &TQXButton::Icon, &TQXButton::SetIcon);
b.Property("Warning", &TQXButton::Warning, &TQXButton::SetWarning);
b.Property("Moveable", &TQXButton::Moveable, &TQXButton::SetMoveable).Default(true);
b.Property("Kind", &TQXButton::Kind, &TQXButton::SetKind).Default(bkCustom);
b.Property("QXShortCut", &TQXButton::QXShortCut, &TQXButton::SetQXShortCut).Default(0);
b.Property("Fun", &TQXButton::Fun, &TQXButton::SetFun).Stored(&TQXButton::IsFunStored);
b.Property("When", &TQXButton::When, &TQXButton::SetWhen).Stored(&TQXButton::IsWhenStored);
b.Event("OnEnter", &TQXButton::UserOnEnter);
b.Event("OnExit", &TQXButton::UserOnExit);
QX_END_CLASS(TQXButton)

bool& DesignerPasting() {
  // One flag for the whole program, handed out by reference so that a caller can set and clear it.
  // SetKind reads it to leave the caption and glyph alone.
  static bool pasting = false;
  return pasting;
}

// Rectangle fills with the brush the canvas already has, so the caller sets the face colour first,
// as DrawButton does. The bevel is one pixel wide in the new style and two otherwise.
TRect DrawColoredButtonFace(TCanvas* Canvas, const TRect& Client, int /*BevelWidth*/, TButtonStyle Style,
                            bool IsRounded, bool IsDown, bool /*IsFocused*/) {
  // Every desktop here draws controls in the new style.
  bool newStyle = Style == bsNew || Style == bsAutoDetect;
  TRect r = Client;
  Canvas->Pen().SetColor(clWindowFrame);
  Canvas->Pen().SetWidth(1);
  Canvas->Rectangle(r);
  InflateRect(r, -1, -1);
  int width;
  if (newStyle) {
    Canvas->Brush().SetStyle(bsSolid);
    width = 1;
  } else {
    Canvas->Pen().SetColor(clWindowFrame);
    Canvas->Brush().SetStyle(bsSolid);
    // r has already shrunk by one pixel, so these corners lie just inside the outline. The right
    // and bottom edges are exclusive, hence the - 1.
    if (IsRounded) {
      Canvas->SetPixel(r.Left, r.Top, clBtnFace);
      Canvas->SetPixel(r.Left, r.Bottom - 1, clBtnFace);
      Canvas->SetPixel(r.Right - 1, r.Top, clBtnFace);
      Canvas->SetPixel(r.Right - 1, r.Bottom - 1, clBtnFace);
    }
    width = 2;
  }
  if (IsDown)
    Frame3D(Canvas, r, clBtnShadow, clBtnHighlight, width);
  else
    Frame3D(Canvas, r, clBtnHighlight, clBtnShadow, width);
  // The area left for content: a client of 0, 0, 75, 25 gives 1, 1, 73, 23, whichever bevel width
  // was drawn.
  return Rect(Client.Left + 1, Client.Top + 1, Client.Right - 2, Client.Bottom - 2);
}

// With a nonempty Icon, a glyph is accepted only while IconLoad is set. An object without a
// published string Icon leaves the name empty and accepts every glyph. A null Value empties the
// target.
void AssignGlyphUnderIconRule(TObject* Object, TBitmap* Target, TBitmap* Value, bool& IconLoad) {
  std::string icon;
  if (PPropInfo p = GetPropInfo(Object, "Icon")) {
    TTypeKind k = p->PropType()->Kind;
    if (k == tkString || k == tkLString || k == tkWString) icon = GetStrProp(Object, p);
  }
  if (IconLoad || icon.empty()) {
    if (Value)
      Target->Assign(Value);
    else
      Target->SetSize(0, 0);
  }
  // Cleared even when the glyph was refused, so one raised flag lets through one assignment at
  // most.
  IconLoad = false;
}

// ---- TQXBitBtn ----------------------------------------------------------------------------------

TQXBitBtn::TQXBitBtn(TComponent* AOwner) : TBitBtn(AOwner) {}

void TQXBitBtn::SetGlyph(TBitmap* V) {
  AssignGlyphUnderIconRule(this, Glyph(), V, IconLoad);
  Invalidate();
}

void TQXBitBtn::DrawButton(TCanvas* C, bool Down, bool HasFocus) {
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  DrawColoredButtonFace(C, r, 2, FStyle, true, Down, IsActiveButton());
  C->Font().Assign(*Font());
  // Bold is added to the canvas font after the copy, so the button's own font keeps its style.
  if (HasFocus) C->Font().SetStyle(C->Font().GetStyle() + TFontStyles{fsBold});
  if (Down) OffsetRect(r, 1, 1);
  // The glyph's transparent pixels and the text background show the face colour.
  TFont font;
  font.Assign(C->Font());
  DrawButtonFace(C, r, Caption(), Glyph(), NumGlyphs(), Layout(), Margin(), Spacing(), Enabled(), false, &font);
  if (IsActiveButton() && HasFocus) {
    // Taken afresh because r may have been shifted by the pressed state; the focus rectangle stays
    // in place. A 75 by 25 client with inset 4 gives 4, 4, 71, 21.
    TRect f = ClientRect();
    int inset = FStyle == bsWin31 ? 6 : 4;
    InflateRect(f, -inset, -inset);
    C->Pen().SetColor(clWindowFrame);
    C->Brush().SetColor(clBtnFace);
    C->DrawFocusRect(f);
  }
}

void TQXBitBtn::Paint() { DrawButton(Canvas(), FPressed, Focused()); }

void TQXBitBtn::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The inherited call can run user handlers that destroy the button, so the watch is asked before
  // any member is touched.
  TControlWatch watch(this);
  TBitBtn::MouseDown(Button, Shift, X, Y);
  if (watch.Gone()) return;
  if (Button == mbLeft && Enabled()) {
    FPressed = true;
    Invalidate();
  }
}

void TQXBitBtn::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TBitBtn::MouseUp(Button, Shift, X, Y);
  if (watch.Gone() || !FPressed) return;
  FPressed = false;
  Invalidate();
}

void TQXSpeedBtn::SetGlyph(TBitmap* V) {
  AssignGlyphUnderIconRule(this, Glyph(), V, IconLoad);
  Invalidate();
}

// ---- TQXButton ----------------------------------------------------------------------------------

TQXButton::TQXButton(TComponent* AOwner) : TQXBitBtn(AOwner), FExpr(this) {
  SetNumGlyphs(1);
  SetColor(clBtnFace);
  // The inherited events are taken by the forwarders. The user's handlers sit in UserOnEnter and
  // UserOnExit, which are published under the names OnEnter and OnExit.
  OnEnter = TNotifyEvent::Bind<&TQXButton::ForwardEnter>(this);
  OnExit = TNotifyEvent::Bind<&TQXButton::ForwardExit>(this);
}

TQXButton::~TQXButton() {
  if (FShortCut) UnregisterShortCuts(this);
}

void TQXButton::ForwardEnter(TObject*) {
  if (UserOnEnter) UserOnEnter(this);
}
void TQXButton::ForwardExit(TObject*) {
  if (UserOnExit) UserOnExit(this);
}

void TQXButton::Click() {
  // The inherited click is passed in as a callback, so FExpr decides when it runs relative to the
  // expressions.
  FExpr.Click(Enabled(), FWarning, [this] { TQXBitBtn::Click(); });
}

void TQXButton::SetIcon(const std::string& V) {
  if (V == FIcon) return;
  FIcon = V;
  // The path is kept even if the file is absent or the form is still loading; only the glyph is
  // left as it was.
  if (FIcon.empty() || !FileExists(FIcon)) return;
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  // FIcon is already nonempty here, so without this flag SetGlyph would refuse the picture.
  IconLoad = true;
  TBitmap picture;
  // Lower case lets ".BMP" match. Any other extension leaves the picture empty, and the glyph with
  // it.
  std::string ext = LowerCase(ExtractFileExt(FIcon));
  try {
    if (ext == ".bmp") {
      picture.LoadFromFile(FIcon);
    } else if (ext == ".ico") {
      TIcon icon;
      icon.LoadFromFile(FIcon);
      picture.SetSize(icon.GetWidth(), icon.GetHeight());
      picture.Canvas()->Draw(0, 0, &icon);
    }
  } catch (const EInvalidGraphic&) {
    picture.SetSize(0, 0); // an unreadable file gives an empty glyph
  }
  SetNumGlyphs(1);
  SetGlyph(&picture);
}

void TQXButton::SetKind(TBitBtnKind V) {
  if (V == TBitBtn::Kind()) return;
  TBitBtn::SetKind(V);
  if (V != bkCustom) {
    // Cleared directly rather than through SetIcon; with no icon name, later glyph assignments are
    // accepted again.
    FIcon.clear();
    return;
  }
  // Resetting the caption and glyph at these times would overwrite values that came with the
  // loaded or pasted button.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || DesignerPasting()) return;
  SetCaption(Name());
  // Works on the bitmap itself, so the icon rule cannot refuse it.
  Glyph()->SetSize(0, 0); // the glyph's picture released
  Invalidate();
}

// Only a change between zero and nonzero touches the registration. Going from one key to another
// just stores the new value, because the handler compares with FShortCut at each call.
void TQXButton::SetQXShortCut(TShortCut V) {
  if (V == FShortCut) return;
  if (!FShortCut && V)
    RegisterShortCut(&TQXButton::ShortCutHandler, this);
  else if (FShortCut && !V)
    UnregisterShortCuts(this);
  FShortCut = V;
}

bool TQXButton::ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode) {
  auto* b = static_cast<TQXButton*>(Control);
  if (Mode == scmExclusive) return false;
  if (ShortCut != b->FShortCut || !b->Enabled()) return false;
  // Modes other than scmAct report a match without clicking. The button is not touched after
  // Click, whose handlers may destroy it.
  if (Mode == scmAct) b->Click();
  return true;
}

} // namespace qxforms
