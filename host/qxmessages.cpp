// Questions, key waits, compiled procedures, debug lines, the system state and the help viewer.
#include "host/qxmessages.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/errortexts.h"
#include "host/parameterstore.h"
#include "host/qxcompileall.h"
#include "host/qxkernelerror.h"
#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/messages.h"

namespace qxhost {

using namespace qxfw;

namespace {

const char* Nz(const char* S) { return S ? S : ""; }

TDebugLineHook& DebugLineHook() {
  static TDebugLineHook hook;
  return hook;
}

uint32_t gDebugVersion = 0;

int32_t Question(TEngineContext*, int32_t Code, const char* Message, const char* Caption, int32_t X, int32_t Y) {
  try {
    std::string text = Code < 0 ? std::string(Nz(Message)) : GetKernelErrorText(Code) + "  " + Nz(Message);
    bool showAgain = false;
    int answer = ShowConfirmCancel(Nz(Caption), text, Code < 0 ? ikQuestion : ikError, showAgain, Y, X);
    return answer == qxfw::mrYes ? 1 : answer == qxfw::mrNo ? 0 : 2;
  } catch (...) { return 2; }
}

// The one non-modal message window.
TQXDialogForm*& MessageWindow() {
  static TQXDialogForm* window = nullptr;
  return window;
}

void Message2(TEngineContext*, int32_t Show, const char* Message, const char* Caption, int32_t X, int32_t Y) {
  GuardHostService(2103, nullptr, [&] {
    TQXDialogForm*& window = MessageWindow();
    if (!Show) {
      if (window) window->Free();
      window = nullptr;
      return;
    }
    bool made = !window;
    if (made) window = new TQXDialogForm(nullptr);
    TDialogRequest r;
    r.mode = dmMessage;
    r.iconKind = ikNone;
    r.title = Nz(Caption);
    r.text = Nz(Message);
    window->Prepare(r); // lays the window out around the text
    if (X <= 0 || Y <= 0)
      window->CenterOnScreen();
    else {
      window->SetLeft(X);
      window->SetTop(Y);
    }
    if (made) {
      window->SetFormStyle(fsStayOnTop);
      window->Show();
    } else {
      window->BringToFront();
    }
  });
}

// Sees every queued message while a key wait runs: a key press is noted and
// goes on to its window as usual.
class TQXMsgProcess : public TApplicationHook {
 public:
  int32_t Key = 0;
  void HookMessage(TMsg& Msg, bool& Handled, const std::function<void(TMsg&, bool&)>& Next) override {
    if (Msg.message == WM_KEYDOWN) Key = int32_t(Msg.wParam);
    Next(Msg, Handled);
  }
};

int32_t InKey(TEngineContext*, int32_t Seconds) {
  return GuardHostService(2102, nullptr, 0, [&] {
    if (Seconds < -1) return 0;
    InitApplication();
    TQXMsgProcess hook;
    Application->AddHook(&hook);
    struct Unhook {
      TQXMsgProcess& H;
      ~Unhook() { Application->RemoveHook(&H); }
    } unhook{hook};
    if (Seconds == -1) {
      Application->ProcessMessages();
      return hook.Key;
    }
    if (Seconds == 0) {
      while (!hook.Key && !Application->Terminated()) Application->HandleMessage();
      return hook.Key;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!hook.Key && !Application->Terminated() && std::chrono::steady_clock::now() < end) {
      Application->ProcessMessages();
      if (!hook.Key) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return hook.Key;
  });
}

bool FindOpenForm(const char* Name, IProcedureManager::TForm& Form) {
  IProcedureManager* pm = GetProcedureManager();
  return pm && pm->FindOpenForm(Nz(Name), Form);
}

std::string gProgram;

const char* GetProgram(TEngineContext*, const char* FormName, const char* Procedure, int32_t Mode) {
  return GuardHostService(2010, nullptr, static_cast<const char*>(nullptr), [&]() -> const char* {
    IProcedureManager::TForm form;
    if (!FindOpenForm(FormName, form)) return nullptr;
    std::vector<std::string> lines;
    std::string compiled;
    if (!GetProcedureManager()->GetProgramCode(form, Nz(Procedure), lines, compiled)) return nullptr;
    if (compiled.empty()) {
      if (Mode == 0) return "";
      if (Mode == 1 && !lines.empty()) {
        ShowKernelError(FormatMessage(101, 109, {std::string(Nz(Procedure))}));
        return nullptr;
      }
    }
    gProgram = compiled;
    return gProgram.c_str();
  });
}

int32_t Debug(TEngineContext*, const char* FormName, const char* Procedure, int32_t Line) {
  return GuardHostService(2014, nullptr, 0, [&] {
    IProcedureManager::TForm form;
    if (!FindOpenForm(FormName, form)) return 0;
    std::string name = Nz(Procedure);
    size_t point = name.find('.');
    name = point == std::string::npos ? std::string() : name.substr(point + 1);
    if (!DebugLineHook()) return 0;
    const TDebugLineAnswer answer = DebugLineHook()(form.StoreName, form.Kind, name, Line);
    return !answer.GoOn ? -1 : std::max(answer.QuietBelow, 0);
  });
}

void SetLevel(TEngineContext*, int32_t Level) {
  GuardHostService(2065, nullptr, [&] {
    switch (uint8_t(Level)) {
      case 0:
      case 1:
        if (SystemHooks().LevelWindowToggle) SystemHooks().LevelWindowToggle(Level == 1);
        break;
      case 2: SetSystemState(0); break;
      case 3: SetSystemState(2); break;
      case 4: SetSystemState(1); break;
      default: break;
    }
  });
}

void Quit(TEngineContext*) {
  GuardHostService(2067, nullptr, [] {
    if (!Application) return;
    if (TForm* main = Application->MainForm())
      PostMessage(main->Handle(), WM_CLOSE, 0, 0);
    else
      Application->Terminate();
  });
}

void SetCursor(TEngineContext*, int32_t Flag) {
  try {
    if (Screen) Screen->SetCursor(Flag ? crArrow : crHourGlass);
  } catch (...) {}
}

intptr_t Handle(TEngineContext*) { return Application ? intptr_t(Application->Handle()) : 0; }

// The help file's address goes to the platform's help opener: a document to show, never a program.
bool WinHelp(TEngineContext*, const char* File, uint32_t Command, const char* Data) {
  try {
    std::string url = HelpUrl(Nz(File), uint16_t(Command), intptr_t(Nz(Data)));
    return !url.empty() && OpenUrl(url);
  } catch (...) { return false; }
}

} // namespace

void SetDebugLineHook(TDebugLineHook Hook) {
  DebugLineHook() = std::move(Hook);
  DebugStateChanged();
}

void DebugStateChanged() { ++gDebugVersion; }

void FillMessageSlots(TEngineContext* Ctx) {
  Ctx->QX_Question = Question;
  Ctx->QX_Message2 = Message2;
  Ctx->QX_InKey = InKey;
  Ctx->QX_GetProgram = GetProgram;
  Ctx->QX_Debug = Debug;
  Ctx->DebugVersion = &gDebugVersion;
  Ctx->QX_SetLevel = SetLevel;
  Ctx->QX_Quit = Quit;
  Ctx->QX_SetCursor = SetCursor;
  Ctx->QX_Handle = Handle;
  Ctx->QX_WinHelp = WinHelp;
}

} // namespace qxhost
