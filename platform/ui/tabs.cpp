// Tab set: layout of the tab row, the scroller, selection through OnChange, painting.
#include "ui/tabs.h"

#include <algorithm>

namespace {
constexpr int kEdge = 9;           // space beside a tab's text
constexpr int kScrollerWidth = 24; // two arrow buttons
constexpr int kScrollerHeight = 13;
} // namespace

TTabSet::TTabSet(TComponent* AOwner) : TCustomControl(AOwner), FTabs(new TStringList) {
  FWidth = 185;
  FHeight = 21;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
  ControlStyle << csCaptureMouse << csOpaque << csDoubleClicks;
  FTabs->OnChange = TNotifyEvent::Bind<&TTabSet::TabsChanged>(this);
}

TTabSet::~TTabSet() = default;

TStrings* TTabSet::Tabs() const { return FTabs.get(); }
// Assign fills the list that is already there, so the OnChange hook set in the constructor keeps
// working and TabsChanged still hears of later edits.
void TTabSet::SetTabs(TStrings* V) { FTabs->Assign(V); }

// Runs on edits to the list and only trims the indexes by position, without asking OnChange or
// calling Click. With tab 4 selected and three tabs left, the selection becomes 2; with none left
// it becomes -1, while FFirstIndex stops at 0.
void TTabSet::TabsChanged(TObject*) {
  if (ComponentState().Contains(csLoading)) return;
  const int n = FTabs->Count();
  if (FTabIndex >= n) FTabIndex = n - 1;
  if (FFirstIndex >= n) FFirstIndex = std::max(0, n - 1);
  Invalidate();
}

// The setters store indexes unchecked while loading, so they are cut to the final tab count here.
// Unlike in TabsChanged, a first index past the end goes back to 0, not to the last tab.
void TTabSet::Loaded() {
  TCustomControl::Loaded();
  const int n = FTabs->Count();
  if (FTabIndex >= n) FTabIndex = n - 1;
  if (FFirstIndex >= n || FFirstIndex < 0) FFirstIndex = 0;
}

bool TTabSet::CanChange(int NewIndex) {
  bool allow = true;
  // The handler runs while FTabIndex still holds the old tab. With no handler, allow stays true
  // and the change goes ahead.
  if (OnChange) OnChange(this, NewIndex, allow);
  return allow;
}

void TTabSet::SetTabIndex(int V) {
  if (V == FTabIndex) return;
  if (ComponentState().Contains(csLoading)) {
    FTabIndex = V;
    return;
  }
  // -1 is valid and means no selection. The range check comes before CanChange, so a handler never
  // sees an index outside the list.
  if (V < -1 || V >= FTabs->Count()) throw EListError("Tab index out of bounds");
  if (!CanChange(V)) return;
  FTabIndex = V;
  // The selected tab is brought into view.
  if (FTabIndex >= 0) {
    // Scrolling back can jump straight to the tab. Scrolling forward goes one step at a time,
    // because VisibleTabs depends on the widths from the new FFirstIndex on. The loop also stops
    // at the tab itself, which matters when that tab is too wide to fit whole and VisibleTabs
    // stays 0.
    if (FTabIndex < FFirstIndex) FFirstIndex = FTabIndex;
    while (FFirstIndex < FTabIndex && FTabIndex >= FFirstIndex + VisibleTabs()) ++FFirstIndex;
  }
  // Called after both indexes are set, so whatever it runs sees the new selection.
  Click();
  Invalidate();
}

void TTabSet::SetFirstIndex(int V) {
  if (ComponentState().Contains(csLoading)) {
    FFirstIndex = V;
    return;
  }
  if (V >= 0 && V < FTabs->Count() && V != FFirstIndex) {
    FFirstIndex = V;
    Invalidate();
  }
}

void TTabSet::SetAutoScroll(bool V) {
  FAutoScroll = V;
  Invalidate();
}

int TTabSet::TabWidth(int Index) {
  // The font must be set before measuring, since this is also called outside Paint. A text 30
  // pixels wide gives 30 + 2 * 9 = 48, which OnMeasureTab may then replace in owner-draw style.
  Canvas()->Font().Assign(*FFont);
  int w = Canvas()->TextWidth(FTabs->Get(Index)) + 2 * kEdge;
  if (FStyle == tsOwnerDraw && OnMeasureTab) OnMeasureTab(this, Index, w);
  return w;
}

