// The base grid on a small test descendant, offscreen: geometry per axis, counts
// and size arrays, errors, scroll codes, keys, the editor life cycle, mouse
// sizing and moving, and handlers that free the grid.
#include "grids/qxgrids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "grids/qxlookup.h"
#include "qx/keyscript.h"
#include "qxfw/qxmsgman.h"
#include "rtl/classes.h"
#include "testgrid.h"
#include "ui/forms.h"
#include "ui/scrollbar.h"

using namespace qxgrids;
using gridstest::TTextGrid;

namespace {

struct TSink : TObject {
  std::function<void(TObject*)> notify;
  std::function<void(TObject*, uint16_t&, TShiftState)> key;
  void Notify(TObject* s) { notify(s); }
  void Key(TObject* s, uint16_t& k, TShiftState sh) { key(s, k, sh); }
};

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = NewObject<TForm>(nullptr);
    form->SetBounds(10, 10, 500, 400);
    grid = new TTextGrid(form);
    grid->SetParent(form);
    grid->SetScrollBars(ssNone);
    grid->SetBounds(0, 0, 200, 110);
  }
  void TearDown() override {
    if (form) form->Free();
    Application->ProcessMessages();
  }
  void Focus() {
    form->Show();
    grid->SetFocus();
    Application->ProcessMessages();
  }
  void Click(UINT Msg, int X, int Y) { grid->Perform(Msg, MK_LBUTTON, MAKELPARAM(X, Y)); }
  void Key(uint16_t K, TShiftState S = {}) { grid->KeyDown(K, S); }
  TForm* form = nullptr;
  TTextGrid* grid = nullptr;
};

