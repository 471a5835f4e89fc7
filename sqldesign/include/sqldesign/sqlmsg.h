// Message section 181 "SQLDesigner": every text the SQL statement model, the
// SQL designer window and its editors show. The rows live here so that the
// headless model has its texts; the framework registration (sqlmsgsection)
// publishes them to the message manager and routes lookups through it.
#pragma once

#include <functional>
#include <string>

namespace qxsd {

constexpr int kSQLDesignerSection = 181;
constexpr const char* kSQLDesignerSectionName = "SQLDesigner";

struct TSQLMessageRow {
  int number;
  const char* tag;
  const char* text;
};

// The 138 rows in number order.
const TSQLMessageRow* SQLMessageRows(int& count);
// The built-in default text of a row; empty for a number without a row.
std::string SQLDefaultMessage(int number);

// The current text of row `number`: the built-in default unless a message
// source is installed (the framework registration installs the manager).
std::string SQLMsg(int number);
using TSQLMessageSource = std::function<std::string(int number)>;
void SetSQLMessageSource(TSQLMessageSource source);
const TSQLMessageSource& GetSQLMessageSource();

} // namespace qxsd
