// The rich edit with line colours, a margin of dots and line selection in the margin.
#include "editor/colorrichedit.h"

#include <algorithm>

#include "ui/editnotify.h"
#include "ui/paintdc.h"

namespace qxeditor {

namespace {
// The transparent colour of a dot's image: red, green and blue all 1.
constexpr TColor kDotTransparent = TColor(65793);
constexpr int kDotSize = 10;
} // namespace

TColorRichEdit::TColorRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner), FDotBitmap(std::make_unique<TBitmap>()) {
  FDotBitmap->SetSize(kDotSize, kDotSize);
}

TColorRichEdit::~TColorRichEdit() = default;

void TColorRichEdit::CreateWnd() {
  TCustomRichEdit::CreateWnd();
  UpdateFormatRect(true);
  // The change handling runs once when the window exists (no change event).
  AfterChange();
}

int TColorRichEdit::LineCount() const { return Lines()->Count(); }

int TColorRichEdit::LineStart(int Line) { return int(Perform(EM_LINEINDEX, WPARAM(Line), 0)); }

int TColorRichEdit::LineOfChar(int Char) { return int(Perform(EM_LINEFROMCHAR, WPARAM(Char), 0)); }

int TColorRichEdit::CaretLineNow() { return LineOfChar(SelStart()); }

int TColorRichEdit::TextLength() const { return int(Text().size()); }

void TColorRichEdit::InvalidateLine(int Line) {
  if (!HandleAllocated()) return;
  // Repainting the window paints the line; the overlay and the margin are
  // drawn over the whole update area anyway.
  if (Line >= 0) Invalidate();
}

void TColorRichEdit::SetLineColour(int Line, int Kind, TColor Colour) {
  if (Line < 0 || Line >= LineCount()) return;
  auto& Map = Kind == lcHighlight ? FHighlights : FLineColours;
  auto It = Map.find(Line);
  if (Colour == clNone) {
    if (It == Map.end()) return;
    Map.erase(It);
  } else {
    if (It != Map.end() && It->second == Colour) return;
    Map[Line] = Colour;
  }
  if (Kind == lcHighlight || !FHighlights.count(Line)) InvalidateLine(Line);
}

TColor TColorRichEdit::GetLineColour(int Line, int Kind) const {
  if (Line < 0 || Line >= LineCount()) return clNone;
  const auto& Map = Kind == lcHighlight ? FHighlights : FLineColours;
  auto It = Map.find(Line);
  return It == Map.end() ? clNone : It->second;
}

void TColorRichEdit::ClearLineColours(int Kind) {
  if (Kind == lcAll) {
    ClearLineColours(lcLine);
    ClearLineColours(lcHighlight);
    return;
  }
  auto& Map = Kind == lcHighlight ? FHighlights : FLineColours;
  if (Map.empty()) return;
  Map.clear();
  if (HandleAllocated()) Invalidate();
}

void TColorRichEdit::ScrollToLine(int Line) {
  const int Start = LineStart(Line);
  if (Start < 0) return;
  SetSelStart(Start);
  SetSelLength(0);
  Perform(EM_SCROLLCARET, 0, 0);
}

TRect TColorRichEdit::LineRect(int Line, bool Clip) {
  if (Line < 0 || Line >= LineCount()) return TRect{};
  const int First = int(Perform(EM_GETFIRSTVISIBLELINE, 0, 0));
  if (Line < First) return TRect{};
  TRect Client = ClientRect();
  TRect Format = FormatRect();
  TPoint At;
  Perform(EM_POSFROMCHAR, WPARAM(&At), LineStart(Line));
  TRect R{std::max(At.X, Format.Left), At.Y, Client.Width() - 3, At.Y};
  if (Line + 1 < LineCount()) {
    TPoint Next;
    Perform(EM_POSFROMCHAR, WPARAM(&Next), LineStart(Line + 1));
    R.Bottom = Next.Y;
  } else {
    // The last line is as high as its font.
    TBitmap Probe;
    const TRichCharFormat& F = CharFormatAt(LineStart(Line));
    Probe.Canvas()->Font().SetName(F.Name);
    Probe.Canvas()->Font().SetHeight(-(F.Height * ScreenPixelsPerInch + 720) / 1440);
    Probe.Canvas()->Font().SetStyle(F.Style);
    R.Bottom = R.Top + Probe.Canvas()->TextHeight("Wg");
  }
  if (R.Left == Format.Left && At.X < Format.Left) R.Left = Format.Left;
  if (Clip) R.Bottom = std::min(R.Bottom, Client.Height() - 2);
  return R;
}

