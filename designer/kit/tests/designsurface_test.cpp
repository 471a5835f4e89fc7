// The design surface on message records: the filter and key tables, selection,
// group moves with snap and clamp, handles, bands, reduction and the next
// selection after a delete.
#include <gtest/gtest.h>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "kit/rtdesign.h"

using namespace qxkit;

namespace {

struct TRefuser : TObject {
  void Refuse(TComponent* C, bool& Allow) {
    if (C->Name() == "Button1") Allow = false;
  }
};

class DesignSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = new TForm(Application, 0);
    form->SetName("Form1");
    form->SetBounds(100, 100, 408, 331);
    panel = Make<TPanel>("Panel1", form, 200, 40, 160, 120);
    b1 = Make<TButton>("Button1", form, 17, 17, 75, 25);
    b2 = Make<TButton>("Button2", form, 17, 65, 75, 25);
    inner = Make<TButton>("Inner1", panel, 9, 9, 60, 20);
    label = Make<TLabel>("Label1", form, 17, 120, 60, 16);
    form->Show();
    d = new TRTDesigner;
    d->SetForm(form);
    d->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
    SetCurrentKeyboardState({});
  }
  void TearDown() override {
    SetCurrentKeyboardState({});
    d->Free();
    form->Free();
    SetPaletteClassHook(nullptr);
  }
  template <class T>
  T* Make(const std::string& name, TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
  }
  LRESULT Send(TControl* c, UINT msg, WPARAM w, int x, int y) { return c->Perform(msg, w, MAKELPARAM(x, y)); }
  void Click(TControl* c, int x = 3, int y = 3, UINT keys = MK_LBUTTON) {
    Send(c, WM_LBUTTONDOWN, keys, x, y);
    Send(c, WM_LBUTTONUP, keys & ~UINT(MK_LBUTTON), x, y);
  }
  // A drag from (x0, y0) of the control to (x1, y1) of the same control's client area.
  void Drag(TControl* c, int x0, int y0, int x1, int y1) {
    Send(c, WM_LBUTTONDOWN, MK_LBUTTON, x0, y0);
    Send(c, WM_MOUSEMOVE, MK_LBUTTON, x0 + 1, y0);
    Send(c, WM_MOUSEMOVE, MK_LBUTTON, x1, y1);
    Send(c, WM_LBUTTONUP, 0, x1, y1);
  }
  std::vector<std::string> Selected() {
    std::vector<TControl*> cs;
    d->Group()->GetControls(cs);
    std::vector<std::string> names;
    for (TControl* c : cs) names.push_back(c->Name());
    return names;
  }
  void Key(WPARAM key, TShiftState shift) {
    SetCurrentKeyboardState(shift);
    form->Perform(WM_KEYDOWN, key, 0);
    SetCurrentKeyboardState({});
  }

  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TButton *b1 = nullptr, *b2 = nullptr, *inner = nullptr;
  TLabel* label = nullptr;
  TRTDesigner* d = nullptr;
};

TEST_F(DesignSurface, FilterTakesDesignMessagesAndPassesTheRest) {
  struct Case {
    UINT Msg;
    bool Taken;
  } cases[] = {
      {WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, true},      {WM_MOUSEMOVE, true},     {WM_RBUTTONDBLCLK, true},
      {WM_MBUTTONDOWN, true}, {WM_MBUTTONUP, true},      {WM_MBUTTONDBLCLK, true}, {WM_KEYDOWN, true},
      {WM_CHAR, false},       {WM_SETFOCUS, false},      {WM_KILLFOCUS, false},    {WM_PAINT, false},
      {WM_SIZE, false},       {CM_SHOWINGCHANGED, true}, {CM_MOUSEENTER, true},
  };
  for (const Case& c : cases) {
    TMessage m{c.Msg, 0, MAKELPARAM(2, 2), 0};
    EXPECT_EQ(d->IsDesignMsg(b2, m), c.Taken) << std::hex << c.Msg;
  }
  // Kit handles are never taken.
  THotspot* handle = d->Group()->Handles->Handle(0);
  TMessage m{WM_LBUTTONDOWN, MK_LBUTTON, 0, 0};
  EXPECT_FALSE(d->IsDesignMsg(handle, m));
}

