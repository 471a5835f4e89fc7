// TQXActiveBar: a navigation bar of stacked group buttons with the items of
// the active group shown as flat picture buttons in a scrolling area between
// them: the buttons up to the active one stand at the top, the rest at the
// bottom. Groups and items are built from code or from a text (SetString),
// read back as text (ReadString), and travel with the form as "Items".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/qxspdbtn.h"
#include "ui/imglist.h"
#include "ui/panel.h"
#include "ui/scrollbox.h"

namespace qxforms {

class TQXActiveBar;
class TQXImageList;

// Posted to the bar: apply the ActiveItems list last written, and report an item click.
constexpr UINT QXM_SETACTIVEITEMS = WM_USER + 1000;
constexpr UINT QXM_ITEMCLICK = WM_USER + 1001;

QX_EVENT(TBeforeChangeActive, void(TObject* Sender, int bID, bool& CanChange));
QX_EVENT(TAfterChangeActive, void(TObject* Sender, int bID));
QX_EVENT(TActiveBarItemClick, void(TObject* Sender, int ButtonID, int ItemID));

class TActiveBarButton : public TSpeedButton {
  QX_CLASS(TActiveBarButton, TSpeedButton)
  explicit TActiveBarButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
  int GroupIndex = 0;
  bool AtTop = true;
};

class TActiveItem : public TQXSpeedButton {
  QX_CLASS(TActiveItem, TQXSpeedButton)
  explicit TActiveItem(TComponent* AOwner);
  void BeforeDestruction() override;

  TQXActiveBar* Bar() const { return FBar; }
  int ButtonID() const { return FButtonID; }
  int ID() const { return FID; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  void SetItemCaption(const std::string& V);
  bool ItemFlat() const { return Flat(); }
  void SetItemFlat(bool V) {
    if (V != Flat()) SetFlat(V);
  }

  // Users and the form designer cannot move an item; the bar places it.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Click() override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;

 private:
  friend class TQXActiveBar;
  TQXActiveBar* FBar = nullptr;
  int FButtonID = 0;
  int FID = 0;
  bool FCreating = true;
  int FImageIndex = -1;
};

// One group's items: captions with their TActiveItem controls as objects.
class TItemStringList : public TStringList {
 public:
  TActiveItem* Item(int Index) const { return static_cast<TActiveItem*>(GetObject(Index)); }
};

// The item area; in design state presses on its free area reach the bar.
class TInternalScrollBox : public TScrollBox {
  QX_CLASS(TInternalScrollBox, TScrollBox)
  explicit TInternalScrollBox(TComponent* AOwner) : TScrollBox(AOwner) {}
  TQXActiveBar* Bar = nullptr;
  void BeforeDestruction() override;
};

class TQXActiveBar : public TCustomControl {
  QX_CLASS(TQXActiveBar, TCustomControl)
  explicit TQXActiveBar(TComponent* AOwner);
  ~TQXActiveBar() override;
  void BeforeDestruction() override;

  int ActiveID() const { return FActiveID; }
  void SetActiveID(int Index);
  TStrings* Buttons() const { return FButtons.get(); }
  void SetButtons(TStrings* V) { FButtons->Assign(V); }
  // The item captions of the active group; writing posts the new list, applied after the current message.
  TStringList* ActiveItems() const;
  void SetActiveItems(TStringList* V);
  TQXImageList* ButtonImages() const { return FButtonImages; }
  void SetButtonImages(TQXImageList* V);
  TQXImageList* ItemImages() const { return FItemImages; }
  void SetItemImages(TQXImageList* V);
  TFont* ButtonFont() const { return FButtonFont.get(); }
  void SetButtonFont(TFont* V);
  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor V);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool V);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int V);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int V);
  int ItemWidth() const { return FItemWidth; }
  void SetItemWidth(int V);

  TBeforeChangeActive OnBeforeActivechange;
  TAfterChangeActive OnAfterActiveChange;
  TActiveBarItemClick OnItemClick;

  // The command language's methods; indexes outside the groups or items do nothing.
  void AddButton(const std::string& Caption);
  void ClearButton() { FButtons->Clear(); }
  void ChangeButtonCaption(int Group, const std::string& Caption);
  void DeleteButton(int Group);
  TActiveItem* AddItem(int Group, const std::string& Caption);
  void ClearItem(int Group);
  void DeleteItem(int Group, int Item);
  void SetItemCaption(int Group, int Item, const std::string& Caption);
  void SetItemImage(int Group, int Item, int ImageIndex);
  std::string ReadString() const;
  void SetString(const std::string& Text);
  void ReorderItems();

  int GroupCount() const { return int(FGroups.size()); }
  TItemStringList* Group(int Index) const;
  TActiveBarButton* GroupButton(int Index) const;
  TInternalScrollBox* ItemArea() const { return FItemArea; }

  TRect GetClientRect() const override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildParent() override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;

 protected:
  virtual void ButtonsChanging(TObject* Sender);
  virtual void ButtonsChanged(TObject* Sender);
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TActiveItem;
  friend class TInternalScrollBox;
  enum : unsigned {
    bsFreeing = 1,
    bsRebuilding = 2,
    bsArranging = 4,
    bsAreaGone = 8,
    bsResizing = 16,
    bsCaption = 32,
    bsDeleting = 64
  };
  bool Loading() const;
  void FreeButtons();
  void RebuildButtons();
  void ButtonClick(TObject* Sender);
  void LayoutButtons();
  void ButtonPicture(TActiveBarButton* B);
  void ItemPicture(TActiveItem* I);
  void ButtonImagesChanged(TObject*);
  void ItemImagesChanged(TObject*);
  void ApplyActiveItems(TStringList* List);
  void ItemRemoved(TActiveItem* Item);
  void ClearGroups();
  void ReadItems(TStream* S);
  void WriteItems(TStream* S);

  int FActiveID = -1;
  std::unique_ptr<TStringList> FButtons;
  std::unique_ptr<TStringList> FActiveItems;
  std::unique_ptr<TStringList> FPendingItems;
  TQXImageList* FButtonImages = nullptr;
  TQXImageList* FItemImages = nullptr;
  std::unique_ptr<TFont> FButtonFont;
  TColor FBackColor;
  bool FShowCaption = true;
  int FButtonHeight = 30, FItemHeight = 40, FItemWidth = 40;
  TInternalScrollBox* FItemArea = nullptr;
  TPanel* FHiddenPanel = nullptr;
  bool FLoading = false;
  std::vector<std::unique_ptr<TItemStringList>> FGroups;
  int FPrevActiveID = -1;
  unsigned FBusy = 0;
};

} // namespace qxforms
