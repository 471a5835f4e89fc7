// TDataSet: buffers, navigation, bookmarks, searching, fields and data events.
#include "db/dataset.h"

#include <algorithm>
#include <cstring>

#include "dataset_filter.h"
#include "db/datasource.h"

using namespace dbconsts;

QX_BEGIN_CLASS(TDataSet, "DB")
b.Property("Active", &TDataSet::Active, &TDataSet::SetActive).Default(false);
b.Property("AutoCalcFields", &TDataSet::FAutoCalcFields).Default(true);
b.Property("Filter", &TDataSet::Filter, &TDataSet::SetFilterText);
b.Property("Filtered", &TDataSet::Filtered, &TDataSet::SetFiltered).Default(false);
b.Property("FilterOptions", &TDataSet::FilterOptions, &TDataSet::SetFilterOptions).Default(TFilterOptions{});
b.Event("BeforeOpen", &TDataSet::BeforeOpen);
b.Event("AfterOpen", &TDataSet::AfterOpen);
b.Event("BeforeClose", &TDataSet::BeforeClose);
b.Event("AfterClose", &TDataSet::AfterClose);
b.Event("BeforeInsert", &TDataSet::BeforeInsert);
b.Event("AfterInsert", &TDataSet::AfterInsert);
b.Event("BeforeEdit", &TDataSet::BeforeEdit);
b.Event("AfterEdit", &TDataSet::AfterEdit);
b.Event("BeforePost", &TDataSet::BeforePost);
b.Event("AfterPost", &TDataSet::AfterPost);
b.Event("BeforeCancel", &TDataSet::BeforeCancel);
b.Event("AfterCancel", &TDataSet::AfterCancel);
b.Event("BeforeDelete", &TDataSet::BeforeDelete);
b.Event("AfterDelete", &TDataSet::AfterDelete);
b.Event("BeforeScroll", &TDataSet::BeforeScroll);
b.Event("AfterScroll", &TDataSet::AfterScroll);
b.Event("OnCalcFields", &TDataSet::OnCalcFields);
b.Event("OnDeleteError", &TDataSet::OnDeleteError);
b.Event("OnEditError", &TDataSet::OnEditError);
// Registered as a property because the setter has to filter an open data set anew; the plain
// events just store a handler.
b.Property("OnFilterRecord", &TDataSet::OnFilterRecord, &TDataSet::SetOnFilterRecord);
b.Event("OnNewRecord", &TDataSet::OnNewRecord);
b.Event("OnPostError", &TDataSet::OnPostError);
QX_END_CLASS(TDataSet)

namespace {
// The states in which CheckFieldWrite lets a field take a value.
bool InWriteState(TDataSetState S) {
  return S == dsEdit || S == dsInsert || S == dsSetKey || S == dsCalcFields || S == dsFilter || S == dsNewValue;
}
} // namespace

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {
  FFields = new TFields(this);
  FFieldDefs = new TFieldDefs(this);
}

TDataSet::~TDataSet() {
  delete FFilterExpr;
  delete FFieldDefs;
  delete FFields;
}

// Closing happens here and not in the destructor, because the cursor and buffer methods of
// descendants can no longer be reached once their part is destroyed.
void TDataSet::BeforeDestruction() {
  Destroying();
  if (Active()) {
    try {
      SetActive(false);
    } catch (...) {}
  }
  // Runs on a copy, as detaching a source can shrink FDataSources through RemoveDataSource.
  for (TDataSource* DS : std::vector<TDataSource*>(FDataSources)) DS->SetDataSet(nullptr);
  // Fields owned elsewhere (persistent fields of a form) forget this data set.
  for (TField* F : std::vector<TField*>(FFields->FList)) {
    if (F->Owner() == this) continue;
    F->FDataSet = nullptr;
  }
  FFields->FList.erase(
      std::remove_if(FFields->FList.begin(), FFields->FList.end(), [this](TField* F) { return F->Owner() != this; }),
      FFields->FList.end());
  FFields->Changed();
  SetBufListSize(0);
  TComponent::BeforeDestruction();
}

// ---- Opening and closing ---------------------------------------------------------------

void TDataSet::SetActive(bool Value) {
  // While the component is being streamed in, the wish to open is kept and carried out in Loaded,
  // when the other properties have been read.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) {
    FStreamedActive = Value;
    return;
  }
  if (Active() == Value) return;
  if (Value) {
    DoBeforeOpen();
    try {
      OpenCursor(false);
      SetState(dsBrowse);
    } catch (...) {
      // A failed open goes back to inactive and closes whatever was opened. Errors from that
      // closing are dropped, so the caller gets the original one.
      if (FState != dsInactive) SetState(dsInactive);
      try {
        CloseCursor();
      } catch (...) {}
      throw;
    }
    DoAfterOpen();
  } else {
    bool Destroying = ComponentState().Contains(csDestroying);
    if (!Destroying) DoBeforeClose();
    // Links hear of the inactive state while the buffers still exist; CloseCursor frees them
    // afterwards.
    SetState(dsInactive);
    CloseCursor();
    if (!Destroying) DoAfterClose();
  }
}

void TDataSet::Loaded() {
  TComponent::Loaded();
  if (FStreamedActive) {
    FStreamedActive = false;
    try {
      SetActive(true);
    } catch (...) {
      if (ComponentState().Contains(csDesigning))
        InternalHandleException();
      else
        throw;
    }
  }
}

