/*
 * Computes the easing curves and picks one by its Ease value. ApplyEase deals with progress at or
 * beyond the ends and otherwise calls the curve through a table indexed by the enumeration. Most
 * families follow one pattern: the Out curve is the In curve turned around, 1 - In(1 - t), and the
 * InOut curve squeezes both into half the time and half the height, meeting at 0.5. The curves can
 * be called directly, but then t must already lie in [0, 1].
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>

#include "engine/math/MathUtil.h"

namespace eng::ease {

namespace {

// Overshoot of the back eases (about 10 %), and its in-out variant.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// Angular steps of the elastic swings: a period of 0.3 (0.45 for in-out) of the tween.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// x^n by multiplication: several times cheaper than std::pow for these small powers.
float Power(float x, int n) {
    // Needs n of at least 1: the loop multiplies n - 1 times, so Power(2, 3) is 2 * 2 * 2 = 8.
    float result = x;
    for (int i = 1; i < n; ++i) result *= x;
    return result;
}

// The "In" power curve t^n, and its mirror images.
float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
float InOutPower(float t, int n) {
    // The factor 2^(n-1) makes the halves meet: for n = 3 at t = 0.5 the first gives 4 * 0.125 =
    // 0.5 and the second 1 - 1 / 2 = 0.5.
    return t < 0.5f ? Power(2.0f, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

}  // namespace

float Linear(float t) { return t; }

float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }

float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float InOutQuad(float t) { return InOutPower(t, 2); }

float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { return OutPower(t, 3); }
float InOutCubic(float t) { return InOutPower(t, 3); }

float InQuart(float t) { return InPower(t, 4); }
float OutQuart(float t) { return OutPower(t, 4); }
float InOutQuart(float t) { return InOutPower(t, 4); }

float InQuint(float t) { return InPower(t, 5); }
float OutQuint(float t) { return OutPower(t, 5); }
float InOutQuint(float t) { return InOutPower(t, 5); }

// The power alone would start at 2^-10, about 0.001, so the start is set to 0 by hand; OutExpo has
// the same gap at its end.
float InExpo(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10); }
float OutExpo(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
}

float InCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float OutCirc(float t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
}

float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float OutBack(float t) {
    const float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    if (t < 0.5f) return (2 * t) * (2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2;
    const float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}

float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The power is the growing height of the swing. The shift of 10.75 puts the sine at -1 when t
    // = 1, so the curve arrives at 1.
    return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
}
float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
}
float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // At t = 0.5 this is sin(-pi / 2) = -1, which makes both branches below give 0.5.
    const float swing = std::sin((20 * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * swing) / 2 : std::pow(2.0f, -20 * t + 10) * swing / 2 + 1;
}

// Four parabolas that meet at height 1, where t is 1, 2 and 2.5 over d. Since n is d squared, the
// first one reaches exactly 1 at t = 1 / d. The later ones are centred between their joints and
// dip to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }

}  // namespace eng::ease

namespace eng {

namespace {

using EaseFunction = float (*)(float);

// In the order of the Ease enumeration.
constexpr EaseFunction kEases[] = {
    ease::Linear,
    ease::InSine,    ease::OutSine,    ease::InOutSine,
    ease::InQuad,    ease::OutQuad,    ease::InOutQuad,
    ease::InCubic,   ease::OutCubic,   ease::InOutCubic,
    ease::InQuart,   ease::OutQuart,   ease::InOutQuart,
    ease::InQuint,   ease::OutQuint,   ease::InOutQuint,
    ease::InExpo,    ease::OutExpo,    ease::InOutExpo,
    ease::InCirc,    ease::OutCirc,    ease::InOutCirc,
    ease::InBack,    ease::OutBack,    ease::InOutBack,
    ease::InElastic, ease::OutElastic, ease::InOutElastic,
    ease::InBounce,  ease::OutBounce,  ease::InOutBounce,
};
// Compares the count alone and takes InOutBounce as the last enumerator; the order of the rows has
// to be kept by hand.
static_assert(std::size(kEases) == std::size_t(Ease::InOutBounce) + 1, "one function per Ease, in order");

}  // namespace

// The negated first test also sends a NaN progress to 0. The ease is used as an index unchecked,
// so it must be one of the enumerators.
float ApplyEase(Ease ease, float t) {
    // The ends are exact, so that a finished tween lands on its end value whatever rounding the curve has.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return kEases[std::size_t(ease)](t);
}

}  // namespace eng
