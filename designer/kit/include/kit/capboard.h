// The caption board (unit CapBoard): extra buttons at the right end of a
// form's title bar, left of the window manager's own buttons. The manager
// draws the title bar and takes its clicks, so the board is a frameless tool
// window without focus, transient for the form and laid over the title bar
// from the frame the manager reports; it follows the form's moves, sizes,
// minimising and hiding by watching the form's messages.
#pragma once

#include <functional>
#include <vector>

#include "ui/buttons.h" // platform/ui
#include "ui/forms.h"   // platform/ui
#include "ui/timer.h"   // platform/ui

namespace qxkit {

class TCaptionBoard;

class TCaptionButton : public TSpeedButton {
  QX_CLASS(TCaptionButton, TSpeedButton)
  explicit TCaptionButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
};

QX_EVENT(TCaptionGlyphPainter, void(TCaptionBoard* Board, int Index, TCaptionButton* Button));

// Posted by the board to itself to paint the glyphs again.
const UINT CM_REFRESHGLYPHS = 27529;

class TCaptionBoard : public TCustomControl {
  QX_CLASS(TCaptionBoard, TCustomControl)
  explicit TCaptionBoard(TComponent* AOwner);
  ~TCaptionBoard() override;
  // Lets go of the form while the board's own timer still exists.
  void BeforeDestruction() override;

  // Attaches to the form (its previous form gets its window procedure back); nil detaches.
  void AttachToForm(TCustomForm* AForm);
  TCaptionButton* AddCaptionButton();
  void SetGlyphPainter(TCaptionGlyphPainter Painter);
  // Lays the board over the title bar of a frame at (Left, Top, Width wide);
  // Height is the title bar's height.
  void SetBoardBounds(int Left, int Top, int Height, int Width);
  // SetBoardBounds from the form's frame as the window manager reports it now.
  void RealignBoard();
  void RefreshGlyphs();
  // The board is a window of its own: shown when visible.
  bool Showing() const override { return Visible(); }

  TCustomForm* Form = nullptr;
  int BoardHeight = 0, ButtonWidth = 0, ButtonHeight = 0, RightOffset = 0, ButtonTop = 0;
  std::vector<TCaptionButton*> Buttons;
  bool HiddenWithForm = false;
  TCaptionGlyphPainter GlyphPainter;
  // Called after every layout (tests and harnesses read the board's place).
  std::function<void(TCaptionBoard*)> OnLaidOut;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;

 private:
  void FormMessage(TMessage& Message);
  void MeasureCaption();
  void ShowBoard(bool Show);
  void FrameWaitTimer(TObject* Sender);
  std::function<void(TMessage&)> FPreviousWndProc;
  TTimer* FFrameWait = nullptr; // while the window manager has not framed the form yet
  int FFrameTries = 0;
};

} // namespace qxkit
