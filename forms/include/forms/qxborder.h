// The border kind of the family's image, label and captioned controls, and
// the 3-D style and frame it stands for.
#pragma once

#include <cstdint>

#include "rtl/typinfo.h"

// bdNormal: no 3-D border; bdFrame: no 3-D border and a black one-pixel frame.
QX_ENUM(TBorder, bdLowered, bdRaised, bdNormal, bdFrame);

namespace qxforms {

// The 3-D style of a border: 0 lowered, 1 none, 2 raised.
inline uint8_t BorderStyleOf(TBorder B) { return B == bdLowered ? 0 : B == bdRaised ? 2 : 1; }
inline bool BorderHasFrame(TBorder B) { return B == bdFrame; }

} // namespace qxforms
