// Colours, colour names, geometry helpers and the picture format registry.
#include "ui/graphics.h"
#include "ui/displaylist.h"

#include "qx/fileio.h"
#include "rtl/filer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

// Supplies the value types and picture classes that drawing code shares: rectangles, named and
// system colours, fonts, pens, brushes, metafiles and a picture that can hold any registered
// graphic. Fonts, pens and brushes report edits through Changed. Graphics convert to and from a
// byte string, and the file, stream and generic assignment paths are built on that pair. A table
// of formats maps extensions and class names to factories; TPicture asks it which graphic to
// create when loading a file or stored data, and replaces its own graphic once the new one has
// loaded.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  dst = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  // Rectangles that merely touch give an empty result, which is normalised to all zeros.
  if (IsRectEmpty(dst)) {
    dst = {};
    return false;
  }
  return true;
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  // An empty rectangle adds nothing, so its coordinates must not stretch the result; {0,0,0,0}
  // joined with {50,50,60,60} is the latter.
  if (IsRectEmpty(a)) {
    dst = b;
    return !IsRectEmpty(b);
  }
  if (IsRectEmpty(b)) {
    dst = a;
    return true;
  }
  dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
  return true;
}

namespace {
// Classic desktop scheme, as 0x00BBGGRR.
constexpr uint32_t kSysColors[COLOR_ENDCOLORS] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080,
    0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF,
};

struct ColorName {
  TColor color;
  const char* name;
};
constexpr ColorName kColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Compares without regard to case. The casts matter because tolower is undefined for negative char
// values.
bool SameText(const std::string& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}
} // namespace

namespace {
struct CharsetName {
  int value;
  const char* name;
};
constexpr CharsetName kCharsets[] = {
    {0, "ANSI_CHARSET"},          {1, "DEFAULT_CHARSET"},      {2, "SYMBOL_CHARSET"},    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},    {129, "HANGEUL_CHARSET"},    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},      {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},      {178, "ARABIC_CHARSET"},     {186, "BALTIC_CHARSET"},  {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},        {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"},
};
} // namespace

// Case is ignored, and charset is left untouched when the name is unknown.
bool IdentToCharset(const std::string& ident, int64_t& charset) {
  for (const auto& c : kCharsets)
    if (SameText(ident, c.name)) {
      charset = c.value;
      return true;
    }
  return false;
}

bool CharsetToIdent(int64_t charset, std::string& ident) {
  for (const auto& c : kCharsets)
    if (c.value == charset) {
      ident = c.name;
      return true;
    }
  return false;
}

uint32_t GetSysColor(int index) { return index >= 0 && index < COLOR_ENDCOLORS ? kSysColors[index] : 0; }

TColor ColorToRGB(TColor c) {
  // A negative value marks a system colour whose low byte is the index: 0x8000000F takes entry 15,
  // 0xC8D0D4. Other values pass unchanged.
  if (c < 0) return TColor(GetSysColor(c & 0xFF));
  return c;
}

bool IdentToColor(const std::string& ident, TColor& color) {
  for (const auto& cn : kColorNames)
    if (SameText(ident, cn.name)) {
      color = cn.color;
      return true;
    }
  return false;
}

bool ColorToIdent(TColor color, std::string& ident) {
  for (const auto& cn : kColorNames)
    if (cn.color == color) {
      ident = cn.name;
      return true;
    }
  return false;
}

// Prefers the name. An unnamed colour becomes eight hex digits, so 0x123456 gives "$00123456", a
// form StringToColor reads back.
std::string ColorToString(TColor c) {
  std::string s;
  if (ColorToIdent(c, s)) return s;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%.8X", uint32_t(c));
  return buf;
}

TColor StringToColor(const std::string& s) {
  TColor c;
  if (IdentToColor(s, c)) return c;
  try {
    size_t used = 0;
    long long v;
    if (!s.empty() && s[0] == '$')
      v = std::stoll(s.substr(1), &used, 16), ++used;
    else
      v = std::stoll(s, &used, 10);
    // Trailing characters leave used short of the size: "12x" stops at 2 of 3 and falls through to
    // the throw. Going through uint32_t lets "$8000000F" become the negative system colour value.
    if (used == s.size()) return TColor(uint32_t(v));
  } catch (const std::exception&) {}
  throw std::invalid_argument("'" + s + "' is not a valid color value");
}

