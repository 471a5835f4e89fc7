/*
 * Lines up, spreads or centres the controls selected in the designer, with a separate choice for
 * each axis. The OK button collects the selection and the locked names, then AlignList handles the
 * horizontal choice and after it the vertical one. For each, ReferenceValue derives a coordinate
 * from the controls that share the first control's parent, and ApplyAlignment or SpaceEqually
 * moves controls to suit. LockedNames must be filled before AlignList runs, because Eligible reads
 * it at each step. The moved flags passed back decide whether the designer is told of a change.
 */
#include "kit/align.h"

#include <algorithm>

#include "rtl/contnrs.h"
#include "kit/ctrlcore.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TFrmAlignment, "Align")

namespace {

int PosOf(TControl* C, int Axis) { return Axis == axHorizontal ? C->Left() : C->Top(); }
int SizeOf(TControl* C, int Axis) { return Axis == axHorizontal ? C->Width() : C->Height(); }

// Moves the control on the axis; answers whether it moved.
bool MoveTo(TControl* C, int Axis, int Value) {
  // A control already in place counts as not moved, so an alignment without effect does not mark
  // the form as modified.
  if (PosOf(C, Axis) == Value) return false;
  if (Axis == axHorizontal)
    C->SetLeft(Value);
  else
    C->SetTop(Value);
  return true;
}

// The parent of the first control of the list: the group the reference values come from.
TWinControl* FirstParent(const std::vector<TComponent*>& List) {
  // Components that are not controls are passed over, but a locked control still decides the
  // group. The result is null if there is no control or the first one has no parent.
  for (TComponent* c : List)
    if (auto* control = dynamic_cast<TControl*>(c)) return control->Parent();
  return nullptr;
}

} // namespace

TFrmAlignment::TFrmAlignment(TComponent* AOwner) : TRTForm(AOwner) {
  // No name: the window frees itself after its close message, so the next one may meet it.
  SetCaption("Alignment");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(284);
  SetClientHeight(195);
  struct TGroup {
    TRadioGroup** Group;
    const char* Name;
    const char* Caption;
    int Left;
    const char* Near;
    const char* Far;
  } groups[] = {{&RadioGroupHor, "RadioGroupHor", "Horizontal", 8, "Left Sides", "Right Sides"},
                {&RadioGroupVer, "RadioGroupVer", "Vertical", 144, "Tops", "Bottom"}};
  for (TGroup& g : groups) {
    auto* group = new TRadioGroup(this);
    group->SetName(g.Name);
    group->SetParent(this);
    group->SetBounds(g.Left, 8, 130, 144);
    group->SetCaption(g.Caption);
    // The order of the items is binding: AlignList compares ItemIndex directly with the ac
    // constants.
    for (const char* item : {"No Change", g.Near, "Centers", g.Far, "Space Equally", "Window Center"})
      group->Items()->Add(item);
    group->SetItemIndex(0);
    *g.Group = group;
  }
  BtnOK = new TRTBitBtn(this);
  BtnOK->SetName("BtnOK");
  BtnOK->SetParent(this);
  BtnOK->SetBounds(118, 162, 75, 26);
  BtnOK->SetKind(bkOK);
  BtnOK->OnClick = TNotifyEvent::Bind<&TFrmAlignment::BtnOKClick>(this);
  BtnCancel = new TRTBitBtn(this);
  BtnCancel->SetName("BtnCancel");
  BtnCancel->SetParent(this);
  BtnCancel->SetBounds(199, 162, 75, 26);
  BtnCancel->SetKind(bkCancel);
  BtnCancel->OnClick = TNotifyEvent::Bind<&TFrmAlignment::BtnCancelClick>(this);
}

void TFrmAlignment::DoClose(TCloseAction& Action) {
  TRTForm::DoClose(Action);
  // Set after the inherited call, so that it overrides whatever action was chosen there.
  Action = caFree;
}

// Passing this test also proves that the component is a TControl, which is why callers use
// static_cast afterwards. Names are compared exactly, case included.
bool TFrmAlignment::Eligible(TComponent* C) const {
  return dynamic_cast<TControl*>(C) &&
         std::find(LockedNames.begin(), LockedNames.end(), C->Name()) == LockedNames.end();
}

// Near sides give the smallest position, centers and far sides the greatest. For controls at 10
// with width 20 and at 40 with width 30, the results are 10, 55 and 70. Since -1 may also be a
// real position, callers ask HasReference first for these choices.
int TFrmAlignment::ReferenceValue(const std::vector<TComponent*>& List, int Choice, int Axis) const {
  TWinControl* parent = FirstParent(List);
  if (List.empty()) return -1;
  if (Choice == acWindowCenter) {
    if (!parent) return -1;
    // A form is measured by its client area, another parent by its full size; a client width of
    // 284 gives 142.
    bool form = dynamic_cast<TCustomForm*>(parent) != nullptr;
    if (Axis == axHorizontal) return (form ? parent->ClientWidth() : parent->Width()) / 2;
    return (form ? parent->ClientHeight() : parent->Height()) / 2;
  }
  bool found = false;
  int value = -1;
  for (TComponent* c : List) {
    if (!Eligible(c)) continue;
    auto* control = static_cast<TControl*>(c);
    if (control->Parent() != parent) continue;
    int pos = PosOf(control, Axis), size = SizeOf(control, Axis);
    int v = Choice == acNearSides ? pos : Choice == acCenters ? pos + size / 2 : pos + size;
    if (!found || (Choice == acNearSides ? v < value : v > value)) value = v;
    found = true;
  }
  return found ? value : -1;
}

