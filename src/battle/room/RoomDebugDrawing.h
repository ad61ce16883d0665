#pragma once

#include "engine/debugview/TopDownView.h"
#include "engine/math/Color.h"

namespace eng {
class Collider;
class Engine;
}  // namespace eng

namespace thimbra {

// What the top-down debug view shows of a room beyond its colliders' layer colours, so that a picture shows
// the room at a glance: traps (orange outline and cross), doors (cyan outline, magenta once they report the
// player), plain triggers (violet), drops (gold crosses) and aim lines (white, their points as a path).
void DrawRoomObjects(eng::Engine& engine, eng::DebugDrawing& drawing);

// The ground outline of a collider: a box's four edges, a sphere's or capsule's circle.
void AddColliderOutline(const eng::Collider& collider, const eng::Color& color, eng::DebugDrawing& drawing);

}  // namespace thimbra
