// TQXDataset: walks over many records for the commands of the command language
// that visit every record of a scope, straight through the driver when nothing
// needs a record at a time.
#include <utility>

#include "data/qxdb.h"
#include "data/qxdbmsg.h"
#include "data/qxtable.h"

bool TQXDataset::CanWalk(bool Writes) {
  if (!Active() || State() != dsBrowse || IsEmpty() || Eof() || FAtEnd || BufferCount() != 1 || !ActiveBuffer())
    return false;
  if (!FSource || !FSource->RecordWalk()) return false;
  // What runs or is kept for every record moved to: filters, calculated
  // fields, totals, links, scroll handlers and the data-change text.
  if (!FFilter.empty() || !FCopyCondition.empty() || HasFilter() || !FUserCode.empty() || !FCalcFields.empty() ||
      CalcFieldsSize() != 0 || FTotals->IsSetUp() || !FDataLinks.empty() || FCacheMode != CacheNone ||
      CachedUpdates() || BeforeScroll.Assigned() || AfterScroll.Assigned() || OnCalcFields.Assigned() ||
      !FEvents[qeDataChange].IsEmpty() || Rec(ActiveBuffer())->BookmarkFlag != bfCurrent)
    return false;
  if (Writes) {
    // What a change runs or writes besides the command's own field.
    if (FReadOnly || FRightsReadOnly || HasPostActions() || !FEvents[qeBeforeUpdate].IsEmpty() || FDateField ||
        FOwnerField || BeforeEdit.Assigned() || AfterEdit.Assigned() || BeforePost.Assigned() || AfterPost.Assigned() ||
        OnEditError.Assigned() || OnPostError.Assigned() || FValid)
      return false;
    // A field's own handlers run when it is written, a required one is checked by the post.
    for (TField* F : *Fields())
      if (F->OnChange.Assigned() || F->OnValidate.Assigned() || F->Required()) return false;
  }
  // A transaction the driver refuses itself (WalkStart), without a call through the driver's interface.
  return true;
}

bool TQXTable::CanWalk(bool Writes) {
  return FRelations.empty() && !FRelTable && FSourceTrans.empty() && FTargetTrans.empty() && !IsAutoNumberActive() &&
         !IsRepeatCheckActive() && TQXDataset::CanWalk(Writes);
}

bool TQXDataset::CanWalkAppend() {
  return FEvents[qeBeforeAppend].IsEmpty() && FEvents[qeAfterAppend].IsEmpty() && !BeforeInsert.Assigned() &&
         !AfterInsert.Assigned() && !OnNewRecord.Assigned() && !FDefault && !FAutoActive;
}

bool TQXTable::CanWalkAppend() {
  // A key range fills an appended record's key (DoAfterInsert).
  return (FRangeLow.empty() || FRangeHigh.empty()) && TQXDataset::CanWalkAppend();
}

// Whatever the buffer holds after a driver's step that failed, the data set
// stands on the record the driver is on, read again, and the failure is raised.
void TQXDataset::WalkFailed(IQXDBRecordWalk* Walker, TQXStatus Status) {
  if (Walker->WalkEnd() == 0) {
    CursorPosChanged();
    Resync(TResyncMode{});
  }
  QXCheck(Status);
}

bool TQXDataset::WalkAppend() {
  if (!CanWalkAppend() || !WalkStart(true)) return false;
  IQXDBRecordWalk* Walker = std::exchange(FWalker, nullptr);
  TQXRecordData* R = Rec(ActiveBuffer());
  FLastChangeKind = 2;
  SaveLocateKey();
  TQXStatus Status = Walker->WalkAppend(*R);
  if (Status != 0) WalkFailed(Walker, Status);
  R->BookmarkFlag = bfCurrent;
  FLastFetchStatus = 0;
  // The data set's links and controls hear of the new record as after a post's resync.
  KeepActiveRecord();
  return true;
}

