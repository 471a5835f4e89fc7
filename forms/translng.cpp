// Per-form language switching: collecting the translatable values of
// components, switching every collected value to one group, linked switchers,
// and the "PropValues" stream property that carries the group values.
#include "forms/translng.h"

#include <algorithm>

#include "host/qxmacobj.h"
#include "qxfw/qxmsgman.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"
#include "ui/forms.h"

namespace qxforms {

using namespace qxfw;

QX_BEGIN_CLASS(TPropValue, "TransLng")
b.Property("PropName", &TPropValue::PropName, &TPropValue::SetPropName);
// Value is the text of the current group, OrgValue the one found on collection; the group texts
// are not published here and travel through DefineProperties of the owning entry.
b.Property("Value", &TPropValue::Value, &TPropValue::SetValue);
b.Property("OrgValue", &TPropValue::OrgValue, &TPropValue::SetOrgValue);
QX_END_CLASS(TPropValue)

QX_IMPLEMENT_CLASS(TSavePropValues, "TransLng")

QX_BEGIN_CLASS(TObjectPropValues, "TransLng")
b.Property("Component", &TObjectPropValues::Component, &TObjectPropValues::SetComponent);
b.Property("SavePropValues", &TObjectPropValues::SavePropValues, &TObjectPropValues::SetSavePropValues);
QX_END_CLASS(TObjectPropValues)

QX_IMPLEMENT_CLASS(TSaveObjects, "TransLng")

QX_BEGIN_CLASS(TQXTranLang, "TransLng")
b.Property("LinkActive", &TQXTranLang::LinkActive, &TQXTranLang::SetLinkActive).Default(false);
b.Property("SaveObjects", &TQXTranLang::SaveObjects, &TQXTranLang::SetSaveObjects);
b.Property("GroupIndex", &TQXTranLang::GroupIndex, &TQXTranLang::SetGroupIndex).Default(0);
b.Property("GroupCount", &TQXTranLang::GroupCount, &TQXTranLang::SetGroupCount).Default(2);
QX_END_CLASS(TQXTranLang)

namespace {

// The ids are the keys for MsgText: Switch uses 1, WriteValue 2 and 3. Renumbering one of these
// rows means changing those calls too.
const TMessageRow kRows[] = {
    {1, "msgGroupIndexBeyondLimits", "Group Index Beyond Limits"},
    {2, "msgNotDefined", "Not Defined"},
    {3, "msgOnlyStringOrTQXMacroObjectCanBeAssigned", "Only String Or TQXMacroObject Property Type Can Be Assigned"},
    {21, "capAddAllBtn", "Add All"},
    {22, "capAddBtn", "Add"},
    {23, "capDeleteBtn", "Delete"},
    {24, "capCloseBtn", "Close(&C)"},
    {25, "titTransLangDialog", "TransLang Dialog"},
    {26, "capProperty", "Property"},
    {27, "capValue", "Value"},
    {28, "msgNotAssigned", "<Not Assigned>"},
    {29, "msgGroup", "Group %d"},
    {30, "msgAddGroup", "Add Group"},
};
void Rows(const TAddMessageRow& add) {
  for (const TMessageRow& r : kRows) add(r.id, r.tag, r.text);
}
const TMessageSectionRegistrar regTranslng("QXTranslng", kTranslngSection, Rows);

// A function-local static is built on first use, so the list exists whenever the first switcher
// registers, whatever the order of static initialisation.
std::vector<TQXTranLang*>& Live() {
  static std::vector<TQXTranLang*> list;
  return list;
}

bool IsStringKind(TTypeKind k) { return k == tkString || k == tkLString || k == tkWString; }

// Report forms and report fields are known by class name: the report system
// sits above this unit.
bool IsOfClassNamed(const TObject* O, const char* Name) {
  // Climbs the parent chain, so a class derived from the named one matches as well; a null object
  // gives false.
  for (TClass c = O ? O->ClassType() : nullptr; c; c = c->Parent)
    if (SameText(c->Name, Name)) return true;
  return false;
}

} // namespace

// ---- TPropValue ------------------------------------------------------------------------------------

TPropValue::TPropValue(TCollection* Collection) : TCollectionItem(Collection), FGroupValues(new TStringList) {}
TPropValue::~TPropValue() { delete FGroupValues; }

void TPropValue::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TPropValue*>(Source)) {
    FPropName = s->FPropName;
    FValue = s->FValue;
    return;
  }
  TCollectionItem::Assign(Source);
}

