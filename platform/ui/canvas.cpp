// The canvas: the drawing rules of the original device context (edges left out, clip
// regions saved and restored, window origin, raster reads and flood fills) over a
// back end that puts the pixels down.
#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

#include "canvasstate.h"
#include "rtl/typinfo.h"
#include "uiprivate.h"

// Pixel buffers, pixel values and clip regions.

void TPixelBuffer::Reset(int W, int H, bool WithAlpha, uint32_t Fill) {
  Width = std::max(0, W);
  Height = std::max(0, H);
  // If one side is zero, both become zero, so the size agrees with the empty pixel array.
  if (Width == 0 || Height == 0) Width = Height = 0;
  Alpha = WithAlpha;
  Pixels.assign(size_t(Width) * size_t(Height), WithAlpha ? Fill : (Fill | 0xFF000000u));
}

// The result has the full size of R even where R reaches outside this buffer; those pixels stay
// transparent, or opaque black in a buffer without alpha.
TPixelBuffer TPixelBuffer::Copy(const TRect& R) const {
  TPixelBuffer out;
  out.Reset(R.Width(), R.Height(), Alpha, 0);
  if (!Alpha) std::fill(out.Pixels.begin(), out.Pixels.end(), 0xFF000000u);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x)
      if (Contains(R.Left + x, R.Top + y)) out.At(x, y) = At(R.Left + x, R.Top + y);
  return out;
}

// Turning alpha off makes each pixel opaque for good; turning it on changes no pixel by itself.
void TPixelBuffer::SetAlpha(bool WithAlpha) {
  if (!WithAlpha)
    for (auto& p : Pixels) p |= 0xFF000000u;
  Alpha = WithAlpha;
}

void TPixelBuffer::MakeTransparent(TColor Key) {
  SetAlpha(true);
  // The key is compared by colour alone, whatever alpha a pixel had. A match is cleared whole,
  // colour included.
  const uint32_t key = ColorToPixel(Key) & 0xFFFFFF;
  for (auto& p : Pixels)
    if ((p & 0xFFFFFF) == key) p = 0;
}

uint32_t ColorToPixel(TColor Color) {
  // System colours are resolved to real ones first. TColor holds red in its low byte and a pixel
  // holds it in bits 16 to 23, so 0x0000FF becomes 0xFFFF0000.
  TColor c = ColorToRGB(Color);
  return 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | uint32_t(GetBValue(c));
}

TColor PixelToColor(uint32_t Pixel) { return RGB(int(Pixel >> 16) & 255, int(Pixel >> 8) & 255, int(Pixel) & 255); }

TRegion::TRegion(const TRect& R) {
  // An empty rectangle gives a region without rectangles, which contains no point. That differs
  // from a canvas with no clip at all, where the whole device can be drawn on.
  if (!IsRectEmpty(R)) FRects.push_back(R);
}

TRect TRegion::Bounds() const {
  TRect b;
  for (const TRect& r : FRects) UnionRect(b, b, r);
  return b;
}

bool TRegion::Contains(TPoint P) const {
  return std::any_of(FRects.begin(), FRects.end(), [&](const TRect& r) { return PtInRect(r, P); });
}

void TRegion::Intersect(const TRect& R) {
  std::vector<TRect> out;
  for (const TRect& r : FRects) {
    TRect i;
    if (IntersectRect(i, r, R)) out.push_back(i);
  }
  FRects = std::move(out);
}

// Each rectangle that meets R is replaced by up to four pieces that don't overlap. Taking
// (3,3)-(6,6) from (0,0)-(10,10) leaves bands of 30 and 40 pixels above and below and pieces of 9
// and 12 beside it: 91 of 100.
void TRegion::Subtract(const TRect& R) {
  std::vector<TRect> out;
  for (const TRect& r : FRects) {
    TRect i;
    if (!IntersectRect(i, r, R)) {
      out.push_back(r);
      continue;
    }
    // What is left of r: the bands above and below i, and the pieces beside it.
    if (r.Top < i.Top) out.push_back({r.Left, r.Top, r.Right, i.Top});
    if (i.Bottom < r.Bottom) out.push_back({r.Left, i.Bottom, r.Right, r.Bottom});
    // The side pieces run only from i.Top to i.Bottom, because the bands above have already taken
    // the full width of the rest.
    if (r.Left < i.Left) out.push_back({r.Left, i.Top, i.Left, i.Bottom});
    if (i.Right < r.Right) out.push_back({i.Right, i.Top, r.Right, i.Bottom});
  }
  FRects = std::move(out);
}

