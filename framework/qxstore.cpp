#include "qxfw/qxstore.h"

#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <vector>

#include "qxfw/qxdialogs.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstoretexts.h"
#include "qxfw/qxstreams.h"

#include "fwtext.h"
#include "rtl/filer.h"
#include "holmird.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TBasicFormNode, "QXStore")
QX_IMPLEMENT_CLASS(TSysIO, "QXStore")

namespace {

// Filled by name in this order.
const char* const kExports[16] = {"HookImportedFunction",
                                  "UnHookImportedFunction",
                                  "GetFirstSection",
                                  "GetSectionNumber",
                                  "GetCodeSection_Size",
                                  "PackFile",
                                  "InitialCIO",
                                  "OpenCIO",
                                  "CloseCIO",
                                  "GetRecords",
                                  "KeySearch",
                                  "KeyNext",
                                  "GetRecordLength",
                                  "UpdateRecordByKey",
                                  "ReadRecordByKey",
                                  "DeleteRecordByKey"};
enum {
  fHookImported,
  fUnHookImported,
  fFirstSection,
  fSectionNumber,
  fCodeSection,
  fPackFile,
  fInitialCIO,
  fOpenCIO,
  fCloseCIO,
  fGetRecords,
  fKeySearch,
  fKeyNext,
  fGetRecordLength,
  fUpdateRecord,
  fReadRecord,
  fDeleteRecord
};

struct Binding {
  void* handle = nullptr;
  bool reported = false;
  std::unique_ptr<void*[]> table;
  std::string path;
};

Binding& Lib() {
  static Binding b;
  return b;
}

void ReportOnce(const char* text) {
  if (Lib().reported) return;
  Lib().reported = true;
  ShowMessageKind("", text, ikNone);
}

template <class F>
F Fn(int i) {
  if (!Lib().handle && !LoadSupportLibrary()) return nullptr;
  return reinterpret_cast<F>(Lib().table[size_t(i)]);
}

std::string& CurrentFolder() {
  static std::string s;
  return s;
}
std::string& CurrentName() {
  static std::string s;
  return s;
}

std::string Resolve(const std::string& file) { return ResolvePathCase(file); }

// Opens the store file for one operation and closes it again.
class OpenStore {
 public:
  explicit OpenStore(const std::string& file) { ok_ = LibOpenCIO(file.c_str()) == 1; }
  ~OpenStore() {
    if (ok_ && !closed_) LibCloseCIO();
  }
  bool ok() const { return ok_; }
  bool Close() {
    closed_ = true;
    return LibCloseCIO() == 1;
  }

 private:
  bool ok_;
  bool closed_ = false;
};

// The given file is the kit's current store file for the time of one call.
class UseStoreFile {
 public:
  explicit UseStoreFile(const std::string& file) : folder_(StoreFolder()), name_(StoreFileName()) {
    SetCurrentStoreFile(file);
  }
  ~UseStoreFile() {
    StoreFolder() = folder_;
    StoreFileName() = name_;
  }

 private:
  std::string folder_, name_;
};

namespace {

// Runs a store read or write of the named entry through the caller's stream;
// the node's own stream is put back afterwards.
template <class Op>
bool HookTransfer(const std::string& name, char kind, TStream* stream, Op op) {
  TSysIO io(GetCurrentStoreFile());
  TBasicFormNode node;
  node.Name = name;
  node.Kind = kind;
  TStream* own = node.Stream;
  node.Stream = stream;
  bool ok = op(io, &node);
  node.Stream = own;
  return ok;
}

} // namespace

bool HookWrite(const std::string& name, char kind, TStream* stream) {
  return HookTransfer(name, kind, stream, [](TSysIO& io, TBasicFormNode* node) { return io.Write(node); });
}

bool HookRead(const std::string& name, char kind, TStream* stream) {
  return HookTransfer(name, kind, stream, [](TSysIO& io, TBasicFormNode* node) { return io.Read(node); });
}

bool HookExists(const std::string& name, char kind) { return TSysIO(GetCurrentStoreFile()).Exists(name, kind); }

bool HookDelete(const std::string& name, char kind) {
  TSysIO io(GetCurrentStoreFile());
  TBasicFormNode node;
  node.Name = name;
  node.Kind = kind;
  return io.Delete(&node);
}

bool HookPack(const std::string& file) { return TSysIO(file).Pack(); }

// The message manager keeps its languages through these.
const bool messageOpsInstalled = [] {
  TMessageStoreOps ops;
  ops.read = [](const std::string& f, const std::string& n, char k, std::string& d) {
    TMemoryStream m;
    if (!ReadStoreStream(f, n, k, &m)) return false;
    d.assign(static_cast<const char*>(m.Memory()), size_t(m.Size()));
    return true;
  };
  ops.write = [](const std::string& f, const std::string& n, char k, const std::string& d) {
    TMemoryStream m;
    m.Write(d.data(), int32_t(d.size()));
    return WriteStoreStream(f, n, k, &m);
  };
  ops.remove = [](const std::string& f, const std::string& n, char k) { return DeleteStoreName(f, n, k); };
  ops.removeMatching = [](const std::string& f, const std::string& p, char k) { DeleteStoreNames(f, p, k); };
  SetMessageStoreOps(std::move(ops));
  return true;
}();

} // namespace

