#pragma once

#include "engine/core/Event.h"

namespace thimbra {

// Counts the distance a monster travels while on, and raises its onMove each time the total passes another
// MoveEventInterval (0.5) beyond the last event: 0.5, 1.0, 1.5, ... A long step raises several events. The
// distance is added while the monster moves and the events are raised afterwards (Raise), so that no
// listener runs in the middle of a move.
class MonsterMoveEventGen {
public:
    // On, from 0.
    void Start();
    void Stop() { on_ = false; }
    bool IsOn() const { return on_; }

    void Add(float distance) {
        if (on_) total_ += distance;
    }
    // Raises onMove for every interval passed (strictly) since the last event.
    void Raise(eng::Event<float>& onMove);

    float Total() const { return total_; }
    float LastEventDistance() const { return lastEvent_; }

private:
    bool on_ = false;
    float total_ = 0;
    float lastEvent_ = 0;
};

}  // namespace thimbra
