// Drop-downs. A combo box's drop-down shows its items in a pop-up list under it; a choice there becomes
// the combo's item and its OnChange, closing without a choice changes nothing.
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QListWidget>

#include "qtevents.h"
#include "ui/richedit.h"
#include "ui/hotkey.h"
#include "ui/animate.h"
#include "ui/datetimepicker.h"
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {
QListWidget* OpenList() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "qx-dropdown" && w->isVisible()) return qobject_cast<QListWidget*>(w);
  return nullptr;
}

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}
} // namespace

TEST(ComboDropDown, ListShowsItemsAndChoosing) {
  TFormFixture f;
  auto* combo = new TComboBox(f.form);
  combo->SetParent(f.form);
  combo->SetBounds(10, 10, 150, 24);
  combo->SetStyle(csDropDownList);
  for (const char* s : {"Red", "Green", "Blue"}) combo->Items()->Add(s);
  combo->SetItemIndex(0);
  f.form->Show();
  int changes = 0;
  TSink sink;
  sink.notify = [&](TObject*) { ++changes; };
  combo->OnChange = TNotifyEvent::Bind<&TSink::Notify>(&sink);

  combo->SetDroppedDown(true);
  QListWidget* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text(), "Blue");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(list->width(), WidgetOf(combo)->width());
  EXPECT_GE(list->mapToGlobal(QPoint(0, 0)).y(), WidgetOf(combo)->mapToGlobal(QPoint(0, 0)).y() + 24 - 1);
  // Enter on the third row chooses it and closes the list.
  list->setCurrentRow(2);
  Key(list, Qt::Key_Return);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Blue");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(combo->DroppedDown());
  TFormFixture::PlatformSettle();
  EXPECT_EQ(OpenList(), nullptr);

  // Escape closes without a choice.
  combo->SetDroppedDown(true);
  list = OpenList();
  ASSERT_NE(list, nullptr);
  list->setCurrentRow(1);
  Key(list, Qt::Key_Escape);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(changes, 1);

  // Closed from code, and freed while open: no choice, nothing left on the screen.
  combo->SetDroppedDown(true);
  ASSERT_NE(OpenList(), nullptr);
  combo->SetDroppedDown(false);
  TFormFixture::PlatformSettle();
  EXPECT_EQ(OpenList(), nullptr);
  combo->SetDroppedDown(true);
  combo->Free();
  TFormFixture::PlatformSettle();
  EXPECT_EQ(OpenList(), nullptr);
  EXPECT_EQ(changes, 1);
}

// A date picker's drop-down is a month calendar within the picker's limits; a chosen day
// keeps the time of day and closes it.
TEST(PickerDropDown, CalendarChoosesADay) {
  TFormFixture f;
  auto* picker = new TDateTimePicker(f.form);
  picker->SetParent(f.form);
  picker->SetBounds(10, 10, 150, 24);
  picker->SetMinDate(EncodeDate(2026, 1, 1));
  picker->SetMaxDate(EncodeDate(2026, 12, 31));
  picker->SetDateTime(EncodeDate(2026, 3, 10) + EncodeTime(14, 30, 0, 0));
  f.form->Show();
  int changes = 0, closes = 0;
  TSink sink, closeSink;
  sink.notify = [&](TObject*) { ++changes; };
  closeSink.notify = [&](TObject*) { ++closes; };
  picker->OnChange = TNotifyEvent::Bind<&TSink::Notify>(&sink);
  picker->OnCloseUp = TNotifyEvent::Bind<&TSink::Notify>(&closeSink);
  auto calendar = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "qx-calendar" && w->isVisible()) return qobject_cast<QCalendarWidget*>(w);
    return static_cast<QCalendarWidget*>(nullptr);
  };
  // A press on the button at the right drops it down.
  picker->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150 - 6, 12));
  ASSERT_TRUE(picker->DroppedDown());
  QCalendarWidget* cal = calendar();
  ASSERT_NE(cal, nullptr);
  EXPECT_EQ(cal->selectedDate(), QDate(2026, 3, 10));
  EXPECT_EQ(cal->minimumDate(), QDate(2026, 1, 1));
  EXPECT_EQ(cal->maximumDate(), QDate(2026, 12, 31));
  emit cal->clicked(QDate(2026, 4, 2));
  EXPECT_FALSE(picker->DroppedDown());
  EXPECT_DOUBLE_EQ(picker->DateTime(), EncodeDate(2026, 4, 2) + EncodeTime(14, 30, 0, 0));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(closes, 1);
  TFormFixture::PlatformSettle();
  EXPECT_EQ(calendar(), nullptr);
  // Escape and closing from code choose nothing; a press in the field itself does not drop down.
  picker->Perform(WM_KEYDOWN, VK_F4, 0);
  ASSERT_NE(calendar(), nullptr);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(calendar(), &esc);
  EXPECT_FALSE(picker->DroppedDown());
  picker->Perform(WM_KEYDOWN, VK_F4, 0);
  picker->Perform(CN_DTCLOSEUP, 0, 0);
  TFormFixture::PlatformSettle();
  EXPECT_EQ(calendar(), nullptr);
  picker->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 12));
  EXPECT_FALSE(picker->DroppedDown());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(closes, 3);
}
