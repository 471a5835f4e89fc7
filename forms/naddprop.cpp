// The additional property store and its form record section.
#include "forms/naddprop.h"

#include "qxfw/qxformrec.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"

namespace qxforms {

using namespace qxfw;

namespace {

// Single strings are varString, but array elements are varOleStr, because a variant array cannot
// hold varString elements. That is why scalars and elements have separate lists.
bool SupportedScalar(int32_t type) { return type == varInteger || type == varBoolean || type == varString; }

bool SupportedElement(int32_t type) { return type == varInteger || type == varOleStr || type == varBoolean; }

// Init calls this after CheckType, so the default branch is reached for varBoolean only.
Variant InitialElement(int32_t elementType) {
  switch (elementType) {
    case varInteger: return Variant(0);
    case varOleStr: return Variant::FromOleStr("");
    default: return Variant(true);
  }
}

// An array type is the element type combined with the varArray bit: varArray | varInteger is
// checked as an array of varInteger, while a type without the bit must be one of the scalar kinds.
void CheckType(int32_t type) {
  if (type & varArray) {
    if (!SupportedElement(type & varTypeMask)) throw Exception("Unsupported Type in Additional Array Property!");
  } else if (!SupportedScalar(type)) {
    throw Exception("Unsupported Type in Additional Property!");
  }
}

// Must stay in step with ReadElement. Both string kinds are written alike, so only the type
// recorded beforehand tells the reader which one to build; a type outside the list writes nothing,
// and ReadElement reads nothing for it.
void WriteElement(TStream* stream, int32_t type, const Variant& v) {
  switch (type) {
    case varInteger: StreamWriteInteger(stream, v.AsInteger()); break;
    case varBoolean: StreamWriteBoolean(stream, v.AsBoolean()); break;
    case varString:
    case varOleStr: StreamWriteString(stream, v.AsString()); break;
    default: break;
  }
}

Variant ReadElement(TStream* stream, int32_t type) {
  switch (type) {
    case varInteger: return Variant(StreamReadInteger(stream));
    case varBoolean: return Variant(StreamReadBoolean(stream));
    case varString: return Variant(StreamReadString(stream));
    case varOleStr: return Variant::FromOleStr(StreamReadString(stream));
    default: return Variant();
  }
}

// Same variant type and, for the scalar kinds, the same value.
bool ScalarEquals(const Variant& a, const Variant& b) {
  // The type is compared first, so a varString and a varOleStr with the same text are unequal, as
  // are integer 0 and an empty variant.
  if (a.VarType() != b.VarType()) return false;
  switch (a.VarType()) {
    case varInteger: return a.AsInteger() == b.AsInteger();
    case varBoolean: return a.AsBoolean() == b.AsBoolean();
    case varString:
    case varOleStr: return a.AsString() == b.AsString();
    default: return true;
  }
}

std::string PropertyPath(const std::string& component, const std::string& qualifier, const std::string& name) {
  return component + "." + qualifier + "." + name;
}

} // namespace

// ---- TAddProperty ----

void TAddProperty::Init(const std::string& name, const std::string& qualifier, int32_t type, const Variant& def) {
  // Checked before any member is assigned, so an unsupported type throws and leaves the property
  // as it was.
  CheckType(type);
  Name = name;
  Qualifier = qualifier;
  Type = type;
  // Stays true until SetValue stores something or the property is loaded; until then
  // TAddComponent::SaveToStream drops it.
  Unwritten = true;
  // A default counts only if its type is exactly the property's. Otherwise Default becomes empty
  // and the value starts as 0, an empty string, true, or an array with the single index 0 holding
  // such an element.
  if (def.VarType() == type) {
    Value = def;
    Default = def;
    return;
  }
  Default = Variant();
  if (type & varArray) {
    Value = VarArrayCreate(0, 0, uint16_t(type & varTypeMask));
    Value.PutElement(0, InitialElement(type & varTypeMask));
  } else if (type == varInteger) {
    Value = Variant(0);
  } else if (type == varString) {
    Value = Variant(std::string());
  } else {
    Value = Variant(true);
  }
}

// With an empty Default no integer, boolean or string is ever the default, because the variant
// types differ. Such a property is saved once it has been written, even if its value is 0.
bool TAddProperty::IsDefault() const {
  if (Value.IsArray()) {
    int low = Value.ArrayLowBound(), high = Value.ArrayHighBound();
    // An element never equals an array or empty default, so only an array
    // without elements counts as default.
    for (int i = low; i <= high; ++i)
      if (!ScalarEquals(Value.GetElement(i), Default) || Default.IsArray() || Default.IsEmpty()) return false;
    return true;
  }
  switch (Value.VarType()) {
    case varInteger:
    case varBoolean:
    case varString:
    case varOleStr: return ScalarEquals(Value, Default);
    default: return true;
  }
}

// No conversion takes place: the type must match exactly, including the array bit.
void TAddProperty::SetValue(const Variant& value) {
  if (value.VarType() != Type) throw Exception("Type mismatch when Additional Property: " + Name + " setting value!");
  if (IsArray()) {
    // Arrays are not compared with the old value, so even writing equal contents marks the
    // property as written.
    Value = value;
    Unwritten = false;
    return;
  }
  // Writing the value already held leaves Unwritten unchanged. An integer that started at 0 and is
  // set to 0 is still unwritten and is not saved.
  if (ScalarEquals(Value, value)) return;
  Value = value;
  Unwritten = false;
}

// The order is name, qualifier, type, then either the low bound, high bound and elements, or the
// single value. LoadFromStream reads in the same order, so a change here needs the same change
// there. Default is not stored.
void TAddProperty::SaveToStream(TStream* stream) const {
  StreamWriteString(stream, Name);
  StreamWriteString(stream, Qualifier);
  StreamWriteInteger(stream, Type);
  if (IsArray()) {
    // Without an array in Value the bounds become 0 and -1: the loop writes no element, and
    // loading computes a count of -1 - 0 + 1 = 0.
    int low = Value.IsArray() ? Value.ArrayLowBound() : 0;
    int high = Value.IsArray() ? Value.ArrayHighBound() : -1;
    StreamWriteInteger(stream, low);
    StreamWriteInteger(stream, high);
    for (int i = low; i <= high; ++i) WriteElement(stream, Type & varTypeMask, Value.GetElement(i));
    return;
  }
  WriteElement(stream, Type, Value);
}

void TAddProperty::LoadFromStream(TStream* stream) {
  Name = StreamReadString(stream);
  Qualifier = StreamReadString(stream);
  Type = StreamReadInteger(stream);
  // The stream carries no default, so a loaded scalar never equals it and is kept by later saves.
  Default = Variant();
  if (Type & varArray) {
    int32_t low = StreamReadInteger(stream);
    int32_t high = StreamReadInteger(stream);
    // Bounds come from a file: a count that the rest of the stream cannot
    // hold is damage, not a reason to allocate.
    int64_t count = int64_t(high) - low + 1;
    // The count is held in 64 bits because high - low can exceed 32. Bounds 0 and -1 give 0, which
    // is accepted as an empty array; bounds 0 and 9 give 10 and are refused when fewer than 10
    // bytes remain.
    if (count < 0 || count > stream->Size() - stream->Position())
      throw Exception("Invalid array bounds in Additional Property: " + Name);
    int32_t element = Type & varTypeMask;
    Value = VarArrayCreate(low, high, uint16_t(element));
    for (int32_t i = low; i <= high; ++i) Value.PutElement(i, ReadElement(stream, element));
  } else {
    Value = ReadElement(stream, Type);
  }
  // Loaded values count as written; otherwise the next save would drop them.
  Unwritten = false;
}

// ---- TAddComponent ----

TAddProperty* TAddComponent::HasProperty(const std::string& name, const std::string& qualifier) const {
  // Properties are identified by qualifier and name together, ignoring case, so the same name may
  // occur under different qualifiers.
  std::string key = qualifier + "." + name;
  for (const auto& p : FProperties)
    if (SameText(p->Key(), key)) return p.get();
  return nullptr;
}

TAddProperty* TAddComponent::GetProperty(const std::string& name, const std::string& qualifier, int32_t type,
                                         const Variant& def) {
  // An existing property is returned as it is, without regard to type or def. Callers find a type
  // conflict later: reading compares the types, and SetValue throws.
  if (TAddProperty* p = HasProperty(name, qualifier)) return p;
  auto p = std::make_unique<TAddProperty>();
  p->Init(name, qualifier, type, def);
  FProperties.push_back(std::move(p));
  // The list holds pointers, so the returned property does not move when the list grows. It is
  // gone, however, once a save drops it or a load replaces the list.
  return FProperties.back().get();
}

void TAddComponent::SaveToStream(TStream* stream) {
  // Saving changes the store in memory as well: unwritten and default properties are removed, and
  // pointers to them become invalid. This has to come before the count is written, so that the
  // count matches the properties that follow.
  std::erase_if(FProperties, [](const std::unique_ptr<TAddProperty>& p) { return p->Unwritten || p->IsDefault(); });
  StreamWriteString(stream, Name);
  StreamWriteInteger(stream, int32_t(FProperties.size()));
  for (const auto& p : FProperties) p->SaveToStream(stream);
}

void TAddComponent::LoadFromStream(TStream* stream) {
  Name = StreamReadString(stream);
  int32_t count = StreamReadInteger(stream);
  // Loading replaces the properties, it does not merge them. A count of zero or less leaves the
  // component with none.
  FProperties.clear();
  for (int32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<TAddProperty>();
    p->LoadFromStream(stream);
    FProperties.push_back(std::move(p));
  }
}

// ---- TAddForm ----

void TAddForm::SetName(const std::string& name, char kind) {
  FName = name;
  FKind = kind;
}

// Gives the first match, ignoring case, or -1. The index is valid only until the list changes.
int TAddForm::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < FComponents.size(); ++i)
    if (SameText(FComponents[i]->Name, name)) return int(i);
  return -1;
}

