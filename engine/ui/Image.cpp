/*
 * Keeps the fill amount within 0 to 1.
 */
#include "engine/ui/Image.h"

#include "engine/math/MathUtil.h"

namespace eng {

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

}  // namespace eng
