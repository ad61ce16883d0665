/*
 * Covers the layer between the game and Java: the activity bridge, the hash map conversion, the
 * main-thread checks and the small device and application helpers. Tests define fake Java classes
 * in the bridge, call the game's wrappers and then read the recorded calls, the error list and the
 * number of live Java objects. That number matters because Java references are released by hand
 * here, on failure as well as on success. Definitions are added inside the tests, so the behaviour
 * before a class exists can be checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaStandardClasses.h"
#include "src/net/LoggerHelper.h"
#include "src/platform/ActivityBridge.h"
#include "src/platform/AndroidTool.h"
#include "src/platform/DeviceUtil.h"
#include "src/platform/JavaThreadCheckException.h"
#include "src/platform/SDK.h"
#include "src/platform/ThreadCheckJavaClass.h"
#include "src/platform/ThreadCheckJavaObject.h"
#include "src/platform/java_contract/JavaContract.h"
#include "tests/src/platform/PlatformWorld.h"

namespace thimbra {
namespace {

namespace contract = java_contract;

// The game's bridge class as a fake: every static method answers success, initRangersSDK with a text.
eng::JavaClassDefinition FakeBridgeClass() {
    eng::JavaClassDefinition definition(contract::kBridgeClass);
    for (const char* method : {contract::kVibrator, contract::kSentDataRangersEvent, contract::kUserAgreed,
                               contract::kInitRewardVideoAd, contract::kLoadRewardVideoAd,
                               contract::kShowRewardVideoAd}) {
        definition.AddStaticMethod(method, [](const eng::JavaArgs&) { return eng::JavaResult(); });
    }
    definition.AddStaticMethod(contract::kInitRangersSdk,
                               [](const eng::JavaArgs&) { return eng::JavaResult(eng::JavaValue("rangers-ok")); });
    return definition;
}

class JavaBridgeLayerTest : public test::PlatformWorld {};

TEST_F(JavaBridgeLayerTest, VibrateSendsTheLengthOfItsTypeOrOfTypeOne) {
    bridge->DefineClass(FakeBridgeClass());
    ActivityBridge::Vibrate(2);
    // Type 7 has no length of its own and falls back to that of type 1, so both send 50, while
    // type 2 sends 100.
    ActivityBridge::Vibrate(7);
    ActivityBridge::Vibrate(1);
    const std::vector<eng::JavaArgs> calls = CallsOf(contract::kVibrator);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], eng::JavaArgs{std::int32_t{100}});
    EXPECT_EQ(calls[1], eng::JavaArgs{std::int32_t{50}});
    EXPECT_EQ(calls[2], eng::JavaArgs{std::int32_t{50}});
}

TEST_F(JavaBridgeLayerTest, InitRangersSdkGivesTheJavaResultOrEmptyOnAnyError) {
    EXPECT_EQ(ActivityBridge::InitRangersSDK(), "");  // no bridge class yet: logged, looked up again next time
    EXPECT_EQ(Logger::ErrorList().size(), 1u);
    bridge->DefineClass(FakeBridgeClass());
    EXPECT_EQ(ActivityBridge::InitRangersSDK(), "rangers-ok");

    // Makes the bridge forget the class it found earlier, so that the definition registered next
    // is the one used.
    ActivityBridge::Reset();
    eng::JavaClassDefinition failing(contract::kBridgeClass);
    failing.AddStaticMethod(contract::kInitRangersSdk, [](const eng::JavaArgs&) {
        return eng::JavaResult::Fail("java.lang.IllegalStateException: SDK down");
    });
    bridge->DefineClass(std::move(failing));
    EXPECT_EQ(ActivityBridge::InitRangersSDK(), "");
    ActivityBridge::UserAgreed();  // a method the Java side lacks: swallowed

    ActivityBridge::Reset();
    eng::JavaClassDefinition answersNull(contract::kBridgeClass);
    answersNull.AddStaticMethod(contract::kInitRangersSdk, [](const eng::JavaArgs&) { return eng::JavaResult(); });
    bridge->DefineClass(std::move(answersNull));
    // A null answer from Java is a successful call and stays distinct from the empty text that
    // stands for an error.
    EXPECT_EQ(ActivityBridge::InitRangersSDK(), std::nullopt) << "Java's null String stays null";
    // The count is still the one from the missing class: neither the Java exception nor the
    // missing method adds an entry.
    EXPECT_EQ(Logger::ErrorList().size(), 1u);
}

TEST_F(JavaBridgeLayerTest, WithoutAJavaSideTheCallsDoNothing) {
    // With the Java side gone, the calls return their fallback values, an empty text and 0, and
    // treat this as normal rather than as an error.
    ResetEngine();
    ActivityBridge::Reset();
    ActivityBridge::Vibrate(1);
    EXPECT_EQ(ActivityBridge::InitRangersSDK(), "");
    EXPECT_EQ(DeviceUtil::GetAndroidVersion(), 0);
    EXPECT_TRUE(Logger::ErrorList().empty());
}

TEST_F(JavaBridgeLayerTest, HashMapTakesStringValuesWithYesAndNoAsBooleans) {
    // Yes and no are recognised in any of the spellings used here and become "true" and "false";
    // other text passes unchanged. The entry without a value is left out, so four entries give a
    // size of 3.
    const StringTable table = {{"a", "Yes"}, {"b", "NO"}, {"c", "maybe"}, {"d", std::nullopt}};
    eng::JavaObjectResult map = AndroidTool::CreateJavaHashMap(&table);
    ASSERT_TRUE(map.Ok()) << map.error;
    EXPECT_EQ(map.object->Call("size").Get<std::int32_t>(), 3);
    EXPECT_EQ(map.object->Call("get", {"a"}).Get<std::string>(), "true");
    EXPECT_EQ(map.object->Call("get", {"b"}).Get<std::string>(), "false");
    EXPECT_EQ(map.object->Call("get", {"c"}).Get<std::string>(), "maybe");
    // Defaulting to true makes the check fail if the call gives no boolean at all, instead of
    // passing by accident.
    EXPECT_FALSE(map.object->Call("containsKey", {"d"}).Get<bool>().value_or(true));
    // Only the map is still held: every temporary Java string was released.
    EXPECT_EQ(bridge->Journal().LiveObjects(), 1);
    map.object->Release();
    EXPECT_EQ(bridge->Journal().LiveObjects(), 0);

    // In a table of mixed values just the strings are taken: the int 5 and the empty value are
    // skipped, which leaves a size of 1.
    ValueTable values = {{"n", std::any(5)}, {"s", std::any(std::string("x"))}, {"e", std::any()}};
    eng::JavaObjectResult mixed = AndroidTool::CreateJavaHashMap(&values);
    ASSERT_TRUE(mixed.Ok());
    EXPECT_EQ(mixed.object->Call("size").Get<std::int32_t>(), 1);
    // A null table gives an empty map, not an error. The cast states which kind of table is meant,
    // which a bare nullptr cannot.
    EXPECT_EQ(AndroidTool::CreateJavaHashMap(static_cast<const StringTable*>(nullptr)).object->Call("size").Get<std::int32_t>(), 0);
}

TEST_F(JavaBridgeLayerTest, AFailedPutReleasesEverythingAndIsTheError) {
    // Replaces the standard map with one whose put fails, so the conversion breaks off after the
    // map and the strings for the first entry have been created.
    eng::JavaClassDefinition brokenMap(contract::kHashMapClass);
    brokenMap.AddMethod(
        contract::kHashMapPut,
        [](eng::JavaObject&, const eng::JavaArgs&) { return eng::JavaResult::Fail("java.lang.OutOfMemoryError"); },
        contract::kHashMapPutSignature);
    bridge->DefineClass(std::move(brokenMap));
    const StringTable table = {{"a", "1"}};
    eng::JavaObjectResult map = AndroidTool::CreateJavaHashMap(&table);
    EXPECT_FALSE(map.Ok());
    EXPECT_EQ(map.error, "java.lang.OutOfMemoryError");
    // Zero live objects means that the half-filled map was released along with the temporary
    // strings.
    EXPECT_EQ(bridge->Journal().LiveObjects(), 0);
}

TEST_F(JavaBridgeLayerTest, AnalyticsEventGoesAsNameAndMapAndTheMapIsReleased) {
    bridge->DefineClass(FakeBridgeClass());
    ActivityBridge::SentDataRangersEvent("level_start", {{"level", "3"}, {"first", "yes"}});
    const std::vector<eng::JavaArgs> calls = CallsOf(contract::kSentDataRangersEvent);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 2u);
    EXPECT_EQ(calls[0][0], eng::JavaValue("level_start"));
    EXPECT_EQ(calls[0][1].TypeName(), contract::kHashMapClass);
    // The wrapper releases the map after the call, so a caller passes a plain table and has no
    // Java reference to look after.
    EXPECT_EQ(bridge->Journal().LiveObjects(), 0);
}

TEST_F(JavaBridgeLayerTest, JavaReferencesOffTheMainThreadAreRefusedLoggedAndNotMade) {
    LoggerHelper::Startup();
    std::string refusal;
    bool classRefused = false;
    std::thread worker([&] {
        // The exceptions are caught inside the worker because one that leaves a thread function
        // ends the whole process.
        try {
            ThreadCheckJavaObject::New(contract::kHashMapClass);
        } catch (const JavaThreadCheckException& error) {
            refusal = error.what();
        }
        try {
            ThreadCheckJavaClass::New(contract::kHashMapClass);
        } catch (const JavaThreadCheckException&) {
            classRefused = true;
        }
    });
    // Joining comes before the results are read, so the worker's writes are complete and visible
    // here.
    worker.join();
    EXPECT_EQ(refusal, "JavaObject(java.util.HashMap) can only be called from the main thread.");
    EXPECT_TRUE(classRefused);
    // No constructor call was recorded, so the thread check happens before Java is reached.
    EXPECT_TRUE(CallsOf("<init>").empty());

    StepFrames(1);  // the errors come over to the main thread
    ASSERT_EQ(Logger::ErrorList().size(), 2u);
    // rfind with position 0 tests for a prefix: the logged entry starts with the refusal and a
    // line break, and what follows is left open.
    EXPECT_EQ(Logger::ErrorList()[0].rfind(refusal + "\n", 0), 0u) << Logger::ErrorList()[0];

    // On the main thread both are made.
    eng::JavaObjectResult map = ThreadCheckJavaObject::New(contract::kHashMapClass);
    EXPECT_TRUE(map.Ok());
    EXPECT_TRUE(ThreadCheckJavaClass::New(contract::kHashMapClass).Ok());
}

TEST_F(JavaBridgeLayerTest, SdkInitRecordsTheMainThread) {
    bool mainOnWorker = true;
    std::thread worker([&] {
        // Init takes the calling thread as the main one. Run on the worker, it makes the worker
        // the main thread and the test's own thread an ordinary one, until the second Init below
        // reverses that.
        SDK::Init();
        mainOnWorker = ThreadUtil::IsCurrentMainThread();
    });
    worker.join();
    EXPECT_TRUE(mainOnWorker);
    EXPECT_FALSE(ThreadUtil::IsCurrentMainThread());
    SDK::Init();
    EXPECT_TRUE(ThreadUtil::IsCurrentMainThread());
    SDK::QuitGame();
    // Quitting is recorded as a request, so the test keeps running and can check it.
    EXPECT_TRUE(GetEngine().App().QuitRequested());
}

TEST_F(JavaBridgeLayerTest, AndroidVersionIsTheBuildsApiLevelOrZero) {
    // The version class is not defined yet, so the lookup fails and gives 0; once the field
    // exists, its value 29 is returned, which shows that the earlier 0 was not kept.
    EXPECT_EQ(DeviceUtil::GetAndroidVersion(), 0);
    bridge->DefineClass(std::move(eng::JavaClassDefinition(contract::kBuildVersionClass)
                                      .AddStaticField(contract::kSdkInt, std::int32_t{29})));
    EXPECT_EQ(DeviceUtil::GetAndroidVersion(), 29);
}

}  // namespace
}  // namespace thimbra
