#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace thimbra {

// Raised when a Java reference is asked for off the main thread. Text() is the message, "\n" and the
// calling stack (one line per frame, the innermost frames of the exception's own making left out).
class JavaThreadCheckException : public std::runtime_error {
public:
    JavaThreadCheckException();
    explicit JavaThreadCheckException(const std::string& message);
    JavaThreadCheckException(const std::string& message, std::exception_ptr inner);

    // The error that led to this one, if any.
    std::exception_ptr Inner() const { return inner_; }
    const std::string& Text() const { return text_; }

private:
    std::exception_ptr inner_;
    std::string text_;
};

}  // namespace thimbra
