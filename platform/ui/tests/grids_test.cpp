// String and draw grids: cell store, navigation, selection, geometry, mouse sizing and
// moving, the in-place editor and streaming of changed sizes.
#include <gtest/gtest.h>

#include <memory>

#include "ui/grids.h"
#include "qtevents.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/scrollbar.h"
#include "uitest.h"

namespace {
std::string Bytes(TMemoryStream& ms) { return std::string(static_cast<const char*>(ms.Memory()), size_t(ms.Size())); }
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
LPARAM Pt(int x, int y) { return LPARAM((y << 16) | (x & 0xFFFF)); }
void Click(TControl* c, int x, int y, WPARAM keys = 0) {
  c->Perform(WM_LBUTTONDOWN, MK_LBUTTON | keys, Pt(x, y));
  c->Perform(WM_LBUTTONUP, keys, Pt(x, y));
}
void Drag(TControl* c, int x0, int y0, int x1, int y1) {
  c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(x0, y0));
  c->Perform(WM_MOUSEMOVE, MK_LBUTTON, Pt((x0 + x1) / 2, (y0 + y1) / 2));
  c->Perform(WM_MOUSEMOVE, MK_LBUTTON, Pt(x1, y1));
  c->Perform(WM_LBUTTONUP, 0, Pt(x1, y1));
}
void Key(TControl* c, uint16_t key, TShiftState shift = {}) {
  SetCurrentKeyboardState(shift);
  c->Perform(WM_KEYDOWN, key, 0);
  SetCurrentKeyboardState({});
}
std::string Line(TStrings* s) {
  std::string r;
  for (int i = 0; i < s->Count(); ++i) r += (i ? "," : "") + s->Get(i);
  return r;
}
struct Events : TObject {
  std::vector<std::string> log;
  std::function<bool(int, int)> allow = [](int, int) { return true; };
  void Select(TObject*, int c, int r, bool& can) { can = allow(c, r); }
  void SetText(TObject*, int c, int r, const std::string& v) {
    log.push_back("set " + std::to_string(c) + "," + std::to_string(r) + "=" + v);
  }
  void Moved(TObject*, int f, int t) { log.push_back("moved " + std::to_string(f) + ">" + std::to_string(t)); }
  void TopLeft(TObject*) { log.push_back("topleft"); }
};
} // namespace

TEST(StringGrid, DefaultsAndPublishedNames) {
  TStringGrid g(nullptr);
  EXPECT_EQ(g.ColCount(), 5);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.DefaultColWidth(), 64);
  EXPECT_EQ(g.DefaultRowHeight(), 24);
  EXPECT_EQ(g.Options(), DefaultGridOptions());
  EXPECT_EQ(g.Width(), 320);
  EXPECT_EQ(g.Height(), 120);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 1);
  for (const char* p :
       {"ColCount",      "RowCount",         "FixedCols",     "FixedRows",     "DefaultColWidth", "DefaultRowHeight",
        "GridLineWidth", "Options",          "ScrollBars",    "FixedColor",    "DefaultDrawing",  "BorderStyle",
        "OnDrawCell",    "OnSelectCell",     "OnSetEditText", "OnGetEditText", "OnGetEditMask",   "OnColumnMoved",
        "OnRowMoved",    "OnTopLeftChanged", "OnClick",       "OnKeyDown"})
    EXPECT_TRUE(IsPublishedProp(&g, p)) << p;
  EXPECT_FALSE(IsPublishedProp(&g, "ColWidths")); // streamed by the grid itself
}

