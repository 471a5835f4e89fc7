// The program editor's text control.
#include "shell/procrichedit.h"

#include <algorithm>
#include <memory>

#include "host/qxmessages.h"
#include "host/qxmacobj.h"
#include "objinsp/proplbox.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxhelp.h"
#include "qxfw/qxutils.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/proceditor.h"
#include "ui/grids.h"

namespace qxshell {

namespace {

// Extends a colouring rich edit into the program editor's text control, with key handling, value
// hints, find and replace, and drops. WndProc is the entry: key presses pass through KeyDownFirst
// before the base class acts, so the caret is still where the key found it, and the status bar is
// updated afterwards. During a test run mouse moves work out a hint text, which a timer then
// shows. Both search dialogs share one search text and one set of options and end in Search.
// Positions are character offsets into the whole text, turned into lines by edit messages.
bool IdentifierChar(char C) {
  const uint8_t U = uint8_t(C);
  return (U >= 'A' && U <= 'Z') || (U >= 'a' && U <= 'z') || (U >= '0' && U <= '9') || U == '_';
}

std::string LowerIf(const std::string& S, bool MatchCase) { return MatchCase ? S : LowerCase(S); }

// The start and the end of the text count as word borders, and the tests on them come first so
// that no character outside the text is read.
bool WholeWordAt(const std::string& Text, size_t At, size_t Length) {
  return (At == 0 || !IdentifierChar(Text[At - 1])) &&
         (At + Length >= Text.size() || !IdentifierChar(Text[At + Length]));
}

// Every occurrence's start within [From, To), in order.
std::vector<int> Occurrences(const std::string& Text, const std::string& What, int From, int To, TFindOptions O) {
  std::vector<int> Out;
  if (What.empty()) return Out;
  const std::string T = LowerIf(Text, O.Contains(frMatchCase)), W = LowerIf(What, O.Contains(frMatchCase));
  // The search goes on one character after each hit, so overlapping hits are listed too: "aa" in
  // "aaa" gives 0 and 1. A hit has to end at or before To, not merely start there.
  for (size_t At = T.find(W, size_t(std::max(0, From))); At != std::string::npos && int(At + W.size()) <= To;
       At = T.find(W, At + 1))
    if (!O.Contains(frWholeWord) || WholeWordAt(T, At, W.size())) Out.push_back(int(At));
  return Out;
}

} // namespace

TQXProcRichEdit::TQXProcRichEdit(TComponent* AOwner) : qxeditor::TColorRichEdit(AOwner) {
  SetWantTabs(true);
  Font()->SetName("MS Sans Serif");
  Font()->SetSize(10);
  Font()->SetStyle(TFontStyles{fsBold});
  // The dialogs, the hint window and the timer are owned by this control, which frees them as
  // their owner; the destructor therefore has nothing to do.
  FFindDialog = new TFindDialog(this);
  FFindDialog->OnFind = TNotifyEvent::Bind<&TQXProcRichEdit::DialogFind>(this);
  FReplaceDialog = new TReplaceDialog(this);
  FReplaceDialog->OnFind = TNotifyEvent::Bind<&TQXProcRichEdit::DialogFind>(this);
  FReplaceDialog->OnReplace = TNotifyEvent::Bind<&TQXProcRichEdit::DialogReplace>(this);
  FHintWindow = new THintWindow(this);
  FHintWindow->SetColor(clInfoBk);
  FHintTimer = new TTimer(this);
  FHintTimer->SetInterval(500);
  // The timer rests until the mouse moves over the text in a test run.
  FHintTimer->SetEnabled(false);
  FHintTimer->OnTimer = TNotifyEvent::Bind<&TQXProcRichEdit::HintTimer>(this);
}

TQXProcRichEdit::~TQXProcRichEdit() = default;

// Null when the control sits in something other than the program editor, so callers test the
// result.
TProcEditor* TQXProcRichEdit::EditorOwner() const { return dynamic_cast<TProcEditor*>(Owner()); }

void TQXProcRichEdit::ShowCaretPosition() {
  TProcEditor* E = EditorOwner();
  if (!E || !E->StatusBar1) return;
  const int Line = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
  // The column is the distance from the line's first character. With the caret at 45 on line index
  // 2 that starts at 40, the panel shows "3: 6", both counted from 1.
  const int Column = SelStart() - int(Perform(EM_LINEINDEX, WPARAM(Line), 0));
  E->StatusBar1->Panels()->Items(0)->SetText("   " + std::to_string(Line + 1) + ": " + std::to_string(Column + 1));
}

void TQXProcRichEdit::ShiftBreakpoints(uint16_t Key) {
  TProcEditor* E = EditorOwner();
  TQXProcSrcCode* P = E ? E->SelectedProcedure() : nullptr;
  if (!P) return;
  const int Caret = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
  const int Column = SelStart() - int(Perform(EM_LINEINDEX, WPARAM(Caret), 0));
  // Backspace joins lines only in the first column, below the first line and with nothing
  // selected; elsewhere it removes text within the line or the selection.
  const bool Join = Key == VK_BACK && Column == 0 && Caret > 0 && SelLength() == 0;
  if (Key != VK_RETURN && !Join) return;
  qxhost::DebugStateChanged();
  for (int32_t& B : P->Breakpoints) {
    if (B > Caret)
      B += Key == VK_RETURN ? 1 : -1;
    else if (B == Caret && Join)
      B = Caret - 1;
  }
}

void TQXProcRichEdit::KeyDownFirst(TMessage& M) {
  const uint16_t Key = uint16_t(M.WParam);
  const TShiftState Shift = CurrentKeyboardState();
  TProcEditor* E = EditorOwner();
  if (E && Key == VK_INSERT && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl)) {
    TStatusPanel* Mode = E->StatusBar1->Panels()->Items(2);
    const std::string Overwrite = qxfw::MsgText(kProcEditSection, 51);
    // Switches the panel between the two texts. An empty panel gets text 1, as does one that shows
    // text 51 already.
    Mode->SetText(Mode->Text() != Overwrite && !Mode->Text().empty() ? Overwrite : qxfw::MsgText(kProcEditSection, 1));
  }
  // F1: the word at the caret in the help file.
  if (E && Key == VK_F1) {
    const int Line = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
    const int Column = SelStart() - int(Perform(EM_LINEINDEX, WPARAM(Line), 0));
    // Column counts from 0 and the word lookup is given a position counted from 1.
    const std::string Word = qxfw::WordAtPosition(Lines()->Get(Line), Column + 1);
    if (!Word.empty()) qxfw::ShowHelpKeyword(Word);
  }
  if (E && Key == 'Y' && Shift.Contains(ssCtrl) && !qxfw::IsTestRun()) {
    const int Line = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
    if (Line >= 0 && Line < LineCount()) Lines()->Delete(Line);
  }
  if (qxfw::IsTestRun()) {
    // During a test run the text must not change, because the lines being executed are those
    // shown. Each key press sets the state again, so editing comes back with the first key after
    // the run.
    SetReadOnly(true);
  } else {
    SetReadOnly(false);
    ShiftBreakpoints(Key);
  }
}