// Called inside a handler; descendants that can show the error (the application's
// handler) do so, the base lets it pass on.
void TDataSet::InternalHandleException() { throw; }

void TDataSet::OpenCursor(bool InfoQuery) {
  if (InfoQuery) {
    InternalInitFieldDefs();
    return;
  }
  // Has to be noted before InternalOpen, while a count of zero still means that no fields were set
  // up beforehand.
  FDefaultFields = FieldCount() == 0;
  InternalOpen();
  // UpdateBufferCount returns at once while the cursor is closed, so it must follow InternalOpen.
  // The buffers in turn must exist before the first records are read.
  UpdateBufferCount();
  ClearBuffers();
  GetNextRecords();
  // An opened data set stands on its first record, as after First: the first
  // record read activates the buffers, which leaves the beginning flag.
  FBOF = true;
}

void TDataSet::CloseCursor() {
  SetBufListSize(0);
  FRecordCount = 0;
  FActiveRecord = 0;
  FCurrentRecord = -1;
  // Fields may be left over from an open that failed halfway, so a closed cursor alone does not
  // skip this.
  if (IsCursorOpen() || FFields->Count() > 0) InternalClose();
  FBOF = FEOF = true;
  FModified = false;
}

void TDataSet::InitFieldDefs() {
  if (IsCursorOpen())
    InternalInitFieldDefs();
  else
    OpenCursor(true);
}

void TDataSet::InternalInitFieldDefsFromFields() {
  FFieldDefs->Clear();
  for (TField* F : *FFields) {
    // Calculated and lookup fields have no column in the table, so they yield no definition.
    if (F->FieldKind() != fkData) continue;
    FFieldDefs->Add(F->FieldName(), F->DataType(), F->Size(), F->Required());
  }
}

void TDataSet::CheckActive() const {
  if (FState == dsInactive) DatabaseError(SDataSetClosed, this);
}

void TDataSet::CheckInactive() const {
  if (FState != dsInactive) DatabaseError(SDataSetOpen, this);
}

// Clears the modified flag and tells the links, unlike SetTempState, which changes the state
// silently.
void TDataSet::SetState(TDataSetState Value) {
  if (FState == Value) return;
  FState = Value;
  FModified = false;
  DataEvent(deUpdateState, 0);
}

// Switches where fields read and write without any event. The caller must hand the returned state
// to RestoreState on every way out, exceptions included.
TDataSetState TDataSet::SetTempState(TDataSetState Value) {
  TDataSetState Old = FState;
  FState = Value;
  return Old;
}

void TDataSet::RestoreState(TDataSetState Value) { FState = Value; }

void TDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  for (TField* F : *FFields)
    if (F->FLookupDataSet == AComponent) F->FLookupDataSet = nullptr;
}

void TDataSet::Refresh() {
  CheckBrowseMode();
  // The cursor may stand on another buffered row. It is brought to the active record first, so
  // that Resync starts from the record the user sees.
  UpdateCursorPos();
  InternalRefresh();
  Resync(TResyncMode{});
}

// ---- Fields ---------------------------------------------------------------------------

void TDataSet::CreateFields() {
  for (int I = 0; I < FFieldDefs->Count(); ++I) {
    TFieldDef* Def = FFieldDefs->Items(I);
    if (Def->DataType() == ftUnknown || !Def->FieldClass()) continue;
    Def->CreateField(this);
  }
}

void TDataSet::DestroyFields() {
  // Runs on a copy because Remove changes the list. Fields with another owner stay.
  for (TField* F : std::vector<TField*>(FFields->FList)) {
    if (F->Owner() != this) continue;
    FFields->Remove(F);
    F->FDataSet = nullptr;
    F->Free();
  }
}

void TDataSet::CheckFieldCompatibility(TField* Field, TFieldDef* FieldDef) {
  bool Same = Field->DataType() == FieldDef->DataType();
  // An auto-increment column may be declared as a plain integer field and the reverse.
  if (!Same && (Field->DataType() == ftInteger || Field->DataType() == ftAutoInc) &&
      (FieldDef->DataType() == ftInteger || FieldDef->DataType() == ftAutoInc))
    Same = true;
  if (!Same)
    DatabaseErrorFmt(SFieldTypeMismatch,
                     {Field->DisplayName(), FieldTypeName(Field->DataType()), FieldTypeName(FieldDef->DataType())},
                     this);
  // The size counts for strings and byte fields alone; for other types a difference is accepted.
  if ((Field->DataType() == ftString || Field->DataType() == ftBytes || Field->DataType() == ftVarBytes) &&
      Field->Size() != FieldDef->Size())
    DatabaseErrorFmt(SFieldSizeMismatch, {Field->DisplayName(), Field->Size(), FieldDef->Size()}, this);
}

// Binding ties each field either to a column of the record or to a place in the calculated area.
// Unbinding resets both.
void TDataSet::BindFields(bool Binding) {
  FCalcFieldsSize = 0;
  FInternalCalcFields = false;
  for (TField* F : *FFields) {
    if (!Binding) {
      F->FFieldNo = 0;
      F->FOffset = 0;
      F->Bind(false);
      continue;
    }
    if (F->FieldKind() == fkData || F->FieldKind() == fkInternalCalc) {
      int I = FFieldDefs->IndexOf(F->FieldName());
      if (I < 0) DatabaseErrorFmt(SFieldNotFound, {F->DisplayName()}, this);
      TFieldDef* Def = FFieldDefs->Items(I);
      CheckFieldCompatibility(F, Def);
      F->FFieldNo = Def->FieldNo();
      if (F->FieldKind() == fkInternalCalc) FInternalCalcFields = true;
    } else {
      if (F->IsBlob()) DatabaseErrorFmt(SInvalidCalcType, {FieldTypeName(F->DataType())}, this);
      F->FFieldNo = -1;
      // Each field takes its data size plus one flag byte. Two fields of 4 and 8 bytes get offsets
      // 0 and 5, and the area is 14 bytes long.
      F->FOffset = FCalcFieldsSize;
      FCalcFieldsSize += F->GetDataSize() + 1;
    }
    F->Bind(true);
  }
}

