/*
 * Checks the catalogue that records each bundle's hash, variant and dependencies. Bundles are
 * added one by one with their direct dependencies, then ComputeAllDependencies derives the full
 * lists; name errors surface at the first step, cycles and unknown dependencies at the second.
 * Diamond supplies a small finished catalogue for the query, JSON and bundle round trips. The
 * parsing tests assemble JSON text by hand with CatalogueWith and Bundle, so that single fields
 * can be damaged, and expect Parse to check the stored full lists against what the direct ones
 * lead to.
 */
#include "engine/assets/BundleReader.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ManifestCatalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Names = std::vector<std::string>;

// Hashes the name in place of real bundle contents, which gives each test bundle a repeatable hash
// of its own.
ContentHash HashOf(const std::string& name) { return ContentHash::OfBytes(name); }

// ui depends on battle and common, both depend on base.
ManifestCatalogue Diamond() {
    ManifestCatalogue catalogue;
    // This bundle names dependencies that are not added yet. AddBundle accepts that, so bundles
    // may come in any order, but ComputeAllDependencies must run after the last one, when the
    // names can be resolved.
    EXPECT_TRUE(catalogue.AddBundle("ui.assetbundle", HashOf("ui"), {"battle.assetbundle", "common.assetbundle"}));
    EXPECT_TRUE(catalogue.AddBundle("battle.assetbundle", HashOf("battle"), {"base.assetbundle"}));
    // The form taking a whole CatalogueBundle is used here because it carries a variant, the
    // fourth field.
    EXPECT_TRUE(catalogue.AddBundle({"common.assetbundle", HashOf("common"), {"base.assetbundle"}, "hd"}));
    EXPECT_TRUE(catalogue.AddBundle("base.assetbundle", HashOf("base"), {}));
    std::string error;
    EXPECT_TRUE(catalogue.ComputeAllDependencies(&error)) << error;
    return catalogue;
}

TEST(ManifestCatalogue, DiamondDependencies) {
    const ManifestCatalogue catalogue = Diamond();
    // Bundles are listed in the order they were added, not sorted by name. The full list for ui
    // follows a depth-first walk: battle leads to base, giving base then battle, and common adds
    // itself alone because base is already listed.
    EXPECT_THAT(catalogue.GetAllAssetBundles(),
                ElementsAre("ui.assetbundle", "battle.assetbundle", "common.assetbundle", "base.assetbundle"));
    EXPECT_THAT(catalogue.GetDirectDependencies("ui.assetbundle"),
                ElementsAre("battle.assetbundle", "common.assetbundle"));
    // base once, and before the bundles that need it.
    EXPECT_THAT(catalogue.GetAllDependencies("ui.assetbundle"),
                ElementsAre("base.assetbundle", "battle.assetbundle", "common.assetbundle"));
    EXPECT_THAT(catalogue.GetAllDependencies("common.assetbundle"), ElementsAre("base.assetbundle"));
    EXPECT_THAT(catalogue.GetAllDependencies("base.assetbundle"), IsEmpty());
    EXPECT_EQ(catalogue.GetAssetBundleHash("battle.assetbundle"), HashOf("battle"));
    EXPECT_THAT(catalogue.GetAllAssetBundlesWithVariant(), ElementsAre("common.assetbundle"));
    EXPECT_EQ(catalogue.GetVariant("common.assetbundle"), "hd");
}

TEST(ManifestCatalogue, UnknownBundleHasNothing) {
    const ManifestCatalogue catalogue = Diamond();
    EXPECT_FALSE(catalogue.Contains("missing.assetbundle"));
    // Queries for an unknown name return empty values instead of failing. A known bundle can also
    // have no dependencies, as base does, so Contains is the way to tell the two apart.
    EXPECT_TRUE(catalogue.GetAssetBundleHash("missing.assetbundle").IsZero());
    EXPECT_THAT(catalogue.GetDirectDependencies("missing.assetbundle"), IsEmpty());
    EXPECT_THAT(catalogue.GetAllDependencies("missing.assetbundle"), IsEmpty());
    EXPECT_THAT(catalogue.GetAllDependencies("UI.assetbundle"), IsEmpty()) << "bundle names compare exactly";
}

// One dependency graph that must be refused. The bundles sit in a vector, not a map, so they are
// added in the order written; what labels the case when a check fails.
struct Graph {
    const char* what;
    std::vector<std::pair<std::string, Names>> bundles;
    std::string expected;
};

