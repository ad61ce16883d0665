#pragma once

#include <cstdint>

namespace thimbra {

// What one frame of a move strategy came to. Strategies only report it; the pawn that advanced them
// raises the matching event once the step is over, so listeners never run inside a strategy.
enum class MoveResult : std::uint8_t {
    None,     // moved, or waited: nothing to report
    Blocked,  // the way was blocked this frame; the move goes on
    Arrived,  // the move reached its goal; it goes on until its time runs out
    Failed,   // the move cannot go anywhere (a destination off the nav mesh): the pawn ends it
};

}  // namespace thimbra
