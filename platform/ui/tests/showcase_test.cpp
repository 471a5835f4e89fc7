// A form holding one of each standard control, painted and saved as a picture for a
// person to look at (build/ui_controls.png); only that it painted is checked.
#include <gtest/gtest.h>

#include "ui/buttons.h"
#include "ui/statusbar.h"
#include "ui/treeview.h"
#include "ui/dialogs.h"
#include "ui/radiogroup.h"
#include "ui/menus.h"
#include "qtevents.h"
#include "qtmenus.h"
#include "ui/stdctrls.h"
#include "uitest.h"

// Builds a 420 by 325 form, fills it with controls, shows it and saves what its widget paints as a
// picture file. The form owns the controls; place also parents them to it, while the speed buttons
// go into the group box. Selections, captions and the owner-draw handler are set before Show, so
// the grab that follows already contains them. The checks at the end read two pixels of the
// picture, the state of a radio button and the texts logged by the handler.
TEST(Showcase, FormWithEachControl) {
  TFormFixture f(420, 325);
  TForm* form = f.form;
  form->SetCaption("Controls");
  auto place = [&](TControl* c, int x, int y, int w, int h) {
    c->SetBounds(x, y, w, h);
    c->SetParent(form);
  };
  auto* label = new TLabel(form);
  label->SetCaption("&Name:");
  place(label, 10, 14, 60, 17);
  auto* edit = new TEdit(form);
  edit->SetText("Edit text");
  place(edit, 70, 10, 150, 24);
  label->SetFocusControl(edit);
  auto* memo = new TMemo(form);
  memo->Lines()->Add("Memo line one");
  memo->Lines()->Add("Memo line two");
  place(memo, 10, 44, 210, 70);
  auto* list = new TListBox(form);
  for (const char* s : {"Apple", "Banana", "Cherry", "Date"}) list->Items()->Add(s);
  // Indexes count from 0, so this picks Banana; the items have to be in the list before one can be
  // selected.
  list->SetItemIndex(1);
  place(list, 230, 10, 170, 104);
  auto* check = new TCheckBox(form);
  check->SetCaption("&Check box");
  check->SetChecked(true);
  place(check, 10, 124, 120, 17);
  auto* radio1 = new TRadioButton(form);
  radio1->SetCaption("Radio &one");
  place(radio1, 10, 148, 120, 17);
  auto* radio2 = new TRadioButton(form);
  radio2->SetCaption("Radio &two");
  place(radio2, 10, 170, 120, 17);
  radio2->SetChecked(true);
  auto* ok = new TButton(form);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  place(ok, 230, 250, 80, 25);
  auto* cancel = new TButton(form);
  cancel->SetCaption("Cancel");
  cancel->SetEnabled(false);
  place(cancel, 320, 250, 80, 25);

  auto* group = new TRadioGroup(form);
  group->SetCaption("Radio group");
  place(group, 140, 120, 260, 70);
  group->SetColumns(2);
  for (const char* s : {"First", "Second", "Third"}) group->Items()->Add(s);
  group->SetItemIndex(2);
  auto* box = new TGroupBox(form);
  box->SetCaption("Group box");
  place(box, 10, 196, 200, 48);
  for (int i = 0; i < 3; ++i) {
    auto* sb = new TSpeedButton(form);
    sb->SetCaption(std::string(1, char('A' + i)));
    sb->SetGroupIndex(1);
    // Bounds are relative to the group box, the parent set next: x runs 10, 36, 62, which leaves 3
    // pixels between buttons 23 wide.
    sb->SetBounds(10 + i * 26, 18, 23, 22);
    sb->SetParent(box);
    if (i == 1) sb->SetDown(true);
  }
  auto* combo = new TComboBox(form);
  for (const char* s : {"Monday", "Tuesday"}) combo->Items()->Add(s);
  combo->SetItemIndex(1);
  place(combo, 230, 196, 170, 24);
  auto* bit = new TBitBtn(form);
  bit->SetKind(bkYes);
  place(bit, 320, 222, 80, 25);
  auto* status = new TStatusBar(form);
  status->SetParent(form);
  status->Panels()->Add()->SetText("Status panel");
  status->Panels()->Items(0)->SetWidth(150);
  TStatusPanel* drawn = status->Panels()->Add();
  drawn->SetText("drawn");
  drawn->SetStyle(psOwnerDraw);
  struct Drawer : TObject {
    std::vector<std::string> Drawn;
    void Draw(TCustomStatusBar*, TStatusPanel* P, const TRect& R) {
      Drawn.push_back(P->Text());
      (void)R;
    }
  } drawer;
  // Bound before Show so that the first painting of the second panel already reaches the drawer.
  status->OnDrawPanel = TDrawPanelEvent::Bind<&Drawer::Draw>(&drawer);
  form->Show();
  QWidget* w = WidgetOf(form);
  ASSERT_NE(w, nullptr);
  QImage shot = w->grab().toImage();
  QString path = QString::fromStdString(qx::test::PicturePath("ui_controls.png"));
  EXPECT_TRUE(shot.save(path));
  // Something was painted where the list's selected item is.
  QColor sel = shot.pixelColor(240, 10 + 2 + 16 + 8);
  // The sampled point is (240, 36), ten pixels inside the list's left edge at 230; it must differ
  // from a point near the form's bottom left corner.
  EXPECT_NE(sel, shot.pixelColor(5, shot.height() - 3));
  EXPECT_FALSE(radio1->Checked());
  ASSERT_FALSE(drawer.Drawn.empty()); // the owner-drawn panel asked its event
  EXPECT_EQ(drawer.Drawn[0], "drawn");
}
