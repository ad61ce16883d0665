/*
 * Runs one battle from its seeding to its exit code, either live or from a record. Prepare loads
 * the record and SeedGame seeds with the values it left in the settings; then each frame passes
 * through NextFrameTime, which fixes its length, and OnFrameEnd, which reads the game's status and
 * does the bookkeeping. The battle frame number is the shared state: it advances in OnFrameEnd,
 * and the input hooks, the recorded times and the hash check find their place in the record by it.
 * Failures are kept as one reason that ends the run, and Finish turns it into output and an exit
 * code.
 */
#include "app/gamehost/BattleDriver.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <filesystem>

#include <sys/resource.h>

#include "tools/heapcount/HeapCount.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIo.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/script/LuaEnv.h"
#include "engine/script/ScriptAllocations.h"
#include "src/battle/BattleRandom.h"
#include "src/battle/bullets/BattleDebugRecorder.h"
#include "src/battle/bullets/BulletHitCounts.h"
#include "src/battle/npcs/NpcDebugDrawing.h"
#include "src/battle/room/RoomDebugDrawing.h"
#include "src/scripting/LuaManager.h"

namespace thimbra::host {

namespace {

// A log file gets a status line this often; a terminal has its line redrawn every frame.
constexpr std::chrono::seconds kStatusLineInterval{3};
// Allocations per frame are reported for the battle's steady state: after its first second.
constexpr float kSteadyStateAfterSeconds = 1;
// The longest frame time rounding gives, below the clock's cap.
constexpr float kLongestRoundedFrameTime = 1365 * BattleDriver::kFrameTimeQuantum;

// Rounds to the nearest whole number of steps: 1/60 s is 68.27 steps and becomes 68/4096 s.
// Negative times become 0, and anything above 1365 steps is held there.
float RoundToQuantum(float seconds) {
    const float steps = std::round(std::clamp(seconds, 0.0f, kLongestRoundedFrameTime) / BattleDriver::kFrameTimeQuantum);
    return steps * BattleDriver::kFrameTimeQuantum;
}

// Nearest-rank percentile: of 10 values, a share of 0.5 takes the fifth smallest (ceil(5) - 1 =
// index 4) and 0.99 the largest (ceil(9.9) - 1 = index 9). The vector comes by value because
// nth_element reorders it, and the caller still needs its own in frame order.
template <class T>
T Percentile(std::vector<T> values, double share) {
    if (values.empty()) return T{};
    const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size()))) - 1;
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(std::min(index, values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

double Mean(const std::vector<std::uint64_t>& values) {
    double sum = 0;
    for (const std::uint64_t value : values) sum += static_cast<double>(value);
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Linux gives ru_maxrss in kilobytes, so it is passed on as it is; 0 stands for a failed call.
std::int64_t PeakResidentKilobytes() {
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<std::int64_t>(usage.ru_maxrss) : 0;
}

// Sixteen digits with leading zeros, the same form the record file uses, so that a printed hash
// can be searched for in a record.
std::string HashText(std::uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, hash);
    return text;
}

}  // namespace

BattleDriver::BattleDriver(eng::Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {
    // Counting from here, a log file gets its first unforced status line no sooner than one
    // interval after construction.
    lastStatusLine_ = std::chrono::steady_clock::now();
}

// Both hooks hold a plain pointer to this driver, so they must be cleared before it goes. Finish
// clears them too; this covers a run that ends without it.
BattleDriver::~BattleDriver() {
    eng::Joystick::SetStickHook(nullptr);
    if (eng::InputSystem* input = engine_.GetSystem<eng::InputSystem>()) input->SetFeedHook(nullptr);
}

bool BattleDriver::Prepare(std::string& error) {
    const BattleOptions& options = settings_.options;
    if (!options.replayFile.empty()) {
        // The record's seed and scale replace the ones from the options, so this has to happen
        // before SeedGame reads them.
        replay_ = BattleRecord::Load(options.replayFile, error);
        if (!replay_) return false;
        settings_.options.seed = replay_->seed;
        settings_.options.scale = replay_->scale;
    }
    if (!options.picturesDir.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(options.picturesDir, failure);
        if (failure) {
            error = "cannot make the pictures folder '" + options.picturesDir + "': " + failure.message();
            return false;
        }
        pictures_ = &engine_.AddSystem<BattleDebugRecorder>(engine_);
        pictures_->AddDrawer(DrawRoomObjects);
        pictures_->AddDrawer(DrawNpcs);
        std::fprintf(settings_.out, "battle: pictures of the field every %g s of battle time into %s\n",
                     options.pictureEvery, std::filesystem::absolute(options.picturesDir, failure).c_str());
    }
    return true;
}

void BattleDriver::SeedGame(eng::bind::LuaEnv& env, const std::string& resourceVersion) {
    const std::uint32_t seed = settings_.options.seed;
    BattleRandom::Seed(seed);
    // The globals have to be set before the chunk below runs, since it reads BattleSeed from the
    // environment.
    SetScriptGlobal(env, "BattleSeed", seed);
    SetScriptGlobal(env, "BattleScale", static_cast<double>(settings_.options.scale));
    if (auto error = env.DoString("math.randomseed(BattleSeed)", "=seed")) Fail("cannot seed math.random: " + error->message);
    record_.seed = seed;
    record_.scale = settings_.options.scale;
    // An empty version would leave a space at the end of the record's resource line, which the
    // reader refuses. The dash keeps the line readable and is also what a replay compares against.
    record_.resourceVersion = resourceVersion.empty() ? "-" : resourceVersion;
    if (replay_ && replay_->resourceVersion != record_.resourceVersion) {
        Fail("battle record '" + settings_.options.replayFile + "' is of resource version " + replay_->resourceVersion +
             ", expected " + record_.resourceVersion + " (the version this run plays)");
    }
}

// Call it once before each frame is stepped: it also starts the frame's stopwatch and sets the
// joystick count back to 0. A recorded time goes before a fixed one, and a fixed one before a
// rounded one.
float BattleDriver::NextFrameTime(float proposed) {
    frameStart_ = std::chrono::steady_clock::now();
    stickIndex_ = 0;
    const BattleOptions& options = settings_.options;
    float time = proposed;
    if (const BattleRecord::Frame* frame = ReplayFrame()) {
        time = frame->deltaTime;
    } else if (replay_ && !started_ && !replay_->frames.empty()) {
        // The frames before, as long as the one the battle started in, so that it starts alike.
        time = replay_->frames.front().deltaTime;
    } else if (options.FixedFrames()) {
        time = RoundToQuantum(settings_.fixedFrameTime);
    } else if (options.ExactFrameTimes()) {
        // What rounding leaves out goes into the next frame, so that game time keeps up with real time even when
        // frames are shorter than the step.
        time = RoundToQuantum(proposed + roundingCarry_);
        // The carry becomes what was owed before plus this frame's rounding error. With frames of
        // 0.4 steps, the first is given 0 steps and carries 0.4; the second rounds 0.8 up to 1
        // step and carries -0.2.
        roundingCarry_ += proposed - time;
    }
    lastFrameTime_ = time;
    return time;
}

const BattleRecord::Frame* BattleDriver::ReplayFrame() const {
    if (!replay_ || !started_) return nullptr;
    // battleFrame_ is the frame that ended last, so the one being stepped is the next. Frame 0 is
    // the one at whose end the battle starts, so the first frame looked up here is frame 1; past
    // the record's end there is none.
    const auto next = static_cast<std::size_t>(battleFrame_ + 1);
    return next < replay_->frames.size() ? &replay_->frames[next] : nullptr;
}

// Sticks are matched by the order of the calls within a frame, not by joystick, so a replay has to
// ask its joysticks in the same order as the recording did. Where the record has no stick for a
// call, the live values stay.
void BattleDriver::Applied(const eng::Joystick&, bool& held, eng::Vector2& stick) {
    const std::size_t index = stickIndex_++;
    if (replay_) {
        const BattleRecord::Frame* frame = ReplayFrame();
        if (frame && index < frame->sticks.size()) {
            held = frame->sticks[index].held;
            stick = frame->sticks[index].stick;
        }
        return;
    }
    if (!settings_.options.recordFile.empty()) frameInput_.sticks.push_back({held, stick});
}

void BattleDriver::Taking(std::vector<eng::TouchFeed>& events) {
    if (replay_) {
        const BattleRecord::Frame* frame = ReplayFrame();
        // Live touches are dropped in a replay even when the record has no frame for this step, so
        // that a finger on the screen cannot change its course.
        events = frame ? frame->touches : std::vector<eng::TouchFeed>{};
        return;
    }
    if (!settings_.options.recordFile.empty()) frameInput_.touches = events;
}

// Runs inside OnFrameEnd of the starting frame, before battleFrame_ moves to 0. The hooks are set
// last, so frame 0 is recorded without touches or sticks, and the first input recorded or replayed
// belongs to frame 1.
void BattleDriver::Start() {
    started_ = true;
    eng::Clock& clock = engine_.GetClock();
    clock.ResetFixedPhase();
    // The phase is written as 0 because it has just been reset. A frame step of 0 marks a battle
    // whose frames were not of a fixed length.
    record_.clock = {clock.TimeScale(), clock.FixedDeltaTime(), 0,
                     settings_.options.FixedFrames() ? RoundToQuantum(settings_.fixedFrameTime) : 0};
    if (replay_) {
        const BattleRecord::ClockState& recorded = replay_->clock;
        // Exact comparison is right here, since the record keeps floats bit for bit. Another time
        // scale or physics step would make the hashes part later, with a less telling message.
        if (recorded.timeScale != record_.clock.timeScale || recorded.fixedDeltaTime != record_.clock.fixedDeltaTime) {
            Fail("battle record '" + settings_.options.replayFile + "': the clock at the battle's start differs (time scale " +
                 std::to_string(recorded.timeScale) + ", physics step " + std::to_string(recorded.fixedDeltaTime) +
                 " recorded; " + std::to_string(record_.clock.timeScale) + ", " +
                 std::to_string(record_.clock.fixedDeltaTime) + " now)");
        }
    }
    BulletHitCounts::Reset();
    allocationsAtFrameEnd_ = CountAllocations();
    eng::Joystick::SetStickHook(this);
    eng::InputSystem::Of(engine_).SetFeedHook(this);
}

// These are running totals; a frame's own count is the difference between two calls.
BattleDriver::AllocationCounts BattleDriver::CountAllocations() {
    return {tools::HeapAllocationCount(), eng::bind::ScriptAllocationCount()};
}

void BattleDriver::OnFrameEnd() {
    ++frames_;
    if (finished_) return;
    LuaManager* manager = LuaManager::Registered();
    eng::bind::LuaEnv* env = manager ? manager->GetLuaEnv() : nullptr;
    status_ = env ? BattleStatus::Read(*env) : BattleStatus{};
    // Once seen, the status counts as seen for good, even if the table is gone in a later frame.
    statusSeen_ = statusSeen_ || status_.present;
    const bool justStarted = !started_ && (status_.started || (settings_.scriptRun && frames_ == 1 && !status_.present));
    if (!started_ && !justStarted) return;
    if (justStarted) {
        Start();
    } else {
        // The starting frame adds nothing, so battle time is 0 at the end of frame 0 and the first
        // frame's length at the end of frame 1.
        battleTime_ += lastFrameTime_;
    }
    ++battleFrame_;
    // Allocations and time are read before the hash, the record and the replay check, which would
    // otherwise show up in the game's figures.
    const AllocationCounts allocationsNow = CountAllocations();
    const auto milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart_).count();

    const std::uint64_t hash = hash_.Compute(engine_);
    if (settings_.options.replayHash) {
        std::fprintf(settings_.hashOut, "frame %" PRId64 " %s\n", battleFrame_, HashText(hash).c_str());
    }
    if (!settings_.options.recordFile.empty()) {
        frameInput_.deltaTime = lastFrameTime_;
        frameInput_.hash = hash;
        record_.frames.push_back(std::move(frameInput_));
        // A moved-from frame has unspecified contents, so it is reset before the next frame's
        // input is collected.
        frameInput_ = {};
    }
    if (replay_) CheckReplay(hash);

    // The starting frame gets no figures, because the allocation baseline was first taken in
    // Start, during that same frame.
    if (!justStarted) {
        const AllocationCounts made{allocationsNow.native - allocationsAtFrameEnd_.native,
                                    allocationsNow.scripts - allocationsAtFrameEnd_.scripts};
        figures_.push_back({milliseconds, made, battleTime_});
    }
    // The new baseline leaves out what the driver itself allocated since the count above. Work
    // moved below this line would count towards the next frame.
    allocationsAtFrameEnd_ = CountAllocations();
    if (status_.room > 0) roomsEntered_.insert(status_.room);
    // The small tolerance lets a picture fall on its frame when the summed time lands a hair short
    // of the mark. The first is due at 0, in the starting frame; adding the interval to the old
    // mark, not to the current time, keeps late pictures from shifting the later ones.
    if (pictures_ && battleTime_ + 1e-6f >= nextPictureAt_) {
        TakePicture();
        nextPictureAt_ += static_cast<float>(settings_.options.pictureEvery);
    }
    DrawStatusLine(false);
    if (status_.over && overAt_ < 0) overAt_ = battleTime_;
    // A replay is left out because its record already holds the frames that showed the end;
    // CheckReplay stops it at the last one.
    if (!replay_ && overAt_ >= 0 && battleTime_ - overAt_ >= kEndShownSeconds) finished_ = true;
    if (finished_) engine_.App().Quit();
}

// Compares the frame that has just ended and stops the run at the first difference, since later
// frames would follow from it. With 3 frames recorded, a match at index 2 is the last one and ends
// the replay.
void BattleDriver::CheckReplay(std::uint64_t hash) {
    const auto index = static_cast<std::size_t>(battleFrame_);
    if (index >= replay_->frames.size()) return;
    ++comparedFrames_;
    if (replay_->frames[index].hash != hash) {
        Fail("replay differs at frame " + std::to_string(battleFrame_) + ": recorded " +
             HashText(replay_->frames[index].hash) + ", replayed " + HashText(hash));
        return;
    }
    if (index + 1 == replay_->frames.size()) {
        finished_ = true;
        engine_.App().Quit();
    }
}

void BattleDriver::Fail(std::string reason) {
    // The first reason is kept, as later failures are often just its consequences.
    if (failure_.empty()) failure_ = std::move(reason);
    finished_ = true;
    engine_.App().Quit();
}

// A picture that cannot be written is reported but does not fail the run. The zero-padded frame
// number makes the files sort in battle order.
void BattleDriver::TakePicture() {
    char name[48];
    std::snprintf(name, sizeof name, "battle_%06" PRId64, battleFrame_);
    const std::filesystem::path base = std::filesystem::path(settings_.options.picturesDir) / name;
    std::string error;
    if (!pictures_->WriteSnapshot(base.string() + ".png", error) ||
        !pictures_->WriteScreenSnapshot(base.string() + "_screen.png", error)) {
        EndStatusLine();
        std::fprintf(settings_.out, "battle: %s\n", error.c_str());
        return;
    }
    ++picturesTaken_;
}

void BattleDriver::DrawStatusLine(bool force) {
    if (!Announcing()) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && !settings_.interactive && now - lastStatusLine_ < kStatusLineInterval) return;
    lastStatusLine_ = now;
    const double milliseconds = figures_.empty() ? 0 : figures_.back().milliseconds;
    char line[160];
    std::snprintf(line, sizeof line, "battle %6.1f s  room %" PRId64 "/%" PRId64 "  wave %" PRId64 "/%" PRId64
                  "  kills %" PRId64 "  frame %5.2f ms%s%s",
                  static_cast<double>(battleTime_), status_.room, status_.rooms, status_.wave, status_.waves,
                  status_.kills, milliseconds, status_.result.empty() ? "" : "  ", status_.result.c_str());
    if (settings_.interactive) {
        // The carriage return goes back over the last line, and padding to 100 characters wipes
        // what a longer one left behind. Without a newline the line stays open until EndStatusLine
        // closes it, which other output has to wait for.
        std::fprintf(settings_.out, "\r%-100s", line);
        statusLineOpen_ = true;
    } else {
        std::fprintf(settings_.out, "%s\n", line);
    }
    std::fflush(settings_.out);
}