TField* TDataSet::FieldByName(const std::string& FieldName) const {
  TField* F = FFields->FindField(FieldName);
  if (!F) DatabaseErrorFmt(SFieldNotFound, {FieldName}, this);
  return F;
}

void TDataSet::GetFieldList(std::vector<TField*>& List, const std::string& FieldNames) const {
  List.clear();
  for (const std::string& N : SplitFieldNames(FieldNames)) List.push_back(FieldByName(N));
}

void TDataSet::GetFieldNames(TStrings* List) const { FFields->GetFieldNames(List); }

Variant TDataSet::FieldValues(const std::string& FieldNames) const {
  std::vector<TField*> L;
  GetFieldList(L, FieldNames);
  // One name gives the plain value; two names give an array with the bounds 0 and 1.
  if (L.size() == 1) return L[0]->AsVariant();
  Variant V = VarArrayCreate(0, static_cast<int>(L.size()) - 1, varVariant);
  for (size_t I = 0; I < L.size(); ++I) V.PutElement(static_cast<int>(I), L[I]->AsVariant());
  return V;
}

void TDataSet::SetFieldValues(const std::string& FieldNames, const Variant& Value) {
  std::vector<TField*> L;
  GetFieldList(L, FieldNames);
  if (L.size() == 1 && !Value.IsArray()) {
    L[0]->SetAsVariant(Value);
    return;
  }
  // Elements are counted from the array's own lower bound. A single field that is given an array
  // takes the first element.
  for (size_t I = 0; I < L.size(); ++I) L[I]->SetAsVariant(Value.GetElement(Value.ArrayLowBound() + int(I)));
}

TStream* TDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
  DatabaseErrorFmt(SBlobNotSupported, {Field->DisplayName()}, this);
}

int TDataSet::Translate(const char* Src, char* Dest, bool ToOem) const {
  size_t N = std::strlen(Src);
  // Copies the terminator as well, so Dest needs N + 1 bytes; the returned length leaves it out.
  // No conversion takes place here, whatever ToOem says.
  if (Src != Dest) std::memmove(Dest, Src, N + 1);
  return static_cast<int>(N);
}

void TDataSet::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TField* F : *FFields)
    if (F->Owner() == Root) Proc(F);
}

void TDataSet::SetChildOrder(TComponent* Child, int Order) {
  auto* F = dynamic_cast<TField*>(Child);
  if (F && FFields->IndexOf(F) >= 0) F->SetIndex(Order);
}

// The state decides which record the fields see. Filtering, searching and calculating rely on
// this: they set a temporary state and their own buffer, then use the ordinary field methods.
TRecordBuffer TDataSet::GetActiveRecordBuffer() const {
  switch (FState) {
    case dsBrowse: return IsEmpty() ? nullptr : ActiveBuffer();
    case dsEdit:
    case dsInsert:
    case dsNewValue:
    case dsCurValue: return ActiveBuffer();
    case dsCalcFields: return FCalcBuffer;
    case dsFilter: return FFilterBuffer;
    case dsOldValue: {
      // Without a buffer of old values the active record stands in for them.
      TRecordBuffer B = GetOldValueBuffer();
      return B ? B : (IsEmpty() ? nullptr : ActiveBuffer());
    }
    default: return nullptr;
  }
}

void TDataSet::CheckFieldWrite(TField* Field, const void* Buffer) {
  if (!InWriteState(FState)) DatabaseError(SNotEditing, this);
  // The read-only check is lifted for search keys, filters and calculation, and it concerns data
  // fields alone.
  if (Field->ReadOnly() && FState != dsSetKey && FState != dsFilter && FState != dsCalcFields &&
      Field->FieldKind() == fkData)
    DatabaseErrorFmt(SFieldReadOnly, {Field->DisplayName()}, this);
  if (FState != dsCalcFields && FState != dsFilter) Field->Validate(Buffer);
}

void TDataSet::FieldWritten(TField* Field) {
  // Values written in these temporary states are not edits by the user, so neither FModified nor
  // the links may learn of them.
  if (FState == dsCalcFields || FState == dsFilter || FState == dsNewValue) return;
  DataEvent(deFieldChange, reinterpret_cast<intptr_t>(Field));
}

bool TDataSet::GetCalcFieldData(TField* Field, void* Data, TRecordBuffer Buffer) const {
  TRecordBuffer Area = Buffer ? GetCalcArea(Buffer) : nullptr;
  if (!Area) return false;
  const char* P = Area + Field->Offset();
  // The first byte tells whether a value is present; 0 means null, and Data is left untouched.
  if (!P[0]) return false;
  if (Data) std::memcpy(Data, P + 1, Field->GetDataSize());
  return true;
}

