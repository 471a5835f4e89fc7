// The entries of a list control as strings, for comparing what a window lists.
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"

inline std::vector<std::string> Items(TStrings* s) {
  std::vector<std::string> out;
  for (int i = 0; i < s->Count(); ++i) out.push_back(s->Get(i));
  return out;
}
