// The property list and its value box: which rows a selection gets, refresh of
// an unchanged selection, expansion, the commit and its error return, cycling,
// the splitter drag.
#include "objinsp/proplbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <set>

#include "objinsptest.h"
#include "qx/testsupport.h"
#include "rtl/sysutils.h"
#include "ui/clipbrd.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/messages.h"

using namespace qxinsp;
using insptest::ListOf;

namespace {

// Two classes that share "Shared", while "Mixed" can only be read in the second.
class TProbeA : public TComponent {
  QX_CLASS(TProbeA, TComponent)
  using TComponent::TComponent;
  // Plain fields registered below, so each of the three can be read and written.
  int Shared = 1, Mixed = 2, OnlyA = 3;
};
class TProbeB : public TComponent {
  QX_CLASS(TProbeB, TComponent)
  using TComponent::TComponent;
  int Shared = 4;
  // A getter with no setter beside it makes "Mixed" read-only in this class.
  int GetMixed() const { return 5; }
};

// Records the rows repainted one by one.
class TRecordingList : public TPropListBox {
 public:
  using TPropListBox::TPropListBox;
  std::vector<int> Repainted;

 protected:
  void InvalidateRow(int Index) override {
    // Noted before the inherited call and not cleared by itself: a test empties the list right
    // before the step it wants to watch.
    Repainted.push_back(Index);
    TPropListBox::InvalidateRow(Index);
  }
};

// Puts a recording property list on a bare form. The components to inspect come from the designed
// form, a member that is destroyed after TearDown has freed the host.
class PropListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = new TForm(nullptr, 0);
    host->SetBounds(0, 0, 260, 1100);
    list = new TRecordingList(host);
    list->SetParent(host);
    list->SetBounds(0, 0, 240, 1080); // every row in view
  }
  void TearDown() override {
    // The host owns the list and the probes created on it, so this one call frees them all.
    host->Free();
    Application->ProcessMessages();
  }
  // A set, for tests that care which rows exist and not where they stand.
  std::set<std::string> RowNames() const {
    std::set<std::string> s;
    for (int i = 0; i < list->RowCount(); ++i) s.insert(list->RowName(i));
    return s;
  }
  // Returns -1 for a missing row. Expanding and collapsing move the rows below, so tests ask again
  // instead of keeping an index.
  int RowOf(const std::string& Name) const {
    for (int i = 0; i < list->RowCount(); ++i)
      if (list->RowName(i) == Name) return i;
    return -1;
  }
  TEditComboBox* Box() const { return list->EditorPanel()->ValueBox(); }
  TForm* host;
  TRecordingList* list;
  insptest::TDesignedForm designed;
};

} // namespace

QX_BEGIN_CLASS(TProbeA, "InspectorTests")
b.Property("Shared", &TProbeA::Shared);
// Writable here but read-only in TProbeB, so it must not be listed when one of each is selected.
b.Property("Mixed", &TProbeA::Mixed);
// TProbeB has no such property, which also keeps it out of the common rows.
b.Property("OnlyA", &TProbeA::OnlyA);
QX_END_CLASS(TProbeA)
QX_BEGIN_CLASS(TProbeB, "InspectorTests")
b.Property("Shared", &TProbeB::Shared);
b.Property("Mixed", &TProbeB::GetMixed);
QX_END_CLASS(TProbeB)

TEST_F(PropListTest, SeveralComponentsListOnlyWhatEveryClassCanReadAndWrite) {
  auto* a = new TProbeA(host);
  auto* b = new TProbeB(host);
  auto both = ListOf({a, b});
  list->SetComponents(both.get());
  // A component's name is edited one component at a time.
  EXPECT_EQ(RowNames(), (std::set<std::string>{"Shared", "Tag"}));

  // A button and a label: their shared writable properties, nothing of one alone.
  auto pair = ListOf({designed.Button, designed.Label});
  list->SetComponents(pair.get());
  std::set<std::string> rows = RowNames();
  for (const char* shared : {"Caption", "Font", "Left", "Width", "Moveable", "Visible"})
    EXPECT_TRUE(rows.count(shared)) << shared;
  for (const char* own : {"Name", "Kind", "Warning", "QXShortCut", "DataField", "ShadowColor", "WordWrap"})
    EXPECT_FALSE(rows.count(own)) << own;
  // The reverse check: whatever the list shows, not just the names above, must be readable and
  // writable on both components.
  for (const std::string& name : rows)
    for (TComponent* c : {static_cast<TComponent*>(designed.Button), static_cast<TComponent*>(designed.Label)}) {
      PPropInfo p = GetPropInfo(c, name);
      ASSERT_TRUE(p) << name;
      EXPECT_TRUE(p->HasGetter && p->HasSetter) << name;
    }
  // Different captions: the shared row shows no value.
  EXPECT_EQ(list->RowValue(RowOf("Caption")), "");
}

