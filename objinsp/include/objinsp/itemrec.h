// The row record of the property list, shared by the list, its in-place
// editor and the property setting information (which reads a row's editor and
// its parent row to find where a property sits).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "design/propedit.h" // platform/design

namespace qxinsp {

// (name, editor) pairs: the lists the inspector's events hand around.
using TPropList = std::vector<std::pair<std::string, TPropertyEditor*>>;

enum : uint8_t { rsCollapsed = 0, rsExpanded = 1, rsNoSubProps = 2 };

struct TItemRec {
  uint8_t Level = 0;
  uint8_t State = rsNoSubProps;
  TPropertyEditor* Editor = nullptr;
  // Made on first expansion: value text of each sub-property with its editor
  // (owned); empty while never expanded or after a collapse.
  std::vector<std::pair<std::string, TPropertyEditorPtr>>* SubEditors = nullptr;
  TItemRec* Parent = nullptr;
};
using PItemRec = TItemRec*;

} // namespace qxinsp
