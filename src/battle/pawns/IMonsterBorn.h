#pragma once

namespace thimbra {

// A monster's entrance into the room (thrown in on an arc, or walking in). Advanced once per frame with the
// frame time; true when the entrance is over, after which the monster ends it and raises onBornOver.
class IMonsterBorn {
public:
    virtual ~IMonsterBorn() = default;
    virtual bool Update(float deltaTime) = 0;
};

}  // namespace thimbra
