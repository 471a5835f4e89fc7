// Value texts and type names the SQL back ends share (inside platform/db).
#pragma once

#include <string>

#include "db/fields.h"

namespace sqlvalues {
std::string Upper(std::string S);
// The field type of a declared column type ("VARCHAR(20)", "integer", "timestamp"); Size of a string.
TFieldType TypeFromName(const std::string& DeclType, int& Size);
// The digits and those after the point a NUMERIC or DECIMAL type declares ("NUMERIC(10,2)"); 0 and 0
// for other types and for a number declared without digits.
void DeclaredDigits(const std::string& DeclType, int& Precision, int& Scale);
// Dates as "YYYY-MM-DD", times as "HH:MM:SS.mmm", date-times as both with a blank between.
std::string DateTimeText(TDateTime Value, TFieldType Type);
bool ParseDateTime(const std::string& Text, TFieldType Type, TDateTime& Value);
} // namespace sqlvalues

struct TSqlColumn;
namespace sqlvalues {
// For a column with no base column: expression, and aggregate or constant as its text shows.
void ClassifyExpression(TSqlColumn& Column, const std::string& Text);
} // namespace sqlvalues
