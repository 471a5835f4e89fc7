// Object defaults: recorded property values of components, kept per component
// class in named groups (one current), stored as the settings record
// "ObjectDefaultBlock" of the system store and applied to new components of
// the same class. Per class a provider names the properties whose recorded
// values are kept but not applied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rtl/classes.h"

namespace qxinsp {

// A provider: the properties of a class whose recorded values are not applied.
class TQXDefProp {
 public:
  explicit TQXDefProp(std::vector<std::string> NotApplied) : FNotApplied(std::move(NotApplied)) {}
  virtual ~TQXDefProp() = default;
  virtual void GetList(TStrings* List) const;
  // True when Name is not in the list (ignoring case).
  virtual bool Accepts(const std::string& Name) const;

 private:
  std::vector<std::string> FNotApplied;
};

// Raises "Error" for a class registered twice. Classes are matched by their
// exact name, so providers of classes not linked into a program stay inert.
void RegisterDefPropProvider(const std::string& ComponentClassName, std::shared_ptr<const TQXDefProp> Provider);
void RegisterDefPropProvider(TClass ComponentClass, std::shared_ptr<const TQXDefProp> Provider);
// The provider of exactly that class (no walk to parent classes); null when none.
const TQXDefProp* FindDefPropProvider(TClass ComponentClass);
const TQXDefProp* FindDefPropProvider(const std::string& ComponentClassName);

constexpr const char* rNilStr = "rNilStr";

class TPropItem {
 public:
  TMemoryStream Data; // defined data of a class-typed property's object
  std::string PropName;
  uint8_t IsClass = 0;
  std::string Value;
  uint8_t Applied = 1;
  std::vector<std::pair<std::string, std::unique_ptr<TPropItem>>> SubItems;

  static bool IsApplied(TObject* Object, const std::string& PropName);
  // Fills the sub-items from the object's recordable properties, recursively,
  // then writes the object's defined data.
  void RecordSubProperties(TPersistent* Object);
  void SaveToStream(TStream* S) const;
  void LoadFromStream(TStream* S);
};

class TcomponentItem {
 public:
  std::string ClassName;
  uint8_t Enabled = 1;
  std::vector<std::pair<std::string, std::unique_ptr<TPropItem>>> PropItems; // in recording order
  TMemoryStream Data;                                                        // the component's additional properties

  // Records one property of Component (an item of that name is replaced).
  TPropItem* AddProperty(TComponent* Component, PPropInfo Prop);
  bool RemoveProperty(const std::string& Name);
  int IndexOfProperty(const std::string& Name) const;
  // The value text, rNilStr when no item of that name exists.
  std::string GetPropValue(const std::string& Name) const;
};

class TObjDefItem {
 public:
  std::string GroupName;
  std::vector<std::pair<std::string, std::unique_ptr<TcomponentItem>>> Items;

  TcomponentItem* RecordComponent(const std::string& ClassName, TComponent* Component);
  bool RemoveComponent(const std::string& ClassName);
  TcomponentItem* FindComponentItem(const std::string& ClassName, int* Index = nullptr) const;
  bool IndexOfComponentItem(const std::string& ClassName, int& Index) const;
};

class TQXObjectDefault {
 public:
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Flag);
  bool Modified() const { return FModified; }
  std::string CurrentGroup; // the name as chosen; see GetCurrentGroupName

  std::string GetCurrentGroupName() const;
  TObjDefItem* GetCurrentItem() const;
  TObjDefItem* GetItem(int Index) const;
  TObjDefItem* FindItem(const std::string& Name) const; // ignoring case
  int GroupCount() const { return int(FGroups.size()); }
  TObjDefItem* AddGroup(const std::string& Name);
  bool DeleteGroup(const std::string& Name);
  void RecordComponent(const std::string& GroupName, const std::string& ClassName, TComponent* Component);
  void RemoveComponent(const std::string& GroupName, const std::string& ClassName);
  void RemoveProperty(const std::string& GroupName, const std::string& ClassName, const std::string& PropName);
  // An empty file name means the system store.
  void Save(const std::string& StoreFile);
  void SaveIfModified(const std::string& StoreFile);
  void Load(const std::string& StoreFile);
  void SaveToStream(TStream* S) const;
  void LoadFromStream(TStream* S);
  void Clear();
  // Marks a change and writes the block to the system store.
  void Changed();

 private:
  bool FEnabled = false;
  bool FModified = false;
  std::vector<std::unique_ptr<TObjDefItem>> FGroups;
};

TQXObjectDefault& ObjectDefault();
bool IsObjectDefaultEnabled();
// The current group's name; adds "ObjDef1" when there is no group.
std::string GetObjectDefaultGroup();
void LoadObjectDefaults(const std::string& StoreFile);

// Records each selected component of the designer into the current group.
void RecordSelection(const std::vector<TComponent*>& Selection);
// Sets the applied values of the current group's item of the component's exact
// class (design or move state, object defaults enabled); false when nothing was
// applied. The component is loading and reading meanwhile (a nested call keeps
// the outer call's states), the object-default switch (DesignerPasting) is on,
// and a designed form's designer is told of the change.
bool ApplyObjectDefaults(TComponent* Component);

} // namespace qxinsp
