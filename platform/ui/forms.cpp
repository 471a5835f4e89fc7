// Forms, the application object, the screen and data modules.
#include "ui/forms.h"

#include <algorithm>

#include "qtbridge.h"
#include "rtl/filer.h"
#include "ui/dropfiles.h"
#include "ui/menus.h"
#include "ui/windowstyle.h"
#include "ui/workarea.h"
#include "ui/paintdc.h"
#include "uiprivate.h"

// Runs the windows of a program and the message loop behind them, around two shared objects,
// Application and Screen, which are made on demand when the first form or data module is built.
// Queued messages pass the application's hooks and OnMessage; what reaches a form goes through its
// WndProc, and a form inside a parent control also plays its own window frame. Screen keeps the
// list of forms, moves a form to the front as it becomes active and tracks the active control.
// Modal forms run a nested loop over the same HandleMessage as Run. Frame metrics are fixed
// numbers here, while the screen's size reads 0 until Screen exists.
int GetSystemMetrics(int Index) {
  switch (Index) {
    case SM_CXSCREEN: return Screen ? Screen->Width() : 0;
    case SM_CYSCREEN: return Screen ? Screen->Height() : 0;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CYSMCAPTION: return 16;
    default: return 0;
  }
}

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

// May be called repeatedly, as form and data module constructors do: an object that exists is
// kept.
void InitApplication() {
  if (!Application) Application = new TApplication(nullptr);
  if (!Screen) Screen = new TScreen(nullptr);
}

// The globals stay set while their objects are freed, because the application compares itself with
// Application to decide whether to take its message filter down. Clearing the pointer first would
// leave the filter in place.
void DoneApplication() {
  TApplication* a = Application;
  TScreen* s = Screen;
  if (a) a->Free();
  Application = nullptr;
  if (s) s->Free();
  Screen = nullptr;
}

namespace {
void Raise(const std::string& text) { throw EInvalidOperation(text); }

// Queued messages and window-system input pass the application's hooks and OnMessage.
bool ApplicationQueuedFilter(HWND h, TMessage& m) {
  if (!Application) return false;
  TMsg msg;
  msg.hwnd = h;
  msg.message = m.Msg;
  msg.wParam = m.WParam;
  msg.lParam = m.LParam;
  bool handled = Application->FilterMessage(msg);
  m.Msg = msg.message;
  m.WParam = msg.wParam;
  m.LParam = msg.lParam;
  return handled;
}
} // namespace

// ---- TCustomForm ----------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, 0) {
  // Forms of derived classes read the form images of their classes.
  InitInheritedComponent(this, TForm::StaticClass());
  // OnCreate runs last, after the form image has been read, so that the handler finds the form's
  // components in place.
  FCreated = true;
  DoCreate();
}

// Builds the form without reading an image or calling OnCreate; the other constructor adds both.
// While fsCreating is set, SetVisible merely records its value, so no window is shown half made.
TCustomForm::TCustomForm(TComponent* AOwner, int) : TScrollingWinControl(AOwner) {
  InitApplication();
  FFormState << fsCreating;
  FCanvas = std::make_unique<TControlCanvas>(this);
  FIcon = std::make_unique<TIcon>();
  ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clBtnFace;
  FWidth = 320;
  FHeight = 240;
  Screen->AddForm(this);
  FFormState >> fsCreating;
}

// A form destroyed without Free (deleted, or one that lived on the stack) never
// ran BeforeDestruction: it leaves the screen's list here, so nothing walking the
// screen's forms meets it after its end.
TCustomForm::~TCustomForm() {
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
}

// OnDestroy runs first, while the form is still on the screen's list and its components exist.
// Then Screen and the application forget the form before the inherited part goes on.
void TCustomForm::BeforeDestruction() {
  Destroying();
  if (!FFormState.Contains(fsCreating)) DoDestroy();
  if (Screen) Screen->RemoveForm(this);
  if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
  inherited::BeforeDestruction();
}

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}
// An exception in the handler is reported, not passed on, so the destruction that called it
// continues.
void TCustomForm::DoDestroy() {
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
}
void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}
void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}
void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// The canvas is bound to DC only for the duration of the painting and is released on both ways
// out, so it never keeps a DC after the call. The designer's grid comes after Paint and so lies
// above it.
void TCustomForm::PaintWindow(void* DC) {
  TRect clip = ClientRect();
  BindCanvas(FCanvas.get(), DC, {0, 0}, &clip);
  try {
    Paint();
    if (FDesigner) FDesigner->PaintGrid();
  } catch (...) {
    UnbindCanvas(FCanvas.get());
    throw;
  }
  UnbindCanvas(FCanvas.get());
}

// Controls come from the inherited call. Components without a parent, such as timers, are added
// only when the form itself is the root, so a form nested in another root does not list them.
void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TScrollingWinControl::GetChildren(Proc, Root);
  if (Root != this) return;
  for (int i = 0; i < ComponentCount(); ++i)
    if (TComponent* c = Components(i); !c->HasParent()) Proc(c);
}

void TCustomForm::Loaded() {
  inherited::Loaded();
  // Must precede SetVisible, which under csLoading would only record the value and show nothing.
  ExcludeState(csLoading);
  // A form read as visible (an MDI child always is) shows once it is complete.
  if ((FVisible || FFormStyle == fsMDIChild) && !ComponentState().Contains(csDesigning)) SetVisible(true);
}

// Drops each reference to a component that is going away; a pointer kept here would be followed
// later by focus changes or the menu bar. A new field that points to a component needs its line
// here too.
void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMenu) {
    // A form on its way out only lets its bar go; its size no longer matters.
    if (ComponentState().Contains(csDestroying)) {
      FMenu = nullptr;
      if (FBridge) FBridge->SetMainMenu(nullptr);
    } else {
      SetMenu(nullptr);
    }
  }
  if (AComponent == FActiveControl) FActiveControl = nullptr;
  if (AComponent == FStoredActiveControl) FStoredActiveControl = nullptr;
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
  if (AComponent == FActiveOleControl) FActiveOleControl = nullptr;
  if (FDesigner) FDesigner->Notification(AComponent, Operation);
}

namespace {
// The classic height of a window's menu bar.
constexpr int kMenuBarHeight = 19;
} // namespace

// Null also stands for a menu that is not a main menu, so callers can take the result as the
// answer to whether the window has a bar.
TMainMenu* TCustomForm::MenuBar() const {
  // A designed form shows its menu in the designer; an MDI child's menu merges into its parent's.
  if (ComponentState().Contains(csDesigning) || FFormStyle == fsMDIChild) return nullptr;
  return dynamic_cast<TMainMenu*>(FMenu);
}

