/*
 * Builds a java.util.HashMap from a C++ table. A StringTable is first turned into a ValueTable,
 * and each entry that holds a std::string goes through Put, which makes two temporary Java strings
 * for it. The first failing put ends the work, and the half-filled map is released.
 */
#include "src/platform/AndroidTool.h"

#include <algorithm>
#include <cctype>

#include "engine/java/JavaBridge.h"
#include "src/platform/ThreadCheckJavaObject.h"
#include "src/platform/java_contract/JavaContract.h"

namespace thimbra {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// non-ASCII bytes have where plain char is signed.
std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The whole value must match: "YES" gives "true", while "Yes!" comes back with its own spelling.
std::string MapValueText(const std::string& value) {
    const std::string lower = LowerCase(value);
    if (lower == "yes") return "true";
    if (lower == "no") return "false";
    return value;
}

eng::JavaObjectResult NewJavaString(const std::string& text) {
    return eng::JavaBridge::Get().NewObject(java_contract::kStringClass, {text});
}

// One put of two temporary Java strings, released whatever the put did.
std::string Put(eng::JavaObject& map, std::optional<eng::JavaMethodId>& put, const std::string& key,
                const std::string& value) {
    eng::JavaObjectResult javaKey = NewJavaString(key);
    eng::JavaObjectResult javaValue = NewJavaString(MapValueText(value));
    std::string error = !javaKey.Ok() ? javaKey.error : javaValue.error;
    if (error.empty()) {
        // Looked up at the first entry and kept in the caller's `put`, so a table of many entries
        // asks for the method once.
        if (!put) put = map.FindMethod(java_contract::kHashMapPut, java_contract::kHashMapPutSignature);
        error = put ? map.Call(*put, {javaKey.object, javaValue.object}).error
                    : std::string("java.lang.NoSuchMethodError: put");
    }
    if (javaKey.object) javaKey.object->Release();
    if (javaValue.object) javaValue.object->Release();
    return error;
}

}  // namespace

eng::JavaObjectResult AndroidTool::CreateJavaHashMap(const StringTable* map) {
    // The cast picks the ValueTable overload; a bare nullptr would fit both.
    if (!map) return CreateJavaHashMap(static_cast<const ValueTable*>(nullptr));
    ValueTable values;
    values.reserve(map->size());
    for (const auto& [key, value] : *map) {
        values.emplace_back(key, value ? std::any(*value) : std::any());
    }
    return CreateJavaHashMap(&values);
}

eng::JavaObjectResult AndroidTool::CreateJavaHashMap(const ValueTable* map) {
    eng::JavaObjectResult created = ThreadCheckJavaObject::New(java_contract::kHashMapClass);
    if (!created.Ok() || !map) return created;
    std::optional<eng::JavaMethodId> put;
    for (const auto& [key, value] : *map) {
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing.
        const std::string* text = std::any_cast<std::string>(&value);
        if (!text) continue;
        if (std::string error = Put(*created.object, put, key, *text); !error.empty()) {
            created.object->Release();
            return {nullptr, std::move(error)};
        }
    }
    return created;
}

}  // namespace thimbra
