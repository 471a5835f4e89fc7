// The page display list: recording, replay at a scale, the text dump and the byte form.
#include "ui/displaylist.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "uiprivate.h"

// Records drawing calls as a list of items that can be replayed on another back end at a scale,
// dumped as text, or saved to bytes and loaded again. TRecorder poses as a canvas back end and
// passes the calls to the list, which keeps pens, brushes and fonts as plain records. Clip and
// origin are items of their own and apply to the drawing items after them, so the order of items
// carries meaning. Begin skips a state equal to the last one it recorded; whatever replaces,
// clears or appends items must therefore reset FStateSet, so that the next Begin writes its state
// again.
TPenRecord PenRecord(const TPen& Pen) { return {Pen.GetColor(), Pen.GetWidth(), Pen.GetStyle(), Pen.GetMode()}; }
TBrushRecord BrushRecord(const TBrush& Brush) { return {Brush.GetColor(), Brush.GetStyle()}; }
TFontRecord FontRecord(const TFont& Font) {
  TFontRecord R;
  R.Name = Font.GetName();
  R.Height = Font.GetHeight();
  R.Style = Font.GetStyle().Bits();
  R.Color = Font.GetColor();
  R.Pitch = Font.GetPitch();
  R.Charset = Font.GetCharset();
  R.PixelsPerInch = Font.GetPixelsPerInch();
  return R;
}
void ApplyPenRecord(const TPenRecord& R, TPen& Pen) {
  Pen.SetColor(R.Color);
  Pen.SetWidth(R.Width);
  Pen.SetStyle(R.Style);
  Pen.SetMode(R.Mode);
}
void ApplyBrushRecord(const TBrushRecord& R, TBrush& Brush) {
  Brush.SetColor(R.Color);
  Brush.SetStyle(R.Style);
}
// Sets every field that FontRecord reads, so one TFont can be reused for item after item with
// nothing left over from the one before. The pen and brush versions keep to the same rule.
void ApplyFontRecord(const TFontRecord& R, TFont& Font) {
  Font.SetPixelsPerInch(R.PixelsPerInch);
  Font.SetName(R.Name);
  Font.SetHeight(R.Height);
  Font.SetStyle(TFontStyles::FromBits(R.Style));
  Font.SetColor(R.Color);
  Font.SetPitch(R.Pitch);
  Font.SetCharset(R.Charset);
}

TDisplayList::TDisplayList(int Width, int Height) : FWidth(Width), FHeight(Height) {}
TDisplayList::~TDisplayList() = default;
// Goes through the assignment, so a single place decides what a copy takes over.
TDisplayList::TDisplayList(const TDisplayList& Other) { *this = Other; }
TDisplayList& TDisplayList::operator=(const TDisplayList& Other) {
  if (this == &Other) return *this;
  FWidth = Other.FWidth;
  FHeight = Other.FHeight;
  FItems = Other.FItems;
  // The remembered clip and origin belong to the old items. The measuring back end is not copied
  // either; the copy makes its own when it needs one.
  FStateSet = false;
  return *this;
}

// Recorded items keep their coordinates. Only the scale that Draw works out changes: doubling the
// width halves the horizontal scale.
void TDisplayList::SetSize(int Width, int Height) {
  FWidth = Width;
  FHeight = Height;
}

size_t TDisplayList::CallCount() const {
  size_t n = 0;
  // State items are bookkeeping and not drawing calls, so they are left out of the count.
  for (const TDisplayItem& I : FItems) n += I.Kind != TDisplayItem::dkState;
  return n;
}

void TDisplayList::Clear() {
  FItems.clear();
  FStateSet = false;
}

void TDisplayList::Append(const TDisplayList& Other) {
  FItems.insert(FItems.end(), Other.FItems.begin(), Other.FItems.end());
  // The list now ends in whatever state Other ended in, so the state remembered here no longer
  // describes it.
  FStateSet = false;
}

