// Object defaults: recording, the store block, applying, and the providers of
// the family's classes.
#include "objinsp/objdef.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "forms/naddprop.h"
#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/rtintf.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/contnrs.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"

namespace qxinsp {

namespace {

// Save and Load find the block by this name and the kind below. Blocks stored earlier are no
// longer found if either one changes.
constexpr const char* kBlockName = "ObjectDefaultBlock";
constexpr char kBlockKind = 'S';
constexpr int kWriterBuffer = 8192;

// A static inside the function is built on first use, so providers can be registered during static
// initialization whatever the order in which files are initialized.
std::map<std::string, std::shared_ptr<const TQXDefProp>>& Providers() {
  static std::map<std::string, std::shared_ptr<const TQXDefProp>> m;
  return m;
}

// Finds the first entry whose name matches without regard to case. The lists are vectors of name
// and item pairs, which keeps the recorded order for saving and applying.
template <class V>
auto FindNamed(V& List, const std::string& Name) {
  return std::find_if(List.begin(), List.end(), [&](const auto& p) { return SameText(p.first, Name); });
}

// The range test relies on the order of the TTypeKind values: a new kind placed between tkInteger
// and tkClass would count as recordable, and ValueText and ApplyItem would have to handle it.
bool IsRecordableKind(TTypeKind K) {
  return (K >= tkInteger && K <= tkClass) || K == tkWChar || K == tkLString || K == tkWString;
}

// Readable and writable; class-typed only for persistent objects that are not
// components; "Name" and "TabOrder" left out for a component itself.
bool IsRecordable(PPropInfo P, bool ForComponent) {
  if (!P->HasGetter || !P->HasSetter || !IsRecordableKind(P->Kind())) return false;
  // A component's name has to be unique within its owner, so it can't serve as a default for
  // others.
  if (ForComponent && (SameText(P->Name, "Name") || SameText(P->Name, "TabOrder"))) return false;
  if (P->Kind() == tkClass) {
    TClass c = P->PropType()->ClassType;
    // A property that holds a component refers to another object on the form; recording it would
    // take in that object's contents. A persistent object such as a font belongs to its component
    // and can be copied by value.
    return c && c->InheritsFrom(TPersistent::StaticClass()) && !c->InheritsFrom(TComponent::StaticClass());
  }
  return true;
}

// Seventeen significant digits are enough for a double to read back as the same value: 0.1 becomes
// 0.10000000000000001.
std::string FloatText(double V) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", V);
  return buf;
}

// Turns a property's value into the text that ApplyItem later reads back. Ordinals are written as
// decimal numbers, so an enumeration value is kept by its position and not by its name, and
// reordering the enumeration changes what a stored value means. For a class-typed property the
// text is just the class name, which ApplyItem does not use; its contents are in the sub-items and
// in Data.
std::string ValueText(TObject* Obj, PPropInfo P) {
  switch (P->Kind()) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkWChar: return std::to_string(GetOrdProp(Obj, P));
    case tkFloat: return FloatText(GetFloatProp(Obj, P));
    case tkString:
    case tkLString:
    case tkWString: return GetStrProp(Obj, P);
    case tkClass: return P->PropType()->ClassType ? P->PropType()->ClassType->ClassName() : P->PropType()->Name;
    default: return rNilStr;
  }
}

// Records what an object streams beyond its published properties, as a list of name and value
// entries closed by an end mark. The end mark is what stops the loop in ReadDefinedData. The
// writer is buffered, and its last bytes reach Data when it is destroyed on return.
void WriteDefinedData(TPersistent* Obj, TMemoryStream& Data) {
  Data.Clear();
  TWriter w(&Data, kWriterBuffer);
  // A string list's lines are its own data, which the writer writes with its properties (it
  // publishes none): defining its properties alone would leave them out.
  if (dynamic_cast<TStrings*>(Obj))
    w.WriteProperties(Obj);
  else
    Obj->DefineProperties(&w);
  w.WriteListEnd();
}

