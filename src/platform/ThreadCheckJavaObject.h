#pragma once

#include <string_view>

#include "engine/java/JavaObject.h"
#include "engine/java/JavaValue.h"

namespace thimbra {

// Java objects made on the main thread only. The caller releases the object.
class ThreadCheckJavaObject {
public:
    // A new object built with the constructor arguments, or the Java error. Off the main thread: logs and
    // throws a JavaThreadCheckException, and nothing is created. Without a Java side the result is an error.
    static eng::JavaObjectResult New(std::string_view className, const eng::JavaArgs& args = {});
};

}  // namespace thimbra
