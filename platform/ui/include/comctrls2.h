// Progress bars and track bars, drawn by the control itself, driven by their window messages.
#pragma once
#include <memory>
#include <vector>

#include "comctrls.h"

// Progress bar messages.
enum : UINT {
  PBM_SETRANGE = WM_USER + 1,
  PBM_SETPOS = WM_USER + 2,
  PBM_DELTAPOS = WM_USER + 3,
  PBM_SETSTEP = WM_USER + 4,
  PBM_STEPIT = WM_USER + 5,
  PBM_SETRANGE32 = WM_USER + 6,
  PBM_GETRANGE = WM_USER + 7,
  PBM_GETPOS = WM_USER + 8,
};

// Track bar messages.
enum : UINT {
  TBM_GETPOS = WM_USER,
  TBM_GETRANGEMIN = WM_USER + 1,
  TBM_GETRANGEMAX = WM_USER + 2,
  TBM_SETPOS = WM_USER + 5,
  TBM_SETRANGE = WM_USER + 6,
  TBM_SETRANGEMIN = WM_USER + 7,
  TBM_SETRANGEMAX = WM_USER + 8,
  TBM_SETTICFREQ = WM_USER + 20,
  TBM_SETPAGESIZE = WM_USER + 21,
  TBM_GETPAGESIZE = WM_USER + 22,
  TBM_SETLINESIZE = WM_USER + 23,
  TBM_GETLINESIZE = WM_USER + 24,
};

QX_ENUM(TProgressBarOrientation, pbHorizontal, pbVertical);

class TProgressBar : public TCustomControl {
  QX_CLASS(TProgressBar, TCustomControl)
  explicit TProgressBar(TComponent* AOwner);
  int Min() const { return FMin; }
  void SetMin(int V) { SetParams(V, FMax); }
  int Max() const { return FMax; }
  void SetMax(int V) { SetParams(FMin, V); }
  int Position() const { return FPosition; }
  void SetPosition(int V);
  int Step() const { return FStep; }
  void SetStep(int V) { FStep = V; }
  TProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TProgressBarOrientation V);
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool V);
  void SetParams(int AMin, int AMax);
  void StepIt();
  void StepBy(int Delta);
  // The filled part of the client area for the current position.
  TRect BarRect() const;

 protected:
  void DefaultHandler(TMessage& M) override;
  void Paint() override;

 private:
  int FMin = 0, FMax = 100, FPosition = 0, FStep = 10;
  TProgressBarOrientation FOrientation = pbHorizontal;
  bool FSmooth = false;
};

QX_ENUM(TTrackBarOrientation, trHorizontal, trVertical);
QX_ENUM(TTickMark, tmBottomRight, tmTopLeft, tmBoth);
QX_ENUM(TTickStyle, tsNone, tsAuto, tsManual);

class TTrackBar : public TCustomControl {
  QX_CLASS(TTrackBar, TCustomControl)
  explicit TTrackBar(TComponent* AOwner);
  int Min() const { return FMin; }
  void SetMin(int V);
  int Max() const { return FMax; }
  void SetMax(int V);
  int Position() const { return FPosition; }
  void SetPosition(int V);
  int Frequency() const { return FFrequency; }
  void SetFrequency(int V);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int V) { FLineSize = V; }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int V) { FPageSize = V; }
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation V);
  TTickMark TickMarks() const { return FTickMarks; }
  void SetTickMarks(TTickMark V) {
    FTickMarks = V;
    Invalidate();
  }
  TTickStyle TickStyle() const { return FTickStyle; }
  void SetTickStyle(TTickStyle V) {
    FTickStyle = V;
    Invalidate();
  }
  // Positions that carry a tick mark (both ends and every Frequency-th in between).
  std::vector<int> Ticks() const;
  TNotifyEvent OnChange;

 protected:
  void DefaultHandler(TMessage& M) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Changed() override;
  void Paint() override;

 private:
  void Move(int V); // as the user moved it: clamps and reports a change
  int PosFromPoint(int X, int Y) const;
  int FMin = 0, FMax = 10, FPosition = 0, FFrequency = 1, FLineSize = 1, FPageSize = 2;
  TTrackBarOrientation FOrientation = trHorizontal;
  TTickMark FTickMarks = tmBottomRight;
  TTickStyle FTickStyle = tsAuto;
};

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

// A pair of arrow buttons that steps a number, shown in an associated control's text.
class TUpDown : public TCustomControl {
  QX_CLASS(TUpDown, TCustomControl)
  explicit TUpDown(TComponent* AOwner);
  ~TUpDown() override;
  TWinControl* Associate() const { return FAssociate; }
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
  void UpdateAssociate();
  // Up and Down in the associate step the position while ArrowKeys is set.
  struct TArrowHook : TControlHook {
    TUpDown* Owner = nullptr;
    void HookMessage(TControl* Control, TMessage& Message, const std::function<void(TMessage&)>& Next) override;
  } FArrowHook;
  TWinControl* FAssociate = nullptr;
  TUDAlignButton FAlignButton = udRight;
  bool FArrowKeys = true, FThousands = true, FWrap = false;
  int FMin = 0, FMax = 100, FIncrement = 1, FPosition = 0;
  TUDOrientation FOrientation = udVertical;
};

class TPageControl;
QX_EVENT(TTabChangingEvent, void(TObject* Sender, bool& AllowChange));

// One page of a page control; the control shows one page at a time.
class TTabSheet : public TCustomControl {
  QX_CLASS(TTabSheet, TCustomControl)
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  void BeforeDestruction() override;
  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* V);
  int PageIndex() const;
  void SetPageIndex(int V);
  // The position of the page's tab among the visible tabs, -1 when its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool V);
  // Whether the sheet has a tab now: on a page control and TabVisible.
  bool TabShowing() const { return FPageControl && FTabVisible; }
  void SetParent(TWinControl* AParent) override;

 private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
};

class TPageControl : public TCustomControl {
  QX_CLASS(TPageControl, TCustomControl)
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  void BeforeDestruction() override;
  int PageCount() const { return int(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* V);
  int ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }
  void SetActivePageIndex(int V);
  // The index of the active page's tab among the visible tabs.
  int TabIndex() const { return FActivePage ? FActivePage->TabIndex() : -1; }
  void SetTabIndex(int V);
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  void SelectNextPage(bool GoForward);
  // The tab of a visible tab index, in client coordinates; empty when there is none.
  TRect TabRect(int TabIdx);
  std::vector<std::string> TabCaptions() const; // captions of the shown tabs, in order
  void AdjustClientRect(TRect& Rect) override;
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void Loaded() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  friend class TTabSheet;
  bool CanChange();
  void Change() {
    if (OnChange) OnChange(this);
  }
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void ShowActive();
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

// A row of tabs without pages: the program shows what the selected tab stands for.
class TTabControl : public TCustomControl {
  QX_CLASS(TTabControl, TCustomControl)
  explicit TTabControl(TComponent* AOwner);
  ~TTabControl() override;
  TStrings* Tabs() const;
  void SetTabs(TStrings* V);
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int V);
  TRect TabRect(int Index);
  std::vector<std::string> TabCaptions() const;
  void AdjustClientRect(TRect& Rect) override;
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Paint() override;

 private:
  void Select(int Index); // the user's choice: asks, then reports
  void TabsChanged(TObject* Sender);
  std::unique_ptr<TStringList> FTabs;
  int FTabIndex = -1;
};
