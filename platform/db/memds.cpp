// TMemDataSet: rows in memory, an order by index, cached updates, master-detail.
#include "db/memds.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "db/datasource.h"

using namespace dbconsts;

// Keeps a dataset's rows in memory and serves them through record buffers. Rows owns the rows in
// natural order, View points at the visible ones in index order, and ById finds a row by its id.
// Opening computes the buffer layout, Reorder rebuilds View from update status, master values and
// sort keys, and GetRecord walks View by Cursor and copies a row out. Posting copies the buffer
// back into a row and places it in View. Under cached updates a row also carries a status and its
// committed image, and Log lists the changed ids until they are committed or undone.
QX_BEGIN_CLASS(TMemDataSet, "DB")
b.Property("FieldDefs", &TDataSet::FieldDefs, &TDataSet::SetFieldDefs);
b.Property("IndexDefs", &TMemDataSet::IndexDefs, &TMemDataSet::SetIndexDefs);
b.Property("IndexFieldNames", &TMemDataSet::IndexFieldNames, &TMemDataSet::SetIndexFieldNames);
b.Property("IndexName", &TMemDataSet::IndexName, &TMemDataSet::SetIndexName);
b.Property("MasterFields", &TMemDataSet::MasterFields, &TMemDataSet::SetMasterFields);
b.Property("MasterSource", &TMemDataSet::MasterSource, &TMemDataSet::SetMasterSource);
b.Property("ReadOnly", &TMemDataSet::ReadOnly, &TMemDataSet::SetReadOnly).Default(false);
QX_END_CLASS(TMemDataSet)

namespace {
// Sits at the front of a record buffer. Id doubles as the bookmark, and RecNo is the row's 1-based
// place in View at the moment it was read.
struct Header {
  int64_t Id;
  int32_t Flag;
  int32_t RecNo;
};
// The offsets in Off do not count the header: a field is at B + kHdr + Off in a buffer, but at
// plain Off in Row::Data.
constexpr int kHdr = sizeof(Header);

Header* Hdr(TRecordBuffer B) { return reinterpret_cast<Header*>(B); }

// Bytes a value takes after its one-byte null flag. A string of size 10 takes 11, for the closing
// zero. Blob types take 0 here because their content lives in separate strings.
int NativeSize(const TFieldDef* D) {
  switch (D->DataType()) {
    case ftString: return D->Size() + 1;
    case ftSmallint:
    case ftWord:
    case ftBoolean: return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime: return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime: return 8;
    case ftBCD: return 34;
    case ftBytes: return D->Size();
    case ftVarBytes: return D->Size() + 2;
    default: return 0;
  }
}

// Data is the field area of a buffer without the header. Blobs is indexed by field definition, not
// by blob slot, so entries of other fields stay empty.
struct Row {
  int64_t Id = 0;
  std::vector<char> Data;
  std::vector<std::string> Blobs;
  TUpdateStatus Status = usUnmodified;
  std::unique_ptr<Row> Orig; // the committed image while an update is cached
  // InternalCommitUpdates settles a changed row only when this is set; other changes stay pending.
  bool Applied = false;
  // Copies values only. Status, Orig and Applied stay at their defaults, so a saved image does not
  // drag an older image along.
  std::unique_ptr<Row> Copy() const {
    auto R = std::make_unique<Row>();
    R->Id = Id;
    R->Data = Data;
    R->Blobs = Blobs;
    return R;
  }
};
} // namespace

struct TMemDataSet::Impl {
  // Owns the rows. View and ById hold plain pointers, which stay valid when this vector grows or
  // shifts because each row has its own heap object.
  std::vector<std::unique_ptr<Row>> Rows; // natural order
  std::vector<Row*> View;                 // visible rows in the current order
  std::unordered_map<int64_t, Row*> ById;
  // These tables are indexed by field definition, which is FieldNo - 1.
  std::vector<int> Off, Size;
  std::vector<TFieldType> Types;
  std::vector<int> BlobSlot; // per definition: slot in the buffer's blob table, or -1
  // Type and size of each definition at the last open, compared on the next one to decide whether
  // the kept rows still fit.
  std::vector<std::pair<TFieldType, int>> Signature;
  int Area = 0, CalcOff = 0, BlobOff = 0, BufferSize = 0, BlobCount = 0;
  // Index into View: -1 is before the first row, View.size() is after the last.
  int Cursor = -1;
  // Starts at 1, so 0 can stand for no row. Emptying the dataset does not reset it, so an old
  // bookmark cannot hit a newer row.
  int64_t NextId = 1;
  int32_t NextAutoInc = 1;
  bool Open = false;
  // Copy of the row made when an edit begins. The first cached post turns it into Orig; otherwise
  // it is dropped.
  std::unique_ptr<Row> EditOld;
  // The row of the pending update being processed; while set, it redirects GetStateFieldValue to
  // that row.
  Row* Selected = nullptr;
  // Set only while fields are read from a row image in state dsOldValue, and put back afterwards.
  TRecordBuffer OldBuf = nullptr;
  // One spare buffer shared by the master filter, the record counts and the old-value reads. Its
  // content is good for the current use only, as the next one overwrites it.
  TRecordBuffer Scratch = nullptr;
  // Ids of rows with cached changes, in the order of their first change.
  std::vector<int64_t> Log;
  struct SortKey {
    int Def;
    bool Desc, CaseIns;
  };
  std::vector<SortKey> Sort;

