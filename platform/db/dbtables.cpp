// TTable: the data set of the dBASE driver.
#include "db/dbtables.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <unordered_map>

#include "db/dbexpr.h"
#include "db/dberrors.h"
#include "db/fielddefs.h"
#include "db/fields.h"
#include "db/session.h"
#include "rtl/codepage.h"
#include "rtl/paths.h"
#include "storednumber.h"

using namespace dbconsts;

QX_BEGIN_CLASS(TTable, "DBTables")
b.Property("DatabaseName", &TTable::DatabaseName, &TTable::SetDatabaseName);
b.Property("TableName", &TTable::TableName, &TTable::SetTableName);
b.Property("IndexName", &TTable::IndexName, &TTable::SetIndexName);
b.Property("IndexFieldNames", &TTable::IndexFieldNames, &TTable::SetIndexFieldNames);
b.Property("Exclusive", &TTable::Exclusive, &TTable::SetExclusive).Default(false);
b.Property("ReadOnly", &TTable::ReadOnly, &TTable::SetReadOnly).Default(false);
QX_END_CLASS(TTable)

namespace {
struct Header {
  uint32_t RecNo;
  int32_t Flag;
};
constexpr int kHdr = sizeof(Header);
Header* Hdr(TRecordBuffer B) { return reinterpret_cast<Header*>(B); }

int NativeSize(TFieldType T, int Size) {
  switch (T) {
    case ftString: return Size + 1;
    case ftSmallint:
    case ftBoolean: return 2;
    case ftInteger:
    case ftDate: return 4;
    case ftFloat: return 8;
    default: return 0;
  }
}

const long kDayOne = dbase::DateToJulian("00010101");

// The family type of a dBASE field.
TFieldType TypeOf(const dbase::TDbfFieldDef& F) {
  switch (F.Type) {
    case 'C': return ftString;
    case 'N':
      if (F.Decimals == 0 && F.Size < 5) return ftSmallint;
      if (F.Decimals == 0 && F.Size <= 11) return ftInteger;
      return ftFloat;
    case 'F': return ftFloat;
    case 'L': return ftBoolean;
    case 'D': return ftDate;
    case 'M': return ftMemo;
    case 'B': return ftBlob;
    default: return ftDBaseOle;
  }
}
} // namespace

struct TTable::Impl {
  dbase::TDbfTable Table;
  std::vector<uint32_t> View; // visible records in the current order
  std::vector<int> Off, Size, Dbf;
  std::string Written;       // the native values a post is writing, kept to compare
  std::vector<int> BlobSlot; // per definition: its slot in the buffer's blob table, or -1
  std::vector<TFieldType> Types;
  std::vector<char> IsNumber; // per definition: a stored N or F field
  int Area = 0, CalcOff = 0, BlobOff = 0, BufferSize = 0, BlobCount = 0;
  int Cursor = -1;
  uint32_t Layout = 0;    // the open's number among all tables' opens: each lays the buffer out anew (WalkLayout)
  uint32_t Posted = 0;    // the record a post just decoded into the active buffer, until the resync after it
  bool AsWritten = false; // that post stored every value as the buffer held it (PostStoredAsWritten)
  // Every field is of a kind whose blank stored form and empty native value
  // are each other's (C, N, F, D, L), no blobs: a blank record needs neither
  // encoding nor decoding.
  bool BlankIsEmpty = false;

  std::string*& Blob(TRecordBuffer B, int Def) const {
    return reinterpret_cast<std::string**>(B + BlobOff)[BlobSlot[Def]];
  }
  // Memo text is UTF-8 inside; binary and OLE fields are bytes.
  std::string StoredBlob(const std::string& Raw, int J) {
    return Types[J] == ftMemo ? Table.GetFieldText(Raw, Dbf[J]) : Table.GetBlob(Raw, Dbf[J]);
  }
  bool Open = false;
  std::string Raw;
  std::string PostRaw, PostWas;   // the stored record an edit's post rewrites, and its bytes before
  const char* WalkSame = nullptr; // the values a walk's post left as stored (UpdateInPlace's Same)
  int WalkOnly = -1;              // the one field a walk's post wrote, -1 for any
  // The record last decoded in a table without blob fields: its number, stored
  // bytes and native values. A field of a buffer whose value still equals the one
  // decoded here, while the file holds the same bytes, is stored as it is: a post
  // rewrites and decodes only the fields that changed.
  // (Sized when the table opens; empty with blob fields.)
  uint32_t LastRec = 0;
  std::vector<char> LastRaw, LastArea;
  // The native values of the fields a post of record R may leave as stored, or
  // nil when every field is written.
  const char* Unchanged(uint32_t R, const std::string& Stored) const {
    return R != 0 && LastRec == R && !LastRaw.empty() && Stored.size() == LastRaw.size() &&
                   std::memcmp(Stored.data(), LastRaw.data(), LastRaw.size()) == 0
               ? LastArea.data()
               : nullptr;
  }
  // Whether field J of buffer B holds the value Same has for it.
  bool SameValue(TRecordBuffer B, const char* Same, size_t J) const {
    return Same && std::memcmp(B + kHdr + Off[J], Same + Off[J], 1 + (size_t)Size[J]) == 0;
  }
  TRecordBuffer KeyBuffer = nullptr; // the key being set in dsSetKey

  // Cached updates: a change waits here, by record number, until applied; an
  // inserted record has a number from kVirtual up until it is written. An update
  // that OnUpdateRecord applied elsewhere keeps showing (Overlay) until the
  // table is refreshed or closed.
  static constexpr uint32_t kVirtual = 0x80000000u;
  struct TCachedUpdate {
    TUpdateStatus Status = usModified;
    std::vector<char> New; // the record's values as in a record buffer
    std::vector<std::string> Blobs;
    bool Applied = false, Written = false, Overlay = false;
    uint32_t Real = 0; // an inserted record's number once written
  };
  std::map<uint32_t, TCachedUpdate> Updates;
  std::vector<uint32_t> UpdateLog; // pending updates in the order made
  uint32_t NextVirtual = kVirtual;
  uint32_t Selected = 0;           // the update ApplyUpdates works on
  TRecordBuffer Scratch = nullptr; // old or new values read for a field
  TRecordBuffer OldBuf = nullptr;  // what GetOldValueBuffer answers while reading them

  void SaveImage(TRecordBuffer B, TCachedUpdate& U) {
    U.New.assign(B + kHdr, B + kHdr + Area);
    U.Blobs.assign(BlobSlot.size(), {});
    for (size_t J = 0; J < BlobSlot.size(); ++J)
      if (BlobSlot[J] >= 0) U.Blobs[J] = *Blob(B, (int)J);
  }
  void LoadImage(const TCachedUpdate& U, TRecordBuffer B) {
    std::memcpy(B + kHdr, U.New.data(), Area);
    for (size_t J = 0; J < BlobSlot.size(); ++J)
      if (BlobSlot[J] >= 0) *Blob(B, (int)J) = U.Blobs[J];
  }
  // The kind of record R for UpdateRecordTypes.
  TUpdateRecordType TypeOf(uint32_t R) const {
    auto It = Updates.find(R);
    if (It == Updates.end() || It->second.Overlay) return rtUnmodified;
    switch (It->second.Status) {
      case usModified: return rtModified;
      case usInserted: return rtInserted;
      case usDeleted: return rtDeleted;
      default: return rtUnmodified;
    }
  }
  bool Hidden(uint32_t R) const {
    auto It = Updates.find(R);
    return It != Updates.end() && It->second.Overlay && It->second.Status == usDeleted;
  }

  // Where each record stands in View, built on demand: a seek or a bookmark
  // looks its record up here instead of walking the view. Whatever reorders or
  // removes entries of View calls ViewChanged; ViewPush keeps the map current.
  mutable std::vector<int> PosOf;                       // by real record number, -1 if absent
  mutable std::unordered_map<uint32_t, int> VirtualPos; // inserted records not yet written
  mutable bool PosStale = true;