namespace {
// The canvas owns its back end; the list outlives it.
class TRecorder : public TCanvasBackend {
 public:
  explicit TRecorder(TDisplayList& List) : FList(List) {}
  bool Ready() const override { return true; }
  TSize DeviceSize() const override { return FList.DeviceSize(); }
  bool Begin(const TRegion* Clip, TPoint Origin) override { return FList.Begin(Clip, Origin); }
  // Nothing to record, since a state item holds until the next one.
  void End() override {}
  void FillRect(const TRect& R, const TBrush& B) override { FList.FillRect(R, B); }
  void Figure(const TFigure& F, const TPen& P, const TBrush& B) override { FList.Figure(F, P, B); }
  void Polygon(const std::vector<TPoint>& Pts, const TPen& P, const TBrush& B) override { FList.Polygon(Pts, P, B); }
  void Polyline(const std::vector<TPoint>& Pts, const TPen& P) override { FList.Polyline(Pts, P); }
  void Pixels(const std::vector<TPoint>& Pts, TColor C, TPenMode M) override { FList.Pixels(Pts, C, M); }
  void GlyphRun(TPoint O, const std::string& T, const TFont& F) override { FList.GlyphRun(O, T, F); }
  void Blit(const TRect& D, const TPixelBuffer& S, const TRect& SR, TCopyMode M) override { FList.Blit(D, S, SR, M); }
  // Text is measured while recording, because the caller needs real sizes at once; the list passes
  // the question to a screen back end.
  TFontMeasures Measures(const TFont& F) override { return FList.Measures(F); }
  int Advance(const std::string& T, const TFont& F) override { return FList.Advance(T, F); }

 private:
  TDisplayList& FList;
};
} // namespace

std::unique_ptr<TCanvasBackend> TDisplayList::Recorder() { return std::make_unique<TRecorder>(*this); }

bool TDisplayList::Begin(const TRegion* Clip, TPoint Origin) {
  bool HasClip = Clip != nullptr;
  // No clip and an empty clip both give an empty vector here. HasClip keeps them apart: the first
  // draws everywhere, the second nowhere.
  std::vector<TRect> Rects = HasClip ? Clip->Rects() : std::vector<TRect>();
  // Ten calls in a row with the same clip and origin leave one state item, not ten.
  if (FStateSet && HasClip == FLastHasClip && Rects == FLastClip && Origin == FLastOrigin) return true;
  // A clip that leaves nothing draws nothing.
  FStateSet = true;
  FLastHasClip = HasClip;
  // Has to copy the rectangles before they are moved into the item below.
  FLastClip = Rects;
  FLastOrigin = Origin;
  TDisplayItem I;
  I.Kind = TDisplayItem::dkState;
  I.HasClip = HasClip;
  I.Clip = std::move(Rects);
  I.Origin = Origin;
  FItems.push_back(std::move(I));
  // False tells the caller there is nothing to draw, though the state item has been recorded all
  // the same.
  return !(HasClip && Clip->Empty());
}

void TDisplayList::FillRect(const TRect& R, const TBrush& Brush) {
  TDisplayItem I;
  I.Kind = TDisplayItem::dkFillRect;
  I.Rect = R;
  I.Brush = BrushRecord(Brush);
  FItems.push_back(std::move(I));
}

void TDisplayList::Figure(const TFigure& F, const TPen& Pen, const TBrush& Brush) {
  TDisplayItem I;
  I.Kind = TDisplayItem::dkFigure;
  I.Fig = F;
  I.Pen = PenRecord(Pen);
  I.Brush = BrushRecord(Brush);
  FItems.push_back(std::move(I));
}

void TDisplayList::Polygon(const std::vector<TPoint>& Points, const TPen& Pen, const TBrush& Brush) {
  TDisplayItem I;
  I.Kind = TDisplayItem::dkPolygon;
  I.Points = Points;
  I.Pen = PenRecord(Pen);
  I.Brush = BrushRecord(Brush);
  FItems.push_back(std::move(I));
}

void TDisplayList::Polyline(const std::vector<TPoint>& Points, const TPen& Pen) {
  TDisplayItem I;
  I.Kind = TDisplayItem::dkPolyline;
  I.Points = Points;
  I.Pen = PenRecord(Pen);
  FItems.push_back(std::move(I));
}

