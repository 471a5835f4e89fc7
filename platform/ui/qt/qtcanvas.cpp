// The canvas over QPainter. Each operation opens a painter on the target image
// (or uses the painter of the paint message), applies clip, origin, pen, brush and
// raster mode, and draws with the edge rules of the original device context.
#include <QFontMetrics>
#include <QPainterPath>
#include <cmath>
#include <deque>

#include "canvasimpl.h"

QColor ToQColor(TColor c) {
  TColor v = ColorToRGB(c);
  return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}
TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

QFont ToQFont(const TFont& f) {
  QFont q(QString::fromStdString(f.GetName()));
  q.setStyleStrategy(QFont::NoSubpixelAntialias);
  q.setHintingPreference(QFont::PreferFullHinting);
  int h = f.GetHeight();
  if (h < 0) {
    q.setPixelSize(-h);
  } else if (h > 0) {
    // A positive height is the cell height (ascent + descent).
    QFont probe = q;
    probe.setPixelSize(100);
    QFontMetrics fm(probe);
    int cell = std::max(1, fm.ascent() + fm.descent());
    q.setPixelSize(std::max(1, h * 100 / cell));
  } else {
    q.setPixelSize(MulDiv(TFont::DefaultSize, ScreenPixelsPerInch, 72));
  }
  auto st = f.GetStyle();
  q.setBold(st.Contains(fsBold));
  q.setItalic(st.Contains(fsItalic));
  q.setUnderline(st.Contains(fsUnderline));
  q.setStrikeOut(st.Contains(fsStrikeOut));
  if (f.GetPitch() == fpFixed) q.setFixedPitch(true);
  return q;
}

QSize TCanvasState::deviceSize() const {
  if (image) return image->size();
  if (painter && painter->device()) return QSize(painter->device()->width(), painter->device()->height());
  return QSize();
}

TCanvasPainter::TCanvasPainter(TCanvas* c) {
  TCanvasState& s = c->State();
  if (s.painter) {
    p = s.painter;
    borrowed = true;
    p->save();
  } else if (s.image && !s.image->isNull()) {
    own.begin(s.image);
    p = &own;
  } else {
    return;
  }
  if (s.clip) p->setClipRegion(*s.clip, borrowed ? Qt::IntersectClip : Qt::ReplaceClip);
  p->translate(s.origin);
}

TCanvasPainter::~TCanvasPainter() {
  if (!p) return;
  if (borrowed)
    p->restore();
  else
    own.end();
}

