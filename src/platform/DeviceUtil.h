#pragma once

#include <map>

namespace thimbra {

class DeviceUtil {
public:
    // Vibration lengths by type, offered to the scripts (the system itself uses ActivityBridge's table).
    static inline std::map<int, int> AndroidVibrateTimes = {{1, 50}, {2, 100}, {3, 100}};

    // The Android API level; 0 without an Android runtime or on any error.
    static int GetAndroidVersion();
};

}  // namespace thimbra
