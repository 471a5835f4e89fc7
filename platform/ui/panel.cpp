// Panels.
#include "ui/panel.h"

#include <algorithm>

#include "ui/forms.h"

// ---- TCustomPanel ---------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // Plain field writes, so no setter runs and nothing is laid out or repainted while the control
  // is still being built.
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                  csOpaque,          csDoubleClicks, csReplicatable};
  FWidth = 185;
  FHeight = 41;
  // clBtnFace and the false below match the defaults declared for Color and ParentColor in the
  // TPanel table at the end. Change both places together.
  FColor = clBtnFace;
  FParentColor = false;
}

// The alignment affects only how Paint places the caption, so a repaint is enough here; the bevel
// setters also have to lay out the children again.
void TCustomPanel::SetAlignment(TAlignment V) {
  if (V == FAlignment) return;
  FAlignment = V;
  Invalidate();
}
// A bevel takes room from the client area through AdjustClientRect, so child controls must be
// realigned as well as the panel repainted.
void TCustomPanel::SetBevelInner(TBevelCut V) {
  if (V == FBevelInner) return;
  FBevelInner = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelOuter(TBevelCut V) {
  if (V == FBevelOuter) return;
  FBevelOuter = V;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelWidth(int V) {
  if (V == FBevelWidth) return;
  FBevelWidth = V;
  Realign();
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  // The width counts once for each visible bevel. With a width of 2, a raised outer and a lowered
  // inner bevel take 4 pixels from each side, and one bevel alone takes 2.
  int bevel = (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
  InflateRect(Rect, -bevel, -bevel);
}

// Paints from the outside in: outer bevel, border, inner bevel, then the face and the caption.
// Frame3D shrinks r by the ring it draws, so the order of the calls fixes where each ring lies.
void TCustomPanel::Paint() {
  // Anything but bvLowered gets the raised look, with light on top and shadow below, so bvNone has
  // to be filtered out before the call.
  auto colors = [](TBevelCut b, TColor& top, TColor& bottom) {
    top = b == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = b == bvLowered ? clBtnHighlight : clBtnShadow;
  };
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  TColor top, bottom;
  if (FBevelOuter != bvNone) {
    colors(FBevelOuter, top, bottom);
    Frame3D(c, r, top, bottom, FBevelWidth);
  }
  // Both sides take the panel's own colour, so this ring shows as a flat margin and mainly moves r
  // inwards.
  Frame3D(c, r, FColor, FColor, FBorderWidth);
  if (FBevelInner != bvNone) {
    colors(FBevelInner, top, bottom);
    Frame3D(c, r, top, bottom, FBevelWidth);
  }
  c->Brush().SetColor(FColor);
  c->FillRect(r);
  c->Brush().SetStyle(bsClear);
  c->Font().Assign(*FFont);
  int h = c->TextHeight("W");
  // Centres a strip one text line high: with r from 1 to 40 and h of 13, Top becomes (40 + 1 - 13)
  // / 2 = 14 and Bottom 27.
  r.Top = (r.Bottom + r.Top - h) / 2;
  r.Bottom = r.Top + h;
  // Indexed directly by FAlignment, so the order here must follow the TAlignment values: left,
  // right, centre.
  static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  c->DrawText(FText, r, DT_EXPANDTABS | DT_VCENTER | align[FAlignment]);
}

QX_IMPLEMENT_CLASS(TCustomPanel, "ExtCtrls")

QX_BEGIN_CLASS(TPanel, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
PublishInherited(b, "BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
PublishInherited(b, "BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
PublishInherited(b, "BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
PublishInherited(b, "BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).Default(0);
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clBtnFace);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
// ShowHint names a Stored function in place of a fixed default, so whether it counts as stored is
// decided for each object at run time.
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResize", &TControl::OnResize);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
QX_END_CLASS(TPanel)
