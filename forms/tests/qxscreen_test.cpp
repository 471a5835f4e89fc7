// Screen panels: the order of the sort, placement in columns and rows, the
// column wrap, ignored settings, and the tab order renumbered in layout order.
#include "forms/qxscreen.h"

#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/stdctrls.h"

using namespace qxforms;

namespace {

class ScreenPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, 600, 400);
    panel = new TQXScreenPanel(form);
    panel->SetParent(form);
    panel->SetBevelOuter(bvNone);
  }
  void TearDown() override { form->Free(); }
  // An edit placed at (x, y) with the given size; the panel registers it once messages run.
  TEdit* Add(int x, int y, int w, int h) {
    auto* e = new TEdit(form);
    e->SetBounds(x, y, w, h);
    e->SetParent(panel);
    // Registering takes two posted messages.
    Application->ProcessMessages();
    Application->ProcessMessages();
    return e;
  }
  static std::vector<std::pair<int, int>> Places(const std::vector<TEdit*>& edits) {
    std::vector<std::pair<int, int>> out;
    for (TEdit* e : edits) out.emplace_back(e->Left(), e->Top());
    return out;
  }
  TForm* form = nullptr;
  TQXScreenPanel* panel = nullptr;
};

TEST_F(ScreenPanelTest, NewPanelDefaults) {
  EXPECT_EQ(panel->Width(), 185);
  EXPECT_EQ(panel->Height(), 185);
  EXPECT_TRUE(panel->CapInner());
  EXPECT_TRUE(panel->AutoArrange());
  EXPECT_EQ(panel->Cols(), 1);
  EXPECT_EQ(panel->ArrangeOption().Bits(), 0x7Fu);
  EXPECT_EQ(panel->CaptionColor(), clNone);
}

