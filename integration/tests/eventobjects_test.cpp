// The family's event objects: every registered class hooks the events its table serves
// (and clears the others), bound texts run with their arguments, and what a text assigns
// to a by-reference argument reaches the control (a refused close, a swallowed key).
#include "integration/eventobjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "controls/qxchart.h"
#include "controls/qxchartevents.h"
#include "controls/qxolecontrol.h"
#include "controls/qxpagecontrol.h"
#include "controls/qxtreeview.h"
#include "controls/qxupdown.h"
#include "controls/qxmedia.h"
#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "forms/qxmemo.h"
#include "forms/qxoption.h"
#include "forms/qxpanel.h"
#include "formstest.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdialogs.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

using namespace qxintegration;
using formstest::Host;

namespace {

TEST(ShiftState, BitsInTheLanguagesOrder) {
  EXPECT_EQ(ShiftStateToInt(TShiftState{ssShift, ssLeft}), 9);
  EXPECT_EQ(ShiftStateToInt(TShiftState{ssShift, ssLeft, ssDouble}), 73);
  EXPECT_EQ(ShiftStateToInt(TShiftState{ssAlt, ssCtrl, ssRight, ssMiddle}), 2 + 4 + 16 + 32);
  EXPECT_EQ(ShiftStateToInt(TShiftState::FromBits(0xFF)), 0x7F);
  struct Case {
    int32_t shift, bit;
    bool in;
  } cases[] = {{9, 0, true},     {9, 3, true},   {9, 1, false},   {64, 6, true},
               {0x7F, 7, false}, {-1, 7, false}, {-1, -1, false}, {0x7F, 6, true}};
  for (const Case& c : cases) EXPECT_EQ(ShiftStateContains(c.shift, c.bit), c.in) << c.shift << " " << c.bit;
}

// Every handler, the names of its own table and of its bases.
std::map<std::string, std::string> Served(TClass EventObj) {
  std::map<std::string, std::string> names; // upper-case name -> event type
  std::map<TClass, TEventTable (*)()> tables;
  for (const TEventObjPair& p : RegisteredEventObjects()) tables[p.EventObj] = p.OwnEvents;
  for (TClass c = EventObj; c; c = c->Parent) {
    auto it = tables.find(c);
    if (it == tables.end()) continue;
    for (const TEventRow& r : it->second()) names.emplace(UpperCase(r.Name), r.Type);
  }
  return names;
}

class EventObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    form = NewObject<qxforms::TQXForm>(nullptr);
    form->SetStoreName("Events");
    form->SetBounds(0, 0, 640, 480);
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      shown.push_back(r.text);
      return qxfw::TDialogAnswer{};
    });
    Host().Printed.clear();
  }
  void TearDown() override {
    qxfw::SetDialogTestHook(nullptr);
    if (form) form->Free();
    Host().Sources.clear();
    EXPECT_EQ(qxhost::EventParamDepth(), 0);
  }
  template <class T>
  T* Add(const char* Name) {
    auto* c = new T(form);
    c->SetName(Name);
    if (auto* ctl = dynamic_cast<TControl*>(static_cast<TComponent*>(c))) {
      ctl->SetParent(form);
      ctl->SetBounds(10, 10, 200, 100);
    }
    return c;
  }
  // The event property's handler, called as its event type.
  template <class E>
  E Handler(TComponent* C, const char* Event) {
    return E(GetPropInfo(C, Event)->GetMethod(C));
  }
  qxforms::TQXForm* form = nullptr;
  std::vector<std::string> shown;
};

