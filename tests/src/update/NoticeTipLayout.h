#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace thimbra::test {

// The dialog layout as the content ships it: texts on the title, the notice and the captions, buttons
// below the three containers.
inline constexpr const char* kNoticeTipLayout = R"({
  "name": "ui_notice_tip",
  "children": [
    { "name": "BgRoot", "children": [ { "name": "BgParent", "children": [
        { "name": "m_WinTitle", "components": [ { "type": "Text" } ] } ] } ] },
    { "name": "ContentRoot", "children": [
      { "name": "m_NoticeInfo", "components": [ { "type": "Text" } ] },
      { "name": "ButtonOne", "children": [ { "name": "Button", "components": [ { "type": "Button" } ],
          "children": [ { "name": "m_text", "components": [ { "type": "Text" } ] } ] } ] },
      { "name": "ButtonTwo", "children": [ { "name": "Button", "components": [ { "type": "Button" } ],
          "children": [ { "name": "m_text", "components": [ { "type": "Text" } ] } ] } ] },
      { "name": "ButtonThree", "children": [ { "name": "Button", "components": [ { "type": "Button" } ],
          "children": [ { "name": "m_text", "components": [ { "type": "Text" } ] } ] } ] }
    ] }
  ]
})";

// A new instance of the layout (the UI components must be registered).
inline eng::SceneObject& MakeNoticeTipLayout() {
    std::string error;
    std::optional<eng::Template> layout = eng::Template::Parse(kNoticeTipLayout, "ui_notice_tip", error);
    EXPECT_TRUE(layout) << error;
    return *layout->Instantiate();
}

}  // namespace thimbra::test