int TColorRichEdit::LineAtPoint(int X, int Y) {
  if (Text().empty()) return -1;
  TPoint P{X, Y};
  const int Char = int(Perform(EM_CHARFROMPOS, 0, LPARAM(&P)));
  return Char < 0 ? -1 : LineOfChar(Char);
}

int TColorRichEdit::LineAtMarginY(int Y) {
  const int Bottom = ClientHeight() - 2;
  if (Y <= 2 || Y > Bottom) return -1;
  for (int Line = int(Perform(EM_GETFIRSTVISIBLELINE, 0, 0)); Line < LineCount(); ++Line) {
    TRect R = LineRect(Line, false);
    if (R.Top > Bottom) break;
    if (Y >= R.Top && Y < std::max(R.Bottom, R.Top + 1)) return Line;
  }
  return -1;
}

void TColorRichEdit::UpdateFormatRect(bool Force) {
  TRect Want{FMarginVisible ? FMarginWidth + 2 : 2, 3, ClientWidth() - 2, ClientHeight() - 2};
  TRect Now;
  Perform(EM_GETRECT, 0, LPARAM(&Now));
  if (!Force && Now == Want) return;
  FSettingRect = true;
  Perform(EM_SETRECT, 0, LPARAM(&Want));
  FSettingRect = false;
}

void TColorRichEdit::Clear() {
  FLineColours.clear();
  FHighlights.clear();
  SetSelStart(0);
  SetSelLength(0);
  TCustomRichEdit::Clear();
}

void TColorRichEdit::SetMarginVisible(bool V) {
  if (FMarginVisible == V) return;
  FMarginVisible = V;
  UpdateFormatRect(true);
  if (HandleAllocated()) Invalidate();
}

void TColorRichEdit::SetDotsVisible(bool V) {
  FDotsVisible = V;
  if (HandleAllocated()) Invalidate();
}

void TColorRichEdit::SetMarginWidth(int V) {
  FMarginWidth = std::max(0, V);
  UpdateFormatRect(true);
  if (HandleAllocated()) Invalidate();
}

void TColorRichEdit::SetMarginColour(TColor V) {
  FMarginColour = V;
  if (HandleAllocated()) Invalidate();
}

void TColorRichEdit::SetDefaultLineColour(TColor V) {
  FDefaultLineColour = V;
  if (HandleAllocated()) Invalidate();
}

void TColorRichEdit::Change() {
  if (FChangeLock > 0) return;
  TCustomRichEdit::Change();
  AfterChange();
}

void TColorRichEdit::AfterChange() {
  ++FChangeLock;
  // Enter repaints from the typed line down, Ctrl+Z everything, a printable
  // character its line when the line has a colour.
  if (HandleAllocated()) {
    const uint8_t K = uint8_t(FLastKey);
    if (K == '\r' || K == '\n' || K == 26 ||
        (K >= 32 &&
         (GetLineColour(FLastKeyLine, lcLine) != clNone || GetLineColour(FLastKeyLine, lcHighlight) != clNone)))
      Invalidate();
    FLastKeyLine = -1;
  }
  --FChangeLock;
  if (ClientWidth() != FLastClientWidth || ClientHeight() != FLastClientHeight) {
    FLastClientWidth = ClientWidth();
    FLastClientHeight = ClientHeight();
    UpdateFormatRect(true);
  }
}

void TColorRichEdit::UpdateCaretMark() {
  if (!HandleAllocated() || !FMarginVisible || !FDotsVisible) return;
  const int Line = CaretLineNow();
  if (Line == FCaretLine) return;
  FPrevCaretLine = FCaretLine;
  FCaretLine = Line;
  Invalidate();
}

