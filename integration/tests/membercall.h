// Calling a member as the host's search finds it, for the integration tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

// The message a call raises, empty when it raises none.
inline std::string Failure(const std::function<void()>& F) {
  try {
    F();
  } catch (const std::exception& e) { return e.what(); }
  return "";
}

// Objects go away as the class library frees them (Free runs the whole
// class's BeforeDestruction while the object is intact).
struct TFree {
  void operator()(TObject* O) const { O->Free(); }
};
template <class T>
using TOwned = std::unique_ptr<T, TFree>;

// The object an object value names (a value naming none raises EQXParameterError).
inline TObject* ObjectOfValue(const Variant& V) {
  qxhost::TQXParamList l;
  l.SetCount(1);
  l.SetParamType(0, qxhost::ptObject);
  l.SetValue(0, V);
  return qxhost::ParamObject(l, 0);
}

} // namespace membercall