TSavePropValues::TSavePropValues(TObjectPropValues* Owner) : TOwnedCollection(Owner, TPropValue::StaticClass()) {}

TPropValue* TSavePropValues::Find(const std::string& PropName) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(Value(i)->PropName(), PropName)) return Value(i);
  return nullptr;
}

// ---- TObjectPropValues -------------------------------------------------------------------------------

TObjectPropValues::TObjectPropValues(TCollection* Collection)
    : TCollectionItem(Collection), FValues(new TSavePropValues(this)) {}
TObjectPropValues::~TObjectPropValues() { delete FValues; }

std::string TObjectPropValues::DisplayName() const {
  if (FComponent && !FComponent->Name().empty()) return FComponent->Name();
  return ClassName();
}

TQXTranLang* TObjectPropValues::Switcher() const {
  return Collection() ? dynamic_cast<TQXTranLang*>(Collection()->Owner()) : nullptr;
}

void TObjectPropValues::SetComponent(TComponent* Value) {
  if (Value == FComponent) return;
  FComponent = Value;
  // ReadPropValues sets this mark because the component reference may be bound only after the
  // entries were read. It protects them from one change of component; a later change starts from
  // an empty list.
  if (FLoading)
    FLoading = false;
  else
    FValues->Clear();
  // Asks for notice of the component's destruction even if another owner holds it, so Notification
  // can delete the entry before the pointer dangles.
  if (TQXTranLang* s = Switcher(); s && Value) Value->FreeNotification(s);
  Collect();
}

void TObjectPropValues::Collect() {
  TQXTranLang* switcher = Switcher();
  if (!FComponent || !switcher) return;
  auto* form = dynamic_cast<TCustomForm*>(switcher->Owner());
  // Texts are gathered only while the form has a designer; without one no entry is added here, and
  // a running form works with what was streamed.
  if (!form || !form->Designer()) return;
  bool reportForm = IsOfClassNamed(form, "TQXReportForm");
  bool reportField = IsOfClassNamed(FComponent, "TQXRptField");
  for (PPropInfo p : FComponent->ClassType()->Properties()) {
    PTypeInfo t = p->PropType();
    if (!t || !(IsStringKind(t->Kind) || t->Kind == tkClass)) continue;
    bool translatable =
        std::any_of(FNames.begin(), FNames.end(), [&](const std::string& n) { return SameText(n, p->Name); });
    if (!translatable) continue;
    // On a report form hints are left out for every component; captions are left out for report
    // fields only, on any form.
    if ((SameText(p->Name, "Hint") && reportForm) || (SameText(p->Name, "Caption") && reportField)) continue;
    // An entry read from the stream keeps its translations; only names not yet present are added.
    if (FValues->Find(p->Name)) continue;
    auto* v = static_cast<TPropValue*>(FValues->Add());
    v->SetPropName(p->Name);
    std::string text;
    bool hasText = true;
    if (t->Kind == tkClass) {
      auto* macro = dynamic_cast<qxhost::TQXMacroObject*>(GetObjectProp(FComponent, p));
      hasText = macro != nullptr;
      if (macro) text = macro->GetSource();
    } else {
      text = GetStrProp(FComponent, p);
    }
    if (!hasText) continue;
    v->SetOrgValue(text);
    v->SetValue(text);
    // Two groups, each starting with the current text. With a caption "Save" both hold "Save", and
    // groups above index 1 fall back to OrgValue until texts are added.
    v->GroupValues()->Add(text);
    v->GroupValues()->Add(text);
  }
}

