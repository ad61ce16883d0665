#pragma once

#include <string_view>

#include "engine/java/JavaValue.h"

namespace thimbra {

// The one path from a channel to the running Java activity.
class AndroidSDKHelper {
public:
    // Calls the activity's method with the arguments. Without a Java side or an activity nothing happens;
    // an error the call raises is dropped, so the caller learns nothing.
    static void FuncCall(std::string_view methodName, const eng::JavaArgs& param);
};

}  // namespace thimbra