  // Returns the pointer by reference so that AllocRecordBuffer can fill it in. The field must have
  // a slot; -1 would index before the table.
  std::string*& Blob(TRecordBuffer B, int Def) const {
    return reinterpret_cast<std::string**>(B + BlobOff)[BlobSlot[Def]];
  }
  // A and B point at field areas, without header. A null comes before a value and two nulls are
  // equal: null against 5 gives 0 - 1 = -1. This returns before Desc is looked at, so nulls come
  // first in descending order too.
  int Compare(const char* A, const char* B, const SortKey& K) const {
    const char* PA = A + Off[K.Def];
    const char* PB = B + Off[K.Def];
    if (!PA[0] || !PB[0]) return (PA[0] ? 1 : 0) - (PB[0] ? 1 : 0);
    ++PA;
    ++PB;
    int C = 0;
    switch (Types[K.Def]) {
      case ftString: {
        if (K.CaseIns)
          C = AnsiCompareText(PA, PB);
        else
          C = std::strcmp(PA, PB);
        break;
      }
      case ftSmallint:
      case ftBoolean: {
        // Copied out with memcpy because the value follows a one-byte flag and may not be aligned.
        int16_t X, Y;
        std::memcpy(&X, PA, 2);
        std::memcpy(&Y, PB, 2);
        C = (X > Y) - (X < Y);
        break;
      }
      // Kept apart from the signed types: 40000 read as int16_t would be -25536 and sort below 1.
      case ftWord: {
        uint16_t X, Y;
        std::memcpy(&X, PA, 2);
        std::memcpy(&Y, PB, 2);
        C = (X > Y) - (X < Y);
        break;
      }
      case ftInteger:
      case ftAutoInc:
      case ftDate:
      case ftTime: {
        int32_t X, Y;
        std::memcpy(&X, PA, 4);
        std::memcpy(&Y, PB, 4);
        C = (X > Y) - (X < Y);
        break;
      }
      case ftFloat:
      case ftCurrency:
      case ftDateTime: {
        double X, Y;
        std::memcpy(&X, PA, 8);
        std::memcpy(&Y, PB, 8);
        C = (X > Y) - (X < Y);
        break;
      }
      case ftBCD: {
        double X = 0, Y = 0;
        BCDBytesToCurr(PA, X);
        BCDBytesToCurr(PB, Y);
        C = (X > Y) - (X < Y);
        break;
      }
      default:
        C = std::memcmp(PA, PB, Size[K.Def]);
        // memcmp promises just a sign, so the result is brought to -1, 0 or 1 before it may be
        // negated.
        C = (C > 0) - (C < 0);
        break;
    }
    return K.Desc ? -C : C;
  }
  // The first key that differs decides. With no keys, rows compare as equal.
  int CompareKeys(const char* A, const char* B) const {
    for (const SortKey& K : Sort) {
      int C = Compare(A, B, K);
      if (C) return C;
    }
    return 0;
  }
  // Tries the cursor and its two neighbours before scanning the whole view. -1 means the row is
  // not visible, though it may still exist in Rows.
  int FindPos(int64_t Id) const {
    int N = static_cast<int>(View.size());
    for (int D = -1; D <= 1; ++D) {
      int P = Cursor + D;
      if (P >= 0 && P < N && View[P]->Id == Id) return P;
    }
    for (int P = 0; P < N; ++P)
      if (View[P]->Id == Id) return P;
    return -1;
  }
  // Rows must come last: erasing there destroys R, whose id the earlier steps read. Log shrinks
  // here too, so callers that walk it iterate over a copy.
  void RemoveRow(Row* R) {
    std::erase(View, R);
    std::erase(Log, R->Id);
    ById.erase(R->Id);
    auto It = std::find_if(Rows.begin(), Rows.end(), [R](const std::unique_ptr<Row>& P) { return P.get() == R; });
    if (It != Rows.end()) Rows.erase(It);
  }
};

// A stream over one blob of a record buffer.
class TMemBlobStream : public TStream {
  // Works directly on a string owned by the record buffer, so the stream must not outlive that
  // buffer. With no string, reads and writes return 0.
  QX_CLASS(TMemBlobStream, TStream)
  TMemBlobStream(TMemDataSet* DS, TField* Field, std::string* Data, TBlobStreamMode Mode)
      : FDataSet(DS), FField(Field), FData(Data), FMode(Mode) {
    // bmWrite replaces the content, so it starts empty and counts as modified at once. Closing
    // such a stream without writing therefore makes the field null.
    if (Mode == bmWrite && FData) {
      FData->clear();
      FModified = true;
    }
  }
  // The null flag and the change notice are settled once here, not at each Write.
  ~TMemBlobStream() override {
    if (!FModified || !FData) return;
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
      FDataSet->BlobWritten(FField, !FData->empty());
    } catch (...) {}
  }
  int32_t Read(void* Buffer, int32_t Count) override {
    // Seek may leave FPos beyond the end; reading there gives 0 bytes. Near the end the count is
    // cut: size 10, position 8 and Count 4 give 2.
    if (!FData || FPos >= static_cast<int64_t>(FData->size()) || Count <= 0) return 0;
    int32_t N = static_cast<int32_t>(std::min<int64_t>(Count, static_cast<int64_t>(FData->size()) - FPos));
    std::memcpy(Buffer, FData->data() + FPos, N);
    FPos += N;
    return N;
  }
  int32_t Write(const void* Buffer, int32_t Count) override {
    if (!FData || FMode == bmRead || Count <= 0) return 0;
    // A write after seeking past the end fills the gap with zeros. With size 3, position 5 and
    // Count 2, the string grows to 5 and then to 7.
    if (FPos > static_cast<int64_t>(FData->size())) FData->resize(FPos);
    size_t End = static_cast<size_t>(FPos) + Count;
    if (End > FData->size()) FData->resize(End);
    std::memcpy(FData->data() + FPos, Buffer, Count);
    FPos += Count;
    FModified = true;
    return Count;
  }
  // Clamps at the start but not at the end. An origin other than the two named ones counts from
  // the end.
  int64_t Seek(int64_t Offset, int Origin) override {
    int64_t Size = FData ? static_cast<int64_t>(FData->size()) : 0;
    if (Origin == soFromBeginning)
      FPos = Offset;
    else if (Origin == soFromCurrent)
      FPos += Offset;
    else
      FPos = Size + Offset;
    if (FPos < 0) FPos = 0;
    return FPos;
  }
  void SetSize(int64_t NewSize) override {
    if (!FData || FMode == bmRead) return;
    FData->resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
    FModified = true;
  }

 private:
  TMemDataSet* FDataSet;
  TField* FField;
  std::string* FData;
  TBlobStreamMode FMode;
  int64_t FPos = 0;
  bool FModified = false;
};
QX_IMPLEMENT_CLASS(TMemBlobStream, "DB")

TMemDataSet::TMemDataSet(TComponent* AOwner)
    : TDataSet(AOwner),
      FImpl(std::make_unique<Impl>()),
      FIndexDefs(new TIndexDefs(this)),
      FMasterLink(new TMasterDataLink(this)) {
  FMasterLink->OnMasterChange = TNotifyEvent::Bind<&TMemDataSet::MasterChanged>(this);
  FMasterLink->OnMasterDisable = TNotifyEvent::Bind<&TMemDataSet::MasterDisabled>(this);
}

TMemDataSet::~TMemDataSet() {
  delete FMasterLink;
  delete FIndexDefs;
}

void TMemDataSet::Notification(TComponent* AComponent, TOperation Operation) {
  TDataSet::Notification(AComponent, Operation);
  // Drops the link when the master source is destroyed, so no pointer to it remains.
  // SetMasterSource registers for this notice.
  if (Operation == opRemove && FMasterLink && AComponent == FMasterLink->DataSource()) SetMasterSource(nullptr);
}

// ---- Structure and opening -----------------------------------------------------------------

void TMemDataSet::CreateDataSet() {
  CheckInactive();
  // View needs no clearing here: InternalClose empties it and opening rebuilds it.
  FImpl->Rows.clear();
  FImpl->ById.clear();
  FImpl->Log.clear();
  FImpl->Signature.clear();
  Open();
}

