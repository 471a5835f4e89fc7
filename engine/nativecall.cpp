// The native call routine, built on libffi.
#include "nativecall.h"

#include <ffi.h>

#include <vector>

namespace talvex {

namespace {

// The libffi type of a descriptor kind; null for a kind the routine does not pass.
ffi_type* typeOf(uint32_t kind) {
  switch (kind) {
    case kNativeTextPointer: return &ffi_type_pointer;
    case kNativeChar: return &ffi_type_sint8;
    case kNativeShort: return &ffi_type_sint16;
    case kNativeLong: return &ffi_type_sint32;
    default: return nullptr;
  }
}

// Storage for one argument value, cut to its kind's width; libffi reads it
// through a pointer of the matching type.
union ArgCell {
  void* p;
  int8_t c;
  int16_t s;
  int32_t l;
};

} // namespace

NativeCallStatus NativeCall(void* proc, int convention, const NativeArg& result, int count, const NativeArg* args) {
  if (!proc || convention < kNativeConventionFirst || convention > kNativeConventionLast || count < 0 ||
      (count > 0 && !args))
    return NativeCallStatus::NotCalled;
  ffi_type* rtype = typeOf(result.kind);
  if (!rtype) return NativeCallStatus::NotCalled;

  std::vector<ffi_type*> types(static_cast<size_t>(count));
  std::vector<ArgCell> cells(static_cast<size_t>(count));
  std::vector<void*> values(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const NativeArg& a = args[i];
    ffi_type* t = typeOf(a.kind);
    if (!t) return NativeCallStatus::NotCalled;
    ArgCell& cell = cells[static_cast<size_t>(i)];
    switch (a.kind) {
      case kNativeTextPointer: cell.p = reinterpret_cast<void*>(a.value); break;
      case kNativeChar: cell.c = static_cast<int8_t>(a.value); break;
      case kNativeShort: cell.s = static_cast<int16_t>(a.value); break;
      default: cell.l = static_cast<int32_t>(a.value); break;
    }
    types[static_cast<size_t>(i)] = t;
    values[static_cast<size_t>(i)] = &cell;
  }

  // Codes 1 to 4 name the 32-bit Windows conventions (register, pascal, cdecl,
  // stdcall). On 64-bit Linux there is one C convention for every procedure,
  // arguments in registers first and the caller cleaning up, so all four map
  // to the platform's default ABI; the argument order is the source order.
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(count), rtype, count ? types.data() : nullptr) !=
      FFI_OK)
    return NativeCallStatus::NotCalled;

  // libffi widens integer results narrower than a register to ffi_arg.
  union {
    ffi_arg word;
    void* p;
  } ret{};
  try {
    ffi_call(&cif, reinterpret_cast<void (*)()>(proc), &ret, count ? values.data() : nullptr);
  } catch (...) { return NativeCallStatus::Exception; }

  if (result.value) {
    if (result.kind == kNativeTextPointer) {
      *reinterpret_cast<char**>(result.value) = static_cast<char*>(ret.p);
    } else {
      int32_t r;
      switch (result.kind) {
        case kNativeChar: r = static_cast<int8_t>(ret.word); break;
        case kNativeShort: r = static_cast<int16_t>(ret.word); break;
        default: r = static_cast<int32_t>(ret.word); break;
      }
      *reinterpret_cast<int32_t*>(result.value) = r;
    }
  }
  return NativeCallStatus::Called;
}

} // namespace talvex
