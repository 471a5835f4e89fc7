/*
 * Paints a scroll bar with plain canvas calls and tells which part of it lies under a given
 * offset. Both functions take the thumb's start and size from the caller and keep no state, so a
 * control has to pass the same numbers to both for presses to match the picture.
 */
#include "selfscroll.h"

namespace {
void Arrow(TCanvas* C, const TRect& r, int dir) { // 0 left, 1 right, 2 up, 3 down
  C->Brush().SetColor(clBtnFace);
  C->FillRect(r);
  TRect e = r;
  DrawEdge(C, e, EDGE_RAISED, BF_RECT);
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  C->Brush().SetColor(clBlack);
  C->Pen().SetColor(clBlack);
  switch (dir) {
    case 0: C->Polygon({{cx - 2, cy}, {cx + 1, cy - 3}, {cx + 1, cy + 3}}); break;
    case 1: C->Polygon({{cx + 2, cy}, {cx - 1, cy - 3}, {cx - 1, cy + 3}}); break;
    case 2: C->Polygon({{cx, cy - 2}, {cx - 3, cy + 1}, {cx + 3, cy + 1}}); break;
    default: C->Polygon({{cx, cy + 2}, {cx - 3, cy - 1}, {cx + 3, cy - 1}}); break;
  }
}
} // namespace

void PaintSelfScrollBar(TCanvas* C, const TRect& Track, bool Vertical, int ThumbStart, int ThumbSize) {
  const int S = SelfScrollBarSize;
  C->Brush().SetStyle(bsSolid);
  C->Brush().SetColor(clScrollBar);
  C->FillRect(Track);
  const int len = Vertical ? Track.Height() : Track.Width();
  if (Vertical) {
    Arrow(C, TRect{Track.Left, Track.Top, Track.Right, Track.Top + S}, 2);
    Arrow(C, TRect{Track.Left, Track.Bottom - S, Track.Right, Track.Bottom}, 3);
  } else {
    Arrow(C, TRect{Track.Left, Track.Top, Track.Left + S, Track.Bottom}, 0);
    Arrow(C, TRect{Track.Right - S, Track.Top, Track.Right, Track.Bottom}, 1);
  }
  // A bar with no room between its arrows gets no thumb.
  if (ThumbSize <= 0 || len <= 2 * S) return;
  TRect t = Vertical ? TRect{Track.Left, Track.Top + ThumbStart, Track.Right, Track.Top + ThumbStart + ThumbSize}
                     : TRect{Track.Left + ThumbStart, Track.Top, Track.Left + ThumbStart + ThumbSize, Track.Bottom};
  C->Brush().SetColor(clBtnFace);
  C->FillRect(t);
  DrawEdge(C, t, EDGE_RAISED, BF_RECT);
}

// The ends are tested before the thumb. With Length 100, ThumbStart 30 and ThumbSize 20, offset 10
// gives 1, 20 gives 2, 40 gives 3, 60 gives 4 and 90 gives 5.
int SelfScrollBarPart(int Length, int ThumbStart, int ThumbSize, int Offset) {
  const int S = SelfScrollBarSize;
  if (Offset < 0 || Offset >= Length) return 0;
  if (Offset < S) return 1;
  if (Offset >= Length - S) return 5;
  if (Offset < ThumbStart) return 2;
  if (Offset < ThumbStart + ThumbSize) return 3;
  return 4;
}