// Tabs from FirstIndex that fit whole in the room left of the end margin (and the scroller).
int TTabSet::VisibleTabs() {
  auto count = [&](int room) {
    int x = FStartMargin, n = 0;
    for (int i = FFirstIndex; i < FTabs->Count(); ++i) {
      const int w = TabWidth(i);
      if (x + w > room) break;
      x += w;
      ++n;
    }
    return n;
  };
  const int all = FTabs->Count() - FFirstIndex;
  int n = count(Width() - FEndMargin);
  // The scroller takes room itself, so the tabs are counted again without it. With width 185,
  // margins of 5 and four tabs of 50, the room is 180 and three fit (5 + 150 = 155); less 24 + 2
  // the room is 154 and only two do.
  if (FAutoScroll && (n < all || FFirstIndex > 0)) n = count(Width() - FEndMargin - kScrollerWidth - 2);
  return n;
}

bool TTabSet::ScrollerShown() {
  if (!FAutoScroll || FTabs->Count() == 0) return false;
  // A scrolled row keeps its scroller even when the rest of the tabs fit, or there would be no
  // arrow to go back with.
  return FFirstIndex > 0 || VisibleTabs() < FTabs->Count() - FFirstIndex;
}

TRect TTabSet::ScrollerRect() {
  if (!ScrollerShown()) return TRect{0, 0, 0, 0};
  const int r = Width() - FEndMargin;
  return TRect{r - kScrollerWidth, 1, r, 1 + kScrollerHeight};
}

TRect TTabSet::ItemRect(int Item) {
  const int n = VisibleTabs();
  // Tabs scrolled off or not fitting whole get an empty rectangle, so callers must not take its
  // zeros for a position.
  if (Item < FFirstIndex || Item >= FFirstIndex + n) return TRect{0, 0, 0, 0};
  int x = FStartMargin;
  for (int i = FFirstIndex; i < Item; ++i) x += TabWidth(i);
  return TRect{x, 0, x + TabWidth(Item), FTabHeight};
}

int TTabSet::ItemAtPos(TPoint Pos) {
  const int n = VisibleTabs();
  // The hit test uses the bounding rectangle, so the corners cut off by a tab's slanted sides
  // still count as that tab.
  for (int i = FFirstIndex; i < FFirstIndex + n; ++i)
    if (PtInRect(ItemRect(i), Pos)) return i;
  return -1;
}

void TTabSet::SelectNext(bool Direction) {
  const int n = FTabs->Count();
  if (n <= 1) return;
  // With nothing selected (-1), forward gives 0 and backward gives -2, which wraps to the last
  // tab.
  int next = FTabIndex + (Direction ? 1 : -1);
  if (next >= n) next = 0;
  if (next < 0) next = n - 1;
  SetTabIndex(next);
}

void TTabSet::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The scroller is tested first and its clicks end here, so they never select a tab. At the first
  // tab the left arrow asks for -1, which SetFirstIndex ignores.
  const TRect s = ScrollerRect();
  if (!IsRectEmpty(s) && PtInRect(s, Point(X, Y))) {
    if (X < s.Left + s.Width() / 2)
      SetFirstIndex(FFirstIndex - 1);
    else if (VisibleTabs() < FTabs->Count() - FFirstIndex)
      SetFirstIndex(FFirstIndex + 1);
    return;
  }
  const int i = ItemAtPos(Point(X, Y));
  if (i >= 0 && i != FTabIndex) SetTabIndex(i);
}

