// Text output and measuring of the canvas, and DrawText's layout rules: prefixes, line
// breaks, word breaks, tabs, ellipses, alignment and CALCRECT, measured by the back end.
#include <algorithm>

#include "canvasstate.h"
#include "rtl/codepage.h"

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

// The byte offset of the character after the one at I.
size_t NextChar(const std::string& s, size_t i) {
  // An offset counts as a character boundary when Utf8SafeLength gives it back unchanged. At or
  // past the end the result is clamped to the size, so callers may step on without a check of
  // their own.
  size_t j = i + 1;
  while (j < s.size() && Utf8SafeLength(s, j) != j) ++j;
  return std::min(j, s.size());
}

// The byte offset of the character before the one at I.
size_t PrevChar(const std::string& s, size_t i) { return i == 0 ? 0 : Utf8SafeLength(s, i - 1); }

// The underline offset counts from the start of this line's own text, not of the source string, so
// each step that splits, wraps or shortens a line has to shift or drop it.
struct Line {
  std::string text;
  int underline = -1; // byte offset of the prefixed character, -1 none
};

// Holds the back end and the font by reference and must not outlive them. The measures are taken
// once in the constructor, so a font changed afterwards needs a new layout.
class TTextLayout {
 public:
  TTextLayout(TCanvasBackend& b, const TFont& f, UINT flags) : FBackend(b), FFont(f), FFlags(flags) {
    FMeasures = b.Measures(f);
    FLineHeight =
        FMeasures.Ascent + FMeasures.Descent + ((flags & DT_EXTERNALLEADING) ? std::max(0, FMeasures.Leading) : 0);
    // With DT_TABSTOP the second byte of the flags is the tab length in average characters: a 4
    // there and an average width of 6 give stops every 24 pixels, against 48 for the default of 8.
    // A length of 0 gives width 0, which the users of the tab width test before dividing.
    FTabWidth = FMeasures.AveCharWidth * ((flags & DT_TABSTOP) ? int((flags >> 8) & 0xFF) : 8);
  }
  int LineHeight() const { return FLineHeight; }
  int TabWidth() const { return FTabWidth; }
  int Ascent() const { return FMeasures.Ascent; }
  int Advance(const std::string& s) const { return s.empty() ? 0 : FBackend.Advance(s, FFont); }

  // A line's width, tabs expanded to their stops when asked.
  int Width(const std::string& s) const {
    if (!(FFlags & DT_EXPANDTABS) || s.find('\t') == std::string::npos) return Advance(s);
    int x = 0;
    size_t start = 0;
    for (;;) {
      size_t tab = s.find('\t', start);
      x += Advance(s.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) return x;
      // Moves to the next stop strictly after x: with stops every 48, both 48 and 50 go to 96, so
      // a tab at a stop still takes up room.
      if (FTabWidth > 0) x = (x / FTabWidth + 1) * FTabWidth;
      start = tab + 1;
    }
  }

  // The text shortened with an ellipsis to fit Avail: at the end, or in the middle for
  // paths. Keep tells how many bytes of the start stay as they were.
  std::string Elide(const std::string& s, int avail, bool middle, size_t& keep) const {
    // Text that fits keeps its full length here, so the caller leaves its underline alone. When
    // not even the ellipsis fits, the result is empty and keep is 0, which drops any underline.
    keep = s.size();
    if (Advance(s) <= avail) return s;
    const int room = avail - Advance(kEllipsis);
    keep = 0;
    if (room < 0) return "";
    if (!middle) {
      // Characters while their widths stay under the room, the one that reaches it left out.
      size_t pos = 0, next = 0;
      int used = 0;
      // The loop measures one character ahead, and pos is the end of those already accepted. With
      // characters 10 wide and room 25, used goes 10, 20, 30 and two are kept; with room 20 it
      // stops at 20 and only one is kept.
      do {
        pos = next;
        next = NextChar(s, pos);
        used += Advance(s.substr(pos, next - pos));
      } while (next < s.size() && used < room);
      keep = pos;
      return s.substr(0, pos) + kEllipsis;
    }
    // As many characters from each end, until the two together reach the room.
    size_t left = 0, right = s.size(), nextLeft = 0, nextRight = s.size();
    int used = 0;
    // Each pass accepts the pair measured in the pass before, then measures the next one inwards.
    // With ten characters 10 wide and room 45, used goes 20, 40, 60, so two stay at each end, 40
    // in all.
    do {
      left = nextLeft;
      right = nextRight;
      nextLeft = NextChar(s, left);
      used += Advance(s.substr(left, nextLeft - left));
      nextRight = PrevChar(s, right);
      used += Advance(s.substr(nextRight, right - nextRight));
    } while (nextLeft < s.size() && nextRight > 0 && used < room);
    keep = left;
    // The tail never starts before the head ends, so no byte shows up twice should the two ends
    // cross.
    return s.substr(0, left) + kEllipsis + s.substr(std::max(right, left));
  }

