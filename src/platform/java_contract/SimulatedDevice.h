#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TimerClock.h"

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

// How the device's advert network behaves. The times are on the device's timer clock.
struct AdvertSettings {
    // From a load request to its answer.
    std::chrono::milliseconds loadTime{300};
    // From a show request to the advert on screen.
    std::chrono::milliseconds showTime{100};
    // From the advert on screen to its reward and its close.
    std::chrono::milliseconds watchTime{500};
    // The next so many load requests never get an answer.
    int unansweredLoads = 0;
    // The next so many load requests are answered with a load error.
    int failedLoads = 0;
    // Whether watching an advert to its end earns the reward.
    bool rewarded = true;
};

// A notification the game scheduled: the entries of its request map ("id", "name", "delay", ...).
using DeviceNotification = std::map<std::string, std::string>;

// The Java side of a phone, as the host installs it when no real device is there. It meets the contract of
// JavaContract.h: the activity answers "TestChannelInit" with InitCallback, downloads the package asked for
// with "DownloadGame" over HTTP into its download folder (progress messages while it comes in, then
// DownloadGameCallback), answers "InstallApk" with success once a package is there; the bridge class plays
// rewarded adverts (AdvertSettings); the notification plug-in keeps the scheduled notifications, one per
// name; the analytics SDK's classes and the Android version query are there too. Every call is recorded.
//
// Downloads run on a thread of their own, and the advert network calls the game's handlers on its own
// callback thread, as on a phone; the channel's answers reach the game as messages, on the main thread.
// Destroy the device before the engine that owns the bridge: its destructor waits for a download still
// running and for an advert callback under way.
class SimulatedDevice {
public:
    // The class of the running activity on this device.
    static constexpr const char* kActivityClass = "com.vornak.mymainactivity.MainActivity";
    // The Android API level it reports.
    static constexpr int kApiLevel = 33;

    // The device id its analytics SDK reports.
    static constexpr const char* kDeviceId = "simulated-device-0001";

    // Advert delays are measured on `clock`.
    explicit SimulatedDevice(std::filesystem::path downloadFolder,
                             std::shared_ptr<eng::TimerClock> clock = eng::TimerClock::Steady());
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

    // Applies to the load and show requests that come after.
    void SetAdvertSettings(const AdvertSettings& settings);
    // The notifications scheduled and not removed, in the order first scheduled.
    std::vector<DeviceNotification> Notifications() const;
    // One line per scheduled notification: name, id, delay, whether it repeats, title and body.
    std::string NotificationSummary() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace thimbra::java_contract