// ---- Library binding ----

void SetSupportLibraryPath(const std::string& path) {
  FreeSupportLibrary();
  Lib().path = path;
}

void ResetSupportLibraryReport() { Lib().reported = false; }

bool LoadSupportLibrary() {
  Binding& b = Lib();
  if (b.handle) return true;
  std::string path = b.path.empty() ? ProgramFolder() + HOLMIRD_LIBRARY : b.path;
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    ReportOnce("Cannot find Kestrin.Dll required by Framix!");
    return false;
  }
  auto version = reinterpret_cast<HOLMIRD_getversion>(dlsym(h, "getversion"));
  auto table = std::make_unique<void*[]>(16);
  bool complete = true;
  for (int i = 0; i < 16; ++i) {
    table[size_t(i)] = dlsym(h, kExports[i]);
    if (!table[size_t(i)]) complete = false;
  }
  if (!version || version() != HOLMIRD_VERSION || !complete) {
    dlclose(h);
    ReportOnce("Kestrin.dll is not correct version!");
    return false;
  }
  b.handle = h;
  b.table = std::move(table);
  return true;
}

void FreeSupportLibrary() {
  Binding& b = Lib();
  if (b.handle) dlclose(b.handle);
  b.handle = nullptr;
  b.table.reset();
}

int LibPackFile(const char* path) {
  auto f = Fn<HOLMIRD_PackFile>(fPackFile);
  return f ? f(path) : 0;
}
int LibInitialCIO(const char* path) {
  auto f = Fn<HOLMIRD_InitialCIO>(fInitialCIO);
  return f ? f(path) : 0;
}
int LibOpenCIO(const char* path) {
  auto f = Fn<HOLMIRD_OpenCIO>(fOpenCIO);
  return f ? f(path) : 0;
}
int LibCloseCIO() {
  auto f = Fn<HOLMIRD_CloseCIO>(fCloseCIO);
  return f ? f() : 0;
}
int LibKeySearch(char* pattern) {
  auto f = Fn<HOLMIRD_KeySearch>(fKeySearch);
  return f ? f(pattern) : 0;
}
int LibKeyNext(char* key) {
  auto f = Fn<HOLMIRD_KeyNext>(fKeyNext);
  return f ? f(key) : 0;
}
int LibGetRecordLength(const char* key) {
  auto f = Fn<HOLMIRD_GetRecordLength>(fGetRecordLength);
  return f ? f(key) : 0;
}
int LibUpdateRecordByKey(const char* key, const void* data, int length) {
  auto f = Fn<HOLMIRD_UpdateRecordByKey>(fUpdateRecord);
  return f ? f(key, data, length) : 0;
}
int LibReadRecordByKey(const char* key, void* buffer, int* length) {
  *length = 0;
  auto f = Fn<HOLMIRD_ReadRecordByKey>(fReadRecord);
  return f ? f(key, buffer, length) : 0;
}
int LibDeleteRecordByKey(const char* key) {
  auto f = Fn<HOLMIRD_DeleteRecordByKey>(fDeleteRecord);
  return f ? f(key) : 0;
}
void* LibHookImportedFunction(void* module, const char* library, const char* function, void* newAddress) {
  auto f = Fn<HOLMIRD_HookImportedFunction>(fHookImported);
  return f ? f(module, library, function, newAddress) : nullptr;
}
void* LibUnHookImportedFunction(void* module, const char* library, const char* unused, void* hooked, void* restore) {
  auto f = Fn<HOLMIRD_UnHookImportedFunction>(fUnHookImported);
  return f ? f(module, library, unused, hooked, restore) : nullptr;
}
int LibGetCodeSectionSize(void* module, intptr_t pair[2]) {
  auto f = Fn<HOLMIRD_GetCodeSection_Size>(fCodeSection);
  return f ? f(module, pair) : 0;
}

