// The macros of a query's SQL text, expanded into parameters and checked names,
// and the update statements generated for a single-table query.
#include "data/qxsqlmacro.h"

#include <cmath>
#include <cstdint>

#include "db/dberrors.h"
#include "qxfw/qxdatestamp.h"
#include "rtl/sysutils.h"

namespace {

// Bytes from 0x80 up count as letters, so names in UTF-8 or a national code page pass. The
// unsigned parameter matters, since std::isalpha must not be given a negative char.
bool IsNameStart(unsigned char C) { return std::isalpha(C) || C == '_' || C >= 0x80; }
bool IsNameChar(unsigned char C) { return IsNameStart(C) || std::isdigit(C) || C == '$'; }

std::string Upper(std::string S) {
  for (char& C : S) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
  return S;
}

// Whether the text written so far leaves a name to come: a "." right before, or
// one of the words after which SQL names a table or column.
bool NamePosition(const std::string& Out) {
  size_t I = Out.size();
  while (I > 0 && static_cast<unsigned char>(Out[I - 1]) <= ' ') --I;
  if (I == 0) return false;
  if (Out[I - 1] == '.') return true;
  size_t E = I;
  while (I > 0 && IsNameChar(static_cast<unsigned char>(Out[I - 1]))) --I;
  // The last character isn't part of a word, as in "where a = ", so what follows is a value.
  if (I == E) return false;
  static const char* const kWords[] = {"FROM", "JOIN", "INTO", "UPDATE", "TABLE", "BY"};
  // The whole word before the macro is compared, so "from &(x)" calls for a name while a word that
  // merely ends in "from" does not.
  std::string W = Upper(Out.substr(I, E - I));
  for (const char* K : kWords)
    if (W == K) return true;
  return false;
}

// Finds the qualifier case: in "&(owner).orders" the dot after the macro shows that it stands for
// a name.
bool NextIsDot(const std::string& Text, size_t I) {
  while (I < Text.size() && static_cast<unsigned char>(Text[I]) <= ' ') ++I;
  return I < Text.size() && Text[I] == '.';
}

Variant NumberValue(const std::string& Text) {
  std::string T = Trim(Text);
  double D = 0;
  if (!TryStrToFloat(T, D)) DatabaseError("SQL macro value is not a number: " + T);
  // Whole numbers are bound as integers: "3.00" gives 3, "2.5" stays a double. The limit lies just
  // below 2^53, up to which a double holds each whole number exactly.
  if (std::floor(D) == D && std::fabs(D) < 9.0e15) return Variant(static_cast<int64_t>(D));
  return Variant(D);
}

} // namespace

// Accepts one to three parts joined by dots, each beginning with a letter, "_" or a high byte.
// "a.b.c" passes; "a.b.c.d", "a." and "1a" don't.
bool IsPlainSQLName(const std::string& Name) {
  int Parts = 0;
  size_t I = 0;
  while (true) {
    if (I >= Name.size() || !IsNameStart(static_cast<unsigned char>(Name[I]))) return false;
    while (I < Name.size() && IsNameChar(static_cast<unsigned char>(Name[I]))) ++I;
    ++Parts;
    if (I == Name.size()) return Parts <= 3;
    if (Name[I] != '.') return false;
    ++I;
  }
}

// Quotes each part by itself, so "sales.orders" becomes "sales"."orders" and not one name with a
// dot in it. The check comes first because the parts are quoted without escaping; a plain name
// can't contain a quote.
std::string QuoteSQLName(const std::string& Name, const TQXNameQuoter& Quote) {
  if (!IsPlainSQLName(Name)) DatabaseError("Not a valid name in an SQL macro: " + Name);
  std::string Out;
  size_t Start = 0;
  while (true) {
    size_t Dot = Name.find('.', Start);
    std::string Part = Name.substr(Start, Dot == std::string::npos ? std::string::npos : Dot - Start);
    Out += Quote ? Quote(Part) : "\"" + Part + "\"";
    if (Dot == std::string::npos) break;
    Out += '.';
    Start = Dot + 1;
  }
  return Out;
}