// Font: the application face until changed; Height holds the size in pixels.
std::string TFont::DefaultName = "Times New Roman";
// In points; the constructor turns it into a pixel height.
int TFont::DefaultSize = 9;

// Height is stored negative for a size given in points: 9 points at 96 pixels per inch become -12.
TFont::TFont() : FName(DefaultName), FHeight(-MulDiv(DefaultSize, ScreenPixelsPerInch, 72)) {}

// The local static is built on the first call, so the descriptor can be requested during static
// initialisation of other units.
PTypeInfo TypeInfo_TColor() {
  static PTypeInfo t = MakeOrdinalType(tkInteger, "TColor", otSLong, INT32_MIN, INT32_MAX);
  return t;
}
PTypeInfo TypeInfo_TFontCharset() {
  static PTypeInfo t = MakeOrdinalType(tkInteger, "TFontCharset", otUByte, 0, 255);
  return t;
}
PTypeInfo TypeInfo_TFontName() {
  static PTypeInfo t = MakeSimpleType(tkLString, "TFontName");
  return t;
}

QX_IMPLEMENT_CLASS(TGraphicsObject, "Graphics")

QX_BEGIN_CLASS(TFont, "Graphics")
b.Property("Charset", &TFont::GetCharset, &TFont::SetCharset).Type(&TypeInfo_TFontCharset).NoDefault();
b.Property("Color", &TFont::GetColor, &TFont::SetColor).Type(&TypeInfo_TColor).NoDefault();
b.Property("Height", &TFont::GetHeight, &TFont::SetHeight).NoDefault();
b.Property("Name", &TFont::GetName, &TFont::SetName).Type(&TypeInfo_TFontName);
b.Property("Pitch", &TFont::GetPitch, &TFont::SetPitch).Default(fpDefault);
// Size is a second view of Height, computed from it and the resolution, so it is not stored beside
// it.
b.Property("Size", &TFont::GetSize, &TFont::SetSize).Stored(false);
b.Property("Style", &TFont::GetStyle, &TFont::SetStyle);
QX_END_CLASS(TFont)

QX_BEGIN_CLASS(TPen, "Graphics")
b.Property("Color", &TPen::GetColor, &TPen::SetColor).Type(&TypeInfo_TColor).Default(clBlack);
b.Property("Mode", &TPen::GetMode, &TPen::SetMode).Default(pmCopy);
b.Property("Style", &TPen::GetStyle, &TPen::SetStyle).Default(psSolid);
b.Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(1);
QX_END_CLASS(TPen)

QX_BEGIN_CLASS(TBrush, "Graphics")
b.Property("Color", &TBrush::GetColor, &TBrush::SetColor).Type(&TypeInfo_TColor).Default(clWhite);
b.Property("Style", &TBrush::GetStyle, &TBrush::SetStyle).Default(bsSolid);
QX_END_CLASS(TBrush)

void TFont::Assign(TPersistent* Source) {
  if (auto f = dynamic_cast<TFont*>(Source)) {
    // The dynamic type picks the typed copy below; a source of another class is left to the
    // inherited method.
    Assign(*f);
    return;
  }
  inherited::Assign(Source);
}
void TPen::Assign(TPersistent* Source) {
  if (auto p = dynamic_cast<TPen*>(Source)) {
    Assign(*p);
    return;
  }
  inherited::Assign(Source);
}
void TBrush::Assign(TPersistent* Source) {
  if (auto b = dynamic_cast<TBrush*>(Source)) {
    Assign(*b);
    return;
  }
  inherited::Assign(Source);
}