  void ViewChanged() { PosStale = true; }
  void ViewPush(uint32_t R) {
    View.push_back(R);
    if (!PosStale) Place(R, (int)View.size() - 1);
  }
  void Place(uint32_t R, int P) const {
    if (R >= kVirtual) {
      VirtualPos[R] = P;
      return;
    }
    if (R >= PosOf.size()) PosOf.resize(std::max<size_t>(R + 1, PosOf.size() * 2), -1);
    PosOf[R] = P;
  }
  void IndexView() const {
    PosOf.assign(View.size() + 1, -1);
    VirtualPos.clear();
    for (size_t I = 0; I < View.size(); ++I) Place(View[I], (int)I);
    PosStale = false;
  }
  int Lookup(uint32_t R) const {
    if (R >= kVirtual) {
      auto It = VirtualPos.find(R);
      return It == VirtualPos.end() ? -1 : It->second;
    }
    return R < PosOf.size() ? PosOf[R] : -1;
  }
  int Find(uint32_t R) const {
    if (PosStale) IndexView();
    int P = Lookup(R);
    if (P >= 0 && (P >= (int)View.size() || View[P] != R)) {
      // A change that did not say so: index the view again.
      IndexView();
      P = Lookup(R);
    }
    return P;
  }

  void Rebuild(const std::string& Tag, bool ShowDeleted) {
    ViewChanged();
    Table.Records(Tag.empty() ? -1 : Table.TagIndex(Tag), !ShowDeleted, View);
  }

  // The record's values in native form (as a cached update has them, unless FromFile).
  void Decode(uint32_t R, TRecordBuffer B, bool FromFile = false) {
    if (!FromFile) {
      auto It = Updates.find(R);
      if (It != Updates.end() && It->second.Status != usDeleted) {
        LoadImage(It->second, B);
        Hdr(B)->RecNo = R;
        return;
      }
    }
    Table.ReadRecord(R, Raw);
    DecodeStored(Raw, R, B);
  }

  // The fields of a post that may differ from Same: all of them, only the one
  // the post was told it changed (Only, with Same), or none (kNoField).
  static constexpr int kNoField = -2;
  std::pair<size_t, size_t> PostedFields(const char* Same, int Only) const {
    if (Same && Only == kNoField) return {0, 0};
    if (Same && Only >= 0 && (size_t)Only < Types.size()) return {(size_t)Only, (size_t)Only + 1};
    return {0, Types.size()};
  }

  // The values of Stored, record R's bytes as the file holds them, in native
  // form; a field whose value in B equals the one Same holds is left as it is
  // (Unchanged: its stored bytes are those it was decoded from), and with Only
  // every field but that one.
  void DecodeStored(const std::string& Stored, uint32_t R, TRecordBuffer B, const char* Same = nullptr,
                    int Only = -1) {
    const std::string& Raw = Stored;
    if (!Same) std::memset(B + kHdr, 0, Area);
    const auto [From, To] = PostedFields(Same, Only);
    for (size_t J = From; J < To; ++J) {
      if (Same) {
        if (SameValue(B, Same, J)) continue;
        std::memset(B + kHdr + Off[J], 0, 1 + (size_t)Size[J]);
      }
      if (Dbf[J] >= 0 && BlobSlot[J] >= 0) {
        *Blob(B, (int)J) = StoredBlob(Raw, (int)J);
        B[kHdr + Off[J]] = !Blob(B, (int)J)->empty();
        continue;
      }
      if (Dbf[J] < 0 || !Size[J]) continue;
      char* P = B + kHdr + Off[J];
      if (IsNumber[J]) {
        // Straight from the stored digits; anything unusual takes the text path below.
        const dbase::TDbfFieldDef& F = Table.Fields()[Dbf[J]];
        double V;
        const char* Digits = Raw.data() + 1 + F.Offset;
        if (dbase::ReadStoredNumber(Digits, F.Size, V)) {
          if (Types[J] == ftFloat) {
            P[0] = 1;
            std::memcpy(P + 1, &V, 8);
            continue;
          }
          if (Types[J] == ftInteger && std::fabs(V) < 2147483648.0) {
            int32_t N = (int32_t)V;
            P[0] = 1;
            std::memcpy(P + 1, &N, 4);
            continue;
          }
        } else if (F.Type == 'N' || F.Type == 'F') {
          // Blanks (a new record's) are an empty number, as the text path finds.
          int K = 0;
          while (K < F.Size && Digits[K] == ' ') ++K;
          if (K == F.Size) continue;
        }
      }
      if (Types[J] == ftString) {
        // Plain ASCII text straight from the stored bytes.
        const dbase::TDbfFieldDef& F = Table.Fields()[Dbf[J]];
        const char* S = Raw.data() + 1 + F.Offset;
        size_t N;
        if (F.Type == 'C' && dbase::ReadStoredText(S, F.Size, N)) {
          if (N == 0) continue;
          P[0] = 1;
          std::memcpy(P + 1, S, std::min<size_t>(N, Size[J] - 1));
          continue;
        }
      }
      std::string T = Table.GetFieldText(Raw, Dbf[J]);
      if (T.empty()) continue;
      P[0] = 1;
      switch (Types[J]) {
        case ftString:
          T.resize(std::min<size_t>(T.size(), Size[J] - 1));
          std::memcpy(P + 1, T.data(), T.size());
          break;
        case ftSmallint: {
          int16_t V = (int16_t)std::atoi(T.c_str());
          std::memcpy(P + 1, &V, 2);
          break;
        }
        case ftInteger: {
          int32_t V = (int32_t)std::atol(T.c_str());
          std::memcpy(P + 1, &V, 4);
          break;
        }
        case ftFloat: {
          double V = std::atof(T.c_str());
          std::memcpy(P + 1, &V, 8);
          break;
        }
        case ftBoolean: {
          int16_t V = T == "T";
          std::memcpy(P + 1, &V, 2);
          break;
        }
        case ftDate: {
          int32_t V = (int32_t)(dbase::DateToJulian(T) - kDayOne + 1);
          std::memcpy(P + 1, &V, 4);
          break;
        }
        default: break;
      }
    }
    Hdr(B)->RecNo = R;
    if (!LastRaw.empty() && Stored.size() == LastRaw.size()) {
      LastRec = R;
      std::memcpy(LastRaw.data(), Stored.data(), LastRaw.size());
      std::memcpy(LastArea.data(), B + kHdr, Area);
    }
  }

  // The native values written into the raw record; a field whose value in B
  // equals the one Same holds keeps its stored bytes (Unchanged), and with Only
  // every field but that one.
  void Encode(TRecordBuffer B, std::string& Out, const char* Same = nullptr, int Only = -1) {
    const auto [From, To] = PostedFields(Same, Only);
    for (size_t J = From; J < To; ++J) {
      if (SameValue(B, Same, J)) continue;
      if (Dbf[J] >= 0 && BlobSlot[J] >= 0) {
        // Only a changed value goes to the memo file.
        const std::string& Now = *Blob(B, (int)J);
        if (Now == StoredBlob(Out, (int)J)) continue;
        if (Types[J] == ftMemo)
          Table.SetFieldText(Out, Dbf[J], Now);
        else
          Table.SetBlob(Out, Dbf[J], Now);
        continue;
      }
      if (Dbf[J] < 0 || !Size[J]) continue;
      const char* P = B + kHdr + Off[J];
      if (P[0] && IsNumber[J] && (Types[J] == ftFloat || Types[J] == ftInteger)) {
        const dbase::TDbfFieldDef& F = Table.Fields()[Dbf[J]];
        double V;
        if (Types[J] == ftFloat) {
          std::memcpy(&V, P + 1, 8);
        } else {
          int32_t N;
          std::memcpy(&N, P + 1, 4);
          V = N;
        }
        if (1 + F.Offset + F.Size <= (int)Out.size() &&
            dbase::WriteStoredNumber(V, F.Size, F.Decimals, &Out[1 + F.Offset]))
          continue;
      }
      {
        // An empty field, and plain ASCII text, straight into the stored bytes.
        const dbase::TDbfFieldDef& F = Table.Fields()[Dbf[J]];
        if (1 + F.Offset + F.Size <= (int)Out.size()) {
          char* S = &Out[1 + F.Offset];
          if (!P[0] && (F.Type == 'C' || F.Type == 'N' || F.Type == 'F' || F.Type == 'D')) {
            std::memset(S, ' ', (size_t)F.Size);
            continue;
          }
          if (P[0] && Types[J] == ftString && F.Type == 'C' &&
              dbase::WriteStoredText(P + 1, strnlen(P + 1, Size[J] - 1), F.Size, S))
            continue;
        }
      }
      std::string T;
      if (P[0]) {
        char Num[64];
        switch (Types[J]) {
          case ftString: T.assign(P + 1, strnlen(P + 1, Size[J] - 1)); break;
          case ftSmallint: {
            int16_t V;
            std::memcpy(&V, P + 1, 2);
            T = std::to_string(V);
            break;
          }
          case ftInteger: {
            int32_t V;
            std::memcpy(&V, P + 1, 4);
            T = std::to_string(V);
            break;
          }
          case ftFloat: {
            double V;
            std::memcpy(&V, P + 1, 8);
            snprintf(Num, sizeof Num, "%.15g", V);
            T = Num;
            break;
          }
          case ftBoolean: {
            int16_t V;
            std::memcpy(&V, P + 1, 2);
            T = V ? "T" : "F";
            break;
          }
          case ftDate: {
            int32_t V;
            std::memcpy(&V, P + 1, 4);
            T = dbase::JulianToDate(V + kDayOne - 1);
            break;
          }
          default: break;
        }
      }
      Table.SetFieldText(Out, Dbf[J], T);
    }
  }
};

