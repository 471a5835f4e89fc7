// TDataSet: editing, posting, deleting and cached updates.
#include <cstring>

#include "db/dataset.h"
#include "db/datasource.h"

using namespace dbconsts;

namespace {
// Runs Operation, offering an EDatabaseError to the error event: retry, abort or fail.
template <class Op>
void CheckOperation(TDataSet* DS, Op Operation, TDataSetErrorEvent& Handler) {
  for (;;) {
    try {
      DS->UpdateCursorPos();
      Operation();
      return;
    } catch (EDatabaseError& E) {
      TDataAction Action = daFail;
      if (Handler.Assigned()) Handler(DS, E, Action);
      if (Action == daFail) throw;
      if (Action == daAbort) Abort();
    }
  }
}
} // namespace

void TDataSet::CheckCanModify() const {
  if (!CanModify()) DatabaseError(SDataSetReadOnly, this);
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  DataEvent(deCheckBrowseMode, 0);
  switch (FState) {
    case dsEdit:
    case dsInsert:
      UpdateRecord();
      if (FModified)
        Post();
      else
        Cancel();
      break;
    case dsSetKey: Post(); break;
    default: break;
  }
}

void TDataSet::UpdateRecord() {
  if (FState != dsEdit && FState != dsInsert && FState != dsSetKey) DatabaseError(SNotEditing, this);
  DataEvent(deUpdateRecord, 0);
}

void TDataSet::FreeFieldBuffers() {
  for (TField* F : *FFields) F->FreeBuffers();
}

void TDataSet::Edit() {
  if (FState == dsEdit || FState == dsInsert) return;
  if (FRecordCount == 0) {
    Insert();
    return;
  }
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeEdit();
  CheckOperation(
      this, [this] { InternalEdit(); }, OnEditError);
  CalculateFields(ActiveBuffer());
  SetState(dsEdit);
  DataEvent(deRecordChange, 0);
  DoAfterEdit();
}

void TDataSet::Insert() { DoInsertAppend(false); }
void TDataSet::Append() { DoInsertAppend(true); }

void TDataSet::DoInsertAppend(bool DoAppend) {
  CheckBrowseMode();
  CheckCanModify();
  DoBeforeInsert();
  DoBeforeScroll();
  if (!DoAppend) {
    int Before = FRecordCount;
    if (Before > 0) UpdateCursorPos();
    MoveBuffer(FRecordCount, FActiveRecord);
    TRecordBuffer Buffer = ActiveBuffer();
    InternalInitRecord(Buffer);
    ClearCalcFields(Buffer);
    if (Before == 0) {
      SetBookmarkFlag(Buffer, bfBOF);
    } else {
      // The new record stands before the record it was inserted at.
      TBookmark Next;
      GetBookmarkData(FBuffers[FActiveRecord + 1], Next);
      SetBookmarkData(Buffer, Next);
      SetBookmarkFlag(Buffer, bfInserted);
    }
    if (FRecordCount < FBufferCount) ++FRecordCount;
    FBOF = FEOF = false;
  } else {
    ClearBuffers();
    TRecordBuffer Buffer = FBuffers[0];
    InternalInitRecord(Buffer);
    ClearCalcFields(Buffer);
    SetBookmarkFlag(Buffer, bfEOF);
    FRecordCount = 1;
    FBOF = false;
    FEOF = false;
    GetPriorRecords();
  }
  FCurrentRecord = -1;
  InternalInsert();
  SetState(dsInsert);
  try {
    DoOnNewRecord();
  } catch (...) {
    UpdateCursorPos();
    FreeFieldBuffers();
    SetState(dsBrowse);
    Resync(TResyncMode{});
    throw;
  }
  FModified = false;
  DataEvent(deDataSetChange, 0);
  DoAfterInsert();
  DoAfterScroll();
}

void TDataSet::CheckRequiredFields() {
  for (TField* F : *FFields) {
    if (!F->Required() || F->ReadOnly() || F->FieldKind() != fkData || F->DataType() == ftAutoInc) continue;
    if (!F->IsNull()) continue;
    F->FocusControl();
    DatabaseErrorFmt(SFieldRequired, {F->DisplayName()}, this);
  }
}

void TDataSet::Post() {
  UpdateRecord();
  if (FState != dsEdit && FState != dsInsert) return;
  DataEvent(deCheckBrowseMode, 0);
  DoBeforePost();
  CheckOperation(
      this,
      [this] {
        CheckRequiredFields();
        InternalPost();
      },
      OnPostError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync(TResyncMode{});
  DoAfterPost();
}

void TDataSet::Cancel() {
  if (FState != dsEdit && FState != dsInsert && FState != dsSetKey) return;
  DataEvent(deCheckBrowseMode, 0);
  DoBeforeCancel();
  bool WasInsert = FState == dsInsert;
  if (WasInsert) DoBeforeScroll();
  UpdateCursorPos();
  InternalCancel();
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync(TResyncMode{});
  DoAfterCancel();
  if (WasInsert) DoAfterScroll();
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == dsInsert || FState == dsSetKey) {
    Cancel();
    return;
  }
  if (FRecordCount == 0) DatabaseError(SDataSetEmpty, this);
  DataEvent(deCheckBrowseMode, 0);
  DoBeforeDelete();
  DoBeforeScroll();
  CheckOperation(
      this, [this] { InternalDelete(); }, OnDeleteError);
  FreeFieldBuffers();
  SetState(dsBrowse);
  Resync(TResyncMode{});
  DoAfterDelete();
  DoAfterScroll();
}

