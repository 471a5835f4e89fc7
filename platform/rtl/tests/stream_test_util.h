// Helpers shared by the component image tests.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::filesystem::path FormsDir() { return std::filesystem::path(QX_TEST_SOURCE_DIR) / "tests" / "forms"; }

inline std::string ReadFile(const std::filesystem::path& P) {
  // Binary mode keeps line breaks and zero bytes as they are. A file that cannot be opened yields
  // an empty string, not an error.
  std::ifstream In(P, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& P, const std::string& S) {
  // Any earlier content is dropped, even when S is shorter.
  std::ofstream Out(P, std::ios::binary | std::ios::trunc);
  Out.write(S.data(), static_cast<std::streamsize>(S.size()));
}

// Names (without extension) of the sample forms kept as .txt/.bin pairs.
inline std::vector<std::string> FixtureNames() {
  std::vector<std::string> R;
  for (const auto& E : std::filesystem::directory_iterator(FormsDir()))
    if (E.path().extension() == ".bin") R.push_back(E.path().stem().string());
  // Directory order is unspecified; sorting gives the same sequence on each run.
  std::sort(R.begin(), R.end());
  return R;
}
