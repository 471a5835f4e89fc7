// Hot key box, animation control with its drawn common clips, and the date-time picker.
#include <algorithm>
#include <cmath>

#include "comctrls3.h"
#include "uiprivate.h"

namespace {
// The hot key's value is stored as a short cut number.
PTypeInfo TypeInfo_HotKeyValue() {
  static PTypeInfo T = MakeOrdinalType(tkInteger, "TShortCut", otUWord, 0, 65535);
  return T;
}
// Key goes in the low byte and flags in the high byte. With Alt (4) and 'A' (0x41) the word is
// 0x0441.
WPARAM HotKeyWord(uint8_t Key, uint8_t Flags) { return WPARAM(Key | (Flags << 8)); }
} // namespace

namespace {
// Binds the control's canvas to DC for the length of one paint and clips it to the client area.
// Unbinding happens on the normal path and on the exception path, so a throwing Body can't leave
// the canvas tied to a device context that is no longer valid; the exception then goes on to the
// caller.
void PaintFramed(TWinControl* C, TControlCanvas* Canvas, void* DC, const std::function<void(TCanvas*, TRect)>& Body) {
  TRect clip = C->ClientRect();
  BindCanvas(Canvas, DC, {0, 0}, &clip);
  try {
    Body(Canvas, C->ClientRect());
  } catch (...) {
    UnbindCanvas(Canvas);
    throw;
  }
  UnbindCanvas(Canvas);
}
} // namespace

// ---- THotKey ---------------------------------------------------------------------------------------

TCustomHotKey::TCustomHotKey(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  ControlStyle = ControlStyle + TControlStyle{csClickEvents};
  FColor = clWindow;
  FParentColor = false;
  SetTabStop(true);
  FInvalidKeys = THKInvalidKeys{hcNone, hcShift};
  FModifiers = THKModifiers{hkAlt};
  SetBounds(0, 0, 121, 25);
  // Goes through Perform and DefaultHandler, which store the value without asking ApplyRules. The
  // argument 0x8041 ends up as FKey 0x41 and FFlags 4.
  SetHotKey(scAlt | 'A');
}

TCustomHotKey::~TCustomHotKey() = default;

// Measures the font on a throwaway bitmap, so the height can be worked out before the control has
// a window. The 8 extra pixels leave room for the edge and margins around the text.
int TCustomHotKey::FixedHeight() {
  TBitmap probe;
  probe.Canvas()->Font().Assign(*Font());
  return probe.Canvas()->TextHeight("Wg") + 8;
}

void TCustomHotKey::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // While AutoSize is on, the height passed in is ignored, whoever calls, so the control can't be
  // stretched vertically.
  if (FAutoSize) AHeight = FixedHeight();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomHotKey::SetAutoSize(bool V) {
  FAutoSize = V;
  // Applies the present bounds again so that the override above swaps in the fixed height. Turning
  // AutoSize off leaves the height as it is.
  if (V) SetBounds(Left(), Top(), Width(), Height());
}

namespace {
uint8_t ModifierFlags(THKModifiers M) {
  return uint8_t((M.Contains(hkShift) ? HOTKEYF_SHIFT : 0) | (M.Contains(hkCtrl) ? HOTKEYF_CONTROL : 0) |
                 (M.Contains(hkAlt) ? HOTKEYF_ALT : 0) | (M.Contains(hkExt) ? HOTKEYF_EXT : 0));
}
} // namespace

// The current key is sent again just as it is. ApplyRules runs on key presses only, so a hot key
// already held stays even when its combination is now in the forbidden set.
void TCustomHotKey::SetInvalidKeys(THKInvalidKeys V) {
  FInvalidKeys = V;
  Perform(HKM_SETRULES, V.Bits(), ModifierFlags(FModifiers));
  Perform(HKM_SETHOTKEY, HotKeyWord(uint8_t(FKey), FFlags), 0);
}

void TCustomHotKey::SetModifiers(THKModifiers V) {
  FModifiers = V;
  Perform(HKM_SETRULES, FInvalidKeys.Bits(), ModifierFlags(V));
  Perform(HKM_SETHOTKEY, HotKeyWord(uint8_t(FKey), FFlags), 0);
}

TShortCut TCustomHotKey::HotKey() const {
  LRESULT v = const_cast<TCustomHotKey*>(this)->Perform(HKM_GETHOTKEY, 0, 0);
  // Shifting the flags by 13 turns hot key bits into short cut bits: shift 1 becomes 0x2000,
  // control 2 becomes 0x4000, alt 4 becomes 0x8000. The word 0x0441 therefore reads back as
  // 0x8041. HOTKEYF_EXT is masked out first because a short cut has no bit for it; 8 << 13 would
  // not fit in 16 bits.
  uint8_t key = uint8_t(v & 0xFF), flags = uint8_t((v >> 8) & 0xFF);
  return TShortCut(((flags & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT)) << 13) | key);
}

// The reverse of HotKey. A value set from code bypasses the InvalidKeys rules and sends no
// CM_TEXTCHANGED; both belong to key presses.
void TCustomHotKey::SetHotKey(TShortCut V) {
  uint8_t flags =
      uint8_t((V & scShift ? HOTKEYF_SHIFT : 0) | (V & scCtrl ? HOTKEYF_CONTROL : 0) | (V & scAlt ? HOTKEYF_ALT : 0));
  Perform(HKM_SETHOTKEY, HotKeyWord(uint8_t(V & 0x1FFF), flags), 0);
}