void TDataSet::SetFields(std::initializer_list<Variant> Values) {
  int I = 0;
  for (const Variant& V : Values) {
    if (I >= FFields->Count()) break;
    TField* F = FFields->Fields(I++);
    if (V.IsEmpty()) continue; // an empty entry leaves the field as it is
    F->SetAsVariant(V);
  }
}

void TDataSet::InsertRecord(std::initializer_list<Variant> Values) {
  Insert();
  try {
    SetFields(Values);
    Post();
  } catch (...) {
    if (FState == dsInsert) Cancel();
    throw;
  }
}

void TDataSet::AppendRecord(std::initializer_list<Variant> Values) {
  Append();
  try {
    SetFields(Values);
    Post();
  } catch (...) {
    if (FState == dsInsert) Cancel();
    throw;
  }
}

void TDataSet::ClearFields() {
  if (FState != dsEdit && FState != dsInsert) DatabaseError(SNotEditing, this);
  DataEvent(deCheckBrowseMode, 0);
  TRecordBuffer Buffer = ActiveBuffer();
  // The driver's fresh-record image is the cleared record.
  TBookmark B;
  TBookmarkFlag Flag = GetBookmarkFlag(Buffer);
  GetBookmarkData(Buffer, B);
  InternalInitRecord(Buffer);
  SetBookmarkData(Buffer, B);
  SetBookmarkFlag(Buffer, Flag);
  ClearCalcFields(Buffer);
  FModified = true;
  DataEvent(deRecordChange, 0);
}

// ---- Cached updates -----------------------------------------------------------------------

void TDataSet::CheckCachedUpdates() const {
  if (!FCachedUpdates) DatabaseError(SNotCachedUpdates, this);
}

void TDataSet::SetCachedUpdates(bool Value) {
  if (Value == FCachedUpdates) return;
  if (!GetCachedUpdatesSupported()) DatabaseErrorFmt(SCachedUpdatesUnsupported, {Name()}, this);
  if (Active()) {
    CheckBrowseMode();
    if (!Value) InternalCancelUpdates();
  }
  InternalSetCachedUpdates(Value);
  FCachedUpdates = Value;
  if (Active()) Resync(TResyncMode{});
}

void TDataSet::SetUpdateRecordTypes(TUpdateRecordTypes Value) {
  if (Value == FUpdateRecordTypes) return;
  if (Active()) CheckBrowseMode();
  FUpdateRecordTypes = Value;
  if (!Active()) return;
  InternalRefresh();
  First();
}

bool TDataSet::ApplyOneUpdate(const TBookmark& Update) {
  TUpdateKind Kind = InternalSelectUpdate(Update);
  for (;;) {
    TUpdateAction Action = uaFail;
    try {
      if (OnUpdateRecord.Assigned()) {
        OnUpdateRecord(this, Kind, Action);
        if (Action == uaFail) DatabaseError(SUpdateFailed, this);
      } else {
        InternalApplyUpdate(Update, Kind);
        Action = uaApplied;
      }
    } catch (EDatabaseError& E) {
      Action = uaFail;
      if (OnUpdateError.Assigned()) OnUpdateError(this, E, Kind, Action);
      if (Action == uaFail) throw;
    }
    switch (Action) {
      case uaApplied: InternalMarkUpdateApplied(Update); return true;
      case uaSkip: return false;
      case uaAbort: Abort();
      case uaRetry: Kind = InternalSelectUpdate(Update); continue;
      case uaFail: DatabaseError(SUpdateFailed, this);
    }
  }
}

void TDataSet::ApplyUpdates() {
  CheckActive();
  CheckCachedUpdates();
  CheckBrowseMode();
  DisableControls();
  try {
    for (const TBookmark& U : InternalPendingUpdates()) ApplyOneUpdate(U);
  } catch (...) {
    InternalSelectUpdate(TBookmark());
    Resync(TResyncMode{});
    EnableControls();
    throw;
  }
  InternalSelectUpdate(TBookmark());
  Resync(TResyncMode{});
  EnableControls();
}

void TDataSet::CommitUpdates() {
  CheckActive();
  CheckCachedUpdates();
  CheckBrowseMode();
  InternalCommitUpdates();
  Resync(TResyncMode{});
}

void TDataSet::CancelUpdates() {
  CheckActive();
  CheckCachedUpdates();
  if (FState == dsEdit || FState == dsInsert) Cancel();
  InternalCancelUpdates();
  First();
}

void TDataSet::RevertRecord() {
  CheckActive();
  CheckCachedUpdates();
  if (FState == dsEdit || FState == dsInsert) Cancel();
  if (IsEmpty()) return;
  UpdateCursorPos();
  InternalRevertRecord();
  Resync(TResyncMode{});
}

bool TDataSet::UpdatesPending() const { return FCachedUpdates && Active() && !InternalPendingUpdates().empty(); }

TUpdateStatus TDataSet::UpdateStatus() const {
  if (!FCachedUpdates || !Active()) return usUnmodified;
  if (FState == dsInsert) return usInserted;
  if (IsEmpty()) return usUnmodified;
  const_cast<TDataSet*>(this)->UpdateCursorPos();
  return InternalUpdateStatus();
}
