// The hot key box: a key with its modifiers, typed by the user.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/menus.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

QX_ENUM(THKModifier, hkShift, hkCtrl, hkAlt, hkExt);
QX_SET(THKModifiers, THKModifier);
QX_ENUM(THKInvalidKey, hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt);
QX_SET(THKInvalidKeys, THKInvalidKey);
enum : UINT { HKM_SETHOTKEY = WM_USER + 1, HKM_GETHOTKEY = WM_USER + 2, HKM_SETRULES = WM_USER + 3 };
enum : uint8_t { HOTKEYF_SHIFT = 1, HOTKEYF_CONTROL = 2, HOTKEYF_ALT = 4, HOTKEYF_EXT = 8 };

class TCustomHotKey : public TWinControl {
  QX_CLASS(TCustomHotKey, TWinControl)
  explicit TCustomHotKey(TComponent* AOwner);
  ~TCustomHotKey() override;
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  TShortCut HotKey() const;
  void SetHotKey(TShortCut V);
  THKInvalidKeys InvalidKeys() const { return FInvalidKeys; }
  void SetInvalidKeys(THKInvalidKeys V);
  THKModifiers Modifiers() const { return FModifiers; }
  void SetModifiers(THKModifiers V);
  // The fixed height the box keeps with AutoSize.
  int FixedHeight();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void DefaultHandler(TMessage& Message) override;
  void PaintWindow(void* DC) override;

 private:
  void SetRawHotKey(uint16_t Key, uint8_t Flags);
  uint8_t ApplyRules(uint8_t Flags) const;
  std::unique_ptr<TControlCanvas> FCanvas;
  bool FAutoSize = true;
  THKInvalidKeys FInvalidKeys;
  THKModifiers FModifiers;
  uint16_t FKey = 0;
  uint8_t FFlags = 0;
};

class THotKey : public TCustomHotKey {
  QX_CLASS(THotKey, TCustomHotKey)
  using TCustomHotKey::TCustomHotKey;
};
