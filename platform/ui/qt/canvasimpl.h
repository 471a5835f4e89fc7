// Private: what stands behind a canvas and a bitmap.
#pragma once
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <optional>
#include <vector>

#include "ui/graphics.h"

struct TBitmapImage {
  QImage img;
};

struct TCanvasState {
  // Target: an image painted with a painter of our own for each operation, or a
  // painter that the window system opened for a paint message.
  QImage* image = nullptr;
  QPainter* painter = nullptr;
  std::optional<QRegion> clip; // in device coordinates
  QPoint origin;
  struct Saved {
    std::optional<QRegion> clip;
    QPoint origin;
  };
  std::vector<Saved> saved;
  QSize deviceSize() const;
};

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
QFont ToQFont(const TFont& f);
QRect ToQRect(const TRect& r); // Right/Bottom exclusive to QRect
TRect FromQRect(const QRect& r);
// A painter for one operation on the canvas, with clip and origin applied.
class TCanvasPainter {
 public:
  explicit TCanvasPainter(TCanvas* c);
  ~TCanvasPainter();
  QPainter* operator->() { return p; }
  QPainter& operator*() { return *p; }
  bool ok() const { return p != nullptr; }

 private:
  QPainter own;
  QPainter* p = nullptr;
  bool borrowed = false;
};