// Drops the rows but keeps the structure and both counters, so ids and automatic numbers go on
// from where they were.
void TMemDataSet::EmptyDataSet() {
  CheckBrowseMode();
  FImpl->Rows.clear();
  FImpl->View.clear();
  FImpl->ById.clear();
  FImpl->Log.clear();
  FImpl->Cursor = -1;
  First();
}

// Fields set up beforehand supply the definitions only when none are given.
void TMemDataSet::InternalInitFieldDefs() {
  if (FieldDefs()->Count() == 0 && FieldCount() > 0) InternalInitFieldDefsFromFields();
}

void TMemDataSet::InternalOpen() {
  InternalInitFieldDefs();
  if (FieldDefs()->Count() == 0) DatabaseError(SNoFieldDefs, this);
  if (DefaultFields()) CreateFields();
  BindFields(true);
  Impl& I = *FImpl;
  int N = FieldDefs()->Count();
  std::vector<std::pair<TFieldType, int>> Sig;
  I.Off.assign(N, 0);
  I.Size.assign(N, 0);
  I.Types.assign(N, ftUnknown);
  I.BlobSlot.assign(N, -1);
  I.Area = 0;
  I.BlobCount = 0;
  // Each field takes a flag byte plus its native size. An integer followed by a string of size 10
  // gets offsets 0 and 5, and Area becomes 5 + 1 + 11 = 17.
  for (int J = 0; J < N; ++J) {
    TFieldDef* D = FieldDefs()->Items(J);
    I.Types[J] = D->DataType();
    I.Size[J] = NativeSize(D);
    I.Off[J] = I.Area;
    I.Area += 1 + I.Size[J];
    if (IsBlobType(D->DataType())) I.BlobSlot[J] = I.BlobCount++;
    Sig.emplace_back(D->DataType(), D->Size());
  }
  // Buffer layout: header, field area, calculated fields, then the table of blob pointers.
  I.CalcOff = kHdr + I.Area;
  I.BlobOff = I.CalcOff + CalcFieldsSize();
  I.BufferSize = I.BlobOff + I.BlobCount * static_cast<int>(sizeof(std::string*));
  // Rows survive a close and reopen of the same structure.
  if (Sig != I.Signature) {
    // Rows stored under another layout would be misread through the new offsets, so they go.
    I.Rows.clear();
    I.ById.clear();
    I.Log.clear();
    I.Signature = Sig;
  }
  // Needs the sizes and blob slots computed above, and must exist before Reorder, which reads
  // candidate rows through it.
  I.Scratch = AllocRecordBuffer();
  I.Open = true;
  Reorder();
  I.Cursor = -1;
}

// Rows, ById and Log stay for the next open. The blob slots also stay, because FreeRecordBuffer
// needs them for buffers released later.
void TMemDataSet::InternalClose() {
  Impl& I = *FImpl;
  if (I.Scratch) FreeRecordBuffer(I.Scratch);
  I.View.clear();
  I.EditOld.reset();
  I.Selected = nullptr;
  I.Open = false;
  BindFields(false);
  if (DefaultFields()) DestroyFields();
}

bool TMemDataSet::IsCursorOpen() const { return FImpl->Open; }

int TMemDataSet::GetRecordSize() const { return FImpl->Area; }

TRecordBuffer TMemDataSet::AllocRecordBuffer() {
  Impl& I = *FImpl;
  // The zero fill makes every field null. A blob field then gets its own string, which the buffer
  // owns until it is freed.
  auto* B = new char[I.BufferSize]();
  for (int J = 0; J < static_cast<int>(I.BlobSlot.size()); ++J)
    if (I.BlobSlot[J] >= 0) I.Blob(B, J) = new std::string();
  return B;
}

void TMemDataSet::FreeRecordBuffer(TRecordBuffer& Buffer) {
  if (!Buffer) return;
  Impl& I = *FImpl;
  for (int J = 0; J < static_cast<int>(I.BlobSlot.size()); ++J)
    if (I.BlobSlot[J] >= 0) delete I.Blob(Buffer, J);
  delete[] Buffer;
  Buffer = nullptr;
}

TRecordBuffer TMemDataSet::GetCalcArea(TRecordBuffer Buffer) const { return Buffer + FImpl->CalcOff; }

TRecordBuffer TMemDataSet::GetOldValueBuffer() const { return FImpl->OldBuf; }

// ---- Order and visibility ---------------------------------------------------------------------

void TMemDataSet::Reorder() {
  // Rebuilds Sort and View from nothing but leaves Cursor alone, so callers must position it
  // afterwards.
  Impl& I = *FImpl;
  // Sorting and master filtering need the complete set, so the remaining rows are fetched before
  // View is rebuilt. Otherwise they can arrive on demand.
  if (!FIndexFieldNames.empty() || !FIndexName.empty() || FMasterLink->Active()) FetchAllRows();
  I.Sort.clear();
  std::string Fields = FIndexFieldNames;
  std::string Desc, CaseIns;
  bool AllDesc = false, AllCaseIns = false;
  if (Fields.empty() && !FIndexName.empty()) {
    TIndexDef* D = FIndexDefs->Find(FIndexName);
    Fields = D->Fields();
    Desc = D->DescFields();
    CaseIns = D->CaseInsFields();
    // The descending option covers the whole index only if no fields are listed for it. With
    // fields A;B and B listed, only B is descending; case works the same way.
    AllDesc = D->Options().Contains(ixDescending) && Desc.empty();
    AllCaseIns = D->Options().Contains(ixCaseInsensitive) && CaseIns.empty();
  }
  auto Listed = [](const std::string& List, const std::string& Name) {
    for (const std::string& N : SplitFieldNames(List))
      if (AnsiSameText(N, Name)) return true;
    return false;
  };
  for (const std::string& N : SplitFieldNames(Fields)) {
    int Def = FieldDefs()->IndexOf(N);
    if (Def < 0 || IsBlobType(I.Types.empty() ? ftUnknown : I.Types[Def]))
      DatabaseErrorFmt(SIndexFieldMissing, {N}, this);
    I.Sort.push_back({Def, AllDesc || Listed(Desc, N), AllCaseIns || Listed(CaseIns, N)});
  }
  I.View.clear();
  bool Cached = CachedUpdates();
  TUpdateRecordTypes Types = UpdateRecordTypes();
  const std::vector<TField*>& MF = FMasterLink->Fields();
  std::vector<TField*> DetailFields;
  if (FMasterLink->Active() && !MF.empty()) {
    GetFieldList(DetailFields, FIndexFieldNames.empty() ? FMasterLink->FieldNames() : FIndexFieldNames);
    // Surplus index fields sort but do not filter: with A;B;C and two master fields, A and B are
    // matched and C just orders the details.
    if (DetailFields.size() > MF.size()) DetailFields.resize(MF.size());
  }
  std::vector<Variant> MasterValues;
  for (TField* F : MF) MasterValues.push_back(F->AsVariant());
  for (auto& R : I.Rows) {
    // With cached updates the status decides by UpdateRecordTypes, so deleted rows can be shown on
    // request. Without them, deleted rows are hidden.
    if (Cached) {
      TUpdateRecordType T = R->Status == usModified   ? rtModified
                            : R->Status == usInserted ? rtInserted
                            : R->Status == usDeleted  ? rtDeleted
                                                      : rtUnmodified;
      if (!Types.Contains(T)) continue;
    } else if (R->Status == usDeleted) {
      continue;
    }
    I.View.push_back(R.get());
  }
  if (!DetailFields.empty()) {
    // Compare through a buffer so that the fields read the candidate row.
    TRecordBuffer B = I.Scratch;
    std::vector<Row*> Kept;
    for (Row* R : I.View) {
      std::memcpy(B + kHdr, R->Data.data(), I.Area);
      // OldBuf together with state dsOldValue makes field reads come from B instead of the active
      // record.
      I.OldBuf = B;
      TDataSetState Save = SetTempState(dsOldValue);
      bool Match = true;
      for (size_t J = 0; J < DetailFields.size() && Match; ++J) {
        Variant V = DetailFields[J]->AsVariant();
        // A null on either side matches nothing, so a null master value shows no detail rows.
        Match = !V.IsNull() && !MasterValues[J].IsNull() && V.Compare(MasterValues[J]) == 0;
      }
      RestoreState(Save);
      I.OldBuf = nullptr;
      if (Match) Kept.push_back(R);
    }
    I.View.swap(Kept);
  }
  // A stable sort keeps rows with equal keys in natural order.
  if (!I.Sort.empty())
    std::stable_sort(I.View.begin(), I.View.end(),
                     [&I](Row* A, Row* B) { return I.CompareKeys(A->Data.data(), B->Data.data()) < 0; });
}

