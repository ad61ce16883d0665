/*
 * Checks the analytics wrapper against fake Java classes that record what they receive. Each
 * wrapper call goes through the bridge into a recording lambda, which stores the method name, the
 * arguments and a copy of the hash map contents, then returns a fixed answer or the failure set by
 * the test. Besides the arguments, the tests count the Java objects still alive, so a temporary
 * string or map that is not released shows up as a number above the three result constants held by
 * the fixture.
 */
#include "src/platform/DataRangersSDK.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/java/JavaStandardClasses.h"
#include "src/platform/java_contract/JavaContract.h"
#include "tests/src/platform/PlatformWorld.h"

namespace thimbra {
namespace {

namespace contract = java_contract;
using Entries = std::map<std::string, std::string>;

// The analytics SDK's classes as fakes: each call is kept with its arguments, and the hash maps with their
// entries as the SDK saw them during the call (the game releases them afterwards).
class DataRangersSDKTest : public test::PlatformWorld {
protected:
    // One received call. The maps are stored by content because the map object in args may already
    // be released when the test looks at it.
    struct SdkCall {
        std::string method;
        eng::JavaArgs args;
        std::vector<Entries> maps;
    };

    DataRangersSDKTest() {
        DefineSdkClass(contract::kAppLogClass, {contract::kGetDid}, eng::JavaValue("did-42"));
        DefineSdkClass(contract::kWhalerGameHelperClass,
                       {contract::kStartPlay, contract::kEndPlay, contract::kAdButtonClick, contract::kAdShow,
                        contract::kAdShowEnd});
        DefineSdkClass(contract::kGameReportHelperClass, {contract::kOnEventPurchase});
        // The class is defined twice on purpose. Its static fields hold instances of the class
        // itself, so a bare definition must exist before NewObject can create them; the second
        // definition then adds the fields.
        bridge->DefineClass(eng::JavaClassDefinition(contract::kPlayResultClass));
        eng::JavaClassDefinition results(contract::kPlayResultClass);
        for (const char* name : {contract::kPlayResultSuccess, contract::kPlayResultUncompleted, contract::kPlayResultFail}) {
            resultValues[name] = bridge->NewObject(contract::kPlayResultClass).object;
            results.AddStaticField(name, resultValues[name]);
        }
        bridge->DefineClass(std::move(results));
    }

    void DefineSdkClass(const char* name, std::vector<const char*> methods, eng::JavaValue answer = {}) {
        eng::JavaClassDefinition definition(name);
        for (const char* method : methods) {
            // Capturing this makes the lambda read the failure text at the time of the call, so a
            // test can switch failures on and off after the classes are defined. The method name
            // and the answer are copied because the parameters are gone by then.
            definition.AddStaticMethod(method, [this, method, answer](const eng::JavaArgs& args) {
                SdkCall call{method, args, {}};
                for (const eng::JavaValue& arg : args) {
                    // An argument that is no hash map yields no entries and is skipped, so a call
                    // without a map leaves the list empty, whereas an empty map adds one empty
                    // element.
                    if (auto entries = eng::JavaHashMapEntries(arg)) call.maps.push_back(*entries);
                }
                // The call is recorded before the outcome is chosen, so failed calls are counted
                // as well.
                calls.push_back(std::move(call));
                return failure.empty() ? eng::JavaResult(answer) : eng::JavaResult::Fail(failure);
            });
        }
        bridge->DefineClass(std::move(definition));
    }

