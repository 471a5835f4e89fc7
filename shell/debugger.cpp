// The debugger of debug runs.
#include "shell/debugger.h"

#include <algorithm>
#include <limits>

#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "host/qxmessages.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "editor/colorrichedit.h"
#include "shell/funeditform.h"
#include "shell/proceditor.h"
#include "shell/procrichedit.h"
#include "shell/procmanager.h"
#include "shell/watchform.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace qxshell {

namespace {

// Equal texts, case ignored; the common case of equal bytes first (the hook
// compares on every line of a debug run).
bool SameName(const std::string& A, const std::string& B) { return A == B || SameText(A, B); }

// The procedure's record, nil when there is none. The hook asks for the same
// procedure line after line: the last answer is kept, and used again only
// while the manager still holds that record at the same places under the
// same names.
TQXProcSrcCode* FindProc(const TDebugProcedure& P) {
  struct TCache {
    TDebugProcedure Key;
    std::string FormName, ProcName; // as the manager had them
    size_t ListIndex = 0, ProcIndex = 0;
    TQXFormProcList* List = nullptr;
    TQXProcSrcCode* Code = nullptr;
  };
  static TCache C;
  const auto& Lists = ProcManager().GetFormLists();
  // The order of the tests matters. The kept pointers are followed only after the manager's
  // entries at the same indexes have proved equal to them, so a record deleted since then is not
  // touched. Form and procedure are compared byte for byte here; another spelling merely leads to
  // a new search.
  if (C.Code && C.Key.Kind == P.Kind && C.Key.Form == P.Form && C.Key.Proc == P.Proc && C.ListIndex < Lists.size() &&
      Lists[C.ListIndex].get() == C.List && C.ProcIndex < C.List->Procs.size() &&
      C.List->Procs[C.ProcIndex].get() == C.Code && C.List->FormName == C.FormName && C.Code->Name == C.ProcName)
    return C.Code;
  // Emptied before the search, so a procedure that is not found leaves no old answer behind. A
  // miss is not remembered and is searched for again next time.
  C = TCache();
  const int L = ProcManager().FindFormList(P.Form, P.Kind);
  const int I = L < 0 ? -1 : ProcManager().FindProcIndex(P.Form, P.Kind, P.Proc);
  if (I < 0) return nullptr;
  C.Key = P;
  C.ListIndex = size_t(L);
  C.List = Lists[size_t(L)].get();
  C.ProcIndex = size_t(I);
  C.Code = C.List->Procs[size_t(I)].get();
  C.FormName = C.List->FormName;
  C.ProcName = C.Code->Name;
  return C.Code;
}

bool BlankLine(const TQXProcSrcCode* S, int Line) {
  // A missing record or a line outside the source counts as blank. The hook relies on this for
  // lines reported past the end of a procedure: they cannot stop, but still go through
  // ClosingSteps.
  if (!S || Line < 0 || size_t(Line) >= S->Lines.size()) return true;
  const std::string& T = S->Lines[size_t(Line)];
  return std::all_of(T.begin(), T.end(), [](char C) { return uint8_t(C) <= ' '; });
}

// A line that closes a DO WHILE loop (ENDDO, or its four-letter abbreviation).
bool EndsLoop(const std::string& Line) {
  size_t A = 0;
  while (A < Line.size() && uint8_t(Line[A]) <= ' ') ++A;
  size_t B = A;
  while (B < Line.size() && std::isalpha(uint8_t(Line[B]))) ++B;
  // For "  enddo" A is 2 and B is 7, so five letters are compared with ENDDO; "endd" is compared
  // with ENDD. ENDIF has the right length but fails the comparison.
  if (B - A < 4 || B - A > 5) return false;
  return SameText(Line.substr(A, B - A), std::string("ENDDO").substr(0, B - A));
}

// No watch value that a closing step would change.
bool WatchValuesCleared() {
  TWatchForm* W = WatchWindow();
  if (!W) return true;
  // Row 0 is the heading and column 1 holds the values. The text compared is the one
  // ClearWatchValues writes, so a cleared list is recognised whether the message table or the
  // default supplied it.
  for (int r = 1; r < W->StringGrid->RowCount(); ++r)
    if (W->StringGrid->Cells(1, r) != ProcEditText(32, "No Value")) return false;
  return true;
}

bool IsBreakpoint(const TQXProcSrcCode* S, int Line) {
  return S && std::find(S->Breakpoints.begin(), S->Breakpoints.end(), Line) != S->Breakpoints.end();
}

void Colour(int Line, TColor C) {
  // The link's functions may be unset, so they are tested before a call here and elsewhere.
  if (DebugEditorLink().SetLineColour) DebugEditorLink().SetLineColour(Line, C);
}

bool EditorExists() { return DebugEditorLink().Editor && DebugEditorLink().Editor() != nullptr; }

// The selected procedure node; false for none or a form node.
bool SelectedProcedure(TDebugProcedure& P) {
  TDebugEditorLink& L = DebugEditorLink();
  // The link also succeeds for a form node and then leaves Proc empty. P may have been filled in
  // even when this returns false.
  return L.SelectedProcedure && L.SelectedProcedure(P) && !P.Proc.empty();
}

// ---- The program editor as the debugger uses it ----

bool gEditorMadeInDebugRun = false;

// One static object serves all program editors, so the handlers bound to it stay valid when an
// editor is freed and another is made.
struct TEditorCommands : TObject {
  void Run(TObject*) { Debugger().Run(); }
  void StepOver(TObject*) { Debugger().StepOver(); }
  void StepIn(TObject*) { Debugger().StepInto(); }
  void Break(TObject*) { Debugger().ToggleBreakpoint(); }
  void Clear(TObject*) { Debugger().ClearBreakpoints(); }
  void Watch(TObject*) { Debugger().Watch(); }
  void Abort(TObject*) { Debugger().Abort(); }
  void Use(TObject*) { Debugger().Use(); }
  void DotClick(TObject*, int) {
    // The toggle works on the caret's line and not on the event's argument.
    if (qxfw::IsTestRun()) Debugger().ToggleBreakpoint();
  }
  // The debugger's keys act only during a debug run (Run is F2).
  void KeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (!qxfw::IsTestRun()) return;
    switch (Key) {
      case VK_F2: Debugger().Run(); break;
      case VK_F7: Debugger().StepOver(); break;
      case VK_F8: Debugger().StepInto(); break;
      case VK_F9: Debugger().ToggleBreakpoint(); break;
      default: return;
    }
    // A handled key is cleared so that the editor does not act on it as well; other keys have
    // returned above unchanged.
    Key = 0;
  }
};
TEditorCommands gCommands;