// Each entry is read by the part of its name after the last '.': data written under the
// owner's property path ("Lines.Strings", "Picture.Data") applies as well as plain names. The
// entry is handed to the object under that name, for its defined properties to read; one the
// object does not define is passed over.
void ReadDefinedData(TPersistent* Obj, TMemoryStream& Data) {
  // Even an object with no defined data leaves an end mark, so an empty stream means that nothing
  // was recorded, and there is no mark to read.
  if (Data.Size() == 0) return;
  Data.SetPosition(0);
  TReader r(&Data, kWriterBuffer);
  while (!r.EndOfList()) {
    std::string name = r.ReadStr();
    if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
    // Skipping the value shows where it starts and ends, so its bytes can be copied without
    // knowing their type. If the value runs from 20 to 140, the 120 bytes between are appended
    // behind the shortened name.
    const int64_t from = r.Position();
    r.SkipValue();
    const int64_t to = r.Position();
    TMemoryStream entry;
    {
      // The inner block destroys this writer, which flushes the name into the entry before the raw
      // value is written after it.
      TWriter w(&entry, kWriterBuffer);
      w.WriteStr(name);
    }
    entry.Write(static_cast<const char*>(Data.Memory()) + from, int32_t(to - from));
    // The entry was just written, so its position is at the end.
    entry.SetPosition(0);
    TReader er(&entry, kWriterBuffer);
    // An entry the object can't read is marked as handled and dropped. As each entry has a reader
    // and a stream of its own, a value read halfway does not move the position in the outer list.
    er.OnError = [](TReader*, const std::string&, bool& Handled) { Handled = true; };
    er.ReadProperty(Obj);
  }
  r.ReadListEnd();
}

// ForComponent is false for sub-objects, so a font's own Name property is recorded although a
// component's Name is not.
std::vector<PPropInfo> RecordableProps(TObject* Obj, bool ForComponent) {
  std::vector<PPropInfo> out;
  for (PPropInfo p : GetPropList(Obj->ClassType(), true))
    if (IsRecordable(p, ForComponent)) out.push_back(p);
  return out;
}

// A class without a provider accepts everything. The lookup goes by exact class name, so a derived
// class does not take over the list of its base class.
bool Accepted(TObject* Obj, const std::string& Name) {
  const TQXDefProp* p = FindDefPropProvider(Obj->ClassType());
  return !p || p->Accepts(Name);
}

// Records one property with its value. A property the provider refuses is recorded too, with
// Applied off, so its value can still be shown. The answer is stored with the item, so later
// changes to the provider lists do not reach items already recorded. Sub-objects are recorded
// through RecordSubProperties, which calls back here for each of their properties.
std::unique_ptr<TPropItem> MakePropItem(TObject* Obj, PPropInfo P) {
  auto item = std::make_unique<TPropItem>();
  item->PropName = P->Name;
  item->Value = ValueText(Obj, P);
  item->Applied = Accepted(Obj, P->Name);
  if (P->Kind() == tkClass) {
    item->IsClass = 1;
    if (auto* sub = dynamic_cast<TPersistent*>(GetObjectProp(Obj, P))) item->RecordSubProperties(sub);
  }
  return item;
}

// Sets a recorded value by the property's kind; class-typed ones through
// their applied sub-items and defined data.
void ApplyItem(TObject* Obj, PPropInfo P, const TPropItem& Item) {
  switch (P->Kind()) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    // A text that is not a number makes stoll throw. ApplyObjectDefaults restores the component's
    // states and passes the exception on.
    case tkWChar: SetOrdProp(Obj, P, std::stoll(Item.Value)); break;
    case tkFloat: SetFloatProp(Obj, P, StrToFloat(Item.Value)); break;
    case tkString:
    case tkLString:
    case tkWString: SetStrProp(Obj, P, Item.Value); break;
    case tkClass: {
      // The sub-object itself is not replaced; its properties are set in place. If the component
      // holds none at the moment, the record is passed over.
      auto* sub = dynamic_cast<TPersistent*>(GetObjectProp(Obj, P));
      if (!sub) break;
      for (const auto& [name, si] : Item.SubItems) {
        // Looked up on the live object, so a recorded property that its class no longer has is
        // skipped.
        PPropInfo sp = GetPropInfo(sub, name);
        if (si->Applied && sp && sp->HasSetter) ApplyItem(sub, sp, *si);
      }
      // Comes after the sub-properties, in the order in which they were recorded. Reading moves
      // the stream's position, hence the cast; the bytes stay the same.
      ReadDefinedData(sub, const_cast<TMemoryStream&>(Item.Data));
      break;
    }
    default: break;
  }
}

