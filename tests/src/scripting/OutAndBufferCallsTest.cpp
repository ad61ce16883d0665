/*
 * Checks that script calls with out values or a result buffer work the same whether the native
 * operation or an installed Lua patch answers them. Each table entry holds three Lua chunks, and
 * the test runs them in a small physics field: the call against the operation, the patch, then a
 * call whose asserts hold only for the patch. The patch is then removed and the first chunk runs
 * again to show that the operation is back. The chunks depend on globals that the field script
 * defines, so that script must run first.
 */
#include <gtest/gtest.h>

#include "tests/src/scripting/ScriptTestSupport.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/script/PatchSlot.h"
#include "engine/script/ScriptBindings.h"
#include "src/launch/GameScripting.h"
#include "tests/support/World.h"

namespace thimbra {
namespace {

// The field the calls run in: walls at z = 3, 6 and 9 (their faces at 2.5, 5.5 and 8.5), a pawn's upright
// capsule of radius 0.3 at the origin, a still bullet of radius 0.25 there, and a path map.
constexpr const char* kField = R"(
mask = 1 << Layer.TileWall
for _, z in ipairs({ 9, 3, 6 }) do
  local wall = SceneObject.New('wall ' .. z)
  wall.layer = Layer.TileWall
  wall.transform.position = Vector3(0, 0.5, z)
  wall:AddComponent('BoxCollider').size = Vector3(4, 2, 1)
end
local pawn = SceneObject.New('pawn')
pawn.transform.position = Vector3(0, 0.5, 0)
capsule = pawn:AddComponent('CapsuleCollider')
capsule.radius = 0.3; capsule.height = 2
bullet = SceneObject.New('bullet'):AddComponent('BulletScript')
bullet.transform.position = Vector3(0, 0.5, 0)
bullet:Init({ ID = 1, Radius = 0.25, FlyType = 0, Direction = Vector3.forward })
paths = AssetsPathMapping()
paths:Initialize('ui.assetbundle,ui/a.prefab')
function near(a, b) return math.abs(a - b) < 1e-3 end
function madeHit(distance) local hit = PhysicsHit(); hit.distance = distance; return hit end
)";

// One exposed operation with a buffer or out parameter, called in the form its scripts are written in:
// `call` asserts what the operation itself gives; `patch` installs a replacement in the same form (the
// result, then the out values; a buffer filled), and `patchedCall` asserts that the call now gives that.
struct Call {
    // Also passed to Patch.Remove and used in the test's name, so it must be the name scripts know
    // the class by.
    const char* className;
    const char* operation;
    // Run twice, before the patch and after its removal, so it must not change the field or leave
    // anything behind that would alter its own results.
    const char* call;
    // Builds its results from the arguments it receives, so patchedCall also checks that these
    // arrive in the right order.
    const char* patch;
    const char* patchedCall;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Call.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Call& call, std::ostream* out) { *out << call.className << "." << call.operation; }

// Distances follow from the field. A sphere of radius 0.25 meets the face at 2.5 after 2.25; the
// capsule of radius 0.3 after 2.2, or 1.2 when moved ahead by 1. The walls are created out of
// order, so hits sorted by distance are not just in creation order. A buffer of two slots takes
// two of the three walls, while an empty table takes all three. The CapsuleCastHit patch returns
// its argument count after the collider, 3 or 4, to show that both overloads reach it.
const std::vector<Call> kCalls = {
    {"RaycastTool", "CheckSphereHitAll",
     "local buffer = LuaHelper.CreateArrayInstance(typeof('PhysicsHit'), 2)\n"
     "assert(RaycastTool.CheckSphereHitAll(Vector3(0, 0.5, 0), Vector3.forward, 0.25, 20, buffer, mask) == 2)\n"
     "assert(near(buffer[1].distance, 2.25) and near(buffer[2].distance, 5.25))\n"
     "assert(buffer[1].sceneObject.name == 'wall 3')\n"
     "local kept = { 'kept' }\n"
     "assert(RaycastTool.CheckSphereHitAll(Vector3(0, 0.5, 0), Vector3.back, 0.25, 20, kept, mask) == 0)\n"
     "assert(kept[1] == 'kept')",
     "Patch.Install('RaycastTool', 'CheckSphereHitAll', function(origin, dir, radius, moveDis, buffer, layerMask)\n"
     "  buffer[1] = madeHit(moveDis + radius); return 1\n"
     "end)",
     "local buffer = {}\n"
     "assert(RaycastTool.CheckSphereHitAll(Vector3.zero, Vector3.forward, 0.5, 7, buffer, mask) == 1)\n"
     "assert(buffer[1].distance == 7.5)"},
    {"RaycastTool", "CapsuleCastHitAll",
     "local buffer = {}\n"
     "assert(RaycastTool.CapsuleCastHitAll(capsule, Vector3.forward, buffer, 20, mask) == 3)\n"
     "assert(#buffer == 3 and buffer[3].collider ~= nil)",
     "Patch.Install('RaycastTool', 'CapsuleCastHitAll', function(collider, dir, buffer, maxDistance, layerMask)\n"
     "  buffer[1] = madeHit(maxDistance); buffer[2] = madeHit(collider.radius); return 2\n"
     "end)",
     "local buffer = { false, false, false }\n"
     "assert(RaycastTool.CapsuleCastHitAll(capsule, Vector3.forward, buffer, 4, mask) == 2)\n"
     "assert(buffer[1].distance == 4 and near(buffer[2].distance, 0.3) and buffer[3] == false)"},
    {"RaycastTool", "CapsuleCastHit",
     "local hit, info = RaycastTool.CapsuleCastHit(capsule, Vector3.forward, 10, mask)\n"
     "assert(hit and near(info.distance, 2.2) and info.sceneObject.name == 'wall 3')\n"
     "local moved, movedInfo = RaycastTool.CapsuleCastHit(capsule, Vector3(0, 0, 1), Vector3.forward, 10, mask)\n"
     "assert(moved and near(movedInfo.distance, 1.2))\n"
     "local missed, none = RaycastTool.CapsuleCastHit(capsule, Vector3.back, 10, mask)\n"
     "assert(not missed and none.collider == nil)",
     "Patch.Install('RaycastTool', 'CapsuleCastHit', function(collider, ...)\n"
     "  local args = { ... }\n"
     "  return true, madeHit(#args)\n"
     "end)",
     "local hit, info = RaycastTool.CapsuleCastHit(capsule, Vector3.forward, 10, mask)\n"
     "assert(hit and info.distance == 3)\n"
     "local moved, movedInfo = RaycastTool.CapsuleCastHit(capsule, Vector3.zero, Vector3.forward, 10, mask)\n"
     "assert(moved and movedInfo.distance == 4)"},
    {"BulletScript", "CheckHit",
     "local hit, info = bullet:CheckHit(false, Vector3.forward, 5, mask)\n"
     "assert(hit and near(info.distance, 2.75))\n"
     "local scene = bullet:CheckHit(true, Vector3.forward, 5, 1 << Layer.Scene)\n"
     "assert(not scene)",
     "Patch.Install('BulletScript', 'CheckHit', function(self, first, dir, moveDis, layerMask)\n"
     "  return first, madeHit(moveDis + self.Radius)\n"
     "end)",
     "local hit, info = bullet:CheckHit(true, Vector3.forward, 0.3, mask)\n"
     "assert(hit and near(info.distance, 0.55))"},
    {"BulletScript", "CheckHitAll",
     "local two = { false, false }\n"
     "assert(bullet:CheckHitAll(false, Vector3.forward, 10, two, mask) == 2)\n"
     "assert(near(two[1].distance, 2.75) and near(two[2].distance, 5.75))",
     "Patch.Install('BulletScript', 'CheckHitAll', function(self, first, dir, moveDis, buffer, layerMask)\n"
     "  for i = 1, #buffer do buffer[i] = madeHit(i) end\n"
     "  return #buffer\n"
     "end)",
     "local three = { 1, 2, 3 }\n"
     "assert(bullet:CheckHitAll(true, Vector3.forward, 1, three, mask) == 3)\n"
     "assert(three[3].distance == 3)"},
    {"BulletScript", "CheckHitWall",
     "local hit, info = bullet:CheckHitWall(false, Vector3.forward, 5)\n"
     "assert(hit and near(info.distance, 3) and info.sceneObject.name == 'wall 3')\n"
     "assert(not bullet:CheckHitWall(false, Vector3.forward, 1))",
     "Patch.Install('BulletScript', 'CheckHitWall', function(self, first, dir, moveDis)\n"
     "  return true, madeHit(moveDis * 2)\n"
     "end)",
     "local hit, info = bullet:CheckHitWall(false, Vector3.forward, 1)\n"
     "assert(hit and info.distance == 2)"},
    {"AssetsPathMapping", "MapAssetPath",
     "local found, bundleName, assetName = paths:MapAssetPath('ui/a.prefab')\n"
     "assert(found and bundleName == 'ui.assetbundle' and assetName == 'ui/a.prefab')\n"
     "local missing, noBundle, noAsset = paths:MapAssetPath('ui/b.prefab')\n"
     "assert(not missing and noBundle == nil and noAsset == nil)",
     "Patch.Install('AssetsPathMapping', 'MapAssetPath', function(self, assetPath)\n"
     "  return true, 'patched.assetbundle', assetPath\n"
     "end)",
     "local found, bundleName, assetName = paths:MapAssetPath('ui/b.prefab')\n"
     "assert(found and bundleName == 'patched.assetbundle' and assetName == 'ui/b.prefab')"},
    {"AssetBundleManager", "MapAssetPath",
     "local found, bundleName, assetName = AssetBundleManager.Instance:MapAssetPath('ui/none.prefab')\n"
     "assert(not found and bundleName == nil and assetName == nil)",
     "Patch.Install('AssetBundleManager', 'MapAssetPath', function(self, assetPath)\n"
     "  return true, 'patched.assetbundle'\n"
     "end)",
     "local found, bundleName, assetName = AssetBundleManager.Instance:MapAssetPath('ui/none.prefab')\n"
     "assert(found and bundleName == 'patched.assetbundle' and assetName == nil)"},
};

class OutAndBufferCallsTest : public test::WithScriptEnv<test::World>, public ::testing::WithParamInterface<Call> {
protected:
    OutAndBufferCallsTest() {
        // Installed before the bindings are applied, so that errors reported during setup are
        // collected too.
        env_.SetErrorReport([this](const eng::bind::ScriptError& error) { reported_ += error.message + "\n"; });
        SetUpGameScripting();
        eng::bind::ScriptBindings::ApplyAll(env_.Bindings());
    }
    // The registry is a shared instance, so a patch left by a test that stopped early would reach
    // the next one. This destructor runs before the base class destroys env_, so the Lua state
    // passed here still exists.
    ~OutAndBufferCallsTest() override { eng::bind::PatchRegistry::Instance().RemoveAll(env_.State()); }

