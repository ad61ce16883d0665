#include "src/platform/PlatformBindings.h"

#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <string>

#include "src/platform/java_contract/JavaContract.h"
#include "engine/script/ScriptBindings.h"
#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "src/update/URLSetting.h"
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
        env_.SetErrorReport([this](const eng::bind::ScriptError& error) { reported_ += error.message + "\n"; });
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
        eng::JavaClassDefinition activity("FakeActivity");
        activity.AddMethod(contract::kTestChannelInit, [](eng::JavaObject&, const eng::JavaArgs&) { return eng::JavaResult(); });
        bridge->DefineClass(std::move(activity));
        bridge->SetCurrentActivity(bridge->NewObject("FakeActivity").object);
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
    bridge->SendMessage(contract::kListenerObject, contract::kInitCallback, "0");
    StepFrames(1);
    EXPECT_EQ(Global<std::string>("ready"), "Test");
}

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

}  // namespace
}  // namespace thimbra
