/*
 * Describes URLSetting and UINoticeTip to the script engine, so that scripts can read and set
 * addresses and open tips. AddUpdateScriptBindings registers the base bindings and then a named
 * callback, which builds both classes in whatever registry it is handed. The quoted names are what
 * scripts use, so renaming one breaks scripts without a compile error.
 */
#include "src/update/UpdateBindings.h"

#include "engine/script/ScriptBindings.h"
#include "engine/script/ClassBuilder.h"
#include "src/base/URLSetting.h"
#include "src/update/UINoticeTip.h"
#include "src/base/BaseBindings.h"

namespace thimbra {

namespace {

using Action = UINoticeTip::Action;

// A plain address of URLSetting as a static property.
template <std::string* Address>
void BindAddress(eng::bind::ClassBuilder<URLSetting>& builder, const char* name) {
    // The string's address is a template argument, so the lambdas capture nothing. The getter
    // returns a copy; a script changes the C++ value only by assigning the property.
    builder.StaticProperty(name, [] { return *Address; }, [](const std::string& value) { *Address = value; });
}

void BindUrlSetting(eng::bind::BindingRegistry& registry) {
    eng::bind::ClassBuilder<URLSetting> builder(registry, "URLSetting");
    // START_UP_URL is a function and gets a getter alone, so scripts cannot assign it, unlike the
    // six addresses below.
    builder.Constant("TEST_MODE_KEY", std::string(URLSetting::TEST_MODE_KEY))
        .StaticProperty("START_UP_URL", [] { return URLSetting::START_UP_URL(); });
    BindAddress<&URLSetting::SERVER_RESOURCE_URL>(builder, "SERVER_RESOURCE_URL");
    BindAddress<&URLSetting::APP_DOWNLOAD_URL>(builder, "APP_DOWNLOAD_URL");
    BindAddress<&URLSetting::LOGIN_URL>(builder, "LOGIN_URL");
    BindAddress<&URLSetting::REPORT_ERROR_URL>(builder, "REPORT_ERROR_URL");
    BindAddress<&URLSetting::SERVER_LIST_URL>(builder, "SERVER_LIST_URL");
    BindAddress<&URLSetting::NOTICE_URL>(builder, "NOTICE_URL");
}

// The explicit reference return type of Instance matters: without it the lambda would deduce a
// value and try to copy the singleton. LastClickIndex has no setter, so a script can read an
// answer but not forge one, and assigning UIGameObject runs the full SetUIGameObject, including
// the element search.
void BindNoticeTip(eng::bind::BindingRegistry& registry) {
    eng::bind::ClassBuilder<UINoticeTip>(registry, "UINoticeTip")
        .Base<eng::Component>()
        .StaticProperty("Instance", []() -> UINoticeTip& { return UINoticeTip::Instance(); })
        .StaticProperty("LastClickIndex", [] { return UINoticeTip::LastClickIndex; })
        .Property("UIGameObject", [](const UINoticeTip& tip) { return tip.UIGameObject(); },
                  [](UINoticeTip& tip, eng::SceneObject* view) { tip.SetUIGameObject(view); })
        .Property("IsShowing", &UINoticeTip::IsShowing)
        .Property("isDone", &UINoticeTip::isDone)
        .Property("progress", &UINoticeTip::progress)
        .Method("ShowOneButtonTip",
                [](UINoticeTip& tip, const std::string& title, const std::string& content, const std::string& text,
                   Action callback) { tip.ShowOneButtonTip(title, content, text, std::move(callback)); })
        .Method("ShowTwoButtonTip",
                [](UINoticeTip& tip, const std::string& title, const std::string& content, const std::string& text1,
                   const std::string& text2, Action callback1, Action callback2) {
                    // Captions come first and callbacks after them, both in button order:
                    // callback1 belongs to text1 and answers with index 0.
                    tip.ShowTwoButtonTip(title, content, text1, text2, std::move(callback1), std::move(callback2));
                })
        .Method("ShowThreeButtonTip",
                [](UINoticeTip& tip, const std::string& title, const std::string& content, const std::string& text1,
                   const std::string& text2, const std::string& text3, Action callback1, Action callback2,
                   Action callback3) {
                    tip.ShowThreeButtonTip(title, content, text1, text2, text3, std::move(callback1),
                                           std::move(callback2), std::move(callback3));
                })
        .Method("HideTip", &UINoticeTip::HideTip)
        .Method("Dispose", [](UINoticeTip& tip) { tip.Dispose(); });
}

}  // namespace

void AddUpdateScriptBindings() {
    AddBaseScriptBindings();
    // The lambda captures nothing, so it can run again for each new registry.
    eng::bind::ScriptBindings::Add("update", [](eng::bind::BindingRegistry& registry) {
        BindUrlSetting(registry);
        BindNoticeTip(registry);
    });
}

}  // namespace thimbra