void TDisplayList::Pixels(const std::vector<TPoint>& Points, TColor Color, TPenMode Mode) {
  TDisplayItem I;
  I.Kind = TDisplayItem::dkPixels;
  I.Points = Points;
  I.Color = Color;
  I.Mode = Mode;
  FItems.push_back(std::move(I));
}

void TDisplayList::GlyphRun(TPoint Origin, const std::string& Text, const TFont& Font) {
  TDisplayItem I;
  I.Kind = TDisplayItem::dkGlyphs;
  // The text position is stored as the only entry of Points. Replay and Dump read it with at(0),
  // and LoadFromBytes refuses a text item without it.
  I.Points = {Origin};
  I.Text = Text;
  I.Font = FontRecord(Font);
  FItems.push_back(std::move(I));
}

void TDisplayList::Blit(const TRect& Dest, const TPixelBuffer& Src, const TRect& SrcRect, TCopyMode Mode) {
  TDisplayItem I;
  I.Kind = TDisplayItem::dkBlit;
  I.Rect = Dest;
  // Keeps just the part that is drawn, so the item does not depend on Src later and Replay can
  // draw the whole picture from 0, 0.
  I.Picture = Src.Copy(SrcRect);
  I.CopyMode = Mode;
  FItems.push_back(std::move(I));
}

TFontMeasures TDisplayList::Measures(const TFont& Font) {
  // Created on first use and then kept, so a list that never measures text needs no screen back
  // end.
  if (!FMeasurer) FMeasurer = CreateScreenBackend();
  return FMeasurer->Measures(Font);
}

int TDisplayList::Advance(const std::string& Text, const TFont& Font) {
  if (!FMeasurer) FMeasurer = CreateScreenBackend();
  return FMeasurer->Advance(Text, Font);
}

// ---- Replay ----

namespace {
struct TScaler {
  double SX, SY;
  TPoint Off;
  int X(int V) const { return int(std::lround(V * SX)) + Off.X; }
  int Y(int V) const { return int(std::lround(V * SY)) + Off.Y; }
  TPoint P(TPoint V) const { return {X(V.X), Y(V.Y)}; }
  // Scales the edges and not the width and height, so neighbours still touch: at 1.5, the spans
  // 0..1 and 1..2 become 0..2 and 2..3.
  TRect R(const TRect& V) const { return {X(V.Left), Y(V.Top), X(V.Right), Y(V.Bottom)}; }
  // Pen widths and font heights follow the vertical scale; a drawn pen stays at least 1 wide.
  int Len(int V) const {
    if (V == 0) return 0;
    int L = int(std::lround(V * SY));
    // Keeps the sign when rounding reaches zero: at 0.3 a width of 1 stays 1, and a font height of
    // -1 stays -1.
    return L == 0 ? (V < 0 ? -1 : 1) : L;
  }
};
} // namespace

