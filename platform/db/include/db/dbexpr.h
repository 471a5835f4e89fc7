// The small dBASE expression evaluator behind index keys: field names, string and
// number literals, + - * /, comparisons, .AND./.OR./.NOT. and the functions UPPER,
// LOWER, DTOS, STR, SUBSTR, LEFT, RIGHT, TRIM, LTRIM, VAL, IIF, RECNO, DELETED.
// Character values are bytes in the table's code page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbase {

struct TDbfFieldDef;

// C character, N numeric, D date (Julian day number), L logical.
struct TExprValue {
  char Type = 'C';
  std::string S;
  double N = 0;
  bool L = false;
};

class TDbfExpression {
 public:
  // Parses Text against the table's fields; raises dbase::EDbfError on a syntax
  // error or an unknown name.
  TDbfExpression(const std::string& Text, const std::vector<TDbfFieldDef>& Fields);
  ~TDbfExpression();
  TDbfExpression(const TDbfExpression&) = delete;
  TDbfExpression& operator=(const TDbfExpression&) = delete;

  // The result type ('C', 'N', 'D', 'L') and, for characters, the width every
  // result is padded or cut to.
  char ResultType() const;
  int ResultWidth() const;
  // The field when the expression is nothing but one character field.
  const TDbfFieldDef* PlainCharField() const;
  // Evaluates on a raw record (byte 0 is the deletion flag).
  TExprValue Evaluate(const char* Record, uint32_t RecNo) const;

  struct TNode;

 private:
  std::unique_ptr<TNode> Root_;
};

// Rounds halves away from zero, as xBase does when it formats numbers.
double RoundHalfAway(double Value, int Decimals);

// Julian day number of a YYYYMMDD text; 0 for blank or invalid dates.
long DateToJulian(const std::string& Yyyymmdd);
std::string JulianToDate(long Julian);

} // namespace dbase
