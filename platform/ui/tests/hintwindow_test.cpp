// The hint window: its measure of a text, where it shows, and its window region.
#include "ui/hintwindow.h"

#include "uitest.h"

namespace {
// The hint belongs to Application, which outlives a test, so the destructor frees it explicitly.
// Each test therefore starts with a new hint that has no window and no region.
struct THintFixture {
  THintWindow* hint;
  THintFixture() {
    InitApplication();
    hint = new THintWindow(Application);
  }
  ~THintFixture() {
    hint->Free();
    TFormFixture::PlatformSettle();
  }
};
} // namespace

TEST(HintWindow, MeasuresTheTextWithItsMarginsAndWrapsAtTheWidthGiven) {
  THintFixture f;
  TCanvas* c = f.hint->Canvas();
  // The canvas must use the hint's own font, or the widths and heights expected below would come
  // from another font than the one CalcHintRect measures with.
  c->Font().Assign(*f.hint->Font());
  const std::string word = "Customer";
  TRect one = f.hint->CalcHintRect(300, word, nullptr);
  EXPECT_EQ(one.Left, 0);
  EXPECT_EQ(one.Top, 0);
  EXPECT_EQ(one.Right, c->TextWidth(word) + 6);
  EXPECT_EQ(one.Bottom, c->TextHeight(word) + 2);

  const std::string longText = "Customer number of the order that this line belongs to";
  TRect wrapped = f.hint->CalcHintRect(100, longText, nullptr);
  // The width passed in limits the text alone: 100 for the text plus 6 for the margins gives at
  // most 106.
  EXPECT_LE(wrapped.Right, 106) << "wrapped at the width given, plus the margins";
  EXPECT_GE(wrapped.Bottom, 3 * c->TextHeight(longText)) << "several lines";
  EXPECT_EQ(f.hint->CalcHintRect(100, "", nullptr).Right, 6) << "an empty text is the margins alone";
}

TEST(HintWindow, ActivateShowsTheTextAtTheRectangleInsideTheScreen) {
  THintFixture f;
  TRect r = f.hint->CalcHintRect(300, "Amount", nullptr);
  OffsetRect(r, 40, 50);
  f.hint->ActivateHint(r, "Amount");
  EXPECT_TRUE(f.hint->Shown());
  EXPECT_TRUE(f.hint->Visible());
  EXPECT_TRUE(f.hint->HandleAllocated());
  EXPECT_EQ(f.hint->Caption(), "Amount");
  EXPECT_EQ(f.hint->BoundsRect(), (TRect{r.Left, r.Top, r.Right, r.Bottom + 4})) << "the bottom gains its margin";
  EXPECT_EQ(f.hint->Parent(), nullptr);

  // Near the bottom-right corner the window moves back inside the screen; past the top-left
  // it moves to the screen's edge.
  const int sw = Screen->DesktopWidth(), sh = Screen->DesktopHeight();
  f.hint->ActivateHint(Bounds(sw - 10, sh - 5, 80, 20), "Amount");
  // The 4 extra pixels are added before the window is moved inside: a height of 20 becomes 24, so
  // the top is sh - 24 and not sh - 20.
  EXPECT_EQ(f.hint->BoundsRect(), Bounds(sw - 80, sh - 24, 80, 24));
  f.hint->ActivateHint(Bounds(-30, -7, 80, 20), "Amount");
  EXPECT_EQ(f.hint->BoundsRect(), Bounds(0, 0, 80, 24));

  // Releasing the handle hides the hint as well as destroying its window. The object itself stays
  // usable, as the region test shows by activating it again.
  f.hint->ReleaseHandle();
  EXPECT_FALSE(f.hint->Shown());
  EXPECT_FALSE(f.hint->Visible());
  EXPECT_FALSE(f.hint->HandleAllocated());
}

TEST(HintWindow, TheEllipticRegionIsKeptOverANewWindowUntilCleared) {
  THintFixture f;
  EXPECT_TRUE(IsRectEmpty(f.hint->WindowRegion())) << "rectangular at first";
  const TRect box{0, 0, 120, 40};
  // The region is set before any window exists, so the hint has to remember it and apply it on
  // activation. The box is 40 high because the 36 given to ActivateHint grows by 4.
  f.hint->SetEllipticWindowRegion(&box);
  f.hint->ActivateHint(Bounds(10, 10, 120, 36), "Name");
  EXPECT_EQ(f.hint->WindowRegion(), box);
  f.hint->ReleaseHandle();
  f.hint->ActivateHint(Bounds(10, 10, 120, 36), "Name");
  EXPECT_EQ(f.hint->WindowRegion(), box) << "a new window takes the same shape";
  f.hint->SetEllipticWindowRegion(nullptr);
  EXPECT_TRUE(IsRectEmpty(f.hint->WindowRegion()));
}
