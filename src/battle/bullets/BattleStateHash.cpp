/*
 * Gathers the pawns and bullets, sorts them into a repeatable order and feeds chosen fields of
 * each into one XXH3 state, whose digest is the result. The lists and the state are kept for
 * reuse, but Compute refills the lists and resets the state on each call. The order and types of
 * the fed fields are part of the hash, so changing either changes the result for the same battle.
 */
#include "src/battle/bullets/BattleStateHash.h"

#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <type_traits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/pawns/PawnDissolve.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {

namespace {

class Feed {
public:
    // The reset starts a new hash, so nothing from the previous frame carries over in the reused
    // state.
    explicit Feed(XXH3_state_t& state) : state_(state) { XXH3_64bits_reset(&state_); }
    template <class T>
    void Add(const T& value) {
        // Refuses types with padding, whose stray bytes could differ between equal values. Floats
        // fail this test too, hence their own overload.
        static_assert(std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>);
        XXH3_64bits_update(&state_, &value, sizeof value);
    }
    // Bits, not numeric equality, are compared: 0.0 and -0.0 hash differently.
    void Add(float value) { Add(std::bit_cast<std::uint32_t>(value)); }
    void Add(const std::string& text) {
        // The length goes first so that adjacent texts stay distinct: "ab", "c" would otherwise
        // feed the same bytes as "a", "bc".
        Add(text.size());
        XXH3_64bits_update(&state_, text.data(), text.size());
    }
    void Add(const eng::Vector3& v) {
        Add(v.x), Add(v.y), Add(v.z);
    }
    void Add(const eng::Quaternion& q) {
        Add(q.x), Add(q.y), Add(q.z), Add(q.w);
    }
    std::uint64_t Digest() const { return XXH3_64bits_digest(&state_); }

private:
    XXH3_state_t& state_;
};

}  // namespace

void BattleStateHash::StateDeleter::operator()(XXH3_state_s* state) const { XXH3_freeState(state); }

BattleStateHash::BattleStateHash() = default;
BattleStateHash::~BattleStateHash() = default;

std::uint64_t BattleStateHash::Compute(const eng::Engine& engine) {
    pawns_.clear();
    bullets_.clear();
    engine.ForEachComponent<PawnScript>([this](PawnScript& pawn) { pawns_.push_back(&pawn); });
    engine.ForEachComponent<BulletScript>([this](BulletScript& bullet) { bullets_.push_back(&bullet); });
    // Equal ids in creation order (a sort, not a stable sort: that one takes a buffer from the heap).
    std::sort(pawns_.begin(), pawns_.end(), [](const PawnScript* a, const PawnScript* b) {
        // Pawns with (id, serial) of (7, 4), (3, 9), (7, 2) come out as (3, 9), (7, 2), (7, 4).
        return a->PawnID != b->PawnID ? a->PawnID < b->PawnID : a->Serial() < b->Serial();
    });
    std::sort(bullets_.begin(), bullets_.end(), [](const BulletScript* a, const BulletScript* b) {
        return a->ID() != b->ID() ? a->ID() < b->ID() : a->Serial() < b->Serial();
    });

    if (!state_) state_.reset(XXH3_createState());
    Feed feed(*state_);
    // Each list is preceded by its count, which marks where the pawns end and the bullets begin.
    feed.Add(pawns_.size());
    for (PawnScript* pawn : pawns_) {
        const eng::Transform& transform = pawn->GetTransform();
        feed.Add(pawn->PawnID);
        feed.Add(pawn->PawnType);
        feed.Add(transform.Position());
        feed.Add(transform.Rotation());
        feed.Add(pawn->IsActiveAndEnabled());
        feed.Add(pawn->IsInitialised());
        // A pawn with no dissolve hashes the same as one whose dissolve is not running.
        feed.Add(pawn->Dissolve() && pawn->Dissolve()->IsRunning());
    }
    feed.Add(bullets_.size());
    for (BulletScript* bullet : bullets_) {
        const eng::Transform& transform = bullet->GetTransform();
        feed.Add(bullet->ID());
        feed.Add(static_cast<int>(bullet->Param().FlyType));
        feed.Add(transform.Position());
        feed.Add(transform.Rotation());
        feed.Add(bullet->Param().Direction);
        feed.Add(bullet->HasFlight());
    }
    return feed.Digest();
}

}  // namespace thimbra
