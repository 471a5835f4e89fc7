// Rich text (RTF) reader and writer for the rich edit: fonts, colours, character styles and
// sizes, paragraph alignment, indents, tabs and bullets; everything else is skipped on input.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "ui/richedit.h"
#include "ui/hotkey.h"
#include "ui/animate.h"
#include "ui/datetimepicker.h"
#include "rtl/codepage.h"

namespace {

// Code page of a font character set; empty for the document's own.
std::string CodePageOfCharset(int Charset) {
  // Callers must test for the empty result and put in a code page of their own before converting,
  // as Flush, FontCodePage and the writer do.
  switch (Charset) {
    case 128: return "CP932";
    case 129: return "CP949";
    case 134: return "CP936";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 163: return "CP1258";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    default: return "";
  }
}

// Does no checking of its own: TRtfReader::Unicode replaces surrogates and values above 0x10FFFF
// before calling. U+2022, for example, takes the three-byte branch and becomes E2 80 A2.
void AppendUtf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 character at i; invalid bytes come back as themselves.
uint32_t NextCodePoint(const std::string& s, size_t& i) { return NextUtf8OrByte(s, i); }

// Skips to the first digit and reads the number from there, so "CP1251" gives 1251; a name without
// digits gives 1252.
int CodePageNumber(const std::string& Cp) {
  size_t i = 0;
  while (i < Cp.size() && !std::isdigit(uint8_t(Cp[i]))) ++i;
  return i < Cp.size() ? std::atoi(Cp.c_str() + i) : 1252;
}

// What an RTF group scopes. Run copies the whole struct at '{' and restores it at '}'. Paragraph
// settings and the font and colour tables are members of TRtfReader instead, so a closing brace
// does not undo them.
struct TGroupState {
  TRichCharFormat Fmt;
  // A cache that must go back to -1 whenever Fmt changes, or text would be stored under the old
  // format. Copies on the group stack stay valid because FormatIndex appends to the list and does
  // not reorder it.
  int64_t FmtIndex = -1; // Fmt's index in the document's formats; -1 until text needs it
  int Uc = 1;
  enum Dest { Text, FontTable, ColorTable, Skip, Numbering } Dest = Text;
  // Inside the font table this is the entry being filled; in text it is the number last given to
  // SetFont.
  int Font = 0;
  // Code page for body text whose font charset names none. It is scoped by group, while the
  // reader's DocCp, used for font names, is not.
  std::string DocCodePage;
};

// The control words the reader acts on.
enum class TWord : uint8_t {
  Unknown,
  SkipDest,
  FontTbl,
  ColorTbl,
  F,
  FCharset,
  Fprq,
  U,
  Red,
  Green,
  Blue,
  AnsiCpg,
  Deff,
  Uc,
  Par,
  Tab,
  Bullet,
  Emdash,
  Endash,
  LQuote,
  RQuote,
  LDblQuote,
  RDblQuote,
  Plain,
  B,
  I,
  Ul,
  UlNone,
  Strike,
  Protect,
  Fs,
  Cf,
  Pard,
  Ql,
  Qr,
  Qc,
  Qj,
  Li,
  Fi,
  Ri,
  Tx,
  Pn,
  PnLvlBlt,
  Bin
};

// Control words are short: a cheap hash of their letters.
struct TWordHash {
  // Seeded with the length, then 31 times the running value plus each byte: "b" gives 1 * 31 + 98
  // = 129.
  size_t operator()(std::string_view W) const {
    size_t h = W.size();
    for (char c : W) h = h * 31 + uint8_t(c);
    return h;
  }
};

TWord WordOf(std::string_view W) {
  // Built once, on the first call. The keys are views of string literals, so they stay valid as
  // long as the table does. Lookup is case-sensitive.
  static const std::unordered_map<std::string_view, TWord, TWordHash> words = [] {
    std::unordered_map<std::string_view, TWord, TWordHash> m;
    // Destinations whose text is not part of the document.
    for (const char* d : {"stylesheet",   "info",
                          "pict",         "header",
                          "headerl",      "headerr",
                          "headerf",      "footer",
                          "footerl",      "footerr",
                          "footerf",      "footnote",
                          "object",       "pntext",
                          "pntxta",       "pntxtb",
                          "listtable",    "listoverridetable",
                          "rsidtbl",      "generator",
                          "themedata",    "colorschememapping",
                          "latentstyles", "datastore",
                          "xmlnstbl",     "fldinst",
                          "filetbl",      "revtbl",
                          "author",       "operator",
                          "title",        "subject",
                          "comment"})
      m.emplace(d, TWord::SkipDest);
    // Line and section breaks share Par with \par, so each of the three ends a paragraph in the
    // document.
    const std::pair<const char*, TWord> named[] = {{"fonttbl", TWord::FontTbl},
                                                   {"colortbl", TWord::ColorTbl},
                                                   {"f", TWord::F},
                                                   {"fcharset", TWord::FCharset},
                                                   {"fprq", TWord::Fprq},
                                                   {"u", TWord::U},
                                                   {"red", TWord::Red},
                                                   {"green", TWord::Green},
                                                   {"blue", TWord::Blue},
                                                   {"ansicpg", TWord::AnsiCpg},
                                                   {"deff", TWord::Deff},
                                                   {"uc", TWord::Uc},
                                                   {"par", TWord::Par},
                                                   {"line", TWord::Par},
                                                   {"sect", TWord::Par},
                                                   {"tab", TWord::Tab},
                                                   {"bullet", TWord::Bullet},
                                                   {"emdash", TWord::Emdash},
                                                   {"endash", TWord::Endash},
                                                   {"lquote", TWord::LQuote},
                                                   {"rquote", TWord::RQuote},
                                                   {"ldblquote", TWord::LDblQuote},
                                                   {"rdblquote", TWord::RDblQuote},
                                                   {"plain", TWord::Plain},
                                                   {"b", TWord::B},
                                                   {"i", TWord::I},
                                                   {"ul", TWord::Ul},
                                                   {"ulnone", TWord::UlNone},
                                                   {"strike", TWord::Strike},
                                                   {"protect", TWord::Protect},
                                                   {"fs", TWord::Fs},
                                                   {"cf", TWord::Cf},
                                                   {"pard", TWord::Pard},
                                                   {"ql", TWord::Ql},
                                                   {"qr", TWord::Qr},
                                                   {"qc", TWord::Qc},
                                                   {"qj", TWord::Qj},
                                                   {"li", TWord::Li},
                                                   {"fi", TWord::Fi},
                                                   {"ri", TWord::Ri},
                                                   {"tx", TWord::Tx},
                                                   {"pn", TWord::Pn},
                                                   {"pnlvlblt", TWord::PnLvlBlt},
                                                   {"bin", TWord::Bin}};
    for (const auto& [name, word] : named) m.emplace(name, word);
    return m;
  }();
  auto it = words.find(W);
  return it == words.end() ? TWord::Unknown : it->second;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Bytes that can be copied to the text unchanged. Those from 0x80 up are excluded because they
// first need decoding from a code page.
bool IsTextByte(char c) { return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n' && uint8_t(c) < 0x80; }

// Reads one source into one document. Run splits the input into groups, words and characters; Word
// acts on control words; text passes through Char and Byte, waits in Pending if it needs decoding,
// and reaches the document through Flush and Emit. Pending carries no format of its own, so it
// must be flushed before the format, destination or group changes.
class TRtfReader {
 public:
  TRtfReader(const std::string& Src, const TRichCharFormat& Default, TRichDocument& Doc)
      : S(Src), Def(Default), D(Doc) {}

  // Returns false just for a missing "{\rtf" header. Input that breaks off early still counts as
  // read: what is pending is flushed and the last paragraph is closed.
  bool Run() {
    if (S.compare(0, 5, "{\\rtf") != 0) return false;
    TGroupState st;
    st.Fmt = Def;
    st.DocCodePage = LegacyCodePage();
    std::vector<TGroupState> stack;
    int skipChars = 0; // fallback characters after \uN still to skip
    bool starNext = false;
    size_t i = 0;
    while (i < S.size()) {
      char c = S[i];
      if (c == '{') {
        // The waiting bytes belong to the outer group's format, so they are decoded before the
        // inner group can change it.
        Flush(st);
        stack.push_back(st);
        ++i;
        skipChars = 0;
        continue;
      }
      if (c == '}') {
        Flush(st);
        // Stores a font name that its group closes without a ';'. The test for empty buffers
        // matters: after a ';' the name is already stored, and a second EndFontName would
        // overwrite it with an empty one.
        if (st.Dest == TGroupState::FontTable && !(FontName.empty() && FontText.empty())) EndFontName(st);
        if (stack.empty()) break;
        st = std::move(stack.back());
        stack.pop_back();
        ++i;
        // Fallback characters do not reach across a brace, so any still owed are forgotten here
        // and at '{'.
        skipChars = 0;
        // The brace closing the outermost group ends the document; whatever follows it is not
        // read.
        if (stack.empty()) break;
        continue;
      }
      // Raw line breaks only lay out the source: they are not text and do not use up a fallback
      // character.
      if (c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      if (c != '\\') {
        // The shortcut needs Pending to be empty. After a byte from 0x80 up, a following ASCII
        // byte may be the second half of a double-byte character, so it has to go through Byte one
        // at a time.
        if (skipChars == 0 && st.Dest == TGroupState::Text && Pending.empty() && IsTextByte(c)) {
          // A run of plain text goes in at once.
          size_t e = i + 1;
          while (e < S.size() && IsTextByte(S[e])) ++e;
          Emit(st, std::string_view(S).substr(i, e - i));
          i = e;
          continue;
        }
        ++i;
        if (skipChars > 0) {
          --skipChars;
          continue;
        }
        Char(st, uint8_t(c));
        continue;
      }
      // A control word or symbol.
      ++i;
      // A backslash as the very last byte has nothing to escape and is dropped.
      if (i >= S.size()) break;
      char n = S[i];
      if (!IsLetter(n)) {
        ++i;
        if (n == '\'') {
          // Two hex digits give one byte in the current code page, so \'e9 is 233. With fewer than
          // two characters left the value is 0, and the step of two below may pass the end, which
          // simply ends the loop.
          int v = i + 2 <= S.size() ? int(std::strtol(S.substr(i, 2).c_str(), nullptr, 16)) : 0;
          i += 2;
          if (skipChars > 0) {
            --skipChars;
            continue;
          }
          Byte(st, uint8_t(v));
        } else if (n == '*') {
          // Remembered until the next control word, where Word uses it to choose the group's
          // destination.
          starNext = true;
        } else if (n == '\\' || n == '{' || n == '}') {
          if (skipChars > 0) {
            --skipChars;
            continue;
          }
          Char(st, uint8_t(n));
        } else if (n == '~') {
          Unicode(st, 0xA0);
        } else if (n == '_') {
          // The non-breaking hyphen is kept as an ordinary '-'.
          Char(st, '-');
        } else if (n == '\r' || n == '\n') {
          // A backslash before a raw line break means the same as \par. For CR LF the CR makes the
          // paragraph and the LF is then skipped as a raw line break, so there is one break, not
          // two.
          Par(st);
        }
        continue;
      }
      size_t w = i;
      while (i < S.size() && IsLetter(S[i])) ++i;
      const std::string_view name = std::string_view(S).substr(w, i - w);
      bool hasNum = false;
      long num = 0;
      if (i < S.size() && (S[i] == '-' || (S[i] >= '0' && S[i] <= '9'))) {
        size_t e = i + 1;
        while (e < S.size() && S[e] >= '0' && S[e] <= '9') ++e;
        // Parameters are 32-bit numbers; longer digit runs are cut to that range (the first
        // twelve characters count).
        const bool negative = S[i] == '-';
        // Gathered in 64 bits because long may have 32; twelve digits at most cannot overflow it.
        // A run of fourteen nines is read as 999999999999 and clamped to 2147483647, so the later
        // casts to int lose nothing.
        long long v = 0;
        for (size_t k = i + (negative ? 1 : 0); k < std::min(e, i + 12); ++k) v = v * 10 + (S[k] - '0');
        num = long(std::clamp(negative ? -v : v, -2147483647LL, 2147483647LL));
        hasNum = true;
        i = e;
      }
      if (i < S.size() && S[i] == ' ') ++i; // the delimiting blank belongs to the word
      bool star = starNext;
      starNext = false;
      const TWord word = WordOf(name);
      // The given number of raw bytes follows, and they may contain braces or backslashes, so they
      // are jumped over before anything else is considered, even in a skipped group.
      if (word == TWord::Bin) {
        i += size_t(std::max(0L, num));
        continue;
      }
      if (skipChars > 0 && word != TWord::U) {
        // A control word stands for one fallback character.
        --skipChars;
        continue;
      }
      Word(st, word, hasNum, num, star, skipChars);
    }
    Flush(st);
    EndParagraph(st);
    return true;
  }

 private:
  // The order of the tests matters. Skipped and numbering groups swallow their words first, then a
  // starred word or a destination word may switch the group, then the two tables take their own
  // words, and what remains acts on the text.
  void Word(TGroupState& st, TWord w, bool hasNum, long num, bool star, int& skipChars) {
    // A switch word without a number means on: \b and \b1 set bold, \b0 clears it.
    auto on = [&] { return !hasNum || num != 0; };
    if (st.Dest == TGroupState::Skip) return;
    if (st.Dest == TGroupState::Numbering) {
      // The bullet level is all that is taken from a numbering group. Its nested text, such as the
      // bullet character, inherits this destination and is dropped by Byte.
      if (w == TWord::PnLvlBlt) Para.Numbering = nsBullet;
      return;
    }
    if (star) {
      Flush(st);
      // Apart from \pn, a starred word hides its whole group, whether the word is known or not;
      // the closing brace brings back the outer destination.
      st.Dest = w == TWord::Pn ? TGroupState::Numbering : TGroupState::Skip;
      return;
    }
    switch (w) {
      case TWord::SkipDest:
        Flush(st);
        st.Dest = TGroupState::Skip;
        return;
      case TWord::FontTbl:
        Flush(st);
        st.Dest = TGroupState::FontTable;
        return;
      case TWord::ColorTbl:
        Flush(st);
        st.Dest = TGroupState::ColorTable;
        // A second colour table replaces the first instead of adding to it, so \cf numbers count
        // from the latest one.
        Colors.clear();
        return;
      default: break;
    }
    if (st.Dest == TGroupState::FontTable) {
      if (w == TWord::F) {
        // Selects the entry that the following \fcharset, \fprq and name fill, and drops leftovers
        // of an unfinished name.
        st.Font = int(num);
        FontName.clear();
        FontText.clear();
      } else if (w == TWord::FCharset)
        // The ANSI character set is what the writer gives the default one: both mean the
        // document's code page.
        Fonts[st.Font].Charset = num == 0 ? DEFAULT_CHARSET : int(num);
      else if (w == TWord::Fprq)
        Fonts[st.Font].Pitch = num == 1 ? fpFixed : num == 2 ? fpVariable : fpDefault;
      else if (w == TWord::U) {
        Unicode(st, uint32_t(num < 0 ? num + 65536 : num));
        skipChars = st.Uc;
      }
      return;
    }
    if (st.Dest == TGroupState::ColorTable) {
      if (w == TWord::Red)
        Cur.R = int(num);
      else if (w == TWord::Green)
        Cur.G = int(num);
      else if (w == TWord::Blue)
        Cur.B = int(num);
      return;
    }
    switch (w) {
      case TWord::AnsiCpg: {
        // A code page this system cannot convert leaves the legacy one in force.
        std::string cp = "CP" + std::to_string(num);
        // Converts a single letter as a probe; the exception leaves both code page settings
        // untouched.
        try {
          ToUtf8("a", cp);
        } catch (const EConvertError&) { return; }
        st.DocCodePage = cp;
        DocCp = cp;
        return;
      }
      // Just remembered: the number takes effect at the next \plain, not on the text that follows
      // directly.
      case TWord::Deff: DefFont = int(num); return;
      case TWord::Uc: st.Uc = int(std::max(0L, num)); return;
      case TWord::U: {
        long v = num < 0 ? num + 65536 : num;
        Unicode(st, uint32_t(v));
        skipChars = st.Uc;
        return;
      }
      case TWord::Par: Par(st); return;
      case TWord::Tab: Char(st, '\t'); return;
      case TWord::Bullet: Unicode(st, 0x2022); return;
      case TWord::Emdash: Unicode(st, 0x2014); return;
      case TWord::Endash: Unicode(st, 0x2013); return;
      case TWord::LQuote: Unicode(st, 0x2018); return;
      case TWord::RQuote: Unicode(st, 0x2019); return;
      case TWord::LDblQuote: Unicode(st, 0x201C); return;
      case TWord::RDblQuote: Unicode(st, 0x201D); return;
      default: break;
    }
    // Bytes read so far belong to the old format, whose charset also decides how they are decoded.
    // They must leave before the format changes, and the cached index must be dropped with it.
    Flush(st);
    TRichCharFormat& f = st.Fmt;
    st.FmtIndex = -1;
    auto style = [&](TFontStyle s) {
      if (on())
        f.Style.Include(s);
      else
        f.Style.Exclude(s);
    };
    switch (w) {
      case TWord::Plain: {
        int font = DefFont;
        // Back to the caller's default format, then to the document's default font. If that number
        // is not in the font table, the name from the caller's default stays.
        f = Def;
        SetFont(st, font);
        break;
      }
      case TWord::B: style(fsBold); break;
      case TWord::I: style(fsItalic); break;
      case TWord::Ul: style(fsUnderline); break;
      case TWord::UlNone: f.Style.Exclude(fsUnderline); break;
      case TWord::Strike: style(fsStrikeOut); break;
      case TWord::Protect: f.Protected = on(); break;
      case TWord::F: SetFont(st, int(num)); break;
      case TWord::Fs:
        // \fs counts half points and Height twentieths of a point, so \fs24 gives 240. The cap of
        // 3276 keeps the height at 32760 or less; zero and negative sizes are ignored.
        if (num > 0) f.Height = int(std::min(num, 3276L)) * 10;
        break;
      case TWord::Cf:
        // The table's empty entries are stored as -1. They, like numbers outside the table, select
        // the default text colour.
        if (num < 0 || num >= long(Colors.size()) || Colors[size_t(num)] < 0)
          f.Color = clWindowText;
        else
          f.Color = TColor(Colors[size_t(num)]);
        break;
      case TWord::Pard: Para = TRichParaFormat(); break;
      case TWord::Ql:
        Para.Alignment = taLeftJustify;
        Para.Justify = false;
        break;
      case TWord::Qr:
        Para.Alignment = taRightJustify;
        Para.Justify = false;
        break;
      case TWord::Qc:
        Para.Alignment = taCenter;
        Para.Justify = false;
        break;
      case TWord::Qj:
        // Justified text is left alignment plus a flag, so the other alignment words must clear
        // the flag.
        Para.Alignment = taLeftJustify;
        Para.Justify = true;
        break;
      case TWord::Li: Li = int(num), Sync(); break;
      case TWord::Fi: Fi = int(num), Sync(); break;
      case TWord::Ri: Para.RightIndent = int(num); break;
      case TWord::Tx: Para.Tabs.push_back(int(num)); break;
      default: break;
    }
  }
  // RTF gives the left indent of all lines and the first line's offset from it.
  void Sync() {
    // Needs both raw values, so it runs after either word, in whichever order they come.
    // \li720\fi-360 gives FirstIndent 360 and LeftIndent 360: the first line starts at 360 and the
    // others 360 further in, at 720.
    Para.FirstIndent = Li + Fi;
    Para.LeftIndent = -Fi;
  }
  // An unknown number is recorded but leaves name, charset and pitch alone. The new charset
  // changes the code page Flush uses, so the caller must have flushed already.
  void SetFont(TGroupState& st, int n) {
    st.Font = n;
    auto it = Fonts.find(n);
    if (it == Fonts.end()) return;
    st.Fmt.Name = it->second.Name;
    st.Fmt.Charset = uint8_t(it->second.Charset);
    st.Fmt.Pitch = it->second.Pitch;
  }
  // Font names gather as legacy bytes (FontName) and characters already decoded (FontText).
  std::string FontCodePage(int Font) {
    // An unseen number gets a fresh entry with charset 0 here, which names no code page and so
    // leads to DocCp.
    std::string cp = CodePageOfCharset(Fonts[Font].Charset);
    return cp.empty() ? DocCp : cp;
  }
  void FlushFontBytes(TGroupState& st) {
    if (FontName.empty()) return;
    FontText += ToUtf8(FontName, FontCodePage(st.Font));
    FontName.clear();
  }
  void EndFontName(TGroupState& st) {
    FlushFontBytes(st);
    // Replaces the stored name, so it should run once per name, at its ';' or at the closing
    // brace.
    Fonts[st.Font].Name = FontText;
    FontText.clear();
  }
  // For characters standing literally in the source. Here a ';' ends a font name or a colour; an
  // escaped \'3b goes to Byte instead and so can be part of a name.
  void Char(TGroupState& st, uint8_t c) {
    if (st.Dest == TGroupState::FontTable) {
      if (c == ';')
        EndFontName(st);
      else
        FontName += char(c);
      return;
    }
    if (st.Dest == TGroupState::ColorTable) {
      if (c == ';') {
        // Packs red into the low byte, then green, then blue: 255, 128, 0 gives 33023. An entry
        // with no \red becomes -1, the automatic colour, and Cur is reset so that the next entry
        // does not inherit components.
        Colors.push_back(Cur.R < 0 ? -1 : (Cur.R & 255) | ((Cur.G & 255) << 8) | ((Cur.B & 255) << 16));
        Cur = {};
      }
      return;
    }
    if (st.Dest != TGroupState::Text) return;
    Byte(st, c);
  }
  // Bytes in the code page of the current font; converted when the run ends.
  void Byte(TGroupState& st, uint8_t c) {
    if (st.Dest == TGroupState::FontTable) {
      FontName += char(c);
      return;
    }
    if (st.Dest != TGroupState::Text) return;
    // ASCII goes straight out unless bytes are waiting. In CP932, for instance, 0x83 0x5C is one
    // character whose second byte is a backslash, so once a high byte has come everything gathers
    // until the run ends.
    if (c < 0x80 && Pending.empty()) {
      const char one = char(c);
      Emit(st, std::string_view(&one, 1));
      return;
    }
    Pending += char(c);
  }
  void Flush(TGroupState& st) {
    if (Pending.empty()) return;
    // The font's charset decides first, then the group's code page. The destination needs no test,
    // because Pending is filled in text alone and flushed before a group changes destination.
    std::string cp = CodePageOfCharset(st.Fmt.Charset);
    std::string bytes;
    bytes.swap(Pending);
    Emit(st, ToUtf8(bytes, cp.empty() ? st.DocCodePage : cp));
  }
  void Unicode(TGroupState& st, uint32_t cp) {
    bool font = st.Dest == TGroupState::FontTable;
    if (!font && st.Dest != TGroupState::Text) return;
    if (font)
      FlushFontBytes(st);
    else
      Flush(st);
    // A high surrogate waits for its partner.
    if (cp >= 0xD800 && cp < 0xDC00) {
      HighSurrogate = cp;
      return;
    }
    if (cp >= 0xDC00 && cp < 0xE000 && HighSurrogate) {
      cp = 0x10000 + ((HighSurrogate - 0xD800) << 10) + (cp - 0xDC00);
    }
    HighSurrogate = 0;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD; // not a character
    std::string s;
    AppendUtf8(s, cp);
    if (font)
      FontText += s;
    else
      Emit(st, s);
  }
  // Text of the document; line breaks come only from paragraph marks, so escaped CR, LF and NUL
  // bytes are dropped.
  void Emit(TGroupState& st, std::string_view s) {
    const uint32_t format = FormatOf(st);
    size_t from = 0;
    // Cuts the text at each dropped byte and appends the pieces between; Append ignores empty
    // pieces, so neighbouring dropped bytes leave no empty runs.
    for (size_t k = 0; k < s.size(); ++k)
      if (s[k] == '\r' || s[k] == '\n' || s[k] == 0) {
        D.Append(s.substr(from, k - from), format);
        from = k + 1;
      }
    D.Append(s.substr(from), format);
  }
  uint32_t FormatOf(TGroupState& st) {
    // Looked up when text arrives, so a format that is set and changed again before any text adds
    // no entry.
    if (st.FmtIndex < 0) st.FmtIndex = D.FormatIndex(st.Fmt);
    return uint32_t(st.FmtIndex);
  }
  void Par(TGroupState& st) {
    if (st.Dest != TGroupState::Text) return;
    Flush(st);
    // The paragraph's settings are recorded as they stand at its end. They also carry over to the
    // next paragraph until words such as \pard change them.
    EndParagraph(st);
    D.Append("\r\n", FormatOf(st));
  }
  // Called once per paragraph mark and once at the end of Run, so Paras has one entry more than
  // the text has line breaks, and entry k belongs to paragraph k.
  void EndParagraph(TGroupState&) { D.Paras.push_back(Para); }

  const std::string& S;
  TRichCharFormat Def;
  TRichDocument& D;
  struct FontInfo {
    std::string Name;
    int Charset = 0;
    TFontPitch Pitch = fpDefault;
  };
  std::map<int, FontInfo> Fonts;
  // Indexed by the \cf number; -1 marks an automatic colour.
  std::vector<long> Colors;
  struct {
    // R stays -1 until a \red is seen, which is how an empty entry is told from black.
    int R = -1, G = 0, B = 0;
  } Cur;
  std::string FontName, FontText, Pending, DocCp = LegacyCodePage();
  TRichParaFormat Para;
  int Li = 0, Fi = 0, DefFont = 0;
  uint32_t HighSurrogate = 0;
};

} // namespace

uint32_t TRichDocument::FormatIndex(const TRichCharFormat& F) {
  // Equal formats share one index. The search is linear, which is why the reader caches its result
  // in FmtIndex.
  for (size_t i = 0; i < Formats.size(); ++i)
    if (Formats[i] == F) return uint32_t(i);
  Formats.push_back(F);
  return uint32_t(Formats.size() - 1);
}

void TRichDocument::Append(std::string_view Bytes, uint32_t Format) {
  // Without this an empty piece could open a run of no length, and two runs could then start at
  // the same position.
  if (Bytes.empty()) return;
  // The run must be added before the text, because its start is the length so far. Text in the
  // same format as the last run extends that run.
  if (Runs.empty() || Runs.back().Format != Format) Runs.push_back({Text.size(), Format});
  Text.append(Bytes);
}

const TRichCharFormat& TRichDocument::FormatAt(size_t Pos) const {
  static const TRichCharFormat none;
  if (Pos >= Text.size() || Runs.empty() || Runs.front().Start > Pos) return none;
  // Relies on runs being sorted by Start. With starts 0, 5 and 9, position 5 finds the run at 9
  // and steps back to the one at 5; the check above guarantees that there is a run to step back
  // to.
  auto it =
      std::upper_bound(Runs.begin(), Runs.end(), Pos, [](size_t P, const TRichFormatRun& R) { return P < R.Start; });
  const uint32_t f = std::prev(it)->Format;
  return f < Formats.size() ? Formats[f] : none;
}

bool ReadRichText(const std::string& Rtf, const TRichCharFormat& Default, TRichDocument& Doc) {
  // The old contents are gone even when the input turns out not to be RTF and false is returned.
  Doc = TRichDocument{};
  Doc.Text.reserve(Rtf.size()); // never less than the text
  TRtfReader r(Rtf, Default, Doc);
  if (!r.Run()) return false;
  return true;
}

// A character as \u words (a surrogate pair beyond U+FFFF), each with a
// one-character fallback for readers that do not know them.
static std::string UnicodeWords(uint32_t cp, const std::string& fallback) {
  auto word = [](int v) { return "\\u" + std::to_string(v > 32767 ? v - 65536 : v); };
  if (cp < 0x10000) return word(int(cp)) + fallback;
  uint32_t v = cp - 0x10000;
  return word(int(0xD800 + (v >> 10))) + "?" + word(int(0xDC00 + (v & 0x3FF))) + "?";
}

std::string WriteRichText(const TRichDocument& Doc) {
  std::string cp = LegacyCodePage();
  // Tables of the fonts and colours the text uses.
  struct FontKey {
    std::string Name;
    int Charset;
    TFontPitch Pitch;
  };
  std::vector<FontKey> fonts;
  std::vector<TColor> colors;
  // Finds or adds. Every format in use has to be registered before the font table is written;
  // later calls from charWords then just look the number up.
  auto fontIndex = [&](const TRichCharFormat& f) {
    for (size_t i = 0; i < fonts.size(); ++i)
      if (fonts[i].Name == f.Name && fonts[i].Charset == f.Charset && fonts[i].Pitch == f.Pitch) return int(i);
    fonts.push_back({f.Name, f.Charset, f.Pitch});
    return int(fonts.size()) - 1;
  };
  auto colorIndex = [&](TColor c) {
    // Entry 0 is the automatic colour, so real colours count from 1: colors[0] is \cf1.
    if (c == clWindowText) return 0;
    for (size_t i = 0; i < colors.size(); ++i)
      if (colors[i] == c) return int(i) + 1;
    colors.push_back(c);
    return int(colors.size());
  };
  const TRichCharFormat& first = Doc.FormatAt(0);
  // The format at the start of the text comes first, so the table is not empty and \deff0 refers
  // to this font.
  fontIndex(first);
  for (const TRichFormatRun& r : Doc.Runs) {
    if (r.Start >= Doc.Text.size()) break;
    const TRichCharFormat& f = Doc.FormatAt(r.Start);
    fontIndex(f);
    colorIndex(f.Color);
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(CodePageNumber(cp)) + "\\deff0{\\fonttbl";
  auto escapeName = [&](const std::string& s, int charset) {
    std::string cps = CodePageOfCharset(charset);
    if (cps.empty()) cps = cp;
    std::string r;
    for (size_t i = 0; i < s.size();) {
      size_t start = i;
      uint32_t cpnt = NextCodePoint(s, i);
      std::string one = s.substr(start, i - start);
      std::string bytes = FromUtf8(one, cps, '\x01');
      // A character counts as representable when no substitute mark appears and converting back
      // gives the same bytes, which rules out look-alike replacements.
      bool exact = bytes.find('\x01') == std::string::npos && ToUtf8(bytes, cps) == one;
      if (!exact) {
        // Characters the code page lacks, as \u with a fallback for readers that do not know it.
        r += UnicodeWords(cpnt, "?");
        continue;
      }
      for (char ch : bytes) {
        // A literal ';' would end the name when read back, and braces and backslashes are syntax.
        // Written as \'hh, these reach the reader's Byte, which takes them as part of the name.
        if (uint8_t(ch) >= 0x80 || uint8_t(ch) < 0x20 || ch == '\\' || ch == '{' || ch == '}' || ch == ';' ||
            ch == '?') {
          char buf[8];
          // The cast to uint8_t keeps a negative char from being printed with leading ff digits.
          std::snprintf(buf, sizeof buf, "\\'%02x", uint8_t(ch));
          r += buf;
        } else {
          r += ch;
        }
      }
    }
    return r;
  };
  for (size_t i = 0; i < fonts.size(); ++i)
    // The default character set is written as the ANSI one (0): other readers (LibreOffice)
    // do not decode the escaped bytes of a font whose character set is 1.
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" +
           std::to_string(fonts[i].Charset == DEFAULT_CHARSET ? 0 : fonts[i].Charset) +
           (fonts[i].Pitch == fpFixed      ? "\\fprq1"
            : fonts[i].Pitch == fpVariable ? "\\fprq2"
                                           : "") +
           " " + escapeName(fonts[i].Name, fonts[i].Charset) + ";}";
  out += "}\r\n{\\colortbl ;";
  for (TColor c : colors) {
    TColor rgb = ColorToRGB(c);
    out += "\\red" + std::to_string(rgb & 255) + "\\green" + std::to_string((rgb >> 8) & 255) + "\\blue" +
           std::to_string((rgb >> 16) & 255) + ";";
  }
  out += "}\r\n\\uc1";

  auto paraWords = [&](const TRichParaFormat& p) {
    std::string s = "\\pard";
    if (p.Justify)
      s += "\\qj";
    else if (p.Alignment == taCenter)
      s += "\\qc";
    else if (p.Alignment == taRightJustify)
      s += "\\qr";
    else
      s += "\\ql";
    // The inverse of the reader's Sync: FirstIndent 360 and LeftIndent 360 give \li720\fi-360.
    int li = p.FirstIndent + p.LeftIndent, fi = -p.LeftIndent;
    if (li) s += "\\li" + std::to_string(li);
    if (p.RightIndent) s += "\\ri" + std::to_string(p.RightIndent);
    if (fi) s += "\\fi" + std::to_string(fi);
    for (int t : p.Tabs) s += "\\tx" + std::to_string(t);
    // The starred group lets readers that do not know \pn skip it. Its closing brace also means
    // that no delimiter is needed before the text that follows.
    if (p.Numbering == nsBullet) s += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'b7}}";
    return s;
  };
  auto charWords = [&](const TRichCharFormat* prev, const TRichCharFormat& f) {
    std::string s;
    auto style = [&](TFontStyle st, const char* on, const char* off) {
      bool was = prev && prev->Style.Contains(st), is = f.Style.Contains(st);
      // With no previous format, just the styles that are on are written; after that, just those
      // that differ.
      if (!prev ? is : was != is) s += is ? on : off;
    };
    if (!prev || prev->Name != f.Name || prev->Charset != f.Charset || prev->Pitch != f.Pitch)
      s += "\\f" + std::to_string(fontIndex(f));
    // The reader's factor of ten undone: a height of 240 is written as \fs24.
    if (!prev || prev->Height != f.Height) s += "\\fs" + std::to_string(f.Height / 10);
    if (!prev || prev->Color != f.Color) s += "\\cf" + std::to_string(colorIndex(f.Color));
    style(fsBold, "\\b", "\\b0");
    style(fsItalic, "\\i", "\\i0");
    style(fsUnderline, "\\ul", "\\ulnone");
    style(fsStrikeOut, "\\strike", "\\strike0");
    if (prev ? prev->Protected != f.Protected : f.Protected) s += f.Protected ? "\\protect" : "\\protect0";
    return s;
  };

  const std::string& t = Doc.Text;
  int line = 0;
  std::string pendingWords = paraWords(Doc.Paras.empty() ? TRichParaFormat{} : Doc.Paras[0]);
  const TRichCharFormat* prev = nullptr;
  bool afterPara = false;
  out += pendingWords;
  if (t.empty()) out += charWords(nullptr, first) + " ";
  // The run in force and where the next one starts: the format words are written where the
  // format changes.
  size_t run = 0, nextStart = 0;
  for (size_t i = 0; i < t.size();) {
    std::string words;
    if (i >= nextStart || !prev) {
      while (run < Doc.Runs.size() && Doc.Runs[run].Start <= i) ++run;
      nextStart = run < Doc.Runs.size() ? Doc.Runs[run].Start : t.size();
      const TRichCharFormat& f = Doc.FormatAt(i);
      words = charWords(prev, f);
      // Points into the document's formats or at FormatAt's static default; both outlive the loop,
      // as the document is const here.
      prev = &f;
    }
    const TRichCharFormat& f = *prev;
    // Character formatting runs on across paragraph marks; a control word
    // that ends the paragraph words still needs its delimiter.
    if (!words.empty())
      out += words + " ";
    else if (afterPara && out.back() != '}')
      out += ' ';
    afterPara = false;
    char ch = t[i];
    if (ch == '\r' || ch == '\n') {
      out += "\\par\r\n";
      // CR LF counts as one paragraph mark, and so does a lone CR or LF.
      i += (ch == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ? 2 : 1;
      ++line;
      // Paragraphs beyond the end of Paras get the default settings.
      out += paraWords(line < int(Doc.Paras.size()) ? Doc.Paras[size_t(line)] : TRichParaFormat{});
      afterPara = true;
      continue;
    }
    if (ch == '\t') {
      out += "\\tab ";
      ++i;
      continue;
    }
    if (ch == '\\' || ch == '{' || ch == '}') {
      out += '\\';
      out += ch;
      ++i;
      continue;
    }
    if (uint8_t(ch) < 0x80) {
      out += ch;
      ++i;
      continue;
    }
    size_t start = i;
    uint32_t cpnt = NextCodePoint(t, i);
    std::string one = t.substr(start, i - start);
    // Has to be the code page the reader will pick for this font, since it decodes \'hh bytes by
    // the font's charset.
    std::string cps = CodePageOfCharset(f.Charset);
    std::string legacy = FromUtf8(one, cps.empty() ? cp : cps, '\x01');
    bool exact = legacy.find('\x01') == std::string::npos && ToUtf8(legacy, cps.empty() ? cp : cps) == one;
    auto hex = [&](const std::string& bytes) {
      std::string r;
      for (char b : bytes) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\'%02x", uint8_t(b));
        r += buf;
      }
      return r;
    };
    if (exact && legacy.size() == 1) {
      out += hex(legacy);
      continue;
    }
    // Other characters as \u with a one-character fallback.
    std::string fb = exact && legacy.size() == 1 ? hex(legacy) : "?";
    out += UnicodeWords(cpnt, fb);
  }
  out += "\r\n}\r\n";
  return out;
}
