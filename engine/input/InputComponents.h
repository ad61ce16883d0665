#pragma once

namespace eng {

// Makes "Joystick" (with its settings as fields: speed, moveCurve, additionalRotation, followOffsetScale,
// lockInJump, gravity, jumpSpeed, cameraFollow, cameraOffset, center, radius) and "Tappable" available to
// templates and to AddComponent by name. Calling it again changes nothing.
void RegisterInputComponents();

}  // namespace eng
