/*
 * Describes the engine to Lua by filling a BindingRegistry with classes, static tables and a few
 * globals. BindEngine runs the private binders one after another on the same registry, and most of
 * them build a class through a ClassBuilder chain of small lambdas that forward to an engine
 * object. Engine-wide services are fetched through Engine::Get() when a script makes the call, so
 * no binding holds a reference to them. Several lambdas turn a null or false result into
 * std::invalid_argument, which gives the script a message instead of a silent failure.
 */
#include "engine/bindings/EngineBindings.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/bindings/RenderingBindings.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/SphereCollider.h"
#include "engine/script/ScriptRoutine.h"
#include "engine/script/ClassBuilder.h"
#include "engine/script/ScriptBindings.h"

namespace eng {

namespace {

using eng::bind::ClassBuilder;
using eng::Component;
using eng::Quaternion;
using eng::SceneObject;
using eng::Transform;
using eng::Vector3;

// By registered type name, this object first, then its active descendants.
Component* FindComponentInChildren(const SceneObject& object, const std::string& typeName) {
    // Stays null when neither the object nor a visited descendant has the type, and that null is
    // what the script receives.
    Component* found = nullptr;
    // The visitor returns true while nothing has been found, so the walk ends at the first match.
    // Going on after a match would let a later object without the component overwrite it with
    // null.
    object.VisitSubtree(false, [&](const SceneObject& visited) {
        found = visited.GetComponent(typeName);
        return found == nullptr;
    });
    return found;
}

// The constructors go through SceneObject::Create and return a reference, so a script gets the
// created object itself and not a copy. Properties given one lambda are read-only: activeSelf, for
// example, is changed through SetActive.
void BindSceneObject(eng::bind::BindingRegistry& registry) {
    ClassBuilder<SceneObject>(registry, "SceneObject")
        .Constructor([](const std::string& name) -> SceneObject& { return SceneObject::Create(name); })
        .Constructor([](const std::string& name, Transform* parent) -> SceneObject& { return SceneObject::Create(name, parent); })
        .StaticFunction("Find", [](const std::string& nameOrPath) { return eng::Engine::Get().FindObject(nameOrPath); })
        .StaticFunction("FindWithTag", [](const std::string& tag) { return eng::Engine::Get().FindWithTag(tag); })
        .StaticFunction("FindAllWithTag", [](const std::string& tag) { return eng::Engine::Get().FindAllWithTag(tag); })
        .Property("name", [](const SceneObject& o) { return o.Name(); }, [](SceneObject& o, std::string name) { o.SetName(std::move(name)); })
        .Property("tag", [](const SceneObject& o) { return o.Tag(); }, [](SceneObject& o, std::string tag) { o.SetTag(std::move(tag)); })
        .Property("layer", [](const SceneObject& o) { return o.Layer(); }, [](SceneObject& o, int layer) {
            // A plain assignment in a script has no result to check, so the false from SetLayer
            // becomes an exception. When 32 is refused, the text reads "layer 32 is not in 0-31".
            if (!o.SetLayer(layer)) throw std::invalid_argument("layer " + std::to_string(layer) + " is not in 0-31");
        })
        .Property("activeSelf", [](const SceneObject& o) { return o.ActiveSelf(); })
        .Property("activeInHierarchy", [](const SceneObject& o) { return o.ActiveInHierarchy(); })
        .Property("transform", [](SceneObject& o) -> Transform& { return o.GetTransform(); })
        .Method("SetActive", [](SceneObject& o, bool active) { o.SetActive(active); })
        .Method("CompareTag", [](const SceneObject& o, const std::string& tag) { return o.CompareTag(tag); })
        .Method("AddComponent", [](SceneObject& o, const std::string& typeName) {
            // A null result has two possible causes, and the code below tells them apart so that
            // the message fits. The registry is consulted just on this failure path.
            Component* added = o.AddComponent(typeName);
            if (added) return added;
            // The name is registered, yet nothing could be added: the type exists as a common base
            // and has to be added as one of its derived kinds. A name the registry does not know
            // falls through to the second message.
            if (eng::ComponentRegistry::Instance().Find(typeName)) {
                throw std::invalid_argument("'" + typeName + "' is a base type; add one of its kinds");
            }
            throw std::invalid_argument("no component type is registered as '" + typeName + "'");
        })
        .Method("GetComponent", [](const SceneObject& o, const std::string& typeName) { return o.GetComponent(typeName); })
        .Method("GetComponentInChildren", [](const SceneObject& o, const std::string& typeName) {
            return FindComponentInChildren(o, typeName);
        });
}

// Most properties pair a getter with a setter that forwards to the Transform; lossyScale, right,
// up and childCount have no setter. The methods bound twice under one name differ in argument
// count, and the shorter form leaves the last argument to the C++ default. GetChild tests for a
// negative index before the cast, because -1 as std::size_t would become the largest possible
// index; a script gets null for it instead.
void BindTransform(eng::bind::BindingRegistry& registry) {
    ClassBuilder<Transform>(registry, "Transform")
        .Property("sceneObject", [](const Transform& t) -> SceneObject& { return t.Owner(); })
        .Property("parent", [](const Transform& t) { return t.Parent(); }, [](Transform& t, Transform* parent) {
            // Assigning parent throws on refusal, while the SetParent method below returns the
            // bool, so a script that expects a refusal can test for it without catching an error.
            if (!t.SetParent(parent)) throw std::invalid_argument("a transform cannot become a child of itself or its descendants");
        })
        .Property("position", [](const Transform& t) { return t.Position(); }, [](Transform& t, const Vector3& v) { t.SetPosition(v); })
        // The position written into a vector the script keeps: a read every frame that makes no garbage.
        .Method("GetPosition", [](const Transform& t, Vector3& into) { into = t.Position(); })
        .Property("localPosition", [](const Transform& t) { return t.LocalPosition(); },
                  [](Transform& t, const Vector3& v) { t.SetLocalPosition(v); })
        .Property("rotation", [](const Transform& t) { return t.Rotation(); }, [](Transform& t, const Quaternion& q) { t.SetRotation(q); })
        .Property("localRotation", [](const Transform& t) { return t.LocalRotation(); },
                  [](Transform& t, const Quaternion& q) { t.SetLocalRotation(q); })
        .Property("eulerAngles", [](const Transform& t) { return t.EulerAngles(); },
                  [](Transform& t, const Vector3& v) { t.SetEulerAngles(v); })
        .Property("localEulerAngles", [](const Transform& t) { return t.LocalEulerAngles(); },
                  [](Transform& t, const Vector3& v) { t.SetLocalEulerAngles(v); })
        .Property("localScale", [](const Transform& t) { return t.LocalScale(); }, [](Transform& t, const Vector3& v) { t.SetLocalScale(v); })
        .Property("lossyScale", [](const Transform& t) { return t.LossyScale(); })
        .Property("forward", [](const Transform& t) { return t.Forward(); }, [](Transform& t, const Vector3& v) { t.SetForward(v); })
        .Property("right", [](const Transform& t) { return t.Right(); })
        .Property("up", [](const Transform& t) { return t.Up(); })
        .Property("childCount", [](const Transform& t) { return t.ChildCount(); })
        .Method("GetChild", [](const Transform& t, int index) { return index < 0 ? nullptr : t.Child(static_cast<std::size_t>(index)); })
        .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); })
        .Method("SetParent", [](Transform& t, Transform* parent) { return t.SetParent(parent); })
        .Method("SetParent", [](Transform& t, Transform* parent, bool keepWorldPose) { return t.SetParent(parent, keepWorldPose); })
        .Method("LookAt", [](Transform& t, const Vector3& point) { t.LookAt(point); })
        .Method("Translate", [](Transform& t, const Vector3& offset) { t.Translate(offset); })
        .Method("Translate", [](Transform& t, const Vector3& offset, bool inWorldSpace) { t.Translate(offset, inWorldSpace); })
        .Method("Rotate", [](Transform& t, const Vector3& euler) { t.Rotate(euler); })
        .Method("Rotate", [](Transform& t, const Vector3& euler, bool inWorldSpace) { t.Rotate(euler, inWorldSpace); })
        .Method("TransformPoint", [](const Transform& t, const Vector3& p) { return t.TransformPoint(p); })
        .Method("InverseTransformPoint", [](const Transform& t, const Vector3& p) { return t.InverseTransformPoint(p); })
        .Method("TransformDirection", [](const Transform& t, const Vector3& d) { return t.TransformDirection(d); })
        .Method("InverseTransformDirection", [](const Transform& t, const Vector3& d) { return t.InverseTransformDirection(d); });
}

