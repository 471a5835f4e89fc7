// Private to the canvas: its clip region, window origin and their saved copies.
#pragma once
#include <optional>
#include <vector>

#include "ui/canvasbackend.h"

struct TCanvasState {
  std::optional<TRegion> clip; // device coordinates; none: the whole device
  TPoint origin;
  struct Saved {
    std::optional<TRegion> clip;
    TPoint origin;
  };
  std::vector<Saved> saved;
};

// One drawing operation on the back end: the canvas clip (narrowed to a rectangle of the
// operation's own, in logical coordinates, when given) and origin applied until it ends.
class TPaintScope {
 public:
  TPaintScope(TCanvasBackend& b, const TCanvasState& s, const TRect* narrow = nullptr) : FBackend(b) {
    if (!narrow) {
      FOk = b.Begin(s.clip ? &*s.clip : nullptr, s.origin);
      return;
    }
    TRect r = *narrow;
    OffsetRect(r, s.origin.X, s.origin.Y);
    TRegion clip = s.clip ? *s.clip : TRegion(r);
    if (s.clip) clip.Intersect(r);
    FOk = b.Begin(&clip, s.origin);
  }
  ~TPaintScope() {
    if (FOk) FBackend.End();
  }
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  explicit operator bool() const { return FOk; }

 private:
  TCanvasBackend& FBackend;
  bool FOk = false;
};
