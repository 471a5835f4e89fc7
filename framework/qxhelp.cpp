// Help by keyword: the environment's help file stands in for the application's while asked.
#include "qxfw/qxhelp.h"

#include <utility>

#include "ui/forms.h"

namespace qxfw {

namespace {
THelpFileNameProvider& Provider() {
  static THelpFileNameProvider provider;
  return provider;
}
} // namespace

THelpFileNameProvider SetHelpFileNameProvider(THelpFileNameProvider P) {
  return std::exchange(Provider(), std::move(P));
}

std::string EnvironmentHelpFileName() { return Provider() ? Provider()() : std::string(); }

bool ShowHelpKeyword(const std::string& Keyword) {
  InitApplication();
  struct Restore {
    std::string saved = Application->HelpFile();
    ~Restore() {
      if (Application) Application->SetHelpFile(saved);
    }
  } restore;
  Application->SetHelpFile(EnvironmentHelpFileName());
  return Application->HelpCommand(HELP_KEY, intptr_t(Keyword.c_str()));
}

} // namespace qxfw
