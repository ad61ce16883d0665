#pragma once

#include <cstdint>
#include <string>

namespace thimbra::host {

// How a run plays its battle: the seed and scale the game is given, fixed frame times, the per-frame hashes,
// a record to write or to play again, and pictures of the field. The same for the main job and script runs.
struct BattleOptions {
    std::uint32_t seed = 1;
    // --seed given: the battle runs on fixed frames.
    bool seedGiven = false;
    std::int64_t scale = 1;
    // Prints "frame <n> <hash>" for every battle frame on stdout (everything else on stderr); fixed frames.
    bool replayHash = false;
    std::string recordFile;
    std::string replayFile;
    // Pictures of the field from above and of the screen every pictureEvery seconds of battle time.
    std::string picturesDir;
    double pictureEvery = 5;

    // Frames of a fixed length (and their times exact in binary), so that a battle plays the same each run.
    bool FixedFrames() const { return seedGiven || replayHash || !replayFile.empty(); }
    // Frame times rounded to exact binary fractions, so that a battle's times add up the same from any start.
    bool ExactFrameTimes() const { return FixedFrames() || !recordFile.empty(); }
};

}  // namespace thimbra::host
