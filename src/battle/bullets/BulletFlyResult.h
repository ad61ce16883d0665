#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <variant>

#include "engine/assert/Assert.h"
#include "engine/math/Vector3.h"
#include "src/battle/RaycastHitPool.h"

namespace thimbra {

class BulletScript;
class PawnScript;

// What one step (or pass) of a flight found, in the order its bullet raises it as events. A value that holds
// nothing of the flight, so the bullet can raise it whatever its subscribers do to the flight meanwhile. The
// pawns and bullets it names live at least to the end of the frame (destruction is deferred).
class BulletFlyResult {
public:
    // onHit, through BulletScript::InvokeHit with the flight's counts.
    struct Hit {
        PawnScript* pawn;  // null for a wall, the scene, water or the ground
        eng::Vector3 point;
        eng::Vector3 normal;
        int pierceCount;
        int bounceCount;
        bool ignoreRepeat;
    };
    // A contact of a flight with a pass budget (straight and homing), raised by the bullet's pass protocol: the
    // hit, with the pawns pierced so far; then, on a pawn and while the budget lasts, the pass. Unless the pass
    // leaves the bullet held (SetPass), a pierce is counted and a stopping contact raises move end at the point.
    struct Contact {
        PawnScript* pawn;
        eng::Vector3 point;
        eng::Vector3 normal;
        int bounceCount;
        int passAllowance;  // the flight's own passes; the bullet's BonusPassCount comes on top
        bool pierce;        // counts as a pawn pierced
        bool stop;          // the flight ends here
    };
    struct HitBullet {
        BulletScript* bullet;
        eng::Vector3 point;
        eng::Vector3 normal;
    };
    // onPass without a budget (the laser's nearest pawn).
    struct Pass {
        eng::Vector3 origin;
        PawnScript* pawn;
    };
    struct Bounce {
        eng::Vector3 origin;
        eng::Vector3 dir;
        int bounceCount;
    };
    struct MoveEnd {
        eng::Vector3 position;
    };
    // The flight's move of this frame, for the flights whose scripts hear their hits before the bullet moves:
    // the bullet turns to face the point and goes there between the findings before it and those after it.
    struct Move {
        eng::Vector3 position;
    };
    using Event = std::variant<Hit, Contact, HitBullet, Pass, Bounce, MoveEnd, Move>;

    // The most one step finds: a full hit buffer (the laser), then its pass, its bounce, its move and its move end.
    static constexpr std::size_t kCapacity = RaycastHitPool::kBufferSize + 4;

    BulletFlyResult() = default;
    // Copies what was found, not the room left.
    BulletFlyResult(const BulletFlyResult& other) : count_(other.count_) {
        std::uninitialized_copy_n(other.Events().data(), count_, Slots());
    }
    BulletFlyResult& operator=(const BulletFlyResult&) = delete;

    void AddHit(PawnScript* pawn, const eng::Vector3& point, const eng::Vector3& normal, int pierceCount,
                int bounceCount, bool ignoreRepeat) {
        Add(Hit{pawn, point, normal, pierceCount, bounceCount, ignoreRepeat});
    }
    void AddContact(const Contact& contact) { Add(contact); }
    void AddHitBullet(BulletScript* bullet, const eng::Vector3& point, const eng::Vector3& normal) {
        Add(HitBullet{bullet, point, normal});
    }
    void AddPass(const eng::Vector3& origin, PawnScript* pawn) { Add(Pass{origin, pawn}); }
    void AddBounce(const eng::Vector3& origin, const eng::Vector3& dir, int bounceCount) {
        Add(Bounce{origin, dir, bounceCount});
    }
    void AddMoveEnd(const eng::Vector3& position) { Add(MoveEnd{position}); }
    void AddMove(const eng::Vector3& position) { Add(Move{position}); }

    std::span<const Event> Events() const {
        return {std::launder(reinterpret_cast<const Event*>(storage_.data())), count_};
    }

private:
    static_assert(std::is_trivially_copyable_v<Event> && std::is_trivially_destructible_v<Event>);

    void Add(const Event& event) {
        ENG_ASSERT(count_ < kCapacity, "BulletFlyResult: a step finds at most kCapacity things; raise kCapacity");
        std::construct_at(Slots() + count_, event);
        ++count_;
    }
    Event* Slots() { return reinterpret_cast<Event*>(storage_.data()); }

    // Raw room for the events, filled from the front: a step pays only for what it finds, not for kCapacity
    // default events (every frame, for every bullet).
    alignas(Event) std::array<std::byte, kCapacity * sizeof(Event)> storage_;
    std::size_t count_ = 0;
};

}  // namespace thimbra
