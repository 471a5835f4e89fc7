// Machine queries of the language: free disk space, drives and paths. This
// system has one file tree: every drive letter (and any other character,
// which means the current drive) stands for the file system of the current
// folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvex {

// Free bytes available to the program on the drive; 0 on failure.
uint64_t DiskSpace(char drive);
// True when the drive can be queried.
bool DriveExists(char drive);
// True when the path is accessible; a leading drive and colon must name a
// drive that exists. Names ignore case and take '\' or '/'.
bool PathExists(std::string_view path);
// The regular files matching a pattern ("data\\*.TMP", "C:REPORT?.TXT"; '*' and
// '?' match ignoring case) in the pattern's folder, as paths to open; hidden
// files (a leading point) and folders never match. Empty when the drive does
// not exist or nothing matches.
std::vector<std::string> MatchingFiles(std::string_view pattern);

} // namespace talvex
