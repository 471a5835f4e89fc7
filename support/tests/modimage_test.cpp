#include "api.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

extern "C" pid_t FakeGetpid() { return 4242; }
extern "C" pid_t FakeGetppid() { return 4343; }
extern "C" pid_t OtherFake() { return 1; }
int notCode = 7;

struct Probe {
  void* handle = nullptr;
  void* base = nullptr;
  std::string file;
  pid_t (*getpidThrough)() = nullptr;
  pid_t (*(*getppidPointer)())() = nullptr;
};

Probe LoadProbe(const char* file) {
  Probe p;
  p.file = file;
  p.handle = dlopen(file, RTLD_LAZY | RTLD_LOCAL); // the lazy probe keeps unbound slots
  if (!p.handle) return p;
  p.getpidThrough = reinterpret_cast<pid_t (*)()>(dlsym(p.handle, "probe_getpid"));
  p.getppidPointer = reinterpret_cast<pid_t (*(*)())()>(dlsym(p.handle, "probe_getppid_pointer"));
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(p.getpidThrough), &info)) p.base = info.dli_fbase;
  return p;
}

std::vector<char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The mappings of one file, with their permissions.
std::string MapsOf(const std::string& file) {
  std::ifstream in("/proc/self/maps");
  std::string line, out;
  std::string name = file.substr(file.find_last_of('/') + 1);
  while (std::getline(in, line))
    if (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
      out += line.substr(0, line.find(' ', line.find(' ') + 1)) + "\n";
  return out;
}

void* LibcGetpid() {
  void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  void* f = dlsym(libc, "getpid");
  dlclose(libc);
  return f;
}

class ModuleImage : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_NE(h.handle, nullptr) << dlerror();
    probe = LoadProbe(GetParam());
    ASSERT_NE(probe.handle, nullptr) << dlerror();
    ASSERT_NE(probe.base, nullptr);
  }
  const Holmird& h = Lib();
  Probe probe;
};

TEST_P(ModuleImage, HookRedirectsTheImportAndUnhookPutsItBack) {
  const std::string mapsBefore = MapsOf(probe.file);
  void* real = LibcGetpid();
  ASSERT_NE(real, nullptr);
  // The library name is compared without regard to case.
  void* old = h.HookImportedFunction(probe.base, "LIBC.SO.6", "getpid", reinterpret_cast<void*>(&FakeGetpid));
  EXPECT_EQ(old, real);
  EXPECT_EQ(probe.getpidThrough(), 4242);
  EXPECT_EQ(MapsOf(probe.file), mapsBefore) << "protection is put back";
  // A hooked entry is not hooked again by someone else.
  EXPECT_EQ(h.HookImportedFunction(probe.base, "libc.so.6", "getpid", reinterpret_cast<void*>(&OtherFake)), nullptr);
  EXPECT_EQ(probe.getpidThrough(), 4242);

  EXPECT_EQ(h.UnHookImportedFunction(probe.base, "libc.so.6", nullptr, reinterpret_cast<void*>(&FakeGetpid), old),
            reinterpret_cast<void*>(&FakeGetpid));
  EXPECT_EQ(probe.getpidThrough(), getpid());
  EXPECT_EQ(h.UnHookImportedFunction(probe.base, "libc.so.6", nullptr, reinterpret_cast<void*>(&FakeGetpid), old),
            nullptr);
  EXPECT_EQ(MapsOf(probe.file), mapsBefore);
}

TEST_P(ModuleImage, HooksAnImportReachedThroughADataSlot) {
  void* old = h.HookImportedFunction(probe.base, "libc.so.6", "getppid", reinterpret_cast<void*>(&FakeGetppid));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(probe.getppidPointer()(), 4343);
  EXPECT_NE(h.UnHookImportedFunction(probe.base, "libc.so.6", nullptr, reinterpret_cast<void*>(&FakeGetppid), old),
            nullptr);
  EXPECT_EQ(probe.getppidPointer()(), getppid());
}

TEST_P(ModuleImage, RefusesWhatItCannotHook) {
  auto fake = reinterpret_cast<void*>(&FakeGetpid);
  struct Case {
    const char* name;
    void* module;
    const char* library;
    const char* function;
    void* address;
  };
  const Case cases[] = {
      {"function not imported", probe.base, "libc.so.6", "fopen", fake},
      {"no such function", probe.base, "libc.so.6", "no_such_function", fake},
      {"library not needed", probe.base, "libm.so.6", "getpid", fake},
      {"new address not code", probe.base, "libc.so.6", "getpid", &notCode},
      {"new address null", probe.base, "libc.so.6", "getpid", nullptr},
      {"module inside the image", static_cast<char*>(probe.base) + 16, "libc.so.6", "getpid", fake},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(h.HookImportedFunction(c.module, c.library, c.function, c.address), nullptr) << c.name;
    EXPECT_EQ(probe.getpidThrough(), getpid()) << c.name;
  }
  EXPECT_EQ(h.UnHookImportedFunction(probe.base, "libc.so.6", nullptr, fake, &notCode), nullptr);
}

