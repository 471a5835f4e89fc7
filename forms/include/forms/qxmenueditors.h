// The menus' design-time editors: a menu's component editor offers the menu
// designer as its one verb, and the items of a menu open the same designer
// from the object inspector.
#pragma once

#include "design/compedit.h"
#include "design/propedit.h"

class TMenu;

namespace qxforms {

// The component editor of every menu: verb 0 "Menu Designer" (message 123/5).
class TmenuBoxeditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  int GetVerbCount() const override { return 1; }
  std::string GetVerb(int Index) const override;
  void ExecuteVerb(int Index) override;
};

// A menu's Items: shown as the class, edited in the menu designer only.
class TMenuItemProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// Opens the menu designer for Menu; an item chosen in it becomes the
// selection of Designer's form (when Designer is a form designer).
void DesignMenu(TMenu* Menu, IDesignerHook* Designer);

} // namespace qxforms
