// TInplaceEdit: keys and mouse to the host, the host's modify and accept tests,
// the lost focus told to the host, placing over a cell and hiding.
#include "grids/qxlookup.h"

#include "grids/qxdbgrid.h"

#include <chrono>

#include "grids/qxedits.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "grids/qxgrids.h"
#include "qxfw/qxsystem.h"
#include "rtl/codepage.h"
#include "rtl/sysutils.h"
#include "ui/graphics.h"
#include "ui/grids.h"
#include "ui/forms.h"
#include "ui/editnotify.h"
#include "ui/stdctrls.h"

namespace qxgrids {

namespace {
// Compared with a strict less-than: a press 399 ms after ClickTime still counts as a double click,
// one after 400 ms does not.
constexpr int32_t kDoubleClickMs = 400;
} // namespace

// Returns a byte offset into Text, not a character count, so the result can go straight to
// std::string::insert. Growing prefixes are measured on the canvas of a scratch bitmap, which
// needs no window. With characters 8 pixels wide, "abcd" and X = 20, the prefixes measure 8, 16
// and 24; the third reaches X, so the result is 2.
int CharPosAtX(const std::string& Text, TFont* Font, int X) {
  TBitmap measure;
  measure.Canvas()->Font().Assign(*Font);
  size_t at = 0;
  while (at < Text.size()) {
    uint32_t cp = 0;
    size_t n = DecodeUtf8At(Text, at, cp);
    // A decoder result of zero would leave the offset where it is and the loop would not end, so
    // such a byte counts as a character of one byte.
    if (n == 0) n = 1;
    // The first prefix that reaches X ends with the character under it: the position is before that character.
    if (measure.Canvas()->TextWidth(Text.substr(0, at + n)) >= X) return int(at);
    at += n;
  }
  // X lies beyond the text, or the text is empty: the position is the end.
  return int(Text.size());
}

// The editor starts hidden and outside the tab order; InternalMove shows it when a host places it
// over a cell.
TInplaceEdit::TInplaceEdit(TComponent* AOwner) : TQXDBEdit(AOwner) {
  ControlStyle << csNoDesignVisible << csDoubleClicks;
  FTabStop = false;
  SetHasBorder(false);
  FParentFont = false;
  FVisible = false;
  // From here on QXM_STATECHANGE messages reach WndProc. The destructor has to undo this
  // registration, or the list would keep a pointer to a dead control.
  qxfw::RegisterStateChangeControl(this);
}

TInplaceEdit::~TInplaceEdit() { qxfw::UnregisterStateChangeControl(this); }

void TInplaceEdit::SaveDesignPlace() {
  FSavedParent = Parent();
  FSavedLeft = Left();
  FSavedTop = Top();
  FSavedWidth = Width();
  FSavedHeight = Height();
}

// The parent comes first because the saved bounds are coordinates within that parent.
void TInplaceEdit::RestoreDesignPlace() {
  SetParent(FSavedParent);
  SetBounds(FSavedLeft, FSavedTop, FSavedWidth, FSavedHeight);
}

void TInplaceEdit::Loaded() {
  TQXDBEdit::Loaded();
  // An editor placed on a designed form keeps that place for the switches back to design.
  SaveDesignPlace();
  SetVisible(false);
}

// Runs before the switch, on QXM_STATECHANGE with a zero WParam. Going from 1 or 2 to 0 records
// the design place, because a host may move the editor while the program runs; going back from 0
// puts it there again and turns designing on.
void TInplaceEdit::StateChanging(int OldState, int NewState) {
  if ((OldState == 1 || OldState == 2) && NewState == 0) {
    SaveDesignPlace();
    SetDesigning(false);
  } else if (OldState == 0 && (NewState == 1 || NewState == 2)) {
    OnEnter = {};
    OnKeyPress = {};
    // SetVisible is used instead of Hide, which would pass the focus to the host that is about to
    // be forgotten.
    SetVisible(false);
    RestoreDesignPlace();
    if (Parent()) Invalidate();
    FHost = nullptr;
    SetDesigning(true);
  }
}

// Runs after the switch, on the same message with a nonzero WParam.
void TInplaceEdit::StateChanged(int OldState, int NewState) {
  if ((OldState == 0 || OldState == 2) && NewState == 1) Hide();
}

// The clock counts from an arbitrary start and is cut to 32 bits, so a single reading means
// nothing; only the difference between two readings is of use. ClickTime has to be taken from this
// clock for the test in WndProc to work.
int32_t TInplaceEdit::MessageTimeNow() {
  using namespace std::chrono;
  return int32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Null both when there is no host and when the host is not a grid. Callers that treat these two
// cases differently test FHost as well.
TQxCustomGrid* TInplaceEdit::GridHost() const { return dynamic_cast<TQxCustomGrid*>(FHost); }

// Links the editor to a component and takes the data source and field name from it. The free
// notification moves from the old component to the new one, so that Notification hears when the
// linked one is destroyed.
void TInplaceEdit::SetConnectField(TComponent* Component) {
  if (FConnectField) FConnectField->RemoveFreeNotification(this);
  FConnectField = Component;
  if (Component) Component->FreeNotification(this);
  // A column or captioned edit gives its source; anything else (nil included) none.
  TDataSource* source = nullptr;
  std::string field;
  if (auto* edit = dynamic_cast<TQXEdit*>(Component)) {
    source = edit->InnerEdit()->DataSource();
    field = edit->InnerEdit()->DataField();
  } else if (auto* column = dynamic_cast<TQXField*>(Component)) {
    // A grid column prefers the field name of its attached column and falls back on its own
    // DataField when none is attached.
    source = column->Dataset() ? column->Dataset()->RelDataSource() : nullptr;
    field = column->Column() ? column->Column()->FieldName() : column->DataField();
  }
  const bool sourceDiffers = DataSource() != source;
  const bool fieldDiffers = !SameText(DataField(), field);
  if (sourceDiffers || fieldDiffers) SetDataField("");
  if (sourceDiffers) SetDataSource(source);
  if (fieldDiffers) SetDataField(field);
}

// Keeps the link and its free notification just as SetConnectField does, but leaves DataSource and
// DataField untouched.
void TInplaceEdit::StoreConnectField(TComponent* Component) {
  if (FConnectField) FConnectField->RemoveFreeNotification(this);
  FConnectField = Component;
  if (Component) Component->FreeNotification(this);
}

void TInplaceEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TQXDBEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FConnectField) {
    // Cleared before the call so that SetConnectField does not call RemoveFreeNotification on a
    // component that is being destroyed.
    FConnectField = nullptr;
    SetConnectField(nullptr);
  }
  if (Operation == opRemove && AComponent == FHost) FHost = nullptr;
}

