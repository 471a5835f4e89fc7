// Colours, fonts, pens, brushes, the canvas and the graphic classes.
// The canvas keeps the drawing rules the system code was written against:
// rectangles and lines leave out their right and bottom edge and their end point,
// DrawText knows the DT_* flags, everything is measured at 96 dpi. It paints through
// a back end (canvasbackend.h): the screen and bitmaps, or whatever records pages.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/messages.h"
#include "rtl/classes.h"

using TColor = int32_t;
enum : TColor {
  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  clWhite = 0xFFFFFF,
  clLtGray = 0xC0C0C0,
  clDkGray = 0x808080,
  clNone = 0x1FFFFFFF,
  clDefault = 0x20000000,
};
// System colours: 0x80000000 + the colour index.
constexpr TColor SysColor(int index) { return TColor(0x80000000u | uint32_t(index)); }
enum : int {
  COLOR_SCROLLBAR = 0,
  COLOR_BACKGROUND,
  COLOR_ACTIVECAPTION,
  COLOR_INACTIVECAPTION,
  COLOR_MENU,
  COLOR_WINDOW,
  COLOR_WINDOWFRAME,
  COLOR_MENUTEXT,
  COLOR_WINDOWTEXT,
  COLOR_CAPTIONTEXT,
  COLOR_ACTIVEBORDER,
  COLOR_INACTIVEBORDER,
  COLOR_APPWORKSPACE,
  COLOR_HIGHLIGHT,
  COLOR_HIGHLIGHTTEXT,
  COLOR_BTNFACE,
  COLOR_BTNSHADOW,
  COLOR_GRAYTEXT,
  COLOR_BTNTEXT,
  COLOR_INACTIVECAPTIONTEXT,
  COLOR_BTNHIGHLIGHT,
  COLOR_3DDKSHADOW,
  COLOR_3DLIGHT,
  COLOR_INFOTEXT,
  COLOR_INFOBK,
  COLOR_ENDCOLORS
};
constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR), clBackground = SysColor(COLOR_BACKGROUND),
                 clActiveCaption = SysColor(COLOR_ACTIVECAPTION), clInactiveCaption = SysColor(COLOR_INACTIVECAPTION),
                 clMenu = SysColor(COLOR_MENU), clWindow = SysColor(COLOR_WINDOW),
                 clWindowFrame = SysColor(COLOR_WINDOWFRAME), clMenuText = SysColor(COLOR_MENUTEXT),
                 clWindowText = SysColor(COLOR_WINDOWTEXT), clCaptionText = SysColor(COLOR_CAPTIONTEXT),
                 clActiveBorder = SysColor(COLOR_ACTIVEBORDER), clInactiveBorder = SysColor(COLOR_INACTIVEBORDER),
                 clAppWorkSpace = SysColor(COLOR_APPWORKSPACE), clHighlight = SysColor(COLOR_HIGHLIGHT),
                 clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT), clBtnFace = SysColor(COLOR_BTNFACE),
                 clBtnShadow = SysColor(COLOR_BTNSHADOW), clGrayText = SysColor(COLOR_GRAYTEXT),
                 clBtnText = SysColor(COLOR_BTNTEXT), clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT),
                 clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT), cl3DDkShadow = SysColor(COLOR_3DDKSHADOW),
                 cl3DLight = SysColor(COLOR_3DLIGHT), clInfoText = SysColor(COLOR_INFOTEXT),
                 clInfoBk = SysColor(COLOR_INFOBK);

