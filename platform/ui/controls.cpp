// TControl, TWinControl, TGraphicControl, TCustomControl: the component side.
// The window behind a windowed control is reached only through TWidgetBridge.
#include "ui/controls.h"
#include "ui/dragmsg.h"
#include "ui/dropfiles.h"
#include "ui/windowstyle.h"

#include <algorithm>
#include <map>
#include <strings.h>
#include <unordered_map>

#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/paintdc.h"
#include "rtl/filer.h"
#include "settext.h"
#include "uiprivate.h"

// Turns window messages into component events, and changes of component state into messages and
// window calls. A message enters at DeliverMessage, passes the hooks, WindowProc and WndProc with
// its design, drag and mouse filters, then Dispatch picks the handler registered for the nearest
// class or falls back to DefaultHandler. Graphic controls have no window: their windowed parent
// paints them and passes mouse messages on in their coordinates. Windowed controls repeat their
// state to FBridge while it exists, and CreateWnd sends it all when a window is made later.
// Handlers may free the control they run for, so code that goes on after an event holds a
// TControlWatch.
PTypeInfo TypeInfo_TCursor() {
  static PTypeInfo t = MakeOrdinalType(tkInteger, "TCursor", otSWord, -32768, 32767);
  return t;
}
PTypeInfo TypeInfo_TCaption() {
  static PTypeInfo t = MakeSimpleType(tkLString, "TCaption");
  return t;
}
// The range starts at -1 because TabOrder answers -1 for a control without a parent or outside its
// parent's tab list.
PTypeInfo TypeInfo_TTabOrder() {
  static PTypeInfo t = MakeOrdinalType(tkInteger, "TTabOrder", otSWord, -1, 32767);
  return t;
}

namespace {
struct CursorName {
  int cursor;
  const char* name;
};
// Both directions search this table from the top. A number or name must therefore stand here once,
// or writing a cursor and reading it back could give another one.
constexpr CursorName kCursorNames[] = {
    {crDefault, "crDefault"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},
    {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
    {crNone, "crNone"},
};

// Not owned. BeforeDestruction and RemoveControl clear it when the control goes away or leaves its
// parent, so it does not outlive its target.
TControl* gCaptureControl = nullptr;

// Messages that reach a control's window enter through its hooks.
void WinControlWindowProc(void* self, TMessage& m) { static_cast<TWinControl*>(self)->DeliverMessage(m); }

// Message handlers by class and number.
std::map<std::pair<TClass, UINT>, TMessageHandler>& Handlers() {
  // A static inside the function is built on first use, so a registration made during static
  // initialisation finds the map ready whatever the order of the source files.
  static std::map<std::pair<TClass, UINT>, TMessageHandler> h;
  return h;
}

// The handler a class answers for a message, its own or its nearest ancestor's (null
// when none): the classes are walked once per pair, again after any registration.
struct TClassMessage {
  TClass C;
  UINT Msg;
  bool operator==(const TClassMessage&) const = default;
};
struct TClassMessageHash {
  size_t operator()(const TClassMessage& K) const {
    // Message numbers are small and close together. Multiplying by a large odd number spreads them
    // over the high bits before they are mixed with the hash of the class pointer.
    return std::hash<const void*>()(K.C) ^ (size_t(K.Msg) * 0x9E3779B97F4A7C15ull);
  }
};
std::unordered_map<TClassMessage, TMessageHandler, TClassMessageHash>& ResolvedHandlers() {
  static std::unordered_map<TClassMessage, TMessageHandler, TClassMessageHash> r;
  return r;
}
// The pair asked for last, ahead of the table (a control's messages come in runs).
TClassMessage gLastPair{nullptr, 0};
// Belongs to gLastPair and is meaningful only while that pair matches. Null is a real answer here:
// it means the pair was looked up and no class handles it.
TMessageHandler gLastHandler = nullptr;
// Looks in three places, cheapest first: the last pair, the resolved table, then the walk from C
// up through its parents. With only a TWinControl entry for a message, a class two levels below it
// finds that entry on the third step, and later requests skip the walk.
TMessageHandler FindHandler(TClass C, UINT Msg) {
  if (!C) return nullptr;
  if (C == gLastPair.C && Msg == gLastPair.Msg) return gLastHandler;
  // The entry goes in as null before the walk, so a message that no class handles is remembered
  // too and does not cost a walk each time it comes.
  auto [it, fresh] = ResolvedHandlers().try_emplace(TClassMessage{C, Msg}, nullptr);
  if (fresh)
    for (TClass c = C; c; c = c->Parent) {
      auto h = Handlers().find({c, Msg});
      if (h != Handlers().end()) {
        it->second = h->second;
        break;
      }
    }
  gLastPair = {C, Msg};
  gLastHandler = it->second;
  return it->second;
}

bool IsMouseMsg(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
} // namespace

// Letter case does not matter. When the name is unknown the result is false and cursor keeps the
// value it had.
bool IdentToCursor(const std::string& ident, int& cursor) {
  for (auto& c : kCursorNames)
    if (strcasecmp(ident.c_str(), c.name) == 0) {
      cursor = c.cursor;
      return true;
    }
  return false;
}
bool CursorToIdent(int cursor, std::string& ident) {
  for (auto& c : kCursorNames)
    if (c.cursor == cursor) {
      ident = c.name;
      return true;
    }
  return false;
}

TControl* GetCaptureControl() { return gCaptureControl; }
// Only replaces the pointer: neither the former holder nor the new one is sent a message.
void SetCaptureControl(TControl* Control) { gCaptureControl = Control; }

// The cast relies on WinControlWindowProc being registered only together with a TWinControl, as
// CreateWnd does. Registering another kind of object under that procedure would break it.
TWinControl* FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  // The window table knows the object; controls register with their own procedure.
  return static_cast<TWinControl*>(FindWindowObject(Handle, &WinControlWindowProc));
}

// Climbs to the topmost parent and answers it only if it is a form. A form nested in another
// control is passed over for the root above it, a form without a parent answers itself, and a tree
// whose root is no form gives null.
TCustomForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  if (!c) return nullptr;
  // The class chain answers as a dynamic cast would, without its cost (every mouse
  // message asks); the answer for the class asked last is kept (classes never change).
  static TClass lastClass = nullptr;
  static bool lastIsForm = false;
  const TClass cls = c->ClassType();
  if (cls != lastClass) {
    lastIsForm = cls->InheritsFrom(TCustomForm::StaticClass());
    lastClass = cls;
  }
  return lastIsForm ? static_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

// "Save|Saves the file" gives "Save" here and "Saves the file" from GetLongHint. Without a bar
// both return the whole text.
std::string GetShortHint(const std::string& Hint) {
  auto p = Hint.find('|');
  return p == std::string::npos ? Hint : Hint.substr(0, p);
}
// Only the first bar divides, so "a|b|c" gives "b|c".
std::string GetLongHint(const std::string& Hint) {
  auto p = Hint.find('|');
  return p == std::string::npos ? Hint : Hint.substr(p + 1);
}

// ---- TControl ---------------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont = new TFont;
  // A change made to the font object itself arrives here, not through a setter. FontChanged then
  // decides whether the control still follows its parent's font.
  FFont->OnChange = [this](TGraphicsObject*) { FontChanged(); };
  // Perform and MainWndProc both call this field, so replacing it reroutes the control's messages.
  // WndProc is called virtually from inside, so the overrides of descendants still run.
  WindowProc = [this](TMessage& m) { WndProc(m); };
  ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

TControl::~TControl() {
  // BeforeDestruction has released the watches once already. This catches any that were set on the
  // control since, which would otherwise point at freed memory.
  ReleaseWatches();
  delete FFont;
}

// Clearing FControl is what tells a watch that its control is gone. It also makes the watch's
// destructor return at once, so the links left in FNext are not followed again.
void TControl::ReleaseWatches() {
  for (TControlWatch* w = FWatches; w; w = w->FNext) w->FControl = nullptr;
  FWatches = nullptr;
}

// The watch links itself in at the head of the control's list, so it needs no allocation. It must
// stay at one address while linked, which a local variable does. A null control gives a watch that
// is in no list.
TControlWatch::TControlWatch(TControl* Control) : FControl(Control) {
  if (!FControl) return;
  FNext = FControl->FWatches;
  FControl->FWatches = this;
}

TControlWatch::~TControlWatch() {
  if (!FControl) return;
  // Walks the links and not the nodes, so the head and a middle entry are unlinked by the same
  // assignment. Watches in nested calls end in reverse order, so the first step normally finds
  // this one.
  for (TControlWatch** p = &FControl->FWatches; *p; p = &(*p)->FNext)
    if (*p == this) {
      *p = FNext;
      break;
    }
}

// This work cannot wait for the destructor: RemoveControl sends virtual messages and asks for the
// dynamic type, and inside ~TControl the object is no more than a TControl. The watches go first,
// so a handler still running further up the stack learns of the end whatever the later steps do.
void TControl::BeforeDestruction() {
  ReleaseWatches();
  Destroying();
  if (gCaptureControl == this) gCaptureControl = nullptr;
  DragControlGone(this);
  if (Application && Application->FHintControl == this) Application->FHintControl = nullptr;
  if (FParent) FParent->RemoveControl(this);
  inherited::BeforeDestruction();
}

void TControl::RegisterMessageHandler(TClass C, UINT Msg, TMessageHandler Handler) {
  Handlers()[{C, Msg}] = Handler;
  // A new handler can change the answer for each descendant of C, not just for C itself, so the
  // whole table is dropped and fills again on demand.
  ResolvedHandlers().clear();
  // FindHandler looks at this pair before the table, so leaving it would keep the old handler in
  // use for the class asked last.
  gLastPair = {nullptr, 0};
}

// Runs at once and returns the result, which is 0 when no one sets it. It starts at WindowProc, so
// the hooks of MainWndProc do not see messages sent this way.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WindowProc(m);
  return m.Result;
}

