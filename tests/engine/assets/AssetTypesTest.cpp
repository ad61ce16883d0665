// Loaded bundles and the asset types made from their entries.

#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ManifestAsset.h"
#include "engine/assets/MaterialAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TextureAsset.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/assets/TestImages.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace eng {
namespace {

constexpr const char* kPrefab = R"({"name": "ui_launch", "children": [{"name": "content", "layer": 5}]})";
constexpr const char* kScene = R"({"scene": "Battle", "objects": [{"name": "BattleRoot"}, {"name": "Light"}]})";
constexpr const char* kMaterial = R"({"shader": "Thimbra/Character",
    "properties": {"_Color": [1, 0.5, 0], "_Cutoff": 0.25, "_MainTex": "textures/hero.png"},
    "passes": {"Outline": false}})";

class AssetBundleTest : public thimbra::test::World {
protected:
    // Serialises a bundle with at least one entry for each asset type the tests load. The writer
    // accepts the last two entries, but they cannot be decoded, so they fail only in LoadAsset. A
    // test expects GetAllAssetNames to give 8 names, so adding an entry here means changing that
    // count.
    static std::string BundleBytes() {
        BundleWriter writer;
        // The three leading bytes are a UTF-8 byte order mark, which Text() must leave out.
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/readme.txt", asset_type::kText, "\xEF\xBB\xBFhello"));
        // The length is given because the data starts with a NUL, where a plain C string would end
        // and leave nothing.
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/data.bytes", asset_type::kBytes, std::string("\0\1\2", 3)));
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/ui/ui_launch.prefab", asset_type::kTemplate, kPrefab));
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/scenes/battle.scene", asset_type::kScene, kScene));
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/hero.mat", asset_type::kMaterial, kMaterial));
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/hero.png", asset_type::kTexture,
                                    test::EncodePng(2, 1, {255, 0, 0, 255, 0, 0, 255, 128})));
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/bad.prefab", asset_type::kTemplate, R"({"name": 5})"));
        // 1e999 is beyond the range of a double, so the position has no finite value.
        EXPECT_TRUE(writer.AddEntry("Assets/AssetsPackage/far.prefab", asset_type::kTemplate, R"({"position": [0, 1e999, 10]})"));
        return writer.Serialize();
    }
    // Each call builds a new bundle, so a test can unload one and go on with another.
    std::unique_ptr<AssetBundle> Load() {
        std::string error;
        auto bundle = AssetBundle::LoadFromMemory(BundleBytes(), "test.assetbundle", &error);
        EXPECT_TRUE(bundle) << error;
        return bundle;
    }
};

TEST_F(AssetBundleTest, EachTypeLoadsAsItsClass) {
    auto bundle = Load();
    auto text = bundle->LoadAsset<TextAsset>("Assets/AssetsPackage/readme.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "hello");
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("Assets/AssetsPackage/data.bytes")->Bytes(), std::string("\0\1\2", 3));

    auto prefab = bundle->LoadAsset<TemplateAsset>("Assets/AssetsPackage/ui/ui_launch.prefab");
    ASSERT_TRUE(prefab);
    EXPECT_FALSE(prefab->IsScene());
    SceneObject* instance = prefab->Instantiate();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Name(), "ui_launch");
    EXPECT_NE(instance->GetTransform().Find("content"), nullptr);

    auto scene = bundle->LoadAsset<TemplateAsset>("Assets/AssetsPackage/scenes/battle.scene");
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->SceneName(), "Battle");
    EXPECT_EQ(scene->GetTemplate()->RootCount(), 2u);

    auto texture = bundle->LoadAsset<TextureAsset>("Assets/AssetsPackage/hero.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 1);
    // 2 x 1 pixels at 4 bytes each make 8 bytes; the alpha of 128 in the second pixel must come
    // back unchanged.
    EXPECT_EQ(texture->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));

    auto material = bundle->LoadAsset<MaterialAsset>("Assets/AssetsPackage/hero.mat");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->ShaderName(), "Thimbra/Character");
    EXPECT_EQ(material->FindProperty("_Color")->vector.w, 1.0f) << "a colour without alpha is opaque";
    EXPECT_EQ(material->FindProperty("_Cutoff")->number, 0.25f);
    // _MainTex is the one property given as a string, so it alone counts as a texture reference.
    EXPECT_EQ(material->TextureReferences(), std::vector<std::string>{"textures/hero.png"});
    EXPECT_FALSE(material->IsPassEnabled("Outline"));
    // A pass the material doesn't mention is enabled.
    EXPECT_TRUE(material->IsPassEnabled("ShadowCaster"));
}