TEST_F(GridTest, DrawInformationPerAxis) {
  ASSERT_EQ(grid->ClientWidth(), 200);
  ASSERT_EQ(grid->ClientHeight(), 110);
  struct Case {
    const char* what;
    std::function<void()> setup;
    int lastCol, colBoundary, lastRow, rowBoundary;
  } cases[] = {
      // 65 per column and 25 per row with their lines; the partly visible row is not drawn, the column is cut.
      {"plain", [] {}, 2, 200, 3, 100},
      {"footer of 10 keeps the last row", [&] { grid->Footer = 10; }, 2, 200, 3, 100},
      {"footer of 12 drops it", [&] { grid->Footer = 12; }, 2, 200, 2, 75},
      {"a column of width 0 adds nothing", [&] { grid->SetColWidths(2, 0); }, 3, 200, 3, 100},
      {"no lines", [&] { grid->SetOptions(TGridOptions{goRangeSelect}); }, 2, 200, 3, 96},
      {"scrolled",
       [&] {
         grid->SetTopRow(2);
         grid->SetLeftCol(3);
       },
       4, 195, 4, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid->Footer = 0;
    grid->SetOptions(DefaultGridOptions());
    grid->SetColWidths(2, 64);
    grid->SetTopRow(1);
    grid->SetLeftCol(1);
    c.setup();
    TQxCustomGrid::TDrawInfo d;
    grid->CalcDrawInfo(d);
    EXPECT_EQ(d.Horz.LastFullVisibleCell, c.lastCol);
    EXPECT_EQ(d.Horz.GridBoundary, c.colBoundary);
    EXPECT_EQ(d.Vert.LastFullVisibleCell, c.lastRow);
    EXPECT_EQ(d.Vert.GridBoundary, c.rowBoundary);
  }
  // Cells and points of the plain layout.
  grid->SetTopRow(1);
  grid->SetLeftCol(1);
  EXPECT_EQ(grid->CellBounds(1, 1), (TRect{65, 25, 129, 49}));
  EXPECT_EQ(grid->CellBounds(0, 0), (TRect{0, 0, 64, 24}));
  EXPECT_EQ(grid->CellAtPoint(70, 30), (TGridCoord{1, 1}));
  EXPECT_EQ(grid->CellAtPoint(10, 500), (TGridCoord{-1, -1}));
  EXPECT_EQ(grid->VisibleColCount(), 2);
  EXPECT_EQ(grid->VisibleRowCount(), 3);
  grid->SetLeftCol(0); // 0 becomes 1
  EXPECT_EQ(grid->LeftCol(), 1);
}

TEST_F(GridTest, CountsArraysAndErrors) {
  grid->SetColWidths(1, 80);
  grid->SetRowHeights(2, 30);
  EXPECT_TRUE(grid->HasColWidthArray());
  EXPECT_FALSE(grid->HasTabStopArray());
  grid->SetColCount(7);
  EXPECT_EQ(grid->ColWidths(1), 80);
  EXPECT_EQ(grid->ColWidths(6), 64);
  grid->SetDefaultRowHeight(20); // individual heights are dropped
  EXPECT_FALSE(grid->HasRowHeightArray());
  EXPECT_EQ(grid->RowHeights(2), 20);
  // The current cell beyond new counts goes to the last column and row.
  grid->SetCol(6);
  grid->SetRow(4);
  grid->SetColCount(3);
  grid->SetRowCount(3);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_FALSE(grid->SizeChanges.empty());
  // A count equal to the fixed columns keeps them all fixed; rows keep one scrollable.
  grid->SetFixedCols(2);
  grid->SetColCount(2);
  EXPECT_EQ(grid->FixedCols(), 2);
  grid->SetRowCount(1);
  EXPECT_EQ(grid->FixedRows(), 0);
  grid->SetColCount(5);
  grid->SetRowCount(5);
  grid->SetFixedCols(1);
  grid->SetFixedRows(1);

  const std::function<void()> invalid[] = {
      [&] { grid->SetFixedCols(-1); },
      [&] { grid->SetFixedCols(6); },
      [&] { grid->SetFixedRows(5); },
      [&] { grid->SetColWidths(5, 10); },
      [&] { grid->SetRowHeights(-1, 10); },
      [&] { grid->SetTabStops(9, false); },
      [&] { grid->MoveColRow(5, 1, true, true); },
      [&] { grid->InsertOrDeleteLines(3, -3, true); },
  };
  for (size_t i = 0; i < std::size(invalid); ++i) {
    SCOPED_TRACE(i);
    try {
      invalid[i]();
      ADD_FAILURE() << "no error";
    } catch (const qxgrids::EInvalidGridOperation& e) { EXPECT_STREQ(e.what(), "Invalid Operation to Grids."); }
  }
  // Inserting and removing lines keeps the current cell on its line.
  grid->SetRow(3);
  grid->InsertOrDeleteLines(1, 2, true);
  EXPECT_EQ(grid->RowCount(), 7);
  EXPECT_EQ(grid->Row(), 5);
  grid->InsertOrDeleteLines(4, -2, true);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Row(), 4);
}

