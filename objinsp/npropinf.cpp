// Property setting information: building, finding, listing for the inspector,
// the store record and the INI exchange.
#include "objinsp/npropinf.h"

#include <algorithm>

#include "forms/nvirprop.h"
#include "qx/fileio.h"
#include "qxfw/cinis.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxproputils.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"

namespace qxinsp {

namespace {

// Remembers, for component classes and property types, which properties are shown, in what order
// and under what alias, plus the aliases of listed values. A query goes to one shared
// TPropertySettingInfo, loading it first if needed, and finds an entry by type key and reference
// path. A missing class entry is built from live property editors, and its Init adds entries for
// sub-properties and value lists as well. ListProperties then lays the entry over the inspector's
// editors. The whole set travels to and from a store record or an INI file, whose reading and
// writing code must stay in step.
constexpr const char* kRecordName = "PropertySettingInfo";
constexpr char kRecordKind = 'S';
constexpr const char* kHeader = "Property Setting Information";
constexpr const char* kVersionText = "03/02/1998";
// Must name the same day as kVersionText: a load compares the parsed text with this number, so
// changing one alone would make each freshly saved record count as old. Here "03/02/1998" parses
// to 1998 * 10000 + 3 * 100 + 2 = 19980302. Aliases of types are present in records from this date
// on.
constexpr int kVersionDate = 19980302;
// First record date that carries the ShowSetOnly flag. A record dated 02/20/1998 (19980220)
// therefore has the flag but no type alias, since that came with kVersionDate.
constexpr int kShowSetOnlyDate = 19980218;

struct TUnitState {
  // Created on first access by PropertySettingInfo(), so it can exist while Loaded is still false.
  std::unique_ptr<TPropertySettingInfo> Info;
  // Default store file for loads and saves that name none; empty means the current store file.
  std::string FileName;
  // Set once a load or an import has finished. While it is false, queries try to load first, and
  // saving and exporting do nothing.
  bool Loaded = false;
};
// A function-local static is built on first use, so code running during static initialisation can
// reach the state whatever the order of the translation units.
TUnitState& Unit() {
  static TUnitState s;
  return s;
}

void Raise(const char* Text) { throw Exception(Text); }

// "MM/DD/YYYY" to yyyymmdd; 0 when it is not such a date.
int ParseVersionDate(const std::string& Text) {
  int m = 0, d = 0, y = 0;
  char tail = 0;
  // The extra %c catches trailing text: "03/02/1998x" converts four items and is refused, while
  // exactly three means that nothing follows the year. An empty text also fails here and gives 0.
  if (std::sscanf(Text.c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) != 3) return 0;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1) return 0;
  return y * 10000 + m * 100 + d;
}

// Null when there is no editor or it has no property info, so callers must test the result before
// they use the type.
PTypeInfo EditorType(const TPropertyEditor* E) {
  PPropInfo P = E ? E->GetPropInfo() : nullptr;
  return P ? P->PropType() : nullptr;
}

// The component a row stands for: the first inspected component (the first
// of a virtual object's selection).
TComponent* NodeComponent(PItemRec Node) {
  while (Node && Node->Parent) Node = Node->Parent;
  // The loop has climbed to the topmost row, because the editor of a sub-property works on the
  // inner object, not on the component that references are built from.
  if (!Node || !Node->Editor || Node->Editor->PropCount() == 0) return nullptr;
  TPersistent* p = Node->Editor->GetComponent(0);
  if (auto* v = dynamic_cast<qxforms::TVirtualObject*>(p))
    return v->Components().empty() ? nullptr : v->Components()[0];
  return dynamic_cast<TComponent*>(p);
}

// The row's path below the component: ".Font.Style".
std::string NodePath(PItemRec Node) {
  // Climbs from the row to the top and puts each name in front: for Style below Font, path is
  // first ".Style" and then ".Font.Style".
  std::string path;
  for (; Node; Node = Node->Parent) path = "." + (Node->Editor ? Node->Editor->GetName() : std::string()) + path;
  return path;
}

// Gives "Class::Unit", the same form as TCommonTypeInfo::TypeKey(). Find and RemoveReferences rely
// on the two being equal to match entries and references.
std::string ClassPrefix(TComponent* C) { return C ? C->ClassName() + "::" + C->UnitName() : std::string(); }

// The editor's name as the setting knows it: a set element by its display name.
std::string EditorKeyName(TPropertyEditor* E) {
  // For a set type the property info names the set itself, which would give its elements one
  // shared name; the display name keeps them apart.
  PTypeInfo t = EditorType(E);
  if (t && t->Kind == tkSet) return E->GetName();
  PPropInfo p = E->GetPropInfo();
  return p ? p->Name : E->GetName();
}

// Component takes precedence over Node. A component's editors are sorted by name ignoring case,
// whereas sub-properties keep the order in which the editor reports them. If an editor throws, the
// list comes back empty rather than half filled.
void CollectEditors(TComponent* Component, PItemRec Node, std::vector<TPropertyEditorPtr>& Out) {
  Out.clear();
  try {
    if (Component) {
      GetComponentProperties({Component}, tkAny, [&](TPropertyEditorPtr E) { Out.push_back(std::move(E)); });
      std::stable_sort(Out.begin(), Out.end(), [](const TPropertyEditorPtr& a, const TPropertyEditorPtr& b) {
        return CompareText(a->GetName(), b->GetName()) < 0;
      });
    } else if (Node && Node->Editor) {
      Node->Editor->GetProperties([&](TPropertyEditorPtr E) { Out.push_back(std::move(E)); });
    }
  } catch (const std::exception&) { Out.clear(); }
}

// The virtual properties offered for a component (Node null) or below a row.
TPropList VirtualEditors(const std::vector<TComponent*>& Selection, PItemRec Node) {
  TPropList list;
  if (Selection.empty() || !Selection[0]) return list;
  if (!Node) {
    qxforms::GetVirtualPropertyEditors(Selection, nullptr, "", list);
    return list;
  }
  PTypeInfo t = EditorType(Node->Editor);
  // Below a row, virtual properties exist for class types alone; rows of other types get an empty
  // list.
  if (!t || t->Kind != tkClass) return list;
  qxforms::GetVirtualPropertyEditors(Selection, t->ClassType, NodePath(Node), list);
  return list;
}

int32_t ReadIniInt(qxfw::TNewIniFile* Ini, const std::string& Sec, const std::string& Key, int32_t Def) {
  return Ini->ReadInteger(Sec, Key, Def);
}

} // namespace

