#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// A key-frame event of a state's clip: at `time` (normalized, 0..1 of one pass) the animator calls the
// receiver named `function` with whichever of the three arguments that receiver takes.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

// Receivers of key-frame events, registered per component type under a function name:
//   AnimationEventReceivers::Instance().Register("AnimHit", &PawnScript::AnimHit);
// An event goes to the first component of the animator's object (in the order they were added) whose type
// registered the event's function name. Registering the same type and name again replaces the receiver.
class AnimationEventReceivers {
public:
    static AnimationEventReceivers& Instance();

    template <class T>
    void Register(std::string function, void (T::*method)()) {
        Add<T>(std::move(function), [method](T& target, const AnimationEvent&) { (target.*method)(); });
    }
    template <class T>
    void Register(std::string function, void (T::*method)(const std::string&)) {
        Add<T>(std::move(function),
               [method](T& target, const AnimationEvent& event) { (target.*method)(event.stringParameter); });
    }
    template <class T>
    void Register(std::string function, void (T::*method)(int)) {
        Add<T>(std::move(function), [method](T& target, const AnimationEvent& event) { (target.*method)(event.intParameter); });
    }
    template <class T>
    void Register(std::string function, void (T::*method)(float)) {
        Add<T>(std::move(function),
               [method](T& target, const AnimationEvent& event) { (target.*method)(event.floatParameter); });
    }
    template <class T>
    void Register(std::string function, void (T::*method)(const AnimationEvent&)) {
        Add<T>(std::move(function), [method](T& target, const AnimationEvent& event) { (target.*method)(event); });
    }

    // Calls the receiver of the event on the object; false when no component of the object has one.
    bool Deliver(SceneObject& object, const AnimationEvent& event) const;

private:
    struct Receiver {
        std::type_index type = typeid(void);
        std::function<bool(Component&)> accepts;
        std::function<void(Component&, const AnimationEvent&)> call;
    };

    template <class T, class Call>
    void Add(std::string function, Call call) {
        static_assert(std::is_base_of_v<Component, T>, "animation event receivers must be components");
        Receiver receiver{typeid(T), [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; },
                          [call](Component& c, const AnimationEvent& event) { call(static_cast<T&>(c), event); }};
        Store(std::move(function), std::move(receiver));
    }
    void Store(std::string function, Receiver receiver);

    std::map<std::string, std::vector<Receiver>, std::less<>> byFunction_;
};

}  // namespace eng