TEST_F(PropListTest, TheSameSelectionAgainOnlyRereadsValuesAndRepaintsChangedRows) {
  auto one = ListOf({designed.Button});
  list->SetComponents(one.get());
  int font = RowOf("Font");
  ASSERT_GE(font, 0);
  list->SelectRow(font);
  // ToggleRow works on the selected row, which is why Font is selected first.
  list->ToggleRow();
  int rows = list->RowCount();
  ASSERT_GT(rows, font + 1);
  // Children go right below their parent, so the row after Font is its first child, one level
  // down.
  EXPECT_EQ(list->Row(font + 1)->Level, 1);
  // Moves the selection away from "Left", since a selected row is refreshed through its box and
  // not by a repaint.
  list->SelectRow(RowOf("Caption"));
  // Kept to compare addresses: had the editors been collected again, the first one would be
  // another object.
  const TPropertyEditor* before = list->Editors().front().get();

  // Adding to the present value makes sure it changes, whatever it was.
  designed.Button->SetLeft(designed.Button->Left() + 7);
  list->Repainted.clear();
  list->SetComponents(one.get());
  EXPECT_EQ(list->Editors().front().get(), before); // not collected again
  EXPECT_EQ(list->RowCount(), rows);                // the expansion stays
  EXPECT_EQ(list->RowName(list->ItemIndex()), "Caption");
  // A vector with one element: just this row was repainted, and once.
  EXPECT_EQ(list->Repainted, std::vector<int>{RowOf("Left")});
  EXPECT_EQ(list->RowValue(RowOf("Left")), std::to_string(designed.Button->Left()));

  // The selected row takes a new value into its box instead of a repaint.
  designed.Button->SetCaption("Cancel");
  list->Repainted.clear();
  list->SetComponents(one.get());
  EXPECT_TRUE(list->Repainted.empty());
  EXPECT_EQ(Box()->Text(), "Cancel");
  // The committed text follows the shown one, so the refreshed value does not count as something
  // the user typed.
  EXPECT_EQ(Box()->CommittedText(), "Cancel");
}

TEST_F(PropListTest, CollapsingRemovesEveryDescendantAndAMissingRowFallsBackToName) {
  auto one = ListOf({designed.Label});
  list->SetComponents(one.get());
  int base = list->RowCount();
  int font = RowOf("Font");
  list->SelectRow(font);
  list->SetRowExpanded(font, true);
  // "Style" is a part of Font and appears once Font is expanded; the assertion confirms that it
  // lies below Font.
  int style = RowOf("Style");
  ASSERT_GT(style, font);
  list->SelectRow(style);
  list->SetRowExpanded(style, true);
  // Font is at level 0, Style at 1 and the parts of Style at 2.
  EXPECT_EQ(list->Row(style + 1)->Level, 2);
  EXPECT_EQ(list->Row(style + 1)->Parent, list->Row(style));
  list->SelectRow(font);
  list->SetRowExpanded(font, false);
  // Back to the count taken before the first expansion. Had collapsing removed only the direct
  // children of Font, the rows below Style would still be counted.
  EXPECT_EQ(list->RowCount(), base);
  EXPECT_EQ(list->Row(font)->State, rsCollapsed);
  EXPECT_EQ(list->Row(font)->SubEditors, nullptr);

  // "ShadowColor" has no counterpart on a button: the row "Name" is taken.
  list->SelectRow(RowOf("ShadowColor"));
  auto other = ListOf({designed.Button});
  list->SetComponents(other.get());
  EXPECT_EQ(list->RowName(list->ItemIndex()), "Name");
}

