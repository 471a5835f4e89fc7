// Helpers of the control and form tests.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qx/testsupport.h"
#include "ui/timer.h"
#include "ui/panel.h"
#include "ui/shape.h"
#include "ui/forms.h"

// Records the messages that pass a control's hooks, by name where it has one.
struct TRecorder : TControlHook {
  // The vector is borrowed, so it has to outlive the recorder and the control that calls the hook.
  std::vector<std::string>* log;
  std::string tag;
  // An empty list lets all messages through to the log; otherwise those not listed are still
  // passed on, but not recorded.
  std::vector<UINT> only;
  TRecorder(std::vector<std::string>* l, std::string t, std::vector<UINT> o = {})
      : log(l), tag(std::move(t)), only(std::move(o)) {}
  // The entry is written before next runs, so messages sent while this one is being handled appear
  // after it in the log.
  void HookMessage(TControl*, TMessage& m, const std::function<void(TMessage&)>& next) override {
    if (only.empty() || std::find(only.begin(), only.end(), m.Msg) != only.end())
      log->push_back(tag + ":" + Name(m.Msg));
    next(m);
  }
  // A message without a name here is logged by its decimal number: WM_USER, which is 1024, gives
  // "tag:1024".
  static std::string Name(UINT m) {
    switch (m) {
      case WM_SETFOCUS: return "WM_SETFOCUS";
      case WM_KILLFOCUS: return "WM_KILLFOCUS";
      case CM_ENTER: return "CM_ENTER";
      case CM_EXIT: return "CM_EXIT";
      case WM_KEYDOWN: return "WM_KEYDOWN";
      case WM_CHAR: return "WM_CHAR";
      case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
      case WM_LBUTTONUP: return "WM_LBUTTONUP";
      default: return std::to_string(m);
    }
  }
};

// A form made in code (no form image), freed at the end of the test.
struct TFormFixture {
  // A test that frees the form itself must set this to null, or the destructor would free it a
  // second time.
  TForm* form;
  explicit TFormFixture(int w = 400, int h = 300) {
    InitApplication();
    form = new TForm(Application, 0);
    form->SetBounds(10, 10, w, h);
  }
  ~TFormFixture() {
    if (form) form->Free();
    PlatformSettle();
  }
  // Handling one message may post another, so the queue is pumped three times instead of once.
  static void PlatformSettle() {
    // Deferred deletes and posted messages of the test run now.
    for (int i = 0; i < 3; ++i) Application->ProcessMessages();
  }
};

// A windowed control with a tab stop, like an edit box.
inline TWinControl* MakeBox(TComponent* owner, TWinControl* parent, const char* name, int x, int y) {
  // The parent is set last, so the control already has its name, bounds and tab stop when it joins
  // the form.
  auto* c = new TCustomControl(owner);
  c->SetName(name);
  c->SetBounds(x, y, 50, 20);
  c->SetTabStop(true);
  c->SetParent(parent);
  return c;
}

// Event handlers made from lambdas: each sink object lives until the program ends.
struct TSink : TObject {
  // Each maker below fills one of these functions and binds the method that forwards to it.
  // Calling a forwarder whose function is empty throws std::bad_function_call.
  std::function<void(TObject*)> notify;
  std::function<void(TObject*, TCloseAction&)> close;
  std::function<void(TObject*, bool&)> closeQuery;
  std::function<void(TObject*, uint16_t&, TShiftState)> key;
  std::function<void(TObject*, char&)> keyPress;
  std::function<void(TMsg&, bool&)> message;
  std::function<void(TObject*, Exception*)> exception;
  void Notify(TObject* s) { notify(s); }
  void Close(TObject* s, TCloseAction& a) { close(s, a); }
  void CloseQuery(TObject* s, bool& c) { closeQuery(s, c); }
  void Key(TObject* s, uint16_t& k, TShiftState sh) { key(s, k, sh); }
  void KeyPress(TObject* s, char& k) { keyPress(s, k); }
  void Message(TMsg& m, bool& h) { message(m, h); }
  void Except(TObject* s, Exception* e) { exception(s, e); }
  static TSink* Make() {
    // Events keep a plain pointer to the sink. The pool holds unique_ptrs, so a sink keeps its
    // address when the vector grows. What a lambda captures by reference must live as long as the
    // event can still fire.
    static std::vector<std::unique_ptr<TSink>> pool;
    pool.push_back(std::make_unique<TSink>());
    return pool.back().get();
  }
};
inline TNotifyEvent OnNotify(std::function<void(TObject*)> f) {
  TSink* s = TSink::Make();
  s->notify = std::move(f);
  return TNotifyEvent::Bind<&TSink::Notify>(s);
}
inline TCloseEvent OnCloseDo(std::function<void(TObject*, TCloseAction&)> f) {
  TSink* s = TSink::Make();
  s->close = std::move(f);
  return TCloseEvent::Bind<&TSink::Close>(s);
}
inline TCloseQueryEvent OnCloseQueryDo(std::function<void(TObject*, bool&)> f) {
  TSink* s = TSink::Make();
  s->closeQuery = std::move(f);
  return TCloseQueryEvent::Bind<&TSink::CloseQuery>(s);
}
inline TKeyEvent OnKeyDo(std::function<void(TObject*, uint16_t&, TShiftState)> f) {
  TSink* s = TSink::Make();
  s->key = std::move(f);
  return TKeyEvent::Bind<&TSink::Key>(s);
}
inline TKeyPressEvent OnKeyPressDo(std::function<void(TObject*, char&)> f) {
  TSink* s = TSink::Make();
  s->keyPress = std::move(f);
  return TKeyPressEvent::Bind<&TSink::KeyPress>(s);
}
inline TMessageEvent OnMessageDo(std::function<void(TMsg&, bool&)> f) {
  TSink* s = TSink::Make();
  s->message = std::move(f);
  return TMessageEvent::Bind<&TSink::Message>(s);
}
inline TExceptionEvent OnExceptionDo(std::function<void(TObject*, Exception*)> f) {
  TSink* s = TSink::Make();
  s->exception = std::move(f);
  return TExceptionEvent::Bind<&TSink::Except>(s);
}

// Runs an action when the loop gets to it (a posted message to a utility window).
struct TDoLater {
  // There is room for one action: a second Post before the first has run replaces it, and the
  // message left over then finds no action and returns.
  std::function<void()> action;
  HWND handle;
  TDoLater() { handle = AllocateHWnd<TDoLater, &TDoLater::WndProc>(this); }
  ~TDoLater() { DeallocateHWnd(handle); }
  void Post(std::function<void()> a) {
    action = std::move(a);
    PostMessage(handle, WM_USER + 50, 0, 0);
  }
  void WndProc(TMessage& m) {
    if (m.Msg != WM_USER + 50 || !action) return;
    // The action is taken out before the call, so that it may call Post itself without its new
    // action being wiped afterwards. A moved-from std::function has no specified content, hence
    // the explicit null.
    auto a = std::move(action);
    action = nullptr;
    a();
  }
};