// Writes one property record: name, applied, is-class, value and, for a class, the sub-items and
// the defined data. LoadFromStream must read the same fields in the same order. A simple property
// ends after its value, and the reader stops there too.
void WriteItemRecord(TStream* S, const TPropItem& I) {
  using namespace qxfw;
  StreamWriteString(S, I.PropName);
  StreamWriteBoolean(S, I.Applied != 0);
  StreamWriteBoolean(S, I.IsClass != 0);
  StreamWriteString(S, I.Value);
  if (!I.IsClass) return;
  StreamWriteInteger(S, int32_t(I.SubItems.size()));
  for (const auto& [name, sub] : I.SubItems) {
    // This byte is written again inside the sub-item's own record. The reader skips the first one,
    // so it has to stay for stored blocks to remain readable.
    StreamWriteBoolean(S, sub->IsClass != 0);
    WriteItemRecord(S, *sub);
  }
  StreamWriteStream(S, const_cast<TMemoryStream*>(&I.Data));
}

// A negative count would skip its loop without notice, and the bytes after it would be read as the
// wrong fields. The exception ends the reading instead, and Load catches it.
void CheckCount(int32_t N) {
  if (N < 0) throw Exception("Invalid object default block");
}

} // namespace

// ---- Providers ----

void TQXDefProp::GetList(TStrings* List) const {
  List->Clear();
  for (const std::string& n : FNotApplied) List->Add(n);
}

bool TQXDefProp::Accepts(const std::string& Name) const {
  // Case does not count, so a list entry such as "Taborder" also covers the property TabOrder.
  return std::none_of(FNotApplied.begin(), FNotApplied.end(), [&](const std::string& n) { return SameText(n, Name); });
}

// A second provider for the same class name throws and leaves the first in place. The shared
// pointer lets several classes use one provider.
void RegisterDefPropProvider(const std::string& ComponentClassName, std::shared_ptr<const TQXDefProp> Provider) {
  auto& m = Providers();
  if (m.count(ComponentClassName)) throw Exception("Error");
  m.emplace(ComponentClassName, std::move(Provider));
}

void RegisterDefPropProvider(TClass ComponentClass, std::shared_ptr<const TQXDefProp> Provider) {
  RegisterDefPropProvider(ComponentClass->ClassName(), std::move(Provider));
}

// The plain pointer stays valid because entries are added to the map but not removed from it.
const TQXDefProp* FindDefPropProvider(const std::string& ComponentClassName) {
  auto it = Providers().find(ComponentClassName);
  return it == Providers().end() ? nullptr : it->second.get();
}

const TQXDefProp* FindDefPropProvider(TClass ComponentClass) {
  return ComponentClass ? FindDefPropProvider(ComponentClass->ClassName()) : nullptr;
}

// ---- TPropItem ----

bool TPropItem::IsApplied(TObject* Object, const std::string& PropName) { return Accepted(Object, PropName); }

// Replaces the earlier sub-items with the object's present properties and adds its defined data.
// Class-typed properties are followed to any depth by way of MakePropItem.
void TPropItem::RecordSubProperties(TPersistent* Object) {
  SubItems.clear();
  if (!Object) return;
  for (PPropInfo p : RecordableProps(Object, false)) SubItems.emplace_back(p->Name, MakePropItem(Object, p));
  WriteDefinedData(Object, Data);
}

void TPropItem::SaveToStream(TStream* S) const { WriteItemRecord(S, *this); }

// Reads what WriteItemRecord wrote, calling itself for the sub-items. It throws on a negative
// count.
void TPropItem::LoadFromStream(TStream* S) {
  using namespace qxfw;
  PropName = StreamReadString(S);
  Applied = StreamReadBoolean(S);
  IsClass = StreamReadBoolean(S);
  Value = StreamReadString(S);
  SubItems.clear();
  if (!IsClass) return;
  int32_t n = StreamReadInteger(S);
  CheckCount(n);
  for (int32_t i = 0; i < n; ++i) {
    StreamReadBoolean(S); // the sub-item's is-class byte, repeated in its record
    auto sub = std::make_unique<TPropItem>();
    sub->LoadFromStream(S);
    std::string name = sub->PropName;
    SubItems.emplace_back(name, std::move(sub));
  }
  StreamReadStream(S, &Data);
}

// ---- TcomponentItem ----

TPropItem* TcomponentItem::AddProperty(TComponent* Component, PPropInfo Prop) {
  // Recording a property again replaces the old entry, and the new one goes to the end of the
  // list.
  RemoveProperty(Prop->Name);
  PropItems.emplace_back(Prop->Name, MakePropItem(Component, Prop));
  // The items are held by unique_ptr, so this pointer stays good when the vector grows, until the
  // property is removed or recorded again.
  return PropItems.back().second.get();
}

