// The page display list: a canvas back end that records every drawing call a canvas makes,
// kept in memory or as bytes, replayed at a scale onto any other back end (screen, bitmap,
// printer, another list), and dumped as text, a line per call.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/canvasbackend.h"

// A pen, brush and font as plain values (the drawing tools carry change events).
struct TPenRecord {
  TColor Color = clBlack;
  int Width = 1;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  bool operator==(const TPenRecord&) const = default;
};
struct TBrushRecord {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
  bool operator==(const TBrushRecord&) const = default;
};
struct TFontRecord {
  std::string Name;
  int Height = 0;
  uint32_t Style = 0; // TFontStyles bits
  TColor Color = clBlack;
  TFontPitch Pitch = fpDefault;
  uint8_t Charset = DEFAULT_CHARSET;
  int PixelsPerInch = ScreenPixelsPerInch;
  bool operator==(const TFontRecord&) const = default;
};

// One recorded call. Which members count depends on Kind.
struct TDisplayItem {
  enum TKind : uint8_t { dkState, dkFillRect, dkFigure, dkPolygon, dkPolyline, dkPixels, dkGlyphs, dkBlit };
  TKind Kind = dkState;
  // dkState: the clip (device coordinates) and origin that the calls after it use.
  bool HasClip = false;
  std::vector<TRect> Clip;
  TPoint Origin;
  // Drawing.
  TRect Rect;                 // dkFillRect, dkBlit (destination)
  TFigure Fig;                // dkFigure
  std::vector<TPoint> Points; // dkPolygon, dkPolyline, dkPixels; dkGlyphs: Points[0] = baseline origin
  TPenRecord Pen;
  TBrushRecord Brush;
  TFontRecord Font;
  TColor Color = clBlack; // dkPixels
  TPenMode Mode = pmCopy; // dkPixels
  std::string Text;       // dkGlyphs (UTF-8)
  TPixelBuffer Picture;   // dkBlit: the source part only
  TCopyMode CopyMode = cmSrcCopy;
};

class TDisplayList : public TCanvasBackend {
 public:
  explicit TDisplayList(int Width = 0, int Height = 0);
  ~TDisplayList() override;
  TDisplayList(const TDisplayList& Other);
  TDisplayList& operator=(const TDisplayList& Other);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int Width, int Height);
  const std::vector<TDisplayItem>& Items() const { return FItems; }
  // Drawing calls recorded (state items not counted).
  size_t CallCount() const;
  void Clear();

  // A back end for a canvas (the canvas owns it) that records into this list.
  std::unique_ptr<TCanvasBackend> Recorder();

  // Every call again on Target: coordinates, pen widths and font heights multiplied by
  // ScaleX and ScaleY (pens and fonts by ScaleY), then moved by Offset. Target's
  // Begin/End bracket each call.
  void Replay(TCanvasBackend& Target, double ScaleX = 1.0, double ScaleY = 1.0, TPoint Offset = {0, 0}) const;
  // Replays onto the canvas's device, stretched into R (the list's size maps onto R).
  void Draw(TCanvas* Canvas, const TRect& R) const;
  // Appends Other's calls (state included), as a page continued on top of what it holds.
  void Append(const TDisplayList& Other);

  // A line per call: "FillRect 0,0,10,10 brush=..." (see the source for the forms).
  std::string Dump() const;

  // Bytes that LoadFromBytes reads back ("QXDL" and a version first). Bad bytes raise
  // EInvalidGraphic and leave the list as it was.
  std::string SaveToBytes() const;
  void LoadFromBytes(const std::string& Bytes);
  static bool IsDisplayListBytes(const std::string& Bytes);
  // The page as an enhanced metafile (EMF records, the list's pixels at the screen resolution);
  // pictures and single pixels are left out.
  std::string SaveToEmf();
  // The page as a Windows metafile (16-bit WMF records of a memory metafile, no placeable header,
  // the list's pixels under an anisotropic mapping), as an RTF document embeds its pictures.
  std::string SaveToWmf() const;

  // TCanvasBackend: recording.
  bool Ready() const override { return true; }
  TSize DeviceSize() const override { return TSize{FWidth, FHeight}; }
  bool Begin(const TRegion* Clip, TPoint Origin) override;
  void End() override {}
  void FillRect(const TRect& R, const TBrush& Brush) override;
  void Figure(const TFigure& F, const TPen& Pen, const TBrush& Brush) override;
  void Polygon(const std::vector<TPoint>& Points, const TPen& Pen, const TBrush& Brush) override;
  void Polyline(const std::vector<TPoint>& Points, const TPen& Pen) override;
  void Pixels(const std::vector<TPoint>& Points, TColor Color, TPenMode Mode) override;
  void GlyphRun(TPoint Origin, const std::string& Text, const TFont& Font) override;
  void Blit(const TRect& Dest, const TPixelBuffer& Src, const TRect& SrcRect, TCopyMode Mode) override;
  // Measured as on the screen (the list is laid out in screen pixels).
  TFontMeasures Measures(const TFont& Font) override;
  int Advance(const std::string& Text, const TFont& Font) override;

 private:
  int FWidth = 0, FHeight = 0;
  std::vector<TDisplayItem> FItems;
  // The state last recorded, so that a state item is written only when it changes.
  bool FStateSet = false, FLastHasClip = false;
  std::vector<TRect> FLastClip;
  TPoint FLastOrigin;
  std::unique_ptr<TCanvasBackend> FMeasurer;
};

// Pen, brush and font records from the drawing tools and back.
TPenRecord PenRecord(const TPen& Pen);
TBrushRecord BrushRecord(const TBrush& Brush);
TFontRecord FontRecord(const TFont& Font);
void ApplyPenRecord(const TPenRecord& R, TPen& Pen);
void ApplyBrushRecord(const TBrushRecord& R, TBrush& Brush);
void ApplyFontRecord(const TFontRecord& R, TFont& Font);

// What a metafile player keeps while it plays: the selected pen, brush and font, the text colour
// and alignment; and the text it draws, Height the font height already scaled to the device, D
// the device reference point that the alignment (TA_BASELINE, TA_CENTER, TA_RIGHT) places.
struct TMetafilePlayState {
  TPenRecord Pen;
  TBrushRecord Brush;
  TFontRecord Font;
  TColor TextColor = clBlack;
  uint32_t TextAlign = 0;
  TMetafilePlayState();
  void ApplyPenAndBrush(TCanvas* Canvas) const;
  void DrawText(TCanvas* Canvas, TPoint D, int Height, const std::string& Utf8) const;
};

// Enhanced metafiles: whether bytes are one, and their records played onto a canvas, stretched
// from the file's bounds into R (the player of TMetafile).
bool IsEnhancedMetafile(const std::string& Bytes);
void PlayEnhancedMetafile(const std::string& Bytes, TCanvas* Canvas, const TRect& R);
// Windows metafiles (with or without the placeable header): whether bytes are one, and their
// records played onto a canvas, stretched from the file's window into R.
bool IsWindowsMetafile(const std::string& Bytes);
void PlayWindowsMetafile(const std::string& Bytes, TCanvas* Canvas, const TRect& R);
// An enhanced metafile's drawing, played into Width x Height pixels, as a Windows metafile.
std::string EmfAsWmf(const std::string& Emf, int Width, int Height);
