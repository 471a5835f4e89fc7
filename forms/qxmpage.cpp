// TQXMultiPage: pages, the drawn tab set and its scroll buttons, and page
// switching with PageChanging and PageChanged.
#include "forms/qxmpage.h"

#include <algorithm>

#include "forms/qxcontrol.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxforms {

namespace {
// Draws a control with one visible page at a time and a strip of tabs above or below it. FPageList
// holds the pages in tab order, FPageIndex the current one, and TTabSetString offers the same
// pages as a string list. Layout splits the client area into page and tab strip and finds which
// tabs fit, ComputeOutlines works out the tab shapes, and DecideScroll reads both to place the
// scroll buttons. A click or a property goes through SetPageIndex, which runs the page
// expressions, whereas ShowPage switches silently. Pages loaded with a form arrive through
// TXPage::SetParent, and Loaded then picks the one to show.
void Rows(const qxfw::TAddMessageRow& add) {
  add(1, "capDefault", "Default");
  add(2, "ErrPageObject", "Page Object Error!");
}
// Registers the texts during static initialisation, so the constructor can already ask for the
// first page's caption.
const qxfw::TMessageSectionRegistrar regMultiPage("QXMPage", kMultiPageSection, Rows);

std::string SectionText(int Id) {
  std::string text;
  qxfw::GetMessageText(kMultiPageSection, Id, text);
  return text;
}

const TColor kFrameGrey = RGB(130, 130, 130);
const TColor kLightGrey = RGB(224, 224, 224);

// A small arrow pointing left or right, for the scroll buttons.
void DrawArrow(TBitmap& B, bool Right) {
  B.SetSize(8, 8);
  // Olive serves as the transparent colour: the background is filled with it and the bitmap is
  // told below to leave it out.
  B.Canvas()->Brush().SetColor(clOlive);
  B.Canvas()->FillRect(Rect(0, 0, 8, 8));
  B.Canvas()->Brush().SetColor(clBlack);
  B.Canvas()->Pen().SetColor(clBlack);
  if (Right)
    B.Canvas()->Polygon({Point(2, 0), Point(5, 3), Point(2, 6)});
  else
    B.Canvas()->Polygon({Point(5, 0), Point(2, 3), Point(5, 6)});
  B.SetTransparentColor(clOlive);
  B.SetTransparent(true);
}

bool InsideOutline(const TTabOutline& O, int X, int Y) {
  // Point in a convex quadrilateral: on the same side of every edge.
  int sign = 0;
  for (size_t i = 0; i < 4; ++i) {
    const TPoint& a = O[i];
    const TPoint& b = O[(i + 1) % 4];
    // The sign tells on which side of the edge the point lies. For corners (10, 0), (10, 28), (70,
    // 28), (70, 0) the point (20, 5) gives four negative values and is inside, while (80, 5) gives
    // -1960 and then 280 and is outside. Zero means on the edge's line and decides nothing, so
    // border points count as inside.
    const long cross = long(b.X - a.X) * (Y - a.Y) - long(b.Y - a.Y) * (X - a.X);
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return true;
}
} // namespace

// ---- The Pages list -----------------------------------------------------------------------------

class TTabSetString : public TStrings {
 public:
  // The list keeps no strings of its own: count, text and objects are read from the control's
  // pages, so the two cannot drift apart. An index out of range raises the page error from
  // GetPage.
  explicit TTabSetString(TQXMultiPage* M) : FControl(M) {}
  int GetCount() const override { return FControl->PageCount(); }
  std::string Get(int Index) const override { return FControl->GetPage(Index)->Caption(); }
  TObject* GetObject(int Index) const override { return FControl->GetPage(Index); }
  void Put(int Index, const std::string& S) override {
    FControl->GetPage(Index)->SetCaption(S);
    Changed();
  }
  void Insert(int Index, const std::string& S) override {
    // An index equal to the count is allowed and appends.
    if (Index < 0 || Index > GetCount()) Error("List index out of bounds (%d)", Index);
    auto* page = new TXPage(FControl);
    page->SetCaption(S);
    // This must come before SetParent. While a form is being read, SetParent would otherwise take
    // the page for a loaded one and add it to the list again.
    page->FMultiPage = FControl;
    auto& list = FControl->FPageList;
    list.insert(list.begin() + Index, page);
    if (FControl->FPageIndex >= Index && list.size() > 1) ++FControl->FPageIndex;
    page->SetParent(FControl);
    const TRect r = FControl->PageBounds();
    page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    FControl->FOutlines.emplace_back();
    // A new page becomes the current one at once, without PageChanging, PageChanged or OnChange.
    FControl->ShowPage(Index);
    FControl->ComputeOutlines();
    FControl->DecideScrollOnAdd();
    // The constructor and SetPages raise FAssigning, so filling the list there is not reported to
    // the designer page by page.
    if (!FControl->FAssigning) FControl->DesignModified();
    Changed();
  }
  void Delete(int Index) override {
    TXPage* page = FControl->GetPage(Index);
    page->Free(); // leaves the page list on its way out
    // The first page is shown after a deletion, whichever page was current before.
    if (!FControl->FPageList.empty()) FControl->ShowPage(0);
    FControl->DesignModified();
    Changed();
  }
  // Pages go from the last to the first. The loop ends because each page, when freed, takes itself
  // out of the list through RemovePage.
  void Clear() override {
    while (GetCount() > 0) FControl->GetPage(GetCount() - 1)->Free();
    FControl->FOutlines.clear();
    Changed();
  }
  // The page title editor exchanges rows; the pages exchange places likewise.
  void Move(int CurIndex, int NewIndex) override {
    if (CurIndex == NewIndex) return;
    // The two calls are made for their range check, so a bad index raises the error before
    // anything is exchanged.
    FControl->GetPage(CurIndex);
    FControl->GetPage(NewIndex);
    auto& list = FControl->FPageList;
    // The two pages trade places and those between stay put: moving 0 to 2 in A B C D gives C B A
    // D. FPageIndex follows, so the same page remains current.
    std::swap(list[size_t(CurIndex)], list[size_t(NewIndex)]);
    int& current = FControl->FPageIndex;
    if (current == CurIndex)
      current = NewIndex;
    else if (current == NewIndex)
      current = CurIndex;
    FControl->ComputeOutlines();
    Changed();
  }
  void Assign(TPersistent* Source) override {
    TStrings::Assign(Source);
    Changed();
  }