void TFont::Assign(const TFont& f) {
  // A font of another resolution keeps its point size here.
  int height = f.FPixelsPerInch == FPixelsPerInch ? f.FHeight : -MulDiv(f.GetSize(), FPixelsPerInch, 72);
  // Equal values return early, so assigning an identical font raises no Changed. For a differing
  // resolution the comparison uses the converted height: -12 at 96 is 9 points and becomes -15 at
  // 120.
  if (FName == f.FName && FHeight == height && FStyle == f.FStyle && FColor == f.FColor && FPitch == f.FPitch &&
      FCharset == f.FCharset)
    return;
  FName = f.FName;
  FHeight = height;
  FStyle = f.FStyle;
  FColor = f.FColor;
  FPitch = f.FPitch;
  FCharset = f.FCharset;
  Changed();
}
// Compares heights in pixels and ignores the resolution, so two fonts can be equal yet report
// different point sizes.
bool TFont::operator==(const TFont& o) const {
  return FName == o.FName && FHeight == o.FHeight && FStyle == o.FStyle && FColor == o.FColor && FPitch == o.FPitch &&
         FCharset == o.FCharset;
}
void TFont::SetName(const std::string& v) {
  // An empty name is ignored and the font keeps the face it had.
  if (!v.empty() && v != FName) {
    FName = v;
    Changed();
  }
}
// The inverse of SetSize: -12 at 96 pixels per inch gives 9. A positive height comes out as a
// negative size.
int TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
// Goes through SetHeight, so Changed fires only when the pixel height really differs.
void TFont::SetSize(int points) { SetHeight(-MulDiv(points, FPixelsPerInch, 72)); }
void TFont::SetPixelsPerInch(int v) {
  // The height in pixels stays; the point size follows the new resolution.
  if (v > 0) FPixelsPerInch = v;
}
void TFont::SetHeight(int v) {
  if (v != FHeight) {
    FHeight = v;
    Changed();
  }
}
void TFont::SetStyle(TFontStyles v) {
  if (v != FStyle) {
    FStyle = v;
    Changed();
  }
}
void TFont::SetColor(TColor v) {
  if (v != FColor) {
    FColor = v;
    Changed();
  }
}
void TFont::SetPitch(TFontPitch v) {
  if (v != FPitch) {
    FPitch = v;
    Changed();
  }
}
void TFont::SetCharset(uint8_t v) {
  if (v != FCharset) {
    FCharset = v;
    Changed();
  }
}

// Unlike the font, a pen reports Changed even when nothing differs.
void TPen::Assign(const TPen& p) {
  FColor = p.FColor;
  FWidth = p.FWidth;
  FStyle = p.FStyle;
  FMode = p.FMode;
  Changed();
}
void TBrush::Assign(const TBrush& b) {
  FColor = b.FColor;
  FStyle = b.FStyle;
  // The raw pointer and its shared owner are copied together, so both brushes use one bitmap and
  // it lives until the last of them lets go. If FOwnedBitmap is empty, FBitmap points at a bitmap
  // held elsewhere, which must outlive the brush.
  FBitmap = b.FBitmap;
  FOwnedBitmap = b.FOwnedBitmap;
  Changed();
}
void TBrush::SetBitmapCopy(const TBitmap* b) {
  if (b) {
    // A fresh copy is made instead of writing into the present one, which other brushes may share
    // after Assign.
    auto copy = std::make_shared<TBitmap>();
    copy->Assign(b);
    FOwnedBitmap = std::move(copy);
  } else {
    FOwnedBitmap.reset();
  }
  // Must follow the change of owner, as the former pointer may now refer to a freed bitmap. A null
  // argument makes it null as well.
  FBitmap = FOwnedBitmap.get();
  Changed();
}
void TBrush::SetColor(TColor v) {
  // A cleared brush goes on even when the colour is the same, because its style still has to
  // change.
  if (v == FColor && FStyle != bsClear) return;
  FColor = v;
  if (FStyle == bsClear) FStyle = bsSolid; // choosing a colour makes a cleared brush solid
  Changed();
}

// Graphic base: file helpers over the byte form.
QX_IMPLEMENT_CLASS(TGraphic, "Graphics")
QX_IMPLEMENT_CLASS(TMetafile, "Graphics")

void TGraphic::Assign(TPersistent* Source) {
  if (auto g = dynamic_cast<TGraphic*>(Source)) {
    // The cast to const selects the other overload; without it the call would come back here
    // endlessly.
    Assign(static_cast<const TGraphic*>(g));
    return;
  }
  inherited::Assign(Source);
}

