// Host services for objects, forms and properties: finding forms and their
// components by name, reading and writing properties (published, elements of
// lists, members of method objects), calling methods, creating and deleting
// forms and components, and the running event's parameters.
#pragma once

#include "talvex/context.h"

namespace qxhost {

// Writes the object, property, method and event services into the context.
void FillObjectHostSlots(TEngineContext* Ctx);

} // namespace qxhost
