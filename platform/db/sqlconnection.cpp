// What the SQL back ends share: parameter placeholders, value texts, type names.
#include "db/sqlconnection.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "sqlvalues.h"

// Supplies the generic half of an SQL connection and the text conversions that back ends share.
// The base class builds its table, index and column statements as standard SQL and runs them
// through the back end's own prepare and run methods, so a back end overrides just what its
// dialect does differently. SqlWithPlaceholders rewrites named parameters into the back end's
// markers before a statement is prepared. The sqlvalues functions map declared type names to field
// types and turn dates into text and back, and both directions must agree on the same text format.
QX_IMPLEMENT_CLASS(EDBEngineError, "DBTables")

TSqlConnection::TSqlConnection() {
  // Serials start at 1 and count up across all connections and threads. Unlike an object's
  // address, a number is not used again after its connection is gone.
  static std::atomic<uint64_t> Next{0};
  FSerial = ++Next;
}

// Doubles each quote inside the name so that it cannot end the quoting early: a"b becomes "a""b".
// Quoting also keeps the letter case and lets reserved words serve as names.
std::string TSqlConnection::QuoteName(const std::string& Name) const {
  std::string Out = "\"";
  for (char C : Name) {
    if (C == '"') Out += '"';
    Out += C;
  }
  return Out + "\"";
}

// The base refuses procedures and table locks; a back end that has them overrides these methods,
// and the others report a plain error.
std::vector<TSqlProcParam> TSqlConnection::ProcParams(const std::string& Name) {
  throw EDatabaseError("Stored procedures are not available on this database");
}

std::string TSqlConnection::ProcStatement(const std::string& Name, const std::vector<TSqlProcParam>& Params) {
  throw EDatabaseError("Stored procedures are not available on this database");
}

void TSqlConnection::LockTable(const std::string& Table) {
  throw EDatabaseError("Table locks are not available on this database");
}

std::string TSqlConnection::ColumnType(const TSqlColumnDef& C) const {
  // Builds the size suffix: size 10 with 2 decimals gives NUMERIC(10,2), and size 10 with none
  // gives NUMERIC(10).
  auto Digits = [&](const char* Type) {
    if (C.Size <= 0) return std::string(Type);
    std::string T = std::string(Type) + "(" + std::to_string(C.Size);
    if (C.Decimals > 0) T += "," + std::to_string(C.Decimals);
    return T + ")";
  };
  switch (C.DataType) {
    case ftString: return "VARCHAR(" + std::to_string(C.Size > 0 ? C.Size : 255) + ")";
    case ftSmallint: return "SMALLINT";
    case ftInteger:
    case ftWord:
    case ftAutoInc: return "INTEGER";
    case ftFloat:
    case ftCurrency:
    // A number without a size becomes a floating type, because there are no digits to declare.
    case ftBCD: return C.Size > 0 ? Digits("NUMERIC") : "DOUBLE PRECISION";
    case ftBoolean: return "BOOLEAN";
    case ftDate: return "DATE";
    case ftTime: return "TIME";
    case ftDateTime: return "TIMESTAMP";
    case ftMemo:
    case ftFmtMemo: return "TEXT";
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftBytes:
    case ftVarBytes: return "BLOB";
    // Raised while the statement text is still being built, so in CreateTable nothing has run yet
    // when a type is refused.
    default: throw EDatabaseError("Field type not supported by SQL tables: " + C.Name);
  }
}

void TSqlConnection::CreateTable(const std::string& Table, const std::vector<TSqlColumnDef>& Columns) {
  if (Columns.empty()) throw EDatabaseError("A table needs at least one column: " + Table);
  std::string Sql = "CREATE TABLE " + QuoteName(Table) + " (";
  for (size_t I = 0; I < Columns.size(); ++I)
    Sql += (I ? ", " : "") + QuoteName(Columns[I].Name) + " " + ColumnType(Columns[I]);
  RunStatement(Sql + ")");
}

std::vector<std::string> TSqlConnection::ColumnNames(const std::string& Table) {
  // The condition is false for each row, so the statement yields the column list without reading
  // any data.
  auto S = Prepare("SELECT * FROM " + QuoteName(Table) + " WHERE 1 = 0");
  S->Execute({});
  std::vector<std::string> Out;
  for (const TSqlColumn& C : S->Columns()) Out.push_back(C.Name);
  return Out;
}

