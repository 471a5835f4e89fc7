// Fields of a dBASE record read and written straight from and to their
// stored bytes. Numeric fields (N and F): right-aligned decimal digits,
// rounded half away from zero. Character fields (C) are read in place. These
// are the table's hot paths; what they decline (exponents, more digits than a
// double holds exactly, values that do not fit, text outside ASCII, which
// needs the table's code page) goes through the general text conversion,
// which also raises the errors.
#pragma once

#include <cstddef>

namespace dbase {

// The value of Size stored bytes at P; false when they are blank or not a
// plain decimal number.
bool ReadStoredNumber(const char* P, int Size, double& Value);
// Writes Value into Size bytes at Out with Decimals places, the way the
// general conversion writes it; false, with Out untouched, when it declines.
bool WriteStoredNumber(double Value, int Size, int Decimals, char* Out);
// The text of a character field's Size stored bytes at P as the general
// conversion reads it (trailing blanks dropped, cut at a NUL): its Length
// bytes start at P. False when it holds a byte outside ASCII.
bool ReadStoredText(const char* P, int Size, size_t& Length);
// Writes the Length bytes of Text into a character field's Size bytes at Out
// as the general conversion does (cut to the field, padded with blanks);
// false, with Out untouched, when Text holds a byte outside ASCII.
bool WriteStoredText(const char* Text, size_t Length, int Size, char* Out);

} // namespace dbase
