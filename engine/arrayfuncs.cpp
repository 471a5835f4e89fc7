// Array built-ins: engine arrays held in memory variables (element i of the
// language is cell i - 1 of the token list) and host string lists reached by
// their line properties.
#include <cmath>
#include <cstring>

#include "interp.h"
#include "strfuncs_wire.h"
#include "talvex/runtime.h"
#include "talvex/errorcodes.h"

namespace talvex::lib {
namespace {

// Creates, reads, writes, grows, shrinks and fills arrays for the language, taking arguments from
// the engine context and leaving results or errors there. Each built-in looks at the type of its
// first argument: 'A' is an engine token list handled in memory, while 'a' is a host object
// reached through the QX_ callbacks, which may be null. Positions arrive 1-based and are lowered
// by one just before a cell or line is touched. storeCell and resultCell move single values in and
// out of token lists, and writeLine does the storing for host objects. The code after a RaiseError
// call is written to stay in bounds if that call returns.
constexpr long long kMaxElements = TTokenList::kMaxIndex + 1; // 16,385

// Truncates toward zero, so 2.9 gives 2 and -0.5 gives 0. NaN and infinities become 0, which the
// callers treat as no position or refuse. The limit of one billion either way keeps the cast
// defined and lets later steps subtract one and narrow to 32 bits without overflow.
long long argInt(const TEngineContext* ctx, int i) {
  double v = ArgNumber(ctx, i);
  if (!std::isfinite(v)) return 0;
  if (v > 1e9) return 1000000000LL;
  if (v < -1e9) return -1000000000LL;
  return static_cast<long long>(std::trunc(v));
}

// Stores the value of argument `arg` into cell `index` of `list`.
void storeCell(TEngineContext* ctx, TTokenList* list, long long index, int arg) {
  // The index must not be negative, since the cast below would wrap it; callers check that the
  // position is at least 1. One that is too high is reported and then brought back to the last
  // cell.
  if (index > TTokenList::kMaxIndex) {
    RaiseError(ctx, kErrTooLong, "ARRAY");
    index = TTokenList::kMaxIndex;
  }
  uint32_t i = static_cast<uint32_t>(index);
  char t = ArgType(ctx, arg);
  const void* v = ArgValue(ctx, arg);
  // An argument without a value clears the cell, whatever its type says.
  if (!v) t = 'U';
  switch (t) {
    case 'A': {
      TTokenList* src = static_cast<TTokenList*>(const_cast<void*>(v));
      TTokenList* dst = list->GetOrCreateList(i);
      // The source can be the very list already nested in this cell, as when an element is
      // assigned to itself; copying is then skipped.
      if (dst != src) dst->CopyFrom(*src);
      break;
    }
    case 'C':
    case 'N':
    case 'L':
    case 'I':
    case 'P':
    case 'a': list->SetValue(i, t, v); break;
    case 'D': list->SetDate(i, static_cast<const char*>(v)); break;
    default: list->SetType(i, 'U'); break;
  }
}

// Sets the result to cell `index` of `list`, with its own type.
void resultCell(TEngineContext* ctx, TTokenList* list, long long index) {
  // Reading outside the list is no error and gives an undefined value. A position of -3 arrives
  // here as -4 and ends the same way.
  if (index < 0 || index >= static_cast<long long>(list->Count())) {
    SetResult(ctx, nullptr, 'U');
    return;
  }
  uint32_t i = static_cast<uint32_t>(index);
  char t = list->GetType(i);
  switch (t) {
    case 'C': SetResultText(ctx, list->GetText(i)); break;
    case 'N': SetResultNumber(ctx, list->GetNumber(i)); break;
    // An integer cell comes back as an ordinary number, so the script does not see the difference.
    case 'I': SetResultNumber(ctx, list->GetInteger(i)); break;
    case 'D': SetResultDate(ctx, list->GetText(i)); break;
    case 'L': SetResultLogical(ctx, list->GetFirstByte(i) == 'T'); break;
    case 'A': SetResultArray(ctx, list->GetNested(i)); break;
    case 'P': SetResultObject(ctx, list->GetList(i)); break;
    default: SetResult(ctx, nullptr, 'U'); break;
  }
}

// Numbers go through the numeric callback and other types as text. If the callback for the type is
// null, the write is dropped silently; a number does not fall back to the text one.
void writeLine(TEngineContext* ctx, void* object, long long index, int arg) {
  std::string prop = lineProperty(index);
  if (ArgType(ctx, arg) == 'N') {
    if (ctx->QX_WritePropertyN) ctx->QX_WritePropertyN(ctx, object, prop.c_str(), ArgNumber(ctx, arg));
  } else if (ctx->QX_WriteProperty) {
    std::string text = argValueText(ctx, arg);
    ctx->QX_WriteProperty(ctx, object, prop.c_str(), text.c_str());
  }
}

void Array(TEngineContext* ctx) {
  if (!ArgCheck(ctx, 1, "C", "ARRAY")) return;
  long long size = argPresent(ctx, 2) ? argInt(ctx, 2) : 0;
  if (size > TTokenList::kMaxIndex) {
    RaiseError(ctx, kErrTooLong, "ARRAY");
    size = TTokenList::kMaxIndex;
  }
  std::string name = upperAscii(ArgText(ctx, 1));
  if (name.empty()) {
    RaiseError(ctx, kErrBadArray, name.c_str());
    return;
  }
  int32_t k = FindVariable(ctx, name);
  // Zero or less counts as not found, and the current variable count then serves as the index for
  // the new name.
  if (k <= 0) k = VariableCount(ctx);
  SetVariable(ctx, k, name, nullptr, 'A');
  TTokenList* list = static_cast<TTokenList*>(const_cast<void*>(PlaceValue(ctx, k)));
  // With no size, or one below 1, the variable has still been made an array, just without cells.
  if (!list || size < 1) return;
  // Setting the type of the last cell is what gives the list its length: size 10 touches cell 9.
  list->SetType(static_cast<uint32_t>(size - 1), 'U');
  if (argPresent(ctx, 3)) {
    long long inner = argInt(ctx, 3);
    if (inner > TTokenList::kMaxIndex) {
      RaiseError(ctx, kErrTooLong, "ARRAY");
      inner = TTokenList::kMaxIndex;
    }
    // A third argument makes the array two-dimensional: sizes 3 and 4 give three nested lists,
    // each with its cell 3 set. An inner size below 1 still creates the nested lists but leaves
    // them unsized.
    for (uint32_t i = 0; i < static_cast<uint32_t>(size); ++i) {
      TTokenList* sub = list->GetOrCreateList(i);
      if (inner >= 1) sub->SetType(static_cast<uint32_t>(inner - 1), 'U');
    }
  }
}

} // namespace

// AREAD and ASET are named: the executor runs their decoded form while they hold
// their table entries.
void Aread(TEngineContext* ctx) {
  char t = ArgType(ctx, 1);
  long long i = argInt(ctx, 2);
  if (t == 'A' && ArgArray(ctx, 1) && i != 0) {
    TTokenList* list = ArgArray(ctx, 1);
    if (ArgCount(ctx) < 3) {
      resultCell(ctx, list, i - 1);
      return;
    }
    long long j = argInt(ctx, 3);
    // The outer cell must exist and hold an array, otherwise the read raises an error, unlike a
    // single index out of range. For positions 2 and 5 this takes outer cell 1, and then inner
    // cell 4 is returned.
    TTokenList* inner =
        i >= 1 && i <= static_cast<long long>(list->Count()) && list->GetType(static_cast<uint32_t>(i - 1)) == 'A'
            ? list->GetNested(static_cast<uint32_t>(i - 1))
            : nullptr;
    if (inner && j != 0) {
      resultCell(ctx, inner, j - 1);
      return;
    }
    RaiseError(ctx, kErrBadArray, "NEST ARRAY READ");
    return;
  }
  if ((t == 'a' || t == 'P') && ArgObject(ctx, 1) && i != 0 && ctx->QX_ReadProperty) {
    std::string prop = lineProperty(i - 1);
    const char* v = ctx->QX_ReadProperty(ctx, ArgObject(ctx, 1), prop.c_str());
    if (!v) {
      SetResult(ctx, nullptr, 'U');
    } else if (v[-1] == 'C') {
      SetResultText(ctx, v);
    } else {
      void* object = nullptr;
      std::memcpy(&object, v, sizeof object);
      SetResultObject(ctx, object);
    }
    return;
  }
  RaiseError(ctx, kErrBadArray, "ARRAY READ");
}

// The value is the last argument: the third for a single index, the fourth when there are two.
// Position 0 or a negative one is refused here, whereas AREAD answers a negative position in an
// engine array with undefined.
void Aset(TEngineContext* ctx) {
  char t = ArgType(ctx, 1);
  long long i = argInt(ctx, 2);
  int n = ArgCount(ctx);
  if (t == 'A' && ArgArray(ctx, 1) && i > 0 && n >= 3) {
    TTokenList* list = ArgArray(ctx, 1);
    if (n == 3) {
      storeCell(ctx, list, i - 1, 3);
      return;
    }
    long long j = argInt(ctx, 3);
    if (i - 1 > TTokenList::kMaxIndex) {
      RaiseError(ctx, kErrTooLong, "ARRAY");
      i = TTokenList::kMaxIndex + 1;
    }
    uint32_t ui = static_cast<uint32_t>(i - 1);
    char et = list->GetType(ui);
    // An undefined cell is turned into a nested list on first use, so positions 2 and 3 work on a
    // plain array. A cell holding any other value is refused rather than overwritten.
    if ((et == 'A' || et == 'U') && j > 0) {
      storeCell(ctx, list->GetOrCreateList(ui), j - 1, 4);
      return;
    }
    RaiseError(ctx, kErrBadArray, "NEST ARRAY SET");
    return;
  }
  if (t == 'a' && ArgObject(ctx, 1) && i > 0 && n >= 3) {
    writeLine(ctx, ArgObject(ctx, 1), i - 1, n);
    return;
  }
  RaiseError(ctx, kErrBadArray, "ARRAY SET");
}

namespace {

void Ains(TEngineContext* ctx) {
  char t = ArgType(ctx, 1);
  if (t == 'A' && ArgArray(ctx, 1)) {
    TTokenList* list = ArgArray(ctx, 1);
    long long p = argPresent(ctx, 2) ? argInt(ctx, 2) : 0;
    // No position, or 0, means append: with 4 elements p becomes 5 and the empty cell goes in at
    // index 4. A negative position is ignored without an error.
    if (p == 0) p = list->Count() + 1;
    if (ArgCount(ctx) < 3) {
      if (p < 1) return;
      if (static_cast<long long>(list->Count()) >= kMaxElements) {
        RaiseError(ctx, kErrTooLong, "ARRAY");
        return;
      }
      list->InsertEmpty(static_cast<uint32_t>(p - 1));
      return;
    }
    // With a third argument, the second picks the nested array and the third the place inside it.
    // Position 0 cannot append here, because it has become one past the end and fails this range
    // test.
    if (p >= 1 && p <= static_cast<long long>(list->Count()) && list->GetType(static_cast<uint32_t>(p - 1)) == 'A') {
      TTokenList* inner = list->GetNested(static_cast<uint32_t>(p - 1));
      long long q = argInt(ctx, 3);
      if (q == 0) q = inner->Count() + 1;
      if (q < 1) return;
      if (static_cast<long long>(inner->Count()) >= kMaxElements) {
        RaiseError(ctx, kErrTooLong, "ARRAY");
        return;
      }
      inner->InsertEmpty(static_cast<uint32_t>(q - 1));
      return;
    }
    RaiseError(ctx, kErrBadArray, "NEST AINS");
    return;
  }
  if (t == 'a' && ArgObject(ctx, 1)) {
    long long p = argPresent(ctx, 2) ? argInt(ctx, 2) : 0;
    if (p == 0 && ctx->QX_GetArrayCount) p = ctx->QX_GetArrayCount(ctx, ArgObject(ctx, 1));
    if (ctx->QX_ListInsert) ctx->QX_ListInsert(ctx, ArgObject(ctx, 1), static_cast<int32_t>(p - 1));
    return;
  }
  RaiseError(ctx, kErrBadArray, "AINS");
}

void Adel(TEngineContext* ctx) {
  char t = ArgType(ctx, 1);
  long long p = argInt(ctx, 2);
  if (!((t == 'A' && ArgArray(ctx, 1)) || (t == 'a' && ArgObject(ctx, 1))) || p == 0) {
    RaiseError(ctx, kErrBadArray, "ADEL");
    return;
  }
  long long n = argPresent(ctx, 3) ? argInt(ctx, 3) : 1;
  if (t == 'a') {
    if (ctx->QX_ListDelete)
      ctx->QX_ListDelete(ctx, ArgObject(ctx, 1), static_cast<int32_t>(p - 1), static_cast<int32_t>(n));
    return;
  }
  TTokenList* list = ArgArray(ctx, 1);
  // The third argument changes its meaning with the argument count: with up to three it is the
  // number of elements to delete, 1 by default, and with four it is the place inside the nested
  // array.
  if (ArgCount(ctx) < 4) {
    if (p < 1 || n < 0) return;
    list->Delete(static_cast<uint32_t>(p - 1), static_cast<uint32_t>(n));
    return;
  }
  // For arguments 2, 3, 1 this removes one element at cell 2 of the list nested in cell 1.
  long long q = n, m = argInt(ctx, 4);
  if (p >= 1 && p <= static_cast<long long>(list->Count()) && list->GetType(static_cast<uint32_t>(p - 1)) == 'A' &&
      q != 0) {
    if (q < 1 || m < 0) return;
    list->GetNested(static_cast<uint32_t>(p - 1))->Delete(static_cast<uint32_t>(q - 1), static_cast<uint32_t>(m));
    return;
  }
  RaiseError(ctx, kErrBadArray, "NEST AINS");
}

// Fills from the third argument to the fourth, both inclusive, so the fourth is an end position
// and not a count: 2 and 4 fill cells 1 to 3. A start of 0 is an error, while a negative start is
// moved to 1.
void Afill(TEngineContext* ctx) {
  char t = ArgType(ctx, 1);
  long long start = argPresent(ctx, 3) ? argInt(ctx, 3) : 1;
  if (!((t == 'A' && ArgArray(ctx, 1)) || (t == 'a' && ArgObject(ctx, 1))) || start == 0) {
    RaiseError(ctx, kErrBadArray, "AFILL()");
    return;
  }
  if (start < 1) start = 1;
  if (t == 'a') {
    void* object = ArgObject(ctx, 1);
    long long end = argPresent(ctx, 4)      ? argInt(ctx, 4)
                    : ctx->QX_GetArrayCount ? ctx->QX_GetArrayCount(ctx, object)
                                            : 0;
    for (long long i = start; i <= end; ++i) writeLine(ctx, object, i - 1, 2);
    return;
  }
  TTokenList* list = ArgArray(ctx, 1);
  // The default end is read once, before the loop. An explicit end may lie past the last element,
  // and storeCell then writes to cells beyond the present count.
  long long end = argPresent(ctx, 4) ? argInt(ctx, 4) : list->Count();
  if (end > kMaxElements) {
    RaiseError(ctx, kErrTooLong, "ARRAY");
    end = kMaxElements;
  }
  for (long long i = start; i <= end; ++i) {
    uint32_t ui = static_cast<uint32_t>(i - 1);
    // A nested array is kept and its elements are filled instead, so a two-dimensional array keeps
    // its shape. This goes one level down; an array nested deeper is replaced by the value.
    if (ui < list->Count() && list->GetType(ui) == 'A') {
      TTokenList* inner = list->GetNested(ui);
      for (uint32_t k = 0; k < inner->Count(); ++k) storeCell(ctx, inner, k, 2);
    } else {
      storeCell(ctx, list, ui, 2);
    }
  }
}

TALVEX_BUILTIN(ARRAY, Array);
TALVEX_BUILTIN(AREAD, Aread);
TALVEX_BUILTIN(ASET, Aset);
TALVEX_BUILTIN(AINS, Ains);
TALVEX_BUILTIN(ADEL, Adel);
TALVEX_BUILTIN(AFILL, Afill);

} // namespace
} // namespace talvex::lib
