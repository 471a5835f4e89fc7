// Form frames: a fixed frame keeps the user from sizing the window but follows every size the
// program sets, before and after the window exists.
#include <QWidget>

#include "qtevents.h"
#include "uitest.h"

namespace {
QSize WindowSize(TForm* f) { return WidgetOf(f)->size(); }
bool UserCanSize(TForm* f) {
  QWidget* w = WidgetOf(f);
  return w->minimumSize() != w->maximumSize();
}
} // namespace

TEST(FormFrame, FixedFrameFollowsEverySize) {
  struct Case {
    TFormBorderStyle style;
    bool fixed;
  };
  const Case cases[] = {
      {bsDialog, true}, {bsSingle, true}, {bsToolWindow, true}, {bsSizeable, false}, {bsSizeToolWin, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.style));
    TFormFixture f(300, 200);
    f.form->SetBorderStyle(c.style);
    f.form->Show();
    int border, caption;
    f.form->NonClientSize(border, caption);
    EXPECT_EQ(WindowSize(f.form), QSize(300 - 2 * border, 200 - 2 * border - caption));
    EXPECT_EQ(UserCanSize(f.form), !c.fixed);

    f.form->SetWidth(420);
    f.form->SetHeight(260);
    EXPECT_EQ(WindowSize(f.form), QSize(420 - 2 * border, 260 - 2 * border - caption));
    f.form->SetClientWidth(333);
    f.form->SetClientHeight(111);
    EXPECT_EQ(WindowSize(f.form), QSize(333, 111));
    EXPECT_EQ(f.form->ClientWidth(), 333);
    EXPECT_EQ(f.form->ClientHeight(), 111);
    // Shrinking works as well as growing, and the bounds stay as the program set them.
    f.form->SetBounds(5, 6, 150, 90);
    EXPECT_EQ(WindowSize(f.form), QSize(150 - 2 * border, 90 - 2 * border - caption));
    EXPECT_EQ(f.form->Width(), 150);
    EXPECT_EQ(f.form->Height(), 90);
    EXPECT_EQ(UserCanSize(f.form), !c.fixed);
  }
}

TEST(FormFrame, FrameChangedAfterTheWindowExists) {
  TFormFixture f(300, 200);
  f.form->Show();
  // A dialog frame set on a shown window takes the client size of the new frame.
  f.form->SetBorderStyle(bsDialog);
  EXPECT_FALSE(UserCanSize(f.form));
  EXPECT_EQ(WindowSize(f.form), QSize(f.form->ClientWidth(), f.form->ClientHeight()));
  f.form->SetClientWidth(250);
  EXPECT_EQ(WindowSize(f.form).width(), 250);
  // Back to a sizeable frame: the user may size it again and the size is kept.
  f.form->SetBorderStyle(bsSizeable);
  EXPECT_TRUE(UserCanSize(f.form));
  EXPECT_EQ(WindowSize(f.form), QSize(f.form->ClientWidth(), f.form->ClientHeight()));
  WidgetOf(f.form)->resize(200, 100);
  EXPECT_EQ(f.form->ClientWidth(), 200);
  EXPECT_EQ(f.form->ClientHeight(), 100);
}

TEST(FormFrame, DialogSizedBeforeItsWindowIsMade) {
  TFormFixture f(300, 200);
  f.form->SetBorderStyle(bsDialog);
  f.form->SetClientWidth(180);
  f.form->SetClientHeight(70);
  f.form->Show();
  EXPECT_EQ(WindowSize(f.form), QSize(180, 70));
  // Resizing by the window system (as a user drag would) is held to the fixed size.
  WidgetOf(f.form)->resize(400, 400);
  EXPECT_EQ(WindowSize(f.form), QSize(180, 70));
  EXPECT_EQ(f.form->ClientWidth(), 180);
}
