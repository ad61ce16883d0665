#pragma once

#include <cstdint>

namespace thimbra {

// Unix time stamps in whole seconds.
class TimeUtil {
public:
    // Seconds since 1970-01-01 00:00:00 UTC, to the nearest second (halves to even).
    static std::int32_t GetTimestamp();
    // The same count for the local wall-clock time.
    static std::int32_t GetLocalTimestamp();
    // `timestamp` plus the current offset of local time from UTC.
    static std::int32_t TimestampToLocal(std::int32_t timestamp);
    // The current offset of local time from UTC in seconds.
    static std::int64_t LocalOffsetSeconds();
};

}  // namespace thimbra
