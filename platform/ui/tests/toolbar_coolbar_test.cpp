// Tool bars and cool bars: button layout and wrapping, check groups, drop-down menus, band
// rows, controls in bands, streaming, and a painted form with the list controls.
#include <gtest/gtest.h>

#include <memory>

#include "ui/headercontrol.h"
#include "ui/listview.h"
#include "ui/toolbar.h"
#include "ui/coolbar.h"
#include "qtevents.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "uitest.h"

namespace {
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
template <class T>
T* TextRoundTrip(T* c, std::string* Text = nullptr) {
  TStringStream bin;
  WriteComponentToStream(&bin, c);
  std::string text = qx::rtl::ObjectBinaryToText(bin.DataString());
  if (Text) *Text = text;
  TStringStream back(qx::rtl::ObjectTextToBinary(text));
  return dynamic_cast<T*>(ReadComponentFromStream(&back, nullptr));
}
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// A flat bar without edges, so that slots start at the client origin.
std::unique_ptr<TToolBar, FreeComponent> MakeBar(int Width, const std::vector<TToolButtonStyle>& Styles) {
  std::unique_ptr<TToolBar, FreeComponent> bar(new TToolBar(nullptr));
  bar->SetAlign(alNone);
  bar->SetFlat(true);
  bar->SetEdgeBorders(TEdgeBorders{});
  bar->SetBounds(0, 0, Width, 80);
  int n = 0;
  for (TToolButtonStyle s : Styles) {
    auto* b = new TToolButton(bar.get());
    b->SetName("ToolButton" + std::to_string(++n));
    b->SetStyle(s);
    if (s == tbsSeparator || s == tbsDivider) b->SetWidth(8);
    b->SetParent(bar.get());
  }
  return bar;
}
std::string Layout(TToolBar* bar) {
  std::string s;
  for (int i = 0; i < bar->ButtonCount(); ++i) {
    TControl* c = bar->Buttons(i);
    s += (i ? " " : "") + std::to_string(c->Left()) + "," + std::to_string(c->Top());
  }
  return s;
}
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> Colors, int W = 16, int H = 16) {
  auto b = std::make_unique<TBitmap>(W * int(Colors.size()), H);
  int x = 0;
  for (TColor c : Colors) {
    b->Canvas()->Brush().SetColor(c);
    b->Canvas()->FillRect(Rect(x, 0, x + W, H));
    b->Canvas()->Brush().SetColor(clWhite);
    b->Canvas()->FillRect(Rect(x + 4, 4, x + W - 4, H - 4));
    x += W;
  }
  return b;
}
} // namespace

TEST(ToolBar, ButtonsWrapAtSeparatorsThenAtButtons) {
  // Three buttons of 23 with an 8-pixel separator before the third, at several bar widths.
  struct Case {
    int width;
    bool separator;
    int indent;
    const char* layout;
    int rows;
  };
  const Case cases[] = {
      {200, true, 0, "0,0 23,0 46,0 54,0", 1},
      {77, true, 0, "0,0 23,0 46,0 54,0", 1}, // exactly wide enough
      {60, true, 0, "0,0 23,0 46,0 0,30", 2}, // the separator ends the row and adds its width
      {30, true, 0, "0,0 0,22 23,22 0,52", 3},
      {60, false, 0, "0,0 23,0 0,22", 2}, // no separator: the second button ends the row
      {60, false, 5, "5,0 28,0 5,22", 2},
      {10, false, 0, "0,0 0,22 0,44", 3}, // a button wider than the bar stays alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.width) + (c.separator ? " with separator" : ""));
    auto bar = c.separator ? MakeBar(c.width, {tbsButton, tbsButton, tbsSeparator, tbsButton})
                           : MakeBar(c.width, {tbsButton, tbsButton, tbsButton});
    bar->SetIndent(c.indent);
    EXPECT_EQ(Layout(bar.get()), c.layout);
    EXPECT_EQ(bar->RowCount(), c.rows);
  }
  // Without wrapping the rows end only where a button says so.
  auto bar = MakeBar(30, {tbsButton, tbsButton, tbsButton});
  bar->SetWrapable(false);
  for (int i = 0; i < 3; ++i) static_cast<TToolButton*>(bar->Buttons(i))->SetWrap(false);
  EXPECT_EQ(Layout(bar.get()), "0,0 23,0 46,0");
  static_cast<TToolButton*>(bar->Buttons(0))->SetWrap(true);
  EXPECT_EQ(Layout(bar.get()), "0,0 0,22 23,22");
  EXPECT_EQ(bar->RowCount(), 2);
  // A wider bar takes the buttons back into one row; sizes follow ButtonWidth and ButtonHeight.
  bar->SetWrapable(true);
  bar->SetWidth(300);
  EXPECT_EQ(bar->RowCount(), 1);
  bar->SetButtonWidth(30);
  bar->SetButtonHeight(25);
  EXPECT_EQ(Layout(bar.get()), "0,0 30,0 60,0");
  EXPECT_EQ(bar->Buttons(2)->Width(), 30);
  EXPECT_EQ(bar->Buttons(2)->Height(), 25);
}

