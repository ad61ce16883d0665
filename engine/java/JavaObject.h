#pragma once

#include <any>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/java/JavaCallJournal.h"
#include "engine/java/JavaClassDefinition.h"
#include "engine/java/JavaValue.h"

namespace eng {

// A method found once and called many times (the raw lookup by name and signature).
struct JavaMethodId {
    const JavaClassDefinition* owner = nullptr;
    const JavaClassDefinition::Member<JavaClassDefinition::InstanceMethod>* method = nullptr;
};

// A reference to a Java object. Made by JavaBridge::NewObject (by the game, or by the Java side for the
// objects it hands out); shared by whoever holds it. Release() gives the reference back, as the game must
// for every temporary object; calls on a released reference fail. Calls may come from any thread.
class JavaObject {
public:
    // For JavaBridge; the game makes objects with JavaBridge::NewObject.
    JavaObject(std::shared_ptr<const JavaClassDefinition> definition, std::shared_ptr<JavaCallJournal> journal);
    ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;

    const std::string& ClassName() const { return definition_->Name(); }

    JavaResult Call(std::string_view method, const JavaArgs& args = {});
    // Null when the class has no such method (a signature given at definition must then match).
    [[nodiscard]] std::optional<JavaMethodId> FindMethod(std::string_view method, std::string_view signature) const;
    JavaResult Call(const JavaMethodId& method, const JavaArgs& args = {});

    void Release();
    bool IsReleased() const { return released_; }

    // The Java side's own data for this instance (a map's entries, a string's text).
    std::any& State() { return state_; }

private:
    JavaResult Invoke(const JavaClassDefinition::Member<JavaClassDefinition::InstanceMethod>& method,
                      const JavaArgs& args);

    std::shared_ptr<const JavaClassDefinition> definition_;
    // Weak: the journal records call arguments, which may hold this very object.
    std::weak_ptr<JavaCallJournal> journal_;
    std::atomic<bool> released_ = false;
    std::any state_;
};

}  // namespace eng

namespace eng {

struct JavaObjectResult {
    JavaObjectPtr object;
    // The Java exception's text when the object could not be made.
    std::string error;
    bool Ok() const { return object != nullptr; }
};

}  // namespace eng
