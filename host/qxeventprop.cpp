// The inspector's editor of event properties.
#include "host/qxeventprop.h"

#include "host/qxevents.h"
#include "host/qxmacedt.h"
#include "qxfw/qxnewform.h"

namespace qxhost {

using namespace qxfw;

namespace {
// The single entry GetValues offers in the drop-down. SetValue compares against it, so picking it
// opens a procedure instead of being bound as an event text.
constexpr const char* kEditorValue = "*Editor*";
}

TPropertyAttributes TQXMethodProperty::GetAttributes() const {
  if (!Form()) return TMethodProperty::GetAttributes();
  return {paValueList, paDialog};
}

std::string TQXMethodProperty::GetValue() const {
  if (!Form()) return TMethodProperty::GetValue();
  return GetEventText(dynamic_cast<TComponent*>(GetComponent(0)), GetName());
}

void TQXMethodProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  if (!Form()) return TMethodProperty::GetValues(Proc);
  Proc(kEditorValue);
}

bool TQXMethodProperty::AllEqual() const {
  if (!Form()) return TMethodProperty::AllEqual();
  // Component 0 supplies the reference text, so the loop starts at 1 and a single selection is
  // equal by definition.
  const std::string first = GetValue();
  for (int i = 1; i < PropCount(); ++i)
    if (GetEventText(dynamic_cast<TComponent*>(GetComponent(i)), GetName()) != first) return false;
  return true;
}

// Component 0 alone decides for the whole selection. A null result sends each overridden method
// back to the inherited method property behaviour.
TNewRootForm* TQXMethodProperty::Form() const {
  auto* c = dynamic_cast<TComponent*>(GetComponent(0));
  if (!c) return nullptr;
  if (auto* f = dynamic_cast<TNewRootForm*>(c)) return f;
  return dynamic_cast<TNewRootForm*>(c->Owner());
}

void TQXMethodProperty::Bind(const std::string& Text) {
  for (int i = 0; i < PropCount(); ++i)
    if (auto* c = dynamic_cast<TComponent*>(GetComponent(i))) SetEventText(c, GetName(), Text);
}

void TQXMethodProperty::SetValue(const std::string& Value) {
  if (!Form()) return TMethodProperty::SetValue(Value);
  if (Value != kEditorValue) {
    Bind(Value);
    return;
  }
  // Nothing is bound on this path: the text already held by component 0 names what to open.
  if (TNewRootForm* f = Form()) OpenCalledProcedure(f->StoreName(), f->Kind(), GetValue());
}

void TQXMethodProperty::Edit() {
  TNewRootForm* f = Form();
  if (!f) return TMethodProperty::Edit();
  std::string text = GetValue();
  if (EditMacroText(f->StoreName(), f->Kind(), text) == meCancelled) return;
  // The edited text began as component 0's, yet it is written to every selected component, so
  // differing texts become one. Cancelling leaves them as they were.
  Bind(text);
  if (f->Designer()) f->Designer()->Modified();
}

namespace {

// The constructor of the static object below registers the editor during static initialisation, so
// no caller has to do it.
struct TRegistrar {
  TRegistrar() {
    RegisterPropertyEditor(tkMethod, "", "", [](int Count, const TPropertyEditor* Parent) {
      return std::make_unique<TQXMethodProperty>(Count, Parent);
    });
  }
} registrar;

} // namespace

} // namespace qxhost
