// Up-down (spin) buttons that step a number shown in an associated control.
#pragma once
#include <memory>
#include <vector>

#include "ui/imglist.h"
#include "ui/stdctrls.h"

// Up-down (spin) button messages.
enum : UINT {
  UDM_SETRANGE = WM_USER + 101,
  UDM_GETRANGE = WM_USER + 102,
  UDM_SETPOS = WM_USER + 103,
  UDM_GETPOS = WM_USER + 104,
  UDM_SETBUDDY = WM_USER + 105,
  UDM_GETBUDDY = WM_USER + 106,
  UDM_SETRANGE32 = WM_USER + 111,
  UDM_GETRANGE32 = WM_USER + 112,
};

QX_ENUM(TUDAlignButton, udLeft, udRight);
QX_ENUM(TUDOrientation, udHorizontal, udVertical);
QX_ENUM(TUDBtnType, btNext, btPrev);
QX_EVENT(TUDClickEvent, void(TObject* Sender, TUDBtnType Button));
QX_EVENT(TUDChangingEvent, void(TObject* Sender, bool& AllowChange));

// A pair of arrow buttons that steps a number, shown in an associated control's text; publishes
// nothing (TUpDown and the family's up-down publish).
class TCustomUpDown : public TCustomControl {
  QX_CLASS(TCustomUpDown, TCustomControl)
  explicit TCustomUpDown(TComponent* AOwner);
  ~TCustomUpDown() override;
  TWinControl* Associate() const { return FAssociate; }
  // A control that another up-down on its parent already has raises "%s is already associated
  // with %s"; one on another parent, an up-down or a data-aware edit or memo (a class named
  // "TDBEdit" or "TDBMemo" among its ancestors) is not attached, leaving none.
  void SetAssociate(TWinControl* V);
  TUDAlignButton AlignButton() const { return FAlignButton; }
  void SetAlignButton(TUDAlignButton V) { FAlignButton = V; }
  bool ArrowKeys() const { return FArrowKeys; }
  void SetArrowKeys(bool V) { FArrowKeys = V; }
  int Min() const { return FMin; }
  void SetMin(int V) {
    FMin = V;
    SetPosition(FPosition);
  }
  int Max() const { return FMax; }
  void SetMax(int V) {
    FMax = V;
    SetPosition(FPosition);
  }
  int Increment() const { return FIncrement; }
  void SetIncrement(int V) { FIncrement = V; }
  int Position() const { return FPosition; }
  void SetPosition(int V);
  TUDOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TUDOrientation V);
  bool Thousands() const { return FThousands; }
  void SetThousands(bool V) {
    FThousands = V;
    UpdateAssociate();
  }
  bool Wrap() const { return FWrap; }
  void SetWrap(bool V) { FWrap = V; }
  // Steps as a press of the button would: OnChanging may refuse, then OnClick follows.
  void Press(TUDBtnType Button);
  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;

 protected:
  void DefaultHandler(TMessage& M) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void Paint() override;

 private:
  bool CanAssociate(TWinControl* V) const;
  void UpdateAssociate();
  // Up and Down in the associate step the position while ArrowKeys is set.
  struct TArrowHook : TControlHook {
    TCustomUpDown* Owner = nullptr;
    void HookMessage(TControl* Control, TMessage& Message, const std::function<void(TMessage&)>& Next) override;
  } FArrowHook;
  TWinControl* FAssociate = nullptr;
  TUDAlignButton FAlignButton = udRight;
  bool FArrowKeys = true, FThousands = true, FWrap = false;
  int FMin = 0, FMax = 100, FIncrement = 1, FPosition = 0;
  TUDOrientation FOrientation = udVertical;
};

class TUpDown : public TCustomUpDown {
  QX_CLASS(TUpDown, TCustomUpDown)
  explicit TUpDown(TComponent* AOwner) : TCustomUpDown(AOwner) {}
};
