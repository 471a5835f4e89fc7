// TQXDataset: guarded changes, the before-post rules, event texts, expression
// defaults, data links, record transfer to the driver and the field operations
// of the command language.
#include <cstring>
#include <utility>

#include "data/qxdb.h"

#include "host/qxmacobj.h"
#include "data/qxdbmsg.h"
#include "qxfw/qxdatestamp.h"
#include "qxfw/qxdialogs.h"

namespace {

bool IsDateType(TFieldType T) { return T == ftDate || T == ftTime || T == ftDateTime; }

// The field's type, not the shape of the text, selects the parser; ftDateTime lands in the default
// branch. A stamp that can't be read comes out as EConvertError, which ReplaceFieldValue turns
// into a kernel error.
TDateTime StampFor(TFieldType T, const std::string& Stamp) {
  switch (T) {
    case ftDate: return qxfw::StampToDate(Stamp);
    case ftTime: return qxfw::StampToTime(Stamp);
    default: return qxfw::StampToDateTime(Stamp);
  }
}

} // namespace

// ---- Event texts -----------------------------------------------------------------------

void TQXDataset::SetEventText(int Index, const std::string& Value) {
  if (Index < 0 || Index >= qeEventCount) return;
  FEvents[Index].SetSource(Value);
  // The attached object gets the text as the macro stored it, read back through Source(), so both
  // hold the same text.
  if (FEventObjs[Index]) FEventObjs[Index]->SetSource(FEvents[Index].Source());
}

// Only the object's text is taken over here; the pointer itself is not stored. Null, the object
// already attached, or a text equal to the current one changes nothing.
void TQXDataset::SetEventObject(int Index, qxhost::TQXMacroObject* Value) {
  if (Value && Value != FEventObjs[Index] && Value->GetSource() != GetEventText(Index))
    SetEventText(Index, Value->GetSource());
}

// The reverse way of SetEventText: the object's text goes straight into the macro, without being
// set on the object again.
void TQXDataset::EventObjectChanged(TObject* Sender) {
  for (int I = 0; I < qeEventCount; ++I)
    if (Sender == FEventObjs[I]) FEvents[I].SetSource(FEventObjs[I]->GetSource());
}

void TQXDataset::RunEvent(int Index) {
  if (!FEvents[Index].IsEmpty()) FEvents[Index].ExecuteWith(this);
}

// Before-append and before-delete pass unless undefined, an error or "F";
// before-update passes unless an error or "F".
bool TQXDataset::EventPasses(int Index) {
  TQXDataMacro& M = FEvents[Index];
  if (M.IsEmpty()) return true;
  M.ExecuteWith(this);
  // Only a logical "F" counts as a refusal. A character result "F" has the letter 'C' and passes,
  // and so does a numeric 0.
  char L = M.ResultLetter();
  if (L == 'E') return false;
  if (L == 'U') return Index == qeBeforeUpdate;
  return !(L == 'L' && M.ResultText() == "F");
}

// The event text runs only while browsing. Loading, calculating and tearing down also change data,
// but must not start user code on a half-built dataset.
void TQXDataset::QXDataChange(TObject*, TField*) {
  if (State() != dsBrowse || FLoadingFlag || IsCalculating() || FDestroying) return;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  RunEvent(qeDataChange);
}

void TQXDataset::EvaluateText(const std::string& Expr, std::string& Text, char& TypeLetter) {
  TQXDataMacro M;
  M.SetSource(Expr);
  M.ExecuteWatchWith(this);
  Text = M.ResultText();
  TypeLetter = M.ResultLetter();
}

bool TQXDataset::HasPostActions() const {
  return !FEvents[qeBeforePost].IsEmpty() || !FEvents[qeAfterPost].IsEmpty() || IsRepeatCheckActive() ||
         IsAutoNumberActive() || FSDFields->Count() > 0;
}

// ---- Guarded changes ---------------------------------------------------------------------

