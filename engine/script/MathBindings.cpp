/*
 * Registers the engine's math types with the script binding registry, one function per type, all
 * called from BindMath. Each opens a ClassBuilder under the script-side name and chains
 * constructors, fields, operators and static functions onto it. The vectors share AddArithmetic,
 * which also adds equality; Quaternion and Color have fewer operators and call AddEquality
 * themselves. Where one name has several lambdas, the count and types of the script's arguments
 * decide which one runs.
 */
#include "engine/script/MathBindings.h"

#include <charconv>
#include <string>

#include "engine/math/Math.h"
#include "engine/script/ClassBuilder.h"

namespace eng::bind {

namespace {

using eng::Color;
using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;
using eng::Vector4;

// Components in their shortest round-trip form: "(1, 2.5, 0)".
template <class V>
std::string Text(std::initializer_list<float> values) {
    std::string text = "(";
    bool first = true;
    for (const float value : values) {
        char digits[32];
        // Without a precision, to_chars picks the shortest text that reads back as the same float:
        // 0.1f gives `0.1` and 100000 gives `1e+05`. It writes no terminating zero, hence the
        // string built from two pointers. A float needs at most 15 characters this way, so the
        // buffer cannot run out.
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text += (first ? "" : ", ") + std::string(digits, end);
        first = false;
    }
    return text + ")";
}

// Equality with a value of the same type; anything else is simply unequal.
template <class V>
void AddEquality(ClassBuilder<V>& builder) {
    // Overloads are tried in order, so the typed comparison must come before the catch-all.
    // Without the second one, comparing a Vector3 with a Color would end in RefuseCall's error
    // rather than false. For operands of different basic types, such as a value and nil, Lua
    // answers false without calling `__eq`.
    builder.Operator("__eq", [](const V& a, const V& b) { return a == b; })
        .Operator("__eq", [](const ScriptRef&, const ScriptRef&) { return false; });
}

// The operators every vector type shares.
template <class V>
void AddArithmetic(ClassBuilder<V>& builder) {
    // Lua looks for a metamethod in either operand and passes both as written, so `v * 2` and `2 *
    // v` each need a form. `__div` has one order, so `2 / v` is refused. For unary minus Lua
    // passes the operand twice, hence the ignored second parameter: with an arity of 1 against a
    // count of 2, DispatchFrom would skip the overload.
    builder.Operator("__add", [](const V& a, const V& b) -> V { return a + b; })
        .Operator("__sub", [](const V& a, const V& b) -> V { return a - b; })
        .Operator("__mul", [](const V& v, float s) -> V { return v * s; })
        .Operator("__mul", [](float s, const V& v) -> V { return v * s; })
        .Operator("__div", [](const V& v, float s) -> V { return v / s; })
        .Operator("__unm", [](const V& v, const V&) -> V { return v * -1.0f; })
        .StaticFunction("Lerp", [](const V& a, const V& b, float t) -> V { return eng::Lerp(a, b, t); })
        .StaticFunction("LerpUnclamped", [](const V& a, const V& b, float t) -> V { return eng::LerpUnclamped(a, b, t); });
    AddEquality(builder);
}

void BindVector2(BindingRegistry& registry) {
    ClassBuilder<Vector2> builder(registry, "Vector2");
    // The static values come from lambdas that return by value, so a copy is handed on and not a
    // reference to an engine constant. Lambdas also settle which engine function is meant:
    // `&eng::Dot` alone would not say whether the Vector2 or the Vector3 form is wanted.
    builder.Constructor([] { return Vector2{}; })
        .Constructor([](float x, float y) { return Vector2{x, y}; })
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Property("magnitude", [](const Vector2& v) { return v.Length(); })
        .Property("sqrMagnitude", [](const Vector2& v) { return v.LengthSquared(); })
        .Property("normalized", [](const Vector2& v) { return v.Normalized(); })
        .Operator("__tostring", [](const Vector2& v) { return Text<Vector2>({v.x, v.y}); })
        .StaticFunction("Dot", [](const Vector2& a, const Vector2& b) { return eng::Dot(a, b); })
        .StaticFunction("Distance", [](const Vector2& a, const Vector2& b) { return eng::Distance(a, b); })
        .StaticProperty("zero", [] { return Vector2::Zero(); })
        .StaticProperty("one", [] { return Vector2::One(); })
        .StaticProperty("up", [] { return Vector2::Up(); })
        .StaticProperty("right", [] { return Vector2::Right(); });
    AddArithmetic(builder);
}

void BindVector3(BindingRegistry& registry) {
    ClassBuilder<Vector3> builder(registry, "Vector3");
    // Two numbers leave z at 0, so `Vector3(1, 2)` equals `Vector3(1, 2, 0)`. Products of two
    // vectors go by name (Dot, Cross, Scale), because `__mul` takes a vector and a number.
    // Arguments reach the engine unchanged: nothing here normalises the normal given to Reflect or
    // checks the sign of maxDelta.
    builder.Constructor([] { return Vector3{}; })
        .Constructor([](float x, float y) { return Vector3{x, y, 0}; })
        .Constructor([](float x, float y, float z) { return Vector3{x, y, z}; })
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Property("magnitude", [](const Vector3& v) { return v.Length(); })
        .Property("sqrMagnitude", [](const Vector3& v) { return v.LengthSquared(); })
        .Property("normalized", [](const Vector3& v) { return v.Normalized(); })
        .Operator("__tostring", [](const Vector3& v) { return Text<Vector3>({v.x, v.y, v.z}); })
        .StaticFunction("Dot", [](const Vector3& a, const Vector3& b) { return eng::Dot(a, b); })
        .StaticFunction("Cross", [](const Vector3& a, const Vector3& b) { return eng::Cross(a, b); })
        .StaticFunction("Scale", [](const Vector3& a, const Vector3& b) { return eng::Scale(a, b); })
        .StaticFunction("Distance", [](const Vector3& a, const Vector3& b) { return eng::Distance(a, b); })
        .StaticFunction("Angle", [](const Vector3& a, const Vector3& b) { return eng::Angle(a, b); })
        .StaticFunction("Reflect", [](const Vector3& d, const Vector3& n) { return eng::Reflect(d, n); })
        .StaticFunction("Project", [](const Vector3& v, const Vector3& n) { return eng::Project(v, n); })
        .StaticFunction("MoveTowards",
                        [](const Vector3& a, const Vector3& b, float maxDelta) { return eng::MoveTowards(a, b, maxDelta); })
        .StaticFunction("ClampMagnitude", [](const Vector3& v, float length) { return eng::ClampLength(v, length); })
        .StaticProperty("zero", [] { return Vector3::Zero(); })
        .StaticProperty("one", [] { return Vector3::One(); })
        .StaticProperty("up", [] { return Vector3::Up(); })
        .StaticProperty("down", [] { return Vector3::Down(); })
        .StaticProperty("left", [] { return Vector3::Left(); })
        .StaticProperty("right", [] { return Vector3::Right(); })
        .StaticProperty("forward", [] { return Vector3::Forward(); })
        .StaticProperty("back", [] { return Vector3::Back(); });
    AddArithmetic(builder);
}

void BindVector4(BindingRegistry& registry) {
    ClassBuilder<Vector4> builder(registry, "Vector4");
    // A Vector4 takes no components or all four; there is no shorter form that fills in the rest,
    // as Vector3 has.
    builder.Constructor([] { return Vector4{}; })
        .Constructor([](float x, float y, float z, float w) { return Vector4{x, y, z, w}; })
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w)
        .Operator("__tostring", [](const Vector4& v) { return Text<Vector4>({v.x, v.y, v.z, v.w}); });
    AddArithmetic(builder);
}

void BindQuaternion(BindingRegistry& registry) {
    ClassBuilder<Quaternion> builder(registry, "Quaternion");
    AddEquality(builder);
    // An empty call gives the identity, so `Quaternion()` rotates nothing. The right operand's
    // type separates the two `__mul` forms: a quaternion gives a quaternion, a Vector3 a vector.
    // Euler is told apart by count: `Euler(0, 90, 0)` has three arguments, `Euler(Vector3(0, 90,
    // 0))` has one.
    builder.Constructor([] { return Quaternion::Identity(); })
        .Constructor([](float x, float y, float z, float w) { return Quaternion{x, y, z, w}; })
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", [](const Quaternion& q) { return q.ToEuler(); })
        .Method("Inverse", [](const Quaternion& q) { return q.Inverse(); })
        .Operator("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .Operator("__mul", [](const Quaternion& q, const Vector3& v) { return q * v; })
        .Operator("__tostring", [](const Quaternion& q) { return Text<Quaternion>({q.x, q.y, q.z, q.w}); })
        .StaticFunction("Euler", [](float x, float y, float z) { return Quaternion::FromEuler(x, y, z); })
        .StaticFunction("Euler", [](const Vector3& degrees) { return Quaternion::FromEuler(degrees); })
        .StaticFunction("AngleAxis", [](float degrees, const Vector3& axis) { return Quaternion::FromAngleAxis(degrees, axis); })
        .StaticFunction("LookRotation", [](const Vector3& forward) { return Quaternion::LookRotation(forward); })
        .StaticFunction("LookRotation",
                        [](const Vector3& forward, const Vector3& up) { return Quaternion::LookRotation(forward, up); })
        .StaticFunction("FromToRotation",
                        [](const Vector3& from, const Vector3& to) { return Quaternion::FromToRotation(from, to); })
        .StaticFunction("Slerp", [](const Quaternion& a, const Quaternion& b, float t) { return eng::Slerp(a, b, t); })
        .StaticFunction("Lerp", [](const Quaternion& a, const Quaternion& b, float t) { return eng::Lerp(a, b, t); })
        .StaticFunction("Angle", [](const Quaternion& a, const Quaternion& b) { return eng::Angle(a, b); })
        .StaticFunction("RotateTowards", [](const Quaternion& a, const Quaternion& b, float maxDegrees) {
            return eng::RotateTowards(a, b, maxDegrees);
        })
        .StaticProperty("identity", [] { return Quaternion::Identity(); });
}

void BindColor(BindingRegistry& registry) {
    ClassBuilder<Color> builder(registry, "Color");
    AddEquality(builder);
    // Three numbers set alpha to 1, so `Color(1, 0, 0)` equals `Color(1, 0, 0, 1)`. Scaling takes
    // the number on the right only: unlike the vectors, `2 * c` has no matching form.
    builder.Constructor([] { return Color{}; })
        .Constructor([](float r, float g, float b) { return Color{r, g, b, 1}; })
        .Constructor([](float r, float g, float b, float a) { return Color{r, g, b, a}; })
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .Operator("__mul", [](const Color& c, float s) { return c * s; })
        .Operator("__tostring", [](const Color& c) { return Text<Color>({c.r, c.g, c.b, c.a}); })
        .StaticFunction("Lerp", [](const Color& p, const Color& q, float t) { return eng::Lerp(p, q, t); })
        .StaticProperty("white", [] { return Color::White(); })
        .StaticProperty("black", [] { return Color::Black(); })
        .StaticProperty("clear", [] { return Color::Clear(); })
        .StaticProperty("red", [] { return Color::Red(); })
        .StaticProperty("green", [] { return Color::Green(); })
        .StaticProperty("blue", [] { return Color::Blue(); })
        .StaticProperty("yellow", [] { return Color::Yellow(); })
        .StaticProperty("gray", [] { return Color::Gray(); });
}

}  // namespace

void BindMath(BindingRegistry& registry) {
    // Vector3 is registered ahead of Quaternion, whose operators and static functions take and
    // return it.
    BindVector2(registry);
    BindVector3(registry);
    BindVector4(registry);
    BindQuaternion(registry);
    BindColor(registry);
}

}  // namespace eng::bind
