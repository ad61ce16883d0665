/*
 * Turns scene-loaded notices into Messenger::Cleanup calls, and requests survival across scene
 * changes only for a parentless object.
 */
#include "src/scripting/MessengerHelper.h"

#include "engine/core/Engine.h"
#include "src/scripting/Messenger.h"

namespace thimbra {

void MessengerHelper::OnCreate() {
    if (!GetTransform().Parent()) eng::Engine::Get().SurviveSceneChanges(Owner());
}

void MessengerHelper::OnSceneLoaded(eng::Scene&) { Messenger::Cleanup(); }

}  // namespace thimbra
