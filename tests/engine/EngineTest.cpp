/*
 * Drives the engine from the outside: a test builds objects, steps frames by hand and compares
 * what came of it. The test components append "<object>.<hook>" strings to the vector behind
 * `g_calls`, which the fixture points at its own `calls` for the length of a test, so one
 * comparison of lists checks both which hooks ran and in what order. Hooks that run inside a call
 * such as `AddComponent` or `SetActive` show up before the next `Step`. The tests at the end need
 * no engine: they check preferences and data files in a temporary folder, and the environment
 * variables that choose the data folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "tests/support/TestHost.h"

namespace archipel::engine {
namespace engine_test {

// Null outside a running test. Both `Note` methods check for that, so a hook that comes after
// `TearDown` is dropped instead of reaching a finished test's vector.
std::vector<std::string>* g_calls = nullptr;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public ComponentOf<Recorder> {
public:
    std::string label;
    // Updates are counted and not noted, which keeps the expected call lists independent of the
    // number of steps.
    int updates = 0;
    bool throwInUpdate = false;

    // A missing label falls back to empty, and then the object's name is used. A label that is not
    // a text makes `value` throw, which the last case of the broken scene documents relies on.
    void Load(const nlohmann::json& fields) override { label = fields.value("label", std::string()); }

protected:
    void Note(const char* hook) {
        // The label is looked up at the time of the hook. "root.Awake" for an object named "Root"
        // therefore proves that `Load` ran before `Awake`.
        if (g_calls) g_calls->push_back((label.empty() ? name() : label) + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted before the throw, so `updates` also tells how often a broken component was
        // called.
        ++updates;
        if (throwInUpdate) throw std::runtime_error("broken update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

// Notes its frame hooks as "<object>.<hook>"; `onStart` runs inside its Start.
class Ticker : public ComponentOf<Ticker> {
public:
    std::function<void()> onStart;

protected:
    void Note(const char* hook) {
        if (g_calls) g_calls->push_back(name() + "." + hook);
    }
    void Start() override {
        // Noted before the callback, so whatever `onStart` sets off comes later in the list.
        Note("Start");
        if (onStart) onStart();
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

// Inherits its frame hooks.
class DerivedTicker : public ComponentOf<DerivedTicker, Ticker> {};

// Has no frame hooks of its own.
class Quiet : public ComponentOf<Quiet> {};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = &calls;
        // Scene documents name components by type, and that needs the registration. The other test
        // components are only added from code.
        engine.Factory().Register<Recorder>();
    }
    void TearDown() override { g_calls = nullptr; }

    // Declared before `engine` and so destroyed after it.
    std::vector<std::string> calls;
    Engine engine{testing::EngineOptionsForTest()};
};

using Calls = std::vector<std::string>;

TEST_F(EngineTest, LifecycleHooksComeInOrder) {
    auto& object = engine.CreateObject("A");
    auto& recorder = object.AddComponent<Recorder>();
    // On an active object both hooks run inside `AddComponent`; `Start` waits for a frame.
    EXPECT_EQ(calls, (Calls{"A.Awake", "A.OnEnable"}));
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(calls.back(), "A.Start");
    // The first step runs `Start` and then `Update` too, so two steps make two updates.
    EXPECT_EQ(recorder.updates, 2);
    object.SetActive(false);
    engine.Step(0.1);
    EXPECT_EQ(recorder.updates, 2);
    object.SetActive(true);
    // The object was enabled again just before this, which adds a second OnEnable but no second
    // Awake or Start. Destroying adds nothing to the list yet.
    engine.Destroy(object);
    EXPECT_EQ(calls.back(), "A.OnEnable") << "destruction waits for the end of the frame";
    // Carries out the waiting destruction without running a frame. An enabled component gets
    // OnDisable before OnDestroy.
    engine.FlushDestroyed();
    EXPECT_EQ(calls, (Calls{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnEnable", "A.OnDisable",
                            "A.OnDestroy"}));
}

TEST_F(EngineTest, InactiveObjectWakesOnFirstActivation) {
    auto& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    // The child is not switched off itself; its inactive parent alone keeps its component from
    // waking, even across a step.
    auto& child = engine.CreateObject("Child", &parent);
    child.AddComponent<Recorder>();
    EXPECT_TRUE(calls.empty());
    engine.Step(0.1);
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    // Both hooks run inside `SetActive`, without a step in between.
    EXPECT_EQ(calls, (Calls{"Child.Awake", "Child.OnEnable"}));
    // A null parent makes the child a root object, and it stays active.
    child.SetParent(nullptr);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy());
}

TEST_F(EngineTest, FrameHooksRunInCreationOrderWhenComponentsStartInLaterFrames) {
    engine.CreateObject("A").AddComponent<Ticker>();
    auto& b = engine.CreateObject("B");
    // Switched off before it gets its component, so B starts one frame after A and C although it
    // was created between them.
    b.SetActive(false);
    b.AddComponent<Ticker>();
    auto& c = engine.CreateObject("C");
    // Sits before the ticker on the same object, to show that a component without hooks leaves no
    // trace in the order.
    c.AddComponent<Quiet>();
    c.AddComponent<DerivedTicker>();
    engine.Step(0.1);
    // A frame goes by phase and not by object: the Starts first, then the Updates, then the
    // LateUpdates. C's entries come from hooks that DerivedTicker inherits.
    EXPECT_EQ(calls, (Calls{"A.Start", "C.Start", "A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}));
    calls.clear();
    b.SetActive(true);
    engine.Step(0.1);
    // B runs between A and C, its place by creation. Ordering by start would put it last.
    EXPECT_EQ(calls, (Calls{"B.Start", "A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                            "C.LateUpdate"}));
    calls.clear();
    b.SetActive(false);
    engine.Step(0.1);
    b.SetActive(true);
    engine.Step(0.1);
    // The first four entries are the frame with B off, the other six the frame with B on again.
    // There is no second B.Start.
    EXPECT_EQ(calls, (Calls{"A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate", "A.Update", "B.Update",
                            "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}))
        << "a component switched off and on again keeps its place";
}

TEST_F(EngineTest, StartReachesComponentsCreatedDuringStartButNotThoseEnabledBehindIt) {
    auto& early = engine.CreateObject("Early");
    early.SetActive(false);
    early.AddComponent<Ticker>();
    auto& starter = engine.CreateObject("Starter").AddComponent<Ticker>();
    // Runs in the middle of the engine's Start phase, with one component enabled ahead of the
    // current one and one created after it.
    starter.onStart = [&] {
        early.SetActive(true);
        engine.CreateObject("Late").AddComponent<Ticker>();
    };
    engine.Step(0.1);
    // The phase has already passed Early's place but still reaches Late. Early gets no Update or
    // LateUpdate in this frame either, as those wait until a component has started.
    EXPECT_EQ(calls, (Calls{"Starter.Start", "Late.Start", "Starter.Update", "Late.Update", "Starter.LateUpdate",
                            "Late.LateUpdate"}))
        << "a component that comes before the one starting waits for the next frame";
    calls.clear();
    engine.Step(0.1);
    EXPECT_EQ(calls, (Calls{"Early.Start", "Early.Update", "Starter.Update", "Late.Update", "Early.LateUpdate",
                            "Starter.LateUpdate", "Late.LateUpdate"}));
}

TEST_F(EngineTest, ExceptionInAHookIsLoggedWithTheObjectAndTheFrameGoesOn) {
    auto& broken = engine.CreateObject("Broken Mill").AddComponent<Recorder>();
    broken.throwInUpdate = true;
    auto& healthy = engine.CreateObject("Healthy").AddComponent<Recorder>();
    // Leaves only the lines of the two steps below in the log, so that they can be counted.
    EngineLog::Clear();
    engine.Step(0.1);
    engine.Step(0.1);
    // The broken component was created first, so this one is updated only if the exception does
    // not end the phase.
    EXPECT_EQ(healthy.updates, 2);
    EXPECT_EQ(broken.updates, 2);
    auto lines = EngineLog::Last(10);
    // One line for each of the two frames: a component that throws is neither switched off nor
    // muted after its first error.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Exception in Recorder.Update of 'Broken Mill': broken update");
}

TEST_F(EngineTest, RefForgetsADestroyedObjectAndComponent) {
    auto& object = engine.CreateObject("A");
    auto& recorder = object.AddComponent<Recorder>();
    Ref<GameObject> objectRef(&object);
    Ref<Recorder> componentRef(&recorder);
    EXPECT_TRUE(objectRef);
    engine.Destroy(object);
    // `Destroy` only queues the object and the step removes it. From here on `object` and
    // `recorder` must not be used; the two refs can still be asked.
    engine.Step(0.1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
}

TEST_F(EngineTest, ObjectsDestroyedDuringAFrameStillRunThatFrame) {
    auto& a = engine.CreateObject("A").AddComponent<Recorder>();
    auto& b = engine.CreateObject("B").AddComponent<Recorder>();
    engine.Step(0.1);
    engine.Destroy(b.gameObject());
    engine.Destroy(b.gameObject());  // twice is harmless
    engine.Step(0.1);
    // A is updated as usual in the very frame that removes B.
    EXPECT_EQ(a.updates, 2);
    EXPECT_EQ(engine.FindObject("B"), nullptr);
}

TEST_F(EngineTest, SceneDocumentBuildsTheTreeWithFieldsReadBeforeAwake) {
    nlohmann::json doc = nlohmann::json::parse(R"({
      "objects": [
        { "name": "Root", "position": [1, 2],
          "components": [ { "type": "Recorder", "label": "root" } ],
          "children": [
            { "name": "Kid", "position": [1, 1, 1], "scale": [2, 2, 2], "active": false,
              "components": [ { "type": "Recorder", "label": "kid" } ] } ] } ] })");
    // The returned optional holds an error text, so an empty one means success. The last argument
    // is the name that error texts begin with.
    ASSERT_FALSE(engine.LoadSceneFromDocument("Island", doc, "island.json").has_value());
    // Kid is inactive and has not woken, so only the root's hooks are here.
    EXPECT_EQ(calls, (Calls{"root.Awake", "root.OnEnable"}));
    auto* kid = engine.FindObject("Root/Kid");
    ASSERT_NE(kid, nullptr);
    // The position is in world space: Root's [1, 2] gets z = 0, and adding Kid's [1, 1, 1] gives
    // (2, 3, 1). Kid's own scale does not move it.
    EXPECT_EQ(kid->transform().Position(), (Vec3{2, 3, 1}));
    EXPECT_FALSE(kid->ActiveInHierarchy());
    engine.UnloadScene("Island");
    EXPECT_EQ(engine.GetScene("Island"), nullptr);
    // Unloading destroys the objects at once, without a step.
    EXPECT_EQ(calls.back(), "root.OnDestroy");
}

TEST_F(EngineTest, BrokenSceneDocumentNamesThePlaceAndLeavesNothing) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // The places are JSON pointers with indices from 0. In the third case the first object is
    // fine, yet the whole scene is refused. The last text stops at the place, because what follows
    // is not fixed by this test.
    const Case cases[] = {
        {R"({"objects": 3})", "island.json: at '/objects': expected an array of objects"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "island.json: at '/objects/0/components/0/type': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"position": [1]}]}]})",
         "island.json: at '/objects/1/children/0/position': expected [x, y] or [x, y, z]"},
        {R"({"objects": [{"name": 5}]})", "island.json: at '/objects/0/name': expected a text"},
        {R"({"objects": [{"components": [{"type": "Recorder", "label": 7}]}]})",
         "island.json: at '/objects/0/components/0'"},
    };
    for (const auto& c : cases) {
        calls.clear();
        auto error = engine.LoadSceneFromDocument("Island", nlohmann::json::parse(c.doc), "island.json");
        ASSERT_TRUE(error.has_value()) << c.doc;
        // `rfind` with position 0 can match only at the start, so this asks whether the error
        // begins with the expected text.
        EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
        EXPECT_EQ(engine.GetScene("Island"), nullptr);
        EXPECT_TRUE(calls.empty()) << "no hook of a broken scene runs";
    }
    // Runs a frame after the refused scenes, so that anything they left behind would be met here.
    engine.Step(0.1);
}

TEST_F(EngineTest, SceneNamesCannotLeaveTheContentFolder) {
    // Path separators, a parent folder and an empty name are refused for the name itself, with a
    // different message from that of a file that is not there.
    for (const char* name : {"../etc/passwd", "a/b", "..", ""}) {
        auto error = engine.LoadScene(name);
        ASSERT_TRUE(error.has_value()) << name;
        EXPECT_NE(error->find("invalid scene name"), std::string::npos) << *error;
    }
    // A well-formed name passes that check and fails only when the file is read.
    auto missing = engine.LoadScene("NoSuchScene");
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find("cannot read the scene file"), std::string::npos);
}

TEST_F(EngineTest, TimeScalePauseAndTheFrozenClock) {
    const double start = engine.Clock().UnixNow();
    engine.SetTimeScale(2.0);
    engine.Step(0.5);
    // Half a real second at scale 2 makes one second of game time.
    EXPECT_DOUBLE_EQ(engine.Time().time, 1.0);
    EXPECT_DOUBLE_EQ(engine.Time().realTime, 0.5);
    EXPECT_DOUBLE_EQ(engine.Clock().UnixNow(), start + 0.5) << "the wall clock follows real time";
    engine.SetApplicationPaused(true);
    engine.Step(0.5);
    // While paused, game time stands still with a delta of 0, but real time and the frame count go
    // on.
    EXPECT_DOUBLE_EQ(engine.Time().time, 1.0);
    EXPECT_DOUBLE_EQ(engine.Time().deltaTime, 0.0);
    EXPECT_DOUBLE_EQ(engine.Time().realTime, 1.0);
    EXPECT_EQ(engine.Time().frameCount, 2);
    EXPECT_EQ(engine.Advance(1.0, 30), 30);
    engine.Step(-5);  // nonsense deltas count as nothing
    // 0.5 + 0.5 from the two steps and 1.0 from `Advance` make 2.0; the negative step adds
    // nothing. Compared with a tolerance because many small steps add up with rounding.
    EXPECT_NEAR(engine.Time().realTime, 2.0, 1e-9);
    EXPECT_EQ(engine.Clock().UnixSeconds(), static_cast<int64_t>(start) + 2);
}

TEST_F(EngineTest, PauseAndQuitReachEveryComponentOnce) {
    engine.CreateObject("A").AddComponent<Recorder>();
    // Drops the Awake and OnEnable of creation. No frame is stepped, so there is no Start in the
    // list either.
    calls.clear();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.Quit();
    engine.Quit();
    // Repeating the current pause state or quitting again calls no hook.
    EXPECT_EQ(calls, (Calls{"A.Pause", "A.Resume", "A.Quit"}));
}

// Counts once when started, before its first wait, and once for each frame it is resumed in. It
// has no end of its own, and it holds `counter` by reference, so the counter must outlive it.
Routine CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

TEST_F(EngineTest, RoutinesStopWithTheirComponent) {
    auto& object = engine.CreateObject("A");
    auto& recorder = object.AddComponent<Recorder>();
    int frames = 0;
    recorder.StartRoutine(CountFrames(frames));
    EXPECT_EQ(frames, 1);
    engine.Step(0.1);
    EXPECT_EQ(frames, 2);
    // Switching the object off ends the routine for good; switching it on again does not revive
    // it.
    object.SetActive(false);
    engine.Step(0.1);
    EXPECT_EQ(frames, 2);
    object.SetActive(true);
    recorder.StartRoutine(CountFrames(frames));
    engine.Destroy(object);
    engine.Step(0.1);
    engine.Step(0.1);
    // The count stood at 2. The new routine makes it 3 on starting and 4 in the frame that
    // destroys the object; the last step adds nothing.
    EXPECT_EQ(frames, 4);
}

TEST(Prefs, PersistAcrossRunsAndSurviveABrokenFile) {
    testing::TempFolder folder;
    const auto file = folder.Path() / "prefs.json";
    {
        // Each block opens its own Prefs on the same file, so the values read in the next block
        // must have come from disk.
        Prefs prefs(file);
        prefs.SetInt("gdpr", 1);
        prefs.SetFloat("music_volume", 4.5f);
        prefs.SetString("languageCode", "fr");
        EXPECT_TRUE(prefs.Save());
    }
    {
        Prefs prefs(file);
        EXPECT_EQ(prefs.GetInt("gdpr"), 1);
        EXPECT_FLOAT_EQ(prefs.GetFloat("music_volume"), 4.5f);
        EXPECT_EQ(prefs.GetString("languageCode"), "fr");
        EXPECT_EQ(prefs.GetInt("languageCode", 7), 7) << "a text is not an int";
        EXPECT_FALSE(prefs.HasKey("missing"));
    }
    {
        // The temporary stream closes at the end of this statement, so the broken text is on disk
        // before Prefs reads it.
        std::ofstream(file) << "{ not json";
        Prefs prefs(file);
        EXPECT_FALSE(prefs.HasKey("gdpr"));
        // The unreadable file is kept under another name, and the preferences start empty.
        EXPECT_TRUE(std::filesystem::exists(folder.Path() / "prefs.json.unreadable"));
    }
}

TEST(DataFolder, ResolutionOrder) {
    EXPECT_EQ(ResolveDataFolder(std::filesystem::path("/tmp/explicit")), "/tmp/explicit");
    // An explicit folder and this variable are used as they stand, while the XDG folder gets an
    // "archipel" subfolder.
    setenv("ARCHIPEL_DATA_DIR", "/tmp/from-env", 1);
    EXPECT_EQ(ResolveDataFolder(std::nullopt), "/tmp/from-env");
    // The environment belongs to the whole process: cleared here so that the next case depends on
    // XDG_DATA_HOME, and again at the end so that later tests do not see it.
    unsetenv("ARCHIPEL_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(ResolveDataFolder(std::nullopt), "/tmp/xdg/archipel");
    unsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    testing::TempFolder folder;
    const auto file = folder.Path() / "sub" / "sv2.data";
    // The "sub" folder does not exist yet, so the write has to create it. An empty result means
    // success.
    ASSERT_FALSE(WriteFileAtomically(file, "first").has_value());
    ASSERT_FALSE(WriteFileAtomically(file, "second").has_value());
    EXPECT_EQ(*ReadFile(file), "second");
    size_t entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
    // Only the file itself: a temporary left by either write would make it 2.
    EXPECT_EQ(entries, 1u);
    // A folder in the way: the write fails, reports it, and the old file is untouched.
    std::filesystem::create_directories(folder.Path() / "blocked" / "sv2.data");
    auto error = WriteFileAtomically(folder.Path() / "blocked" / "sv2.data", "x");
    EXPECT_TRUE(error.has_value());
}

}  // namespace
}  // namespace archipel::engine
