// Drawing on the device context of a paint message from outside the control: a control hook
// sees WM_PAINT with the context in WParam around the control's own painting.
#pragma once
#include <functional>

#include "ui/graphics.h"

// Body paints on a canvas over the paint message's device context, clipped to Clip.
void PaintOnPaintDC(void* DC, const TRect& Clip, const std::function<void(TCanvas*)>& Body);