TEST(StringGrid, CellStoreAndLineViews) {
  TStringGrid g(nullptr);
  g.SetColCount(3);
  g.SetRowCount(4);
  g.SetCells(0, 0, "a");
  g.SetCells(2, 3, "z");
  TObject tag;
  g.SetObjects(1, 2, &tag);
  EXPECT_EQ(g.Cells(0, 0), "a");
  EXPECT_EQ(g.Cells(2, 3), "z");
  EXPECT_EQ(g.Cells(1, 1), "");
  EXPECT_EQ(g.Cells(7, 7), ""); // outside the grid reads empty
  EXPECT_THROW(g.SetCells(3, 0, "x"), EInvalidGridOperation);
  EXPECT_EQ(g.Objects(1, 2), &tag);

  // Row 0 and column 2 as string lists.
  EXPECT_EQ(g.Rows(0)->Count(), 3);
  EXPECT_EQ(g.Cols(2)->Count(), 4);
  EXPECT_EQ(Line(g.Rows(0)), "a,,");
  EXPECT_EQ(Line(g.Cols(2)), ",,,z");
  EXPECT_EQ(g.Cols(1)->Objects(2), &tag);
  g.Rows(1)->Put(1, "mid");
  EXPECT_EQ(g.Cells(1, 1), "mid");
  EXPECT_EQ(g.Rows(0)->Add("b"), 1); // Add fills the first empty cell
  EXPECT_EQ(g.Rows(0)->Add("c"), 2);
  EXPECT_EQ(g.Rows(0)->Add("d"), -1); // the row is full
  EXPECT_EQ(Line(g.Rows(0)), "a,b,c");
  EXPECT_THROW(g.Rows(0)->Insert(0, "x"), EInvalidGridOperation);
  EXPECT_THROW(g.Cols(0)->Delete(0), EInvalidGridOperation);

  TStringList src;
  src.SetCommaText("p,q,r,s,t,u");
  g.SetCols(0, &src); // copies as many as the column holds
  EXPECT_EQ(Line(g.Cols(0)), "p,q,r,s");
  g.Rows(3)->Clear();
  EXPECT_EQ(Line(g.Rows(3)), ",,");
  EXPECT_EQ(g.Cells(0, 1), "q");

  // Shrinking drops the cells outside; growing again shows them empty.
  g.SetColCount(2);
  g.SetColCount(3);
  EXPECT_EQ(g.Cells(2, 0), "");
  EXPECT_EQ(g.Cells(0, 0), "p");
}

TEST(StringGrid, MovingAndDeletingLinesCarryCellsAndSizes) {
  TStringGrid g(nullptr);
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) g.SetCells(c, r, std::string(1, char('A' + c)) + std::to_string(r));
  g.SetColWidths(1, 30);
  Events ev;
  g.OnColumnMoved = TMovedEvent::Bind<&Events::Moved>(&ev);
  g.OnRowMoved = TMovedEvent::Bind<&Events::Moved>(&ev);
  g.SetCol(1);
  g.MoveColumn(1, 3);
  EXPECT_EQ(Line(g.Rows(0)), "A0,C0,D0,B0,E0");
  EXPECT_EQ(g.ColWidths(3), 30);
  EXPECT_EQ(g.ColWidths(1), 64);
  EXPECT_EQ(g.Col(), 3); // the current cell goes with its column
  g.MoveRow(4, 1);
  EXPECT_EQ(Line(g.Cols(0)), "A0,A4,A1,A2,A3");
  g.DeleteRow(1);
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(Line(g.Cols(0)), "A0,A1,A2,A3");
  g.DeleteColumn(0);
  EXPECT_EQ(g.ColCount(), 4);
  EXPECT_EQ(Line(g.Rows(0)), "C0,D0,B0,E0");
  EXPECT_EQ(ev.log, (std::vector<std::string>{"moved 1>3", "moved 4>1", "moved 1>4", "moved 0>4"}));
  EXPECT_THROW(g.MoveColumn(0, 9), EInvalidGridOperation);
}

TEST(StringGrid, CountsFixedLinesAndSizes) {
  TStringGrid g(nullptr);
  EXPECT_THROW(g.SetFixedCols(5), EInvalidGridOperation);
  EXPECT_THROW(g.SetFixedRows(-1), EInvalidGridOperation);
  EXPECT_THROW(g.SetColWidths(5, 10), EInvalidGridOperation);
  g.SetRowCount(1); // fixed rows give way
  EXPECT_EQ(g.FixedRows(), 0);
  g.SetRowCount(6);
  g.SetRowHeights(2, 40);
  g.SetDefaultRowHeight(20); // individual heights are dropped
  EXPECT_EQ(g.RowHeights(2), 20);
  // Shrinking below the current cell moves it to the last line.
  g.SetFixedRows(1);
  g.SetRow(5);
  g.SetCol(4);
  g.SetColCount(3);
  g.SetRowCount(3);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Row(), 2);
}

// A 6 x 10 grid whose client shows 4 full columns and 4 full rows (fixed ones included).
struct NavGrid {
  std::unique_ptr<TStringGrid, FreeComponent> g{new TStringGrid(nullptr)};
  NavGrid() {
    g->SetColCount(6);
    g->SetRowCount(10);
    g->SetDefaultColWidth(50);
    g->SetDefaultRowHeight(20);
    g->SetBounds(0, 0, 4 * 51 + 20, 4 * 21 + 10);
    g->SetScrollBars(ssNone);
  }
};

