/*
 * Runs Lua chunks against the bound native classes and checks the outcome from C++. A chunk goes
 * through Run, which returns its error text or an empty string, and leaves its results in script
 * globals that Global<T> converts back. Work that spans frames is moved on by StepFrames or
 * StepUntil, and script errors raised during those steps are gathered in reported_. The patch
 * tests go the other way: a script replaces an operation, and C++ then calls that operation to see
 * which body answers.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <string>
#include <thread>
#include <vector>

#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/AssetsPathMapping.h"
#include "src/base/ColorUtil.h"
#include "src/base/GameUtility.h"
#include "src/net/CoroutineRunner.h"
#include "src/net/GameHttpTool.h"
#include "src/net/StreamBuffer.h"
#include "src/net/StreamBufferPool.h"
#include "engine/script/ScriptBindings.h"
#include "src/launch/GameScripting.h"
#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "tests/src/net/HttpTestServer.h"
#include "tests/src/net/NetWorld.h"
#include "tests/src/net/TcpTestPeer.h"
#include "tests/support/TempDir.h"

namespace thimbra {
namespace {

// Scripts drive the launch helpers, the resource system and the network classes through the whole
// binding surface, on a real world, real files, an HTTP server and a TCP peer on 127.0.0.1.
class SubsystemBindingsTest : public test::WithScriptEnv<test::NetWorld> {
protected:
    // The error handler is in place before the bindings are applied. SetUpGameScripting has to
    // come before ApplyAll, which fills this environment with the surface the tests call.
    SubsystemBindingsTest() {
        env_.SetErrorReport([this](const eng::bind::ScriptError& error) { reported_ += error.message + "\n"; });
        SetUpGameScripting();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
    }

    // The length is passed explicitly, so bytes after an embedded zero survive; the TCP test hands
    // over a binary frame this way.
    void SetGlobal(const char* name, const std::string& value) {
        lua_pushlstring(env_.State(), value.data(), value.size());
        lua_setglobal(env_.State(), name);
    }

    // Messages of errors that no Run call could return, such as those raised in a routine on a
    // later frame, one to a line. Tests with such work print it on failure or expect it to be
    // empty.
    std::string reported_;
};

TEST_F(SubsystemBindingsTest, ScriptsUseTheLaunchHelpers) {
    test::TempDir folder;
    SetGlobal("file", folder.File("notes/version.txt"));
    // The doubled backslash reaches Lua as its own \n escape, so the file holds two lines. Only
    // the globals can be read afterwards; root, arm and writer are local because nothing outside
    // the chunk needs them. The hand hangs two levels below root, so FindChild must look deeper
    // than the direct children.
    ASSERT_EQ(Run("written = GameUtility.SafeWriteAllText(file, 'v1\\nv2')\n"
                  "lines = GameUtility.SafeReadAllLines(file)\n"
                  "missing = GameUtility.SafeReadAllText(file .. '.none')\n"
                  "extension = GameUtility.GetFileExtension('A/B.LUA')\n"
                  "red = ColorUtil.ToColor('#80FF0000')\n"
                  "stamp = TimeUtil.GetTimestamp()\n"
                  "Config.Debug = true; debug = Config.Debug; Config.Debug = false\n"
                  "local root = SceneObject.New('root')\n"
                  "local arm = SceneObject.New('arm', root.transform)\n"
                  "SceneObject.New('hand', arm.transform):AddComponent('BoxCollider')\n"
                  "hand = FindChildTool.FindChild(root.transform, 'hand').sceneObject.name\n"
                  "box = FindChildTool.FindChild(root.transform, 'hand', 'BoxCollider').typeName\n"
                  "nobody = FindChildTool.FindChild(root.transform, 'leg')\n"
                  "nullChecks = tostring(ObjectExtention.IsNull(nil)) .. tostring(ObjectExtention.IsNull(root))\n"
                  "local writer = BinaryWriter()\n"
                  "writer:WriteInt(258)\n"
                  "BinaryWriterExtentions.WriteString(writer, 'hi')\n"
                  "writer:WriteBool(true)\n"
                  "bytes = writer.Bytes\n"
                  "base64 = Base64Tool ~= nil"),
              "");
    EXPECT_TRUE(Global<bool>("written"));
    EXPECT_EQ(Global<std::vector<std::string>>("lines"), (std::vector<std::string>{"v1", "v2"}));
    // Reading a file that does not exist gives nil, not an empty string and not an error.
    EXPECT_EQ(Global<std::optional<std::string>>("missing"), std::nullopt);
    // The extension keeps its dot and is lower-cased: "A/B.LUA" gives ".lua".
    EXPECT_EQ(Global<std::string>("extension"), ".lua");
    const auto red = Global<eng::Color>("red");
    // Eight digits are read with alpha first: in 80FF0000 the 80 is alpha, 128 of 255, and the FF
    // is red, 1.0.
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.a, 128.0f / 255.0f);
    // The clock moves between runs, so only a lower bound can be checked.
    EXPECT_GT(Global<long long>("stamp"), 1'600'000'000);
    EXPECT_TRUE(Global<bool>("debug"));
    EXPECT_EQ(Global<std::string>("hand"), "hand");
    EXPECT_EQ(Global<std::string>("box"), "BoxCollider");
    EXPECT_EQ(Global<std::optional<std::string>>("nobody"), std::nullopt);
    // nil counts as null and a live scene object does not; the two answers are joined into one
    // string.
    EXPECT_EQ(Global<std::string>("nullChecks"), "truefalse");
    // 258 is 0x0102, written low byte first as 02 01 00 00. The string follows as a length byte 02
    // and "hi", then true as 01: 4 + 3 + 1 = 8 bytes. The explicit 8 is needed because the zeros
    // would otherwise end the literal early.
    EXPECT_EQ(Global<std::string>("bytes"), std::string("\x02\x01\x00\x00\x02hi\x01", 8));
    EXPECT_TRUE(Global<bool>("base64"));
}

TEST_F(SubsystemBindingsTest, ToColorRefusesTextThatIsNotAColourWithAnError) {
    // Covers letters beyond F at six and at eight digits, lengths of seven and five, and a single
    // bad digit at the very end, with and without the leading #.
    for (const char* text : {"GGGGGG", "1234567", "#FFFFF", "zz112233", "#12345G"}) {
        SetGlobal("text", std::string(text));
        // pcall catches the error inside the script, so Run itself succeeds and the message
        // arrives in the global failure.
        ASSERT_EQ(Run("ok, failure = pcall(ColorUtil.ToColor, text)"), "") << text;
        ASSERT_FALSE(Global<bool>("ok")) << text;
        const std::string failure = Global<std::string>("failure");
        EXPECT_NE(failure.find("ColorUtil.ToColor: '" + std::string(text) + "' is not a colour"), std::string::npos)
            << failure;
    }
}

TEST_F(SubsystemBindingsTest, ScriptsUseTheResourceCatalogues) {
    // The mapping text mixes \r\n and \n line ends on purpose, so a stray \r left on a name would
    // show in the comparisons below. MapAssetPath hands its two output strings to the script as
    // extra results after the found flag.
    ASSERT_EQ(Run("bundleName = AssetBundleUtility.AssetBundlePathToAssetBundleName('Assets/AssetsPackage/UI Main.prefab')\n"
                  "escapes = AssetBundleUtility.IsNameInsideRoot('../outside')\n"
                  "packagePath = AssetBundleUtility.AssetsPathToPackagePath('Assets/AssetsPackage/ui/a.prefab')\n"
                  "platform = AssetBundleUtility.GetPlatformName(RuntimePlatform.Android)\n"
                  "rootIsPersistent = AssetBundleUtility.GetPersistentDataPath() ~= ''\n"
                  "local map = AssetsPathMapping()\n"
                  "map:Initialize('ui.assetbundle,ui/a.prefab\\r\\nui.assetbundle,ui/b.prefab\\nfx.assetbundle,fx/hit.prefab')\n"
                  "found, mappedBundle, mappedAsset = map:MapAssetPath('ui/b.prefab')\n"
                  "notFound, unknownBundle, unknownAsset = map:MapAssetPath('ui/none.prefab')\n"
                  "managerUnknown = select('#', AssetBundleManager.Instance:MapAssetPath('ui/none.prefab')) == 3 and\n"
                  "    select(2, AssetBundleManager.Instance:MapAssetPath('ui/none.prefab')) == nil\n"
                  "unknownHolder = map:GetAssetBundleName('nope')\n"
                  "uiAssets = map:GetAllAssetNames('ui.assetbundle')\n"
                  "fxBundle = map:GetAssetBundleName('fx/hit.prefab')\n"
                  "local manifest = Manifest()\n"
                  "emptyManifest = not manifest.IsLoaded and manifest.Length == 0 and #manifest:GetAllAssetBundleNames() == 0\n"
                  "manifestName = manifest.AssetbundleName\n"
                  "noManifestBytes = manifest.manifestBytes == nil\n"
                  "local manager = AssetBundleManager.Instance\n"
                  "loaded = manager:IsAssetBundleLoaded('ui.assetbundle')\n"
                  "unmapped = manager:LoadAssetAsync('ui/none.prefab')\n"
                  "limit = AssetBundleManager.MAX_ASSETBUNDLE_CREATE_NUM"),
              "");
    // The package folder is cut off, the space removed, the letters lower-cased and the dot turned
    // into an underscore before the suffix is added: "UI Main.prefab" becomes "uimain_prefab" and
    // then the bundle name.
    EXPECT_EQ(Global<std::string>("bundleName"), "uimain_prefab.assetbundle");
    // A name that climbs out with ".." is not inside the root.
    EXPECT_FALSE(Global<bool>("escapes"));
    EXPECT_EQ(Global<std::string>("packagePath"), "ui/a.prefab");
    EXPECT_EQ(Global<std::string>("platform"), "Android");
    EXPECT_TRUE(Global<bool>("rootIsPersistent"));
    EXPECT_TRUE(Global<bool>("found"));
    EXPECT_EQ(Global<std::string>("mappedBundle"), "ui.assetbundle");
    EXPECT_EQ(Global<std::string>("mappedAsset"), "ui/b.prefab");
    EXPECT_FALSE(Global<bool>("notFound"));
    // Null strings are nil, never "" (which a script's `if name then` would take as found).
    EXPECT_EQ(Global<std::optional<std::string>>("unknownBundle"), std::nullopt);
    EXPECT_EQ(Global<std::optional<std::string>>("unknownAsset"), std::nullopt);
    // An unknown path still gives three results, the last two nil. select('#') counts trailing
    // nils, which a plain assignment could not tell from missing results.
    EXPECT_TRUE(Global<bool>("managerUnknown"));
    EXPECT_EQ(Global<std::optional<std::string>>("unknownHolder"), std::nullopt);
    EXPECT_TRUE(Global<bool>("noManifestBytes"));
    // Assets come back in the order of the mapping text, here the two lines that name this bundle.
    EXPECT_EQ(Global<std::vector<std::string>>("uiAssets"), (std::vector<std::string>{"ui/a.prefab", "ui/b.prefab"}));
    EXPECT_EQ(Global<std::string>("fxBundle"), "fx.assetbundle");
    // A fresh manifest answers its queries with empty results instead of failing, and already
    // carries its bundle name.
    EXPECT_TRUE(Global<bool>("emptyManifest"));
    EXPECT_EQ(Global<std::string>("manifestName"), "AssetBundles");
    EXPECT_FALSE(Global<bool>("loaded"));
    // A path the mapping does not know gives a nil loader, so scripts have to test the result
    // before they use it.
    EXPECT_EQ(Global<std::optional<std::string>>("unmapped"), std::nullopt);
    EXPECT_EQ(Global<int>("limit"), 5);
}

// Script routines run on coroutine threads of their own: objects must cross on the routine's stack.
TEST_F(SubsystemBindingsTest, ObjectsCrossInsideScriptRoutines) {
    // The bare yield puts the rest of the routine off until a later frame, so the objects are made
    // after Run has returned, while the engine is resuming the routine.
    ASSERT_EQ(Run("StartRoutine(function()\n"
                  "  coroutine.yield()\n"
                  "  local made = SceneObject.New('made in a routine')\n"
                  "  local map = AssetsPathMapping()\n"
                  "  map:Initialize('fx.assetbundle,fx/hit.prefab')\n"
                  "  result = made.name .. ' ' .. map:GetAssetBundleName('fx/hit.prefab')\n"
                  "end)"),
              "");
    StepFrames(2);
    EXPECT_EQ(Global<std::optional<std::string>>("result"), "made in a routine fx.assetbundle") << reported_;
}

// A script writes an installed file, requests it through the manager's queue and waits for it in a routine.
TEST_F(SubsystemBindingsTest, ScriptsWaitForResourceRequests) {
    // The engine is reset onto paths in the temporary folder before the script runs, so the file
    // is written and requested there and nothing outside is touched.
    test::TempDir folder;
    eng::EngineSettings settings;
    settings.dataPath = folder.File("data");
    settings.persistentDataPath = folder.File("persistent");
    ResetEngine(settings);
    ASSERT_EQ(Run("GameUtility.SafeWriteAllText(AssetBundleUtility.GetStreamingAssetsDataPath('hello.txt'), 'hi there')\n"
                  "local manager = AssetBundleManager.Instance\n"
                  "local request = manager:RequestAssetFileAsync('hello.txt', true)\n"
                  "queued = #manager.QueuedRequests + #manager.InFlightRequests\n"
                  "StartRoutine(function()\n"
                  "  coroutine.yield(Wait.Until(function() return request.isDone end))\n"
                  "  text = request.text; failure = request.error; progress = request.progress\n"
                  "  request:Dispose()\n"
                  "end)"),
              "");
    // No frame has been stepped yet. The request may sit in either list, so the script adds both
    // lengths and the sum has to be 1.
    EXPECT_EQ(Global<int>("queued"), 1);
    // The routine sets text, failure and progress in one go without yielding between them, so once
    // text is there the other two are final. It copies them before Dispose, after which the
    // request should not be read.
    ASSERT_TRUE(StepUntil([&] { return Global<std::optional<std::string>>("text").has_value(); })) << reported_;
    EXPECT_EQ(Global<std::string>("text"), "hi there");
    EXPECT_EQ(Global<std::optional<std::string>>("failure"), std::nullopt);
    EXPECT_FLOAT_EQ(Global<float>("progress"), 1.0f);
    EXPECT_EQ(reported_, "");
}

TEST_F(SubsystemBindingsTest, ScriptsUseStreamsPoolsAndSignatures) {
    // Init supplies the key that goes into each signature, so it must come before the signing on
    // both sides. No request is sent in this test.
    GameHttpTool::Init("http://127.0.0.1:1", "KeyForTheBindingTest");
    HttpParam native;
    native.Set("level", 3);
    native.Set("name", "ann");
    ASSERT_EQ(Run("local pooled = StreamBufferPool.GetBuffer(4)\n"
                  "pooledSize = #pooled\n"
                  "StreamBufferPool.RecycleBuffer('\\1\\2\\3')\n"
                  "afterRecycle = StreamBufferPool.PooledBufferCount()\n"
                  "local stream = StreamBufferPool.GetStream(8, false, true)\n"
                  "streamSize = stream.size; readable = stream.CanRead and not stream.CanWrite\n"
                  "stream.Position = 4; position = stream.Position\n"
                  "zero = stream:ReadInt32()\n"
                  "local fields = HttpParam(); fields:Set('name', 'ann'); fields:Set('level', 3)\n"
                  "objectSign = GameHttpTool.CalcSign(fields)\n"
                  "tableSign = GameHttpTool.CalcSign({ name = 'ann', level = 3 })\n"
                  "codes = ESocketError.NORMAL .. ',' .. ESocketError.ERROR_5 .. ',' .. SOCKSTAT.CONNECTED .. ','\n"
                  "  .. LoggerHelper.LOG_TYPE.LOG_ERR"),
              "");
    EXPECT_EQ(Global<int>("pooledSize"), 4);
    // The pool is static and may hold buffers from other work, so the script's count is compared
    // with the native count, not with a fixed number.
    EXPECT_EQ(Global<int>("afterRecycle"), static_cast<int>(StreamBufferPool::PooledBufferCount()));
    EXPECT_EQ(Global<int>("streamSize"), 8);
    EXPECT_TRUE(Global<bool>("readable"));
    EXPECT_EQ(Global<int>("position"), 4);
    // Four bytes are read from position 4 of an 8-byte stream, exactly up to its end; they are
    // zero because nothing has been written.
    EXPECT_EQ(Global<int>("zero"), 0);
    // Signing sorts the fields, so insertion order (object) and key order (table) sign alike.
    EXPECT_EQ(Global<std::string>("objectSign"), GameHttpTool::CalcSign(native));
    EXPECT_EQ(Global<std::string>("tableSign"), GameHttpTool::CalcSign(native));
    // Enum members reach scripts as plain numbers, which is why they can be joined with the ..
    // operator.
    EXPECT_EQ(Global<std::string>("codes"), "0,-5,2,1");
    // A native refusal comes back as the chunk's error message, so these two calls are expected to
    // fail and are searched for the operation's name. The second asks for 5 bytes of a 4-byte
    // buffer.
    EXPECT_NE(Run("StreamBufferPool.GetBuffer(0)").find("StreamBufferPool.GetBuffer: expectedSize must > 0!"),
              std::string::npos);
    EXPECT_NE(Run("StreamBuffer(4, false, true):ReadBytes(5)").find("StreamBuffer.ReadBytes"), std::string::npos);
}

// A patch of one operation per group replaces it for native callers too, gets the object first for
// instance operations, and is gone again after Patch.Remove.
TEST_F(SubsystemBindingsTest, PatchesReplaceOperationsForNativeCallersUntilRemoved) {
    // These objects are made in C++ and unknown to the script until a patched call passes them in
    // as self.
    AssetsPathMapping mapping;
    mapping.Initialize("ui.assetbundle,ui/a.prefab");
    StreamBuffer buffer(8, false, true);
    auto& runner = Spawn("runner").AddComponent<CoroutineRunner>();
    bool calledBack = false;
    ASSERT_EQ(Run("Patch.Install('CoroutineRunner', 'YieldAndCallback', function(runner)\n"
                  "  patchedOn = runner.sceneObject.name; return 77\n"
                  "end)\n"
                  "Patch.Install('GameUtility', 'GetFileExtension', function(path) return '.patched:' .. path end)\n"
                  "Patch.Install('ColorUtil', 'TryParseHtmlString', function(text) return Color(0, 0, 1, 1) end)\n"
                  "Patch.Install('AssetsPathMapping', 'GetAssetBundleName', function(self, asset)\n"
                  "  return 'patched_' .. self.AssetbundleName .. '_' .. asset\n"
                  "end)\n"
                  "Patch.Install('StreamBuffer', 'ReadInt32', function(self) return self.size * 100 end)"),
              "");
    // From here on the calls are native, yet the Lua bodies answer them.
    EXPECT_EQ(GameUtility::GetFileExtension("a/b.txt"), ".patched:a/b.txt");
    EXPECT_EQ(ColorUtil::TryParseHtmlString("red"), (eng::Color{0, 0, 1, 1}));
    // The patch reads a property of the object it was given: "patched_", the mapping's own bundle
    // name, "_" and the asset are joined.
    EXPECT_EQ(mapping.GetAssetBundleName("ui/a.prefab"), "patched_assetsmap_bytes.assetbundle_ui/a.prefab");
    // The patch returns size * 100, so 8 gives 800. The real read would give 0 and move the
    // position to 4, as the checks after the removal show.
    EXPECT_EQ(buffer.ReadInt32(), 800);
    EXPECT_EQ(buffer.Position(), 0) << "the body must not run under a patch";
    // The patch returns 77 without starting the wait or keeping the callback, so calledBack must
    // stay false however many frames pass.
    EXPECT_EQ(runner.YieldAndCallback(nullptr, [&] { calledBack = true; }), 77u);
    StepFrames(2);
    EXPECT_FALSE(calledBack);
    EXPECT_EQ(Global<std::string>("patchedOn"), "runner");

    // Three patches are removed by name. IsInstalled is asked before RemoveAll, so it must still
    // find the ColorUtil patch; RemoveAll then clears that one and the CoroutineRunner one.
    ASSERT_EQ(Run("Patch.Remove('GameUtility', 'GetFileExtension')\n"
                  "Patch.Remove('AssetsPathMapping', 'GetAssetBundleName')\n"
                  "Patch.Remove('StreamBuffer', 'ReadInt32')\n"
                  "stillColor = Patch.IsInstalled('ColorUtil', 'TryParseHtmlString')\n"
                  "Patch.RemoveAll()"),
              "");
    EXPECT_TRUE(Global<bool>("stillColor"));
    EXPECT_EQ(GameUtility::GetFileExtension("a/b.txt"), ".txt");
    EXPECT_EQ(ColorUtil::TryParseHtmlString("red"), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(mapping.GetAssetBundleName("ui/a.prefab"), "ui.assetbundle");
    EXPECT_EQ(buffer.ReadInt32(), 0);
    EXPECT_EQ(buffer.Position(), 4);
    // With the real body back, the same two frames are enough for the callback, which shows that
    // the earlier wait was long enough to have caught it.
    runner.YieldAndCallback(nullptr, [&] { calledBack = true; });
    StepFrames(2);
    EXPECT_TRUE(calledBack);
    EXPECT_EQ(reported_, "");
}

// The manager's operations that build on others call them as the patchable operations they are, so what
// loading and unloading decide follows a script's patch of the count or of the loaded test.
TEST_F(SubsystemBindingsTest, ManagerOperationsSeeThePatchesOfTheOperationsTheyBuildOn) {
    // The bundle was never loaded or counted, so the results below can come only from the patched
    // answers.
    AssetBundleManager& manager = AssetBundleManager::Instance();
    ASSERT_EQ(Run("Patch.Install('AssetBundleManager', 'GetReferenceCount', function(self, name) return 3 end)\n"
                  "Patch.Install('AssetBundleManager', 'IsAssetBundleLoaded', function(self, name) return true end)"),
              "");
    // The patched count of 3 is lowered by one, and the result 2 is also stored natively, where
    // the last check finds it.
    EXPECT_EQ(manager.DecreaseReferenceCount("x.assetbundle"), 2) << "counted down from the patched count";
    EXPECT_FALSE(manager.UnloadUnusedAssetBundle("x.assetbundle", false, false)) << "referenced, by the patch";
    EXPECT_FALSE(manager.UnloadAssetBundle("x.assetbundle", true, false, false));
    // A bundle that counts as loaded is not created again, so the call returns false and nothing
    // enters the request queue.
    EXPECT_FALSE(manager.CreateAssetBundleAsync("x.assetbundle")) << "loaded, by the patch";
    EXPECT_TRUE(manager.QueuedRequests().empty());

    ASSERT_EQ(Run("Patch.RemoveAll()"), "");
    EXPECT_EQ(manager.GetReferenceCount("x.assetbundle"), 2) << "the count stored by the patched count-down";
    EXPECT_EQ(reported_, "");
}

// A waiting bundle loader sees what the cache holds at each step (a bundle that came and went is still
// awaited), and asks a patched loaded test for every name it still waits for, from the step after the patch.
TEST_F(SubsystemBindingsTest, WaitingBundleLoadersFollowTheCacheAndAPatchedLoadedTest) {
    AssetBundleManager& manager = AssetBundleManager::Instance();
    AssetBundleAsyncLoader* loader = AssetBundleAsyncLoader::Get();
    // The loader waits for the bundle itself and for both dependencies, three names in all.
    loader->Init("x.assetbundle", {"dep.assetbundle", "other.assetbundle"});
    // A null bundle is enough here: what counts as loaded is an entry under the name, not its
    // content.
    manager.AddAssetBundleCache("dep.assetbundle", nullptr);
    manager.AddAssetBundleCache("other.assetbundle", nullptr);
    manager.RemoveAssetBundleCache("other.assetbundle");
    loader->Update();
    // dep is cached at the time of the step and leaves the list. other was added and removed
    // before the step, so the loader never saw it.
    EXPECT_EQ(loader->waitingList, (std::vector<std::string>{"x.assetbundle", "other.assetbundle"}));

    ASSERT_EQ(Run("asked = {}\n"
                  "Patch.Install('AssetBundleManager', 'IsAssetBundleLoaded', function(self, name)\n"
                  "  asked[#asked + 1] = name; return name == 'other.assetbundle'\n"
                  "end)"),
              "");
    loader->Update();
    // The list is walked from its end, so other is asked before x. The patch says yes to other
    // alone, which leaves x waiting.
    EXPECT_EQ(Global<std::vector<std::string>>("asked"),
              (std::vector<std::string>{"other.assetbundle", "x.assetbundle"}));
    EXPECT_EQ(loader->waitingList, (std::vector<std::string>{"x.assetbundle"}));
    ASSERT_EQ(Run("Patch.RemoveAll()"), "");
    // A manager made after the one the loader started with is asked itself.
    const eng::ObjectId first = manager.Id();
    // The manager reference must not be used after this, so its id was taken beforehand. The frame
    // that follows lets the destruction finish before Instance() is asked for a new manager.
    manager.DestroySelf();
    StepFrames(1);
    AssetBundleManager& next = AssetBundleManager::Instance();
    ASSERT_NE(next.Id(), first);
    loader->Update();
    // The new manager has no entry for x, so the loader goes on waiting instead of finishing or
    // failing.
    EXPECT_EQ(loader->waitingList, (std::vector<std::string>{"x.assetbundle"}));
    next.AddAssetBundleCache("x.assetbundle", nullptr);
    loader->Update();
    EXPECT_TRUE(loader->waitingList.empty());
    // An empty waiting list is what completes the loader; it is disposed only after that.
    EXPECT_TRUE(loader->IsDone());
    loader->Dispose();
    EXPECT_EQ(reported_, "");
}

// The network's pools and buffers are also used by its worker threads, which must never enter the
// scripts' Lua state: there the body runs, whatever is installed.
TEST_F(SubsystemBindingsTest, PatchesRunOnlyOnTheThreadThatInstalledThem) {
    // 12345 is a count the pool would not reach by itself, so seeing it means that the Lua body
    // ran.
    ASSERT_EQ(Run("Patch.Install('StreamBufferPool', 'PooledStreamCount', function() return 12345 end)"), "");
    std::size_t onWorker = 0;
    std::thread worker([&onWorker] { onWorker = StreamBufferPool::PooledStreamCount(); });
    // Joining first makes onWorker safe to read here and keeps the two calls from overlapping.
    worker.join();
    EXPECT_NE(onWorker, 12345u);
    EXPECT_EQ(StreamBufferPool::PooledStreamCount(), 12345u);
}

// The server outlives the engine, whose web client keeps its connection open until it ends.
class HttpBindingsTest : public SubsystemBindingsTest {
protected:
    // Belongs to this fixture alone, so the other binding tests run without a server.
    test::HttpTestServer server;
};

TEST_F(HttpBindingsTest, CallbacksReachTheScriptsOnceWithTheResult) {
    // The route is added before Start, and the address is asked for after it. The reply repeats
    // the body, so the script's callback shows what was really sent.
    server.Routes().Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
        server.Record(request);
        response.set_content("got:" + request.body, "text/plain");
    });
    server.Start();
    SetGlobal("url", server.Url("/echo"));
    ASSERT_EQ(Run("calls = 0\n"
                  "handle = HttpSender.instance:Post(url, { b = 'two', a = 1 }, function(status, content)\n"
                  "  calls = calls + 1; gotStatus = status; gotContent = content\n"
                  "end)\n"
                  "id = handle.ID; body = handle.Body\n"
                  "running = #HttpSender.instance._handles"),
              "");
    EXPECT_EQ(Global<int>("id"), 1);
    // The Lua table has no fixed key order; the fields are sorted by name, which makes the body
    // predictable.
    EXPECT_EQ(Global<std::string>("body"), "a=1&b=two");
    // No frame has been stepped since the post, so its handle is still listed as running.
    EXPECT_EQ(Global<int>("running"), 1);
    ASSERT_TRUE(StepUntil([&] { return Global<int>("calls") > 0; }));
    // Extra frames after the first callback give a second one the chance to show up.
    StepFrames(3);
    EXPECT_EQ(Global<int>("calls"), 1);
    // Success is reported to the script as status 0, not as the HTTP status code.
    EXPECT_EQ(Global<int>("gotStatus"), 0);
    EXPECT_EQ(Global<std::string>("gotContent"), "got:a=1&b=two");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].body, "a=1&b=two");
}

TEST_F(SubsystemBindingsTest, TcpHandlersReachTheScriptsOnTheMainThread) {
    test::TcpTestPeer peer;
    // SetGlobal makes strings only, so the port is pushed directly as a number.
    lua_pushinteger(env_.State(), peer.Port());
    lua_setglobal(env_.State(), "port");
    // The handlers only append to script tables, so the order of events can be checked after the
    // connection has closed. All three are set before Connect, so that no event can be missed.
    ASSERT_EQ(Run("events = {}; packets = {}\n"
                  "net = BraskTcpNetwork(1024, 4096)\n"
                  "net.OnConnect = function(sender, result, msg)\n"
                  "  events[#events + 1] = 'connect ' .. result .. ' ' .. msg .. ' ' .. tostring(sender:IsConnect())\n"
                  "end\n"
                  "net.OnClosed = function(sender, result, msg) events[#events + 1] = 'closed ' .. result .. ' ' .. msg end\n"
                  "net.ReceivePkgHandle = function(bytes) packets[#packets + 1] = bytes end\n"
                  "net:SetHostPort('127.0.0.1', port)\n"
                  "net:Connect()"),
              "");
    ASSERT_TRUE(peer.Accept());
    // The scripts call the connection's per-frame step themselves.
    const auto step = [this](const std::string& condition) {
        // Each attempt updates the network and then evaluates the condition in Lua. If the chunk
        // fails, its message is not empty and the step counts as not done, so the wait fails
        // instead of reading an old value of done.
        return StepUntil([&] { return Run("net:UpdateNetwork(); done = " + condition) == "" && Global<bool>("done"); });
    };
    ASSERT_TRUE(step("#events == 1"));
    // The text has a zero byte in the middle: 5 + 1 + 5 = 11. The script must receive all 11
    // bytes, without the frame the peer put around them.
    peer.Send(test::TcpTestPeer::Frame(std::string("hello\0world", 11)));
    ASSERT_TRUE(step("#packets == 1"));
    const auto frame = test::TcpTestPeer::Frame("ping");
    SetGlobal("frame", std::string(frame.begin(), frame.end()));
    // SendMessage sends the bytes as given: the script passes a finished frame and the peer reads
    // exactly that frame.
    ASSERT_EQ(Run("net:SendMessage(frame)"), "");
    EXPECT_EQ(peer.Read(frame.size()), frame);
    ASSERT_EQ(Run("net:Close()"), "");
    // Close is reported through the handler during a later update, so the network has to be
    // stepped further after the call.
    ASSERT_TRUE(step("#events >= 2"));
    StepFrames(2);
    // One more update after two spare frames picks up late events before the list is joined with
    // "|".
    ASSERT_EQ(Run("net:UpdateNetwork(); all = table.concat(events, '|'); packet = packets[1]"), "");
    const std::string all = Global<std::string>("all");
    // rfind with position 0 tests for a prefix: the connect event must come first, and the sender
    // must already count as connected inside its handler. The final "|" shows that another event
    // followed.
    EXPECT_EQ(all.rfind("connect 0 Connect successfully true|", 0), 0u) << all;
    EXPECT_NE(all.find("|closed -5 Disconnected!"), std::string::npos) << all;
    EXPECT_EQ(Global<std::string>("packet"), std::string("hello\0world", 11));
    EXPECT_EQ(reported_, "");
}

// A call that fits none of an operation's parameter lists names the class and the operation.
TEST_F(SubsystemBindingsTest, WrongCallsAreRefusedNamingClassAndOperation) {
    // Each fragment is the part of the message that must appear. Most calls fail while the
    // arguments are matched, on a wrong type or a wrong number of them. The CalcSign case fails on
    // a field inside the table, and BraskTcpNetwork(0, 1) has fitting types but is refused for its
    // values, so these two messages read differently.
    const struct {
        const char* call;
        const char* named;
    } cases[] = {
        {"GameUtility.SafeReadAllText(42)", "GameUtility.SafeReadAllText: no parameter list takes (number); it takes (string)"},
        {"ColorUtil.ToColor()", "ColorUtil.ToColor: no parameter list takes ()"},
        {"AssetsPathMapping():GetAssetBundleName(true)", "AssetsPathMapping.GetAssetBundleName: no parameter list"},
        {"AssetBundleManager.Instance:UnloadUnusedAssetBundle('x')", "AssetBundleManager.UnloadUnusedAssetBundle:"},
        {"HttpSender.instance:Post(1, nil, nil)", "HttpSender.Post: no parameter list"},
        {"GameHttpTool.CalcSign({ a = {} })", "HttpParam: field 'a' is table"},
        {"BraskTcpNetwork('big', 1)", "BraskTcpNetwork.New: no parameter list takes (string, number)"},
        {"BraskTcpNetwork(0, 1)", "both sizes must be positive"},
    };
    for (const auto& c : cases) {
        // The second Run is evaluated only when the check fails, to print the message that was
        // really given.
        EXPECT_NE(Run(c.call).find(c.named), std::string::npos) << c.call << " gave: " << Run(c.call);
    }
}

}  // namespace
}  // namespace thimbra
