// A one-line edit under the mouse: a press places the caret at the nearest character, Shift
// and dragging select, a long text scrolls to keep the caret in view, and the selection shows.
#include <QImage>
#include <QWidget>

#include "qtevents.h"
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {
struct TEditFixture : TFormFixture {
  TEdit* edit;
  TEditFixture() {
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 120, 24);
    form->Show();
  }
  int XOf(int pos) { // client X of a character boundary while the text is not scrolled
    TBitmap b(1, 1);
    b.Canvas()->Font().Assign(edit->Font());
    return 3 + b.Canvas()->TextWidth(edit->Text().substr(0, size_t(pos)));
  }
  void Press(int x, UINT keys = MK_LBUTTON) {
    edit->Perform(WM_LBUTTONDOWN, keys, MAKELPARAM(x, 12));
    edit->Perform(WM_LBUTTONUP, keys & ~WPARAM(MK_LBUTTON), MAKELPARAM(x, 12));
  }
};
} // namespace

TEST(EditMouse, PressPlacesCaretShiftAndDragSelect) {
  TEditFixture f;
  f.edit->SetText("Hello world");
  f.Press(f.XOf(5) + 1);
  EXPECT_EQ(f.edit->SelStart(), 5);
  EXPECT_EQ(f.edit->SelLength(), 0);
  EXPECT_TRUE(f.edit->Focused());
  f.Press(f.XOf(1) - 1, MK_LBUTTON | MK_SHIFT); // Shift extends from the caret
  EXPECT_EQ(f.edit->SelStart(), 1);
  EXPECT_EQ(f.edit->SelLength(), 4);
  // Pressing and dragging selects from the press to the mouse.
  f.edit->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(f.XOf(6), 12));
  f.edit->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(f.XOf(11) + 20, 12));
  f.edit->Perform(WM_LBUTTONUP, 0, MAKELPARAM(f.XOf(11) + 20, 12));
  EXPECT_EQ(f.edit->SelText(), "world");
  // Far left and far right of the text: the ends.
  f.Press(-5);
  EXPECT_EQ(f.edit->SelStart(), 0);
  f.Press(500);
  EXPECT_EQ(f.edit->SelStart(), 11);
}

TEST(EditMouse, LongTextScrollsToTheCaretAndSelectionShows) {
  TEditFixture f;
  f.edit->SetText("The quick brown fox jumps over the lazy dog again and again");
  f.edit->SetFocus();
  f.edit->SetSelStart(int(f.edit->Text().size()));
  WidgetOf(f.edit)->grab(); // painted once: the view follows the caret
  // Scrolled: a press at the left edge lands well inside the text, not at its start.
  f.Press(4);
  EXPECT_GT(f.edit->SelStart(), 20);
  // A selection paints in the highlight colour.
  f.edit->SelectAll();
  QImage shot = WidgetOf(f.edit)->grab().toImage();
  bool highlighted = false;
  const uint32_t rgb = uint32_t(ColorToRGB(clHighlight)); // 0x00BBGGRR
  const QColor hl(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
  for (int x = 3; x < shot.width() - 3 && !highlighted; ++x) highlighted = shot.pixelColor(x, 4) == hl;
  EXPECT_TRUE(highlighted);
  f.edit->SetSelLength(0);
  f.edit->SetHideSelection(true);
}

// A memo lays its lines out in rows, wrapped at blanks, scrolls by rows to keep the caret in
// view, and places the caret where it is pressed.
TEST(MemoRows, WrapScrollAndPress) {
  TFormFixture f;
  auto* memo = new TMemo(f.form);
  memo->SetParent(f.form);
  f.form->Show();
  TBitmap b(1, 1);
  b.Canvas()->Font().Assign(memo->Font());
  const int rh = b.Canvas()->TextHeight("Wg");
  memo->SetBounds(10, 10, 6 + b.Canvas()->TextWidth("alpha beta") + 2, 4 + rh * 3); // three rows show
  memo->SetText("alpha beta gamma\r\nsecond\r\n\r\nfourth\r\nfifth\r\nsixth");
  auto rows = memo->Rows();
  // "alpha beta gamma" wraps after the blank that still fits; empty lines are rows too.
  std::vector<std::string> shown;
  for (auto r : rows) shown.push_back(memo->Text().substr(size_t(r.Start), size_t(r.End - r.Start)));
  EXPECT_EQ(shown, (std::vector<std::string>{"alpha beta ", "gamma", "second", "", "fourth", "fifth", "sixth"}));
  memo->SetWordWrap(false);
  EXPECT_EQ(memo->Rows().size(), 6u);
  memo->SetWordWrap(true);
  // The caret at the end scrolls the last rows into view once painted.
  memo->SetFocus();
  memo->SetSelStart(int(memo->Text().size()));
  WidgetOf(memo)->grab();
  EXPECT_EQ(memo->TopRow(), 4);
  EXPECT_EQ(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0), 4);
  // A press on the first shown row, after its text: the end of "fourth".
  memo->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 2 + rh / 2));
  memo->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 2 + rh / 2));
  EXPECT_EQ(memo->SelStart(), int(memo->Text().find("fourth") + 6));
  // The wheel and EM_LINESCROLL move by rows within the range.
  memo->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(memo->TopRow(), 1);
  memo->Perform(EM_LINESCROLL, 0, -5);
  EXPECT_EQ(memo->TopRow(), 0);
  memo->Perform(EM_LINESCROLL, 0, 50);
  EXPECT_EQ(memo->TopRow(), 4);
  // Dragging from the start of "second" down a row selects across the line break.
  memo->Perform(EM_LINESCROLL, 0, -50);
  memo->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 2 + rh * 2 + rh / 2));
  memo->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, 2 + rh * 3 + rh / 2));
  memo->Perform(WM_LBUTTONUP, 0, MAKELPARAM(3, 2 + rh * 3 + rh / 2));
  EXPECT_EQ(memo->SelText(), "second\r\n");
}
