// Menu items and menus: the item tree, command ids, short cuts and MDI merging.
#include "ui/menus.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "ui/forms.h"
#include "ui/imglist.h"
#include "rtl/filer.h"

namespace {

// Command ids: the lowest free one, as the original command pool hands them out.
std::set<UINT>& CommandPool() {
  // Function-local, so the pool exists as soon as the first item asks for an id, whatever the
  // order in which statics are built.
  static std::set<UINT> pool;
  return pool;
}
// Walks the sorted set until the count and the stored id part ways. With 1, 2 and 4 in use, the
// loop stops at 4 with id at 3, and 3 is handed out. Ids start at 1 because Popup reads 0 as
// "nothing picked".
UINT UniqueCommand() {
  UINT id = 1;
  for (UINT used : CommandPool()) {
    if (used != id) break;
    ++id;
  }
  CommandPool().insert(id);
  return id;
}
// Handles are plain counter values, given out by TMenuItem::Handle and never handed back. They
// must not be 0, which marks an item that has none yet.
HMENU gNextHandle = 0x10000;

PTypeInfo TypeInfo_TShortCut() {
  static PTypeInfo T = MakeOrdinalType(tkInteger, "TShortCut", otUWord, 0, 65535);
  return T;
}

// Menus alive, for the pop-up window's command dispatch.
std::vector<TPopupMenu*>& PopupList() {
  static std::vector<TPopupMenu*> list;
  return list;
}

// Depth-first search below Root. Root itself is not tested, so a caller that may mean the root has
// to check it first, as TMenu::FindItem does.
TMenuItem* FindIn(const TMenuItem* Root, uintptr_t Value, TFindItemKind Kind) {
  for (int i = 0; i < Root->Count(); ++i) {
    TMenuItem* it = Root->Items(i);
    switch (Kind) {
      case fkCommand:
        if (it->Command() == Value) return it;
        break;
      case fkHandle:
        // Count is tested first so that a search doesn't make handles for items without sub-items;
        // such items can't be found by handle.
        if (it->Count() > 0 && it->Handle() == Value) return it;
        break;
      case fkShortCut:
        // 0 means "no short cut", so an item without one never matches, even when Value is 0.
        if (it->ShortCut() != 0 && it->ShortCut() == Value) return it;
        break;
    }
    if (TMenuItem* sub = FindIn(it, Value, Kind)) return sub;
  }
  return nullptr;
}

} // namespace

TPopupTrackHook PopupTrackHook;
UINT QtTrackPopupMenu(TPopupMenu* Menu, int X, int Y); // qt/qtmenus.cpp

// ---- TMenuItem -------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner)
    : TComponent(AOwner),
      FCommand(UniqueCommand()),
      FBitmapData(std::make_unique<TBitmapData>([this] { return Bitmap(); }, [this] { return HasBitmap(); })) {}

