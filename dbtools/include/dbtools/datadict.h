// The data dictionary: per database, table and field or index the alias,
// picture, default, validity, warning, hint, C/E flag and remark that forms,
// grids and reports show. One settings record of the project store, held in
// memory by one global TQXDataDictionary.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "qxfw/qxstrlist.h"

class TMemoryStream;

// A level of the tree: lines are names, line objects the child nodes (owned).
class TQXDictNodes : public qxfw::TNewStringList {
  QX_CLASS(TQXDictNodes, qxfw::TNewStringList)
  explicit TQXDictNodes(TQXDictNodes* AParent = nullptr);
  ~TQXDictNodes() override;
  // The record format: int32 count, then per line its name and its child's block.
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) const override;
  // The node made for each new line; nil where lines are plain values.
  virtual TQXDictNodes* CreateChild() { return nullptr; }
  void Clear() override;
  TQXDictNodes* Parent = nullptr;
};

class TQXDictField : public TQXDictNodes {
  QX_CLASS(TQXDictField, TQXDictNodes)
  // Eight values, all empty but value 6 ("False").
  explicit TQXDictField(TQXDictNodes* AParent = nullptr);
};

class TQXDictTable : public TQXDictNodes {
  QX_CLASS(TQXDictTable, TQXDictNodes)
  explicit TQXDictTable(TQXDictNodes* AParent = nullptr);
  TQXDictNodes* CreateChild() override { return new TQXDictField(this); }
  // Brings the table setting entry to line 0 (adding it when missing).
  void LoadFromStream(TStream* Stream) override;
  TQXDictField* TableSetting = nullptr;
};

class TQXDictDatabase : public TQXDictNodes {
  QX_CLASS(TQXDictDatabase, TQXDictNodes)
  using TQXDictNodes::TQXDictNodes;
  TQXDictNodes* CreateChild() override { return new TQXDictTable(this); }
};

class TQXDictDatabaseList : public TQXDictNodes {
  QX_CLASS(TQXDictDatabaseList, TQXDictNodes)
  using TQXDictNodes::TQXDictNodes;
  TQXDictNodes* CreateChild() override { return new TQXDictDatabase(this); }
};

// The name of line 0 of every table node: "Table Setting" between #1 and #2.
extern const std::string TableSettingName;
constexpr const char* DataDictionaryRecord = "DataDictionarySetting";

// The key a table is filed under.
std::string DictTableKey(const std::string& TableName, bool IsSQLBased);

int AddDictNodeItem(TQXDictNodes* Node, const std::string& Name);
std::string GetDictNodeName(TQXDictNodes* Node);
void SetDictNodeName(TQXDictNodes* Node, const std::string& Name);
void DeleteDictNode(TQXDictNodes* List, TQXDictNodes* Node);
bool IsTableSettingName(const std::string& Name);
std::string GetDictValue(TQXDictNodes* Entry, int Index);
void SetDictValue(TQXDictNodes* Entry, int Index, const std::string& Text);
bool IsDictCE(TQXDictNodes* Entry);
void SetDictCE(TQXDictNodes* Entry, bool Flag);
bool IsDictIndexEntry(TQXDictNodes* Entry);
void SetDictIndexEntry(TQXDictNodes* Entry, bool IsIndex);

