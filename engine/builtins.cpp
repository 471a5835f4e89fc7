// The built-in table, its lookup, handler registration, the argument view
// accessors and the result setter.
#include "talvex/builtins.h"
#include "talvex/errorcodes.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "talvex/runtime.h"

namespace talvex {
namespace {

// Raw form of one built-in as builtin_table.inc lists it. TTable turns each row into an entry with
// a padded name and no handler yet, while BuiltinExactIndex and BuiltinName go on reading the raw
// name, so an index must mean the same built-in in both arrays.
struct TTableRow {
  const char* name;
  uint8_t argCount;
  char result;
};

constexpr TTableRow kRows[kBuiltinCount] = {
#include "builtin_table.inc"
};

// Holds one entry more than there are built-ins. The extra one is an end mark whose blank result
// letter stops the scan in BuiltinLookup, so no real row may have a blank result. The priority
// array runs parallel to the entries and belongs to the handler now in place.
struct TTable {
  TBuiltinEntry entries[kBuiltinCount + 1];
  int priority[kBuiltinCount] = {};
  TTable() {
    for (int i = 0; i < kBuiltinCount; ++i) {
      TBuiltinEntry& e = entries[i];
      std::memset(e.name, 0, sizeof e.name);
      size_t n = std::strlen(kRows[i].name);
      std::memcpy(e.name, kRows[i].name, n);
      // BuiltinLookup compares at least four characters, so a shorter name needs blanks to match:
      // AB is stored as AB and two blanks.
      for (size_t k = n; k < 4; ++k) e.name[k] = ' ';
      e.handler = nullptr;
      e.argCount = kRows[i].argCount;
      e.resultLetter = kRows[i].result;
    }
    TBuiltinEntry& end = entries[kBuiltinCount];
    std::memset(end.name, 0, sizeof end.name);
    end.handler = nullptr;
    end.argCount = 0;
    end.resultLetter = ' ';
  }
};

// Built on first use, so registrars in any file may run before this one.
TTable& Table() {
  static TTable table;
  return table;
}

const char kBlankDate[9] = "        ";

} // namespace

const TBuiltinEntry* BuiltinTable() { return Table().entries; }

// An index out of range is turned into that of the end entry, so the reference is valid for any
// number.
const TBuiltinEntry& Builtin(int index) {
  if (index < 0 || index > kBuiltinCount) index = kBuiltinCount;
  return Table().entries[index];
}

// Compares as many characters as the caller gave, but at least 4 and at most 10, and the first hit
// in table order wins. A name of five letters therefore finds a longer entry that begins with it.
// Case counts here, so the compiler passes upper case. No match gives 0, which the compiler reads
// as not built in.
int BuiltinLookup(std::string_view name) {
  if (name.empty()) return 0;
  char key[10];
  for (int i = 0; i < 10; ++i) key[i] = i < int(name.size()) ? name[i] : ' ';
  size_t len = name.size() > 10 ? 10 : name.size();
  if (len < 4) len = 4;
  const TBuiltinEntry* t = Table().entries;
  for (int i = 0; t[i].resultLetter != ' '; ++i) {
    if (std::memcmp(t[i].name, key, len) == 0) return i;
  }
  return 0;
}

// Unlike BuiltinLookup this ignores case, wants the full name and answers -1 for a miss, so a
// handler can't be bound through an abbreviation.
int BuiltinExactIndex(std::string_view name) {
  std::string up(name);
  for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (int i = 0; i < kBuiltinCount; ++i)
    if (up == kRows[i].name) return i;
  return -1;
}

std::string BuiltinName(int index) {
  if (index < 0 || index >= kBuiltinCount) return {};
  return kRows[index].name;
}

// False means just that the name is unknown. A handler of lower priority than the one in place is
// dropped and still gives true; an equal priority replaces it. After registrations with 1, 2 and 1
// the second handler stays.
bool RegisterBuiltinAt(std::string_view name, TBuiltinHandler handler, int priority) {
  int i = BuiltinExactIndex(name);
  if (i < 0) return false;
  TTable& t = Table();
  if (t.entries[i].handler && t.priority[i] > priority) return true;
  t.entries[i].handler = handler;
  t.priority[i] = priority;
  return true;
}

bool RegisterBuiltin(std::string_view name, TBuiltinHandler handler) { return RegisterBuiltinAt(name, handler, 1); }

// ---- Arguments ----

double ArgNumberOfText(const TEngineContext* ctx, int i) {
  const void* v = ArgValue(ctx, i);
  if (!v) return 0;
  char t = ArgType(ctx, i);
  if (t == 'N') {
    double d;
    // Copied bytewise, so the value needs no alignment for a double.
    std::memcpy(&d, v, sizeof d);
    return d;
  }
  // strtod reads the leading number and ignores the rest: 12ab gives 12, and a text without a
  // number gives 0.
  if (t == 'C' || t == 'D') return std::strtod(static_cast<const char*>(v), nullptr);
  return 0;
}

std::string_view ArgText(const TEngineContext* ctx, int i) {
  char t = ArgType(ctx, i);
  const void* v = ArgValue(ctx, i);
  if (!v || (t != 'C' && t != 'D')) return {};
  return static_cast<const char*>(v);
}

const char* ArgCText(const TEngineContext* ctx, int i) {
  char t = ArgType(ctx, i);
  const void* v = ArgValue(ctx, i);
  if (!v || (t != 'C' && t != 'D')) return "";
  return static_cast<const char*>(v);
}

bool ArgLogical(const TEngineContext* ctx, int i) {
  const void* v = ArgValue(ctx, i);
  if (!v || ArgType(ctx, i) != 'L') return false;
  char c = *static_cast<const char*>(v);
  return c == 'T' || c == 'Y';
}

// Both results are eight characters long, so callers can cut out year, month and day without a
// length check.
std::string_view ArgDate(const TEngineContext* ctx, int i) {
  const void* v = ArgValue(ctx, i);
  if (!v || ArgType(ctx, i) != 'D') return std::string_view(kBlankDate, 8);
  return std::string_view(static_cast<const char*>(v), 8);
}

TTokenList* ArgArray(const TEngineContext* ctx, int i) {
  if (ArgType(ctx, i) != 'A') return nullptr;
  return static_cast<TTokenList*>(const_cast<void*>(ArgValue(ctx, i)));
}

void* ArgObject(const TEngineContext* ctx, int i) {
  char t = ArgType(ctx, i);
  if (t != 'P' && t != 'a') return nullptr;
  return const_cast<void*>(ArgValue(ctx, i));
}

// The signature has one type letter per argument, with X for any type. Checking stops at the
// shorter of signature and argument list, so CN with one argument tests only the C. Values and
// types are counted from 1, the signature from 0. A null value fails even under X.
bool ArgCheck(TEngineContext* ctx, int minCount, const char* signature, const char* name) {
  if (ctx->ArgCount < minCount) {
    RaiseError(ctx, kErrBuiltinFault, name);
    return false;
  }
  if (!signature || !*signature) return true;
  const int count = ctx->ArgCount;
  const char* types = ctx->ArgTypes;
  for (int i = 1; signature[i - 1] && i <= count; ++i) {
    // Each position's own value is checked, not only the first one's.
    if (!ctx->ArgValues || ctx->ArgValues[i] == nullptr) {
      RaiseError(ctx, kErrBuiltinFault, name);
      return false;
    }
    char want = signature[i - 1];
    if (want != 'X' && types[i] != want) {
      RaiseError(ctx, kErrArgumentType, name);
      return false;
    }
  }
  return true;
}

int RunningBuiltin(const TEngineContext* ctx) { return ctx->RunningEntry; }

const char* CallName(const TEngineContext* ctx) { return ctx->CallName ? ctx->CallName : ""; }

// ---- Result setter ----

void SetResult(TEngineContext* ctx, const void* data, char letter, uint32_t length) {
  // X asks for the result type the context holds. If that is X or V as well, no concrete type is
  // known and U is stored.
  if (letter == 'X') letter = char(ctx->ResultType);
  if (letter == 'X' || letter == 'V') letter = 'U';
  StackStore(ctx, data, letter, ctx->TargetSlot, length);
}

void SetResultNumber(TEngineContext* ctx, double value) { SetResult(ctx, &value, 'N'); }

void SetResultText(TEngineContext* ctx, std::string_view text) {
  if (text.empty()) {
    SetResult(ctx, "", 'C');
    return;
  }
  // A text that fits the slot's storage (and does not lie in it) is copied at once.
  int slot = ctx->TargetSlot;
  TVarStore* st = ctx->VarStore;
  if (slot > 0 && slot < kValueStackSize) {
    TValueSlot& s = st->stack[slot];
    // The capacity must exceed the length, as the closing zero needs a byte too. A source that
    // overlaps the slot goes to StackStore instead, because memcpy can't handle overlap.
    if (s.text && s.capacity > text.size() &&
        (text.data() + text.size() <= s.text || text.data() >= s.text + s.capacity)) {
      // This path bypasses StackStore, so it has to raise the stack top itself.
      if (slot >= st->top) st->top = slot + 1;
      std::memcpy(s.text, text.data(), text.size());
      s.text[text.size()] = 0;
      s.value = s.text;
      s.type = 'C';
      return;
    }
  }
  StackStore(ctx, text.data(), 'C', slot, uint32_t(text.size()));
}

void SetResultLogical(TEngineContext* ctx, bool value) {
  char c = value ? 'T' : 'F';
  SetResult(ctx, &c, 'L');
}

void SetResultDate(TEngineContext* ctx, std::string_view yyyymmdd) {
  char d[9];
  if (yyyymmdd.size() >= 8) { // the usual full date: one fixed-size copy
    std::memcpy(d, yyyymmdd.data(), 8);
  } else {
    // A short date is filled up with blanks: 2024 becomes 2024 and four blanks.
    std::memset(d, ' ', 8);
    std::memcpy(d, yyyymmdd.data(), yyyymmdd.size());
  }
  d[8] = 0;
  StackStore(ctx, d, 'D', ctx->TargetSlot);
}

void SetResultArray(TEngineContext* ctx, TTokenList* list) { SetResult(ctx, list, 'A'); }

void SetResultObject(TEngineContext* ctx, void* object) { SetResult(ctx, object, 'P'); }

bool InAbortState(const TEngineContext* ctx) { return ctx->Status1 >= kAbortStatus || ctx->Status2 >= kAbortStatus; }

} // namespace talvex
