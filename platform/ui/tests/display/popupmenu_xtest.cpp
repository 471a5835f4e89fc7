// A control's PopupMenu in a real window on the virtual display, as a person
// reaches it (mouse and keys from xdotool): a right click pops the menu up where
// the mouse was let go, the menu key and Shift+F10 pop it up over the focused
// control, the chosen item runs, and PopupComponent names the control; a menu
// with AutoPopup off stays down.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <thread>

#include "qx/xsession.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

namespace {

struct TState {
  bool MenuShown = false;
  TRect MenuRect, List;
  int Popups = 0;
  std::vector<std::string> Chosen;
  bool PopupComponentIsList = false;
};

struct TSink : TObject {
  std::function<void()> Copy;
  std::vector<std::string>* Chosen = nullptr;
  int* Popups = nullptr;
  void Fire(TObject*) { Copy(); }
  void Popped(TObject*) { ++*Popups; }
  void Clicked(TObject* Sender) { Chosen->push_back(StripHotkey(static_cast<TMenuItem*>(Sender)->Caption())); }
};

TEST(PopupMenuWindow, RightClickMenuKeyAndShiftF10PopUpTheControlsMenu) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  TForm* form = new TForm(Application, 0);
  form->SetCaption("PopupMenuWindow");
  form->SetBounds(100, 100, 320, 220);
  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetBounds(20, 20, 200, 150);
  for (const char* s : {"Apple", "Pear", "Plum"}) list->Items()->Add(s);
  auto* menu = new TPopupMenu(form);
  std::vector<std::string> chosen;
  int popups = 0;
  TSink sink;
  sink.Chosen = &chosen;
  sink.Popups = &popups;
  for (const char* caption : {"&First", "&Second"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->OnClick = TNotifyEvent::Bind<&TSink::Clicked>(&sink);
    menu->Items()->Add(item);
  }
  menu->OnPopup = TNotifyEvent::Bind<&TSink::Popped>(&sink);
  list->SetPopupMenu(menu);
  form->Show();
  list->SetFocus();

  std::mutex lock;
  TState state;
  sink.Copy = [&] {
    std::lock_guard<std::mutex> g(lock);
    QWidget* popup = QApplication::activePopupWidget();
    state.MenuShown = popup != nullptr;
    if (popup) {
      const QRect r = popup->frameGeometry();
      state.MenuRect = TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    const TPoint p = list->ClientToScreen(TPoint{0, 0});
    state.List = TRect{p.X, p.Y, p.X + list->Width(), p.Y + list->Height()};
    state.Popups = popups;
    state.Chosen = chosen;
    state.PopupComponentIsList = menu->PopupComponent == list;
  };
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  timer->SetOnTimer(TNotifyEvent::Bind<&TSink::Fire>(&sink));
  timer->SetEnabled(true);
  sink.Copy();
  auto read = [&] {
    std::lock_guard<std::mutex> g(lock);
    return state;
  };

  std::atomic<bool> done{false};
  std::string failure;
  std::thread person([&] {
    auto fail = [&](const std::string& why) {
      std::lock_guard<std::mutex> g(lock);
      if (failure.empty()) failure = why;
    };
    const std::string win = x.WaitForWindow("^PopupMenuWindow$");
    if (win.empty()) {
      fail("no window");
      done = true;
      return;
    }
    x.Xdo({"windowactivate", "--sync", win});
    // 1. A right click in the list pops the menu up at the mouse; Down and Return choose First.
    const TRect l = read().List;
    const int cx = l.Left + 60, cy = l.Top + 100;
    x.Xdo({"mousemove", "--sync", std::to_string(cx), std::to_string(cy)});
    x.Xdo({"click", "3"});
    if (!x.WaitFor([&] { return read().MenuShown; }, std::chrono::seconds(10))) {
      fail("a right click popped no menu up");
      done = true;
      return;
    }
    TState s = read();
    if (std::abs(s.MenuRect.Left - cx) > 4 || std::abs(s.MenuRect.Top - cy) > 4)
      fail("the menu opened at " + std::to_string(s.MenuRect.Left) + "," + std::to_string(s.MenuRect.Top) +
           ", not at the mouse " + std::to_string(cx) + "," + std::to_string(cy));
    if (!s.PopupComponentIsList) fail("PopupComponent is not the list");
    x.Screenshot("ui_popupmenu_rightclick.png");
    x.Xdo({"key", "Down", "Return"});
    if (!x.WaitFor([&] { return !read().MenuShown && read().Chosen.size() == 1; }))
      fail("Down and Return chose nothing");
    // 2. The menu key pops it up over the focused list; Escape closes it and nothing runs.
    x.Xdo({"key", "Menu"});
    if (!x.WaitFor([&] { return read().MenuShown; }, std::chrono::seconds(10))) {
      fail("the menu key popped no menu up");
      done = true;
      return;
    }
    s = read();
    if (s.MenuRect.Left < s.List.Left || s.MenuRect.Left > s.List.Right || s.MenuRect.Top < s.List.Top ||
        s.MenuRect.Top > s.List.Bottom)
      fail("the menu key's menu opened outside the list");
    x.Screenshot("ui_popupmenu_menukey.png");
    x.Xdo({"key", "Escape"});
    if (!x.WaitFor([&] { return !read().MenuShown; })) fail("Escape left the menu up");
    // 3. Shift+F10 as well; Up and Return choose the last item.
    x.Xdo({"key", "shift+F10"});
    if (!x.WaitFor([&] { return read().MenuShown; }, std::chrono::seconds(10))) {
      fail("Shift+F10 popped no menu up");
      done = true;
      return;
    }
    x.Xdo({"key", "Up", "Return"});
    if (!x.WaitFor([&] { return !read().MenuShown && read().Chosen.size() == 2; })) fail("Up and Return chose nothing");
    done = true;
  });
  while (!done) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  person.join();
  timer->SetEnabled(false);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(chosen, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(popups, 3);
  // With AutoPopup off the menu stays down (the WM_CONTEXTMENU a right release sends).
  menu->SetAutoPopup(false);
  list->Perform(WM_CONTEXTMENU, 0, PointToLParam(list->ClientToScreen(TPoint{5, 5})));
  EXPECT_EQ(popups, 3);
  form->Free();
}

} // namespace
