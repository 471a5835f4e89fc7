// Tool bars with their buttons: layout in rows, wrapping, check groups and drop-down menus.
#include <algorithm>

#include "ui/toolbar.h"

// ---- TToolWindow ---------------------------------------------------------------------------------

TToolWindow::TToolWindow(TComponent* AOwner) : TCustomControl(AOwner) {}

void TToolWindow::SetEdgeBorders(TEdgeBorders V) {
  FEdgeBorders = V;
  // The tool bar overrides EdgesChanged to lay its buttons out again, since the edges take room
  // from the client area.
  EdgesChanged();
}
void TToolWindow::SetEdgeInner(TEdgeStyle V) {
  FEdgeInner = V;
  EdgesChanged();
}
void TToolWindow::SetEdgeOuter(TEdgeStyle V) {
  FEdgeOuter = V;
  EdgesChanged();
}

// The result is 0, 1 or 2 pixels, one for each edge that has a style. A raised inner with a
// lowered outer edge gives 2.
int TToolWindow::EdgeSize() const { return (FEdgeInner != esNone ? 1 : 0) + (FEdgeOuter != esNone ? 1 : 0); }

// Just the sides in FEdgeBorders give up room: with an edge size of 2 and the top border alone,
// Top moves down by 2 and the other sides stay.
void TToolWindow::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  int e = EdgeSize();
  if (FEdgeBorders.Contains(ebLeft)) Rect.Left += e;
  if (FEdgeBorders.Contains(ebTop)) Rect.Top += e;
  if (FEdgeBorders.Contains(ebRight)) Rect.Right -= e;
  if (FEdgeBorders.Contains(ebBottom)) Rect.Bottom -= e;
}

TRect TToolWindow::GetClientRect() const { return TCustomControl::GetClientRect(); }

void TToolWindow::PaintEdges() {
  TCanvas* C = Canvas();
  UINT flags =
      (FEdgeBorders.Contains(ebLeft) ? UINT(BF_LEFT) : 0u) | (FEdgeBorders.Contains(ebTop) ? UINT(BF_TOP) : 0u) |
      (FEdgeBorders.Contains(ebRight) ? UINT(BF_RIGHT) : 0u) | (FEdgeBorders.Contains(ebBottom) ? UINT(BF_BOTTOM) : 0u);
  // Both parts are needed: sides without an edge style, or a style without sides, draw nothing.
  if (!flags) return;
  UINT edge = (FEdgeOuter == esRaised    ? UINT(BDR_RAISEDOUTER)
               : FEdgeOuter == esLowered ? UINT(BDR_SUNKENOUTER)
                                         : 0u) |
              (FEdgeInner == esRaised    ? UINT(BDR_RAISEDINNER)
               : FEdgeInner == esLowered ? UINT(BDR_SUNKENINNER)
                                         : 0u);
  if (!edge) return;
  TRect r = ClientRect();
  DrawEdge(C, r, edge, flags);
}

// ---- TCustomToolButton ---------------------------------------------------------------------------------

// The button's own messages pass the standard handling first, then tell the bar.
struct TToolButtonMessages {
  // Both the button and the bar constructor call this. The static local makes Register run once,
  // before the first object of either class can receive a message.
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    // The inherited handling runs first, so BarMessage sees the control with its caption or
    // visibility already changed.
    for (UINT msg : {UINT(CM_TEXTCHANGED), UINT(CM_VISIBLECHANGED), UINT(CM_MOUSEENTER), UINT(CM_MOUSELEAVE)})
      TControl::RegisterMessageHandler(TCustomToolButton::StaticClass(), msg, [](TControl* c, TMessage& m) {
        c->DispatchInherited(TCustomToolButton::StaticClass(), m);
        static_cast<TCustomToolButton*>(c)->BarMessage(m);
      });
    // The bar's Enabled reaches every control on it: their look follows the bar.
    TControl::RegisterMessageHandler(TCustomToolBar::StaticClass(), CM_ENABLEDCHANGED, [](TControl* c, TMessage& m) {
      c->DispatchInherited(TCustomToolBar::StaticClass(), m);
      for (TControl* k : static_cast<TCustomToolBar*>(c)->FButtons) k->Invalidate();
    });
    // An accelerator of a caption clicks the first enabled button that has it.
    TControl::RegisterMessageHandler(TCustomToolBar::StaticClass(), CM_DIALOGCHAR, [](TControl* c, TMessage& m) {
      auto* bar = static_cast<TCustomToolBar*>(c);
      // The loop walks a copy of the list, because a click handler may add, remove or reorder
      // buttons. It returns right after the click, so no pointer of the copy is used once the
      // handler has run.
      for (TControl* k : std::vector<TControl*>(bar->FButtons)) {
        auto* b = dynamic_cast<TCustomToolButton*>(k);
        if (b && b->Enabled() && b->Visible() && IsAccel(uint16_t(m.WParam), b->Caption())) {
          b->Click();
          m.Result = 1;
          return;
        }
      }
      c->DispatchInherited(TCustomToolBar::StaticClass(), m);
    });
  }
};

