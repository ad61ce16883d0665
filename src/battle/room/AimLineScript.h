#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace eng {
class LineRenderer;
}

namespace thimbra {

class PawnScript;

// Draws with the line renderer on its object the path a bullet would take from a pawn: from 1 above the
// pawn along its attack direction (turned by `angle` degrees about the vertical), each segment a ray of
// BattleData::AimLineLen against the bullet-blocking layers, reflected (level) off what it hits, for
// `bounce` + 1 segments and at most AimLinePointCount. Rebuilt every frame once the show time has come.
class AimLineScript : public eng::Component {
public:
    AimLineScript();

    // The muzzle index is kept for the scripts; the line does not depend on it.
    void Init(PawnScript* pawn, int muzzleIndex, int bounce, int angle, float delayTime);
    // Clears the line (nothing drawn) and shows it again after delayTime.
    void Restart(float delayTime);
    // Rebuilds the line when its time has come (the frame step).
    void Update();

    const std::vector<eng::Vector3>& Points() const { return points_; }
    float ShowTime() const { return showTime_; }
    int MuzzleIndex() const { return muzzleIndex_; }
    eng::LineRenderer* Line() const;

    void OnFrame() override { Update(); }

private:
    void Rebuild(PawnScript& pawn);
    void Draw();

    eng::Ref<PawnScript> pawn_;
    eng::Ref<eng::LineRenderer> line_;
    int muzzleIndex_ = 0;
    int bounce_ = 0;
    int angle_ = 0;
    float showTime_ = 0;
    std::vector<eng::Vector3> points_;
};

}  // namespace thimbra