void TControl::Dispatch(TMessage& Message) {
  if (TMessageHandler h = FindHandler(ClassType(), Message.Msg))
    h(this, Message);
  else
    DefaultHandler(Message);
}

// Current is the class whose handler is running, not the class of the object. Starting from
// ClassType() could find the same handler again and recurse without end. The WM_DRAWITEM handler
// passes TWinControl, so the search starts at TControl.
void TControl::DispatchInherited(TClass Current, TMessage& Message) {
  if (TMessageHandler h = FindHandler(Current ? Current->Parent : nullptr, Message.Msg))
    h(this, Message);
  else
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case CM_CANCELMODE: // another control's mode ends: a mouse capture of this one ends too
      // LParam names the control that starts the new mode. That control keeps its capture, and a
      // control that holds none has nothing to give up.
      if (reinterpret_cast<TControl*>(Message.LParam) != this && MouseCapture()) SetMouseCapture(false);
      break;
    case WM_GETTEXTLENGTH: Message.Result = LRESULT(FText.size()); break;
    case WM_SETTEXT:
      // A null pointer counts as empty text.
      FText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
      Message.Result = 1;
      break;
    case WM_GETTEXT: {
      // WParam: buffer size, LParam: buffer; answers the bytes copied.
      if (!Message.LParam || Message.WParam == 0) break;
      // One byte is kept for the closing zero: with the text "Hello" and a buffer of 4, n is 3,
      // "Hel" and a zero are written and 3 is answered. A size of 0 has been turned away above, so
      // the subtraction cannot wrap.
      size_t n = std::min(FText.size(), size_t(Message.WParam) - 1);
      std::copy_n(FText.data(), n, reinterpret_cast<char*>(Message.LParam));
      reinterpret_cast<char*>(Message.LParam)[n] = 0;
      Message.Result = LRESULT(n);
      break;
    }
    // The whole rectangle counts as hit by default. A class with see-through parts can answer 0
    // for them, and ControlAtPos then goes on to the control underneath.
    case CM_HITTEST: Message.Result = HTCLIENT; break;
    default: break;
  }
}

void TControl::DeliverMessage(TMessage& Message) { MainWndProc(Message); }

void TControl::MainWndProc(TMessage& Message) {
  if (FHooks.empty()) {
    WindowProc(Message);
    return;
  }
  // Newest hook first; a hook removed meanwhile is skipped.
  std::vector<TControlHook*> chain(FHooks.rbegin(), FHooks.rend());
  // Each hook gets a function that runs the rest of the chain. With A added before B the order is
  // B, A, WindowProc, and a hook that does not call its function stops the message there. The
  // chain is a copy, so a hook may add or remove hooks while a message runs; one added now sees
  // only later messages.
  std::function<void(size_t, TMessage&)> step = [&](size_t i, TMessage& m) {
    while (i < chain.size() && std::find(FHooks.begin(), FHooks.end(), chain[i]) == FHooks.end()) ++i;
    if (i == chain.size()) {
      WindowProc(m);
      return;
    }
    // The function passed on refers to chain and step on this stack frame, so a hook has to call
    // it before HookMessage returns and must not keep it. The index is copied, so the hook
    // continues from its own place.
    chain[i]->HookMessage(this, m, [&, i](TMessage& mm) { step(i + 1, mm); });
  };
  step(0, Message);
}

// Adding the same hook twice has no effect. The list keeps a bare pointer and does not own the
// hook, so the hook has to be removed before it is destroyed.
void TControl::AddHook(TControlHook* Hook) {
  if (Hook && std::find(FHooks.begin(), FHooks.end(), Hook) == FHooks.end()) FHooks.push_back(Hook);
}
void TControl::RemoveHook(TControlHook* Hook) {
  FHooks.erase(std::remove(FHooks.begin(), FHooks.end(), Hook), FHooks.end());
}

void TControl::WndProc(TMessage& Message) {
  // A designed form's designer sees every message of its controls first.
  if (TCustomForm* form = GetParentForm(this))
    if (form->Designer() && form->Designer()->IsDesignMsg(this, Message)) return;
  // A running drag takes the mouse (and Escape) whichever control receives them.
  if ((IsMouseMsg(Message.Msg) || Message.Msg == WM_KEYDOWN) && DragMouseMessage(this, Message)) return;
  if (IsMouseMsg(Message.Msg)) {
    if (Message.Msg == WM_MOUSEMOVE && Application) Application->HintMouseMessage(this, Message);
    switch (Message.Msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // An automatic drag takes the press for itself: it is not dispatched, capture is not set
        // here and csClicked stays as it was. While designing, the press is treated as an ordinary
        // one.
        if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
          BeginDrag(false);
          return;
        }
        // With capture set, IsControlMouseMsg of the parent sends later mouse messages to this
        // graphic control even when the pointer has left its bounds, so the release is not lost.
        if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
        // Remembers that the press began here. The button-up handler makes a click only when it
        // finds this mark.
        if (ControlStyle.Contains(csClickEvents)) ControlState << csClicked;
        break;
      case WM_LBUTTONUP:
        // Given up before the release is dispatched, so a capture that an OnClick or OnMouseUp
        // handler takes is not undone afterwards.
        if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        break;
      default: break;
    }
  }
  Dispatch(Message);
}

bool TControl::MouseCapture() const { return gCaptureControl == this; }
// Giving up is ignored unless this control is the holder, so one control cannot end the capture of
// another by passing false.
void TControl::SetMouseCapture(bool V) {
  if (V)
    gCaptureControl = this;
  else if (gCaptureControl == this)
    gCaptureControl = nullptr;
}

bool TControl::HitTest(TPoint P) { return Perform(CM_HITTEST, 0, PointToLParam(P)) != 0; }
bool TControl::DesignHitTest(TPoint P, TShiftState Shift) {
  return Perform(CM_DESIGNHITTEST, ShiftStateToKeys(Shift), PointToLParam(P)) != 0;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // A fixed width holds once the control has one: from 0 a request for 80 is accepted, and a later
  // request for 120 is turned back into 80. Height works the same way.
  if (ControlStyle.Contains(csFixedWidth) && FWidth > 0) AWidth = FWidth;
  if (ControlStyle.Contains(csFixedHeight) && FHeight > 0) AHeight = FHeight;
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // Stops needless messages, and also ends the circle between this method and the parent's
  // alignment: a pass that gives a control the bounds it already has changes nothing.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool sized = AWidth != FWidth || AHeight != FHeight;
  // The old place must be marked before the fields change, because InvalidateControl reads the
  // current bounds. The second call below marks the new place.
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  BoundsChanged();
  InvalidateControl(FVisible, false);
  if (FParent && FAlign != alNone && !ComponentState().Contains(csLoading)) FParent->Realign();
  if (FParent) FParent->ChildBoundsChanged(this);
  // Windowed controls are left out because TWinControl::SetBounds sends them WM_SIZE, whose
  // handler calls Resize. Calling it here as well would fire OnResize twice.
  if (sized && !dynamic_cast<TWinControl*>(this)) Resize();
}

// Stores the bounds without messages, alignment or a call to the window. It serves FollowBounds,
// where the window has already moved and SetBounds would send the same bounds back to it.
void TControl::UpdateBoundsRect(const TRect& R) {
  FLeft = R.Left;
  FTop = R.Top;
  FWidth = R.Width();
  FHeight = R.Height();
}

