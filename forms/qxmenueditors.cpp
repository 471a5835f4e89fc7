// The menus' design-time editors over the menu designer.
#include "forms/qxmenueditors.h"

#include "forms/qxmenuce.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/rtintf.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace qxforms {

// Opens the menu designer for a menu, both from the component's verb and from the property editor,
// with DesignMenu as the common way in.
void DesignMenu(TMenu* Menu, IDesignerHook* Designer) {
  if (!Menu) return;
  auto* designer = dynamic_cast<qxfw::TRTIDesigner*>(Designer);
  if (!designer) {
    // The property editor passes no designer, so it is looked up on the form that owns the menu.
    if (auto* form = dynamic_cast<TCustomForm*>(Menu->Owner()))
      designer = dynamic_cast<qxfw::TRTIDesigner*>(form->Designer());
  }
  // Without a designer the function stays empty, and the menu designer opens with no way to select
  // components.
  std::function<void(TPersistent*)> select;
  if (designer) select = [designer](TPersistent* Item) { designer->SelectComponent(Item); };
  OpenMenuDesigner(Menu, std::move(select));
}

std::string TmenuBoxeditor::GetVerb(int Index) const {
  return Index == 0 ? qxfw::MsgText(kMenuDesignerSection, 5) : std::string();
}

void TmenuBoxeditor::ExecuteVerb(int Index) {
  if (Index == 0) DesignMenu(dynamic_cast<TMenu*>(Component()), Designer());
}

TPropertyAttributes TMenuItemProperty::GetAttributes() const { return {paDialog, paReadOnly}; }

void TMenuItemProperty::Edit() { DesignMenu(dynamic_cast<TMenu*>(GetComponent(0)), nullptr); }

} // namespace qxforms
