// A temporary folder with one store in it, and a view of the store's bytes
// with the file scramble undone.
#pragma once

#include "api.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "qx/testsupport.h"

namespace fs = std::filesystem;

// Gives each test a scratch folder and a store path in it, and lets it read or rewrite the store's
// file with the scramble undone. Plain and SetPlain map bytes through tables that Learn builds on
// first use from a probe store. Learn opens and closes that probe through the same h as the test's
// own store, so the first such call belongs between sessions.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Lib().handle, nullptr) << dlerror();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have slashes in their names, which a path would take as folder
    // separators: "Sizes/T_Put/0" becomes "Sizes_T_Put_0".
    for (char& c : name)
      if (c == '/') c = '_';
    scratch = std::make_unique<qx::test::ScratchDir>("holmird_" + name);
    dir = scratch->Dir();
    path = (dir / "PROJECT.QXS").string();
  }
  void TearDown() override {
    // Closed before the folder goes; the result is ignored because a test may have closed the
    // store already.
    h.CloseCIO();
    scratch.reset();
  }

  static std::vector<uint8_t> Bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static void SetBytes(const std::string& p, const std::vector<uint8_t>& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

  // The scramble, learned from the library: a record holding every byte
  // value shows what each becomes on disk.
  struct Scramble {
    std::array<uint8_t, 256> enc{}, dec{};
  };
  const Scramble& Learn() {
    // Built once per process by the first test that needs it; later tests reuse the tables without
    // touching the library.
    static Scramble s = [this] {
      Scramble r;
      std::string probe = (dir / "probe.qxs").string();
      std::string all(256, '\0');
      for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
      h.InitialCIO(probe.c_str());
      EXPECT_EQ(h.OpenCIO(probe.c_str()), 1);
      EXPECT_TRUE(h.Put("K", all));
      EXPECT_EQ(h.CloseCIO(), 1);
      auto b = Bytes(probe);
      EXPECT_GE(b.size(), 1024u);
      std::array<bool, 256> seen{};
      for (int i = 0; i < 256; ++i) {
        // The record's value starts at offset 516 of the probe file, so the scrambled form of byte
        // 65 is read from b[581].
        r.enc[i] = b[516 + i];
        EXPECT_FALSE(seen[r.enc[i]]) << "the scramble must be reversible";
        seen[r.enc[i]] = true;
        r.dec[r.enc[i]] = static_cast<uint8_t>(i);
      }
      fs::remove(probe);
      return r;
    }();
    return s;
  }
  std::vector<uint8_t> Plain(const std::string& p) {
    auto b = Bytes(p);
    for (auto& c : b) c = Learn().dec[c];
    return b;
  }
  // Takes a copy, so the caller's bytes stay plain.
  void SetPlain(const std::string& p, std::vector<uint8_t> b) {
    for (auto& c : b) c = Learn().enc[c];
    SetBytes(p, b);
  }
  static int32_t I32(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  static void SetI32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); }

  bool Open() { return h.OpenCIO(path.c_str()) == 1; }
  bool Close() { return h.CloseCIO() == 1; }
  // Creates the store with the given records in one session.
  void Make(const std::vector<std::pair<std::string, std::string>>& records) {
    // A failed ASSERT returns from Make only; the calling test runs on unless it checks
    // HasFatalFailure.
    ASSERT_EQ(h.InitialCIO(path.c_str()), 1);
    ASSERT_TRUE(Open());
    for (auto& [k, v] : records) ASSERT_TRUE(h.Put(k, v)) << k;
    ASSERT_TRUE(Close());
  }
  std::vector<std::string> Temps() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "PROJECT.QXS") names.push_back(e.path().filename().string());
    return names;
  }

  static std::string Data(size_t n, char seed) {
    std::string s(n, '\0');
    // i * 7 alone repeats every 256 bytes; i / 251 breaks that, so with seed 0 byte 0 is 0 but
    // byte 256 is 1 (1793 modulo 256).
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7 + i / 251);
    return s;
  }

  const Holmird& h = Lib();
  std::unique_ptr<qx::test::ScratchDir> scratch;
  fs::path dir;
  std::string path;
};