TEST(StringGrid, KeyboardNavigationTable) {
  struct Case {
    uint16_t key;
    TShiftState shift;
    int col, row, left, top;
  };
  const Case cases[] = {
      {VK_RIGHT, {}, 2, 1, 1, 1},
      {VK_RIGHT, {}, 3, 1, 1, 1},
      {VK_RIGHT, {}, 4, 1, 2, 1}, // scrolls to show column 4 whole
      {VK_END, {}, 5, 1, 3, 1},
      {VK_RIGHT, {}, 5, 1, 3, 1}, // the last column stays
      {VK_HOME, {}, 1, 1, 1, 1},
      {VK_DOWN, {}, 1, 2, 1, 1},
      {VK_NEXT, {}, 1, 4, 1, 3}, // a page is 2 rows here, the view moves with it
      {VK_PRIOR, {}, 1, 2, 1, 1},
      {VK_UP, {}, 1, 1, 1, 1},
      {VK_UP, {}, 1, 1, 1, 1}, // fixed rows are never current
      {VK_END, TShiftState{ssCtrl}, 5, 9, 3, 7},
      {VK_HOME, TShiftState{ssCtrl}, 1, 1, 1, 1},
      {VK_DOWN, TShiftState{ssCtrl}, 1, 1, 1, 2}, // Ctrl+Down scrolls only
      {VK_TAB, {}, 1, 1, 1, 2},                   // without goTabs the tab key does nothing
  };
  NavGrid n;
  TStringGrid* g = n.g.get();
  EXPECT_EQ(g->VisibleColCount(), 3);
  EXPECT_EQ(g->VisibleRowCount(), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key << " ctrl " << c.shift.Contains(ssCtrl));
    Key(g, c.key, c.shift);
    EXPECT_EQ(g->Col(), c.col);
    EXPECT_EQ(g->Row(), c.row);
    EXPECT_EQ(g->LeftCol(), c.left);
    EXPECT_EQ(g->TopRow(), c.top);
  }
}

TEST(StringGrid, ShiftArrowsExtendTheSelectionAndRowSelectMovesRows) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  Key(g, VK_RIGHT, TShiftState{ssShift});
  Key(g, VK_DOWN, TShiftState{ssShift});
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 2, 2}));
  Key(g, VK_LEFT);
  EXPECT_EQ(g->Selection(), (TGridRect{1, 2, 1, 2}));
  g->SetOptions(DefaultGridOptions() - TGridOptions{goRangeSelect});
  Key(g, VK_DOWN, TShiftState{ssShift});
  EXPECT_EQ(g->Selection(), (TGridRect{1, 3, 1, 3})); // no ranges without goRangeSelect
  g->SetOptions(DefaultGridOptions() + TGridOptions{goRowSelect});
  Key(g, VK_RIGHT);
  EXPECT_EQ(g->Row(), 4); // right moves down a row
  EXPECT_EQ(g->Selection(), (TGridRect{1, 4, 5, 4}));
}

TEST(StringGrid, TabStepsThroughTabStopsAndWraps) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  g->SetOptions(g->Options() + TGridOptions{goTabs});
  EXPECT_TRUE(g->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
  g->SetTabStops(3, false);
  g->SetCol(5);
  g->SetRow(9);
  struct Case {
    TShiftState shift;
    int col, row;
  };
  const Case cases[] = {
      {{}, 1, 1}, // past the last cell to the first scrollable one
      {{}, 2, 1},
      {{}, 4, 1}, // column 3 is no tab stop
  };
  for (int i = 0; i < 3; ++i) {
    Key(g, VK_TAB, cases[i].shift);
    EXPECT_EQ(g->Col(), cases[i].col) << i;
    EXPECT_EQ(g->Row(), cases[i].row) << i;
  }
  // Shift+Tab from column 4 steps back to 3, which is no stop, so it goes on forward to 4 again.
  Key(g, VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(g->Col(), 4);
  g->SetCol(1);
  Key(g, VK_TAB, TShiftState{ssShift}); // back from the first scrollable column: previous row's last
  EXPECT_EQ(g->Col(), 5);
  EXPECT_EQ(g->Row(), 9); // from the first row to the last
}

TEST(StringGrid, SelectCellCanRefuse) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  Events ev;
  ev.allow = [](int c, int r) { return c != 3 && r != 2; };
  g->OnSelectCell = TSelectCellEvent::Bind<&Events::Select>(&ev);
  Key(g, VK_RIGHT);
  EXPECT_EQ(g->Col(), 2);
  Key(g, VK_RIGHT); // column 3 refused: nothing moves
  EXPECT_EQ(g->Col(), 2);
  Key(g, VK_DOWN);
  EXPECT_EQ(g->Row(), 1);
  TRect r = g->CellRect(1, 3);
  Click(g, r.Left + 5, r.Top + 5); // a click on an allowed cell moves
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 3);
  r = g->CellRect(3, 3);
  Click(g, r.Left + 5, r.Top + 5);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_THROW(g->SetCol(9), EInvalidGridOperation);
}

