// The hot key box.
#include <algorithm>
#include <cmath>

#include "ui/hotkey.h"
#include "uiprivate.h"

namespace {
// The hot key's value is stored as a short cut number.
PTypeInfo TypeInfo_HotKeyValue() {
  // The static is built on the first call and shared after that. The range 0 to 65535 takes in the
  // three modifier bits at the top of a short cut.
  static PTypeInfo T = MakeOrdinalType(tkInteger, "TShortCut", otUWord, 0, 65535);
  return T;
}
// The key goes in the low byte and the HOTKEYF_ flags in the next one, the layout that
// HKM_SETHOTKEY and HKM_GETHOTKEY use. Key 0x41 with HOTKEYF_ALT (4) gives 0x0441.
WPARAM HotKeyWord(uint8_t Key, uint8_t Flags) { return WPARAM(Key | (Flags << 8)); }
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
  // This goes through HKM_SETHOTKEY to DefaultHandler like a later assignment, so the fields hold
  // Alt+A from the start.
  SetHotKey(scAlt | 'A');
}

TCustomHotKey::~TCustomHotKey() = default;

// A scratch bitmap supplies the canvas for measuring, so the result depends on the font alone and
// not on the control's own canvas. The 8 extra pixels leave room around the text for the edge.
int TCustomHotKey::FixedHeight() {
  TBitmap probe;
  probe.Canvas()->Font().Assign(*Font());
  return probe.Canvas()->TextHeight("Wg") + 8;
}

void TCustomHotKey::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // While FAutoSize is set the requested height is dropped and the font decides it; the width is
  // still the caller's.
  if (FAutoSize) AHeight = FixedHeight();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomHotKey::SetAutoSize(bool V) {
  FAutoSize = V;
  // Setting the same bounds again lets SetBounds replace the height at once. Turning the option
  // off leaves the current height in place.
  if (V) SetBounds(Left(), Top(), Width(), Height());
}

namespace {
uint8_t ModifierFlags(THKModifiers M) {
  // Builds the flag byte by OR, so hkShift with hkAlt gives 1 | 4 = 5. An empty set gives 0, which
  // makes a forbidden combination lose its modifiers altogether.
  return uint8_t((M.Contains(hkShift) ? HOTKEYF_SHIFT : 0) | (M.Contains(hkCtrl) ? HOTKEYF_CONTROL : 0) |
                 (M.Contains(hkAlt) ? HOTKEYF_ALT : 0) | (M.Contains(hkExt) ? HOTKEYF_EXT : 0));
}
} // namespace

void TCustomHotKey::SetInvalidKeys(THKInvalidKeys V) {
  FInvalidKeys = V;
  // DefaultHandler does nothing with HKM_SETRULES, as ApplyRules reads the fields directly. The
  // HKM_SETHOTKEY that follows stores the same key again and repaints. It doesn't run the rules,
  // so a combination already held stays until the next key press.
  Perform(HKM_SETRULES, V.Bits(), ModifierFlags(FModifiers));
  Perform(HKM_SETHOTKEY, HotKeyWord(uint8_t(FKey), FFlags), 0);
}

void TCustomHotKey::SetModifiers(THKModifiers V) {
  FModifiers = V;
  Perform(HKM_SETRULES, FInvalidKeys.Bits(), ModifierFlags(V));
  Perform(HKM_SETHOTKEY, HotKeyWord(uint8_t(FKey), FFlags), 0);
}

TShortCut TCustomHotKey::HotKey() const {
  // The value is asked for by message, so it comes from the same HKM_GETHOTKEY answer that an
  // outside sender gets. The cast is there because Perform is called on a non-const control.
  LRESULT v = const_cast<TCustomHotKey*>(this)->Perform(HKM_GETHOTKEY, 0, 0);
  uint8_t key = uint8_t(v & 0xFF), flags = uint8_t((v >> 8) & 0xFF);
  // Moving the flags up by 13 turns 1, 2 and 4 into scShift, scCtrl and scAlt. The word 0x0441
  // becomes 0x8000 | 0x41 = 0x8041. HOTKEYF_EXT has no bit in a short cut and is masked out first.
  return TShortCut(((flags & (HOTKEYF_SHIFT | HOTKEYF_CONTROL | HOTKEYF_ALT)) << 13) | key);
}