// The general copy goes through bytes: the source saves itself and this object loads the result.
// It works where this class can read what the source writes; TMetafile and TGIFImage override it
// with checks of the source type.
void TGraphic::Assign(const TGraphic* src) {
  if (!src) throw EInvalidGraphic("Cannot assign a nil graphic");
  TBytes data;
  src->SaveToBytes(data);
  LoadFromBytes(data);
}

// Layout is a four-byte little-endian length and then the body, so 05 00 00 00 announces five
// bytes. Bytes after the body are ignored.
void TGraphic::ReadSized(const TBytes& data) {
  if (data.size() < 4) throw EInvalidGraphic("Picture data is not valid");
  uint32_t n = uint32_t(uint8_t(data[0])) | uint32_t(uint8_t(data[1])) << 8 | uint32_t(uint8_t(data[2])) << 16 |
               uint32_t(uint8_t(data[3])) << 24;
  // The size check above guarantees at least four bytes, so this subtraction cannot wrap around.
  // Comparing this way also avoids an overflow in n + 4.
  if (n > data.size() - 4) throw EInvalidGraphic("Picture data is not valid");
  LoadFromBytes(data.substr(4, n));
}

// The body is produced first because its length goes in front of it.
void TGraphic::WriteSized(TBytes& data) const {
  TBytes body;
  SaveToBytes(body);
  uint32_t n = uint32_t(body.size());
  data.assign({char(n & 255), char((n >> 8) & 255), char((n >> 16) & 255), char(n >> 24)});
  data += body;
}

void TGraphic::LoadFromFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EInvalidGraphic("Cannot open file \"" + file + "\"");
  std::ostringstream ss;
  ss << in.rdbuf();
  LoadFromBytes(ss.str());
}

void TGraphic::SaveToFile(const std::string& file) const {
  TBytes data;
  // The bytes are complete before the file is touched, so an exception while encoding leaves an
  // existing file alone.
  SaveToBytes(data);
  bool started = false;
  bool ok = qx::fileio::ReplaceFile(file, [&](qx::fileio::File& f) {
    // Reaching the callback shows that the file could be opened, which decides between the two
    // error messages. Empty data counts as written.
    started = true;
    return data.empty() || qx::fileio::Write(f, data.data(), data.size());
  });
  if (!ok) throw EInvalidGraphic((started ? "Cannot write file \"" : "Cannot create file \"") + file + "\"");
}

void TMetafile::LoadFromBytes(const TBytes& data) {
  auto u32 = [&](size_t o) {
    return uint32_t(uint8_t(data[o])) | uint32_t(uint8_t(data[o + 1])) << 8 | uint32_t(uint8_t(data[o + 2])) << 16 |
           uint32_t(uint8_t(data[o + 3])) << 24;
  };
  auto s16 = [&](size_t o) { return int(int16_t(uint16_t(uint8_t(data[o])) | uint16_t(uint8_t(data[o + 1])) << 8)); };
  auto s32 = [&](size_t o) { return int(int32_t(u32(o))); };
  // The size test comes first, so the reads at offsets 0 and 40 stay within the data. Neither
  // branch changes a member before its last check, so a refused metafile leaves the old one
  // intact.
  if (data.size() >= 88 && u32(0) == 1 && u32(40) == 0x464D4520) {
    // Enhanced: the frame rectangle (0.01 mm) at 24..39 gives the size.
    int w = s32(32) - s32(24), h = s32(36) - s32(28);
    // An inch is 2540 hundredths of a millimetre: a frame 5080 wide on a 96 pixel screen gives
    // 192.
    FWidth = MulDiv(w, ScreenPixelsPerInch, 2540);
    FHeight = MulDiv(h, ScreenPixelsPerInch, 2540);
    FEnhanced = true;
  } else if (data.size() >= 22 && u32(0) == 0x9AC6CDD7) {
    // Placeable: bounding box in units of "inch" per inch.
    int inch = uint16_t(s16(14));
    if (inch == 0) throw EInvalidGraphic("Metafile is not valid");
    FWidth = MulDiv(s16(10) - s16(6), ScreenPixelsPerInch, inch);
    FHeight = MulDiv(s16(12) - s16(8), ScreenPixelsPerInch, inch);
    FEnhanced = false;
  } else {
    throw EInvalidGraphic("Metafile is not valid");
  }
  FData = data;
  Changed();
}