uintptr_t GetAllocationBase(const void* address) {
  Dl_info info;
  if (!address || dladdr(address, &info) == 0) return 0;
  return reinterpret_cast<uintptr_t>(info.dli_fbase);
}

// ---- TBasicFormNode ----

TBasicFormNode::TBasicFormNode() : FOwnStream(new TMemoryStream) { Stream = FOwnStream; }

TBasicFormNode::~TBasicFormNode() { delete FOwnStream; }

void TBasicFormNode::WriteComponent(TComponent* instance, TComponent* ancestor) {
  WriteDescendentToStream(Stream, instance, ancestor);
}

// ---- TSysIO ----

TSysIO::TSysIO(const std::string& fileName) : FFileName(Resolve(fileName).substr(0, 271)) {}

bool TSysIO::Exists(const std::string& name, char kind) {
  std::string key = name + kind;
  if (key.size() > HOLMIRD_MAX_KEY) return false;
  OpenStore store(FFileName);
  if (!store.ok()) return false;
  char buf[HOLMIRD_MAX_PATTERN + 8] = {};
  std::memcpy(buf, key.data(), key.size());
  // The key is searched as a pattern; only the key itself counts.
  bool found = LibKeySearch(buf) == 1 && key == buf;
  store.Close();
  return found;
}

bool TSysIO::Read(TBasicFormNode* node) {
  std::string key = node->Name + node->Kind;
  OpenStore store(FFileName);
  if (!store.ok()) {
    LibInitialCIO(FFileName.c_str());
    return false;
  }
  if (key.size() > HOLMIRD_MAX_KEY) return false;
  int length = LibGetRecordLength(key.c_str());
  std::vector<char> buf(size_t(length > 0 ? length : 0) + 1);
  int got = 0;
  bool ok = LibReadRecordByKey(key.c_str(), buf.data(), &got) == 1;
  if (ok && got > length) ok = false; // a record that disagrees with its key table entry
  if (ok && got > 0) node->Stream->WriteBuffer(buf.data(), got);
  store.Close();
  return ok;
}

bool TSysIO::Write(TBasicFormNode* node) {
  std::string key = node->Name + node->Kind;
  if (key.size() > HOLMIRD_MAX_KEY) return false;
  if (LibOpenCIO(FFileName.c_str()) != 1) {
    LibInitialCIO(FFileName.c_str());
    if (LibOpenCIO(FFileName.c_str()) != 1) return false;
  }
  int64_t size = node->Stream->Size();
  std::vector<char> buf(size_t(size) + 1);
  node->Stream->SetPosition(0);
  bool ok = size == 0 || node->Stream->Read(buf.data(), int32_t(size)) == size;
  // A full key table refuses a new key: that is a failed write.
  ok = ok && LibUpdateRecordByKey(key.c_str(), buf.data(), int(size)) == 1;
  bool closed = LibCloseCIO() == 1;
  return ok && closed;
}

bool TSysIO::Delete(TBasicFormNode* node) {
  std::string key = node->Name + node->Kind;
  OpenStore store(FFileName);
  if (!store.ok()) return false;
  if (key.size() <= HOLMIRD_MAX_KEY) LibDeleteRecordByKey(key.c_str());
  store.Close();
  return true;
}

void TSysIO::GetNames(TStrings* list, const std::string& pattern) { ListKeys(list, pattern, "@"); }