// The bar is looked up before and after the change, because only its coming or going alters the
// height. A form of 240 grows to 259 with its first bar, and exchanging one bar for another leaves
// the size alone.
void TCustomForm::SetMenu(TComponent* V) {
  if (V == FMenu) return;
  const bool hadBar = MenuBar() != nullptr;
  FMenu = V;
  // Asks to be told when the menu is destroyed; Notification then clears the field.
  if (V) V->FreeNotification(this);
  // The bar takes room outside the client area: the client keeps its size.
  const bool hasBar = MenuBar() != nullptr;
  if (hasBar != hadBar) SetBounds(FLeft, FTop, FWidth, FHeight + (hasBar ? kMenuBarHeight : -kMenuBarHeight));
  if (FBridge) FBridge->SetMainMenu(MenuBar());
}

// Caption includes the menu bar, so a borderless form with a menu still reports 19. GetClientRect,
// the child frame and the tracking limits build on these two numbers.
void TCustomForm::NonClientSize(int& Border, int& Caption) const {
  // The classic frame metrics, so that sizes read from form images keep their client areas.
  switch (FBorderStyle) {
    case bsNone:
      Border = 0;
      Caption = 0;
      break;
    case bsSingle:
    case bsDialog:
      Border = GetSystemMetrics(SM_CXDLGFRAME);
      Caption = GetSystemMetrics(SM_CYCAPTION);
      break;
    case bsToolWindow:
      Border = GetSystemMetrics(SM_CXDLGFRAME);
      Caption = GetSystemMetrics(SM_CYSMCAPTION);
      break;
    case bsSizeToolWin:
      Border = GetSystemMetrics(SM_CXFRAME);
      Caption = GetSystemMetrics(SM_CYSMCAPTION);
      break;
    default:
      Border = GetSystemMetrics(SM_CXFRAME);
      Caption = GetSystemMetrics(SM_CYCAPTION);
      break;
  }
  if (MenuBar()) Caption += kMenuBarHeight;
}

TRect TCustomForm::GetClientRect() const {
  int border, caption;
  NonClientSize(border, caption);
  // A sizeable form of 320 by 240 without a menu has a client area of 312 by 213: 4 comes off each
  // side and 19 more for the caption. Forms smaller than their frame get 0, not a negative size.
  return Rect(0, 0, std::max(0, FWidth - 2 * border), std::max(0, FHeight - 2 * border - caption));
}

// What the aligned controls leave free becomes the area of the MDI children.
void TCustomForm::AlignControlsHook(const TRect& Remaining) {
  if (FFormStyle == fsMDIForm && FBridge) FBridge->SetMdiClientRect(Remaining);
}

// Wakes the event loop, so that ShowModal gets to look at the new result without waiting for
// further input.
void TCustomForm::SetModalResult(TModalResult V) {
  FModalResult = V;
  if (FFormState.Contains(fsModal)) PlatformWakeUp();
}

// The real window knows best. Without one, a child form works out its place from its parent and
// its own frame.
TPoint TCustomForm::GetClientOrigin() const {
  if (FBridge) return FBridge->ClientOrigin();
  if (IsChildWindow()) {
    int border, caption;
    NonClientSize(border, caption);
    return FParent->ClientToScreen({FLeft + border, FTop + border + caption});
  }
  return {FLeft, FTop};
}

// The windows this one depends on are made first: the MDI main form for an MDI child, the parent
// for a child window. The bridge is used only after the inherited call, which creates it; style,
// title, menu and file dropping set earlier are then passed on to it.
void TCustomForm::CreateWindowHandle() {
  if (FFormStyle == fsMDIChild && !ComponentState().Contains(csDesigning)) {
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main || main->FormStyle() != fsMDIForm) Raise("Cannot create form. No MDI forms are currently active");
    main->HandleNeeded();
  }
  // A child window is made inside its parent's window.
  if (IsChildWindow()) FParent->HandleNeeded();
  TScrollingWinControl::CreateWindowHandle();
  FBridge->SetFormStyle(this);
  FBridge->SetTitle(FText);
  if (TMainMenu* bar = MenuBar()) FBridge->SetMainMenu(bar);
  if (FDropTarget) FBridge->SetAcceptFiles(true);
  if (FFormStyle == fsMDIChild) FFormState << fsCreatedMDIChild;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle V) {
  if (V == FBorderStyle) return;
  FBorderStyle = V;
  if (FBridge) FBridge->SetFormStyle(this);
}

void TCustomForm::SetBorderIcons(TBorderIcons V) {
  if (V == FBorderIcons) return;
  FBorderIcons = V;
  if (FBridge) FBridge->SetFormStyle(this);
}

// The window is made again under the new style, and the style must be stored first because
// CreateWindowHandle reads it.
void TCustomForm::SetFormStyle(TFormStyle V) {
  if (V == FFormStyle) return;
  FFormStyle = V;
  // An MDI child, an MDI parent and a top-level window are different windows.
  RecreateWnd();
  // An MDI child is always shown; without an MDI parent form its window cannot be made.
  if (V == fsMDIChild && !ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading))
    SetVisible(true);
}

void TCustomForm::SetPosition(TPosition V) { FPosition = V; }

// Before the form is shown the state is only kept; SetVisible hands it to the window when it shows
// it.
void TCustomForm::SetWindowState(TWindowState V) {
  if (V == FWindowState) return;
  FWindowState = V;
  if (FBridge && FVisible) FBridge->SetWindowState(int(V));
}

void TCustomForm::CenterOnScreen() {
  TSize s = PlatformScreenSize();
  SetBounds((s.cx - FWidth) / 2, (s.cy - FHeight) / 2, FWidth, FHeight);
}