TRect TControl::GetClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Keeps the space between outer and client width. With a width of 200 and a client width of 196,
// asking for 100 sets 104.
void TControl::SetClientWidth(int V) { SetWidth(V + (FWidth - ClientWidth())); }
void TControl::SetClientHeight(int V) { SetHeight(V + (FHeight - ClientHeight())); }

// Adds up the offsets on the way to the root: a parent at (100, 50) and a child at (10, 20) give
// (110, 70). TWinControl asks the window itself when there is no parent.
TPoint TControl::GetClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  TPoint p = FParent->GetClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}
TPoint TControl::ClientToScreen(TPoint P) const {
  TPoint o = GetClientOrigin();
  return {P.X + o.X, P.Y + o.Y};
}
TPoint TControl::ScreenToClient(TPoint P) const {
  TPoint o = GetClientOrigin();
  return {P.X - o.X, P.Y - o.Y};
}

void TControl::SetAlign(TAlign V) {
  if (V == FAlign) return;
  FAlign = V;
  if (FParent && !ComponentState().Contains(csLoading)) FParent->Realign();
}

// The control leaves its old parent before it enters the new one, so it is never in the lists of
// two parents. Null only takes it out.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetVisible(bool V) {
  if (V == FVisible) return;
  VisibleChanging();
  FVisible = V;
  Perform(CM_VISIBLECHANGED, V, 0);
  // Passes true and not FVisible: when hiding, FVisible is already false, and the area the control
  // leaves would not be painted again.
  InvalidateControl(true, false);
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::SetEnabled(bool V) {
  if (V == FEnabled) return;
  FEnabled = V;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetText(const std::string& V) {
  if (V == FText) return;
  // Through the text message, as the window system sets a window's text: an edit puts its caret
  // back at the start.
  const std::string Copy = V;
  // The pointer goes into the copy because V may refer to a string that a handler changes while
  // the message is on its way.
  Perform(WM_SETTEXT, SETTEXT_FROM_PROPERTY, LPARAM(Copy.c_str()));
  Perform(CM_TEXTCHANGED, 0, 0);
}

// A font change from outside ends the link to the parent's font. FUpdatingFont is set while
// ApplyParentFont copies the parent's font, so that change does not count as one of the control's
// own.
void TControl::FontChanged() {
  if (!FUpdatingFont) FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool V) {
  if (V == FParentFont) return;
  FParentFont = V;
  if (V) ApplyParentFont();
}

void TControl::ApplyParentFont() {
  if (!FParentFont || !FParent) return;
  FUpdatingFont = true;
  FFont->Assign(*FParent->Font());
  FUpdatingFont = false;
  FParentFont = true;
}

// Setting a different color stops the control from following its parent. Setting the color it
// already has returns first, so ParentColor then stays as it was.
void TControl::SetColor(TColor V) {
  if (V == FColor) return;
  FColor = V;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool V) {
  if (V == FParentColor) return;
  FParentColor = V;
  if (V) ApplyParentColor();
}

void TControl::ApplyParentColor() {
  if (!FParentColor || !FParent) return;
  if (FColor != FParent->Color()) {
    // Written straight to the field because SetColor would clear FParentColor. The message below
    // still goes out, so the window and the children that follow this control are updated.
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
  }
  FParentColor = true;
}

// Unlike SetColor this has no early return, so assigning the value it already has also ends the
// link to the parent.
void TControl::SetShowHint(bool V) {
  FShowHint = V;
  FParentShowHint = false;
}
void TControl::SetParentShowHint(bool V) {
  FParentShowHint = V;
  if (V && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetCursor(TCursor V) {
  if (V == FCursor) return;
  FCursor = V;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* V) {
  FPopupMenu = V;
  // The menu can be freed before this control. Asking for a notification lets Notification clear
  // the pointer in time.
  if (V) V->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::SetZOrder(bool TopMost) {
  if (!FParent) {
    // A top-level window (a form) is raised or lowered among the application's windows.
    if (auto w = dynamic_cast<TWinControl*>(this); w && w->FBridge) w->FBridge->Raise(TopMost);
    return;
  }
  // The lists run from bottom to top: the end is in front, which is why PaintControls goes forward
  // and ControlAtPos backward. Graphic and windowed children have separate lists, so a graphic
  // control moves only among its own kind. The tab order is a third list and is not touched.
  auto move = [&](auto& list, auto* self) {
    auto it = std::find(list.begin(), list.end(), self);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost)
      list.push_back(self);
    else
      list.insert(list.begin(), self);
  };
  if (auto w = dynamic_cast<TWinControl*>(this)) {
    move(FParent->FWinControls, w);
    if (w->FBridge) w->FBridge->Raise(TopMost);
  } else {
    move(FParent->FControls, this);
  }
  InvalidateControl(FVisible, true);
}
void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  // A graphic control has no surface of its own, so its rectangle is marked on the parent's
  // window. If that window does not exist yet there is nothing to mark.
  if (!IsVisible || !FParent || dynamic_cast<TWinControl*>(this)) return;
  if (FParent->FBridge) {
    TRect r = BoundsRect();
    FParent->FBridge->Invalidate(&r);
  }
}
void TControl::Invalidate() { InvalidateControl(FVisible, ControlStyle.Contains(csOpaque)); }
void TControl::Update() {
  if (FParent) FParent->Update();
}
void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}
void TControl::Resize() {
  if (OnResize) OnResize(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }
// A value that is not a windowed control is ignored and the present parent stays.
void TControl::SetParentComponent(TComponent* Value) {
  if (auto w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::Loaded() {
  inherited::Loaded();
  if (FParent) {
    if (FParentFont) ApplyParentFont();
    if (FParentColor) ApplyParentColor();
  }
}

TCustomForm* TControl::ParentForm() const { return GetParentForm(this); }

// ---- Message handlers of the control classes ----------------------------------------

// A key down is offered to the application's window first (CM_APPKEYDOWN, where its
// hooks see it, designing or not); an answer other than 0 uses the key up.
static bool AppKeyDown(const TMessage& m) {
  return Application && SendMessage(Application->Handle(), CM_APPKEYDOWN, m.WParam, m.LParam) != 0;
}

// Every event handler may free the control (or its parent, or its form): the
// handling stops as soon as it is gone.
struct TControlMessages {
  // A double press raises DblClick first, for the left button only, and then MouseDown with
  // ssDouble in the shift state. Without csDoubleClicks the second press comes as that MouseDown
  // alone.
  static void MouseDown(TControl* c, TMessage& m, TMouseButton b, bool dbl) {
    TControlWatch watch(c);
    c->DefaultHandler(m); // the window's own handling first, as the default procedure
    if (watch.Gone()) return;
    TShiftState s = KeysToShiftState(UINT(m.WParam));
    if (dbl) s << ssDouble;
    if (dbl && b == mbLeft && c->ControlStyle.Contains(csDoubleClicks)) {
      c->DblClick();
      if (watch.Gone()) return;
    }
    if (!c->ControlStyle.Contains(csNoStdEvents)) c->MouseDown(b, s, m.XPos(), m.YPos());
  }
  // False when the control went meanwhile.
  static bool MouseUp(TControl* c, TMessage& m, TMouseButton b) {
    TControlWatch watch(c);
    c->DefaultHandler(m);
    if (watch.Gone()) return false;
    if (b == mbLeft && c->ControlState.Contains(csClicked)) {
      // The mark is taken away before the handler runs, so a further button release that arrives
      // during OnClick does not click again.
      c->ControlState >> csClicked;
      // Capture brings in releases from outside as well. For a control 75 wide, pressing inside
      // and letting go at x = 80 gives no click, though MouseUp still follows.
      if (PtInRect(c->ClientRect(), m.Pos())) c->Click();
      if (watch.Gone()) return false;
    }
    if (!c->ControlStyle.Contains(csNoStdEvents)) c->MouseUp(b, KeysToShiftState(UINT(m.WParam)), m.XPos(), m.YPos());
    return !watch.Gone();
  }
  // Serves the key down, key up and character messages through a pointer to the matching method.
  // Default handling runs only for a key that was not used up, and only if the control is still
  // there.
  static void Key(TControl* c, TMessage& m, bool (TWinControl::*handle)(TMessage&)) {
    TControlWatch watch(c);
    if (!(static_cast<TWinControl*>(c)->*handle)(m) && !watch.Gone()) c->DefaultHandler(m);
  }
  // Fills the handler table, from TControl down to TWinControl. For one message only the nearest
  // class's entry runs: WM_PAINT has separate entries for graphic and windowed controls, while the
  // mouse entries of TControl serve both unless a descendant registers its own.
  static void Register() {
    TClass C = TControl::StaticClass();
    auto reg = [&](TClass k, UINT msg, TMessageHandler h) { TControl::RegisterMessageHandler(k, msg, h); };
    reg(C, WM_LBUTTONDOWN, [](TControl* c, TMessage& m) { MouseDown(c, m, mbLeft, false); });
    reg(C, WM_RBUTTONDOWN, [](TControl* c, TMessage& m) { MouseDown(c, m, mbRight, false); });
    reg(C, WM_MBUTTONDOWN, [](TControl* c, TMessage& m) { MouseDown(c, m, mbMiddle, false); });
    reg(C, WM_LBUTTONDBLCLK, [](TControl* c, TMessage& m) { MouseDown(c, m, mbLeft, true); });
    reg(C, WM_RBUTTONDBLCLK, [](TControl* c, TMessage& m) { MouseDown(c, m, mbRight, true); });
    reg(C, WM_MBUTTONDBLCLK, [](TControl* c, TMessage& m) { MouseDown(c, m, mbMiddle, true); });
    reg(C, WM_LBUTTONUP, [](TControl* c, TMessage& m) { MouseUp(c, m, mbLeft); });
    reg(C, WM_RBUTTONUP, [](TControl* c, TMessage& m) {
      // False means that the control was freed in one of its events, so c must not be used for the
      // menu.
      if (!MouseUp(c, m, mbRight)) return;
      // The context menu follows the right release.
      TPoint p = c->ClientToScreen(m.Pos());
      c->Perform(WM_CONTEXTMENU, 0, PointToLParam(p));
    });
    reg(C, WM_MBUTTONUP, [](TControl* c, TMessage& m) { MouseUp(c, m, mbMiddle); });
    reg(C, WM_MOUSEMOVE, [](TControl* c, TMessage& m) {
      TControlWatch watch(c);
      c->DefaultHandler(m);
      if (!watch.Gone() && !c->ControlStyle.Contains(csNoStdEvents))
        c->MouseMove(KeysToShiftState(UINT(m.WParam)), m.XPos(), m.YPos());
    });
    reg(C, WM_CONTEXTMENU, [](TControl* c, TMessage& m) {
      bool handled = false;
      TPoint p = c->ScreenToClient(m.Pos());
      TControlWatch watch(c);
      if (c->OnContextPopup) c->OnContextPopup(c, p, handled);
      if (handled || watch.Gone()) {
        // The message belongs to the sender and not to the control, so its result can still be set
        // after the control is gone.
        m.Result = 1;
        return;
      }
      if (!c->PopupMenu()) {
        // Without a menu of its own the control passes the request to its parent. The point needs
        // no conversion because it is in screen coordinates.
        if (c->Parent()) m.Result = c->Parent()->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
        return;
      }
      // The control's own menu pops up where the mouse was released, or from
      // the keyboard (no point: -1) at the control's middle.
      auto* menu = dynamic_cast<TPopupMenu*>(c->PopupMenu());
      if (!menu || !menu->AutoPopup()) return;
      TPoint at = m.Pos();
      if (m.LParam == LPARAM(-1) || (at.X == -1 && at.Y == -1))
        at = c->ClientToScreen(Point(c->Width() / 2, c->Height() / 2));
      // Set before the menu opens, so code that runs from the menu can tell which control it was
      // opened for when several share it.
      menu->PopupComponent = c;
      menu->Popup(at.X, at.Y);
      m.Result = 1;
    });
    reg(C, CM_FONTCHANGED, [](TControl* c, TMessage& m) {
      c->Invalidate();
      if (auto w = dynamic_cast<TWinControl*>(c)) {
        if (w->FBridge) w->FBridge->SetFont(*c->Font());
        // Each child gets the message, but ApplyParentFont returns at once in those that do not
        // follow the parent. A child that does follow changes its own font and so passes the
        // change down.
        w->NotifyControls(CM_PARENTFONTCHANGED);
      }
    });
    reg(C, CM_PARENTFONTCHANGED, [](TControl* c, TMessage&) { c->ApplyParentFont(); });
    reg(C, CM_COLORCHANGED, [](TControl* c, TMessage&) {
      c->Invalidate();
      if (auto w = dynamic_cast<TWinControl*>(c)) {
        if (w->FBrush) w->FBrush->SetColor(c->Color());
        if (w->FBridge) w->FBridge->SetColor(w->FBrush ? w->FBrush->GetColor() : c->Color());
        w->NotifyControls(CM_PARENTCOLORCHANGED);
      }
    });
    reg(C, CM_PARENTCOLORCHANGED, [](TControl* c, TMessage&) { c->ApplyParentColor(); });
    // Only a window has to be shown or hidden. A graphic control needs nothing here, because the
    // parent checks its visibility at each paint.
    reg(C, CM_VISIBLECHANGED, [](TControl* c, TMessage&) {
      if (auto w = dynamic_cast<TWinControl*>(c)) w->UpdateShowing();
    });
    reg(C, CM_ENABLEDCHANGED, [](TControl* c, TMessage&) {
      c->Invalidate();
      if (auto w = dynamic_cast<TWinControl*>(c)) {
        if (w->FBridge) w->FBridge->SetEnabled(c->Enabled());
        // Focus leaves a control that can no longer have it.
        if (!c->Enabled())
          if (TCustomForm* f = GetParentForm(c)) f->DefocusControl(w, false);
      }
    });
    reg(C, CM_TEXTCHANGED, [](TControl* c, TMessage&) {
      c->Invalidate();
      if (auto w = dynamic_cast<TWinControl*>(c))
        if (w->FBridge) w->FBridge->SetText(c->Text());
    });
    reg(C, CM_CURSORCHANGED, [](TControl* c, TMessage&) {
      if (auto w = dynamic_cast<TWinControl*>(c)) w->UpdateMouseCursor();
      // A graphic control shows its cursor through the window it sits on.
      else if (c->Parent() && c->Parent()->FMouseControl == c)
        c->Parent()->UpdateMouseCursor();
    });
    reg(C, CM_MOUSEENTER, [](TControl* c, TMessage& m) {
      // The first step puts the control in LParam and later steps keep it, so each ancestor learns
      // where the pointer entered and not merely which child passed the message on. CM_MOUSELEAVE
      // travels the same way.
      if (c->Parent()) c->Parent()->Perform(CM_MOUSEENTER, 0, m.LParam ? m.LParam : LPARAM(c));
    });
    reg(C, CM_DRAG, [](TControl* c, TMessage& m) {
      auto* rec = reinterpret_cast<TDragRec*>(m.LParam);
      if (!rec) return;
      TPoint p = c->ScreenToClient(rec->Pos);
      TObject* source = rec->DragObject ? static_cast<TObject*>(rec->DragObject) : rec->Source;
      // A drag is refused unless DragOver sets this to true. For a drop it stays false, so the
      // result is then 0.
      bool accept = false;
      switch (TDragMessage(m.WParam)) {
        case dmDragEnter: c->DragOver(source, p.X, p.Y, dsDragEnter, accept); break;
        case dmDragLeave: c->DragOver(source, p.X, p.Y, dsDragLeave, accept); break;
        case dmDragMove: c->DragOver(source, p.X, p.Y, dsDragMove, accept); break;
        case dmDragDrop: c->DragDrop(source, p.X, p.Y); break;
        default: break;
      }
      m.Result = accept ? 1 : 0;
    });
    reg(C, CM_MOUSELEAVE, [](TControl* c, TMessage& m) {
      if (c->Parent()) c->Parent()->Perform(CM_MOUSELEAVE, 0, m.LParam ? m.LParam : LPARAM(c));
    });

    TClass G = TGraphicControl::StaticClass();
    reg(G, WM_PAINT, [](TControl* c, TMessage& m) {
      auto g = static_cast<TGraphicControl*>(c);
      if (!m.WParam) return;
      TRect clip = c->ClientRect();
      // The canvas has a device only while Paint runs. It is unbound on the exception path as
      // well, so it does not keep a device whose painting has ended.
      BindCanvas(g->FCanvas.get(), reinterpret_cast<void*>(m.WParam), {0, 0}, &clip);
      try {
        g->Paint();
      } catch (...) {
        UnbindCanvas(g->FCanvas.get());
        throw;
      }
      UnbindCanvas(g->FCanvas.get());
    });

    TClass W = TWinControl::StaticClass();
    reg(W, WM_PAINT, [](TControl* c, TMessage& m) { static_cast<TWinControl*>(c)->PaintHandler(m); });
    // Owner-drawn items of a child come back to the child as notifications.
    reg(W, WM_DRAWITEM, [](TControl* c, TMessage& m) {
      auto* d = reinterpret_cast<TDrawItemStruct*>(m.LParam);
      TWinControl* child = d ? FindControl(d->hwndItem) : nullptr;
      // The parent's window receives the request, so it is returned to the child named in it. If
      // the item is this control itself, sending it on would gain nothing, and the inherited
      // handling takes over.
      if (child && child != c)
        m.Result = child->Perform(CN_DRAWITEM, m.WParam, m.LParam);
      else
        c->DispatchInherited(TWinControl::StaticClass(), m);
    });
    reg(W, WM_MEASUREITEM, [](TControl* c, TMessage& m) {
      auto* d = reinterpret_cast<TMeasureItemStruct*>(m.LParam);
      TWinControl* child = d ? FindControl(d->hwndItem) : nullptr;
      if (child && child != c)
        m.Result = child->Perform(CN_MEASUREITEM, m.WParam, m.LParam);
      else
        c->DispatchInherited(TWinControl::StaticClass(), m);
    });
    reg(W, WM_ERASEBKGND, [](TControl* c, TMessage& m) {
      if (!m.WParam) return;
      TCanvas canvas;
      BindCanvas(&canvas, reinterpret_cast<void*>(m.WParam), {0, 0}, nullptr);
      auto w = static_cast<TWinControl*>(c);
      if (w->FBrush)
        canvas.Brush().Assign(*w->FBrush);
      else
        canvas.Brush().SetColor(c->Color());
      // A clear brush paints nothing, but the message is still answered with 1, so the background
      // counts as dealt with.
      if (canvas.Brush().GetStyle() != bsClear) canvas.FillRect(c->ClientRect());
      UnbindCanvas(&canvas);
      m.Result = 1;
    });
    reg(W, WM_SIZE, [](TControl* c, TMessage& m) {
      auto w = static_cast<TWinControl*>(c);
      // The children are laid out before Resize, so an OnResize handler finds them at their new
      // places.
      w->Realign();
      w->Resize();
    });
    reg(W, WM_SETFOCUS, [](TControl* c, TMessage& m) { c->Invalidate(); });
    reg(W, WM_KILLFOCUS, [](TControl* c, TMessage& m) { c->Invalidate(); });
    reg(W, CM_ENTER, [](TControl* c, TMessage&) { static_cast<TWinControl*>(c)->DoEnter(); });
    reg(W, CM_EXIT, [](TControl* c, TMessage&) { static_cast<TWinControl*>(c)->DoExit(); });
    reg(W, WM_KEYDOWN, [](TControl* c, TMessage& m) { Key(c, m, &TWinControl::DoKeyDown); });
    reg(W, WM_SYSKEYDOWN, [](TControl* c, TMessage& m) { Key(c, m, &TWinControl::DoKeyDown); });
    reg(W, WM_KEYUP, [](TControl* c, TMessage& m) { Key(c, m, &TWinControl::DoKeyUp); });
    reg(W, WM_SYSKEYUP, [](TControl* c, TMessage& m) { Key(c, m, &TWinControl::DoKeyUp); });
    reg(W, WM_CHAR, [](TControl* c, TMessage& m) { Key(c, m, &TWinControl::DoKeyPress); });
    reg(W, CN_KEYDOWN, [](TControl* c, TMessage& m) {
      // Dialog keys a control does not claim through WM_GETDLGCODE go to its form.
      m.Result = 1;
      TControlWatch watch(c);
      if (AppKeyDown(m) || watch.Gone()) return;
      if (GetParentForm(c) && !c->ComponentState().Contains(csDesigning)) {
        if (c->Perform(CM_CHILDKEY, m.WParam, LPARAM(c)) != 0 || watch.Gone()) return;
        UINT mask = 0;
        switch (m.WParam) {
          case VK_TAB: mask = DLGC_WANTTAB; break;
          case VK_LEFT:
          case VK_RIGHT:
          case VK_UP:
          case VK_DOWN: mask = DLGC_WANTARROWS; break;
          case VK_RETURN:
          case VK_ESCAPE:
          case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
          default: break;
        }
        // The form gets the key only if the control makes no claim to it. For Tab the mask is
        // DLGC_WANTTAB: a control whose WM_GETDLGCODE answer holds that bit keeps the key, and
        // otherwise the form is asked through CM_DIALOGKEY. Keys outside the switch leave the mask
        // at 0 and are not offered.
        if (mask && c->Perform(CM_WANTSPECIALKEY, m.WParam, m.LParam) == 0 &&
            (UINT(c->Perform(WM_GETDLGCODE, 0, 0)) & mask) == 0 &&
            GetParentForm(c)->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0)
          return;
      }
      m.Result = 0;
    });
    reg(W, CN_SYSKEYDOWN, [](TControl*, TMessage& m) { m.Result = AppKeyDown(m) ? 1 : 0; });
    // The request climbs from parent to parent until a handler on the way answers it or the root
    // is reached.
    reg(W, CM_CHILDKEY, [](TControl* c, TMessage& m) {
      if (c->Parent()) m.Result = c->Parent()->Perform(CM_CHILDKEY, m.WParam, m.LParam);
    });
    reg(W, CM_DIALOGKEY, [](TControl* c, TMessage& m) { static_cast<TWinControl*>(c)->Broadcast(m); });
    reg(W, CM_DIALOGCHAR, [](TControl* c, TMessage& m) { static_cast<TWinControl*>(c)->Broadcast(m); });
  }
};

// ---- TGraphicControl, TCustomControl ----------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}
TGraphicControl::~TGraphicControl() = default;

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {}
TCustomControl::~TCustomControl() = default;

// Lends Body a canvas on DC for the length of the call. Body must not keep the pointer, as the
// canvas is a local object. Without a device Body is not called.
void PaintOnPaintDC(void* DC, const TRect& Clip, const std::function<void(TCanvas*)>& Body) {
  if (!DC) return;
  TCanvas canvas;
  BindCanvas(&canvas, DC, {0, 0}, &Clip);
  try {
    Body(&canvas);
  } catch (...) {
    UnbindCanvas(&canvas);
    throw;
  }
  UnbindCanvas(&canvas);
}

void TCustomControl::PaintWindow(void* DC) {
  TRect clip = ClientRect();
  BindCanvas(FCanvas.get(), DC, {0, 0}, &clip);
  try {
    Paint();
  } catch (...) {
    UnbindCanvas(FCanvas.get());
    throw;
  }
  UnbindCanvas(FCanvas.get());
}

// ---- TWinControl ----------------------------------------------------------------------

void TWidgetBridge::FollowBounds(TWinControl* Control, const TRect& R) { Control->UpdateBoundsRect(R); }

void TWinControl::TBridgeDeleter::operator()(TWidgetBridge* B) const { delete B; }

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() = default;

// The brush is made on first use and starts with the control's color. From then on its color is
// the one sent to the window, and changing the brush repaints the control but leaves Color as it
// was.
TBrush* TWinControl::Brush() {
  if (!FBrush) {
    FBrush = std::make_unique<TBrush>();
    FBrush->SetColor(Color());
    FBrush->OnChange = [this](TGraphicsObject*) {
      if (FBridge) FBridge->SetColor(FBrush->GetColor());
      Invalidate();
    };
  }
  return FBrush.get();
}

// The order matters: the form lets go of this control as its focus, the children are freed, then
// the window goes, and only then does the base class leave the parent. Destroying comes first so
// that the removal of each child does not start another alignment.
void TWinControl::BeforeDestruction() {
  Destroying();
  if (TCustomForm* f = GetParentForm(this))
    if (f != this) f->DefocusControl(this, true);
  // Children go with their parent, whoever owns them.
  while (ControlCount() > 0) {
    TControl* c = Controls(ControlCount() - 1);
    // Taken out before it is freed, so the child finds no parent when it is destroyed and does not
    // try to remove itself a second time. The count is read again on each round, so children
    // removed by a handler do no harm.
    RemoveControl(c);
    c->Free();
  }
  DestroyHandle();
  inherited::BeforeDestruction();
}

// Graphic children come first, then the windowed ones. With 2 graphic and 3 windowed children,
// index 3 is FWinControls[1].
TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  if (size_t(Index) < FControls.size()) return FControls[size_t(Index)];
  return FWinControls[size_t(Index) - FControls.size()];
}

void TWinControl::InsertControl(TControl* AControl) {
  // May reject the parent by raising an exception, so it runs before any field or list is changed.
  AControl->ValidateContainer(this);
  AControl->FParent = this;
  if (auto w = dynamic_cast<TWinControl*>(AControl)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
    // While loading, the number read from the stream must survive until FixupTabList uses it.
    // Otherwise the new control is last in the tab order.
    if (!ComponentState().Contains(csLoading) && !AControl->ComponentState().Contains(csLoading))
      w->FTabOrder = int(FTabList.size()) - 1;
    // If this control has no window yet, nothing is made for the child: CreateWnd goes through its
    // children later.
    if (HandleAllocated()) {
      if (w->FBridge) {
        // The moved window shows as the control says, not as its old place left it.
        w->FBridge->SetParentBridge(FBridge.get());
        w->UpdateShowing();
      } else
        w->CreateHandle();
    }
  } else {
    FControls.push_back(AControl);
  }
  AControl->ApplyParentFont();
  AControl->ApplyParentColor();
  if (AControl->FParentShowHint) AControl->FShowHint = FShowHint;
  Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 1);
  AControl->InvalidateControl(AControl->FVisible, false);
  if (AControl->FAlign != alNone) Realign();
  ChildBoundsChanged(AControl);
  // Last: a parent may hand the new child on at once.
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
  // Both messages go out while the child is still in the lists and still has its parent, so
  // handlers see the state before the removal. The repaint below needs the parent as well.
  Perform(CM_CONTROLCHANGE, WPARAM(AControl), 0);
  Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), 0);
  AControl->InvalidateControl(AControl->FVisible, false);
  if (gCaptureControl == AControl) gCaptureControl = nullptr;
  if (FMouseControl == AControl) FMouseControl = nullptr;
  if (auto w = dynamic_cast<TWinControl*>(AControl)) {
    if (TCustomForm* f = GetParentForm(this)) f->DefocusControl(w, true);
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w), FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    // The child keeps its window without a parent, so moving to another parent does not have to
    // build a new one. TWinControl::SetParent destroys it when no parent follows.
    if (w->FBridge) w->FBridge->SetParentBridge(nullptr);
  } else {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  }
  AControl->FParent = nullptr;
  if (AControl->FAlign != alNone && !ComponentState().Contains(csDestroying)) Realign();
  if (!ComponentState().Contains(csDestroying)) ChildBoundsChanged(AControl);
}

void TWinControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  TControl::SetParent(AParent);
  // A window without a parent window goes; it is made again under the next parent.
  if (!AParent && HandleAllocated() && !dynamic_cast<TCustomForm*>(this)) DestroyHandle();
}

// The search starts at the parent, so a control does not contain itself, and null gives false.
bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control ? Control->Parent() : nullptr; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// Searches from front to back: windowed children before graphic ones, each list from its end. A
// child also has to accept the point itself, given in its own coordinates, before it is taken.
TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) {
  auto hits = [&](TControl* c) {
    bool visible =
        c->Visible() || (c->ComponentState().Contains(csDesigning) && !c->ControlStyle.Contains(csNoDesignVisible));
    if (!visible || !(c->Enabled() || AllowDisabled) || !PtInRect(c->BoundsRect(), Pos)) return false;
    return c->HitTest({Pos.X - c->Left(), Pos.Y - c->Top()});
  };
  if (AllowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hits(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hits(*it)) return *it;
  return nullptr;
}

// Reports only the children owned by Root. A child that belongs to another owner is left out here,
// even though it is shown inside this control.
void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == Root) Proc(c);
  }
}

// Children are asked in the order of Controls, and the first one that gives a result other than 0
// ends the round.
void TWinControl::Broadcast(TMessage& Message) {
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->WindowProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->WindowProc(m);
}