TCustomToolButton::TCustomToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  TToolButtonMessages::Ensure();
  // There is no bar yet, so the override of SetBounds passes this size straight to the base class.
  SetBounds(0, 0, 23, 22);
  // Clicks are the button's own: a release on the bottom edge still counts.
  ControlStyle >> csClickEvents;
}

TCustomToolButton::~TCustomToolButton() = default;

// The position is looked up in the bar's list at each call, so it follows a reorder. Without a
// bar, or when the list does not hold the button, it is -1.
int TCustomToolButton::Index() const {
  if (!FToolBar) return -1;
  auto& v = FToolBar->FButtons;
  auto it = std::find(v.begin(), v.end(), this);
  return it == v.end() ? -1 : int(it - v.begin());
}

void TCustomToolButton::SetParent(TWinControl* AParent) { TGraphicControl::SetParent(AParent); }

void TCustomToolButton::SetStyle(TToolButtonStyle V) {
  if (V == FStyle) return;
  FStyle = V;
  Invalidate();
  // The style decides the slot width, as a drop-down button is 14 pixels wider, so the whole bar
  // is laid out again.
  if (FToolBar) FToolBar->UpdateLayout();
}

// A separator, an ungrouped button, another style or a control that is no tool button ends the
// group. In the order A, B, separator, C, with grouped check buttons, pressing B raises A and
// leaves C alone.
void TCustomToolButton::RaiseGroupSiblings() {
  if (!FToolBar) return;
  auto& v = FToolBar->FButtons;
  int i = Index();
  auto inGroup = [](TControl* c) {
    auto* b = dynamic_cast<TCustomToolButton*>(c);
    return b && b->FGrouped && b->FStyle == tbsCheck;
  };
  // The group is the run of neighbouring grouped check buttons around this one.
  for (int k = i - 1; k >= 0 && inGroup(v[size_t(k)]); --k) {
    auto* b = static_cast<TCustomToolButton*>(v[size_t(k)]);
    if (b->FDown) {
      b->FDown = false;
      b->Invalidate();
    }
  }
  for (int k = i + 1; k < int(v.size()) && inGroup(v[size_t(k)]); ++k) {
    auto* b = static_cast<TCustomToolButton*>(v[size_t(k)]);
    if (b->FDown) {
      b->FDown = false;
      b->Invalidate();
    }
  }
}

void TCustomToolButton::SetDown(bool V) {
  if (V == FDown) return;
  FDown = V;
  // The walk over the group starts beside this button, so the value just set is not undone.
  if (V && FGrouped && FStyle == tbsCheck) RaiseGroupSiblings();
  // Down and indeterminate exclude each other; SetIndeterminate clears FDown in the same way.
  if (V) FIndeterminate = false;
  Invalidate();
}

void TCustomToolButton::SetGrouped(bool V) {
  FGrouped = V;
  // A button that is already down when it joins a group wins, and its neighbours in the group come
  // up.
  if (V && FDown && FStyle == tbsCheck) RaiseGroupSiblings();
}

void TCustomToolButton::SetImageIndex(int V) {
  FImageIndex = V;
  Invalidate();
}

void TCustomToolButton::SetIndeterminate(bool V) {
  if (V) FDown = false;
  FIndeterminate = V;
  Invalidate();
}

void TCustomToolButton::SetMarked(bool V) {
  FMarked = V;
  Invalidate();
}

void TCustomToolButton::SetWrap(bool V) {
  if (V == FWrap) return;
  FWrap = V;
  // With Wrapable on, Arrange works out the wraps itself and overwrites FWrap, so a new value
  // matters to the layout just when Wrapable is off.
  if (FToolBar && !FToolBar->FWrapable) FToolBar->UpdateLayout();
}

void TCustomToolButton::SetDropdownMenu(TPopupMenu* V) {
  // The request for notice moves from the old menu to the new one. Notification relies on it to
  // clear the pointer when the menu is freed.
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = V;
  if (V) V->FreeNotification(this);
}

void TCustomToolButton::SetMenuItem(TMenuItem* V) {
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = V;
  if (V) {
    V->FreeNotification(this);
    // The caption is taken over at this moment; a later change of the item's caption is not
    // followed here.
    SetCaption(V->Caption());
  }
}

void TCustomToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDropdownMenu) FDropdownMenu = nullptr;
  if (AComponent == FMenuItem) FMenuItem = nullptr;
}

// Returns false when there is no menu or the form is being designed, and the caller then treats
// the click as a normal press. The menu opens at the lower left corner of the button.
bool TCustomToolButton::CheckMenuDropdown() {
  if (!FDropdownMenu || ComponentState().Contains(csDesigning)) return false;
  FDropdownMenu->PopupComponent = this;
  TPoint p = ClientToScreen({0, Height()});
  FDropdownMenu->Popup(p.X, p.Y);
  return true;
}

void TCustomToolButton::Click() {
  TGraphicControl::Click();
  // The menu item is clicked after the button's own click handling.
  if (FMenuItem) FMenuItem->Click();
}