// Three cases: while the form is built or read the value is just recorded; if the window already
// is as wanted, showing it again brings it up; otherwise it is really shown or hidden. The second
// case is judged by fsVisible and not by FVisible, which may be true before a window exists.
void TCustomForm::SetVisible(bool V) {
  if (FFormState.Contains(fsCreating) || ComponentState().Contains(csLoading)) {
    FVisible = V;
    return;
  }
  // fsVisible tells whether the window is shown; Visible may be set before there is one.
  if (V == FFormState.Contains(fsVisible)) {
    FVisible = V;
    if (V && FBridge) {
      FBridge->Raise(true);
      // A child window is no active form: it stays inside its parent's form.
      if (!IsChildWindow()) SetActive(true);
    }
    return;
  }
  if (V) {
    HandleNeeded();
    // The window is placed before OnShow and before it appears, so it does not jump and a handler
    // can still move it.
    if (FPosition == poScreenCenter || FPosition == poDesktopCenter) CenterOnScreen();
    DoShow();
    FVisible = true;
    FFormState << fsVisible;
    FBridge->SetWindowState(int(FWindowState));
    FBridge->SetVisible(true);
    FBridge->Raise(true);
    if (!IsChildWindow()) SetActive(true);
  } else {
    // OnHide runs while the form still counts as visible. Activation is given up last, after the
    // window is hidden.
    DoHide();
    FVisible = false;
    FFormState >> fsVisible;
    if (FBridge) FBridge->SetVisible(false);
    SetActive(false);
  }
  Perform(CM_SHOWINGCHANGED, 0, 0);
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::Hide() { SetVisible(false); }

// The early return also ends the recursion, since activating the window can report back here as a
// message. FActive is therefore changed before the bridge, the messages and the handlers run.
void TCustomForm::SetActive(bool V) {
  if (V == FActive) return;
  if (V) {
    // Only one form is active: the one that was goes first.
    if (Screen && Screen->FActiveCustomForm && Screen->FActiveCustomForm != this)
      Screen->FActiveCustomForm->SetActive(false);
    FActive = true;
    FFormState << fsActivated;
    if (Screen) Screen->SetActiveForm(this);
    if (FBridge) FBridge->Activate();
    Perform(CM_ACTIVATE, 0, 0);
    Activate();
    // The focus goes to the active control, else to the first one that takes it.
    TWinControl* target = FActiveControl;
    // A remembered control that can no longer take the focus is passed over in favour of the next
    // one in order. If none is found, the focus stays as it is.
    if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true, false);
    if (target) FocusControl(target);
  } else {
    FActive = false;
    Perform(CM_DEACTIVATE, 0, 0);
    Deactivate();
    if (Screen && Screen->FActiveCustomForm == this) {
      TCustomForm* next = nullptr;
      // Activated forms are moved to the front of this list, so the first match is the visible
      // form that was active most recently. MDI children are left out, as they are active inside
      // their parent.
      for (TCustomForm* f : Screen->FCustomForms)
        if (f != this && f->Visible() && f->FormStyle() != fsMDIChild) {
          next = f;
          break;
        }
      Screen->SetActiveForm(nullptr);
      // Checked again because SetActiveForm has just run OnActiveFormChange, whose handler may
      // have activated a form of its own choice.
      if (next && Screen->FActiveCustomForm == nullptr && !next->FActive) next->SetActive(true);
    }
  }
}

// Calls are counted, so the range is worked out once, when the last outstanding one is undone. A
// surplus call does nothing.
void TScrollingWinControl::EnableAutoRange() {
  if (FAutoRangeCount > 0 && --FAutoRangeCount == 0) CalcAutoRange();
}

// The caller owns the bitmap. A form without a client area gives an empty one, and no window is
// made for it.
TBitmap* TCustomForm::GetFormImage() {
  auto bitmap = std::make_unique<TBitmap>(std::max(0, ClientWidth()), std::max(0, ClientHeight()));
  if (bitmap->GetEmpty()) return bitmap.release();
  HandleNeeded();
  // What the window system cannot paint stays in the form's colour.
  bitmap->Canvas()->Brush().SetColor(Brush()->GetColor());
  bitmap->Canvas()->FillRect(Rect(0, 0, bitmap->GetWidth(), bitmap->GetHeight()));
  if (FBridge) FBridge->GrabClient(bitmap->Image());
  return bitmap.release();
}

// Scales from screen to printer resolution so that the form keeps its physical size: at 96 pixels
// per inch on the screen and 600 on the printer, 312 pixels become 1950. If drawing fails, the
// started document is aborted before the exception goes on.
void TCustomForm::Print() {
  std::unique_ptr<TBitmap> image(GetFormImage());
  TPrinter* printer = ::Printer();
  printer->BeginDoc();
  try {
    const int width = MulDiv(image->GetWidth(), printer->XDpi(), ScreenPixelsPerInch);
    const int height = MulDiv(image->GetHeight(), printer->YDpi(), ScreenPixelsPerInch);
    printer->Canvas()->StretchDraw(Rect(0, 0, width, height), image.get());
  } catch (...) {
    printer->Abort();
    throw;
  }
  printer->EndDoc();
}

// The wish is kept when there is no window yet, and CreateWindowHandle applies it.
void TCustomForm::SetDropTarget(bool V) {
  FDropTarget = V;
  if (HandleAllocated()) DragAcceptFiles(Handle(), V);
}

// Passed down to the active MDI child as well, whose active control may be the one that has to let
// go.
void TCustomForm::SendCancelMode(TControl* Sender) {
  if (FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, LPARAM(Sender));
  if (FFormStyle == fsMDIForm)
    if (TForm* child = ActiveMDIChild()) child->SendCancelMode(Sender);
}

// The checks are skipped while loading, when the form's controls need not be able to take the
// focus yet. On an active form the change goes through FocusControl, so the usual exits and enters
// run; on an inactive one it is only noted for the next activation.
void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  if (Control && !ComponentState().Contains(csLoading)) {
    if (Control == this || GetParentForm(Control) != this || !Control->CanFocus())
      Raise("Cannot focus a disabled or invisible window");
  }
  if (ComponentState().Contains(csLoading) || FDesigner) FStoredActiveControl = Control;
  if (ComponentState().Contains(csLoading)) {
    FActiveControl = Control;
    return;
  }
  // A designed form only records the choice: its controls take no focus while designing.
  if (FActive && Control && !FDesigner) {
    FocusControl(Control);
    return;
  }
  FActiveControl = Control;
  if (!FDesigner && Screen && Screen->FActiveCustomForm == this) Screen->SetActiveControl(Control);
}

// When a designer is first attached, the stored choice returns as the active control, in place of
// whatever had the focus in the running form. Exchanging designers leaves it alone.
void TCustomForm::SetDesigner(IDesignerHook* V) {
  if (V && !FDesigner) FActiveControl = FStoredActiveControl;
  FDesigner = V;
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (!Control || Control == this) return;
  if (!Control->CanFocus()) Raise("Cannot focus a disabled or invisible window");
  if (!FActive) {
    // Remembered until the form becomes active.
    FActiveControl = Control;
    return;
  }
  if (FFocusedControl == Control) {
    // Still focused from before a design session, it is the running form's active control again.
    if (!FDesigner) FActiveControl = Control;
    return;
  }
  // The window that loses the focus hears it first, then the one that gets it; the
  // form's exits and enters run while the new window handles its focus message.
  TWinControl* old = FFocusedControl;
  HWND newHandle = Control->HandleAllocated() ? Control->Handle() : 0;
  HWND oldHandle = old && old->HandleAllocated() ? old->Handle() : 0;
  if (old) {
    TMessage kill{WM_KILLFOCUS, WPARAM(newHandle), 0, 0};
    old->DeliverMessage(kill);
  }
  TMessage set{WM_SETFOCUS, WPARAM(oldHandle), 0, 0};
  Control->DeliverMessage(set);
  // Tested again because handlers of the messages above may have moved the focus; the platform's
  // focus follows only if this control still has it.
  if (Control->FBridge && FFocusedControl == Control) Control->FBridge->SetFocus();
}