// The debug panel's buttons, the keys and the margin dots of a program editor.
void BindDebugCommands(TProcEditor* E) {
  // Lines let pass while there was no editor are reported again.
  TDebugger::StateChanged();
  E->RunBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::Run>(&gCommands);
  E->StepOverBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::StepOver>(&gCommands);
  E->StepInBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::StepIn>(&gCommands);
  E->BreakBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::Break>(&gCommands);
  E->ClearBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::Clear>(&gCommands);
  E->WatchBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::Watch>(&gCommands);
  E->AbortBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::Abort>(&gCommands);
  E->UseBtn->OnClick = TNotifyEvent::Bind<&TEditorCommands::Use>(&gCommands);
  E->RichEdit->OnDotClick = qxeditor::TDotClickEvent::Bind<&TEditorCommands::DotClick>(&gCommands);
  E->SetKeyPreview(true);
  E->OnKeyDown = TKeyEvent::Bind<&TEditorCommands::KeyDown>(&gCommands);
}

void FillEditorLink() {
  // Each function asks for the current editor when it is called and keeps no pointer, so the link
  // stays usable while the editor is freed and made again.
  TDebugEditorLink& L = DebugEditorLink();
  L.Editor = []() -> TForm* { return ProcEditor(); };
  L.ShowProcedure = [](const std::string& Form, char Kind, const std::string& Proc) {
    if (TProcEditor* E = ProcEditor()) E->ShowProcedure(Form, Kind, Proc);
  };
  L.SelectedProcedure = [](TDebugProcedure& P) {
    TProcEditor* E = ProcEditor();
    if (!E || !E->SelectedForm(P.Form, P.Kind)) return false;
    TQXProcSrcCode* S = E->SelectedProcedure();
    P.Proc = S ? S->Name : std::string();
    return true;
  };
  L.SetCurrentLine = [](int Line) {
    if (TProcEditor* E = ProcEditor()) E->RichEdit->CurrentLine = Line;
  };
  L.SetLineColour = [](int Line, TColor C) {
    if (TProcEditor* E = ProcEditor()) E->RichEdit->SetLineColour(Line, qxeditor::lcLine, C);
  };
  L.ScrollToLine = [](int Line) {
    if (TProcEditor* E = ProcEditor()) E->RichEdit->ScrollToLine(Line);
  };
  L.CaretLine = [] {
    TProcEditor* E = ProcEditor();
    return E ? E->RichEdit->CaretPos().Y : -1;
  };
  L.TextFocused = [] {
    TProcEditor* E = ProcEditor();
    return E && E->RichEdit->Focused();
  };
  L.ClearLineColours = [] {
    if (TProcEditor* E = ProcEditor()) E->RichEdit->ClearLineColours(qxeditor::lcLine);
  };
  L.Create = [](bool InDebugRun) {
    new TProcEditor(Application);
    gEditorMadeInDebugRun = InDebugRun;
  };
  L.Free = [] {
    FreeProgramEditor();
    TDebugger::StateChanged();
    gEditorMadeInDebugRun = false;
  };
  L.CreatedInDebugRun = [] { return ProcEditor() && gEditorMadeInDebugRun; };
}

