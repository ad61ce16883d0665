/*
 * Creates Java objects through the bridge once the main-thread check has passed; with no bridge
 * the caller gets a null object and an error naming the class.
 */
#include "src/platform/ThreadCheckJavaObject.h"

#include <string>

#include "engine/java/JavaBridge.h"
#include "src/platform/MainThreadRule.h"

namespace thimbra {

eng::JavaObjectResult ThreadCheckJavaObject::New(std::string_view className, const eng::JavaArgs& args) {
    RequireMainThreadFor("JavaObject", className);
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    if (!bridge) return {nullptr, "no Java side: cannot create " + std::string(className)};
    return bridge->NewObject(className, args);
}

}  // namespace thimbra