void TMetafile::Assign(const TGraphic* src) {
  auto m = dynamic_cast<const TMetafile*>(src);
  if (!m) throw EInvalidGraphic(std::string("Cannot assign a ") + (src ? src->ClassName() : "nil") + " to a TMetafile");
  // Copies the fields directly instead of going through bytes. An empty metafile can be assigned
  // this way, whereas LoadFromBytes would refuse its empty data.
  FData = m->FData;
  FWidth = m->FWidth;
  FHeight = m->FHeight;
  FEnhanced = m->FEnhanced;
  Changed();
}

// Optional replacement for the built-in players, shared by all metafiles. When set it receives
// both kinds, so it has to tell them apart from the bytes.
std::function<void(const TBytes&, TCanvas*, const TRect&)> TMetafile::Player;

void TMetafile::Draw(TCanvas* canvas, const TRect& r) {
  if (FData.empty()) return;
  if (Player)
    Player(FData, canvas, r);
  else if (FEnhanced)
    PlayEnhancedMetafile(FData, canvas, r);
  else
    PlayWindowsMetafile(FData, canvas, r);
}

// Picture format registry.
namespace {
// Created on first use, so formats can be registered from static initialisers elsewhere. Order
// counts: a search by class takes the first match, and the file filter lists entries in this
// sequence.
std::vector<TFileFormat>& Formats() {
  static std::vector<TFileFormat> formats = {
      {"bmp", "Bitmaps", "TBitmap", [] { return static_cast<TGraphic*>(new TBitmap); }},
      {"ico", "Icons", "TIcon", [] { return static_cast<TGraphic*>(new TIcon); }},
      {"jpg", "JPEG Image File", "TJPEGImage", [] { return static_cast<TGraphic*>(new TJPEGImage); }},
      {"jpeg", "JPEG Image File", "TJPEGImage", [] { return static_cast<TGraphic*>(new TJPEGImage); }},
      {"gif", "GIF Image File", "TGIFImage", [] { return static_cast<TGraphic*>(new TGIFImage); }},
      {"emf", "Enhanced Metafiles", "TMetafile", [] { return static_cast<TGraphic*>(new TMetafile); }},
      {"wmf", "Metafiles", "TMetafile", [] { return static_cast<TGraphic*>(new TMetafile); }},
  };
  return formats;
}
// Normalises an extension for storing and searching: ".BMP" and "bmp" both become "bmp". A single
// leading dot is removed.
std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  if (!s.empty() && s[0] == '.') s.erase(0, 1);
  return s;
}
} // namespace

// Chooses a class by the first bytes, not by a file name. The graphic returned is newly created
// and still empty; the caller owns it and loads the data. Unknown bytes, or a format no longer
// registered, give null.
TGraphic* GraphicForBytes(const TBytes& b) {
  auto starts = [&](std::initializer_list<uint8_t> sig) {
    return b.size() >= sig.size() &&
           std::equal(sig.begin(), sig.end(), b.begin(), [](uint8_t x, char y) { return x == uint8_t(y); });
  };
  const char* ext = starts({'G', 'I', 'F', '8'})                               ? "gif"
                    : starts({'B', 'M'})                                       ? "bmp"
                    : starts({0xFF, 0xD8})                                     ? "jpg"
                    : starts({0, 0, 1, 0})                                     ? "ico"
                    : starts({1, 0, 0, 0}) || starts({0xD7, 0xCD, 0xC6, 0x9A}) ? "emf"
                                                                               : nullptr;
  const TFileFormat* f = ext ? FindFileFormat(ext) : nullptr;
  return f && f->Create ? f->Create() : nullptr;
}

