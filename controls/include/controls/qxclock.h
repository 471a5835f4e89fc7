// The clock a form can place (an analogue face with hands, or a digital time
// text that fills the control, updated once a second) and the clock window
// that the command language opens.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/graphics.h"

namespace qxcontrols {

// The digital text of a time: 24-hour "9:05:03", or 12-hour "1:07:09 PM"
// (noon is "12:... PM", the hour after midnight "12:... AM"); the seconds only
// when SecVisible.
std::string ClockTimeText(int Hour, int Minute, int Second, bool Mode24, bool SecVisible);

class TQXClock : public TCustomControl {
  QX_CLASS(TQXClock, TCustomControl)
  explicit TQXClock(TComponent* AOwner);
  ~TQXClock() override;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TPicture* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TPicture* V);
  bool Style() const { return FStyle; }
  void SetStyle(bool V);
  bool Mode() const { return FMode; }
  void SetMode(bool V);
  bool NumVisible() const { return FNumVisible; }
  void SetNumVisible(bool V);
  bool SecVisible() const { return FSecVisible; }
  void SetSecVisible(bool V) { FSecVisible = V; }
  bool Running() const { return FRunning; }
  void SetRunning(bool V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  // The current system time (not the stopped one).
  int Hour() const;
  int Minute() const;
  int Second() const;
  bool VisibleProp() const { return Visible(); }
  void SetVisibleProp(bool V) { SetVisible(V); }

  int Radius() const { return FRadius; }
  TPoint Center() const { return {FCenterX, FCenterY}; }
  const std::string& TimeText() const { return FTimeText; }
  TPoint TextPos() const { return {FTextX, FTextY}; }
  // The bounding box of the window's elliptic region; empty for the digital style.
  TRect WindowRegion() const { return FRegion; }
  // The time shown: the system time while running, else the stopped time.
  void ShownTime(int& H, int& M, int& S) const;
  // Draws the whole clock onto Canvas (what a paint copies onto the control).
  void PaintTo(TCanvas* Canvas);
  void ComposeTimeText();

 protected:
  void Paint() override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& Message) override;

 private:
  void UpdateShape();
  void DrawFace(TCanvas* Canvas);
  void DrawHands(TCanvas* Canvas);
  void FitDigitalText(TCanvas* Canvas);
  std::unique_ptr<TBitmap> FBuffer;
  std::unique_ptr<TPicture> FBitmap;
  int FStoppedHour = 0, FStoppedMinute = 0, FStoppedSecond = 0, FStoppedMSec = 0;
  int FRadius = 50, FCenterX = 50, FCenterY = 50, FTextX = 0, FTextY = 0;
  bool FStyle = true, FMode = true, FRunning = true, FNumVisible = true, FSecVisible = true, FMoveable = true;
  std::string FTimeText;
  TRect FRegion;
};

// The clock window: one at a time, freed when closed.
class TClockFrmForm : public TForm {
  QX_CLASS(TClockFrmForm, TForm)
  explicit TClockFrmForm(TComponent* AOwner);
  ~TClockFrmForm() override;
  TQXClock* Clock() const { return FClock; }

 private:
  void FormResize(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  TQXClock* FClock = nullptr;
};

// Shows the clock window, made when none exists (not modal); failures are swallowed.
void ShowClockWindow();
// The clock window that exists, else nil.
TClockFrmForm* ClockWindow();

} // namespace qxcontrols