TAddComponent* TAddForm::ComponentExists(const std::string& name) const {
  int i = IndexOf(name);
  return i < 0 ? nullptr : FComponents[size_t(i)].get();
}

// Creates the component when it is missing, so even reading a property adds one. It remains in the
// list after its properties are dropped, and is then saved with a property count of 0.
TAddComponent* TAddForm::GetComponent(const std::string& name) {
  if (TAddComponent* c = ComponentExists(name)) return c;
  auto c = std::make_unique<TAddComponent>();
  c->Name = name;
  FComponents.push_back(std::move(c));
  return FComponents.back().get();
}

void TAddForm::DeleteComponent(const std::string& name) {
  int i = IndexOf(name);
  if (i >= 0) FComponents.erase(FComponents.begin() + i);
}

void TAddForm::RenameComponent(const std::string& oldName, const std::string& newName) {
  // The comparison is exact although the lookup ignores case, so renaming "edit1" to "Edit1"
  // passes and updates the stored spelling.
  if (oldName.empty() || oldName == newName) return;
  int i = IndexOf(oldName);
  if (i < 0) return;
  // A component that loses its name can no longer be looked up, so its entry is removed with its
  // properties.
  if (newName.empty()) {
    FComponents.erase(FComponents.begin() + i);
    return;
  }
  FComponents[size_t(i)]->Name = newName;
}