void TMemDataSet::SetIndexFieldNames(const std::string& Value) {
  if (Value == FIndexFieldNames) return;
  if (Active()) CheckBrowseMode();
  std::string Old = FIndexFieldNames, OldName = FIndexName;
  // The two ways of choosing an order exclude each other, so setting one clears the other.
  FIndexFieldNames = Value;
  FIndexName.clear();
  if (!Active()) return;
  try {
    Reorder();
  } catch (...) {
    // A name that cannot be a key makes Reorder throw halfway. Both old names come back and the
    // view is rebuilt before the error goes on.
    FIndexFieldNames = Old;
    FIndexName = OldName;
    Reorder();
    throw;
  }
  First();
}

void TMemDataSet::SetIndexName(const std::string& Value) {
  if (Value == FIndexName) return;
  if (Active()) CheckBrowseMode();
  // Looked up before the names change, so an error raised here leaves the old order in force.
  if (!Value.empty()) FIndexDefs->Find(Value);
  FIndexName = Value;
  FIndexFieldNames.clear();
  if (!Active()) return;
  Reorder();
  First();
}

void TMemDataSet::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  if (Active()) CheckBrowseMode();
  FReadOnly = Value;
  DataEvent(dePropertyChange, 0);
}

bool TMemDataSet::GetCanModify() const { return !FReadOnly; }

TDataSource* TMemDataSet::MasterSource() const { return FMasterLink->DataSource(); }

void TMemDataSet::SetMasterSource(TDataSource* Value) {
  // A source that already depends on this dataset would make a loop of master and detail.
  if (Value && IsLinkedTo(Value)) DatabaseError(SCircularDataLink, this);
  if (TDataSource* Old = FMasterLink->DataSource()) Old->RemoveFreeNotification(this);
  FMasterLink->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

const std::string& TMemDataSet::MasterFields() const { return FMasterLink->FieldNames(); }

void TMemDataSet::SetMasterFields(const std::string& Value) { FMasterLink->SetFieldNames(Value); }

void TMemDataSet::MasterChanged(TObject*) {
  if (!Active()) return;
  CheckBrowseMode();
  Reorder();
  First();
}

// With the link inactive, Reorder applies no master filter, so the same steps bring the other rows
// back.
void TMemDataSet::MasterDisabled(TObject*) { MasterChanged(nullptr); }

// Gives a new row the current master's values, pairing fields as Reorder does, so that it belongs
// to the visible details. The inherited step runs afterwards and sees them filled.
void TMemDataSet::DoOnNewRecord() {
  const std::vector<TField*>& MF = FMasterLink->Fields();
  if (FMasterLink->Active() && !MF.empty()) {
    std::vector<TField*> DF;
    GetFieldList(DF, FIndexFieldNames.empty() ? FMasterLink->FieldNames() : FIndexFieldNames);
    for (size_t J = 0; J < MF.size() && J < DF.size(); ++J) DF[J]->SetAsVariant(MF[J]->AsVariant());
  }
  TDataSet::DoOnNewRecord();
}

// ---- Record access --------------------------------------------------------------------------------

TGetResult TMemDataSet::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
  Impl& I = *FImpl;
  // Goes round again only when the filter rejects a row during gmNext or gmPrior.
  for (;;) {
    int N = static_cast<int>(I.View.size());
    // Fetches more rows only when the step would leave the loaded ones: with 3 rows and Cursor at
    // 2, 2 + 1 >= 3. At end of file already, nothing is fetched.
    if (GetMode == gmNext && I.Cursor + 1 >= N && I.Cursor < N && FetchRows()) N = static_cast<int>(I.View.size());
    switch (GetMode) {
      case gmNext:
        if (I.Cursor < N) ++I.Cursor;
        if (I.Cursor >= N) {
          // Stopping exactly one past the end lets a single gmPrior land on the last row again.
          I.Cursor = N;
          return grEOF;
        }
        break;
      case gmPrior:
        if (I.Cursor > -1) --I.Cursor;
        if (I.Cursor < 0) {
          I.Cursor = -1;
          return grBOF;
        }
        break;
      case gmCurrent:
        if (I.Cursor < 0 || I.Cursor >= N) return grError;
        break;
    }
    Row* R = I.View[I.Cursor];
    std::memcpy(Buffer + kHdr, R->Data.data(), I.Area);
    // Blobs are copied by value, so edits in the buffer do not reach the row before a post. This
    // and the header come before the filter test, which reads the buffer.
    for (int J = 0; J < static_cast<int>(I.BlobSlot.size()); ++J)
      if (I.BlobSlot[J] >= 0) *I.Blob(Buffer, J) = R->Blobs[J];
    Hdr(Buffer)->Id = R->Id;
    Hdr(Buffer)->Flag = bfCurrent;
    Hdr(Buffer)->RecNo = I.Cursor + 1;
    if (HasFilter() && !RecordPassesFilter(Buffer)) {
      // Another row cannot be tried without moving the cursor, so a rejected current row is an
      // error.
      if (GetMode == gmCurrent) return grError;
      continue;
    }
    return grOK;
  }
}

