/*
 * Checks two ways of feeding Lua scripts to the game: a folder of plain files, and encrypted text
 * assets placed in the bundle cache. The folder test maps asset paths to files and reads them
 * back. The bundle test fills the cache by hand, lets LuaManager take the script out and run it,
 * and counts the runs in a script global. The key has to be in the environment before the manager
 * loads anything.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/TextAsset.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/base/Xxtea.h"
#include "src/base/Logger.h"
#include "src/assetbundles/AssetBundleScriptSource.h"
#include "src/scripting/LuaManager.h"
#include "src/scripting/ScriptFolder.h"
#include "engine/script/Convert.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

TEST(ScriptFolderTest, ModulesMapToFilesInsideTheFolderOnly) {
    test::TempDir dir;
    dir.Write("Battle/Skill/Fire.lua", "return 1");
    dir.Write("secret.lua", "return 2");
    ScriptFolder folder(dir.Path() / "Battle");
    // The leading "Lua/" and the trailing ".bytes" drop away, so this path reads
    // Battle/Skill/Fire.lua, while the mapped name stays the full asset path.
    EXPECT_EQ(folder.MapAssetPath("Lua/Skill/Fire.lua.bytes"), "Lua/Skill/Fire.lua.bytes");
    EXPECT_EQ(folder.TakeCachedBytes("Lua/Skill/Fire.lua.bytes"), "return 1");
    EXPECT_EQ(folder.TakeCachedBytes("Lua/Skill/Fire.lua.bytes"), "return 1");  // read again: edits show
    // secret.lua exists one level above the folder, so the two ".." paths would find a real file
    // if they were followed. The second path leaves an absolute one once "Lua/" is gone; the last
    // two lack the prefix or the suffix.
    for (const char* outside : {"Lua/../secret.lua.bytes", "Lua//etc/passwd.bytes", "Lua/Skill/../../secret.lua.bytes",
                                "Other/Skill/Fire.lua.bytes", "Lua/Skill/Fire.lua"}) {
        EXPECT_EQ(folder.MapAssetPath(outside), std::nullopt) << outside;
        EXPECT_EQ(folder.TakeCachedBytes(outside), std::nullopt) << outside;
    }
}

class BundleScriptSourceTest : public test::World {
protected:
    void SetUp() override {
        Logger::ResetState();
        setenv(LuaManager::kScriptKeySetting, "Bundlekey4321", 1);
        UseBundleScripts();
    }
    void TearDown() override {
        unsetenv(LuaManager::kScriptKeySetting);
        World::TearDown();
    }
};

TEST_F(BundleScriptSourceTest, ScriptsComeEncryptedFromTheAssetCacheAndAreHandedOutOnce) {
    AssetBundleManager& resources = AssetBundleManager::Instance();
    resources.PathMapping().Initialize("lua.assetbundle,Lua/Common/Main.lua.bytes\n");
    std::optional<std::string> bundleName, mapped;
    ASSERT_TRUE(resources.MapAssetPath("Lua/Common/Main.lua.bytes", bundleName, mapped) && mapped);
    const std::string assetName = *mapped;
    // Encrypts with the key that SetUp put in the environment; a different one would leave the
    // manager with text it cannot run.
    const auto cacheScript = [&] {
        resources.AddAssetCache(assetName, std::make_shared<eng::TextAsset>(
                                               assetName, "bytes", Xxtea::Encrypt("loads = (loads or 0) + 1", "Bundlekey4321")));
    };
    cacheScript();

    LuaManager& manager = LuaManager::Instance();  // the bundle-backed source by default
    manager.OnInit();
    EXPECT_EQ(resources.GetAssetCache(assetName), nullptr);  // taken out of the cache
    // The cache is empty now, so this reload fails, logs its errors and leaves the counter alone.
    manager.ReloadScript(LuaManager::commonMainScriptName);
    ASSERT_EQ(Logger::ErrorList().size(), 2u);
    EXPECT_EQ(Logger::ErrorList()[0],
              "Load lua script failed : Lua/Common/Main.lua.bytes, You should preload lua assetbundle first!!!");
    cacheScript();
    manager.ReloadScript(LuaManager::commonMainScriptName);
    // OnInit ran the script once and the last reload ran it again, in the same Lua state; the
    // failed reload added nothing.
    EXPECT_EQ(test::ReadGlobal<int>(manager.GetLuaEnv()->State(), "loads"), 2);
}

}  // namespace
}  // namespace thimbra
