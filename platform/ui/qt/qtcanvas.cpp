// The canvas back end over QPainter: on a bitmap's pixels, on a painter the window system
// opened (paint messages, printer pages), or with no target for measuring. Pen, brush and
// raster mode become the painter's; thin pens are set pixel by pixel with the dash lengths
// of the classic device.
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "qtgraphics.h"
#include "uiprivate.h"

// Each operation on a target runs as Begin, drawing calls, End. Begin gets a painter from the
// subclass's Open and applies clip and origin; the drawing calls use that painter unchecked, so
// they may follow only a Begin that returned true. The subclasses differ in where the painter
// comes from and how it is given back, and other code obtains them through the Create functions at
// the end. Measuring needs no painter: it shares the FontOf cache with text output, so text is
// drawn in the very font it was measured with.
QColor ToQColor(TColor c) {
  TColor v = ColorToRGB(c);
  return QColor(GetRValue(v), GetGValue(v), GetBValue(v));
}
// Alpha is dropped, since a TColor made by RGB has no place for it.
TColor FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
// Uses left + width because QRect::right() is the last pixel inside: a QRect 10 wide at 0 has
// right() 9, while Right must be 10.
TRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// A negative height gives the character size in pixels directly, a positive one is converted from
// the cell height, and zero takes the default point size at screen resolution.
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
    // Measured at 100 pixels to get the ratio of cell to character size. If the cell is 117 there,
    // a height of 20 gives 20 * 100 / 117 = 17. The lower bounds of 1 prevent a division by zero
    // and a pixel size that Qt rejects.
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

namespace {
// Both formats take 32 bits a pixel, which the line length of Width * 4 relies on.
QImage::Format FormatOf(const TPixelBuffer& p) { return p.Alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32; }

// The pixels seen as an image without a copy (read only).
QImage View(const TPixelBuffer& p) {
  // The image borrows the buffer's memory, so it must not outlive the buffer or a change of its
  // size.
  if (p.Empty()) return QImage();
  return QImage(reinterpret_cast<const uchar*>(p.Pixels.data()), p.Width, p.Height, p.Width * 4, FormatOf(p));
}
} // namespace

// The copy owns its pixels and can outlive the buffer.
QImage ToQImage(const TPixelBuffer& pixels) { return View(pixels).copy(); }

void FromQImage(const QImage& image, TPixelBuffer& pixels) {
  if (image.isNull()) {
    pixels.Clear();
    return;
  }
  bool alpha = image.hasAlphaChannel();
  // Conversion to a 32-bit format comes first, so that each line can be read as uint32_t pixels
  // below.
  QImage img = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  pixels.Reset(img.width(), img.height(), alpha, 0);
  for (int y = 0; y < img.height(); ++y) {
    // Finding each line through constScanLine leaves the row layout to Qt, while the buffer holds
    // its rows without gaps.
    auto line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
    std::copy(line, line + img.width(), pixels.Pixels.begin() + ptrdiff_t(y) * img.width());
  }
}

