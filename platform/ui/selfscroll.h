// Scroll bars that a self-drawn control paints inside its own area (grids, list boxes):
// arrows at both ends, the thumb between them.
#pragma once
#include "ui/graphics.h"

constexpr int SelfScrollBarSize = 16;

// Track is the whole bar; ThumbStart is measured from the bar's start, ThumbSize 0 draws no thumb.
void PaintSelfScrollBar(TCanvas* C, const TRect& Track, bool Vertical, int ThumbStart, int ThumbSize);

// The part of a bar of Length at Offset along it: 0 outside, 1 line back, 2 page back,
// 3 thumb, 4 page on, 5 line on.
int SelfScrollBarPart(int Length, int ThumbStart, int ThumbSize, int Offset);
