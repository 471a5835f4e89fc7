// Property values to and from tagged values.
#include "host/marshal.h"

#include <cmath>
#include <cstring>

#include "host/parameterstore.h"
#include "rtl/classes.h"
#include "rtl/handles.h"
#include "rtl/sysutils.h"

namespace qxhost {

namespace {

TEventTextHooks gEventHooks;

// The kind a property's value is marshalled by: a variant counts by the type
// of the value it holds.
enum class TValueKind { Ordinal, Float, Text, Object, Event, Undefined };

TValueKind KindOfVariant(const Variant& v) {
  switch (v.VarType() & varTypeMask) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return TValueKind::Ordinal;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate: return TValueKind::Float;
    case varOleStr:
    case varString: return TValueKind::Text;
    default: return TValueKind::Undefined;
  }
}

TValueKind KindOfProperty(TTypeKind kind) {
  switch (kind) {
    case tkFloat: return TValueKind::Float;
    case tkString:
    case tkLString:
    case tkWString: return TValueKind::Text;
    case tkClass: return TValueKind::Object;
    case tkMethod: return TValueKind::Event;
    case tkUnknown:
    case tkVariant:
    case tkArray:
    case tkRecord:
    case tkInterface:
    case tkDynArray: return TValueKind::Undefined;
    default: return TValueKind::Ordinal;
  }
}

const void* ReadReference(const char* value) {
  const void* p = nullptr;
  std::memcpy(&p, value, sizeof p);
  return p;
}

// An ordinal value must lie in its type's range (an enumeration beyond its
// last name would be a value the component cannot hold).
bool FitsOrdinalType(PPropInfo prop, int64_t value) {
  PTypeInfo t = prop->PropType();
  switch (t->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration: return value >= t->MinValue && value <= t->MaxValue;
    default: return true;
  }
}

} // namespace

const void* ObjectReference(TObject* object) {
  if (!object) return nullptr;
  return reinterpret_cast<const void*>(intptr_t(THandleTable::Instance().Add(object)));
}

TObject* ReferencedObject(const void* reference) {
  const intptr_t id = reinterpret_cast<intptr_t>(reference);
  if (id <= 0 || id > INT32_MAX) return nullptr;
  return THandleTable::Instance().FindObject(int32_t(id));
}

TEventTextHooks SetEventTextHooks(const TEventTextHooks& hooks) {
  TEventTextHooks previous = gEventHooks;
  gEventHooks = hooks;
  return previous;
}

void GetPropToStore(TObject* component, PPropInfo prop, TParameterStore& buffer) {
  buffer.PutLetter('U');
  if (!prop) {
    buffer.PutPointer('p', ObjectReference(component));
    return;
  }
  TValueKind kind = KindOfProperty(prop->Kind());
  if (prop->Kind() == tkVariant) {
    Variant v = GetVariantProp(component, prop);
    switch (KindOfVariant(v)) {
      case TValueKind::Ordinal:
      case TValueKind::Float: buffer.PutDouble('N', v.AsDouble()); break;
      case TValueKind::Text: buffer.PutText('C', v.AsString()); break;
      default: break;
    }
    return;
  }
  switch (kind) {
    case TValueKind::Float: buffer.PutDouble('N', GetFloatProp(component, prop)); break;
    case TValueKind::Text: buffer.PutText('C', GetStrProp(component, prop)); break;
    case TValueKind::Object: {
      TObject* o = GetObjectProp(component, prop);
      buffer.PutPointer(o && o->Is<TStrings>() ? 'a' : 'p', ObjectReference(o));
      break;
    }
    case TValueKind::Event: {
      auto* c = dynamic_cast<TComponent*>(component);
      if (!c) break;
      buffer.PutText('C', gEventHooks.get ? gEventHooks.get(c, prop->Name) : std::string());
      break;
    }
    case TValueKind::Ordinal:
      buffer.PutDouble('N',
                       double(prop->Kind() == tkInt64 ? GetInt64Prop(component, prop) : GetOrdProp(component, prop)));
      break;
    case TValueKind::Undefined: break;
  }
}

bool SetPropFromStore(TObject* component, PPropInfo prop, const TParameterStore& buffer) {
  return SetPropFromTagged(component, prop, buffer.Data());
}

bool SetPropFromTagged(TObject* component, PPropInfo prop, const char* tagged) {
  const char letter = tagged[0];
  const char* value = tagged + 1;
  if (!prop) {
    auto* target = dynamic_cast<TPersistent*>(component);
    if (!target || letter != 'N') return false;
    auto* source = dynamic_cast<TPersistent*>(ReferencedObject(ReadReference(value)));
    if (!source || !source->InheritsFrom(component->ClassType())) return false;
    target->Assign(source);
    return true;
  }
  const TTypeKind kind = prop->Kind();
  double number = 0;
  if (letter == 'N') std::memcpy(&number, value, sizeof number);
  switch (kind) {
    case tkVariant:
      if (letter == 'C') {
        SetVariantProp(component, prop, Variant(std::string(value)));
        return true;
      }
      if (letter == 'N') {
        SetVariantProp(component, prop, Variant(number));
        return true;
      }
      return false;
    default: break;
  }
  switch (KindOfProperty(kind)) {
    case TValueKind::Float:
      if (letter != 'N') return false;
      SetFloatProp(component, prop, number);
      return true;
    case TValueKind::Text:
      if (letter != 'C') return false;
      SetStrProp(component, prop, value);
      return true;
    case TValueKind::Object: {
      if (letter != 'N') return false;
      const void* ref = ReadReference(value);
      TObject* o = ReferencedObject(ref);
      if (ref && !o) return false;
      TClass wanted = prop->PropType()->ClassType;
      if (o && wanted && !o->InheritsFrom(wanted)) return false;
      SetObjectProp(component, prop, o);
      return true;
    }
    case TValueKind::Event: {
      auto* c = dynamic_cast<TComponent*>(component);
      if (!c || letter != 'C' || !gEventHooks.set) return false;
      gEventHooks.set(c, prop->Name, value);
      return true;
    }
    case TValueKind::Ordinal: {
      if (letter != 'N' || !std::isfinite(number) || std::fabs(number) >= 9.2e18) return false;
      const int64_t v = int64_t(std::nearbyint(number));
      if (!FitsOrdinalType(prop, v)) return false;
      if (kind == tkInt64)
        SetInt64Prop(component, prop, v);
      else
        SetOrdProp(component, prop, v);
      return true;
    }
    case TValueKind::Undefined: return false;
  }
  return false;
}

void TextToStore(char letter, const std::string& text, TParameterStore& buffer) {
  switch (letter) {
    case 'C': buffer.PutText('C', text); break;
    case 'L': buffer.PutByte('L', !text.empty() && (text[0] == 'T' || text[0] == 't') ? 'T' : 'F'); break;
    case 'N': buffer.PutDouble('N', StrToFloat(text)); break;
    default: buffer.PutLetter('U'); break;
  }
}

} // namespace qxhost
