#pragma once

#include "engine/physics/PhysicsHit.h"
#include "engine/script/ClassBuilder.h"

namespace thimbra {

// The script form of a guarded capsule move (MonsterCapsuleMove, PetCapsuleMove): `moved, hit =
// pawn:Op(motion, mask)`, hit being the blocking PhysicsHit, or nil when the pawn moved.
template <class Pawn, bool (Pawn::*Op)(const eng::Vector3&, int, eng::PhysicsHit&)>
int CapsuleMoveWithHit(lua_State* state) {
    Pawn* pawn = eng::bind::Convert<Pawn*>::Get(state, 1);
    if (!pawn) return luaL_error(state, "the pawn is nil");
    const eng::Vector3 motion = eng::bind::Convert<eng::Vector3>::Get(state, 2);
    const int mask = eng::bind::Convert<int>::Get(state, 3);
    eng::PhysicsHit hit;
    const bool moved = (pawn->*Op)(motion, mask, hit);
    lua_pushboolean(state, moved);
    if (moved) {
        lua_pushnil(state);
    } else {
        eng::bind::Push(state, hit);
    }
    return 2;
}

}  // namespace thimbra
