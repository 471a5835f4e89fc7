// The dBASE key-expression evaluator.
#include "db/dbexpr.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "db/dbf.h"

namespace dbase {

long DateToJulian(const std::string& D) {
  if (D.size() < 8) return 0;
  for (int I = 0; I < 8; ++I)
    if (!isdigit((unsigned char)D[I])) return 0;
  int Y = std::stoi(D.substr(0, 4)), M = std::stoi(D.substr(4, 2)), Day = std::stoi(D.substr(6, 2));
  if (M < 1 || M > 12 || Day < 1 || Day > 31) return 0;
  int A = (14 - M) / 12, YY = Y + 4800 - A, MM = M + 12 * A - 3;
  return Day + (153 * MM + 2) / 5 + 365L * YY + YY / 4 - YY / 100 + YY / 400 - 32045;
}

std::string JulianToDate(long J) {
  if (J <= 0) return std::string(8, ' ');
  long A = J + 32044, B = (4 * A + 3) / 146097, C = A - 146097 * B / 4;
  long D = (4 * C + 3) / 1461, E = C - 1461 * D / 4, M = (5 * E + 2) / 153;
  long Day = E - (153 * M + 2) / 5 + 1, Mon = M + 3 - 12 * (M / 10), Y = 100 * B + D - 4800 + M / 10;
  if (Y < 0 || Y > 9999) return std::string(8, ' ');
  char Buf[64];
  snprintf(Buf, sizeof Buf, "%04ld%02ld%02ld", Y, Mon, Day);
  return Buf;
}

double RoundHalfAway(double V, int Decimals) {
  double Scale = std::pow(10.0, Decimals);
  double R = std::floor(std::fabs(V) * Scale + 0.5 + 1e-9) / Scale;
  return V < 0 ? -R : R;
}

struct TDbfExpression::TNode {
  enum Kind { Field, Literal, Func, Binary, Not } K = Literal;
  std::string Name; // function or operator
  TExprValue Value; // literal
  const TDbfFieldDef* F = nullptr;
  std::vector<std::unique_ptr<TNode>> Args;
  char Type = 'C';
  int Width = 0;
};

namespace {
using TNode = TDbfExpression::TNode;

std::string Upper(std::string S) {
  for (auto& C : S) C = (char)toupper((unsigned char)C);
  return S;
}

class TParser {
 public:
  TParser(const std::string& Text, const std::vector<TDbfFieldDef>& Fields) : S(Text), Fields(Fields) {}

  std::unique_ptr<TNode> Parse() {
    auto N = Or();
    Skip();
    if (P != S.size()) Fail("unexpected text");
    return N;
  }

