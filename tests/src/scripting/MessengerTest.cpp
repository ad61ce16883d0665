/*
 * Exercises the event messenger from both sides: C++ listeners and broadcasts through Messenger,
 * and the same events driven from Lua chunks through LuaMessenger. Both sides share one set of
 * events keyed by name, so a script broadcast also reaches native callbacks, while the entries of
 * MessageNameTypeMap decide which types a script delegate has. A script test runs a chunk, gets
 * back an empty string or the error text, and then reads its results from Lua globals or from the
 * logged errors. Events and map entries are reached through static calls, so the fixture clears
 * them after a test.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "src/base/Logger.h"
#include "src/scripting/LuaHelper.h"
#include "src/scripting/LuaMessenger.h"
#include "src/scripting/Messenger.h"
#include "engine/script/ScriptBindings.h"
#include "src/launch/GameScripting.h"
#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

class MessengerTest : public test::World {
protected:
    // GoogleTest calls this after the fixture's constructors, so errors logged while a derived
    // fixture sets up its scripting are dropped as well.
    void SetUp() override { Logger::ResetState(); }
    void TearDown() override {
        // A listener left behind would stay registered for the next test, while the locals its
        // lambda captured by reference are gone.
        for (const char* name : {"score", "hit", "pair"}) Messenger::RemovedUIMgrOnBroad(name);
        // An entry left in the map would make its name count as registered in a later test.
        LuaMessenger::MessageNameTypeMap().types.clear();
        World::TearDown();
    }
    // Listeners append here as they run, so comparing the whole vector checks both their order and
    // how often they ran.
    std::vector<std::string> log_;
};

TEST_F(MessengerTest, ListenersRunInOrderFromTheListTheBroadcastBeganWith) {
    // Declared before first because first's lambda captures it by reference. It is assigned
    // further down, before any broadcast, so the lambda sees the finished callback when it runs.
    Callback<int> second;
    const Callback<int> first([&](int value) {
        log_.push_back("first " + std::to_string(value));
        Messenger::RemoveListener("score", second);  // still called in this broadcast
    });
    second = Callback<int>([&](int value) { log_.push_back("second " + std::to_string(value)); });
    Messenger::AddListener("score", first);
    Messenger::AddListener("score", second);
    Messenger::Broadcast("score", 5);
    // By now second is gone, so only first runs. It calls RemoveListener for second again, so
    // removing a listener that is no longer registered must do no harm.
    Messenger::Broadcast("score", 6);
    EXPECT_EQ(log_, (std::vector<std::string>{"first 5", "second 5", "first 6"}));

    Messenger::RemoveListener("score", first);  // the last one: the event goes
    // Removing the last handler removes the whole entry, rather than leaving one with an empty
    // handler list.
    EXPECT_EQ(Messenger::Find("score"), nullptr);
    EXPECT_NO_THROW(Messenger::Broadcast("score", std::string("any signature: nothing listens")));
}

TEST_F(MessengerTest, SignatureMismatchesThrowAndLeaveTheEventAsItWas) {
    Messenger::AddListener("hit", Callback<>([&] { log_.push_back("hit"); }));
    try {
        // The listener already there fixes the event's signature as having no parameters, so one
        // that takes an int is refused.
        Messenger::AddListener("hit", Callback<int>([](int) {}));
        FAIL() << "no listener exception";
    } catch (const Messenger::ListenerException& error) {
        EXPECT_STREQ(error.what(),
                     "Attempting to add listener with inconsistent signature for event type hit. Current listeners have "
                     "type Callback and listener being added has type Callback<int>");
    }
    try {
        // The argument gives this broadcast an int parameter that the listener lacks. The
        // exception has to come before any listener is called, or log_ would hold an extra entry
        // below.
        Messenger::Broadcast("hit", 3);
        FAIL() << "no broadcast exception";
    } catch (const Messenger::BroadcastException& error) {
        EXPECT_STREQ(error.what(), "Broadcasting message \"hit\" but listeners have a different signature than the broadcaster.");
    }
    // With the matching signature the original listener still runs, and the single entry in log_
    // shows that neither failed call added or ran anything.
    Messenger::Broadcast("hit");
    EXPECT_EQ(log_, (std::vector<std::string>{"hit"}));
}

TEST_F(MessengerTest, ASceneLoadKeepsOnlyPermanentEvents) {
    Messenger::AddListener("score", Callback<int>([](int) {}));
    Messenger::AddListener("pair", Callback<int, int>([](int, int) {}));
    // Permanence goes by event name. Only "pair" is marked, which leaves the load one event to
    // drop and one to keep.
    Messenger::MarkAsPermanent("pair");
    std::string error;
    // An empty object list is enough, since the load itself is what clears the events.
    const auto scene = eng::Template::Parse(R"({"scene": "Next", "objects": []})", "next", error);
    ASSERT_TRUE(scene) << error;
    GetEngine().LoadScene(*scene, "Next");
    EXPECT_EQ(Messenger::Find("score"), nullptr);
    // An ASSERT because the next line dereferences the result.
    ASSERT_NE(Messenger::Find("pair"), nullptr);
    EXPECT_EQ(Messenger::Find("pair")->handlers.size(), 1u);
    EXPECT_NE(GetEngine().FindObject("MessengerHelper"), nullptr);
}

class LuaMessengerTest : public MessengerTest {
protected:
    // env_ has a member initializer, so its Lua state exists before this body hands its bindings
    // to ApplyAll.
    LuaMessengerTest() { SetUpGameScripting();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings()); }

    // Every chunk of a test runs in the same Lua state, so globals set by one are there for the
    // next. Locals end with their chunk and cannot be read with Global.
    std::string Run(const std::string& chunk) { return test::RunChunk(env_, chunk); }
    template <class T>
    T Global(const char* name) {
        return test::ReadGlobal<T>(env_.State(), name);
    }
    // Searches the log, not the text Run returns: a failed cast can log an error while its chunk
    // still succeeds.
    static bool HasError(const std::string& part) { return test::LoggedErrorContains(part); }

    // GoogleTest calls TearDown before it destroys the fixture, so the events named there are
    // removed while this Lua state still exists.
    eng::bind::LuaEnv env_{luaL_newstate()};
};

TEST_F(LuaMessengerTest, ScriptListenersAreTypedByTheMapAndBroadcastsCastTheirArguments) {
    int nativeTotal = 0;
    Messenger::AddListener("score", Callback<int>([&](int value) { nativeTotal += value; }));
    // The map entry comes first because CreateDelegate takes the delegate's type from it. The
    // delegate is kept in d so that the same one can be passed to RemoveListener.
    ASSERT_EQ(Run("LuaMessenger.MessageNameTypeMap.score = LuaHelper.MakeGenericCallbackType({ typeof('int') })\n"
                  "got = {}\n"
                  "d = LuaMessenger.CreateDelegate('score', function(v) got[#got + 1] = math.type(v) .. v end)\n"
                  "LuaMessenger.AddListener('score', d)\n"
                  "LuaMessenger.Broadcast('score', 2.5)\n"     // rounds half to even
                  "LuaMessenger.Broadcast('score', '7')\n"
                  "LuaMessenger.RemoveListener('score', d)\n"
                  "LuaMessenger.Broadcast('score', 1)\n"
                  "summary = table.concat(got, ',')"),
              "");
    EXPECT_EQ(Global<std::string>("summary"), "integer2,integer7");
    // The native listener stays for all three script broadcasts: 2.5 cast to 2, '7' cast to 7, and
    // the 1 sent after the script listener left, so 2 + 7 + 1 = 10.
    EXPECT_EQ(nativeTotal, 10);
    Messenger::Broadcast("score", 100);
    EXPECT_EQ(nativeTotal, 110);
}

// The names registered in the map are the constants of MessageName; others, and assignments, are errors.
TEST_F(LuaMessengerTest, MessageNamesAreTheRegisteredEventNames) {
    // The "not ok and message" idiom stores the error text if the pcall failed and false if it did
    // not, so an access that wrongly succeeds cannot pass the text checks below. The local got is
    // copied to the global heard because Global reads globals.
    ASSERT_EQ(Run("LuaMessenger.MessageNameTypeMap.OnScore = LuaHelper.MakeGenericCallbackType({ typeof('int') })\n"
                  "name = MessageName.OnScore\n"
                  "local got = 0\n"
                  "LuaMessenger.AddListener(name, LuaMessenger.CreateDelegate(name, function(v) got = v end))\n"
                  "LuaMessenger.Broadcast(MessageName.OnScore, 4); heard = got\n"
                  "local ok, message = pcall(function() return MessageName.OnScroe end)\n"
                  "unknown = not ok and message\n"
                  "ok, message = pcall(function() MessageName.OnScore = 'other' end)\n"
                  "assigned = not ok and message"),
              "");
    EXPECT_EQ(Global<std::string>("name"), "OnScore");
    EXPECT_EQ(Global<int>("heard"), 4);
    EXPECT_NE(Global<std::string>("unknown").find("MessageName has no message 'OnScroe'"), std::string::npos);
    EXPECT_NE(Global<std::string>("assigned").find("MessageName's names are constants"), std::string::npos);
}

TEST_F(LuaMessengerTest, AnArgumentThatDoesNotConvertIsLoggedAndFailsTheBroadcast) {
    Messenger::AddListener("score", Callback<int>([](int) {}));
    // The failure shows up twice: the signature mismatch comes back as the chunk's error, while
    // the reason for the failed cast and a dump of the arguments go to the log.
    const std::string failure = Run("LuaMessenger.Broadcast('score', 'lots')");
    EXPECT_NE(failure.find("Broadcasting message \"score\" but listeners have a different signature than the broadcaster."),
              std::string::npos)
        << failure;
    EXPECT_TRUE(HasError("Input string was not in a correct format. : Unknow cast type : int, valueObj type : string"));
    EXPECT_TRUE(HasError(":arg1 = lots, typeof(arg1) = string"));
}

TEST_F(LuaMessengerTest, AValueThatDoesNotFitTheListenersTypesFailsTheBroadcastBeforeAnyListenerRuns) {
    std::vector<int> received;
    Messenger::AddListener("score", Callback<int>([&](int value) { received.push_back(value); }));
    // The second parameter is a float so that a broadcast can fail on a later argument after the
    // first one has converted.
    Messenger::AddListener("pair", Callback<int, float>([&](int value, float) { received.push_back(value); }));
    // The values lie just or far outside the range: 2^31 is 2147483648, one above the largest int,
    // and -2^31 - 1 is one below the smallest. 1 << 40 is the same kind of overflow from a Lua
    // integer rather than a float, 0/0 is NaN, and 1e39 exceeds the largest float, about 3.4e38.
    for (const char* chunk : {"LuaMessenger.Broadcast('score', 3e12)", "LuaMessenger.Broadcast('score', 2^31)",
                              "LuaMessenger.Broadcast('score', -2^31 - 1)", "LuaMessenger.Broadcast('score', 1 << 40)",
                              "LuaMessenger.Broadcast('score', 0/0)", "LuaMessenger.Broadcast('score', -math.huge)",
                              "LuaMessenger.Broadcast('pair', 1, 1e39)", "LuaMessenger.Broadcast('pair', 3e12, 1)"}) {
        const std::string failure = Run(chunk);
        EXPECT_NE(failure.find("but listeners have a different signature than the broadcaster."), std::string::npos)
            << chunk << ": " << failure;
    }
    EXPECT_TRUE(received.empty());
    // The outermost values that still fit are accepted, even though 2^31 - 1 and -2^31 are floats
    // in Lua.
    ASSERT_EQ(Run("LuaMessenger.Broadcast('score', 2^31 - 1) LuaMessenger.Broadcast('pair', -2^31, 1e38)"), "");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal,
    // so negating it would not give an int expression.
    EXPECT_EQ(received, (std::vector<int>{2147483647, -2147483647 - 1}));
}

TEST_F(LuaMessengerTest, UnregisteredEventsAndCastTypeFailures) {
    // Naming an unregistered event is logged but does not raise, so the chunk still succeeds.
    ASSERT_EQ(Run("d = LuaMessenger.CreateDelegate('nobody', function() end)"), "");
    EXPECT_TRUE(HasError("You should register eventType : nobody first!"));
    struct Case {
        const char* chunk;
        const char* logged;  // empty: the cast succeeds
    };
    // A failed cast gives nil and a logged error, not a script error. 'kept' passes through
    // unchanged and unlogged although it is no Vector3. (1 << 53) + 1 has no exact double, so
    // getting it back shows that an integer is not routed through a float. -2^63 is the smallest
    // long and fits, while 2^63 is one above the largest.
    const Case cases[] = {
        {"v = LuaMessenger.CastType(typeof('int'), '12') assert(v == 12 and math.type(v) == 'integer')", ""},
        {"v = LuaMessenger.CastType(typeof('string'), 1.5) assert(v == '1.5')", ""},
        {"v = LuaMessenger.CastType(typeof('bool'), 'True') assert(v == true)", ""},
        {"v = LuaMessenger.CastType(typeof('Vector3'), 'kept') assert(v == 'kept')", ""},
        {"v = LuaMessenger.CastType(typeof('int'), {}) assert(v == nil)", "cannot convert table to int : Unknow cast type : int, valueObj type : table"},
        {"v = LuaMessenger.CastType(typeof('int'), 3e12) assert(v == nil)", "Value was either too large or too small for int"},
        {"v = LuaMessenger.CastType(typeof('int'), 1 << 40) assert(v == nil)", "Value was either too large or too small for int"},
        {"v = LuaMessenger.CastType(typeof('long'), 2^63) assert(v == nil)", "Value was either too large or too small for long"},
        {"v = LuaMessenger.CastType(typeof('long'), 0/0) assert(v == nil)", "Value was either too large or too small for long"},
        {"v = LuaMessenger.CastType(typeof('long'), (1 << 53) + 1) assert(v == (1 << 53) + 1)", ""},
        {"v = LuaMessenger.CastType(typeof('long'), -2^63) assert(v == math.mininteger)", ""},
        {"v = LuaMessenger.CastType(typeof('bool'), 'yes') assert(v == nil)", "String was not recognized as a valid Boolean."},
    };
    for (const Case& c : cases) {
        // Without this reset, an error from an earlier case could satisfy a later one or break its
        // check for an empty list.
        Logger::ResetState();
        EXPECT_EQ(Run(c.chunk), "") << c.chunk;
        if (*c.logged) {
            EXPECT_TRUE(HasError(c.logged)) << c.chunk;
        } else {
            EXPECT_TRUE(Logger::ErrorList().empty()) << c.chunk;
        }
    }
}

// Listener types are made when first named, of any types typeof knows, and every broadcast reaches script
// and native listeners alike: from the main thread, from a routine's thread and from native code.
TEST_F(LuaMessengerTest, AnyListenerTypeReachesScriptAndNativeListenersFromEveryCaller) {
    std::vector<std::string> native;
    Messenger::AddListener("pair", Callback<bool, long long, eng::Vector3>([&](bool flag, long long count, eng::Vector3 at) {
        native.push_back(std::string(flag ? "true " : "false ") + std::to_string(count) + " " + std::to_string(at.z));
    }));
    // Each broadcast needs casts: 'true' becomes true and 2.0 the integer 2, then 0 becomes false
    // and '3' the integer 3. The script's long matches the native listener's long long.
    ASSERT_EQ(Run("t = typeof('Callback<bool, long, Vector3>')\n"
                  "name = t.name\n"
                  "LuaMessenger.MessageNameTypeMap.pair = t\n"
                  "got = {}\n"
                  "LuaMessenger.AddListener('pair', LuaMessenger.CreateDelegate('pair', function(flag, count, at)\n"
                  "  got[#got + 1] = tostring(flag) .. ' ' .. math.type(count) .. count .. ' ' .. at.z\n"
                  "end))\n"
                  "LuaMessenger.Broadcast('pair', 'true', 2.0, Vector3(0, 0, 1))\n"
                  "StartRoutine(function() LuaMessenger.Broadcast('pair', 0, '3', Vector3(0, 0, 2)) end)\n"
                  "unused = LuaHelper.MakeGenericCallbackType({ typeof('byte'), typeof('Guid') }).name"),
              "");
    // The LL suffix makes the argument a long long, as the listener's second parameter is.
    Messenger::Broadcast("pair", true, 4LL, eng::Vector3(0, 0, 3));
    // Joined only now, so that the entry added by the native broadcast is included.
    ASSERT_EQ(Run("summary = table.concat(got, ',')"), "");
    EXPECT_EQ(Global<std::string>("name"), "Callback<bool, long, Vector3>");
    EXPECT_EQ(Global<std::string>("unused"), "Callback<byte, Guid>");
    // The error quotes the whole requested name, not just the parameter type that is unknown.
    EXPECT_NE(Run("typeof('Callback<int, nothing>')").find("typeof: unknown type 'Callback<int, nothing>'"), std::string::npos);
    EXPECT_EQ(Global<std::string>("summary"), "true integer2 1.0,false integer3 2.0,true integer4 3.0");
    EXPECT_EQ(native, (std::vector<std::string>{"true 2 1.000000", "false 3 2.000000", "true 4 3.000000"}));

    // A value of another type than the parameter's fails the broadcast before any listener runs.
    const std::string failure = Run("LuaMessenger.Broadcast('pair', true, 1, 5)");
    EXPECT_NE(failure.find("but listeners have a different signature than the broadcaster."), std::string::npos) << failure;
    // Still the three entries from before, so the native listener was not called with the
    // arguments that were valid.
    EXPECT_EQ(native.size(), 3u);
    // A cast to float gives the value a float parameter receives.
    ASSERT_EQ(Run("f = LuaMessenger.CastType(typeof('float'), 0.1)"), "");
    // 0.1 and 0.1f differ once widened to double, so the exact comparison shows that the cast
    // rounded to float precision.
    EXPECT_EQ(Global<double>("f"), static_cast<double>(0.1f));
}

TEST_F(LuaMessengerTest, GenericTypesAndDelegates) {
    // i, s and f are globals because the later chunks in this test use them again.
    ASSERT_EQ(Run("i, s, f = typeof('int'), typeof('string'), typeof('float')\n"
                  "cb3 = LuaHelper.MakeGenericCallbackType({ i, s, f }).name\n"
                  "cb0 = LuaHelper.MakeGenericCallbackType().name\n"
                  "a4 = LuaHelper.MakeGenericActionType({ i, s, f, i }).name\n"
                  "list = LuaHelper.MakeGenericListType(s).name\n"
                  "arr = LuaHelper.CreateArrayInstance(i, 3)\n"
                  "arrText = table.concat(arr, ',')\n"
                  "vectors = LuaHelper.CreateArrayInstance(typeof('Vector3'), 2)\n"
                  "zeroVectors = #vectors == 2 and vectors[2] == Vector3.zero\n"
                  "noObjects = #LuaHelper.CreateArrayInstance(typeof('SceneObject'), 2) == 0\n"
                  "infos = LuaHelper.CreateArrayInstance(typeof('BulletHitInfo'), 2)\n"
                  "defaultInfos = #infos == 2 and infos[1].PawnID == 0"),
              "");
    EXPECT_EQ(Global<std::string>("cb3"), "Callback<int, string, float>");
    // Without parameters the name has no angle brackets.
    EXPECT_EQ(Global<std::string>("cb0"), "Callback");
    EXPECT_EQ(Global<std::string>("a4"), "Action<int, string, float, int>");
    EXPECT_EQ(Global<std::string>("list"), "List<string>");
    EXPECT_EQ(Global<std::string>("arrText"), "0,0,0");
    // Elements of value and object types are their defaults; bound classes are types too.
    EXPECT_TRUE(Global<bool>("zeroVectors"));
    // Object elements default to nil, so the table has length 0 whatever count was asked for.
    EXPECT_TRUE(Global<bool>("noObjects"));
    EXPECT_TRUE(Global<bool>("defaultInfos"));
    // 1 << 32 has only zeros in its low 32 bits, so a count cut down to an int would pass as 0.
    // The range check has to see the full value.
    EXPECT_NE(Run("LuaHelper.CreateArrayInstance(i, 1 << 32)").find("a count from 0 to 2147483647"), std::string::npos);
    // The two families take different counts: an action of four types and a callback of three were
    // made above, while three for an action and four for a callback are refused.
    EXPECT_NE(Run("LuaHelper.MakeGenericActionType({ i, s, f })").find("cannot be made of 3 parameter types"), std::string::npos);
    EXPECT_NE(Run("LuaHelper.MakeGenericCallbackType({ i, i, i, i })").find("cannot be made of 4 parameter types"),
              std::string::npos);

    // A callback delegate bound to an object's operation, used as a listener.
    ASSERT_EQ(Run("o = SceneObject('named')\n"
                  "rename = LuaHelper.CreateCallbackDelegate(o.transform, 'Translate', { typeof('Vector3') })\n"
                  "LuaMessenger.MessageNameTypeMap.hit = rename.type\n"
                  "LuaMessenger.AddListener('hit', rename)\n"
                  "LuaMessenger.Broadcast('hit', Vector3(1, 2, 3))\n"
                  "x = o.transform.position.x\n"
                  "act = LuaHelper.CreateActionDelegate(Vector3, 'Dot', { typeof('Vector3'), typeof('Vector3') })\n"
                  "dot = act(Vector3(1, 0, 0), Vector3(2, 0, 0))"),
              "");
    // The object started at the origin, so x is 1 only if the broadcast reached Translate on that
    // very transform.
    EXPECT_FLOAT_EQ(Global<float>("x"), 1);
    // Here the target is the class itself rather than an object, and calling the delegate returns
    // the operation's result: 1 * 2 = 2.
    EXPECT_FLOAT_EQ(Global<float>("dot"), 2);
}

}  // namespace
}  // namespace thimbra