void BattleDriver::EndStatusLine() {
    if (!statusLineOpen_) return;
    std::fputc('\n', settings_.out);
    statusLineOpen_ = false;
}

// Call it after the last frame. A record that cannot be written sets the exit code but not
// failure_, so the report's failure field does not mention it.
int BattleDriver::Finish() {
    if (started_) DrawStatusLine(true);
    EndStatusLine();
    eng::Joystick::SetStickHook(nullptr);
    if (eng::InputSystem* input = engine_.GetSystem<eng::InputSystem>()) input->SetFeedHook(nullptr);
    int exitCode = 0;
    if (!settings_.options.recordFile.empty() && started_) {
        std::string error;
        if (!eng::WriteFileAtomically(settings_.options.recordFile, record_.Serialise(), &error)) {
            std::fprintf(settings_.out, "battle: cannot write the record: %s\n", error.c_str());
            exitCode = 1;
        } else {
            std::fprintf(settings_.out, "battle: recorded %zu frames into %s\n", record_.frames.size(),
                         settings_.options.recordFile.c_str());
        }
    }
    // Catches a replay that stopped without a difference, such as a run closed after 120 of 300
    // frames; it must not pass as a match. An earlier failure keeps its own reason.
    if (replay_ && failure_.empty() && comparedFrames_ < static_cast<std::int64_t>(replay_->frames.size())) {
        failure_ = "replay ended after " + std::to_string(comparedFrames_) + " of the record's " +
                   std::to_string(replay_->frames.size()) + " frames";
    }
    if (started_ && Announcing()) PrintSummary();
    if (!failure_.empty()) {
        std::fprintf(settings_.out, "battle: %s\n", failure_.c_str());
        exitCode = 1;
    } else if (replay_) {
        std::fprintf(settings_.out, "replay matched %" PRId64 " frames\n", comparedFrames_);
    }
    std::fflush(settings_.out);
    return exitCode;
}

