#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/java/JavaValue.h"

namespace eng {

class JavaBridge;

// The two classes of the Java platform that the game builds values with, as every device has them:
//   java.lang.String   new String(String text); toString(), length()
//   java.util.HashMap  new HashMap(); put(key, value) -> previous value or null, get(key), containsKey(key),
//                      size(); keys and values are Strings (text or java.lang.String objects, stored as text),
//                      which is all the game ever puts into a map.
// JavaBridge defines them when it is made.
void DefineStandardJavaClasses(JavaBridge& bridge);

// The text of a String value: a text, or a java.lang.String object; nothing for other values.
[[nodiscard]] std::optional<std::string> JavaStringText(const JavaValue& value);

// The entries of a java.util.HashMap value, as the Java side reads a map it is given; nothing for other values.
std::optional<std::map<std::string, std::string>> JavaHashMapEntries(const JavaValue& value);

}  // namespace eng
