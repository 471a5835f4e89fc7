// Property editor queries.
#include "qxfw/qxproputils.h"

#include "qxfw/qxstrlist.h"

namespace qxfw {

PPropInfo GetEditorPropInfo(const TPropertyEditor* editor) { return editor ? editor->GetPropInfo() : nullptr; }

std::string GetEditorPropName(const TPropertyEditor* editor) {
  PPropInfo info = GetEditorPropInfo(editor);
  return info ? info->Name : std::string();
}

std::string GetPropertyPath(const TPropertyEditor* node, bool withClass) {
  std::string path;
  const TPropertyEditor* outermost = nullptr;
  for (; node; node = node->Parent()) {
    path = "." + node->GetName() + path;
    outermost = node;
  }
  if (withClass && outermost && outermost->PropCount() > 0) {
    if (const TPersistent* edited = outermost->GetComponent(0))
      path = edited->ClassName() + "::" + GetClassUnitName(edited->ClassType()) + path;
  }
  return path;
}

} // namespace qxfw
