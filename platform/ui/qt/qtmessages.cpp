// The window table and the message queue. Posted messages travel as Qt events
// to one dispatcher object, so they run in the event loop in posting order.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <map>
#include <mutex>
#include <unordered_map>

#include "ui/messages.h"
#include "ui/windowstyle.h"
#include "qtbridge.h"

namespace {

struct WindowEntry {
  void* self;
  TWndMethod proc;
  LONG_PTR style = 0;
};

std::unordered_map<HWND, WindowEntry>& Table() {
  static std::unordered_map<HWND, WindowEntry> table;
  return table;
}
HWND gNextHandle = 0x10000;
// The table changes on the main thread only; PostMessage may ask IsWindow from
// a worker thread (lookups, the serial port watcher), so changes and that
// question take this lock.
std::mutex& TableLock() {
  static std::mutex m;
  return m;
}

const QEvent::Type kPostedType = QEvent::Type(QEvent::registerEventType());

class PostedEvent : public QEvent {
 public:
  PostedEvent(HWND h, const TMessage& m) : QEvent(kPostedType), handle(h), msg(m) {}
  HWND handle;
  TMessage msg;
};

class Dispatcher : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != kPostedType) return QObject::event(e);
    auto pe = static_cast<PostedEvent*>(e);
    DeliverQueued(pe->handle, pe->msg);
    return true;
  }
};

Dispatcher& TheDispatcher() {
  // Lives as long as the program, on the main thread also when a worker
  // thread posts first (its events are then delivered by the main loop).
  static Dispatcher* d = [] {
    auto* x = new Dispatcher;
    if (auto* app = QCoreApplication::instance()) x->moveToThread(app->thread());
    return x;
  }();
  return *d;
}

} // namespace

TQueuedFilter gQueuedFilter = nullptr;
void KillHandleTimers(HWND h);

void DeliverQueued(HWND h, TMessage& m) {
  if (m.Msg == WM_QUIT) {
    if (gQueuedFilter && gQueuedFilter(h, m)) return;
    QCoreApplication::exit(int(m.WParam));
    return;
  }
  if (!IsWindow(h)) return; // the window died after the message was posted
  if (gQueuedFilter && gQueuedFilter(h, m)) return;
  SendMessage(h, m.Msg, m.WParam, m.LParam);
}

HWND AllocateWindowHandle(void* self, TWndMethod proc) {
  HWND h = gNextHandle++;
  std::lock_guard<std::mutex> lock(TableLock());
  Table()[h] = {self, proc};
  return h;
}

void ReleaseWindowHandle(HWND h) {
  {
    std::lock_guard<std::mutex> lock(TableLock());
    Table().erase(h);
  }
  KillHandleTimers(h);
}

LONG_PTR GetWindowLong(HWND h, int index) {
  std::lock_guard<std::mutex> lock(TableLock());
  auto it = Table().find(h);
  return it != Table().end() && index == GWL_STYLE ? it->second.style : 0;
}

LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value) {
  std::lock_guard<std::mutex> lock(TableLock());
  auto it = Table().find(h);
  if (it == Table().end() || index != GWL_STYLE) return 0;
  const LONG_PTR old = it->second.style;
  it->second.style = value;
  return old;
}

void* FindWindowObject(HWND h, TWndMethod proc) {
  auto it = Table().find(h);
  return it != Table().end() && it->second.proc == proc ? it->second.self : nullptr;
}

// Window timers: one QTimer per handle and id; each tick goes the queued way.
namespace {
std::map<std::pair<HWND, uintptr_t>, QTimer*>& Timers() {
  static std::map<std::pair<HWND, uintptr_t>, QTimer*> t;
  return t;
}
} // namespace

uintptr_t SetTimer(HWND h, uintptr_t id, UINT elapse) {
  if (!IsWindow(h)) return 0;
  QTimer*& t = Timers()[{h, id}];
  if (!t) {
    t = new QTimer;
    QObject::connect(t, &QTimer::timeout, [h, id] {
      TMessage m{WM_TIMER, id, 0, 0};
      DeliverQueued(h, m);
    });
  }
  t->start(int(std::max<UINT>(elapse, 1)));
  return id ? id : 1;
}

