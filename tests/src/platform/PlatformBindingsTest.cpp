/*
 * Runs short Lua scripts against the bound platform classes and checks both sides: C++ statics and
 * fake Java classes show what a script changed, while Lua globals show what it saw. The fixture
 * applies the bindings and sets a fake activity first; a test that needs more of the Java side
 * defines those classes before it calls Run, whose result must be empty text. Answers from Java go
 * in through the bridge or a proxy, and a frame is stepped before the script's handlers are
 * checked.
 */
#include "src/platform/PlatformBindings.h"

#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <string>
#include <thread>

#include "engine/java/JavaProxy.h"
#include "engine/java/JavaStandardClasses.h"
#include "src/platform/java_contract/JavaContract.h"
#include "engine/script/ScriptBindings.h"
#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "src/base/URLSetting.h"
#include "src/update/UpdateBindings.h"
#include "tests/src/platform/PlatformWorld.h"

namespace thimbra {
namespace {

namespace contract = java_contract;

// Scripts drive the channel and read the addresses through the bound classes, and take over the login
// answer with a patch.
class PlatformBindingsTest : public test::WithScriptEnv<test::PlatformWorld> {
protected:
    PlatformBindingsTest() {
        AddPlatformScriptBindings();
        AddUpdateScriptBindings();
        // A script function that runs during StepFrames does so after Run has returned, so its
        // error cannot show in Run's result. Collecting it here is how a test sees it.
        env_.SetErrorReport([this](const eng::bind::ScriptError& error) { reported_ += error.message + "\n"; });
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
        eng::JavaClassDefinition activity("FakeActivity");
        activity.AddMethod(contract::kTestChannelInit, [](eng::JavaObject&, const eng::JavaArgs&) { return eng::JavaResult(); });
        bridge->DefineClass(std::move(activity));
        // NewObject looks the class up by name, so the definition has to be with the bridge first.
        bridge->SetCurrentActivity(bridge->NewObject("FakeActivity").object);
        // The addresses are static and PlatformWorld does not reset them. Without this reset and
        // the one in the destructor, the LOGIN_URL set by one test would still be there in
        // another.
        URLSetting::Reset();
    }
    ~PlatformBindingsTest() override { URLSetting::Reset(); }


