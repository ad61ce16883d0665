#pragma once

namespace eng {
class SceneObject;
}

namespace thimbra {

// Turns a pawn's look into a dark puppet silhouette: on every "Thimbra/Character" material instance of the
// object's mesh renderers, then skinned-mesh renderers (descendants too), the colour becomes black and the
// rim light a dull red of strength 1.75. Nothing restores the old look: the template is loaded again for it.
class PuppetTool {
public:
    static void SetPuppetMaterial(eng::SceneObject* node);
};

}  // namespace thimbra