// Lets the control insert the line break and then indents the new line like the one above.
// Painting is off meanwhile so that the caret's two steps do not flicker, and it has to be
// switched on again on both ways out, or the control would stay frozen on screen.
void TQXProcRichEdit::AutoIndentEnter(TMessage& M) {
  Perform(WM_SETREDRAW, 0, 0);
  const int Before = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
  try {
    qxeditor::TColorRichEdit::WndProc(M);
    const int After = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
    // Indent only when the caret really went one line down; if the control refused the break,
    // nothing is inserted.
    if (After == Before + 1) {
      const std::string Prev = Lines()->Get(Before);
      size_t N = 0;
      while (N < Prev.size() && uint8_t(Prev[N]) <= ' ') ++N;
      // Each leading blank or control character counts as one space, so a line starting with four
      // spaces gives four on the next.
      if (N > 0) SetSelText(std::string(N, ' '));
    }
  } catch (...) {
    Perform(WM_SETREDRAW, 1, 0);
    Invalidate();
    throw;
  }
  Perform(WM_SETREDRAW, 1, 0);
  Invalidate();
}

void TQXProcRichEdit::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_KEYDOWN:
      KeyDownFirst(M);
      qxeditor::TColorRichEdit::WndProc(M);
      ShowCaretPosition();
      return;
    case WM_CHAR:
      // Enter is handled here and not at key down, because the line break is inserted by the
      // character message.
      if (M.WParam == '\r' && !ReadOnly()) {
        FLastKey = '\r';
        FLastKeyLine = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
        AutoIndentEnter(M);
        return;
      }
      // Read-only text swallows printable characters, Enter and Backspace. Other control
      // characters still reach the control.
      if (ReadOnly() && (M.WParam == '\r' || M.WParam >= ' ' || M.WParam == VK_BACK)) {
        Invalidate(); // the control still repaints
        return;
      }
      break;
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_LBUTTONDOWN:
      qxeditor::TColorRichEdit::WndProc(M);
      ShowCaretPosition();
      return;
    case WM_MOUSEMOVE:
      qxeditor::TColorRichEdit::WndProc(M);
      // The signed casts keep coordinates left of or above the control negative, which
      // ValueHintMove tests for. Hints need a current line, so the program has to be stopped
      // somewhere.
      if (qxfw::IsTestRun() && CurrentLine >= 0) ValueHintMove(int16_t(LOWORD(M.LParam)), int16_t(HIWORD(M.LParam)));
      return;
    default: break;
  }
  qxeditor::TColorRichEdit::WndProc(M);
}

