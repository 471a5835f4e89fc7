// Controls: TControl, TWinControl, TGraphicControl, TCustomControl and the
// message path every control shares (hooks, design routing, dispatch by number).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/graphics.h"
#include "ui/messages.h"
#include "rtl/classes.h"

class TControl;
class TCustomImageList;
class TWinControl;
class TCustomForm;
struct TWidgetBridge; // the window-system side of a windowed control (qt/)

QX_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient);
QX_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
        csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
        csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents);
QX_SET(TControlStyle, TControlStyleItem);
QX_ENUM(TControlStateItem, csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing,
        csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking);
QX_SET(TControlState, TControlStateItem);

using TCursor = int16_t;
PTypeInfo TypeInfo_TCursor();
PTypeInfo TypeInfo_TCaption();
PTypeInfo TypeInfo_TTabOrder();
enum : TCursor {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSize = -22,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
};
// Cursor names as forms store them ("crHourGlass").
bool IdentToCursor(const std::string& ident, int& cursor);
bool CursorToIdent(int cursor, std::string& ident);

QX_EVENT(TMouseEvent, void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y));
QX_EVENT(TMouseMoveEvent, void(TObject* Sender, TShiftState Shift, int X, int Y));
QX_EVENT(TKeyEvent, void(TObject* Sender, uint16_t& Key, TShiftState Shift));
QX_EVENT(TKeyPressEvent, void(TObject* Sender, char& Key));
QX_EVENT(TContextPopupEvent, void(TObject* Sender, TPoint MousePos, bool& Handled));

// Drag and drop notifications (the source is the object being dragged).
QX_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove);
QX_EVENT(TDragOverEvent, void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept));
QX_EVENT(TDragDropEvent, void(TObject* Sender, TObject* Source, int X, int Y));
QX_EVENT(TEndDragEvent, void(TObject* Sender, TObject* Target, int X, int Y));

// What a drag carries in place of the dragged control: a source's OnStartDrag may hand one
// out, and the targets then see it as the Source of DragOver and DragDrop. The drag never
// owns it: whoever made it frees it after the drag (OnEndDrag). While the drag runs it
// holds the mouse's screen point and the control under it.
class TDragObject : public TObject {
  QX_CLASS(TDragObject, TObject)
  TDragObject() = default;
  TPoint DragPos() const { return FDragPos; }
  TControl* DragTarget() const { return FDragTarget; }

 private:
  friend struct TDragObjectAccess;
  TPoint FDragPos{};
  TControl* FDragTarget = nullptr;
};
QX_EVENT(TStartDragEvent, void(TObject* Sender, TDragObject*& DragObject));
// dmAutomatic: a left press starts dragging the control; dmManual: only BeginDrag does.
QX_ENUM(TDragMode, dmManual, dmAutomatic);

// A hook in front of a control's own message handling, in place of window
// subclassing. Hooks run newest first; each decides whether the message goes on
// (Next) and may act before and after. Removal is by identity, in any order.
class TControlHook {
 public:
  virtual ~TControlHook() = default;
  // Call Next(Message) to pass the message on; not calling it swallows the message.
  virtual void HookMessage(TControl* Control, TMessage& Message, const std::function<void(TMessage&)>& Next) = 0;
};

// The designer's side of a designed form: every message of a control on the
// form is offered first; true means the designer took it.
class IDesignerHook {
 public:
  virtual ~IDesignerHook() = default;
  virtual bool IsDesignMsg(TControl* Sender, TMessage& Message) = 0;
  virtual void Modified() {}
  virtual void Notification(TComponent* AComponent, TOperation Operation) {}
  virtual void PaintGrid() {}
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {}
};

class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl* c) : FControl(c) {}
  TControl* Control() const { return FControl; }

 private:
  TControl* FControl;
};

// Learns whether a control was destroyed meanwhile: made on the stack before
// a message's handling calls out to event handlers (which may free the
// control, its parent or its form), asked before the control is touched again.
class TControlWatch {
 public:
  explicit TControlWatch(TControl* Control);
  ~TControlWatch();
  TControlWatch(const TControlWatch&) = delete;
  TControlWatch& operator=(const TControlWatch&) = delete;
  bool Gone() const { return FControl == nullptr; }

 private:
  friend class TControl;
  TControl* FControl;
  TControlWatch* FNext = nullptr;
};