void TDataSet::SetCalcFieldData(TField* Field, const void* Data, TRecordBuffer Buffer) {
  TRecordBuffer Area = Buffer ? GetCalcArea(Buffer) : nullptr;
  if (!Area) return;
  char* P = Area + Field->Offset();
  P[0] = Data ? 1 : 0;
  // A null value also wipes the old data behind the flag.
  if (Data)
    std::memcpy(P + 1, Data, Field->GetDataSize());
  else
    std::memset(P + 1, 0, Field->GetDataSize());
}

void TDataSet::ClearCalcFields(TRecordBuffer Buffer) {
  TRecordBuffer Area = GetCalcArea(Buffer);
  if (Area && FCalcFieldsSize > 0) std::memset(Area, 0, FCalcFieldsSize);
}

// Points the fields at Buffer, fills the lookup fields, then lets OnCalcFields do the rest. The
// old buffer and state are put back even on an error, as calls can nest inside a filter or a
// search.
void TDataSet::CalculateFields(TRecordBuffer Buffer) {
  if (FCalcFieldsSize == 0 && !FInternalCalcFields) return;
  TRecordBuffer SaveBuffer = FCalcBuffer;
  TDataSetState SaveState = SetTempState(dsCalcFields);
  FCalcBuffer = Buffer;
  try {
    // Buffers are reused, so values of the record held before must go. A lookup field skipped
    // below therefore stays null.
    ClearCalcFields(Buffer);
    for (TField* F : *FFields) {
      if (F->FieldKind() != fkLookup) continue;
      TDataSet* L = F->LookupDataSet();
      if (!L || F->KeyFields().empty() || F->LookupKeyFields().empty() || F->LookupResultField().empty()) continue;
      if (!L->Active()) continue;
      // In this state the key is read from Buffer, not from the active record.
      Variant Key = FieldValues(F->KeyFields());
      F->SetAsVariant(L->Lookup(F->LookupKeyFields(), Key, F->LookupResultField()));
    }
    // Comes after the lookups, so that the handler can use their results.
    DoOnCalcFields();
  } catch (...) {
    FCalcBuffer = SaveBuffer;
    RestoreState(SaveState);
    throw;
  }
  FCalcBuffer = SaveBuffer;
  RestoreState(SaveState);
}

// Reads a field as it looks in another state, for example its old value, and sends no event for
// the switch.
Variant TDataSet::GetStateFieldValue(TDataSetState State, TField* Field) {
  TDataSetState Save = SetTempState(State);
  try {
    Variant V = Field->AsVariant();
    RestoreState(Save);
    return V;
  } catch (...) {
    RestoreState(Save);
    throw;
  }
}

void TDataSet::SetStateFieldValue(TDataSetState State, TField* Field, const Variant& Value) {
  TDataSetState Save = SetTempState(State);
  try {
    Field->SetAsVariant(Value);
  } catch (...) {
    RestoreState(Save);
    throw;
  }
  RestoreState(Save);
}

// ---- Buffers ----------------------------------------------------------------------------

void TDataSet::SetBufListSize(int Value) {
  int Have = static_cast<int>(FBuffers.size());
  // One buffer more than the window needs: records are read into the spare one and then rotated
  // into place. A window of 3 rows has 4 buffers.
  int Want = Value > 0 ? Value + 1 : 0;
  if (Want > Have) {
    FBuffers.reserve(Want);
    for (int I = Have; I < Want; ++I) FBuffers.push_back(AllocRecordBuffer());
  } else {
    for (int I = Have - 1; I >= Want; --I) {
      FreeRecordBuffer(FBuffers[I]);
      FBuffers.pop_back();
    }
  }
  FBufferCount = Value;
  if (FRecordCount > FBufferCount) FRecordCount = FBufferCount;
  if (FActiveRecord >= std::max(FRecordCount, 1)) FActiveRecord = std::max(FRecordCount - 1, 0);
}

// The window is as large as the most demanding link asks for, and at least one row.
void TDataSet::UpdateBufferCount() {
  if (!IsCursorOpen()) return;
  int Count = 1;
  for (TDataSource* DS : FDataSources)
    for (TDataLink* L : DS->FDataLinks) Count = std::max(Count, L->FBufferCount);
  if (Count == FBufferCount) return;
  bool Filling = FBufferCount > 0 && FRecordCount > 0;
  if (Count < FBufferCount && FRecordCount > Count) {
    // Keep the active record inside the smaller window.
    int Drop = std::max(0, FActiveRecord - Count + 1);
    // With 10 rows, row 7 active and a new size of 5, Drop is 3: three rows leave at the top, the
    // active row becomes 4, and 5 of the remaining 7 rows are kept.
    for (int I = 0; I < Drop; ++I) MoveBuffer(0, static_cast<int>(FBuffers.size()) - 1);
    FActiveRecord -= Drop;
    FRecordCount = std::min(FRecordCount - Drop, Count);
    if (FCurrentRecord >= 0) FCurrentRecord -= Drop;
    // The row the cursor stood on may have left the window, so its position counts as unknown.
    if (FCurrentRecord < 0 || FCurrentRecord >= FRecordCount) FCurrentRecord = -1;
    NotifyDataLinks(deDataSetScroll, Drop);
  }
  SetBufListSize(Count);
  if (Filling) {
    // A larger window is filled downwards first. If the end of the data comes too early, rows
    // above fill the rest.
    GetNextRecords();
    if (FRecordCount < FBufferCount) GetPriorRecords();
  }
}

