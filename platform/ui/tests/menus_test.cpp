// Menus: short-cut values and texts, the item tree, commands, merging, Qt menus.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "qtmenus.h"

namespace {

// Notes the sender of each event it receives, in order, so a test can check both how many clicks
// came and from which items. The events it hands out are bound to this object, which must
// therefore outlive the clicks.
struct Clicks : TObject {
  std::vector<TObject*> Senders;
  void Clicked(TObject* Sender) { Senders.push_back(Sender); }
  TNotifyEvent Event() { return TNotifyEvent::Bind<&Clicks::Clicked>(this); }
};

// A window that records the WM_COMMAND ids it receives.
struct CommandSink {
  HWND Handle = 0;
  std::vector<UINT> Commands;
  std::vector<HMENU> Popups;
  // The window procedure is a method of this object, so the handle is allocated here and given
  // back in the destructor, and no message can arrive after the vectors are gone.
  CommandSink() { Handle = AllocateHWnd<CommandSink, &CommandSink::WndProc>(this); }
  ~CommandSink() { DeallocateHWnd(Handle); }
  // Records two messages and answers none: the low word of WParam is the command id for
  // WM_COMMAND, and WParam is the handle of the menu about to open for WM_INITMENUPOPUP.
  void WndProc(TMessage& M) {
    if (M.Msg == WM_COMMAND) Commands.push_back(LOWORD(M.WParam));
    if (M.Msg == WM_INITMENUPOPUP) Popups.push_back(HMENU(M.WParam));
  }
};

// The new item belongs to Owner but sits in no menu until a test adds it to one; ownership and
// place in the tree are separate.
TMenuItem* Item(TComponent* Owner, const std::string& Caption, uint8_t Group = 0) {
  auto* it = new TMenuItem(Owner);
  it->SetCaption(Caption);
  it->SetGroupIndex(Group);
  return it;
}

} // namespace

TEST(ShortCuts, ValuesAndTexts) {
  struct Case {
    TShortCut Value;
    const char* Text;
  } cases[] = {
      {TShortCut('S' | scCtrl), "Ctrl+S"},
      {TShortCut(VK_F1 | scShift | scCtrl | scAlt), "Shift+Ctrl+Alt+F1"},
      {TShortCut(VK_DELETE), "Del"},
      {TShortCut(VK_INSERT | scShift), "Shift+Ins"},
      {TShortCut(VK_RETURN | scAlt), "Alt+Enter"},
      {TShortCut(VK_NUMPAD0 + 5), "Num 5"},
      {TShortCut(VK_F12), "F12"},
      {TShortCut('0' | scCtrl), "Ctrl+0"},
      {TShortCut(VK_PRIOR), "PgUp"},
      {TShortCut(VK_BACK | scAlt), "Alt+BkSp"},
  };
  // Each pair is checked both ways, so a name that can be written but not read back fails here.
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.Value), c.Text) << std::hex << c.Value;
    EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
  }
  // The modifier bits are the original ones, and ShortCut builds them from a shift state.
  EXPECT_EQ(ShortCut('S', TShiftState{ssCtrl}), 0x4053);
  // F2 is key 0x71, Shift adds 0x2000 and Alt 0x8000, which makes 0xA071.
  EXPECT_EQ(ShortCut(VK_F2, TShiftState{ssShift, ssAlt}), 0xA071);
  // Reading ignores letter case and the order of the modifiers, while writing keeps to Shift,
  // Ctrl, Alt.
  EXPECT_EQ(TextToShortCut("alt+shift+f5"), TShortCut(VK_F5 | scShift | scAlt));
  // A modifier without a key, an unknown word and an empty text all give 0, the value for no
  // short-cut, which turns back into an empty text.
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut("Hyper+X"), 0);
  EXPECT_EQ(TextToShortCut(""), 0);
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(0x07), ""); // no name for that key
}

TEST(ShortCuts, Hotkeys) {
  EXPECT_EQ(StripHotkey("&File"), "File");
  // A doubled ampersand stands for a real one and is kept as a single character; the lone one
  // before x is dropped.
  EXPECT_EQ(StripHotkey("Save && E&xit"), "Save & Exit");
  EXPECT_EQ(StripHotkey("Trailing&"), "Trailing");
  // The hotkey comes back in upper case whatever the caption holds.
  EXPECT_EQ(GetHotkey("E&xit"), 'X');
  EXPECT_EQ(GetHotkey("A&&B"), 0);
  // The pair is skipped as a whole, so B is not taken for a hotkey and the search goes on to the
  // c.
  EXPECT_EQ(GetHotkey("A&&B &c"), 'C');
  EXPECT_TRUE(IsAccel('X', "E&xit"));
  EXPECT_FALSE(IsAccel('E', "E&xit"));
}