TQXExpandedSQL ExpandSQLMacros(const std::string& Text, const TQXMacroEvaluator& Evaluate,
                               const TQXMacroOptions& Options) {
  TQXExpandedSQL R;
  // Text without macros is returned as it is, with no values.
  if (Text.find("&(") == std::string::npos) {
    R.Text = Text;
    return R;
  }
  // Quote state of the SQL text itself. A "&(" inside a literal or a quoted name is ordinary text.
  bool InSingle = false, InDouble = false;
  size_t I = 0;
  while (I < Text.size()) {
    char C = Text[I];
    if (!InSingle && !InDouble && C == '&' && I + 1 < Text.size() && Text[I + 1] == '(') {
      // Find the ")" that closes the macro outside quotes.
      size_t J = I + 2;
      // Parentheses are counted outside quotes only. In "&(Left(")", 1))" the quoted ")" is passed
      // over and the last one closes the macro.
      int Depth = 1;
      bool S = false, D = false;
      for (; J < Text.size(); ++J) {
        char K = Text[J];
        if (K == '\'' && !D)
          S = !S;
        else if (K == '"' && !S)
          D = !D;
        else if (!S && !D) {
          if (K == '(')
            ++Depth;
          else if (K == ')' && --Depth == 0)
            break;
        }
      }
      if (J >= Text.size()) {
        // No closing parenthesis: the rest stays as it is.
        R.Text += Text.substr(I);
        break;
      }
      std::string Expr = Text.substr(I + 2, J - I - 2);
      TQXLangResult V = Evaluate ? Evaluate(Expr) : TQXLangResult{'U', {}};
      // SQL can't bind a parameter where a table or column is named, so there the result is
      // written into the text after a check. Elsewhere it becomes a marker and a bound value.
      bool AsName =
          NamePosition(R.Text) || NextIsDot(Text, J + 1) || (V.Letter == 'C' && Options.StringCharacter.empty());
      if (AsName) {
        if (V.Letter == 'C') {
          R.Text += QuoteSQLName(Trim(V.Text), Options.QuoteName);
        } else if (V.Letter == 'N') {
          std::string N = Trim(V.Text);
          // A column number (ORDER BY 2) is all the text a number may give.
          if (N.empty() || N.find_first_not_of("0123456789") != std::string::npos)
            DatabaseError("Not a valid name in an SQL macro: " + N);
          R.Text += N;
        } else if (V.Letter != 0) {
          DatabaseError("Not a valid name in an SQL macro: " + Expr);
        }
      } else if (V.Letter == 'C' || V.Letter == 'N' || V.Letter == 'D') {
        TQXSQLMacroValue M;
        // Numbered by the values bound so far, so macros written as names leave no gap.
        // GetSQLToRun searches for these names when a WHERE is replaced.
        M.Name = "QXMACRO" + std::to_string(R.Values.size() + 1);
        M.Letter = V.Letter;
        if (V.Letter == 'C')
          M.Value = Variant(V.Text);
        else if (V.Letter == 'N')
          M.Value = NumberValue(V.Text);
        else if (Trim(V.Text).empty())
          M.Value = Variant::Null();
        else
          M.Value = Variant::FromDate(qxfw::StampToDateTime(Trim(V.Text)));
        R.Text += ":" + M.Name;
        R.Values.push_back(std::move(M));
      }
      // Continues after the macro's closing parenthesis. The result is not scanned again, so a
      // "&(" in it is not expanded.
      I = J + 1;
      continue;
    }
    // A doubled quote inside a literal switches the state twice and so leaves it unchanged.
    if (C == '\'' && !InDouble)
      InSingle = !InSingle;
    else if (C == '"' && !InSingle)
      InDouble = !InDouble;
    R.Text += C;
    ++I;
  }
  return R;
}

std::string GenerateUpdateSQLText(int Kind, const std::string& QueryName, const std::vector<TQXColumnOrigin>& Columns) {
  if (Kind < 0 || Kind > 2) return {};
  std::string Base;
  // The first column that comes straight from a table decides which table is updated. Columns of
  // other tables are left out below.
  for (const TQXColumnOrigin& C : Columns)
    if (!C.Table.empty() && !C.Expression && !C.Constant) {
      Base = C.Table;
      break;
    }
  if (Base.empty()) return {};
  std::vector<const TQXColumnOrigin*> Cols;
  for (const TQXColumnOrigin& C : Columns)
    if (C.Table == Base && !C.Expression && !C.Constant && !C.Field.empty()) Cols.push_back(&C);
  if (Cols.empty()) return {};
  // The query's and column's names become parts of command-language expressions,
  // so they must not be able to end the quoted name or the macro.
  if (!IsPlainSQLName(QueryName) || QueryName.find('.') != std::string::npos)
    DatabaseError("Not a valid query name for generated SQL: " + QueryName);
  // Column names are written between double quotes inside a macro, so a quote, parenthesis or line
  // break would upset the generated expression.
  for (const TQXColumnOrigin* C : Cols)
    if (C->Name.find_first_of("\"()\r\n") != std::string::npos || C->Name.empty())
      DatabaseError("Not a valid column name for generated SQL: " + C->Name);
  // Names from the database are written as they are when plain, else quoted.
  auto Sql = [](const std::string& N) { return IsPlainSQLName(N) ? N : "\"" + StringReplace(N, "\"", "\"\"") + "\""; };
  const std::string NL = "\r\n";
  // Compares each chosen column, using the "->" form of the macro where the set and values lists
  // use the dot form. For query Q1 and column ID a line reads "ID = &(Q1->ID)", with " and" after
  // all but the last.
  auto WhereLines = [&] {
    std::string W = "where" + NL;
    for (size_t I = 0; I < Cols.size(); ++I)
      W += "  " + Sql(Cols[I]->Field) + " = &(" + QueryName + "->" + Cols[I]->Name + ")" +
           (I + 1 < Cols.size() ? " and" : "") + NL;
    return W;
  };
  std::string Out;
  if (Kind == 0) {
    Out = "update " + Sql(Base) + NL + "set" + NL;
    for (size_t I = 0; I < Cols.size(); ++I)
      Out += "  " + Sql(Cols[I]->Field) + " = &(" + QueryName + ".\"" + Cols[I]->Name + "\")" +
             (I + 1 < Cols.size() ? "," : "") + NL;
    Out += WhereLines();
  } else if (Kind == 1) {
    Out = "insert into " + Sql(Base) + NL + "  (";
    // The names here and the values below run over the same Cols in the same order, which is what
    // pairs them in the insert.
    for (size_t I = 0; I < Cols.size(); ++I) Out += (I ? ", " : "") + Sql(Cols[I]->Field);
    Out += ")" + NL + "values" + NL;
    for (size_t I = 0; I < Cols.size(); ++I)
      Out += std::string(I ? "   &(" : "  (&(") + QueryName + ".\"" + Cols[I]->Name + "\")" +
             (I + 1 < Cols.size() ? "," : "") + NL;
    Out += "  )" + NL;
  } else {
    // A delete has no new values, so it consists of the table and the where lines alone.
    Out = "delete from " + Sql(Base) + NL + WhereLines();
  }
  return Out;
}
