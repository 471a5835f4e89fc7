// The filter expression of TDataSet.Filter: comparisons of fields with constants
// joined by AND, OR and NOT; 'abc*' matches by prefix unless foNoPartialCompare.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/dataset.h"

struct TDataSet::FilterExpr {
  enum Kind { kConst, kField, kCompare, kAnd, kOr, kNot, kIsNull };
  Kind K = kConst;
  std::string Op; // kCompare: = <> < > <= >=
  Variant Value;  // kConst
  TField* Field = nullptr;
  std::string FieldName;
  std::vector<std::unique_ptr<FilterExpr>> Args;
  bool Negated = false; // kIsNull: IS NOT NULL

  // Raises EDatabaseError for faulty text or an unknown field (when the data set has fields).
  static FilterExpr* Parse(const std::string& Text, TDataSet* DataSet);
  bool Evaluate(TDataSet* DataSet, TFilterOptions Options);

 private:
  Variant Operand(TDataSet* DataSet) const;
};