TTable::TTable(TComponent* AOwner) : TDataSet(AOwner), FImpl(std::make_unique<Impl>()) {}
TTable::~TTable() {
  try {
    Close();
  } catch (...) {}
}

std::string TTable::TablePath() const {
  return dbase::ResolveTableFile(FTableName,
                                 FDatabaseName.empty() ? "" : Session()->ResolveDatabasePath(FDatabaseName));
}

void TTable::SetDatabaseName(const std::string& Value) {
  CheckInactive();
  FDatabaseName = Value;
}
void TTable::SetTableName(const std::string& Value) {
  CheckInactive();
  FTableName = Value;
}
void TTable::SetExclusive(bool Value) {
  CheckInactive();
  FExclusive = Value;
}
void TTable::SetReadOnly(bool Value) {
  CheckInactive();
  FReadOnly = Value;
}

void TTable::SetIndexName(const std::string& Value) {
  FIndexFieldNames.clear();
  ChangeIndex(Value);
}

// The fields of a tag whose expression is field names joined by "+"; empty when
// the expression is anything else.
std::vector<int> TTable::TagKeyFields(int Tag) {
  dbase::TDbfTable& T = FImpl->Table;
  std::vector<int> Out;
  const std::string& Expr = T.TagExpression(Tag);
  size_t Start = 0;
  for (;;) {
    size_t Plus = Expr.find('+', Start);
    int F = T.FieldIndex(Trim(Expr.substr(Start, Plus == std::string::npos ? std::string::npos : Plus - Start)));
    if (F < 0) return {};
    Out.push_back(F);
    if (Plus == std::string::npos) return Out;
    Start = Plus + 1;
  }
}

std::string TTable::TagOfFieldNames(const std::string& Names) {
  dbase::TDbfTable& T = FImpl->Table;
  std::vector<int> Want;
  size_t Start = 0;
  for (;;) {
    size_t Semi = Names.find(';', Start);
    int F = T.FieldIndex(Trim(Names.substr(Start, Semi == std::string::npos ? std::string::npos : Semi - Start)));
    if (F < 0) DatabaseErrorFmt(SFieldNotFound, {Names}, this);
    Want.push_back(F);
    if (Semi == std::string::npos) break;
    Start = Semi + 1;
  }
  auto Tags = T.Tags();
  for (size_t G = 0; G < Tags.size(); ++G)
    if (TagKeyFields((int)G) == Want) return Tags[G].Name;
  DatabaseErrorFmt(SNoIndexDefined, {Names}, this);
}

void TTable::SetIndexFieldNames(const std::string& Value) {
  if (!Active()) {
    FIndexFieldNames = Value;
    FIndexName.clear();
    return;
  }
  std::string Tag = Value.empty() ? std::string() : TagOfFieldNames(Value);
  ChangeIndex(Tag);
  FIndexFieldNames = Value;
}

void TTable::ChangeIndex(const std::string& Value) {
  if (Value == FIndexName) return;
  if (Active() && !Value.empty() && FImpl->Table.TagIndex(Value) < 0) DatabaseErrorFmt(SNoIndexDefined, {Value}, this);
  FIndexName = Value;
  FRanged = false; // a range belongs to the order it was set in
  if (!Active()) return;
  CheckBrowseMode();
  ApplyView();
  FImpl->Cursor = -1;
  First();
}

void TTable::ApplyView() {
  ApplyTableView();
  Impl& I = *FImpl;
  if (I.Updates.empty()) return;
  // Cached updates: records show by their kind; inserted ones follow the rest.
  TUpdateRecordTypes Types = CachedUpdates() ? UpdateRecordTypes() : TUpdateRecordTypes{rtUnmodified};
  I.ViewChanged();
  std::erase_if(I.View, [&](uint32_t R) { return I.Hidden(R) || !Types.Contains(I.TypeOf(R)); });
  for (auto& [R, U] : I.Updates)
    if (R >= Impl::kVirtual && U.Status == usInserted && Types.Contains(I.TypeOf(R))) I.View.push_back(R);
}

void TTable::ApplyTableView() {
  Impl& I = *FImpl;
  if (!FRanged || FIndexName.empty()) {
    I.Rebuild(FIndexName, FShowDeleted);
    return;
  }
  dbase::TDbfTable& T = I.Table;
  int G = T.TagIndex(FIndexName);
  I.View.clear();
  I.ViewChanged();
  bool LowPartial, HighPartial;
  std::string Low = T.SearchKey(G, FLow, LowPartial), High = T.SearchKey(G, FHigh, HighPartial);
  size_t LowLen = LowPartial ? Low.size() : std::string::npos, HighLen = HighPartial ? High.size() : std::string::npos;
  uint32_t R = 0;
  T.TagSeek(G, FLow, R);
  for (; R; R = T.TagNext(G)) {
    std::string K = T.TagCurrentKey(G);
    int C = T.CompareKeys(G, K, High, HighLen == std::string::npos ? K.size() : HighLen);
    if (C > 0 || (FRangeExclusive && C == 0)) break;
    if (FRangeExclusive && T.CompareKeys(G, K, Low, LowLen == std::string::npos ? K.size() : LowLen) == 0) continue;
    if (!FShowDeleted) {
      T.ReadRecord(R, I.Raw);
      if (T.IsDeleted(I.Raw)) continue;
    }
    I.View.push_back(R);
  }
}

bool TTable::FindKey(const std::string& Key) {
  CheckBrowseMode();
  if (FIndexName.empty()) DatabaseErrorFmt(SNoIndexDefined, {std::string("")}, this);
  dbase::TDbfTable& T = FImpl->Table;
  int G = T.TagIndex(FIndexName);
  uint32_t R = 0;
  bool Found = T.TagSeek(G, Key, R);
  // Hidden records do not count: the next one with the same key may.
  while (Found && R) {
    int P = FImpl->Find(R);
    if (P >= 0) {
      DoBeforeScroll();
      FImpl->Cursor = P;
      Resync(TResyncMode{rmCenter});
      DoAfterScroll();
      return true;
    }
    R = T.TagNext(G);
    Found = R && T.TagCurrentMatches(G, Key);
  }
  return false;
}

void TTable::FindNearest(const std::string& Key) {
  CheckBrowseMode();
  if (FIndexName.empty()) DatabaseErrorFmt(SNoIndexDefined, {std::string("")}, this);
  dbase::TDbfTable& T = FImpl->Table;
  int G = T.TagIndex(FIndexName);
  uint32_t R = 0;
  T.TagSeek(G, Key, R);
  int P = R ? FImpl->Find(R) : -1;
  while (R && P < 0) {
    R = T.TagNext(G);
    P = R ? FImpl->Find(R) : -1;
  }
  DoBeforeScroll();
  if (P < 0) {
    Last();
    return;
  }
  FImpl->Cursor = P;
  Resync(TResyncMode{rmCenter});
  DoAfterScroll();
}

