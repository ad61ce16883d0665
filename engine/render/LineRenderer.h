#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/StrokeRenderer.h"

namespace eng {

// Draws a line through a list of positions, in world space or in the object's local space. Width and colour
// run from the first position to the last.
class LineRenderer : public StrokeRenderer {
public:
    const std::vector<Vector3>& Positions() const { return positions_; }
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    std::size_t PositionCount() const { return positions_.size(); }
    // New positions are at the origin.
    void SetPositionCount(std::size_t count) { positions_.resize(count); }
    // False (and nothing changes) for an index outside 0..PositionCount()-1.
    bool SetPosition(std::size_t index, Vector3 position);
    // The origin for an index outside the list.
    Vector3 GetPosition(std::size_t index) const { return index < positions_.size() ? positions_[index] : Vector3{}; }
    // Position `index` in world space.
    Vector3 WorldPosition(std::size_t index) const;

    bool UseWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool worldSpace) { useWorldSpace_ = worldSpace; }
    // Whether the last position joins the first.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    Bounds WorldBounds() const override;

private:
    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace eng
