// What a canvas asks of the device it paints on. The canvas (graphics.h) keeps the drawing
// rules: edges, clipping, origin, text layout, picture formats. A back end only puts
// pixels, glyphs and figures where it is told, and measures text in a font. The screen
// and bitmap back end sits over Qt (qt/); a page display list, a metafile writer or a
// printer is another back end of this same interface.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/graphics.h"

// Pixels of a bitmap: rows top down, each pixel 0xAARRGGBB. Without Alpha every
// pixel's alpha byte is 0xFF.
struct TPixelBuffer {
  int Width = 0, Height = 0;
  bool Alpha = false;
  std::vector<uint32_t> Pixels;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  void Reset(int W, int H, bool WithAlpha, uint32_t Fill);
  void Clear() { *this = TPixelBuffer(); }
  uint32_t At(int X, int Y) const { return Pixels[size_t(Y) * size_t(Width) + size_t(X)]; }
  uint32_t& At(int X, int Y) { return Pixels[size_t(Y) * size_t(Width) + size_t(X)]; }
  bool Contains(int X, int Y) const { return X >= 0 && Y >= 0 && X < Width && Y < Height; }
  // The part R (outside pixels transparent black), as a buffer of its own.
  TPixelBuffer Copy(const TRect& R) const;
  // Drops or adds the alpha channel (alpha forced to 0xFF when dropped).
  void SetAlpha(bool WithAlpha);
  // Pixels of the colour Key become transparent (the alpha channel is added).
  void MakeTransparent(TColor Key);
};

// Pixel values of colours: 0x00BBGGRR colours to 0xFFRRGGBB pixels and back.
uint32_t ColorToPixel(TColor Color); // system colours resolved
TColor PixelToColor(uint32_t Pixel);

// A clip region: disjoint rectangles in device coordinates.
class TRegion {
 public:
  TRegion() = default;
  explicit TRegion(const TRect& R);
  const std::vector<TRect>& Rects() const { return FRects; }
  bool Empty() const { return FRects.empty(); }
  TRect Bounds() const;
  bool Contains(TPoint P) const;
  void Intersect(const TRect& R);
  void Subtract(const TRect& R);

 private:
  std::vector<TRect> FRects;
};

// Font measures of a back end, in its pixels.
struct TFontMeasures {
  int Ascent = 0, Descent = 0, Leading = 0, AveCharWidth = 0, MaxCharWidth = 0;
  int EmHeight = 0; // the character height the font was made with
};

// Figures the canvas asks for, with the edges already decided: Frame is the outline
// box whose right and bottom pixels are the last drawn (the pen's path). Angles in
// sixteenths of a degree, counter-clockwise from three o'clock.
enum class TFigureKind { Rectangle, Ellipse, RoundRect, Arc, Chord, Pie };
struct TFigure {
  TFigureKind Kind = TFigureKind::Rectangle;
  TRect Frame;
  int CornerWidth = 0, CornerHeight = 0;
  int StartAngle = 0, SpanAngle = 0;
};

class TCanvasBackend {
 public:
  virtual ~TCanvasBackend() = default;
  // Whether there is something to draw on now, and its size in pixels (0 x 0 unknown).
  virtual bool Ready() const = 0;
  virtual TSize DeviceSize() const = 0;
  // The target's pixels when it is a bitmap in memory (reading, flood fills, copies).
  virtual TPixelBuffer* Raster() { return nullptr; }

  // Drawing is bracketed: Begin with the canvas's clip (device coordinates; null: the
  // whole device) and origin (added to every coordinate that follows), then End. Begin
  // answers false when nothing can be drawn.
  virtual bool Begin(const TRegion* Clip, TPoint Origin) = 0;
  virtual void End() = 0;

  // Fills R (right and bottom edge left out) with the brush, pattern and hatch included.
  virtual void FillRect(const TRect& R, const TBrush& Brush) = 0;
  // A figure outlined with the pen (mode included) and filled with the brush.
  virtual void Figure(const TFigure& F, const TPen& Pen, const TBrush& Brush) = 0;
  virtual void Polygon(const std::vector<TPoint>& Points, const TPen& Pen, const TBrush& Brush) = 0;
  // Line segments from point to point with the pen; the last point is not drawn.
  virtual void Polyline(const std::vector<TPoint>& Points, const TPen& Pen) = 0;
  // Single pixels in Color combined by the pen mode Mode.
  virtual void Pixels(const std::vector<TPoint>& Points, TColor Color, TPenMode Mode) = 0;
  // A run of glyphs (UTF-8) on the baseline at Origin, in the font's colour.
  virtual void GlyphRun(TPoint Origin, const std::string& Text, const TFont& Font) = 0;
  // The part SrcRect of Src stretched onto Dest, combined by Mode.
  virtual void Blit(const TRect& Dest, const TPixelBuffer& Src, const TRect& SrcRect, TCopyMode Mode) = 0;

  // Measuring needs no target.
  virtual TFontMeasures Measures(const TFont& Font) = 0;
  virtual int Advance(const std::string& Text, const TFont& Font) = 0;
};
