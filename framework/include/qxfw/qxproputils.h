// Queries over the designer's property editors: which property an editor
// edits, and the dotted path of a sub-property (Font.Name).
#pragma once

#include <string>

#include "design/propedit.h" // platform/design

namespace qxfw {

// The property information of the editor's first property; null without one.
PPropInfo GetEditorPropInfo(const TPropertyEditor* editor);
// That property's name; "" without one.
std::string GetEditorPropName(const TPropertyEditor* editor);
// ".Font.Name" for the Name editor under the Font editor (each node by its
// editor name, so a set element adds its element); withClass puts the
// edited component's class name, "::" and its unit name in front
// ("TButton::StdCtrls.Font.Name").
std::string GetPropertyPath(const TPropertyEditor* node, bool withClass);

} // namespace qxfw
