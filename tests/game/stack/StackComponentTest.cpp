/*
 * Checks the storage building in the world: how it registers as the player's current storage, how
 * it takes goods, and how its sound, warning icon and boxes react to the fill level. The fixture
 * binds to the storage the booted scene has registered, then drives it through PutInStack or by
 * changing the inventory directly. The goods live in the player's inventory and not in the
 * building, so a sale made elsewhere must change what the building shows as well. States are read
 * straight after a change, while movements need frames to run out first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/app/GM.h"
#include "core/audio/AudioManager.h"
#include "core/audio/RecordingAudioBackend.h"
#include "core/ui/UINotEnoughPopup.h"
#include "core/ui/UIWorldSpaceIcon.h"
#include "game/camera/CameraController.h"
#include "game/stack/StackComponent.h"
#include "tests/game/stack/StackTestGame.h"

namespace archipel::stack_test {
namespace stack_component_test {

// Builds a small storage with four boxes, whose component refers to its children by paths relative
// to its own object. The name is a parameter so that several can stand in one scene.
nlohmann::json StorageModel(const std::string& name = "Model") {
    auto doc = nlohmann::json::parse(R"({
        "components": [{"type": "StackComponent", "doors": "Doors", "fullStackWarning": "Warning",
                        "boxesParent": "Boxes", "boxes": ["Boxes/B0", "Boxes/B1", "Boxes/B2", "Boxes/B3"]}],
        "children": [
            {"name": "Doors", "position": [2, 0, 3]},
            {"name": "Warning", "components": [{"type": "UIWorldSpaceIcon", "content": "Content"}],
             "children": [{"name": "Content"}]},
            {"name": "Boxes", "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}, {"name": "B3"}]}
        ]})");
    doc["name"] = name;
    return doc;
}

// The home island's storage building, as the scene authors it (ten boxes).
class StorageBuilding : public StackTestGame {
protected:
    // Bound once, when the fixture is built. A test that destroys this object must not use either
    // reference afterwards.
    StackComponent& storage = *App::Player->generators.stack;
    engine::GameObject& object = storage.gameObject();

    int BoxesShown() const {
        int shown = 0;
        // A box reference that resolves to nothing counts as not shown, because it is tested
        // before it is followed.
        for (const auto& box : storage.boxes) shown += box.Get() && box->ActiveSelf();
        return shown;
    }
    // Counts error clicks over the whole recording, so callers compare with an earlier count
    // instead of expecting an absolute number.
    int ErrorClicks() {
        auto* backend = dynamic_cast<RecordingAudioBackend*>(&App::Audio->Backend());
        EXPECT_NE(backend, nullptr);
        if (!backend) return 0;
        const auto clips = backend->PlayedClips();
        return static_cast<int>(std::count(clips.begin(), clips.end(), "audio/click_error.wav"));
    }
};

TEST_F(StorageBuilding, RegistersWithTheGeneratorsManagerWhileItExists) {
    EXPECT_EQ(object.Name(), "Storage");
    EXPECT_EQ(storage.stackData, &Stack());
    ASSERT_EQ(storage.boxes.size(), 10u);

    // The newer storage becomes a child of the older one. Destroying the older therefore removes
    // both, and no storage stays registered.
    auto& newer = AddBelowStorage(StorageModel("Newer"));
    auto* second = newer.GetComponent<StackComponent>();
    EXPECT_EQ(App::Player->generators.stack, second);
    game.Engine().Destroy(object);
    game.Engine().FlushDestroyed();
    EXPECT_EQ(App::Player->generators.stack, nullptr) << "the newer one was below the older";

    // These two are independent objects. The later one takes over the registration, and removing
    // the earlier one must not clear an entry that is no longer its own.
    auto& third = game.Engine().Instantiate(StorageModel("Third"));
    auto& fourth = game.Engine().Instantiate(StorageModel("Fourth"));
    EXPECT_EQ(App::Player->generators.stack, fourth.GetComponent<StackComponent>());
    game.Engine().Destroy(third);
    game.Engine().FlushDestroyed();
    EXPECT_EQ(App::Player->generators.stack, fourth.GetComponent<StackComponent>())
        << "an older storage leaves the newer in place";
}

TEST_F(StorageBuilding, ThePlayerShortOfCoinsIsTakenToTheStorage) {
    ASSERT_TRUE(UINotEnoughPopup::moveCameraToStorage);
    ASSERT_NE(GM::Camera, nullptr);
    int arrived = 0;
    // Asks for a move of half a second and runs enough frames to outlast it; the callback has to
    // come exactly once.
    UINotEnoughPopup::moveCameraToStorage(0.5, [&] { ++arrived; });
    game.Frames(45);
    EXPECT_EQ(arrived, 1) << "the camera's move to the storage ended";
}

TEST_F(StorageBuilding, PutsGoodsInTheInventoryUntilTheStorageIsFull) {
    std::vector<ItemAmount> floated;
    // This hook is static and captures a local vector, so it is cleared at the end of the test;
    // left in place, it would refer to a destroyed object.
    StackComponent::playGainedAmount = [&](const ItemAmount& item, const engine::Vec3&) {
        floated.push_back(item);
    };
    EXPECT_TRUE(storage.PutInStack({kWood, 19}));
    // At 19 of 20 there is still room, so all 3 stones go in and the total passes the capacity to
    // 22. From then on even a single unit is refused, and refused goods do not reach the hook.
    EXPECT_TRUE(storage.PutInStack({kStone, 3}));
    EXPECT_EQ(Stored(), 22);
    EXPECT_FALSE(storage.PutInStack({kWood, 1})) << "the worker keeps its unit";
    EXPECT_EQ(Stored(), 22);
    EXPECT_FALSE(storage.PutInStack({987654321, 1})) << "an unknown item is refused, not thrown";
    EXPECT_EQ(floated, (std::vector<ItemAmount>{{kWood, 19}, {kStone, 3}}));
    StackComponent::playGainedAmount = nullptr;
}

TEST_F(StorageBuilding, WorkersDropGoodsAroundTheDoors) {
    const engine::Vec3 door = storage.DoorPosition();
    EXPECT_EQ(door, object.Find("Doors")->transform().Position());
    std::set<int> offsets;
    // One whole-number offset is used for both x and z, so the points lie on a diagonal through
    // the door. It runs from -2 to 1, without 2, and 200 draws make it very unlikely that one of
    // the four values never turns up.
    for (int i = 0; i < 200; ++i) {
        const engine::Vec3 p = storage.DoorRndPosition();
        const float a = p.x - door.x;
        EXPECT_EQ(p.y, door.y);
        EXPECT_EQ(p.z - door.z, a);
        offsets.insert(static_cast<int>(a));
    }
    EXPECT_EQ(offsets, (std::set<int>{-2, -1, 0, 1}));
}

TEST_F(StorageBuilding, TheFullSoundPlaysOnceOnBecomingFull) {
    const int before = ErrorClicks();
    storage.PutInStack({kWood, 19});
    EXPECT_EQ(ErrorClicks(), before);
    storage.PutInStack({kWood, 1});
    EXPECT_EQ(ErrorClicks(), before + 1);
    // None of the next three steps may repeat the sound: a currency change, a refused unit and a
    // direct refresh all find the storage already full.
    Held().AddItem(kCoins, 5);  // another refresh while it stays full
    storage.PutInStack({kWood, 1});
    storage.RefreshFullState();
    EXPECT_EQ(ErrorClicks(), before + 1);

    // The sale brings 20 down to 19, which ends the full state, so the next unit counts as
    // becoming full again.
    StackData::Sell(Held(), kWood, 1);
    storage.PutInStack({kWood, 1});
    EXPECT_EQ(ErrorClicks(), before + 2) << "full again after a sale";
}

TEST_F(StorageBuilding, TheWarningPopsUpWhileFull) {
    auto* warning = storage.fullStackWarning.Get();
    ASSERT_NE(warning, nullptr);
    engine::GameObject* content = object.Find("FullWarning/Content");
    ASSERT_NE(content, nullptr);
    // Read before the icon moves, because the raised height is measured from this resting place.
    const float rest = content->transform().localPosition.y;
    EXPECT_FALSE(warning->IsShown());
    EXPECT_FALSE(content->ActiveSelf());

    storage.PutInStack({kWood, 20});
    EXPECT_TRUE(warning->IsShown());
    game.Frames(40);
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_FLOAT_EQ(content->transform().localScale.x, 1.f);
    EXPECT_FLOAT_EQ(content->transform().localPosition.y, rest + warning->height);

    StackData::Sell(Held(), kWood, 5);
    // The shown flag drops at once, but the content is switched off only after its animation has
    // run.
    EXPECT_FALSE(warning->IsShown());
    game.Frames(40);
    EXPECT_FALSE(content->ActiveSelf());
}

TEST(StorageBoxes, AnEmptyStorageShowsNoBoxAndAFullOneShowsAll) {
    struct Case {
        float progress;
        int shown;
    };
    // Four boxes: k = round(progress x 4), box i shows when k > i.
    for (const Case c : {Case{0.f, 0}, Case{0.1f, 0}, Case{0.125f, 0}, Case{0.2f, 1}, Case{0.375f, 2},
                         Case{0.5f, 2}, Case{0.9f, 4}, Case{1.f, 4}, Case{1.4f, 4}})
        EXPECT_EQ(StackComponent::BoxesToShow(c.progress, 4), c.shown) << c.progress;
    EXPECT_EQ(StackComponent::BoxesToShow(0.5f, 0), 0);
    // Not-a-number has to be caught before the conversion to a whole number, whose result would be
    // undefined.
    EXPECT_EQ(StackComponent::BoxesToShow(std::numeric_limits<float>::quiet_NaN(), 4), 0);
}

TEST_F(StorageBuilding, BoxesFollowTheFillLevelAndTheirParentPunchesBack) {
    const engine::Vec3 scale = object.Find("Boxes")->transform().localScale;
    EXPECT_EQ(BoxesShown(), 0) << "empty";
    storage.PutInStack({kWood, 1});
    EXPECT_EQ(BoxesShown(), 0) << "0.5 of a box rounds to none";
    // 10 of 20 goods fill 5 of the 10 boxes. The later RemoveItem bypasses the building, yet its
    // boxes must follow.
    storage.PutInStack({kWood, 9});
    EXPECT_EQ(BoxesShown(), 5);
    storage.PutInStack({kStone, 10});
    EXPECT_EQ(BoxesShown(), 10);
    Held().RemoveItem(kStone, 10);
    EXPECT_EQ(BoxesShown(), 5);

    // Each unit starts a new punch before the last has ended. The scale must come back to the
    // authored one, not to a value caught in the middle of a punch.
    for (int i = 0; i < 5; ++i) storage.PutInStack({kWood, 1});  // punches on top of punches
    game.Frames(30);
    EXPECT_EQ(object.Find("Boxes")->transform().localScale, scale);
}

}  // namespace
}  // namespace archipel::stack_test