// Asking for the handle makes the window if there is none, and the windows of the parents above it
// too. HandleAllocated is the question to ask when a window should not be created.
HWND TWinControl::Handle() {
  if (!FHandle) CreateHandle();
  return FHandle;
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  // The parent's window must exist first. Its CreateWnd also makes windows for its children, this
  // one among them, which is why FHandle is checked again afterwards.
  if (FParent) FParent->HandleNeeded();
  if (FHandle) return; // made by the parent's pass over its children
  CreateWnd();
}

// Makes the bridge, gives it a handle, then sends it the state collected while there was no
// window. Children follow when this window is complete, and showing comes near the end so that the
// window does not appear half set up.
void TWinControl::CreateWnd() {
  ControlState << csCreating;
  CreateWindowHandle();
  FHandle = AllocateWindowHandle(this, &WinControlWindowProc);
  {
    CREATESTRUCT Create;
    Create.hwndParent = FParent && FParent->FHandle ? FParent->FHandle : 0;
    Create.x = FLeft;
    Create.y = FTop;
    Create.cx = FWidth;
    Create.cy = FHeight;
    Create.style = FParent ? WS_CHILD : 0;
    SetWindowLong(FHandle, GWL_STYLE, Create.style);
    Perform(WM_NCCREATE, 0, LPARAM(&Create));
  }
  FBridge->SetFont(*FFont);
  FBridge->SetColor(FBrush ? FBrush->GetColor() : FColor);
  FBridge->SetText(FText);
  FBridge->SetEnabled(FEnabled);
  FBridge->SetCursor(FCursor);
  FBridge->SetBounds(FLeft, FTop, FWidth, FHeight);
  ControlState >> csCreating;
  for (TWinControl* w : FWinControls)
    if (!w->FHandle)
      w->CreateWnd();
    else
      w->FBridge->SetParentBridge(FBridge.get());
  // Keep the stacking of the children as in the list.
  for (TWinControl* w : FWinControls) w->FBridge->Raise(true);
  UpdateShowing();
  Realign();
}

