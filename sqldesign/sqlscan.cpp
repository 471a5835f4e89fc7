/*
 * Cuts SQL text into names, aliases, clauses and kinds of expression by walking its characters,
 * without a full grammar. StopOfKeywordOrComma, SplitWords and their kin track the open quote and
 * the bracket depth, so that a comma or keyword in a literal or a nested query does not count;
 * ParseTableReference, ParseFieldExpression and ClassifyExpression build on them. Text should pass
 * through NormalizeSQLText first, because words and keywords are recognised by the plain blank,
 * not by tabs or line ends. No state is kept between calls.
 */
#include "sqldesign/sqlscan.h"

#include <algorithm>

#include "sqldesign/sqlmodel.h"

namespace qxsd {

namespace {

bool IsQuote(char c) { return c == '\'' || c == '"'; }
bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsWordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '#' || c == '$' || c == '@'; }
char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Splits at commas and skips empty entries, so a list may end in a comma. Blanks are kept, which
// makes not in a single keyword.
std::vector<std::string> KeywordList(const std::string& keywords) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < keywords.size()) {
    size_t comma = keywords.find(',', start);
    if (comma == std::string::npos) comma = keywords.size();
    if (comma > start) out.push_back(keywords.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

bool MatchesAt(const std::string& text, size_t pos, const std::string& word) {
  if (pos + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (LowerChar(text[pos + i]) != LowerChar(word[i])) return false;
  return true;
}

// A keyword matches at pos when it is followed by a blank or ends the text,
// and, inside the text, when it begins a word.
bool KeywordAt(const std::string& text, size_t pos, const std::string& kw) {
  if (!MatchesAt(text, pos, kw)) return false;
  size_t end = pos + kw.size();
  // Only a blank or the end of the text closes a keyword, so in ( matches but in( does not. The
  // next test refuses the or in color, which follows a letter. It also refuses the = in a= 1,
  // which is why comparison operators need the blanks that NormalizeSQLText adds.
  if (end < text.size() && text[end] != ' ') return false;
  return pos == 0 || !IsWordChar(text[pos - 1]);
}

} // namespace

std::string LeftText(const std::string& text, int count) {
  if (count <= 0) return {};
  return text.substr(0, std::min(size_t(count), text.size()));
}

std::string RightText(const std::string& text, int count) {
  if (count <= 0) return {};
  size_t n = std::min(size_t(count), text.size());
  return text.substr(text.size() - n);
}

std::string MidText(const std::string& text, int position, int count) {
  if (position < 1) position = 1;
  if (count <= 0 || size_t(position) > text.size()) return {};
  return text.substr(size_t(position - 1), size_t(count));
}

void ReverseText(std::string& text) { std::reverse(text.begin(), text.end()); }

std::string TextUntilDelimiter(const std::string& text, const std::string& delimiters) {
  size_t p = text.find_first_of(delimiters);
  return p == std::string::npos ? text : text.substr(0, p);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// An empty text counts as all digits, so a caller who needs a number tests for emptiness too.
bool IsAllDigits(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c); });
}

// The cast to unsigned char keeps bytes above 127, as in UTF-8 letters, from turning negative
// where char is signed and being trimmed as blanks.
std::string TrimLeftText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  return text.substr(i);
}

std::string TrimRightText(const std::string& text) {
  size_t n = text.size();
  while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' ') --n;
  return text.substr(0, n);
}

std::string TrimText(const std::string& text) { return TrimRightText(TrimLeftText(text)); }

std::string LowerText(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = LowerChar(c);
  return out;
}

