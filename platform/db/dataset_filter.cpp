#include "dataset_filter.h"

#include <cctype>
#include <cstring>

using namespace dbconsts;

namespace {
struct Parser {
  const std::string& S;
  size_t P = 0;
  TDataSet* DS;
  using Expr = TDataSet::FilterExpr;

  [[noreturn]] void Fail() { DatabaseError(SInvalidFilter, DS); }
  void Skip() {
    while (P < S.size() && std::isspace(static_cast<unsigned char>(S[P]))) ++P;
  }
  bool Word(const char* W) {
    Skip();
    size_t N = std::strlen(W);
    if (S.size() - P < N || CompareText(S.substr(P, N), W) != 0) return false;
    if (P + N < S.size() && (std::isalnum(static_cast<unsigned char>(S[P + N])) || S[P + N] == '_')) return false;
    P += N;
    return true;
  }
  std::unique_ptr<Expr> Or() {
    auto L = And();
    while (Word("or")) {
      auto E = std::make_unique<Expr>();
      E->K = Expr::kOr;
      E->Args.push_back(std::move(L));
      E->Args.push_back(And());
      L = std::move(E);
    }
    return L;
  }
  std::unique_ptr<Expr> And() {
    auto L = Not();
    while (Word("and")) {
      auto E = std::make_unique<Expr>();
      E->K = Expr::kAnd;
      E->Args.push_back(std::move(L));
      E->Args.push_back(Not());
      L = std::move(E);
    }
    return L;
  }
  std::unique_ptr<Expr> Not() {
    if (Word("not")) {
      auto E = std::make_unique<Expr>();
      E->K = Expr::kNot;
      E->Args.push_back(Not());
      return E;
    }
    return Compare();
  }
  std::unique_ptr<Expr> Compare() {
    Skip();
    if (P < S.size() && S[P] == '(') {
      ++P;
      auto E = Or();
      Skip();
      if (P >= S.size() || S[P] != ')') Fail();
      ++P;
      return E;
    }
    auto L = Operand();
    if (Word("is")) {
      auto E = std::make_unique<Expr>();
      E->K = Expr::kIsNull;
      E->Negated = Word("not");
      if (!Word("null")) Fail();
      E->Args.push_back(std::move(L));
      return E;
    }
    Skip();
    static const char* Ops[] = {"<>", "<=", ">=", "=", "<", ">"};
    for (const char* Op : Ops) {
      size_t N = std::strlen(Op);
      if (S.compare(P, N, Op) != 0) continue;
      P += N;
      auto E = std::make_unique<Expr>();
      E->K = Expr::kCompare;
      E->Op = Op;
      E->Args.push_back(std::move(L));
      E->Args.push_back(Operand());
      return E;
    }
    Fail();
  }
  std::unique_ptr<Expr> Operand() {
    Skip();
    if (P >= S.size()) Fail();
    auto E = std::make_unique<Expr>();
    char C = S[P];
    if (C == '\'' || C == '"') {
      E->K = Expr::kConst;
      std::string V;
      ++P;
      for (;;) {
        if (P >= S.size()) Fail();
        if (S[P] == C) {
          if (P + 1 < S.size() && S[P + 1] == C) {
            V += C;
            P += 2;
            continue;
          }
          ++P;
          break;
        }
        V += S[P++];
      }
      E->Value = Variant(V);
      return E;
    }
    if (std::isdigit(static_cast<unsigned char>(C)) || C == '-' || C == '.') {
      size_t Start = P++;
      while (P < S.size() && (std::isdigit(static_cast<unsigned char>(S[P])) || S[P] == '.')) ++P;
      std::string Num = S.substr(Start, P - Start);
      int64_t I;
      if (TryStrToInt64(Num, I)) {
        E->Value = Variant(I);
      } else {
        char* End = nullptr;
        double D = std::strtod(Num.c_str(), &End);
        if (!End || *End) Fail();
        E->Value = Variant(D);
      }
      E->K = Expr::kConst;
      return E;
    }
    std::string Name;
    if (C == '[') {
      size_t End = S.find(']', P);
      if (End == std::string::npos) Fail();
      Name = S.substr(P + 1, End - P - 1);
      P = End + 1;
    } else if (std::isalpha(static_cast<unsigned char>(C)) || C == '_') {
      size_t Start = P;
      while (P < S.size() && (std::isalnum(static_cast<unsigned char>(S[P])) || S[P] == '_')) ++P;
      Name = S.substr(Start, P - Start);
      if (CompareText(Name, "null") == 0) {
        E->K = Expr::kConst;
        E->Value = Variant::Null();
        return E;
      }
    } else {
      Fail();
    }
    E->K = Expr::kField;
    E->FieldName = Name;
    return E;
  }
};
} // namespace

TDataSet::FilterExpr* TDataSet::FilterExpr::Parse(const std::string& Text, TDataSet* DataSet) {
  Parser Ps{Text, 0, DataSet};
  auto E = Ps.Or();
  Ps.Skip();
  if (Ps.P != Text.size()) Ps.Fail();
  return E.release();
}

Variant TDataSet::FilterExpr::Operand(TDataSet* DataSet) const {
  if (K == kConst) return Value;
  TField* F = DataSet->FindField(FieldName);
  if (!F) DatabaseErrorFmt(SFilterFieldMissing, {FieldName}, DataSet);
  if (F->IsNull()) return Variant::Null();
  return F->AsVariant();
}

bool TDataSet::FilterExpr::Evaluate(TDataSet* DataSet, TFilterOptions Options) {
  switch (K) {
    case kAnd: return Args[0]->Evaluate(DataSet, Options) && Args[1]->Evaluate(DataSet, Options);
    case kOr: return Args[0]->Evaluate(DataSet, Options) || Args[1]->Evaluate(DataSet, Options);
    case kNot: return !Args[0]->Evaluate(DataSet, Options);
    case kIsNull: {
      bool Null = Args[0]->Operand(DataSet).IsNull();
      return Negated ? !Null : Null;
    }
    case kCompare: {
      Variant A = Args[0]->Operand(DataSet);
      Variant B = Args[1]->Operand(DataSet);
      if (A.IsNull() || B.IsNull()) return false;
      int C;
      if (A.VarType() == varString || B.VarType() == varString) {
        std::string SA = A.AsString(), SB = B.AsString();
        // 'abc*' compares only the part before the star.
        if (!Options.Contains(foNoPartialCompare) && !SB.empty() && SB.back() == '*' && Args[1]->K == kConst) {
          SB.pop_back();
          if (SA.size() > SB.size()) SA.resize(SB.size());
        }
        C = Options.Contains(foCaseInsensitive) ? AnsiCompareText(SA, SB) : AnsiCompareStr(SA, SB);
      } else {
        C = A.Compare(B);
      }
      if (Op == "=") return C == 0;
      if (Op == "<>") return C != 0;
      if (Op == "<") return C < 0;
      if (Op == ">") return C > 0;
      if (Op == "<=") return C <= 0;
      return C >= 0;
    }
    default: return Operand(DataSet).AsBoolean();
  }
}
