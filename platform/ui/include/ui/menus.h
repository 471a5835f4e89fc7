// Menus: main menus, pop-up menus and their items; short-cut values and texts.
// A chosen item reaches its window as WM_COMMAND with the item's command id.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/graphics.h"
#include "ui/messages.h"
#include "rtl/classes.h"

class TMenu;
class TMenuItem;
class TCustomImageList;
using HMENU = uintptr_t; // id of an item's sub-menu; 0 = none

QX_EXCEPTION(EMenuError, Exception);
QX_ENUM(TMenuBreak, mbNone, mbBreak, mbBarBreak);
QX_ENUM(TPopupAlignment, paLeft, paRight, paCenter);
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };
// WM_MENUSELECT: the low word of WParam is the item's command id, or with MF_POPUP in
// the high word the position of a sub-menu entry in the menu whose handle LParam holds.
constexpr uint16_t MF_POPUP = 0x0010;

// A bitmap as a published property: the picture is its "Data" in form images (an int32
// byte count, then the BMP file).
class TBitmapData : public TPersistent {
  QX_CLASS(TBitmapData, TPersistent)
  TBitmapData() = default;
  TBitmapData(std::function<TBitmap*()> Get, std::function<bool()> Has) : FGet(std::move(Get)), FHas(std::move(Has)) {}
  TBitmap* Bitmap() const { return FGet ? FGet() : nullptr; }
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

 private:
  std::function<TBitmap*()> FGet;
  std::function<bool()> FHas;
};

QX_EVENT(TMenuDrawItemEvent, void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected));
QX_EVENT(TMenuMeasureItemEvent, void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height));
QX_EVENT(TMenuChangeEvent, void(TObject* Sender, TMenuItem* Source, bool Rebuild));

class TMenuItem : public TComponent {
  QX_CLASS(TMenuItem, TComponent)
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // Sub-items (owned by this item while they are in it).
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Delete(int Index);       // frees the item
  void Remove(TMenuItem* Item); // takes it out, does not free it
  void Clear();                 // frees all sub-items
  int IndexOf(const TMenuItem* Item) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const;
  TMenuItem* Find(const std::string& ACaption) const; // caption without '&', ignoring case
  TMenuItem* Parent() const { return FParent; }
  int MenuIndex() const;
  void SetMenuIndex(int Value);
  TMenu* GetParentMenu() const;
  bool IsLine() const { return FCaption == "-"; }

  virtual void Click();
  // Command id sent with WM_COMMAND (unique while the item lives).
  UINT Command() const { return FCommand; }
  // Sub-menu handle; made on first use.
  HMENU Handle() const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool Value);
  uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(uint8_t Value);
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  int ImageIndex() const { return FImageIndex; }
  virtual void SetImageIndex(int Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  // Picture of the item (made on first use).
  TBitmap* Bitmap();
  bool HasBitmap() const { return FBitmap && !FBitmap->GetEmpty(); }
  void SetBitmap(TBitmap* Value); // copies; nil clears
  // The published "Bitmap" property.
  TBitmapData* BitmapData() const { return FBitmapData.get(); }

  TNotifyEvent OnClick;
  TMenuDrawItemEvent OnDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;
  // Owner drawing: the item is drawn by the program when it is marked owner-drawn or its menu
  // has OwnerDraw with a draw handler. By default the virtuals call the events.
  virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  virtual void DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected);
  bool OwnerDrawn() const { return FOwnerDrawn; }
  void SetOwnerDrawn(bool Value);

  // Streaming: sub-items are the children of an item.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  // Announces a change to the parent item and the menu (Rebuild: the structure changed).
  virtual void MenuChanged(bool Rebuild);
  // Qt side: the action behind the item (private to the widget layer).
  void* QtAction = nullptr;

 private:
  friend class TMenu;
  void TurnSiblingsOff();
  void ChildChanged(TMenuItem* Source, bool Rebuild);
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr; // set on the root item only
  std::string FCaption;
  bool FChecked = false, FEnabled = true, FVisible = true, FDefault = false, FRadioItem = false;
  bool FAutoCheck = false, FOwnerDrawn = false;
  uint8_t FGroupIndex = 0;
  TMenuBreak FBreak = mbNone;
  TShortCut FShortCut = 0;
  std::string FHint;
  int FHelpContext = 0;
  int FImageIndex = -1;
  UINT FCommand = 0;
  mutable HMENU FHandle = 0;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TBitmapData> FBitmapData;
};

class TMenu : public TComponent {
  QX_CLASS(TMenu, TComponent)
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;

