#include "qxfw/qxstrlist.h"

#include "fwtext.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TNewStringList, "QXUtils")

int TNewStringList::IndexOf(const std::string& S) const {
  FCurrent = TStringList::IndexOf(S);
  return FCurrent;
}

int TNewStringList::FindNext(const std::string& S) {
  for (int i = FCurrent + 1; i < Count(); ++i) {
    if (AnsiSameText(Get(i), S)) {
      FCurrent = i;
      return i;
    }
  }
  FCurrent = -1;
  return -1;
}

std::string TNewStringList::GetTrimmedName(int Index) const {
  std::string line = Get(Index);
  return qxfw::Trim(line.substr(0, line.find('=')));
}

std::string GetTrimmedValue(const TStrings* list, int index) {
  std::string line = list->Get(index);
  size_t eq = line.find('=');
  return eq == std::string::npos ? std::string() : qxfw::Trim(line.substr(eq + 1));
}

void SetLineValue(TStrings* list, int index, const std::string& value) {
  std::string line = list->Get(index);
  list->Put(index, line.substr(0, line.find('=')) + "=" + qxfw::Trim(value));
}

std::string JoinNonEmptyLines(const TStrings* list, const std::string& separator) {
  std::string r;
  bool first = true;
  for (int i = 0; i < list->Count(); ++i) {
    std::string t = qxfw::Trim(list->Get(i));
    if (t.empty()) continue;
    if (!first) r += separator;
    r += t;
    first = false;
  }
  return r;
}

void SortStrings(TStrings* list) {
  if (auto* sl = dynamic_cast<TStringList*>(list)) {
    sl->Sort();
    return;
  }
  TStringList copy;
  copy.Assign(list);
  copy.Sort();
  list->Assign(&copy);
}

} // namespace qxfw

namespace qxfw {

std::string GetClassUnitName(TClass cls) { return cls ? cls->Unit : std::string(); }

bool ComponentNameUsed(const TComponent* component, const std::string& name) {
  if (!component) return false;
  if (component->FindComponent(name)) return true;
  for (int i = 0; i < component->ComponentCount(); ++i)
    if (ComponentNameUsed(component->Components(i), name)) return true;
  return false;
}

std::string UniqueNameInOwner(const TComponent* owner, const std::string& baseName, int start) {
  std::string base = qxfw::Trim(baseName);
  if (base.empty()) return base;
  std::string candidate = base;
  for (int n = start; ComponentNameUsed(owner, candidate); ++n) candidate = base + std::to_string(n);
  return candidate;
}

} // namespace qxfw
