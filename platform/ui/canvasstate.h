// Private to the canvas: its clip region, window origin and their saved copies.
#pragma once
#include <optional>
#include <vector>

#include "canvasbackend.h"

struct TCanvasState {
  std::optional<TRegion> clip; // device coordinates; none: the whole device
  TPoint origin;
  struct Saved {
    std::optional<TRegion> clip;
    TPoint origin;
  };
  std::vector<Saved> saved;
};