// On a bar the layout owns the bounds, so a request from outside goes to the bar, which may turn
// it into a new order or size. Arrange raises FUpdateCount while it places buttons, and those
// calls reach the base class. Bounds set during loading are taken as they come.
void TCustomToolButton::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  bool loading = ComponentState().Contains(csLoading) || (FToolBar && FToolBar->ComponentState().Contains(csLoading));
  if (!FToolBar || FUpdateCount > 0 || loading) {
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  FToolBar->ButtonBoundsChanging(this, ALeft, ATop, AWidth, AHeight);
}

void TCustomToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TGraphicControl::MouseDown(Button, Shift, X, Y); // OnMouseDown may free the button
  if (watch.Gone()) return;
  if (Button != mbLeft || !Enabled() || IsSeparator()) return;
  // The arrow part of a drop-down button shows its menu instead of pressing it.
  if (FStyle == tbsDropDown && X >= Width() - 14 && CheckMenuDropdown()) return;
  FPressed = true;
  FInside = true;
  Invalidate();
}

void TCustomToolButton::MouseMove(TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TGraphicControl::MouseMove(Shift, X, Y);
  if (watch.Gone() || !FPressed) return;
  // The bottom limit is inclusive and the right one is not: at 23 by 22 pixels, Y = 22 is inside
  // and X = 23 is outside. MouseUp uses the same test, so the look while dragging agrees with what
  // a release does.
  bool in = X >= 0 && X < Width() && Y >= 0 && Y <= Height();
  if (in != FInside) {
    FInside = in;
    Invalidate();
  }
}

void TCustomToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (watch.Gone() || Button != mbLeft || !FPressed) return;
  // The press ends before the position is tested, so a release outside the button cancels it
  // without a click.
  FPressed = false;
  Invalidate();
  if (!(X >= 0 && X < Width() && Y >= 0 && Y <= Height())) return;
  // The state changes before Click, so a click handler reads the new value of Down. In a group,
  // clicking the button that is down still clicks, even if AllowAllUp is off and it stays down.
  if (FStyle == tbsCheck) {
    if (!FGrouped)
      SetDown(!FDown);
    else if (!FDown)
      SetDown(true);
    else if (FAllowAllUp)
      SetDown(false); // a group's down button rises only when allowed
  }
  Click();
}

void TCustomToolButton::BarMessage(TMessage& M) {
  switch (M.Msg) {
    case CM_TEXTCHANGED:
      if (FToolBar && FToolBar->FShowCaptions) {
        // RecalcButtonSize can just enlarge these sizes. They are set to 0 first, so that the
        // buttons can also shrink when the longest caption gets shorter.
        FToolBar->FButtonWidth = FToolBar->FButtonHeight = 0;
        FToolBar->UpdateLayout();
      }
      Invalidate();
      break;
    case CM_VISIBLECHANGED:
      // A hidden button gives up its slot at run time, so the buttons after it have to move.
      if (FToolBar) FToolBar->UpdateLayout();
      break;
    case CM_MOUSEENTER:
      if (FToolBar && Enabled() && !IsSeparator()) {
        FToolBar->FHot = this;
        Invalidate();
      }
      break;
    case CM_MOUSELEAVE:
      // FHot is cleared just by the button that holds it. If another button has become hot in the
      // meantime, this late message leaves it so.
      if (FToolBar && FToolBar->FHot == this) {
        FToolBar->FHot = nullptr;
        Invalidate();
      }
      break;
    default: break;
  }
}

