// The Windows metafile writer: a display list as the records of a 16-bit WMF (memory metafile, no
// placeable header), in the list's pixels under an anisotropic mapping.
#include <algorithm>
#include <cstdint>

#include "metarecords.h"
#include "rtl/codepage.h"
#include "ui/displaylist.h"
#include "ui/graphics.h"

namespace {

// Turns a recorded display list into WMF bytes. TWmf appends little-endian values and wraps each
// record in a Begin and End pair, where End fills in the size and tracks the largest record for
// the header. SaveToWmf writes the mapping setup, then for each item creates its objects, draws
// and deletes them, so slot numbers start again from 0. The header is built last and put in front.
// EmfAsWmf gets there from an enhanced metafile by drawing it into a display list first.
enum : uint16_t {
  META_EOF = 0x0000,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETTEXTCOLOR = 0x0209,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B,
  META_TEXTOUT = 0x0521,
  META_ROUNDRECT = 0x061C,
  META_STRETCHDIB = 0x0F43,
};

// Out holds the bytes so far, and MaxRecord the longest record in words, which the file header
// must state.
struct TWmf {
  std::string Out;
  uint32_t MaxRecord = 0;
  void U16(uint16_t V) { Out += char(V & 0xFF), Out += char(V >> 8); }
  // Coordinates in a WMF are 16 bits wide. Values outside that range are pinned to its ends, so
  // 40000 becomes 32767 instead of wrapping to a negative number.
  void I16(int V) { U16(uint16_t(int16_t(std::clamp(V, -32768, 32767)))); }
  void U32(uint32_t V) { U16(uint16_t(V)), U16(uint16_t(V >> 16)); }
  // Writes a zero size as a placeholder and returns the record's offset, which has to be handed to
  // End once the parameters are written.
  size_t Begin(uint16_t Function) {
    size_t At = Out.size();
    U32(0);
    U16(Function);
    return At;
  }
  void End(size_t At) {
    // Records are measured in whole words, so an odd byte count gets one padding byte before the
    // size is taken.
    if ((Out.size() - At) % 2) Out += '\0';
    uint32_t Words = uint32_t((Out.size() - At) / 2);
    // Overwrites the placeholder, low byte first. A record with one parameter has 6 + 2 = 8 bytes
    // and therefore a size of 4.
    for (int i = 0; i < 4; ++i) Out[At + size_t(i)] = char((Words >> (8 * i)) & 0xFF);
    MaxRecord = std::max(MaxRecord, Words);
  }
  void Words(uint16_t Function, std::initializer_list<int> Ws) {
    size_t At = Begin(Function);
    for (int V : Ws) I16(V);
    End(At);
  }
  // The box goes out in the reverse order that WMF uses for parameters: bottom, right, top, left.
  void Box(uint16_t Function, const TRect& R) { Words(Function, {R.Bottom, R.Right, R.Top, R.Left}); }
};

// Objects are made for each call and deleted after it: the pen takes slot 0, the brush slot 1.
void Pen(TWmf& W, TPenStyle Style, int Width, TColor Color) {
  // Must come first, while the table is empty, because a player gives a new object the lowest free
  // slot and the selection below counts on slot 0.
  size_t At = W.Begin(META_CREATEPENINDIRECT);
  W.U16(uint16_t(qxmeta::PenStyle(Style)));
  // The pen width is a point in the record; its y half is not used and is written as 0.
  W.I16(Width), W.I16(0);
  W.U32(qxmeta::Colorref(Color));
  W.End(At);
  W.Words(META_SELECTOBJECT, {0});
}

// Relies on Pen having taken slot 0, so that this object lands in slot 1. Calling it alone would
// make the selection point at an empty slot.
void Brush(TWmf& W, const TBrushRecord& B) {
  size_t At = W.Begin(META_CREATEBRUSHINDIRECT);
  W.U16(B.Style == bsClear ? 1 : 0); // BS_NULL, BS_SOLID
  W.U32(qxmeta::Colorref(B.Color));
  W.U16(0);
  W.End(At);
  W.Words(META_SELECTOBJECT, {1});
}

// Frees the slots for the next item. Without it the next pen would land in slot 2 while the
// records still select slot 0, and the header's object count of 2 would no longer hold.
void Release(TWmf& W, std::initializer_list<int> Slots) {
  for (int S : Slots) W.Words(META_DELETEOBJECT, {S});
}

} // namespace

