/*
 * Declares the readers that turn template strings into interface enumerators, one overload per
 * enumeration. They must stay in the namespace of the enumerations, since argument-dependent
 * lookup searches there. The component headers are included in full because an enumeration nested
 * in a class cannot be named without the class definition.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace eng {

// Template values of the interface enumerations: their names as strings ("Filled", "MiddleCenter").
// Found by the component registry's field readers through argument-dependent lookup.
[[nodiscard]] bool FromJson(const nlohmann::json& value, Canvas::RenderMode& out, std::string& error);
// A false result has to be handled: `out` then still holds its earlier value, and `error` lists
// the accepted names.
[[nodiscard]] bool FromJson(const nlohmann::json& value, CanvasScaler::ScaleMode& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Image::Type& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Image::FillMethod& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Alignment& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, ScrollRect::MovementType& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, LayoutGroup::Axis& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, Scrollbar::Direction& out, std::string& error);
[[nodiscard]] bool FromJson(const nlohmann::json& value, ContentSizeFitter::FitMode& out, std::string& error);

}  // namespace eng
