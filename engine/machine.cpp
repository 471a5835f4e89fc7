#include "machine.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "rtl/paths.h"

namespace talvex {

uint64_t DiskSpace(char) {
  struct statvfs fs;
  if (statvfs(".", &fs) != 0) return 0;
  return uint64_t(fs.f_bavail) * uint64_t(fs.f_frsize);
}

bool DriveExists(char) {
  struct statvfs fs;
  return statvfs(".", &fs) == 0;
}

bool PathExists(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    if (!DriveExists(path[0])) return false;
    path.remove_prefix(2);
    if (path.empty()) return true;
  }
  if (path.empty()) return false;
  std::string resolved;
  return ResolveExistingPath(std::string(path), resolved) && access(resolved.c_str(), F_OK) == 0;
}

std::vector<std::string> MatchingFiles(std::string_view pattern) {
  std::vector<std::string> found;
  if (pattern.size() >= 2 && pattern[1] == ':') {
    if (!DriveExists(pattern[0])) return found;
    pattern.remove_prefix(2);
  }
  std::string p(pattern);
  std::replace(p.begin(), p.end(), '\\', '/');
  size_t slash = p.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  if (name.empty()) return found;
  std::string dir = folder.empty() ? std::string() : ResolvePath(folder);
  if (!dir.empty() && dir.back() != '/') dir += '/';
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return found;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    if (fnmatch(name.c_str(), e->d_name, FNM_CASEFOLD | FNM_NOESCAPE) != 0) continue;
    std::string full = dir + e->d_name;
    struct stat st;
    if (lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) found.push_back(full);
  }
  closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

} // namespace talvex
