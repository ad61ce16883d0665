/*
 * Builds the tile overlay from the template and keeps each tile under a number made from its row
 * and column. StartRoom fills that map, ShowBlock and Grid read it, and StopRoom destroys the
 * tiles and empties it.
 */
#include "src/battle/scene/RoomDebug.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "src/base/TextFormat.h"
#include "src/battle/scene/RoomGrid.h"

namespace thimbra {

void RoomDebug::StartRoom(int width, int height) {
    // A second start without a stop would leave the first tiles where StopRoom can no longer reach them.
    StopRoom();
    width_ = width;
    height_ = height;
    if (width <= 0) return;
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    for (int c = 1; c <= width; ++c) {
        for (int r = 1; r <= height; ++r) {
            eng::SceneObject* tile = grid.Instantiate(&GetTransform());
            if (!tile) return;
            // Columns grow towards +x and rows towards -z. With gridWidth 1, width 5 puts columns
            // at x -2 to 2, while width 4 gives -2 to 1 because the half is rounded down.
            tile->GetTransform().SetPosition(
                {gridWidth * float(c - 1 - halfWidth), 0, gridWidth * float(halfHeight - (r - 1))});
            tile->SetActive(true);
            RoomGrid* roomGrid = tile->GetComponent<RoomGrid>();
            if (!roomGrid) roomGrid = &tile->AddComponent<RoomGrid>();
            roomGrid->Init(r, c);
            roomGrid->SetLabel(FormatText("({0},{1})", r, c));
            // Row 2, column 3 has the key 20003; keys stay distinct while columns are below 10000.
            grids_[CalcGridKey(r, c)] = roomGrid;
        }
    }
}

void RoomDebug::StopRoom() {
    for (const auto& [key, tile] : grids_) {
        // A tile may already have been destroyed elsewhere, so only live ones are.
        if (RoomGrid* live = tile.Get()) eng::Destroy(live->Owner());
    }
    grids_.clear();
}

void RoomDebug::ShowBlock(int row, int col, bool block) {
    RoomGrid* tile = Grid(row, col);
    if (tile && block) tile->SetColor({1, 0, 0, 1});
}

RoomGrid* RoomDebug::Grid(int row, int col) const {
    const auto found = grids_.find(CalcGridKey(row, col));
    return found == grids_.end() ? nullptr : found->second.Get();
}

}  // namespace thimbra
