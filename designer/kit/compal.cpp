/*
 * Shows the component classes of the current tab as a row of buttons, next to a pointer button and
 * two scroll buttons. AddClass files class and glyph names under a page; switching tabs or
 * scrolling leads to ShowButtons, which loads the page's pictures when needed and refills the same
 * set of buttons. A click stores the button index and the page, from which GetSelectedClass finds
 * the class and then returns to the pointer. FPages and the tabs run in parallel by index, and
 * FScrollOffset links a button's slot to a class on its page.
 */
#include "kit/compal.h"

#include <algorithm>
#include <cstring>

#include "rtl/sysutils.h"
#include "qxfw/rtintf.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TCompPalBtn, "CompPal")

QX_BEGIN_CLASS(TRTComponentPalette, "CompPal")
b.Property("BtnsTop", &TRTComponentPalette::BtnsTop, &TRTComponentPalette::SetBtnsTop).Default(0);
b.Property("BtnsSize", &TRTComponentPalette::BtnsSize, &TRTComponentPalette::SetBtnsSize).Default(25);
b.Property("ScrollBtnWidth", &TRTComponentPalette::ScrollBtnWidth, &TRTComponentPalette::SetScrollBtnWidth).Default(14);
b.Property("SideWidth", &TRTComponentPalette::SideWidth, &TRTComponentPalette::SetSideWidth).Default(10);
// The constructor makes eleven class buttons to agree with this default.
b.Property("MaxBtnNum", &TRTComponentPalette::MaxBtnNum, &TRTComponentPalette::SetMaxBtnNum).Default(11);
b.Property("BtnShowHint", &TRTComponentPalette::BtnShowHint, &TRTComponentPalette::SetBtnShowHint).Default(true);
b.Property("TabsHeight", &TRTComponentPalette::TabsHeight, &TRTComponentPalette::SetTabsHeight);
b.Event("OnChangeTab", &TRTComponentPalette::OnChangeTab);
b.Event("OnClickBtn", &TRTComponentPalette::OnClickBtn);
QX_END_CLASS(TRTComponentPalette)

TCompPalBtn::TCompPalBtn(TComponent* AOwner) : TRTSpeedButton(AOwner) {}

TRTComponentPalette::TRTComponentPalette(TComponent* AOwner) : TCustomTabControl(AOwner) {
  SetBounds(0, 0, 400, 60);
  for (int i = 0; i < 11; ++i) {
    TCompPalBtn* b = MakeButton(i);
    // One group for the class buttons and the pointer: pressing one releases the others, and one
    // of them stays down.
    b->SetGroupIndex(1);
    b->SetAllowAllUp(false);
    b->SetShowHint(FBtnShowHint);
    FClassButtons.push_back(b);
  }
  // The pointer and scroll buttons start as class buttons, then get their own click handler. If no
  // picture can be loaded, the text stands in for it.
  auto fixed = [&](const char* glyph, const char* fallback, TNotifyEvent click) {
    TCompPalBtn* b = MakeButton(0);
    std::string name = glyph;
    if (!LoadComponentGlyph(name, name, b->Glyph())) b->SetCaption(fallback);
    b->OnClick = click;
    b->SetVisible(true);
    return b;
  };
  FPointer = fixed("$POINTBMP", "^", TNotifyEvent::Bind<&TRTComponentPalette::PointerClick>(this));
  FPointer->SetGroupIndex(1);
  FPointer->SetAllowAllUp(false);
  FPointer->SetDown(true);
  FLeft = fixed("$LEFTBMP", "<", TNotifyEvent::Bind<&TRTComponentPalette::ScrollLeftClick>(this));
  FLeft->SetEnabled(false);
  FRight = fixed("$RIGHTBMP", ">", TNotifyEvent::Bind<&TRTComponentPalette::ScrollRightClick>(this));
  FRight->SetEnabled(false);
  // Has to come last, since it places the class buttons as well as the three fixed ones.
  ArrangePalette();
}

TRTComponentPalette::~TRTComponentPalette() = default;

TCompPalBtn* TRTComponentPalette::MakeButton(int Index) {
  auto* b = new TCompPalBtn(this);
  b->Index = Index;
  b->SetVisible(false);
  b->SetEnabled(Enabled());
  b->SetParent(this);
  b->OnClick = TNotifyEvent::Bind<&TRTComponentPalette::ClassButtonClick>(this);
  return b;
}

