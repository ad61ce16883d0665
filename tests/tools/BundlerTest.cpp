// The bundler's output read back by the resource system, and its refusals of broken content.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/ui/UiComponents.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/BaseAssetAsyncLoader.h"
#include "src/assetbundles/BaseAssetBundleAsyncLoader.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "src/base/GameUtility.h"
#include "src/base/Xxtea.h"
#include "tests/src/assetbundles/ResourceWorld.h"
#include "tools/bundler/BundleBuilder.h"

namespace thimbra {
namespace {

namespace fs = std::filesystem;
using bundler::BundleBuilder;
using bundler::BundlerSettings;
using bundler::BundleRules;
using bundler::ContentProject;

// Falls back to the working directory when THIMBRA_SOURCE_DIR is unset, so without that variable
// the tests have to run from the source root.
fs::path DemoProject() {
    const char* source = std::getenv("THIMBRA_SOURCE_DIR");
    return fs::path(source ? source : ".") / "content/demo";
}

// Starts from empty settings, so a script key in the environment takes precedence over the one in
// the demo's settings file. A failed Complete is recorded as a test failure, but the partly filled
// settings are still returned.
BundlerSettings DemoSettings() {
    BundlerSettings settings;
    std::string error;
    EXPECT_TRUE(settings.Complete((DemoProject() / "build_settings.json").string(), error)) << error;
    return settings;
}

// Builds the demo project into `output` (with the update overlay for a server folder).
bool BuildDemo(const fs::path& output, bool server, std::string& error) {
    const BundlerSettings settings = DemoSettings();
    const auto rules = BundleRules::LoadFile((DemoProject() / "bundle_rules.json").string(), error);
    // LoadFile has already put the reason into `error`, which the caller prints with its failed
    // assertion.
    if (!rules) return false;
    // The `server` flag decides three things together: whether the update folder is laid over the
    // content, which resource version is stamped, and whether Build adds the size table.
    const auto project = ContentProject::Scan(DemoProject(), server ? DemoProject() / "update" : fs::path(), *rules,
                                              settings.scriptKey, error);
    // The && keeps Build from dereferencing an empty project and leaves the scan's error as it
    // was.
    return project && BundleBuilder::Build(*project, settings, server ? settings.serverResVersion : settings.resVersion,
                                           output, server, error);
}

// Runs the real bundler into the world's installed root and then reads the result through the
// runtime's manager, so each test covers the writing and the reading side at once.
class DemoContentTest : public test::ResourceWorld {
protected:
    // The root must be complete before the manager initialises over it. A fatal failure here keeps
    // the test body from running, so tests can take a loaded manifest for granted.
    void SetUp() override {
        // The demo's screens carry UI widgets.
        eng::RegisterUiComponents();
        std::string error;
        ASSERT_TRUE(BuildDemo(InstalledRoot(), false, error)) << error;
        ASSERT_TRUE(Run(manager.Initialize()));
        // The message is evaluated only when the assertion fails, so Errors()[0] is never read
        // from an empty list.
        ASSERT_TRUE(Errors().empty()) << Errors()[0];
    }
    // Steps the world until the loader is done and hands back the asset as a T. The result is null
    // when no loader was created or when the asset has another type, so callers assert on it
    // before use.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        BaseAssetAsyncLoader* loader = manager.LoadAssetAsync(path);
        EXPECT_NE(loader, nullptr) << path;
        if (!loader) return nullptr;
        EXPECT_TRUE(StepUntil([&] { return loader->IsDone(); }));
        // The cast pointer shares ownership of the asset, so it stays usable after the loader is
        // disposed below. The loader must not be touched after that.
        auto asset = std::dynamic_pointer_cast<T>(loader->asset);
        loader->Dispose();
        return asset;
    }

