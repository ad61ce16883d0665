#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace eng {
class RectTransform;
class ScrollRect;
class SceneObject;
}  // namespace eng

namespace thimbra {

// The page dots of a horizontally paged scroll view: as the view scrolls, the dots of the pages there are show
// and the current page's dot is lit (its child "light" shown, "gray" hidden). The dots are the children of
// "Scroll View/Viewport/Content" below the pagination's own object. The two settings (the paged scroll view and
// its content) come from the menu layout: paths below this object in templates.
class Pagination : public eng::Component {
public:
    static constexpr const char* kDotsPath = "Scroll View/Viewport/Content";

    // With both settings: listens to the paged view and collects the dots, hidden.
    void OnCreate() override;
    // Stops listening, shows every dot, light and gray again, and forgets them.
    void Dispose();
    // The step of a value change of the paged view (normalized position).
    void OnValueChanged(eng::Vector2 position);

    void OnDestroy() override { StopListening(); }

    // Template settings: paths below this object.
    void SetScrollViewPath(std::string path) { scrollViewPath_ = std::move(path); }
    void SetScrollViewContentPath(std::string path) { contentPath_ = std::move(path); }

    // ----- fields, as the scripts see them -----
    eng::Ref<eng::RectTransform> scrollViewRectTransform;
    eng::Ref<eng::RectTransform> scrollViewContent;
    std::vector<eng::Ref<eng::SceneObject>> _items;
    std::vector<eng::Ref<eng::SceneObject>> _itemLights;
    std::vector<eng::Ref<eng::SceneObject>> _itemGrays;

private:
    void ResolveSettings();
    void StopListening();
    // The content's width as its layout wants it, after an immediate rebuild.
    float ContentWidth() const;

    std::string scrollViewPath_;
    std::string contentPath_;
    eng::Ref<eng::ScrollRect> listened_;
    eng::ListenerId listener_ = 0;
};

}  // namespace thimbra