  TMenuItem* Items() const { return FItems; }
  // The root item's handle.
  HMENU Handle() const { return FItems->Handle(); }
  // Searches the items (and, for a main menu, the merged menu's items).
  virtual TMenuItem* FindItem(uintptr_t Value, TFindItemKind Kind) const;
  // Clicks the item with this command id; false when none has it.
  bool DispatchCommand(UINT ACommand);
  // Tells the menu a sub-menu is about to open (WM_INITMENUPOPUP); false when not ours.
  virtual bool DispatchPopup(HMENU AHandle);
  // Help context by command id (ByCommand) or by sub-menu handle; 0 when unknown.
  int GetHelpContext(uintptr_t Value, bool ByCommand) const;
  // A short cut that matches an enabled visible item clicks it.
  bool IsShortCut(uint16_t Key, TShiftState Shift);

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  // Window that receives WM_COMMAND of this menu's items (0: items are clicked directly).
  HWND WindowHandle = 0;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;

  // Called after any change of the items (Rebuild: the structure changed).
  TMenuChangeEvent OnChange;
  // Raised on every change before OnChange; the widget layer keeps its Qt menu current with it.
  std::function<void(TMenu* Sender, TMenuItem* Source, bool Rebuild)> OnQtChange;

 protected:
  friend class TMenuItem;
  virtual void MenuChanged(TMenuItem* Source, bool Rebuild);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TMenuItem* FItems;
  TCustomImageList* FImages = nullptr;
  bool FOwnerDraw = false;
};

class TMainMenu : public TMenu {
  QX_CLASS(TMainMenu, TMenu)
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  bool AutoMerge() const { return FAutoMerge; }
  void SetAutoMerge(bool Value) { FAutoMerge = Value; }
  // MDI merging by GroupIndex: a group of Menu replaces the items of the same group here,
  // other groups are inserted in GroupIndex order. Unmerge takes them out again.
  void Merge(TMainMenu* Menu);
  void Unmerge(TMainMenu* Menu);
  TMainMenu* MergedMenu() const { return FMerged; }
  // The top-level items as the menu bar shows them, merged items included.
  std::vector<TMenuItem*> MergedItems() const;
  TMenuItem* FindItem(uintptr_t Value, TFindItemKind Kind) const override;
  // The menu of an object activated in place, kept beside the bar's own items (0: none).
  HMENU Ole2MenuHandle() const { return FOle2Menu; }
  void SetOle2MenuHandle(HMENU Handle) { FOle2Menu = Handle; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool FAutoMerge = false;
  TMainMenu* FMerged = nullptr;
  HMENU FOle2Menu = 0;
};

class TPopupMenu : public TMenu {
  QX_CLASS(TPopupMenu, TMenu)
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Shows the menu at the screen point; the chosen item is clicked through WM_COMMAND
  // of the pop-up window. Nothing happens (no OnPopup) when the menu has no items.
  virtual void Popup(int X, int Y);
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  TComponent* PopupComponent = nullptr;
  TNotifyEvent OnPopup;

 protected:
  virtual void DoPopup(TObject* Sender);

 private:
  TPopupAlignment FAlignment = paLeft;
  bool FAutoPopup = true;
  int FHelpContext = 0;
};

// The hidden window that receives the commands of tracked pop-up menus.
HWND PopupListWindow();
// Tracks a pop-up menu; answers the chosen command id or 0. The test hook, when set,
// answers instead of a person.
using TPopupTrackHook = std::function<UINT(TPopupMenu* Menu, int X, int Y)>;
extern TPopupTrackHook PopupTrackHook;

// Short cuts as text ("Ctrl+S", "Shift+Alt+F5") and back; unknown text answers 0.
std::string ShortCutToText(TShortCut ShortCut);
TShortCut TextToShortCut(const std::string& Text);
// Accelerators of captions: "&File" -> "File" and 'F'; "&&" is a literal '&'.
std::string StripHotkey(const std::string& Text);
char GetHotkey(const std::string& Text);
bool IsAccel(uint16_t VK, const std::string& Str);

// The picture of an owner-drawn item (marked owner-drawn, or its menu's OwnerDraw set and
// OnDrawItem assigned): sized by MeasureItem from 16 x 16, painted by DrawItem on a
// menu-coloured bitmap. False for other items.
bool OwnerDrawnPicture(TMenuItem* Item, TBitmap& Out, bool Selected = false);

// Building menus in code.
TMenuItem* NewItem(const std::string& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, int hCtx, const std::string& AName);
TMenuItem* NewSubMenu(const std::string& ACaption, int hCtx, const std::string& AName,
                      const std::vector<TMenuItem*>& Items, bool AEnabled = true);
TMenuItem* NewLine();