namespace {

bool ApplyMode(QPainter& p, TPenMode mode, QColor& color) {
  using CM = QPainter::CompositionMode;
  CM cm = CM::CompositionMode_SourceOver;
  switch (mode) {
    case pmNop: return false;
    case pmBlack: color = Qt::black; break;
    case pmWhite: color = Qt::white; break;
    case pmNot: cm = CM::RasterOp_NotDestination; break;
    case pmCopy: break;
    case pmNotCopy: cm = CM::RasterOp_NotSource; break;
    case pmMergePenNot: cm = CM::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: cm = CM::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: cm = CM::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: cm = CM::RasterOp_NotSourceAndDestination; break;
    case pmMerge: cm = CM::RasterOp_SourceOrDestination; break;
    case pmNotMerge: cm = CM::RasterOp_NotSourceAndNotDestination; break;
    case pmMask: cm = CM::RasterOp_SourceAndDestination; break;
    case pmNotMask: cm = CM::RasterOp_NotSourceOrNotDestination; break;
    case pmXor: cm = CM::RasterOp_SourceXorDestination; break;
    case pmNotXor: cm = CM::RasterOp_NotSourceXorDestination; break;
  }
  p.setCompositionMode(cm);
  return true;
}

QPen MakePen(const TPen& pen, QColor color) {
  if (pen.GetStyle() == psClear) return QPen(Qt::NoPen);
  QPen q(color);
  q.setWidth(pen.GetWidth() <= 1 ? 0 : pen.GetWidth());
  q.setCapStyle(pen.GetWidth() <= 1 ? Qt::FlatCap : Qt::RoundCap);
  q.setJoinStyle(pen.GetWidth() <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
  // Styled pens are one pixel wide, as on the original device.
  switch (pen.GetStyle()) {
    case psDash:
      q.setStyle(Qt::DashLine);
      q.setWidth(0);
      break;
    case psDot:
      q.setStyle(Qt::DotLine);
      q.setWidth(0);
      break;
    case psDashDot:
      q.setStyle(Qt::DashDotLine);
      q.setWidth(0);
      break;
    case psDashDotDot:
      q.setStyle(Qt::DashDotDotLine);
      q.setWidth(0);
      break;
    default: break;
  }
  return q;
}

QBrush MakeBrush(const TBrush& b, QColor color) {
  if (b.GetStyle() == bsClear) return QBrush(Qt::NoBrush);
  if (b.GetBitmap() && !b.GetBitmap()->GetEmpty()) return QBrush(b.GetBitmap()->Image().img);
  static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                          Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(color, styles[b.GetStyle()]);
}

// Sets pen, brush and raster mode; false when the mode draws nothing.
bool Prepare(QPainter& p, TCanvas* c, bool withBrush) {
  QColor pc = ToQColor(c->Pen().GetColor());
  if (!ApplyMode(p, c->Pen().GetMode(), pc)) return false;
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(MakePen(c->Pen(), pc));
  if (withBrush) {
    QColor bc = ToQColor(c->Brush().GetColor());
    if (c->Pen().GetMode() == pmBlack) bc = Qt::black;
    if (c->Pen().GetMode() == pmWhite) bc = Qt::white;
    p.setBrush(MakeBrush(c->Brush(), bc));
  } else {
    p.setBrush(Qt::NoBrush);
  }
  return true;
}

// The rectangle a figure with corners (x1,y1)-(x2,y2) outlines: right and bottom edge left out.
QRect FigureRect(TCanvas* c, int x1, int y1, int x2, int y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  QRect r(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
  int w = c->Pen().GetWidth();
  if (c->Pen().GetStyle() == psInsideFrame && w > 1) r.adjust(w / 2, w / 2, -(w - 1) / 2, -(w - 1) / 2);
  return r;
}

// Pixels of a one-pixel line from a to b, end point left out, with the pen's dash
// pattern applied (lengths of the classic device: dash 18/6, dot 3/3, ...).
void ThinLine(QPolygon& out, QPoint a, QPoint b, TPenStyle style, int& phase) {
  static const std::vector<int> patterns[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
  const std::vector<int>& pat = style >= psDash && style <= psDashDotDot ? patterns[style] : patterns[0];
  int total = 0;
  for (int v : pat) total += v;
  auto on = [&](int k) {
    if (pat.empty()) return true;
    k %= total;
    for (size_t i = 0; i < pat.size(); ++i) {
      if (k < pat[i]) return i % 2 == 0;
      k -= pat[i];
    }
    return true;
  };
  int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
  int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
  int err = dx + dy, x = a.x(), y = a.y();
  while (x != b.x() || y != b.y()) {
    if (on(phase++)) out << QPoint(x, y);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

bool IsThin(const TPen& pen) {
  return pen.GetWidth() <= 1 || (pen.GetStyle() >= psDash && pen.GetStyle() <= psDashDotDot);
}

// Draws the segments of a line path with the pen; thin pens pixel by pixel.
void DrawSegments(QPainter& p, const TPen& pen, const std::vector<TPoint>& pts) {
  if (pen.GetStyle() == psClear) return;
  if (IsThin(pen)) {
    QPolygon dots;
    int phase = 0;
    for (size_t i = 1; i < pts.size(); ++i)
      ThinLine(dots, QPoint(pts[i - 1].X, pts[i - 1].Y), QPoint(pts[i].X, pts[i].Y), pen.GetStyle(), phase);
    QPen q = p.pen();
    q.setStyle(Qt::SolidLine);
    q.setWidth(0);
    p.setPen(q);
    p.drawPoints(dots);
    return;
  }
  for (size_t i = 1; i < pts.size(); ++i)
    if (!(pts[i - 1] == pts[i])) p.drawLine(QPoint(pts[i - 1].X, pts[i - 1].Y), QPoint(pts[i].X, pts[i].Y));
}

double AngleOf(QPointF center, int x, int y) { return std::atan2(-(y - center.y()), x - center.x()) * 180.0 / M_PI; }

void ArcAngles(const QRectF& r, int x3, int y3, int x4, int y4, int& start, int& span) {
  QPointF c = r.center();
  double a1 = AngleOf(c, x3, y3), a2 = AngleOf(c, x4, y4);
  double sp = a2 - a1;
  while (sp <= 0) sp += 360;
  start = int(std::lround(a1 * 16));
  span = int(std::lround(sp * 16));
}

} // namespace

TCanvas::TCanvas() : FState(std::make_unique<TCanvasState>()) {}
TCanvas::~TCanvas() = default;

bool TCanvas::HandleAllocated() const { return FState->image || FState->painter; }

void TCanvas::MoveTo(int x, int y) { FPenPos = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  TPoint from = FPenPos;
  FPenPos = {x, y};
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, false)) return;
  DrawSegments(*p, FPen, {from, FPenPos});
}

void TCanvas::Polyline(const std::vector<TPoint>& pts) {
  if (pts.empty()) return;
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, false)) return;
  // Segment by segment, so each joint is drawn once and the last point not at all.
  DrawSegments(*p, FPen, pts);
}

void TCanvas::Polygon(const std::vector<TPoint>& pts) {
  if (pts.size() < 2) return;
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, true)) return;
  QPolygon poly;
  for (auto& pt : pts) poly << QPoint(pt.X, pt.Y);
  p->drawPolygon(poly, Qt::OddEvenFill);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, true)) return;
  QRect r = FigureRect(this, x1, y1, x2, y2);
  if (FPen.GetStyle() == psClear) {
    // Without a pen the filled area is one pixel smaller each way.
    if (FBrush.GetStyle() != bsClear) p->fillRect(r, p->brush());
    return;
  }
  p->drawRect(r);
}

