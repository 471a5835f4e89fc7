// The word lists of the two tokenizer dialects, as they are filled (unsorted).
#pragma once
#include <string>
#include <vector>

namespace qxeditor {

const std::vector<std::string>& SqlKeywords();
const std::vector<std::string>& SqlReservedWords();
const std::vector<std::string>& QxKeywords();
const std::vector<std::string>& QxReservedWords(); // the system variables

} // namespace qxeditor