uint32_t GetSysColor(int index); // 0x00BBGGRR
TColor ColorToRGB(TColor c);     // system colours resolved, others as they are
inline TColor RGB(int r, int g, int b) { return TColor((r & 255) | ((g & 255) << 8) | ((b & 255) << 16)); }
inline int GetRValue(TColor c) { return c & 255; }
inline int GetGValue(TColor c) { return (c >> 8) & 255; }
inline int GetBValue(TColor c) { return (c >> 16) & 255; }
// Colour names as forms store them ("clBtnFace"); unknown names fail.
bool IdentToColor(const std::string& ident, TColor& color);
bool IdentToCharset(const std::string& ident, int64_t& charset);
bool CharsetToIdent(int64_t charset, std::string& ident);
bool ColorToIdent(TColor color, std::string& ident);
std::string ColorToString(TColor c); // name, else "$00BBGGRR"
TColor StringToColor(const std::string& s);

// Logical resolution of screen and canvases.
constexpr int ScreenPixelsPerInch = 96;
inline int MulDiv(int a, int b, int c) {
  long long r = (long long)a * b;
  return int((r >= 0 ? r + c / 2 : r - c / 2) / c);
}

// Type information of the integer types that forms store by name.
PTypeInfo TypeInfo_TColor();
PTypeInfo TypeInfo_TFontCharset();
PTypeInfo TypeInfo_TFontName();

// Base of the drawing tools: announces changes to its owner.
class TGraphicsObject : public TPersistent {
  QX_CLASS(TGraphicsObject, TPersistent)
  TGraphicsObject() = default;
  std::function<void(TGraphicsObject*)> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

QX_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut);
QX_SET(TFontStyles, TFontStyle);
QX_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed);
enum : uint8_t {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  SYMBOL_CHARSET = 2,
  GB2312_CHARSET = 134,
  CHINESEBIG5_CHARSET = 136,
  OEM_CHARSET = 255
};

class TFont : public TGraphicsObject {
  QX_CLASS(TFont, TGraphicsObject)
  TFont();
  void Assign(const TFont& f);
  void Assign(TPersistent* Source) override;
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& v);
  int GetSize() const; // points
  void SetSize(int points);
  int GetHeight() const { return FHeight; } // pixels; negative = character height
  void SetHeight(int v);
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles v);
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v);
  TFontPitch GetPitch() const { return FPitch; }
  void SetPitch(TFontPitch v);
  uint8_t GetCharset() const { return FCharset; }
  void SetCharset(uint8_t v);
  // The resolution that relates Size (points) to Height (pixels): the screen's, or a
  // printer's for the printer canvas.
  int GetPixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int v);
  bool operator==(const TFont& o) const;
  // The application's default face, "Times New Roman" 9 pt until changed.
  static std::string DefaultName;
  static int DefaultSize;

 private:
  std::string FName;
  int FHeight;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
  TFontPitch FPitch = fpDefault;
  uint8_t FCharset = DEFAULT_CHARSET;
  int FPixelsPerInch = ScreenPixelsPerInch;
};

QX_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame);
QX_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
        pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor);

class TPen : public TGraphicsObject {
  QX_CLASS(TPen, TGraphicsObject)
  TPen() = default;
  void Assign(const TPen& p);
  void Assign(TPersistent* Source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v) {
    if (v != FColor) {
      FColor = v;
      Changed();
    }
  }
  int GetWidth() const { return FWidth; }
  void SetWidth(int v) {
    if (v < 0) v = 0;
    if (v != FWidth) {
      FWidth = v;
      Changed();
    }
  }
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle v) {
    if (v != FStyle) {
      FStyle = v;
      Changed();
    }
  }
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode v) {
    if (v != FMode) {
      FMode = v;
      Changed();
    }
  }

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

QX_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross);

class TBitmap;
class TBrush : public TGraphicsObject {
  QX_CLASS(TBrush, TGraphicsObject)
  TBrush() = default;
  void Assign(const TBrush& b);
  void Assign(TPersistent* Source) override;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor v);
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle v) {
    if (v != FStyle) {
      FStyle = v;
      Changed();
    }
  }
  // A pattern bitmap (8 x 8 used); the brush does not own it.
  TBitmap* GetBitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* b) {
    FBitmap = b;
    FOwnedBitmap.reset();
    Changed();
  }
  // A pattern the brush keeps a copy of (nil: none), shared with the brushes assigned from it.
  void SetBitmapCopy(const TBitmap* b);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
  std::shared_ptr<TBitmap> FOwnedBitmap; // the copy FBitmap points to, when the brush keeps one
};

