#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace eng {
class Renderer;
}

namespace thimbra {

// One tile of the room debug overlay: its row and column, its text label and the renderer of its box, whose
// material shows whether the tile is blocked. In templates the box is a path below the tile ("box"); without
// one the tile's own renderer is the box.
class RoomGrid : public eng::Component {
public:
    int row = 0;
    int col = 0;

    void Init(int gridRow, int gridCol);
    const std::string& Label() const { return label_; }
    void SetLabel(std::string label) { label_ = std::move(label); }
    // Sets the box material's "_Color"; nothing without a box.
    void SetColor(const eng::Color& color);
    eng::Renderer* Box() const;

    void SetBoxPath(std::string path) { boxPath_ = std::move(path); }

private:
    std::string label_;
    std::string boxPath_;
};

}  // namespace thimbra