bool TcomponentItem::RemoveProperty(const std::string& Name) {
  auto it = FindNamed(PropItems, Name);
  if (it == PropItems.end()) return false;
  PropItems.erase(it);
  return true;
}

int TcomponentItem::IndexOfProperty(const std::string& Name) const {
  auto it = FindNamed(PropItems, Name);
  return it == PropItems.end() ? -1 : int(it - PropItems.begin());
}

// An unknown name gives rNilStr and not an empty text, so it can be told apart from a property
// whose value is empty.
std::string TcomponentItem::GetPropValue(const std::string& Name) const {
  auto it = FindNamed(PropItems, Name);
  return it == PropItems.end() ? std::string(rNilStr) : it->second->Value;
}

// ---- TObjDefItem ----

TcomponentItem* TObjDefItem::RecordComponent(const std::string& ClassName, TComponent* Component) {
  // A group holds one record per class, so a new one replaces the old together with its Enabled
  // flag.
  RemoveComponent(ClassName);
  auto item = std::make_unique<TcomponentItem>();
  item->ClassName = ClassName;
  for (PPropInfo p : RecordableProps(Component, true)) item->AddProperty(Component, p);
  WriteDefinedData(Component, item->Data);
  // For a component on such a form, the defined data written just above gives way to what the
  // form's store support saves. ApplyObjectDefaults makes the same test on the owner before it
  // hands this data back, so the two conditions must stay alike.
  if (auto* form = dynamic_cast<qxforms::TQXCustomForm*>(Component->Owner())) {
    item->Data.Clear();
    qxforms::SaveAdditionalComponent(form->StoreName(), form->Kind(), Component->Name(), &item->Data);
  }
  Items.emplace_back(ClassName, std::move(item));
  return Items.back().second.get();
}

bool TObjDefItem::RemoveComponent(const std::string& ClassName) {
  auto it = FindNamed(Items, ClassName);
  if (it == Items.end()) return false;
  Items.erase(it);
  return true;
}

// Index is optional and is left untouched when the class is not found.
TcomponentItem* TObjDefItem::FindComponentItem(const std::string& ClassName, int* Index) const {
  int i = -1;
  if (!IndexOfComponentItem(ClassName, i)) return nullptr;
  if (Index) *Index = i;
  return Items[size_t(i)].second.get();
}

// Index is set to -1 when the class has no record.
bool TObjDefItem::IndexOfComponentItem(const std::string& ClassName, int& Index) const {
  auto it = FindNamed(Items, ClassName);
  Index = it == Items.end() ? -1 : int(it - Items.begin());
  return Index >= 0;
}

// ---- TQXObjectDefault ----

void TQXObjectDefault::SetEnabled(bool Flag) {
  // Nothing has changed, so the menu item need not be looked up.
  if (Flag == FEnabled) return;
  FEnabled = Flag;
  auto& find = qxfw::SystemHooks().FindMenuItem;
  // The hook may not be set and the item may not exist; the flag changes in either case.
  if (TMenuItem* item = find ? find("menuEditEnableObjDef") : nullptr) {
    item->SetChecked(Flag);
    item->SetCaption(qxfw::MsgText(101, Flag ? 35 : 34));
  }
}

std::string TQXObjectDefault::GetCurrentGroupName() const {
  TObjDefItem* g = GetCurrentItem();
  return g ? g->GroupName : std::string();
}

// Returns the group named by CurrentGroup, or else the first one. The fallback covers an empty
// CurrentGroup and one that names a deleted group, so null comes back only when there are no
// groups. The comparison here is exact, while FindItem ignores case.
TObjDefItem* TQXObjectDefault::GetCurrentItem() const {
  if (FGroups.empty()) return nullptr;
  for (const auto& g : FGroups)
    if (g->GroupName == CurrentGroup) return g.get();
  return FGroups.front().get();
}

TObjDefItem* TQXObjectDefault::GetItem(int Index) const {
  return Index >= 0 && Index < GroupCount() ? FGroups[size_t(Index)].get() : nullptr;
}

TObjDefItem* TQXObjectDefault::FindItem(const std::string& Name) const {
  for (const auto& g : FGroups)
    if (SameText(g->GroupName, Name)) return g.get();
  return nullptr;
}

TObjDefItem* TQXObjectDefault::AddGroup(const std::string& Name) {
  auto g = std::make_unique<TObjDefItem>();
  g->GroupName = Name;
  FGroups.push_back(std::move(g));
  Changed();
  return FGroups.back().get();
}