struct DebuggerInit {
  DebuggerInit() {
    FillEditorLink();
    // Every program editor carries the debugger's commands (they act only in debug runs).
    ProcEditorMadeHook() = BindDebugCommands;
    // The engine calls this for the lines it reports. GoOn false ends the run; QuietBelow tells it
    // which lines of the procedure it may pass without asking, until StateChanged withdraws that
    // answer.
    qxhost::SetDebugLineHook([](const std::string& Form, char Kind, const std::string& Proc, int Line) {
      qxhost::TDebugLineAnswer A;
      A.GoOn = Debugger().DebugLineHook(Form, Kind, Proc, Line, &A.QuietBelow);
      return A;
    });
    qxfw::RegisterStateChangeProc(&DebugStateChange);
  }
} debuggerInit;

} // namespace

bool SameProcedure(const TDebugProcedure& A, const TDebugProcedure& B) {
  // Kind, procedure and form are all compared without regard to case, so 'v' and 'V' mean the same
  // kind.
  return std::toupper(uint8_t(A.Kind)) == std::toupper(uint8_t(B.Kind)) && SameName(A.Proc, B.Proc) &&
         SameName(A.Form, B.Form);
}

TDebugEditorLink& DebugEditorLink() {
  // Created on first use, so it is ready when debuggerInit fills it during static initialization.
  static TDebugEditorLink Link;
  return Link;
}

TDebugger& Debugger() {
  static TDebugger D;
  return D;
}

std::string ProcEditText(int Id, const char* Default) {
  try {
    return qxfw::MsgText(kProcEditSection, Id);
  } catch (...) { return Default; }
}

void TDebugger::SetCurrentLine(int Line) {
  // A line of 0 or more is a stop and -1 means none. ClosingSteps waits for as long as the field
  // is not negative, so setting -1 is also what releases a stopped run.
  FCurrentLine = Line;
  StateChanged();
  if (DebugEditorLink().SetCurrentLine) DebugEditorLink().SetCurrentLine(Line);
}

void TDebugger::PushStepLayer(const TDebugProcedure& P) {
  StepStack.push_back(P);
  StateChanged();
}

