// What the metafile writers (enhanced and Windows) write alike: a colour as a COLORREF and a pen
// style as its GDI number.
#pragma once

#include <cstdint>

#include "ui/canvasbackend.h"
#include "ui/graphics.h"

namespace qxmeta {

inline uint32_t Colorref(TColor C) {
  uint32_t P = ColorToPixel(C); // 0xAARRGGBB
  return ((P >> 16) & 0xFF) | (P & 0xFF00) | ((P & 0xFF) << 16);
}

inline uint32_t PenStyle(TPenStyle S) {
  switch (S) {
    case psDash: return 1;
    case psDot: return 2;
    case psDashDot: return 3;
    case psDashDotDot: return 4;
    case psClear: return 5;
    case psInsideFrame: return 6;
    default: return 0;
  }
}

} // namespace qxmeta
