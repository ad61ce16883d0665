/*
 * Reads the API level from a static field of Android's version class; a missing bridge, an unknown
 * class or a value that is no int32 gives 0.
 */
#include "src/platform/DeviceUtil.h"

#include "engine/java/JavaBridge.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra {

int DeviceUtil::GetAndroidVersion() {
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    if (!bridge) return 0;
    eng::JavaClassResult version = bridge->FindClass(java_contract::kBuildVersionClass);
    if (!version.Ok()) return 0;
    return version.javaClass->GetStatic(java_contract::kSdkInt).Get<std::int32_t>().value_or(0);
}

}  // namespace thimbra