TEST_F(AssetBundleTest, LookupIsByNameAndOptionallyType) {
    auto bundle = Load();
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 8u);
    EXPECT_EQ(bundle->GetAllScenePaths(), std::vector<std::string>{"Assets/AssetsPackage/scenes/battle.scene"});
    EXPECT_TRUE(bundle->IsSceneBundle());
    EXPECT_EQ(bundle->LoadAsset("assets/assetspackage/README.TXT"),
              bundle->LoadAsset("Assets/AssetsPackage/readme.txt"))
        << "lookups ignore ASCII case and hand out one shared object";
    std::string error;
    // The entry exists but has another type, so the error must tell this apart from a missing
    // name, which is tested below.
    EXPECT_FALSE(bundle->LoadAsset("Assets/AssetsPackage/readme.txt", asset_type::kTexture, &error));
    EXPECT_NE(error.find("is a text, not a texture"), std::string::npos) << error;
    EXPECT_FALSE(bundle->LoadAsset<TextureAsset>("Assets/AssetsPackage/readme.txt"));
    EXPECT_FALSE(bundle->LoadAsset("Assets/AssetsPackage/missing.txt", &error));
    EXPECT_NE(error.find("holds no asset"), std::string::npos) << error;
}

TEST_F(AssetBundleTest, AnUndecodableAssetIsAnErrorNamingBundleAndAsset) {
    auto bundle = Load();
    std::string error;
    // The first has a number as its name and the second an overflowing position. The bundle itself
    // loads, so the error has to say which asset in it failed.
    for (const char* name : {"bad.prefab", "far.prefab"}) {
        EXPECT_FALSE(bundle->LoadAsset(std::string("Assets/AssetsPackage/") + name, &error)) << name;
        EXPECT_NE(error.find("test.assetbundle"), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_F(AssetBundleTest, UnloadingKeepsOrReleasesTheLoadedAssets) {
    auto keeping = Load();
    auto kept = keeping->LoadAsset<TextAsset>("Assets/AssetsPackage/readme.txt");
    // With false the bundle gives out nothing more, not even an asset it loaded before, while kept
    // stays usable.
    keeping->Unload(false);
    EXPECT_TRUE(keeping->IsUnloaded());
    EXPECT_FALSE(keeping->LoadAsset("Assets/AssetsPackage/readme.txt"));
    EXPECT_FALSE(kept->IsReleased());
    EXPECT_EQ(kept->Text(), "hello");

    auto releasing = Load();
    auto released = releasing->LoadAsset<TextAsset>("Assets/AssetsPackage/readme.txt");
    auto prefab = releasing->LoadAsset<TemplateAsset>("Assets/AssetsPackage/ui/ui_launch.prefab");
    // With true the loaded objects are emptied although the test still holds pointers to them: the
    // text becomes empty and the template instantiates to null. Callers must be ready for this
    // after such an unload.
    releasing->Unload(true);
    EXPECT_TRUE(released->IsReleased());
    EXPECT_EQ(released->Text(), "");
    EXPECT_EQ(prefab->Instantiate(), nullptr);
}

TEST_F(AssetBundleTest, FilesLoadAndDamagedFilesNameTheFile) {
    thimbra::test::TempDir dir;
    const std::string bytes = BundleBytes();
    std::string error;
    auto fromFile = AssetBundle::LoadFromFile(dir.Write("ok.assetbundle", bytes), "ok.assetbundle", &error);
    ASSERT_TRUE(fromFile) << error;
    EXPECT_EQ(fromFile->Name(), "ok.assetbundle");

    // Half of the bytes are gone, so parsing fails, and the error must hold the full path rather
    // than only the bundle name.
    const std::string truncated = dir.Write("cut.assetbundle", bytes.substr(0, bytes.size() / 2));
    EXPECT_FALSE(AssetBundle::LoadFromFile(truncated, "cut.assetbundle", &error));
    EXPECT_NE(error.find(truncated), std::string::npos) << error;
    EXPECT_FALSE(AssetBundle::LoadFromFile(dir.File("missing.assetbundle"), "missing.assetbundle", &error));
    EXPECT_NE(error.find("missing.assetbundle"), std::string::npos) << error;
}

TEST(MaterialAssetTest, MalformedMaterialsSayWhatWasExpected) {
    // Component numbers count from 0, so "x" in [1, "x", 0] is component 1. 1e300 fits a double
    // but not a float, whose limit is about 3.4e38, and gets the range error. 1e999 doesn't even
    // fit a double, so the JSON itself is refused and the message is the one for a non-object.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "not a JSON object"},
        {R"({"properties": {}})", "no \"shader\""},
        {R"({"shader": ""})", "non-empty shader name"},
        {R"({"shader": "s", "properties": {"_C": [1, "x", 0]}})", "component 1 is not a number"},
        {R"({"shader": "s", "properties": {"_C": [1, 1e300, 0]}})", "component 1 is not a number within float range"},
        {R"({"shader": "s", "properties": {"_Cutoff": -1e300}})", "within float range"},
        {R"({"shader": "s", "properties": {"_Cutoff": 1e999}})", "not a JSON object"},
        {R"({"shader": "s", "properties": {"_C": true}})", "expected a number, a texture path or an array"},
        {R"({"shader": "s", "passes": {"Outline": 1}})", "must be true or false"},
        {R"({"shader": "s", "queue": 1})", "unexpected key 'queue'"},
    };
    for (const auto& [json, expected] : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the check.
        std::string error;
        EXPECT_FALSE(MaterialAsset::Parse("m.mat", json, &error)) << json;
        EXPECT_NE(error.find(expected), std::string::npos) << json << " -> " << error;
    }
}

TEST(TextureAssetTest, RefusesWhatIsNoImageOrTooLarge) {
    std::string error;
    EXPECT_FALSE(TextureAsset::Decode("t.png", "not a png", &error));
    EXPECT_NE(error.find("t.png"), std::string::npos) << error;
    // The image is one pixel too wide, with 4 bytes given for each pixel, so its size is the only
    // ground for refusal.
    const std::string huge = test::EncodePng(TextureAsset::kMaxDimension + 1, 1,
                                             std::vector<std::uint8_t>((TextureAsset::kMaxDimension + 1) * 4, 0));
    EXPECT_FALSE(TextureAsset::Decode("huge.png", huge, &error));
    EXPECT_NE(error.find("over the limit"), std::string::npos) << error;
}

// The decoder sizes its buffer from a chunk's declared length before it reads the chunk: a 92-byte file whose
// image data chunk claims 2 GiB would make it ask for 2 GiB.
TEST(TextureAssetTest, ChunksClaimingMoreThanTheFileHoldsAreRefusedBeforeDecoding) {
    const std::string small = test::EncodePng(1, 1, {255, 0, 0, 255});
    // The signature takes 8 bytes and IHDR 25: 4 for its length, 4 for its type, 13 of data and 4
    // of checksum.
    const std::string header = small.substr(0, 8 + 25);  // signature and IHDR
    // A chunk length is stored high byte first, so 7f ff ff ff reads as 2147483647. With 33 bytes
    // before it, 8 for length and type and 51 after, the file has 92.
    const std::string claimsTwoGiB = header + std::string("\x7f\xff\xff\xff" "IDAT", 8) + std::string(51, '\0');
    ASSERT_EQ(claimsTwoGiB.size(), 92u);
    std::string error;
    EXPECT_FALSE(TextureAsset::Decode("ui/icon.png", claimsTwoGiB, &error));
    EXPECT_NE(error.find("texture 'ui/icon.png'"), std::string::npos) << error;
    EXPECT_NE(error.find("chunk 'IDAT' claims 2147483647 bytes"), std::string::npos) << error;

    // One missing byte is enough to leave the last chunk incomplete.
    EXPECT_FALSE(TextureAsset::Check(small.substr(0, small.size() - 1), nullptr, nullptr, &error)) << "cut short";
    // A BMP is an image too, but it lacks the PNG signature.
    EXPECT_FALSE(TextureAsset::Check(test::EncodeBmp(1, 1), nullptr, nullptr, &error)) << "not a PNG";
    EXPECT_NE(error.find("not a PNG file"), std::string::npos) << error;
}

// The "scene" key decides the kind, and it must agree with the type passed in: kPrefab lacks the
// key and fails as a scene, kScene has it and fails as a prefab.
TEST(TemplateAssetTest, SceneAndPrefabKindsMustMatchTheirType) {
    std::string error;
    EXPECT_FALSE(TemplateAsset::Parse("a.scene", asset_type::kScene, kPrefab, &error));
    EXPECT_NE(error.find("has no \"scene\" name"), std::string::npos) << error;
    EXPECT_FALSE(TemplateAsset::Parse("a.prefab", asset_type::kTemplate, kScene, &error));
    EXPECT_NE(error.find("is a scene"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng
