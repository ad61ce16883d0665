/*
 * Holds the bundles of a catalogue by name and index, works out everything each one depends on,
 * and converts the whole to and from JSON and a bundle entry. AddBundle checks one bundle on its
 * own; links between bundles are resolved only by ComputeClosures, so bundles may be added before
 * the ones they depend on. It must succeed after the last addition before GetAllDependencies or
 * Serialize is called. Parse does this itself: it adds the bundles, computes the lists again and
 * accepts the text only if the stored lists hold the same names.
 */
#include "engine/assets/ManifestCatalogue.h"

#include "engine/assert/Assert.h"
#include "engine/assets/AssetNaming.h"
#include "engine/assets/BundleData.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/CatalogueJson.h"
#include "engine/core/ErrorText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace eng {
namespace {

using Json = nlohmann::json;

// Serialize writes this number and Parse accepts no other, so raising it makes every catalogue
// written before unreadable here.
constexpr int kCatalogueFormatVersion = 1;
// Parse computes at most twice the names the stored lists hold, plus this many, before it calls them wrong: enough
// to name a small mismatch exactly, while a hostile catalogue cannot make it build a closure far beyond its size.
constexpr std::size_t kClosureSlack = 4096;

std::string Where(const std::string& name) { return "bundle " + Quoted(name); }

// Empty for a usable name, so callers can test the returned text itself; otherwise it names the
// thing, quotes the name and appends the reason.
std::string NameProblem(std::string_view what, std::string_view name) {
    const std::string_view problem = AssetNameProblem(name);
    return problem.empty() ? std::string() : std::string(what) + " " + Quoted(name) + " " + std::string(problem);
}

// Checks only what the bundle shows by itself. Whether its dependencies exist cannot be judged
// yet, since they may be added later; ResolveDirectDependencies does that.
std::string CatalogueBundleProblem(const CatalogueBundle& bundle) {
    if (std::string problem = NameProblem("bundle name", bundle.name); !problem.empty()) return problem;
    if (!bundle.variant.empty()) {
        if (std::string problem = NameProblem("variant", bundle.variant); !problem.empty()) {
            return problem + " (" + Where(bundle.name) + ")";
        }
    }
    // The views point into the bundle's own strings, which stay untouched while the set lives.
    std::set<std::string_view> seen;
    for (const std::string& dependency : bundle.directDependencies) {
        if (std::string problem = NameProblem("dependency", dependency); !problem.empty()) {
            return problem + " (" + Where(bundle.name) + ")";
        }
        if (!seen.insert(dependency).second) {
            return Where(bundle.name) + " lists dependency " + Quoted(dependency) + " twice";
        }
    }
    return {};
}

// Each Read* below returns an empty text on success, else what is wrong with the field.
// The fields' texts move over: the collected fields are read once.
std::string ReadString(CatalogueJsonField& field, const char* key, std::string& out) {
    if (field.kind == CatalogueJsonField::Kind::kMissing) return "\"" + std::string(key) + "\" is missing";
    if (field.kind != CatalogueJsonField::Kind::kString) return "\"" + std::string(key) + "\" must be a string";
    out = std::move(field.text);
    return {};
}

std::string ReadStringList(CatalogueJsonField& field, const char* key, std::vector<std::string>& out) {
    if (field.kind == CatalogueJsonField::Kind::kMissing) return "\"" + std::string(key) + "\" is missing";
    if (field.kind != CatalogueJsonField::Kind::kArray) {
        return "\"" + std::string(key) + "\" must be an array of bundle names";
    }
    // The place counts from zero: for ["a", 5] the text says item 1.
    if (field.firstNonString) {
        return "\"" + std::string(key) + "\" item " + std::to_string(*field.firstNonString) + " must be a string";
    }
    out = std::move(field.items);
    return {};
}

std::string ReadHash(CatalogueJsonField& field, ContentHash& hash) {
    std::string hex;
    if (std::string problem = ReadString(field, "hash", hex); !problem.empty()) return problem;
    const std::optional<ContentHash> parsed = ContentHash::FromHex(hex);
    if (!parsed) return "\"hash\" must be 32 hex digits (got " + Quoted(hex) + ")";
    hash = *parsed;
    return {};
}

// Stops at the first problem. The name is read first so that ReadBundles can put it into the
// message about a later field.
std::string ReadBundle(CatalogueJsonBundle& item, CatalogueBundle& bundle,
                       std::vector<std::string>& allDependencies) {
    if (!item.isObject) return "must be an object";
    std::string problem = ReadString(item.name, "name", bundle.name);
    if (problem.empty()) problem = ReadHash(item.hash, bundle.hash);
    // A missing variant is accepted and leaves the field empty, but one that is present must be a
    // string.
    if (problem.empty() && item.variant.kind != CatalogueJsonField::Kind::kMissing) {
        problem = ReadString(item.variant, "variant", bundle.variant);
    }
    if (problem.empty()) {
        problem = ReadStringList(item.directDependencies, "directDependencies", bundle.directDependencies);
    }
    if (problem.empty()) problem = ReadStringList(item.allDependencies, "allDependencies", allDependencies);
    return problem;
}

// Both lists must be sorted, as set_difference requires. The result is the first missing name in
// sort order, or an empty text when nothing is missing.
std::string FirstMissing(const std::vector<std::string>& sortedWanted, const std::vector<std::string>& sortedHave) {
    std::vector<std::string> missing;
    std::set_difference(sortedWanted.begin(), sortedWanted.end(), sortedHave.begin(), sortedHave.end(),
                        std::back_inserter(missing));
    return missing.empty() ? std::string() : missing.front();
}

// Empty when `stored` holds exactly the names of `computed` (in any order, each once), else the first difference.
std::string CompareDependencyLists(std::vector<std::string> stored, std::vector<std::string> computed) {
    std::sort(stored.begin(), stored.end());
    std::sort(computed.begin(), computed.end());
    if (stored == computed) return {};
    // Repeats are looked for first because set_difference counts copies: a stored b, b against a
    // computed b would otherwise be reported as a b that the dependencies do not lead to.
    if (const auto repeated = std::adjacent_find(stored.begin(), stored.end()); repeated != stored.end()) {
        return "lists " + Quoted(*repeated) + " twice";
    }
    if (std::string missing = FirstMissing(computed, stored); !missing.empty()) return "lacks " + Quoted(missing);
    return "holds " + Quoted(FirstMissing(stored, computed)) + ", which its direct dependencies do not lead to";
}

// Adds every bundle of the "bundles" array to `catalogue` and keeps each one's stored list of all dependencies.
std::string ReadBundles(std::vector<CatalogueJsonBundle>& bundles, ManifestCatalogue& catalogue,
                        std::vector<std::vector<std::string>>& storedAll) {
    for (std::size_t i = 0; i < bundles.size(); ++i) {
        CatalogueBundle bundle;
        // One list is added for each bundle, in step with AddBundle, so index i means the same
        // bundle in storedAll and in the catalogue. CheckStoredDependencies relies on that
        // pairing.
        storedAll.emplace_back();
        const std::string where = "bundle " + std::to_string(i);
        if (std::string problem = ReadBundle(bundles[i], bundle, storedAll.back()); !problem.empty()) {
            return where + (bundle.name.empty() ? "" : " " + Quoted(bundle.name)) + ": " + problem;
        }
        std::string addError;
        if (!catalogue.AddBundle(std::move(bundle), &addError)) return where + ": " + addError;
    }
    return {};
}

// Every bundle's list of all dependencies, from the resolved direct ones (indices into the catalogue). Walks
// depth-first with an explicit stack, so a long chain from a hostile catalogue cannot exhaust the call stack; a
// bundle's list is made once the lists of all its dependencies are, which puts dependencies before dependents.
class DependencyClosures {
public:
    enum class Outcome { kDone, kCycle, kTooLarge };

