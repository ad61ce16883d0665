#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/gamehost/BattleOptions.h"
#include "app/gamehost/BattleRecord.h"
#include "engine/core/EngineSystem.h"
#include "engine/input/TouchFeed.h"
#include "engine/input/Joystick.h"
#include "src/battle/bullets/BattleStateHash.h"
#include "src/scripting/BattleStatus.h"

namespace eng {
class Engine;
namespace bind {
class LuaEnv;
}
}  // namespace eng

namespace thimbra {
class BattleDebugRecorder;
}

namespace thimbra::host {

// Plays the battle for the host, main job and script runs alike. It seeds the game before it starts, gives
// every frame its time (fixed, rounded to exact binary fractions, or recorded), finds the battle's start and
// end in GameMain.status, and for every battle frame hashes the pawns and bullets (printing the hashes, writing
// them into a record or checking them against one), feeds a replay's recorded touches and sticks, draws the
// live status line, takes pictures, and keeps the figures of the summary and the report.
//
// The battle starts in the frame whose end finds status.started (a script run without the table: its first
// frame). There the physics step's phase is reset, so that the frames before, whose number depends on the
// network, do not carry over. The run ends about a second of battle time after status.over (a replay: when
// its frames are played, or at the first frame that differs).
class BattleDriver final : public eng::EngineSystem, eng::JoystickStickHook, eng::TouchFeedHook {
public:
    // 1/60 s rounded to 1/4096 s: every time the clock adds up is then exact, whatever it started from.
    static constexpr float kFrameTimeQuantum = 1.0f / 4096;
    static constexpr float kFixedFrameTime = 68 * kFrameTimeQuantum;
    // The end stays on the screen this long after status.over.
    static constexpr float kEndShownSeconds = 1;

    struct Settings {
        BattleOptions options;
        // A script run: without GameMain.status, the battle starts in the first frame.
        bool scriptRun = false;
        // The frame time of fixed frames before rounding.
        float fixedFrameTime = 1.0f / 60;
        // Where the status line and the summary go; the hashes go to hashOut.
        std::FILE* out = stdout;
        std::FILE* hashOut = stdout;
        bool interactive = false;
        // Show the status line and the summary even when the game keeps no battle status.
        bool announce = true;
    };

    BattleDriver(eng::Engine& engine, Settings settings);
    ~BattleDriver() override;

    // Reads the record to replay and makes the pictures folder; false with the reason.
    bool Prepare(std::string& error);
    // Seeds every random source and sets BattleSeed and BattleScale in the game's environment; a replay refuses
    // a record of another resource version (the run then fails).
    void SeedGame(eng::bind::LuaEnv& env, const std::string& resourceVersion);
    // The time to step the next frame with, given the time the host measured or was told.
    float NextFrameTime(float proposed);
    void OnFrameEnd() override;

    // The game keeps a battle status, or the battle runs: the host waits for its end.
    bool BattleUnderWay() const { return statusSeen_ || started_; }
    bool Started() const { return started_; }
    // The run should end (the end shown, a replay played or refused).
    bool Finished() const { return finished_; }
    // Writes the record (if asked for), prints the replay's verdict and the summary; the exit code the battle
    // asks for (1: a replay differed or was refused, the record could not be written), else 0.
    int Finish();
    nlohmann::json Report() const;

private:
    // Heap allocations so far: operator new's (native) and the Lua states' (scripts).
    struct AllocationCounts {
        std::uint64_t native = 0;
        std::uint64_t scripts = 0;
    };
    struct FrameFigures {
        double milliseconds;
        AllocationCounts allocations;
        float battleTime;
    };

    static AllocationCounts CountAllocations();

    void Start();
    void Applied(const eng::Joystick& joystick, bool& held, eng::Vector2& stick) override;
    void Taking(std::vector<eng::TouchFeed>& events) override;
    void CheckReplay(std::uint64_t hash);
    void Fail(std::string reason);
    void TakePicture();
    void DrawStatusLine(bool force);
    void EndStatusLine();
    void PrintSummary() const;
    bool Announcing() const { return settings_.announce || statusSeen_; }
    // The record's frame being stepped now, if there is one.
    const BattleRecord::Frame* ReplayFrame() const;

    eng::Engine& engine_;
    Settings settings_;
    std::optional<BattleRecord> replay_;
    BattleRecord record_;
    // The touches and sticks of the frame being stepped, for the record.
    BattleRecord::Frame frameInput_;
    BattleStateHash hash_;
    BattleDebugRecorder* pictures_ = nullptr;

    BattleStatus status_;
    bool statusSeen_ = false;
    bool started_ = false;
    bool finished_ = false;
    std::string failure_;
    std::int64_t frames_ = 0;        // frames seen, before the battle too
    std::int64_t battleFrame_ = -1;  // the battle frame that ended last
    std::size_t stickIndex_ = 0;     // the next joystick's stick in this frame
    float lastFrameTime_ = 0;
    float roundingCarry_ = 0;
    float battleTime_ = 0;
    float overAt_ = -1;
    float nextPictureAt_ = 0;
    std::int64_t picturesTaken_ = 0;
    std::chrono::steady_clock::time_point frameStart_;
    std::chrono::steady_clock::time_point lastStatusLine_;
    bool statusLineOpen_ = false;
    AllocationCounts allocationsAtFrameEnd_;
    std::vector<FrameFigures> figures_;
    std::set<std::int64_t> roomsEntered_;
    std::int64_t comparedFrames_ = 0;
};

}  // namespace thimbra::host
