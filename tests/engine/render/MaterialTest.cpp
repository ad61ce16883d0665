/*
 * Checks shaders looked up by name, the materials built on them, directly or from a parsed asset,
 * and reading and writing a texture's pixels. A material starts from its shader's defaults and
 * keeps its own changes, with a property reachable by name or by id. Shaders are registered
 * through static calls and stay registered from one test to the next, so the tests that need
 * "Test/Character" register it again first, which puts back its passes and defaults.
 */
#include <gtest/gtest.h>

#include "engine/assets/MaterialAsset.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace {

using eng::Color;
using eng::Material;
using eng::MaterialValue;
using eng::Shader;
using eng::ShaderDescription;
using eng::Vector4;

// Registers the shader with two passes, "Base" at index 0 and "Always" at index 1, and returns the
// same object on every call. Calling it again also undoes a different description registered under
// the name in between.
const Shader& CharacterShader() {
    MaterialValue rimPower;
    rimPower.number = 0;
    MaterialValue edgeWidth;
    edgeWidth.number = 0.02f;
    MaterialValue rimColor;
    // The kind has to be set along with the vector; the two values above leave it alone and are
    // read as numbers.
    rimColor.kind = MaterialValue::Kind::Vector;
    rimColor.vector = {1, 1, 1, 1};
    return Shader::Register("Test/Character", {.passes = {"Base", "Always"},
                                               .properties = {{"_RimPower", rimPower},
                                                              {"_EdgeWidth", edgeWidth},
                                                              {"_RimColor", rimColor}},
                                               .renderQueue = 2000,
                                               .supported = true});
}

TEST(ShaderTest, FindGivesTheRegisteredShaderAndNullForUnknownNames) {
    const Shader& registered = CharacterShader();
    EXPECT_EQ(Shader::Find("Test/Character"), &registered);
    EXPECT_EQ(Shader::Find("Test/Character"), Shader::Find("Test/Character"));
    EXPECT_EQ(Shader::Find("Test/NoSuchShader"), nullptr);
    // Registering the name again updates the same shader, so earlier pointers stay good.
    ShaderDescription unsupported;
    unsupported.passes = {"Base"};
    unsupported.supported = false;
    // The new description replaces the old one instead of being merged into it: one pass is left
    // of the two, and the reference taken earlier sees the change.
    const Shader& again = Shader::Register("Test/Character", unsupported);
    EXPECT_EQ(&again, &registered);
    EXPECT_FALSE(registered.IsSupported());
    EXPECT_EQ(registered.PassCount(), 1);
    // Puts the two-pass description back, so "Always" is found at index 1 again.
    CharacterShader();
    EXPECT_EQ(registered.FindPass("Always"), 1);
    // An index past the last pass gives an empty name, not an error.
    EXPECT_EQ(registered.PassName(5), "");
}

TEST(ShaderTest, PropertyIdsAreStableAndNameable) {
    // An id can be asked for without a shader declaring the property: "_DissolveRate" is not among
    // those of "Test/Character".
    const int id = Shader::PropertyToId("_DissolveRate");
    EXPECT_EQ(Shader::PropertyToId("_DissolveRate"), id);
    EXPECT_NE(Shader::PropertyToId("_OtherProperty"), id);
    EXPECT_EQ(Shader::PropertyName(id), "_DissolveRate");
    // A number that was never given out as an id has an empty name.
    EXPECT_EQ(Shader::PropertyName(-7), "");
}

TEST(MaterialTest, StartsWithTheShaderDefaults) {
    Material material(CharacterShader(), "hero");
    EXPECT_TRUE(material.HasProperty("_EdgeWidth"));
    EXPECT_FLOAT_EQ(material.GetFloat("_EdgeWidth"), 0.02f);
    EXPECT_EQ(material.GetColor("_RimColor"), Color::White());
    // Reading an unset property gives 0 or null instead of failing, so HasProperty is what tells
    // an unset float from one that was set to 0.
    EXPECT_FALSE(material.HasProperty("_Unset"));
    EXPECT_FLOAT_EQ(material.GetFloat("_Unset"), 0);
    EXPECT_EQ(material.GetTexture("_Unset"), nullptr);
    EXPECT_EQ(material.RenderQueue(), 2000);
}

TEST(MaterialTest, PropertiesRoundTripByNameAndById) {
    Material material(CharacterShader());
    const int rate = Shader::PropertyToId("_DissolveRate");
    // The shader does not declare this property; the material stores it all the same.
    material.SetFloat(rate, 0.25f);
    EXPECT_FLOAT_EQ(material.GetFloat("_DissolveRate"), 0.25f);
    material.SetColor("_RimColor", {1, 0, 0, 0.5f});
    EXPECT_EQ(material.GetColor(Shader::PropertyToId("_RimColor")), (Color{1, 0, 0, 0.5f}));
    // Colours and vectors share one form.
    EXPECT_EQ(material.GetVector("_RimColor"), (Vector4{1, 0, 0, 0.5f}));
    material.SetVector("_Offset", {1, 2, 3, 4});
    EXPECT_EQ(material.GetVector("_Offset"), (Vector4{1, 2, 3, 4}));
    // A vector read as a float gives its x, here 1 of (1, 2, 3, 4).
    EXPECT_FLOAT_EQ(material.GetFloat("_Offset"), 1);
    // A float read as a vector is spread over all four components.
    EXPECT_EQ(material.GetVector("_DissolveRate"), (Vector4{0.25f, 0.25f, 0.25f, 0.25f}));
    auto lut = std::make_shared<eng::Texture>("lut", 16, 16, 16);
    material.SetTexture("_LutTex", lut);
    EXPECT_EQ(material.GetTexture("_LutTex"), lut);
    EXPECT_TRUE(material.HasProperty(Shader::PropertyToId("_LutTex")));
}