 private:
  TCanvasBackend& FBackend;
  const TFont& FFont;
  UINT FFlags;
  TFontMeasures FMeasures;
  int FLineHeight = 0, FTabWidth = 0;
};

// Prefix characters: "&&" is an ampersand, "&x" underlines x.
std::string StripPrefixes(const std::string& text, int& underline) {
  // The underline is an offset into the stripped text: "Save &As" gives "Save As" and 5. With
  // several prefixes the last one wins, and an ampersand at the very end is kept as text.
  std::string out;
  underline = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&') underline = int(out.size());
    }
    out += text[i];
  }
  return out;
}

// Lines at CR, LF and CR LF (one line without them for DT_SINGLELINE), the underline kept
// with its line.
std::vector<Line> SplitLines(const std::string& src, int underline, bool single) {
  std::vector<Line> lines;
  // Empty text gives no lines at all, so DrawText measures it as height 0, while an empty line
  // between two breaks still counts as a line.
  if (src.empty()) return lines;
  auto push = [&](const std::string& t, int start) {
    Line l{t, -1};
    // Only the line whose bytes hold the underline gets it: in "ab\r\ncd" offset 4 belongs to the
    // second line, which starts at 4, and becomes 0 there.
    if (underline >= start && underline < start + int(t.size())) l.underline = underline - start;
    lines.push_back(l);
  };
  if (single) {
    std::string t;
    int u = underline;
    for (size_t i = 0; i < src.size(); ++i) {
      if (src[i] == '\r' || src[i] == '\n') {
        // Breaks are dropped without a space in their place, and each one before the underlined
        // character pulls the underline back by one: in "a\r\nb" offset 3 becomes 1.
        if (int(i) < underline) --u;
        continue;
      }
      t += src[i];
    }
    Line l{t, underline >= 0 && u < int(t.size()) ? u : -1};
    lines.push_back(l);
    return lines;
  }
  size_t start = 0;
  // Runs one step past the last byte so that the end of the text closes the last line. Text that
  // ends in a break therefore gets an empty last line: "a\n" gives "a" and "".
  for (size_t i = 0; i <= src.size(); ++i) {
    if (i == src.size() || src[i] == '\n' || src[i] == '\r') {
      push(src.substr(start, i - start), int(start));
      if (i < src.size() && src[i] == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  return lines;
}

// Word breaks at spaces; a word wider than the rectangle stays whole unless DT_EDITCONTROL
// asks for it to be broken between characters.
std::vector<Line> WrapLines(const std::vector<Line>& lines, const TTextLayout& layout, int avail, UINT flags) {
  std::vector<Line> wrapped;
  for (const Line& l : lines) {
    if (l.text.empty()) {
      wrapped.push_back(l);
      continue;
    }
    std::string rest = l.text;
    // The offset of rest within the original line. Subtracting it turns the line's underline into
    // one for the current piece, and a result outside the piece means no underline there.
    int restStart = 0;
    while (!rest.empty()) {
      if (layout.Width(rest) <= avail) {
        wrapped.push_back({rest, l.underline >= restStart ? l.underline - restStart : -1});
        break;
      }
      // The longest run of whole words that fits. For "one two three" at 10 a character and 80
      // available, the ends at 3 and 7 fit and the one at 13 does not, so the piece is "one two"
      // and "three" is left for the next round.
      size_t cut = 0;
      for (size_t i = 1; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != ' ') continue;
        if (layout.Width(rest.substr(0, i)) > avail) break;
        cut = i;
      }
      if (cut == 0) {
        if (flags & DT_EDITCONTROL) {
          // The first character is taken whether it fits or not; without that, a rectangle
          // narrower than one character would never shorten rest and the loop would not end.
          cut = NextChar(rest, 0);
          while (cut < rest.size() && layout.Width(rest.substr(0, NextChar(rest, cut))) <= avail)
            cut = NextChar(rest, cut);
        } else {
          cut = rest.find(' ');
          if (cut == std::string::npos) cut = rest.size();
        }
      }
      std::string piece = rest.substr(0, cut);
      int u = l.underline - restStart;
      wrapped.push_back({piece, u >= 0 && u < int(piece.size()) ? u : -1});
      // The spaces at a break belong to neither line. They still count in restStart, or the
      // underlines of the later pieces would slip to the left.
      size_t skip = cut;
      while (skip < rest.size() && rest[skip] == ' ') ++skip;
      rest.erase(0, skip);
      restStart += int(skip);
    }
  }
  return wrapped;
}

} // namespace

int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).cy; }

