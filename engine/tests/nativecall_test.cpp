// The native call routine: real C procedures called with described arguments.
#include "nativecall.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

using namespace talvex;

namespace {

// Procedures a user library might export, with C linkage.
extern "C" {
int32_t nc_mix(int8_t c, int16_t s, int32_t l, const char* t) {
  // Each argument lands in its own decimal place range, so a swap or a lost
  // sign shows in the sum.
  return static_cast<int32_t>(c) * 1000000 + static_cast<int32_t>(s) * 10 + l +
         static_cast<int32_t>(std::strlen(t)) * 100000000;
}
int8_t nc_char_of(int32_t v) { return static_cast<int8_t>(v); }
int16_t nc_short_of(int32_t v) { return static_cast<int16_t>(v); }
int32_t nc_echo_char(int8_t c) { return c; }
int32_t nc_echo_short(int16_t s) { return s; }
int32_t nc_echo_long(int32_t l) { return l; }
const char* nc_skip(const char* t, int8_t n) { return t + n; }
int32_t nc_positional(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8,
                      int32_t a9, int32_t a10) {
  // A weighted sum: any two arguments swapped changes it.
  return a1 * 1 + a2 * 2 + a3 * 3 + a4 * 4 + a5 * 5 + a6 * 6 + a7 * 7 + a8 * 8 + a9 * 9 + a10 * 10;
}
int nc_calls = 0;
int32_t nc_count_calls() { return ++nc_calls; }
int32_t nc_throws(int32_t) { throw std::runtime_error("from the procedure"); }
}

void* addr(auto* fn) { return reinterpret_cast<void*>(fn); }
NativeArg text(const char* t) { return {kNativeTextPointer, reinterpret_cast<uintptr_t>(t)}; }
NativeArg num(uint32_t kind, int64_t v) { return {kind, static_cast<uintptr_t>(v)}; }
NativeArg into(uint32_t kind, void* where) { return {kind, reinterpret_cast<uintptr_t>(where)}; }

constexpr int kConventions[] = {1, 2, 3, 4};

} // namespace

TEST(NativeCall, MixedArgumentsUnderEveryConvention) {
  for (int conv : kConventions) {
    SCOPED_TRACE(conv);
    int32_t r = 0;
    NativeArg a[] = {num(kNativeChar, -7), num(kNativeShort, 1234), num(kNativeLong, 5), text("abc")};
    ASSERT_EQ(NativeCall(addr(nc_mix), conv, into(kNativeLong, &r), 4, a), NativeCallStatus::Called);
    EXPECT_EQ(r, 3 * 100000000 - 7 * 1000000 + 12340 + 5);
  }
}