void TTable::SetKey() { StartKey(true); }
void TTable::EditKey() { StartKey(false); }

void TTable::StartKey(bool Clear) {
  CheckBrowseMode();
  Impl& I = *FImpl;
  if (!I.KeyBuffer) {
    I.KeyBuffer = AllocRecordBuffer();
    Clear = true;
  }
  if (Clear) InternalInitRecord(I.KeyBuffer);
  SetState(dsSetKey);
  DataEvent(deDataSetChange, 0);
}

void TTable::Post() {
  if (State() != dsSetKey) {
    TDataSet::Post();
    return;
  }
  UpdateRecord();
  SetState(dsBrowse);
  DataEvent(deDataSetChange, 0);
}

void TTable::Cancel() {
  if (State() != dsSetKey) {
    TDataSet::Cancel();
    return;
  }
  SetState(dsBrowse);
  DataEvent(deDataSetChange, 0);
}

std::string TTable::KeyText() {
  if (State() == dsSetKey) Post();
  if (FIndexName.empty()) DatabaseErrorFmt(SNoIndexDefined, {std::string("")}, this);
  dbase::TDbfTable& T = FImpl->Table;
  std::vector<int> Fields = TagKeyFields(T.TagIndex(FIndexName));
  if (Fields.empty()) return ExpressionKeyText(T.TagIndex(FIndexName));
  // Fields left unset end the key: what was set before them is a partial key.
  std::string Key;
  TDataSetState Saved = SetTempState(dsSetKey);
  try {
    size_t Start = 0;
    for (size_t P = 0; P < Fields.size(); ++P) {
      TField* Field = FindField(T.Fields()[Fields[P]].Name);
      if (!Field || Field->IsNull()) break;
      // An inner part fills its width so that the next one lines up.
      if (P > 0) Key.resize(Start + T.Fields()[Fields[P - 1]].Size, ' ');
      Start = Key.size();
      Key += DbfFieldText(Field);
    }
  } catch (...) {
    RestoreState(Saved);
    throw;
  }
  RestoreState(Saved);
  return Key;
}

// The key of an expression tag: its expression evaluated on a record made of the
// key's fields, in the text form FindKey takes.
std::string TTable::ExpressionKeyText(int Tag) {
  dbase::TDbfTable& T = FImpl->Table;
  std::string Raw = T.BlankRecord();
  try {
    FImpl->Encode(FImpl->KeyBuffer, Raw);
    dbase::TDbfExpression E(T.TagExpression(Tag), T.Fields());
    dbase::TExprValue V = E.Evaluate(Raw.data(), 0);
    char Num[64];
    switch (V.Type) {
      case 'N': snprintf(Num, sizeof Num, "%.15g", V.N); return Num;
      case 'D': return dbase::JulianToDate((long)V.N);
      default: {
        size_t End = V.S.find_last_not_of(' ');
        V.S.resize(End == std::string::npos ? 0 : End + 1);
        return ToUtf8(V.S, T.CodePage());
      }
    }
  } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
}

bool TTable::GotoKey() { return FindKey(KeyText()); }
void TTable::GotoNearest() { FindNearest(KeyText()); }

void TTable::SetRange(const std::string& Low, const std::string& High, bool KeyExclusive) {
  CheckBrowseMode();
  if (FIndexName.empty()) DatabaseErrorFmt(SNoIndexDefined, {std::string("")}, this);
  FRanged = true;
  FLow = Low, FHigh = High, FRangeExclusive = KeyExclusive;
  ApplyView();
  First();
}

void TTable::CancelRange() {
  if (!FRanged) return;
  FRanged = false;
  if (!Active()) return;
  CheckBrowseMode();
  ApplyView();
  First();
}

void TTable::SetShowDeleted(bool Value) {
  if (Value == FShowDeleted) return;
  FShowDeleted = Value;
  if (!Active()) return;
  CheckBrowseMode();
  ApplyView();
  First();
}

dbase::TDbfTable& TTable::Dbf() {
  CheckActive();
  return FImpl->Table;
}

std::string DbfFieldText(TField* F) {
  if (F->IsNull()) return "";
  char Num[64];
  switch (F->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return std::to_string(F->AsInteger());
    case ftFloat:
    case ftCurrency:
    case ftBCD: snprintf(Num, sizeof Num, "%.15g", F->AsFloat()); return Num;
    case ftBoolean: return F->AsBoolean() ? "T" : "F";
    case ftDate:
    case ftDateTime: {
      int Y, M, D;
      DecodeDate(F->AsDateTime(), Y, M, D);
      snprintf(Num, sizeof Num, "%04d%02d%02d", Y, M, D);
      return Num;
    }
    default: return F->AsString();
  }
}

std::vector<dbase::TDbfFieldDef> DbfFieldsOf(TFieldDefs* Defs, TComponent* Component) {
  std::vector<dbase::TDbfFieldDef> Fields;
  for (int I = 0; I < Defs->Count(); ++I) {
    TFieldDef* D = Defs->Items(I);
    dbase::TDbfFieldDef F;
    F.Name = D->Name();
    switch (D->DataType()) {
      case ftString: F.Type = 'C', F.Size = D->Size() ? D->Size() : 20; break;
      case ftSmallint:
      case ftWord: F.Type = 'N', F.Size = 6; break;
      case ftInteger:
      case ftAutoInc: F.Type = 'N', F.Size = 11; break;
      case ftFloat:
      case ftCurrency:
      case ftBCD: F.Type = 'N', F.Size = 20, F.Decimals = 4; break;
      case ftBoolean: F.Type = 'L', F.Size = 1; break;
      case ftDate: F.Type = 'D', F.Size = 8; break;
      case ftMemo:
      case ftFmtMemo: F.Type = 'M', F.Size = 10; break;
      case ftBlob:
      case ftTypedBinary: F.Type = 'B', F.Size = 10; break;
      default: DatabaseErrorFmt(SUnknownFieldType, {D->Name()}, Component);
    }
    Fields.push_back(F);
  }
  return Fields;
}

void TTable::CreateTable() {
  CheckInactive();
  std::vector<dbase::TDbfFieldDef> Fields = DbfFieldsOf(FieldDefs(), this);
  try {
    dbase::TDbfTable::Create(TablePath(), FTableLevel, Fields, true);
  } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
}

void TTable::InternalInitFieldDefs() {
  // The file's fields; a closed table is opened for the question.
  dbase::TDbfTable Probe;
  dbase::TDbfTable* T = &FImpl->Table;
  if (!T->Active()) {
    try {
      Probe.Open(TablePath(), false, true);
    } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
    T = &Probe;
  }
  const auto& Fields = T->Fields();
  // Definitions that already describe the file keep what it cannot hold (Required).
  bool Same = FieldDefs()->Count() == (int)Fields.size();
  for (size_t I = 0; Same && I < Fields.size(); ++I) {
    TFieldDef* D = FieldDefs()->Items((int)I);
    Same = AnsiCompareText(D->Name(), Fields[I].Name) == 0 && D->DataType() == TypeOf(Fields[I]) &&
           (D->DataType() != ftString || D->Size() == Fields[I].Size);
  }
  if (Same) return;
  FieldDefs()->Clear();
  for (const auto& F : Fields) {
    TFieldType Type = TypeOf(F);
    FieldDefs()->Add(F.Name, Type, Type == ftString ? F.Size : 0);
  }
}