bool TQXDataset::BeforeAppendCheck() {
  FSecondPending = false;
  FSecond->Clear();
  // The level matters only when a user code is set: with one, level 2 refuses the append while 0,
  // 1 and 3 go on to the event text.
  if (!FUserCode.empty() && FAccessLevel != 0 && FAccessLevel != 1 && FAccessLevel != 3) return false;
  return EventPasses(qeBeforeAppend);
}

// Standing on the end-of-file position an unforced change does nothing
// (before the checks); a forced one leaves that position first.
bool TQXDataset::PrepareChange(bool Force, bool NeedRecord) {
  if (!CheckOpen()) return false;
  if (IsAtEnd() && !Force) return false;
  if (NeedRecord) CheckNotEmpty();
  // The right to modify is checked before the Resync below, so a change refused here by an
  // exception leaves the position where it was.
  CheckCanModify(Force);
  if (IsAtEnd()) Resync(TResyncMode{});
  return true;
}

void TQXDataset::DoInsert(bool Force) {
  // 0 stands for edit, 1 for insert and 2 for append. InternalPost reads it much later to choose
  // the driver mode of a new record.
  FLastChangeKind = 1;
  if (!PrepareChange(Force)) return;
  if (!BeforeAppendCheck()) return;
  // Must come before the base class call, while the record being left is still the current one.
  SaveLocateKey();
  TDataSet::Insert();
}

void TQXDataset::DoAppend(bool Force) {
  FLastChangeKind = 2;
  if (!PrepareChange(Force)) return;
  if (!BeforeAppendCheck()) return;
  SaveLocateKey();
  TDataSet::Append();
}

void TQXDataset::DoDelete(bool Force) {
  // Unlike the other changes, a delete needs an existing record, so an empty dataset is stopped by
  // CheckNotEmpty.
  if (!PrepareChange(Force, true)) return;
  if (!EventPasses(qeBeforeDelete)) return;
  TDataSet::Delete();
}

void TQXDataset::DoEdit(bool Force) {
  // Leaving before FLastChangeKind is touched matters: with an append pending, resetting 2 to 0
  // would make InternalPost send mode 1 instead of 2.
  if (State() == dsEdit || State() == dsInsert) return;
  FLastChangeKind = 0;
  if (!PrepareChange(Force)) return;
  if (!EventPasses(qeBeforeUpdate)) return;
  TDataSet::Edit();
}

void TQXDataset::EditOrAppend() {
  if (State() == dsEdit || State() == dsInsert) return;
  if (IsEmpty())
    DoAppend(false);
  else
    DoEdit(false);
}

// A refused post normally cancels the edit. With FKeepOnRefusal set, the record stays in its edit
// state with the values entered. The former setting returns on both ways out, so nested calls
// don't disturb each other.
void TQXDataset::PostForced() {
  bool Save = FKeepOnRefusal;
  FKeepOnRefusal = true;
  try {
    DoPost(true);
  } catch (...) {
    FKeepOnRefusal = Save;
    throw;
  }
  FKeepOnRefusal = Save;
}

void TQXDataset::DoPost(bool Force) {
  CheckEditState();
  if (IsAtEnd()) {
    if (!Force) return;
    Resync(TResyncMode{});
  }
  // Lets attached controls write their pending input into the record first; otherwise the rules
  // below would judge stale values.
  UpdateRecord();
  if (BeforePostRules()) {
    // Kept now because a successful Post ends in browse state, and the steps after it depend on
    // whether this was an insert.
    TDataSetState Was = State();
    try {
      TDataSet::Post();
    } catch (...) {
      // DoBeforePost may have set this flag, and InternalPost clears it. An exception between the
      // two would leave it set for later cursor positioning.
      FPostingAppend = false;
      throw;
    }
    // The flag is read and reset in one step, so a kept record skips the cursor notice for this
    // post only.
    if (!std::exchange(FPostKept, false)) CursorPosChanged();
    if (Was == dsInsert && FAutoActive) {
      // Reactivation is queued as a window message, so it runs after this call has returned to the
      // message loop and not in the middle of the post. The window is created at first need.
      if (!FNotifyWindow) FNotifyWindow = AllocateHWnd<TQXDataset, &TQXDataset::ReactivateWndProc>(this);
      PostMessage(FNotifyWindow, WM_QXREACTIVATE, 0, 0);
    } else {
      SyncDetails();
    }
  } else if (!FKeepOnRefusal) {
    Cancel();
  }
}