namespace {

// The outline box of a figure with corners (x1,y1)-(x2,y2): right and bottom edge left out,
// drawn inside the corners for a wide inside-frame pen.
TRect FigureFrame(const TPen& pen, int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  TRect r{x1, y1, x2 - 1, y2 - 1};
  int w = pen.GetWidth();
  // The frame moves in by half the pen, with an even width split unevenly: width 3 takes 1 from
  // both sides, width 4 takes 2 from the left and 1 from the right.
  if (pen.GetStyle() == psInsideFrame && w > 1) {
    r.Left += w / 2;
    r.Top += w / 2;
    r.Right -= (w - 1) / 2;
    r.Bottom -= (w - 1) / 2;
  }
  return r;
}

// The y difference is negated because y grows downwards on the canvas; a point straight above the
// centre gives 90 degrees.
double AngleOf(double cx, double cy, int x, int y) { return std::atan2(-(y - cy), x - cx) * 180.0 / M_PI; }

// Start and span of an arc whose radials pass through (x3,y3) and (x4,y4), counter-clockwise.
void ArcAngles(TFigure& f, int x3, int y3, int x4, int y4) {
  double cx = f.Frame.Left + f.Frame.Width() / 2.0, cy = f.Frame.Top + f.Frame.Height() / 2.0;
  double a1 = AngleOf(cx, cy, x3, y3), a2 = AngleOf(cx, cy, x4, y4);
  // Brought above zero by full turns: from 90 to 0 degrees the span is 270, and two equal radials
  // give the full 360.
  double sp = a2 - a1;
  while (sp <= 0) sp += 360;
  // Angles are handed on in sixteenths of a degree, so 90 degrees becomes 1440.
  f.StartAngle = int(std::lround(a1 * 16));
  f.SpanAngle = int(std::lround(sp * 16));
}

TRegion DeviceRegion(TCanvasBackend& b) {
  TSize s = b.DeviceSize();
  return TRegion(Rect(0, 0, s.cx, s.cy));
}

} // namespace

QX_IMPLEMENT_CLASS(TCanvas, "Graphics")

TCanvas::TCanvas() : FState(std::make_unique<TCanvasState>()), FBackend(CreateScreenBackend()) {}
TCanvas::~TCanvas() = default;

// A null back end means a return to the screen one. The clip, origin and saved states belong to
// the old device, so they are reset; pen, brush and pen position stay.
void TCanvas::SetBackend(std::unique_ptr<TCanvasBackend> backend) {
  FBackend = backend ? std::move(backend) : CreateScreenBackend();
  *FState = TCanvasState();
}

// The clip is taken as device coordinates and is not shifted by origin. States saved earlier are
// dropped too.
void TCanvas::ResetDeviceState(TPoint origin, const TRect* clip) {
  *FState = TCanvasState();
  FState->origin = origin;
  if (clip) FState->clip = TRegion(*clip);
}

bool TCanvas::HandleAllocated() const { return FBackend->Ready(); }

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  TPoint from = FPenPos;
  // The pen position moves before the back end is asked, so it advances even when nothing can be
  // drawn.
  FPenPos = {x, y};
  // The scope applies clip and origin and ends the operation when the method returns. It may fail
  // to begin, hence the test before drawing; the other drawing methods follow the same pattern.
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Polyline({from, FPenPos}, FPen);
}

// Takes its points from the list alone: the pen position is neither used nor moved.
void TCanvas::Polyline(const std::vector<TPoint>& pts) {
  if (pts.empty()) return;
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Polyline(pts, FPen);
}

void TCanvas::Polygon(const std::vector<TPoint>& pts) {
  if (pts.size() < 2) return;
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Polygon(pts, FPen, FBrush);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Figure({TFigureKind::Rectangle, FigureFrame(FPen, x1, y1, x2, y2)}, FPen, FBrush);
}

void TCanvas::FillRect(const TRect& r) {
  if (FBrush.GetStyle() == bsClear) return;
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->FillRect(r, FBrush);
}