// The combination of Flags as the rules number it (hcNone .. hcShiftCtrlAlt).
uint8_t TCustomHotKey::ApplyRules(uint8_t Flags) const {
  bool s = Flags & HOTKEYF_SHIFT, c = Flags & HOTKEYF_CONTROL, a = Flags & HOTKEYF_ALT;
  // The test runs from three modifiers down to none, since a shorter test such as s && c is also
  // true when all three are held. With the constructor's rules, Shift+F5 maps to hcShift, which is
  // forbidden, and becomes Alt+F5; a plain F5 maps to hcNone and becomes Alt+F5 too.
  THKInvalidKey comb = s && c && a ? hcShiftCtrlAlt
                       : c && a    ? hcCtrlAlt
                       : s && a    ? hcShiftAlt
                       : s && c    ? hcShiftCtrl
                       : a         ? hcAlt
                       : c         ? hcCtrl
                       : s         ? hcShift
                                   : hcNone;
  // A forbidden combination takes the replacement modifiers instead.
  if (FInvalidKeys.Contains(comb)) return uint8_t((Flags & HOTKEYF_EXT) | ModifierFlags(FModifiers));
  return Flags;
}

// Both HKM_SETHOTKEY and key presses store through here, so the key, its flags and the repaint
// stay together.
void TCustomHotKey::SetRawHotKey(uint16_t Key, uint8_t Flags) {
  FKey = Key;
  FFlags = Flags;
  Invalidate();
}

// Answers the HKM_ messages from the control's own fields, which is why the setters above can use
// Perform whether or not a window exists. Messages that fall out of the switch go to the base
// class.
void TCustomHotKey::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case HKM_SETRULES: return; // the rules live in InvalidKeys and Modifiers
    case HKM_SETHOTKEY: SetRawHotKey(uint8_t(M.WParam & 0xFF), uint8_t((M.WParam >> 8) & 0xFF)); return;
    case HKM_GETHOTKEY: M.Result = HotKeyWord(uint8_t(FKey), FFlags); return;
    // Claims characters and arrow keys so that they can be entered as hot keys. Tab is not claimed
    // and remains free for moving the focus.
    case WM_GETDLGCODE: M.Result = DLGC_WANTCHARS | DLGC_WANTARROWS; return;
    case WM_CHAR:
    // The key was already taken at WM_KEYDOWN or WM_SYSKEYDOWN, so the character that follows it
    // is swallowed.
    case WM_SYSCHAR: return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      uint16_t vk = uint16_t(M.WParam);
      TShiftState sh = CurrentKeyboardState();
      uint8_t flags = uint8_t((sh.Contains(ssShift) ? HOTKEYF_SHIFT : 0) | (sh.Contains(ssCtrl) ? HOTKEYF_CONTROL : 0) |
                              (sh.Contains(ssAlt) ? HOTKEYF_ALT : 0));
      // Without this, pressing Ctrl on the way to Ctrl+K would first store the Ctrl key itself as
      // the hot key.
      if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return; // a modifier alone sets nothing
      // With a modifier held, the same keys are ordinary hot keys, so Ctrl+Delete takes the other
      // branch.
      if ((vk == VK_BACK || vk == VK_DELETE) && !flags) {
        SetRawHotKey(0, 0); // these keys alone clear the box
      } else {
        SetRawHotKey(vk, ApplyRules(flags));
      }
      // Sent after the new value is stored, so a listener that reads HotKey gets the new key.
      Perform(CM_TEXTCHANGED, 0, 0);
      return;
    }
    case WM_LBUTTONDOWN:
      if (CanFocus()) SetFocus();
      return;
    default: break;
  }
  TWinControl::DefaultHandler(M);
}

void TCustomHotKey::PaintWindow(void* DC) {
  PaintFramed(this, FCanvas.get(), DC, [&](TCanvas* C, TRect r) {
    C->Brush().SetColor(Enabled() ? Color() : clBtnFace);
    C->Brush().SetStyle(bsSolid);
    C->FillRect(r);
    TRect edge = r;
    DrawEdge(C, edge, EDGE_SUNKEN, BF_RECT);
    C->Font().Assign(*Font());
    if (!Enabled()) C->Font().SetColor(clGrayText);
    C->Brush().SetStyle(bsClear);
    // The mask 7 keeps shift, control and alt and drops HOTKEYF_EXT, the same conversion as in
    // HotKey.
    TShortCut sc = TShortCut(((FFlags & 7) << 13) | FKey);
    std::string text = FKey || FFlags ? ShortCutToText(sc) : "None";
    // Reached when there are modifiers but no key, for example after SetHotKey(scAlt), which
    // leaves FKey 0 and FFlags 4.
    if (!FKey && FFlags) text += "+ ";
    TRect tr = r;
    InflateRect(tr, -4, -2);
    C->DrawText(text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  });
}

QX_IMPLEMENT_CLASS(TCustomHotKey, "ComCtrls")
QX_BEGIN_CLASS(THotKey, "ComCtrls")
b.Property("AutoSize", &THotKey::AutoSize, &THotKey::SetAutoSize).Default(true);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
b.Property("HotKey", &THotKey::HotKey, &THotKey::SetHotKey).Type(&TypeInfo_HotKeyValue).NoDefault();
b.Property("InvalidKeys", &THotKey::InvalidKeys, &THotKey::SetInvalidKeys).NoDefault();
b.Property("Modifiers", &THotKey::Modifiers, &THotKey::SetModifiers).NoDefault();
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
// Agrees with SetTabStop(true) in the constructor; change the two together.
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(THotKey)

// ---- the common clips --------------------------------------------------------------------------------

bool CommonAVIInfo(TCommonAVI Clip, int& Frames, int& Width, int& Height) {
  // Any other value, aviNone included, gives zeros and false. DrawCommonAVIFrame depends on that
  // result to leave before it divides by the frame count.
  switch (Clip) {
    case aviFindFolder:
    case aviFindFile:
    case aviFindComputer: Frames = 24, Width = 80, Height = 50; return true;
    case aviCopyFiles:
    case aviCopyFile: Frames = 35, Width = 272, Height = 60; return true;
    case aviRecycleFile:
    case aviEmptyRecycle:
    case aviDeleteFile: Frames = 30, Width = 272, Height = 60; return true;
    default: Frames = Width = Height = 0; return false;
  }
}

namespace {
// x and y are the top left corner of the tab. The open form adds a slanted front that reaches 4
// pixels further right than the closed body, to x + 40.
void DrawFolder(TCanvas* C, int x, int y, bool Open) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(TColor(0x00C0FF));
  C->Rectangle(x, y + 4, x + 36, y + 30);
  C->Rectangle(x, y, x + 14, y + 5);
  if (Open) {
    C->Brush().SetColor(TColor(0x80E0FF));
    C->Polygon({{x + 4, y + 10}, {x + 40, y + 10}, {x + 36, y + 30}, {x, y + 30}});
  }
}
void DrawPage(TCanvas* C, int x, int y) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clWhite);
  C->Rectangle(x, y, x + 14, y + 18);
  for (int l = 0; l < 4; ++l) {
    C->MoveTo(x + 3, y + 4 + l * 3);
    C->LineTo(x + 11, y + 4 + l * 3);
  }
}
// The lid is wider than the bin by 3 pixels on each side, so the drawing starts at x - 3, not at
// x.
void DrawBin(TCanvas* C, int x, int y, bool Full) {
  C->Pen().SetColor(clBlack);
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clSilver);
  C->Rectangle(x, y + 6, x + 28, y + 40);
  C->Rectangle(x - 3, y, x + 31, y + 7);
  if (Full) {
    C->Brush().SetColor(clWhite);
    C->Rectangle(x + 6, y + 12, x + 22, y + 20);
  }
}
} // namespace

