#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class JavaBridge;
}

namespace thimbra::java_contract {

// One call the game made into the simulated device, with its arguments as text.
struct DeviceCall {
    std::string target;
    std::string method;
    std::vector<std::string> arguments;
};

// The Java side of a phone, as the host installs it when no real device is there. It meets the contract of
// JavaContract.h: the activity answers "TestChannelInit" with InitCallback, downloads the package asked for
// with "DownloadGame" over HTTP into its download folder (progress messages while it comes in, then
// DownloadGameCallback), answers "InstallApk" with success once a package is there, and the bridge class,
// the notification plug-in and the Android version query are there too. Every call is recorded.
//
// Downloads run on a thread of their own, as on a phone; the answers reach the game as messages, on the
// main thread. Destroy the device before the engine that owns the bridge: its destructor waits for a
// download still running.
class SimulatedDevice {
public:
    // The class of the running activity on this device.
    static constexpr const char* kActivityClass = "com.vornak.mymainactivity.MainActivity";
    // The Android API level it reports.
    static constexpr int kApiLevel = 33;

    explicit SimulatedDevice(std::filesystem::path downloadFolder);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // Defines the device's classes in `bridge` and makes its activity the running one.
    void Install(eng::JavaBridge& bridge);

    std::vector<DeviceCall> Calls() const;
    // One line per method called, with the number of calls, in the order first called.
    std::string Summary() const;
    // The package saved by the last finished download.
    std::optional<std::filesystem::path> DownloadedPackage() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace thimbra::java_contract