// Generated from the tables: for every registered class a component of it gets an event
// object of the class registered for it; every published event that the class or a base
// serves is hooked to that object with a handler of the property's own event type, every
// other published event is left empty.
TEST_F(EventObjects, EveryRegisteredClassHooksWhatItsTablesServe) {
  int checked = 0;
  for (const TEventObjPair& p : RegisteredEventObjects()) {
    if (p.Component == TControl::StaticClass() || p.Component == TWinControl::StaticClass() ||
        p.Component->InheritsFrom(qxforms::TQXCustomForm::StaticClass()))
      continue;
    SCOPED_TRACE(p.Component->ClassName());
    auto* c = static_cast<TComponent*>(p.Component->Create(form));
    if (auto* ctl = dynamic_cast<TControl*>(c); ctl && !dynamic_cast<TCustomForm*>(c)) ctl->SetParent(form);
    // A foreign handler on every event first: the event object must replace or clear each.
    TObject stranger;
    static void (*const foreign)(void*, TObject*) = [](void*, TObject*) {};
    std::vector<PPropInfo> events;
    for (PPropInfo e : GetPropList(c->ClassType(), tkMethods))
      if (e->HasGetter && e->HasSetter) {
        events.push_back(e);
        e->SetMethod(c, TMethod{reinterpret_cast<void*>(foreign), &stranger});
      }
    const std::map<std::string, std::string> served = Served(p.EventObj);
    if (events.empty()) { // nothing published, nothing to bind
      c->Free();
      continue;
    }
    qxhost::SetEventText(c, events.front()->Name, "? 'x'");
    qxhost::TQXEventObj* obj = qxhost::FindEventObj(c);
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->ClassType(), p.EventObj);
    for (PPropInfo e : events) {
      const TMethod m = e->GetMethod(c);
      auto it = served.find(UpperCase(e->Name));
      if (it != served.end()) {
        EXPECT_EQ(m.Data, static_cast<void*>(static_cast<TObject*>(obj))) << e->Name;
        EXPECT_TRUE(m.Code && m.Code != reinterpret_cast<void*>(foreign)) << e->Name;
        EXPECT_EQ(e->PropType()->Name, it->second) << e->Name;
      } else {
        EXPECT_FALSE(m.Assigned()) << e->Name << " of a class that does not serve it";
      }
    }
    c->Free();
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

// The published events of the family's controls that run bound text, as the controls'
// users know them (names compared ignoring case): each one a control publishes is hooked,
// and nothing else is.
TEST_F(EventObjects, TheControlsRunTheirDocumentedEvents) {
  const std::string mouse = "OnMouseDown OnMouseMove OnMouseUp", drag = "OnDragDrop OnDragOver OnEndDrag",
                    keys = "OnKeyDown OnKeyPress OnKeyUp", focus = "OnEnter OnExit";
  const std::map<std::string, std::string> expected = {
      {"TQXEdit", "OnChange OnClick OnDblClick " + drag + " " + focus + " " + keys + " " + mouse},
      {"TQXMemo", "OnChange OnClick OnDblClick " + drag + " " + focus + " " + keys + " " + mouse},
      {"TQXGrid", "OnClick OnColEnter OnColExit OnDblClick " + drag + " " + focus + " " + keys + " " + mouse},
      {"TQXCombo", "OnChange OnClick OnDblClick " + drag + " OnDropDown " + focus + " " + keys},
      {"TQXLabel", "OnClick OnDblClick " + drag + " " + mouse},
      {"TQXPanel", "OnClick OnDblClick " + drag + " " + focus + " " + keys + " " + mouse + " OnPaint"},
      {"TQXButton", "OnClick " + drag + " " + focus + " " + keys + " " + mouse + " OnStartDrag"},
      {"TQXCheck", "OnClick " + drag + " " + focus + " " + keys + " " + mouse + " OnStartDrag"},
      {"TQXRptCheck", "OnClick " + drag + " " + focus + " " + keys + " " + mouse + " OnStartDrag"},
      {"TQXRptControlPanel", "OnClick OnDblClick " + drag + " " + focus + " " + mouse + " OnResize OnStartDrag"},
      {"TQXSpeedButton", "OnClick OnDblClick " + mouse},
      {"TQXPopupMenu", "OnPopup"},
      {"TQXMenuItem", "OnClick"},
      {"TQXActiveBar", "OnItemClick"},
      {"TQXMedia", "OnClick OnEnter OnExit OnNotify OnPostClick"},
      {"TQXTimer", "OnTimer"},
      {"TQXTreeView", "OnChange OnChanging OnClick OnCollapsed OnCollapsing OnCompare OnDblClick OnDeletion " + drag +
                          " OnEdited OnEditing " + focus +
                          " OnExpanded OnExpanding OnGetImageIndex "
                          "OnGetSelectedIndex " +
                          keys + " " + mouse + " OnStartDrag"},
      {"TQXHeaderControl", drag + " " + mouse + " OnResize OnSectionClick OnSectionResize OnSectionTrack OnStartDrag"},
      {"TQXStatusBar", "OnClick OnDblClick " + drag + " " + mouse + " OnResize OnStartDrag"},
  };
  for (const TEventObjPair& p : RegisteredEventObjects()) {
    auto want = expected.find(p.Component->ClassName());
    if (want == expected.end()) continue;
    SCOPED_TRACE(want->first);
    auto* c = static_cast<TComponent*>(p.Component->Create(form));
    std::set<std::string> hooked, expect;
    std::istringstream in(want->second);
    for (std::string w; in >> w;) expect.insert(UpperCase(w));
    PPropInfo first = nullptr;
    for (PPropInfo e : GetPropList(c->ClassType(), tkMethods))
      if (e->HasGetter && e->HasSetter && expect.count(UpperCase(e->Name))) first = first ? first : e;
    ASSERT_TRUE(first);
    qxhost::SetEventText(c, first->Name, "? 'x'");
    std::set<std::string> published;
    for (PPropInfo e : GetPropList(c->ClassType(), tkMethods)) {
      if (e->GetMethod(c).Assigned()) hooked.insert(UpperCase(e->Name));
      if (expect.count(UpperCase(e->Name))) published.insert(UpperCase(e->Name));
    }
    EXPECT_EQ(hooked, published);
    c->Free();
  }
}

TEST_F(EventObjects, HandlersHandBackWhatTheTextAssigns) {
  auto* memo = Add<qxforms::TQXMemo>("Notes");
  Host().Sources["EVENTS.KEYS"] = "EVENT Sender, Key, Shift\n? Sender.Name, Key, Shift\nKey = 65536 + 13\nRETURN .T.";
  Host().Sources["EVENTS.PRESS"] = "EVENT Sender, Key\n? Key\nKey = 256 + 66\nRETURN .T.";
  Host().Sources["EVENTS.DRAGOVER"] =
      "EVENT Sender, Source, X, Y, State, Accept\n? X, Y, State\nAccept = .F.\nRETURN .T.";
  Host().Sources["EVENTS.CLOSING"] = "EVENT Sender, Action\n? Action\nAction = 3\nRETURN .T.";
  Host().Sources["EVENTS.HELPING"] =
      "EVENT Command, Data, CallHelp\n? Command, Data, CallHelp\nCallHelp = .F.\nRETURN .T.";
  qxhost::SetEventText(memo, "OnKeyDown", "KEYS()");
  qxhost::SetEventText(memo, "onkeypress", "PRESS()");
  qxhost::SetEventText(memo, "OnDragOver", "DRAGOVER()");
  qxhost::SetEventText(form, "OnClose", "CLOSING()");
  qxhost::SetEventText(form, "OnHelp", "HELPING()");
  EXPECT_EQ(qxhost::FindEventObj(memo)->ClassType(), TQXMemoEventObj::StaticClass());
  EXPECT_EQ(qxhost::FindEventObj(form)->ClassType(), TQXFormEventObj::StaticClass());

  uint16_t key = 40;
  Handler<TKeyEvent>(memo, "OnKeyDown")(memo, key, TShiftState{ssCtrl});
  EXPECT_EQ(key, 13); // the low 16 bits
  char ch = 'a';
  Handler<TKeyPressEvent>(memo, "OnKeyPress")(memo, ch);
  EXPECT_EQ(ch, 'B'); // the low 8 bits
  bool accept = true;
  Handler<TDragOverEvent>(memo, "OnDragOver")(memo, form, 3, 4, dsDragMove, accept);
  EXPECT_FALSE(accept);
  TCloseAction action = caHide;
  Handler<TCloseEvent>(form, "OnClose")(form, action);
  EXPECT_EQ(action, caMinimize);
  bool callHelp = true;
  EXPECT_FALSE(Handler<THelpEvent>(form, "OnHelp")(1, 77, callHelp));
  EXPECT_FALSE(callHelp);
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"Notes 40 4", "97", "3 4 2", "1", "1 77 1"}));

  // Without a text (or in design state) every by-reference value goes back as it came.
  qxhost::SetEventText(memo, "OnKeyDown", "");
  key = 40;
  Handler<TKeyEvent>(memo, "OnKeyDown")(memo, key, TShiftState{});
  EXPECT_EQ(key, 40);
}

