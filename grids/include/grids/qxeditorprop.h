// TWyxEditorProperty: the designer's editor of a captioned edit's Editor
// property. Its value list names only the components that can be a trigger's
// pop-up editor: lists, memos, lookup lists, check boxes, file choosers and
// editor panels.
#pragma once

#include <string>

#include "design/propedit.h"

namespace qxgrids {

class TWyxEditorProperty : public TComponentProperty {
 public:
  using TComponentProperty::TComponentProperty;
  TPropertyAttributes GetAttributes() const override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  // Whether a component may be a trigger's pop-up editor (by its class or an ancestor's name).
  static bool IsPopupEditor(const TComponent* C);
};

} // namespace qxgrids
