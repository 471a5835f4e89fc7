// dBASE tables: the DBF file, its records and fields, locks between processes,
// index upkeep and the table operations that rewrite files.
#include "db/dbf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <set>
#include <unordered_map>
#include <thread>
#include <utility>

#include "db/dbexpr.h"
#include "db/dbt.h"
#include "db/mdx.h"
#include "qx/fileio.h"
#include "qx/folders.h"
#include "rtl/codepage.h"
#include "rtl/paths.h"
#include "rtl/typinfo.h"
#include "storednumber.h"

namespace dbase {
namespace fio = qx::fileio;

QX_IMPLEMENT_CLASS(EDbfError, "DBTables")
QX_IMPLEMENT_CLASS(EDbfLockError, "DBTables")

namespace {
// Lock bytes, far past any table data as dBASE places them: one byte per record
// above the base, the whole record range for a table lock, and two bytes below
// it for the open mode and for short updates of the file's structure.
constexpr off_t kLockBase = 1000000000;
constexpr off_t kOpenByte = kLockBase - 2;
constexpr off_t kUpdateByte = kLockBase - 1;
constexpr off_t kJournalByte = kLockBase - 3;
constexpr off_t kTableLockLength = 1000000000;
constexpr int kUpdateWaitMs = 30000;
constexpr size_t kAppendBuffer = 1 << 20;

std::function<void(int)>& Sleeper() {
  static std::function<void(int)> S = [](int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); };
  return S;
}

uint32_t Get32(const uint8_t* P) { return P[0] | (P[1] << 8) | (P[2] << 16) | ((uint32_t)P[3] << 24); }
void Put32(uint8_t* P, uint32_t V) { P[0] = V & 0xFF, P[1] = (V >> 8) & 0xFF, P[2] = (V >> 16) & 0xFF, P[3] = V >> 24; }

std::string Upper(std::string S) {
  for (auto& C : S) C = (char)toupper((unsigned char)C);
  return S;
}

bool EndsWithNoCase(const std::string& S, const std::string& Tail) {
  return S.size() >= Tail.size() && Upper(S.substr(S.size() - Tail.size())) == Upper(Tail);
}

// A sibling file (memo, index) with the table's base name, found without regard to case.
std::string Sibling(const std::string& DbfPath, const std::string& Ext) {
  std::string Base = DbfPath.substr(0, DbfPath.size() - 4);
  bool UpperExt = DbfPath.compare(DbfPath.size() - 3, 3, "DBF") == 0;
  std::string Want = Base + (UpperExt ? Upper(Ext) : Ext);
  std::string Found;
  if (ResolveExistingPath(Want, Found)) return Found;
  return Want;
}

bool Exists(const std::string& Path) {
  struct stat St;
  return stat(Path.c_str(), &St) == 0;
}

std::string Folder(const std::string& Path) {
  size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? std::string(".") : Path.substr(0, Slash);
}

std::string BaseName(const std::string& Path) {
  size_t Slash = Path.find_last_of('/');
  std::string N = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  size_t Dot = N.find_last_of('.');
  return Dot == std::string::npos ? N : N.substr(0, Dot);
}

bool TryLock(int Fd, short Type, off_t Start, off_t Length) {
  struct flock L = {};
  L.l_type = Type;
  L.l_whence = SEEK_SET;
  L.l_start = Start;
  L.l_len = Length;
  return fcntl(Fd, F_OFD_SETLK, &L) == 0;
}

bool WaitLock(int Fd, short Type, off_t Start, off_t Length, int TimeOutMs) {
  auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeOutMs < 0 ? 0 : TimeOutMs);
  int Pause = 10;
  for (;;) {
    if (TryLock(Fd, Type, Start, Length)) return true;
    if (errno != EAGAIN && errno != EACCES) return false;
    if (TimeOutMs >= 0 && std::chrono::steady_clock::now() >= Until) return false;
    Sleeper()(Pause);
    Pause = std::min(Pause * 2, 100);
  }
}

void Unlock(int Fd, off_t Start, off_t Length) { TryLock(Fd, F_UNLCK, Start, Length); }

// Writes a whole new file beside Target and renames it over Target.
template <typename Fill>
void RewriteFile(const std::string& Target, Fill&& Body) {
  fio::File T;
  std::string TempPath;
  bool Existed = Exists(Target);
  if (!fio::MakeTemp(Folder(Target), "." + BaseName(Target) + ".", T, TempPath, Existed ? Target : ""))
    throw EDbfError("Cannot create a temporary file beside " + Target);
  if (!Existed) {
    // A new table gets the permissions any new file of the user would get.
    mode_t Mask = umask(0);
    umask(Mask);
    fchmod(T.Handle(), 0666 & ~Mask);
  }
  try {
    Body(T);
    if (!fio::Flush(T)) throw EDbfError("Cannot write " + Target);
    if (!fio::Close(T)) throw EDbfError("Cannot write " + Target);
    if (!fio::Rename(TempPath, Target)) throw EDbfError("Cannot replace " + Target);
  } catch (...) {
    if (T.IsOpen()) fio::Close(T);
    fio::Remove(TempPath);
    throw;
  }
}

void StampDate(uint8_t* P) {
  // The local date is worked out again only when the second changed: a
  // program appending stamps the header once per record.
  thread_local time_t Last = -1;
  thread_local uint8_t Date[3];
  time_t Now = time(nullptr);
  if (Now != Last) {
    struct tm T;
    localtime_r(&Now, &T);
    Date[0] = (uint8_t)T.tm_year, Date[1] = (uint8_t)(T.tm_mon + 1), Date[2] = (uint8_t)T.tm_mday;
    Last = Now;
  }
  memcpy(P, Date, 3);
}

bool HasMemo(const std::vector<TDbfFieldDef>& Fields) {
  for (const auto& F : Fields)
    if (F.Type == 'M' || F.Type == 'B' || F.Type == 'G') return true;
  return false;
}

std::string BuildHeader(int Level, std::vector<TDbfFieldDef>& Fields, uint32_t Count, uint8_t Lang, bool Mdx) {
  uint16_t RecSize = 1;
  for (auto& F : Fields) {
    F.Offset = RecSize - 1;
    RecSize += (uint16_t)F.Size;
  }
  uint16_t HdrSize = (uint16_t)(32 + 32 * Fields.size() + 1);
  std::string H(HdrSize, '\0');
  uint8_t* B = reinterpret_cast<uint8_t*>(H.data());
  bool Memo = HasMemo(Fields);
  B[0] = Level == 3 ? (Memo ? 0x83 : 0x03) : (Memo ? 0x8B : 0x03);
  StampDate(B + 1);
  Put32(B + 4, Count);
  B[8] = HdrSize & 0xFF, B[9] = HdrSize >> 8;
  B[10] = RecSize & 0xFF, B[11] = RecSize >> 8;
  B[28] = Mdx ? 1 : 0;
  B[29] = Level == 3 ? 0 : Lang;
  for (size_t I = 0; I < Fields.size(); ++I) {
    uint8_t* D = B + 32 + 32 * I;
    std::string Name = Upper(Fields[I].Name);
    memcpy(D, Name.data(), std::min<size_t>(Name.size(), 10));
    D[11] = (uint8_t)Fields[I].Type;
    D[16] = (uint8_t)Fields[I].Size;
    D[17] = (uint8_t)Fields[I].Decimals;
  }
  B[HdrSize - 1] = 0x0D;
  return H;
}
} // namespace

void SetLockSleeper(std::function<void(int)> S) {
  Sleeper() = S ? std::move(S) : [](int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(Ms)); };
}

// ---- code pages -------------------------------------------------------------------------------

namespace {
struct TLangMap {
  uint8_t Driver;
  const char* CodePage;
};
// First entry per code page is the one written.
const TLangMap kLang[] = {
    {0x57, "CP1252"}, {0x01, "CP437"},  {0x02, "CP850"},  {0x78, "CP950"},  {0x7A, "CP936"},  {0x7B, "CP932"},
    {0x79, "CP949"},  {0xC8, "CP1250"}, {0xC9, "CP1251"}, {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0x64, "CP852"},
    {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},  {0x6A, "CP737"},  {0x6B, "CP857"},  {0x7C, "CP874"},
    {0x7D, "CP1255"}, {0x7E, "CP1256"}, {0x03, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"}, {0x4D, "CP936"},
    {0x4E, "CP949"},  {0x4F, "CP950"},  {0x50, "CP874"},  {0x13, "CP932"},  {0x26, "CP866"},  {0x37, "CP850"},
};
} // namespace

std::string CodePageOfLanguageDriver(uint8_t Driver) {
  for (const auto& L : kLang)
    if (L.Driver == Driver) return L.CodePage;
  return LegacyCodePage();
}

uint8_t LanguageDriverOfCodePage(const std::string& CodePage) {
  std::string Cp = Upper(CodePage);
  if (!Cp.empty() && isdigit((unsigned char)Cp[0])) Cp = "CP" + Cp;
  if (Cp == "WINDOWS-1252") Cp = "CP1252";
  for (const auto& L : kLang)
    if (Cp == L.CodePage) return L.Driver;
  return 0;
}

// ---- headers ----------------------------------------------------------------------------------

TDbfHeader ParseDbfHeader(const std::string& Bytes, int64_t FileSize) {
  TDbfHeader H;
  if (Bytes.size() < 32) throw EDbfError("Not a dBASE table: header too short");
  const uint8_t* B = reinterpret_cast<const uint8_t*>(Bytes.data());
  H.Version = B[0];
  if (H.Version != 0x03 && H.Version != 0x83 && H.Version != 0x8B && H.Version != 0x8E)
    throw EDbfError("Not a dBASE table: unknown version byte");
  H.Year = 1900 + B[1], H.Month = B[2], H.Day = B[3];
  H.RecordCount = Get32(B + 4);
  H.HeaderSize = B[8] | (B[9] << 8);
  H.RecordSize = B[10] | (B[11] << 8);
  H.ProductionIndex = B[28] != 0;
  H.LanguageDriver = B[29];
  if (H.HeaderSize < 33 || H.HeaderSize > Bytes.size()) throw EDbfError("Not a dBASE table: bad header length");
  if (H.RecordSize < 2) throw EDbfError("Not a dBASE table: bad record length");
  int Used = 1;
  for (size_t P = 32; P + 32 <= H.HeaderSize && B[P] != 0x0D; P += 32) {
    TDbfFieldDef F;
    F.Name.assign(reinterpret_cast<const char*>(B + P), strnlen(reinterpret_cast<const char*>(B + P), 11));
    F.Type = (char)toupper(B[P + 11]);
    F.Size = B[P + 16];
    F.Decimals = B[P + 17];
    if (F.Type == 'C' && F.Decimals) F.Size += F.Decimals * 256; // long character fields
    if (F.Size == 0 || !strchr("CNFLDMBG", F.Type)) throw EDbfError("Not a dBASE table: bad field " + F.Name);
    F.Offset = Used - 1;
    Used += F.Size;
    H.Fields.push_back(F);
  }
  if (H.Fields.empty() || Used > H.RecordSize) throw EDbfError("Not a dBASE table: fields do not fit the record");
  bool Blob = false, Float = false;
  for (const auto& F : H.Fields) {
    Blob = Blob || F.Type == 'B' || F.Type == 'G';
    Float = Float || F.Type == 'F';
  }
  if (H.Version == 0x83)
    H.Level = 3;
  else if (Blob)
    H.Level = 5;
  else if (H.Version == 0x8B || H.Version == 0x8E || H.LanguageDriver || H.ProductionIndex || Float)
    H.Level = 4;
  else
    H.Level = 3;
  // Never past the end: a count the file cannot hold is cut to what it holds.
  int64_t Room = FileSize >= H.HeaderSize ? (FileSize - H.HeaderSize) / H.RecordSize : 0;
  if ((int64_t)H.RecordCount > Room) {
    H.RecordCount = (uint32_t)Room;
    H.Repaired = true;
  }
  return H;
}

void CheckFieldDefs(const std::vector<TDbfFieldDef>& Fields, int Level) {
  if (Level < 3 || Level > 5) throw EDbfError("Table level must be 3, 4 or 5");
  if (Fields.empty()) throw EDbfError("A table needs at least one field");
  if (Fields.size() > (Level == 3 ? 128u : 255u)) throw EDbfError("Too many fields");
  std::set<std::string> Names;
  int Size = 1;
  for (const auto& F : Fields) {
    const std::string& N = F.Name;
    if (N.empty() || N.size() > 10 || !isalpha((unsigned char)N[0]))
      throw EDbfError("Invalid field name \"" + N + "\"");
    for (char C : N)
      if (!isalnum((unsigned char)C) && C != '_') throw EDbfError("Invalid field name \"" + N + "\"");
    if (!Names.insert(Upper(N)).second) throw EDbfError("Duplicate field name \"" + N + "\"");
    auto Bad = [&]() { throw EDbfError("Invalid size for field \"" + N + "\""); };
    switch (F.Type) {
      case 'C':
        if (F.Size < 1 || F.Size > 254 || F.Decimals) Bad();
        break;
      case 'F':
        if (Level < 4) throw EDbfError("Field type F needs level 4");
        [[fallthrough]];
      case 'N':
        if (F.Size < 1 || F.Size > 20 || F.Decimals < 0 || F.Decimals > 18 || (F.Decimals && F.Decimals > F.Size - 2))
          Bad();
        break;
      case 'L':
        if (F.Size != 1) Bad();
        break;
      case 'D':
        if (F.Size != 8) Bad();
        break;
      case 'B':
      case 'G':
        if (Level < 5) throw EDbfError(std::string("Field type ") + F.Type + " needs level 5");
        [[fallthrough]];
      case 'M':
        if (F.Size != 10) Bad();
        break;
      default: throw EDbfError(std::string("Unknown field type ") + F.Type);
    }
    Size += F.Size;
  }
  if (Size > 4000) throw EDbfError("Record too long");
}

std::string ResolveTableFile(const std::string& Name, const std::string& Dir) {
  std::string N = Name;
  if (!EndsWithNoCase(N, ".dbf")) {
    std::string Found;
    if (ResolveExistingPath(N + ".dbf", Found, Dir)) return Found;
    N += ".dbf";
  }
  return ResolvePath(N, Dir);
}

// ---- the table --------------------------------------------------------------------------------

struct TDbfTable::TImpl {
  std::string Path, MemoPath, MdxPath, CodePage;
  fio::File F;
  TDbfHeader H;
  bool Exclusive = false, ReadOnly = false;
  TDbtFile Dbt;
  TMdxFile Mdx;
  bool UseMdx = false;
  std::vector<std::unique_ptr<TDbfExpression>> Exprs;
  std::set<uint32_t> RecordLocks;
  bool TableLock = false;
  int UpdateDepth = 0;
  // Appends not yet written (exclusive use) and a read-ahead window.
  std::string Pending;
  uint32_t PendingFirst = 0;
  // The file as the page cache holds it: records read with no system call,
  // other processes' writes included.
  fio::Mapping Map;
  // The record count as the header last stored it.
  uint32_t StoredCount = 0;
  bool HeaderDirty = false;
  // A write failed part-way: nothing more is written until the table is reopened,
  // so the index keeps its busy mark and is rebuilt then.
  bool Broken = false;