TEST_F(EventObjects, AFalseCanCloseKeepsTheFormOpen) {
  Host().Sources["EVENTS.STAY"] = "EVENT Sender, CanClose\nCanClose = .F.\n? 'asked'\nRETURN .T.";
  Host().Sources["EVENTS.KEEPOPEN"] = "EVENT Sender, Action\n? Action\nAction = 0\nRETURN .T.";
  qxhost::SetEventText(form, "OnCloseQuery", "STAY()");
  qxhost::SetEventText(form, "OnClose", "KEEPOPEN()");
  form->Show();
  form->Close();
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"asked"}));
  // Without the refusal the close goes on to OnClose (whose text keeps the form with caNone).
  qxhost::SetEventText(form, "OnCloseQuery", "");
  form->Close();
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"asked", "2"}));
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(shown.empty()) << shown[0];
}

TEST_F(EventObjects, AKeyPressSetToZeroNeverReachesTheControl) {
  auto* memo = Add<qxforms::TQXMemo>("Notes");
  Host().Sources["EVENTS.SWALLOW"] = "EVENT Sender, Key\nIF Key == 120\n  Key = 0\nENDIF\nRETURN .T.";
  qxhost::SetEventText(memo, "OnKeyPress", "SWALLOW()");
  form->Show();
  memo->SetFocus();
  for (char c : std::string("axb")) memo->Perform(WM_CHAR, WPARAM(uint8_t(c)), 0);
  EXPECT_EQ(memo->Text(), "ab");
  EXPECT_TRUE(shown.empty()) << shown[0];
}

