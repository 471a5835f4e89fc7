// The enhanced metafile writer: a display list as the records of an EMF file (little-endian),
// in the list's pixels at the screen resolution.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "metarecords.h"
#include "ui/displaylist.h"

namespace {

using qxmeta::Colorref;
using qxmeta::PenStyle;

// Writes a display list out as one string of EMF records. Each record is opened by Begin, filled
// field by field and closed by End, which pads it and writes its size; the header's totals are
// patched in last, when they are known. SaveToEmf walks the items in order, adding the origin set
// by the latest state item to the coordinates that follow it. Pens, brushes and fonts live in
// fixed handle slots, so an object must be deselected and deleted before its slot is filled again.
enum : uint32_t {
  EMR_HEADER = 1,
  EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87,
  EMR_EOF = 14,
  EMR_SETBKMODE = 18,
  EMR_SETTEXTALIGN = 22,
  EMR_SETTEXTCOLOR = 24,
  EMR_SELECTOBJECT = 37,
  EMR_CREATEPEN = 38,
  EMR_CREATEBRUSHINDIRECT = 39,
  EMR_DELETEOBJECT = 40,
  EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43,
  EMR_ROUNDRECT = 44,
  EMR_EXTCREATEFONTINDIRECTW = 82,
  EMR_EXTTEXTOUTW = 84,
};
// Stock objects carry the high bit and need no create record. Selecting one of them is how an own
// pen or brush is let go before it is deleted.
constexpr uint32_t NULL_BRUSH = 0x80000005, NULL_PEN = 0x80000008;

struct TEmf {
  std::string Out;
  uint32_t Records = 0;
  void U32(uint32_t V) {
    for (int i = 0; i < 4; ++i) Out += char((V >> (8 * i)) & 0xFF);
  }
  // The conversion keeps the two's complement bits, so -1 is written as FF FF FF FF.
  void I32(int V) { U32(uint32_t(V)); }
  void U16(uint16_t V) {
    Out += char(V & 0xFF);
    Out += char(V >> 8);
  }
  void F32(float V) {
    uint32_t B;
    std::memcpy(&B, &V, 4);
    U32(B);
  }
  void Rect(const TRect& R) {
    I32(R.Left);
    I32(R.Top);
    I32(R.Right);
    I32(R.Bottom);
  }
  // A record: type, size (filled in by End), then its fields.
  size_t Begin(uint32_t Type) {
    size_t At = Out.size();
    U32(Type);
    U32(0);
    ++Records;
    return At;
  }
  // At must be the offset that Begin returned. The padding comes before the size is taken because
  // the stored size counts it and the next record has to start on a multiple of four. A record of
  // 10 bytes is padded to 12, and 12 goes into the four bytes after its type.
  void End(size_t At) {
    while (Out.size() % 4) Out += '\0';
    uint32_t Size = uint32_t(Out.size() - At);
    for (int i = 0; i < 4; ++i) Out[At + 4 + i] = char((Size >> (8 * i)) & 0xFF);
  }
  void Simple(uint32_t Type, uint32_t Value) {
    size_t At = Begin(Type);
    U32(Value);
    End(At);
  }
};

// Decodes UTF-8 by the length its lead byte announces and encodes the result as UTF-16 units. The
// loop over following bytes stops at the end of the string, so a sequence cut short reads nothing
// past it.
std::u16string Utf16(const std::string& S) {
  std::u16string Out;
  for (size_t i = 0; i < S.size();) {
    uint32_t C = uint8_t(S[i]);
    size_t N = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
    if (N > 1) {
      // Strips the length bits from the lead byte: for three bytes the mask is 0xFF >> 4 = 0x0F.
      // E2 82 AC thus gives 2, then 0x82, then 0x20AC.
      C &= (0xFF >> (N + 1));
      for (size_t k = 1; k < N && i + k < S.size(); ++k) C = (C << 6) | (uint8_t(S[i + k]) & 0x3F);
    }
    i += N;
    if (C >= 0x10000) {
      // Code points above 0xFFFF need two units. U+1F600 leaves 0xF600, which becomes D83D and
      // DE00.
      C -= 0x10000;
      Out += char16_t(0xD800 + (C >> 10));
      Out += char16_t(0xDC00 + (C & 0x3FF));
    } else {
      Out += char16_t(C);
    }
  }
  return Out;
}

} // namespace