// Side and center choices move each eligible control, whatever its parent. Window center stays
// within the first parent's group and shifts it as a block, keeping the distances inside it.
bool TFrmAlignment::ApplyAlignment(const std::vector<TComponent*>& List, int Value, int Axis, int Choice) {
  TWinControl* parent = FirstParent(List);
  int offset = 0;
  if (Choice == acWindowCenter) {
    // The bounding box of the first parent's group, locked controls included, centred on Value.
    bool any = false;
    int low = 0, high = 0;
    for (TComponent* c : List) {
      auto* control = dynamic_cast<TControl*>(c);
      if (!control || control->Parent() != parent) continue;
      int pos = PosOf(control, Axis), end = pos + SizeOf(control, Axis);
      low = any ? std::min(low, pos) : pos;
      high = any ? std::max(high, end) : end;
      any = true;
    }
    if (!any) return false;
    // For a group reaching from 10 to 70 and a Value of 142, the offset is 142 - 10 - 30 = 102, so
    // the group ends up from 112 to 172.
    offset = Value - low - (high - low) / 2;
  }
  bool moved = false;
  for (TComponent* c : List) {
    if (!Eligible(c)) continue;
    auto* control = static_cast<TControl*>(c);
    int size = SizeOf(control, Axis);
    switch (Choice) {
      case acNearSides: moved |= MoveTo(control, Axis, Value); break;
      case acCenters: moved |= MoveTo(control, Axis, Value - size / 2); break;
      case acFarSides: moved |= MoveTo(control, Axis, Value - size); break;
      case acWindowCenter:
        if (control->Parent() == parent) moved |= MoveTo(control, Axis, PosOf(control, Axis) + offset);
        break;
      default: break;
    }
  }
  return moved;
}

// Spreads the near edges in n equal steps from Low, keeping the controls' present order. With Low
// 10, High 70 and three controls they land at 10, 30 and 50; High itself is not used as a
// position. Multiplying before dividing keeps rounding errors from adding up, and an empty list
// never reaches the division.
bool TFrmAlignment::SpaceEqually(const std::vector<TComponent*>& List, int Low, int Axis, int High) {
  TWinControl* parent = FirstParent(List);
  std::vector<TControl*> sorted;
  for (TComponent* c : List) {
    if (!Eligible(c)) continue;
    auto* control = static_cast<TControl*>(c);
    if (control->Parent() != parent) continue;
    int pos = PosOf(control, Axis);
    // Of two controls at the same position, the one later in the list goes first.
    auto at = std::find_if(sorted.begin(), sorted.end(), [&](TControl* s) { return PosOf(s, Axis) >= pos; });
    sorted.insert(at, control);
  }
  bool moved = false;
  const int n = int(sorted.size());
  for (int k = 0; k < n; ++k) moved |= MoveTo(sorted[size_t(k)], Axis, Low + (k * (High - Low)) / n);
  return moved;
}

// Uses the same conditions as the loop in ReferenceValue, so true means that its result is a real
// coordinate. Keep the two in step.
bool TFrmAlignment::HasReference(const std::vector<TComponent*>& List) const {
  TWinControl* parent = FirstParent(List);
  return std::any_of(List.begin(), List.end(),
                     [&](TComponent* c) { return Eligible(c) && static_cast<TControl*>(c)->Parent() == parent; });
}

bool TFrmAlignment::AlignList(const std::vector<TComponent*>& List) {
  bool moved = false;
  const std::pair<int, int> steps[] = {{axHorizontal, RadioGroupHor->ItemIndex()},
                                       {axVertical, RadioGroupVer->ItemIndex()}};
  for (auto [axis, choice] : steps) {
    switch (choice) {
      case acNearSides:
      case acCenters:
      case acFarSides:
        // Without an eligible control beside the first one there is nothing to line up with
        // (-1 is then no position).
        if (HasReference(List)) moved |= ApplyAlignment(List, ReferenceValue(List, choice, axis), axis, choice);
        break;
      case acSpaceEqually:
        // Both bounds are worked out before SpaceEqually moves anything.
        if (HasReference(List))
          moved |=
              SpaceEqually(List, ReferenceValue(List, acNearSides, axis), axis, ReferenceValue(List, acFarSides, axis));
        break;
      case acWindowCenter: {
        int value = ReferenceValue(List, choice, axis);
        if (value != -1) moved |= ApplyAlignment(List, value, axis, choice);
        break;
      }
      default: break;
    }
  }
  return moved;
}

void TFrmAlignment::BtnOKClick(TObject*) {
  if (Designer) {
    // The list does not own its items, so the selected components survive it.
    TComponentList selection(false);
    Designer->GetSelections(&selection);
    std::vector<TComponent*> list;
    for (int i = 0; i < selection.Count(); ++i) list.push_back(selection.Items(i));
    LockedNames.clear();
    GetLockNames(Designer->Form(), LockedNames);
    // The designer hears of the moves, so that the form is saved with them.
    if (AlignList(list)) Designer->Modified();
    LockedNames.clear();
  }
  Close();
}

void TFrmAlignment::BtnCancelClick(TObject*) { Close(); }

} // namespace qxkit