// Moves pointers, not record contents. Moving 0 to 3 turns a b c d into b c d a.
void TDataSet::MoveBuffer(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  TRecordBuffer B = FBuffers[CurIndex];
  if (CurIndex < NewIndex)
    std::memmove(&FBuffers[CurIndex], &FBuffers[CurIndex + 1], (NewIndex - CurIndex) * sizeof(TRecordBuffer));
  else
    std::memmove(&FBuffers[NewIndex + 1], &FBuffers[NewIndex], (CurIndex - NewIndex) * sizeof(TRecordBuffer));
  FBuffers[NewIndex] = B;
}

void TDataSet::ActivateBuffers() {
  FRecordCount = 1;
  FActiveRecord = 0;
  FCurrentRecord = 0;
  FBOF = false;
  FEOF = false;
}

// Both end flags are set because an empty window is at the beginning and the end at once.
// ActivateBuffers clears them with the first record.
void TDataSet::ClearBuffers() {
  FRecordCount = 0;
  FActiveRecord = 0;
  FCurrentRecord = -1;
  FBOF = true;
  FEOF = true;
}

// Brings the underlying cursor to the record of a buffered row. FCurrentRecord remembers that row,
// so repeated calls cost nothing.
void TDataSet::SetCurrentRecord(int Index) {
  if (FCurrentRecord == Index) return;
  TRecordBuffer Buffer = FBuffers[Index];
  switch (GetBookmarkFlag(Buffer)) {
    case bfCurrent:
    case bfInserted: InternalSetToRecord(Buffer); break;
    case bfBOF: InternalFirst(); break;
    case bfEOF: InternalLast(); break;
  }
  FCurrentRecord = Index;
}

void TDataSet::UpdateCursorPos() {
  if (FRecordCount > 0) SetCurrentRecord(FActiveRecord);
}

bool TDataSet::GetNextRecord() {
  // The record to fetch is the one after the last row, so the cursor must stand there and not on
  // the active row.
  if (FRecordCount > 0) SetCurrentRecord(FRecordCount - 1);
  // Read into the spare buffer: if the read fails, the visible rows are still whole.
  TRecordBuffer B = FBuffers[FRecordCount];
  bool Ok = GetRecord(B, gmNext, true) == grOK;
  if (!Ok) {
    CursorPosChanged();
    return false;
  }
  // Still in the spare buffer, so a record joins the window with its calculated fields ready.
  CalculateFields(B);
  if (FRecordCount == 0)
    ActivateBuffers();
  else if (FRecordCount < FBufferCount)
    ++FRecordCount;
  else
    MoveBuffer(0, FRecordCount);
  FCurrentRecord = FRecordCount - 1;
  return true;
}

bool TDataSet::GetPriorRecord() {
  if (FRecordCount > 0) SetCurrentRecord(0);
  TRecordBuffer B = FBuffers[FRecordCount];
  bool Ok = GetRecord(B, gmPrior, true) == grOK;
  if (!Ok) {
    CursorPosChanged();
    return false;
  }
  // Mirrors GetNextRecord: the new record goes to the top and the others move down.
  CalculateFields(B);
  if (FRecordCount == 0) {
    ActivateBuffers();
  } else {
    MoveBuffer(FRecordCount, 0);
    if (FRecordCount < FBufferCount) {
      ++FRecordCount;
      // While the window grows, the active record slides down one row and its index follows. In a
      // full window the index stays, and the caller has to set it.
      ++FActiveRecord;
    }
  }
  FCurrentRecord = 0;
  return true;
}

int TDataSet::GetNextRecords() {
  int N = 0;
  while (FRecordCount < FBufferCount && GetNextRecord()) ++N;
  return N;
}

int TDataSet::GetPriorRecords() {
  int N = 0;
  while (FRecordCount < FBufferCount && GetPriorRecord()) ++N;
  return N;
}

// Rebuilds the window around the record under the cursor. In exact mode that record must still
// exist; otherwise its next or prior neighbour may take its place, and with neither the window is
// emptied.
void TDataSet::Resync(TResyncMode Mode) {
  TRecordBuffer B = FBuffers[FRecordCount];
  if (Mode.Contains(rmExact)) {
    CursorPosChanged();
    if (GetRecord(B, gmCurrent, true) != grOK) DatabaseError(SRecordNotFound, this);
  } else if (GetRecord(B, gmCurrent, false) != grOK && GetRecord(B, gmNext, false) != grOK &&
             GetRecord(B, gmPrior, false) != grOK) {
    ClearBuffers();
    DataEvent(deDataSetChange, 0);
    return;
  }
  CalculateFields(B);
  // The number of rows wanted above the record: its old row, or the middle when centring, which is
  // 2 in a window of 5.
  int Count = Mode.Contains(rmCenter) ? (FBufferCount - 1) / 2 : FActiveRecord;
  MoveBuffer(FRecordCount, 0);
  ActivateBuffers();
  try {
    while (Count > 0 && GetPriorRecord()) --Count;
    GetNextRecords();
    // Near the end of the data the rows below run out, so more rows above fill the window.
    GetPriorRecords();
  } catch (...) {
    DataEvent(deDataSetChange, 0);
    throw;
  }
  DataEvent(deDataSetChange, 0);
}

// Shrinks the window to the active record alone, without reading from the table.
void TDataSet::KeepActiveRecord() {
  TRecordBuffer B = ActiveBuffer();
  CalculateFields(B);
  MoveBuffer(FActiveRecord, 0);
  ActivateBuffers();
  DataEvent(deDataSetChange, 0);
}

// ---- Navigation -------------------------------------------------------------------------

bool TDataSet::IsEmpty() const { return FRecordCount == 0 && FState != dsInsert; }

