/*
 * Samples bullet and pawn positions at the end of each frame and turns them, with recent hits and
 * the beams of the moment, into drawing data for pictures. OnFrameEnd does the sampling and the
 * pruning, while Drawing reads the stored tracks and hits and asks the live scene for pawns and
 * beams. Hits arrive between samples, through a listener placed on each bullet when it is first
 * found, and are stamped with the recorder's frame counter.
 */
#include "src/battle/bullets/BattleDebugRecorder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/debugview/ScreenView.h"
#include "src/battle/bullets/BulletLaserFly.h"
#include "src/battle/bullets/BulletScript.h"
#include "src/battle/bullets/DrawLineScript.h"
#include "src/battle/bullets/LaserScript.h"
#include "src/battle/pawns/PawnScript.h"

namespace thimbra {
namespace {

const eng::Color kBulletColour{1, 0.9f, 0.2f, 1};
const eng::Color kBeamColour{1, 0.3f, 0.9f, 1};
const eng::Color kHitColour{1, 1, 1, 1};
const eng::Color kPawnColour{0.4f, 1, 0.5f, 1};
const eng::Color kPawnPathColour{0.3f, 0.8f, 1, 1};

// Every enabled one in the loaded scenes (the battle scene and its rooms), in creation order.
template <class T>
std::vector<T*> AllInScene(eng::Engine& engine) {
    std::vector<T*> found = engine.FindComponents<T>();
    // A disabled pawn is therefore not sampled, though its existing track stays until the pawn
    // itself is gone.
    std::erase_if(found, [](const T* component) { return !component->Enabled(); });
    return found;
}

}  // namespace

// Must run once per tracked bullet, because a second listener would record each hit twice;
// OnFrameEnd looks for an existing track first. Hits made before this call are not recorded.
void BattleDebugRecorder::Follow(BulletScript& bullet) {
    tracks_.push_back({eng::Ref<BulletScript>(&bullet), {}});
    bullet.onHit.AddListener([this](const BulletHitInfo& hit) { hits_.push_back({hit.Position, frame_}); });
}

void BattleDebugRecorder::FollowPawns() {
    std::erase_if(pawnTracks_, [](const PawnTrack& track) { return !track.pawn; });
    for (PawnScript* pawn : AllInScene<PawnScript>(engine_)) {
        auto known = std::find_if(pawnTracks_.begin(), pawnTracks_.end(),
                                  [pawn](const PawnTrack& track) { return track.pawn.Get() == pawn; });
        if (known == pawnTracks_.end()) known = pawnTracks_.insert(pawnTracks_.end(), {eng::Ref<PawnScript>(pawn), {}});
        const eng::Vector3 position = pawn->GetTransform().Position();
        std::deque<eng::Vector3>& path = known->path;
        // Measured from the last stored point, not from the last frame, so slow movement adds up:
        // at 0.04 a frame, the third frame reaches 0.12 and stores a point.
        if (!path.empty() && eng::Distance(path.back(), position) < kPawnPathStep) continue;
        path.push_back(position);
        if (path.size() > kPawnPathPoints) path.pop_front();
    }
}

void BattleDebugRecorder::OnFrameEnd() {
    // Hits are stamped in rising order, so the pruning below need only test the front. A hit
    // stamped 10 survives while the counter is at most 40 and goes at 41.
    ++frame_;
    // Has to precede the sampling loop, which dereferences each bullet without a test.
    std::erase_if(tracks_, [](const Track& track) { return !track.bullet; });
    for (BulletScript* bullet : AllInScene<BulletScript>(engine_)) {
        const auto known = std::find_if(tracks_.begin(), tracks_.end(),
                                        [bullet](const Track& track) { return track.bullet.Get() == bullet; });
        if (known == tracks_.end()) Follow(*bullet);
    }
    for (Track& track : tracks_) {
        // A bullet that neither flies nor returns keeps the path it has, without piling up points
        // where it rests.
        if (!track.bullet->HasFlight() && !track.bullet->IsReturning()) continue;
        track.path.push_back(track.bullet->GetTransform().Position());
        if (track.path.size() > kPathPoints) track.path.pop_front();
    }
    while (!hits_.empty() && frame_ - hits_.front().frame > kHitFrames) hits_.pop_front();
    FollowPawns();
}

void BattleDebugRecorder::AddBeams(eng::DebugDrawing& drawing) const {
    for (const LaserScript* laser : AllInScene<LaserScript>(engine_)) {
        const eng::Transform& transform = laser->GetTransform();
        drawing.segments.push_back(
            {transform.Position(), transform.Position() + transform.Forward() * laser->Param().Length, kBeamColour});
    }
    for (const DrawLineScript* line : AllInScene<DrawLineScript>(engine_)) {
        drawing.segments.push_back({line->GetTransform().Position(), line->EndPoint(), kBeamColour});
    }
    for (const Track& track : tracks_) {
        // A picture can be asked for between frame ends, when a bullet may have gone since the
        // last pruning.
        if (!track.bullet) continue;
        // The cast also gives null for a bullet without a flight, so both that and other flight
        // types are skipped.
        const auto* laser = dynamic_cast<const BulletLaserFly*>(track.bullet->Fly());
        if (!laser) continue;
        const eng::Transform& transform = track.bullet->GetTransform();
        drawing.segments.push_back(
            {transform.Position(), transform.Position() + transform.Forward() * laser->Length(), kBeamColour});
    }
}

eng::DebugDrawing BattleDebugRecorder::Drawing() const {
    eng::DebugDrawing drawing;
    for (const PawnScript* pawn : AllInScene<PawnScript>(engine_)) {
        // The floor of 0.3 keeps small pawns visible: a radius of 0.1 is drawn as 0.3.
        drawing.labels.push_back(
            {pawn->GetTransform().Position(), std::max(pawn->Radius(), 0.3f), kPawnColour, std::to_string(pawn->PawnID)});
    }
    for (const PawnTrack& track : pawnTracks_) {
        // One point makes no line, so a pawn that has not moved shows only its label.
        if (track.path.size() > 1) drawing.paths.push_back({{track.path.begin(), track.path.end()}, kPawnPathColour});
    }
    for (const Track& track : tracks_) {
        if (track.path.size() > 1) drawing.paths.push_back({{track.path.begin(), track.path.end()}, kBulletColour});
    }
    AddBeams(drawing);
    for (const Hit& hit : hits_) drawing.marks.push_back({hit.position, kHitColour});
    for (const Drawer& drawer : drawers_) drawer(engine_, drawing);
    return drawing;
}

// The drawing is built anew for each call, added drawers included, so it shows the scene as it
// stands now.
bool BattleDebugRecorder::WriteSnapshot(const std::string& path, std::string& error) const {
    return eng::TopDownView::WritePng(engine_, Drawing(), path, error);
}

bool BattleDebugRecorder::WriteScreenSnapshot(const std::string& path, std::string& error) const {
    return eng::ScreenView::WritePng(engine_, Drawing(), path, error);
}

}  // namespace thimbra
