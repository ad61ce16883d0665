#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"

namespace eng {

// What a joystick drives: a character component (the player's hero) implements it next to being a
// Component, and is attached with Joystick::SetTarget. Called from the joystick's frame steps.
class JoystickTarget {
public:
    virtual ~JoystickTarget() = default;

    // Turn to these Euler angles (degrees), however the character smooths it.
    virtual void Rotate(const Vector3& eulerDegrees) = 0;
    // Move by this motion (world units for this frame); returns the character's collision flags.
    virtual std::uint32_t Move(const Vector3& motion) = 0;
    virtual bool IsGrounded() const = 0;
    // The point the joystick's follow camera looks at.
    virtual Vector3 GetCameraTargetPosition() const = 0;
};

}  // namespace eng