void TCanvas::FrameRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  TPaintScope p(*FBackend, *FState);
  if (!p) return;
  FBackend->FillRect(Bounds(r.Left, r.Top, r.Width(), 1), FBrush);
  FBackend->FillRect(Bounds(r.Left, r.Bottom - 1, r.Width(), 1), FBrush);
  FBackend->FillRect(Bounds(r.Left, r.Top, 1, r.Height()), FBrush);
  FBackend->FillRect(Bounds(r.Right - 1, r.Top, 1, r.Height()), FBrush);
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  // Every other pixel along the border, counted from the top-left corner, inverted.
  std::vector<TPoint> dots;
  // One counter runs round all four sides, and each side starts just past the corner the last one
  // ended on. A 4 by 3 rectangle has 10 border pixels and gets 5 dots.
  int i = 0;
  auto dot = [&](int x, int y) {
    if ((i++ & 1) == 0) dots.push_back({x, y});
  };
  for (int x = r.Left; x < r.Right; ++x) dot(x, r.Top);
  for (int y = r.Top + 1; y < r.Bottom; ++y) dot(r.Right - 1, y);
  // A rectangle one pixel high has its only row done already; going over it again would list
  // pixels twice, and a second inversion undoes the first. The width test below guards the same
  // way.
  if (r.Bottom - 1 > r.Top)
    for (int x = r.Right - 2; x >= r.Left; --x) dot(x, r.Bottom - 1);
  if (r.Right - 1 > r.Left)
    for (int y = r.Bottom - 2; y > r.Top; --y) dot(r.Left, y);
  TPaintScope p(*FBackend, *FState);
  // Inverting makes the call its own undo: drawing the same rectangle again restores what was
  // there.
  if (p) FBackend->Pixels(dots, clWhite, pmXor);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Figure({TFigureKind::Ellipse, FigureFrame(FPen, x1, y1, x2, y2)}, FPen, FBrush);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  TFigure f{TFigureKind::RoundRect, FigureFrame(FPen, x1, y1, x2, y2)};
  f.CornerWidth = x3;
  f.CornerHeight = y3;
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Figure(f, FPen, FBrush);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  TFigure f{TFigureKind::Arc, FigureFrame(FPen, x1, y1, x2, y2)};
  ArcAngles(f, x3, y3, x4, y4);
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Figure(f, FPen, FBrush);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  TFigure f{TFigureKind::Chord, FigureFrame(FPen, x1, y1, x2, y2)};
  ArcAngles(f, x3, y3, x4, y4);
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Figure(f, FPen, FBrush);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  TFigure f{TFigureKind::Pie, FigureFrame(FPen, x1, y1, x2, y2)};
  ArcAngles(f, x3, y3, x4, y4);
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Figure(f, FPen, FBrush);
}

// With surface set, the fill spreads over pixels of the given colour; without it, over everything
// up to a border of that colour. It needs a back end with a raster and does nothing otherwise.
void TCanvas::FloodFill(int x, int y, TColor color, bool surface) {
  TPixelBuffer* img = FBackend->Raster();
  if (!img || FBrush.GetStyle() == bsClear) return;
  // The raster and the clip are both in device coordinates, so the start point is shifted by the
  // origin once, here.
  int sx = x + FState->origin.X, sy = y + FState->origin.Y;
  if (!img->Contains(sx, sy)) return;
  const uint32_t target = ColorToPixel(color), fill = ColorToPixel(FBrush.GetColor());
  auto inside = [&](int px, int py) {
    if (FState->clip && !FState->clip->Contains({px, py})) return false;
    uint32_t v = img->At(px, py) | 0xFF000000u;
    return surface ? v == target : v != target;
  };
  if (!inside(sx, sy) || (img->At(sx, sy) | 0xFF000000u) == fill) return;
  // Marks are needed because, when filling up to a border, a freshly filled pixel still counts as
  // inside and would be queued without end.
  std::vector<uint8_t> seen(size_t(img->Width) * size_t(img->Height), 0);
  std::deque<TPoint> queue{{sx, sy}};
  while (!queue.empty()) {
    TPoint q = queue.front();
    queue.pop_front();
    // Neighbours are queued unchecked, so the bounds test must come before the index into seen is
    // used.
    if (!img->Contains(q.X, q.Y)) continue;
    size_t k = size_t(q.Y) * size_t(img->Width) + size_t(q.X);
    if (seen[k] || !inside(q.X, q.Y)) continue;
    seen[k] = 1;
    img->At(q.X, q.Y) = fill;
    // Only the four direct neighbours are followed; areas that touch at a corner stay separate.
    queue.push_back({q.X + 1, q.Y});
    queue.push_back({q.X - 1, q.Y});
    queue.push_back({q.X, q.Y + 1});
    queue.push_back({q.X, q.Y - 1});
  }
}

