// TField and TFields: value access, text, validation and the field list.
#include "db/fields.h"

#include <algorithm>
#include <cstring>

#include "db/dataset.h"

using namespace dbconsts;

QX_BEGIN_CLASS(TField, "DB")
b.Property("Alignment", &TField::Alignment, &TField::SetAlignment).Default(taLeftJustify);
b.Property("DefaultExpression", &TField::DefaultExpression, &TField::SetDefaultExpression);
b.Property("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel).Stored(&TField::IsDisplayLabelStored);
b.Property("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth).Stored(&TField::IsDisplayWidthStored);
b.Property("EditMask", &TField::EditMask, &TField::SetEditMask);
b.Property("FieldKind", &TField::FieldKind, &TField::SetFieldKind).Default(fkData);
b.Property("FieldName", &TField::FieldName, &TField::SetFieldName);
// Not stored because it is no value of the field's own: Index() looks up the position in the
// dataset's field list.
b.Property("Index", &TField::Index, &TField::SetIndex).Stored(false);
b.Property("KeyFields", &TField::KeyFields, &TField::SetKeyFields);
b.Property("LookupDataSet", &TField::LookupDataSet, &TField::SetLookupDataSet);
b.Property("LookupKeyFields", &TField::LookupKeyFields, &TField::SetLookupKeyFields);
b.Property("LookupResultField", &TField::LookupResultField, &TField::SetLookupResultField);
b.Property("Origin", &TField::Origin, &TField::SetOrigin);
b.Property("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly).Default(false);
b.Property("Required", &TField::Required, &TField::SetRequired).Default(false);
b.Property("Visible", &TField::Visible, &TField::SetVisible).Default(true);
b.Event("OnChange", &TField::OnChange);
b.Event("OnGetText", &TField::OnGetText);
b.Event("OnSetText", &TField::OnSetText);
b.Event("OnValidate", &TField::OnValidate);
QX_END_CLASS(TField)

QX_IMPLEMENT_CLASS(TFields, "DB")

namespace {
// Indexed by the numeric value of TFieldType, so the order must follow that enumeration, with
// ftCursor last. A new type needs its name at the same position.
const char* const FieldTypeNames[] = {"Unknown", "String",     "SmallInt", "Integer",     "Word",  "Boolean",
                                      "Float",   "Currency",   "BCD",      "Date",        "Time",  "DateTime",
                                      "Bytes",   "VarBytes",   "AutoInc",  "Blob",        "Memo",  "Graphic",
                                      "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "Cursor"};
// Marks a null value under validation.
const char NullValidating = 0;

// The loop variable is unsigned so that the comparison also works where plain char is signed.
// FindField uses the result to choose its comparison.
bool HasHighBytes(const std::string& S) {
  for (unsigned char C : S)
    if (C >= 0x80) return true;
  return false;
}
} // namespace

// A value outside the enumeration gives "Unknown" instead of reading past the table.
const char* FieldTypeName(TFieldType T) {
  int I = static_cast<int>(T);
  return I >= 0 && I <= static_cast<int>(ftCursor) ? FieldTypeNames[I] : "Unknown";
}

// ---- TCharSet ----------------------------------------------------------------------------

TCharSet::TCharSet(const char* Chars) {
  // The terminating zero ends the list, so character 0 can't be added this way; IncludeRange can
  // add it.
  for (const char* P = Chars; *P; ++P) Include(static_cast<unsigned char>(*P));
}

TCharSet TCharSet::Range(unsigned char First, unsigned char Last) {
  TCharSet S;
  S.IncludeRange(First, Last);
  return S;
}

TCharSet TCharSet::All() { return Range(0, 255); }

TCharSet& TCharSet::IncludeRange(unsigned char First, unsigned char Last) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never pass a Last
  // of 255. First above Last adds nothing.
  for (int C = First; C <= Last; ++C) Include(static_cast<unsigned char>(C));
  return *this;
}

// ---- TField ---------------------------------------------------------------------------------

TField::TField(TComponent* AOwner) : TComponent(AOwner) { FValidChars = TCharSet::All(); }

TField::~TField() = default;

// Detaches the field while it is still whole. An open dataset is closed first, as its field list
// must not change while it is active; one that is being destroyed itself is not closed from here.
void TField::BeforeDestruction() {
  if (FDataSet) {
    if (!FDataSet->ComponentState().Contains(csDestroying) && FDataSet->Active()) FDataSet->Close();
    FDataSet->FFields->Remove(this);
    FDataSet = nullptr;
  }
  TComponent::BeforeDestruction();
}

// Ends in an exception and doesn't return. The accessors below rely on this, as those with a
// result have no return statement.
void TField::AccessError(const char* TypeName) const {
  DatabaseErrorFmt(SFieldAccessError, {DisplayName(), TypeName}, FDataSet);
}

void TField::CheckInactive() const {
  if (FDataSet) FDataSet->CheckInactive();
}

// The base class converts nothing: each accessor reports the requested type as unsupported until a
// descendant overrides it.
std::string TField::AsString() const { AccessError("String"); }
void TField::SetAsString(const std::string&) { AccessError("String"); }
int32_t TField::AsInteger() const { AccessError("Integer"); }
void TField::SetAsInteger(int32_t) { AccessError("Integer"); }
double TField::AsFloat() const { AccessError("Float"); }
void TField::SetAsFloat(double) { AccessError("Float"); }
bool TField::AsBoolean() const { AccessError("Boolean"); }
void TField::SetAsBoolean(bool) { AccessError("Boolean"); }
TDateTime TField::AsDateTime() const { AccessError("DateTime"); }
void TField::SetAsDateTime(TDateTime) { AccessError("DateTime"); }
Variant TField::AsVariant() const { AccessError("Variant"); }

// Picks the typed setter by the variant's own type, so the field class decides whether it accepts
// that type. Null and Empty both clear the field.
void TField::SetAsVariant(const Variant& Value) {
  if (Value.IsNull() || Value.IsEmpty()) {
    Clear();
    return;
  }
  // The mask removes flag bits such as array or by-reference, leaving the base type for the cases.
  switch (Value.VarType() & varTypeMask) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord: SetAsInteger(Value.AsInteger()); break;
    case varInt64: {
      int64_t V = Value.AsInt64();
      // Values beyond 32 bits go through the float setter: 3000000000 is above INT32_MAX,
      // 2147483647, and arrives as a double, which is exact for whole numbers up to 2^53.
      if (V < INT32_MIN || V > INT32_MAX)
        SetAsFloat(static_cast<double>(V));
      else
        SetAsInteger(static_cast<int32_t>(V));
      break;
    }
    case varSingle:
    case varDouble: SetAsFloat(Value.AsDouble()); break;
    case varCurrency: SetAsCurrency(Value.AsDouble()); break;
    case varDate: SetAsDateTime(Value.AsDouble()); break;
    case varBoolean: SetAsBoolean(Value.AsBoolean()); break;
    default: SetAsString(Value.AsString()); break;
  }
}

// Returns false for a null value; a null Buffer asks only about that. The value comes from the
// validation in progress, then the calculated area of the record, then the dataset.
bool TField::GetData(void* Buffer) const {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  // During OnValidate the field reads as the proposed value, which isn't stored yet. The copy
  // takes GetDataSize() bytes, so Buffer must hold at least that many.
  if (FValidating) {
    if (FValidating == &NullValidating) return false;
    if (Buffer) std::memcpy(Buffer, FValidating, GetDataSize());
    return true;
  }
  // Calculated and lookup values live in the calculated part of the record buffer. Without an
  // active record or such an area, the request goes on to GetFieldData.
  if ((FFieldKind == fkCalculated || FFieldKind == fkLookup) && FDataSet->FCalcFieldsSize > 0) {
    TRecordBuffer B = FDataSet->GetActiveRecordBuffer();
    if (B && FDataSet->GetCalcArea(B)) return FDataSet->GetCalcFieldData(const_cast<TField*>(this), Buffer, B);
  }
  return FDataSet->GetFieldData(const_cast<TField*>(this), Buffer);
}

// A null Buffer stores null, which is how Clear works.
void TField::SetData(const void* Buffer) {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  if ((FFieldKind == fkCalculated || FFieldKind == fkLookup) && FDataSet->FCalcFieldsSize > 0) {
    TRecordBuffer B = FDataSet->GetActiveRecordBuffer();
    if (B && FDataSet->GetCalcArea(B)) {
      // Checked before storing, so an exception here leaves the old value. FieldWritten follows
      // the store and therefore finds the new value in place.
      FDataSet->CheckFieldWrite(this, Buffer);
      FDataSet->SetCalcFieldData(this, Buffer, B);
      FDataSet->FieldWritten(this);
      return;
    }
  }
  FDataSet->SetFieldData(this, Buffer);
}

bool TField::IsNull() const { return !GetData(nullptr); }

void TField::Clear() { SetData(nullptr); }

void TField::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    return;
  }
  if (auto* F = dynamic_cast<TField*>(Source)) {
    // Going through a variant lets the two fields have different types; a null source field clears
    // this one.
    SetAsVariant(F->AsVariant());
    return;
  }
  TComponent::Assign(Source);
}

