#pragma once

#include "engine/math/Vector2.h"

namespace eng {

class Engine;
class SceneObject;

// Which interface element a screen point falls on: the one drawn on top there among the enabled graphics
// that take touches (raycastTarget) on active objects, below no canvas group that lets touches through
// (blocksRaycasts off), in root canvases of the screen-space modes. Canvases with a greater sorting order are
// on top; inside a canvas later elements (children after their parent, later siblings) are on top.
class UiRaycast {
public:
    static SceneObject* ElementAt(Engine& engine, Vector2 screenPoint);
};

}  // namespace eng
