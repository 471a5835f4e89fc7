// TPageControl with its tab sheets, and TTabControl.
#include "ui/pagecontrol.h"

#include <algorithm>

#include "uiprivate.h"

// ---- TTabSheet / TPageControl ---------------------------------------------------------------

static constexpr int kTabHeight = 20;

// A sheet's caption is its tab's.
struct TPageControlMessages {
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    TControl::RegisterMessageHandler(TTabSheet::StaticClass(), CM_TEXTCHANGED, [](TControl* c, TMessage& m) {
      c->DispatchInherited(TTabSheet::StaticClass(), m);
      if (auto* pc = static_cast<TTabSheet*>(c)->FPageControl) pc->SyncTabs();
    });
  }
};

TTabSheet::TTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  TPageControlMessages::Ensure();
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
  FPageControl->SyncTabs();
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
  if (FPageControl) FPageControl->SyncTabs();
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) { TPageControlMessages::Ensure(); }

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

void TPageControl::SyncTabs() {
  if (ComponentState().Contains(csDestroying)) return;
  TStrings* tabs = Tabs();
  tabs->BeginUpdate();
  tabs->Clear();
  for (TTabSheet* s : FPages)
    if (s->FTabVisible) tabs->AddObject(s->Caption(), s);
  tabs->EndUpdate();
  TCustomTabControl::SetTabIndex(FActivePage ? FActivePage->TabIndex() : -1);
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  // The first page becomes the active one.
  if (!FActivePage && !ComponentState().Contains(csLoading))
    SetActivePage(Page);
  else
    Page->SetVisible(Page == FActivePage);
  SyncTabs();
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
  SyncTabs();
}

void TPageControl::Loaded() {
  inherited::Loaded();
  if (!FActivePage && !FPages.empty()) FActivePage = FPages.front();
  ShowActive();
  SyncTabs();
}

void TPageControl::ShowActive() {
  for (TTabSheet* s : FPages) s->SetVisible(s == FActivePage);
}

void TPageControl::SetActivePage(TTabSheet* V) {
  if (V && V->FPageControl != this) return;
  if (V == FActivePage) return;
  FActivePage = V;
  if (!ComponentState().Contains(csLoading)) ShowActive();
  TCustomTabControl::SetTabIndex(V ? V->TabIndex() : -1);
  Invalidate();
}

void TPageControl::SetActivePageIndex(int V) { SetActivePage(V >= 0 && V < PageCount() ? FPages[size_t(V)] : nullptr); }

void TPageControl::SetTabIndex(int V) {
  if (V >= 0 && V < Tabs()->Count()) SetActivePage(static_cast<TTabSheet*>(Tabs()->Objects(V)));
}

void TPageControl::Change() {
  const int t = TabIndex();
  if (t >= 0 && t < Tabs()->Count()) SetActivePage(static_cast<TTabSheet*>(Tabs()->Objects(t)));
  TCustomTabControl::Change();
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
PublishEvent(b, "OnChange", &TCustomTabControl::OnChange);
PublishEvent(b, "OnChanging", &TCustomTabControl::OnChanging);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TPageControl)

// ---- TTabStrings / TCustomTabControl ------------------------------------------------------------

static constexpr const char* kTabAccessError = "Tab control access error";

void TTabStrings::Check(int Index, int Limit) const {
  if (Index < 0 || Index > Limit) throw EListError(kTabAccessError);
}

std::string TTabStrings::Get(int Index) const {
  Check(Index, GetCount() - 1);
  return FItems[size_t(Index)].first;
}

TObject* TTabStrings::GetObject(int Index) const {
  Check(Index, GetCount() - 1);
  return FItems[size_t(Index)].second;
}

void TTabStrings::Put(int Index, const std::string& S) {
  Check(Index, GetCount() - 1);
  FItems[size_t(Index)].first = S;
  FControl->TabsChanged();
}

void TTabStrings::PutObject(int Index, TObject* AObject) {
  Check(Index, GetCount() - 1);
  FItems[size_t(Index)].second = AObject;
}

void TTabStrings::Insert(int Index, const std::string& S) {
  Check(Index, GetCount());
  FItems.insert(FItems.begin() + Index, {S, nullptr});
  // The first tab is selected; otherwise the selection stays on its tab.
  if (FItems.size() == 1)
    FControl->FTabIndex = 0;
  else if (FControl->FTabIndex >= Index && FControl->FTabIndex >= 0)
    ++FControl->FTabIndex;
  FControl->TabsChanged();
}

void TTabStrings::Delete(int Index) {
  Check(Index, GetCount() - 1);
  FItems.erase(FItems.begin() + Index);
  int& sel = FControl->FTabIndex;
  if (sel == Index)
    sel = -1;
  else if (sel > Index)
    --sel;
  FControl->TabsChanged();
}