void TColorRichEdit::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN: {
      const int X = int16_t(LOWORD(M.LParam)), Y = int16_t(HIWORD(M.LParam));
      if (FMarginVisible && X < FMarginWidth) {
        FMarginPressLine = LineAtMarginY(Y);
        if (FMarginPressLine >= 0) {
          FSavedCapture = MouseCapture();
          SetMouseCapture(true);
          if (CanFocus() && !Focused()) SetFocus();
          FMarginAnchor = LineStart(FMarginPressLine);
          SetSelStart(FMarginAnchor);
          SetSelLength(0);
        }
        return;
      }
      break;
    }
    case WM_MOUSEMOVE:
      if (FMarginPressLine >= 0) {
        const int X = int16_t(LOWORD(M.LParam)), Y = int16_t(HIWORD(M.LParam));
        // Below the text the selection ends after the last line.
        int Line = LineAtMarginY(Y);
        int To;
        if (Line >= 0)
          To = LineStart(Line);
        else
          To = Y <= 2 ? LineStart(int(Perform(EM_GETFIRSTVISIBLELINE, 0, 0))) : TextLength();
        (void)X;
        const int A = std::min(FMarginAnchor, To), B = std::max(FMarginAnchor, To);
        if (SelStart() != A || SelLength() != B - A) {
          SetSelStart(A);
          SetSelLength(B - A);
        }
        return;
      }
      break;
    case WM_LBUTTONUP:
      if (FMarginPressLine >= 0) {
        const int X = int16_t(LOWORD(M.LParam)), Y = int16_t(HIWORD(M.LParam));
        const int Pressed = FMarginPressLine;
        FMarginPressLine = -1;
        SetMouseCapture(FSavedCapture);
        if (X > 0 && X < FMarginWidth && LineAtMarginY(Y) == Pressed && OnDotClick) OnDotClick(this, Pressed);
        UpdateCaretMark();
        return;
      }
      break;
    case WM_CHAR:
      FLastKey = char(M.WParam);
      FLastKeyLine = CaretLineNow();
      break;
    case WM_SIZE:
      TCustomRichEdit::WndProc(M);
      UpdateFormatRect(true);
      return;
    default: break;
  }
  const int OldStart = SelStart(), OldLength = SelLength();
  TCustomRichEdit::WndProc(M);
  if (M.Msg == WM_SETFOCUS || M.Msg == WM_KILLFOCUS) {
    FCaretLine = -2; // mark again: the large dot shows only while focused
    UpdateCaretMark();
  } else if (OldStart != SelStart() || OldLength != SelLength()) {
    // A selection change takes every highlight away.
    if (!FHighlights.empty()) ClearLineColours(lcHighlight);
    UpdateCaretMark();
  }
}

void TColorRichEdit::PaintWindow(void* DC) {
  if (FSettingRect) return;
  UpdateFormatRect(false);
  TCustomRichEdit::PaintWindow(DC);
  if (FPainting) return;
  FPainting = true;
  try {
    const TRect Client = ClientRect();
    PaintOnPaintDC(DC, Client, [&](TCanvas* C) {
      PaintOverlay(C, Client);
      PaintMargin(C);
    });
  } catch (...) {
    FPainting = false;
    throw;
  }
  FPainting = false;
}

