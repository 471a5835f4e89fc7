// Controls: message translation, hooks, dispatch, tab order, focus, keys, mouse.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "qtevents.h"
#include "uitest.h"

// ---- Translation of Qt input into messages ----------------------------------------

TEST(Translate, MouseEvents) {
  // One row pairs a Qt event with the expected message and key flags. The buttons field is the
  // state after the event, so a left release carries no MK_LBUTTON, while a right release with the
  // left button still held keeps it.
  struct Case {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers mods;
    UINT msg;
    UINT keys;
  } cases[] = {
      {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, WM_LBUTTONDOWN, MK_LBUTTON},
      {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, WM_LBUTTONUP, 0},
      {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, WM_LBUTTONDBLCLK, MK_LBUTTON},
      {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, WM_RBUTTONDOWN,
       MK_RBUTTON | MK_SHIFT},
      {QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, Qt::ControlModifier, WM_RBUTTONUP,
       MK_LBUTTON | MK_CONTROL},
      {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, WM_MBUTTONDOWN, MK_MBUTTON},
      {QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton, Qt::NoModifier, WM_RBUTTONDBLCLK, MK_RBUTTON},
      {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier,
       WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL},
  };
  for (const auto& k : cases) {
    // Local and global positions differ by 100 on purpose: a translation that took the global
    // point would fail the position check.
    QMouseEvent e(k.type, QPointF(12, 34), QPointF(112, 134), k.button, k.buttons, k.mods);
    auto msgs = TranslateInputEvent(&e);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].Msg, k.msg);
    EXPECT_EQ(msgs[0].Keys(), k.keys) << std::hex << k.msg;
    EXPECT_EQ(msgs[0].Pos(), Point(12, 34));
  }
  // Points left or above the window arrive as negative client coordinates.
  QMouseEvent neg(QEvent::MouseMove, QPointF(-5, -7), QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_EQ(TranslateInputEvent(&neg)[0].Pos(), Point(-5, -7));
  // The flags of a mouse message turn into the same set type that the event handlers receive.
  EXPECT_EQ(KeysToShiftState(MK_LBUTTON | MK_SHIFT), (TShiftState{ssLeft, ssShift}));
}

TEST(Translate, KeysAsVirtualKeys) {
  // A row gives a key press, the virtual key and message expected first, and the bytes expected as
  // character messages after it. A virtual key of 0 marks a key that yields no message at all.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    const char* text;
    uint16_t vk;
    UINT msg;
    std::string chars;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", 'A', WM_KEYDOWN, "a"},
      {Qt::Key_A, Qt::ShiftModifier, "A", 'A', WM_KEYDOWN, "A"},
      {Qt::Key_5, Qt::NoModifier, "5", '5', WM_KEYDOWN, "5"},
      {Qt::Key_5, Qt::KeypadModifier, "5", VK_NUMPAD0 + 5, WM_KEYDOWN, "5"},
      {Qt::Key_Percent, Qt::ShiftModifier, "%", '5', WM_KEYDOWN, "%"},
      {Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, WM_KEYDOWN, "\r"},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", VK_RETURN, WM_KEYDOWN, "\r"},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, WM_KEYDOWN, "\x1b"},
      {Qt::Key_Tab, Qt::NoModifier, "\t", VK_TAB, WM_KEYDOWN, "\t"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", VK_TAB, WM_KEYDOWN, "\t"},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", VK_BACK, WM_KEYDOWN, "\b"},
      {Qt::Key_F5, Qt::NoModifier, "", VK_F5, WM_KEYDOWN, ""},
      {Qt::Key_F12, Qt::NoModifier, "", VK_F12, WM_KEYDOWN, ""},
      {Qt::Key_Left, Qt::NoModifier, "", VK_LEFT, WM_KEYDOWN, ""},
      {Qt::Key_PageDown, Qt::NoModifier, "", VK_NEXT, WM_KEYDOWN, ""},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", VK_DELETE, WM_KEYDOWN, ""},
      {Qt::Key_Insert, Qt::NoModifier, "", VK_INSERT, WM_KEYDOWN, ""},
      {Qt::Key_F, Qt::AltModifier, "f", 'F', WM_SYSKEYDOWN, "f"},
      {Qt::Key_C, Qt::ControlModifier, "\x03", 'C', WM_KEYDOWN, "\x03"},
      {Qt::Key_Shift, Qt::ShiftModifier, "", VK_SHIFT, WM_KEYDOWN, ""},
      {Qt::Key_Comma, Qt::NoModifier, ",", VK_OEM_COMMA, WM_KEYDOWN, ","},
      {Qt::Key_Minus, Qt::KeypadModifier, "-", VK_SUBTRACT, WM_KEYDOWN, "-"},
      {Qt::Key_Adiaeresis, Qt::NoModifier, "\xC3\xA4", 0, 0, ""},
  };
  for (const auto& k : cases) {
    QKeyEvent e(QEvent::KeyPress, k.key, k.mods, QString::fromUtf8(k.text));
    auto msgs = TranslateInputEvent(&e);
    // A letter without a virtual key in the table, such as the a with diaeresis, translates to an
    // empty list, so there is no first message to look at.
    if (k.vk == 0) {
      EXPECT_TRUE(msgs.empty()) << k.key;
      continue;
    }
    ASSERT_GE(msgs.size(), 1u) << k.key;
    EXPECT_EQ(msgs[0].Msg, k.msg) << k.key;
    EXPECT_EQ(msgs[0].CharCode(), k.vk) << k.key;
    // Bit 29 of the key data (0x20000000) is the context code, set while Alt is down. Of the rows,
    // Alt+F is the one that must have it.
    EXPECT_EQ((msgs[0].KeyData() & 0x20000000) != 0, bool(k.mods & Qt::AltModifier)) << k.key;
    std::string chars;
    // Index 0 is the key-down message; what follows are its characters, one byte each. With Alt
    // held they come as WM_SYSCHAR, otherwise as WM_CHAR. Delete carries text in Qt but must give
    // no character.
    for (size_t i = 1; i < msgs.size(); ++i) {
      EXPECT_EQ(msgs[i].Msg, k.msg == WM_SYSKEYDOWN ? UINT(WM_SYSCHAR) : UINT(WM_CHAR));
      chars += char(msgs[i].WParam);
    }
    EXPECT_EQ(chars, k.chars) << k.key;
  }
  // Release: transition and previous-state bits; a repeat has the previous-state bit.
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  auto u = TranslateInputEvent(&up);
  ASSERT_EQ(u.size(), 1u);
  EXPECT_EQ(u[0].Msg, UINT(WM_KEYUP));
  // Bit 31 says the key is going up and bit 30 that it was down before; a release has both, which
  // gives 0xC0000000.
  EXPECT_EQ(uint32_t(u[0].KeyData()) & 0xC0000000u, 0xC0000000u);
  QKeyEvent rep(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
  // The last constructor argument marks an auto-repeat. The key was already down but is not going
  // up, so only bit 30 is set.
  EXPECT_EQ(uint32_t(TranslateInputEvent(&rep)[0].KeyData()) & 0xC0000000u, 0x40000000u);
  // A typed character outside ASCII arrives as one WM_CHAR per UTF-8 byte.
  QKeyEvent uml(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
  auto m = TranslateInputEvent(&uml);
  // One key-down message plus two bytes: U+00E9 is 0xC3 0xA9 in UTF-8.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[1].WParam, 0xC3u);
  EXPECT_EQ(m[2].WParam, 0xA9u);
}

TEST(Messages, RecordsCarryPointsAndWords) {
  // Both coordinates travel as 16-bit words in one LParam. The word for -3 is 0xFFFD and must be
  // sign-extended when read back; 70000 & 0x7FFF is 4464, which stays positive.
  TMessage m{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, 70000 & 0x7FFF), 0};
  EXPECT_EQ(m.XPos(), -3);
  EXPECT_EQ(m.YPos(), 70000 & 0x7FFF);
  // WM_USER is 1024, so the sum is 1126. The constants here are compared with literal numbers
  // because handlers are found by number, and a shifted constant would go unnoticed if it were
  // compared with itself.
  EXPECT_EQ(WM_USER + 102, 1126u);
  EXPECT_EQ(CM_MOUSEENTER, 0xB013u);
  EXPECT_EQ(CM_SHOWINGCHANGED, 0xB019u);
  EXPECT_EQ(CN_KEYDOWN, 0xBD00u);
  // A shortcut packs the key code and the modifier flags into one number; ShortCutToKey below
  // splits it again.
  EXPECT_EQ(ShortCut('S', {ssCtrl}), TShortCut(scCtrl | 'S'));
  uint16_t key;
  TShiftState sh;
  ShortCutToKey(scShift | scAlt | VK_F2, key, sh);
  EXPECT_EQ(key, VK_F2);
  EXPECT_EQ(sh, (TShiftState{ssShift, ssAlt}));
}