// Returns whether the record may be stored. The order counts: links validate first, then come
// repeat check and numbering, so the event text sees the assigned number. Defaults follow the
// text, and date and owner come last, overwriting whatever the earlier steps put in those fields.
bool TQXDataset::BeforePostRules() {
  // 0 is an insert, 1 an edit; DoAfterDelete uses 2. DoAfterPost needs it for the relations, when
  // State() no longer tells.
  FPostKind = State() == dsInsert ? 0 : 1;
  // A refusing link raises through Abort, so no later rule runs and DoPost does not reach its
  // Cancel.
  if (FValid) AskDataLinks(0);
  if (IsRepeatCheckActive()) ApplyRepeatCheck();
  if (State() == dsInsert && IsAutoNumberActive()) ApplyAutoNumber();
  bool Pass = true;
  // Keeps a post issued by the event text from running that same text again, which would recurse
  // without end.
  if (!FBeforePostGuard) {
    FBeforePostGuard = true;
    TQXDataMacro& M = FEvents[qeBeforePost];
    if (!M.IsEmpty()) {
      try {
        M.ExecuteWith(this);
      } catch (...) {
        FBeforePostGuard = false;
        throw;
      }
      // A text that ended the edit itself (a refused inner post cancels it) ends this post too.
      if (M.ResultLetter() != 'L' || M.ResultText() == "F" || (State() != dsEdit && State() != dsInsert)) {
        // This test is stricter than EventPasses: the result must be logical and not "F", so a
        // text yielding a number or nothing refuses. The return also skips the defaults, date and
        // owner.
        FBeforePostGuard = false;
        return false;
      }
    }
    FBeforePostGuard = false;
  } else {
    // A post started from inside the before-post text applies the defaults but is refused.
    Pass = false;
  }
  ApplyDefaultValues();
  if (FDateField) FDateField->SetAsDateTime(Date());
  if (State() == dsInsert && FOwnerField) FOwnerField->SetAsString(FUserCode);
  return Pass;
}

void TQXDataset::ApplyDefaultValues() {
  // The three lists run in parallel by index; with 3 fields, 3 expressions and 2 modes, only the
  // first two entries are used.
  int N = std::min({FSDFields->Count(), FSDExps->Count(), FSDModes->Count()});
  for (int I = 0; I < N; ++I) {
    // Mode 0 applies on insert, 1 on edit, 2 on both. Unreadable text counts as 2, while another
    // number, such as 5, matches no case and disables the entry.
    int Mode = 2;
    if (!TryStrToInt(Trim(FSDModes->Get(I)), Mode)) Mode = 2;
    if (!(Mode == 2 || (Mode == 0 && State() == dsInsert) || (Mode == 1 && State() == dsEdit))) continue;
    TField* F = FindField(Trim(FSDFields->Get(I)));
    if (!F) continue;
    TQXDataMacro M;
    M.SetSource(FSDExps->Get(I));
    M.ExecuteWatchWith(this);
    const std::string& T = M.ResultText();
    // The result letter picks the setter. An error or undefined result falls to the default branch
    // and leaves the field as it was.
    switch (M.ResultLetter()) {
      case 'C': F->SetAsString(T); break;
      case 'D':
        // A field that is no date type receives the full date and time as a variant and converts
        // it itself.
        if (IsDateType(F->DataType()))
          F->SetAsDateTime(StampFor(F->DataType(), T));
        else
          F->SetAsVariant(Variant::FromDate(qxfw::StampToDateTime(T)));
        break;
      case 'L': F->SetAsBoolean(T == "T"); break;
      case 'N': F->SetAsFloat(StrToFloatDef(T, 0)); break;
      default: break;
    }
  }
}