// ---- Rows ----

std::string NodeReference(PItemRec Node) {
  // Identifies one place where a type is used, such as "TLabel::Unit1.Font" for the Font row of a
  // TLabel. A null row gives the empty reference, which stands for the component itself.
  if (!Node) return {};
  return ClassPrefix(NodeComponent(Node)) + NodePath(Node);
}

std::string NodeTypeKey(PItemRec Node) {
  PTypeInfo t = Node ? EditorType(Node->Editor) : nullptr;
  if (!t) return {};
  if (t->Kind == tkClass && t->ClassType) return t->ClassType->ClassName() + "::" + t->ClassType->UnitName();
  // A type that is not a class has no unit, but the "::" stays, so that "TColor::" equals the
  // TypeKey() of an entry with an empty UnitName.
  return t->Name + "::";
}

// ---- TCommonTypeInfo ----

std::string TCommonTypeInfo::TypeKey() const { return TypeName + "::" + UnitName; }

bool TCommonTypeInfo::HasReference(const std::string& Ref) const {
  return std::any_of(References.begin(), References.end(), [&](const std::string& r) { return SameText(r, Ref); });
}

// Removes the first match alone. That is enough for references merged by TCommonTypeInfoList::Add,
// which checks for duplicates before adding.
void TCommonTypeInfo::RemoveReference(const std::string& Ref) {
  auto it = std::find_if(References.begin(), References.end(), [&](const std::string& r) { return SameText(r, Ref); });
  if (it != References.end()) References.erase(it);
}

// With a Node the entry describes the row's property type and Component is ignored; without one it
// describes the component's class. Passing neither, or a row without type information, raises,
// which Add turns into a null result.
void TCommonTypeInfo::Init(TComponent* Component, PItemRec Node) {
  References.clear();
  if (Node) {
    PTypeInfo t = EditorType(Node->Editor);
    if (!t) Raise("Null Input when initialize TCommonTypeInfo");
    References.push_back(NodeReference(Node));
    TypeName = t->Kind == tkClass && t->ClassType ? t->ClassType->ClassName() : t->Name;
    UnitName = t->Kind == tkClass && t->ClassType ? t->ClassType->UnitName() : std::string();
  } else {
    if (!Component) Raise("Null Input when initialize TCommonTypeInfo");
    // The empty reference marks an entry for the component itself; Find looks it up with the same
    // empty text.
    References.push_back("");
    TypeName = Component->ClassName();
    UnitName = Component->UnitName();
  }
  Alias = TypeName;
}

bool TCommonTypeInfo::SameAs(const TCommonTypeInfo* Other) const {
  return Other && SameText(TypeName, Other->TypeName) && SameText(UnitName, Other->UnitName);
}

void TCommonTypeInfo::SaveToStream(TStream* S) const {
  using namespace qxfw;
  StreamWriteString(S, TypeName);
  std::string a = Trim(Alias);
  // An alias equal to the type name, ignoring case, is stored as empty, and the load puts the type
  // name back. The fields have no tags in the stream, so their order here must match
  // LoadFromStream.
  StreamWriteString(S, SameText(a, TypeName) ? std::string() : a);
  StreamWriteString(S, UnitName);
  StreamWriteInteger(S, GroupCount);
  StreamWriteInteger(S, int32_t(References.size()));
  for (const std::string& r : References) StreamWriteString(S, r);
}

void TCommonTypeInfo::LoadFromStream(TStream* S, int State, int Date) {
  using namespace qxfw;
  TypeName = StreamReadString(S);
  // Headerless records (State 2) and those dated before kVersionDate have no alias field. Reading
  // one anyway would take the unit name as the alias and shift all that follows.
  Alias = State != 2 && Date >= kVersionDate ? StreamReadString(S) : std::string();
  if (Alias.empty()) Alias = TypeName;
  UnitName = StreamReadString(S);
  GroupCount = StreamReadInteger(S);
  int32_t n = StreamReadInteger(S);
  if (n < 0) Raise("Invalid reference count");
  References.clear();
  for (int32_t i = 0; i < n; ++i) References.push_back(StreamReadString(S));
}

void TCommonTypeInfo::ExportToIni(qxfw::TNewIniFile* Ini, int) const {
  // The ordinal keeps entries of one type key in separate sections, such as "Class-0-TFont" and
  // "Class-1-TFont". TCommonTypeInfoList::ExportToIni must set Ordinal before this runs, and the
  // derived classes rebuild the same section name for their own keys.
  std::string sec = FOwner->Prefix() + std::to_string(Ordinal) + "-" + TypeName;
  std::string a = Trim(Alias);
  // Fields of the entry itself start with '-', which is how the import tells them from the
  // property names or values in the same section.
  Ini->WriteString(sec, "-AliasName", SameText(a, TypeName) ? std::string() : a);
  Ini->WriteString(sec, "-UnitName", UnitName);
  Ini->WriteInteger(sec, "-GroupCount", GroupCount);
  Ini->WriteInteger(sec, "-RefCount", int32_t(References.size()));
  for (size_t i = 0; i < References.size(); ++i) Ini->WriteString(sec, "-Ref" + std::to_string(i), References[i]);
}