void RegisterFileFormat(const std::string& ext, const std::string& description, const std::string& className,
                        TGraphicFactory create) {
  auto& f = Formats();
  std::string e = Lower(ext);
  for (auto& x : f)
    if (x.Extension == e) {
      // A known extension is replaced where it stands, keeping its place in the search order and
      // the filter.
      x = {e, description, className, std::move(create)};
      return;
    }
  f.push_back({e, description, className, std::move(create)});
}

namespace {
struct TClipboardFormat {
  UINT Format;
  std::string ClassName;
  TGraphicFactory Create;
};
// Starts with the bitmap format alone; others are added by RegisterClipboardFormat.
std::vector<TClipboardFormat>& ClipboardFormats() {
  static std::vector<TClipboardFormat> formats{{2 /* CF_BITMAP */, "TBitmap", [] { return new TBitmap; }}};
  return formats;
}
} // namespace

void UnregisterGraphicClass(const std::string& className) {
  auto& f = Formats();
  // One class can serve several extensions, so every match goes: "TJPEGImage" removes both jpg and
  // jpeg. Pointers handed out earlier by the Find functions are invalid afterwards.
  f.erase(std::remove_if(f.begin(), f.end(), [&](const TFileFormat& x) { return x.ClassName == className; }), f.end());
  auto& c = ClipboardFormats();
  c.erase(std::remove_if(c.begin(), c.end(), [&](const TClipboardFormat& x) { return x.ClassName == className; }),
          c.end());
}

void RegisterClipboardFormat(UINT format, const std::string& className, TGraphicFactory create) {
  for (TClipboardFormat& x : ClipboardFormats())
    if (x.Format == format) {
      x = {format, className, std::move(create)};
      return;
    }
  ClipboardFormats().push_back({format, className, std::move(create)});
}

bool SupportsClipboardFormat(UINT format) {
  for (const TClipboardFormat& x : ClipboardFormats())
    if (x.Format == format) return true;
  return false;
}

// The pointer leads into the registry's vector and holds until a format is added or removed, so
// use it at once and do not keep it.
const TFileFormat* FindFileFormat(const std::string& ext) {
  std::string e = Lower(ext);
  for (auto& x : Formats())
    if (x.Extension == e) return &x;
  return nullptr;
}

// Class names are matched with exact case, unlike extensions. For "TMetafile" the emf entry is
// found before wmf.
const TFileFormat* FindGraphicClass(const std::string& className) {
  for (auto& x : Formats())
    if (x.ClassName == className) return &x;
  return nullptr;
}

// Returns a copy, so later registrations do not disturb a caller that is iterating.
std::vector<TFileFormat> FileFormats() { return Formats(); }

// Pairs of label and pattern are joined by bars, the combined entry first. With just bmp and ico:
// "All (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico".
std::string GraphicFilter() {
  std::string all, each;
  for (auto& x : Formats()) {
    std::string pat = "*." + x.Extension;
    all += (all.empty() ? "" : ";") + pat;
    each += "|" + x.Description + " (" + pat + ")|" + pat;
  }
  return "All (" + all + ")|" + all + each;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Null clears the picture, another picture or a bare graphic is copied, and a source of another
// class goes to the inherited method.
void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
    return;
  }
  if (auto p = dynamic_cast<TPicture*>(Source)) {
    Assign(*p);
    return;
  }
  if (auto g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
    return;
  }
  inherited::Assign(Source);
}

void TPicture::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data",
      [this](TStream* s) {
        // The reader takes everything from the current position to the end of the stream, so the
        // stream has to end with this property's data. A short read is an error and leaves the
        // picture unchanged.
        int64_t n = s->Size() - s->Position();
        TBytes data(size_t(std::max<int64_t>(n, 0)), '\0');
        if (n > 0 && s->Read(data.data(), int32_t(n)) != int32_t(n)) throw EInvalidGraphic("Picture data is not valid");
        ReadData(data);
      },
      [this](TStream* s) {
        TBytes data;
        WriteData(data);
        if (!data.empty()) s->Write(data.data(), int32_t(data.size()));
      },
      FGraphic != nullptr);
}

QX_IMPLEMENT_CLASS(TPicture, "Graphics")

