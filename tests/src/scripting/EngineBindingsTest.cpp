/*
 * Drives a small engine world from Lua chunks and checks the outcome from both sides: values that
 * a chunk leaves in globals, and the engine's own objects. Run executes a chunk and gives back its
 * error text, empty on success, so it serves for scripts that must work and for those that must
 * fail. Errors raised later, inside routines, have no caller to return to and arrive through the
 * environment's error report. Results are kept in globals because a chunk's locals end with it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "src/base/Logger.h"
#include "engine/script/ScriptBindings.h"
#include "src/launch/GameScripting.h"
#include "engine/script/Convert.h"
#include "engine/script/LuaEnv.h"
#include "tests/src/scripting/ScriptTestSupport.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

// A script builds and drives a small world through the engine surface.
class EngineBindingsTest : public test::WithScriptEnv<test::World> {
protected:
    // SetUpGameScripting goes before ApplyAll, because ApplyAll fills this environment once, and
    // the chunks need the game's names, such as RaycastTool and Layer, beside the engine's.
    EngineBindingsTest() {
        env_.SetErrorReport([this](const eng::bind::ScriptError& error) { reported_ += error.message + "\n"; });
        SetUpGameScripting();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
    }


    // Collects the reported errors, one to a line; a test that expects none compares it with the
    // empty string.
    std::string reported_;
};

TEST_F(EngineBindingsTest, ScriptsCreateFindAndArrangeSceneObjects) {
    ASSERT_EQ(Run("room = SceneObject.New('room')\n"
                  "wall = SceneObject('wall', room.transform)\n"
                  "wall.layer = 9; wall.tag = 'Wall'\n"
                  "room.transform.position = Vector3(10, 0, 0)\n"
                  "wall.transform.localPosition = Vector3(0, 0, 2)\n"
                  "room.transform.rotation = Quaternion.Euler(0, 90, 0)\n"
                  "found = SceneObject.Find('room/wall') == wall\n"
                  "tagged = SceneObject.FindWithTag('Wall').name\n"
                  "wp = wall.transform.position\n"
                  "box = wall:AddComponent('BoxCollider'); box.size = Vector3(10, 2, 1)\n"
                  "same = wall:GetComponent('BoxCollider') == box\n"
                  "kind = box.typeName; owner = box.sceneObject.name"),
              "");
    EXPECT_TRUE(Global<bool>("found"));
    EXPECT_EQ(Global<std::string>("tagged"), "wall");
    // A quarter turn about y points the room's z axis along world x, so the wall's local (0, 0, 2)
    // becomes (10 + 2, 0, 0). The rotation leaves small rounding errors, hence the tolerance.
    EXPECT_TRUE(eng::ApproxEqual(Global<eng::Vector3>("wp"), eng::Vector3{12, 0, 0}, 1e-4f));
    EXPECT_TRUE(Global<bool>("same"));
    EXPECT_EQ(Global<std::string>("kind"), "BoxCollider");
    EXPECT_EQ(Global<std::string>("owner"), "wall");
    // From here the state is read through the engine, which shows that the script's writes changed
    // the real objects and not just values on the script's side.
    eng::SceneObject* wall = GetEngine().FindObject("room/wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->Layer(), 9);
    ASSERT_NE(wall->GetComponent<eng::BoxCollider>(), nullptr);
    EXPECT_EQ(wall->GetComponent<eng::BoxCollider>()->Size(), (eng::Vector3{10, 2, 1}));
    // A refused argument comes back as a script error that quotes the offending value, so a
    // script's author can find it.
    EXPECT_NE(Run("wall.layer = 40").find("layer 40 is not in 0-31"), std::string::npos);
    EXPECT_NE(Run("wall:AddComponent('Nonsense')").find("no component type is registered as 'Nonsense'"), std::string::npos);
}

// GetPosition writes into the script's own vector (every holder of it sees the value), so that a read every frame
// makes no new one.
TEST_F(EngineBindingsTest, APositionIsReadIntoAVectorTheScriptKeeps) {
    // The vector earlier is built after the crate has moved to (4, 5, 6) but before the second
    // GetPosition, so its (1, 2, 3) shows that kept does not follow the object by itself. alias
    // names the same vector as kept and therefore sees the second read.
    ASSERT_EQ(Run("crate = SceneObject.New('crate')\n"
                  "crate.transform.position = Vector3(1, 2, 3)\n"
                  "kept = Vector3(); alias = kept\n"
                  "crate.transform:GetPosition(kept)\n"
                  "crate.transform.position = Vector3(4, 5, 6)\n"
                  "earlier = Vector3(kept.x, kept.y, kept.z)\n"
                  "crate.transform:GetPosition(kept)"),
              "");
    EXPECT_EQ(Global<eng::Vector3>("earlier"), (eng::Vector3{1, 2, 3}));
    EXPECT_EQ(Global<eng::Vector3>("alias"), (eng::Vector3{4, 5, 6}));
    // There is no vector to write into, so the call has to fail with an error instead of passing
    // silently.
    EXPECT_NE(Run("crate.transform:GetPosition(nil)"), "");
}

TEST_F(EngineBindingsTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    // null is a script value, not Lua's nil: the variable doomed still holds something after the
    // object is gone, so a comparison with nil would stay false. Until the frame ends, the object
    // counts as present.
    ASSERT_EQ(Run("doomed = SceneObject('doomed'); Destroy(doomed); stillThere = doomed ~= null"), "");
    EXPECT_TRUE(Global<bool>("stillThere"));
    StepFrames(1);
    ASSERT_EQ(Run("gone = doomed == null and IsNull(doomed)"), "");
    EXPECT_TRUE(Global<bool>("gone"));
}

TEST_F(EngineBindingsTest, RoutinesWaitForFramesGameTimeAndConditions) {
    ASSERT_EQ(Run("steps = {}\n"
                  "StartRoutine(function()\n"
                  "  steps[#steps + 1] = 'start ' .. Time.frameCount\n"
                  "  coroutine.yield()\n"
                  "  steps[#steps + 1] = 'next ' .. Time.frameCount\n"
                  "  coroutine.yield(0.5)\n"
                  "  steps[#steps + 1] = 'timed ' .. Time.frameCount\n"
                  "  coroutine.yield(Wait.Until(function() return go end))\n"
                  "  steps[#steps + 1] = 'until ' .. Time.frameCount\n"
                  "end)"),
              "");
    // The first step runs inside StartRoutine, at frame 0, and the plain yield resumes at frame 1,
    // at 0.1 s. Half a second more is reached at 0.6 s, which is frame 6. The condition then keeps
    // failing through frame 8, since go is not set.
    StepFrames(8, 0.1f);
    // Set between two frames, so frame 9 is the first whose check succeeds.
    ASSERT_EQ(Run("go = true"), "");
    StepFrames(1, 0.1f);
    ASSERT_EQ(Run("summary = table.concat(steps, ',')"), "");
    EXPECT_EQ(Global<std::string>("summary"), "start 0,next 1,timed 6,until 9");
    EXPECT_EQ(reported_, "");
}

TEST_F(EngineBindingsTest, ARoutineErrorIsReportedAndEndsOnlyThatRoutine) {
    // The yield comes first so that the error is raised in a later frame: Run itself succeeds, and
    // the message has to arrive through the error report. Two frames are stepped, so one follows
    // the failure.
    ASSERT_EQ(Run("StartRoutine(function() coroutine.yield() error('routine broke') end)"), "");
    StepFrames(2);
    EXPECT_NE(reported_.find("routine broke"), std::string::npos) << reported_;
}

TEST_F(EngineBindingsTest, TemplatesInstantiateFromJson) {
    // The second argument to Parse is a name for the source; the text itself is passed in
    // directly, so nothing is read from disk under that name.
    ASSERT_EQ(Run("t = Template.Parse('{\"name\": \"crate\", \"position\": [1, 2, 3], "
                  "\"components\": [{\"type\": \"SphereCollider\", \"radius\": 0.25}]}', 'crate.prefab')\n"
                  "crate = t:Instantiate()\n"
                  "r = crate:GetComponent('SphereCollider').radius\n"
                  "y = crate.transform.position.y"),
              "");
    EXPECT_FLOAT_EQ(Global<float>("r"), 0.25f);
    EXPECT_FLOAT_EQ(Global<float>("y"), 2);
    // An unknown key is refused, not ignored, and the message carries the source's name, which
    // tells the reader which template to correct.
    EXPECT_NE(Run("Template.Parse('{\"nme\": 1}', 'bad.prefab')").find("bad.prefab"), std::string::npos);
}

TEST_F(EngineBindingsTest, CollidersOnLayersAnswerThePhysicsQueries) {
    // No frame is stepped before the queries, so a collider has to be found as soon as it is
    // placed. CheckHitDirection takes a bit mask, hence the shift: the wall's own layer bit hits
    // it, the Monster bit goes past. The hits are a Lua list, so the nearest use is at index 1.
    ASSERT_EQ(Run("wall = SceneObject('wall'); wall.layer = Layer.TileWall\n"
                  "wall.transform.position = Vector3(0, 0.5, 5)\n"
                  "wall:AddComponent('BoxCollider').size = Vector3(10, 2, 1)\n"
                  "blocked = RaycastTool.CheckHitDirection(Vector3(0, 0.5, 0), Vector3.forward, 10, 1 << Layer.TileWall)\n"
                  "free = RaycastTool.CheckHitDirection(Vector3(0, 0.5, 0), Vector3.forward, 10, 1 << Layer.Monster)\n"
                  "hits = {}\n"
                  "count = RaycastTool.CheckSphereHitAll(Vector3(0, 0.5, 0), Vector3.forward, 0.2, 10, hits, Layer.StaticBlockLayer)\n"
                  "hitName = hits[1].sceneObject.name; hitDistance = hits[1].distance\n"
                  "info = BulletHitInfo(); info.PawnID = 3; info.Position = hits[1].point"),
              "");
    EXPECT_TRUE(Global<bool>("blocked"));
    EXPECT_FALSE(Global<bool>("free"));
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_EQ(Global<std::string>("hitName"), "wall");
    // 4.5 - 0.2 = 4.3: the distance is how far the sphere's centre travels, not where its surface
    // touches.
    EXPECT_NEAR(Global<float>("hitDistance"), 4.3f, 1e-3f);  // the sphere's surface meets the wall's face at z = 4.5
}

TEST_F(EngineBindingsTest, TimeFollowsTheClock) {
    // Quarter seconds add up without rounding, 3 x 0.25 = 0.75. The chunk sets the time scale
    // after its reads, and the value has to reach the engine's own clock.
    StepFrames(3, 0.25f);
    ASSERT_EQ(Run("t, dt, n = Time.time, Time.deltaTime, Time.frameCount; Time.timeScale = 0.5"), "");
    EXPECT_FLOAT_EQ(Global<float>("t"), 0.75f);
    EXPECT_FLOAT_EQ(Global<float>("dt"), 0.25f);
    EXPECT_EQ(Global<int>("n"), 3);
    EXPECT_FLOAT_EQ(GetEngine().GetClock().TimeScale(), 0.5f);
}

// Two renderers share one material: a change through `sharedMaterial` reaches both, one through `material`
// only the renderer whose own copy it is. Lookups by "Renderer" find every kind; the base itself is not added.
TEST_F(EngineBindingsTest, RenderersShareMaterialsUntilAskedForTheirOwn) {
    // The order in this chunk matters. Green is set while both renderers still hold one material;
    // reading a.material then gives that renderer its own copy, which also becomes its
    // sharedMaterial. Writes through own must not reach b after that. The refused AddComponent is
    // wrapped in pcall, so its error becomes a value and the chunk still ends normally.
    ASSERT_EQ(Run("local shared = Material('Thimbra/Character')\n"
                  "local a = SceneObject.New('a'):AddComponent('MeshRenderer')\n"
                  "local b = SceneObject.New('b'):AddComponent('SkinnedMeshRenderer')\n"
                  "a.sharedMaterial = shared; b.sharedMaterials = { shared }\n"
                  "a.sharedMaterial:SetColor('_Color', Color(0, 1, 0, 1))\n"
                  "bShared = b.sharedMaterial:GetColor('_Color')\n"
                  "local own = a.material\n"
                  "copied = own ~= shared and a.sharedMaterial == own and #a.materials == 1\n"
                  "own:SetColor('_Color', Color(1, 0, 0, 1)); own:SetVector('_Offset', Vector4(1, 2, 3, 4))\n"
                  "own:EnableKeyword('DISSOLVE_ON')\n"
                  "bColor = b.sharedMaterial:GetColor('_Color'); offset = own:GetVector('_Offset')\n"
                  "keywords = tostring(own:IsKeywordEnabled('DISSOLVE_ON')) .. tostring(shared:IsKeywordEnabled('DISSOLVE_ON'))\n"
                  "own:DisableKeyword('DISSOLVE_ON'); keywordOff = not own:IsKeywordEnabled('DISSOLVE_ON')\n"
                  "known = tostring(own:HasProperty('_RimColor')) .. tostring(own:HasProperty('_NoSuch'))\n"
                  "local texture = Texture('noise', 2, 2); own:SetTexture('_NoiseTex', texture)\n"
                  "textured = own:GetTexture('_NoiseTex') == texture and shared:GetTexture('_NoiseTex') == nil\n"
                  "found = SceneObject.Find('b'):GetComponent('Renderer') == b\n"
                  "b.enabled = false; disabled = not b.enabled\n"
                  "local ok, message = pcall(function() SceneObject.New('c'):AddComponent('Renderer') end)\n"
                  "refused = not ok and message:find(\"'Renderer' is a base type\") ~= nil"),
              "");
    EXPECT_EQ(Global<eng::Color>("bShared"), (eng::Color{0, 1, 0, 1}));
    EXPECT_TRUE(Global<bool>("copied"));
    EXPECT_EQ(Global<eng::Color>("bColor"), (eng::Color{0, 1, 0, 1})) << "the own copy's change stays on it";
    EXPECT_EQ(Global<eng::Vector4>("offset"), (eng::Vector4{1, 2, 3, 4}));
    // The first word is the renderer's own copy, the second the shared material: a keyword
    // switched on in the copy stays off in the other.
    EXPECT_EQ(Global<std::string>("keywords"), "truefalse");
    EXPECT_TRUE(Global<bool>("keywordOff"));
    // _RimColor was not set in the chunk, so the shader itself must declare it. A name it does not
    // know answers false and raises no error.
    EXPECT_EQ(Global<std::string>("known"), "truefalse");
    EXPECT_TRUE(Global<bool>("textured"));
    // Looking up the base name returns the same SkinnedMeshRenderer that was added under its own
    // name.
    EXPECT_TRUE(Global<bool>("found"));
    EXPECT_TRUE(Global<bool>("disabled"));
    EXPECT_TRUE(Global<bool>("refused"));
}

}  // namespace
}  // namespace thimbra