void TAddForm::SaveComponent(const std::string& name, TStream* stream) {
  TruncateStream(stream);
  stream->SetPosition(0);
  TAddComponent* c = ComponentExists(name);
  // Nothing is written for an unknown component. LoadComponent in turn takes a stream of size 0 as
  // the order to remove the component.
  if (!c) return;
  c->SaveToStream(stream);
  // Rewound so that the caller can read the record from its start.
  stream->SetPosition(0);
}

void TAddForm::LoadComponent(const std::string& name, TStream* stream) {
  bool hasBytes = stream && stream->Size() > 0;
  int i = IndexOf(name);
  // A missing or empty stream means the component has no additional properties, so an existing
  // entry is removed instead of being left with old values.
  if (!hasBytes) {
    if (i >= 0) FComponents.erase(FComponents.begin() + i);
    return;
  }
  stream->SetPosition(0);
  if (i >= 0) {
    // The component object is reused, so pointers to it stay valid; pointers to its properties do
    // not, since loading clears them.
    TAddComponent* c = FComponents[size_t(i)].get();
    c->LoadFromStream(stream);
    // The name asked for wins over the one in the stream, so a record saved from "Edit1" can be
    // loaded into "Edit2".
    c->Name = name;
    return;
  }
  auto c = std::make_unique<TAddComponent>();
  // Loaded before it is added to the list, so an exception while reading leaves no half-filled
  // component behind.
  c->LoadFromStream(stream);
  c->Name = name;
  FComponents.push_back(std::move(c));
}