    DependencyClosures(const std::vector<std::vector<std::uint32_t>>& direct, std::size_t maxTotal)
        : direct_(direct),
          maxTotal_(maxTotal),
          visit_(direct.size(), Visit::kNotYet),
          closures_(direct.size()),
          seenStamp_(direct.size(), 0) {}

    // Tries every bundle as a root, since no single one need lead to all the others. Bundles
    // already finished under an earlier root are passed over, so each list is built once.
    Outcome Compute() {
        for (std::uint32_t root = 0; root < direct_.size(); ++root) {
            if (visit_[root] != Visit::kNotYet) continue;
            if (const Outcome outcome = Walk(root); outcome != Outcome::kDone) return outcome;
        }
        return Outcome::kDone;
    }

    // After kCycle: the bundles on the way down, and the one among them that was reached again.
    const std::vector<std::uint32_t>& CyclePath() const { return path_; }
    std::uint32_t CycleRepeat() const { return cycleRepeat_; }

    std::vector<std::uint32_t> Take(std::size_t bundle) { return std::move(closures_[bundle]); }

private:
    // A child found in progress is on the current path and closes a cycle; a child that is done
    // has a complete list and needs no second visit.
    enum class Visit : std::uint8_t { kNotYet, kInProgress, kDone };

    // Looks at the bundle on top of the path: it either advances to that bundle's next child or,
    // when no child is left, builds its list and steps back. On a cycle the path is left as it
    // stands, because CyclePath reports it.
    Outcome Walk(std::uint32_t root) {
        Enter(root);
        while (!path_.empty()) {
            const std::uint32_t node = path_.back();
            if (nextChild_.back() < direct_[node].size()) {
                // The counter moves on before Enter is called, because Enter appends to nextChild_
                // and may move its elements. On return to this bundle the walk continues with the
                // following child.
                const std::uint32_t child = direct_[node][nextChild_.back()++];
                if (visit_[child] == Visit::kInProgress) {
                    cycleRepeat_ = child;
                    return Outcome::kCycle;
                }
                if (visit_[child] == Visit::kNotYet) Enter(child);
                continue;
            }
            if (!Finish(node)) return Outcome::kTooLarge;
            path_.pop_back();
            nextChild_.pop_back();
        }
        return Outcome::kDone;
    }

