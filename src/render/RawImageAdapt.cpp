/*
 * Crops a raw image to the barred viewport once, at creation, and leaves objects without one
 * alone.
 */
#include "src/render/RawImageAdapt.h"

#include "engine/ui/RawImage.h"
#include "src/render/Adapt.h"

namespace thimbra {

void RawImageAdapt::OnCreate() {
    if (!Adapt::WidthBlackAdapt()) return;
    eng::RawImage* image = GetComponent<eng::RawImage>();
    if (!image) return;
    image->SetUvRect(Adapt::BarredViewport());
}

}  // namespace thimbra
