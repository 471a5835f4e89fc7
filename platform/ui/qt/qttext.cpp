// Text output and measuring of the canvas, and DrawText's layout rules.
#include <QFontMetrics>

#include "canvasimpl.h"

namespace {

// The bytes are read as UTF-8, and the explicit length keeps text after an embedded zero byte.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

void FillTextBackground(TCanvas* c, QPainter& p, const QRect& r) {
  if (c->Brush().GetStyle() == bsClear) return;
  p.fillRect(r, ToQColor(c->Brush().GetColor()));
}

// y is the top of the text, while Qt draws from the baseline: y 10 with an ascent of 12 draws at
// 22.
void DrawTextAt(TCanvas* c, QPainter& p, int x, int y, const QString& s, const QFontMetrics& fm) {
  p.setFont(ToQFont(c->Font()));
  p.setPen(ToQColor(c->Font().GetColor()));
  p.drawText(QPoint(x, y + fm.ascent()), s);
}

// One output line of DrawText; underline counts from the start of this line and not of the whole
// text.
struct Line {
  QString text;
  int underline = -1; // index of the prefixed character, -1 none
};

} // namespace

int TCanvas::TextWidth(const std::string& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const std::string& text) { return TextExtent(text).cy; }

// The height comes from the font alone, so an empty string has width 0 but full height.
TSize TCanvas::TextExtent(const std::string& text) {
  QFontMetrics fm(ToQFont(FFont));
  return {fm.horizontalAdvance(Q(text)), fm.ascent() + fm.descent()};
}

TTextMetric TCanvas::GetTextMetrics() {
  QFont f = ToQFont(FFont);
  QFontMetrics fm(f);
  TTextMetric tm;
  tm.tmAscent = fm.ascent();
  tm.tmDescent = fm.descent();
  tm.tmHeight = fm.ascent() + fm.descent();
  // The part of the height beyond the pixel size: height 19 at pixel size 16 gives 3. A negative
  // result is raised to 0.
  tm.tmInternalLeading = tm.tmHeight - f.pixelSize();
  if (tm.tmInternalLeading < 0) tm.tmInternalLeading = 0;
  tm.tmExternalLeading = std::max(0, fm.leading());
  tm.tmAveCharWidth = fm.averageCharWidth();
  tm.tmMaxCharWidth = fm.maxWidth();
  tm.tmWeight = FFont.GetStyle().Contains(fsBold) ? 700 : 400;
  tm.tmItalic = FFont.GetStyle().Contains(fsItalic);
  return tm;
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  QString s = Q(text);
  QFontMetrics fm(ToQFont(FFont));
  int w = fm.horizontalAdvance(s);
  {
    TCanvasPainter p(this);
    if (p.ok()) {
      FillTextBackground(this, *p, QRect(x, y, w, fm.ascent() + fm.descent()));
      DrawTextAt(this, *p, x, y, s, fm);
    }
  }
  // The pen moves to the end of the text even when no painter could be had.
  FPenPos = {x + w, y};
}

// Fills the whole rectangle and not just the area behind the text, and leaves the pen position
// alone.
void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
  TCanvasPainter p(this);
  if (!p.ok()) return;
  QFontMetrics fm(ToQFont(FFont));
  p->setClipRect(ToQRect(r), Qt::IntersectClip);
  FillTextBackground(this, *p, ToQRect(r));
  DrawTextAt(this, *p, x, y, Q(text), fm);
}

