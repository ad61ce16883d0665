#pragma once

#include <cstdint>

namespace eng {

// The named easing curves: how a tween's progress (0 at the start, 1 at the end) maps to the share of the
// way covered. "In" starts slowly, "Out" ends slowly, "InOut" does both. Back overshoots, Elastic swings
// and Bounce bounces at the end they are named for.
enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses when its maker names no ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The ease at progress t, clamped to [0, 1]; exactly 0 at 0 and 1 at 1 for every ease.
float ApplyEase(Ease ease, float t);

// The curves themselves, for t in [0, 1].
namespace ease {
float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);
}  // namespace ease

}  // namespace eng
