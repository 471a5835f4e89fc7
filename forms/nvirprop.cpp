// Virtual properties: registries, the per-level nodes and their editors.
#include "forms/nvirprop.h"

#include <algorithm>

#include "forms/naddprop.h"
#include "qxfw/qxnewform.h"
#include "rtl/sysutils.h"
#include "ui/controls.h"

namespace qxforms {

namespace {

using TRegistry = std::vector<TVirtualPropRegRec>;

// Newest registration first.
TRegistry& Offered() {
  static TRegistry r;
  return r;
}
TRegistry& Excluded() {
  static TRegistry r;
  return r;
}
std::unique_ptr<TVirtualObject>& Cached() {
  static std::unique_ptr<TVirtualObject> o;
  return o;
}

// Drops the cached object when one of its components goes: a component made
// later at the same address is another selection.
class TCacheWatch : public TComponent {
 public:
  TCacheWatch() : TComponent(nullptr) {}

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    auto& cached = Cached();
    if (Operation != opRemove || !cached) return;
    const auto& list = cached->Components();
    if (std::find(list.begin(), list.end(), AComponent) != list.end()) cached.reset();
  }
};
TCacheWatch* CacheWatch() {
  static TCacheWatch* w = new TCacheWatch;
  return w;
}

const char* const kKindProps[] = {"", "vInteger", "vString", "vBoolean"};

int32_t KindType(uint8_t kind) {
  switch (kind) {
    case vkInteger: return varInteger;
    case vkString: return varString;
    default: return varBoolean;
  }
}

Variant KindInitial(uint8_t kind) {
  switch (kind) {
    case vkInteger: return Variant(0);
    case vkString: return Variant(std::string());
    default: return Variant(true);
  }
}

bool Inherits(TClass c, TClass base) { return c && base && c->InheritsFrom(base); }

bool AnyInherits(const std::vector<TComponent*>& s, TClass base) {
  for (TComponent* c : s)
    if (c->InheritsFrom(base)) return true;
  return false;
}

bool PathMatches(const std::string& recPath, bool top, const std::string& path) {
  if (top) return recPath.empty() || recPath == ".";
  return recPath.empty() || recPath == ".." || SameText(recPath, path);
}

// The designed form a component belongs to, and the component's name in it.
qxfw::TNewRootForm* OwningForm(TComponent* c, std::string& componentName) {
  if (auto* f = dynamic_cast<qxfw::TNewRootForm*>(c)) {
    componentName = kSelfComponent;
    return f;
  }
  componentName = c->Name();
  return dynamic_cast<qxfw::TNewRootForm*>(c->Owner());
}

bool ReadStored(TComponent* c, const TVirtualPropRegRec& rec, const std::string& path, Variant& value) {
  std::string comp;
  qxfw::TNewRootForm* form = OwningForm(c, comp);
  if (!form) return false;
  ReadAdditionalProperty(form->StoreName(), form->Kind(), comp, rec.Name, path, KindType(rec.Kind), value);
  return true;
}

void WriteStored(TComponent* c, const TVirtualPropRegRec& rec, const std::string& path, const Variant& value) {
  std::string comp;
  qxfw::TNewRootForm* form = OwningForm(c, comp);
  if (!form) return;
  WriteAdditionalProperty(form->StoreName(), form->Kind(), comp, rec.Name, path, KindType(rec.Kind), value);
}

// What the three editors share: the registration, the node, and reading and
// writing through the procedures or the store.
struct TVirtualBinding {
  TVirtualPropRegRec Rec;
  TDummyPropNode* Node = nullptr;