// Draws one whole frame from scratch, background included, so frames can be painted in any order.
// Frame counts from 0, unlike the frame numbers that TAnimate takes from its callers.
void DrawCommonAVIFrame(TCanvas* C, TCommonAVI Clip, int Frame, int X, int Y, TColor Back) {
  int frames, w, h;
  if (!CommonAVIInfo(Clip, frames, w, h)) return;
  // Wraps any number into the clip, negative ones too. With 24 frames, 24 becomes 0 and -1 becomes
  // 23; a plain % would leave -1.
  Frame = ((Frame % frames) + frames) % frames;
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(Back);
  C->Pen().SetColor(Back);
  C->FillRect(TRect{X, Y, X + w, Y + h});
  // Runs from exactly 0 at the first frame to exactly 1 at the last. Every clip that gets this far
  // has at least 24 frames, so the divisor is not zero.
  double t = double(Frame) / double(frames - 1);
  switch (Clip) {
    case aviCopyFiles:
    case aviCopyFile: {
      // A page flies in an arc from the left folder to the right one.
      DrawFolder(C, X + 8, Y + 24, true);
      DrawFolder(C, X + w - 48, Y + 24, false);
      // For the 272 pixel wide clip the page moves from X + 28 to X + 216. The sine lifts it by 24
      // pixels at mid flight, from Y + 26 up to Y + 2, and brings it back down at the end.
      int px = X + 28 + int(t * (w - 84));
      int py = Y + 26 - int(std::sin(t * M_PI) * 24);
      DrawPage(C, px, py);
      if (Clip == aviCopyFiles) DrawPage(C, X + 14, Y + 18);
      break;
    }
    case aviRecycleFile:
    case aviDeleteFile:
    case aviEmptyRecycle: {
      // Also true for aviEmptyRecycle, which is what keeps its page visible through the whole clip
      // in the DrawPage condition below.
      bool toBin = Clip != aviDeleteFile;
      if (Clip == aviEmptyRecycle) {
        DrawBin(C, X + 14, Y + 12, t < 0.5);
      } else {
        DrawFolder(C, X + 8, Y + 24, true);
        // The bin turns full as the page reaches it. With 30 frames t is Frame / 29, so this
        // starts at frame 27 (0.93), while frame 26 (0.897) still shows it empty.
        if (toBin) DrawBin(C, X + w - 44, Y + 12, t > 0.9);
      }
      int px = X + 28 + int(t * (w - 84));
      int py = Y + 26 - int(std::sin(t * M_PI) * 24);
      // For aviDeleteFile the page vanishes at t 0.8, which is from frame 24 on. Emptying the bin
      // uses its own horizontal path, from X + 40 to X + 232, but shares the arc height py.
      if (toBin || t < 0.8) DrawPage(C, Clip == aviEmptyRecycle ? X + 40 + int(t * (w - 80)) : px, py);
      break;
    }
    default: {
      // A magnifying glass circles over a folder, a page or a computer.
      if (Clip == aviFindFolder)
        DrawFolder(C, X + 20, Y + 14, false);
      else if (Clip == aviFindFile)
        DrawPage(C, X + 30, Y + 16);
      else {
        C->Brush().SetColor(clSilver);
        C->Rectangle(X + 22, Y + 10, X + 56, Y + 36);
        C->Brush().SetColor(clTeal);
        C->Rectangle(X + 26, Y + 14, X + 52, Y + 32);
        C->Brush().SetColor(clSilver);
        C->Rectangle(X + 18, Y + 38, X + 60, Y + 44);
      }
      // One full turn over the clip. The first and last frames put the glass at the same spot, so
      // a repeated play joins without a jump.
      double a = t * 2 * M_PI;
      int cx = X + 40 + int(std::cos(a) * 16), cy = Y + 24 + int(std::sin(a) * 10);
      C->Pen().SetColor(clBlack);
      C->Pen().SetWidth(2);
      C->Brush().SetStyle(bsClear);
      C->Ellipse(cx - 8, cy - 8, cx + 8, cy + 8);
      C->MoveTo(cx + 6, cy + 6);
      C->LineTo(cx + 13, cy + 13);
      // The drawing helpers set the pen's colour but not its width, so a width of 2 left here
      // would thicken the outlines of the next frame.
      C->Pen().SetWidth(1);
      break;
    }
  }
}