    // path_ and nextChild_ grow and shrink together; entry i of nextChild_ is the position of the
    // next child to visit for entry i of path_.
    void Enter(std::uint32_t node) {
        visit_[node] = Visit::kInProgress;
        path_.push_back(node);
        nextChild_.push_back(0);
    }

    // Merges the finished lists of the direct dependencies, putting each dependency after its own
    // list. If a needs b and c, and both need d, the list of a becomes d, b, c: d comes in through
    // b and is skipped when c brings it again.
    bool Finish(std::uint32_t node) {
        ++stamp_;
        for (std::uint32_t dependency : direct_[node]) {
            for (std::uint32_t indirect : closures_[dependency]) AddOnce(closures_[node], indirect);
            AddOnce(closures_[node], dependency);
        }
        visit_[node] = Visit::kDone;
        // The limit applies to the sum over all lists and is tested after each one, so the walk
        // stops with the first list that takes the sum past it.
        total_ += closures_[node].size();
        return total_ <= maxTotal_;
    }

    // A bundle reached along two ways (a diamond) is listed once; the stamp marks what this list already holds.
    void AddOnce(std::vector<std::uint32_t>& closure, std::uint32_t bundle) {
        if (seenStamp_[bundle] == stamp_) return;
        seenStamp_[bundle] = stamp_;
        closure.push_back(bundle);
    }

    // Only a reference, so the caller's lists must outlive this object.
    const std::vector<std::vector<std::uint32_t>>& direct_;
    const std::size_t maxTotal_;
    std::vector<Visit> visit_;
    std::vector<std::vector<std::uint32_t>> closures_;
    std::vector<std::uint32_t> seenStamp_;
    // Raised before each list is built, so the first list uses 1 and the initial zeros in
    // seenStamp_ match none. A new value empties the set of marks without clearing the vector.
    std::uint32_t stamp_ = 0;
    std::size_t total_ = 0;
    std::vector<std::uint32_t> path_;
    std::vector<std::size_t> nextChild_;
    std::uint32_t cycleRepeat_ = 0;
};

}  // namespace

// On failure nothing is added. The checks therefore all come before the first change to the index
// or the records.
bool ManifestCatalogue::AddBundle(CatalogueBundle bundle, std::string* error) {
    if (std::string problem = CatalogueBundleProblem(bundle); !problem.empty()) {
        SetError(error, std::move(problem));
        return false;
    }
    if (Contains(bundle.name)) {
        SetError(error, Where(bundle.name) + " is already in the catalogue");
        return false;
    }
    // The current size is the index the record is about to get. This must come before the next
    // line, which moves the bundle and its name away.
    indexByName_.emplace(bundle.name, bundles_.size());
    bundles_.push_back({std::move(bundle), {}});
    // The new bundle has no computed list yet, so the lists count as outdated until
    // ComputeClosures succeeds again.
    dependenciesComputed_ = false;
    return true;
}

bool ManifestCatalogue::AddBundle(std::string_view name, ContentHash hash, std::vector<std::string> directDependencies,
                                  std::string* error) {
    return AddBundle(CatalogueBundle{std::string(name), hash, std::move(directDependencies), {}}, error);
}

// Runs without a limit, unlike Parse, because there are no stored lists here to measure the result
// against.
bool ManifestCatalogue::ComputeAllDependencies(std::string* error) {
    return ComputeClosures(std::numeric_limits<std::size_t>::max(), error);
}

