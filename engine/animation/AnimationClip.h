#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace eng {

class Transform;

// The local value of a transform that a clip drives; rotations as Euler angles in degrees.
enum class ClipProperty : std::uint8_t { Position, Rotation, Scale };

// Curves for one property of one transform. The path is "/"-separated below the animated object ("" is the
// object itself). An axis without a curve keeps the value the transform has.
struct ClipCurves {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::array<std::optional<AnimationCurve>, 3> axes;  // x, y, z
};

// A clip that moves transforms: curves over seconds for local positions, rotations and scales of an object
// and its descendants (a camera shake, a monster's entrance). Played by an animator state that carries it.
// Written in JSON:
//   {"curves": [{"path": "Shake", "position": {"x": [[0, 0], [0.1, 0.3], [0.2, 0]]}},
//               {"path": "", "rotation": {"y": [[0, 0, 0, 360], [1, 360, 360, 0]]}, "scale": {...}}]}
// (curves as JsonConvert reads them).
class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::vector<ClipCurves> curves);

    // The error names `where` and the place ("curves[1].position.y: ...").
    static std::optional<AnimationClip> Read(const nlohmann::json& json, std::string_view where, std::string& error);

    const std::vector<ClipCurves>& Curves() const { return curves_; }
    // Seconds to the last key of any curve.
    float Length() const { return length_; }

    // The transforms the curves drive below `root`, one per entry of Curves() (null where the path finds
    // nothing).
    void Bind(Transform& root, std::vector<Ref<Transform>>& targets) const;
    // Writes every curve at `time` seconds into the bound transforms that still exist.
    void Sample(const std::vector<Ref<Transform>>& targets, float time) const;

private:
    std::vector<ClipCurves> curves_;
    float length_ = 0;
};

}  // namespace eng