void TTable::InternalOpen() {
  Impl& I = *FImpl;
  // A database of that name connects first (with its login) and keeps the table
  // in its list; a table opened inside its transaction takes part in it.
  TDatabase* Db = FDatabaseName.empty() ? nullptr : Session()->FindDatabase(FDatabaseName);
  if (Db && !Db->Connected()) Db->Open();
  try {
    I.Table.Open(TablePath(), FExclusive, FReadOnly);
    if (Db && Db->InTransaction() && !FReadOnly) I.Table.StartTransaction(Db->CommitMarkOfTransaction());
  } catch (const dbase::EDbfError& E) {
    I.Table.Close();
    DatabaseError(E.Message, this);
  }
  if (Db) {
    Db->AddDataSet(this);
    FDatabase = Db;
  }
  InternalInitFieldDefs();
  if (DefaultFields()) CreateFields();
  BindFields(true);
  int N = FieldDefs()->Count();
  static std::atomic<uint32_t> Opens{0};
  I.Layout = ++Opens;
  I.Off.assign(N, 0);
  I.Size.assign(N, 0);
  I.Types.assign(N, ftUnknown);
  I.Dbf.assign(N, -1);
  I.IsNumber.assign(N, 0);
  I.BlobSlot.assign(N, -1);
  I.Area = 0;
  I.BlobCount = 0;
  bool BlankIsEmpty = true;
  for (int J = 0; J < N; ++J) {
    TFieldDef* D = FieldDefs()->Items(J);
    I.Types[J] = D->DataType();
    if (IsBlobType(D->DataType())) I.BlobSlot[J] = I.BlobCount++;
    I.Size[J] = NativeSize(D->DataType(), D->Size());
    I.Dbf[J] = I.Table.FieldIndex(D->Name());
    if (I.Dbf[J] >= 0) I.IsNumber[J] = std::strchr("NF", I.Table.Fields()[I.Dbf[J]].Type) != nullptr;
    if (I.Dbf[J] >= 0 && !std::strchr("CNFDL", I.Table.Fields()[I.Dbf[J]].Type)) BlankIsEmpty = false;
    I.Off[J] = I.Area;
    I.Area += 1 + I.Size[J];
  }
  I.CalcOff = kHdr + I.Area;
  I.BlankIsEmpty = BlankIsEmpty && I.BlobCount == 0;
  I.LastRec = 0;
  I.LastRaw.assign(I.BlobCount == 0 ? I.Table.BlankRecord().size() : 0, 0);
  I.LastArea.assign(I.BlobCount == 0 ? I.Area : 0, 0);
  I.BlobOff = I.CalcOff + CalcFieldsSize();
  I.BufferSize = I.BlobOff + I.BlobCount * (int)sizeof(std::string*);
  if (!FIndexFieldNames.empty()) {
    try {
      FIndexName = TagOfFieldNames(FIndexFieldNames);
    } catch (...) {
      I.Table.Close();
      throw;
    }
  }
  if (!FIndexName.empty() && I.Table.TagIndex(FIndexName) < 0) {
    I.Table.Close();
    DatabaseErrorFmt(SNoIndexDefined, {FIndexName}, this);
  }
  ApplyView();
  I.Cursor = -1;
  I.Open = true;
}

void TTable::InternalClose() {
  Impl& I = *FImpl;
  if (TDatabase* Db = FDatabase) {
    FDatabase = nullptr;
    Db->RemoveDataSet(this);
    // Leaving mid-transaction would commit part of it: the whole goes back.
    if (Db->InTransaction() && I.Table.InTransaction()) try {
        Db->Rollback();
      } catch (...) {}
  }
  FreeRecordBuffer(I.KeyBuffer);
  FreeRecordBuffer(I.Scratch);
  I.Updates.clear();
  I.UpdateLog.clear();
  I.Selected = 0;
  I.View.clear();
  I.ViewChanged();
  I.Open = false;
  std::string Failure;
  try {
    I.Table.Close();
  } catch (const dbase::EDbfError& E) { Failure = E.Message; }
  BindFields(false);
  if (DefaultFields()) DestroyFields();
  if (!Failure.empty()) DatabaseError(Failure, this);
}

bool TTable::IsCursorOpen() const { return FImpl->Open; }
int TTable::GetRecordSize() const { return FImpl->Area; }
bool TTable::GetCanModify() const { return !FReadOnly; }

TRecordBuffer TTable::AllocRecordBuffer() {
  Impl& I = *FImpl;
  auto* B = new char[I.BufferSize]();
  for (int J = 0; J < (int)I.BlobSlot.size(); ++J)
    if (I.BlobSlot[J] >= 0) I.Blob(B, J) = new std::string();
  return B;
}

void TTable::FreeRecordBuffer(TRecordBuffer& Buffer) {
  if (!Buffer) return;
  Impl& I = *FImpl;
  for (int J = 0; J < (int)I.BlobSlot.size(); ++J)
    if (I.BlobSlot[J] >= 0) delete I.Blob(Buffer, J);
  delete[] Buffer;
  Buffer = nullptr;
}

namespace {
// A blob of the active record as a stream; what is written goes back to the
// record buffer when the stream is freed, and to the memo file when the record
// is posted.
class TDbfBlobStream : public TStringStream {
 public:
  TDbfBlobStream(TTable* Table, TField* Field, std::string* Data, TBlobStreamMode Mode)
      : TStringStream(Mode == bmWrite || !Data ? std::string() : *Data),
        FTable(Table),
        FField(Field),
        FData(Data),
        FModified(Mode == bmWrite) {}
  ~TDbfBlobStream() override {
    if (!FModified || !FData) return;
    *FData = DataString();
    try {
      FTable->BlobWritten(FField, !FData->empty());
    } catch (...) {}
  }
  int32_t Write(const void* Buffer, int32_t Count) override {
    if (!FData) return 0;
    FModified = true;
    return TStringStream::Write(Buffer, Count);
  }
  void SetSize(int64_t NewSize) override {
    FModified = true;
    TStringStream::SetSize(NewSize);
  }

 private:
  TTable* FTable;
  TField* FField;
  std::string* FData;
  bool FModified;
};
} // namespace

TStream* TTable::CreateBlobStream(TField* Field, TBlobStreamMode Mode) {
  int J = Field->FieldNo() - 1;
  if (J < 0 || J >= (int)FImpl->BlobSlot.size() || FImpl->BlobSlot[J] < 0)
    DatabaseErrorFmt(SBlobNotSupported, {Field->DisplayName()}, this);
  if (Mode != bmRead) CheckFieldWrite(Field, nullptr);
  TRecordBuffer B = GetActiveRecordBuffer();
  return new TDbfBlobStream(this, Field, B ? FImpl->Blob(B, J) : nullptr, Mode);
}

void TTable::BlobWritten(TField* Field, bool HasData) {
  TRecordBuffer B = GetActiveRecordBuffer();
  if (!B) return;
  B[kHdr + FImpl->Off[Field->FieldNo() - 1]] = HasData ? 1 : 0;
  FieldWritten(Field);
}

TRecordBuffer TTable::GetCalcArea(TRecordBuffer Buffer) const { return Buffer + FImpl->CalcOff; }

