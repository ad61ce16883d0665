#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace thimbra {

class RoomGrid;

// The grid overlay that shows a room's tiles while debugging: one copy of the template grid per tile, laid
// out around the overlay's origin `gridWidth` apart, labelled "(row,col)", and turned red where the scripts
// say a tile is blocked. The template (a prefab with a RoomGrid) and the grid width come from the battle
// scene; the scene object carrying the overlay is tagged "RoomDebug". Main thread only.
class RoomDebug : public eng::Component {
public:
    static constexpr const char* kTag = "RoomDebug";

    eng::Template grid;
    float gridWidth = 1;

    static int CalcGridKey(int row, int col) { return col + row * 10000; }

    // Lays out width x height tiles (column by column); the tiles of an earlier start are removed first.
    void StartRoom(int width, int height);
    // Destroys every tile.
    void StopRoom();
    // Turns the tile red when block is true; false leaves it as it is.
    void ShowBlock(int row, int col, bool block);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The tile under its key, or null.
    RoomGrid* Grid(int row, int col) const;
    const std::map<int, eng::Ref<RoomGrid>>& Grids() const { return grids_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::map<int, eng::Ref<RoomGrid>> grids_;
};

}  // namespace thimbra