// The height comes from the font alone, so empty text has width 0 but a full height. Tabs,
// prefixes and line breaks get no treatment here, unlike in DrawText.
TSize TCanvas::TextExtent(const std::string& text) {
  TFontMeasures m = FBackend->Measures(FFont);
  return {text.empty() ? 0 : FBackend->Advance(text, FFont), m.Ascent + m.Descent};
}

TTextMetric TCanvas::GetTextMetrics() {
  TFontMeasures m = FBackend->Measures(FFont);
  TTextMetric tm;
  tm.tmAscent = m.Ascent;
  tm.tmDescent = m.Descent;
  tm.tmHeight = m.Ascent + m.Descent;
  // What the cell has beyond the em height: ascent 15, descent 4 and em height 16 give 3. It is
  // held at 0 for fonts whose cell is smaller than the em.
  tm.tmInternalLeading = std::max(0, tm.tmHeight - m.EmHeight);
  tm.tmExternalLeading = std::max(0, m.Leading);
  tm.tmAveCharWidth = m.AveCharWidth;
  tm.tmMaxCharWidth = m.MaxCharWidth;
  tm.tmWeight = FFont.GetStyle().Contains(fsBold) ? 700 : 400;
  tm.tmItalic = FFont.GetStyle().Contains(fsItalic);
  return tm;
}

namespace {
// The cell behind text, filled when the brush is not clear.
void FillTextBackground(TCanvasBackend& b, const TBrush& brush, const TRect& r) {
  if (brush.GetStyle() == bsClear) return;
  TBrush solid;
  solid.SetColor(brush.GetColor());
  b.FillRect(r, solid);
}
} // namespace

// The point is the top left corner of the cell, while GlyphRun wants the baseline, hence the added
// ascent. The pen moves past the text even when the paint scope refuses to paint.
void TCanvas::TextOut(int x, int y, const std::string& text) {
  TFontMeasures m = FBackend->Measures(FFont);
  int w = text.empty() ? 0 : FBackend->Advance(text, FFont);
  if (TPaintScope p{*FBackend, *FState}) {
    FillTextBackground(*FBackend, FBrush, Bounds(x, y, w, m.Ascent + m.Descent));
    if (!text.empty()) FBackend->GlyphRun({x, y + m.Ascent}, text, FFont);
  }
  FPenPos = {x + w, y};
}

// Fills the whole rectangle rather than just the cell behind the text, and leaves the pen position
// as it was.
void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  TFontMeasures m = FBackend->Measures(FFont);
  TPaintScope p(*FBackend, *FState, &r);
  if (!p) return;
  FillTextBackground(*FBackend, FBrush, r);
  if (!text.empty()) FBackend->GlyphRun({x, y + m.Ascent}, text, FFont);
}

