#include "rtl/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "qx/fileio.h"
#include "qx/folders.h"
#include "rtl/sysutils.h"

namespace {
bool Exists(const std::string& P) {
  struct stat St;
  return lstat(P.c_str(), &St) == 0;
}

// The on-disk name in Dir equal to Name ignoring case, or "".
std::string FindIgnoringCase(const std::string& Dir, const std::string& Name) {
  std::vector<std::string> Matches;
  const auto Names = qx::fileio::FolderNames(Dir);
  for (const std::string& N : *Names)
    if (N.size() == Name.size() ? SameText(N, Name) || AnsiSameText(N, Name) : AnsiSameText(N, Name))
      Matches.push_back(N);
  if (Matches.empty()) return "";
  std::sort(Matches.begin(), Matches.end());
  return Matches.front();
}

std::string Resolve(const std::string& Path, const std::string& BaseDir, bool& AllFound) {
  std::string P = Path;
  std::replace(P.begin(), P.end(), '\\', '/');
  // A relative path continues the base folder, which is resolved as well.
  if (!BaseDir.empty() && (P.empty() || P[0] != '/')) {
    std::string B = BaseDir;
    std::replace(B.begin(), B.end(), '\\', '/');
    P = IncludeTrailingPathDelimiter(B) + P;
  }
  AllFound = true;
  std::string Out;
  size_t Pos = 0;
  if (!P.empty() && P[0] == '/') {
    Out.assign(1, '/');
    Pos = 1;
  }
  bool Missing = false;
  while (Pos <= P.size()) {
    size_t E = P.find('/', Pos);
    if (E == std::string::npos) E = P.size();
    std::string Part = P.substr(Pos, E - Pos);
    Pos = E + 1;
    if (Part.empty()) continue;
    std::string Dir = Out;
    std::string Name = Part;
    if (!Missing && Part != "." && Part != "..") {
      if (!Exists(Dir + Part)) {
        std::string Found = FindIgnoringCase(Dir, Part);
        if (Found.empty())
          Missing = true;
        else
          Name = Found;
      }
    }
    Out += Name;
    if (E < P.size()) Out += '/';
  }
  if (Missing)
    AllFound = false;
  else if (!Exists(Out.empty() ? "." : Out))
    AllFound = false;
  return Out;
}
} // namespace

std::string ResolvePath(const std::string& Path, const std::string& BaseDir) {
  bool AllFound;
  return Resolve(Path, BaseDir, AllFound);
}

bool ResolveExistingPath(const std::string& Path, std::string& Resolved, const std::string& BaseDir) {
  bool AllFound;
  std::string R = Resolve(Path, BaseDir, AllFound);
  if (!AllFound) return false;
  Resolved = R;
  return true;
}
