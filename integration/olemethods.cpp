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

// ---- TQXOleObject ----------------------------------------------------------------------
TQXOleObject* Ole(TObject* o) { return static_cast<TQXOleObject*>(o); }

// A dispatch result becomes a child object the language holds.
void OleResult(TObject* o, TQXParamList& L, Variant Result) {
  const bool object = Ole(o)->WrapDispatchResult(Result);
  L.SetValue(kResultIndex, Result);
  if (object) L.SetResultIsObject(true);
}

const TQXDynamicTableMethodObj gOleObjectMethods(
    {
        Method(
            "ExecProc", 0, {tcString}, tcNone,
            [](TObject* o, TQXParamList& L, bool) {
              Ole(o)->CallMethod(StrArg(L, 0), DISPATCH_METHOD, FurtherArgs(L, 1), false);
              return true;
            },
            -2),
        Method(
            "ExecFunc", 1, {tcString}, tcAny,
            [](TObject* o, TQXParamList& L, bool) {
              Variant result;
              Ole(o)->CallFunction(StrArg(L, 0), DISPATCH_METHOD, result, FurtherArgs(L, 1), false);
              OleResult(o, L, result);
              return true;
            },
            -2),
        Method(
            "ReadProp", 2, {tcString}, tcAny,
            [](TObject* o, TQXParamList& L, bool) {
              OleResult(o, L, Ole(o)->GetPropertyByName(StrArg(L, 0)));
              return true;
            },
            -2),
        Method(
            "WriteProp", 3, {tcString, tcAny}, tcNone,
            [](TObject* o, TQXParamList& L, bool) {
              Ole(o)->SetPropertyByName(StrArg(L, 0), LanguageValue(L, 1));
              return true;
            },
            -2),
    },
    [](TObject* o, const std::string& Name, uint8_t) {
      Variant known;
      Ole(o)->CallFunction(Name, DISPATCH_METHOD, known, Variant(), true);
      return known.AsBoolean();
    },
    [](TObject* o, const std::string& Name, TQXParamList& L, uint8_t Kind, bool Setting) {
      Variant result;
      if (Kind == mkMethod) {
        const Variant args = FurtherArgs(L, 0);
        if (L.GetParamType(kResultIndex) == 0) {
          Ole(o)->CallMethod(Name, DISPATCH_METHOD, args, false);
          return true;
        }
        Ole(o)->CallFunction(Name, DISPATCH_METHOD, result, args, false);
      } else if (Setting) {
        Variant value = L.GetValue(kAssignIndex);
        TQXOleObject::UnwrapObjectValue(value);
        Ole(o)->SetPropertyByName(Name, value);
        return true;
      } else {
        result = Ole(o)->GetPropertyByName(Name);
      }
      OleResult(o, L, result);
      return true;
    });

// ---- TQXOleControl ---------------------------------------------------------------------
// Results are handed over unchanged.
TQXOleControl* Host(TObject* o) { return static_cast<TQXOleControl*>(o); }

const TQXDynamicTableMethodObj gOleControlMethods(
    {
        Method(
            "ExecProc", 0, {tcString}, tcNone,
            [](TObject* o, TQXParamList& L, bool) {
              Host(o)->CallMethod(StrArg(L, 0), DISPATCH_METHOD, FurtherArgs(L, 1), false);
              return true;
            },
            -2),
        Method(
            "ExecFunc", 1, {tcString}, tcAny,
            [](TObject* o, TQXParamList& L, bool) {
              Variant result;
              Host(o)->CallFunction(StrArg(L, 0), DISPATCH_METHOD, result, FurtherArgs(L, 1), false);
              L.SetValue(kResultIndex, result);
              return true;
            },
            -2),
        Method(
            "ReadProp", 2, {tcString}, tcAny,
            [](TObject* o, TQXParamList& L, bool) {
              L.SetValue(kResultIndex, Host(o)->GetPropertyByName(StrArg(L, 0)));
              return true;
            },
            -2),
        Method(
            "WriteProp", 3, {tcString, tcAny}, tcNone,
            [](TObject* o, TQXParamList& L, bool) {
              Host(o)->SetPropertyByName(StrArg(L, 0), LanguageValue(L, 1));
              return true;
            },
            -2),
    },
    // Without an ActiveX object every name raises "OLEObject Not Active!".
    [](TObject* o, const std::string& Name, uint8_t) {
      Variant known;
      Host(o)->CallFunction(Name, DISPATCH_METHOD, known, Variant(), true);
      return known.AsBoolean();
    },
    [](TObject* o, const std::string& Name, TQXParamList& L, uint8_t Kind, bool Setting) {
      if (Kind == mkMethod) {
        Variant result;
        const Variant args = FurtherArgs(L, 0);
        if (L.GetParamType(kResultIndex) == 0) {
          Host(o)->CallMethod(Name, DISPATCH_METHOD, args, false);
          return true;
        }
        Host(o)->CallFunction(Name, DISPATCH_METHOD, result, args, false);
        L.SetValue(kResultIndex, result);
      } else if (Setting) {
        Host(o)->SetPropertyByName(Name, L.GetValue(kAssignIndex));
      } else {
        L.SetValue(kResultIndex, Host(o)->GetPropertyByName(Name));
      }
      return true;
    });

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
