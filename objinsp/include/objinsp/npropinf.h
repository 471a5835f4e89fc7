// Property setting information: how the inspector presents the properties of
// each component class (which, in which order, under which alias, on which
// page, in move state), class titles and aliases of enumerated values. Built
// the first time a class or property type is met, kept in the system store as
// the settings record "PropertySettingInfo" and exchanged through INI files.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objinsp/itemrec.h"
#include "rtl/classes.h"

namespace qxfw {
class TNewIniFile;
}

namespace qxinsp {

class TCommonTypeInfoList;
class TClassSettingInfo;

// The settings of one type, shared by every place (reference) that uses it.
class TCommonTypeInfo {
 public:
  explicit TCommonTypeInfo(TCommonTypeInfoList* Owner) : FOwner(Owner) {}
  virtual ~TCommonTypeInfo() = default;
  virtual void SaveToStream(TStream* S) const;
  // State: the format state of the record (0 current, 1 older date, 2 no
  // header); Date: its version date as yyyymmdd.
  virtual void LoadFromStream(TStream* S, int State, int Date);
  virtual void Init(TComponent* Component, PItemRec Node);
  virtual bool SameAs(const TCommonTypeInfo* Other) const;
  virtual void ExportToIni(qxfw::TNewIniFile* Ini, int Index) const;
  virtual void ImportFromIni(qxfw::TNewIniFile* Ini, const std::string& Section);

  std::string TypeKey() const;
  bool HasReference(const std::string& Ref) const;
  void RemoveReference(const std::string& Ref);

  int32_t GroupCount = 1;
  std::vector<std::string> References;
  bool Removed = false;
  int32_t Ordinal = 0;
  std::string TypeName, Alias, UnitName;
  TCommonTypeInfoList* Owner() const { return FOwner; }

 protected:
  TCommonTypeInfoList* FOwner;
};

class TPropSettingInfo {
 public:
  explicit TPropSettingInfo(TClassSettingInfo* Owner) : Owner(Owner) {}
  std::string TypeKey() const { return TypeName + "::" + UnitName; }
  TClassSettingInfo* Owner;
  std::string Name, TypeName, UnitName;
  uint8_t Kind = 0;
  uint8_t Visible = 1;
  std::string Alias;
  uint16_t PageFlag = 0; // 0 "Used", 1 "Non-Used"
  uint16_t MoveFlag = 0; // non-zero: shown in move state
  uint8_t HasSubProp = 0, HasValueList = 0, IsVirtual = 0;
};

class TClassSettingInfo : public TCommonTypeInfo {
 public:
  using TCommonTypeInfo::TCommonTypeInfo;
  void SaveToStream(TStream* S) const override;
  void LoadFromStream(TStream* S, int State, int Date) override;
  void Init(TComponent* Component, PItemRec Node) override;
  bool SameAs(const TCommonTypeInfo* Other) const override;
  void ExportToIni(qxfw::TNewIniFile* Ini, int Index) const override;
  void ImportFromIni(qxfw::TNewIniFile* Ini, const std::string& Section) override;

  int IndexOfProp(const std::string& Name) const;
  TPropSettingInfo* FindProp(const std::string& Name) const;
  // Moves the property at From to position To.
  void MoveProp(int From, int To);

  std::vector<std::unique_ptr<TPropSettingInfo>> Props; // display order
  std::vector<TPropertyEditorPtr> Editors;              // collected by the last Init
  TObject* Source = nullptr;
  uint8_t IsComponent = 0;
  std::string Title, Remark;
};

class TValuesSettingInfo : public TCommonTypeInfo {
 public:
  using TCommonTypeInfo::TCommonTypeInfo;
  void SaveToStream(TStream* S) const override;
  void LoadFromStream(TStream* S, int State, int Date) override;
  void Init(TComponent* Component, PItemRec Node) override;
  bool SameAs(const TCommonTypeInfo* Other) const override;
  void ExportToIni(qxfw::TNewIniFile* Ini, int Index) const override;
  void ImportFromIni(qxfw::TNewIniFile* Ini, const std::string& Section) override;
  // Trimmed; an empty value is ignored, an empty alias stores the value.
  void AddValue(const std::string& Value, const std::string& Alias);

