// The header control: a row of sections the user sizes and clicks.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/imglist.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

class TCustomHeaderControl;
QX_ENUM(THeaderSectionStyle, hsText, hsOwnerDraw);
QX_ENUM(TSectionTrackState, tsTrackBegin, tsTrackMove, tsTrackEnd);

// A section without published properties; THeaderSection publishes the class library's list.
class TCustomHeaderSection : public TCollectionItem {
  QX_CLASS(TCustomHeaderSection, TCollectionItem)
  explicit TCustomHeaderSection(TCollection* Collection);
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

class THeaderSection : public TCustomHeaderSection {
  QX_CLASS(THeaderSection, TCustomHeaderSection)
  explicit THeaderSection(TCollection* Collection) : TCustomHeaderSection(Collection) {}
};

class THeaderSections : public TCollection {
  QX_CLASS(THeaderSections, TCollection)
  // ItemClass: THeaderSection or a class derived from TCustomHeaderSection.
  explicit THeaderSections(TCustomHeaderControl* HeaderControl, TClass ItemClass = nullptr);
  TCustomHeaderSection* Add() { return static_cast<TCustomHeaderSection*>(TCollection::Add()); }
  TCustomHeaderSection* Items(int Index) const { return static_cast<TCustomHeaderSection*>(GetItem(Index)); }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  TCustomHeaderControl* FHeaderControl;
};

QX_EVENT(TSectionNotifyEvent, void(TCustomHeaderControl* HeaderControl, TCustomHeaderSection* Section));
QX_EVENT(TSectionTrackEvent, void(TCustomHeaderControl* HeaderControl, TCustomHeaderSection* Section, int& Width,
                                  TSectionTrackState State));
QX_EVENT(TSectionDragEvent,
         void(TObject* Sender, TCustomHeaderSection* FromSection, TCustomHeaderSection* ToSection, bool& AllowDrag));
QX_EVENT(TDrawSectionEvent,
         void(TCustomHeaderControl* HeaderControl, TCustomHeaderSection* Section, const TRect& Rect, bool Pressed));

// The header without published properties (THeaderControl publishes them). Its size changes
// run OnResize except while it is being loaded.
class TCustomHeaderControl : public TCustomControl {
  QX_CLASS(TCustomHeaderControl, TCustomControl)
  explicit TCustomHeaderControl(TComponent* AOwner) : TCustomHeaderControl(AOwner, nullptr) {}
  ~TCustomHeaderControl() override;
  THeaderSections* Sections() const { return FSections.get(); }
  void SetSections(THeaderSections* V) { FSections->Assign(V); }
  bool HotTrack() const { return FHotTrack; }
  // The window is made again for the new setting.
  void SetHotTrack(bool V);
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
  // SectionClass: the class of the sections (THeaderSection when null).
  TCustomHeaderControl(TComponent* AOwner, TClass SectionClass);
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Paint() override;
  virtual void DrawSection(TCustomHeaderSection* Section, const TRect& Rect, bool Pressed);

 private:
  std::unique_ptr<THeaderSections> FSections;
  TCustomImageList* FImages = nullptr;
  bool FHotTrack = false, FDragReorder = false;
  int FPressed = -1, FHot = -1, FTracking = -1, FTrackOffset = 0, FDragFrom = -1, FDownX = 0;
  bool FDragging = false;
};

class THeaderControl : public TCustomHeaderControl {
  QX_CLASS(THeaderControl, TCustomHeaderControl)
  explicit THeaderControl(TComponent* AOwner) : TCustomHeaderControl(AOwner) {}
};