// Sends the host the notification a native edit sends its parent: the code in the high word of
// WParam, the low 16 bits of the handle in the low word, and the full handle in LParam. For handle
// 0x12345 the low word is 0x2345. DragDrop and BoxFlipped also call it right after changing the
// text, without any loss of focus.
void TInplaceEdit::NotifyKillFocus() {
  if (!FHost || !HandleAllocated()) return;
  const HWND h = Handle();
  FHost->Perform(WM_COMMAND, WPARAM((EN_KILLFOCUS << 16) + (h & 0xFFFF)), LPARAM(h));
}

void TInplaceEdit::BoundsChanged() {
  TQXDBEdit::BoundsChanged(); // the window follows the bounds
  // The text rectangle lies inside the window: a size of 100 by 20 gives (1, 2) to (98, 20). It is
  // set again after each change of bounds because it depends on the size.
  TRect r{1, 2, Width() - 2, Height()};
  Perform(EM_SETRECTNP, 0, LPARAM(&r));
}

// Places the editor over a cell; an empty rectangle means there is no cell to edit and hides it.
// If the host has the focus, the editor takes it over at the end, once it is visible and able to
// receive it.
void TInplaceEdit::InternalMove(const TRect& Rect, bool Redraw) {
  if (IsRectEmpty(Rect)) {
    Hide();
    return;
  }
  HandleNeeded();
  // Has to be read before SetVisible(true) below, after which Visible would no longer tell that
  // the editor was hidden.
  Redraw = Redraw || !Visible();
  Invalidate();
  SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
  SetVisible(true);
  BoundsChanged();
  if (Redraw) Invalidate();
  if (FHost && FHost->Focused() && CanFocus()) TQXDBEdit::SetFocus();
}

