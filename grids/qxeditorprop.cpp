// TWyxEditorProperty: the value list of a captioned edit's Editor property.
#include "grids/qxeditorprop.h"

#include "rtl/sysutils.h"

namespace qxgrids {

TPropertyAttributes TWyxEditorProperty::GetAttributes() const { return {paValueList, paMultiSelect}; }

// Compares class names up the whole ancestry, so a descendant of a listed class counts too, and
// this unit needs no headers of those classes. A null component gives false.
bool TWyxEditorProperty::IsPopupEditor(const TComponent* C) {
  static const char* const kinds[] = {"TQXList",     "TQXMemo",    "TQXLookupList",
                                      "TQXCheckBox", "TQXFileSel", "TQXEditorPanel"};
  for (TClass k = C ? C->ClassType() : nullptr; k; k = k->ClassParent())
    for (const char* name : kinds)
      if (SameText(k->Name, name)) return true;
  return false;
}

// Narrows the inherited list of component names to those whose component passes IsPopupEditor.
void TWyxEditorProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  TComponentProperty::GetValues([&](const std::string& Name) {
    TComponent* edited = dynamic_cast<TComponent*>(GetComponent(0));
    // Names are looked up in the owner of the first selected component, or in that component
    // itself when it has no owner.
    TComponent* root = edited && edited->Owner() ? edited->Owner() : edited;
    TComponent* c = root ? root->FindComponent(Name) : nullptr;
    if (IsPopupEditor(c)) Proc(Name);
  });
}

namespace {

// Registers the same property editor for Editor of both classes during static initialization.
struct TEditorRegistrar {
  TEditorRegistrar() {
    RegisterPropertyEditor(
        &TComponent::StaticClass()->TypeInfo, "TQXEdit", "Editor",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TWyxEditorProperty>(Count, Parent); });
    RegisterPropertyEditor(
        &TComponent::StaticClass()->TypeInfo, "TQXField", "Editor",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TWyxEditorProperty>(Count, Parent); });
  }
} const editorRegistrar;

} // namespace

} // namespace qxgrids