// Returns false as soon as a handler has moved the focus elsewhere, since the nested call has then
// completed its own exits and enters and the rest of this sequence is out of date. The fields are
// set before any handler runs, which is what makes that test possible.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  if (FFocusedControl == Control) {
    if (!FDesigner) FActiveControl = Control;
    return true;
  }
  TWinControl* old = FFocusedControl;
  FFocusedControl = Control;
  // A designed form's active control is a stored property, set only by its designer's user.
  if (!FDesigner) FActiveControl = Control;
  if (Screen) Screen->SetActiveControl(Control);
  // Exits from the old control up to the common parent, innermost first.
  TWinControl* common = old;
  // Climbs until a control contains the new one. From an edit in panel A to one in panel B, the
  // exits go to the edit and to A, the enters to B and then to the new control; the form itself
  // gets neither.
  while (common && common != this && common != Control && !common->ContainsControl(Control)) {
    common->Perform(CM_EXIT, 0, 0);
    if (FFocusedControl != Control) return false; // an exit moved the focus elsewhere
    common = common->Parent();
  }
  if (!common) common = this;
  // Enters from below the common parent down to the control, outermost first.
  std::vector<TWinControl*> path;
  for (TWinControl* c = Control; c && c != common; c = c->Parent()) path.push_back(c);
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    (*it)->Perform(CM_ENTER, 0, 0);
    if (FFocusedControl != Control) return false;
  }
  Perform(CM_FOCUSCHANGED, 0, LPARAM(Control));
  return true;
}

// When a control is removed, the active control moves up to its parent, which the second test then
// leaves alone. When it is merely hidden or disabled, or otherwise loses the focus, the field
// becomes null. A focused control inside Control counts like Control itself.
void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (Removing && Control->ContainsControl(FActiveControl)) FActiveControl = Control->Parent();
  if (Control == FActiveControl || (FActiveControl && Control->ContainsControl(FActiveControl)))
    FActiveControl = nullptr;
  if (FFocusedControl && (Control == FFocusedControl || Control->ContainsControl(FFocusedControl))) {
    FFocusedControl = nullptr;
    if (Screen && Screen->FActiveControl &&
        (Screen->FActiveControl == Control || Control->ContainsControl(Screen->FActiveControl)))
      Screen->SetActiveControl(nullptr);
  }
}

void TCustomForm::SetFocus() {
  if (!FVisible || !FEnabled) Raise("Cannot focus a disabled or invisible window");
  SetActive(true);
  if (FBridge) FBridge->Activate();
}

void TCustomForm::KeyDown(uint16_t& Key, TShiftState Shift) { TScrollingWinControl::KeyDown(Key, Shift); }

// The MDI children are asked before the form's own handler, and the first refusal ends the round:
// children after it are not asked.
bool TCustomForm::CloseQuery() {
  if (FFormStyle == fsMDIForm)
    for (int i = 0; i < MDIChildCount(); ++i)
      if (!MDIChildren(i)->CloseQuery()) return false;
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

// A modal form only gets its result here; the query and OnClose are left to CloseModal in the
// modal loop, so they do not run twice.
void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  // An MDI child is not hidden by default: it is minimized if it has that button, else it stays,
  // unless OnClose chooses otherwise.
  if (FFormStyle == fsMDIChild) action = FBorderIcons.Contains(biMinimize) ? caMinimize : caNone;
  DoClose(action);
  if (action == caNone) return;
  // Closing the main form ends the program whatever the action is, except for caNone, which has
  // already returned.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

// Called by the modal loop once there is a result. Setting the result back to mrNone is how a
// refusal, or an exception in a handler, keeps that loop going.
void TCustomForm::CloseModal() {
  try {
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    switch (action) {
      case caNone: FModalResult = mrNone; break;
      // The release is a posted message, so the object outlives this call and the loop can still
      // read its result.
      case caFree: Release(); break;
      default: break;
    }
  } catch (...) {
    FModalResult = mrNone;
    Application->HandleException(this);
  }
}

// Blocks until the form has an accepted result and returns it. A visible, disabled or already
// modal form and an MDI child are refused before anything is changed.
int TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    Raise("Cannot make a visible window modal");
  // Mouse capture is dropped, otherwise a control of the form below would go on receiving the
  // mouse.
  SetCaptureControl(nullptr);
  TCustomForm* previous = Screen ? Screen->ActiveCustomForm() : nullptr;
  FFormState << fsModal;
  ++Application->FModalLevel;
  FModalResult = mrNone;
  // Undoes the modal state on both ways out. The style is applied again because the window took it
  // while fsModal was set.
  auto finish = [&] {
    --Application->FModalLevel;
    FFormState >> fsModal;
    if (FBridge) FBridge->SetFormStyle(this);
  };
  try {
    HandleNeeded();
    FBridge->SetFormStyle(this);
    Show();
    // The nested loop: it runs until the form has a result that its close query accepts.
    FModalResult = mrNone;
    do {
      Application->HandleMessage();
      // A program that is ending overrides a refusal: the result is set without CloseModal, so the
      // close query is not asked.
      if (Application->Terminated())
        FModalResult = mrCancel;
      else if (FModalResult != mrNone)
        CloseModal();
    } while (FModalResult == mrNone);
    Hide();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  // Hiding may have activated another form already; the one that was active before gets its turn
  // back if it is still visible.
  if (previous && previous != this && previous->Visible() && Screen->ActiveCustomForm() != previous)
    previous->SetActive(true);
  return FModalResult;
}

// Frees the form by a posted message, so it can be called from the form's own handlers: they
// return before WndProc gets CM_RELEASE and destroys the object.
void TCustomForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

// ---- A form placed in a parent control: a child window with a frame of its own ----

bool TCustomForm::IsChildWindow() const { return FParent && FFormStyle != fsMDIChild; }

void TCustomForm::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  const bool wasChild = IsChildWindow();
  TScrollingWinControl::SetParent(AParent);
  // A top-level window and a child window are different windows.
  if (HandleAllocated() && wasChild != IsChildWindow()) {
    // Remembered before the window is made again, because the new window has to be shown
    // explicitly.
    const bool shown = FFormState.Contains(fsVisible);
    RecreateWnd();
    if (shown && FBridge) FBridge->SetVisible(true);
  }
}

// A child form reports its own moves with the message a window system would send. Nothing is sent
// when the bounds end up unchanged, and the flags tell whether place or size stayed the same.
void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const TRect old = BoundsRect();
  TScrollingWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!IsChildWindow() || old == BoundsRect()) return;
  WINDOWPOS pos;
  pos.hwnd = HandleAllocated() ? Handle() : 0;
  pos.x = FLeft;
  pos.y = FTop;
  pos.cx = FWidth;
  pos.cy = FHeight;
  pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (old.Left == FLeft && old.Top == FTop) pos.flags |= SWP_NOMOVE;
  if (old.Width() == FWidth && old.Height() == FHeight) pos.flags |= SWP_NOSIZE;
  Perform(WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
}

// Without a caption the rectangle is empty; for a frame of 4 and a caption of 19 it covers rows 4
// to 22.
TRect TCustomForm::ChildCaptionRect() const {
  int border, caption;
  NonClientSize(border, caption);
  if (caption == 0) return Rect(0, 0, 0, 0);
  return Rect(border, border, std::max(border, FWidth - border), border + caption);
}

