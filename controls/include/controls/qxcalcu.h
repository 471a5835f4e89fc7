// The pocket calculator window (modeless, one at a time): extended arithmetic
// applied left to right as the keys are pressed, eleven digits, a memory, and
// a display that can be dragged onto the family's edits, memos and grids.
#pragma once

#include <cstdint>
#include <string>

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/image.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxcontrols {

constexpr int kCalculatorSection = 162;

// The calculator's arithmetic: what each key does to the entry, the running
// result and the memory, and what the display shows.
class TCalcuState {
 public:
  enum : uint8_t { opAdd = 0, opSubtract = 1, opMultiply = 2, opDivide = 3, opNone = 5 };
  TCalcuState() { Reset(); }

  void Reset();
  void Digit(char D); // '0' .. '9'
  void Point();
  void BackSpace();
  void Operator(uint8_t Op);
  void Equals();
  void Percent();
  void Square();
  void SquareRoot();
  void SignChange();
  void MemoryAdd(bool Subtract);
  void MemoryClear();
  void MemoryRecall();
  // A typed character: digits, + - * / . c C, Backspace (8), Escape (27), Enter (13).
  // False when the character is no key of the calculator.
  bool Key(char C);

  const std::string& Shown() const { return FLabel; }
  bool Error() const { return FError; }
  bool MemoryShown() const { return FMemoryShown; }
  // The operator picture: "ADD", "DEC", "MUL", "DIV" or "NONE".
  const std::string& OperatorImage() const { return FImage; }
  long double Memory() const { return FM; }
  // Called on every error (the platform's beep in the window).
  void (*OnBeep)() = nullptr;

 private:
  void StartRule();
  void Evaluate(uint8_t Op);
  void Show(long double V);
  void Fail();
  bool FError = false;
  uint8_t FPending = opNone;
  long double FX = 0, FA = 0, FM = 0;
  std::string FSign, FDigits, FDisplay, FLabel = "0", FImage = "NONE";
  bool FMemoryShown = false;
};

class TQXCalcuForm : public TForm {
  QX_CLASS(TQXCalcuForm, TForm)
  explicit TQXCalcuForm(TComponent* AOwner);
  ~TQXCalcuForm() override;

  TCalcuState& State() { return FState; }
  TLabel* Label1 = nullptr;
  TPanel* Panel5 = nullptr;
  TImage* MEMMAP = nullptr;
  TImage* Image1 = nullptr;
  TButton* BB = nullptr;
  // The speed button of a caption ("7", "MR", "OFF") or of a name ("BSQRT", "BEQ").
  TSpeedButton* ButtonOf(const std::string& CaptionOrName) const;
  // Shows the state: the display, the memory mark and the operator picture.
  void UpdateView();

 private:
  void ButtonClick(TObject* Sender);
  void BBKeyPress(TObject* Sender, char& Key);
  void BBKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void BBClick(TObject* Sender);
  void DisplayMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void DisplayDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void FormClose(TObject* Sender, TCloseAction& Action);
  TCalcuState FState;
  std::vector<TSpeedButton*> FButtons;
};

// Opens the calculator (made when none exists) modeless.
void OpenCalculator();
TQXCalcuForm* CalculatorWindow();

} // namespace qxcontrols
