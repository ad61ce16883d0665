/*
 * Lets a class lookup reach the Java bridge only after the main-thread check has passed, and turns
 * a missing bridge into an error result.
 */
#include "src/platform/ThreadCheckJavaClass.h"

#include <string>

#include "engine/java/JavaBridge.h"
#include "src/platform/MainThreadRule.h"

namespace thimbra {

eng::JavaClassResult ThreadCheckJavaClass::New(std::string_view className) {
    RequireMainThreadFor("JavaClass", className);
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    if (!bridge) return {std::nullopt, "no Java side: cannot find " + std::string(className)};
    return bridge->FindClass(className);
}

}  // namespace thimbra