void TCustomHotKey::SetHotKey(TShortCut V) {
  uint8_t flags =
      uint8_t((V & scShift ? HOTKEYF_SHIFT : 0) | (V & scCtrl ? HOTKEYF_CONTROL : 0) | (V & scAlt ? HOTKEYF_ALT : 0));
  // The mask takes off the modifier bits, which travel as flags instead. InvalidKeys is not
  // consulted on this path, so code can set a combination that the user could not type.
  Perform(HKM_SETHOTKEY, HotKeyWord(uint8_t(V & 0x1FFF), flags), 0);
}

// The combination of Flags as the rules number it (hcNone .. hcShiftCtrlAlt).
uint8_t TCustomHotKey::ApplyRules(uint8_t Flags) const {
  bool s = Flags & HOTKEYF_SHIFT, c = Flags & HOTKEYF_CONTROL, a = Flags & HOTKEYF_ALT;
  // The tests run from three modifiers down to none, and the order matters: Ctrl+Alt+Shift also
  // satisfies c && a, so it has to be caught first. With the constructor's settings, Shift+B
  // matches hcShift, which is forbidden, and comes back as Alt+B; the Shift is replaced, not kept
  // beside the Alt.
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

// Stores the pair as given and repaints. Rules must already have been applied by the caller, as
// the key-down branch does.
void TCustomHotKey::SetRawHotKey(uint16_t Key, uint8_t Flags) {
  FKey = Key;
  FFlags = Flags;
  Invalidate();
}

void TCustomHotKey::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case HKM_SETRULES: return; // the rules live in InvalidKeys and Modifiers
    case HKM_SETHOTKEY: SetRawHotKey(uint8_t(M.WParam & 0xFF), uint8_t((M.WParam >> 8) & 0xFF)); return;
    case HKM_GETHOTKEY: M.Result = HotKeyWord(uint8_t(FKey), FFlags); return;
    // Inside a dialog, characters and arrow keys would otherwise be used for navigation; this
    // answer has them sent to the control. Tab is not claimed, so it still moves the focus.
    case WM_GETDLGCODE: M.Result = DLGC_WANTCHARS | DLGC_WANTARROWS; return;
    case WM_CHAR:
    // The key was already taken from its key-down message, so the character that follows it is
    // dropped.
    case WM_SYSCHAR: return;
    case WM_KEYDOWN:
    // Windows sends WM_SYSKEYDOWN in place of WM_KEYDOWN while Alt is held, so both are needed to
    // catch Alt combinations.
    case WM_SYSKEYDOWN: {
      uint16_t vk = uint16_t(M.WParam);
      TShiftState sh = CurrentKeyboardState();
      uint8_t flags = uint8_t((sh.Contains(ssShift) ? HOTKEYF_SHIFT : 0) | (sh.Contains(ssCtrl) ? HOTKEYF_CONTROL : 0) |
                              (sh.Contains(ssAlt) ? HOTKEYF_ALT : 0));
      if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) return; // a modifier alone sets nothing
      // With a modifier held these two keys are ordinary ones, so Ctrl+Delete can be a hot key.
      if ((vk == VK_BACK || vk == VK_DELETE) && !flags) {
        SetRawHotKey(0, 0); // these keys alone clear the box
      } else {
        SetRawHotKey(vk, ApplyRules(flags));
      }
      // Sent for key presses alone. A value set through HKM_SETHOTKEY returns earlier and sends no
      // such notice.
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
    // The mask 7 keeps Shift, Ctrl and Alt and drops HOTKEYF_EXT, as HotKey does.
    TShortCut sc = TShortCut(((FFlags & 7) << 13) | FKey);
    std::string text = FKey || FFlags ? ShortCutToText(sc) : "None";
    // Modifiers without a key, such as an assigned scCtrl alone, are shown with a trailing plus
    // sign.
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
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(THotKey)