    // Collects errors that reach the environment's report instead of the text Run returns.
    std::string reported_;
};

TEST_P(OutAndBufferCallsTest, TheScriptsFormCallsTheOperationAndItsPatch) {
    const Call& call = GetParam();
    // An ASSERT because the later chunks use its globals, such as mask, capsule, bullet, paths and
    // madeHit.
    ASSERT_EQ(Run(kField), "");
    EXPECT_EQ(Run(call.call), "");
    // If the patch could not be installed, the next call would fail only as a consequence, so the
    // test stops here.
    ASSERT_EQ(Run(call.patch), "");
    EXPECT_EQ(Run(call.patchedCall), "");
    // Run can return an empty string even though an error was reported on the way, so the report
    // is checked separately.
    EXPECT_EQ(reported_, "");
    ASSERT_EQ(Run(std::string("Patch.Remove('") + call.className + "', '" + call.operation + "')"), "");
    EXPECT_EQ(Run(call.call), "") << "the body again once the patch is removed";
}

// GoogleTest allows only letters, digits and underscores in these names and needs them unique. The
// class name keeps the two MapAssetPath entries apart.
INSTANTIATE_TEST_SUITE_P(Surface, OutAndBufferCallsTest, ::testing::ValuesIn(kCalls), [](const auto& param) {
    return std::string(param.param.className) + "_" + param.param.operation;
});

}  // namespace
}  // namespace thimbra
