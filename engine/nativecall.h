// The native call routine: calls a procedure of a user library (found by the
// CALL built-in) with a described argument list and stores its result.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvex {

// Descriptor kinds; each is one machine word passed by value.
inline constexpr uint32_t kNativeTextPointer = 0xBFFFFFF7u; // char*, a zero-ended text
inline constexpr uint32_t kNativeChar = 0xBFFFFFFFu;        // signed 8-bit
inline constexpr uint32_t kNativeShort = 0xBFFFFFFEu;       // signed 16-bit
inline constexpr uint32_t kNativeLong = 0xBFFFFFFCu;        // signed 32-bit

// One argument or the result: a kind code, then a value. The historical layout
// was two 32-bit words; pointers are 8 bytes here, so the value is as wide as a
// pointer (the descriptor is 16 bytes, kind first, value at offset 8).
//   argument, kind text pointer: value is the pointer itself;
//   argument, char/short/long: value holds the number, cut to the kind's width
//     (a negative number may be stored sign-extended or not, only the low bits count);
//   result: value is the address the result is stored at (0: not stored).
//     char/short/long: an int32_t receives the 32-bit register result, the
//     returned char or short sign-extended;
//     text pointer: a char* (full pointer width) receives the returned pointer.
struct NativeArg {
  uint32_t kind;
  uintptr_t value;
};
static_assert(offsetof(NativeArg, kind) == 0 && offsetof(NativeArg, value) == sizeof(uintptr_t));

// Calling conventions the CALL signature names (its first character, '1'..'4').
// On 64-bit Linux all four are the platform's one C convention.
inline constexpr int kNativeConventionFirst = 1;
inline constexpr int kNativeConventionLast = 4;

enum class NativeCallStatus {
  Called,    // the procedure ran; the result was stored (when an address was given)
  NotCalled, // null procedure, convention outside 1..4, a descriptor of another
             // kind, a negative count, or no descriptor list for a positive count
  Exception, // the procedure ended by throwing; nothing was stored
};

// Calls proc(args[0], ..., args[count - 1]) and stores the result through
// result.value. When nothing is called, nothing is stored.
NativeCallStatus NativeCall(void* proc, int convention, const NativeArg& result, int count, const NativeArg* args);

} // namespace talvex
