// Error kinds of the run-time layer. The model raises these; the application
// object shows their Message() in its error report.
#pragma once

#include <stdexcept>
#include <string>

namespace rtl {

// Base of every error the program raises on purpose.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string &msg) : std::runtime_error(msg) {}
    std::string Message() const { return what(); }
};

// File problems and the fixed English messages of the file layer
// ("Channel length mismatch", "File already committed", ...).
class EInOutError : public Exception {
public:
    explicit EInOutError(const std::string &msg, int code = 0) : Exception(msg), ErrorCode(code) {}
    int ErrorCode;
};

// A file that cannot be created (the run-time library's file creation error).
class EFCreateError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// A file that cannot be opened for reading.
class EFOpenError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// Bad numbers, dates and times.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An index outside its bounds, a value outside the range a type can hold.
class ERangeError : public Exception {
public:
    explicit ERangeError(const std::string &msg = "Range check error") : Exception(msg) {}
};

// A failed system call, carrying the system's message.
class EOSError : public Exception {
public:
    explicit EOSError(const std::string &msg, int code = 0) : Exception(msg), ErrorCode(code) {}
    int ErrorCode;
};

// A broken internal assumption.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// Raises an error of the same kind as e (EConvertError, ERangeError,
// EFOpenError, EFCreateError, EInOutError with its code, EOSError with its
// code, else Exception) whose message is e's followed by `suffix`: used to
// add the place (file and line) to an error raised while reading a file.
[[noreturn]] void RaiseExtended(const Exception &e, const std::string &suffix);

} // namespace rtl
