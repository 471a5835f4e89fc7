// The form kind registry: which designed-form class stands for which record
// kind letter. The form classes register themselves at unit initialisation.
#pragma once

#include <cstdint>

#include "rtl/classes.h"

namespace qxfw {

constexpr uint8_t kNoFormKind = 255;

// Raises for a class that is not a designed-form class (TNewRootForm), for
// kind 255, and for a class or a kind registered before.
void RegisterFormKind(TClass formClass, char kind);
void UnregisterFormKind(TClass formClass); // tests
TClass GetFormKindClass(char kind);        // null when none
// The kind registered for the designed form's exact class; 255 otherwise.
uint8_t GetFormKind(const TObject* form);

} // namespace qxfw
