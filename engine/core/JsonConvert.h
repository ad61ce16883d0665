#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace eng {

// Reading typed values out of template JSON. Each returns false with a short description of what was
// expected ("3 numbers", "a string") when the value does not fit.
[[nodiscard]] bool FromJson(const nlohmann::json& value, bool& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, int& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, float& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, std::string& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Vector2& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Vector3& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Vector4& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Color& out, std::string& error);
// [x, y, z] Euler angles in degrees, or [x, y, z, w].
[[nodiscard]] bool FromJson(const nlohmann::json& value, Quaternion& out, std::string& error);
// A list of keys, each [time, value] (flat tangents) or [time, value, inTangent, outTangent], at distinct
// times; or {"keys": [...], "preWrap": ..., "postWrap": ...} with "clamp" (the default), "loop" or "pingPong".
[[nodiscard]] bool FromJson(const nlohmann::json& value, AnimationCurve& out, std::string& error);

template <class T>
[[nodiscard]] bool FromJson(const nlohmann::json& value, std::vector<T>& out, std::string& error) {
    if (!value.is_array()) {
        error = "expected an array";
        return false;
    }
    std::vector<T> items(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!FromJson(value[i], items[i], error)) {
            error = "item " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    out = std::move(items);
    return true;
}

}  // namespace eng
