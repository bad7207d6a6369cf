/*
 * Checks that Ref, a reference by instance id, notices when its object is gone, whether that
 * object was destroyed or its whole engine was. Get and IsAlive answer quietly, while -> and *
 * throw DeadReference. The last test follows such an exception out of a component's Update: the
 * engine logs it and finishes the frame for the others. Destroy only marks an object, so the tests
 * call FlushDestroyed before they expect it to be dead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/TestHost.h"

namespace archipel::engine {
namespace ref_test {

class Target : public ComponentOf<Target> {
public:
    // Not zero, so that a successful read shows in the sums below.
    int value = 7;
};

// Reads its partner through -> every frame, as game code does when it expects the partner to live.
class Reader : public ComponentOf<Reader> {
public:
    Ref<Target> partner;
    int reads = 0;

protected:
    // A dead partner throws before anything is added, so reads keeps its old value in that frame.
    void Update() override { reads += partner->value; }
};

TEST(RefTest, AReferenceKeptPastItsEngineNeverFindsAnObjectOfALaterEngine) {
    // Declared outside the block so that the references outlive the first engine.
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<Target>> components;
    {
        Engine first(testing::EngineOptionsForTest());
        for (int i = 0; i < 4; ++i) {
            auto& object = first.CreateObject("Old");
            objects.emplace_back(&object);
            components.emplace_back(&object.AddComponent<Target>());
        }
        for (const auto& ref : objects) EXPECT_TRUE(ref.IsAlive());
    }
    Engine second(testing::EngineOptionsForTest());
    // As many objects again: with ids counted per engine these would take the old ids one by one.
    std::vector<Object*> later;
    // Creates four objects with a component each, in the same order as before, to give the old ids
    // the best chance of coming up again.
    for (int i = 0; i < 4; ++i) {
        auto& object = second.CreateObject("New");
        later.push_back(&object);
        later.push_back(&object.AddComponent<Target>());
    }
    for (const auto& ref : objects) {
        EXPECT_FALSE(ref.IsAlive());
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_FALSE(ref);
        // Ids must differ across engines as well; a repeated one would make an old reference find
        // a stranger.
        for (auto* object : later) EXPECT_NE(object->InstanceId(), ref.Id());
    }
    for (const auto& ref : components) {
        EXPECT_EQ(ref.Get(), nullptr);
        EXPECT_THROW((void)ref->value, DeadReference);
    }
}

TEST(RefTest, DereferencingADeadOrEmptyReferenceThrowsWhileGetAnswersNull) {
    Engine engine(testing::EngineOptionsForTest());
    auto& object = engine.CreateObject("Mill");
    Ref<Target> ref(&object.AddComponent<Target>());
    Ref<GameObject> objectRef(&object);
    EXPECT_EQ(ref->value, 7);
    EXPECT_EQ((*objectRef).Name(), "Mill");

    // The component is not destroyed by name: it goes with the object that holds it.
    engine.Destroy(object);
    EXPECT_TRUE(ref.IsAlive()) << "destruction waits for the end of the frame";
    engine.FlushDestroyed();

    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref.IsAlive());
    try {
        (void)ref->value;
        ADD_FAILURE() << "a dead reference was dereferenced without complaint";
    } catch (const DeadReference& e) {
        // The message still names the type, although the component itself no longer exists.
        EXPECT_NE(std::string(e.what()).find("destroyed Target"), std::string::npos) << e.what();
    }
    EXPECT_THROW((void)(*objectRef).Name(), DeadReference);

    // A reference that never pointed at anything behaves like a dead one: null from Get, an
    // exception from ->.
    const Ref<Target> empty;
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_THROW((void)empty->value, DeadReference);
}

TEST(RefTest, ADeadReferenceInAFrameHookIsLoggedAndTheFrameGoesOn) {
    Engine engine(testing::EngineOptionsForTest());
    auto& target = engine.CreateObject("Storage").AddComponent<Target>();
    auto& reader = engine.CreateObject("Worker").AddComponent<Reader>();
    auto& healthy = engine.CreateObject("Other").AddComponent<Reader>();
    reader.partner = &target;
    // A partner of its own, so this reader is untouched when Storage is destroyed.
    healthy.partner = &engine.CreateObject("Kept").AddComponent<Target>();
    engine.Step(0.1);
    EXPECT_EQ(reader.reads, 7);

    engine.Destroy(target.gameObject());
    engine.FlushDestroyed();
    // Empties the log so that the count below covers the next step alone.
    EngineLog::Clear();
    engine.Step(0.1);
    EXPECT_EQ(reader.reads, 7);
    // Two frames at 7 each: the other reader's exception did not cost this one its update.
    EXPECT_EQ(healthy.reads, 14);
    auto lines = EngineLog::Last(10);
    // One failure gives one line, which names the hook, the object it ran on and the type that was
    // destroyed.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("Reader.Update of 'Worker'"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("destroyed Target"), std::string::npos) << lines[0].text;
}

}  // namespace
}  // namespace archipel::engine
