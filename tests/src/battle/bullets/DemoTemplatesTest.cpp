/*
 * Loads the demo prefabs from disk, makes scene objects of them and runs them for a few frames.
 * Make reads a file, parses it as a template and instantiates it; the tests then fetch the battle
 * components and child objects by type or name and start them with Init. A renamed child or a
 * component missing from a prefab therefore shows up here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "src/battle/bullets/DrawLineScript.h"
#include "src/battle/bullets/LaserScript.h"
#include "src/battle/pawns/PawnMaterialSet.h"
#include "tests/src/battle/bullets/BattleRoom.h"

namespace thimbra {
namespace {

// The demo content's battle templates make working pawns, bullets and beams.
class DemoTemplatesTest : public test::BattleRoom {
protected:
    static constexpr const char* kPackage = "/content/demo/Assets/AssetsPackage/";

    // Templates name their components by type, so these types must be registered before a template
    // is instantiated.
    DemoTemplatesTest() {
        eng::RegisterPhysicsComponents();
        eng::RegisterRenderComponents();
        eng::RegisterAnimationComponents();
    }

    // The path starts at THIMBRA_SOURCE_DIR, or at the working directory if that is not set. A
    // file that cannot be opened gives an empty string, and reporting the trouble is left to the
    // parser.
    static std::string Read(const std::string& packagePath) {
        const char* root = std::getenv("THIMBRA_SOURCE_DIR");
        std::ifstream file(std::string(root ? root : ".") + kPackage + packagePath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // A parse error is recorded as a test failure but does not end the test, and the result is
    // then null, so callers must check it before use.
    eng::SceneObject* Make(const std::string& packagePath) {
        std::string error;
        auto parsed = eng::Template::Parse(Read(packagePath), packagePath, error);
        EXPECT_TRUE(parsed) << error;
        return parsed ? parsed->Instantiate(nullptr) : nullptr;
    }
};

TEST_F(DemoTemplatesTest, PawnHasCharacterMaterialsMuzzlesAndAnimationHooks) {
    eng::SceneObject* object = Make("battle/prefabs/pawn.prefab");
    ASSERT_NE(object, nullptr);
    auto* pawn = object->GetComponent<PawnScript>();
    ASSERT_NE(pawn, nullptr);
    pawn->PawnID = 3;
    pawn->Init(0.6f);
    EXPECT_EQ(pawn->PawnType, "Monster");
    ASSERT_NE(pawn->GetMuzzle(2), nullptr);
    EXPECT_EQ(pawn->GetMuzzle(2)->Name(), "muzzle_right");
    EXPECT_EQ(pawn->Weapon.size(), 2u);
    std::vector<std::string> heard;
    pawn->onAnimHit.AddListener([&heard](const std::string& muzzle) { heard.push_back(muzzle); });
    object->GetComponent<eng::Animator>()->SetTrigger("Attack");
    pawn->ShowHitFlash();
    // One second is 16 frames, enough for the 13 frames of the hit flash and for the attack
    // animation to raise its hit event once.
    StepUntil(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"Muzzle"}));
    const eng::Material* body = object->GetTransform().Find("body")->Owner().GetComponent<eng::SkinnedMeshRenderer>()->GetMaterial();
    EXPECT_EQ(body->GetShader().Name(), PawnMaterialSet::kShaderName);
    EXPECT_EQ(body->GetFloat("_RimPower"), 0) << "the flash has run its 13 frames";
}

TEST_F(DemoTemplatesTest, BulletFliesWithItsTrailAndBeamsStart) {
    eng::SceneObject* bulletObject = Make("battle/prefabs/bullet.prefab");
    ASSERT_NE(bulletObject, nullptr);
    auto* bullet = bulletObject->GetComponent<BulletScript>();
    ASSERT_NE(bullet, nullptr);
    bullet->Init(Param(1, {0, 0, 1}, 10, 20, kMonsters));
    Step(4);
    EXPECT_GT(bulletObject->GetComponentInChildren<eng::TrailRenderer>()->PointCount(), 0u);
    bullet->Init(Param(1, {1, 0, 0}, 10, 20, kMonsters));
    // No frame runs between Init and this check, so the trail has had no chance to gain a new
    // point.
    EXPECT_EQ(bulletObject->GetComponentInChildren<eng::TrailRenderer>()->PointCount(), 0u) << "Init clears trails";

    eng::SceneObject* laser = Make("battle/prefabs/laser.prefab");
    eng::SceneObject* line = Make("battle/prefabs/drawline.prefab");
    ASSERT_TRUE(laser && line);
    eng::SceneObject& muzzle = Spawn("muzzle");
    LaserParam laserParam{1, 5, 0, kMonsters};
    laser->GetComponent<LaserScript>()->Init(&muzzle, &laser->GetTransform().Find("beam")->Owner(), laserParam);
    line->GetComponent<DrawLineScript>()->Init(&muzzle, &line->GetTransform().Find("line")->Owner(),
                                               &line->GetTransform().Find("point")->Owner(),
                                               &line->GetTransform().Find("tail")->Owner(),
                                               {{0, 0, 4}, {1, 0, 0}, 0, 1, 2, kMonsters});
    // Half a second brings the line's end point to x = 1. The laser runs through the same frames,
    // but none of its values are checked.
    Step(8);
    EXPECT_NEAR(line->GetTransform().Find("point")->Position().x, 1, 1e-4f);
}

}  // namespace
}  // namespace thimbra