TEST(StringGrid, CellRectAndMouseToCellFollowFixedLinesAndScrolling) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  g->SetColWidths(0, 30);
  // Columns: 0 at 0..30, line, 1 at 31..81, 2 at 82..132 ...; rows 21 pixels apart.
  EXPECT_EQ(g->CellRect(0, 0), (TRect{0, 0, 30, 20}));
  EXPECT_EQ(g->CellRect(1, 1), (TRect{31, 21, 81, 41}));
  EXPECT_EQ(g->CellRect(2, 3), (TRect{82, 63, 132, 83}));
  int c = 0, r = 0;
  struct Pt2 {
    int x, y, col, row;
  };
  const Pt2 pts[] = {{5, 5, 0, 0},   {31, 21, 1, 1}, {81, 41, 1, 1}, // the line belongs to the cell before it
                     {82, 42, 2, 2}, {5, 50, 0, 2},  {500, 10, -1, -1}, {10, -3, -1, -1}};
  for (const Pt2& p : pts) {
    g->MouseToCell(p.x, p.y, c, r);
    EXPECT_EQ(c, p.col) << p.x << "," << p.y;
    EXPECT_EQ(r, p.row) << p.x << "," << p.y;
  }
  Events ev;
  g->OnTopLeftChanged = TNotifyEvent::Bind<&Events::TopLeft>(&ev);
  g->SetTopRow(4);
  g->SetLeftCol(2);
  EXPECT_EQ(ev.log.size(), 2u);
  EXPECT_TRUE(IsRectEmpty(g->CellRect(1, 1))); // scrolled out of view
  EXPECT_EQ(g->CellRect(2, 4), (TRect{31, 21, 81, 41}));
  EXPECT_EQ(g->CellRect(0, 4), (TRect{0, 21, 30, 41})); // fixed columns stay
  g->MouseToCell(40, 30, c, r);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(r, 4);
  // Scroll bar codes: line, page and ends.
  g->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(g->TopRow(), 5);
  g->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(g->TopRow(), 7); // rows 7..9 fill the view
  g->Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(g->TopRow(), 1);
  g->Perform(WM_HSCROLL, SB_THUMBPOSITION | (127 << 16), 0);
  EXPECT_EQ(g->LeftCol(), 3);
}

TEST(StringGrid, MouseSelectsRangesAndSizesAndMovesLines) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  for (int c = 0; c < 6; ++c) g->SetCells(c, 1, std::to_string(c));
  // Dragging over data cells selects a range.
  TRect a = g->CellRect(1, 1), b = g->CellRect(2, 3);
  Drag(g, a.Left + 5, a.Top + 5, b.Left + 5, b.Top + 5);
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 2, 3}));
  EXPECT_EQ(g->Col(), 1);

  // Without goColSizing a drag on a title boundary does nothing.
  Drag(g, 101, 5, 121, 5);
  EXPECT_EQ(g->ColWidths(1), 50);
  g->SetOptions(g->Options() + TGridOptions{goColSizing, goRowSizing, goColMoving, goRowMoving});
  // Column 1 ends at x = 101 (its line); dragging that boundary 20 pixels right widens it.
  Drag(g, 100, 5, 120, 5);
  EXPECT_EQ(g->ColWidths(1), 70);
  // Row 2 ends at y = 62; in the fixed column, dragging it up makes the row shorter.
  Drag(g, 5, 63, 5, 53);
  EXPECT_EQ(g->RowHeights(2), 10);
  // A press inside a title cell (away from its edges) and a drag onto column 3 moves column 1 there.
  Events ev;
  g->OnColumnMoved = TMovedEvent::Bind<&Events::Moved>(&ev);
  TRect t1 = g->CellRect(1, 0), t3 = g->CellRect(3, 0);
  Drag(g, t1.Left + 20, 5, t3.Left + 20, 5);
  EXPECT_EQ(ev.log, (std::vector<std::string>{"moved 1>3"}));
  EXPECT_EQ(g->ColWidths(3), 70); // the width goes with the column
  EXPECT_EQ(Line(g->Rows(1)), "0,2,3,1,4,5");
  // A row moves the same way through the fixed column.
  g->OnRowMoved = TMovedEvent::Bind<&Events::Moved>(&ev);
  TRect r1 = g->CellRect(0, 1), r3 = g->CellRect(0, 3);
  Drag(g, 10, r1.Top + 4, 10, r3.Top + 4);
  EXPECT_EQ(ev.log.back(), "moved 1>3");
  EXPECT_EQ(g->Cells(3, 3), "1");
}

