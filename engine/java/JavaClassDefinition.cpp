/*
 * Builds up a Java class from functions and values, then answers lookups on it by name. The adding
 * methods return the definition itself so that calls can be chained, and append without checking
 * for duplicates. Lookups scan in the order of registration and return pointers into the vectors,
 * so adding another member may invalidate a pointer found earlier.
 */
#include "engine/java/JavaClassDefinition.h"

namespace eng {

namespace {

template <class Member>
const Member* FindMember(const std::vector<Member>& members, std::string_view name, std::string_view signature) {
    for (const Member& member : members) {
        if (member.name != name) continue;
        // An empty signature on either side matches anything: a method registered with "(I)V" is
        // found by "(I)V" or by no signature, but not by "(J)V".
        if (signature.empty() || member.signature.empty() || member.signature == signature) return &member;
    }
    return nullptr;
}

}  // namespace

JavaClassDefinition& JavaClassDefinition::AddStaticMethod(std::string name, StaticMethod method, std::string signature) {
    staticMethods_.push_back({std::move(name), std::move(signature), std::move(method)});
    return *this;
}

JavaClassDefinition& JavaClassDefinition::AddStaticField(std::string name, JavaValue value) {
    staticFields_.emplace_back(std::move(name), std::move(value));
    return *this;
}

JavaClassDefinition& JavaClassDefinition::SetConstructor(Constructor constructor) {
    // A second call replaces the earlier constructor.
    constructor_ = std::move(constructor);
    return *this;
}

JavaClassDefinition& JavaClassDefinition::AddMethod(std::string name, InstanceMethod method, std::string signature) {
    methods_.push_back({std::move(name), std::move(signature), std::move(method)});
    return *this;
}

const JavaClassDefinition::Member<JavaClassDefinition::StaticMethod>* JavaClassDefinition::FindStaticMethod(
    std::string_view name, std::string_view signature) const {
    return FindMember(staticMethods_, name, signature);
}

const JavaValue* JavaClassDefinition::FindStaticField(std::string_view name) const {
    for (const auto& [fieldName, value] : staticFields_) {
        // When a name was added twice, the first value wins.
        if (fieldName == name) return &value;
    }
    return nullptr;
}

const JavaClassDefinition::Member<JavaClassDefinition::InstanceMethod>* JavaClassDefinition::FindMethod(
    std::string_view name, std::string_view signature) const {
    return FindMember(methods_, name, signature);
}

}  // namespace eng