  std::vector<std::string> Values, Aliases;
  uint8_t ShowSetOnly = 0;
};

// Entries by type key, in list order; several entries may share a key.
class TCommonTypeInfoList {
 public:
  TCommonTypeInfoList(bool ClassEntries, std::string Prefix)
      : FClassEntries(ClassEntries), FPrefix(std::move(Prefix)) {}
  virtual ~TCommonTypeInfoList() = default;
  virtual void SaveToStream(TStream* S) const;
  // False when the list was cut or damaged: the entries before stay.
  virtual bool LoadFromStream(TStream* S, int State, int Date);
  virtual void ExportToIni(qxfw::TNewIniFile* Ini);
  virtual void ImportFromIni(qxfw::TNewIniFile* Ini);

  std::unique_ptr<TCommonTypeInfo> NewEntry();
  int Count() const { return int(FItems.size()); }
  TCommonTypeInfo* Item(int I) const { return I >= 0 && I < Count() ? FItems[size_t(I)].get() : nullptr; }
  // The entry of that key whose references hold Ref (ignoring case).
  TCommonTypeInfo* FindByKey(const std::string& Key, const std::string& Ref) const;
  // Find or make the entry of a component or property node.
  TCommonTypeInfo* Find(TComponent* Component, PItemRec Node, bool Make);
  TCommonTypeInfo* Add(TComponent* Component, PItemRec Node);
  void Append(std::unique_ptr<TCommonTypeInfo> Entry);
  // Takes the entry out and frees it, fixing the group counts of its key.
  void Remove(TCommonTypeInfo* Entry);
  void Clear() { FItems.clear(); }
  const std::string& Prefix() const { return FPrefix; }

 private:
  bool FClassEntries;
  std::string FPrefix;
  std::vector<std::unique_ptr<TCommonTypeInfo>> FItems;
};

// Receives each property to show: alias, editor, page flag in the low and move
// flag in the high 16 bits, whether it is virtual, and its setting.
using TListPropertyProc = std::function<void(const std::string& Alias, TPropertyEditor* Editor, uint32_t Flags,
                                             bool IsVirtual, TPropSettingInfo* Setting)>;

class TPropertySettingInfo {
 public:
  TPropertySettingInfo();
  TCommonTypeInfoList ClassSettings;
  TCommonTypeInfoList ValueSettings;
  int FormatState = 0; // of the last record read: 0 current, 1 older date, 2 no header
  int VersionDate = 0; // yyyymmdd

  void SaveToStream(TStream* S) const;
  // Raises nothing for an old format; sets FormatState.
  void LoadFromStream(TStream* S);
};

// The one instance, made on first use.
TPropertySettingInfo& PropertySettingInfo();
// Frees the instance and forgets the file and the loaded flag (tests, shut-down).
void FreePropertySettingInfo();
bool PropertySettingInfoLoaded();

void SetPropertySettingFile(const std::string& StoreFile, bool Load);
// An empty name: the remembered one (the current store file when none).
void LoadPropertySettingInfo(const std::string& StoreFile);
void SavePropertySettingInfo(const std::string& StoreFile);

TClassSettingInfo* GetClassSetting(TComponent* Component);
TClassSettingInfo* GetPropClassSetting(PItemRec Node);
int GetClassSettingCount();
TClassSettingInfo* GetClassSettingByIndex(int Index);
TClassSettingInfo* FindClassSetting(const std::string& TypeKey, const std::string& Ref);
TValuesSettingInfo* FindValuesSetting(const std::string& TypeKey, const std::string& Ref);
TValuesSettingInfo* GetValuesSetting(PItemRec Node);
void DeleteClassSetting(TClassSettingInfo* Setting);
std::string GetClassTitle(TComponent* Component);

void ListInspectorProperties(const std::vector<TComponent*>& Selection, PItemRec Node, const TPropList& Source,
                             const TListPropertyProc& Proc);
// Target null: the source list itself is rewritten.
void FilterPropertyList(const std::vector<TComponent*>& Selection, PItemRec Node, TPropList& Source, TPropList* Target);
std::string GetValueAlias(PItemRec Node, const std::string& Value);
std::string GetValueFromAlias(PItemRec Node, const std::string& Alias);
void AliasValueList(PItemRec Node, std::vector<std::string>& Values, std::vector<std::string>* Target);

void ExportPropertySettingInfo(const std::string& IniFile);
void ImportPropertySettingInfo(const std::string& IniFile);

// The reference of a row: "TQXButton::QXButton.Font.Style".
std::string NodeReference(PItemRec Node);
// The type key of a row's property: "TFont::Graphics", "TFontStyles::".
std::string NodeTypeKey(PItemRec Node);

} // namespace qxinsp
