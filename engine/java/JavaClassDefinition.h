#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaValue.h"

namespace eng {

class JavaObject;

// The Java side of one class, as the host's simulated device or a test's fake provides it: static
// methods, static fields, a constructor and instance methods. Built once, then handed to
// JavaBridge::DefineClass, after which it is shared and never changes, so calls may come from any thread.
// The functions themselves decide what is thread-safe on their side.
class JavaClassDefinition {
public:
    using StaticMethod = std::function<JavaResult(const JavaArgs& args)>;
    using InstanceMethod = std::function<JavaResult(JavaObject& self, const JavaArgs& args)>;
    // Sets up a new instance (its state) from the constructor arguments, or fails.
    using Constructor = std::function<JavaResult(JavaObject& self, const JavaArgs& args)>;

    // A method as the method lookup finds it: by name, and by its JNI-style signature when one is given.
    template <class Function>
    struct Member {
        std::string name;
        std::string signature;
        Function function;
    };

    explicit JavaClassDefinition(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    // A method registered without a signature matches any signature it is looked up with.
    JavaClassDefinition& AddStaticMethod(std::string name, StaticMethod method, std::string signature = {});
    JavaClassDefinition& AddStaticField(std::string name, JavaValue value);
    // Without a constructor, new instances start with no state whatever the arguments.
    JavaClassDefinition& SetConstructor(Constructor constructor);
    JavaClassDefinition& AddMethod(std::string name, InstanceMethod method, std::string signature = {});

    const Member<StaticMethod>* FindStaticMethod(std::string_view name, std::string_view signature = {}) const;
    const JavaValue* FindStaticField(std::string_view name) const;
    const Constructor& GetConstructor() const { return constructor_; }
    const Member<InstanceMethod>* FindMethod(std::string_view name, std::string_view signature = {}) const;

private:
    std::string name_;
    std::vector<Member<StaticMethod>> staticMethods_;
    std::vector<std::pair<std::string, JavaValue>> staticFields_;
    Constructor constructor_;
    std::vector<Member<InstanceMethod>> methods_;
};

}  // namespace eng
