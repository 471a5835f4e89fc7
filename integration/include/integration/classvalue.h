// A class as a value the language can hold (ClassType, ClassParent): one object
// per class, alive for the run and never the language's own (Free refuses it),
// so the same class always crosses as the same object.
#pragma once

#include "rtl/system.h"

namespace qxintegration {

class TQXClassValue : public TObject {
  QX_CLASS(TQXClassValue, TObject)
  explicit TQXClassValue(TClass C) : Class(C) {}
  const TClass Class;
};

// The value of a class; nil for none.
TQXClassValue* ClassValue(TClass C);

} // namespace qxintegration