void TMemDataSet::InternalFirst() { FImpl->Cursor = -1; }

// Rows still to be fetched must be in first, or the last loaded row would pass for the last one.
// The cursor goes one past it, ready for gmPrior.
void TMemDataSet::InternalLast() {
  FetchAllRows();
  FImpl->Cursor = static_cast<int>(FImpl->View.size());
}

void TMemDataSet::InternalSetToRecord(TRecordBuffer Buffer) {
  int P = FImpl->FindPos(Hdr(Buffer)->Id);
  // A row that is not visible leaves the cursor where it was.
  if (P >= 0) FImpl->Cursor = P;
}

void TMemDataSet::InternalGotoBookmark(const TBookmark& Bookmark) {
  int64_t Id = 0;
  // A bookmark is the raw bytes of the id. One of another length leaves 0, which no row has, and
  // ends in the error below.
  if (Bookmark.size() == sizeof Id) std::memcpy(&Id, Bookmark.data(), sizeof Id);
  int P = FImpl->FindPos(Id);
  if (P < 0) DatabaseError(SRecordNotFound, this);
  FImpl->Cursor = P;
}

void TMemDataSet::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const {
  Data.assign(reinterpret_cast<const char*>(&Hdr(Buffer)->Id), sizeof(int64_t));
}

void TMemDataSet::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) {
  int64_t Id = 0;
  if (Data.size() == sizeof Id) std::memcpy(&Id, Data.data(), sizeof Id);
  Hdr(Buffer)->Id = Id;
}

TBookmarkFlag TMemDataSet::GetBookmarkFlag(TRecordBuffer Buffer) const {
  return static_cast<TBookmarkFlag>(Hdr(Buffer)->Flag);
}

void TMemDataSet::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) { Hdr(Buffer)->Flag = Value; }

// Valid means visible now: a row hidden by status or master is not found in View.
bool TMemDataSet::BookmarkValid(const TBookmark& Bookmark) const {
  if (Bookmark.size() != sizeof(int64_t) || !FImpl->Open) return false;
  int64_t Id;
  std::memcpy(&Id, Bookmark.data(), sizeof Id);
  return FImpl->FindPos(Id) >= 0;
}

int TMemDataSet::CompareBookmarks(const TBookmark& A, const TBookmark& B) const {
  if (A.size() != sizeof(int64_t) || B.size() != sizeof(int64_t)) return TDataSet::CompareBookmarks(A, B);
  int64_t X, Y;
  std::memcpy(&X, A.data(), sizeof X);
  std::memcpy(&Y, B.data(), sizeof Y);
  // Bookmarks compare by current position, not by id, so the answer follows the index. A hidden
  // row has position -1 and comes before visible ones.
  int PX = FImpl->FindPos(X), PY = FImpl->FindPos(Y);
  return (PX > PY) - (PX < PY);
}

bool TMemDataSet::GetCurrentRecord(TRecordBuffer Buffer) {
  if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return false;
  // GetRecord reads at Cursor, which may have moved away from the active record, so it is brought
  // back first.
  UpdateCursorPos();
  return GetRecord(Buffer, gmCurrent, false) == grOK;
}

int TMemDataSet::GetRecordCount() const {
  CheckActive();
  // Counting needs the complete set, so a const call may load rows. With a filter, the whole view
  // is then tested through Scratch.
  const_cast<TMemDataSet*>(this)->FetchAllRows();
  if (!HasFilter()) return static_cast<int>(FImpl->View.size());
  auto* Self = const_cast<TMemDataSet*>(this);
  TRecordBuffer B = FImpl->Scratch;
  int Count = 0;
  for (Row* R : FImpl->View) {
    std::memcpy(B + kHdr, R->Data.data(), FImpl->Area);
    for (int J = 0; J < static_cast<int>(FImpl->BlobSlot.size()); ++J)
      if (FImpl->BlobSlot[J] >= 0) *FImpl->Blob(B, J) = R->Blobs[J];
    if (Self->RecordPassesFilter(B)) ++Count;
  }
  return Count;
}

int TMemDataSet::GetRecNo() const {
  CheckActive();
  if (IsEmpty() || State() == dsInsert) return -1;
  TRecordBuffer B = ActiveBuffer();
  if (GetBookmarkFlag(B) != bfCurrent) return -1;
  int Pos = Hdr(B)->RecNo;
  if (!HasFilter()) return Pos;
  auto* Self = const_cast<TMemDataSet*>(this);
  TRecordBuffer S = FImpl->Scratch;
  int Count = 0;
  // With a filter, the number counts passing rows up to and including the current one. At position
  // 5 with rows 2 and 4 rejected, it is 3.
  for (int P = 0; P < Pos && P < static_cast<int>(FImpl->View.size()); ++P) {
    std::memcpy(S + kHdr, FImpl->View[P]->Data.data(), FImpl->Area);
    if (Self->RecordPassesFilter(S)) ++Count;
  }
  return Count;
}

void TMemDataSet::SetRecNo(int Value) {
  CheckBrowseMode();
  if (Value < 1 || Value == GetRecNo()) return;
  int Target = -1;
  if (!HasFilter()) {
    // Fetches just far enough for the wanted row to exist, not the whole set.
    while (Value > static_cast<int>(FImpl->View.size()) && FetchRows()) {}
    if (Value <= static_cast<int>(FImpl->View.size())) Target = Value - 1;
  } else {
    FetchAllRows();
    TRecordBuffer S = FImpl->Scratch;
    int Count = 0;
    for (int P = 0; P < static_cast<int>(FImpl->View.size()); ++P) {
      std::memcpy(S + kHdr, FImpl->View[P]->Data.data(), FImpl->Area);
      // The counter moves only for rows that pass, because && skips the increment for the others.
      if (RecordPassesFilter(S) && ++Count == Value) {
        Target = P;
        break;
      }
    }
  }
  // A number past the last row is ignored and the position stays.
  if (Target < 0) return;
  DoBeforeScroll();
  FImpl->Cursor = Target;
  Resync(TResyncMode{rmCenter});
  DoAfterScroll();
}

// ---- Field data -----------------------------------------------------------------------------------

bool TMemDataSet::GetFieldData(TField* Field, void* Buffer) const {
  TRecordBuffer B = GetActiveRecordBuffer();
  int J = Field->FieldNo() - 1;
  if (!B || J < 0 || J >= static_cast<int>(FImpl->Off.size())) return false;
  const char* P = B + kHdr + FImpl->Off[J];
  if (!P[0]) return false;
  if (Buffer && FImpl->Size[J] > 0) std::memcpy(Buffer, P + 1, FImpl->Size[J]);
  return true;
}