// Message handlers by number, as the class library's "message" methods.
using TMessageHandler = void (*)(TControl* Self, TMessage& Message);

class TControl : public TComponent {
  QX_CLASS(TControl, TComponent)
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  void BeforeDestruction() override;

  // Messages
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  // The control's window procedure; replaceable (keep the old one and call it on).
  std::function<void(TMessage&)> WindowProc;
  virtual void WndProc(TMessage& Message);
  // Dispatches by number to the registered handlers of the class and its parents, else DefaultHandler.
  void Dispatch(TMessage& Message);
  // The handler of the class above Current for the same message ("inherited" in a handler).
  void DispatchInherited(TClass Current, TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);
  // Entry of messages that arrive at the window (hooks, then WindowProc).
  void DeliverMessage(TMessage& Message);
  void AddHook(TControlHook* Hook);
  void RemoveHook(TControlHook* Hook);
  int HookCount() const { return int(FHooks.size()); }
  static void RegisterMessageHandler(TClass C, UINT Msg, TMessageHandler Handler);

  // Position and size
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int V) { SetBounds(V, FTop, FWidth, FHeight); }
  void SetTop(int V) { SetBounds(FLeft, V, FWidth, FHeight); }
  void SetWidth(int V) { SetBounds(FLeft, FTop, V, FHeight); }
  void SetHeight(int V) { SetBounds(FLeft, FTop, FWidth, V); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  virtual TRect GetClientRect() const;
  TRect ClientRect() const { return GetClientRect(); }
  int ClientWidth() const { return GetClientRect().Width(); }
  int ClientHeight() const { return GetClientRect().Height(); }
  void SetClientWidth(int V);
  void SetClientHeight(int V);
  virtual TPoint GetClientOrigin() const; // screen position of the client area
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign V);

  // Appearance and state
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool V);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool V);
  virtual bool Showing() const; // this and every parent visible
  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& V) { SetText(V); }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* V) { FFont->Assign(V); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool V);
  TColor Color() const { return FColor; }
  void SetColor(TColor V);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool V);
  // Colour and font are written to a component image only while not taken from the parent.
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& V) { FHint = V; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool V);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool V);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor V);
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* V);
  bool IsControl() const { return FIsControl; }
  void SetIsControl(bool V) { FIsControl = V; }
  TControlStyle ControlStyle;
  TControlState ControlState;

  // Z-order, painting
  void BringToFront();
  void SendToBack();
  void SetZOrder(bool TopMost);
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }

  // Mouse and hit testing
  virtual void Click();
  virtual void DblClick();
  bool MouseCapture() const;
  void SetMouseCapture(bool V);
  // CM_HITTEST and CM_DESIGNHITTEST answers at a client point.
  bool HitTest(TPoint ClientPoint);
  bool DesignHitTest(TPoint ClientPoint, TShiftState Shift);

  // Component model
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override;
  TCustomForm* ParentForm() const; // GetParentForm
  std::string GetTextBuf() const { return FText; }

  // Events
  TNotifyEvent OnClick, OnDblClick, OnResize;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TContextPopupEvent OnContextPopup;

  // Drag and drop between the program's own controls. The dragged control is the
  // source; the control under the mouse is asked whether it accepts it (DragOver)
  // and receives it on release (DragDrop); the source hears the end (OnEndDrag).
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode V) { FDragMode = V; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor V) { FDragCursor = V; }
  // Starts dragging: at once, or once the mouse has moved Threshold pixels (negative: 5).
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag; with Drop the accepting target under the mouse receives it.
  void EndDrag(bool Drop);
  bool Dragging() const;
  // The pictures a drag of this control shows beside the cursor (nil: none); the list's
  // DragHotspot is the cursor's place on them.
  virtual TCustomImageList* GetDragImages() { return nullptr; }
  // The target's side. DragOver starts Accept as "OnDragOver is assigned" and calls it.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;

 protected:
  // The source's side: a drag begins (BeginDrag) and OnStartDrag may hand out the drag
  // object the targets see (overrides call this first) ...
  virtual void DoStartDrag(TDragObject*& DragObject);
  // ... and ends; Target is nil when the drag was cancelled or dropped on nothing.
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void Resize();
  virtual void Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }
  virtual void VisibleChanging() {}
  virtual void AdjustSize() {}
  virtual void BoundsChanged() {} // the window system follows the new bounds
  void UpdateBoundsRect(const TRect& R);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void FontChanged();
  void ApplyParentFont();
  void ApplyParentColor();
  void InvalidateControl(bool IsVisible, bool IsOpaque);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true, FEnabled = true;
  std::string FText, FHint;
  TFont* FFont = nullptr;
  bool FParentFont = true, FParentColor = true, FShowHint = false, FParentShowHint = true;
  bool FIsControl = false;
  TColor FColor = clWindow;
  TCursor FCursor = crDefault;
  TComponent* FPopupMenu = nullptr;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  friend class TWinControl;
  friend struct TControlMessages;

 private:
  friend class TControlWatch;
  void MainWndProc(TMessage& Message);
  // Tells every watch of the control that it goes.
  void ReleaseWatches();
  std::vector<TControlHook*> FHooks;
  TControlWatch* FWatches = nullptr;
  bool FUpdatingFont = false;
};

