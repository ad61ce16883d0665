#pragma once

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "src/battle/room/RoomComponents.h"
#include "tests/src/battle/pawns/PawnRoom.h"

namespace thimbra::test {

// The pawn room with the room objects registered, and the times at which an event was raised.
class RoomFixture : public PawnRoom {
protected:
    RoomFixture() { RegisterRoomComponents(); }

    // A trigger box of the given size on its own object.
    eng::SceneObject& AddTriggerBox(const std::string& name, eng::Vector3 centre, eng::Vector3 size) {
        eng::SceneObject& object = Spawn(name);
        object.GetTransform().SetPosition(centre);
        auto& box = object.AddComponent<eng::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        return object;
    }

    template <class Event>
    void RecordTimes(Event& event, std::vector<float>& times) {
        event.AddListener([this, &times] { times.push_back(Now()); });
    }
};

}  // namespace thimbra::test
