/*
 * Describes the battle scene's classes to the script system, so that scripts can reach their
 * methods, fields and properties by name. AddBattleSceneScriptBindings is the entry point: it adds
 * the general battle bindings, registers the scene components and hands over BindBattleScene under
 * the name "battle_scene". The names in quotes are what scripts use, so changing one breaks the
 * scripts that call it, even though the C++ code still compiles.
 */
#include "src/battle/scene/SceneBindings.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"
#include "src/battle/BattleBindings.h"
#include "src/battle/scene/BattleScript.h"
#include "src/battle/scene/RoomDebug.h"
#include "src/battle/scene/RoomGrid.h"
#include "src/battle/scene/SceneComponents.h"
#include "src/battle/scene/ShakeCameraAnim.h"

namespace thimbra {

namespace {

// The animation state machines of the camera rig, doors and books, as far as the scripts drive them.
void BindAnimator(eng::bind::BindingRegistry& registry) {
    using eng::Animator;
    // The lambdas give each call a plain signature with the name as a std::string and pass on
    // whatever the animator returns. Only speed is a property with a getter and a setter; the rest
    // are methods, because they also need the name of a parameter or state.
    eng::bind::ClassBuilder<Animator>(registry, "Animator")
        .Base<eng::Component>()
        .Method("SetTrigger", [](Animator& animator, const std::string& name) { return animator.SetTrigger(name); })
        .Method("ResetTrigger", [](Animator& animator, const std::string& name) { return animator.ResetTrigger(name); })
        .Method("SetBool", [](Animator& animator, const std::string& name, bool value) { return animator.SetBool(name, value); })
        .Method("GetBool", [](const Animator& animator, const std::string& name) { return animator.GetBool(name); })
        .Method("SetInteger",
                [](Animator& animator, const std::string& name, int value) { return animator.SetInteger(name, value); })
        .Method("SetFloat",
                [](Animator& animator, const std::string& name, float value) { return animator.SetFloat(name, value); })
        .Method("Play", [](Animator& animator, const std::string& state) { return animator.Play(state); })
        .Method("IsInState", [](const Animator& animator, const std::string& state) { return animator.IsInState(state); })
        .Property("speed", &Animator::Speed, &Animator::SetSpeed);
}

}  // namespace

// Registers every class of this group in the given registry. Member pointers bind a method
// directly, so a change to its parameters in C++ also changes what scripts have to pass.
void BindBattleScene(eng::bind::BindingRegistry& registry) {
    using eng::bind::ClassBuilder;
    BindAnimator(registry);
    // row and col are bound as fields, so a script can write them without Init; doing so does not
    // move the tile or change its key in the overlay's map. Label has a getter and a setter and
    // can be assigned.
    ClassBuilder<RoomGrid>(registry, "RoomGrid")
        .Base<eng::Component>()
        .Field("row", &RoomGrid::row)
        .Field("col", &RoomGrid::col)
        .Method("Init", &RoomGrid::Init)
        .Method("SetColor", &RoomGrid::SetColor)
        .Property("Label", &RoomGrid::Label, &RoomGrid::SetLabel);
    // Width and Height have no setter here because they only record the last StartRoom. GetGrid is
    // the script name of Grid and gives null for a tile that is not there. The template itself is
    // not bound, so scripts cannot exchange it through this class.
    ClassBuilder<RoomDebug>(registry, "RoomDebug")
        .Base<eng::Component>()
        .Field("gridWidth", &RoomDebug::gridWidth)
        .Method("StartRoom", &RoomDebug::StartRoom)
        .Method("StopRoom", &RoomDebug::StopRoom)
        .Method("ShowBlock", &RoomDebug::ShowBlock)
        .Method("GetGrid", &RoomDebug::Grid)
        .Property("Width", &RoomDebug::Width)
        .Property("Height", &RoomDebug::Height)
        .StaticFunction("CalcGridKey", &RoomDebug::CalcGridKey);
    // A directional shake of its own, for scripts that shake a node other than the camera rig's.
    ClassBuilder<ShakeCameraAnim>(registry, "ShakeCameraAnim")
        .Constructor<>()
        .Method("Start", &ShakeCameraAnim::Start)
        .Method("Update", &ShakeCameraAnim::Update)
        .Method("Stop", &ShakeCameraAnim::Stop)
        .Property("IsOver", &ShakeCameraAnim::IsOver)
        .Property("Frame", &ShakeCameraAnim::Frame);
    using B = BattleScript;
    ClassBuilder<B>(registry, "BattleScript")
        .Base<eng::Component>()
        .Method("Init", &B::Init)
        .Method("Dispose", &B::Dispose)
        .Method("ShakeCamera", &B::ShakeCamera)
        .Method("StartShakeCamera", &B::StartShakeCamera)
        .Method("StopShakeCamera", &B::StopShakeCamera)
        .Method("PlayCameraAnim", &B::PlayCameraAnim)
        .Method("StopCameraAnim", &B::StopCameraAnim)
        .Method("LoadScene", &B::LoadScene)
        .Method("GetRoomRoot", &B::GetRoomRoot)
        .Method("PlayWaterWave", &B::PlayWaterWave)
        .Method("PlayRoar", &B::PlayRoar)
        .Method("RoomDebugStart", &B::RoomDebugStart)
        .Method("RoomDebugStop", &B::RoomDebugStop)
        .Method("RoomDebugShowBlock", &B::RoomDebugShowBlock)
        .Method("Update", &B::Update)
        .Property("CameraRootTrans", &B::CameraRootTrans)
        .Property("CameraTrans", &B::CameraTrans)
        .Property("CameraAnimator", &B::CameraAnimator)
        .Property("Shake", [](const B& battle) { return battle.Shake(); })
        .Property("RoomDebug", &B::Debug)
        .StaticProperty("I", &B::I);
}

void AddBattleSceneScriptBindings() {
    AddBattleScriptBindings();
    RegisterSceneComponents();
    // BindBattleScene is passed as a function, not called here, because the registry it fills is
    // supplied by its caller.
    eng::bind::ScriptBindings::Add("battle_scene", BindBattleScene);
}

}  // namespace thimbra