// ---- TAnimate ---------------------------------------------------------------------------------------

TAnimate::TAnimate(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(this)) {
  FParentColor = true;
  SetBounds(0, 0, 100, 80);
}

TAnimate::~TAnimate() {
  // Kills the timer directly instead of calling Stop, so no OnStop handler runs on an object that
  // is being destroyed.
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), 1);
}

void TAnimate::SetAutoSize(bool V) {
  FAutoSize = V;
  if (V && FOpen) SetBounds(Left(), Top(), FFrameWidth, FFrameHeight);
}

void TAnimate::DoOpen() {
  if (OnOpen) OnOpen(this);
}
void TAnimate::DoClose() {
  if (OnClose) OnClose(this);
}
void TAnimate::DoStart() {
  if (OnStart) OnStart(this);
}
// FActive is cleared after the handler returns. When Advance ends a play, OnStop therefore runs
// with FActive still true; Stop clears it beforehand.
void TAnimate::DoStop() {
  if (OnStop) OnStop(this);
  FActive = false;
}

// Fails without an exception: with aviNone it returns with FOpen false, and CheckOpen is what
// turns that into an error. On success it resets the play range to the whole clip, so a StartFrame
// or StopFrame set earlier is lost. OnOpen runs before the control takes the clip's size.
void TAnimate::OpenClip() {
  FOpen = false;
  int frames = 0, w = 0, h = 0;
  if (FCommonAVI != aviNone) {
    CommonAVIInfo(FCommonAVI, frames, w, h);
  } else {
    // Clips from files need a video decoder this platform does not have: they do not open.
    return;
  }
  FFrameCount = frames;
  FFrameWidth = w;
  FFrameHeight = h;
  FStartFrame = 1;
  FStopFrame = frames;
  // FCurrent counts from 0, while FStartFrame, FStopFrame and the arguments of Play and Seek count
  // from 1.
  FCurrent = 0;
  FOpen = true;
  DoOpen();
  if (FAutoSize) SetBounds(Left(), Top(), w, h);
  Invalidate();
}

// Stop has to come first, while FOpen is still true, so that it can rewind. A running clip thus
// reports OnStop before OnClose. The frame number -1 makes PaintWindow draw the background alone.
void TAnimate::CloseClip() {
  if (FActive) Stop();
  FOpen = false;
  FCurrent = -1;
  DoClose();
  Invalidate();
}

void TAnimate::SetOpen(bool V) {
  if (V == FOpen) return;
  if (V)
    OpenClip();
  else
    CloseClip();
}

// Play and Seek call this, so they open a chosen clip on demand and throw when there is none.
void TAnimate::CheckOpen() {
  if (!FOpen) OpenClip();
  if (!FOpen) throw Exception("Cannot open AVI");
}

void TAnimate::Reset() {
  if (FOpen) CloseClip();
  OpenClip();
  // Besides showing the first frame, this is where a failed OpenClip surfaces: Seek calls
  // CheckOpen, which throws. SetFileName relies on that exception.
  Seek(1);
}

void TAnimate::SetCommonAVI(TCommonAVI V) {
  if (V == FCommonAVI) return;
  FCommonAVI = V;
  // The common clip and the file name exclude each other; setting one clears the other.
  FFileName.clear();
  if (V != aviNone)
    Reset();
  else if (FOpen)
    CloseClip();
}

void TAnimate::SetFileName(const std::string& V) {
  if (V == FFileName) return;
  std::string oldName = FFileName;
  TCommonAVI oldCommon = FCommonAVI;
  FFileName = V;
  FCommonAVI = aviNone;
  if (V.empty()) {
    if (FOpen) CloseClip();
    return;
  }
  // FCommonAVI is already aviNone here, so OpenClip can't open anything and Reset throws. By then
  // it may have closed the old clip, so the handler restores both fields and opens the old common
  // clip again. That clip comes back at its first frame and is not playing.
  try {
    Reset();
  } catch (...) {
    // The previous source comes back.
    FFileName = oldName;
    FCommonAVI = oldCommon;
    if (FCommonAVI != aviNone && !FOpen) OpenClip();
    throw;
  }
}

void TAnimate::StopTimer() {
  if (FTimerOn && HandleAllocated()) KillTimer(Handle(), 1);
  FTimerOn = false;
}

// Plays frames FromFrame to ToFrame, both counted from 1 and both included. Out of range values
// are clamped, not rejected: on a 24 frame clip, Play(5, 3, 1) shows frame 5 alone and Play(1, 99,
// 1) ends at 24. A Count of 0 or less means endless and is held as -1.
void TAnimate::Play(int FromFrame, int ToFrame, int Count) {
  CheckOpen();
  FromFrame = std::clamp(FromFrame, 1, FFrameCount);
  ToFrame = std::clamp(ToFrame, FromFrame, FFrameCount);
  FPlayFrom = FromFrame - 1;
  FPlayTo = ToFrame - 1;
  FPlaysLeft = Count <= 0 ? -1 : Count;
  FCurrent = FPlayFrom;
  FActive = true;
  DoStart();
  // SetTimer needs a window handle. Calling Play during a play moves to the new range but keeps
  // the running timer.
  if (!FTimerOn && HandleAllocated()) {
    SetTimer(Handle(), 1, FrameInterval);
    FTimerOn = true;
  }
  Invalidate();
}

void TAnimate::Seek(int Frame) {
  CheckOpen();
  // Ends a play silently: OnStop is not raised, as it is by Stop.
  if (FActive) {
    StopTimer();
    FActive = false;
  }
  FCurrent = std::clamp(Frame, 1, FFrameCount) - 1;
  Invalidate();
}