void TCustomToolButton::Paint() {
  TCanvas* C = Canvas();
  bool designing = ComponentState().Contains(csDesigning);
  if (FStyle == tbsDivider) {
    // The line stands in the middle of the button: at a width of 8 its rectangle runs from 3 to 5.
    TRect e = Rect(Width() / 2 - 1, 0, Width() / 2 + 1, Height());
    DrawEdge(C, e, EDGE_ETCHED, BF_LEFT);
  }
  if (IsSeparator()) {
    // A separator is blank at run time; the dotted frame makes it visible in the designer. Pen and
    // brush go back to solid for the drawing that follows.
    if (designing) {
      C->Pen().SetColor(clBtnShadow);
      C->Pen().SetStyle(psDot);
      C->Brush().SetStyle(bsClear);
      C->Rectangle(0, 0, Width(), Height());
      C->Pen().SetStyle(psSolid);
      C->Brush().SetStyle(bsSolid);
    }
    return;
  }
  TCustomToolBar* bar = FToolBar;
  const bool enabled = Enabled() && (!bar || bar->Enabled());
  bool flat = bar && bar->Flat();
  bool hot = bar && bar->FHot == this;
  // A held button looks pressed just while the pointer is over it, whereas a checked one keeps the
  // look through FDown.
  bool down = FDown || (FPressed && FInside);
  int arrow = FStyle == tbsDropDown ? 14 : 0;
  TRect face = Rect(0, 0, Width() - arrow, Height());
  // The fill is one pixel smaller on all sides, leaving room for the edge. Marked takes precedence
  // over down in the choice of colour, and a down button loses its highlight while it is being
  // pressed.
  if (FMarked || (FDown && !FPressed)) {
    C->Brush().SetColor(FMarked ? clHighlight : clBtnHighlight);
    C->Brush().SetStyle(bsSolid);
    TRect f = face;
    InflateRect(f, -1, -1);
    C->FillRect(f);
  }
  TRect e = face;
  // A flat button gets an edge when it is down, hot or being designed; at rest it has none.
  if (down)
    DrawEdge(C, e, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  else if (!flat)
    DrawEdge(C, e, EDGE_RAISED, BF_RECT);
  else if (hot || designing)
    DrawEdge(C, e, BDR_RAISEDINNER, BF_RECT);
  if (arrow) {
    TRect a = Rect(face.Right, 0, Width(), Height());
    if (!flat || hot) {
      TRect ae = a;
      DrawEdge(C, ae, EDGE_RAISED, BF_RECT);
    }
    int cx = a.Left + a.Width() / 2, cy = Height() / 2;
    C->Pen().SetColor(enabled ? clBtnText : clGrayText);
    // Three lines form the arrow. LineTo leaves out its end point, so they are 5, 3 and 1 pixels
    // long, each one lower than the last.
    for (int k = 0; k < 3; ++k) {
      C->MoveTo(cx - 2 + k, cy - 1 + k);
      C->LineTo(cx + 3 - k, cy - 1 + k);
    }
  }
  // Picture and caption of a down button move right and down by one pixel.
  int shift = down ? 1 : 0;
  TCustomImageList* il = nullptr;
  if (bar) {
    il = bar->Images();
    // The disabled list comes before the hot one. Without a disabled list the normal or hot
    // pictures are used, and Draw is told that the button is disabled.
    if (!enabled && bar->DisabledImages())
      il = bar->DisabledImages();
    else if (hot && bar->HotImages())
      il = bar->HotImages();
  }
  bool caps = bar && bar->ShowCaptions(), list = bar && bar->List();
  int iw = il ? il->Width() : 0, ih = il ? il->Height() : 0;
  // The font has to be on the canvas before the text height is measured, as the place of the
  // picture depends on it.
  C->Font().Assign(Font());
  int th = caps ? C->TextHeight("Wg") : 0;
  // In list mode the picture stands left, else it is centred, above the caption if there is one.
  // With a height of 40, a picture of 16 and text of 13 the top is (40 - 16 - 13 - 2) / 2 = 4, and
  // the caption starts at 4 + 16 + 2 = 22.
  TPoint ip;
  if (list)
    ip = {4, (Height() - ih) / 2};
  else if (caps)
    ip = {(face.Width() - iw) / 2, (Height() - ih - th - 2) / 2};
  else
    ip = {(face.Width() - iw) / 2, (Height() - ih) / 2};
  // An index below 0 or past the end of the list draws no picture, but the room for it is kept.
  // With a disabled list the last argument is true, since that list's own pictures are used for a
  // disabled button.
  if (il && FImageIndex >= 0 && FImageIndex < il->Count())
    il->Draw(C, ip.X + shift, ip.Y + shift, FImageIndex, enabled || (bar && bar->DisabledImages()));
  if (caps) {
    TRect t =
        list ? Rect(ip.X + iw + 4, 0, face.Right - 2, Height()) : Rect(2, ip.Y + ih + 2, face.Right - 2, Height() - 2);
    OffsetRect(t, shift, shift);
    C->Brush().SetStyle(bsClear);
    C->Font().SetColor(enabled ? Font()->GetColor() : clGrayText);
    // DT_VCENTER works with DT_SINGLELINE alone, and a caption that is too long ends in an
    // ellipsis.
    C->DrawText(Caption(), t, (list ? DT_LEFT | DT_VCENTER : DT_CENTER | DT_TOP) | DT_SINGLELINE | DT_END_ELLIPSIS);
    C->Brush().SetStyle(bsSolid);
  }
}

// ---- TCustomToolBar ------------------------------------------------------------------------------------

TCustomToolBar::TCustomToolBar(TComponent* AOwner) : TToolWindow(AOwner) {
  TToolButtonMessages::Ensure();
  ControlStyle << csAcceptsControls;
  // The border set, colours and alignment here equal the defaults registered for TToolBar at the
  // end, and the two places must change together.
  FEdgeBorders = TEdgeBorders{ebTop};
  FParentColor = true;
  FColor = clBtnFace;
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

TCustomToolBar::~TCustomToolBar() = default;

void TCustomToolBar::BeforeDestruction() {
  // The count is not lowered again, so no layout runs from here on. The buttons lose their pointer
  // to the bar before the inherited part runs, so that none of them reaches a bar that is being
  // destroyed.
  ++FUpdating;
  for (TControl* c : FButtons)
    if (auto* b = dynamic_cast<TCustomToolButton*>(c)) b->FToolBar = nullptr;
  FButtons.clear();
  FSlots.clear();
  FHot = nullptr;
  TToolWindow::BeforeDestruction();
}

// Field is the caller's own pointer, passed by reference, so one routine can swap it between the
// two notification calls. The layout follows because the picture size counts towards the button
// size when captions are shown.
void TCustomToolBar::SetImageList(TCustomImageList*& Field, TCustomImageList* V) {
  if (Field == V) return;
  if (Field) Field->RemoveFreeNotification(this);
  Field = V;
  if (V) V->FreeNotification(this);
  UpdateLayout();
  Invalidate();
}

void TCustomToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TToolWindow::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The three tests are independent, because one list may serve in more than one role.
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
  if (AComponent == FHotImages) FHotImages = nullptr;
}

void TCustomToolBar::SetButtonWidth(int V) {
  // Sizes below 1 become 1. With captions shown the value acts as a minimum, since the layout
  // enlarges it to fit the widest caption.
  FButtonWidth = std::max(V, 1);
  UpdateLayout();
}
void TCustomToolBar::SetButtonHeight(int V) {
  FButtonHeight = std::max(V, 1);
  UpdateLayout();
}
void TCustomToolBar::SetFlat(bool V) {
  FFlat = V;
  // Flat also moves the buttons: their rows start at the top of the area instead of 2 pixels below
  // it.
  UpdateLayout();
  Invalidate();
}
void TCustomToolBar::SetShowCaptions(bool V) {
  FShowCaptions = V;
  UpdateLayout();
  Invalidate();
}
void TCustomToolBar::SetList(bool V) {
  FList = V;
  UpdateLayout();
  Invalidate();
}
void TCustomToolBar::SetWrapable(bool V) {
  FWrapable = V;
  UpdateLayout();
}
void TCustomToolBar::SetIndent(int V) {
  FIndent = std::max(V, 0);
  UpdateLayout();
}
void TCustomToolBar::SetAutoSize(bool V) {
  FAutoSize = V;
  UpdateLayout();
}

TControl* TCustomToolBar::Buttons(int Index) const {
  if (Index < 0 || Index >= ButtonCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FButtons[size_t(Index)];
}

// While designing, hidden buttons keep their place, so they can still be selected.
bool TCustomToolBar::IsVisibleButton(TControl* C) const {
  return C->Visible() || ComponentState().Contains(csDesigning);
}

// Tool buttons share one width, plus 14 for the arrow of a drop-down button: 23 becomes 37.
// Separators and other controls keep the width they have.
int TCustomToolBar::SlotWidth(TControl* C) const {
  auto* b = dynamic_cast<TCustomToolButton*>(C);
  if (!b || b->IsSeparator()) return C->Width();
  return FButtonWidth + (b->Style() == tbsDropDown ? 14 : 0);
}

// Fits the common button size to the largest picture and caption, and does not reduce it. A
// picture of 16 by 16 with a caption 40 wide and 13 high turns 23 by 22 into 48 by 37 when the
// caption is below: 40 + 8 wide, 16 + 13 + 8 high.
void TCustomToolBar::RecalcButtonSize() {
  if (!FShowCaptions) return;
  TCustomImageList* il = FImages ? FImages : FDisabledImages ? FDisabledImages : FHotImages;
  int iw = il ? il->Width() : 0, ih = il ? il->Height() : 0;
  Canvas()->Font().Assign(Font());
  int th = Canvas()->TextHeight("Wg"), tw = 0;
  bool any = false;
  for (TControl* c : FButtons) {
    auto* b = dynamic_cast<TCustomToolButton*>(c);
    if (!b || b->IsSeparator() || !IsVisibleButton(b)) continue;
    any = true;
    tw = std::max(tw, Canvas()->TextWidth(b->Caption()));
  }
  // With no button to measure, the sizes stay as they are.
  if (!any) return;
  if (FList) {
    FButtonWidth = std::max(FButtonWidth, iw + tw + 12);
    FButtonHeight = std::max(FButtonHeight, std::max(ih, th) + 7);
  } else {
    FButtonWidth = std::max(FButtonWidth, std::max(tw + 8, iw + 7));
    FButtonHeight = std::max(FButtonHeight, ih + th + 8);
  }
}

// Splits the visible controls into rows and returns the extent they need. With Place false it
// changes nothing, so UpdateLayout can try out widths; with Place true it also stores the slots
// and moves the controls.
TSize TCustomToolBar::Arrange(int RowWidth, bool Place) {
  std::vector<TControl*> vis;
  for (TControl* c : FButtons)
    if (IsVisibleButton(c)) vis.push_back(c);
  auto tb = [](TControl* c) { return dynamic_cast<TCustomToolButton*>(c); };
  std::vector<bool> wrap(vis.size(), false);
  if (FWrapable) {
    int x = FIndent;
    for (size_t i = 0; i < vis.size(); ++i) {
      int w = SlotWidth(vis[i]);
      // With a row width of 100 and buttons of 23, four fit and end at 92. The fifth would end at
      // 115, so without a separator the fourth gets the wrap and the walk goes on with the fifth
      // at the indent.
      if (x + w <= RowWidth) {
        x += w;
        continue;
      }
      // Too wide: the row ends at the nearest separator before, else at the button before.
      int found = -1;
      // The search includes the control that does not fit, so a separator there can end the row
      // itself. It stops at an earlier wrap, which keeps it within the current row and makes sure
      // that each wrap is a new one.
      for (int j = int(i); j >= 0 && !wrap[size_t(j)]; --j)
        if (TCustomToolButton* b = tb(vis[size_t(j)]); b && b->IsSeparator()) {
          found = j;
          break;
        }
      if (found < 0)
        for (int j = int(i) - 1; j >= 0 && !wrap[size_t(j)]; --j)
          if (tb(vis[size_t(j)])) {
            found = j;
            break;
          }
      // There is no place to break, for instance when the first control alone is too wide. The
      // control then stays and runs past the edge.
      if (found < 0) {
        x += w;
        continue;
      }
      wrap[size_t(found)] = true;
      x = FIndent;
      i = size_t(found); // the walk goes on after the wrap point
    }
  } else {
    // Without automatic wrapping the rows follow the Wrap flags set on the buttons.
    for (size_t i = 0; i < vis.size(); ++i)
      if (TCustomToolButton* b = tb(vis[i])) wrap[i] = b->FWrap;
  }
  // Positions: rows of ButtonHeight; a separator ending a row adds its width as space between rows.
  TRect area = ClientRect();
  AdjustClientRect(area);
  int y0 = FFlat ? 0 : 2;
  int x = FIndent, y = y0, extW = 0, rows = 1;
  std::vector<TRect> cells(vis.size());
  for (size_t i = 0; i < vis.size(); ++i) {
    TControl* c = vis[i];
    int w = SlotWidth(c);
    cells[i] = Rect(x, y, x + w, y + FButtonHeight);
    TCustomToolButton* b = tb(c);
    bool sepWrap = wrap[i] && b && b->IsSeparator();
    bool last = i + 1 == vis.size();
    // A separator that ends a row or the list does not count towards the width.
    if (!sepWrap && !(last && b && b->IsSeparator())) extW = std::max(extW, x + w);
    x += w;
    if (wrap[i] && !last) {
      // A wrapping separator of width 8 with rows 22 high puts the next row 22 + 8 = 30 pixels
      // lower. A wrap on the last control opens no row.
      y += FButtonHeight + (sepWrap ? w : 0);
      x = FIndent;
      ++rows;
    }
  }
  int extH = vis.empty() ? 0 : y + FButtonHeight;
  if (Place) {
    FRowCount = vis.empty() ? 0 : rows;
    // FSlots runs parallel to FButtons; controls that are not shown keep an empty rectangle.
    FSlots.assign(FButtons.size(), TRect{});
    // Moving controls may lead back to UpdateLayout, which returns at once while this count is
    // raised.
    ++FUpdating;
    for (size_t i = 0; i < vis.size(); ++i) {
      TControl* c = vis[i];
      size_t k = size_t(std::find(FButtons.begin(), FButtons.end(), c) - FButtons.begin());
      TRect s = cells[i];
      OffsetRect(s, area.Left, area.Top);
      FSlots[k] = s;
      if (TCustomToolButton* b = tb(c)) {
        // The wraps found are stored in the buttons, because ReorderButton reads the rows from
        // them.
        b->FWrap = wrap[i];
        // The raised count sends SetBounds to the base class. Otherwise the button would ask the
        // bar, which would start a layout again.
        ++b->FUpdateCount;
        b->SetBounds(s.Left, s.Top, s.Width(), s.Height());
        --b->FUpdateCount;
      } else {
        // Other controls keep their width. A height above the row is cut to it, and a lower one is
        // centred: 18 in a row of 22 starts 2 pixels down.
        int h = std::min(c->Height(), s.Height());
        c->SetBounds(s.Left, s.Top + (s.Height() - h) / 2, c->Width(), h);
      }
    }
    --FUpdating;
  }
  return {extW, extH};
}

void TCustomToolBar::UpdateLayout() {
  // Calls during loading are dropped, and Loaded makes up for them. FUpdating stops a layout from
  // starting inside another one.
  if (FUpdating || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  ++FUpdating;
  if (FShowCaptions) RecalcButtonSize();
  TRect area = ClientRect();
  AdjustClientRect(area);
  int W = area.Width();
  bool vertical = Align() == alLeft || Align() == alRight;
  if (vertical && FWrapable) {
    // Narrowest width whose rows still fit the height.
    int lo = 1, hi = FIndent;
    for (TControl* c : FButtons)
      if (IsVisibleButton(c)) {
        lo = std::max(lo, FIndent + SlotWidth(c));
        hi += SlotWidth(c);
      }
    hi = std::max(hi, lo);
    // Halves the range until one width is left, relying on wider rows not needing more height.
    // Four buttons of 23 by 22 in a height of 50, not flat, give 46: two rows end at 2 + 44 = 46,
    // while a width of 45 needs four rows and 90. If no width fits, the upper bound remains.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (Arrange(mid, false).cy <= area.Height())
        hi = mid;
      else
        lo = mid + 1;
    }
    W = lo;
  }
  TSize ext = Arrange(W, true);
  --FUpdating;
  if (FAutoSize && Align() != alClient) {
    // These are the parts of the bar outside the layout area, edges included; they are added back
    // to get from the extent of the rows to the size of the control.
    int ncW = Width() - area.Width(), ncH = Height() - area.Height();
    int nw = Width(), nh = Height();
    // The alignment decides what may change: the width on a vertical bar, the height on a
    // horizontal one, both with alNone. A horizontal bar without buttons stays one button high.
    if (vertical || Align() == alNone) nw = ext.cx + ncW;
    if (!vertical) nh = std::max(ext.cy, FButtonHeight) + ncH;
    if (nw != Width() || nh != Height()) {
      // SetBounds may call Resize, whose layout is held off here. A vertical bar is therefore
      // placed once more afterwards, with the same row width.
      ++FUpdating;
      SetBounds(Left(), Top(), nw, nh);
      --FUpdating;
      if (vertical) Arrange(W, true);
    }
  }
  Invalidate();
}

void TCustomToolBar::EdgesChanged() {
  TToolWindow::EdgesChanged();
  UpdateLayout();
}

void TCustomToolBar::Resize() {
  // The layout comes first, so whatever the inherited Resize notifies finds the buttons in their
  // new places.
  UpdateLayout();
  TToolWindow::Resize();
}

void TCustomToolBar::Loaded() {
  TToolWindow::Loaded();
  // The first layout after reading has to wait for the inherited call, as UpdateLayout does
  // nothing while csLoading is set.
  UpdateLayout();
}

// All child controls enter the list and take part in the layout, but just tool buttons get a
// pointer back to the bar. New ones go to the end, and a control already in the list keeps its
// position.
void TCustomToolBar::ControlListChange(TControl* C, bool Inserting) {
  auto* b = dynamic_cast<TCustomToolButton*>(C);
  if (Inserting) {
    if (std::find(FButtons.begin(), FButtons.end(), C) == FButtons.end()) FButtons.push_back(C);
    if (b) b->FToolBar = this;
  } else {
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), C), FButtons.end());
    if (FHot == C) FHot = nullptr;
    if (b) b->FToolBar = nullptr;
  }
  UpdateLayout();
}