// A text that resizes its form fires the form's OnResize inside its own run; each text
// reads its own event's list.
TEST_F(EventObjects, NestedEventsEachReadTheirOwnList) {
  auto* button = Add<qxforms::TQXButton>("Save");
  Host().Sources["EVENTS.CLICKED"] = "Events.Width = 500\nEVENT Sender\n? 'click', Sender.Name\nRETURN .T.";
  Host().Sources["EVENTS.RESIZED"] = "EVENT Sender\n? 'resize', Sender.Name\nRETURN .T.";
  Host().Sources["EVENTS.MOVED"] = "EVENT Sender, Shift, X, Y\n? Sender.Name, Shift, X, Y\nRETURN .T.";
  qxhost::SetEventText(button, "OnClick", "CLICKED()");
  qxhost::SetEventText(form, "OnResize", "RESIZED()");
  qxhost::SetEventText(button, "OnMouseMove", "MOVED()");
  form->Show();
  button->Click();
  EXPECT_EQ(form->Width(), 500);
  button->Perform(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 6));
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"resize Events", "click Save", "Save 9 5 6"}));
}

// A bound text keeps its compiled form between runs, yet runs as it is bound now: after a
// new binding, after a text written into the event object's list, and after a compile of
// the form's code (which drops the engine's compiled texts).
TEST_F(EventObjects, AFiredTextRunsAsItIsBoundNow) {
  auto* button = Add<qxforms::TQXButton>("Save");
  Host().Sources["EVENTS.TRACKONE"] = "EVENT Sender, Shift, X, Y\n? 'first', X\nRETURN .T.";
  Host().Sources["EVENTS.TRACKTWO"] = "EVENT Sender, Shift, X, Y\n? 'second', X\nRETURN .T.";
  qxhost::SetEventText(button, "OnMouseMove", "TRACKONE()");
  auto move = [&](int X) { button->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(X, 1)); };
  form->Show();
  move(1);
  move(2);
  qxhost::SetEventText(button, "OnMouseMove", "TRACKTWO()");
  move(3);
  qxhost::TQXEventObj* events = qxhost::FindEventObj(button);
  events->EventTexts()->Put(events->IndexOfEvent("OnMouseMove"), "TRACKONE()");
  move(4);
  // The compile drops the engine's compiled texts the text's handle found: it is compiled again.
  qxhost::EngIntCompile("", "Events");
  move(5);
  move(6);
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_EQ(Host().Printed,
            (std::vector<std::string>{"first 1", "first 2", "second 3", "first 4", "first 5", "first 6"}));
}