 private:
  [[noreturn]] void Fail(const std::string& Why) { throw EDbfError("Invalid key expression \"" + S + "\": " + Why); }
  void Skip() {
    while (P < S.size() && isspace((unsigned char)S[P])) ++P;
  }
  bool Eat(const std::string& Tok) {
    Skip();
    if (S.compare(P, Tok.size(), Tok) != 0) {
      if (Tok[0] != '.' || Upper(S.substr(P, Tok.size())) != Tok) return false;
    }
    P += Tok.size();
    return true;
  }
  std::unique_ptr<TNode> Bin(const std::string& Op, std::unique_ptr<TNode> A, std::unique_ptr<TNode> B) {
    auto N = std::make_unique<TNode>();
    N->K = TNode::Binary;
    N->Name = Op;
    if (Op == "+" || Op == "-") {
      if (A->Type == 'C' && B->Type == 'C') {
        N->Type = 'C';
        N->Width = A->Width + B->Width;
      } else if (A->Type == 'D' && B->Type == 'N') {
        N->Type = 'D';
      } else if (A->Type == 'D' && B->Type == 'D' && Op == "-") {
        N->Type = 'N';
      } else if (A->Type == 'N' && B->Type == 'N') {
        N->Type = 'N';
      } else {
        Fail("type mismatch in " + Op);
      }
    } else if (Op == "*" || Op == "/") {
      if (A->Type != 'N' || B->Type != 'N') Fail("type mismatch in " + Op);
      N->Type = 'N';
    } else if (Op == ".AND." || Op == ".OR.") {
      if (A->Type != 'L' || B->Type != 'L') Fail("type mismatch in " + Op);
      N->Type = 'L';
    } else {
      if (A->Type != B->Type) Fail("type mismatch in " + Op);
      N->Type = 'L';
    }
    N->Args.push_back(std::move(A));
    N->Args.push_back(std::move(B));
    return N;
  }
  std::unique_ptr<TNode> Or() {
    auto A = And();
    while (Eat(".OR.")) A = Bin(".OR.", std::move(A), And());
    return A;
  }
  std::unique_ptr<TNode> And() {
    auto A = NotE();
    while (Eat(".AND.")) A = Bin(".AND.", std::move(A), NotE());
    return A;
  }
  std::unique_ptr<TNode> NotE() {
    if (Eat(".NOT.") || Eat("!")) {
      auto N = std::make_unique<TNode>();
      N->K = TNode::Not;
      N->Type = 'L';
      N->Args.push_back(NotE());
      if (N->Args[0]->Type != 'L') Fail("type mismatch in .NOT.");
      return N;
    }
    return Rel();
  }
  std::unique_ptr<TNode> Rel() {
    auto A = Add();
    for (const char* Op : {"<=", ">=", "<>", "#", "=", "<", ">", "$"}) {
      if (Eat(Op)) return Bin(Op, std::move(A), Add());
    }
    return A;
  }
  std::unique_ptr<TNode> Add() {
    auto A = Mul();
    for (;;) {
      if (Eat("+"))
        A = Bin("+", std::move(A), Mul());
      else if (Eat("-"))
        A = Bin("-", std::move(A), Mul());
      else
        return A;
    }
  }
  std::unique_ptr<TNode> Mul() {
    auto A = Prim();
    for (;;) {
      if (Eat("*"))
        A = Bin("*", std::move(A), Prim());
      else if (Eat("/"))
        A = Bin("/", std::move(A), Prim());
      else
        return A;
    }
  }
  std::unique_ptr<TNode> Prim() {
    Skip();
    if (P >= S.size()) Fail("unexpected end");
    char C = S[P];
    auto N = std::make_unique<TNode>();
    if (C == '(') {
      ++P;
      auto In = Or();
      if (!Eat(")")) Fail("missing )");
      return In;
    }
    if (C == '"' || C == '\'' || C == '[') {
      char Close = C == '[' ? ']' : C;
      size_t End = S.find(Close, P + 1);
      if (End == std::string::npos) Fail("unterminated string");
      N->Value.S = S.substr(P + 1, End - P - 1);
      N->Type = 'C';
      N->Width = (int)N->Value.S.size();
      P = End + 1;
      return N;
    }
    if (isdigit((unsigned char)C) || (C == '.' && P + 1 < S.size() && isdigit((unsigned char)S[P + 1]))) {
      size_t Start = P;
      while (P < S.size() && (isdigit((unsigned char)S[P]) || S[P] == '.')) ++P;
      N->Value.Type = 'N';
      N->Value.N = std::atof(S.substr(Start, P - Start).c_str());
      N->Type = 'N';
      return N;
    }
    if (Eat(".T.") || Eat(".F.")) {
      N->Value.Type = 'L';
      N->Value.L = toupper((unsigned char)S[P - 2]) == 'T';
      N->Type = 'L';
      return N;
    }
    if (C == '-') {
      ++P;
      auto Zero = std::make_unique<TNode>();
      Zero->Value.Type = 'N';
      Zero->Type = 'N';
      return Bin("-", std::move(Zero), Prim());
    }
    if (!isalpha((unsigned char)C) && C != '_') Fail(std::string("unexpected '") + C + "'");
    size_t Start = P;
    while (P < S.size() && (isalnum((unsigned char)S[P]) || S[P] == '_')) ++P;
    std::string Name = Upper(S.substr(Start, P - Start));
    // An alias prefix (ALIAS->FIELD) names this table.
    if (S.compare(P, 2, "->") == 0) {
      P += 2;
      return Prim();
    }
    if (Eat("(")) return Function(Name);
    for (const auto& F : Fields) {
      if (Upper(F.Name) == Name) {
        N->K = TNode::Field;
        N->F = &F;
        N->Type = F.Type == 'F' ? 'N' : F.Type;
        N->Width = F.Size;
        if (N->Type == 'M' || N->Type == 'B' || N->Type == 'G') Fail("memo field " + Name + " in a key");
        return N;
      }
    }
    Fail("unknown name " + Name);
  }
  std::unique_ptr<TNode> Function(const std::string& Name) {
    auto N = std::make_unique<TNode>();
    N->K = TNode::Func;
    N->Name = Name;
    Skip();
    if (!Eat(")")) {
      do N->Args.push_back(Or());
      while (Eat(","));
      if (!Eat(")")) Fail("missing ) after " + Name);
    }
    auto& A = N->Args;
    auto Need = [&](size_t Min, size_t Max) {
      if (A.size() < Min || A.size() > Max) Fail("wrong argument count for " + Name);
    };
    auto ConstInt = [&](size_t I, int Default) {
      if (I >= A.size()) return Default;
      if (A[I]->K != TNode::Literal || A[I]->Type != 'N') Fail(Name + " needs a constant length");
      return (int)A[I]->Value.N;
    };
    if (Name == "UPPER" || Name == "LOWER" || Name == "TRIM" || Name == "RTRIM" || Name == "LTRIM" ||
        Name == "ALLTRIM") {
      Need(1, 1);
      if (A[0]->Type != 'C') Fail(Name + " needs a character argument");
      N->Type = 'C';
      N->Width = A[0]->Width;
    } else if (Name == "DTOS") {
      Need(1, 1);
      if (A[0]->Type != 'D') Fail("DTOS needs a date");
      N->Type = 'C';
      N->Width = 8;
    } else if (Name == "STR") {
      Need(1, 3);
      if (A[0]->Type != 'N') Fail("STR needs a number");
      N->Type = 'C';
      N->Width = ConstInt(1, 10);
      ConstInt(2, 0);
    } else if (Name == "SUBSTR") {
      Need(2, 3);
      if (A[0]->Type != 'C') Fail("SUBSTR needs a character argument");
      N->Type = 'C';
      int Start = ConstInt(1, 1);
      N->Width = A.size() > 2 ? ConstInt(2, 0) : std::max(0, A[0]->Width - Start + 1);
    } else if (Name == "LEFT" || Name == "RIGHT") {
      Need(2, 2);
      if (A[0]->Type != 'C') Fail(Name + " needs a character argument");
      N->Type = 'C';
      N->Width = ConstInt(1, 0);
    } else if (Name == "VAL") {
      Need(1, 1);
      if (A[0]->Type != 'C') Fail("VAL needs a character argument");
      N->Type = 'N';
    } else if (Name == "IIF") {
      Need(3, 3);
      if (A[0]->Type != 'L' || A[1]->Type != A[2]->Type) Fail("IIF arguments do not match");
      N->Type = A[1]->Type;
      N->Width = std::max(A[1]->Width, A[2]->Width);
    } else if (Name == "RECNO") {
      Need(0, 0);
      N->Type = 'N';
    } else if (Name == "DELETED") {
      Need(0, 0);
      N->Type = 'L';
    } else {
      Fail("unknown function " + Name);
    }
    return N;
  }