void TField::FocusControl() {
  if (!FDataSet || !FDataSet->Active()) return;
  TField* Field = this;
  // The event carries the address of a local variable, so a receiver must not keep it beyond the
  // call.
  FDataSet->DataEvent(deFocusControl, reinterpret_cast<intptr_t>(&Field));
}

// Lets OnValidate see the proposed value through the normal accessors: GetData reads from
// FValidating while it is set. A handler rejects the value by throwing.
void TField::Validate(const void* Buffer) {
  if (!OnValidate.Assigned()) return;
  const void* Save = FValidating;
  // A null FValidating means that no validation is running, so a proposed null needs the separate
  // marker address.
  FValidating = Buffer ? Buffer : &NullValidating;
  try {
    OnValidate(this);
  } catch (...) {
    // Restored on failure too; otherwise GetData would go on reading the caller's buffer after it
    // is gone. Putting back the saved value instead of null keeps nested validations working.
    FValidating = Save;
    throw;
  }
  FValidating = Save;
}

// FValidChars judges only bytes below 0x80; higher ones are accepted whatever the set holds.
bool TField::IsValidChar(char C) const {
  auto U = static_cast<unsigned char>(C);
  return U >= 0x80 || FValidChars.Contains(U);
}

// Calculated and lookup fields are never editable. For the rest the field's own flag comes first,
// then the dataset decides.
bool TField::CanModify() const {
  if (FReadOnly || !FDataSet) return false;
  if (FFieldKind != fkData && FFieldKind != fkInternalCalc) return false;
  return FDataSet->CanModify();
}

