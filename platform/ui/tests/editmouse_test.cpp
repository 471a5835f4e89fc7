// A one-line edit under the mouse: a press places the caret at the nearest character, Shift
// and dragging select, a long text scrolls to keep the caret in view, and the selection shows.
#include <QImage>
#include <QWidget>

#include "qtevents.h"
#include "stdctrls.h"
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
  int XOf(int pos) {  // client X of a character boundary while the text is not scrolled
    TBitmap b(1, 1);
    b.Canvas()->Font().Assign(edit->Font());
    return 3 + b.Canvas()->TextWidth(edit->Text().substr(0, size_t(pos)));
  }
  void Press(int x, UINT keys = MK_LBUTTON) {
    edit->Perform(WM_LBUTTONDOWN, keys, MAKELPARAM(x, 12));
    edit->Perform(WM_LBUTTONUP, keys & ~WPARAM(MK_LBUTTON), MAKELPARAM(x, 12));
  }
};
}  // namespace

TEST(EditMouse, PressPlacesCaretShiftAndDragSelect) {
  TEditFixture f;
  f.edit->SetText("Hello world");
  f.Press(f.XOf(5) + 1);
  EXPECT_EQ(f.edit->SelStart(), 5);
  EXPECT_EQ(f.edit->SelLength(), 0);
  EXPECT_TRUE(f.edit->Focused());
  f.Press(f.XOf(1) - 1, MK_LBUTTON | MK_SHIFT);  // Shift extends from the caret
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
  WidgetOf(f.edit)->grab();  // painted once: the view follows the caret
  // Scrolled: a press at the left edge lands well inside the text, not at its start.
  f.Press(4);
  EXPECT_GT(f.edit->SelStart(), 20);
  // A selection paints in the highlight colour.
  f.edit->SelectAll();
  QImage shot = WidgetOf(f.edit)->grab().toImage();
  bool highlighted = false;
  const uint32_t rgb = uint32_t(ColorToRGB(clHighlight));  // 0x00BBGGRR
  const QColor hl(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
  for (int x = 3; x < shot.width() - 3 && !highlighted; ++x) highlighted = shot.pixelColor(x, 4) == hl;
  EXPECT_TRUE(highlighted);
  f.edit->SetSelLength(0);
  f.edit->SetHideSelection(true);
}
