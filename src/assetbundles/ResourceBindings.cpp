/*
 * Describes the resource system to the script layer, one group of classes per Bind function, all
 * writing into the registry that BindResources receives. Small adapters sit between the two sides:
 * shared pointers are wrapped in handles or turned into nil, large catalogue objects are reached
 * by reference instead of by copy, and output parameters become further results. Scripts mostly
 * start at the AssetBundleManager instance, which hands out the manifest, the path map and the
 * pooled requests and loaders bound here. AddResourceScriptBindings only records BindResources;
 * the binding itself happens when a registry is passed in.
 */
#include "src/assetbundles/ResourceBindings.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentHash.h"
#include "engine/assets/TemplateAsset.h"
#include "src/assetbundles/AssetAsyncLoader.h"
#include "src/assetbundles/AssetBundleAsyncLoader.h"
#include "src/assetbundles/AssetBundleManager.h"
#include "src/assetbundles/AssetBundleUtility.h"
#include "src/assetbundles/AssetsPathMapping.h"
#include "src/assetbundles/Manifest.h"
#include "src/assetbundles/ResourceWebRequester.h"
#include "src/assetbundles/SceneLoader.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/Out.h"
#include "src/base/BaseBindings.h"
#include "engine/script/ScriptBindings.h"

namespace thimbra {

namespace {

using eng::bind::ClassBuilder;

// The binding layer reads a value class's object by copy for const operations and fields; the catalogues
// are large, so their operations and fields work on the scripts' object itself.
template <class C, class R, class... A>
auto OnObject(R (C::*operation)(A...) const) {
    // Taking `C&` although the operation is const is what keeps the call on the scripts' object.
    // `A` comes from the operation's own signature, so arguments taken by value are moved on and
    // reference arguments stay references.
    return [operation](C& object, A... args) -> R { return (object.*operation)(std::forward<A>(args)...); };
}
template <class C, class V>
auto Reader(V C::*member) {
    // The written return type matters: without it the lambda would return by value and copy the
    // member, which for manifestBytes is a whole file, before the binding layer sees it.
    return [member](C& object) -> const V& { return object.*member; };
}
template <class C, class V>
auto Writer(V C::*member) {
    // The value is copied into the member, so the object keeps nothing that belongs to the
    // script's argument.
    return [member](C& object, const V& value) { object.*member = value; };
}

// A loaded bundle or asset as the scripts hold it; empty stands for "none" and crosses as nil.
struct BundleHandle {
    // Not null in a handle made by ToHandle. The functions bound in BindHandles dereference it
    // without a check, so new code should build handles through ToHandle too.
    std::shared_ptr<eng::AssetBundle> bundle;
};
struct AssetHandle {
    // Follows the same rule as the bundle pointer above: ToHandle never wraps a null one.
    std::shared_ptr<eng::Asset> asset;
};

std::optional<BundleHandle> ToHandle(std::shared_ptr<eng::AssetBundle> bundle) {
    // The null test happens here once, so getters can return whatever pointer they have, such as
    // the bundle of a loader that is not done yet, and the script gets nil instead of a handle
    // that fails on first use.
    if (!bundle) return std::nullopt;
    return BundleHandle{std::move(bundle)};
}
std::optional<AssetHandle> ToHandle(std::shared_ptr<eng::Asset> asset) {
    if (!asset) return std::nullopt;
    return AssetHandle{std::move(asset)};
}

void BindHandles(eng::bind::BindingRegistry& registry) {
    // Every entry reads from the bundle and none unloads it; a script gives up its share by
    // dropping the handle.
    ClassBuilder<BundleHandle>(registry, "AssetBundle")
        .Property("name", [](const BundleHandle& h) { return h.bundle->Name(); })
        .Method("Contains", [](const BundleHandle& h, std::string_view name) { return h.bundle->Contains(name); })
        .Method("GetAllAssetNames", [](const BundleHandle& h) { return h.bundle->GetAllAssetNames(); })
        .Method("GetAllScenePaths", [](const BundleHandle& h) { return h.bundle->GetAllScenePaths(); })
        .Property("isStreamedSceneAssetBundle", [](const BundleHandle& h) { return h.bundle->IsSceneBundle(); });
    // Holding a handle keeps the asset object in memory but does not stop the asset from being
    // released, so scripts can ask `released` before using one they have kept for long. The type
    // tag is copied into a string of its own.
    ClassBuilder<AssetHandle>(registry, "Asset")
        .Property("name", [](const AssetHandle& h) { return h.asset->Name(); })
        .Property("type", [](const AssetHandle& h) { return std::string(h.asset->TypeTag()); })
        .Property("released", [](const AssetHandle& h) { return h.asset->IsReleased(); });
    // Each hash query gives the script a new object, and Lua compares such objects by identity
    // unless `__eq` is defined. With it, the hashes of one bundle taken from two manifests compare
    // by content. `__tostring` makes print and tostring show the hex form.
    ClassBuilder<eng::ContentHash>(registry, "Hash128")
        .Method("ToString", &eng::ContentHash::ToHex)
        .Operator("__tostring", &eng::ContentHash::ToHex)
        .Operator("__eq", [](const eng::ContentHash& a, const eng::ContentHash& b) { return a == b; });
}

// The class table that carries the platform numbers.
struct PlatformNames {};

void BindLocations(eng::bind::BindingRegistry& registry) {
    using U = AssetBundleUtility;
    ClassBuilder<PlatformNames>(registry, "RuntimePlatform")
        .Constant("Android", RuntimePlatform::Android)
        .Constant("IPhonePlayer", RuntimePlatform::IPhonePlayer)
        .Constant("LinuxPlayer", RuntimePlatform::LinuxPlayer)
        .Constant("WindowsPlayer", RuntimePlatform::WindowsPlayer)
        .Constant("OSXPlayer", RuntimePlatform::OSXPlayer);
    // The builder has a name, unlike the others in this function, because the path functions below
    // are added to it after the first chain ends.
    ClassBuilder<U> utility(registry, "AssetBundleUtility");
    utility.Constant("PackagePathPrefix", std::string(U::PackagePathPrefix))
        .StaticFunction("GetPlatformName", &U::GetPlatformName)
        .StaticFunction("CheckPersistentFileExsits", &U::CheckPersistentFileExsits)
        .StaticFunction("GetAssetBundleFileUrl", &U::GetAssetBundleFileUrl)
        .StaticFunction("AssetBundlePathToAssetBundleName", &U::AssetBundlePathToAssetBundleName)
        .StaticFunction("PackagePathToAssetsPath", &U::PackagePathToAssetsPath)
        .StaticFunction("IsPackagePath", &U::IsPackagePath)
        .StaticFunction("AssetsPathToPackagePath", &U::AssetsPathToPackagePath)
        .StaticFunction("IsNameInsideRoot", &U::IsNameInsideRoot);
    // The root itself without an argument.
    const auto addPathFunction = [&utility](const std::string& name, std::string (*function)(std::string_view)) {
        // Registers two overloads under one name: without an argument the function gets an empty
        // view, with one it gets the script's string. The inner lambda copies the function pointer
        // because it is called long after this function has returned; `utility` is captured by
        // reference because it is needed only during registration.
        utility.StaticFunction(name, [function] { return function({}); }).StaticFunction(name, function);
    };
    addPathFunction("GetStreamingAssetsDataPath", &U::GetStreamingAssetsDataPath);
    addPathFunction("GetStreamingAssetsFilePath", &U::GetStreamingAssetsFilePath);
    addPathFunction("GetPersistentDataPath", &U::GetPersistentDataPath);
    addPathFunction("GetPersistentFilePath", &U::GetPersistentFilePath);
}

// The out parameters come back as further results: found, bundle name, asset name (nil when not found).
template <class Mapper>
bool MapAssetPath(Mapper& mapper, std::string_view assetPath, eng::bind::Out<std::optional<std::string>> bundleName,
                  eng::bind::Out<std::optional<std::string>> assetName) {
    // Serves both the path map and the manager, which offer the same lookup. The mapper is taken
    // by non-const reference so that the map is not copied for each call, and dereferencing an Out
    // gives the optional that the lookup fills.
    return mapper.MapAssetPath(assetPath, *bundleName, *assetName);
}

void BindCatalogues(eng::bind::BindingRegistry& registry) {
    using Mp = AssetsPathMapping;
    // Const operations go through OnObject, while LoadFromAssetbundle and SaveBytes change the
    // object and are bound directly. CompareTo needs a lambda of its own because a second manifest
    // comes in as an argument, and `Manifest& other` spares copying that one as well. IsLoaded and
    // Length are properties here, so scripts read them without calling them.
    ClassBuilder<Manifest>(registry, "Manifest")
        .Constructor<>()
        .Property("AssetbundleName", Reader(&Manifest::AssetbundleName), Writer(&Manifest::AssetbundleName))
        .Property("manifestBytes", Reader(&Manifest::manifestBytes), Writer(&Manifest::manifestBytes))
        .Method("LoadFromAssetbundle", [](Manifest& m, const std::optional<BundleHandle>& bundle) {
            // A nil bundle becomes a null pointer, which the manifest logs and otherwise ignores.
            // No `error` is passed, so the reason of a failure reaches only the log.
            m.LoadFromAssetbundle(bundle ? bundle->bundle.get() : nullptr);
        })
        .Method("SaveBytes", &Manifest::SaveBytes)
        .Method("SaveToDiskCahce", OnObject(&Manifest::SaveToDiskCahce))
        .Property("IsLoaded", OnObject(&Manifest::IsLoaded))
        .Property("Length", OnObject(&Manifest::Length))
        .Method("GetAssetBundleHash", OnObject(&Manifest::GetAssetBundleHash))
        .Method("GetAllAssetBundleNames", OnObject(&Manifest::GetAllAssetBundleNames))
        .Method("GetAllAssetBundlesWithVariant", OnObject(&Manifest::GetAllAssetBundlesWithVariant))
        .Method("GetAllDependencies", OnObject(&Manifest::GetAllDependencies))
        .Method("GetDirectDependencies", OnObject(&Manifest::GetDirectDependencies))
        .Method("CompareTo", [](Manifest& m, Manifest& other) { return m.CompareTo(other); });
    // Scripts can make and fill a map of their own with the constructor and Initialize, apart from
    // the one the manager holds under PathMapping.
    ClassBuilder<Mp>(registry, "AssetsPathMapping")
        .Constructor<>()
        .Property("AssetName", Reader(&Mp::AssetName), Writer(&Mp::AssetName))
        .Property("AssetbundleName", Reader(&Mp::AssetbundleName), Writer(&Mp::AssetbundleName))
        .Method("Initialize", &Mp::Initialize)
        .Method("MapAssetPath", &MapAssetPath<Mp>)
        .Method("GetAllAssetNames", OnObject(&Mp::GetAllAssetNames))
        .Method("GetAssetBundleName", OnObject(&Mp::GetAssetBundleName));
}

void BindOperations(eng::bind::BindingRegistry& registry) {
    // These entries call virtual functions, so the derived classes below inherit them through Base
    // and do not bind Update, IsDone, Progress or Dispose again. Classes are registered base
    // first. None of them has a constructor bound: scripts get operations from the manager, and
    // Dispose gives them back to their pool.
    ClassBuilder<ResourceAsyncOperation>(registry, "ResourceAsyncOperation")
        .Method("MoveNext", &ResourceAsyncOperation::MoveNext)
        .Method("Reset", &ResourceAsyncOperation::Reset)
        .Method("Update", &ResourceAsyncOperation::Update)
        .Method("IsDone", &ResourceAsyncOperation::IsDone)
        .Method("Progress", &ResourceAsyncOperation::Progress)
        .Method("Dispose", &ResourceAsyncOperation::Dispose)
        .Property("isDone", &ResourceAsyncOperation::isDone)
        .Property("progress", &ResourceAsyncOperation::progress);
    // Sequence goes through a lambda that only reads it, because it is the number the pool gave
    // the object and scripts should not set it. The bundle is wrapped in a handle, so a script can
    // keep it after the requester has gone back to its pool.
    ClassBuilder<ResourceWebRequester>(registry, "ResourceWebRequester")
        .Base<ResourceAsyncOperation>()
        .Property("Sequence", [](const ResourceWebRequester& r) { return r.Sequence; })
        .Field("assetbundleName", &ResourceWebRequester::assetbundleName)
        .Field("url", &ResourceWebRequester::url)
        .Field("noCache", &ResourceWebRequester::noCache)
        .Field("ab", &ResourceWebRequester::ab)
        .Field("timeout", &ResourceWebRequester::timeout)
        .Method("Init", &ResourceWebRequester::Init)
        .Method("Start", &ResourceWebRequester::Start)
        .Property("text", &ResourceWebRequester::text)
        .Property("bytes", &ResourceWebRequester::bytes)
        .Property("isAssetbundleVaild", &ResourceWebRequester::isAssetbundleVaild)
        .Property("assetbundle", [](const ResourceWebRequester& r) { return ToHandle(r.assetbundle()); })
        // nil without a request or error, as the scripts test it.
        .Property("error", [](ResourceWebRequester& r) -> std::optional<std::string> {
            // In Lua an empty string counts as true, so returning it unchanged would make `if
            // request.error then` take the failure branch on every success.
            std::string error = r.error();
            if (error.empty()) return std::nullopt;
            return error;
        });
    // The bundle can only be read here, and is nil before the load is done, after a failure and
    // after Dispose.
    ClassBuilder<BaseAssetBundleAsyncLoader>(registry, "BaseAssetBundleAsyncLoader")
        .Base<ResourceAsyncOperation>()
        .Field("assetbundleName", &BaseAssetBundleAsyncLoader::assetbundleName)
        .Property("assetbundle", [](const BaseAssetBundleAsyncLoader& l) { return ToHandle(l.assetbundle); });
    // waitingList is returned by value, so the script gets a copy as of the call: it does not
    // shrink as bundles arrive, and changing it does not affect the loader.
    ClassBuilder<AssetBundleAsyncLoader>(registry, "AssetBundleAsyncLoader")
        .Base<BaseAssetBundleAsyncLoader>()
        .Property("Sequence", [](const AssetBundleAsyncLoader& l) { return l.Sequence; })
        .Property("waitingList", [](const AssetBundleAsyncLoader& l) { return l.waitingList; })
        .Property("waitingCount", [](const AssetBundleAsyncLoader& l) { return l.waitingCount; })
        .Method("Init", &AssetBundleAsyncLoader::Init)
        .Method("OnBundleRequestFailed", &AssetBundleAsyncLoader::OnBundleRequestFailed)
        .Property("Failed", &AssetBundleAsyncLoader::Failed);
    ClassBuilder<BaseAssetAsyncLoader>(registry, "BaseAssetAsyncLoader")
        .Base<ResourceAsyncOperation>()
        .Property("asset", [](const BaseAssetAsyncLoader& l) { return ToHandle(l.asset); });
    // Init has two forms told apart by the last argument: an asset that is already loaded, or the
    // bundle loader that the asset has to wait for.
    ClassBuilder<AssetAsyncLoader>(registry, "AssetAsyncLoader")
        .Base<BaseAssetAsyncLoader>()
        .Property("Sequence", [](const AssetAsyncLoader& l) { return l.Sequence; })
        .Field("AssetName", &AssetAsyncLoader::AssetName)
        .Method("Init", [](AssetAsyncLoader& l, std::string name, const std::optional<AssetHandle>& cached) {
            // A nil asset is passed on as a null pointer.
            l.Init(std::move(name), cached ? cached->asset : nullptr);
        })
        .Method("Init", [](AssetAsyncLoader& l, std::string name, BaseAssetBundleAsyncLoader& loader) {
            // The bundle loader is passed as a plain pointer, so the asset loader gets no
            // ownership of it.
            l.Init(std::move(name), &loader);
        });
}

void BindManager(eng::bind::BindingRegistry& registry) {
    using M = AssetBundleManager;
    // Where a method is bound twice, the lambda is the short form: a member pointer carries no
    // default arguments, so only a real C++ call can leave the last one out. curManifest and
    // PathMapping spell out their reference return types, since otherwise the scripts would
    // receive copies and their changes would not reach the manager. IsProsessRunning and
    // GetAssetBundleAsyncCreater differ in spelling from the C++ methods; scripts call them by
    // these names, so correcting one breaks its callers.
    ClassBuilder<M>(registry, "AssetBundleManager")
        .Base<eng::Component>()
        .StaticProperty("Instance", []() -> M& { return M::Instance(); })
        .Constant("MAX_ASSETBUNDLE_CREATE_NUM", M::MAX_ASSETBUNDLE_CREATE_NUM)
        .Constant("ManifestBundleName", std::string(M::ManifestBundleName))
        // The set-up steps run as routines of the manager; the scripts get the routine's id.
        .Method("Initialize", [](M& m) { return m.StartRoutine(m.Initialize()); })
        .Method("Cleanup", [](M& m) { return m.StartRoutine(m.Cleanup()); })
        .Property("curManifest", [](M& m) -> Manifest& { return m.curManifest(); })
        .Property("PathMapping", [](M& m) -> AssetsPathMapping& { return m.PathMapping(); })
        .Property("DownloadUrl", &M::DownloadUrl, &M::SetDownloadUrl)
        .Method("IsProsessRunning", &M::IsProcessRunning)
        .Property("InFlightRequests", [](const M& m) { return m.InFlightRequests(); })
        .Property("QueuedRequests", [](const M& m) {
            // Copies the queue into a list of pointers, so the script can walk it while requests
            // start and leave the queue. The requesters themselves are shared, not copied.
            return std::vector<ResourceWebRequester*>(m.QueuedRequests().begin(), m.QueuedRequests().end());
        })
        .Method("SetAssetBundleResident", &M::SetAssetBundleResident)
        .Method("IsAssetBundleResident", &M::IsAssetBundleResident)
        .Method("IsAssetBundleLoaded", &M::IsAssetBundleLoaded)
        .Method("GetAssetBundleCache", [](const M& m, std::string_view name) { return ToHandle(m.GetAssetBundleCache(name)); })
        .Method("IsAssetLoaded", &M::IsAssetLoaded)
        .Method("GetAssetCache", [](const M& m, std::string_view name) { return ToHandle(m.GetAssetCache(name)); })
        .Method("AddAssetCache", [](M& m, const std::string& name, const std::optional<AssetHandle>& asset) {
            // Unwraps the handle, so the cache shares ownership of the asset with the script; nil
            // is passed on as null.
            m.AddAssetCache(name, asset ? asset->asset : nullptr);
        })
        .Method("ClearAssetsCacheByName", &M::ClearAssetsCacheByName)
        .Method("ClearAssetsCache", &M::ClearAssetsCache)
        .Method("AddAssetbundleAssetsCache", &M::AddAssetbundleAssetsCache)
        .Method("GetAssetBundleAsyncCreater", &M::GetAssetBundleAsyncCreator)
        .Method("LoadAssetAsync", [](M& m, std::string_view path) { return m.LoadAssetAsync(path); })
        .Method("LoadAssetAsync", &M::LoadAssetAsync)
        .Method("LoadAssetBundleAsync", &M::LoadAssetBundleAsync)
        .Method("RequestAssetFileAsync", [](M& m, const std::string& path) { return m.RequestAssetFileAsync(path); })
        .Method("RequestAssetFileAsync", &M::RequestAssetFileAsync)
        .Method("RequestAssetBundleAsync", &M::RequestAssetBundleAsync)
        .Method("DownloadAssetFileAsync", [](M& m, const std::string& path) { return m.DownloadAssetFileAsync(path); })
        .Method("DownloadAssetFileAsync", &M::DownloadAssetFileAsync)
        .Method("DownloadAssetBundleAsync", &M::DownloadAssetBundleAsync)
        .Method("DownloadWebResourceAsync", [](M& m, const std::string& url) { return m.DownloadWebResourceAsync(url); })
        .Method("DownloadWebResourceAsync", &M::DownloadWebResourceAsync)
        .Method("MapAssetPath", &MapAssetPath<M>)
        .Method("UnloadUnusedAssetBundle", &M::UnloadUnusedAssetBundle)
        .Method("UnloadAllUnusedResidentAssetBundles", &M::UnloadAllUnusedResidentAssetBundles);
}

// Instantiates a loaded template asset by its package path, under a parent or at the scene's root.
void BindInstantiate(eng::bind::BindingRegistry& registry) {
    // Only gives the "Assets" table a type to be registered under; no object of it is made.
    struct Assets {};
    // Nothing is loaded here. The package path is mapped to an asset name, the name is looked up
    // in the manager's cache, and the cached template is instantiated, so a script must have
    // loaded the asset first and must not have cleared it from the cache.
    const auto instantiate = [](const std::string& packagePath, eng::Transform* parent) -> eng::SceneObject* {
        // Looked up on each call, because the manager may not exist yet when the bindings are
        // made.
        const AssetBundleManager* manager = AssetBundleManager::Registered();
        std::optional<std::string> bundleName, assetName;
        // The order matters: the manager is tested before it is used, and assetName is tested
        // before it is dereferenced below. bundleName is filled only because the lookup requires
        // it.
        if (!manager || !manager->MapAssetPath(packagePath, bundleName, assetName) || !assetName) {
            throw std::invalid_argument("no asset at package path '" + packagePath + "'");
        }
        // The cast gives null both for an asset that is not in the cache and for one that is not a
        // template, so both end in the exception below. The local pointer keeps the template alive
        // while it is being instantiated.
        const auto asset = std::dynamic_pointer_cast<eng::TemplateAsset>(manager->GetAssetCache(*assetName));
        if (!asset) throw std::invalid_argument("the template '" + packagePath + "' is not loaded");
        return asset->Instantiate(parent);
    };
    // The one-argument form passes a null parent, which puts the new object at the scene's root.
    ClassBuilder<Assets>(registry, "Assets")
        .StaticFunction("Instantiate", [instantiate](const std::string& packagePath) { return instantiate(packagePath, nullptr); })
        .StaticFunction("Instantiate", instantiate);
}

// Scenes of the bundles by package path; the loader is shared with the routine that steps it.
void BindSceneLoader(eng::bind::BindingRegistry& registry) {
    using L = eng::bind::Shared<SceneLoader>;
    // The bound type is the shared holder, not the loader itself. The properties go through it to
    // the live object, so a script that polls progress or isDone sees the state the routine has
    // reached, and a loader the script still holds stays readable after its routine ends.
    ClassBuilder<L>(registry, "SceneLoader")
        .StaticFunction("LoadSceneAsync", [](const std::string& scenePath, bool additive) {
            // Leaves out the callback, so C++ supplies its default; such scripts poll isDone and
            // failed instead.
            return SceneLoader::LoadSceneAsync(scenePath, additive);
        })
        .StaticFunction("LoadSceneAsync", [](const std::string& scenePath, bool additive, SceneLoader::Callback onDone) {
            // The callback is moved along, as this lambda has no use for it after the call.
            return SceneLoader::LoadSceneAsync(scenePath, additive, std::move(onDone));
        })
        .StaticFunction("UnloadScene", &SceneLoader::UnloadScene)
        .StaticFunction("IsSceneLoaded", &SceneLoader::IsSceneLoaded)
        .Property("scenePath", [](const L& l) { return l->ScenePath(); })
        .Property("sceneName", [](const L& l) { return l->SceneName(); })
        .Property("additive", [](const L& l) { return l->Additive(); })
        .Property("isDone", [](const L& l) { return l->IsDone(); })
        .Property("progress", [](const L& l) { return l->Progress(); })
        .Property("failed", [](const L& l) { return l->Failed(); });
}

}  // namespace

void BindResources(eng::bind::BindingRegistry& registry) {
    // Handles come first because the later groups take and return them, and the manager follows
    // the catalogues and operations that it hands out. A new class fits after the ones its
    // functions mention.
    BindHandles(registry);
    BindLocations(registry);
    BindCatalogues(registry);
    BindOperations(registry);
    BindManager(registry);
    BindInstantiate(registry);
    BindSceneLoader(registry);
}

void AddResourceScriptBindings() {
    // The base bindings are added first: AssetBundleManager names eng::Component as its base, and
    // no function here registers that class.
    AddBaseScriptBindings();
    // Passes the function itself, not a result: BindResources runs later, with the registry of the
    // environment being set up.
    eng::bind::ScriptBindings::Add("resources", BindResources);
}

}  // namespace thimbra
