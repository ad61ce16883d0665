/*
 * Sends the camera's image through one material, with a plain copy as fallback so the destination
 * is still written.
 */
#include "src/render/Bloom.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

namespace thimbra {

void Bloom::OnRenderImage(eng::RenderTexture& source, eng::RenderTexture& destination) {
    if (BloomMaterial) {
        eng::Graphics::Blit(source, destination, *BloomMaterial);
    } else {
        eng::Graphics::Blit(source, destination);
    }
}

}  // namespace thimbra
