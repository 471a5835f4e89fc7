// Calling a member as the host's search finds it, for the integration tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/qxmethods.h"
#include "rtl/variants.h"

namespace membercall {

// Calls a member found by the host's search: methods first, then properties;
// Args fill the declared parameters (an index of a property included).
inline Variant Member(TObject* O, const std::string& Name, std::vector<Variant> Args = {}, bool Setting = false,
                      Variant Value = Variant()) {
  qxhost::TQXParamList l;
  qxhost::TQXFoundMember m = qxhost::FindMember(O, Name, qxhost::mkMethod, false, &l);
  if (!m.MethodObj) m = qxhost::FindMember(O, Name, qxhost::mkProperty, false, &l);
  EXPECT_TRUE(m.MethodObj) << Name;
  if (!m.MethodObj) return Variant();
  l.SetInCall(true);
  for (size_t i = 0; i < Args.size(); ++i) l.SetValue(int(i), Args[i]);
  if (Setting) l.SetValue(qxhost::kAssignIndex, Value);
  EXPECT_TRUE(m.MethodObj->CallMethod(O, m.Id, l, Setting)) << Name;
  l.SetInCall(false);
  return Setting ? Variant() : l.GetValue(qxhost::kResultIndex);
}

} // namespace membercall
