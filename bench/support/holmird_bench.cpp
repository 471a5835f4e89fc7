// Timings of the keyed record file through its exports, loaded as the program
// loads it. Stores are made in $TMPDIR (default /tmp).
#include "holmird.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Measures three costs of the keyed store library: one open, read and close, a session of 1,000
// updates, and a pack. Lib resolves the exports once into a table of function pointers that every
// benchmark calls through. The record calls take no handle or path: they work on the store named
// in the OpenCIO before them, until CloseCIO. The stores lie in one folder per process, which main
// removes at the end.
struct Api {
  HOLMIRD_InitialCIO InitialCIO;
  HOLMIRD_OpenCIO OpenCIO;
  HOLMIRD_CloseCIO CloseCIO;
  HOLMIRD_UpdateRecordByKey UpdateRecordByKey;
  HOLMIRD_GetRecordLength GetRecordLength;
  HOLMIRD_ReadRecordByKey ReadRecordByKey;
  HOLMIRD_PackFile PackFile;
};

// The first call loads the library and later calls return the same table. The handle is not
// closed, so the pointers stay valid until the process ends.
const Api& Lib() {
  static Api api = [] {
    // RTLD_NOW binds the library's functions at load, so no lazy binding falls into a timed loop.
    void* h = dlopen(HOLMIRD_SO, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      std::fprintf(stderr, "%s\n", dlerror());
      std::exit(1);
    }
    Api a;
    a.InitialCIO = reinterpret_cast<HOLMIRD_InitialCIO>(dlsym(h, "InitialCIO"));
    a.OpenCIO = reinterpret_cast<HOLMIRD_OpenCIO>(dlsym(h, "OpenCIO"));
    a.CloseCIO = reinterpret_cast<HOLMIRD_CloseCIO>(dlsym(h, "CloseCIO"));
    a.UpdateRecordByKey = reinterpret_cast<HOLMIRD_UpdateRecordByKey>(dlsym(h, "UpdateRecordByKey"));
    a.GetRecordLength = reinterpret_cast<HOLMIRD_GetRecordLength>(dlsym(h, "GetRecordLength"));
    a.ReadRecordByKey = reinterpret_cast<HOLMIRD_ReadRecordByKey>(dlsym(h, "ReadRecordByKey"));
    a.PackFile = reinterpret_cast<HOLMIRD_PackFile>(dlsym(h, "PackFile"));
    return a;
  }();
  return api;
}

std::string Folder() {
  static std::string dir = [] {
    const char* tmp = std::getenv("TMPDIR");
    fs::path d = fs::path(tmp ? tmp : "/tmp") / ("holmird_bench_" + std::to_string(getpid()));
    fs::create_directories(d);
    return d.string();
  }();
  return dir;
}

// Pads the number to four digits, so 7 gives "FORM0007V", nine characters and a terminator in the
// 16 bytes.
std::string Key(int i) {
  char k[16];
  std::snprintf(k, sizeof k, "FORM%04dV", i);
  return k;
}

// Makes a store of `keys` records of `size` bytes in one session.
std::string MakeStore(const char* name, int keys, int size) {
  const Api& a = Lib();
  std::string path = Folder() + "/" + name;
  fs::remove(path);
  a.InitialCIO(path.c_str());
  a.OpenCIO(path.c_str());
  std::string data(static_cast<size_t>(size), 'x');
  for (int i = 0; i < keys; ++i) a.UpdateRecordByKey(Key(i).c_str(), data.data(), size);
  a.CloseCIO();
  return path;
}

void OpenReadClose(benchmark::State& state) {
  const Api& a = Lib();
  std::string path = MakeStore("read.qxs", 1024, 2048);
  std::string buf(4096, '\0');
  int i = 0;
  for (auto _ : state) {
    // Cycles through the keys; the 1024 must match the count given to MakeStore, or reads would
    // ask for absent keys.
    std::string key = Key(i++ % 1024);
    a.OpenCIO(path.c_str());
    int len = 0;
    a.ReadRecordByKey(key.c_str(), buf.data(), &len);
    // GetRecordLength needs the open store, so it stands left of the close in this left-to-right
    // test.
    if (len != a.GetRecordLength(key.c_str()) || a.CloseCIO() != 1) state.SkipWithError("read failed");
  }
}
BENCHMARK(OpenReadClose)->Unit(benchmark::kMicrosecond);

void Write1000Records(benchmark::State& state) {
  const Api& a = Lib();
  std::string data(2048, 'w');
  std::string path = Folder() + "/write.qxs";
  for (auto _ : state) {
    // Only open, updates and close are timed; removing and creating the store are not.
    state.PauseTiming();
    fs::remove(path);
    a.InitialCIO(path.c_str());
    state.ResumeTiming();
    a.OpenCIO(path.c_str());
    for (int i = 0; i < 1000; ++i) a.UpdateRecordByKey(Key(i).c_str(), data.data(), 2048);
    if (a.CloseCIO() != 1) state.SkipWithError("close failed");
  }
  state.SetBytesProcessed(state.iterations() * 1000 * 2048);
}
BENCHMARK(Write1000Records)->Unit(benchmark::kMillisecond);

void Pack50MB(benchmark::State& state) {
  const Api& a = Lib();
  // 1,000 records of 40 KB, half of them rewritten at half the size: a store
  // of about 50 MB with free space to squeeze out.
  std::string base = MakeStore("pack_base.qxs", 1000, 40960);
  a.OpenCIO(base.c_str());
  std::string half(20480, 'h');
  // Rewrites 500 records, leaving 500 x 40,960 + 500 x 20,480 bytes, 30.72 MB, of live data.
  for (int i = 0; i < 1000; i += 2) a.UpdateRecordByKey(Key(i).c_str(), half.data(), static_cast<int>(half.size()));
  a.CloseCIO();
  std::string path = Folder() + "/pack.qxs";
  for (auto _ : state) {
    state.PauseTiming();
    // PackFile changes its file in place, so each round needs a fresh copy; otherwise later rounds
    // would time an already packed store.
    fs::copy_file(base, path, fs::copy_options::overwrite_existing);
    state.ResumeTiming();
    if (a.PackFile(path.c_str()) != 1) state.SkipWithError("pack failed");
  }
  state.counters["store_MB"] = static_cast<double>(fs::file_size(base)) / 1e6;
  state.counters["packed_MB"] = static_cast<double>(fs::file_size(path)) / 1e6;
}
BENCHMARK(Pack50MB)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(Folder());
  return 0;
}
