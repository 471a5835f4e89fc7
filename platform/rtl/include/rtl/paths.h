// File names from programs and projects ("CUSTOMER.DBF", "data\\orders.dbf")
// resolved against the real directories, ignoring case. Real paths are never
// upper-cased: the answer carries the names as they are on disk.
#pragma once

#include <string>

// Each component is matched exactly, else ignoring case (the first match in
// name order wins); components that match nothing are kept as written, so the
// answer also names files about to be created. '\' and '/' both separate;
// relative paths are taken from BaseDir when given.
std::string ResolvePath(const std::string& Path, const std::string& BaseDir = "");
// As ResolvePath, but true only when the whole path exists.
bool ResolveExistingPath(const std::string& Path, std::string& Resolved, const std::string& BaseDir = "");