// Reads ignore the clip. Without a raster, or outside it, the answer is clNone.
TColor TCanvas::GetPixel(int x, int y) {
  TPixelBuffer* img = FBackend->Raster();
  if (!img) return clNone;
  int px = x + FState->origin.X, py = y + FState->origin.Y;
  if (!img->Contains(px, py)) return clNone;
  return PixelToColor(img->At(px, py));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  // A raster is written directly, without a paint scope, so origin and clip have to be applied by
  // hand here.
  if (TPixelBuffer* img = FBackend->Raster()) {
    int px = x + FState->origin.X, py = y + FState->origin.Y;
    if (!img->Contains(px, py) || (FState->clip && !FState->clip->Contains({px, py}))) return;
    img->At(px, py) = ColorToPixel(c);
    return;
  }
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Pixels({{x, y}}, c, pmCopy);
}

void TCanvas::Draw(int x, int y, TGraphic* g) {
  if (!g || g->GetEmpty()) return;
  g->Draw(this, Bounds(x, y, g->GetWidth(), g->GetHeight()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* g) {
  if (!g || g->GetEmpty()) return;
  g->Draw(this, r);
}

void TCanvas::DrawPixels(const TRect& r, const TPixelBuffer& pixels, TCopyMode mode) {
  if (pixels.Empty()) return;
  TPaintScope p(*FBackend, *FState);
  if (p) FBackend->Blit(r, pixels, Rect(0, 0, pixels.Width, pixels.Height), mode);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* src, const TRect& source) {
  TPixelBuffer* from = src ? src->FBackend->Raster() : nullptr;
  if (!from) return;
  // The source rectangle is in the source canvas's logical coordinates; dest is shifted later by
  // this canvas's own origin.
  TRect part = source;
  OffsetRect(part, src->FState->origin.X, src->FState->origin.Y);
  // The pixels are copied out before drawing, so a canvas can be copied onto itself with
  // overlapping rectangles.
  DrawPixels(dest, from->Copy(part), CopyMode);
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bmp, const TRect& source, TColor transparent) {
  if (!bmp || bmp->GetEmpty()) return;
  TPixelBuffer part = bmp->Image().Copy(source);
  // The key colour is cleared in the copied part, so the bitmap keeps its pixels.
  part.MakeTransparent(transparent);
  DrawPixels(dest, part, CopyMode);
}

// Answers in logical coordinates: a device clip of (10,10)-(50,50) with origin (10,10) is reported
// as (0,0)-(40,40). For a clip of several pieces this is the box around them.
TRect TCanvas::GetClipRect() {
  TRect r = FState->clip ? FState->clip->Bounds() : DeviceRegion(*FBackend).Bounds();
  OffsetRect(r, -FState->origin.X, -FState->origin.Y);
  return r;
}

void TCanvas::IntersectClipRect(const TRect& r) {
  // With no clip set, the whole device is the starting region. The result is kept in device
  // coordinates, so moving the origin later doesn't move the clip.
  TRegion cur = FState->clip ? *FState->clip : DeviceRegion(*FBackend);
  TRect d = r;
  OffsetRect(d, FState->origin.X, FState->origin.Y);
  cur.Intersect(d);
  FState->clip = std::move(cur);
}

void TCanvas::ExcludeClipRect(const TRect& r) {
  TRegion cur = FState->clip ? *FState->clip : DeviceRegion(*FBackend);
  TRect d = r;
  OffsetRect(d, FState->origin.X, FState->origin.Y);
  cur.Subtract(d);
  FState->clip = std::move(cur);
}

// Saves clip and origin, not pen, brush or font. The result is the depth of the stack, counted
// from 1, for use with RestoreDC.
int TCanvas::SaveDC() {
  FState->saved.push_back({FState->clip, FState->origin});
  return int(FState->saved.size());
}

void TCanvas::RestoreDC(int saved) {
  auto& st = FState->saved;
  if (st.empty()) return;
  // A negative number means the latest save. After three saves, RestoreDC(2) restores entry 1 of
  // the vector and drops it and the one after, leaving one; 0 or a number too high does nothing.
  size_t index = saved < 0 ? st.size() - 1 : size_t(saved - 1);
  if (saved == 0 || index >= st.size()) return;
  FState->clip = st[index].clip;
  FState->origin = st[index].origin;
  st.resize(index);
}

void TCanvas::SetOrigin(TPoint p) { FState->origin = p; }
TPoint TCanvas::GetOrigin() const { return FState->origin; }

void BindCanvas(TCanvas* Canvas, void* DC, TPoint Origin, const TRect* Clip) {
  // The back end must be set first, because SetBackend clears the origin and clip that the next
  // call puts in place.
  Canvas->SetBackend(CreatePainterBackend(DC));
  Canvas->ResetDeviceState(Origin, Clip);
}

void UnbindCanvas(TCanvas* Canvas) { Canvas->SetBackend(nullptr); }

// Draws width nested rings and leaves rect as the room inside them: (0,0)-(10,10) with width 1
// comes back as (1,1)-(9,9). The caller's pen is restored at the end.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  TPen saved;
  saved.Assign(canvas->Pen());
  canvas->Pen().SetWidth(1);
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetMode(pmCopy);
  // The lines run through the last pixels inside, so the exclusive edges are pulled in by one here
  // and put back after the loop.
  rect.Bottom -= 1;
  rect.Right -= 1;
  while (width-- > 0) {
    canvas->Pen().SetColor(topColor);
    canvas->Polyline({{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}});
    canvas->Pen().SetColor(bottomColor);
    // The end lies one pixel past the left corner because a line leaves out its last point. The
    // bottom colour so covers both corners where the two colours meet.
    canvas->Polyline({{rect.Right, rect.Top}, {rect.Right, rect.Bottom}, {rect.Left - 1, rect.Bottom}});
    InflateRect(rect, -1, -1);
  }
  rect.Bottom += 1;
  rect.Right += 1;
  canvas->Pen().Assign(saved);
}

bool DrawEdge(TCanvas* canvas, TRect& rect, UINT edge, UINT flags) {
  // Outer and inner rings: top-left and bottom-right colours of each.
  struct Ring {
    TColor tl, br;
    bool on;
  };
  bool soft = flags & BF_SOFT;
  Ring outer{clNone, clNone, false}, inner{clNone, clNone, false};
  // When flags for both raised and sunken are given for one ring, the later test wins, so sunken
  // replaces raised.
  if (edge & BDR_RAISEDOUTER) outer = {soft ? clBtnHighlight : cl3DLight, cl3DDkShadow, true};
  if (edge & BDR_SUNKENOUTER) outer = {clBtnShadow, clBtnHighlight, true};
  if (edge & BDR_RAISEDINNER) inner = {soft ? cl3DLight : clBtnHighlight, clBtnShadow, true};
  if (edge & BDR_SUNKENINNER) inner = {cl3DDkShadow, cl3DLight, true};
  if (flags & (BF_FLAT | BF_MONO)) {
    TColor c = (flags & BF_MONO) ? clWindowFrame : clBtnShadow;
    // Flat and mono change the colours of rings already chosen; they don't switch a ring on.
    if (outer.on) outer = {c, c, true};
    if (inner.on) inner = {(flags & BF_MONO) ? clWindow : clBtnFace, (flags & BF_MONO) ? clWindow : clBtnFace, true};
  }
  TRect r = rect;
  TBrush saved;
  saved.Assign(canvas->Brush());
  // Draws one ring and then shrinks r, but just on the sides that were asked for, so the next ring
  // and the middle fit inside. Two rings on all sides turn (0,0)-(20,20) into (2,2)-(18,18).
  auto ring = [&](const Ring& g) {
    if (!g.on) return;
    canvas->Brush().SetColor(g.tl);
    if (flags & BF_LEFT) canvas->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    if (flags & BF_TOP) canvas->FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    canvas->Brush().SetColor(g.br);
    if (flags & BF_RIGHT) canvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    if (flags & BF_BOTTOM) canvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
    if (flags & BF_LEFT) r.Left++;
    if (flags & BF_TOP) r.Top++;
    if (flags & BF_RIGHT) r.Right--;
    if (flags & BF_BOTTOM) r.Bottom--;
  };
  ring(outer);
  ring(inner);
  if (flags & BF_MIDDLE) {
    canvas->Brush().SetColor((flags & BF_MONO) ? clWindow : clBtnFace);
    canvas->FillRect(r);
  }
  canvas->Brush().Assign(saved);
  // Without BF_ADJUST the caller's rectangle is left as it was.
  if (flags & BF_ADJUST) rect = r;
  return true;
}