void TObjectPropValues::DefineProperties(TFiler* Filer) {
  TCollectionItem::DefineProperties(Filer);
  Filer->DefineProperty(
      "PropValues", [this](TReader* r) { ReadPropValues(r); }, [this](TWriter* w) { WritePropValues(w); },
      FValues->Count() > 0);
}

void TObjectPropValues::WritePropValues(TWriter* Writer) {
  // Layout per entry: name, value, original, number of group texts, then the texts. A caption with
  // three groups reads "Caption", "Save", "Save", 3, "Save", "Save", "Enregistrer". ReadPropValues
  // must keep to the same order.
  Writer->WriteListBegin();
  for (int i = 0; i < FValues->Count(); ++i) {
    TPropValue* v = FValues->Value(i);
    Writer->WriteString(v->PropName());
    Writer->WriteString(v->Value());
    Writer->WriteString(v->OrgValue());
    Writer->WriteInteger(v->GroupValues()->Count());
    for (int g = 0; g < v->GroupValues()->Count(); ++g) Writer->WriteString(v->GroupValues()->Get(g));
  }
  Writer->WriteListEnd();
}

void TObjectPropValues::ReadPropValues(TReader* Reader) {
  FLoading = true;
  Reader->ReadListBegin();
  for (int i = 0; !Reader->EndOfList(); ++i) {
    std::string name = Reader->ReadString();
    std::string value = Reader->ReadString();
    std::string org = Reader->ReadString();
    int count = int(Reader->ReadInteger());
    // The i-th stored entry overwrites the i-th existing one, so entries already present, such as
    // those from the published collection, are filled and not doubled.
    TPropValue* v = i < FValues->Count() ? FValues->Value(i) : static_cast<TPropValue*>(FValues->Add());
    v->SetPropName(name);
    v->SetValue(value);
    v->SetOrgValue(org);
    v->GroupValues()->Clear();
    for (int g = 0; g < count; ++g) v->GroupValues()->Add(Reader->ReadString());
  }
  Reader->ReadListEnd();
}

// ---- TSaveObjects ---------------------------------------------------------------------------------------

TSaveObjects::TSaveObjects(TQXTranLang* Owner) : TOwnedCollection(Owner, TObjectPropValues::StaticClass()) {}

TObjectPropValues* TSaveObjects::AddObject(TComponent* Component) {
  // Add comes first because the entry reaches its switcher through its collection, and
  // SetComponent needs the switcher to collect. The collection owns the returned entry.
  auto* o = static_cast<TObjectPropValues*>(Add());
  o->SetComponent(Component);
  return o;
}

// ---- TQXTranLang ---------------------------------------------------------------------------------------

TQXTranLang::TQXTranLang(TComponent* AOwner)
    : TComponent(AOwner), FSaveObjects(new TSaveObjects(this)), FSecond(new TSaveObjects(this)) {
  Live().push_back(this);
}

TQXTranLang::~TQXTranLang() {
  Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
  delete FSaveObjects;
  delete FSecond;
}

const std::vector<TQXTranLang*>& TQXTranLang::Instances() { return Live(); }

void TQXTranLang::SetGroupIndex(int Value) {
  // An index set during loading is ignored: neither FGroupIndex nor any component text changes.
  if (ComponentState().Contains(csLoading)) return;
  Switch(Value);
}

