#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct XXH3_state_s;

namespace eng {
class Engine;
}

namespace thimbra {

class BulletScript;
class PawnScript;

// One 64-bit hash of the battle's state in a frame: every findable pawn (PawnScript and its kinds: id, type,
// position, rotation, active and initialised, dissolving) and bullet (BulletScript: id, flight type, position,
// rotation, direction, whether it flies), over the exact bits of the floats (xxHash, XXH3). Pawns and bullets
// go in by id, equal ids in creation order, never by address: two runs that play the same battle give the
// same hashes frame by frame. Keeps its lists between frames. Main thread only.
class BattleStateHash {
public:
    std::uint64_t Compute(const eng::Engine& engine);

    BattleStateHash();
    ~BattleStateHash();
    BattleStateHash(const BattleStateHash&) = delete;
    BattleStateHash& operator=(const BattleStateHash&) = delete;

private:
    struct StateDeleter {
        void operator()(XXH3_state_s* state) const;
    };

    // Made once and reset for every frame, so that a frame's hash allocates nothing once the lists have grown.
    std::unique_ptr<XXH3_state_s, StateDeleter> state_;
    std::vector<PawnScript*> pawns_;
    std::vector<BulletScript*> bullets_;
};

}  // namespace thimbra