    AssetBundleManager& manager = AssetBundleManager::Instance();
};

TEST_F(DemoContentTest, TheInstalledRootHasTheFilesOfTheLayout) {
    // The names show the naming rule at work: a folder rule such as "Lua" gives "lua.assetbundle",
    // and a file rule turns its dot into an underscore, so "ui_launch.prefab" gives
    // "ui_launch_prefab.assetbundle".
    for (const char* file : {"AssetBundles", "assetsmap_bytes.assetbundle", "lua.assetbundle",
                             "ui/prefabs/view/ui_launch_prefab.assetbundle",
                             "ui/prefabs/common/ui_notice_tip_prefab.assetbundle", "common/textures.assetbundle"}) {
        EXPECT_TRUE(fs::is_regular_file(InstalledRoot() + "/" + file)) << file;
    }
    // The comparison is exact because the bundler writes these values without a line end.
    EXPECT_EQ(GameUtility::SafeReadAllText(InstalledRoot() + "/app_version.bytes"), "1.0.0");
    EXPECT_EQ(GameUtility::SafeReadAllText(InstalledRoot() + "/res_version.bytes"), "1.0.0");
    EXPECT_EQ(GameUtility::SafeReadAllText(InstalledRoot() + "/channel_name.bytes"), "Test");
    // The fixture builds with `server` false, and only a server folder gets the size table.
    EXPECT_FALSE(fs::exists(InstalledRoot() + "/assetbundls_size.bytes"));
}

TEST_F(DemoContentTest, TemplatesLoadByPackagePath) {
    auto launch = Load<eng::TemplateAsset>("ui/prefabs/view/ui_launch.prefab");
    ASSERT_TRUE(launch);
    eng::SceneObject* instance = launch->Instantiate();
    ASSERT_NE(instance, nullptr);
    // Finding children by path proves that the hierarchy survived bundling, not just the root
    // object.
    EXPECT_NE(instance->GetTransform().Find("content/m_loading_desc"), nullptr);
    EXPECT_NE(instance->GetTransform().Find("content/slider_bar"), nullptr);
    auto notice = Load<eng::TemplateAsset>("ui/prefabs/common/ui_notice_tip.prefab");
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->Instantiate()->GetTransform().Find("ContentRoot/ButtonTwo/Button/m_text"), nullptr);
    // Together with the check below, this separates the two lifetimes: the bundle is gone while
    // the asset taken from it is still cached.
    EXPECT_FALSE(manager.IsAssetBundleLoaded("ui/prefabs/view/ui_launch_prefab.assetbundle"))
        << "a leaf bundle is unloaded after its load";
    EXPECT_TRUE(manager.IsAssetLoaded("ui/prefabs/view/ui_launch.prefab"));
}

TEST_F(DemoContentTest, MaterialsLoadWithTheirTextureBundles) {
    // No asset has been requested yet in this test, so the residency seen here was settled during
    // the manager's initialisation.
    EXPECT_TRUE(manager.IsAssetBundleResident("common/textures.assetbundle")) << "used by two material bundles";
    EXPECT_FALSE(manager.IsAssetBundleResident("battle/materials.assetbundle"));
    // The whole vector is compared, so an additional dependency or a different order fails as
    // well.
    EXPECT_EQ(manager.curManifest().GetDirectDependencies("battle/materials.assetbundle"),
              (std::vector<std::string>{"battle/textures.assetbundle", "common/textures.assetbundle"}));
    auto ground = Load<eng::MaterialAsset>("battle/materials/ground.mat");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->ShaderName(), "Thimbra/Ground");
    // The loader for the material is already disposed, so what is still loaded now is held by
    // residency and not by a pending load.
    EXPECT_TRUE(manager.IsAssetBundleLoaded("common/textures.assetbundle")) << "the shared dependency stays";
    EXPECT_TRUE(manager.IsAssetBundleLoaded("battle/textures.assetbundle"))
        << "every bundle another depends on is resident, even with a single user";
    EXPECT_FALSE(manager.IsAssetBundleLoaded("battle/materials.assetbundle"));
    auto white = Load<eng::TextureAsset>("common/textures/white.png");
    ASSERT_TRUE(white);
    EXPECT_EQ(white->Width(), 4);
    // The size alone could be right with damaged image data, so a pixel byte is checked too.
    EXPECT_EQ(white->Pixels()[0], 255);
}

TEST_F(DemoContentTest, ScriptsAreEncryptedWithTheScriptKey) {
    // Has to come before the load: a bundle that is not resident would be unloaded once its loader
    // is done, as the template test shows, and the check after Dispose would fail.
    manager.SetAssetBundleResident("lua.assetbundle", true);
    BaseAssetBundleAsyncLoader* loader = manager.LoadAssetBundleAsync("lua.assetbundle");
    ASSERT_TRUE(StepUntil([&] { return loader->IsDone(); }));
    loader->Dispose();
    EXPECT_TRUE(manager.IsAssetBundleLoaded("lua.assetbundle"));
    for (const char* module : {"Common/Main", "GameMain", "Hotfix/HotfixMain"}) {
        // Scripts are cached under their name with ".bytes" added, while the source file read
        // below ends in plain ".lua".
        const std::string path = std::string("Lua/") + module + ".lua.bytes";
        auto script = std::dynamic_pointer_cast<eng::TextAsset>(manager.GetAssetCache(path));
        ASSERT_TRUE(script) << path;
        const auto source = GameUtility::SafeReadAllBytes(
            (DemoProject() / "Assets/AssetsPackage/Lua" / (std::string(module) + ".lua")).string());
        // The first check shows that the stored bytes are not the plain source, the second that
        // decrypting gives the source back exactly. DemoSettings finds the same key here as during
        // the build, since both calls read the same environment and file.
        EXPECT_NE(script->Bytes(), *source);
        EXPECT_EQ(Xxtea::Decrypt(script->Bytes(), DemoSettings().scriptKey), source) << path;
    }
}