bool TDebugger::IsOnStepStack(const TDebugProcedure& P) const {
  return std::any_of(StepStack.begin(), StepStack.end(), [&](const TDebugProcedure& E) { return SameProcedure(E, P); });
}

void TDebugger::PopStepLayersTo(const TDebugProcedure& P) {
  // Without this test a procedure that is not on the stack would empty it.
  if (!IsOnStepStack(P)) return;
  StateChanged();
  while (!StepStack.empty()) {
    // The match itself is removed too: with A, B, C on the stack, popping to B leaves only A. The
    // search runs from the top, so for a procedure listed twice the later entry ends it.
    const bool Match = SameProcedure(StepStack.back(), P);
    StepStack.pop_back();
    if (Match) return;
  }
}

void TDebugger::SetCurrentLineOf(const TDebugProcedure& P, int Line) {
  TQXProcSrcCode* S = FindProc(P);
  // A line outside the source leaves the current line as it was, while a blank line inside it
  // clears the stop.
  if (!S || Line < 0 || size_t(Line) >= S->Lines.size()) return;
  SetCurrentLine(BlankLine(S, Line) ? -1 : Line);
}

void TDebugger::ShowUnlessSelected(const TDebugProcedure& P) {
  TDebugProcedure Selected;
  // The selection is compared with StepTarget and not with P, so callers make P the step target
  // before they call this.
  if (SelectedProcedure(Selected) && SameProcedure(Selected, StepTarget)) return;
  if (DebugEditorLink().ShowProcedure) DebugEditorLink().ShowProcedure(P.Form, P.Kind, P.Proc);
}

void TDebugger::ResetStackToEntry() {
  // Popping removes the entry procedure along with everything above it, so it is pushed again and
  // becomes the top layer.
  PopStepLayersTo(EntryProcedure);
  PushStepLayer(EntryProcedure);
}

void TDebugger::StateChanged() { qxhost::DebugStateChanged(); }

int TDebugger::QuietBelow(const TDebugProcedure& P, const TQXProcSrcCode* Code) const {
  // Without the program editor every line goes on at once.
  if (!EditorExists()) return std::numeric_limits<uint16_t>::max();
  // A stop, a step or a pending command looks at every line.
  if (!Code || Paused || Stepping || StepIn || AbortRequested || FCurrentLine >= 0 || StepTarget.Empty()) return 0;
  // The step target's own lines change nothing until its last one; a
  // procedure the debugger does not follow changes nothing at all; a return to
  // the entry procedure or one on the step stack moves the target.
  if (!SameProcedure(P, StepTarget) && (SameProcedure(P, EntryProcedure) || IsOnStepStack(P))) return 0;
  const int Last = int(Code->Lines.size()) - 1;
  int Below = Last;
  for (int32_t B : Code->Breakpoints) Below = std::min(Below, int(B));
  // A loop that ends the entry procedure: its ENDDO ends the target and the
  // jump back makes the same procedure the target again, which changes nothing
  // unless watch values would be cleared; the procedure's real end is the line
  // the engine reports after the source.
  if (Below == Last && Last > 0 && !IsBreakpoint(Code, Last) && EndsLoop(Code->Lines[size_t(Last)]) &&
      SameProcedure(P, StepTarget) && SameProcedure(P, EntryProcedure) && StepStack.size() == 1 &&
      SameProcedure(StepStack[0], P) && WatchValuesCleared())
    return Last + 1;
  // A record without lines gives Last = -1; the result is raised to 0, which lets no line pass.
  return std::max(Below, 0);
}

bool TDebugger::DebugLineHook(const std::string& Form, char Kind, const std::string& Proc, int Line, int* QuietBelow) {
  // Zero is the cautious answer, meaning that every line is reported; it stands if an exception
  // leaves before Finish.
  if (QuietBelow) *QuietBelow = 0;
  if (!EditorExists()) {
    if (QuietBelow) *QuietBelow = this->QuietBelow({}, nullptr);
    return true;
  }
  const TDebugProcedure P{Form, Kind, Proc};
  // Lines let pass earlier are reported again once this line changed the
  // state (the step target and stack count their own changes), and the
  // answer is given for the state the line leaves.
  struct TAfter {
    TDebugger& D;
    const TDebugProcedure& P;
    int* Quiet;
    // These copies are taken when After is made, before the line changes anything. D has to stay
    // declared ahead of them because their initializers read it.
    const bool Stepping = D.Stepping, StepIn = D.StepIn, Paused = D.Paused, Abort = D.AbortRequested;
    const int Line = D.FCurrentLine;
    bool Done = false;
    void Changes() const {
      if (Stepping != D.Stepping || StepIn != D.StepIn || Paused != D.Paused || Abort != D.AbortRequested ||
          Line != D.FCurrentLine)
        StateChanged();
    }
    void Finish(TQXProcSrcCode* Code) {
      Done = true;
      // Changes are announced before the new limit is worked out, so the announcement does not
      // withdraw the answer just given.
      Changes();
      if (Quiet) *Quiet = D.QuietBelow(P, Code);
    }
    ~TAfter() {
      // Reached without Finish only when an exception leaves the hook; the change of state is
      // still announced then.
      if (!Done) Changes();
    }
  } After{*this, P, QuietBelow};
  bool Result = true;
  TQXProcSrcCode* Code = nullptr;
  try {
    // An abort counts only if it is asked for while this line is handled, that is, during its
    // pause. The copy in After was taken earlier, so this reset counts as a change as well.
    AbortRequested = false;
    Code = FindProc(P);
    if (BlankLine(Code, Line)) {
      ClosingSteps(P, Line, Result);
      // The record is looked up again because messages are handled during a pause and may have
      // changed the procedure list. An aborted run passes nullptr, which gives a limit of 0.
      After.Finish(Result ? FindProc(P) : nullptr);
      return Result;
    }
    // Picks the one case that fits the line and only marks a stop by setting the current line; the
    // waiting is done later in ClosingSteps. The order counts: a breakpoint wins over the stepping
    // cases, and a known procedure is tested before a step into a new one.
    auto Decide = [&] {
      // No target means that a new run of procedures begins, and its first line that is not blank
      // names both the target and the entry procedure.
      if (StepTarget.Empty()) {
        StepTarget = P;
        EntryProcedure = P;
        StateChanged();
        PushStepLayer(P);
        // A step into given on the last line of the previous run is still pending here, so this
        // procedure stops at its first line. Stepping was cleared when that run ended and is set
        // again.
        if (StepIn) {
          Stepping = true;
          SetCurrentLineOf(P, Line);
          if (DebugEditorLink().ShowProcedure) DebugEditorLink().ShowProcedure(Form, Kind, Proc);
          return;
        }
      }
      if (IsBreakpoint(Code, Line)) {
        SetCurrentLineOf(P, Line);
        Stepping = true;
        StepIn = false;
        if (SameProcedure(P, StepTarget)) {
          ShowUnlessSelected(P);
          return;
        }
        // A breakpoint in another procedure makes that one the target. The stack then follows:
        // back to the entry, back to a caller, or one layer deeper.
        StepTarget = P;
        StateChanged();
        if (SameProcedure(P, EntryProcedure))
          ResetStackToEntry();
        else if (IsOnStepStack(P))
          PopStepLayersTo(P);
        else
          PushStepLayer(P);
        ShowUnlessSelected(P);
        return;
      }
      if (SameProcedure(P, StepTarget)) {
        if (Stepping) {
          SetCurrentLineOf(P, Line);
          ShowUnlessSelected(P);
        }
        // The target reached another line of its own without a new procedure being entered, so a
        // pending step into ends here and has acted as a step over.
        StepIn = false;
        return;
      }
      if (SameProcedure(P, EntryProcedure)) {
        ResetStackToEntry();
        StepTarget = EntryProcedure;
        StateChanged();
        if (Stepping) {
          SetCurrentLineOf(P, Line);
          if (DebugEditorLink().ShowProcedure)
            DebugEditorLink().ShowProcedure(EntryProcedure.Form, EntryProcedure.Kind, EntryProcedure.Proc);
        }
        return;
      }
      // Control has come back to a procedure that was stepped through earlier. It becomes the
      // target again, and its layer is removed together with those above it.
      if (IsOnStepStack(P)) {
        if (Stepping) SetCurrentLineOf(P, Line);
        StepTarget = P;
        StateChanged();
        PopStepLayersTo(P);
        ShowUnlessSelected(P);
        StepIn = false;
        return;
      }
      // A procedure that is neither the target nor on the stack is followed only on a step into.
      // On a step over it falls through without a stop, and Stepping stays set for the target's
      // next line.
      if (StepIn) {
        StepTarget = P;
        PushStepLayer(P);
        SetCurrentLineOf(P, Line);
        ShowUnlessSelected(P);
        StepIn = false;
        return;
      }
      StepIn = false;
    };
    Decide();
  } catch (...) {
    // The closing steps run after a failure too, so a stop already marked is still shown and its
    // colour removed before the exception goes on.
    ClosingSteps(P, Line, Result);
    throw;
  }
  ClosingSteps(P, Line, Result);
  After.Finish(Result ? FindProc(P) : nullptr);
  return Result;
}

void TDebugger::ClosingSteps(const TDebugProcedure& P, int Line, bool& Result) {
  // Kept in a local because the command that resumes sets FCurrentLine to -1, while the line's
  // colour still has to be restored afterwards.
  const int StopLine = FCurrentLine;
  if (StopLine >= 0) {
    Colour(StopLine, clBlue);
    if (DebugEditorLink().ScrollToLine) DebugEditorLink().ScrollToLine(StopLine);
    if (!Paused) {
      // Set before the watches are evaluated, so a line reported from inside an expression does
      // not start a second PauseLoop.
      Paused = true;
      EvaluateWatchesAtStop(P.Form);
      PauseLoop();
    }
  }
  // A stop while a pause runs already (a line run from inside the pause)
  // waits here until a command resumes.
  while (FCurrentLine >= 0 && Application && !Application->Terminated()) Application->HandleMessage();
  // Only a stop or a line of the step target itself needs its record.
  const bool OfTarget = !StepTarget.Empty() && SameProcedure(P, StepTarget);
  if (!StepTarget.Empty() && (StopLine >= 0 || OfTarget)) {
    if (TQXProcSrcCode* S =
            OfTarget ? FindProc(P) : ProcManager().GetProc(StepTarget.Form, StepTarget.Kind, StepTarget.Proc)) {
      if (StopLine >= 0) {
        // The stop colour is removed first and green is put back if the line is a breakpoint now,
        // which takes in toggles made during the pause.
        Colour(StopLine, clNone);
        if (IsBreakpoint(S, StopLine)) Colour(StopLine, clGreen);
      }
      // The step target's own last line ends it (the engine also reports the
      // lines it adds after a procedure's source).
      if (OfTarget && Line >= int(S->Lines.size()) - 1) {
        PopStepLayersTo(StepTarget);
        if (StepStack.empty()) {
          Stepping = false;
          StepTarget = {};
          StateChanged();
          ClearWatchValues();
        }
      }
    }
  }
  // Read after the waiting is over, since Abort sets it during the pause.
  if (AbortRequested) Result = false;
}

void TDebugger::PauseLoop() {
  TForm* Editor = DebugEditorLink().Editor ? DebugEditorLink().Editor() : nullptr;
  TWatchForm* Watch = WatchWindow();
  try {
    if (Screen)
      for (int i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* F = Screen->CustomForms(i);
        // Forms that are already disabled are passed over, so ReenableWindows does not enable a
        // window that was disabled before the pause.
        if (!F || F->Parent() || F == Editor || F == Watch || !F->Visible() || !F->Enabled()) continue;
        F->SetEnabled(false);
        FDisabled.push_back(F);
      }
    if (Editor) {
      Editor->Show();
      Editor->SetEnabled(true);
    }
    if (Watch) Watch->SetEnabled(true);
    while (Paused && Application && !Application->Terminated()) Application->HandleMessage();
  } catch (...) {
    ReenableWindows();
    throw;
  }
  ReenableWindows();
}