TEST(ManifestCatalogue, ComputeRefusesCyclesAndUnknownBundles) {
    const std::vector<Graph> graphs = {
        {"three-bundle cycle", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "dependency cycle: a -> b -> c -> a"},
        {"cycle below a root", {{"root", {"a"}}, {"a", {"b"}}, {"b", {"a"}}}, "dependency cycle: a -> b -> a"},
        {"self dependency", {{"a", {}}, {"b", {"b"}}}, "dependency cycle: b -> b"},
        {"unknown dependency",
         {{"a", {"b"}}, {"b", {"ghost"}}},
         "bundle 'b' depends on 'ghost', which is not in the catalogue"},
    };
    for (const Graph& graph : graphs) {
        ManifestCatalogue catalogue;
        // Adding must succeed even for the self dependency, since the graph is checked in
        // ComputeAllDependencies and not here.
        for (const auto& [name, dependencies] : graph.bundles)
            ASSERT_TRUE(catalogue.AddBundle(name, HashOf(name), dependencies));
        std::string error;
        EXPECT_FALSE(catalogue.ComputeAllDependencies(&error)) << graph.what;
        // The whole message is compared, so a cycle must be printed from its own first bundle: for
        // root -> a -> b -> a the text is "a -> b -> a", without root.
        EXPECT_EQ(error, graph.expected) << graph.what;
        // After a failed computation the catalogue must not claim to have full lists.
        EXPECT_FALSE(catalogue.HasAllDependencies());
    }
}

TEST(ManifestCatalogue, AddRefusesBadBundles) {
    struct Case {
        CatalogueBundle bundle;
        std::string expected;
    };
    // The fields are name, hash, direct dependencies and variant. Where the offending text is a
    // dependency or a variant, the message must add the bundle it belongs to, such as "(bundle
    // 'b')".
    const std::vector<Case> cases = {
        {{"a.assetbundle", {}, {}, {}}, "bundle 'a.assetbundle' is already in the catalogue"},
        {{"b", {}, {"a.assetbundle", "a.assetbundle"}, {}}, "bundle 'b' lists dependency 'a.assetbundle' twice"},
        {{"../b", {}, {}, {}}, "bundle name '../b' contains '..'"},
        {{"b", {}, {"/etc/a"}, {}}, "dependency '/etc/a' starts with '/' (bundle 'b')"},
        {{"b", {}, {}, "h\\d"}, "variant 'h\\d' contains a backslash (bundle 'b')"},
    };
    for (const Case& c : cases) {
        ManifestCatalogue catalogue;
        ASSERT_TRUE(catalogue.AddBundle("a.assetbundle", {}, {}));
        std::string error;
        EXPECT_FALSE(catalogue.AddBundle(c.bundle, &error)) << c.expected;
        EXPECT_EQ(error, c.expected);
        // The count stays at the one bundle added above, so a refused bundle leaves no entry
        // behind.
        EXPECT_EQ(catalogue.BundleCount(), 1u);
    }
}

TEST(ManifestCatalogue, JsonRoundTrip) {
    const ManifestCatalogue catalogue = Diamond();
    const std::string json = catalogue.Serialize();
    std::string error;
    const std::optional<ManifestCatalogue> parsed = ManifestCatalogue::Parse(json, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->Serialize(), json);
    // Equal text alone would not reveal a field that Serialize leaves out, so the getters of both
    // catalogues are compared too.
    for (const std::string& name : catalogue.GetAllAssetBundles()) {
        EXPECT_EQ(parsed->GetAssetBundleHash(name), catalogue.GetAssetBundleHash(name));
        EXPECT_EQ(parsed->GetAllDependencies(name), catalogue.GetAllDependencies(name));
    }
    EXPECT_EQ(parsed->GetAllAssetBundlesWithVariant(), catalogue.GetAllAssetBundlesWithVariant());
}

TEST(ManifestCatalogue, TravelsInsideTheManifestBundle) {
    BundleWriter writer;
    // The catalogue is stored as an ordinary asset, named AssetBundleManifest with type manifest,
    // and read back from the parsed bundle.
    ASSERT_TRUE(Diamond().AddToBundle(writer));
    std::string error;
    const std::optional<BundleData> bundle = BundleReader::Parse(writer.Serialize(), &error, "AssetBundles");
    ASSERT_TRUE(bundle) << error;
    const std::optional<ManifestCatalogue> catalogue = ManifestCatalogue::LoadFromBundle(*bundle, &error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(catalogue->Serialize(), Diamond().Serialize());

    // An empty bundle has no manifest asset. The last argument to Parse is just a label for
    // messages here, as no file is opened.
    const std::optional<BundleData> other = BundleReader::Parse(BundleWriter().Serialize(), &error, "lua.assetbundle");
    ASSERT_TRUE(other);
    EXPECT_FALSE(ManifestCatalogue::LoadFromBundle(*other, &error));
    EXPECT_EQ(error, "bundle 'lua.assetbundle' has no asset 'AssetBundleManifest' of type 'manifest'");
}

// Has the 32 hex digits Parse demands. Both bundles in the test JSON share it, because the form of
// a hash is checked, not whether it is unique.
const std::string kHashA = "0123456789abcdef0123456789abcdef";

// A catalogue text of one bundle "a" (with direct dependencies to "b") around the given bundle fields.
std::string CatalogueWith(const std::string& firstBundleFields) {
    // The given fields become bundle 0 and "b" becomes bundle 1, which is why the expected
    // messages count that way. The fields are pasted in unchecked, so a caller can leave some out
    // or add others.
    return R"({"formatVersion": 1, "bundles": [{)" + firstBundleFields + R"(}, {"name": "b", "hash": ")" + kHashA +
           R"(", "directDependencies": [], "allDependencies": []}]})";
}

