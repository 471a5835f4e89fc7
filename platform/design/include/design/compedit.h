// Component editors: what the designer does when a component is double-clicked
// (Edit) and the extra commands it offers on the component's pop-up menu (verbs).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "design/propedit.h"

class IDesignerHook; // platform/ui: the designer of the form the component lies on

class TComponentEditor {
 public:
  TComponentEditor(TComponent* AComponent, IDesignerHook* ADesigner) : FComponent(AComponent), FDesigner(ADesigner) {}
  virtual ~TComponentEditor() = default;
  TComponentEditor(const TComponentEditor&) = delete;
  TComponentEditor& operator=(const TComponentEditor&) = delete;

  // The double-click: the first verb when there are verbs.
  virtual void Edit();
  virtual void ExecuteVerb(int Index) {}
  virtual std::string GetVerb(int Index) const { return {}; }
  virtual int GetVerbCount() const { return 0; }
  TComponent* Component() const { return FComponent; }
  IDesignerHook* Designer() const { return FDesigner; }

 private:
  TComponent* FComponent;
  IDesignerHook* FDesigner;
};
using TComponentEditorPtr = std::unique_ptr<TComponentEditor>;

// The editor of components that register none: Edit walks the component's
// published properties through their property editors, offering each to
// EditProperty, which may edit it and stop the walk. Unless a subclass
// stopped it, the walk ends by editing an event: OnCreate, OnChange or OnClick
// when the component has one (the last of them met), else its first event.
class TDefaultEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;

 protected:
  // Prop may be taken (moved from) to keep it past the call; Continue = false
  // stops the walk and edits nothing more.
  virtual void EditProperty(TPropertyEditorPtr& Prop, bool& Continue);

 private:
  TPropertyEditorPtr FFirst, FBest;
};

using TComponentEditorFactory = std::function<TComponentEditorPtr(TComponent* Component, IDesignerHook* Designer)>;
// The editor for components of ComponentClass and its descendants; for a
// component, the registration of the nearest class up its parents wins, and of
// two for the same class the later one.
void RegisterComponentEditor(TClass ComponentClass, TComponentEditorFactory Factory);
template <class E>
void RegisterComponentEditor(TClass ComponentClass) {
  RegisterComponentEditor(
      ComponentClass, [](TComponent* C, IDesignerHook* D) -> TComponentEditorPtr { return std::make_unique<E>(C, D); });
}

// The classes of the registrations, oldest first.
std::vector<TClass> ComponentEditorRegistrations();

// The registered editor of Component, else a TDefaultEditor.
TComponentEditorPtr GetComponentEditor(TComponent* Component, IDesignerHook* Designer);