void TAddForm::SaveToStream(TStream* stream, const std::string& newName) {
  // newName replaces the name in the stream only; FName keeps its value.
  StreamWriteString(stream, newName.empty() ? FName : newName);
  StreamWriteInteger(stream, int32_t(FComponents.size()));
  for (const auto& c : FComponents) c->SaveToStream(stream);
}

void TAddForm::LoadFromStream(TStream* stream) {
  // Cleared before the check for an empty section, so a section without bytes leaves the form
  // without components.
  FComponents.clear();
  if (stream->Position() >= stream->Size()) return;
  StreamReadString(stream); // the stored form name: the entry keeps its own
  int32_t count = StreamReadInteger(stream);
  for (int32_t i = 0; i < count; ++i) {
    auto c = std::make_unique<TAddComponent>();
    c->LoadFromStream(stream);
    FComponents.push_back(std::move(c));
  }
}

// ---- TAdditionalProperty ----

TAddForm* TAdditionalProperty::FormExists(const std::string& name, char kind) const {
  // Name and kind form one key: "Main" with kind 'a' is looked up as "Maina". Case is ignored for
  // the kind letter too.
  std::string key = name + kind;
  for (const auto& f : FForms)
    if (SameText(f->Key(), key)) return f.get();
  return nullptr;
}

// Adds the form when it is missing. Operations that must not create entries, such as deleting or
// renaming, go through FormExists.
TAddForm* TAdditionalProperty::GetForm(const std::string& name, char kind) {
  if (TAddForm* f = FormExists(name, kind)) return f;
  FForms.push_back(std::make_unique<TAddForm>(this));
  FForms.back()->SetName(name, kind);
  return FForms.back().get();
}

void TAdditionalProperty::ClearForm(const std::string& name, char kind) {
  if (TAddForm* f = FormExists(name, kind)) f->Clear();
}

TAdditionalProperty& AdditionalProperties() {
  // Built at the first call, so it also exists for code that runs during the static initialisation
  // of another unit.
  static TAdditionalProperty store;
  return store;
}

// ---- The flat operations ----

bool AdditionalPropertyExists(const std::string& formName, char kind, const std::string& componentName,
                              const std::string& propertyName, const std::string& qualifier, int32_t type) {
  // Each step only looks up, so asking creates no entries, in contrast to reading the property. A
  // property stored with another type counts as absent.
  TAddForm* f = AdditionalProperties().FormExists(formName, kind);
  TAddComponent* c = f ? f->ComponentExists(componentName) : nullptr;
  TAddProperty* p = c ? c->HasProperty(propertyName, qualifier) : nullptr;
  return p && p->Type == type;
}

void ReadAdditionalPropertyDef(const std::string& formName, char kind, const std::string& componentName,
                               const std::string& propertyName, const std::string& qualifier, int32_t type,
                               const Variant& def, Variant& value) {
  // Reading creates whatever is missing along the way. A property made here stays unwritten, so
  // reading alone adds no property to the saved record.
  TAddProperty* p = AdditionalProperties()
                        .GetForm(formName, kind)
                        ->GetComponent(componentName)
                        ->GetProperty(propertyName, qualifier, type, def);
  // Catches a property created earlier with another type; the caller's value is then left
  // untouched.
  if (p->Value.VarType() != type)
    throw Exception("Data type mismatch when reading component property: " +
                    PropertyPath(componentName, qualifier, propertyName));
  value = p->Value;
}

void ReadAdditionalProperty(const std::string& formName, char kind, const std::string& componentName,
                            const std::string& propertyName, const std::string& qualifier, int32_t type,
                            Variant& value) {
  // The empty default matches no supported type, so a missing property reads as 0, an empty string
  // or true, according to its type.
  ReadAdditionalPropertyDef(formName, kind, componentName, propertyName, qualifier, type, Variant(), value);
}