// Turns names into indices, keeping the order of each direct list. The first name that is not in
// the catalogue ends the search with an error.
bool ManifestCatalogue::ResolveDirectDependencies(std::vector<std::vector<std::uint32_t>>& resolved,
                                                  std::string* error) const {
    resolved.assign(bundles_.size(), {});
    for (std::size_t i = 0; i < bundles_.size(); ++i) {
        for (const std::string& dependency : bundles_[i].bundle.directDependencies) {
            const auto found = indexByName_.find(dependency);
            if (found == indexByName_.end()) {
                SetError(error, Where(bundles_[i].bundle.name) + " depends on " + Quoted(dependency) +
                                    ", which is not in the catalogue");
                return false;
            }
            resolved[i].push_back(static_cast<std::uint32_t>(found->second));
        }
    }
    return true;
}

// The path may start with bundles that lead to the cycle without being part of it, so the text
// begins at the repeated one: path a, b, c with b reached again gives "b -> c -> b".
std::string ManifestCatalogue::DescribeCycle(const std::vector<std::uint32_t>& path, std::uint32_t repeated) const {
    std::string text = "dependency cycle: ";
    const auto start = std::find(path.begin(), path.end(), repeated);
    for (auto it = start; it != path.end(); ++it) text += bundles_[*it].bundle.name + " -> ";
    return text + bundles_[repeated].bundle.name;
}

// Works on local data and stores the lists only after the whole walk succeeds, so a missing
// dependency, a cycle or an exceeded limit leaves the records as they were.
bool ManifestCatalogue::ComputeClosures(std::size_t maxTotal, std::string* error) {
    std::vector<std::vector<std::uint32_t>> direct;
    if (!ResolveDirectDependencies(direct, error)) return false;
    DependencyClosures closures(direct, maxTotal);
    switch (closures.Compute()) {
        case DependencyClosures::Outcome::kCycle:
            SetError(error, DescribeCycle(closures.CyclePath(), closures.CycleRepeat()));
            return false;
        case DependencyClosures::Outcome::kTooLarge:
            SetError(error, "the \"allDependencies\" lists hold fewer names than the direct dependencies lead to");
            return false;
        case DependencyClosures::Outcome::kDone:
            break;
    }
    for (std::size_t i = 0; i < bundles_.size(); ++i) bundles_[i].allDependencies = closures.Take(i);
    dependenciesComputed_ = true;
    return true;
}

const ManifestCatalogue::Record* ManifestCatalogue::FindRecord(std::string_view name) const {
    const auto found = indexByName_.find(name);
    return found == indexByName_.end() ? nullptr : &bundles_[found->second];
}

std::vector<std::string> ManifestCatalogue::GetAllAssetBundles() const {
    std::vector<std::string> names;
    names.reserve(bundles_.size());
    for (const Record& record : bundles_) names.push_back(record.bundle.name);
    return names;
}

std::vector<std::string> ManifestCatalogue::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> names;
    for (const Record& record : bundles_) {
        if (!record.bundle.variant.empty()) names.push_back(record.bundle.name);
    }
    return names;
}

// An unknown name gives the all-zero hash instead of an error.
ContentHash ManifestCatalogue::GetAssetBundleHash(std::string_view name) const {
    const Record* record = FindRecord(name);
    return record == nullptr ? ContentHash() : record->bundle.hash;
}

// Returns a reference, so an unknown name needs an empty string that outlives the call, hence the
// static. A caller cannot tell an unknown bundle from one without a variant.
const std::string& ManifestCatalogue::GetVariant(std::string_view name) const {
    static const std::string kNoVariant;
    const Record* record = FindRecord(name);
    return record == nullptr ? kNoVariant : record->bundle.variant;
}

const std::vector<std::string>& ManifestCatalogue::GetDirectDependencies(std::string_view name) const {
    static const std::vector<std::string> kNoDependencies;
    const Record* record = FindRecord(name);
    return record == nullptr ? kNoDependencies : record->bundle.directDependencies;
}

// Names come in the order the walk produced, each dependency ahead of the bundles that need it,
// which suits loading them one after another. An unknown name gives an empty list.
std::vector<std::string> ManifestCatalogue::GetAllDependencies(std::string_view name) const {
    ENG_ASSERT(dependenciesComputed_, "call ComputeAllDependencies() after the last AddBundle()");
    std::vector<std::string> names;
    if (const Record* record = FindRecord(name)) {
        for (std::uint32_t index : record->allDependencies) names.push_back(bundles_[index].bundle.name);
    }
    return names;
}

