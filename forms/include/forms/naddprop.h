// The additional property store: typed values that belong to a designed form
// or one of its components but that no class publishes (layer, design-time
// visibility, locks, the form's caption, layer names, virtual properties
// without a handler). Addressed by form (store name and kind letter),
// component ("#Self" for the form itself) and qualifier + "." + property.
// One global instance; it travels in the form record as the section
// "Additional Property".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/variants.h"

namespace qxforms {

constexpr const char* kAdditionalPropertyTag = "Additional Property";
constexpr const char* kSelfComponent = "#Self";
constexpr const char* kLayerListComponent = "#LayerListObj";

class TAddComponent;
class TAdditionalProperty;

class TAddProperty {
 public:
  Variant Value;
  Variant Default;
  int32_t Type = 0;
  std::string Name;
  std::string Qualifier;
  bool Unwritten = true;

  // Value and default from the default when it has exactly the type, else the
  // type's initial value; raises for an unsupported type.
  void Init(const std::string& name, const std::string& qualifier, int32_t type, const Variant& def);
  bool IsArray() const { return (Type & varArray) != 0; }
  bool IsDefault() const;
  void SetValue(const Variant& value);
  void SaveToStream(TStream* stream) const;
  void LoadFromStream(TStream* stream);
  std::string Key() const { return Qualifier + "." + Name; }
};

class TAddComponent {
 public:
  std::string Name;

  TAddProperty* GetProperty(const std::string& name, const std::string& qualifier, int32_t type, const Variant& def);
  TAddProperty* HasProperty(const std::string& name, const std::string& qualifier) const;
  // Prunes unwritten and default-valued properties, then writes the record.
  void SaveToStream(TStream* stream);
  void LoadFromStream(TStream* stream);
  void Clear() { FProperties.clear(); }
  int PropertyCount() const { return int(FProperties.size()); }
  TAddProperty* Property(int index) const { return FProperties[size_t(index)].get(); }

 private:
  std::vector<std::unique_ptr<TAddProperty>> FProperties;
};

class TAddForm {
 public:
  explicit TAddForm(TAdditionalProperty* owner) : FOwner(owner) {}
  void SetName(const std::string& name, char kind);
  const std::string& Name() const { return FName; }
  char Kind() const { return FKind; }
  std::string Key() const { return FName + FKind; }

  void Clear() { FComponents.clear(); }
  TAddComponent* GetComponent(const std::string& name);
  TAddComponent* ComponentExists(const std::string& name) const;
  void DeleteComponent(const std::string& name);
  void RenameComponent(const std::string& oldName, const std::string& newName);
  void SaveComponent(const std::string& name, TStream* stream);
  void LoadComponent(const std::string& name, TStream* stream);
  void SaveToStream(TStream* stream, const std::string& newName);
  void LoadFromStream(TStream* stream);
  int ComponentCount() const { return int(FComponents.size()); }
  TAddComponent* Component(int index) const { return FComponents[size_t(index)].get(); }

 private:
  int IndexOf(const std::string& name) const;
  TAdditionalProperty* FOwner;
  std::string FName;
  char FKind = 0;
  std::vector<std::unique_ptr<TAddComponent>> FComponents;
};

class TAdditionalProperty {
 public:
  TAddForm* FormExists(const std::string& name, char kind) const;
  TAddForm* GetForm(const std::string& name, char kind);
  void Clear() { FForms.clear(); }
  // Empties the entry of one form (kept in the list), when it exists.
  void ClearForm(const std::string& name, char kind);
  int FormCount() const { return int(FForms.size()); }

 private:
  std::vector<std::unique_ptr<TAddForm>> FForms;
};

// The one global store.
TAdditionalProperty& AdditionalProperties();

bool AdditionalPropertyExists(const std::string& formName, char kind, const std::string& componentName,
                              const std::string& propertyName, const std::string& qualifier, int32_t type);
void ReadAdditionalProperty(const std::string& formName, char kind, const std::string& componentName,
                            const std::string& propertyName, const std::string& qualifier, int32_t type,
                            Variant& value);
void ReadAdditionalPropertyDef(const std::string& formName, char kind, const std::string& componentName,
                               const std::string& propertyName, const std::string& qualifier, int32_t type,
                               const Variant& def, Variant& value);
void WriteAdditionalProperty(const std::string& formName, char kind, const std::string& componentName,
                             const std::string& propertyName, const std::string& qualifier, int32_t type,
                             const Variant& value);
void WriteAdditionalPropertyDef(const std::string& formName, char kind, const std::string& componentName,
                                const std::string& propertyName, const std::string& qualifier, int32_t type,
                                const Variant& value, const Variant& def);
void DeleteAdditionalComponent(const std::string& formName, char kind, const std::string& componentName);
void RenameAdditionalComponent(const std::string& formName, char kind, const std::string& oldName,
                               const std::string& newName);
void SaveAdditionalComponent(const std::string& formName, char kind, const std::string& componentName, TStream* stream);
void LoadAdditionalComponent(const std::string& formName, char kind, const std::string& componentName, TStream* stream);

// The section handlers registered under "Additional Property".
void WriteAdditionalPropertySection(const std::string& formName, char kind, TStream* stream,
                                    const std::string& newName);
void ReadAdditionalPropertySection(const std::string& formName, char kind, TStream* stream);

} // namespace qxforms