// Recognises the popup by the class name of the form that holds the control, ignoring case, so a
// label or a grid lying on such a form qualifies. Null, or an object that is not a control, gives
// false.
bool TInplaceEdit::IsEditorPopupForm(TObject* Control) {
  auto* c = dynamic_cast<TControl*>(Control);
  TCustomForm* f = c ? GetParentForm(c) : nullptr;
  if (!f) return false;
  const std::string name = f->ClassName();
  return SameText(name, "TQxCalcuForm") || SameText(name, "TQxPhasefform");
}

// Controls from the popup forms are accepted without asking the handler; the decision about other
// sources is left to it.
void TInplaceEdit::DoDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (IsEditorPopupForm(Source)) {
    Accept = true;
    return;
  }
  if (DragOverHandler) DragOverHandler(Sender, Source, X, Y, State, Accept);
}

void TInplaceEdit::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  DoDragOver(this, Source, X, Y, State, Accept);
}

// A drop from a popup form changes the text here, and one from elsewhere goes to the handler. A
// label replaces the whole text, while a string grid inserts its current cell at the mouse
// position. Other controls of the popup are ignored and leave the editor unmodified.
void TInplaceEdit::DragDrop(TObject* Source, int X, int Y) {
  if (!IsEditorPopupForm(Source)) {
    if (DragDropHandler) DragDropHandler(this, Source, X, Y);
    return;
  }
  if (!EditCanModify()) return;
  auto* control = dynamic_cast<TControl*>(Source);
  if (control && std::string(control->ClassName()) == "TLabel") {
    TQXDBEdit::SetEditText(control->Caption());
  } else if (auto* phrases = dynamic_cast<TStringGrid*>(Source)) {
    std::string text = EditText();
    // With characters 8 pixels wide, text "abcd", X = 20 and a cell holding "XY", the offset is 2
    // and the result is "abXYcd".
    const int at = CharPosAtX(text, Font(), X);
    text.insert(size_t(at), phrases->Cells(phrases->Col(), phrases->Row()));
    TQXDBEdit::SetEditText(text);
  } else {
    return;
  }
  // Set before the notification, so that a host asking for the modified state while handling it
  // finds it true.
  SetModified(true);
  NotifyKillFocus();
}

// The text has two homes. With FBoundText it is the data edit's value and ShowValue displays it;
// otherwise it is FOwnText, and the control is repainted only if the text really changed. GetText
// reads from the same place.
void TInplaceEdit::SetText(const std::string& Value) {
  if (FBoundText) {
    ShowValue(Value);
    return;
  }
  if (Value != GetText()) {
    FOwnText = Value;
    Invalidate();
  }
}

std::string TInplaceEdit::GetText() { return FBoundText ? Value() : FOwnText; }

// Own text needs no such step, because FOwnText already is the value.
void TInplaceEdit::TakeShownText() {
  if (FBoundText) ComputeValue();
}

void TInplaceEdit::ResetSelection() { Perform(EM_SETSEL, 0, 0); }

void TInplaceEdit::Hide() {
  // Read before hiding, since a hidden control no longer holds the focus. The focus then returns
  // to the host instead of being left nowhere.
  const bool hadFocus = Focused();
  SetVisible(false);
  if (hadFocus && FHost && FHost->CanFocus()) FHost->SetFocus();
}

void TInplaceEdit::SetFocus() {
  if (Visible()) TQXDBEdit::SetFocus();
}