// Writes bundles in the order they were added. The full dependency lists go out too, although they
// follow from the direct ones, because Parse demands them and compares them.
std::string ManifestCatalogue::Serialize() const {
    ENG_ASSERT(dependenciesComputed_, "call ComputeAllDependencies() after the last AddBundle()");
    Json bundles = Json::array();
    for (const Record& record : bundles_) {
        bundles.push_back({{"name", record.bundle.name},
                           {"hash", record.bundle.hash.ToHex()},
                           {"variant", record.bundle.variant},
                           {"directDependencies", record.bundle.directDependencies},
                           {"allDependencies", GetAllDependencies(record.bundle.name)}});
    }
    return Json{{"formatVersion", kCatalogueFormatVersion}, {"bundles", std::move(bundles)}}.dump(2);
}

// Checks run from the outside in: syntax, top level, version, then the bundles and their links. A
// catalogue that is returned already has its dependency lists computed, so it can be queried and
// serialized at once.
std::optional<ManifestCatalogue> ManifestCatalogue::Parse(std::string_view jsonText, std::string* error) {
    const auto fail = [&](const std::string& problem) -> std::optional<ManifestCatalogue> {
        SetError(error, std::string(kManifestAssetName) + ": " + problem);
        return std::nullopt;
    };
    std::string syntaxError;
    std::optional<CatalogueJson> root = CatalogueJson::Read(jsonText, syntaxError);
    if (!root) return fail("not valid JSON: " + syntaxError);
    if (!root->topIsObject) return fail("the top level must be an object");
    // An integer beyond the int64 range arrives here as 0 and is turned down like any other wrong
    // version.
    if (root->formatVersion.kind != CatalogueJsonField::Kind::kInteger ||
        root->formatVersion.integer != kCatalogueFormatVersion) {
        return fail("\"formatVersion\" must be " + std::to_string(kCatalogueFormatVersion));
    }
    if (root->bundlesKind != CatalogueJsonField::Kind::kArray) return fail("\"bundles\" must be an array");
    ManifestCatalogue catalogue;
    std::vector<std::vector<std::string>> storedAll;
    if (std::string problem = ReadBundles(root->bundles, catalogue, storedAll); !problem.empty()) return fail(problem);
    if (std::string problem = catalogue.CheckStoredDependencies(std::move(storedAll)); !problem.empty()) {
        return fail(problem);
    }
    return catalogue;
}

// Computes the lists afresh and compares them with the stored ones as sets of names, so a
// different stored order is accepted. Missing dependencies and cycles in the parsed text also come
// to light here.
std::string ManifestCatalogue::CheckStoredDependencies(std::vector<std::vector<std::string>> storedAll) {
    std::size_t storedTotal = 0;
    for (const std::vector<std::string>& stored : storedAll) storedTotal += stored.size();
    std::string computeError;
    // With 10 stored names in all, the limit is 2 * 10 + 4096 = 4116. A total up to that goes on
    // to the comparison below, which can name the exact difference; a larger one ends with the
    // general message.
    if (!ComputeClosures(2 * storedTotal + kClosureSlack, &computeError)) return computeError;
    for (std::size_t i = 0; i < storedAll.size(); ++i) {
        const std::string& name = bundles_[i].bundle.name;
        if (std::string problem = CompareDependencyLists(std::move(storedAll[i]), GetAllDependencies(name));
            !problem.empty()) {
            return Where(name) + ": \"allDependencies\" " + problem;
        }
    }
    return {};
}

// Serialize asserts that the dependency lists are current, so ComputeAllDependencies has to
// succeed before this call unless the catalogue came from Parse.
bool ManifestCatalogue::AddToBundle(BundleWriter& writer, std::string* error) const {
    return writer.AddEntry(kManifestAssetName, asset_type::kManifest, Serialize(), error);
}

std::optional<ManifestCatalogue> ManifestCatalogue::LoadFromBundle(const BundleData& bundle, std::string* error) {
    const BundleEntry* entry = bundle.Find(kManifestAssetName, asset_type::kManifest);
    if (entry == nullptr) {
        SetError(error, "bundle " + Quoted(bundle.Name()) + " has no asset " + Quoted(kManifestAssetName) +
                            " of type " + Quoted(asset_type::kManifest));
        return std::nullopt;
    }
    const std::optional<std::string> text = bundle.Read(*entry, error);
    if (!text) return std::nullopt;
    // Parse names only the manifest asset in its errors, so its text is caught here and the
    // bundle's name put in front.
    std::string parseError;
    std::optional<ManifestCatalogue> catalogue = Parse(*text, &parseError);
    if (!catalogue) SetError(error, "bundle " + Quoted(bundle.Name()) + ": " + parseError);
    return catalogue;
}

}  // namespace eng