TEST(ToolBar, DefaultsEdgesAutoSizeAndCaptions) {
  std::unique_ptr<TToolBar, FreeComponent> bar(new TToolBar(nullptr));
  EXPECT_EQ(bar->Align(), alTop);
  EXPECT_EQ(bar->Height(), 29);
  EXPECT_EQ(bar->ButtonWidth(), 23);
  EXPECT_EQ(bar->ButtonHeight(), 22);
  EXPECT_TRUE(bar->Wrapable());
  EXPECT_EQ(bar->EdgeBorders(), TEdgeBorders{ebTop});
  bar->SetBounds(0, 0, 60, 29);
  for (int i = 0; i < 3; ++i) (new TToolButton(bar.get()))->SetParent(bar.get());
  // A raised button bar starts 2 pixels down, below its 2-pixel top edge.
  EXPECT_EQ(bar->Buttons(0)->Top(), 4);
  EXPECT_EQ(bar->RowCount(), 2);
  bar->SetAutoSize(true);
  EXPECT_EQ(bar->Height(), 2 + 2 + 2 * 22);
  bar->SetFlat(true);
  EXPECT_EQ(bar->Height(), 2 + 2 * 22);
  bar->SetEdgeBorders(TEdgeBorders{});
  EXPECT_EQ(bar->Height(), 2 * 22);

  // Captions make the buttons as wide as the widest caption; a new caption measures again.
  bar->SetWidth(400);
  auto* b0 = static_cast<TToolButton*>(bar->Buttons(0));
  b0->SetCaption("A rather long caption");
  bar->SetShowCaptions(true);
  int wide = bar->ButtonWidth();
  EXPECT_GE(wide, bar->Canvas()->TextWidth("A rather long caption"));
  EXPECT_GT(bar->ButtonHeight(), 22 - 8);
  EXPECT_EQ(b0->Width(), wide);
  EXPECT_EQ(bar->Buttons(1)->Width(), wide);
  b0->SetCaption("Go");
  EXPECT_LT(bar->ButtonWidth(), wide);
  EXPECT_EQ(bar->Buttons(1)->Left(), bar->ButtonWidth());
}

