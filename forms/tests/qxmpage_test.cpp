// Multi-page control: its first page, tab geometry, the scroll decision, page
// switching with its expressions, deleting pages, and design-state drops.
#include "forms/qxmpage.h"

#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "formstest.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

using namespace qxforms;
using formstest::Host;
using formstest::TCountingDesigner;

namespace {

// Checks how a multi-page control lays out its tabs, scrolls them and moves between pages. Most
// tests use the fixture's plain form, while the one about expressions makes a form of its own with
// the engine behind it. Geometry is compared after RefreshTab, which works out the outlines, the
// visible range and the scroll buttons from the page titles and the bounds. Adding a page also
// makes it the current one, so a test that needs another page selects it first.
class MultiPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, 500, 300);
    mp = new TQXMultiPage(form);
    mp->SetParent(form);
  }
  void TearDown() override {
    form->SetDesigner(nullptr);
    form->Free();
  }
  // Measures with the control's own font, so that the expected tab widths agree with what the
  // control works out.
  int TextWidth(const std::string& s) {
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(mp->Font());
    return scratch.Canvas()->TextWidth(s);
  }
  TForm* form = nullptr;
  TQXMultiPage* mp = nullptr;
};

TEST_F(MultiPageTest, NewControlHasOneDefaultPage) {
  EXPECT_EQ(mp->PageCount(), 1);
  EXPECT_EQ(mp->Pages()->Get(0), "Default");
  EXPECT_EQ(mp->ActivePage(), "Default");
  EXPECT_EQ(mp->Style(), spDown);
  EXPECT_EQ(mp->TabSetShape(), shTriangle);
  EXPECT_EQ(mp->TabSetSize(), 25);
  EXPECT_TRUE(mp->GetPage(0)->Visible());
  EXPECT_EQ(mp->Width(), 350);
  EXPECT_EQ(mp->Height(), 150);
}

TEST_F(MultiPageTest, TabGeometry) {
  mp->Pages()->Add("Orders");
  mp->RefreshTab();
  // With a text 40 pixels wide, a triangle tab has w0 = 50 and its corners at x = 10, 17, 67 and
  // 74, and the next tab begins at 67. A rectangle has slant 0 and w0 = 60, so its corners are at
  // 10, 10, 70 and 70 and the next tab begins at 70.
  struct Case {
    TTabSetShape shape;
    TTabSetPos pos;
    int slant, extra;
  } cases[] = {{shTriangle, spDown, 7, 10}, {shRectangle, spDown, 0, 20}, {shTriangle, spUp, 7, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.shape) * 10 + int(c.pos));
    mp->SetTabSetShape(c.shape);
    mp->SetStyle(c.pos);
    mp->RefreshTab();
    EXPECT_EQ(mp->Slant(), c.slant);
    EXPECT_EQ(mp->TabHeight(), 23);
    const auto& o = mp->Outlines();
    ASSERT_EQ(o.size(), 2u);
    // Outlines start at y = 0 on the edge next to the page and grow away from it: downwards for
    // tabs below, upwards and so negative for tabs above.
    const int h = c.pos == spDown ? 23 : -23;
    const int w0 = TextWidth("Default") + c.extra;
    EXPECT_EQ(o[0][0], Point(10, 0));
    EXPECT_EQ(o[0][1], Point(10 + c.slant, h));
    EXPECT_EQ(o[0][2], Point(10 + c.slant + w0, h));
    EXPECT_EQ(o[0][3], Point(10 + w0 + 2 * c.slant, 0));
    // The next tab starts under the previous one's top-right corner: triangles overlap by the slant.
    EXPECT_EQ(o[1][0].X, o[0][2].X);
  }
  // Tabs below: the tab strip takes the bottom TabSetSize pixels inside the frame.
  mp->SetStyle(spDown);
  EXPECT_EQ(mp->TabSetRect().Bottom - mp->TabSetRect().Top, 25);
  // The page area and the tab strip share an edge, with no gap or overlap.
  EXPECT_EQ(mp->PageRect().Bottom, mp->TabSetRect().Top);
  mp->SetStyle(spUp);
  EXPECT_EQ(mp->PageRect().Top, mp->TabSetRect().Bottom);
}

TEST_F(MultiPageTest, ScrollButtonsWhenTabsDoNotFit) {
  mp->SetBounds(0, 0, 200, 150);
  mp->Pages()->Clear();
  for (const char* t : {"First customer page", "Second customer page", "Third customer page"}) mp->Pages()->Add(t);
  mp->RefreshTab();
  EXPECT_TRUE(mp->ScrollButtonsShown());
  EXPECT_EQ(mp->FirstVisibleTab(), 0);
  // At least the last of the three tabs is out of view, which is why the right button starts
  // enabled.
  EXPECT_LT(mp->LastVisibleTab(), 2);
  EXPECT_FALSE(mp->LeftButton()->Enabled());
  EXPECT_TRUE(mp->RightButton()->Enabled());
  EXPECT_EQ(mp->RightButton()->Left(), mp->TabSetRect().Right - 16);
  // Scrolling right until the last tab is in view disables the right button.
  for (int i = 0; i < 3 && mp->RightButton()->Enabled(); ++i) mp->RightButton()->Click();
  EXPECT_EQ(mp->LastVisibleTab(), 2);
  EXPECT_FALSE(mp->RightButton()->Enabled());
  EXPECT_TRUE(mp->LeftButton()->Enabled());

  // Everything fits in a wide control: no buttons, and they wait out of sight.
  mp->SetBounds(0, 0, 480, 150);
  // The clicks scroll back towards the first tab before the layout is worked out again for the
  // wide control.
  mp->LeftButton()->Click();
  mp->LeftButton()->Click();
  mp->RefreshTab();
  EXPECT_FALSE(mp->ScrollButtonsShown());
  EXPECT_EQ(mp->LeftButton()->Left(), -40);
}