// Two button widths are left free before the first class button, for the pointer and the left
// scroll button. With size 25, side 10, scroll width 14 and eleven buttons, the pointer starts at
// 10, the left scroll button at 45, the class buttons run from 60 to 335, the right scroll button
// starts at 336 and the palette is 375 wide.
void TRTComponentPalette::ArrangePalette() {
  const int n = MaxBtnNum();
  const int top = TabsHeight() > FBtnsSize ? TabsHeight() + 5 : FBtnsTop;
  for (int i = 0; i < n; ++i) {
    TCompPalBtn* b = FClassButtons[size_t(i)];
    b->SetBounds((i + 2) * FBtnsSize + FSideWidth, top, FBtnsSize, FBtnsSize);
    b->OnClick = TNotifyEvent::Bind<&TRTComponentPalette::ClassButtonClick>(this);
    b->SetShowHint(FBtnShowHint);
  }
  int height = (TabsHeight() > FBtnsTop ? TabsHeight() + FBtnsSize : FBtnsTop + FBtnsSize) + FSideWidth;
  SetBounds(Left(), Top(), (n + 2) * FBtnsSize + 5 * FSideWidth, height);
  FPointer->SetBounds(FSideWidth, top, FBtnsSize, FBtnsSize);
  // The fixed buttons are numbered after the class buttons, so these indexes change with the
  // number of buttons.
  FPointer->Index = n;
  FLeft->SetBounds(FClassButtons[0]->Left() - FScrollBtnWidth - 1, top, FScrollBtnWidth, FBtnsSize);
  FLeft->Index = n + 1;
  FRight->SetBounds(FClassButtons[size_t(n - 1)]->Left() + FBtnsSize + 1, top, FScrollBtnWidth, FBtnsSize);
  FRight->Index = n + 2;
}

void TRTComponentPalette::SetBtnsTop(int V) {
  if (V <= 0 || V == FBtnsTop) return;
  FBtnsTop = V;
  ArrangePalette();
}

void TRTComponentPalette::SetBtnsSize(int V) {
  if (V <= 0 || V == FBtnsSize) return;
  FBtnsSize = V;
  ArrangePalette();
}

void TRTComponentPalette::SetScrollBtnWidth(int V) {
  // A scroll button must be narrower than a class button, or the left one would overlap the
  // pointer.
  if (V <= 0 || V >= FBtnsSize || V == FScrollBtnWidth) return;
  FScrollBtnWidth = V;
  ArrangePalette();
}

void TRTComponentPalette::SetSideWidth(int V) {
  if (V <= 0 || V == FSideWidth) return;
  FSideWidth = V;
  ArrangePalette();
}

void TRTComponentPalette::SetBtnShowHint(bool V) {
  if (V == FBtnShowHint) return;
  FBtnShowHint = V;
  ArrangePalette();
}

void TRTComponentPalette::SetTabsHeight(int16_t V) {
  if (V <= 0 || V == TabHeight()) return;
  SetTabHeight(V);
  ArrangePalette();
}

// At least one button must remain, because ArrangePalette reads the first and the last. Buttons
// are added and removed at the end, so indexes stay equal to positions. Change then refills the
// row, which also raises OnChangeTab.
void TRTComponentPalette::SetMaxBtnNum(int V) {
  if (V < 1 || V > 1024 || V == MaxBtnNum()) return;
  while (MaxBtnNum() < V) {
    TCompPalBtn* b = MakeButton(MaxBtnNum());
    b->SetGroupIndex(1);
    b->SetAllowAllUp(false);
    FClassButtons.push_back(b);
  }
  while (MaxBtnNum() > V) {
    FClassButtons.back()->Free();
    FClassButtons.pop_back();
  }
  ArrangePalette();
  Change();
}

std::string TRTComponentPalette::ClassHint(const std::string& ClassName) {
  std::string upper = UpperCase(ClassName);
  // TQXRPT has to be tried before TQX, or its RPT would stay in the hint. The prefixes match in
  // any case, so TQXTable becomes Table; a name without one of them loses just a leading capital
  // T, as TButton becomes Button.
  for (const char* prefix : {"TRPT", "TQXRPT", "TQX"})
    if (upper.rfind(prefix, 0) == 0) return ClassName.substr(std::strlen(prefix));
  if (!ClassName.empty() && ClassName[0] == 'T') return ClassName.substr(1);
  return ClassName;
}

