// Private to qt/: graphics values of the component side as Qt's, and back.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>

#include "ui/canvasbackend.h"

QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
QFont ToQFont(const TFont& f);
QRect ToQRect(const TRect& r); // Right/Bottom exclusive to QRect
TRect FromQRect(const QRect& r);
// A copy of a bitmap's pixels as an image, and an image's pixels into a bitmap's.
QImage ToQImage(const TPixelBuffer& pixels);
void FromQImage(const QImage& image, TPixelBuffer& pixels);