TEST(ToolBar, CheckGroupsAndAllowAllUp) {
  // g1..g3 form a group, c4 is a check button of its own, g5 a group of one after it.
  auto bar = MakeBar(300, {tbsCheck, tbsCheck, tbsCheck, tbsCheck, tbsCheck});
  auto btn = [&](int i) { return static_cast<TToolButton*>(bar->Buttons(i)); };
  for (int i : {0, 1, 2, 4}) btn(i)->SetGrouped(true);
  auto downs = [&] {
    std::string s;
    for (int i = 0; i < 5; ++i) s += btn(i)->Down() ? "1" : "0";
    return s;
  };
  auto click = [&](int i) {
    btn(i)->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
    btn(i)->Perform(WM_LBUTTONUP, 0, At(3, 3));
  };
  struct Step {
    int click;
    bool allowAllUp;
    const char* downs;
  };
  const Step steps[] = {
      {0, false, "10000"}, {1, false, "01000"}, {1, false, "01000"}, // a group's down button stays down
      {3, false, "01010"}, {3, false, "01000"},                      // a lone check button toggles
      {4, false, "01001"},                                           // another group
      {2, true, "00101"},  {2, true, "00001"},                       // AllowAllUp lets it rise
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("click " + std::to_string(s.click));
    btn(s.click)->SetAllowAllUp(s.allowAllUp);
    click(s.click);
    EXPECT_EQ(downs(), s.downs);
  }
  // Down from the program also raises the others of the group.
  btn(0)->SetDown(true);
  btn(1)->SetDown(true);
  EXPECT_EQ(downs(), "01001");
  btn(1)->SetIndeterminate(true);
  EXPECT_FALSE(btn(1)->Down());
  EXPECT_TRUE(btn(1)->Indeterminate());
  // A release off the button does not click; one on the bottom edge does.
  int clicks = 0;
  auto* plain = new TToolButton(bar.get());
  plain->SetParent(bar.get());
  plain->OnClick = OnNotify([&](TObject*) { ++clicks; });
  plain->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  plain->Perform(WM_LBUTTONUP, 0, At(plain->Width(), 3));
  EXPECT_EQ(clicks, 0);
  plain->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  plain->Perform(WM_LBUTTONUP, 0, At(3, plain->Height()));
  EXPECT_EQ(clicks, 1);
  plain->SetEnabled(false);
  plain->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
  plain->Perform(WM_LBUTTONUP, 0, At(3, 3));
  EXPECT_EQ(clicks, 1);
}

TEST(ToolBar, DropdownButtonShowsItsMenu) {
  TFormFixture f;
  auto bar = MakeBar(300, {tbsButton, tbsDropDown});
  bar->SetParent(f.form);
  auto* dd = static_cast<TToolButton*>(bar->Buttons(1));
  EXPECT_EQ(dd->Width(), 23 + 14); // the arrow part
  auto* menu = new TPopupMenu(f.form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("Choice");
  menu->Items()->Add(item);
  dd->SetDropdownMenu(menu);
  std::vector<TPoint> shown;
  PopupTrackHook = [&](TPopupMenu* m, int X, int Y) -> UINT {
    EXPECT_EQ(m, menu);
    shown.push_back({X, Y});
    return 0;
  };
  int clicks = 0;
  dd->OnClick = OnNotify([&](TObject*) { ++clicks; });
  // The arrow part shows the menu under the button; the face part clicks.
  dd->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(dd->Width() - 5, 5));
  dd->Perform(WM_LBUTTONUP, 0, At(dd->Width() - 5, 5));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], dd->ClientToScreen({0, dd->Height()}));
  EXPECT_EQ(menu->PopupComponent, dd);
  EXPECT_EQ(clicks, 0);
  dd->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  dd->Perform(WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(shown.size(), 1u);
  // A freed menu is forgotten.
  menu->Free();
  EXPECT_EQ(dd->DropdownMenu(), nullptr);
  EXPECT_FALSE(dd->CheckMenuDropdown());
  PopupTrackHook = nullptr;
  // A button tied to a menu item takes its caption and clicks it.
  auto* mi = new TMenuItem(f.form);
  mi->SetCaption("Open");
  int itemClicks = 0;
  mi->OnClick = OnNotify([&](TObject*) { ++itemClicks; });
  auto* b0 = static_cast<TToolButton*>(bar->Buttons(0));
  b0->SetMenuItem(mi);
  EXPECT_EQ(b0->Caption(), "Open");
  b0->Click();
  EXPECT_EQ(itemClicks, 1);
  bar->SetParent(nullptr);
}

