/*
 * Turns JSON curve data into a clip and poses transforms with it. Read validates the data and
 * flattens it into one ClipCurves per property, and the constructor takes the clip's length from
 * the result. Bind looks up each path once and fills a target list parallel to curves_. Sample
 * walks both lists by index, so it needs the targets that Bind of the same clip produced.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

#include "engine/core/JsonConvert.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {

constexpr struct {
    const char* key;
    ClipProperty property;
} kProperties[] = {{"position", ClipProperty::Position}, {"rotation", ClipProperty::Rotation}, {"scale", ClipProperty::Scale}};
// A name's index here is also its index into ClipCurves::axes and into the Vector3 that Sample
// fills, so the order must stay x, y, z.
constexpr const char* kAxes[] = {"x", "y", "z"};

Vector3 Current(const Transform& transform, ClipProperty property) {
    switch (property) {
        case ClipProperty::Position: return transform.LocalPosition();
        case ClipProperty::Rotation: return transform.LocalEulerAngles();
        case ClipProperty::Scale: return transform.LocalScale();
    }
    return {};
}

void Apply(Transform& transform, ClipProperty property, Vector3 value) {
    switch (property) {
        case ClipProperty::Position: transform.SetLocalPosition(value); break;
        case ClipProperty::Rotation: transform.SetLocalEulerAngles(value); break;
        case ClipProperty::Scale: transform.SetLocalScale(value); break;
    }
}

// An empty object is accepted and leaves all three axes without a curve. On failure `out` may
// already hold the axes read before the bad one.
bool ReadAxes(const nlohmann::json& json, const std::string& where, ClipCurves& out, std::string& error) {
    if (!json.is_object()) {
        error = where + ": expected an object of curves by axis (\"x\", \"y\", \"z\")";
        return false;
    }
    for (const auto& item : json.items()) {
        const auto axis = std::find_if(std::begin(kAxes), std::end(kAxes), [&](const char* name) { return item.key() == name; });
        if (axis == std::end(kAxes)) {
            error = where + ": unknown axis \"" + item.key() + "\"";
            return false;
        }
        AnimationCurve curve;
        if (!FromJson(item.value(), curve, error)) {
            error = where + "." + item.key() + ": " + error;
            return false;
        }
        out.axes[std::size_t(axis - std::begin(kAxes))] = std::move(curve);
    }
    return true;
}

bool ReadEntry(const nlohmann::json& json, const std::string& where, std::vector<ClipCurves>& out, std::string& error) {
    if (!json.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    std::string path;
    if (json.contains("path") && !FromJson(json["path"], path, error)) {
        error = where + ".path: " + error;
        return false;
    }
    bool any = false;
    for (const auto& item : json.items()) {
        if (item.key() == "path") continue;
        const auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                        [&](const auto& property) { return item.key() == property.key; });
        if (known == std::end(kProperties)) {
            error = where + ": unknown key \"" + item.key() + "\" (expected path, position, rotation or scale)";
            return false;
        }
        // Each property becomes an entry of its own with a copy of the path, so indices in
        // Curves() can differ from those in the JSON list: an object with position and scale
        // followed by one with rotation gives three entries.
        ClipCurves curves{path, known->property, {}};
        if (!ReadAxes(item.value(), where + "." + item.key(), curves, error)) return false;
        out.push_back(std::move(curves));
        any = true;
    }
    if (!any) {
        error = where + ": no position, rotation or scale curves";
        return false;
    }
    return true;
}

}  // namespace

AnimationClip::AnimationClip(std::vector<ClipCurves> curves) : curves_(std::move(curves)) {
    for (const ClipCurves& entry : curves_) {
        for (const auto& axis : entry.axes) {
            if (axis) length_ = std::max(length_, axis->EndTime());
        }
    }
}

std::optional<AnimationClip> AnimationClip::Read(const nlohmann::json& json, std::string_view where, std::string& error) {
    const std::string place(where);
    // The size test rejects any other key beside "curves", so a misspelled extra is reported
    // rather than ignored.
    if (!json.is_object() || !json.contains("curves") || !json["curves"].is_array() || json.size() != 1) {
        error = place + ": expected {\"curves\": [...]}";
        return std::nullopt;
    }
    std::vector<ClipCurves> curves;
    const nlohmann::json& list = json["curves"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!ReadEntry(list[i], place + ".curves[" + std::to_string(i) + "]", curves, error)) return std::nullopt;
    }
    return AnimationClip(std::move(curves));
}

void AnimationClip::Bind(Transform& root, std::vector<Ref<Transform>>& targets) const {
    targets.clear();
    // A path that finds nothing still gets its null entry, because leaving it out would shift
    // every later target onto the wrong curves.
    for (const ClipCurves& entry : curves_) targets.emplace_back(entry.path.empty() ? &root : root.Find(entry.path));
}

void AnimationClip::Sample(const std::vector<Ref<Transform>>& targets, float time) const {
    const std::size_t count = std::min(targets.size(), curves_.size());
    for (std::size_t i = 0; i < count; ++i) {
        Transform* transform = targets[i].Get();
        if (!transform) continue;
        const ClipCurves& entry = curves_[i];
        const bool whole = entry.axes[0] && entry.axes[1] && entry.axes[2];
        // The setters take a whole vector, so axes without a curve are filled from the transform
        // first. With only a y curve that gives 0.3, a local position of (1, 2, 3) becomes (1,
        // 0.3, 3). When all three axes have curves, the read is skipped.
        Vector3 value = whole ? Vector3{} : Current(*transform, entry.property);
        for (int axis = 0; axis < 3; ++axis) {
            if (entry.axes[std::size_t(axis)]) value[axis] = entry.axes[std::size_t(axis)]->Evaluate(time);
        }
        Apply(*transform, entry.property, value);
    }
}

}  // namespace eng
