// Picture templates and TRANSFORM.
#include "picture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "numtext.h"
#include "strfuncs.h"
#include "talvex/errorcodes.h"

namespace talvex::lib {

namespace {

// Upper bound of a template's length. Parsed widths, plain pictures and built templates are all
// cut to it, so a huge width cannot ask for a huge string.
constexpr size_t kTemplateMax = 256;
constexpr size_t kTemplatePartMax = 254;

// What parse reads out of a picture. A picture starting with '@' has func set and its function in
// letter; any other picture is a template as it stands and fills only part.
struct Picture {
  bool func = false;
  char letter = 0;
  int width = 0;
  // Stays -1 when no ".d" was written, which numericTemplate treats like 0: no decimal point.
  int decimals = -1; // @N w.d
  // 0 means that no type was given and the date type of the environment applies.
  int dateType = 0;  // @D d
  // Kept apart from part because a blank with nothing after it gives a template that is present
  // but empty, while no blank at all makes buildFrom derive one.
  bool hasPart = false;
  std::string part; // the template (after the blank, or the whole picture)
  std::string key;  // @L key
  // The template when it depends on neither the value nor the settings,
  // built once with the parsed form.
  bool fixed = false;
  std::string fixedTemplate;
  size_t fixedPoint = std::string::npos; // its decimal point
  size_t fixedDecimals = 0;              // its digit places after the point
};

// The decimal point of a numeric template (npos without one) and the digit
// places that follow it.
size_t templateDecimals(const std::string& t, size_t& point) {
  // Counting stops at the first character that is neither '9' nor '#': "999.99" gives point 3 and
  // 2 places, "99.9X9" gives point 2 and 1 place.
  point = t.find('.');
  size_t pos = point == std::string::npos ? t.size() : point;
  size_t d = 0;
  if (point != std::string::npos)
    while (pos + 1 + d < t.size() && (t[pos + 1 + d] == '9' || t[pos + 1 + d] == '#')) ++d;
  return d;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Expects upper-cased text, since the letters are compared as capitals. "@N8.2" gives letter N,
// width 8, decimals 2 and no part; "@R 99-99" gives letter R and the part "99-99".
Picture parse(std::string_view upper) {
  Picture p;
  if (upper.empty() || upper[0] != '@') {
    p.part = std::string(upper.substr(0, kTemplateMax));
    p.hasPart = true;
    return p;
  }
  p.func = true;
  p.letter = upper.size() > 1 ? upper[1] : 0;
  size_t i = 2;
  if (p.letter == 'L') {
    size_t blank = upper.find(' ', i);
    // The key runs to the first blank or to the end. The letter 'L' proves that the text has at
    // least two characters, so substr at 2 is in range even when the key is empty.
    p.key = std::string(upper.substr(i, blank == std::string_view::npos ? blank : blank - i));
    return p;
  }
  if (p.letter == 'D') {
    // The date type is one digit; digits after it are passed over by the search for the blank.
    if (i < upper.size() && isDigit(upper[i])) p.dateType = upper[i++] - '0';
  } else {
    long w = 0;
    while (i < upper.size() && isDigit(upper[i])) {
      // The value stops growing at six digits while the digits are still consumed, so a long run
      // neither overflows nor remains in the text. The width is then cut to kTemplateMax: "@X1000"
      // gives 256.
      if (w < 100000) w = w * 10 + (upper[i] - '0');
      ++i;
    }
    p.width = static_cast<int>(w > static_cast<long>(kTemplateMax) ? kTemplateMax : w);
    if (p.letter == 'N' && i < upper.size() && upper[i] == '.') {
      int d = 0;
      ++i;
      while (i < upper.size() && isDigit(upper[i])) {
        if (d < 1000) d = d * 10 + (upper[i] - '0');
        ++i;
      }
      p.decimals = d;
    }
  }
  // Whatever stands between the function and the first blank is skipped; only the text after that
  // blank is the template.
  size_t blank = upper.find(' ', i);
  if (blank != std::string_view::npos) {
    p.hasPart = true;
    p.part = std::string(upper.substr(blank + 1, kTemplatePartMax));
  }
  return p;
}

// Declared ahead because parsed() builds fixed templates with it.
std::string buildFrom(PictureEnv& env, const Picture& p, const std::string* text, double number);

// Whether buildFrom's template comes from the picture alone.
bool templateIsFixed(const Picture& p) {
  // A new case in buildFrom that looks at the value, its sign or the environment must return false
  // here; otherwise the template of the first value would be reused for later ones.
  if (!p.func) return true;
  switch (p.letter) {
    // "@N" with neither part nor width takes its template from the number, so it has to be built
    // each time.
    case 'N': return p.hasPart || p.width > 0;
    case '!':
    case 'A':
    case 'S':
    case 'X':
    case 'D':
    case 'L':
    case 'C':
    case 'Y':
    case '(':
    case ')': return false;
    default: return p.hasPart;
  }
}

// The parsed form of a picture, kept for the last picture seen: programs
// format many values through the same picture. The engine runs on one
// thread, so one cache serves it. The answers stay valid until the next call.
struct ParsedPicture {
  // Compared with the caller's picture exactly as written, so the same picture in another case is
  // parsed again.
  std::string raw;
  std::string upper;
  Picture picture;
  bool valid = false;
};

ParsedPicture lastPicture;

const ParsedPicture& parsed(std::string_view picture) {
  if (!lastPicture.valid || picture != lastPicture.raw) {
    // Built in a local before the cache is written, so the picture is still read whole if it is a
    // view of text the cache holds.
    std::string upper = upperAscii(picture);
    lastPicture.raw.assign(picture);
    lastPicture.upper = std::move(upper);
    lastPicture.picture = parse(lastPicture.upper);
    if (templateIsFixed(lastPicture.picture)) {
      // An empty environment will do: for the pictures templateIsFixed accepts, buildFrom reads
      // neither the environment nor the value.
      PictureEnv unused;
      lastPicture.picture.fixedTemplate = buildFrom(unused, lastPicture.picture, nullptr, 0);
      lastPicture.picture.fixedDecimals =
          templateDecimals(lastPicture.picture.fixedTemplate, lastPicture.picture.fixedPoint);
      // Set after the template is built. With fixed already true, buildFrom would return the still
      // empty fixedTemplate.
      lastPicture.picture.fixed = true;
    }
    lastPicture.valid = true;
  }
  return lastPicture;
}

// Numeric template of @N w.d: w nines, the point at w-1-d, and commas every
// three digits leftwards from the point.
std::string numericTemplate(int w, int d) {
  // For w 10 and d 2 the ten nines get their point at 7 and the result is "9,999,999.99". The
  // commas come on top of w, so the template can be longer than the width asked for.
  std::string t(static_cast<size_t>(w), '9');
  size_t point = t.size();
  // When the decimals leave no room for the point it is dropped: w 3 with d 3 gives "999", while w
  // 3 with d 2 still gives ".99".
  if (d >= 1 && w - 1 - d >= 0) {
    point = static_cast<size_t>(w - 1 - d);
    t[point] = '.';
  }
  std::string out = t.substr(point);
  size_t run = 0;
  for (size_t i = point; i-- > 0;) {
    // The comma goes in only when another digit follows to its left, so three digits give "999"
    // and not ",999".
    if (run == 3) {
      out.insert(0, 1, ',');
      run = 0;
    }
    out.insert(0, 1, t[i]);
    ++run;
  }
  return out;
}

// Default template of a number: its integer digits (one at least, and one
// for the sign of a negative number), then a nine for each further decimal
// digit until the remaining digits begin with three zeros.
std::string defaultNumericTemplate(double x) {
  // The small addend lifts values that lie just below a short decimal through binary rounding.
  // 12.5 gives the digits 12 and 5000000001..., where three zeros follow the 5, hence "99.9";
  // -12.5 gives "999.9" with the place for the sign.
  double a = std::fabs(x) + 0.0000000001;
  // Infinity and NaN print without digits or exponent, so they must leave before the parsing
  // below.
  if (!std::isfinite(a)) return "9";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.20e", a);
  std::string digits;
  const char* q = buf;
  for (; *q && *q != 'e'; ++q)
    if (isDigit(*q)) digits += *q;
  int e = std::atoi(q + 1) + 1; // count of integer digits
  std::string frac;
  if (e >= 1)
    frac = e < static_cast<int>(digits.size()) ? digits.substr(static_cast<size_t>(e)) : "";
  else
    frac = std::string(static_cast<size_t>(-e), '0') + digits;
  // Guarantees that the search for three zeros succeeds by the end of the digits at the latest, so
  // compare never starts beyond the string.
  frac += "000";
  int intDigits = e < 1 ? 1 : e;
  if (x < 0) ++intDigits;
  if (intDigits > static_cast<int>(kTemplateMax)) intDigits = kTemplateMax;
  std::string t(static_cast<size_t>(intDigits), '9');
  size_t k = 0;
  while (frac.compare(k, 3, "000") != 0 && t.size() + 1 + k + 1 <= 32) ++k;
  if (k > 0) t += "." + std::string(k, '9');
  return t;
}

// A width of 0 means as long as the value: the text's own length or, for a number, the length of
// its text form.
std::string valueLengthTemplate(PictureEnv& env, const std::string* text, double number, int width, char c) {
  size_t w = static_cast<size_t>(width);
  if (w == 0) w = text ? text->size() : strNumber(number, 0, 0, env.decimals).size();
  if (w > kTemplateMax) w = kTemplateMax;
  return std::string(w, c);
}

// Turns the parsed picture into a template for one value. A null text means the value is a number;
// with a text, number matters only to the functions that look at the sign.
std::string buildFrom(PictureEnv& env, const Picture& p, const std::string* text, double number) {
  if (p.fixed) return p.fixedTemplate;
  if (!p.func) return p.part;
  // Used where the picture brings no template of its own. A text gets one X for each byte but at
  // least two, so "a" gives "XX".
  auto fallback = [&]() -> std::string {
    if (p.hasPart) return p.part;
    if (text) return std::string(text->size() < 2 ? 2 : std::min(text->size(), kTemplateMax), 'X');
    return defaultNumericTemplate(number);
  };
  std::string t;
  switch (p.letter) {
    case 'N':
      if (p.hasPart)
        t = p.part;
      else if (p.width > 0)
        t = numericTemplate(p.width, p.decimals);
      else
        t = text ? valueLengthTemplate(env, text, number, 0, '9') : defaultNumericTemplate(number);
      break;
    case '!': t = valueLengthTemplate(env, text, number, p.width, '!'); break;
    case 'A': t = valueLengthTemplate(env, text, number, p.width, 'A'); break;
    case 'S':
    case 'X': t = valueLengthTemplate(env, text, number, p.width, 'X'); break;
    case 'D': {
      int type = p.dateType > 0 ? p.dateType : env.dateType;
      // A blank date in the chosen type leaves only its separators. Its blanks become '#', which
      // formatText fills from the value, while the separators remain as literals.
      t = dateToText(type, blankDate(), text && text->size() == 6);
      for (char& c : t)
        if (c == ' ') c = '#';
      break;
    }
    // Locking has no template. formatNumber, formatText and stripTemplate handle 'L' themselves
    // before they reach this function.
    case 'L': return {};
    // The three blanks match the length of " CR", so columns of values with either sign line up.
    // The cases 'Y' and '(' below keep their width in the same way.
    case 'C': t = fallback() + (number > 0 ? " CR" : "   "); break;
    case 'Y': t = fallback() + (number < 0 ? " DB" : "   "); break;
    case '(':
    case ')': t = number < 0 ? "(" + fallback() + ")" : " " + fallback() + " "; break;
    default: t = fallback(); break;
  }
  // Suffixes and brackets are added after the parts were limited, so the sum is cut once more.
  if (t.size() > kTemplateMax) t.resize(kTemplateMax);
  return t;
}

// Only records the error in the environment; the services raise it through raisePicture after
// formatting has returned.
void tooLong(PictureEnv& env, std::string_view picture) {
  env.error = kErrTooLong;
  env.errorDetail = std::string(picture);
}

bool isTrue(char c) { return c == 'T' || c == 'Y' || c == 't' || c == 'y'; }

} // namespace

// Parses for itself and leaves the cached picture alone.
std::string buildTemplate(PictureEnv& env, std::string_view picture, const std::string* text, double number) {
  return buildFrom(env, parse(upperAscii(picture)), text, number);
}

// Fills the template from right to left. With "9,999.99" and 1234.5 the point is at 5 and d is 2;
// from the number text " 1234.50" the decimals are copied over, then 4, 3 and 2 are placed, the
// comma is kept and 1 is placed, giving "1,234.50".
std::string formatNumber(PictureEnv& env, double x, std::string_view picture, bool keepSign) {
  const ParsedPicture& cached = parsed(picture);
  const std::string& up = cached.upper;
  const Picture& p = cached.picture;
  if (up.empty()) return {};
  if (p.func && p.letter == 'L') {
    std::string s = strNumber(x, 0, 0, env.decimals);
    if (s.size() > 255) {
      tooLong(env, up);
      return {};
    }
    dataLock(s, lockKey(p.key, env.lockKey));
    return s;
  }
  std::string t = p.fixed ? p.fixedTemplate : buildFrom(env, p, nullptr, x);
  size_t point = p.fixedPoint;
  size_t d = p.fixed ? p.fixedDecimals : templateDecimals(t, point);
  size_t pos = point == std::string::npos ? t.size() : point;
  if (p.func) {
    char l = p.letter;
    // These templates show the sign by themselves, so the minus is dropped. This has to come after
    // buildFrom, which needs the sign to choose its suffix or brackets.
    if ((l == 'C' || l == 'Y' || l == '(' || l == ')') && x < 0 && !keepSign) x = -x;
    if (l == 'Z' && x == 0) return std::string(t.size(), ' ');
  }
  // One character wider than the template needs, so a number one digit too long still arrives with
  // its digits and is caught as an overflow below.
  std::string s = strNumber(x, static_cast<int>(pos + d + 1), static_cast<int>(d), -1);
  if (d > 0 && s.size() >= d) { std::memcpy(&t[pos + 1], s.data() + (s.size() - d), d); }
  // Index of the last integer digit: the decimals and the point before them are skipped when there
  // are any.
  long j = static_cast<long>(s.size()) - 1 - (d > 0 ? static_cast<long>(d) + 1 : 0);
  for (size_t i = pos; i-- > 0;) {
    char c = t[i];
    char sc = j >= 0 ? s[static_cast<size_t>(j)] : ' ';
    switch (c) {
      // Fill characters give way to digits and stay where the number has run out: 5 in "$$$9"
      // gives "$$$5".
      case '*':
      case '$':
        if (sc != ' ') t[i] = sc;
        --j;
        break;
      case '9':
      case '#':
      case 'L':
        t[i] = sc;
        --j;
        break;
      // A comma takes no digit. Left of the number it turns into the fill character before it or a
      // blank, and a minus may move onto it: -123 in "9,999" gives " -123".
      case ',':
        if (sc == ' ') {
          t[i] = i > 0 && (t[i - 1] == '*' || t[i - 1] == '$') ? t[i - 1] : ' ';
        } else if (sc == '-') {
          t[i] = '-';
          --j;
        }
        break;
      default: break;
    }
  }
  // A character still unplaced means the number does not fit. The whole template turns to
  // asterisks, except for the point: 123 in "99" gives "**".
  for (long k = 0; k <= j && k < static_cast<long>(s.size()); ++k) {
    if (static_cast<unsigned char>(s[static_cast<size_t>(k)]) > ' ') {
      t.assign(t.size(), '*');
      if (point != std::string::npos) t[point] = '.';
      break;
    }
  }
  // Moves the leading blanks to the end, so the number is left-aligned and the length stays the
  // same.
  if (p.func && p.letter == 'B') {
    size_t lead = 0;
    while (lead < t.size() && t[lead] == ' ') ++lead;
    t = t.substr(lead) + std::string(lead, ' ');
  } else if (p.func && p.letter == ')' && !t.empty() && t[0] == '(') {
    size_t lead = 1;
    while (lead < t.size() && t[lead] == ' ') ++lead;
    // Closes the gap after the bracket without changing the length: "(  5)" becomes "(5)  ".
    t = "(" + t.substr(lead) + std::string(lead - 1, ' ');
  }
  return t;
}

std::string formatText(PictureEnv& env, std::string_view valueIn, std::string_view picture) {
  const ParsedPicture& cached = parsed(picture);
  const std::string& up = cached.upper;
  const Picture& p = cached.picture;
  std::string value(valueIn);
  // An empty picture leaves a text as it is, whereas formatNumber answers an empty text for one.
  if (up.empty()) return value;
  bool r = false;
  if (p.func) {
    if (p.letter == 'N') {
      TextError ignored;
      const std::string upper = up; // formatNumber may parse it anew
      return formatNumber(env, val(value.substr(0, 35), ignored), upper, false);
    }
    if (p.letter == 'L') {
      if (value.size() > 255) {
        tooLong(env, up);
        return {};
      }
      // Text is unlocked here for output; stripTemplate locks it again with the same key on the
      // way back.
      dataUnlock(value, lockKey(p.key, env.lockKey));
      return value;
    }
    r = p.letter == 'R';
  }
  std::string t = buildFrom(env, p, &value, 0);
  // Taken before the value is changed. Only text that was valid UTF-8 is repaired at the end, so
  // text in another encoding passes through untouched.
  bool wasValid = utf8Valid(value); // ASCII values are valid at once
  if (p.func && p.letter == 'D') {
    int type = p.dateType > 0 ? p.dateType : env.dateType;
    if (value.size() == 6) {
      // A six-character date has no century. With a pivot of 50, year 85 becomes 1985 and year 20
      // becomes 2020.
      const char* century = fieldNumber(value, 0, 2) >= env.pivot ? "19" : "20";
      value = dateToText(type, century + value, true);
    } else {
      value = dateToText(type, value, false);
    }
  }
  // v is the next byte of the value. Mask characters take one byte each, and once the value is
  // used up the remaining mask places turn blank.
  size_t v = 0;
  for (char& c : t) {
    bool more = v < value.size();
    switch (c) {
      case '9':
      case '#':
      case 'X':
      case 'N':
      case 'A': c = more ? value[v++] : ' '; break;
      case '!': {
        char vc = more ? value[v++] : ' ';
        c = vc >= 'a' && vc <= 'z' ? static_cast<char>(vc - 32) : vc;
        break;
      }
      case 'L': c = more ? (isTrue(value[v++]) ? 'T' : 'F') : ' '; break;
      case 'Y': c = more ? (isTrue(value[v++]) ? 'Y' : 'N') : ' '; break;
      default:
        // Without @R the value is taken to carry the literals itself, so the byte at this place is
        // skipped: "1234" in "99-99" gives "12-4 ". With @R the literal is inserted and the result
        // is "12-34".
        if (!r && more) ++v;
        break;
    }
  }
  // The template can end in the middle of a multi-byte character; the broken remainder is blanked.
  if (wasValid) utf8BlankBroken(t);
  return t;
}

// The way back from formatted text to a value. Kinds 1 and 2 keep the numeric characters, and 2
// also pads to width; kind 0 treats the text according to the picture's function. @S skips the
// branches that remove characters.
std::string stripTemplate(PictureEnv& env, std::string_view textIn, std::string_view picture, int kind) {
  const ParsedPicture& cached = parsed(picture);
  const std::string& up = cached.upper;
  const Picture& p = cached.picture;
  std::string t(textIn);
  bool r = p.func && p.letter == 'R', s = p.func && p.letter == 'S', d = p.func && p.letter == 'D';
  // A numeric picture implies a number, so the plain kind becomes the padded numeric one.
  if (p.func && p.letter == 'N' && kind == 0) kind = 2;
  if (p.func && p.letter == 'L') {
    if (t.size() > 255) {
      tooLong(env, up);
      return {};
    }
    dataLock(t, lockKey(p.key, env.lockKey));
    return t;
  }
  TextError ignored;
  std::string tmpl = buildFrom(env, p, &t, val(t.substr(0, 35), ignored));
  if ((kind == 1 || kind == 2) && !s) {
    if (kind == 2) {
      size_t point = t.find('.');
      // Blanks after the point count as zeros, so "12.5 " is read as 12.50.
      if (point != std::string::npos)
        for (size_t i = point + 1; i < t.size(); ++i)
          if (t[i] == ' ') t[i] = '0';
    }
    size_t n = std::min(t.size(), tmpl.size());
    std::string kept;
    for (size_t i = 0; i < n; ++i) {
      char c = t[i];
      // Commas, currency signs and brackets drop out, and a minus counts only at the start. For
      // kind 2 "1,234.50" gives "1234.50", which is then padded to the original 8 characters.
      if ((c >= '0' && c <= '9') || c == '.' || c == '+' || (c == '-' && kept.empty())) kept += c;
    }
    if (kind == 2 && kept.size() < n && tmpl.size() > 3) kept.insert(0, n - kept.size(), ' ');
    return kept;
  }
  if (kind == 0 && r && !s) {
    std::string kept;
    size_t n = std::min(t.size(), tmpl.size());
    for (size_t i = 0; i < n; ++i)
      if (std::strchr("ANX9#LY!$*", tmpl[i]) && tmpl[i] != 0) kept += t[i];
    if (utf8Valid(t)) utf8BlankBroken(kept);
    return kept;
  }
  if (kind == 0 && d && !r && !s) {
    int type = p.dateType > 0 ? p.dateType : env.dateType;
    switch (t.size()) {
      case 8:
      case 9:
      case 10: return textToDate(type, t, false, env.pivot);
      // Converted like a full date, then the first two characters are cut off, so a date formatted
      // from six characters returns to six.
      case 6: return textToDate(type, t, true, env.pivot).substr(2);
      default: return blankDate();
    }
  }
  // The cut is placed by utf8CutBefore rather than exactly at the template's length, so it does
  // not fall inside a multi-byte character.
  if (!s && !tmpl.empty() && t.size() > tmpl.size()) t.resize(utf8CutBefore(t, tmpl.size()));
  return t;
}

} // namespace talvex::lib

// ---- Engine services ----

#include "strfuncs_wire.h"

namespace talvex::lib {

namespace {
// Holds the one answer shared by the three services below. The pointer is valid only until the
// next call of one of them, so a caller that needs two answers must copy the first.
const char* keep(std::string s) {
  static std::string answer;
  answer = std::move(s);
  return answer.c_str();
}
} // namespace

// A nonzero numeric reads the first 35 bytes of the value as a number; otherwise the value is
// formatted as text. Null value and null picture count as empty.
const char* ServiceTransPict(TEngineContext* ctx, const char* value, const char* picture, int32_t numeric) {
  PictureEnv env = pictureEnv(ctx);
  std::string v = value ? value : "";
  std::string r;
  if (numeric) {
    TextError ignored;
    r = formatNumber(env, val(v.substr(0, 35), ignored), picture ? picture : "", false);
  } else {
    r = formatText(env, v, picture ? picture : "");
  }
  raisePicture(ctx, env);
  return keep(std::move(r));
}

const char* ServiceUnTransPict(TEngineContext* ctx, const char* text, const char* picture, int32_t kind) {
  PictureEnv env = pictureEnv(ctx);
  // A kind outside 0 to 2 is treated as 0 instead of being refused.
  std::string r = stripTemplate(env, text ? text : "", picture ? picture : "", kind >= 0 && kind <= 2 ? kind : 0);
  raisePicture(ctx, env);
  return keep(std::move(r));
}

const char* ServiceTransFormat(TEngineContext* ctx, const char* value, const char* picture) {
  PictureEnv env = pictureEnv(ctx);
  std::string v = value ? value : "";
  TextError ignored;
  // A null value is passed on as null, which makes buildFrom choose the template of a number; an
  // empty value still counts as a text.
  std::string r = buildTemplate(env, picture ? picture : "", value ? &v : nullptr, val(v.substr(0, 35), ignored));
  return keep(std::move(r));
}

// The three slots stay unset until this has run for the context.
void InstallPictureServices(TEngineContext* ctx) {
  ctx->ENG_qxtranspict = ServiceTransPict;
  ctx->ENG_qxuntranspict = ServiceUnTransPict;
  ctx->ENG_qxtransformat = ServiceTransFormat;
}

} // namespace talvex::lib
