/*
 * Pins down the order in which one engine frame calls components, routines and systems. Components
 * and a render system write each call into a shared journal, the tests step frames of chosen
 * lengths, and the journal is compared as a whole, so an extra call fails as surely as a missing
 * one. Frame lengths matter: a physics step is due for every 0.02 s of game time unless the test
 * turns physics off. The later tests cover quitting, focus and pause notices, and systems added in
 * mid-frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"
#include "tests/support/World.h"

namespace {

using eng::Component;
using eng::Routine;
using Journal = std::vector<std::string>;

// Writes every step it gets into a shared journal.
class Recorder : public Component {
public:
    // The journal is held by reference and must outlive the component, which still writes to it
    // when it is destroyed. The tag tells recorders apart when several share a journal.
    explicit Recorder(Journal& journal, std::string tag = "c") : journal_(journal), tag_(std::move(tag)) {}
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& what) { journal_.push_back(tag_ + ":" + what); }

private:
    Journal& journal_;
    std::string tag_;
};

// Being a system and not a component, it marks where rendering falls between the late frame step
// and the end-of-frame routines.
class RenderProbe : public eng::EngineSystem {
public:
    explicit RenderProbe(Journal& journal) : journal_(journal) {}
    void OnRender() override { journal_.push_back("render"); }

private:
    Journal& journal_;
};

// The routine keeps only a reference to the recorder, so the recorder has to live until the
// routine has ended or been stopped.
Routine WaitNextFrameAndEnd(Recorder& self) {
    self.Note("routine-begin");
    co_await eng::NextFrame{};
    self.Note("routine-next");
    co_await eng::EndOfFrame{};
    self.Note("routine-eof");
}

class FrameLoopTest : public thimbra::test::World {
protected:
    // Keeps physics steps out of journals that are about frame steps.
    void WithoutPhysics() { GetEngine().GetClock().SetFixedDeltaTime(1000); }

    Journal journal;  // outlives the engine, whose teardown still writes into it
};

TEST_F(FrameLoopTest, StepsRunInTheDocumentedOrder) {
    GetEngine().AddSystem<RenderProbe>(journal);
    auto& object = Spawn("probe");
    auto& recorder = object.AddComponent<Recorder>(journal);
    // Create and enable run inside AddComponent; start waits for the next frame.
    EXPECT_EQ(journal, (Journal{"c:create", "c:enable"}));
    journal.clear();

    // Runs up to its first wait right here, which is why "routine-begin" comes before "start" in
    // the journal.
    recorder.StartRoutine(WaitNextFrameAndEnd(recorder));
    // Due at 0.03 s: the first frame ends at 0.02 s and keeps the object, the second ends at 0.06
    // s and destroys it.
    eng::Destroy(object, 0.03f);
    // One frame of exactly one physics step.
    StepFrames(1, 0.02f);
    EXPECT_EQ(journal, (Journal{"c:routine-begin", "c:start", "c:physics", "c:frame", "c:routine-next", "c:late",
                                "render", "c:routine-eof"}));
    journal.clear();

    // Two physics steps in one frame; the delayed destruction is due at the end of it.
    StepFrames(1, 0.04f);
    EXPECT_EQ(journal, (Journal{"c:physics", "c:physics", "c:frame", "c:late", "render", "c:disable", "c:destroy"}));
}

TEST_F(FrameLoopTest, ShortFramesAccumulateToAPhysicsStep) {
    Spawn("probe").AddComponent<Recorder>(journal);
    StepFrames(3, 0.01f);
    // Three frames of 0.01 s make 0.03 s: one step at 0.02 s, with 0.01 s carried over.
    const auto physics = std::count(journal.begin(), journal.end(), "c:physics");
    EXPECT_EQ(physics, 1);
}

TEST_F(FrameLoopTest, InactiveObjectsGetNoStepsAndCreateWhenFirstActivated) {
    WithoutPhysics();
    auto& parent = Spawn("parent");
    parent.SetActive(false);
    // The child is not switched off itself; its inactive parent alone holds back even OnCreate
    // until line of parents is active.
    auto& child = Spawn("child", &parent.GetTransform());
    child.AddComponent<Recorder>(journal);
    StepFrames(2);
    EXPECT_TRUE(journal.empty());

    parent.SetActive(true);
    StepFrames(1, 0.01f);
    EXPECT_EQ(journal, (Journal{"c:create", "c:enable", "c:start", "c:frame", "c:late"}));
    journal.clear();

    parent.SetActive(false);
    // Disable is delivered inside SetActive, with no frame stepped in between.
    EXPECT_EQ(journal, (Journal{"c:disable"}));
}

TEST_F(FrameLoopTest, DisabledComponentStartsWhenEnabled) {
    WithoutPhysics();
    auto& recorder = Spawn("probe").AddComponent<Recorder>(journal);
    // AddComponent has already enabled the component, so this adds a disable at once. It comes
    // before the first frame, so start is still owed and is paid after the next enable, while
    // create is not repeated.
    recorder.SetEnabled(false);
    StepFrames(1, 0.01f);
    EXPECT_EQ(journal, (Journal{"c:create", "c:enable", "c:disable"}));
    journal.clear();
    recorder.SetEnabled(true);
    StepFrames(1, 0.01f);
    EXPECT_EQ(journal, (Journal{"c:enable", "c:start", "c:frame", "c:late"}));
}

TEST_F(FrameLoopTest, FrameStepsFollowCreationOrderAndNewComponentsWaitForTheirStart) {
    WithoutPhysics();
    auto& first = Spawn("a").AddComponent<Recorder>(journal, "a");
    Spawn("b").AddComponent<Recorder>(journal, "b");
    StepFrames(1, 0.01f);
    journal.clear();

    // A component added during a frame step gets its start and first frame step in the next frame.
    class Spawner : public Component {
    public:
        explicit Spawner(Journal& journal) : journal_(journal) {}
        void OnFrame() override {
            if (!spawned_) eng::SceneObject::Create("late").AddComponent<Recorder>(journal_, "n");
            spawned_ = true;
        }

    private:
        Journal& journal_;
        bool spawned_ = false;
    };
    // Added after both recorders, so its frame step runs after theirs: "b:frame" stands before
    // "n:create" in the journal.
    first.Owner().AddComponent<Spawner>(journal);
    StepFrames(1, 0.01f);
    EXPECT_EQ(journal, (Journal{"a:frame", "b:frame", "n:create", "n:enable", "a:late", "b:late"}));
    journal.clear();
    StepFrames(1, 0.01f);
    // Starts are delivered before any frame step, so the newcomer's start comes first although it
    // is last in creation order.
    EXPECT_EQ(journal, (Journal{"n:start", "a:frame", "b:frame", "n:frame", "a:late", "b:late", "n:late"}));
}

TEST_F(FrameLoopTest, QuitRequestDeliversTheQuitNoticeOnceAndStopsTheRealTimeLoop) {
    int quits = 0;
    class QuitCounter : public Component {
    public:
        explicit QuitCounter(int& count) : count_(count) {}
        // Asks to quit during the first frame. That frame is still counted, and Run then returns
        // 1.
        void OnFrame() override { Engine().App().Quit(); }
        void OnQuit() override { ++count_; }
        static eng::Engine& Engine() { return eng::Engine::Get(); }

    private:
        int& count_;
    };
    Spawn("quitter").AddComponent<QuitCounter>(quits);
    const auto frames = GetEngine().Run(100, 0);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(quits, 1);
    // Taking the engine down is a second occasion on which the notice could be sent; the count
    // must stay at 1. It also happens while the counted variable is still alive.
    ResetEngine();
    EXPECT_EQ(quits, 1);
}

TEST_F(FrameLoopTest, FocusAndPauseNoticesReachActiveComponents) {
    std::vector<std::string> notices;
    class Listener : public Component {
    public:
        // Refers to a vector local to the test, which is gone before the fixture takes the engine
        // down. It must therefore not write from OnDisable or OnDestroy.
        explicit Listener(std::vector<std::string>& notices) : notices_(notices) {}
        void OnFocus(bool focused) override { notices_.push_back(focused ? "focus" : "blur"); }
        void OnPause(bool paused) override { notices_.push_back(paused ? "pause" : "resume"); }

    private:
        std::vector<std::string>& notices_;
    };
    Spawn("a").AddComponent<Listener>(notices);
    // Only the component on the inactive object is left out; if it were told too, each notice
    // would appear twice below.
    Spawn("b").AddComponent<Listener>(notices).Owner().SetActive(false);
    GetEngine().NotifyFocus(false);
    GetEngine().NotifyPause(true);
    EXPECT_EQ(notices, (std::vector<std::string>{"blur", "pause"}));
    EXPECT_TRUE(GetEngine().App().Paused());
}

TEST_F(FrameLoopTest, ASystemMayBeAddedWhileTheSystemsStep) {
    class Counter : public eng::EngineSystem {
    public:
        void OnRender() override { ++renders; }
        int renders = 0;
    };
    class Adder : public eng::EngineSystem {
    public:
        void OnAfterRoutines() override {
            // Grows the engine's list of systems while the engine is walking it, so that walk must
            // survive an append.
            if (!added) added = &eng::Engine::Get().AddSystem<Counter>();
        }
        Counter* added = nullptr;
    };
    Adder& adder = GetEngine().AddSystem<Adder>();
    class Later : public eng::EngineSystem {
    public:
        void OnAfterRoutines() override { ++steps; }
        int steps = 0;
    };
    Later& later = GetEngine().AddSystem<Later>();  // stepped after the adder, so the list grows mid-pass
    StepFrames(2);
    ASSERT_NE(adder.added, nullptr);
    // One step per frame: the append neither skipped the system after the adder nor stepped it
    // twice.
    EXPECT_EQ(later.steps, 2);
    EXPECT_EQ(adder.added->renders, 2);  // it joined the frame in which it was added
}

}  // namespace
