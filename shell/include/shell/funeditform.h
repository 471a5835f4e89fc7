// The command window of the Tools menu's Dot Prompt: language lines typed one
// at a time and run in the context of a hidden form of its own, so work
// areas, tables and memory variables opened by one line serve the next; what
// the engine reports comes back in the message memo. Freed at every state
// switch; each window opens a memory-variable level of its own.
#pragma once

#include <cstdint>
#include <string>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/panel.h"
#include "ui/splitter.h"
#include "ui/statusbar.h"
#include "ui/stdctrls.h"

namespace qxforms {
class TQXSystemForm;
}
namespace qxhost {
class TQXMacroObject;
}

namespace qxshell {

// The context form's store name.
constexpr const char* kDotPromptFormName = "Dot_Prompt";

class TQXFunEditForm : public TForm {
  QX_CLASS(TQXFunEditForm, TForm)
  explicit TQXFunEditForm(TComponent* AOwner);
  ~TQXFunEditForm() override;

  TPanel* Panel1 = nullptr;
  TMemo* MessageBox = nullptr;
  TSplitter* Splitter1 = nullptr;
  TMemo* InputBox = nullptr;
  TStatusBar* StatusBar = nullptr;

  qxforms::TQXSystemForm* ContextForm() const { return FContextForm; }
  int32_t MemoryLevel() const { return FMemoryLevel; }

  // Enter runs the caret's line (the key is swallowed).
  void InputBoxKeyPress(TObject* Sender, char& Key);
  // F1 looks the word at the caret up in the help file.
  void InputBoxKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // QUIT closes the window; any other line runs as command lines.
  void RunLine(const std::string& Line);
  void UpdateStatus();
  void FormClose(TObject* Sender, TCloseAction& Action);

 private:
  qxforms::TQXSystemForm* FContextForm = nullptr;
  qxhost::TQXMacroObject* FMacro = nullptr;
  int32_t FMemoryLevel = 0;
};

// The open command window, nil when there is none.
TQXFunEditForm* DotPromptWindow();
// The Dot Prompt command ("menuToolsDotPrompt"): in design and move state and
// during a debug run, makes the window when there is none and shows it.
void ShowDotPrompt(TObject* Sender = nullptr);
// Frees the window when there is one (every state switch, program end).
void FreeDotPrompt();

} // namespace qxshell
