// The exported functions: C names, found by dlsym. Everything else in the
// library is hidden.
#include "holmird.h"
#include "modimage.h"
#include "recordfile.h"

#include <algorithm>
#include <string>

#define HOLMIRD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

holmird::RecordFile& Store() {
  static holmird::RecordFile store;
  return store;
}

// Programs and projects may name files with either separator.
std::string NativePath(const char* path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

} // namespace

HOLMIRD_EXPORT int getversion(void) { return HOLMIRD_VERSION; }

// Answers 1 even when the file could not be created; the OpenCIO that follows
// reports it.
HOLMIRD_EXPORT int InitialCIO(const char* path) {
  if (path && *path) holmird::RecordFile::Initial(NativePath(path));
  return 1;
}

HOLMIRD_EXPORT int OpenCIO(const char* path) {
  if (Store().IsOpen()) Store().Close();
  if (!path || !*path) return 0;
  return Store().Open(NativePath(path), true) ? 1 : 0;
}

HOLMIRD_EXPORT int CloseCIO(void) { return Store().Close() ? 1 : 0; }

HOLMIRD_EXPORT int GetRecords(void) { return Store().IsOpen() ? Store().Count() : 0; }

HOLMIRD_EXPORT int KeySearch(char* pattern) { return Store().Search(pattern, pattern) ? 1 : 0; }

HOLMIRD_EXPORT int KeyNext(char* key) { return Store().Next(key) ? 1 : 0; }

HOLMIRD_EXPORT int UpdateRecordByKey(const char* key, const void* data, int length) {
  return Store().Update(key, data, length) ? 1 : 0;
}

HOLMIRD_EXPORT int GetRecordLength(const char* key) { return Store().Length(key); }

HOLMIRD_EXPORT int ReadRecordByKey(const char* key, void* buffer, int* length) {
  return Store().Read(key, buffer, length) ? 1 : 0;
}

HOLMIRD_EXPORT int DeleteRecordByKey(const char* key) { return Store().Delete(key) ? 1 : 0; }

// Packing a file while one is open is refused: the open one could be it.
HOLMIRD_EXPORT int PackFile(const char* path) {
  if (!path || !*path || Store().IsOpen()) return 0;
  return holmird::Pack(NativePath(path)) ? 1 : 0;
}

HOLMIRD_EXPORT void* HookImportedFunction(void* module, const char* library, const char* function, void* newAddress) {
  return holmird::HookImport(module, library, function, newAddress);
}

HOLMIRD_EXPORT void* UnHookImportedFunction(void* module, const char* library, const char*, void* hooked,
                                            void* restore) {
  return holmird::UnhookImport(module, library, hooked, restore);
}

HOLMIRD_EXPORT const void* GetFirstSection(void* module) { return holmird::FirstSection(module); }

HOLMIRD_EXPORT int GetSectionNumber(void* module) { return holmird::SectionCount(module); }

HOLMIRD_EXPORT int GetCodeSection_Size(void* module, intptr_t pair[2]) {
  return holmird::CodeSegment(module, pair) ? 1 : 0;
}