std::string UpperText(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

bool SameText(const std::string& a, const std::string& b) { return a.size() == b.size() && MatchesAt(a, 0, b); }

// Brings text to single blanks with operators set off by blanks. s is read and out is written.
// last stands for the previous character as far as blanks are concerned: while it is a blank, the
// next blank from s is dropped. So a=b and a  =  b both become a = b.
void NormalizeSQLText(std::string& text) {
  std::string s = text;
  // Line ends, tabs and every other control character are blanks: the
  // rendering trims them, so a word beside one must read as a word already.
  for (char& c : s)
    if (uint8_t(c) < 32) c = ' ';
  std::string out;
  char quote = 0;
  char last = 0;
  const size_t n = s.size();
  auto next = [&](size_t i) -> char { return i + 1 < n ? s[i + 1] : '\0'; };
  auto prev = [&](size_t i) -> char { return i > 0 ? s[i - 1] : '\0'; };
  auto blankBefore = [&]() {
    if (!out.empty() && out.back() != ' ') out += ' ';
  };
  // The first character of a pair already stands in the output.
  auto blankBeforePair = [&]() {
    // For a<=b the < is already in out when the = arrives, so the blank goes in one place before
    // the end: a< becomes a <, then the = and a blank follow, giving a <= b.
    if (out.size() >= 2 && out[out.size() - 2] != ' ') out.insert(out.size() - 1, 1, ' ');
  };
  auto blankAfter = [&]() {
    out += ' ';
    last = ' ';
  };
  for (size_t i = 0; i < n; ++i) {
    char c = s[i];
    // Quoted text is copied as it stands here. A doubled quote closes the literal and at once
    // reopens it, so 'it''s' comes through whole.
    if (quote) {
      out += c;
      last = c;
      if (c == quote) quote = 0;
      continue;
    }
    if (IsQuote(c)) {
      quote = c;
      out += c;
      last = c;
      continue;
    }
    if (c == ' ') {
      if (last == ' ') continue;
      out += ' ';
      last = ' ';
      continue;
    }
    bool isLast = i + 1 == n;
    switch (c) {
      case '%':
      case '+':
      case '/':
      case '^':
      case '|':
      case '~':
        blankBefore();
        out += c;
        blankAfter();
        break;
      case '=':
        if (prev(i) == '!' || prev(i) == '<' || prev(i) == '>') {
          blankBeforePair();
          out += c;
          blankAfter();
        } else {
          blankBefore();
          out += c;
          blankAfter();
        }
        break;
      case '<':
        // The first half of <= or <> is only written; the second character then places the blanks
        // for both. At the end of the text no blank is added.
        if (next(i) == '=' || next(i) == '>' || isLast) {
          out += c;
        } else if (prev(i) == '!') {
          blankBeforePair();
          out += c;
          blankAfter();
        } else {
          blankBefore();
          out += c;
          blankAfter();
        }
        break;
      case '>':
        if (next(i) == '=' || isLast) {
          out += c;
        } else if (prev(i) == '!' || prev(i) == '<') {
          blankBeforePair();
          out += c;
          blankAfter();
        } else if (prev(i) == '-') {
          out += c;
          last = ' '; // a blank after "->" is dropped
        } else {
          blankBefore();
          out += c;
          blankAfter();
        }
        break;
      case '!':
        if (next(i) == '=' || next(i) == '>' || next(i) == '<' || isLast) {
          out += c;
        } else {
          blankBefore();
          out += c;
          blankAfter();
        }
        break;
      case '*':
        // A star that opens the text or follows a dot stays glued, as in o.*; elsewhere it is set
        // off like an operator, so a*b becomes a * b and count(*) becomes count( * ).
        if (out.empty() || prev(i) == '.') {
          out += c;
        } else {
          blankBefore();
          out += c;
          blankAfter();
        }
        break;
      case '-':
        if (next(i) == '>' || isLast) {
          out += c;
        } else {
          out += c;
          blankAfter();
        }
        break;
      case '&':
        if (next(i) == '(' || isLast) {
          out += c;
        } else {
          out += c;
          blankAfter();
        }
        break;
      default:
        out += c;
        last = c;
        break;
    }
  }
  text = out;
}

// A closing bracket with none open fails at once, so )( is not balanced though the counts agree. A
// quote still open at the end fails too.
bool IsBalanced(const std::string& text) {
  char quote = 0;
  int depth = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return false;
      --depth;
    }
  }
  return depth == 0 && quote == 0;
}

