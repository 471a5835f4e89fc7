// Component registration of the class library: units hand their component
// classes to RegisterComponents (with a palette page) or RegisterNoIcon; what
// happens with them is decided by the procedures installed here (the form
// designer's kit puts the classes on its palette). Without a procedure the
// classes are only put into the class registry.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/system.h"

using TRegisterComponentsProc = std::function<void(const std::string& Page, const std::vector<TClass>& Classes)>;
using TRegisterNoIconProc = std::function<void(const std::vector<TClass>& Classes)>;
extern TRegisterComponentsProc RegisterComponentsProc;
extern TRegisterNoIconProc RegisterNoIconProc;

void RegisterComponents(const std::string& Page, const std::vector<TClass>& Classes);
void RegisterNoIcon(const std::vector<TClass>& Classes);
