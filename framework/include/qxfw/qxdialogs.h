// The system's own message dialogs. Every information, warning, error and
// question goes through one dialog form laid out around the message; a
// presenter installed by the user interface shows it, and tests answer it
// through a hook without a human.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TComponent;

namespace qxfw {

// Modal results, numbered as the class library numbers them.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7
};
// The Quit button of the error dialogs.
constexpr int mrQuit = mrAbort;

// Dialog modes and icon kinds.
enum : int { dmMessage = 0, dmQuestion = 1, dmError = 3, dmPassword = 10 };
enum : int { ikNone = 0, ikWarning = 1, ikError = 2, ikQuestion = 3 };

enum TDialogButton : int { dbOk, dbCancel, dbYes, dbNo, dbIgnore, dbWatch, dbQuit };

struct TDialogRequest {
  int mode = dmMessage;
  int iconKind = ikNone;
  std::string title; // already defaulted
  std::string text;
  std::vector<TDialogButton> buttons;
  bool offerShowAgain = false;
  // Error dialogs: the code, object and details rows.
  std::string codeText, objectText, memoText;
  int top = -1, left = -1;
};

struct TDialogAnswer {
  int modalResult = mrCancel;
  bool showAgainTicked = false;
  std::string text; // the typed text of a password dialog
};

using TDialogPresenter = std::function<TDialogAnswer(const TDialogRequest&)>;

// The user interface installs the real dialog; tests install an answering hook,
// which takes precedence. Without either, dialogs write to standard error and
// answer Cancel (No for questions).
void SetDialogPresenter(TDialogPresenter presenter);
void SetDialogTestHook(TDialogPresenter hook);

// Default title of an icon kind (messages 101/97, 98, 99).
std::string DefaultDialogTitle(int iconKind);

// Shows a request laid out by the caller (its title defaulted from its icon).
TDialogAnswer ShowDialogRequest(const TDialogRequest& request);
void ShowInfo(const std::string& text);
void ShowWarning(const std::string& text);
void ShowError(const std::string& text);
void ShowMessageKind(const std::string& title, const std::string& text, int kind);
void ShowMessageAt(const std::string& title, const std::string& text, int kind, int top, int left);
bool ShowMessageEx(const std::string& title, const std::string& text, int kind, bool showAgain, int top, int left);
bool ShowConfirm(const std::string& title, const std::string& text, int kind);
bool ShowConfirmAt(const std::string& title, const std::string& text, int kind, int top, int left);
bool ShowConfirmEx(const std::string& title, const std::string& text, int kind, bool& showAgain, int top, int left);
int ShowConfirmCancel(const std::string& title, const std::string& text, int kind, bool& showAgain, int top, int left);
// An exception of the data access layer, under the default error title.
void ShowDataSetError(const std::string& message);
// The engine's error: code, the engine's text of the code (section 182)
// followed by text; Ignore and Quit. False when Quit was pressed (the main
// form is then asked to close).
bool ShowEngineError(const std::string& title, const std::string& text, int code);
bool ShowEngineErrorEx(const std::string& title, const std::string& text, int code, bool& showAgain);
// A kernel exception of the language host: code, "Name(Class)" of the
// component, message and details; Ignore, Watch and Quit.
bool ShowKernelException(const std::string& title, const TComponent* component, int code, const std::string& message,
                         const std::string& details);
bool ShowKernelExceptionEx(const std::string& title, const TComponent* component, int code, const std::string& message,
                           const std::string& details, bool& showAgain);
// Called when Quit is pressed; the user interface posts the close request.
void SetQuitRequestProc(std::function<void()> proc);

// The design password dialog: true with the typed text, false when cancelled.
bool AskPassword(std::string& text);

} // namespace qxfw
