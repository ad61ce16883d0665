/*
 * Fills a dialog layout with a tip's texts and buttons and records which button answered it.
 * Binding a layout caches refs to its elements; every Show call then goes through ShowTip, which
 * resets the view and adds one click listener per button used, and a click lands in Press. The
 * answer travels through the static LastClickIndex, which WaitForResponse polls, so a layout has
 * to be bound before a tip is shown and only one tip can be pending at a time.
 */
#include "src/update/UINoticeTip.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/base/Logger.h"
#include "engine/script/PatchCall.h"

namespace thimbra {

namespace {

// The operations the scripts may replace (those whose arguments can be handed to a script).
const eng::bind::PatchSlot kPatchSetUIGameObject("UINoticeTip", "UIGameObject");
const eng::bind::PatchSlot kPatchHideTip("UINoticeTip", "HideTip");
const eng::bind::PatchSlot kPatchDispose("UINoticeTip", "Dispose");

constexpr const char* kButtonPath = "/Button";
constexpr const char* kCaptionPath = "/Button/m_text";

eng::SceneObject* FindObject(eng::SceneObject& view, const std::string& path) {
    eng::Transform* found = view.GetTransform().Find(path);
    return found ? &found->Owner() : nullptr;
}

// The layout comes from a template asset: an element it lacks is a content error, named so it can be fixed.
void ReportMissing(const eng::SceneObject& view, const std::string& path, const char* what) {
    Logger::LogError("UINoticeTip: the layout '{0}' has no {1} at '{2}'", view.Name(), what, path);
}

}  // namespace

// A null view only drops the binding: the element refs keep their old targets, but ShowTip and
// ResetView both stop at the empty view_.
void UINoticeTip::SetUIGameObject(eng::SceneObject* view) {
    if (kPatchSetUIGameObject.Run(this, view)) return;
    if (view_.Get() == view) return;
    view_ = view;
    if (!view) return;
    FindElements(*view);
    // Hides the template's button containers and clears their listeners; with no tip open it also
    // deactivates the new view.
    ResetView(isShowing_);
}

eng::Text* UINoticeTip::FindText(eng::SceneObject& view, const std::string& path) const {
    eng::SceneObject* element = FindObject(view, path);
    eng::Text* text = element ? element->GetComponent<eng::Text>() : nullptr;
    if (!text) ReportMissing(view, path, "Text");
    return text;
}

// Paths are all searched from the view itself: for i = 1 they are "ContentRoot/ButtonTwo",
// "ContentRoot/ButtonTwo/Button" and "ContentRoot/ButtonTwo/Button/m_text". A missing element is
// logged and leaves an empty ref, which ShowTip skips, so the rest of the layout still works.
void UINoticeTip::FindElements(eng::SceneObject& view) {
    title_ = FindText(view, kTitlePath);
    notice_ = FindText(view, kNoticePath);
    for (int i = 0; i < kButtonCount; ++i) {
        const std::string rootPath = kButtonRootPaths[i];
        ButtonSlot& slot = buttons_[i];
        slot.root = FindObject(view, rootPath);
        if (!slot.root) ReportMissing(view, rootPath, "button container");
        eng::SceneObject* buttonObject = FindObject(view, rootPath + kButtonPath);
        slot.button = buttonObject ? buttonObject->GetComponent<eng::Button>() : nullptr;
        if (!slot.button) ReportMissing(view, rootPath + kButtonPath, "Button");
        slot.caption = FindText(view, rootPath + kCaptionPath);
    }
}

void UINoticeTip::ShowOneButtonTip(const std::string& title, const std::string& content, const std::string& btnText,
                                   Action callback) {
    // ButtonSpec holds its caption by reference, which is valid here because the list and the
    // strings outlive the ShowTip call.
    ShowTip(title, content, {{btnText, std::move(callback)}});
}

void UINoticeTip::ShowTwoButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                                   const std::string& btnText2, Action callback1, Action callback2) {
    ShowTip(title, content, {{btnText1, std::move(callback1)}, {btnText2, std::move(callback2)}});
}

void UINoticeTip::ShowThreeButtonTip(const std::string& title, const std::string& content,
                                     const std::string& btnText1, const std::string& btnText2,
                                     const std::string& btnText3, Action callback1, Action callback2,
                                     Action callback3) {
    ShowTip(title, content,
            {{btnText1, std::move(callback1)}, {btnText2, std::move(callback2)}, {btnText3, std::move(callback3)}});
}

void UINoticeTip::ShowTip(const std::string& title, const std::string& content,
                          std::initializer_list<ButtonSpec> buttons) {
    if (!view_) {
        Logger::LogError("You should set UIGameObject first!");
        // An answer to an earlier tip must not pass for the answer to this one: whoever waits, waits for a
        // tip that is really shown.
        LastClickIndex = kNoAnswer;
        return;
    }
    // This has to come before the texts and listeners are set: it removes the previous tip's
    // listeners, so one click cannot answer twice, and hides all three containers, so that only
    // the ones used below reappear.
    ResetView(true);
    if (title_) title_->SetText(title);
    if (notice_) notice_->SetText(content);
    // `buttons` may hold at most kButtonCount entries, as nothing below checks the index; the
    // callers pass one, two or three.
    int index = 0;
    for (const ButtonSpec& spec : buttons) {
        ButtonSlot& slot = buttons_[index];
        if (slot.root) slot.root->SetActive(true);
        if (slot.caption) slot.caption->SetText(spec.caption);
        // The index and action are captured by value, since the counter moves on and the spec list
        // ends with the caller's statement.
        if (slot.button) {
            // A ref: the layout may outlive the dialog component that bound it.
            slot.button->onClick.AddListener([self = eng::Ref<UINoticeTip>(this), index, action = spec.action] {
                if (self) self->Press(index, action);
            });
        }
        ++index;
    }
}

// The action runs before the index is stored, so a waiting routine resumes only after the action's
// effects. `action` belongs to the listener that ResetView removes, so nothing may use it after
// that call.
void UINoticeTip::Press(int index, const Action& action) {
    if (action) action();
    LastClickIndex = index;
    ResetView(false);
}

// The state is recorded even without a view, so a layout bound later can follow it. LastClickIndex
// is cleared on opening only: closing keeps it, because the waiting side still has to read the
// answer.
void UINoticeTip::ResetView(bool isShow) {
    isShowing_ = isShow;
    if (isShow) LastClickIndex = kNoAnswer;
    if (!view_) return;
    view_->SetActive(isShow);
    for (ButtonSlot& slot : buttons_) {
        if (slot.root) slot.root->SetActive(false);
    }
    UnbindButtons();
}

void UINoticeTip::UnbindButtons() {
    for (ButtonSlot& slot : buttons_) {
        if (slot.button) slot.button->onClick.RemoveAllListeners();
    }
}

// The listeners and LastClickIndex stay untouched, so a routine in WaitForResponse keeps waiting.
void UINoticeTip::HideTip() {
    if (kPatchHideTip.Run(this)) return;
    if (view_) view_->SetActive(false);
}

// Looks only at the static index, so the tip must be shown first: if the last tip ended with index
// 1, a wait begun before the next ShowTip finishes at once.
eng::Routine UINoticeTip::WaitForResponse() {
    co_await eng::Until{[] { return LastClickIndex != kNoAnswer; }};
}

void UINoticeTip::Dispose() {
    if (kPatchDispose.Run(this)) return;
    if (view_) eng::Destroy(*view_);
}

}  // namespace thimbra