  template <typename Fn>
  auto Guarded(Fn&& Body) {
    if (Broken) throw EDbfError("Table must be reopened after a failed write: " + Path);
    try {
      return Body();
    } catch (...) {
      Broken = true;
      throw;
    }
  }

  int Fd() const { return F.Handle(); }
  size_t RecSize() const { return H.RecordSize; }
  int64_t RecPos(uint32_t R) const { return (int64_t)H.HeaderSize + (int64_t)(R - 1) * H.RecordSize; }

  void CheckWritable() const {
    if (!F.IsOpen()) throw EDbfError("Table is not open");
    if (ReadOnly) throw EDbfError("Table is read-only");
  }
  void CheckExclusive() const {
    CheckWritable();
    if (!Exclusive) throw EDbfError("Table must be opened exclusively for this operation");
    if (Tx) throw EDbfError("Not allowed while a transaction is active: " + Path);
  }

  // The stored count checked against the file: never past the end; records
  // written whole past a stale count (a writer stopped before its header update)
  // count when the end-of-file byte follows them.
  uint32_t CheckedCount(uint32_t Stored) {
    int64_t Size = fio::Size(F);
    if (Size < 0) throw EDbfError("Cannot read " + Path);
    int64_t Room = Size >= H.HeaderSize ? (Size - H.HeaderSize) / H.RecordSize : 0;
    if ((int64_t)Stored >= Room) return (uint32_t)Room;
    int64_t End = H.HeaderSize + Room * H.RecordSize;
    char Eof = 0;
    if (End == Size || (fio::ReadAt(F, End, &Eof, 1) && Eof == 0x1A)) return (uint32_t)Room;
    return Stored;
  }

  // Bytes [Pos, Pos + N) of the file, through the mapping where it can be had.
  void ReadAt(int64_t Pos, void* Buf, size_t N) {
    if (Map.Cover(F, Pos + (int64_t)N)) {
      if (Map.Read(Pos, Buf, N)) return;
      throw EDbfError("Cannot read " + Path);
    }
    if (errno == EIO || !fio::ReadAt(F, Pos, Buf, N)) throw EDbfError("Cannot read " + Path);
  }

  // Another process's appends show in the stored count; the file is looked at
  // again only when that count changed.
  void ReadCount() {
    if (Exclusive) return;
    uint8_t B[4];
    ReadAt(4, B, 4);
    uint32_t Stored = Get32(B);
    if (Stored == StoredCount) return;
    H.RecordCount = CheckedCount(Stored);
    StoredCount = Stored;
  }

  void WriteHeaderCount() {
    uint8_t B[7];
    StampDate(B);
    Put32(B + 3, H.RecordCount);
    if (!fio::WriteAt(F, 1, B, 7)) throw EDbfError("Cannot write " + Path);
    StoredCount = H.RecordCount;
    HeaderDirty = false;
  }

  void FlushPending() {
    if (Pending.empty() && !HeaderDirty) return;
    if (!Pending.empty()) {
      Pending += '\x1A';
      bool Ok = fio::WriteAt(F, RecPos(PendingFirst), Pending.data(), Pending.size());
      Pending.clear();
      if (!Ok) throw EDbfError("Cannot write " + Path);
    }
    WriteHeaderCount();
  }

  // Short lock around changes in shared use; the first level re-reads what other
  // processes may have changed.
  struct TUpdate {
    TImpl& T;
    // Fresh: the record count and the index are read again (an edit of a known
    // record in a table without tags needs neither).
    explicit TUpdate(TImpl& Table, bool Fresh = true) : T(Table) {
      if (T.Exclusive || T.UpdateDepth++ > 0) return;
      // Readers wait for a writer's change to be whole; writers exclude each other.
      if (!WaitLock(T.Fd(), T.ReadOnly ? F_RDLCK : F_WRLCK, kUpdateByte, 1, kUpdateWaitMs)) {
        --T.UpdateDepth;
        throw EDbfLockError("Table is busy: " + T.Path);
      }
      if (!Fresh) return;
      try {
        T.ReadCount();
        // Pages cached stay while no writer changed the index since.
        if (T.UseMdx && !T.Mdx.Current()) T.Mdx.Reload();
      } catch (...) {
        // Headers half read must not be written back: reopening starts afresh.
        T.Broken = true;
        Unlock(T.Fd(), kUpdateByte, 1);
        --T.UpdateDepth;
        throw;
      }
    }
    ~TUpdate() {
      if (T.Exclusive || --T.UpdateDepth > 0) return;
      Unlock(T.Fd(), kUpdateByte, 1);
    }
  };

  // Shared use: a read of the index takes no lock while no writer changed the
  // index since our pages were read, nor does during the read; otherwise it runs
  // again under the update lock, which reads the changed index first.
  template <typename Fn>
  auto IndexRead(Fn&& Read) {
    if (Exclusive || UpdateDepth > 0) return Read();
    if (Mdx.Current()) {
      ReadCount();
      try {
        auto Result = Read();
        if (Mdx.Current()) return Result;
      } catch (const EDbfError&) {
        if (Mdx.Current()) throw;
      }
    }
    TUpdate U(*this);
    return Read();
  }

  // Where each tag's cursor stands in shared use: a step after the index
  // changed (here or in another process) goes on from that entry.
  struct TTagPos {
    std::string Key;
    uint32_t RecNo = 0;
    uint64_t Generation = 0;
  };
  std::vector<TTagPos> TagPos;

  TTagPos& PosOf(int Tag) {
    if (TagPos.size() <= (size_t)Tag) TagPos.resize(Tag + 1);
    return TagPos[Tag];
  }

  // A move of a tag's cursor (Move answers the record it reaches).
  template <typename Fn>
  uint32_t TagMove(int Tag, Fn&& Move) {
    if (Exclusive) return Move();
    uint32_t R = IndexRead(Move);
    TTagPos& P = PosOf(Tag);
    P.RecNo = R;
    P.Key = R ? Mdx.CurrentKey(Tag) : std::string();
    P.Generation = Mdx.Generation();
    return R;
  }

  uint32_t TagStep(int Tag, bool Forward) {
    return TagMove(Tag, [&]() -> uint32_t {
      if (!Exclusive && PosOf(Tag).Generation != Mdx.Generation()) {
        const TTagPos& P = PosOf(Tag);
        if (!P.RecNo) return 0;
        bool Exact;
        uint32_t R = Mdx.Locate(Tag, P.Key, P.RecNo, Exact);
        // The entry went: the one now in its place follows it.
        if (!Exact) return Forward ? R : R ? Mdx.Prior(Tag) : Mdx.Last(Tag);
      }
      return Forward ? Mdx.Next(Tag) : Mdx.Prior(Tag);
    });
  }

  std::string TagKey(int Tag) { return Exclusive ? Mdx.CurrentKey(Tag) : PosOf(Tag).Key; }

  // Record R waits in the append buffer (appended in exclusive use, not yet written).
  bool PendingHolds(uint32_t R) const {
    return R >= PendingFirst && !Pending.empty() && (size_t)(R - PendingFirst) * RecSize() < Pending.size();
  }

  void ReadRaw(uint32_t R, std::string& Buf) {
    if (R < 1 || R > H.RecordCount) throw EDbfError("Record number out of range");
    Buf.resize(RecSize());
    if (PendingHolds(R)) {
      memcpy(Buf.data(), Pending.data() + (size_t)(R - PendingFirst) * RecSize(), RecSize());
      return;
    }
    ReadAt(RecPos(R), Buf.data(), RecSize());
  }

  void WriteRaw(uint32_t R, const std::string& Buf) {
    FlushPending();
    if (!fio::WriteAt(F, RecPos(R), Buf.data(), RecSize())) throw EDbfError("Cannot write " + Path);
  }

  std::string Key(int Tag, const char* Rec, uint32_t R) {
    const TMdxTagInfo& T = Mdx.Tag(Tag);
    TExprValue V = Exprs[Tag]->Evaluate(Rec, R);
    if (T.KeyType == 'N') return MdxNumericKey(V.N);
    if (T.KeyType == 'D') return MdxDateKey(V.N);
    V.S.resize(T.KeyLength, ' ');
    return V.S;
  }

  // A unique tag lost the entry of record Gone: the first other record with that
  // key takes its place, so the key stays findable.
  void KeepUniqueKey(int Tag, const std::string& K, uint32_t Gone) {
    std::string Buf;
    for (uint32_t R = 1; R <= H.RecordCount; ++R) {
      if (R == Gone) continue;
      ReadRaw(R, Buf);
      if (Key(Tag, Buf.data(), R) == K) {
        Mdx.Insert(Tag, K, R);
        return;
      }
    }
  }