void BattleDriver::PrintSummary() const {
    // The figures come from Report, so the text and the JSON agree. The keys read below have to
    // exist there, since indexing a const json with a missing key is undefined.
    const nlohmann::json report = Report();
    std::FILE* out = settings_.out;
    std::fprintf(out, "battle summary: %s after %.1f s of battle time, %" PRId64 " frames\n",
                 status_.result.empty() ? "no result" : status_.result.c_str(), static_cast<double>(battleTime_),
                 battleFrame_ + 1);
    std::fprintf(out, "  rooms entered %zu, kills %" PRId64 "\n", roomsEntered_.size(), status_.kills);
    std::string hits;
    for (const auto& [type, count] : report["hitsByFlightType"].items()) {
        hits += "  " + type + " " + std::to_string(count.get<std::int64_t>());
    }
    std::fprintf(out, "  hits by flight type:%s\n", hits.empty() ? " none" : hits.c_str());
    const nlohmann::json& time = report["frameMilliseconds"];
    std::fprintf(out, "  frame time p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", time["p50"].get<double>(),
                 time["p99"].get<double>(), time["max"].get<double>());
    const nlohmann::json& heap = report["allocationsPerFrame"];
    std::fprintf(out,
                 "  heap allocations per frame after the first second: p50 %" PRIu64 ", mean %.1f (native p50 %" PRIu64
                 ", mean %.1f; scripts p50 %" PRIu64 ", mean %.1f)\n",
                 heap["p50"].get<std::uint64_t>(), heap["mean"].get<double>(), heap["native"]["p50"].get<std::uint64_t>(),
                 heap["native"]["mean"].get<double>(), heap["scripts"]["p50"].get<std::uint64_t>(),
                 heap["scripts"]["mean"].get<double>());
}

