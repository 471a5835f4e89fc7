// Locked controls: the command's captions and what it locks, design and move
// locks never mixed, the inspector's "QXLocked" and the menu caption it
// updates at once.
#include <gtest/gtest.h>

#include "ui/menus.h"
#include "rtl/contnrs.h"
#include "design/propedit.h"
#include "forms/nvirprop.h"
#include "qxfw/qxmsgman.h"
#include "product/locks.h"
#include "product/qxdesigner.h"
#include "productform.h"

using namespace qxproduct;

namespace {

// A control of the family with a published "Moveable".
class TMoveableEdit : public TEdit {
  QX_CLASS(TMoveableEdit, TEdit)
  explicit TMoveableEdit(TComponent* AOwner) : TEdit(AOwner) {}
  // A plain field until the registration below publishes it. Both give true as the default, so a
  // new control counts as moveable unless a test clears it.
  bool Moveable = true;
};
QX_BEGIN_CLASS(TMoveableEdit, "ProductTests")
b.Property("Moveable", &TMoveableEdit::Moveable).Default(true);
QX_END_CLASS(TMoveableEdit)

class LockTest : public producttest::ProductForm {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the control and the menu made next are owned by its
    // form.
    ProductForm::SetUp();
    fixed = Make<TMoveableEdit>("Fixed1", form, 220, 200, 80, 21);
    // Cleared before any test calls Design, so the move state finds this control locked as soon as
    // it is entered.
    fixed->Moveable = false;
    menu = new TMainMenu(form);
    item = new TMenuItem(menu);
    item->SetName("menuEditLockControl");
    menu->Items()->Add(item);
    // The exchange keeps the old hook and installs one that finds only this menu item, whatever
    // the case of the name. The lambda holds the fixture's address, so it must not outlive the
    // test.
    savedFind = std::exchange(qxfw::SystemHooks().FindMenuItem, [this](const std::string& Name) -> TMenuItem* {
      return SameText(Name, "menuEditLockControl") ? item : nullptr;
    });
  }
  void TearDown() override {
    // Put back before the base tears down, while the item the lambda returns still exists.
    qxfw::SystemHooks().FindMenuItem = savedFind;
    ProductForm::TearDown();
  }
  void Select(std::initializer_list<TComponent*> List) {
    // False means the list does not own its entries; otherwise its destructor would free the
    // selected controls when this method returns.
    TComponentList l(false);
    for (TComponent* c : List) l.Add(c);
    d->SetSelections(&l);
  }
  // Names come in list order, so the comparisons also check the order in which controls were
  // locked.
  std::vector<std::string> Locked() {
    std::vector<std::string> names;
    for (TComponent* c : d->LockedControls) names.push_back(c->Name());
    return names;
  }
  TMoveableEdit* fixed = nullptr;
  TMainMenu* menu = nullptr;
  TMenuItem* item = nullptr;
  std::function<TMenuItem*(const std::string&)> savedFind;
};

TEST_F(LockTest, TheCommandLocksAndUnlocksTheSelectionWithItsCaption) {
  Design();
  Select({panel, button, fixed});
  LockControlCommand(nullptr);
  EXPECT_EQ(Locked(), (std::vector<std::string>{"Panel1", "Button1", "Fixed1"}));
  EXPECT_EQ(item->Caption(), qxfw::MsgText(101, 28));
  EXPECT_TRUE(item->Checked());
  // The last argument is the opposite of the expected result, here and after unlocking, so an
  // answer that merely echoed it would fail.
  EXPECT_TRUE(Prop("Button1", "QxLocked", varBoolean, Variant(false)).AsBoolean());
  // Unlocking with the first of them selected unlocks all three.
  Select({panel, button, fixed});
  LockControlCommand(nullptr);
  EXPECT_TRUE(Locked().empty());
  EXPECT_EQ(item->Caption(), qxfw::MsgText(101, 27));
  EXPECT_FALSE(item->Checked());
  EXPECT_FALSE(Prop("Button1", "QxLocked", varBoolean, Variant(true)).AsBoolean());
  // The first selected control unlocked: the others are locked, the locked one stays.
  Select({button});
  LockControlCommand(nullptr);
  Select({panel, button, fixed});
  LockControlCommand(nullptr);
  // Panel1 came first in the selection and was unlocked, so the command locks. Button1 keeps its
  // earlier place and is not entered twice.
  EXPECT_EQ(Locked(), (std::vector<std::string>{"Button1", "Panel1", "Fixed1"}));
  // Nothing for a selection that starts with no control.
  Select({});
  LockControlCommand(nullptr);
  EXPECT_EQ(Locked().size(), 3u);
}

TEST_F(LockTest, DesignLocksAndMoveLocksNeverMix) {
  // Stored before Design, so the lock has to be picked up on entering the design state rather than
  // through the command.
  qxforms::WriteAdditionalProperty("Orders", 'V', "Button1", "QxLocked", "", varBoolean, Variant(true));
  Design(qxfw::ssDesign);
  EXPECT_EQ(Locked(), std::vector<std::string>{"Button1"}) << "QxLocked in design";
  qxfw::SetFormState(form, qxfw::ssMove);
  // The change of state replaces the whole list: Button1 has only the stored design lock, Fixed1
  // only a false Moveable.
  EXPECT_EQ(Locked(), std::vector<std::string>{"Fixed1"}) << "Moveable in move";
  EXPECT_TRUE(GetMoveable(button)) << "a class without Moveable moves";
  EXPECT_FALSE(GetMoveable(fixed));
  qxfw::SetFormState(form, qxfw::ssDesign);
  EXPECT_EQ(Locked(), std::vector<std::string>{"Button1"});
  // A freed control leaves the list.
  button->Free();
  // The fixture's pointer would otherwise dangle after the Free.
  button = nullptr;
  EXPECT_TRUE(Locked().empty());
}

TEST_F(LockTest, TheInspectorsQXLockedLocksAndUpdatesTheCaptionAtOnce) {
  Design();
  Select({edit2});
  // The inspector's line of the virtual property.
  auto editorOf = [&](TComponent* c) -> TPropertyEditor* {
    std::vector<std::pair<std::string, TPropertyEditor*>> list;
    qxforms::GetVirtualPropertyEditors({c}, nullptr, "", list);
    for (auto& [name, editor] : list)
      if (name == "QXLocked") return editor;
    return nullptr;
  };
  TPropertyEditor* e = editorOf(edit2);
  ASSERT_NE(e, nullptr);
  e->SetValue("True");
  EXPECT_EQ(Locked(), std::vector<std::string>{"Edit2"});
  // LockControlCommand is not called in this test, so the new caption comes from setting the value
  // in the editor.
  EXPECT_EQ(item->Caption(), qxfw::MsgText(101, 28));
  EXPECT_EQ(e->GetValue(), "True");
  e->SetValue("False");
  EXPECT_TRUE(Locked().empty());
  EXPECT_EQ(editorOf(form), nullptr) << "not offered on forms";
  EXPECT_EQ(item->Caption(), qxfw::MsgText(101, 27));
}

} // namespace