  Variant Read() const {
    Variant v = KindInitial(Rec.Kind);
    const auto& s = Node->Object()->Components();
    if (Rec.Getter)
      Rec.Getter(s, Rec.Name, Node->Path(), v);
    else if (!s.empty())
      ReadStored(s.front(), Rec, Node->Path(), v);
    return v;
  }
  void Write(const Variant& v) const {
    const auto& s = Node->Object()->Components();
    if (Rec.Setter)
      Rec.Setter(s, Rec.Name, Node->Path(), v);
    else
      for (TComponent* c : s) WriteStored(c, Rec, Node->Path(), v);
    if (IDesignerHook* d = Node->Object()->Designer()) d->Modified();
  }
  bool AllEqual() const {
    const auto& s = Node->Object()->Components();
    if (s.size() <= 1) return true;
    Variant first;
    if (!ReadStored(s.front(), Rec, Node->Path(), first)) return true;
    for (size_t i = 1; i < s.size(); ++i) {
      Variant other;
      if (ReadStored(s[i], Rec, Node->Path(), other) && !(other == first)) return false;
    }
    return true;
  }
};

void Bind(TPropertyEditor& e, TVirtualObject* o, uint8_t kind) {
  e.SetPropEntry(0, o, GetPropInfo(TVirtualObject::StaticClass(), kKindProps[kind]));
}

class TVirtualIntegerProp : public TIntegerProperty {
 public:
  TVirtualIntegerProp(TVirtualBinding b) : TIntegerProperty(1), FB(std::move(b)) {
    Bind(*this, FB.Node->Object(), vkInteger);
  }
  std::string GetName() const override { return FB.Rec.Name; }
  std::string GetValue() const override { return FB.Read().AsString(); }
  void SetValue(const std::string& Value) override {
    TIntegerProperty::SetValue(Value); // validates; the placeholder ignores the write
    FB.Write(Variant(StrToInt(Trim(Value))));
  }
  bool AllEqual() const override { return FB.AllEqual(); }

 private:
  TVirtualBinding FB;
};

class TVirtualStringProp : public TStringProperty {
 public:
  TVirtualStringProp(TVirtualBinding b) : TStringProperty(1), FB(std::move(b)) {
    Bind(*this, FB.Node->Object(), vkString);
  }
  std::string GetName() const override { return FB.Rec.Name; }
  std::string GetValue() const override { return FB.Read().AsString(); }
  void SetValue(const std::string& Value) override {
    TStringProperty::SetValue(Value);
    FB.Write(Variant(Value));
  }
  bool AllEqual() const override { return FB.AllEqual(); }

 private:
  TVirtualBinding FB;
};

class TVirtualBooleanProp : public TEnumProperty {
 public:
  TVirtualBooleanProp(TVirtualBinding b) : TEnumProperty(1), FB(std::move(b)) {
    Bind(*this, FB.Node->Object(), vkBoolean);
  }
  std::string GetName() const override { return FB.Rec.Name; }
  std::string GetValue() const override { return FB.Read().AsBoolean() ? "True" : "False"; }
  void SetValue(const std::string& Value) override {
    TEnumProperty::SetValue(Value); // refuses a text that names no boolean
    FB.Write(Variant(!SameText(Value, "False")));
  }
  bool AllEqual() const override { return FB.AllEqual(); }

 private:
  TVirtualBinding FB;
};

} // namespace

void RegisterVirtualProperty(const std::string& Name, uint8_t Kind, TClass ApplyClass, TClass ParentClass,
                             const std::string& Path, bool MultiSelect, TVirtualPropGetter Getter,
                             TVirtualPropSetter Setter) {
  if (Name.empty()) return;
  Offered().insert(Offered().begin(), {Name, Kind, ApplyClass, ParentClass, Path, MultiSelect, Getter, Setter});
}

void ExcludeVirtualProperty(const std::string& Name, uint8_t Kind, TClass ApplyClass, TClass ParentClass,
                            const std::string& Path) {
  if (Name.empty()) return;
  Excluded().insert(Excluded().begin(), {Name, Kind, ApplyClass, ParentClass, Path, false, nullptr, nullptr});
}

void ClearVirtualProperties() {
  Offered().clear();
  Excluded().clear();
  Cached().reset();
}

TVirtualObject::~TVirtualObject() = default;

TDummyPropNode* TVirtualObject::Node(TClass ParentClass, const std::string& Path) {
  for (const auto& n : FNodes)
    if (n->ParentClass() == ParentClass && SameText(n->Path(), Path)) return n.get();
  // Built before it is kept: a node whose build fails is not cached.
  auto n = std::make_unique<TDummyPropNode>(this, ParentClass, Path);
  FNodes.push_back(std::move(n));
  return FNodes.back().get();
}

TDummyPropNode::TDummyPropNode(TVirtualObject* Owner, TClass ParentClass, const std::string& Path)
    : FObject(Owner), FParentClass(ParentClass), FPath(Path) {
  Build();
}