void TAnimate::Stop() {
  StopTimer();
  // Rewinds to the start frame. The inner max keeps the upper bound of clamp from falling below
  // the lower one, which clamp does not permit.
  if (FOpen) FCurrent = std::clamp(FStartFrame, 1, std::max(1, FFrameCount)) - 1;
  FActive = false;
  DoStop();
  Invalidate();
}

// One timer tick: the next frame, or the next play of the range, or the end.
void TAnimate::Advance() {
  // Play(1, 3, 2) sets FPlayTo 2 and FPlaysLeft 2: frames 0, 1, 2 are shown, the count drops to 1
  // and the range restarts; after the second pass it drops to 0 and the play ends. An endless play
  // short-circuits on -1, so its count is never decremented. A play that runs out rests on its
  // last frame, whereas Stop goes back to the start.
  if (!FActive || !FOpen) return;
  if (FCurrent < FPlayTo) {
    ++FCurrent;
  } else if (FPlaysLeft < 0 || --FPlaysLeft > 0) {
    FCurrent = FPlayFrom;
  } else {
    StopTimer();
    DoStop();
  }
  Invalidate();
}

void TAnimate::SetActive(bool V) {
  // While the component is being read, the clip and its range may not be set yet, so the wish to
  // play is only noted and Loaded carries it out.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
    FActivateAfterLoad = V;
    return;
  }
  // Setting true during a play starts it over from FStartFrame.
  if (V)
    Play(FStartFrame, FStopFrame, FRepetitions);
  else if (FActive)
    Stop();
}

void TAnimate::Loaded() {
  // The inherited call must come first: as long as csLoading is set, SetActive would merely store
  // the flag again. The flag is cleared before that call, so it is used once.
  TWinControl::Loaded();
  if (FActivateAfterLoad) {
    FActivateAfterLoad = false;
    SetActive(true);
  }
}

// Play copied the old count into FPlaysLeft, so a running play is ended and the new value applies
// from the next start.
void TAnimate::SetRepetitions(int V) {
  FRepetitions = V;
  if (FActive) Stop();
}

// The field is set before Stop, which rewinds to it. The value is kept as given; Seek and Play
// clamp it when they use it.
void TAnimate::SetStartFrame(int V) {
  FStartFrame = V;
  if (FActive) Stop();
  if (FOpen && V >= 1) Seek(V);
}

void TAnimate::SetStopFrame(int V) {
  FStopFrame = V;
  if (FActive) Stop();
}

void TAnimate::DefaultHandler(TMessage& M) {
  // Only timer 1, the one Play starts, is handled; other timers reach the base class.
  if (M.Msg == WM_TIMER && M.WParam == 1) {
    Advance();
    return;
  }
  TWinControl::DefaultHandler(M);
}

void TAnimate::PaintWindow(void* DC) {
  PaintFramed(this, FCanvas.get(), DC, [&](TCanvas* C, TRect r) {
    C->Brush().SetColor(Color());
    C->Brush().SetStyle(bsSolid);
    C->FillRect(r);
    if (!FOpen || FCurrent < 0) return;
    // A 100 pixel wide control centres an 80 pixel clip at x 10. When the control is smaller than
    // the clip, the offset is negative and the clip is cut about equally on both sides.
    int x = FCenter ? (r.Width() - FFrameWidth) / 2 : 0, y = FCenter ? (r.Height() - FFrameHeight) / 2 : 0;
    DrawCommonAVIFrame(C, FCommonAVI, FCurrent, x, y, Color());
  });
}

QX_BEGIN_CLASS(TAnimate, "ComCtrls")
b.Property("Active", &TAnimate::Active, &TAnimate::SetActive).NoDefault();
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
b.Property("AutoSize", &TAnimate::AutoSize, &TAnimate::SetAutoSize).Default(true);
b.Property("Center", &TAnimate::Center, &TAnimate::SetCenter).Default(true);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor);
b.Property("CommonAVI", &TAnimate::CommonAVI, &TAnimate::SetCommonAVI).Default(aviNone);
b.Property("FileName", &TAnimate::FileName, &TAnimate::SetFileName);
// Agrees with FParentColor = true in the constructor.
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("Repetitions", &TAnimate::Repetitions, &TAnimate::SetRepetitions).Default(0);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("StartFrame", &TAnimate::StartFrame, &TAnimate::SetStartFrame).Default(1);
// CommonAVI is listed before StartFrame and StopFrame, and its setter resets both through
// OpenClip. Values applied in this order keep the range; applied the other way round, they would
// lose it.
b.Property("StopFrame", &TAnimate::StopFrame, &TAnimate::SetStopFrame).Default(0);
b.Property("Timers", &TAnimate::Timers, &TAnimate::SetTimers).Default(false);
b.Property("Transparent", &TAnimate::Transparent, &TAnimate::SetTransparent).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClose", &TAnimate::OnClose);
PublishEvent(b, "OnOpen", &TAnimate::OnOpen);
PublishEvent(b, "OnStart", &TAnimate::OnStart);
PublishEvent(b, "OnStop", &TAnimate::OnStop);
QX_END_CLASS(TAnimate)

QX_IMPLEMENT_CLASS(EDateTimeError, "ComCtrls")

// ---- TDateTimePicker ----------------------------------------------------------------------------------

void TDateTimeColors::Assign(TPersistent* Source) {
  // The cast gives null both for a foreign type and for a null Source; the latter is reported as
  // "nil". Copying through SetColor repaints the owner as well.
  if (auto* o = dynamic_cast<TDateTimeColors*>(Source)) {
    for (int i = 0; i < 6; ++i) SetColor(i, o->FColors[i]);
    return;
  }
  throw EConvertError("Cannot assign a %s to a %s", {Source ? Source->ClassName() : std::string("nil"), ClassName()});
}