// A class stands on one page at most: adding it under another page name moves it there. If it is
// already on the wanted page, its entry and glyph name stay as they are.
void TRTComponentPalette::AddClass(const std::string& PageName, TClass ComponentClass, const std::string& GlyphName) {
  if (PageName.empty() || !ComponentClass || FindRegisteredBaseClass(ComponentClass)) return;
  const std::string name = ComponentClass->ClassName();
  // The search goes through all pages without stopping early, as the wanted page and the one now
  // holding the class may differ.
  int target = -1, foundPage = -1, foundAt = -1;
  bool onTarget = false;
  for (int p = 0; p < int(FPages.size()); ++p) {
    bool isTarget = SameText(Tabs()->Get(p), PageName);
    if (isTarget) target = p;
    const auto& classes = FPages[size_t(p)].Classes;
    for (int i = 0; i < int(classes.size()); ++i)
      if (SameText(classes[size_t(i)], name)) {
        foundPage = p;
        foundAt = i;
        if (isTarget) onTarget = true;
      }
  }
  if (target < 0) {
    FPages.emplace_back();
    Tabs()->Add(PageName);
    target = int(FPages.size()) - 1;
    // The first page is shown as soon as it exists.
    if (TabIndex() < 0) SetTabIndex(0);
  }
  // A class found on a page is in FClasses already; moving it must not add it twice.
  if (foundPage < 0) FClasses.push_back(ComponentClass);
  if (!onTarget) {
    TPage& page = FPages[size_t(target)];
    // Names, glyph names and bitmaps are parallel lists, so they grow and shrink together at the
    // same index.
    page.Classes.push_back(name);
    page.GlyphNames.push_back(GlyphName);
    page.Glyphs.push_back(std::make_unique<TBitmap>());
    // Makes ShowButtons load the pictures of the whole page again, the new one included.
    page.Loaded = false;
    if (foundPage >= 0) {
      TPage& old = FPages[size_t(foundPage)];
      old.Classes.erase(old.Classes.begin() + foundAt);
      old.GlyphNames.erase(old.GlyphNames.begin() + foundAt);
      old.Glyphs.erase(old.Glyphs.begin() + foundAt);
      if (foundPage == CurrentPage()) ShowPageFromStart();
    }
  }
  if (target == CurrentPage()) ShowPageFromStart();
}

void TRTComponentPalette::ShowPageFromStart() {
  FScrollOffset = 0;
  int p = CurrentPage();
  int count = p >= 0 && p < int(FPages.size()) ? int(FPages[size_t(p)].Classes.size()) : 0;
  // Without a page or classes the last index is -1, which leaves the row blank.
  ShowButtons(0, count - 1);
}

// First and Last are class indexes, both included, and FScrollOffset must be set beforehand
// because it gives the slot. With 15 classes and 11 buttons, offset 2 asks for 2 to 14, is cut to
// 12 and enables the right scroll button; at offset 4 the rest fits and that button is disabled.
void TRTComponentPalette::ShowButtons(int First, int Last) {
  int p = CurrentPage();
  TPage* page = p >= 0 && p < int(FPages.size()) ? &FPages[size_t(p)] : nullptr;
  if (page && !page->Loaded) {
    for (size_t i = 0; i < page->Classes.size(); ++i) {
      std::string glyph = page->GlyphNames[i];
      LoadComponentGlyph(glyph, "$NULLBMP", page->Glyphs[i].get());
    }
    page->Loaded = true;
  }
  FLeft->SetEnabled(First >= 1);
  // Paint does nothing while this is set, so half-filled rows are not drawn. It is cleared on an
  // exception too, or the palette would stay unpainted.
  FUpdatingButtons = true;
  try {
    for (TCompPalBtn* b : FClassButtons) {
      b->SetVisible(false);
      b->SetShowHint(false);
      // Leaving the group comes first: a pressed button in a group that forbids all up would
      // ignore SetDown(false).
      b->SetGroupIndex(0);
      b->SetDown(false);
      TBitmap empty;
      b->SetGlyph(&empty);
      b->SetCaption("");
    }
    if (Last - First > MaxBtnNum() - 1) {
      Last = First + MaxBtnNum() - 1;
      FRight->SetEnabled(true);
    } else {
      FRight->SetEnabled(false);
    }
    if (page)
      for (int k = std::max(First, 0); k <= Last && k < int(page->Classes.size()); ++k) {
        int slot = k - FScrollOffset;
        if (slot < 0 || slot >= MaxBtnNum()) continue;
        TCompPalBtn* b = FClassButtons[size_t(slot)];
        b->SetVisible(true);
        b->SetHint(ClassHint(page->Classes[size_t(k)]));
        TBitmap* glyph = page->Glyphs[size_t(k)].get();
        b->SetGlyph(glyph);
        // Without a picture the button shows the start of its hint.
        if (glyph->GetEmpty()) b->SetCaption(b->Hint().substr(0, 3));
        b->SetShowHint(FBtnShowHint);
        b->SetGroupIndex(1);
      }
  } catch (...) {
    FUpdatingButtons = false;
    throw;
  }
  FUpdatingButtons = false;
  FPointer->SetDown(true);
  Invalidate();
}