void WriteAdditionalPropertyDef(const std::string& formName, char kind, const std::string& componentName,
                                const std::string& propertyName, const std::string& qualifier, int32_t type,
                                const Variant& value, const Variant& def) {
  // Checked before the chain below, so a mismatched value creates no entries. SetValue then
  // compares against the type of the property already stored.
  if (value.VarType() != type)
    throw Exception("Datatype mismatch when writing component property: " +
                    PropertyPath(componentName, qualifier, propertyName));
  AdditionalProperties()
      .GetForm(formName, kind)
      ->GetComponent(componentName)
      ->GetProperty(propertyName, qualifier, type, def)
      ->SetValue(value);
}

void WriteAdditionalProperty(const std::string& formName, char kind, const std::string& componentName,
                             const std::string& propertyName, const std::string& qualifier, int32_t type,
                             const Variant& value) {
  WriteAdditionalPropertyDef(formName, kind, componentName, propertyName, qualifier, type, value, Variant());
}

void DeleteAdditionalComponent(const std::string& formName, char kind, const std::string& componentName) {
  if (TAddForm* f = AdditionalProperties().FormExists(formName, kind)) f->DeleteComponent(componentName);
}

void RenameAdditionalComponent(const std::string& formName, char kind, const std::string& oldName,
                               const std::string& newName) {
  if (TAddForm* f = AdditionalProperties().FormExists(formName, kind)) f->RenameComponent(oldName, newName);
}

void SaveAdditionalComponent(const std::string& formName, char kind, const std::string& componentName,
                             TStream* stream) {
  if (!stream) return;
  TAddForm* f = AdditionalProperties().FormExists(formName, kind);
  // An unknown form is treated like an unknown component: the stream is truncated and nothing is
  // written, so earlier contents are not taken for this component's record.
  if (!f) {
    TruncateStream(stream);
    stream->SetPosition(0);
    return;
  }
  f->SaveComponent(componentName, stream);
}

void LoadAdditionalComponent(const std::string& formName, char kind, const std::string& componentName,
                             TStream* stream) {
  // An unknown form is ignored here, not created, so the form's entry must exist before a
  // component is loaded into it.
  if (TAddForm* f = AdditionalProperties().FormExists(formName, kind)) f->LoadComponent(componentName, stream);
}

void WriteAdditionalPropertySection(const std::string& formName, char kind, TStream* stream,
                                    const std::string& newName) {
  TAddForm* f = AdditionalProperties().FormExists(formName, kind);
  // A form without an entry writes nothing; TAddForm::LoadFromStream accepts an empty section as a
  // form without components.
  if (!f) return;
  f->SaveToStream(stream, newName);
}

void ReadAdditionalPropertySection(const std::string& formName, char kind, TStream* stream) {
  TAddForm* f = AdditionalProperties().GetForm(formName, kind);
  // The lookup ignores case, so an entry found may be spelled differently; this gives it the
  // spelling of the form being read.
  f->SetName(formName, kind);
  f->LoadFromStream(stream);
}

namespace {

// The template name goes in as newName: if it is not empty, it is the form name written to the
// section, while the store is still searched by formName.
void SaveSection(TNewRootForm*, const std::string& formName, char kind, char, const std::string& templateName,
                 TStream* section) {
  WriteAdditionalPropertySection(formName, kind, section, templateName);
}

void LoadSection(const std::string& formName, char kind, TStream* section, const std::string&, char) {
  ReadAdditionalPropertySection(formName, kind, section);
}

// What one form or project holds must never show through in another: the
// store is emptied when a project opens or closes, and a form's entry before
// its record is read (a record without the section then leaves it empty).
void ProjectChanged() { AdditionalProperties().Clear(); }

// Empties an existing entry but creates none; the entry itself is made when the section is read or
// a property is first used.
void FormRecordReading(const std::string& formName, char kind) { AdditionalProperties().ClearForm(formName, kind); }

// Constructing the registrar object during static initialisation registers the callbacks, so no
// other code has to call this unit for its section to take part.
struct TRegistrar {
  TRegistrar() {
    // Saving and loading are registered under one tag, by which the section is recognised in the
    // form record; changing the tag would cut off records already saved.
    RegisterFormSaveLoadProc(kAdditionalPropertyTag, SaveSection, LoadSection);
    RegisterProjectChangeProc(ProjectChanged);
    RegisterFormRecordReadingProc(FormRecordReading);
  }
} registrar;

} // namespace

} // namespace qxforms
