// Host services for objects, forms and properties.
#include "host/qxobjects.h"

#include <cstring>

#include "host/marshal.h"
#include "host/parameterstore.h"
#include "host/qxevents.h"
#include "host/qxkernelerror.h"
#include "host/qxmethods.h"
#include "host/qxsysapi.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "rtl/classes.h"
#include "talvex/tokens.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/menus.h"
#include "ui/messages.h"

namespace qxhost {

using namespace qxfw;

namespace {

// The engine keeps its elements in token lists of this many entries at most.
constexpr int32_t kMaxElements = int32_t(TTokenList::kMaxIndex) + 1;

const char* Nz(const char* s) { return s ? s : ""; }

// An object handed in by the engine: checked through the handle table before
// anything touches it.
TObject* CheckedObject(QXObject Object) {
  TObject* o = ReferencedObject(Object);
  if (!o) throw EQXKernelException(2001);
  return o;
}

QXObject Answer(TObject* Object) { return const_cast<void*>(ObjectReference(Object)); }

bool IsElementAddress(const char* Property) { return Property && Property[0] == '['; }
int32_t ElementIndex(const char* Property) {
  int32_t i = 0;
  std::memcpy(&i, Property + 1, sizeof i);
  return i;
}

// Data sets are known here by their class chain only: the data layer serves
// field values through the table services.
bool IsDataSet(TObject* Object) {
  for (TClass c = Object->ClassType(); c; c = c->ClassParent())
    if (c->ClassName() == "TDataSet") return true;
  return false;
}
// A quoted field name ('NAME' or "NAME") on a data set; the name inside.
bool QuotedField(TObject* Object, const std::string& Property, std::string& Field) {
  if (Property.size() < 3) return false;
  const char first = Property.front(), last = Property.back();
  if ((first != '\'' && first != '"') || (last != '\'' && last != '"')) return false;
  if (!IsDataSet(Object)) return false;
  Field = Property.substr(1, Property.size() - 2);
  return true;
}

// The field's value as the table service delivers it; false when it has none.
bool ReadField(TEngineContext* Ctx, TObject* Table, const std::string& Field, TParameterStore& Buffer) {
  if (!Ctx || !Ctx->QX_GetField) return false;
  const void* data = nullptr;
  char type = 'U';
  const int32_t length = Ctx->QX_GetField(Ctx, const_cast<void*>(ObjectReference(Table)), Field.c_str(), &data, &type);
  if (type == 'U' || type == 0 || !data) return false;
  switch (type) {
    case 'N': {
      double d;
      std::memcpy(&d, data, sizeof d);
      Buffer.PutDouble('N', d);
      break;
    }
    case 'L': Buffer.PutByte('L', *static_cast<const char*>(data)); break;
    default:
      Buffer.PutText(type, length > 0 ? std::string(static_cast<const char*>(data), size_t(length))
                                      : std::string(static_cast<const char*>(data)));
  }
  return true;
}

// The open designed form of that name.
TNewRootForm* FindDesignedForm(const std::string& Name) {
  if (!Screen) return nullptr;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    auto* f = dynamic_cast<TNewRootForm*>(Screen->CustomForms(i));
    if (f && (SameText(f->StoreName(), Name) || SameText(f->Name(), Name))) return f;
  }
  return nullptr;
}

[[noreturn]] void WriteTypeError(TObject* Object, const std::string& Property) {
  throw Exception(FormatMessage(101, 105, {GetObjectDisplayName(Object), Property}));
}

QXObject HostGetObject(TEngineContext*, const char* Form, const char* Component) {
  return GuardHostService(2002, nullptr, QXObject(nullptr), [&]() -> QXObject {
    const std::string form = Nz(Form), name = Nz(Component);
    if (form.empty()) return nullptr;
    TNewRootForm* f = FindDesignedForm(form);
    if (!f) return nullptr;
    TSystemHooks& hooks = SystemHooks();
    if (!name.empty() && hooks.IsGlobalObjectName && hooks.IsGlobalObjectName(name))
      return Answer(hooks.FindGlobalObject ? hooks.FindGlobalObject(name) : nullptr);
    if (name.empty() || SameText(name, "None")) return Answer(f);
    return Answer(f->FindComponent(name));
  });
}

QXObject HostGetFormObject(TEngineContext*, QXObject Form, const char* Component) {
  return GuardHostService(2003, nullptr, QXObject(nullptr), [&]() -> QXObject {
    auto* f = dynamic_cast<TNewRootForm*>(CheckedObject(Form));
    const std::string name = Nz(Component);
    if (!f || name.empty()) return nullptr;
    if (SameText(name, f->Name()) || SameText(name, "None")) return Answer(f);
    return Answer(f->FindComponent(name));
  });
}

bool HostHasProperty(TEngineContext* Ctx, QXObject Object, const char* Property) {
  TObject* o = nullptr;
  return GuardHostService(2004, nullptr, false, [&] {
    o = CheckedObject(Object);
    const std::string name = Nz(Property);
    std::string field;
    if (QuotedField(o, name, field)) return ReadField(Ctx, o, field, ParameterStore());
    if (GetPropInfo(o, name)) return true;
    return HasPlainProperty(o, name);
  });
}

void HostWriteProperty(TEngineContext*, QXObject Object, const char* Property, const void* Value) {
  GuardHostService(2006, nullptr, [&] {
    TObject* o = CheckedObject(Object);
    const char* text = Value ? static_cast<const char*>(Value) : "";
    if (IsElementAddress(Property)) {
      auto* list = dynamic_cast<TStrings*>(o);
      if (!list) throw Exception(MsgText(101, 104));
      const int32_t i = ElementIndex(Property);
      // Beyond the engine's element limit no array can reach: refused rather
      // than filled with empty lines.
      if (i < 0 || i >= kMaxElements) throw Exception(FormatMessage(101, 103, {int64_t(i) + 1}));
      if (i < list->Count()) {
        list->Put(i, text);
        return;
      }
      while (list->Count() < i) list->Add("");
      list->Add(text);
      return;
    }
    const std::string name = Nz(Property);
    std::string field;
    if (QuotedField(o, name, field)) return; // field values go through the table services
    if (PPropInfo p = GetPropInfo(o, name)) {
      TParameterStore& buffer = ParameterStore();
      TObject* given = p->Kind() == tkClass ? ReferencedObject(Value) : nullptr;
      if (given && given->Is<TStrings>())
        buffer.PutPointer('N', Value);
      else
        buffer.PutText('C', text);
      if (!SetPropFromStore(o, p, buffer)) WriteTypeError(o, name);
      return;
    }
    if (!AccessProperty(o, name, Variant(std::string(text)), nullptr)) throw EQXKernelException(2006);
  });
}

void HostWritePropertyN(TEngineContext*, QXObject Object, const char* Property, double Value) {
  GuardHostService(2007, nullptr, [&] {
    TObject* o = CheckedObject(Object);
    if (IsElementAddress(Property)) {
      if (dynamic_cast<TStrings*>(o)) throw Exception(MsgText(101, 106));
      throw Exception(MsgText(101, 104));
    }
    const std::string name = Nz(Property);
    std::string field;
    if (QuotedField(o, name, field)) return;
    if (PPropInfo p = GetPropInfo(o, name)) {
      TParameterStore& buffer = ParameterStore();
      buffer.PutDouble('N', Value);
      if (!SetPropFromStore(o, p, buffer)) WriteTypeError(o, name);
      return;
    }
    const double number = Value;
    if (!AccessProperty(o, name, Variant(int64_t(reinterpret_cast<intptr_t>(&number))), nullptr))
      throw EQXKernelException(2007);
  });
}

const char* HostReadProperty(TEngineContext* Ctx, QXObject Object, const char* Property) {
  TParameterStore& buffer = ParameterStore();
  buffer.PutLetter('U');
  GuardHostService(2008, nullptr, [&] {
    TObject* o = CheckedObject(Object);
    if (IsElementAddress(Property)) {
      const int32_t i = ElementIndex(Property);
      auto outOfBound = [&] { return Exception(FormatMessage(101, 107, {int64_t(i) + 1})); };
      if (auto* s = dynamic_cast<TStrings*>(o)) {
        if (i < 0 || i >= s->Count()) throw outOfBound();
        buffer.PutText('C', s->Get(i));
      } else if (auto* l = dynamic_cast<TList*>(o)) {
        if (i < 0 || i >= l->Count()) throw outOfBound();
        buffer.PutPointer('P', l->Get(i));
      } else if (auto* c = dynamic_cast<TCollection*>(o)) {
        if (i < 0 || i >= c->Count()) throw outOfBound();
        buffer.PutPointer('P', ObjectReference(c->Items(i)));
      } else {
        throw Exception(MsgText(101, 104));
      }
      return;
    }
    const std::string name = Nz(Property);
    std::string field;
    if (QuotedField(o, name, field) && ReadField(Ctx, o, field, buffer)) return;
    if (PPropInfo p = GetPropInfo(o, name)) {
      GetPropToStore(o, p, buffer);
      return;
    }
    // A member no method object knows keeps 'U'.
    if (FindMember(o, name, mkProperty, true, nullptr).MethodObj) AccessProperty(o, name, Variant(), &buffer);
  });
  return buffer.Value();
}

int32_t HostGetArrayCount(TEngineContext*, QXObject Object) {
  return GuardHostService(2015, nullptr, int32_t(0), [&]() -> int32_t {
    TObject* o = CheckedObject(Object);
    if (auto* s = dynamic_cast<TStrings*>(o)) return s->Count();
    if (auto* l = dynamic_cast<TList*>(o)) return l->Count();
    if (auto* c = dynamic_cast<TCollection*>(o)) return c->Count();
    return 0;
  });
}

const char* HostCallMethod(TEngineContext*, QXObject Object, const char* Method, int32_t Count, const char* Types,
                           void** Arguments) {
  TParameterStore& buffer = ParameterStore();
  buffer.PutLetter('U');
  GuardHostService(2066, nullptr, [&] {
    TObject* o = CheckedObject(Object);
    CallMember(o, Nz(Method), Count, Types, Arguments, buffer);
  });
  return buffer.Data();
}

bool HostGetMethod(TEngineContext*, QXObject Object, const char* Method) {
  return GuardHostService(2073, nullptr, false, [&] { return HasCallableMember(CheckedObject(Object), Nz(Method)); });
}

QXObject HostNewForm(TEngineContext*, const char* Form, const char* Store, int32_t Show, int32_t Left, int32_t Top,
                     int32_t Kind, const char* Project) {
  return GuardHostService(2005, nullptr, QXObject(nullptr), [&]() -> QXObject {
    const char kind = Kind == 1 ? 'V' : 'R';
    if (Nz(Project)[0]) {
      NewSpecialForm(Nz(Form), std::string(1, kind), Nz(Project));
      return nullptr;
    }
    TNewRootForm* f =
        OpenDesignedForm(Nz(Form), kind, GetSystemState() != ssRun, "", false, Show != 0, Left, Top, false, Nz(Store));
    return Answer(f);
  });
}

TFormComponentServices& ComponentServices() {
  static TFormComponentServices services;
  return services;
}

QXObject HostNewObject(TEngineContext*, const char* ClassName, const char* Component, const char* Form,
                       const char* Parent, int32_t Visible, int32_t Left, int32_t Top) {
  return GuardHostService(2085, nullptr, QXObject(nullptr), [&]() -> QXObject {
    TNewRootForm* f = FindDesignedForm(Nz(Form));
    if (!f) throw EQXKernelException(117, Nz(Form));
    if (!ComponentServices().Create) throw Exception("This form can't create components at run time!");
    TComponent* c = ComponentServices().Create(f, Nz(ClassName), Nz(Component), Nz(Parent), Visible != 0, Left, Top);
    if (auto* control = dynamic_cast<TControl*>(c)) control->SetShowHint(true);
    MarkLanguageOwned(c);
    return Answer(c);
  });
}

// Answers 1 once the form's close is posted, so DELFORM() can tell success from failure.
int32_t HostDelForm(TEngineContext*, QXObject Form) {
  return GuardHostService(2086, nullptr, int32_t(0), [&] {
    auto* f = dynamic_cast<TNewRootForm*>(CheckedObject(Form));
    if (!f) throw EQXKernelException(2001);
    PostMessage(f->Handle(), WM_CLOSE, 0, 0);
    return int32_t(1);
  });
}

bool HostDelObject(TEngineContext*, QXObject Component) {
  return GuardHostService(2087, nullptr, false, [&] {
    auto* c = dynamic_cast<TComponent*>(CheckedObject(Component));
    auto* form = c ? dynamic_cast<TNewRootForm*>(c->Owner()) : nullptr;
    if (!form || !ComponentServices().Free || !ComponentServices().Free(form, c))
      throw Exception("This Object can't be deleted!");
    return true;
  });
}

void HostListInsert(TEngineContext*, QXObject List, int32_t Index) {
  GuardHostService(2078, nullptr, [&] {
    auto* s = dynamic_cast<TStrings*>(CheckedObject(List));
    if (!s) throw Exception(MsgText(101, 104));
    s->Insert(Index, "");
  });
}

void HostListDelete(TEngineContext*, QXObject List, int32_t Index, int32_t Count) {
  GuardHostService(2079, nullptr, [&] {
    auto* s = dynamic_cast<TStrings*>(CheckedObject(List));
    if (!s) throw Exception(MsgText(101, 104));
    for (int32_t n = 0; n < Count && Index >= 0 && Index < s->Count(); ++n) s->Delete(Index);
  });
}

int32_t HostStrToColor(TEngineContext*, const char* Text) {
  return GuardHostService(2080, nullptr, int32_t(0), [&] { return int32_t(StringToColor(Nz(Text))); });
}

int32_t HostStrToKey(TEngineContext*, const char* Text) {
  return GuardHostService(2081, nullptr, int32_t(0), [&] { return int32_t(TextToShortCut(Nz(Text))); });
}

const void* HostGetEvent(TEngineContext*, int32_t Index, char* Type) {
  if (Type) *Type = 'U';
  TParameterStore& buffer = ParameterStore();
  buffer.PutLetter('U');
  GuardHostService(2090, nullptr, [&] { GetEventParam(Index, buffer); });
  if (Type) *Type = buffer.Letter();
  return buffer.Value();
}

bool HostSetEvent(TEngineContext*, int32_t Index, const void* Value, char Type) {
  return GuardHostService(2091, nullptr, false, [&] { return SetEventParam(Index, Type, Value); });
}

} // namespace

