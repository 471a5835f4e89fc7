// TFieldDef/TFieldDefs and TIndexDef/TIndexDefs.
#include "db/fielddefs.h"

#include "db/dataset.h"

using namespace dbconsts;

QX_BEGIN_CLASS(TFieldDef, "DB")
b.Property("Name", &TFieldDef::Name, &TFieldDef::SetName);
b.Property("DataType", &TFieldDef::DataType, &TFieldDef::SetDataType).Default(ftUnknown);
b.Property("Precision", &TFieldDef::Precision, &TFieldDef::SetPrecision).Default(0);
b.Property("Required", &TFieldDef::Required, &TFieldDef::SetRequired).Default(false);
b.Property("Size", &TFieldDef::Size, &TFieldDef::SetSize).Default(0);
QX_END_CLASS(TFieldDef)
QX_IMPLEMENT_CLASS(TFieldDefs, "DB")
QX_BEGIN_CLASS(TIndexDef, "DB")
b.Property("Name", &TIndexDef::Name, &TIndexDef::SetName);
b.Property("CaseInsFields", &TIndexDef::CaseInsFields, &TIndexDef::SetCaseInsFields);
b.Property("DescFields", &TIndexDef::DescFields, &TIndexDef::SetDescFields);
b.Property("Expression", &TIndexDef::Expression, &TIndexDef::SetExpression).Stored(false);
b.Property("Fields", &TIndexDef::Fields, &TIndexDef::SetFields);
b.Property("Options", &TIndexDef::Options, &TIndexDef::SetOptions).Default(TIndexOptions{});
b.Property("Source", &TIndexDef::Source, &TIndexDef::SetSource);
QX_END_CLASS(TIndexDef)
QX_IMPLEMENT_CLASS(TIndexDefs, "DB")

std::vector<std::string> SplitFieldNames(const std::string& Fields) {
  // Pieces are trimmed and empty ones dropped: "Id; ;Name" gives "Id" and "Name", and ";" gives an
  // empty list.
  std::vector<std::string> R;
  size_t P = 0;
  // With P equal to the size, one more pass sees an empty piece, which is dropped, and E + 1 then
  // ends the loop.
  while (P <= Fields.size()) {
    size_t E = Fields.find(';', P);
    if (E == std::string::npos) E = Fields.size();
    std::string N = Trim(Fields.substr(P, E - P));
    if (!N.empty()) R.push_back(N);
    P = E + 1;
  }
  return R;
}

// ---- TFieldDef -------------------------------------------------------------------------

TFieldDef::TFieldDef(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies the members directly, past the setters, so neither the duplicate name check nor the size
// defaults of SetDataType apply. Sources of another class go to the inherited Assign.
void TFieldDef::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TFieldDef*>(Source);
  if (!S) {
    TCollectionItem::Assign(Source);
    return;
  }
  FName = S->FName;
  FDataType = S->FDataType;
  FSize = S->FSize;
  FPrecision = S->FPrecision;
  FRequired = S->FRequired;
  FReadOnly = S->FReadOnly;
  FInternalCalc = S->FInternalCalc;
  FFieldNo = S->FFieldNo;
}

// Names are unique within a TFieldDefs regardless of case. The comparison with this lets an item
// change only the case of its own name, such as "id" to "ID". Outside such a collection no check
// is made.
void TFieldDef::SetName(const std::string& Value) {
  if (auto* Defs = dynamic_cast<TFieldDefs*>(Collection())) {
    int I = Defs->IndexOf(Value);
    if (I >= 0 && Defs->Items(I) != this) DatabaseErrorFmt(SDuplicateFieldName, {Value}, Defs->DataSet());
  }
  FName = Value;
}

// Fills in a default size only when none is set: a size of 50 survives a change to ftString, while
// 0 becomes 20. Blob types keep their size, and the remaining types reset it to 0, so set the type
// first and the size after it.
void TFieldDef::SetDataType(TFieldType Value) {
  FDataType = Value;
  switch (Value) {
    case ftString:
      if (FSize == 0) FSize = 20;
      break;
    case ftBytes:
    case ftVarBytes:
      if (FSize == 0) FSize = 16;
      break;
    case ftBCD:
      if (FSize == 0) FSize = 4;
      break;
    default:
      if (!IsBlobType(Value)) FSize = 0;
      break;
  }
}

