// Layout of groups of controls and a few form and window queries.
#pragma once

#include <initializer_list>
#include <span>

#include "ui/forms.h" // platform/ui

class TCustomLabel;
class TButton;

namespace qxfw {

using TControls = std::span<TControl* const>;

// Text height (tmHeight) and text width of a font, measured on the screen
// device (96 dpi).
int FontTextHeight(const TFont& font);
int FontTextWidth(const TFont& font, const std::string& text);

// The innermost child control of container at point (container client
// coordinates), last child first; disabled ones only with includeDisabled.
// ControlAtPointFound is set when a control was taken; callers clear it after
// each search.
extern bool ControlAtPointFound;
TControl* FindControlAtPoint(TWinControl* container, TPoint point, bool includeDisabled);

// Draws the bitmap stretched into the rectangle; an empty bitmap draws nothing.
void StretchDrawBitmap(TCanvas* canvas, const TRect& rect, TBitmap* bitmap);

void CenterOnScreen(TControl* control);
void SetMainDesignedForm(TForm* form);
// The object itself when it is a form; a control's parent form; otherwise the
// first form among its owners; null when there is none.
TCustomForm* GetOwningForm(TPersistent* object);
// The outermost parent of the control that is not a form; null when the
// control sits directly on a form or is no control.
TWinControl* GetTopParentBelowForm(TControl* control);
bool IsFormModal(const TCustomForm* form);
bool IsInDisabledWindow(const TControl* control);

// Each works on the controls in order.
enum TBoundWhich { bwLeft = 0, bwTop = 1, bwWidth = 2, bwHeight = 3 };
void SetControlsBound(TControls controls, int value, int which);
void RightAlignControls(TControls controls);
void LeftAlignToFirst(TControls controls);
void LayoutLabelColumn(TControls controls, int left, int right);
void StackControls(TControls controls, int top, int gap);
void AlignLabelsToControls(TControls labels, TControls controls);
void SpreadHorizontally(TControls controls, int width);
void SpreadVertically(TControls controls, int height);

// Sets the label's text and sizes it: one line as wide as the text needs, or,
// when that is wider than maxWidth, wrapped at maxWidth with the height of the
// wrapped text.
void FitLabelToWidth(TCustomLabel* label, const std::string& text, int maxWidth);
// Grows a button (never shrinks it) to its caption and glyph: width = caption
// width + glyph width + 12, height = the larger of text and glyph height + 10.
void FitBitBtnToCaption(TButton* button);
// Fits each button, then gives all of them the largest width and height.
void SameSizeButtons(TControls buttons);

} // namespace qxfw
