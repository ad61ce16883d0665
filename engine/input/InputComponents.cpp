/*
 * Registers the input components by name, pairing each field name with the member it sets.
 */
#include "engine/input/InputComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Joystick.h"
#include "engine/input/Tappable.h"

namespace eng {

// A setting added to Joystick needs a line here before templates can name it; the script bindings
// keep a separate list.
void RegisterInputComponents() {
    // Registering again replaces the entries with equal ones.
    ComponentRegistry::Instance()
        .Register<Joystick>("Joystick")
        .Field("speed", &Joystick::speed)
        .Field("moveCurve", &Joystick::moveCurve)
        .Field("additionalRotation", &Joystick::additionalRotation)
        .Field("followOffsetScale", &Joystick::followOffsetScale)
        .Field("lockInJump", &Joystick::lockInJump)
        .Field("gravity", &Joystick::gravity)
        .Field("jumpSpeed", &Joystick::jumpSpeed)
        .Field("cameraFollow", &Joystick::cameraFollow)
        .Field("cameraOffset", &Joystick::cameraOffset)
        .Field("center", &Joystick::center)
        .Field("radius", &Joystick::radius);
    // Registered without fields, so a template can add a Tappable but has nothing to set on it.
    ComponentRegistry::Instance().Register<Tappable>("Tappable");
}

}  // namespace eng