void SetFormComponentServices(const TFormComponentServices& Services) { ComponentServices() = Services; }

void FillObjectHostSlots(TEngineContext* Ctx) {
  Ctx->QX_GetObject = HostGetObject;
  Ctx->QX_GetFormObject = HostGetFormObject;
  Ctx->QX_HasProperty = HostHasProperty;
  Ctx->QX_NewForm = HostNewForm;
  Ctx->QX_NewObject = HostNewObject;
  Ctx->QX_DelForm = HostDelForm;
  Ctx->QX_DelObject = HostDelObject;
  Ctx->QX_WriteProperty = HostWriteProperty;
  Ctx->QX_WritePropertyN = HostWritePropertyN;
  Ctx->QX_ReadProperty = HostReadProperty;
  Ctx->QX_GetArrayCount = HostGetArrayCount;
  Ctx->QX_CallMethod = HostCallMethod;
  Ctx->QX_GetMethod = HostGetMethod;
  Ctx->QX_ListInsert = HostListInsert;
  Ctx->QX_ListDelete = HostListDelete;
  Ctx->QX_StrToColor = HostStrToColor;
  Ctx->QX_StrToKey = HostStrToKey;
  Ctx->QX_GetEvent = HostGetEvent;
  Ctx->QX_SetEvent = HostSetEvent;
}

} // namespace qxhost
