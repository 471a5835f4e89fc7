// The desktop's icon for a file, as a file list shows it beside the name.
#pragma once

#include <memory>
#include <string>

#include "ui/graphics.h"

enum : int { SHGFI_SMALLICON_SIZE = 0, SHGFI_LARGEICON_SIZE = 1 };

// The icon of the file FileName at Size 0 (small, 16 by 16) or 1 (large,
// 32 by 32); null when the file does not exist or the desktop has none for it.
std::unique_ptr<TIcon> GetShellFileIcon(const std::string& FileName, int Size);
