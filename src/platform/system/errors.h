// The error kinds that the window layer and the system wrappers raise.
// Messages are UTF-8. As a rule an event handler lets them escape, and the
// application object shows what escapes in the error box, which ends the
// handler there; a handler that has to go on after an error (the start-up
// lookup of the registered desktop picture) catches that kind and shows it
// itself.
#pragma once

#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A folder or file operation failed; carries the operating system's code.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int code);
  int ErrorCode() const noexcept { return code_; }

 private:
  int code_;
};

// The message of an input/output error for an operating-system error code.
std::string InOutErrorMessage(int code);

// A list control refused another line.
class EOutOfResources : public Exception {
 public:
  EOutOfResources();
};

class EInvalidGraphic : public Exception {
  using Exception::Exception;
};

// An error that keeps the code the system gave for it, read at the failing
// call (0 when the failure has no code of the system's, such as data that
// ends early). The message is the error's own; no text the user sees
// changes for the code.
class ECodedError : public Exception {
 public:
  ECodedError(std::string message, unsigned long code) : Exception(std::move(message)), code_(code) {}
  unsigned long ErrorCode() const noexcept { return code_; }

 private:
  unsigned long code_;
};

// A system call failed; the message normally quotes the code
// (SystemCallError).
class EOSError : public ECodedError {
  using ECodedError::ECodedError;
};

// The registered desktop picture's value could not be read: the registry
// call's result, or ERROR_UNSUPPORTED_TYPE for data that is no string.
class ERegistryException : public ECodedError {
  using ECodedError::ECodedError;
};

// A file could not be opened: CreateFile's code.
class EFOpenError : public ECodedError {
  using ECodedError::ECodedError;
};

// A file could not be read: the failing call's code, or 0 where the file
// simply holds less than its data says.
class EReadError : public ECodedError {
  using ECodedError::ECodedError;
};

// The system had no memory for a request. A std::bad_alloc, so that it is
// told as any lack of memory is, which keeps the code the system gave for
// it (ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY, ERROR_COMMITMENT_LIMIT
// and the like): read at the failing call, not after unwinding, when other
// calls may have changed the thread's last error.
class SystemOutOfMemory : public std::bad_alloc {
 public:
  explicit SystemOutOfMemory(unsigned long code) noexcept : code_(code) {}
  unsigned long ErrorCode() const noexcept { return code_; }
  const char* what() const noexcept override { return "the system has no memory for the request"; }

 private:
  unsigned long code_;
};

// Fills the placeholders "%s" and "%d" of a format, in their order, with the
// given texts; placeholders beyond the texts stay as they are.
std::string Format(const char* format, std::initializer_list<std::string> values);
// Shorthands for one placeholder.
std::string FormatNumber(const char* format, long long value);
std::string FormatText(const char* format, const std::string& value);

}  // namespace platform