bool TQXObjectDefault::DeleteGroup(const std::string& Name) {
  auto it = std::find_if(FGroups.begin(), FGroups.end(), [&](const auto& g) { return SameText(g->GroupName, Name); });
  if (it == FGroups.end()) return false;
  FGroups.erase(it);
  Changed();
  return true;
}

void TQXObjectDefault::RecordComponent(const std::string& GroupName, const std::string& ClassName,
                                       TComponent* Component) {
  TObjDefItem* g = FindItem(GroupName);
  // An unknown group is not created here. RecordSelection gets its name from
  // GetObjectDefaultGroup, which makes a first group when there is none.
  if (!g || !Component) return;
  g->RecordComponent(ClassName, Component);
  Changed();
}

void TQXObjectDefault::RemoveComponent(const std::string& GroupName, const std::string& ClassName) {
  TObjDefItem* g = FindItem(GroupName);
  // The store is written only if something was really removed.
  if (g && g->RemoveComponent(ClassName)) Changed();
}

void TQXObjectDefault::RemoveProperty(const std::string& GroupName, const std::string& ClassName,
                                      const std::string& PropName) {
  TObjDefItem* g = FindItem(GroupName);
  TcomponentItem* c = g ? g->FindComponentItem(ClassName) : nullptr;
  if (c && c->RemoveProperty(PropName)) Changed();
}

// Each change goes to the store at once. If the write fails, Save throws, but the change stays in
// memory with FModified set, so the next change or SaveIfModified tries again.
void TQXObjectDefault::Changed() {
  FModified = true;
  SaveIfModified("");
}

// Writes the group count, the current group's name, then each group with its components and their
// properties. With no groups the block is just the count 0, and LoadFromStream stops after it as
// well. The two methods must change together.
void TQXObjectDefault::SaveToStream(TStream* S) const {
  using namespace qxfw;
  StreamWriteInteger(S, GroupCount());
  if (FGroups.empty()) return;
  StreamWriteString(S, CurrentGroup);
  for (const auto& g : FGroups) {
    StreamWriteString(S, g->GroupName);
    StreamWriteInteger(S, int32_t(g->Items.size()));
    for (const auto& [cls, item] : g->Items) {
      StreamWriteString(S, item->ClassName);
      StreamWriteBoolean(S, item->Enabled != 0);
      StreamWriteInteger(S, int32_t(item->PropItems.size()));
      for (const auto& [name, p] : item->PropItems) {
        // Written here and again inside the record, as for sub-items; LoadFromStream drops the
        // first one.
        StreamWriteBoolean(S, p->IsClass != 0);
        p->SaveToStream(S);
      }
      StreamWriteStream(S, &item->Data);
    }
  }
}

// Adds the groups it reads behind those already held, so an owner that wants to replace them must
// call Clear first.
void TQXObjectDefault::LoadFromStream(TStream* S) {
  using namespace qxfw;
  int32_t groups = StreamReadInteger(S);
  if (groups <= 0) return;
  CurrentGroup = StreamReadString(S);
  for (int32_t gi = 0; gi < groups; ++gi) {
    auto g = std::make_unique<TObjDefItem>();
    g->GroupName = StreamReadString(S);
    int32_t items = StreamReadInteger(S);
    CheckCount(items);
    for (int32_t ii = 0; ii < items; ++ii) {
      auto item = std::make_unique<TcomponentItem>();
      item->ClassName = StreamReadString(S);
      item->Enabled = StreamReadBoolean(S);
      int32_t props = StreamReadInteger(S);
      CheckCount(props);
      for (int32_t pi = 0; pi < props; ++pi) {
        StreamReadBoolean(S);
        auto p = std::make_unique<TPropItem>();
        p->LoadFromStream(S);
        std::string name = p->PropName;
        item->PropItems.emplace_back(name, std::move(p));
      }
      StreamReadStream(S, &item->Data);
      std::string cls = item->ClassName;
      g->Items.emplace_back(cls, std::move(item));
    }
    // A group joins the list only when it has been read in full. If the data breaks off in the
    // third group, the first two are kept and the third is dropped.
    FGroups.push_back(std::move(g));
  }
}

namespace {
std::string StoreOf(const std::string& File) { return File.empty() ? qxfw::GetSystemStoreFile() : File; }
} // namespace

