// The value stack and the variable store.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "talvex/runtime.h"
#include "talvex/errorcodes.h"

namespace talvex {
namespace {

// Grows a slot's text storage to at least `need` bytes (contents kept).
void SlotGrow(TValueSlot& s, uint32_t need) {
  if (s.capacity >= need) return;
  uint32_t cap = s.capacity < 32 ? 32 : s.capacity;
  while (cap < need) cap *= 2;
  char* p = static_cast<char*>(std::realloc(s.text, cap));
  if (!p) throw std::bad_alloc();
  s.text = p;
  s.capacity = cap;
}

void SlotText(TValueSlot& s, const char* data, uint32_t length) {
  SlotGrow(s, length + 1);
  if (length) std::memmove(s.text, data, length);
  s.text[length] = 0;
  s.value = s.text;
}

// The 11-byte index key of a name.
void NameKey(std::string_view name, char key[11]) {
  std::memset(key, ' ', 10);
  if (!name.empty()) std::memcpy(key, name.data(), name.size() < 10 ? name.size() : 10);
  key[10] = ',';
}

} // namespace

void StackStore(TEngineContext* ctx, const void* data, char letter, int slot, uint32_t length) {
  if (slot <= 0) return;
  TVarStore* st = ctx->VarStore;
  if (slot >= kValueStackSize) {
    RaiseError(ctx, kErrStack, "LOCAL");
    return;
  }
  if (slot >= st->top) st->top = slot + 1;
  TValueSlot& s = st->stack[slot];
  switch (letter) {
    case 'C': {
      const char* text = static_cast<const char*>(data);
      if (!text) text = "";
      uint32_t n = length ? length : uint32_t(std::strlen(text));
      SlotText(s, text, n);
      s.type = 'C';
      break;
    }
    case 'D': {
      if (data)
        std::memcpy(s.data, data, 9);
      else
        std::memset(s.data, ' ', 9);
      s.data[8] = 0;
      s.value = s.data;
      s.type = 'D';
      break;
    }
    case 'L': {
      char c = data ? *static_cast<const char*>(data) : 'F';
      s.data[0] = (c == 'T' || c == 'Y') ? 'T' : 'F';
      s.data[1] = 0;
      s.value = s.data;
      s.type = 'L';
      break;
    }
    case 'N': {
      if (data)
        std::memcpy(s.data, data, 8);
      else
        std::memset(s.data, 0, 8);
      s.value = s.data;
      s.type = 'N';
      break;
    }
    case 'A':
    case 'P':
      s.value = const_cast<void*>(data);
      s.type = letter;
      break;
    case 'a':
    case 'p': {
      void* p = nullptr;
      if (data) std::memcpy(&p, data, sizeof p);
      s.value = p;
      s.type = letter == 'p' ? 'P' : 'a';
      break;
    }
    case 'M':
      if (length && data) {
        SlotText(s, static_cast<const char*>(data), length);
      } else {
        SlotText(s, "", 0);
      }
      s.type = 'C';
      break;
    case 'B':
      s.data[0] = 0;
      s.value = s.data;
      s.type = 'B';
      break;
    default:
      s.type = 'U';
      s.value = nullptr;
      break;
  }
}

char* StackTextSpace(TEngineContext* ctx, int slot, uint32_t length) {
  TVarStore* st = ctx->VarStore;
  if (slot >= st->top) st->top = slot + 1;
  TValueSlot& s = st->stack[slot];
  SlotGrow(s, length + 1);
  s.text[length] = 0;
  s.value = s.text;
  s.type = 'C';
  return s.text;
}

void StackClear(TEngineContext* ctx, int slot) {
  TVarStore* st = ctx->VarStore;
  if (slot < 0) slot = 0;
  if (slot >= 1 && slot + 1 < kValueStackSize && st->stack[slot].type == 'U' && st->stack[slot + 1].type == 'U') {
    // Nothing to clear (the usual case at the end of a call).
    if (slot < st->top) st->top = slot;
    return;
  }
  for (int i = slot < 1 ? 1 : slot; i < kValueStackSize; ++i) {
    TValueSlot& s = st->stack[i];
    if (s.type == 'U') {
      if (i + 1 >= kValueStackSize || st->stack[i + 1].type == 'U') break;
      continue;
    }
    s.type = 'U';
    s.value = nullptr;
  }
  if (slot == 0)
    st->top = 1;
  else if (slot < st->top)
    st->top = slot;
}

char PlaceType(TEngineContext* ctx, int32_t place) {
  TVarStore* st = ctx->VarStore;
  if (place < 0 && place > -kValueStackSize) return st->stack[-place].type;
  if (place > 0) {
    char t = st->values.RawType(uint32_t(place));
    if (t >= 'b' && t <= 'z') t = char(t - 32);
    return t;
  }
  return 'U';
}

const void* PlaceValue(TEngineContext* ctx, int32_t place) {
  TVarStore* st = ctx->VarStore;
  if (place < 0 && place > -kValueStackSize) return st->stack[-place].value;
  if (place > 0) return st->values.GetList(uint32_t(place));
  return nullptr;
}

std::string NumberText(const TEngineContext* ctx, double value) {
  int dec = ctx ? ctx->Decimals : 8;
  if (dec > 15) dec = 15;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", dec, value);
  std::string s(buf);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

void AppendPlaceText(TEngineContext* ctx, int32_t place, std::string& out) {
  char t = PlaceType(ctx, place);
  const void* v = PlaceValue(ctx, place);
  if (!v) return;
  switch (t) {
    case 'C':
    case 'D': out += static_cast<const char*>(v); break;
    case 'L': {
      char c = *static_cast<const char*>(v);
      out += (c == 'T' || c == 'Y') ? 'T' : 'F';
      break;
    }
    case 'N': {
      double d;
      std::memcpy(&d, v, sizeof d);
      out += NumberText(ctx, d);
      break;
    }
    default: break;
  }
}

int32_t VariableCount(const TEngineContext* ctx) { return int32_t(ctx->VarStore->values.Count()); }

void VariableKey(std::string_view name, char key[11]) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  NameKey(name, key);
}

namespace {
// Stores a value into variable k, which exists or is the next one (its index
// key then appended).
inline __attribute__((always_inline)) void StoreVariable(TEngineContext* ctx, int32_t k, const char* key,
                                                         const void* data, char letter) {
  TVarStore* st = ctx->VarStore;
  int32_t count = int32_t(st->values.Count());
  if (k > count) {
    RaiseError(ctx, kErrStack, "MEMVAR");
    return;
  }
  if (k == count) {
    st->names.Append(std::string_view(key, 11));
    ++st->namesVersion;
  }
  switch (letter) {
    case 'N': {
      double d = 0;
      if (data) std::memcpy(&d, data, sizeof d);
      st->values.SetNumber(uint32_t(k), d);
      return;
    }
    case 'p': {
      void* p = nullptr;
      if (data) std::memcpy(&p, data, sizeof p);
      st->values.SetPointer(uint32_t(k), p, 'P');
      return;
    }
    case 'A': {
      // An array value is copied element by element: variables own their arrays.
      TTokenList* src = static_cast<TTokenList*>(const_cast<void*>(data));
      TTokenList* dst = st->values.GetOrCreateList(uint32_t(k));
      if (src && src != dst)
        dst->CopyFrom(*src);
      else if (!src)
        dst->Clear();
      return;
    }
    case 'M':
    case 'C': st->values.SetText(uint32_t(k), static_cast<const char*>(data)); return;
    case 'D': st->values.SetDate(uint32_t(k), static_cast<const char*>(data)); return;
    case 'L':
    case 'P':
    case 'a':
    case 'I': st->values.SetValue(uint32_t(k), letter, data); return;
    default: st->values.SetValue(uint32_t(k), 'U', nullptr); return;
  }
}
} // namespace

void SetVariable(TEngineContext* ctx, int32_t k, std::string_view name, const void* data, char letter) {
  if (k <= 0) return;
  char key[11];
  if (k == int32_t(ctx->VarStore->values.Count())) VariableKey(name, key);
  StoreVariable(ctx, k, key, data, letter);
}

void SetVariableKeyedSlow(TEngineContext* ctx, int32_t k, const char key[11], const void* data, char letter) {
  if (k <= 0) return;
  StoreVariable(ctx, k, key, data, letter);
}

int32_t FindVariable(const TEngineContext* ctx, std::string_view name) {
  const TVarStore* st = ctx->VarStore;
  char key[11];
  NameKey(name, key);
  const char* base = st->names.Text();
  int32_t n = int32_t(st->names.Length() / 11);
  for (int32_t k = n - 1; k >= 1; --k) {
    if (std::memcmp(base + k * 11, key, 11) == 0) return k;
  }
  return 0;
}

int32_t AssignVariable(TEngineContext* ctx, std::string_view name, const void* data, char letter) {
  int32_t k = FindVariable(ctx, name);
  if (k == 0) k = VariableCount(ctx);
  SetVariable(ctx, k, name, data, letter);
  return k;
}

} // namespace talvex