// A changed position is a wish for another place in the order, not a pixel position. Whatever was
// asked for, the closing layout puts the button back into a slot.
void TCustomToolBar::ButtonBoundsChanging(TCustomToolButton* B, int& ALeft, int& ATop, int& AWidth, int& AHeight) {
  int old = B->Index();
  if (ALeft != B->Left() || ATop != B->Top()) ReorderButton(old, ALeft, ATop);
  bool designing = ComponentState().Contains(csDesigning);
  if (B->IsSeparator()) {
    ++B->FUpdateCount;
    // The qualified call goes around the override, which would lead back here. A separator accepts
    // a new width, while its height stays under the control of the bar.
    B->TGraphicControl::SetBounds(B->Left(), B->Top(), AWidth, B->Height());
    --B->FUpdateCount;
  } else if (designing) {
    // Resizing one button in the designer resizes them all. A drop-down button drawn to 40 gives a
    // common width of 40 - 14 = 26. At run time a requested size has no effect.
    if (AWidth != B->Width()) FButtonWidth = std::max(1, AWidth - (B->Style() == tbsDropDown ? 14 : 0));
    if (AHeight != B->Height()) FButtonHeight = std::max(1, AHeight);
  }
  UpdateLayout();
}

// Finds the place that a dropped position stands for and moves the control there. Returns true
// just when the order has changed, and in that case the layout has already run.
bool TCustomToolBar::ReorderButton(int OldIndex, int ALeft, int ATop) {
  int n = ButtonCount();
  if (n <= 1 || OldIndex < 0 || OldIndex >= n) return false;
  TControl* moved = FButtons[size_t(OldIndex)];
  // Rows: runs of the list that end at a wrapping tool button or at the last control.
  std::vector<std::pair<int, int>> rows;
  int start = 0;
  for (int i = 0; i < n; ++i) {
    auto* b = dynamic_cast<TCustomToolButton*>(FButtons[size_t(i)]);
    if ((b && b->Wrap()) || i == n - 1) {
      rows.push_back({start, i});
      start = i + 1;
    }
  }
  // A row is judged by the top of its last control, and the nearest one is taken. If two are
  // equally near, the upper one wins, because min_element returns the first.
  auto row = *std::min_element(rows.begin(), rows.end(), [&](auto& a, auto& b) {
    return std::abs(FButtons[size_t(a.second)]->Top() - ATop) < std::abs(FButtons[size_t(b.second)]->Top() - ATop);
  });
  // The target is before the first control of the row that lies at or right of ALeft, or behind
  // the row if there is none. The moved control is not compared with itself.
  int idx = row.second + 1;
  for (int i = row.first; i <= row.second; ++i) {
    TControl* c = FButtons[size_t(i)];
    if (c != moved && c->Left() >= ALeft) {
      idx = i;
      break;
    }
  }
  // The index counts positions before the removal, so both its own and the next one mean no move.
  // With lefts of 0, 23, 46 and 69, moving the first to 50 finds index 3, which becomes 2 once the
  // control is taken out: second, third, moved, fourth.
  if (idx == OldIndex || idx == OldIndex + 1) return false;
  if (idx > OldIndex) --idx;
  FButtons.erase(FButtons.begin() + OldIndex);
  FButtons.insert(FButtons.begin() + idx, moved);
  UpdateLayout();
  return true;
}

