// A splitter drag with a line style shows an inverted line where the splitter will go and sizes
// the control only on release.
#include <QImage>
#include <QWidget>

#include "ui/bevel.h"
#include "ui/image.h"
#include "ui/splitter.h"
#include "qtevents.h"
#include "uitest.h"

namespace {
QWidget* DragLine(TForm* f) { return WidgetOf(f)->findChild<QWidget*>("qx_dragline"); }
} // namespace

TEST(DragLine, ShownWhileDraggingSizedOnRelease) {
  struct Case {
    TResizeStyle style;
    bool line;
  };
  for (const Case& c : {Case{rsLine, true}, Case{rsPattern, true}, Case{rsUpdate, false}}) {
    SCOPED_TRACE(int(c.style));
    TFormFixture f(400, 200);
    f.form->SetColor(clWhite);
    auto* left = new TPanel(f.form);
    left->SetParent(f.form);
    left->SetWidth(100);
    left->SetAlign(alLeft);
    auto* sp = new TSplitter(f.form);
    sp->SetParent(f.form);
    sp->SetLeft(150);
    sp->SetResizeStyle(c.style);
    f.form->Show();
    ASSERT_EQ(sp->Left(), 100);
    sp->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
    sp->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(61, 10));
    QWidget* line = DragLine(f.form);
    EXPECT_EQ(line != nullptr, c.line);
    if (line) {
      EXPECT_EQ(line->geometry(), QRect(160, sp->Top(), sp->Width(), sp->Height()));
      EXPECT_EQ(left->Width(), 100); // nothing sized yet
      // The line inverts the white form below it (every other pixel for the pattern).
      QImage img = WidgetOf(f.form)->grab().toImage();
      int inverted = 0;
      for (int y = 20; y < 22; ++y)
        for (int x = 160; x < 160 + sp->Width(); ++x) inverted += img.pixelColor(x, y) == QColor(Qt::black);
      const int all = 2 * sp->Width();
      if (c.style == rsLine)
        EXPECT_EQ(inverted, all);
      else
        EXPECT_TRUE(inverted > 0 && inverted < all) << inverted;
    } else {
      EXPECT_EQ(left->Width(), 160); // live sizing
    }
    sp->Perform(WM_LBUTTONUP, 0, MAKELPARAM(61, 10));
    EXPECT_EQ(left->Width(), 160);
    EXPECT_EQ(sp->Left(), 160);
    Application->ProcessMessages();
    EXPECT_EQ(DragLine(f.form), nullptr);
  }
}