// Members shared by the component types that name Component as their base, here the colliders and
// in the rendering bindings Renderer and Camera. GetComponent asks the owning scene object, so it
// finds siblings of this component. StartRoutine passes the component along as the routine's
// owner, unlike the global StartRoutine, which passes null.
void BindComponent(eng::bind::BindingRegistry& registry) {
    ClassBuilder<Component>(registry, "Component")
        .Property("sceneObject", [](const Component& c) -> SceneObject& { return c.Owner(); })
        .Property("transform", [](const Component& c) -> Transform& { return c.GetTransform(); })
        .Property("typeName", [](const Component& c) { return c.TypeName(); })
        .Property("enabled", [](const Component& c) { return c.Enabled(); }, [](Component& c, bool enabled) { c.SetEnabled(enabled); })
        .Property("isActiveAndEnabled", [](const Component& c) { return c.IsActiveAndEnabled(); })
        .Method("GetComponent", [](const Component& c, const std::string& typeName) { return c.Owner().GetComponent(typeName); })
        .Method("StartRoutine", [](Component& c, const eng::bind::FunctionRef& function) { return eng::bind::StartScriptRoutine(&c, function); })
        .Method("StopRoutine", [](Component& c, eng::RoutineId id) { c.StopRoutine(id); })
        .Method("StopAllRoutines", [](Component& c) { c.StopAllRoutines(); });
}

