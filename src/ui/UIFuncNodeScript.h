#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class RectTransform;
class SceneObject;
}  // namespace eng

namespace thimbra {

// Places menu markers over the anchors of a menu scene (`_nodes`, numbered from 1) and the character's
// dialogue over its anchor (`_roleHudNode`). Templates name the anchors by paths below this object.
class UIFuncNodeScript : public eng::Component {
public:
    static constexpr float kHalfWidth = 375;
    static constexpr float kUnlockedInset = 90;
    static constexpr float kLockedInset = 35;

    // The anchors named by the template.
    void OnCreate() override;
    // Puts targetRect over anchor posIndex (1 to the number of anchors), its x kept within the marker's limit.
    void SetNodeUIPos(int posIndex, eng::RectTransform* parentRect, eng::RectTransform* targetRect, bool isUnlock);
    void SetRoleDialogPos(eng::RectTransform* parentRect, eng::RectTransform* targetRect);

    // Template settings: paths below this object.
    void SetNodePaths(std::vector<std::string> paths) { nodePaths_ = std::move(paths); }
    void SetRoleHudNodePath(std::string path) { roleHudNodePath_ = std::move(path); }

    // ----- fields, as the scripts see them -----
    std::vector<eng::Ref<eng::SceneObject>> _nodes = std::vector<eng::Ref<eng::SceneObject>>(1);
    eng::Ref<eng::SceneObject> _roleHudNode;

private:
    std::vector<std::string> nodePaths_;
    std::string roleHudNodePath_;
};

}  // namespace thimbra
