// The selection group of a designer (unit Move): the selected controls in
// selection order with the current control, the corner marks of a
// multi-selection, moving the group by mouse with outlines, and the two rubber
// bands (placing a palette class, picking controls).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/controls.h" // platform/ui
#include "kit/hotspot.h"

namespace qxkit {

class TRTCustomDesigner;
class Tgroup;
class Tmoveobject;
class TAddObject;
class TselectObjectList;

QX_EVENT(TMoveHookEvent, void(TPoint ScreenPoint));
QX_EVENT(TOutlineMovingEvent, void(Tmoveobject* Outline, TPoint P));
QX_EVENT(TOutlineEndEvent, void(Tmoveobject* Outline));
QX_EVENT(TGroupQueryEvent, void(Tgroup* Group, TControl* Control, bool& Allow));
QX_EVENT(TGroupControlEvent, void(TControl* Control));
QX_EVENT(TGroupAddDoneEvent, void(TAddObject* Band));
QX_EVENT(TGroupSelectDoneEvent, void(TselectObjectList* Band));

// The overlay of moves and bands: while active it takes the mouse of the
// designed form (the designer hands it every move and the release) and the
// outlines are drawn over the form it is attached to.
class TtransParentwin : public TObject {
  QX_CLASS(TtransParentwin, TObject)
  TtransParentwin() = default;
  void Attach(TWinControl* Window);
  TWinControl* Window() const { return FWindow; }
  // Sized over the attached window's client area and shown; takes the mouse.
  void ShowOver();
  void HideOverlay();
  bool Visible() const { return FVisible; }
  // Overlay client coordinates are those of the attached window.
  TPoint ScreenToOverlay(TPoint P) const;
  // Mouse input while visible, as screen points.
  void MouseMove(TPoint ScreenPoint);
  void MouseUp(TPoint ScreenPoint);
  TPoint LastMouse{-100000, -100000};
  TMoveHookEvent OnMove, OnEnd;
  int Width = 100, Height = 100;

 private:
  TWinControl* FWindow = nullptr;
  bool FVisible = false;
};

// The outline of one moved control, or of a rubber band (Control nil).
class Tmoveobject : public TObject {
  QX_CLASS(Tmoveobject, TObject)
  Tmoveobject() = default;
  Tmoveobject(TRTCustomDesigner* Designer, TtransParentwin* Overlay, TControl* Control);
  ~Tmoveobject() override;
  // Draws at the rectangle; drawing the same outline again removes it.
  virtual void Draw(int ALeft, int ATop, int AWidth, int AHeight);
  void Redraw() { Draw(Left, Top, Width, Height); }
  void TakeBounds();
  // The rectangle drawn on the overlay, overlay coordinates (empty when not shown).
  TRect DrawnRect() const;
  bool Shown() const { return FShown; }
  void ClearLines();

  int32_t Left = 0, Height = 0;
  TControl* Control = nullptr;
  TRTCustomDesigner* Designer = nullptr;
  TtransParentwin* Overlay = nullptr;
  int32_t Top = 0, Width = 0;
  TOutlineMovingEvent OnMoving;
  TOutlineEndEvent OnEnd;

 protected:
  virtual int PenWidth() const { return 2; }
  virtual bool Dotted() const { return false; }
  bool FShown = false;
  TRect FDrawn;
  void* FLines[4] = {};
};

class TselectObject : public Tmoveobject {
  QX_CLASS(TselectObject, Tmoveobject)
  using Tmoveobject::Tmoveobject;
  TselectObject() = default;

 protected:
  int PenWidth() const override { return 1; }
  bool Dotted() const override { return true; }
};

QX_EVENT(TEntriesChangedEvent, void());

// The moved entries: one outline per selected control, in selection order.
class Tmoveobjects : public TObject {
  QX_CLASS(Tmoveobjects, TObject)
  Tmoveobjects() = default;
  Tmoveobjects(TRTCustomDesigner* Designer, TtransParentwin* Overlay) : Designer(Designer), Overlay(Overlay) {}
  ~Tmoveobjects() override;
  int Count() const { return int(FEntries.size()); }
  Tmoveobject* Entry(int I) const { return FEntries[size_t(I)]; }
  int IndexOfControl(TControl* Control) const;
  void Add(TControl* Control);
  void Delete(int Index);
  void Clear();
  // Reduces to the entries of one level, starting at anchor entry A; answers
  // the result anchor. Entries dropped go through OnRemoved.
  Tmoveobject* ReduceToOneLevel(Tmoveobject* A);
  // The group move, begun at point P of control K's client area.
  void BeginMove(TControl* K, TPoint P);
  void Moving(Tmoveobject* Anchor, TPoint M);
  void EndMove(Tmoveobject* Anchor);

  TRTCustomDesigner* Designer = nullptr;
  TWinControl* CommonParent = nullptr;
  Tmoveobject* Current = nullptr;
  TtransParentwin* Overlay = nullptr;
  TPoint LastPoint;
  TControlPointEvent OnBeginMove;
  TGroupControlEvent OnRemoved;
  TEntriesChangedEvent OnChanged;
  TControlPointEvent OnMovingEvent;
  TGroupControlEvent OnMoved;

