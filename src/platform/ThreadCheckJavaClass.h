#pragma once

#include <string_view>

#include "engine/java/JavaClass.h"

namespace thimbra {

// Java class references made on the main thread only.
class ThreadCheckJavaClass {
public:
    // The class, or its lookup error. Off the main thread: logs and throws a JavaThreadCheckException, and
    // nothing is looked up. Without a Java side the result is an error.
    static eng::JavaClassResult New(std::string_view className);
};

}  // namespace thimbra
