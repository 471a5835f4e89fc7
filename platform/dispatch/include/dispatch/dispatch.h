// Late-bound automation objects: members found by name and then called, read or
// written with variant values. An automation server is a service on the session
// bus: its name, optionally followed by ":" object path ":" interface, names the
// object (the path defaults to the name with its dots as slashes). What the
// object offers is known from its introspection; arguments go over typed by the
// member's signature, properties through the bus's property interface, and a
// returned object path comes back as another automation object of the service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/comobj.h"
#include "rtl/variants.h"

namespace qxdispatch {

using ::EOleException;

// Invoke kinds, combined as bits.
constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;

using TDispId = int32_t;
constexpr TDispId DISPID_UNKNOWN = -1;

// Result codes of failed calls.
constexpr int32_t DISP_E_MEMBERNOTFOUND = int32_t(0x80020003);
constexpr int32_t DISP_E_TYPEMISMATCH = int32_t(0x80020005);
constexpr int32_t DISP_E_UNKNOWNNAME = int32_t(0x80020006);
constexpr int32_t DISP_E_EXCEPTION = int32_t(0x80020009);
constexpr int32_t DISP_E_BADPARAMCOUNT = int32_t(0x8002000E);
constexpr int32_t CO_E_CLASSSTRING = int32_t(0x800401F3);

// A failed call raises EOleException (rtl/comobj.h): the server's description
// as the message, the failure's name (a bus error name) as its source.

// An object whose members are reached by name.
class IDispatch : public IInterface {
 public:
  // The member's identifier, names compared without regard to case (an exact
  // match first); false when the object has no member of that name.
  virtual bool GetIDOfName(const std::string& Name, TDispId& Id) = 0;
  // Calls, reads or writes member Id (Flags are DISPATCH_* bits); Args in call
  // order, a written value last. Raises EOleException.
  virtual Variant Invoke(TDispId Id, uint16_t Flags, const std::vector<Variant>& Args) = 0;
};
using TDispatchRef = std::shared_ptr<IDispatch>;

// A variant holding the object (varDispatch).
Variant DispatchVariant(TDispatchRef Disp);
// The object a varDispatch variant holds; nil for any other value.
TDispatchRef VariantDispatch(const Variant& V);
// The elements of a variant array from its low bound, or none for an empty
// value; any other value is the one argument.
std::vector<Variant> ArgumentList(const Variant& Args);

// The automation object that Name names; raises EOleException when the name is
// malformed, no such service runs or can be started, or its object cannot be
// introspected or offers nothing.
TDispatchRef CreateOleObject(const std::string& Name);
// The names of the services a program may name: those on the session bus and
// those it can start (no unique connection names, not the bus itself), sorted.
std::vector<std::string> AutomationServerNames();

} // namespace qxdispatch