TEST_F(DemoContentTest, TheServerFolderDiffersInTheChangedBundlesOnly) {
    // A folder of its own keeps the server build apart from the installed root that the manager is
    // using.
    const fs::path server = dir.Path() / "server/AssetBundles";
    std::string error;
    ASSERT_TRUE(BuildDemo(server, true, error)) << error;
    EXPECT_EQ(GameUtility::SafeReadAllText((server / "res_version.bytes").string()), "1.0.1");
    const auto sizes = GameUtility::SafeReadAllLines((server / "assetbundls_size.bytes").string());
    ASSERT_TRUE(sizes);
    // The table and the manifest both cover the content bundles plus the map bundle, and neither
    // counts the manifest bundle itself. The installed manifest can be used for the count because
    // the overlay adds and removes no bundle.
    EXPECT_EQ(sizes->size(), manager.curManifest().Length());
    // Sizes are whole kilobytes, rounded up.
    const std::string luaSize = "lua.assetbundle," + std::to_string((fs::file_size(server / "lua.assetbundle") + 1023) / 1024);
    EXPECT_NE(std::find(sizes->begin(), sizes->end(), luaSize), sizes->end()) << luaSize;

    ResourceWebRequester* request = manager.DownloadWebResourceAsync("file://" + (server / "AssetBundles").string());
    ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }));
    // The bytes are copied into a string of their own, so the request can be disposed before the
    // bundle is checked and read.
    auto bundle = eng::AssetBundle::LoadFromMemory(std::string(*request->bytes()), "AssetBundles", &error);
    request->Dispose();
    ASSERT_TRUE(bundle) << error;
    Manifest serverManifest;
    // The map bundle is not among the expected differences: it holds only bundle names and asset
    // paths, which are the same in both builds.
    serverManifest.LoadFromAssetbundle(bundle.get());
    // The update overlay changes one script and one template.
    EXPECT_EQ(manager.curManifest().CompareTo(serverManifest),
              (std::vector<std::string>{"battle/prefabs.assetbundle", "lua.assetbundle"}));
}

TEST(BundlerOutputTest, TheSameContentGivesTheSameBytes) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(BuildDemo(dir.Path() / "one", false, error)) << error;
    ASSERT_TRUE(BuildDemo(dir.Path() / "two", false, error)) << error;
    // The manifest bundle is made from the content hash of each bundle, so comparing it also
    // covers the bundles that are not read here.
    for (const char* file : {"AssetBundles", "lua.assetbundle", "common/textures.assetbundle"}) {
        EXPECT_EQ(test::TempDir::Read((dir.Path() / "one" / file).string()),
                  test::TempDir::Read((dir.Path() / "two" / file).string()))
            << file;
    }
}

// Assembles small projects in a temporary folder and collects the bundler's error text. Files stay
// between Build calls of one test, so a broken file has to be removed before the next problem is
// tried.
class BrokenProjectTest : public ::testing::Test {
protected:
    // Runs parsing, scanning and building in order and returns the error of the first stage that
    // fails, or an empty string when all succeed. Tests can therefore search one string without
    // knowing which stage refused the content.
    std::string Build(const std::string& rulesJson) {
        std::string error;
        const auto rules = BundleRules::Parse(rulesJson, "rules.json", error);
        if (!rules) return error;
        // The key has the required form of nine letters and four digits, so it is not what makes a
        // build fail.
        const auto project = ContentProject::Scan(dir.Path(), {}, *rules, "abcdefghi1234", error);
        // Build takes only the application version and channel name from the demo settings. The
        // output goes beside the "Assets" folder, not into it.
        if (project && BundleBuilder::Build(*project, DemoSettings(), "1.0.0", dir.Path() / "out", false, error)) {
            return "";
        }
        return error;
    }
    // `packagePath` is written as the rules and material properties spell it, without the
    // "Assets/AssetsPackage/" prefix.
    void Add(const std::string& packagePath, const std::string& bytes) {
        dir.Write(std::string("Assets/AssetsPackage/") + packagePath, bytes);
    }
    test::TempDir dir;
};