void TCommonTypeInfo::ImportFromIni(qxfw::TNewIniFile* Ini, const std::string& Section) {
  // Cuts off the prefix and then the ordinal: "Class-1-TFont" leaves "1-TFont" and then "TFont".
  // The min() keeps substr from throwing when the section name is shorter than the prefix.
  std::string rest = Section.substr(std::min(Section.size(), FOwner->Prefix().size()));
  size_t dash = rest.find('-');
  TypeName = dash == std::string::npos ? rest : rest.substr(dash + 1);
  Alias = Ini->ReadString(Section, "-AliasName", "");
  if (Alias.empty()) Alias = TypeName;
  UnitName = Ini->ReadString(Section, "-UnitName", "");
  GroupCount = ReadIniInt(Ini, Section, "-GroupCount", 0);
  int32_t n = ReadIniInt(Ini, Section, "-RefCount", 0);
  References.clear();
  std::vector<std::string> keys;
  Ini->ReadSection(Section, keys);
  for (int32_t i = 0; i < n; ++i) {
    std::string key = "-Ref" + std::to_string(i);
    // An empty reference is valid, as it means the component itself, so a default of "" could not
    // show that a key is absent. The key list is searched instead, and gaps in the numbering are
    // skipped.
    bool present = std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameText(k, key); });
    if (present) References.push_back(Ini->ReadString(Section, key, ""));
  }
}

// ---- TClassSettingInfo ----

int TClassSettingInfo::IndexOfProp(const std::string& Name) const {
  for (size_t i = 0; i < Props.size(); ++i)
    if (SameText(Props[i]->Name, Name)) return int(i);
  return -1;
}

TPropSettingInfo* TClassSettingInfo::FindProp(const std::string& Name) const {
  int i = IndexOfProp(Name);
  return i < 0 ? nullptr : Props[size_t(i)].get();
}

// To is the index the property has after the move: in A, B, C, D, moving 0 to 2 first leaves B, C,
// D and then gives B, C, A, D. Indexes out of range and moves onto itself change nothing.
void TClassSettingInfo::MoveProp(int From, int To) {
  if (From < 0 || From >= int(Props.size()) || To < 0 || To >= int(Props.size()) || From == To) return;
  auto p = std::move(Props[size_t(From)]);
  Props.erase(Props.begin() + From);
  Props.insert(Props.begin() + To, std::move(p));
}

// Rebuilds Props from the live editors and then descends into their sub-properties and value
// lists. The descent goes back through GetPropClassSetting to Add, so the shared list may grow
// before this entry itself is in it.
void TClassSettingInfo::Init(TComponent* Component, PItemRec Node) {
  if (!Component && !Node) Raise("Null input when init TClassSettingInfo");
  TCommonTypeInfo::Init(Component, Node);
  Source = Component ? static_cast<TObject*>(Component) : nullptr;
  IsComponent = Component ? 1 : 0;
  Props.clear();
  // The editors stay in the member Editors, since the temporary rows further down borrow raw
  // pointers to them.
  CollectEditors(Component, Component ? nullptr : Node, Editors);
  TComponent* inst = Component ? Component : NodeComponent(Node);
  auto addFromEditor = [&](TPropertyEditor* E) {
    auto p = std::make_unique<TPropSettingInfo>(this);
    PTypeInfo t = EditorType(E);
    p->Kind = t ? uint8_t(t->Kind) : 0;
    p->Name = EditorKeyName(E);
    p->Alias = E->GetName();
    if (t) {
      p->TypeName = t->Kind == tkClass && t->ClassType ? t->ClassType->ClassName() : t->Name;
      if (t->Kind == tkClass && t->ClassType) p->UnitName = t->ClassType->UnitName();
    }
    TPropertyAttributes a = E->GetAttributes();
    p->HasSubProp = a.Contains(paSubProperties);
    p->HasValueList = a.Contains(paValueList);
    Props.push_back(std::move(p));
  };
  // An entry without a unit name, such as one for a set type, takes its real editors as they are,
  // with no virtual properties.
  if (!UnitName.empty()) {
    TPropList virt = inst ? VirtualEditors({inst}, Component ? nullptr : Node) : TPropList{};
    // A virtual property replaces a real one of the same name. Removing the real editor first
    // prevents a double row and also keeps the last loop from making settings for its
    // sub-properties.
    std::erase_if(Editors, [&](const TPropertyEditorPtr& E) {
      return std::any_of(virt.begin(), virt.end(), [&](const auto& v) { return SameText(v.first, E->GetName()); });
    });
    for (auto& E : Editors) addFromEditor(E.get());
    for (auto& [name, editor] : virt) {
      auto p = std::make_unique<TPropSettingInfo>(this);
      p->Name = p->Alias = name;
      p->IsVirtual = 1;
      PTypeInfo t = EditorType(editor);
      p->Kind = t ? uint8_t(t->Kind) : 0;
      p->TypeName = t ? t->Name : std::string();
      p->HasValueList = editor->GetAttributes().Contains(paValueList);
      Props.push_back(std::move(p));
    }
  } else {
    for (auto& E : Editors) addFromEditor(E.get());
  }
  // Settings for the whole tree of sub-properties and every value list.
  for (auto& E : Editors) {
    // A temporary row makes the editor look like a child of Node, so that NodeReference yields the
    // full path. It lives on the stack for one pass, which suffices because entries keep texts
    // taken from a row and not the row itself.
    TItemRec temp;
    temp.Editor = E.get();
    temp.Parent = Node;
    temp.Level = Node ? uint8_t(Node->Level + 1) : 0;
    TPropertyAttributes a = E->GetAttributes();
    if (a.Contains(paSubProperties)) GetPropClassSetting(&temp);
    PTypeInfo t = EditorType(E.get());
    // Method properties get no value setting, even when their editor offers a list.
    if (a.Contains(paValueList) && t && t->Kind != tkMethod)
      PropertySettingInfo().ValueSettings.Find(nullptr, &temp, true);
  }
}

// Compares structure: the same properties in the same order, with equal kinds, types and
// capabilities. Alias, visibility and flags are left out, so an entry the user has customised
// still matches a freshly built one and Add keeps the customised one.
bool TClassSettingInfo::SameAs(const TCommonTypeInfo* Other) const {
  auto* o = dynamic_cast<const TClassSettingInfo*>(Other);
  if (!o || !TCommonTypeInfo::SameAs(o) || o->Props.size() != Props.size()) return false;
  for (size_t i = 0; i < Props.size(); ++i) {
    const TPropSettingInfo &a = *Props[i], &b = *o->Props[i];
    if (a.Name != b.Name || a.Kind != b.Kind || !SameText(a.TypeName, b.TypeName) ||
        !SameText(a.UnitName, b.UnitName) || a.HasSubProp != b.HasSubProp || a.HasValueList != b.HasValueList)
      return false;
  }
  return true;
}