void TWinControl::CreateWindowHandle() { FBridge.reset(CreateWidgetBridge(this).release()); }

// The windows of the children go before the one they sit in. The control objects stay, with their
// properties, so CreateWnd can make the windows again.
void TWinControl::DestroyWnd() {
  for (TWinControl* w : FWinControls) w->DestroyHandle();
  FBridge.reset();
  ReleaseWindowHandle(FHandle);
  FHandle = 0;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  ControlState << csDestroyingHandle;
  DestroyWnd();
  ControlState >> csDestroyingHandle;
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  // Sent while the old window still exists, so a handler can still take over what only the window
  // knows. The handle may be a different one afterwards, so a stored copy must not be used.
  Perform(CM_RECREATEWND, 0, 0);
  DestroyHandle();
  CreateHandle();
}

// Visibility has to hold all the way up. A control without a parent answers false here, so the
// answer can be true only below an ancestor that overrides this.
bool TWinControl::Showing() const { return !FFolded && FVisible && (FParent ? FParent->Showing() : false); }

// Also when the fold stays as it is, the window is put in step with Visible, the fold and the
// design state: a design state changed since (TComponent's SetDesigning, which no control hears)
// leaves a hidden control's window shown from designing until this.
void TWinControl::SetFolded(bool V) {
  const bool Changed = V != FFolded;
  FFolded = V;
  UpdateShowing();
  if (Changed && FParent) FParent->Invalidate();
}

void TWinControl::UpdateShowing() {
  if (!FBridge) return;
  bool designing = ComponentState().Contains(csDesigning);
  // A fold hides the window in all cases. Otherwise a hidden control still shows while it is being
  // designed, unless csNoDesignVisible is set.
  FBridge->SetVisible(!FFolded && (FVisible || (designing && !ControlStyle.Contains(csNoDesignVisible))));
}

void TWinControl::BoundsChanged() {
  if (FBridge) FBridge->SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Compares the fields before and after, not the arguments, so a size held back by csFixedWidth
// sends no WM_SIZE. That message carries the client size, and its handler aligns the children and
// calls Resize.
void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int ow = FWidth, oh = FHeight, ol = FLeft, ot = FTop;
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (ol != FLeft || ot != FTop) Perform(WM_MOVE, 0, MAKELPARAM(FLeft, FTop));
  if (ow != FWidth || oh != FHeight) {
    TRect cr = GetClientRect();
    Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.Width(), cr.Height()));
  }
}

TPoint TWinControl::GetClientOrigin() const {
  if (FBridge && !FParent) return FBridge->ClientOrigin();
  return TControl::GetClientOrigin();
}

void TWinControl::Invalidate() {
  if (FBridge) FBridge->Invalidate(nullptr);
}
void TWinControl::Update() {
  if (FBridge) FBridge->Update();
}
void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::SetBorderWidth(int V) {
  if (V == FBorderWidth) return;
  FBorderWidth = V;
  Realign();
  Invalidate();
}

