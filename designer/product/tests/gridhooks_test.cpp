// The data grid under the product designer: selecting a grid makes it the grid a new
// column component joins, selecting anything else forgets it, and a column made through
// the designer joins the selected grid.
#include <gtest/gtest.h>

#include "grids/qxdbgrid.h"
#include "kit/rtdesign.h"
#include "productform.h"

namespace {

class GridHooks : public producttest::ProductForm {};

TEST_F(GridHooks, SelectingAGridLetsANewColumnJoinIt) {
  auto* grid = Make<qxgrids::TQXGrid>("Grid1", form, 8, 140, 300, 120);
  Design();
  d->SelectComponent(grid);
  EXPECT_EQ(qxgrids::CurrentDesignGrid(), grid);
  auto* made =
      dynamic_cast<qxgrids::TQXField*>(d->CreateComponent(qxgrids::TQXField::StaticClass(), grid, 10, 10, 11, 11));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Grid(), grid);
  ASSERT_EQ(grid->Columns()->Count(), 1);
  EXPECT_EQ(grid->Columns()->Items(0)->Component(), made);
  // Any other selection clears the design grid: a column made then joins nothing.
  d->SelectComponent(button);
  EXPECT_EQ(qxgrids::CurrentDesignGrid(), nullptr);
  // The copy hooks hand the grid's columns along with the grid and with a panel that holds a grid.
  std::vector<TComponent*> list;
  for (auto hook : qxkit::DesignerCopyHooks()) {
    hook(grid, list);
    if (!list.empty()) break;
  }
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], made);
}

} // namespace