// ---- Sent and posted messages, utility windows --------------------------------------

namespace {
// Records each message in order of arrival and answers with WParam + LParam, so the sender can see
// that its result came from here.
struct TNotifyTarget {
  std::vector<UINT> got;
  void WndProc(TMessage& m) {
    got.push_back(m.Msg);
    m.Result = LRESULT(m.WParam + m.LParam);
  }
};
} // namespace

TEST(Messages, SendAtOncePostThroughTheLoop) {
  InitApplication();
  TNotifyTarget t;
  // The window calls the method on t, so t has to outlive the handle, which is given back with
  // DeallocateHWnd.
  HWND h = AllocateHWnd<TNotifyTarget, &TNotifyTarget::WndProc>(&t);
  ASSERT_TRUE(IsWindow(h));
  // Runs the window procedure before returning: 2 + 3 = 5.
  EXPECT_EQ(SendMessage(h, WM_USER + 1, 2, 3), 5);
  EXPECT_TRUE(PostMessage(h, WM_USER + 2, 0, 0));
  EXPECT_TRUE(PostMessage(h, WM_USER + 3, 0, 0));
  EXPECT_EQ(t.got, (std::vector<UINT>{WM_USER + 1})); // posted ones wait for the loop
  // The application's OnMessage sees posted messages first and may take them.
  std::vector<UINT> seen;
  Application->OnMessage = OnMessageDo([&](TMsg& msg, bool& handled) {
    seen.push_back(msg.message);
    // Marking the message as handled keeps it from its window: seen gets both messages, the target
    // only the first.
    handled = msg.message == WM_USER + 3;
  });
  Application->ProcessMessages();
  // The handler refers to the local vector, so it is detached before later messages can reach it.
  Application->OnMessage = nullptr;
  EXPECT_EQ(t.got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 2, WM_USER + 3}));
  // A message posted to a handle that dies before delivery is dropped.
  PostMessage(h, WM_USER + 4, 0, 0);
  // Destroys the window between posting and delivery; the count of 2 below shows that the queued
  // message did not arrive.
  DeallocateHWnd(h);
  Application->ProcessMessages();
  EXPECT_EQ(t.got.size(), 2u);
  EXPECT_FALSE(PostMessage(h, WM_USER + 5, 0, 0));
  // A dead handle gives a result of 0, where the living one would have answered through WndProc.
  EXPECT_EQ(SendMessage(h, WM_USER + 6, 0, 0), 0);
  EXPECT_NE(RegisterWindowMessage("QX_A"), RegisterWindowMessage("QX_B"));
  EXPECT_EQ(RegisterWindowMessage("QX_A"), RegisterWindowMessage("QX_A"));
  EXPECT_GE(RegisterWindowMessage("QX_A"), 0xC000u);
}

// ---- Hooks -------------------------------------------------------------------------------

namespace {
// Writes its name with ">" on the way in and "<" on the way out and adds 1 to the result, so both
// the nesting and the number of hooks passed can be read off afterwards. Other messages go
// straight on, which keeps window traffic out of the log.
struct TOrderHook : TControlHook {
  std::vector<std::string>* log;
  std::string name;
  bool swallow = false;
  // When set, this control loses the hook toRemove in the middle of a message, before the chain
  // goes on.
  TControl* removeOnCall = nullptr;
  TControlHook* toRemove = nullptr;
  TOrderHook(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void HookMessage(TControl* c, TMessage& m, const std::function<void(TMessage&)>& next) override {
    if (m.Msg != WM_USER + 7) {
      next(m);
      return;
    }
    log->push_back(name + ">");
    if (removeOnCall) removeOnCall->RemoveHook(toRemove);
    // A hook passes the message on only by calling next. Leaving it out hides the message from
    // older hooks and from the control, though this hook's own exit still runs.
    if (!swallow) next(m);
    log->push_back(name + "<");
    m.Result += 1;
  }
};

// A control that logs its own handling of the test message.
class TLogControl : public TCustomControl {
 public:
  // Without a log the control treats the test message like any other and leaves it to the base
  // class.
  std::vector<std::string>* log = nullptr;
  explicit TLogControl(TComponent* o) : TCustomControl(o) {}
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_USER + 7 && log) {
      log->push_back("control");
      // A base value well above the number of hooks, so the result shows whether the control was
      // reached.
      m.Result = 100;
      return;
    }
    TCustomControl::WndProc(m);
  }
};

// Enters through DeliverMessage and so passes the hooks, which Perform does not.
LRESULT Deliver(TControl* c, UINT msg) {
  TMessage m{msg, 0, 0, 0};
  c->DeliverMessage(m);
  return m.Result;
}
} // namespace

TEST(Hooks, NewestFirstWrapTheControl) {
  TFormFixture f;
  std::vector<std::string> log;
  auto* c = new TLogControl(f.form);
  c->log = &log;
  c->SetParent(f.form);
  TOrderHook a(&log, "a"), b(&log, "b");
  c->AddHook(&a);
  c->AddHook(&b);
  c->AddHook(&a); // once only
  EXPECT_EQ(c->HookCount(), 2);
  // The control answers 100, and a and b add 1 each on the way out.
  EXPECT_EQ(Deliver(c, WM_USER + 7), 102);
  EXPECT_EQ(log, (std::vector<std::string>{"b>", "a>", "control", "a<", "b<"}));
  // Perform goes straight to the control's window procedure.
  log.clear();
  EXPECT_EQ(c->Perform(WM_USER + 7, 0, 0), 100);
  EXPECT_EQ(log, (std::vector<std::string>{"control"}));
  // Messages sent to the window handle pass the hooks.
  log.clear();
  SendMessage(c->Handle(), WM_USER + 7, 0, 0);
  // The same five entries as with DeliverMessage.
  EXPECT_EQ(log.size(), 5u);
  // The hooks are locals that die before the fixture's form does, so the control must let go of
  // them first.
  c->RemoveHook(&a);
  c->RemoveHook(&b);
}