TPoint TCustomForm::WindowScreenOrigin() const {
  if (!FParent) return {FLeft, FTop};
  return FParent->ClientToScreen({FLeft, FTop});
}

// Frame messages of a child form end here, after the message handling above this level has had
// them. For other forms they go on to the inherited handler.
void TCustomForm::DefaultHandler(TMessage& Message) {
  if (IsChildWindow()) {
    switch (Message.Msg) {
      case WM_NCHITTEST:
      case WM_NCLBUTTONDOWN:
      case WM_NCMOUSEMOVE:
      case WM_NCLBUTTONUP:
      case WM_NCLBUTTONDBLCLK:
      case WM_NCRBUTTONDOWN:
      case WM_NCRBUTTONUP:
      case WM_CANCELMODE:
      case WM_MOUSEACTIVATE:
      case WM_GETMINMAXINFO:
      case WM_WINDOWPOSCHANGED:
      case WM_NCPAINT: ChildFrameMessage(Message); return;
      default: break;
    }
  }
  TScrollingWinControl::DefaultHandler(Message);
}

void TCustomForm::ChildFrameMessage(TMessage& Message) {
  const bool sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
  switch (Message.Msg) {
    case WM_NCHITTEST: {
      const TPoint o = WindowScreenOrigin();
      // The halves are signed: on a monitor left of the main one the low word 0xFFF6 means -10,
      // not 65526.
      const int x = short(LOWORD(Message.LParam)) - o.X, y = short(HIWORD(Message.LParam)) - o.Y;
      int border, caption;
      NonClientSize(border, caption);
      UINT hit = HTNOWHERE;
      if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) {
        hit = HTNOWHERE;
      } else if (x < border || y < border || x >= FWidth - border || y >= FHeight - border) {
        if (!sizeable) {
          hit = HTBORDER;
        } else {
          // The corners take a caption's height along each edge, as the classic frame does.
          const int corner = std::max(border, GetSystemMetrics(SM_CYCAPTION));
          const bool left = x < corner, right = x >= FWidth - corner, top = y < corner, bottom = y >= FHeight - corner;
          const bool onLeft = x < border, onRight = x >= FWidth - border, onTop = y < border;
          // The corners are tested before the edges. With a border of 4 and corners of 19, the
          // point (0, 10) is the top left corner, while (0, 100) on a tall window is the left
          // edge.
          if ((onLeft || onTop) && left && top)
            hit = HTTOPLEFT;
          else if ((onRight || onTop) && right && top)
            hit = HTTOPRIGHT;
          else if ((onLeft || !onTop) && left && bottom)
            hit = HTBOTTOMLEFT;
          else if (right && bottom)
            hit = HTBOTTOMRIGHT;
          else if (onLeft)
            hit = HTLEFT;
          else if (onRight)
            hit = HTRIGHT;
          else if (onTop)
            hit = HTTOP;
          else
            hit = HTBOTTOM;
        }
      } else if (caption > 0 && y < border + caption) {
        hit = HTCAPTION;
      } else {
        hit = HTCLIENT;
      }
      Message.Result = LRESULT(hit);
      return;
    }
    case WM_NCLBUTTONDOWN: {
      const UINT hit = UINT(Message.WParam);
      // A press on the frame brings the window up among its siblings.
      if (FParent && FParent->Controls(FParent->ControlCount() - 1) != this) {
        BringToFront();
        // Flagged as neither moved nor sized, so the message tells of the changed order alone.
        WINDOWPOS pos{HandleAllocated() ? Handle() : 0, 0, FLeft, FTop, FWidth, FHeight, SWP_NOMOVE | SWP_NOSIZE};
        Perform(WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
      }
      // The codes from HTLEFT to HTBOTTOMRIGHT are consecutive in Win32, so the range covers the
      // sizing edges and corners. HTBORDER lies outside it, so a fixed frame cannot be dragged to
      // a new size.
      if (hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)) {
        FTrack.Hit = hit;
        FTrack.Start = {short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))};
        FTrack.Bounds = BoundsRect();
      }
      return;
    }
    case WM_NCMOUSEMOVE:
      if (FTrack.Hit) TrackFrame({short(LOWORD(Message.LParam)), short(HIWORD(Message.LParam))});
      return;
    case WM_NCLBUTTONUP:
    // A zero Hit means that nothing is being dragged; TrackFrame is called only while it is set.
    case WM_CANCELMODE: FTrack.Hit = 0; return;
    case WM_MOUSEACTIVATE:
      // A press activates the child window, which hears of it.
      Perform(WM_CHILDACTIVATE, 0, 0);
      Message.Result = MA_ACTIVATE;
      return;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
      int border, caption;
      NonClientSize(border, caption);
      // With a border of 4 and a caption of 19, the smallest window is 46 by 27.
      info->ptMinTrackSize = {2 * border + 2 * caption, 2 * border + caption};
      info->ptMaxTrackSize = {32767, 32767};
      return;
    }
    case WM_NCPAINT: PaintChildFrame(reinterpret_cast<void*>(Message.WParam)); return;
    default: return; // double clicks, right presses and position changes: nothing more
  }
}