// Walks the items once, carrying the current origin and clip along, and brackets every drawing
// item with its own Begin and End on the target.
void TDisplayList::Replay(TCanvasBackend& Target, double ScaleX, double ScaleY, TPoint Offset) const {
  TScaler S{ScaleX, ScaleY, Offset};
  // Origins are applied here (they are scaled with the coordinates), so the target gets 0, 0.
  TPoint Origin;
  std::unique_ptr<TRegion> Clip;
  TPen Pen;
  TBrush Brush;
  TFont Font;
  // The origin is added before scaling and the offset after it: x 10 with origin 5, scale 2 and
  // offset 100 lands at 130.
  auto Scaled = [&](TPoint P) { return S.P(TPoint{P.X + Origin.X, P.Y + Origin.Y}); };
  auto ScaledRect = [&](const TRect& R) {
    return S.R(TRect{R.Left + Origin.X, R.Top + Origin.Y, R.Right + Origin.X, R.Bottom + Origin.Y});
  };
  for (const TDisplayItem& I : FItems) {
    if (I.Kind == TDisplayItem::dkState) {
      Origin = I.Origin;
      // Dropped first, so that a state without a clip lifts the one before it; a null pointer
      // means no clipping.
      Clip.reset();
      if (I.HasClip) {
        // The union of the scaled rectangles: their bounds less the holes between them.
        std::vector<TRect> Parts;
        for (const TRect& R : I.Clip) Parts.push_back(S.R(R));
        // With no rectangles this stays a region and not a null pointer, so an empty clip is not
        // mistaken for none.
        Clip = std::make_unique<TRegion>();
        if (!Parts.empty()) {
          TRect B = Parts[0];
          for (const TRect& R : Parts) {
            B.Left = std::min(B.Left, R.Left);
            B.Top = std::min(B.Top, R.Top);
            B.Right = std::max(B.Right, R.Right);
            B.Bottom = std::max(B.Bottom, R.Bottom);
          }
          // The union is built by subtracting twice. For the spans 0..10 and 20..30 the bounds are
          // 0..30 and the hole is 10..20; taking the hole out of the bounds leaves the two spans.
          TRegion Holes(B);
          for (const TRect& R : Parts) Holes.Subtract(R);
          *Clip = TRegion(B);
          for (const TRect& H : Holes.Rects()) Clip->Subtract(H);
        }
      }
      continue;
    }
    // A refusal skips just this item, and End is still called for it. Later items are tried again,
    // since their state may differ.
    if (!Target.Begin(Clip.get(), TPoint{0, 0})) {
      Target.End();
      continue;
    }
    switch (I.Kind) {
      case TDisplayItem::dkFillRect:
        ApplyBrushRecord(I.Brush, Brush);
        Target.FillRect(ScaledRect(I.Rect), Brush);
        break;
      case TDisplayItem::dkFigure: {
        // Works on a copy, because the list is const and may be replayed again at another scale.
        // The angles are passed on as recorded.
        TFigure F = I.Fig;
        F.Frame = ScaledRect(F.Frame);
        F.CornerWidth = int(std::lround(F.CornerWidth * S.SX));
        F.CornerHeight = int(std::lround(F.CornerHeight * S.SY));
        TPenRecord P = I.Pen;
        P.Width = S.Len(P.Width);
        ApplyPenRecord(P, Pen);
        ApplyBrushRecord(I.Brush, Brush);
        Target.Figure(F, Pen, Brush);
        break;
      }
      case TDisplayItem::dkPolygon:
      case TDisplayItem::dkPolyline: {
        std::vector<TPoint> Pts;
        Pts.reserve(I.Points.size());
        for (TPoint P : I.Points) Pts.push_back(Scaled(P));
        TPenRecord P = I.Pen;
        P.Width = S.Len(P.Width);
        ApplyPenRecord(P, Pen);
        if (I.Kind == TDisplayItem::dkPolygon) {
          ApplyBrushRecord(I.Brush, Brush);
          Target.Polygon(Pts, Pen, Brush);
        } else {
          Target.Polyline(Pts, Pen);
        }
        break;
      }
      case TDisplayItem::dkPixels: {
        if (S.SX == 1.0 && S.SY == 1.0) {
          std::vector<TPoint> Pts;
          for (TPoint P : I.Points) Pts.push_back(Scaled(P));
          Target.Pixels(Pts, I.Color, I.Mode);
        } else {
          // A pixel grows into the block it covers at the scale.
          TBrush B;
          B.SetColor(I.Color);
          for (TPoint P : I.Points) {
            // The far corner is the scaled position of the next pixel. At scale 2, pixel 3 covers
            // 6..8; at 0.5 both ends round to 2, and the minimum makes it 2..3, so no pixel
            // vanishes.
            TPoint A = Scaled(P), Z = Scaled(TPoint{P.X + 1, P.Y + 1});
            Target.FillRect(TRect{A.X, A.Y, std::max(Z.X, A.X + 1), std::max(Z.Y, A.Y + 1)}, B);
          }
        }
        break;
      }
      case TDisplayItem::dkGlyphs: {
        TFontRecord F = I.Font;
        // Only the height is scaled, by the vertical factor, so with unequal scales the glyphs are
        // not stretched sideways.
        F.Height = S.Len(F.Height);
        ApplyFontRecord(F, Font);
        Target.GlyphRun(Scaled(I.Points.at(0)), I.Text, Font);
        break;
      }
      case TDisplayItem::dkBlit: {
        const TPixelBuffer& Pic = I.Picture;
        Target.Blit(ScaledRect(I.Rect), Pic, TRect{0, 0, Pic.Width, Pic.Height}, I.CopyMode);
        break;
      }
      case TDisplayItem::dkState: break;
    }
    Target.End();
  }
}

