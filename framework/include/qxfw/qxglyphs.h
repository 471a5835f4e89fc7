// Symbol glyphs of the designer's speed buttons: three window frames and a
// database cylinder, drawn on the button's glyph bitmap.
#pragma once

#include "ui/graphics.h" // platform/ui

class TSpeedButton;

namespace qxfw {

// Sizes the glyph to the button's client size less 6 (at least 1 each) and
// fills it grey; the pen is left black.
void PrepareButtonGlyph(TBitmap* glyph, int clientWidth, int clientHeight);
void DrawWindowsGlyph(TBitmap* glyph, int clientWidth, int clientHeight);
void DrawDatabaseGlyph(TBitmap* glyph, int clientWidth, int clientHeight);

// The same on a speed button's own glyph, sized to its client area.
void PrepareButtonGlyph(TSpeedButton* button);
void DrawWindowsGlyph(TSpeedButton* button);
void DrawDatabaseGlyph(TSpeedButton* button);

} // namespace qxfw