  void BeginIndexChange() {
    if (UseMdx && Mdx.TagCount()) Mdx.SetBusy(true);
  }
  void EndIndexChange() {
    if (!UseMdx) return;
    Mdx.Flush();
    if (!Exclusive) Mdx.SetBusy(false);
  }

  void CompileTags() {
    Exprs.clear();
    for (int I = 0; I < Mdx.TagCount(); ++I)
      Exprs.push_back(std::make_unique<TDbfExpression>(Mdx.Tag(I).Expression, H.Fields));
  }

  // Every record's keys for the tag list, sorted in tag order.
  std::vector<TMdxFile::TBuildTag> CollectKeys(std::vector<TDbfTagDef> Defs) {
    std::vector<TMdxFile::TBuildTag> Out;
    std::vector<std::unique_ptr<TDbfExpression>> E;
    for (auto& D : Defs) {
      auto X = std::make_unique<TDbfExpression>(D.Expression, H.Fields);
      TMdxFile::TBuildTag B;
      B.Info.Name = Upper(D.Name).substr(0, 10);
      B.Info.Expression = D.Expression;
      B.Info.Descending = D.Descending;
      B.Info.Unique = D.Unique;
      char Type = X->ResultType();
      if (Type == 'L') throw EDbfError("A key cannot be logical: " + D.Expression);
      B.Info.KeyType = Type;
      B.Info.KeyLength = Type == 'C' ? X->ResultWidth() : Type == 'N' ? 12 : 8;
      if (B.Info.KeyLength < 1 || B.Info.KeyLength > 100) throw EDbfError("Key too long or empty: " + D.Expression);
      Out.push_back(std::move(B));
      E.push_back(std::move(X));
    }
    const uint32_t N = H.RecordCount;
    // Key bytes by record number, left uninitialised: every byte is written below.
    std::vector<std::vector<double>> Vals(Out.size());
    for (size_t I = 0; I < Out.size(); ++I) {
      Out[I].KeyStore.reset(new char[(size_t)std::max<uint32_t>(N, 1) * Out[I].Info.KeyLength]);
      AdviseLargeBuffer(Out[I].KeyStore.get(), (size_t)N * Out[I].Info.KeyLength);
      Out[I].KeyData = Out[I].KeyStore.get();
      if (Out[I].Info.KeyType != 'C') Vals[I].resize(N);
    }
    // The records are read in large blocks straight from the file, past the
    // record cache; buffered appends go out first.
    FlushPending();
    const size_t RS = RecSize();
    const uint32_t PerBlock = (uint32_t)std::max<size_t>(1, ((size_t)1 << 22) / RS);
    std::vector<char> Block((size_t)std::min(PerBlock, std::max<uint32_t>(N, 1)) * RS);
    for (uint32_t First = 1, Count = 0; First <= N; First += Count) {
      Count = std::min(PerBlock, N - First + 1);
      if (!fio::Seek(F, RecPos(First)) || !fio::ReadExact(F, Block.data(), (size_t)Count * RS))
        throw EDbfError("Cannot read " + Path);
      for (size_t I = 0; I < Out.size(); ++I) {
        const auto& T = Out[I].Info;
        const size_t KL = T.KeyLength;
        char* At = Out[I].KeyStore.get() + (size_t)(First - 1) * KL;
        if (const TDbfFieldDef* F = E[I]->PlainCharField()) {
          const char* Rec = Block.data() + 1 + F->Offset;
          for (uint32_t K = 0; K < Count; ++K, At += KL, Rec += RS) memcpy(At, Rec, KL);
          continue;
        }
        for (uint32_t K = 0; K < Count; ++K, At += KL) {
          const uint32_t R = First + K;
          TExprValue V = E[I]->Evaluate(Block.data() + (size_t)K * RS, R);
          std::string Key = T.KeyType == 'N' ? MdxNumericKey(V.N) : T.KeyType == 'D' ? MdxDateKey(V.N) : V.S;
          Key.resize(KL, ' ');
          memcpy(At, Key.data(), KL);
          if (T.KeyType != 'C') Vals[I][R - 1] = V.N;
        }
      }
    }
    for (size_t I = 0; I < Out.size(); ++I) {
      auto& B = Out[I];
      const TMdxTagInfo& T = B.Info;
      const size_t KL = T.KeyLength;
      const char* Keys = B.KeyData;
      const auto& V = Vals[I];
      auto KeyCmp = [&](uint32_t A, uint32_t C) {
        int R = T.KeyType == 'C' ? memcmp(Keys + A * KL, Keys + C * KL, KL) : V[A] < V[C] ? -1 : V[A] > V[C] ? 1 : 0;
        return T.Descending ? -R : R;
      };
      B.Recs.reserve(N);
      if (T.KeyType == 'C') {
        // Bytes every key shares decide nothing; the 12 after them, as big-endian
        // words, compare as the bytes do.
        size_t Common = N ? KL : 0;
        for (uint32_t K = 1; K < N && Common; ++K) {
          const char* Key = Keys + (size_t)K * KL;
          size_t C = 0;
          while (C < Common && Key[C] == Keys[C]) ++C;
          Common = C;
        }
        const size_t Rest = KL - Common;
        struct TItem {
          uint64_t A;
          uint32_t B, I;
        };
        std::unique_ptr<TItem[]> Items(new TItem[std::max<uint32_t>(N, 1)]);
        AdviseLargeBuffer(Items.get(), sizeof(TItem) * N);
        for (uint32_t K = 0; K < N; ++K) {
          uint8_t P[12] = {};
          memcpy(P, Keys + (size_t)K * KL + Common, std::min<size_t>(12, Rest));
          uint64_t A = 0;
          uint32_t C = 0;
          for (int J = 0; J < 8; ++J) A = (A << 8) | P[J];
          for (int J = 8; J < 12; ++J) C = (C << 8) | P[J];
          if (T.Descending) A = ~A, C = ~C;
          Items[K] = {A, C, K};
        }
        // A stable radix sort by the bytes that differ, least significant first,
        // keeps equal keys in record order.
        {
          std::unique_ptr<TItem[]> Spare(new TItem[std::max<uint32_t>(N, 1)]);
          AdviseLargeBuffer(Spare.get(), sizeof(TItem) * N);
          TItem* From = Items.get();
          TItem* To = Spare.get();
          auto Digit = [](const TItem& X, int Byte) {
            return Byte < 4 ? (X.B >> (8 * Byte)) & 0xFF : (uint32_t)(X.A >> (8 * (Byte - 4))) & 0xFF;
          };
          // Every pass's counts in one read: they do not depend on the order.
          const int Low = 12 - (int)std::min<size_t>(12, Rest);
          std::vector<std::array<uint32_t, 256>> Counts(12 - Low);
          for (uint32_t K = 0; K < N; ++K)
            for (int Byte = Low; Byte < 12; ++Byte) ++Counts[Byte - Low][Digit(From[K], Byte)];
          for (int Byte = Low; Byte < 12; ++Byte) {
            auto& Count = Counts[Byte - Low];
            if (N && Count[Digit(From[0], Byte)] == N) continue; // every key has this byte alike
            uint32_t At = 0;
            for (uint32_t& C : Count) At += std::exchange(C, At);
            for (uint32_t K = 0; K < N; ++K) To[Count[Digit(From[K], Byte)]++] = From[K];
            std::swap(From, To);
          }
          if (From != Items.get()) Items.swap(Spare);
        }
        // Keys longer than the 12 bytes sorted on: a run alike in those goes by the whole key.
        if (Rest > 12)
          for (uint32_t K = 0; K < N;) {
            uint32_t E = K + 1;
            while (E < N && Items[E].A == Items[K].A && Items[E].B == Items[K].B) ++E;
            if (E - K > 1)
              std::sort(Items.get() + K, Items.get() + E, [&](const TItem& X, const TItem& Y) {
                int R = KeyCmp(X.I, Y.I);
                return R != 0 ? R < 0 : X.I < Y.I;
              });
            K = E;
          }
        for (uint32_t K = 0; K < N; ++K) {
          // A unique tag keeps the first record of each key.
          if (T.Unique && K > 0 && Items[K - 1].A == Items[K].A && Items[K - 1].B == Items[K].B &&
              KeyCmp(Items[K - 1].I, Items[K].I) == 0)
            continue;
          B.Recs.push_back(Items[K].I + 1);
        }
      } else {
        std::vector<uint32_t> Order(N);
        for (uint32_t K = 0; K < N; ++K) Order[K] = K;
        std::sort(Order.begin(), Order.end(), [&](uint32_t A, uint32_t C) {
          int R = KeyCmp(A, C);
          return R != 0 ? R < 0 : A < C;
        });
        for (size_t K = 0; K < Order.size(); ++K) {
          if (T.Unique && K > 0 && KeyCmp(Order[K - 1], Order[K]) == 0) continue;
          B.Recs.push_back(Order[K] + 1);
        }
      }
    }
    return Out;
  }

  std::vector<TDbfTagDef> TagDefs() const {
    std::vector<TDbfTagDef> D;
    if (!UseMdx) return D;
    for (int I = 0; I < Mdx.TagCount(); ++I) {
      const auto& T = Mdx.Tag(I);
      D.push_back({T.Name, T.Expression, T.Descending, T.Unique, T.KeyType});
    }
    return D;
  }

  void SetIndexFlag(bool On) {
    uint8_t B = On ? 1 : 0;
    if (!fio::Seek(F, 28) || !fio::Write(F, &B, 1)) throw EDbfError("Cannot write " + Path);
    H.ProductionIndex = On;
  }

  // Replaces the production index with one holding Defs (none: the index goes).
  void RebuildIndex(const std::vector<TDbfTagDef>& Defs) {
    FlushPending();
    if (UseMdx && Mdx.IsOpen()) Mdx.SetBusy(true);
    if (Defs.empty()) {
      SetIndexFlag(false);
      Mdx.Close();
      UseMdx = false;
      Exprs.clear();
      if (Exists(MdxPath)) fio::Remove(MdxPath);
      return;
    }
    auto Tags = CollectKeys(Defs);
    Mdx.Close();
    UseMdx = false;
    std::string Image;
    RewriteFile(MdxPath,
                [&](fio::File& T) { TMdxFile::Build(T, BaseName(Path), H.LanguageDriver, Tags, false, &Image); });
    Tags.clear();
    if (!H.ProductionIndex) SetIndexFlag(true);
    Mdx.Open(MdxPath, ReadOnly, Exclusive, std::move(Image));
    UseMdx = true;
    CompileTags();
  }

  // An index left busy by a failure is rebuilt in place from the records.
  void RepairIndex(const std::vector<TDbfTagDef>& Defs) {
    auto Tags = CollectKeys(Defs);
    fio::File T;
    if (!fio::Open(T, MdxPath, fio::Access::ReadWrite)) throw EDbfError("Cannot repair " + MdxPath);
    try {
      // Written with the busy mark on: a torn rewrite is repaired again.
      TMdxFile::Build(T, BaseName(Path), H.LanguageDriver, Tags, true);
      if (!fio::Flush(T)) throw EDbfError("Cannot repair " + MdxPath);
      fio::Close(T);
    } catch (...) {
      fio::Close(T);
      throw;
    }
    Mdx.Open(MdxPath, ReadOnly);
    Mdx.SetBusy(false);
    CompileTags();
  }

  // Before an edit overwrites a record, its old bytes go to a journal beside the
  // table; a record torn by a failure is put back from it on the next open. The
  // journal stays open while the table is, its one entry made void after each
  // write by clearing its end mark, so an edit costs three writes and no file
  // made or removed. Every process that holds it open keeps a read lock on the
  // journal byte of the table; it is removed only when none does.
  std::string JournalPath() const { return Path + "-journal"; }
  fio::File Journal;
  std::string JournalText; // the entry being written
  std::string OldImage;    // the record an update replaces