// ---- After-events -------------------------------------------------------------------------

void TQXDataset::DoAfterInsert() {
  // Filled already on insert so the user sees them while editing; BeforePostRules sets both again
  // at post time.
  if (FDateField) FDateField->SetAsDateTime(Date());
  if (FOwnerField) FOwnerField->SetAsString(FUserCode);
  if (FDefault) AskDataLinks(1);
  RunEvent(qeAfterAppend);
  TDataSet::DoAfterInsert();
}

void TQXDataset::DoAfterDelete() {
  TDataSet::DoAfterDelete();
  FPostKind = 2;
  // Relations are brought up to date before the event text runs, so that text works on the
  // finished state.
  UpdateRelations(2);
  RunEvent(qeAfterDelete);
}

void TQXDataset::DoAfterPost() {
  TDataSet::DoAfterPost();
  UpdateRelations(FPostKind);
  RunEvent(qeAfterPost);
}

void TQXDataset::DoBeforeCancel() {
  // After the cancel State() no longer shows what was cancelled, and DoAfterCancel needs to know.
  FStateBeforeCancel = State();
  TDataSet::DoBeforeCancel();
}

void TQXDataset::DoAfterCancel() {
  TDataSet::DoAfterCancel();
  if (ActiveBuffer()) Rec(ActiveBuffer())->BookmarkFlag = bfCurrent;
  // Only a cancelled insert moves back to another record, so only then do the details have to
  // follow.
  if (FStateBeforeCancel == dsInsert) SyncDetails();
}

// ---- Data links ------------------------------------------------------------------------------

void TQXDataset::AddDataLink(TQXDataLink* Link) {
  // Null and links already in the list are ignored; a duplicate entry would ask the same link
  // twice.
  if (!Link || std::find(FDataLinks.begin(), FDataLinks.end(), Link) != FDataLinks.end()) return;
  FDataLinks.push_back(Link);
  Link->FDataSet = this;
}

void TQXDataset::RemoveDataLink(TQXDataLink* Link) {
  auto It = std::find(FDataLinks.begin(), FDataLinks.end(), Link);
  if (It == FDataLinks.end()) return;
  FDataLinks.erase(It);
  Link->FDataSet = nullptr;
}

void TQXDataset::RemoveAllDataLinks() {
  // The links live on after this, so their back pointers are cleared lest they point to a dataset
  // that is gone.
  for (TQXDataLink* L : FDataLinks) L->FDataSet = nullptr;
  FDataLinks.clear();
}

bool TQXDataset::AskDataLinks(int Kind) {
  if (Kind != 0 && Kind != 1) return true;
  // The loop runs over a copy, because a handler may add or remove links and so invalidate
  // iterators of the real list.
  for (TQXDataLink* L : std::vector<TQXDataLink*>(FDataLinks)) {
    bool Accept = true;
    TQXLinkEvent& E = Kind == 0 ? L->OnValidate : L->OnDefault;
    if (E.Assigned()) E(L, Accept);
    // Abort raises a silent exception: the first refusal ends the loop, and callers never see a
    // false result.
    if (!Accept) Abort();
  }
  return true;
}

// ---- Record transfer -------------------------------------------------------------------------

namespace {
void MarkChangedBlobs(TQXDataset* DS, TQXRecordData* R) {
  R->ClearChangedMarks();
  for (int I = 0; I < R->FieldCount(); ++I) {
    if (!R->IsBlobField(I)) continue;
    // Only the field object knows whether a blob was modified. A blob without such an object stays
    // unmarked.
    auto* F = dynamic_cast<TBlobField*>(DS->FindField(R->Defs()->GetItem(I)->Name));
    if (F && F->Modified()) R->SetChangedMark(I, true);
  }
}
} // namespace

