// Child processes for the dBASE driver's tests.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

namespace dbtest {

// Runs a shell command line; answers its exit status and standard output.
inline int Run(const std::string& Command, std::string* Out = nullptr) {
  FILE* P = popen(Command.c_str(), "r");
  if (!P) return -1;
  std::string Text;
  std::array<char, 4096> Buf;
  size_t N;
  while ((N = fread(Buf.data(), 1, Buf.size(), P)) > 0) Text.append(Buf.data(), N);
  int Status = pclose(P);
  if (Out) *Out = Text;
  return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

inline std::string Qxdb() { return std::string(QX_BIN_DIR) + "/qxdb"; }
inline std::string Quote(const std::string& S) { return "'" + S + "'"; }

} // namespace dbtest