void TFieldDef::SetSize(int Value) {
  if (Value < 0) DatabaseError(SInvalidFieldSize);
  FSize = Value;
}

// Turns the definition into a live field owned by Owner and, when the collection belongs to a
// dataset, attached to it. The dataset must be closed, because SetDataSet checks that.
TField* TFieldDef::CreateField(TComponent* Owner) {
  TClass C = FieldClass();
  if (!C) DatabaseErrorFmt(SUnknownFieldType, {FName});
  auto* Defs = dynamic_cast<TFieldDefs*>(Collection());
  // A null dataset is allowed: SetDataSet then returns at once and the field stays unattached.
  TDataSet* DS = Defs ? Defs->DataSet() : nullptr;
  auto* F = static_cast<TField*>(C->Create(Owner));
  try {
    // Other types are left alone, since the base TField::CheckTypeSize refuses a nonzero size for
    // non-blob fields.
    if ((FDataType == ftString || FDataType == ftBytes || FDataType == ftVarBytes || FDataType == ftBCD ||
         IsBlobType(FDataType)))
      F->SetSize(FSize);
    if (auto* B = dynamic_cast<TBlobField*>(F)) B->SetBlobType(FDataType);
    if (auto* BCD = dynamic_cast<TBCDField*>(F)) BCD->SetPrecision(FPrecision);
    F->SetFieldName(FName);
    F->SetRequired(FRequired);
    F->SetReadOnly(FReadOnly);
    if (FInternalCalc) F->SetFieldKind(fkInternalCalc);
    // Attaching comes last. Until then the setters run without a dataset, so they send it no
    // events, and SetDataSet can check the final field name for duplicates.
    F->SetDataSet(DS);
  } catch (...) {
    // Frees the half-built field, which would otherwise remain with Owner after the exception.
    F->Free();
    throw;
  }
  return F;
}

// ---- TFieldDefs ------------------------------------------------------------------------

TFieldDefs::TFieldDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TFieldDef::StaticClass()) {}

// Null when the owner is not a dataset; the callers here allow for that.
TDataSet* TFieldDefs::DataSet() const { return dynamic_cast<TDataSet*>(Owner()); }

TFieldDef* TFieldDefs::AddFieldDef() { return static_cast<TFieldDef*>(TCollection::Add()); }

// The arguments are checked before the item is created, so a rejected call leaves the collection
// as it was.
TFieldDef* TFieldDefs::Add(const std::string& Name, TFieldType DataType, int Size, bool Required) {
  if (Name.empty()) DatabaseError(SFieldNameMissing, DataSet());
  if (IndexOf(Name) >= 0) DatabaseErrorFmt(SDuplicateFieldName, {Name}, DataSet());
  // Strings need a size from 1 to dsMaxStringSize, and byte types at least 1. The other types may
  // pass 0.
  if (Size < 0 || ((DataType == ftString || DataType == ftBytes || DataType == ftVarBytes) && Size == 0) ||
      (DataType == ftString && Size > dsMaxStringSize))
    DatabaseError(SInvalidFieldSize, DataSet());
  TFieldDef* D = AddFieldDef();
  try {
    D->SetName(Name);
    D->SetDataType(DataType);
    // Follows SetDataType, which may have put in a default. For ftBCD a size of 0 is a real
    // choice, so it is written explicitly; without that, the default of 4 would remain.
    if (Size > 0 || DataType == ftBCD) D->SetSize(Size);
    D->SetRequired(Required);
  } catch (...) {
    D->Free();
    throw;
  }
  return D;
}

// Ignores case and returns -1 when nothing matches.
int TFieldDefs::IndexOf(const std::string& Name) const {
  for (int I = 0; I < Count(); ++I)
    if (AnsiSameText(Items(I)->Name(), Name)) return I;
  return -1;
}

// Throws for an unknown name and so never returns null; use IndexOf to test whether a name exists.
TFieldDef* TFieldDefs::Find(const std::string& Name) const {
  int I = IndexOf(Name);
  if (I < 0) DatabaseErrorFmt(SFieldNotFound, {Name}, DataSet());
  return Items(I);
}