// Peels pairs as long as the inside is balanced on its own: ((a)) becomes a, but (a) + (b) stays,
// because a) + (b is not balanced. text is written only when a pair goes, so without one its outer
// blanks remain, and callers trim for themselves.
void StripOuterBrackets(std::string& text) {
  for (;;) {
    std::string t = TrimText(text);
    if (t.size() < 2 || t.front() != '(' || t.back() != ')') return;
    std::string inner = t.substr(1, t.size() - 2);
    if (!IsBalanced(inner)) return;
    text = inner;
  }
}

std::string StrippedText(std::string text) {
  StripOuterBrackets(text);
  return text;
}

bool HasBlankOutsideQuotes(const std::string& text) {
  char quote = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == ' ') {
      return true;
    }
  }
  return false;
}

int CountCharOutsideQuotes(const std::string& text, char ch) {
  char quote = 0;
  int count = 0;
  for (char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == ch) {
      ++count;
    }
  }
  return count;
}

// firstPosition counts from 1 and is 0 when nothing is found. In f(a b) c the blank inside the
// brackets is passed over, so the result is 1 with position 7.
int CountCharTopLevel(const std::string& text, char ch, int& firstPosition) {
  char quote = 0;
  int depth = 0, count = 0;
  firstPosition = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (IsQuote(c)) {
      quote = c;
      continue;
    }
    if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
    if (depth == 0 && c == ch) {
      if (count == 0) firstPosition = int(i) + 1;
      ++count;
    }
  }
  return count;
}

// Cuts at blanks outside quotes and brackets, and appends to words without clearing it. Two blanks
// in a row yield an empty word between them; an empty text yields no words.
int SplitWords(const std::string& text, std::vector<std::string>& words) {
  std::string t = TrimText(text);
  char quote = 0;
  int depth = 0;
  std::string word;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (IsQuote(c)) {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
    if (!quote && depth == 0 && c == ' ') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
    if (i + 1 == t.size()) words.push_back(word);
  }
  return int(words.size());
}

bool StartsWithKeyword(const std::string& text, const std::string& keywords) {
  // The added blank lets a keyword that is the whole text match, while selects still does not pass
  // for select. Leading blanks are not skipped; callers trim first.
  std::string t = text + " ";
  for (const std::string& kw : KeywordList(keywords))
    if (MatchesAt(t, 0, kw + " ")) return true;
  return false;
}

std::string MatchKeywordPrefix(const std::string& text, const std::string& keywords) {
  for (const std::string& kw : KeywordList(keywords))
    if (KeywordAt(text, 0, kw)) return kw;
  return {};
}

// The result counts from 0, unlike that of PosInSQL, and fits straight into substr; npos means no
// stop. A stray closing bracket takes the depth to -1, and nothing is found after it until an
// opening one evens it out.
size_t StopOfKeywordOrComma(const std::string& text, const std::string& keywords, bool commas) {
  std::vector<std::string> list = KeywordList(keywords);
  char quote = 0;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (IsQuote(c)) {
      quote = c;
      continue;
    }
    if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
    if (depth != 0) continue;
    if (commas && c == ',') return i;
    for (const std::string& kw : list)
      if (KeywordAt(text, i, kw)) return i;
  }
  return std::string::npos;
}

std::string TextBeforeKeywordOrComma(const std::string& text, const std::string& keywords) {
  size_t stop = StopOfKeywordOrComma(text, keywords, true);
  return TrimLeftText(stop == std::string::npos ? text : text.substr(0, stop));
}

std::string TextBeforeKeyword(const std::string& text, const std::string& keywords) {
  size_t stop = StopOfKeywordOrComma(text, keywords, false);
  return TrimLeftText(stop == std::string::npos ? text : text.substr(0, stop));
}

