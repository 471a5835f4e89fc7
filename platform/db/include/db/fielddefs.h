// Field and index definitions of a data set.
#pragma once

#include <string>

#include "db/fields.h"
#include "rtl/classes.h"

class TDataSet;

class TFieldDef : public TCollectionItem {
  QX_CLASS(TFieldDef, TCollectionItem)
  explicit TFieldDef(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  // Creates the field of this definition (owned by Owner) bound to the data set.
  TField* CreateField(TComponent* Owner);
  TClass FieldClass() const { return DefaultFieldClass(FDataType); }
  std::string DisplayName() const override { return FName; }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value);
  int Size() const { return FSize; }
  void SetSize(int Value);
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value; }
  bool Required() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  int FieldNo() const { return FFieldNo > 0 ? FFieldNo : Index() + 1; }
  void SetFieldNo(int Value) { FFieldNo = Value; }
  bool InternalCalcField() const { return FInternalCalc; }
  void SetInternalCalcField(bool Value) { FInternalCalc = Value; }

 private:
  std::string FName;
  TFieldType FDataType = ftUnknown;
  int FSize = 0;
  int FPrecision = 0;
  int FFieldNo = 0;
  bool FRequired = false;
  bool FReadOnly = false;
  bool FInternalCalc = false;
};

class TFieldDefs : public TOwnedCollection {
  QX_CLASS(TFieldDefs, TOwnedCollection)
  explicit TFieldDefs(TPersistent* AOwner);
  TFieldDef* AddFieldDef();
  // Adds a definition; raises EDatabaseError for a duplicate or empty name or a bad size.
  TFieldDef* Add(const std::string& Name, TFieldType DataType, int Size = 0, bool Required = false);
  TFieldDef* Find(const std::string& Name) const; // raises "Field 'X' not found"
  int IndexOf(const std::string& Name) const;     // ignores case; -1 when absent
  TFieldDef* Items(int Index) const { return static_cast<TFieldDef*>(GetItem(Index)); }
  TFieldDef* operator[](int Index) const { return Items(Index); }
  void GetItemNames(TStrings* List) const;
  // Definitions are rebuilt from the driver when Updated is false.
  bool Updated = false;
  void Update();
  TDataSet* DataSet() const;

 protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override { Updated = false; }
};

QX_ENUM(TIndexOption, ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression);
QX_SET(TIndexOptions, TIndexOption);

class TIndexDef : public TCollectionItem {
  QX_CLASS(TIndexDef, TCollectionItem)
  explicit TIndexDef(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override { return FName; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  // Field names separated by ';', or the expression of an ixExpression index.
  const std::string& Fields() const { return FFields; }
  void SetFields(const std::string& Value) { FFields = Value; }
  const std::string& Expression() const { return FFields; }
  void SetExpression(const std::string& Value) { FFields = Value; }
  TIndexOptions Options() const { return FOptions; }
  void SetOptions(TIndexOptions Value) { FOptions = Value; }
  const std::string& Source() const { return FSource; }
  void SetSource(const std::string& Value) { FSource = Value; }
  // Fields (of Fields) sorted descending / ignoring case; empty means all when the option is set.
  const std::string& DescFields() const { return FDescFields; }
  void SetDescFields(const std::string& Value) { FDescFields = Value; }
  const std::string& CaseInsFields() const { return FCaseInsFields; }
  void SetCaseInsFields(const std::string& Value) { FCaseInsFields = Value; }

 private:
  std::string FName, FFields, FSource, FDescFields, FCaseInsFields;
  TIndexOptions FOptions;
};

class TIndexDefs : public TOwnedCollection {
  QX_CLASS(TIndexDefs, TOwnedCollection)
  explicit TIndexDefs(TPersistent* AOwner);
  TIndexDef* AddIndexDef();
  TIndexDef* Add(const std::string& Name, const std::string& Fields, TIndexOptions Options);
  TIndexDef* Find(const std::string& Name) const; // raises "Index 'X' not found"
  int IndexOf(const std::string& Name) const;
  // The first index whose fields start with Fields (the names compare ignoring case); null when none.
  TIndexDef* GetIndexForFields(const std::string& Fields, bool CaseInsensitive) const;
  TIndexDef* Items(int Index) const { return static_cast<TIndexDef*>(GetItem(Index)); }
  TIndexDef* operator[](int Index) const { return Items(Index); }
  void GetItemNames(TStrings* List) const;
  bool Updated = false;
  void Update();
  TDataSet* DataSet() const;

 protected:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override { Updated = false; }
};

// Splits "A;B;C" into names (trimmed, empty parts dropped).
std::vector<std::string> SplitFieldNames(const std::string& Fields);
