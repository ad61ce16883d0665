/*
 * Fills the shared component registry and the animation event table with the HUD and menu
 * components. RegisterUiScripts runs the engine's own registrations first, then the two local
 * groups. Settings given as member pointers name the member to fill, while those given as lambdas
 * go through code that hands a path to a setter or derives a second value.
 */
#include "src/ui/UIComponents.h"

#include <string>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/AnimationEventReceivers.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "src/ui/FrameSequenceAnim.h"
#include "src/ui/LevelProgress.h"
#include "src/ui/Pagination.h"
#include "src/ui/UICompatibility.h"
#include "src/ui/UIFlyScript.h"
#include "src/ui/UIFuncNodeScript.h"
#include "src/ui/UIHintScript.h"
#include "src/ui/UIHitNumScript.h"
#include "src/ui/UILevelList.h"
#include "src/ui/UILocationScript.h"
#include "src/ui/UINameplateScript.h"
#include "src/ui/UIOperationScript.h"
#include "src/ui/UIPawnScript.h"
#include "src/ui/UIPlotDialogScript.h"
#include "src/ui/UIResultAnimEvent.h"
#include "src/ui/UIScreenClickScript.h"

namespace thimbra {

namespace {

using Registry = eng::ComponentRegistry;

// The strings are the keys templates use for a type and its settings. Renaming a C++ member must
// leave its string alone, or templates that name it no longer match.
void RegisterFollowers() {
    Registry::Instance().Register<UIPawnScript>("UIPawnScript").Field("_hpOffset", &UIPawnScript::_hpOffset);
    Registry::Instance().Register<UINameplateScript>("UINameplateScript").Field("_offsetY", &UINameplateScript::_offsetY);
    Registry::Instance().Register<UIHintScript>("UIHintScript");
    Registry::Instance().Register<UIOperationScript>("UIOperationScript").Field("_offsetY", &UIOperationScript::_offsetY);
    Registry::Instance()
        .Register<UILocationScript>("UILocationScript")
        .Field("_screenOffset", &UILocationScript::_screenOffset)
        .Field("_isShowArrow", &UILocationScript::_isShowArrow);
    Registry::Instance().Register<UIHitNumScript>("UIHitNumScript");
    Registry::Instance().Register<UIFlyScript>("UIFlyScript");
    Registry::Instance()
        .Register<UIPlotDialogScript>("UIPlotDialogScript")
        .Field("_yOffset", &UIPlotDialogScript::_yOffset)
        .Field<float>("_dialogWidth", [](UIPlotDialogScript& dialog, float width) {
            // Width and slide limit are set together, since storing the width alone would leave
            // _maxX at its former value. A width of 530 gives (730 - 530) * 0.5 = 100; a width of
            // 730 gives 0, so no slide.
            dialog._dialogWidth = width;
            dialog._maxX = (730 - width) * 0.5f;
        });
}

void RegisterMenus() {
    Registry::Instance().Register<UILevelList>("UILevelList");
    Registry::Instance()
        .Register<Pagination>("Pagination")
        .Field<std::string>("scrollViewRectTransform", [](Pagination& p, std::string path) { p.SetScrollViewPath(std::move(path)); })
        .Field<std::string>("scrollViewContent", [](Pagination& p, std::string path) { p.SetScrollViewContentPath(std::move(path)); });
    Registry::Instance().Register<LevelProgress>("LevelProgress");
    Registry::Instance().Register<UIScreenClickScript>("UIScreenClickScript");
    Registry::Instance().Register<UIResultAnimEvent>("UIResultAnimEvent");
    // Both setters here just store paths. UIFuncNodeScript::OnCreate looks the objects up, so the
    // settings must be in place before it runs; a path set later finds nothing by itself.
    Registry::Instance()
        .Register<UIFuncNodeScript>("UIFuncNodeScript")
        .Field<std::vector<std::string>>("_nodes", [](UIFuncNodeScript& s, std::vector<std::string> paths) {
            s.SetNodePaths(std::move(paths));
        })
        .Field<std::string>("_roleHudNode", [](UIFuncNodeScript& s, std::string path) { s.SetRoleHudNodePath(std::move(path)); });
    Registry::Instance().Register<FrameSequenceAnim>("FrameSequenceAnim").Field("_sprites", &FrameSequenceAnim::_sprites);
    Registry::Instance().Register<UICompatibility>("UICompatibility");
    // These strings must equal the function names in the animation's key-frame events, whatever
    // the methods are called.
    eng::AnimationEventReceivers::Instance().Register("OnPlayProgress", &UIResultAnimEvent::OnPlayProgress);
    eng::AnimationEventReceivers::Instance().Register("OnAnimOver", &UIResultAnimEvent::OnAnimOver);
}

}  // namespace

void RegisterUiScripts() {
    eng::RegisterUiComponents();
    eng::RegisterRenderComponents();
    eng::RegisterAnimationComponents();
    RegisterFollowers();
    RegisterMenus();
}

}  // namespace thimbra
