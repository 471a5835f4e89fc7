// Calls a native function through a pointer with arguments described at run
// time (the command language's calls into native libraries), over libffi.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TFfiKind { Void, Int32, Int64, Double, Pointer, String };

struct TFfiValue {
  TFfiKind Kind = TFfiKind::Void;
  int64_t I = 0;     // Int32, Int64
  double D = 0;      // Double
  void* P = nullptr; // Pointer
  std::string S;     // String: passed as a NUL-ended char*, answered as a copy

  static TFfiValue Int32(int32_t V) {
    TFfiValue R;
    R.Kind = TFfiKind::Int32;
    R.I = V;
    return R;
  }
  static TFfiValue Int64(int64_t V) {
    TFfiValue R;
    R.Kind = TFfiKind::Int64;
    R.I = V;
    return R;
  }
  static TFfiValue Double(double V) {
    TFfiValue R;
    R.Kind = TFfiKind::Double;
    R.D = V;
    return R;
  }
  static TFfiValue Pointer(void* V) {
    TFfiValue R;
    R.Kind = TFfiKind::Pointer;
    R.P = V;
    return R;
  }
  static TFfiValue String(const std::string& V) {
    TFfiValue R;
    R.Kind = TFfiKind::String;
    R.S = V;
    return R;
  }
};

// Calls Fn(Args...) with the C calling convention and answers its result of
// kind Result. Raises EInvalidOperation for a null function or Void arguments.
TFfiValue FfiCall(void* Fn, const std::vector<TFfiValue>& Args, TFfiKind Result);
