/*
 * Looks up a menu scene's anchor objects by path, then places interface elements over them on
 * request. Each placement converts the anchor's present world position, so it must be asked for
 * again if the scene or camera moves.
 */
#include "src/ui/UIFuncNodeScript.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "src/base/GameObjectTool.h"
#include "src/base/Logger.h"
#include "src/ui/UITool.h"

namespace thimbra {

void UIFuncNodeScript::OnCreate() {
    if (!nodePaths_.empty()) {
        _nodes.clear();
        // A path that finds nothing still takes an entry, so posIndex keeps matching the order of
        // the paths.
        for (const std::string& path : nodePaths_) _nodes.emplace_back(GameObjectTool::Find(&Owner(), path));
    }
    if (!roleHudNodePath_.empty()) _roleHudNode = GameObjectTool::Find(&Owner(), roleHudNodePath_);
}

void UIFuncNodeScript::SetNodeUIPos(int posIndex, eng::RectTransform* parentRect, eng::RectTransform* targetRect,
                                    bool isUnlock) {
    if (posIndex < 1 || posIndex > int(_nodes.size())) {
        Logger::LogError("UIFuncNodeScript SetNodeUIPos posIndex is invail!");
        return;
    }
    const eng::SceneObject* node = _nodes[std::size_t(posIndex - 1)].Get();
    if (!node || !targetRect) return;
    eng::Vector2 local;
    if (!UITool::CheckWorldPositionToLocalRect(parentRect, node->GetTransform().Position(), local)) return;
    // The limit is 375 - 90 = 285 when unlocked and 375 - 35 = 340 when locked. An x of 300
    // therefore becomes 285 or stays at 300; y is not limited.
    const float limit = kHalfWidth - (isUnlock ? kUnlockedInset : kLockedInset);
    targetRect->SetAnchoredPosition({std::clamp(local.x, -limit, limit), local.y});
}

void UIFuncNodeScript::SetRoleDialogPos(eng::RectTransform* parentRect, eng::RectTransform* targetRect) {
    const eng::SceneObject* node = _roleHudNode.Get();
    if (!node || !targetRect) return;
    eng::Vector2 local;
    if (UITool::CheckWorldPositionToLocalRect(parentRect, node->GetTransform().Position(), local)) {
        targetRect->SetAnchoredPosition(local);
    }
}

}  // namespace thimbra