void TTabSet::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ClientRect();
  c->Brush().SetColor(FBackgroundColor);
  c->FillRect(client);
  // Starting odd rows one pixel further right makes a checkerboard of white over the background
  // colour.
  if (FDitherBackground)
    for (int y = client.Top; y < client.Bottom; ++y)
      for (int x = client.Left + (y & 1); x < client.Right; x += 2) c->SetPixel(x, y, clWhite);
  c->Pen().SetColor(clBlack);
  c->MoveTo(0, 0);
  c->LineTo(client.Right, 0);
  c->Font().Assign(*FFont);
  const int n = VisibleTabs();
  for (int i = FFirstIndex; i < FFirstIndex + n; ++i) {
    const TRect r = ItemRect(i);
    const bool sel = i == FTabIndex;
    // A tab is a trapezoid hanging from the top line; the selected one joins the line.
    c->Brush().SetColor(sel ? FSelectedColor : FUnselectedColor);
    c->Pen().SetColor(clBlack);
    c->Polygon({{r.Left, 0}, {r.Left + 4, r.Bottom - 1}, {r.Right - 4, r.Bottom - 1}, {r.Right, 0}});
    // Repaints the black top line in the tab's own colour. LineTo leaves out its end point, so the
    // pixels from Left + 1 to Right - 1 change and the outline's corners stay black.
    if (sel) {
      c->Pen().SetColor(FSelectedColor);
      c->MoveTo(r.Left + 1, 0);
      c->LineTo(r.Right, 0);
    }
    TRect inner{r.Left + kEdge / 2, 1, r.Right - kEdge / 2, r.Bottom - 1};
    if (FStyle == tsOwnerDraw && OnDrawTab) {
      OnDrawTab(this, c, inner, i, sel);
    } else {
      // A clear brush keeps the text from painting a box over the tab; it is set back to solid for
      // the fills that follow.
      c->Brush().SetStyle(bsClear);
      const std::string& t = FTabs->Get(i);
      const int tw = c->TextWidth(t), th = c->TextHeight(t);
      c->TextOut(r.Left + (r.Width() - tw) / 2, (r.Height() - th) / 2, t);
      c->Brush().SetStyle(bsSolid);
    }
  }
  const TRect s = ScrollerRect();
  if (!IsRectEmpty(s)) {
    const int half = s.Width() / 2;
    for (int k = 0; k < 2; ++k) {
      TRect b{s.Left + k * half, s.Top, s.Left + (k + 1) * half, s.Bottom};
      c->Brush().SetColor(clBtnFace);
      c->FillRect(b);
      // The edge is drawn on a copy, so b still gives the arrow its centre.
      TRect e = b;
      DrawEdge(c, e, EDGE_RAISED, BF_RECT);
      const int cx = b.Left + half / 2, cy = b.Top + b.Height() / 2;
      c->Brush().SetColor(clBlack);
      c->Pen().SetColor(clBlack);
      if (k == 0)
        c->Polygon({{cx + 2, cy - 3}, {cx + 2, cy + 3}, {cx - 1, cy}});
      else
        c->Polygon({{cx - 2, cy - 3}, {cx - 2, cy + 3}, {cx + 1, cy}});
    }
  }
}

QX_BEGIN_CLASS(TTabSet, "Tabs")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
// Default only names the value that is left out of the stream and does not set it. It must match
// what a new control starts with, or a value left out would load back as something else.
b.Property("AutoScroll", &TTabSet::AutoScroll, &TTabSet::SetAutoScroll).Default(true);
b.Property("BackgroundColor", &TTabSet::BackgroundColor, &TTabSet::SetBackgroundColor)
    .Type(&TypeInfo_TColor)
    .Default(clBtnFace);
b.Property("DitherBackground", &TTabSet::DitherBackground, &TTabSet::SetDitherBackground).Default(true);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("EndMargin", &TTabSet::EndMargin, &TTabSet::SetEndMargin).Default(5);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("StartMargin", &TTabSet::StartMargin, &TTabSet::SetStartMargin).Default(5);
b.Property("SelectedColor", &TTabSet::SelectedColor, &TTabSet::SetSelectedColor)
    .Type(&TypeInfo_TColor)
    .Default(clBtnFace);
b.Property("Style", &TTabSet::Style, &TTabSet::SetStyle).Default(tsStandard);
b.Property("TabHeight", &TTabSet::TabHeight, &TTabSet::SetTabHeight).Default(20);
b.Property("Tabs", &TTabSet::Tabs, &TTabSet::SetTabs);
// While loading, SetTabIndex accepts a value whatever the tab count is at that moment; Loaded
// settles it.
b.Property("TabIndex", &TTabSet::TabIndex, &TTabSet::SetTabIndex).Default(-1);
b.Property("UnselectedColor", &TTabSet::UnselectedColor, &TTabSet::SetUnselectedColor)
    .Type(&TypeInfo_TColor)
    .Default(clWindow);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("FirstIndex", &TTabSet::FirstIndex, &TTabSet::SetFirstIndex).Default(0);
PublishEvent(b, "OnChange", &TTabSet::OnChange);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDrawTab", &TTabSet::OnDrawTab);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMeasureTab", &TTabSet::OnMeasureTab);
QX_END_CLASS(TTabSet)