TEST(Hooks, SwallowAndRemovalInAnyOrder) {
  TFormFixture f;
  std::vector<std::string> log;
  auto* c = new TLogControl(f.form);
  c->log = &log;
  c->SetParent(f.form);
  TOrderHook a(&log, "a"), b(&log, "b"), x(&log, "x");
  c->AddHook(&a);
  c->AddHook(&b);
  c->AddHook(&x);
  b.swallow = true;
  // Only x and b ran, each adding 1 to a result that started at 0.
  EXPECT_EQ(Deliver(c, WM_USER + 7), 2); // the control never saw it
  EXPECT_EQ(log, (std::vector<std::string>{"x>", "b>", "b<", "x<"}));
  // Removing the middle hook first, then the oldest, leaves the newest working.
  log.clear();
  c->RemoveHook(&b);
  c->RemoveHook(&a);
  Deliver(c, WM_USER + 7);
  EXPECT_EQ(log, (std::vector<std::string>{"x>", "control", "x<"}));
  // A hook that removes a later hook while the message runs: the removed one is skipped.
  log.clear();
  c->AddHook(&a);
  c->AddHook(&b); // order now: b, a, x
  b.swallow = false;
  b.removeOnCall = c;
  b.toRemove = &a;
  // b takes a out before calling next, so the chain must be looked up as it stands then and go on
  // with x; a position fixed at the start would lead to the removed hook.
  Deliver(c, WM_USER + 7);
  EXPECT_EQ(log, (std::vector<std::string>{"b>", "x>", "control", "x<", "b<"}));
  // a is gone for good, which leaves b and x.
  EXPECT_EQ(c->HookCount(), 2);
  c->RemoveHook(&x);
  c->RemoveHook(&b);
  c->RemoveHook(&b); // removing twice does nothing
  EXPECT_EQ(c->HookCount(), 0);
}

namespace {
// The application's counterpart of TOrderHook, for posted messages. With take set it marks the
// message as handled and does not call next, which ends the chain there.
struct TAppHook : TApplicationHook {
  std::vector<std::string>* log;
  std::string name;
  bool take = false;
  TAppHook(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void HookMessage(TMsg& m, bool& handled, const std::function<void(TMsg&, bool&)>& next) override {
    if (m.message != WM_USER + 9) {
      next(m, handled);
      return;
    }
    log->push_back(name);
    if (take) {
      handled = true;
      return;
    }
    next(m, handled);
  }
};
} // namespace

TEST(Hooks, ApplicationChainBeforeOnMessage) {
  InitApplication();
  std::vector<std::string> log;
  TNotifyTarget t;
  HWND h = AllocateHWnd<TNotifyTarget, &TNotifyTarget::WndProc>(&t);
  TAppHook a(&log, "a"), b(&log, "b");
  Application->AddHook(&a);
  Application->AddHook(&b);
  Application->OnMessage = OnMessageDo([&](TMsg& m, bool&) {
    if (m.message == WM_USER + 9) log.push_back("OnMessage");
  });
  PostMessage(h, WM_USER + 9, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "OnMessage"}));
  EXPECT_EQ(t.got.size(), 1u);
  log.clear();
  // b is newer and still runs first; a then takes the message, so neither OnMessage nor the window
  // sees it and the target's count stays at 1.
  a.take = true;
  PostMessage(h, WM_USER + 9, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(t.got.size(), 1u);
  Application->RemoveHook(&b);
  Application->RemoveHook(&a);
  Application->OnMessage = nullptr;
  // Hooks of the application's hidden window, removed by identity.
  int calls = 0;
  // The second argument is the identity by which the hook is removed later, because two function
  // objects cannot be compared. The address of a local is enough, as it is unique.
  Application->HookMainWindow(
      [&](TMessage& m) {
        ++calls;
        // True means the message was dealt with, false leaves it to others.
        return m.Msg == WM_USER + 11;
      },
      &calls);
  SendMessage(Application->Handle(), WM_USER + 11, 0, 0);
  Application->UnhookMainWindow(&calls);
  SendMessage(Application->Handle(), WM_USER + 11, 0, 0);
  // The callback counts on entry, before it looks at the message number, so 1 shows that the
  // second send did not reach it.
  EXPECT_EQ(calls, 1);
  DeallocateHWnd(h);
}

// ---- Dispatch by number and design routing -------------------------------------------------

TEST(Dispatch, HandlersByClassAndInherited) {
  TFormFixture f;
  // Static because the handlers below capture nothing and can reach only such a variable. They
  // stay registered after the test, so the list must exist for as long as they do; clear lets the
  // test run again in the same process.
  static std::vector<std::string> order;
  order.clear();
  const UINT kMsg = WM_USER + 300;
  TControl::RegisterMessageHandler(TWinControl::StaticClass(), kMsg, [](TControl* c, TMessage& m) {
    order.push_back("wincontrol");
    m.Result = 7;
  });
  TControl::RegisterMessageHandler(TCustomControl::StaticClass(), kMsg, [](TControl* c, TMessage& m) {
    order.push_back("customcontrol");
    // Goes on with the handlers above the named class. Passing the class of this handler and not
    // that of the object is what moves the search upward; the TWinControl handler then sets the
    // result to 7.
    c->DispatchInherited(TCustomControl::StaticClass(), m);
  });
  auto* cc = new TCustomControl(f.form);
  auto* gc = new TGraphicControl(f.form);
  EXPECT_EQ(cc->Perform(kMsg, 0, 0), 7);
  EXPECT_EQ(order, (std::vector<std::string>{"customcontrol", "wincontrol"}));
  // TGraphicControl does not descend from TWinControl, so neither handler applies to it.
  EXPECT_EQ(gc->Perform(kMsg, 0, 0), 0); // no handler: the default handler answers
  // Text through the default handler.
  cc->SetText("hello");
  EXPECT_EQ(cc->Perform(WM_GETTEXTLENGTH, 0, 0), 5);
  char buf[4];
  // The buffer size includes the terminator: of "hello", three characters and the closing zero fit
  // into 4 bytes, and the result counts the characters only.
  EXPECT_EQ(cc->Perform(WM_GETTEXT, sizeof buf, LPARAM(buf)), 3);
  EXPECT_STREQ(buf, "hel");
}

namespace {
// Claims every mouse message by returning true and leaves all others to the control. Since it
// notes the sender, a test can see that a graphic control is reported as itself and not as its
// parent.
struct TTakeMouse : IDesignerHook {
  std::vector<std::pair<TControl*, UINT>> seen;
  bool IsDesignMsg(TControl* Sender, TMessage& Message) override {
    if (Message.Msg < WM_MOUSEFIRST || Message.Msg > WM_MOUSELAST) return false;
    seen.push_back({Sender, Message.Msg});
    return true;
  }
};
} // namespace

