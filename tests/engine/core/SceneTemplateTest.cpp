/*
 * Turns JSON text into scene objects and checks what comes out: field values, object trees, error
 * messages, scene loads and templates read from a folder. Most tests parse JSON into a template,
 * then instantiate it or load it as a scene in the fixture's engine. Their component, Probe, is
 * registered once for the suite, and JSON can refer to it only by its registered type and field
 * names. Probe stores what it sees in its callbacks, so a test can tell afterwards whether fields
 * were set before creation and how many scene loads reached it.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "tests/support/TempDir.h"
#include "tests/support/World.h"

namespace {

using eng::SceneObject;
using eng::Template;

// A component with fields of several kinds that records what it saw when it was created.
class Probe : public eng::Component {
public:
    float speed = 0;
    std::string label;
    eng::Vector3 offset;
    std::vector<int> ids;
    // Starts at -1 so that two failures can be told apart: -1 means the creation callback never
    // ran, while 0 means it ran before the template's speed was set.
    float speedAtCreate = -1;
    int scenesLoaded = 0;
    void OnCreate() override { speedAtCreate = speed; }
    void OnSceneLoaded(eng::Scene&) override { ++scenesLoaded; }
};

class SceneTemplateTest : public thimbra::test::World {
protected:
    // gtest calls this once before the first test of the suite, which suits a registry reached
    // through a static Instance(). The two recording members of Probe are left out, so a template
    // cannot set them.
    static void SetUpTestSuite() {
        eng::ComponentRegistry::Instance()
            .Register<Probe>("Probe")
            .Field("speed", &Probe::speed)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("ids", &Probe::ids);
    }

    // A failed parse is recorded with the parser's message and an empty template is returned, so
    // the test carries on. EXPECT is needed here because gtest's ASSERT macros work only in
    // functions that return void.
    static Template MustParse(const std::string& json) {
        std::string error;
        auto parsed = Template::Parse(json, "test.prefab", error);
        EXPECT_TRUE(parsed) << error;
        return parsed ? std::move(*parsed) : Template{};
    }
};

// Holds two Probes on purpose: one on the root with every registered field set, and one two levels
// down that is disabled, sits on an inactive object and keeps its default fields.
const char* const kBullet = R"({
  "name": "bullet", "tag": "Bullet", "layer": 10, "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [{"type": "Probe", "speed": 8, "label": "fast", "offset": [0, 1, 0], "ids": [3, 4]}],
  "children": [{"name": "Body", "children": [{"name": "Muzzle", "active": false,
                "components": [{"type": "Probe", "enabled": false}]}]}]
})";

TEST_F(SceneTemplateTest, InstantiatesTheTreeWithFieldsSetBeforeCreation) {
    Template bullet = MustParse(kBullet);
    SceneObject* first = bullet.Instantiate();
    // The template is not used up by the first call; a second call must build a separate tree.
    SceneObject* second = bullet.Instantiate();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Name(), "bullet");
    EXPECT_EQ(first->Tag(), "Bullet");
    EXPECT_EQ(first->Layer(), 10);
    EXPECT_FLOAT_EQ(first->GetTransform().Position().z, 3);
    // The rotation is in degrees: a turn of +90 about y takes forward from +z to +x.
    EXPECT_NEAR(first->GetTransform().Forward().x, 1, 1e-5f);
    const Probe* probe = first->GetComponent<Probe>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->speedAtCreate, 8);
    EXPECT_EQ(probe->label, "fast");
    EXPECT_EQ(probe->ids, (std::vector<int>{3, 4}));
    EXPECT_EQ(probe->TypeName(), "Probe");
    // The path is relative to the transform it is called on, so it leaves out "bullet". It must
    // also reach an inactive object.
    eng::Transform* muzzle = first->GetTransform().Find("Body/Muzzle");
    ASSERT_TRUE(muzzle);
    EXPECT_FALSE(muzzle->Owner().ActiveSelf());
    EXPECT_FALSE(muzzle->Owner().GetComponent<Probe>()->Enabled());
    EXPECT_EQ(first->GetComponent("Probe"), probe);
}

TEST_F(SceneTemplateTest, BadTemplatesNameTheSourceAndThePlace) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each fragment may sit anywhere in the message, so a row fixes only the part it quotes. The
    // number rows fail at different stages: 1e999 is too large even for a double and is refused by
    // the JSON library, while 1e300 fits a double but not a float (at most about 3.4e38) and is
    // refused with the field's path.
    const Case cases[] = {
        {"{\"name\": 3}", "test.prefab: /name: expected a string"},
        {"{\"name\": \"a\",\n \"layer\": 40}", "/layer: expected a layer from 0 to 31"},
        {"{\"components\": [{\"type\": \"Nope\"}]}", "/components/0: unknown component type 'Nope'"},
        {"{\"components\": [{\"type\": \"Probe\", \"sped\": 1}]}", "component 'Probe' has no field 'sped'"},
        {"{\"components\": [{\"type\": \"Probe\", \"offset\": [1, 2]}]}", "/components/0/offset: expected an array of 3"},
        {"{\"children\": [{\"colour\": 1}]}", "/children/0: unknown key 'colour'"},
        {"{\"name\": \"a\",\n \"position\": [1, 2,", "line 2"},
        {"[1]", "expected an object at the top"},
        {"{\"position\": [0, 1e999, 10]}", "test.prefab: [json.exception.out_of_range.406] number overflow"},
        {"{\"position\": [0, 1e300, 10]}", "test.prefab: /position: expected a finite number within float range"},
        {"{\"layer\": 1e400}", "test.prefab: [json.exception.out_of_range.406]"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Template::Parse(c.json, "test.prefab", error)) << c.json;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "error was: " << error;
    }
}

TEST_F(SceneTemplateTest, SingleLoadEndsOldScenesButNotThePersistentOne) {
    SceneObject& survivor = Spawn("Survivor");
    survivor.AddComponent<Probe>();
    // This has to come before the load, which ends the scenes that are open at that moment.
    GetEngine().SurviveSceneChanges(survivor);
    // A Ref turns false once its object is gone, so it can still be tested after the load, where a
    // plain reference would dangle.
    eng::Ref<SceneObject> old = Spawn("Old");

    Template scene = MustParse(R"({"scene": "Launch", "objects": [{"name": "UIRoot",
        "children": [{"name": "LuanchLayer", "components": [{"type": "Probe"}]}]}, {"name": "Camera"}]})");
    EXPECT_EQ(scene.SceneName(), "Launch");
    eng::Scene& launch = GetEngine().LoadScene(scene, scene.SceneName());
    EXPECT_EQ(&GetEngine().ActiveScene(), &launch);
    // Only UIRoot and Camera count: the nested layer is not a root, and the survivor does not join
    // the new scene's roots.
    EXPECT_EQ(launch.RootObjects().size(), 2u);
    // The callback reaches the component that outlived the old scene as well as the one the load
    // has just built, once each.
    EXPECT_EQ(survivor.GetComponent<Probe>()->scenesLoaded, 1);
    EXPECT_EQ(GetEngine().FindObject("UIRoot/LuanchLayer")->GetComponent<Probe>()->scenesLoaded, 1);
    EXPECT_EQ(GetEngine().FindObject("Old"), nullptr);  // its scene has ended
    // Lookup by name misses the old object straight after the load; the Ref is checked only once a
    // frame has passed.
    StepFrames(1);
    EXPECT_FALSE(old);
    EXPECT_TRUE(eng::Ref<SceneObject>(survivor));

    // Additive loading keeps the active scene and adds the new one.
    Template extra = MustParse(R"({"scene": "Battle", "objects": [{"name": "Room"}]})");
    eng::Scene& battle = GetEngine().LoadScene(extra, "Battle", eng::Engine::LoadMode::Additive);
    EXPECT_EQ(&GetEngine().ActiveScene(), &launch);
    EXPECT_EQ(GetEngine().FindScene("Battle"), &battle);
    EXPECT_TRUE(GetEngine().FindObject("Room"));
    EXPECT_TRUE(GetEngine().UnloadScene(battle));
    StepFrames(1);
    EXPECT_EQ(GetEngine().FindScene("Battle"), nullptr);
}

TEST_F(SceneTemplateTest, BuiltinResourcesLoadByPathAndStayInsideTheirFolder) {
    thimbra::test::TempDir data;
    data.Write("resources/scenes/launch.json", R"({"scene": "Launch", "objects": [{"name": "UIRoot"}]})");
    eng::BuiltinResources resources((data.Path() / "resources").string());
    std::string error;
    // The name is relative to the resources folder and has no extension; it leads to
    // scenes/launch.json there.
    const Template* launch = resources.LoadTemplate("scenes/launch", error);
    ASSERT_TRUE(launch) << error;
    EXPECT_EQ(resources.LoadTemplate("scenes/launch", error), launch);  // kept once loaded
    // Paths that climb out or start at the root are refused, whereas "scenes/missing" is well
    // formed and fails only when the file is opened. The calls share one error string, so each
    // message is checked before the next call.
    EXPECT_FALSE(resources.LoadTemplate("../secrets", error));
    EXPECT_NE(error.find("not a relative path"), std::string::npos);
    EXPECT_FALSE(resources.LoadTemplate("/etc/passwd", error));
    EXPECT_FALSE(resources.LoadTemplate("scenes/missing", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
