/*
 * Connects the scripts to the camera rig and the room scenes by looking up the tagged objects in
 * Init and forwarding later calls to them. Init must run once those objects exist, since nothing
 * here searches for the tags again; a call whose target is absent does nothing, returns null or
 * logs an error. Methods with a patch slot ask it first and skip their native body when the slot
 * has handled the call. OnFrame steps the shakes through Update, so a patched Update takes effect
 * there too.
 */
#include "src/battle/scene/BattleScript.h"

#include <filesystem>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "src/render/WaterWaveEffect.h"
#include "engine/render/Camera.h"
#include "engine/script/PatchCall.h"
#include "engine/script/PatchSlot.h"
#include "src/base/Logger.h"
#include "src/battle/Tag.h"
#include "src/battle/scene/LoopShakeCameraAnim.h"
#include "src/battle/scene/RoomDebug.h"
#include "src/battle/scene/ShakeCameraAnim.h"

namespace thimbra {
namespace {

using eng::bind::PatchSlot;
// Each slot pairs the class name with a method name, and the method of that name runs it before
// anything else. A new patchable method needs a slot here and the same test at its top.
PatchSlot kPatchInit{"BattleScript", "Init"};
PatchSlot kPatchDispose{"BattleScript", "Dispose"};
PatchSlot kPatchUpdate{"BattleScript", "Update"};
PatchSlot kPatchShakeCamera{"BattleScript", "ShakeCamera"};
PatchSlot kPatchStartShakeCamera{"BattleScript", "StartShakeCamera"};
PatchSlot kPatchStopShakeCamera{"BattleScript", "StopShakeCamera"};
PatchSlot kPatchPlayCameraAnim{"BattleScript", "PlayCameraAnim"};
PatchSlot kPatchStopCameraAnim{"BattleScript", "StopCameraAnim"};
PatchSlot kPatchLoadScene{"BattleScript", "LoadScene"};
PatchSlot kPatchGetRoomRoot{"BattleScript", "GetRoomRoot"};
PatchSlot kPatchPlayWaterWave{"BattleScript", "PlayWaterWave"};
PatchSlot kPatchPlayRoar{"BattleScript", "PlayRoar"};
PatchSlot kPatchRoomDebugStart{"BattleScript", "RoomDebugStart"};
PatchSlot kPatchRoomDebugStop{"BattleScript", "RoomDebugStop"};
PatchSlot kPatchRoomDebugShowBlock{"BattleScript", "RoomDebugShowBlock"};

// Holding the reference inside a function creates it on first use, so it does not depend on the
// order in which static objects of different source files are initialised.
eng::Ref<BattleScript>& Current() {
    static eng::Ref<BattleScript> current;
    return current;
}

// The loaded scene named after the file of sceneUrl, without its folders and extension.
eng::Scene* LoadedSceneOf(const std::string& sceneUrl, std::string& name) {
    // Only the last extension goes: "rooms/Cave.v2.scene" gives "Cave.v2". The name is set even
    // when no scene is found, because LoadScene logs it in both cases.
    name = std::filesystem::path(sceneUrl).stem().string();
    eng::Scene* scene = eng::Engine::Get().FindScene(name);
    // A scene that is known but not yet loaded counts as not found.
    return scene && scene->IsLoaded() ? scene : nullptr;
}

}  // namespace

// Defined here, where both shake classes are complete types; the header only declares them, and
// the unique_ptr members need the full types to delete their objects.
BattleScript::BattleScript() = default;
BattleScript::~BattleScript() = default;

BattleScript* BattleScript::I() { return Current().Get(); }

void BattleScript::Init() {
    if (kPatchInit.Run(this)) return;
    Current() = this;
    eng::Engine& engine = eng::Engine::Get();
    // Cleared first because the lookups below assign only on success; otherwise a second Init
    // without a rig would keep the references of the earlier one.
    cameraRoot_ = nullptr;
    cameraAnimator_ = nullptr;
    if (eng::SceneObject* root = engine.FindWithTag(Tag::GameCameraRoot)) {
        cameraRoot_ = &root->GetTransform();
        // The animator is taken from the child, so a rig without "Shake" still provides its root
        // transform but no camera animations.
        if (eng::Transform* shake = root->GetTransform().Find("Shake")) {
            cameraAnimator_ = shake->Owner().GetComponent<eng::Animator>();
        }
    }
    eng::SceneObject* camera = engine.FindWithTag(Tag::MainCamera);
    camera_ = camera ? &camera->GetTransform() : nullptr;
    gameCamera_ = camera ? camera->GetComponent<eng::Camera>() : nullptr;
    // Made only after the rig should be in place, because the loop shake looks up its node in its
    // default constructor. A further Init replaces both objects.
    shake_ = std::make_unique<ShakeCameraAnim>();
    loopShake_ = std::make_unique<LoopShakeCameraAnim>();
    eng::SceneObject* debug = engine.FindWithTag(RoomDebug::kTag);
    roomDebug_ = debug ? debug->GetComponent<RoomDebug>() : nullptr;
    eng::PhysicsWorld::Of(engine).SetAutoSyncTransforms(false);
}

void BattleScript::Dispose() {
    if (kPatchDispose.Run(this)) return;
    if (shake_) shake_->Stop();
    cameraRoot_ = nullptr;
    camera_ = nullptr;
    // Another instance may have run Init since; its entry must survive the disposal of this one.
    if (Current().Get() == this) Current() = nullptr;
}

void BattleScript::OnFrame() {
    // Without this test a patched Update would also run on frames before Init, since the patch is
    // asked before the body checks anything.
    if (shake_) Update();
}

void BattleScript::Update() {
    if (kPatchUpdate.Run(this)) return;
    if (shake_) shake_->Update();
    if (loopShake_) loopShake_->Update();
}

void BattleScript::ShakeCamera(const eng::Vector3& bulletDir, float range, int frame) {
    if (kPatchShakeCamera.Run(this, bulletDir, range, frame)) return;
    if (shake_) shake_->Start(bulletDir, range, frame);
}

void BattleScript::StartShakeCamera(float range) {
    if (kPatchStartShakeCamera.Run(this, range)) return;
    if (loopShake_) loopShake_->Start(range);
}

void BattleScript::StopShakeCamera() {
    if (kPatchStopShakeCamera.Run(this)) return;
    if (loopShake_) loopShake_->Stop();
}

void BattleScript::PlayCameraAnim(const std::string& trigger) {
    if (kPatchPlayCameraAnim.Run(this, trigger)) return;
    eng::Animator* animator = cameraAnimator_.Get();
    if (!animator) return;
    // StopCameraAnim disables the animator, so it has to be enabled again before the trigger is
    // set.
    animator->SetEnabled(true);
    animator->SetTrigger(trigger);
}

void BattleScript::StopCameraAnim() {
    if (kPatchStopCameraAnim.Run(this)) return;
    if (eng::Animator* animator = cameraAnimator_.Get()) animator->SetEnabled(false);
}

bool BattleScript::LoadScene(const std::string& sceneUrl) {
    // The result tests true when the patch has answered, whatever the answer is: a patched false
    // is returned like a patched true.
    if (auto patched = kPatchLoadScene.Run<bool>(this, sceneUrl)) return *patched;
    std::string name;
    eng::Scene* scene = LoadedSceneOf(sceneUrl, name);
    if (scene) eng::Engine::Get().SetActiveScene(*scene);
    Logger::Log("scene {0} isLoaded {1}", name, scene ? "True" : "False");
    return false;
}

eng::SceneObject* BattleScript::GetRoomRoot(const std::string& sceneUrl) {
    if (auto patched = kPatchGetRoomRoot.Run<eng::SceneObject*>(this, sceneUrl)) return *patched;
    std::string name;
    eng::Scene* scene = LoadedSceneOf(sceneUrl, name);
    if (!scene) return nullptr;
    // Activation comes before the check for root objects, so an empty scene becomes the active one
    // even though the result is null.
    eng::Engine::Get().SetActiveScene(*scene);
    return scene->RootObjects().empty() ? nullptr : scene->RootObjects().front();
}

void BattleScript::PlayWaterWave(const eng::Vector3& monsterPos) {
    if (kPatchPlayWaterWave.Run(this, monsterPos)) return;
    // A non-null wave means the helper has just found gameCamera_ alive, so the reference can be
    // followed here without a second test.
    if (WaterWaveEffect* wave = HandOffToWaterWave("PlayWaterWave")) wave->PlayAtWorldPoint(*gameCamera_.Get(), monsterPos);
}

void BattleScript::PlayRoar(const eng::Vector3& pos) {
    if (kPatchPlayRoar.Run(this, pos)) return;
    if (WaterWaveEffect* wave = HandOffToWaterWave("PlayRoar")) wave->PlayRoarAtWorldPoint(*gameCamera_.Get(), pos);
}

// The main camera's water-wave effect; null, with the reason logged, when there is no camera or no effect on it,
// so that a script relying on the wave learns why nothing shows.
WaterWaveEffect* BattleScript::HandOffToWaterWave(const char* operation) {
    eng::Camera* camera = gameCamera_.Get();
    if (!camera) {
        Logger::LogError("BattleScript.{0}: no battle camera (an object tagged MainCamera with a camera) to place the wave",
                         operation);
        return nullptr;
    }
    // Looked up on every call rather than kept from Init, so an effect added to the camera later
    // is found as well.
    WaterWaveEffect* wave = camera->Owner().GetComponent<WaterWaveEffect>();
    if (!wave) Logger::LogError("BattleScript.{0}: the main camera has no water-wave effect; the wave is not played", operation);
    return wave;
}

void BattleScript::RoomDebugStart(int width, int height) {
    if (kPatchRoomDebugStart.Run(this, width, height)) return;
    // Without an overlay in the scene the three debug calls do nothing, so scripts need not ask
    // whether there is one.
    if (RoomDebug* debug = roomDebug_.Get()) debug->StartRoom(width, height);
}

void BattleScript::RoomDebugStop() {
    if (kPatchRoomDebugStop.Run(this)) return;
    if (RoomDebug* debug = roomDebug_.Get()) debug->StopRoom();
}

void BattleScript::RoomDebugShowBlock(int row, int col, bool block) {
    if (kPatchRoomDebugShowBlock.Run(this, row, col, block)) return;
    if (RoomDebug* debug = roomDebug_.Get()) debug->ShowBlock(row, col, block);
}

// These return null until Init has found the object in question, so callers must test the result.
eng::Transform* BattleScript::CameraRootTrans() const { return cameraRoot_.Get(); }
eng::Transform* BattleScript::CameraTrans() const { return camera_.Get(); }
eng::Camera* BattleScript::GameCamera() const { return gameCamera_.Get(); }
eng::Animator* BattleScript::CameraAnimator() const { return cameraAnimator_.Get(); }
RoomDebug* BattleScript::Debug() const { return roomDebug_.Get(); }

}  // namespace thimbra