TEST_F(DesignSurface, ClicksSelectAndShiftClicksAddAndRemove) {
  Click(b1);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Button1"});
  EXPECT_EQ(d->Group()->Current, b1);
  Click(b2, 3, 3, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Button1", "Button2"}));
  Click(b1, 3, 3, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Button2"});
  // Shift+click on the only selected control keeps it.
  Click(b2, 3, 3, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Button2"});
  // A click on a graphic control selects it through its parent window's message.
  Click(form, label->Left() + 2, label->Top() + 2);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Label1"});
  // A click on the form empties the selection; the form is current.
  Click(form, 380, 280);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(d->Group()->Current, form);
  // Without doGroup a second control is refused.
  d->DesignOperations.Exclude(qxfw::doGroup);
  Click(b1);
  Click(b2, 3, 3, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Button1"});
}

TEST_F(DesignSurface, SelectQueryRefusesAndSelectAllTakesOnlyTheFirstWithoutGroup) {
  d->DesignOperations.Exclude(qxfw::doGroup);
  d->SelectAll();
  EXPECT_EQ(Selected().size(), 1u);
  d->DesignOperations.Include(qxfw::doGroup);
  d->SelectAll();
  EXPECT_EQ(Selected().size(), 5u);
}

TEST_F(DesignSurface, KeyTableStepsByOnePixelIgnoringTheGrid) {
  d->SetSnapToGrid(true);
  Click(b1);
  Click(b2, 3, 3, MK_LBUTTON | MK_SHIFT);
  b2->SetAlign(alNone);
  d->LockedControls = {b2}; // keyboard steps move locked controls too
  struct Case {
    WPARAM Key;
    TShiftState Shift;
    TRect B1; // left, top, width, height after the key
  } cases[] = {
      {VK_LEFT, {}, TRect(17, 17, 75, 25)},         {VK_RIGHT, {ssCtrl}, TRect(18, 17, 75, 25)},
      {VK_DOWN, {ssCtrl}, TRect(18, 18, 75, 25)},   {VK_UP, {ssCtrl, ssShift}, TRect(18, 17, 75, 25)},
      {VK_RIGHT, {ssShift}, TRect(18, 17, 76, 25)}, {VK_UP, {ssShift}, TRect(18, 17, 76, 24)},
  };
  for (const Case& c : cases) {
    Key(c.Key, c.Shift);
    EXPECT_EQ(b1->Left(), c.B1.Left);
    EXPECT_EQ(b1->Top(), c.B1.Top);
    EXPECT_EQ(b1->Width(), c.B1.Right);
    EXPECT_EQ(b1->Height(), c.B1.Bottom);
  }
  EXPECT_EQ(b2->Left(), 18); // the locked one went along
  EXPECT_TRUE(d->GetModified());
  // Shift+Right on a right-aligned control moves its left edge and narrows it.
  d->Group()->SelectOnly(panel);
  panel->SetAlign(alRight);
  int l = panel->Left(), w = panel->Width();
  Key(VK_RIGHT, {ssShift});
  EXPECT_EQ(panel->Left(), l + 1);
  EXPECT_EQ(panel->Width(), w - 1);
}

TEST_F(DesignSurface, GroupMoveSnapsAndStaysInsideTheParent) {
  d->SetSnapToGrid(true);
  Click(b1);
  Click(b2, 3, 3, MK_LBUTTON | MK_SHIFT);
  // Dragged 21 right and 11 down: the outlines move in grid steps (16, 8).
  Drag(b1, 10, 10, 31, 21);
  EXPECT_EQ(b1->Left(), 17 + 24);
  EXPECT_EQ(b1->Top(), 17 + 16);
  EXPECT_EQ(b2->Left(), 17 + 24);
  EXPECT_EQ(b2->Top(), 65 + 16);
  EXPECT_TRUE(d->GetModified());
  // Far past the right and bottom: the mouse point is clipped to the parent's client area.
  d->SetModified(false);
  int cw = form->ClientWidth(), ch = form->ClientHeight();
  // The press point (51, 43) snaps to (49, 41); the mouse stops at the client's corner.
  Drag(b1, 10, 10, 2000, 2000);
  EXPECT_EQ(b1->Left(), 41 + cw - 49);
  EXPECT_EQ(b1->Top(), 33 + ch - 41);
  EXPECT_EQ(b2->Left(), 41 + cw - 49);
}

TEST_F(DesignSurface, ASelectedPanelDropsAControlInsideItBeforeAMove) {
  d->Group()->SelectOnly(inner);
  d->Group()->AddControl(panel);
  ASSERT_EQ(Selected(), (std::vector<std::string>{"Inner1", "Panel1"}));
  Drag(panel, 100, 100, 116, 100);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Panel1"});
  EXPECT_EQ(panel->Left(), 216);
  EXPECT_EQ(inner->Left(), 9);
}

TEST_F(DesignSurface, ReductionKeepsOneLevel) {
  struct Case {
    std::vector<TControl*> Entries;
    TControl* Current;
    std::vector<std::string> Kept;
  } cases[] = {
      {{b1, b2}, b2, {"Button1", "Button2"}},          // siblings stay
      {{panel, inner}, panel, {"Panel1"}},             // a control inside the current container goes
      {{inner, panel}, inner, {"Panel1"}},             // the container wins over a control inside it
      {{b1, inner}, inner, {"Inner1"}},                // another level goes
      {{b1, inner, panel}, b1, {"Button1", "Panel1"}}, // from the form's level
  };
  for (const Case& c : cases) {
    d->Group()->Clear();
    for (TControl* x : c.Entries) d->Group()->AddControl(x);
    d->Group()->Current = c.Current;
    d->Group()->ReduceToOneLevel();
    EXPECT_EQ(Selected(), c.Kept);
  }
}

TEST_F(DesignSurface, HandlesAreTheTableSizeFlipAndSnap) {
  // The places and the fixed opposite of each handle.
  const int L = 10, T = 20, W = 40, H = 30;
  TPoint expected[8] = {{8, 18}, {28, 18}, {48, 18}, {8, 33}, {48, 33}, {8, 48}, {28, 48}, {48, 48}};
  for (int i = 0; i < 8; ++i) {
    TPoint p = HotspotPlace(i, L, T, W, H);
    EXPECT_EQ(p.X, expected[i].X) << i;
    EXPECT_EQ(p.Y, expected[i].Y) << i;
    EXPECT_EQ(HotspotTable()[size_t(HotspotTable()[size_t(i)].Opposite)].Opposite, i);
  }
  Click(b1);
  THotspots* hs = d->Group()->Handles;
  ASSERT_EQ(hs->Control(), b1);
  ASSERT_TRUE(hs->Visible());
  auto dragHandle = [&](int index, TPoint to) {
    THotspot* h = hs->Handle(index);
    TPoint start{2, 2};
    h->Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam(start));
    TPoint local = h->ScreenToClient(form->ClientToScreen(to));
    h->Perform(WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(local));
    local = h->ScreenToClient(form->ClientToScreen(to));
    h->Perform(WM_LBUTTONUP, 0, PointToLParam(local));
  };
  // The right-middle handle changes only the width.
  dragHandle(4, {120, 5});
  EXPECT_EQ(b1->Left(), 17);
  EXPECT_EQ(b1->Top(), 17);
  EXPECT_EQ(b1->Width(), 120 - 17);
  EXPECT_EQ(b1->Height(), 25);
  // The bottom-right corner across the top-left one flips the rectangle.
  dragHandle(7, {5, 7});
  EXPECT_EQ(b1->Left(), 5);
  EXPECT_EQ(b1->Top(), 7);
  EXPECT_EQ(b1->Width(), 17 - 5);
  EXPECT_EQ(b1->Height(), 17 - 7);
  EXPECT_TRUE(d->GetModified());
  // With snapping the corners land on grid dots and the size is one more.
  d->SetSnapToGrid(true);
  b1->SetBounds(17, 17, 75, 25);
  hs->ShowHandles();
  dragHandle(7, {106, 58});
  EXPECT_EQ(b1->Left(), 17);
  EXPECT_EQ(b1->Top(), 17);
  EXPECT_EQ(b1->Width(), 105 - 17 + 1);
  EXPECT_EQ(b1->Height(), 57 - 17 + 1);
  // The mouse may leave the parent by two pixels at most.
  dragHandle(7, {5000, 5000});
  EXPECT_LE(b1->Left() + b1->Width(), form->ClientWidth() + 2 + 8);
  // A locked control's handles are grey and never start a drag.
  d->LockedControls = {b1};
  hs->SetControl(b1);
  EXPECT_TRUE(hs->Handle(0)->Grey());
  int w = b1->Width();
  dragHandle(4, {300, 5});
  EXPECT_EQ(b1->Width(), w);
}

TEST_F(DesignSurface, PickBandTakesControlsStrictlyInsideEitherWay) {
  Click(b1);
  // From the form's empty area: a band around Button1 and Button2 but only half of the label.
  auto band = [&](TPoint a, TPoint b) {
    Send(form, WM_LBUTTONDOWN, MK_LBUTTON, a.X, a.Y);
    Send(form, WM_MOUSEMOVE, MK_LBUTTON, a.X + 1, a.Y + 1);
    Send(form, WM_MOUSEMOVE, MK_LBUTTON, b.X, b.Y);
    Send(form, WM_LBUTTONUP, 0, b.X, b.Y);
  };
  band({5, 5}, {120, 128});
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Button1", "Button2"}));
  d->Group()->Clear();
  band({120, 128}, {5, 5});
  EXPECT_EQ(Selected(), (std::vector<std::string>{"Button1", "Button2"}));
  // Touching the edge is not inside.
  band({17, 17}, {93, 43});
  EXPECT_TRUE(Selected().empty());
  band({16, 16}, {93, 43});
  EXPECT_EQ(Selected(), std::vector<std::string>{"Button1"});
}

TEST_F(DesignSurface, DeleteSelectsTheNextControl) {
  // The only selected control inside a panel: no sibling left, so the last other control of the form.
  d->Group()->SelectOnly(inner);
  Key(VK_DELETE, {});
  EXPECT_EQ(form->FindComponent("Inner1"), nullptr);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Label1"});
  EXPECT_TRUE(d->GetModified());
  // A refused component stays and stays selected.
  d->Group()->SelectOnly(b1);
  d->Group()->AddControl(b2);
  TRefuser refuser;
  d->OnCanDelete = qxfw::TDesignerQueryEvent::Bind<&TRefuser::Refuse>(&refuser);
  Key(VK_DELETE, {});
  EXPECT_NE(form->FindComponent("Button1"), nullptr);
  EXPECT_EQ(form->FindComponent("Button2"), nullptr);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Button1"});
}

TEST_F(DesignSurface, DottedNamesFindComponentsOfLinkedForms) {
  auto* other = new TForm(Application, 0);
  other->SetName("Customers");
  auto* edit = new TEdit(other);
  edit->SetName("Edit1");
  auto* same = new TEdit(form);
  same->SetName("Edit1");
  qxfw::LinkDesignerForm(d, other, true);
  EXPECT_EQ(d->GetComponent("customers.EDIT1"), edit);
  EXPECT_EQ(d->GetComponent("Edit1"), same);
  EXPECT_EQ(d->GetComponent("Nobody.Edit1"), nullptr);
  EXPECT_EQ(d->GetComponentName(edit), "Customers.Edit1");
  std::vector<std::string> names;
  d->GetComponentNames(TEdit::StaticClass(), [&](const std::string& n) { names.push_back(n); });
  EXPECT_EQ(names, (std::vector<std::string>{"Edit1", "Customers.Edit1"}));
  qxfw::LinkDesignerForm(d, other, false);
  other->Free();
}

TEST_F(DesignSurface, PaletteClickPlacesADefaultSizedControlOnTheGrid) {
  d->SetSnapToGrid(true);
  int asked = 0;
  SetPaletteClassHook([&]() -> TClass { return asked++ == 0 ? TEdit::StaticClass() : nullptr; });
  // A click without a drag: the class's default size at the snapped point.
  Send(form, WM_LBUTTONDOWN, MK_LBUTTON, 51, 203);
  Send(form, WM_LBUTTONUP, 0, 51, 203);
  TComponent* made = form->FindComponent("Edit0");
  ASSERT_NE(made, nullptr);
  auto* edit = static_cast<TEdit*>(made);
  EXPECT_EQ(edit->Left(), 49);
  EXPECT_EQ(edit->Top(), 201);
  EXPECT_EQ(Selected(), std::vector<std::string>{"Edit0"});
  EXPECT_TRUE(d->GetModified());
}

} // namespace