// An earlier place in the text beats an earlier place in the list: x not in y yields not in,
// although in comes before it in the list ClassifyExpression passes.
std::string FirstTopLevelKeyword(const std::string& text, const std::string& keywords) {
  std::vector<std::string> list = KeywordList(keywords);
  std::string t = text + " ";
  char quote = 0;
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (IsQuote(c)) {
      quote = c;
      continue;
    }
    if (c == '(') {
      ++depth;
      continue;
    }
    if (c == ')') {
      --depth;
      continue;
    }
    if (depth != 0) continue;
    for (const std::string& kw : list)
      if (KeywordAt(t, i, kw)) return kw;
  }
  return {};
}

// Positions count from 1. Text inside a single pair of brackets is searched, but two opening
// brackets in a row pause the search until closing ones undo it: a dot is found at 4 in f(a.b) and
// not at all in f((a.b)).
std::vector<int> AllPosInSQL(const std::string& searched, const std::string& text) {
  std::vector<int> out;
  if (searched.empty()) return out;
  char quote = 0;
  int doubled = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '(' && i > 0 && text[i - 1] == '(')
      ++doubled;
    else if (c == ')' && doubled > 0)
      --doubled;
    if (doubled == 0 && MatchesAt(text, i, searched)) out.push_back(int(i) + 1);
    if (IsQuote(c)) quote = c;
  }
  return out;
}

int PosInSQL(const std::string& searched, const std::string& text) {
  std::vector<int> all = AllPosInSQL(searched, text);
  return all.empty() ? 0 : all.front();
}

// A narrow test: without a blank outside quotes no name is invalid, whatever its characters. With
// one, leading blanks are forgiven, and a b fails at the blank.
bool IsInvalidName(const std::string& text) {
  if (!HasBlankOutsideQuotes(text)) return false;
  std::string t = TrimLeftText(text);
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    bool ok = i == 0 ? (IsLetter(c) || c == '_' || c == '@' || c == '#')
                     : (IsLetter(c) || IsDigit(c) || c == '#' || c == '$' || c == '_');
    if (!ok) return true;
  }
  return false;
}

bool HasAliasWord(const std::string& text) {
  static const std::string ops = "%*+-/^|~";
  std::string t = TrimText(text);
  // An expression with n operators has n + 1 operands, and words starts at -1, so both counters
  // end at 1 for a * b. In a * b total the third word makes it 2 against 1, and that surplus word
  // is the alias.
  int words = -1, operators = 0;
  char quote = 0;
  int depth = 0;
  bool afterSeparator = true;
  char prevTop = 0;
  for (char c : t) {
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    // Taken before the depth changes, so an opening bracket still counts as top level and can
    // begin a word: (a + b) s has two words and no operator, hence an alias.
    bool top = depth == 0;
    if (IsQuote(c))
      quote = c;
    else if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
    if (!top) continue;
    if (c == ' ') {
      afterSeparator = true;
    } else if (ops.find(c) != std::string::npos) {
      if (prevTop != 0 && prevTop != ' ' && ops.find(prevTop) == std::string::npos) break; // operator glued to a word
      ++operators;
      afterSeparator = true;
      if (operators > words + 1) break;
    } else if (afterSeparator) {
      ++words;
      afterSeparator = false;
    }
    prevTop = c;
  }
  return words != operators;
}