void TTabStrings::Clear() {
  FItems.clear();
  FControl->FTabIndex = -1;
  FControl->TabsChanged();
}

void TTabStrings::SetUpdateState(bool Updating) {
  FUpdating = Updating;
  if (!Updating) FControl->TabsChanged();
}

// The mouse leaving puts out the lit tab.
struct TTabControlMessages {
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    TControl::RegisterMessageHandler(TCustomTabControl::StaticClass(), CM_MOUSELEAVE, [](TControl* c, TMessage& m) {
      c->DispatchInherited(TCustomTabControl::StaticClass(), m);
      static_cast<TCustomTabControl*>(c)->SetHotIndex(-1);
    });
  }
};

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TCustomControl(AOwner), FTabs(std::make_unique<TTabStrings>(this)) {
  ControlStyle << csAcceptsControls << csDoubleClicks;
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  FColor = clBtnFace;
  FParentColor = false;
  TTabControlMessages::Ensure();
}

TCustomTabControl::~TCustomTabControl() = default;

TStrings* TCustomTabControl::Tabs() const { return FTabs.get(); }
void TCustomTabControl::SetTabs(TStrings* V) { FTabs->Assign(V); }

void TCustomTabControl::TabsChanged() {
  if (FTabs->Updating()) return;
  const int n = FTabs->Count();
  if (FTabIndex >= n) FTabIndex = n - 1;
  if (FHotIndex >= n) FHotIndex = -1;
  LayoutChanged();
}

void TCustomTabControl::LayoutChanged() {
  FLaidOut = false;
  Realign();
  Invalidate();
}

void TCustomTabControl::BoundsChanged() {
  TCustomControl::BoundsChanged();
  FLaidOut = false;
}

void TCustomTabControl::SetTabIndex(int V) {
  if (V < -1 || V >= FTabs->Count() || V == FTabIndex) return;
  FTabIndex = V;
  // Rows of tabs turn so that the selected one meets the body.
  if (FMultiLine) LayoutChanged();
  Invalidate();
}

void TCustomTabControl::SetTabWidth(int16_t V) {
  if (V < 0) throw EInvalidOperation(ClassName() + " property out of range");
  if (V == FTabWidth) return;
  FTabWidth = V;
  LayoutChanged();
}

void TCustomTabControl::SetTabHeight(int16_t V) {
  if (V < 0) throw EInvalidOperation(ClassName() + " property out of range");
  if (V == FTabHeight) return;
  FTabHeight = V;
  LayoutChanged();
}

void TCustomTabControl::SetMultiLine(bool V) {
  if (V == FMultiLine) return;
  FMultiLine = V;
  if (!V) FScrollOpposite = false;
  LayoutChanged();
}

void TCustomTabControl::SetScrollOpposite(bool V) {
  if (V == FScrollOpposite) return;
  FScrollOpposite = V;
  if (V) FMultiLine = true;
  LayoutChanged();
}

void TCustomTabControl::SetHotTrack(bool V) {
  if (V == FHotTrack) return;
  FHotTrack = V;
  SetHotIndex(-1);
}

void TCustomTabControl::SetTabPosition(TTabPosition V) {
  if (V == FTabPosition) return;
  FTabPosition = V;
  LayoutChanged();
}

void TCustomTabControl::SetHotIndex(int V) {
  if (!FHotTrack || ComponentState().Contains(csDesigning)) V = -1;
  if (V == FHotIndex) return;
  FHotIndex = V;
  Invalidate();
}

// Tabs side by side from the left, each as wide as its caption plus 12 (or TabWidth) and
// TabHeight (else 20) high; with MultiLine they wrap into rows, and the row of the selected tab
// is the one that meets the body (ScrollOpposite puts the rows it passes on the other side).
void TCustomTabControl::Layout() {
  if (FLaidOut) return;
  FLaidOut = true;
  const int n = FTabs->Count();
  FRects.assign(size_t(n), TRect{});
  const int h = FTabHeight ? FTabHeight : kTabHeight;
  TCanvas* C = Canvas();
  C->Font().Assign(*FFont);
  const int right = std::max(ClientWidth() - 2, 2);
  std::vector<int> rowOf(static_cast<size_t>(n)), xOf(static_cast<size_t>(n)), widthOf(static_cast<size_t>(n));
  int row = 0, x = 2;
  for (int i = 0; i < n; ++i) {
    const int w = FTabWidth ? FTabWidth : C->TextWidth(FTabs->Get(i)) + 12;
    if (FMultiLine && x > 2 && x + w > right) {
      ++row;
      x = 2;
    }
    rowOf[size_t(i)] = row;
    xOf[size_t(i)] = x;
    widthOf[size_t(i)] = w;
    x += w;
  }
  FRows = n ? row + 1 : 1;
  const int sel = FTabIndex >= 0 && FTabIndex < n ? rowOf[size_t(FTabIndex)] : 0;
  // Distance of each row from the body, 0 for the row that meets it.
  auto distance = [&](int r) {
    if (FScrollOpposite) return (r - sel + FRows) % FRows;
    return (sel - r + FRows) % FRows;
  };
  const int body = FTabPosition == tpTop ? 2 + FRows * h : ClientHeight() - 2 - FRows * h;
  for (int i = 0; i < n; ++i) {
    const int d = distance(rowOf[size_t(i)]);
    const int top = FTabPosition == tpTop ? body - (d + 1) * h : body + d * h;
    FRects[size_t(i)] = Rect(xOf[size_t(i)], top, xOf[size_t(i)] + widthOf[size_t(i)], top + h);
  }
}

