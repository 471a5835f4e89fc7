// Property editors over the published properties of rtl reflection.
#include "design/propedit.h"

#include <algorithm>
#include <unordered_map>

#include "design/stockedit.h"
#include "rtl/sysutils.h"

namespace {

// Since this never returns, a SetValue may leave its local V, On or Bits unset on the failing
// branch.
[[noreturn]] void InvalidValue() { throw EPropertyError("Invalid property value"); }

// Significant digits passed to FloatToStrF. With 15, a Double holding 0.1 shows as 0.1 and not
// with the tail of its binary form.
int FloatPrecision(TFloatType T) {
  switch (T) {
    case ftSingle: return 7;
    case ftDouble: return 15;
    case ftCurr: return 19;
    default: return 18;
  }
}

// The component whose owner holds the components a reference may name: the
// edited component of the outermost editor of the chain.
TComponent* RootOf(const TPropertyEditor* Editor) {
  while (Editor->Parent()) Editor = Editor->Parent();
  // For Font.Name the entry's instance is the font, so only the climb to the outermost editor
  // reaches the component. GetComponent raises EListError when that editor has no entries; an
  // edited object that is no component gives null.
  auto* C = dynamic_cast<TComponent*>(Editor->GetComponent(0));
  if (!C) return nullptr;
  // A component without an owner is its own root, so names are then looked up among the components
  // it owns.
  return C->Owner() ? C->Owner() : C;
}

} // namespace

// ---- TPropertyEditor ------------------------------------------------------------------------

TPropertyEditor::TPropertyEditor(int PropCount, const TPropertyEditor* Parent)
    : FProps(size_t(std::max(0, PropCount))), FParent(Parent) {}