TEST(ToolBar, ButtonOrderMovesAndRemoval) {
  auto bar = MakeBar(300, {tbsButton, tbsButton, tbsButton, tbsButton});
  auto name = [&](int i) { return bar->Buttons(i)->Name(); };
  TControl* b3 = bar->Buttons(2);
  // Moved onto the left part of the first button, the third becomes the first.
  b3->SetLeft(-2);
  EXPECT_EQ(name(0), "ToolButton3");
  EXPECT_EQ(name(1), "ToolButton1");
  EXPECT_EQ(Layout(bar.get()), "0,0 23,0 46,0 69,0");
  EXPECT_EQ(b3->Left(), 0);
  // ReorderButton: places right after a control keep the order; beyond the end moves last.
  EXPECT_FALSE(bar->ReorderButton(0, 1, 0));
  EXPECT_TRUE(bar->ReorderButton(0, 200, 0));
  EXPECT_EQ(name(3), "ToolButton3");
  EXPECT_THROW(bar->Buttons(4), EListError);
  // A control that leaves frees its slot; the rest close up.
  bar->Buttons(0)->Free();
  EXPECT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(Layout(bar.get()), "0,0 23,0 46,0");
  // A hidden button takes no room; a separator keeps the width it is given.
  bar->Buttons(0)->SetVisible(false);
  EXPECT_EQ(bar->Buttons(1)->Left(), 0);
  auto* sep = static_cast<TToolButton*>(bar->Buttons(2));
  sep->SetStyle(tbsSeparator);
  sep->SetWidth(12);
  EXPECT_EQ(sep->Width(), 12);
  EXPECT_EQ(sep->ToolBar(), bar.get());
  // Other windowed controls take a slot of their own width.
  auto* box = new TCustomControl(bar.get());
  box->SetBounds(0, 0, 50, 16);
  box->SetParent(bar.get());
  EXPECT_EQ(bar->ButtonCount(), 4);
  EXPECT_EQ(box->Left(), 23 + 12);
  EXPECT_EQ(box->Top(), 3); // centred in the 22-pixel row
}