namespace {
// Compares names exactly, letter case included, to match how QuoteName passes them to the
// database.
bool Listed(const std::vector<std::string>& Names, const std::string& Name) {
  for (const std::string& N : Names)
    if (N == Name) return true;
  return false;
}
} // namespace

// The standard form: columns dropped, renamed, retyped and added one statement each.
void TSqlConnection::RestructureTable(const std::string& Table, const std::vector<TSqlColumnChange>& Columns) {
  if (Columns.empty()) throw EDatabaseError("A table needs at least one column: " + Table);
  // Old is what the table has now and Kept what the request still refers to; the difference is
  // what gets dropped. Unknown source names are refused here, before the first change.
  std::vector<std::string> Old = ColumnNames(Table), Kept;
  for (const TSqlColumnChange& C : Columns) {
    if (C.From.empty()) continue;
    if (!Listed(Old, C.From)) throw EDatabaseError("No column " + C.From + " in table " + Table);
    Kept.push_back(C.From);
  }
  const std::string Alter = "ALTER TABLE " + QuoteName(Table) + " ";
  InOwnTransaction([&] {
    // Drops come first, so that a name they free can be taken by a renamed or an added column.
    for (const std::string& N : Old)
      if (!Listed(Kept, N)) RunStatement(Alter + "DROP COLUMN " + QuoteName(N));
    for (const TSqlColumnChange& C : Columns) {
      if (C.From.empty()) continue;
      if (C.From != C.Column.Name)
        RunStatement(Alter + "RENAME COLUMN " + QuoteName(C.From) + " TO " + QuoteName(C.Column.Name));
      // Retyping uses the new name, as the rename above has already happened. The USING part
      // converts the existing values, for example TYPE NUMERIC(10,2) USING "Total"::NUMERIC(10,2).
      if (C.Changed) {
        std::string Type = ColumnType(C.Column), Name = QuoteName(C.Column.Name);
        RunStatement(Alter + "ALTER COLUMN " + Name + " TYPE " + Type + " USING " + Name + "::" + Type);
      }
    }
    // Added after the renames, so a new column may take a name that a renamed one gave up. They
    // land at the end of the table, whatever their place in Columns.
    for (const TSqlColumnChange& C : Columns)
      if (C.From.empty()) RunStatement(Alter + "ADD COLUMN " + QuoteName(C.Column.Name) + " " + ColumnType(C.Column));
  });
}

void TSqlConnection::DropTable(const std::string& Table) { RunStatement("DROP TABLE " + QuoteName(Table)); }

void TSqlConnection::CreateIndex(const std::string& Table, const TSqlIndexInfo& Index) {
  if (Index.Columns.empty()) throw EDatabaseError("An index needs at least one column: " + Index.Name);
  std::string Cols;
  // Descending applies to the index as a whole, so each column gets its own DESC.
  for (const std::string& C : Index.Columns)
    Cols += (Cols.empty() ? "" : ", ") + QuoteName(C) + (Index.Descending ? " DESC" : "");
  // A primary key is a constraint of the table and not a separate index; the name in Index is not
  // used for it.
  if (Index.Primary) {
    RunStatement("ALTER TABLE " + QuoteName(Table) + " ADD PRIMARY KEY (" + Cols + ")");
    return;
  }
  RunStatement(std::string("CREATE ") + (Index.Unique ? "UNIQUE " : "") + "INDEX " + QuoteName(Index.Name) + " ON " +
               QuoteName(Table) + " (" + Cols + ")");
}

// The table is not needed, because the statement finds the index by its own name.
void TSqlConnection::DropIndex(const std::string&, const std::string& Name) {
  RunStatement("DROP INDEX " + QuoteName(Name));
}