TEST_F(ScreenPanelTest, PlacementsInColumnsAndRows) {
  struct Case {
    const char* name;
    TQXArrangeStyle style;
    int cols;
    std::vector<std::pair<int, int>> sizes; // width, height in the order added (top to bottom)
    std::vector<std::pair<int, int>> places;
    std::vector<int> widths;
  } cases[] = {
      // Seven controls 21 high in a 185 high panel: the seventh would end at 182, past 180, and wraps.
      {"vertical wrap",
       argVertical,
       2,
       {{60, 21}, {90, 21}, {60, 21}, {60, 21}, {60, 21}, {60, 21}, {50, 21}},
       {{5, 5}, {5, 31}, {5, 57}, {5, 83}, {5, 109}, {5, 135}, {105, 5}},
       {90, 50}},
      // The last column never wraps.
      {"last column stays",
       argVertical,
       1,
       {{60, 21}, {60, 21}, {60, 21}, {60, 21}, {60, 21}, {60, 21}, {60, 21}},
       {{5, 5}, {5, 31}, {5, 57}, {5, 83}, {5, 109}, {5, 135}, {5, 161}},
       {60}},
      // Rows: column widths 120 and 80; the second row under the lower bottom of the first.
      {"horizontal rows",
       argHorizontal,
       2,
       {{100, 21}, {80, 30}, {120, 21}, {60, 21}},
       {{5, 5}, {135, 5}, {5, 40}, {135, 40}},
       {120, 80}},
      {"three per row",
       argHorizontal,
       3,
       {{40, 20}, {40, 20}, {40, 20}, {40, 20}},
       {{5, 5}, {55, 5}, {105, 5}, {5, 30}},
       {40, 40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SetAutoArrange(false);
    panel->SetStyle(c.style);
    panel->SetCols(c.cols);
    std::vector<TEdit*> edits;
    // Spread out so the sort gives the order added, for either style.
    int i = 0;
    for (auto [w, h] : c.sizes) {
      edits.push_back(Add(c.style == argVertical ? 2 : 2 + 150 * (i % c.cols),
                          c.style == argVertical ? 200 * i : 200 * (i / c.cols), w, h));
      ++i;
    }
    panel->ReArrange();
    EXPECT_EQ(Places(edits), c.places);
    EXPECT_EQ(panel->ColumnWidths(), c.widths);
    for (TEdit* e : edits) e->Free();
    panel->SetAutoArrange(true);
  }
}

TEST_F(ScreenPanelTest, SortUsesTheSharedTolerances) {
  panel->SetAutoArrange(false);
  // Lefts 40 apart count as one column (tolerance 100): ordered by top.
  TEdit* right = Add(50, 10, 40, 20);
  TEdit* left = Add(10, 60, 40, 20);
  panel->ReArrange();
  EXPECT_EQ(panel->SortedControls(), (std::vector<TControl*>{right, left}));
  // A smaller tolerance on any panel splits them into two columns, ordered by left.
  right->SetBounds(50, 10, 40, 20);
  left->SetBounds(10, 60, 40, 20);
  TQXScreenPanel other(nullptr);
  other.SetHUserLazy(30);
  EXPECT_EQ(TQXScreenPanel::SharedColumnTolerance(), 30);
  panel->ReArrange();
  EXPECT_EQ(panel->SortedControls(), (std::vector<TControl*>{left, right}));
  other.SetHUserLazy(100);
}

TEST_F(ScreenPanelTest, AddingArrangesAndRemovingWithoutAutoArrangeMovesNothing) {
  TEdit* a = Add(100, 100, 50, 20);
  EXPECT_EQ(Places({a}), (std::vector<std::pair<int, int>>{{5, 5}}));
  TEdit* b = Add(100, 150, 50, 20);
  EXPECT_EQ(Places({a, b}), (std::vector<std::pair<int, int>>{{5, 5}, {5, 30}}));
  panel->SetAutoArrange(false);
  // Added without AutoArrange: only the new control is placed, after the others.
  TEdit* c = Add(0, 0, 50, 20);
  a->SetBounds(20, 5, 50, 20);
  EXPECT_EQ(Places({b, c}), (std::vector<std::pair<int, int>>{{5, 30}, {5, 55}}));
  c->Free();
  Application->ProcessMessages();
  EXPECT_EQ(Places({a, b}), (std::vector<std::pair<int, int>>{{20, 5}, {5, 30}}));
  EXPECT_EQ(panel->SortedControls().size(), 2u);
}

TEST_F(ScreenPanelTest, IgnoredValuesAndTabOrderEditing) {
  panel->SetAutoArrange(false);
  for (int bad : {0, -3}) {
    panel->SetCols(bad);
    panel->SetHorizonGap(bad);
    panel->SetTopMargine(bad);
  }
  EXPECT_EQ(panel->Cols(), 1);
  EXPECT_EQ(panel->HorizonGap(), 10);
  EXPECT_EQ(panel->TopMargine(), 5);
  panel->SetCaptionWidth(0);
  EXPECT_EQ(panel->CaptionWidth(), 0);

  panel->SetAutoArrange(true);
  TQXScreenPanel::TabOrderEditing = true;
  TEdit* e = Add(70, 80, 40, 20);
  panel->SetAutoTabOrder(true);
  EXPECT_FALSE(panel->AutoTabOrder());
  EXPECT_EQ(Places({e}), (std::vector<std::pair<int, int>>{{70, 80}}));
  TQXScreenPanel::TabOrderEditing = false;
}

TEST_F(ScreenPanelTest, AutoTabOrderFollowsTheLayout) {
  panel->SetAutoArrange(false);
  TEdit* low = Add(5, 100, 40, 20);
  TEdit* high = Add(5, 10, 40, 20);
  TEdit* mid = Add(5, 50, 40, 20);
  EXPECT_EQ(low->TabOrder(), 0);
  // Moved by hand after they were placed; the layout order follows the new places.
  low->SetTop(100);
  high->SetTop(10);
  mid->SetTop(50);
  panel->SetAutoTabOrder(true);
  EXPECT_EQ(high->TabOrder(), 0);
  EXPECT_EQ(low->TabOrder(), 2);
  EXPECT_EQ(mid->TabOrder(), 1);
}

} // namespace
