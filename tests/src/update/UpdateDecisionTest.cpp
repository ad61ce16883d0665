#include <gtest/gtest.h>

#include "src/base/Logger.h"
#include "src/update/flow/AssetbundleUpdater.h"

namespace thimbra {
namespace {

// Resource updates need the application to be the required version as written, or strictly newer than it.
TEST(UpdateDecisionTest, TheApplicationMustMatchTheRequiredVersionOrBeNewer) {
    struct Case {
        const char* clientAppVersion;
        const char* needAppVersion;
        bool allowed;
    };
    const Case cases[] = {
        {"1.0.0", "1.0.0", true},
        {"1.2.0", "1.0.9", true},
        {"1.0.0", "1.0.1", false},
        // Equal as numbers but written differently: neither the same text nor newer (the default "1.0.000").
        {"1.0.0", "1.0.000", false},
        // Unreadable versions never count as newer; the same text still matches.
        {"1.x.0", "1.0.0", false},
        {"2.0.0", "1.x", false},
        {"1.0", "1.0", true},
    };
    for (const Case& c : cases) {
        Logger::ResetState();
        EXPECT_EQ(AssetbundleUpdater::MayTakeResourceUpdates(c.clientAppVersion, c.needAppVersion), c.allowed)
            << c.clientAppVersion << " needing " << c.needAppVersion;
    }
    Logger::ResetState();
}

}  // namespace
}  // namespace thimbra
