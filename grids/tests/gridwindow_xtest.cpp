// A grid read from a stored form, in a real window on the virtual display: a
// person clicks a cell, types into the in-grid editor, ends with Enter, moves
// on with the keys and sizes a column by dragging its title boundary (mouse
// and keys from xdotool), while the program runs its own message loop.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "grids/qxlookup.h"
#include "qx/xsession.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "testgrid.h"
#include "ui/forms.h"

namespace {

// What the worker thread may read of the grid: copied by the main thread after each pump.
struct TSnapshot {
  int Col = 0, Row = 0, Width1 = 0, Moves = 0;
  bool EditorShown = false, GridFocused = false;
  std::string EditorText, Cell21, Cell22, Cell32;
};

TEST(GridWindow, ClickTypeEnterMoveAndSizeAColumn) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  const std::string text = R"(object GridsWindow: TForm
  Left = 80
  Top = 80
  Width = 420
  Height = 240
  Caption = 'GridsWindow'
  object Grid1: TTextGrid
    Left = 8
    Top = 8
    Width = 390
    Height = 180
    ColCount = 5
    RowCount = 6
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goColMoving, goEditing, goTabs]
    ScrollBars = ssNone
    TabOrder = 0
  end
end
)";
  // The stored form (its binary image) read back into a form.
  TForm* form = new TForm(Application, 0);
  TStringStream image(qx::rtl::ObjectTextToBinary(text));
  ReadComponentRes(&image, form);
  auto* grid = dynamic_cast<gridstest::TTextGrid*>(form->FindComponent("Grid1"));
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->Options().Contains(goEditing));
  EXPECT_EQ(grid->RowCount(), 6);
  grid->Cells[{2, 2}] = "old";
  form->Show(); // the person's click gives the grid the focus

  std::mutex lock;
  TSnapshot shot;
  std::atomic<bool> done{false};
  std::string failure;
  const int gx = grid->Left(), gy = grid->Top();
  auto read = [&] {
    std::lock_guard<std::mutex> g(lock);
    return shot;
  };
  // The cell centres and the boundary after column 1, in the window's client coordinates.
  auto cellAt = [&](int c, int r) { return std::pair<int, int>{gx + 65 * c + 30, gy + 25 * r + 12}; };
  std::thread person([&] {
    auto fail = [&](const std::string& why) {
      std::lock_guard<std::mutex> g(lock);
      if (failure.empty()) failure = why;
    };
    const std::string win = x.WaitForWindow("^GridsWindow$");
    if (win.empty()) {
      fail("no window");
      done = true;
      return;
    }
    // A button or modifier an earlier program left held would change every click and key.
    x.Xdo({"mouseup", "1"});
    x.Xdo({"keyup", "shift", "ctrl", "alt"});
    x.Xdo({"windowactivate", "--sync", win});
    auto click = [&](int X, int Y) {
      x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(X), std::to_string(Y)});
      x.Xdo({"click", "1"});
    };
    // Click cell (2,1), type: the first character opens the editor, the rest goes into it.
    auto [c21x, c21y] = cellAt(2, 1);
    // The window manager may take the first click for itself while it activates the window: click again then.
    bool reached = false;
    for (int attempt = 0; attempt < 5 && !reached; ++attempt) {
      click(c21x, c21y);
      reached =
          x.WaitFor([&] { return read().Col == 2 && read().Row == 1 && read().GridFocused; }, std::chrono::seconds(3));
    }
    if (!reached) fail("the click did not reach cell 2,1");
    // Keys go to the window that has the keyboard: wait until that is this one and the grid holds the focus.
    if (!x.WaitFor([&] {
          if (x.Xdo({"getactivewindow"}) != win) x.Xdo({"windowactivate", "--sync", win});
          if (x.Xdo({"getwindowfocus", "-f"}) != win) x.Xdo({"windowfocus", "--sync", win});
          return x.Xdo({"getactivewindow"}) == win && x.Xdo({"getwindowfocus", "-f"}) == win && read().GridFocused;
        }))
      fail("the window did not get the keyboard");
    x.Xdo({"type", "--delay", "60", "hello"});
    if (!x.WaitFor([&] { return read().Cell21 == "hello"; })) fail("typed text not in cell 2,1: " + read().Cell21);
    x.Xdo({"key", "--delay", "60", "Return"});
    if (!x.WaitFor([&] { return !read().EditorShown; })) fail("Enter left the editor open");
    // Down to (2,2), F2 opens the editor on its text; the end of the text gets more.
    x.Xdo({"key", "--delay", "60", "Down", "F2", "End"});
    if (!x.WaitFor([&] { return read().EditorShown && read().EditorText == "old"; })) fail("F2 did not show old");
    x.Xdo({"type", "--delay", "60", "er"});
    if (!x.WaitFor([&] { return read().Cell22 == "older"; })) fail("cell 2,2 is " + read().Cell22);
    x.Screenshot("grids_editor.png");
    // Tab from the editor goes on to the next column; typing there starts a new text.
    x.Xdo({"key", "--delay", "60", "Tab"});
    if (!x.WaitFor([&] { return read().Col == 3 && read().Row == 2; })) fail("Tab did not move to 3,2");
    x.Xdo({"type", "--delay", "60", "42"});
    if (!x.WaitFor([&] { return read().Cell32 == "42"; })) fail("cell 3,2 is " + read().Cell32);
    // Column 1 ends at x 129 of the grid: dragging its title boundary 30 pixels to the right widens it.
    const int bx = gx + 129, by = gy + 10;
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(bx), std::to_string(by)});
    x.Xdo({"mousedown", "1"});
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(bx + 15), std::to_string(by)});
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(bx + 30), std::to_string(by)});
    x.Xdo({"mouseup", "1"});
    if (!x.WaitFor([&] { return read().Width1 == 94; }))
      fail("column 1 is " + std::to_string(read().Width1) + " wide after the drag");
    // The title of column 2 (now from x 160 to 224) dragged onto column 4 moves the column there.
    const int tx = gx + 190, ty = gy + 10;
    x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(tx), std::to_string(ty)});
    x.Xdo({"mousedown", "1"});
    for (int step = 1; step <= 4; ++step)
      x.Xdo({"mousemove", "--window", win, "--sync", std::to_string(tx + 32 * step), std::to_string(ty)});
    x.Xdo({"mouseup", "1"});
    if (!x.WaitFor([&] { return read().Moves == 1; })) fail("no column was moved by the drag");
    x.Screenshot("grids_grid.png");
    done = true;
  });
  while (!done) {
    Application->ProcessMessages();
    {
      std::lock_guard<std::mutex> g(lock);
      shot.Col = grid->Col();
      shot.Row = grid->Row();
      shot.Width1 = grid->ColWidths(1);
      shot.GridFocused = grid->Focused();
      shot.Moves = int(grid->Moves.size());
      shot.EditorShown = grid->InplaceEditor() && grid->InplaceEditor()->Visible();
      shot.EditorText = grid->InplaceEditor() ? grid->InplaceEditor()->EditText() : "";
      shot.Cell21 = grid->Cell(2, 1);
      shot.Cell22 = grid->Cell(2, 2);
      shot.Cell32 = grid->Cell(3, 2);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  person.join();
  EXPECT_EQ(failure, "");
  // Column 2 went to 4 and column 3 to 2, each with its texts.
  EXPECT_EQ(grid->Cell(4, 1), "hello");
  EXPECT_EQ(grid->Cell(4, 2), "older");
  EXPECT_EQ(grid->Cell(2, 2), "42");
  EXPECT_EQ(grid->ColWidths(1), 94);
  ASSERT_EQ(grid->Moves.size(), 1u);
  EXPECT_EQ(grid->Moves[0], (std::pair<int, int>{2, 4}));
  // The form written again still holds the grid's stored settings.
  TStringStream out("");
  WriteComponentToStream(&out, form);
  const std::string again = qx::rtl::ObjectBinaryToText(out.DataString());
  EXPECT_NE(again.find("goEditing"), std::string::npos) << again;
  EXPECT_NE(again.find("RowCount = 6"), std::string::npos) << again;
  form->Free();
  Application->ProcessMessages();
}

} // namespace
