#include "machine.h"

#include <sys/statvfs.h>
#include <unistd.h>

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

} // namespace talvex