void TClassSettingInfo::SaveToStream(TStream* S) const {
  using namespace qxfw;
  TCommonTypeInfo::SaveToStream(S);
  StreamWriteBoolean(S, IsComponent != 0);
  StreamWriteString(S, Title);
  StreamWriteString(S, Remark);
  StreamWriteInteger(S, int32_t(Props.size()));
  for (const auto& p : Props) {
    StreamWriteString(S, p->Name);
    StreamWriteString(S, p->TypeName);
    StreamWriteString(S, p->UnitName);
    StreamWriteInteger(S, p->Kind);
    StreamWriteBoolean(S, p->Visible != 0);
    StreamWriteString(S, p->Alias);
    // Packs two 16-bit flags into one integer, PageFlag low and MoveFlag high: PageFlag 2 with
    // MoveFlag 1 gives 0x10002, or 65538. ListProperties passes the flags on in the same layout.
    StreamWriteInteger(S, int32_t(uint32_t(p->PageFlag) | (uint32_t(p->MoveFlag) << 16)));
    StreamWriteBoolean(S, p->HasSubProp != 0);
    StreamWriteBoolean(S, p->HasValueList != 0);
    StreamWriteBoolean(S, p->IsVirtual != 0);
    // The empty alias has been written as it is; the property in memory now takes its name as
    // alias, just as a load would fill it in.
    if (p->Alias.empty()) p->Alias = p->Name;
  }
}

void TClassSettingInfo::LoadFromStream(TStream* S, int State, int Date) {
  using namespace qxfw;
  TCommonTypeInfo::LoadFromStream(S, State, Date);
  IsComponent = StreamReadBoolean(S);
  Title = StreamReadString(S);
  Remark = StreamReadString(S);
  int32_t n = StreamReadInteger(S);
  // A negative count means the stream is damaged. Raising makes the list loader stop there, since
  // the entries that follow can't be located.
  if (n < 0) Raise("Invalid property count");
  Props.clear();
  for (int32_t i = 0; i < n; ++i) {
    auto p = std::make_unique<TPropSettingInfo>(this);
    p->Name = StreamReadString(S);
    p->TypeName = StreamReadString(S);
    p->UnitName = StreamReadString(S);
    p->Kind = uint8_t(StreamReadInteger(S));
    p->Visible = StreamReadBoolean(S);
    p->Alias = StreamReadString(S);
    uint32_t flags = uint32_t(StreamReadInteger(S));
    p->PageFlag = uint16_t(flags & 0xFFFF);
    p->MoveFlag = uint16_t(flags >> 16);
    p->HasSubProp = StreamReadBoolean(S);
    p->HasValueList = StreamReadBoolean(S);
    p->IsVirtual = StreamReadBoolean(S);
    if (p->Alias.empty()) p->Alias = p->Name;
    Props.push_back(std::move(p));
  }
}

void TClassSettingInfo::ExportToIni(qxfw::TNewIniFile* Ini, int Index) const {
  TCommonTypeInfo::ExportToIni(Ini, Index);
  std::string sec = FOwner->Prefix() + std::to_string(Ordinal) + "-" + TypeName;
  Ini->WriteInteger(sec, "-IsComponent", IsComponent ? 1 : 0);
  Ini->WriteString(sec, "-Title", Title);
  Ini->WriteString(sec, "-Remark", Remark);
  auto b = [](uint8_t v) { return std::string(v ? "1" : "0"); };
  // Each property takes two keys: "-Prop-" plus its name for what the type dictates, and the bare
  // name for what the user sets. The import finds properties by the bare names, so both lines are
  // needed for a full round trip.
  for (const auto& p : Props)
    Ini->WriteString(sec, "-Prop-" + p->Name,
                     "TypeName:" + p->TypeName + ",UnitName:" + p->UnitName + ",Kind:" + std::to_string(p->Kind) +
                         ",HasSubProp:" + b(p->HasSubProp) + ",HasValueList:" + b(p->HasValueList) +
                         ",IsVirtual:" + b(p->IsVirtual));
  for (const auto& p : Props)
    Ini->WriteString(sec, p->Name,
                     "Alias:" + p->Alias + ", Visible:" + b(p->Visible) + ", Flag:" + std::to_string(p->PageFlag) +
                         ", Moved:" + std::to_string(p->MoveFlag));
}

void TClassSettingInfo::ImportFromIni(qxfw::TNewIniFile* Ini, const std::string& Section) {
  TCommonTypeInfo::ImportFromIni(Ini, Section);
  IsComponent = ReadIniInt(Ini, Section, "-IsComponent", 0) ? 1 : 0;
  Title = Ini->ReadString(Section, "-Title", "");
  Remark = Ini->ReadString(Section, "-Remark", "");
  Props.clear();
  std::vector<std::string> keys;
  Ini->ReadSection(Section, keys);
  for (const std::string& name : keys) {
    // Skips the entry's own fields and the "-Prop-" lines; the latter are read together with their
    // bare name below.
    if (name.empty() || name[0] == '-') continue;
    auto p = std::make_unique<TPropSettingInfo>(this);
    p->Name = name;
    bool ok = true;
    for (const std::string& text :
         {Ini->ReadString(Section, "-Prop-" + name, ""), Ini->ReadString(Section, name, "")}) {
      size_t start = 0;
      // Splits "Alias:Size, Visible:1, Flag:0, Moved:0" at the commas and each item at its first
      // colon, trimming both halves. The start position moves on before an item without a colon is
      // skipped, and it goes past the end after the last item, so the loop ends for empty text
      // too.
      while (ok && start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        std::string key = Trim(item.substr(0, colon)), value = Trim(item.substr(colon + 1));
        auto num = [&](auto& field) {
          char* end = nullptr;
          long v = std::strtol(value.c_str(), &end, 10);
          // An empty number or one with trailing text, such as "1x", stops the parsing and drops
          // this property alone; the other properties of the section are still read.
          if (value.empty() || *end)
            ok = false;
          else
            field = static_cast<std::remove_reference_t<decltype(field)>>(v);
        };
        if (key == "TypeName")
          p->TypeName = value;
        else if (key == "UnitName")
          p->UnitName = value;
        else if (key == "Kind")
          num(p->Kind);
        else if (key == "HasSubProp")
          num(p->HasSubProp);
        else if (key == "HasValueList")
          num(p->HasValueList);
        else if (key == "IsVirtual")
          num(p->IsVirtual);
        else if (key == "Alias")
          p->Alias = value;
        else if (key == "Visible")
          num(p->Visible);
        else if (key == "Flag")
          num(p->PageFlag);
        else if (key == "Moved")
          num(p->MoveFlag);
      }
    }
    if (!ok) continue;
    if (p->Alias.empty()) p->Alias = p->Name;
    Props.push_back(std::move(p));
  }
}

