#pragma once

#include <string_view>

namespace thimbra {

// The kinds of pawn, as a pawn's PawnType field names them, and the tests by kind that the battle code makes.
struct PawnType {
    static constexpr const char* Player = "Player";
    static constexpr const char* Monster = "Monster";
    static constexpr const char* Pet = "Pet";
    // A destructible object: reported as a pawn in hit events.
    static constexpr const char* Destruction = "Destruction";

    // Whether a pawn of this kind is the player's character, the one traps and monster strikes report.
    static bool IsPlayer(std::string_view pawnType);
    // Whether a pawn of this kind is a destructible object, which some bullet flights treat apart.
    static bool IsDestruction(std::string_view pawnType);
};

}  // namespace thimbra
