#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/java/JavaCallJournal.h"
#include "engine/java/JavaClassDefinition.h"
#include "engine/java/JavaValue.h"

namespace eng {

// A reference to a Java class: its static methods and fields. Found with JavaBridge::FindClass; a cheap
// value that stays usable after the Java side redefines the class (it keeps the definition it was found
// with). Calls may come from any thread.
class JavaClass {
public:
    JavaClass(std::shared_ptr<const JavaClassDefinition> definition, std::shared_ptr<JavaCallJournal> journal)
        : definition_(std::move(definition)), journal_(std::move(journal)) {}

    const std::string& Name() const { return definition_->Name(); }
    JavaResult CallStatic(std::string_view method, const JavaArgs& args = {}) const;
    JavaResult GetStatic(std::string_view field) const;

private:
    std::shared_ptr<const JavaClassDefinition> definition_;
    std::shared_ptr<JavaCallJournal> journal_;
};

struct JavaClassResult {
    std::optional<JavaClass> javaClass;
    // The Java exception's text when the class cannot be found.
    std::string error;
    bool Ok() const { return javaClass.has_value(); }
};

}  // namespace eng