void TDebugger::ReenableWindows() {
  while (!FDisabled.empty()) {
    TCustomForm* F = FDisabled.back();
    // Taken off the list before use, so the list shrinks even if enabling fails. The pointer is
    // only compared until a live form matches it, as the window may have been freed during the
    // pause.
    FDisabled.pop_back();
    // Only a window that still exists.
    if (!Screen) continue;
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
      if (Screen->CustomForms(i) == F) {
        F->SetEnabled(true);
        break;
      }
  }
}

void TDebugger::ResetEditorFields() {
  Stepping = StepIn = Paused = AbortRequested = false;
  // Set directly and not through SetCurrentLine, so no editor is called while one is being
  // replaced. The step target and the step stack are left alone.
  FCurrentLine = -1;
  StateChanged();
}

void TDebugger::Run() {
  StateChanged();
  Stepping = false;
  // Both waits have to be released: -1 ends the one in ClosingSteps and Paused = false ends
  // PauseLoop. The run goes on once this handler has returned.
  SetCurrentLine(-1);
  Paused = false;
  if (WatchWindow()) RefreshWatches();
}

void TDebugger::StepOver() {
  StateChanged();
  Stepping = true;
  // Outside a pause only the wish is noted, and the next line of the step target stops.
  if (!Paused) return;
  SetCurrentLine(-1);
  Paused = false;
  if (WatchWindow()) RefreshWatches();
}

void TDebugger::StepInto() {
  StateChanged();
  Stepping = true;
  if (!Paused) {
    // With nothing stopped there is no call to enter, so the command acts like StepOver.
    StepIn = false;
    return;
  }
  SetCurrentLine(-1);
  StepIn = true;
  Paused = false;
  if (WatchWindow()) RefreshWatches();
}

void TDebugger::ToggleBreakpoint() {
  TDebugEditorLink& L = DebugEditorLink();
  TDebugProcedure Selected;
  if (!L.TextFocused || !L.TextFocused() || !SelectedProcedure(Selected)) return;
  TQXProcSrcCode* S = ProcManager().GetProc(Selected.Form, Selected.Kind, Selected.Proc);
  if (!S) return;
  // The form is marked as modified before the caret line is known, so this happens even if no
  // breakpoint is changed.
  SetFormModified(Selected.Form, Selected.Kind);
  const int Line = L.CaretLine ? L.CaretLine() : -1;
  if (Line < 0) return;
  StateChanged();
  // Breakpoints are line indexes from 0, like those the hook gets. A line is added only when it is
  // not found, so toggling makes no duplicates.
  auto At = std::find(S->Breakpoints.begin(), S->Breakpoints.end(), Line);
  if (At == S->Breakpoints.end()) {
    S->Breakpoints.push_back(Line);
    Colour(Line, clGreen);
  } else {
    S->Breakpoints.erase(At);
    Colour(Line, clNone);
  }
}

void TDebugger::ClearBreakpoints() {
  TDebugEditorLink& L = DebugEditorLink();
  TDebugProcedure Selected;
  if (SelectedProcedure(Selected))
    if (TQXProcSrcCode* S = ProcManager().GetProc(Selected.Form, Selected.Kind, Selected.Proc)) {
      S->Breakpoints.clear();
      StateChanged();
    }
  // The colours go even when no procedure is selected, while breakpoints are removed only from the
  // selected one.
  if (L.ClearLineColours) L.ClearLineColours();
}

void TDebugger::Watch() {
  TWatchForm* W = WatchWindow();
  if (!W) W = MakeWatchWindow();
  RefreshWatches();
  W->Show();
}

void TDebugger::Abort() {
  StateChanged();
  AbortRequested = true;
  SetCurrentLine(-1);
  ClearWatchValues();
  Paused = false;
}

