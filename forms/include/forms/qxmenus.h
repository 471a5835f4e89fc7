// The family's menus: main and pop-up menus whose items carry command
// language text (Fun runs when chosen; EnabledWhen and VisibleWhen decide,
// just before the item shows, whether it is enabled and visible), and items
// with a picture drawn by the program with a frame and a check mark.
#pragma once

#include <memory>
#include <string>

#include "host/qxmacobj.h"
#include "ui/menus.h"

namespace qxforms {

class TQXImageList;

class TQXMenuItem : public TMenuItem {
  QX_CLASS(TQXMenuItem, TMenuItem)
  explicit TQXMenuItem(TComponent* AOwner);
  ~TQXMenuItem() override;

  qxhost::TQXMacroObject* Fun() const { return FFun; }
  void SetFun(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* EnabledWhen() const { return FEnabledWhen; }
  void SetEnabledWhen(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* VisibleWhen() const { return FVisibleWhen; }
  void SetVisibleWhen(qxhost::TQXMacroObject* V);
  bool IsFunStored() const { return !FFun->GetSource().empty(); }
  bool IsEnabledWhenStored() const { return !FEnabledWhen->GetSource().empty(); }
  bool IsVisibleWhenStored() const { return !FVisibleWhen->GetSource().empty(); }
  // The designed values; the base class's Enabled and Visible are what the menu shows.
  bool StoredEnabled() const { return FStoredEnabled; }
  bool StoredVisible() const { return FStoredVisible; }
  void SetEnabled(bool Value) override;
  void SetVisible(bool Value) override;
  // Made on first read, transparent on every read.
  TBitmap* Glyph();
  void SetGlyph(TBitmap* V);
  // The published "Glyph" (the picture as "Data" in form images).
  TBitmapData* GlyphData() const { return FGlyphData.get(); }
  bool HasGlyph() const { return FGlyph && !FGlyph->GetEmpty(); }
  void SetImageIndex(int Value) override;

  // The base click (OnClick), then Fun.
  void Click() override;
  // Enabled and Visible from the conditions (the stored values in design state); then CheckOwnerDraw.
  void UpdateState();
  bool EvalEnabledWhen();
  bool EvalVisibleWhen();
  // An item with a glyph or a valid image of its menu's image list becomes owner-drawn, and stays so.
  void CheckOwnerDraw();
  // The image list of the item's menu, or nil.
  TQXImageList* MenuImages() const;

  void MeasureItem(TCanvas* ACanvas, int& Width, int& Height) override;
  void DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected) override;

 private:
  bool TopLevel() const;
  void DoDrawText(TCanvas* ACanvas, const std::string& Text, UINT Flags, bool Selected, TRect& R, bool Measuring);
  void GlyphChanged();
  qxhost::TQXMacroObject* FFun;
  qxhost::TQXMacroObject* FEnabledWhen;
  qxhost::TQXMacroObject* FVisibleWhen;
  bool FStoredEnabled = true;
  bool FStoredVisible = true;
  std::unique_ptr<TBitmap> FGlyph;
  std::unique_ptr<TBitmapData> FGlyphData;
};

class TQXMainMenu : public TMainMenu {
  QX_CLASS(TQXMainMenu, TMainMenu)
  explicit TQXMainMenu(TComponent* AOwner) : TMainMenu(AOwner) {}
  TQXImageList* QxImages() const { return FImages; }
  void SetQxImages(TQXImageList* V);
  // Evaluates the conditions of the top-level items (only for a menu owned by a form).
  void RefreshMainMenu();
  // A sub-menu about to open: its items are evaluated first.
  bool DispatchPopup(HMENU AHandle) override;

 protected:
  void MenuChanged(TMenuItem* Source, bool Rebuild) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXImageList* FImages = nullptr;
  bool FRefreshing = false;
};

class TQXPopupMenu : public TPopupMenu {
  QX_CLASS(TQXPopupMenu, TPopupMenu)
  explicit TQXPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}
  TQXImageList* QXImages() const { return FImages; }
  void SetQXImages(TQXImageList* V);
  // The menu opening (its root's pop-up message) evaluates the top-level items again.
  bool DispatchPopup(HMENU AHandle) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXImageList* FImages = nullptr;
};

// Evaluates the direct children of the menu's root item (FromRoot) or of the
// item whose sub-menu handle is Handle.
void UpdatePopupItems(TMenu* Menu, HMENU Handle, bool FromRoot);

// True except while an item's own property setter talks to the base class.
bool MenuRefreshAllowed();

} // namespace qxforms