TEST_F(GridTest, ScrollCodesAndBarPositions) {
  grid->SetScrollBars(ssVertical);
  grid->SetRowCount(20); // 17 is the largest first row: rows 17..19 fill the 85 pixels under the title
  struct Case {
    int code, pos, from, top, barPos;
  } cases[] = {
      {SB_BOTTOM, 0, 1, 17, 127},          {SB_TOP, 0, 9, 1, 0},
      {SB_LINEDOWN, 0, 1, 2, 8},           {SB_LINEUP, 0, 1, 1, 0},
      {SB_PAGEDOWN, 0, 1, 3, 16},          {SB_PAGEUP, 0, 17, 15, 111},
      {SB_THUMBPOSITION, 127, 1, 17, 127}, {SB_THUMBPOSITION, 64, 1, 9, 64},
      {SB_THUMBTRACK, 127, 1, 1, 0},       {SB_LINEDOWN, 0, 17, 17, 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << c.code << " from " << c.from);
    grid->SetTopRow(c.from);
    grid->Perform(WM_VSCROLL, WPARAM(c.code | (c.pos << 16)), 0);
    EXPECT_EQ(grid->TopRow(), c.top);
    EXPECT_EQ(grid->VertScrollInfo().Max, 127);
    EXPECT_EQ(grid->VertScrollInfo().Pos, c.barPos);
  }
  // Thumb tracking moves only with its option.
  grid->SetOptions(grid->Options() + TGridOptions{goThumbTracking});
  grid->SetTopRow(1);
  grid->Perform(WM_VSCROLL, WPARAM(SB_THUMBTRACK | (127 << 16)), 0);
  EXPECT_EQ(grid->TopRow(), 17);
  // A grid that fits shows no range.
  grid->SetRowCount(3);
  EXPECT_EQ(grid->VertScrollInfo().Max, 0);
  EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridTest, OneColumnScrollsByPixels) {
  grid->SetScrollBars(ssHorizontal);
  grid->SetFixedCols(0);
  grid->SetColCount(1);
  grid->SetColWidths(0, 500);
  const int maxOfs = 500 - grid->ClientWidth();
  EXPECT_EQ(grid->HorzScrollInfo().Max, maxOfs);
  grid->Perform(WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(grid->ColPixelOffset(), maxOfs);
  EXPECT_EQ(grid->HorzScrollInfo().Pos, maxOfs);
  grid->Perform(WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(grid->ColPixelOffset(), 0);
  grid->Perform(WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(grid->ColPixelOffset(), grid->Canvas()->TextWidth("0"));
  grid->Perform(WM_HSCROLL, WPARAM(SB_THUMBPOSITION | (9999 << 16)), 0);
  EXPECT_EQ(grid->ColPixelOffset(), maxOfs);
  // The cell moves left by the offset.
  EXPECT_EQ(grid->CellAtPoint(5, 30).X, 0);
}

TEST_F(GridTest, KeysMoveTheCurrentCell) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint16_t, TShiftState>> keys;
    int col, row;
  } cases[] = {
      {"tab", {{VK_TAB, {}}}, 2, 1},
      {"tab wraps to the next row", {{VK_TAB, {}}, {VK_TAB, {}}, {VK_TAB, {}}, {VK_TAB, {}}}, 1, 2},
      {"shift tab from the first cell wraps to the last row", {{VK_TAB, TShiftState{ssShift}}}, 4, 4},
      {"ctrl end, ctrl home", {{VK_END, TShiftState{ssCtrl}}, {VK_HOME, TShiftState{ssCtrl}}}, 1, 1},
      {"ctrl end", {{VK_END, TShiftState{ssCtrl}}}, 4, 4},
      {"end", {{VK_END, {}}}, 4, 1},
      {"down down right", {{VK_DOWN, {}}, {VK_DOWN, {}}, {VK_RIGHT, {}}}, 2, 3},
      {"left and up stop at the fixed cells", {{VK_LEFT, {}}, {VK_UP, {}}}, 1, 1},
      {"page down", {{VK_NEXT, {}}}, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid->MoveColRow(1, 1, true, true);
    for (auto [k, s] : c.keys) Key(k, s);
    EXPECT_EQ(grid->Col(), c.col);
    EXPECT_EQ(grid->Row(), c.row);
  }
  // A column that is no tab stop is stepped over.
  grid->SetTabStops(2, false);
  grid->MoveColRow(1, 1, true, true);
  Key(VK_TAB);
  EXPECT_EQ(grid->Col(), 3);
  // Row selection: Home and End go to the first and last rows.
  grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
  Key(VK_END);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->SelectionRect(), (TGridRect{1, 4, 4, 4}));
  Key(VK_HOME);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(GridTest, EditorOpensTakesTextAndWritesBack) {
  grid->SetBounds(0, 0, 330, 150);
  grid->Cells[{1, 1}] = "abc";
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  Focus();
  ASSERT_TRUE(grid->HasInputFocus());
  Key(VK_F2);
  TInplaceEdit* ed = grid->InplaceEditor();
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(ed->Parent(), grid);
  EXPECT_EQ(ed->Host(), grid);
  EXPECT_EQ(ed->BoundsRect(), grid->CellBounds(1, 1));
  EXPECT_EQ(ed->EditText(), "abc");
  // Typing replaces the selected text and every change reaches the cell.
  qx::test::PlayKeys([&] { return static_cast<TWinControl*>(ed); }, "xy");
  EXPECT_EQ(ed->EditText(), "xy");
  EXPECT_EQ(grid->Cell(1, 1), "xy");
  // Enter closes the editor but keeps the editor mode; the next placing shows it again.
  qx::test::PressKey(ed, VK_RETURN);
  EXPECT_FALSE(ed->Visible());
  EXPECT_TRUE(grid->EditorMode());
  grid->SetColWidths(3, 70);
  EXPECT_TRUE(ed->Visible());
  // A navigation key in the editor goes to the grid; the move closes the editor.
  qx::test::PressKey(ed, VK_DOWN);
  EXPECT_EQ(grid->Row(), 2);
  EXPECT_FALSE(ed->Visible());
  EXPECT_FALSE(grid->EditorMode());
  // A character typed on the grid opens the editor with it.
  grid->Perform(WM_CHAR, 'q', 0);
  Application->ProcessMessages();
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(grid->EditorRow(), 2);
  EXPECT_EQ(grid->Cell(1, 2), "q");
}

TEST_F(GridTest, MouseSizesMovesAndSelects) {
  grid->SetBounds(0, 0, 330, 150);
  grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goColMoving});
  Focus();
  // Column 1 ends at 129: a press there sizes it, the release at 159 makes it 94 wide.
  EXPECT_TRUE(grid->IsOnSizingLine(129, 10));
  EXPECT_FALSE(grid->IsOnSizingLine(100, 10));
  Click(WM_LBUTTONDOWN, 129, 10);
  EXPECT_EQ(grid->GridState(), gsColSizing);
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(159, 10));
  EXPECT_EQ(grid->SizingPos(), 159);
  Click(WM_LBUTTONUP, 159, 10);
  EXPECT_EQ(grid->GridState(), gsNormal);
  EXPECT_EQ(grid->ColWidths(1), 94);
  // A press on the title of column 1 moves it to where the release is (column 3).
  grid->SetColWidths(1, 64);
  Click(WM_LBUTTONDOWN, 80, 10);
  EXPECT_EQ(grid->GridState(), gsColMoving);
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(220, 10));
  EXPECT_EQ(grid->MovePos(), 3);
  Click(WM_LBUTTONUP, 220, 10);
  ASSERT_EQ(grid->Moves.size(), 1u);
  EXPECT_EQ(grid->Moves[0], (std::pair<int, int>{1, 3}));
  EXPECT_EQ(grid->Col(), 3); // the current column went with it
  // A right press selects like a left one; a left double click does not move.
  grid->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(150, 60));
  grid->Perform(WM_RBUTTONUP, 0, MAKELPARAM(150, 60));
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  grid->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(80, 85));
  grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(80, 85));
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  // Dragging over cells extends the selection from the anchor.
  Click(WM_LBUTTONDOWN, 80, 35);
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(150, 85));
  Click(WM_LBUTTONUP, 150, 85);
  EXPECT_EQ(grid->SelectionRect(), (TGridRect{1, 1, 2, 3}));
}