namespace {

// Fonts and their metrics by what the canvas font holds: measuring runs often.
struct FontEntry {
  QFont font;
  QFontMetrics metrics;
};
// The reference is good only until a later call empties the cache, so callers use it at once and
// do not store it. Colour is not part of the key; GlyphRun sets it on the painter.
const FontEntry& FontOf(const TFont& f) {
  static std::unordered_map<std::string, std::unique_ptr<FontEntry>> cache;
  // The zero bytes keep fields apart, so a name ending in a digit cannot run into the height and
  // match another font.
  std::string key = f.GetName() + '\0' + std::to_string(f.GetHeight()) + '\0' + std::to_string(f.GetStyle().Bits()) +
                    '\0' + std::to_string(int(f.GetPitch()));
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  // Dropping everything bounds the memory without tracking use; the fonts still needed are built
  // again on demand.
  if (cache.size() > 256) cache.clear();
  QFont q = ToQFont(f);
  auto e = std::make_unique<FontEntry>(FontEntry{q, QFontMetrics(q)});
  return *cache.emplace(key, std::move(e)).first->second;
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Sets the composition mode and may replace the colour. A false result means the caller must draw
// nothing.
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
    // In these names "PenNot" inverts the destination and "NotPen" inverts the pen.
    case pmMergePenNot: cm = CM::RasterOp_SourceOrNotDestination; break;
    case pmMaskPenNot: cm = CM::RasterOp_SourceAndNotDestination; break;
    case pmMergeNotPen: cm = CM::RasterOp_NotSourceOrDestination; break;
    case pmMaskNotPen: cm = CM::RasterOp_NotSourceAndDestination; break;
    case pmMerge: cm = CM::RasterOp_SourceOrDestination; break;
    // Neither pen nor screen: NOT (S OR D) equals NOT S AND NOT D, the form Qt offers. pmNotMask
    // is turned round in the same way.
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
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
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
  // Tested before the bitmap, so a clear brush paints nothing even when it holds one. Otherwise a
  // non-empty bitmap takes precedence over style and colour.
  if (b.GetStyle() == bsClear) return QBrush(Qt::NoBrush);
  if (b.GetBitmap() && !b.GetBitmap()->GetEmpty()) return QBrush(ToQImage(b.GetBitmap()->Image()));
  // Indexed by the brush style, so the order must follow the TBrushStyle values.
  static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                          Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(color, styles[b.GetStyle()]);
}

// Sets pen, brush and raster mode; false when the mode draws nothing.
bool Prepare(QPainter& p, const TPen& pen, const TBrush* brush) {
  QColor pc = ToQColor(pen.GetColor());
  if (!ApplyMode(p, pen.GetMode(), pc)) return false;
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(MakePen(pen, pc));
  if (brush) {
    QColor bc = ToQColor(brush->GetColor());
    // ApplyMode changed only the pen's colour; black and white modes have to force the fill as
    // well.
    if (pen.GetMode() == pmBlack) bc = Qt::black;
    if (pen.GetMode() == pmWhite) bc = Qt::white;
    p.setBrush(MakeBrush(*brush, bc));
  } else {
    p.setBrush(Qt::NoBrush);
  }
  return true;
}

// Pixels of a one-pixel line from a to b, end point left out, with the pen's dash
// pattern applied (lengths of the classic device: dash 18/6, dot 3/3, ...).
void ThinLine(QPolygon& out, QPoint a, QPoint b, TPenStyle style, int& phase) {
  // Indexed by pen style, with lengths alternating between drawn and skipped. For the dot pattern
  // 3, 3, step 7 reduces to 1 and is drawn, while step 4 falls in the gap.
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
  // Bresenham's line with dy kept negative, so one error term serves both axes and all directions.
  // From (0,0) to (3,1) it sets (0,0), (1,0) and (2,1). Equal end points set nothing.
  int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
  int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
  int err = dx + dy, x = a.x(), y = a.y();
  while (x != b.x() || y != b.y()) {
    // The phase advances over gaps too, and being a reference it carries the pattern on into the
    // next segment.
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

// Dashed and dotted pens count as thin at any width, in step with MakePen, which gives them width
// 0.
bool IsThin(const TPen& pen) {
  return pen.GetWidth() <= 1 || (pen.GetStyle() >= psDash && pen.GetStyle() <= psDashDotDot);
}

// The painter's side of every target: begin and end an operation, and draw.
class TQtBackend : public TCanvasBackend {
 public:
  bool Begin(const TRegion* Clip, TPoint Origin) override {
    FPainter = Open();
    if (!FPainter) return false;
    if (Clip) {
      QRegion r;
      for (const TRect& rc : Clip->Rects()) r += ToQRect(rc);
      // A borrowed painter may already be clipped to the area being repainted; intersecting keeps
      // drawing inside it. Our own painter has no such clip to respect.
      FPainter->setClipRegion(r, Borrowed() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    // Must follow the clip: Qt reads a clip region in the coordinates current at the call, and
    // this one is in device coordinates.
    FPainter->translate(Origin.X, Origin.Y);
    return true;
  }
  void End() override {
    // The test makes End harmless after a Begin that failed.
    if (FPainter) Close();
    FPainter = nullptr;
  }

  void FillRect(const TRect& R, const TBrush& Brush) override {
    FPainter->fillRect(ToQRect(R), MakeBrush(Brush, ToQColor(Brush.GetColor())));
  }

  void Figure(const TFigure& F, const TPen& Pen, const TBrush& Brush) override {
    QPainter& p = *FPainter;
    // An arc is an open line, so it is prepared without a brush.
    const bool filled = F.Kind != TFigureKind::Arc;
    if (!Prepare(p, Pen, filled ? &Brush : nullptr)) return;
    QRect r = ToQRect(F.Frame);
    switch (F.Kind) {
      case TFigureKind::Rectangle:
        // Without a pen the filled area is one pixel smaller each way.
        if (Pen.GetStyle() == psClear) {
          if (Brush.GetStyle() != bsClear) p.fillRect(r, p.brush());
          return;
        }
        // With a one-pixel pen drawRect covers one pixel more each way than the rectangle's size:
        // 10 by 10 becomes 11 by 11, where fillRect covers exactly 10 by 10.
        p.drawRect(r);
        return;
      case TFigureKind::Ellipse: p.drawEllipse(r); return;
      case TFigureKind::RoundRect:
        // The corner sizes are whole ellipse diameters; Qt wants radii.
        p.drawRoundedRect(r, F.CornerWidth / 2.0, F.CornerHeight / 2.0, Qt::AbsoluteSize);
        return;
      // Angles pass through unchanged, so the figure must carry them in Qt's unit, sixteenths of a
      // degree counted anticlockwise.
      case TFigureKind::Arc: p.drawArc(r, F.StartAngle, F.SpanAngle); return;
      case TFigureKind::Chord: p.drawChord(r, F.StartAngle, F.SpanAngle); return;
      case TFigureKind::Pie: p.drawPie(r, F.StartAngle, F.SpanAngle); return;
    }
  }

  void Polygon(const std::vector<TPoint>& Points, const TPen& Pen, const TBrush& Brush) override {
    if (!Prepare(*FPainter, Pen, &Brush)) return;
    QPolygon poly;
    for (auto& pt : Points) poly << QPoint(pt.X, pt.Y);
    // With the odd-even rule, areas that the outline encloses twice stay unfilled, such as the
    // middle of a five-pointed star.
    FPainter->drawPolygon(poly, Qt::OddEvenFill);
  }

  void Polyline(const std::vector<TPoint>& Points, const TPen& Pen) override {
    QPainter& p = *FPainter;
    if (!Prepare(p, Pen, nullptr) || Pen.GetStyle() == psClear) return;
    // Segment by segment, so each joint is drawn once and the last point not at all.
    if (IsThin(Pen)) {
      QPolygon dots;
      // Lives outside the loop so that dashes run on across the joints.
      int phase = 0;
      for (size_t i = 1; i < Points.size(); ++i)
        ThinLine(dots, QPoint(Points[i - 1].X, Points[i - 1].Y), QPoint(Points[i].X, Points[i].Y), Pen.GetStyle(),
                 phase);
      // The dots already contain the dash pattern, so the pen must be solid. Setting each joint
      // once matters in pmXor, where a second drawing would cancel the first.
      QPen q = p.pen();
      q.setStyle(Qt::SolidLine);
      q.setWidth(0);
      p.setPen(q);
      p.drawPoints(dots);
      return;
    }
    // Segments of no length are skipped; the round caps of a wide pen would turn them into dots.
    for (size_t i = 1; i < Points.size(); ++i)
      if (!(Points[i - 1] == Points[i]))
        p.drawLine(QPoint(Points[i - 1].X, Points[i - 1].Y), QPoint(Points[i].X, Points[i].Y));
  }

  void Pixels(const std::vector<TPoint>& Points, TColor Color, TPenMode Mode) override {
    QColor c = ToQColor(Color);
    if (!ApplyMode(*FPainter, Mode, c)) return;
    // Set after ApplyMode, which may have replaced the colour.
    FPainter->setPen(c);
    QPolygon dots;
    for (auto& pt : Points) dots << QPoint(pt.X, pt.Y);
    FPainter->drawPoints(dots);
  }

  void GlyphRun(TPoint Origin, const std::string& Text, const TFont& Font) override {
    FPainter->setFont(FontOf(Font).font);
    FPainter->setPen(ToQColor(Font.GetColor()));
    // Origin is the left end of the baseline, not the top of the text.
    FPainter->drawText(QPoint(Origin.X, Origin.Y), Q(Text));
  }

  void Blit(const TRect& Dest, const TPixelBuffer& Src, const TRect& SrcRect, TCopyMode Mode) override {
    QPainter& p = *FPainter;
    using CM = QPainter::CompositionMode;
    switch (Mode) {
      case cmSrcPaint: p.setCompositionMode(CM::RasterOp_SourceOrDestination); break;
      case cmSrcAnd: p.setCompositionMode(CM::RasterOp_SourceAndDestination); break;
      case cmSrcInvert: p.setCompositionMode(CM::RasterOp_SourceXorDestination); break;
      case cmNotSrcCopy: p.setCompositionMode(CM::RasterOp_NotSource); break;
      case cmDstInvert:
        p.setCompositionMode(CM::RasterOp_NotDestination);
        // Here the source is ignored: the fill colour has no effect and only starts the inversion
        // of the destination.
        p.fillRect(ToQRect(Dest), Qt::black);
        return;
      case cmBlackness: p.fillRect(ToQRect(Dest), Qt::black); return;
      case cmWhiteness: p.fillRect(ToQRect(Dest), Qt::white); return;
      default: break;
    }
    // Stretching picks existing pixels and does not blend neighbours into new colours.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(ToQRect(Dest), View(Src), ToQRect(SrcRect));
  }

  TFontMeasures Measures(const TFont& Font) override {
    const FontEntry& e = FontOf(Font);
    TFontMeasures m;
    m.Ascent = e.metrics.ascent();
    m.Descent = e.metrics.descent();
    m.Leading = e.metrics.leading();
    m.AveCharWidth = e.metrics.averageCharWidth();
    m.MaxCharWidth = e.metrics.maxWidth();
    // ToQFont sets a pixel size on each path, so this is a real size and not the -1 Qt gives for
    // fonts sized in points.
    m.EmHeight = e.font.pixelSize();
    return m;
  }
  int Advance(const std::string& Text, const TFont& Font) override {
    return FontOf(Font).metrics.horizontalAdvance(Q(Text));
  }

 protected:
  // Null makes Begin fail, and Close is then not called. Borrowed tells Begin whether an existing
  // clip must be kept.
  virtual QPainter* Open() = 0;
  virtual void Close() = 0;
  virtual bool Borrowed() const = 0;
  QPainter* FPainter = nullptr;
};

// No target: measures only.
class TScreenBackend : public TQtBackend {
 public:
  bool Ready() const override { return false; }
  TSize DeviceSize() const override { return {0, 0}; }

 protected:
  QPainter* Open() override { return nullptr; }
  void Close() override {}
  bool Borrowed() const override { return false; }
};

// A bitmap's pixels, painted through an image over them for each operation.
class TRasterBackend : public TQtBackend {
 public:
  // Keeps a reference, so the buffer must outlive the back end.
  explicit TRasterBackend(TPixelBuffer& Pixels) : FPixels(Pixels) {}
  bool Ready() const override { return true; }
  TSize DeviceSize() const override { return {FPixels.Width, FPixels.Height}; }
  TPixelBuffer* Raster() override { return &FPixels; }

 protected:
  QPainter* Open() override {
    if (FPixels.Empty()) return nullptr;
    // Built anew for each operation, so a buffer resized in between is picked up with its new
    // address and size.
    FImage = QImage(reinterpret_cast<uchar*>(FPixels.Pixels.data()), FPixels.Width, FPixels.Height, FPixels.Width * 4,
                    FormatOf(FPixels));
    if (!FOwn.begin(&FImage)) return nullptr;
    return &FOwn;
  }
  void Close() override {
    // The painter has to end before its image is replaced, as Qt requires the device to outlive
    // the painting.
    FOwn.end();
    FImage = QImage();
  }
  bool Borrowed() const override { return false; }

 private:
  TPixelBuffer& FPixels;
  QImage FImage;
  QPainter FOwn;
};

// A painter the window system opened; each operation leaves its state as it found it.
class TPainterBackend : public TQtBackend {
 public:
  explicit TPainterBackend(QPainter* Painter) : FTarget(Painter) {}
  bool Ready() const override { return FTarget != nullptr; }
  TSize DeviceSize() const override {
    if (!FTarget || !FTarget->device()) return {0, 0};
    return {FTarget->device()->width(), FTarget->device()->height()};
  }

 protected:
  QPainter* Open() override {
    if (!FTarget) return nullptr;
    // Paired with the restore in Close, which also undoes the clip and translation set by Begin.
    FTarget->save();
    return FTarget;
  }
  void Close() override { FTarget->restore(); }
  bool Borrowed() const override { return true; }

 private:
  // Not owned; whoever opened the painter also ends it.
  QPainter* FTarget;
};

} // namespace

std::unique_ptr<TCanvasBackend> CreateScreenBackend() { return std::make_unique<TScreenBackend>(); }
std::unique_ptr<TCanvasBackend> CreateRasterBackend(TPixelBuffer& Pixels) {
  return std::make_unique<TRasterBackend>(Pixels);
}
// DC must point to a QPainter, as the cast cannot check it. A null one gives a back end that is
// never ready and whose Begin fails.
std::unique_ptr<TCanvasBackend> CreatePainterBackend(void* DC) {
  return std::make_unique<TPainterBackend>(static_cast<QPainter*>(DC));
}
