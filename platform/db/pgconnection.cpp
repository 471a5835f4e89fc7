// The PostgreSQL back end of the SQL connection, over libpq.
#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>

#include "db/sqlconnection.h"
#include "rtl/dynlib.h"
#include "sqlvalues.h"

using namespace sqlvalues;

namespace {

// libpq is loaded when the first connection is made rather than when the program starts: it
// brings a score of libraries of its own (Kerberos, LDAP, GnuTLS) that a program which never
// meets a PostgreSQL server need not load.
#define QX_PQ_FUNCTIONS(X) \
  X(PQclear)               \
  X(PQcmdTuples)           \
  X(PQconnectdbParams)     \
  X(PQerrorMessage)        \
  X(PQexec)                \
  X(PQexecParams)          \
  X(PQexecPrepared)        \
  X(PQfinish)              \
  X(PQfmod)                \
  X(PQfname)               \
  X(PQfreemem)             \
  X(PQftable)              \
  X(PQftablecol)           \
  X(PQftype)               \
  X(PQgetisnull)           \
  X(PQgetlength)           \
  X(PQgetvalue)            \
  X(PQnfields)             \
  X(PQntuples)             \
  X(PQprepare)             \
  X(PQresultErrorField)    \
  X(PQresultErrorMessage)  \
  X(PQresultStatus)        \
  X(PQsetClientEncoding)   \
  X(PQstatus)              \
  X(PQtransactionStatus)   \
  X(PQunescapeBytea)

// Runs SQL on a PostgreSQL server through libpq functions resolved at run time, which the rest of
// the code reaches through Pq(). A TPgConnection opens the link and hands out TPgStatement
// objects, which share the TPgHandle and so keep the link open as long as they need it. A
// statement sends its values as text or raw bytes, then serves rows from one result or from
// successive cursor blocks. Check and Fail turn server errors into EDBEngineError and release the
// result, while Ask serves the catalog queries.
struct TPq {
#define QX_PQ_MEMBER(Name) decltype(&::Name) Name = nullptr;
  QX_PQ_FUNCTIONS(QX_PQ_MEMBER)
#undef QX_PQ_MEMBER
  TDynLib Lib;
  std::string Error; // why the library is not there
};

// The loaded functions; the first call loads the library once for the program's life (an
// EDBEngineError when it cannot).
const TPq& Pq() {
  // The struct is never deleted, so the function pointers stay valid even for objects destroyed
  // late in the program. A failed load is remembered as well: later calls throw the same error
  // without another attempt.
  static const TPq* L = [] {
    auto* P = new TPq;
    if (!P->Lib.Load(QX_LIBPQ_PATH)) {
      P->Error = "The PostgreSQL client library could not be loaded: " + P->Lib.LastError();
      return P;
    }
#define QX_PQ_RESOLVE(Name)                                            \
  P->Name = reinterpret_cast<decltype(&::Name)>(P->Lib.Symbol(#Name)); \
  if (!P->Name && P->Error.empty()) P->Error = "The PostgreSQL client library lacks a function: " #Name;
    QX_PQ_FUNCTIONS(QX_PQ_RESOLVE)
#undef QX_PQ_RESOLVE
    return P;
  }();
  // Thrown also when a single function is missing, so callers can use any member without testing
  // for null.
  if (!L->Error.empty()) throw EDBEngineError(L->Error, "08001");
  return *L;
}

// Type OIDs of the server's built-in types.
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kName = 19,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kOid = 26,
  kFloat4 = 700,
  kFloat8 = 701,
  kBpchar = 1042,
  kVarchar = 1043,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kNumeric = 1700
};

// Maps a server type to a field type; Size is set only for ftString. The modifier of a varchar is
// its length plus 4: varchar(20) has Mod 24 and gives Size 20, while one without a length has -1
// and becomes ftMemo. A bigint is reported as ftFloat, and Value makes up for that.
TFieldType TypeOfOid(Oid T, int Mod, int& Size) {
  Size = 0;
  switch (T) {
    case kBool: return ftBoolean;
    case kBytea: return ftBlob;
    case kInt2: return ftSmallint;
    case kInt4:
    case kOid: return ftInteger;
    case kInt8:
    case kFloat4:
    case kFloat8:
    case kNumeric: return ftFloat;
    case kDate: return ftDate;
    case kTime: return ftTime;
    case kTimestamp:
    case kTimestampTz: return ftDateTime;
    case kName: Size = 63; return ftString;
    case kBpchar:
    case kVarchar:
      if (Mod > 4) {
        Size = Mod - 4;
        return ftString;
      }
      return ftMemo;
    case kText: return ftMemo;
    default: Size = 255; return ftString;
  }
}

// The digits of a numeric column and those after its point, from its type modifier
// ((digits << 16 | scale) + 4; -1 when the column declares none, a negative scale taken as none).
void NumericDigits(Oid T, int Mod, int& Precision, int& Scale) {
  Precision = Scale = 0;
  if (T != kNumeric || Mod < 4) return;
  // For numeric(10,2) the modifier is 655366: less 4 it is 655362, whose high half is 10 and whose
  // low 11 bits are 2. A scale of -2 reads as 2046 in those 11 bits, exceeds the digits and leaves
  // both results 0.
  const int P = ((Mod - 4) >> 16) & 0xFFFF, S = (Mod - 4) & 0x7FF;
  if (P <= 0 || S > P) return;
  Precision = P;
  Scale = S;
}

// The connection, kept alive by its statements.
struct TPgHandle {
  PGconn* Conn = nullptr;
  int NextStatement = 0;
  std::map<Oid, std::string> Tables;
  std::map<std::pair<Oid, int>, std::string> Columns;
  ~TPgHandle() {
    if (Conn) Pq().PQfinish(Conn);
  }
};

// Takes ownership of R, which may be null. The texts are copied before PQclear because they point
// into the result.
[[noreturn]] void Fail(PGconn* Conn, PGresult* R) {
  std::string Msg, State;
  if (R) {
    const char* M = Pq().PQresultErrorField(R, PG_DIAG_MESSAGE_PRIMARY);
    const char* S = Pq().PQresultErrorField(R, PG_DIAG_SQLSTATE);
    Msg = M ? M : Pq().PQresultErrorMessage(R);
    State = S ? S : "";
    Pq().PQclear(R);
  }
  // Without a result, or with no text in it, the connection holds the reason. Trailing line ends
  // and blanks are cut off below.
  if (Msg.empty()) Msg = Pq().PQerrorMessage(Conn);
  while (!Msg.empty() && (Msg.back() == '\n' || Msg.back() == ' ')) Msg.pop_back();
  throw EDBEngineError(Msg, State);
}

// Passes a good result through, still owned by the caller. Statuses other than these two, and a
// null result, end in Fail, which clears the result and throws.
PGresult* Check(PGconn* Conn, PGresult* R) {
  ExecStatusType S = R ? Pq().PQresultStatus(R) : PGRES_FATAL_ERROR;
  if (S != PGRES_COMMAND_OK && S != PGRES_TUPLES_OK) Fail(Conn, R);
  return R;
}

// One parameterised query whose answer is a list of texts (catalog look-ups).
std::vector<std::vector<std::string>> Ask(PGconn* Conn, const char* Sql, const std::vector<std::string>& Args) {
  std::vector<const char*> Values;
  // The pointers refer to the strings in Args, which outlive the call.
  for (const std::string& A : Args) Values.push_back(A.c_str());
  PGresult* R = Check(
      Conn, Pq().PQexecParams(Conn, Sql, static_cast<int>(Values.size()), nullptr, Values.data(), nullptr, nullptr, 0));
  // Answers come in text form, so a boolean reads "t" or "f". A NULL becomes an empty string,
  // which Find relies on for procedures without argument modes or names.
  std::vector<std::vector<std::string>> Out(Pq().PQntuples(R));
  for (int I = 0; I < Pq().PQntuples(R); ++I)
    for (int J = 0; J < Pq().PQnfields(R); ++J)
      Out[I].push_back(Pq().PQgetisnull(R, I, J) ? "" : Pq().PQgetvalue(R, I, J));
  Pq().PQclear(R);
  return Out;
}

// One SQL text that can be run repeatedly. It holds at most one result and one open cursor, and
// FRow is the next row within the current result, not within the whole answer. Columns is valid
// after a run, and Fetch then hands out the rows until it returns false.
class TPgStatement : public TSqlStatement {
 public:
  TPgStatement(std::shared_ptr<TPgHandle> H, std::string Sql) : FH(std::move(H)), FSql(std::move(Sql)) {}
  ~TPgStatement() override {
    CloseCursor();
    if (FResult) Pq().PQclear(FResult);
    // A server in a failed transaction refuses commands until the rollback, so nothing is sent
    // then. The outcome of DEALLOCATE is ignored, since a destructor must not throw.
    if (!FName.empty() && Pq().PQstatus(FH->Conn) == CONNECTION_OK &&
        Pq().PQtransactionStatus(FH->Conn) != PQTRANS_INERROR) {
      std::string Sql = "DEALLOCATE " + FName;
      Pq().PQclear(Pq().PQexec(FH->Conn, Sql.c_str()));
    }
  }

  // A query outside a transaction is read through a cursor held past its
  // implicit transaction, a block of rows at a time. Inside a transaction the rows
  // are read at once: a rollback would drop the cursor under the rows not yet read.
  void ExecuteQuery(const std::vector<TSqlValue>& Values) override {
    // The flag tells Execute to take the cursor path. It is reset on success and on failure alike,
    // so that a later direct Execute runs the statement plainly.
    FAsCursor = Pq().PQtransactionStatus(FH->Conn) == PQTRANS_IDLE && ReadsOnly(FSql);
    try {
      Execute(Values);
    } catch (...) {
      FAsCursor = false;
      throw;
    }
    FAsCursor = false;
  }

  // Ends the reading early: with the cursor closed and FRow past the last row, the next Fetch
  // returns false. The column descriptions remain.
  void Finish() override {
    CloseCursor();
    if (FResult) FRow = Pq().PQntuples(FResult);
  }

  // Sends the values and runs the statement, by cursor, directly or as a prepared statement. The
  // previous cursor and result go first, so a failed run leaves no old rows to fetch.
  void Execute(const std::vector<TSqlValue>& Values) override {
    CloseCursor();
    if (FResult) Pq().PQclear(FResult), FResult = nullptr;
    PGconn* C = FH->Conn;
    // Sized once and never grown, because Ptrs points into these strings until the call to the
    // server is over.
    std::vector<std::string> Texts(Values.size());
    std::vector<const char*> Ptrs(Values.size());
    std::vector<int> Lengths(Values.size()), Formats(Values.size());
    for (size_t I = 0; I < Values.size(); ++I) {
      const TSqlValue& V = Values[I];
      if (V.Value.IsNull() || V.Value.IsEmpty()) {
        // A null pointer is how libpq takes an SQL NULL; length and format keep their 0.
        Ptrs[I] = nullptr;
        continue;
      }
      TFieldType T = V.Type;
      // An untyped value still needs the right text if it is a date or a boolean; other untyped
      // values go through AsString.
      if (T == ftUnknown && V.Value.VarType() == varDate) T = ftDateTime;
      if (T == ftUnknown && V.Value.VarType() == varBoolean) T = ftBoolean;
      switch (T) {
        case ftDate:
        case ftTime:
        case ftDateTime: Texts[I] = DateTimeText(V.Value.AsDateTime(), T); break;
        case ftBoolean: Texts[I] = V.Value.AsBoolean() ? "true" : "false"; break;
        case ftFloat:
        case ftCurrency:
        case ftBCD: {
          char Buf[40];
          // With 17 significant digits a double survives the trip to text and back.
          std::snprintf(Buf, sizeof Buf, "%.17g", V.Value.AsDouble());
          Texts[I] = Buf;
          break;
        }
        case ftBlob:
        case ftGraphic:
        case ftBytes:
        case ftVarBytes:
        case ftTypedBinary:
          Texts[I] = V.Value.AsString();
          // In this format libpq goes by Lengths, so zero bytes inside the data survive. For text
          // it ignores the length and reads up to the terminator.
          Formats[I] = 1; // raw bytes
          break;
        default: Texts[I] = V.Value.AsString(); break;
      }
      Ptrs[I] = Texts[I].data();
      Lengths[I] = static_cast<int>(Texts[I].size());
    }
    if (FAsCursor) {
      std::string Name = "qx_c" + std::to_string(++FH->NextStatement);
      std::string Declare = "DECLARE " + Name + " NO SCROLL CURSOR WITH HOLD FOR " + FSql;
      Pq().PQclear(Check(C, Pq().PQexecParams(C, Declare.c_str(), static_cast<int>(Ptrs.size()), nullptr, Ptrs.data(),
                                              Lengths.data(), Formats.data(), 0)));
      // Recorded only after DECLARE succeeded, so CloseCursor never closes one that does not
      // exist. Describe has to wait for FetchBlock, as it reads the columns from FResult.
      FCursor = Name;
      FetchBlock();
      FRowsAffected = 0;
      Describe();
      return;
    }
    // Run once as it stands; prepared on the server from the second run on.
    if (FName.empty() && FRuns++ > 0) {
      std::string Name = "qx_s" + std::to_string(++FH->NextStatement);
      PGresult* R = Pq().PQprepare(C, Name.c_str(), FSql.c_str(), 0, nullptr);
      Pq().PQclear(Check(C, R));
      // Kept only once the server has accepted the statement; after a failure the next run
      // prepares again under a fresh name.
      FName = Name;
    }
    if (FName.empty())
      FResult = Check(C, Pq().PQexecParams(C, FSql.c_str(), static_cast<int>(Ptrs.size()), nullptr, Ptrs.data(),
                                           Lengths.data(), Formats.data(), 0));
    else
      FResult = Check(C, Pq().PQexecPrepared(C, FName.c_str(), static_cast<int>(Ptrs.size()), Ptrs.data(),
                                             Lengths.data(), Formats.data(), 0));
    FRow = 0;
    // The count comes as text, such as "3" after an update of three rows. For commands without a
    // count it is empty, which gives 0.
    FRowsAffected = std::atoll(Pq().PQcmdTuples(FResult));
    Describe();
  }

  const std::vector<TSqlColumn>& Columns() override { return FColumns; }

  bool Fetch(std::vector<Variant>& Row) override {
    // The next block is fetched only when the current one is used up. The test after it is still
    // needed, since the new block may be empty.
    if (FResult && FRow >= Pq().PQntuples(FResult) && !FCursor.empty()) FetchBlock();
    if (!FResult || FRow >= Pq().PQntuples(FResult)) return false;
    int N = Pq().PQnfields(FResult);
    Row.resize(N);
    for (int J = 0; J < N; ++J) Row[J] = Value(FRow, J);
    ++FRow;
    return true;
  }

  int64_t RowsAffected() const override { return FRowsAffected; }

 private:
  static constexpr int kBlock = 100; // rows a cursor sends at a time
  // The next block of the cursor's rows; the cursor is closed after its last.
  void FetchBlock() {
    if (FResult) Pq().PQclear(FResult), FResult = nullptr;
    std::string Sql = "FETCH FORWARD " + std::to_string(kBlock) + " FROM " + FCursor;
    PGresult* R = Pq().PQexec(FH->Conn, Sql.c_str());
    if (!R || Pq().PQresultStatus(R) != PGRES_TUPLES_OK) {
      // Forgotten before Fail throws, so that neither Fetch nor the destructor uses the cursor
      // again.
      FCursor.clear();
      Fail(FH->Conn, R);
    }
    FResult = R;
    FRow = 0;
    // A short block is the last. With 250 rows the third block brings 50 and closes the cursor;
    // with 200 it takes a third, empty block to find the end. The rows already received stay
    // readable in FResult.
    if (Pq().PQntuples(FResult) < kBlock) CloseCursor();
  }
  void CloseCursor() {
    if (FCursor.empty()) return;
    std::string Sql = "CLOSE " + FCursor;
    // Cleared first, so the cursor counts as gone even if CLOSE is not sent or fails.
    FCursor.clear();
    if (Pq().PQstatus(FH->Conn) == CONNECTION_OK && Pq().PQtransactionStatus(FH->Conn) != PQTRANS_INERROR)
      Pq().PQclear(Pq().PQexec(FH->Conn, Sql.c_str()));
  }
  // A query a cursor can hold: a SELECT or VALUES that neither locks rows nor makes a table.
  static bool ReadsOnly(const std::string& Sql) {
    std::string U;
    for (char Ch : Sql) U += static_cast<char>(std::toupper(static_cast<unsigned char>(Ch)));
    size_t P = 0;
    for (;;) {
      while (P < U.size() && (std::isspace(static_cast<unsigned char>(U[P])) || U[P] == '(')) ++P;
      if (U.compare(P, 2, "--") == 0) {
        P = U.find('\n', P);
        if (P == std::string::npos) return false;
      } else if (U.compare(P, 2, "/*") == 0) {
        P = U.find("*/", P);
        if (P == std::string::npos) return false;
        P += 2;
      } else {
        break;
      }
    }
    // Matches a whole word at P: "SELECT(" passes, "SELECTED" does not.
    auto Word = [&](const char* W) {
      size_t N = std::strlen(W);
      return U.compare(P, N, W) == 0 && (P + N == U.size() || !std::isalnum(static_cast<unsigned char>(U[P + N])));
    };
    if (!Word("SELECT") && !Word("VALUES")) return false;
    // Searched anywhere in the text, quoted strings and column names included, so a column named
    // INTO_STOCK also rules out the cursor.
    for (const char* Bad : {"FOR UPDATE", "FOR SHARE", "FOR NO KEY", "FOR KEY SHARE", "INTO"})
      if (U.find(Bad) != std::string::npos) return false;
    return true;
  }
  // Rebuilds FColumns from the current result. A column taken straight from a table gets its table
  // and its real name from the catalog, even under an alias; a computed one has no table and goes
  // to ClassifyExpression. The look-ups run on the same link, which is free because FResult is
  // already complete.
  void Describe() {
    int N = Pq().PQnfields(FResult);
    FColumns.assign(N, {});
    for (int J = 0; J < N; ++J) {
      TSqlColumn& C = FColumns[J];
      C.Name = Pq().PQfname(FResult, J);
      C.DataType = TypeOfOid(Pq().PQftype(FResult, J), Pq().PQfmod(FResult, J), C.Size);
      NumericDigits(Pq().PQftype(FResult, J), Pq().PQfmod(FResult, J), C.Precision, C.Scale);
      Oid Table = Pq().PQftable(FResult, J);
      int Col = Pq().PQftablecol(FResult, J);
      if (Table != InvalidOid && Col > 0) {
        C.TableName = TableName(Table);
        C.FieldName = ColumnName(Table, Col);
      } else {
        ClassifyExpression(C, C.Name);
      }
    }
  }
  std::string TableName(Oid Table) {
    auto It = FH->Tables.find(Table);
    if (It != FH->Tables.end()) return It->second;
    auto Rows = Ask(FH->Conn, "SELECT relname FROM pg_class WHERE oid = $1::oid", {std::to_string(Table)});
    // An OID not found is stored as an empty name, so it is not asked for again.
    return FH->Tables[Table] = Rows.empty() ? "" : Rows[0][0];
  }
  std::string ColumnName(Oid Table, int Col) {
    auto Key = std::make_pair(Table, Col);
    auto It = FH->Columns.find(Key);
    if (It != FH->Columns.end()) return It->second;
    auto Rows = Ask(FH->Conn, "SELECT attname FROM pg_attribute WHERE attrelid = $1::oid AND attnum = $2::int",
                    {std::to_string(Table), std::to_string(Col)});
    return FH->Columns[Key] = Rows.empty() ? "" : Rows[0][0];
  }
  // Turns the server's text into the variant for the type Describe chose, so FColumns must match
  // FResult.
  Variant Value(int Row, int J) {
    if (Pq().PQgetisnull(FResult, Row, J)) return Variant::Null();
    const char* P = Pq().PQgetvalue(FResult, Row, J);
    std::string S(P, Pq().PQgetlength(FResult, Row, J));
    switch (FColumns[J].DataType) {
      case ftBoolean: return Variant(S == "t");
      case ftSmallint:
      case ftInteger: return Variant(static_cast<int>(std::strtol(S.c_str(), nullptr, 10)));
      case ftFloat: {
        // A bigint is listed as ftFloat but read as a 64-bit integer: 9007199254740993 would lose
        // its last digit as a double.
        if (Pq().PQftype(FResult, J) == kInt8)
          return Variant(static_cast<int64_t>(std::strtoll(S.c_str(), nullptr, 10)));
        return Variant(std::strtod(S.c_str(), nullptr));
      }
      case ftDate:
      case ftTime:
      case ftDateTime: {
        TDateTime DT;
        if (ParseDateTime(S, FColumns[J].DataType, DT)) return Variant::FromDate(DT);
        // A date or time that ParseDateTime does not accept is returned as Null and raises no
        // error.
        return Variant::Null();
      }
      case ftBlob: {
        size_t Len = 0;
        // The server sends bytea as escaped text. The decoded block belongs to libpq and must go
        // back through PQfreemem, after its bytes have been copied.
        unsigned char* Raw = Pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(P), &Len);
        std::string Bytes(reinterpret_cast<char*>(Raw), Len);
        Pq().PQfreemem(Raw);
        return Variant(std::move(Bytes));
      }
      default: return Variant(std::move(S));
    }
  }

  std::shared_ptr<TPgHandle> FH;
  std::string FSql, FName;
  int FRuns = 0;
  PGresult* FResult = nullptr;
  int FRow = 0;
  std::string FCursor; // the open cursor the rows come from, empty when none
  bool FAsCursor = false;
  int64_t FRowsAffected = 0;
  std::vector<TSqlColumn> FColumns;
};

// Argument modes as the catalog stores them: 't' is a column of a returned table and counts as
// output. Input and variadic arguments take the default.
TParamType ModeOf(char M) {
  switch (M) {
    case 'o':
    case 't': return ptOutput;
    case 'b': return ptInputOutput;
    default: return ptInput;
  }
}

// Keeps empty items, so that positions in parallel lists still match: "a,,b" gives three items. An
// empty text gives no item at all.
std::vector<std::string> SplitList(const std::string& S) {
  std::vector<std::string> Out;
  if (S.empty()) return Out;
  size_t B = 0;
  for (;;) {
    size_t E = S.find(',', B);
    Out.push_back(S.substr(B, E == std::string::npos ? std::string::npos : E - B));
    if (E == std::string::npos) break;
    B = E + 1;
  }
  return Out;
}

// One open link, with the catalog queries and the SQL wording peculiar to this server. FProcs
// remembers each procedure looked up, under the name it was asked for.
class TPgConnection : public TSqlConnection {
 public:
  explicit TPgConnection(const std::vector<std::pair<std::string, std::string>>& Params)
      : FH(std::make_shared<TPgHandle>()) {
    std::vector<const char*> Keys, Values;
    for (const auto& [K, V] : Params) {
      Keys.push_back(K.c_str());
      Values.push_back(V.c_str());
    }
    // libpq reads both arrays up to a null entry. The pointers before it refer to Params, which
    // must live until the call returns.
    Keys.push_back(nullptr);
    Values.push_back(nullptr);
    // The final 1 lets a dbname value be a whole connection string, which libpq then expands.
    FH->Conn = Pq().PQconnectdbParams(Keys.data(), Values.data(), 1);
    if (Pq().PQstatus(FH->Conn) != CONNECTION_OK) {
      std::string Msg = Pq().PQerrorMessage(FH->Conn);
      while (!Msg.empty() && Msg.back() == '\n') Msg.pop_back();
      // This class's destructor does not run when its constructor throws, but the finished member
      // FH is still destroyed and closes the failed link.
      throw EDBEngineError(Msg, "08001");
    }
    // Text then passes in both directions as UTF-8, whatever encoding the database uses.
    Pq().PQsetClientEncoding(FH->Conn, "UTF8");
    Pq().PQclear(Pq().PQexec(FH->Conn, "SET client_min_messages = warning"));
  }

