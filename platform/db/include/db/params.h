// Parameters of queries and stored procedures.
#pragma once

#include <string>

#include "db/fields.h"
#include "rtl/classes.h"
#include "rtl/variants.h"

QX_ENUM(TParamType, ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult);

class TParam : public TCollectionItem {
  QX_CLASS(TParam, TCollectionItem)
  explicit TParam(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  void AssignField(TField* Field); // name, type and value of a field
  void AssignFieldValue(TField* Field, const Variant& Value);
  void AssignTo(TPersistent* Dest) override;
  void Clear();
  std::string DisplayName() const override { return FName; }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value);
  TParamType ParamType() const { return FParamType; }
  void SetParamType(TParamType Value) { FParamType = Value; }
  bool Bound() const { return FBound; }
  void SetBound(bool Value);
  bool IsNull() const { return FValue.IsNull() || FValue.IsEmpty(); }

  const Variant& Value() const { return FValue; }
  // Sets the value; the data type follows the value when it was unknown.
  void SetValue(const Variant& Value);
  std::string AsString() const;
  void SetAsString(const std::string& Value);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t Value);
  int16_t AsSmallInt() const { return static_cast<int16_t>(AsInteger()); }
  void SetAsSmallInt(int16_t Value);
  int32_t AsWord() const { return AsInteger(); }
  void SetAsWord(int32_t Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  double AsCurrency() const { return AsFloat(); }
  void SetAsCurrency(double Value);
  double AsBCD() const { return AsFloat(); }
  void SetAsBCD(double Value);
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  TDateTime AsDate() const { return AsDateTime(); }
  void SetAsDate(TDateTime Value);
  TDateTime AsTime() const { return AsDateTime(); }
  void SetAsTime(TDateTime Value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime Value);
  std::string AsMemo() const { return AsString(); }
  void SetAsMemo(const std::string& Value);
  std::string AsBlob() const { return AsString(); }
  void SetAsBlob(const std::string& Value);
  void LoadFromStream(TStream* Stream, TFieldType BlobType);
  void LoadFromFile(const std::string& FileName, TFieldType BlobType);
  // Size in bytes of the value in native form (GetData).
  int GetDataSize() const;
  // Native form of the value, as fields keep it (see TField).
  void GetData(void* Buffer) const;
  void SetData(const void* Buffer);

 private:
  void SetTyped(const Variant& Value, TFieldType Type);
  std::string FName;
  TFieldType FDataType = ftUnknown;
  TParamType FParamType = ptUnknown;
  Variant FValue;
  bool FBound = false;
};

class TFiler;

class TParams : public TCollection {
  QX_CLASS(TParams, TCollection)
  TParams();
  explicit TParams(TPersistent* AOwner);
  TParam* Items(int Index) const { return static_cast<TParam*>(GetItem(Index)); }
  TParam* operator[](int Index) const { return Items(Index); }
  TParam* AddParam(TParam* Value);
  void RemoveParam(TParam* Value);
  TParam* CreateParam(TFieldType FldType, const std::string& ParamName, TParamType ParamType);
  TParam* FindParam(const std::string& Value) const; // ignores case; null when absent
  TParam* ParamByName(const std::string& Value) const;
  void AssignValues(TParams* Value); // values of the parameters of the same name
  void GetParamList(std::vector<TParam*>& List, const std::string& ParamNames) const;
  bool IsEqual(TParams* Value) const;
  Variant ParamValues(const std::string& ParamName) const;
  void SetParamValues(const std::string& ParamName, const Variant& Value);

 protected:
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner = nullptr;
};

// Streams Params as the unpublished collection property Name, the way queries and
// stored procedures keep their parameters ("ParamData"); call from DefineProperties.
void DefineParamData(TFiler* Filer, TParams* Params, const std::string& Name = "ParamData");
