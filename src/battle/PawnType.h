#pragma once

namespace thimbra {

// The kinds of pawn, as a pawn's PawnType field names them.
struct PawnType {
    static constexpr const char* Player = "Player";
    static constexpr const char* Monster = "Monster";
    static constexpr const char* Pet = "Pet";
    // A destructible object: reported as a pawn in hit events.
    static constexpr const char* Destruction = "Destruction";
};

}  // namespace thimbra