// Leaves the parent first, which also tells the menu to rebuild, then frees the sub-items whoever
// owns them. The command id goes back to the pool last and may be given to the next item created.
TMenuItem::~TMenuItem() {
  if (FParent) FParent->Remove(this);
  while (!FItems.empty()) {
    TMenuItem* it = FItems.back();
    FItems.pop_back();
    // The link is cut before Free, or the child's destructor would call Remove on this item, which
    // no longer lists it, and raise EMenuError.
    it->FParent = nullptr;
    it->Free();
  }
  CommandPool().erase(FCommand);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
  return FItems[size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// A null item is ignored, but an item that still has a parent is refused: it must be taken out
// with Remove first. Index may equal Count, which appends. Both checks come before any change, so
// a failed call leaves the menu as it was.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EMenuError("Menu inserted twice");
  if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
  MenuChanged(true);
}

// Unlike Remove, this frees the item. The item is unlinked before Free so that its destructor
// doesn't try to remove it a second time.
void TMenuItem::Delete(int Index) {
  TMenuItem* it = Items(Index);
  FItems.erase(FItems.begin() + Index);
  it->FParent = nullptr;
  it->Free();
  MenuChanged(true);
}

// Only detaches the item; from here on the caller has to free it or add it elsewhere.
void TMenuItem::Remove(TMenuItem* Item) {
  int i = IndexOf(Item);
  if (i < 0) throw EMenuError("Sub-menu is not in menu");
  FItems.erase(FItems.begin() + i);
  Item->FParent = nullptr;
  MenuChanged(true);
}

// Deletes from the end, so no remaining item has to move. Each deletion reports its own rebuild.
void TMenuItem::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Looks at direct sub-items only and ignores hotkey marks on both sides, so "Open" finds "&Open".
// The first match wins.
TMenuItem* TMenuItem::Find(const std::string& ACaption) const {
  std::string want = StripHotkey(ACaption);
  for (TMenuItem* it : FItems)
    if (AnsiSameText(StripHotkey(it->FCaption), want)) return it;
  return nullptr;
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

// Value is the final position, clamped to the list. In a, b, c, moving a to 2 first leaves b, c
// and then inserts at 2, giving b, c, a. The parent link stays in place throughout, so Remove and
// Insert with their checks and extra change reports aren't needed.
void TMenuItem::SetMenuIndex(int Value) {
  if (!FParent) return;
  TMenuItem* p = FParent;
  int cur = MenuIndex();
  Value = std::clamp(Value, 0, p->Count() - 1);
  if (Value == cur) return;
  p->FItems.erase(p->FItems.begin() + cur);
  p->FItems.insert(p->FItems.begin() + Value, this);
  p->MenuChanged(true);
}

// Only the root item of a menu carries FMenu, so the climb goes to the top. The result is null for
// an item tree that is not in a menu.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* it = this;
  while (it->FParent) it = it->FParent;
  return it->FMenu;
}

// The handle is made on first request and then stays the same for the item's life.
HMENU TMenuItem::Handle() const {
  if (!FHandle) FHandle = gNextHandle++;
  return FHandle;
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  // A checked radio item stays checked when clicked again; otherwise its group could end up with
  // nothing selected. The check changes before OnClick runs, so the handler sees the new state.
  if (FAutoCheck && !(FRadioItem && FChecked)) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

void TMenuItem::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  MenuChanged(true);
}

// Clears the other checked radio items of the same parent and group. It writes the field directly
// and reports each item that really changed, as a state change without rebuild.
void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  for (TMenuItem* it : FParent->FItems)
    if (it != this && it->FRadioItem && it->FGroupIndex == FGroupIndex && it->FChecked) {
      it->FChecked = false;
      it->MenuChanged(false);
    }
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  // The siblings go off after this item's own flag is set, and only when a radio item is switched
  // on. Unchecking one leaves the group without a selection.
  if (Value && FRadioItem) TurnSiblingsOff();
  MenuChanged(false);
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  // False means the item's state changed but the menu's structure did not; setters that pass true
  // ask for a rebuild.
  MenuChanged(false);
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  MenuChanged(true);
}

void TMenuItem::SetDefault(bool Value) {
  if (Value == FDefault) return;
  // At most one item under a parent is the default. The siblings are cleared without a report of
  // their own, since the rebuild below covers them too.
  if (Value && FParent)
    for (TMenuItem* it : FParent->FItems)
      if (it != this) it->FDefault = false;
  FDefault = Value;
  MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool Value) {
  if (Value == FRadioItem) return;
  FRadioItem = Value;
  // A checked item that becomes a radio item wins over siblings already checked in its group.
  // SetGroupIndex does the same when a checked radio item moves to another group.
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetGroupIndex(uint8_t Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = Value;
  if (FChecked && FRadioItem) TurnSiblingsOff();
  MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak Value) {
  if (Value == FBreak) return;
  FBreak = Value;
  MenuChanged(true);
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  FShortCut = Value;
  MenuChanged(true);
}

void TMenuItem::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  MenuChanged(true);
}

// Created on first use, so merely asking for the bitmap makes an empty one. Later changes to its
// picture rebuild the menu through OnChange.
TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->OnChange = [this](TGraphic*) { MenuChanged(true); };
  }
  return FBitmap.get();
}

// Copies the picture and leaves Value with the caller. Null or an empty bitmap drops the item's
// own one, and that case has to report the change itself.
void TMenuItem::SetBitmap(TBitmap* Value) {
  if (Value && !Value->GetEmpty()) {
    Bitmap()->Assign(Value);
  } else if (FBitmap) {
    FBitmap.reset();
    MenuChanged(true);
  }
}

