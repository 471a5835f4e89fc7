// Help by keyword with the environment's help file.
#pragma once

#include <functional>
#include <string>

namespace qxfw {

// Where the environment's help file name comes from; the environment settings install it.
// Without one (or when it answers empty) the name is empty.
using THelpFileNameProvider = std::function<std::string()>;
// Answers the provider it replaces.
THelpFileNameProvider SetHelpFileNameProvider(THelpFileNameProvider Provider);
std::string EnvironmentHelpFileName();

// Asks the application for help on Keyword (HELP_KEY) in the environment's help file; the
// application's own help file is put back afterwards, also when the request fails or raises.
// Answers the application's answer.
bool ShowHelpKeyword(const std::string& Keyword);

} // namespace qxfw