// The constructor makes PropCount blank entries and this call fills them; it never adds one. Every
// entry must be filled before a value is read or written, because the accessors hand Instance and
// PropInfo on without a check.
void TPropertyEditor::SetPropEntry(int Index, TPersistent* Instance, PPropInfo PropInfo) {
  if (Index < 0 || Index >= PropCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  FProps[size_t(Index)] = TInstProp{Instance, PropInfo};
}

const TPropertyEditor::TInstProp& TPropertyEditor::Entry(int Index) const {
  if (Index < 0 || Index >= PropCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FProps[size_t(Index)];
}

TPersistent* TPropertyEditor::GetComponent(int Index) const { return Entry(Index).Instance; }

// Entry 0 answers for all. The range checks and name lookups in the SetValue methods use its type
// alone, which works because GetComponentProperties joins only properties of the same type.
PPropInfo TPropertyEditor::GetPropInfo() const { return FProps.empty() ? nullptr : FProps[0].PropInfo; }

std::string TPropertyEditor::GetName() const {
  PPropInfo P = GetPropInfo();
  return P ? P->Name : std::string();
}

TPropertyAttributes TPropertyEditor::GetAttributes() const { return {paMultiSelect, paRevertable}; }

std::string TPropertyEditor::GetValue() const { return "(unknown)"; }

void TPropertyEditor::SetValue(const std::string&) {}

void TPropertyEditor::GetValues(const std::function<void(const std::string&)>&) const {}

void TPropertyEditor::GetProperties(const TGetPropEditProc&) const {}

// The base class cannot read a value of unknown kind, so two or more entries count as different.
bool TPropertyEditor::AllEqual() const { return PropCount() <= 1; }

int64_t TPropertyEditor::GetOrdValueAt(int Index) const {
  const TInstProp& E = Entry(Index);
  return GetOrdProp(E.Instance, E.PropInfo);
}

// The entries are written one after another, so a value has to be checked before this call: a
// check that failed midway would leave the first components changed.
void TPropertyEditor::SetOrdValue(int64_t Value) {
  for (const TInstProp& E : FProps) SetOrdProp(E.Instance, E.PropInfo, Value);
}

std::string TPropertyEditor::GetStrValueAt(int Index) const {
  const TInstProp& E = Entry(Index);
  return GetStrProp(E.Instance, E.PropInfo);
}

void TPropertyEditor::SetStrValue(const std::string& Value) {
  for (const TInstProp& E : FProps) SetStrProp(E.Instance, E.PropInfo, Value);
}

double TPropertyEditor::GetFloatValueAt(int Index) const {
  const TInstProp& E = Entry(Index);
  return GetFloatProp(E.Instance, E.PropInfo);
}

void TPropertyEditor::SetFloatValue(double Value) {
  for (const TInstProp& E : FProps) SetFloatProp(E.Instance, E.PropInfo, Value);
}

TObject* TPropertyEditor::GetObjValueAt(int Index) const {
  const TInstProp& E = Entry(Index);
  return GetObjectProp(E.Instance, E.PropInfo);
}

void TPropertyEditor::SetObjValue(TObject* Value) {
  for (const TInstProp& E : FProps) SetObjectProp(E.Instance, E.PropInfo, Value);
}

// ---- Ordinal kinds ----------------------------------------------------------------------------

bool TOrdinalProperty::AllEqual() const {
  // With no entry or just one the loop does not run and the answer is true.
  for (int i = 1; i < PropCount(); ++i)
    if (GetOrdValueAt(i) != GetOrdValueAt(0)) return false;
  return true;
}

std::string TIntegerProperty::GetValue() const { return std::to_string(GetOrdValueAt(0)); }

void TIntegerProperty::SetValue(const std::string& Value) {
  // Parsed as 64 bits so that a large number reaches the range check instead of wrapping: where
  // the limits are 0 and 255, 300 is refused rather than stored as 44.
  int64_t V = StrToInt64(Trim(Value));
  PTypeInfo T = GetPropInfo()->PropType();
  if (V < T->MinValue || V > T->MaxValue)
    throw EPropertyError(Format("Value must be between %d and %d", {T->MinValue, T->MaxValue}));
  SetOrdValue(V);
}

std::string TCharProperty::GetValue() const {
  int64_t V = GetOrdValueAt(0);
  // A space is code 32 and shows as "#32", since on its own it would look like an empty value; 65
  // shows as "A" and 9 as "#9".
  if (V > 32 && V < 128) return std::string(1, char(V));
  return "#" + std::to_string(V);
}

void TCharProperty::SetValue(const std::string& Value) {
  // The length is tested first, so a lone "#" is that character itself while "#65" is read as the
  // code of "A". Empty text, or longer text without the "#", is refused. The cast to unsigned char
  // keeps a byte above 127 from turning negative.
  int64_t V;
  if (Value.size() == 1)
    V = static_cast<unsigned char>(Value[0]);
  else if (Value.size() > 1 && Value[0] == '#')
    V = StrToInt64(Value.substr(1));
  else
    InvalidValue();
  PTypeInfo T = GetPropInfo()->PropType();
  if (V < T->MinValue || V > T->MaxValue)
    throw EPropertyError(Format("Value must be between %d and %d", {T->MinValue, T->MaxValue}));
  SetOrdValue(V);
}

TPropertyAttributes TEnumProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TEnumProperty::GetValue() const { return GetEnumName(GetPropInfo()->PropType(), int(GetOrdValueAt(0))); }

void TEnumProperty::SetValue(const std::string& Value) {
  int V = GetEnumValue(GetPropInfo()->PropType(), Trim(Value));
  // A negative V means that the type has no such name; it is refused before any component is
  // written.
  if (V < 0) InvalidValue();
  SetOrdValue(V);
}

void TEnumProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  for (const std::string& N : GetPropInfo()->PropType()->EnumNames) Proc(N);
}

TPropertyAttributes TSetProperty::GetAttributes() const { return {paMultiSelect, paSubProperties, paRevertable}; }

std::string TSetProperty::GetValue() const {
  return SetToString(GetPropInfo()->PropType(), uint32_t(GetOrdValueAt(0)), true);
}

void TSetProperty::SetValue(const std::string& Value) {
  uint32_t Bits;
  // The whole text is converted before the write, so one bad element name leaves every component
  // as it was. The conversion error is turned into EPropertyError, the one SetValue promises.
  try {
    Bits = StringToSet(GetPropInfo()->PropType(), Value);
  } catch (const EPropertyConvertError&) { InvalidValue(); }
  SetOrdValue(Bits);
}

void TSetProperty::GetProperties(const TGetPropEditProc& Proc) const {
  PTypeInfo Comp = GetPropInfo()->PropType()->CompType();
  // An element is one bit of a 32-bit mask, so elements from 32 up get no editor. Each new editor
  // keeps a pointer to this one as its parent, so this one must outlive them.
  for (int64_t e = Comp->MinValue; e <= Comp->MaxValue && e < 32; ++e)
    Proc(std::make_unique<TSetElementProperty>(this, int(e)));
}

TSetElementProperty::TSetElementProperty(const TPropertyEditor* Parent, int Element)
    : TPropertyEditor(Parent->PropCount(), Parent), FElement(Element) {
  // The entries are the parent's own instances with the parent's set property: an element editor
  // reads and writes the whole set and changes only bit FElement of it.
  for (int i = 0; i < Parent->PropCount(); ++i) SetPropEntry(i, Parent->GetComponent(i), Parent->GetPropInfo());
}

std::string TSetElementProperty::GetName() const {
  return GetEnumName(GetPropInfo()->PropType()->CompType(), FElement);
}

TPropertyAttributes TSetElementProperty::GetAttributes() const { return {paMultiSelect, paValueList, paSortList}; }

std::string TSetElementProperty::GetValue() const {
  // A set stored as 5, binary 101, gives "True" for elements 0 and 2 and "False" for element 1.
  return (uint32_t(GetOrdValueAt(0)) >> FElement) & 1 ? "True" : "False";
}

void TSetElementProperty::SetValue(const std::string& Value) {
  bool On;
  if (SameText(Trim(Value), "True"))
    On = true;
  else if (SameText(Trim(Value), "False"))
    On = false;
  else
    InvalidValue();
  // Each component keeps its other elements.
  for (int i = 0; i < PropCount(); ++i) {
    // The mask is read anew for each component. With FElement 1, a component at 5 becomes 7 when
    // On, and one at 7 becomes 5 when not.
    uint32_t Bits = uint32_t(GetOrdValueAt(i));
    Bits = On ? Bits | (uint32_t(1) << FElement) : Bits & ~(uint32_t(1) << FElement);
    // SetOrdValue would give all components one and the same mask, so each entry is written by
    // itself.
    SetOrdProp(GetComponent(i), GetPropInfo(), Bits);
  }
}

void TSetElementProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  Proc("False");
  Proc("True");
}

