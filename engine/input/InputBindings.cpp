/*
 * Exposes the on-screen joystick to Lua. AddInputScriptBindings is the call a program makes at
 * start-up; it puts BindInput on the list of binding functions, which then fills in a registry
 * handed to it.
 */
#include "engine/input/InputBindings.h"

#include "engine/bindings/EngineBindings.h"
#include "engine/input/InputComponents.h"
#include "engine/input/Joystick.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/RecordBuilder.h"
#include "engine/script/ScriptBindings.h"

namespace eng {

// The quoted names are what scripts use, so a C++ member can be renamed without breaking scripts
// as long as its string stays. The properties are bound to a getter alone; scripts change that
// state through the methods. moveCurve is set through the component registration and isn't bound
// here.
void BindInput(bind::BindingRegistry& registry) {
    bind::RecordBuilder<JoystickFrame>(registry, "JoystickFrame")
        .Field("direction", &JoystickFrame::direction)
        .Field("magnitude", &JoystickFrame::magnitude);
    bind::ClassBuilder<Joystick>(registry, "Joystick")
        .Base<Component>()
        .Field("speed", &Joystick::speed)
        .Field("additionalRotation", &Joystick::additionalRotation)
        .Field("followOffsetScale", &Joystick::followOffsetScale)
        .Field("lockInJump", &Joystick::lockInJump)
        .Field("gravity", &Joystick::gravity)
        .Field("jumpSpeed", &Joystick::jumpSpeed)
        .Field("cameraFollow", &Joystick::cameraFollow)
        .Field("cameraOffset", &Joystick::cameraOffset)
        .Field("center", &Joystick::center)
        .Field("radius", &Joystick::radius)
        .Method("SetTarget", &Joystick::SetTarget)
        .Method("SetCamera", &Joystick::SetCamera)
        .Method("SetStick", &Joystick::SetStick)
        .Method("ReleaseStick", &Joystick::ReleaseStick)
        .Method("PlayScript", &Joystick::PlayScript)
        .Method("Jump", &Joystick::Jump)
        .Property("isScriptPlaying", &Joystick::IsScriptPlaying)
        .Property("isHeld", &Joystick::IsHeld)
        .Property("stick", &Joystick::Stick)
        .Property("lastMove", &Joystick::LastMove)
        .Property("isJumping", &Joystick::IsJumping);
}

// The engine's own bindings go first, because Joystick is bound with Component as its base.
void AddInputScriptBindings() {
    AddEngineScriptBindings();
    RegisterInputComponents();
    bind::ScriptBindings::Add("input", BindInput);
}

}  // namespace eng