bool TDataSet::AppendPending() const {
  // A new record waits at the end of the data when its insert buffer carries the end flag.
  return FState == dsInsert && ActiveBuffer() && GetBookmarkFlag(ActiveBuffer()) == bfEOF;
}

void TDataSet::First() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  try {
    InternalFirst();
    GetNextRecords();
  } catch (...) {
    FBOF = true;
    DataEvent(deDataSetChange, 0);
    throw;
  }
  // Reading the first record cleared the flag through ActivateBuffers, so it is set again here.
  // With no records at all FEOF also stays true.
  FBOF = true;
  DataEvent(deDataSetChange, 0);
  DoAfterScroll();
}

void TDataSet::Last() {
  CheckBrowseMode();
  DoBeforeScroll();
  ClearBuffers();
  try {
    InternalLast();
    GetPriorRecords();
  } catch (...) {
    FEOF = true;
    DataEvent(deDataSetChange, 0);
    throw;
  }
  FEOF = true;
  DataEvent(deDataSetChange, 0);
  DoAfterScroll();
}

// Returns the signed number of records really moved. In a full window of 3 with the last row
// active and one more record behind it, MoveBy(2) reads one, scrolls by 1, sets FEOF and returns
// 1.
int TDataSet::MoveBy(int Distance) {
  CheckBrowseMode();
  int Result = 0;
  if ((Distance > 0 && !FEOF) || (Distance < 0 && !FBOF)) {
    DoBeforeScroll();
    FBOF = false;
    FEOF = false;
    int Shift = 0;
    try {
      while (Distance > 0) {
        if (FActiveRecord < FRecordCount - 1) {
          ++FActiveRecord;
        } else {
          // Has to be read before GetNextRecord, which may itself fill the last free row. The rows
          // scroll only if the window was full already.
          bool Full = FRecordCount == FBufferCount;
          if (!GetNextRecord()) {
            FEOF = true;
            break;
          }
          if (Full) ++Shift;
          FActiveRecord = FRecordCount - 1;
        }
        --Distance;
        ++Result;
      }
      while (Distance < 0) {
        if (FActiveRecord > 0) {
          --FActiveRecord;
        } else {
          if (!GetPriorRecord()) {
            FBOF = true;
            break;
          }
          // A record added at the top pushes the others down whether or not the window was full.
          --Shift;
          FActiveRecord = 0;
        }
        ++Distance;
        --Result;
      }
    } catch (...) {
      // Rows may have moved before the error, so the links are told of the shift made so far.
      DataEvent(deDataSetScroll, Shift);
      throw;
    }
    DataEvent(deDataSetScroll, Shift);
    DoAfterScroll();
  }
  return Result;
}

bool TDataSet::FindRecord(bool Restart, bool GoForward) {
  CheckBrowseMode();
  FFound = false;
  if (Restart) {
    if (GoForward)
      First();
    else
      Last();
    // After a restart an empty data set is the one way not to find a record.
    FFound = !IsEmpty();
    return FFound;
  }
  FFound = MoveBy(GoForward ? 1 : -1) != 0;
  return FFound;
}

// ---- Bookmarks -------------------------------------------------------------------------

bool TDataSet::BookmarkAvailable() const {
  return (FState == dsBrowse || FState == dsEdit || FState == dsInsert) && FRecordCount > 0 &&
         GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() const {
  TBookmark B;
  // On an empty data set or a record not yet stored the result stays empty, and GotoBookmark
  // ignores an empty bookmark.
  if (BookmarkAvailable()) GetBookmarkData(ActiveBuffer(), B);
  return B;
}

void TDataSet::GotoBookmark(const TBookmark& Bookmark) {
  if (Bookmark.empty()) return;
  CheckBrowseMode();
  // Checked before BeforeScroll fires, so a bad bookmark leaves the position alone.
  if (!BookmarkValid(Bookmark)) DatabaseError(SRecordNotFound, this);
  DoBeforeScroll();
  InternalGotoBookmark(Bookmark);
  Resync(TResyncMode{rmExact, rmCenter});
  DoAfterScroll();
}

int TDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) const {
  if (A.empty() && B.empty()) return 0;
  if (A.empty()) return -1;
  if (B.empty()) return 1;
  // Empty bookmarks sort before all others; the rest are compared byte by byte and the result is
  // cut to -1, 0 or 1.
  int C = A.compare(B);
  return C < 0 ? -1 : C > 0 ? 1 : 0;
}

// ---- Searching ----------------------------------------------------------------------------

bool TDataSet::CompareFieldValue(TField* Field, const Variant& Value, TLocateOptions Options) {
  // A null key matches a null field and nothing else.
  if (Value.IsNull() || Value.IsEmpty()) return Field->IsNull();
  if (Field->IsNull()) return false;
  if (Field->DataType() == ftString || Field->DataType() == ftMemo || Field->DataType() == ftFmtMemo) {
    std::string S = Field->AsString();
    std::string K = Value.AsString();
    // The partial key "Smi" cuts "Smith" to "Smi" before the comparison. A key longer than the
    // field is not cut and so cannot match.
    if (Options.Contains(loPartialKey) && K.size() < S.size()) S.resize(K.size());
    return Options.Contains(loCaseInsensitive) ? AnsiCompareText(S, K) == 0 : S == K;
  }
  try {
    return Field->AsVariant().Compare(Value) == 0;
  } catch (const Exception&) { return false; }
}

