// qxrun: runs a command language program or one expression through the
// engine's exports, with a console standing in for the program's host.
//
//   qxrun FILE      compile FILE as one source (procedures opened by ":NAME"
//                   lines) under the form MAIN, then run its first procedure
//   qxrun -e EXPR   evaluate EXPR and print its type letter and text
//
// The engine runs inside the program's host (host/qxkernel) with the host's
// table services over a designed form MAIN without a display, so programs
// reach dBASE tables of the current folder the way QX20 runs them; the
// console slots below stand in for the host's dialogs and output.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "data/qxsysobj.h"
#include "forms/qxforms.h"
#include "host/engineerrortexts.h"
#include "host/enginelib.h"
#include "host/qxkernel.h"
#include "host/qxkernelerror.h"
#include "rtl/handles.h"

// Under callgrind started with --instr-atstart=no (bench/engine/instructions.sh)
// only the program's compile and run are instrumented: start-up and shut-down
// run at full speed. Outside valgrind the requests do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QXRUN_MEASURE_START() CALLGRIND_START_INSTRUMENTATION
#define QXRUN_MEASURE_STOP() CALLGRIND_STOP_INSTRUMENTATION
#else
#define QXRUN_MEASURE_START()
#define QXRUN_MEASURE_STOP()
#endif
#include "talvex/context.h"
#include "ui/forms.h"
#ifdef QXRUN_USER_MANAGER
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxsystem.h"
#include "shell/usermanager.h"
#endif

namespace {

std::string ErrorText(int code) { return qxhost::DefaultKernelErrorText(code); }

std::string ErrorLine(int code, const char* detail) {
  std::string line = "Error " + std::to_string(code) + ": " + ErrorText(code);
  if (detail && *detail) line += std::string(" ") + detail;
  return line;
}

// Compiled text of each procedure of the program, by upper-case name.
std::map<std::string, std::string> gPrograms;
bool gRuntimeError = false;
std::vector<std::string> gCompileErrors;
std::string gResultBuffer;

void HostPrintf(TEngineContext*, const char* text) {
  std::fputs(text ? text : "", stdout);
  std::fputc('\n', stdout);
}

void HostShowError(TEngineContext*, int32_t code, const char* message, const char*, QXObject, QXObject exception,
                   QXObject) {
  std::fflush(stdout);
  // A failure of a host service arrives with its kernel exception, whose cause says what went wrong.
  void* p = THandleTable::Instance().Find(int32_t(reinterpret_cast<intptr_t>(exception)), qxhost::kEngineExceptionKind);
  auto* k = p ? dynamic_cast<qxhost::EQXKernelException*>(static_cast<TObject*>(p)) : nullptr;
  std::string detail = k ? k->CauseText : std::string(message ? message : "");
  if (!k && detail == ErrorText(code)) detail.clear();
  std::fprintf(stderr, "%s\n", ErrorLine(code, detail.c_str()).c_str());
  gRuntimeError = true;
  // As in the program's host, an error nobody catches puts the engine into
  // the abort state: a command walking a table stops at the record that
  // failed instead of reporting it again for every record that follows (and
  // naming fields it can no longer read there).
  qxhost::EngErrRaise();
}

void HostMessage(TEngineContext*, int32_t code, const char* message, const char*, int32_t, int32_t) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", ErrorLine(code, message).c_str());
  if (code >= 63 && code < 160) gRuntimeError = true;
}

void HostAddCompileResult(TEngineContext*, int32_t code, int32_t line, const char* text) {
  (void)line;
  gCompileErrors.push_back(ErrorLine(code, text));
}

const char* HostGetErrorText(TEngineContext*, int32_t code) {
  gResultBuffer = ErrorText(code);
  return gResultBuffer.c_str();
}

const char* HostGetProgram(TEngineContext*, const char* form, const char* procedure, int32_t) {
  std::string f = form ? form : "";
  for (char& c : f) c = char(std::toupper(static_cast<unsigned char>(c)));
  std::string p = procedure ? procedure : "";
  for (char& c : p) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (f != "MAIN") return "";
  auto it = gPrograms.find(p);
  return it == gPrograms.end() ? "" : it->second.c_str();
}

int32_t HostGetRight(TEngineContext*, const char*, const char*) { return '5'; }

// Installed after the host's own slots: output, errors and the program's
// procedures go to the console instead of the program's windows.
void FillConsoleHost(TEngineContext* ctx) {
  ctx->QX_Printf = HostPrintf;
  ctx->QX_ShowError = HostShowError;
  ctx->QX_Message = HostMessage;
  ctx->QX_AddCompileResult = HostAddCompileResult;
  ctx->QX_GetErrorText = HostGetErrorText;
  ctx->QX_GetProgram = HostGetProgram;
  ctx->QX_GetRight = HostGetRight;
  // No keyboard reaches a console run: a key wait answers at once, without a key.
  ctx->QX_InKey = [](TEngineContext*, int32_t) { return int32_t(0); };
}

