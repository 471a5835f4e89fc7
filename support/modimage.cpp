#include "modimage.h"

#include "qx/fileio.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace holmird {
namespace fio = qx::fileio;

namespace {

#if defined(__x86_64__)
constexpr uint32_t kJumpSlot = R_X86_64_JUMP_SLOT;
constexpr uint32_t kGlobDat = R_X86_64_GLOB_DAT;
#elif defined(__aarch64__)
constexpr uint32_t kJumpSlot = R_AARCH64_JUMP_SLOT;
constexpr uint32_t kGlobDat = R_AARCH64_GLOB_DAT;
#else
#error "import slots: unsupported architecture"
#endif

struct Mapping {
  uintptr_t lo, hi;
  int prot;
  std::string path;
};

// The process's mappings, so that no address is touched before it is known
// to be mapped.
class Maps {
 public:
  Maps() {
    fio::File f;
    if (!fio::Open(f, "/proc/self/maps", fio::Access::Read)) return;
    std::string text;
    char buf[8192];
    for (int64_t n; (n = fio::Read(f, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    fio::Close(f);
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      Parse(text.substr(pos, end - pos));
      pos = end + 1;
    }
  }

  // Whether [addr, addr+len) is covered by mappings that all allow `prot`.
  bool Allows(uintptr_t addr, size_t len, int prot) const {
    if (addr == 0 || addr + len < addr) return false;
    uintptr_t at = addr, end = addr + len;
    for (const Mapping& m : maps_) {
      if (m.hi <= at || m.lo > at) continue;
      if ((m.prot & prot) != prot) return false;
      at = m.hi;
      if (at >= end) return true;
    }
    return false;
  }

  const Mapping* At(uintptr_t addr) const {
    for (const Mapping& m : maps_)
      if (addr >= m.lo && addr < m.hi) return &m;
    return nullptr;
  }

 private:
  void Parse(const std::string& line) {
    Mapping m{};
    char perms[5] = {};
    int pathAt = 0;
    unsigned long lo, hi;
    if (std::sscanf(line.c_str(), "%lx-%lx %4s %*s %*s %*s %n", &lo, &hi, perms, &pathAt) < 3) return;
    m.lo = lo;
    m.hi = hi;
    m.prot = (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0) | (perms[2] == 'x' ? PROT_EXEC : 0);
    if (pathAt > 0 && static_cast<size_t>(pathAt) < line.size()) m.path = line.substr(static_cast<size_t>(pathAt));
    maps_.push_back(std::move(m));
  }

  std::vector<Mapping> maps_; // ascending, as the kernel lists them
};

struct Module {
  uintptr_t base = 0;
  uintptr_t bias = 0;
  uintptr_t end = 0; // end of the highest load segment
  const ElfW(Phdr) * phdr = nullptr;
  int phnum = 0;
  const ElfW(Ehdr) * ehdr = nullptr;
};

struct FindArgs {
  uintptr_t base;
  Module* out;
  bool found;
};

int FindCallback(dl_phdr_info* info, size_t, void* data) {
  auto* args = static_cast<FindArgs*>(data);
  uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t lowest = UINTPTR_MAX, highest = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info->dlpi_phdr[i];
    if (p.p_type != PT_LOAD) continue;
    lowest = std::min<uintptr_t>(lowest, p.p_vaddr & ~(page - 1));
    highest = std::max<uintptr_t>(highest, p.p_vaddr + p.p_memsz);
  }
  if (lowest == UINTPTR_MAX || info->dlpi_addr + lowest != args->base) return 0;
  args->out->base = args->base;
  args->out->bias = info->dlpi_addr;
  args->out->end = info->dlpi_addr + highest;
  args->out->phdr = info->dlpi_phdr;
  args->out->phnum = info->dlpi_phnum;
  args->found = true;
  return 1;
}

// A module counts when it is one the loader has mapped at exactly this base
// and its ELF header there is readable and sound.
bool FindModule(void* base, const Maps& maps, Module& m) {
  if (!base) return false;
  FindArgs args{reinterpret_cast<uintptr_t>(base), &m, false};
  dl_iterate_phdr(FindCallback, &args);
  if (!args.found || !maps.Allows(m.base, sizeof(ElfW(Ehdr)), PROT_READ)) return false;
  m.ehdr = reinterpret_cast<const ElfW(Ehdr)*>(m.base);
  const unsigned char* id = m.ehdr->e_ident;
  return std::memcmp(id, ELFMAG, SELFMAG) == 0 && id[EI_CLASS] == ELFCLASS64;
}

struct Dynamic {
  std::vector<const char*> needed;
  const char* strtab = nullptr;
  const ElfW(Sym) * symtab = nullptr;
  const ElfW(Rela) * jmprel = nullptr;
  size_t jmprelSize = 0;
  const ElfW(Rela) * rela = nullptr;
  size_t relaSize = 0;
  const ElfW(Half) * versym = nullptr;
  const ElfW(Verneed) * verneed = nullptr;
  size_t verneedCount = 0;
};

bool ReadDynamic(const Module& m, const Maps& maps, Dynamic& d) {
  const ElfW(Dyn)* dyn = nullptr;
  for (int i = 0; i < m.phnum; ++i)
    if (m.phdr[i].p_type == PT_DYNAMIC) dyn = reinterpret_cast<const ElfW(Dyn)*>(m.bias + m.phdr[i].p_vaddr);
  if (!dyn) return false;
  // The loader rewrites most pointers of the dynamic section to addresses;
  // where it did not (the vDSO), they are still relative to the module.
  auto at = [&](ElfW(Addr) v) { return v < m.base ? v + m.bias : v; };
  std::vector<ElfW(Xword)> neededOffsets;
  bool pltRela = true;
  for (size_t i = 0;; ++i) {
    if (!maps.Allows(reinterpret_cast<uintptr_t>(dyn + i), sizeof *dyn, PROT_READ)) return false;
    const ElfW(Dyn)& e = dyn[i];
    if (e.d_tag == DT_NULL) break;
    switch (e.d_tag) {
      case DT_NEEDED: neededOffsets.push_back(e.d_un.d_val); break;
      case DT_STRTAB: d.strtab = reinterpret_cast<const char*>(at(e.d_un.d_ptr)); break;
      case DT_SYMTAB: d.symtab = reinterpret_cast<const ElfW(Sym)*>(at(e.d_un.d_ptr)); break;
      case DT_JMPREL: d.jmprel = reinterpret_cast<const ElfW(Rela)*>(at(e.d_un.d_ptr)); break;
      case DT_PLTRELSZ: d.jmprelSize = e.d_un.d_val; break;
      case DT_PLTREL: pltRela = e.d_un.d_val == DT_RELA; break;
      case DT_RELA: d.rela = reinterpret_cast<const ElfW(Rela)*>(at(e.d_un.d_ptr)); break;
      case DT_RELASZ: d.relaSize = e.d_un.d_val; break;
      case DT_VERSYM: d.versym = reinterpret_cast<const ElfW(Half)*>(at(e.d_un.d_ptr)); break;
      case DT_VERNEED: d.verneed = reinterpret_cast<const ElfW(Verneed)*>(at(e.d_un.d_ptr)); break;
      case DT_VERNEEDNUM: d.verneedCount = e.d_un.d_val; break;
      default: break;
    }
  }
  if (!d.strtab || !d.symtab || !maps.Allows(reinterpret_cast<uintptr_t>(d.strtab), 1, PROT_READ)) return false;
  if (!pltRela) d.jmprel = nullptr;
  for (auto off : neededOffsets) d.needed.push_back(d.strtab + off);
  if (d.jmprel && !maps.Allows(reinterpret_cast<uintptr_t>(d.jmprel), d.jmprelSize, PROT_READ)) d.jmprel = nullptr;
  if (d.rela && !maps.Allows(reinterpret_cast<uintptr_t>(d.rela), d.relaSize, PROT_READ)) d.rela = nullptr;
  return true;
}

// The library a versioned import names, or null when the symbol carries no
// version requirement.
const char* VersionLibrary(const Dynamic& d, uint32_t sym) {
  if (!d.versym || !d.verneed) return nullptr;
  ElfW(Half) v = d.versym[sym] & 0x7fff;
  if (v < 2) return nullptr;
  const auto* need = d.verneed;
  for (size_t i = 0; i < d.verneedCount; ++i) {
    const auto* aux = reinterpret_cast<const ElfW(Vernaux)*>(reinterpret_cast<const char*>(need) + need->vn_aux);
    for (size_t j = 0; j < need->vn_cnt; ++j) {
      if (aux->vna_other == v) return d.strtab + need->vn_file;
      aux = reinterpret_cast<const ElfW(Vernaux)*>(reinterpret_cast<const char*>(aux) + aux->vna_next);
    }
    if (!need->vn_next) break;
    need = reinterpret_cast<const ElfW(Verneed)*>(reinterpret_cast<const char*>(need) + need->vn_next);
  }
  return nullptr;
}

struct Slot {
  void** address;
  const char* name;
};

// The module's import slots (PLT slots first, then data slots) for imports
// that may come from the named library: unversioned ones, or ones whose
// version requirement names it.
std::vector<Slot> ImportSlots(const Module& m, const Dynamic& d, const char* library) {
  std::vector<Slot> slots;
  auto scan = [&](const ElfW(Rela) * rel, size_t bytes, uint32_t type) {
    if (!rel) return;
    for (size_t i = 0; i < bytes / sizeof *rel; ++i) {
      if (ELF64_R_TYPE(rel[i].r_info) != type) continue;
      uint32_t sym = ELF64_R_SYM(rel[i].r_info);
      if (sym == 0 || d.symtab[sym].st_shndx != SHN_UNDEF) continue;
      const char* lib = VersionLibrary(d, sym);
      if (lib && strcasecmp(lib, library) != 0) continue;
      slots.push_back({reinterpret_cast<void**>(m.bias + rel[i].r_offset), d.strtab + d.symtab[sym].st_name});
    }
  };
  scan(d.jmprel, d.jmprelSize, kJumpSlot);
  scan(d.rela, d.relaSize, kGlobDat);
  return slots;
}

const char* NeededName(const Dynamic& d, const char* library) {
  for (const char* n : d.needed)
    if (strcasecmp(n, library) == 0) return n;
  return nullptr;
}

// Writes one slot; a slot in read-only memory (full RELRO) is made writable
// for the write and its protection put back.
bool WriteSlot(const Maps& maps, void** slot, void* value) {
  auto addr = reinterpret_cast<uintptr_t>(slot);
  if (addr % alignof(void*) != 0 || !maps.Allows(addr, sizeof(void*), PROT_READ)) return false;
  const Mapping* m = maps.At(addr);
  if (m->prot & PROT_WRITE) {
    *slot = value;
    return true;
  }
  uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  void* start = reinterpret_cast<void*>(addr & ~(page - 1));
  if (mprotect(start, page, m->prot | PROT_WRITE) != 0) return false;
  *slot = value;
  mprotect(start, page, m->prot);
  return true;
}

bool IsCode(const Maps& maps, void* p) { return p && maps.Allows(reinterpret_cast<uintptr_t>(p), 1, PROT_EXEC); }

// Section headers usually lie outside every load segment; they are then read
// from the module's file and kept here, one copy per module.
struct SectionCopy {
  std::string path;
  ElfW(Ehdr) ehdr;
  std::vector<ElfW(Shdr)> headers;
};
std::map<uintptr_t, SectionCopy>& SectionCache() {
  static std::map<uintptr_t, SectionCopy> cache;
  return cache;
}

} // namespace

void* HookImport(void* module, const char* library, const char* function, void* newAddress) {
  if (!library || !function) return nullptr;
  Maps maps;
  Module m;
  Dynamic d;
  if (!IsCode(maps, newAddress) || !FindModule(module, maps, m) || !ReadDynamic(m, maps, d)) return nullptr;
  const char* needed = NeededName(d, library);
  if (!needed) return nullptr;
  void* handle = dlopen(needed, RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return nullptr;
  void* target = dlsym(handle, function);
  dlclose(handle);
  if (!target) return nullptr;
  for (const Slot& s : ImportSlots(m, d, needed)) {
    if (std::strcmp(s.name, function) != 0) continue;
    // Bound to the function, or not bound yet (still pointing into the
    // module's own lazy-binding stubs); an entry hooked by someone else is
    // left alone.
    auto value = reinterpret_cast<uintptr_t>(*s.address);
    if (value != reinterpret_cast<uintptr_t>(target) && !(value >= m.base && value < m.end)) continue;
    return WriteSlot(maps, s.address, newAddress) ? target : nullptr;
  }
  return nullptr;
}

void* UnhookImport(void* module, const char* library, void* hooked, void* restore) {
  if (!library || !hooked) return nullptr;
  Maps maps;
  Module m;
  Dynamic d;
  if (!IsCode(maps, restore) || !FindModule(module, maps, m) || !ReadDynamic(m, maps, d)) return nullptr;
  const char* needed = NeededName(d, library);
  if (!needed) return nullptr;
  for (const Slot& s : ImportSlots(m, d, needed))
    if (*s.address == hooked) return WriteSlot(maps, s.address, restore) ? hooked : nullptr;
  return nullptr;
}

int SectionCount(void* module) {
  Maps maps;
  Module m;
  if (!FindModule(module, maps, m)) return 0;
  return m.ehdr->e_shnum;
}

const void* FirstSection(void* module) {
  Maps maps;
  Module m;
  if (!FindModule(module, maps, m)) return nullptr;
  const ElfW(Ehdr)& eh = *m.ehdr;
  if (eh.e_shoff == 0 || eh.e_shnum == 0 || eh.e_shentsize != sizeof(ElfW(Shdr))) return nullptr;
  size_t bytes = static_cast<size_t>(eh.e_shnum) * sizeof(ElfW(Shdr));
  // The first mapping holds the file from offset 0 on, page by page; when the
  // headers fall inside it (as in the vDSO), they are answered in place.
  const Mapping* mapping = maps.At(m.base);
  uintptr_t at = m.base + eh.e_shoff;
  if (mapping && at > m.base && at + bytes <= mapping->hi)
    return maps.Allows(at, bytes, PROT_READ) ? reinterpret_cast<const void*>(at) : nullptr;
  if (!mapping || mapping->path.empty() || mapping->path[0] != '/') return nullptr;
  auto& cache = SectionCache();
  auto it = cache.find(m.base);
  if (it != cache.end() && it->second.path == mapping->path && std::memcmp(&it->second.ehdr, &eh, sizeof eh) == 0)
    return it->second.headers.data();
  SectionCopy copy{mapping->path, eh, std::vector<ElfW(Shdr)>(eh.e_shnum)};
  fio::File f;
  ElfW(Ehdr) onDisk;
  bool ok = fio::Open(f, mapping->path, fio::Access::Read) && fio::ReadExact(f, &onDisk, sizeof onDisk) &&
            std::memcmp(&onDisk, &eh, sizeof eh) == 0 && fio::Seek(f, static_cast<int64_t>(eh.e_shoff)) &&
            fio::ReadExact(f, copy.headers.data(), bytes);
  if (f.IsOpen()) fio::Close(f);
  if (!ok) return nullptr;
  auto& slot = cache[m.base];
  slot = std::move(copy);
  return slot.headers.data();
}

bool CodeSegment(void* module, intptr_t pair[2]) {
  Maps maps;
  Module m;
  if (!pair || !FindModule(module, maps, m)) return false;
  // The headers as the module's file has them, not as the loader placed them.
  const auto* ph = reinterpret_cast<const ElfW(Phdr)*>(m.base + m.ehdr->e_phoff);
  size_t count = m.ehdr->e_phnum;
  if (m.ehdr->e_phentsize != sizeof(ElfW(Phdr)) ||
      !maps.Allows(reinterpret_cast<uintptr_t>(ph), count * sizeof *ph, PROT_READ))
    return false;
  for (size_t i = 0; i < count; ++i) {
    if (ph[i].p_type == PT_LOAD && (ph[i].p_flags & PF_X)) {
      pair[0] = static_cast<intptr_t>(ph[i].p_vaddr);
      pair[1] = static_cast<intptr_t>(ph[i].p_memsz);
      return true;
    }
  }
  return false;
}

} // namespace holmird
