// The watch window of debug runs: watch expressions with their values,
// evaluated in the context of a form, and the engine's call stack. Also the
// window the system dialog's Watch button shows.
#pragma once

#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxhost {
class TQXMacroObject;
}

namespace qxshell {

class TWatchForm : public TForm {
  QX_CLASS(TWatchForm, TForm)
  explicit TWatchForm(TComponent* AOwner);
  ~TWatchForm() override;

  TStringGrid* StringGrid = nullptr;
  TPanel* Panel2 = nullptr;
  TButton *AddBtn = nullptr, *DelBtn = nullptr, *ClsBtn = nullptr;
  TPanel* StackPanel = nullptr;
  TListBox* stackListBox = nullptr;

  const std::string& FormName() const { return FFormName; }
  void SetFormName(const std::string& Name);
  // Rows 1.. from the expressions (the grid grows to them when there is more
  // than one), each evaluated: "No Value" for no value, character values in
  // double quotes; then the call stack.
  void EvaluateRows(const std::vector<std::string>& Expressions);
  // The value of one expression as the grid shows it.
  std::string Evaluate(const std::string& Expression);
  void RefreshStack();

  void FormActivate(TObject* Sender);
  void FormDeactivate(TObject* Sender);
  void AddBtnClick(TObject* Sender);
  void DelBtnClick(TObject* Sender);
  void ClsBtnClick(TObject* Sender);
  void GridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void Panel2Resize(TObject* Sender);

 private:
  std::string FFormName;
  qxhost::TQXMacroObject* FMacro = nullptr;
};

// The program's watch window (made by the debugger's Watch command), nil when none.
TWatchForm* WatchWindow();
TWatchForm* MakeWatchWindow();
void FreeWatchWindow();

} // namespace qxshell