// The charts and the ActiveX host stand on the control classes: their texts bound to the
// mouse events run too.
TEST_F(EventObjects, ChartsAndTheActiveXHostAlsoRunControlEvents) {
  auto* bar = Add<qxcontrols::TQXBarChart>("Sales");
  Host().Sources["EVENTS.OVER"] = "EVENT Sender, Shift, X, Y\n? 'over', Sender.Name, Shift, X, Y\nRETURN .T.";
  qxhost::SetEventText(bar, "OnMouseMove", "OVER()");
  ASSERT_EQ(qxhost::FindEventObj(bar)->ClassType(), qxcontrols::TDBChartEventObj::StaticClass());
  EXPECT_TRUE(qxhost::FindEventObj(bar)->InheritsFrom(TQXWinControlEventObj::StaticClass()));
  bar->Perform(WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(30, 40));
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"over Sales 4 30 40"}));
  EXPECT_TRUE(GetPropInfo(bar, "OnStartDrag")->GetMethod(bar).Assigned()) << "the chart's drag start is hooked";

  auto* ole = Add<qxcontrols::TQXOleControl>("Host");
  qxhost::SetEventText(ole, "OnMouseMove", "OVER()");
  ole->Perform(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(1, 2));
  EXPECT_EQ(Host().Printed.back(), "over Host 1 1 2");
  EXPECT_TRUE(shown.empty()) << shown[0];
}

// The tab and page controls hand OnChanging's Sender as a number, the up-down control as
// an object; what the texts leave in the by-reference arguments comes back.
TEST_F(EventObjects, CommonControlsHandBackPermissionsAndTexts) {
  auto* pages = Add<qxcontrols::TQXPageControl>("Pages");
  auto* spin = Add<qxcontrols::TQXUpDown>("Spin");
  auto* tree = Add<qxcontrols::TQXTreeView>("Tree");
  Host().Sources["EVENTS.PAGING"] = "EVENT Sender, Allow\n? Sender + 1\nAllow = .F.\nRETURN .T.";
  Host().Sources["EVENTS.SPINNING"] = "EVENT Sender, Allow\n? Sender.Name\nAllow = .F.\nRETURN .T.";
  Host().Sources["EVENTS.RENAMED"] = "EVENT Sender, Node, S\nIF S == 'old'\n  S = 'new'\nENDIF\nRETURN .T.";
  Host().Sources["EVENTS.ORDER"] = "EVENT Sender, A, B, Data, Compare\nCompare = -1\nRETURN .T.";
  qxhost::SetEventText(pages, "OnChanging", "PAGING()");
  qxhost::SetEventText(spin, "OnChanging", "SPINNING()");
  qxhost::SetEventText(tree, "OnEdited", "RENAMED()");
  qxhost::SetEventText(tree, "OnCompare", "ORDER()");
  bool allow = true;
  Handler<TTabChangingEvent>(pages, "OnChanging")(pages, allow);
  EXPECT_FALSE(allow);
  allow = true;
  Handler<TUDChangingEvent>(spin, "OnChanging")(spin, allow);
  EXPECT_FALSE(allow);
  std::string text = "old";
  Handler<TTVEditedEvent>(tree, "OnEdited")(tree, nullptr, text);
  EXPECT_EQ(text, "new");
  text = "kept";
  Handler<TTVEditedEvent>(tree, "OnEdited")(tree, nullptr, text);
  EXPECT_EQ(text, "kept");
  int compare = 5;
  Handler<TTVCompareEvent>(tree, "OnCompare")(tree, nullptr, nullptr, 0, compare);
  EXPECT_EQ(compare, -1);
  EXPECT_TRUE(shown.empty()) << shown[0];
  ASSERT_EQ(Host().Printed.size(), 2u);
  EXPECT_EQ(Host().Printed[0], std::to_string(qxhost::ObjectVariant(pages).AsInteger() + 1));
  EXPECT_EQ(Host().Printed[1], "Spin");
}

// A check box that offers a drag object to its OnStartDrag, as a control class of a program
// may: the bound text keeps it or decides otherwise.
class TOfferingCheck : public qxforms::TQXCheck {
 public:
  using TQXCheck::TQXCheck;
  TDragObject* Offer = nullptr;

 protected:
  void DoStartDrag(TDragObject*& DragObject) override {
    DragObject = Offer;
    TQXCheck::DoStartDrag(DragObject);
  }
};