// The help viewer of a console run: the address it would show, as an output line.
bool ConsoleHelp(const std::string& url) {
  std::printf("Help: %s\n", url.c_str());
  std::fflush(stdout);
  return true;
}

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Splits the compiled text of a whole program into one text per procedure.
// A later procedure keeps its statement numbering (jump targets are source
// line numbers) by starting with empty statements up to its first line.
void SplitPrograms(const std::string& compiled, const std::string& firstName) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i <= compiled.size()) {
    size_t j = compiled.find('\n', i);
    if (j == std::string::npos) j = compiled.size();
    lines.push_back(compiled.substr(i, j - i));
    if (j >= compiled.size()) break;
    i = j + 1;
  }
  std::string name = firstName;
  std::string text;
  size_t sourceLine = 0; // source line of the next compiled line
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.compare(0, 3, "9.:") == 0) {
      size_t comma = l.find(',');
      std::string label = l.substr(3, comma - 3);
      text += l.substr(comma + 1) + "\n";
      if (k + 1 < lines.size()) text += lines[k + 1];
      gPrograms[name] = text;
      ++k;
      name = Upper(label);
      ++sourceLine;
      text.clear();
      for (size_t s = 0; s < sourceLine; ++s) text += "2\n";
      continue;
    }
    text += l;
    if (k + 1 < lines.size()) text += "\n";
    ++sourceLine;
  }
  gPrograms[name] = text;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "-e") == 0 && argc < 3)) {
    std::fprintf(stderr, "usage: qxrun FILE | qxrun -e EXPR\n");
    return 2;
  }
  // No window is ever shown: the widget layer runs offscreen.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Standard error carries the program's errors only; the toolkit's notes are dropped.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  });
  QApplication app(argc, argv);
  InitApplication();
  HelpOpener = ConsoleHelp;
  RegisterBDEServer();
  qxhost::AddHostSlotInstaller(FillConsoleHost);
  if (!qxhost::LoadEngine()) {
    std::fprintf(stderr, "cannot start %s\n", qxhost::kEngineLibraryName);
    return 2;
  }
  TEngineContext* ctx = qxhost::EngineContext();
#ifdef QXRUN_USER_MANAGER
  // The user manager: LOGINQX and the user information system object under
  // its project options name, over the users of the project file that
  // QXRUN_PROJECT names (none: a project without users).
  qxshell::StartUserManager();
  RegisterSystemObject(qxfw::GetProjectOptions()->SysUserInfo, [] { return qxfw::SystemHooks().UserManagerObject(); });
  if (const char* project = std::getenv("QXRUN_PROJECT")) qxshell::LoadUsersFromProject(project);
#endif
  // Tables are looked for in the current folder; the program's work areas are those of the form MAIN.
  std::strncpy(ctx->DefaultDatabase, ".", sizeof ctx->DefaultDatabase - 1);
  auto* form = NewObject<qxforms::TQXSystemForm>(nullptr);
  form->SetStoreName("MAIN");
  int status = 0;
  if (std::strcmp(argv[1], "-e") == 0) {
    void* out = nullptr;
    std::string expr = argv[2];
    char letter = ctx->ENG_qxexpr(ctx, expr.data(), '&', &out, "MAIN", nullptr);
    std::string text = qxhost::EngineResultText(letter, out);
    std::printf("%c %s\n", letter, text.c_str());
    status = (letter == 'E' || gRuntimeError) ? 1 : 0;
  } else {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", argv[1]);
      return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string source = ss.str();
    // Procedure names are known before compiling, so calls resolve.
    std::string stem = argv[1];
    stem = stem.substr(stem.rfind('/') == std::string::npos ? 0 : stem.rfind('/') + 1);
    stem = Upper(stem.substr(0, stem.find('.')));
    gPrograms[stem] = "2";
    {
      std::istringstream ls(source);
      std::string line;
      while (std::getline(ls, line)) {
        size_t b = line.find_first_not_of(" \t");
        if (b != std::string::npos && line[b] == ':') {
          std::string label = line.substr(b + 1);
          while (!label.empty() && (label.back() == '\r' || label.back() == ' ')) label.pop_back();
          gPrograms[Upper(label)] = "2";
        }
      }
    }
    QXRUN_MEASURE_START();
    std::string compiled = ctx->ENG_qxintcompile(ctx, source.c_str(), "MAIN");
    if (std::getenv("QXRUN_SHOW")) std::fprintf(stderr, "%s\n", compiled.c_str());
    if (!gCompileErrors.empty()) {
      for (const std::string& e : gCompileErrors) std::fprintf(stderr, "%s\n", e.c_str());
      status = 1;
    } else {
      gPrograms.clear();
      SplitPrograms(compiled, stem);
      ctx->ENG_qxintrun(ctx, stem.c_str(), gPrograms[stem].c_str(), "MAIN", nullptr);
      std::fflush(stdout);
      QXRUN_MEASURE_STOP();
      status = gRuntimeError ? 1 : 0;
    }
  }
  form->Free();
  qxhost::UnloadEngine();
  return status;
}
