// Name=value string lists and the helpers over the class library's lists.
#pragma once

#include <string>

#include "rtl/classes.h"

namespace qxfw {

// A string list that remembers where its last search found a line.
class TNewStringList : public TStringList {
  QX_CLASS(TNewStringList, TStringList)
  TNewStringList() = default;
  // The inherited search; the index found (or -1) becomes the current position.
  int IndexOf(const std::string& S) const override;
  // The next line after the current position equal to S ignoring case; -1
  // (also stored) when the search passes the last line.
  virtual int FindNext(const std::string& S);
  // The part of the line before its first "=", trimmed.
  std::string GetTrimmedName(int Index) const;
  int CurrentPosition() const { return FCurrent; }

 private:
  mutable int FCurrent = -1;
};

// The part of the line after its first "=", trimmed ("" without "=").
std::string GetTrimmedValue(const TStrings* list, int index);
// The line becomes its part before the first "=", "=", and the value trimmed.
void SetLineValue(TStrings* list, int index, const std::string& value);
std::string JoinNonEmptyLines(const TStrings* list, const std::string& separator);
void SortStrings(TStrings* list);

} // namespace qxfw

namespace qxfw {

// The unit name recorded in the class's type information; "" without a class.
std::string GetClassUnitName(TClass cls);
// True when the component or any component it owns, at any depth, owns a
// component of that name.
bool ComponentNameUsed(const TComponent* component, const std::string& name);
// The base name trimmed, followed by the first number from start that no
// component under the owner uses; an unused base name stays as it is.
std::string UniqueNameInOwner(const TComponent* owner, const std::string& baseName, int start);

} // namespace qxfw
