/*
 * Turns calls for messages, confirmations, errors and passwords into a TDialogRequest and sends it
 * through Present, which picks the test hook, the presenter or stderr, in that order. The
 * TDialogAnswer that comes back is reduced to a bool or a modal result. A showAgain reference
 * works both ways: the check box is offered only while it is true, and ticking the box turns it
 * false. Presenter, hook and quit procedure are function-local statics that stay empty until they
 * are set.
 */
#include "qxfw/qxdialogs.h"

#include <cstdio>

#include "qxfw/qxmsgman.h"
#include "rtl/classes.h"

namespace qxfw {

namespace {

TDialogPresenter& Presenter() {
  static TDialogPresenter p;
  return p;
}

TDialogPresenter& TestHook() {
  static TDialogPresenter h;
  return h;
}

std::string Msg101(int id, const char* fallback) {
  try {
    return MsgText(101, id);
  } catch (...) { return fallback; }
}

// Takes the request by value because it fills in a missing title, which hook and presenter then
// both receive.
TDialogAnswer Present(TDialogRequest r) {
  if (r.title.empty()) r.title = DefaultDialogTitle(r.iconKind);
  if (TestHook()) return TestHook()(r);
  if (Presenter()) return Presenter()(r);
  std::fprintf(stderr, "%s: %s\n", r.title.c_str(), r.text.c_str());
  TDialogAnswer a;
  // With nobody to ask, a question counts as No and anything else as Cancel. A confirmation is
  // therefore refused, a password request fails, and an error dialog returns true so that the
  // program goes on.
  a.modalResult = r.mode == dmQuestion ? mrNo : mrCancel;
  return a;
}

TDialogRequest Message(const std::string& title, const std::string& text, int kind) {
  TDialogRequest r;
  r.mode = dmMessage;
  r.iconKind = kind;
  r.title = title;
  r.text = text;
  r.buttons = {dbOk};
  return r;
}

TDialogRequest Question(const std::string& title, const std::string& text, int kind) {
  TDialogRequest r;
  r.mode = dmQuestion;
  // A kind of 0 selects the question sign; any other value is used as the icon.
  r.iconKind = kind == 0 ? ikQuestion : kind;
  r.title = title;
  r.text = text;
  r.buttons = {dbYes, dbNo};
  return r;
}

std::function<void()>& QuitProc() {
  static std::function<void()> p;
  return p;
}

// Returns false only for Quit, so Ignore and Esc both mean carry on. A null showAgain leaves the
// check box out. With a flag that is already false the dialog still appears, just without the box,
// so a caller that wants silence has to test the flag first.
bool ErrorDialog(TDialogRequest r, bool* showAgain) {
  if (showAgain) r.offerShowAgain = *showAgain;
  TDialogAnswer a = Present(r);
  if (showAgain && *showAgain && a.showAgainTicked) *showAgain = false;
  if (a.modalResult == mrQuit) {
    if (QuitProc()) QuitProc()();
    return false;
  }
  return true;
}

TDialogRequest EngineRequest(const std::string& title, const std::string& text, int code) {
  std::string engineText;
  try {
    // If the lookup throws, the error is still shown, with its code and the caller's text.
    engineText = MsgText(182, code);
  } catch (...) { engineText.clear(); }
  TDialogRequest r;
  r.mode = dmError;
  r.iconKind = ikWarning;
  r.title = title;
  r.codeText = std::to_string(code);
  r.text = engineText + " " + text;
  r.buttons = {dbIgnore, dbQuit};
  return r;
}

} // namespace

// Runs when Quit is chosen in an error dialog, before the Show function returns false.
void SetQuitRequestProc(std::function<void()> proc) { QuitProc() = std::move(proc); }

void ShowDataSetError(const std::string& message) { Present(Message("", message, ikError)); }

bool ShowEngineError(const std::string& title, const std::string& text, int code) {
  return ErrorDialog(EngineRequest(title, text, code), nullptr);
}

bool ShowEngineErrorEx(const std::string& title, const std::string& text, int code, bool& showAgain) {
  return ErrorDialog(EngineRequest(title, text, code), &showAgain);
}

namespace {
// A component named Table1 of class TTable gives the object text "Table1(TTable)"; without a
// component a message text takes its place. Empty details leave out the memo in the dialog form.
TDialogRequest KernelRequest(const std::string& title, const TComponent* component, int code,
                             const std::string& message, const std::string& details) {
  TDialogRequest r;
  r.mode = dmError;
  r.iconKind = ikError;
  r.title = title;
  r.codeText = std::to_string(code);
  if (component)
    r.objectText = FormatText("%s(%s)", {component->Name(), component->ClassName()});
  else
    r.objectText = FormatMessage(101, 92, {int64_t(0)});
  r.text = message;
  r.memoText = details;
  r.buttons = {dbIgnore, dbWatch, dbQuit};
  return r;
}
} // namespace

bool ShowKernelException(const std::string& title, const TComponent* component, int code, const std::string& message,
                         const std::string& details) {
  return ErrorDialog(KernelRequest(title, component, code, message, details), nullptr);
}

bool ShowKernelExceptionEx(const std::string& title, const TComponent* component, int code, const std::string& message,
                           const std::string& details, bool& showAgain) {
  return ErrorDialog(KernelRequest(title, component, code, message, details), &showAgain);
}

void SetDialogPresenter(TDialogPresenter presenter) { Presenter() = std::move(presenter); }
// A hook takes precedence over the presenter; setting an empty one brings the presenter back.
void SetDialogTestHook(TDialogPresenter hook) { TestHook() = std::move(hook); }

// Questions and messages without an icon share the general title.
std::string DefaultDialogTitle(int iconKind) {
  if (iconKind == ikWarning) return Msg101(97, "QX 2.0 Warning Message");
  if (iconKind == ikError) return Msg101(98, "QX 2.0 Error Message");
  return Msg101(99, "QX 2.0 Message");
}

TDialogAnswer ShowDialogRequest(const TDialogRequest& request) { return Present(request); }

void ShowInfo(const std::string& text) { Present(Message("", text, ikNone)); }
void ShowWarning(const std::string& text) { Present(Message("", text, ikWarning)); }
void ShowError(const std::string& text) { Present(Message("", text, ikError)); }

void ShowMessageKind(const std::string& title, const std::string& text, int kind) {
  Present(Message(title, text, kind));
}

void ShowMessageAt(const std::string& title, const std::string& text, int kind, int top, int left) {
  TDialogRequest r = Message(title, text, kind);
  r.top = top;
  r.left = left;
  Present(r);
}

// Returns the new value for the caller's flag: true only if the box was offered and left unticked.
// Passing false therefore always returns false.
bool ShowMessageEx(const std::string& title, const std::string& text, int kind, bool showAgain, int top, int left) {
  TDialogRequest r = Message(title, text, kind);
  r.offerShowAgain = showAgain;
  r.top = top;
  r.left = left;
  TDialogAnswer a = Present(r);
  return showAgain && !a.showAgainTicked;
}

bool ShowConfirm(const std::string& title, const std::string& text, int kind) {
  return Present(Question(title, text, kind)).modalResult == mrYes;
}

bool ShowConfirmAt(const std::string& title, const std::string& text, int kind, int top, int left) {
  TDialogRequest r = Question(title, text, kind);
  r.top = top;
  r.left = left;
  return Present(r).modalResult == mrYes;
}

// The tick counts whatever the answer: No with the box ticked returns false and also clears
// showAgain.
bool ShowConfirmEx(const std::string& title, const std::string& text, int kind, bool& showAgain, int top, int left) {
  TDialogRequest r = Question(title, text, kind);
  r.offerShowAgain = showAgain;
  r.top = top;
  r.left = left;
  TDialogAnswer a = Present(r);
  if (showAgain && a.showAgainTicked) showAgain = false;
  return a.modalResult == mrYes;
}

// Returns the modal result itself, because No and Cancel have to be told apart.
int ShowConfirmCancel(const std::string& title, const std::string& text, int kind, bool& showAgain, int top, int left) {
  TDialogRequest r = Question(title, text, kind);
  r.buttons = {dbYes, dbNo, dbCancel};
  r.offerShowAgain = showAgain;
  r.top = top;
  r.left = left;
  TDialogAnswer a = Present(r);
  if (showAgain && a.showAgainTicked) showAgain = false;
  return a.modalResult;
}

// Title and text serve a hook, another presenter or stderr; TPasswordFrm sets its own captions.
// The text is overwritten even when the result is false, so the result decides whether it counts.
bool AskPassword(std::string& text) {
  TDialogRequest r;
  r.mode = dmPassword;
  r.title = Msg101(142, "Check the Password");
  r.text = Msg101(143, "Please input the design password:");
  r.buttons = {dbOk, dbCancel};
  TDialogAnswer a = Present(r);
  text = a.text;
  return a.modalResult == mrOk;
}

} // namespace qxfw