  const std::string& S;
  const std::vector<TDbfFieldDef>& Fields;
  size_t P = 0;
};

void Fit(std::string& S, int Width) {
  if (Width > 0) S.resize(Width, ' ');
}

TExprValue Eval(const TNode& N, const char* Rec, uint32_t RecNo) {
  TExprValue V;
  V.Type = N.Type;
  switch (N.K) {
    case TNode::Literal:
      V = N.Value;
      V.Type = N.Type;
      return V;
    case TNode::Field: {
      const char* P = Rec + 1 + N.F->Offset;
      std::string Raw(P, N.F->Size);
      if (N.Type == 'C') {
        V.S = Raw;
      } else if (N.Type == 'N') {
        V.N = std::atof(Raw.c_str());
      } else if (N.Type == 'D') {
        V.N = (double)DateToJulian(Raw);
      } else if (N.Type == 'L') {
        V.L = Raw[0] == 'T' || Raw[0] == 't' || Raw[0] == 'Y' || Raw[0] == 'y';
      }
      return V;
    }
    case TNode::Not: V.L = !Eval(*N.Args[0], Rec, RecNo).L; return V;
    case TNode::Binary: {
      TExprValue A = Eval(*N.Args[0], Rec, RecNo), B = Eval(*N.Args[1], Rec, RecNo);
      const std::string& Op = N.Name;
      if (Op == ".AND.") {
        V.L = A.L && B.L;
      } else if (Op == ".OR.") {
        V.L = A.L || B.L;
      } else if (Op == "+" && N.Type == 'C') {
        V.S = A.S + B.S;
      } else if (Op == "-" && N.Type == 'C') {
        // dBASE: the left part's trailing blanks move to the end.
        size_t End = A.S.find_last_not_of(' ');
        std::string Head = End == std::string::npos ? "" : A.S.substr(0, End + 1);
        V.S = Head + B.S;
        V.S.resize(A.S.size() + B.S.size(), ' ');
      } else if (Op == "+") {
        V.N = A.N + B.N;
      } else if (Op == "-") {
        V.N = A.N - B.N;
      } else if (Op == "*") {
        V.N = A.N * B.N;
      } else if (Op == "/") {
        V.N = B.N == 0 ? 0 : A.N / B.N;
      } else {
        int C;
        if (A.Type == 'C') {
          if (Op == "$") {
            V.L = B.S.find(A.S) != std::string::npos;
            return V;
          }
          // SET EXACT OFF: the right side's length decides.
          C = A.S.compare(0, B.S.size(), B.S);
        } else if (A.Type == 'L') {
          C = (int)A.L - (int)B.L;
        } else {
          C = A.N < B.N ? -1 : A.N > B.N ? 1 : 0;
        }
        V.L = Op == "="                   ? C == 0
              : (Op == "<>" || Op == "#") ? C != 0
              : Op == "<"                 ? C < 0
              : Op == ">"                 ? C > 0
              : Op == "<="                ? C <= 0
                                          : C >= 0;
      }
      return V;
    }
    case TNode::Func: break;
  }
  const std::string& F = N.Name;
  auto Arg = [&](size_t I) { return Eval(*N.Args[I], Rec, RecNo); };
  if (F == "UPPER" || F == "LOWER") {
    V.S = Arg(0).S;
    for (auto& C : V.S) C = (char)(F == "UPPER" ? toupper((unsigned char)C) : tolower((unsigned char)C));
  } else if (F == "TRIM" || F == "RTRIM") {
    V.S = Arg(0).S;
    size_t E = V.S.find_last_not_of(' ');
    V.S.resize(E == std::string::npos ? 0 : E + 1);
  } else if (F == "LTRIM") {
    V.S = Arg(0).S;
    size_t B = V.S.find_first_not_of(' ');
    V.S = B == std::string::npos ? "" : V.S.substr(B);
  } else if (F == "ALLTRIM") {
    V.S = Arg(0).S;
    size_t B = V.S.find_first_not_of(' '), E = V.S.find_last_not_of(' ');
    V.S = B == std::string::npos ? "" : V.S.substr(B, E - B + 1);
  } else if (F == "DTOS") {
    V.S = JulianToDate((long)Arg(0).N);
  } else if (F == "STR") {
    double X = Arg(0).N;
    int W = N.Width, Dec = N.Args.size() > 2 ? (int)N.Args[2]->Value.N : 0;
    char Buf[64];
    snprintf(Buf, sizeof Buf, "%*.*f", W, Dec, RoundHalfAway(X, Dec));
    V.S = Buf;
    if ((int)V.S.size() > W) V.S.assign(W, '*');
  } else if (F == "SUBSTR") {
    std::string S = Arg(0).S;
    int Start = (int)N.Args[1]->Value.N;
    if (Start < 1) Start = 1;
    V.S = (size_t)Start - 1 < S.size() ? S.substr(Start - 1, N.Width) : "";
  } else if (F == "LEFT") {
    V.S = Arg(0).S.substr(0, N.Width);
  } else if (F == "RIGHT") {
    std::string S = Arg(0).S;
    V.S = (int)S.size() > N.Width ? S.substr(S.size() - N.Width) : S;
  } else if (F == "VAL") {
    V.N = std::atof(Arg(0).S.c_str());
  } else if (F == "IIF") {
    return Arg(0).L ? Arg(1) : Arg(2);
  } else if (F == "RECNO") {
    V.N = RecNo;
  } else if (F == "DELETED") {
    V.L = Rec[0] == '*';
  }
  // Trimmed values keep their length: the key is padded once, at the end.
  bool Trims = F == "TRIM" || F == "RTRIM" || F == "LTRIM" || F == "ALLTRIM";
  if (V.Type == 'C' && !Trims) Fit(V.S, N.Width);
  return V;
}
} // namespace

TDbfExpression::TDbfExpression(const std::string& Text, const std::vector<TDbfFieldDef>& Fields)
    : Root_(TParser(Text, Fields).Parse()) {}

TDbfExpression::~TDbfExpression() = default;

const TDbfFieldDef* TDbfExpression::PlainCharField() const {
  return Root_->K == TNode::Field && Root_->Type == 'C' ? Root_->F : nullptr;
}

char TDbfExpression::ResultType() const { return Root_->Type; }
int TDbfExpression::ResultWidth() const { return Root_->Width; }

TExprValue TDbfExpression::Evaluate(const char* Record, uint32_t RecNo) const {
  TExprValue V = Eval(*Root_, Record, RecNo);
  if (V.Type == 'C') Fit(V.S, Root_->Width);
  return V;
}

} // namespace dbase