TEST_F(PropListTest, ARefusedValueKeepsTheOldTextAndTheNextPressReturnsToItsRow) {
  auto one = ListOf({designed.Button});
  list->SetComponents(one.get());
  std::vector<std::string> changes;
  list->SetValueChangedHandler([&](TComponentList* C, const std::string& Name, const std::string& Value) {
    // Gives one text for each change, such as "Width=97 on OkButton", so both the content and the
    // number of calls can be checked.
    changes.push_back(Name + "=" + Value + " on " + C->Items(0)->Name());
  });
  int width = RowOf("Width");
  list->SelectRow(width);
  std::string old = Box()->Text();
  EXPECT_EQ(old, std::to_string(designed.Button->Width()));

  // Setting the text is like typing: the property is not written until Commit.
  Box()->SetComboText("wide");
  // "wide" is no number, so Commit throws. The checks that follow show that the box went back to
  // the old text, the width is untouched, the refused row is remembered and the handler was not
  // called.
  EXPECT_THROW(Box()->Commit(), Exception);
  EXPECT_EQ(Box()->Text(), old);
  EXPECT_EQ(designed.Button->Width(), std::stoi(old));
  EXPECT_TRUE(Box()->ErrorPending());
  EXPECT_EQ(list->ErrorRow(), width);
  EXPECT_TRUE(changes.empty());

  // A press on another row comes back to the refused one, once.
  TRect other = list->ItemRect(RowOf("Caption"));
  // The point lies 20 pixels in and 3 down from the row's corner, well inside the "Caption" row.
  list->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(other.Left + 20, other.Top + 3));
  list->Perform(WM_LBUTTONUP, 0, MAKELPARAM(other.Left + 20, other.Top + 3));
  EXPECT_EQ(list->ItemIndex(), width);
  // The return used up the pending error, so the same press made again below selects "Caption" as
  // usual.
  EXPECT_FALSE(Box()->ErrorPending());
  other = list->ItemRect(RowOf("Caption")); // the list may have scrolled
  list->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(other.Left + 20, other.Top + 3));
  list->Perform(WM_LBUTTONUP, 0, MAKELPARAM(other.Left + 20, other.Top + 3));
  EXPECT_EQ(list->ItemIndex(), RowOf("Caption"));

  list->SelectRow(width);
  Box()->SetComboText("97");
  Box()->Commit();
  EXPECT_EQ(designed.Button->Width(), 97);
  // A single entry: the refused "wide" left none behind.
  EXPECT_EQ(changes, std::vector<std::string>{"Width=97 on OkButton"});
  EXPECT_EQ(Box()->CommittedText(), "97");
}

TEST_F(PropListTest, DoubleClickCyclesThroughTheValuesAndWraps) {
  auto one = ListOf({designed.Button});
  list->SetComponents(one.get());
  list->SelectRow(RowOf("Visible"));
  EXPECT_EQ(Box()->EditKind(), TEditComboBox::ekValueList);
  bool start = designed.Button->Visible();
  // A Boolean has two values, so the first step inverts it and the second wraps round to the
  // start.
  Box()->CycleValue();
  EXPECT_EQ(designed.Button->Visible(), !start);
  Box()->CycleValue();
  EXPECT_EQ(designed.Button->Visible(), start);

  list->SelectRow(RowOf("Kind"));
  std::vector<std::string> values = Box()->ValueCache();
  Box()->FillValueList();
  // Copied again because a copy made before the filling does not follow the cache.
  values = Box()->ValueCache();
  ASSERT_GT(values.size(), 2u);
  // Starts from the last value, so a single step has to wrap to the first.
  Box()->SetComboText(values.back());
  Box()->Commit();
  Box()->CycleValue();
  EXPECT_EQ(Box()->Text(), values.front());
  // Asks the button itself, as the box could show the new text without having written it.
  EXPECT_EQ(GetEnumName(GetPropInfo(designed.Button, "Kind")->PropType(), int(designed.Button->Kind())),
            values.front());
}

namespace {
// Finds a visible window by its exact title, or returns null. Tests that need their window set a
// caption of their own on the host first.
QWidget* TopLevel(const std::string& Title) {
  for (QWidget* q : QApplication::topLevelWidgets())
    if (q->isVisible() && q->windowTitle() == QString::fromStdString(Title)) return q;
  return nullptr;
}
} // namespace

