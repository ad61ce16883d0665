#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace eng {
class SceneObject;
}

namespace thimbra {

class IDropItemMove;

// A dropped item (coin, pickup): thrown in a bouncing arc from where it appeared, later flown to its
// collector with growing speed. Raises onMoveEnd when a move ends (the move is cleared first, so a listener
// may start the next one). Main thread only.
class DropItemScript : public eng::Component {
public:
    DropItemScript();
    ~DropItemScript() override;

    eng::Event<> onMoveEnd;

    void Init();
    // The throw to target's x and z, starting after delayTime, its first arc lasting a random time between
    // the two BattleData::DropItemThrowTime values.
    void MoveThrow(const eng::Vector3& target, float delayTime);
    void MoveStraightTo(eng::SceneObject* target, const eng::Vector3& offset);
    void Stop();
    void Dispose();
    void InvokeMoveEnd();
    // The frame step: one frame of the current move.
    void Update();

    // Replaces the current move (for moves made by hand, and tests that fix the throw time).
    void StartMove(std::unique_ptr<IDropItemMove> move);
    IDropItemMove* CurrentMove() const { return move_.get(); }

    void OnFrame() override { Update(); }

private:
    std::unique_ptr<IDropItemMove> move_;
};

}  // namespace thimbra
