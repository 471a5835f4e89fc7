// Numeric fields of a dBASE record (N and F) read and written straight from
// and to their stored text: right-aligned decimal digits, rounded half away
// from zero. These are the table's hot paths; what they decline (exponents,
// more digits than a double holds exactly, values that do not fit) goes
// through the general text conversion, which also raises the errors.
#pragma once

namespace dbase {

// The value of Size stored bytes at P; false when they are blank or not a
// plain decimal number.
bool ReadStoredNumber(const char* P, int Size, double& Value);
// Writes Value into Size bytes at Out with Decimals places, the way the
// general conversion writes it; false, with Out untouched, when it declines.
bool WriteStoredNumber(double Value, int Size, int Decimals, char* Out);

} // namespace dbase