nlohmann::json BattleDriver::Report() const {
    std::vector<double> times;
    // Totals get a list of their own because medians do not add up: native counts 0, 0, 9 and
    // script counts 9, 0, 0 both have median 0, but their sums 9, 0, 9 have median 9.
    std::vector<std::uint64_t> steady, steadyNative, steadyScripts;
    for (const FrameFigures& figures : figures_) {
        times.push_back(figures.milliseconds);
        // With fixed frames of 68/4096 s, frame 60 ends at 0.996 s and is left out, while frame 61
        // at 1.013 s is the first to count. A battle shorter than that reports zeros.
        if (figures.battleTime > kSteadyStateAfterSeconds) {
            steady.push_back(figures.allocations.native + figures.allocations.scripts);
            steadyNative.push_back(figures.allocations.native);
            steadyScripts.push_back(figures.allocations.scripts);
        }
    }
    double timeSum = 0;
    for (const double milliseconds : times) timeSum += milliseconds;
    // Made an object outright, so that a battle without hits reports an empty object and not null.
    nlohmann::json hits = nlohmann::json::object();
    for (int type = 0; type < BulletHitCounts::kTypeCount; ++type) {
        const auto flight = static_cast<BulletFlyType>(type);
        if (const std::int64_t count = BulletHitCounts::Of(flight); count > 0) hits[BulletFlyTypeName(flight)] = count;
    }
    return {
        {"started", started_},
        {"over", status_.over},
        {"result", status_.result},
        {"seed", settings_.options.seed},
        {"scale", settings_.options.scale},
        {"roomsEntered", roomsEntered_.size()},
        {"kills", status_.kills},
        {"frames", battleFrame_ + 1},
        {"battleSeconds", battleTime_},
        {"hitsByFlightType", hits},
        {"frameMilliseconds",
         {{"p50", Percentile(times, 0.5)},
          {"p99", Percentile(times, 0.99)},
          {"max", times.empty() ? 0.0 : *std::max_element(times.begin(), times.end())},
          {"mean", times.empty() ? 0.0 : timeSum / static_cast<double>(times.size())}}},
        {"allocationsPerFrame",
         {{"p50", Percentile(steady, 0.5)},
          {"mean", Mean(steady)},
          {"native", {{"p50", Percentile(steadyNative, 0.5)}, {"mean", Mean(steadyNative)}}},
          {"scripts", {{"p50", Percentile(steadyScripts, 0.5)}, {"mean", Mean(steadyScripts)}}}}},
        {"pictures", picturesTaken_},
        {"peakResidentKilobytes", PeakResidentKilobytes()},
        {"failure", failure_},
    };
}

}  // namespace thimbra::host