// A click on a data cell is one OnClick, whether the grid edits or selects.
TEST(StringGrid, OneClickOnACellIsOneClickEvent) {
  struct Counter : TObject {
    int clicks = 0;
    void Clicked(TObject*) { ++clicks; }
  };
  for (bool editing : {false, true}) {
    NavGrid n;
    TStringGrid* g = n.g.get();
    if (editing) g->SetOptions(g->Options() + TGridOptions{goEditing});
    Counter c;
    g->OnClick = TNotifyEvent::Bind<&Counter::Clicked>(&c);
    TRect r = g->CellRect(2, 2);
    Click(g, r.Left + 5, r.Top + 5);
    EXPECT_EQ(c.clicks, 1) << (editing ? "editing" : "selecting");
  }
}

TEST(StringGrid, ScrollBarsTakeRoomOnlyWhenLinesDoNotFitAndScroll) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  EXPECT_EQ(g->ClientRect(), (TRect{0, 0, 224, 94}));
  g->SetScrollBars(ssBoth);
  ASSERT_TRUE(g->HorzScrollBarShown());
  ASSERT_TRUE(g->VertScrollBarShown());
  EXPECT_EQ(g->ClientRect(), (TRect{0, 0, 208, 78}));
  // The bottom arrow of the vertical bar, then the track below the thumb.
  Click(g, 215, 70);
  EXPECT_EQ(g->TopRow(), 2);
  Click(g, 215, 50);
  EXPECT_GT(g->TopRow(), 2);
  // Dragging the thumb to the end of its track shows the last rows (rows 8 and 9 fill 78 pixels).
  g->SetTopRow(1);
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(215, 20));
  g->Perform(WM_MOUSEMOVE, MK_LBUTTON, Pt(215, 200));
  EXPECT_EQ(g->TopRow(), 1); // without goThumbTracking the rows wait for the release
  g->Perform(WM_LBUTTONUP, 0, Pt(215, 200));
  EXPECT_EQ(g->TopRow(), 8);
  // The left arrow of the horizontal bar scrolls the columns back.
  g->SetLeftCol(3);
  Click(g, 5, 85);
  EXPECT_EQ(g->LeftCol(), 2);
  EXPECT_EQ(g->Row(), 1); // bar presses leave the current cell alone
  // With room for every line no bar shows, whatever ScrollBars asks.
  g->SetTopRow(1);
  g->SetLeftCol(1);
  g->SetBounds(0, 0, 400, 300);
  EXPECT_FALSE(g->HorzScrollBarShown());
  EXPECT_FALSE(g->VertScrollBarShown());
  g->SetBounds(0, 0, 400, 94);
  g->SetScrollBars(ssHorizontal);
  EXPECT_FALSE(g->VertScrollBarShown());
  // The wheel moves the current row.
  g->Perform(WM_MOUSEWHEEL, WPARAM(uint32_t(-120) << 16), 0);
  g->Perform(WM_MOUSEWHEEL, WPARAM(uint32_t(-120) << 16), 0);
  EXPECT_EQ(g->Row(), 3);
  g->Perform(WM_MOUSEWHEEL, WPARAM(uint32_t(120) << 16), 0);
  EXPECT_EQ(g->Row(), 2);
}

TEST(StringGrid, SelectingPastTheEdgeScrollsOnEachTick) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  TRect a = g->CellRect(1, 1);
  g->Perform(WM_LBUTTONDOWN, MK_LBUTTON, Pt(a.Left + 5, a.Top + 5));
  g->Perform(WM_MOUSEMOVE, MK_LBUTTON, Pt(a.Left + 5, 200)); // below the cells
  EXPECT_EQ(g->Selection().Bottom, 4);                       // one past the last whole row
  for (int i = 0; i < 3; ++i) g->Perform(WM_TIMER, 1, 0);
  EXPECT_EQ(g->Selection().Bottom, 7);
  EXPECT_EQ(g->TopRow(), 5); // the view follows the selection
  for (int i = 0; i < 5; ++i) g->Perform(WM_TIMER, 1, 0);
  EXPECT_EQ(g->Selection().Bottom, 9); // and stops at the last row
  g->Perform(WM_LBUTTONUP, 0, Pt(a.Left + 5, 200));
  g->Perform(WM_TIMER, 1, 0); // ticks after the release change nothing
  EXPECT_EQ(g->Selection(), (TGridRect{1, 1, 1, 9}));
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 1);
}