bool ParseTableReference(const std::string& text, std::vector<std::string>* parts) {
  std::vector<std::string> words;
  SplitWords(TrimLeftText(text), words);
  if (words.empty() || words.size() > 3) return true;
  int dots = CountCharOutsideQuotes(words[0], '.');
  if (dots != 0 && dots != 2) return true;
  std::string alias;
  if (words.size() == 2) alias = words[1];
  if (words.size() == 3) {
    if (!SameText(words[1], "as")) return true;
    alias = words[2];
  }
  std::string database, owner, table = words[0];
  if (dots == 2) {
    // split at the dots outside quotes
    std::vector<std::string> pieces(1);
    char quote = 0;
    for (char c : words[0]) {
      if (quote) {
        if (c == quote) quote = 0;
      } else if (IsQuote(c)) {
        quote = c;
      } else if (c == '.') {
        pieces.emplace_back();
        continue;
      }
      pieces.back() += c;
    }
    database = pieces[0];
    owner = pieces[1];
    table = pieces[2];
  }
  std::string suffix;
  // f(1) is split into the name f and the suffix (1). A query in brackets leaves an empty name and
  // is refused below.
  if (int p = PosInSQL("(", table); p > 0) {
    suffix = table.substr(size_t(p - 1));
    table = table.substr(0, size_t(p - 1));
  }
  if (table.empty() || IsInvalidName(table) || IsInvalidName(owner) || IsInvalidName(database) || IsInvalidName(alias))
    return true;
  if (parts) {
    parts->push_back(database);
    parts->push_back(owner);
    parts->push_back(table);
    parts->push_back(suffix);
    parts->push_back(alias);
  }
  return false;
}

// A word the model cuts a statement at: a name or alias spelt so would not
// read back as one.
bool IsClauseWord(const std::string& word) {
  for (const std::string& kw : KeywordList("select,from,where,group,having,order,union,into,as,on,join,and,or,not,"))
    if (SameText(word, kw)) return true;
  return false;
}

