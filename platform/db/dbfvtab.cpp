// The dBASE virtual-table module of local SQL: a table of a folder seen by SQLite
// through the dBASE driver, with tag seeks for conditions on key fields and
// writes that go back through the driver.
#include "dbfvtab.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "db/dberrors.h"
#include "db/dbexpr.h"
#include "db/dbf.h"
#include "db/localsql.h"

namespace localsql {

const char* const kModuleName = "dbase";

namespace {

// Records read at once in a pass in natural order.
constexpr size_t kScanBlockBytes = 1 << 18;
// How long a change waits for a record another user holds.
constexpr int kRecordLockWaitMs = 1000;

// Plan flags in idxNum; the tag number (plus one) stands above them.
enum : int { kEq = 1, kLower = 2, kUpper = 4, kTagShift = 3 };

std::string Trim(const std::string& S) {
  size_t B = S.find_first_not_of(' '), E = S.find_last_not_of(' ');
  return B == std::string::npos ? "" : S.substr(B, E - B + 1);
}

struct TModule {
  std::string Folder;
};

struct TColumn {
  int Field = 0;
  char Type = 'C';
  bool Integer = false; // N or F without decimals
  int Tag = -1;         // an ascending tag whose key is this field alone
};

// What a change did, to be undone when its transaction or savepoint rolls back.
struct TUndo {
  enum { Appended, Changed, Deleted } Kind;
  uint32_t RecNo;
  std::string Old; // the record before a change
  // Memos and blobs the change replaced: their blocks may be reused at once, so
  // their content is written again on undo.
  std::vector<std::pair<int, std::string>> Blobs;
};

struct TVtab : sqlite3_vtab {
  dbase::TDbfTable Table;
  std::vector<TColumn> Cols;
  std::vector<int> ColOfTag; // per tag: the column it seeks, or -1
  // The transaction: changes are written at once and undone from this log; the
  // records changed stay locked against other users until it ends. (A table
  // declared inside a transaction takes part in it without xBegin: the log and
  // the locks begin with its first change and end with the transaction.)
  std::vector<TUndo> Undo;
  std::map<int, size_t> Savepoints; // savepoint -> length of the log when it began
  std::set<uint32_t> Held;
};

struct TCursor : sqlite3_vtab_cursor {
  bool Scan = false, AtEnd = true;
  uint32_t RecNo = 0, Count = 0;
  // Natural order: a block of records read at once.
  std::string Block;
  uint32_t BlockFirst = 0, BlockCount = 0;
  // Tag order: the record numbers found, read one by one.
  std::vector<uint32_t> Recs;
  size_t Pos = 0;
  std::string One;
  const char* Rec = nullptr;
};

TVtab* VtabOf(sqlite3_vtab_cursor* C) { return static_cast<TVtab*>(C->pVtab); }

int Fail(sqlite3_vtab* V, const std::string& Message, int Code = SQLITE_ERROR) {
  sqlite3_free(V->zErrMsg);
  V->zErrMsg = sqlite3_mprintf("%s", Message.c_str());
  return Code;
}

std::string Unquote(const std::string& S) {
  std::string T = Trim(S);
  if (T.size() >= 2 && (T[0] == '\'' || T[0] == '"') && T.back() == T[0]) {
    std::string Out;
    for (size_t I = 1; I + 1 < T.size(); ++I) {
      Out += T[I];
      if (T[I] == T[0] && I + 2 < T.size() && T[I + 1] == T[0]) ++I;
    }
    return Out;
  }
  return T;
}

std::string QuoteName(const std::string& S) {
  std::string Out = "\"";
  for (char C : S) {
    Out += C;
    if (C == '"') Out += '"';
  }
  return Out + "\"";
}

// The declared type tells callers what the field is; its affinity is SQLite's.
std::string DeclaredType(const dbase::TDbfFieldDef& F) {
  switch (F.Type) {
    case 'C': return "VARCHAR(" + std::to_string(F.Size) + ")";
    case 'N':
    case 'F': return F.Decimals == 0 ? "INTEGER" : "REAL";
    case 'L': return "BOOLEAN";
    case 'D': return "DATE";
    case 'M': return "TEXT";
    default: return "BLOB";
  }
}

int Connect(sqlite3* Db, void* Aux, int Argc, const char* const* Argv, sqlite3_vtab** Out, char** Err) {
  auto* M = static_cast<TModule*>(Aux);
  if (Argc != 4) {
    *Err = sqlite3_mprintf("%s: one table name expected", kModuleName);
    return SQLITE_ERROR;
  }
  std::string Name = Unquote(Argv[3]);
  // Only tables of the folder: a name is no path.
  if (Name.empty() || Name.find('/') != std::string::npos || Name.find('\\') != std::string::npos) {
    *Err = sqlite3_mprintf("no such table: %s", Name.c_str());
    return SQLITE_ERROR;
  }
  auto V = std::make_unique<TVtab>();
  std::memset(static_cast<sqlite3_vtab*>(V.get()), 0, sizeof(sqlite3_vtab));
  try {
    std::string Path = dbase::ResolveTableFile(Name, M->Folder);
    try {
      V->Table.Open(Path, false, false);
    } catch (const dbase::EDbfLockError&) { throw; } catch (const dbase::EDbfError&) {
      // A table this user may only read is still a table to query.
      V->Table.Open(Path, false, true);
    }
    const auto& Fields = V->Table.Fields();
    std::string Decl = "CREATE TABLE x(";
    for (size_t I = 0; I < Fields.size(); ++I) {
      const auto& F = Fields[I];
      TColumn C;
      C.Field = (int)I;
      C.Type = F.Type;
      C.Integer = (F.Type == 'N' || F.Type == 'F') && F.Decimals == 0;
      V->Cols.push_back(C);
      Decl += (I ? ", " : "") + QuoteName(F.Name) + " " + DeclaredType(F);
    }
    Decl += ")";
    // Tags that answer conditions on one field: ascending, not unique (a unique
    // tag holds only the first record of each key), keyed on the field itself.
    auto Tags = V->Table.Tags();
    V->ColOfTag.assign(Tags.size(), -1);
    for (size_t G = 0; G < Tags.size(); ++G) {
      if (Tags[G].Descending || Tags[G].Unique) continue;
      int F = V->Table.FieldIndex(Trim(Tags[G].Expression));
      if (F < 0 || V->Cols[F].Tag >= 0) continue;
      if (!strchr("CNFD", V->Cols[F].Type)) continue;
      V->Cols[F].Tag = (int)G;
      V->ColOfTag[G] = F;
    }
    int Rc = sqlite3_declare_vtab(Db, Decl.c_str());
    if (Rc != SQLITE_OK) {
      *Err = sqlite3_mprintf("%s", sqlite3_errmsg(Db));
      return Rc;
    }
  } catch (const std::exception& E) {
    *Err = sqlite3_mprintf("%s", E.what());
    return SQLITE_ERROR;
  }
  *Out = V.release();
  return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* V) {
  auto* T = static_cast<TVtab*>(V);
  try {
    T->Table.Close();
  } catch (...) {}
  delete T;
  return SQLITE_OK;
}

// The rows come back as a superset of those the conditions select: SQLite checks
// every condition again (omit stays 0), so the tag only has to leave nothing out.
int BestIndex(sqlite3_vtab* V, sqlite3_index_info* Info) {
  auto* T = static_cast<TVtab*>(V);
  double N = std::max<double>(1, T->Table.Header().RecordCount);
  int BestCol = -1, BestScore = 0, Eq = -1, Lo = -1, Hi = -1;
  for (size_t C = 0; C < T->Cols.size(); ++C) {
    if (T->Cols[C].Tag < 0) continue;
    int E = -1, L = -1, H = -1;
    for (int I = 0; I < Info->nConstraint; ++I) {
      const auto& K = Info->aConstraint[I];
      if (!K.usable || K.iColumn != (int)C) continue;
      // Keys are in byte order: a text compared under another collation is not
      // bounded by them.
      if (T->Cols[C].Type != 'N' && T->Cols[C].Type != 'F' &&
          sqlite3_stricmp(sqlite3_vtab_collation(Info, I), "BINARY") != 0)
        continue;
      if (K.op == SQLITE_INDEX_CONSTRAINT_EQ)
        E = I;
      else if ((K.op == SQLITE_INDEX_CONSTRAINT_GT || K.op == SQLITE_INDEX_CONSTRAINT_GE) && L < 0)
        L = I;
      else if ((K.op == SQLITE_INDEX_CONSTRAINT_LT || K.op == SQLITE_INDEX_CONSTRAINT_LE) && H < 0)
        H = I;
    }
    int Score = E >= 0 ? 3 : (L >= 0 && H >= 0) ? 2 : (L >= 0 || H >= 0) ? 1 : 0;
    if (Score > BestScore) BestScore = Score, BestCol = (int)C, Eq = E, Lo = L, Hi = H;
  }
  if (BestCol < 0) {
    Info->idxNum = 0;
    Info->estimatedCost = N;
    Info->estimatedRows = (sqlite3_int64)N;
    return SQLITE_OK;
  }
  const TColumn& C = T->Cols[BestCol];
  int Flags = 0;
  double Rows;
  if (Eq >= 0) {
    Info->aConstraintUsage[Eq].argvIndex = 1;
    Flags = kEq;
    Rows = 1 + N / 10000;
  } else {
    int Arg = 1;
    if (Lo >= 0) Info->aConstraintUsage[Lo].argvIndex = Arg++, Flags |= kLower;
    if (Hi >= 0) Info->aConstraintUsage[Hi].argvIndex = Arg++, Flags |= kUpper;
    Rows = (Lo >= 0 && Hi >= 0) ? N / 16 : N / 4;
  }
  // A seek costs a descent; each row found costs a read out of natural order.
  Info->estimatedCost = std::log2(N + 1) + Rows * 2;
  Info->estimatedRows = (sqlite3_int64)std::max(1.0, Rows);
  Info->idxNum = ((C.Tag + 1) << kTagShift) | Flags;
  auto Tags = T->Table.Tags();
  Info->idxStr = sqlite3_mprintf("tag %s %s", Tags[C.Tag].Name.c_str(), Eq >= 0 ? "=" : "range");
  Info->needToFreeIdxStr = 1;
  return SQLITE_OK;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** Out) {
  *Out = new TCursor();
  return SQLITE_OK;
}

int Close(sqlite3_vtab_cursor* C) {
  delete static_cast<TCursor*>(C);
  return SQLITE_OK;
}

void Advance(TCursor* C) {
  TVtab* T = VtabOf(C);
  const size_t RS = T->Table.RecordSize();
  for (;;) {
    if (C->Scan) {
      if (C->RecNo >= C->Count) break;
      uint32_t R = ++C->RecNo;
      if (R < C->BlockFirst || R >= C->BlockFirst + C->BlockCount) {
        uint32_t Per = (uint32_t)std::max<size_t>(1, kScanBlockBytes / RS);
        C->BlockCount = std::min(Per, C->Count - R + 1);
        C->BlockFirst = R;
        T->Table.ReadRecords(R, C->BlockCount, C->Block);
      }
      C->Rec = C->Block.data() + (size_t)(R - C->BlockFirst) * RS;
    } else {
      if (C->Pos >= C->Recs.size()) break;
      C->RecNo = C->Recs[C->Pos++];
      T->Table.ReadRecord(C->RecNo, C->One);
      C->Rec = C->One.data();
    }
    if (C->Rec[0] != '*') return;
  }
  C->AtEnd = true;
  C->Rec = nullptr;
}

// A bound of the tag's key as the driver's search text; false when the value
// cannot bound the tag safely (the tag is then not used on that side).
bool BoundText(TVtab* T, const TColumn& Col, sqlite3_value* V, int Side, std::string& Out) {
  int Type = sqlite3_value_type(V);
  if (Col.Type == 'C') {
    if (Type != SQLITE_TEXT) return false;
    std::string S(reinterpret_cast<const char*>(sqlite3_value_text(V)), sqlite3_value_bytes(V));
    if (Side == kEq) {
      // The keys that begin with the text: a key may end in blanks or in NULs.
      Out = S;
      return true;
    }
    // Key order is byte order in the table's code page, padded with blanks: it
    // agrees with SQLite's text order only for printable ASCII bounds.
    for (unsigned char Ch : S)
      if (Ch < 0x20 || Ch > 0x7E) return false;
    Out = S;
    return true;
  }
  if (Col.Type == 'D') {
    if (Type != SQLITE_TEXT) return false;
    std::string S(reinterpret_cast<const char*>(sqlite3_value_text(V)), sqlite3_value_bytes(V));
    // A text that begins with a date bounds the dates by that date.
    if (S.size() < 10 || S[4] != '-' || S[7] != '-') return false;
    std::string Ymd = S.substr(0, 4) + S.substr(5, 2) + S.substr(8, 2);
    for (char Ch : Ymd)
      if (!isdigit((unsigned char)Ch)) return false;
    long J = dbase::DateToJulian(Ymd);
    if (!J || dbase::JulianToDate(J) != Ymd) return false;
    Out = Ymd;
    return true;
  }
  if (Type != SQLITE_INTEGER && Type != SQLITE_FLOAT) return false;
  double D = sqlite3_value_double(V);
  if (!std::isfinite(D) || std::fabs(D) >= 1e20) return false;
  // Keys hold fifteen digits: a little room keeps rounded keys inside the bound.
  double Room = std::max(std::fabs(D) * 1e-12, 1e-9);
  char Text[64];
  snprintf(Text, sizeof Text, "%.17g", Side == kLower ? D - Room : D + Room);
  Out = Text;
  return true;
}

int Filter(sqlite3_vtab_cursor* Cur, int IdxNum, const char*, int Argc, sqlite3_value** Argv) {
  auto* C = static_cast<TCursor*>(Cur);
  TVtab* T = VtabOf(C);
  try {
    C->Recs.clear();
    C->Pos = 0;
    C->RecNo = 0;
    C->BlockFirst = C->BlockCount = 0;
    C->AtEnd = false;
    int Tag = (IdxNum >> kTagShift) - 1, Flags = IdxNum & 7;
    std::string Low, High;
    bool HasLow = false, HasHigh = false;
    if (Tag >= 0) {
      const TColumn& Col = T->Cols[T->ColOfTag[Tag]];
      sqlite3_value* Lv = nullptr;
      sqlite3_value* Hv = nullptr;
      int Arg = 0;
      if (Flags & kEq) {
        Lv = Hv = Argc > 0 ? Argv[0] : nullptr;
      } else {
        if (Flags & kLower) Lv = Arg < Argc ? Argv[Arg++] : nullptr;
        if (Flags & kUpper) Hv = Arg < Argc ? Argv[Arg++] : nullptr;
      }
      // No comparison with NULL is true, and no blank character field equals ''
      // (it reads as NULL).
      bool EmptyText = (Flags & kEq) && Col.Type == 'C' && Lv && sqlite3_value_type(Lv) == SQLITE_TEXT &&
                       sqlite3_value_bytes(Lv) == 0;
      if (EmptyText || (Lv && sqlite3_value_type(Lv) == SQLITE_NULL) || (Hv && sqlite3_value_type(Hv) == SQLITE_NULL)) {
        C->AtEnd = true;
        return SQLITE_OK;
      }
      // An equality is a range of keys, but a character key a prefix.
      bool Prefix = (Flags & kEq) && Col.Type == 'C';
      HasLow = Lv && BoundText(T, Col, Lv, Prefix ? kEq : kLower, Low);
      HasHigh = Hv && BoundText(T, Col, Hv, Prefix ? kEq : kUpper, High);
    }
    // What other processes wrote since is picked up first (a seek does that itself).
    if (!HasLow) T->Table.Refresh();
    if (!HasLow && !HasHigh) {
      C->Scan = true;
      C->Count = T->Table.RecordCount();
    } else {
      C->Scan = false;
      uint32_t R = 0;
      if (HasLow)
        T->Table.TagSeek(Tag, Low, R);
      else
        R = T->Table.TagFirst(Tag);
      std::string Key;
      size_t KeyLen = 0;
      if (HasHigh) {
        bool Partial = false;
        Key = T->Table.SearchKey(Tag, High, Partial);
        KeyLen = Partial ? Key.size() : std::string::npos;
      }
      for (; R; R = T->Table.TagNext(Tag)) {
        if (HasHigh) {
          std::string At = T->Table.TagCurrentKey(Tag);
          size_t Len = KeyLen == std::string::npos ? std::max(At.size(), Key.size()) : KeyLen;
          if (T->Table.CompareKeys(Tag, At, Key, Len) > 0) break;
        }
        C->Recs.push_back(R);
      }
    }
    Advance(C);
  } catch (const std::exception& E) { return Fail(T, E.what()); }
  return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* Cur) {
  auto* C = static_cast<TCursor*>(Cur);
  try {
    Advance(C);
  } catch (const std::exception& E) { return Fail(VtabOf(C), E.what()); }
  return SQLITE_OK;
}

int Eof(sqlite3_vtab_cursor* Cur) { return static_cast<TCursor*>(Cur)->AtEnd; }

int Rowid(sqlite3_vtab_cursor* Cur, sqlite3_int64* Out) {
  *Out = static_cast<TCursor*>(Cur)->RecNo;
  return SQLITE_OK;
}

bool IsAscii(const char* P, size_t N) {
  for (size_t I = 0; I < N; ++I)
    if ((unsigned char)P[I] >= 0x80) return false;
  return true;
}

void ResultNumber(sqlite3_context* Ctx, const char* P, size_t N, bool Integer) {
  while (N && P[0] == ' ') ++P, --N;
  while (N && P[N - 1] == ' ') --N;
  if (!N) return sqlite3_result_null(Ctx);
  char Text[64];
  if (N >= sizeof Text) return sqlite3_result_null(Ctx);
  memcpy(Text, P, N);
  Text[N] = 0;
  char* End = nullptr;
  if (Integer) {
    errno = 0;
    long long V = strtoll(Text, &End, 10);
    if (End == Text + N && errno == 0) return sqlite3_result_int64(Ctx, V);
  }
  double D = strtod(Text, &End);
  if (End != Text + N) return sqlite3_result_null(Ctx);
  sqlite3_result_double(Ctx, D);
}

int Column(sqlite3_vtab_cursor* Cur, sqlite3_context* Ctx, int I) {
  // A field an UPDATE leaves alone keeps its bytes (and a memo its block): it is
  // neither read nor written again.
  if (sqlite3_vtab_nochange(Ctx)) return SQLITE_OK;
  auto* C = static_cast<TCursor*>(Cur);
  TVtab* T = VtabOf(C);
  const TColumn& Col = T->Cols[I];
  const auto& F = T->Table.Fields()[Col.Field];
  const char* P = C->Rec + 1 + F.Offset;
  try {
    switch (Col.Type) {
      case 'C': {
        // As the driver reads it: blanks off the end, then cut at a NUL.
        size_t N = F.Size;
        while (N && P[N - 1] == ' ') --N;
        const void* Nul = memchr(P, 0, N);
        if (Nul) N = (size_t)(static_cast<const char*>(Nul) - P);
        if (!N) return sqlite3_result_null(Ctx), SQLITE_OK;
        if (IsAscii(P, N)) return sqlite3_result_text(Ctx, P, (int)N, SQLITE_TRANSIENT), SQLITE_OK;
        std::string Text = T->Table.GetFieldText(std::string(C->Rec, T->Table.RecordSize()), Col.Field);
        sqlite3_result_text(Ctx, Text.data(), (int)Text.size(), SQLITE_TRANSIENT);
        return SQLITE_OK;
      }
      case 'N':
      case 'F': ResultNumber(Ctx, P, F.Size, Col.Integer); return SQLITE_OK;
      case 'L':
        if (strchr("TtYy", P[0]) && P[0])
          sqlite3_result_int(Ctx, 1);
        else if (strchr("FfNn", P[0]) && P[0])
          sqlite3_result_int(Ctx, 0);
        else
          sqlite3_result_null(Ctx);
        return SQLITE_OK;
      case 'D': {
        std::string Ymd(P, 8);
        long J = dbase::DateToJulian(Ymd);
        if (!J || dbase::JulianToDate(J) != Ymd) return sqlite3_result_null(Ctx), SQLITE_OK;
        std::string Iso = Ymd.substr(0, 4) + "-" + Ymd.substr(4, 2) + "-" + Ymd.substr(6, 2);
        sqlite3_result_text(Ctx, Iso.data(), (int)Iso.size(), SQLITE_TRANSIENT);
        return SQLITE_OK;
      }
      default: {
        std::string Rec(C->Rec, T->Table.RecordSize());
        if (Col.Type == 'M') {
          std::string Text = T->Table.GetFieldText(Rec, Col.Field);
          if (Text.empty()) return sqlite3_result_null(Ctx), SQLITE_OK;
          sqlite3_result_text(Ctx, Text.data(), (int)Text.size(), SQLITE_TRANSIENT);
        } else {
          std::string Bytes = T->Table.GetBlob(Rec, Col.Field);
          if (Bytes.empty()) return sqlite3_result_null(Ctx), SQLITE_OK;
          sqlite3_result_blob(Ctx, Bytes.data(), (int)Bytes.size(), SQLITE_TRANSIENT);
        }
        return SQLITE_OK;
      }
    }
  } catch (const std::exception& E) {
    sqlite3_result_error(Ctx, E.what(), -1);
    return SQLITE_ERROR;
  }
}

std::string ValueText(sqlite3_value* V) {
  const unsigned char* P = sqlite3_value_text(V);
  return P ? std::string(reinterpret_cast<const char*>(P), sqlite3_value_bytes(V)) : std::string();
}

bool IsBlobField(char Type) { return Type == 'M' || Type == 'B' || Type == 'G'; }

// Puts an SQL value into a field of a raw record, in the driver's text forms.
void StoreValue(TVtab* T, std::string& Buf, const TColumn& Col, sqlite3_value* V) {
  const auto& F = T->Table.Fields()[Col.Field];
  int Type = sqlite3_value_type(V);
  if (Type == SQLITE_NULL) {
    if (IsBlobField(Col.Type))
      T->Table.SetBlob(Buf, Col.Field, "");
    else
      T->Table.SetFieldText(Buf, Col.Field, "");
    return;
  }
  switch (Col.Type) {
    case 'N':
    case 'F':
      if (Type == SQLITE_INTEGER) return T->Table.SetFieldText(Buf, Col.Field, std::to_string(sqlite3_value_int64(V)));
      if (Type == SQLITE_FLOAT) {
        char Text[64];
        snprintf(Text, sizeof Text, "%.17g", sqlite3_value_double(V));
        return T->Table.SetFieldText(Buf, Col.Field, Text);
      }
      if (Type == SQLITE_BLOB) throw dbase::EDbfError("A blob is not a number for field " + F.Name);
      return T->Table.SetFieldText(Buf, Col.Field, ValueText(V));
    case 'L':
      if (Type == SQLITE_INTEGER || Type == SQLITE_FLOAT)
        return T->Table.SetFieldText(Buf, Col.Field, sqlite3_value_double(V) != 0 ? "T" : "F");
      return T->Table.SetFieldText(Buf, Col.Field, ValueText(V));
    case 'D': {
      std::string S = Trim(ValueText(V)), Iso;
      bool Midnight = false;
      if (Type == SQLITE_TEXT && ParseLocalDate(S, Iso, Midnight))
        return T->Table.SetFieldText(Buf, Col.Field, Iso.substr(0, 4) + Iso.substr(5, 2) + Iso.substr(8, 2));
      if (Type == SQLITE_TEXT && (S.empty() || S.size() == 8)) return T->Table.SetFieldText(Buf, Col.Field, S);
      throw dbase::EDbfError("\"" + S + "\" is not a date for field " + F.Name);
    }
    case 'C':
    case 'M': return T->Table.SetFieldText(Buf, Col.Field, ValueText(V));
    default: {
      const void* P = sqlite3_value_blob(V);
      return T->Table.SetBlob(Buf, Col.Field,
                              P ? std::string(static_cast<const char*>(P), sqlite3_value_bytes(V)) : "");
    }
  }
}

// Locks a record before a change; inside a transaction the lock stays until it ends.
void LockForChange(TVtab* T, uint32_t R) {
  if (T->Held.count(R)) return;
  if (!T->Table.LockRecord(R, kRecordLockWaitMs)) throw dbase::EDbfLockError("Record locked by another user");
  T->Held.insert(R);
}

void ReleaseLocks(TVtab* T) {
  for (uint32_t R : T->Held) T->Table.UnlockRecord(R);
  T->Held.clear();
}

// Undoes the log back to Length entries, newest first.
void UndoTo(TVtab* T, size_t Length) {
  std::exception_ptr Failure;
  while (T->Undo.size() > Length) {
    TUndo U = std::move(T->Undo.back());
    T->Undo.pop_back();
    try {
      if (U.Kind == TUndo::Appended) {
        T->Table.Delete(U.RecNo);
      } else if (U.Kind == TUndo::Deleted) {
        T->Table.Recall(U.RecNo);
      } else {
        for (auto& [Field, Bytes] : U.Blobs) T->Table.SetBlob(U.Old, Field, Bytes);
        T->Table.Update(U.RecNo, U.Old);
      }
    } catch (...) {
      if (!Failure) Failure = std::current_exception();
    }
  }
  T->Table.Flush();
  if (Failure) std::rethrow_exception(Failure);
}

int Update(sqlite3_vtab* V, int Argc, sqlite3_value** Argv, sqlite3_int64* RowidOut) {
  auto* T = static_cast<TVtab*>(V);
  try {
    if (T->Table.ReadOnly()) return Fail(T, "Table is read-only: " + T->Table.FileName(), SQLITE_READONLY);
    if (Argc == 1) {
      uint32_t R = (uint32_t)sqlite3_value_int64(Argv[0]);
      LockForChange(T, R);
      T->Table.Delete(R);
      T->Undo.push_back({TUndo::Deleted, R, {}, {}});
    } else {
      bool Insert = sqlite3_value_type(Argv[0]) == SQLITE_NULL;
      uint32_t R = Insert ? 0 : (uint32_t)sqlite3_value_int64(Argv[0]);
      // The record number is the record's place in the file.
      if (Insert ? sqlite3_value_type(Argv[1]) != SQLITE_NULL : sqlite3_value_int64(Argv[1]) != (sqlite3_int64)R)
        return Fail(T, "The record number of a dBASE table cannot be set", SQLITE_CONSTRAINT);
      TUndo U{Insert ? TUndo::Appended : TUndo::Changed, R, {}, {}};
      if (!Insert) {
        LockForChange(T, R);
        T->Table.ReadRecord(R, U.Old);
      }
      std::string Buf = Insert ? T->Table.BlankRecord() : U.Old;
      for (size_t I = 0; I < T->Cols.size() && (int)I + 2 < Argc; ++I) {
        if (!Insert && sqlite3_value_nochange(Argv[I + 2])) continue;
        StoreValue(T, Buf, T->Cols[I], Argv[I + 2]);
      }
      if (Insert) {
        U.RecNo = T->Table.Append(Buf);
        *RowidOut = U.RecNo;
        LockForChange(T, U.RecNo);
      } else {
        for (const TColumn& Col : T->Cols) {
          if (!IsBlobField(Col.Type)) continue;
          const auto& F = T->Table.Fields()[Col.Field];
          if (Buf.compare(1 + F.Offset, F.Size, U.Old, 1 + F.Offset, F.Size) != 0)
            U.Blobs.push_back({Col.Field, T->Table.GetBlob(U.Old, Col.Field)});
        }
        T->Table.Update(R, Buf);
      }
      T->Undo.push_back(std::move(U));
    }
    T->Table.Flush();
  } catch (const dbase::EDbfLockError& E) { return Fail(T, E.Message, SQLITE_BUSY); } catch (const std::exception& E) {
    return Fail(T, E.what());
  }
  return SQLITE_OK;
}

int Begin(sqlite3_vtab* V) {
  auto* T = static_cast<TVtab*>(V);
  T->Undo.clear();
  T->Savepoints.clear();
  return SQLITE_OK;
}

int EndTransaction(sqlite3_vtab* V, bool Commit) {
  auto* T = static_cast<TVtab*>(V);
  int Rc = SQLITE_OK;
  try {
    if (!Commit) UndoTo(T, 0);
  } catch (const std::exception& E) { Rc = Fail(T, E.what()); }
  T->Undo.clear();
  T->Savepoints.clear();
  ReleaseLocks(T);
  return Rc;
}

int Commit(sqlite3_vtab* V) { return EndTransaction(V, true); }
int Rollback(sqlite3_vtab* V) { return EndTransaction(V, false); }

int Savepoint(sqlite3_vtab* V, int N) {
  auto* T = static_cast<TVtab*>(V);
  T->Savepoints[N] = T->Undo.size();
  return SQLITE_OK;
}

int Release(sqlite3_vtab* V, int N) {
  auto* T = static_cast<TVtab*>(V);
  T->Savepoints.erase(T->Savepoints.lower_bound(N), T->Savepoints.end());
  return SQLITE_OK;
}

int RollbackTo(sqlite3_vtab* V, int N) {
  auto* T = static_cast<TVtab*>(V);
  // A savepoint older than this table's part in the transaction (which began
  // with a savepoint of its own, at an empty log) undoes all of it.
  auto It = T->Savepoints.lower_bound(N);
  size_t Length = It == T->Savepoints.end() ? T->Undo.size() : It->second;
  T->Savepoints.erase(T->Savepoints.upper_bound(N), T->Savepoints.end());
  try {
    UndoTo(T, Length);
  } catch (const std::exception& E) { return Fail(T, E.what()); }
  return SQLITE_OK;
}

int Rename(sqlite3_vtab* V, const char*) { return Fail(V, "A dBASE table is not renamed through SQL"); }

sqlite3_module Module = {
    /* iVersion */ 2,
    /* xCreate */ Connect,
    /* xConnect */ Connect,
    /* xBestIndex */ BestIndex,
    /* xDisconnect */ Disconnect,
    /* xDestroy */ Disconnect,
    /* xOpen */ Open,
    /* xClose */ Close,
    /* xFilter */ Filter,
    /* xNext */ Next,
    /* xEof */ Eof,
    /* xColumn */ Column,
    /* xRowid */ Rowid,
    /* xUpdate */ Update,
    /* xBegin */ Begin,
    /* xSync */ nullptr,
    /* xCommit */ Commit,
    /* xRollback */ Rollback,
    /* xFindFunction */ nullptr,
    /* xRename */ Rename,
    /* xSavepoint */ Savepoint,
    /* xRelease */ Release,
    /* xRollbackTo */ RollbackTo,
    /* xShadowName */ nullptr,
};

int Digits(const std::string& S, size_t& P, int Min, int Max) {
  size_t B = P;
  int V = 0;
  while (P < S.size() && isdigit((unsigned char)S[P]) && (int)(P - B) < Max) V = V * 10 + (S[P++] - '0');
  return (int)(P - B) >= Min ? V : -1;
}

} // namespace

bool ParseLocalDate(const std::string& Text, std::string& Iso, bool& Midnight) {
  size_t P = 0;
  int Y, M, D;
  int A = Digits(Text, P, 1, 4);
  if (A < 0 || P >= Text.size()) return false;
  char Sep = Text[P];
  bool YearFirst = P == 4;
  if (Sep != '/' && !(Sep == '-' && YearFirst)) return false;
  ++P;
  int B = Digits(Text, P, 1, 2);
  if (B < 0 || P >= Text.size() || Text[P] != Sep) return false;
  ++P;
  int C = Digits(Text, P, YearFirst ? 1 : 4, YearFirst ? 2 : 4);
  if (C < 0) return false;
  if (YearFirst)
    Y = A, M = B, D = C;
  else
    M = A, D = B, Y = C;
  int H = 0, N = 0, S = 0;
  if (P < Text.size()) {
    if (Text[P] != ' ' && !(Sep == '-' && Text[P] == 'T')) return false;
    ++P;
    H = Digits(Text, P, 1, 2);
    if (H < 0 || P >= Text.size() || Text[P] != ':') return false;
    ++P;
    N = Digits(Text, P, 1, 2);
    if (N < 0) return false;
    if (P < Text.size() && Text[P] == ':') {
      ++P;
      S = Digits(Text, P, 1, 2);
      if (S < 0) return false;
    }
    if (P != Text.size() || H > 23 || N > 59 || S > 59) return false;
  }
  if (Y < 1) return false;
  char Ymd[48];
  snprintf(Ymd, sizeof Ymd, "%04d%02d%02d", Y, M, D);
  long J = dbase::DateToJulian(Ymd);
  if (!J || dbase::JulianToDate(J) != Ymd) return false;
  char Out[96];
  Midnight = H == 0 && N == 0 && S == 0;
  if (Midnight)
    snprintf(Out, sizeof Out, "%04d-%02d-%02d", Y, M, D);
  else
    snprintf(Out, sizeof Out, "%04d-%02d-%02d %02d:%02d:%02d", Y, M, D, H, N, S);
  Iso = Out;
  return true;
}

} // namespace localsql

void RegisterLocalSqlModule(sqlite3* db, const std::string& folder) {
  auto* M = new localsql::TModule{folder};
  int Rc = sqlite3_create_module_v2(db, localsql::kModuleName, &localsql::Module, M,
                                    [](void* P) { delete static_cast<localsql::TModule*>(P); });
  // SQLite frees the module's data itself when the registration fails.
  if (Rc != SQLITE_OK) DatabaseError(sqlite3_errmsg(db));
}