// Copies the picture behind the other object, not the object with its callbacks. An empty source
// clears the target by setting its size to 0 by 0.
void TBitmapData::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TBitmapData*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  TBitmap* from = src->Bitmap();
  if (TBitmap* to = Bitmap()) {
    if (from && !from->GetEmpty())
      to->Assign(from);
    else
      to->SetSize(0, 0);
  }
}

void TBitmapData::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data",
      [this](TStream* s) {
        // The picture takes up everything from the current position to the end of the stream. A
        // short read raises an error instead of passing on partial data.
        int64_t n = s->Size() - s->Position();
        TBytes data(size_t(std::max<int64_t>(n, 0)), '\0');
        if (n > 0 && s->Read(data.data(), int32_t(n)) != int32_t(n)) throw EInvalidGraphic("Bitmap data is not valid");
        if (TBitmap* b = Bitmap()) b->ReadData(data);
      },
      [this](TStream* s) {
        TBytes data;
        if (TBitmap* b = Bitmap()) b->WriteData(data);
        if (!data.empty()) s->Write(data.data(), int32_t(data.size()));
      },
      FHas && FHas());
}

QX_IMPLEMENT_CLASS(TBitmapData, "Graphics")

void TMenuItem::MenuChanged(bool Rebuild) {
  // Reports climb parent by parent to the root, which alone knows the menu. Items outside a menu
  // report to nobody.
  if (FParent)
    FParent->ChildChanged(this, Rebuild);
  else if (FMenu)
    FMenu->MenuChanged(this, Rebuild);
}

// Source stays the item that changed, however many levels the report passes through, so the menu's
// handlers learn where it began.
void TMenuItem::ChildChanged(TMenuItem* Source, bool Rebuild) {
  if (FParent)
    FParent->ChildChanged(Source, Rebuild);
  else if (FMenu)
    FMenu->MenuChanged(Source, Rebuild);
}

// All sub-items are children, whoever owns them, so a menu copies whole.
void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TMenuItem* it : FItems) Proc(it);
}

void TMenuItem::SetChildOrder(TComponent* Child, int Order) {
  if (auto it = dynamic_cast<TMenuItem*>(Child)) it->SetMenuIndex(Order);
}

// Items directly under the root name the menu as their parent, which keeps the internal root item
// out of sight. Deeper items name the item above them.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  // Detaching must come first, since Insert refuses an item that has a parent. With a null Value
  // the item is left loose.
  if (FParent) FParent->Remove(this);
  if (!Value) return;
  if (auto m = dynamic_cast<TMenu*>(Value))
    m->Items()->Add(this);
  else if (auto it = dynamic_cast<TMenuItem*>(Value))
    it->Add(this);
}

// ---- TMenu ------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

TMenu::~TMenu() {
  // Cut before the root is freed, so that no change report from the items reaches a menu that is
  // being destroyed.
  FItems->FMenu = nullptr;
  FItems->Free();
}

// The root is tested here because FindIn only looks below it. That lets Popup announce the whole
// menu by its root's handle.
TMenuItem* TMenu::FindItem(uintptr_t Value, TFindItemKind Kind) const {
  if (Kind == fkHandle && FItems->Handle() == Value) return FItems;
  return FindIn(FItems, Value, Kind);
}

// True means the command belongs to this menu, even if the item is disabled and Click did nothing;
// the caller then stops asking other menus.
bool TMenu::DispatchCommand(UINT ACommand) {
  TMenuItem* it = FindItem(ACommand, fkCommand);
  if (!it) return false;
  it->Click();
  return true;
}

// Opening a sub-menu counts as a click on the item that holds it, so its OnClick can bring the
// sub-items up to date before they show.
bool TMenu::DispatchPopup(HMENU AHandle) {
  TMenuItem* it = FindItem(AHandle, fkHandle);
  if (!it) return false;
  it->Click();
  return true;
}

// Climbs to the nearest item with a context of its own: if a command has 0 and the sub-menu above
// it has 20, the result is 20. If there is none up to the root, it is 0.
int TMenu::GetHelpContext(uintptr_t Value, bool ByCommand) const {
  TMenuItem* it = FindItem(Value, ByCommand ? fkCommand : fkHandle);
  while (it && it->HelpContext() == 0) it = it->Parent();
  return it ? it->HelpContext() : 0;
}