  // Nothing reaches the server yet, so an error in the SQL shows at the first run.
  std::unique_ptr<TSqlStatement> Prepare(const std::string& Sql) override {
    return std::make_unique<TPgStatement>(FH, Sql);
  }
  std::string Placeholder(int Index) const override { return "$" + std::to_string(Index); }

  void StartTransaction(TTransIsolation Isolation) override {
    // Levels other than the first two become REPEATABLE READ. The server treats READ UNCOMMITTED
    // as READ COMMITTED.
    const char* Level = Isolation == tiDirtyRead       ? "READ UNCOMMITTED"
                        : Isolation == tiReadCommitted ? "READ COMMITTED"
                                                       : "REPEATABLE READ";
    Run(std::string("BEGIN ISOLATION LEVEL ") + Level);
  }
  void Commit() override { Run("COMMIT"); }
  void Rollback() override { Run("ROLLBACK"); }
  // Also true after an error inside a transaction, as the block stays open until it is rolled
  // back.
  bool InTransaction() const override { return Pq().PQtransactionStatus(FH->Conn) != PQTRANS_IDLE; }

  // Names come in key order and not in table order: a key on (b, a) gives b, then a. An unknown
  // table gives an empty list, because to_regclass answers NULL without an error.
  std::vector<std::string> PrimaryKey(const std::string& Table) override {
    auto Rows = Ask(FH->Conn,
                    "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND "
                    "a.attnum = ANY(i.indkey) WHERE i.indrelid = to_regclass($1) AND i.indisprimary "
                    "ORDER BY array_position(i.indkey::int2[], a.attnum)",
                    {QuoteName(Table)});
    std::vector<std::string> Out;
    for (auto& R : Rows) Out.push_back(R[0]);
    return Out;
  }
  // Covers the schemas on the search path without the implicit system ones. Views are listed along
  // with tables.
  std::vector<std::string> TableNames() override {
    auto Rows = Ask(FH->Conn,
                    "SELECT table_name FROM information_schema.tables WHERE table_schema = "
                    "ANY(current_schemas(false)) ORDER BY 1",
                    {});
    std::vector<std::string> Out;
    for (auto& R : Rows) Out.push_back(R[0]);
    return Out;
  }
  // Overloads share one entry, and aggregates and window functions are left out.
  std::vector<std::string> ProcNames() override {
    auto Rows = Ask(FH->Conn,
                    "SELECT DISTINCT p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE "
                    "n.nspname = ANY(current_schemas(false)) AND p.prokind IN ('f','p') ORDER BY 1",
                    {});
    std::vector<std::string> Out;
    for (auto& R : Rows) Out.push_back(R[0]);
    return Out;
  }

