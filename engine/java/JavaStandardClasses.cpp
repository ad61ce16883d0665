/*
 * Defines the string and hash map classes as sets of lambdas, and reads their contents back out of
 * Java values. Each object keeps its data in its untyped state: a std::string for a string, a
 * sorted std::map for a map. The constructors put that data in place and the methods cast it back,
 * so the stored type must agree across constructor, methods and the two reading functions. Map
 * arguments go through the same text conversion as string values, so a plain text and a string
 * object with equal text are the same key.
 */
#include "engine/java/JavaStandardClasses.h"

#include <map>

#include "engine/java/JavaBridge.h"
#include "engine/java/JavaClassDefinition.h"
#include "engine/java/JavaObject.h"

namespace eng {

namespace {

constexpr const char* kStringClass = "java.lang.String";
constexpr const char* kHashMapClass = "java.util.HashMap";

using MapEntries = std::map<std::string, std::string>;

JavaResult NotAString(const char* what, const JavaValue& value) {
    return JavaResult::Fail(std::string("java.lang.ClassCastException: ") + what + " must be a String, got " +
                            value.TypeName());
}

JavaClassDefinition StringClass() {
    JavaClassDefinition definition(kStringClass);
    definition
        .SetConstructor([](JavaObject& self, const JavaArgs& args) -> JavaResult {
            // No argument gives an empty text; a null or a number gives no text and fails the
            // constructor below.
            std::optional<std::string> text = args.empty() ? std::string() : JavaStringText(args[0]);
            if (!text) return NotAString("the argument", args[0]);
            // The methods below cast the state to std::string by reference, which throws
            // std::bad_any_cast if anything else is stored.
            self.State() = std::move(*text);
            return {};
        })
        .AddMethod("toString", [](JavaObject& self, const JavaArgs&) -> JavaResult {
            return JavaValue(std::any_cast<const std::string&>(self.State()));
        })
        .AddMethod("length", [](JavaObject& self, const JavaArgs&) -> JavaResult {
            return JavaValue(static_cast<std::int32_t>(std::any_cast<const std::string&>(self.State()).size()));
        });
    return definition;
}

// The text of argument `index`, or the failure a Java map would raise.
JavaResult ArgumentText(const JavaArgs& args, std::size_t index, std::string& text) {
    // Checked before indexing, since the caller decides how many arguments are passed.
    if (index >= args.size()) return JavaResult::Fail("java.lang.IllegalArgumentException: too few arguments");
    std::optional<std::string> found = JavaStringText(args[index]);
    // Only index 0 is reported as the key, so callers must keep the order key, then value.
    if (!found) return NotAString(index == 0 ? "the key" : "the value", args[index]);
    text = std::move(*found);
    return {};
}

JavaClassDefinition HashMapClass() {
    JavaClassDefinition definition(kHashMapClass);
    definition
        .SetConstructor([](JavaObject& self, const JavaArgs&) -> JavaResult {
            // An empty map has to be stored even though there is nothing in it yet, because the
            // methods cast the state without checking it first.
            self.State() = MapEntries();
            return {};
        })
        .AddMethod(
            "put",
            [](JavaObject& self, const JavaArgs& args) -> JavaResult {
                std::string key, value;
                // Both arguments are converted before the map is touched, so a bad value leaves
                // the entries unchanged.
                if (JavaResult bad = ArgumentText(args, 0, key); !bad.Ok()) return bad;
                if (JavaResult bad = ArgumentText(args, 1, value); !bad.Ok()) return bad;
                auto& entries = std::any_cast<MapEntries&>(self.State());
                // Inserts only when the key is new and otherwise leaves the old value in the slot,
                // where it can still be returned. For example, putting "a" with "1" returns null;
                // putting "a" with "2" then returns "1" and stores "2".
                auto [slot, added] = entries.try_emplace(key, value);
                if (added) return {};
                // The old text is moved out first, as the next line overwrites the slot.
                JavaValue previous(std::move(slot->second));
                slot->second = std::move(value);
                return previous;
            },
            "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
        .AddMethod(
            "get",
            [](JavaObject& self, const JavaArgs& args) -> JavaResult {
                std::string key;
                if (JavaResult bad = ArgumentText(args, 0, key); !bad.Ok()) return bad;
                const auto& entries = std::any_cast<const MapEntries&>(self.State());
                auto found = entries.find(key);
                // A missing key is a successful null, not a failure, so a caller cannot mistake it
                // for an empty text.
                return found == entries.end() ? JavaValue() : JavaValue(found->second);
            },
            "(Ljava/lang/Object;)Ljava/lang/Object;")
        .AddMethod("containsKey",
                   [](JavaObject& self, const JavaArgs& args) -> JavaResult {
                       std::string key;
                       if (JavaResult bad = ArgumentText(args, 0, key); !bad.Ok()) return bad;
                       return JavaValue(std::any_cast<const MapEntries&>(self.State()).contains(key));
                   })
        .AddMethod("size", [](JavaObject& self, const JavaArgs&) -> JavaResult {
            return JavaValue(static_cast<std::int32_t>(std::any_cast<const MapEntries&>(self.State()).size()));
        });
    return definition;
}

}  // namespace

std::optional<std::string> JavaStringText(const JavaValue& value) {
    // A plain text is tried first; only then is the value read as an object of the string class.
    if (const auto* text = value.As<std::string>()) return *text;
    const auto* object = value.As<JavaObjectPtr>();
    if (!object || (*object)->ClassName() != kStringClass) return std::nullopt;
    // The pointer form of the cast yields null instead of throwing when the state holds another
    // type, so such an object gives no text.
    if (const auto* text = std::any_cast<std::string>(&(*object)->State())) return *text;
    return std::nullopt;
}

std::optional<MapEntries> JavaHashMapEntries(const JavaValue& value) {
    const auto* object = value.As<JavaObjectPtr>();
    if (!object || !*object || (*object)->ClassName() != kHashMapClass) return std::nullopt;
    // Returns a copy of the entries, so later puts on the object do not show in it.
    if (const auto* entries = std::any_cast<MapEntries>(&(*object)->State())) return *entries;
    return std::nullopt;
}

void DefineStandardJavaClasses(JavaBridge& bridge) {
    // The definitions do not refer to each other, so their order does not matter.
    bridge.DefineClass(StringClass());
    bridge.DefineClass(HashMapClass());
}

}  // namespace eng
