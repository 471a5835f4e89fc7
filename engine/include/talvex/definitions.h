// The definitions the engine reads when its first instance starts: the
// "[DEFINE]", "[DLL FUNCTION]" and "[COMMAND SYNTAX]" sections, and the
// default command syntax rows that the program serves to the engine.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvex {

struct TSyntaxRow {
  const char* commandForm;
  const char* functionForm;
};

// The 206 default rows, in their order. Kept here, inline, so that the engine
// and the program that serves them share the one copy of the data.
inline const std::vector<TSyntaxRow>& DefaultSyntaxRows() {
  static const std::vector<TSyntaxRow> rows = {
#include "talvex/default_syntax.inc"
  };
  return rows;
}

// Renders a definitions text: "[DEFINE]" lines when there are define rows, an
// empty line, then "[COMMAND SYNTAX]" and its rows, each "%-*s :%s" with CR LF,
// the first column padded to the longest name of its section.
inline std::string DefinitionsText(const std::vector<std::pair<std::string, std::string>>& defines,
                                   const std::vector<std::pair<std::string, std::string>>& syntax) {
  auto section = [](std::string& out, const char* heading,
                    const std::vector<std::pair<std::string, std::string>>& rows) {
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    out += heading;
    out += "\r\n";
    for (const auto& r : rows) {
      out += r.first;
      out.append(width - r.first.size(), ' ');
      out += " :";
      out += r.second;
      out += "\r\n";
    }
  };
  std::string out;
  if (!defines.empty()) section(out, "[DEFINE]", defines);
  if (!out.empty()) out += "\r\n";
  section(out, "[COMMAND SYNTAX]", syntax);
  return out;
}

// The definitions text of the default rows and no defines.
inline std::string DefaultDefinitionsText() {
  std::vector<std::pair<std::string, std::string>> syntax;
  for (const TSyntaxRow& r : DefaultSyntaxRows()) syntax.emplace_back(r.commandForm, r.functionForm);
  return DefinitionsText({}, syntax);
}

// The engine's word splitter: words at blanks, TAB and commas outside quotes
// and brackets, operators joining their operands. Answers true when the line
// ends inside a quoted part.
bool SplitWords(std::string_view line, std::vector<std::string>& words);

} // namespace talvex
