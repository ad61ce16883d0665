/*
 * Exercises the bridge to Java against classes that are defined in C++: each method is a lambda
 * that gets the arguments and returns a result. A class has to be defined before it can be found,
 * called or instantiated. Failures come back as results with a Java style error text and are not
 * thrown. A journal records the calls and counts the live objects, which lets the tests check both
 * what reached the Java side and what was released.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaStandardClasses.h"
#include "tests/support/World.h"

namespace thimbra::test {
namespace {

using eng::JavaArgs;
using eng::JavaBridge;
using eng::JavaCall;
using eng::JavaClassDefinition;
using eng::JavaObject;
using eng::JavaResult;
using eng::JavaValue;

constexpr const char* kBridgeClass = "com.vornak.mymainactivity.CSharpBridge";

// A fake of the game's Java bridge class: answers as the test says; the journal records what it was asked.
class JavaCallTest : public World {
protected:
    void SetUp() override {
        bridge_ = &GetEngine().AddSystem<JavaBridge>();
        // Switched on before any call, because the tests count the journal's entries from the
        // first one.
        bridge_->Journal().SetRecording(true);
        JavaClassDefinition fake(kBridgeClass);
        // An empty result counts as success, which suits a method that returns nothing.
        fake.AddStaticMethod("vibrator", [](const JavaArgs&) { return JavaResult(); })
            .AddStaticMethod("initRangersSDK", [this](const JavaArgs&) {
                // The flag is read at each call, so a test can make the method fail after the
                // class has been defined.
                return rangersFails_ ? JavaResult::Fail("java.lang.RuntimeException: no SDK") : JavaResult("ok");
            })
            .AddStaticField("SDK_INT", JavaValue(std::int32_t{30}));
        bridge_->DefineClass(std::move(fake));
    }

    JavaBridge* bridge_ = nullptr;
    bool rangersFails_ = false;
};

TEST_F(JavaCallTest, StaticCallsReachTheJavaSideWithTheirArgumentsAndResults) {
    auto found = bridge_->FindClass(kBridgeClass);
    ASSERT_TRUE(found.Ok()) << found.error;
    const eng::JavaClass& bridgeClass = *found.javaClass;

    EXPECT_TRUE(bridgeClass.CallStatic("vibrator", {JavaValue(std::int32_t{100})}).Ok());
    EXPECT_EQ(bridgeClass.CallStatic("initRangersSDK").Get<std::string>(), "ok");
    rangersFails_ = true;
    const JavaResult failed = bridgeClass.CallStatic("initRangersSDK");
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.error, "java.lang.RuntimeException: no SDK");
    // Asking a failed result for its value yields nothing instead of throwing.
    EXPECT_EQ(failed.Get<std::string>(), std::nullopt);
    EXPECT_EQ(bridgeClass.GetStatic("SDK_INT").Get<std::int32_t>(), 30);

    const std::vector<JavaCall> calls = bridge_->Journal().Calls();
    // Two successful calls, the failed one and the field read. Finding the class leaves no entry.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, JavaCall::Kind::Static);
    EXPECT_EQ(calls[0].className, kBridgeClass);
    EXPECT_EQ(calls[0].member, "vibrator");
    EXPECT_EQ(calls[0].args, (JavaArgs{JavaValue(std::int32_t{100})}));
    EXPECT_EQ(calls[3].kind, JavaCall::Kind::StaticField);
    // Kinds stay apart: an int is not a long.
    EXPECT_NE(calls[0].args[0], JavaValue(std::int64_t{100}));
}

TEST_F(JavaCallTest, MissingClassesMethodsAndFieldsFailAsJavaWould) {
    // The dollar sign is how Java's binary names mark a nested class. This one is not defined
    // here, so the lookup fails.
    EXPECT_EQ(bridge_->FindClass("android.os.Build$VERSION").error,
              "java.lang.ClassNotFoundException: android.os.Build$VERSION");
    // Takes a copy, because the result of the lookup is a temporary and a reference into it would
    // dangle.
    const eng::JavaClass bridgeClass = *bridge_->FindClass(kBridgeClass).javaClass;
    EXPECT_EQ(bridgeClass.CallStatic("nope").error, "java.lang.NoSuchMethodError: " + std::string(kBridgeClass) + ".nope");
    EXPECT_FALSE(bridgeClass.GetStatic("nope").Ok());
    EXPECT_FALSE(bridge_->NewObject("com.missing.Thing").Ok());
    EXPECT_EQ(bridge_->CurrentActivity(), nullptr);
}

TEST_F(JavaCallTest, InstancesCarryTheirOwnStateAndAreCountedUntilReleased) {
    JavaClassDefinition activity("com.vornak.Activity");
    activity.SetConstructor([](JavaObject& self, const JavaArgs&) {
                // The state can hold a value of any type; here each instance gets its own list of
                // strings.
                self.State() = std::vector<std::string>();
                return JavaResult();
            })
        .AddMethod("DownloadGame", [](JavaObject& self, const JavaArgs& args) {
            // The cast to a reference gives the stored list itself; a cast to a value would append
            // to a copy. The type must match the one the constructor stored, or the cast throws.
            auto& log = std::any_cast<std::vector<std::string>&>(self.State());
            // Null is checked first, since a null argument holds no string to read.
            for (const JavaValue& arg : args) log.push_back(arg.IsNull() ? "null" : *arg.As<std::string>());
            return JavaResult();
        });
    bridge_->DefineClass(std::move(activity));
    auto made = bridge_->NewObject("com.vornak.Activity");
    ASSERT_TRUE(made.Ok()) << made.error;
    bridge_->SetCurrentActivity(made.object);
    // Gives up the test's own pointer. The object still counts as live because the bridge keeps it
    // as the current activity.
    made.object.reset();
    EXPECT_EQ(bridge_->Journal().LiveObjects(), 1);

    eng::JavaObjectPtr current = bridge_->CurrentActivity();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->Call("DownloadGame", {"http://127.0.0.1/game.apk", nullptr}).Ok());
    EXPECT_EQ(std::any_cast<std::vector<std::string>&>(current->State()),
              (std::vector<std::string>{"http://127.0.0.1/game.apk", "null"}));
    EXPECT_FALSE(current->Call("InstallApk").Ok());

    // Ends the Java object while a C++ pointer to it is still held: the count falls to 0, and
    // later calls on it fail.
    current->Release();
    EXPECT_EQ(bridge_->Journal().LiveObjects(), 0);
    EXPECT_FALSE(current->Call("DownloadGame", {"x", "y"}).Ok());
}

TEST_F(JavaCallTest, HashMapsTakeStringsFoundByNameAndSignature) {
    auto map = bridge_->NewObject("java.util.HashMap").object;
    ASSERT_NE(map, nullptr);
    // A JNI signature: two Objects in, one Object out. Asking for (I)V, an int in and nothing out,
    // finds no method even though the name fits.
    auto put = map->FindMethod("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    ASSERT_TRUE(put.has_value());
    EXPECT_FALSE(map->FindMethod("put", "(I)V").has_value());

    auto key = bridge_->NewObject("java.lang.String", {"level"}).object;
    auto value = bridge_->NewObject("java.lang.String", {"true"}).object;
    EXPECT_TRUE(map->Call(*put, {key, value}).value.IsNull());  // no previous value
    // Returns the value that was replaced. The key was put as a String object and is given here as
    // plain text, yet both are the same key, so the size stays 1.
    EXPECT_EQ(map->Call(*put, {"level", "false"}).Get<std::string>(), "true");
    EXPECT_EQ(map->Call("get", {"level"}).Get<std::string>(), "false");
    EXPECT_EQ(map->Call("size").Get<std::int32_t>(), 1);
    EXPECT_FALSE(map->Call(*put, {"n", JavaValue(std::int32_t{1})}).Ok());  // only Strings
    EXPECT_EQ(eng::JavaStringText(JavaValue(key)), "level");
    key->Release();
    value->Release();
    map->Release();
    // Only the three objects made by hand were counted; strings passed as plain text leave nothing
    // to release.
    EXPECT_EQ(bridge_->Journal().LiveObjects(), 0);
}

TEST_F(JavaCallTest, ProxiesAnswerTheJavaSideOnItsOwnThread) {
    // The advert SDK keeps the game's handler and calls it back from a thread of its own.
    eng::JavaProxyPtr handler;
    // The fixture has already defined a class of this name; the lookup further down gets this new
    // definition.
    JavaClassDefinition sdk(kBridgeClass);
    sdk.AddStaticMethod("InitRewardVideoAd", [&handler](const JavaArgs& args) {
        // Keeps a shared pointer, so the handler stays usable after the call that passed it has
        // returned.
        handler = *args[1].As<eng::JavaProxyPtr>();
        return JavaResult();
    });
    bridge_->DefineClass(std::move(sdk));

    struct Received {
        std::thread::id thread;
        JavaArgs args;
    };
    std::vector<Received> received;
    auto load = std::make_shared<eng::JavaProxy>("com.vornak.mymainactivity.RewardVideoLoadHandler");
    load->Implement("onRewardVideoAdLoadError", [&received](const JavaArgs& args) {
        received.push_back({std::this_thread::get_id(), args});
        return JavaResult();
    });
    auto bridgeClass = *bridge_->FindClass(kBridgeClass).javaClass;
    ASSERT_TRUE(bridgeClass.CallStatic("InitRewardVideoAd", {"945", load, nullptr}).Ok());
    // The Java side gets the very same proxy, not a copy.
    ASSERT_EQ(handler, load);
    EXPECT_EQ(handler->InterfaceName(), "com.vornak.mymainactivity.RewardVideoLoadHandler");

    JavaResult missing;
    // An invoked method runs on the calling thread. The list is written there and read here only
    // after the join, so it needs no lock.
    std::thread sdkThread([&] {
        handler->Invoke("onRewardVideoAdLoadError", {JavaValue(std::int32_t{40020}), "no fill"});
        missing = handler->Invoke("onRewardVideoAdLoaded");
    });
    // Taken before the join, since a joined thread no longer has an id of its own.
    const std::thread::id sdkId = sdkThread.get_id();
    sdkThread.join();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].thread, sdkId);
    EXPECT_EQ(received[0].args, (JavaArgs{JavaValue(std::int32_t{40020}), "no fill"}));
    EXPECT_FALSE(missing.Ok());
    // A method that the proxy does not implement gives a failed result that names it.
    EXPECT_NE(missing.error.find("onRewardVideoAdLoaded"), std::string::npos);
}

}  // namespace
}  // namespace thimbra::test
