#pragma once

namespace thimbra {

// An effect object's flight: advanced once per frame by its FxScript until it reports that it is over.
class IFxFly {
public:
    virtual ~IFxFly() = default;
    // One frame of the flight; false once the flight is over (the script then clears it).
    virtual bool Update(float deltaTime) = 0;
};

}  // namespace thimbra
