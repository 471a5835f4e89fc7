// What the window tests read from controls and type into them.
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"
#include "ui/stdctrls.h"

// The entries of a list control as strings.
inline std::vector<std::string> Items(TStrings* s) {
  std::vector<std::string> out;
  for (int i = 0; i < s->Count(); ++i) out.push_back(s->Get(i));
  return out;
}

// Text typed over the whole contents of an edit, as a user replaces it.
inline void Type(TCustomEdit* edit, const std::string& text) {
  edit->SelectAll();
  edit->Perform(EM_REPLACESEL, 1, LPARAM(text.c_str()));
}