// Works from the bounds and the point stored at the press, not from the previous step, so rounding
// or limits met on the way leave no drift: returning the mouse restores the old bounds.
void TCustomForm::TrackFrame(TPoint ScreenPoint) {
  const int dx = ScreenPoint.X - FTrack.Start.X, dy = ScreenPoint.Y - FTrack.Start.Y;
  TRect r = FTrack.Bounds;
  if (FTrack.Hit == HTCAPTION) {
    SetBounds(r.Left + dx, r.Top + dy, r.Width(), r.Height());
    return;
  }
  MINMAXINFO info;
  // Sent as a message so that a handler can change the limits before they are used.
  Perform(WM_GETMINMAXINFO, 0, LPARAM(&info));
  const int minW = info.ptMinTrackSize.X, minH = info.ptMinTrackSize.Y;
  const UINT h = FTrack.Hit;
  // The opposite edge stays put when the limit is met. With the left at 100, the right at 400 and
  // a minimum of 46, a drag by 300 stops the left edge at 354.
  if (h == HTLEFT || h == HTTOPLEFT || h == HTBOTTOMLEFT) r.Left = std::min(r.Left + dx, r.Right - minW);
  if (h == HTRIGHT || h == HTTOPRIGHT || h == HTBOTTOMRIGHT) r.Right = std::max(r.Right + dx, r.Left + minW);
  if (h == HTTOP || h == HTTOPLEFT || h == HTTOPRIGHT) r.Top = std::min(r.Top + dy, r.Bottom - minH);
  if (h == HTBOTTOM || h == HTBOTTOMLEFT || h == HTBOTTOMRIGHT) r.Bottom = std::max(r.Bottom + dy, r.Top + minH);
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TCustomForm::PaintChildFrame(void* DC) {
  int border, caption;
  NonClientSize(border, caption);
  PaintOnPaintDC(DC, Rect(0, 0, FWidth, FHeight), [&](TCanvas* c) {
    TRect r = Rect(0, 0, FWidth, FHeight);
    if (border > 0) {
      DrawEdge(c, r, EDGE_RAISED, BF_RECT | BF_ADJUST);
      c->Brush().SetColor(clBtnFace);
      c->Brush().SetStyle(bsSolid);
      // DrawEdge has used up two pixels and narrowed r; the loop fills what remains of the border,
      // two more rings for a border of 4 and one for 3.
      for (int i = 2; i < border; ++i) {
        c->FrameRect(r);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
      }
    }
    if (caption <= 0) return;
    TRect bar = ChildCaptionRect();
    c->Brush().SetColor(FActive ? clActiveCaption : clInactiveCaption);
    c->FillRect(bar);
    c->Font().SetName("Arial");
    // A negative height asks for the size of the characters themselves; a caption of 19 gives -13.
    c->Font().SetHeight(-(caption - 6));
    c->Font().SetStyle({fsBold});
    c->Font().SetColor(FActive ? clCaptionText : clInactiveCaptionText);
    c->Brush().SetStyle(bsClear);
    const int th = c->TextHeight(FText);
    c->TextRect(bar, bar.Left + 2, bar.Top + (bar.Height() - th) / 2, FText);
  });
}

// Cases that return have dealt with the message; those that break pass it on to the inherited
// procedure. A designer is asked first about closing and activating, so a designed form can be
// kept from doing either.
void TCustomForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_RELEASE:
      Free(); // nothing of the form may be touched after this
      return;
    case WM_CLOSE:
      if (FDesigner && FDesigner->IsDesignMsg(this, Message)) return;
      Close();
      return;
    case WM_HELP: {
      if (ComponentState().Contains(csDesigning) || !Message.LParam || !Application) break;
      auto* info = reinterpret_cast<const THelpInfo*>(Message.LParam);
      int context;
      if (info->iContextType == HELPINFO_WINDOW) {
        // The nearest control up from the one asking that has a topic.
        TWinControl* c = FindControl(info->hItemHandle);
        while (c && c->HelpContext() == 0) c = c->Parent();
        // No control up the chain has a topic, so the request ends without a result.
        if (!c) return;
        context = c->HelpContext();
      } else {
        context = int(info->dwContextId);
      }
      if (FBorderIcons.Contains(biHelp))
        Application->HelpCommand(HELP_CONTEXTPOPUP, context);
      else
        Application->HelpContext(context);
      Message.Result = 1;
      return;
    }
    case WM_ACTIVATE:
      if (FDesigner && FDesigner->IsDesignMsg(this, Message)) return;
      SetActive(LOWORD(Message.WParam) != WA_INACTIVE);
      return;
    case CM_DIALOGKEY: {
      bool alt = CurrentKeyboardState().Contains(ssAlt);
      if (!alt) {
        switch (Message.WParam) {
          case VK_TAB:
            if (!CurrentKeyboardState().Contains(ssCtrl)) {
              // Tab walks through the form, back with Shift. The arrow keys below move only among
              // the siblings of the active control. With Alt held, neither applies.
              SelectNext(FActiveControl, !CurrentKeyboardState().Contains(ssShift), true);
              Message.Result = 1;
              return;
            }
            break;
          case VK_LEFT:
          case VK_RIGHT:
          case VK_UP:
          case VK_DOWN:
            if (FActiveControl && FActiveControl->Parent()) {
              FActiveControl->Parent()->SelectNext(FActiveControl,
                                                   Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
              Message.Result = 1;
            }
            return;
          default: break;
        }
      }
      break;
    }
    case WM_SIZE:
      if (FBridge && !ControlState.Contains(csCreating)) {
        // The window system sized the window: the form follows.
      }
      break;
    default: break;
  }
  TScrollingWinControl::WndProc(Message);
}

// ---- MDI ----------------------------------------------------------------------------------

HWND TCustomForm::ClientHandle() {
  if (FFormStyle != fsMDIForm) return 0;
  // The area of the MDI children exists only along with the form's window, so asking for it
  // creates the window.
  HandleNeeded();
  return FBridge->MdiClientHandle();
}

int TCustomForm::MDIChildCount() const {
  if (FFormStyle != fsMDIForm || !FBridge) return 0;
  return int(FBridge->MdiChildren().size());
}

// Null answers a form that is no MDI parent, one without a window and an index out of range, so
// callers must test the result.
TForm* TCustomForm::MDIChildren(int I) const {
  if (FFormStyle != fsMDIForm || !FBridge) return nullptr;
  auto list = FBridge->MdiChildren();
  return I >= 0 && size_t(I) < list.size() ? dynamic_cast<TForm*>(list[size_t(I)]) : nullptr;
}

TForm* TCustomForm::ActiveMDIChild() const {
  if (FFormStyle != fsMDIForm || !FBridge) return nullptr;
  return dynamic_cast<TForm*>(FBridge->MdiActiveChild());
}

// Like the four methods after it, does nothing for a form that is no MDI parent or has no window
// yet.
void TCustomForm::Cascade() {
  if (FFormStyle == fsMDIForm && FBridge) FBridge->MdiArrange(WM_MDICASCADE);
}
void TCustomForm::Tile() {
  if (FFormStyle == fsMDIForm && FBridge) FBridge->MdiArrange(WM_MDITILE);
}
void TCustomForm::ArrangeIcons() {
  if (FFormStyle == fsMDIForm && FBridge) FBridge->MdiArrange(WM_MDIICONARRANGE);
}
void TCustomForm::Next() {
  if (FFormStyle == fsMDIForm && FBridge) FBridge->MdiActivateNext(true);
}
void TCustomForm::Previous() {
  if (FFormStyle == fsMDIForm && FBridge) FBridge->MdiActivateNext(false);
}

// ---- TDataModule ---------------------------------------------------------------------------

TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
  Init();
  InitInheritedComponent(this, TDataModule::StaticClass());
  // Runs after the module's image is read, so the handler meets the module's components.
  if (OnCreate) OnCreate(this);
}

TDataModule::TDataModule(TComponent* AOwner, int) : TComponent(AOwner) { Init(); }

// Whatever root is given, the components without a parent are listed; those with one are left to
// that parent.
void TDataModule::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (int i = 0; i < ComponentCount(); ++i)
    if (TComponent* c = Components(i); !c->HasParent()) Proc(c);
}

void TDataModule::Init() {
  InitApplication();
  Screen->AddDataModule(this);
}

TDataModule::~TDataModule() = default;

// Follows the order of a form's destruction: the handler first, with its exceptions reported and
// not passed on, then the removal from Screen.
void TDataModule::BeforeDestruction() {
  Destroying();
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      if (Application) Application->HandleException(this);
    }
  }
  if (Screen) Screen->RemoveDataModule(this);
  inherited::BeforeDestruction();
}

