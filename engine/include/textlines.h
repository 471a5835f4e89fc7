// Text built-ins of the second library: reflowing, line and part picking,
// running totals kept in a text.
#pragma once

#include <string>
#include <string_view>

#include "picture.h"

namespace talvex::lib {

// Lines of at most `width` bytes, each ended by CR LF; mode "F" flows words.
std::string reform(std::string_view text, double width, std::string_view mode);
// Number of lines: line feeds, plus one when the text does not end with one.
double lineCount(std::string_view text);
// Lines `line` .. line+count-1 (1-based; lines end at CR, LF or CR LF and are
// cut at 512 bytes) joined by CR LF.
std::string getLines(std::string_view text, double line, double count);
// Part `index` (0-based) of the text cut at every `sep` character.
std::string getPart(std::string_view text, double index, char sep);
// The running-total text after adding `value` to the total of `key`.
std::string memoSum(PictureEnv& env, std::string_view totals, std::string_view key, double value,
                    std::string_view picture, int mode);

} // namespace talvex::lib
