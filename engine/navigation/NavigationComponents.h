#pragma once

namespace eng {

// Makes "NavAgent", "NavObstacle" and "NavMeshSurface" known to the component registry with their fields. Safe to call
// more than once.
void RegisterNavigationComponents();

}  // namespace eng