void TSysIO::ListKeys(TStrings* list, const std::string& pattern, const std::string& excludedFirst) {
  OpenStore store(FFileName);
  if (!store.ok()) {
    list->Clear();
    return;
  }
  if (pattern.size() > HOLMIRD_MAX_PATTERN) return;
  char buf[HOLMIRD_MAX_PATTERN + 8] = {};
  std::memcpy(buf, pattern.data(), pattern.size());
  for (int found = LibKeySearch(buf); found == 1; found = LibKeyNext(buf)) {
    std::string key(buf, strnlen(buf, 66));
    if (excludedFirst.empty() || key.empty() || key[0] != excludedFirst[0]) list->Add(key);
  }
  store.Close();
}

bool TSysIO::Pack() { return FileExists(FFileName) && LibPackFile(FFileName.c_str()) == 1; }

bool SysIORecordExists(const std::string& file, const std::string& name, char kind) {
  return TSysIO(file).Exists(name, kind);
}

// ---- Named records ----

TStoreHooks& StoreHooks() {
  static TStoreHooks h{HookWrite, HookRead, HookExists, HookDelete, HookPack};
  return h;
}
std::string& StoreFolder() { return CurrentFolder(); }
std::string& StoreFileName() { return CurrentName(); }

void CheckStoreRecordName(const std::string& name) {
  if (name.size() > size_t(kMaxStoreNameLength)) throw Exception(StorageMessageText(73) + name);
}

void SetCurrentStoreFile(const std::string& fullName) {
  StoreFolder() = ExtractFilePath(fullName);
  StoreFileName() = ExtractFileName(fullName);
}

std::string GetCurrentStoreFile() { return StoreFolder() + StoreFileName(); }

bool ReadStoreStream(const std::string& file, const std::string& name, char kind, TStream* stream) {
  CheckStoreRecordName(name);
  if (!FileExists(file)) return false;
  UseStoreFile use(file);
  if (!StoreHooks().Read || !StoreHooks().Read(name, kind, stream)) return false;
  stream->SetPosition(0);
  return true;
}

bool WriteStoreStream(const std::string& file, const std::string& name, char kind, TStream* stream) {
  CheckStoreRecordName(name);
  UseStoreFile use(file);
  stream->SetPosition(0);
  return StoreHooks().Write && StoreHooks().Write(name, kind, stream);
}

bool StoreNameExists(const std::string& file, const std::string& name, char kind) {
  CheckStoreRecordName(name);
  if (!FileExists(file)) return false;
  UseStoreFile use(file);
  return StoreHooks().Exists && StoreHooks().Exists(name, kind);
}

bool ReadStoreString(const std::string& file, const std::string& name, char kind, std::string& text) {
  text.clear();
  TMemoryStream m;
  if (!ReadStoreStream(file, name, kind, &m)) return false;
  text = StreamReadString(&m);
  return true;
}

bool WriteStoreString(const std::string& file, const std::string& name, char kind, const std::string& text) {
  TMemoryStream m;
  StreamWriteString(&m, text);
  return WriteStoreStream(file, name, kind, &m);
}

int ListStoreNames(const std::string& file, const std::string& pattern, TStrings* list) {
  CheckStoreRecordName(pattern);
  list->Clear();
  if (!FileExists(file)) return 0;
  TSysIO(file).GetNames(list, pattern);
  return list->Count();
}

bool DeleteStoreName(const std::string& file, const std::string& name, char kind) {
  CheckStoreRecordName(name);
  if (!FileExists(file)) return false;
  UseStoreFile use(file);
  return StoreHooks().Delete && StoreHooks().Delete(name, kind);
}

void DeleteStoreNames(const std::string& file, const std::string& pattern, char kind) {
  CheckStoreRecordName(pattern);
  if (!FileExists(file)) return;
  TStringList keys;
  TSysIO(file).GetNames(&keys, pattern + kind);
  UseStoreFile use(file);
  for (int i = 0; i < keys.Count(); ++i) {
    std::string key = keys.Get(i);
    if (key.empty() || key.back() != kind) continue;
    if (StoreHooks().Delete) StoreHooks().Delete(key.substr(0, key.size() - 1), kind);
  }
}

} // namespace qxfw
