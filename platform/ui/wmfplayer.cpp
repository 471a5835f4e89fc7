// The Windows metafile player: the drawing records of a WMF (pens, brushes, fonts, lines,
// figures, polygons, text) played onto a canvas, stretched from the file's window (or its
// placeable bounds) into a rectangle. TMetafile draws Windows metafiles through it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "rtl/codepage.h"
#include "ui/displaylist.h"

namespace {

// Plays a WMF by walking its size-prefixed records and dispatching on each function number. TWords
// does the little-endian reads and gives 0 past the end of the data; it holds a reference, so the
// byte string must outlive it. IsWindowsMetafile guards PlayWindowsMetafile, which starts at
// RecordStart. Create records fill numbered slots, select records copy a slot into the play state,
// and the drawing records for lines and figures apply that state just before they draw.
// Coordinates are mapped with the window origin and extent in force when a record is reached, so
// the order of the records matters.
struct TWords {
  const std::string& B;
  uint16_t U16(size_t At) const {
    if (At + 2 > B.size()) return 0;
    return uint16_t(uint8_t(B[At]) | uint16_t(uint8_t(B[At + 1])) << 8);
  }
  int I16(size_t At) const { return int16_t(U16(At)); }
  uint32_t U32(size_t At) const { return uint32_t(U16(At)) | uint32_t(U16(At + 2)) << 16; }
};

// Keeps the three colour bytes of a COLORREF and drops the top byte, which holds flags rather than
// colour.
TColor FromColorref(uint32_t C) { return TColor(C & 0xFFFFFF); }

// One entry of the object table. Kind tells which of the three records is meaningful; kNone marks
// a free slot, and kOther an object that takes up a number but has nothing to select.
struct TObj {
  enum { kNone, kPen, kBrush, kFont, kOther } Kind = kNone;
  TPenRecord Pen;
  TBrushRecord Brush;
  TFontRecord Font;
};

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Where the records start: after the placeable header (22 bytes), if any, and the metafile
// header (its size in words at offset 2).
size_t RecordStart(const TWords& R) {
  // With the nine-word header that IsWindowsMetafile insists on, the records begin at byte 18, or
  // at byte 40 behind a placeable header.
  size_t Base = R.U32(0) == kPlaceableKey ? 22 : 0;
  return Base + size_t(R.U16(Base + 2)) * 2;
}

} // namespace

bool IsWindowsMetafile(const std::string& Bytes) {
  TWords R{Bytes};
  size_t Base = R.U32(0) == kPlaceableKey ? 22 : 0;
  // Eighteen bytes is the fixed metafile header, which must be there in full after the optional
  // placeable one.
  if (Bytes.size() < Base + 18) return false;
  uint16_t Type = R.U16(Base), HeaderWords = R.U16(Base + 2);
  // Type 1 is a memory metafile and type 2 a disk metafile; both have the same header length.
  return (Type == 1 || Type == 2) && HeaderWords == 9;
}