TEST(Dispatch, DesignedFormRoutesToDesignerFirst) {
  TFormFixture f;
  auto* box = MakeBox(f.form, f.form, "Box", 10, 10);
  auto* graphic = new TGraphicControl(f.form);
  graphic->SetBounds(100, 10, 30, 30);
  graphic->SetParent(f.form);
  int clicks = 0;
  box->OnClick = OnNotify([&](TObject*) { ++clicks; });
  graphic->OnClick = OnNotify([&](TObject*) { ++clicks; });
  TTakeMouse designer;
  f.form->SetDesigner(&designer);
  // The list needs elements of one type, hence the casts. It holds one windowed and one graphic
  // control, as both must ask the designer.
  for (TControl* c : {static_cast<TControl*>(box), static_cast<TControl*>(graphic)}) {
    c->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    c->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  }
  EXPECT_EQ(clicks, 0);
  // Two messages for each of two controls: entries 0 and 1 belong to the box, 2 and 3 to the
  // graphic control.
  ASSERT_EQ(designer.seen.size(), 4u);
  EXPECT_EQ(designer.seen[0].first, box);
  EXPECT_EQ(designer.seen[2].first, graphic);
  // Other messages still reach the control.
  box->SetText("x");
  EXPECT_EQ(box->Perform(WM_GETTEXTLENGTH, 0, 0), 1);
  // Ends the design state; the same press and release then count as a click again.
  f.form->SetDesigner(nullptr);
  box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(clicks, 1);
}

// ---- Mouse: clicks, graphic children, hit tests -------------------------------------------------

namespace {
// A graphic control that may be transparent to the mouse and answers design hit tests.
class THitShape : public TGraphicControl {
 public:
  // When set, the control answers CM_HITTEST with 0, which tells its parent to look further down.
  bool transparent = false;
  // The answer to CM_DESIGNHITTEST, by which a control asks for the mouse while its form is being
  // designed.
  bool designHit = false;
  explicit THitShape(TComponent* o) : TGraphicControl(o) {}
  void WndProc(TMessage& m) override {
    if (m.Msg == CM_HITTEST && transparent) {
      m.Result = 0;
      return;
    }
    if (m.Msg == CM_DESIGNHITTEST) {
      m.Result = designHit;
      return;
    }
    TGraphicControl::WndProc(m);
  }
};
} // namespace

TEST(Mouse, ClickNeedsPressAndReleaseInside) {
  TFormFixture f;
  auto* box = MakeBox(f.form, f.form, "Box", 10, 10);
  int clicks = 0, dbl = 0;
  box->OnClick = OnNotify([&](TObject*) { ++clicks; });
  box->OnDblClick = OnNotify([&](TObject*) { ++dbl; });
  // Perform takes client coordinates of the box. The press makes the box the capture control, so
  // it also gets a release that happens elsewhere.
  box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCaptureControl(), box);
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(GetCaptureControl(), nullptr);
  box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The box is 50 pixels wide, so 500 lies outside: the press is used up without a click, and the
  // release that follows finds no press to pair with.
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(500, 5)); // released outside
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));   // release without press
  box->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  box->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(clicks, 2); // the first click and the release after the double click
  EXPECT_EQ(dbl, 1);
}

TEST(Mouse, ParentPassesToGraphicChildOnTop) {
  TFormFixture f;
  auto* lower = new THitShape(f.form);
  // The shapes cover 10 to 50 and 30 to 70 in both directions and overlap from 30 to 50. So (35,
  // 35) hits both, (15, 15) the lower one only and (200, 200) neither.
  lower->SetBounds(10, 10, 40, 40);
  lower->SetParent(f.form);
  auto* upper = new THitShape(f.form);
  upper->SetBounds(30, 30, 40, 40);
  upper->SetParent(f.form);
  std::vector<std::string> hits;
  lower->OnClick = OnNotify([&](TObject*) { hits.push_back("lower"); });
  upper->OnClick = OnNotify([&](TObject*) { hits.push_back("upper"); });
  int formClicks = 0;
  f.form->OnClick = OnNotify([&](TObject*) { ++formClicks; });
  // Sends the messages to the form in form coordinates. Graphic children have no window, so the
  // form has to find the one under the point and pass the message on.
  auto click = [&](int x, int y) {
    TMessage d{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y), 0};
    f.form->DeliverMessage(d);
    TMessage u{WM_LBUTTONUP, 0, MAKELPARAM(x, y), 0};
    f.form->DeliverMessage(u);
  };
  click(35, 35); // both overlap: the top one
  click(15, 15);
  click(200, 200);
  EXPECT_EQ(hits, (std::vector<std::string>{"upper", "lower"}));
  // Only the click at (200, 200) belongs to the form; those that hit a child must not count for it
  // too.
  EXPECT_EQ(formClicks, 1);
  EXPECT_EQ(f.form->ControlAtPos(Point(35, 35), false), upper);
  upper->transparent = true; // a transparent control lets the mouse through
  EXPECT_EQ(f.form->ControlAtPos(Point(35, 35), false), lower);
  click(35, 35);
  EXPECT_EQ(hits.back(), "lower");
  upper->transparent = false;
  upper->SendToBack();
  EXPECT_EQ(f.form->ControlAtPos(Point(35, 35), false), lower);
  upper->BringToFront();
  upper->SetEnabled(false);
  // The flag lets disabled controls count. Without it the search falls through to the enabled
  // control below.
  EXPECT_EQ(f.form->ControlAtPos(Point(35, 35), false), lower);
  EXPECT_EQ(f.form->ControlAtPos(Point(35, 35), true), upper);
  upper->SetVisible(false);
  // A hidden control is not found even when disabled ones are allowed.
  EXPECT_EQ(f.form->ControlAtPos(Point(35, 35), true), lower);
  // Windowed children count only when asked for.
  auto* box = MakeBox(f.form, f.form, "Box", 100, 100);
  // The box covers the point but has a window of its own, so the default search leaves it out.
  EXPECT_EQ(f.form->ControlAtPos(Point(110, 110), false), nullptr);
  EXPECT_EQ(f.form->ControlAtPos(Point(110, 110), false, true), box);
  lower->designHit = true;
  EXPECT_TRUE(lower->DesignHitTest(Point(1, 1), {}));
  EXPECT_FALSE(upper->DesignHitTest(Point(1, 1), {}));
}

TEST(Mouse, QtClickOnWidgetBecomesMessages) {
  TFormFixture f;
  auto* box = MakeBox(f.form, f.form, "Box", 20, 20);
  std::vector<std::string> log;
  // The recorder logs only the listed messages, so moves and paints do not disturb the comparison.
  TRecorder rec(&log, "box", {WM_LBUTTONDOWN, WM_LBUTTONUP});
  box->AddHook(&rec);
  int clicks = 0;
  box->OnClick = OnNotify([&](TObject*) { ++clicks; });
  f.form->Show();
  // The position is local to the widget; mapToGlobal supplies the matching screen point that Qt
  // expects in the event.
  QWidget* w = WidgetOf(box);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), w->mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 4), w->mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
  EXPECT_EQ(log, (std::vector<std::string>{"box:WM_LBUTTONDOWN", "box:WM_LBUTTONUP"}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(f.form->ActiveControl(), box); // a press focuses a tab stop
  box->RemoveHook(&rec);
}

// A disabled form and everything in it take no mouse or key input; enabled again, they do.
TEST(Mouse, ADisabledFormsControlsTakeNoInput) {
  TFormFixture f;
  auto* panel = MakeBox(f.form, f.form, "Panel", 10, 10);
  panel->SetBounds(10, 10, 200, 100);
  // The box sits in the panel and the panel on the form, so switching off either one must silence
  // it without touching its own enabled state.
  auto* box = MakeBox(f.form, panel, "Box", 20, 20);
  std::vector<std::string> log;
  TRecorder rec(&log, "box", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR});
  box->AddHook(&rec);
  f.form->Show();
  QWidget* w = WidgetOf(box);
  // Addresses the events to the box's widget directly, so the box is their target even while an
  // ancestor is off.
  auto input = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), w->mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 4), w->mapToGlobal(QPointF(3, 4)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(w, &press);
    QCoreApplication::sendEvent(w, &release);
    QCoreApplication::sendEvent(w, &key);
  };
  for (TWinControl* off : {static_cast<TWinControl*>(f.form), panel}) {
    log.clear();
    off->SetEnabled(false);
    input();
    EXPECT_TRUE(log.empty()) << off->Name() << ": " << (log.empty() ? "" : log.front());
    // Enabling again before the next round keeps the two ancestors apart: only one is off at a
    // time.
    off->SetEnabled(true);
    input();
    EXPECT_EQ(log,
              (std::vector<std::string>{"box:WM_LBUTTONDOWN", "box:WM_LBUTTONUP", "box:WM_KEYDOWN", "box:WM_CHAR"}))
        << off->Name();
  }
  box->RemoveHook(&rec);
}