TEST(ToolBar, AcceleratorsAndVerticalBars) {
  auto bar = MakeBar(300, {tbsButton, tbsButton, tbsButton, tbsButton});
  auto* open = static_cast<TToolButton*>(bar->Buttons(0));
  auto* save = static_cast<TToolButton*>(bar->Buttons(1));
  open->SetCaption("&Open");
  save->SetCaption("&Save");
  std::vector<std::string> clicked;
  open->OnClick = OnNotify([&](TObject*) { clicked.push_back("open"); });
  save->OnClick = OnNotify([&](TObject*) { clicked.push_back("save"); });
  EXPECT_EQ(bar->Perform(CM_DIALOGCHAR, 's', 0), 1);
  EXPECT_EQ(bar->Perform(CM_DIALOGCHAR, 'O', 0), 1);
  EXPECT_EQ(bar->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  save->SetEnabled(false);
  EXPECT_EQ(bar->Perform(CM_DIALOGCHAR, 'S', 0), 0);
  EXPECT_EQ(clicked, (std::vector<std::string>{"save", "open"}));
  // Aligned to the side, the bar takes the narrowest width whose rows fit its height.
  bar->SetAlign(alLeft);
  bar->SetAutoSize(true);
  EXPECT_EQ(Layout(bar.get()), "0,0 23,0 0,22 23,22");
  EXPECT_EQ(bar->Width(), 46);
  bar->SetHeight(100);
  EXPECT_EQ(Layout(bar.get()), "0,0 0,22 0,44 0,66");
  EXPECT_EQ(bar->Width(), 23);
}

TEST(ToolBar, DesignTimeSizesAndHiddenButtons) {
  auto bar = MakeBar(300, {tbsButton, tbsButton, tbsDropDown});
  bar->Buttons(0)->SetVisible(false);
  EXPECT_EQ(Layout(bar.get()), "0,0 0,0 23,0"); // the hidden button takes no room at run time
  bar->SetDesigning(true);
  bar->UpdateLayout();
  EXPECT_EQ(Layout(bar.get()), "0,0 23,0 46,0"); // in the designer every button shows
  // Sizing a button in the designer sizes them all; a drop-down button keeps its arrow part.
  bar->Buttons(1)->SetWidth(30);
  EXPECT_EQ(bar->ButtonWidth(), 30);
  EXPECT_EQ(bar->Buttons(0)->Width(), 30);
  EXPECT_EQ(bar->Buttons(2)->Width(), 30 + 14);
  bar->Buttons(2)->SetHeight(28);
  EXPECT_EQ(bar->ButtonHeight(), 28);
  bar->Buttons(2)->SetWidth(60);
  EXPECT_EQ(bar->ButtonWidth(), 46);
  // At run time a button keeps the bar's size.
  bar->SetDesigning(false);
  bar->Buttons(1)->SetWidth(10);
  EXPECT_EQ(bar->Buttons(1)->Width(), 46);
}

TEST(ToolBar, StreamsButtonsInBarOrder) {
  auto bar = MakeBar(300, {tbsButton, tbsCheck, tbsSeparator, tbsDropDown});
  bar->SetName("ToolBar1");
  bar->SetShowCaptions(true);
  bar->SetIndent(4);
  auto* chk = static_cast<TToolButton*>(bar->Buttons(1));
  chk->SetGrouped(true);
  chk->SetDown(true);
  chk->SetImageIndex(2);
  chk->SetCaption("Bold");
  chk->SetHint("Bold text");
  bar->ReorderButton(3, -5, 0); // the drop-down button first
  std::string text;
  std::unique_ptr<TToolBar, FreeComponent> copy(TextRoundTrip(bar.get(), &text));
  ASSERT_TRUE(copy) << text;
  EXPECT_NE(text.find("Style = tbsDropDown"), std::string::npos) << text;
  ASSERT_EQ(copy->ButtonCount(), 4);
  std::string order;
  for (int i = 0; i < 4; ++i) order += copy->Buttons(i)->Name() + " ";
  EXPECT_EQ(order, "ToolButton4 ToolButton1 ToolButton2 ToolButton3 ");
  auto* c2 = static_cast<TToolButton*>(copy->Buttons(2));
  EXPECT_TRUE(c2->Down());
  EXPECT_TRUE(c2->Grouped());
  EXPECT_EQ(c2->ImageIndex(), 2);
  EXPECT_EQ(c2->Caption(), "Bold");
  EXPECT_EQ(c2->Style(), tbsCheck);
  EXPECT_EQ(static_cast<TToolButton*>(copy->Buttons(3))->Style(), tbsSeparator);
  EXPECT_TRUE(copy->ShowCaptions());
  EXPECT_EQ(copy->Indent(), 4);
  EXPECT_EQ(copy->Buttons(0)->Left(), 4);
  EXPECT_EQ(copy->Buttons(1)->Left(), copy->Buttons(0)->Width() + 4);
}

// ---- Cool bar -------------------------------------------------------------------------------------

namespace {
std::unique_ptr<TCoolBar, FreeComponent> MakeCool(int Width) {
  std::unique_ptr<TCoolBar, FreeComponent> bar(new TCoolBar(nullptr));
  bar->SetAlign(alNone);
  bar->SetEdgeBorders(TEdgeBorders{});
  bar->SetBounds(0, 0, Width, 75);
  return bar;
}
std::string R(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}
} // namespace

TEST(CoolBar, BandsFormRows) {
  auto bar = MakeCool(300);
  bar->SetFixedOrder(true); // the first band has no gripper
  for (auto [w, brk] : {std::pair{100, true}, {120, false}, {150, false}}) {
    TCoolBand* b = bar->Bands()->Add();
    b->SetWidth(w);
    b->SetBreak(brk);
  }
  TCoolBands* bands = bar->Bands();
  // The third band does not fit and starts a row of its own; the last band of a row reaches the edge.
  EXPECT_EQ(R(bands->Items(0)->BandRect()), "0,0,100,25");
  EXPECT_EQ(R(bands->Items(1)->BandRect()), "102,0,300,25");
  EXPECT_EQ(R(bands->Items(2)->BandRect()), "0,27,300,52");
  EXPECT_EQ(bar->RowCount(), 2);
  bar->SetWidth(500);
  EXPECT_EQ(bar->RowCount(), 1);
  EXPECT_EQ(R(bands->Items(2)->BandRect()), "224,0,500,25");
  bands->Items(1)->SetBreak(true);
  EXPECT_EQ(R(bands->Items(1)->BandRect()), "0,27,120,52");
  EXPECT_EQ(R(bands->Items(2)->BandRect()), "122,27,500,52");
  // Without band borders the rows and bands touch; AutoSize takes the rows' height.
  bar->SetBandBorderStyle(bsNone);
  EXPECT_EQ(R(bands->Items(1)->BandRect()), "0,25,120,50");
  bar->SetAutoSize(true);
  EXPECT_EQ(bar->Height(), 50);
  bands->Items(2)->SetMinHeight(40);
  EXPECT_EQ(bar->Height(), 65);
  bands->Items(1)->SetVisible(false);
  EXPECT_EQ(bar->Height(), 40);
  EXPECT_TRUE(IsRectEmpty(bands->Items(1)->BandRect()));
  // Header sizes: gripper, text and image before the child area.
  EXPECT_EQ(bands->Items(0)->HeaderSize(), 4);
  EXPECT_EQ(bands->Items(2)->HeaderSize(), 4 + 9);
  bands->Items(2)->SetText("Links");
  EXPECT_EQ(bands->Items(2)->HeaderSize(), 4 + 9 + bar->Canvas()->TextWidth("Links"));
  bar->SetShowText(false);
  EXPECT_EQ(bands->Items(2)->HeaderSize(), 4 + 9);
  // FixedSize clears Break; a horizontal-only band hides on a vertical bar.
  bands->Items(2)->SetFixedSize(true);
  EXPECT_FALSE(bands->Items(2)->Break());
  bands->Items(0)->SetHorizontalOnly(true);
  bar->SetAlign(alLeft);
  EXPECT_TRUE(bar->Vertical());
  EXPECT_FALSE(bands->Items(0)->Visible());
  bar->SetAlign(alTop);
  EXPECT_FALSE(bar->Vertical());
  EXPECT_TRUE(bands->Items(0)->Visible());
}

TEST(CoolBar, VerticalBarLaysBandsDownwards) {
  auto bar = MakeCool(300);
  TCoolBand* a = bar->Bands()->Add();
  a->SetWidth(40);
  TCoolBand* b = bar->Bands()->Add();
  b->SetWidth(30);
  b->SetBreak(false);
  TCoolBand* c = bar->Bands()->Add();
  c->SetWidth(20);
  bar->SetAlign(alLeft);
  ASSERT_TRUE(bar->Vertical());
  // Rows become columns; a band's width runs down the bar, the last one to the bottom.
  EXPECT_EQ(R(a->BandRect()), "0,0,25,40");
  EXPECT_EQ(R(b->BandRect()), "0,42,25,75");
  EXPECT_EQ(R(c->BandRect()), "27,0,52,75");
  bar->SetAutoSize(true);
  EXPECT_EQ(bar->Width(), 52);
  EXPECT_EQ(bar->Height(), 75);
}

TEST(CoolBar, ControlsGetBandsAndFollowThem) {
  TFormFixture f;
  auto bar = MakeCool(300);
  bar->SetParent(f.form);
  auto* edit = new TEdit(f.form);
  edit->SetBounds(0, 0, 120, 21);
  edit->SetParent(bar.get());
  ASSERT_EQ(bar->Bands()->Count(), 1);
  TCoolBand* band = bar->Bands()->Items(0);
  EXPECT_EQ(band->Control(), edit);
  EXPECT_EQ(band->MinHeight(), 21);
  int hdr = band->HeaderSize();
  EXPECT_EQ(band->Width(), hdr + 120 + 4);
  // The control sits after the header, as wide as the band leaves it (the last band: to the edge).
  EXPECT_EQ(edit->Left(), hdr);
  EXPECT_EQ(edit->Width(), 300 - hdr - 4);
  EXPECT_EQ(edit->Height(), 21);
  // A second control: a second band; giving the first band's control to another band moves it.
  auto* box = new TCustomControl(f.form);
  box->SetBounds(0, 0, 60, 30);
  box->SetParent(bar.get());
  ASSERT_EQ(bar->Bands()->Count(), 2);
  TCoolBand* second = bar->Bands()->Items(1);
  second->SetControl(edit);
  EXPECT_EQ(band->Control(), nullptr);
  EXPECT_EQ(second->Control(), edit);
  band->SetControl(box);
  // Hiding a band hides its control; a control that leaves takes its band along.
  band->SetVisible(false);
  EXPECT_FALSE(box->Visible());
  box->SetParent(f.form);
  EXPECT_EQ(bar->Bands()->Count(), 1);
  edit->Free();
  EXPECT_EQ(bar->Bands()->Count(), 0);
  bar->SetParent(nullptr);
}

TEST(CoolBar, GripperDragSizesTheBandBefore) {
  auto bar = MakeCool(400);
  int changes = 0;
  bar->OnChange = OnNotify([&](TObject*) { ++changes; });
  TCoolBand* a = bar->Bands()->Add();
  a->SetWidth(100);
  TCoolBand* b = bar->Bands()->Add();
  b->SetWidth(100);
  b->SetBreak(false);
  TRect g = b->BandRect();
  ASSERT_EQ(g.Left, 102);
  EXPECT_EQ(bar->BandAtGripper({g.Left + 3, 5}), b);
  EXPECT_EQ(bar->BandAtGripper({g.Left + 30, 5}), nullptr);
  bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(g.Left + 3, 5));
  bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(g.Left + 43, 5));
  bar->Perform(WM_LBUTTONUP, 0, At(g.Left + 43, 5));
  EXPECT_EQ(a->Width(), 140);
  EXPECT_EQ(b->BandRect().Left, 142);
  EXPECT_EQ(changes, 1);
  // Not smaller than its header and minimum width.
  a->SetMinWidth(50);
  bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(145, 5));
  bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(0, 5));
  bar->Perform(WM_LBUTTONUP, 0, At(0, 5));
  EXPECT_EQ(a->Width(), a->HeaderSize() + 50);
}

