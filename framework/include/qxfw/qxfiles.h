// File and path helpers shared by the framework's units.
#pragma once

#include <string>

namespace qxfw {

// Folder of the running program (from /proc/self/exe), with a trailing "/".
std::string ProgramFolder();

// Backslashes become slashes; nothing else changes.
std::string NormalizeSlashes(const std::string& path);

// Resolves each component of a path against the real directory, ignoring case
// where the exact name does not exist; components that match nothing stay.
std::string ResolvePathCase(const std::string& path);

// Folder part with its trailing separator ("" when none) and name part.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
std::string ExtractFileExt(const std::string& path); // with the dot; "" when none

bool FileExists(const std::string& path);      // a regular file
bool DirectoryExists(const std::string& path); // a folder; one trailing separator ignored

// Whole file into data; raises EInOutError when it cannot be read.
void ReadWholeFile(const std::string& path, std::string& data);

// Writes data to a temporary file in the target's folder and renames it over
// the target only when complete; raises EInOutError and leaves the target
// untouched on any failure.
void WriteFileReplacing(const std::string& path, const std::string& data);

} // namespace qxfw
