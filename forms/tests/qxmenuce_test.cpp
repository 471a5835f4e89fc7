// Menu designer: placeholders made on opening and typing and removed on
// close, deleting and inserting entries, editing keys, one designer at a time.
#include "forms/qxmenuce.h"

#include <gtest/gtest.h>

#include "forms/qxmenus.h"
#include "qxfw/rtintf.h"
#include "ui/forms.h"
#include "nulldesigner.h"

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

TEST_F(MenuDesignerTest, CommandMenuActsOnTheSelection) {
  auto* menu = new TQXPopupMenu(form);
  TQXMenuItem* cut = Item(menu->Items(), "Cut");
  TQXMenuItem* paste = Item(menu->Items(), "Paste");
  TMenuBuilder* d = OpenMenuDesigner(menu);
  TMenuItem* commands = d->CommandMenu()->Items();
  ASSERT_EQ(commands->Count(), 3);
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i)
    texts.push_back(commands->Items(i)->Caption() + " " + ShortCutToText(commands->Items(i)->ShortCut()));
  EXPECT_EQ(texts, (std::vector<std::string>{"&Insert Ins", "&Delete Del", "Create Submenu Ctrl+Right"}));
  EXPECT_FALSE(commands->Items(2)->Enabled());
  TIMenu* m = d->Model();
  m->ItemSelected(m->FindLinked(paste));
  commands->Items(0)->Click();
  EXPECT_EQ(Shape(menu->Items()), "'Cut','','Paste',''");
  m->ItemSelected(m->FindLinked(cut));
  commands->Items(1)->Click();
  EXPECT_EQ(Shape(menu->Items()), "'','Paste',''");
  m->ItemSelected(m->FindLinked(paste));
  commands->Items(2)->Click();
  EXPECT_EQ(Shape(menu->Items()), "'','Paste',''") << "the disabled entry only shows the key";
}

TEST_F(MenuDesignerTest, DraggingEntriesMovesTheirMenuItems) {
  auto* menu = new TQXMainMenu(form);
  TQXMenuItem* file = Item(menu->Items(), "File");
  TQXMenuItem* open = Item(file, "Open");
  TQXMenuItem* save = Item(file, "Save");
  TQXMenuItem* edit = Item(menu->Items(), "Edit");
  Item(edit, "Copy");
  TMenuBuilder* d = OpenMenuDesigner(menu);
  TIMenu* m = d->Model();
  auto v = [&](TMenuItem* i) { return m->FindLinked(i); };
  EXPECT_EQ(Shape(menu->Items()), "'File'['Open','Save',''],'Edit'['Copy',''],''");

  struct Case {
    TMenuItem *target, *dragged;
    bool accepted;
  } cases[] = {{open, open, false}, {save, open, false}, {open, file, false},
               {edit, file, false}, {file, edit, true},  {edit->Items(0), save, true}};
  for (const Case& c : cases) {
    bool accept = true;
    v(c.target)->DragOver(v(c.dragged), 1, 1, dsDragEnter, accept);
    EXPECT_EQ(accept, c.accepted) << c.dragged->Caption() << " over " << c.target->Caption();
    EXPECT_EQ(m->SelectedItem(), v(c.target)) << "entering a target selects it";
  }

  // Into another list: the same menu item moves.
  v(edit->Items(0))->DragDrop(v(save), 1, 1);
  EXPECT_EQ(Shape(menu->Items()), "'File'['Open',''],'Edit'['Save','Copy',''],''");
  EXPECT_EQ(edit->Items(0), save);
  EXPECT_EQ(m->SelectedItem(), v(save));
  // A bar entry with its sub-menu, before the first.
  m->DropItem(v(file), v(edit));
  EXPECT_EQ(Shape(menu->Items()), "'Edit'['Save','Copy',''],'File'['Open',''],''");
  // A sub-menu entry onto the bar gets a sub-menu of its own.
  m->DropItem(m->Root()->Child(2), v(open));
  EXPECT_EQ(Shape(menu->Items()), "'Edit'['Save','Copy',''],'File'[''],'Open'[''],''");
  // A bar entry holding only its placeholder into a sub-menu leaves the placeholder behind.
  m->DropItem(v(edit->Items(1)), v(file));
  EXPECT_EQ(Shape(menu->Items()), "'Edit'['Save','File','Copy',''],'Open'[''],''");
  // The trailing placeholder does not move.
  m->DropItem(v(save), m->Root()->Child(2));
  EXPECT_EQ(Shape(menu->Items()), "'Edit'['Save','File','Copy',''],'Open'[''],''");
  CloseMenuDesigner();
  EXPECT_EQ(Shape(menu->Items()), "'Edit'['Save','File','Copy'],'Open'");
}

// A designer that does nothing but keep its notification lists.
using TListDesigner = fwtest::TNullDesigner;

TEST_F(MenuDesignerTest, FollowsChangesMadeElsewhereWhileOpen) {
  auto* designer = new TListDesigner;
  form->SetDesigner(designer);
  auto* menu = new TQXMainMenu(form);
  TQXMenuItem* file = Item(menu->Items(), "File");
  TQXMenuItem* open = Item(file, "Open");
  TQXMenuItem* quit = Item(file, "Quit");
  TMenuBuilder* d = OpenMenuDesigner(menu);
  EXPECT_EQ(d->FormDesigner(), designer);
  TIMenu* m = d->Model();
  TGMenuItem* vOpen = m->FindLinked(open);
  TGMenuItem* vQuit = m->FindLinked(quit);
  ASSERT_TRUE(vOpen && vQuit);
  const int width = vOpen->Width();

  // A caption changed in the inspector: the entry follows and is selected.
  quit->SetCaption("Exit");
  EXPECT_EQ(vQuit->GetCaption(), "Quit") << "nothing until the designer says so";
  designer->Modified();
  EXPECT_EQ(vQuit->GetCaption(), "Exit");
  EXPECT_EQ(m->SelectedItem(), vQuit);
  // A long short cut widens the whole list.
  open->SetShortCut(TextToShortCut("Ctrl+Shift+Alt+O"));
  designer->Modified();
  EXPECT_GT(vOpen->Width(), width);
  EXPECT_EQ(vQuit->Width(), vOpen->Width());

  // Closed, the designer no longer listens.
  CloseMenuDesigner();
  quit->SetCaption("Leave");
  designer->Modified();
  EXPECT_EQ(Shape(menu->Items()), "'File'['Open','Leave']");

  // The form's designer going first leaves the open menu designer safe.
  d = OpenMenuDesigner(menu);
  EXPECT_EQ(d->FormDesigner(), designer);
  form->SetDesigner(nullptr);
  designer->Free();
  EXPECT_EQ(d->FormDesigner(), nullptr);
  CloseMenuDesigner();
  EXPECT_EQ(Shape(menu->Items()), "'File'['Open','Leave']");
}

} // namespace
