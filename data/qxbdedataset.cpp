// The driver data set core: cursor edges, records in and out, bookmarks, locks,
// record numbers, field values in cached work, cached-update modes and copies.
#include <cstring>
#include <typeinfo>

#include "data/qxdb.h"
#include "db/dbtables.h"
#include "db/query.h"
#include "qxbdedriver.h"
#include "qxfw/qxstreams.h"
#include "rtl/sysutils.h"

namespace {
// The class library's table a driver wraps, or nil: a plain table is told by
// its type alone, a descendant or another data set by the cast.
TTable* AsTable(TDataSet* DS) {
  if (!DS) return nullptr;
  if (typeid(*DS) == typeid(TTable)) return static_cast<TTable*>(DS);
  return dynamic_cast<TTable*>(DS);
}
} // namespace

template <class Intf>
TQXBDEDataSet<Intf>::~TQXBDEDataSet() = default;

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetActive(TQXBool16& Active) {
  return Safe([&] { Active = ToBool16(GetDataSet()->Active()); });
}

template <class Intf>
void TQXBDEDataSet<Intf>::OpenDataSet(bool Active) {
  GetDataSet()->SetActive(Active);
}

template <class Intf>
void TQXBDEDataSet<Intf>::Opening() {
  TDataSet* DS = GetDataSet();
  // The property is touched only when caching is wanted or still on from an earlier opening.
  if (FCacheMode != 0 || DS->CachedUpdates()) DS->SetCachedUpdates(FCacheMode != 0);
  // Cleared first, so a handler from an earlier opening in another mode does not stay.
  DS->OnUpdateRecord = TUpdateRecordEvent();
  // Plain functions that receive the driver object as their first argument, because an event here
  // is a pair of code address and object pointer.
  struct THook {
    TQXBDEDataSet* Self;
    static void Sink(void* O, TDataSet* D, TUpdateKind K, TUpdateAction& A) {
      static_cast<TQXBDEDataSet*>(O)->SinkUpdate(D, K, A);
    }
    static void Statement(void* O, TDataSet* D, TUpdateKind K, TUpdateAction& A) {
      static_cast<TQXBDEDataSet*>(O)->StatementUpdate(D, K, A);
    }
  };
  // Mode 1 gets its statements from the event sink, and mode 2 builds them here when FGenerateSQL
  // is set. In mode 2 without it the event stays empty and the data set applies its updates by
  // itself.
  if (FCacheMode == 1)
    DS->OnUpdateRecord = TUpdateRecordEvent(TMethod{reinterpret_cast<void*>(&THook::Sink), this});
  else if (FCacheMode == 2 && FGenerateSQL)
    DS->OnUpdateRecord = TUpdateRecordEvent(TMethod{reinterpret_cast<void*>(&THook::Statement), this});
  OpenDataSet(true);
  DS->First();
  // The cursor starts before the first record, although the data set already stands on it. MoveTo
  // uses the flag to deliver that record on the first step forward.
  FBeforeFirst = true;
  FAfterLast = false;
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetActive(TQXBool16 Active) {
  return Safe([&] {
    if (GetDataSet()->Active() == (Active != 0)) return;
    if (Active)
      Opening();
    else
      OpenDataSet(false);
  });
}

// Gives each type the column width shown for it: a string of Size 30 gets 30, an integer 20.
// Decimals stay 0 for every type, and a type without a case keeps width 0.
template <class Intf>
void TQXBDEDataSet<Intf>::XBaseSize(TQXFieldDef& D) {
  D.Width = D.Decimals = 0;
  switch (D.DataType()) {
    case ftString: D.Width = D.Size; break;
    case ftDate: D.Width = 8; break;
    case ftMemo:
    case ftFmtMemo:
    case ftTypedBinary: D.Width = 10; break;
    case ftBoolean: D.Width = 1; break;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftAutoInc:
    case ftBCD: D.Width = 20; break;
    case ftTime: D.Width = 6; break;
    case ftDateTime: D.Width = 14; break;
    default: break;
  }
}

// Rebuilds the definitions from the data set. The bookmark size is measured on a real bookmark
// when there is a record; otherwise 8 stands in until FillRecord meets a longer one.
template <class Intf>
void TQXBDEDataSet<Intf>::ReadFieldDefs() {
  TDataSet* DS = GetDataSet();
  DS->FieldDefs()->Update();
  FDefs.Assign(static_cast<const TFieldDefs*>(DS->FieldDefs()));
  FDefs.BookmarkSize = 0;
  if (DS->Active() && !DS->IsEmpty()) FDefs.BookmarkSize = static_cast<int32_t>(DS->GetBookmark().size());
  if (FDefs.BookmarkSize == 0) FDefs.BookmarkSize = 8;
  for (int I = 0; I < FDefs.GetCount(); ++I) {
    TQXFieldDef* D = FDefs.GetItem(I);
    D->SourceName = D->Name;
    XBaseSize(*D);
  }
  // Has to follow every change of FDefs: DefFields, RecordLayout and the walk slots keep what they
  // built as long as FDefsVersion is the same.
  DefsChanged();
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetFieldDefs(Variant& Defs) {
  return Safe([&] {
    ReadFieldDefs();
    FDefs.SaveToVariant(Defs);
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::IsEmpty(TQXBool16& Empty) {
  return Safe([&] { Empty = ToBool16(GetDataSet()->IsEmpty()); });
}

// Sets the position before the first record, so the next step forward returns record one and not
// record two.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::First() {
  return Safe([&] {
    GetDataSet()->First();
    FBeforeFirst = true;
    FAfterLast = false;
  });
}

// The mirror of First: the next step backward returns the last record itself.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::Last() {
  return Safe([&] {
    GetDataSet()->Last();
    FAfterLast = true;
    FBeforeFirst = false;
  });
}

// The data set's field for each definition, looked up by name once and kept. The list is rebuilt
// when the field collection, its version, the definitions or their number change. An entry is null
// when no field has that name, so callers test each one, and the reference holds only until the
// next rebuild.
template <class Intf>
const std::vector<TField*>& TQXBDEDataSet<Intf>::DefFields() {
  const TFields* Fields = GetDataSet()->Fields();
  const size_t Count = static_cast<size_t>(FDefs.GetCount());
  if (FDefFieldsOf != Fields || FDefFieldsVersion != Fields->Version() || FDefFieldsDefsVersion != FDefsVersion ||
      FDefFields.size() != Count) {
    FDefFields.assign(Count, nullptr);
    for (size_t J = 0; J < Count; ++J) FDefFields[J] = Fields->FindField(FDefs.GetItem(static_cast<int>(J))->Name);
    FDefFieldsOf = Fields;
    FDefFieldsVersion = Fields->Version();
    FDefFieldsDefsVersion = FDefsVersion;
  }
  return FDefFields;
}

// Returns the shared record buffer, laid out for the current definitions. Changed definitions do
// not always change the layout, so the old buffer is kept when every slot still lies where the
// sizes put it. For fields of 4 and 10 bytes the slots start at 0 and 4, the values end at 14, and
// two flag bytes make a data size of 16.
template <class Intf>
TQXRecordData& TQXBDEDataSet<Intf>::RecordLayout() {
  if (FRecordDefsVersion == FDefsVersion && FRecordBookmarkSize == FDefs.BookmarkSize && FRecord.IsSetUp() &&
      FRecord.Defs() == &FDefs)
    return FRecord;
  bool Same = FRecord.IsSetUp() && FRecord.Defs() == &FDefs && FRecord.FieldCount() == FDefs.GetCount() &&
              FRecord.CalcCount() == FDefs.GetCalcCount() && FRecordBookmarkSize == FDefs.BookmarkSize;
  int Pos = 0;
  for (int I = 0; Same && I < FDefs.GetCount(); ++I) {
    Same = FRecord.GetFieldSlot(I) - FRecord.Data() == Pos;
    const TQXFieldDef* D = FDefs.GetItem(I);
    Pos += QXFieldDataSize(D->DataType(), D->Size);
  }
  // Behind the values comes one null flag byte for each field, so the data size must be the sum of
  // the sizes plus the field count.
  if (!Same || FRecord.DataSize() != Pos + FDefs.GetCount()) {
    FRecord.Setup(&FDefs);
    FRecordBookmarkSize = FDefs.BookmarkSize;
  }
  FRecordDefsVersion = FDefsVersion;
  return FRecord;
}

template <class Intf>
void TQXBDEDataSet<Intf>::MakeRecord(Variant& Record) {
  FillRecord().SaveToVariant(Record);
}

// Copies the data set's current record into the shared buffer and returns a reference to it; the
// next call overwrites it.
template <class Intf>
TQXRecordData& TQXBDEDataSet<Intf>::FillRecord() {
  TDataSet* DS = GetDataSet();
  if (FDefs.GetCount() == 0) ReadFieldDefs();
  TBookmark B = DS->GetBookmark();
  FBookmarkLength = B.size();
  // The size only grows, and it has to be settled before RecordLayout, which reserves the
  // bookmark's room from it.
  if (static_cast<int32_t>(B.size()) > FDefs.BookmarkSize) FDefs.BookmarkSize = static_cast<int32_t>(B.size());
  TQXRecordData& R = RecordLayout();
  R.Clear();
  const std::vector<TField*>& Fields = DefFields();
  // The class library's own table lends its record buffer: each field's bytes
  // are copied from there without a call through the field.
  const TTable* Plain = typeid(*DS) == typeid(TTable) ? static_cast<const TTable*>(DS) : nullptr;
  for (int I = 0; I < FDefs.GetCount(); ++I) {
    TField* F = Fields[static_cast<size_t>(I)];
    if (!F) continue;
    // A blob gets only its flag here; the content is fetched by GetBlobValue.
    if (F->IsBlob()) {
      if (!F->IsNull()) R.SetNullFlag(I, true);
      continue;
    }
    if (Plain && F->FieldKind() == fkData) {
      int Size = 0;
      // Left as cleared when the field has no value.
      if (const char* P = Plain->FieldDataOf(F->FieldNo(), Size)) {
        if (Size > 0) std::memcpy(R.GetFieldSlot(I), P, static_cast<size_t>(Size));
        R.SetNullFlag(I, true);
      }
      continue;
    }
    // One read gives the value and whether there is one.
    char* Slot = R.GetFieldSlot(I);
    if (F->GetData(Slot))
      R.SetNullFlag(I, true);
    else
      std::memset(Slot, 0, static_cast<size_t>(QXFieldDataSize(FDefs.GetItem(I)->DataType(), FDefs.GetItem(I)->Size)));
  }
  R.SetRecordNumber(DS->RecNo());
  // A bookmark shorter than its room leaves the rest as cleared. FBookmarkLength remembers the
  // real length, so GotoBookmarkBytes can cut that rest off again.
  std::memcpy(R.GetBookmark(), B.data(), std::min<size_t>(B.size(), static_cast<size_t>(R.BookmarkSize())));
  return R;
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetRecord(int16_t Direction, Variant& Record, int16_t Mode, TQXBool16 NoData,
                                         TQXStatus& Status) {
  // Record is written over only when a record is made (its byte array is then reused).
  TQXStatus Result = Safe([&] {
    // Reaching an edge is no error: the result stays 0, Record is empty and Status tells which
    // edge it was.
    if (!MoveTo(Direction, Status)) {
      Record = Variant();
      return;
    }
    // Mode 3 locks the record, also when only the lock is asked for (no data).
    if (Mode == 3 && !CurrentLocked()) {
      if (!TryLockCurrent()) throw EDatabaseError("Record locked by another user");
      // Locked, the record is read again as the file holds it: another
      // program may have changed it since it was read (also with no data: the
      // caller then takes it with GetRecordInto).
      if (!SoleWriter()) GetDataSet()->Resync(TResyncMode{});
    }
    if (NoData)
      Record = Variant();
    else
      MakeRecord(Record);
  });
  // After a failure the caller must not find the values of an earlier record here.
  if (Result != 0) Record = Variant();
  return Result;
}

// Like GetRecord, but fills the caller's buffer directly when both buffers have the same size. If
// they differ, the record comes back in Fallback, so the caller has to look there first. At an
// edge Record keeps its old content, Fallback is empty and Status names the edge.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetRecordInto(int16_t Direction, TQXRecordData& Record, Variant& Fallback,
                                             TQXStatus& Status) {
  return Safe([&] {
    Fallback = Variant();
    if (!MoveTo(Direction, Status)) return;
    TQXRecordData& R = FillRecord();
    if (Record.IsSetUp() && R.BufferSize() == Record.BufferSize())
      Record.LoadImage(R.Data(), R.BufferSize());
    else
      R.SaveToVariant(Fallback);
  });
}

// Direction 0 steps back, 1 stays and any other value steps forward. The data set has no place
// outside its records, so the two flags add one before the first and one after the last. After
// First, a step forward finds Bof and FBeforeFirst, does not call Next and delivers record 1; the
// following step calls Next and delivers record 2. False means that no record is there, with the
// reason in Status.
template <class Intf>
bool TQXBDEDataSet<Intf>::MoveTo(int16_t Direction, TQXStatus& Status) {
  TDataSet* DS = GetDataSet();
  Status = 0;
  if (Direction == 0) {
    // After Last the data set already stands on the record wanted, so it is not moved.
    if (!(DS->Eof() && FAfterLast)) DS->Prior();
    FAfterLast = false;
    FBeforeFirst = DS->Bof();
    if (FBeforeFirst) Status = QXStatusBOF;
  } else if (Direction == 1) {
    // Staying on an edge reports that edge; a set flag alone is not enough, the data set must be
    // at that end too.
    if (DS->Bof() && FBeforeFirst)
      Status = QXStatusBOF;
    else if (DS->Eof() && FAfterLast)
      Status = QXStatusEOF;
  } else {
    if (!(DS->Bof() && FBeforeFirst)) DS->Next();
    FBeforeFirst = false;
    FAfterLast = DS->Eof();
    if (FAfterLast) Status = QXStatusEOF;
  }
  // An empty table can pass the tests above without a status, so it is caught here as the edge in
  // the direction of the move.
  if (Status == 0 && DS->IsEmpty()) Status = Direction == 0 ? QXStatusBOF : QXStatusEOF;
  return Status == 0;
}

// The with-blobs form: flag, image size, image (data and null flags), then one
// nested stream per blob whose slot is marked.
template <class Intf>
void TQXBDEDataSet<Intf>::WriteRecord(const Variant& Record) {
  // The definitions must be known before the layout is asked for, as the slots and flags are found
  // through it.
  if (FDefs.GetCount() == 0) ReadFieldDefs();
  const TQXRecordData& Layout = RecordLayout();
  bool AnyBlob = false;
  for (int I = 0; I < FDefs.GetCount() && !AnyBlob; ++I) AnyBlob = Layout.IsBlobField(I);
  if (!AnyBlob && Record.IsArray() && (Record.VarType() & varTypeMask) == varByte) {
    // Without blobs the image is read in place from the locked bytes.
    const size_t N = Record.ArrayHighBound() >= Record.ArrayLowBound()
                         ? static_cast<size_t>(Record.ArrayHighBound() - Record.ArrayLowBound() + 1)
                         : 0;
    const auto* P = static_cast<const uint8_t*>(VarArrayLock(Record));
    int32_t Len = -1;
    // The length is stored low byte first behind the one-byte flag: the bytes 16, 0, 0, 0 mean 16.
    // With fewer than 5 bytes Len stays -1, so the first test below rejects the data before N - 5
    // could wrap around.
    if (N >= 5)
      Len = static_cast<int32_t>(uint32_t(P[1]) | uint32_t(P[2]) << 8 | uint32_t(P[3]) << 16 | uint32_t(P[4]) << 24);
    if (Len < Layout.DataSize() || static_cast<size_t>(Len) > N - 5) {
      VarArrayUnlock(Record);
      throw EDatabaseError("Invalid record data");
    }
    // The array must be unlocked on both ways out, so an error passes through here and is raised
    // again.
    try {
      WriteImage(reinterpret_cast<const char*>(P) + 5);
    } catch (...) {
      VarArrayUnlock(Record);
      throw;
    }
    VarArrayUnlock(Record);
    return;
  }
  TStringStream S(VarArrayBytes(Record));
  qxfw::StreamReadBoolean(&S);
  int32_t Len = qxfw::StreamReadInteger(&S);
  // Tested before the length is used as the size of a string.
  if (Len < 0 || Len > S.Size()) throw EDatabaseError("Invalid record data");
  std::string Image(static_cast<size_t>(Len), '\0');
  qxfw::StreamReadData(&S, Image.data(), Len);
  // The flags are the last FieldCount bytes of the data, one for each field in definition order.
  const int NullBase = Layout.DataSize() - Layout.FieldCount();
  if (Len < Layout.DataSize()) throw EDatabaseError("Invalid record data");
  for (int I = 0; I < FDefs.GetCount(); ++I) {
    TField* F = DefField(I);
    const char* Slot = Image.data() + (Layout.GetFieldSlot(I) - Layout.Data());
    bool HasValue = Image[static_cast<size_t>(NullBase + I)] != 0;
    if (Layout.IsBlobField(I)) {
      bool Set = false;
      // A blob's slot holds no value. Any byte in it that is not zero says that a stream for this
      // blob follows the image; with all of them zero the blob is left as it is.
      for (size_t K = 0; K < sizeof(void*); ++K) Set = Set || Slot[K] != 0;
      if (Set) {
        TMemoryStream M;
        // The streams follow each other in field order, so this one is read even when the data set
        // has no such field; otherwise the next blob would get the wrong bytes.
        qxfw::StreamReadStream(&S, &M);
        std::string Bytes(static_cast<size_t>(M.Size()), '\0');
        if (!Bytes.empty()) std::memcpy(Bytes.data(), M.Memory(), Bytes.size());
        if (F) {
          // An empty stream means that the blob was emptied, which differs from an unmarked slot.
          if (Bytes.empty())
            F->Clear();
          else
            F->SetAsString(Bytes);
        }
      }
      continue;
    }
    if (!F) continue;
    if (HasValue)
      F->SetData(Slot);
    else
      F->Clear();
  }
}

// Writes an image without blobs into the record being edited. Image must have exactly the layout
// of RecordLayout, since slots and flags are found by its offsets.
template <class Intf>
void TQXBDEDataSet<Intf>::WriteImage(const char* Image) {
  const TQXRecordData& Layout = RecordLayout();
  const int NullBase = Layout.DataSize() - Layout.FieldCount();
  const TDataSet* DS = GetDataSet();
  const std::vector<TField*>& Fields = DefFields();
  for (int I = 0; I < FDefs.GetCount(); ++I) {
    TField* F = Fields[static_cast<size_t>(I)];
    if (!F) continue;
    const bool HasValue = Image[NullBase + I] != 0;
    const char* Slot = Image + (Layout.GetFieldSlot(I) - Layout.Data());
    // A field that already holds the value (or is empty as asked) is left
    // alone: only the fields a statement changed are written.
    if (DS->HoldsFieldData(F, HasValue ? Slot : nullptr)) continue;
    if (HasValue)
      F->SetData(Slot);
    else
      F->Clear();
  }
}

// The short way of PutRecord for a record that has the driver's own layout. False means that
// nothing was tried and the caller must use PutRecord; true means that the post was tried and
// Status holds its outcome.
template <class Intf>
bool TQXBDEDataSet<Intf>::PutRecordFrom(int16_t Mode, const TQXRecordData& Record, TQXStatus& Status) {
  Status = 0;
  if (FDefs.GetCount() == 0 || !Record.IsSetUp()) return false;
  const TQXRecordData& Layout = RecordLayout();
  if (Record.FieldCount() != Layout.FieldCount() || Record.DataSize() != Layout.DataSize()) return false;
  // Equal sizes are not enough: fields of 4 and 10 bytes add up to the same as 10 and 4, so each
  // slot's offset is compared. A blob rules this way out, because its slot does not carry the
  // content.
  for (int I = 0; I < Layout.FieldCount(); ++I)
    if (Layout.IsBlobField(I) || Record.GetFieldSlot(I) - Record.Data() != Layout.GetFieldSlot(I) - Layout.Data())
      return false;
  FPostedAsWritten = false;
  Status = Safe([&] { PostRecord(Mode, [&] { WriteImage(Record.Data()); }); });
  return true;
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::PutRecord(int16_t Mode, const Variant& Record, int32_t&) {
  FPostedAsWritten = false;
  return Safe([&] { PostRecord(Mode, [&] { WriteRecord(Record); }); });
}

// Mode 0 edits the current record, 1 inserts and any other value appends. Write fills the fields
// between that call and Post. Any failure, also one while applying in cache mode 1, cancels the
// edit and is raised again.
template <class Intf>
template <class W>
void TQXBDEDataSet<Intf>::PostRecord(int16_t Mode, W&& Write) {
  {
    TDataSet* DS = GetDataSet();
    try {
      // A table in its file's order keeps an inserted record where the file
      // puts it, at its end (the class library's table would show it where it
      // was inserted until refreshed, and the top would be the new record).
      auto* Natural = AsTable(DS);
      // Only a table with neither an index name nor index fields is in its file's order; with an
      // index, Insert is kept.
      if (Natural && (!Natural->IndexName().empty() || !Natural->IndexFieldNames().empty())) Natural = nullptr;
      if (Mode == 0)
        DS->Edit();
      else if (Mode == 1 && !Natural)
        DS->Insert();
      else
        DS->Append();
      Write();
      DS->Post();
      if (FCacheMode == 1) ApplyAtOnce();
      // Set only for an edit without cached updates, when the table reports that it stored the
      // values exactly as written.
      auto* Table = Mode == 0 && FCacheMode == 0 ? AsTable(DS) : nullptr;
      FPostedAsWritten = Table && Table->PostStoredAsWritten();
    } catch (...) {
      DS->Cancel();
      throw;
    }
    // The data set now stands on a real record, so the next step has to move.
    FBeforeFirst = FAfterLast = false;
  }
}

// ---- Walks over many records: a table in its own order, no cached updates ----

// Each field's value goes between the table's buffer and the data set's record
// by the places both give it, found when the walk starts.
template <class Intf>
bool TQXBDEDataSet<Intf>::WalkStart(const TQXRecordData& Record, bool) {
  // A walk that writes comes after WalkCanWrite, which asks the table whether it can post.
  TTable* T = FCacheMode == 0 ? AsTable(GetDataSet()) : nullptr;
  // Cached updates or a data set that is not a table rule out a walk; the caller then goes record
  // by record.
  if (!T || FDefs.GetCount() == 0) return false;
  try {
    const TQXRecordData& Layout = RecordLayout();
    // LoadWalkRecord writes a bookmark of 4 bytes, so the record must have room for it.
    if (!Record.IsSetUp() || Layout.BufferSize() != Record.BufferSize() || Record.BookmarkSize() < 4 ||
        Record.FieldCount() != FDefs.GetCount())
      return false;
    const std::vector<TField*>& Fields = DefFields();
    // The places found for an earlier walk are used again while the table, its buffer layout, the
    // fields and the definitions are the same.
    if (FWalkSlotsTable != T || FWalkSlotsLayout != T->WalkLayout() || FWalkSlotsFieldsOf != FDefFieldsOf ||
        FWalkSlotsFieldsVersion != FDefFieldsVersion || FWalkSlotsDefsVersion != FDefsVersion ||
        FWalkSlots.size() != Fields.size()) {
      // Stays null until every slot is found. If the search stops halfway, the half-filled list is
      // then not taken for a good one by the next walk.
      FWalkSlotsTable = nullptr;
      FWalkSlots.assign(Fields.size(), TWalkSlot{});
      for (int I = 0; I < FDefs.GetCount(); ++I) {
        const TQXFieldDef* D = FDefs.GetItem(I);
        TWalkSlot& W = FWalkSlots[static_cast<size_t>(I)];
        if (Layout.IsBlobField(I)) return false;
        if (!Fields[static_cast<size_t>(I)]) continue;
        // The values are copied byte by byte, so a field must have the same size in the table's
        // buffer as in the record.
        if (!T->WalkSlot(Fields[static_cast<size_t>(I)], W.Offset, W.Size, W.Index) ||
            W.Size != QXFieldDataSize(D->DataType(), D->Size))
          return false;
      }
      FWalkSlotsTable = T;
      FWalkSlotsLayout = T->WalkLayout();
      FWalkSlotsFieldsOf = FDefFieldsOf;
      FWalkSlotsFieldsVersion = FDefFieldsVersion;
      FWalkSlotsDefsVersion = FDefsVersion;
    }
    // The walk goes on from the record the caller holds, so the table must stand on that same
    // record.
    if (!T->WalkStart() || T->RecNo() != Record.GetRecordNumber()) return false;
  } catch (...) { return false; }
  FBeforeFirst = FAfterLast = false;
  return true;
}

// Tells whether a walk may post, and has to be asked before a walk that writes is started.
template <class Intf>
bool TQXBDEDataSet<Intf>::WalkCanWrite() {
  TTable* T = FCacheMode == 0 ? AsTable(GetDataSet()) : nullptr;
  return T && T->WalkCanPost();
}

// On stays false at the end of the table and after an error; the returned status tells the two
// apart. At the end Record keeps the last values.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::WalkNext(TQXRecordData& Record, TQXBool16& On) {
  On = QXFalse;
  return Safe([&] {
    TTable* T = AsTable(GetDataSet());
    if (!T->WalkNext()) return;
    LoadWalkRecord(T, Record);
    On = QXTrue;
  });
}

// The values and the record number as FillRecord gives them (the null flags
// follow the values in the record's image).
template <class Intf>
inline void TQXBDEDataSet<Intf>::LoadWalkField(const char* B, TQXRecordData& Record, char* Nulls, int I) const {
  const TWalkSlot& W = FWalkSlots[static_cast<size_t>(I)];
  if (W.Offset < 0) return;
  char* Slot = Record.GetFieldSlot(I);
  // In the table's buffer a flag byte stands before the value: with Offset 20 the flag is byte 20
  // and the value starts at byte 21.
  const bool HasValue = B[W.Offset] != 0;
  if (HasValue)
    std::memcpy(Slot, B + W.Offset + 1, static_cast<size_t>(W.Size));
  else
    std::memset(Slot, 0, static_cast<size_t>(W.Size));
  Nulls[I] = HasValue ? char(255) : 0;
}

// The reverse of LoadWalkField. A field without a value also gets its bytes zeroed, so the old
// value does not stay behind the cleared flag.
template <class Intf>
inline void TQXBDEDataSet<Intf>::PutWalkField(char* B, const TQXRecordData& Record, int I) const {
  const TWalkSlot& W = FWalkSlots[static_cast<size_t>(I)];
  if (W.Offset < 0) return;
  char* P = B + W.Offset;
  if (Record.Data()[Record.DataSize() - Record.FieldCount() + I] != 0) {
    P[0] = 1;
    std::memcpy(P + 1, Record.GetFieldSlot(I), static_cast<size_t>(W.Size));
  } else {
    P[0] = 0;
    std::memset(P + 1, 0, static_cast<size_t>(W.Size));
  }
}

// Takes the table's walk buffer into Record: the one field Only, or all of them when Only is out
// of range. Record number and bookmark are renewed in both cases, because they change with the
// position; the bookmark is the record number in 4 bytes.
template <class Intf>
void TQXBDEDataSet<Intf>::LoadWalkRecord(const TTable* T, TQXRecordData& Record, int Only) const {
  const char* B = T->WalkBuffer();
  char* Nulls = Record.Data() + Record.DataSize() - Record.FieldCount();
  if (Only >= 0 && Only < static_cast<int>(FWalkSlots.size()))
    LoadWalkField(B, Record, Nulls, Only);
  else
    for (int I = 0; I < static_cast<int>(FWalkSlots.size()); ++I) LoadWalkField(B, Record, Nulls, I);
  const int32_t N = T->RecNo();
  Record.SetRecordNumber(N);
  const uint32_t Mark = static_cast<uint32_t>(N);
  std::memcpy(Record.GetBookmark(), &Mark, sizeof Mark);
}

// Puts the record's values into the table's buffer and posts it. Placed is what the table answers.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::WalkPost(const TQXRecordData& Record, TQXBool16& Placed, int Only) {
  Placed = QXTrue;
  return Safe([&] {
    TTable* T = AsTable(GetDataSet());
    char* B = T->WalkBuffer();
    // The record's values into the table's buffer (the one the step changed
    // alone, when it says so); only those that changed are written.
    int Index = -1;
    // A valid Only copies a single field and names it to the table. If that field has no place in
    // the buffer, all fields are copied and -1 is passed.
    if (Only >= 0 && Only < static_cast<int>(FWalkSlots.size()) && FWalkSlots[static_cast<size_t>(Only)].Offset >= 0) {
      PutWalkField(B, Record, Only);
      Index = FWalkSlots[static_cast<size_t>(Only)].Index;
    } else {
      for (int I = 0; I < static_cast<int>(FWalkSlots.size()); ++I) PutWalkField(B, Record, I);
    }
    Placed = ToBool16(T->WalkPost(Index));
  });
}

// Leaves the walk with the data set on a record, so the edge flags are cleared and the next step
// moves.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::WalkEnd() {
  return Safe([&] {
    AsTable(GetDataSet())->WalkEnd();
    FBeforeFirst = FAfterLast = false;
  });
}

// The table's last step of a walk (Last), its record then taken into Record.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::WalkEndOn(TQXRecordData& Record, void (TTable::*Last)()) {
  return Safe([&] {
    TTable* T = AsTable(GetDataSet());
    (T->*Last)();
    LoadWalkRecord(T, Record);
    FBeforeFirst = FAfterLast = false;
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::WalkAppend(TQXRecordData& Record) {
  return WalkEndOn(Record, &TTable::WalkAppend);
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::WalkKeep(TQXRecordData& Record, int Only) {
  return Safe([&] {
    TTable* T = AsTable(GetDataSet());
    // When the table decoded back only the one field its post was given, that
    // field alone may differ from the record.
    const int Decoded = T->WalkKeep();
    // Only counts in definition order and Decoded in the table's own, so they are compared through
    // the slot's Index. If they differ, the whole record is loaded.
    const bool One = Decoded >= 0 && Only >= 0 && Only < static_cast<int>(FWalkSlots.size()) &&
                     FWalkSlots[static_cast<size_t>(Only)].Index == Decoded;
    LoadWalkRecord(T, Record, One ? Only : -1);
    FBeforeFirst = FAfterLast = false;
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GotoBookmark(const Variant& Bookmark) {
  return Safe([&] {
    if (Bookmark.IsEmpty()) return;
    GoTo(NativeBookmark(Bookmark));
  });
}

// The bytes may come from a record buffer whose bookmark room is larger than the real bookmark.
// With 4 real bytes in a room of 8, the last 4 are cut off. Before any record was read the length
// is 0, and the bytes are used as they are.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GotoBookmarkBytes(const std::string& Bookmark) {
  return Safe([&] {
    if (Bookmark.empty()) return;
    if (FBookmarkLength && Bookmark.size() > FBookmarkLength)
      GoTo(Bookmark.substr(0, FBookmarkLength));
    else
      GoTo(Bookmark);
  });
}

template <class Intf>
void TQXBDEDataSet<Intf>::GoTo(const TBookmark& B) {
  // A table already on that record, which nobody else can change, keeps it
  // as it is instead of reading it again.
  auto* Table = AsTable(GetDataSet());
  if (!Table || !Table->StandsOnUnchanged(B)) GetDataSet()->GotoBookmark(B);
  FBeforeFirst = FAfterLast = false;
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::BookmarkValid(const Variant& Bookmark, TQXBool16& Valid) {
  Valid = QXFalse;
  return Safe([&] {
    if (Bookmark.IsEmpty() || !GetDataSet()->Active()) return;
    Valid = ToBool16(GetDataSet()->BookmarkValid(NativeBookmark(Bookmark)));
  });
}

// An empty value is passed on as an empty bookmark, so the data set itself decides how it compares
// with a real one.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::CompareBookmarks(const Variant& A, const Variant& B, int32_t& Order) {
  return Safe([&] {
    TBookmark BA = A.IsEmpty() ? TBookmark() : NativeBookmark(A);
    TBookmark BB = B.IsEmpty() ? TBookmark() : NativeBookmark(B);
    Order = GetDataSet()->CompareBookmarks(BA, BB);
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::IsSequenced(TQXBool16& Sequenced) {
  return Safe([&] { Sequenced = ToBool16(GetDataSet()->IsSequenced()); });
}

// Does nothing unless both arrays are there. The source counts up to its first zero byte, and the
// result replaces Dest with its new length.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::Translate(const Variant& Source, Variant& Dest, TQXBool16 ToNative) {
  return Safe([&] {
    if (Source.IsEmpty() || Dest.IsEmpty()) return;
    std::string S = VarArrayBytes(Source);
    size_t Z = S.find('\0');
    if (Z != std::string::npos) S.resize(Z);
    // Leaves room for four bytes for each source byte and a closing zero: 10 bytes get 41.
    std::string Out(S.size() * 4 + 1, '\0');
    int N = GetDataSet()->Translate(S.c_str(), Out.data(), ToNative != 0);
    // When no length is returned, the text is taken up to its closing zero.
    Out.resize(N > 0 ? static_cast<size_t>(N) : std::strlen(Out.c_str()));
    BytesToVarArray(Out.data(), static_cast<int>(Out.size()), Dest);
  });
}

// FieldIndex counts from 0 in the data set's own fields. A field that is not a blob gives an empty
// Data and no error.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetBlobValue(int32_t FieldIndex, Variant& Data) {
  Data = Variant();
  return Safe([&] {
    TField* F = GetDataSet()->Fields()->Fields(FieldIndex);
    if (!F->IsBlob()) return;
    std::string S = F->AsString();
    BytesToVarArray(S.data(), static_cast<int>(S.size()), Data);
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetDatabaseName(std::string& Name) {
  return Safe([&] { Name = DataSetDatabaseName(); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetDatabaseName(const std::string& Name) {
  return Safe([&] {
    SetDataSetDatabaseName(Name);
    NameChanged();
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetCanModify(TQXBool16& CanModify) {
  return Safe([&] { CanModify = ToBool16(GetDataSet()->CanModify()); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetFiltered(TQXBool16& Filtered) {
  return Safe([&] { Filtered = ToBool16(GetDataSet()->Filtered()); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetFiltered(TQXBool16 Filtered) {
  return Safe([&] { GetDataSet()->SetFiltered(Filtered != 0); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetFilterOptions(Variant& Options) {
  return Safe([&] { Options = Variant(static_cast<uint8_t>(GetDataSet()->FilterOptions().Bits())); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetFilterOptions(const Variant& Options) {
  return Safe([&] {
    // The options travel as one byte, so higher bits are dropped.
    GetDataSet()->SetFilterOptions(TFilterOptions::FromBits(static_cast<uint32_t>(Options.AsInteger()) & 0xFF));
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetFilter(std::string& Text) {
  return Safe([&] { Text = GetDataSet()->Filter(); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetFilter(const std::string& Text) {
  return Safe([&] { GetDataSet()->SetFilter(Text); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::Refresh() {
  return Safe([&] { GetDataSet()->Refresh(); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::DeleteRecord() {
  return Safe([&] {
    GetDataSet()->Delete();
    // In mode 1 a delete goes to the table at once, as a post does.
    if (FCacheMode == 1) ApplyAtOnce();
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetFieldDefs(const Variant& Defs) {
  return Safe([&] {
    FDefs.LoadFromVariant(Defs);
    // The caches built on the old definitions must be given up before the new ones are used.
    DefsChanged();
    FDefs.AssignTo(GetDataSet()->FieldDefs());
  });
}

// Locks the current record. A closed or empty data set gives Locked false without an error, and a
// record already locked here is not locked a second time.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::LockRecord(int32_t TimeOut, TQXBool16& Locked) {
  Locked = QXFalse;
  return Safe([&] {
    TDataSet* DS = GetDataSet();
    if (!DS->Active() || DS->IsEmpty()) return;
    if (CurrentLocked()) {
      Locked = QXTrue;
      return;
    }
    // Brings the underlying cursor to the record shown, because the lock is taken where the cursor
    // stands.
    DS->UpdateCursorPos();
    Locked = ToBool16(RetryLock(TimeOut, [&] { return TryLockCurrent(); }));
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::UnlockRecord(TQXBool16 All) {
  return Safe([&] {
    ReleaseLocks(All != 0);
    NotifyBDEUnlock();
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::IsSQLBased(TQXBool16& SQLBased) {
  return Safe([&] {
    TQXBool16 R = QXFalse;
    // Without a server object the answer is false.
    if (auto* S = GetDefaultDatabaseManager()->GetServerOrDefault(QXBDEServerName))
      QXCheck(S->IsSQLBased(DataSetDatabaseName(), R));
    SQLBased = R;
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetRecNo(int32_t& RecNo) {
  return Safe([&] { RecNo = GetDataSet()->RecNo(); });
}

// Moved is true only when the data set really changed to RecNo. A number it cannot reach, a closed
// data set and the record it already stands on all give false without an error.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetRecNo(int32_t RecNo, TQXBool16& Moved) {
  Moved = QXFalse;
  return Safe([&] {
    TDataSet* DS = GetDataSet();
    // Settles a pending edit first, since moving would leave that record.
    DS->CheckBrowseMode();
    if (!DS->Active() || DS->RecNo() == RecNo) return;
    try {
      DS->SetRecNo(RecNo);
    } catch (const Exception&) { return; }
    if (DS->RecNo() != RecNo) return;
    FBeforeFirst = FAfterLast = false;
    Moved = QXTrue;
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetErrorText(int32_t Code, std::string& Text) {
  // Longer messages are cut to 128 characters.
  return Safe([&] { Text = EngineErrorText(Code).substr(0, 128); });
}

// Copies RecordCount records (0 all) from the current record of the source into
// the other table, appending; field j of the target takes field FieldMap[j] of the source.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::BatchCopy(const std::string& TableName, const std::string& DatabaseName, int32_t,
                                         int32_t RecordCount, const Variant& FieldMap, TQXBool16 Export,
                                         TQXBool16& Done) {
  Done = QXFalse;
  return Safe([&] {
    std::string Name = TableName;
    std::string Ext = ExtractFileExt(Name);
    // A name without an extension gets .dbf unless the alias leads to an SQL server: "ORDERS"
    // becomes "ORDERS.dbf", while an SQL table keeps its name.
    if (Ext.empty() || Ext == ".") {
      int16_t SQL = 0;
      if (auto* S = GetDefaultDatabaseManager()->GetServerOrDefault(QXBDEServerName))
        QXCheck(S->IsSQLAlias(DatabaseName, SQL));
      if (SQL != 1) Name = ChangeFileExt(Name, ".dbf");
    }
    std::unique_ptr<TTable> Other(new TTable(nullptr));
    Other->SetDatabaseName(DatabaseName);
    Other->SetTableName(Name);
    Other->Open();
    std::vector<int32_t> Map;
    VarArrayToList(FieldMap, Map);
    // Export copies from this data set into the other table, import the other way. Import starts
    // at the other table's first record, export at the record where this data set stands.
    TDataSet* Src = Export ? GetDataSet() : Other.get();
    TDataSet* Dst = Export ? static_cast<TDataSet*>(Other.get()) : GetDataSet();
    if (!Export) Src->First();
    int Copied = 0;
    while (!Src->Eof() && (RecordCount <= 0 || Copied < RecordCount)) {
      Dst->Append();
      try {
        for (size_t J = 0; J < Map.size() && static_cast<int>(J) < Dst->FieldCount(); ++J) {
          // The map counts source fields from 1. With 3, 0, 1 the first target field takes source
          // field 3, the second is left unset and the third takes field 1.
          if (Map[J] < 1 || Map[J] > Src->FieldCount()) continue;
          TField* SF = Src->Fields()->Fields(Map[J] - 1);
          TField* DF = Dst->Fields()->Fields(static_cast<int>(J));
          if (SF->IsNull())
            DF->Clear();
          else
            DF->SetAsVariant(SF->AsVariant());
        }
        Dst->Post();
      } catch (...) {
        // Only the record being filled is dropped; records posted before it stay in the target,
        // and Done stays false.
        Dst->Cancel();
        throw;
      }
      ++Copied;
      Src->Next();
    }
    Other->Close();
    Done = QXTrue;
  });
}

// With Exact a closed data set is an error, but a count that fails is answered with -1. Without
// Exact the failure itself is reported.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetRecordCount(TQXBool16 Exact, int32_t& Count) {
  return Safe([&] {
    if (Exact) {
      GetDataSet()->CheckActive();
      try {
        Count = GetDataSet()->RecordCount();
      } catch (const Exception&) { Count = -1; }
    } else {
      Count = GetDataSet()->RecordCount();
    }
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetEventSink(std::shared_ptr<IQXDBDataSetEvent> Sink) {
  FSink = std::move(Sink);
  return 0;
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::IsRecordLocked(TQXBool16& Locked) {
  return Safe([&] { Locked = ToBool16(GetDataSet()->Active() && CurrentLocked()); });
}

// Bit 1 of Options ignores case and bit 2 accepts a partial key; 3 means both. When nothing is
// found the edge flags stay as they were.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::Locate(const std::string& KeyFields, const Variant& KeyValues, int32_t Options,
                                      TQXBool16& Found) {
  Found = QXFalse;
  return Safe([&] {
    if (!GetDataSet()->Active()) return;
    TLocateOptions O;
    if (Options & 1) O.Include(loCaseInsensitive);
    if (Options & 2) O.Include(loPartialKey);
    Found = ToBool16(GetDataSet()->Locate(KeyFields, KeyValues, O));
    if (Found) FBeforeFirst = FAfterLast = false;
  });
}

// A mode outside 0 to 2 counts as 0. The data set's own caching follows at the next opening, while
// posts and deletes look at the mode right away.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetCachedUpdateMode(int32_t Mode) {
  FCacheMode = Mode < 0 || Mode > 2 ? 0 : Mode;
  return 0;
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::SetGenerateUpdateSQL(TQXBool16 Generate) {
  FGenerateSQL = Generate != 0;
  return 0;
}

// Kind 7 asks for the new, 8 for the old and 9 for the current value of a field in cached work.
// Any other kind, a data set without cached updates and a null value all end in the default of the
// field's type. Only a closed data set, an unknown field or a type without a default gives an
// empty Value.
template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::GetFieldValue(const std::string& FieldName, uint8_t Kind, Variant& Value) {
  Value = Variant();
  return Safe([&] {
    TDataSet* DS = GetDataSet();
    if (!DS->Active()) return;
    TField* F = DS->FindField(FieldName);
    if (!F) return;
    if (DS->CachedUpdates()) {
      if (Kind == 7)
        Value = F->NewValue();
      else if (Kind == 8)
        Value = F->OldValue();
      else if (Kind == 9)
        Value = F->CurValue();
    }
    if (!Value.IsNull() && !Value.IsEmpty()) return;
    switch (F->DataType()) {
      case ftString: Value = Variant(std::string()); break;
      case ftSmallint:
      case ftInteger:
      case ftWord:
      case ftBoolean:
      case ftFloat:
      case ftCurrency:
      case ftBCD: Value = Variant(0); break;
      // A missing date or time is answered with the present one.
      case ftDate: Value = Variant::FromDate(Date()); break;
      case ftTime: Value = Variant::FromDate(Time()); break;
      case ftDateTime: Value = Variant::FromDate(Now()); break;
      default: Value = Variant(); break;
    }
  });
}

// Null when the data set has no database name or the session knows no such database; the
// transaction methods then do nothing.
template <class Intf>
TDatabase* TQXBDEDataSet<Intf>::Database() const {
  std::string N = DataSetDatabaseName();
  return N.empty() ? nullptr : ::Session()->FindDatabase(N);
}

namespace {
// Tables that are not on an SQL server run their transactions with dirty read, the one level the
// database engine offers for them.
TTransIsolation IsolationFor(TDatabase* D) {
  if (!D) return tiReadCommitted;
  return D->IsSQLBased() ? D->TransIsolation() : tiDirtyRead;
}
} // namespace

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::StartTransaction() {
  return Safe([&] {
    if (TDatabase* D = Database()) {
      D->SetTransIsolation(IsolationFor(D));
      D->StartTransaction();
    }
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::Commit() {
  return Safe([&] {
    if (TDatabase* D = Database()) D->Commit();
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::Rollback() {
  return Safe([&] {
    if (TDatabase* D = Database()) D->Rollback();
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::InTransaction(TQXBool16& Active) {
  return Safe([&] {
    if (TDatabase* D = Database()) Active = ToBool16(D->InTransaction());
  });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::ApplyUpdates() {
  return Safe([&] { GetDataSet()->ApplyUpdates(); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::CommitUpdates() {
  return Safe([&] { GetDataSet()->CommitUpdates(); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::CancelUpdates() {
  return Safe([&] { GetDataSet()->CancelUpdates(); });
}

template <class Intf>
TQXStatus TQXBDEDataSet<Intf>::UpdatesPending(TQXBool16& Pending) {
  return Safe([&] { Pending = ToBool16(GetDataSet()->UpdatesPending()); });
}

// Mode 1: every change is applied as it is posted, in a transaction of its own
// unless one is running (then it stays cached until the caller applies).
template <class Intf>
void TQXBDEDataSet<Intf>::ApplyAtOnce() {
  TDataSet* DS = GetDataSet();
  TDatabase* D = Database();
  // The change stays in the cache and becomes part of the caller's transaction.
  if (D && D->InTransaction()) return;
  // Without a database there is no transaction to roll back, so a failure only drops the cached
  // change.
  if (!D) {
    try {
      DS->ApplyUpdates();
    } catch (...) {
      DS->CancelUpdates();
      throw;
    }
    DS->CommitUpdates();
    return;
  }
  TTransIsolation Saved = D->TransIsolation();
  try {
    D->SetTransIsolation(IsolationFor(D));
    D->StartTransaction();
    try {
      DS->ApplyUpdates();
      D->Commit();
    } catch (...) {
      // The database is rolled back first, then the cached change is dropped, so that it is not
      // applied again with the next one.
      D->Rollback();
      DS->CancelUpdates();
      throw;
    }
    // Empties the cache only after the database has committed; until then a failure must still
    // find the change there.
    DS->CommitUpdates();
  } catch (...) {
    // The isolation level belongs to the shared database object, so it is put back on both ways
    // out.
    D->SetTransIsolation(Saved);
    throw;
  }
  D->SetTransIsolation(Saved);
}

// Values holds names and values in turn: "QTY", 5, "ID", 1 binds two parameters. A last name
// without a value is ignored.
void BindSQLParams(TQuery* Query, const Variant& Values) {
  if (!Values.IsArray()) return;
  for (int I = Values.ArrayLowBound(); I + 1 <= Values.ArrayHighBound(); I += 2) {
    // Each value brings its own type: a name a former statement bound to another type is retyped.
    TParam* P = Query->ParamByName(Values.GetElement(I).AsString());
    P->Clear();
    P->SetDataType(ftUnknown);
    P->SetValue(Values.GetElement(I + 1));
  }
}

// Runs one statement in a query of its own on the data set's database. An empty text runs nothing
// and raises nothing.
template <class Intf>
void TQXBDEDataSet<Intf>::ExecuteSQL(const std::string& Text, const Variant& Values) {
  std::string T = Trim(Text);
  if (T.empty()) return;
  std::unique_ptr<TQuery> Q(new TQuery(nullptr));
  Q->SetDatabaseName(DataSetDatabaseName());
  Q->SQL()->SetText(T);
  BindSQLParams(Q.get(), Values);
  Q->ExecSQL();
}

// Answers an update of cache mode 1: the sink gives the statement and its parameters for this kind
// of change. Without a sink Action keeps the value it came with. An error is raised to
// ApplyUpdates, and the change is marked as applied only after the statement ran.
template <class Intf>
void TQXBDEDataSet<Intf>::SinkUpdate(TDataSet*, TUpdateKind Kind, TUpdateAction& Action) {
  if (!FSink) return;
  std::string Text;
  QXCheck(FSink->GetUpdateSQL(static_cast<int32_t>(Kind), Text));
  Variant Values;
  QXCheck(FSink->GetSQLParams(static_cast<int32_t>(Kind), Values));
  ExecuteSQL(Text, Values);
  Action = uaApplied;
}

// Answers an update of cache mode 2 with a statement built from the record's old and new values. A
// missing table name or any exception makes the action uaFail instead of raising.
template <class Intf>
void TQXBDEDataSet<Intf>::StatementUpdate(TDataSet* DS, TUpdateKind Kind, TUpdateAction& Action) {
  try {
    std::string Table = UpdateTableName();
    if (Table.empty()) {
      Action = uaFail;
      return;
    }
    std::unique_ptr<TQuery> Q(new TQuery(nullptr));
    Q->SetDatabaseName(DataSetDatabaseName());
    // The statement's parameter marks become names the SQL layer reads as names.
    std::string Text = StringReplace(BuildUpdateStatement(DS, Kind, Table), ":#New_", ":QXNew_");
    Text = StringReplace(Text, ":#Where_", ":QXWhere_");
    Q->SQL()->SetText(Text);
    for (int I = 0; I < Q->ParamCount(); ++I) {
      TParam* P = Q->Params()->Items(I);
      std::string N = P->Name();
      bool Where = N.rfind("QXWhere_", 0) == 0;
      bool New = N.rfind("QXNew_", 0) == 0;
      // A parameter with neither prefix does not come from a field and is left unbound.
      if (!Where && !New) continue;
      // The prefixes are 8 and 6 characters long: "QXWhere_ID" leads to the field ID and its old
      // value, "QXNew_QTY" to QTY and its new value.
      TField* F = DS->FieldByName(N.substr(Where ? 8 : 6));
      P->SetDataType(F->DataType());
      P->SetValue(Where ? F->OldValue() : F->NewValue());
    }
    Q->ExecSQL();
    Action = uaApplied;
  } catch (const Exception&) { Action = uaFail; }
}

// Builds the statement for one cached change, with marks in place of values. For a table STOCK
// with the integer fields ID and QTY, where only QTY changed, it gives "update STOCK set
// QTY=:#New_QTY where ID=:#Where_ID and QTY=:#Where_QTY". StatementUpdate renames the marks and
// binds the values, so both must agree on the two prefixes.
std::string BuildUpdateStatement(TDataSet* DS, TUpdateKind Kind, const std::string& Table) {
  auto Null = [](const Variant& V) { return V.IsNull() || V.IsEmpty(); };
  auto WhereList = [&] {
    std::vector<std::string> Items;
    for (int I = 0; I < DS->FieldCount(); ++I) {
      TField* F = DS->Fields()->Fields(I);
      // Floating-point values are left out, because a stored value may not compare equal to the
      // one sent back.
      if (F->DataType() == ftFloat || F->DataType() == ftCurrency) continue;
      // An old value that is null needs "is NULL", as a comparison with = never holds for null.
      Items.push_back(Null(F->OldValue()) ? F->FieldName() + " is NULL"
                                          : F->FieldName() + "=:#Where_" + F->FieldName());
    }
    // When all fields are floating-point, the first one is used after all, so that the statement
    // still has a condition.
    if (Items.empty() && DS->FieldCount() > 0) {
      TField* F = DS->Fields()->Fields(0);
      Items.push_back(Null(F->OldValue()) ? F->FieldName() + " is NULL"
                                          : F->FieldName() + "=:#Where_" + F->FieldName());
    }
    std::string S;
    for (size_t I = 0; I < Items.size(); ++I) S += (I ? " and " : "") + Items[I];
    return S;
  };
  if (Kind == ukModify) {
    std::string Set;
    for (int I = 0; I < DS->FieldCount(); ++I) {
      TField* F = DS->Fields()->Fields(I);
      Variant N = F->NewValue();
      // An empty new value means that the field was not changed; a null one means that it was
      // cleared.
      if (N.IsEmpty()) continue;
      Variant O = F->OldValue();
      // Equality is judged on the text of both values, so a field written again with the same
      // value is not updated.
      if (!N.IsNull() && !O.IsNull() && !O.IsEmpty() && VarToStr(N) == VarToStr(O)) continue;
      if (N.IsNull() && (O.IsNull() || O.IsEmpty())) continue;
      if (!Set.empty()) Set += ",";
      // Null is written into the statement itself and needs no parameter.
      Set += N.IsNull() ? F->FieldName() + "=NULL" : F->FieldName() + "=:#New_" + F->FieldName();
    }
    return Format("update %s set %s where %s", {Table, Set, WhereList()});
  }
  if (Kind == ukInsert) {
    std::string Cols, Vals;
    for (int I = 0; I < DS->FieldCount(); ++I) {
      TField* F = DS->Fields()->Fields(I);
      // Fields without a value are left out of both lists, so the server fills them with its own
      // defaults.
      if (Null(F->NewValue())) continue;
      if (!Cols.empty()) {
        Cols += ",";
        Vals += ",";
      }
      Cols += F->FieldName();
      Vals += ":#New_" + F->FieldName();
    }
    return Format("insert into %s (%s) values (%s)", {Table, Cols, Vals});
  }
  // Whatever is neither a modify nor an insert is a delete.
  return Format("delete from %s where %s", {Table, WhereList()});
}

// The bodies above are compiled only in this unit, so each interface the template is used with
// needs its line here; another one would fail to link.
template class TQXBDEDataSet<IQXDBTable>;
template class TQXBDEDataSet<IQXDBSQL>;
