/*
 * Turns parsed JSON into engine values, checking type, element count and range before accepting
 * anything. The vector, colour, quaternion and curve-key readers go through Numbers, which reads
 * each element with the float overload, so its range check covers them too. Each FromJson assigns
 * `out` only after its checks have passed, so a failed read leaves the caller's value as it was.
 */
#include "engine/core/JsonConvert.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

// Writes into `out` as it goes, so a bad third element leaves the first two already overwritten;
// callers therefore pass a scratch array, with room for `count` floats.
bool Numbers(const nlohmann::json& value, std::size_t count, float* out, std::string& error) {
    if (!value.is_array() || value.size() != count) {
        error = "expected an array of " + std::to_string(count) + " numbers";
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!FromJson(value[i], out[i], error)) return false;
    }
    return true;
}

// Only a four-element array is read with tangents; everything else is tried as two numbers, so [0,
// 1, 2] fails on the count. For [0.5, 1] both tangents keep their initial 0.
bool CurveKey(const nlohmann::json& value, Keyframe& out, std::string& error) {
    float v[4] = {0, 0, 0, 0};
    const bool withTangents = value.is_array() && value.size() == 4;
    if (!Numbers(value, withTangents ? 4 : 2, v, error)) {
        error = "expected a key as [time, value] or [time, value, inTangent, outTangent]";
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// A missing key counts as success and leaves `out` alone, so the caller's initial Clamp stands. A
// value that is not a string equals none of the names and ends in the error.
bool CurveWrapMode(const nlohmann::json& curve, const char* key, CurveWrap& out, std::string& error) {
    const auto found = curve.find(key);
    if (found == curve.end()) return true;
    static constexpr struct {
        const char* name;
        CurveWrap wrap;
    } kWraps[] = {{"clamp", CurveWrap::Clamp}, {"loop", CurveWrap::Loop}, {"pingPong", CurveWrap::PingPong}};
    for (const auto& known : kWraps) {
        if (*found == known.name) {
            out = known.wrap;
            return true;
        }
    }
    error = std::string("\"") + key + "\" must be \"clamp\", \"loop\" or \"pingPong\"";
    return false;
}

}  // namespace

bool FromJson(const nlohmann::json& value, bool& out, std::string& error) {
    if (!value.is_boolean()) {
        error = "expected true or false";
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool FromJson(const nlohmann::json& value, int& out, std::string& error) {
    // Unsigned values also count as integers in this library, so they are compared as 64-bit
    // unsigned first: read as signed, 18446744073709551615 would turn into -1 and pass. 2.0 is
    // refused because it is stored as a floating-point number.
    if (!value.is_number_integer() ||
        (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())) ||
        (value.is_number_integer() && !value.is_number_unsigned() &&
         (value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
          value.get<std::int64_t>() > std::numeric_limits<int>::max()))) {
        error = "expected a 32-bit integer";
        return false;
    }
    out = value.get<int>();
    return true;
}

// The negated `<=` also refuses NaN, for which the comparison is false.
bool FromJson(const nlohmann::json& value, float& out, std::string& error) {
    // A double beyond float's range would become an infinity.
    if (!value.is_number() || !(std::fabs(value.get<double>()) <= std::numeric_limits<float>::max())) {
        error = "expected a finite number within float range";
        return false;
    }
    out = value.get<float>();
    return true;
}

bool FromJson(const nlohmann::json& value, std::string& out, std::string& error) {
    if (!value.is_string()) {
        error = "expected a string";
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool FromJson(const nlohmann::json& value, Vector2& out, std::string& error) {
    float v[2];
    if (!Numbers(value, 2, v, error)) return false;
    out = {v[0], v[1]};
    return true;
}

bool FromJson(const nlohmann::json& value, Vector3& out, std::string& error) {
    float v[3];
    if (!Numbers(value, 3, v, error)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FromJson(const nlohmann::json& value, Vector4& out, std::string& error) {
    float v[4];
    if (!Numbers(value, 4, v, error)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FromJson(const nlohmann::json& value, Color& out, std::string& error) {
    // Alpha starts at 1, so [1, 0, 0] becomes an opaque {1, 0, 0, 1}.
    float v[4] = {0, 0, 0, 1};
    if (value.is_array() && value.size() == 3) {
        if (!Numbers(value, 3, v, error)) return false;
    } else if (!Numbers(value, 4, v, error)) {
        error = "expected a colour as [r, g, b] or [r, g, b, a]";
        return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

// The length picks the reading: three numbers are Euler angles, four a quaternion scaled to unit
// length, so [0, 0, 0, 2] gives the same rotation as [0, 0, 0, 1]. An element's own error is
// replaced by the general one.
bool FromJson(const nlohmann::json& value, Quaternion& out, std::string& error) {
    float v[4];
    if (value.is_array() && value.size() == 3 && Numbers(value, 3, v, error)) {
        out = Quaternion::FromEuler(v[0], v[1], v[2]);
        return true;
    }
    if (value.is_array() && value.size() == 4 && Numbers(value, 4, v, error)) {
        out = Quaternion{v[0], v[1], v[2], v[3]}.Normalized();
        return true;
    }
    error = "expected a rotation as Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    return false;
}

bool FromJson(const nlohmann::json& value, AnimationCurve& out, std::string& error) {
    const bool wrapped = value.is_object();
    if (wrapped) {
        // A misspelt key is refused here; otherwise its setting would silently fall back to the
        // default.
        for (const auto& item : value.items()) {
            if (item.key() != "keys" && item.key() != "preWrap" && item.key() != "postWrap") {
                error = "unknown curve key \"" + item.key() + "\"";
                return false;
            }
        }
    }
    // Indexing a const object needs the key to exist, hence `contains` first. The pointer lets
    // both forms share the loop below without copying the list.
    const nlohmann::json* keys = wrapped ? (value.contains("keys") ? &value["keys"] : nullptr) : &value;
    if (!keys || !keys->is_array()) {
        error = "expected a curve as a list of keys or {\"keys\": [...]}";
        return false;
    }
    AnimationCurve curve;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        Keyframe key;
        const std::string where = "keys[" + std::to_string(i) + "]: ";
        if (!CurveKey((*keys)[i], key, error)) {
            error = where + error;
            return false;
        }
        if (curve.AddKey(key) < 0) {
            error = where + "another key has the same time";
            return false;
        }
    }
    CurveWrap preWrap = CurveWrap::Clamp, postWrap = CurveWrap::Clamp;
    if (wrapped && (!CurveWrapMode(value, "preWrap", preWrap, error) || !CurveWrapMode(value, "postWrap", postWrap, error))) {
        return false;
    }
    curve.SetPreWrap(preWrap);
    curve.SetPostWrap(postWrap);
    out = std::move(curve);
    return true;
}

}  // namespace eng