TEST(Menus, TreeCommandsAndLookups) {
  TComponent owner(nullptr);
  auto* menu = new TMainMenu(&owner);
  TMenuItem* file = Item(&owner, "&File");
  TMenuItem* open = Item(&owner, "&Open...");
  TMenuItem* save = Item(&owner, "&Save");
  save->SetShortCut(TShortCut('S' | scCtrl));
  menu->Items()->Add(file);
  file->Add(open);
  file->Add(NewLine());
  file->Add(save);

  EXPECT_NE(open->Command(), save->Command());
  EXPECT_EQ(menu->FindItem(save->Command(), fkCommand), save);
  EXPECT_EQ(menu->FindItem(TShortCut('S' | scCtrl), fkShortCut), save);
  EXPECT_EQ(menu->FindItem(file->Handle(), fkHandle), file);
  EXPECT_EQ(menu->FindItem(0xFFFF, fkCommand), nullptr);
  // Find compares captions without the hotkey mark and without regard to case, so "save" matches
  // "&Save".
  EXPECT_EQ(file->Find("save"), save);
  EXPECT_EQ(save->MenuIndex(), 2);
  EXPECT_EQ(save->GetParentMenu(), menu);
  EXPECT_TRUE(file->Items(1)->IsLine());

  Clicks clicks;
  save->OnClick = clicks.Event();
  EXPECT_TRUE(menu->DispatchCommand(save->Command()));
  EXPECT_FALSE(menu->DispatchCommand(0xFFFF));
  // IsShortCut does more than ask: a match also clicks the item, which gives the second sender
  // counted below.
  EXPECT_TRUE(menu->IsShortCut('S', TShiftState{ssCtrl}));
  ASSERT_EQ(clicks.Senders.size(), 2u);
  EXPECT_EQ(clicks.Senders[0], save);

  // Disabled items, and items under a hidden parent, do not click.
  save->SetEnabled(false);
  // True means that the id belongs to an item of this menu, not that it was clicked; the sender
  // count stays at 2.
  EXPECT_TRUE(menu->DispatchCommand(save->Command()));
  save->SetEnabled(true);
  file->SetVisible(false);
  EXPECT_FALSE(menu->IsShortCut('S', TShiftState{ssCtrl}));
  EXPECT_EQ(clicks.Senders.size(), 2u);

  // Moving and freeing items keeps the tree and the command ids consistent.
  save->SetMenuIndex(0);
  EXPECT_EQ(file->Items(0), save);
  // The id is read before Delete, because afterwards the item may not be touched. The next item
  // created gets this same number.
  UINT freed = open->Command();
  file->Delete(file->IndexOf(open));
  EXPECT_EQ(menu->FindItem(freed, fkCommand), nullptr);
  EXPECT_EQ(file->Count(), 2);
  TMenuItem* reused = Item(&owner, "New");
  EXPECT_EQ(reused->Command(), freed); // the lowest free id comes back
  // File holds two items here, so 9 is out of range. The refused item stays without a parent, and
  // the Add after it succeeds; adding it once more fails because it then has one.
  EXPECT_THROW(file->Insert(9, reused), EMenuError);
  file->Add(reused);
  EXPECT_THROW(file->Add(reused), EMenuError);
}

TEST(Menus, RadioItemsAndAutoCheck) {
  TComponent owner(nullptr);
  // The menu has an owner and is a local as well. Being declared later it is destroyed first and
  // leaves the owner's list, so the owner does not free it again.
  TPopupMenu menu(&owner);
  TMenuItem* a = Item(&owner, "A", 1);
  TMenuItem* b = Item(&owner, "B", 1);
  TMenuItem* c = Item(&owner, "C", 2);
  for (TMenuItem* it : {a, b, c}) {
    it->SetRadioItem(true);
    menu.Items()->Add(it);
  }
  a->SetChecked(true);
  c->SetChecked(true);
  // B comes last, after both others are on, so that one call shows that A in group 1 goes off and
  // C in group 2 stays on.
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked()); // same group: turned off
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked()); // other group: untouched

  TMenuItem* toggle = Item(&owner, "Toggle");
  toggle->SetAutoCheck(true);
  menu.Items()->Add(toggle);
  toggle->Click();
  EXPECT_TRUE(toggle->Checked());
  toggle->Click();
  EXPECT_FALSE(toggle->Checked());
}