// A reader that creates the children in this sequence gets the same bar order again, since
// ControlListChange appends. Children with another owner are left out.
void TCustomToolBar::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The buttons in bar order, then the other children.
  for (TControl* c : FButtons)
    if (c->Owner() == Root) Proc(c);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == Root && std::find(FButtons.begin(), FButtons.end(), c) == FButtons.end()) Proc(c);
  }
}

// WParam carries the control, and a nonzero LParam means that it was inserted. During destruction
// the message is swallowed, as the list has already been emptied.
void TCustomToolBar::DefaultHandler(TMessage& M) {
  if (M.Msg == CM_CONTROLLISTCHANGE) {
    if (!ComponentState().Contains(csDestroying))
      ControlListChange(reinterpret_cast<TControl*>(M.WParam), M.LParam != 0);
    return;
  }
  TToolWindow::DefaultHandler(M);
}

void TCustomToolBar::Paint() {
  TCanvas* C = Canvas();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(ClientRect());
  // The edges are drawn after the background, which would otherwise cover them.
  PaintEdges();
}

// ---- Registration ----------------------------------------------------------------------------------

QX_IMPLEMENT_CLASS(TToolWindow, "ComCtrls")
QX_IMPLEMENT_CLASS(TCustomToolButton, "ComCtrls")
QX_IMPLEMENT_CLASS(TCustomToolBar, "ComCtrls")

