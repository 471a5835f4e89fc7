// Engine loading, the one instance, and the forwarders to the engine services.
#include "host/qxkernel.h"

#include <cstring>
#include <vector>

#include "host/enginelib.h"
#include "host/marshal.h"
#include "host/qxhostslots.h"
#include "host/syntaxtable.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/handles.h"
#include "talvex/definitions.h"

namespace qxhost {

namespace {

struct TEngineState {
  TEngineLibrary library;
  std::string folder;
  std::function<std::string()> definitions;
  std::function<bool()> dataLayerReady;
  bool started = false;
  bool loading = false;
  bool loadFailed = false;
  int32_t exprNesting = 0;
};

TEngineState& State() {
  static TEngineState s;
  return s;
}

// The context lives for the whole run and is never moved: both sides hold its address.
TEngineContext& Context() {
  static TEngineContext ctx{};
  return ctx;
}

// Objects cross the engine as handle-table ids in its 32-bit words.
int32_t CrossId(TObject* Object) { return Object ? THandleTable::Instance().Add(Object) : 0; }

const char* Nz(const char* s) { return s ? s : ""; }

// The command syntax table's definitions text. A damaged store record is
// shown, and the engine starts on the default rows the table then holds.
std::string DefinitionsForEngine() {
  TEngineState& s = State();
  try {
    return s.definitions ? s.definitions() : GetEngineDefinitionText();
  } catch (const std::exception& e) { qxfw::ShowError(e.what()); }
  try {
    return GetEngineDefinitionText();
  } catch (const std::exception&) { return talvex::DefaultDefinitionsText(); }
}

} // namespace

TEngineContext* EngineContext() { return &Context(); }

void SetEngineFolder(const std::string& Folder) { State().folder = Folder; }
void SetDefinitionsProvider(std::function<std::string()> Provider) { State().definitions = std::move(Provider); }
void SetDataLayerReadyHook(std::function<bool()> Hook) { State().dataLayerReady = std::move(Hook); }

bool EngineLoaded() { return State().library.Loaded(); }
bool EngineStarted() { return State().started; }
bool EngineLoading() { return State().loading; }
void MarkEngineLoadFailed() { State().loadFailed = true; }

namespace {
std::vector<void (*)(TEngineContext*)>& SlotInstallers() {
  static std::vector<void (*)(TEngineContext*)> installers;
  return installers;
}
} // namespace

bool InitEngineContext() {
  TEngineContext* ctx = &Context();
  std::memset(static_cast<void*>(ctx), 0, sizeof *ctx);
  FillHostSlots(ctx);
  for (auto* installer : SlotInstallers()) installer(ctx);
  return true;
}

void AddHostSlotInstaller(void (*Installer)(TEngineContext*)) { SlotInstallers().push_back(Installer); }

bool LoadEngine() {
  TEngineState& s = State();
  if (s.started) return !s.loadFailed; // one instance serves the whole run
  s.loading = true;
  s.loadFailed = false;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{s.loading};

  // A library that loaded without its exports stays loaded until UnloadEngine.
  if (!s.library.Load(s.folder)) {
    qxfw::ShowError(qxfw::FormatMessage(101, 114, {std::string(kEngineLibraryName)}));
    return false;
  }
  InitEngineContext();
  TEngineContext* ctx = &Context();
  // The engine reads the definitions only while the instance starts.
  std::string definitions = DefinitionsForEngine();
  ctx->Definitions = definitions.c_str();
  ctx->InterfaceNo = kTalvexInterfaceNo;
  ctx->InstanceName = "QX 2.0";
  s.library.NewThread(ctx);
  s.started = true;
  ctx->Definitions = nullptr;
  qxfw::SystemHooks().EngineDebug = [](int On) { EngIntDebug(On); };
  qxfw::SystemHooks().EngineErrorClear = [] { EngErrClear(); };
  if (s.loadFailed) return false;
  return !s.dataLayerReady || s.dataLayerReady();
}

void UnloadEngine() {
  TEngineState& s = State();
  if (!s.library.Loaded() && !s.started) return;
  if (s.started && s.library.DelThread) s.library.DelThread(&Context());
  s.started = false;
  s.library.Unload();
  // No slot may keep pointing into the freed library: the defaults come back.
  InitEngineContext();
}

bool EngineInAbortState() {
  const TEngineContext& ctx = Context();
  return ctx.Status1 >= kAbortStatus || ctx.Status2 >= kAbortStatus;
}

bool EngineRunsProgram() { return Context().CallStack != nullptr; }

// ---- Forwarders ----

void EngError(int32_t Code, const std::string& Text, TObject* Exception, TObject* Failed, const std::string& Cause) {
  TEngineContext* ctx = &Context();
  int32_t exception = Exception ? THandleTable::Instance().Add(Exception, kEngineExceptionKind) : 0;
  ctx->ENG_qxerror(ctx, Code, Text.c_str(), exception, CrossId(Failed), Cause.c_str());
}

char EngExpr(void* Code, char Mode, void** Out, const std::string& Form, TObject* Owner) {
  TEngineState& s = State();
  ++s.exprNesting;
  struct Leave {
    int32_t& nesting;
    ~Leave() {
      if (--nesting < 1) {
        nesting = 0;
        EngErrClear();
      }
    }
  } leave{s.exprNesting};
  TEngineContext* ctx = &Context();
  return ctx->ENG_qxexpr(ctx, Code, static_cast<unsigned char>(Mode), Out, Form.c_str(),
                         const_cast<void*>(ObjectReference(Owner)));
}

int32_t EngExprNesting() { return State().exprNesting; }

std::string EngIntRuns(const std::string& Command, const std::string& Form) {
  TEngineContext* ctx = &Context();
  return Nz(ctx->ENG_qxintruns(ctx, Command.c_str(), Form.c_str()));
}

bool EngParse(const std::string& Text, const std::string& Second, int Flag, std::string& Answer) {
  TEngineContext* ctx = &Context();
  const char* r = ctx->ENG_qxparse(ctx, Text.c_str(), Second.c_str(), Flag);
  Answer = Nz(r);
  return r != nullptr;
}

TTokenList* EngPCodeCreate(const std::string& Source, const std::string& Form) {
  TEngineContext* ctx = &Context();
  return ctx->ENG_qxpcodecreate(ctx, Source.c_str(), Form.c_str());
}

void EngPCodeFree(TTokenList* Code) {
  if (Code) Context().ENG_qxpcodefree(Code);
}

std::string EngIntCompile(const std::string& Source, const std::string& Form) {
  TEngineContext* ctx = &Context();
  return Nz(ctx->ENG_qxintcompile(ctx, Source.c_str(), Form.c_str()));
}

int32_t EngMemInit() {
  TEngineContext* ctx = &Context();
  return ctx->ENG_qxmeminit(ctx);
}

void EngMemClear(int32_t Mark) {
  TEngineContext* ctx = &Context();
  ctx->ENG_qxmemclear(ctx, Mark);
}

void EngSetVar(const std::string& Name, const void* Value, char Type) {
  TEngineContext* ctx = &Context();
  std::string name = Name; // the engine takes a writable name
  ctx->ENG_qxsetvar(ctx, name.data(), Value, static_cast<unsigned char>(Type));
}

void EngErrClear() {
  TEngineContext* ctx = &Context();
  if (!State().started) {
    ctx->Status1 = ctx->Status2 = 0;
    return;
  }
  ctx->ENG_qxerrclear(ctx);
}

void EngErrRaise() {
  TEngineContext* ctx = &Context();
  // Before the engine runs its slots hold the host defaults, which raise through here.
  if (!State().started) {
    ctx->Status1 = ctx->Status2 = kAbortStatus;
    return;
  }
  ctx->ENG_qxerrraise(ctx);
}

std::string EngTransPict(const std::string& Value, const std::string& Picture, int Flag) {
  TEngineContext* ctx = &Context();
  return Nz(ctx->ENG_qxtranspict(ctx, Value.c_str(), Picture.c_str(), Flag));
}

std::string EngUnTransPict(const std::string& Text, const std::string& Picture, int Flag) {
  TEngineContext* ctx = &Context();
  return Nz(ctx->ENG_qxuntranspict(ctx, Text.c_str(), Picture.c_str(), Flag));
}

std::string EngTransFormat(const std::string& Value, const std::string& Format) {
  TEngineContext* ctx = &Context();
  return Nz(ctx->ENG_qxtransformat(ctx, Value.c_str(), Format.c_str()));
}

std::string EngIntStack() {
  TEngineContext* ctx = &Context();
  return Nz(ctx->ENG_qxintstack(ctx));
}

void EngIntDebug(int32_t On) {
  TEngineContext* ctx = &Context();
  if (!State().started) return; // no engine: no run to debug
  ctx->ENG_qxintdebug(ctx, On);
}

std::string EngIntStatus(const std::string& Name) {
  TEngineContext* ctx = &Context();
  std::string name = Name;
  return Nz(ctx->ENG_qxintstatus(ctx, name.data()));
}

} // namespace qxhost