TEST_P(ModuleImage, SectionsAndCodeSegmentComeFromTheHeaders) {
  auto bytes = FileBytes(probe.file);
  ASSERT_GT(bytes.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr eh;
  std::memcpy(&eh, bytes.data(), sizeof eh);
  EXPECT_EQ(h.GetSectionNumber(probe.base), eh.e_shnum);
  const void* first = h.GetFirstSection(probe.base);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::memcmp(first, bytes.data() + eh.e_shoff, eh.e_shnum * sizeof(Elf64_Shdr)), 0);
  // The section names show the code section among them.
  const auto* sh = static_cast<const Elf64_Shdr*>(first);
  const char* names = bytes.data() + sh[eh.e_shstrndx].sh_offset;
  bool text = false;
  for (int i = 0; i < eh.e_shnum; ++i) text = text || std::strcmp(names + sh[i].sh_name, ".text") == 0;
  EXPECT_TRUE(text);

  const Elf64_Phdr* code = nullptr;
  for (int i = 0; i < eh.e_phnum && !code; ++i) {
    const auto* ph = reinterpret_cast<const Elf64_Phdr*>(bytes.data() + eh.e_phoff) + i;
    if (ph->p_type == PT_LOAD && (ph->p_flags & PF_X)) code = ph;
  }
  ASSERT_NE(code, nullptr);
  intptr_t pair[2] = {0, 0};
  ASSERT_EQ(h.GetCodeSection_Size(probe.base, pair), 1);
  EXPECT_EQ(pair[0], static_cast<intptr_t>(code->p_vaddr)); // preferred, not where it was loaded
  EXPECT_EQ(pair[1], static_cast<intptr_t>(code->p_memsz));
  EXPECT_NE(pair[0], reinterpret_cast<intptr_t>(probe.base) + pair[0]);
}

INSTANTIATE_TEST_SUITE_P(Probes, ModuleImage, ::testing::Values(HOOKPROBE_LAZY, HOOKPROBE_RELRO),
                         [](const auto& info) { return std::string(info.index == 0 ? "Lazy" : "FullRelro"); });

TEST(ModuleImageOwnProgram, HooksAnImportOfTheCallingProgram) {
  const Holmird& h = Lib();
  ASSERT_NE(h.handle, nullptr);
  Dl_info info;
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&FakeGetpid), &info));
  pid_t (*volatile call)() = &getppid; // keeps the import
  pid_t real = call();
  void* old = h.HookImportedFunction(info.dli_fbase, "libc.so.6", "getppid", reinterpret_cast<void*>(&FakeGetppid));
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(getppid(), 4343);
  EXPECT_NE(h.UnHookImportedFunction(info.dli_fbase, "libc.so.6", nullptr, reinterpret_cast<void*>(&FakeGetppid), old),
            nullptr);
  EXPECT_EQ(getppid(), real);
  EXPECT_GT(h.GetSectionNumber(info.dli_fbase), 0);
}

TEST(ModuleImageOwnProgram, TheVdsoSectionsAreReadInPlace) {
  const Holmird& h = Lib();
  void* vdso = reinterpret_cast<void*>(getauxval(AT_SYSINFO_EHDR));
  if (!vdso) GTEST_SKIP() << "no vDSO";
  int n = h.GetSectionNumber(vdso);
  EXPECT_GT(n, 0);
  const void* first = h.GetFirstSection(vdso);
  ASSERT_NE(first, nullptr);
  auto at = reinterpret_cast<uintptr_t>(first), base = reinterpret_cast<uintptr_t>(vdso);
  EXPECT_TRUE(at > base && at < base + 64 * 1024);
}

TEST(ModuleImageOwnProgram, InvalidModulesAnswerZero) {
  const Holmird& h = Lib();
  int onStack = 0;
  // Bytes that look like an ELF header but are no loaded module.
  std::vector<char> forged(4096);
  Dl_info info;
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&FakeGetpid), &info));
  std::memcpy(forged.data(), info.dli_fbase, 64);
  void* bad[] = {nullptr,
                 reinterpret_cast<void*>(0x1000),
                 &onStack,
                 forged.data(),
                 reinterpret_cast<void*>(~uintptr_t(0) & ~uintptr_t(4095)),
                 reinterpret_cast<void*>(&FakeGetpid)};
  for (void* m : bad) {
    intptr_t pair[2] = {-1, -1};
    EXPECT_EQ(h.GetSectionNumber(m), 0) << m;
    EXPECT_EQ(h.GetFirstSection(m), nullptr) << m;
    EXPECT_EQ(h.GetCodeSection_Size(m, pair), 0) << m;
    EXPECT_EQ(pair[0], -1);
    EXPECT_EQ(h.HookImportedFunction(m, "libc.so.6", "getpid", reinterpret_cast<void*>(&FakeGetpid)), nullptr) << m;
    EXPECT_EQ(h.UnHookImportedFunction(m, "libc.so.6", nullptr, reinterpret_cast<void*>(&getpid),
                                       reinterpret_cast<void*>(&FakeGetpid)),
              nullptr)
        << m;
  }
  EXPECT_EQ(h.GetCodeSection_Size(info.dli_fbase, nullptr), 0);
  EXPECT_EQ(h.HookImportedFunction(info.dli_fbase, nullptr, "getpid", reinterpret_cast<void*>(&FakeGetpid)), nullptr);
  EXPECT_EQ(h.HookImportedFunction(info.dli_fbase, "libc.so.6", nullptr, reinterpret_cast<void*>(&FakeGetpid)),
            nullptr);
}

} // namespace