bool TField::Modified() const { return FDataSet && FDataSet->Modified(); }

// The state selects which version of the value the dataset returns; OldValue, NewValue and
// CurValue differ only in this argument.
Variant TField::GetStateValue(int State) const {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  return FDataSet->GetStateFieldValue(static_cast<TDataSetState>(State), const_cast<TField*>(this));
}

Variant TField::OldValue() const { return GetStateValue(dsOldValue); }
Variant TField::NewValue() const { return GetStateValue(dsNewValue); }
Variant TField::CurValue() const { return GetStateValue(dsCurValue); }

void TField::SetNewValue(const Variant& Value) {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  FDataSet->SetStateFieldValue(dsNewValue, this, Value);
}

void TField::GetText(std::string& Text, bool DisplayText) const { Text = AsString(); }

// A handler replaces the default text completely. Text starts empty, so a handler that leaves it
// alone yields an empty string.
std::string TField::GetText(bool DisplayText) const {
  std::string Text;
  if (OnGetText.Assigned())
    OnGetText(const_cast<TField*>(this), Text, DisplayText);
  else
    GetText(Text, DisplayText);
  return Text;
}

// With OnSetText assigned nothing is stored here; the handler must set the value itself.
void TField::SetText(const std::string& Value) {
  if (OnSetText.Assigned())
    OnSetText(this, Value);
  else
    SetTextValue(Value);
}

void TField::Change() {
  if (OnChange.Assigned()) OnChange(this);
}

void TField::DataChanged() {
  if (FDataSet) FDataSet->DataEvent(deFieldChange, reinterpret_cast<intptr_t>(this));
}

// Sends nothing while the dataset is closed. LayoutAffected separates changes to the columns, such
// as width or visibility, from those that only need a redraw of the data.
void TField::PropertyChanged(bool LayoutAffected) {
  if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(LayoutAffected ? deLayoutChange : deDataSetChange, 0);
}

// A lookup field needs its dataset, both key lists and the result field before it can be bound.
// Unbinding is not checked, so closing can't fail here.
void TField::Bind(bool Binding) {
  if (FFieldKind == fkLookup && Binding) {
    if (!FLookupDataSet || FKeyFields.empty() || FLookupKeyFields.empty() || FLookupResultField.empty())
      DatabaseErrorFmt(SLookupInfoError, {DisplayName()}, FDataSet);
  }
}