void TDisplayList::Draw(TCanvas* Canvas, const TRect& R) const {
  // The size test also guards the divisions below against zero.
  if (!Canvas || FWidth <= 0 || FHeight <= 0) return;
  // Replay talks to the back end directly with an origin of 0, 0, so the canvas origin has to be
  // added to the offset by hand. A page 100 wide drawn into a rectangle 300 wide gets a horizontal
  // scale of 3.
  TPoint O = Canvas->GetOrigin();
  Replay(*Canvas->Backend(), double(R.Width()) / FWidth, double(R.Height()) / FHeight,
         TPoint{R.Left + O.X, R.Top + O.Y});
}

// ---- Text dump ----

namespace {
template <class E>
std::string EnumName(E V) {
  // The null pointer carries only the type E, by which the QxEnumTypeInfo overload is chosen.
  return GetEnumName(QxEnumTypeInfo(static_cast<E*>(nullptr)), int(V));
}
std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}
std::string PointsText(const std::vector<TPoint>& Pts) {
  std::string S;
  for (size_t i = 0; i < Pts.size(); ++i) {
    if (i) S += " ";
    S += std::to_string(Pts[i].X) + "," + std::to_string(Pts[i].Y);
  }
  return S;
}
std::string PenText(const TPenRecord& P) {
  // The mode is named only when it differs from pmCopy, which keeps ordinary lines short.
  return "pen=" + ColorToString(P.Color) + "/" + EnumName(P.Style) + "/" + std::to_string(P.Width) +
         (P.Mode == pmCopy ? "" : "/" + EnumName(P.Mode));
}
std::string BrushText(const TBrushRecord& B) { return "brush=" + ColorToString(B.Color) + "/" + EnumName(B.Style); }
std::string FontText(const TFontRecord& F) {
  std::string Styles;
  // One letter for each style bit, lowest bit first, so a style of 5 prints as "bu".
  const char* Letters = "biuS";
  for (int i = 0; i < 4; ++i)
    if (F.Style & (1u << i)) Styles += Letters[i];
  return "font=\"" + F.Name + "\"/" + std::to_string(F.Height) + "/" + ColorToString(F.Color) +
         (Styles.empty() ? "" : "/" + Styles);
}
std::string Quoted(const std::string& T) {
  std::string S = "\"";
  for (char c : T) {
    if (c == '"' || c == '\\') S += '\\';
    // A line break is written as a backslash and n, which keeps each item on one line of the dump.
    // Other characters pass unchanged.
    if (c == '\n') {
      S += "\\n";
      continue;
    }
    S += c;
  }
  return S + "\"";
}
const char* FigureName(TFigureKind K) {
  switch (K) {
    case TFigureKind::Rectangle: return "Rectangle";
    case TFigureKind::Ellipse: return "Ellipse";
    case TFigureKind::RoundRect: return "RoundRect";
    case TFigureKind::Arc: return "Arc";
    case TFigureKind::Chord: return "Chord";
    case TFigureKind::Pie: return "Pie";
  }
  return "?";
}
} // namespace

