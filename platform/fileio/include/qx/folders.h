// The names in a folder, read through the file seam's own listing.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qx::fileio {

// The names in a folder ("." and ".." left out; empty when it cannot be read). A listing is
// kept and handed out again while the folder's modification time stays what it was, when that
// time lay well before the listing was read, so that any later change of the folder shows as
// a new time; folders on network and user-space file systems are read every time.
std::shared_ptr<const std::vector<std::string>> FolderNames(const std::string& folder);

} // namespace qx::fileio