// DrawText flags.
enum : UINT {
  DT_TOP = 0,
  DT_LEFT = 0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_VCENTER = 0x4,
  DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20,
  DT_EXPANDTABS = 0x40,
  DT_TABSTOP = 0x80,
  DT_NOCLIP = 0x100,
  DT_EXTERNALLEADING = 0x200,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
  DT_INTERNAL = 0x1000,
  DT_EDITCONTROL = 0x2000,
  DT_PATH_ELLIPSIS = 0x4000,
  DT_END_ELLIPSIS = 0x8000,
  DT_MODIFYSTRING = 0x10000,
  DT_RTLREADING = 0x20000,
  DT_WORD_ELLIPSIS = 0x40000,
};
// Edge kinds and flags of DrawEdge.
enum : UINT {
  BDR_RAISEDOUTER = 1,
  BDR_SUNKENOUTER = 2,
  BDR_RAISEDINNER = 4,
  BDR_SUNKENINNER = 8,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
  BF_LEFT = 1,
  BF_TOP = 2,
  BF_RIGHT = 4,
  BF_BOTTOM = 8,
  BF_RECT = 15,
  BF_MIDDLE = 0x800,
  BF_SOFT = 0x1000,
  BF_ADJUST = 0x2000,
  BF_FLAT = 0x4000,
  BF_MONO = 0x8000,
};

struct TTextMetric {
  int tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  int tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 400;
  bool tmItalic = false;
};

struct TCanvasState; // private: clip region, origin and their saved copies
class TCanvasBackend;
struct TPixelBuffer;
class TGraphic;

enum TCanvasStates : uint8_t { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };
enum TCopyMode : uint32_t {
  cmSrcCopy = 0x00CC0020,
  cmSrcPaint = 0x00EE0086,
  cmSrcAnd = 0x008800C6,
  cmSrcInvert = 0x00660046,
  cmDstInvert = 0x00550009,
  cmBlackness = 0x00000042,
  cmWhiteness = 0x00FF0062,
  cmNotSrcCopy = 0x00330008
};

