/*
 * Reads the system clock as Unix seconds and adds the device's offset from UTC where local time is
 * wanted.
 */
#include "src/base/TimeUtil.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace thimbra {

namespace {

double SecondsSinceEpoch() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::int64_t TimeUtil::LocalOffsetSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Includes daylight saving when it is in force: two hours ahead of UTC gives 7200.
    return local.tm_gmtoff;
}

// Under the default rounding mode 10.5 becomes 10 and 11.5 becomes 12.
std::int32_t TimeUtil::GetTimestamp() { return static_cast<std::int32_t>(std::nearbyint(SecondsSinceEpoch())); }

std::int32_t TimeUtil::GetLocalTimestamp() {
    return static_cast<std::int32_t>(std::nearbyint(SecondsSinceEpoch() + static_cast<double>(LocalOffsetSeconds())));
}

std::int32_t TimeUtil::TimestampToLocal(std::int32_t timestamp) {
    return static_cast<std::int32_t>(timestamp + LocalOffsetSeconds());
}

}  // namespace thimbra