 private:
  void OverlayMove(TPoint ScreenPoint);
  void OverlayEnd(TPoint ScreenPoint);
  std::vector<Tmoveobject*> FEntries;
};

// A rubber band: placing a palette class (TAddObject) or picking controls
// (TselectObjectList).
class TAddObject : public TObject {
  QX_CLASS(TAddObject, TObject)
  TAddObject() = default;
  TAddObject(TRTCustomDesigner* Designer, TtransParentwin* Overlay) : Designer(Designer), Overlay(Overlay) {}
  ~TAddObject() override;
  void Start(TPoint ScreenPoint);
  void Step(TPoint ScreenPoint);
  void ReleaseAt(TPoint ScreenPoint);
  void Release();
  TPoint StartPoint; // overlay coordinates
  Tmoveobject* Outline = nullptr;
  TRTCustomDesigner* Designer = nullptr;
  TtransParentwin* Overlay = nullptr;
  TPoint Current; // screen
  TGroupAddDoneEvent OnDone;

 protected:
  virtual Tmoveobject* MakeOutline();
};

class TselectObjectList : public TAddObject {
  QX_CLASS(TselectObjectList, TAddObject)
  using TAddObject::TAddObject;
  TselectObjectList() = default;
  TGroupSelectDoneEvent OnSelectDone;

 protected:
  Tmoveobject* MakeOutline() override;
};

// One corner mark: a 4 by 4 square in the button-shadow colour inside a
// corner of a control of a multi-selection; no owner.
class Tspot : public TCustomControl {
  QX_CLASS(Tspot, TCustomControl)
  explicit Tspot(TComponent* AOwner);
  TControl* Marked = nullptr;
  int Corner = 0; // 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right
  void PlaceMark();
  // Mouse input goes to the marked control.
  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
};

class TgroupHotspots : public TObject {
  QX_CLASS(TgroupHotspots, TObject)
  TgroupHotspots() = default;
  explicit TgroupHotspots(TControl* Control);
  ~TgroupHotspots() override;
  void Place();
  void SetVisible(bool V);
  TControl* Control = nullptr;
  Tspot* Spots[4] = {};
};

class TgroupHotspotsList : public TObject {
  QX_CLASS(TgroupHotspotsList, TObject)
  TgroupHotspotsList() = default;
  ~TgroupHotspotsList() override { Clear(); }
  int Count() const { return int(FItems.size()); }
  TgroupHotspots* Item(int I) const { return FItems[size_t(I)]; }
  int IndexOfControl(TControl* Control) const;
  void Add(TControl* Control);
  void Delete(int Index);
  void Clear();
  void ShowAll(bool V);
  void PlaceAll();

 private:
  std::vector<TgroupHotspots*> FItems;
};

class Tgroup : public TObject {
  QX_CLASS(Tgroup, TObject)
  Tgroup() = default;
  explicit Tgroup(TRTCustomDesigner* Designer);
  ~Tgroup() override;

  int Count() const { return Entries->Count(); }
  bool AddControl(TControl* Control);
  void AddPasted(TControl* Control);
  void RemoveAt(int Index);
  void Clear();
  void SelectOnly(TControl* Control);
  void UpdateMarks();
  void HideHandles();
  int IndexOfControl(TControl* Control);
  void GetControls(std::vector<TControl*>& List) const;
  TControl* LastControl() const;
  TControl* ControlAt(int I) const { return Entries->Entry(I)->Control; }
  void ReduceToOneLevel();
  void GetLevelControls(std::vector<TControl*>& List) const;
  TPoint GetOrigin() const;
  TControl* NextAfterDelete(TControl* X);
  TControl* NextSelectable(TControl* P);
  void DeleteControl(TControl* X);
  void MouseDown(TMessage& Message, TControl* Control);
  void StartDrag(TMessage& Message, TControl* Control);
  void BeginAddDrag(TPoint ScreenPoint);
  bool ControlMoved(TControl* Control);
  void ControlShown(TControl* Control);
  // A move or band is running (the overlay takes the mouse).
  bool Tracking() const { return Overlay && Overlay->Visible(); }

  TControl* Current = nullptr;
  TAddObject* AddDrag = nullptr;
  TgroupHotspotsList* Marks = nullptr;
  Tmoveobjects* Entries = nullptr;
  THotspots* Handles = nullptr;
  TtransParentwin* Overlay = nullptr;
  Tresizeframe* ResizeFrame = nullptr;
  TRTCustomDesigner* Designer = nullptr;
  TControl* Pressed = nullptr;
  TselectObjectList* SelectBand = nullptr;
  TPoint PressPoint;

  TGroupQueryEvent OnSelectQuery;
  TGroupAddDoneEvent OnAddDone;
  TGroupControlEvent OnCurrentChanging, OnCurrentChanged;
  TEntriesChangedEvent OnCountChange;
  TControlPointEvent OnBeginMove, OnMoving;
  TGroupControlEvent OnEndMove;
  TControlPointEvent OnBeginSize, OnSizing, OnEndSize;
  TGroupSelectDoneEvent OnSelectDone;
  TGroupQueryEvent OnModifyQuery;

 private:
  void SetCurrent(TControl* Control);
  bool ModifyAllowed(TControl* Control);
  void EntryRemoved(TControl* Control);
  void EntriesChanged();
  void EntryBeginMove(TControl* Control, TPoint P);
  void EntryMoving(TControl* Control, TPoint P);
  void EntryMoved(TControl* Control);
  void HandlesBegin(TControl* Control, TPoint P);
  void HandlesSizing(TControl* Control, TPoint P);
  void HandlesEnd(TControl* Control, TPoint P);
  void AddBandDone(TAddObject* Band);
  void SelectBandDone(TAddObject* Band);
};

} // namespace qxkit
