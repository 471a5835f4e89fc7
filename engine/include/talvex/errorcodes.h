// The run-time error numbers the engine raises. The numbers are part of the interface (programs
// test them after TRY, the host shows the text it keeps for each), so they never change.
#pragma once

namespace talvex {

enum ErrorCode : int {
  kErrStack = 70,           // argument cells, value stack or variables exhausted: "STACK", "LOCAL", "MEMVAR"
  kErrFileNotFound = 71,    // a file that does not exist; a program file name without ".OBJ"
  kErrTooManyFiles = 73,    // too many open files
  kErrAccessDenied = 74,    // access to a file refused
  kErrBadArray = 75,        // an array built-in given something that is not an array, or a bad index
  kErrFileOpenMode = 77,    // a file opened in a mode it cannot take
  kErrFileOther = 78,       // any other file error
  kErrUnknownCall = 79,     // unknown built-in or called name
  kErrNumber = 80,          // a number out of its domain or range; too many registers in one expression
  kErrUnknownName = 82,     // unknown name or system variable
  kErrLogicalType = 86,     // AND, OR, NOT on non-logical values; a logical result expected
  kErrCompareTypes = 87,    // comparison of incompatible types
  kErrTextExpected = 88,    // a text result expected but another type found
  kErrDateArithmetic = 89,  // invalid date arithmetic
  kErrPlusMinusTypes = 90,  // plus or minus of unlike types
  kErrArgumentType = 91,    // a built-in's argument of the wrong type
  kErrNumberOperands = 92,  // times or divided on non-numbers
  kErrUnbalanced = 101,     // unbalanced brackets or quotes, an unclosed string (compiler)
  kErrSyntaxRow = 102,      // a syntax row without function form or ".." word (compiler)
  kErrNoStatement = 103,    // a line that is no statement (compiler)
  kErrMissingOperand = 104, // an operator without operand, an argument after an empty one (compiler)
  kErrTooLong = 106,        // a text, file or array beyond its size limit
  kErrNoObject = 109,       // assignment to a member of a missing object
  kErrNoPathStart = 117,    // the first part of an object path is no component, form or declared name
  kErrNotFound = 118,       // object or member not found
  kErrNoMethod = 119,       // method not found (compiler)
  kErrNoProperty = 120,     // property not found (compiler)
  kErrBuiltinFault = 121,   // fault inside a built-in; missing value; object reference without member
};

} // namespace talvex