// ---- TValuesSettingInfo ----

void TValuesSettingInfo::AddValue(const std::string& Value, const std::string& Alias) {
  std::string v = Trim(Value), a = Trim(Alias);
  if (v.empty()) return;
  Values.push_back(v);
  Aliases.push_back(a.empty() ? v : a);
}

void TValuesSettingInfo::Init(TComponent* Component, PItemRec Node) {
  TCommonTypeInfo::Init(Component, Node);
  Values.clear();
  Aliases.clear();
  ShowSetOnly = 0;
  // The values come from the live editor, so the entry holds what it offered at this moment. A
  // component or a row without a value list leaves both lists empty.
  if (Node && Node->Editor && Node->Editor->GetAttributes().Contains(paValueList))
    Node->Editor->GetValues([&](const std::string& v) { AddValue(v, v); });
}

bool TValuesSettingInfo::SameAs(const TCommonTypeInfo* Other) const {
  auto* o = dynamic_cast<const TValuesSettingInfo*>(Other);
  // The values must agree exactly and in order. Two properties of one type with different lists
  // therefore get separate entries, while their aliases may differ without splitting them.
  return o && TCommonTypeInfo::SameAs(o) && o->Values == Values;
}

void TValuesSettingInfo::SaveToStream(TStream* S) const {
  using namespace qxfw;
  TCommonTypeInfo::SaveToStream(S);
  StreamWriteBoolean(S, ShowSetOnly != 0);
  StreamWriteInteger(S, int32_t(Values.size()));
  for (size_t i = 0; i < Values.size(); ++i) {
    StreamWriteString(S, Values[i]);
    StreamWriteString(S, SameText(Aliases[i], Values[i]) ? std::string() : Aliases[i]);
  }
}

void TValuesSettingInfo::LoadFromStream(TStream* S, int State, int Date) {
  using namespace qxfw;
  TCommonTypeInfo::LoadFromStream(S, State, Date);
  // The flag exists in dated records from kShowSetOnlyDate on; for older or headerless ones it is
  // taken as off and nothing is read.
  ShowSetOnly = State != 2 && Date >= kShowSetOnlyDate ? StreamReadBoolean(S) : 0;
  int32_t n = StreamReadInteger(S);
  if (n < 0) Raise("Invalid value count");
  Values.clear();
  Aliases.clear();
  for (int32_t i = 0; i < n; ++i) {
    std::string v = StreamReadString(S);
    std::string a = StreamReadString(S);
    Values.push_back(v);
    Aliases.push_back(a.empty() ? v : a);
  }
}

void TValuesSettingInfo::ExportToIni(qxfw::TNewIniFile* Ini, int Index) const {
  TCommonTypeInfo::ExportToIni(Ini, Index);
  std::string sec = FOwner->Prefix() + std::to_string(Ordinal) + "-" + TypeName;
  Ini->WriteInteger(sec, "-ShowSetOnly", ShowSetOnly ? 1 : 0);
  for (size_t i = 0; i < Values.size(); ++i)
    Ini->WriteString(sec, Values[i], SameText(Aliases[i], Values[i]) ? std::string() : Aliases[i]);
}

void TValuesSettingInfo::ImportFromIni(qxfw::TNewIniFile* Ini, const std::string& Section) {
  TCommonTypeInfo::ImportFromIni(Ini, Section);
  ShowSetOnly = ReadIniInt(Ini, Section, "-ShowSetOnly", 0) ? 1 : 0;
  Values.clear();
  Aliases.clear();
  std::vector<std::string> keys;
  Ini->ReadSection(Section, keys);
  for (const std::string& k : keys)
    if (!k.empty() && k[0] != '-') AddValue(k, Ini->ReadString(Section, k, ""));
}

// ---- TCommonTypeInfoList ----

std::unique_ptr<TCommonTypeInfo> TCommonTypeInfoList::NewEntry() {
  // An entry's class is fixed by the list it belongs to. The query functions depend on this when
  // they static_cast the results of the class list and the value list.
  if (FClassEntries) return std::make_unique<TClassSettingInfo>(this);
  return std::make_unique<TValuesSettingInfo>(this);
}

// The type key alone isn't enough, as one type may have several entries with different contents;
// the reference picks the one used at that place.
TCommonTypeInfo* TCommonTypeInfoList::FindByKey(const std::string& Key, const std::string& Ref) const {
  for (const auto& e : FItems)
    if (SameText(e->TypeKey(), Key) && e->HasReference(Ref)) return e.get();
  return nullptr;
}

TCommonTypeInfo* TCommonTypeInfoList::Find(TComponent* Component, PItemRec Node, bool Make) {
  if (!Component && !Node) Raise("Null Input when FindCommonTypeInfo");
  // A virtual object stands for a selection of components, so the first of them supplies the
  // class.
  if (auto* v = dynamic_cast<qxforms::TVirtualObject*>(static_cast<TObject*>(Component)))
    Component = v->Components().empty() ? nullptr : v->Components()[0];
  std::string ref = Node ? NodeReference(Node) : std::string();
  std::string key = Node ? NodeTypeKey(Node) : (Component ? ClassPrefix(Component) : std::string());
  if (TCommonTypeInfo* e = FindByKey(key, ref)) return e;
  // Make decides between building a missing entry and returning null. With a row given, the
  // component is dropped so that the entry describes the row's type.
  return Make ? Add(Node ? nullptr : Component, Node) : nullptr;
}