bool TMenu::IsShortCut(uint16_t Key, TShiftState Shift) {
  // The set product keeps only Shift, Ctrl and Alt; mouse buttons and other states held at the
  // time must not spoil the match.
  TShortCut sc = ::ShortCut(Key, Shift * TShiftState{ssShift, ssCtrl, ssAlt});
  if (sc == 0) return false;
  TMenuItem* it = FindItem(sc, fkShortCut);
  if (!it) return false;
  // Every item on the way must be enabled and visible, as the menu would show it.
  for (TMenuItem* p = it; p && p->Parent(); p = p->Parent())
    if (!p->Enabled() || !p->Visible()) return false;
  it->Click();
  return true;
}

void TMenu::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  // The notification moves along with the reference. The list isn't owned, and Notification clears
  // FImages when the list is destroyed first.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  // A null source means the whole menu changed rather than one item.
  MenuChanged(nullptr, true);
}

void TMenu::SetOwnerDraw(bool Value) {
  if (Value == FOwnerDraw) return;
  FOwnerDraw = Value;
  MenuChanged(nullptr, true);
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TMenu::SetChildOrder(TComponent* Child, int Order) { FItems->SetChildOrder(Child, Order); }

void TMenu::MenuChanged(TMenuItem* Source, bool Rebuild) {
  // The Qt side is told before the user's OnChange handler runs.
  if (OnQtChange) OnQtChange(this, Source, Rebuild);
  if (OnChange) OnChange(this, Source, Rebuild);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    MenuChanged(nullptr, true);
  }
}

// ---- TMainMenu --------------------------------------------------------------------------

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu() {
  if (FMerged) FMerged->RemoveFreeNotification(this);
}

// Only remembers the other menu; no items move between the two trees. MergedItems works out the
// combined bar when asked, so unmerging needs nothing put back.
void TMainMenu::Merge(TMainMenu* Menu) {
  if (Menu == FMerged) return;
  if (FMerged) FMerged->RemoveFreeNotification(this);
  FMerged = Menu;
  if (FMerged) FMerged->FreeNotification(this);
  MenuChanged(nullptr, true);
}

void TMainMenu::Unmerge(TMainMenu* Menu) {
  // A menu that isn't the one merged at present is ignored, so a late call can't undo a newer
  // merge.
  if (Menu && Menu == FMerged) Merge(nullptr);
}

// Example: the host has groups 0, 1 and 5, the merged menu 1 and 3. The host's 1 is dropped, the
// merged 1 and 3 go in before 5, and the result is 0, 1, 3, 5. The pointers still belong to their
// own menus.
std::vector<TMenuItem*> TMainMenu::MergedItems() const {
  std::vector<TMenuItem*> result;
  for (int i = 0; i < Items()->Count(); ++i) result.push_back(Items()->Items(i));
  if (!FMerged) return result;
  std::vector<TMenuItem*> merged;
  for (int i = 0; i < FMerged->Items()->Count(); ++i) merged.push_back(FMerged->Items()->Items(i));
  // A group of the merged menu replaces the host's items of that group.
  std::erase_if(result, [&](TMenuItem* own) {
    return std::any_of(merged.begin(), merged.end(),
                       [&](TMenuItem* m) { return m->GroupIndex() == own->GroupIndex(); });
  });
  for (TMenuItem* m : merged) {
    // Looks for the first strictly greater group, so merged items of one group keep their order.
    // With no greater group the item goes to the end.
    auto pos =
        std::find_if(result.begin(), result.end(), [&](TMenuItem* it) { return it->GroupIndex() > m->GroupIndex(); });
    result.insert(pos, m);
  }
  return result;
}

// The host's items are searched first, so on an equal short cut the host wins. The search then
// goes on through the merged menu and whatever is merged into that.
TMenuItem* TMainMenu::FindItem(uintptr_t Value, TFindItemKind Kind) const {
  if (TMenuItem* it = TMenu::FindItem(Value, Kind)) return it;
  return FMerged ? FMerged->FindItem(Value, Kind) : nullptr;
}

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMerged) {
    FMerged = nullptr;
    MenuChanged(nullptr, true);
  }
}