// ---- Tab order ---------------------------------------------------------------------------

namespace {
// Returns the names in the order of GetTabOrderList, which tests can compare more readably than
// pointers.
std::vector<std::string> TabNames(TWinControl* parent) {
  std::vector<TWinControl*> list;
  parent->GetTabOrderList(list);
  std::vector<std::string> out;
  for (auto* c : list) out.push_back(c->Name());
  return out;
}
} // namespace

TEST(TabOrder, ClampAndShift) {
  TFormFixture f;
  auto* a = MakeBox(f.form, f.form, "A", 0, 0);
  auto* b = MakeBox(f.form, f.form, "B", 0, 30);
  auto* c = MakeBox(f.form, f.form, "C", 0, 60);
  auto* d = MakeBox(f.form, f.form, "D", 0, 90);
  EXPECT_EQ(d->TabOrder(), 3); // appended
  struct Step {
    TWinControl* who;
    int value;
    const char* expect;
  } steps[] = {
      {c, 0, "CABD"},  {c, 0, "CABD"}, // unchanged
      {a, 99, "CBDA"},                 // past the end: last
      {b, -5, "BCDA"},                 // below zero: first
      {d, 2, "BCDA"},  {d, 1, "BDCA"},
  };
  // Each step works on the order the one before left. From ABCD, C to 0 gives CABD; A to 99 is
  // clamped to the end, CBDA; B to -5 is clamped to the front, BCDA; D is already at 2; D to 1
  // gives BDCA.
  for (const auto& s : steps) {
    s.who->SetTabOrder(s.value);
    std::string got;
    for (auto& n : TabNames(f.form)) got += n;
    EXPECT_EQ(got, s.expect);
  }
  EXPECT_EQ(a->TabOrder(), 3);
  // Removing one closes the gap; a control without parent has no place.
  c->SetParent(nullptr);
  // C stood before A in BDCA, so A moves from 3 to 2.
  EXPECT_EQ(a->TabOrder(), 2);
  EXPECT_EQ(c->TabOrder(), -1);
  c->SetParent(f.form);
  // Coming back counts as a new child: C goes to the end and does not regain its former place.
  EXPECT_EQ(c->TabOrder(), 3);
}

TEST(TabOrder, FixupAfterReading) {
  // As read from a form image: stored orders put the controls in place, duplicates
  // and orders outside the list leave the others where they were.
  TFormFixture f;
  // Stored holds the orders of A, B and C. For {5, -1, 0} only C has a usable order and goes
  // first, while A and B keep their sequence: CAB. For {1, 1, 0} C goes first, and of the two that
  // ask for place 1 the later one, B, gets it: CBA.
  struct Case {
    std::vector<int> stored;
    const char* expect;
  } cases[] = {
      {{2, 0, 1}, "BCA"},
      {{0, 1, 2}, "ABC"},
      {{5, -1, 0}, "CAB"},
      {{1, 1, 0}, "CBA"},
  };
  for (const auto& k : cases) {
    auto* panel = new TCustomControl(f.form);
    panel->SetBounds(0, 0, 100, 100);
    panel->SetParent(f.form);
    const char* names[] = {"A", "B", "C"};
    std::vector<TWinControl*> kids;
    // The loading state must be on before the orders are set, so that they are kept for
    // FixupTabList. Applied at once, an order would be clamped against the few siblings present so
    // far.
    panel->IncludeState(csLoading);
    for (int i = 0; i < 3; ++i) {
      auto* k2 = new TCustomControl(f.form);
      k2->IncludeState(csLoading);
      k2->SetName(names[i]);
      k2->SetTabStop(true);
      k2->SetParent(panel);
      k2->SetTabOrder(k.stored[size_t(i)]);
      kids.push_back(k2);
    }
    panel->ExcludeState(csLoading);
    // Loading is over for the panel and its children before the orders are put into effect.
    for (auto* k2 : kids) k2->ExcludeState(csLoading);
    panel->FixupTabList();
    std::string got;
    for (auto& n : TabNames(panel)) got += n;
    EXPECT_EQ(got, k.expect);
    // Takes the three children along, so the next case can use the names A, B and C again under
    // the same owner.
    panel->Free();
  }
}

TEST(TabOrder, FindNextControlSkipsAndWraps) {
  TFormFixture f;
  auto* a = MakeBox(f.form, f.form, "A", 0, 0);
  auto* panel = new TCustomControl(f.form);
  panel->SetName("Panel");
  panel->SetBounds(0, 30, 200, 100);
  panel->SetParent(f.form);
  auto* p1 = MakeBox(f.form, panel, "P1", 0, 0);
  auto* p2 = MakeBox(f.form, panel, "P2", 0, 30);
  auto* b = MakeBox(f.form, f.form, "B", 0, 140);
  // The list is flat and puts a container directly before its children. It includes the panel
  // although that is no tab stop; leaving such controls out is up to FindNextControl.
  EXPECT_EQ(TabNames(f.form), (std::vector<std::string>{"A", "Panel", "P1", "P2", "B"}));
  // The flags after the start control are: go forward, tab stops only, same parent only.
  EXPECT_EQ(f.form->FindNextControl(a, true, true, false), p1); // the panel is no tab stop
  EXPECT_EQ(f.form->FindNextControl(p2, true, true, false), b);
  EXPECT_EQ(f.form->FindNextControl(b, true, true, false), a); // wraps
  EXPECT_EQ(f.form->FindNextControl(a, false, true, false), b);
  // Without a start control the search begins at the first one going forward and at the last one
  // going back.
  EXPECT_EQ(f.form->FindNextControl(nullptr, true, true, false), a);
  EXPECT_EQ(f.form->FindNextControl(nullptr, false, true, false), b);
  p1->SetEnabled(false);
  p2->SetTabStop(false);
  // P1 is disabled and P2 is no tab stop, so nothing in the panel qualifies and the search goes on
  // to B.
  EXPECT_EQ(f.form->FindNextControl(a, true, true, false), b);
  EXPECT_EQ(f.form->FindNextControl(a, true, false, false), panel);
  EXPECT_EQ(f.form->FindNextControl(a, true, false, true), panel); // same parent only
  panel->SetVisible(false);
  // P2 itself is visible and enabled, yet it is passed over because its parent is hidden.
  EXPECT_EQ(f.form->FindNextControl(a, true, false, false), b);
  b->SetVisible(false);
  a->SetVisible(false);
  // With no candidate left the search ends with null after one round instead of circling.
  EXPECT_EQ(f.form->FindNextControl(a, true, true, false), nullptr);
}