// A persistent object so that programs can hold it (a control's or a bitmap's canvas).
class TCanvas : public TPersistent {
  QX_CLASS(TCanvas, TPersistent)
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TFont& Font() { return FFont; }
  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  TPoint GetPenPos() const { return FPenPos; }
  void SetPenPos(TPoint p) { FPenPos = p; }
  TCopyMode CopyMode = cmSrcCopy;
  std::function<void(TCanvas*)> OnChange, OnChanging;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);                      // end point not drawn
  void Rectangle(int x1, int y1, int x2, int y2); // right and bottom edge not drawn
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r); // dotted, XOR: drawing twice removes it
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Polygon(const std::vector<TPoint>& pts);
  void Polyline(const std::vector<TPoint>& pts); // last point not drawn
  void FloodFill(int x, int y, TColor color, bool surface);

  void TextOut(int x, int y, const std::string& text);
  void TextRect(const TRect& r, int x, int y, const std::string& text); // clipped to r
  int DrawText(const std::string& text, TRect& r, UINT flags);
  int TextWidth(const std::string& text);
  int TextHeight(const std::string& text);
  TSize TextExtent(const std::string& text);
  TTextMetric GetTextMetrics();

  void Draw(int x, int y, TGraphic* g);
  void StretchDraw(const TRect& r, TGraphic* g);
  // Pixels stretched onto r, combined by mode.
  void DrawPixels(const TRect& r, const TPixelBuffer& pixels, TCopyMode mode);
  void CopyRect(const TRect& dest, TCanvas* src, const TRect& source);
  void BrushCopy(const TRect& dest, TBitmap* bmp, const TRect& source, TColor transparent);

  TColor GetPixel(int x, int y); // clNone outside or on a window canvas
  void SetPixel(int x, int y, TColor c);

  // Clipping: the clip rectangle narrows with IntersectClipRect and comes back with RestoreDC.
  TRect GetClipRect();
  void IntersectClipRect(const TRect& r);
  void ExcludeClipRect(const TRect& r);
  int SaveDC();
  void RestoreDC(int saved); // -1: the last saved
  void SetOrigin(TPoint p);  // window origin offset of what follows
  TPoint GetOrigin() const;

  bool HandleAllocated() const;
  // Locks as a count: the canvas is used from the main thread only, so a lock is
  // always had at once.
  void Lock() { ++FLockCount; }
  bool TryLock() {
    Lock();
    return true;
  }
  void Unlock() {
    if (FLockCount > 0) --FLockCount;
  }
  int LockCount() const { return FLockCount; }

  // The device painted on; a new one starts without clip, origin or saved states.
  TCanvasBackend* Backend() const { return FBackend.get(); }
  void SetBackend(std::unique_ptr<TCanvasBackend> backend);
  // Origin and clip (device coordinates) as the device's owner sets them for a paint.
  void ResetDeviceState(TPoint origin, const TRect* clip);

 protected:
  virtual void CreateHandle() {}

 private:
  friend struct TCanvasAccess;
  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  TPoint FPenPos;
  int FLockCount = 0;
  std::unique_ptr<TCanvasState> FState;
  std::unique_ptr<TCanvasBackend> FBackend;
};

// Frame3D and DrawEdge draw raised and sunken edges.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
bool DrawEdge(TCanvas* canvas, TRect& rect, UINT edge, UINT flags);

// Byte buffers stand for streams in graphic I/O.
using TBytes = std::string;

// A persistent object so that programs can hold it (a picture's bitmap, a brush's pattern).
class TGraphic : public TPersistent {
  QX_CLASS(TGraphic, TPersistent)
  TGraphic() = default;
  virtual TGraphic* CreateNew() const = 0; // an empty graphic of the same class
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual void SetWidth(int) {}
  virtual void SetHeight(int) {}
  virtual bool GetEmpty() const = 0;
  virtual void Draw(TCanvas* canvas, const TRect& r) = 0;
  // Reading raises EInvalidGraphic (a std::runtime_error) on bad data; the graphic is left unchanged.
  virtual void LoadFromBytes(const TBytes& data) = 0;
  virtual void SaveToBytes(TBytes& data) const = 0;
  virtual void Assign(const TGraphic* src);
  // Another graphic is copied as Assign(const TGraphic*) copies it.
  void Assign(TPersistent* Source) override;
  // The form image's form of the graphic (after the class name in a picture's "Data").
  virtual void ReadData(const TBytes& data) { LoadFromBytes(data); }
  virtual void WriteData(TBytes& data) const { SaveToBytes(data); }
  void LoadFromFile(const std::string& file);
  void SaveToFile(const std::string& file) const;
  bool GetTransparent() const { return FTransparent; }
  void SetTransparent(bool v) {
    if (v != FTransparent) {
      FTransparent = v;
      Changed();
    }
  }
  bool GetModified() const { return FModified; }
  void SetModified(bool v) { FModified = v; }
  std::function<void(TGraphic*)> OnChange;

 protected:
  void Changed() {
    FModified = true;
    if (OnChange) OnChange(this);
  }
  void ReadSized(const TBytes& data); // int32 byte count, then the bytes
  void WriteSized(TBytes& data) const;
  bool FTransparent = false;
  bool FModified = false;
};

class EInvalidGraphic : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