// The record to the driver: its image straight from the buffer when a driver
// of this process takes it so (no blob fields), else as the byte array of the
// post (made here unless Made says it already holds the record).
void TQXDataset::PutToDriver(int16_t Mode, TQXRecordData* R, bool Made) {
  TQXStatus Status = 0;
  // A false return means the driver did not take the record directly, and the byte array is used
  // instead. Status counts only when it did.
  if (!Made && FSource && FSource->PutRecordFrom(Mode, *R, Status)) {
    QXCheck(Status);
    return;
  }
  if (!Made) RecordToVarArray(R, true, FPosting);
  int32_t Reserved = 0;
  QXCheck(GetDriver()->PutRecord(Mode, FPosting, Reserved));
}

void TQXDataset::InternalAddRecord(TRecordBuffer Buffer, bool Append) {
  TQXRecordData* R = Rec(Buffer);
  MarkChangedBlobs(this, R);
  PutToDriver(Append ? 2 : 1, R, false);
}

// An appended record goes to the table's end wherever the driver stands: the
// positioning on the table's end that comes between the before-post event and
// the post (UpdateCursorPos) is left out.
void TQXDataset::DoBeforePost() {
  TDataSet::DoBeforePost();
  FPostingAppend = AppendPending();
}

void TQXDataset::InternalPost() {
  FPostingAppend = false;
  TQXRecordData* R = Rec(ActiveBuffer());
  MarkChangedBlobs(this, R);
  // V is FPosting itself, so an array built here is the very one PutToDriver sends when told the
  // record is already made.
  Variant& V = FPosting;
  // The totals read the posted values back from the byte array.
  const bool NeedArray = FTotals->IsSetUp();
  if (NeedArray) RecordToVarArray(R, true, V);
  bool Editing = State() == dsEdit;
  std::unique_ptr<TQXRecordData> Old;
  FPostedAsWritten = FPostKept = false;
  // Cached updates and their update texts read the values from before this
  // change while the driver writes it or later: they are read first.
  if (Editing && (FCacheMode != CacheNone || CachedUpdates())) SecondRecord();
  FSecondPending = false;
  if (Editing) {
    // The record is written while its lock is still held, and released after:
    // released first, another process could change it in between and the write
    // would undo that change. A failure releases it too, raising its own error.
    try {
      // The stored record must be fetched before the write replaces it, since the totals need its
      // old values to take them out again.
      if (FTotals->IsSetUp()) {
        Old = std::make_unique<TQXRecordData>();
        Old->Setup(&FDefs);
        FetchInto(Old.get(), 1, 0);
        ComputeCalcFieldsOf(Old.get());
      }
      PutToDriver(0, R, NeedArray);
      // Unfiltered and with one record buffer, a record stored as written
      // needs no reading back (the resync that ends the post keeps it).
      FPostedAsWritten =
          FSource && FSource->PostedAsWritten() && BufferCount() == 1 && FFilter.empty() && !RightsFilterActive();
    } catch (...) {
      // An unlock that fails here is only recorded, so the exception of the write stays the one
      // the caller gets.
      if (GetDriver()->UnlockRecord(QXFalse) != 0) SetQXErrorInfo(nullptr);
      throw;
    }
    QXCheck(GetDriver()->UnlockRecord(QXFalse));
  } else {
    PutToDriver(FLastChangeKind == 2 ? 2 : 1, R, NeedArray);
  }
  // Reached only after the driver accepted the record, so a failed write leaves the totals alone.
  // Old exists only for an edit: its values are replaced, while a new record is just added.
  if (FTotals->IsSetUp()) {
    TQXRecordData New;
    New.Setup(&FDefs);
    TStringStream S(VarArrayBytes(V));
    New.LoadFromStream(&S);
    ComputeCalcFieldsOf(&New);
    if (Old)
      FTotals->Replace(Old.get(), &New, true);
    else
      FTotals->Add(&New, true);
  }
}