TEST(MaterialTest, PassesAreOnUntilSwitchedOff) {
    Material material(CharacterShader());
    EXPECT_TRUE(material.IsPassEnabled("Always"));
    material.SetPassEnabled("Always", false);
    material.SetPassEnabled("Always", false);
    EXPECT_FALSE(material.IsPassEnabled("Always"));
    EXPECT_TRUE(material.IsPassEnabled("Base"));
    // One call switches the pass on again after two that switched it off: the state is a flag, not
    // a count.
    material.SetPassEnabled("Always", true);
    EXPECT_TRUE(material.IsPassEnabled("Always"));
}

TEST(MaterialTest, KeywordsAndRenderQueue) {
    Material material(CharacterShader());
    material.EnableKeyword("RIM_ON");
    material.EnableKeyword("RIM_ON");
    EXPECT_TRUE(material.IsKeywordEnabled("RIM_ON"));
    // Enabling a keyword twice keeps one entry, so a single DisableKeyword below removes it.
    EXPECT_EQ(material.EnabledKeywords().size(), 1u);
    material.DisableKeyword("RIM_ON");
    EXPECT_FALSE(material.IsKeywordEnabled("RIM_ON"));
    material.SetRenderQueue(3000);
    EXPECT_EQ(material.RenderQueue(), 3000);
    // -1 drops the material's own queue, and the shader's 2000 applies again.
    material.SetRenderQueue(-1);
    EXPECT_EQ(material.RenderQueue(), 2000);
}

TEST(MaterialTest, CopiesAreIndependent) {
    Material original(CharacterShader());
    Material copy(original);
    // Changes a value and a pass on the copy; if the two shared their storage, the original's
    // "_RimPower" would read 1 below instead of 0.
    copy.SetFloat("_RimPower", 1);
    copy.SetPassEnabled("Always", false);
    EXPECT_FLOAT_EQ(original.GetFloat("_RimPower"), 0);
    EXPECT_TRUE(original.IsPassEnabled("Always"));
}

TEST(MaterialTest, MadeFromAMaterialAsset) {
    // The asset holds just the shader's name, so the shader must be registered before FromAsset
    // looks it up.
    CharacterShader();
    std::string error;
    auto asset = eng::MaterialAsset::Parse("materials/hero.mat", R"({"shader": "Test/Character",
        "properties": {"_RimPower": 0.5, "_Tint": [0.5, 0.25, 1], "_MainTex": "textures/hero.png",
                       "_MaskTex": "textures/missing.png"},
        "passes": {"Always": false}})", &error);
    ASSERT_TRUE(asset) << error;
    auto known = std::make_shared<eng::Texture>("textures/hero.png", 2, 2);
    // Turns texture paths into textures; null stands for a path it does not know, which does not
    // make FromAsset fail.
    auto material = Material::FromAsset(*asset, [&](std::string_view path) {
        return path == "textures/hero.png" ? known : nullptr;
    }, &error);
    ASSERT_TRUE(material) << error;
    EXPECT_EQ(material->Name(), "materials/hero.mat");
    EXPECT_EQ(&material->GetShader(), Shader::Find("Test/Character"));
    EXPECT_FLOAT_EQ(material->GetFloat("_RimPower"), 0.5f);
    EXPECT_FLOAT_EQ(material->GetFloat("_EdgeWidth"), 0.02f);  // the shader's default
    // The asset gives three numbers for the tint; the alpha is filled in as 1.
    EXPECT_EQ(material->GetColor("_Tint"), (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(material->GetTexture("_MainTex"), known);
    // The unknown path leaves an empty texture that bears the path as its name, so the property is
    // set and still tells which image is absent.
    ASSERT_TRUE(material->GetTexture("_MaskTex"));
    EXPECT_EQ(material->GetTexture("_MaskTex")->Name(), "textures/missing.png");
    EXPECT_TRUE(material->GetTexture("_MaskTex")->IsEmpty());
    EXPECT_FALSE(material->IsPassEnabled("Always"));
}

TEST(MaterialTest, AnAssetWithAnUnknownShaderIsAnError) {
    std::string error;
    auto asset = eng::MaterialAsset::Parse("materials/odd.mat", R"({"shader": "Test/Unregistered"})", &error);
    // Parsing succeeds with a shader nobody registered; the name is first looked up by FromAsset,
    // which gives null and an error naming both the asset and the shader.
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(Material::FromAsset(*asset, {}, &error), nullptr);
    EXPECT_NE(error.find("materials/odd.mat"), std::string::npos) << error;
    EXPECT_NE(error.find("Test/Unregistered"), std::string::npos) << error;
}

TEST(TextureTest, PixelsAreClampedOnReadAndIgnoredOutsideOnWrite) {
    eng::Texture texture("t", 2, 2, 2);
    texture.SetPixel(1, 1, 1, Color::Red());
    texture.SetPixel(5, 0, 0, Color::Green());
    EXPECT_EQ(texture.GetPixel(1, 1, 1), Color::Red());
    // A read outside goes to the nearest texel, so (9, 9, 9) becomes (1, 1, 1), the red one.
    EXPECT_EQ(texture.GetPixel(9, 9, 9), Color::Red());
    // A texel that was never written reads as clear.
    EXPECT_EQ(texture.GetPixel(0, 0, 0), Color::Clear());
    EXPECT_EQ(eng::Texture::Placeholder("p")->GetPixel(0, 0), Color::Clear());
}

}  // namespace
