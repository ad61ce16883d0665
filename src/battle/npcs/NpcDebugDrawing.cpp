/*
 * Adds the NPC types to the top-down debug view by reading component state and appending outlines,
 * segments, labels and marks to the drawing. It changes nothing in the scene. Each pass searches
 * the engine afresh for one component type, so no list of NPCs is kept between calls.
 */
#include "src/battle/npcs/NpcDebugDrawing.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/Collider.h"
#include "src/battle/npcs/GuardianScript.h"
#include "src/battle/npcs/NpcMovableScript.h"
#include "src/battle/npcs/NpcScript.h"
#include "src/battle/npcs/PrisonScript.h"
#include "src/battle/room/RoomDebugDrawing.h"

namespace thimbra {
namespace {

const eng::Color kZoneColour{0.3f, 1, 0.3f, 1};
const eng::Color kZoneReportedColour{1, 1, 1, 1};
const eng::Color kWalkerColour{0.6f, 1, 0.8f, 1};
const eng::Color kCageColour{0.8f, 0.6f, 0.3f, 1};
const eng::Color kGuardianColour{1, 0.9f, 0.5f, 1};
constexpr float kZoneReportedShowTime = 0.6f;

void AddObstacle(const eng::NavObstacle& obstacle, eng::DebugDrawing& drawing) {
    eng::Vector3 min, max;
    obstacle.WorldBounds(min, max);
    // The corners run round the rectangle at height 0, so (i + 1) % 4 joins neighbours and, at i =
    // 3, closes the outline back to corner 0. The extra segment is a diagonal that sets obstacles
    // apart from plain zones.
    const eng::Vector3 corners[4] = {{min.x, 0, min.z}, {max.x, 0, min.z}, {max.x, 0, max.z}, {min.x, 0, max.z}};
    for (int i = 0; i < 4; ++i) drawing.segments.push_back({corners[i], corners[(i + 1) % 4], kCageColour});
    drawing.segments.push_back({corners[0], corners[2], kCageColour});
}

}  // namespace

void DrawNpcs(eng::Engine& engine, eng::DebugDrawing& drawing) {
    const float now = engine.GetClock().Time();
    for (const NpcScript* npc : engine.FindComponents<NpcScript>()) {
        const eng::Collider* zone = npc->Zone();
        if (!zone || !zone->IsActiveAndEnabled()) continue;
        // The test against 0 keeps a zone whose time was never set from showing white during the
        // first 0.6 seconds of the clock.
        const bool reported = now - npc->LastTriggerTime() < kZoneReportedShowTime && npc->LastTriggerTime() > 0;
        AddColliderOutline(*zone, reported ? kZoneReportedColour : kZoneColour, drawing);
    }
    for (const NpcMovableScript* walker : engine.FindComponents<NpcMovableScript>()) {
        const eng::Vector3 position = walker->GetTransform().Position();
        drawing.labels.push_back({position, 0.5f, kWalkerColour, ""});
        // The line ends at the point given to MoveTo, even while a door walk is heading two units
        // past it.
        if (walker->InMove()) drawing.segments.push_back({position, walker->TargetPosition(), kWalkerColour});
    }
    for (const PrisonScript* cage : engine.FindComponents<PrisonScript>()) {
        drawing.marks.push_back({cage->GetTransform().Position(), kCageColour});
        const eng::SceneObject* door = cage->doorObstacle.Get();
        // PrisonScript::Open deactivates the door object, so an opened cage keeps its mark but
        // loses its obstacle outline.
        if (!door || !door->ActiveInHierarchy()) continue;
        for (const eng::NavObstacle* obstacle : door->GetComponentsInChildren<eng::NavObstacle>()) AddObstacle(*obstacle, drawing);
    }
    for (const GuardianScript* guardian : engine.FindComponents<GuardianScript>()) {
        drawing.labels.push_back({guardian->GetTransform().Position(), 0.4f, kGuardianColour, ""});
    }
}

}  // namespace thimbra