TEST_F(GridTest, HeldSelectionScrollsOnEachTimerTick) {
  grid->SetRowCount(10);
  Focus();
  Click(WM_LBUTTONDOWN, 80, 35);
  EXPECT_EQ(grid->GridState(), gsSelecting);
  // Below the last whole row (the band under it): the anchor goes one row on per tick.
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 108));
  const int first = grid->Anchor().Y;
  grid->Perform(WM_TIMER, 1, 0);
  EXPECT_EQ(grid->Anchor().Y, first + 1);
  grid->Perform(WM_TIMER, 1, 0);
  EXPECT_EQ(grid->Anchor().Y, first + 2);
  EXPECT_GT(grid->TopRow(), 1); // the anchor was scrolled into view
  Click(WM_LBUTTONUP, 80, 108);
  EXPECT_EQ(grid->GridState(), gsNormal);
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->SelectionRect().Bottom, grid->Anchor().Y);
}

TEST_F(GridTest, MoveColumnCarriesWidthAndTabStop) {
  grid->SetColWidths(1, 90);
  grid->SetTabStops(1, false);
  grid->MoveColRow(1, 1, true, true);
  grid->MoveColumn(1, 3);
  EXPECT_EQ(grid->ColWidths(3), 90);
  EXPECT_FALSE(grid->TabStops(3));
  EXPECT_TRUE(grid->TabStops(1));
  EXPECT_EQ(grid->Col(), 3);
  grid->MoveColumn(3, 1);
  EXPECT_EQ(grid->ColWidths(1), 90);
}

