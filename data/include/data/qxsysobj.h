// Named system objects: objects of the system itself (environment settings,
// project options, user manager, programming object) that the command
// language reaches by a name the project options choose. At start-up the
// registry fills the framework's hooks: the project options register into
// it when applied, and the host's component lookup asks it first.
#pragma once

#include <functional>
#include <string>

#include "rtl/system.h"

using TSystemObjectGetter = std::function<TObject*()>;

void RegisterSystemObject(const std::string& Name, TSystemObjectGetter Getter);
bool IsSystemObjectName(const std::string& Name);
// The first registration of the name wins; nil for an unknown name.
TObject* GetSystemObject(const std::string& Name);
void ClearSystemObjects();