// Walks the records from the first and returns the bookmark of the first match. The rows of the
// window stay, but the cursor moves, so callers must place it again.
bool TDataSet::ScanForKey(const std::vector<TField*>& Fields, const Variant& KeyValues, TLocateOptions Options,
                          TBookmark& Found) {
  CheckBrowseMode();
  if (IsEmpty()) return false;
  CursorPosChanged();
  TRecordBuffer Buffer = TempBuffer();
  TRecordBuffer SaveFilter = FFilterBuffer;
  // In the filter state the fields read from FFilterBuffer, so CompareFieldValue sees the scanned
  // record and not the active one.
  TDataSetState SaveState = SetTempState(dsFilter);
  FFilterBuffer = Buffer;
  bool Result = false;
  try {
    InternalFirst();
    while (GetRecord(Buffer, gmNext, true) == grOK) {
      // Calculated fields may be among the keys, so they are worked out for each record scanned.
      if (FCalcFieldsSize > 0) { CalculateFields(Buffer); }
      bool Match = true;
      for (size_t I = 0; I < Fields.size() && Match; ++I) {
        Variant Key = Fields.size() == 1 && !KeyValues.IsArray()
                          ? KeyValues
                          : KeyValues.GetElement(KeyValues.ArrayLowBound() + static_cast<int>(I));
        Match = CompareFieldValue(Fields[I], Key, Options);
      }
      if (Match) {
        GetBookmarkData(Buffer, Found);
        Result = true;
        break;
      }
    }
  } catch (...) {
    FFilterBuffer = SaveFilter;
    RestoreState(SaveState);
    throw;
  }
  FFilterBuffer = SaveFilter;
  RestoreState(SaveState);
  return Result;
}

bool TDataSet::Locate(const std::string& KeyFields, const Variant& KeyValues, TLocateOptions Options) {
  CheckActive();
  std::vector<TField*> Fields;
  GetFieldList(Fields, KeyFields);
  TBookmark Found;
  // Without a match no scroll event fires and the visible rows stay as they are.
  if (!ScanForKey(Fields, KeyValues, Options, Found)) return false;
  DoBeforeScroll();
  InternalGotoBookmark(Found);
  Resync(TResyncMode{rmExact, rmCenter});
  DoAfterScroll();
  return true;
}

Variant TDataSet::Lookup(const std::string& KeyFields, const Variant& KeyValues, const std::string& ResultFields) {
  CheckActive();
  std::vector<TField*> Fields;
  GetFieldList(Fields, KeyFields);
  TBookmark Found;
  if (!ScanForKey(Fields, KeyValues, TLocateOptions{}, Found)) return Variant::Null();
  // Read the result from the found record without moving the visible cursor.
  TRecordBuffer Buffer = TempBuffer();
  InternalGotoBookmark(Found);
  // The cursor has left the row that FCurrentRecord stood for, so the next use of the window must
  // position it afresh.
  CursorPosChanged();
  if (GetRecord(Buffer, gmCurrent, true) != grOK) return Variant::Null();
  TRecordBuffer SaveFilter = FFilterBuffer;
  TDataSetState SaveState = SetTempState(dsFilter);
  FFilterBuffer = Buffer;
  try {
    if (FCalcFieldsSize > 0) CalculateFields(Buffer);
    // Several result fields come back as an array, a single one as its plain value.
    Variant V = FieldValues(ResultFields);
    FFilterBuffer = SaveFilter;
    RestoreState(SaveState);
    return V;
  } catch (...) {
    FFilterBuffer = SaveFilter;
    RestoreState(SaveState);
    throw;
  }
}

// ---- Filters ---------------------------------------------------------------------------------

void TDataSet::SetOnFilterRecord(TFilterRecordEvent Value) {
  if (Value == FOnFilterRecord) return;
  FOnFilterRecord = Value;
  if (Active() && FFiltered) {
    CheckBrowseMode();
    First();
  }
}

void TDataSet::SetFiltered(bool Value) {
  if (Value == FFiltered) return;
  // Done before the flag changes, so that a pending edit is settled under the old filter.
  if (Active()) CheckBrowseMode();
  FFiltered = Value;
  if (Active()) First();
}

void TDataSet::SetFilterOptions(TFilterOptions Value) {
  if (Value == FFilterOptions) return;
  if (Active()) CheckBrowseMode();
  FFilterOptions = Value;
  if (Active() && FFiltered) First();
}

void TDataSet::SetFilterText(const std::string& Value) {
  if (Value == FFilterText) return;
  // Parse first so that a faulty expression leaves the old filter in place.
  FilterExpr* E = nullptr;
  if (!Trim(Value).empty()) E = FilterExpr::Parse(Value, this);
  if (Active()) CheckBrowseMode();
  delete FFilterExpr;
  FFilterExpr = E;
  FFilterText = Value;
  if (Active() && FFiltered) First();
}

// The handler is asked first and the filter text second; a record has to pass both. Accept starts
// out true, so a handler that leaves it alone lets the record through.
bool TDataSet::RecordPassesFilter(TRecordBuffer Buffer) {
  if (!HasFilter()) return true;
  TRecordBuffer SaveFilter = FFilterBuffer;
  TDataSetState SaveState = SetTempState(dsFilter);
  FFilterBuffer = Buffer;
  bool Accept = true;
  try {
    if (FCalcFieldsSize > 0) CalculateFields(Buffer);
    if (FOnFilterRecord.Assigned()) FOnFilterRecord(this, Accept);
    if (Accept && FFilterExpr) Accept = EvaluateFilterText(Buffer);
  } catch (...) {
    FFilterBuffer = SaveFilter;
    RestoreState(SaveState);
    throw;
  }
  FFilterBuffer = SaveFilter;
  RestoreState(SaveState);
  return Accept;
}