void TQXTranLang::SetGroupCount(int Value) {
  if (Value < 2 || Value == FGroupCount) return;
  // Only lowering touches the texts, cutting each list from its end: from 3 to 2, a text at index
  // 2 is lost for good. Raising adds none, so a new group shows the original until it is filled.
  if (Value < FGroupCount)
    for (int o = 0; o < FSaveObjects->Count(); ++o) {
      TSavePropValues* values = FSaveObjects->Object(o)->SavePropValues();
      for (int i = 0; i < values->Count(); ++i) {
        TStringList* groups = values->Value(i)->GroupValues();
        while (groups->Count() > Value) groups->Delete(groups->Count() - 1);
      }
    }
  FGroupCount = Value;
  if (FGroupIndex > FGroupCount - 1) Switch(FGroupCount - 1);
}

void TQXTranLang::Switch(int Group) {
  bool anyValue = false;
  for (int o = 0; o < FSaveObjects->Count() && !anyValue; ++o)
    anyValue = FSaveObjects->Object(o)->SavePropValues()->Count() > 0;
  // Checked before anything changes, so a refused index leaves this switcher as it was. With no
  // collected value any index is accepted.
  if (anyValue && Group > FGroupCount - 1) throw Exception(MsgText(kTranslngSection, 1));
  FGroupIndex = Group;
  // This pass sets stored values only: -1 blanks them, while a missing group text or any other
  // negative index gives the original.
  for (int o = 0; o < FSaveObjects->Count(); ++o) {
    TSavePropValues* values = FSaveObjects->Object(o)->SavePropValues();
    for (int i = 0; i < values->Count(); ++i) {
      TPropValue* v = values->Value(i);
      if (Group == -1)
        v->SetValue("");
      else if (Group >= 0 && Group < v->GroupValues()->Count())
        v->SetValue(v->GroupValues()->Get(Group));
      else
        v->SetValue(v->OrgValue());
    }
  }
  // Writing waits until every value is set. If WriteValue throws, components written earlier keep
  // the new text, and FGroupIndex already names the new group.
  for (int o = 0; o < FSaveObjects->Count(); ++o) {
    TObjectPropValues* obj = FSaveObjects->Object(o);
    if (!obj->Component()) continue;
    TSavePropValues* values = obj->SavePropValues();
    for (int i = 0; i < values->Count(); ++i)
      WriteValue(obj->Component(), values->Value(i)->PropName(), values->Value(i)->Value());
  }
  // A switcher called by a linked one has FPropagating set and stops here; otherwise two linked
  // switchers would call each other without end.
  if (!FLinkActive || FPropagating) return;
  // Walks a copy of the list, so a switcher registered during the loop cannot invalidate the
  // iteration.
  for (TQXTranLang* other : std::vector<TQXTranLang*>(Live())) {
    if (other == this || other->Owner() != Owner() || !other->FLinkActive) continue;
    other->FPropagating = true;
    try {
      other->Switch(Group);
    } catch (...) {
      // The mark must be cleared on failure too, or that switcher would stop passing its own
      // switches on.
      other->FPropagating = false;
      throw;
    }
    other->FPropagating = false;
  }
}

void TQXTranLang::WriteValue(TComponent* Component, const std::string& PropName, const std::string& Value) {
  PPropInfo p = GetPropInfo(Component, PropName);
  if (!p) throw Exception(PropName + MsgText(kTranslngSection, 2));
  PTypeInfo t = p->PropType();
  if (t && IsStringKind(t->Kind)) {
    SetStrProp(Component, p, Value);
    return;
  }
  // A class property holding some other object, or null, falls through to the exception below.
  if (t && t->Kind == tkClass)
    if (auto* macro = dynamic_cast<qxhost::TQXMacroObject*>(GetObjectProp(Component, p))) {
      macro->SetSource(Value);
      return;
    }
  throw Exception(MsgText(kTranslngSection, 3));
}

void TQXTranLang::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent || AComponent == this) return;
  // Both lists are searched, from the end down because Delete moves later entries forward.
  for (TSaveObjects* list : {FSaveObjects, FSecond})
    for (int i = list->Count() - 1; i >= 0; --i)
      if (list->Object(i)->Component() == AComponent) list->Delete(i);
}

} // namespace qxforms
