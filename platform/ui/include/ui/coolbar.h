// Cool bars with their bands.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "ui/toolbar.h"

class TCustomCoolBar;

class TCoolBand : public TCollectionItem {
  QX_CLASS(TCoolBand, TCollectionItem)
  explicit TCoolBand(TCollection* Collection);
  ~TCoolBand() override;
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  TWinControl* Control() const { return FControl; }
  void SetControl(TWinControl* V);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  int Width() const { return FWidth; }
  void SetWidth(int V);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int V);
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int V);
  bool Break() const { return FBreak; }
  void SetBreak(bool V);
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool V);
  bool Visible() const;
  void SetVisible(bool V);
  bool HorizontalOnly() const { return FHorizontalOnly; }
  void SetHorizontalOnly(bool V);
  bool FixedBackground() const { return FFixedBackground; }
  void SetFixedBackground(bool V);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  TColor Color() const;
  void SetColor(TColor V);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool V);
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* V);
  // The published "Bitmap" (the picture as "Data"), stored while the band has its own.
  TBitmapData* BitmapData() const { return FBitmapData.get(); }
  bool ParentBitmap() const { return FParentBitmap; }
  void SetParentBitmap(bool V);
  TCustomCoolBar* CoolBar() const;
  // Where the band lies on the bar now (client coordinates); empty when hidden.
  TRect BandRect() const { return FRect; }
  int HeaderSize() const; // gripper, image and text before the child area
  bool Movable() const;

 private:
  friend class TCustomCoolBar;
  friend class TCoolBands;
  bool ColorStored() const { return !FParentColor; }
  bool BitmapStored() const { return !FParentBitmap; }
  TWinControl* FControl = nullptr;
  std::string FText;
  int FWidth = 40, FMinWidth = 0, FMinHeight = 25, FImageIndex = -1;
  bool FBreak = true, FFixedSize = false, FVisible = true, FHorizontalOnly = false, FFixedBackground = true;
  bool FParentColor = true, FParentBitmap = true;
  TColor FColor = clBtnFace;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TBitmapData> FBitmapData;
  TRect FRect{};
};

class TCoolBands : public TCollection {
  QX_CLASS(TCoolBands, TCollection)
  // ItemClass: TCoolBand or a class of its own derived from it.
  explicit TCoolBands(TCustomCoolBar* CoolBar, TClass ItemClass = TCoolBand::StaticClass());
  TCoolBand* Add() { return static_cast<TCoolBand*>(TCollection::Add()); }
  TCoolBand* Items(int Index) const { return static_cast<TCoolBand*>(GetItem(Index)); }
  TCoolBand* FindBand(TControl* AControl) const;
  TCustomCoolBar* CoolBar() const { return FCoolBar; }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

 private:
  friend class TCoolBand;
  TCustomCoolBar* FCoolBar;
  TCollectionItem* FConstructing = nullptr; // added, its own constructor still running
};

class TCustomCoolBar : public TToolWindow {
  QX_CLASS(TCustomCoolBar, TToolWindow)
  explicit TCustomCoolBar(TComponent* AOwner);
  ~TCustomCoolBar() override;
  void BeforeDestruction() override;
  TCoolBands* Bands() const { return FBands.get(); }
  void SetBands(TCoolBands* V) { FBands->Assign(V); }
  TFormBorderStyle BandBorderStyle() const { return FBandBorderStyle; }
  void SetBandBorderStyle(TFormBorderStyle V);
  bool FixedOrder() const { return FFixedOrder; }
  void SetFixedOrder(bool V) {
    FFixedOrder = V;
    UpdateBands();
  }
  bool FixedSize() const { return FFixedSize; }
  void SetFixedSize(bool V) {
    FFixedSize = V;
    UpdateBands();
  }
  bool Vertical() const { return FVertical; }
  void SetVertical(bool V);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool V) {
    FShowText = V;
    UpdateBands();
  }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V) {
    FAutoSize = V;
    UpdateBands();
  }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* V);
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* V);
  // The published "Bitmap" (the picture as "Data"), stored when there is one.
  TBitmapData* BitmapData() const { return FBitmapData.get(); }
  void SetAlign(TAlign V);
  int RowCount() const { return FRowCount; }
  // Lays the bands out again and places their controls.
  void UpdateBands();
  // The band whose gripper lies under a client point, nil when none.
  TCoolBand* BandAtGripper(TPoint P) const;
  TNotifyEvent OnChange;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  void DefaultHandler(TMessage& M) override;
  void Resize() override;
  void EdgesChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // A derived bar may put a band collection of its own here before any band exists.
  std::unique_ptr<TCoolBands> FBands;

 private:
  friend class TCoolBand;
  friend class TCoolBands;
  int CaptionHeight() const;
  void ControlListChange(TControl* C, bool Inserting);
  void ControlBoundsChanged(TWinControl* C);
  // At design time the form's designer hears of the change first.
  void DoChange() {
    if (ComponentState().Contains(csDesigning))
      if (TCustomForm* form = GetParentForm(this); form && form->Designer()) form->Designer()->Modified();
    if (OnChange) OnChange(this);
  }
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TBitmapData> FBitmapData;
  TCustomImageList* FImages = nullptr;
  TFormBorderStyle FBandBorderStyle = bsSingle;
  bool FFixedOrder = false, FFixedSize = false, FVertical = false, FShowText = true, FAutoSize = false;
  int FUpdating = 0, FRowCount = 0;
  TCoolBand* FDragBand = nullptr;
  int FDragStart = 0, FDragWidth = 0;
};

// The published cool bar of the class library.
class TCoolBar : public TCustomCoolBar {
  QX_CLASS(TCoolBar, TCustomCoolBar)
  explicit TCoolBar(TComponent* AOwner) : TCustomCoolBar(AOwner) {}
};