void TMemDataSet::SetFieldData(TField* Field, const void* Buffer) {
  CheckFieldWrite(Field, Buffer);
  TRecordBuffer B = GetActiveRecordBuffer();
  int J = Field->FieldNo() - 1;
  if (!B || J < 0 || J >= static_cast<int>(FImpl->Off.size())) DatabaseError(SNotEditing, this);
  char* P = B + kHdr + FImpl->Off[J];
  // A null Buffer stores null: the flag is cleared and the value bytes are zeroed.
  P[0] = Buffer ? 1 : 0;
  if (Buffer)
    std::memcpy(P + 1, Buffer, FImpl->Size[J]);
  else
    std::memset(P + 1, 0, FImpl->Size[J]);
  FieldWritten(Field);
}

TStream* TMemDataSet::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
  int J = Field->FieldNo() - 1;
  if (J < 0 || J >= static_cast<int>(FImpl->BlobSlot.size()) || FImpl->BlobSlot[J] < 0)
    DatabaseErrorFmt(SBlobNotSupported, {Field->DisplayName()}, this);
  // Must precede the stream, since a bmWrite stream clears the content as soon as it is built. The
  // caller owns the returned stream.
  if (Mode != bmRead) CheckFieldWrite(Field, nullptr);
  TRecordBuffer B = GetActiveRecordBuffer();
  std::string* Data = B ? FImpl->Blob(B, J) : nullptr;
  return new TMemBlobStream(this, Field, Data, Mode);
}

void TMemDataSet::BlobWritten(TField* Field, bool HasData) {
  TRecordBuffer B = GetActiveRecordBuffer();
  if (!B) return;
  // The flag is the blob's only byte in the field area. Without it, GetFieldData would report
  // written content as null.
  B[kHdr + FImpl->Off[Field->FieldNo() - 1]] = HasData ? 1 : 0;
  FieldWritten(Field);
}

// ---- Editing ----------------------------------------------------------------------------------

void TMemDataSet::InternalInitRecord(TRecordBuffer Buffer) {
  Impl& I = *FImpl;
  // Stops at BlobOff. Zeroing the pointer table as well would lose the strings that the next loop
  // clears.
  std::memset(Buffer, 0, I.BlobOff);
  for (int J = 0; J < static_cast<int>(I.BlobSlot.size()); ++J)
    if (I.BlobSlot[J] >= 0) I.Blob(Buffer, J)->clear();
}

void TMemDataSet::InternalEdit() {
  Row* R = FImpl->ById.count(Hdr(ActiveBuffer())->Id) ? FImpl->ById[Hdr(ActiveBuffer())->Id] : nullptr;
  if (!R) DatabaseError(SRecordNotFound, this);
  FImpl->EditOld = R->Copy();
}

void TMemDataSet::InternalCancel() { FImpl->EditOld.reset(); }

void TMemDataSet::InternalRefresh() {
  int64_t Id = 0;
  if (!IsEmpty()) Id = Hdr(ActiveBuffer())->Id;
  Reorder();
  // Tries to stay on the same row by its id, as its position may have changed. If it is gone or
  // hidden, the cursor goes before the first row.
  int P = Id ? FImpl->FindPos(Id) : -1;
  FImpl->Cursor = P >= 0 ? P : -1;
}

struct TMemDataSetAccess {
  // The reverse of the copy in GetRecord. Both sides must agree that Blobs is indexed by
  // definition.
  static void Store(TMemDataSet::Impl& I, TRecordBuffer B, Row* R) {
    R->Data.assign(B + kHdr, B + kHdr + I.Area);
    R->Blobs.resize(I.BlobSlot.size());
    for (int J = 0; J < static_cast<int>(I.BlobSlot.size()); ++J)
      if (I.BlobSlot[J] >= 0) R->Blobs[J] = *I.Blob(B, J);
  }
};

void TMemDataSet::InternalPost() { InternalAddRecord(ActiveBuffer(), false); }

void TMemDataSet::InternalAddRecord(TRecordBuffer Buffer, bool Append) {
  Impl& I = *FImpl;
  bool Editing = State() == dsEdit;
  if (!Editing) FetchAllRows(); // a new row goes among all of them, checked against all keys
  Row* Target = nullptr;
  if (Editing) {
    auto It = I.ById.find(Hdr(Buffer)->Id);
    if (It == I.ById.end()) DatabaseError(SRecordNotFound, this);
    Target = It->second;
  }
  // Auto-increment columns get their number on the first post.
  for (int J = 0; J < static_cast<int>(I.Types.size()); ++J) {
    if (I.Types[J] != ftAutoInc) continue;
    char* P = Buffer + kHdr + I.Off[J];
    // A number given by the user moves the counter past it: with the counter at 5, 9 makes it 10
    // and 3 leaves it at 5.
    if (P[0]) {
      int32_t V;
      std::memcpy(&V, P + 1, 4);
      I.NextAutoInc = std::max(I.NextAutoInc, V + 1);
      continue;
    }
    P[0] = 1;
    // The number goes into the buffer before the unique check. If the post is refused, a retry
    // finds the flag set and keeps the number.
    std::memcpy(P + 1, &I.NextAutoInc, 4);
    ++I.NextAutoInc;
  }
  // Unique indexes refuse a second row with the same key.
  for (int K = 0; K < FIndexDefs->Count(); ++K) {
    TIndexDef* D = FIndexDefs->Items(K);
    if (!D->Options().Contains(ixUnique) && !D->Options().Contains(ixPrimary)) continue;
    if (D->Options().Contains(ixExpression)) continue;
    std::vector<Impl::SortKey> Keys;
    for (const std::string& N : SplitFieldNames(D->Fields())) {
      int Def = FieldDefs()->IndexOf(N);
      if (Def < 0) DatabaseErrorFmt(SIndexFieldMissing, {N}, this);
      Keys.push_back({Def, false, D->Options().Contains(ixCaseInsensitive)});
    }
    // Goes through Rows, not View, so a duplicate hidden by the master or the status filter is
    // still found. The edited row does not clash with itself, and a cached deletion frees its key.
    // Nulls compare as equal, so two null keys clash.
    for (auto& R : I.Rows) {
      if (R.get() == Target || R->Status == usDeleted) continue;
      bool Same = true;
      for (const auto& Key : Keys) {
        if (I.Compare(R->Data.data(), Buffer + kHdr, Key) != 0) {
          Same = false;
          break;
        }
      }
      if (Same) DatabaseError(SKeyViolation, this);
    }
  }
  bool Cached = CachedUpdates();
  if (Editing) {
    // Only the first cached change saves an image and a log entry. Later edits keep it, so undoing
    // returns to the committed values. It must happen before Store overwrites the row.
    if (Cached && Target->Status == usUnmodified) {
      Target->Orig = I.EditOld ? std::move(I.EditOld) : Target->Copy();
      Target->Status = usModified;
      I.Log.push_back(Target->Id);
    }
    TMemDataSetAccess::Store(I, Buffer, Target);
    I.EditOld.reset();
    if (!I.Sort.empty()) {
      // The row leaves the view first: with changed keys in its old place, the view would no
      // longer be sorted for the binary search.
      std::erase(I.View, Target);
      auto Pos = std::upper_bound(I.View.begin(), I.View.end(), Target,
                                  [&I](Row* A, Row* B) { return I.CompareKeys(A->Data.data(), B->Data.data()) < 0; });
      I.View.insert(Pos, Target);
    }
    I.Cursor = I.FindPos(Target->Id);
    return;
  }
  auto New = std::make_unique<Row>();
  New->Id = I.NextId++;
  TMemDataSetAccess::Store(I, Buffer, New.get());
  if (Cached) {
    New->Status = usInserted;
    I.Log.push_back(New->Id);
  }
  Row* R = New.get();
  I.ById[R->Id] = R;
  // For bfInserted, the buffer's Id names the row to insert before. It is read here because the
  // new row's id replaces it at the end.
  TBookmarkFlag Flag = GetBookmarkFlag(Buffer);
  Row* Before = nullptr;
  if (!Append && Flag == bfInserted) {
    auto It = I.ById.find(Hdr(Buffer)->Id);
    if (It != I.ById.end() && It->second != R) Before = It->second;
  }
  if (Before) {
    auto It = std::find_if(I.Rows.begin(), I.Rows.end(),
                           [Before](const std::unique_ptr<Row>& P) { return P.get() == Before; });
    // Natural order is kept even when a sort is on, so it is right once the sort is removed.
    I.Rows.insert(It, std::move(New));
  } else {
    I.Rows.push_back(std::move(New));
  }
  if (!I.Sort.empty()) {
    // upper_bound puts the row after those with equal keys.
    auto Pos = std::upper_bound(I.View.begin(), I.View.end(), R,
                                [&I](Row* A, Row* B) { return I.CompareKeys(A->Data.data(), B->Data.data()) < 0; });
    I.View.insert(Pos, R);
  } else if (Before) {
    int P = I.FindPos(Before->Id);
    I.View.insert(P >= 0 ? I.View.begin() + P : I.View.end(), R);
  } else {
    I.View.push_back(R);
  }
  // From here on the buffer's bookmark refers to the stored row.
  Hdr(Buffer)->Id = R->Id;
  I.Cursor = I.FindPos(R->Id);
}