// Copies the statement and replaces named parameters, collecting each distinct name once in order
// of first use. With SQLite markers, "a = :Lo AND b = :hi AND c = :LO" becomes "a = ?1 AND b = ?2
// AND c = ?1" and Names holds Lo and hi. Without a connection the marker is a bare question mark.
std::string SqlWithPlaceholders(const std::string& Sql, const TSqlConnection* Conn, std::vector<std::string>& Names) {
  Names.clear();
  std::string Out;
  size_t I = 0, N = Sql.size();
  auto IsNameChar = [](char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; };
  while (I < N) {
    char C = Sql[I];
    if (C == '\'' || C == '"' || C == '`') { // quoted text or name, doubled quotes inside
      // Text in quotes is copied untouched, so a colon inside it is never read as a parameter. A
      // doubled quote is stepped over as a pair: in 'it''s :x' the scan ends at the last quote.
      // Quoting left open runs to the end of the statement.
      size_t J = I + 1;
      while (J < N) {
        if (Sql[J] == C) {
          if (J + 1 < N && Sql[J + 1] == C) {
            J += 2;
            continue;
          }
          break;
        }
        ++J;
      }
      J = std::min(J + 1, N);
      Out.append(Sql, I, J - I);
      I = J;
      continue;
    }
    if (C == '-' && I + 1 < N && Sql[I + 1] == '-') {
      // The comment is copied up to the line break; the break itself goes through the plain copy
      // below.
      size_t J = Sql.find('\n', I);
      J = J == std::string::npos ? N : J;
      Out.append(Sql, I, J - I);
      I = J;
      continue;
    }
    if (C == '/' && I + 1 < N && Sql[I + 1] == '*') {
      size_t J = Sql.find("*/", I + 2);
      J = J == std::string::npos ? N : J + 2;
      Out.append(Sql, I, J - I);
      I = J;
      continue;
    }
    if (C == ':' && I + 1 < N && Sql[I + 1] == ':') { // a cast, not a parameter
      // Both colons are consumed together; taken singly, the second one in x::int would start a
      // parameter called int.
      Out += "::";
      I += 2;
      continue;
    }
    // A colon directly after a name character is not a parameter, so 12:30 and a slice such as
    // lo:hi pass unchanged.
    if (C == ':' && I + 1 < N && IsNameChar(Sql[I + 1]) && !(I > 0 && IsNameChar(Sql[I - 1]))) {
      size_t J = I + 1;
      while (J < N && IsNameChar(Sql[J])) ++J;
      std::string Name = Sql.substr(I + 1, J - I - 1);
      // Marker numbers start at 1, which leaves 0 free to mean a name not seen before. Names are
      // compared without regard to case.
      int Index = 0;
      for (size_t K = 0; K < Names.size(); ++K)
        if (AnsiSameText(Names[K], Name)) Index = static_cast<int>(K) + 1;
      if (!Index) {
        Names.push_back(Name);
        Index = static_cast<int>(Names.size());
      }
      Out += Conn ? Conn->Placeholder(Index) : "?";
      I = J;
      continue;
    }
    Out += C;
    ++I;
  }
  return Out;
}

