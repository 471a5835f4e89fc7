// The reader of the definitions text and the word splitter.
#include "talvex/definitions.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "compiler.h"

namespace talvex {

namespace {

const char kOps[] = "^|!><=#}{$?+-*/%";
bool IsOp(char c) { return c && std::strchr(kOps, c) != nullptr; }

bool StartsNoCase(std::string_view s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

} // namespace

bool SplitWords(std::string_view line, std::vector<std::string>& words) {
  size_t b = 0, e = line.size();
  while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
  while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t')) --e;
  line = line.substr(b, e - b);
  std::string word;
  char quote = 0;
  bool pending = false; // a double quote that did not close: the next one does not either
  int depth = 0;
  auto push = [&]() {
    while (!word.empty() && word.back() == ' ') word.pop_back();
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  const bool startsQuestion = !line.empty() && line[0] == '?';
  // After "=" a blank splits only in the first word (X = expr); elsewhere "="
  // is a comparison that joins its operands (IF n = 5).
  const size_t firstWords = words.size();
  const bool startsBang = !line.empty() && line[0] == '!';
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quote) {
      word += c;
      if (c != quote) continue;
      if (c == '"') {
        bool later = line.find('"', i + 1) != std::string_view::npos;
        char p = line[i - 1], x = i + 1 < line.size() ? line[i + 1] : 0;
        if (pending) {
          pending = false;
          continue;
        }
        if (later && ((std::strchr("=><$", p) && x != ',') || (p == '"' && i > 1 && x == ' '))) {
          pending = true;
          continue;
        }
      }
      quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      word += c;
      continue;
    }
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (depth > 0) {
      word += c;
      continue;
    }
    if (c == '\t' || c == ',') {
      // An empty word counts (A,,B has three), except before a comma that
      // follows a blank (A , B has two).
      if (word.empty() && !(c == ',' && i > 0 && line[i - 1] == ' '))
        words.emplace_back();
      else
        push();
      while (i + 1 < line.size() && line[i + 1] == ' ') ++i;
      continue;
    }
    if (c == ' ') {
      char p = i > 0 ? line[i - 1] : 0;
      size_t j = i;
      while (j < line.size() && line[j] == ' ') ++j;
      if (j >= line.size()) break;
      char x = line[j];
      char after = j + 1 < line.size() ? line[j + 1] : 0;
      bool split = true;
      if (p == '!' && !startsBang) {
        split = false;
      } else if (x == '-' && j > 0) {
        if (StartsNoCase(word, "SAY") || StartsNoCase(word, "WITH") || StartsNoCase(word, "RETU") ||
            StartsNoCase(word, "SEEK") || StartsNoCase(word, "KEY") || StartsNoCase(word, "SKIP"))
          split = true;
        else
          split = false;
      } else if (((IsOp(x) && !(x == '!' && p != '^' && p != '|') && !(x == '*' && after == '.')) ||
                  (IsOp(p) && (p != '=' || words.size() > firstWords))) &&
                 !startsQuestion) {
        split = false;
      } else if (x == '.' && !(std::toupper(static_cast<unsigned char>(after)) == 'T' ||
                               std::toupper(static_cast<unsigned char>(after)) == 'F' || after == '.')) {
        split = false;
      }
      if (split) {
        push();
      } else {
        word.append(j - i, ' ');
      }
      i = j - 1;
      continue;
    }
    word += c;
  }
  push();
  return quote != 0;
}

// ---- The library-wide tables ----

TDefinitionTables& Definitions() {
  static TDefinitionTables tables;
  return tables;
}

static void SplitSection(std::string_view text, std::vector<std::vector<std::string>>& rows) {
  size_t i = 0;
  while (i <= text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
    std::string_view line = text.substr(i, j - i);
    if (line.size() > 512) line = line.substr(0, 512);
    std::vector<std::string> words;
    SplitWords(line, words);
    if (!(j >= text.size() && line.empty())) rows.push_back(std::move(words));
    if (j >= text.size()) break;
    if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ++j;
    i = j + 1;
  }
}

void ReadDefinitions(const std::string& text) {
  TDefinitionTables& t = Definitions();
  t.defines.clear();
  t.syntax.clear();
  t.dll.clear();
  t.defineIndex.clear();
  if (text.empty()) return;
  std::string main = text;
  std::string syntaxText, dllText;
  size_t cs = main.find("[COMMAND SYNTAX]");
  size_t dl = main.find("[DLL FUNCTION]");
  if (cs != std::string::npos) {
    syntaxText = main.substr(cs);
    if (cs > 0) main[cs - 1] = 0;
  }
  if (dl != std::string::npos) {
    size_t end = main.find('\0', dl);
    dllText = main.substr(dl, end == std::string::npos ? std::string::npos : end - dl);
    if (dl > 0) main[dl - 1] = 0;
  }
  main = main.substr(0, main.find('\0'));
  if (main.find("[DEFINE]") == std::string::npos) main.clear();
  SplitSection(main, t.defines);
  SplitSection(dllText, t.dll);
  SplitSection(syntaxText, t.syntax);
  for (size_t r = 1; r < t.defines.size(); ++r) {
    std::string name = t.defines[r].empty() ? std::string() : t.defines[r][0];
    if (name.size() > 12) name.resize(12);
    if (!t.defines[r].empty()) t.defines[r][0] = name;
    name.resize(12, ' ');
    t.defineIndex += name + ",";
  }
  // Row 0 of the defines must be the heading for the index to line up.
  if (!main.empty() && !t.defines.empty() && (t.defines[0].empty() || t.defines[0][0] != "[DEFINE]")) {
    // Text before the heading: drop it so that row 0 is the heading.
    while (!t.defines.empty() && (t.defines[0].empty() || t.defines[0][0] != "[DEFINE]"))
      t.defines.erase(t.defines.begin());
    t.defineIndex.clear();
    for (size_t r = 1; r < t.defines.size(); ++r) {
      std::string name = t.defines[r].empty() ? std::string() : t.defines[r][0];
      name.resize(12, ' ');
      t.defineIndex += name + ",";
    }
  }
  t.loaded = true;
}

} // namespace talvex
