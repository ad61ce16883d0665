#include "engine/core/JsonConvert.h"

#include <cmath>
#include <limits>

namespace eng {

namespace {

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

}  // namespace eng
