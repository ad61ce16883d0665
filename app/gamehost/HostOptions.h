#pragma once

#include <cstdint>
#include <string>

namespace thimbra::host {

// What gamehost was asked to do, from its command line.
struct HostOptions {
    std::int64_t frames = 0;   // 0: no frame limit
    double seconds = 0;        // 0: no time limit
    std::string reportFile;    // JSON summary of the run, if set
    std::string appDataDir;    // the application's installed data (built-in resources)
    std::string launchScene = "scenes/launch";
};

}  // namespace thimbra::host
