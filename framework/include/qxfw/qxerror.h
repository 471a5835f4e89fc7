// Exceptions raised by the framework.
#pragma once

#include <stdexcept>
#include <string>

namespace qxfw {

// Plain failure of the framework with a user-facing text.
class EQXException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The message system's exception class.
class EQXError : public EQXException {
public:
  using EQXException::EQXException;
};

// A file could not be read or written.
class EInOutError : public EQXException {
public:
  EInOutError(const std::string& msg, int code) : EQXException(msg), errorCode(code) {}
  int errorCode;
};

// A text is no valid number or date.
class EConvertError : public EQXException {
public:
  using EQXException::EQXException;
};

}  // namespace qxfw