struct TCountingDesigner : IDesignerHook {
  int modified = 0;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++modified; }
};

TEST_F(GridTest, DesignTimeFramesSizesAndMovesColumns) {
  grid->SetBounds(0, 0, 330, 150);
  TCountingDesigner designer;
  form->SetDesigner(&designer);
  form->SetDesigning(true);
  form->Show();
  Application->ProcessMessages();
  // Sizing works at design time without the options, and the designer's hit test answers on a boundary.
  EXPECT_FALSE(grid->Options().Contains(goColSizing));
  EXPECT_TRUE(grid->IsOnSizingLine(129, 10));
  EXPECT_EQ(grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(129, 10)), 1);
  EXPECT_EQ(grid->Perform(CM_DESIGNHITTEST, 0, MAKELPARAM(100, 40)), 0);
  // A press on a title frames that column.
  grid->DesignPress(mbLeft, {}, 80, 10);
  EXPECT_EQ(grid->DesignSelectedColumn(), 1);
  EXPECT_TRUE(grid->DesignFrameOn());
  EXPECT_EQ(grid->DesignColumnFrame(), (TRect{65, 0, 129, 24}));
  EXPECT_EQ(grid->GridState(), gsColMoving);
  // The release on column 3 moves it there and tells the designer.
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(220, 10));
  grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(220, 10));
  EXPECT_EQ(grid->Moves.size(), 1u);
  EXPECT_EQ(grid->DesignSelectedColumn(), 3);
  EXPECT_EQ(grid->DesignColumnFrame(), (TRect{195, 0, 259, 24}));
  EXPECT_EQ(designer.modified, 1);
  // A sizing drag at design time stores the width and tells the designer again.
  grid->DesignPress(mbLeft, {}, 129, 10);
  EXPECT_EQ(grid->GridState(), gsColSizing);
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 10));
  grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(140, 10));
  EXPECT_EQ(grid->ColWidths(1), 75);
  EXPECT_EQ(designer.modified, 2);
  // A size under 2 pixels is not taken.
  grid->DesignPress(mbLeft, {}, 205, 10);
  grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(142, 10));
  grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(142, 10));
  EXPECT_EQ(grid->ColWidths(2), 64);
  form->SetDesigning(false);
  form->SetDesigner(nullptr);
}