TEST(StringGrid, DesignTimeSizingWithoutTheOptions) {
  NavGrid n;
  TStringGrid* g = n.g.get();
  EXPECT_FALSE(g->DesignHitTest(Point(100, 5), {})); // not designing, no goColSizing
  g->SetDesigning(true);
  EXPECT_TRUE(g->DesignHitTest(Point(100, 5), {}));   // on column 1's boundary in the titles
  EXPECT_TRUE(g->DesignHitTest(Point(5, 41), {}));    // on row 1's boundary in the fixed column
  EXPECT_FALSE(g->DesignHitTest(Point(75, 5), {}));   // inside a title cell
  EXPECT_FALSE(g->DesignHitTest(Point(100, 30), {})); // boundaries size only from the fixed lines
  Drag(g, 100, 5, 90, 5);
  EXPECT_EQ(g->ColWidths(1), 40);
}

TEST(StringGrid, SizesAgainstAnAncestorAreWrittenWhenTheyDiffer) {
  std::unique_ptr<TStringGrid, FreeComponent> anc(new TStringGrid(nullptr)), g(new TStringGrid(nullptr));
  anc->SetName("Grid1");
  g->SetName("Grid1");
  anc->SetColWidths(1, 90);
  g->SetColWidths(1, 90);
  auto text = [&] {
    TMemoryStream ms;
    WriteDescendentToStream(&ms, g.get(), anc.get());
    return qx::rtl::ObjectBinaryToText(Bytes(ms));
  };
  EXPECT_EQ(text().find("ColWidths"), std::string::npos); // the same as the ancestor
  g->SetColWidths(1, 64);                                 // back to the default, which the ancestor does not have
  EXPECT_NE(text().find("ColWidths"), std::string::npos);
  EXPECT_EQ(text().find("RowHeights"), std::string::npos);
}

TEST(StringGrid, SizingCursorOverBoundaries) {
  TFormFixture f;
  auto* g = new TStringGrid(f.form);
  g->SetBounds(0, 0, 300, 150);
  g->SetParent(f.form);
  g->SetOptions(g->Options() + TGridOptions{goColSizing});
  f.form->Show();
  QWidget* w = WidgetOf(g);
  ASSERT_NE(w, nullptr);
  g->Perform(WM_MOUSEMOVE, 0, Pt(129, 5)); // column 1 ends at 129
  EXPECT_EQ(w->cursor().shape(), Qt::SplitHCursor);
  g->Perform(WM_MOUSEMOVE, 0, Pt(5, 49)); // a row boundary, but rows do not size here
  EXPECT_NE(w->cursor().shape(), Qt::SplitVCursor);
  EXPECT_NE(w->cursor().shape(), Qt::SplitHCursor);
}

// An editor of the grid's own making, as a descendant would substitute it.
class TMarkedEdit : public TInplaceGridEdit {
 public:
  explicit TMarkedEdit(TComponent* o) : TInplaceGridEdit(o) {}
};
class TEditGrid : public TStringGrid {
 public:
  explicit TEditGrid(TComponent* o) : TStringGrid(o) {}
  int Created = 0;

 protected:
  TInplaceGridEdit* CreateEditor() override {
    ++Created;
    return new TMarkedEdit(this);
  }
};