    std::vector<SdkCall> calls;
    std::map<std::string, eng::JavaValue> resultValues;
    // The Java error that the fake methods answer with; empty means they succeed.
    std::string failure;
};

TEST_F(DataRangersSDKTest, EndPlayPassesTheResultConstantTheDurationAndAnEmptyMapWithoutExtras) {
    // 2 is success, 1 is uncompleted and 3 is failure. Values outside that range, such as 0 and 7,
    // are passed on as failure too.
    const std::vector<std::pair<int, const char*>> results = {{2, contract::kPlayResultSuccess},
                                                              {1, contract::kPlayResultUncompleted},
                                                              {3, contract::kPlayResultFail},
                                                              {0, contract::kPlayResultFail},
                                                              {7, contract::kPlayResultFail}};
    for (const auto& [result, field] : results) DataRangersSDK::EndPlay("tower", result, 30, nullptr);
    ASSERT_EQ(calls.size(), results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(results[i].first);
        EXPECT_EQ(calls[i].method, contract::kEndPlay);
        ASSERT_EQ(calls[i].args.size(), 4u);
        EXPECT_EQ(calls[i].args[0], eng::JavaValue("tower"));
        EXPECT_EQ(calls[i].args[1], resultValues[results[i].second]);
        EXPECT_EQ(calls[i].args[2], eng::JavaValue(std::int32_t{30}));
        // Null extras still send a map, an empty one, rather than a null argument.
        EXPECT_EQ(calls[i].maps, std::vector<Entries>{Entries{}});
    }
    EXPECT_EQ(bridge->Journal().LiveObjects(), 3);  // only the fake's three result constants
}

TEST_F(DataRangersSDKTest, EveryReportReachesItsHelperWithTheArgumentsInOrderAndTheMapConverted) {
    // The conversion turns "Yes" into "true", keeps "hard" as it is and leaves out the entry
    // without a value, so three entries become two.
    const StringTable extras = {{"first", "Yes"}, {"mode", "hard"}, {"skip", std::nullopt}};
    const Entries converted = {{"first", "true"}, {"mode", "hard"}};
    DataRangersSDK::StartPlay("tower", &extras);
    DataRangersSDK::AdButtonClick("video", "reward", "shop", &extras);
    DataRangersSDK::AdShow("video", "reward", "shop", nullptr);
    DataRangersSDK::AdShowEnd("video", "reward", "shop", "finished", &extras);
    DataRangersSDK::OnEventPurchase("gem", "pile", "g100", 2, "alipay", "CNY", true, 600);

    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].method, contract::kStartPlay);
    EXPECT_EQ(calls[0].args[0], eng::JavaValue("tower"));
    EXPECT_EQ(calls[0].maps, std::vector<Entries>{converted});
    EXPECT_EQ(calls[1].method, contract::kAdButtonClick);
    EXPECT_EQ(calls[1].args.size(), 4u);
    EXPECT_EQ(calls[1].maps, std::vector<Entries>{converted});
    EXPECT_EQ(calls[2].method, contract::kAdShow);
    EXPECT_EQ(calls[2].maps, std::vector<Entries>{Entries{}});
    EXPECT_EQ(calls[3].method, contract::kAdShowEnd);
    // The comparison stops after the four strings, leaving out the map argument.
    EXPECT_EQ(eng::JavaArgs(calls[3].args.begin(), calls[3].args.begin() + 4),
              (eng::JavaArgs{"video", "reward", "shop", "finished"}));
    EXPECT_EQ(calls[4].method, contract::kOnEventPurchase);
    // A purchase carries no map, so its whole argument list can be compared. The numbers must
    // arrive as 32-bit Java ints and the flag as a boolean.
    EXPECT_EQ(calls[4].args, (eng::JavaArgs{"gem", "pile", "g100", std::int32_t{2}, "alipay", "CNY", true,
                                            std::int32_t{600}}));
    EXPECT_EQ(bridge->Journal().LiveObjects(), 3);
}

TEST_F(DataRangersSDKTest, TheDeviceIdIsAskedForOnceAndThenKept) {
    EXPECT_EQ(DataRangersSDK::GetDeviceId(), "did-42");
    EXPECT_EQ(DataRangersSDK::GetDeviceId(), "did-42");
    // The second question is answered from the kept value without another Java call.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DataRangersSDKTest, AFailingSdkCallReachesTheCallerAndTheMapIsStillReleased) {
    failure = "java.lang.IllegalStateException: AppLog not started";
    const StringTable extras = {{"first", "no"}};
    try {
        DataRangersSDK::StartPlay("tower", &extras);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The wrapper puts its own method name in front of the Java error text, which tells the
        // caller which report failed.
        EXPECT_EQ(std::string(error.what()), "DataRangersSDK.StartPlay: " + failure);
    }
    EXPECT_THROW(DataRangersSDK::GetDeviceId(), std::runtime_error);
    // The map for StartPlay was created before the failing call, so the exception path must
    // release it as well; just the three constants remain.
    EXPECT_EQ(bridge->Journal().LiveObjects(), 3);
    // The failed question was not kept: the next one asks again.
    failure.clear();
    EXPECT_EQ(DataRangersSDK::GetDeviceId(), "did-42");
    // Failures are handed to the caller as exceptions and are not logged in addition.
    EXPECT_TRUE(Logger::ErrorList().empty());
}

}  // namespace
}  // namespace thimbra