std::string TDisplayList::SaveToEmf() {
  TEmf E;
  // Header (108 bytes, with the size in micrometres).
  size_t Head = E.Begin(EMR_HEADER);
  E.Rect(TRect{0, 0, FWidth - 1, FHeight - 1});
  // Hundredths of a millimetre, the unit of the header's frame. At 96 pixels per inch, 960 pixels
  // give 25400, that is 254 mm; the fields below derive whole millimetres (254) and micrometres
  // (254000) from the same number.
  int WMm100 = int(std::lround(FWidth * 2540.0 / ScreenPixelsPerInch));
  int HMm100 = int(std::lround(FHeight * 2540.0 / ScreenPixelsPerInch));
  E.Rect(TRect{0, 0, WMm100 - 1, HMm100 - 1});
  E.U32(0x464D4520); // " EMF"
  E.U32(0x10000);
  size_t BytesAt = E.Out.size();
  E.U32(0); // nBytes
  size_t RecordsAt = E.Out.size();
  E.U32(0); // nRecords
  size_t HandlesAt = E.Out.size();
  E.U16(0); // nHandles
  E.U16(0);
  E.U32(0); // nDescription
  E.U32(0); // offDescription
  E.U32(0); // nPalEntries
  // The reference device is given the picture's own size in pixels and in millimetres, so the
  // ratio of the two expresses the screen resolution.
  E.I32(FWidth);
  E.I32(FHeight);
  E.I32(WMm100 / 100);
  E.I32(HMm100 / 100);
  E.U32(0); // cbPixelFormat
  E.U32(0); // offPixelFormat
  E.U32(0); // bOpenGL
  E.I32(WMm100 * 10);
  E.I32(HMm100 * 10);
  E.End(Head);

  E.Simple(EMR_SETBKMODE, 1);     // transparent
  E.Simple(EMR_SETTEXTALIGN, 24); // TA_BASELINE
  // Objects: pen 1, brush 2, font 3, made anew for every call that needs them.
  auto Pen = [&](const TPenRecord& P) {
    size_t At = E.Begin(EMR_CREATEPEN);
    E.U32(1);
    E.U32(PenStyle(P.Style));
    E.I32(P.Width);
    E.I32(0);
    E.U32(Colorref(P.Color));
    E.End(At);
    E.Simple(EMR_SELECTOBJECT, 1);
  };
  // A clear brush selects the stock one and creates nothing in slot 2, which is why the figure and
  // polygon cases release 2 only for other styles.
  auto Brush = [&](const TBrushRecord& B) {
    if (B.Style == bsClear) {
      E.Simple(EMR_SELECTOBJECT, NULL_BRUSH);
      return;
    }
    size_t At = E.Begin(EMR_CREATEBRUSHINDIRECT);
    E.U32(2);
    E.U32(0); // BS_SOLID
    E.U32(Colorref(B.Color));
    E.U32(0);
    E.End(At);
    E.Simple(EMR_SELECTOBJECT, 2);
  };
  // The stock object is selected first because GDI does not delete an object that is still
  // selected.
  auto Release = [&](uint32_t H) {
    E.Simple(EMR_SELECTOBJECT, H == 1 ? NULL_PEN : NULL_BRUSH);
    E.Simple(EMR_DELETEOBJECT, H);
  };
  // The advances of texts and their beginnings, measured once per font: a page's texts share
  // their fonts and often their first characters.
  std::vector<std::pair<TFontRecord, std::unordered_map<std::string, int>>> Measured;
  // F must be the font made from Record, since the record alone is the key. A text is measured
  // when it is first met with that font; later requests, whole texts and beginnings alike, take
  // the stored width.
  auto Measure = [&](const TFontRecord& Record, const TFont& F, const std::string& Text) {
    auto Font = std::find_if(Measured.begin(), Measured.end(), [&](const auto& M) { return M.first == Record; });
    if (Font == Measured.end()) Font = Measured.insert(Measured.end(), {Record, {}});
    auto [It, New] = Font->second.try_emplace(Text, 0);
    if (New) It->second = Advance(Text, F);
    return It->second;
  };
  TPoint Origin;
  for (const TDisplayItem& I : FItems) {
    auto At = [&](TPoint P) { return TPoint{P.X + Origin.X, P.Y + Origin.Y}; };
    auto Box = [&](const TRect& R) {
      return TRect{R.Left + Origin.X, R.Top + Origin.Y, R.Right + Origin.X, R.Bottom + Origin.Y};
    };
    switch (I.Kind) {
      // The new origin replaces the old one, it is not added to it.
      case TDisplayItem::dkState: Origin = I.Origin; break;
      case TDisplayItem::dkFillRect: {
        // A rectangle without a pen fills one pixel less each way: the box grows by one.
        TRect R = Box(I.Rect);
        E.Simple(EMR_SELECTOBJECT, NULL_PEN);
        Brush(I.Brush);
        size_t Rec = E.Begin(EMR_RECTANGLE);
        E.Rect(TRect{R.Left, R.Top, R.Right + 1, R.Bottom + 1});
        E.End(Rec);
        Release(2);
        break;
      }
      case TDisplayItem::dkFigure: {
        TRect R = Box(I.Fig.Frame);
        R.Right += 1; // the frame's last pixels are drawn; GDI's box leaves them out
        R.Bottom += 1;
        Pen(I.Pen);
        Brush(I.Brush);
        uint32_t Type = I.Fig.Kind == TFigureKind::Ellipse     ? EMR_ELLIPSE
                        : I.Fig.Kind == TFigureKind::RoundRect ? EMR_ROUNDRECT
                                                               : EMR_RECTANGLE;
        size_t Rec = E.Begin(Type);
        E.Rect(R);
        if (Type == EMR_ROUNDRECT) {
          E.I32(I.Fig.CornerWidth);
          E.I32(I.Fig.CornerHeight);
        }
        E.End(Rec);
        Release(1);
        if (I.Brush.Style != bsClear) Release(2);
        break;
      }
      case TDisplayItem::dkPolygon:
      case TDisplayItem::dkPolyline: {
        Pen(I.Pen);
        bool Polygon = I.Kind == TDisplayItem::dkPolygon;
        if (Polygon) Brush(I.Brush);
        // Starts inverted, so the first point sets all four edges.
        TRect B{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (TPoint P : I.Points) {
          P = At(P);
          B = TRect{std::min(B.Left, P.X), std::min(B.Top, P.Y), std::max(B.Right, P.X), std::max(B.Bottom, P.Y)};
        }
        size_t Rec = E.Begin(Polygon ? EMR_POLYGON16 : EMR_POLYLINE16);
        E.Rect(B);
        E.U32(uint32_t(I.Points.size()));
        for (TPoint P : I.Points) {
          P = At(P);
          // The 16-bit records hold signed coordinates, so points must lie within -32768 to 32767
          // after the origin is added.
          E.U16(uint16_t(int16_t(P.X)));
          E.U16(uint16_t(int16_t(P.Y)));
        }
        E.End(Rec);
        Release(1);
        if (Polygon && I.Brush.Style != bsClear) Release(2);
        break;
      }
      case TDisplayItem::dkGlyphs: {
        TFont F;
        ApplyFontRecord(I.Font, F);
        std::u16string Text = Utf16(I.Text);
        size_t Rec = E.Begin(EMR_EXTCREATEFONTINDIRECTW);
        E.U32(3);
        E.I32(I.Font.Height); // LOGFONTW
        E.I32(0);
        E.I32(0);
        E.I32(0);
        E.I32((I.Font.Style & 1) ? 700 : 400);
        E.Out += char((I.Font.Style & 2) ? 1 : 0);
        E.Out += char((I.Font.Style & 4) ? 1 : 0);
        E.Out += char((I.Font.Style & 8) ? 1 : 0);
        E.Out += char(I.Font.Charset);
        E.Out += std::string(4, '\0'); // precision, clipping, quality, pitch and family
        // At most 31 units are kept, so the fixed field of 32 ends in at least one zero.
        std::u16string Face = Utf16(I.Font.Name).substr(0, 31);
        for (size_t k = 0; k < 32; ++k) E.U16(k < Face.size() ? uint16_t(Face[k]) : 0);
        E.End(Rec);
        E.Simple(EMR_SELECTOBJECT, 3);
        E.Simple(EMR_SETTEXTCOLOR, Colorref(I.Font.Color));
        TPoint P = At(I.Points.at(0));
        int Width = Measure(I.Font, F, I.Text);
        size_t T = E.Begin(EMR_EXTTEXTOUTW);
        // P lies on the baseline, as the alignment set above demands: the box reaches the font's
        // height above it and four pixels below.
        TRect Bounds{P.X, P.Y - std::abs(I.Font.Height), P.X + Width, P.Y + 4};
        E.Rect(Bounds);
        E.U32(1);    // GM_COMPATIBLE
        E.F32(0.0f); // exScale
        E.F32(0.0f); // eyScale
        E.I32(P.X);
        E.I32(P.Y);
        E.U32(uint32_t(Text.size()));
        // 76 bytes of fixed fields precede the string. The advances follow at the next multiple of
        // four: three characters take 6 bytes, rounded up to 8, so they begin at 84.
        uint32_t OffString = 76, OffDx = OffString + uint32_t((Text.size() * 2 + 3) / 4 * 4);
        E.U32(OffString);
        E.U32(0); // options
        E.Rect(TRect{0, 0, -1, -1});
        E.U32(OffDx);
        for (char16_t C : Text) E.U16(uint16_t(C));
        while ((E.Out.size() - T) % 4) E.Out += '\0';
        // Advances per character, measured as when the page was drawn.
        int Done = 0;
        std::string Prefix;
        size_t Pos = 0;
        for (size_t k = 0; k < Text.size(); ++k) {
          size_t N = 1;
          uint8_t C = Pos < I.Text.size() ? uint8_t(I.Text[Pos]) : 0;
          N = C < 0x80 ? 1 : C < 0xE0 ? 2 : C < 0xF0 ? 3 : 4;
          Prefix += I.Text.substr(Pos, N);
          Pos += N;
          // Each advance is the growth of the measured beginning, not the width of a lone
          // character, so the advances add up to the width of the whole text. If "A" measures 7
          // and "AV" 13, the values are 7 and 6.
          int Now = Measure(I.Font, F, Prefix);
          E.I32(Now - Done);
          Done = Now;
          // The pair's first unit carries the whole advance; k skips the second, keeping one value
          // for each UTF-16 unit.
          if (N == 4) E.I32(0), ++k; // the second half of a surrogate pair
        }
        E.End(T);
        E.Simple(EMR_SELECTOBJECT, 0x8000000D); // SYSTEM_FONT
        E.Simple(EMR_DELETEOBJECT, 3);
        break;
      }
      case TDisplayItem::dkPixels:
      case TDisplayItem::dkBlit:
        // Pictures and single pixels are not written (pages hold none but bar codes, which
        // are rectangles).
        break;
    }
  }
  size_t Eof = E.Begin(EMR_EOF);
  E.U32(0);
  E.U32(16);
  // The last field repeats the record's size of 20 bytes, as the format wants it.
  E.U32(20);
  E.End(Eof);
  auto Put = [&](size_t At, uint32_t V) {
    for (int i = 0; i < 4; ++i) E.Out[At + i] = char((V >> (8 * i)) & 0xFF);
  };
  // Both totals wait until the end-of-file record is closed, because they include it.
  Put(BytesAt, uint32_t(E.Out.size()));
  Put(RecordsAt, E.Records);
  E.Out[HandlesAt] = 4; // three objects and the reserved handle 0
  E.Out[HandlesAt + 1] = 0;
  return E.Out;
}
