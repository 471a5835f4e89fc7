// Notification-area icon: state kept without a notification area, clicks as messages and
// events, the pop-up menu on a right click, streaming.
#include <QSystemTrayIcon>

#include "qtevents.h"
#include "rtl/filer.h"
#include "ui/trayicon.h"
#include "uitest.h"

namespace {
// Records the notification messages of the icon.
struct TNotifySink {
  std::vector<std::pair<WPARAM, LPARAM>> got;
  UINT msg = 0;
  HWND handle;
  TNotifySink() { handle = AllocateHWnd<TNotifySink, &TNotifySink::WndProc>(this); }
  ~TNotifySink() { DeallocateHWnd(handle); }
  void WndProc(TMessage& m) {
    if (m.Msg == msg) got.emplace_back(m.WParam, m.LParam);
  }
};

void MakeRed(TIcon& i) {
  TBitmap b(16, 16);
  b.Canvas()->Brush().SetColor(clRed);
  b.Canvas()->FillRect(Rect(0, 0, 16, 16));
  i.SetImage(b);
}
} // namespace

TEST(TrayIcon, KeptWithoutANotificationArea) {
  InitApplication();
  auto* tray = new TTrayIcon(Application);
  EXPECT_FALSE(tray->Visible());
  EXPECT_EQ(tray->Bridge(), nullptr); // nothing made until it is shown
  TIcon red;
  MakeRed(red);
  tray->SetIcon(&red);
  tray->SetHint("Quorvex - No Project Opened!");
  tray->SetVisible(true);
  EXPECT_TRUE(tray->Visible());
  // The test platform has no notification area: the icon is kept, not shown, nothing fails.
  EXPECT_EQ(TTrayIcon::Available(), QSystemTrayIcon::isSystemTrayAvailable());
  EXPECT_EQ(tray->Showing(), TTrayIcon::Available());
  QSystemTrayIcon* q = TrayIconOf(tray->Bridge());
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->toolTip(), QString("Quorvex - No Project Opened!"));
  EXPECT_EQ(q->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
  // Later changes reach the icon.
  tray->SetHint("Other");
  EXPECT_EQ(q->toolTip(), QString("Other"));
  tray->SetIcon(nullptr);
  EXPECT_TRUE(tray->Icon()->GetEmpty());
  EXPECT_FALSE(q->icon().isNull()); // a stock picture stands in
  tray->SetVisible(false);
  EXPECT_FALSE(tray->Showing());
  tray->Free();
}

TEST(TrayIcon, ClicksBecomeMessagesAndEvents) {
  InitApplication();
  auto* tray = new TTrayIcon(Application);
  TNotifySink sink;
  sink.msg = WM_USER + 0x1234;
  tray->NotifyWindow = sink.handle;
  tray->NotifyMessage = sink.msg;
  tray->NotifyId = 0x1234;
  std::vector<std::string> events;
  tray->OnClick = OnNotify([&](TObject* s) {
    EXPECT_EQ(s, tray);
    events.push_back("click");
  });
  tray->OnDblClick = OnNotify([&](TObject*) { events.push_back("dblclick"); });
  tray->SetVisible(true);
  QSystemTrayIcon* q = TrayIconOf(tray->Bridge());
  ASSERT_NE(q, nullptr);

  // Each activation of the Qt icon, as the desktop reports it.
  struct Case {
    QSystemTrayIcon::ActivationReason reason;
    std::vector<LPARAM> msgs;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {QSystemTrayIcon::Trigger, {WM_LBUTTONDOWN, WM_LBUTTONUP}, {"click"}},
      {QSystemTrayIcon::DoubleClick, {WM_LBUTTONDBLCLK}, {"dblclick"}},
      {QSystemTrayIcon::Context, {WM_RBUTTONDOWN, WM_RBUTTONUP}, {}}, // no pop-up menu: nothing
      {QSystemTrayIcon::MiddleClick, {WM_MBUTTONDOWN}, {}},
  };
  for (const Case& c : cases) {
    sink.got.clear();
    events.clear();
    emit q->activated(c.reason);
    std::vector<LPARAM> msgs;
    for (auto& g : sink.got) {
      EXPECT_EQ(g.first, WPARAM(0x1234));
      msgs.push_back(g.second);
    }
    EXPECT_EQ(msgs, c.msgs) << int(c.reason);
    EXPECT_EQ(events, c.events) << int(c.reason);
  }

  // A right click opens the pop-up menu, whose chosen item is clicked.
  auto* menu = new TPopupMenu(Application);
  int quit = 0;
  TMenuItem* item = NewItem("Quit", 0, false, true, OnNotify([&](TObject*) { ++quit; }), 0, "traymenuQuit");
  menu->Items()->Add(item);
  tray->SetPopupMenu(menu);
  int tracked = 0;
  PopupTrackHook = [&](TPopupMenu* m, int, int) -> UINT {
    ++tracked;
    EXPECT_EQ(m->PopupComponent, tray);
    return item->Command();
  };
  emit q->activated(QSystemTrayIcon::Context);
  EXPECT_EQ(tracked, 1);
  EXPECT_EQ(quit, 1);
  // The menu freed first leaves no dangling reference.
  menu->Free();
  EXPECT_EQ(tray->PopupMenu(), nullptr);
  emit q->activated(QSystemTrayIcon::Context);
  EXPECT_EQ(tracked, 1);
  PopupTrackHook = nullptr;
  tray->Free();
}

TEST(TrayIcon, Streams) {
  InitApplication();
  TTrayIcon tray(nullptr);
  tray.SetName("TrayComp");
  tray.SetHint("Tip");
  tray.SetVisible(true);
  TMemoryStream ms;
  WriteComponentToStream(&ms, &tray);
  ms.SetPosition(0);
  TComponent* read = ReadComponentFromStream(&ms, nullptr);
  auto* copy = dynamic_cast<TTrayIcon*>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "TrayComp");
  EXPECT_EQ(copy->Hint(), "Tip");
  EXPECT_TRUE(copy->Visible());
  read->Free();
}