void BindColliders(eng::bind::BindingRegistry& registry) {
    // Scripts add colliders by type name.
    eng::RegisterPhysicsComponents();
    // Holds what the three shapes below have in common. There is no constructor, so a script
    // obtains a collider through AddComponent or GetComponent. The layer has no setter here; it is
    // assigned on the scene object.
    ClassBuilder<eng::Collider>(registry, "Collider")
        .Base<Component>()
        .Property("isTrigger", [](const eng::Collider& c) { return c.IsTrigger(); }, [](eng::Collider& c, bool v) { c.SetTrigger(v); })
        .Property("isStatic", [](const eng::Collider& c) { return c.IsStatic(); }, [](eng::Collider& c, bool v) { c.SetStatic(v); })
        .Property("center", [](const eng::Collider& c) { return c.Center(); }, [](eng::Collider& c, const Vector3& v) { c.SetCenter(v); })
        .Property("layer", [](const eng::Collider& c) { return c.Layer(); });
    // The concrete shapes name Collider as their base and add just their own dimensions, so a
    // change to the shared members belongs in the Collider chain above.
    ClassBuilder<eng::BoxCollider>(registry, "BoxCollider")
        .Base<eng::Collider>()
        .Property("size", [](const eng::BoxCollider& c) { return c.Size(); }, [](eng::BoxCollider& c, const Vector3& v) { c.SetSize(v); });
    ClassBuilder<eng::SphereCollider>(registry, "SphereCollider")
        .Base<eng::Collider>()
        .Property("radius", [](const eng::SphereCollider& c) { return c.Radius(); }, [](eng::SphereCollider& c, float r) { c.SetRadius(r); });
    // Radius and height are set independently; each setter hands its value straight to the
    // collider, and a relation between the two is not checked here.
    ClassBuilder<eng::CapsuleCollider>(registry, "CapsuleCollider")
        .Base<eng::Collider>()
        .Property("radius", [](const eng::CapsuleCollider& c) { return c.Radius(); }, [](eng::CapsuleCollider& c, float r) { c.SetRadius(r); })
        .Property("height", [](const eng::CapsuleCollider& c) { return c.Height(); }, [](eng::CapsuleCollider& c, float h) { c.SetHeight(h); });
}