 private:
  void Changed() {
    // During destruction there is nothing left worth laying out, and the pages may already be
    // gone.
    if (FControl->ComponentState().Contains(csDestroying)) return;
    FControl->Layout();
    FControl->Invalidate();
  }
  TQXMultiPage* FControl;
};

// ---- TXPage -------------------------------------------------------------------------------------

TXPage::TXPage(TComponent* AOwner) : TCustomControl(AOwner) {
  ControlStyle << csAcceptsControls;
  // A page starts hidden and appears only when the control shows it, so two pages do not lie
  // visible on top of each other.
  FVisible = false;
}

void TXPage::BeforeDestruction() {
  // The page leaves the list before its destruction proceeds, so the control holds no pointer to a
  // dying page. A control being destroyed clears FMultiPage first, and this call is then skipped.
  if (FMultiPage) FMultiPage->RemovePage(this);
  TCustomControl::BeforeDestruction();
}

// A page read from a form image under a multi-page control joins its pages.
void TXPage::SetParent(TWinControl* AParent) {
  TCustomControl::SetParent(AParent);
  auto* m = dynamic_cast<TQXMultiPage*>(AParent);
  // Only a page that is being read joins here. The comparison with FMultiPage keeps a page that
  // already belongs to the control from being entered twice.
  if (m && m != FMultiPage && m->Reading()) m->AddLoadedPage(this);
}

QX_BEGIN_CLASS(TXPage, "QXMPage")
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Height", &TControl::Height, &TControl::SetHeight);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "Width", &TControl::Width, &TControl::SetWidth);
QX_END_CLASS(TXPage)

// ---- TQXMultiPage -------------------------------------------------------------------------------

TQXMultiPage::TQXMultiPage(TComponent* AOwner) : TCustomControl(AOwner), FPages(new TTabSetString(this)) {
  ControlStyle << csAcceptsControls;
  // The size is written straight to the fields, so SetBounds and its layout do not run on a
  // half-built control.
  FWidth = 350;
  FHeight = 150;
  FPageRect = Rect(2, 2, 346, 121);
  FTabSetRect = Rect(2, 122, 346, 150);
  FSlant = FTabSetSize / 3;
  for (bool right : {false, true}) {
    auto* button = new TSpeedButton(this);
    // The buttons wait outside the client area until PlaceButtons finds that they are needed.
    button->SetBounds(-20, -20, 16, 16);
    button->SetVisible(false);
    TBitmap arrow;
    DrawArrow(arrow, right);
    button->SetGlyph(&arrow);
    button->OnClick = right ? TNotifyEvent::Bind<&TQXMultiPage::ScrollRight>(this)
                            : TNotifyEvent::Bind<&TQXMultiPage::ScrollLeft>(this);
    button->SetParent(this);
    (right ? FRightButton : FLeftButton) = button;
  }
  FAssigning = true;
  // The control starts with one page, captioned from the message table. Adding it already uses the
  // buttons, so they are made first.
  FPages->Add(SectionText(1));
  FAssigning = false;
  FPageIndex = 0;
  // Until this point SetBounds and FontChanged skip their layout work, as the parts they arrange
  // did not all exist.
  FCreating = false;
  FPageChanged = new qxhost::TQXMacroObject(this);
  FPageChanging = new qxhost::TQXMacroObject(this);
  FPageChanged->OnChange = TNotifyEvent::Bind<&TQXMultiPage::ExpressionChanged>(this);
  FPageChanging->OnChange = TNotifyEvent::Bind<&TQXMultiPage::ExpressionChanged>(this);
  Layout();
}

TQXMultiPage::~TQXMultiPage() {
  delete FPageChanged;
  delete FPageChanging;
}

void TQXMultiPage::BeforeDestruction() {
  // The pages are cut loose first, so a page freed later does not call RemovePage on a control
  // that is going away. Clearing the list does not free the pages.
  for (TXPage* p : FPageList) p->FMultiPage = nullptr;
  FPageList.clear();
  TCustomControl::BeforeDestruction();
}

bool TQXMultiPage::Reading() const {
  return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}

TStrings* TQXMultiPage::Pages() const { return FPages.get(); }

void TQXMultiPage::SetPages(TStrings* V) {
  FAssigning = true;
  try {
    // The pages are rebuilt, not matched by caption: the old ones are freed even where the new
    // list repeats their names. As each added page is shown, the last line ends up as the current
    // page.
    FPages->Clear();
    for (int i = 0; i < V->Count(); ++i) FPages->Add(V->Get(i));
  } catch (...) {
    FAssigning = false;
    throw;
  }
  FAssigning = false;
  Layout();
  Invalidate();
}

void TQXMultiPage::DesignModified() {
  if (!ComponentState().Contains(csDesigning)) return;
  TCustomForm* form = GetParentForm(this);
  if (form && form->Designer()) form->Designer()->Modified();
}

void TQXMultiPage::SetBorder(TBorder V) {
  if (V == FBorder) return;
  FBorder = V;
  // Lowered gives 0, raised 2 and anything else 1. Layout takes one more pixel off each side for 0
  // and 2, and another one for the inner frame.
  FOuterKind = V == bdLowered ? 0 : V == bdRaised ? 2 : 1;
  FInnerFrame = V == bdFrame;
  // While a form is being read the setters only store their value, as further properties and pages
  // may follow. Loaded does the layout once.
  if (Reading()) return;
  Layout();
  Invalidate();
}

void TQXMultiPage::SetStyle(TTabSetPos V) {
  if (V == FStyle) return;
  FStyle = V;
  if (Reading()) return;
  // The rectangles and the visible range come first, then the outlines, because DecideScroll reads
  // both.
  LayoutPages();
  ComputeOutlines();
  DecideScroll();
  Invalidate();
}

void TQXMultiPage::SetTabSetSize(int V) {
  if (V == FTabSetSize) return;
  FTabSetSize = V;
  if (Reading()) return;
  LayoutPages();
  ComputeOutlines();
  Invalidate();
}

void TQXMultiPage::SetTabSetShape(TTabSetShape V) {
  if (V == FTabSetShape) return;
  FTabSetShape = V;
  if (Reading()) return;
  Layout();
  ComputeOutlines();
  Invalidate();
}

void TQXMultiPage::SetTabColor(TColor V) {
  if (V == FTabColor) return;
  FTabColor = V;
  Invalidate();
}

void TQXMultiPage::SetPageChanged(qxhost::TQXMacroObject* V) {
  // Only the expression's text is copied, and an unchanged text is not set again, so no needless
  // change notice follows. The caller keeps its object.
  if (V && V->GetSource() != FPageChanged->GetSource()) FPageChanged->SetSource(V->GetSource());
}

void TQXMultiPage::SetPageChanging(qxhost::TQXMacroObject* V) {
  if (V && V->GetSource() != FPageChanging->GetSource()) FPageChanging->SetSource(V->GetSource());
}

TXPage* TQXMultiPage::GetPage(int Index) const {
  if (Index < 0 || Index >= PageCount()) throw Exception(SectionText(2));
  return FPageList[size_t(Index)];
}

void TQXMultiPage::NextPage() {
  if (FPageIndex < PageCount() - 1) SetPageIndex(FPageIndex + 1);
}

void TQXMultiPage::PriorPage() {
  if (FPageIndex > 0) SetPageIndex(FPageIndex - 1);
}

std::string TQXMultiPage::ActivePage() const {
  // With no current page, as when FPageIndex is -1, the answer is an empty string.
  return FPageIndex >= 0 && FPageIndex < PageCount() ? FPageList[size_t(FPageIndex)]->Caption() : std::string();
}

void TQXMultiPage::SetActivePage(const std::string& V) {
  // An unknown caption changes nothing. Where two pages share a caption, the first one is taken.
  const int index = FPages->IndexOf(V);
  if (index >= 0) SetPageIndex(index);
}

TRect TQXMultiPage::PageBounds() const {
  // A page is one pixel shorter than the page area, and with the tabs on top it also starts one
  // pixel lower. An area from 2 to 121 gives 2 to 120 with tabs below and 3 to 121 with tabs
  // above.
  const int top = FPageRect.Top + (FStyle == spUp ? 1 : 0);
  return Rect(FPageRect.Left, top, FPageRect.Right, top + FPageRect.Height() - 1);
}

void TQXMultiPage::ShowPage(int Index) {
  // The index is not checked here, so callers must pass one that exists.
  TXPage* next = FPageList[size_t(Index)];
  next->BringToFront();
  next->SetVisible(true);
  const TRect r = PageBounds();
  next->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  for (TXPage* p : FPageList)
    if (p != next) p->SetVisible(false);
  FPageIndex = Index;
}

void TQXMultiPage::SetPageIndex(int V) {
  if (Reading()) {
    // The pages may not have been read yet, so the range cannot be judged. The value is kept as it
    // is and Loaded decides.
    FStreamedPageIndex = V;
    FPageIndex = V;
    return;
  }
  const bool designing = ComponentState().Contains(csDesigning);
  if (V == FPageIndex || V < 0 || V >= PageCount()) return;
  // The page texts and OnChange may free the control, its parent or its form.
  TControlWatch watch(this);
  if (!designing && !FPageChanging->GetSource().empty()) FPageChanging->Execute();
  // The watch is asked after each call that runs outside code. Once the control is gone, not even
  // a field may be read.
  if (watch.Gone()) return;
  TCustomForm* form = GetParentForm(this);
  // The active control may sit on the page about to be hidden, so the focus moves to the control
  // itself first.
  if (form && form->ActiveControl() && ContainsControl(form->ActiveControl())) form->SetActiveControl(this);
  // Read only now, because the PageChanging expression may itself have switched pages.
  const int previous = FPageIndex;
  TXPage* next = FPageList[size_t(V)];
  next->BringToFront();
  next->SetVisible(true);
  const TRect r = PageBounds();
  next->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  if (previous >= 0 && previous < PageCount() && previous != V) FPageList[size_t(previous)]->SetVisible(false);
  FPageIndex = V;
  // PageChanging ran with the old index in place, PageChanged sees the new one. OnChange follows,
  // and the repaint comes last.
  if (!designing && !FPageChanged->GetSource().empty()) FPageChanged->Execute();
  if (watch.Gone()) return;
  if (OnChange) OnChange(this);
  if (watch.Gone()) return;
  Invalidate();
}

void TQXMultiPage::Layout() {
  TRect r = GetClientRect();
  auto inset = [&r](int d) { r = Rect(r.Left + d, r.Top + d, r.Right - d, r.Bottom - d); };
  // A 350 by 150 control with a raised border and no inner frame loses 2 pixels on each side,
  // leaving 2 to 348 by 2 to 148. With a tab size of 28 and tabs below, the page area ends and the
  // tab strip begins at 120.
  if (FOuterKind == 0 || FOuterKind == 2) inset(1);
  if (FInnerFrame) inset(1);
  inset(1);
  FPageRect = r;
  FTabSetRect = r;
  if (FStyle == spDown) {
    FPageRect.Bottom = FTabSetRect.Top = r.Bottom - FTabSetSize;
  } else {
    FPageRect.Top = FTabSetRect.Bottom = r.Top + FTabSetSize;
  }
  // The visible range depends on the width of the tab strip, so it is found after the rectangles,
  // and the buttons are enabled after the range.
  ComputeVisibleRange();
  EnableButtons();
}

int TQXMultiPage::TabWidth(int Index) const {
  // Measuring on a scratch bitmap works before the control has a window. The extra pixels are side
  // room for the caption, fewer for the triangle shape because its slants add their own.
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(Font());
  return scratch.Canvas()->TextWidth(FPageList[size_t(Index)]->Caption()) + (FTabSetShape == shTriangle ? 10 : 20);
}

void TQXMultiPage::ComputeOutlines() {
  if (FRecomputing) return;
  FRecomputing = true;
  // A tab size of 28 gives the triangle shape slants of 8 pixels. The other shapes have none and
  // get upright sides.
  FSlant = FTabSetShape == shTriangle ? (FTabSetSize - 2) / 3 : 0;
  // Outlines are kept relative to the edge shared with the page, which is y = 0. Tabs below reach
  // down with positive heights, tabs above reach up with negative ones, and DrawnOutline moves
  // them into place.
  const int h = FStyle == spDown ? TabHeight() : -TabHeight();
  FOutlines.assign(FPageList.size(), {});
  int x = 10;
  for (size_t i = 0; i < FPageList.size(); ++i) {
    const int w = TabWidth(int(i));
    // Each tab starts at the far corner of the one before, so neighbours overlap by one slant.
    // With slant 8 and width 50 the first tab spans 10 to 76 with its far corner at 68, and the
    // second starts at 68.
    if (i > 0) x = FOutlines[i - 1][2].X;
    FOutlines[i] = {Point(x, 0), Point(x + FSlant, h), Point(x + FSlant + w, h), Point(x + w + 2 * FSlant, 0)};
  }
  FRecomputing = false;
}

void TQXMultiPage::ComputeVisibleRange() {
  const int count = PageCount();
  if (count == 0) {
    FFirstTab = FLastTab = 0;
    return;
  }
  // Pages may have been removed since the last call, so the first tab is brought back into range.
  FFirstTab = std::clamp(FFirstTab, 0, count - 1);
  // The sum starts with room for the left margin and the scroll buttons. In a strip 200 wide, with
  // slant 8 and tabs of 50, it runs 48, 106, 164, 222, so two tabs fit.
  int sum = FSlant + 40;
  for (int i = FFirstTab; i < count; ++i) {
    sum += TabWidth(i) + FSlant;
    if (sum > FTabSetRect.Width()) {
      // The first tab counts as visible even when it does not fit, which keeps the range from
      // being empty.
      FLastTab = i == FFirstTab ? i : i - 1;
      return;
    }
  }
  FLastTab = count - 1;
}

void TQXMultiPage::DecideScroll() {
  FTabsHidden = false;
  const int count = PageCount();
  FButtonsShown = false;
  // Reads the visible range and the outlines, so both must be up to date. The buttons appear as
  // soon as one tab is out of the range.
  if (count > 1 && (FFirstTab != 0 || FLastTab != count - 1)) {
    FButtonsShown = true;
    if (FFirstTab == FLastTab && size_t(FFirstTab) < FOutlines.size()) {
      const TTabOutline& o = FOutlines[size_t(FFirstTab)];
      // A single tab that would run under the buttons is not drawn at all. One with a base of 66
      // pixels ends at 76, and in a control 100 wide 76 + 30 exceeds 97, so the tabs are hidden.
      const int baseRight = 10 + (o[3].X - o[0].X);
      if (baseRight + 30 > Width() - 3) FTabsHidden = true;
    }
  }
  PlaceButtons();
}

void TQXMultiPage::DecideScrollOnAdd() {
  if (FOutlines.empty()) return;
  // The outlines start at x = 10 for the first page, so the right end of the last one shows
  // whether all tabs fit, without asking for the visible range.
  FButtonsShown = FOutlines.back()[3].X > Width() - 6;
  PlaceButtons();
}

void TQXMultiPage::PlaceButtons() {
  if (!FLeftButton) return;
  if (!FButtonsShown) {
    // Besides being hidden, the buttons are parked outside the client area, where neither a click
    // nor the designer meets them.
    FLeftButton->SetBounds(-40, -20, 16, 16);
    FRightButton->SetBounds(-20, -20, 16, 16);
    FLeftButton->SetVisible(false);
    FRightButton->SetVisible(false);
    return;
  }
  int top = FTabSetRect.Top;
  // In a strip 28 high the 16-pixel buttons sit 6 pixels below its top. A lower strip puts them at
  // its very top.
  if (FTabSetRect.Height() > 16) top += (FTabSetRect.Height() - 16) / 2;
  FLeftButton->SetBounds(FTabSetRect.Right - 31, top, 16, 16);
  FRightButton->SetBounds(FTabSetRect.Right - 16, top, 16, 16);
  FLeftButton->SetVisible(true);
  FRightButton->SetVisible(true);
  EnableButtons();
}

void TQXMultiPage::EnableButtons() {
  if (!FLeftButton) return;
  FRightButton->SetEnabled(FLastTab != PageCount() - 1);
  FLeftButton->SetEnabled(FFirstTab != 0);
}

void TQXMultiPage::RefreshTab() {
  // The outlines and the range come first because DecideScroll builds on them.
  ComputeOutlines();
  ComputeVisibleRange();
  DecideScroll();
  EnableButtons();
}

void TQXMultiPage::ScrollBy(int Delta) {
  // The inner maximum keeps the upper bound from falling to -1 when there are no pages, as clamp
  // needs a lower bound not above the upper one.
  const int next = std::clamp(FFirstTab + Delta, 0, std::max(0, PageCount() - 1));
  FFirstTab = next;
  ComputeVisibleRange();
  DecideScroll();
  EnableButtons();
  Invalidate();
}

// The rectangles again, and every page over the page rectangle.
void TQXMultiPage::LayoutPages() {
  Layout();
  const TRect r = PageBounds();
  for (TXPage* p : FPageList) p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TQXMultiPage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Calls that come before the control is ready only take over the new bounds.
  if (FCreating || !FPages) return;
  LayoutPages();
  PlaceButtons();
  RefreshTab();
}

void TQXMultiPage::FontChanged() {
  TCustomControl::FontChanged();
  if (FCreating) return;
  // A new font changes the tab widths. Setting the present bounds again runs the whole layout,
  // with pages, visible range and buttons.
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TQXMultiPage::GetChildren(const TGetChildProc& Proc, TComponent*) {
  // The pages are handed out in tab order, and AddLoadedPage appends them as they arrive, so a
  // saved form comes back in the same order. The scroll buttons are not passed on.
  for (TXPage* p : FPageList) Proc(p);
}

void TQXMultiPage::AddLoadedPage(TXPage* P) {
  // The image's pages take the place of the page a new control starts with.
  if (!FLoadingPages) {
    FLoadingPages = true;
    std::vector<TXPage*> old;
    // The old pages are taken out of the list and cut loose before they are freed, so their
    // destruction does not reach into the list being filled. FLoadingPages makes this happen once
    // for each load.
    old.swap(FPageList);
    for (TXPage* o : old) {
      o->FMultiPage = nullptr;
      o->Free();
    }
  }
  P->FMultiPage = this;
  // Loaded pages stay hidden until Loaded knows which one is wanted.
  P->SetVisible(false);
  FPageList.push_back(P);
}

void TQXMultiPage::RemovePage(TXPage* P) {
  auto it = std::find(FPageList.begin(), FPageList.end(), P);
  if (it == FPageList.end()) return;
  const int index = int(it - FPageList.begin());
  FPageList.erase(it);
  P->FMultiPage = nullptr;
  if (size_t(index) < FOutlines.size()) FOutlines.erase(FOutlines.begin() + index);
  // The index keeps pointing at the same page: with page 3 current, removing page 1 makes it 2. If
  // the current page was the last, the index falls to the new last page, or to -1 when none is
  // left. No other page is shown here.
  if (index < FPageIndex) --FPageIndex;
  if (FPageIndex >= PageCount()) FPageIndex = PageCount() - 1;
}

void TQXMultiPage::Loaded() {
  TCustomControl::Loaded();
  FLoadingPages = false;
  const int wanted = FStreamedPageIndex;
  ComputeOutlines();
  DecideScroll();
  Layout();
  ComputeOutlines();
  // A stored index that fits no page leaves the control without a current page and all pages
  // hidden.
  if (wanted < 0 || wanted >= PageCount()) {
    FPageIndex = -1;
    for (TXPage* p : FPageList) p->SetVisible(false);
    return;
  }
  ShowPage(wanted);
  // This goes through SetBounds, so the pages, tabs and buttons are laid out once more from the
  // loaded values.
  FontChanged();
}

TTabOutline TQXMultiPage::DrawnOutline(int Index) const {
  TTabOutline o = FOutlines[size_t(Index)];
  // The first visible tab is moved to x = 10 and the others go along. If it starts at 68, each tab
  // shifts by -58. Drawing and hit testing both use this result, so they agree after scrolling.
  const int dx = 10 - FOutlines[size_t(FFirstTab)][0].X;
  const int dy = FStyle == spDown ? FTabSetRect.Top : FTabSetRect.Bottom;
  for (TPoint& p : o) {
    p.X += dx;
    p.Y += dy;
  }
  return o;
}

void TQXMultiPage::DrawTab(int Index, bool Current) {
  TCanvas* c = Canvas();
  const TTabOutline o = DrawnOutline(Index);
  const bool thick = FBorder == bdLowered || FBorder == bdRaised;
  const bool down = FStyle == spDown;
  auto line = [c](TColor color, std::initializer_list<TPoint> points) {
    c->Pen().SetColor(color);
    c->Polyline(std::vector<TPoint>(points));
  };
  c->Pen().SetWidth(1);
  c->Brush().SetStyle(bsSolid);
  if (!Current) {
    c->Brush().SetColor(FTabColor);
    c->Pen().SetColor(clBlack);
    c->Polygon({o[0], o[1], o[2], o[3]});
    // The side toward the page is redrawn in the frame's colour and width, so the page's border
    // runs on beneath a tab that is not current.
    c->Pen().SetColor(down ? clBlack : clWhite);
    c->Pen().SetWidth(thick ? 2 : 1);
    c->MoveTo(o[0].X, o[0].Y);
    c->LineTo(o[3].X, o[3].Y);
    c->Pen().SetWidth(1);
  } else {
    // The current tab is filled in the control's own colour without a black outline, and its edges
    // are then drawn one by one as light and shade.
    c->Brush().SetColor(Color());
    c->Pen().SetColor(Color());
    c->Polygon({o[0], o[1], o[2], o[3]});
    // Inner lines sit one pixel inside the edges, toward the tab's top.
    const int in = down ? -1 : 1;
    if (down) {
      line(clWhite, {o[0], o[1]});
      line(clBlack, {o[1], o[2], o[3]});
      if (thick) {
        line(kLightGrey, {Point(o[0].X + 1, o[0].Y), Point(o[1].X + 1, o[1].Y + in)});
        line(clGray, {Point(o[1].X + 1, o[1].Y + in), Point(o[2].X - 1, o[2].Y + in), Point(o[3].X - 1, o[3].Y)});
      }
    } else {
      line(clWhite, {o[0], o[1], o[2]});
      line(clBlack, {o[2], o[3]});
      if (thick) {
        line(kLightGrey, {Point(o[0].X + 1, o[0].Y), Point(o[1].X + 1, o[1].Y + in), Point(o[2].X - 1, o[2].Y + in)});
        line(clGray, {Point(o[2].X - 1, o[2].Y + in), Point(o[3].X - 1, o[3].Y)});
      }
    }
    // The base opens into the page area.
    const int above = down ? -1 : 1;
    // These two lines paint over the page's frame along the base, so tab and page look like one
    // surface. That works only if the frame is already drawn.
    line(Color(), {Point(o[0].X + 1, o[0].Y), Point(o[3].X - 1, o[3].Y)});
    line(Color(), {Point(o[0].X + 1, o[0].Y + above), Point(o[3].X - 1, o[3].Y + above)});
  }
  // The caption gets the part between the slants. The smaller and larger y are picked because the
  // tab's far edge lies above the base in one style and below it in the other.
  TRect text = Rect(o[1].X, std::min(o[0].Y, o[1].Y), o[2].X, std::max(o[0].Y, o[1].Y));
  c->Font().Assign(Font());
  c->Brush().SetStyle(bsClear);
  const int tw = c->TextWidth(FPageList[size_t(Index)]->Caption());
  const int th = c->TextHeight(FPageList[size_t(Index)]->Caption());
  // A 40-pixel caption in a 60-pixel tab starts 10 pixels in. One that is too wide starts at the
  // left edge, so its beginning stays readable.
  const int x = text.Width() - tw >= 1 ? text.Left + (text.Width() - tw) / 2 : text.Left;
  const int y = text.Height() - th >= 1 ? text.Top + (text.Height() - th) / 2 : text.Top;
  c->TextOut(x, y, FPageList[size_t(Index)]->Caption());
  c->Brush().SetStyle(bsSolid);
}

void TQXMultiPage::Paint() {
  TCanvas* c = Canvas();
  const int w = Width(), h = Height();
  c->Brush().SetStyle(bsSolid);
  c->Brush().SetColor(clBtnFace);
  c->FillRect(Rect(0, 0, w, h));
  c->Brush().SetColor(clSilver);
  // The backgrounds go first, then the frame lines, then the tabs, because the current tab has to
  // cover part of the frame.
  c->FillRect(FTabSetRect);
  c->Pen().SetWidth(1);
  auto line = [c](TColor color, int x1, int y1, int x2, int y2) {
    c->Pen().SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  const bool thick = FBorder == bdLowered || FBorder == bdRaised;
  if (FStyle == spDown) {
    const int ts = FTabSetRect.Top;
    line(kFrameGrey, 0, ts - 1, w, ts - 1);
    if (thick) {
      line(clBlack, 0, ts, w, ts);
      line(clBlack, w - 1, ts, w - 1, 0);
      line(clGray, w - 2, ts, w - 2, 1);
      line(clWhite, 0, 0, w - 1, 0);
      line(clWhite, 0, 0, 0, ts);
      line(kLightGrey, 1, 1, w - 2, 1);
      line(kLightGrey, 1, 1, 1, ts);
    } else {
      line(kFrameGrey, w - 1, ts - 1, w - 1, 0);
      line(clWhite, 0, 0, w - 1, 0);
      line(clWhite, 0, 0, 0, ts);
    }
  } else {
    const int tb = FTabSetRect.Bottom;
    if (thick) {
      c->Pen().SetWidth(2);
      line(clWhite, 0, tb + 2, w, tb + 2);
      c->Pen().SetWidth(1);
      line(clBlack, w - 1, tb, w - 1, h - 1);
      line(clBlack, 0, h - 1, w, h - 1);
      line(clWhite, 0, tb, 0, h - 1);
      line(clGray, w - 2, tb, w - 2, h - 2);
      line(clGray, 1, h - 2, w - 1, h - 2);
      line(kLightGrey, 1, tb, 1, h - 2);
    } else {
      line(clWhite, 0, tb - 1, w, tb - 1);
      line(clBlack, w - 1, tb, w - 1, h - 1);
      line(clBlack, 0, h - 1, w, h - 1);
      line(clWhite, 0, tb, 0, h - 1);
    }
  }
  // The outlines are worked out anew for each painting, so a caption changed directly on a page is
  // taken into account.
  ComputeOutlines();
  if (!FTabsHidden && !FPageList.empty() && FFirstTab < PageCount()) {
    // Going from right to left lets each tab cover the slant of its right neighbour. The current
    // tab comes last and lies over both sides.
    for (int i = FLastTab; i >= FFirstTab; --i)
      if (i != FPageIndex) DrawTab(i, false);
    if (FPageIndex >= FFirstTab && FPageIndex <= FLastTab) DrawTab(FPageIndex, true);
  }
}

void TQXMultiPage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && !FPageList.empty()) {
    // Where two slants overlap, the search from the left finds the left tab, which is also the one
    // painted on top among tabs that are not current.
    if (!FTabsHidden)
      for (int i = FFirstTab; i <= FLastTab && i < PageCount(); ++i)
        if (InsideOutline(DrawnOutline(i), X, Y)) {
          // Switching runs the page expressions and OnChange, which may free this control, so
          // nothing of it is touched before the watch is asked.
          TControlWatch watch(this);
          SetPageIndex(i);
          if (watch.Gone()) return;
          EnableButtons();
          DesignModified();
          return;
        }
    // At design time the scroll buttons are found here by position, while at run time their own
    // OnClick handlers do the scrolling.
    if (FButtonsShown && ComponentState().Contains(csDesigning))
      for (TSpeedButton* b : {FLeftButton, FRightButton})
        if (X >= b->Left() && X < b->Left() + b->Width() && Y >= b->Top() && Y < b->Top() + b->Height()) {
          ScrollBy(b == FRightButton ? 1 : -1);
          DesignModified();
          return;
        }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TQXMultiPage::DefaultHandler(TMessage& M) {
  // A control dropped on the multi-page at design time belongs on the current page. It is still
  // being inserted when this notice arrives, so the move is posted and happens later. Pages and
  // scroll buttons stay where they are.
  if (M.Msg == CM_CONTROLLISTCHANGE && M.LParam && ComponentState().Contains(csDesigning) && !Reading()) {
    auto* control = reinterpret_cast<TControl*>(M.WParam);
    if (!dynamic_cast<TXPage*>(control) && control != FLeftButton && control != FRightButton)
      PostMessage(Handle(), QXM_REPARENT, M.WParam, 0);
  } else if (M.Msg == QXM_REPARENT) {
    TCustomControl::DefaultHandler(M);
    auto* control = reinterpret_cast<TControl*>(M.WParam);
    // The control may have been freed since the message was posted. The pointer is therefore only
    // compared with the present children and used after a match.
    for (int i = 0; i < ControlCount(); ++i)
      if (Controls(i) == control && FPageIndex >= 0 && FPageIndex < PageCount()) {
        control->SetParent(FPageList[size_t(FPageIndex)]);
        return;
      }
    return;
  }
  TCustomControl::DefaultHandler(M);
}

QX_BEGIN_CLASS(TQXMultiPage, "QXMPage")
b.Property("Border", &TQXMultiPage::Border, &TQXMultiPage::SetBorder).NoDefault();
b.Property("Style", &TQXMultiPage::Style, &TQXMultiPage::SetStyle).NoDefault();
b.Property("TabSetSize", &TQXMultiPage::TabSetSize, &TQXMultiPage::SetTabSetSize).NoDefault();
// The list is not stored because the pages travel with the form as child components. ActivePage is
// left out too, as PageIndex already says which page it is.
b.Property("Pages", &TQXMultiPage::Pages, &TQXMultiPage::SetPages).Stored(false);
b.Property("TabSetShape", &TQXMultiPage::TabSetShape, &TQXMultiPage::SetTabSetShape).NoDefault();
b.Property("PageIndex", &TQXMultiPage::PageIndex, &TQXMultiPage::SetPageIndex).NoDefault();
b.Property("ActivePage", &TQXMultiPage::ActivePage, &TQXMultiPage::SetActivePage).Stored(false);
b.Property("PageChanged", &TQXMultiPage::PageChanged, &TQXMultiPage::SetPageChanged)
    .Stored(&TQXMultiPage::IsPageChangedStored);
b.Property("PageChanging", &TQXMultiPage::PageChanging, &TQXMultiPage::SetPageChanging)
    .Stored(&TQXMultiPage::IsPageChangingStored);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clBtnFace);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
b.Property("Moveable", &TQXMultiPage::Moveable, &TQXMultiPage::SetMoveable).Default(true);
b.Property("MultiLine", &TQXMultiPage::MultiLine, &TQXMultiPage::SetMultiLine).NoDefault();
b.Property("TabColor", &TQXMultiPage::TabColor, &TQXMultiPage::SetTabColor).Type(&TypeInfo_TColor).Default(clBtnShadow);
QX_END_CLASS(TQXMultiPage)

} // namespace qxforms