namespace sqlvalues {

std::string Upper(std::string S) {
  for (char& C : S) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return S;
}

// Matches parts of the declared name, so the order of the tests matters: SMALLINT and BIGINT must
// be tried before INT, and TIMESTAMP and DATETIME before DATE and TIME. Size receives the first
// number in brackets, or 0.
TFieldType TypeFromName(const std::string& DeclType, int& Size) {
  std::string T = Upper(DeclType);
  Size = 0;
  size_t Paren = T.find('(');
  if (Paren != std::string::npos) Size = std::atoi(T.c_str() + Paren + 1);
  auto Has = [&T](const char* P) { return T.find(P) != std::string::npos; };
  if (T.empty()) return ftUnknown;
  if (Has("BOOL")) return ftBoolean;
  if (Has("SMALLINT") || T == "INT2") return ftSmallint;
  if (Has("BIGINT") || T == "INT8") return ftFloat; // exact to 2^53
  if (Has("INT")) return ftInteger;
  // Text with a length is a string and text without one is a memo: VARCHAR(40) gives ftString with
  // size 40, plain VARCHAR gives ftMemo.
  if (Has("CHAR") && Size > 0) return ftString;
  if (Has("CHAR") || Has("TEXT") || Has("CLOB") || Has("MEMO")) return ftMemo;
  if (Has("BLOB") || Has("BYTEA") || Has("BINARY")) return ftBlob;
  if (Has("TIMESTAMP") || Has("DATETIME")) return ftDateTime;
  if (Has("DATE")) return ftDate;
  if (Has("TIME")) return ftTime;
  if (Has("MONEY") || Has("CURRENCY")) return ftCurrency;
  if (Has("REAL") || Has("FLOA") || Has("DOUB") || Has("NUMERIC") || Has("DECIMAL")) return ftFloat;
  return ftUnknown;
}

// Reads digits for NUMERIC and DECIMAL only: NUMERIC(10,2) gives 10 and 2, NUMERIC(8) gives 8 and
// 0. An impossible pair such as (2,5) leaves both at 0, since the outputs are written only after
// the check.
void DeclaredDigits(const std::string& DeclType, int& Precision, int& Scale) {
  Precision = Scale = 0;
  std::string T = Upper(DeclType);
  size_t Paren = T.find('(');
  if (Paren == std::string::npos) return;
  const std::string Name = T.substr(0, Paren);
  if (Name.find("NUMERIC") == std::string::npos && Name.find("DECIMAL") == std::string::npos) return;
  int P = 0, S = 0;
  const int Read = std::sscanf(T.c_str() + Paren + 1, " %d , %d", &P, &S);
  if (Read < 1 || P <= 0 || S < 0 || S > P) return;
  Precision = P;
  Scale = Read == 2 ? S : 0;
}

// Year first and fixed widths, so that for ordinary years texts of one type sort in time order. A
// time comes out as 09:05:07.250.
std::string DateTimeText(TDateTime Value, TFieldType Type) {
  char Buf[48];
  int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0, Ms = 0;
  DecodeDate(Value, Y, Mo, D);
  DecodeTime(Value, H, Mi, S, Ms);
  if (Type == ftDate) {
    std::snprintf(Buf, sizeof Buf, "%04d-%02d-%02d", Y, Mo, D);
  } else if (Type == ftTime) {
    std::snprintf(Buf, sizeof Buf, "%02d:%02d:%02d.%03d", H, Mi, S, Ms);
  } else {
    std::snprintf(Buf, sizeof Buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Y, Mo, D, H, Mi, S, Ms);
  }
  return Buf;
}

bool ParseDateTime(const std::string& Text, TFieldType Type, TDateTime& Value) {
  int Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, S = 0;
  double Frac = 0;
  const char* P = Text.c_str();
  TDateTime Date = 0, Time = 0;
  if (Type != ftTime) {
    int N = 0;
    // N receives the number of characters read, which moves P to whatever follows the date.
    if (std::sscanf(P, "%d-%d-%d%n", &Y, &Mo, &D, &N) != 3) return false;
    if (!TryEncodeDate(Y, Mo, D, Date)) return false;
    P += N;
    while (*P == ' ' || *P == 'T') ++P;
  }
  // Text that ends after the date keeps a time of zero, that is midnight.
  if (*P) {
    int N = 0;
    if (std::sscanf(P, "%d:%d:%d%n", &H, &Mi, &S, &N) < 2) return Type != ftTime && Type != ftDateTime;
    P += N;
    if (*P == '.') Frac = std::atof(P);
    int Ms = static_cast<int>(std::lround(Frac * 1000));
    // Rounding .9996 gives 1000, which is no valid millisecond; it is held at 999 and not carried
    // into the next second.
    if (Ms > 999) Ms = 999;
    if (!TryEncodeTime(H, Mi, S, Ms, Time)) return false;
  }
  // In a TDateTime the fraction counts away from zero, so for a negative day the time is
  // subtracted: day -1 at 06:00 is -1.25.
  Value = Date < 0 ? Date - Time : Date + Time;
  return true;
}

} // namespace sqlvalues

void sqlvalues::ClassifyExpression(TSqlColumn& Column, const std::string& Text) {
  Column.Expression = true;
  std::string T = Upper(Trim(Text));
  for (const char* F : {"COUNT", "SUM", "AVG", "MIN", "MAX", "TOTAL", "GROUP_CONCAT", "STRING_AGG"}) {
    std::string P = F;
    // The name must stand alone or be followed by a bracket, so COUNT(*) counts as an aggregate
    // and COUNTRY does not. Only the start is tested, so SUM(A)/2 is one too.
    if (T == P || (T.rfind(P, 0) == 0 && T.size() > P.size() && T[P.size()] == '(')) Column.Aggregate = true;
  }
  double D;
  // PostgreSQL gives the name ?column? to a result column that has none; empty text, NULL, quoted
  // text and plain numbers are treated as constants as well.
  if (T.empty() || T == "?COLUMN?" || T == "NULL" || T[0] == '\'' || TryStrToFloat(T, D)) Column.Constant = true;
}