TEST_F(MultiPageTest, SingleTabTooWideIsNotDrawn) {
  mp->SetBounds(0, 0, 120, 150);
  mp->Pages()->Clear();
  mp->Pages()->Add("A title far too wide for this control");
  mp->Pages()->Add("Another title just as wide as that");
  mp->RefreshTab();
  // One tab always counts as visible, even when it does not fit. TabsHidden is what tells that it
  // is not drawn.
  EXPECT_EQ(mp->FirstVisibleTab(), mp->LastVisibleTab());
  EXPECT_TRUE(mp->ScrollButtonsShown());
  EXPECT_TRUE(mp->TabsHidden());
}

TEST_F(MultiPageTest, SwitchingRunsTheExpressionsOutsideDesign) {
  formstest::RequireEngine();
  Host().Sources["MPG.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
  auto* qform = NewObject<TQXForm>(nullptr);
  qform->SetStoreName("Mpg");
  auto* m = new TQXMultiPage(qform);
  m->SetParent(qform);
  m->Pages()->Add("Two");
  m->Pages()->Add("Three");
  // Selected before the two expressions are set, so this switch prints nothing. It is needed
  // because the added pages had moved the current page.
  m->SetPageIndex(0);
  m->PageChanging()->SetSource("Note(1)");
  m->PageChanged()->SetSource("Note(2)");
  Host().Printed.clear();
  m->SetPageIndex(2);
  // PageChanging runs before PageChanged.
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(m->ActivePage(), "Three");
  EXPECT_TRUE(m->GetPage(2)->Visible());
  EXPECT_FALSE(m->GetPage(0)->Visible());
  // Out of range, or the same page: nothing runs and nothing changes.
  Host().Printed.clear();
  m->SetPageIndex(3);
  m->SetPageIndex(2);
  m->SetActivePage("Nowhere");
  EXPECT_EQ(m->PageIndex(), 2);
  EXPECT_TRUE(Host().Printed.empty());
  m->NextPage();
  // The last page has no next one, and the index does not wrap round to 0.
  EXPECT_EQ(m->PageIndex(), 2);
  m->PriorPage();
  EXPECT_EQ(m->PageIndex(), 1);

  // In design state a click on a tab switches without the expressions and marks the form modified.
  TCountingDesigner designer;
  qform->SetDesigner(&designer);
  m->SetDesigning(true);
  m->SetBounds(0, 0, 400, 150);
  m->RefreshTab();
  Host().Printed.clear();
  // A copy, so the click position does not depend on outlines worked out anew. Halfway between its
  // two outer corners is a point inside the first tab at any text width.
  const TTabOutline first = m->Outlines()[0];
  const int x = (first[1].X + first[2].X) / 2;
  const int y = m->TabSetRect().Top + 10;
  m->Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
  EXPECT_EQ(m->PageIndex(), 0);
  EXPECT_TRUE(Host().Printed.empty());
  EXPECT_GT(designer.modified, 0);
  qform->SetDesigner(nullptr);
  qform->Free();
}

TEST_F(MultiPageTest, DeletingAndErrors) {
  mp->Pages()->Add("Two");
  mp->Pages()->Add("Three");
  mp->SetPageIndex(0);
  mp->Pages()->Delete(0);
  // The page after the deleted one takes over its index, so index 0 now means "Two", which must
  // also become visible.
  EXPECT_EQ(mp->PageIndex(), 0);
  EXPECT_EQ(mp->ActivePage(), "Two");
  EXPECT_TRUE(mp->GetPage(0)->Visible());
  EXPECT_FALSE(mp->GetPage(1)->Visible());
  try {
    mp->GetPage(2);
    FAIL() << "no error";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Page Object Error!"); }
  // Moving exchanges the two pages and the current page follows its page.
  mp->Pages()->Move(0, 1);
  EXPECT_EQ(mp->Pages()->Get(0), "Three");
  EXPECT_EQ(mp->ActivePage(), "Two");
}

TEST_F(MultiPageTest, ControlDroppedInDesignGoesOntoTheCurrentPage) {
  mp->Pages()->Add("Two");
  mp->SetDesigning(true);
  auto* button = new TButton(form);
  button->SetParent(mp);
  // The button is moved onto the page by a posted message, so its parent is right only after the
  // queue has been worked off.
  Application->ProcessMessages();
  EXPECT_EQ(button->Parent(), mp->GetPage(1));
}

} // namespace