void TPicture::SetGraphic(TGraphic* g) {
  // The picture copies g and never takes it over; the caller still owns it.
  if (!g) {
    FGraphic.reset();
    Changed();
    return;
  }
  // The copy is finished before the old graphic is released. That keeps assigning a picture to
  // itself valid, where g is the very object being replaced, and a throwing Assign leaves the
  // picture as it was.
  std::unique_ptr<TGraphic> n(g->CreateNew());
  n->Assign(g);
  FGraphic = std::move(n);
  Changed();
}

void TPicture::Assign(const TPicture& p) { SetGraphic(p.FGraphic.get()); }

// Gives a bitmap in any case, converting what is held if need be. The conversion replaces the held
// graphic, so asking a picture with a JPEG for its bitmap discards the JPEG form. The picture owns
// the result.
TBitmap* TPicture::Bitmap() {
  if (auto b = dynamic_cast<TBitmap*>(FGraphic.get())) return b;
  auto b = std::make_unique<TBitmap>();
  if (FGraphic && !FGraphic->GetEmpty()) {
    b->SetSize(FGraphic->GetWidth(), FGraphic->GetHeight());
    // Has to happen before FGraphic is reassigned, which destroys the graphic being drawn.
    b->Canvas()->Draw(0, 0, FGraphic.get());
  }
  FGraphic = std::move(b);
  Changed();
  return static_cast<TBitmap*>(FGraphic.get());
}

// Unlike Bitmap, nothing is converted: a graphic of another kind is dropped and an empty icon
// takes its place. Metafile below does the same.
TIcon* TPicture::Icon() {
  if (auto i = dynamic_cast<TIcon*>(FGraphic.get())) return i;
  FGraphic = std::make_unique<TIcon>();
  Changed();
  return static_cast<TIcon*>(FGraphic.get());
}

TMetafile* TPicture::Metafile() {
  if (auto m = dynamic_cast<TMetafile*>(FGraphic.get())) return m;
  FGraphic = std::make_unique<TMetafile>();
  Changed();
  return static_cast<TMetafile*>(FGraphic.get());
}

void TPicture::LoadFromFile(const std::string& file) {
  auto dot = file.find_last_of('.');
  auto slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a folder, so "pics.old/photo" has an empty extension
  // instead of "old/photo".
  std::string ext = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : file.substr(dot + 1);
  const TFileFormat* f = FindFileFormat(ext);
  if (!f) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  std::unique_ptr<TGraphic> g(f->Create());
  // Loading into a local keeps the old graphic when the file is missing or damaged.
  g->LoadFromFile(file);
  FGraphic = std::move(g);
  Changed();
}

void TPicture::SaveToFile(const std::string& file) const {
  // With no graphic nothing is written and no file is created.
  if (FGraphic) FGraphic->SaveToFile(file);
}

// Layout is a length byte, the class name and then the graphic's own data: 7, "TBitmap", body.
// Empty data stands for an empty picture.
void TPicture::ReadData(const TBytes& data) {
  if (data.empty()) {
    FGraphic.reset();
    Changed();
    return;
  }
  size_t n = uint8_t(data[0]);
  // Guards both substr calls: the name must lie wholly inside the data, though nothing need follow
  // it.
  if (1 + n > data.size()) throw EInvalidGraphic("Picture data is not valid");
  std::string cls = data.substr(1, n);
  const TFileFormat* f = FindGraphicClass(cls);
  if (!f) throw EInvalidGraphic("Unknown picture class " + cls);
  std::unique_ptr<TGraphic> g(f->Create());
  // Runs on the new object, so the picture changes only after the data has been accepted.
  g->ReadData(data.substr(1 + n));
  FGraphic = std::move(g);
  Changed();
}

void TPicture::WriteData(TBytes& data) const {
  data.clear();
  // Leaves the data empty, which ReadData turns back into an empty picture.
  if (!FGraphic) return;
  std::string cls = FGraphic->ClassName();
  // The length takes a single byte, so a class name may have at most 255 characters.
  data.push_back(char(cls.size()));
  data += cls;
  TBytes body;
  FGraphic->WriteData(body);
  data += body;
}
