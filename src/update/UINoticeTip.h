#pragma once

#include <array>
#include <initializer_list>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "src/base/MonoSingleton.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace thimbra {

// The modal message box of the launch and update screens: a title, a text and one to three buttons, each
// with its own action. The launch hands it the instantiated dialog layout (SetUIGameObject); the updater
// and the scripts show tips and wait for the answer with WaitForResponse. The dialog never closes by
// itself: the only way out of an open tip is one of its buttons. Main thread only.
class UINoticeTip : public MonoSingleton<UINoticeTip> {
public:
    using Action = std::function<void()>;
    static constexpr int kButtonCount = 3;
    // LastClickIndex while a tip is open and unanswered.
    static constexpr int kNoAnswer = -1;

    // Paths of the layout's elements, relative to the view object.
    static constexpr const char* kTitlePath = "BgRoot/BgParent/m_WinTitle";
    static constexpr const char* kNoticePath = "ContentRoot/m_NoticeInfo";
    static constexpr std::array<const char*, kButtonCount> kButtonRootPaths = {
        "ContentRoot/ButtonOne", "ContentRoot/ButtonTwo", "ContentRoot/ButtonThree"};

    // The index of the last pressed button (0, 1, 2), shared by the whole class; kNoAnswer while a tip is
    // open and unanswered.
    static inline int LastClickIndex = kNoAnswer;

    eng::SceneObject* UIGameObject() const { return view_.Get(); }
    // Takes a new layout: finds its elements and shows it as the current state says. The same object again
    // changes nothing.
    void SetUIGameObject(eng::SceneObject* view);

    bool IsShowing() const { return isShowing_; }

    void ShowOneButtonTip(const std::string& title, const std::string& content, const std::string& btnText,
                          Action callback);
    void ShowTwoButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                          const std::string& btnText2, Action callback1, Action callback2);
    void ShowThreeButtonTip(const std::string& title, const std::string& content, const std::string& btnText1,
                            const std::string& btnText2, const std::string& btnText3, Action callback1,
                            Action callback2, Action callback3);
    // Deactivates the view; IsShowing stays as it was.
    void HideTip();

    // Finishes in the first frame in which LastClickIndex is an answer.
    static eng::Routine WaitForResponse();
    // Awaitable by routines directly: done once the open tip was answered (never without a view object).
    bool IsDone() const { return isDone(); }
    bool isDone() const { return view_ && LastClickIndex != kNoAnswer; }
    float progress() const { return 0; }

    // Destroys the view object.
    void Dispose() override;

private:
    struct ButtonSlot {
        eng::Ref<eng::SceneObject> root;
        eng::Ref<eng::Button> button;
        eng::Ref<eng::Text> caption;
    };
    struct ButtonSpec {
        const std::string& caption;
        Action action;
    };

    void FindElements(eng::SceneObject& view);
    void ShowTip(const std::string& title, const std::string& content, std::initializer_list<ButtonSpec> buttons);
    void ResetView(bool isShow);
    void UnbindButtons();
    void Press(int index, const Action& action);
    eng::Text* FindText(eng::SceneObject& view, const std::string& path) const;

    eng::Ref<eng::SceneObject> view_;
    eng::Ref<eng::Text> title_;
    eng::Ref<eng::Text> notice_;
    std::array<ButtonSlot, kButtonCount> buttons_;
    bool isShowing_ = false;
};

}  // namespace thimbra