void TMemDataSet::InternalDelete() {
  Impl& I = *FImpl;
  auto It = I.ById.find(Hdr(ActiveBuffer())->Id);
  if (It == I.ById.end()) DatabaseError(SRecordNotFound, this);
  Row* R = It->second;
  int P = I.FindPos(R->Id);
  // Deleting a row inserted in the cache leaves nothing to apply, so it vanishes whole. Other rows
  // are just marked; one modified earlier already has its committed image and log entry.
  if (CachedUpdates() && R->Status != usInserted) {
    if (R->Status == usUnmodified) {
      R->Orig = R->Copy();
      I.Log.push_back(R->Id);
    }
    R->Status = usDeleted;
    if (!UpdateRecordTypes().Contains(rtDeleted)) std::erase(I.View, R);
  } else {
    I.RemoveRow(R);
  }
  // The cursor takes the place of the removed row, so the next row becomes current. Removing the
  // last of 3 gives min(2, 2) = 2, which is after the end.
  I.Cursor = P >= 0 ? std::min(P, static_cast<int>(I.View.size())) : static_cast<int>(I.View.size());
}

// ---- Old, current and new values ---------------------------------------------------------------

Variant TMemDataSet::GetStateFieldValue(TDataSetState State, TField* Field) {
  Impl& I = *FImpl;
  // Old and current values are answered from stored rows here, and new values only while an update
  // is selected. The rest goes to the base class.
  if (State != dsOldValue && State != dsCurValue && !(State == dsNewValue && I.Selected))
    return TDataSet::GetStateFieldValue(State, Field);
  if (Field->FieldKind() != fkData) return TDataSet::GetStateFieldValue(State, Field);
  const Row* Src = nullptr;
  if (State == dsNewValue) {
    // A deleted row has no new values, and further down an inserted one has no old values. Both
    // give null.
    Src = I.Selected->Status == usDeleted ? nullptr : I.Selected;
  } else if (I.Selected) {
    Src = I.Selected->Orig ? I.Selected->Orig.get() : (I.Selected->Status == usInserted ? nullptr : I.Selected);
  } else if (State == dsOldValue && I.EditOld && (this->State() == dsEdit)) {
    // During an edit, the old value is the one from before this edit, even if an earlier cached
    // change saved an older image.
    Src = I.EditOld.get();
  } else if (!IsEmpty() && this->State() != dsInsert) {
    auto It = I.ById.find(Hdr(ActiveBuffer())->Id);
    if (It != I.ById.end()) Src = It->second->Orig ? It->second->Orig.get() : It->second;
  }
  if (!Src) return Variant::Null();
  TRecordBuffer B = I.Scratch;
  std::memcpy(B + kHdr, Src->Data.data(), I.Area);
  for (int J = 0; J < static_cast<int>(I.BlobSlot.size()); ++J)
    if (I.BlobSlot[J] >= 0) *I.Blob(B, J) = Src->Blobs[J];
  // Saved and put back on both paths, so that a read nested in another, or one that throws, does
  // not leave OldBuf on the wrong image.
  TRecordBuffer Save = I.OldBuf;
  I.OldBuf = B;
  try {
    // Asks for dsOldValue whatever state was requested, since that is the state in which fields
    // read OldBuf.
    Variant V = TDataSet::GetStateFieldValue(dsOldValue, Field);
    I.OldBuf = Save;
    return V;
  } catch (...) {
    I.OldBuf = Save;
    throw;
  }
}

// ---- Cached updates ---------------------------------------------------------------------------

void TMemDataSet::InternalSetCachedUpdates(bool Value) {
  FImpl->Log.clear();
  FImpl->Selected = nullptr;
}

std::vector<TBookmark> TMemDataSet::InternalPendingUpdates() const {
  std::vector<TBookmark> R;
  for (int64_t Id : FImpl->Log) {
    auto It = FImpl->ById.find(Id);
    // Applied changes are left out, so another round takes up just what remains.
    if (It == FImpl->ById.end() || It->second->Applied) continue;
    R.emplace_back(reinterpret_cast<const char*>(&Id), sizeof Id);
  }
  return R;
}

