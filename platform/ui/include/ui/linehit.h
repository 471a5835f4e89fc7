// Line controls drawn as connected segments over other controls (relation lines between field
// windows): the hit area that follows their segments, and the hand-over of a click that misses
// a line to the line below it.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "ui/controls.h"

// The union of bands around segments. A segment whose horizontal extent is 20 pixels or more
// gets the band of its end points moved HitWidth up and down; a shorter one the band of its first
// end point moved by (-2, -2) and (+2, +2) HitWidths and its second by (+2, +2) and (-2, -2).
class TSegmentHitRegion {
 public:
  void Clear() { FBands.clear(); }
  bool Empty() const { return FBands.empty(); }
  void AddSegment(TPoint A, TPoint B, int HitWidth);
  bool Contains(TPoint P) const;

 private:
  std::vector<std::array<TPoint, 4>> FBands;
};

// A mouse message (WM_LBUTTONUP, WM_RBUTTONUP) at client point P of Line that missed it: the
// siblings below Line in its parent's control order for which IsLine answers true are walked
// downward; the first whose client coordinates of P are both 0 or more gets the message (WParam 0,
// LParam the point in its coordinates) and the walk stops. Answers the control reached, or nil.
TControl* PassClickToLineBelow(TControl* Line, UINT Msg, TPoint P, const std::function<bool(TControl*)>& IsLine);

// A mouse button released on a line control at client point P: a left release inside Hit selects
// the line (Selected) and fires OnLeft, answering true (the line repaints); a right release on a
// selected line fires OnRight; any other release goes to the line below (PassClickToLineBelow).
bool ReleaseOnLine(TControl* Line, TMouseButton Button, TShiftState Shift, TPoint P, const TSegmentHitRegion& Hit,
                   bool& Selected, const TMouseEvent& OnLeft, const TMouseEvent& OnRight,
                   const std::function<bool(TControl*)>& IsLine);
