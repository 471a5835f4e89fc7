// A rich edit that paints a colour behind chosen lines, draws a margin on its
// left with a dot for each coloured line and a larger one for the caret line,
// selects whole lines when the mouse is dragged down the margin and reports a
// click on the margin (OnDotClick).
#pragma once
#include <map>
#include <memory>

#include "ui/graphics.h"
#include "ui/richedit.h"

namespace qxeditor {

// Colour kinds: the line colour, and the highlight, which takes precedence and
// goes at the next selection change.
enum : int { lcLine = 0, lcHighlight = 2, lcAll = -1 };

QX_EVENT(TDotClickEvent, void(TObject* Sender, int Line));

class TColorRichEdit : public TCustomRichEdit {
  QX_CLASS(TColorRichEdit, TCustomRichEdit)
  explicit TColorRichEdit(TComponent* AOwner);
  ~TColorRichEdit() override;

  // Lines outside the text are ignored; clNone removes the line's entry.
  void SetLineColour(int Line, int Kind, TColor Colour);
  // clNone when the line has none or lies outside the text.
  TColor GetLineColour(int Line, int Kind) const;
  // Kind lcAll clears both kinds.
  void ClearLineColours(int Kind);
  bool HasLineColours() const { return !FLineColours.empty() || !FHighlights.empty(); }

  // The caret to the line's first character, scrolled into view.
  void ScrollToLine(int Line);
  // The index just after the last character.
  int TextLength() const;
  int LineCount() const;
  // The line's rectangle in client coordinates (empty outside the text).
  TRect LineRect(int Line, bool Clip);
  // The line of the character nearest to the point; -1 when none.
  int LineAtPoint(int X, int Y);
  // The visible line whose rectangle spans Y; -1 when none.
  int LineAtMarginY(int Y);
  // The formatting rectangle: right of the margin, 3 from the top, 2 from the
  // right and the bottom; set only when it changed, unless forced.
  void UpdateFormatRect(bool Force);
  void Clear();

  bool MarginVisible() const { return FMarginVisible; }
  void SetMarginVisible(bool V);
  bool DotsVisible() const { return FDotsVisible; }
  void SetDotsVisible(bool V);
  int MarginWidth() const { return FMarginWidth; }
  void SetMarginWidth(int V);
  TColor MarginColour() const { return FMarginColour; }
  void SetMarginColour(TColor V);
  TColor DefaultLineColour() const { return FDefaultLineColour; }
  void SetDefaultLineColour(TColor V);
  // The line marked as the caret's in the margin; -1 before the first mark.
  int CaretMarkLine() const { return FCaretLine; }

  TDotClickEvent OnDotClick;

 protected:
  // Guards the control's own text changes: no change event while above 0.
  int FChangeLock = 0;
  char FLastKey = 0;
  int FLastKeyLine = -1;
  void WndProc(TMessage& Message) override;
  void PaintWindow(void* DC) override;
  void Change() override;
  // Repaints what the last typed key touched and follows a new client size.
  void AfterChange();
  void CreateWnd() override;
  // The caret's line, 0-based.
  int CaretLineNow();
  void UpdateCaretMark();

 private:
  void InvalidateLine(int Line);
  void PaintOverlay(TCanvas* Canvas, const TRect& Update);
  void PaintMargin(TCanvas* Canvas);
  void DrawDot(TCanvas* Canvas, int Line, bool Large, bool Force);
  int LineStart(int Line);
  int LineOfChar(int Char);
  std::map<int, TColor> FLineColours, FHighlights;
  std::unique_ptr<TBitmap> FDotBitmap;
  bool FMarginVisible = true, FDotsVisible = true;
  int FMarginWidth = 14;
  TColor FDefaultLineColour = clNone;
  bool FPainting = false;
  TColor FMarginColour = clSilver;
  int FLastClientWidth = 0, FLastClientHeight = 0;
  int FMarginPressLine = -1;
  bool FSavedCapture = false;
  int FCaretLine = -1, FPrevCaretLine = -1;
  int FMarginAnchor = 0;
  bool FSettingRect = false;
};

} // namespace qxeditor
