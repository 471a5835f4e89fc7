#include "qxfw/qxformkinds.h"

#include <vector>

#include "qxfw/qxnewform.h"

namespace qxfw {

namespace {

struct Entry {
  TClass cls;
  char kind;
};

std::vector<Entry>& Kinds() {
  static std::vector<Entry> k;
  return k;
}

} // namespace

void RegisterFormKind(TClass formClass, char kind) {
  // Only designed-form classes stand for record kinds.
  if (!formClass || !formClass->InheritsFrom(TNewRootForm::StaticClass())) throw EInvalidCast("Invalid class typecast");
  if (uint8_t(kind) == kNoFormKind) throw Exception("Form Key #255 is Reserved!");
  for (const auto& e : Kinds()) {
    if (e.cls == formClass) throw Exception("Form Class " + formClass->Name + " already be registered!");
    if (e.kind == kind) throw Exception("Form Key #" + std::to_string(int(uint8_t(kind))) + " already be registered!");
  }
  Kinds().push_back({formClass, kind});
}

void UnregisterFormKind(TClass formClass) {
  auto& k = Kinds();
  for (auto it = k.begin(); it != k.end(); ++it)
    if (it->cls == formClass) {
      k.erase(it);
      return;
    }
}

TClass GetFormKindClass(char kind) {
  for (const auto& e : Kinds())
    if (e.kind == kind) return e.cls;
  return nullptr;
}

uint8_t GetFormKind(const TObject* form) {
  if (!form || !form->InheritsFrom(TNewRootForm::StaticClass())) return kNoFormKind;
  for (const auto& e : Kinds())
    if (e.cls == form->ClassType()) return uint8_t(e.kind);
  return kNoFormKind;
}

} // namespace qxfw