QX_BEGIN_CLASS(TToolButton, "ComCtrls")
PublishInherited(b, "AllowAllUp", &TCustomToolButton::AllowAllUp, &TCustomToolButton::SetAllowAllUp).Default(false);
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Down", &TCustomToolButton::Down, &TCustomToolButton::SetDown).Default(false);
PublishInherited(b, "DropdownMenu", &TCustomToolButton::DropdownMenu, &TCustomToolButton::SetDropdownMenu);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Grouped", &TCustomToolButton::Grouped, &TCustomToolButton::SetGrouped).Default(false);
PublishInherited(b, "Hint", &TControl::Hint, &TControl::SetHint);
PublishInherited(b, "ImageIndex", &TCustomToolButton::ImageIndex, &TCustomToolButton::SetImageIndex).NoDefault();
PublishInherited(b, "Indeterminate", &TCustomToolButton::Indeterminate, &TCustomToolButton::SetIndeterminate)
    .Default(false);
PublishInherited(b, "Marked", &TCustomToolButton::Marked, &TCustomToolButton::SetMarked).Default(false);
PublishInherited(b, "MenuItem", &TCustomToolButton::MenuItem, &TCustomToolButton::SetMenuItem);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
// Whether the value is stored is decided by a function instead of a fixed default.
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "Style", &TCustomToolButton::Style, &TCustomToolButton::SetStyle).Default(tbsButton);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "Wrap", &TCustomToolButton::Wrap, &TCustomToolButton::SetWrap).Default(false);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TToolButton)

