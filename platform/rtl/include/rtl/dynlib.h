// Dynamic libraries, loaded only by absolute path.
#pragma once

#include <string>

class TDynLib {
 public:
  TDynLib() = default;
  ~TDynLib();
  TDynLib(const TDynLib&) = delete;
  TDynLib& operator=(const TDynLib&) = delete;

  // False (with LastError) for relative paths and libraries that do not load.
  bool Load(const std::string& AbsolutePath);
  void Unload();
  bool Loaded() const { return FHandle != nullptr; }
  void* Symbol(const std::string& Name) const; // null when absent
  const std::string& LastError() const { return FLastError; }
  const std::string& Path() const { return FPath; }

 private:
  void* FHandle = nullptr;
  std::string FPath;
  mutable std::string FLastError;
};

// The folder of the running executable, with a trailing '/'.
std::string ExecutableDir();
