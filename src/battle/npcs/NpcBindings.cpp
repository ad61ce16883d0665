/*
 * Exposes the NPC component classes to scripts by listing their events, fields, methods and
 * properties under the names that script code uses. AddNpcScriptBindings is the entry point: it
 * hands BindNpcScripts to the script system, which later passes in the registry to fill.
 * BindNpcScripts splits the work between the zone classes and the moving or animated ones.
 */
#include "src/battle/npcs/NpcBindings.h"

#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"
#include "src/battle/npcs/GuardianScript.h"
#include "src/battle/npcs/NpcComponents.h"
#include "src/battle/npcs/NpcMovableScript.h"
#include "src/battle/npcs/NpcScript.h"
#include "src/battle/npcs/PrisonScript.h"
#include "src/battle/npcs/RoleScript.h"
#include "src/battle/room/RoomBindings.h"

namespace thimbra {
namespace {

using eng::bind::ClassBuilder;

void BindZones(eng::bind::BindingRegistry& registry) {
    using N = NpcScript;
    // OnCreate and OnTriggerStay are listed beside the ordinary operations, so a script can call
    // these engine callbacks itself. Such a call to OnTriggerStay still passes the layer and
    // interval checks inside it.
    ClassBuilder<N>(registry, "NpcScript")
        .Base<eng::Component>()
        .Event("onTrigger", &N::onTrigger)
        .Event("onTriggerExit", &N::onTriggerExit)
        .Field("Available", &N::Available)
        .Method("Init", &N::Init)
        .Method("Active", &N::Active)
        .Method("GetPlotNode", &N::GetPlotNode)
        .Method("OnCreate", &N::OnCreate)
        .Method("OnTriggerStay", &N::OnTriggerStay)
        .Constant("TriggerInterval", N::TriggerInterval);
    // Naming NpcScript as the base keeps this entry down to the one field TransferScript adds. The
    // base is declared just above.
    ClassBuilder<TransferScript>(registry, "TransferScript")
        .Base<NpcScript>()
        .Field("transferEffect", &TransferScript::transferEffect);
}

void BindCharacters(eng::bind::BindingRegistry& registry) {
    ClassBuilder<NpcMovableScript>(registry, "NpcMovableScript")
        .Base<eng::Component>()
        .Event("onEnterDoor", &NpcMovableScript::onEnterDoor)
        .Method("MoveTo", &NpcMovableScript::MoveTo)
        .Method("Stop", &NpcMovableScript::Stop)
        .Method("Jump", &NpcMovableScript::Jump)
        .Method("OnTriggerStay", &NpcMovableScript::OnTriggerStay)
        .Property("InMove", &NpcMovableScript::InMove)
        .Property("InDoor", &NpcMovableScript::InDoor);
    ClassBuilder<PrisonScript>(registry, "PrisonScript")
        .Base<eng::Component>()
        .Field("doorObstacle", &PrisonScript::doorObstacle)
        .Method("Open", &PrisonScript::Open)
        .Method("OnCreate", &PrisonScript::OnCreate);
    ClassBuilder<GuardianScript>(registry, "GuardianScript")
        .Base<eng::Component>()
        .Event("onHit", &GuardianScript::onHit)
        .Method("Init", &GuardianScript::Init)
        .Method("Rotate", &GuardianScript::Rotate)
        .Method("StartFunc", &GuardianScript::StartFunc)
        .Method("Dispose", &GuardianScript::Dispose)
        .Property("IsRotating", &GuardianScript::IsRotating);
    // The C++ class derives from eng::Tappable, but the base declared here is eng::Component, so
    // this entry lists no onTap. Scripts hear of a tap through OnMouseClickEvent, which carries no
    // touch data.
    ClassBuilder<RoleScript>(registry, "RoleScript")
        .Base<eng::Component>()
        .Field("RoleID", &RoleScript::RoleID)
        .Field("Weapon", &RoleScript::Weapon)
        .Event("OnMouseClickEvent", &RoleScript::OnMouseClickEvent)
        .Method("StartJump", &RoleScript::StartJump)
        .Method("AnimJump", &RoleScript::AnimJump)
        .Method("UseWeapon", &RoleScript::UseWeapon)
        .Method("OnStart", &RoleScript::OnStart);
}

}  // namespace

void BindNpcScripts(eng::bind::BindingRegistry& registry) {
    BindZones(registry);
    BindCharacters(registry);
}

void AddNpcScriptBindings() {
    // The room surface goes in before the NPC one. RegisterNpcComponents guards itself against
    // repeats, while the Add call below runs each time this function is called.
    AddRoomScriptBindings();
    RegisterNpcComponents();
    eng::bind::ScriptBindings::Add("npcs", BindNpcScripts);
}

}  // namespace thimbra