class TBitmap : public TGraphic {
  QX_CLASS(TBitmap, TGraphic)
  TBitmap();
  TBitmap(int w, int h);
  ~TBitmap() override;
  void ReadData(const TBytes& data) override { ReadSized(data); }
  void WriteData(TBytes& data) const override { WriteSized(data); }
  TGraphic* CreateNew() const override { return new TBitmap; }
  int GetWidth() const override;
  int GetHeight() const override;
  void SetWidth(int w) override;
  void SetHeight(int h) override;
  void SetSize(int w, int h);
  bool GetEmpty() const override;
  void Draw(TCanvas* canvas, const TRect& r) override;
  void LoadFromBytes(const TBytes& data) override; // BMP file bytes
  void SaveToBytes(TBytes& data) const override;   // BMP file bytes
  void Assign(const TGraphic* src) override;
  TCanvas* Canvas();
  TPixelFormat GetPixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat f) { FPixelFormat = f; }
  TColor GetTransparentColor() const; // the bottom-left pixel unless set
  void SetTransparentColor(TColor c) { FTransparentColor = c; }
  bool GetMonochrome() const { return FPixelFormat == pf1bit; }
  TPixelBuffer& Image() const { return *FImage; }

 private:
  std::unique_ptr<TPixelBuffer> FImage;
  std::unique_ptr<TCanvas> FCanvas;
  TPixelFormat FPixelFormat = pfDevice;
  TColor FTransparentColor = clDefault;
};

class TIcon : public TGraphic {
  QX_CLASS(TIcon, TGraphic)
  TIcon();
  ~TIcon() override;
  TGraphic* CreateNew() const override { return new TIcon; }
  int GetWidth() const override;
  int GetHeight() const override;
  bool GetEmpty() const override;
  void Draw(TCanvas* canvas, const TRect& r) override;
  void LoadFromBytes(const TBytes& data) override; // ICO file bytes, the largest image shown
  void SaveToBytes(TBytes& data) const override;
  void Assign(const TGraphic* src) override;
  int ImageCount() const;
  TPixelBuffer& Image() const { return *FImage; }
  void SetImage(const TBitmap& bmp); // an icon made from a bitmap (alpha kept)
 private:
  std::unique_ptr<TPixelBuffer> FImage;
  TBytes FData; // the file as read, written back unchanged
  int FCount = 0;
};

class TJPEGImage : public TGraphic {
  QX_CLASS(TJPEGImage, TGraphic)
  TJPEGImage();
  ~TJPEGImage() override;
  void ReadData(const TBytes& data) override { ReadSized(data); }
  void WriteData(TBytes& data) const override { WriteSized(data); }
  TGraphic* CreateNew() const override { return new TJPEGImage; }
  int GetWidth() const override;
  int GetHeight() const override;
  bool GetEmpty() const override;
  void Draw(TCanvas* canvas, const TRect& r) override;
  void LoadFromBytes(const TBytes& data) override;
  void SaveToBytes(TBytes& data) const override; // kept bytes, or a new encoding after Assign
  void Assign(const TGraphic* src) override;
  int CompressionQuality = 90;
  bool Grayscale = false;
  TPixelBuffer& Image() const { return *FImage; }

 private:
  std::unique_ptr<TPixelBuffer> FImage;
  TBytes FData;
};

// GIF pictures: all frames decoded with their delays (milliseconds).
class TGIFImage : public TGraphic {
  QX_CLASS(TGIFImage, TGraphic)
  TGIFImage();
  ~TGIFImage() override;
  void ReadData(const TBytes& data) override { ReadSized(data); }
  void WriteData(TBytes& data) const override { WriteSized(data); }
  TGraphic* CreateNew() const override { return new TGIFImage; }
  int GetWidth() const override;
  int GetHeight() const override;
  bool GetEmpty() const override;
  void Draw(TCanvas* canvas, const TRect& r) override; // the current frame
  void LoadFromBytes(const TBytes& data) override;
  void SaveToBytes(TBytes& data) const override; // the file bytes as read
  void Assign(const TGraphic* src) override;
  int FrameCount() const;
  int FrameDelay(int frame) const; // frames numbered from 1; hundredths of a second x 10
  int GetCurrentFrame() const { return FCurrent; }
  void SetCurrentFrame(int frame);
  int LoopCount() const { return FLoopCount; }
  void FrameToBitmap(int frame, TBitmap& bmp) const; // frames numbered from 1
 private:
  struct Frame;
  std::vector<Frame> FFrames;
  TBytes FData;
  int FWidth = 0, FHeight = 0, FLoopCount = 0, FCurrent = 1;
};