void TDataModule::Loaded() { inherited::Loaded(); }

// ---- TApplication ---------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  FIcon = std::make_unique<TIcon>();
  FHandle = AllocateHWnd<TApplication, &TApplication::WndProc>(this);
  std::string exe = PlatformExeName();
  // The title is the program's file name without folder and last extension: "/opt/app/my.tool.bin"
  // gives "my.tool". A name without a dot is taken whole.
  auto slash = exe.find_last_of('/');
  std::string name = slash == std::string::npos ? exe : exe.substr(slash + 1);
  auto dot = name.find_last_of('.');
  FTitle = dot == std::string::npos ? name : name.substr(0, dot);
  gQueuedFilter = &ApplicationQueuedFilter;
  PlatformWatchActivation(FHandle);
}

TApplication::~TApplication() = default;

// The filter is taken down only by the object that Application points to, so destroying another
// instance leaves message filtering intact.
void TApplication::BeforeDestruction() {
  Destroying();
  DeallocateHWnd(FHandle);
  FHandle = 0;
  if (Application == this) gQueuedFilter = nullptr;
  inherited::BeforeDestruction();
}

std::string TApplication::ExeName() const { return PlatformExeName(); }

void TApplication::SetMainForm(TForm* F) { FMainForm = F; }

void TApplication::SetTitle(const std::string& V) { FTitle = V; }

void TApplication::WndProc(TMessage& Message) {
  // Hooks of the hidden window, newest first.
  auto hooks = FWindowHooks;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if (it->second(Message)) return;
  switch (Message.Msg) {
    case WM_CLOSE:
      if (FMainForm) FMainForm->Close();
      break;
    case WM_ACTIVATEAPP:
      FActive = Message.WParam != 0;
      if (FActive && OnActivate) OnActivate(this);
      if (!FActive && OnDeactivate) OnDeactivate(this);
      break;
    default: break;
  }
}

void TApplication::HookMainWindow(TWindowHook Hook, const void* Identity) {
  FWindowHooks.emplace_back(Identity, std::move(Hook));
}

// Removes one entry, the newest with this identity, so a caller that hooked twice must unhook
// twice.
void TApplication::UnhookMainWindow(const void* Identity) {
  for (auto it = FWindowHooks.rbegin(); it != FWindowHooks.rend(); ++it)
    if (it->first == Identity) {
      // A reverse iterator refers to the element before its base, hence the step forward before
      // the conversion.
      FWindowHooks.erase(std::next(it).base());
      return;
    }
}

// Null and a hook already in the list are ignored, so one removal is enough however often it was
// added.
void TApplication::AddHook(TApplicationHook* Hook) {
  if (Hook && std::find(FHooks.begin(), FHooks.end(), Hook) == FHooks.end()) FHooks.push_back(Hook);
}
void TApplication::RemoveHook(TApplicationHook* Hook) {
  FHooks.erase(std::remove(FHooks.begin(), FHooks.end(), Hook), FHooks.end());
}

// Runs the hooks as a chain, newest first, with OnMessage at its end. A hook hands the message on
// by calling the function it is given; if it does not, older hooks and OnMessage never see it. The
// chain is a copy, and hooks removed meanwhile are skipped by looking them up in the live list, so
// a destroyed hook that was removed is not called.
bool TApplication::FilterMessage(TMsg& Msg) {
  bool handled = false;
  std::vector<TApplicationHook*> chain(FHooks.rbegin(), FHooks.rend());
  std::function<void(size_t, TMsg&, bool&)> step = [&](size_t i, TMsg& m, bool& h) {
    while (i < chain.size() && std::find(FHooks.begin(), FHooks.end(), chain[i]) == FHooks.end()) ++i;
    if (i == chain.size()) {
      if (OnMessage) OnMessage(m, h);
      return;
    }
    // The function passed on refers to local variables of this call, so a hook must not keep it
    // for later. The index is captured by value to fix the place in the chain.
    chain[i]->HookMessage(m, h, [&, i](TMsg& mm, bool& hh) { step(i + 1, mm, hh); });
  };
  try {
    step(0, Msg, handled);
  } catch (...) {
    HandleException(this);
    // A message whose filtering failed counts as handled and is not delivered.
    return true;
  }
  return handled;
}

void TApplication::ProcessMessages() { PlatformProcessEvents(false); }

void TApplication::HandleMessage() {
  PlatformProcessEvents(true);
  Idle();
}

// A failing handler is reported here, so the loop that called HandleMessage goes on.
void TApplication::Idle() {
  if (!OnIdle) return;
  bool done = true;
  try {
    OnIdle(this, done);
  } catch (...) { HandleException(this); }
}

// A minimized main form minimizes the application before it is shown. The loop tests FTerminated
// between messages, so Terminate lets the current handler finish.
void TApplication::Run() {
  FRunning = true;
  if (FMainForm) {
    if (FMainForm->WindowState() == wsMinimized) Minimize();
    FMainForm->SetVisible(true);
  }
  while (!FTerminated) HandleMessage();
  FRunning = false;
}

void TApplication::Terminate() {
  FTerminated = true;
  PlatformWakeUp();
}

// Has to be called from within a catch block: it fetches the exception being handled and does
// nothing if there is none. The order of the handlers matters, because EAbort must be met before
// the general Exception. The object given to OnException lives only for the duration of that call.
void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr ep = std::current_exception();
  if (!ep) return;
  try {
    std::rethrow_exception(ep);
  } catch (EAbort&) {
    // a silent exception stays silent
  } catch (Exception& e) {
    if (OnException)
      OnException(Sender, &e);
    else
      ShowException(e);
  } catch (std::exception& e) {
    // OnException expects an Exception, so a standard one is wrapped with its text.
    Exception wrapped(e.what());
    if (OnException)
      OnException(Sender, &wrapped);
    else
      ShowException(e);
  }
}

void TApplication::ShowException(const std::exception& E) { PlatformShowMessage(FTitle, E.what()); }

void TApplication::Minimize() {
  PlatformMinimize(true);
  if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
  PlatformMinimize(false);
  if (OnRestore) OnRestore(this);
}

void TApplication::BringToFront() {
  if (Screen && Screen->ActiveCustomForm()) Screen->ActiveCustomForm()->BringToFront();
}

void TApplication::SetHint(const std::string& V) {
  if (V == FHint) return;
  FHint = V;
  if (OnHint) OnHint(this);
}

// Acts only when the mouse reaches another control, so moving about within one does not set the
// hint again. With no control the hint text is emptied.
void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
  if (Control == FHintControl) return;
  FHintControl = Control;
  SetHint(Control ? GetLongHint(Control->Hint()) : "");
  if (!Control) return;
  ActivateHint(Control->ClientToScreen(Message.Pos()));
}

