// Up-down with arrow keys: Up and Down typed in the associated edit step the position.
#include <QApplication>
#include <QKeyEvent>

#include "ui/progressbar.h"
#include "ui/trackbar.h"
#include "ui/updown.h"
#include "ui/pagecontrol.h"
#include "qtevents.h"
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {
void Key(TWinControl* c, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(WidgetOf(c), &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(WidgetOf(c), &up);
}
} // namespace

TEST(UpDownKeys, ArrowsInTheAssociateStep) {
  TFormFixture f;
  auto* edit = new TEdit(f.form);
  edit->SetBounds(10, 10, 80, 21);
  edit->SetParent(f.form);
  auto* ud = new TUpDown(f.form);
  ud->SetParent(f.form);
  ud->SetMin(0);
  ud->SetMax(3);
  ud->SetAssociate(edit);
  f.form->Show();
  edit->SetFocus();
  struct Step {
    int key;
    bool arrowKeys;
    int position;
    const char* text;
  };
  const Step steps[] = {
      {Qt::Key_Up, true, 1, "1"},    {Qt::Key_Up, true, 2, "2"}, {Qt::Key_Down, true, 1, "1"},
      {Qt::Key_Up, true, 2, "2"},    {Qt::Key_Up, true, 3, "3"}, {Qt::Key_Up, true, 3, "3"}, // at Max
      {Qt::Key_Down, false, 3, "3"},                                                         // keys off
  };
  for (const Step& s : steps) {
    ud->SetArrowKeys(s.arrowKeys);
    Key(edit, s.key);
    EXPECT_EQ(ud->Position(), s.position);
    EXPECT_EQ(edit->Text(), s.text);
  }
  EXPECT_EQ(f.form->ActiveControl(), edit); // the arrows did not move the focus
  // Another associate takes the keys over; the old one no longer steps.
  auto* other = new TEdit(f.form);
  other->SetBounds(10, 50, 80, 21);
  other->SetParent(f.form);
  ud->SetArrowKeys(true);
  ud->SetAssociate(other);
  Key(edit, Qt::Key_Down);
  EXPECT_EQ(ud->Position(), 3);
  other->SetFocus();
  Key(other, Qt::Key_Down);
  EXPECT_EQ(ud->Position(), 2);
  // The up-down freed first leaves the edit working.
  ud->Free();
  Key(other, Qt::Key_Up);
  EXPECT_EQ(other->HookCount(), 0);
}