void PlayWindowsMetafile(const std::string& Bytes, TCanvas* Canvas, const TRect& Rect) {
  if (!Canvas || !IsWindowsMetafile(Bytes)) return;
  TWords R{Bytes};
  // Logical coordinates: the window (origin and extent) when the file sets one, else the
  // placeable bounds; stretched into Rect.
  TPoint WOrg;
  TSize WExt{0, 0};
  if (R.U32(0) == kPlaceableKey) {
    // The placeable bounds are left, top, right and bottom from byte 6 on. They are a starting
    // value that the window records below replace.
    WOrg = TPoint{R.I16(6), R.I16(8)};
    WExt = TSize{R.I16(10) - R.I16(6), R.I16(12) - R.I16(8)};
  }
  auto Dev = [&](int X, int Y) {
    // A zero extent gives a scale of 1 instead of a division by zero. The extent keeps its sign
    // here, so a negative one mirrors the axis. For example, X 50 in a window 100 wide, drawn into
    // a Rect 300 wide, lands 150 to the right of Rect.Left.
    double SX = WExt.cx ? double(Rect.Width()) / WExt.cx : 1, SY = WExt.cy ? double(Rect.Height()) / WExt.cy : 1;
    return TPoint{Rect.Left + int(std::lround((X - WOrg.X) * SX)), Rect.Top + int(std::lround((Y - WOrg.Y) * SY))};
  };
  auto LenY = [&](int V) {
    // Lengths use the absolute extent, so a mirrored axis does not turn a pen width or font height
    // negative. The sign of V itself is kept.
    double SY = WExt.cy ? double(Rect.Height()) / std::abs(WExt.cy) : 1;
    return int(std::lround(V * SY));
  };
  std::vector<TObj> Objects;
  auto Slot = [&](const TObj& O) {
    // Takes the lowest free slot, as Windows does when it plays a metafile. The file refers to
    // objects by these numbers, so any other choice would make later selections pick the wrong
    // object.
    for (TObj& Free : Objects)
      if (Free.Kind == TObj::kNone) {
        Free = O;
        return;
      }
    Objects.push_back(O);
  };
  TMetafilePlayState S;
  TPoint Current;
  // Paired with RestoreDC at the end, so the clipping to Rect and the drawing settings do not leak
  // into the caller's canvas.
  int Saved = Canvas->SaveDC();
  Canvas->IntersectClipRect(Rect);
  auto Apply = [&] { S.ApplyPenAndBrush(Canvas); };
  auto Points = [&](size_t At, size_t N, size_t End) {
    std::vector<TPoint> Pts;
    // A point count larger than the record can hold is cut at End, so the next record is not read
    // as points.
    for (size_t k = 0; k < N && At + 4 * k + 4 <= End; ++k)
      Pts.push_back(Dev(R.I16(At + 4 * k), R.I16(At + 4 * k + 2)));
    return Pts;
  };
  auto Text = [&](int X, int Y, const std::string& Ansi) {
    S.DrawText(Canvas, Dev(X, Y), LenY(S.Font.Height), ToUtf8(Ansi, "CP1252"));
  };
  size_t At = RecordStart(R);
  while (At + 6 <= Bytes.size()) {
    size_t Size = size_t(R.U32(At)) * 2;
    uint16_t Fn = R.U16(At + 4);
    // Sizes are stored in words and include the six bytes of size and function. A smaller size
    // could stall the loop, and a larger one would run past the data, so either ends playback with
    // what was drawn so far.
    if (Size < 6 || At + Size > Bytes.size()) break;
    size_t P = At + 6, End = At + Size;
    switch (Fn) {
      // The continue belongs to the while loop: it skips the advance at the bottom, and the loop
      // condition then fails.
      case 0x0000: At = Bytes.size(); continue;                     // EOF
      // WMF stores the parameters in reverse, so y comes before x here and in the other coordinate
      // records.
      case 0x020B: WOrg = TPoint{R.I16(P + 2), R.I16(P)}; break;    // SETWINDOWORG
      case 0x020C: WExt = TSize{R.I16(P + 2), R.I16(P)}; break;     // SETWINDOWEXT
      case 0x0209: S.TextColor = FromColorref(R.U32(P)); break;     // SETTEXTCOLOR
      case 0x012E: S.TextAlign = R.U16(P); break;                   // SETTEXTALIGN
      case 0x0214: Current = TPoint{R.I16(P + 2), R.I16(P)}; break; // MOVETO
      case 0x0213: {                                                // LINETO
        TPoint To{R.I16(P + 2), R.I16(P)};
        Apply();
        TPoint A = Dev(Current.X, Current.Y), B = Dev(To.X, To.Y);
        Canvas->MoveTo(A.X, A.Y);
        Canvas->LineTo(B.X, B.Y);
        // Kept in logical units, so that if the window changes before the next LINETO, the start
        // point is mapped with the new window.
        Current = To;
        break;
      }
      case 0x02FA: { // CREATEPENINDIRECT
        TObj O;
        O.Kind = TObj::kPen;
        // The low four bits hold the line style. Null, dash and dot are mapped; the remaining
        // styles, dash-dot among them, are drawn solid.
        uint16_t Style = R.U16(P) & 0xF;
        O.Pen.Style = Style == 5 ? psClear : Style == 1 ? psDash : Style == 2 ? psDot : psSolid;
        // The width is scaled once, with the extent in force at creation, and is at least 1 so
        // that a thin pen stays visible when the picture shrinks.
        O.Pen.Width = std::max(1, LenY(R.I16(P + 2)));
        O.Pen.Color = FromColorref(R.U32(P + 6));
        Slot(O);
        break;
      }
      case 0x02FC: { // CREATEBRUSHINDIRECT
        TObj O;
        O.Kind = TObj::kBrush;
        O.Brush.Style = R.U16(P) == 1 ? bsClear : bsSolid;
        O.Brush.Color = FromColorref(R.U32(P + 2));
        Slot(O);
        break;
      }
      case 0x02FB: { // CREATEFONTINDIRECT
        TObj O;
        O.Kind = TObj::kFont;
        // Left unscaled, unlike the pen width: Text scales the height at each draw with the extent
        // valid then.
        O.Font.Height = R.I16(P);
        O.Font.Style =
            (R.I16(P + 8) >= 600 ? 1u : 0u) | (uint8_t(Bytes[P + 10]) ? 2u : 0u) | (uint8_t(Bytes[P + 11]) ? 4u : 0u);
        std::string Face;
        // The face name ends at a zero byte, after 32 bytes or at the end of the record, whichever
        // comes first.
        for (size_t k = P + 18; k < End && k < P + 18 + 32 && Bytes[k]; ++k) Face += Bytes[k];
        O.Font.Name = ToUtf8(Face, "CP1252");
        if (O.Font.Name.empty()) O.Font.Name = TFont::DefaultName;
        Slot(O);
        break;
      }
      case 0x00F7:   // CREATEPALETTE
      case 0x01F9:   // CREATEPATTERNBRUSH
      case 0x0142:   // DIBCREATEPATTERNBRUSH
      case 0x06FF: { // CREATEREGION: slots too, so later indexes stay right
        TObj O;
        O.Kind = TObj::kOther;
        Slot(O);
        break;
      }
      case 0x012D: { // SELECTOBJECT
        size_t I = R.U16(P);
        if (I < Objects.size()) {
          const TObj& O = Objects[I];
          // The record is copied, so a later DELETEOBJECT does not take the pen, brush or font
          // away from the current state.
          if (O.Kind == TObj::kPen) S.Pen = O.Pen;
          if (O.Kind == TObj::kBrush) S.Brush = O.Brush;
          if (O.Kind == TObj::kFont) S.Font = O.Font;
        }
        break;
      }
      case 0x01F0: { // DELETEOBJECT
        size_t I = R.U16(P);
        // The slot is emptied but not erased, which keeps the numbers of the later objects and
        // lets Slot use it again.
        if (I < Objects.size()) Objects[I] = TObj();
        break;
      }
      case 0x041B:   // RECTANGLE
      case 0x0418:   // ELLIPSE
      case 0x061C: { // ROUNDRECT
        // ROUNDRECT has the corner height and width in front of the box, so its box starts four
        // bytes later. The box is stored as bottom, right, top, left.
        size_t Q = Fn == 0x061C ? P + 4 : P;
        TPoint A = Dev(R.I16(Q + 6), R.I16(Q + 4)), B = Dev(R.I16(Q + 2), R.I16(Q));
        Apply();
        if (Fn == 0x041B)
          Canvas->Rectangle(A.X, A.Y, B.X, B.Y);
        else if (Fn == 0x0418)
          Canvas->Ellipse(A.X, A.Y, B.X, B.Y);
        else
          Canvas->RoundRect(A.X, A.Y, B.X, B.Y, LenY(R.I16(P + 2)), LenY(R.I16(P)));
        break;
      }
      case 0x0324:   // POLYGON
      case 0x0325: { // POLYLINE
        auto Pts = Points(P + 2, R.U16(P), End);
        Apply();
        if (Fn == 0x0324)
          Canvas->Polygon(Pts);
        else
          Canvas->Polyline(Pts);
        break;
      }
      case 0x0538: { // POLYPOLYGON
        size_t Polys = R.U16(P), Pt = P + 2 + 2 * Polys;
        Apply();
        for (size_t k = 0; k < Polys && Pt < End; ++k) {
          size_t N = R.U16(P + 2 + 2 * k);
          Canvas->Polygon(Points(Pt, N, End));
          // The pointer moves by the stated count, so each polygon starts where the count table
          // says.
          Pt += 4 * N;
        }
        break;
      }
      case 0x0521: { // TEXTOUT: count, text (padded to words), y, x
        // The coordinates follow the padded text: five characters take six bytes, so y is at P +
        // 8.
        size_t N = R.U16(P), Y = P + 2 + ((N + 1) & ~size_t(1));
        if (Y + 4 > End) break;
        Text(R.I16(Y + 2), R.I16(Y), Bytes.substr(P + 2, N));
        break;
      }
      case 0x0A32: { // EXTTEXTOUT: y, x, count, options, [rectangle], text
        size_t N = R.U16(P + 4);
        uint16_t Options = R.U16(P + 6);
        // Option bits 2 and 4 (opaque and clipped) announce an eight-byte rectangle before the
        // text. This S hides the play state of the same name, while Text still uses the outer one.
        size_t S = P + 8 + ((Options & 6) ? 8 : 0);
        if (S + N > End) break;
        Text(R.I16(P + 2), R.I16(P), Bytes.substr(S, N));
        break;
      }
      default: break;
    }
    At += Size;
  }
  Canvas->RestoreDC(Saved);
}