// Index must lie in 0..5 and is not checked here. An object without an owner just stores the
// colour.
void TDateTimeColors::SetColor(int Index, TColor V) {
  FColors[Index] = V;
  if (FOwner) FOwner->Invalidate();
}

TDateTimePicker::TDateTimePicker(TComponent* AOwner)
    : TWinControl(AOwner),
      FCanvas(std::make_unique<TControlCanvas>(this)),
      FCalColors(std::make_unique<TDateTimeColors>(this)) {
  ControlStyle = ControlStyle + TControlStyle{csClickEvents, csDoubleClicks, csOpaque};
  FColor = clWindow;
  FParentColor = false;
  SetTabStop(true);
  FDateTime = Now();
  TBitmap probe;
  probe.Canvas()->Font().Assign(*Font());
  SetBounds(0, 0, 186, probe.Canvas()->TextHeight("Wg") + 8);
}

TDateTimePicker::~TDateTimePicker() {
  // Cleared before the calendar closes, so that a calendar answer arriving during the close
  // returns at once instead of sending messages to a picker in destruction.
  FDroppedDown = false;
  PlatformCloseCalendar(this);
}

TDateTime TDateTimePicker::Date() const { return std::trunc(FDateTime); }
// The whole part is the day and the size of the fraction is the time, also for negative values:
// -1.25 is day -1 at 0.25, six in the morning.
TDateTime TDateTimePicker::Time() const { return std::abs(FDateTime - std::trunc(FDateTime)); }

bool TDateTimePicker::FieldAccepts(TDateTime V) const {
  double day = std::trunc(V);
  return !(FMaxDate > 0 && day > FMaxDate) && !(FMinDate > 0 && day < FMinDate);
}

void TDateTimePicker::SetDate(TDateTime V) {
  if (std::trunc(V) == std::trunc(FDateTime)) return;
  // The new day keeps the old time of day: 45000.5 set to 45010.25 gives 45010.5. Limits are
  // checked before anything is stored, so a rejected date leaves the picker unchanged.
  TDateTime value = std::trunc(V) + (FDateTime - std::trunc(FDateTime));
  if (std::trunc(V) != 0) {
    if (FMaxDate > 0 && std::trunc(value) > FMaxDate)
      throw EDateTimeError("Date exceeds maximum of %s", {DateToStr(FMaxDate)});
    if (FMinDate > 0 && std::trunc(value) < FMinDate)
      throw EDateTimeError("Date is less than minimum of %s", {DateToStr(FMinDate)});
    FDateTime = value;
    FEmpty = false;
  } else {
    // Day 0 stands for "no date", which only the check box can express. It unchecks the box and
    // leaves FDateTime alone, so the last date is still there when the box is checked again.
    if (!FShowCheckbox) throw EDateTimeError("You must be in ShowCheckbox mode to set to this date");
    SetChecked(false);
  }
  Invalidate();
}

void TDateTimePicker::SetTime(TDateTime V) {
  TDateTime frac = std::abs(V - std::trunc(V));
  if (frac == Time()) return;
  // The fraction takes the sign of the stored value, so day -1 at 0.25 becomes -1.25 and not
  // -0.75. The day does not change, so no limit check is needed.
  TDateTime value = std::trunc(FDateTime) + (FDateTime < 0 ? -frac : frac);
  if (value == 0) {
    if (!FShowCheckbox) throw EDateTimeError("You must be in ShowCheckbox mode to set to this date");
    SetChecked(false);
  } else {
    FDateTime = value;
    FEmpty = false;
  }
  Invalidate();
}

void TDateTimePicker::SetDateTime(TDateTime V) {
  // The date goes first; when it is rejected, the exception also keeps the time from changing.
  SetDate(V);
  SetTime(V);
}

void TDateTimePicker::SetChecked(bool V) {
  FChecked = V;
  // Without a check box the flag is stored but does not blank the text.
  if (FShowCheckbox) FEmpty = !V;
  Invalidate();
}

void TDateTimePicker::SetShowCheckbox(bool V) {
  FShowCheckbox = V;
  FEmpty = V && !FChecked;
  Invalidate();
}

// Zero removes the limit. The new limit is checked against the other limit only; the current date
// is not moved into the range.
void TDateTimePicker::SetMaxDate(TDateTime V) {
  if (V != 0 && FMinDate > 0 && V < FMinDate)
    throw EDateTimeError("Date is less than minimum of %s", {DateToStr(FMinDate)});
  FMaxDate = V;
}

void TDateTimePicker::SetMinDate(TDateTime V) {
  if (V != 0 && FMaxDate > 0 && V > FMaxDate) throw EDateTimeError("Date exceeds maximum of %s", {DateToStr(FMaxDate)});
  FMinDate = V;
}

std::string TDateTimePicker::DisplayText() const {
  if (FEmpty) return "";
  if (FKind == dtkTime) return TimeToStr(FDateTime);
  return FDateFormat == dfLong ? FormatDateTime(LongDateFormat, FDateTime) : DateToStr(FDateTime);
}

// The field's value changed (arrows, calendar, typed text): reported as the native field does.
void TDateTimePicker::FieldChanged(TDateTime V) { Perform(CN_DTCHANGE, 0, LPARAM(&V)); }