TEST(Menus, MergeByGroupIndex) {
  TComponent owner(nullptr);
  TMainMenu host(&owner), child(&owner);
  TMenuItem* file = Item(&owner, "File", 0);
  TMenuItem* edit = Item(&owner, "Edit", 1);
  TMenuItem* window = Item(&owner, "Window", 9);
  TMenuItem* help = Item(&owner, "Help", 10);
  for (TMenuItem* it : {file, edit, window, help}) host.Items()->Add(it);
  TMenuItem* cedit = Item(&owner, "Child edit", 1);
  TMenuItem* ctable = Item(&owner, "Table", 5);
  TMenuItem* cextra = Item(&owner, "Extra", 5);
  for (TMenuItem* it : {cedit, ctable, cextra}) child.Items()->Add(it);

  // Child items take the place of host items with the same group index and otherwise go in by
  // order. Group 1 replaces Edit with Child edit, the two items of group 5 land between 1 and 9,
  // and File, Window and Help stay.
  host.Merge(&child);
  std::vector<TMenuItem*> expect{file, cedit, ctable, cextra, window, help};
  EXPECT_EQ(host.MergedItems(), expect);
  // While merged, the host also finds the child's commands, so a command sent to the host's window
  // can reach them.
  EXPECT_EQ(host.FindItem(ctable->Command(), fkCommand), ctable);
  EXPECT_EQ(host.Items()->Count(), 4); // the host's own tree is untouched

  host.Unmerge(&child);
  expect = {file, edit, window, help};
  EXPECT_EQ(host.MergedItems(), expect);

  // Freeing a merged menu unmerges it.
  auto* gone = new TMainMenu(&owner);
  gone->Items()->Add(Item(&owner, "Gone", 3));
  host.Merge(gone);
  gone->Free();
  EXPECT_EQ(host.MergedMenu(), nullptr);
  EXPECT_EQ(host.MergedItems().size(), 4u);
}

TEST(Menus, ImagesFreeNotification) {
  TComponent owner(nullptr);
  TMainMenu menu(&owner);
  auto* images = new TImageList(&owner);
  menu.SetImages(images);
  EXPECT_EQ(menu.Images(), images);
  // The menu must drop its pointer when the list is freed, or it would go on using a dead object.
  images->Free();
  EXPECT_EQ(menu.Images(), nullptr);
}

TEST(Menus, PopupThroughTheHookAndThePopupWindow) {
  TComponent owner(nullptr);
  TPopupMenu menu(&owner);
  Clicks popups, clicks;
  menu.OnPopup = popups.Event();
  int hookCalls = 0;
  // The hook takes the place of showing the menu and waiting for the user: it returns the command
  // id of the chosen item, or 0 for no choice.
  PopupTrackHook = [&](TPopupMenu* m, int X, int Y) -> UINT {
    ++hookCalls;
    EXPECT_EQ(X, 10);
    EXPECT_EQ(Y, 20);
    return m->Items()->Count() ? m->Items()->Items(0)->Command() : 0;
  };
  menu.Popup(10, 20); // no items: nothing, no OnPopup
  EXPECT_EQ(popups.Senders.size(), 0u);
  EXPECT_EQ(hookCalls, 0);

  TMenuItem* it = Item(&owner, "Copy");
  it->OnClick = clicks.Event();
  menu.Items()->Add(it);
  menu.Popup(10, 20);
  // The hook outlives this test but captures its locals by reference, so it is cleared before they
  // go out of scope.
  PopupTrackHook = nullptr;
  EXPECT_EQ(popups.Senders.size(), 1u);
  ASSERT_EQ(clicks.Senders.size(), 1u);
  EXPECT_EQ(clicks.Senders[0], it);
}