// A text bound to OnStartDrag runs when the control's drag begins and sees its Sender; the
// drag object it leaves (one the program holds) is the Source the targets' texts see, nil
// leaves the control as the Source; anything else is refused and starts no drag.
TEST_F(EventObjects, AStartDragTextDecidesWhatTheTargetsSee) {
  auto* check = Add<TOfferingCheck>("Agree");
  check->SetBounds(10, 10, 80, 20);
  check->SetDragMode(dmAutomatic);
  auto* bin = Add<qxforms::TQXPanel>("Bin");
  bin->SetBounds(300, 200, 100, 80);
  Host().Sources["EVENTS.KEEP"] = "EVENT Sender, DragObject\n? 'start', Sender.Name\nRETURN .T.";
  Host().Sources["EVENTS.FORGET"] = "EVENT Sender, DragObject\n? 'start', Sender.Name\nDragObject = 0\nRETURN .T.";
  Host().Sources["EVENTS.WRONG"] = "EVENT Sender, DragObject\nDragObject = Sender\nRETURN .T.";
  Host().Sources["EVENTS.BINOVER"] =
      "EVENT Sender, Source, X, Y, State, Accept\n? 'over', State, Source == Agree\nRETURN .T.";
  qxhost::SetEventText(bin, "OnDragOver", "BINOVER()");
  form->Show();
  auto drag = [&] {
    Host().Printed.clear();
    check->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    form->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(310, 210));
    form->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(320, 220));
    form->Perform(WM_LBUTTONUP, 0, MAKELPARAM(320, 220));
    EXPECT_FALSE(check->Dragging());
    return Host().Printed;
  };
  TDragObject offered;
  struct Case {
    const char* text;
    TDragObject* offer;
    std::vector<std::string> printed;
  } cases[] = {
      {"KEEP()", nullptr, {"start Agree", "over 0 T", "over 2 T"}},
      {"KEEP()", &offered, {"start Agree", "over 0 F", "over 2 F"}},
      {"FORGET()", &offered, {"start Agree", "over 0 T", "over 2 T"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.offer ? " offered" : ""));
    qxhost::SetEventText(check, "OnStartDrag", c.text);
    check->Offer = c.offer;
    EXPECT_EQ(drag(), c.printed);
  }
  EXPECT_EQ(offered.DragTarget(), bin) << "the drag kept the object it carried up to date";

  // Another object is no drag object: the handler refuses it and the control does not drag.
  qxhost::SetEventText(check, "OnStartDrag", "WRONG()");
  TDragObject* object = &offered;
  EXPECT_THROW(Handler<TStartDragEvent>(check, "OnStartDrag")(check, object), EInvalidCast);
  EXPECT_EQ(object, &offered);
  EXPECT_THROW(check->BeginDrag(false), EInvalidCast);
  EXPECT_FALSE(check->Dragging());
  EXPECT_TRUE(shown.empty()) << shown[0];
}

// The media player's own OnClick (button and DoDefault) comes before the control's.
TEST_F(EventObjects, TheMediaPlayersClickCarriesItsButton) {
  auto* player = Add<qxcontrols::TQXMedia>("Player");
  Host().Sources["EVENTS.PRESSED"] =
      "EVENT Sender, Button, DoDefault\n? Sender.Name, Button\nDoDefault = .F.\nRETURN .T.";
  qxhost::SetEventText(player, "OnClick", "PRESSED()");
  bool doDefault = true;
  Handler<qxcontrols::EMPNotify>(player, "OnClick")(player, qxcontrols::btStop, doDefault);
  EXPECT_FALSE(doDefault);
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"Player 2"}));
}

// The bindings a stored form carries (its "Event Data" section) reach a fresh form's button
// once the form is open, and a mouse click on the button runs the bound text.
TEST_F(EventObjects, AStoredBindingRunsWhenTheButtonIsClicked) {
  auto* button = Add<qxforms::TQXButton>("Save");
  qxhost::SetEventText(button, "OnClick", "STOREDCLICK()");
  TMemoryStream section;
  qxhost::SaveEventSection(form, &section);
  form->Free();
  qxhost::FreeEventObjects();
  form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Events");
  form->SetBounds(0, 0, 640, 480);
  button = Add<qxforms::TQXButton>("Save");
  section.SetPosition(0);
  qxhost::LoadEventSection("Events", form->Kind(), &section);
  qxhost::ApplyPendingBindings(form);
  ASSERT_EQ(qxhost::GetEventText(button, "OnClick"), "STOREDCLICK()");
  Host().Sources["EVENTS.STOREDCLICK"] = "EVENT Sender\n? 'clicked', Sender.Name\nRETURN .T.";
  form->Show();
  button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  button->Perform(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"clicked Save"}));
}

} // namespace
