/*
 * Narrows the interface camera's viewport once, at creation; later screen changes are not followed
 * here.
 */
#include "src/render/UICameraAdapt.h"

#include "engine/render/Camera.h"
#include "src/render/Adapt.h"

namespace thimbra {

void UICameraAdapt::OnCreate() {
    if (!Adapt::WidthBlackAdapt()) return;
    eng::Camera* camera = GetComponent<eng::Camera>();
    if (!camera) return;
    camera->SetViewportRect(Adapt::BarredViewport());
}

}  // namespace thimbra
