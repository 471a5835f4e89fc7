// The family's push buttons: TQXBitBtn, a bitmap button with a face colour of
// its own and the Icon rule for its glyph, and TQXButton, which runs When and
// Fun when clicked, shows Warning when When refuses, takes its picture from an
// icon or bitmap file and has a hot key of its own.
#pragma once

#include <string>

#include "host/qxmacobj.h"
#include "forms/qxcontrol.h"
#include "ui/buttons.h"

namespace qxforms {

QX_ENUM(TButtonStyle, bsAutoDetect, bsWin31, bsNew);

// Draws the frame and bevel of a button face with the canvas's current brush
// (the button's colour) and answers the inner rectangle, Client inset by one
// on the left and top and by two on the right and bottom.
TRect DrawColoredButtonFace(TCanvas* Canvas, const TRect& Client, int BevelWidth, TButtonStyle Style, bool IsRounded,
                            bool IsDown, bool IsFocused);

// The glyph writer of the family's buttons: while Object's published "Icon"
// names a file, only a glyph loaded from that file (IconLoad set just before)
// is taken. IconLoad is cleared in every case.
void AssignGlyphUnderIconRule(TObject* Object, TBitmap* Target, TBitmap* Value, bool& IconLoad);

// The designer's paste switch: set while the designer pastes components and
// while recorded object defaults are read into a component (the grids paste
// their columns by it; the button keeps its caption and glyph).
bool& DesignerPasting();

class TQXBitBtn : public TBitBtn {
  QX_CLASS(TQXBitBtn, TBitBtn)
  explicit TQXBitBtn(TComponent* AOwner);

  void SetGlyph(TBitmap* V);
  TButtonStyle Style() const { return FStyle; }
  void SetStyle(TButtonStyle V) {
    FStyle = V;
    Invalidate();
  }
  // The button that shows the focus: the focused one.
  bool IsActiveButton() const { return Focused(); }
  bool IconLoad = false;

  // The whole face into C: colour, bevel, glyph and caption (bold while
  // Focused), and the focus rectangle.
  void DrawButton(TCanvas* C, bool Down, bool Focused);

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  TButtonStyle FStyle = bsAutoDetect;
  bool FPressed = false;
};

// The speed button of the unit: the same Icon rule for its glyph.
class TQXSpeedBtn : public TSpeedButton {
  QX_CLASS(TQXSpeedBtn, TSpeedButton)
  using TSpeedButton::TSpeedButton;
  void SetGlyph(TBitmap* V);
  bool IconLoad = false;
};

class TQXButton : public TQXBitBtn {
  QX_CLASS(TQXButton, TQXBitBtn)
  explicit TQXButton(TComponent* AOwner);
  ~TQXButton() override;

  void Click() override;

  const std::string& Icon() const { return FIcon; }
  void SetIcon(const std::string& V);
  const std::string& Warning() const { return FWarning; }
  void SetWarning(const std::string& V) {
    if (V != FWarning) FWarning = V;
  }
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) {
    if (V != FMoveable) FMoveable = V;
  }
  TBitBtnKind Kind() const { return TBitBtn::Kind(); }
  void SetKind(TBitBtnKind V);
  TShortCut QXShortCut() const { return FShortCut; }
  void SetQXShortCut(TShortCut V);
  qxhost::TQXMacroObject* Fun() const { return FExpr.Fun(); }
  void SetFun(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.Fun(), V); }
  qxhost::TQXMacroObject* When() const { return FExpr.When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.When(), V); }
  bool IsFunStored() const { return ExpressionStored(FExpr.Fun()); }
  bool IsWhenStored() const { return ExpressionStored(FExpr.When()); }

  // The published OnEnter and OnExit; the control's own slots forward to them.
  TNotifyEvent UserOnEnter, UserOnExit;

 private:
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);
  void ForwardEnter(TObject* Sender);
  void ForwardExit(TObject* Sender);
  TQXControlExpressions FExpr;
  std::string FWarning, FIcon;
  bool FMoveable = true;
  TShortCut FShortCut = 0;
};

} // namespace qxforms