TEST_F(GridTest, EditorKeysFollowTheHostsRules) {
  grid->SetBounds(0, 0, 330, 150);
  grid->Cells[{1, 1}] = "abc";
  grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  Focus();
  TInplaceEdit* ed = grid->InplaceEditor();
  ASSERT_NE(ed, nullptr);
  ASSERT_TRUE(ed->Visible()); // always shown
  // Right at the end of the text goes on to the next cell; inside the text it moves the caret.
  ed->SetSelStart(1);
  ed->SetSelLength(0);
  qx::test::PressKey(ed, VK_RIGHT);
  EXPECT_EQ(grid->Col(), 1);
  ed->SetSelStart(3);
  ed->SetSelLength(0);
  qx::test::PressKey(ed, VK_RIGHT);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_TRUE(ed->Visible());
  EXPECT_EQ(grid->EditorCol(), 2);
  // Home with the caret at the start goes back.
  ed->SetSelStart(0);
  ed->SetSelLength(0);
  qx::test::PressKey(ed, VK_HOME);
  EXPECT_EQ(grid->Col(), 1);
  // Tab is wanted only when the grid takes tabs; Escape goes to the grid and never to the text.
  EXPECT_EQ(ed->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
  grid->SetOptions(grid->Options() + TGridOptions{goTabs});
  EXPECT_NE(ed->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
  // Enter selects all text, and with all selected puts the caret at the start.
  ed->SetSelStart(1);
  ed->SetSelLength(0);
  qx::test::PressKey(ed, VK_RETURN);
  EXPECT_EQ(ed->SelStart(), 0);
  EXPECT_EQ(ed->SelLength(), 3);
  qx::test::PressKey(ed, VK_RETURN);
  EXPECT_EQ(ed->SelLength(), 0);
  // A press soon after the click that opened the editor is a double click, told as the grid's.
  int dbl = 0;
  TSink sink;
  sink.notify = [&](TObject*) { ++dbl; };
  grid->OnDblClick = TNotifyEvent::Bind<&TSink::Notify>(&sink);
  ed->ClickTime = TInplaceEdit::MessageTimeNow() - 1000;
  ed->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ed->Perform(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(dbl, 0); // too late
  ed->ClickTime = TInplaceEdit::MessageTimeNow();
  ed->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  ed->Perform(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(ed->ClickTime, 0);
  EXPECT_EQ(dbl, 1);
}

// A grid whose cells refuse digits and whose editor may not change the text.
struct TStrictGrid : TTextGrid {
  using TTextGrid::TTextGrid;
  bool CanEditAcceptKey(char Key) override { return !(Key >= '0' && Key <= '9'); }
  bool modify = true;
  bool CanEditModify() override { return modify; }
};

TEST(GridEditorRefusals, KeysTheHostRefusesAreDropped) {
  TForm* form = NewObject<TForm>(nullptr);
  form->SetBounds(10, 10, 400, 300);
  auto* g = new TStrictGrid(form);
  g->SetParent(form);
  g->SetBounds(0, 0, 300, 150);
  g->SetOptions(g->Options() + TGridOptions{goEditing});
  g->Cells[{1, 1}] = "ab";
  form->Show();
  g->SetFocus();
  g->SetEditorMode(true);
  TInplaceEdit* ed = g->InplaceEditor();
  ASSERT_NE(ed, nullptr);
  ed->SetSelStart(2);
  ed->SetSelLength(0);
  qx::test::PlayKeys([&] { return static_cast<TWinControl*>(ed); }, "c1d");
  EXPECT_EQ(ed->EditText(), "abcd");
  EXPECT_EQ(g->Cell(1, 1), "abcd");
  g->modify = false;
  qx::test::PlayKeys([&] { return static_cast<TWinControl*>(ed); }, "e{BS}{Del}");
  EXPECT_EQ(ed->EditText(), "abcd");
  form->Free();
}

// The grid freed by a handler of its own click or key ends the message cleanly.
std::vector<std::pair<void*, size_t>> gQuarantine;
struct TFreedGrid : TTextGrid {
  using TTextGrid::TTextGrid;
  static void operator delete(void* p, size_t n) {
    std::memset(p, 0, n);
    gQuarantine.emplace_back(p, n);
  }
};

TEST(GridLifetime, HandlerFreesTheGrid) {
  for (int input = 0; input < 3; ++input) {
    SCOPED_TRACE(input);
    TForm* form = NewObject<TForm>(nullptr);
    form->SetBounds(10, 10, 400, 300);
    auto* g = new TFreedGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 300, 150);
    form->Show();
    g->SetFocus();
    TSink sink;
    bool freed = false;
    sink.notify = [&](TObject*) {
      freed = true;
      g->Free();
    };
    sink.key = [&](TObject*, uint16_t&, TShiftState) {
      freed = true;
      g->Free();
    };
    if (input == 0) {
      g->OnClick = TNotifyEvent::Bind<&TSink::Notify>(&sink);
      g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(80, 35));
      if (!freed) g->Perform(WM_LBUTTONUP, 0, MAKELPARAM(80, 35));
    } else if (input == 1) {
      g->OnKeyDown = TKeyEvent::Bind<&TSink::Key>(&sink);
      g->Perform(WM_KEYDOWN, VK_DOWN, 0);
    } else {
      g->SetOptions(g->Options() + TGridOptions{goEditing});
      g->OnClick = TNotifyEvent::Bind<&TSink::Notify>(&sink);
      g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 60));
    }
    EXPECT_TRUE(freed);
    form->Free();
  }
  for (auto [p, n] : gQuarantine) ::operator delete(p, n);
  gQuarantine.clear();
}

TEST(GridMessages, SectionTexts) {
  EXPECT_EQ(qxfw::MsgText(kGridSection, kMsgSureToDelRecord), "Are you sure to delete this record?");
}

} // namespace