void TCanvas::FillRect(const TRect& r) {
  if (FBrush.GetStyle() == bsClear) return;
  TCanvasPainter p(this);
  if (!p.ok()) return;
  p->fillRect(ToQRect(r), MakeBrush(FBrush, ToQColor(FBrush.GetColor())));
}

void TCanvas::FrameRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  TCanvasPainter p(this);
  if (!p.ok()) return;
  QBrush b = MakeBrush(FBrush, ToQColor(FBrush.GetColor()));
  p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), b);
  p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), b);
  p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), b);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), b);
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  TCanvasPainter p(this);
  if (!p.ok()) return;
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p->setPen(QColor(255, 255, 255));
  // Every other pixel along the border, counted from the top-left corner.
  QPolygon dots;
  int i = 0;
  auto dot = [&](int x, int y) {
    if ((i++ & 1) == 0) dots << QPoint(x, y);
  };
  for (int x = r.Left; x < r.Right; ++x) dot(x, r.Top);
  for (int y = r.Top + 1; y < r.Bottom; ++y) dot(r.Right - 1, y);
  if (r.Bottom - 1 > r.Top)
    for (int x = r.Right - 2; x >= r.Left; --x) dot(x, r.Bottom - 1);
  if (r.Right - 1 > r.Left)
    for (int y = r.Bottom - 2; y > r.Top; --y) dot(r.Left, y);
  p->drawPoints(dots);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, true)) return;
  p->drawEllipse(FigureRect(this, x1, y1, x2, y2));
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, true)) return;
  p->drawRoundedRect(FigureRect(this, x1, y1, x2, y2), x3 / 2.0, y3 / 2.0, Qt::AbsoluteSize);
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, false)) return;
  QRect r = FigureRect(this, x1, y1, x2, y2);
  int a, s;
  ArcAngles(r, x3, y3, x4, y4, a, s);
  p->drawArc(r, a, s);
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, true)) return;
  QRect r = FigureRect(this, x1, y1, x2, y2);
  int a, s;
  ArcAngles(r, x3, y3, x4, y4, a, s);
  p->drawChord(r, a, s);
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  TCanvasPainter p(this);
  if (!p.ok() || !Prepare(*p, this, true)) return;
  QRect r = FigureRect(this, x1, y1, x2, y2);
  int a, s;
  ArcAngles(r, x3, y3, x4, y4, a, s);
  p->drawPie(r, a, s);
}

void TCanvas::FloodFill(int x, int y, TColor color, bool surface) {
  QImage* img = FState->image;
  if (!img || FBrush.GetStyle() == bsClear) return;
  int sx = x + FState->origin.x(), sy = y + FState->origin.y();
  if (!img->rect().contains(sx, sy)) return;
  QRgb target = ToQColor(color).rgb() | 0xFF000000u;
  QRgb fill = ToQColor(FBrush.GetColor()).rgb() | 0xFF000000u;
  auto inside = [&](int px, int py) {
    if (FState->clip && !FState->clip->contains(QPoint(px, py))) return false;
    QRgb v = img->pixel(px, py) | 0xFF000000u;
    return surface ? v == target : v != target;
  };
  if (!inside(sx, sy) || (img->pixel(sx, sy) | 0xFF000000u) == fill) return;
  std::vector<uint8_t> seen(size_t(img->width()) * img->height(), 0);
  std::deque<QPoint> queue{QPoint(sx, sy)};
  while (!queue.empty()) {
    QPoint q = queue.front();
    queue.pop_front();
    if (!img->rect().contains(q)) continue;
    size_t k = size_t(q.y()) * img->width() + q.x();
    if (seen[k] || !inside(q.x(), q.y())) continue;
    seen[k] = 1;
    img->setPixel(q, fill);
    queue.push_back(q + QPoint(1, 0));
    queue.push_back(q + QPoint(-1, 0));
    queue.push_back(q + QPoint(0, 1));
    queue.push_back(q + QPoint(0, -1));
  }
}

