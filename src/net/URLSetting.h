#pragma once

#include <string>

namespace thimbra {

// The server addresses the game talks to. Plain values set by the scripts, empty at start. Main thread only.
struct URLSetting {
    // Where the logger posts its periodic error report.
    static inline std::string REPORT_ERROR_URL;
};

}  // namespace thimbra
