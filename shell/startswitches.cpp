// The command-line switches of QX20.
#include <cctype>

#include "shell/startup.h"

namespace qxshell {
namespace {
bool gSingleInstanceCheckOff = true;
std::string gDosParameter;

std::string Trimmed(const std::string& S) {
  size_t B = 0, E = S.size();
  while (B < E && static_cast<unsigned char>(S[B]) <= ' ') ++B;
  while (E > B && static_cast<unsigned char>(S[E - 1]) <= ' ') --E;
  return S.substr(B, E - B);
}
} // namespace

void HandleStartSwitch(const std::string& SwitchText) {
  if (SwitchText.empty()) return;
  const char Letter = static_cast<char>(std::toupper(static_cast<unsigned char>(SwitchText[0])));
  if (Letter == 'E') {
    gSingleInstanceCheckOff = false;
  } else if (Letter == 'P') {
    if (gDosParameter.empty() && SwitchText.size() > 1) gDosParameter = SwitchText.substr(1);
  }
}

void ParseStartSwitches(const std::vector<std::string>& Args) {
  for (const std::string& Raw : Args) {
    const std::string Arg = Trimmed(Raw);
    if (!Arg.empty() && Arg[0] == '-') HandleStartSwitch(Arg.substr(1));
  }
}

bool SingleInstanceCheckOff() { return gSingleInstanceCheckOff; }
const std::string& DosParameter() { return gDosParameter; }

void ResetStartSwitches() {
  gSingleInstanceCheckOff = true;
  gDosParameter.clear();
}

} // namespace qxshell
