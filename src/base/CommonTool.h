#pragma once

#include <map>
#include <string>

namespace thimbra {

class CommonTool {
public:
    // {"key":"value",...} in the map's order, written without escaping (callers pass plain identifiers and
    // numbers); a null map gives "{}".
    static std::string DictionaryToJson(const std::map<std::string, std::string>* map);
};

}  // namespace thimbra
