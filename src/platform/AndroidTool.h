#pragma once

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/java/JavaObject.h"

namespace thimbra {

// Tables as the game hands them over, in their own order; a value may be none.
using StringTable = std::vector<std::pair<std::string, std::optional<std::string>>>;
// An empty std::any is none; only std::string values go into a map.
using ValueTable = std::vector<std::pair<std::string, std::any>>;

class AndroidTool {
public:
    // A new java.util.HashMap with the table's string entries ("yes" and "no", in any case, become "true"
    // and "false"); entries whose value is none or not a string are left out. A null table gives the empty
    // map. The map is made under the main-thread rule (off the main thread this logs and throws a
    // JavaThreadCheckException). A failed put releases the map and is the result's error. The caller
    // releases the map.
    static eng::JavaObjectResult CreateJavaHashMap(const StringTable* map);
    static eng::JavaObjectResult CreateJavaHashMap(const ValueTable* map);
};

}  // namespace thimbra