// ---- Focus -----------------------------------------------------------------------------------

TEST(Focus, ExitsAndEntersAcrossContainers) {
  // The tree is L with l1 and l2, and R with RI, which holds r1. Moving from l2 to r1 thus leaves
  // one container and enters two.
  TFormFixture f;
  auto* left = new TCustomControl(f.form);
  left->SetName("L");
  left->SetBounds(0, 0, 100, 100);
  left->SetParent(f.form);
  auto* right = new TCustomControl(f.form);
  right->SetName("R");
  right->SetBounds(100, 0, 100, 100);
  right->SetParent(f.form);
  auto* inner = new TCustomControl(f.form);
  inner->SetName("RI");
  inner->SetBounds(0, 0, 80, 80);
  inner->SetParent(right);
  auto* l1 = MakeBox(f.form, left, "l1", 0, 0);
  auto* l2 = MakeBox(f.form, left, "l2", 0, 30);
  auto* r1 = MakeBox(f.form, inner, "r1", 0, 0);
  std::vector<std::string> log;
  // Each recorder has its own heap object because the controls keep its address; stored directly
  // in the vector, the recorders would move when it grows.
  std::vector<std::unique_ptr<TRecorder>> recs;
  TWinControl* all[] = {left, right, inner, l1, l2, r1};
  for (TWinControl* c : all) {
    recs.push_back(std::make_unique<TRecorder>(&log, c->Name(), std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
    c->AddHook(recs.back().get());
    // The control is captured by value, as the loop variable changes with each round, and the log
    // by reference.
    c->OnEnter = OnNotify([&log, c](TObject*) { log.push_back(c->Name() + ":OnEnter"); });
    c->OnExit = OnNotify([&log, c](TObject*) { log.push_back(c->Name() + ":OnExit"); });
  }
  f.form->Show();
  // Showing focuses the first tab stop: entered from the top down.
  EXPECT_EQ(f.form->ActiveControl(), l1);
  EXPECT_EQ(Screen->ActiveControl(), l1);
  EXPECT_EQ(log, (std::vector<std::string>{"l1:WM_SETFOCUS", "L:OnEnter", "l1:OnEnter"}));
  log.clear();
  l2->SetFocus(); // a sibling: no exit from the common parent
  // The window messages come first, for the old and then the new control; the exit and enter
  // events follow once the focus has moved.
  EXPECT_EQ(log, (std::vector<std::string>{"l1:WM_KILLFOCUS", "l2:WM_SETFOCUS", "l1:OnExit", "l2:OnEnter"}));
  log.clear();
  r1->SetFocus(); // across containers: exits innermost first, enters outermost first
  EXPECT_EQ(log, (std::vector<std::string>{"l2:WM_KILLFOCUS", "r1:WM_SETFOCUS", "l2:OnExit", "L:OnExit", "R:OnEnter",
                                           "RI:OnEnter", "r1:OnEnter"}));
  EXPECT_TRUE(r1->Focused());
  EXPECT_FALSE(l2->Focused());
  log.clear();
  r1->SetFocus(); // already focused: nothing
  EXPECT_TRUE(log.empty());
  // An exit handler that moves the focus elsewhere wins.
  r1->OnExit = OnNotify([&](TObject*) { l2->SetFocus(); });
  l1->SetFocus();
  EXPECT_EQ(f.form->ActiveControl(), l2);
  // Detached so that later moves away from r1 are not redirected.
  r1->OnExit = nullptr;
  // Disabled or hidden controls refuse the focus.
  l1->SetEnabled(false);
  EXPECT_THROW(l1->SetFocus(), EInvalidOperation);
  EXPECT_FALSE(l1->CanFocus());
  // Freeing the focused control clears the form's memory of it.
  for (size_t i = 0; i < recs.size(); ++i) all[i]->RemoveHook(recs[i].get());
  l2->Free();
  // The form forgets the control and does not choose another by itself.
  EXPECT_EQ(f.form->ActiveControl(), nullptr);
  EXPECT_EQ(f.form->FocusedControl(), nullptr);
}

TEST(Focus, DesignedFormKeepsTheActiveControlItWasGiven) {
  TFormFixture f;
  auto* a = MakeBox(f.form, f.form, "A", 0, 0);
  auto* b = MakeBox(f.form, f.form, "B", 0, 30);
  // Claims no message, so whatever changes below comes from the form having a designer and not
  // from input being taken away.
  struct : IDesignerHook {
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  } designer;
  // Running, the form follows the focus; taken into design, it has the active control it
  // was made with (none), not the one the focus left.
  f.form->Show();
  b->SetFocus();
  EXPECT_EQ(f.form->ActiveControl(), b);
  f.form->SetDesigner(&designer);
  EXPECT_EQ(f.form->ActiveControl(), nullptr);
  // Focusing its controls while designing leaves the stored property alone.
  a->SetFocus();
  b->SetFocus();
  EXPECT_EQ(f.form->ActiveControl(), nullptr);
  EXPECT_EQ(Screen->ActiveControl(), b); // the screen still follows the real focus
  // Set on purpose, it is recorded without moving the focus, and kept as the focus moves.
  f.form->SetActiveControl(a);
  EXPECT_EQ(f.form->ActiveControl(), a);
  EXPECT_EQ(f.form->FocusedControl(), b);
  a->SetFocus();
  b->SetFocus();
  EXPECT_EQ(f.form->ActiveControl(), a);
  // Run again, then designed again: the set one comes back.
  f.form->SetDesigner(nullptr);
  b->SetFocus();
  // b holds the focus already, so going to a and back makes the form follow a real change.
  a->SetFocus();
  b->SetFocus();
  EXPECT_EQ(f.form->ActiveControl(), b);
  f.form->SetDesigner(&designer);
  // The value set under the designer was kept aside while the form ran and followed the focus.
  EXPECT_EQ(f.form->ActiveControl(), a);
  f.form->SetActiveControl(nullptr);
  EXPECT_EQ(f.form->ActiveControl(), nullptr);
  // The designer is a local, so the form must not keep it past the end of the test.
  f.form->SetDesigner(nullptr);
}

// A control that held the focus when design began and is focused again once it ends is the
// running form's active control again (a data grid edits only while it is).
TEST(Focus, TheControlFocusedBeforeDesignIsActiveAgainWhenFocusedAfter) {
  TFormFixture f;
  auto* a = MakeBox(f.form, f.form, "A", 0, 0);
  auto* b = MakeBox(f.form, f.form, "B", 0, 30);
  struct : IDesignerHook {
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  } designer;
  f.form->Show();
  a->SetFocus();
  b->SetFocus();
  f.form->SetDesigner(&designer);
  // Design hides the running value although b still has the real focus.
  EXPECT_EQ(f.form->ActiveControl(), nullptr);
  f.form->SetDesigner(nullptr);
  // The focus did not leave b, so this call moves nothing; it must still make b the active control
  // again, and a shortcut that returns because b is focused already would miss that.
  b->SetFocus();
  EXPECT_EQ(f.form->ActiveControl(), b);
  a->SetFocus();
  EXPECT_EQ(f.form->ActiveControl(), a);
}

TEST(Focus, ActiveControlOfAHiddenFormWaits) {
  TFormFixture f;
  auto* a = MakeBox(f.form, f.form, "A", 0, 0);
  auto* b = MakeBox(f.form, f.form, "B", 0, 30);
  // A hidden form cannot hold the focus, so the choice is only stored. B is not the first tab
  // stop, so finding it focused after Show proves that the stored choice was used and not the
  // default.
  f.form->SetActiveControl(b);
  EXPECT_EQ(f.form->FocusedControl(), nullptr);
  f.form->Show();
  EXPECT_EQ(f.form->FocusedControl(), b);
  (void)a;
  auto* other = new TForm(Application, 0);
  auto* c = MakeBox(other, other, "C", 0, 0);
  EXPECT_THROW(f.form->SetActiveControl(c), EInvalidOperation); // not on this form
  other->Free();
}

// ---- Keys ----------------------------------------------------------------------------------------

namespace {
// Sends a press and its release directly to the widget. The text is what Qt would deliver with the
// key; it is empty for keys that type nothing.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const char* text = "") {
  QKeyEvent press(QEvent::KeyPress, key, mods, QString::fromUtf8(text));
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, QString::fromUtf8(text));
  QCoreApplication::sendEvent(w, &release);
}

// Claims what WM_GETDLGCODE names.
class TClaimer : public TCustomControl {
 public:
  // The DLGC flags given in answer to WM_GETDLGCODE. With 0 the control claims nothing, and the
  // form may use Tab and the arrows for moving the focus.
  UINT code = 0;
  explicit TClaimer(TComponent* o) : TCustomControl(o) { SetTabStop(true); }
  void WndProc(TMessage& m) override {
    if (m.Msg == WM_GETDLGCODE) {
      m.Result = code;
      return;
    }
    TCustomControl::WndProc(m);
  }
};
} // namespace