void TQXObjectDefault::Save(const std::string& StoreFile) {
  TMemoryStream s;
  SaveToStream(&s);
  // Writing left the position at the end; the block is to be stored from its beginning.
  s.SetPosition(0);
  if (!qxfw::WriteStoreStream(StoreOf(StoreFile), kBlockName, kBlockKind, &s))
    throw Exception("Cannot write " + std::string(kBlockName) + " to " + StoreOf(StoreFile));
  // Reached only after a successful write, so a failed one leaves the changes marked as unsaved.
  FModified = false;
}

void TQXObjectDefault::SaveIfModified(const std::string& StoreFile) {
  if (FModified) Save(StoreFile);
}

void TQXObjectDefault::Load(const std::string& StoreFile) {
  TMemoryStream s;
  std::string file = StoreOf(StoreFile);
  // A store without the block is not an error, and the groups in memory stay as they are.
  if (!qxfw::StoreNameExists(file, kBlockName, kBlockKind) || !qxfw::ReadStoreStream(file, kBlockName, kBlockKind, &s))
    return;
  s.SetPosition(0);
  try {
    LoadFromStream(&s);
  } catch (const std::exception&) {
    // A cut or damaged block: the groups read before the damage stay.
  }
}

// Empties the memory only. It does not go through Changed, so the stored block is left alone.
void TQXObjectDefault::Clear() {
  FGroups.clear();
  CurrentGroup.clear();
  FModified = false;
  FEnabled = false;
}

TQXObjectDefault& ObjectDefault() {
  static TQXObjectDefault d;
  return d;
}

bool IsObjectDefaultEnabled() { return ObjectDefault().Enabled(); }

// With no groups yet, this makes one, and AddGroup saves it at once. CurrentGroup is not set here;
// GetCurrentItem falls back to the first group.
std::string GetObjectDefaultGroup() {
  TQXObjectDefault& d = ObjectDefault();
  if (d.GroupCount() == 0) d.AddGroup("ObjDef1");
  return d.GetCurrentGroupName();
}

void LoadObjectDefaults(const std::string& StoreFile) { ObjectDefault().Load(StoreFile); }

// Components are recorded one after another into the current group. If two of the same class are
// selected, the later one's values replace the earlier one's.
void RecordSelection(const std::vector<TComponent*>& Selection) {
  for (TComponent* c : Selection)
    if (c) ObjectDefault().RecordComponent(GetObjectDefaultGroup(), c->ClassName(), c);
}

namespace {
// Counts the ApplyObjectDefaults calls in progress, since setting a property may lead to another
// call. Just the outermost one sets and clears the component states.
int gApplyDepth = 0;
} // namespace

// Gives a component the values recorded for its class in the current group. It does so only in the
// design or move state, with defaults switched on and the class record enabled; otherwise it
// returns false and changes nothing. True means that a record was found, even if none of its
// properties were applied.
bool ApplyObjectDefaults(TComponent* Component) {
  uint8_t state = qxfw::GetSystemState();
  if (!Component || (state != qxfw::ssDesign && state != qxfw::ssMove) || !IsObjectDefaultEnabled()) return false;
  TObjDefItem* g = ObjectDefault().GetCurrentItem();
  TcomponentItem* item = g ? g->FindComponentItem(Component->ClassName()) : nullptr;
  if (!item || !item->Enabled) return false;
  // The component reads as from a stream, once: a nested call keeps the
  // states the outer one set.
  const bool outer = gApplyDepth == 0;
  // A component that is already being loaded must keep these states afterwards, so each is removed
  // only if it was added here.
  const bool wasLoading = Component->ComponentState().Contains(csLoading);
  const bool wasReading = Component->ComponentState().Contains(csReading);
  // A reference to the shared flag, so the assignments below change it for the designer too. The
  // old value is kept for restore.
  bool& applying = qxforms::DesignerPasting();
  const bool wasApplying = applying;
  // Runs on the normal path and on the exception path. Without it, a value that can't be set would
  // leave the component in its loading state and the flag and the depth wrong for later calls.
  auto restore = [&] {
    --gApplyDepth;
    applying = wasApplying;
    if (!outer) return;
    if (!wasLoading) Component->ExcludeState(csLoading);
    if (!wasReading) Component->ExcludeState(csReading);
  };
  ++gApplyDepth;
  if (outer) {
    Component->IncludeState(csLoading);
    Component->IncludeState(csReading);
  }
  applying = true;
  try {
    for (const auto& [name, p] : item->PropItems) {
      PPropInfo pi = GetPropInfo(Component, name);
      // Three things must hold: the provider accepted the property when it was recorded, the class
      // still has it, and it can be written.
      if (p->Applied && pi && pi->HasSetter) ApplyItem(Component, pi, *p);
    }
  } catch (...) {
    restore();
    throw;
  }
  // The states are back to normal before the additional data is loaded and the designer is told.
  restore();
  if (auto* form = dynamic_cast<qxforms::TQXCustomForm*>(Component->Owner())) {
    // The same record serves many components, and the last use left the position further on.
    item->Data.SetPosition(0);
    qxforms::LoadAdditionalComponent(form->StoreName(), form->Kind(), Component->Name(), &item->Data);
    if (IDesignerHook* designer = form->Designer()) designer->Modified();
  }
  return true;
}

