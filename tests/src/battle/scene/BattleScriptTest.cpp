/*
 * Drives the battle scene's script through a small hand-written scene and reads back what it did
 * to the camera rig, the debug tiles, the active scene and the log. The usual path is BuildRig,
 * then Init, then a call on the script, then StepFrames, because shakes and animator transitions
 * advance with frames and not at the call. Expected shake offsets are local to the rotated camera
 * root, so world directions appear on other axes. One test skips the rig to show that the same
 * calls tolerate its absence. The logger is shared static state and is reset for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "src/base/Logger.h"
#include "src/battle/Tag.h"
#include "src/battle/scene/BattleScript.h"
#include "src/render/WaterWaveEffect.h"
#include "src/battle/scene/LoopShakeCameraAnim.h"
#include "src/battle/scene/RoomDebug.h"
#include "src/battle/scene/RoomGrid.h"
#include "src/battle/scene/SceneComponents.h"
#include "src/battle/scene/ShakeCameraAnim.h"
#include "tests/support/LogCapture.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

using eng::Vector3;

// Shake offsets pass through a 90-degree rotation, which leaves small rounding residues where the
// exact answer is zero, so positions are compared with a margin.
constexpr float kTolerance = 1e-5f;

// A parse error is recorded with the parser's own message and an empty template is returned, so
// the caller carries on and fails later at its own check, such as the null check at the end of
// BuildRig.
eng::Template ParseTemplate(const std::string& json) {
    std::string error;
    auto parsed = eng::Template::Parse(json, "test", error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? std::move(*parsed) : eng::Template{};
}

// The battle scene's camera rig: "GameCameraRoot" turned 90 degrees to the right, its "Shake" child with an
// animator, the main camera under it, and a room debug overlay whose tile template has a red-able box.
class BattleScriptTest : public test::World {
protected:
    // The rig's JSON refers to component types and to the shader by name, so both are registered
    // here, before a test can call BuildRig. The logger reset lets tests count errors from zero.
    BattleScriptTest() {
        RegisterSceneComponents();
        eng::ShaderDescription shader;
        shader.passes = {"Base"};
        shader.properties = {{"_Color", {eng::MaterialValue::Kind::Vector, 0, {1, 1, 1, 1}, nullptr}}};
        eng::Shader::Register("Test/Tile", shader);
        Logger::ResetState();
    }

    void BuildRig() {
        // Init is left to the test, so components can still be added to the rig first. The tile
        // under "grid" is inactive because it serves as the pattern for the debug tiles, and a
        // gridWidth of 1 puts neighbouring tiles one unit apart. The Boss trigger is the only way
        // out of the Idle state.
        ParseTemplate(R"({"scene": "Battle", "objects": [
            {"name": "CameraRoot", "tag": "GameCameraRoot", "position": [0, 10, -10], "rotation": [0, 90, 0],
             "children": [{"name": "Shake",
                           "components": [{"type": "Animator", "controller": {
                               "parameters": [{"name": "Boss", "type": "trigger"}],
                               "defaultState": "Idle",
                               "states": [{"name": "Idle", "loop": true}, {"name": "BossIn", "length": 1}],
                               "transitions": [{"from": "Idle", "to": "BossIn",
                                                "conditions": [{"parameter": "Boss", "mode": "if"}]}]}}],
                           "children": [{"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]}]},
            {"name": "Overlay", "tag": "RoomDebug",
             "components": [{"type": "RoomDebug", "gridWidth": 1,
                             "grid": {"name": "tile", "active": false,
                                      "components": [{"type": "RoomGrid", "box": "box"}],
                                      "children": [{"name": "box", "components": [{"type": "MeshRenderer",
                                          "materials": [{"shader": "Test/Tile", "properties": {"_Color": [1, 1, 1, 1]}}]}]}]}}]},
            {"name": "BattleRoot", "components": [{"type": "BattleScript"}]}]})")
            .Instantiate();
        battle_ = GetEngine().FindComponent<BattleScript>();
        ASSERT_NE(battle_, nullptr);
    }

    // Looks the node up by tag and child name at each call and dereferences the result directly,
    // so BuildRig must have run. The local position leaves out the root's own place at (0, 10,
    // -10), which makes the resting value the origin.
    eng::Transform& ShakeNode() { return *GetEngine().FindWithTag(Tag::GameCameraRoot)->GetTransform().Find("Shake"); }
    Vector3 ShakeAt() { return ShakeNode().LocalPosition(); }

    // Not owned: the component belongs to the engine's scene, and it stays usable after its own
    // Dispose.
    BattleScript* battle_ = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& where) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << where;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << where;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << where;
}

TEST_F(BattleScriptTest, InitFindsTheRigAndSwitchesOffTheAutomaticSync) {
    BuildRig();
    battle_->Init();
    EXPECT_EQ(BattleScript::I(), battle_);
    EXPECT_EQ(battle_->CameraRootTrans()->Owner().Name(), "CameraRoot");
    EXPECT_EQ(battle_->CameraTrans()->Owner().Name(), "Camera");
    ASSERT_NE(battle_->CameraAnimator(), nullptr);
    EXPECT_NE(battle_->Debug(), nullptr);
    EXPECT_FALSE(eng::PhysicsWorld::Of(GetEngine()).AutoSyncTransforms());
    // Dispose drops the singleton and the cached transforms while the component itself still
    // exists, which is why battle_ can be queried afterwards.
    battle_->Dispose();
    EXPECT_EQ(BattleScript::I(), nullptr);
    EXPECT_EQ(battle_->CameraRootTrans(), nullptr);
    EXPECT_EQ(battle_->CameraTrans(), nullptr);
}

// frame = N: the origin for N - 1 frames, the full offset at N, half of it the other way at 2N, the origin at 3N.
// The rig is turned 90 degrees right, so a hit travelling along +x pushes the node along its own -z.
TEST_F(BattleScriptTest, TheDirectionalShakeMovesAtFramesNTwoNAndThreeN) {
    BuildRig();
    battle_->Init();
    StepFrames(1);  // a fresh shake ends at its first step
    // N = 1 has no waiting frames: full at frame 1, half back at 2, origin at 3. N = 3 shows the
    // plateaus: origin at frames 1 and 2, z = -0.5 at 3 to 5, z = +0.25 at 6 to 8, origin at 9.
    // The second round also needs the first shake to be over, or its call would be ignored.
    for (int n : {1, 3}) {
        // The direction has length 2 but the expected offset is 0.5, so only its heading counts
        // and the second argument alone sets the distance.
        battle_->ShakeCamera({2, 0, 0}, 0.5f, n);
        const Vector3 full{0, 0, -0.5f};
        for (int frame = 1; frame <= 3 * n; ++frame) {
            StepFrames(1);
            const Vector3 expected = frame < n ? Vector3{} : frame < 2 * n ? full : frame < 3 * n ? full * -0.5f : Vector3{};
            ExpectNear(ShakeAt(), expected, "N = " + std::to_string(n) + ", frame " + std::to_string(frame));
        }
        EXPECT_TRUE(battle_->Shake()->IsOver());
    }
}

TEST_F(BattleScriptTest, ARunningShakeIsNeverReplacedAndAFreshOneRefusesUntilItsFirstStep) {
    BuildRig();
    battle_->Init();
    // Had this call been accepted, N = 1 would put the node at x = 1 after one step. Finding it at
    // the origin instead proves the refusal.
    battle_->ShakeCamera({0, 0, 1}, 1, 1);
    EXPECT_FALSE(battle_->Shake()->IsOver()) << "refused: the fresh shake is not over yet";
    StepFrames(1);
    ExpectNear(ShakeAt(), {}, "the fresh shake's first step");
    // The fresh shake is over now, so this one is accepted. With N = 2 it moves at frames 2, 4 and
    // 6.
    battle_->ShakeCamera({1, 0, 0}, 1, 2);
    StepFrames(1);
    battle_->ShakeCamera({0, 0, 1}, 3, 1);  // ignored: the first shake runs until frame 6
    StepFrames(1);
    ExpectNear(ShakeAt(), {0, 0, -1}, "frame 2 of the first shake");
    // Two frames have passed, and four more reach frame 6, which is 3 * N and ends the shake.
    StepFrames(4);
    ExpectNear(ShakeAt(), {}, "frame 6");
    // World +z is the turned rig's own -x, and the first push goes against the given direction, so
    // the node lands at x = +3 on the very first frame.
    battle_->ShakeCamera({0, 0, 1}, 3, 1);
    StepFrames(1);
    ExpectNear(ShakeAt(), {3, 0, 0}, "the next shake, accepted");
}

TEST_F(BattleScriptTest, TheContinuousShakeStaysInItsDiscWinsOverTheDirectionalOneAndEndsAtTheOrigin) {
    BuildRig();
    battle_->Init();
    // Uses up the fresh shake, so that the directional shake below is really accepted and competes
    // with the continuous one.
    StepFrames(1);
    battle_->ShakeCamera({1, 0, 0}, 1, 1);
    // Both shakes now run together. The directional one alone would give z = -1 and then z = 0.5
    // in the first two frames, so a z of exactly 0 means its offset is overwritten and not added.
    battle_->StartShakeCamera(0.2f);
    // The distance check would also pass for a node that stands still, so movement in at least one
    // frame is recorded separately.
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        const Vector3 at = ShakeAt();
        EXPECT_EQ(at.z, 0) << "frame " << frame << ": the continuous offset is the one that stays";
        EXPECT_LE(std::hypot(at.x, at.y), 0.2f + kTolerance);
        moved = moved || at.x != 0 || at.y != 0;
    }
    EXPECT_TRUE(moved);
    battle_->StartShakeCamera(0.05f);  // only changes the range
    StepFrames(1);
    EXPECT_LE(std::hypot(ShakeAt().x, ShakeAt().y), 0.05f + kTolerance);
    // Stopping returns the node to the origin at once, without a frame step. The three further
    // frames show that neither shake moves it again; the directional one ran out during the loop
    // above.
    battle_->StopShakeCamera();
    EXPECT_EQ(ShakeAt(), Vector3{});
    StepFrames(3);
    EXPECT_EQ(ShakeAt(), Vector3{});
}

TEST_F(BattleScriptTest, CameraAnimationsFireTheirTriggerOnTheShakeNodesAnimator) {
    BuildRig();
    battle_->Init();
    // The animator is switched off first so that PlayCameraAnim has to switch it on again as well
    // as fire the trigger. Reaching BossIn proves the trigger arrived, since nothing else leads
    // there from Idle.
    battle_->StopCameraAnim();
    EXPECT_FALSE(battle_->CameraAnimator()->Enabled());
    battle_->PlayCameraAnim("Boss");
    EXPECT_TRUE(battle_->CameraAnimator()->Enabled());
    StepFrames(2);
    EXPECT_TRUE(battle_->CameraAnimator()->IsInState("BossIn"));
}

TEST_F(BattleScriptTest, WithoutARigTheShakesAndAnimationsDoNothing) {
    // Only the script exists here, so Init finds no camera root, animator or debug overlay. The
    // calls below must return quietly, and the getters must still answer null afterwards.
    Spawn("root").AddComponent<BattleScript>();
    BattleScript& battle = *GetEngine().FindComponent<BattleScript>();
    battle.Init();
    battle.ShakeCamera({1, 0, 0}, 1, 1);
    battle.StartShakeCamera(1);
    battle.PlayCameraAnim("Boss");
    battle.RoomDebugStart(3, 3);
    StepFrames(3);
    EXPECT_EQ(battle.CameraRootTrans(), nullptr);
    EXPECT_EQ(battle.CameraAnimator(), nullptr);
    EXPECT_EQ(battle.Debug(), nullptr);
}

TEST_F(BattleScriptTest, TheRoomDebugGridLaysOutItsTilesByColumnAndRowUnderTheirKeys) {
    BuildRig();
    battle_->Init();
    battle_->RoomDebugStart(3, 2);
    const RoomDebug& debug = *battle_->Debug();
    std::vector<int> keys;
    for (const auto& [key, tile] : debug.Grids()) keys.push_back(key);
    // The arguments are columns, then rows, and a key is row * 10000 + column: row 2, column 3
    // gives 20003. The comparison also fixes the iteration order as ascending keys, that is row by
    // row.
    EXPECT_EQ(keys, (std::vector<int>{10001, 10002, 10003, 20001, 20002, 20003}));
    struct Case {
        int row, col;
        Vector3 position;
    };
    // x grows with the column and z falls with the row. Of three columns the middle one sits at x
    // = 0; of two rows the first sits at z = 1 and the second at z = 0.
    for (const Case& c : {Case{1, 1, {-1, 0, 1}}, Case{1, 2, {0, 0, 1}}, Case{1, 3, {1, 0, 1}}, Case{2, 1, {-1, 0, 0}},
                          Case{2, 3, {1, 0, 0}}}) {
        const RoomGrid* tile = debug.Grid(c.row, c.col);
        ASSERT_NE(tile, nullptr);
        ExpectNear(tile->GetTransform().Position(), c.position, tile->Label());
        // The pattern tile is inactive, so each copy has to be switched on when it is laid out.
        EXPECT_TRUE(tile->Owner().ActiveSelf());
        EXPECT_EQ(tile->row, c.row);
        EXPECT_EQ(tile->col, c.col);
        EXPECT_EQ(tile->Label(), "(" + std::to_string(c.row) + "," + std::to_string(c.col) + ")");
    }
}

TEST_F(BattleScriptTest, ABlockedTileTurnsRedAndStopRemovesEveryTile) {
    BuildRig();
    battle_->Init();
    battle_->RoomDebugStart(2, 2);
    battle_->RoomDebugShowBlock(2, 1, true);
    battle_->RoomDebugShowBlock(1, 2, false);
    // There is no tile at row 9, column 9 in a 2 by 2 grid, and the call is expected to pass
    // without effect.
    battle_->RoomDebugShowBlock(9, 9, true);
    const RoomDebug& debug = *battle_->Debug();
    // One tile red and another white shows that the colour is set per tile. With one shared
    // material both would read the same.
    EXPECT_EQ(debug.Grid(2, 1)->Box()->GetMaterial()->GetColor("_Color"), (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(debug.Grid(1, 2)->Box()->GetMaterial()->GetColor("_Color"), (eng::Color{1, 1, 1, 1}));
    // Counted while the first four tiles exist, so an equal count after the second start means the
    // old tiles went away. A frame is stepped before each later count, so that removals have taken
    // effect.
    const std::size_t objects = GetEngine().ObjectCount();
    battle_->RoomDebugStart(2, 2);  // a second start replaces the tiles
    StepFrames(1);
    EXPECT_EQ(GetEngine().ObjectCount(), objects);
    battle_->RoomDebugStop();
    StepFrames(1);
    EXPECT_TRUE(debug.Grids().empty());
    // Each tile is two objects, the tile and its box child, so 4 * 2 = 8 disappear.
    EXPECT_EQ(GetEngine().ObjectCount(), objects - 8) << "four tiles with a box each";
}

TEST_F(BattleScriptTest, RoomScenesAreActivatedByTheirFileNameAndGiveTheirFirstRoot) {
    BuildRig();
    battle_->Init();
    test::LogCapture log;
    const eng::Template room = ParseTemplate(R"({"scene": "Room", "objects": [{"name": "room2_root"}, {"name": "extra"}]})");
    // Additive loading keeps the battle scene, and with it battle_, alive beside the room. The
    // battle scene also stays the active one, which the next lines rely on.
    eng::Scene& loaded = GetEngine().LoadScene(room, "room2", eng::Engine::LoadMode::Additive);
    eng::Scene& battleScene = GetEngine().ActiveScene();
    ASSERT_NE(&loaded, &battleScene);

    // The folder and the extension are stripped, so this path matches the scene loaded as "room2".
    // The call answers false here just as it does for the unknown room9, so the active scene is
    // what tells the two apart.
    EXPECT_FALSE(battle_->LoadScene("scenes/room2.scene"));
    EXPECT_EQ(&GetEngine().ActiveScene(), &loaded);
    // Switched back so that GetRoomRoot can be seen to activate the room by itself. Its longer
    // path prefix reduces to the same name.
    GetEngine().SetActiveScene(battleScene);
    eng::SceneObject* root = battle_->GetRoomRoot("Assets/AssetsPackage/scenes/room2.scene");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "room2_root");
    EXPECT_EQ(&GetEngine().ActiveScene(), &loaded);

    EXPECT_EQ(battle_->GetRoomRoot("scenes/room9.scene"), nullptr);
    EXPECT_FALSE(battle_->LoadScene("scenes/room9.scene"));
    EXPECT_EQ(&GetEngine().ActiveScene(), &loaded) << "an unknown scene activates nothing";
    GetEngine().UnloadScene(loaded);
    EXPECT_EQ(battle_->GetRoomRoot("scenes/room2.scene"), nullptr) << "no longer loaded";
    std::vector<std::string> lines;
    // Cuts everything up to and including the four-character separator, so that only the message
    // is compared and not the prefix the logger puts before it.
    for (const auto& line : log.Lines()) lines.push_back(line.text.substr(line.text.find(" -- ") + 4));
    EXPECT_EQ(lines, (std::vector<std::string>{"scene room2 isLoaded True", "scene room9 isLoaded False"}));
}

TEST_F(BattleScriptTest, TheWaterWaveHandOffsSayTheEffectIsMissing) {
    BuildRig();
    battle_->Init();
    battle_->PlayWaterWave({0, 0, 0});
    battle_->PlayRoar({1, 0, 0});
    // The rig's camera carries no effect, so each of the two calls leaves one error naming its own
    // method. The size is asserted first because both entries are indexed below.
    ASSERT_EQ(Logger::ErrorList().size(), 2u);
    EXPECT_NE(Logger::ErrorList()[0].find("BattleScript.PlayWaterWave: the main camera has no water-wave effect"),
              std::string::npos);
    EXPECT_NE(Logger::ErrorList()[1].find("BattleScript.PlayRoar"), std::string::npos);
}

TEST_F(BattleScriptTest, TheWaterWaveHandOffsPlayOnTheMainCamerasEffect) {
    BuildRig();
    auto& wave = GetEngine().FindWithTag("MainCamera")->AddComponent<WaterWaveEffect>();
    battle_->Init();
    // Moves the clock on by 0.75 seconds, so a start time left at zero could not pass for the
    // current time.
    StepFrames(3, 0.25f);
    battle_->PlayWaterWave({0, 0, 0});
    EXPECT_FLOAT_EQ(wave.WaveStartTime(), GetEngine().GetClock().Time());
    // Copied before the roar, which writes a new start position into the same effect.
    const eng::Vector4 ordinary = wave.StartPosition();
    battle_->PlayRoar({1, 0, 0});
    EXPECT_NE(wave.StartPosition().y, ordinary.y) << "the roar starts where its own point is seen";
    EXPECT_TRUE(Logger::ErrorList().empty());
}

}  // namespace
}  // namespace thimbra
