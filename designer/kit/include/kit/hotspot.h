// The eight sizing handles of the single selected control (unit HotSpot):
// THotspot (one handle), Tresizeframe (the frame shown while sizing) and
// THotspots (the set of one designer).
#pragma once

#include <array>
#include <cstdint>

#include "ui/controls.h" // platform/ui

namespace qxkit {

class TRTCustomDesigner;
class TtransParentwin;
class THotspot;

constexpr int HotspotSize = 5;
constexpr int HotspotHalf = HotspotSize / 2;

QX_EVENT(THotspotPointEvent, void(THotspot* Handle, TPoint P));
QX_EVENT(THotspotEvent, void(THotspot* Handle));
QX_EVENT(TControlPointEvent, void(TControl* Control, TPoint P));

// The place of one handle relative to the handled control and the handle that
// stays fixed while it is dragged.
struct THotspotSpec {
  uint8_t Opposite;
  uint8_t SizeKind; // 0 corner, 1 sizes horizontally, 2 sizes vertically
  TCursor Cursor;
};
const std::array<THotspotSpec, 8>& HotspotTable();
// Top-left of handle Index for a control at (L, T, W, H), in the control's
// parent's client coordinates.
TPoint HotspotPlace(int Index, int L, int T, int W, int H);

// One handle: a 5 by 5 black window; grey and inert while locked. It has no
// owner, so it is never written or inspected with the form.
class THotspot : public TCustomControl {
  QX_CLASS(THotspot, TCustomControl)
  explicit THotspot(TComponent* AOwner);
  ~THotspot() override;
  void WndProc(TMessage& Message) override;
  void SetLocked(bool Value);
  bool Locked() const { return FLocked; }
  void SetGrey(bool Grey);
  bool Grey() const { return FGrey; }
  void AttachTo(TWinControl* Window);

  uint8_t Opposite = 0;
  uint8_t SizeKind = 0;
  bool Dragging = false;
  TControl* ParentControl = nullptr;
  THotspotPointEvent OnBegin, OnMove, OnEnd;
  THotspotEvent OnHandleDestroy;

  // One drag step with P in the handle's client coordinates (also what the
  // mouse messages run).
  void DragStep(TPoint P);

 protected:
  void Paint() override;

 private:
  bool FLocked = false;
  bool FGrey = false;
  TCursor FSavedCursor = crDefault;
};

// The frame of the new bounds while a handle is dragged.
class Tresizeframe : public TObject {
  QX_CLASS(Tresizeframe, TObject)
  Tresizeframe() = default;
  explicit Tresizeframe(TtransParentwin* Overlay) : Overlay(Overlay) {}
  ~Tresizeframe() override;
  // Draws at the rectangle (parent client coordinates); drawing again at the
  // stored rectangle erases it.
  void Draw(int ALeft, int ATop, int AWidth, int AHeight);
  void Erase() { Draw(Left, Top, Width, Height); }
  void Begin();
  bool Shown() const { return FShown; }
  TtransParentwin* Overlay = nullptr;
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
  TControl* Control = nullptr;

 private:
  bool FShown = false;
  void* FLines[4] = {};
};

class THotspots : public TObject {
  QX_CLASS(THotspots, TObject)
  THotspots() = default;
  THotspots(TRTCustomDesigner* Designer, Tresizeframe* Frame);
  ~THotspots() override;

  void SetControl(TControl* Control);
  TControl* Control() const { return FControl; }
  void Place();
  void ShowHandles();
  void ShowAfterSize();
  void HideHandles();
  void SetFormActive(bool Active);
  void RaiseOver(TControl* Control);
  bool Visible() const;
  THotspot* Handle(int Index) const { return FHandles[size_t(Index)]; }
  // The rectangle that dragging D gives, corners ordered.
  TRect NewRect(THotspot* D);

  TRTCustomDesigner* Designer = nullptr;
  Tresizeframe* Frame = nullptr;
  int AnchorIndex = 0;
  TControlPointEvent OnBeginSize, OnSizing, OnEndSize;

 private:
  void HandleBegin(THotspot* H, TPoint P);
  void HandleMove(THotspot* H, TPoint P);
  void HandleEnd(THotspot* H, TPoint P);
  void HandleDestroyed(THotspot* H);
  void Attach(TWinControl* Window);
  TWinControl* WindowOf() const;
  TRect SnappedRect(THotspot* D);
  TControl* FControl = nullptr;
  std::array<THotspot*, 8> FHandles{};
  bool FActive = true;
};

} // namespace qxkit