namespace {

// The family's classes and the recorded properties they do not apply.
const struct {
  // Classes in one row share a single provider, as TQXPanel and TQXScreenPanel do.
  std::vector<const char*> Classes;
  // Mostly what belongs to the single component, such as its position, caption or data field.
  // These are recorded but marked as not applied: a new TQXLabel gets the recorded font but not
  // the recorded Caption.
  std::vector<std::string> NotApplied;
} kProviders[] = {
    {{"TQXLabel"},
     {"Align", "Caption", "DataSet", "DataField", "FocusControl", "Hint", "Left", "PopupMenu", "Top", "Tag"}},
    {{"TQXImage"}, {"Align", "DataSet", "DataField", "Left", "PopupMenu", "Tag", "Top", "Hint"}},
    {{"TQXPanel", "TQXScreenPanel"}, {"Align", "Caption", "HelpContext", "Hint", "TabOrder", "Left", "Top", "Tag"}},
    {{"TQXBevel"}, {"Align", "Left", "Top", "Tag"}},
    {{"TQXMultiPage"},
     {"ActivePage", "Align", "HelpContext", "Hint", "Left", "PageChanged", "PageChanging", "Tag", "Top", "TabOrder"}},
    {{"TQXButton"},
     {"Cancel", "Caption", "Default", "HelpContext", "Hint", "Kind", "Left", "PopupMenu", "TabOrder", "QXShortCut",
      "Warning", "Tag", "Top"}},
    {{"TQXSpeedButton"}, {"Caption", "Hint", "GroupIndex", "Left", "QXShortCut", "Warning", "Tag", "Top"}},
    {{"TQXMainMenu"}, {"Tag"}},
    {{"TQXPopupMenu"}, {"Tag", "HelpContext"}},
    {{"TQXEdit"}, {"Caption",  "DataField",   "DataSet", "Default",  "DownBtnFun", "Editor",  "Encode",
                   "Exp",      "HelpContext", "Hint",    "Left",     "MemVar",     "Out",     "Pict",
                   "TabOrder", "Tag",         "Text",    "UpBtnFun", "Top",        "Warning", "When"}},
    {{"TQXMemo"},
     {"Align", "DataField", "DataSet", "HelpContext", "Hint", "Init", "PopupMenu", "ShortCut", "TabOrder", "Tag",
      "Top"}},
    {{"TQXGrid"}, {"Align", "DataSet", "HelpContext", "Init", "Left", "Out", "TabOrder", "Top"}},
    {{"TQXField"},
     {"DataField", "DataSet", "Default", "Editor", "Exp", "Hint", "Init", "Out", "Painting", "Pict", "Tag", "Valid",
      "Warning", "When"}},
    {{"TQXOption"},
     {"Align", "Caption", "DataField", "DataSet", "HelpContext", "Hint", "Init", "Left", "Out", "TabOrder", "Tag",
      "Top", "When"}},
    {{"TQXCheck"},
     {"Caption", "DataField", "DataSet", "HelpContext", "Hint", "Left", "PopupMenu", "TabOrder", "Tag", "Top"}},
    {{"TQXCombo"},
     {"DataField", "DataSet", "HelpContext", "Hint", "Init", "Left", "Out", "PopupMenu", "TabOrder", "Tag", "Top",
      "When"}},
    {{"TQXList"},
     {"DataField", "DataSet", "HelpContext", "Hint", "Init", "Left", "Out", "PopupMenu", "ShortCut", "TabOrder", "Tag",
      "Top"}},
    {{"TQXMenuEdit"}, {"DataField", "DataSet", "HelpContext", "Hint", "Init", "Left", "Out", "TabOrder", "Tag", "Top"}},
    {{"TQXNavigator"},
     {"Align",
      "CancelShortCut",
      "DataSet",
      "DeleteShortCut",
      "EditShortCut",
      "FieldList",
      "FirstShortCut",
      "FormCloseShortCut",
      "HelpContext",
      "Hint",
      "InsertShortCut",
      "LastshortCut",
      "Left",
      "NextShortCut",
      "PopupMenu",
      "PostShortCut",
      "PriorShortCut",
      "QueryShortCut",
      "RefreshShortCut",
      "SeekShortCut",
      "TabOrder",
      "Tag",
      "Top"}},
    {{"TQXBatchMove"},
     {"AfterMacro", "AppendMacro", "BeforeMacro", "DestinationTable", "EditMode", "HelpContext", "Hint", "KeyMacro",
      "Left", "ReplaceMacro", "SourceTable", "StructureTable", "Tag", "Top", "When", "WhenMacro"}},
    {{"TQXLookupList"},
     {"Align", "DataSet", "HelpContext", "Hint", "Init", "Left", "LookupDisplay", "LookupField", "Out", "PopupMenu",
      "Range", "ShortCut", "Taborder", "Top", "Tag"}},
    {{"TQXCheckBox"}, {"HelpContext", "Hint", "Left", "Tag", "Top"}},
    {{"TQXFileSel"},
     {"ClkCancelBtn", "ClkHelpBtn", "ClkOkBtn", "HelpContext", "Hint", "Init", "Left", "Out", "ShortCut", "Tag",
      "Top"}},
    {{"TQXEditorPanel"}, {"HelpContext", "Hint", "Init", "Left", "Out", "ShortCut", "TabOrder", "Tag", "Top"}},
    {{"TQXCalendar"}, {"Fun", "HelpContext", "Hint", "Left", "Tag", "Top"}},
    {{"TQXClock"}, {"HelpContext", "Hint", "Left", "Tag", "Top"}},
    {{"TQXMedia"},
     {"DataField", "DataSet", "HelpContext", "Hint", "Left", "PopupMenu", "ShortCut", "TabOrder", "Tag", "Top"}},
    {{"TQXTimer"}, {"Fun", "Tag"}},
    {{"TQXShape"}, {"Hint", "Left", "Tag", "Top"}},
    {{"TQXGauge"}, {"Align", "Hint", "Left", "Tag", "Top"}},
    {{"TQXTranLang"}, {"Tag"}},
    {{"TQXComPort"}, {"ArriveObj", "EmptyObj", "Tag", "TimeOutObj"}},
};

// Passed to RegisterStartUpProc, so the store is read when the start-up procedures run and not
// during static initialization.
void LoadAtStartUp() { LoadObjectDefaults(""); }

void ToggleEnabled(TObject*) { ObjectDefault().SetEnabled(!ObjectDefault().Enabled()); }

// The designer's selection of the first visible designed form.
void RecordFromDesigner(TObject*) {
  // If no designed form is visible, or it has no designer, the command does nothing.
  auto* form = dynamic_cast<qxforms::TQXCustomForm*>(qxfw::FindVisibleDesignedForm());
  qxfw::TRTIDesigner* designer = form ? qxfw::DesignerOf(form) : nullptr;
  if (!designer) return;
  // The list is made with false so that it does not own its entries; otherwise the selected
  // components would be freed with it.
  TComponentList list(false);
  designer->GetSelections(&list);
  std::vector<TComponent*> selection;
  for (int i = 0; i < list.Count(); ++i) selection.push_back(list.Items(i));
  RecordSelection(selection);
}

// Its single object registers the providers, the start-up load and the two menu commands during
// static initialization. That object must stay below kProviders, because globals in a file are
// built from top to bottom and the constructor walks the table.
struct TRegistrar {
  TRegistrar() {
    for (const auto& row : kProviders) {
      // One provider is made for each row and shared by its classes.
      auto provider = std::make_shared<const TQXDefProp>(row.NotApplied);
      for (const char* cls : row.Classes) RegisterDefPropProvider(cls, provider);
    }
    qxfw::RegisterStartUpProc(&LoadAtStartUp);
    qxfw::RegisterMenuCommand("menuEditSaveToObjDef", "Add to &ObjDef", &RecordFromDesigner);
    // SetEnabled looks the item up by this same name to set its check mark and caption, so the two
    // must match.
    qxfw::RegisterMenuCommand("menuEditEnableObjDef", "&Enable Object Default", &ToggleEnabled);
  }
} registrar;

} // namespace
} // namespace qxinsp