// ---- Value hints ------------------------------------------------------------

std::string TQXProcRichEdit::ExpressionAt(const std::string& Line, int Column) {
  if (Column < 0 || Column >= int(Line.size())) return "";
  if (!IdentifierChar(Line[size_t(Column)])) return "";
  int From = Column;
  for (;;) {
    if (From > 0 && (IdentifierChar(Line[size_t(From - 1)]) || Line[size_t(From - 1)] == '.')) {
      --From;
    } else if (From > 1 && Line[size_t(From - 1)] == '>' && Line[size_t(From - 2)] == '-') {
      From -= 2;
    } else {
      break;
    }
  }
  int To = Column + 1;
  while (To < int(Line.size()) && IdentifierChar(Line[size_t(To)])) ++To;
  return Line.substr(size_t(From), size_t(To - From));
}

std::string TQXProcRichEdit::ValueHintText(const std::string& Expression) {
  if (Expression.empty()) return "";
  std::string Form;
  char Kind = 'V';
  // The selected form gives the expression its context; without an editor the form name stays
  // empty and the kind 'V'.
  if (TProcEditor* E = EditorOwner()) E->SelectedForm(Form, Kind);
  auto Macro = std::make_unique<qxhost::TQXMacroObject>(Form, this);
  Macro->SetSource(Expression);
  bool Ok = false;
  try {
    Ok = Macro->ExecuteWatch();
  } catch (const Exception&) { Ok = false; }
  const uint8_t Type = uint8_t(std::toupper(Macro->ResultType));
  // A failed evaluation and the result types that carry no value to show all end in the same
  // message text beside the expression.
  if (!Ok || Type == 'U' || Type == 'F' || Type == 0) return Expression + " : " + qxfw::MsgText(kProcEditSection, 2);
  const std::string Value = TrimRight(Macro->ResultText);
  if (Type == 'C') return Expression + " = \"" + Value + "\"";
  return Expression + " = " + Value;
}

