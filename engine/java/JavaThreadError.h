#pragma once

#include <stdexcept>

namespace eng {

// Thrown when a Java reference is asked for off the main thread where only the main thread may make one.
// Its text is "<kind>(<class name>) can only be called from the main thread." with the kind "JavaClass"
// or "JavaObject".
class JavaThreadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
