/*
 * Publishes the interface components and the UITool helpers to Lua, each under a script name given
 * as text. AddUIScriptBindings adds the render and engine interface bindings these classes build
 * on, then registers BindUiScripts, which runs the four groups on the registry it receives. The
 * groups share nothing but that registry. The components name eng::Component as their base, while
 * UITool is bound through static members alone.
 */
#include "src/ui/UIBindings.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"
#include "src/render/RenderBindings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBindings.h"
#include "src/ui/FrameSequenceAnim.h"
#include "src/ui/LevelProgress.h"
#include "src/ui/Pagination.h"
#include "src/ui/UIComponents.h"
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
#include "src/ui/UITool.h"

namespace thimbra {

namespace {

using eng::bind::ClassBuilder;
using eng::bind::Out;

// UITool has no instance in scripts: its camera is a static property and its operations are static
// functions. The lambda below adapts the one function that writes its result through a parameter,
// so that scripts receive the point as a return value.
void BindUITool(eng::bind::BindingRegistry& registry) {
    ClassBuilder<UITool>(registry, "UITool")
        .StaticProperty("camera", &UITool::camera)
        .StaticFunction("Init", &UITool::Init)
        .StaticFunction("OnChangeScene", &UITool::OnChangeScene)
        // The local point comes after the flag: local ok, point = UITool.CheckWorldPositionToLocalRect(rect, p)
        .StaticFunction("CheckWorldPositionToLocalRect",
                        [](eng::RectTransform* rect, const eng::Vector3& world, Out<eng::Vector2> local) {
                            return UITool::CheckWorldPositionToLocalRect(rect, world, *local);
                        })
        .StaticFunction("WorldPositionToLocalRect", &UITool::WorldPositionToLocalRect)
        .StaticFunction("UIPositionTrans", &UITool::UIPositionTrans)
        .StaticFunction("UIPositionToWorldViewportPoint", &UITool::UIPositionToWorldViewportPoint)
        .StaticFunction("CastNumToUIText", &UITool::CastNumToUIText);
}

// The quoted names are the ones scripts use, and the compiler does not check them: renaming a C++
// method leaves scripts working as long as the text stays the same. The methods are given as plain
// member pointers, so overloading one of them in C++ makes its address ambiguous here and calls
// for a lambda or a cast.
void BindPawnOverlays(eng::bind::BindingRegistry& registry) {
    // OnLateFrame is bound like the other methods, so a script can run that step itself.
    ClassBuilder<UIPawnScript>(registry, "UIPawnScript")
        .Base<eng::Component>()
        .Method("Init", &UIPawnScript::Init)
        .Method("ShowHP", &UIPawnScript::ShowHP)
        .Method("ShowRelive", &UIPawnScript::ShowRelive)
        .Method("SetPlayerHPValue", &UIPawnScript::SetPlayerHPValue)
        .Method("SetPetHPValue", &UIPawnScript::SetPetHPValue)
        .Method("SetMonsterHPValue", &UIPawnScript::SetMonsterHPValue)
        .Method("ShowSP", &UIPawnScript::ShowSP)
        .Method("ShowDebugText", &UIPawnScript::ShowDebugText)
        .Method("ShowAimMark", &UIPawnScript::ShowAimMark)
        .Method("ShowTaunt", &UIPawnScript::ShowTaunt)
        .Method("ShakeHP", &UIPawnScript::ShakeHP)
        .Method("ScaleHP", &UIPawnScript::ScaleHP)
        .Method("OnLateFrame", &UIPawnScript::OnLateFrame);
    // The field is bound by member pointer, so it refers to the component's own _offsetY and not
    // to a value taken at binding time. The underscore is part of the script name.
    ClassBuilder<UINameplateScript>(registry, "UINameplateScript")
        .Base<eng::Component>()
        .Method("Init", &UINameplateScript::Init)
        .Method("Dispose", &UINameplateScript::Dispose)
        .Field("_offsetY", &UINameplateScript::_offsetY);
    ClassBuilder<UIHintScript>(registry, "UIHintScript").Base<eng::Component>().Method("Init", &UIHintScript::Init);
    // OnOperate is bound as an event rather than a method: scripts attach to it. An event with a
    // new argument list also needs its type name in ScriptSurface::EventTypes, the list a fresh
    // environment is compared with.
    ClassBuilder<UIOperationScript>(registry, "UIOperationScript")
        .Base<eng::Component>()
        .Method("Init", &UIOperationScript::Init)
        .Method("SetText", &UIOperationScript::SetText)
        .Method("Dispose", &UIOperationScript::Dispose)
        .Field("_offsetY", &UIOperationScript::_offsetY)
        .Event("OnOperate", &UIOperationScript::OnOperate);
    ClassBuilder<UILocationScript>(registry, "UILocationScript")
        .Base<eng::Component>()
        .Method("Init", &UILocationScript::Init);
}

void BindEffects(eng::bind::BindingRegistry& registry) {
    ClassBuilder<UIHitNumScript>(registry, "UIHitNumScript")
        .Base<eng::Component>()
        .Method("Init", &UIHitNumScript::Init)
        .Method("Show", &UIHitNumScript::Show)
        .Method("SetCrit", &UIHitNumScript::SetCrit)
        .Method("StopFollow", &UIHitNumScript::StopFollow);
    // Run is the call and onFlyComplete the event beside it.
    ClassBuilder<UIFlyScript>(registry, "UIFlyScript")
        .Base<eng::Component>()
        .Method("Run", &UIFlyScript::Run)
        .Event("onFlyComplete", &UIFlyScript::onFlyComplete);
    ClassBuilder<UIPlotDialogScript>(registry, "UIPlotDialogScript")
        .Base<eng::Component>()
        .Method("Init", &UIPlotDialogScript::Init)
        .Method("ShowBgAnim", &UIPlotDialogScript::ShowBgAnim)
        .Method("ShowText", &UIPlotDialogScript::ShowText)
        .Method("Dispose", &UIPlotDialogScript::Dispose);
}

// Several components here also do work without a script call: Pagination follows its scroll view,
// and FrameSequenceAnim starts playing in OnStart.
void BindMenus(eng::bind::BindingRegistry& registry) {
    ClassBuilder<UILevelList>(registry, "UILevelList")
        .Base<eng::Component>()
        .Method("SetIndex", &UILevelList::SetIndex)
        .Method("ClearCache", &UILevelList::ClearCache)
        .Event("onMoveComplete", &UILevelList::onMoveComplete);
    // Dispose empties both rectangle references, so scripts should read them before calling it.
    // The paths they are found by are not bound.
    ClassBuilder<Pagination>(registry, "Pagination")
        .Base<eng::Component>()
        .Method("Dispose", &Pagination::Dispose)
        .Field("scrollViewRectTransform", &Pagination::scrollViewRectTransform)
        .Field("scrollViewContent", &Pagination::scrollViewContent);
    // The order of calls matters: after Dispose the dial has no rectangle, and SetProgress leaves
    // it as it stands.
    ClassBuilder<LevelProgress>(registry, "LevelProgress")
        .Base<eng::Component>()
        .Method("SetProgress", &LevelProgress::SetProgress)
        .Method("Dispose", &LevelProgress::Dispose);
    // There is no method of its own to call; the click event is all this binding adds to the
    // component.
    ClassBuilder<UIScreenClickScript>(registry, "UIScreenClickScript")
        .Base<eng::Component>()
        .Event("onClick", &UIScreenClickScript::onClick);
    // The names differ only by their ending: OnPlayProgress and OnAnimOver are methods, while the
    // two ending in Event are the events scripts listen to.
    ClassBuilder<UIResultAnimEvent>(registry, "UIResultAnimEvent")
        .Base<eng::Component>()
        .Method("OnPlayProgress", &UIResultAnimEvent::OnPlayProgress)
        .Method("OnAnimOver", &UIResultAnimEvent::OnAnimOver)
        .Event("OnPlayProgressEvent", &UIResultAnimEvent::OnPlayProgressEvent)
        .Event("OnAnimOverEvent", &UIResultAnimEvent::OnAnimOverEvent);
    ClassBuilder<UIFuncNodeScript>(registry, "UIFuncNodeScript")
        .Base<eng::Component>()
        .Method("SetNodeUIPos", &UIFuncNodeScript::SetNodeUIPos)
        .Method("SetRoleDialogPos", &UIFuncNodeScript::SetRoleDialogPos)
        .Field("_nodes", &UIFuncNodeScript::_nodes)
        .Field("_roleHudNode", &UIFuncNodeScript::_roleHudNode);
    // The list is read again at each step, so a script may change it during play. A list that is
    // empty at the start or at a step ends the loop, and filling it later does not start the loop
    // again.
    ClassBuilder<FrameSequenceAnim>(registry, "FrameSequenceAnim")
        .Base<eng::Component>()
        .Field("_sprites", &FrameSequenceAnim::_sprites);
    ClassBuilder<UICompatibility>(registry, "UICompatibility")
        .Base<eng::Component>()
        .Method("SetCompatibility", &UICompatibility::SetCompatibility);
}

}  // namespace

// A new interface class has to be bound in one of these groups, or in a further one called from
// here, to reach the scripts.
void BindUiScripts(eng::bind::BindingRegistry& registry) {
    BindUITool(registry);
    BindPawnOverlays(registry);
    BindEffects(registry);
    BindMenus(registry);
}

void AddUIScriptBindings() {
    AddRenderScriptBindings();  // the cameras and the screen, which the overlays convert through
    eng::AddUiScriptBindings();
    RegisterUiScripts();
    // BindUiScripts is passed as a function because the registry it fills belongs to an
    // environment.
    eng::bind::ScriptBindings::Add("hud", BindUiScripts);
}

}  // namespace thimbra
