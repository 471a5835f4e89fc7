// TScrollBar: scroll requests (WM_HSCROLL/WM_VSCROLL codes) become positions, offered to OnScroll
// before they are taken; every change of the position raises OnChange.
#include "ui/scrollbar.h"

#include <algorithm>

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FWidth = 121;
  FHeight = 17; // the height of a system scroll bar
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
}

void TScrollBar::SetKind(TScrollBarKind V) {
  if (V == FKind) return;
  FKind = V;
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  Invalidate();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  const bool loading = ComponentState().Contains(csLoading);
  // While a form is read its properties arrive one by one and may pass through odd ranges.
  if ((AMax < AMin || int64_t(AMax) - AMin + 1 < FPageSize) && !loading)
    throw EInvalidOperation("Scroll bar property out of range");
  const int top = std::max(AMin, AMax - std::max(0, FPageSize - 1));
  APosition = std::max(AMin, std::min(APosition, top));
  FMin = AMin;
  FMax = AMax;
  if (APosition != FPosition) {
    FPosition = APosition;
    Change();
  }
  Invalidate();
}

void TScrollBar::SetPageSize(int V) {
  if (V == FPageSize) return;
  if ((V < 0 || V > FMax - FMin + 1) && !ComponentState().Contains(csLoading))
    throw EInvalidOperation("Scroll bar property out of range");
  FPageSize = V;
  SetParams(FPosition, FMin, FMax);
}

void TScrollBar::Change() {
  if (OnChange) OnChange(this);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
  if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TMessage& M) {
  const UINT code = UINT(uintptr_t(M.WParam) & 0xFFFF);
  if (code > SB_ENDSCROLL) return;
  int pos = FPosition;
  switch (code) {
    case SB_LINEUP: pos -= FSmallChange; break;
    case SB_LINEDOWN: pos += FSmallChange; break;
    case SB_PAGEUP: pos -= FLargeChange; break;
    case SB_PAGEDOWN: pos += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = int(int16_t(uint16_t(uintptr_t(M.WParam) >> 16))); break;
    case SB_TOP: pos = FMin; break;
    case SB_BOTTOM: pos = FMax; break;
    default: break;
  }
  const int top = std::max(FMin, FMax - std::max(0, FPageSize - 1));
  pos = std::clamp(pos, FMin, top);
  Scroll(TScrollCode(code), pos);
  SetPosition(pos);
  M.Result = 0;
}

void TScrollBar::DefaultHandler(TMessage& M) {
  // The bar answers the scroll requests meant for its own kind.
  if ((M.Msg == CN_HSCROLL && FKind == sbHorizontal) || (M.Msg == CN_VSCROLL && FKind == sbVertical) ||
      (M.Msg == WM_HSCROLL && FKind == sbHorizontal) || (M.Msg == WM_VSCROLL && FKind == sbVertical)) {
    DoScroll(M);
    return;
  }
  if (M.Msg == WM_GETDLGCODE) {
    M.Result = DLGC_WANTARROWS;
    return;
  }
  TCustomControl::DefaultHandler(M);
}

void TScrollBar::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  UINT code;
  switch (Key) {
    case VK_LEFT:
    case VK_UP: code = SB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
  }
  Perform(FKind == sbHorizontal ? CN_HSCROLL : CN_VSCROLL, code, 0);
  Perform(FKind == sbHorizontal ? CN_HSCROLL : CN_VSCROLL, SB_ENDSCROLL, 0);
}

void TScrollBar::Paint() {
  TCanvas* c = Canvas();
  const TRect cr = ClientRect();
  c->Brush().SetColor(clScrollBar);
  c->FillRect(cr);
  const bool horz = FKind == sbHorizontal;
  const int len = horz ? cr.Right : cr.Bottom, thick = horz ? cr.Bottom : cr.Right;
  // Arrow buttons at both ends, the thumb in the track between them.
  auto button = [&](TRect r) {
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    c->Brush().SetColor(clBtnFace);
    c->FillRect(r);
  };
  button(horz ? Rect(0, 0, thick, thick) : Rect(0, 0, thick, thick));
  button(horz ? Rect(len - thick, 0, len, thick) : Rect(0, len - thick, thick, len));
  const int track = len - 2 * thick;
  const int span = FMax - FMin + 1;
  if (track <= 0 || span <= 0 || !Enabled()) return;
  int tl = FPageSize > 0 ? std::max(8, int(int64_t(track) * FPageSize / span)) : std::min(thick, track);
  tl = std::min(tl, track);
  const int range = std::max(1, FMax - FMin - std::max(0, FPageSize - 1));
  const int at = thick + int(int64_t(track - tl) * (FPosition - FMin) / range);
  button(horz ? Rect(at, 0, at + tl, thick) : Rect(0, at, thick, at + tl));
}

QX_BEGIN_CLASS(TScrollBar, "StdCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
b.Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
b.Property("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
b.Property("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
b.Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
b.Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TScrollBar::OnChange);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnScroll", &TScrollBar::OnScroll);
QX_END_CLASS(TScrollBar)
