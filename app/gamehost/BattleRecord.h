#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/TouchFeed.h"
#include "engine/math/Vector2.h"

namespace thimbra::host {

// What a battle was given, frame by frame, and what it became: enough to play it again and check each frame.
// A text file, floats as the hexadecimal of their bits so that they come back exactly:
//
//   thimbra-battle-record <format version>
//   seed <n>
//   scale <n>
//   resource <resource version>
//   clock <time scale> <fixed step> <fixed phase> <frame time step>      (float bits; the step 0 when free)
//   frame <dt> <hash>                      one per battle frame, the first being the frame the battle started
//   touch <kind> <finger> <x> <y>          the finger events the input system took in that frame, in order
//   stick <held> <x> <y>                   the stick each joystick applied that frame, in frame-step order
//   end <frames>
//
// The first frame's inputs are not recorded: the battle is known to have started only at its end.
struct BattleRecord {
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kMagic = "thimbra-battle-record";
    // Limits a record must keep (it is read from outside).
    static constexpr std::size_t kMaxFileBytes = 512u << 20;
    static constexpr std::size_t kMaxFrames = 10'000'000;
    static constexpr std::size_t kMaxEventsPerFrame = 256;
    static constexpr std::size_t kMaxResourceVersionLength = 64;

    struct Stick {
        bool held = false;
        eng::Vector2 stick;
    };
    struct Frame {
        float deltaTime = 0;
        std::uint64_t hash = 0;
        std::vector<eng::TouchFeed> touches;
        std::vector<Stick> sticks;
    };
    struct ClockState {
        float timeScale = 1;
        float fixedDeltaTime = 0;
        float fixedPhase = 0;
        float frameStep = 0;
    };

    std::uint32_t seed = 1;
    std::int64_t scale = 1;
    std::string resourceVersion;
    ClockState clock;
    std::vector<Frame> frames;

    std::string Serialise() const;
    // The record in `text`, or nullopt with the reason (its line, what was expected) in `error`.
    static std::optional<BattleRecord> Parse(std::string_view text, std::string& error);
    // Reads and parses a file; the error names the file.
    static std::optional<BattleRecord> Load(const std::string& path, std::string& error);
};

}  // namespace thimbra::host
