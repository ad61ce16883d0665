#include "engine/assets/CatalogueJson.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <utility>

namespace eng {
namespace {

using Json = nlohmann::json;
using Kind = CatalogueJsonField::Kind;

// Follows the parser's events through the levels the catalogue reads (the top object, the "bundles" array, each
// bundle object and its lists) and skips every other value whole.
class Collector {
public:
    CatalogueJson result;
    std::string error;

    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(Json::number_integer_t value) { return Integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) {
        const bool fits = value <= static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
        return Integer(fits ? static_cast<std::int64_t>(value) : 0);
    }
    bool number_float(Json::number_float_t, const std::string&) { return Scalar(); }
    bool binary(Json::binary_t&) { return Scalar(); }
    bool string(std::string& value) {
        if (skipping_ > 0) return true;
        if (CatalogueJsonField* field = ValueField()) {
            *field = CatalogueJsonField{};
            field->kind = Kind::kString;
            field->text = std::move(value);
        } else if (levels_.back() == Level::kList) {
            CatalogueJsonField& list = *list_;
            if (!list.firstNonString) list.items.push_back(std::move(value));
            ++listCount_;
        } else {
            OtherValue();
        }
        return true;
    }

    bool start_object(std::size_t) {
        if (skipping_ > 0) return ++skipping_, true;
        if (levels_.empty()) {
            result.topIsObject = true;
            levels_.push_back(Level::kTop);
        } else if (levels_.back() == Level::kBundles) {
            result.bundles.emplace_back().isObject = true;
            levels_.push_back(Level::kBundle);
        } else {
            StartSkipped();
        }
        return true;
    }
    bool end_object() { return End(); }

    bool start_array(std::size_t) {
        if (skipping_ > 0) return ++skipping_, true;
        if (!levels_.empty() && levels_.back() == Level::kTop && key_ == "bundles") {
            result.bundlesKind = Kind::kArray;
            result.bundles.clear();
            levels_.push_back(Level::kBundles);
        } else if (CatalogueJsonField* list = ListField()) {
            *list = CatalogueJsonField{};
            list->kind = Kind::kArray;
            list_ = list;
            listCount_ = 0;
            levels_.push_back(Level::kList);
        } else {
            StartSkipped();
        }
        return true;
    }
    bool end_array() {
        if (skipping_ == 0 && !levels_.empty() && levels_.back() == Level::kList) list_ = nullptr;
        return End();
    }

    bool key(std::string& name) {
        if (skipping_ == 0) key_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& problem) {
        error = problem.what();
        return false;
    }

private:
    enum class Level { kTop, kBundles, kBundle, kList };

    bool Integer(std::int64_t value) {
        if (skipping_ > 0) return true;
        if (CatalogueJsonField* field = ValueField()) {
            *field = CatalogueJsonField{};
            field->kind = Kind::kInteger;
            field->integer = value;
            return true;
        }
        return Scalar();
    }

    bool Scalar() {
        if (skipping_ == 0) OtherValue();
        return true;
    }

    // A value of a kind the catalogue does not take at this place: a field that is none of the kinds it reads
    // there, an item of "bundles" that is not an object, an item of a list that is not a string, or "bundles"
    // that is not an array. Other values (of keys it does not read, or a top level that is not an object) go.
    void OtherValue() {
        if (CatalogueJsonField* field = ValueField()) {
            *field = CatalogueJsonField{};
            field->kind = Kind::kOther;
            return;
        }
        if (levels_.empty()) return;
        switch (levels_.back()) {
            case Level::kBundles:
                result.bundles.emplace_back();
                break;
            case Level::kList:
                if (!list_->firstNonString) list_->firstNonString = listCount_;
                ++listCount_;
                break;
            case Level::kTop:
                if (key_ == "bundles") {
                    result.bundlesKind = Kind::kOther;
                    result.bundles.clear();
                }
                break;
            case Level::kBundle:
                break;
        }
    }

    void StartSkipped() {
        OtherValue();
        skipping_ = 1;
    }

    bool End() {
        if (skipping_ > 0) return --skipping_, true;
        if (!levels_.empty()) levels_.pop_back();
        return true;
    }

    // The field a scalar or string at this place sets, if the catalogue reads one there.
    CatalogueJsonField* ValueField() {
        if (levels_.empty()) return nullptr;
        if (levels_.back() == Level::kTop) return key_ == "formatVersion" ? &result.formatVersion : nullptr;
        if (levels_.back() != Level::kBundle) return nullptr;
        CatalogueJsonBundle& bundle = result.bundles.back();
        if (key_ == "name") return &bundle.name;
        if (key_ == "hash") return &bundle.hash;
        if (key_ == "variant") return &bundle.variant;
        return ListField();
    }

    CatalogueJsonField* ListField() {
        if (levels_.empty() || levels_.back() != Level::kBundle) return nullptr;
        CatalogueJsonBundle& bundle = result.bundles.back();
        if (key_ == "directDependencies") return &bundle.directDependencies;
        if (key_ == "allDependencies") return &bundle.allDependencies;
        return nullptr;
    }

    std::vector<Level> levels_;
    std::string key_;
    int skipping_ = 0;
    CatalogueJsonField* list_ = nullptr;
    std::size_t listCount_ = 0;
};

}  // namespace

std::optional<CatalogueJson> CatalogueJson::Read(std::string_view text, std::string& error) {
    Collector collector;
    if (!Json::sax_parse(text.begin(), text.end(), &collector)) {
        error = std::move(collector.error);
        return std::nullopt;
    }
    return std::move(collector.result);
}

}  // namespace eng