TEST(Menus, QtMenuBarSendsCommands) {
  TComponent owner(nullptr);
  TMainMenu menu(&owner);
  CommandSink sink;
  // Commands chosen in the Qt menu are sent to this window as messages.
  menu.WindowHandle = sink.Handle;
  TMenuItem* file = Item(&owner, "&File");
  TMenuItem* save = Item(&owner, "&Save");
  save->SetShortCut(TShortCut('S' | scCtrl));
  TMenuItem* hidden = Item(&owner, "Hidden");
  hidden->SetVisible(false);
  menu.Items()->Add(file);
  file->Add(save);
  file->Add(hidden);

  QWidget window;
  QMenuBar* bar = QtCreateMenuBar(&menu, &window);
  ASSERT_EQ(bar->actions().size(), 1);
  QMenu* fileMenu = bar->actions()[0]->menu();
  ASSERT_NE(fileMenu, nullptr);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  ASSERT_EQ(fileMenu->actions().size(), 1); // the hidden item is left out
  QAction* saveAction = fileMenu->actions()[0];
  EXPECT_EQ(saveAction->shortcut(), QKeySequence("Ctrl+S"));
  // The choice arrives as WM_COMMAND with the item's id; the sink records it and does not dispatch
  // it to the item.
  saveAction->trigger();
  ASSERT_EQ(sink.Commands.size(), 1u);
  EXPECT_EQ(sink.Commands[0], save->Command());
  // Emitted by hand, since the menu is never opened here; it has to reach the window as
  // WM_INITMENUPOPUP with the File item's handle.
  emit fileMenu->aboutToShow();
  ASSERT_EQ(sink.Popups.size(), 1u);
  EXPECT_EQ(sink.Popups[0], file->Handle());

  // Structural changes rebuild the bar; state changes update the actions in place.
  hidden->SetVisible(true);
  // The menu is fetched again because the rebuild replaced it; the earlier Qt menu and action
  // pointers are not used from here on.
  fileMenu = bar->actions()[0]->menu();
  EXPECT_EQ(fileMenu->actions().size(), 2);
  save->SetEnabled(false);
  EXPECT_FALSE(static_cast<QAction*>(save->QtAction)->isEnabled());

  // An item with a picture gets an icon.
  TImageList images(&owner);
  // At the list's default size of 16 by 16 this strip is cut into two images, which makes index 1
  // valid. Save keeps its default index of -1 and gets no icon.
  TBitmap strip(32, 16);
  strip.Canvas()->Brush().SetColor(clRed);
  strip.Canvas()->FillRect(Rect(0, 0, 32, 16));
  images.Add(&strip, nullptr);
  menu.SetImages(&images);
  hidden->SetImageIndex(1);
  EXPECT_FALSE(static_cast<QAction*>(hidden->QtAction)->icon().isNull());
  EXPECT_TRUE(static_cast<QAction*>(save->QtAction)->icon().isNull());
  delete bar;
  file->SetCaption("Changed"); // the deleted bar no longer listens
}

// A bar of one "File" menu with an "Open" command, whose Qt menu and action the
// tests watch.
struct FileMenuBar {
  // The order of the members matters: the owner comes first because the menu and the File item are
  // created with it.
  TComponent owner{nullptr};
  TMainMenu menu{&owner};
  TMenuItem* file = Item(&owner, "&File");
  QWidget window;
  QMenuBar* bar = nullptr;
  // A QPointer turns null when its object is destroyed, which lets the tests see when the old menu
  // and action go.
  QPointer<QMenu> fileMenu;
  QPointer<QAction> open;
  FileMenuBar() {
    menu.Items()->Add(file);
    file->Add(Item(&owner, "&Open"));
    bar = QtCreateMenuBar(&menu, &window);
    fileMenu = bar->actions()[0]->menu();
    if (fileMenu) open = fileMenu->actions()[0];
  }
  // The bar is deleted before the window member is destroyed, so the window, its Qt parent, no
  // longer has it as a child to delete.
  ~FileMenuBar() { delete bar; }
};

// A command may change the bar from inside the menu that chose it (QX20's
// Windows menu gains a form opened by a command): that menu and its action
// outlive the change and go once the loop is back.
TEST(Menus, AMenuChangedByItsOwnCommandGoesWhenTheLoopIsBack) {
  FileMenuBar m;
  ASSERT_TRUE(m.fileMenu);
  bool kept = false;
  QObject::connect(m.open.data(), &QAction::triggered, [&] {
    m.file->Add(Item(&m.owner, "Orders"));
    // Taken inside the handler, right after the change, while the old action is still sending its
    // signal and must not be destroyed.
    kept = m.fileMenu && m.open;
  });
  m.open->trigger();
  EXPECT_TRUE(kept);
  ASSERT_TRUE(m.fileMenu);
  EXPECT_FALSE(m.fileMenu->isVisible());
  // The bar already shows a new menu with both entries, while the old one merely waits to be
  // deleted.
  EXPECT_NE(m.bar->actions()[0]->menu(), m.fileMenu.data());
  EXPECT_EQ(m.bar->actions()[0]->menu()->actions().size(), 2);
  // No event loop runs in this test, so the pending deletions are carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(m.fileMenu);
  EXPECT_FALSE(m.open);
}

