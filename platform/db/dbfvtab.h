// Inside local SQL: the dBASE virtual-table module and the date forms that the
// statement rewrite and the module's writes both accept.
#pragma once

#include <string>

namespace localsql {

// The module's name on a connection ("CREATE VIRTUAL TABLE t USING dbase(name)").
extern const char* const kModuleName;

// A date text of the local dialect: 'm/d/yyyy' or 'yyyy/m/d', either with an
// optional time 'h:n' or 'h:n:s', or 'yyyy-mm-dd' with an optional time. Iso
// receives 'YYYY-MM-DD', or 'YYYY-MM-DD HH:MM:SS' when the time is not midnight;
// Midnight tells which. False when the text is no valid date.
bool ParseLocalDate(const std::string& Text, std::string& Iso, bool& Midnight);

} // namespace localsql