TCommonTypeInfo* TCommonTypeInfoList::Add(TComponent* Component, PItemRec Node) {
  if (!Component && !Node) Raise("Null Input when AddCommonTypeInfo");
  try {
    auto entry = NewEntry();
    // Init runs before the list is searched because it can append nested entries to FItems; doing
    // so inside the loops below would invalidate their iterators.
    entry->Init(Node ? nullptr : Component, Node);
    std::string key = entry->TypeKey();
    int n = 0;
    for (const auto& e : FItems) {
      if (!SameText(e->TypeKey(), key)) continue;
      ++n;
      // An existing entry with the same structure gains the new references and is returned with
      // its user settings, and the new one is discarded. Otherwise n holds the number of entries
      // sharing the key: with one differing entry, n is 1 and both end up with GroupCount 2.
      if (e->SameAs(entry.get())) {
        for (const std::string& r : entry->References)
          if (!e->HasReference(r)) e->References.push_back(r);
        return e.get();
      }
    }
    for (const auto& e : FItems)
      if (SameText(e->TypeKey(), key)) e->GroupCount = n + 1;
    entry->GroupCount = n + 1;
    FItems.push_back(std::move(entry));
    return FItems.back().get();
  } catch (const std::exception&) { return nullptr; }
}

void TCommonTypeInfoList::Append(std::unique_ptr<TCommonTypeInfo> Entry) { FItems.push_back(std::move(Entry)); }

void TCommonTypeInfoList::Remove(TCommonTypeInfo* Entry) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& e) { return e.get() == Entry; });
  if (it == FItems.end()) return;
  // Ownership is held until the end because the type key and group count are still needed to
  // adjust the remaining entries. The entry is destroyed on return, so pointers to it must not be
  // used afterwards.
  auto owned = std::move(*it);
  FItems.erase(it);
  owned->Removed = true;
  for (const auto& e : FItems)
    if (SameText(e->TypeKey(), owned->TypeKey())) e->GroupCount = owned->GroupCount - 1;
}

void TCommonTypeInfoList::SaveToStream(TStream* S) const {
  qxfw::StreamWriteInteger(S, int32_t(FItems.size()));
  for (const auto& e : FItems) e->SaveToStream(S);
}

// True when the list was read through. On false the entries read so far are kept, but the stream
// position no longer means anything, so nothing may be read after it.
bool TCommonTypeInfoList::LoadFromStream(TStream* S, int State, int Date) {
  FItems.clear();
  int32_t n = 0;
  try {
    n = qxfw::StreamReadInteger(S);
  } catch (const std::exception&) { return false; }
  for (int32_t i = 0; i < n; ++i) {
    auto e = NewEntry();
    try {
      e->LoadFromStream(S, State, Date);
    } catch (const std::exception&) {
      // A damaged entry is dropped; nothing after it can be read in step.
      return false;
    }
    FItems.push_back(std::move(e));
  }
  return true;
}

void TCommonTypeInfoList::ExportToIni(qxfw::TNewIniFile* Ini) {
  for (size_t i = 0; i < FItems.size(); ++i) {
    TCommonTypeInfo* e = FItems[i].get();
    e->Ordinal = 0;
    // Numbers the entries of a group by how many with the same key come before them: 0 for the
    // first, 1 for the second. A type with a single entry keeps 0.
    if (e->GroupCount > 1)
      for (size_t j = 0; j < i; ++j)
        if (SameText(FItems[j]->TypeKey(), e->TypeKey())) ++e->Ordinal;
    e->ExportToIni(Ini, int(i));
  }
}

void TCommonTypeInfoList::ImportFromIni(qxfw::TNewIniFile* Ini) {
  FItems.clear();
  std::vector<std::string> sections;
  Ini->ReadSections(sections);
  for (const std::string& sec : sections) {
    if (sec.find(FPrefix) == std::string::npos) continue;
    auto e = NewEntry();
    try {
      // A section that can't be read is skipped and the rest go on, since sections, unlike stream
      // entries, don't depend on each other's position.
      e->ImportFromIni(Ini, sec);
    } catch (const std::exception&) { continue; }
    FItems.push_back(std::move(e));
  }
}

// ---- TPropertySettingInfo ----

TPropertySettingInfo::TPropertySettingInfo() : ClassSettings(true, "Class-"), ValueSettings(false, "Value-") {}

void TPropertySettingInfo::SaveToStream(TStream* S) const {
  qxfw::StreamWriteString(S, kHeader);
  qxfw::StreamWriteString(S, kVersionText);
  ClassSettings.SaveToStream(S);
  ValueSettings.SaveToStream(S);
}

void TPropertySettingInfo::LoadFromStream(TStream* S) {
  std::string header, date;
  try {
    header = qxfw::StreamReadString(S);
    date = qxfw::StreamReadString(S);
  } catch (const std::exception&) { header.clear(); }
  VersionDate = ParseVersionDate(date);
  if (header != kHeader || !VersionDate) {
    // Without a valid header and date the data is taken as the headerless old format. The bytes
    // read so far belong to the lists, so reading starts again from position 0.
    FormatState = 2;
    VersionDate = 0;
    S->SetPosition(0);
  } else {
    FormatState = VersionDate == kVersionDate ? 0 : 1;
  }
  // The value list follows the class list directly in the stream, so it can be read only when the
  // class list ended cleanly.
  if (ClassSettings.LoadFromStream(S, FormatState, VersionDate))
    ValueSettings.LoadFromStream(S, FormatState, VersionDate);
  else
    ValueSettings.Clear();
}

TPropertySettingInfo& PropertySettingInfo() {
  auto& u = Unit();
  if (!u.Info) u.Info = std::make_unique<TPropertySettingInfo>();
  return *u.Info;
}