  // The entry for record R's old image, built in Out (kept between edits, so
  // an edit allocates nothing for it).
  static void JournalEntry(uint32_t R, const std::string& Old, std::string& Out) {
    uint32_t N = (uint32_t)Old.size();
    Out.resize(16 + (size_t)N);
    char* P = Out.data();
    memcpy(P, "QXBI", 4);
    memcpy(P + 4, &R, 4);
    memcpy(P + 8, &N, 4);
    memcpy(P + 12, Old.data(), N);
    memcpy(P + 12 + N, "END!", 4);
  }

  // Puts back the record a complete entry holds and voids the entry. J is open
  // for reading and writing; the caller holds the update lock.
  void RestoreFromJournal(fio::File& J) {
    int64_t Size = fio::Size(J);
    std::string Rec(Size > 0 && Size < 70000 ? (size_t)Size : 0, '\0');
    bool Read = !Rec.empty() && fio::ReadAt(J, 0, Rec.data(), Rec.size());
    uint32_t R = 0, N = 0;
    if (Read && Rec.size() >= 16 && Rec.compare(0, 4, "QXBI") == 0) {
      memcpy(&R, Rec.data() + 4, 4);
      memcpy(&N, Rec.data() + 8, 4);
    }
    // An incomplete entry means the record was never touched.
    if (N != RecSize() || Rec.size() < 12 + (size_t)N + 4 || Rec.compare(12 + N, 4, "END!") != 0) return;
    if (R >= 1 && R <= H.RecordCount && (!fio::WriteAt(F, RecPos(R), Rec.data() + 12, N) || !fio::Flush(F)))
      throw EDbfError("Cannot restore a record of " + Path);
    static const char Void[4] = {};
    if (!fio::WriteAt(J, 12 + N, Void, 4)) throw EDbfError("Cannot write the journal of " + Path);
  }

  // Opens the journal for this table's edits (under the update lock): a complete
  // entry a process that died left there goes back first.
  void OpenJournal() {
    if (Journal.IsOpen()) return;
    if (!Exclusive && !TryLock(Fd(), F_RDLCK, kJournalByte, 1)) throw EDbfLockError("Table is busy: " + Path);
    fio::File J;
    bool Ok =
        fio::Open(J, JournalPath(), fio::Access::ReadWrite) || (errno == ENOENT && fio::Create(J, JournalPath(), true));
    if (!Ok) {
      if (!Exclusive) Unlock(Fd(), kJournalByte, 1);
      throw EDbfError("Cannot write the journal of " + Path);
    }
    RestoreFromJournal(J);
    Journal = std::move(J);
  }

  void WriteJournal(uint32_t R, const std::string& Old) {
    OpenJournal();
    JournalEntry(R, Old, JournalText);
    if (!fio::WriteAt(Journal, 0, JournalText.data(), JournalText.size()))
      throw EDbfError("Cannot write the journal of " + Path);
  }

  // The record is whole on disk: the entry no longer counts.
  void VoidJournal() {
    static const char Void[4] = {};
    if (!fio::WriteAt(Journal, 12 + (int64_t)RecSize(), Void, 4))
      throw EDbfError("Cannot write the journal of " + Path);
  }

  // At open and close (under the update lock): a complete entry goes back, and
  // the file goes when no other process holds it open.
  void RollBackJournal() {
    if (!Journal.IsOpen() && !Exists(JournalPath())) return;
    if (!Journal.IsOpen()) {
      fio::File J;
      if (!fio::Open(J, JournalPath(), fio::Access::ReadWrite)) throw EDbfError("Cannot read the journal of " + Path);
      RestoreFromJournal(J);
      fio::Close(J);
    } else {
      RestoreFromJournal(Journal);
    }
    bool Alone = Exclusive || TryLock(Fd(), F_WRLCK, kJournalByte, 1);
    if (Alone && !fio::Remove(JournalPath()) && errno != ENOENT)
      throw EDbfError("Cannot remove the journal of " + Path);
    if (Journal.IsOpen()) fio::Close(Journal);
    if (!Exclusive) Unlock(Fd(), kJournalByte, 1);
  }

  // ---- local transactions ---------------------------------------------------------------------
  // A transaction logs the before-image of every record it changes, and each
  // record it appends, in a log beside the table ("<table>.dbf-tx-..."), before
  // the table is touched. Commit removes the log; rollback, or the next open
  // after the owner died, puts the before-images back. The owner holds a lock
  // on its log for as long as it lives, which tells a live log from an orphan.
  struct TTxEntry {
    char Kind; // 'H' header (R = record count at the start, Data = commit mark), 'R' before-image, 'A' appended
    uint32_t R;
    std::string Data;
  };
  struct TTx {
    std::string LogPath;
    fio::File Log;
    uint32_t StartCount = 0;
    std::set<uint32_t> Imaged, Appended;
    std::set<uint32_t> Unlock;      // record locks to release when the transaction ends
    std::vector<uint32_t> Released; // memo blocks the transaction's edits freed
    bool Touched(uint32_t R) const { return Imaged.count(R) || Appended.count(R); }
  };
  std::unique_ptr<TTx> Tx;

  static std::string TxEntry(char Kind, uint32_t R, const std::string& Data) {
    std::string E(1, Kind);
    E.append(reinterpret_cast<const char*>(&R), 4);
    uint32_t N = (uint32_t)Data.size();
    E.append(reinterpret_cast<const char*>(&N), 4);
    E += Data;
    E += "END!";
    return E;
  }

  // The whole entries of a log; a torn last entry was never acted on.
  static std::vector<TTxEntry> ParseTxLog(const std::string& Bytes) {
    std::vector<TTxEntry> Out;
    size_t P = 0;
    while (P + 13 <= Bytes.size()) {
      TTxEntry E;
      E.Kind = Bytes[P];
      uint32_t N;
      memcpy(&E.R, Bytes.data() + P + 1, 4);
      memcpy(&N, Bytes.data() + P + 5, 4);
      if (!strchr("HRA", E.Kind) || (Out.empty() != (E.Kind == 'H')) || N > Bytes.size() - P - 13 ||
          Bytes.compare(P + 9 + N, 4, "END!") != 0)
        break;
      E.Data = Bytes.substr(P + 9, N);
      Out.push_back(std::move(E));
      P += 13 + (size_t)N;
    }
    return Out;
  }

  void TxWrite(char Kind, uint32_t R, const std::string& Data) {
    std::string E = TxEntry(Kind, R, Data);
    if (!fio::Write(Tx->Log, E.data(), E.size())) throw EDbfError("Cannot write the transaction log of " + Path);
  }

  // Keeps a record the transaction changes locked against other writers until it ends.
  void TxLock(uint32_t R) {
    if (!Tx || Exclusive || TableLock || Tx->Touched(R)) return;
    if (!RecordLocks.count(R)) {
      if (!WaitLock(Fd(), F_WRLCK, kLockBase + R, 1, 0)) throw EDbfLockError("Record locked by another user: " + Path);
      RecordLocks.insert(R);
      Tx->Unlock.insert(R);
    }
  }

  // Before Update writes record R (Old its bytes now, New what comes).
  void TxBeforeUpdate(uint32_t R, const std::string& Old, const std::string& New) {
    if (!Tx) return;
    if (Tx->Appended.count(R)) {
      TxWrite('A', R, New); // the appended record's newest image, to recognise it after a crash
    } else if (!Tx->Imaged.count(R)) {
      TxWrite('R', R, Old);
      Tx->Imaged.insert(R);
    }
  }

  void TxBeforeAppend(uint32_t R, const std::string& New) {
    if (!Tx) return;
    TxWrite('A', R, New);
    Tx->Appended.insert(R);
    if (!Exclusive && !TableLock && !RecordLocks.count(R) && TryLock(Fd(), F_WRLCK, kLockBase + R, 1)) {
      RecordLocks.insert(R);
      Tx->Unlock.insert(R);
    }
  }

  void ReleaseMemo(uint32_t Block) {
    if (Tx)
      Tx->Released.push_back(Block);
    else
      Dbt.Release(Block);
  }

  std::vector<uint32_t> MemoBlocks(const std::string& Rec) const {
    std::vector<uint32_t> B;
    for (const auto& F : H.Fields)
      if (F.Type == 'M' || F.Type == 'B' || F.Type == 'G')
        if (uint32_t N = MemoBlockOf(Rec.substr(1 + F.Offset, F.Size))) B.push_back(N);
    return B;
  }
  static uint32_t MemoBlockOf(const std::string& Raw);

  // Writes New over record R; with Keys the tags follow (the index must agree
  // with the records as they are now). Memo blocks only the old bytes used are freed.
  void RestoreRecord(uint32_t R, const std::string& New, bool Keys) {
    std::string Cur;
    ReadRaw(R, Cur);
    if (Cur == New) return;
    if (Keys && UseMdx)
      for (int I = 0; I < Mdx.TagCount(); ++I) {
        std::string A = Key(I, Cur.data(), R), B = Key(I, New.data(), R);
        if (A == B) continue;
        BeginIndexChange();
        bool Held = Mdx.Remove(I, A, R);
        Mdx.Insert(I, B, R);
        if (Held && Mdx.Tag(I).Unique) KeepUniqueKey(I, A, R);
      }
    WriteRaw(R, New);
    auto Keep = MemoBlocks(New);
    for (uint32_t B : MemoBlocks(Cur))
      if (std::find(Keep.begin(), Keep.end(), B) == Keep.end() && Dbt.IsOpen()) Dbt.Release(B);
  }

  // Undoes a logged transaction: records get their before-images back, records
  // it appended go (cut off when they end the table, else marked deleted).
  // Live: the appended records are known; otherwise a logged one counts only
  // while the record still holds one of its logged images.
  void UndoTransaction(const std::vector<TTxEntry>& Log, const std::set<uint32_t>* Live, bool Keys) {
    if (Log.empty()) return;
    FlushPending();
    uint32_t Start = Log[0].R;
    std::string Cur;
    for (auto It = Log.rbegin(); It != Log.rend(); ++It)
      if (It->Kind == 'R' && It->R >= 1 && It->R <= H.RecordCount && It->Data.size() == RecSize())
        RestoreRecord(It->R, It->Data, Keys);
    std::set<uint32_t> Ours;
    if (Live) {
      Ours = *Live;
    } else {
      for (const auto& E : Log) {
        if (E.Kind != 'A' || E.R <= Start || E.R > H.RecordCount || Ours.count(E.R)) continue;
        ReadRaw(E.R, Cur);
        if (Cur == E.Data) Ours.insert(E.R);
      }
    }
    uint32_t Cut = H.RecordCount;
    while (Cut > Start && Ours.count(Cut)) --Cut;
    for (uint32_t R = Cut + 1; R <= H.RecordCount; ++R) {
      ReadRaw(R, Cur);
      if (Keys && UseMdx)
        for (int I = 0; I < Mdx.TagCount(); ++I) {
          BeginIndexChange();
          std::string K = Key(I, Cur.data(), R);
          if (Mdx.Remove(I, K, R) && Mdx.Tag(I).Unique) KeepUniqueKey(I, K, R);
        }
      if (Dbt.IsOpen())
        for (uint32_t B : MemoBlocks(Cur)) Dbt.Release(B);
    }
    if (Cut < H.RecordCount) {
      H.RecordCount = Cut;
      // Cut first: until the end-of-file byte follows, the size alone tells the count.
      char Eof = 0x1A;
      if (!fio::Truncate(F, RecPos(Cut + 1)) || !fio::Seek(F, RecPos(Cut + 1)) || !fio::Write(F, &Eof, 1))
        throw EDbfError("Cannot write " + Path);
      WriteHeaderCount();
    }
    for (uint32_t R : Ours) {
      if (R > Cut) continue;
      ReadRaw(R, Cur);
      std::string Gone = Cur;
      Gone[0] = '*';
      RestoreRecord(R, Gone, Keys);
    }
    if (UseMdx && Keys) EndIndexChange();
  }