// Changes the look alone; FSelection keeps its value.
void TRTComponentPalette::ResetSelection() { FPointer->SetDown(true); }

void TRTComponentPalette::PointerClick(TObject*) {
  if (OnClickBtn) OnClickBtn(this, "Cancel");
  FLastPage = CurrentPage();
  // -1 means that no class button is chosen.
  FSelection = -1;
}

void TRTComponentPalette::ScrollLeftClick(TObject*) {
  if (OnClickBtn) OnClickBtn(this, "Left");
  FLastPage = CurrentPage();
  FScrollOffset = std::max(0, FScrollOffset - 1);
  int p = CurrentPage();
  int count = p >= 0 && p < int(FPages.size()) ? int(FPages[size_t(p)].Classes.size()) : 0;
  ShowButtons(FScrollOffset, count - 1);
  FSelection = -1;
}

void TRTComponentPalette::ScrollRightClick(TObject*) {
  if (OnClickBtn) OnClickBtn(this, "Right");
  FLastPage = CurrentPage();
  // There is no upper limit here; ShowButtons disables the right button once the last class is
  // visible.
  FScrollOffset += 1;
  int p = CurrentPage();
  int count = p >= 0 && p < int(FPages.size()) ? int(FPages[size_t(p)].Classes.size()) : 0;
  ShowButtons(FScrollOffset, count - 1);
  FSelection = -1;
}

// Without a handler the choice stays stored until GetSelectedClass is called. With one, fetching
// the class resets the choice first, so the handler hears "Cancel" and then the class name.
void TRTComponentPalette::ClassButtonClick(TObject* Sender) {
  auto* b = dynamic_cast<TCompPalBtn*>(Sender);
  if (!b) return;
  FSelection = b->Index;
  FLastPage = CurrentPage();
  if (OnClickBtn) {
    TClass c = GetSelectedClass();
    OnClickBtn(this, c ? c->ClassName() : std::string());
  }
}

// Reading the selection also uses it up: a second call returns null until another class button is
// clicked. The page is the one of the click, and the scroll offset is added, so button 3 at offset
// 2 means class 5.
TClass TRTComponentPalette::GetSelectedClass() {
  TClass result = nullptr;
  if (FSelection >= 0 && FLastPage >= 0 && FLastPage < int(FPages.size())) {
    const auto& classes = FPages[size_t(FLastPage)].Classes;
    size_t at = size_t(FSelection + FScrollOffset);
    if (at < classes.size()) {
      const std::string& n = classes[at];
      auto it = std::find_if(FClasses.begin(), FClasses.end(), [&](TClass c) { return c->ClassName() == n; });
      if (it != FClasses.end()) result = *it;
    }
  }
  PointerClick(this);
  FPointer->SetDown(true);
  return result;
}

std::vector<std::string> TRTComponentPalette::PageClassNames(int Page) const {
  if (Page < 0 || Page >= int(FPages.size())) return {};
  return FPages[size_t(Page)].Classes;
}

bool TRTComponentPalette::PageGlyphsLoaded(int Page) const {
  return Page >= 0 && Page < int(FPages.size()) && FPages[size_t(Page)].Loaded;
}

// The handler can refuse the switch through its last argument; the tab then goes back to
// FLastPage, and neither the buttons nor the inherited Change are reached. FLastPage is updated
// after the handler, which needs the page being left.
void TRTComponentPalette::Change() {
  int now = CurrentPage();
  if (now < 0) return;
  bool can = true;
  if (OnChangeTab) OnChangeTab(this, FLastPage, now, can);
  if (!can) {
    SetTabIndex(FLastPage);
    return;
  }
  ShowPageFromStart();
  FSelection = -1;
  FLastPage = now;
  TCustomTabControl::Change();
}

void TRTComponentPalette::Paint() {
  if (FUpdatingButtons) return;
  ++FRepaints;
  TCustomTabControl::Paint();
}

void TRTComponentPalette::WndProc(TMessage& Message) {
  // The palette paints its whole client area: no erasing first.
  if (Message.Msg == WM_ERASEBKGND) {
    // A nonzero result tells Windows that the background has been dealt with, which avoids
    // flicker.
    Message.Result = 1;
    return;
  }
  TCustomTabControl::WndProc(Message);
}

} // namespace qxkit