// ---- Field operations of the command language ----------------------------------------------------

char TQXDataset::GetFieldTypeLetter(const std::string& FieldName) const {
  // An unknown field gives 'U' instead of an exception, so this can be used to test whether a
  // field exists.
  TField* F = FindField(Trim(FieldName));
  return F ? TypeLetterOf(F) : 'U';
}

char TQXDataset::TypeLetterOf(const TField* F) {
  switch (F->DataType()) {
    case ftString:
    case ftMemo:
    case ftFmtMemo: return 'C';
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc: return 'N';
    case ftBoolean: return 'L';
    case ftDate:
    case ftTime:
    case ftDateTime: return 'D';
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary: return 'B';
    default: return 'E';
  }
}

int TQXDataset::GetFieldLen(const std::string& FieldName) const {
  int I = FDefs.IndexOf(FieldName);
  if (I >= 0) return FDefs.GetItem(I)->Width;
  // Called for its check alone: an unknown name raises, so 50 is returned just for a field that
  // exists without a stored definition.
  FieldByNameChecked(FieldName);
  return 50;
}

// Letter states how Value is laid out: a zero-terminated text for 'C', 'L' and 'D', a double for
// 'N'. A mismatch with the field's type raises error 122. Types not listed, such as plain blobs,
// are passed over silently.
void TQXDataset::ReplaceFieldValue(const std::string& FieldName, char Letter, const void* Value) {
  TField* F = FieldByNameChecked(FieldName);
  Letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
  auto Text = [&] { return std::string(Value ? static_cast<const char*>(Value) : ""); };
  switch (F->DataType()) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
      if (Letter != 'C') RaiseKernelError(122);
      F->SetAsString(Text());
      break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc: {
      if (Letter != 'N') RaiseKernelError(122);
      double D = 0;
      // Copied bytewise because the untyped pointer need not be aligned for a double; null stores
      // 0.
      if (Value) std::memcpy(&D, Value, sizeof D);
      F->SetAsFloat(D);
      break;
    }
    case ftBoolean:
      if (Letter != 'L') RaiseKernelError(122);
      // Only the first character counts, and only a capital one: "TRUE" gives true, while "t" and
      // an empty text give false.
      F->SetAsBoolean(!Text().empty() && Text()[0] == 'T');
      break;
    case ftDate:
    case ftTime:
    case ftDateTime: {
      if (Letter != 'D') RaiseKernelError(122);
      TDateTime DT;
      try {
        DT = StampFor(F->DataType(), Text());
      } catch (const EConvertError&) { RaiseKernelError(116); }
      F->SetAsDateTime(DT);
      break;
    }
    default: break;
  }
}

void TQXDataset::GetDateTimeString(const std::string& FieldName, bool Old, std::string& Text, const std::string& Fmt) {
  CheckOpen();
  TField* F = FieldByNameChecked(FieldName);
  if (!IsDateType(F->DataType())) throw Exception(DBMsg(20) + FieldName);
  Variant V;
  // While update SQL is running the old value comes from the field itself; otherwise FOldForDates
  // switches the read for the one AsVariant call.
  if (FInUpdateSQL) {
    V = Old ? F->OldValue() : F->AsVariant();
  } else {
    bool Save = FOldForDates;
    FOldForDates = Old;
    try {
      V = F->AsVariant();
    } catch (...) {
      FOldForDates = Save;
      throw;
    }
    FOldForDates = Save;
  }
  std::string Format = Fmt;
  if (Format.empty())
    Format = F->DataType() == ftDate ? ShortDateFormat : F->DataType() == ftTime ? LongTimeFormat : "";
  char SaveDate = DateSeparator, SaveTime = TimeSeparator;
  // FormatDateTime replaces '/' and ':' in a format by these global separators. Fixing them makes
  // "dd/mm/yyyy" give 05/03/2024 even where the system uses dots. They are shared by the whole
  // program and must be restored on every way out.
  DateSeparator = '/';
  TimeSeparator = ':';
  try {
    Text = V.IsNull() || V.IsEmpty() ? std::string() : FormatDateTime(Format, V.AsDateTime());
  } catch (...) {
    DateSeparator = SaveDate;
    TimeSeparator = SaveTime;
    throw;
  }
  DateSeparator = SaveDate;
  TimeSeparator = SaveTime;
}

