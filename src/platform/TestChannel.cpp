/*
 * Forwards channel operations to AndroidSDKHelper::FuncCall under the Java contract's method
 * names.
 */
#include "src/platform/TestChannel.h"

#include "src/platform/AndroidSDKHelper.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra {

namespace {

// For the list {"a", 5}, index 0 gives "a", while 1 (not a string) and 2 (past the end) give null.
eng::JavaValue StringOrNull(const eng::JavaArgs& list, std::size_t index) {
    if (index >= list.size() || !list[index].As<std::string>()) return nullptr;
    return list[index];
}

}  // namespace

void TestChannel::Init() { AndroidSDKHelper::FuncCall(java_contract::kTestChannelInit, {}); }

void TestChannel::DownloadGame(const eng::JavaArgs& paramList) {
    AndroidSDKHelper::FuncCall(java_contract::kDownloadGame, {StringOrNull(paramList, 0), StringOrNull(paramList, 1)});
}

void TestChannel::InstallApk() { AndroidSDKHelper::FuncCall(java_contract::kInstallApk, {}); }

}  // namespace thimbra
