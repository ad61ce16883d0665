#pragma once
// The fields of a catalogue's JSON text that the catalogue reads, collected in one pass over the text without
// building a document of it: a catalogue is read at every start, and a document of a few thousand bundles costs
// more than the reading. Each field keeps the kind of its value, so that the checks can say what is wrong; a key
// given twice keeps its last value, as in a document.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct CatalogueJsonField {
    enum class Kind { kMissing, kString, kArray, kInteger, kOther };
    Kind kind = Kind::kMissing;
    std::string text;                           // a string's value
    std::int64_t integer = 0;                   // an integer's value (0 for one beyond the int64 range)
    std::vector<std::string> items;             // an array's strings, in order
    std::optional<std::size_t> firstNonString;  // the place of an array's first item that is not a string
};

struct CatalogueJsonBundle {
    bool isObject = false;
    CatalogueJsonField name;
    CatalogueJsonField hash;
    CatalogueJsonField variant;
    CatalogueJsonField directDependencies;
    CatalogueJsonField allDependencies;
};

struct CatalogueJson {
    bool topIsObject = false;
    CatalogueJsonField formatVersion;
    // kArray when "bundles" holds an array, whose items are then in `bundles`.
    CatalogueJsonField::Kind bundlesKind = CatalogueJsonField::Kind::kMissing;
    std::vector<CatalogueJsonBundle> bundles;

    // Nullopt for a text that is not valid JSON, with the parser's reason in `error`.
    static std::optional<CatalogueJson> Read(std::string_view text, std::string& error);
};

}  // namespace eng