// A popup needs all of this: hints switched on for the application and for the control, and a
// short text that is not empty. Otherwise one that is showing is taken away.
void TApplication::ActivateHint(TPoint CursorPos) {
  if (!FShowHint || !FHintControl || !FHintControl->ShowHint() || GetShortHint(FHintControl->Hint()).empty()) {
    CancelHint();
    return;
  }
  PlatformShowHint(GetShortHint(FHintControl->Hint()), CursorPos);
}

void TApplication::CancelHint() { PlatformHideHint(); }

// ---- TScreen ------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  FHintFont = std::make_unique<TFont>();
  FIconFont = std::make_unique<TFont>();
  FMenuFont = std::make_unique<TFont>();
}

TScreen::~TScreen() = default;

// Forms are added while they are made, before they are known as TForm: the list of
// TForm descendants is taken from the list of all forms when asked.
int TScreen::FormCount() const {
  int n = 0;
  for (TCustomForm* f : FCustomForms) n += dynamic_cast<TForm*>(f) != nullptr;
  return n;
}

TForm* TScreen::Forms(int I) const {
  for (TCustomForm* f : FCustomForms)
    if (auto t = dynamic_cast<TForm*>(f))
      if (I-- == 0) return t;
  return nullptr;
}

void TScreen::AddForm(TCustomForm* F) { FCustomForms.push_back(F); }

// The form leaves the list first, because SetActiveForm runs a handler that must not find it
// there. The active control is cleared separately for the case that the form held it without being
// the active one.
void TScreen::RemoveForm(TCustomForm* F) {
  FCustomForms.erase(std::remove(FCustomForms.begin(), FCustomForms.end(), F), FCustomForms.end());
  if (FActiveCustomForm == F) SetActiveForm(nullptr);
  if (FActiveControl && GetParentForm(FActiveControl) == F) SetActiveControl(nullptr);
}

void TScreen::BringFormToFront(TCustomForm* F) {
  auto mv = [](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    // A form no longer in the list is not put back, so a late activation cannot revive a removed
    // one.
    if (it == list.end()) return;
    list.erase(it);
    list.insert(list.begin(), item);
  };
  mv(FCustomForms, F);
}

// The order of the list is renewed even if the form is active already. All fields are set before
// the handler runs, and FActiveForm is null when the active form is not a TForm.
void TScreen::SetActiveForm(TCustomForm* F) {
  if (F) BringFormToFront(F);
  if (F == FActiveCustomForm) return;
  FActiveCustomForm = F;
  FActiveForm = dynamic_cast<TForm*>(F);
  SetActiveControl(F ? F->ActiveControl() : nullptr);
  if (OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* C) {
  if (C == FActiveControl) return;
  FActiveControl = C;
  if (OnActiveControlChange) OnActiveControlChange(this);
}

void TScreen::AddDataModule(TDataModule* D) { FDataModules.push_back(D); }
void TScreen::RemoveDataModule(TDataModule* D) {
  FDataModules.erase(std::remove(FDataModules.begin(), FDataModules.end(), D), FDataModules.end());
}

// The override stays until another cursor is set, whatever control the mouse is over.
void TScreen::SetCursor(TCursor V) {
  if (V == FCursor) return;
  FCursor = V;
  PlatformSetOverrideCursor(V);
}

bool TScreen::HasCursor(TCursor Index) const {
  // The built-in cursors have the numbers from crSizeAll up to 0; others exist only once
  // SetCursors has defined them.
  if (Index <= 0 && Index >= crSizeAll) return true;
  return std::find(FCustomCursors.begin(), FCustomCursors.end(), Index) != FCustomCursors.end();
}

// The index is listed once, so defining a shape again replaces the picture without a second entry.
void TScreen::SetCursors(TCursor Index, const TBitmap& Shape, TPoint HotSpot) {
  if (!HasCursor(Index)) FCustomCursors.push_back(Index);
  PlatformDefineCursor(Index, Shape, HotSpot);
  // A shape changed under the cursor in use shows at once.
  if (Index == FCursor && Index != crDefault) PlatformSetOverrideCursor(Index);
}

// The list is filled on the first call and kept, so fonts installed later do not appear in it. It
// belongs to the screen; callers must not delete it.
TStrings* TScreen::Fonts() {
  if (!FFonts) {
    FFonts = std::make_unique<TStringList>();
    for (const std::string& f : PlatformFontFamilies()) FFonts->Add(f);
  }
  return FFonts.get();
}

// Made empty on the first call, so callers get a list and never null.
TStrings* TScreen::Imes() {
  if (!FImes) FImes = std::make_unique<TStringList>();
  return FImes.get();
}

int TScreen::Width() const { return PlatformScreenSize().cx; }
int TScreen::Height() const { return PlatformScreenSize().cy; }
TRect ScreenWorkArea() { return PlatformWorkArea(); }

// ---- Classes and published properties --------------------------------------------------------

QX_IMPLEMENT_CLASS(TScrollingWinControl, "Forms")
QX_IMPLEMENT_CLASS(TCustomForm, "Forms")

QX_BEGIN_CLASS(TForm, "Forms")
PublishInherited(b, "ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
    .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
PublishInherited(b, "BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
PublishInherited(b, "BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).Default(0);
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
// The client sizes have no default here, unlike the plain values around them.
PublishInherited(b, "ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight);
PublishInherited(b, "ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clBtnFace);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "HelpFile", &TCustomForm::HelpFile, &TCustomForm::SetHelpFile);
PublishInherited(b, "FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
PublishInherited(b, "KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
PublishInherited(b, "Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
PublishInherited(b, "OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder);
// False here, as the form's constructor sets it, while the panel's default is true.
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(false);
PublishInherited(b, "PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
PublishInherited(b, "Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight);
// Matches the constructor, which makes forms invisible; a stored true takes effect in Loaded, once
// the reading is complete.
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(false);
PublishInherited(b, "WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
PublishEvent(b, "OnActivate", &TCustomForm::OnActivate);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnClose", &TCustomForm::OnClose);
PublishEvent(b, "OnCloseQuery", &TCustomForm::OnCloseQuery);
PublishEvent(b, "OnCreate", &TCustomForm::OnCreate);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDeactivate", &TCustomForm::OnDeactivate);
PublishEvent(b, "OnDestroy", &TCustomForm::OnDestroy);
PublishEvent(b, "OnHelp", &TCustomForm::OnHelp);
PublishEvent(b, "OnHide", &TCustomForm::OnHide);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnPaint", &TCustomForm::OnPaint);
PublishEvent(b, "OnResize", &TControl::OnResize);
PublishEvent(b, "OnShow", &TCustomForm::OnShow);
QX_END_CLASS(TForm)

QX_BEGIN_CLASS(TDataModule, "Forms")
b.Property("OldCreateOrder", &TDataModule::OldCreateOrder);
b.Event("OnCreate", &TDataModule::OnCreate);
b.Event("OnDestroy", &TDataModule::OnDestroy);
QX_END_CLASS(TDataModule)

QX_IMPLEMENT_CLASS(TApplication, "Forms")
QX_IMPLEMENT_CLASS(TScreen, "Forms")
