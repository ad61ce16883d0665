/*
 * Checks the way from a JSON template to live render components: component types are found by
 * name, their fields are set from the JSON, and materials come from the material library or are
 * made inline from a shader. The fixture registers the types and puts one material into the
 * library before every test. It clears the library afterwards, because that is a single instance
 * for the whole process and its materials would otherwise be found by the next test.
 */
#include <gtest/gtest.h>

#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderTestShader.h"
#include "tests/support/World.h"

namespace {

class RenderComponentsTest : public thimbra::test::World {
protected:
    RenderComponentsTest() {
        eng::RegisterRenderComponents();
        eng::RegisterRenderComponents();  // a second call changes nothing
        eng::MaterialLibrary::Instance().Add("materials/shared.mat", shared_);
    }
    ~RenderComponentsTest() override { eng::MaterialLibrary::Instance().Clear(); }

    // Initialised before the constructor's body runs, although it is declared below it, so the
    // library is handed a finished material.
    std::shared_ptr<eng::Material> shared_ = thimbra::test::MakeTestMaterial();
};

TEST_F(RenderComponentsTest, TemplatesSetRendererAndCameraFields) {
    std::string error;
    // The mesh lists its materials in both accepted forms: a string is a name in the library, an
    // object describes a material inline by shader and properties.
    auto parsed = eng::Template::Parse(R"({"name": "pawn", "components": [
          {"type": "MeshRenderer", "boundsSize": [2, 4, 2],
           "materials": ["materials/shared.mat", {"shader": "Test/Plain", "properties": {"_RimPower": 1}}]},
          {"type": "TrailRenderer", "time": 0.3, "startWidth": 0.2, "emitting": false},
          {"type": "Camera", "fieldOfView": 40, "orthographic": true, "orthographicSize": 7, "cullingMask": 4096}]})",
                                       "pawn.prefab", error);
    ASSERT_TRUE(parsed) << error;
    eng::SceneObject* pawn = parsed->Instantiate();
    ASSERT_NE(pawn, nullptr);

    auto* mesh = pawn->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->SharedMaterials().size(), 2u);
    EXPECT_EQ(mesh->SharedMaterials()[0], shared_);
    EXPECT_FLOAT_EQ(mesh->SharedMaterials()[1]->GetFloat("_RimPower"), 1);
    // boundsSize is the full size while the bounds keep half of it: [2, 4, 2] becomes extents (1,
    // 2, 1).
    EXPECT_EQ(mesh->LocalBounds().extents, (eng::Vector3{1, 2, 1}));
    // Another instance shares the library's material, and makes an inline one of its own (changing one instance's
    // leaves the other's as the template has it).
    auto* other = parsed->Instantiate()->GetComponent<eng::MeshRenderer>();
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->SharedMaterials().size(), 2u);
    EXPECT_EQ(other->SharedMaterials()[0], shared_);
    ASSERT_NE(other->SharedMaterials()[1], mesh->SharedMaterials()[1]);
    // Writes 3 to the second pawn's inline material; the first pawn's must still read the
    // template's 1.
    other->SharedMaterials()[1]->SetFloat("_RimPower", 3);
    EXPECT_FLOAT_EQ(mesh->SharedMaterials()[1]->GetFloat("_RimPower"), 1);

    auto* trail = pawn->GetComponent<eng::TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->Time(), 0.3f);
    EXPECT_FLOAT_EQ(trail->StartWidth(), 0.2f);
    EXPECT_FALSE(trail->Emitting());

    auto* camera = pawn->GetComponent<eng::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 40);
    EXPECT_TRUE(camera->Orthographic());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 7);
    // 4096 is 1 << 12, a mask with the bit of layer 12 alone.
    EXPECT_EQ(camera->CullingMask(), 4096u);
    EXPECT_NE(pawn->AddComponent("LineRenderer"), nullptr);
}

TEST_F(RenderComponentsTest, UnknownMaterialsAndShadersAreTemplateErrors) {
    // Pairs a template with text its error must contain: the name that could not be found or, for
    // the 7 that is neither a string nor an object, the word "material".
    const char* cases[][2] = {
        {R"({"name": "a", "components": [{"type": "MeshRenderer", "materials": ["materials/none.mat"]}]})",
         "materials/none.mat"},
        {R"({"name": "a", "components": [{"type": "MeshRenderer", "materials": [{"shader": "Test/None"}]}]})",
         "Test/None"},
        {R"({"name": "a", "components": [{"type": "MeshRenderer", "materials": [7]}]})", "material"},
    };
    for (const auto& [json, expected] : cases) {
        std::string error;
        // The names are resolved while parsing, so a bad one shows up here and not at the first
        // Instantiate.
        EXPECT_FALSE(eng::Template::Parse(json, "bad.prefab", error)) << json;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST_F(RenderComponentsTest, TheLibraryLoaderMakesAMaterialOnceAndKeepsIt) {
    int loads = 0;
    // Counts every call, including those it answers with null; it is asked for names the library
    // does not hold yet.
    eng::MaterialLibrary::Instance().SetLoader([&](std::string_view name) {
        ++loads;
        return name == "materials/lazy.mat" ? thimbra::test::MakeTestMaterial("lazy") : nullptr;
    });
    auto first = eng::MaterialLibrary::Instance().Find("materials/lazy.mat");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(eng::MaterialLibrary::Instance().Find("materials/lazy.mat"), first);
    EXPECT_EQ(eng::MaterialLibrary::Instance().Find("materials/other.mat"), nullptr);
    // Three lookups make two loads: the first "lazy.mat" is loaded, the second comes from the
    // library, and "other.mat" is asked for once and not found.
    EXPECT_EQ(loads, 2);
}

}  // namespace
