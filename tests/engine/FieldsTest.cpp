/*
 * Checks how JSON is read into objects that describe their members in a Fields template, and what
 * the error says when the JSON doesn't fit. The first tests call FieldReader directly on small
 * structs, the later ones load whole scene documents through an Engine. Both expect the origin, a
 * JSON pointer to the exact spot and the expected form. The names given in Fields serve twice:
 * they match the keys of the document and supply the list and the suggestion in the message for an
 * unknown key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"
#include "tests/support/TestHost.h"

namespace archipel::engine {
namespace fields_test {

using nlohmann::json;

// The smallest described type, with one vector. Used alone and nested inside Mill, it shows how
// the pointer in an error grows from "/at" to "/door/at".
struct Point {
    Vec3 at;
    template <class V>
    void Fields(V& v) {
        v("at", at);
    }
};

// The one rule for vectors: [x, y, z], or [x, y] with z = 0, whatever the member held before.
TEST(FieldsTest, VectorsAreTwoOrThreeNumbersAndTwoMeanZEqualsZero) {
    struct Case {
        const char* doc;
        Vec3 expected;
    };
    const Case cases[] = {
        {R"({"at": [1, 2]})", {1.f, 2.f, 0.f}},
        {R"({"at": [1, 2, 3]})", {1.f, 2.f, 3.f}},
        {R"({"at": [-1.5, 0.25]})", {-1.5f, 0.25f, 0.f}},
    };
    for (const auto& c : cases) {
        // Starts at nines so that a leftover would show: [1, 2] has to give (1, 2, 0), not (1, 2,
        // 9).
        Point point{{9.f, 9.f, 9.f}};
        FieldReader reader("points.json", FieldReader::Lists::Replace, FieldReader::Keys::Strict);
        reader.ReadObject(json::parse(c.doc), point);
        EXPECT_EQ(point.at, c.expected) << c.doc;
    }
}

TEST(FieldsTest, ABrokenVectorNamesTheFileThePointerAndTheShape) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // A wrong count or kind is reported at the vector itself, "/at". If only one number is wrong,
    // the pointer goes on to its index, so the text in second place is reported at "/at/1".
    const Case cases[] = {
        {R"({"at": [1]})", "points.json: at '/at': expected [x, y] or [x, y, z]"},
        {R"({"at": [1, 2, 3, 4]})", "points.json: at '/at': expected [x, y] or [x, y, z]"},
        {R"({"at": {"x": 1}})", "points.json: at '/at': expected [x, y] or [x, y, z]"},
        {R"({"at": [1, "2"]})", "points.json: at '/at/1': expected a number"},
    };
    for (const auto& c : cases) {
        Point point;
        FieldReader reader("points.json", FieldReader::Lists::Replace, FieldReader::Keys::Strict);
        try {
            reader.ReadObject(json::parse(c.doc), point);
            // Reached only if nothing was thrown; without it, an accepted broken document would
            // let the test pass.
            ADD_FAILURE() << "accepted " << c.doc;
        } catch (const FieldError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
            EXPECT_EQ(e.Origin(), "points.json");
        }
    }
}

// The order of the calls in Fields is also the order in which error messages list the names:
// speed, workers, door.
struct Mill {
    float speed = 1.f;
    int32_t workers = 2;
    Point door;
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("workers", workers);
        v("door", door);
    }
};

TEST(FieldsTest, AuthoredContentRefusesKeysNoDescriptionNamesWhileSavesSkipThem) {
    // The document leaves out workers, which is no error even in strict mode. The one thing wrong
    // is "colour" inside the nested door.
    const auto doc = json::parse(R"({"speed": 2, "door": {"at": [1, 2], "colour": "red"}})");
    Mill mill;
    FieldReader authored("mills.json", FieldReader::Lists::Replace, FieldReader::Keys::Strict);
    try {
        authored.ReadObject(doc, mill);
        ADD_FAILURE() << "an unknown nested key was accepted";
    } catch (const FieldError& e) {
        // Strict checking reaches into nested objects, and the list in the message names the
        // fields of the nested type, not those of Mill.
        EXPECT_EQ(e.Pointer(), "/door/colour");
        // What() gives the message alone, while the standard what() puts the origin and the
        // pointer in front of it.
        EXPECT_EQ(e.What(), "unknown field; the fields are at");
    }

    // A save written by a later build may carry members this one does not know.
    Mill saved;
    // With unknown keys ignored, "colour" is skipped and the known members around it are still
    // read.
    FieldReader save("save.json", FieldReader::Lists::Append, FieldReader::Keys::Ignore);
    save.ReadObject(doc, saved);
    EXPECT_EQ(saved.speed, 2.f);
    EXPECT_EQ(saved.door.at, (Vec3{1.f, 2.f, 0.f}));
}

TEST(FieldsTest, AMisspeltKeySuggestsTheFieldItProbablyMeant) {
    struct Case {
        const char* doc;
        const char* what;
    };
    // A missing letter and a wrong capital are close enough for a suggestion. "colour" resembles
    // none of the names, so the message just lists them.
    const Case cases[] = {
        {R"({"sped": 2})", "unknown field (did you mean 'speed'?); the fields are speed, workers, door"},
        {R"({"Workers": 2})", "unknown field (did you mean 'workers'?); the fields are speed, workers, door"},
        {R"({"colour": 2})", "unknown field; the fields are speed, workers, door"},
    };
    for (const auto& c : cases) {
        Mill mill;
        FieldReader reader("mills.json", FieldReader::Lists::Replace, FieldReader::Keys::Strict);
        try {
            reader.ReadObject(json::parse(c.doc), mill);
            ADD_FAILURE() << "accepted " << c.doc;
        } catch (const FieldError& e) {
            EXPECT_EQ(e.What(), c.what) << c.doc;
        }
    }
}

// A component with a description, and one without.
class Sign : public ComponentOf<Sign> {
public:
    std::string text;
    Ease ease = Ease::Linear;
    // Not zero, so that a z which keeps its old value can be told from one that was set to 0.
    Vec3 offset{5.f, 5.f, 5.f};
    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("ease", ease);
        v("offset", offset);
    }
};
// Has no Fields, so a scene may give it nothing beyond its type; another key is refused with a
// message that says there are no fields.
class Plain : public ComponentOf<Plain> {};

class SceneFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene documents find components by type name, so both test types must be registered
        // before a load.
        engine.Factory().Register<Sign>();
        engine.Factory().Register<Plain>();
    }
    // Gives back the error text, or no value if the scene was loaded.
    std::optional<std::string> Load(const char* doc) {
        return engine.LoadSceneFromDocument("Island", json::parse(doc), "island.json");
    }
    Engine engine{testing::EngineOptionsForTest()};
};

TEST_F(SceneFieldsTest, BrokenComponentFieldsNameTheFileThePointerAndWhatWasExpected) {
    struct Case {
        const char* doc;
        const char* error;
    };
    // Objects follow rules of their own. Their position may have two numbers, but scale needs
    // three. Likewise a SpriteRenderer's size takes exactly two, although a Collider's size may
    // have two or three. Indices in the pointers count from 0, so "/objects/1/children/0" is the
    // first child of the second object.
    const Case cases[] = {
        {R"({"objects": [{"components": [{"type": "Sign", "txt": "Mill"}]}]})",
         "island.json: at '/objects/0/components/0/txt': unknown field (did you mean 'text'?); the fields "
         "are "
         "text, ease, offset"},
        {R"({"objects": [{"name": "A"}, {"children": [{"components": [{"type": "Sign", "text": 5}]}]}]})",
         "island.json: at '/objects/1/children/0/components/0/text': expected a text"},
        {R"({"objects": [{"components": [{"type": "Sign", "ease": "Wobbly"}]}]})",
         "island.json: at '/objects/0/components/0/ease': unknown ease 'Wobbly'"},
        {R"({"objects": [{"components": [{"type": "Sign", "offset": [1, 2, 3, 4]}]}]})",
         "island.json: at '/objects/0/components/0/offset': expected [x, y] or [x, y, z]"},
        {R"({"objects": [{"components": [{"type": "Plain", "speed": 1}]}]})",
         "island.json: at '/objects/0/components/0/speed': unknown field; this object has no fields"},
        {R"({"objects": [{"name": "A", "postion": [1, 2]}]})",
         "island.json: at '/objects/0/postion': unknown field (did you mean 'position'?); the fields are "
         "name, "
         "active, tag, layer, position, scale"},
        {R"({"objects": [{"name": "A", "scale": [2, 2]}]})",
         "island.json: at '/objects/0/scale': expected [x, y, z]"},
        {R"({"objects": [{"components": [{"type": "Collider", "radius": "big"}]}]})",
         "island.json: at '/objects/0/components/0/radius': expected a number"},
        {R"({"objects": [{"components": [{"type": "Collider", "shape": "cone"}]}]})",
         "island.json: at '/objects/0/components/0/shape': expected a collider shape: 0 or \"box\", 1 or "
         "\"sphere\""},
        {R"({"objects": [{"components": [{"type": "SpriteRenderer", "color": "green"}]}]})",
         "island.json: at '/objects/0/components/0/color': expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"objects": [{"components": [{"type": "SpriteRenderer", "size": [1, 2, 3]}]}]})",
         "island.json: at '/objects/0/components/0/size': expected [width, depth]"},
    };
    for (const auto& c : cases) {
        auto error = Load(c.doc);
        ASSERT_TRUE(error.has_value()) << c.doc;
        EXPECT_EQ(*error, c.error);
        // The cases reuse one scene name and one engine, so each failed load has to leave the name
        // free for the next.
        EXPECT_EQ(engine.GetScene("Island"), nullptr) << "nothing of a broken scene stays";
    }
}

TEST_F(SceneFieldsTest, TwoAndThreeNumberVectorsReadTheSameEverywhere) {
    // Flat writes its vectors with two numbers and Deep with three, over the object's own
    // position, a Fields component and the built-in Collider, to show that the rule is the same in
    // these places.
    ASSERT_FALSE(Load(R"({"objects": [
        {"name": "Flat", "position": [1, 2], "components": [
            {"type": "Sign", "offset": [3, 4]},
            {"type": "Collider", "center": [5, 6], "size": [2, 2]}]},
        {"name": "Deep", "position": [1, 2, 3], "scale": [2, 2, 2], "components": [
            {"type": "Sign", "offset": [3, 4, 5]},
            {"type": "Collider", "center": [5, 6, 7], "size": [2, 2, 2]}]}]})"));
    auto* flat = engine.FindObject("Flat");
    auto* deep = engine.FindObject("Deep");
    // Stops the test here if an object is missing, before the pointers are used below.
    ASSERT_TRUE(flat && deep);
    EXPECT_EQ(flat->transform().localPosition, (Vec3{1.f, 2.f, 0.f}));
    EXPECT_EQ(flat->GetComponent<Sign>()->offset, (Vec3{3.f, 4.f, 0.f}));
    EXPECT_EQ(flat->GetComponent<Collider>()->center, (Vec3{5.f, 6.f, 0.f}));
    // The short form means z = 0 for a size too, so [2, 2] gives a box without extent along z.
    EXPECT_EQ(flat->GetComponent<Collider>()->size, (Vec3{2.f, 2.f, 0.f}));
    EXPECT_EQ(deep->transform().localPosition, (Vec3{1.f, 2.f, 3.f}));
    EXPECT_EQ(deep->transform().localScale, (Vec3{2.f, 2.f, 2.f}));
    EXPECT_EQ(deep->GetComponent<Sign>()->offset, (Vec3{3.f, 4.f, 5.f}));
    EXPECT_EQ(deep->GetComponent<Collider>()->center, (Vec3{5.f, 6.f, 7.f}));
}

TEST(SceneFileFieldsTest, AMisspeltFieldInASceneFileNamesThatFile) {
    testing::TempFolder folder;
    // LoadScene looks for "scenes/<name>.json" in the content folder. An output stream doesn't
    // create folders, so this one has to exist first.
    std::filesystem::create_directories(folder.Path() / "scenes");
    std::ofstream(folder.Path() / "scenes" / "Broken.json")
        << R"({"objects": [{"name": "Post", "components": [{"type": "PathFollower", "maxSpeeed": 3}]}]})";
    auto options = testing::EngineOptionsForTest();
    // Must be set before the engine is built, since the options are handed to its constructor.
    options.contentFolder = folder.Path();
    Engine engine(options);
    auto error = engine.LoadScene("Broken");
    ASSERT_TRUE(error.has_value());
    // Looks for a part of the message only, as it may begin with the path of the temporary folder
    // and go on to list the fields.
    EXPECT_NE(error->find("Broken.json: at '/objects/0/components/0/maxSpeeed': unknown field (did you mean "
                          "'maxSpeed'?)"),
              std::string::npos)
        << *error;
}

}  // namespace
}  // namespace archipel::engine
