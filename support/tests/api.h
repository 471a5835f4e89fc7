// The library as the program binds it: dlopen by absolute path, dlsym by name.
#pragma once

#include "holmird.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

struct Holmird {
  void* handle = nullptr;
  HOLMIRD_getversion getversion = nullptr;
  HOLMIRD_InitialCIO InitialCIO = nullptr;
  HOLMIRD_OpenCIO OpenCIO = nullptr;
  HOLMIRD_CloseCIO CloseCIO = nullptr;
  HOLMIRD_GetRecords GetRecords = nullptr;
  HOLMIRD_KeySearch KeySearch = nullptr;
  HOLMIRD_KeyNext KeyNext = nullptr;
  HOLMIRD_UpdateRecordByKey UpdateRecordByKey = nullptr;
  HOLMIRD_GetRecordLength GetRecordLength = nullptr;
  HOLMIRD_ReadRecordByKey ReadRecordByKey = nullptr;
  HOLMIRD_DeleteRecordByKey DeleteRecordByKey = nullptr;
  HOLMIRD_PackFile PackFile = nullptr;
  HOLMIRD_HookImportedFunction HookImportedFunction = nullptr;
  HOLMIRD_UnHookImportedFunction UnHookImportedFunction = nullptr;
  HOLMIRD_GetFirstSection GetFirstSection = nullptr;
  HOLMIRD_GetSectionNumber GetSectionNumber = nullptr;
  HOLMIRD_GetCodeSection_Size GetCodeSection_Size = nullptr;

  // Convenience over the exports.
  bool Put(const std::string& key, const std::string& data) const {
    return UpdateRecordByKey(key.c_str(), data.data(), static_cast<int>(data.size())) == 1;
  }
  // The record, or "<absent>" when reading fails.
  std::string Get(const std::string& key) const {
    int n = GetRecordLength(key.c_str());
    std::string buf(static_cast<size_t>(n), '\0');
    int got = -1;
    if (ReadRecordByKey(key.c_str(), buf.data(), &got) != 1 || got != n) return "<absent>";
    return buf;
  }
  std::vector<std::string> List(const std::string& pattern) const {
    std::vector<std::string> keys;
    char buf[128] = {};
    pattern.copy(buf, sizeof buf - 1);
    if (KeySearch(buf) != 1) return keys;
    do keys.emplace_back(buf);
    while (KeyNext(buf) == 1);
    return keys;
  }
};

inline const Holmird& Lib() {
  static Holmird lib = [] {
    Holmird h;
    h.handle = dlopen(HOLMIRD_SO, RTLD_NOW | RTLD_LOCAL);
    if (!h.handle) return h;
#define BIND(name) h.name = reinterpret_cast<HOLMIRD_##name>(dlsym(h.handle, #name))
    BIND(getversion);
    BIND(InitialCIO);
    BIND(OpenCIO);
    BIND(CloseCIO);
    BIND(GetRecords);
    BIND(KeySearch);
    BIND(KeyNext);
    BIND(UpdateRecordByKey);
    BIND(GetRecordLength);
    BIND(ReadRecordByKey);
    BIND(DeleteRecordByKey);
    BIND(PackFile);
    BIND(HookImportedFunction);
    BIND(UnHookImportedFunction);
    BIND(GetFirstSection);
    BIND(GetSectionNumber);
    BIND(GetCodeSection_Size);
#undef BIND
    return h;
  }();
  return lib;
}
