/*
 * Publishes the tween API to scripts through a binding registry: ease names as integer constants,
 * the two handle types with their options, and the functions that make or kill tweens. Scripts
 * pass an ease as a plain integer, so each entry point that takes one sends it through one range
 * check before it reaches the C++ side. Optional arguments become separate registrations under the
 * same name, one for each argument count. Script callbacks are wrapped in closures that call back
 * into the script when the tween fires them.
 */
#include "engine/tween/TweenBindings.h"

#include <array>

#include "engine/core/Transform.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"
#include "engine/tween/Tweens.h"

namespace eng {
namespace {

using bind::ClassBuilder;

// A name's place in this list is the number scripts receive for it, and EaseOf casts that number
// straight back to Ease. The order must therefore match the enum; the assertion below checks only
// the count, so two swapped names would still compile.
constexpr std::array<const char*, 31> kEaseNames = {
    "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart", "InQuint",  "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",   "InOutExpo",  "InCirc",       "OutCirc",   "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce", "InOutBounce"};
static_assert(kEaseNames.size() == std::size_t(Ease::InOutBounce) + 1, "every ease has its name");

void BindEases(bind::BindingRegistry& registry) {
    struct EaseNames {};
    ClassBuilder<EaseNames> eases(registry, "Ease");
    for (std::size_t i = 0; i < kEaseNames.size(); ++i) eases.Constant(kEaseNames[i], int(i));
}

// Script integers are unchecked, and casting one outside the enum would give an ease with no name.
// The last valid value is 30, InOutBounce; -1 and 31 both become kDefaultEase instead of raising
// an error.
Ease EaseOf(int value) {
    return value >= 0 && value < int(kEaseNames.size()) ? Ease(value) : kDefaultEase;
}

// A maker of a transform tween, with and without the ease.
template <class End, class Make>
void BindMaker(ClassBuilder<Tweens>& tweens, const char* name, Make make) {
    // Both closures copy `make`, because they outlive this call. The three-argument form fills in
    // kDefaultEase itself, so both forms end in the same four-argument call.
    tweens.StaticFunction(name, [make](Transform& t, End end, float duration) { return make(t, end, duration, kDefaultEase); })
        .StaticFunction(name, [make](Transform& t, End end, float duration, int ease) {
            return make(t, end, duration, EaseOf(ease));
        });
}

void BindMakers(bind::BindingRegistry& registry) {
    ClassBuilder<Tweens> tweens(registry, "Tweens");
    // Each lambda gives its maker the four-argument shape BindMaker calls. The explicit template
    // argument is the type of the end value, which can't be deduced because `make` is a generic
    // parameter.
    BindMaker<Vector3>(tweens, "Move", [](Transform& t, Vector3 e, float d, Ease s) { return Tweens::Move(t, e, d, s); });
    BindMaker<float>(tweens, "MoveY", [](Transform& t, float e, float d, Ease s) { return Tweens::MoveY(t, e, d, s); });
    BindMaker<Vector3>(tweens, "LocalMove",
                       [](Transform& t, Vector3 e, float d, Ease s) { return Tweens::LocalMove(t, e, d, s); });
    BindMaker<Quaternion>(tweens, "Rotate",
                          [](Transform& t, Quaternion e, float d, Ease s) { return Tweens::Rotate(t, e, d, s); });
    BindMaker<Vector3>(tweens, "LookAt", [](Transform& t, Vector3 e, float d, Ease s) { return Tweens::LookAt(t, e, d, s); });
    BindMaker<Vector3>(tweens, "Scale", [](Transform& t, Vector3 e, float d, Ease s) { return Tweens::Scale(t, e, d, s); });
    BindMaker<float>(tweens, "ScaleX", [](Transform& t, float e, float d, Ease s) { return Tweens::ScaleX(t, e, d, s); });
    // A function's address carries no default arguments, so the shorter forms of Kill and KillAll
    // need lambdas of their own.
    tweens.StaticFunction("Interval", &Tweens::Interval)
        .StaticFunction("MakeSequence", &Tweens::MakeSequence)
        .StaticFunction("Kill", [](const Transform& target) { return Tweens::Kill(target); })
        .StaticFunction("Kill", [](const Transform& target, bool complete) { return Tweens::Kill(target, complete); })
        .StaticFunction("KillAll", [] { return Tweens::KillAll(); })
        .StaticFunction("KillAll", [](bool complete) { return Tweens::KillAll(complete); });
}

void BindHandles(bind::BindingRegistry& registry) {
    // The options take the handle by value and return what the C++ call returns, which lets a
    // script chain them.
    ClassBuilder<Tween>(registry, "Tween")
        .Method("SetEase", [](Tween tween, int ease) { return tween.SetEase(EaseOf(ease)); })
        .Method("SetDelay", [](Tween tween, float seconds) { return tween.SetDelay(seconds); })
        .Method("SetLoops", [](Tween tween, int loops) { return tween.SetLoops(loops); })
        .Method("SetLoops", [](Tween tween, int loops, bool yoyo) {
            return tween.SetLoops(loops, yoyo ? LoopType::Yoyo : LoopType::Restart);
        })
        .Method("SetUnscaledTime", [](Tween tween, bool unscaled) { return tween.SetUnscaledTime(unscaled); })
        .Method("SetSnapping", [](Tween tween, bool snapping) { return tween.SetSnapping(snapping); })
        .Method("OnComplete", [](Tween tween, const bind::FunctionRef& callback) {
            // The function reference is captured by copy, since the parameter is gone when the
            // tween completes. The copy lives as long as the closure that holds it.
            return tween.OnComplete([callback] { bind::CallFunction<void>(callback); });
        })
        .Method("Kill", [](Tween tween) { return tween.Kill(); })
        .Method("Kill", [](Tween tween, bool complete) { return tween.Kill(complete); })
        .Method("Complete", [](Tween tween) { return tween.Complete(); })
        .Property("isActive", &Tween::IsActive)
        .Property("duration", &Tween::Duration);
    // Naming Tween as the base lets a sequence handle use the options registered above, such as
    // SetLoops and OnComplete, without listing them again.
    ClassBuilder<Sequence>(registry, "Sequence")
        .Base<Tween>()
        .Method("Append", [](Sequence sequence, Tween tween) { return sequence.Append(tween); })
        .Method("Join", [](Sequence sequence, Tween tween) { return sequence.Join(tween); })
        .Method("Insert", [](Sequence sequence, float time, Tween tween) { return sequence.Insert(time, tween); })
        .Method("AppendInterval", [](Sequence sequence, float seconds) { return sequence.AppendInterval(seconds); })
        .Method("AppendCallback", [](Sequence sequence, const bind::FunctionRef& callback) {
            return sequence.AppendCallback([callback] { bind::CallFunction<void>(callback); });
        });
}

}  // namespace

void BindTweens(bind::BindingRegistry& registry) {
    BindEases(registry);
    BindHandles(registry);
    BindMakers(registry);
}

void AddTweenScriptBindings() { bind::ScriptBindings::Add("tween", BindTweens); }

}  // namespace eng
