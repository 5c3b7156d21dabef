// The runtime's exception classes: every error the engine raises carries a message text.
#pragma once

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A failed read or write of a data file.
class EInOutError : public Exception {
  public:
    EInOutError(const std::string& message, int errorCode = 0) : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

// An operation that the object's state does not allow (a canvas without a device context).
class EInvalidOperation : public Exception {
  public:
    using Exception::Exception;
};
