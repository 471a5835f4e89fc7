// The family's tool bar and its buttons: the class library's tool bar (rows,
// wrapping, check groups, drop-down menus) whose buttons also run the
// command-language texts When, Fun and Warning on every click and answer a
// short cut of their own from anywhere in their form; the bar lays its buttons
// out again around every switch of the system state and tells the language its
// buttons (ButtonCount, Buttons, RowCount). TQXToolBarEditor opens the
// "Edit Buttons" dialog when a bar is double-clicked in the designer.
#pragma once

#include <string>

#include "controls/qxtoolwin.h"
#include "design/compedit.h"
#include "forms/qxcontrol.h"
#include "ui/toolbar.h"

namespace qxcontrols {

class TQXToolBar;

class TQXToolButton : public TCustomToolButton {
  QX_CLASS(TQXToolButton, TCustomToolButton)
  explicit TQXToolButton(TComponent* AOwner);
  ~TQXToolButton() override;
  TQXToolBar* ToolBar() const;

  const std::string& Warning() const { return FWarning; }
  void SetWarning(const std::string& V) { FWarning = V; }
  qxhost::TQXMacroObject* When() const { return FExpressions.When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { qxforms::AssignExpression(FExpressions.When(), V); }
  bool IsWhenStored() const { return qxforms::ExpressionStored(FExpressions.When()); }
  qxhost::TQXMacroObject* Fun() const { return FExpressions.Fun(); }
  void SetFun(qxhost::TQXMacroObject* V) { qxforms::AssignExpression(FExpressions.Fun(), V); }
  bool IsFunStored() const { return qxforms::ExpressionStored(FExpressions.Fun()); }
  // The key that clicks the button from anywhere in its form (0: none).
  TShortCut QXShortCut() const { return FQXShortCut; }
  void SetQXShortCut(TShortCut V);

  // OnClick, then When; when When passes Fun runs, else a non-empty Warning
  // is shown. A handler that frees the button ends the click there.
  void Click() override;
  // The handler registered with the form for QXShortCut.
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);

 private:
  qxforms::TQXControlExpressions FExpressions;
  std::string FWarning;
  TShortCut FQXShortCut = 0;
};

class TQXToolBar : public TQXToolWinOf<TCustomToolBar> {
  QX_CLASS(TQXToolBar, TQXToolWinOf<TCustomToolBar>)
  explicit TQXToolBar(TComponent* AOwner);
  // Times the buttons were laid out again for a state switch (before and after each).
  int StateRebuilds() const { return FStateRebuilds; }

 protected:
  friend struct TToolBarStateMessage;
  // The state-change message: phase 0 before the switch, 1 after it.
  void StateChange(int Phase);

 private:
  int FStateRebuilds = 0;
};

// Double click in the designer: the "Edit Buttons" dialog over the bar.
class TQXToolBarEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

} // namespace qxcontrols
