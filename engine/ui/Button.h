#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace eng {

// A control that raises onClick when pressed. Headless: the host's input and the tests press it with Click().
class Button : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, active and enabled, and no canvas group above it forbids it.
    bool IsInteractable() const;

    // Presses the button: raises onClick when it is interactable. Returns whether it did.
    bool Click();

    Event<> onClick;

private:
    bool interactable_ = true;
};

}  // namespace eng