void TQXProcRichEdit::ValueHintMove(int X, int Y) {
  // Off and on again restarts the interval, so the hint appears only after the mouse has rested.
  FHintTimer->SetEnabled(false);
  FHintTimer->SetEnabled(true);
  if (X < 0 || Y < 0 || X >= ClientWidth() || Y >= ClientHeight()) {
    FHintShown = false;
    FHintTimer->SetEnabled(false);
    FHintText.clear();
    FHintWindow->ReleaseHandle();
    return;
  }
  TPoint P{X, Y};
  const int Char = int(Perform(EM_CHARFROMPOS, 0, LPARAM(&P)));
  std::string Expression;
  // A selection takes precedence over the word under the mouse: the whole selected text is
  // evaluated, and only while the mouse is over it.
  if (SelLength() > 0) {
    if (Char < SelStart() || Char > SelStart() + SelLength()) {
      FHintText.clear();
      FHintWindow->ReleaseHandle();
      return;
    }
    Expression = SelText();
  } else {
    const int Line = int(Perform(EM_LINEFROMCHAR, WPARAM(Char), 0));
    Expression = ExpressionAt(Lines()->Get(Line), Char - int(Perform(EM_LINEINDEX, WPARAM(Line), 0)));
  }
  FHintText = ValueHintText(Expression);
  if (FHintText.empty()) {
    FHintWindow->ReleaseHandle();
    return;
  }
  const TPoint At = ClientToScreen(TPoint{X, Y});
  FHintRect = FHintWindow->CalcHintRect(ClientWidth(), FHintText, nullptr);
  // The rectangle comes back sized for the text; it is moved slightly right of and below the
  // mouse, in screen coordinates, so the pointer does not cover the value.
  FHintRect = TRect{At.X + 10, At.Y + 5, At.X + 10 + FHintRect.Width(), At.Y + 5 + FHintRect.Height()};
}

void TQXProcRichEdit::HintTimer(TObject*) {
  if (FHintText.empty()) {
    FHintWindow->ReleaseHandle();
    FHintTimer->SetEnabled(false);
    return;
  }
  // The text and rectangle were prepared by the last mouse move; the timer only brings them up.
  FHintWindow->ActivateHint(FHintRect, FHintText);
  if (FHintText != FLastHintText) {
    FLastHintText = FHintText;
    FHintShown = true;
    FHintTimer->SetEnabled(false);
  }
}

// ---- Find and replace -------------------------------------------------------

void TQXProcRichEdit::ShowFindDialog(bool Replace) {
  TFindDialog* D = Replace ? FReplaceDialog : FFindDialog;
  D->FindText = FSearchText;
  D->Options = FSearchOptions;
  D->Execute();
}

// Selects the next hit and returns true, or leaves the selection alone. Searching down starts
// behind the selection, so a repeated find moves on: in "abcabc" with the first "abc" selected,
// the hit is at 3. With FirstOfReplace it starts at the selection's beginning and finds 0, so that
// a hit already selected is the one replaced.
bool TQXProcRichEdit::Search(const std::string& What, TFindOptions O, bool FirstOfReplace, bool Message) {
  const std::string& T = Text();
  const int S = SelStart(), E = S + SelLength();
  int Found = -1;
  if (O.Contains(frDown)) {
    auto All = Occurrences(T, What, FirstOfReplace ? S : E, int(T.size()), O);
    if (!All.empty()) Found = All.front();
  } else {
    const int From = FirstOfReplace ? SelLength() : 0, To = FirstOfReplace ? E : S;
    auto All = Occurrences(T, What, From, To, O);
    if (!All.empty()) Found = All.back();
  }
  if (Found < 0) {
    if (Message) qxfw::ShowWarning("The search string \"" + What + "\" not found!");
    return false;
  }
  SetSelStart(Found);
  SetSelLength(int(What.size()));
  return true;
}