// FField picks hour, minute or second for a time, and day, month or year for a date. The result is
// not stored here but goes through FieldChanged, so arrow keys take the same path as the calendar
// and raise OnChange.
void TDateTimePicker::StepField(int Delta) {
  TDateTime v = FDateTime;
  if (FKind == dtkTime) {
    // Each part wraps by itself without carrying: hour 0 stepped down gives (0 - 1 + 24) % 24 = 23
    // on the same day, and minute 59 stepped up gives 0 in the same hour.
    int h, m, s, ms;
    DecodeTime(v, h, m, s, ms);
    if (FField == 0)
      h = (h + Delta + 24) % 24;
    else if (FField == 1)
      m = (m + Delta + 60) % 60;
    else
      s = (s + Delta + 60) % 60;
    v = std::trunc(v) + EncodeTime(h, m, s, ms);
  } else {
    int y, mo, d;
    DecodeDate(v, y, mo, d);
    if (FField == 0) {
      v = v + Delta;
    } else {
      if (FField == 1) {
        // Unlike the time parts, months carry into the year: January stepped down gives month 0,
        // which becomes 12 of the year before.
        mo += Delta;
        while (mo < 1) mo += 12, --y;
        while (mo > 12) mo -= 12, ++y;
      } else {
        y += Delta;
      }
      // The day is lowered until the month has it, so January 31 stepped up lands on February 28,
      // or 29 in a leap year. The loop stops at 28, so a year that can't be encoded at all falls
      // to the check below and the step is dropped.
      TDateTime day;
      while (d > 28 && !TryEncodeDate(y, mo, d, day)) --d;
      if (!TryEncodeDate(y, mo, d, day)) return;
      v = day + (v - std::trunc(v));
    }
    // The field keeps within its limits.
    if (!FieldAccepts(v)) return;
  }
  FieldChanged(v);
}

void TDateTimePicker::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case CN_DTCHANGE: {
      // LParam points to the new value for the length of the call; null means the user cleared the
      // check box.
      auto* v = reinterpret_cast<const TDateTime*>(M.LParam);
      if (FShowCheckbox && !v) {
        SetChecked(false);
      } else if (v) {
        // Kind decides which half is replaced, so a time field can't alter the date, nor a date
        // field the time.
        if (FKind == dtkTime)
          SetTime(*v);
        else
          SetDate(*v);
        if (FShowCheckbox) SetChecked(true);
        FEmpty = false;
      }
      if (OnChange) OnChange(this);
      return;
    }
    case CN_DTUSERSTRING: {
      std::string text = M.LParam ? reinterpret_cast<const char*>(M.LParam) : "";
      if (OnUserInput) {
        TDateTime value = 0;
        bool allow = true;
        OnUserInput(this, text, value, allow);
        if (allow) {
          FieldChanged(value);
          return;
        }
      }
      // Reached when no handler is set or the handler refuses the text. FDateTime keeps its value;
      // only the display goes blank.
      FEmpty = true; // the field shows no date
      Invalidate();
      return;
    }
    case CN_DTDROPDOWN:
      FDroppedDown = true;
      if (OnDropDown) OnDropDown(this);
      // The month calendar answers once: a chosen day keeps the time of day.
      PlatformShowCalendar(this, FDateTime, FMinDate, FMaxDate, [this](double Day) {
        if (!FDroppedDown) return; // closed from code
        // NaN means that no day was chosen. Picking the current day again is not a change either,
        // so OnChange stays quiet in both cases.
        if (!std::isnan(Day) && Day != std::trunc(FDateTime)) {
          TDateTime v = Day + (FDateTime - std::trunc(FDateTime));
          FieldChanged(v);
        }
        // Comes after the change, so OnChange runs before OnCloseUp.
        Perform(CN_DTCLOSEUP, 0, 0);
      });
      return;
    case CN_DTCLOSEUP:
      // The flag is tested and cleared before the platform calendar closes, so a calendar answer
      // or a second close request set off by that call ends here and OnCloseUp runs once.
      if (!FDroppedDown) return;
      FDroppedDown = false;
      PlatformCloseCalendar(this);
      // Shows the date again if refused text had blanked it, except when the check box is off.
      if (!FShowCheckbox || FChecked) FEmpty = false;
      Invalidate();
      if (OnCloseUp) OnCloseUp(this);
      return;
    case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      bool alt = CurrentKeyboardState().Contains(ssAlt);
      switch (M.WParam) {
        case VK_UP:
        case VK_DOWN:
          // Alt+Down toggles the calendar, and only where there is one; in every other case the
          // arrow steps the selected field.
          if (alt && M.WParam == VK_DOWN && FDateMode == dmComboBox && FKind == dtkDate) {
            Perform(FDroppedDown ? CN_DTCLOSEUP : CN_DTDROPDOWN, 0, 0);
            return;
          }
          StepField(M.WParam == VK_UP ? 1 : -1);
          return;
        case VK_LEFT:
          // Adding 2 modulo 3 is one step left without a negative number: field 0 goes to 2.
          FField = (FField + 2) % 3;
          Invalidate();
          return;
        case VK_RIGHT:
          FField = (FField + 1) % 3;
          Invalidate();
          return;
        case VK_F4:
          if (FDateMode == dmComboBox && FKind == dtkDate) Perform(FDroppedDown ? CN_DTCLOSEUP : CN_DTDROPDOWN, 0, 0);
          return;
        case VK_RETURN:
          if (FParseInput && !FTyped.empty()) {
            // The text is copied and FTyped emptied before the message is sent. The pointer stays
            // valid throughout the call, and typing starts afresh whatever the handler does.
            std::string t = FTyped;
            FTyped.clear();
            Perform(CN_DTUSERSTRING, 0, LPARAM(t.c_str()));
          }
          return;
        case VK_SPACE:
          // With ParseInput on, a space belongs to the typed text, so it doesn't toggle the box.
          if (FShowCheckbox && !FParseInput) {
            SetChecked(!FChecked);
            if (OnChange) OnChange(this);
          }
          break;
        default: break;
      }
      break;
    }
    case WM_CHAR:
      // Control characters such as Enter (13) or Backspace (8) are not collected.
      if (FParseInput && M.WParam >= 32) FTyped += char(M.WParam);
      return;
    case WM_LBUTTONDOWN:
      if (CanFocus()) SetFocus();
      // The drop-down button at the right (as wide as the field is high) opens and closes the calendar.
      if (FDateMode == dmComboBox && FKind == dtkDate && LParamToPoint(M.LParam).X >= Width() - 2 - (Height() - 4))
        Perform(FDroppedDown ? CN_DTCLOSEUP : CN_DTDROPDOWN, 0, 0);
      return;
    default: break;
  }
  TWinControl::DefaultHandler(M);
}

