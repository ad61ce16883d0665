#pragma once

#include <cstdint>
#include <memory>

#include "app/gamehost/HostOptions.h"

namespace eng {
class Engine;
}

namespace thimbra::host {

// The game host: boots the launch scene in a real-time engine, steps frames until the limits or a quit
// request, and writes the run's report.
class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    // Returns the process exit code.
    int Run();

private:
    bool BootLaunchScene();
    bool WriteReport(std::int64_t frames, double seconds) const;

    HostOptions options_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace thimbra::host