TEST_F(BrokenProjectTest, EachProblemIsReportedWithItsFile) {
    Add("x/ok.txt", "fine");
    // The good build comes first, so each later error can be traced to the one thing changed after
    // it.
    EXPECT_EQ(Build(R"({"folders": ["x"]})"), "");
    // Naming a folder that does not exist is no error in itself; the build fails because
    // "x/ok.txt" is then covered by no rule.
    EXPECT_NE(Build(R"({"folders": ["y"]})").find("ok.txt: in no bundle"), std::string::npos);
    // Refused while the rules are parsed, by the name check on each listed path, before the
    // project is scanned.
    EXPECT_NE(Build(R"({"folders": ["../x"]})").find("contains"), std::string::npos);
    EXPECT_NE(Build(R"({"bundles": []})").find("unknown key 'bundles'"), std::string::npos);

    Add("x/bad.mat", R"({"properties": {}})");
    EXPECT_NE(Build(R"({"folders": ["x"]})").find("bad.mat: material"), std::string::npos);
    // If it stayed, the next build could stop at this material instead of the prefab under test.
    std::filesystem::remove(dir.Path() / "Assets/AssetsPackage/x/bad.mat");

    // 1e999 fits JSON's grammar but is too large for a double; it must be reported in the same way
    // as text that cannot be parsed.
    for (const char* broken : {"{not json", R"({"position": [0, 1e999, 10]})"}) {
        Add("x/broken.prefab", broken);
        EXPECT_NE(Build(R"({"folders": ["x"]})").find("broken.prefab: not valid JSON"), std::string::npos) << broken;
    }
    std::filesystem::remove(dir.Path() / "Assets/AssetsPackage/x/broken.prefab");

    Add("x/fake.png", "not an image");
    EXPECT_NE(Build(R"({"folders": ["x"]})").find("fake.png: not a readable image"), std::string::npos);
}

TEST_F(BrokenProjectTest, CyclicBundleDependenciesAreRefused) {
    // Both textures are copies of a real image, because an unreadable one would end the build with
    // a different error before the dependencies are examined.
    dir.Write("Assets/AssetsPackage/a/tex.png",
              test::TempDir::Read((DemoProject() / "Assets/AssetsPackage/common/textures/white.png").string()));
    dir.Write("Assets/AssetsPackage/b/tex.png",
              test::TempDir::Read((DemoProject() / "Assets/AssetsPackage/common/textures/white.png").string()));
    // The material in bundle "a" uses a texture in "b", and the one in "b" uses a texture in "a".
    // No asset refers back to itself; the cycle exists only between the bundles.
    Add("a/m.mat", R"({"shader": "s", "properties": {"_MainTex": "b/tex.png"}})");
    Add("b/m.mat", R"({"shader": "s", "properties": {"_MainTex": "a/tex.png"}})");
    EXPECT_NE(Build(R"({"folders": ["a", "b"]})").find("bundle dependencies"), std::string::npos);
}

TEST(BundlerCommandTest, HelpAndMissingSettings) {
    test::TempDir dir;
    const std::string exe = BUNDLER_EXE;
    const std::string help = dir.File("help.txt");
    // std::system hands the command to a shell, which carries out the redirection into the help
    // file.
    ASSERT_EQ(std::system((exe + " --help > " + help).c_str()), 0);
    EXPECT_NE(test::TempDir::Read(help).find("--server-out"), std::string::npos);

    dir.Write("project/Assets/AssetsPackage/x/a.txt", "a");
    // The variable is removed for this command, since a key set in the developer's shell would
    // satisfy the bundler and hide the error.
    const std::string command = "env -u THIMBRA_SCRIPT_KEY " + exe + " --project " + dir.File("project") + " --out " +
                                dir.File("out") + " 2> " + dir.File("err.txt");
    EXPECT_NE(std::system(command.c_str()), 0);
    // The script key is the first value Complete checks, so it is the one reported even if others
    // are missing too.
    EXPECT_NE(test::TempDir::Read(dir.File("err.txt")).find("no script key"), std::string::npos)
        << test::TempDir::Read(dir.File("err.txt"));
}

}  // namespace
}  // namespace thimbra