TEST_F(PropListTest, TheSplitterDragShowsAnInvertedLineWithinItsBoundsAndMovesOnRelease) {
  host->SetCaption("Splitter drag");
  host->Show();
  auto one = ListOf({designed.Button});
  list->SetComponents(one.get());
  list->SelectRow(RowOf("Caption"));
  Application->ProcessMessages();
  const int start = list->SplitterLeft();
  // The moves below are fixed numbers that assume this start, so another one stops the test here.
  ASSERT_EQ(start, 85);
  QWidget* window = TopLevel("Splitter drag");
  ASSERT_NE(window, nullptr);
  const int y = list->ItemRect(0).Top + 3;
  // Taken before the press, as the picture without a line that the later ones are compared with.
  QImage before = window->grab().toImage();

  list->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start, y));
  ASSERT_TRUE(list->SplitDragging());
  EXPECT_EQ(list->Overlay()->LineX(), start);
  // The width is 240: a line stays within 40 < x < 180.
  struct {
    // X is where the mouse goes and Line where the line should then be. A move out of bounds
    // leaves the line where it was: after 45, moves to 30 and 40 keep it at 45, not at 41; after
    // 179, moves to 180 and 200 keep it at 179. The last move parks it at 60, the column read from
    // the pictures below.
    int X, Line;
  } moves[] = {{120, 120}, {45, 45}, {30, 45}, {40, 45}, {179, 179}, {180, 179}, {200, 179}, {60, 60}};
  for (const auto& m : moves) {
    list->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(m.X, y));
    EXPECT_EQ(list->Overlay()->LineX(), m.Line) << "to " << m.X;
    EXPECT_EQ(list->SplitterLeft(), start) << "nothing moves before the release";
  }
  Application->ProcessMessages();
  QImage during = window->grab().toImage();
  EXPECT_TRUE(during.save(QString::fromStdString(qx::test::PicturePath("inspector_splitter_drag.png"))));
  // The line inverts what lies below it, over the rows and the editor panel alike.
  const int rowY = list->ItemRect(RowOf("Caption")).Top + 4;
  // y lies in the first row and rowY in the selected "Caption" row, which the editor panel covers.
  for (int py : {y, rowY}) {
    QColor was = before.pixelColor(60, py), now = during.pixelColor(60, py);
    // Each channel becomes 255 minus its old value, so white turns black. Two pixels to the right
    // nothing may change.
    EXPECT_EQ(now, QColor(255 - was.red(), 255 - was.green(), 255 - was.blue())) << "at y " << py;
    EXPECT_EQ(during.pixelColor(62, py), before.pixelColor(62, py)) << "one pixel wide";
  }

  // 30 is out of bounds, so the line stays at 60, and the release puts the splitter there and not
  // under the mouse.
  list->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(30, y));
  list->Perform(WM_LBUTTONUP, 0, MAKELPARAM(30, y));
  EXPECT_FALSE(list->SplitDragging());
  EXPECT_EQ(list->Overlay()->LineX(), -1);
  EXPECT_EQ(list->SplitterLeft(), 60);
  // The value box follows the new value column.
  EXPECT_EQ(Box()->Left(), 60 + 2 - 2);
  Application->ProcessMessages();
  QImage after = window->grab().toImage();
  // The line passed over column 45 during the drag, so a remnant would show here.
  EXPECT_EQ(after.pixelColor(45, y), before.pixelColor(45, y)) << "the line is gone";
}

// A press and release of the real mouse on the value editor's name part, as the window system
// delivers them (to the widget under the mouse): the row it covers stays selected and the
// list does not scroll, with the list scrolled to its end and not.
TEST_F(PropListTest, APressOnTheValueEditorKeepsItsRowAndTheListStill) {
  host->SetCaption("Editor press");
  host->SetBounds(0, 0, 260, 200);
  list->SetBounds(0, 0, 240, 180); // scrolls
  host->Show();
  auto one = ListOf({designed.Button});
  list->SetComponents(one.get());
  // Makes sure that the rows do not fit, since a list that cannot scroll would prove nothing.
  ASSERT_GT(list->RowCount() * list->ItemHeight(), list->ClientHeight());
  QWidget* window = TopLevel("Editor press");
  ASSERT_NE(window, nullptr);
  // "Caption", then the last row, which brings the list to its end, then row 3, which leads it
  // back up.
  for (int row : {RowOf("Caption"), list->RowCount() - 1, 3}) {
    SCOPED_TRACE(list->RowName(row));
    list->SelectRow(row);
    Application->ProcessMessages();
    // Read after SelectRow, which may itself scroll to bring the row into view.
    const int top = list->TopIndex();
    TEditPanel* panel = list->EditorPanel();
    ASSERT_TRUE(panel->Visible());
    // The middle of the panel and 2 pixels from its top and bottom edges, where a press could most
    // easily count for a neighbouring row.
    for (TPoint at : {TPoint(10, panel->Height() / 2), TPoint(10, 2), TPoint(10, panel->Height() - 2)}) {
      const TPoint screen = panel->ClientToScreen(at);
      const QPoint inWindow = window->mapFromGlobal(QPoint(screen.X, screen.Y));
      // Picks the innermost child at that point, as a real press would, instead of assuming that
      // the panel gets it.
      QWidget* under = window->childAt(inWindow);
      ASSERT_NE(under, nullptr);
      const QPointF local = under->mapFromGlobal(QPointF(screen.X, screen.Y));
      QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(screen.X, screen.Y), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
      // The buttons argument tells what is still held after the event: the left button for the
      // press, none for the release.
      QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(screen.X, screen.Y), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
      QCoreApplication::sendEvent(under, &press);
      QCoreApplication::sendEvent(under, &release);
      Application->ProcessMessages();
      EXPECT_EQ(list->ItemIndex(), row) << "at y " << at.Y;
      EXPECT_EQ(list->TopIndex(), top) << "at y " << at.Y;
      // The panel must still belong to the same row object, not merely stand at the same place.
      EXPECT_EQ(panel->Row(), list->Row(row)) << "at y " << at.Y;
    }
  }
}

