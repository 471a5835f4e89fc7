// Menu designer: placeholders made on opening and typing and removed on
// close, deleting and inserting entries, editing keys, one designer at a time.
#include "forms/qxmenuce.h"

#include <gtest/gtest.h>

#include "forms/qxmenus.h"
#include "ui/forms.h"

using namespace qxforms;

namespace {

class MenuDesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TForm(nullptr, 0);
    form->SetName("Designed");
  }
  void TearDown() override {
    CloseMenuDesigner();
    form->Free();
  }
  TQXMenuItem* Item(TMenuItem* parent, const std::string& caption) {
    auto* it = new TQXMenuItem(form);
    it->SetCaption(caption);
    parent->Add(it);
    return it;
  }
  // The captions of a menu item's tree, sub-items in brackets.
  static std::string Shape(TMenuItem* item) {
    std::string s;
    for (int i = 0; i < item->Count(); ++i) {
      if (i) s += ",";
      s += "'" + item->Items(i)->Caption() + "'";
      if (item->Items(i)->Count()) s += "[" + Shape(item->Items(i)) + "]";
    }
    return s;
  }
  void Press(TMenuBuilder* d, uint16_t key, TShiftState shift = {}) { d->DesignerKeyDown(key, shift); }
  TForm* form = nullptr;
};

TEST_F(MenuDesignerTest, EmptyMainMenuGrowsPlaceholdersAsCaptionsAreTyped) {
  auto* menu = new TQXMainMenu(form);
  TMenuBuilder* d = OpenMenuDesigner(menu);
  EXPECT_EQ(d->Caption(), "MenuBuilder");
  EXPECT_EQ(Shape(menu->Items()), "''");
  // A printable character on the selected entry opens the editor with that character.
  d->DesignerChar('F');
  EXPECT_TRUE(d->Editing());
  EXPECT_EQ(d->Editor()->Text(), "F");
  d->Editor()->SetText("File");
  Press(d, VK_RETURN);
  EXPECT_FALSE(d->Editing());
  EXPECT_EQ(Shape(menu->Items()), "'File'[''],''");
  // Into the sub-menu: type "Open"; a placeholder follows it.
  Press(d, VK_DOWN);
  d->DesignerChar('O');
  d->Editor()->SetText("Open");
  Press(d, VK_DOWN); // moving down accepts the edit
  EXPECT_EQ(Shape(menu->Items()), "'File'['Open',''],''");
  // Esc cancels an edit and keeps the caption.
  Press(d, VK_UP);
  Press(d, VK_F2);
  d->Editor()->SetText("Close");
  Press(d, VK_ESCAPE);
  EXPECT_EQ(Shape(menu->Items()), "'File'['Open',''],''");

  // Closing removes the trailing placeholders and nothing else.
  CloseMenuDesigner();
  EXPECT_EQ(OpenedMenuDesigner(), nullptr);
  EXPECT_EQ(Shape(menu->Items()), "'File'['Open']");
}

TEST_F(MenuDesignerTest, InsertAndDeleteEntries) {
  auto* menu = new TQXPopupMenu(form);
  Item(menu->Items(), "Cut")->SetName("CutItem");
  Item(menu->Items(), "Paste");
  TMenuBuilder* d = OpenMenuDesigner(menu);
  EXPECT_EQ(Shape(menu->Items()), "'Cut','Paste',''");
  TIMenu* m = d->Model();
  // Deleting the empty trailing entry does nothing.
  m->ItemSelected(m->Root()->Child(2));
  Press(d, VK_DELETE);
  EXPECT_EQ(Shape(menu->Items()), "'Cut','Paste',''");
  // Insert puts an empty entry before the selection; it stays when the designer closes.
  m->ItemSelected(m->Root()->Child(1));
  Press(d, VK_INSERT);
  EXPECT_EQ(Shape(menu->Items()), "'Cut','','Paste',''");
  // Delete while editing does nothing; otherwise the entry and its menu item go.
  m->ItemSelected(m->Root()->Child(0));
  Press(d, VK_F2);
  Press(d, VK_DELETE);
  EXPECT_EQ(Shape(menu->Items()), "'Cut','','Paste',''");
  Press(d, VK_ESCAPE);
  Press(d, VK_DELETE);
  EXPECT_EQ(Shape(menu->Items()), "'','Paste',''");
  EXPECT_EQ(form->FindComponent("CutItem"), nullptr) << "the deleted entry's menu item is freed";
  CloseMenuDesigner();
  EXPECT_EQ(Shape(menu->Items()), "'','Paste'");
}

TEST_F(MenuDesignerTest, OneDesignerAtATime) {
  auto* first = new TQXMainMenu(form);
  Item(first->Items(), "File");
  auto* second = new TQXPopupMenu(form);
  std::vector<TPersistent*> selected;
  TMenuBuilder* d = OpenMenuDesigner(first, [&](TPersistent* p) { selected.push_back(p); });
  EXPECT_EQ(OpenMenuDesigner(first), d);
  EXPECT_EQ(Shape(first->Items()), "'File'[''],''");
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected.back(), first->Items()->Items(0));
  // Another menu's designer closes the first (its placeholders removed).
  TMenuBuilder* other = OpenMenuDesigner(second);
  EXPECT_NE(other, nullptr);
  EXPECT_EQ(OpenedMenuDesigner(), other);
  EXPECT_EQ(Shape(first->Items()), "'File'");
  // The designed menu destroyed: the designer lets go and leaves.
  second->Free();
  EXPECT_EQ(OpenedMenuDesigner(), nullptr);
  Application->ProcessMessages();
}

} // namespace
