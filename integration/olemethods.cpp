// Method objects of the automation object and the ActiveX host: besides the
// four fixed methods that name a member in a text, every other name is asked
// of the hosted object when the program runs (dynamic members).
#include <cmath>

#include "controls/qxolecontrol.h"
#include "controls/qxoleobj.h"
#include "host/marshal.h"
#include "integration/methodtable.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxcontrols::TQXOleControl;
using qxcontrols::TQXOleObject;
using qxdispatch::DISPATCH_METHOD;

// The further values of a fixed method: the array of values after its
// declared ones (an empty value without any).
Variant FurtherArgs(const TQXParamList& L, int Declared) {
  return L.Count() > Declared ? L.GetValue(Declared) : Variant();
}

// The engine's value of an argument declared "any" (its address), by its type
// letter: a text as an OLE string, a number as an integer when it has no
// fraction, else as a double.
Variant LanguageValue(const TQXParamList& L, int Index) {
  const void* at = reinterpret_cast<const void*>(intptr_t(L.GetValue(Index).AsInt64()));
  Variant v = EngineValueToVariant(L.GetTypeLetter(Index), at);
  if (v.VarType() == varString) return Variant::FromOleStr(v.AsString());
  if (v.VarType() == varDouble) {
    const double d = v.AsDouble();
    if (std::trunc(d) == d && std::fabs(d) <= 2147483647.0) return Variant(int(d));
  }
  return v;
}

// How a host class hands a result back and takes an assigned value: the
// automation object makes a dispatch result a child object the language holds
// and unwraps an object assigned; the ActiveX host hands both over unchanged.
struct TOleObjectWay {
  using Class = TQXOleObject;
  static void Result(TObject* o, TQXParamList& L, Variant Result) {
    const bool object = static_cast<Class*>(o)->WrapDispatchResult(Result);
    L.SetValue(kResultIndex, Result);
    if (object) L.SetResultIsObject(true);
  }
  static void Assigned(Variant& Value) { TQXOleObject::UnwrapObjectValue(Value); }
};
struct TOleControlWay {
  using Class = TQXOleControl;
  static void Result(TObject*, TQXParamList& L, const Variant& Result) { L.SetValue(kResultIndex, Result); }
  static void Assigned(Variant&) {}
};

// The four fixed methods and the dynamic members of a host class. Without a
// hosted object every name raises the class's "not active" error.
template <class Way>
TQXDynamicTableMethodObj OleMethods() {
  static constexpr auto H = [](TObject* o) { return static_cast<typename Way::Class*>(o); };
  return TQXDynamicTableMethodObj(
      {
          Method(
              "ExecProc", 0, {tcString}, tcNone,
              [](TObject* o, TQXParamList& L, bool) {
                H(o)->CallMethod(StrArg(L, 0), DISPATCH_METHOD, FurtherArgs(L, 1), false);
                return true;
              },
              -2),
          Method(
              "ExecFunc", 1, {tcString}, tcAny,
              [](TObject* o, TQXParamList& L, bool) {
                Variant result;
                H(o)->CallFunction(StrArg(L, 0), DISPATCH_METHOD, result, FurtherArgs(L, 1), false);
                Way::Result(o, L, result);
                return true;
              },
              -2),
          Method(
              "ReadProp", 2, {tcString}, tcAny,
              [](TObject* o, TQXParamList& L, bool) {
                Way::Result(o, L, H(o)->GetPropertyByName(StrArg(L, 0)));
                return true;
              },
              -2),
          Method(
              "WriteProp", 3, {tcString, tcAny}, tcNone,
              [](TObject* o, TQXParamList& L, bool) {
                H(o)->SetPropertyByName(StrArg(L, 0), LanguageValue(L, 1));
                return true;
              },
              -2),
      },
      [](TObject* o, const std::string& Name, uint8_t) {
        Variant known;
        H(o)->CallFunction(Name, DISPATCH_METHOD, known, Variant(), true);
        return known.AsBoolean();
      },
      [](TObject* o, const std::string& Name, TQXParamList& L, uint8_t Kind, bool Setting) {
        Variant result;
        if (Kind == mkMethod) {
          const Variant args = FurtherArgs(L, 0);
          if (L.GetParamType(kResultIndex) == 0) {
            H(o)->CallMethod(Name, DISPATCH_METHOD, args, false);
            return true;
          }
          H(o)->CallFunction(Name, DISPATCH_METHOD, result, args, false);
        } else if (Setting) {
          Variant value = L.GetValue(kAssignIndex);
          Way::Assigned(value);
          H(o)->SetPropertyByName(Name, value);
          return true;
        } else {
          result = H(o)->GetPropertyByName(Name);
        }
        Way::Result(o, L, result);
        return true;
      });
}

const TQXDynamicTableMethodObj gOleObjectMethods = OleMethods<TOleObjectWay>();
const TQXDynamicTableMethodObj gOleControlMethods = OleMethods<TOleControlWay>();

struct TOleInit {
  TOleInit() {
    RegisterTables({
        {TQXOleObject::StaticClass(), &gOleObjectMethods},
        {TQXOleControl::StaticClass(), &gOleControlMethods},
    });
  }
} gOleInit;

} // namespace
} // namespace qxintegration
