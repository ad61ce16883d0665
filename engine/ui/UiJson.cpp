/*
 * Turns the strings of templates into interface enumerators. Each FromJson overload keeps a static
 * table of names and values and hands it to EnumFromJson, which does the search and words the
 * error. The type of `out` selects the overload, and with it the table. Nothing checks that a
 * table covers its enumeration, so a new enumerator stays unknown to templates until it gets a
 * row.
 */
#include "engine/ui/UiJson.h"

#include <utility>

namespace eng {

namespace {

// N is deduced from the table, so the loop and the error text follow when rows are added. On
// success `error` is left as it was; on failure `out` is, so a default held there survives.
template <class Enum, std::size_t N>
bool EnumFromJson(const nlohmann::json& value, Enum& out, std::string& error,
                  const std::pair<const char*, Enum> (&names)[N]) {
    std::string expected;
    for (const auto& [name, member] : names) {
        // The type test must come first, because get_ref throws when the value is not a string. A
        // number or null thus matches no row and ends in the same error as an unknown name. The
        // comparison is exact, so "filled" does not match "Filled".
        if (value.is_string() && value.get_ref<const std::string&>() == name) {
            out = member;
            return true;
        }
        // Collects the names passed over, with a separator before all but the first. After a full
        // pass for Image::Type the message reads "expected one of Simple, Filled".
        expected += (expected.empty() ? "" : ", ") + std::string(name);
    }
    error = "expected one of " + expected;
    return false;
}

}  // namespace

bool FromJson(const nlohmann::json& value, Canvas::RenderMode& out, std::string& error) {
    using Mode = Canvas::RenderMode;
    // Static, so the table is set up once and not on each call.
    static const std::pair<const char*, Mode> names[] = {{"ScreenSpaceOverlay", Mode::ScreenSpaceOverlay},
                                                         {"ScreenSpaceCamera", Mode::ScreenSpaceCamera},
                                                         {"WorldSpace", Mode::WorldSpace}};
    return EnumFromJson(value, out, error, names);
}

bool FromJson(const nlohmann::json& value, CanvasScaler::ScaleMode& out, std::string& error) {
    using Mode = CanvasScaler::ScaleMode;
    static const std::pair<const char*, Mode> names[] = {{"ConstantPixelSize", Mode::ConstantPixelSize},
                                                         {"ScaleWithScreenSize", Mode::ScaleWithScreenSize}};
    return EnumFromJson(value, out, error, names);
}

bool FromJson(const nlohmann::json& value, Image::Type& out, std::string& error) {
    static const std::pair<const char*, Image::Type> names[] = {{"Simple", Image::Type::Simple},
                                                                {"Filled", Image::Type::Filled}};
    return EnumFromJson(value, out, error, names);
}

bool FromJson(const nlohmann::json& value, Image::FillMethod& out, std::string& error) {
    using Method = Image::FillMethod;
    static const std::pair<const char*, Method> names[] = {{"Horizontal", Method::Horizontal},
                                                           {"Vertical", Method::Vertical},
                                                           {"Radial90", Method::Radial90},
                                                           {"Radial180", Method::Radial180},
                                                           {"Radial360", Method::Radial360}};
    return EnumFromJson(value, out, error, names);
}

// Text, MeshText and the childAlignment of LayoutGroup all read through this table, so a changed
// name affects all three.
bool FromJson(const nlohmann::json& value, Alignment& out, std::string& error) {
    using A = Alignment;
    static const std::pair<const char*, A> names[] = {
        {"UpperLeft", A::UpperLeft},   {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
        {"MiddleLeft", A::MiddleLeft}, {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
        {"LowerLeft", A::LowerLeft},   {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight}};
    return EnumFromJson(value, out, error, names);
}

bool FromJson(const nlohmann::json& value, ScrollRect::MovementType& out, std::string& error) {
    using Type = ScrollRect::MovementType;
    static const std::pair<const char*, Type> names[] = {{"Unrestricted", Type::Unrestricted},
                                                         {"Clamped", Type::Clamped}};
    return EnumFromJson(value, out, error, names);
}

// "Horizontal" and "Vertical" also appear in the fill method table; the type of `out` keeps the
// two meanings apart.
bool FromJson(const nlohmann::json& value, LayoutGroup::Axis& out, std::string& error) {
    static const std::pair<const char*, LayoutGroup::Axis> names[] = {{"Horizontal", LayoutGroup::Axis::Horizontal},
                                                                      {"Vertical", LayoutGroup::Axis::Vertical}};
    return EnumFromJson(value, out, error, names);
}

bool FromJson(const nlohmann::json& value, ContentSizeFitter::FitMode& out, std::string& error) {
    using Mode = ContentSizeFitter::FitMode;
    static const std::pair<const char*, Mode> names[] = {
        {"Unconstrained", Mode::Unconstrained}, {"MinSize", Mode::MinSize}, {"PreferredSize", Mode::PreferredSize}};
    return EnumFromJson(value, out, error, names);
}

// The order of rows decides only the order of names in the error text, as the names are distinct.
bool FromJson(const nlohmann::json& value, Scrollbar::Direction& out, std::string& error) {
    using D = Scrollbar::Direction;
    static const std::pair<const char*, D> names[] = {{"LeftToRight", D::LeftToRight},
                                                      {"RightToLeft", D::RightToLeft},
                                                      {"BottomToTop", D::BottomToTop},
                                                      {"TopToBottom", D::TopToBottom}};
    return EnumFromJson(value, out, error, names);
}

}  // namespace eng