bool KillTimer(HWND h, uintptr_t id) {
  auto it = Timers().find({h, id});
  if (it == Timers().end()) return false;
  it->second->stop();
  it->second->deleteLater();
  Timers().erase(it);
  return true;
}

void KillHandleTimers(HWND h) {
  for (auto it = Timers().begin(); it != Timers().end();) {
    if (it->first.first == h) {
      it->second->stop();
      it->second->deleteLater();
      it = Timers().erase(it);
    } else {
      ++it;
    }
  }
}

bool IsWindow(HWND h) {
  if (!h) return false;
  std::lock_guard<std::mutex> lock(TableLock());
  return Table().count(h) != 0;
}

LRESULT SendMessage(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto it = Table().find(h);
  if (it == Table().end()) return 0;
  TMessage m{msg, w, l, 0};
  WindowEntry e = it->second;
  e.proc(e.self, m);
  return m.Result;
}

bool PostMessage(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (h && !IsWindow(h)) return false;
  QCoreApplication::postEvent(&TheDispatcher(), new PostedEvent(h, TMessage{msg, w, l, 0}));
  return true;
}

void PostQuitMessage(int exitCode) {
  QCoreApplication::postEvent(&TheDispatcher(), new PostedEvent(0, TMessage{WM_QUIT, WPARAM(exitCode), 0, 0}));
}

UINT RegisterWindowMessage(const char* name) {
  static std::unordered_map<std::string, UINT> names;
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  UINT n = 0xC000 + UINT(names.size());
  names[name] = n;
  return n;
}

namespace {
TShiftState gKeyboardState;
}

TShiftState CurrentKeyboardState() { return gKeyboardState; }
void SetCurrentKeyboardState(TShiftState s) { gKeyboardState = s; }

int16_t GetKeyState(int vk) {
  TShiftStateItem item;
  switch (vk) {
    case VK_SHIFT: item = ssShift; break;
    case VK_CONTROL: item = ssCtrl; break;
    case VK_MENU: item = ssAlt; break;
    case VK_LBUTTON: item = ssLeft; break;
    case VK_RBUTTON: item = ssRight; break;
    case VK_MBUTTON: item = ssMiddle; break;
    default: return 0;
  }
  return gKeyboardState.Contains(item) ? int16_t(-32768) : 0;
}

TShiftState KeysToShiftState(UINT keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s << ssShift;
  if (keys & MK_CONTROL) s << ssCtrl;
  if (keys & MK_LBUTTON) s << ssLeft;
  if (keys & MK_RBUTTON) s << ssRight;
  if (keys & MK_MBUTTON) s << ssMiddle;
  return s;
}

UINT ShiftStateToKeys(TShiftState s) {
  UINT k = 0;
  if (s.Contains(ssShift)) k |= MK_SHIFT;
  if (s.Contains(ssCtrl)) k |= MK_CONTROL;
  if (s.Contains(ssLeft)) k |= MK_LBUTTON;
  if (s.Contains(ssRight)) k |= MK_RBUTTON;
  if (s.Contains(ssMiddle)) k |= MK_MBUTTON;
  return k;
}

// The key state the message was made with (see the key translation), plus alt from the key data.
TShiftState KeyDataToShiftState(int32_t keyData) {
  TShiftState s = CurrentKeyboardState();
  s >> ssAlt;
  if (keyData & 0x20000000) s << ssAlt;
  return s;
}

TShortCut ShortCut(uint16_t key, TShiftState shift) {
  if (key & 0xF000) return scNone;
  TShortCut sc = key;
  if (shift.Contains(ssShift)) sc |= scShift;
  if (shift.Contains(ssCtrl)) sc |= scCtrl;
  if (shift.Contains(ssAlt)) sc |= scAlt;
  return sc;
}

void ShortCutToKey(TShortCut sc, uint16_t& key, TShiftState& shift) {
  key = sc & ~(scShift | scCtrl | scAlt);
  shift = TShiftState();
  if (sc & scShift) shift << ssShift;
  if (sc & scCtrl) shift << ssCtrl;
  if (sc & scAlt) shift << ssAlt;
}
