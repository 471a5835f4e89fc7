// Component editors and their registry.
#include "design/compedit.h"

#include <vector>

#include "rtl/sysutils.h"

// ---- TComponentEditor ----

void TComponentEditor::Edit() {
  if (GetVerbCount() > 0) ExecuteVerb(0);
}

// ---- TDefaultEditor ----

namespace {

bool IsEvent(const TPropertyEditor& Prop) {
  PPropInfo p = Prop.GetPropInfo();
  return p && p->Kind() == tkMethod;
}

} // namespace

// An event is kept by moving it out of Prop, since whatever stays in Prop is destroyed after the
// call. With the events OnEnter, OnClick and OnChange met in that order, FFirst holds OnEnter and
// FBest ends as OnChange.
void TDefaultEditor::EditProperty(TPropertyEditorPtr& Prop, bool&) {
  if (!IsEvent(*Prop)) return;
  std::string name = Prop->GetName();
  bool preferred = SameText(name, "OnCreate") || SameText(name, "OnChange") || SameText(name, "OnClick");
  if (preferred)
    FBest = std::move(Prop);
  else if (!FFirst)
    FFirst = std::move(Prop);
}

void TDefaultEditor::Edit() {
  FFirst.reset();
  FBest.reset();
  TComponent* c = Component();
  if (!c) return;
  bool goOn = true;
  // The walk itself cannot be cut short: after a stop the remaining editors are still made, then
  // dropped unused.
  GetComponentProperties({c}, tkAny, [&](TPropertyEditorPtr Prop) {
    if (goOn) EditProperty(Prop, goOn);
  });
  TPropertyEditorPtr chosen = goOn ? std::move(FBest ? FBest : FFirst) : nullptr;
  // Both members are emptied before the dialog opens, so a nested Edit starts with none.
  FFirst.reset();
  FBest.reset();
  if (chosen) chosen->Edit();
}

// ---- Registry ----

namespace {

struct TComponentEditorRegistration {
  TClass ComponentClass;
  TComponentEditorFactory Factory;
};

// Built on first use, so a static initializer in another unit can register whatever the start
// order.
std::vector<TComponentEditorRegistration>& ComponentEditors() {
  static std::vector<TComponentEditorRegistration> R;
  return R;
}

} // namespace

void RegisterComponentEditor(TClass ComponentClass, TComponentEditorFactory Factory) {
  if (!ComponentClass || !Factory) return;
  ComponentEditors().push_back({ComponentClass, std::move(Factory)});
}

std::vector<TClass> ComponentEditorRegistrations() {
  std::vector<TClass> out;
  for (const auto& r : ComponentEditors()) out.push_back(r.ComponentClass);
  return out;
}

TComponentEditorPtr GetComponentEditor(TComponent* Component, IDesignerHook* Designer) {
  const auto& all = ComponentEditors();
  // Classes outside, registrations inside: one for the exact class is found before a newer one for
  // a parent. A null Component gets a TDefaultEditor, whose Edit then does nothing.
  for (TClass c = Component ? Component->ClassType() : nullptr; c; c = c->ClassParent())
    for (auto r = all.rbegin(); r != all.rend(); ++r)
      if (r->ComponentClass == c) return r->Factory(Component, Designer);
  return std::make_unique<TDefaultEditor>(Component, Designer);
}
