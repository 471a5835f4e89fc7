#include "rtl/fficall.h"

#include <ffi.h>

#include "rtl/sysutils.h"

namespace {
ffi_type* TypeOf(TFfiKind K) {
  switch (K) {
    case TFfiKind::Void: return &ffi_type_void;
    case TFfiKind::Int32: return &ffi_type_sint32;
    case TFfiKind::Int64: return &ffi_type_sint64;
    case TFfiKind::Double: return &ffi_type_double;
    case TFfiKind::Pointer:
    case TFfiKind::String: return &ffi_type_pointer;
  }
  return &ffi_type_void;
}
} // namespace

TFfiValue FfiCall(void* Fn, const std::vector<TFfiValue>& Args, TFfiKind Result) {
  if (!Fn) throw EInvalidOperation("Native function address is nil");
  size_t N = Args.size();
  std::vector<ffi_type*> Types(N);
  // Argument storage: one slot per argument, kept alive for the call.
  std::vector<int32_t> I32(N);
  std::vector<int64_t> I64(N);
  std::vector<double> Dbl(N);
  std::vector<void*> Ptr(N);
  std::vector<void*> Values(N);
  for (size_t K = 0; K < N; ++K) {
    const TFfiValue& A = Args[K];
    Types[K] = TypeOf(A.Kind);
    switch (A.Kind) {
      case TFfiKind::Void: throw EInvalidOperation("Native call argument %d has no type", {static_cast<int>(K + 1)});
      case TFfiKind::Int32:
        I32[K] = static_cast<int32_t>(A.I);
        Values[K] = &I32[K];
        break;
      case TFfiKind::Int64:
        I64[K] = A.I;
        Values[K] = &I64[K];
        break;
      case TFfiKind::Double:
        Dbl[K] = A.D;
        Values[K] = &Dbl[K];
        break;
      case TFfiKind::Pointer:
        Ptr[K] = A.P;
        Values[K] = &Ptr[K];
        break;
      case TFfiKind::String:
        Ptr[K] = const_cast<char*>(A.S.c_str());
        Values[K] = &Ptr[K];
        break;
    }
  }
  ffi_cif Cif;
  if (ffi_prep_cif(&Cif, FFI_DEFAULT_ABI, static_cast<unsigned>(N), TypeOf(Result), Types.data()) != FFI_OK)
    throw EInvalidOperation("Native call cannot be prepared");
  union {
    ffi_arg Int;
    ffi_sarg SInt;
    int64_t I64;
    double D;
    void* P;
  } Ret{};
  ffi_call(&Cif, reinterpret_cast<void (*)()>(Fn), &Ret, Values.data());
  TFfiValue R;
  R.Kind = Result;
  switch (Result) {
    case TFfiKind::Void: break;
    case TFfiKind::Int32: R.I = static_cast<int32_t>(Ret.SInt); break;
    case TFfiKind::Int64: R.I = Ret.I64; break;
    case TFfiKind::Double: R.D = Ret.D; break;
    case TFfiKind::Pointer: R.P = Ret.P; break;
    case TFfiKind::String: R.S = Ret.P ? static_cast<const char*>(Ret.P) : ""; break;
  }
  return R;
}
