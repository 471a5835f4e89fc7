// The enhanced metafile player: the drawing records of an EMF (pens, brushes, fonts, figures,
// lines, polygons, text) played onto a canvas, stretched from the file's bounds into a
// rectangle. TMetafile draws through it, so metafile pictures draw on every canvas.
#include <cmath>
#include <cstring>
#include <map>

#include "ui/displaylist.h"

namespace {

// Reads little-endian numbers from a string it only refers to, so the string must outlive it. A
// read past the end gives 0 instead of failing.
struct TReader {
  const std::string& B;
  uint32_t U32(size_t At) const {
    if (At + 4 > B.size()) return 0;
    uint32_t V = 0;
    for (int i = 0; i < 4; ++i) V |= uint32_t(uint8_t(B[At + i])) << (8 * i);
    return V;
  }
  int I32(size_t At) const { return int(U32(At)); }
  int I16(size_t At) const {
    if (At + 2 > B.size()) return 0;
    // The cast to int16_t restores the sign, so the bytes FF FF read as -1; the 16-bit point
    // records need this for negative coordinates.
    return int16_t(uint16_t(uint8_t(B[At])) | uint16_t(uint8_t(B[At + 1])) << 8);
  }
};

TColor FromColorref(uint32_t C) { return TColor(C & 0xFFFFFF); }

struct TObj {
  enum { kNone, kPen, kBrush, kFont } Kind = kNone;
  TPenRecord Pen;
  TBrushRecord Brush;
  TFontRecord Font;
};

std::string Utf8(const std::u16string& S) {
  std::string Out;
  for (size_t i = 0; i < S.size(); ++i) {
    uint32_t C = S[i];
    // Joins a surrogate pair into one code point and consumes its second half: D83D DE00 gives
    // 0x10000 + 0xF400 + 0x200 = 0x1F600, written as four bytes.
    if (C >= 0xD800 && C < 0xDC00 && i + 1 < S.size()) C = 0x10000 + ((C - 0xD800) << 10) + (S[++i] - 0xDC00);
    if (C < 0x80) {
      Out += char(C);
    } else if (C < 0x800) {
      Out += char(0xC0 | (C >> 6));
      Out += char(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
      Out += char(0xE0 | (C >> 12));
      Out += char(0x80 | ((C >> 6) & 0x3F));
      Out += char(0x80 | (C & 0x3F));
    } else {
      Out += char(0xF0 | (C >> 18));
      Out += char(0x80 | ((C >> 12) & 0x3F));
      Out += char(0x80 | ((C >> 6) & 0x3F));
      Out += char(0x80 | (C & 0x3F));
    }
  }
  return Out;
}

} // namespace

bool IsEnhancedMetafile(const std::string& Bytes) {
  TReader R{Bytes};
  return Bytes.size() >= 88 && R.U32(0) == 1 && R.U32(40) == 0x464D4520;
}

// Plays the records of Bytes onto Canvas into Rect; unknown records are passed over.
void PlayEnhancedMetafile(const std::string& Bytes, TCanvas* Canvas, const TRect& Rect) {
  if (!Canvas || !IsEnhancedMetafile(Bytes)) return;
  TReader R{Bytes};
  TRect Bounds{R.I32(8), R.I32(12), R.I32(16), R.I32(20)};
  // The bounds include their last row and column, hence the added 1: 0 to 99 is 100 wide, and a
  // Rect 200 wide gives a scale of 2. The lower limit of 1 keeps empty bounds from dividing by
  // zero.
  double BW = std::max(1, Bounds.Right - Bounds.Left + 1), BH = std::max(1, Bounds.Bottom - Bounds.Top + 1);
  double SX = Rect.Width() / BW, SY = Rect.Height() / BH;
  // Logical to device: window and viewport (MM_TEXT unless set), then bounds to Rect.
  TPoint WOrg, VOrg;
  TSize WExt{1, 1}, VExt{1, 1};
  // Set by either extent record. Until then only the origins shift the points, and an extent that
  // was never set stays 1.
  bool Scaled = false;
  // With window extent 1000, viewport extent 100, origins and bounds at 0 and SX 2, X 500 becomes
  // 50 and lands at Rect.Left + 100. Rounding comes once, at the end, so errors do not add up.
  auto Dev = [&](int X, int Y) {
    double DX = X, DY = Y;
    if (Scaled) {
      DX = (X - WOrg.X) * double(VExt.cx) / WExt.cx + VOrg.X;
      DY = (Y - WOrg.Y) * double(VExt.cy) / WExt.cy + VOrg.Y;
    } else {
      DX = X - WOrg.X + VOrg.X;
      DY = Y - WOrg.Y + VOrg.Y;
    }
    return TPoint{Rect.Left + int(std::lround((DX - Bounds.Left) * SX)),
                  Rect.Top + int(std::lround((DY - Bounds.Top) * SY))};
  };
  // A length takes the scale but no origin, and it keeps its sign, which font heights rely on.
  auto LenY = [&](int V) {
    double D = Scaled ? V * double(VExt.cy) / WExt.cy : V;
    return int(std::lround(D * SY));
  };
  // Keyed by the file's own object numbers. Selecting copies the record into S, so an object
  // deleted or replaced while selected goes on drawing as it was.
  std::map<uint32_t, TObj> Objects;
  TMetafilePlayState S;
  auto Apply = [&] { S.ApplyPenAndBrush(Canvas); };
  TPoint Current;
  // The clip to Rect must not outlast the playback, so the loop is left by break and never by
  // return, and RestoreDC is always reached on the normal way out.
  int Saved = Canvas->SaveDC();
  Canvas->IntersectClipRect(Rect);
  size_t At = 0;
  while (At + 8 <= Bytes.size()) {
    uint32_t Type = R.U32(At), Size = R.U32(At + 4);
    // A size below 8 could leave At in place for ever, and one beyond the data would run into
    // bytes that are not there. Playback ends at such a record, and what was drawn before it
    // stays.
    if (Size < 8 || Size % 4 || At + Size > Bytes.size()) break;
    size_t P = At + 8;
    switch (Type) {
      case 9: WExt = TSize{R.I32(P), R.I32(P + 4)}, Scaled = true; break;  // SETWINDOWEXTEX
      case 10: WOrg = TPoint{R.I32(P), R.I32(P + 4)}; break;               // SETWINDOWORGEX
      case 11: VExt = TSize{R.I32(P), R.I32(P + 4)}, Scaled = true; break; // SETVIEWPORTEXTEX
      case 12: VOrg = TPoint{R.I32(P), R.I32(P + 4)}; break;               // SETVIEWPORTORGEX
      case 22: S.TextAlign = R.U32(P); break;                              // SETTEXTALIGN
      case 24: S.TextColor = FromColorref(R.U32(P)); break;                // SETTEXTCOLOR
      case 27: Current = TPoint{R.I32(P), R.I32(P + 4)}; break;            // MOVETOEX
      case 54: {                                                           // LINETO
        TPoint To{R.I32(P), R.I32(P + 4)};
        Apply();
        TPoint A = Dev(Current.X, Current.Y), B = Dev(To.X, To.Y);
        Canvas->MoveTo(A.X, A.Y);
        Canvas->LineTo(B.X, B.Y);
        // Kept in logical units, so a window or viewport record between two lines also applies to
        // the starting point of the second.
        Current = To;
        break;
      }
      case 38: { // CREATEPEN
        TObj O;
        O.Kind = TObj::kPen;
        uint32_t Style = R.U32(P + 4) & 0xF;
        O.Pen.Style = Style == 5 ? psClear : Style == 1 ? psDash : Style == 2 ? psDot : psSolid;
        // The width is scaled by the mapping in force when the pen is created and never falls
        // below one pixel. Dash-dot styles end up solid, as only dash, dot and clear are told
        // apart.
        O.Pen.Width = std::max(1, LenY(R.I32(P + 8)));
        O.Pen.Color = FromColorref(R.U32(P + 16));
        Objects[R.U32(P)] = O;
        break;
      }
      case 95: { // EXTCREATEPEN
        TObj O;
        O.Kind = TObj::kPen;
        uint32_t Style = R.U32(P + 20) & 0xF;
        O.Pen.Style = Style == 5 ? psClear : Style == 1 ? psDash : Style == 2 ? psDot : psSolid;
        O.Pen.Width = std::max(1, LenY(R.I32(P + 24)));
        O.Pen.Color = FromColorref(R.U32(P + 32));
        Objects[R.U32(P)] = O;
        break;
      }
      case 39: { // CREATEBRUSHINDIRECT
        TObj O;
        O.Kind = TObj::kBrush;
        O.Brush.Style = R.U32(P + 4) == 1 ? bsClear : bsSolid;
        O.Brush.Color = FromColorref(R.U32(P + 8));
        Objects[R.U32(P)] = O;
        break;
      }
      case 82: { // EXTCREATEFONTINDIRECTW
        TObj O;
        O.Kind = TObj::kFont;
        // Stored in logical units and scaled only when text is drawn, so unlike a pen width it
        // follows later mapping changes.
        O.Font.Height = R.I32(P + 4);
        // The style is a set of bits: 1 for a weight of 600 or more, 2 for italic, 4 for
        // underline.
        O.Font.Style = (R.I32(P + 20) >= 600 ? 1u : 0u) | (Bytes[P + 24] ? 2u : 0u) | (Bytes[P + 25] ? 4u : 0u);
        std::u16string Face;
        // The face name ends at its first zero or after 32 units, whichever comes first.
        for (size_t k = 0; k < 32; ++k) {
          char16_t C = char16_t(R.I16(P + 32 + 2 * k));
          if (!C) break;
          Face += C;
        }
        O.Font.Name = Utf8(Face);
        Objects[R.U32(P)] = O;
        break;
      }
      case 37: { // SELECTOBJECT
        uint32_t H = R.U32(P);
        // Stock objects are known by fixed handles and need no create record. A handle that is
        // neither listed here nor in Objects leaves the selection unchanged.
        if (H == 0x80000005)
          S.Brush.Style = bsClear; // NULL_BRUSH
        else if (H == 0x80000008)
          S.Pen.Style = psClear; // NULL_PEN
        else if (H == 0x80000000)
          S.Brush = TBrushRecord{clWhite, bsSolid}; // WHITE_BRUSH
        else if (H == 0x80000007)
          S.Pen = TPenRecord{clBlack, 1, psSolid, pmCopy}; // BLACK_PEN
        else if (auto It = Objects.find(H); It != Objects.end()) {
          if (It->second.Kind == TObj::kPen) S.Pen = It->second.Pen;
          if (It->second.Kind == TObj::kBrush) S.Brush = It->second.Brush;
          if (It->second.Kind == TObj::kFont) S.Font = It->second.Font;
        }
        break;
      }
      case 40: Objects.erase(R.U32(P)); break; // DELETEOBJECT
      case 42:                                 // ELLIPSE
      case 43: {                               // RECTANGLE
        TPoint A = Dev(R.I32(P), R.I32(P + 4)), B = Dev(R.I32(P + 8), R.I32(P + 12));
        Apply();
        if (Type == 42)
          Canvas->Ellipse(A.X, A.Y, B.X, B.Y);
        else
          Canvas->Rectangle(A.X, A.Y, B.X, B.Y);
        break;
      }
      case 3:   // POLYGON
      case 4: { // POLYLINE
        uint32_t N = R.U32(P + 16);
        if (N > (Size - 28) / 8) break;
        std::vector<TPoint> Pts;
        for (uint32_t k = 0; k < N; ++k) Pts.push_back(Dev(R.I32(P + 20 + 8 * k), R.I32(P + 24 + 8 * k)));
        Apply();
        if (Type == 3)
          Canvas->Polygon(Pts);
        else
          Canvas->Polyline(Pts);
        break;
      }
      case 91: { // POLYPOLYGON16
        uint32_t Polys = R.U32(P + 16), Total = R.U32(P + 20);
        if (Polys > Size / 4 || Total > Size / 4) break;
        // The points of all the polygons follow the table of counts in one run: with two polygons
        // they start at P + 32. Pt moves on through them and is not reset between polygons.
        size_t Pt = P + 24 + 4 * size_t(Polys);
        Apply();
        for (uint32_t k = 0; k < Polys; ++k) {
          uint32_t N = R.U32(P + 24 + 4 * k);
          // Each count is checked against the end of the record before its points are read, so a
          // wrong one ends the figure after the polygons already drawn.
          if (Pt + 4 * size_t(N) > At + Size) break;
          std::vector<TPoint> Pts;
          for (uint32_t j = 0; j < N; ++j, Pt += 4) Pts.push_back(Dev(R.I16(Pt), R.I16(Pt + 2)));
          Canvas->Polygon(Pts);
        }
        break;
      }
      case 86:   // POLYGON16
      case 87:   // POLYLINE16
      case 88:   // POLYBEZIERTO16 (drawn as lines)
      case 89: { // POLYLINETO16
        uint32_t N = R.U32(P + 16);
        if (N > (Size - 28) / 4) break;
        std::vector<TPoint> Pts;
        // The "To" records do not store their starting point, so the current position goes in
        // front. They also leave their last point as the new position, which POLYLINE16 does not.
        if (Type == 88 || Type == 89) Pts.push_back(Dev(Current.X, Current.Y));
        for (uint32_t k = 0; k < N; ++k) Pts.push_back(Dev(R.I16(P + 20 + 4 * k), R.I16(P + 22 + 4 * k)));
        Apply();
        if (Type == 86) {
          Canvas->Polygon(Pts);
        } else if (!Pts.empty()) {
          Canvas->Polyline(Pts);
          if (Type != 87) Current = TPoint{R.I16(P + 20 + 4 * (N - 1)), R.I16(P + 22 + 4 * (N - 1))};
        }
        break;
      }
      case 84: {              // EXTTEXTOUTW
        size_t Text = P + 28; // EMRTEXT, after the bounds, the graphics mode and the scales
        TPoint Ref{R.I32(Text), R.I32(Text + 4)};
        uint32_t N = R.U32(Text + 8), Off = R.U32(Text + 12);
        // The offset counts from the start of the record, not from P, which is why it is compared
        // with Size here and added to At below.
        if (Off + size_t(N) * 2 > Size) break;
        std::u16string S16;
        for (uint32_t k = 0; k < N; ++k) S16 += char16_t(uint16_t(R.I16(At + Off + 2 * k)));
        S.DrawText(Canvas, Dev(Ref.X, Ref.Y), LenY(S.Font.Height), Utf8(S16));
        break;
      }
      default: break;
    }
    At += Size;
    // Whatever follows the end record is ignored.
    if (Type == 14) break; // EOF
  }
  Canvas->RestoreDC(Saved);
}

// ---- What both players keep ----

TMetafilePlayState::TMetafilePlayState() {
  // The font for text that comes before the file selects one of its own.
  Font.Name = TFont::DefaultName;
  Font.Height = -12;
}

// Called before each figure and not just on selection, because DrawText clears the canvas brush;
// the record kept here is untouched by that and brings it back.
void TMetafilePlayState::ApplyPenAndBrush(TCanvas* Canvas) const {
  ApplyPenRecord(Pen, Canvas->Pen());
  ApplyBrushRecord(Brush, Canvas->Brush());
}

void TMetafilePlayState::DrawText(TCanvas* Canvas, TPoint D, int Height, const std::string& U) const {
  TFontRecord F = Font;
  // A small scale can round the height to 0, as -12 at 0.04 does; -1 then keeps the text at the
  // smallest size.
  F.Height = Height == 0 ? -1 : Height;
  F.Color = TextColor;
  ApplyFontRecord(F, Canvas->Font());
  Canvas->Brush().SetStyle(bsClear);
  // TextOut takes the top of the cell, so a baseline point moves up by the ascent: 100 with ascent
  // 15 becomes 85. The font has to be applied before this, since the ascent and the width are
  // measured with it.
  if ((TextAlign & 24) == 24) D.Y -= Canvas->GetTextMetrics().tmAscent; // TA_BASELINE
  // Centre is tested first because its bits include the one for right. Text 40 wide at X 200
  // starts at 180 when centred and at 160 when right-aligned.
  if ((TextAlign & 6) == 6)
    D.X -= Canvas->TextWidth(U) / 2; // TA_CENTER
  else if (TextAlign & 2)
    D.X -= Canvas->TextWidth(U); // TA_RIGHT
  Canvas->TextOut(D.X, D.Y, U);
}