// The order matters: prefixes go first so that they are not measured, then come breaks, wrapping
// and ellipses, and only the finished lines are measured. DT_CALCRECT thus reports the same lines
// that drawing would show.
int TCanvas::DrawText(const std::string& text, TRect& r, UINT flags) {
  TTextLayout layout(*FBackend, FFont, flags);
  const int lineHeight = layout.LineHeight(), tabWidth = layout.TabWidth();
  const bool single = flags & DT_SINGLELINE;

  int underline = -1;
  std::string src = (flags & DT_NOPREFIX) ? text : StripPrefixes(text, underline);
  std::vector<Line> lines = SplitLines(src, underline, single);

  const int avail = r.Width();
  if ((flags & DT_WORDBREAK) && !single) lines = WrapLines(lines, layout, avail, flags);

  if (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (Line& l : lines)
      if (layout.Width(l.text) > avail) {
        size_t keep;
        l.text = layout.Elide(l.text, avail, flags & DT_PATH_ELLIPSIS, keep);
        // An underlined character at or after the cut loses its mark, because its offset no longer
        // points at the same character in the shortened text.
        if (l.underline >= int(keep)) l.underline = -1;
      }

  int textWidth = 0;
  for (const Line& l : lines) textWidth = std::max(textWidth, layout.Width(l.text));
  const int textHeight = int(lines.size()) * lineHeight;

  // Nothing is painted. The width passed in has already limited wrapping and ellipses; Left and
  // Top stay, and only the far edges move to the measured text.
  if (flags & DT_CALCRECT) {
    r.Right = r.Left + textWidth;
    r.Bottom = r.Top + textHeight;
    return textHeight;
  }

  int y = r.Top;
  if (single && (flags & DT_VCENTER))
    y = r.Top + (r.Height() - lineHeight) / 2;
  else if (single && (flags & DT_BOTTOM))
    y = r.Bottom - lineHeight;

  if (TPaintScope p{*FBackend, *FState, (flags & DT_NOCLIP) ? nullptr : &r}) {
    int ly = y;
    for (const Line& l : lines) {
      int w = layout.Width(l.text);
      int x = r.Left;
      if (flags & DT_CENTER)
        x = r.Left + (r.Width() - w) / 2;
      else if (flags & DT_RIGHT)
        x = r.Right - w;
      FillTextBackground(*FBackend, FBrush, Bounds(x, ly, w, lineHeight));
      const int baseline = ly + layout.Ascent();
      if ((flags & DT_EXPANDTABS) && l.text.find('\t') != std::string::npos) {
        int cx = x;
        size_t start = 0;
        for (;;) {
          size_t tab = l.text.find('\t', start);
          std::string part = l.text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
          if (!part.empty()) FBackend->GlyphRun({cx, baseline}, part, FFont);
          cx += layout.Advance(part);
          if (tab == std::string::npos) break;
          // Stops count from the start of the line, not of the canvas, just as Width counts them,
          // so centred and right-aligned lines end where they were measured to end.
          if (tabWidth > 0) cx = x + ((cx - x) / tabWidth + 1) * tabWidth;
          start = tab + 1;
        }
      } else if (!l.text.empty()) {
        FBackend->GlyphRun({x, baseline}, l.text, FFont);
      }
      if (l.underline >= 0) {
        size_t u = size_t(l.underline);
        int ux = x + layout.Advance(l.text.substr(0, u));
        int uw = layout.Advance(l.text.substr(u, NextChar(l.text, u) - u));
        TBrush ink;
        ink.SetColor(FFont.GetColor());
        FBackend->FillRect(Bounds(ux, baseline + 1, uw, 1), ink);
      }
      ly += lineHeight;
    }
  }
  // For these alignments the result runs from the top of the rectangle to the bottom of the text:
  // height 40 and line height 19 centre the line at 10, which returns 29.
  if (single && (flags & (DT_VCENTER | DT_BOTTOM))) return y - r.Top + lineHeight;
  return textHeight;
}