// Pointers handed out by the query functions become invalid here. The next query creates an empty
// information object and loads it again.
void FreePropertySettingInfo() {
  auto& u = Unit();
  u.Info.reset();
  u.FileName.clear();
  u.Loaded = false;
}

bool PropertySettingInfoLoaded() { return Unit().Loaded; }

namespace {
std::string StoreFileOf(const std::string& Name) {
  // A name given by the caller comes first, then the file set by SetPropertySettingFile, then the
  // current store file.
  std::string f = Trim(Name).empty() ? Unit().FileName : Trim(Name);
  return f.empty() ? qxfw::GetCurrentStoreFile() : f;
}

// Queries load the information first when nobody has.
void EnsureLoaded() {
  if (Unit().Loaded) return;
  SetPropertySettingFile("", true);
}
} // namespace

void SetPropertySettingFile(const std::string& StoreFile, bool Load) {
  Unit().FileName = Trim(StoreFile);
  if (!Load) return;
  try {
    // A failed load is not reported; Loaded goes false, so the next query tries again.
    LoadPropertySettingInfo("");
  } catch (const std::exception&) { Unit().Loaded = false; }
}

void LoadPropertySettingInfo(const std::string& StoreFile) {
  std::string file = StoreFileOf(StoreFile);
  TMemoryStream s;
  TPropertySettingInfo& info = PropertySettingInfo();
  // A missing or unreadable record leaves the information as it is and still counts as loaded;
  // otherwise each query would go back to the store.
  if (!file.empty() && qxfw::StoreNameExists(file, kRecordName, kRecordKind) &&
      qxfw::ReadStoreStream(file, kRecordName, kRecordKind, &s)) {
    s.SetPosition(0);
    info.LoadFromStream(&s);
    if (info.FormatState != 0)
      qxfw::ShowWarning(
          "The property setting data is in an old format. Please save it once more after entering the system; it is "
          "then stored in the new format.");
  }
  Unit().Loaded = true;
}

void SavePropertySettingInfo(const std::string& StoreFile) {
  // Without a load, the information in memory may be empty, and writing it would replace a good
  // stored record.
  if (!Unit().Loaded) return;
  std::string file = StoreFileOf(StoreFile);
  TMemoryStream s;
  PropertySettingInfo().SaveToStream(&s);
  s.SetPosition(0);
  if (!qxfw::WriteStoreStream(file, kRecordName, kRecordKind, &s))
    throw Exception("Cannot write " + std::string(kRecordName) + " to " + file);
}

TClassSettingInfo* GetClassSetting(TComponent* Component) {
  EnsureLoaded();
  // Creates the setting when there is none, so a mere query can add entries. The result is null
  // when building fails.
  return static_cast<TClassSettingInfo*>(PropertySettingInfo().ClassSettings.Find(Component, nullptr, true));
}

TClassSettingInfo* GetPropClassSetting(PItemRec Node) {
  EnsureLoaded();
  return static_cast<TClassSettingInfo*>(PropertySettingInfo().ClassSettings.Find(nullptr, Node, true));
}

int GetClassSettingCount() {
  EnsureLoaded();
  return PropertySettingInfo().ClassSettings.Count();
}

TClassSettingInfo* GetClassSettingByIndex(int Index) {
  EnsureLoaded();
  return static_cast<TClassSettingInfo*>(PropertySettingInfo().ClassSettings.Item(Index));
}

TClassSettingInfo* FindClassSetting(const std::string& TypeKey, const std::string& Ref) {
  EnsureLoaded();
  return static_cast<TClassSettingInfo*>(PropertySettingInfo().ClassSettings.FindByKey(TypeKey, Ref));
}

TValuesSettingInfo* FindValuesSetting(const std::string& TypeKey, const std::string& Ref) {
  EnsureLoaded();
  return static_cast<TValuesSettingInfo*>(PropertySettingInfo().ValueSettings.FindByKey(TypeKey, Ref));
}

TValuesSettingInfo* GetValuesSetting(PItemRec Node) {
  EnsureLoaded();
  if (!Node) return nullptr;
  // Never creates an entry; value settings are made while a class setting is initialised. Null
  // means that the row's values have no aliases.
  return static_cast<TValuesSettingInfo*>(PropertySettingInfo().ValueSettings.Find(nullptr, Node, false));
}

namespace {
void RemoveReferences(TClassSettingInfo* Setting, const std::string& Path) {
  TPropertySettingInfo& info = PropertySettingInfo();
  for (const auto& p : Setting->Props) {
    // Builds the path in the form NodeReference gives, starting from the component's type key and
    // adding one name per level, so that FindByKey finds the entries made for that place.
    std::string ref = Path + "." + p->Name;
    if (p->HasSubProp) {
      auto* sub = static_cast<TClassSettingInfo*>(info.ClassSettings.FindByKey(p->TypeKey(), ref));
      // The test against Setting keeps a type that contains itself from being stripped, and
      // perhaps removed, while its Props are being walked.
      if (sub && sub != Setting) {
        sub->RemoveReference(ref);
        RemoveReferences(sub, ref);
        // Entries are shared between places, so one is removed only when this was its last
        // reference.
        if (sub->References.empty()) info.ClassSettings.Remove(sub);
      }
    }
    if (p->HasValueList) {
      if (TCommonTypeInfo* v = info.ValueSettings.FindByKey(p->TypeKey(), ref)) {
        v->RemoveReference(ref);
        if (v->References.empty()) info.ValueSettings.Remove(v);
      }
    }
  }
}
} // namespace

void DeleteClassSetting(TClassSettingInfo* Setting) {
  // Property types are shared by several components, so just a component's own setting can be
  // deleted here; null is ignored.
  if (!Setting || !Setting->IsComponent) return;
  RemoveReferences(Setting, Setting->TypeKey());
  PropertySettingInfo().ClassSettings.Remove(Setting);
}

