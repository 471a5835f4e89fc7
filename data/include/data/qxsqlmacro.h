// The &( expression ) macros of a query's SQL text. A macro's value never
// becomes SQL text: in a value position it becomes a named parameter
// (":QXMACRO1", ...) whose value is bound when the statement runs; where the
// macro stands for a name (after FROM, JOIN, INTO, UPDATE, TABLE, BY, beside a
// ".", or a text macro without a string character) its text must be an
// identifier and is quoted by the database's rules.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/qxdblang.h"
#include "rtl/variants.h"

// One bound value of an expanded statement.
struct TQXSQLMacroValue {
  std::string Name; // the parameter's name, without the colon
  char Letter = 0;  // the expression's type letter
  Variant Value;    // C: text, N: number, D: date-time (Null for an empty date), L: boolean
};

struct TQXExpandedSQL {
  std::string Text;
  std::vector<TQXSQLMacroValue> Values;
};

using TQXMacroEvaluator = std::function<TQXLangResult(const std::string& Expression)>;
using TQXNameQuoter = std::function<std::string(const std::string& Name)>;

struct TQXMacroOptions {
  // An empty string character marks text macros as names (a query read from a form
  // that stored none put the text in as it stands).
  std::string StringCharacter = "'";
  // Quotes one part of a name; standard SQL double quotes when unset.
  TQXNameQuoter QuoteName;
};

// Expands the macros of Text. Raises EDatabaseError when a macro in a name
// position gives anything but a plain (optionally dotted) identifier.
TQXExpandedSQL ExpandSQLMacros(const std::string& Text, const TQXMacroEvaluator& Evaluate,
                               const TQXMacroOptions& Options = {});

// True for a name made of letters, digits, "_" and "$", not starting with a digit,
// with at most two "." between such parts.
bool IsPlainSQLName(const std::string& Name);
// Name checked with IsPlainSQLName and each part quoted (standard double quotes when Quote is unset).
std::string QuoteSQLName(const std::string& Name, const TQXNameQuoter& Quote = {});

// A result column and where it comes from, as the statement generator needs it.
struct TQXColumnOrigin {
  std::string Name;  // the query's column
  std::string Table; // base table; empty when none
  std::string Field; // column of the base table
  bool Expression = false, Constant = false;
};

// The modify (0), insert (1) or delete (2) statement of a single-table query
// named QueryName, its values written as macros over the query's fields; empty
// for another kind or when no column has a base table. Lines end with CR LF.
std::string GenerateUpdateSQLText(int Kind, const std::string& QueryName, const std::vector<TQXColumnOrigin>& Columns);
