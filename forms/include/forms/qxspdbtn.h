// TQXSpeedButton: the speed button with a `when` precondition, a Fun action,
// a Warning shown when the precondition fails, a glyph loaded from the bitmap
// or icon file named by Icon, and a short cut of the family (QXShortCut).
#pragma once

#include <string>

#include "forms/qxcontrol.h"
#include "ui/buttons.h"

namespace qxforms {

// Message section 121 "QXSpdBtn".
constexpr int kSpeedButtonSection = 121;

class TQXSpeedButton : public TSpeedButton {
  QX_CLASS(TQXSpeedButton, TSpeedButton)
  explicit TQXSpeedButton(TComponent* AOwner);
  ~TQXSpeedButton() override;

  // A non-empty glyph is taken only while Icon is empty or the Icon file is
  // being loaded; an empty one clears the glyph and Icon.
  TBitmap* Glyph() const { return TSpeedButton::Glyph(); }
  void SetGlyph(TBitmap* V);
  const std::string& Icon() const { return FIcon; }
  void SetIcon(const std::string& V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  qxhost::TQXMacroObject* When() const { return FExpressions.When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { AssignExpression(FExpressions.When(), V); }
  bool IsWhenStored() const { return ExpressionStored(FExpressions.When()); }
  qxhost::TQXMacroObject* Fun() const { return FExpressions.Fun(); }
  void SetFun(qxhost::TQXMacroObject* V) { AssignExpression(FExpressions.Fun(), V); }
  bool IsFunStored() const { return ExpressionStored(FExpressions.Fun()); }
  const std::string& Warning() const { return FWarning; }
  void SetWarning(const std::string& V) { FWarning = V; }
  TShortCut QXShortCut() const { return FQXShortCut; }
  void SetQXShortCut(TShortCut V);

  // `when`, then OnClick and Fun when it passes, else the Warning.
  void Click() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);
  TShortCut FQXShortCut = 0;
  std::string FIcon;
  bool FMoveable = true;
  bool FIconLoading = false;
  TQXControlExpressions FExpressions;
  std::string FWarning;
};

} // namespace qxforms