std::string TQXDataset::GetKeyText(const std::string& FieldNames, bool TrimEnd) {
  std::string Key;
  for (const std::string& N : SplitFieldNames(FieldNames)) {
    TField* F = FieldByName(N);
    std::string T = F->AsString();
    // String fields are filled to full size so that parts can't run together: with two fields of
    // size 3, "A" and "BC" give "A  BC ", and "AB" and "C" give "AB C  ". Unpadded, both would be
    // "ABC".
    if (F->DataType() == ftString && static_cast<int>(T.size()) < F->Size()) T.append(F->Size() - T.size(), ' ');
    Key += T;
  }
  return TrimEnd ? TrimRight(Key) : Key;
}

bool TQXDataset::HasKeyText(const std::string& Key, const std::string& FieldNames) {
  // Both sides lose their trailing blanks, so a key saved with or without padding compares equal.
  return TrimRight(Key) == GetKeyText(FieldNames, true);
}

bool TQXDataset::KeyChanged(const std::string& FieldNames) {
  for (const std::string& N : SplitFieldNames(FieldNames)) {
    TField* F = FieldByName(N);
    bool Save = FOldValues, SaveAvail = FOldAvailable;
    // With both flags set the field reads its value from before the edit. They must be back before
    // the comparison below, or the old value would be compared with itself.
    FOldValues = FOldAvailable = true;
    Variant OldV;
    try {
      OldV = F->AsVariant();
    } catch (...) {
      FOldValues = Save;
      FOldAvailable = SaveAvail;
      throw;
    }
    FOldValues = Save;
    FOldAvailable = SaveAvail;
    if (!(OldV == F->AsVariant())) return true;
  }
  return false;
}

// Makes every field read inside Body see the old values, with the same two flags as KeyChanged,
// and restores them even when Body throws.
void TQXDataset::RunWithOldValues(const std::function<void()>& Body) {
  bool Save = FOldValues, SaveAvail = FOldAvailable;
  FOldValues = FOldAvailable = true;
  try {
    Body();
  } catch (...) {
    FOldValues = Save;
    FOldAvailable = SaveAvail;
    throw;
  }
  FOldValues = Save;
  FOldAvailable = SaveAvail;
}

void TQXDataset::LoadBlobFromFile(const std::string& FieldName, const std::string& FileName) {
  if (!Active()) return;
  // Loading changes the record, so an edit must be under way; saving a blob to a file has no such
  // condition.
  CheckEditState();
  auto* F = dynamic_cast<TBlobField*>(FieldByNameChecked(FieldName));
  if (!F) throw Exception(DBMsg(5));
  F->LoadFromFile(FileName);
}

void TQXDataset::SaveBlobToFile(const std::string& FieldName, const std::string& FileName) {
  if (!Active()) return;
  auto* F = dynamic_cast<TBlobField*>(FieldByNameChecked(FieldName));
  if (!F) throw Exception(DBMsg(6));
  // An existing file is overwritten only after a yes; declining returns without an error.
  if (FileExists(FileName) && !qxfw::ShowConfirm("", DBMsg(7), qxfw::ikQuestion)) return;
  F->SaveToFile(FileName);
}