std::string TDisplayList::Dump() const {
  std::ostringstream O;
  O << "Page " << FWidth << "x" << FHeight << "\n";
  for (const TDisplayItem& I : FItems) {
    switch (I.Kind) {
      case TDisplayItem::dkState: {
        O << "State origin=" << I.Origin.X << "," << I.Origin.Y;
        if (I.HasClip) {
          O << " clip=";
          // Spelled out, so that an empty clip can be told from a state without one.
          if (I.Clip.empty()) O << "empty";
          for (size_t k = 0; k < I.Clip.size(); ++k) O << (k ? "+" : "") << RectText(I.Clip[k]);
        }
        O << "\n";
        break;
      }
      case TDisplayItem::dkFillRect: O << "FillRect " << RectText(I.Rect) << " " << BrushText(I.Brush) << "\n"; break;
      case TDisplayItem::dkFigure:
        O << FigureName(I.Fig.Kind) << " " << RectText(I.Fig.Frame);
        if (I.Fig.Kind == TFigureKind::RoundRect) O << " corner=" << I.Fig.CornerWidth << "," << I.Fig.CornerHeight;
        // Relies on the enum order: the kinds with angles have to come from Arc onward.
        if (I.Fig.Kind >= TFigureKind::Arc) O << " angles=" << I.Fig.StartAngle << "," << I.Fig.SpanAngle;
        O << " " << PenText(I.Pen) << " " << BrushText(I.Brush) << "\n";
        break;
      case TDisplayItem::dkPolygon:
        O << "Polygon " << PointsText(I.Points) << " " << PenText(I.Pen) << " " << BrushText(I.Brush) << "\n";
        break;
      case TDisplayItem::dkPolyline: O << "Polyline " << PointsText(I.Points) << " " << PenText(I.Pen) << "\n"; break;
      case TDisplayItem::dkPixels:
        O << "Pixels " << PointsText(I.Points) << " " << ColorToString(I.Color) << "/" << EnumName(I.Mode) << "\n";
        break;
      case TDisplayItem::dkGlyphs:
        O << "Text " << I.Points.at(0).X << "," << I.Points.at(0).Y << " " << FontText(I.Font) << " " << Quoted(I.Text)
          << "\n";
        break;
      case TDisplayItem::dkBlit:
        // Gives the size but not the pixels, so different pictures of equal size dump alike.
        O << "Picture " << RectText(I.Rect) << " " << I.Picture.Width << "x" << I.Picture.Height << "\n";
        break;
    }
  }
  return O.str();
}

// ---- Byte form ----

namespace {
constexpr char kMagic[4] = {'Q', 'X', 'D', 'L'};
// The loader accepts exactly this number. Fields carry no tags, so a change to their order or
// width needs a new version.
constexpr uint32_t kVersion = 1;

struct TListWriter {
  std::string Out;
  void U32(uint32_t V) {
    // Written byte by byte, lowest first, so the result does not depend on the byte order of the
    // machine.
    for (int i = 0; i < 4; ++i) Out += char((V >> (8 * i)) & 0xFF);
  }
  void I32(int V) { U32(uint32_t(V)); }
  void Str(const std::string& S) {
    // The length goes first, so text may hold any byte, zero included.
    U32(uint32_t(S.size()));
    Out += S;
  }
  void Rect(const TRect& R) {
    I32(R.Left);
    I32(R.Top);
    I32(R.Right);
    I32(R.Bottom);
  }
  void Points(const std::vector<TPoint>& P) {
    U32(uint32_t(P.size()));
    for (TPoint p : P) {
      I32(p.X);
      I32(p.Y);
    }
  }
};

struct TListReader {
  const std::string& In;
  size_t Pos = 0;
  void Need(size_t N) {
    // Compares with the bytes left and adds nothing to Pos, so a huge N cannot wrap around. This
    // needs Pos never to pass the end, which holds because it moves only after a check.
    if (In.size() - Pos < N) throw EInvalidGraphic("Display list is truncated");
  }
  uint32_t U32() {
    Need(4);
    uint32_t V = 0;
    // The cast to uint8_t comes first, since a signed char of 0x80 or more would otherwise spread
    // ones over the higher bytes.
    for (int i = 0; i < 4; ++i) V |= uint32_t(uint8_t(In[Pos + i])) << (8 * i);
    Pos += 4;
    return V;
  }
  int I32() { return int(U32()); }
  // A count no larger than the bytes left could hold.
  size_t Count(size_t Each) {
    uint32_t N = U32();
    // Stops a damaged count before memory is reserved for it: with 24 bytes left and 8 for each
    // element, 3 is accepted and 4 throws.
    if (Each && N > (In.size() - Pos) / Each) throw EInvalidGraphic("Display list is damaged");
    return N;
  }
  std::string Str() {
    size_t N = Count(1);
    std::string S = In.substr(Pos, N);
    Pos += N;
    return S;
  }
  TRect Rect() {
    TRect R;
    R.Left = I32();
    R.Top = I32();
    R.Right = I32();
    R.Bottom = I32();
    return R;
  }
  std::vector<TPoint> Points() {
    size_t N = Count(8);
    std::vector<TPoint> P(N);
    for (auto& p : P) {
      p.X = I32();
      p.Y = I32();
    }
    return P;
  }
};

template <class E>
E EnumAt(uint32_t V, uint32_t Count) {
  // Checked before the cast, so no value outside the enum reaches a switch. Callers pass the last
  // enumerator plus one, which works for enums numbered from 0 without gaps.
  if (V >= Count) throw EInvalidGraphic("Display list is damaged");
  return E(V);
}
} // namespace