  std::vector<TSqlProcParam> ProcParams(const std::string& Name) override {
    const TProc& P = Find(Name);
    return P.Params;
  }

  // Goes by the catalog and ignores the list passed in. With arguments in a, out b, in c, a
  // procedure gives CALL s.p($1, NULL, $2), because CALL needs a place for each output. A function
  // gives SELECT * FROM s.p($1, $2), and its outputs come back as columns.
  std::string ProcStatement(const std::string& Name, const std::vector<TSqlProcParam>&) override {
    const TProc& P = Find(Name);
    std::string Args;
    int N = 0;
    for (const TSqlProcParam& A : P.Params) {
      if (A.ParamType == ptResult) continue;
      if (A.ParamType == ptOutput && P.Kind != 'p') continue;
      if (!Args.empty()) Args += ", ";
      Args += A.ParamType == ptOutput ? "NULL" : Placeholder(++N);
    }
    std::string Target = QuoteName(P.Schema) + "." + QuoteName(P.Name);
    if (P.Kind == 'p') return "CALL " + Target + "(" + Args + ")";
    return "SELECT * FROM " + Target + "(" + Args + ")";
  }

  void LockTable(const std::string& Table) override {
    // The server holds such a lock only until the transaction ends. The mode still lets others
    // read the table, and NOWAIT raises an error instead of waiting.
    if (!InTransaction()) throw EDatabaseError("A table lock needs a transaction");
    Run("LOCK TABLE " + QuoteName(Table) + " IN EXCLUSIVE MODE NOWAIT");
  }
  std::vector<TSqlIndexInfo> Indexes(const std::string& Table) override {
    // Columns joined by a character no name of ours holds; an expression column has no name.
    auto Rows = Ask(FH->Conn,
                    "SELECT c.relname, i.indisprimary, i.indisunique, (i.indoption[0] & 1) = 1, "
                    "(SELECT string_agg(coalesce(a.attname, ''), chr(1) ORDER BY k.n) FROM unnest(i.indkey::int2[]) "
                    "WITH ORDINALITY k(attnum, n) LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = "
                    "k.attnum) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid WHERE i.indrelid = "
                    "to_regclass($1) ORDER BY i.indisprimary DESC, c.relname",
                    {QuoteName(Table)});
    std::vector<TSqlIndexInfo> Out;
    for (auto& R : Rows) {
      TSqlIndexInfo I;
      I.Primary = R[1] == "t";
      // The primary key is reported without a name. The descending flag above all describes the
      // first column only, as the query reads just indoption[0].
      I.Name = I.Primary ? "" : R[0];
      I.Unique = R[2] == "t";
      I.Descending = R[3] == "t";
      // Splits the joined names at character 1 and keeps empty ones: an index on a, an expression
      // and b gives three entries with the middle one empty.
      for (size_t B = 0;;) {
        size_t E = R[4].find('\1', B);
        I.Columns.push_back(R[4].substr(B, E == std::string::npos ? std::string::npos : E - B));
        if (E == std::string::npos) break;
        B = E + 1;
      }
      Out.push_back(std::move(I));
    }
    return Out;
  }
  std::string ColumnType(const TSqlColumnDef& C) const override {
    // The binary types all become BYTEA, which TypeOfOid reports back as ftBlob.
    switch (C.DataType) {
      case ftBlob:
      case ftGraphic:
      case ftTypedBinary:
      case ftBytes:
      case ftVarBytes: return "BYTEA";
      default: return TSqlConnection::ColumnType(C);
    }
  }
  // A primary key or unique constraint is dropped as the constraint it is.
  void DropIndex(const std::string& Table, const std::string& Name) override {
    auto Rows = Ask(FH->Conn, "SELECT 1 FROM pg_constraint WHERE conrelid = to_regclass($1) AND conname = $2",
                    {QuoteName(Table), Name});
    // The server refuses DROP INDEX for an index that belongs to a constraint, hence the look-up
    // first. An index of its own goes the base class's way.
    if (Rows.empty()) {
      TSqlConnection::DropIndex(Table, Name);
      return;
    }
    RunStatement("ALTER TABLE " + QuoteName(Table) + " DROP CONSTRAINT " + QuoteName(Name));
  }
  std::string RowLockClause() const override { return " FOR UPDATE NOWAIT"; }
  bool IsServer() const override { return true; }

