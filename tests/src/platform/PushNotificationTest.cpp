/*
 * Checks that a notification request reaches the plug-in as a map of texts, and that an empty name
 * or a failing Java call ends in one logged error while the game goes on. The fake plug-in keeps
 * the maps it receives, the bridge's journal shows whether a call was made, and Logger::ErrorList
 * holds what was logged. SDK::Init has to come before the requests that are meant to reach the
 * plug-in; the last test leaves it out on purpose.
 */
#include "src/platform/PushNotification.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/java/JavaStandardClasses.h"
#include "src/platform/SDK.h"
#include "src/platform/java_contract/JavaContract.h"
#include "tests/src/platform/PlatformWorld.h"

namespace thimbra {
namespace {

namespace contract = java_contract;
using Entries = std::map<std::string, std::string>;

// The notification plug-in as a fake that keeps the request maps it was given; one method may fail.
class PushNotificationTest : public test::PlatformWorld {
protected:
    PushNotificationTest() {
        eng::JavaClassDefinition activity("FakeActivity");
        bridge->DefineClass(std::move(activity));
        bridge->SetCurrentActivity(bridge->NewObject("FakeActivity").object);
        eng::JavaClassDefinition plugin(contract::kPushManagerClass);
        for (const char* method : {contract::kInitPushManager, contract::kAddPush, contract::kRemovePush,
                                   contract::kRemoveAllPush, contract::kExitGame}) {
            // The method name is captured by value because the lambda outlives the loop.
            plugin.AddStaticMethod(method, [this, method](const eng::JavaArgs& args) {
                // The name is compared with failing as text at the time of the call, so a test can
                // choose the failing method after the plug-in has been defined.
                if (method == failing) return eng::JavaResult::Fail("java.lang.SecurityException: no permission");
                // The empty check guards args[0] for calls without arguments. An argument that is
                // no hash map is not kept: Init passes the activity, yet two added notifications
                // leave exactly two requests.
                if (auto entries = args.empty() ? std::nullopt : eng::JavaHashMapEntries(args[0])) {
                    requests.push_back(*entries);
                }
                return eng::JavaResult();
            });
        }
        bridge->DefineClass(std::move(plugin));
    }

    std::vector<Entries> requests;
    std::string failing;
};

// Numbers and flags are turned into text, so 3600 becomes "3600" and false becomes "false". A
// title or body of nullopt leaves its key out of the map instead of sending an empty text.
TEST_F(PushNotificationTest, TheRequestCarriesEveryEntryAsTextAndLeavesOutAMissingTitleOrBody) {
    SDK::Init();
    const std::vector<eng::JavaArgs> inits = CallsOf(contract::kInitPushManager);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0], eng::JavaArgs{bridge->CurrentActivity()});

    PushNotification::AddPushNotification(3, "energy", 3600, false, "t", "b");
    PushNotification::AddPushNotification(4, "chest", 60, true, std::nullopt, std::nullopt);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (Entries{{"id", "3"},
                                    {"name", "energy"},
                                    {"delay", "3600"},
                                    {"sound", ""},
                                    {"badge", "1"},
                                    {"repeat", "false"},
                                    {"priority", "1"},
                                    {"title", "t"},
                                    {"body", "b"}}));
    EXPECT_EQ(requests[1].at("repeat"), "true");
    EXPECT_FALSE(requests[1].contains("title"));
    EXPECT_FALSE(requests[1].contains("body"));
    EXPECT_EQ(bridge->Journal().LiveObjects(), 1);  // only the activity: every request map was released
    EXPECT_TRUE(Logger::ErrorList().empty()) << Logger::ErrorList().front();
}

// The name is checked before the bridge is used, so the journal holds no call for either method.
TEST_F(PushNotificationTest, AnEmptyNameSendsNothingAndLogsOneError) {
    SDK::Init();
    PushNotification::AddPushNotification(3, "", 3600, false, "t", "b");
    EXPECT_TRUE(CallsOf(contract::kAddPush).empty());
    EXPECT_EQ(Logger::ErrorList(), std::vector<std::string>{"PushNotification AddPushNotification, name is null or empty"});
    PushNotification::RemovePushNotification("");
    EXPECT_TRUE(CallsOf(contract::kRemovePush).empty());
    EXPECT_EQ(Logger::ErrorList().size(), 2u);
    EXPECT_EQ(Logger::ErrorList()[1], "PushNotification RemovePushNotification, name is null or empty");
}

TEST_F(PushNotificationTest, AFailingPluginCallIsLoggedOnceAndTheGameGoesOn) {
    SDK::Init();
    failing = contract::kAddPush;
    PushNotification::AddPushNotification(3, "energy", 3600, false, "t", "b");
    EXPECT_EQ(Logger::ErrorList(), std::vector<std::string>{
                                       "PushNotification AddPushNotification, Exception: java.lang.SecurityException: "
                                       "no permission"});
    // The request map is released on the failing path too, which leaves the activity as the one
    // live object.
    EXPECT_EQ(bridge->Journal().LiveObjects(), 1);
    PushNotification::RemovePushNotification("energy");
    PushNotification::RemoveAllPushNotification();
    PushNotification::ExitGame();
    EXPECT_EQ(CallsOf(contract::kRemovePush).size(), 1u);
    EXPECT_EQ(CallsOf(contract::kExitGame).size(), 1u);
    // The three calls after the failure succeed, so the count stays at the one error from the add.
    EXPECT_EQ(Logger::ErrorList().size(), 1u);
}

// Two causes are covered. The first request fails although the plug-in class exists, because Init
// has not run. Then the class is removed, so Init itself fails and ExitGame has nothing to call.
TEST_F(PushNotificationTest, BeforeAStartedPluginEveryRequestFailsAndIsLogged) {
    PushNotification::RemoveAllPushNotification();
    bridge->RemoveClass(contract::kPushManagerClass);
    PushNotification::Init();
    PushNotification::ExitGame();
    ASSERT_EQ(Logger::ErrorList().size(), 3u);
    // A result of 0 from rfind with start 0 means that the text begins with this prefix; the
    // wording of the exception after it is left open.
    EXPECT_EQ(Logger::ErrorList()[0].rfind("PushNotification RemoveAllPushNotification, Exception: ", 0), 0u);
    EXPECT_EQ(Logger::ErrorList()[1],
              "PushNotification Init, Exception: java.lang.ClassNotFoundException: " +
                  std::string(contract::kPushManagerClass));
    EXPECT_EQ(Logger::ErrorList()[2].rfind("PushNotification ExitGame, Exception: ", 0), 0u);
    EXPECT_TRUE(CallsOf(contract::kExitGame).empty());
}

}  // namespace
}  // namespace thimbra