// ---- TPopupMenu -------------------------------------------------------------------------

namespace {
// One hidden window serves all popup menus: commands and sub-menu openings go to the first menu
// that knows the id or handle.
struct TPopupListWindow {
  HWND Handle = 0;
  void WndProc(TMessage& M) {
    if (M.Msg == WM_COMMAND) {
      // Runs over a copy, because a click handler may create or destroy popup menus and so change
      // the list during the loop.
      for (TPopupMenu* m : std::vector<TPopupMenu*>(PopupList()))
        if (m->DispatchCommand(LOWORD(M.WParam))) return;
    } else if (M.Msg == WM_INITMENUPOPUP) {
      for (TPopupMenu* m : std::vector<TPopupMenu*>(PopupList()))
        if (m->DispatchPopup(HMENU(M.WParam))) return;
    } else if (M.Msg == WM_MENUSELECT) {
      // The application's hint follows the item under the mouse.
      const UINT id = LOWORD(M.WParam);
      // For an entry that opens a sub-menu the low word is its position within the menu given in
      // LParam; for any other entry it is the command id.
      const bool entry = HIWORD(M.WParam) & MF_POPUP;
      std::string hint;
      for (TPopupMenu* m : PopupList()) {
        TMenuItem* found = nullptr;
        if (entry) {
          const HMENU h = HMENU(M.LParam);
          TMenuItem* parent = m->Items()->Handle() == h ? m->Items() : m->FindItem(h, fkHandle);
          if (parent && int(id) < parent->Count()) found = parent->Items(int(id));
        } else {
          found = m->FindItem(id, fkCommand);
        }
        if (found) {
          hint = found->Hint();
          break;
        }
      }
      // When no item was found the hint is empty, which clears the one shown before.
      if (Application) Application->SetHint(hint);
    }
  }
};
TPopupListWindow gPopupWindow;
} // namespace

HWND PopupListWindow() {
  // The window is made when it is first needed, not at program start.
  if (!gPopupWindow.Handle)
    gPopupWindow.Handle = AllocateHWnd<TPopupListWindow, &TPopupListWindow::WndProc>(&gPopupWindow);
  return gPopupWindow.Handle;
}

// Menus join the list in order of creation, which is also the order in which they are offered
// messages.
TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { PopupList().push_back(this); }

TPopupMenu::~TPopupMenu() { std::erase(PopupList(), this); }

void TPopupMenu::DoPopup(TObject* Sender) {
  if (OnPopup) OnPopup(Sender);
}

void TPopupMenu::Popup(int X, int Y) {
  // An empty menu returns before OnPopup is called.
  if (Items()->Count() == 0) return;
  DoPopup(this);
  // Opening the menu is its root's pop-up message, as for any sub-menu.
  SendMessage(PopupListWindow(), WM_INITMENUPOPUP, Items()->Handle(), 0);
  // A hook, if set, takes the place of the Qt menu and must likewise return the chosen command id,
  // or 0 if nothing was picked.
  UINT cmd = PopupTrackHook ? PopupTrackHook(this, X, Y) : QtTrackPopupMenu(this, X, Y);
  // The choice is sent as WM_COMMAND, so it runs through the same lookup and Click as any other
  // menu command.
  if (cmd) SendMessage(PopupListWindow(), WM_COMMAND, cmd, 0);
}

// ---- Short cuts and accelerators -----------------------------------------------------------