void TDebugger::Use() { ShowDotPrompt(); }

void TDebugger::ClearWatchValues() {
  if (TWatchForm* W = WatchWindow())
    for (int r = 1; r < W->StringGrid->RowCount(); ++r) W->StringGrid->SetCells(1, r, ProcEditText(32, "No Value"));
}

void TDebugger::EvaluateWatchesAtStop(const std::string& Form) {
  TWatchForm* W = WatchWindow();
  if (!W) return;
  // One macro object, made for the form of the stopped line, evaluates all rows in turn.
  qxhost::TQXMacroObject Macro(Form, W);
  for (int r = 1; r < W->StringGrid->RowCount(); ++r) {
    const std::string Expression = W->StringGrid->Cells(0, r);
    std::string Value;
    if (!Expression.empty()) {
      Macro.SetSource(Expression);
      Macro.ExecuteWatch();
      // Result types U and F show the "No Value" text; a row with an empty expression gets an
      // empty value.
      Value = Macro.ResultType == 'U' || Macro.ResultType == 'F' ? ProcEditText(32, "No Value") : Macro.ResultText;
    }
    W->StringGrid->SetCells(1, r, Value);
  }
}

void TDebugger::RefreshWatches() {
  TWatchForm* W = WatchWindow();
  if (!W) return;
  TDebugProcedure Selected;
  // The link is asked directly because a selected form node is enough here; the SelectedProcedure
  // helper would refuse it.
  if (DebugEditorLink().SelectedProcedure && DebugEditorLink().SelectedProcedure(Selected))
    W->SetFormName(Selected.Form);
  W->EvaluateRows(ProcManager().WatchNames());
}

// Called for changes between design and run, in phases. A normal run frees the editor in phase 0;
// a debug run replaces it in phase 1 or makes one if there is none; going back to design replaces
// an editor that was made for debugging.
void DebugStateChange(uint8_t OldState, uint8_t NewState, int Phase) {
  TDebugEditorLink& L = DebugEditorLink();
  const bool DebugRun = qxfw::IsTestRun();
  if (EditorExists()) {
    if (Phase == 0 && OldState == qxfw::ssDesign && NewState == qxfw::ssRun && !DebugRun) {
      if (L.Free) L.Free();
    } else if (Phase == 1) {
      const bool MadeInDebugRun = L.CreatedInDebugRun && L.CreatedInDebugRun();
      if (DebugRun || (MadeInDebugRun && OldState == qxfw::ssRun && NewState == qxfw::ssDesign)) {
        // The selection is read before the editor is freed, since it lives there, and is shown
        // again in the new one. A form node has no procedure, so Init is used.
        TDebugProcedure Selected;
        const bool Has = L.SelectedProcedure && L.SelectedProcedure(Selected);
        if (Has && Selected.Proc.empty()) Selected.Proc = "Init";
        if (L.Free) L.Free();
        Debugger().ResetEditorFields();
        if (L.Create) L.Create(DebugRun);
        if (Has && L.ShowProcedure) L.ShowProcedure(Selected.Form, Selected.Kind, Selected.Proc);
      }
      // Windows still disabled by a pause become usable again once the state is no longer a debug
      // run.
      if (!DebugRun) Debugger().ReenableWindows();
      if (NewState == qxfw::ssDesign)
        SaveWatchList();
      else
        LoadWatchList();
    }
    // Breakpoints of all forms are written on the way back to design, before phase 1 may replace
    // the editor.
    if (Phase == 0 && OldState == qxfw::ssRun && NewState == qxfw::ssDesign)
      for (const auto& List : ProcManager().GetFormLists()) WriteBreakpointSection(List->FormName, List->Kind);
  } else if (DebugRun && L.Create) {
    Debugger().ResetEditorFields();
    L.Create(true);
    if (L.ShowProcedure) L.ShowProcedure("Main", 'V', "Init");
  }
  // Done on each call, and only after the watch list has been saved or loaded above.
  FreeWatchWindow();
}

} // namespace qxshell
