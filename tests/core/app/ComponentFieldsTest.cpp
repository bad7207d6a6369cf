/*
 * Feeds small scene documents to an engine that knows the game's components and checks how their
 * fields are read. Load wraps a component list in a document with one inactive object called
 * Thing, and Get then fetches a component from that object for comparison. One test goes through
 * broken fields and the message each must give; the other reads valid vectors, paddings and enum
 * names. Both go through the engine's document loader, so file name, JSON pointer and reason are
 * checked as a whole.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app/GameHost.h"
#include "core/ui/MButton.h"
#include "core/ui/MUIGrid.h"
#include "core/ui/UIAnimSequence.h"
#include "core/ui/UIRect.h"
#include "core/ui/WindowMoveTween.h"
#include "engine/Engine.h"
#include "game/camera/TouchCameraMove.h"
#include "game/generators/TapController.h"
#include "tests/support/TestHost.h"

namespace archipel {
namespace component_fields_test {

using nlohmann::json;

// Scene documents with the game's own components, read as the shipped scenes are. The objects
// stay inactive, so only their fields are read.
class ComponentFieldsTest : public ::testing::Test {
protected:
    // The types must be known to the factory before a document names them. The engine is a member,
    // so it already exists when this body runs.
    ComponentFieldsTest() { GameHost::RegisterComponents(engine.Factory()); }

    // Returns the loader's error, or no value on success. With a single object, every pointer in
    // an error starts with /objects/0/components/ and the index in the passed list.
    std::optional<std::string> Load(const json& components) {
        const json doc = {{"objects", {{{"name", "Thing"}, {"active", false}, {"components", components}}}}};
        return engine.LoadSceneFromDocument("Fixture", doc, "fixture.json");
    }
    // Neither the object nor the component is checked for null, so call this only after a
    // successful Load whose list contained T.
    template <class T>
    T& Get() {
        return *engine.FindObject("Thing")->GetComponent<T>();
    }

    engine::Engine engine{testing::EngineOptionsForTest()};
};

TEST_F(ComponentFieldsTest, BrokenFieldsNameTheFileThePointerAndWhatWasExpected) {
    // One faulty component together with the beginning of the message it must produce.
    struct Case {
        json component;
        const char* error;
    };
    // Pointers go down to the faulty element where there is one: in {100, "wide"} the number
    // passes and the error names size/1. A rule about the value as a whole, such as no negative
    // sizes or four padding numbers, points at the field itself. Misspelled names come with the
    // closest known field as a suggestion.
    const Case cases[] = {
        {{{"type", "UIWindow"}, {"id", "ShopPanel"}, {"closeOnMapTaped", true}},
         "fixture.json: at '/objects/0/components/0/closeOnMapTaped': unknown field (did you mean "
         "'closeOnMapTapped'?)"},
        {{{"type", "UIWindow"}, {"windowsToRestoreIfClosed", {2, "Nowhere"}}},
         "fixture.json: at '/objects/0/components/0/windowsToRestoreIfClosed/1': no window is named "
         "'Nowhere'"},
        {{{"type", "UIRect"}, {"size", {100, "wide"}}},
         "fixture.json: at '/objects/0/components/0/size/1': expected a number"},
        {{{"type", "UIRect"}, {"size", {-1, 20}}},
         "fixture.json: at '/objects/0/components/0/size': expected sizes that are not negative"},
        {{{"type", "MUIGrid"}, {"padding", {1, 2}}},
         "fixture.json: at '/objects/0/components/0/padding': expected [left, right, top, bottom]"},
        {{{"type", "MUIGrid"}, {"columns", 0}},
         "fixture.json: at '/objects/0/components/0/columns': expected at least 1"},
        {{{"type", "MUIGrid"}, {"childAlignment", "Middle"}},
         "fixture.json: at '/objects/0/components/0/childAlignment': expected a child alignment: 0 or "
         "\"UpperLeft\""},
        {{{"type", "MButton"}, {"buttonType", "Pink"}},
         "fixture.json: at '/objects/0/components/0/buttonType': expected a button type: 0 or \"Blue\""},
        {{{"type", "UIAnimSequence"}, {"Steps", {{{"SequenceType", "Fade"}, {"Durration", 1}}}}},
         "fixture.json: at '/objects/0/components/0/Steps/0/Durration': unknown field (did you mean "
         "'Duration'?)"},
        {{{"type", "UIAnimSequence"}, {"Steps", {{{"SequenceType", "Wait"}}, {{"Duration", -1}}}}},
         "fixture.json: at '/objects/0/components/0/Steps/1/Duration': expected a duration that is not "
         "negative"},
        {{{"type", "TapController"}, {"holdMinTime", "soon"}},
         "fixture.json: at '/objects/0/components/0/holdMinTime': expected a number"},
        {{{"type", "LevelSlotComponent"}, {"requiredSlots", {1}}},
         "fixture.json: at '/objects/0/components/0/requiredSlots': unknown field (did you mean "
         "'requiredSlos'?)"},
        {{{"type", "TouchCameraMove"}, {"boundsMin", {0, 0, 0, 0}}},
         "fixture.json: at '/objects/0/components/0/boundsMin': expected [x, y] or [x, y, z]"},
    };
    for (const auto& c : cases) {
        // Each component is loaded alone, in an array of one, which is why every expected pointer
        // contains components/0.
        auto error = Load(json::array({c.component}));
        ASSERT_TRUE(error.has_value()) << c.component.dump();
        // rfind with position 0 matches only at the start, so the message must begin with the
        // expected text but may go on, for example with further allowed values.
        EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
        // A failed load must leave no scene behind; the next case loads under the same scene and
        // object names.
        EXPECT_EQ(engine.GetScene("Fixture"), nullptr);
    }
}

TEST_F(ComponentFieldsTest, VectorsOfTwoNumbersHaveZEqualZeroInEveryComponent) {
    // All components sit on the same object, one of each type, so Get finds each by its type
    // alone. Two-number and three-number vectors are mixed to cover both forms.
    ASSERT_FALSE(Load({
        {{"type", "UIRect"}, {"size", {200, 50}}, {"anchoredPosition", {1, 2, 3}}},
        {{"type", "MUIGrid"},
         {"spacing", {4, 5}},
         {"padding", {1, 2, 3, 4}},
         {"childAlignment", "MiddleCenter"}},
        {{"type", "WindowMoveTween"}, {"endPositionIn", {0, -1920}}, {"startPositionIn", {0, -1920, 7}}},
        {{"type", "TapController"}, {"holdProgressPositionOffset", {1, 2}}},
        {{"type", "TouchCameraMove"}, {"boundsMin", {-10, -20}}, {"boundsMax", {10, 0, 20}}},
        {{"type", "MButton"}, {"buttonType", "Green"}},
    }));
    EXPECT_EQ(Get<UIRect>().size, (engine::Vec3{200.f, 50.f, 0.f}));
    EXPECT_EQ(Get<UIRect>().anchoredPosition, (engine::Vec3{1.f, 2.f, 3.f}));
    auto& grid = Get<MUIGrid>();
    EXPECT_EQ(grid.spacing, (engine::Vec3{4.f, 5.f, 0.f}));
    // Each side gets its own decimal place: 1 + 2*10 + 3*100 + 4*1000 = 4321. Any two sides
    // swapped would change the sum, so one comparison proves the order left, right, top, bottom.
    EXPECT_EQ(grid.paddingLeft + grid.paddingRight * 10 + grid.paddingTop * 100 + grid.paddingBottom * 1000,
              4321.f);
    EXPECT_EQ(grid.childAlignment, MUIGrid::Alignment::MiddleCenter);
    EXPECT_EQ(Get<WindowMoveTween>().endPositionIn, (engine::Vec3{0.f, -1920.f, 0.f}));
    EXPECT_EQ(Get<WindowMoveTween>().startPositionIn, (engine::Vec3{0.f, -1920.f, 7.f}));
    EXPECT_EQ(Get<TapController>().holdProgressPositionOffset, (engine::Vec3{1.f, 2.f, 0.f}));
    EXPECT_EQ(Get<TouchCameraMove>().boundsMin, (engine::Vec3{-10.f, -20.f, 0.f}));
    // With three numbers the middle one is y, so 20 lands in z; the two-number form above puts its
    // second number in y.
    EXPECT_EQ(Get<TouchCameraMove>().boundsMax, (engine::Vec3{10.f, 0.f, 20.f}));
    EXPECT_EQ(Get<MButton>().type, ButtonType::Green);
}

}  // namespace
}  // namespace archipel
