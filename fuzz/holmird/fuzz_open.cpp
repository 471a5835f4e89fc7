// Opens arbitrary bytes as a keyed record file and works on it: nothing may
// crash, and what the library writes back must open again. The input is the
// file before the scramble, so mutations hit the structures.
#include "holmird.h"
#include "recordfile.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One scratch folder per process, removed at exit.
struct Scratch {
  Scratch() {
    char tmpl[] = "/tmp/holmird_fuzz_XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d) std::abort();
    dir = d;
  }
  ~Scratch() { rmdir(dir.c_str()); }
  std::string dir;
};

const std::string& Folder() {
  static Scratch scratch;
  return scratch.dir;
}

void Require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "violated: %s\n", what);
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string path = Folder() + "/FUZZ.QXS";
  {
    std::vector<uint8_t> bytes(data, data + size);
    for (auto& b : bytes) b = holmird::Scramble(b);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  if (OpenCIO(path.c_str()) == 1) {
    int count = GetRecords();
    Require(count >= 0 && count <= HOLMIRD_MAX_KEYS, "key count");
    std::vector<std::string> keys;
    char key[128] = "*";
    if (KeySearch(key) == 1) {
      do {
        keys.emplace_back(key);
        Require(keys.size() <= static_cast<size_t>(count), "listing ends");
      } while (KeyNext(key) == 1);
    }
    for (const auto& k : keys) {
      int len = GetRecordLength(k.c_str());
      Require(len >= 0, "record length");
      if (len > (4 << 20)) continue;
      std::vector<char> buf(static_cast<size_t>(len) + 1);
      int got = -1;
      if (ReadRecordByKey(k.c_str(), buf.data(), &got) == 1) Require(got == len, "read length");
    }
    // The input's first bytes as a pattern as well.
    char pattern[128] = {};
    std::memcpy(pattern, data, size < 90 ? size : 90);
    if (KeySearch(pattern) == 1) {
      int listed = 1;
      while (KeyNext(pattern) == 1) Require(++listed <= count, "pattern listing ends");
    }
    size_t n = size < 3000 ? size : 3000;
    bool put = UpdateRecordByKey("FUZZ", data, static_cast<int>(n)) == 1;
    if (!keys.empty()) DeleteRecordByKey(keys.front().c_str());
    if (CloseCIO() == 1 && put) {
      Require(OpenCIO(path.c_str()) == 1, "reopen after close");
      std::vector<char> buf(n + 1);
      int got = -1;
      Require(ReadRecordByKey("FUZZ", buf.data(), &got) == 1 && got == static_cast<int>(n) &&
                  std::memcmp(buf.data(), data, n) == 0,
              "written record reads back");
      CloseCIO();
    }
  }
  if (PackFile(path.c_str()) == 1) {
    Require(OpenCIO(path.c_str()) == 1, "open after pack");
    CloseCIO();
  }
  std::remove(path.c_str());
  return 0;
}