TUpdateKind TMemDataSet::InternalSelectUpdate(const TBookmark& Update) {
  // Cleared first, so a bookmark that names no row simply ends the selection.
  FImpl->Selected = nullptr;
  if (Update.size() != sizeof(int64_t)) return ukModify;
  int64_t Id;
  std::memcpy(&Id, Update.data(), sizeof Id);
  auto It = FImpl->ById.find(Id);
  if (It == FImpl->ById.end()) return ukModify;
  FImpl->Selected = It->second;
  switch (It->second->Status) {
    case usInserted: return ukInsert;
    case usDeleted: return ukDelete;
    default: return ukModify;
  }
}

void TMemDataSet::InternalApplyUpdate(const TBookmark& Update, TUpdateKind Kind) {
  // The rows are the store: applying an update only confirms it (CommitUpdates then forgets it).
}

void TMemDataSet::InternalMarkUpdateApplied(const TBookmark& Update) {
  // Marks the row chosen by InternalSelectUpdate, which must therefore run first.
  if (FImpl->Selected) FImpl->Selected->Applied = true;
}

void TMemDataSet::InternalCommitUpdates() {
  Impl& I = *FImpl;
  // Walks a copy, because both outcomes remove ids from Log.
  for (int64_t Id : std::vector<int64_t>(I.Log)) {
    auto It = I.ById.find(Id);
    if (It == I.ById.end()) continue;
    Row* R = It->second;
    if (!R->Applied) continue;
    if (R->Status == usDeleted) {
      // A cached deletion takes effect here: until now the row was kept so that it could be
      // restored.
      I.RemoveRow(R);
      continue;
    }
    R->Orig.reset();
    R->Status = usUnmodified;
    R->Applied = false;
    std::erase(I.Log, Id);
  }
  InternalRefresh();
}

namespace {
// Undoes one cached change; answers false when the row is gone.
bool RevertRow(TMemDataSet::Impl& I, Row* R) {
  // An inserted row has no earlier state to return to. It is destroyed, so R must not be used
  // after this.
  if (R->Status == usInserted) {
    I.RemoveRow(R);
    return false;
  }
  if (R->Orig) {
    R->Data = R->Orig->Data;
    R->Blobs = R->Orig->Blobs;
    R->Orig.reset();
  }
  R->Status = usUnmodified;
  R->Applied = false;
  std::erase(I.Log, R->Id);
  return true;
}
} // namespace

void TMemDataSet::InternalCancelUpdates() {
  Impl& I = *FImpl;
  for (int64_t Id : std::vector<int64_t>(I.Log)) {
    auto It = I.ById.find(Id);
    if (It != I.ById.end()) RevertRow(I, It->second);
  }
  I.Log.clear();
  I.Selected = nullptr;
  // Undoing changes statuses and key values, so both visibility and order have to be worked out
  // again.
  Reorder();
  I.Cursor = -1;
}

void TMemDataSet::InternalRevertRecord() {
  Impl& I = *FImpl;
  auto It = I.ById.find(Hdr(ActiveBuffer())->Id);
  if (It == I.ById.end()) return;
  // Found before the undo, which may destroy the row. The cursor then stays at this position,
  // limited to the new end.
  int P = I.FindPos(It->first);
  RevertRow(I, It->second);
  Reorder();
  I.Cursor = std::min(P < 0 ? 0 : P, static_cast<int>(I.View.size()));
}

TUpdateStatus TMemDataSet::InternalUpdateStatus() const {
  auto It = FImpl->ById.find(Hdr(ActiveBuffer())->Id);
  // An id without a row, such as that of a record not yet posted, counts as unmodified.
  return It == FImpl->ById.end() ? usUnmodified : It->second->Status;
}

// ---- Loading from a store -------------------------------------------------------------------------

void TMemDataSet::FetchAllRows() {
  while (FetchRows()) {}
}

void TMemDataSet::EmptyLoaded() {
  Impl& I = *FImpl;
  // NextId runs on, so bookmarks of the dropped rows do not match those loaded next.
  I.Rows.clear();
  I.View.clear();
  I.ById.clear();
  I.Log.clear();
  I.Cursor = -1;
}

void TMemDataSet::LoadRecord(const std::vector<Variant>& Values) {
  Impl& I = *FImpl;
  auto R = std::make_unique<Row>();
  R->Id = I.NextId++;
  // All fields start as null; values pair with definitions by position, and missing ones stay
  // null.
  R->Data.assign(I.Area, 0);
  R->Blobs.resize(I.BlobSlot.size());
  for (int J = 0; J < static_cast<int>(I.Types.size()) && J < static_cast<int>(Values.size()); ++J) {
    const Variant& V = Values[J];
    if (V.IsNull() || V.IsEmpty()) continue;
    char* P = R->Data.data() + I.Off[J];
    char* D = P + 1;
    P[0] = 1;
    switch (I.Types[J]) {
      case ftString: {
        std::string S = V.AsString();
        // Cuts the text to fit: a size of 11 keeps at most 10 bytes and the closing zero.
        size_t N = std::min<size_t>(S.size(), I.Size[J] - 1);
        std::memcpy(D, S.data(), N);
        D[N] = 0;
        break;
      }
      case ftSmallint:
      case ftBoolean:
      case ftWord: {
        // A ftWord value keeps its bit pattern through int16_t: 40000 is stored as -25536, and
        // Compare reads it back as 40000.
        int16_t X = I.Types[J] == ftBoolean ? (V.AsBoolean() ? 1 : 0) : static_cast<int16_t>(V.AsInteger());
        std::memcpy(D, &X, 2);
        break;
      }
      case ftInteger:
      case ftAutoInc: {
        int32_t X = V.AsInteger();
        std::memcpy(D, &X, 4);
        break;
      }
      case ftDate: {
        int32_t X = DateTimeToNativeDate(V.AsDateTime());
        std::memcpy(D, &X, 4);
        break;
      }
      case ftTime: {
        int32_t X = DateTimeToNativeTime(V.AsDateTime());
        std::memcpy(D, &X, 4);
        break;
      }
      case ftFloat:
      case ftCurrency: {
        double X = V.AsDouble();
        std::memcpy(D, &X, 8);
        break;
      }
      case ftDateTime: {
        double X = DateTimeToNativeStamp(V.AsDateTime());
        std::memcpy(D, &X, 8);
        break;
      }
      case ftBCD: CurrToBCDBytes(V.AsDouble(), D, 32, 4); break;
      default:
        // Blob text goes to its own string with the flag already set. Other types without a case
        // here become null.
        if (I.BlobSlot[J] >= 0)
          R->Blobs[J] = V.AsString();
        else
          P[0] = 0;
        break;
    }
  }
  Row* Raw = R.get();
  I.ById[Raw->Id] = Raw;
  I.Rows.push_back(std::move(R));
  // A loaded row counts as unmodified, so it shows only if that status is wanted. It is appended
  // unsorted; Reorder fetches before it sorts.
  if (!CachedUpdates() || UpdateRecordTypes().Contains(rtUnmodified)) I.View.push_back(Raw);
}