// A grid decides through CanEditModify and a data edit through EditCanModify. With another kind of
// host, or with none, the answer is true, so callers that need a host test FHost themselves.
bool TInplaceEdit::HostAllowsModify() {
  if (TQxCustomGrid* g = GridHost()) return g->CanEditModify();
  if (auto* e = dynamic_cast<TQXDBEdit*>(FHost)) return e->EditCanModify();
  return true;
}

// Unlike HostAllowsModify this refuses when there is no host; cut, paste, drops and the check box
// rely on it.
bool TInplaceEdit::EditCanModify() {
  if (!FHost) return false;
  return HostAllowsModify();
}

bool TInplaceEdit::HostAcceptsKey(char Key) {
  if (TQxCustomGrid* g = GridHost()) return g->CanEditAcceptKey(Key);
  return true;
}

// ---- Keys ------------------------------------------------------------------------------------

void TInplaceEdit::HostKeyDown(uint16_t& Key, TShiftState Shift) {
  // A grid is called directly and receives the shift state; another host gets a plain WM_KEYDOWN,
  // which carries no shift state.
  if (TQxCustomGrid* g = GridHost())
    g->KeyDown(Key, Shift);
  else if (FHost)
    FHost->Perform(WM_KEYDOWN, Key, 0);
  // Zero marks the key as used, so the edit does not act on it as well.
  Key = 0;
}

// Raises just the host's OnKeyDown handler, not its key processing. The handler may change the key
// or zero it, and KeyDown acts on what comes back.
void TInplaceEdit::HostEvent(uint16_t& Key, TShiftState Shift) {
  if (FHost && FHost->OnKeyDown) FHost->OnKeyDown(FHost, Key, Shift);
}

// Sorts keys between host and edit. Keys that leave the cell go to the host and end there; the
// others are offered to the host's OnKeyDown handler and, if still nonzero, reach the edit.
void TInplaceEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (!FHost) {
    TQXDBEdit::KeyDown(Key, Shift);
    return;
  }
  // Handlers run below may destroy this editor; after them the watch is asked before a member is
  // touched.
  TControlWatch watch(this);
  TQxCustomGrid* grid = GridHost();
  const bool always = grid && grid->Options().Contains(goAlwaysShowEditor);
  const int len = int(EditText().size());
  const int s = SelStart(), e = SelStart() + SelLength();
  // True when moving right has nothing left to do in the text. With "abc", the caret at 3 or the
  // whole text selected (s = 0, e = 3) passes, while "bc" selected (s = 1, e = 3) does not.
  // leftSide mirrors this for the start of the text.
  const bool rightSide = (s == 0 || SelLength() == 0) && e == len;
  const bool leftSide = s == 0 && (e == 0 || e == len);
  const bool noShift = !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt);
  switch (Key) {
    case VK_TAB:
      // Alt+Tab is not a move between cells, so it skips the host branch that plain Tab falls
      // into.
      if (Shift.Contains(ssAlt)) break;
      [[fallthrough]];
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: HostKeyDown(Key, Shift); return;
    case VK_END:
    case VK_RIGHT:
      // The caret keys leave the cell only in a grid that keeps its editor open, and then with
      // Ctrl held or with the caret already at the edge. Otherwise they move within the text.
      if (always && (Shift.Contains(ssCtrl) || rightSide)) {
        HostKeyDown(Key, Shift);
        return;
      }
      break;
    case VK_HOME:
    case VK_LEFT:
      if (always && (Shift.Contains(ssCtrl) || leftSide)) {
        HostKeyDown(Key, Shift);
        return;
      }
      break;
    case VK_INSERT:
      if (noShift) {
        HostKeyDown(Key, Shift);
        return;
      }
      // Shift+Insert pastes, so it is dropped when the host forbids changes.
      if (Shift == TShiftState{ssShift} && !HostAllowsModify()) Key = 0;
      break;
    case VK_F2:
      HostEvent(Key, Shift);
      if (watch.Gone()) return;
      // The handler left F2 alone, so the key clears the selection. A handler that zeroes the key
      // ends the matter at the zero test after the switch.
      if (Key == VK_F2) {
        ResetSelection();
        return;
      }
      break;
    case VK_DELETE:
      // The refusal comes first: a zeroed key fails the next test too, so Ctrl+Delete does not
      // reach a host that forbids changes.
      if (!HostAllowsModify()) Key = 0;
      if (Key == VK_DELETE && Shift.Contains(ssCtrl)) {
        HostKeyDown(Key, Shift);
        return;
      }
      break;
    default: break;
  }
  if (Key == 0) return;
  HostEvent(Key, Shift);
  if (watch.Gone() || Key == 0) return;
  if (Key == VK_RETURN) {
    // The data edit takes Enter as handled; here its character must still follow, for the key press.
    uint16_t k = Key;
    TQXDBEdit::KeyDown(k, Shift);
    return;
  }
  TQXDBEdit::KeyDown(Key, Shift);
}