bool TQXDataset::WalkStart(bool Writes) {
  FWalker = nullptr;
  if (!CanWalk(Writes)) return false;
  IQXDBRecordWalk* Walker = FSource->RecordWalk();
  if (Writes && !Walker->WalkCanWrite()) return false;
  // The driver stands on the buffer's record before it walks from there.
  UpdateCursorPos();
  TQXRecordData* R = Rec(ActiveBuffer());
  if (!Walker->WalkStart(*R, Writes)) return false;
  FWalker = Walker;
  FWalkRecNo = R->GetRecordNumber();
  FWalkWrites = Writes;
  TakeWalkAssigned();
  return true;
}

int TQXDataset::TakeWalkAssigned() {
  const int Only = FWalkAssigned == 1 ? FWalkAssignedField : -1;
  FWalkAssigned = 0;
  FWalkAssignedField = -1;
  return Only;
}

void TQXDataset::EndWalkIfMoved() {
  TQXRecordData* R = ActiveBuffer() ? Rec(ActiveBuffer()) : nullptr;
  if (!FWalker || (State() == dsBrowse && !Eof() && BufferCount() == 1 && R && R->GetRecordNumber() == FWalkRecNo))
    return;
  IQXDBRecordWalk* Walker = std::exchange(FWalker, nullptr);
  if (State() == dsBrowse && !Eof()) {
    QXCheck(Walker->WalkEnd());
    CursorPosChanged();
    Resync(TResyncMode{});
  }
}

bool TQXDataset::WalkNext() {
  TQXRecordData* R = ActiveBuffer() ? Rec(ActiveBuffer()) : nullptr;
  // Whatever moved or changed the data set between two steps (a function of
  // the command's expressions) ends the walk: it goes on a record at a time.
  EndWalkIfMoved();
  if (!FWalker) {
    MoveBy(1);
    return !Eof() && !IsAtEnd();
  }
  TQXBool16 On = QXFalse;
  try {
    QXCheck(FWalker->WalkNext(*R, On));
  } catch (...) {
    WalkEnd();
    throw;
  }
  if (!On) {
    // After the last record: the data set stands at its end as after a move,
    // the last record read as stored.
    WalkEnd();
    Next();
    return false;
  }
  R->BookmarkFlag = bfCurrent;
  FWalkRecNo = R->GetRecordNumber();
  FLastFetchStatus = 0;
  TakeWalkAssigned();
  // Leaving the first record clears the beginning-of-file mark, as a move does.
  if (Bof()) KeepActiveRecord();
  return true;
}

void TQXDataset::WalkAssign(const std::function<void()>& Assign) {
  TDataSetState Was = SetTempState(dsNewValue);
  try {
    Assign();
  } catch (...) {
    RestoreState(Was);
    throw;
  }
  RestoreState(Was);
}

void TQXDataset::WalkPost() { WalkPostOnly(TakeWalkAssigned()); }

void TQXDataset::WalkPostOnly(int Only) {
  if (!FWalker || !FWalkWrites) throw EDatabaseError(DBMsg(4));
  TQXBool16 Placed = QXTrue;
  try {
    QXCheck(FWalker->WalkPost(*Rec(ActiveBuffer()), Placed, Only));
  } catch (...) {
    WalkEnd();
    throw;
  }
  // A record that moved in the order (its key changed) ends the walk where a
  // post would have left the data set; the next moves go a record at a time.
  if (!Placed) WalkEnd();
}

void TQXDataset::WalkEnd() {
  IQXDBRecordWalk* Walker = std::exchange(FWalker, nullptr);
  if (!Walker) return;
  // The record is read again: a write that failed leaves the buffer as stored.
  QXCheck(Walker->WalkEnd());
  CursorPosChanged();
  Resync(TResyncMode{});
}

void TQXDataset::WalkKeep() {
  // Moved or changed since the walk started, the buffer no longer holds the
  // walk's record: nothing is written.
  EndWalkIfMoved();
  if (!FWalker) return;
  TQXRecordData* R = Rec(ActiveBuffer());
  const int Only = TakeWalkAssigned();
  WalkPostOnly(Only);
  // A record that moved in the order ended the walk, read again where it went.
  if (!FWalker) return;
  IQXDBRecordWalk* Walker = std::exchange(FWalker, nullptr);
  TQXStatus Status = Walker->WalkKeep(*R, Only);
  if (Status != 0) WalkFailed(Walker, Status);
  DataEvent(deRecordChange, 0);
}