class TGraphicControl : public TControl {
  QX_CLASS(TGraphicControl, TControl)
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  friend struct TControlMessages;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// Answers of WM_GETDLGCODE decide which dialog keys a control keeps.
class TWinControl : public TControl {
  QX_CLASS(TWinControl, TControl)
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  void BeforeDestruction() override;

  // Children: Controls holds graphic controls first, then windowed ones, each in z-order.
  int ControlCount() const { return int(FControls.size() + FWinControls.size()); }
  TControl* Controls(int Index) const;
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  bool ContainsControl(TControl* Control) const;
  TControl* ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls = false);
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);

  // Window handle, made when first asked for and made again after RecreateWnd.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  void HandleNeeded() { Handle(); }
  void RecreateWnd();
  void DestroyHandle();
  TWidgetBridge* Bridge() const { return FBridge.get(); }
  // The brush the window's background is painted with: made with the control's Color
  // when first asked for, and given every later Color; a change of the brush itself
  // repaints the background in it.
  TBrush* Brush();
  // The kind of window the Qt layer makes (see the README on wrapping controls).
  virtual const char* WidgetKind() const { return "window"; }

  // Tab order and focus
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool V);
  void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  void FixupTabList();
  void UpdateTabOrder(int Value); // moves in the parent's list now (clamped)

  // Keys
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter, OnExit;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void SetParent(TWinControl* AParent) override;
  void Loaded() override;
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  bool Showing() const override;
  // Folded away: the window is hidden whatever Visible says, and Visible stays as it is
  // (a designer folds controls away without changing what is saved of them).
  bool Folded() const { return FFolded; }
  void SetFolded(bool V);
  TPoint GetClientOrigin() const override;
  void AlignControls(TControl* AControl, TRect& Rect);
  virtual void AdjustClientRect(TRect& Rect) { InflateRect(Rect, -FBorderWidth, -FBorderWidth); }
  void Realign();
  // Scales the control's size and its children's bounds by M/D (nothing for D 0
  // or M equal to D), aligning once at the end.
  void ScaleBy(int M, int D);
  // Moves every child by the given distance.
  void ScrollBy(int DeltaX, int DeltaY);
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();
  // Painting of the graphic children (PaintControls) and of self (PaintHandler).
  void PaintHandler(TMessage& Message);
  void PaintControls(void* DC, TControl* First);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int V);
  // Help topic of the control; F1 asks for the nearest one up the parents (0 = none).
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int V) { FHelpContext = V; }

 protected:
  virtual void CreateHandle();
  virtual void CreateWnd();
  virtual void DestroyWnd();
  virtual void CreateWindowHandle();
  virtual void PaintWindow(void* DC);
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void AlignControlsHook(const TRect& Remaining) {}
  // A child came, went, moved or was sized (scrolling containers follow their children).
  virtual void ChildBoundsChanged(TControl* Child) {}
  bool DoKeyDown(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  bool IsControlMouseMsg(TMessage& Message);
  // The window's cursor: its own, or that of the graphic child under the mouse.
  void UpdateMouseCursor();
  void BoundsChanged() override;
  void UpdateShowing();
  friend class TControl;
  friend class TCustomForm;
  friend struct TControlMessages;
  friend struct TWidgetBridge;

  std::vector<TControl*> FControls;       // graphic children, bottom first
  std::vector<TWinControl*> FWinControls; // windowed children, bottom first
  std::vector<TWinControl*> FTabList;
  int FTabOrder = -1; // as read, until the parent fixes its list
  bool FTabStop = false;
  bool FFolded = false;
  int FAlignLevel = 0;
  int FBorderWidth = 0;
  int FHelpContext = 0;
  HWND FHandle = 0;
  struct TBridgeDeleter {
    void operator()(TWidgetBridge* B) const;
  };
  std::unique_ptr<TWidgetBridge, TBridgeDeleter> FBridge;
  std::unique_ptr<TBrush> FBrush; // made by Brush()
  TControl* FMouseControl = nullptr; // graphic child under the mouse
};

