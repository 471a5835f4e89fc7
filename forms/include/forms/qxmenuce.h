// The menu designer: a window of its own showing a designed main or pop-up
// menu as it will look, built from small graphic controls that each stand for
// one menu item. Captions are typed in place; every change goes straight into
// the menu items of the designed form. An empty entry ends every list (the
// placeholder where the next item is typed); the trailing placeholders are
// removed again when the designer closes. At most one designer is open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace qxfw {
class TRTIDesigner;
}

namespace qxforms {

// Message section 123 "QXMenuce".
constexpr int kMenuDesignerSection = 123;

class TIMenu;
class TMenuBuilder;

// A node of the designer's tree, linked to one menu item of the designed form.
class TGMenuItem : public TGraphicControl {
  QX_CLASS(TGMenuItem, TGraphicControl)
  explicit TGMenuItem(TComponent* AOwner);
  ~TGMenuItem() override;

  // The tree.
  int Add(TGMenuItem* Item);
  void InsertAfter(TGMenuItem* Item);
  void Insert(int Index, TGMenuItem* Item);
  void Delete(int Index);
  int IndexOf(const TGMenuItem* Item) const;
  int Count() const { return int(FChildren.size()); }
  TGMenuItem* Child(int Index) const { return FChildren[size_t(Index)]; }
  TGMenuItem* ParentItem() const { return FParentItem; }
  bool IsLast() const;

  // The same, and the linked menu items follow.
  void InsertMenuItemAfter(TGMenuItem* Item);
  void InsertMenuItem(int Index, TGMenuItem* Item);
  void AddMenuItem(TGMenuItem* Item);

  virtual bool IsHorizontal() const { return true; }
  virtual int PreferredWidth();
  virtual void ArrangePosition() {}
  virtual void SetItemWidth(int) {}
  void ArrangeWidths();
  void ArrangeChildren();
  void Rearrange();

  std::string GetCaption() const { return Caption(); }
  // Renames the linked menu item, then the model's caption handling, then repaints.
  void SetItemCaption(const std::string& Value);
  virtual std::string GetDisplayText() const { return Caption(); }
  TMenuItem* MenuItem() const { return FMenuItem; }
  void Link(TMenuItem* Item);
  void Unlink() { FMenuItem = nullptr; }
  bool Selected() const { return FSelected; }
  // Moves this item's caption and children to Item (a placeholder-only
  // sub-menu of a bar entry is freed instead), then hands over the link.
  void TakeOver(TGMenuItem* Item);
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  TIMenu* Model = nullptr;
  bool TextChangedDetached = false;

 protected:
  void Paint() override;
  void DblClick() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  int CaptionLeft = 3;

 private:
  friend class TIMenu;
  std::vector<TGMenuItem*> FChildren;
  TGMenuItem* FParentItem = nullptr;
  TMenuItem* FMenuItem = nullptr;
  bool FSelected = false;
  bool FChecked = false;
  TShortCut FShortCut = 0;
};

// An entry of the menu bar.
class THMenuItem : public TGMenuItem {
  QX_CLASS(THMenuItem, TGMenuItem)
  explicit THMenuItem(TComponent* AOwner);
  void ArrangePosition() override;
};

// An entry of a vertical list: a sub-menu, or the top level of a pop-up menu.
class TVMenuItem : public TGMenuItem {
  QX_CLASS(TVMenuItem, TGMenuItem)
  explicit TVMenuItem(TComponent* AOwner);
  bool IsHorizontal() const override { return false; }
  int PreferredWidth() override;
  void ArrangePosition() override;
  void SetItemWidth(int W) override { SetBounds(Left(), Top(), W, Height()); }
  std::string GetDisplayText() const override;

 protected:
  void Paint() override;
};

// The tree of one designed menu.
class TIMenu {
 public:
  TIMenu(TMenuBuilder* Builder, TMenu* Menu);
  ~TIMenu();
  TIMenu(const TIMenu&) = delete;
  TIMenu& operator=(const TIMenu&) = delete;

  TGMenuItem* Root() const { return FRoot; }
  TMenu* Menu() const { return FMenu; }
  TGMenuItem* SelectedItem() const { return FSelected; }
  bool IsMainMenu() const;