// An empty type that gives ClassBuilder something to be instantiated with. The Time table has
// static properties alone, so no object of this type is created for scripts.
struct Time {};

// Publishes the engine clock as static properties. They are all read-only except timeScale, whose
// setter calls SetTimeScale.
void BindTime(eng::bind::BindingRegistry& registry) {
    // The accessors copy this lambda and call it on each read, so they follow whatever
    // Engine::Get() returns then. The explicit reference return type matters: without it the
    // lambda would return a copy of the Clock, and setting timeScale would change that copy.
    const auto clock = []() -> eng::Clock& { return eng::Engine::Get().GetClock(); };
    ClassBuilder<Time>(registry, "Time")
        .StaticProperty("time", [clock] { return clock().Time(); })
        .StaticProperty("deltaTime", [clock] { return clock().DeltaTime(); })
        .StaticProperty("unscaledTime", [clock] { return clock().UnscaledTime(); })
        .StaticProperty("unscaledDeltaTime", [clock] { return clock().UnscaledDeltaTime(); })
        .StaticProperty("realtimeSinceStartup", [clock] { return clock().RealtimeSinceStartup(); })
        .StaticProperty("frameCount", [clock] { return clock().FrameCount(); })
        .StaticProperty("fixedDeltaTime", [clock] { return clock().FixedDeltaTime(); })
        .StaticProperty("timeScale", [clock] { return clock().TimeScale(); }, [clock](float scale) { clock().SetTimeScale(scale); });
}

// Templates: built-in ones by resource path, and parsed from JSON.
void BindTemplates(eng::bind::BindingRegistry& registry) {
    // Load and Parse both report failure through an error string, which is rethrown as the
    // exception's message. They differ in what they return: Load passes on the pointer from the
    // resource system, while Parse returns a Template by value. Instantiate works the same on
    // either, with or without a parent.
    ClassBuilder<eng::Template>(registry, "Template")
        .StaticFunction("Load", [](const std::string& path) {
            std::string error;
            // LoadTemplate signals failure with null and puts the reason in error, so the pointer
            // has to be tested before it reaches the script.
            const eng::Template* loaded = eng::Engine::Get().Resources().LoadTemplate(path, error);
            if (!loaded) throw std::invalid_argument(error);
            return loaded;
        })
        .StaticFunction("Parse", [](const std::string& json, const std::string& source) {
            std::string error;
            std::optional<eng::Template> parsed = eng::Template::Parse(json, source, error);
            if (!parsed) throw std::invalid_argument(error);
            // The optional is local to this lambda, so the template is copied out by value; a
            // pointer into it would dangle as soon as the lambda returned.
            return *parsed;
        })
        .Property("source", [](const eng::Template& t) { return t.Source(); })
        .Method("Instantiate", [](const eng::Template& t) { return t.Instantiate(); })
        .Method("Instantiate", [](const eng::Template& t, Transform* parent) { return t.Instantiate(parent); });
}

// A plain Lua C function, registered without ClassBuilder because it must accept a value of any
// type. It examines the argument at stack index 1 and returns 1, the number of results it has
// pushed.
int IsNull(lua_State* state) {
    lua_pushboolean(state, eng::bind::BindingRegistry::IsNullValue(state, 1));
    return 1;
}