    std::string reported_;
};

TEST_F(PlatformBindingsTest, ScriptsStartTheChannelAndKeepTheVersions) {
    ASSERT_EQ(Run("local cm = ChannelManager.instance\n"
                  "ok = cm:Init('Test')\n"
                  "cm.appVersion = '1.2.0'\n"
                  "cm:InitSDK(function() ready = cm.channelName end)\n"
                  "product = cm:GetProductName()"),
              "");
    EXPECT_TRUE(Global<bool>("ok"));
    EXPECT_EQ(ChannelManager::instance().appVersion, "1.2.0");
    EXPECT_EQ(Global<std::string>("product"), "Vellumgard");
    // The fake activity answers nothing by itself, so the function given to InitSDK waits for this
    // message and for the frame after it.
    bridge->SendMessage(contract::kListenerObject, contract::kInitCallback, "0");
    StepFrames(1);
    EXPECT_EQ(Global<std::string>("ready"), "Test");
}

// The handler is replaced on the class, so the C++ side still receives the message and the Lua
// function gets the instance and the text "uid=7".
TEST_F(PlatformBindingsTest, APatchTakesOverTheLoginAnswer) {
    ASSERT_TRUE(ChannelManager::instance().Init("Test"));
    ASSERT_EQ(Run("Patch.Install('ChannelManager', 'OnLogin', function(self, msg) login = msg end)"), "");
    bridge->SendMessage(contract::kListenerObject, contract::kLoginCallback, "uid=7");
    StepFrames(1);
    EXPECT_EQ(Global<std::string>("login"), "uid=7");
    EXPECT_TRUE(reported_.empty()) << reported_;
}

TEST_F(PlatformBindingsTest, ScriptsReadAndSetTheAddresses) {
    UrlConfiguration configuration;
    configuration.startUpBaseUrl = "http://cdn.test";
    URLSetting::Configure(configuration);
    ASSERT_EQ(Run("URLSetting.LOGIN_URL = 'http://login.test/'\n"
                  "start = URLSetting.START_UP_URL\n"
                  "key = URLSetting.TEST_MODE_KEY"),
              "");
    EXPECT_EQ(URLSetting::LOGIN_URL, "http://login.test/");
    EXPECT_EQ(Global<std::string>("start"), "http://cdn.test/thimbra/release");
    EXPECT_EQ(Global<std::string>("key"), "TestMode");
}

// The load is left unanswered, so showVideo finds no advert and the fake needs no show method. The
// close still raises the event, with the reward that was reported just before it.
TEST_F(PlatformBindingsTest, ScriptsHearTheAdvertCloseAndReadTheFlags) {
    eng::JavaProxyPtr interaction;
    eng::JavaClassDefinition adverts(contract::kBridgeClass);
    adverts.AddStaticMethod(contract::kInitRewardVideoAd, [&](const eng::JavaArgs& args) {
        interaction = *args.at(2).As<eng::JavaProxyPtr>();
        return eng::JavaResult();
    });
    adverts.AddStaticMethod(contract::kLoadRewardVideoAd, [](const eng::JavaArgs&) { return eng::JavaResult(); });
    bridge->DefineClass(std::move(adverts));
    ASSERT_EQ(Run("RewardedVideo.onRewardedVideoAdPlayClosed:AddListener(function(reward) rewarded = reward end)\n"
                  "RewardedVideo.LoadingTimeOut = 5000\n"
                  "RewardedVideo.Init()\n"
                  "loading = RewardedVideo._isLoading\n"
                  "ready = RewardedVideo.isReady()\n"
                  "RewardedVideo.showVideo(12)"),
              "");
    EXPECT_TRUE(Global<bool>("loading"));
    EXPECT_FALSE(Global<bool>("ready"));
    EXPECT_EQ(RewardedVideo::LoadingTimeOut, 5000);
    // The callbacks come from a foreign thread, as in the SDK. Joining it first means both have
    // been handled before StepFrames runs the Lua listener on the test's thread.
    std::thread([&] {
        interaction->Invoke(contract::kOnAdReward);
        interaction->Invoke(contract::kOnAdClosed);
    }).join();
    StepFrames(1);
    EXPECT_TRUE(Global<bool>("rewarded"));
    EXPECT_TRUE(reported_.empty()) << reported_;
}

TEST_F(PlatformBindingsTest, ScriptsReportAnalyticsWithTablesAndGetTheSdkErrors) {
    eng::JavaClassDefinition helper(contract::kWhalerGameHelperClass);
    std::vector<std::map<std::string, std::string>> params;
    helper.AddStaticMethod(contract::kStartPlay, [&](const eng::JavaArgs& args) {
        // The value() call throws if the argument is no hash map, so a StartPlay without a table
        // must still pass one, an empty one.
        params.push_back(eng::JavaHashMapEntries(args.at(1)).value());
        return eng::JavaResult();
    });
    // The Java failure has to surface as a Lua error: pcall returns false and a message that
    // contains this text.
    helper.AddStaticMethod(contract::kEndPlay, [](const eng::JavaArgs&) {
        return eng::JavaResult::Fail("java.lang.NullPointerException: ectype");
    });
    bridge->DefineClass(std::move(helper));
    bridge->DefineClass(std::move(
        eng::JavaClassDefinition(contract::kPlayResultClass).AddStaticField(contract::kPlayResultSuccess, "S")));
    ASSERT_EQ(Run("DataRangersSDK.StartPlay('tower', { first = 'Yes', floor = 3 })\n"
                  "DataRangersSDK.StartPlay('tower')\n"
                  "success = DataRangersSDK.PLAY_RESULTS[2]\n"
                  "ok, message = pcall(DataRangersSDK.EndPlay, 'tower', 2, 30)\n"
                  "PushNotification.AddPushNotification(1, nil, 60, false)"),
              "");
    // From the first table 'Yes' arrives as "true" and floor does not arrive.
    EXPECT_EQ(params, (std::vector<std::map<std::string, std::string>>{{{"first", "true"}}, {}}));
    EXPECT_EQ(Global<std::string>("success"), "success");
    EXPECT_FALSE(Global<bool>("ok"));
    EXPECT_NE(Global<std::string>("message").find("java.lang.NullPointerException: ectype"), std::string::npos)
        << Global<std::string>("message");
    // A nil name counts as an empty one: the request is dropped with a logged error, and the
    // script runs on to its end.
    EXPECT_EQ(Logger::ErrorList(), std::vector<std::string>{"PushNotification AddPushNotification, name is null or empty"});
}

}  // namespace
}  // namespace thimbra
