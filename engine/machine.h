// Machine queries of the language: free disk space, drives and paths. This
// system has one file tree: every drive letter (and any other character,
// which means the current drive) stands for the file system of the current
// folder.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvex {

// Free bytes available to the program on the drive; 0 on failure.
uint64_t DiskSpace(char drive);
// True when the drive can be queried.
bool DriveExists(char drive);
// True when the path is accessible; a leading drive and colon must name a
// drive that exists. Names ignore case and take '\' or '/'.
bool PathExists(std::string_view path);

} // namespace talvex