TEST(StringGrid, EditorShowsEditsAndWritesBack) {
  TFormFixture f;
  auto* g = new TEditGrid(f.form);
  g->SetBounds(10, 10, 300, 150);
  g->SetParent(f.form);
  g->SetOptions(g->Options() + TGridOptions{goEditing});
  g->SetCells(1, 1, "old");
  g->SetCells(2, 1, "next");
  Events ev;
  g->OnSetEditText = TSetEditEvent::Bind<&Events::SetText>(&ev);
  f.form->Show();
  g->SetFocus();
  ASSERT_TRUE(g->Focused());

  EXPECT_TRUE(g->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS);
  Key(g, VK_F2);
  EXPECT_TRUE(g->EditorMode());
  TInplaceGridEdit* e = g->InplaceEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_NE(dynamic_cast<TMarkedEdit*>(e), nullptr);
  EXPECT_EQ(g->Created, 1);
  EXPECT_TRUE(e->Visible());
  EXPECT_EQ(e->Text(), "old");
  EXPECT_EQ(e->BoundsRect(), g->CellRect(1, 1));
  EXPECT_TRUE(e->Focused());
  // Typing replaces the selected text and each change reaches the cell.
  e->Perform(WM_CHAR, 'n', 0);
  e->Perform(WM_CHAR, 'w', 0);
  EXPECT_EQ(g->Cells(1, 1), "nw");
  EXPECT_EQ(ev.log.back(), "set 1,1=nw");
  // Right stays in the editor; Down goes to the grid, which closes the editor and moves on.
  Key(e, VK_RIGHT);
  EXPECT_TRUE(e->Visible());
  Key(e, VK_DOWN);
  EXPECT_FALSE(e->Visible());
  EXPECT_FALSE(g->EditorMode());
  EXPECT_EQ(g->Row(), 2);
  EXPECT_TRUE(g->Focused());
  EXPECT_EQ(g->Cells(1, 1), "nw");

  // Typing on the grid opens the editor with that character.
  Key(g, VK_UP);
  Key(g, VK_RIGHT);
  g->Perform(WM_CHAR, 'x', 0);
  EXPECT_TRUE(e->Visible());
  EXPECT_EQ(e->Text(), "x");
  EXPECT_EQ(g->Cells(2, 1), "x");
  EXPECT_EQ(e->BoundsRect(), g->CellRect(2, 1));
  // Enter in the editor swaps the selection, and does not close it.
  e->Perform(WM_CHAR, '\r', 0);
  EXPECT_TRUE(e->Visible());
  // HideEditor writes the text back; Enter on the grid opens the editor again.
  g->HideEditor();
  EXPECT_FALSE(e->Visible());
  g->Perform(WM_CHAR, '\r', 0);
  EXPECT_TRUE(e->Visible());
  EXPECT_EQ(e->Text(), "x");
  g->Perform(WM_CHAR, '\r', 0); // Enter on the grid with the editor up closes it
  EXPECT_FALSE(e->Visible());
  EXPECT_EQ(g->Created, 1); // one editor for the grid's life

  // Taking goEditing away closes an open editor; then keys leave cells alone.
  g->ShowEditor();
  EXPECT_TRUE(e->Visible());
  g->SetOptions(DefaultGridOptions());
  EXPECT_FALSE(e->Visible());
  EXPECT_FALSE(g->EditorMode());
  g->Perform(WM_CHAR, 'q', 0);
  EXPECT_FALSE(e->Visible());
  EXPECT_EQ(g->Cells(2, 1), "x");
}

class TLockedGrid : public TStringGrid {
 public:
  explicit TLockedGrid(TComponent* o) : TStringGrid(o) {}

 protected:
  bool CanEditModify() override { return false; }
};

TEST(StringGrid, EditorFollowsScrollingAndRefusesChangesWhenNotModifiable) {
  TFormFixture f;
  auto* g = new TStringGrid(f.form);
  g->SetBounds(10, 10, 200, 100);
  g->SetParent(f.form);
  g->SetRowCount(20);
  g->SetOptions(g->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  g->SetCells(1, 1, "abc");
  f.form->Show();
  g->SetFocus();
  g->ShowEditor();
  TInplaceGridEdit* e = g->InplaceEditor();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->Visible());
  // With goAlwaysShowEditor the editor stays up while the current cell moves.
  Key(e, VK_DOWN);
  EXPECT_EQ(g->Row(), 2);
  EXPECT_TRUE(e->Visible());
  EXPECT_EQ(e->BoundsRect(), g->CellRect(1, 2));
  g->SetTopRow(2);
  EXPECT_EQ(e->BoundsRect(), g->CellRect(1, 2));
  e->Perform(WM_CHAR, 'q', 0);
  g->SetTopRow(5); // the current cell scrolled away: the editor hides
  EXPECT_FALSE(e->Visible());
  g->SetTopRow(1); // and comes back with what was typed
  EXPECT_TRUE(e->Visible());
  EXPECT_EQ(e->Text(), "q");
  EXPECT_EQ(e->BoundsRect(), g->CellRect(1, 2));
  EXPECT_EQ(g->Cells(1, 2), "q");

  // A grid that refuses changes keeps its cell whatever is typed or deleted.
  auto* locked = new TLockedGrid(f.form);
  locked->SetBounds(220, 10, 150, 100);
  locked->SetParent(f.form);
  locked->SetOptions(locked->Options() + TGridOptions{goEditing});
  locked->SetCells(1, 1, "keep");
  locked->SetFocus();
  Key(locked, VK_F2);
  TInplaceGridEdit* le = locked->InplaceEditor();
  ASSERT_NE(le, nullptr);
  ASSERT_TRUE(le->Visible());
  for (char ch : {'z', char(8), char(24)}) le->Perform(WM_CHAR, uint8_t(ch), 0);
  Key(le, VK_END);
  Key(le, VK_DELETE);
  EXPECT_EQ(le->Text(), "keep");
  EXPECT_EQ(locked->Cells(1, 1), "keep");
}

