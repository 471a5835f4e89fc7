// The family's tab control: what it publishes, its form text, and the window
// made again after every state switch with captions, selection and hot
// tracking as they should be.
#include "controls/qxtabcontrol.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "controlstest.h"
#include "rtl/typinfo.h"

using namespace qxcontrols;

namespace {

TEST(QXTabControl, PublishesExactlyItsListAndStreamsIt) {
  std::vector<std::string> expected = {
      "Align",       "DragCursor",     "DragMode",   "Enabled",        "Font",        "HotTrack",  "MultiLine",
      "ParentFont",  "ParentShowHint", "PopupMenu",  "ScrollOpposite", "ShowHint",    "TabHeight", "TabIndex",
      "TabOrder",    "TabPosition",    "Tabs",       "TabStop",        "TabWidth",    "Visible",   "OnChange",
      "OnChanging",  "OnDragDrop",     "OnDragOver", "OnEndDrag",      "OnStartDrag", "OnEnter",   "OnExit",
      "OnMouseDown", "OnMouseMove",    "OnMouseUp"};
  // Names beyond the list fail as well as missing ones, so a change to the published set has to be
  // made here too.
  EXPECT_EQ(controlstest::PublishedNames(TQXTabControl::StaticClass()), controlstest::WithBase(expected));
  EXPECT_EQ(TQXTabControl::StaticClass()->UnitName(), "QXTabControl");

  auto* form = new TForm(nullptr, 0);
  auto* tc = new TQXTabControl(form);
  tc->SetName("Tabs1");
  tc->SetParent(form);
  EXPECT_EQ(tc->Width(), 289);
  EXPECT_EQ(tc->Height(), 193);
  EXPECT_TRUE(tc->TabStop());
  // The captions are added before the index is set, since index 1 needs a second tab to select.
  for (const char* s : {"Orders", "Items", "Notes"}) tc->Tabs()->Add(s);
  tc->SetTabIndex(1);
  tc->SetTabWidth(70);
  tc->SetScrollOpposite(true);
  tc->SetHotTrack(true);
  const std::string text = controlstest::FormText(form);
  // MultiLine is expected in the text although the test never sets it itself.
  for (const char* line : {"object Tabs1: TQXTabControl", "HotTrack = True", "MultiLine = True",
                           "ScrollOpposite = True", "TabWidth = 70", "TabIndex = 1", "'Orders'"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // Properties left at their defaults are not written, so their names must not occur anywhere in
  // the text.
  for (const char* absent : {"TabHeight", "TabPosition", "DragMode"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;

  auto* copy = new TForm(nullptr, 0);
  controlstest::ReadFormText(text, copy);
  auto* back = dynamic_cast<TQXTabControl*>(copy->FindComponent("Tabs1"));
  ASSERT_TRUE(back);
  // Vector equality checks the order of the captions as well as their number.
  EXPECT_EQ(back->TabCaptions(), (std::vector<std::string>{"Orders", "Items", "Notes"}));
  EXPECT_EQ(back->TabIndex(), 1);
  EXPECT_EQ(back->TabWidth(), 70);
  EXPECT_TRUE(back->ScrollOpposite());
  copy->Free();
  form->Free();
}

// The window exists before the first switch, so what is counted is a real replacement. The
// handlers are bound to local objects, which stay alive until the form is freed at the end.
TEST(QXTabControl, StateSwitchRecreatesKeepingCaptionsAndSelection) {
  controlstest::TStateSwitch state;
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  auto* tc = new TQXTabControl(form);
  tc->SetParent(form);
  tc->SetHotTrack(true);
  for (const char* s : {"One", "Two", "Three"}) tc->Tabs()->Add(s);
  tc->SetTabIndex(2);
  // Without a window there would be nothing to make again, and the count of 1 below would not test
  // a replacement.
  form->HandleNeeded();
  int events = 0;
  struct Sink : TObject {
    int* n;
    void Change(TObject*) { ++*n; }
  } sink;
  sink.n = &events;
  tc->OnChange = TNotifyEvent::Bind<&Sink::Change>(&sink);

  state.To(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  EXPECT_EQ(tc->StateRecreations(), 1) << "made again after the switch only, not before it";
  EXPECT_TRUE(tc->HandleAllocated());
  EXPECT_EQ(tc->TabCaptions(), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(tc->TabIndex(), 2);

  // A designed control does not light its tabs; back in run state it does.
  TRect r = tc->TabRect(0);
  // Sends a mouse move over tab 0 and answers the tab that lit up, or -1 when none did.
  auto hover = [&] {
    tc->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
    return tc->HotIndex();
  };
  // This sets the control's own design flag, apart from the system state that was switched above.
  tc->SetDesigning(true);
  EXPECT_EQ(hover(), -1);
  tc->SetDesigning(false);
  state.To(qxfw::ssRun);
  // One replacement for each switch: 1 after entering design state, 2 after returning to run
  // state.
  EXPECT_EQ(tc->StateRecreations(), 2);
  EXPECT_EQ(tc->TabIndex(), 2);
  EXPECT_EQ(hover(), 0);
  EXPECT_EQ(events, 0) << "a switch is no change of tab";

  // OnChanging may refuse a click; then OnChange does not run.
  struct Refuser : TObject {
    void Changing(TObject*, bool& Allow) { Allow = false; }
  } refuser;
  tc->OnChanging = TTabChangingEvent::Bind<&Refuser::Changing>(&refuser);
  // Tab 2 is selected and the click goes to tab 0, so an unrefused click would move the index to 0
  // and count one event.
  tc->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.Left + 3, r.Top + 3));
  tc->Perform(WM_LBUTTONUP, 0, MAKELPARAM(r.Left + 3, r.Top + 3));
  EXPECT_EQ(tc->TabIndex(), 2);
  EXPECT_EQ(events, 0);
  form->Free();
}

} // namespace
