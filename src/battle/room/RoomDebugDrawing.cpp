/*
 * Turns live room components into segments, circles, crosses and paths for the top-down view.
 * DrawRoomObjects asks the engine for one component type after another and appends to the caller's
 * drawing; it neither clears that drawing nor changes the room. Collider shapes go through
 * AddColliderOutline, which passes local points through the collider's transform, while traps and
 * drops also get a mark at their own position.
 */
#include "src/battle/room/RoomDebugDrawing.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "src/battle/room/AimLineScript.h"
#include "src/battle/room/CollideScript.h"
#include "src/battle/room/DoorScript.h"
#include "src/battle/room/DropItemScript.h"
#include "src/battle/room/TrapScript.h"

namespace thimbra {
namespace {

const eng::Color kTrapColour{1, 0.55f, 0.1f, 1};
const eng::Color kDoorColour{0.2f, 0.9f, 1, 1};
const eng::Color kDoorReportedColour{1, 0.3f, 1, 1};
const eng::Color kTriggerColour{0.7f, 0.4f, 1, 1};
const eng::Color kDropColour{1, 0.85f, 0.1f, 1};
const eng::Color kAimLineColour{1, 1, 1, 1};
// A door that reported the player this recently is drawn in its reported colour.
constexpr float kDoorReportedShowTime = 0.6f;

// Takes the box's rectangle at the height of its centre and transforms each corner, so a rotated
// or scaled box keeps its outline. Size (4, 2, 6) with centre (0, 1, 0) gives local corners at x
// -2 and 2, z -3 and 3, all at y 1.
void AddBox(const eng::BoxCollider& box, const eng::Color& color, eng::DebugDrawing& drawing) {
    const eng::Transform& transform = box.GetTransform();
    const eng::Vector3 half = box.Size() * 0.5f;
    const eng::Vector3 c = box.Center();
    // The corners must run round the rectangle, because neighbours in the array are joined;
    // another order would draw diagonals.
    const std::array<eng::Vector3, 4> corners = {
        transform.TransformPoint({c.x - half.x, c.y, c.z - half.z}), transform.TransformPoint({c.x + half.x, c.y, c.z - half.z}),
        transform.TransformPoint({c.x + half.x, c.y, c.z + half.z}), transform.TransformPoint({c.x - half.x, c.y, c.z + half.z})};
    // The remainder closes the outline: for i = 3 the segment ends at corner 0.
    for (std::size_t i = 0; i < corners.size(); ++i) drawing.segments.push_back({corners[i], corners[(i + 1) % 4], color});
}

// A circle has a single radius, so the largest axis scale is used for it, and absolute values keep
// a mirrored axis from making it negative. Scale (1, -3, 2) gives 3, so a sphere of radius 0.5 is
// drawn with 1.5.
float LargestScale(const eng::Transform& transform) {
    const eng::Vector3 scale = transform.LossyScale();
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

}  // namespace

// The casts choose the shape; a collider of another kind adds nothing.
void AddColliderOutline(const eng::Collider& collider, const eng::Color& color, eng::DebugDrawing& drawing) {
    const eng::Transform& transform = collider.GetTransform();
    if (const auto* box = dynamic_cast<const eng::BoxCollider*>(&collider)) {
        AddBox(*box, color, drawing);
    } else if (const auto* sphere = dynamic_cast<const eng::SphereCollider*>(&collider)) {
        drawing.labels.push_back({transform.TransformPoint(sphere->Center()), sphere->Radius() * LargestScale(transform), color, ""});
    } else if (const auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(&collider)) {
        // Only centre and radius count here, so a capsule lying on its side still shows as a
        // circle.
        drawing.labels.push_back({transform.TransformPoint(capsule->Center()), capsule->Radius() * LargestScale(transform), color, ""});
    }
}

void DrawRoomObjects(eng::Engine& engine, eng::DebugDrawing& drawing) {
    const float now = engine.GetClock().Time();
    for (const TrapScript* trap : engine.FindComponents<TrapScript>()) {
        // Trap colliders are drawn even while disabled, unlike those of doors and triggers below.
        for (const eng::Collider* collider : trap->Owner().GetComponents<eng::Collider>()) {
            AddColliderOutline(*collider, kTrapColour, drawing);
        }
        drawing.marks.push_back({trap->GetTransform().Position(), kTrapColour});
    }
    for (const DoorScript* door : engine.FindComponents<DoorScript>()) {
        const eng::Collider* collider = door->DoorCollider();
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        // A trigger time of zero counts as no report; without that test such a door would show as
        // reported during the clock's first 0.6 seconds. A report at 12.0 still colours the door
        // at 12.5 but not at 12.7.
        const bool reported = door->LastTriggerTime() > 0 && now - door->LastTriggerTime() < kDoorReportedShowTime;
        AddColliderOutline(*collider, reported ? kDoorReportedColour : kDoorColour, drawing);
    }
    for (const CollideScript* trigger : engine.FindComponents<CollideScript>()) {
        for (const eng::Collider* collider : trigger->Owner().GetComponents<eng::Collider>()) {
            if (collider->IsActiveAndEnabled()) AddColliderOutline(*collider, kTriggerColour, drawing);
        }
    }
    for (const DropItemScript* drop : engine.FindComponents<DropItemScript>()) {
        drawing.marks.push_back({drop->GetTransform().Position(), kDropColour});
        drawing.labels.push_back({drop->GetTransform().Position(), 0.25f, kDropColour, ""});
    }
    for (const AimLineScript* line : engine.FindComponents<AimLineScript>()) {
        // It takes two points to make a line, so shorter lists are left out.
        if (line->Points().size() > 1) drawing.paths.push_back({line->Points(), kAimLineColour});
    }
}

}  // namespace thimbra