// A character passes the edit, then the grid, then the host's accept test for printable ones, and
// last the modify test. A step that refuses it sets Key to zero.
void TInplaceEdit::KeyPress(char& Key) {
  TControlWatch watch(this);
  const char original = Key;
  if (Key != 0) TQXDBEdit::KeyPress(Key);
  if (watch.Gone()) return;
  // The edit swallows Enter; it is put back so that the grid's KeyPress and the switch below still
  // see it.
  if (original == '\r' && Key == 0) Key = '\r';
  if (TQxCustomGrid* g = GridHost()) {
    g->KeyPress(Key);
    if (watch.Gone()) return;
  }
  // A plain char can be negative for bytes from 0x80 up; unsigned, the bytes of a UTF-8 character
  // count as printable and take the tests below.
  const uint8_t ch = uint8_t(Key);
  if (ch >= 32 && !HostAcceptsKey(Key)) {
    Key = 0;
    MessageBeep(0);
    return;
  }
  switch (ch) {
    case 0: return;
    // Backspace, Ctrl+V and Ctrl+X lie below 32 and so skip the accept test, yet they change the
    // text and need the host's permission.
    case 8:
    case 22:
    case 24:
      if (FHost && !HostAllowsModify()) Key = 0;
      return;
    case 9:
    case 27: Key = 0; return;
    case 13:
      // Enter toggles between the whole text selected and the caret at the start with nothing
      // selected.
      if (SelStart() == 0 && SelLength() == int(EditText().size()))
        ResetSelection();
      else
        SelectAll();
      Key = 0;
      return;
    default:
      if (ch >= 32 && FHost && !HostAllowsModify()) Key = 0;
      return;
  }
}

void TInplaceEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (TQxCustomGrid* g = GridHost())
    g->KeyUp(Key, Shift);
  else if (FHost)
    FHost->Perform(WM_KEYUP, Key, 0);
  else
    TQXDBEdit::KeyUp(Key, Shift);
}

// Sends EN_CHANGE in the same layout as NotifyKillFocus. Nothing is sent before the window exists
// or while Updating reports true.
void TInplaceEdit::Change() {
  TQXDBEdit::Change();
  if (FHost && HandleAllocated() && !Updating()) {
    const HWND h = Handle();
    FHost->Perform(WM_COMMAND, WPARAM((EN_CHANGE << 16) + (h & 0xFFFF)), LPARAM(h));
  }
}

// ---- Mouse -----------------------------------------------------------------------------------