// ---- Floats and strings -------------------------------------------------------------------------

std::string TFloatProperty::GetValue() const {
  return FloatToStrF(GetFloatValueAt(0), ffGeneral, FloatPrecision(GetPropInfo()->PropType()->FloatType), 0);
}

// StrToFloat runs before the write, so text that is no number raises while the components are
// still unchanged.
void TFloatProperty::SetValue(const std::string& Value) { SetFloatValue(StrToFloat(Trim(Value))); }

bool TFloatProperty::AllEqual() const {
  // The stored values are compared, not the shown texts: two that differ only beyond the displayed
  // digits are not equal.
  for (int i = 1; i < PropCount(); ++i)
    if (GetFloatValueAt(i) != GetFloatValueAt(0)) return false;
  return true;
}

std::string TStringProperty::GetValue() const { return GetStrValueAt(0); }

void TStringProperty::SetValue(const std::string& Value) { SetStrValue(Value); }

bool TStringProperty::AllEqual() const {
  for (int i = 1; i < PropCount(); ++i)
    if (GetStrValueAt(i) != GetStrValueAt(0)) return false;
  return true;
}

// ---- Objects -----------------------------------------------------------------------------------

TPropertyAttributes TClassProperty::GetAttributes() const { return {paMultiSelect, paSubProperties, paReadOnly}; }

std::string TClassProperty::GetValue() const { return "(" + GetPropInfo()->PropType()->Name + ")"; }

// Text is ignored here; the object is changed through its sub-properties.
void TClassProperty::SetValue(const std::string&) {}

void TClassProperty::GetProperties(const TGetPropEditProc& Proc) const {
  std::vector<TPersistent*> Objects;
  for (int i = 0; i < PropCount(); ++i) {
    auto* O = dynamic_cast<TPersistent*>(GetObjValueAt(i));
    // One component without an object ends it with no sub-properties at all, because Objects has
    // to run parallel to the entries.
    if (!O) return;
    Objects.push_back(O);
  }
  // Passing this as the parent lets RootOf climb from a sub-property back to the component. The
  // sub-editors hold the pointer, so this editor must outlive them.
  GetComponentProperties(Objects, tkProperties, Proc, this);
}

TPropertyAttributes TComponentProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TComponentProperty::GetValue() const {
  auto* C = dynamic_cast<TComponent*>(GetObjValueAt(0));
  // A null reference shows as the empty text, which is also what SetValue takes to clear it.
  if (!C) return "";
  TComponent* Root = RootOf(this);
  // The bare name is enough for the root, for what it owns and for a component without owner. One
  // that belongs elsewhere gets its owner's name in front, as in "Module1.Table1".
  if (C == Root || C->Owner() == Root || !C->Owner()) return C->Name();
  return C->Owner()->Name() + "." + C->Name();
}