// Drops the pointer when the lookup dataset is destroyed. The notice arrives because
// SetLookupDataSet registered with FreeNotification.
void TField::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FLookupDataSet) FLookupDataSet = nullptr;
}

// Moves the field between datasets; both must be closed. The checks all come before the first
// change, so an exception leaves the field where it was. An unnamed field skips the duplicate
// check.
void TField::SetDataSet(TDataSet* Value) {
  if (Value == FDataSet) return;
  if (FDataSet) FDataSet->CheckInactive();
  if (Value) {
    Value->CheckInactive();
    if (!FFieldName.empty()) Value->FFields->CheckFieldName(FFieldName);
  }
  if (FDataSet) FDataSet->FFields->Remove(this);
  FDataSet = nullptr;
  if (Value) Value->FFields->Add(this);
}

TComponent* TField::GetParentComponent() const { return FDataSet; }

void TField::SetParentComponent(TComponent* Value) {
  // While loading or reading, a parent that is not a dataset is ignored. At other times it
  // detaches the field, because the cast below gives null.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) {
    if (auto* DS = dynamic_cast<TDataSet*>(Value)) SetDataSet(DS);
    return;
  }
  SetDataSet(dynamic_cast<TDataSet*>(Value));
}

void TField::SetFieldName(const std::string& Value) {
  if (Value == FFieldName) return;
  CheckInactive();
  // A change of case only, "id" to "ID", skips the check, which would find this very field and
  // report a duplicate. While attached, an empty name is refused.
  if (FDataSet && !SameText(Value, FFieldName)) FDataSet->FFields->CheckFieldName(Value);
  FFieldName = Value;
  if (FDataSet) {
    // The version moves before the event goes out, so receivers that compare versions already see
    // the change.
    FDataSet->Fields()->Changed();
    FDataSet->DataEvent(deFieldListChange, 0);
  }
}

void TField::SetFieldKind(TFieldKind Value) {
  if (Value == FFieldKind) return;
  CheckInactive();
  FFieldKind = Value;
}

int TField::Index() const { return FDataSet ? FDataSet->FFields->IndexOf(const_cast<TField*>(this)) : -1; }

void TField::SetIndex(int Value) {
  if (FDataSet) FDataSet->FFields->SetFieldIndex(this, Value);
}

void TField::SetSize(int Value) {
  CheckInactive();
  CheckTypeSize(Value);
  FSize = Value;
}

// Base rule: only blob fields take a nonzero size. SetSize calls this before storing, so a refused
// size changes nothing.
void TField::CheckTypeSize(int Value) const {
  if (Value != 0 && !IsBlob()) DatabaseError(SInvalidFieldSize, FDataSet);
}

void TField::SetDisplayLabel(const std::string& Value) {
  // A label equal to the field name is kept as empty, meaning that the field has no label of its
  // own.
  std::string V = Value == FFieldName ? std::string() : Value;
  if (V == FDisplayLabel) return;
  FDisplayLabel = V;
  PropertyChanged(true);
}

// Zero or less means no explicit width, so setting 0 goes back to the default width of the type.
int TField::DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : GetDefaultWidth(); }

void TField::SetDisplayWidth(int Value) {
  if (Value == FDisplayWidth) return;
  FDisplayWidth = Value;
  PropertyChanged(true);
}

void TField::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  PropertyChanged(false);
}

void TField::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  PropertyChanged(true);
}

void TField::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  PropertyChanged(true);
}

void TField::SetEditMask(const std::string& Value) {
  FEditMask = Value;
  PropertyChanged(false);
}

void TField::SetLookupDataSet(TDataSet* Value) {
  if (Value == FLookupDataSet) return;
  CheckInactive();
  // A dataset can't serve as the lookup source of its own field.
  if (Value && Value == FDataSet) DatabaseError(SCircularDataLink, FDataSet);
  FLookupDataSet = Value;
  if (Value) Value->FreeNotification(this);
}

void TField::SetKeyFields(const std::string& Value) {
  CheckInactive();
  FKeyFields = Value;
}

void TField::SetLookupKeyFields(const std::string& Value) {
  CheckInactive();
  FLookupKeyFields = Value;
}

void TField::SetLookupResultField(const std::string& Value) {
  CheckInactive();
  FLookupResultField = Value;
}

// ---- TFields -------------------------------------------------------------------------------

TFields::~TFields() {
  // Only cuts the links and frees no fields. A field that outlives the list then skips its
  // detaching in BeforeDestruction instead of reaching for a dataset that is gone.
  for (TField* F : FList) F->FDataSet = nullptr;
}

