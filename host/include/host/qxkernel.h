// The engine inside the program: the one engine context, loading the engine
// library and starting its one instance, and the forwarders through which the
// rest of the system calls the engine's services. Nothing else touches the
// library or the engine's service slots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "talvex/context.h"

class TObject;
class TTokenList;

namespace qxhost {

// The program's one engine context (zero until InitEngineContext).
TEngineContext* EngineContext();

// The folder libtalvex32.so is loaded from; empty (the default) means the
// program's own folder.
void SetEngineFolder(const std::string& Folder);
// The definitions text handed to the engine when it starts; the command syntax
// table's (GetEngineDefinitionText) unless a test installs another.
void SetDefinitionsProvider(std::function<std::string()> Provider);
// The data layer's readiness test asked at the end of LoadEngine (true when
// none is installed).
void SetDataLayerReadyHook(std::function<bool()> Hook);

// Loads the library, fills the context, starts the instance. False (after
// showing "Load %s Failed!" or the engine's own error) when the engine cannot
// run; the program then ends its start-up.
bool LoadEngine();
// Zeroes the context and writes every host slot, data-base slot and engine
// slot default. Always true.
bool InitEngineContext();
// Units above the host (the table services) add the slots they serve; each
// installer runs, in the order added, after the host's own slots are written.
void AddHostSlotInstaller(void (*Installer)(TEngineContext*));
// Ends the instance (when started) and frees the library; at program end. The context then
// holds the defaults InitEngineContext writes.
void UnloadEngine();
bool EngineLoaded();
bool EngineStarted();
// True while LoadEngine runs; QX_ShowError then marks the load as failed.
bool EngineLoading();
void MarkEngineLoadFailed();

// The handle-table kind under which EngError hands the engine its exception,
// so that QX_ShowError never takes another number the engine passes in the
// same word for one.
constexpr int kEngineExceptionKind = 0x4B58;

// ---- Forwarders (Part of the engine's services the program uses) ----
// Exception and Failed cross the engine as handle-table ids.
void EngError(int32_t Code, const std::string& Text, TObject* Exception, TObject* Failed, const std::string& Cause);
// Runs Code (a text, or compiled code with mode 'A') and answers the result's
// type letter ('E' in abort state); Out receives the engine's value. The
// outermost call clears the abort state when it returns, also on an exception.
char EngExpr(void* Code, char Mode, void** Out, const std::string& Form, TObject* Owner);
int32_t EngExprNesting();
std::string EngIntRuns(const std::string& Command, const std::string& Form);
// Nil answer: an empty optional text (HasText false).
bool EngParse(const std::string& Text, const std::string& Second, int Flag, std::string& Answer);
TTokenList* EngPCodeCreate(const std::string& Source, const std::string& Form);
void EngPCodeFree(TTokenList* Code);
// Compiles procedures; answers the compiled text (empty when the engine gave nil).
std::string EngIntCompile(const std::string& Source, const std::string& Form);
int32_t EngMemInit();
void EngMemClear(int32_t Mark);
void EngSetVar(const std::string& Name, const void* Value, char Type);
void EngErrClear();
void EngErrRaise();
std::string EngTransPict(const std::string& Value, const std::string& Picture, int Flag);
std::string EngUnTransPict(const std::string& Text, const std::string& Picture, int Flag);
std::string EngTransFormat(const std::string& Value, const std::string& Format);
std::string EngIntStack();
void EngIntDebug(int32_t On);
std::string EngIntStatus(const std::string& Name);

// True when the engine is in abort state (either status word at 65530 or more).
bool EngineInAbortState();
// True while the engine runs a program (a procedure is on its call stack).
bool EngineRunsProgram();

} // namespace qxhost