void TComponentProperty::SetValue(const std::string& Value) {
  std::string Name = Trim(Value);
  if (Name.empty()) {
    SetObjValue(nullptr);
    return;
  }
  TComponent* Root = RootOf(this);
  TComponent* Found = nullptr;
  // The root is compared first because it is not among its own components, yet may be referred to.
  if (Root) Found = SameText(Root->Name(), Name) ? Root : Root->FindComponent(Name);
  // The class test keeps a component of an unrelated class out of a property whose setter expects
  // its declared type.
  if (!Found || !Found->InheritsFrom(GetPropInfo()->PropType()->ClassType)) InvalidValue();
  SetObjValue(Found);
}

void TComponentProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  TComponent* Root = RootOf(this);
  if (!Root) return;
  TClass Want = GetPropInfo()->PropType()->ClassType;
  // The root is offered first, then its components. Those without a name are left out: choosing an
  // empty name would clear the reference.
  if (!Root->Name().empty() && Root->InheritsFrom(Want)) Proc(Root->Name());
  for (int i = 0; i < Root->ComponentCount(); ++i) {
    TComponent* C = Root->Components(i);
    if (!C->Name().empty() && C->InheritsFrom(Want)) Proc(C->Name());
  }
}

// ---- TMethodProperty ----

TPropertyAttributes TMethodProperty::GetAttributes() const {
  return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TMethodProperty::GetValue() const {
  TMethod M = GetMethodProp(Entry(0).Instance, Entry(0).PropInfo);
  TComponent* Root = RootOf(this);
  // An event without a handler and an editor without a root both show as empty text. Otherwise the
  // code address is turned back into a name through the root's class.
  if (!M.Code || !Root) return {};
  return Root->ClassType()->MethodName(M.Code);
}

void TMethodProperty::SetValue(const std::string& Value) {
  // For blank text M stays as constructed and the loop below clears the event with it.
  TMethod M;
  if (!Trim(Value).empty()) {
    TComponent* Root = RootOf(this);
    void* Code = Root ? Root->ClassType()->MethodAddress(Trim(Value)) : nullptr;
    if (!Code) InvalidValue();
    // The root, not the edited component, becomes the object the handler runs on. The step through
    // TObject* fixes which address goes into the untyped pointer, since a void pointer may only be
    // cast back to the type it was made from.
    M = TMethod{Code, static_cast<void*>(static_cast<TObject*>(Root))};
  }
  for (int i = 0; i < PropCount(); ++i) SetMethodProp(Entry(i).Instance, Entry(i).PropInfo, M);
}

void TMethodProperty::GetValues(const std::function<void(const std::string&)>& Proc) const {
  TComponent* Root = RootOf(this);
  // The methods of the root's own class come first, then those of each ancestor. Without a root
  // nothing is offered.
  for (TClass C = Root ? Root->ClassType() : nullptr; C; C = C->ClassParent())
    for (const TPublishedMethod& M : C->Methods) Proc(M.Name);
}

bool TMethodProperty::AllEqual() const {
  // At least one entry is needed: Entry(0) is read ahead of the loop and raises EListError without
  // one.
  TMethod First = GetMethodProp(Entry(0).Instance, Entry(0).PropInfo);
  for (int i = 1; i < PropCount(); ++i)
    if (!(GetMethodProp(Entry(i).Instance, Entry(i).PropInfo) == First)) return false;
  return true;
}

// ---- Making editors ------------------------------------------------------------------------------

namespace {

struct TEditorRegistration {
  PTypeInfo Type; // null: any type of Kind
  // Copied from Type when there is one. TypeMatches reads it only when Type is null, but
  // PropertyEditorRegistrations reports it either way.
  TTypeKind Kind;
  std::string ClassName, PropName;
  TPropertyEditorFactory Factory;
};

// Registrations are appended or cleared all at once. Index stores their positions, which would
// point at the wrong ones if a single entry were removed or inserted.
std::vector<TEditorRegistration>& Registrations() {
  static std::vector<TEditorRegistration> R;
  return R;
}

// Counts the clearings of the registrations, so that an index made before one is made again.
size_t& RegistrationClearings() {
  static size_t N = 0;
  return N;
}

// The class and its ancestors are compared by name. A null class matches nothing, so a
// registration that names a class never applies when ComponentClass is null.
bool ClassNamed(TClass C, const std::string& Name) {
  for (; C; C = C->ClassParent())
    if (SameText(C->ClassName(), Name)) return true;
  return false;
}

bool TypeMatches(const TEditorRegistration& R, PTypeInfo Type) {
  PTypeInfo Registered = R.Type;
  if (!Registered) return R.Kind == Type->Kind;
  if (Registered == Type) return true;
  // Only class types match by descent: a registration for TPersistent also serves a property of
  // type TFont. Any other type has to be the very same PTypeInfo.
  return Registered->Kind == tkClass && Type->Kind == tkClass && Registered->ClassType && Type->ClassType &&
         Type->ClassType->InheritsFrom(Registered->ClassType);
}

// True when P is a better match than C for a property of type Type.
bool Beats(const TEditorRegistration& P, const TEditorRegistration* C, PTypeInfo Type) {
  if (!C) return true;
  // The tests run from strongest to weakest, and the first in which the two differ decides. So a
  // registration with a class name beats one without, even if the other has the property's name
  // and its exact type.
  if (C->ClassName.empty() != P.ClassName.empty()) return !P.ClassName.empty();
  if (C->PropName.empty() != P.PropName.empty()) return !P.PropName.empty();
  if ((C->Type == Type) != (P.Type == Type)) return P.Type == Type;
  // Both already match Type and neither is exact here, so two different class types are both
  // ancestors of it on one line of descent. P wins when its class is the nearer one.
  if (C->Type != P.Type && P.Type && C->Type && P.Type->ClassType && C->Type->ClassType)
    return P.Type->ClassType->InheritsFrom(C->Type->ClassType);
  return true; // the later registration
}

} // namespace

void RegisterPropertyEditor(PTypeInfo PropertyType, const std::string& ComponentClassName,
                            const std::string& PropertyName, TPropertyEditorFactory Factory) {
  // An empty factory is turned away here, because calling it later in CreatePropertyEditor would
  // throw std::bad_function_call.
  if (!PropertyType || !Factory) return;
  Registrations().push_back({PropertyType, PropertyType->Kind, ComponentClassName, PropertyName, std::move(Factory)});
}

void RegisterPropertyEditor(TTypeKind PropertyKind, const std::string& ComponentClassName,
                            const std::string& PropertyName, TPropertyEditorFactory Factory) {
  if (!Factory) return;
  Registrations().push_back({nullptr, PropertyKind, ComponentClassName, PropertyName, std::move(Factory)});
}

void ClearPropertyEditorRegistrations() {
  Registrations().clear();
  ++RegistrationClearings();
}

std::vector<TPropertyEditorKey> PropertyEditorRegistrations() {
  std::vector<TPropertyEditorKey> out;
  for (const TEditorRegistration& R : Registrations())
    out.push_back({R.Type ? R.Type->Name : std::string(), R.Kind, R.ClassName, R.PropName});
  return out;
}

namespace {

// The registrations by property name (upper case), and those for any name, as
// positions in registration order; made again once registrations were added.
struct TRegistrationIndex {
  size_t Clearings = 0;
  // How many registrations are indexed, and so also the position of the next one to take in.
  size_t Indexed = 0;
  std::vector<size_t> AnyName;
  std::unordered_map<std::string, std::vector<size_t>> ByName;
};

const TRegistrationIndex& Index() {
  static TRegistrationIndex I;
  const std::vector<TEditorRegistration>& all = Registrations();
  // The size alone does not show a clearing: with 3 registrations dropped and 3 others added it is
  // 3 again, while the old lists describe the dropped ones. The counter tells the two apart.
  if (I.Clearings != RegistrationClearings() || I.Indexed > all.size()) {
    I = TRegistrationIndex();
    I.Clearings = RegistrationClearings();
  }
  // Goes on from where the last call stopped, so nothing is done when no registration is new.
  // Positions are appended in rising order, which the merge in CreatePropertyEditor needs.
  for (; I.Indexed < all.size(); ++I.Indexed) {
    const std::string& name = all[I.Indexed].PropName;
    (name.empty() ? I.AnyName : I.ByName[UpperCase(name)]).push_back(I.Indexed);
  }
  return I;
}

} // namespace

TPropertyEditorPtr CreatePropertyEditor(PPropInfo PropInfo, int PropCount, const TPropertyEditor* Parent,
                                        TClass ComponentClass) {
  // PropInfo must not be null; it is read without a check.
  PTypeInfo Type = PropInfo->PropType();
  const TEditorRegistration* Best = nullptr;
  const std::vector<TEditorRegistration>& all = Registrations();
  const TRegistrationIndex& index = Index();
  static const std::vector<size_t> kNone;
  // Index stores the names in upper case too, which makes the lookup ignore case.
  auto named = index.ByName.find(UpperCase(PropInfo->Name));
  const std::vector<size_t>& byName = named == index.ByName.end() ? kNone : named->second;
  // Both lists in registration order, merged, so that a later registration still wins a tie.
  for (size_t a = 0, n = 0; a < index.AnyName.size() || n < byName.size();) {
    // Takes the smaller of the two next positions, or whatever list is left. With 0 and 3 in
    // AnyName and 1 in byName the order is 0, 1, 3.
    const bool fromAny = n >= byName.size() || (a < index.AnyName.size() && index.AnyName[a] < byName[n]);
    const TEditorRegistration& R = all[fromAny ? index.AnyName[a++] : byName[n++]];
    if (!TypeMatches(R, Type)) continue;
    if (!R.ClassName.empty() && !ClassNamed(ComponentClass, R.ClassName)) continue;
    // R was always registered after Best, as the last rule of Beats assumes.
    if (Beats(R, Best, Type)) Best = &R;
  }
  // The registered factory has the last word: if it returns null, no stock or default editor is
  // tried instead.
  if (Best) return Best->Factory(PropCount, Parent);
  // Asked before the switch because the kind says too little: a colour is an integer by kind and
  // would get the plain number editor.
  if (TPropertyEditorPtr Stock = CreateStockPropertyEditor(PropInfo, PropCount, Parent, ComponentClass)) return Stock;
  switch (PropInfo->Kind()) {
    case tkInteger:
    case tkInt64: return std::make_unique<TIntegerProperty>(PropCount, Parent);
    case tkChar:
    case tkWChar: return std::make_unique<TCharProperty>(PropCount, Parent);
    case tkEnumeration: return std::make_unique<TEnumProperty>(PropCount, Parent);
    case tkSet: return std::make_unique<TSetProperty>(PropCount, Parent);
    case tkFloat: return std::make_unique<TFloatProperty>(PropCount, Parent);
    case tkString:
    case tkLString:
    case tkWString: return std::make_unique<TStringProperty>(PropCount, Parent);
    case tkClass: {
      TClass C = PropInfo->PropType()->ClassType;
      // A component is a reference, chosen by name among existing ones; any other object is edited
      // in place through its sub-properties.
      if (C && C->InheritsFrom(TComponent::StaticClass()))
        return std::make_unique<TComponentProperty>(PropCount, Parent);
      return std::make_unique<TClassProperty>(PropCount, Parent);
    }
    case tkMethod: return std::make_unique<TMethodProperty>(PropCount, Parent);
    default: return nullptr;
  }
}

void GetComponentProperties(const std::vector<TPersistent*>& Components, TTypeKinds Filter,
                            const TGetPropEditProc& Proc, const TPropertyEditor* Parent) {
  if (Components.empty() || !Components[0]) return;
  int Count = int(Components.size());
  for (PPropInfo P : GetPropList(Components[0]->ClassType(), Filter, true)) {
    // Editors read the value in order to show it, so a property without a getter is passed over.
    if (!P->HasGetter) continue;
    std::vector<PPropInfo> Infos{P};
    // Goes on only while every component so far has added its entry. If the second of three lacks
    // the property, Infos stays at 1 while i becomes 2, and the loop ends.
    for (int i = 1; i < Count && int(Infos.size()) == i; ++i) {
      PPropInfo Q = ::GetPropInfo(Components[size_t(i)], P->Name);
      // The same name is not enough: one text is converted by the first component's type and then
      // written to all of them.
      if (Q && Q->PropType() == P->PropType() && Q->HasGetter) Infos.push_back(Q);
    }
    if (int(Infos.size()) != Count) continue;
    // The first component's class picks the registered editor for the whole selection.
    TPropertyEditorPtr E = CreatePropertyEditor(P, Count, Parent, Components[0]->ClassType());
    if (!E) continue;
    // The entries go in before GetAttributes is called, so that an override can look at its
    // property. Each component gets its own PropInfo, found through its own class.
    for (int i = 0; i < Count; ++i) E->SetPropEntry(i, Components[size_t(i)], Infos[size_t(i)]);
    // With several components, an editor that does not declare paMultiSelect is dropped, so its
    // property is not offered.
    if (Count > 1 && !E->GetAttributes().Contains(paMultiSelect)) continue;
    Proc(std::move(E));
  }
}