TEST(NativeCall, ArgumentsAreCutToTheirKind) {
  struct Case {
    void* proc;
    uint32_t kind;
    int64_t value;
    int32_t want;
  } cases[] = {
      {addr(nc_echo_char), kNativeChar, 0x1FF, -1},
      {addr(nc_echo_char), kNativeChar, 0x7F, 127},
      {addr(nc_echo_char), kNativeChar, -128, -128},
      {addr(nc_echo_short), kNativeShort, 0x18000, -32768},
      {addr(nc_echo_short), kNativeShort, -2, -2},
      {addr(nc_echo_long), kNativeLong, 0x100000005LL, 5},
      {addr(nc_echo_long), kNativeLong, -2147483648LL, INT32_MIN},
      {addr(nc_echo_long), kNativeLong, 0xFFFFFFFFLL, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    int32_t r = 99;
    NativeArg a[] = {num(c.kind, c.value)};
    ASSERT_EQ(NativeCall(c.proc, 3, into(kNativeLong, &r), 1, a), NativeCallStatus::Called);
    EXPECT_EQ(r, c.want);
  }
}

TEST(NativeCall, ResultsByKind) {
  for (int conv : kConventions) {
    SCOPED_TRACE(conv);
    // Narrow results come back sign-extended into the 32-bit cell.
    int32_t r = 0;
    NativeArg v1[] = {num(kNativeLong, 0x1F6)}; // low byte 0xF6 = -10
    ASSERT_EQ(NativeCall(addr(nc_char_of), conv, into(kNativeChar, &r), 1, v1), NativeCallStatus::Called);
    EXPECT_EQ(r, -10);
    NativeArg v2[] = {num(kNativeLong, -30000)};
    ASSERT_EQ(NativeCall(addr(nc_short_of), conv, into(kNativeShort, &r), 1, v2), NativeCallStatus::Called);
    EXPECT_EQ(r, -30000);

    // A text pointer result is stored as the whole pointer.
    static const char kText[] = "hello world";
    char* p = nullptr;
    NativeArg v3[] = {text(kText), num(kNativeChar, 6)};
    ASSERT_EQ(NativeCall(addr(nc_skip), conv, into(kNativeTextPointer, &p), 2, v3), NativeCallStatus::Called);
    EXPECT_EQ(p, kText + 6);
    EXPECT_STREQ(p, "world");
  }
}

TEST(NativeCall, LibraryProcedureFoundByName) {
  void* strlenAddr = dlsym(RTLD_DEFAULT, "strlen");
  ASSERT_NE(strlenAddr, nullptr);
  std::string heap(70000, 'x'); // a text on the heap, well above any small-pointer range
  for (int conv : kConventions) {
    SCOPED_TRACE(conv);
    int32_t r = -1;
    NativeArg a[] = {text(heap.c_str())};
    ASSERT_EQ(NativeCall(strlenAddr, conv, into(kNativeLong, &r), 1, a), NativeCallStatus::Called);
    EXPECT_EQ(r, 70000);
    NativeArg e[] = {text("")};
    ASSERT_EQ(NativeCall(strlenAddr, conv, into(kNativeLong, &r), 1, e), NativeCallStatus::Called);
    EXPECT_EQ(r, 0);
  }
}

TEST(NativeCall, ManyArgumentsKeepTheirOrder) {
  // Ten arguments: more than fit in registers, so some go on the stack.
  int32_t r = 0;
  NativeArg a[10];
  for (int i = 0; i < 10; ++i) a[i] = num(kNativeLong, 100 + i);
  int32_t want = 0;
  for (int i = 0; i < 10; ++i) want += (100 + i) * (i + 1);
  for (int conv : kConventions) {
    r = 0;
    ASSERT_EQ(NativeCall(addr(nc_positional), conv, into(kNativeLong, &r), 10, a), NativeCallStatus::Called);
    EXPECT_EQ(r, want) << conv;
  }
}

TEST(NativeCall, NoArgumentsAndNoResultAddress) {
  nc_calls = 0;
  int32_t r = 0;
  ASSERT_EQ(NativeCall(addr(nc_count_calls), 1, into(kNativeLong, &r), 0, nullptr), NativeCallStatus::Called);
  EXPECT_EQ(r, 1);
  // A result descriptor without an address: the procedure still runs.
  ASSERT_EQ(NativeCall(addr(nc_count_calls), 1, {kNativeLong, 0}, 0, nullptr), NativeCallStatus::Called);
  EXPECT_EQ(nc_calls, 2);
}

TEST(NativeCall, NothingIsCalledForBadDescriptions) {
  const NativeArg good[] = {num(kNativeLong, 1)};
  const NativeArg badKind[] = {num(kNativeLong, 1), {0xBFFFFFFDu, 1}};
  struct Case {
    const char* what;
    void* proc;
    int conv;
    uint32_t resultKind;
    int count;
    const NativeArg* args;
  } cases[] = {
      {"null procedure", nullptr, 1, kNativeLong, 1, good},
      {"convention 0", addr(nc_count_calls), 0, kNativeLong, 1, good},
      {"convention 5", addr(nc_count_calls), 5, kNativeLong, 1, good},
      {"convention -1", addr(nc_count_calls), -1, kNativeLong, 1, good},
      {"argument of another kind", addr(nc_count_calls), 3, kNativeLong, 2, badKind},
      {"result of another kind", addr(nc_count_calls), 3, 0, 1, good},
      {"negative count", addr(nc_count_calls), 3, kNativeLong, -1, good},
      {"count without descriptors", addr(nc_count_calls), 3, kNativeLong, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nc_calls = 0;
    int32_t r = 0x5A5A5A5A;
    EXPECT_EQ(NativeCall(c.proc, c.conv, into(c.resultKind, &r), c.count, c.args), NativeCallStatus::NotCalled);
    EXPECT_EQ(r, 0x5A5A5A5A);
    EXPECT_EQ(nc_calls, 0);
  }
}

TEST(NativeCall, ProcedureThatThrowsLeavesTheResult) {
  int32_t r = 42;
  NativeArg a[] = {num(kNativeLong, 1)};
  EXPECT_EQ(NativeCall(addr(nc_throws), 4, into(kNativeLong, &r), 1, a), NativeCallStatus::Exception);
  EXPECT_EQ(r, 42);
}