// Pairs with DisableAlign, and the pairs may be nested. Only the last call acts, and any number of
// requests made in between end in a single pass.
void TWinControl::EnableAlign() {
  if (--FAlignLevel == 0 && ControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() {
  if (FAlignLevel > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) {
    // The request is remembered, not lost: EnableAlign takes it up when the last block ends, and
    // Loaded runs a pass once reading is done.
    ControlState << csAlignmentNeeded;
    return;
  }
  ControlState >> csAlignmentNeeded;
  TRect r = GetClientRect();
  AlignControls(nullptr, r);
}

void TWinControl::ScaleBy(int M, int D) {
  if (D == 0 || M == D) return;
  // The product is formed in 64 bits so that large values do not overflow before the division, and
  // the fraction is dropped: 75 * 120 / 96 = 93.75 gives 93. The control scales its own size but
  // keeps its position.
  auto scale = [&](int V) { return int(int64_t(V) * M / D); };
  DisableAlign();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(scale(c->Left()), scale(c->Top()), scale(c->Width()), scale(c->Height()));
  }
  SetBounds(Left(), Top(), scale(Width()), scale(Height()));
  EnableAlign();
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
  }
}

// Each aligned child takes its strip from Rect and the next one gets what is left. In a client
// area of 200 by 100, a top child 20 high takes (0, 0, 200, 20), a left child 50 wide gets (0, 20,
// 50, 80) and a client child (50, 20, 150, 80), as left, top, width and height.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
  AdjustClientRect(Rect);
  ++FAlignLevel; // bounds set here do not start another pass
  auto visible = [](TControl* c) {
    return c->Visible() || (c->ComponentState().Contains(csDesigning) && !c->ControlStyle.Contains(csNoDesignVisible));
  };
  std::vector<TControl*> all;
  for (int i = 0; i < ControlCount(); ++i) all.push_back(Controls(i));
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : all)
      if (c->Align() == a && visible(c)) list.push_back(c);
    // Controls of one alignment keep the order of their positions.
    auto key = [a](TControl* c) {
      switch (a) {
        case alTop: return c->Top();
        case alBottom: return -(c->Top() + c->Height());
        case alLeft: return c->Left();
        case alRight: return -(c->Left() + c->Width());
        default: return 0;
      }
    };
    // Bottom and right use negative keys so that the child nearest the edge comes first: lower
    // edges at 100 and 80 give -100 and -80, and the one at 100 stays outermost. On equal keys
    // AControl goes first, and the others keep their order in the list.
    std::stable_sort(list.begin(), list.end(), [&](TControl* x, TControl* y) {
      if (key(x) != key(y)) return key(x) < key(y);
      return x == AControl && y != AControl;
    });
    for (TControl* c : list) {
      switch (a) {
        case alTop:
          c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), c->Height());
          // Uses the height the child has after SetBounds and not the one asked for, as a child
          // may hold on to its own size.
          Rect.Top += c->Height();
          break;
        case alBottom:
          Rect.Bottom -= c->Height();
          c->SetBounds(Rect.Left, Rect.Bottom, Rect.Width(), c->Height());
          break;
        case alLeft:
          c->SetBounds(Rect.Left, Rect.Top, c->Width(), Rect.Height());
          Rect.Left += c->Width();
          break;
        case alRight:
          Rect.Right -= c->Width();
          c->SetBounds(Rect.Right, Rect.Top, c->Width(), Rect.Height());
          break;
        case alClient: c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
        default: break;
      }
    }
  }
  --FAlignLevel;
  AlignControlsHook(Rect);
}

// The control's own picture comes first and its graphic children go on top. Windowed children are
// not painted here, since each has a window of its own.
void TWinControl::PaintHandler(TMessage& Message) {
  void* dc = reinterpret_cast<void*>(Message.WParam);
  if (!dc) return;
  PaintWindow(dc);
  PaintControls(dc, nullptr);
}

void TWinControl::PaintWindow(void* DC) {}

void TWinControl::PaintControls(void* DC, TControl* First) {
  auto it = FControls.begin();
  // Painting starts at First and goes on to the front. If First is not among the graphic children
  // nothing is painted.
  if (First) it = std::find(FControls.begin(), FControls.end(), First);
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    bool visible =
        c->Visible() || (c->ComponentState().Contains(csDesigning) && !c->ControlStyle.Contains(csNoDesignVisible));
    if (!visible || c->Width() <= 0 || c->Height() <= 0) continue;
    // The graphic control paints in its own coordinates, clipped to its bounds.
    void* childDC = PushPaintOrigin(DC, {c->Left(), c->Top()}, Rect(0, 0, c->Width(), c->Height()));
    try {
      c->Perform(WM_PAINT, WPARAM(childDC), 0);
    } catch (...) {
      // Each pushed origin has to be popped, also when a child's Paint raises an exception, or the
      // painting that follows on this device would be shifted and clipped to that child.
      PopPaintOrigin(childDC);
      throw;
    }
    PopPaintOrigin(childDC);
  }
}

// Finds the graphic child a mouse message is meant for. A graphic child that holds the capture
// gets it wherever the pointer is. If a control elsewhere holds the capture there is no target,
// and false leaves the message to this window.
bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* target = nullptr;
  if (gCaptureControl && gCaptureControl->Parent() == this)
    target = gCaptureControl;
  else if (!gCaptureControl)
    target = ControlAtPos(Message.Pos(), false);
  if (Message.Msg == WM_MOUSEMOVE && !gCaptureControl) {
    // Entering and leaving graphic children.
    TControl* over = target && !dynamic_cast<TWinControl*>(target) ? target : nullptr;
    // Leave is sent before FMouseControl changes and enter after it, so handlers of both find the
    // field naming their own control. Nothing is sent while the pointer stays over the same child.
    if (over != FMouseControl) {
      if (FMouseControl) FMouseControl->Perform(CM_MOUSELEAVE, 0, 0);
      FMouseControl = over;
      if (over) over->Perform(CM_MOUSEENTER, 0, 0);
      UpdateMouseCursor();
    }
  }
  if (!target || dynamic_cast<TWinControl*>(target)) return false;
  TMessage m = Message;
  // The child gets a copy with its own coordinates: a point at (50, 40) over a child at (30, 10)
  // becomes (20, 30). The original keeps its point, and only the result is copied back.
  m.LParam = MAKELPARAM(Message.XPos() - target->Left(), Message.YPos() - target->Top());
  target->DeliverMessage(m);
  Message.Result = m.Result;
  return true;
}

void TWinControl::UpdateMouseCursor() {
  if (!FBridge) return;
  // Over a graphic child with a cursor of its own, the window shows that one.
  TCursor c = FMouseControl && FMouseControl->Cursor() != crDefault ? FMouseControl->Cursor() : FCursor;
  FBridge->SetCursor(c);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: {
      // The form learns of the new focus first and sends the exits and enters.
      if (TCustomForm* f = GetParentForm(this))
        if (f != this && !f->SetFocusedControl(this)) return;
      break;
    }
    case WM_KILLFOCUS: break;
    default:
      if (IsMouseMsg(Message.Msg)) {
        TCustomForm* f = GetParentForm(this);
        // On a form with a designer the message stays with the window, so graphic children do not
        // react to the mouse while they are being designed.
        if (!(f && f->Designer()) && IsControlMouseMsg(Message)) return;
      }
      break;
  }
  TControl::WndProc(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_DROPFILES:
      // No one took the files.
      DragFinish(HDROP(Message.WParam));
      Message.Result = 0;
      return;
    case WM_KEYDOWN:
      // F1 asks for help on the control; the request goes up until a window answers it.
      if (Message.WParam == VK_F1 && !CurrentKeyboardState().Contains(ssShift) &&
          !CurrentKeyboardState().Contains(ssCtrl) && !CurrentKeyboardState().Contains(ssAlt)) {
        THelpInfo info;
        info.hItemHandle = Handle();
        Perform(WM_HELP, 0, LPARAM(&info));
        Message.Result = 0;
        return;
      }
      // Shift+F10 asks for the context menu as the menu key does.
      if (Message.WParam == VK_F10 && CurrentKeyboardState().Contains(ssShift) &&
          !CurrentKeyboardState().Contains(ssCtrl) && !CurrentKeyboardState().Contains(ssAlt)) {
        // An LParam of -1 stands for a request from the keyboard, and the handler then opens the
        // menu at the middle of the control.
        Perform(WM_CONTEXTMENU, WPARAM(Handle()), LPARAM(-1));
        Message.Result = 0;
        return;
      }
      break;
    case WM_KEYUP:
      // The menu key asks for the context menu when it is let go.
      if (Message.WParam == VK_APPS) {
        Perform(WM_CONTEXTMENU, WPARAM(Handle()), LPARAM(-1));
        Message.Result = 0;
        return;
      }
      break;
    case WM_HELP:
      if (FParent) {
        Message.Result = FParent->Perform(WM_HELP, Message.WParam, Message.LParam);
        return;
      }
      break;
    default: break;
  }
  TControl::DefaultHandler(Message);
  // Set only for messages that come all the way down here. The cases above that return early have
  // answered the message, and the window's own handling should not act on it a second time.
  if (FBridge) FBridge->PassToWidget = true;
}