// Each coloured line is combined with (colour XOR background): background
// pixels take the line colour, text pixels change by the same mask and stay
// readable. The right edge gets a strip of the colour.
void TColorRichEdit::PaintOverlay(TCanvas* C, const TRect& Update) {
  if (!HasLineColours()) return;
  const TColor Back = ColorToRGB(Color());
  const int Bottom = ClientHeight() - 2;
  for (int Line = int(Perform(EM_GETFIRSTVISIBLELINE, 0, 0)); Line < LineCount(); ++Line) {
    TColor Colour = GetLineColour(Line, lcHighlight);
    if (Colour == clNone) Colour = GetLineColour(Line, lcLine);
    TRect R = LineRect(Line, true);
    if (R.Top > Bottom || R.Top >= Update.Bottom) break;
    if (Colour == clNone || R.Bottom <= R.Top) continue;
    R.Right = ClientWidth() - 3;
    const TColor Mask = TColor((uint32_t(ColorToRGB(Colour)) ^ uint32_t(Back)) & 0xFFFFFF);
    TBitmap Scratch;
    Scratch.SetSize(R.Width(), R.Height());
    Scratch.Canvas()->Brush().SetColor(Mask);
    Scratch.Canvas()->FillRect(TRect{0, 0, R.Width(), R.Height()});
    const TCopyMode Was = C->CopyMode;
    C->CopyMode = cmSrcInvert;
    C->CopyRect(R, Scratch.Canvas(), TRect{0, 0, R.Width(), R.Height()});
    C->CopyMode = Was;
    C->Brush().SetColor(ColorToRGB(Colour));
    C->FillRect(TRect{ClientWidth() - 3, R.Top, ClientWidth(), R.Bottom});
  }
}

void TColorRichEdit::PaintMargin(TCanvas* C) {
  if (!FMarginVisible) return;
  const int H = ClientHeight();
  TBitmap Margin;
  Margin.SetSize(FMarginWidth, std::max(1, H));
  TCanvas* M = Margin.Canvas();
  M->Brush().SetColor(FMarginColour);
  M->Brush().SetStyle(bsSolid);
  M->FillRect(TRect{0, 0, FMarginWidth, H});
  M->Pen().SetColor(clWhite);
  M->MoveTo(FMarginWidth - 2, 0);
  M->LineTo(FMarginWidth - 2, H);
  if (FDotsVisible) {
    const int Caret = Focused() ? CaretLineNow() : -1;
    for (int Line = int(Perform(EM_GETFIRSTVISIBLELINE, 0, 0)); Line < LineCount(); ++Line) {
      TRect R = LineRect(Line, false);
      if (R.Top > H - 2) break;
      if (Trim(Lines()->Get(Line)).empty()) continue;
      DrawDot(M, Line, Line == Caret, Line == Caret);
    }
  }
  C->CopyRect(TRect{0, 0, FMarginWidth, H}, M, TRect{0, 0, FMarginWidth, H});
}

void TColorRichEdit::DrawDot(TCanvas* M, int Line, bool Large, bool Force) {
  if (!FMarginVisible || !FDotsVisible || Line < 0 || Line >= LineCount()) return;
  if (Trim(Lines()->Get(Line)).empty()) return;
  TRect R = LineRect(Line, false);
  if (R.Bottom <= R.Top) return;
  if (R.Top < 0 || R.Top > ClientHeight()) return;
  TColor Colour = GetLineColour(Line, lcHighlight);
  if (Colour == clNone) Colour = GetLineColour(Line, lcLine);
  if (Colour == clNone) Colour = FDefaultLineColour;
  if (Colour == clNone && !Force) return;
  TCanvas* D = FDotBitmap->Canvas();
  D->Brush().SetColor(kDotTransparent);
  D->Brush().SetStyle(bsSolid);
  D->FillRect(TRect{0, 0, kDotSize, kDotSize});
  // The caret line without a colour of its own shows a black outline.
  const int Across = Large ? 8 : 4;
  const int Off = (kDotSize - Across) / 2;
  if (Colour != clNone || Force) {
    D->Pen().SetColor(clBlack);
    D->Brush().SetColor(Colour == clNone ? FMarginColour : ColorToRGB(Colour));
    D->Ellipse(Off, Off, Off + Across, Off + Across);
  }
  const int X = (FMarginWidth - 2 - kDotSize) / 2;
  const int Y = R.Top + (std::max(R.Height(), kDotSize) - kDotSize) / 2;
  M->BrushCopy(TRect{X, Y, X + kDotSize, Y + kDotSize}, FDotBitmap.get(), TRect{0, 0, kDotSize, kDotSize},
               kDotTransparent);
}

QX_BEGIN_CLASS(TColorRichEdit, "ColorRichEdit")
QX_END_CLASS(TColorRichEdit)

} // namespace qxeditor