// Writes a header, the item count and then the items. LoadFromBytes must read the same fields in
// the same order.
std::string TDisplayList::SaveToBytes() const {
  TListWriter W;
  W.Out.append(kMagic, 4);
  W.U32(kVersion);
  W.I32(FWidth);
  W.I32(FHeight);
  W.U32(uint32_t(FItems.size()));
  for (const TDisplayItem& I : FItems) {
    W.Out += char(I.Kind);
    switch (I.Kind) {
      case TDisplayItem::dkState:
        W.U32(I.HasClip);
        W.U32(uint32_t(I.Clip.size()));
        for (const TRect& R : I.Clip) W.Rect(R);
        W.I32(I.Origin.X);
        W.I32(I.Origin.Y);
        break;
      // All drawing kinds share one layout and write every field, used or not. That costs bytes
      // but leaves the reader a single path.
      default:
        W.Rect(I.Rect);
        W.U32(uint32_t(I.Fig.Kind));
        W.Rect(I.Fig.Frame);
        W.I32(I.Fig.CornerWidth);
        W.I32(I.Fig.CornerHeight);
        W.I32(I.Fig.StartAngle);
        W.I32(I.Fig.SpanAngle);
        W.Points(I.Points);
        W.U32(uint32_t(I.Pen.Color));
        W.I32(I.Pen.Width);
        W.U32(uint32_t(I.Pen.Style));
        W.U32(uint32_t(I.Pen.Mode));
        W.U32(uint32_t(I.Brush.Color));
        W.U32(uint32_t(I.Brush.Style));
        W.Str(I.Font.Name);
        W.I32(I.Font.Height);
        W.U32(I.Font.Style);
        W.U32(uint32_t(I.Font.Color));
        W.U32(uint32_t(I.Font.Pitch));
        W.U32(I.Font.Charset);
        W.I32(I.Font.PixelsPerInch);
        W.U32(uint32_t(I.Color));
        W.U32(uint32_t(I.Mode));
        W.Str(I.Text);
        W.U32(uint32_t(I.CopyMode));
        W.I32(I.Picture.Width);
        W.I32(I.Picture.Height);
        W.U32(I.Picture.Alpha);
        // The number of pixels is not stored; the reader takes it from width times height, so the
        // buffer must hold exactly that many.
        for (uint32_t Px : I.Picture.Pixels) W.U32(Px);
        break;
    }
  }
  return W.Out;
}

bool TDisplayList::IsDisplayListBytes(const std::string& Bytes) {
  // Looks at the mark and the room for a version, not at the version itself, so a list of another
  // version still counts as one and is refused with its own message on loading.
  return Bytes.size() >= 8 && std::memcmp(Bytes.data(), kMagic, 4) == 0;
}