namespace {
struct TKeyName {
  uint16_t Key;
  const char* Name;
};
const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},      {VK_TAB, "Tab"},     {VK_RETURN, "Enter"},   {VK_ESCAPE, "Esc"},      {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},   {VK_END, "End"},        {VK_HOME, "Home"},       {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},      {VK_INSERT, "Ins"},      {VK_DELETE, "Del"},
    {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},   {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
    {VK_OEM_1, ";"},        {VK_OEM_PLUS, "="},  {VK_OEM_COMMA, ","},    {VK_OEM_MINUS, "-"},     {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},        {VK_OEM_3, "`"},     {VK_OEM_4, "["},        {VK_OEM_5, "\\"},        {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
};

// Digits and capital letters have key codes equal to their characters, and the function and number
// pad keys are counted from their first code: VK_F1 + 11 gives "F12". Keys without a name give an
// empty string, which callers take as "no short cut".
std::string KeyName(uint16_t Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return std::string(1, char(Key));
  if (Key >= VK_F1 && Key <= VK_F1 + 23) return "F" + std::to_string(Key - VK_F1 + 1);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return "Num " + std::to_string(Key - VK_NUMPAD0);
  for (const TKeyName& k : KeyNames)
    if (k.Key == Key) return k.Name;
  return "";
}

// Cuts the prefix off S if it is there in any case; otherwise S is left untouched.
bool TakePrefix(std::string& S, const char* Prefix) {
  size_t n = strlen(Prefix);
  if (S.size() < n || !SameText(S.substr(0, n), Prefix)) return false;
  S.erase(0, n);
  return true;
}
} // namespace

// The low byte holds the key and the sc flags above it the modifiers, written in a fixed order
// whatever order was parsed. A key without a name gives an empty text even if modifiers are set.
std::string ShortCutToText(TShortCut ShortCut) {
  std::string name = KeyName(ShortCut & 0xFF);
  if (name.empty()) return "";
  std::string prefix;
  if (ShortCut & scShift) prefix += "Shift+";
  if (ShortCut & scCtrl) prefix += "Ctrl+";
  if (ShortCut & scAlt) prefix += "Alt+";
  return prefix + name;
}

TShortCut TextToShortCut(const std::string& Text) {
  std::string s = Text;
  TShortCut shift = 0;
  // Modifiers may come in any order and case: "ctrl+shift+s" and "Shift+Ctrl+S" give the same
  // value.
  for (;;) {
    if (TakePrefix(s, "Shift+"))
      shift |= scShift;
    else if (TakePrefix(s, "Ctrl+"))
      shift |= scCtrl;
    else if (TakePrefix(s, "Alt+"))
      shift |= scAlt;
    else
      break;
  }
  if (s.empty()) return 0;
  // Tries each key's own name instead of keeping a second table, so whatever ShortCutToText writes
  // can be read back. A new entry in KeyNames works both ways at once. Unknown names, or modifiers
  // alone, give 0.
  for (int key = 8; key <= 255; ++key) {
    std::string name = KeyName(uint16_t(key));
    if (!name.empty() && SameText(name, s)) return TShortCut(key | shift);
  }
  return 0;
}

std::string StripHotkey(const std::string& Text) {
  std::string out;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '&' && i + 1 < Text.size()) {
      ++i; // "&&" keeps one '&', "&x" keeps x
    } else if (Text[i] == '&') {
      // A single '&' at the very end marks no character and is dropped. "Save && E&xit" becomes
      // "Save & Exit".
      continue;
    }
    out += Text[i];
  }
  return out;
}

// Returns the first marked character, with a to z raised to capitals, or 0 if there is none. "Save
// && E&xit" gives 'X', because the doubled '&' is skipped as a pair.
char GetHotkey(const std::string& Text) {
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != '&') continue;
    if (Text[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = Text[i + 1];
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  }
  return 0;
}

bool IsAccel(uint16_t VK, const std::string& Str) {
  char c = GetHotkey(Str);
  // The cast keeps characters above 127 from turning negative in the comparison. A caption without
  // a hotkey matches no key.
  return c != 0 && uint8_t(c) == (VK >= 'a' && VK <= 'z' ? VK - 32 : VK);
}

// The item has no owner, so the caller must add it to a menu, which then frees it, or free it
// itself.
TMenuItem* NewItem(const std::string& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, int hCtx, const std::string& AName) {
  auto* it = new TMenuItem(nullptr);
  it->SetName(AName);
  it->SetCaption(ACaption);
  it->SetShortCut(AShortCut);
  it->SetChecked(AChecked);
  it->SetEnabled(AEnabled);
  it->OnClick = AOnClick;
  it->SetHelpContext(hCtx);
  return it;
}

