// Local SQL statements: the local dialect's file names and date literals
// rewritten for SQLite, and a virtual table declared for each dBASE table that a
// statement names.
#include "db/localsql.h"

#include <sqlite3.h>

#include <set>

#include "db/dberrors.h"
#include "db/dbf.h"
#include "dbfvtab.h"
#include "rtl/paths.h"

namespace {

std::string Upper(std::string S) {
  for (char& C : S) C = (char)toupper((unsigned char)C);
  return S;
}

bool EndsWithDbf(const std::string& S) { return S.size() > 4 && Upper(S.substr(S.size() - 4)) == ".DBF"; }

bool IsWordStart(char C) { return isalpha((unsigned char)C) || C == '_' || (unsigned char)C >= 0x80; }
bool IsWordChar(char C) { return IsWordStart(C) || isdigit((unsigned char)C) || C == '$'; }

std::string Quoted(const std::string& S, char Q) {
  std::string Out(1, Q);
  for (char C : S) {
    Out += C;
    if (C == Q) Out += Q;
  }
  return Out + Q;
}

// The end of a quoted text starting at I (a doubled quote stays inside); its
// content goes to Content.
size_t QuotedEnd(const std::string& S, size_t I, std::string& Content) {
  char Q = S[I];
  Content.clear();
  for (size_t J = I + 1; J < S.size(); ++J) {
    if (S[J] != Q) {
      Content += S[J];
      continue;
    }
    if (J + 1 < S.size() && S[J + 1] == Q) {
      Content += Q;
      ++J;
      continue;
    }
    return J + 1;
  }
  return S.size();
}

// The path of a dBASE table of the folder, when it exists.
bool TableInFolder(const std::string& Name, const std::string& Folder, std::string& Path) {
  if (Name.empty() || Name.find('/') != std::string::npos || Name.find('\\') != std::string::npos) return false;
  return ResolveExistingPath(dbase::ResolveTableFile(Name, Folder), Path);
}

// Quoted file names become table names, local date literals ISO dates, and the
// word DATE before a date literal goes.
std::string Rewrite(const std::string& Sql, const std::string& Folder) {
  std::string Out, Content;
  size_t I = 0;
  const size_t N = Sql.size();
  while (I < N) {
    char C = Sql[I];
    if (C == '-' && I + 1 < N && Sql[I + 1] == '-') {
      size_t E = Sql.find('\n', I);
      E = E == std::string::npos ? N : E;
      Out.append(Sql, I, E - I);
      I = E;
    } else if (C == '/' && I + 1 < N && Sql[I + 1] == '*') {
      size_t E = Sql.find("*/", I + 2);
      E = E == std::string::npos ? N : E + 2;
      Out.append(Sql, I, E - I);
      I = E;
    } else if (C == '\'') {
      size_t E = QuotedEnd(Sql, I, Content);
      std::string Iso;
      bool Midnight;
      if (Content.find('/') != std::string::npos && localsql::ParseLocalDate(Content, Iso, Midnight))
        Out += Quoted(Iso, '\'');
      else
        Out.append(Sql, I, E - I);
      I = E;
    } else if (C == '"') {
      size_t E = QuotedEnd(Sql, I, Content);
      std::string Path;
      if (EndsWithDbf(Content) && TableInFolder(Content, Folder, Path))
        Out += Quoted(Content.substr(0, Content.size() - 4), '"');
      else
        Out.append(Sql, I, E - I);
      I = E;
    } else if (C == '[' || C == '`') {
      size_t E = Sql.find(C == '[' ? ']' : '`', I + 1);
      E = E == std::string::npos ? N : E + 1;
      Out.append(Sql, I, E - I);
      I = E;
    } else if (IsWordStart(C)) {
      size_t E = I;
      while (E < N && IsWordChar(Sql[E])) ++E;
      std::string Word = Sql.substr(I, E - I);
      size_t Next = Sql.find_first_not_of(" \t\r\n", E);
      size_t Before = Out.find_last_not_of(" \t\r\n");
      bool Qualified = Before != std::string::npos && Out[Before] == '.';
      bool DropWord = false;
      if (!Qualified && Upper(Word) == "DATE" && Next != std::string::npos && Sql[Next] == '\'') {
        std::string Iso;
        bool Midnight;
        QuotedEnd(Sql, Next, Content);
        DropWord = localsql::ParseLocalDate(Content, Iso, Midnight);
      }
      if (DropWord) {
        I = Next; // the blanks after the word go with it
        continue;
      }
      Out += Word;
      I = E;
    } else {
      Out += C;
      ++I;
    }
  }
  return Out;
}

bool OnlyBlanks(const char* P) {
  for (; P && *P; ++P)
    if (!isspace((unsigned char)*P)) return false;
  return true;
}

// Declares the virtual table for a table name SQLite did not find; false when the
// folder has no such table.
bool DeclareTable(sqlite3* Db, const std::string& Folder, const std::string& Name, std::set<std::string>& Declared) {
  std::string Path;
  if (!TableInFolder(Name, Folder, Path) || !Declared.insert(Upper(Name)).second) return false;
  std::string Sql = "CREATE VIRTUAL TABLE temp." + Quoted(Name, '"') + " USING " + localsql::kModuleName + "(" +
                    Quoted(Name, '\'') + ")";
  char* Err = nullptr;
  if (sqlite3_exec(Db, Sql.c_str(), nullptr, nullptr, &Err) != SQLITE_OK) {
    std::string Message = Err ? Err : sqlite3_errmsg(Db);
    sqlite3_free(Err);
    DatabaseError(Message);
  }
  return true;
}

} // namespace

std::string PrepareLocalSql(sqlite3* db, const std::string& folder, const std::string& sql) {
  std::string Text = Rewrite(sql, folder);
  std::set<std::string> Declared;
  const char* Start = Text.c_str();
  bool First = true;
  while (!OnlyBlanks(Start)) {
    sqlite3_stmt* Stmt = nullptr;
    const char* Tail = nullptr;
    if (sqlite3_prepare_v2(db, Start, -1, &Stmt, &Tail) == SQLITE_OK) {
      sqlite3_finalize(Stmt);
      if (!Stmt) break; // nothing but comments
      Start = Tail;
      First = false;
      continue;
    }
    std::string Message = sqlite3_errmsg(db);
    const std::string Missing = "no such table: ";
    if (Message.compare(0, Missing.size(), Missing) == 0 &&
        DeclareTable(db, folder, Message.substr(Missing.size()), Declared))
      continue;
    // A later statement may need what an earlier one makes: it is left to run.
    if (!First) break;
    DatabaseError(Message);
  }
  return Text;
}
