#pragma once

#include <string>

#include "engine/debugview/DebugCanvas.h"
#include "engine/debugview/TopDownView.h"

namespace eng {

class Camera;
class Engine;

struct ScreenViewOptions {
    // Picture pixels per screen pixel; the picture is never wider or taller than maxPixels.
    float scale = 1;
    int maxPixels = 1400;
};

// The screen as the player would see it: the world through the main camera (every enabled collider on an
// active object by its layer's colour, then the caller's drawing: labels, paths, segments, marks), and over it
// every root canvas in sorting order with its elements in hierarchy order (later siblings on top): images as
// their rectangles in their colour (filled images show their filled part), plain and mesh texts in the block
// font of DebugCanvas laid out with TextLayout's metrics (sprites as small squares, characters the font lacks
// as outlined boxes), all faded by their canvas groups. Each canvas is projected through the camera that draws
// it (overlay canvases are in screen pixels), so an overlay lands on the picture where it would on the screen.
// Without a main camera only the interface is drawn.
class ScreenView {
public:
    static DebugCanvas Render(Engine& engine, const DebugDrawing& drawing, const ScreenViewOptions& options = {});
    // False with a message naming the file when the picture cannot be written.
    [[nodiscard]] static bool WritePng(Engine& engine, const DebugDrawing& drawing, const std::string& path,
                                       std::string& error, const ScreenViewOptions& options = {});
};

}  // namespace eng