// In a grid the editor's own mouse events are not raised: the grid's are, at the grid's coordinates.
void TInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TQxCustomGrid* g = GridHost();
  // A grid can be the host while the editor sits in another parent; then it behaves as an ordinary
  // edit with its own events.
  if (!g || Parent() != g) {
    TQXDBEdit::MouseDown(Button, Shift, X, Y);
    return;
  }
  TControlWatch watch(this);
  // The handler is taken off so that the inherited processing cannot raise it, then put back. The
  // put-back is skipped if the editor was destroyed meanwhile.
  const TMouseEvent own = OnMouseDown;
  OnMouseDown = {};
  TQXDBEdit::MouseDown(Button, Shift, X, Y);
  if (watch.Gone()) return;
  OnMouseDown = own;
  if (g->OnMouseDown) {
    // Goes through screen coordinates: for an editor at (100, 40) in the grid, the point (5, 3)
    // becomes (105, 43).
    const TPoint p = g->ScreenToClient(ClientToScreen(TPoint{X, Y}));
    g->OnMouseDown(g, Button, Shift, p.X, p.Y);
  }
}

void TInplaceEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TQxCustomGrid* g = GridHost();
  if (!g || Parent() != g) {
    TQXDBEdit::MouseUp(Button, Shift, X, Y);
    return;
  }
  TControlWatch watch(this);
  const TMouseEvent own = OnMouseUp;
  OnMouseUp = {};
  TQXDBEdit::MouseUp(Button, Shift, X, Y);
  if (watch.Gone()) return;
  OnMouseUp = own;
  if (g->OnMouseUp) {
    const TPoint p = g->ScreenToClient(ClientToScreen(TPoint{X, Y}));
    g->OnMouseUp(g, Button, Shift, p.X, p.Y);
  }
}

void TInplaceEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TQxCustomGrid* g = GridHost();
  if (!g || Parent() != g) {
    TQXDBEdit::MouseMove(Shift, X, Y);
    return;
  }
  TControlWatch watch(this);
  const TMouseMoveEvent own = OnMouseMove;
  OnMouseMove = {};
  TQXDBEdit::MouseMove(Shift, X, Y);
  if (watch.Gone()) return;
  OnMouseMove = own;
  if (g->OnMouseMove) {
    const TPoint p = g->ScreenToClient(ClientToScreen(TPoint{X, Y}));
    g->OnMouseMove(g, Shift, p.X, p.Y);
  }
}

// Inside its grid the editor raises the grid's click alone and skips the inherited one, so its own
// OnClick stays silent.
void TInplaceEdit::Click() {
  TQxCustomGrid* g = GridHost();
  if (g && Parent() == g) {
    if (g->OnClick) g->OnClick(g);
    return;
  }
  TQXDBEdit::Click();
}

void TInplaceEdit::DblClick() {
  TQxCustomGrid* g = GridHost();
  if (g && Parent() == g) {
    if (g->OnDblClick) g->OnDblClick(g);
    return;
  }
  TQXDBEdit::DblClick();
}

// ---- Messages --------------------------------------------------------------------------------