class TQXDataDictionary : public TObject {
  QX_CLASS(TQXDataDictionary, TObject)
  TQXDataDictionary();
  ~TQXDataDictionary() override;
  virtual void LoadFromStream(TStream* Stream) { Databases->LoadFromStream(Stream); }
  virtual void SaveToStream(TStream* Stream) { Databases->SaveToStream(Stream); }
  // FileName empty: the current project file. A missing record clears the dictionary (false).
  bool LoadFromStore(const std::string& FileName);
  void SaveToStore(const std::string& FileName);
  TQXDictTable* FindTable(const std::string& DatabaseName, const std::string& TableName, bool Fallback,
                          bool IsSQLBased);
  TQXDictField* FindItem(const std::string& DatabaseName, const std::string& TableName, const std::string& ItemName,
                         bool Fallback, bool IsIndex, bool IsSQLBased);
  TQXDictTable* GetOrAddTable(const std::string& DatabaseName, const std::string& TableName, bool IsSQLBased);
  TQXDictField* GetOrAddItem(const std::string& DatabaseName, const std::string& TableName, const std::string& ItemName,
                             bool IsIndex, bool IsSQLBased);
  // Brings the entries of one table in line with the real table (through the default database server).
  TQXDictTable* SyncTable(const std::string& DatabaseName, const std::string& TableName);
  // Many tables brought in line in a row (Add DataBase): while a batch lasts, a new entry's search
  // for a model with an alias is not repeated for a name and kind that had none, as nothing the
  // batch does gives such an entry an alias.
  void BeginSyncBatch() { FNoModel = std::make_unique<std::set<std::pair<std::string, bool>>>(); }
  void EndSyncBatch() { FNoModel.reset(); }
  TQXDictDatabaseList* Databases;

 private:
  std::unique_ptr<std::set<std::pair<std::string, bool>>> FNoModel;
};

TQXDataDictionary* GetDataDictionary();
void LoadDataDictionary(const std::string& FileName);
void ReloadDataDictionary(const std::string& FileName);
void SaveDataDictionary();
// Frees the global instance (finalisation; tests).
void FreeDataDictionary();

TQXDictTable* FindDictTable(const std::string& DatabaseName, const std::string& TableName, bool IsSQLBased);
TQXDictTable* FindDictTableWithFallback(const std::string& DatabaseName, const std::string& TableName, bool IsSQLBased);
TQXDictField* FindDictItem(const std::string& DatabaseName, const std::string& TableName, const std::string& ItemName,
                           bool IsIndex, bool IsSQLBased);
TQXDictField* FindDictItemWithFallback(const std::string& DatabaseName, const std::string& TableName,
                                       const std::string& ItemName, bool IsIndex, bool IsSQLBased);
TQXDictTable* GetOrAddDictTable(const std::string& DatabaseName, const std::string& TableName, bool IsSQLBased);
TQXDictField* GetOrAddDictItem(const std::string& DatabaseName, const std::string& TableName,
                               const std::string& ItemName, bool IsIndex, bool IsSQLBased);
std::string GetDictTableAlias(const std::string& DatabaseName, const std::string& TableName, bool IsSQLBased);
void SetDictTableAlias(const std::string& DatabaseName, const std::string& TableName, const std::string& Alias,
                       bool IsSQLBased);
std::string GetDictItemAlias(const std::string& DatabaseName, const std::string& TableName, const std::string& ItemName,
                             bool WithDefault, bool IsIndex, bool IsSQLBased);
void SetDictItemAlias(const std::string& DatabaseName, const std::string& TableName, const std::string& ItemName,
                      const std::string& Alias, bool IsIndex, bool IsSQLBased);
std::string GetDictFieldAlias(const std::string& DatabaseName, const std::string& TableName,
                              const std::string& FieldName, bool IsSQLBased);
std::string GetDictFieldAliasOnly(const std::string& DatabaseName, const std::string& TableName,
                                  const std::string& FieldName, bool IsSQLBased);
void SetDictFieldAlias(const std::string& DatabaseName, const std::string& TableName, const std::string& FieldName,
                       const std::string& Alias, bool IsSQLBased);
std::string GetDictIndexAlias(const std::string& DatabaseName, const std::string& TableName,
                              const std::string& IndexName, bool IsSQLBased);
std::string GetDictIndexAliasOnly(const std::string& DatabaseName, const std::string& TableName,
                                  const std::string& IndexName, bool IsSQLBased);
void SetDictIndexAlias(const std::string& DatabaseName, const std::string& TableName, const std::string& IndexName,
                       const std::string& Alias, bool IsSQLBased);
// Copies the entries of one database from the record Source into the record
// Target (both record contents); Target keeps its other databases, and all of
// its entries when Source has no such database.
void CopyDictionaryDatabase(TMemoryStream* Source, TMemoryStream* Target, const std::string& DatabaseName);