TMenuItem* NewSubMenu(const std::string& ACaption, int hCtx, const std::string& AName,
                      const std::vector<TMenuItem*>& Items, bool AEnabled) {
  TMenuItem* it = NewItem(ACaption, 0, false, AEnabled, nullptr, hCtx, AName);
  // The new item takes over the sub-items and frees them with itself. Each must be without a
  // parent, or Add raises EMenuError.
  for (TMenuItem* sub : Items) it->Add(sub);
  return it;
}

TMenuItem* NewLine() { return NewItem("-", 0, false, true, nullptr, 0, ""); }

// ---- Published properties ----------------------------------------------------------------

QX_IMPLEMENT_CLASS(EMenuError, "Menus")

QX_BEGIN_CLASS(TMenuItem, "Menus")
b.Property("Bitmap", &TMenuItem::BitmapData);
b.Property("Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(mbNone);
b.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
b.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
b.Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
b.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
b.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
b.Property("HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext).Default(0);
b.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
b.Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
b.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
// The type is named explicitly so that the property is published as TShortCut with its range of 0
// to 65535.
b.Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(0).Type(&TypeInfo_TShortCut);
b.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
b.Event("OnClick", &TMenuItem::OnClick);
b.Event("OnDrawItem", &TMenuItem::OnDrawItem);
b.Event("OnMeasureItem", &TMenuItem::OnMeasureItem);
QX_END_CLASS(TMenuItem)

QX_BEGIN_CLASS(TMenu, "Menus")
b.Property("Images", &TMenu::Images, &TMenu::SetImages);
b.Property("OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
QX_END_CLASS(TMenu)

QX_BEGIN_CLASS(TMainMenu, "Menus")
b.Property("AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false);
// OnChange is a member of TMenu, but it is published by the concrete menu classes and not by TMenu
// itself.
b.Event("OnChange", &TMainMenu::OnChange);
QX_END_CLASS(TMainMenu)

QX_BEGIN_CLASS(TPopupMenu, "Menus")
b.Property("Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
b.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
b.Property("HelpContext", &TPopupMenu::HelpContext, &TPopupMenu::SetHelpContext).Default(0);
b.Event("OnChange", &TPopupMenu::OnChange);
b.Event("OnPopup", &TPopupMenu::OnPopup);
QX_END_CLASS(TPopupMenu)

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  // Without a handler the sizes stay as passed in, so callers must set usable defaults first.
  if (OnMeasureItem) OnMeasureItem(this, ACanvas, Width, Height);
}

void TMenuItem::DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected) {
  if (OnDrawItem) OnDrawItem(this, ACanvas, ARect, Selected);
}

void TMenuItem::SetOwnerDrawn(bool Value) {
  if (Value == FOwnerDrawn) return;
  FOwnerDrawn = Value;
  MenuChanged(true);
}

// Lets the item's handlers paint it into Out. On false Out is untouched and the caller has to draw
// the item in the normal way.
bool OwnerDrawnPicture(TMenuItem* Item, TBitmap& Out, bool Selected) {
  if (!Item || Item->IsLine()) return false;
  TMenu* menu = Item->GetParentMenu();
  // The item's own flag is enough by itself, while the menu's OwnerDraw counts only for items that
  // have an OnDrawItem handler.
  if (!Item->OwnerDrawn() && !(menu && menu->OwnerDraw() && Item->OnDrawItem)) return false;
  int w = 16, h = 16;
  // Measuring needs a canvas before the final size is known, so a one-pixel bitmap lends its own.
  TBitmap probe(1, 1);
  Item->MeasureItem(probe.Canvas(), w, h);
  // Handlers can return any size; 0 becomes 1 and 2000 becomes 512, so the bitmap is neither empty
  // nor huge.
  w = std::clamp(w, 1, 512);
  h = std::clamp(h, 1, 512);
  Out.SetSize(w, h);
  TCanvas* c = Out.Canvas();
  // Carries over the font used for measuring, including a change made by the handler, so that
  // drawn text fits the measured size.
  c->Font().Assign(probe.Canvas()->Font());
  c->Brush().SetColor(Selected ? clHighlight : clMenu);
  // The background is filled before the handler draws, so a handler that paints only text still
  // gets the right menu or highlight colour behind it.
  c->FillRect(Rect(0, 0, w, h));
  Item->DrawItem(c, Rect(0, 0, w, h), Selected);
  return true;
}