// Returns true on failure, and fills parts only on success. The first = or AS outside quotes and
// brackets splits the text, so p = Price and Price AS p both give the expression Price and the
// alias p. Without either, a surplus last word is taken as the alias.
bool ParseFieldExpression(const std::string& text, std::vector<std::string>* parts) {
  std::string t = TrimText(text);
  std::string expression = t, alias;
  bool split = false;
  char quote = 0;
  int depth = 0;
  size_t lastBlank = std::string::npos;
  for (size_t i = 0; i < t.size() && !split; ++i) {
    char c = t[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (IsQuote(c)) {
      quote = c;
      continue;
    }
    if (c == '(')
      ++depth;
    else if (c == ')')
      --depth;
    if (depth != 0) continue;
    if (c == ' ') lastBlank = i;
    if (c == '=') {
      alias = t.substr(0, i);
      expression = t.substr(i + 1);
      split = true;
    } else if (c == ' ' && i + 3 < t.size() && MatchesAt(t, i, " as ")) {
      expression = t.substr(0, i);
      alias = t.substr(i + 4);
      split = true;
    }
  }
  // Without the HasAliasWord test Price * Qty would lose Qty as its alias; with it, only Price *
  // Qty Total is cut, before Total.
  if (!split && HasAliasWord(t)) {
    // the alias is the last word at top level
    quote = 0;
    depth = 0;
    lastBlank = std::string::npos;
    for (size_t i = 0; i < t.size(); ++i) {
      char c = t[i];
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (IsQuote(c))
        quote = c;
      else if (c == '(')
        ++depth;
      else if (c == ')')
        --depth;
      else if (c == ' ' && depth == 0)
        lastBlank = i;
    }
    if (lastBlank != std::string::npos) {
      expression = t.substr(0, lastBlank);
      alias = t.substr(lastBlank + 1);
    }
  }
  expression = TrimText(expression);
  alias = TrimText(alias);
  if (expression != "*") {
    if (expression.empty()) return true;
    // Once c is taken as the alias of a b c, the rest is a b, two words with no operator, and
    // fails here; Price * Qty passes.
    if (HasBlankOutsideQuotes(expression) && IsInvalidName(expression) && HasAliasWord(expression)) return true;
    if (HasBlankOutsideQuotes(alias) && IsInvalidName(alias)) return true;
    if (IsClauseWord(alias)) return true;
  }
  if (parts) {
    parts->push_back(expression);
    parts->push_back(alias);
  }
  return false;
}

// The order of the tests decides. AND or OR outside brackets is looked for before CASE and the
// comparisons, so a = (select b from t) and c = 1 is ekCompound although it holds a subquery.
int ClassifyExpression(const std::string& text) {
  static const std::string comparisons = ">=,<=,<>,!=,!<,!>,=,>,<,in,not in,";
  std::string t = text;
  StripOuterBrackets(t);
  t = TrimLeftText(t);
  if (StartsWithKeyword(t, "select")) return ekSubquery;
  if (StopOfKeywordOrComma(t, "or,") != std::string::npos || StopOfKeywordOrComma(t, "and,") != std::string::npos)
    return ekCompound;
  // A whole CASE ... END; a CASE compared with something is a simple condition.
  if (StartsWithKeyword(t, "case")) {
    // The character before END must not be part of a word, or a text that ends in weekend would
    // pass for a whole CASE.
    std::string lower = LowerText(TrimRightText(t));
    if (lower.size() > 4 && lower.compare(lower.size() - 3, 3, "end") == 0 && !IsWordChar(lower[lower.size() - 4]))
      return ekCase;
  }
  if (StartsWithKeyword(t, "exists,not exists,")) {
    std::string kw = MatchKeywordPrefix(t, "exists,not exists,");
    t = t.size() > kw.size() ? t.substr(kw.size() + 1) : std::string();
  } else if (size_t stop = StopOfKeywordOrComma(t, comparisons); stop != std::string::npos && stop > 0) {
    // From here t begins with the operator, so its length and one blank can be cut off: x not in
    // (select a from t) leaves (select a from t), and the right operand decides the kind.
    t = TrimLeftText(t.substr(stop));
    std::string op = FirstTopLevelKeyword(t, comparisons);
    t = t.size() > op.size() ? t.substr(op.size() + 1) : std::string();
  }
  t = TrimLeftText(t);
  if (StartsWithKeyword(t, "any,all,some")) {
    size_t blank = t.find(' ');
    t = blank == std::string::npos ? std::string() : t.substr(blank + 1);
  }
  StripOuterBrackets(t);
  t = TrimLeftText(t);
  if (StartsWithKeyword(t, "select")) return ekSubquery;
  if (StartsWithKeyword(t, "case")) return ekCase;
  int first = 0;
  // A single top-level blank may separate a bracketed subquery from its alias. In (select a from
  // t) x it stands at 18, so head takes the 17 characters before it.
  if (CountCharTopLevel(TrimText(text), ' ', first) == 1) {
    std::string head = TrimText(text).substr(0, size_t(first - 1));
    StripOuterBrackets(head);
    if (StartsWithKeyword(TrimLeftText(head), "select")) return ekSubquery;
  }
  return ekSimple;
}

bool IsInvalidComparison(const std::string&) { return false; }

int ExpandStarFields(TSQLFieldSource* window, TSQLStable* block, std::vector<std::string>& items) {
  std::vector<std::string> out;
  for (const std::string& item : items) {
    std::string lower = LowerText(item);
    int p = PosInSQL(".*", lower);
    std::string qualifier;
    if (p > 0) {
      qualifier = item.substr(0, size_t(p - 1));
    } else if (PosInSQL("*", lower) == 0) {
      out.push_back(item);
      continue;
    } else {
      qualifier = item.substr(0, size_t(PosInSQL("*", lower) - 1));
    }
    qualifier = TrimText(qualifier);
    std::string table;
    if (qualifier.empty()) {
      std::vector<std::string> names;
      if (block && block->GetTableNames(names) > 0) table = names[0];
    } else if (block) {
      table = block->GetTableOfAlias(qualifier);
    }
    if (window)
      for (const std::string& f : window->GetFieldNames(table)) out.push_back(f);
  }
  // items is replaced as a whole, and one star may have become many entries, so indexes into the
  // old list no longer hold. Without a window a star item leaves no entry behind.
  items = out;
  return int(items.size());
}

} // namespace qxsd
