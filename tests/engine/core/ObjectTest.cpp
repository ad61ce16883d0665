#include <gtest/gtest.h>

#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "tests/support/World.h"

namespace {

using eng::Ref;
using eng::SceneObject;

class Marker : public eng::Component {};
class SpecialMarker : public Marker {};

class ObjectTest : public thimbra::test::World {};

TEST_F(ObjectTest, RefTestsFalseOnceDestroyedAndNotBefore) {
    SceneObject& object = Spawn("doomed");
    Marker& marker = object.AddComponent<Marker>();
    Ref<SceneObject> objectRef = object;
    Ref<Marker> markerRef = marker;
    Ref<eng::Transform> transformRef = object.GetTransform();
    eng::Destroy(object);
    // Destruction waits for the end of the frame; until then the object still answers.
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(objectRef->Name(), "doomed");
    StepFrames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_TRUE(objectRef == nullptr);

    // A slot reused by a new object does not revive old refs.
    SceneObject& fresh = Spawn("fresh");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<SceneObject>(fresh));
}

TEST_F(ObjectTest, DestroyingAParentDestroysItsChildrenAndDelayedDestructionWaits) {
    SceneObject& parent = Spawn("parent");
    Ref<SceneObject> child = Spawn("child", &parent.GetTransform());
    Ref<SceneObject> later = Spawn("later");
    eng::Destroy(*later, 0.5f);
    eng::Destroy(parent);
    StepFrames(1, 0.1f);
    EXPECT_FALSE(child);
    EXPECT_TRUE(later);
    StepFrames(3, 0.1f);
    EXPECT_TRUE(later);
    StepFrames(1, 0.1f);
    EXPECT_FALSE(later);
    EXPECT_EQ(GetEngine().ObjectCount(), 0u);
}

TEST_F(ObjectTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject& object = Spawn("object");
    Ref<Marker> marker = object.AddComponent<Marker>();
    eng::Destroy(*marker);
    StepFrames(1);
    EXPECT_FALSE(marker);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(object));
}

TEST_F(ObjectTest, FindsObjectsByNamePathTagAndComponentType) {
    SceneObject& root = Spawn("UIRoot");
    SceneObject& layer = Spawn("LuanchLayer", &root.GetTransform());
    layer.SetTag("Launch");
    layer.AddComponent<SpecialMarker>();
    SceneObject& hidden = Spawn("Hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);

    EXPECT_EQ(GetEngine().FindObject("LuanchLayer"), &layer);
    EXPECT_EQ(GetEngine().FindObject("UIRoot/LuanchLayer"), &layer);
    EXPECT_EQ(GetEngine().FindObject("Hidden"), nullptr);  // inactive objects are not found
    EXPECT_EQ(GetEngine().FindObject("UIRoot/Missing"), nullptr);
    EXPECT_EQ(GetEngine().FindWithTag("Launch"), &layer);
    EXPECT_EQ(GetEngine().FindComponents<Marker>().size(), 1u);  // the derived one, not the inactive one
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), layer.GetComponent<SpecialMarker>());
    EXPECT_EQ(layer.GetComponentInParent<SpecialMarker>(), layer.GetComponent<SpecialMarker>());
}

TEST_F(ObjectTest, LayersOutsideTheRangeAreRefused) {
    SceneObject& object = Spawn("object");
    EXPECT_TRUE(object.SetLayer(31));
    EXPECT_FALSE(object.SetLayer(32));
    EXPECT_FALSE(object.SetLayer(-1));
    EXPECT_EQ(object.Layer(), 31);
}

TEST(EventTest, ListenersRunInOrderAndMayChangeTheListDuringARaise) {
    eng::Event<int> event;
    std::vector<std::string> calls;
    eng::ListenerId second = 0;
    event.AddListener([&](int value) {
        calls.push_back("first " + std::to_string(value));
        event.RemoveListener(second);                                   // not called after its removal
        event.AddListener([&](int) { calls.push_back("added"); });     // first called by the next raise
    });
    second = event.AddListener([&](int) { calls.push_back("second"); });
    const eng::ListenerId self = event.AddListener([&](int) {
        calls.push_back("third");
    });
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third"}));
    calls.clear();
    EXPECT_TRUE(event.RemoveListener(self));
    EXPECT_FALSE(event.RemoveListener(self));
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "added"}));
}

TEST(EventTest, AListenerMayRemoveItselfWhileRunning) {
    eng::Event<> event;
    int runs = 0;
    eng::ListenerId id = 0;
    id = event.AddListener([&] {
        ++runs;
        event.RemoveListener(id);
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);
}

// A listener tied to a lifetime is not called once that has expired, and its entry (with what it holds) goes.
TEST(EventTest, AListenerTiedToALifetimeEndsWithIt) {
    eng::Event<> event;
    auto lifetime = std::make_shared<int>(0);
    auto held = std::make_shared<int>(0);
    int calls = 0;
    event.AddListener([&calls, held] { ++calls; }, lifetime);
    event.AddListener([&calls] { calls += 10; });
    event.Invoke();
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(held.use_count(), 2);

    lifetime.reset();
    EXPECT_EQ(event.ListenerCount(), 1u);
    event.Invoke();
    EXPECT_EQ(calls, 21);
    EXPECT_EQ(held.use_count(), 1) << "the listener is gone after the raise";
}

// A listener that replaces its own event's listeners during a raise: the rest of that raise runs none of the
// old ones after it, and none of the new; the next raise runs the new ones only.
TEST(EventTest, ListenersReplacedDuringARaiseTakeOverFromTheNextRaise) {
    eng::Event<> event, other;
    std::vector<std::string> calls;
    other.AddListener([&] { calls.push_back("other"); });
    event.AddListener([&] {
        calls.push_back("first");
        event.ReplaceListeners(other);
    });
    event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    calls.clear();
    event.Invoke();
    other.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "other"}));
    event.ReplaceListeners(eng::Event<>{});
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_EQ(other.ListenerCount(), 1u);
}

// A Ref is tested before it is used: using the object it names once that is destroyed is a broken contract.
using ObjectDeathTest = ObjectTest;

TEST_F(ObjectDeathTest, UsingADestroyedObjectThroughARefEndsTheProcessSayingSo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ref<SceneObject> object = Spawn("doomed");
    eng::Destroy(*object);
    StepFrames(1);
    EXPECT_DEATH(object->SetActive(false), "Ref: the object was destroyed .*test the Ref");
    EXPECT_DEATH(std::string name = (*object).Name(), "Ref: the object was destroyed");
}

// The second destruction is the fault under test: the undefined-behaviour checker's own test of the call (no live
// object there) is left out so that the object's own check is what ends the process.
__attribute__((no_sanitize("vptr"))) void DestroyAgain(eng::Object* object) { object->Object::~Object(); }

TEST_F(ObjectDeathTest, AnObjectDestroyedTwiceEndsTheProcessBeforeItFreesItsSlotAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    alignas(eng::Object) unsigned char storage[sizeof(eng::Object)];
    auto* object = new (storage) eng::Object();
    object->~Object();
    EXPECT_DEATH(DestroyAgain(object), "an Object was destroyed twice");
}

}  // namespace
