// The runtime's exception classes: every error the engine raises carries a message text.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A failed read or write of a data file. The message is the runtime's text alone; the file
// it came from travels beside it, for whoever reports the error.
class EInOutError : public Exception {
  public:
    EInOutError(const std::string& message, int errorCode = 0, std::string fileName = {})
        : Exception(message), ErrorCode(errorCode), FileName(std::move(fileName))
    {
    }
    int ErrorCode;
    // The path of the file being read; empty when the bytes did not come from a file.
    std::string FileName;
};

// An operation that the object's state does not allow (a canvas without a device context).
class EInvalidOperation : public Exception {
  public:
    using Exception::Exception;
};