TEST(CoolBar, StreamsBandsWithTheirControls) {
  std::unique_ptr<TCoolBar, FreeComponent> bar(new TCoolBar(nullptr));
  bar->SetName("CoolBar1");
  bar->SetBounds(0, 0, 400, 75);
  auto* edit = new TEdit(bar.get());
  edit->SetName("Edit1");
  edit->SetBounds(0, 0, 100, 21);
  edit->SetParent(bar.get());
  TCoolBand* b = bar->Bands()->Items(0);
  b->SetText("Address");
  b->SetBreak(false);
  b->SetColor(clYellow);
  TCoolBand* plain = bar->Bands()->Add();
  plain->SetMinHeight(30);
  plain->SetImageIndex(2);
  bar->SetFixedOrder(true);
  bar->SetShowText(false);
  std::string text;
  std::unique_ptr<TCoolBar, FreeComponent> copy(TextRoundTrip(bar.get(), &text));
  ASSERT_TRUE(copy) << text;
  EXPECT_NE(text.find("Control = Edit1"), std::string::npos) << text;
  EXPECT_EQ(text.find("Color = clBtnFace"), std::string::npos) << text; // parent colours are not stored
  ASSERT_EQ(copy->Bands()->Count(), 2);
  TCoolBand* c0 = copy->Bands()->Items(0);
  EXPECT_EQ(c0->Text(), "Address");
  EXPECT_FALSE(c0->Break());
  EXPECT_EQ(c0->Color(), clYellow);
  EXPECT_FALSE(c0->ParentColor());
  ASSERT_NE(c0->Control(), nullptr);
  EXPECT_EQ(c0->Control()->Name(), "Edit1");
  EXPECT_EQ(c0->Width(), b->Width());
  EXPECT_EQ(copy->Bands()->Items(1)->MinHeight(), 30);
  EXPECT_EQ(copy->Bands()->Items(1)->ImageIndex(), 2);
  EXPECT_TRUE(copy->Bands()->Items(1)->ParentColor());
  EXPECT_TRUE(copy->FixedOrder());
  EXPECT_FALSE(copy->ShowText());
  EXPECT_EQ(c0->Control()->Left(), 2 + c0->HeaderSize()); // inside the bar's edge
}

