#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/debugview/TopDownView.h"
#include "engine/math/Vector3.h"

namespace eng {
class Engine;
}

namespace thimbra {

class BulletScript;
class PawnScript;

// Keeps what the debug view shows of a battle beyond its colliders: every bullet's recent path, every
// pawn's path (kPawnPathPoints of the positions where it moved, so a slow walk shows as far as a dash) and
// the hit points of the last frames, sampled at the end of each frame; pawns (with their ids), beams and
// beam-type bullets are read when a picture is made, from every loaded scene. Further drawers (the room objects
// and NPCs of the floors above) add theirs to each picture. Add it to the engine as a system
// (engine.AddSystem) before the frames to be watched.
class BattleDebugRecorder : public eng::EngineSystem {
public:
    static constexpr std::size_t kPathPoints = 48;
    static constexpr std::uint64_t kHitFrames = 30;
    static constexpr std::size_t kPawnPathPoints = 400;
    // A pawn's path gains a point once it is this far from the last one.
    static constexpr float kPawnPathStep = 0.1f;

    using Drawer = std::function<void(eng::Engine&, eng::DebugDrawing&)>;

    explicit BattleDebugRecorder(eng::Engine& engine) : engine_(engine) {}

    // Called for every picture after the recorder's own drawing, in the order added.
    void AddDrawer(Drawer drawer) { drawers_.push_back(std::move(drawer)); }

    void OnFrameEnd() override;

    // The pawns, bullet paths, beams and recent hits, for TopDownView.
    eng::DebugDrawing Drawing() const;
    // The scene from above with the drawing; false with a message naming the file when it cannot be written.
    [[nodiscard]] bool WriteSnapshot(const std::string& path, std::string& error) const;
    // The screen: the drawing through the main camera with the interface over it (ScreenView).
    [[nodiscard]] bool WriteScreenSnapshot(const std::string& path, std::string& error) const;

    std::size_t TrackedBullets() const { return tracks_.size(); }
    std::size_t TrackedPawns() const { return pawnTracks_.size(); }
    std::size_t RecentHits() const { return hits_.size(); }

private:
    struct Track {
        eng::Ref<BulletScript> bullet;
        std::deque<eng::Vector3> path;
    };
    struct PawnTrack {
        eng::Ref<PawnScript> pawn;
        std::deque<eng::Vector3> path;
    };
    struct Hit {
        eng::Vector3 position;
        std::uint64_t frame;
    };

    void Follow(BulletScript& bullet);
    void FollowPawns();
    void AddBeams(eng::DebugDrawing& drawing) const;

    eng::Engine& engine_;
    std::vector<Track> tracks_;
    std::vector<PawnTrack> pawnTracks_;
    std::deque<Hit> hits_;
    std::uint64_t frame_ = 0;
    std::vector<Drawer> drawers_;
};

}  // namespace thimbra