  static std::string ReadWhole(fio::File& L) {
    int64_t Size = fio::Size(L);
    std::string Bytes(Size > 0 ? (size_t)Size : 0, '\0');
    if (Size < 0 || !fio::Seek(L, 0) || (Size > 0 && !fio::ReadExact(L, Bytes.data(), Bytes.size())))
      throw EDbfError("Cannot read a transaction log");
    return Bytes;
  }

  // Logs left by owners that died: undone (or dropped, when their commit mark
  // says the transaction was committed).
  void RecoverTransactions() {
    std::string Dir = Folder(Path);
    std::string Name = Path.substr(Path.find_last_of('/') + 1) + "-tx-";
    std::vector<std::string> Logs;
    const auto Names = fio::FolderNames(Dir);
    for (const std::string& N : *Names)
      if (N.compare(0, Name.size(), Name) == 0) Logs.push_back(Dir + "/" + N);
    for (const auto& LogPath : Logs) {
      fio::File L;
      if (!fio::Open(L, LogPath, fio::Access::ReadWrite)) continue;
      if (!TryLock(L.Handle(), F_WRLCK, 0, 0)) continue; // its owner is alive
      auto Log = ParseTxLog(ReadWhole(L));
      bool Committed = !Log.empty() && !Log[0].Data.empty() && Exists(Log[0].Data);
      if (!Committed) UndoTransaction(Log, nullptr, true);
      FlushPending();
      if (UseMdx) Mdx.Flush();
      if (!fio::Remove(LogPath)) throw EDbfError("Cannot remove the transaction log " + LogPath);
    }
  }
};

TDbfTable::TDbfTable() : D(std::make_unique<TImpl>()) {}
TDbfTable::~TDbfTable() {
  try {
    Close();
  } catch (...) {}
}

void TDbfTable::Create(const std::string& PathIn, int Level, const std::vector<TDbfFieldDef>& FieldsIn, bool Replace,
                       const std::string& CodePageIn) {
  if (Level == 0) Level = 5;
  CheckFieldDefs(FieldsIn, Level);
  std::string Path = ResolveTableFile(PathIn);
  if (Exists(Path)) {
    if (!Replace) throw EDbfError("Table already exists: " + Path);
    fio::File Old;
    if (!fio::Open(Old, Path, fio::Access::ReadWrite)) throw EDbfError("Cannot open " + Path);
    bool Free = TryLock(Old.Handle(), F_WRLCK, kOpenByte, 1);
    fio::Close(Old);
    if (!Free) throw EDbfError("Table is in use: " + Path);
  }
  std::vector<TDbfFieldDef> Fields = FieldsIn;
  std::string Cp = CodePageIn.empty() ? LegacyCodePage() : CodePageIn;
  std::string Header = BuildHeader(Level, Fields, 0, LanguageDriverOfCodePage(Cp), false);
  std::string MemoPath = Sibling(Path, ".dbt"), MdxPath = Sibling(Path, ".mdx");
  if (HasMemo(Fields)) {
    TDbtFile::Create(MemoPath + ".new", Level > 3, BaseName(Path));
    if (!fio::Rename(MemoPath + ".new", MemoPath)) {
      fio::Remove(MemoPath + ".new");
      throw EDbfError("Cannot create " + MemoPath);
    }
  }
  RewriteFile(Path, [&](fio::File& T) {
    Header += '\x1A';
    if (!fio::Write(T, Header.data(), Header.size())) throw EDbfError("Cannot write " + Path);
  });
  if (Exists(MdxPath)) fio::Remove(MdxPath);
  if (!HasMemo(Fields) && Exists(MemoPath)) fio::Remove(MemoPath);
}

void TDbfTable::Open(const std::string& PathIn, bool Exclusive, bool ReadOnly) {
  Close();
  TImpl& T = *D;
  T.Path = ResolveTableFile(PathIn);
  if (!fio::Open(T.F, T.Path, ReadOnly ? fio::Access::Read : fio::Access::ReadWrite))
    throw EDbfError("Cannot open table " + T.Path + ": " + strerror(errno));
  T.Exclusive = Exclusive;
  T.ReadOnly = ReadOnly;
  try {
    short Mode = Exclusive && !ReadOnly ? F_WRLCK : F_RDLCK;
    if (!TryLock(T.Fd(), Mode, kOpenByte, 1))
      throw EDbfLockError(Exclusive ? "Table is in use by another user: " + T.Path
                                    : "Table is opened exclusively by another user: " + T.Path);
    int64_t Size = fio::Size(T.F);
    if (Size < 32) throw EDbfError("Not a dBASE table: " + T.Path);
    std::string Head(std::min<int64_t>(Size, 65535 + 32), '\0');
    if (!fio::Seek(T.F, 0) || !fio::ReadExact(T.F, Head.data(), Head.size()))
      throw EDbfError("Not a dBASE table: " + T.Path);
    T.H = ParseDbfHeader(Head, Size);
    T.StoredCount = T.H.RecordCount;
    uint32_t Checked = T.CheckedCount(T.H.RecordCount);
    T.H.Repaired = T.H.Repaired || Checked != T.H.RecordCount;
    T.H.RecordCount = Checked;
    T.CodePage = CodePageOfLanguageDriver(T.H.LanguageDriver);
    if (!ReadOnly && Exists(T.JournalPath())) {
      TImpl::TUpdate U(T);
      T.RollBackJournal();
    }
    if (HasMemo(T.H.Fields)) {
      T.MemoPath = Sibling(T.Path, ".dbt");
      T.Dbt.Open(T.MemoPath, ReadOnly, T.H.Version != 0x83);
    }
    T.MdxPath = Sibling(T.Path, ".mdx");
    if (T.H.ProductionIndex) {
      if (!Exists(T.MdxPath)) throw EDbfError("Production index missing: " + T.MdxPath);
      // The headers are read while no writer changes them; the busy mark then
      // tells of a writer that stopped half-way.
      TImpl::TUpdate U(T, false);
      T.Mdx.Open(T.MdxPath, ReadOnly, Exclusive || ReadOnly);
      T.UseMdx = true;
      if (T.Mdx.Busy() && !ReadOnly) {
        auto Defs = T.TagDefs();
        T.Mdx.Close();
        T.RepairIndex(Defs);
      }
      T.CompileTags();
    }
    if (!ReadOnly) {
      TImpl::TUpdate U(T);
      T.RecoverTransactions();
    }
  } catch (...) {
    T.Dbt.Close();
    T.Mdx.Close();
    T.UseMdx = false;
    fio::Close(T.F);
    throw;
  }
}

void TDbfTable::Close() {
  TImpl& T = *D;
  if (!T.F.IsOpen()) return;
  std::exception_ptr Failure;
  if (T.Tx) {
    // Work not committed does not outlive the table's use; should the rollback
    // fail, the log stays for the next open to undo.
    try {
      Rollback();
    } catch (...) { Failure = std::current_exception(); }
    if (T.Tx) fio::Close(T.Tx->Log);
    T.Tx.reset();
  }
  try {
    if (!T.ReadOnly && !T.Broken) {
      T.FlushPending();
      if (T.UseMdx) {
        T.Mdx.Flush();
        T.Mdx.SetBusy(false);
      }
    }
  } catch (...) { Failure = std::current_exception(); }
  if (T.Journal.IsOpen()) {
    // After a failed write the entry stays for the next open to put back.
    if (T.Broken) {
      fio::Close(T.Journal);
    } else {
      try {
        TImpl::TUpdate U(T);
        T.RollBackJournal();
      } catch (...) {
        fio::Close(T.Journal);
        if (!Failure) Failure = std::current_exception();
      }
    }
  }
  T.RecordLocks.clear();
  T.TableLock = false;
  T.Broken = false;
  T.HeaderDirty = false;
  T.Dbt.Close();
  T.Mdx.Close();
  T.UseMdx = false;
  T.Exprs.clear();
  T.TagPos.clear();
  T.Pending.clear();
  T.Map.Release();
  T.StoredCount = 0;
  fio::Close(T.F); // drops this description's locks
  if (Failure) std::rethrow_exception(Failure);
}

bool TDbfTable::Active() const { return D->F.IsOpen(); }
bool TDbfTable::Exclusive() const { return D->Exclusive; }
bool TDbfTable::ReadOnly() const { return D->ReadOnly; }
const std::string& TDbfTable::FileName() const { return D->Path; }
const TDbfHeader& TDbfTable::Header() const { return D->H; }
int TDbfTable::Level() const { return D->H.Level; }
const std::vector<TDbfFieldDef>& TDbfTable::Fields() const { return D->H.Fields; }
const std::string& TDbfTable::CodePage() const { return D->CodePage; }
size_t TDbfTable::RecordSize() const { return D->H.RecordSize; }

uint32_t TDbfTable::RecordCount() {
  if (!D->F.IsOpen()) return 0;
  if (D->Pending.empty()) D->ReadCount();
  return D->H.RecordCount;
}

int TDbfTable::FieldIndex(const std::string& Name) const {
  for (size_t I = 0; I < D->H.Fields.size(); ++I)
    if (SameText(D->H.Fields[I].Name, Name)) return (int)I;
  return -1;
}

std::string TDbfTable::BlankRecord() const { return std::string(D->H.RecordSize, ' '); }

void TDbfTable::ReadRecord(uint32_t RecNo, std::string& Buffer) {
  if (RecNo > D->H.RecordCount && D->Pending.empty()) D->ReadCount();
  D->ReadRaw(RecNo, Buffer);
}

void TDbfTable::ReadRecords(uint32_t First, uint32_t Count, std::string& Buffer) {
  TImpl& T = *D;
  uint64_t Last = (uint64_t)First + Count - 1;
  if (Last > T.H.RecordCount && T.Pending.empty()) T.ReadCount();
  if (!Count || First < 1 || Last > T.H.RecordCount) throw EDbfError("Record number out of range");
  Buffer.resize((size_t)Count * T.RecSize());
  if (!T.Pending.empty()) {
    // Buffered appends answer record by record.
    std::string One;
    for (uint32_t I = 0; I < Count; ++I) {
      T.ReadRaw(First + I, One);
      memcpy(Buffer.data() + (size_t)I * T.RecSize(), One.data(), T.RecSize());
    }
    return;
  }
  T.ReadAt(T.RecPos(First), Buffer.data(), Buffer.size());
}

void TDbfTable::Refresh() {
  if (!D->F.IsOpen()) return;
  TImpl::TUpdate U(*D);
}

// ---- field values ---------------------------------------------------------------------------------

namespace {
// Plain ASCII reads the same in every code page the driver writes.
bool IsAscii(const std::string& S) {
  for (unsigned char C : S)
    if (C >= 0x80) return false;
  return true;
}

std::string Trimmed(const std::string& S) {
  size_t B = S.find_first_not_of(' '), E = S.find_last_not_of(' ');
  return B == std::string::npos ? "" : S.substr(B, E - B + 1);
}

uint32_t MemoBlock(const std::string& Raw) {
  std::string T = Trimmed(Raw);
  if (T.empty()) return 0;
  for (char C : T)
    if (!isdigit((unsigned char)C)) return 0;
  return (uint32_t)std::strtoul(T.c_str(), nullptr, 10);
}
} // namespace

uint32_t TDbfTable::TImpl::MemoBlockOf(const std::string& Raw) { return MemoBlock(Raw); }

std::string TDbfTable::GetBlob(const std::string& Buf, int Field) {
  const auto& F = D->H.Fields.at(Field);
  uint32_t Block = MemoBlock(Buf.substr(1 + F.Offset, F.Size));
  if (!Block || !D->Dbt.IsOpen()) return {};
  return D->Dbt.Read(Block);
}

void TDbfTable::SetBlob(std::string& Buf, int Field, const std::string& Bytes) {
  const auto& F = D->H.Fields.at(Field);
  D->CheckWritable();
  uint32_t Block = D->Dbt.Write(Bytes);
  char Text[16];
  if (Block)
    snprintf(Text, sizeof Text, "%10u", Block);
  else
    memset(Text, ' ', 10);
  Buf.replace(1 + F.Offset, F.Size, Text, F.Size);
}

std::string TDbfTable::GetFieldText(const std::string& Buf, int Field) {
  const auto& F = D->H.Fields.at(Field);
  std::string Raw = Buf.substr(1 + F.Offset, F.Size);
  switch (F.Type) {
    case 'C': {
      size_t E = Raw.find_last_not_of(' ');
      Raw.resize(E == std::string::npos ? 0 : E + 1);
      size_t Nul = Raw.find('\0');
      if (Nul != std::string::npos) Raw.resize(Nul);
      return IsAscii(Raw) ? Raw : ToUtf8(Raw, D->CodePage);
    }
    case 'N':
    case 'F':
    case 'D': return Trimmed(Raw);
    case 'L': return strchr("TtYy", Raw[0]) && Raw[0] ? "T" : strchr("FfNn", Raw[0]) && Raw[0] ? "F" : "";
    case 'M': return ToUtf8(GetBlob(Buf, Field), D->CodePage);
    default: return GetBlob(Buf, Field);
  }
}

void TDbfTable::SetFieldText(std::string& Buf, int Field, const std::string& Text) {
  const auto& F = D->H.Fields.at(Field);
  std::string Out;
  switch (F.Type) {
    case 'C': {
      Out = IsAscii(Text) ? Text : FromUtf8(Text, D->CodePage);
      if ((int)Out.size() > F.Size) {
        // Cut whole characters until the bytes fit.
        std::string U = Text;
        while (!U.empty() && (int)Out.size() > F.Size) {
          U.resize(Utf8SafeLength(U, U.size() - 1));
          Out = FromUtf8(U, D->CodePage);
        }
      }
      Out.resize(F.Size, ' ');
      break;
    }
    case 'N':
    case 'F': {
      std::string T = Trimmed(Text);
      if (T.empty()) {
        Out.assign(F.Size, ' ');
        break;
      }
      char* End = nullptr;
      double V = strtod(T.c_str(), &End);
      if (End == T.c_str() || *End || !std::isfinite(V))
        throw EDbfError("\"" + T + "\" is not a number for field " + F.Name);
      Out.assign(F.Size, ' ');
      if (WriteStoredNumber(V, F.Size, F.Decimals, Out.data())) break;
      char Num[64];
      snprintf(Num, sizeof Num, "%*.*f", F.Size, F.Decimals, RoundHalfAway(V, F.Decimals));
      Out = Num;
      if ((int)Out.size() > F.Size) throw EDbfError("Value " + T + " does not fit field " + F.Name);
      break;
    }
    case 'D': {
      std::string T = Trimmed(Text);
      if (T.empty()) {
        Out.assign(8, ' ');
        break;
      }
      if (DateToJulian(T) == 0 || T.size() != 8 || JulianToDate(DateToJulian(T)) != T)
        throw EDbfError("\"" + T + "\" is not a date (YYYYMMDD) for field " + F.Name);
      Out = T;
      break;
    }
    case 'L': {
      std::string T = Upper(Trimmed(Text));
      if (T.empty() || T == "?")
        Out = " ";
      else if (T == "T" || T == "Y" || T == ".T." || T == "1")
        Out = "T";
      else if (T == "F" || T == "N" || T == ".F." || T == "0")
        Out = "F";
      else
        throw EDbfError("\"" + Text + "\" is not a logical value for field " + F.Name);
      break;
    }
    case 'M': SetBlob(Buf, Field, FromUtf8(Text, D->CodePage)); return;
    default: SetBlob(Buf, Field, Text); return;
  }
  Buf.replace(1 + F.Offset, F.Size, Out);
}

// ---- changes ------------------------------------------------------------------------------------

uint32_t TDbfTable::Append(const std::string& Buf) {
  return D->Guarded([&]() {
    TImpl& T = *D;
    T.CheckWritable();
    if (Buf.size() != T.RecSize()) throw EDbfError("Record buffer has the wrong size");
    TImpl::TUpdate U(T);
    uint32_t R = T.H.RecordCount + 1;
    T.TxBeforeAppend(R, Buf);
    T.BeginIndexChange();
    if (T.Exclusive) {
      if (T.Pending.empty()) T.PendingFirst = R;
      T.Pending += Buf;
      T.H.RecordCount = R;
      T.HeaderDirty = true;
      if (T.Pending.size() >= kAppendBuffer) T.FlushPending();
    } else {
      std::string Out = Buf + '\x1A';
      if (!fio::WriteAt(T.F, T.RecPos(R), Out.data(), Out.size())) throw EDbfError("Cannot write " + T.Path);
      T.H.RecordCount = R;
      T.WriteHeaderCount();
    }
    if (T.UseMdx)
      for (int I = 0; I < T.Mdx.TagCount(); ++I) T.Mdx.Insert(I, T.Key(I, Buf.data(), R), R);
    if (!T.Exclusive) T.EndIndexChange();
    return R;
  });
}

void TDbfTable::Update(uint32_t R, const std::string& Buf, const std::string* Was) {
  D->TxLock(R);
  return D->Guarded([&]() {
    TImpl& T = *D;
    T.CheckWritable();
    if (Buf.size() != T.RecSize()) throw EDbfError("Record buffer has the wrong size");
    TImpl::TUpdate U(T, T.UseMdx || R > T.H.RecordCount);
    // The caller's copy of the old bytes serves as it is in exclusive use.
    const std::string* OldBytes = Was;
    if (!Was || !T.Exclusive || Was->size() != T.RecSize() || R < 1 || R > T.H.RecordCount) {
      T.ReadRaw(R, T.OldImage);
      OldBytes = &T.OldImage;
    }
    const std::string& Old = *OldBytes;
    std::vector<std::pair<std::string, std::string>> Keys;
    if (T.UseMdx)
      for (int I = 0; I < T.Mdx.TagCount(); ++I) Keys.push_back({T.Key(I, Old.data(), R), T.Key(I, Buf.data(), R)});
    bool KeysChange = false;
    for (auto& K : Keys) KeysChange = KeysChange || K.first != K.second;
    if (KeysChange) T.BeginIndexChange();
    if (!T.Tx && T.PendingHolds(R)) {
      // A record appended in exclusive use and not yet written changes where it
      // waits: it reaches the file whole, with the records appended around it.
      memcpy(T.Pending.data() + (size_t)(R - T.PendingFirst) * T.RecSize(), Buf.data(), T.RecSize());
    } else {
      T.FlushPending();
      T.TxBeforeUpdate(R, Old, Buf);
      T.WriteJournal(R, Old);
      T.WriteRaw(R, Buf);
      T.VoidJournal();
    }
    for (size_t I = 0; I < Keys.size(); ++I) {
      if (Keys[I].first == Keys[I].second) continue;
      bool Held = T.Mdx.Remove((int)I, Keys[I].first, R);
      T.Mdx.Insert((int)I, Keys[I].second, R);
      if (Held && T.Mdx.Tag((int)I).Unique) T.KeepUniqueKey((int)I, Keys[I].first, R);
    }
    if (KeysChange && !T.Exclusive) T.EndIndexChange();
    // Memo blocks the record no longer points at may be reused.
    for (size_t I = 0; I < T.H.Fields.size(); ++I) {
      const auto& F = T.H.Fields[I];
      if (F.Type != 'M' && F.Type != 'B' && F.Type != 'G') continue;
      uint32_t Was = MemoBlock(Old.substr(1 + F.Offset, F.Size)), Now = MemoBlock(Buf.substr(1 + F.Offset, F.Size));
      if (Was && Was != Now) T.ReleaseMemo(Was);
    }
  });
}

void TDbfTable::Delete(uint32_t R) {
  D->TxLock(R);
  std::string Buf;
  TImpl::TUpdate U(*D);
  D->ReadRaw(R, Buf);
  if (Buf[0] == '*') return;
  Buf[0] = '*';
  Update(R, Buf);
}

void TDbfTable::Recall(uint32_t R) {
  D->TxLock(R);
  std::string Buf;
  TImpl::TUpdate U(*D);
  D->ReadRaw(R, Buf);
  if (Buf[0] != '*') return;
  Buf[0] = ' ';
  Update(R, Buf);
}

void TDbfTable::Flush() {
  return D->Guarded([&]() {
    TImpl& T = *D;
    if (!T.F.IsOpen() || T.ReadOnly) return;
    T.FlushPending();
    if (T.UseMdx) {
      T.Mdx.Flush();
      T.Mdx.SetBusy(false);
    }
  });
}

// ---- transactions -------------------------------------------------------------------------------

void TDbfTable::StartTransaction(const std::string& CommitMark) {
  TImpl& T = *D;
  T.CheckWritable();
  if (T.Broken) throw EDbfError("Table must be reopened after a failed write: " + T.Path);
  if (T.Tx) throw EDbfError("A transaction is already active on " + T.Path);
  auto Tx = std::make_unique<TImpl::TTx>();
  TImpl::TUpdate U(T);
  T.FlushPending();
  Tx->StartCount = T.H.RecordCount;
  std::string Name = T.Path.substr(T.Path.find_last_of('/') + 1) + "-tx-";
  if (!fio::MakeTemp(Folder(T.Path), Name, Tx->Log, Tx->LogPath))
    throw EDbfError("Cannot create the transaction log of " + T.Path);
  std::string Head = TImpl::TxEntry('H', Tx->StartCount, CommitMark);
  if (!TryLock(Tx->Log.Handle(), F_WRLCK, 0, 0) || !fio::Write(Tx->Log, Head.data(), Head.size())) {
    fio::Close(Tx->Log);
    fio::Remove(Tx->LogPath);
    throw EDbfError("Cannot write the transaction log of " + T.Path);
  }
  T.Tx = std::move(Tx);
}

bool TDbfTable::InTransaction() const { return D->Tx != nullptr; }

void TDbfTable::PrepareCommit() {
  if (!D->Tx) throw EDbfError("No transaction is active on " + D->Path);
  Flush();
}

void TDbfTable::Commit() {
  TImpl& T = *D;
  PrepareCommit();
  // Removing the log is the moment of commit.
  if (!fio::Remove(T.Tx->LogPath)) throw EDbfError("Cannot commit the transaction on " + T.Path);
  fio::Close(T.Tx->Log);
  auto Tx = std::move(T.Tx);
  for (uint32_t B : Tx->Released)
    if (T.Dbt.IsOpen()) T.Dbt.Release(B);
  for (uint32_t R : Tx->Unlock) UnlockRecord(R);
}

void TDbfTable::Rollback() {
  TImpl& T = *D;
  if (!T.Tx) throw EDbfError("No transaction is active on " + T.Path);
  // After a failed write the index cannot be trusted: the records go back and
  // the index is built anew.
  bool Keys = !T.Broken;
  T.Broken = false;
  D->Guarded([&]() {
    TImpl::TUpdate U(T);
    auto Log = TImpl::ParseTxLog(TImpl::ReadWhole(T.Tx->Log));
    if (Log.empty()) Log.push_back({'H', T.Tx->StartCount, {}});
    std::set<uint32_t> Blocks;
    for (const auto& E : Log)
      if (E.Kind == 'R' && E.Data.size() == T.RecSize())
        for (uint32_t B : T.MemoBlocks(E.Data)) Blocks.insert(B);
    auto Tx = std::move(T.Tx); // the undo itself is not logged
    try {
      T.UndoTransaction(Log, &Tx->Appended, Keys);
      T.FlushPending();
      if (!Keys && T.UseMdx) {
        auto Defs = T.TagDefs();
        T.Mdx.Close();
        T.RepairIndex(Defs);
      } else if (T.UseMdx) {
        T.Mdx.Flush();
        T.Mdx.SetBusy(false);
      }
      if (!fio::Remove(Tx->LogPath)) throw EDbfError("Cannot remove the transaction log of " + T.Path);
    } catch (...) {
      T.Tx = std::move(Tx);
      throw;
    }
    fio::Close(Tx->Log);
    // Blocks freed inside the transaction are free now unless a record got them back.
    for (uint32_t B : Tx->Released)
      if (!Blocks.count(B) && T.Dbt.IsOpen()) T.Dbt.Release(B);
    for (uint32_t R : Tx->Unlock) UnlockRecord(R);
  });
}

// ---- tags ---------------------------------------------------------------------------------------

std::vector<TDbfTagDef> TDbfTable::Tags() const { return D->TagDefs(); }

const std::string& TDbfTable::TagExpression(int Tag) const { return D->Mdx.Tag(Tag).Expression; }

int TDbfTable::TagIndex(const std::string& Name) const {
  if (!D->UseMdx) return -1;
  for (int I = 0; I < D->Mdx.TagCount(); ++I)
    if (SameText(D->Mdx.Tag(I).Name, Name)) return I;
  return -1;
}

void TDbfTable::AddIndex(const TDbfTagDef& Tag) {
  D->CheckExclusive();
  return D->Guarded([&]() {
    if (Tag.Name.empty() || Tag.Name.size() > 10) throw EDbfError("Invalid tag name \"" + Tag.Name + "\"");
    auto Defs = D->TagDefs();
    int Existing = TagIndex(Tag.Name);
    if (Existing >= 0)
      Defs[Existing] = Tag;
    else if (Defs.size() >= (size_t)TMdxFile::MaxTags)
      throw EDbfError("Too many tags in the production index");
    else
      Defs.push_back(Tag);
    D->RebuildIndex(Defs);
  });
}

void TDbfTable::DeleteIndex(const std::string& Name) {
  D->CheckExclusive();
  return D->Guarded([&]() {
    int I = TagIndex(Name);
    if (I < 0) throw EDbfError("Index not found: " + Name);
    auto Defs = D->TagDefs();
    Defs.erase(Defs.begin() + I);
    D->RebuildIndex(Defs);
  });
}

void TDbfTable::Reindex() {
  D->CheckExclusive();
  return D->Guarded([&]() { D->RebuildIndex(D->TagDefs()); });
}

uint32_t TDbfTable::TagFirst(int Tag) {
  return D->TagMove(Tag, [&] { return D->Mdx.First(Tag); });
}
uint32_t TDbfTable::TagLast(int Tag) {
  return D->TagMove(Tag, [&] { return D->Mdx.Last(Tag); });
}
uint32_t TDbfTable::TagNext(int Tag) { return D->TagStep(Tag, true); }
uint32_t TDbfTable::TagPrior(int Tag) { return D->TagStep(Tag, false); }
std::string TDbfTable::TagCurrentKey(int Tag) { return D->TagKey(Tag); }

void TDbfTable::Records(int Tag, bool SkipDeleted, std::vector<uint32_t>& Out) {
  TImpl& T = *D;
  Out.clear();
  const uint32_t N = RecordCount();
  if (Tag >= 0) {
    T.IndexRead([&] {
      Out.clear();
      T.Mdx.Records(Tag, Out);
      return true;
    });
  } else if (!SkipDeleted) {
    Out.resize(N);
    for (uint32_t R = 1; R <= N; ++R) Out[R - 1] = R;
  }
  if (!SkipDeleted) return;
  // The deletion marks are read in natural order, a block of records at a time.
  const size_t Size = T.RecSize();
  const uint32_t Block = (uint32_t)std::max<size_t>(1, 65536 / Size);
  std::vector<bool> Deleted(Tag >= 0 ? N + 1 : 0);
  std::string Raw;
  for (uint32_t R = 1; R <= N; R += Block) {
    const uint32_t K = std::min(Block, N - R + 1);
    ReadRecords(R, K, Raw);
    for (uint32_t I = 0; I < K; ++I) {
      bool Gone = Raw[(size_t)I * Size] == '*';
      if (Tag >= 0)
        Deleted[R + I] = Gone;
      else if (!Gone)
        Out.push_back(R + I);
    }
  }
  if (Tag < 0) return;
  std::erase_if(Out, [&](uint32_t R) {
    if (R <= N) return (bool)Deleted[R];
    // Appended by another process since the count was read.
    ReadRecord(R, Raw);
    return IsDeleted(Raw);
  });
}

std::string TDbfTable::KeyOf(int Tag, const std::string& Buf, uint32_t R) { return D->Key(Tag, Buf.data(), R); }

std::string TDbfTable::SearchKey(int Tag, const std::string& Text, bool& Partial) {
  const TMdxTagInfo& T = D->Mdx.Tag(Tag);
  Partial = false;
  if (T.KeyType == 'N') {
    char* End = nullptr;
    double V = strtod(Text.c_str(), &End);
    if (End == Text.c_str()) throw EDbfError("\"" + Text + "\" is not a number");
    return MdxNumericKey(V);
  }
  if (T.KeyType == 'D') {
    long J = DateToJulian(Trimmed(Text));
    if (!J && !Trimmed(Text).empty()) throw EDbfError("\"" + Text + "\" is not a date (YYYYMMDD)");
    return MdxDateKey((double)J);
  }
  std::string K = IsAscii(Text) ? Text : FromUtf8(Text, D->CodePage);
  if ((int)K.size() > T.KeyLength) K.resize(T.KeyLength);
  Partial = (int)K.size() < T.KeyLength;
  return K;
}

bool TDbfTable::TagSeek(int Tag, const std::string& Text, uint32_t& RecNo) {
  TImpl& T = *D;
  bool Partial;
  std::string K = SearchKey(Tag, Text, Partial);
  size_t Len = Partial ? K.size() : (size_t)T.Mdx.Tag(Tag).KeyLength;
  RecNo = T.TagMove(Tag, [&] { return T.Mdx.Seek(Tag, K, Len); });
  return RecNo && T.Mdx.CompareCurrent(Tag, K, Len) == 0;
}

bool TDbfTable::TagCurrentMatches(int Tag, const std::string& Text) {
  bool Partial;
  std::string K = SearchKey(Tag, Text, Partial);
  std::string Cur = D->TagKey(Tag);
  if (Cur.empty()) return false;
  size_t Len = Partial ? K.size() : (size_t)D->Mdx.Tag(Tag).KeyLength;
  return D->Mdx.CompareKeys(Tag, Cur, K, Len) == 0;
}

int TDbfTable::CompareKeys(int Tag, const std::string& A, const std::string& B, size_t Length) const {
  return D->Mdx.CompareKeys(Tag, A, B, Length);
}

// ---- locks --------------------------------------------------------------------------------------

bool TDbfTable::LockRecord(uint32_t R, int TimeOutMs) {
  TImpl& T = *D;
  if (!T.F.IsOpen()) return false;
  if (T.Exclusive || T.TableLock || T.RecordLocks.count(R)) return true;
  short Type = T.ReadOnly ? F_RDLCK : F_WRLCK;
  if (!WaitLock(T.Fd(), Type, kLockBase + R, 1, TimeOutMs)) return false;
  T.RecordLocks.insert(R);
  return true;
}

void TDbfTable::UnlockRecord(uint32_t R) {
  TImpl& T = *D;
  if (T.Tx && T.Tx->Touched(R)) {
    T.Tx->Unlock.insert(R); // changed records stay locked until the transaction ends
    return;
  }
  if (!T.RecordLocks.erase(R)) return;
  Unlock(T.Fd(), kLockBase + R, 1);
}

bool TDbfTable::LockTable(int TimeOutMs) {
  TImpl& T = *D;
  if (!T.F.IsOpen()) return false;
  if (T.Exclusive || T.TableLock) return true;
  short Type = T.ReadOnly ? F_RDLCK : F_WRLCK;
  // Our own record locks lie inside the range: release them first, as the table lock covers them.
  for (uint32_t R : T.RecordLocks) Unlock(T.Fd(), kLockBase + R, 1);
  if (!WaitLock(T.Fd(), Type, kLockBase + 1, kTableLockLength, TimeOutMs)) {
    for (uint32_t R : T.RecordLocks) TryLock(T.Fd(), Type, kLockBase + R, 1);
    return false;
  }
  T.RecordLocks.clear();
  T.TableLock = true;
  return true;
}

void TDbfTable::UnlockTable() {
  TImpl& T = *D;
  if (!T.TableLock) return;
  Unlock(T.Fd(), kLockBase + 1, kTableLockLength);
  T.TableLock = false;
  if (!T.Tx || T.Exclusive) return;
  // What the transaction changed stays locked until it ends.
  for (uint32_t R : T.Tx->Imaged)
    if (TryLock(T.Fd(), F_WRLCK, kLockBase + R, 1)) T.RecordLocks.insert(R), T.Tx->Unlock.insert(R);
  for (uint32_t R : T.Tx->Appended)
    if (TryLock(T.Fd(), F_WRLCK, kLockBase + R, 1)) T.RecordLocks.insert(R), T.Tx->Unlock.insert(R);
}

bool TDbfTable::TableLocked() const { return D->TableLock; }

std::vector<uint32_t> TDbfTable::LockedRecords() const { return {D->RecordLocks.begin(), D->RecordLocks.end()}; }
bool TDbfTable::RecordLocked(uint32_t RecNo) const { return D->RecordLocks.count(RecNo) != 0; }

// ---- table operations ---------------------------------------------------------------------------

void TDbfTable::Pack() {
  D->CheckExclusive();
  return D->Guarded([&]() {
    TImpl& T = *D;
    T.FlushPending();
    auto Defs = T.TagDefs();
    if (T.UseMdx) {
      T.Mdx.Flush();
      T.Mdx.SetBusy(true); // stays set on the old index should the new one not arrive
    }
    std::vector<TDbfFieldDef> Fields = T.H.Fields;
    uint32_t Kept = 0;
    RewriteFile(T.Path, [&](fio::File& Out) {
      std::string Head(T.H.HeaderSize, '\0');
      if (!fio::Seek(T.F, 0) || !fio::ReadExact(T.F, Head.data(), Head.size()))
        throw EDbfError("Cannot read " + T.Path);
      if (!fio::Write(Out, Head.data(), Head.size())) throw EDbfError("Cannot write " + T.Path);
      std::string Buf, Chunk;
      for (uint32_t R = 1; R <= T.H.RecordCount; ++R) {
        T.ReadRaw(R, Buf);
        if (Buf[0] == '*') continue;
        Chunk += Buf;
        ++Kept;
        if (Chunk.size() >= kAppendBuffer) {
          if (!fio::Write(Out, Chunk.data(), Chunk.size())) throw EDbfError("Cannot write " + T.Path);
          Chunk.clear();
        }
      }
      Chunk += '\x1A';
      if (!fio::Write(Out, Chunk.data(), Chunk.size())) throw EDbfError("Cannot write " + T.Path);
      uint8_t B[7];
      StampDate(B);
      Put32(B + 3, Kept);
      if (!fio::Seek(Out, 1) || !fio::Write(Out, B, 7)) throw EDbfError("Cannot write " + T.Path);
    });
    std::string Path = T.Path;
    bool Excl = T.Exclusive;
    // Reopen the new file; the index follows it.
    T.Mdx.Close();
    T.UseMdx = false;
    Close();
    Open(Path, Excl, false);
    if (!Defs.empty()) D->RebuildIndex(Defs);
  });
}

void TDbfTable::Zap() {
  D->CheckExclusive();
  return D->Guarded([&]() {
    TImpl& T = *D;
    T.FlushPending();
    auto Defs = T.TagDefs();
    if (T.UseMdx) {
      T.Mdx.Flush();
      T.Mdx.SetBusy(true);
    }
    RewriteFile(T.Path, [&](fio::File& Out) {
      std::string Head(T.H.HeaderSize, '\0');
      if (!fio::Seek(T.F, 0) || !fio::ReadExact(T.F, Head.data(), Head.size()))
        throw EDbfError("Cannot read " + T.Path);
      uint8_t* B = reinterpret_cast<uint8_t*>(Head.data());
      StampDate(B + 1);
      Put32(B + 4, 0);
      Head += '\x1A';
      if (!fio::Write(Out, Head.data(), Head.size())) throw EDbfError("Cannot write " + T.Path);
    });
    if (T.Dbt.IsOpen()) {
      bool Db4 = T.Dbt.Dbase4();
      T.Dbt.Close();
      std::string New = T.MemoPath + ".new";
      TDbtFile::Create(New, Db4, BaseName(T.Path));
      if (!fio::Rename(New, T.MemoPath)) throw EDbfError("Cannot replace " + T.MemoPath);
    }
    std::string Path = T.Path;
    T.Mdx.Close();
    T.UseMdx = false;
    Close();
    Open(Path, true, false);
    if (!Defs.empty()) D->RebuildIndex(Defs);
  });
}

void TDbfTable::Restructure(const std::vector<TDbfFieldDef>& FieldsIn, const std::vector<std::string>& OldNames,
                            int Level) {
  D->CheckExclusive();
  return D->Guarded([&]() {
    TImpl& T = *D;
    T.FlushPending();
    std::vector<TDbfFieldDef> Fields = FieldsIn;
    // Source field per new field.
    std::vector<int> From(Fields.size(), -1);
    for (size_t I = 0; I < Fields.size(); ++I) {
      std::string Name = I < OldNames.size() && !OldNames[I].empty() ? OldNames[I] : Fields[I].Name;
      From[I] = FieldIndex(Name);
    }
    // The level never drops; a field added or changed to memo needs 4, to binary 5.
    Level = std::max(Level, T.H.Level);
    for (size_t I = 0; I < Fields.size(); ++I) {
      const auto& F = Fields[I];
      bool Changed = From[I] < 0 || T.H.Fields[From[I]].Type != F.Type;
      if (Changed && F.Type == 'M') Level = std::max(Level, 4);
      if (Changed && (F.Type == 'B' || F.Type == 'G')) Level = std::max(Level, 5);
      if (F.Type == 'F') Level = std::max(Level, 4);
    }
    CheckFieldDefs(Fields, Level);
    uint8_t Lang = T.H.LanguageDriver ? T.H.LanguageDriver : LanguageDriverOfCodePage(T.CodePage);
    // The new file names no index: the tags are rebuilt for it once it is in place.
    std::string Header = BuildHeader(Level, Fields, T.H.RecordCount, Lang, false);
    bool NewMemo = HasMemo(Fields);
    bool Db4 = Level > 3;
    bool SameMemoFile = T.Dbt.IsOpen() && T.Dbt.Dbase4() == Db4;
    std::string MemoPath = Sibling(T.Path, ".dbt");
    TDbtFile NewDbt;
    std::string NewDbtPath = MemoPath + ".new";
    if (NewMemo && !SameMemoFile) {
      TDbtFile::Create(NewDbtPath, Db4, BaseName(T.Path));
      NewDbt.Open(NewDbtPath, false, Db4);
    }
    auto Defs = T.TagDefs();
    if (T.UseMdx) {
      T.Mdx.Flush();
      T.Mdx.SetBusy(true);
    }
    // Records are converted through a scratch table object bound to the new layout.
    TDbfTable Scratch;
    Scratch.D->H = ParseDbfHeader(Header, Header.size());
    Scratch.D->CodePage = T.CodePage;
    try {
      RewriteFile(T.Path, [&](fio::File& Out) {
        if (!fio::Write(Out, Header.data(), Header.size())) throw EDbfError("Cannot write " + T.Path);
        std::string Buf, Chunk;
        for (uint32_t R = 1; R <= T.H.RecordCount; ++R) {
          T.ReadRaw(R, Buf);
          std::string New(Scratch.D->H.RecordSize, ' ');
          New[0] = Buf[0];
          for (size_t I = 0; I < Fields.size(); ++I) {
            if (From[I] < 0) continue;
            const auto& OldF = T.H.Fields[From[I]];
            const auto& NewF = Scratch.D->H.Fields[I];
            bool OldBlob = strchr("MBG", OldF.Type), NewBlob = strchr("MBG", NewF.Type);
            if (OldBlob && NewBlob && SameMemoFile) {
              New.replace(1 + NewF.Offset, 10, Buf.substr(1 + OldF.Offset, 10));
            } else if (OldBlob && NewBlob) {
              uint32_t B = NewDbt.Write(GetBlob(Buf, From[I]));
              char Txt[16];
              if (B)
                snprintf(Txt, sizeof Txt, "%10u", B);
              else
                memset(Txt, ' ', 10);
              New.replace(1 + NewF.Offset, 10, Txt, 10);
            } else if (!OldBlob && !NewBlob) {
              std::string V = GetFieldText(Buf, From[I]);
              try {
                Scratch.SetFieldText(New, (int)I, V);
              } catch (const EDbfError&) {
                // A value the new type cannot hold becomes blank.
              }
            }
          }
          Chunk += New;
          if (Chunk.size() >= kAppendBuffer) {
            if (!fio::Write(Out, Chunk.data(), Chunk.size())) throw EDbfError("Cannot write " + T.Path);
            Chunk.clear();
          }
        }
        Chunk += '\x1A';
        if (!fio::Write(Out, Chunk.data(), Chunk.size())) throw EDbfError("Cannot write " + T.Path);
        if (NewMemo && !SameMemoFile) {
          NewDbt.Close();
          if (!fio::Rename(NewDbtPath, MemoPath)) throw EDbfError("Cannot replace " + MemoPath);
        }
      });
    } catch (...) {
      NewDbt.Close();
      fio::Remove(NewDbtPath);
      throw;
    }
    std::string Path = T.Path;
    T.Mdx.Close();
    T.UseMdx = false;
    Close();
    Open(Path, true, false);
    // Tags whose expression no longer fits the fields are dropped.
    std::vector<TDbfTagDef> Keep;
    for (const auto& Def : Defs) {
      try {
        TDbfExpression X(Def.Expression, D->H.Fields);
        Keep.push_back(Def);
      } catch (const EDbfError&) {}
    }
    if (!Defs.empty() || D->H.ProductionIndex) D->RebuildIndex(Keep);
  });
}

void TDbfTable::DeleteTable(const std::string& PathIn) {
  std::string Path = ResolveTableFile(PathIn);
  fio::File F;
  if (!fio::Open(F, Path, fio::Access::ReadWrite)) throw EDbfError("Table not found: " + Path);
  bool Free = TryLock(F.Handle(), F_WRLCK, kOpenByte, 1);
  if (!Free) {
    fio::Close(F);
    throw EDbfError("Table is in use: " + Path);
  }
  std::string Memo = Sibling(Path, ".dbt"), Mdx = Sibling(Path, ".mdx");
  bool Ok = fio::Remove(Path);
  if (Exists(Memo)) Ok = fio::Remove(Memo) && Ok;
  if (Exists(Mdx)) Ok = fio::Remove(Mdx) && Ok;
  fio::Close(F);
  if (!Ok) throw EDbfError("Cannot delete " + Path);
}

void TDbfTable::RenameTable(const std::string& PathIn, const std::string& NewPathIn) {
  std::string Path = ResolveTableFile(PathIn);
  std::string NewPath = ResolveTableFile(NewPathIn);
  if (Exists(NewPath)) throw EDbfError("Table already exists: " + NewPath);
  fio::File F;
  if (!fio::Open(F, Path, fio::Access::ReadWrite)) throw EDbfError("Table not found: " + Path);
  if (!TryLock(F.Handle(), F_WRLCK, kOpenByte, 1)) {
    fio::Close(F);
    throw EDbfError("Table is in use: " + Path);
  }
  std::string Memo = Sibling(Path, ".dbt"), Mdx = Sibling(Path, ".mdx");
  // Memo and index first: a table never names siblings that are missing.
  bool Ok = true;
  if (Exists(Memo)) Ok = fio::Rename(Memo, Sibling(NewPath, ".dbt"));
  if (Ok && Exists(Mdx)) Ok = fio::Rename(Mdx, Sibling(NewPath, ".mdx"));
  if (Ok) Ok = fio::Rename(Path, NewPath);
  fio::Close(F);
  if (!Ok) throw EDbfError("Cannot rename " + Path);
}

void TDbfTable::ReplaceTable(const std::string& NewPathIn, const std::string& PathIn) {
  std::string NewPath = ResolveTableFile(NewPathIn), Path = ResolveTableFile(PathIn);
  // The old table stays locked against opens while it is being replaced.
  fio::File Old;
  bool HadOld = Exists(Path);
  if (HadOld) {
    if (!fio::Open(Old, Path, fio::Access::ReadWrite)) throw EDbfError("Cannot open " + Path);
    if (!TryLock(Old.Handle(), F_WRLCK, kOpenByte, 1)) {
      fio::Close(Old);
      throw EDbfError("Table is in use: " + Path);
    }
  }
  std::string NewMemo = Sibling(NewPath, ".dbt"), NewMdx = Sibling(NewPath, ".mdx");
  std::string Memo = Sibling(Path, ".dbt"), Mdx = Sibling(Path, ".mdx");
  std::string SavedMemo = NewPath + ".old.dbt", SavedMdx = NewPath + ".old.mdx";
  bool MovedMemo = false, MovedMdx = false, PlacedMemo = false, PlacedMdx = false;
  // The old siblings step aside, the new ones take their places, and the table
  // file goes last: until then the old table file opens with its own siblings
  // restored, so any failure puts everything back.
  bool Ok = true;
  if (Exists(Memo)) Ok = MovedMemo = fio::Rename(Memo, SavedMemo);
  if (Ok && Exists(Mdx)) Ok = MovedMdx = fio::Rename(Mdx, SavedMdx);
  if (Ok && Exists(NewMemo)) Ok = PlacedMemo = fio::Rename(NewMemo, Memo);
  if (Ok && Exists(NewMdx)) Ok = PlacedMdx = fio::Rename(NewMdx, Mdx);
  if (Ok) Ok = fio::Rename(NewPath, Path);
  if (!Ok) {
    if (PlacedMdx) fio::Rename(Mdx, NewMdx);
    if (PlacedMemo) fio::Rename(Memo, NewMemo);
    if (MovedMdx) fio::Rename(SavedMdx, Mdx);
    if (MovedMemo) fio::Rename(SavedMemo, Memo);
    if (Old.IsOpen()) fio::Close(Old);
    throw EDbfError("Cannot replace " + Path);
  }
  if (MovedMemo) fio::Remove(SavedMemo);
  if (MovedMdx) fio::Remove(SavedMdx);
  if (Old.IsOpen()) fio::Close(Old);
}

bool TDbfTable::IsProductionIndexMissing(const std::string& PathIn) {
  std::string Path = ResolveTableFile(PathIn);
  fio::File F;
  if (!fio::Open(F, Path, fio::Access::Read)) return false;
  uint8_t B = 0;
  bool Read = fio::Seek(F, 28) && fio::ReadExact(F, &B, 1);
  fio::Close(F);
  return Read && B != 0 && !Exists(Sibling(Path, ".mdx"));
}

bool TDbfTable::ClearProductionIndex(const std::string& PathIn) {
  std::string Path = ResolveTableFile(PathIn);
  fio::File F;
  if (!fio::Open(F, Path, fio::Access::ReadWrite)) return false;
  uint8_t B = 0;
  bool Ok = fio::Seek(F, 28) && fio::Write(F, &B, 1);
  Ok = fio::Close(F) && Ok;
  std::string Mdx = Sibling(Path, ".mdx");
  if (Exists(Mdx)) fio::Remove(Mdx);
  return Ok;
}

} // namespace dbase
