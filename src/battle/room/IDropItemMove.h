#pragma once

namespace thimbra {

// A dropped item's movement: advanced once per frame by its DropItemScript until it reports that it ended
// (the script then raises its move end). Owned by the item and replaced whole.
class IDropItemMove {
public:
    virtual ~IDropItemMove() = default;
    // One frame of movement; true when the move has ended.
    virtual bool Update(float deltaTime) = 0;
    virtual void Stop() = 0;
};

}  // namespace thimbra