TEST(Keys, TabMovesFocusUnlessClaimed) {
  TFormFixture f;
  auto* a = new TClaimer(f.form);
  a->SetName("A");
  a->SetBounds(0, 0, 50, 20);
  a->SetParent(f.form);
  auto* b = MakeBox(f.form, f.form, "B", 0, 30);
  auto* c = MakeBox(f.form, f.form, "C", 0, 60);
  std::vector<uint16_t> keys;
  // All three controls report to one list, so a navigation key that reached any of them would
  // show.
  for (TWinControl* w : {static_cast<TWinControl*>(a), b, c})
    w->OnKeyDown = OnKeyDo([&](TObject*, uint16_t& k, TShiftState) { keys.push_back(k); });
  f.form->Show();
  ASSERT_EQ(f.form->ActiveControl(), a);
  SendKey(WidgetOf(a), Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(f.form->ActiveControl(), b);
  EXPECT_TRUE(keys.empty()); // the form used the key
  SendKey(WidgetOf(b), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(f.form->ActiveControl(), a);
  // Unclaimed arrows move the focus as well: Down to the next control, Up to the previous one.
  SendKey(WidgetOf(a), Qt::Key_Down);
  EXPECT_EQ(f.form->ActiveControl(), b);
  SendKey(WidgetOf(b), Qt::Key_Up);
  EXPECT_EQ(f.form->ActiveControl(), a);
  a->code = DLGC_WANTTAB | DLGC_WANTARROWS; // now the control keeps them
  SendKey(WidgetOf(a), Qt::Key_Tab, Qt::NoModifier, "\t");
  SendKey(WidgetOf(a), Qt::Key_Down);
  EXPECT_EQ(f.form->ActiveControl(), a);
  // The list holds only the two claimed keys, so the four navigation keys before them did not
  // reach a handler.
  EXPECT_EQ(keys, (std::vector<uint16_t>{VK_TAB, VK_DOWN}));
}

TEST(Keys, PreviewAndSwallow) {
  TFormFixture f;
  auto* box = MakeBox(f.form, f.form, "Box", 0, 0);
  std::vector<std::string> log;
  f.form->OnKeyDown = OnKeyDo([&](TObject*, uint16_t& k, TShiftState s) {
    log.push_back("form:" + std::to_string(k) + (s.Contains(ssCtrl) ? "+ctrl" : ""));
    // Setting the key to 0 uses it up, so the box gets no OnKeyDown for F2. A changed character,
    // as below, goes on in its new form.
    if (k == VK_F2) k = 0;
  });
  f.form->OnKeyPress = OnKeyPressDo([&](TObject*, char& ch) {
    log.push_back(std::string("formchar:") + ch);
    if (ch == 'x') ch = 'y';
  });
  box->OnKeyDown = OnKeyDo([&](TObject*, uint16_t& k, TShiftState) { log.push_back("box:" + std::to_string(k)); });
  box->OnKeyPress = OnKeyPressDo([&](TObject*, char& ch) { log.push_back(std::string("boxchar:") + ch); });
  f.form->Show();
  QWidget* w = WidgetOf(box);
  SendKey(w, Qt::Key_A, Qt::NoModifier, "a");
  // The form's handlers are attached too, but without key preview they are not called.
  EXPECT_EQ(log, (std::vector<std::string>{"box:65", "boxchar:a"}));
  log.clear();
  f.form->SetKeyPreview(true);
  SendKey(w, Qt::Key_X, Qt::NoModifier, "x");
  SendKey(w, Qt::Key_F2);
  SendKey(w, Qt::Key_S, Qt::ControlModifier, "\x13");
  // With preview on, the form comes before the box for each key and each character. X is 88 and
  // reaches the box as 'y'; F2 is 113 and stops at the form; Ctrl+S is key 83 followed by the
  // control character 0x13.
  EXPECT_EQ(log, (std::vector<std::string>{"form:88", "box:88", "formchar:x", "boxchar:y", "form:113", "form:83+ctrl",
                                           "box:83", "formchar:\x13", "boxchar:\x13"}));
}

TEST(Keys, ApplicationWindowSeesKeyDownsFirstAndMayUseThemUp) {
  TFormFixture f;
  auto* box = MakeBox(f.form, f.form, "Box", 0, 0);
  std::vector<std::string> log;
  box->OnKeyDown = OnKeyDo([&](TObject*, uint16_t& k, TShiftState) { log.push_back("box:" + std::to_string(k)); });
  // Captured by reference, so the test can change the hook's answer later without installing it
  // again.
  LRESULT answer = 0;
  int identity = 0;
  Application->HookMainWindow(
      [&](TMessage& m) {
        // Other messages to the application window are left alone.
        if (m.Msg != CM_APPKEYDOWN) return false;
        // Bit 29 of the key data is set while Alt is down.
        const bool alt = (m.LParam & 0x20000000) != 0;
        log.push_back("app:" + std::to_string(m.WParam) + (alt ? "+alt" : ""));
        m.Result = answer;
        return true;
      },
      &identity);
  f.form->Show();
  QWidget* w = WidgetOf(box);
  // Handled with a zero answer: the key goes on to the control.
  SendKey(w, Qt::Key_K, Qt::ControlModifier, "\x0b");
  SendKey(w, Qt::Key_F, Qt::AltModifier, "f");
  // K is 75 and F is 70. The application comes first for both the Ctrl and the Alt key, and the
  // box still gets them.
  EXPECT_EQ(log, (std::vector<std::string>{"app:75", "box:75", "app:70+alt", "box:70"}));
  log.clear();
  // A non-zero answer uses the key up.
  answer = 1;
  SendKey(w, Qt::Key_K, Qt::ControlModifier, "\x0b");
  SendKey(w, Qt::Key_F, Qt::AltModifier, "f");
  EXPECT_EQ(log, (std::vector<std::string>{"app:75", "app:70+alt"}));
  // The hook refers to locals of this test, so it has to go before they do; the key after it shows
  // that the box works without it.
  Application->UnhookMainWindow(&identity);
  log.clear();
  SendKey(w, Qt::Key_K, Qt::ControlModifier, "\x0b");
  EXPECT_EQ(log, std::vector<std::string>{"box:75"});
}

// ---- A wrapped native widget -------------------------------------------------------------------

#include <QLineEdit>

namespace {
// A control over a native widget. The string from WidgetKind selects the factory registered under
// the same name, so the two must match exactly.
class TLineBox : public TWinControl {
 public:
  explicit TLineBox(TComponent* o) : TWinControl(o) { SetTabStop(true); }
  const char* WidgetKind() const override { return "test-lineedit"; }
};
} // namespace

TEST(Wrapped, NativeWidgetGetsWhatTheControlLeaves) {
  // The kind must be known before the box gets its window, which happens at Show at the latest.
  RegisterWidgetKind(
      "test-lineedit", [](TWinControl*, QWidget* parent) { return new QLineEdit(parent); }, true);
  TFormFixture f;
  auto* box = new TLineBox(f.form);
  box->SetBounds(10, 10, 120, 24);
  box->SetParent(f.form);
  std::vector<uint16_t> downs;
  box->OnKeyDown = OnKeyDo([&](TObject*, uint16_t& k, TShiftState) {
    downs.push_back(k);
    if (k == 'Q') k = 0; // used up: the editor never sees it
  });
  box->OnKeyPress = OnKeyPressDo([&](TObject*, char& ch) {
    if (ch == 'x') ch = 0;
  });
  f.form->Show();
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(box));
  ASSERT_NE(edit, nullptr);
  // Presses are enough here, since a line edit inserts its text on the press.
  auto type = [&](int key, const char* text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(edit, &press);
  };
  type(Qt::Key_A, "a");
  type(Qt::Key_X, "x");
  type(Qt::Key_Q, "q");
  type(Qt::Key_B, "b");
  // Two ways to lose a key: 'x' is dropped when OnKeyPress clears the character, 'q' already when
  // OnKeyDown clears the key.
  EXPECT_EQ(edit->text().toStdString(), "ab");
  // X is in the list because its key-down went through; only its character was taken away later.
  EXPECT_EQ(downs, (std::vector<uint16_t>{'A', 'X', 'Q', 'B'}));
  EXPECT_EQ(box->Width(), 120);
  EXPECT_EQ(edit->geometry(), QRect(10, 10, 120, 24));
}

TEST(Handles, MadeWhenAskedAndMadeAgain) {
  TFormFixture f;
  auto* panel = new TCustomControl(f.form);
  panel->SetBounds(0, 0, 100, 100);
  panel->SetParent(f.form);
  auto* box = MakeBox(f.form, panel, "Box", 5, 5);
  // Neither setting a parent nor setting bounds creates a window; the first request for a handle
  // does.
  EXPECT_FALSE(panel->HandleAllocated());
  EXPECT_FALSE(box->HandleAllocated());
  HWND h = box->Handle(); // the parents' windows come first
  EXPECT_TRUE(panel->HandleAllocated());
  EXPECT_TRUE(f.form->HandleAllocated());
  EXPECT_EQ(FindControl(h), box);
  std::vector<std::string> log;
  TRecorder rec(&log, "box", {WM_USER + 20});
  box->AddHook(&rec);
  // Still in the queue when the windows are made again below, and addressed to the handle that
  // dies there.
  PostMessage(h, WM_USER + 20, 0, 0);
  panel->RecreateWnd(); // children get new windows too
  // Asked for again, because the old value is no longer valid after RecreateWnd.
  HWND h2 = box->Handle();
  EXPECT_NE(h, h2);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(FindControl(h), nullptr);
  Application->ProcessMessages();
  EXPECT_TRUE(log.empty()); // posted to the old window: dropped
  SendMessage(h2, WM_USER + 20, 0, 0);
  // The hook hangs on the control and not on its window, so it sees messages to the new handle
  // without being added again.
  EXPECT_EQ(log, (std::vector<std::string>{"box:" + std::to_string(WM_USER + 20)})); // hooks stay
  EXPECT_EQ(WidgetOf(box)->geometry(), QRect(5, 5, 50, 20));
  box->RemoveHook(&rec);
  // Moving a control to another parent moves its window along.
  box->SetParent(f.form);
  // The widget's parent must follow the control's, since widget positions are relative to the
  // parent.
  EXPECT_EQ(WidgetOf(box)->parentWidget(), WidgetOf(f.form));
  box->SetBounds(200, 150, 60, 20);
  EXPECT_EQ(WidgetOf(box)->geometry(), QRect(200, 150, 60, 20));
}

// ---- Scaling and scrolling the children ---------------------------------------------

TEST(Children, ScaleByScalesSizesAndChildrenScrollByMovesTheChildren) {
  TFormFixture f;
  auto* panel = new TCustomControl(f.form);
  panel->SetBounds(10, 20, 100, 60);
  panel->SetParent(f.form);
  auto* a = MakeBox(f.form, panel, "A", 5, 5);
  auto* b = MakeBox(f.form, panel, "B", 30, 12);
  // Sizes first: 100 * 3 / 2 = 150 and 60 * 3 / 2 = 90, so the panel ends at 160 and 110. The
  // children scale their places too: A goes from 5 to 7, as 7.5 is cut off, and its 50 by 20
  // becomes 75 by 30.
  panel->ScaleBy(3, 2);
  EXPECT_EQ(panel->BoundsRect(), Rect(10, 20, 160, 110)) << "the place stays, the size scales";
  EXPECT_EQ(a->BoundsRect(), Rect(7, 7, 82, 37));
  EXPECT_EQ(b->BoundsRect(), Rect(45, 18, 120, 48));
  // A divisor of 0 must be caught before the division, and equal numbers leave the size as it is.
  for (auto [m, d] : {std::pair{1, 0}, std::pair{4, 4}}) {
    panel->ScaleBy(m, d);
    EXPECT_EQ(panel->BoundsRect(), Rect(10, 20, 160, 110)) << m << "/" << d << " changes nothing";
  }
  panel->ScrollBy(-5, 3);
  // A moves from (7, 7) by (-5, 3) to (2, 10) and keeps its size of 75 by 30; B moves from (45,
  // 18) to (40, 21).
  EXPECT_EQ(a->BoundsRect(), Rect(2, 10, 77, 40));
  EXPECT_EQ(b->BoundsRect(), Rect(40, 21, 115, 51));
  EXPECT_EQ(panel->BoundsRect(), Rect(10, 20, 160, 110)) << "the control itself stays";
}
