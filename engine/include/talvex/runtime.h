// The interpreter's run-time records: the value stack, the variable store and
// the call frames. Built-ins that steer the run (jumps, DO CASE, TRY, RETURN,
// PUBLIC) and those that read variables use them; everything else goes through
// builtins.h.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "talvex/builtins.h"
#include "talvex/context.h"
#include "talvex/tokens.h"

// One slot of the value stack: a type letter, a value pointer and storage for
// a number, logical or date. A text is a private copy in `text` (reused).
struct TValueSlot {
  char type = 'U';
  void* value = nullptr;
  alignas(8) uint8_t data[16] = {};
  char* text = nullptr;  // owned text storage
  uint32_t capacity = 0; // of `text`
};

constexpr int kValueStackSize = 128;

// Procedure calls nested deeper than this raise error 70 "STACK".
constexpr int32_t kMaxCallDepth = 400;

struct TCallFrame {
  int32_t savedMark = 0;
  int32_t savedObjectBase = 0;
  TEngineContext* ctx = nullptr;
  std::string tryText; // 5-character statement indices, innermost last
  std::string procName;
  std::string formName;
  TCallFrame* next = nullptr;
  int32_t depth = 1; // frames from the outermost, this one included
  int32_t savedStatement = 0;
  int32_t argCount = 0;
  uint8_t savedStackBase = 1;
  int32_t resultSlot = 0;
  uint8_t eventFlag = 0;
  uint8_t eventCount = 0;
  TTokenList* statements = nullptr;
  uint8_t aborted = 0;
  std::string caseText; // one 'F'/'T' per open DO CASE level
  // The decoded call (its serial) whose procedure and form names the frame
  // holds as they stand in that call; 0 when none.
  uint64_t namesSite = 0;
};

struct TVarStore {
  TEngineContext* ctx = nullptr;
  // Name index: 11 bytes per variable (name cut to 10, blank padded, ',').
  TTextBuffer names;
  TTokenList values{1};
  TTokenList objects{1};
  TValueSlot stack[kValueStackSize];
  int top = 1;
  int32_t mark = 0;
  uint8_t stackBase = 1;
  int32_t objectBase = 1;
  // Public names, 11 bytes each, as the name index.
  TTextBuffer publicNames;
  // Raised whenever the name index changes: a name found by a search stays
  // found while this is unchanged.
  uint32_t namesVersion = 1;
  // Procedure calls: the version of the procedure cache (raised whenever it
  // changes), the procedure the last call by name found in it, and ended
  // frames kept for the next calls.
  uint32_t procVersion = 1;
  struct TLastCall {
    std::string name;
    TTokenList* list = nullptr;
    uint32_t version = 0;
  } lastCall;
  TCallFrame* freeFrames = nullptr; // linked through `next`
  int freeCount = 0;
  // A decoded procedure call (its name text, the form part's length, the
  // procedure last found for it in the cache and that cache's version). The
  // executor hands it to the call it runs next; the call takes it at once.
  struct TCallSite {
    const char* name = nullptr;
    uint32_t nameLength = 0;
    uint32_t formLength = 0; // before the first '.'; the whole length without one
    TTokenList* list = nullptr;
    uint32_t version = 0;
    uint64_t serial = 0; // unique to the decoded call
  };
  TCallSite* callSite = nullptr;

  TVarStore() = default;
  TVarStore(const TVarStore&) = delete;
  TVarStore& operator=(const TVarStore&) = delete;
  ~TVarStore() {
    for (TValueSlot& s : stack) std::free(s.text);
    while (TCallFrame* f = freeFrames) {
      freeFrames = f->next;
      delete f;
    }
  }
};

namespace talvex {

// Registers a handler that the engine core itself provides; a handler
// registered through TALVEX_BUILTIN for the same entry takes precedence.
bool RegisterBuiltinAt(std::string_view name, TBuiltinHandler handler, int priority);
#define TALVEX_CORE_BUILTIN(NAME, handler) \
  static const bool TALVEX_BUILTIN_CAT(talvexCoreBuiltin_, __LINE__) = ::talvex::RegisterBuiltinAt(NAME, handler, 0)

inline TVarStore* Store(const TEngineContext* ctx) { return ctx->VarStore; }
inline TCallFrame* CurrentFrame(const TEngineContext* ctx) { return ctx->CallStack; }

// Stores a value into value-stack slot `slot` (letters as SetResult; 'a' and
// 'p' read the pointer at `data`). Slot 0 is never written.
TALVEX_API void StackStore(TEngineContext* ctx, const void* data, char letter, int slot, uint32_t length = 0);
// Makes slot `slot` (1 to the stack's size, checked by the caller) a text of
// `length` bytes and answers its storage, zero-ended after `length`.
char* StackTextSpace(TEngineContext* ctx, int slot, uint32_t length);
// Empties the slots from `slot` up (see the clearing rule); top follows.
void StackClear(TEngineContext* ctx, int slot);
inline int StackTop(const TEngineContext* ctx) { return ctx->VarStore->top; }
inline void SetStackTop(TEngineContext* ctx, int top) { ctx->VarStore->top = top; }
inline TValueSlot& Slot(TEngineContext* ctx, int slot) { return ctx->VarStore->stack[slot]; }

// The type letter and value pointer at a place (-n slot n, n variable n).
char PlaceType(TEngineContext* ctx, int32_t place);
const void* PlaceValue(TEngineContext* ctx, int32_t place);
// Appends the text form of the value at a place ('N' as STR with width 0).
void AppendPlaceText(TEngineContext* ctx, int32_t place, std::string& out);

// Variables: number k (1-based index into the store), created or set.
TALVEX_API void SetVariable(TEngineContext* ctx, int32_t k, std::string_view name, const void* data, char letter);
// The same with the variable's 11-byte index key already made (VariableKey),
// which is used when k is the next variable.
void SetVariableKeyedSlow(TEngineContext* ctx, int32_t k, const char key[11], const void* data, char letter);
inline void SetVariableKeyed(TEngineContext* ctx, int32_t k, const char key[11], const void* data, char letter) {
  TVarStore* st = ctx->VarStore;
  if (letter == 'N' && data && k >= 1 && k == int32_t(st->values.Count())) {
    // A new number variable (a parameter): its key and its value appended.
    double d;
    std::memcpy(&d, data, sizeof d);
    st->names.Append(std::string_view(key, 11));
    ++st->namesVersion;
    st->values.AppendNumber(uint32_t(k), d);
    return;
  }
  SetVariableKeyedSlow(ctx, k, key, data, letter);
}
// The index key of a variable name: cut to 10, blank padded, ','.
void VariableKey(std::string_view name, char key[11]);
int32_t VariableCount(const TEngineContext* ctx);
// The variable named `name` searched from the last one down; 0 when none.
int32_t FindVariable(const TEngineContext* ctx, std::string_view name);
// Sets (or creates at the end) the variable `name`.
int32_t AssignVariable(TEngineContext* ctx, std::string_view name, const void* data, char letter);

} // namespace talvex