int TCustomTabControl::RowCount() {
  Layout();
  return FRows;
}

TRect TCustomTabControl::TabRect(int Index) {
  Layout();
  if (Index < 0 || Index >= int(FRects.size())) return TRect{};
  return FRects[size_t(Index)];
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
  Layout();
  for (int i = 0; i < int(FRects.size()); ++i)
    if (PtInRect(FRects[size_t(i)], Point(X, Y))) return i;
  return -1;
}

void TCustomTabControl::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Layout();
  const int strip = FRows * (FTabHeight ? FTabHeight : kTabHeight) + 2;
  if (FTabPosition == tpTop)
    Rect.Top += strip;
  else
    Rect.Bottom -= strip;
  InflateRect(Rect, -4, -4);
  if (Rect.Bottom < Rect.Top) Rect.Bottom = Rect.Top;
  if (Rect.Right < Rect.Left) Rect.Right = Rect.Left;
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  if (OnChanging) OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() {
  if (OnChange) OnChange(this);
}

void TCustomTabControl::Select(int Index) {
  if (Index < 0 || Index >= FTabs->Count() || Index == FTabIndex) return;
  if (!CanChange()) return;
  SetTabIndex(Index);
  Change();
}

void TCustomTabControl::KeyDown(uint16_t& Key, TShiftState Shift) {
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

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) Select(IndexOfTabAt(X, Y));
}

void TCustomTabControl::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  SetHotIndex(IndexOfTabAt(X, Y));
}

void TCustomTabControl::Paint() {
  TCanvas* C = Canvas();
  Layout();
  TRect client = ClientRect();
  C->Brush().SetColor(FColor);
  C->FillRect(client);
  const int strip = FRows * (FTabHeight ? FTabHeight : kTabHeight);
  TRect body = FTabPosition == tpTop ? Rect(0, strip + 2, client.Right, client.Bottom)
                                     : Rect(0, 0, client.Right, client.Bottom - strip - 2);
  Frame3D(C, body, clBtnHighlight, clBtnShadow, 1);
  C->Brush().SetStyle(bsClear);
  C->Font().Assign(*FFont);
  for (int i = 0; i < int(FRects.size()); ++i) {
    TRect r = FRects[size_t(i)];
    if (i == FTabIndex) InflateRect(r, 2, 2);
    TRect f = r;
    Frame3D(C, f, clBtnHighlight, clBtnShadow, 1);
    C->Font().SetColor(i == FHotIndex ? clHighlight : FFont->GetColor());
    C->DrawText(FTabs->Get(i), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  C->Font().SetColor(FFont->GetColor());
}

std::vector<std::string> TCustomTabControl::TabCaptions() const {
  std::vector<std::string> R;
  for (int i = 0; i < FTabs->Count(); ++i) R.push_back(FTabs->Get(i));
  return R;
}

QX_IMPLEMENT_CLASS(TTabStrings, "ComCtrls")
QX_IMPLEMENT_CLASS(TCustomTabControl, "ComCtrls")

QX_BEGIN_CLASS(TTabControl, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack).Default(false);
PublishInherited(b, "MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ScrollOpposite", &TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite)
    .Default(false);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight).Default(0);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition).Default(tpTop);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Tabs", &TCustomTabControl::Tabs, &TCustomTabControl::SetTabs);
PublishInherited(b, "TabIndex", &TCustomTabControl::TabIndex, &TCustomTabControl::SetTabIndex).Default(-1);
PublishInherited(b, "TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth).Default(0);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomTabControl::OnChange);
PublishEvent(b, "OnChanging", &TCustomTabControl::OnChanging);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TTabControl)