// Metafiles (EMF, WMF) are kept as bytes with their frame size; drawing them
// belongs to the display list that records and plays pages.
class TMetafile : public TGraphic {
  QX_CLASS(TMetafile, TGraphic)
  TMetafile() = default;
  void ReadData(const TBytes& data) override { ReadSized(data); }
  void WriteData(TBytes& data) const override { WriteSized(data); }
  TGraphic* CreateNew() const override { return new TMetafile; }
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  void SetWidth(int w) override { FWidth = w; }
  void SetHeight(int h) override { FHeight = h; }
  bool GetEmpty() const override { return FData.empty(); }
  void Draw(TCanvas* canvas, const TRect& r) override;
  void LoadFromBytes(const TBytes& data) override;
  void SaveToBytes(TBytes& data) const override { data = FData; }
  void Assign(const TGraphic* src) override;
  bool Enhanced() const { return FEnhanced; }
  static std::function<void(const TBytes&, TCanvas*, const TRect&)> Player; // set by the page display list
 private:
  TBytes FData;
  int FWidth = 0, FHeight = 0;
  bool FEnhanced = true;
};

// Graphic formats by file extension (lower case, no dot).
using TGraphicFactory = std::function<TGraphic*()>;
struct TFileFormat {
  std::string Extension, Description, ClassName;
  TGraphicFactory Create;
};
void RegisterFileFormat(const std::string& ext, const std::string& description, const std::string& className,
                        TGraphicFactory create);
// Removes the class's file formats and clipboard formats.
void UnregisterGraphicClass(const std::string& className);
// Clipboard formats a picture can be read from, each with the graphic class that reads it
// (CF_BITMAP: TBitmap from the start).
void RegisterClipboardFormat(UINT format, const std::string& className, TGraphicFactory create);
bool SupportsClipboardFormat(UINT format);
const TFileFormat* FindFileFormat(const std::string& ext);
const TFileFormat* FindGraphicClass(const std::string& className);
std::vector<TFileFormat> FileFormats();
std::string GraphicFilter(); // "All (*.bmp;*.jpg;...)|*.bmp;...|Bitmaps (*.bmp)|*.bmp|..."
// A new graphic of the class registered for the picture file whose bytes these are, chosen by
// their signature (GIF, BMP, JPEG, icon, enhanced or placeable metafile); nil when none fits.
TGraphic* GraphicForBytes(const TBytes& Bytes);

class TPicture : public TPersistent {
  QX_CLASS(TPicture, TPersistent)
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override; // "Data": the graphic in the form image
  TGraphic* GetGraphic() const { return FGraphic.get(); }
  void SetGraphic(TGraphic* g); // copies
  void Assign(const TPicture& p);
  TBitmap* Bitmap(); // replaces the graphic by a bitmap unless it is one
  TIcon* Icon();     // replaces the graphic by an empty icon unless it is one
  TMetafile* Metafile(); // replaces the graphic by an empty metafile unless it is one
  int GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
  int GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }
  void LoadFromFile(const std::string& file); // by extension; unknown extension raises
  void SaveToFile(const std::string& file) const;
  // The form image's "Data" property: class name as a short string, then the graphic's bytes.
  void ReadData(const TBytes& data);
  void WriteData(TBytes& data) const;
  std::function<void(TPicture*)> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  std::unique_ptr<TGraphic> FGraphic;
};