  void Load();
  // A visual item of the kind of Like (horizontal or vertical); with a menu
  // item it is linked to it, else to a new item of the designed form.
  TGMenuItem* NewItem(bool Horizontal, TMenuItem* Item);
  void ItemSelected(TGMenuItem* Item);
  void ItemTextChanged(TGMenuItem* Item);
  void InsertItemBefore(TGMenuItem* Item, TGMenuItem* NewItem = nullptr);
  void DeleteEntry(TGMenuItem* Item, bool FreeIt);
  TGMenuItem* CreateSubmenu(TGMenuItem* Item);
  // Whether Dragged may be dropped before Target: not on itself, its next
  // sibling or anything under it.
  bool CanDrop(const TGMenuItem* Target, const TGMenuItem* Dragged) const;
  // Moves Dragged (and its menu item) before Target; the old entry is kept
  // hidden until the next drop or mouse release.
  void DropItem(TGMenuItem* Target, TGMenuItem* Dragged);
  void FreeKept();
  TGMenuItem* Kept() const { return FKept; }
  // Unlinks every visual item; with RemovePlaceholders the empty last entries free their menu items.
  void Clear(bool RemovePlaceholders);
  // The visual item linked to Item, or nil.
  TGMenuItem* FindLinked(TMenuItem* Item) const;
  // Follows changes made to the menu items elsewhere (captions, check marks, short cuts).
  void SyncFromMenu();
  int DeletionCounter = 0;

 private:
  void LoadItems(TGMenuItem* Parent, bool Horizontal);
  // Re-arranges the item's list when its width or its separator look changed.
  void ArrangeChanged(TGMenuItem* Item);
  void ShowSelection();
  void FreeVisual(TGMenuItem* Item);
  TMenuBuilder* FBuilder;
  TMenu* FMenu;
  TComponent* FForm;
  TGMenuItem* FRoot;
  TGMenuItem* FSelected = nullptr;
  TGMenuItem* FKept = nullptr;
  bool FDestroying = false;
  bool FCaptionChange = false;
};

class TMenuBuilder : public TForm {
  QX_CLASS(TMenuBuilder, TForm)
  TMenuBuilder(TComponent* AOwner, TMenu* Menu);
  ~TMenuBuilder() override;
  void BeforeDestruction() override;

  TIMenu* Model() const { return FModel; }
  TMenu* DesignedMenu() const { return FMenu; }
  TEdit* Editor() const { return FEditor; }
  // Insert, Delete and Create Submenu on the selection (not attached to the window).
  TPopupMenu* CommandMenu() const { return FCommands; }
  bool Editing() const { return !FNotEditing; }
  void BeginEdit();
  void EndEdit(bool Cancel);
  // The form designer's select-component operation.
  std::function<void(TPersistent*)> OnSelectMenuItem;
  void ItemSelected(TGMenuItem* Item);
  void DesignerKeyDown(uint16_t& Key, TShiftState Shift);
  void DesignerChar(char Key);
  // Run by the designed form's designer on every modification while open.
  void SyncFromMenu();
  // The designed form's designer the designer listens to, or nil.
  qxfw::TRTIDesigner* FormDesigner() const { return FFormDesigner; }

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoClose(TCloseAction& Action) override;

 private:
  void SelectNext();
  void SelectPrior();
  void SelectFirstChild();
  void SelectParent();
  void ListenToDesigner(bool Listen);
  void InsertCommand(TObject*);
  void DeleteCommand(TObject*);
  void SubmenuCommand(TObject*);
  TPopupMenu* FCommands = nullptr;
  void FormDesignerGone(qxfw::TRTIDesigner* Designer);
  qxfw::TRTIDesigner* FFormDesigner = nullptr;
  TMenu* FMenu;
  TIMenu* FModel = nullptr;
  TEdit* FEditor;
  TGMenuItem* FEditing = nullptr;
  bool FNotEditing = true;
  bool FDestroying = false;
};

// Opens the designer for Menu (the same window again for the same menu;
// another menu's designer closes first).
TMenuBuilder* OpenMenuDesigner(TMenu* Menu, std::function<void(TPersistent*)> SelectComponent = nullptr);
TMenuBuilder* OpenedMenuDesigner();
// Frees the open designer (its placeholders removed).
void CloseMenuDesigner();

} // namespace qxforms