// Installs what scripts use without naming a class: IsNull, the wait table, and the Engine table
// with three of its functions repeated as globals. The Destroy overloads are told apart by
// argument type, scene object or component, and by the optional delay.
void BindGlobals(eng::bind::BindingRegistry& registry) {
    lua_State* state = registry.State();
    lua_register(state, "IsNull", &IsNull);
    eng::bind::InstallWaitTable(state);
    // A tag type local to this function; ClassBuilder needs a type, but the Engine table has
    // static functions alone.
    struct Globals {};
    ClassBuilder<Globals>(registry, "Engine")
        .StaticFunction("Destroy", [](SceneObject& object) { eng::Destroy(object); })
        .StaticFunction("Destroy", [](SceneObject& object, float delay) { eng::Destroy(object, delay); })
        .StaticFunction("Destroy", [](Component& component) { eng::Destroy(component); })
        .StaticFunction("Destroy", [](Component& component, float delay) { eng::Destroy(component, delay); })
        .StaticFunction("StartRoutine", [](const eng::bind::FunctionRef& function) { return eng::bind::StartScriptRoutine(nullptr, function); })
        .StaticFunction("StopRoutine", [](eng::RoutineId id) { eng::Engine::Get().Routines().Stop(id); })
        .StaticFunction("Log", [](const std::string& text) { eng::Log::Info(text); })
        .StaticFunction("Quit", [] { eng::Engine::Get().App().Quit(); });
    // The table must already exist here, since lua_getfield on a nil global would raise a Lua
    // error. It stays on the stack while its functions are copied out, so Destroy and
    // Engine.Destroy start as the same function, but reassigning one later leaves the other alone.
    lua_getglobal(state, "Engine");
    lua_getfield(state, -1, "Destroy");
    lua_setglobal(state, "Destroy");
    // lua_setglobal popped the function it stored, so index -1 is the Engine table again. The same
    // holds before StopRoutine.
    lua_getfield(state, -1, "StartRoutine");
    lua_setglobal(state, "StartRoutine");
    lua_getfield(state, -1, "StopRoutine");
    lua_setglobal(state, "StopRoutine");
    // Removes the Engine table, leaving the stack at the height it had before lua_getglobal.
    lua_pop(state, 1);
}

// The argument lists of the components' events, registered up front so that a script meets the same event
// types whichever components are loaded.
void BindEventTypes(eng::bind::BindingRegistry& registry) {
    using eng::Vector3;
    // The empty list stands for events without arguments. Types and their order both count: (int,
    // Vector3, Vector3) and (Vector3, Vector3, int) are separate entries. An event with a new
    // argument list needs its own line here to be registered up front like the others.
    eng::bind::BindEventTypeOf<>(registry);
    eng::bind::BindEventTypeOf<bool>(registry);
    eng::bind::BindEventTypeOf<int>(registry);
    eng::bind::BindEventTypeOf<Vector3>(registry);
    eng::bind::BindEventTypeOf<bool, float>(registry);
    eng::bind::BindEventTypeOf<int, int>(registry);
    eng::bind::BindEventTypeOf<Vector3, int>(registry);
    eng::bind::BindEventTypeOf<Vector3, Vector3>(registry);
    eng::bind::BindEventTypeOf<int, Vector3, Vector3>(registry);
    // The scene object is carried as a Ref, not as a raw pointer or a copy, so the template
    // argument must match the event's declared type exactly.
    eng::bind::BindEventTypeOf<eng::Ref<eng::SceneObject>, Vector3, Vector3>(registry);
    eng::bind::BindEventTypeOf<Vector3, Vector3, int>(registry);
}

}  // namespace

// Component is bound first, ahead of the colliders, renderers and Camera that name it as their
// base; keep that order when adding a binder. The rendering classes go into the same registry at
// the end.
void BindEngine(eng::bind::BindingRegistry& registry) {
    BindComponent(registry);
    BindSceneObject(registry);
    BindTransform(registry);
    BindColliders(registry);
    BindTime(registry);
    BindTemplates(registry);
    BindGlobals(registry);
    BindEventTypes(registry);
    BindRendering(registry);
}

// Passes BindEngine itself, not its result: nothing is bound by this call, and the function runs
// later with the registry of the environment being set up.
void AddEngineScriptBindings() { eng::bind::ScriptBindings::Add("engine", BindEngine); }

}  // namespace eng
