// qxdb: a console harness over the dBASE driver, for tests.
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "db/dbf.h"
#include "db/query.h"

using dbase::EDbfError;
using dbase::TDbfTable;

namespace {

// Runs one operation on a dBASE table, or one SQL statement through the query component, and
// prints the result as text. Run opens the table and moves records through a raw buffer: Split
// cuts an input line into field texts that are set into a blank record, and Line turns a record
// back into escaped text behind its number. Exceptions end in main, which prints them and returns
// 1. Usage exits the process on the spot with the same status.
[[noreturn]] void Usage() {
  std::cerr << "usage: qxdb create|append|list|info|index|seek|delete|recall|pack|zap|lock TABLE ...\n"
               "       qxdb sql DATABASE \"STATEMENT\" [PARAM=VALUE ...]\n";
  exit(1);
}

// Undoes Escape while cutting at bare bars: a|b\|c gives the two fields "a" and "b|c". The result
// starts with one empty field, so an empty line still counts as one value.
std::vector<std::string> Split(const std::string& Line) {
  std::vector<std::string> Out(1);
  for (size_t I = 0; I < Line.size(); ++I) {
    char C = Line[I];
    // A backslash at the very end has no partner and is kept as an ordinary character by the last
    // branch.
    if (C == '\\' && I + 1 < Line.size()) {
      char N = Line[++I];
      Out.back() += N == 'n' ? '\n' : N;
      // An unknown pair is kept whole: for \t the t is added first and the backslash is then
      // inserted before it.
      if (N != 'n' && N != '\\' && N != '|') Out.back().insert(Out.back().size() - 1, 1, '\\');
    } else if (C == '|') {
      Out.emplace_back();
    } else {
      Out.back() += C;
    }
  }
  return Out;
}

// Keeps a record on one output line and its bars distinct from the separators. Carriage returns
// are dropped, so a CR LF inside a value comes out as \n alone and does not survive a round trip.
std::string Escape(const std::string& S) {
  std::string Out;
  for (char C : S) {
    if (C == '\n')
      Out += "\\n";
    else if (C == '\\')
      Out += "\\\\";
    else if (C == '|')
      Out += "\\|";
    else if (C != '\r')
      Out += C;
  }
  return Out;
}

std::string Line(TDbfTable& T, uint32_t R, const std::string& Buf) {
  std::string Out = std::to_string(R) + " ";
  for (size_t I = 0; I < T.Fields().size(); ++I) {
    if (I) Out += '|';
    Out += Escape(T.GetFieldText(Buf, (int)I));
  }
  return Out;
}

// Record numbers start at 1, so 0 is refused. Text left over after the digits is refused too: for
// "12x" the parse stops at the x.
uint32_t RecNoArg(const std::string& S) {
  char* End = nullptr;
  unsigned long V = strtoul(S.c_str(), &End, 10);
  if (S.empty() || *End || V == 0) throw EDbfError("Invalid record number " + S);
  return (uint32_t)V;
}

// Turns the negative index of an unknown tag into an exception, so callers can use the result
// unchecked.
int TagArg(TDbfTable& T, const std::string& Name) {
  int Tag = T.TagIndex(Name);
  if (Tag < 0) throw EDbfError("Tag not found: " + Name);
  return Tag;
}

// A field in the value forms of "list": dates YYYYMMDD, logicals T/F, null empty.
std::string FieldForm(TField* F) {
  // Tested before the type, so a null logical prints as nothing and not as F.
  if (F->IsNull()) return {};
  switch (F->DataType()) {
    case ftDate: return FormatDateTime("yyyymmdd", F->AsDateTime());
    case ftDateTime: return FormatDateTime("yyyymmdd hh:nn:ss", F->AsDateTime());
    case ftTime: return FormatDateTime("hh:nn:ss", F->AsDateTime());
    case ftBoolean: return F->AsBoolean() ? "T" : "F";
    case ftFloat:
    case ftCurrency:
    case ftBCD: return FloatToStr(F->AsFloat());
    // Trailing blanks are cut from strings only; types that reach the default branch keep theirs.
    case ftString: return Escape(TrimRight(F->AsString()));
    default: return Escape(F->AsString());
  }
}

// DATABASE: a PostgreSQL connection string, a folder of dBASE tables, or an SQLite file.
int Sql(int argc, char** argv) {
  if (argc < 4) Usage();
  std::string Target = argv[2], Statement = argv[3];
  TComponent Owner(nullptr);
  auto* Db = new TDatabase(&Owner);
  // The query finds its database by this name, so the two calls with "qxdb_sql" must agree.
  Db->SetDatabaseName("qxdb_sql");
  // rfind with position 0 matches only at the start of the text, while host= and dbname= may stand
  // anywhere. This test comes before the folder test, so a path containing "host=" is taken as a
  // connection string.
  bool Pg = Target.rfind("postgresql://", 0) == 0 || Target.rfind("postgres://", 0) == 0 ||
            Target.find("host=") != std::string::npos || Target.find("dbname=") != std::string::npos;
  if (Pg) {
    Db->SetDriverName("POSTGRESQL");
  } else if (DirectoryExists(Target)) {
    Db->SetDirectory(Target);
  } else {
    Db->SetDriverName("SQLITE");
  }
  // A folder was already set as the directory; other targets are passed as the database name.
  if (!Db->Directory().size()) Db->Params().push_back("DATABASE NAME=" + Target);
  Db->SetLoginPrompt(false);
  auto* Q = new TQuery(&Owner);
  Q->SetDatabaseName("qxdb_sql");
  // The parameters below are looked up and not created, so the statement has to be set before
  // them.
  Q->SQL()->SetText(Statement);
  for (int I = 4; I < argc; ++I) {
    std::string A = argv[I];
    // The first equals sign separates name and value, so NAME=a=b passes "a=b". An empty name is a
    // usage error.
    size_t Eq = A.find('=');
    if (Eq == std::string::npos || Eq == 0) Usage();
    TParam* P = Q->Params()->FindParam(A.substr(0, Eq));
    if (!P) throw EDatabaseError("Parameter '" + A.substr(0, Eq) + "' not found");
    P->SetAsString(A.substr(Eq + 1));
  }
  // A query is opened; any other statement is run.
  std::string First;
  // Collects the first word in capitals, skipping leading white space and stopping at the first
  // character that is not a letter: "select*from T" gives SELECT.
  for (char C : Statement) {
    if (std::isalpha(static_cast<unsigned char>(C)))
      First += static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    else if (!First.empty() || !std::isspace(static_cast<unsigned char>(C)))
      break;
  }
  if (First != "SELECT" && First != "WITH" && First != "VALUES" && First != "PRAGMA" && First != "EXPLAIN") {
    Q->ExecSQL();
    std::cout << "rows affected: " << Q->RowsAffected() << '\n';
    return 0;
  }
  Q->Open();
  std::string Header;
  for (int I = 0; I < Q->FieldCount(); ++I) Header += (I ? "|" : "") + Q->Fields()->Fields(I)->FieldName();
  std::cout << Header << '\n';
  for (Q->First(); !Q->Eof(); Q->Next()) {
    std::string Row;
    for (int I = 0; I < Q->FieldCount(); ++I) Row += (I ? "|" : "") + FieldForm(Q->Fields()->Fields(I));
    std::cout << Row << '\n';
  }
  return 0;
}

int Run(int argc, char** argv) {
  if (argc < 3) Usage();
  std::string Cmd = argv[1], Table = argv[2];
  if (Cmd == "sql") return Sql(argc, argv);
  // A starts behind the table name, so A[0] is the first argument of the command itself. The argc
  // check above keeps argv + 3 within the array.
  std::vector<std::string> A(argv + 3, argv + argc);
  TDbfTable T;
  if (Cmd == "create") {
    if (A.empty()) Usage();
    int Level = std::atoi(A[0].c_str());
    std::vector<dbase::TDbfFieldDef> Fields;
    for (size_t I = 1; I < A.size(); ++I) {
      std::vector<std::string> P;
      size_t Start = 0, Colon;
      // A definition reads NAME:TYPE:SIZE with optional decimals: "PRICE:n:10:2" becomes PRICE,
      // type N, size 10, 2 decimals. The loop takes the pieces that end in a colon, and the last
      // piece is added after it.
      while ((Colon = A[I].find(':', Start)) != std::string::npos) {
        P.push_back(A[I].substr(Start, Colon - Start));
        Start = Colon + 1;
      }
      P.push_back(A[I].substr(Start));
      if (P.size() < 3 || P[1].size() != 1) throw EDbfError("Invalid field definition " + A[I]);
      dbase::TDbfFieldDef F;
      F.Name = P[0];
      F.Type = (char)toupper(P[1][0]);
      F.Size = std::atoi(P[2].c_str());
      F.Decimals = P.size() > 3 ? std::atoi(P[3].c_str()) : 0;
      Fields.push_back(F);
    }
    TDbfTable::Create(Table, Level, Fields, false);
    return 0;
  }
  if (Cmd == "append") {
    T.Open(Table);
    std::string In;
    while (std::getline(std::cin, In)) {
      if (!In.empty() && In.back() == '\r') In.pop_back();
      auto Values = Split(In);
      // Checked before the record is built, so a bad line is not appended; the lines before it
      // already have been.
      if (Values.size() != T.Fields().size())
        throw EDbfError("Line has " + std::to_string(Values.size()) + " fields, the table " +
                        std::to_string(T.Fields().size()) + ": " + In);
      // A fresh blank record for each line keeps values of the previous one from carrying over.
      std::string Buf = T.BlankRecord();
      for (size_t I = 0; I < Values.size(); ++I) T.SetFieldText(Buf, (int)I, Values[I]);
      T.Append(Buf);
    }
    T.Close();
    return 0;
  }
  if (Cmd == "list") {
    bool Deleted = false;
    std::string TagName;
    for (const auto& S : A) {
      if (S == "--deleted")
        Deleted = true;
      else if (TagName.empty())
        TagName = S;
      else
        Usage();
    }
    T.Open(Table, false, true);
    std::string Buf;
    auto Show = [&](uint32_t R) {
      T.ReadRecord(R, Buf);
      if (!Deleted && T.IsDeleted(Buf)) return;
      std::cout << Line(T, R, Buf) << '\n';
    };
    if (TagName.empty()) {
      uint32_t N = T.RecordCount();
      for (uint32_t R = 1; R <= N; ++R) Show(R);
    } else {
      int Tag = TagArg(T, TagName);
      // Record 0 does not exist, so it serves as the end mark of the walk in tag order.
      for (uint32_t R = T.TagFirst(Tag); R; R = T.TagNext(Tag)) Show(R);
    }
    return 0;
  }
  if (Cmd == "info") {
    T.Open(Table, false, true);
    std::cout << "LEVEL " << T.Level() << '\n' << "RECORDS " << T.RecordCount() << '\n';
    for (const auto& F : T.Fields()) std::cout << F.Name << ' ' << F.Type << ' ' << F.Size << ' ' << F.Decimals << '\n';
    for (const auto& G : T.Tags()) {
      std::cout << "TAG " << G.Name << ' ' << G.Expression;
      if (G.Descending) std::cout << " DESC";
      if (G.Unique) std::cout << " UNIQUE";
      std::cout << '\n';
    }
    return 0;
  }
  if (Cmd == "index") {
    if (A.size() < 2) Usage();
    dbase::TDbfTagDef G;
    G.Name = A[0];
    G.Expression = A[1];
    for (size_t I = 2; I < A.size(); ++I) {
      if (A[I] == "DESC")
        G.Descending = true;
      else if (A[I] == "UNIQUE")
        G.Unique = true;
      else
        Usage();
    }
    T.Open(Table, true);
    T.AddIndex(G);
    T.Close();
    return 0;
  }
  if (Cmd == "seek") {
    if (A.size() < 2 || A.size() > 3 || (A.size() == 3 && A[2] != "SOFT")) Usage();
    bool Soft = A.size() == 3;
    T.Open(Table, false, true);
    int Tag = TagArg(T, A[0]);
    uint32_t R = 0;
    // R can be set although Found is false; SOFT accepts such a record, and without it an exact
    // match is required.
    bool Found = T.TagSeek(Tag, A[1], R);
    std::string Buf;
    // Deleted records stay hidden: step over them while the key still holds.
    while (R) {
      T.ReadRecord(R, Buf);
      if (!T.IsDeleted(Buf)) break;
      // Suppose the key is held by record 4, deleted, and record 9. Record 4 is read and skipped,
      // TagNext gives 9, the key still matches, and 9 is printed. If 9 had another key, R would
      // become 0, or with SOFT stay 9. The match is tested after the step because it looks at the
      // tag's current position.
      R = T.TagNext(Tag);
      Found = R && T.TagCurrentMatches(Tag, A[1]);
      if (!Found && !Soft) R = 0;
    }
    if (!R || (!Found && !Soft)) {
      std::cerr << "qxdb: not found: " << A[1] << '\n';
      return 1;
    }
    std::cout << Line(T, R, Buf) << '\n';
    return 0;
  }
  if (Cmd == "delete" || Cmd == "recall") {
    if (A.size() != 1) Usage();
    T.Open(Table);
    uint32_t R = RecNoArg(A[0]);
    if (R > T.RecordCount()) throw EDbfError("Record " + A[0] + " does not exist");
    if (Cmd == "delete")
      T.Delete(R);
    else
      T.Recall(R);
    T.Close();
    return 0;
  }
  if (Cmd == "pack" || Cmd == "zap") {
    T.Open(Table, true);
    if (Cmd == "pack")
      T.Pack();
    else
      T.Zap();
    T.Close();
    return 0;
  }
  if (Cmd == "lock") {
    if (A.size() < 2 || A.size() > 3) Usage();
    T.Open(Table);
    uint32_t R = RecNoArg(A[0]);
    int Wait = A.size() > 2 ? std::atoi(A[2].c_str()) : 1000;
    if (!T.LockRecord(R, Wait)) throw EDbfError("Record " + A[0] + " is locked by another user");
    // endl flushes, so a process waiting on this output learns of the lock before the sleep
    // begins.
    std::cout << "LOCKED " << R << std::endl;
    // The time is given in seconds and may have a fraction: 0.5 sleeps 500 milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds((int)(std::atof(A[1].c_str()) * 1000)));
    T.UnlockRecord(R);
    T.Close();
    return 0;
  }
  Usage();
}

} // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& E) {
    std::cerr << "qxdb: " << E.what() << '\n';
    return 1;
  }
}
