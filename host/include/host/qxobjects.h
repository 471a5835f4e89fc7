// Host services for objects, forms and properties: finding forms and their
// components by name, reading and writing properties (published, elements of
// lists, members of method objects), calling methods, creating and deleting
// forms and components, and the running event's parameters.
#pragma once

#include <string>

#include "talvex/context.h"

class TComponent;
namespace qxfw {
class TNewRootForm;
}

namespace qxhost {

// The designed form's own run-time creation and freeing of components, which
// NEWOBJ and DELOBJ go through (installed by the forms layer). Create raises
// what goes wrong (a taken name, a missing parent ...); Free answers false for
// a component the form does not own.
struct TFormComponentServices {
  TComponent* (*Create)(qxfw::TNewRootForm* Form, const std::string& ClassName, const std::string& ComponentName,
                        const std::string& ParentName, bool Visible, int Left, int Top) = nullptr;
  bool (*Free)(qxfw::TNewRootForm* Form, TComponent* Component) = nullptr;
};
void SetFormComponentServices(const TFormComponentServices& Services);

// Writes the object, property, method and event services into the context.
void FillObjectHostSlots(TEngineContext* Ctx);

} // namespace qxhost