void TDateTimePicker::PaintWindow(void* DC) {
  PaintFramed(this, FCanvas.get(), DC, [&](TCanvas* C, TRect r) {
    C->Brush().SetColor(Enabled() ? Color() : clBtnFace);
    C->Brush().SetStyle(bsSolid);
    C->FillRect(r);
    TRect edge = r;
    DrawEdge(C, edge, EDGE_SUNKEN, BF_RECT);
    int x = 4;
    if (FShowCheckbox) {
      int s = 13, y = (r.Height() - s) / 2;
      C->Pen().SetColor(clBtnShadow);
      C->Brush().SetColor(clWindow);
      C->Rectangle(x, y, x + s, y + s);
      if (FChecked) {
        C->Pen().SetColor(clWindowText);
        C->MoveTo(x + 3, y + 6);
        C->LineTo(x + 5, y + 9);
        C->LineTo(x + 10, y + 3);
      }
      // Moves the text start past the 13 pixel box and a gap of 4, from 4 to 21.
      x += s + 4;
    }
    // The click test in DefaultHandler repeats this geometry, so the two must change together. In
    // a 186 by 24 area, bw is 20 and the button spans 164 to 184.
    int bw = r.Height() - 4;
    TRect button{r.Right - 2 - bw, 2, r.Right - 2, r.Bottom - 2};
    TRect b = button;
    C->Brush().SetColor(clBtnFace);
    C->FillRect(b);
    DrawEdge(C, b, EDGE_RAISED, BF_RECT);
    C->Pen().SetColor(clBtnText);
    C->Brush().SetColor(clBtnText);
    int cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
    // Two small arrows where no calendar can drop down, one larger arrow where it can; the
    // condition is the opposite of the one the key and mouse handling uses.
    if (FDateMode == dmUpDown || FKind == dtkTime) {
      C->Polygon({{cx - 3, cy - 2}, {cx + 3, cy - 2}, {cx, cy - 5}});
      C->Polygon({{cx - 3, cy + 2}, {cx + 3, cy + 2}, {cx, cy + 5}});
    } else {
      C->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
    }
    C->Font().Assign(*Font());
    if (!Enabled() || (FShowCheckbox && !FChecked)) C->Font().SetColor(clGrayText);
    C->Brush().SetStyle(bsClear);
    TRect tr{x, 2, button.Left - 2, r.Bottom - 2};
    C->DrawText(DisplayText(), tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  });
}

QX_BEGIN_CLASS(TDateTimeColors, "ComCtrls")
b.Property("BackColor", &TDateTimeColors::BackColor, &TDateTimeColors::SetBackColor)
    .Type(&TypeInfo_TColor)
    .Default(clWindow);
b.Property("TextColor", &TDateTimeColors::TextColor, &TDateTimeColors::SetTextColor)
    .Type(&TypeInfo_TColor)
    .Default(clWindowText);
b.Property("TitleBackColor", &TDateTimeColors::TitleBackColor, &TDateTimeColors::SetTitleBackColor)
    .Type(&TypeInfo_TColor)
    .Default(clActiveCaption);
b.Property("TitleTextColor", &TDateTimeColors::TitleTextColor, &TDateTimeColors::SetTitleTextColor)
    .Type(&TypeInfo_TColor)
    .Default(clWhite);
b.Property("MonthBackColor", &TDateTimeColors::MonthBackColor, &TDateTimeColors::SetMonthBackColor)
    .Type(&TypeInfo_TColor)
    .Default(clWhite);
b.Property("TrailingTextColor", &TDateTimeColors::TrailingTextColor, &TDateTimeColors::SetTrailingTextColor)
    .Type(&TypeInfo_TColor)
    .Default(clInactiveCaptionText);
QX_END_CLASS(TDateTimeColors)

QX_BEGIN_CLASS(TDateTimePicker, "ComCtrls")
b.Property("CalAlignment", &TDateTimePicker::CalAlignment, &TDateTimePicker::SetCalAlignment).NoDefault();
b.Property("CalColors", &TDateTimePicker::CalColors, &TDateTimePicker::SetCalColors);
// Date and Time are two views of the one field FDateTime, and each setter keeps the other's part.
b.Property("Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate).Type(&TypeInfo_TDate);
b.Property("Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime).Type(&TypeInfo_TTime);
b.Property("ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox).Default(false);
b.Property("Checked", &TDateTimePicker::Checked, &TDateTimePicker::SetChecked).Default(true);
// Agrees with FColor = clWindow in the constructor, as ParentColor false below agrees with
// FParentColor.
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
b.Property("DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat).NoDefault();
b.Property("DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode).NoDefault();
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
b.Property("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).NoDefault();
// Zero is the "no limit" value that FieldAccepts and the setters look for.
b.Property("MaxDate", &TDateTimePicker::MaxDate, &TDateTimePicker::SetMaxDate).Type(&TypeInfo_TDate).Default(0);
b.Property("MinDate", &TDateTimePicker::MinDate, &TDateTimePicker::SetMinDate).Type(&TypeInfo_TDate).Default(0);
b.Property("ParseInput", &TDateTimePicker::ParseInput, &TDateTimePicker::SetParseInput).NoDefault();
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TDateTimePicker::OnChange);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnCloseUp", &TDateTimePicker::OnCloseUp);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDropDown", &TDateTimePicker::OnDropDown);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnUserInput", &TDateTimePicker::OnUserInput);
QX_END_CLASS(TDateTimePicker)