// A key typed into the cell editor reaches the grid's key handler with the cell holding what was
// typed (a watch list evaluates its row on Return); keys the editor hands over arrive once.
TEST(StringGrid, TheGridsKeyHandlerHearsTheKeysOfItsEditor) {
  TFormFixture f;
  auto* g = new TStringGrid(f.form);
  g->SetBounds(10, 10, 200, 100);
  g->SetParent(f.form);
  g->SetOptions(g->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  struct TKeys : TObject {
    TStringGrid* Grid = nullptr;
    std::vector<std::string> Heard;
    void KeyDown(TObject*, uint16_t& Key, TShiftState) {
      Heard.push_back(std::to_string(Key) + ":" + Grid->Cells(Grid->Col(), Grid->Row()));
      if (Key == VK_RETURN) Grid->SetCells(Grid->Col() + 1, Grid->Row(), "=" + Grid->Cells(Grid->Col(), Grid->Row()));
    }
  } Keys;
  Keys.Grid = g;
  g->OnKeyDown = TKeyEvent::Bind<&TKeys::KeyDown>(&Keys);
  f.form->Show();
  g->SetFocus();
  g->ShowEditor();
  TInplaceGridEdit* e = g->InplaceEditor();
  ASSERT_NE(e, nullptr);
  e->Perform(WM_CHAR, 'n', 0);
  e->Perform(WM_CHAR, '7', 0);
  Key(e, VK_RETURN);
  Key(e, VK_DOWN);
  EXPECT_EQ(g->Cells(2, 1), "=n7");
  EXPECT_EQ(Keys.Heard, (std::vector<std::string>{"13:n7", "40:n7"}));
  EXPECT_EQ(g->Row(), 2);
}

TEST(StringGrid, StreamsChangedSizesOnly) {
  std::unique_ptr<TStringGrid, FreeComponent> g(new TStringGrid(nullptr));
  g->SetName("StringGrid1");
  g->SetColCount(4);
  g->SetRowCount(3);
  g->SetFixedCols(0);
  g->SetOptions(g->Options() + TGridOptions{goEditing, goColSizing});
  {
    TMemoryStream ms;
    WriteComponentToStream(&ms, g.get());
    std::string text = qx::rtl::ObjectBinaryToText(Bytes(ms));
    EXPECT_EQ(text.find("ColWidths"), std::string::npos);
    EXPECT_EQ(text.find("RowHeights"), std::string::npos);
  }
  g->SetFixedColor(clSilver);
  g->SetColWidths(0, 64); // the array exists but holds the defaults: still not written
  g->SetColWidths(2, 100);
  g->SetRowHeights(1, 30);
  TMemoryStream ms;
  WriteComponentToStream(&ms, g.get());
  std::string text = qx::rtl::ObjectBinaryToText(Bytes(ms));
  EXPECT_NE(text.find("ColWidths = (\r\n    64\r\n    64\r\n    100\r\n    64)"), std::string::npos) << text;
  EXPECT_NE(text.find("RowHeights"), std::string::npos);
  EXPECT_NE(text.find("FixedColor = clSilver"), std::string::npos); // colours by name
  ms.SetPosition(0);
  std::unique_ptr<TStringGrid, FreeComponent> copy(dynamic_cast<TStringGrid*>(ReadComponentFromStream(&ms, nullptr)));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->ColCount(), 4);
  EXPECT_EQ(copy->RowCount(), 3);
  EXPECT_EQ(copy->FixedCols(), 0);
  EXPECT_EQ(copy->ColWidths(2), 100);
  EXPECT_EQ(copy->ColWidths(3), 64);
  EXPECT_EQ(copy->RowHeights(1), 30);
  EXPECT_EQ(copy->Options(), g->Options());
  EXPECT_EQ(copy->FixedColor(), clSilver);
  EXPECT_EQ(copy->Col(), 0);
}