TGetResult TTable::GetRecord(TRecordBuffer Buffer, TGetMode GetMode, bool DoCheck) {
  Impl& I = *FImpl;
  I.AsWritten = false;
  for (;;) {
    int N = (int)I.View.size();
    switch (GetMode) {
      case gmNext:
        if (I.Cursor < N) ++I.Cursor;
        if (I.Cursor >= N) {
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
    I.Decode(I.View[I.Cursor], Buffer);
    Hdr(Buffer)->Flag = bfCurrent;
    if (HasFilter() && !RecordPassesFilter(Buffer)) {
      if (GetMode == gmCurrent) return grError;
      continue;
    }
    return grOK;
  }
}

void TTable::InternalFirst() { FImpl->Cursor = -1; }
void TTable::InternalLast() { FImpl->Cursor = (int)FImpl->View.size(); }

void TTable::InternalSetToRecord(TRecordBuffer Buffer) {
  int P = FImpl->Find(Hdr(Buffer)->RecNo);
  if (P >= 0) FImpl->Cursor = P;
}

void TTable::InternalGotoBookmark(const TBookmark& Bookmark) {
  uint32_t R = 0;
  if (Bookmark.size() == sizeof R) std::memcpy(&R, Bookmark.data(), sizeof R);
  int P = FImpl->Find(R);
  if (P < 0) DatabaseError(SRecordNotFound, this);
  FImpl->Cursor = P;
}

void TTable::GetBookmarkData(TRecordBuffer Buffer, TBookmark& Data) const {
  Data.assign(reinterpret_cast<const char*>(&Hdr(Buffer)->RecNo), sizeof(uint32_t));
}

void TTable::SetBookmarkData(TRecordBuffer Buffer, const TBookmark& Data) {
  uint32_t R = 0;
  if (Data.size() == sizeof R) std::memcpy(&R, Data.data(), sizeof R);
  Hdr(Buffer)->RecNo = R;
}

TBookmarkFlag TTable::GetBookmarkFlag(TRecordBuffer Buffer) const { return (TBookmarkFlag)Hdr(Buffer)->Flag; }
void TTable::SetBookmarkFlag(TRecordBuffer Buffer, TBookmarkFlag Value) { Hdr(Buffer)->Flag = Value; }

bool TTable::BookmarkValid(const TBookmark& Bookmark) const {
  if (Bookmark.size() != sizeof(uint32_t) || !FImpl->Open) return false;
  uint32_t R;
  std::memcpy(&R, Bookmark.data(), sizeof R);
  return FImpl->Find(R) >= 0;
}

int TTable::CompareBookmarks(const TBookmark& A, const TBookmark& B) const {
  if (A.size() != sizeof(uint32_t) || B.size() != sizeof(uint32_t)) return TDataSet::CompareBookmarks(A, B);
  uint32_t X, Y;
  std::memcpy(&X, A.data(), sizeof X);
  std::memcpy(&Y, B.data(), sizeof Y);
  int PX = FImpl->Find(X), PY = FImpl->Find(Y);
  return (PX > PY) - (PX < PY);
}

bool TTable::PostStoredAsWritten() const {
  const Impl& I = *FImpl;
  return I.AsWritten && State() == dsBrowse && I.Cursor >= 0 && I.Cursor < (int)I.View.size() &&
         I.View[I.Cursor] == Hdr(ActiveBuffer())->RecNo;
}

bool TTable::StandsOnUnchanged(const TBookmark& Bookmark) const {
  const Impl& I = *FImpl;
  if (!I.Open || State() != dsBrowse || Bookmark.size() != sizeof(uint32_t) || Bof() || Eof() || HasFilter() ||
      !I.Table.Exclusive() || I.Table.ReadOnly() || CurrentRecord() != ActiveRecord() || RecordBufferCount() == 0)
    return false;
  TRecordBuffer B = ActiveBuffer();
  uint32_t R;
  std::memcpy(&R, Bookmark.data(), sizeof R);
  if (GetBookmarkFlag(B) != bfCurrent || Hdr(B)->RecNo != R) return false;
  return I.Cursor >= 0 && I.Cursor < (int)I.View.size() && I.View[I.Cursor] == R;
}

bool TTable::GetCurrentRecord(TRecordBuffer Buffer) {
  if (IsEmpty() || GetBookmarkFlag(ActiveBuffer()) != bfCurrent) return false;
  UpdateCursorPos();
  return GetRecord(Buffer, gmCurrent, false) == grOK;
}

int TTable::GetRecordCount() const {
  CheckActive();
  if (!HasFilter()) return (int)FImpl->View.size();
  auto* Self = const_cast<TTable*>(this);
  std::vector<char> B(FImpl->BufferSize);
  int Count = 0;
  for (uint32_t R : FImpl->View) {
    FImpl->Decode(R, B.data());
    if (Self->RecordPassesFilter(B.data())) ++Count;
  }
  return Count;
}

int TTable::GetRecNo() const {
  CheckActive();
  if (IsEmpty() || State() == dsInsert) return -1;
  TRecordBuffer B = ActiveBuffer();
  if (GetBookmarkFlag(B) != bfCurrent || Hdr(B)->RecNo >= Impl::kVirtual) return -1;
  return (int)Hdr(B)->RecNo;
}

void TTable::SetRecNo(int Value) {
  CheckBrowseMode();
  if (Value < 1 || Value == GetRecNo()) return;
  int P = FImpl->Find((uint32_t)Value);
  if (P < 0) return;
  DoBeforeScroll();
  FImpl->Cursor = P;
  Resync(TResyncMode{rmCenter});
  DoAfterScroll();
}

bool TTable::GetFieldData(TField* Field, void* Buffer) const {
  TRecordBuffer B = State() == dsSetKey ? FImpl->KeyBuffer : GetActiveRecordBuffer();
  int J = Field->FieldNo() - 1;
  if (!B || J < 0 || J >= (int)FImpl->Off.size()) return false;
  const char* P = B + kHdr + FImpl->Off[J];
  if (!P[0]) return false;
  if (Buffer && FImpl->Size[J] > 0) std::memcpy(Buffer, P + 1, FImpl->Size[J]);
  return true;
}

const char* TTable::FieldDataOf(int FieldNo, int& Size) const {
  TRecordBuffer B = State() == dsSetKey ? FImpl->KeyBuffer : GetActiveRecordBuffer();
  int J = FieldNo - 1;
  if (!B || J < 0 || J >= (int)FImpl->Off.size()) return nullptr;
  const char* P = B + kHdr + FImpl->Off[J];
  if (!P[0]) return nullptr;
  Size = FImpl->Size[J];
  return P + 1;
}

void TTable::SetFieldData(TField* Field, const void* Buffer) {
  CheckFieldWrite(Field, Buffer);
  TRecordBuffer B = State() == dsSetKey ? FImpl->KeyBuffer : GetActiveRecordBuffer();
  int J = Field->FieldNo() - 1;
  if (!B || J < 0 || J >= (int)FImpl->Off.size()) DatabaseError(SNotEditing, this);
  char* P = B + kHdr + FImpl->Off[J];
  P[0] = Buffer ? 1 : 0;
  if (Buffer)
    std::memcpy(P + 1, Buffer, FImpl->Size[J]);
  else
    std::memset(P + 1, 0, FImpl->Size[J]);
  FieldWritten(Field);
}

bool TTable::HoldsFieldData(TField* Field, const void* Buffer) const {
  if (State() != dsEdit && State() != dsInsert) return false;
  TRecordBuffer B = ActiveBuffer();
  int J = Field->FieldNo() - 1;
  if (!B || J < 0 || J >= (int)FImpl->Off.size() || Field->FieldKind() != fkData) return false;
  const char* P = B + kHdr + FImpl->Off[J];
  const size_t N = (size_t)FImpl->Size[J];
  if (Buffer) return P[0] == 1 && std::memcmp(P + 1, Buffer, N) == 0;
  if (P[0] != 0) return false;
  for (size_t K = 1; K <= N; ++K)
    if (P[K] != 0) return false;
  return true;
}

void TTable::InternalInitRecord(TRecordBuffer Buffer) {
  Impl& I = *FImpl;
  std::memset(Buffer, 0, I.BlobOff);
  for (int J = 0; J < (int)I.BlobSlot.size(); ++J)
    if (I.BlobSlot[J] >= 0) I.Blob(Buffer, J)->clear();
}

void TTable::InternalRefresh() {
  uint32_t R = IsEmpty() ? 0 : Hdr(ActiveBuffer())->RecNo;
  // The file is the truth again for updates applied elsewhere.
  std::erase_if(FImpl->Updates, [](const auto& E) { return E.second.Overlay; });
  ApplyView();
  int P = R ? FImpl->Find(R) : -1;
  FImpl->Cursor = P >= 0 ? P : -1;
}

void TTable::InternalPost() { InternalAddRecord(ActiveBuffer(), false); }

void TTable::InternalAddRecord(TRecordBuffer Buffer, bool Append) {
  Impl& I = *FImpl;
  I.AsWritten = false;
  if (CachedUpdates()) {
    CacheRecord(Buffer, Append);
    return;
  }
  try {
    if (State() == dsEdit) {
      uint32_t R = Hdr(Buffer)->RecNo;
      // The values as written, to tell after the post whether the file holds them so.
      const bool Compare = I.BlobCount == 0 && I.Table.Exclusive() && !I.Table.ReadOnly();
      if (Compare) I.Written.assign(Buffer + kHdr, Buffer + kHdr + I.Area);
      const char* Same = nullptr;
      // The view changes only when the record's place in the order may have:
      // rebuilding it after every post made a pass over a tag quadratic.
      if (UpdateInPlace(Buffer, R, Same)) ApplyView();
      I.Cursor = I.Find(R);
      PostedInPlace(Buffer, I.PostRaw, R, Same);
      I.AsWritten = Compare && I.Posted == R && std::memcmp(I.Written.data(), Buffer + kHdr, I.Area) == 0;
      return;
    }
    // A record inserted in natural order shows where it was inserted until the
    // view is refreshed; the file keeps it at the end, as dBASE does.
    AppendStored(Buffer, !Append && GetBookmarkFlag(Buffer) == bfInserted ? I.Find(Hdr(Buffer)->RecNo) : -1);
  } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
}

// Writes Buffer as a new record at the file's end, shown in the view at
// place Before (-1: where the order puts it), the cursor on it and its
// stored values decoded back into Buffer (Blank: Buffer holds no values, as
// InternalInitRecord leaves it).
void TTable::AppendStored(TRecordBuffer Buffer, int Before, bool Blank) {
  Impl& I = *FImpl;
  std::string Raw = I.Table.BlankRecord();
  const bool AsBlank = Blank && I.BlankIsEmpty;
  if (!AsBlank) I.Encode(Buffer, Raw);
  uint32_t R = I.Table.Append(Raw);
  // In shared use the record is in the file at once, for other programs; in
  // exclusive use it waits with the records appended after it (and the edits
  // made to them) until the append buffer fills or the table is closed.
  if (!I.Table.Exclusive()) I.Table.Flush();
  Hdr(Buffer)->RecNo = R;
  if (!FIndexName.empty())
    ApplyView();
  else if (Before >= 0)
    I.View.insert(I.View.begin() + Before, R), I.ViewChanged();
  else
    I.ViewPush(R);
  I.Cursor = I.Find(R);
  // A blank record decodes to the empty values the buffer holds already: all
  // the values are the same as decoded (Same), none is decoded again.
  PostedInPlace(Buffer, Raw, R, AsBlank ? Buffer + kHdr : nullptr, AsBlank ? Impl::kNoField : -1);
}

// Writes Buffer over stored record R, the fields still as they were decoded
// from its bytes staying as stored (Same; with Only, every field but that
// one, which the caller alone changed), the old bytes kept in PostWas and
// the new in PostRaw; answers whether the record's place in the order may have
// changed (its deletion mark or its key in the current tag).
bool TTable::UpdateInPlace(TRecordBuffer Buffer, uint32_t R, const char*& Same, int Only) {
  Impl& I = *FImpl;
  std::string& Raw = I.PostRaw;
  I.Table.ReadRecord(R, Raw);
  I.PostWas = Raw;
  Same = I.Unchanged(R, Raw);
  I.Encode(Buffer, Raw, Same, Only);
  I.Table.Update(R, Raw, &I.PostWas);
  if (FIndexName.empty()) return false;
  const std::string& Was = I.PostWas;
  int G = I.Table.TagIndex(FIndexName);
  return G < 0 || I.Table.IsDeleted(Was) != I.Table.IsDeleted(Raw) ||
         I.Table.KeyOf(G, Was, R) != I.Table.KeyOf(G, Raw, R);
}

// The written record's stored values go straight into its buffer, so the
// resync that ends the post need not read the file again.
void TTable::PostedInPlace(TRecordBuffer Buffer, const std::string& Stored, uint32_t R, const char* Same,
                           int Only) {
  FImpl->Posted = 0;
  FImpl->AsWritten = false;
  if (Buffer != ActiveBuffer() || BufferCount() != 1) return;
  FImpl->DecodeStored(Stored, R, Buffer, Same, Only);
  FImpl->Posted = R;
}

void TTable::Resync(TResyncMode Mode) {
  const uint32_t Posted = std::exchange(FImpl->Posted, 0);
  const Impl& I = *FImpl;
  if (Posted && Mode.Empty() && State() == dsBrowse && BufferCount() == 1 && !HasFilter() && I.Cursor >= 0 &&
      I.Cursor < (int)I.View.size() && I.View[I.Cursor] == Posted && Hdr(ActiveBuffer())->RecNo == Posted) {
    Hdr(ActiveBuffer())->Flag = bfCurrent;
    KeepActiveRecord();
    return;
  }
  TDataSet::Resync(Mode);
}

void TTable::InternalDelete() {
  Impl& I = *FImpl;
  uint32_t R = Hdr(ActiveBuffer())->RecNo;
  int P = I.Find(R);
  bool Keep = FShowDeleted;
  if (CachedUpdates()) {
    auto It = I.Updates.find(R);
    if (It != I.Updates.end() && It->second.Status == usInserted && !It->second.Overlay) {
      // Never written: it just goes.
      I.Updates.erase(It);
      std::erase(I.UpdateLog, R);
      Keep = false;
    } else {
      if (It == I.Updates.end() || It->second.Overlay) {
        I.Updates[R] = {};
        I.UpdateLog.push_back(R);
      }
      I.Updates[R].Status = usDeleted;
      Keep = UpdateRecordTypes().Contains(rtDeleted);
    }
  } else {
    try {
      I.Table.Delete(R);
      I.Table.Flush();
    } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
  }
  if (!Keep && P >= 0) I.View.erase(I.View.begin() + P), I.ViewChanged();
  I.Cursor = P >= 0 ? std::min(P, (int)I.View.size()) : (int)I.View.size();
}

// ---- cached updates ---------------------------------------------------------------------------

void TTable::CacheRecord(TRecordBuffer Buffer, bool Append) {
  Impl& I = *FImpl;
  if (State() == dsEdit) {
    uint32_t R = Hdr(Buffer)->RecNo;
    auto It = I.Updates.find(R);
    if (It == I.Updates.end() || It->second.Overlay) {
      bool Inserted = It != I.Updates.end() && It->second.Status == usInserted;
      I.Updates[R] = {};
      I.Updates[R].Status = Inserted && R >= Impl::kVirtual ? usInserted : usModified;
      I.UpdateLog.push_back(R);
    }
    I.SaveImage(Buffer, I.Updates[R]);
    I.Cursor = I.Find(R);
    return;
  }
  int Before = !Append && GetBookmarkFlag(Buffer) == bfInserted ? I.Find(Hdr(Buffer)->RecNo) : -1;
  uint32_t R = I.NextVirtual++;
  Impl::TCachedUpdate& U = I.Updates[R];
  U.Status = usInserted;
  I.SaveImage(Buffer, U);
  I.UpdateLog.push_back(R);
  Hdr(Buffer)->RecNo = R;
  if (Before >= 0)
    I.View.insert(I.View.begin() + Before, R), I.ViewChanged();
  else
    I.ViewPush(R);
  I.Cursor = I.Find(R);
}

std::vector<TBookmark> TTable::InternalPendingUpdates() const {
  std::vector<TBookmark> Out;
  for (uint32_t R : FImpl->UpdateLog) {
    auto It = FImpl->Updates.find(R);
    if (It == FImpl->Updates.end() || It->second.Applied || It->second.Overlay) continue;
    Out.emplace_back(reinterpret_cast<const char*>(&R), sizeof R);
  }
  return Out;
}

TUpdateKind TTable::InternalSelectUpdate(const TBookmark& Update) {
  Impl& I = *FImpl;
  I.Selected = 0;
  uint32_t R = 0;
  if (Update.size() == sizeof R) std::memcpy(&R, Update.data(), sizeof R);
  auto It = I.Updates.find(R);
  if (It == I.Updates.end()) return ukModify;
  I.Selected = R;
  return It->second.Status == usInserted ? ukInsert : It->second.Status == usDeleted ? ukDelete : ukModify;
}

void TTable::InternalApplyUpdate(const TBookmark& Update, TUpdateKind Kind) {
  Impl& I = *FImpl;
  uint32_t R = 0;
  if (Update.size() == sizeof R) std::memcpy(&R, Update.data(), sizeof R);
  auto It = I.Updates.find(R);
  if (It == I.Updates.end()) return;
  Impl::TCachedUpdate& U = It->second;
  if (!I.Scratch) I.Scratch = AllocRecordBuffer();
  try {
    switch (Kind) {
      case ukDelete: I.Table.Delete(R); break;
      case ukModify: {
        std::string Raw;
        I.Table.ReadRecord(R, Raw);
        I.LoadImage(U, I.Scratch);
        I.Encode(I.Scratch, Raw);
        I.Table.Update(R, Raw);
        break;
      }
      case ukInsert: {
        std::string Raw = I.Table.BlankRecord();
        I.LoadImage(U, I.Scratch);
        I.Encode(I.Scratch, Raw);
        U.Real = I.Table.Append(Raw);
        break;
      }
    }
    I.Table.Flush();
  } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
  U.Written = true;
}

void TTable::InternalMarkUpdateApplied(const TBookmark&) {
  auto It = FImpl->Updates.find(FImpl->Selected);
  if (It != FImpl->Updates.end()) It->second.Applied = true;
}

void TTable::InternalCommitUpdates() {
  Impl& I = *FImpl;
  for (uint32_t R : std::vector<uint32_t>(I.UpdateLog)) {
    auto It = I.Updates.find(R);
    if (It == I.Updates.end() || !It->second.Applied) continue;
    std::erase(I.UpdateLog, R);
    if (!It->second.Written) {
      It->second.Overlay = true;
      continue;
    }
    // Written to the table: the record is the file's now.
    uint32_t Real = It->second.Status == usInserted ? It->second.Real : R;
    I.Updates.erase(It);
    for (uint32_t& V : I.View)
      if (V == R) V = Real;
    I.ViewChanged();
  }
  uint32_t R = IsEmpty() || I.Cursor < 0 || I.Cursor >= (int)I.View.size() ? 0 : I.View[I.Cursor];
  ApplyView();
  int P = R ? I.Find(R) : -1;
  I.Cursor = P >= 0 ? P : -1;
}

void TTable::UpdatesRolledBack() {
  for (auto& [R, U] : FImpl->Updates)
    if (U.Applied && !U.Overlay) U.Applied = U.Written = false, U.Real = 0;
}

void TTable::InternalCancelUpdates() {
  Impl& I = *FImpl;
  std::erase_if(I.Updates, [](const auto& E) { return !E.second.Overlay; });
  I.UpdateLog.clear();
  I.Selected = 0;
  if (!I.Open) return;
  ApplyView();
  I.Cursor = -1;
}

void TTable::InternalSetCachedUpdates(bool) { InternalCancelUpdates(); }

void TTable::InternalRevertRecord() {
  Impl& I = *FImpl;
  uint32_t R = Hdr(ActiveBuffer())->RecNo;
  auto It = I.Updates.find(R);
  if (It == I.Updates.end() || It->second.Overlay) return;
  int P = I.Find(R);
  I.Updates.erase(It);
  std::erase(I.UpdateLog, R);
  ApplyView();
  I.Cursor = std::min(P < 0 ? 0 : P, (int)I.View.size() - 1);
}

TUpdateStatus TTable::InternalUpdateStatus() const {
  auto It = FImpl->Updates.find(Hdr(ActiveBuffer())->RecNo);
  return It == FImpl->Updates.end() || It->second.Overlay ? usUnmodified : It->second.Status;
}

TRecordBuffer TTable::GetOldValueBuffer() const { return FImpl->OldBuf; }

// Old values come from the file, new ones from the cached update that
// ApplyUpdates selected; an inserted record has no old values, a deleted one no new.
Variant TTable::GetStateFieldValue(TDataSetState State, TField* Field) {
  Impl& I = *FImpl;
  bool Old = State == dsOldValue || State == dsCurValue;
  if ((!Old && !(State == dsNewValue && I.Selected)) || Field->FieldKind() != fkData)
    return TDataSet::GetStateFieldValue(State, Field);
  uint32_t R = I.Selected;
  if (!R) {
    if (IsEmpty() || this->State() == dsInsert) return Variant::Null();
    R = Hdr(ActiveBuffer())->RecNo;
    if (I.Updates.find(R) == I.Updates.end() && this->State() != dsEdit)
      return TDataSet::GetStateFieldValue(State, Field);
  }
  if (!I.Scratch) I.Scratch = AllocRecordBuffer();
  auto It = I.Updates.find(R);
  if (Old) {
    if (R >= Impl::kVirtual) return Variant::Null();
    I.Decode(R, I.Scratch, true);
  } else {
    if (It == I.Updates.end() || It->second.Status == usDeleted) return Variant::Null();
    I.LoadImage(It->second, I.Scratch);
  }
  TRecordBuffer Save = I.OldBuf;
  I.OldBuf = I.Scratch;
  try {
    Variant V = TDataSet::GetStateFieldValue(dsOldValue, Field);
    I.OldBuf = Save;
    return V;
  } catch (...) {
    I.OldBuf = Save;
    throw;
  }
}

// ---- Walks over many records ----

bool TTable::WalkStart() {
  Impl& I = *FImpl;
  if (!I.Open || State() != dsBrowse || IsEmpty() || Eof() || HasFilter() || CachedUpdates() || !I.Updates.empty() ||
      BufferCount() != 1 || CalcFieldsSize() != 0 || GetBookmarkFlag(ActiveBuffer()) != bfCurrent)
    return false;
  // A transaction of the table's database keeps every change a record at a
  // time (its log of old records).
  if ((FDatabase && FDatabase->InTransaction()) || I.Table.InTransaction()) return false;
  UpdateCursorPos();
  return I.Cursor >= 0 && I.Cursor < (int)I.View.size() && I.View[I.Cursor] == Hdr(ActiveBuffer())->RecNo;
}

bool TTable::WalkNext() {
  Impl& I = *FImpl;
  if (I.Cursor + 1 >= (int)I.View.size()) return false;
  ++I.Cursor;
  TRecordBuffer B = ActiveBuffer();
  I.AsWritten = false;
  I.Posted = 0;
  I.Decode(I.View[I.Cursor], B);
  Hdr(B)->Flag = bfCurrent;
  return true;
}

bool TTable::WalkCanPost() const {
  const Impl& I = *FImpl;
  return I.Open && I.Table.Exclusive() && !I.Table.ReadOnly() && !FReadOnly && I.BlobCount == 0;
}

uint32_t TTable::WalkLayout() const { return FImpl->Layout; }

bool TTable::WalkSlot(const TField* Field, int& Offset, int& Size, int& Index) const {
  const Impl& I = *FImpl;
  int J = Field ? Field->FieldNo() - 1 : -1;
  if (J < 0 || J >= (int)I.Off.size() || I.Dbf[J] < 0 || I.BlobSlot[J] >= 0 || Field->FieldKind() != fkData)
    return false;
  Offset = kHdr + I.Off[J];
  Size = I.Size[J];
  Index = J;
  return true;
}

bool TTable::WalkPost(int Only) {
  // As a post writes a record in place, without the state, the lock (the
  // table is open exclusively) and the decoding back: the next step or the
  // walk's end reads the record again.
  Impl& I = *FImpl;
  TRecordBuffer B = ActiveBuffer();
  const uint32_t R = Hdr(B)->RecNo;
  try {
    I.WalkSame = nullptr;
    I.WalkOnly = Only;
    const bool Moves = UpdateInPlace(B, R, I.WalkSame, Only);
    I.LastRec = 0;
    if (Moves) {
      ApplyView();
      I.Cursor = I.Find(R);
      return false;
    }
  } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
  return true;
}

void TTable::WalkEnd() {
  // Read again from the file: a write that failed leaves the buffer as stored.
  CursorPosChanged();
  Resync(TResyncMode{});
}

void TTable::WalkAppend() {
  TRecordBuffer B = ActiveBuffer();
  InternalInitRecord(B);
  try {
    AppendStored(B, -1, true);
  } catch (const dbase::EDbfError& E) { DatabaseError(E.Message, this); }
  Hdr(B)->Flag = bfCurrent;
  KeepActiveRecord();
}

int TTable::WalkKeep() {
  Impl& I = *FImpl;
  TRecordBuffer B = ActiveBuffer();
  const int Only = I.WalkSame ? I.WalkOnly : -1;
  PostedInPlace(B, I.PostRaw, Hdr(B)->RecNo, I.WalkSame, Only);
  I.WalkSame = nullptr;
  I.WalkOnly = -1;
  Hdr(B)->Flag = bfCurrent;
  return Only;
}