std::string GetClassTitle(TComponent* Component) {
  TClassSettingInfo* s = Component ? GetClassSetting(Component) : nullptr;
  std::string t = s ? Trim(s->Alias) : std::string();
  return t.empty() && Component ? Component->ClassName() : t;
}

namespace {
void ListProperties(const std::vector<TComponent*>& Selection, PItemRec Node, const TPropList& Source,
                    const TListPropertyProc& Proc, TPropList* Target) {
  if (Selection.empty() || !Selection[0]) return;
  TClassSettingInfo* setting = nullptr;
  TPropList virt;
  if (!Node) {
    setting = GetClassSetting(Selection[0]);
  } else {
    setting = GetPropClassSetting(Node);
  }
  // No setting could be found or built, so the result is an empty list rather than an unfiltered
  // one.
  if (!setting) {
    if (Target) Target->clear();
    return;
  }
  virt = VirtualEditors(Selection, Node);
  TPropList source;
  // Renames the editors to the names the setting uses. This copy is made before Target is cleared,
  // so both may be the same list.
  for (const auto& [name, editor] : Source) source.emplace_back(editor ? EditorKeyName(editor) : name, editor);
  if (Target) Target->clear();
  auto findIn = [](const TPropList& l, const std::string& n) -> TPropertyEditor* {
    for (const auto& [name, e] : l)
      if (SameText(name, n)) return e;
    return nullptr;
  };
  // The setting decides the order and the selection: hidden properties, and those with no matching
  // editor now, are left out. Editors unknown to the setting don't appear either.
  for (const auto& p : setting->Props) {
    if (!p->Visible) continue;
    TPropertyEditor* e = nullptr;
    if (p->IsVirtual) {
      // A real property is passed over when a virtual one of the same name is offered now, the
      // same precedence as in TClassSettingInfo::Init.
      e = findIn(virt, p->Name);
    } else if (!findIn(virt, p->Name)) {
      e = findIn(source, p->Name);
    }
    if (!e) continue;
    std::string alias = p->Alias.empty() ? p->Name : p->Alias;
    if (Proc) Proc(alias, e, uint32_t(p->PageFlag) | (uint32_t(p->MoveFlag) << 16), p->IsVirtual != 0, p.get());
    if (Target) Target->emplace_back(alias, e);
  }
}
} // namespace

void ListInspectorProperties(const std::vector<TComponent*>& Selection, PItemRec Node, const TPropList& Source,
                             const TListPropertyProc& Proc) {
  if (!Proc) return;
  ListProperties(Selection, Node, Source, Proc, nullptr);
}

// Produces pairs of alias and editor in the order of the setting. Without a Target the result
// replaces Source; an empty selection gives an empty list.
void FilterPropertyList(const std::vector<TComponent*>& Selection, PItemRec Node, TPropList& Source,
                        TPropList* Target) {
  TPropList out;
  ListProperties(Selection, Node, Source, nullptr, &out);
  (Target ? *Target : Source) = std::move(out);
}

// Matches the value exactly, including case, and returns it unchanged when it is blank, has no
// setting or isn't listed.
std::string GetValueAlias(PItemRec Node, const std::string& Value) {
  if (Trim(Value).empty()) return Value;
  TValuesSettingInfo* v = GetValuesSetting(Node);
  if (!v) return Value;
  for (size_t i = 0; i < v->Values.size(); ++i)
    if (v->Values[i] == Value && !v->Aliases[i].empty()) return v->Aliases[i];
  return Value;
}

// The reverse of GetValueAlias. If two values share an alias, the first one wins; text that is no
// known alias passes through, so a value typed in its original form still works.
std::string GetValueFromAlias(PItemRec Node, const std::string& Alias) {
  if (Trim(Alias).empty()) return Alias;
  TValuesSettingInfo* v = GetValuesSetting(Node);
  if (!v) return Alias;
  for (size_t i = 0; i < v->Aliases.size(); ++i)
    if (v->Aliases[i] == Alias) return v->Values[i];
  return Alias;
}

void AliasValueList(PItemRec Node, std::vector<std::string>& Values, std::vector<std::string>* Target) {
  TValuesSettingInfo* v = GetValuesSetting(Node);
  std::vector<std::string> out;
  for (const std::string& value : Values) {
    auto it = v ? std::find(v->Values.begin(), v->Values.end(), value) : std::vector<std::string>::iterator{};
    if (v && it != v->Values.end()) {
      const std::string& a = v->Aliases[size_t(it - v->Values.begin())];
      out.push_back(a.empty() ? value : a);
    } else if (!v || !v->ShowSetOnly) {
      out.push_back(value);
    }
  }
  (Target ? *Target : Values) = std::move(out);
}

void ExportPropertySettingInfo(const std::string& IniFile) {
  // With nothing loaded, an export would replace the file's contents with an empty set, so it does
  // nothing.
  if (!Unit().Loaded) return;
  // The old file's entries are dropped in memory and the file is replaced
  // in one write: a failed export raises and leaves the old file whole.
  qxfw::TNewIniFile ini(IniFile);
  std::vector<std::string> sections;
  ini.ReadSections(sections);
  for (const std::string& section : sections) ini.EraseSection(section);
  PropertySettingInfo().ClassSettings.ExportToIni(&ini);
  PropertySettingInfo().ValueSettings.ExportToIni(&ini);
  ini.UpdateFile();
}

void ImportPropertySettingInfo(const std::string& IniFile) {
  TPropertySettingInfo& info = PropertySettingInfo();
  info.FormatState = 0;
  qxfw::TNewIniFile ini(IniFile);
  info.ClassSettings.ImportFromIni(&ini);
  info.ValueSettings.ImportFromIni(&ini);
  // Marks the imported data as current; otherwise the next query would load the store record over
  // it.
  Unit().Loaded = true;
}

namespace {
// At start the information comes from the system store.
struct TStartUp {
  TStartUp() {
    // Static initialisation does no more than register this procedure; the store file's name is
    // asked for when it runs.
    qxfw::RegisterStartUpProc([] { SetPropertySettingFile(qxfw::GetSystemStoreFile(), true); });
  }
} startUp;
} // namespace

} // namespace qxinsp