// Needs a parsed expression, which RecordPassesFilter checks first. The buffer needs no name here,
// as the fields read it through FFilterBuffer.
bool TDataSet::EvaluateFilterText(TRecordBuffer) { return FFilterExpr->Evaluate(this, FFilterOptions); }

// ---- Controls and data events -------------------------------------------------------------------

void TDataSet::DisableControls() {
  // Calls nest. The outermost one notes the state, which EnableControls later compares with the
  // state it finds.
  if (FDisableCount == 0) {
    FDisableState = FState;
    FDisableEvent = deDataSetChange;
  }
  ++FDisableCount;
}

void TDataSet::EnableControls() {
  // A surplus call is ignored, so the count does not fall below zero.
  if (FDisableCount == 0) return;
  if (--FDisableCount != 0) return;
  // The events held back are replaced by at most two: a state change if the state differs, then
  // one change of data or layout if the data set was open before and still is.
  if (FState != FDisableState) DataEvent(deUpdateState, 0);
  if (FDisableState != dsInactive && FState != dsInactive) DataEvent(FDisableEvent, 0);
}

bool TDataSet::IsLinkedTo(TDataSource* DataSource) const {
  // Walks the master chain of a data source back to this data set.
  const TDataSet* D = DataSource ? DataSource->DataSet() : nullptr;
  while (D) {
    if (D == this) return true;
    // A data set without a master source ends the walk.
    TDataSource* Master = D->GetDataSource();
    D = Master ? Master->DataSet() : nullptr;
  }
  return false;
}

void TDataSet::AddDataSource(TDataSource* DataSource) {
  FDataSources.push_back(DataSource);
  // The links of the new source may show more rows than the window holds.
  UpdateBufferCount();
}

void TDataSet::RemoveDataSource(TDataSource* DataSource) {
  std::erase(FDataSources, DataSource);
  // During destruction the buffers are about to go, so the window is not resized.
  if (!ComponentState().Contains(csDestroying)) UpdateBufferCount();
}

void TDataSet::NotifyDataSources(TDataEvent Event, intptr_t Info) {
  // One source (the usual case) needs no copy of the list.
  if (FDataSources.size() == 1) {
    FDataSources.front()->DataEvent(Event, Info);
    return;
  }
  // Every source of the list as it was when the event began is told; the copy
  // is made apart, so that the one-source path needs no frame for it.
  auto Each = [](const std::vector<TDataSource*>& Sources, TDataEvent E, intptr_t I) __attribute__((noinline)) {
    for (TDataSource* DS : std::vector<TDataSource*>(Sources)) DS->DataEvent(E, I);
  };
  Each(FDataSources, Event, Info);
}

void TDataSet::DataEvent(TDataEvent Event, intptr_t Info) {
  switch (Event) {
    case deFieldChange: {
      // For this event Info carries the field itself, as packed by FieldWritten.
      auto* F = reinterpret_cast<TField*>(Info);
      if (F->FieldKind() == fkData || F->FieldKind() == fkInternalCalc) FModified = true;
      // Calculated fields are brought up to date before Change runs, so handlers of the field see
      // values that fit the new one. Search keys do not trigger this.
      if (FState != dsSetKey && F->FieldKind() == fkData && FAutoCalcFields && FCalcFieldsSize > 0)
        CalculateFields(ActiveBuffer());
      F->Change();
      break;
    }
    case dePropertyChange: FFieldDefs->Updated = false; break;
    default: break;
  }
  if (FDisableCount == 0) {
    NotifyDataLinks(Event, Info);
    return;
  }
  // While controls are disabled a single fact is kept: after closing or a change of layout, the
  // links need the stronger event on enabling.
  if ((Event == deUpdateState && FState == dsInactive) || Event == deLayoutChange) FDisableEvent = deLayoutChange;
}

// ---- Event hooks ------------------------------------------------------------------------------
#define QX_DO_EVENT(Name)            \
  void TDataSet::Do##Name() {        \
    if (Name.Assigned()) Name(this); \
  }
// Each line defines one method, such as DoAfterCancel, that calls its handler with this data set
// if one is assigned.
QX_DO_EVENT(AfterCancel)
QX_DO_EVENT(AfterClose)
QX_DO_EVENT(AfterDelete)
QX_DO_EVENT(AfterEdit)
QX_DO_EVENT(AfterInsert)
QX_DO_EVENT(AfterOpen)
QX_DO_EVENT(AfterPost)
QX_DO_EVENT(AfterScroll)
QX_DO_EVENT(BeforeCancel)
QX_DO_EVENT(BeforeClose)
QX_DO_EVENT(BeforeDelete)
QX_DO_EVENT(BeforeEdit)
QX_DO_EVENT(BeforeInsert)
QX_DO_EVENT(BeforeOpen)
QX_DO_EVENT(BeforePost)
QX_DO_EVENT(BeforeScroll)
QX_DO_EVENT(OnNewRecord)
#undef QX_DO_EVENT

void TDataSet::DoOnCalcFields() {
  // CalculateFields calls this in the state dsCalcFields, so what the handler assigns to
  // calculated fields lands in the buffer being worked on.
  if (OnCalcFields.Assigned()) OnCalcFields(this);
}
