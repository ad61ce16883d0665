#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/battle/AttachPaths.h"

namespace thimbra {

class DoorScript;

// On a room's root object: the room's four doors. In templates each is a path below the root, resolved when
// the room is created.
class RoomScript : public eng::Component {
public:
    static constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4;

    eng::Ref<DoorScript> DoorUp;
    eng::Ref<DoorScript> DoorDown;
    eng::Ref<DoorScript> DoorLeft;
    eng::Ref<DoorScript> DoorRight;

    // 1 up, 2 down, 3 left, 4 right; null for any other value or a door the room does not have.
    DoorScript* GetDoor(int dir) const;

    void SetAttachPath(const std::string& field, std::string path) { paths_.Set(field, std::move(path)); }

    void OnCreate() override;

private:
    AttachPaths paths_;
};

}  // namespace thimbra
