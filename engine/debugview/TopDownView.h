#pragma once

#include <string>
#include <vector>

#include "engine/debugview/DebugCanvas.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

class Engine;

// What the caller adds to the picture of a scene (the game's pawns, shots, beams and hits), in world space.
struct DebugDrawing {
    struct Label {
        Vector3 position;
        float radius = 0.5f;
        Color color = Color::White();
        std::string text;  // digits and '-'
    };
    struct Path {
        std::vector<Vector3> points;  // oldest first
        Color color = Color::Yellow();
    };
    struct Segment {
        Vector3 from, to;
        Color color = Color::Red();
    };
    struct Mark {
        Vector3 position;
        Color color = Color::White();
    };
    std::vector<Label> labels;
    std::vector<Path> paths;
    std::vector<Segment> segments;
    std::vector<Mark> marks;
};

struct TopDownViewOptions {
    float pixelsPerUnit = 16;
    // The picture is never wider or taller than this; a larger area is drawn at a smaller scale.
    int maxPixels = 2048;
    // World units of border around everything drawn.
    float margin = 2;
};

// Draws the loaded scenes of an engine seen from above (x to the right, z up the picture): every enabled
// collider on an active object by its layer's colour (filled when solid, outlined when a trigger), then the
// caller's drawing. The area is what the colliders and the drawing cover, plus the margin.
class TopDownView {
public:
    static DebugCanvas Render(Engine& engine, const DebugDrawing& drawing, const TopDownViewOptions& options = {});
    // False with a message naming the file when the picture cannot be written.
    [[nodiscard]] static bool WritePng(Engine& engine, const DebugDrawing& drawing, const std::string& path,
                                       std::string& error, const TopDownViewOptions& options = {});
    // A colour of its own for each of the 32 layers.
    static Color LayerColor(int layer);
};

}  // namespace eng