void TFields::CheckFieldName(const std::string& FieldName) const {
  if (FieldName.empty()) DatabaseError(SFieldNameMissing, FDataSet);
  if (FindField(FieldName)) DatabaseErrorFmt(SDuplicateFieldName, {FieldName}, FDataSet);
}

// One counter serves all field lists, so a version number identifies both the list and its state:
// a number remembered from one list can't turn up in another.
uint64_t TFields::NextVersion() {
  static uint64_t Last = 0;
  return ++Last;
}

void TFields::Changed() { FVersion = NextVersion(); }

// Makes no checks of its own; SetDataSet tests the name and the closed state first. The link is
// set before the event, so receivers find the field attached.
void TFields::Add(TField* Field) {
  FList.push_back(Field);
  Changed();
  Field->FDataSet = FDataSet;
  FDataSet->DataEvent(deFieldListChange, 0);
}

void TFields::Remove(TField* Field) {
  auto It = std::find(FList.begin(), FList.end(), Field);
  if (It == FList.end()) return;
  FList.erase(It);
  Changed();
  Field->FDataSet = nullptr;
  // A dataset in destruction gets no event. A field that isn't in the list has already returned
  // above without any effect.
  if (!FDataSet->ComponentState().Contains(csDestroying)) FDataSet->DataEvent(deFieldListChange, 0);
}

// Frees the fields, unlike the destructor. Each is unlinked before Free, so its BeforeDestruction
// neither closes the dataset nor calls Remove on this list. Reading back() anew each time stays
// correct even if freeing one field changes the list.
void TFields::Clear() {
  if (!FList.empty()) Changed();
  while (!FList.empty()) {
    TField* F = FList.back();
    FList.pop_back();
    F->FDataSet = nullptr;
    F->Free();
  }
}

TField* TFields::Fields(int Index) const {
  if (Index < 0 || Index >= Count()) DatabaseError(SFieldIndexError, FDataSet);
  return FList[Index];
}

// Plain names need equal length and a simple case-insensitive comparison. Only a name with high
// bytes also gets AnsiSameText, without the length test, since upper and lower case forms may
// differ in byte length. Returns null when nothing matches.
TField* TFields::FindField(const std::string& FieldName) const {
  bool Wide = HasHighBytes(FieldName);
  for (TField* F : FList) {
    const std::string& N = F->FFieldName;
    if (N.size() == FieldName.size() && CompareText(N, FieldName) == 0) return F;
    if (Wide && AnsiSameText(N, FieldName)) return F;
  }
  return nullptr;
}

// The throwing counterpart of FindField, for callers that require the field.
TField* TFields::FieldByName(const std::string& FieldName) const {
  TField* F = FindField(FieldName);
  if (!F) DatabaseErrorFmt(SFieldNotFound, {FieldName}, FDataSet);
  return F;
}

TField* TFields::FieldByNumber(int FieldNo) const {
  for (TField* F : FList)
    if (F->FFieldNo == FieldNo) return F;
  return nullptr;
}

int TFields::IndexOf(TField* Field) const {
  auto It = std::find(FList.begin(), FList.end(), Field);
  return It == FList.end() ? -1 : static_cast<int>(It - FList.begin());
}

void TFields::SetFieldIndex(TField* Field, int Value) {
  int Cur = IndexOf(Field);
  if (Cur < 0) return;
  // Out-of-range positions move to the nearest end: with four fields, 10 becomes 3. The field was
  // found above, so the count is at least 1 and the bounds are valid.
  Value = std::clamp(Value, 0, Count() - 1);
  if (Cur == Value) return;
  // Value is the position after the move: in A B C D, moving A to 2 leaves B C D, and the insert
  // gives B C A D.
  FList.erase(FList.begin() + Cur);
  FList.insert(FList.begin() + Value, Field);
  Changed();
  FDataSet->DataEvent(deFieldListChange, 0);
  // The order of fields affects the layout only while the dataset is open, hence the second event.
  if (FDataSet->Active()) FDataSet->DataEvent(deLayoutChange, 0);
}

void TFields::GetFieldNames(TStrings* List) const {
  // Brackets the refill so that the list can report it as one change instead of one for each name.
  List->BeginUpdate();
  List->Clear();
  for (TField* F : FList) List->Add(F->FFieldName);
  List->EndUpdate();
}
