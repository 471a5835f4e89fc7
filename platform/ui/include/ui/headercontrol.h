// The header control: a row of sections the user sizes and clicks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

class THeaderControl;
QX_ENUM(THeaderSectionStyle, hsText, hsOwnerDraw);
QX_ENUM(TSectionTrackState, tsTrackBegin, tsTrackMove, tsTrackEnd);

class THeaderSection : public TCollectionItem {
  QX_CLASS(THeaderSection, TCollectionItem)
  explicit THeaderSection(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V);
  int Width() const { return FWidth; }
  void SetWidth(int V); // clamped into [MinWidth, MaxWidth]
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int V);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  bool AllowClick() const { return FAllowClick; }
  void SetAllowClick(bool V) { FAllowClick = V; }
  THeaderSectionStyle Style() const { return FStyle; }
  void SetStyle(THeaderSectionStyle V);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int V);
  // Client x of the section's left and right edge.
  int Left() const;
  int Right() const { return Left() + FWidth; }

 private:
  std::string FText;
  int FWidth = 50, FMinWidth = 0, FMaxWidth = 10000, FImageIndex = -1;
  TAlignment FAlignment = taLeftJustify;
  bool FAllowClick = true;
  THeaderSectionStyle FStyle = hsText;
};

class THeaderSections : public TCollection {
  QX_CLASS(THeaderSections, TCollection)
  explicit THeaderSections(THeaderControl* HeaderControl);
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(int Index) const { return static_cast<THeaderSection*>(GetItem(Index)); }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  THeaderControl* FHeaderControl;
};

QX_EVENT(TSectionNotifyEvent, void(THeaderControl* HeaderControl, THeaderSection* Section));
QX_EVENT(TSectionTrackEvent,
         void(THeaderControl* HeaderControl, THeaderSection* Section, int& Width, TSectionTrackState State));
QX_EVENT(TSectionDragEvent,
         void(TObject* Sender, THeaderSection* FromSection, THeaderSection* ToSection, bool& AllowDrag));
QX_EVENT(TDrawSectionEvent,
         void(THeaderControl* HeaderControl, THeaderSection* Section, const TRect& Rect, bool Pressed));

class THeaderControl : public TCustomControl {
  QX_CLASS(THeaderControl, TCustomControl)
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;
  THeaderSections* Sections() const { return FSections.get(); }
  void SetSections(THeaderSections* V) { FSections->Assign(V); }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool V) {
    FHotTrack = V;
    Invalidate();
  }
  bool DragReorder() const { return FDragReorder; }
  void SetDragReorder(bool V) { FDragReorder = V; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* V);
  TRect SectionRect(int Index) const;
  // The section at a client x, -1 past the last one.
  int SectionAt(int X) const;
  // The section whose right edge is within reach of x (the sizing zone), -1 when none.
  int DividerAt(int X) const;
  int PressedSection() const { return FPressed; }
  int HotSection() const { return FHot; }
  TSectionNotifyEvent OnSectionClick, OnSectionResize;
  TSectionTrackEvent OnSectionTrack;
  TSectionDragEvent OnSectionDrag;
  TDrawSectionEvent OnDrawSection;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);

 private:
  std::unique_ptr<THeaderSections> FSections;
  TCustomImageList* FImages = nullptr;
  bool FHotTrack = false, FDragReorder = false;
  int FPressed = -1, FHot = -1, FTracking = -1, FTrackOffset = 0, FDragFrom = -1, FDownX = 0;
  bool FDragging = false;
};
