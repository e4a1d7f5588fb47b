#pragma once
// The error kinds of the engine and the game. Each kind is its own exception type so
// that callers and tests can tell them apart; all derive from engine::Exception.

#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A reference to an object that does not exist (an empty handle, a missing record...).
class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(
        const std::string& message = "Object reference not set to an instance of an object.")
        : Exception(message) {}
};

// A handle that once pointed at a scene object that has since been destroyed.
class MissingReferenceException : public NullReferenceException {
public:
    explicit MissingReferenceException(
        const std::string& message = "The object of type has been destroyed but you are still trying to access it.")
        : NullReferenceException(message) {}
};

class InvalidCastException : public Exception {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.") : Exception(message) {}
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message, std::string paramName = {})
        : Exception(paramName.empty() ? message : message + " (Parameter '" + paramName + "')"),
          _paramName(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName)
        : ArgumentException("Value cannot be null.", std::move(paramName)) {}
};

// A value outside the range a switch or a look-up accepts; names the parameter.
class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(
        std::string paramName, const std::string& message = "Specified argument was out of the range of valid values.")
        : ArgumentException(message, std::move(paramName)) {}
};

// An item with the same key was already added.
class DuplicateKeyException : public ArgumentException {
public:
    explicit DuplicateKeyException(const std::string& key)
        : ArgumentException("An item with the same key has already been added. Key: " + key) {}
};

class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(const std::string& message) : Exception(message) {}
};

class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(const std::string& message) : Exception(message) {}
};

// File input/output failure.
class IOException : public Exception {
public:
    explicit IOException(const std::string& message) : Exception(message) {}
};

// Malformed text (JSON syntax, wrong value type) with what and where in the message.
class FormatException : public Exception {
public:
    explicit FormatException(const std::string& message) : Exception(message) {}
};

// No constructor of a type matches the arguments it was asked to be built with.
class MissingMethodException : public Exception {
public:
    explicit MissingMethodException(const std::string& message) : Exception(message) {}
};

// A cooperative cancellation of a task (its owner went away).
class OperationCanceledException : public Exception {
public:
    explicit OperationCanceledException(const std::string& message = "The operation was canceled.")
        : Exception(message) {}
};

} // namespace engine
