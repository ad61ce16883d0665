#pragma once

#include <string>

#include "src/base/MonoSingleton.h"

namespace thimbra {

// Receives the Java side's answers to the channel layer (messages to the scene object
// "AndroidSDKListener" below "Boot") and hands them to ChannelManager. Main thread only.
class AndroidSDKListener : public MonoSingleton<AndroidSDKListener> {
public:
    // Registers for the seven messages of the Java contract; the registrations end with the component.
    void Init() override;

    void InitCallback(const std::string& msg);
    // `msg` is a result code: "0" is success; any other integer, or a text that is none, is failure.
    void DownloadGameCallback(const std::string& msg);
    // `msg` is the progress; a text that is no integer counts as 0.
    void DownloadGameProgressValueChangeCallback(const std::string& msg);
    void InstallApkCallback(const std::string& msg);
    void LoginCallback(const std::string& msg);
    void LogoutCallback(const std::string& msg);
    void PayCallback(const std::string& msg);
};

}  // namespace thimbra
