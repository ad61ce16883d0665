/*
 * Tests the manager that finds, decrypts and runs the game's Lua modules and replaces its whole
 * Lua environment on a restart. A fake script source hands out a module's bytes once, so a test
 * decides by caching a text whether the next load can succeed, and failures are read from the
 * logger's error list. The usual order is OnInit, StartHotfix, StartGame and then frames; Restart
 * begins again in a new environment. The last part restarts over and over and compares memory,
 * listeners, routines and patches, since process-wide events outlive an environment.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "src/base/Xxtea.h"
#include "src/base/Logger.h"
#include "src/assetbundles/AssetBundleScriptSource.h"
#include "src/launch/GameScripting.h"
#include "src/platform/RewardedVideo.h"
#include "src/scripting/LuaManager.h"
#include "src/scripting/LuaMessenger.h"
#include "src/scripting/Messenger.h"
#include "src/scripting/LuaUpdater.h"
#include "engine/script/Convert.h"
#include "engine/script/PatchSlot.h"
#include "tests/support/HeapUsage.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

// Used on both sides: the fake source encrypts with it, and SetUp puts it into the setting for the
// manager's key. If the two differed, the cached modules would not decrypt.
constexpr const char* kKey = "Scriptkey1234";

// Stands in for the resource system's asset cache: the map lists what was ever added, the cache holds what
// was added and not taken yet.
class CachedScripts final : public ScriptSource {
public:
    explicit CachedScripts(bool encrypted) : encrypted_(encrypted) {}

    // The map entry stays after the bytes have been taken. That lets a test tell a module that was
    // never known from one whose bytes are used up, which are logged with different messages.
    void Cache(const std::string& packagePath, const std::string& text) {
        mapped_[packagePath] = "Assets/AssetsPackage/" + packagePath;
        cache_[mapped_[packagePath]] = encrypted_ ? Xxtea::Encrypt(text, kKey) : text;
    }
    // Stores the bytes exactly as given, so a test can plant a damaged encryption.
    void CacheBytes(const std::string& packagePath, const std::string& bytes) {
        mapped_[packagePath] = "Assets/AssetsPackage/" + packagePath;
        cache_[mapped_[packagePath]] = bytes;
    }
    std::optional<std::string> MapAssetPath(std::string_view packagePath) const override {
        // Noted before the lookup, so paths missing from the map are recorded too. The list is
        // mutable because the lookup itself is const.
        asked.emplace_back(packagePath);
        const auto found = mapped_.find(std::string(packagePath));
        return found == mapped_.end() ? std::nullopt : std::optional(found->second);
    }
    // Hands the bytes over once: the entry is erased, so another load of the same module needs
    // another Cache call. The copy is made before the erase, which destroys the string that found
    // refers to.
    std::optional<std::string> TakeCachedBytes(std::string_view assetName) override {
        const auto found = cache_.find(std::string(assetName));
        if (found == cache_.end()) return std::nullopt;
        std::string bytes = found->second;
        cache_.erase(found);
        return bytes;
    }
    bool IsEncrypted() const override { return encrypted_; }

    mutable std::vector<std::string> asked;

private:
    bool encrypted_;
    std::map<std::string, std::string> mapped_;
    std::map<std::string, std::string> cache_;
};

class LuaManagerTest : public test::World {
protected:
    void SetUp() override {
        // The logger's state outlasts a test, and several tests expect an empty error list or an
        // exact count, so it is cleared first.
        Logger::ResetState();
        // Set before the manager is asked for and before a module is loaded. The last argument
        // makes it replace a value already in the environment.
        setenv(LuaManager::kScriptKeySetting, kKey, 1);
        UseBundleScripts();
        manager_ = &LuaManager::Instance();
        manager_->SetScriptSource(scripts_);
    }
    void TearDown() override {
        // Taken out again so that the setting does not reach later tests in the same process.
        unsetenv(LuaManager::kScriptKeySetting);
        World::TearDown();
    }

    template <class T>
    T Global(const char* name) {
        // Asks the manager for its environment on every read, because Restart replaces it and a
        // state pointer kept from before would be stale.
        return test::ReadGlobal<T>(manager_->GetLuaEnv()->State(), name);
    }
    static bool HasError(const std::string& part) { return test::LoggedErrorContains(part); }

    // The fixture keeps its own reference beside the manager's, so a test can go on caching texts
    // and reading the recorded paths.
    std::shared_ptr<CachedScripts> scripts_ = std::make_shared<CachedScripts>(true);
    LuaManager* manager_ = nullptr;
};

TEST_F(LuaManagerTest, AModuleNameBecomesItsPackagePathAndAMissingOneIsLogged) {
    manager_->LoadScript("Battle.Skill.Fire");
    ASSERT_FALSE(scripts_->asked.empty());
    // Dots become slashes, with Lua/ in front and .lua.bytes behind. The last recorded path is
    // compared, so an earlier request would not disturb the check.
    EXPECT_EQ(scripts_->asked.back(), "Lua/Battle/Skill/Fire.lua.bytes");
    EXPECT_TRUE(HasError("MapAssetPath failed : Lua/Battle/Skill/Fire.lua.bytes"));
    // One failed load leaves two entries: the path that was not in the map, and the Lua error of
    // the chunk that asked for the module.
    EXPECT_TRUE(HasError(std::string(LuaManager::kScriptExceptionPrefix) + "[string \"chunk\"]:1: module 'Battle.Skill.Fire' not found"));
}

TEST_F(LuaManagerTest, AModuleRunsOnceAndAgainOnlyAfterItsTextIsCachedAgain) {
    const std::string counter = "runs = (runs or 0) + 1";
    scripts_->Cache("Lua/Battle/Skill/Fire.lua.bytes", counter);
    manager_->LoadScript("Battle.Skill.Fire");
    manager_->LoadScript("Battle.Skill.Fire");
    // The first load took the cached bytes, so a second attempt to fetch them would have logged an
    // error. The count of 1 and the empty list together show that the second call loaded nothing.
    EXPECT_EQ(Global<int>("runs"), 1);
    EXPECT_TRUE(Logger::ErrorList().empty());

    // The path is still in the map but its bytes are gone, so this time the load fails and not the
    // mapping. The module does not run and the count stays at 1.
    manager_->ReloadScript("Battle.Skill.Fire");
    EXPECT_EQ(Global<int>("runs"), 1);
    EXPECT_TRUE(HasError("Load lua script failed : Lua/Battle/Skill/Fire.lua.bytes, You should preload lua assetbundle first!!!"));

    scripts_->Cache("Lua/Battle/Skill/Fire.lua.bytes", counter);
    manager_->ReloadScript("Battle.Skill.Fire");
    EXPECT_EQ(Global<int>("runs"), 2);
}

TEST_F(LuaManagerTest, AnInvalidDecryptionIsNotRun) {
    std::string damaged = Xxtea::Encrypt("ran = true", kKey);
    // Flipping one bit changes the last byte but not the length, so the damage cannot be noticed
    // from the size alone.
    damaged[damaged.size() - 1] ^= 0x40;
    scripts_->CacheBytes("Lua/Bad.lua.bytes", damaged);
    manager_->LoadScript("Bad");
    EXPECT_TRUE(HasError("Decrypt lua script failed : Lua/Bad.lua.bytes"));
    lua_State* state = manager_->GetLuaEnv()->State();
    // lua_getglobal pushes the value and returns its type; the pop below keeps the manager's stack
    // balanced.
    EXPECT_EQ(lua_getglobal(state, "ran"), LUA_TNIL);
    lua_pop(state, 1);
}

TEST_F(LuaManagerTest, ScriptErrorsAreLoggedWithTheExceptionFormat) {
    manager_->SafeDoString("local function inner() error('boom') end inner()");
    ASSERT_EQ(Logger::ErrorList().size(), 1u);
    const std::string& logged = Logger::ErrorList()[0];
    // A reverse search from position 0 can match at the very start alone, so this checks how the
    // entry begins.
    EXPECT_EQ(logged.rfind(std::string(LuaManager::kScriptExceptionPrefix) + "[string \"chunk\"]:1: boom\n stack traceback:", 0), 0u)
        << logged;
    EXPECT_NE(logged.find("in local 'inner'"), std::string::npos) << logged;
}

TEST_F(LuaManagerTest, StartUpRunsTheEntryModulesAndForwardsTheFrameCalls) {
    scripts_->Cache("Lua/Common/Main.lua.bytes",
                    "log = {} frames, fixed = 0, 0\n"
                    "function Update(dt, unscaled) frames = frames + 1; lastDt = dt end\n"
                    "function FixedUpdate(step) fixed = fixed + 1; lastStep = step end\n");
    scripts_->Cache("Lua/Hotfix/HotfixMain.lua.bytes",
                    "HotfixMain = { Start = function() log[#log + 1] = 'hotfix start' end,"
                    " Stop = function() log[#log + 1] = 'hotfix stop' end }");
    scripts_->Cache("Lua/GameMain.lua.bytes",
                    "GameMain = { Start = function() log[#log + 1] = 'game start' end,"
                    " OnLevelWasLoaded = function() log[#log + 1] = 'level' end,"
                    " OnApplicationQuit = function() log[#log + 1] = 'quit' end }");
    // OnInit has to come first: the start-up module creates the log table that the other two
    // modules write to.
    manager_->OnInit();
    manager_->StartHotfix();
    manager_->OnSceneLoaded(GetEngine().ActiveScene());  // before the game starts: nothing
    manager_->StartGame();
    EXPECT_TRUE(manager_->HasGameStart());
    manager_->OnSceneLoaded(GetEngine().ActiveScene());
    manager_->OnQuit();
    // The frames are stepped after OnQuit, and the count of 3 below shows that the quit call does
    // not stop the frame calls.
    StepFrames(3, 0.05f);

    // DoString yields something true when it fails, so ASSERT_FALSE means that the chunk ran.
    ASSERT_FALSE(manager_->GetLuaEnv()->DoString("summary = table.concat(log, ',')", "=test"));
    EXPECT_EQ(Global<std::string>("summary"), "hotfix start,game start,level,quit");
    EXPECT_EQ(Global<int>("frames"), 3);
    EXPECT_FLOAT_EQ(Global<float>("lastDt"), 0.05f);
    // 0.15 / 0.02 = 7.5, so seven whole steps run and half a step is left over.
    EXPECT_EQ(Global<int>("fixed"), 7);  // 0.15 s of 0.02 s steps
    EXPECT_FLOAT_EQ(Global<float>("lastStep"), 0.02f);
    const LuaUpdater* updater = manager_->Owner().GetComponent<LuaUpdater>();
    ASSERT_NE(updater, nullptr);
    EXPECT_FALSE(updater->HasLateUpdate());  // no LateUpdate global: no call and no error
    EXPECT_TRUE(Logger::ErrorList().empty());
}

TEST_F(LuaManagerTest, AFailingFrameFunctionIsLoggedEveryFrameAndTheFramesGoOn) {
    // The function stands on the second line of the text, which is the 2 in the expected message.
    // It counts before it raises the error, so the counter shows that it was called in both
    // frames.
    scripts_->Cache("Lua/Common/Main.lua.bytes",
                    "calls = 0\nfunction LateUpdate() calls = calls + 1; error('late') end");
    manager_->OnInit();
    StepFrames(2);
    EXPECT_EQ(Global<int>("calls"), 2);
    ASSERT_EQ(Logger::ErrorList().size(), 2u);
    // The message names the module by its path without the leading Lua/ and the trailing .bytes.
    EXPECT_EQ(Logger::ErrorList()[0].rfind("luaLateUpdate err : Common/Main.lua:2: late\nstack traceback:", 0), 0u)
        << Logger::ErrorList()[0];
}

TEST_F(LuaManagerTest, RestartStopsPatchingAndBuildsAFreshEnvironment) {
    scripts_->Cache("Lua/Common/Main.lua.bytes", "generation = 1");
    scripts_->Cache("Lua/Hotfix/HotfixMain.lua.bytes", "HotfixMain = { Start = function() end, Stop = function() stopped = true end }");
    scripts_->Cache("Lua/GameMain.lua.bytes", "GameMain = { Start = function() end }");
    manager_->OnInit();
    manager_->StartHotfix();
    manager_->StartGame();
    // The empty function takes the place of StopHotfix, so Restart passes through a script
    // function that belongs to the very environment it is about to drop.
    ASSERT_FALSE(manager_->GetLuaEnv()->DoString(
        "oldEnvironment = true; Patch.Install('LuaManager', 'StopHotfix', function(self) end)", "=t"));

    // OnInit used up the first text, so the new environment needs another. The hotfix and game
    // modules are not cached again, and the empty error list at the end shows that Restart does
    // not try to load them.
    scripts_->Cache("Lua/Common/Main.lua.bytes", "generation = 2");
    manager_->Restart();  // the patch replaces StopHotfix once more, then ends with its environment
    ASSERT_FALSE(manager_->GetLuaEnv()->DoString("fresh = oldEnvironment == nil", "=t"));
    EXPECT_TRUE(Global<bool>("fresh"));  // a new environment (its address may well be the old one's)
    // The game counts as not started after a restart, so StartGame has to be called again.
    EXPECT_FALSE(manager_->HasGameStart());
    EXPECT_EQ(Global<int>("generation"), 2);
    ASSERT_FALSE(manager_->GetLuaEnv()->DoString("still = Patch.IsInstalled('LuaManager', 'StopHotfix')", "=t"));
    EXPECT_FALSE(Global<bool>("still"));
    EXPECT_TRUE(Logger::ErrorList().empty());
}

// One generation of scripts that leaves as much behind as it can: a patch, a listener on the event bus and one
// on a native event that outlives every environment, routines that wait an hour, on a condition that never
// holds, and every frame, and a table of some size.
constexpr const char* kBusyStartUp = R"(
Patch.Install('LuaManager', 'ReloadScript', function(self, name) end)
LuaMessenger.MessageNameTypeMap.probe = LuaHelper.MakeGenericCallbackType({ typeof('int') })
LuaMessenger.AddListener('probe', LuaMessenger.CreateDelegate('probe', function(v) heard = v end))
RewardedVideo.onRewardedVideoAdLoaded:AddListener(function() loaded = true end)
StartRoutine(function() coroutine.yield(3600) end)
StartRoutine(function() coroutine.yield(Wait.Until(function() return false end)) end)
StartRoutine(function() while true do coroutine.yield() end end)
cache = {}
for i = 1, 2000 do cache[i] = { index = i, name = 'entry ' .. i } end
)";

// Both functions do nothing, so whatever the restarts leave behind comes from the start-up text.
constexpr const char* kHotfixMain = "HotfixMain = { Start = function() end, Stop = function() end }";

class LuaManagerRestartTest : public LuaManagerTest {
protected:
    void SetUp() override {
        // Done before the base class asks for the manager, because the start-up text uses the
        // game's names, such as LuaMessenger and RewardedVideo, as soon as it runs.
        SetUpGameScripting();
        LuaManagerTest::SetUp();
    }
    void TearDown() override {
        // The native event, the message bus and its type map are process-wide, so what the scripts
        // put there is removed by hand, before the base class takes the world down.
        RewardedVideo::Reset();
        Messenger::RemovedUIMgrOnBroad("probe");
        LuaMessenger::MessageNameTypeMap().types.erase("probe");
        LuaManagerTest::TearDown();
    }

    // What the update flow does once the new script bundle is in.
    void Restart() {
        // The previous generation took both texts out of the cache, so they are put back for every
        // restart.
        scripts_->Cache("Lua/Common/Main.lua.bytes", kBusyStartUp);
        scripts_->Cache("Lua/Hotfix/HotfixMain.lua.bytes", kHotfixMain);
        // Without this the list of recorded paths would grow with each restart and be counted as
        // native growth.
        scripts_->asked.clear();
        manager_->Restart();
        manager_->StartHotfix(false);
        // Two frames let the waiting routines be looked at and the one that yields every frame be
        // resumed, so the measurement sees scripts that are running and not just loaded.
        StepFrames(2);
    }
    // Lua's own count after a full collection, and the rest of the heap (the heap holds Lua's memory too).
    struct Memory {
        long long luaBytes = 0;
        long long nativeBytes = 0;
    };
    Memory Measure() {
        // A full collection comes first, so that the count holds live data and not garbage still
        // waiting. Lua counts in units of 1024 bytes with a fraction, so the value is read as a
        // double and multiplied back.
        EXPECT_FALSE(manager_->GetLuaEnv()->DoString("collectgarbage('collect'); kilobytes = collectgarbage('count')", "=t"));
        const auto luaBytes = static_cast<long long>(Global<double>("kilobytes") * 1024);
        return {luaBytes, static_cast<long long>(test::HeapBytesInUse()) - luaBytes};
    }
};

// A hundred restarts leave one generation's patch, listeners and routines, and no more heap or Lua memory than
// the first restarts did.
TEST_F(LuaManagerRestartTest, AHundredRestartsLeaveNothingOfEarlierGenerationsBehind) {
    // Tables and caches that are allocated once fill up during the first restarts; measuring after
    // ten of them keeps that out of the growth.
    constexpr int kWarmUp = 10;
    constexpr int kRestarts = 100;
    // One leaked listener or routine per restart costs over 10 KB here (all of them 120 KB); glibc's per-thread
    // cache, when it is on, holds up to some tens of kilobytes that come and go.
    const long long nativeTolerance = test::HeapCountIsExact() ? 4 * 1024 : 64 * 1024;
    // A fresh state's string table may end up twice as large as another's after the same script (32 KB here).
    constexpr long long kLuaTolerance = 64 * 1024;
    scripts_->Cache("Lua/Common/Main.lua.bytes", kBusyStartUp);
    scripts_->Cache("Lua/Hotfix/HotfixMain.lua.bytes", kHotfixMain);
    // This start and the 10 + 100 restarts make 111 generations of scripts in all.
    manager_->OnInit();
    manager_->StartHotfix();
    for (int i = 0; i < kWarmUp; ++i) Restart();
    const Memory before = Measure();
    for (int i = 0; i < kRestarts; ++i) Restart();
    const Memory after = Measure();

    const long long nativeGrowth = after.nativeBytes - before.nativeBytes;
    std::printf("after %d restarts: native heap %lld -> %lld bytes (%+lld), Lua %lld -> %lld bytes\n", kRestarts,
                before.nativeBytes, after.nativeBytes, nativeGrowth, before.luaBytes, after.luaBytes);
    // Recorded in the test report as well, so the figures can be followed while the test still
    // passes.
    RecordProperty("native_heap_growth_bytes", std::to_string(nativeGrowth));
    RecordProperty("lua_bytes", std::to_string(before.luaBytes) + " -> " + std::to_string(after.luaBytes));
    // The 4 KB limit lies below what a single kind of leak costs over the hundred restarts. The 64
    // KB limit still lies below the 120 KB of all of them together.
    EXPECT_LT(nativeGrowth, nativeTolerance);
    EXPECT_LT(after.luaBytes - before.luaBytes, kLuaTolerance);
    // Only the living generation's listeners, routines and patch remain.
    ASSERT_NE(Messenger::Find("probe"), nullptr);
    // Every generation added one handler here and one listener to the native event, so a count of
    // 1 after 111 start-ups means that the earlier ones went with their environments.
    EXPECT_EQ(Messenger::Find("probe")->handlers.size(), 1u);
    EXPECT_EQ(RewardedVideo::onRewardedVideoAdLoaded.ListenerCount(), 1u);
    // None of the three routines comes to an end during the test, so earlier ones can have gone
    // only by being stopped with their environment.
    EXPECT_EQ(GetEngine().Routines().Count(), 3u);
    const std::vector<eng::bind::PatchSlot*> slots = eng::bind::PatchRegistry::Instance().Find("LuaManager", "ReloadScript");
    ASSERT_EQ(slots.size(), 1u);
    // A single slot could still hold an old generation's patch; the state that installed it shows
    // that it belongs to the living environment.
    EXPECT_EQ(slots[0]->InstalledBy(), manager_->GetLuaEnv()->State());
    // The streamed part is evaluated when the check fails, and then the list has a first entry.
    EXPECT_TRUE(Logger::ErrorList().empty()) << Logger::ErrorList().front();
}

// The expected name is written out in full, so a change to the naming rule shows up here.
TEST_F(LuaManagerTest, TheScriptBundleIsNamedByTheBundleNamingRule) {
    EXPECT_EQ(manager_->AssetbundleName(), "lua.assetbundle");
}

}  // namespace
}  // namespace thimbra
