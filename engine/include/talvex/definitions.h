// The definitions the engine reads when its first instance starts: the
// "[DEFINE]", "[DLL FUNCTION]" and "[COMMAND SYNTAX]" sections, and the
// default command syntax rows that the program serves to the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvex {

struct TSyntaxRow {
  const char* commandForm;
  const char* functionForm;
};

// The 206 default rows, in their order.
const std::vector<TSyntaxRow>& DefaultSyntaxRows();

// Renders a definitions text: "[DEFINE]" lines when there are define rows, an
// empty line, then "[COMMAND SYNTAX]" and its rows, each "%-*s :%s" with CR LF.
std::string DefinitionsText(const std::vector<std::pair<std::string, std::string>>& defines,
                            const std::vector<std::pair<std::string, std::string>>& syntax);
// The definitions text of the default rows and no defines.
std::string DefaultDefinitionsText();

// The engine's word splitter: words at blanks, TAB and commas outside quotes
// and brackets, operators joining their operands. Answers true when the line
// ends inside a quoted part.
bool SplitWords(std::string_view line, std::vector<std::string>& words);

} // namespace talvex
