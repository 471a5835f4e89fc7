// TPageControl with its tab sheets, and TTabControl.
#include "ui/pagecontrol.h"

#include <algorithm>

#include "uiprivate.h"

// ---- TTabSheet / TPageControl ---------------------------------------------------------------

static constexpr int kTabHeight = 20;

// The tab strip that page controls and tab controls draw alike: tabs side by side from
// the left, each as wide as its caption plus 12, above a raised body.
static TRect TabStripRect(TCanvas* C, const TFont& Font, const std::vector<std::string>& Captions, int Index) {
  int x = 2;
  for (int i = 0; i < int(Captions.size()); ++i) {
    C->Font().Assign(Font);
    const int w = C->TextWidth(Captions[size_t(i)]) + 12;
    if (i == Index) return Rect(x, 2, x + w, 2 + kTabHeight);
    x += w;
  }
  return TRect{};
}

static void PaintTabStrip(TCanvas* C, const TFont& Font, TColor Color, TRect Client,
                          const std::vector<std::string>& Captions, int Active) {
  C->Brush().SetColor(Color);
  C->FillRect(Client);
  TRect body = Rect(0, kTabHeight + 2, Client.Right, Client.Bottom);
  Frame3D(C, body, clBtnHighlight, clBtnShadow, 1);
  C->Brush().SetStyle(bsClear);
  for (int i = 0; i < int(Captions.size()); ++i) {
    TRect r = TabStripRect(C, Font, Captions, i);
    if (i == Active) InflateRect(r, 2, 2);
    TRect f = r;
    Frame3D(C, f, clBtnHighlight, clBtnShadow, 1);
    C->DrawText(Captions[size_t(i)], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// The room left for the pages below the strip.
static void TabStripClientRect(TRect& Rect) {
  Rect.Top += kTabHeight + 2;
  InflateRect(Rect, -4, -4);
  if (Rect.Bottom < Rect.Top) Rect.Bottom = Rect.Top;
  if (Rect.Right < Rect.Left) Rect.Right = Rect.Left;
}

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls;
  FAlign = alClient;
  FVisible = false;
}

TTabSheet::~TTabSheet() = default;

void TTabSheet::BeforeDestruction() {
  if (FPageControl) FPageControl->RemovePage(this);
  inherited::BeforeDestruction();
}

void TTabSheet::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  // A sheet put on a page control (as a form image does) becomes one of its pages.
  auto* pc = dynamic_cast<TPageControl*>(AParent);
  if (pc != FPageControl) {
    if (FPageControl) FPageControl->RemovePage(this);
    if (pc) pc->InsertPage(this);
  }
}

void TTabSheet::SetPageControl(TPageControl* V) {
  if (V == FPageControl) return;
  SetParent(V);
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto& p = FPageControl->FPages;
  return int(std::find(p.begin(), p.end(), this) - p.begin());
}

void TTabSheet::SetPageIndex(int V) {
  if (!FPageControl) return;
  auto& p = FPageControl->FPages;
  V = std::clamp(V, 0, int(p.size()) - 1);
  p.erase(p.begin() + PageIndex());
  p.insert(p.begin() + V, this);
  FPageControl->Invalidate();
}

int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int n = 0;
  for (TTabSheet* s : FPageControl->FPages) {
    if (s == this) return n;
    if (s->FTabVisible) ++n;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool V) {
  if (V == FTabVisible) return;
  FTabVisible = V;
  if (FPageControl) FPageControl->Invalidate();
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls;
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
}

TPageControl::~TPageControl() = default;

void TPageControl::BeforeDestruction() {
  for (TTabSheet* s : FPages) s->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
  inherited::BeforeDestruction();
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPages[size_t(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  // The first page becomes the active one.
  if (!FActivePage && !ComponentState().Contains(csLoading))
    SetActivePage(Page);
  else
    Page->SetVisible(Page == FActivePage);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  if (Page == FActivePage) {
    TTabSheet* next = FindNextPage(Page, true, !ComponentState().Contains(csDesigning));
    if (next == Page) next = nullptr;
    FPages.erase(it);
    Page->FPageControl = nullptr;
    FActivePage = nullptr;
    SetActivePage(next);
  } else {
    FPages.erase(it);
    Page->FPageControl = nullptr;
  }
  Invalidate();
}

void TPageControl::Loaded() {
  inherited::Loaded();
  if (!FActivePage && !FPages.empty()) FActivePage = FPages.front();
  ShowActive();
}

void TPageControl::ShowActive() {
  for (TTabSheet* s : FPages) s->SetVisible(s == FActivePage);
}

void TPageControl::SetActivePage(TTabSheet* V) {
  if (V && V->FPageControl != this) return;
  if (V == FActivePage) return;
  FActivePage = V;
  if (!ComponentState().Contains(csLoading)) ShowActive();
  Invalidate();
}

void TPageControl::SetActivePageIndex(int V) { SetActivePage(V >= 0 && V < PageCount() ? FPages[size_t(V)] : nullptr); }

void TPageControl::SetTabIndex(int V) {
  for (TTabSheet* s : FPages)
    if (s->TabIndex() == V && V >= 0) {
      SetActivePage(s);
      return;
    }
}

bool TPageControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  const int n = PageCount();
  if (n == 0) return nullptr;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (FPages[size_t(i)] == CurPage) start = i;
  if (start < 0) start = GoForward ? n - 1 : 0;
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* s = FPages[size_t(i)];
    if (!CheckTabVisible || s->TabVisible()) return s;
  }
  return nullptr;
}

// The user's change of page: asks OnChanging first, reports with OnChange.
void TPageControl::SelectNextPage(bool GoForward) {
  TTabSheet* p = FindNextPage(FActivePage, GoForward, true);
  if (!p || p == FActivePage || !CanChange()) return;
  SetActivePage(p);
  Change();
}

TRect TPageControl::TabRect(int TabIdx) { return TabStripRect(Canvas(), *FFont, TabCaptions(), TabIdx); }

void TPageControl::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  TabStripClientRect(Rect);
}

void TPageControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_TAB && Shift.Contains(ssCtrl))
    SelectNextPage(!Shift.Contains(ssShift));
  else if (Key == VK_RIGHT || Key == VK_LEFT)
    SelectNextPage(Key == VK_RIGHT);
}

void TPageControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (int i = 0;; ++i) {
    TRect r = TabRect(i);
    if (IsRectEmpty(r)) return;
    if (PtInRect(r, Point(X, Y))) {
      TTabSheet* p = nullptr;
      for (TTabSheet* s : FPages)
        if (s->TabIndex() == i) p = s;
      if (p && p != FActivePage && CanChange()) {
        SetActivePage(p);
        Change();
      }
      return;
    }
  }
}

void TPageControl::Paint() {
  PaintTabStrip(Canvas(), *FFont, FColor, ClientRect(), TabCaptions(), FActivePage ? FActivePage->TabIndex() : -1);
}

std::vector<std::string> TPageControl::TabCaptions() const {
  std::vector<std::string> R;
  for (TTabSheet* s : FPages)
    if (s->TabVisible()) R.push_back(s->Caption());
  return R;
}

QX_BEGIN_CLASS(TTabSheet, "ComCtrls")
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
b.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TTabSheet)

QX_BEGIN_CLASS(TPageControl, "ComCtrls")
b.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TPageControl::OnChange);
PublishEvent(b, "OnChanging", &TPageControl::OnChanging);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TPageControl)

// ---- TTabControl ----------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* AOwner) : TCustomControl(AOwner), FTabs(new TStringList) {
  ControlStyle << csAcceptsControls;
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
  FTabs->OnChange = TNotifyEvent::Bind<&TTabControl::TabsChanged>(this);
}

// Tabs taken away may take the selection with them; the first tab added is selected.
void TTabControl::TabsChanged(TObject*) {
  const int n = FTabs->Count();
  if (FTabIndex >= n) FTabIndex = n - 1;
  if (FTabIndex < 0 && n > 0) FTabIndex = 0;
  Invalidate();
}

TTabControl::~TTabControl() = default;

TStrings* TTabControl::Tabs() const { return FTabs.get(); }
void TTabControl::SetTabs(TStrings* V) { FTabs->Assign(V); }

void TTabControl::SetTabIndex(int V) {
  if (V < -1 || V >= FTabs->Count()) return;
  FTabIndex = V;
  Invalidate();
}

void TTabControl::Select(int Index) {
  if (Index < 0 || Index >= FTabs->Count() || Index == FTabIndex) return;
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  if (!allow) return;
  SetTabIndex(Index);
  if (OnChange) OnChange(this);
}

TRect TTabControl::TabRect(int Index) { return TabStripRect(Canvas(), *FFont, TabCaptions(), Index); }

void TTabControl::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  TabStripClientRect(Rect);
}

void TTabControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int n = FTabs->Count();
  if (n == 0) return;
  if (Key == VK_TAB && Shift.Contains(ssCtrl))
    Select(Shift.Contains(ssShift) ? (FTabIndex + n - 1) % n : (FTabIndex + 1) % n);
  else if (Key == VK_RIGHT)
    Select(FTabIndex + 1);
  else if (Key == VK_LEFT)
    Select(FTabIndex - 1);
}

void TTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  for (int i = 0; i < FTabs->Count(); ++i)
    if (PtInRect(TabRect(i), Point(X, Y))) {
      Select(i);
      return;
    }
}

void TTabControl::Paint() { PaintTabStrip(Canvas(), *FFont, FColor, ClientRect(), TabCaptions(), FTabIndex); }

std::vector<std::string> TTabControl::TabCaptions() const {
  std::vector<std::string> R;
  for (int i = 0; i < FTabs->Count(); ++i) R.push_back(FTabs->Get(i));
  return R;
}

QX_BEGIN_CLASS(TTabControl, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
b.Property("Tabs", &TTabControl::Tabs, &TTabControl::SetTabs);
b.Property("TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex).Default(-1);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TTabControl::OnChange);
PublishEvent(b, "OnChanging", &TTabControl::OnChanging);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TTabControl)
