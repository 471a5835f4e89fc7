// A control freed by its own message: the click, double click, key or mouse
// up whose handler frees the control, its parent or its form ends cleanly.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>

#include "qtevents.h"
#include "ui/buttons.h"
#include "ui/stdctrls.h"
#include "uitest.h"

#if defined(__SANITIZE_ADDRESS__)
#define QX_UI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_UI_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// Without AddressSanitizer the storage of a freed probe is zeroed and kept
// until the test ends, so a virtual call on it after the free crashes at once
// instead of reaching whatever the allocator put there; with the sanitizer it
// is freed for real and any touch is reported.
std::vector<std::pair<void*, size_t>>& Quarantine() {
  static std::vector<std::pair<void*, size_t>> q;
  return q;
}
int gFreed = 0;

void EmptyQuarantine() {
  for (auto [p, n] : Quarantine()) ::operator delete(p, n);
  Quarantine().clear();
}

template <class T>
struct TProbe : T {
  using T::T;
  static void operator delete(void* p, size_t n) {
    ++gFreed;
#ifdef QX_UI_ADDRESS_SANITIZER
    ::operator delete(p, n);
#else
    std::memset(p, 0, n);
    Quarantine().emplace_back(p, n);
#endif
  }
};

enum class TVictim { Button, Panel, Form };
enum class TInput { Click, DoubleClick, SpaceKey, KeyDown, LeftUp, RightUp, SpeedClick };

const char* Name(TVictim v) {
  switch (v) {
    case TVictim::Button: return "button";
    case TVictim::Panel: return "panel";
    default: return "form";
  }
}
const char* Name(TInput i) {
  switch (i) {
    case TInput::Click: return "click";
    case TInput::DoubleClick: return "double click";
    case TInput::SpaceKey: return "space key";
    case TInput::KeyDown: return "key down";
    case TInput::LeftUp: return "left mouse up";
    case TInput::RightUp: return "right mouse up";
    default: return "speed button click";
  }
}

struct TMouseUpFree : TObject {
  TObject* target = nullptr;
  void MouseUp(TObject*, TMouseButton, TShiftState, int, int) { target->Free(); }
};

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void SendKey(QWidget* w, int key, const QString& text) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &up);
}

} // namespace

// Every input of the table reaches the control the way the window system
// delivers it (a Qt event on its widget); the handler frees the victim; the
// delivery must stop there.
TEST(ControlLifetime, HandlerFreesControlParentOrForm) {
  InitApplication();
  TMouseUpFree mouseUp;
  for (TVictim victim : {TVictim::Button, TVictim::Panel, TVictim::Form})
    for (TInput input : {TInput::Click, TInput::DoubleClick, TInput::SpaceKey, TInput::KeyDown, TInput::LeftUp,
                         TInput::RightUp, TInput::SpeedClick}) {
      SCOPED_TRACE(std::string(Name(input)) + " frees the " + Name(victim));
      gFreed = 0;
      auto* form = new TProbe<TForm>(Application, 0);
      form->SetBounds(10, 10, 300, 200);
      auto* panel = new TProbe<TPanel>(form);
      panel->SetParent(form);
      panel->SetBounds(10, 10, 200, 100);
      TControl* control;
      if (input == TInput::SpeedClick) {
        auto* speed = new TProbe<TSpeedButton>(form);
        speed->SetGroupIndex(1);
        control = speed;
      } else {
        control = new TProbe<TButton>(form);
      }
      control->SetParent(panel);
      control->SetBounds(10, 10, 60, 25);
      TObject* target = victim == TVictim::Button  ? static_cast<TObject*>(control)
                        : victim == TVictim::Panel ? static_cast<TObject*>(panel)
                                                   : static_cast<TObject*>(form);
      const int expected = victim == TVictim::Button ? 1 : victim == TVictim::Panel ? 2 : 3;
      auto freeTarget = [target](TObject*) { target->Free(); };
      switch (input) {
        case TInput::Click:
        case TInput::SpaceKey:
        case TInput::SpeedClick: control->OnClick = OnNotify(freeTarget); break;
        case TInput::DoubleClick: control->OnDblClick = OnNotify(freeTarget); break;
        case TInput::KeyDown:
          static_cast<TWinControl*>(control)->OnKeyDown =
              OnKeyDo([target](TObject*, uint16_t&, TShiftState) { target->Free(); });
          break;
        case TInput::LeftUp:
        case TInput::RightUp:
          mouseUp.target = target;
          control->OnMouseUp = TMouseEvent::Bind<&TMouseUpFree::MouseUp>(&mouseUp);
          break;
      }
      form->Show();
      // A graphic control takes its input through the window it sits on.
      auto* windowed = dynamic_cast<TWinControl*>(control);
      QWidget* w = WidgetOf(windowed ? windowed : panel);
      if (windowed) windowed->SetFocus();
      switch (input) {
        case TInput::Click:
        case TInput::LeftUp:
          SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
          SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
          break;
        case TInput::SpeedClick: {
          QMouseEvent press(QEvent::MouseButtonPress, QPointF(15, 15), w->mapToGlobal(QPointF(15, 15)), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(w, &press);
          QMouseEvent release(QEvent::MouseButtonRelease, QPointF(15, 15), w->mapToGlobal(QPointF(15, 15)),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
          QCoreApplication::sendEvent(w, &release);
          break;
        }
        case TInput::DoubleClick: SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton); break;
        case TInput::RightUp:
          SendMouse(w, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
          SendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
          break;
        case TInput::SpaceKey: SendKey(w, Qt::Key_Space, " "); break;
        case TInput::KeyDown: SendKey(w, Qt::Key_A, "a"); break;
      }
      EXPECT_EQ(gFreed, expected);
      // What is left of the form goes; the deferred deletes of the widgets run.
      if (victim != TVictim::Form) form->Free();
      TFormFixture::PlatformSettle();
      EmptyQuarantine();
    }
}

// The watch itself: a control freed while watched is gone, one that lives
// on is not, and watches nest in any order.
TEST(ControlLifetime, WatchSeesTheFree) {
  InitApplication();
  auto* form = new TForm(Application, 0);
  auto* a = new TButton(form);
  a->SetParent(form);
  auto* b = new TButton(form);
  b->SetParent(form);
  auto outer = std::make_unique<TControlWatch>(a);
  {
    TControlWatch inner(a);
    TControlWatch other(b);
    b->Free();
    EXPECT_TRUE(other.Gone());
    EXPECT_FALSE(inner.Gone());
  }
  TControlWatch child(a);
  TControlWatch self(form);
  form->Free(); // the children go with their form
  EXPECT_TRUE(outer->Gone());
  EXPECT_TRUE(child.Gone());
  EXPECT_TRUE(self.Gone());
  outer.reset();
  TControlWatch none(nullptr);
  EXPECT_TRUE(none.Gone());
}