 private:
  // Params lists the arguments in declared order, with a ptResult entry last for a function that
  // returns a plain value.
  struct TProc {
    char Kind = 'f';
    std::string Schema, Name;
    std::vector<TSqlProcParam> Params;
  };
  // A procedure or function by name ("name" or "schema.name"), from the catalog.
  const TProc& Find(const std::string& Name) {
    auto It = FProcs.find(Name);
    if (It != FProcs.end()) return It->second;
    std::string Schema, Bare = Name;
    size_t Dot = Name.find('.');
    // "sales.total" splits into schema "sales" and name "total" at the first dot. Without a dot,
    // the schemas on the search path are searched.
    if (Dot != std::string::npos) Schema = Name.substr(0, Dot), Bare = Name.substr(Dot + 1);
    // Names are compared without regard to case. Of several overloads the one with the lowest OID
    // is taken. The full type list exists only when some argument is not plain input, so the query
    // falls back on the input types.
    auto Rows = Ask(FH->Conn,
                    "SELECT p.prokind, n.nspname, p.proname, "
                    "array_to_string(p.proargmodes, ','), array_to_string(p.proargnames, ',', ''), "
                    "array_to_string(coalesce(p.proallargtypes, p.proargtypes::oid[]), ','), "
                    "p.prorettype::int, p.proretset "
                    "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                    "WHERE lower(p.proname) = lower($1) AND p.prokind IN ('f','p') AND "
                    "(($2 = '' AND n.nspname = ANY(current_schemas(false))) OR lower(n.nspname) = lower($2)) "
                    "ORDER BY p.oid LIMIT 1",
                    {Bare, Schema});
    if (Rows.empty()) throw EDatabaseError("Stored procedure '" + Name + "' not found");
    const auto& R = Rows[0];
    TProc P;
    P.Kind = R[0].empty() ? 'f' : R[0][0];
    P.Schema = R[1];
    P.Name = R[2];
    // Three lists side by side, led by Types. Modes is empty when all arguments are inputs, and
    // Names when none has a name.
    std::vector<std::string> Modes = SplitList(R[3]), Names = SplitList(R[4]), Types = SplitList(R[5]);
    bool HasOut = false;
    for (size_t I = 0; I < Types.size(); ++I) {
      TSqlProcParam A;
      // An unnamed argument is named by its position from 1, so the second becomes "Param2".
      A.Name = I < Names.size() && !Names[I].empty() ? Names[I] : "Param" + std::to_string(I + 1);
      A.ParamType = I < Modes.size() && !Modes[I].empty() ? ModeOf(Modes[I][0]) : ptInput;
      int Size;
      // With -1 no length is known, so a varchar argument comes out as ftMemo.
      A.DataType = TypeOfOid(static_cast<Oid>(std::atoll(Types[I].c_str())), -1, Size);
      HasOut = HasOut || A.ParamType == ptOutput || A.ParamType == ptInputOutput;
      P.Params.push_back(A);
    }
    Oid Ret = static_cast<Oid>(std::atoll(R[6].c_str()));
    // Output arguments already describe what a function returns, so "Result" is added only when
    // there are none and the function returns something.
    if (P.Kind == 'f' && !HasOut && Ret != 2278 /* void */) {
      TSqlProcParam A;
      A.Name = "Result";
      A.ParamType = ptResult;
      int Size;
      A.DataType = TypeOfOid(Ret, -1, Size);
      P.Params.push_back(A);
    }
    return FProcs[Name] = P;
  }
  // For commands whose answer doesn't matter; a failure throws through Check.
  void Run(const std::string& Sql) { Pq().PQclear(Check(FH->Conn, Pq().PQexec(FH->Conn, Sql.c_str()))); }

  std::shared_ptr<TPgHandle> FH;
  std::map<std::string, TProc> FProcs;
};

} // namespace

// The caller owns the connection. A client library that can't be loaded and a refused connection
// both throw EDBEngineError with state 08001.
std::unique_ptr<TSqlConnection> OpenPgConnection(const std::vector<std::pair<std::string, std::string>>& Params) {
  return std::make_unique<TPgConnection>(Params);
}
