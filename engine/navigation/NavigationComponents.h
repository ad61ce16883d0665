#pragma once

namespace eng {

// Makes "NavAgent" and "NavObstacle" known to the component registry with their fields. Safe to call
// more than once.
void RegisterNavigationComponents();

}  // namespace eng