void TDisplayList::LoadFromBytes(const std::string& Bytes) {
  if (!IsDisplayListBytes(Bytes)) throw EInvalidGraphic("Not a display list");
  // Reading starts behind the four bytes of the mark, which have just been checked.
  TListReader R{Bytes, 4};
  if (R.U32() != kVersion) throw EInvalidGraphic("Display list of an unknown version");
  int W = R.I32(), H = R.I32();
  // Each item takes at least its kind byte, so the count cannot exceed the bytes left.
  size_t N = R.Count(1);
  std::vector<TDisplayItem> Items;
  Items.reserve(N);
  for (size_t k = 0; k < N; ++k) {
    TDisplayItem I;
    R.Need(1);
    uint8_t Kind = uint8_t(Bytes[R.Pos++]);
    // dkBlit has to stay the last kind, or the limit here must follow it.
    I.Kind = EnumAt<TDisplayItem::TKind>(Kind, TDisplayItem::dkBlit + 1);
    if (I.Kind == TDisplayItem::dkState) {
      I.HasClip = R.U32() != 0;
      // A rectangle is four numbers of 4 bytes.
      size_t C = R.Count(16);
      for (size_t c = 0; c < C; ++c) I.Clip.push_back(R.Rect());
      I.Origin.X = R.I32();
      I.Origin.Y = R.I32();
    } else {
      I.Rect = R.Rect();
      // Matches the six kinds in FigureName; a new figure kind needs a higher limit.
      I.Fig.Kind = EnumAt<TFigureKind>(R.U32(), 6);
      I.Fig.Frame = R.Rect();
      I.Fig.CornerWidth = R.I32();
      I.Fig.CornerHeight = R.I32();
      I.Fig.StartAngle = R.I32();
      I.Fig.SpanAngle = R.I32();
      I.Points = R.Points();
      I.Pen.Color = TColor(R.U32());
      I.Pen.Width = R.I32();
      I.Pen.Style = EnumAt<TPenStyle>(R.U32(), psInsideFrame + 1);
      I.Pen.Mode = EnumAt<TPenMode>(R.U32(), pmNotXor + 1);
      I.Brush.Color = TColor(R.U32());
      I.Brush.Style = EnumAt<TBrushStyle>(R.U32(), bsDiagCross + 1);
      I.Font.Name = R.Str();
      I.Font.Height = R.I32();
      I.Font.Style = R.U32();
      I.Font.Color = TColor(R.U32());
      I.Font.Pitch = EnumAt<TFontPitch>(R.U32(), fpFixed + 1);
      I.Font.Charset = uint8_t(R.U32());
      I.Font.PixelsPerInch = R.I32();
      I.Color = TColor(R.U32());
      I.Mode = EnumAt<TPenMode>(R.U32(), pmNotXor + 1);
      I.Text = R.Str();
      I.CopyMode = TCopyMode(R.U32());
      int PW = R.I32(), PH = R.I32();
      bool Alpha = R.U32() != 0;
      // Tested before the resize, at 4 bytes for each pixel: a 2 by 2 picture needs 16 more bytes.
      if (PW < 0 || PH < 0 || (PW && PH && size_t(PW) * size_t(PH) > (Bytes.size() - R.Pos) / 4))
        throw EInvalidGraphic("Display list is damaged");
      // A picture with a zero side has no pixels to read, so the item keeps its default one.
      if (PW && PH) {
        I.Picture.Width = PW;
        I.Picture.Height = PH;
        I.Picture.Alpha = Alpha;
        I.Picture.Pixels.resize(size_t(PW) * size_t(PH));
        for (auto& Px : I.Picture.Pixels) Px = R.U32();
      }
      if ((I.Kind == TDisplayItem::dkGlyphs) && I.Points.empty()) throw EInvalidGraphic("Display list is damaged");
    }
    Items.push_back(std::move(I));
  }
  // Reached only when every item has been read, so a throw above leaves the list as it was.
  FWidth = W;
  FHeight = H;
  FItems = std::move(Items);
  FStateSet = false;
}
