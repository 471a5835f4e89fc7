// Objects that tell when they are freed and catch a touch after the free, for
// the tests of handlers that free their own control, its parent or its form.
// Without AddressSanitizer a freed probe's storage is filled with a pattern
// and kept until the test lets it go: a virtual call or a pointer read from it
// crashes at once, and a write into it is found when it is let go. With the
// sanitizer it is freed for real and any touch is reported.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QX_FREEPROBE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_FREEPROBE_ADDRESS_SANITIZER 1
#endif
#endif

namespace qx::test {

inline constexpr unsigned char kFreedFill = 0xA5;

struct TFreedStore {
  std::vector<std::pair<void*, size_t>> blocks;
  int freed = 0;
};

inline TFreedStore& FreedStore() {
  static TFreedStore s;
  return s;
}

// How many probes were freed since the last call of ReleaseFreedProbes.
inline int FreedProbes() { return FreedStore().freed; }

// Lets the kept storage go; a probe written after its free fails the test.
inline void ReleaseFreedProbes() {
  for (auto [p, n] : FreedStore().blocks) {
    const auto* b = static_cast<const unsigned char*>(p);
    size_t touched = 0;
    for (size_t i = 0; i < n; ++i) touched += b[i] != kFreedFill;
    EXPECT_EQ(touched, 0u) << "a freed control of " << n << " bytes was written after its free";
    ::operator delete(p, n);
  }
  FreedStore().blocks.clear();
  FreedStore().freed = 0;
}

// T with a count of its frees and the storage kept as described above.
template <class T>
struct TFreeProbe : T {
  using T::T;
  static void* operator new(size_t n) { return ::operator new(n); }
  static void operator delete(void* p, size_t n) {
    ++FreedStore().freed;
#ifdef QX_FREEPROBE_ADDRESS_SANITIZER
    ::operator delete(p, n);
#else
    std::memset(p, kFreedFill, n);
    FreedStore().blocks.emplace_back(p, n);
#endif
  }
};

} // namespace qx::test