class TCustomControl : public TWinControl {
  QX_CLASS(TCustomControl, TWinControl)
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(void* DC) override;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// Publishing a property or event that a base class declares (for QX_BEGIN_CLASS bodies).
template <class C, class B, class G, class S>
auto PublishInherited(TClassBuilder<C>& b, const char* Name, G (B::*Get)() const, void (B::*Set)(S)) {
  return b.Property(Name, static_cast<G (C::*)() const>(Get), static_cast<void (C::*)(S)>(Set));
}
template <class C, class B, class T>
auto PublishEvent(TClassBuilder<C>& b, const char* Name, T B::*Field) {
  return b.Event(Name, static_cast<T C::*>(Field));
}

// The published surface most controls share, each part asked for by a flag; a class adds its own
// properties on top. The colour and font are stored only while they are not the parent's.
enum : unsigned {
  pubAlign = 1u << 0,      // Align
  pubCaption = 1u << 1,    // Caption
  pubColor = 1u << 2,      // Color, ParentColor
  pubFont = 1u << 3,       // Font, ParentFont
  pubTabs = 1u << 4,       // TabOrder, TabStop (windowed controls only)
  pubClick = 1u << 5,      // OnClick
  pubDblClick = 1u << 6,   // OnDblClick
  pubMouse = 1u << 7,      // OnMouseDown, OnMouseMove, OnMouseUp
  pubKeys = 1u << 8,       // OnKeyDown, OnKeyPress, OnKeyUp (windowed controls only)
  pubFocus = 1u << 9,      // OnEnter, OnExit (windowed controls only)
  pubDrag = 1u << 10,      // DragCursor, DragMode, OnDragDrop, OnDragOver, OnEndDrag
  pubStartDrag = 1u << 11, // OnStartDrag (the class library's controls beside pubDrag)
};
struct TPublishDefaults {
  TColor Color = clBtnFace;
  bool ParentColor = false;
  bool TabStop = false;
};
template <class C>
void PublishControl(TClassBuilder<C>& b, unsigned What, TPublishDefaults D = {}) {
  if (What & pubAlign) PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  if (What & pubCaption)
    PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
  if (What & pubColor) {
    PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor)
        .Type(&TypeInfo_TColor)
        .Default(D.Color)
        .Stored(&TControl::IsColorStored);
    PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(D.ParentColor);
  }
  if (What & pubDrag) {
    PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
        .Type(&TypeInfo_TCursor)
        .Default(crDrag);
    PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
  }
  PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  if (What & pubFont) {
    PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
    PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  }
  PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
  if constexpr (std::is_base_of_v<TWinControl, C>) {
    if (What & pubTabs) {
      PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
          .Type(&TypeInfo_TTabOrder)
          .Default(-1);
      PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(D.TabStop);
    }
  }
  PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  if (What & pubClick) PublishEvent(b, "OnClick", &TControl::OnClick);
  if (What & pubDblClick) PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
  if constexpr (std::is_base_of_v<TWinControl, C>) {
    if (What & pubFocus) {
      PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
      PublishEvent(b, "OnExit", &TWinControl::OnExit);
    }
    if (What & pubKeys) {
      PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
      PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
      PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
    }
  }
  if (What & pubDrag) {
    PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
    PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
    PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
  }
  if (What & pubStartDrag) PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
  if (What & pubMouse) {
    PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
    PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
    PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
  }
}

// The control whose drag is running, nil when none.
TControl* DragControl();
// The deepest visible, enabled control under a screen point on the shown forms, topmost form first.
TControl* FindDragTarget(TPoint ScreenPos, bool AllowDisabled = false);

// The control that has the mouse captured (mouse messages go to it first).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The control that owns a window handle, nil for other handles.
TWinControl* FindControl(HWND Handle);
// The form a control sits on, nil when none.
TCustomForm* GetParentForm(const TControl* Control);
// Hint texts: "short|long".
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);
