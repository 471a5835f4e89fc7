// The string grid with size events: its lists, its events and when OnResize fires.
#include "qxfw/qxstrgrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "rtl/filer.h"

using namespace qxfw;

namespace {
struct FreeComponent {
  void operator()(TComponent* c) const {
    if (c) c->Free();
  }
};
struct Log : TObject {
  std::vector<std::string> lines;
  void Cols(TObject*) { lines.push_back("cols"); }
  void Rows(TObject*) { lines.push_back("rows"); }
  void Resize(TObject*) { lines.push_back("resize"); }
  void Size(TObject*, int c, int r) { lines.push_back("size " + std::to_string(c) + "x" + std::to_string(r)); }
  void Over(TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
    lines.push_back("over " + s->ClassName() + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(int(st)));
    accept = src != nullptr;
  }
  void Drop(TObject* s, TObject*, int x, int y) {
    lines.push_back("drop " + s->ClassName() + " " + std::to_string(x) + "," + std::to_string(y));
  }
};
std::vector<int32_t> Items(const TExList* l) {
  std::vector<int32_t> r;
  for (int i = 0; i < l->Count(); ++i) r.push_back(l->GetItem(i));
  return r;
}
} // namespace

TEST(NewStringGrid, ListsHoldTheLinesAsMade) {
  TNewStringGrid g(nullptr);
  EXPECT_EQ(Items(g.ColList()), (std::vector<int32_t>{1, 1, 1, 1, 1}));
  EXPECT_EQ(Items(g.RowList()), (std::vector<int32_t>{1, 1, 1, 1, 1}));
  EXPECT_EQ(Items(g.ColWidthList()), (std::vector<int32_t>{64, 64, 64, 64, 64}));
  EXPECT_EQ(Items(g.RowHeightList()), (std::vector<int32_t>{24, 24, 24, 24, 24}));
  // They keep the sizes of creation when the grid changes afterwards.
  g.SetColWidths(0, 10);
  g.SetColCount(8);
  EXPECT_EQ(g.ColWidthList()->GetItem(0), 64);
  EXPECT_EQ(g.ColList()->Count(), 5);
}

TEST(NewStringGrid, ReportsSizeAndCountChanges) {
  TNewStringGrid g(nullptr);
  Log log;
  g.OnColWidthsChanged = TNotifyEvent::Bind<&Log::Cols>(&log);
  g.OnRowHeightsChanged = TNotifyEvent::Bind<&Log::Rows>(&log);
  g.OnColRowSizeChanged = TColRowSizeChangedEvent::Bind<&Log::Size>(&log);
  g.SetColWidths(2, 90);
  g.SetColWidths(2, 90); // no change, no event
  g.SetRowHeights(1, 30);
  g.SetColCount(7);
  g.SetRowCount(3);
  g.SetDefaultColWidth(50);
  g.SetGridLineWidth(2);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"cols", "rows", "size 5x5", "size 7x5", "cols", "cols"}));
  // A moved column with its own width reports the widths again.
  log.lines.clear();
  g.SetColWidths(1, 20);
  g.MoveColumn(1, 4);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"cols", "cols"}));
  // Without handlers nothing fails.
  TNewStringGrid quiet(nullptr);
  quiet.SetColWidths(0, 5);
  quiet.SetRowCount(9);
  EXPECT_EQ(quiet.RowCount(), 9);
}

TEST(NewStringGrid, OnResizeFollowsBoundsButNotWhileLoading) {
  Log log;
  std::unique_ptr<TNewStringGrid, FreeComponent> g(new TNewStringGrid(nullptr));
  g->OnResize = TNotifyEvent::Bind<&Log::Resize>(&log);
  g->SetBounds(0, 0, 200, 100);
  g->SetBounds(5, 5, 200, 100); // moved only
  g->SetBounds(5, 5, 200, 100);
  g->SetHeight(120);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"resize", "resize"}));

  // Read from a form image: the bounds read do not report; Loaded reports once.
  g->SetName("Grid1");
  g->SetColWidths(1, 77);
  TMemoryStream ms;
  WriteComponentToStream(&ms, g.get());
  ms.SetPosition(0);
  log.lines.clear();
  std::unique_ptr<TNewStringGrid, FreeComponent> copy(new TNewStringGrid(nullptr));
  copy->OnResize = TNotifyEvent::Bind<&Log::Resize>(&log);
  {
    TReader r(&ms);
    r.ReadRootComponent(copy.get());
  }
  EXPECT_EQ(copy->Width(), 200);
  EXPECT_EQ(copy->Height(), 120);
  EXPECT_EQ(copy->ColWidths(1), 77);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"resize"}));
  EXPECT_TRUE(IsPublishedProp(copy.get(), "OnColRowSizeChanged"));
  EXPECT_TRUE(IsPublishedProp(copy.get(), "OnEditorDragDrop"));
}

TEST(NewStringGrid, EditorDragsReachTheGridsEvents) {
  InitApplication();
  std::unique_ptr<TForm, FreeComponent> form(new TForm(Application, 0));
  auto* g = new TNewStringGrid(form.get());
  g->SetParent(form.get());
  g->SetOptions(g->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  g->ShowEditor();
  TInplaceGridEdit* e = g->InplaceEditor();
  ASSERT_NE(e, nullptr);
  bool accept = true;
  e->DragOver(g, 3, 4, dsDragMove, accept); // nothing assigned: not accepted, no failure
  EXPECT_FALSE(accept);
  e->DragDrop(g, 3, 4);
  Log log;
  g->OnEditorDragOver = TDragOverEvent::Bind<&Log::Over>(&log);
  g->OnEditorDragDrop = TDragDropEvent::Bind<&Log::Drop>(&log);
  e->DragOver(g, 7, 8, dsDragEnter, accept);
  EXPECT_TRUE(accept);
  e->DragDrop(g, 9, 1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"over TInplaceGridEdit 7,8 0", "drop TInplaceGridEdit 9,1"}));
}