std::string TDisplayList::SaveToWmf() const {
  TWmf W;
  // The header is written last, when the sizes are known.
  W.Words(META_SETMAPMODE, {8}); // MM_ANISOTROPIC
  W.Words(META_SETWINDOWORG, {0, 0});
  // Height comes before width, as y precedes x in these records. One logical unit is thus one
  // pixel of the list.
  W.Words(META_SETWINDOWEXT, {Height(), Width()});
  W.Words(META_SETBKMODE, {1});     // transparent
  W.Words(META_SETTEXTALIGN, {24}); // TA_BASELINE
  TPoint Origin;
  auto At = [&](TPoint P) { return TPoint{P.X + Origin.X, P.Y + Origin.Y}; };
  auto Box = [&](const TRect& R) {
    return TRect{R.Left + Origin.X, R.Top + Origin.Y, R.Right + Origin.X, R.Bottom + Origin.Y};
  };
  for (const TDisplayItem& I : Items()) {
    switch (I.Kind) {
      // A state item writes no record. Its origin is added to the coordinates of the items after
      // it, until another state item replaces it.
      case TDisplayItem::dkState: Origin = I.Origin; break;
      case TDisplayItem::dkFillRect: {
        // A rectangle without a pen fills one pixel less each way: the box grows by one.
        TRect R = Box(I.Rect);
        Pen(W, psClear, 0, clBlack);
        Brush(W, I.Brush);
        W.Box(META_RECTANGLE, TRect{R.Left, R.Top, R.Right + 1, R.Bottom + 1});
        Release(W, {0, 1});
        break;
      }
      case TDisplayItem::dkFigure: {
        TRect R = Box(I.Fig.Frame);
        // The records leave out the right and bottom edges, so a frame ending at 9 is written as
        // 10 to have its last row and column drawn.
        R.Right += 1, R.Bottom += 1;
        Pen(W, I.Pen.Style, I.Pen.Width, I.Pen.Color);
        Brush(W, I.Brush);
        if (I.Fig.Kind == TFigureKind::Ellipse)
          W.Box(META_ELLIPSE, R);
        else if (I.Fig.Kind == TFigureKind::RoundRect)
          W.Words(META_ROUNDRECT, {I.Fig.CornerHeight, I.Fig.CornerWidth, R.Bottom, R.Right, R.Top, R.Left});
        else
          W.Box(META_RECTANGLE, R);
        Release(W, {0, 1});
        break;
      }
      case TDisplayItem::dkPolygon:
      case TDisplayItem::dkPolyline: {
        bool Polygon = I.Kind == TDisplayItem::dkPolygon;
        Pen(W, I.Pen.Style, I.Pen.Width, I.Pen.Color);
        // A polyline has no interior, so it makes no brush, and the release below must then name
        // slot 0 alone.
        if (Polygon) Brush(W, I.Brush);
        size_t Rec = W.Begin(Polygon ? META_POLYGON : META_POLYLINE);
        W.I16(int(I.Points.size()));
        for (TPoint P : I.Points) {
          P = At(P);
          W.I16(P.X), W.I16(P.Y);
        }
        W.End(Rec);
        if (Polygon)
          Release(W, {0, 1});
        else
          Release(W, {0});
        break;
      }
      case TDisplayItem::dkGlyphs: {
        size_t Rec = W.Begin(META_CREATEFONTINDIRECT);
        // Height, then width, escapement and orientation; zeros mean the default width and
        // unrotated text.
        W.I16(I.Font.Height), W.I16(0), W.I16(0), W.I16(0);
        // 700 and 400 are the usual bold and normal weights. PlayWindowsMetafile takes 600 and up
        // as bold, so the style survives a round trip.
        W.I16((I.Font.Style & 1) ? 700 : 400);
        W.Out += char((I.Font.Style & 2) ? 1 : 0);
        W.Out += char((I.Font.Style & 4) ? 1 : 0);
        W.Out += char((I.Font.Style & 8) ? 1 : 0);
        W.Out += char(I.Font.Charset);
        W.Out += std::string(4, '\0'); // precision, clipping, quality, pitch and family
        // The face field has a fixed 32 bytes. Cutting the name to 31 leaves room for at least one
        // closing zero.
        std::string Face = FromUtf8(I.Font.Name).substr(0, 31);
        Face.resize(32, '\0');
        W.Out += Face;
        W.End(Rec);
        // The font is the one object alive here, so it sits in slot 0, where other items have
        // their pen.
        W.Words(META_SELECTOBJECT, {0});
        size_t C = W.Begin(META_SETTEXTCOLOR);
        W.U32(qxmeta::Colorref(I.Font.Color));
        W.End(C);
        std::string Text = FromUtf8(I.Text);
        // The first point is the text's place on the baseline, matching the alignment set at the
        // start. A glyph item without points makes at() throw.
        TPoint P = At(I.Points.at(0));
        size_t T = W.Begin(META_TEXTOUT);
        W.I16(int(Text.size()));
        W.Out += Text;
        // The padding must come before the coordinates, since a reader looks for them at the next
        // whole word. The count above stays the unpadded length.
        if (Text.size() % 2) W.Out += '\0';
        W.I16(P.Y), W.I16(P.X);
        W.End(T);
        Release(W, {0});
        break;
      }
      case TDisplayItem::dkBlit: {
        // A picture as a 24-bit device-independent bitmap stretched into its place.
        const TPixelBuffer& B = I.Picture;
        if (B.Empty()) break;
        TRect R = Box(I.Rect);
        size_t Rec = W.Begin(META_STRETCHDIB);
        W.U32(0x00CC0020); // SRCCOPY
        W.U16(0);          // DIB_RGB_COLORS
        // Source height and width, then the source origin; the next line gives the destination in
        // the same reversed order.
        W.I16(B.Height), W.I16(B.Width), W.I16(0), W.I16(0);
        W.I16(R.Height()), W.I16(R.Width()), W.I16(R.Top), W.I16(R.Left);
        // DIB rows are padded to four bytes: a width of 5 needs 15 bytes and gets a stride of 16.
        int Stride = (B.Width * 3 + 3) / 4 * 4;
        W.U32(40), W.U32(uint32_t(B.Width)), W.U32(uint32_t(B.Height));
        W.U16(1), W.U16(24), W.U32(0), W.U32(uint32_t(Stride * B.Height));
        W.U32(0), W.U32(0), W.U32(0), W.U32(0);
        // The positive height in the bitmap header means the rows run bottom-up, so the last row
        // is written first.
        for (int y = B.Height - 1; y >= 0; --y) {
          std::string Row;
          for (int x = 0; x < B.Width; ++x) {
            uint32_t P = B.At(x, y);
            // A 24-bit DIB stores blue, green, red, so the pixel's low byte goes first; its top
            // byte is dropped.
            Row += char(P & 0xFF), Row += char((P >> 8) & 0xFF), Row += char((P >> 16) & 0xFF);
          }
          Row.resize(size_t(Stride), '\0');
          W.Out += Row;
        }
        W.End(Rec);
        break;
      }
      case TDisplayItem::dkPixels: break;
    }
  }
  W.Words(META_EOF, {});
  TWmf H;
  H.U16(1), H.U16(9), H.U16(0x0300);
  // The total is in words and counts the 18-byte header itself.
  H.U32(uint32_t((W.Out.size() + 18) / 2));
  H.U16(2); // objects: a pen or font, a brush
  H.U32(W.MaxRecord);
  H.U16(0);
  return H.Out + W.Out;
}

std::string EmfAsWmf(const std::string& Emf, int Width, int Height) {
  TDisplayList L(Width, Height);
  {
    // The metafile and the canvas live in their own block, so the canvas is gone from the list's
    // recorder before the list is read and saved.
    TMetafile M;
    M.LoadFromBytes(TBytes(Emf.begin(), Emf.end()));
    TCanvas C;
    C.SetBackend(L.Recorder());
    M.Draw(&C, TRect{0, 0, Width, Height});
  }
  return L.SaveToWmf();
}