void TInplaceEdit::WndProc(TMessage& Message) {
  if (Message.Msg == qxfw::QXM_STATECHANGE) {
    // The low word of LParam holds the old state and the high word the new one: 0x00010000 is a
    // switch from 0 to 1.
    const int oldState = int(Message.LParam & 0xFFFF), newState = int((Message.LParam >> 16) & 0xFFFF);
    if (Message.WParam == 0)
      StateChanging(oldState, newState);
    else
      StateChanged(oldState, newState);
    return;
  }
  if (!ComponentState().Contains(csDesigning)) {
    switch (Message.Msg) {
      case WM_SETFOCUS: {
        TQxCustomGrid* g = GridHost();
        TCustomForm* f = GetParentForm(this);
        // A hidden editor does not take the focus while the form still regards the grid as its
        // focused control.
        if (g && f && f->FocusedControl() == g && !Visible()) return;
        break;
      }
      case WM_KILLFOCUS: {
        // The input method in use: on Linux the desktop's, which is the locale's.
        FLastImeName = qxforms::TQXImeManager::LocaleIme();
        // The edit finishes its own handling first; the host is told afterwards, provided the
        // editor survived.
        TControlWatch watch(this);
        TQXDBEdit::WndProc(Message);
        if (!watch.Gone()) NotifyKillFocus();
        return;
      }
      case CM_VISIBLECHANGED:
        // Hidden, the editor hands the input method it last used back to the manager for the next entry.
        if (!Visible() && !FLastImeName.empty()) qxforms::ImeManager().SetImeName(FLastImeName);
        break;
      case WM_LBUTTONDOWN:
        // A press soon after the click that opened the editor is its double click.
        if (ClickTime != 0 && MessageTimeNow() - ClickTime < kDoubleClickMs) {
          // Cleared so that one opening click makes at most one double click. With ClickTime 10000
          // and a press at 10350, the difference of 350 turns this press into WM_LBUTTONDBLCLK.
          ClickTime = 0;
          Message.Msg = WM_LBUTTONDBLCLK;
        }
        break;
      case WM_GETDLGCODE:
        // The inherited answer comes first because the lines below only add or remove the tab bit
        // in it.
        TQXDBEdit::WndProc(Message);
        // Tab stays in the grid only when the grid takes tabs; then it goes on to the grid's next cell.
        if (FHost && (!GridHost() || GridHost()->Options().Contains(goTabs)))
          Message.Result |= DLGC_WANTTAB;
        else if (GridHost())
          Message.Result &= ~LRESULT(DLGC_WANTTAB);
        return;
      case WM_CUT:
      case WM_PASTE:
        // These messages can arrive without a key press, so the tests in KeyDown and KeyPress do
        // not cover them.
        if (!EditCanModify()) return;
        break;
      default: break;
    }
  }
  TQXDBEdit::WndProc(Message);
}

// ---- TQXCheckBox ------------------------------------------------------------------------------

TQXCheckBox::TQXCheckBox(TComponent* AOwner) : TInplaceEdit(AOwner) {
  // Takes back the flag that the TInplaceEdit constructor set.
  ControlStyle >> csNoDesignVisible;
  SetParentColor(true);
  // The text is kept in FOwnText, as one of the two words for checked and unchecked.
  SetBoundText(false);
  FBox = new TInnerCheckBox(this);
  FBox->SetParent(this);
  FBox->SetBounds(0, 0, 16, 16);
  FBox->SetAlignment(taLeftJustify);
  FBox->SetTabStop(false);
  FVisible = false;
}

void TQXCheckBox::Resize() {
  TInplaceEdit::Resize();
  // Centres the box at its own size: a box 16 wide in a width of 50 starts at 17, and in a width
  // of 10 at -3, cut on both sides.
  if (FBox)
    FBox->SetBounds((Width() - FBox->Width()) / 2, (Height() - FBox->Height()) / 2, FBox->Width(), FBox->Height());
}

void TQXCheckBox::SetText(const std::string& Value) {
  TInplaceEdit::SetText(Value);
  // Any text other than the false word, compared without case, shows as checked.
  FBox->SetChecked(!SameText(Value, FFalseMsg));
}

// Expects the box to be flipped already and derives the text from it. The inherited SetText is
// called because the override would set the box again. The modified mark and the notice to the
// host need the host's consent; OnAfterEdit is raised for mouse clicks only.
void TQXCheckBox::BoxFlipped(bool ByClick) {
  TControlWatch watch(this);
  TInplaceEdit::SetText(FBox->Checked() ? FTrueMsg : FFalseMsg);
  if (EditCanModify()) {
    SetModified(true);
    NotifyKillFocus();
    if (watch.Gone()) return;
  }
  if (ByClick && OnAfterEdit) OnAfterEdit(this);
}

void TQXCheckBox::KeyPress(char& Key) {
  // Whichever character arrives here flips the box, and it is then marked as used.
  FBox->Flip();
  BoxFlipped(false);
  Key = 0;
}

void TQXCheckBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case qxforms::WM_QXFORMFREE: {
      // The form that goes holds the check box (in one of its grids): it returns to its own place first.
      auto* form = reinterpret_cast<TWinControl*>(Message.LParam);
      // The move is made only if the saved parent lies outside the dying form; a parent inside it,
      // or the form itself, would be destroyed too.
      if (form && form->ContainsControl(this) && SavedParent() && !form->ContainsControl(SavedParent()) &&
          SavedParent() != form) {
        RestoreDesignPlace();
        SetHost(nullptr);
      }
      return;
    }
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    case WM_SETFOCUS:
      if (FBox->CanFocus()) FBox->SetFocus();
      return;
    case WM_LBUTTONDOWN:
    // The fixed point (2, 2) lies within the box, so a press anywhere in the cell acts on it.
    case WM_LBUTTONUP: FBox->Perform(Message.Msg, Message.WParam, MAKELPARAM(2, 2)); return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (!ComponentState().Contains(csDesigning)) {
        FBox->Perform(Message.Msg, Message.WParam, MAKELPARAM(2, 2));
        return;
      }
      break;
    default: break;
  }
  TInplaceEdit::WndProc(Message);
}

void TInnerCheckBox::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    TCustomCheckBox::DefaultHandler(Message);
    // Without these bits arrows and Tab would be taken for moving between controls and would not
    // arrive as keys.
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    return;
  }
  TCustomCheckBox::DefaultHandler(Message);
}

void TInnerCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TCustomCheckBox::KeyDown(Key, Shift);
  // Hands the key on to the check box editor, whose KeyDown passes it to the host. It is posted,
  // so it is handled after the present message has finished with this box.
  if (auto* owner = dynamic_cast<TQXCheckBox*>(Parent()); owner && Key && owner->HandleAllocated())
    PostMessage(owner->Handle(), WM_KEYDOWN, Key, 0);
}

void TInnerCheckBox::KeyUp(uint16_t& Key, TShiftState Shift) {
  TCustomCheckBox::KeyUp(Key, Shift);
  if (auto* owner = dynamic_cast<TQXCheckBox*>(Parent()); owner && Key && owner->HandleAllocated())
    PostMessage(owner->Handle(), WM_KEYUP, Key, 0);
}

void TInnerCheckBox::KeyPress(char& Key) {
  const uint8_t ch = uint8_t(Key);
  Key = 0;
  // Tab (9) and Escape (27) do not flip the box; Enter and characters from space (32) up do.
  if (ch < 32 && ch != '\r') return;
  auto* owner = dynamic_cast<TQXCheckBox*>(Parent());
  if (!owner) return;
  Flip();
  owner->BoxFlipped(false);
}

void TInnerCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TCustomCheckBox::MouseUp(Button, Shift, X, Y);
  if (watch.Gone() || Button != mbLeft) return;
  if (auto* owner = dynamic_cast<TQXCheckBox*>(Parent())) {
    // The flip happens on release of the left button, after the inherited handling, and counts as
    // a click, so OnAfterEdit follows.
    Flip();
    owner->BoxFlipped(true);
  }
}

QX_BEGIN_CLASS(TInnerCheckBox, "QXLookup")
QX_END_CLASS(TInnerCheckBox)

QX_BEGIN_CLASS(TQXCheckBox, "QXLookup")
b.Property("TrueMsg", &TQXCheckBox::TrueMsg, &TQXCheckBox::SetTrueMsg).Stored([](const TQXCheckBox* c) {
  // The word "True" is left out of the stream, so loading relies on a new check box already having
  // it.
  return c->TrueMsg() != "True";
});
b.Property("FalseMsg", &TQXCheckBox::FalseMsg, &TQXCheckBox::SetFalseMsg).Stored([](const TQXCheckBox* c) {
  return c->FalseMsg() != "False";
});
b.Event("OnExit", &TQXCheckBox::OnExit);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
QX_END_CLASS(TQXCheckBox)

QX_BEGIN_CLASS(TInplaceEdit, "QXLookup")
b.Event("OnEnter", &TInplaceEdit::OnEnter);
b.Event("OnKeypress", &TInplaceEdit::OnKeyPress);

QX_END_CLASS(TInplaceEdit)

} // namespace qxgrids
