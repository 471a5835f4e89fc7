// The debugger of debug runs: the engine reports every line of a form
// procedure through the host's debug-line hook; the debugger decides whether
// to stop there (breakpoints, stepping over and into procedures), marks the
// stopped line in the program editor, evaluates the watch expressions and
// keeps the user in a pause with every other window disabled until Run, Step
// over, Step in or Abort. The program editor fills the link below and calls
// the commands of its debug panel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/graphics.h"

class TForm;
class TCustomForm;

namespace qxshell {

class TWatchForm;
class TQXProcSrcCode;

// A form procedure: form name, the form's kind letter, procedure name.
struct TDebugProcedure {
  std::string Form;
  char Kind = 0;
  std::string Proc;
  bool Empty() const { return Form.empty() || Kind == 0 || Proc.empty(); }
};
// Form, kind and name equal, case ignored.
bool SameProcedure(const TDebugProcedure& A, const TDebugProcedure& B);

// What the debugger needs of the program editor; empty cells while there is
// none.
struct TDebugEditorLink {
  std::function<TForm*()> Editor; // the window; nil when none
  std::function<void(const std::string& Form, char Kind, const std::string& Proc)> ShowProcedure;
  // The tree's selected node: false when none; a form node gives its form
  // and kind with an empty procedure name.
  std::function<bool(TDebugProcedure& Selected)> SelectedProcedure;
  // The text control: the paused line (-1 none), line colours, scrolling,
  // the caret's line, whether it has the focus, all colours removed.
  std::function<void(int Line)> SetCurrentLine;
  std::function<void(int Line, TColor Colour)> SetLineColour;
  std::function<void(int Line)> ScrollToLine;
  std::function<int()> CaretLine;
  std::function<bool()> TextFocused;
  std::function<void()> ClearLineColours;
  // Made again around debug runs by the debugger's state-change procedure.
  std::function<void(bool CreatedInDebugRun)> Create;
  std::function<void()> Free;
  std::function<bool()> CreatedInDebugRun;
};
TDebugEditorLink& DebugEditorLink();

class TDebugger {
 public:
  // The program editor's debugger fields (reset when it is made again).
  bool Stepping = false;
  bool StepIn = false;
  bool Paused = false;
  bool AbortRequested = false;
  // The line the debugger is paused at, -1 when not paused.
  int CurrentLine() const { return FCurrentLine; }
  void SetCurrentLine(int Line);

  // The step state, kept from one debug run to the next.
  TDebugProcedure StepTarget;
  TDebugProcedure EntryProcedure;
  std::vector<TDebugProcedure> StepStack; // the top last
  // The state above or a breakpoint changed: lines let pass are reported again.
  static void StateChanged();
  void PushStepLayer(const TDebugProcedure& P);
  bool IsOnStepStack(const TDebugProcedure& P) const;
  // Pops down to and including the topmost entry for P; nothing when P is not on the stack.
  void PopStepLayersTo(const TDebugProcedure& P);

  // The engine's line report: true goes on, false aborts the run. QuietBelow
  // gets how far the procedure's lines may pass unreported while nothing
  // changes here (0: report every line).
  bool DebugLineHook(const std::string& Form, char Kind, const std::string& Proc, int Line, int* QuietBelow = nullptr);

  // The commands of the debug panel.
  void Run();
  void StepOver();
  void StepInto();
  void ToggleBreakpoint();
  void ClearBreakpoints();
  void Watch();
  void Abort();
  void Use();
  // The watch window's expressions evaluated again, and the call stack.
  void RefreshWatches();

  // The pause: every other visible, enabled top-level window disabled while
  // Paused is set, and enabled again on every way out.
  void PauseLoop();
  void ReenableWindows();
  // The editor was made again: its fields start over.
  void ResetEditorFields();
  // Every watch value "No Value".
  void ClearWatchValues();

 private:
  void SetCurrentLineOf(const TDebugProcedure& P, int Line);
  void ShowUnlessSelected(const TDebugProcedure& P);
  void ResetStackToEntry();
  void EvaluateWatchesAtStop(const std::string& Form);
  void ClosingSteps(const TDebugProcedure& P, int Line, bool& Result);
  int QuietBelow(const TDebugProcedure& P, const TQXProcSrcCode* Code) const;
  int FCurrentLine = -1;
  std::vector<TCustomForm*> FDisabled;
};
TDebugger& Debugger();

// The state-change procedure of debug runs.
void DebugStateChange(uint8_t OldState, uint8_t NewState, int Phase);

// A text of the program editor's message section, its default while the
// section is not there.
std::string ProcEditText(int Id, const char* Default);

} // namespace qxshell