// Keeps the dialog from covering the hit. The 150 stands for the height the dialog is taken to
// need.
void TQXProcRichEdit::MoveDialogClear(TFindDialog* D) {
  const int Line = int(Perform(EM_LINEFROMCHAR, WPARAM(SelStart()), 0));
  TRect R = LineRect(Line, false);
  TPoint A, B;
  Perform(EM_POSFROMCHAR, WPARAM(&A), SelStart());
  Perform(EM_POSFROMCHAR, WPARAM(&B), SelStart() + SelLength());
  TPoint TopLeft = ClientToScreen(TPoint{A.X, R.Top}), BottomRight = ClientToScreen(TPoint{B.X, R.Bottom});
  // The dialog goes below the selection, or above it near the screen's bottom.
  D->Left = TopLeft.X;
  D->Top = BottomRight.Y + 5;
  if (Screen && D->Top + 150 > Screen->Height()) D->Top = TopLeft.Y - 150 - 5;
}

// Serves both dialogs. The text and options are remembered so that the next dialog opened starts
// with them.
void TQXProcRichEdit::DialogFind(TObject* Sender) {
  auto* D = static_cast<TFindDialog*>(Sender);
  FLastWasReplace = D == FReplaceDialog;
  FSearchOptions = D->Options;
  FSearchText = D->FindText;
  if (Search(FSearchText, FSearchOptions, false, true)) MoveDialogClear(D);
}

void TQXProcRichEdit::DialogReplace(TObject*) {
  TReplaceDialog* D = FReplaceDialog;
  FLastWasReplace = true;
  FSearchOptions = D->Options;
  FSearchText = D->FindText;
  // A warning appears only if there is no hit at all; running out of further hits after a
  // replacement is the normal end and stays silent.
  if (!Search(FSearchText, FSearchOptions, true, true)) return;
  MoveDialogClear(D);
  do {
    SetSelText(D->ReplaceText);
    // When searching down, the next search starts behind the inserted text, so replacing "a" with
    // "aa" does not find its own result again.
    if (!Search(FSearchText, FSearchOptions, false, false)) break;
    MoveDialogClear(D);
  } while (D->Options.Contains(frReplaceAll));
}

// ---- Drops ------------------------------------------------------------------

void TQXProcRichEdit::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = dynamic_cast<TStringGrid*>(Source) != nullptr || dynamic_cast<qxinsp::TEditPanel*>(Source) != nullptr;
  if (!Accept) return;
  if (CanFocus() && !Focused()) SetFocus();
  TPoint P{X, Y};
  // The caret follows the mouse while dragging, which shows where the text would go.
  SetSelStart(int(Perform(EM_CHARFROMPOS, 0, LPARAM(&P))));
  SetSelLength(0);
  (void)State;
}

// The inspector's property reference (while it is visible) or the grid's
// current cell goes in at the drop point directly: the clipboard keeps what it
// held, in every format.
void TQXProcRichEdit::DragDrop(TObject* Source, int X, int Y) {
  if (ReadOnly()) return;
  std::string Dropped;
  if (dynamic_cast<qxinsp::TEditPanel*>(Source)) {
    const auto& Reference = qxfw::SystemHooks().InspectorPropertyReference;
    // Without a visible inspector there is no reference to insert, and the text stays as it was.
    if (!Reference || !Reference(Dropped)) return;
  } else if (auto* Grid = dynamic_cast<TStringGrid*>(Source)) {
    Dropped = Grid->Cells(Grid->Col(), Grid->Row());
  } else {
    return;
  }
  TPoint P{X, Y};
  SetSelStart(int(Perform(EM_CHARFROMPOS, 0, LPARAM(&P))));
  SetSelLength(0);
  // The 1 makes the insertion undoable. With the selection emptied above, nothing is overwritten.
  Perform(EM_REPLACESEL, 1, LPARAM(Dropped.c_str()));
}

QX_BEGIN_CLASS(TQXProcRichEdit, "QXProcRichEdit")
QX_END_CLASS(TQXProcRichEdit)

} // namespace qxshell