TColor TCanvas::GetPixel(int x, int y) {
  QImage* img = FState->image;
  if (!img) return clNone;
  QPoint q(x + FState->origin.x(), y + FState->origin.y());
  if (!img->rect().contains(q)) return clNone;
  return FromQColor(QColor(img->pixel(q)));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  QImage* img = FState->image;
  QPoint q(x + FState->origin.x(), y + FState->origin.y());
  if (img) {
    if (!img->rect().contains(q) || (FState->clip && !FState->clip->contains(q))) return;
    img->setPixel(q, ToQColor(c).rgb());
    return;
  }
  TCanvasPainter p(this);
  if (p.ok()) {
    p->setPen(ToQColor(c));
    p->drawPoint(x, y);
  }
}

TRect TCanvas::GetClipRect() {
  QRect r = FState->clip ? FState->clip->boundingRect() : QRect(QPoint(0, 0), FState->deviceSize());
  return FromQRect(r.translated(-FState->origin));
}

void TCanvas::IntersectClipRect(const TRect& r) {
  QRegion cur = FState->clip ? *FState->clip : QRegion(QRect(QPoint(0, 0), FState->deviceSize()));
  FState->clip = cur.intersected(ToQRect(r).translated(FState->origin));
}

void TCanvas::ExcludeClipRect(const TRect& r) {
  QRegion cur = FState->clip ? *FState->clip : QRegion(QRect(QPoint(0, 0), FState->deviceSize()));
  FState->clip = cur.subtracted(ToQRect(r).translated(FState->origin));
}

int TCanvas::SaveDC() {
  FState->saved.push_back({FState->clip, FState->origin});
  return int(FState->saved.size());
}

void TCanvas::RestoreDC(int saved) {
  auto& st = FState->saved;
  if (st.empty()) return;
  size_t index = saved < 0 ? st.size() - 1 : size_t(saved - 1);
  if (saved == 0 || index >= st.size()) return;
  FState->clip = st[index].clip;
  FState->origin = st[index].origin;
  st.resize(index);
}

void TCanvas::SetOrigin(TPoint p) { FState->origin = QPoint(p.X, p.Y); }
TPoint TCanvas::GetOrigin() const { return {FState->origin.x(), FState->origin.y()}; }

void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  TPen saved;
  saved.Assign(canvas->Pen());
  canvas->Pen().SetWidth(1);
  canvas->Pen().SetStyle(psSolid);
  canvas->Pen().SetMode(pmCopy);
  rect.Bottom -= 1;
  rect.Right -= 1;
  while (width-- > 0) {
    canvas->Pen().SetColor(topColor);
    canvas->Polyline({{rect.Left, rect.Bottom}, {rect.Left, rect.Top}, {rect.Right, rect.Top}});
    canvas->Pen().SetColor(bottomColor);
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
  if (edge & BDR_RAISEDOUTER) outer = {soft ? clBtnHighlight : cl3DLight, cl3DDkShadow, true};
  if (edge & BDR_SUNKENOUTER) outer = {clBtnShadow, clBtnHighlight, true};
  if (edge & BDR_RAISEDINNER) inner = {soft ? cl3DLight : clBtnHighlight, clBtnShadow, true};
  if (edge & BDR_SUNKENINNER) inner = {cl3DDkShadow, cl3DLight, true};
  if (flags & (BF_FLAT | BF_MONO)) {
    TColor c = (flags & BF_MONO) ? clWindowFrame : clBtnShadow;
    if (outer.on) outer = {c, c, true};
    if (inner.on) inner = {(flags & BF_MONO) ? clWindow : clBtnFace, (flags & BF_MONO) ? clWindow : clBtnFace, true};
  }
  TRect r = rect;
  TBrush saved;
  saved.Assign(canvas->Brush());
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
  if (flags & BF_ADJUST) rect = r;
  return true;
}