// Arguments are pasted in as raw JSON, so a string must bring its own quotes: "\"a\"" gives a
// valid name, while "5" gives a number where a string is expected.
std::string Bundle(const std::string& name, const std::string& hash, const std::string& direct,
                   const std::string& all) {
    return R"("name": )" + name + R"(, "hash": )" + hash + R"(, "directDependencies": )" + direct +
           R"(, "allDependencies": )" + all;
}

TEST(ManifestCatalogue, ParseRefusesDamagedCatalogues) {
    const std::string hash = "\"" + kHashA + "\"";
    struct Case {
        std::string json;
        std::string expected;
    };
    // The cases run from broken JSON through wrong field types and bad names to lists that
    // disagree. For example, if "a" depends directly on "b" but stores an empty full list, the
    // error is that it lacks 'b'; with no direct dependency and "b" in the full list, 'b' is the
    // surplus name. The version 18446744073709551615 is 2^64 - 1, which must be refused and not
    // wrapped to another number.
    const std::vector<Case> cases = {
        {"{\"formatVersion\": 1, \"bundles\": [", "not valid JSON: "},
        {"{\"formatVersion\": 1, \"bundles\": [\"\xff\"]}", "not valid JSON: "},
        {R"({"formatVersion": 1e999, "bundles": []})", "not valid JSON: "},
        {"[]", "the top level must be an object"},
        {R"({"bundles": []})", "\"formatVersion\" must be 1"},
        {R"({"formatVersion": 2, "bundles": []})", "\"formatVersion\" must be 1"},
        {R"({"formatVersion": "1", "bundles": []})", "\"formatVersion\" must be 1"},
        {R"({"formatVersion": 1, "bundles": {}})", "\"bundles\" must be an array"},
        {R"({"formatVersion": 1, "bundles": [7]})", "bundle 0: must be an object"},
        {CatalogueWith(R"("hash": "x")"), "bundle 0: \"name\" is missing"},
        {CatalogueWith(Bundle("5", hash, "[]", "[]")), "bundle 0: \"name\" must be a string"},
        {CatalogueWith(Bundle(R"("../a")", hash, "[]", "[]")), "bundle 0: bundle name '../a' contains '..'"},
        {CatalogueWith(Bundle(R"("a\\b")", hash, "[]", "[]")), "bundle name 'a\\b' contains a backslash"},
        {CatalogueWith(Bundle(R"("/a")", hash, "[]", "[]")), "bundle name '/a' starts with '/'"},
        {CatalogueWith(Bundle(R"("a\u0000")", hash, "[]", "[]")), "bundle name 'a\\x00' contains a NUL byte"},
        {CatalogueWith(Bundle(R"("a")", "\"123\"", "[]", "[]")),
         "bundle 0 'a': \"hash\" must be 32 hex digits (got '123')"},
        {CatalogueWith(Bundle(R"("a")", "\"" + std::string(32, 'z') + "\"", "[]", "[]")),
         "\"hash\" must be 32 hex digits"},
        {CatalogueWith(Bundle(R"("a")", "12", "[]", "[]")), "\"hash\" must be a string"},
        {CatalogueWith(Bundle(R"("a")", hash, "\"b\"", "[]")),
         "\"directDependencies\" must be an array of bundle names"},
        {CatalogueWith(Bundle(R"("a")", hash, "[1]", "[]")), "\"directDependencies\" item 0 must be a string"},
        {CatalogueWith(R"("name": "a", "hash": )" + hash + R"(, "directDependencies": [])"),
         "\"allDependencies\" is missing"},
        {CatalogueWith(Bundle(R"("a")", hash, "[]", "[]") + R"(, "variant": 2)"), "\"variant\" must be a string"},
        {CatalogueWith(Bundle(R"("b")", hash, "[]", "[]")), "bundle 1: bundle 'b' is already in the catalogue"},
        {CatalogueWith(Bundle(R"("a")", hash, R"(["ghost"])", R"(["ghost"])")),
         "bundle 'a' depends on 'ghost', which is not in the catalogue"},
        {CatalogueWith(Bundle(R"("a")", hash, R"(["a"])", R"(["a"])")), "dependency cycle: a -> a"},
        {CatalogueWith(Bundle(R"("a")", hash, R"(["b"])", "[]")), "bundle 'a': \"allDependencies\" lacks 'b'"},
        {CatalogueWith(Bundle(R"("a")", hash, "[]", R"(["b"])")),
         "bundle 'a': \"allDependencies\" holds 'b', which its direct dependencies do not lead to"},
        {CatalogueWith(Bundle(R"("a")", hash, R"(["b"])", R"(["b", "b"])")), "\"allDependencies\" lists 'b' twice"},
        // Values of other kinds where a name or a list is expected, and a key given twice (the last counts).
        {R"({"formatVersion": 1.0, "bundles": []})", "\"formatVersion\" must be 1"},
        {R"({"formatVersion": 18446744073709551615, "bundles": []})", "\"formatVersion\" must be 1"},
        {R"({"formatVersion": [1], "bundles": []})", "\"formatVersion\" must be 1"},
        {R"({"formatVersion": 1, "bundles": [], "bundles": null})", "\"bundles\" must be an array"},
        {R"({"formatVersion": 1, "bundles": [[{"name": "a"}]]})", "bundle 0: must be an object"},
        {CatalogueWith(Bundle(R"({"name": "a"})", hash, "[]", "[]")), "bundle 0: \"name\" must be a string"},
        {CatalogueWith(Bundle(R"("a")", hash, R"(["b", ["c"]])", "[]")),
         "\"directDependencies\" item 1 must be a string"},
        {CatalogueWith(Bundle(R"("a")", hash, "[]", "[]") + R"(, "name": "../a")"), "bundle name '../a' contains '..'"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the checks below.
        std::string error;
        EXPECT_FALSE(ManifestCatalogue::Parse(c.json, &error)) << c.json;
        EXPECT_THAT(error, HasSubstr("AssetBundleManifest: ")) << c.json;
        EXPECT_THAT(error, HasSubstr(c.expected)) << c.json;
    }
    // The same helpers must also give a catalogue that parses, which shows the refusals above come
    // from the damaged fields and not from the surrounding text.
    std::string error;
    EXPECT_TRUE(ManifestCatalogue::Parse(CatalogueWith(Bundle(R"("a")", hash, R"(["b"])", R"(["b"])")), &error))
        << error;
}

// Fields in any order, values of keys the catalogue does not read (nested ones too) passed over, and a key given
// twice read by its last value.
TEST(ManifestCatalogue, ParseTakesFieldsInAnyOrderAndPassesOverOthers) {
    // The "name" inside "extra" and the "bundles" inside "comment" must not be taken for real
    // fields. Bundle 0 ends up named "a", the later of its two names, and "formatVersion" comes
    // last, so the version cannot be required before the bundles are read.
    const std::string json = R"({"bundles": [{"allDependencies": ["b"], "extra": {"name": "x", "list": [1, [2]]},
        "directDependencies": ["b"], "hash": ")" + kHashA + R"(", "name": "x", "name": "a"},
        {"name": "b", "hash": ")" + kHashA + R"(", "variant": "hd", "directDependencies": [], "allDependencies": []}],
        "comment": ["formatVersion", {"bundles": 2}], "formatVersion": 1})";
    std::string error;
    const std::optional<ManifestCatalogue> parsed = ManifestCatalogue::Parse(json, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->GetAllAssetBundles(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parsed->GetAllDependencies("a"), (std::vector<std::string>{"b"}));
    EXPECT_EQ(parsed->GetVariant("b"), "hd");
}

// A chain where every stored list is empty: the reader stops computing once it has more names than the input
// could hold instead of building the whole quadratic closure.
TEST(ManifestCatalogue, ParseOfALongChainWithoutListsStopsEarly) {
    std::string json = R"({"formatVersion": 1, "bundles": [)";
    const int length = 20000;
    for (int i = 0; i < length; ++i) {
        // Bundle b0 depends on b1, b1 on b2, and so on up to b19999, which has no dependency. The
        // full closure would hold 19999 + 19998 + ... + 1 = 199990000 names.
        const std::string next = i + 1 < length ? "[\"b" + std::to_string(i + 1) + "\"]" : "[]";
        json += std::string(i == 0 ? "" : ",") + "{" +
                Bundle("\"b" + std::to_string(i) + "\"", "\"" + kHashA + "\"", next, "[]") + "}";
    }
    json += "]}";
    std::string error;
    EXPECT_FALSE(ManifestCatalogue::Parse(json, &error));
    // No time limit is set; this message, which differs from the "lacks" one for a single bundle,
    // is the evidence that the early stop was taken.
    EXPECT_THAT(error, HasSubstr("\"allDependencies\" lists hold fewer names than the direct dependencies lead to"));
}

}  // namespace
}  // namespace eng