TEST_F(PropListTest, AStringGridCellDroppedIntoTheValueBoxGoesInWhereTheMouseIs) {
  // Wide enough for the grid to stand to the right of the list, which ends at 240.
  host->SetBounds(0, 0, 520, 900);
  auto* grid = new TStringGrid(host);
  grid->SetParent(host);
  grid->SetBounds(260, 0, 250, 200);
  grid->SetCells(1, 1, "Total");
  grid->SetCells(2, 1, "x");
  // The current cell is now column 1, row 1, so a drag carries "Total" and not the "x" next to it.
  grid->SetCol(1);
  grid->SetRow(1);
  host->Show();
  auto one = ListOf({designed.Button});
  list->SetComponents(one.get());
  list->SelectRow(RowOf("Caption"));
  Application->ProcessMessages();
  ASSERT_EQ(Box()->Text(), "OK");
  // A marker: if the drop went through the clipboard, this text would be gone at the end.
  Clipboard()->SetAsText("kept");

  // Over the box, the caret follows the character boundary nearest the mouse.
  TCanvas* c = Box()->Canvas();
  // The canvas must use the box's font, or the width measured for "O" would not match the text
  // shown.
  c->Font().Assign(Box()->Font());
  const int k = 3 + c->TextWidth("O"); // between "O" and "K"
  const int y = Box()->Height() / 2;
  struct {
    int X, Caret;
  } moves[] = {{0, 0}, {k - 2, 1}, {k + 2, 1}, {Box()->Width() - 5, 2}};
  for (const auto& m : moves) {
    // Starts as false, so DragOver itself has to accept; the refusals below start from true for
    // the same reason.
    bool accept = false;
    Box()->DragOver(grid, m.X, y, dsDragMove, accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(Box()->DropCaret(), m.Caret) << "at " << m.X;
  }
  EXPECT_TRUE(Box()->Focused());
  bool accept = true;
  Box()->DragOver(list, k, y, dsDragMove, accept);
  EXPECT_FALSE(accept) << "only string grids";

  // A real drag from the grid, dropped between "O" and "K".
  auto mouse = [&](UINT msg, TPoint boxPoint) {
    // During a drag the grid goes on receiving the mouse, so a point in the box is converted
    // through the screen into the grid's coordinates.
    TPoint p = grid->ScreenToClient(Box()->ClientToScreen(boxPoint));
    // On release the left button is no longer held, so its flag is left out.
    TMessage m{msg, msg == WM_LBUTTONUP ? 0u : WPARAM(MK_LBUTTON), MAKELPARAM(p.X, p.Y), 0};
    grid->DeliverMessage(m);
  };
  grid->BeginDrag(true);
  mouse(WM_MOUSEMOVE, TPoint(k + 1, y));
  EXPECT_EQ(Box()->DropCaret(), 1);
  mouse(WM_LBUTTONUP, TPoint(k + 1, y));
  EXPECT_FALSE(grid->Dragging());
  // The cell's text goes in at caret 1: "O", "Total", "K".
  EXPECT_EQ(Box()->Text(), "OTotalK");
  EXPECT_EQ(Box()->DropCaret(), -1);
  EXPECT_EQ(Clipboard()->AsText(), "kept");
  // Carries the dropped text from the box to the button.
  Box()->Commit();
  EXPECT_EQ(designed.Button->Caption(), "OTotalK");

  // A row that cannot be typed in takes no drop.
  list->SelectRow(RowOf("Font"));
  ASSERT_TRUE(list->Row(RowOf("Font"))->Editor->GetAttributes().Contains(paReadOnly));
  std::string font = Box()->Text();
  accept = true;
  Box()->DragOver(grid, k, y, dsDragMove, accept);
  EXPECT_FALSE(accept);
  // Called in spite of the refusal above: the drop itself must leave the text alone too.
  Box()->DragDrop(grid, k, y);
  EXPECT_EQ(Box()->Text(), font);
}
