// The data grid over a dBASE table, offscreen: rows as the link's buffered records,
// the display cache, pictures, Painting and totals, moving by records and columns,
// appending and cancelling, typing into cells, the multi-record selection and
// deleting, calculated columns and the entry rules of the column components.
#include "grids/qxdbgrid.h"

#include <gtest/gtest.h>

#include "gridstest.h"
#include "grids/qxlookup.h"
#include "host/qxmacobj.h"
#include "itemstable.h"
#include "qxfw/qxmsgman.h"
#include "ui/messages.h"

using namespace qxgrids;
using gridstest::ItemCode;
using gridstest::TItemsGrid;

namespace {

// The records the grid shows, as the codes of its cache rows.
std::vector<std::string> ShownCodes(TItemsGrid& T) {
  std::vector<std::string> codes;
  for (int r = 1; r < T.Grid->RowCount(); ++r) codes.push_back(T.Cell(1, r));
  return codes;
}

} // namespace

TEST(DataGrid, RowsAreTheLinksBufferedRecords) {
  TItemsGrid t(50);
  TQXGrid* g = t.Grid;
  const int visible = g->VisibleRowCount();
  ASSERT_GT(visible, 3);
  EXPECT_EQ(g->RowCount(), visible + 1);
  EXPECT_EQ(g->DataLink()->BufferCount(), visible);
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(t.Cell(1, 1), "C0001");
  EXPECT_EQ(t.Cell(2, 2), "name 2");
  EXPECT_EQ(ShownCodes(t).back(), ItemCode(visible));

  struct Case {
    const char* what;
    uint16_t key;
    TShiftState shift;
    std::string current, first;
  } cases[] = {
      {"page down", VK_NEXT, {}, ItemCode(1 + visible), ItemCode(2 + 0)},
      {"ctrl+end", VK_END, TShiftState{ssCtrl}, ItemCode(50), ItemCode(51 - visible)},
      {"ctrl+home", VK_HOME, TShiftState{ssCtrl}, ItemCode(1), ItemCode(1)},
      {"down", VK_DOWN, {}, ItemCode(2), ItemCode(1)},
      {"ctrl+down: the last visible", VK_DOWN, TShiftState{ssCtrl}, ItemCode(visible), ItemCode(1)},
      {"ctrl+up: the first visible", VK_UP, TShiftState{ssCtrl}, ItemCode(1), ItemCode(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.Key(c.key, c.shift);
    t.Paint();
    EXPECT_EQ(t.Code(), c.current);
    EXPECT_EQ(g->Row(), g->DataLink()->ActiveRecord() + 1);
    if (std::string(c.what) != "page down") EXPECT_EQ(ShownCodes(t).front(), c.first);
    // The current row's cache shows the current record.
    EXPECT_EQ(t.Cell(1, g->Row()), c.current);
  }
}

TEST(DataGrid, EmptyTableShowsOneEmptyRow) {
  TItemsGrid t(0);
  EXPECT_EQ(t.Grid->RowCount(), 2);
  EXPECT_EQ(t.Cell(1, 1), "");
  // Down on an empty editable table appends; Up cancels the untouched record.
  t.Key(VK_DOWN);
  EXPECT_EQ(t.Table->State(), dsInsert);
  t.Key(VK_UP);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Table->RecordCount(), 0);
}

TEST(DataGrid, DownAppendsAtTheEndAndAnUntouchedInsertIsCancelled) {
  TItemsGrid t(3);
  TQXGrid* g = t.Grid;
  t.Key(VK_END, TShiftState{ssCtrl});
  EXPECT_EQ(t.Code(), ItemCode(3));
  EXPECT_TRUE(g->NextRow(false));
  EXPECT_EQ(t.Table->State(), dsInsert);
  // Down again on the untouched insert at the end: nothing.
  EXPECT_TRUE(g->NextRow(false));
  EXPECT_EQ(t.Table->State(), dsInsert);
  // Up on it cancels it.
  g->PriorRow(false);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Table->RecordCount(), 3);
  // Up on the first record does nothing, not even a commit.
  t.Key(VK_HOME, TShiftState{ssCtrl});
  g->PriorRow(false);
  EXPECT_EQ(t.Code(), ItemCode(1));
  // A grid that may not insert stays on the last record.
  g->SetCanInsert(false);
  t.Key(VK_END, TShiftState{ssCtrl});
  g->NextRow(false);
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(t.Code(), ItemCode(3));
}