void TWinControl::Loaded() {
  inherited::Loaded();
  // Runs here because the children and their numbers have been read by now. While loading,
  // SetTabOrder only stored the number.
  FixupTabList();
  if (FHandle) {
    FBridge->SetBounds(FLeft, FTop, FWidth, FHeight);
    UpdateShowing();
  }
  Realign();
}

// ---- Tab order and focus ----------------------------------------------------------------

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  auto& l = FParent->FTabList;
  auto it = std::find(l.begin(), l.end(), this);
  return it == l.end() ? -1 : int(it - l.begin());
}

void TWinControl::SetTabOrder(int Value) {
  FTabOrder = Value;
  if (ComponentState().Contains(csLoading)) return; // placed when the parent fixes its list
  UpdateTabOrder(Value);
}

// Moving D to place 1 in A, B, C, D gives A, D, B, C. A value below 0 means first and one past the
// end means last. After a move all numbers are written again, so each stored FTabOrder matches its
// place.
void TWinControl::UpdateTabOrder(int Value) {
  if (!FParent) return;
  auto& l = FParent->FTabList;
  int cur = TabOrder();
  if (cur < 0) return;
  // Clamped to the list, then moved there; the others shift.
  int count = int(l.size());
  if (Value < 0) Value = 0;
  if (Value >= count) Value = count - 1;
  if (Value == cur) return;
  l.erase(l.begin() + cur);
  l.insert(l.begin() + Value, this);
  for (size_t i = 0; i < l.size(); ++i) l[i]->FTabOrder = int(i);
}

void TWinControl::FixupTabList() {
  // Controls read with a tab order take that place; the rest keep theirs.
  size_t count = FWinControls.size();
  // The wanted places are collected before anything moves, because each UpdateTabOrder call
  // renumbers the whole list. If two children ask for the same place the later one in FWinControls
  // gets it, and numbers outside the list are passed over.
  std::vector<TWinControl*> placed(count, nullptr);
  for (TWinControl* w : FWinControls) {
    int j = w->FTabOrder;
    if (j >= 0 && size_t(j) < count) placed[size_t(j)] = w;
  }
  for (size_t i = 0; i < count; ++i)
    if (placed[i]) placed[i]->UpdateTabOrder(int(i));
}

void TWinControl::SetTabStop(bool V) {
  if (V == FTabStop) return;
  FTabStop = V;
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Each control is followed at once by everything inside it, so tabbing goes through a panel's
// contents before it leaves the panel. The list is added to and not cleared.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* w : FTabList) {
    List.push_back(w);
    w->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = int(list.size());
  auto it = std::find(list.begin(), list.end(), CurControl);
  // An unknown or null control starts just outside the wanted end: with 4 entries, forward starts
  // at 3 and tries 0 first, and backward starts at 0 and tries 3 first. The starting entry is
  // itself tried last, so the search can return CurControl.
  int start = it == list.end() ? (GoForward ? n - 1 : 0) : int(it - list.begin());
  int i = start;
  do {
    if (GoForward) {
      if (++i == n) i = 0;
    } else {
      if (i == 0) i = n;
      --i;
    }
    TWinControl* c = list[size_t(i)];
    if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this)) return c;
  } while (i != start);
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // With tab stops checked the search takes in controls at all depths. Without them only direct
  // children of this control count, so the move stays within the group.
  TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
  if (c) c->SetFocus();
}

bool TWinControl::CanFocus() const {
  // Visible and enabled up to the form; the form itself may still be hidden.
  TCustomForm* f = GetParentForm(this);
  if (!f) return false;
  // The loop ends before the form, so a form that is asked about itself answers true even when it
  // is hidden or disabled.
  for (const TWinControl* c = this; c && c != f; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const {
  TCustomForm* f = GetParentForm(this);
  return f && f->FocusedControl() == this;
}

void TWinControl::SetFocus() {
  TCustomForm* f = GetParentForm(this);
  // Without a form the window takes the focus directly. Otherwise the form moves it, which keeps
  // its FocusedControl right.
  if (!f) {
    if (FBridge) FBridge->SetFocus();
    return;
  }
  f->FocusControl(this);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}
void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}
void TWinControl::KeyPress(char& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// The form sees keys first when it previews them; a key set to 0 is used up.
bool TWinControl::DoKeyDown(TMessage& Message) {
  TCustomForm* f = GetParentForm(this);
  TControlWatch watch(this);
  // The test for f != this keeps a form that handles its own key from calling itself forever. The
  // watch is already set at this point, because the form's handler may free this control.
  if (f && f != this && f->KeyPreview() && f->DoKeyDown(Message)) return true;
  if (watch.Gone()) return true;
  if (ControlStyle.Contains(csNoStdEvents)) return false;
  uint16_t key = uint16_t(Message.WParam);
  KeyDown(key, KeyDataToShiftState(int32_t(Message.LParam)));
  // The key goes back into the message, so a handler can replace it for the default handling that
  // follows. Setting it to 0 returns true, and Key then skips that handling.
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  TCustomForm* f = GetParentForm(this);
  TControlWatch watch(this);
  if (f && f != this && f->KeyPreview() && f->DoKeyUp(Message)) return true;
  if (watch.Gone()) return true;
  if (ControlStyle.Contains(csNoStdEvents)) return false;
  uint16_t key = uint16_t(Message.WParam);
  KeyUp(key, KeyDataToShiftState(int32_t(Message.LParam)));
  Message.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  TCustomForm* f = GetParentForm(this);
  TControlWatch watch(this);
  if (f && f != this && f->KeyPreview() && f->DoKeyPress(Message)) return true;
  if (watch.Gone()) return true;
  if (ControlStyle.Contains(csNoStdEvents)) return false;
  char ch = char(Message.WParam);
  KeyPress(ch);
  // Goes through uint8_t because char may be signed: the byte 233 would be -23 and become a huge
  // WParam if it were widened directly.
  Message.WParam = uint8_t(ch);
  return ch == 0;
}

// ---- Classes and their published properties -----------------------------------------------

QX_BEGIN_CLASS(TControl, "Controls")
b.Property("Left", &TControl::Left, &TControl::SetLeft).NoDefault();
b.Property("Top", &TControl::Top, &TControl::SetTop).NoDefault();
b.Property("Width", &TControl::Width, &TControl::SetWidth).NoDefault();
b.Property("Height", &TControl::Height, &TControl::SetHeight).NoDefault();
b.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Type(&TypeInfo_TCursor).Default(crDefault);
b.Property("Hint", &TControl::Hint, &TControl::SetHint);
QX_END_CLASS(TControl)

// The handlers register once the classes exist; colours, cursors and character sets
// are written by their names.
static const bool kHandlersRegistered = [] {
  TControlMessages::Register();
  RegisterIntegerConsts(
      TypeInfo_TColor(),
      [](const std::string& s, int64_t& v) {
        TColor c;
        // An unknown name returns false and leaves v as it was. The reverse function reports false
        // in the same way for a color that has no name.
        if (!IdentToColor(s, c)) return false;
        v = c;
        return true;
      },
      [](int64_t v, std::string& s) { return ColorToIdent(TColor(v), s); });
  RegisterIntegerConsts(
      TypeInfo_TCursor(),
      [](const std::string& s, int64_t& v) {
        int c;
        if (!IdentToCursor(s, c)) return false;
        v = c;
        return true;
      },
      [](int64_t v, std::string& s) { return CursorToIdent(int(v), s); });
  RegisterIntegerConsts(
      TypeInfo_TFontCharset(), [](const std::string& s, int64_t& v) { return IdentToCharset(s, v); },
      [](int64_t v, std::string& s) { return CharsetToIdent(v, s); });
  return true;
}();

QX_IMPLEMENT_CLASS(TGraphicControl, "Controls")
QX_BEGIN_CLASS(TWinControl, "Controls")
b.Property("HelpContext", &TWinControl::HelpContext, &TWinControl::SetHelpContext).Default(0);
QX_END_CLASS(TWinControl)
QX_IMPLEMENT_CLASS(TCustomControl, "Controls")
