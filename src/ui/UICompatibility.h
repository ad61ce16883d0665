#pragma once

#include "engine/core/Component.h"

namespace thimbra {

// Passes the touch kit's interface setting: whether touches that go down over interface elements are left to
// the interface (they then tap no collider in the scene).
class UICompatibility : public eng::Component {
public:
    void SetCompatibility(bool value);
};

}  // namespace thimbra
