/*
 * Joins a string map into one JSON object text, dropping the comma left after the last pair.
 */
#include "src/base/CommonTool.h"

namespace thimbra {

std::string CommonTool::DictionaryToJson(const std::map<std::string, std::string>* map) {
    std::string json = "{";
    if (map) {
        for (const auto& [key, value] : *map) json += "\"" + key + "\":\"" + value + "\",";
        if (!map->empty()) json.pop_back();
    }
    return json + "}";
}

}  // namespace thimbra