// The command opens a modal loop of its own (a dialog): the menu whose handler
// chose it stays through that loop and goes when the outermost loop is back.
TEST(Menus, AMenuChangedByACommandThatRunsAModalLoopOutlivesThatLoop) {
  FileMenuBar m;
  ASSERT_TRUE(m.open);
  bool ran = false, keptThroughTheModalLoop = false;
  QObject::connect(m.open.data(), &QAction::triggered, [&] {
    m.file->Add(Item(&m.owner, "Orders"));
    // These rounds play the dialog's loop. They handle waiting events while the handler is still
    // running, and the old menu must not be deleted by them.
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
    keptThroughTheModalLoop = m.fileMenu && m.open;
    // Set last, so the waiting loop outside ends only once the handler has been through its own
    // rounds.
    ran = true;
  });
  // Chosen from inside the event loop, as a key or click chooses it.
  QMetaObject::invokeMethod(
      m.open.data(), [&] { m.open->trigger(); }, Qt::QueuedConnection);
  while (!ran) Application->ProcessMessages();
  EXPECT_TRUE(keptThroughTheModalLoop);
  // The handler has returned, so a round at the outermost level may now delete the old menu and
  // its action.
  Application->ProcessMessages();
  EXPECT_FALSE(m.fileMenu);
  EXPECT_FALSE(m.open);
}

TEST(Menus, PublishedProperties) {
  TClass C = TMenuItem::StaticClass();
  EXPECT_EQ(C->UnitName(), "Menus");
  PPropInfo sc = GetPropInfo(C, "ShortCut");
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(sc->PropType()->Name, "TShortCut");
  EXPECT_EQ(GetPropInfo(C, "ImageIndex")->Default, -1);
  EXPECT_EQ(GetPropInfo(C, "Enabled")->Default, 1);
  TMenuItem it(nullptr);
  // The properties are set by name, as a form file does it, and read back through the ordinary
  // getters; the enumeration takes the name of its value.
  SetPropValue(&it, "Caption", Variant("&Print"));
  SetEnumProp(&it, "Break", "mbBarBreak");
  EXPECT_EQ(it.Caption(), "&Print");
  EXPECT_EQ(it.Break(), mbBarBreak);
  EXPECT_NE(GetClass("TPopupMenu"), nullptr);
  EXPECT_EQ(GetPropInfo(TPopupMenu::StaticClass(), "AutoPopup")->Default, 1);
}

TEST(Menus, TheItemUnderTheMouseSetsTheApplicationsHint) {
  InitApplication();
  TComponent owner(nullptr);
  TPopupMenu menu(&owner);
  TMenuItem* edit = Item(&owner, "Edit");
  edit->SetHint("Editing commands");
  TMenuItem* copy = Item(&owner, "Copy");
  copy->SetHint("Copies the selection");
  TMenuItem* plain = Item(&owner, "Plain");
  menu.Items()->Add(plain);
  menu.Items()->Add(edit);
  edit->Add(copy);

  // Through the Qt menu: hovering an action reaches the pop-up window.
  QMenu qmenu;
  QtFillMenu(&qmenu, &menu, {plain, edit});
  ASSERT_EQ(qmenu.actions().size(), 2);
  emit qmenu.actions()[1]->hovered();
  EXPECT_EQ(Application->Hint(), "Editing commands") << "a sub-menu entry by its position";
  emit qmenu.actions()[1]->menu()->actions()[0]->hovered();
  EXPECT_EQ(Application->Hint(), "Copies the selection") << "an item by its command";
  // An item without a hint clears the one before it instead of leaving it on show.
  emit qmenu.actions()[0]->hovered();
  EXPECT_EQ(Application->Hint(), "");

  // The meaning of id depends on the flags: with MF_POPUP it is a position in the parent menu,
  // without it a command id. Position 1 of the top level is Edit, position 0 of Edit is Copy, and
  // position 7 does not exist and gives an empty hint.
  struct Case {
    UINT id;
    uint16_t flags;
    HMENU parent;
    const char* hint;
  } cases[] = {{copy->Command(), 0, 0, "Copies the selection"},
               {1, MF_POPUP, menu.Items()->Handle(), "Editing commands"},
               {0, MF_POPUP, edit->Handle(), "Copies the selection"},
               {7, MF_POPUP, edit->Handle(), ""},
               {0xFFFF, 0, 0, ""}};
  for (const Case& c : cases) {
    // A known text is put in first, so an empty hint afterwards proves that the message cleared
    // it.
    Application->SetHint("stale");
    SendMessage(PopupListWindow(), WM_MENUSELECT, MAKEWPARAM(c.id, c.flags), LPARAM(c.parent));
    EXPECT_EQ(Application->Hint(), c.hint) << c.id;
  }
}
