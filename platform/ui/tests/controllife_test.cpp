// A control freed by its own message: the click, double click, key or mouse
// up whose handler frees the control, its parent or its form ends cleanly.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cstring>

#include "qtevents.h"
#include "qx/freeprobe.h"
#include "ui/buttons.h"
#include "ui/headercontrol.h"
#include "ui/listview.h"
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {

using qx::test::FreedProbes;
using qx::test::ReleaseFreedProbes;
// The tests create the controls as probes so that FreedProbes can tell how many of them have been
// destroyed.
template <class T>
using TProbe = qx::test::TFreeProbe<T>;

// What the handler frees: the control itself, the panel it sits on, or the form that holds both.
// The wider the victim, the more objects on the delivery path disappear during the call.
enum class TVictim { Button, Panel, Form };
// The event whose handler does the freeing. SpeedClick stands apart because its control has no
// window of its own.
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

// Supplies a mouse-up handler as a bound method. The target is set anew for each case, and the
// object is declared outside the loops so that it outlives every control bound to it.
struct TMouseUpFree : TObject {
  TObject* target = nullptr;
  void MouseUp(TObject*, TMouseButton, TShiftState, int, int) { target->Free(); }
};

// Sends the event synchronously, so a handler that frees its control has finished by the time this
// returns. The held argument is the button state after the event: a press names its button there,
// a release of the last button passes NoButton. The point (5, 5) lies inside the 60 by 25 button.
void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// The release is sent even if the press already freed the control. The widget can still receive
// it, because widgets are deleted later, when the test lets the deferred deletes run.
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
      // The form owns the panel and the control, while the parents form a chain: control in panel,
      // panel in form. Freeing any link therefore takes everything below it along.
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
      // The casts give the three branches one common pointer type, which the conditional operator
      // requires.
      TObject* target = victim == TVictim::Button  ? static_cast<TObject*>(control)
                        : victim == TVictim::Panel ? static_cast<TObject*>(panel)
                                                   : static_cast<TObject*>(form);
      // The panel takes its button along, which makes 2; the form takes the panel and the button,
      // which makes 3.
      const int expected = victim == TVictim::Button ? 1 : victim == TVictim::Panel ? 2 : 3;
      // The target is captured by value. The handler is kept by the control it may destroy, so the
      // call comes back into code whose object is gone.
      auto freeTarget = [target](TObject*) { target->Free(); };
      switch (input) {
        case TInput::Click:
        case TInput::SpaceKey:
        case TInput::SpeedClick: control->OnClick = OnNotify(freeTarget); break;
        case TInput::DoubleClick: control->OnDblClick = OnNotify(freeTarget); break;
        case TInput::KeyDown:
          // OnKeyDown is reached through TWinControl. The cast is valid because a speed button is
          // created for SpeedClick only, so this control is a TButton.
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
      // For the speed button the dynamic_cast gives null, and the events go to the panel's widget
      // instead.
      QWidget* w = WidgetOf(windowed ? windowed : panel);
      if (windowed) windowed->SetFocus();
      switch (input) {
        case TInput::Click:
        case TInput::LeftUp:
          SendMouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
          SendMouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
          break;
        case TInput::SpeedClick: {
          // Panel coordinates: the speed button covers 10 to 70 across and 10 to 35 down, so (15,
          // 15) hits it, while the (5, 5) of SendMouse would land on the bare panel.
          QMouseEvent press(QEvent::MouseButtonPress, QPointF(15, 15), w->mapToGlobal(QPointF(15, 15)), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(w, &press);
          QMouseEvent release(QEvent::MouseButtonRelease, QPointF(15, 15), w->mapToGlobal(QPointF(15, 15)),
                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
          QCoreApplication::sendEvent(w, &release);
          break;
        }
        // The double click event alone must fire OnDblClick; no release follows it.
        case TInput::DoubleClick: SendMouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton); break;
        case TInput::RightUp:
          SendMouse(w, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
          SendMouse(w, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
          break;
        case TInput::SpaceKey: SendKey(w, Qt::Key_Space, " "); break;
        case TInput::KeyDown: SendKey(w, Qt::Key_A, "a"); break;
      }
      // Has to be counted before the form is freed below, since that destroys the remaining probes
      // as well.
      EXPECT_EQ(FreedProbes(), expected);
      // What is left of the form goes; the deferred deletes of the widgets run.
      if (victim != TVictim::Form) form->Free();
      TFormFixture::PlatformSettle();
      // Resets the count, so the next case starts from zero.
      ReleaseFreedProbes();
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
  // Held by pointer so that it can be ended at a chosen moment, out of the usual reverse order of
  // construction.
  auto outer = std::make_unique<TControlWatch>(a);
  {
    // A second watch on the same control as outer; both have to work side by side.
    TControlWatch inner(a);
    TControlWatch other(b);
    b->Free();
    EXPECT_TRUE(other.Gone());
    // Freeing b must leave the watches on its sibling a untouched.
    EXPECT_FALSE(inner.Gone());
  }
  // Begun after inner has ended and while outer is still active, so the remaining watch and a new
  // one share the control.
  TControlWatch child(a);
  TControlWatch self(form);
  form->Free(); // the children go with their form
  EXPECT_TRUE(outer->Gone());
  EXPECT_TRUE(child.Gone());
  EXPECT_TRUE(self.Gone());
  // Ends the oldest watch while the younger child and self still exist and after the watched
  // control is gone; neither order may upset the others.
  outer.reset();
  TControlWatch none(nullptr);
  // Watching nothing counts as gone, so a caller can test Gone without a separate null check.
  EXPECT_TRUE(none.Gone());
}

namespace {

// Handlers of the header's and the list view's own events that free a target.
struct TFreeing : TObject {
  // Each method has the signature of one event type, ignores its arguments and frees this object.
  // Set it before the event can fire, as the methods do not check for null.
  TObject* target = nullptr;
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) { target->Free(); }
  void Key(TObject*, uint16_t&, TShiftState) { target->Free(); }
  void Section(TCustomHeaderControl*, TCustomHeaderSection*) { target->Free(); }
  void Column(TObject*, TListColumn*) { target->Free(); }
  void Change(TObject*, TListItem*, TItemChange) { target->Free(); }
};

// The first three run against a header control, the others against a list view. Together they
// cover events raised at the press, at the release and at a key.
enum class TListInput { HeaderDown, HeaderUp, HeaderSectionClick, ColumnClick, ItemClickChange, ListKeyDown };

const char* Name(TListInput i) {
  switch (i) {
    case TListInput::HeaderDown: return "header mouse down";
    case TListInput::HeaderUp: return "header mouse up";
    case TListInput::HeaderSectionClick: return "header section click";
    case TListInput::ColumnClick: return "list view column click";
    case TListInput::ItemClickChange: return "list view item click that changes the selection";
    default: return "list view key down";
  }
}

// Like SendMouse but at a chosen point, since the targets here are sections, column headers and
// items rather than a whole button.
void SendMouseAt(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

} // namespace

// The header control and the list view call their own events in the middle of
// their mouse and key handling; a handler that frees the control, its parent
// or its form ends the handling there.
TEST(ControlLifetime, HeaderAndListViewHandlersFreeControlParentOrForm) {
  InitApplication();
  TFreeing freeing;
  for (TVictim victim : {TVictim::Button, TVictim::Panel, TVictim::Form})
    for (TListInput input : {TListInput::HeaderDown, TListInput::HeaderUp, TListInput::HeaderSectionClick,
                             TListInput::ColumnClick, TListInput::ItemClickChange, TListInput::ListKeyDown}) {
      // TVictim::Button stands for the header or the list view in this test, so the trace says
      // "control" in its place.
      SCOPED_TRACE(std::string(Name(input)) + " frees the " + (victim == TVictim::Button ? "control" : Name(victim)));
      auto* form = new TProbe<TForm>(Application, 0);
      form->SetBounds(10, 10, 400, 300);
      auto* panel = new TProbe<TPanel>(form);
      panel->SetParent(form);
      panel->SetBounds(10, 10, 350, 250);
      const bool header =
          input == TListInput::HeaderDown || input == TListInput::HeaderUp || input == TListInput::HeaderSectionClick;
      TWinControl* control;
      if (header) {
        auto* h = new TProbe<THeaderControl>(form);
        // Sections of 100 pixels put the click at x = 20 inside the first one.
        for (int i = 0; i < 2; ++i) h->Sections()->Add()->SetWidth(100);
        control = h;
      } else {
        auto* l = new TProbe<TListView>(form);
        // Column headers exist in report style only, and ColumnClick needs one to click on.
        l->SetViewStyle(vsReport);
        l->Columns()->Add()->SetWidth(120);
        for (const char* c : {"one", "two"}) l->Items()->Add()->SetCaption(c);
        control = l;
      }
      control->SetParent(panel);
      control->SetBounds(5, 5, 300, 200);
      freeing.target = victim == TVictim::Button  ? static_cast<TObject*>(control)
                       : victim == TVictim::Panel ? static_cast<TObject*>(panel)
                                                  : static_cast<TObject*>(form);
      const int expected = victim == TVictim::Button ? 1 : victim == TVictim::Panel ? 2 : 3;
      // One of these two is null in each case. The inputs in the switch match the control created
      // above, so only the valid pointer is used.
      auto* h = dynamic_cast<THeaderControl*>(control);
      auto* l = dynamic_cast<TListView*>(control);
      switch (input) {
        case TListInput::HeaderDown: h->OnMouseDown = TMouseEvent::Bind<&TFreeing::Mouse>(&freeing); break;
        case TListInput::HeaderUp: h->OnMouseUp = TMouseEvent::Bind<&TFreeing::Mouse>(&freeing); break;
        case TListInput::HeaderSectionClick:
          h->OnSectionClick = TSectionNotifyEvent::Bind<&TFreeing::Section>(&freeing);
          break;
        case TListInput::ColumnClick: l->OnColumnClick = TLVColumnClickEvent::Bind<&TFreeing::Column>(&freeing); break;
        case TListInput::ItemClickChange: l->OnChange = TLVChangeEvent::Bind<&TFreeing::Change>(&freeing); break;
        case TListInput::ListKeyDown: l->OnKeyDown = TKeyEvent::Bind<&TFreeing::Key>(&freeing); break;
      }
      form->Show();
      control->SetFocus();
      QWidget* w = WidgetOf(control);
      QPointF at(20, 8); // the first section, or the list's column header
      if (input == TListInput::ItemClickChange) {
        // Asked for after Show, when the list has its window. Clicking the second item changes the
        // selection, which raises OnChange.
        const TRect r = l->Items()->Item(1)->DisplayRect(drBounds);
        at = QPointF(r.Left + 10, (r.Top + r.Bottom) / 2);
      }
      if (input == TListInput::ListKeyDown) {
        SendKey(w, Qt::Key_Down, "");
      } else {
        // HeaderDown already frees its victim here. The count is then no longer zero, and the
        // release below is left out.
        SendMouseAt(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // The release goes where a person's would, to the window still there.
        if (FreedProbes() == 0) SendMouseAt(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      }
      EXPECT_EQ(FreedProbes(), expected);
      // Cleans up what the victim left behind; a freed form must not be freed again.
      if (victim != TVictim::Form) form->Free();
      TFormFixture::PlatformSettle();
      ReleaseFreedProbes();
    }
}