void TDummyPropNode::Build() {
  const std::vector<TComponent*>& s = FObject->Components();
  bool top = !FParentClass && FPath.empty();

  // 1. Candidates, newest registration first; one name must keep one kind
  // and one pair of procedures.
  std::vector<const TVirtualPropRegRec*> candidates;
  for (const TVirtualPropRegRec& r : Offered()) {
    if (!r.MultiSelect && s.size() > 1) continue;
    if (!PathMatches(r.Path, top, FPath)) continue;
    if (!top && r.ParentClass && !Inherits(FParentClass, r.ParentClass)) continue;
    if (r.ApplyClass && !AnyInherits(s, r.ApplyClass)) continue;
    for (const TVirtualPropRegRec* c : candidates)
      if (SameText(c->Name, r.Name)) {
        if (c->Kind != r.Kind || c->Getter != r.Getter || c->Setter != r.Setter)
          throw Exception("Virtual Property Name Duplicate: " + r.Name);
        break;
      }
    candidates.push_back(&r);
  }

  // 2. A name is offered when one of its records applies to any class, or
  // every selected component is covered by the classes of its records.
  while (!candidates.empty()) {
    std::string name = candidates.front()->Name;
    std::vector<bool> marked(s.size(), false);
    bool unconditional = false;
    const TVirtualPropRegRec* last = nullptr;
    for (const TVirtualPropRegRec* c : candidates) {
      if (!SameText(c->Name, name)) continue;
      last = c;
      if (!c->ApplyClass) {
        unconditional = true;
        break;
      }
      for (size_t i = 0; i < s.size(); ++i)
        if (s[i]->InheritsFrom(c->ApplyClass)) marked[i] = true;
    }
    std::erase_if(candidates, [&](const TVirtualPropRegRec* c) { return SameText(c->Name, name); });
    bool all = !s.empty();
    for (bool m : marked) all = all && m;
    if (!unconditional && !all) continue;

    // 3. Exclusions of the same name and kind at this level.
    bool excluded = false;
    for (const TVirtualPropRegRec& x : Excluded()) {
      if (!SameText(x.Name, name) || x.Kind != last->Kind) continue;
      if (!PathMatches(x.Path, top, FPath)) continue;
      if (!top && x.ParentClass && !Inherits(FParentClass, x.ParentClass)) continue;
      if (x.ApplyClass && !AnyInherits(s, x.ApplyClass)) continue;
      excluded = true;
      break;
    }
    if (!excluded) FChosen.emplace_back(name, *last);
  }

  // 4. An editor of its kind for each offered name.
  for (const auto& [name, rec] : FChosen) {
    TVirtualBinding b{rec, this};
    TPropertyEditorPtr e;
    switch (rec.Kind) {
      case vkInteger: e = std::make_unique<TVirtualIntegerProp>(b); break;
      case vkString: e = std::make_unique<TVirtualStringProp>(b); break;
      default: e = std::make_unique<TVirtualBooleanProp>(b); break;
    }
    FEditorView.emplace_back(name, e.get());
    FEditors.push_back(std::move(e));
  }
}

TVirtualObject* GetVirtualObject(const std::vector<TComponent*>& Selection) {
  if (Selection.empty()) return nullptr;
  for (TComponent* c : Selection)
    if (!c) return nullptr;
  auto& cached = Cached();
  std::string comp;
  qxfw::TNewRootForm* f = OwningForm(Selection.front(), comp);
  IDesignerHook* designer = f ? f->Designer() : nullptr;
  // The same components under the same designer (a form designed again has another).
  if (cached && cached->FComponents == Selection && cached->FDesigner == designer) return cached.get();
  auto o = std::make_unique<TVirtualObject>();
  o->FComponents = Selection;
  o->FDesigner = designer;
  for (TComponent* c : Selection) c->FreeNotification(CacheWatch());
  cached = std::move(o);
  return cached.get();
}

void GetVirtualPropertyEditors(const std::vector<TComponent*>& Selection, TClass ParentClass, const std::string& Path,
                               std::vector<std::pair<std::string, TPropertyEditor*>>& List) {
  List.clear();
  TVirtualObject* o = GetVirtualObject(Selection);
  if (!o) return;
  List = o->Node(ParentClass, Path)->Editors();
}

QX_BEGIN_CLASS(TVirtualObject, "NVirProp")
b.Property("vInteger", &TVirtualObject::GetVInteger, &TVirtualObject::SetVInteger);
b.Property("vString", &TVirtualObject::GetVString, &TVirtualObject::SetVString);
b.Property("vBoolean", &TVirtualObject::GetVBoolean, &TVirtualObject::SetVBoolean);
QX_END_CLASS(TVirtualObject)

} // namespace qxforms