int TCanvas::DrawText(const std::string& text, TRect& r, UINT flags) {
  QFontMetrics fm(ToQFont(FFont));
  const int lineHeight = fm.ascent() + fm.descent() + ((flags & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
  // With DT_TABSTOP the second byte of the flags gives the tab width in average characters;
  // without it the width is 8 characters.
  const int tabWidth = fm.averageCharWidth() * ((flags & DT_TABSTOP) ? int((flags >> 8) & 0xFF) : 8);
  const bool single = flags & DT_SINGLELINE;

  // Prefix characters: "&&" is an ampersand, "&x" underlines x.
  QString src = Q(text);
  // An index into the text after the prefixes are taken out: "a&bc" becomes "abc" with index 1.
  // With several prefixes the last one wins, and an ampersand at the very end stays as text.
  int underline = -1;
  if (!(flags & DT_NOPREFIX)) {
    QString out;
    for (int i = 0; i < src.size(); ++i) {
      if (src[i] == '&' && i + 1 < src.size()) {
        ++i;
        if (src[i] != '&') underline = int(out.size());
      }
      out += src[i];
    }
    src = out;
  }

  // A tab moves to the next stop strictly beyond the current position: with stops 56 apart, 10
  // goes to 56 and 56 goes to 112.
  auto width = [&](const QString& s) {
    if (!(flags & DT_EXPANDTABS) || !s.contains('\t')) return fm.horizontalAdvance(s);
    int x = 0;
    QStringList parts = s.split('\t');
    for (int i = 0; i < parts.size(); ++i) {
      x += fm.horizontalAdvance(parts[i]);
      if (i + 1 < parts.size() && tabWidth > 0) x = (x / tabWidth + 1) * tabWidth;
    }
    return x;
  };

  // Split into lines, keeping the underline index with its line.
  std::vector<Line> lines;
  {
    int curStart = 0;
    auto push = [&](const QString& t, int start) {
      Line l{t, -1};
      if (underline >= start && underline < start + t.size()) l.underline = underline - start;
      lines.push_back(l);
    };
    if (single) {
      QString t = src;
      t.remove('\r');
      t.remove('\n');
      push(t, 0);
    } else {
      // Runs one past the last character so that the final line is pushed too: "a" followed by a
      // newline gives "a" and an empty line.
      for (int i = 0; i <= src.size(); ++i) {
        if (i == src.size() || src[i] == '\n' || src[i] == '\r') {
          push(src.mid(curStart, i - curStart), curStart);
          // A carriage return with its line feed counts as one break.
          if (i < src.size() && src[i] == '\r' && i + 1 < src.size() && src[i + 1] == '\n') ++i;
          curStart = i + 1;
        }
      }
    }
  }
  if (src.isEmpty()) lines.clear();

  // Word breaks: break at spaces; a word wider than the rectangle stays whole
  // unless DT_EDITCONTROL asks for it to be broken.
  const int avail = r.Width();
  if ((flags & DT_WORDBREAK) && !single) {
    std::vector<Line> wrapped;
    for (const Line& l : lines) {
      QString rest = l.text;
      int restStart = 0;
      // Blank lines are kept here, since the loop below adds nothing for an empty text.
      if (rest.isEmpty()) {
        wrapped.push_back(l);
        continue;
      }
      while (!rest.isEmpty()) {
        if (width(rest) <= avail) {
          Line n{rest, l.underline >= restStart ? l.underline - restStart : -1};
          wrapped.push_back(n);
          break;
        }
        // Finds the longest prefix that ends at a space or at the end and still fits. If "one two"
        // fits and "one two three" does not, cut is 7 and the next line starts at 8.
        int cut = -1;
        for (int i = 1; i <= rest.size(); ++i) {
          if (i < rest.size() && rest[i] != ' ') continue;
          if (width(rest.left(i)) > avail) break;
          cut = i;
        }
        if (cut <= 0) {
          if (flags & DT_EDITCONTROL) {
            // Takes at least one character, however narrow the rectangle, so that the loop moves
            // on.
            cut = 1;
            while (cut < rest.size() && width(rest.left(cut + 1)) <= avail) ++cut;
          } else {
            cut = int(rest.indexOf(' '));
            if (cut < 0) cut = int(rest.size());
          }
        }
        QString piece = rest.left(cut);
        int u = l.underline - restStart;
        wrapped.push_back({piece, u >= 0 && u < piece.size() ? u : -1});
        // Spaces at the break belong to neither line. restStart advances past them as well, which
        // keeps the underline index matched to its character.
        int skip = cut;
        while (skip < rest.size() && rest[skip] == ' ') ++skip;
        rest = rest.mid(skip);
        restStart += skip;
      }
    }
    lines = std::move(wrapped);
  }

  // Ellipses shorten lines that do not fit.
  if (flags & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    Qt::TextElideMode mode = (flags & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
    for (Line& l : lines)
      if (width(l.text) > avail) {
        l.text = fm.elidedText(l.text, mode, avail);
        if (l.underline >= l.text.size() - 3) l.underline = -1;
      }
  }

  int textWidth = 0;
  for (const Line& l : lines) textWidth = std::max(textWidth, width(l.text));
  const int textHeight = int(lines.size()) * lineHeight;

  // Measures after wrapping and ellipses and draws nothing; the top left corner of r stays.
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

  TCanvasPainter p(this);
  if (p.ok()) {
    if (!(flags & DT_NOCLIP)) p->setClipRect(ToQRect(r), Qt::IntersectClip);
    QFont qf = ToQFont(FFont);
    p->setFont(qf);
    int ly = y;
    for (const Line& l : lines) {
      int w = width(l.text);
      int x = r.Left;
      if (flags & DT_CENTER)
        x = r.Left + (r.Width() - w) / 2;
      else if (flags & DT_RIGHT)
        x = r.Right - w;
      FillTextBackground(this, *p, QRect(x, ly, w, lineHeight));
      p->setPen(ToQColor(FFont.GetColor()));
      if ((flags & DT_EXPANDTABS) && l.text.contains('\t')) {
        int cx = x;
        QStringList parts = l.text.split('\t');
        for (int i = 0; i < parts.size(); ++i) {
          p->drawText(QPoint(cx, ly + fm.ascent()), parts[i]);
          cx += fm.horizontalAdvance(parts[i]);
          // Stops are counted from the start of the line, as in width(), so the drawn text ends
          // where it was measured.
          if (i + 1 < parts.size() && tabWidth > 0) cx = x + ((cx - x) / tabWidth + 1) * tabWidth;
        }
      } else {
        p->drawText(QPoint(x, ly + fm.ascent()), l.text);
      }
      if (l.underline >= 0) {
        int ux = x + fm.horizontalAdvance(l.text.left(l.underline));
        int uw = fm.horizontalAdvance(l.text.mid(l.underline, 1));
        p->fillRect(QRect(ux, ly + fm.ascent() + 1, uw, 1), ToQColor(FFont.GetColor()));
      }
      ly += lineHeight;
    }
  }
  // For these alignments the result runs from the top of r to the bottom of the text: a 20 pixel
  // line centred in 40 pixels starts at 10 and gives 30.
  if (single && (flags & (DT_VCENTER | DT_BOTTOM))) return y - r.Top + lineHeight;
  return textHeight;
}
