/*
 * Draws the camera image through one optional material, falling back to a plain copy so the
 * destination is still filled.
 */
#include "src/render/SkyLight.h"

#include "engine/render/Graphics.h"

namespace thimbra {

void SkyLight::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    if (SkyLightMaterial) {
        eng::Graphics::Blit(source, destination, *SkyLightMaterial);
    } else {
        eng::Graphics::Blit(source, destination);
    }
}

}  // namespace thimbra
