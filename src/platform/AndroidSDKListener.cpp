/*
 * Connects named Java messages to ChannelManager. Init registers one receiver for each entry of a
 * table that pairs a message name with a member function, and the bridge later runs that function
 * with the message text. The callbacks keep no state: they pass the text on unchanged, or first
 * turn it into a success flag or a progress number.
 */
#include "src/platform/AndroidSDKListener.h"

#include "engine/java/JavaBridge.h"
#include "src/platform/ChannelManager.h"
#include "src/platform/java_contract/JavaContract.h"
#include "src/base/InvariantInteger.h"

namespace thimbra {

namespace {

// The parse result is an optional, and an empty one does not equal 0, so "0" gives true while "1"
// and "abc" give false.
bool IsSuccessCode(const std::string& msg) { return ParseInvariantInteger(msg) == 0; }

}  // namespace

void AndroidSDKListener::Init() {
    eng::JavaBridge* bridge = eng::JavaBridge::Find();
    // Without a Java side nothing is registered, and a bridge that appears later is not picked up
    // unless Init runs again.
    if (!bridge) return;
    using Handler = void (AndroidSDKListener::*)(const std::string&);
    const std::pair<const char*, Handler> messages[] = {
        {java_contract::kInitCallback, &AndroidSDKListener::InitCallback},
        {java_contract::kDownloadGameCallback, &AndroidSDKListener::DownloadGameCallback},
        {java_contract::kDownloadGameProgressCallback, &AndroidSDKListener::DownloadGameProgressValueChangeCallback},
        {java_contract::kInstallApkCallback, &AndroidSDKListener::InstallApkCallback},
        {java_contract::kLoginCallback, &AndroidSDKListener::LoginCallback},
        {java_contract::kLogoutCallback, &AndroidSDKListener::LogoutCallback},
        {java_contract::kPayCallback, &AndroidSDKListener::PayCallback},
    };
    // Each receiver keeps its own copy of the member pointer, because the table is gone once Init
    // returns. It also holds this, so it must not run after the component is destroyed.
    for (const auto& [method, handler] : messages) {
        // An init-capture: clang 14 cannot capture a structured binding by name.
        bridge->AddMessageReceiver(*this, method, [this, handler = handler](const std::string& argument) {
            (this->*handler)(argument);
        });
    }
}

void AndroidSDKListener::InitCallback(const std::string& msg) { ChannelManager::instance().OnInitSDKCompleted(msg); }

void AndroidSDKListener::DownloadGameCallback(const std::string& msg) {
    ChannelManager::instance().OnDownloadGameFinished(IsSuccessCode(msg));
}

void AndroidSDKListener::DownloadGameProgressValueChangeCallback(const std::string& msg) {
    ChannelManager::instance().OnDownloadGameProgressValueChange(ParseInvariantInteger(msg).value_or(0));
}

void AndroidSDKListener::InstallApkCallback(const std::string& msg) {
    ChannelManager::instance().OnInstallGameFinished(IsSuccessCode(msg));
}

void AndroidSDKListener::LoginCallback(const std::string& msg) { ChannelManager::instance().OnLogin(msg); }

void AndroidSDKListener::LogoutCallback(const std::string& msg) { ChannelManager::instance().OnLoginOut(msg); }

void AndroidSDKListener::PayCallback(const std::string& msg) { ChannelManager::instance().OnSDKPay(msg); }

}  // namespace thimbra