// ---- A form with the list controls, painted -----------------------------------------------------

TEST(ListControlsShowcase, FormPaints) {
  TFormFixture f(480, 330);
  TForm* form = f.form;
  form->SetCaption("Lists and bars");
  auto* images = new TImageList(form);
  auto strip = Strip({clRed, clGreen, clBlue, clOlive, clPurple});
  images->AddMasked(strip.get(), clWhite);

  auto* cool = new TCoolBar(form);
  cool->SetAutoSize(true);
  cool->SetImages(images);
  cool->SetParent(form);
  auto* tools = new TToolBar(form);
  tools->SetImages(images);
  tools->SetFlat(true);
  tools->SetEdgeBorders(TEdgeBorders{});
  tools->SetBounds(0, 0, 200, 24);
  for (int i = 0; i < 5; ++i) {
    auto* b = new TToolButton(form);
    b->SetImageIndex(i);
    if (i == 2) {
      b->SetStyle(tbsDivider);
      b->SetWidth(8);
    }
    if (i == 3) {
      b->SetStyle(tbsCheck);
      b->SetDown(true);
    }
    b->SetParent(tools);
  }
  tools->SetParent(cool);
  auto* edit = new TEdit(form);
  edit->SetText("https://example.invalid/");
  edit->SetBounds(0, 0, 150, 21);
  edit->SetParent(cool);
  cool->Bands()->Items(1)->SetText("Address");
  cool->Bands()->Items(1)->SetImageIndex(1);

  auto* header = new THeaderControl(form);
  for (auto [t, w] : {std::pair{"Name", 150}, {"Amount", 90}, {"Date", 120}}) {
    TCustomHeaderSection* s = header->Sections()->Add();
    s->SetText(t);
    s->SetWidth(w);
  }
  header->Sections()->Items(1)->SetAlignment(taRightJustify);
  header->SetParent(form);

  auto* list = new TListView(form);
  list->SetAlign(alClient);
  list->SetViewStyle(vsReport);
  list->SetSmallImages(images);
  list->SetGridLines(true);
  list->SetRowSelect(true);
  list->SetHideSelection(false);
  list->SetCheckboxes(true);
  for (auto [t, w] : {std::pair{"Customer", 160}, {"City", 120}, {"Balance", 90}}) {
    TListColumn* c = list->Columns()->Add();
    c->SetCaption(t);
    c->SetWidth(w);
  }
  list->Columns()->Items(2)->SetAlignment(taRightJustify);
  const char* rows[][3] = {{"Ackermann GmbH", "Bremen", "1,250.00"},
                           {"Berger & Co", "Linz", "310.40"},
                           {"Costa Lda", "Porto", "-75.10"},
                           {"Dupont SA", "Lyon", "9,020.00"}};
  int n = 0;
  for (auto& r : rows) {
    TListItem* i = list->Items()->Add();
    i->SetCaption(r[0]);
    i->SubItems()->Add(r[1]);
    i->SubItems()->Add(r[2]);
    i->SetImageIndex(n % 5);
    i->SetChecked(n % 2 == 0);
    ++n;
  }
  list->Items()->Item(1)->SetSelected(true);
  list->SetParent(form);
  form->Show();
  EXPECT_EQ(cool->Top(), 0);
  EXPECT_EQ(header->Top(), cool->Height());
  EXPECT_EQ(list->Top(), cool->Height() + header->Height());
  QWidget* w = WidgetOf(form);
  ASSERT_NE(w, nullptr);
  QImage shot = w->grab().toImage();
  QString path = QString::fromStdString(qx::test::PicturePath("ui_lists.png"));
  EXPECT_TRUE(shot.save(path));
  // The selected row is painted in the highlight colour.
  TRect sel = list->Items()->Item(1)->DisplayRect(drBounds);
  QColor c = shot.pixelColor(list->Left() + sel.Left + 200, list->Top() + sel.Top + 2);
  EXPECT_EQ(c, QColor::fromRgb(ColorToRGB(clHighlight) & 0xFF, (ColorToRGB(clHighlight) >> 8) & 0xFF,
                               (ColorToRGB(clHighlight) >> 16) & 0xFF));
}