void TFieldDefs::GetItemNames(TStrings* List) const {
  List->Clear();
  for (int I = 0; I < Count(); ++I) List->Add(Items(I)->Name());
}

// Asks the dataset only while Updated is false. The flag is set after InitFieldDefs returns, so an
// exception there leaves the next call free to try again.
void TFieldDefs::Update() {
  if (Updated) return;
  if (TDataSet* DS = DataSet()) DS->InitFieldDefs();
  Updated = true;
}

// ---- TIndexDef / TIndexDefs ---------------------------------------------------------------

TIndexDef::TIndexDef(TCollection* Collection) : TCollectionItem(Collection) {}

void TIndexDef::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TIndexDef*>(Source);
  if (!S) {
    TCollectionItem::Assign(Source);
    return;
  }
  FName = S->FName;
  FFields = S->FFields;
  FSource = S->FSource;
  FDescFields = S->FDescFields;
  FCaseInsFields = S->FCaseInsFields;
  FOptions = S->FOptions;
}

TIndexDefs::TIndexDefs(TPersistent* AOwner) : TOwnedCollection(AOwner, TIndexDef::StaticClass()) {}

TDataSet* TIndexDefs::DataSet() const { return dynamic_cast<TDataSet*>(Owner()); }

TIndexDef* TIndexDefs::AddIndexDef() { return static_cast<TIndexDef*>(TCollection::Add()); }

// The name must be new, ignoring case. An empty name is accepted, but only for one index, and the
// field names are not checked here.
TIndexDef* TIndexDefs::Add(const std::string& Name, const std::string& Fields, TIndexOptions Options) {
  if (IndexOf(Name) >= 0) DatabaseErrorFmt(SDuplicateFieldName, {Name}, DataSet());
  TIndexDef* D = AddIndexDef();
  D->SetName(Name);
  D->SetFields(Fields);
  D->SetOptions(Options);
  return D;
}

int TIndexDefs::IndexOf(const std::string& Name) const {
  for (int I = 0; I < Count(); ++I)
    if (AnsiSameText(Items(I)->Name(), Name)) return I;
  return -1;
}

TIndexDef* TIndexDefs::Find(const std::string& Name) const {
  int I = IndexOf(Name);
  if (I < 0) DatabaseErrorFmt(SNoIndexDefined, {Name}, DataSet());
  return Items(I);
}

// Finds the first index whose leading fields are the wanted ones in the same order. "City;Name"
// matches an index on "City;Name;Zip" but not one on "Name;City". An empty request gives null.
TIndexDef* TIndexDefs::GetIndexForFields(const std::string& Fields, bool CaseInsensitive) const {
  std::vector<std::string> Want = SplitFieldNames(Fields);
  if (Want.empty()) return nullptr;
  for (int I = 0; I < Count(); ++I) {
    TIndexDef* D = Items(I);
    // Expression indexes are passed over, since the match goes by field names alone.
    if (D->Options().Contains(ixExpression)) continue;
    // Case sensitivity must agree both ways: a case-insensitive index doesn't serve a
    // case-sensitive request either.
    if (D->Options().Contains(ixCaseInsensitive) != CaseInsensitive) continue;
    std::vector<std::string> Have = SplitFieldNames(D->Fields());
    // Also guards Have[J] below, which is read for each wanted field.
    if (Have.size() < Want.size()) continue;
    bool Ok = true;
    for (size_t J = 0; J < Want.size() && Ok; ++J) Ok = AnsiSameText(Have[J], Want[J]);
    if (Ok) return D;
  }
  return nullptr;
}

void TIndexDefs::GetItemNames(TStrings* List) const {
  List->Clear();
  for (int I = 0; I < Count(); ++I) List->Add(Items(I)->Name());
}

// Works like TFieldDefs::Update: one request to the dataset while Updated is false, repeated if
// that request throws.
void TIndexDefs::Update() {
  if (Updated) return;
  if (TDataSet* DS = DataSet()) DS->UpdateIndexDefs();
  Updated = true;
}