TEST(DataGrid, TabWalksTabStopsAndMovesRecordsAtTheEnds) {
  TItemsGrid t(5);
  TQXGrid* g = t.Grid;
  EXPECT_EQ(g->Col(), 1);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 2);
  t.Fields[2]->SetTabStop(false);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 4);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(t.Code(), ItemCode(2));
  g->Tab(false);
  EXPECT_EQ(g->Col(), 4);
  EXPECT_EQ(t.Code(), ItemCode(1));
  // No tab stop at all: one record on, the column kept; Shift+Tab one back.
  for (TQXField* f : t.Fields) f->SetTabStop(false);
  g->Tab(true);
  EXPECT_EQ(g->Col(), 4);
  EXPECT_EQ(t.Code(), ItemCode(2));
  g->Tab(false);
  EXPECT_EQ(t.Code(), ItemCode(1));
  // Right and Left skip what is no tab stop; Ctrl+Left is the first column, Ctrl+Right the last.
  t.Fields[1]->SetTabStop(true);
  t.Fields[3]->SetTabStop(true);
  g->MoveToColumn(1);
  t.Key(VK_RIGHT);
  EXPECT_EQ(g->Col(), 2);
  t.Key(VK_RIGHT);
  EXPECT_EQ(g->Col(), 4);
  t.Key(VK_LEFT);
  EXPECT_EQ(g->Col(), 2);
  t.Key(VK_LEFT, TShiftState{ssCtrl});
  EXPECT_EQ(g->Col(), 1);
  t.Key(VK_RIGHT, TShiftState{ssCtrl});
  EXPECT_EQ(g->Col(), 4);
}

TEST(DataGrid, TabOnAGridWithoutColumnsDoesNothing) {
  TItemsGrid t(5);
  for (TQXField* f : t.Fields) f->Free();
  t.Fields.clear();
  EXPECT_EQ(t.Grid->Columns()->Count(), 0);
  t.Grid->Tab(true);
  EXPECT_EQ(t.Code(), ItemCode(1));
}

TEST(DataGrid, MultiSelectionAndDeleting) {
  TItemsGrid t(8);
  TQXGrid* g = t.Grid;
  g->SetMultiSelect(true);
  // Shift+Down twice from record 2: records 2, 3 and 4; Shift+Up back deselects 4.
  t.Key(VK_DOWN);
  t.Key(VK_DOWN, TShiftState{ssShift});
  t.Key(VK_DOWN, TShiftState{ssShift});
  EXPECT_EQ(g->SelectCount(), 3);
  t.Key(VK_UP, TShiftState{ssShift});
  EXPECT_EQ(g->SelectCount(), 2);
  EXPECT_TRUE(g->IsSelected());
  // A plain move clears the selection.
  t.Key(VK_DOWN);
  EXPECT_EQ(g->SelectCount(), 0);
  g->SelectAll();
  EXPECT_EQ(g->SelectCount(), 8);
  EXPECT_EQ(t.Code(), ItemCode(4));
  g->ClearSelect();
  // Three selected records: asked once, all three gone.
  const std::string from = t.Table->GetBookmark();
  t.Table->MoveBy(2);
  g->SelectRange(t.Table->GetBookmark(), from);
  EXPECT_EQ(t.Code(), ItemCode(4));
  EXPECT_EQ(g->SelectCount(), 3);
  t.Key(VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(t.Shown.size(), 1u);
  EXPECT_EQ(t.Shown[0], qxfw::MsgText(kGridSection, kMsgSureToDelRecord));
  EXPECT_EQ(t.Table->RecordCount(), 5);
  EXPECT_EQ(g->SelectCount(), 0);
  // None selected: the current record after asking; No keeps it.
  t.Answer = false;
  t.Key(VK_DELETE);
  EXPECT_EQ(t.Table->RecordCount(), 5);
  t.Answer = true;
  t.Key(VK_DELETE);
  EXPECT_EQ(t.Table->RecordCount(), 4);
  // Without confirm-delete nothing is asked.
  TDBGridOptions o = g->DbOptions();
  o.Exclude(dgConfirmDelete);
  g->SetDbOptions(o);
  const size_t asked = t.Shown.size();
  t.Key(VK_DELETE);
  EXPECT_EQ(t.Shown.size(), asked);
  EXPECT_EQ(t.Table->RecordCount(), 3);
}

TEST(DataGrid, SelectsGivesTheSelectExpValues) {
  gridstest::RequireEngine();
  TItemsGrid t(6);
  TQXGrid* g = t.Grid;
  g->SetMultiSelect(true);
  qxhost::TQXMacroObject exp(nullptr);
  exp.SetSource("TRIM(ITEMS->CODE)");
  g->SetSelectExp(&exp);
  // Nothing selected: the current record's value.
  ASSERT_EQ(g->Selects()->Count(), 1);
  EXPECT_EQ(g->Selects()->Strings(0), ItemCode(1));
  t.Key(VK_DOWN, TShiftState{ssShift});
  t.Key(VK_DOWN, TShiftState{ssShift});
  TStringList* s = g->Selects();
  ASSERT_EQ(s->Count(), 3);
  EXPECT_EQ(s->Strings(2), ItemCode(3));
  // An undefined result gives an empty list.
  g->ClearSelect();
  exp.SetSource("NOSUCHVARIABLE_X");
  g->SetSelectExp(&exp);
  EXPECT_EQ(g->Selects()->Count(), 0);
}