QX_BEGIN_CLASS(TToolBar, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
PublishInherited(b, "AutoSize", &TCustomToolBar::AutoSize, &TCustomToolBar::SetAutoSize).Default(false);
PublishInherited(b, "ButtonHeight", &TCustomToolBar::ButtonHeight, &TCustomToolBar::SetButtonHeight).Default(22);
PublishInherited(b, "ButtonWidth", &TCustomToolBar::ButtonWidth, &TCustomToolBar::SetButtonWidth).Default(23);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clBtnFace);
PublishInherited(b, "DisabledImages", &TCustomToolBar::DisabledImages, &TCustomToolBar::SetDisabledImages);
// This default repeats the set that the constructor assigns, so a new bar counts as unchanged.
PublishInherited(b, "EdgeBorders", &TToolWindow::EdgeBorders, &TToolWindow::SetEdgeBorders)
    .Default(TEdgeBorders{ebTop});
PublishInherited(b, "EdgeInner", &TToolWindow::EdgeInner, &TToolWindow::SetEdgeInner).Default(esRaised);
PublishInherited(b, "EdgeOuter", &TToolWindow::EdgeOuter, &TToolWindow::SetEdgeOuter).Default(esLowered);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Flat", &TCustomToolBar::Flat, &TCustomToolBar::SetFlat).Default(false);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "HotImages", &TCustomToolBar::HotImages, &TCustomToolBar::SetHotImages);
PublishInherited(b, "Images", &TCustomToolBar::Images, &TCustomToolBar::SetImages);
PublishInherited(b, "Indent", &TCustomToolBar::Indent, &TCustomToolBar::SetIndent).Default(0);
PublishInherited(b, "List", &TCustomToolBar::List, &TCustomToolBar::SetList).Default(false);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowCaptions", &TCustomToolBar::ShowCaptions, &TCustomToolBar::SetShowCaptions).Default(false);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "Wrapable", &TCustomToolBar::Wrapable, &TCustomToolBar::SetWrapable).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TToolBar)
