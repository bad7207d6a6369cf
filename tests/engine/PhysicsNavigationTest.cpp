/*
 * Covers how engine objects are hit, moved, touched and loaded. Tests put objects into an Engine
 * of their own, from code or from a JSON scene, and then query Physics, Navigation or Gestures.
 * Time passes only when a test calls Step or Advance, so distances and ages can be worked out by
 * hand. Loading reports a content error as a returned text, and an empty result means success. The
 * template tests also write files to a folder that the engine is given as its content folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Gestures.h"
#include "engine/Navigation.h"
#include "engine/Physics.h"
#include "engine/SpriteRenderer.h"

namespace archipel::engine {
namespace physics_navigation_test {

class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;

    // The position is the centre and the size gives full edge lengths: a height of 1 at y 0.5
    // spans y 0 to 1. The objects have no parent, so their local position is also their world
    // position.
    Collider& Box(const std::string& name, Vec3 position, Vec3 size) {
        auto& object = engine.CreateObject(name);
        object.transform().localPosition = position;
        auto& collider = object.AddComponent<Collider>();
        collider.size = size;
        return collider;
    }
    Collider& Sphere(const std::string& name, Vec3 position, float radius) {
        auto& object = engine.CreateObject(name);
        object.transform().localPosition = position;
        auto& collider = object.AddComponent<Collider>();
        // Box leaves the shape at its default, so a sphere has to be asked for; the radius then
        // sets its extent.
        collider.shape = Collider::Shape::Sphere;
        collider.radius = radius;
        return collider;
    }
};

TEST_F(PhysicsTest, DownwardRayHitsTheHighestColliderUnderThePoint) {
    // The top of the ground lies at y 0 and it reaches 50 units each way, which is why the ray at
    // x 200 finds nothing.
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    // Covers 3 to 7 on both x and z: (6.9, 3.1) is just inside, while 7.5 falls through to the
    // ground.
    Box("Plot", {5, 0.5f, 5}, {4, 1, 4});
    // Reaches from x -5.5 to -4.5, so the ray at -5.6 passes it and lands on the ground.
    Sphere("Worker", {-5, 0.5f, 0}, 0.5f);

    struct Case {
        float x, z;
        // Null means that the ray must hit nothing.
        const char* expected;
    } cases[] = {{5, 5, "Plot"},    {6.9f, 3.1f, "Plot"}, {7.5f, 5, "Ground"},
                 {-5, 0, "Worker"}, {-5.6f, 0, "Ground"}, {200, 0, nullptr}};
    for (const auto& c : cases) {
        const RaycastHit hit = engine.Physics().Raycast(DownwardRay(c.x, c.z));
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.x << "," << c.z;
            continue;
        }
        ASSERT_TRUE(hit) << c.x << "," << c.z;
        EXPECT_EQ(hit.object->Name(), c.expected) << c.x << "," << c.z;
        // A ray straight down keeps its x and z, so the hit point must repeat them exactly.
        EXPECT_FLOAT_EQ(hit.point.x, c.x);
        EXPECT_FLOAT_EQ(hit.point.z, c.z);
    }
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersAreNotHit) {
    auto& plot = Box("Plot", {0, 0.5f, 0}, {2, 1, 2});
    plot.SetEnabled(false);
    EXPECT_FALSE(engine.Physics().Raycast(DownwardRay(0, 0)));
    plot.SetEnabled(true);
    EXPECT_TRUE(engine.Physics().Raycast(DownwardRay(0, 0)));
    // Switches off the whole object while its collider stays enabled; either switch alone is
    // enough to hide it from rays.
    plot.gameObject().SetActive(false);
    EXPECT_FALSE(engine.Physics().Raycast(DownwardRay(0, 0)));
    // Switched on again first, so that the last miss is owed to the destruction and not to the
    // inactive state. Destroy takes effect with FlushDestroyed.
    plot.gameObject().SetActive(true);
    engine.Destroy(plot.gameObject());
    engine.FlushDestroyed();
    EXPECT_FALSE(engine.Physics().Raycast(DownwardRay(0, 0)));
}

TEST_F(PhysicsTest, ScaledObjectsScaleTheirColliders) {
    auto& plot = Box("Plot", {0, 0.5f, 0}, {1, 1, 1});
    // A width of 1 scaled by 4 reaches from -2 to 2, so 1.9 hits and 2.1 misses.
    plot.gameObject().transform().localScale = {4, 1, 4};
    EXPECT_TRUE(engine.Physics().Raycast(DownwardRay(1.9f, -1.9f)));
    EXPECT_FALSE(engine.Physics().Raycast(DownwardRay(2.1f, 0)));
}

TEST_F(PhysicsTest, OverlapSphereFindsCollidersTouchingTheRadius) {
    Sphere("Near", {8, 0, 0}, 0.5f);
    Sphere("Far", {12, 0, 0}, 0.5f);
    // The centre is outside the radius of 10, but the near face is at z 9.7, so the box touches.
    // Far starts at x 11.5 and does not. What counts is the nearest point, not the centre.
    Box("Edge", {0, 0, 10.2f}, {1, 1, 1});
    std::vector<std::string> names;
    for (auto* c : engine.Physics().OverlapSphere({0, 0, 0}, 10.f)) names.push_back(c->gameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Edge"}));
}

TEST(ColliderLoadTest, ReadsShapesAndRefusesUnknownOnes) {
    Engine engine;
    auto doc = nlohmann::json::parse(R"({"objects":[{"name":"A","tag":"NPC","layer":"Terrian",
        "components":[{"type":"Collider","shape":"sphere","radius":2}]}]})");
    ASSERT_FALSE(engine.LoadSceneFromDocument("S", doc, "test"));
    auto* a = engine.FindObject("A");
    ASSERT_NE(a, nullptr);
    // Tag and layer come through exactly as the scene spells them.
    EXPECT_EQ(a->tag, "NPC");
    EXPECT_EQ(a->layer, "Terrian");
    // The scene gives no position, so the sphere is centred on the origin and x 1.5 lies within
    // its radius of 2.
    EXPECT_TRUE(engine.Physics().Raycast(DownwardRay(1.5f, 0)));

    auto bad = nlohmann::json::parse(
        R"({"objects":[{"name":"B","components":[{"type":"Collider","shape":"cone"}]}]})");
    const auto error = engine.LoadSceneFromDocument("T", bad, "bad.json");
    ASSERT_TRUE(error);
    // The message has to name the key at fault, so that the author of a scene can find it.
    EXPECT_NE(error->find("shape"), std::string::npos) << *error;
    auto badColor = nlohmann::json::parse(
        R"({"objects":[{"name":"C","components":[{"type":"SpriteRenderer","color":"green"}]}]})");
    // ParseColor throws ContentError when called directly; during a scene load a bad colour comes
    // back as a returned error.
    EXPECT_TRUE(engine.LoadSceneFromDocument("U", badColor, "bad.json"));
}

TEST(SpriteRendererTest, ParsesColours) {
    // The result is packed as red, green, blue, alpha from the highest byte down. Six digits get a
    // full alpha of FF; eight digits bring their own.
    EXPECT_EQ(SpriteRenderer::ParseColor("#3A7D44"), 0x3A7D44FFu);
    EXPECT_EQ(SpriteRenderer::ParseColor("#3a7d4480"), 0x3A7D4480u);
    for (const char* bad : {"", "#12345", "3A7D44", "#GG0000", "#3A7D44800"})
        EXPECT_THROW(SpriteRenderer::ParseColor(bad), ContentError) << bad;
}

class NavigationTest : public ::testing::Test {
protected:
    Engine engine;
    // Built from the engine declared above it, so the order of these two members must stay:
    // members are initialized in the order they are declared.
    GameObject* net = &engine.CreateObject("WayPoints");

    // Points are children of the net object, so switching that off takes them all out of use.
    // Links are names, and may name a point that is created later, as A does with B.
    void Point(const std::string& name, Vec3 position, std::vector<std::string> links) {
        auto& object = engine.CreateObject(name, net);
        object.transform().localPosition = position;
        object.AddComponent<WayPoint>().links = std::move(links);
    }
};

TEST_F(NavigationTest, PathGoesOverTheShortestChainOfLinks) {
    // A square A-B-C-D with a long detour E; links are two-way.
    Point("A", {0, 0, 0}, {"B", "E"});
    Point("B", {10, 0, 0}, {"C"});
    Point("C", {10, 0, 10}, {});
    Point("E", {-30, 0, 30}, {"C"});
    std::vector<Vec3> path;
    // The ends join the net at the waypoints nearest to them, A and C. A-B-C is 20 long and the
    // way over E about 87, so B wins. The path begins with the first waypoint, not with the start
    // position, and ends at the exact destination.
    engine.Navigation().FindPath({-1, 0, 0}, {11, 0, 11}, path);
    EXPECT_EQ(path, (std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {11, 0, 11}}));
    // Backwards uses the same links.
    engine.Navigation().FindPath({11, 0, 11}, {-1, 0, 0}, path);
    EXPECT_EQ(path, (std::vector<Vec3>{{10, 0, 10}, {10, 0, 0}, {0, 0, 0}, {-1, 0, 0}}));
}

TEST_F(NavigationTest, WithoutALinkedChainThePathIsStraight) {
    // A link to a name that does not exist is passed over, which leaves A and B unconnected.
    Point("A", {0, 0, 0}, {"Missing"});
    Point("B", {10, 0, 0}, {});
    std::vector<Vec3> path;
    engine.Navigation().FindPath({0, 0, 0}, {10, 0, 1}, path);
    EXPECT_EQ(path, (std::vector<Vec3>{{10, 0, 1}}));
    net->SetActive(false);
    // The vector still holds the previous path; FindPath replaces its contents and does not add to
    // them.
    engine.Navigation().FindPath({0, 0, 0}, {3, 0, 3}, path);
    EXPECT_EQ(path, (std::vector<Vec3>{{3, 0, 3}}));
}

// A follower that counts its arrivals, so a repeated report shows up as a number above 1.
class Walker : public ComponentOf<Walker, PathFollower> {
public:
    int arrivals = 0;

protected:
    void OnTargetReached() override { ++arrivals; }
};

TEST_F(NavigationTest, FollowerWalksAtItsSpeedAndReportsArrivalOnce) {
    Point("A", {0, 0, 0}, {"B"});
    Point("B", {10, 0, 0}, {});
    auto& object = engine.CreateObject("Walker");
    auto& walker = object.AddComponent<Walker>();
    walker.maxSpeed = 4.f;
    engine.Step(0);
    walker.SetDestination({10, 0, 0});
    // One second at a speed of 4 brings the walker to x 4.
    engine.Advance(1.0);
    EXPECT_NEAR(object.transform().Position().x, 4.f, 1e-3);
    // After 2.4 seconds it has gone 9.6 of the 10 units and must not have reported yet. The next
    // 0.2 would carry it to 10.4, but it stops exactly on the target.
    engine.Advance(1.4);
    EXPECT_EQ(walker.arrivals, 0);
    engine.Advance(0.2);
    EXPECT_EQ(walker.arrivals, 1);
    EXPECT_EQ(object.transform().Position(), (Vec3{10, 0, 0}));
    // Standing on the target for another second must not report a second arrival.
    engine.Advance(1.0);
    EXPECT_EQ(walker.arrivals, 1);
    // With movement switched off a new destination may be set, but the walker stays where it is.
    walker.canMove = false;
    walker.SetDestination({0, 0, 0});
    engine.Advance(1.0);
    EXPECT_EQ(object.transform().Position(), (Vec3{10, 0, 0}));
}

TEST(GesturesTest, ShortStillPressIsATapAndFingersAgeEveryFrame) {
    Engine engine;
    auto& gestures = engine.Gestures();
    std::vector<std::string> seen;
    gestures.OnFingerDown([&](const Finger&) { seen.push_back("down"); });
    // Writes the age in tenths of a second. Adding 0.5 before the cut to int rounds it, so an age
    // stored as slightly under 0.2 still reads as 2.
    gestures.OnFingerUpdate(
        [&](const Finger& f) { seen.push_back("update " + std::to_string(int(f.age * 10 + 0.5))); });
    gestures.OnFingerUp([&](const Finger&) { seen.push_back("up"); });
    const auto tapId =
        gestures.OnFingerTap([&](const Finger& f) { seen.push_back(f.startedOverGui ? "tap gui" : "tap"); });

    gestures.Down(0, {100, 100, 0}, false);
    engine.Step(0.1);
    engine.Step(0.1);
    // A shift of 2 pixels still counts as holding still. The tap is reported after the finger has
    // gone up.
    gestures.Up(0, {102, 100, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "update 1", "update 2", "up", "tap"}));

    // Too long, or moved too far: no tap.
    seen.clear();
    gestures.Down(0, {100, 100, 0}, true);
    for (int i = 0; i < 6; ++i) engine.Step(0.1);
    gestures.Up(0, {100, 100, 0});
    gestures.Down(1, {100, 100, 0}, false);
    gestures.Move(1, {150, 100, 0});
    gestures.Up(1, {150, 100, 0});
    EXPECT_EQ(std::count(seen.begin(), seen.end(), std::string("tap")), 0);
    // Lifting a finger takes it off the list, so none is left after both presses.
    EXPECT_EQ(gestures.Fingers().size(), 0u);

    // Removes the tap callback alone; the others keep reporting, as the next press shows.
    gestures.Remove(tapId);
    seen.clear();
    gestures.Down(0, {1, 1, 0}, false);
    gestures.Up(0, {1, 1, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
}

TEST(GesturesTest, SwipeDeltaIsScaledToTheReferenceHeight) {
    Engine engine;
    engine.SetScreenSize(2560, 1440);
    engine.Gestures().Down(0, {0, 0, 0}, false);
    // The move is 50 pixels long (30 and 40 at a right angle). On a screen 1440 high it is
    // reported as 25, which puts the reference height at 720.
    engine.Gestures().Move(0, {30, 40, 0});
    EXPECT_FLOAT_EQ(engine.Gestures().Fingers().at(0).scaledSwipeDelta, 25.f);
}

}  // namespace
}  // namespace archipel::engine

namespace archipel::engine {
namespace physics_navigation_test {

class SceneTemplateTest : public ::testing::Test {
protected:
    // The fixture's own address is part of the name, so two fixtures alive at once in a process
    // never share a folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("archipel-templates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<uintptr_t>(this)));
    void SetUp() override {
        std::filesystem::create_directories(folder / "templates");
        Write("Plot", R"({"name":"Plot","components":[{"type":"Collider","size":[2,1,2]},
            {"type":"SpriteRenderer","color":"#00FF00","label":"plot"}],
            "children":[{"name":"Marker","active":false,"components":[{"type":"SpriteRenderer","order":3}]}]})");
        // Builds on Plot and replaces only the collider's size, so its sprite must come through
        // two levels.
        Write("BigPlot",
              R"({"template":"Plot","name":"BigPlot","components":[{"type":"Collider","size":[6,1,6]}]})");
        // Names itself as its template, so unfolding it would never end.
        Write("Loop", R"({"template":"Loop"})");
    }
    void TearDown() override {
        // With an error code remove_all reports a failure there and does not throw, so a cleanup
        // that fails does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The file name without its extension is the name by which scenes refer to the template.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / "templates" / (name + ".json")) << text;
    }
};

TEST_F(SceneTemplateTest, ObjectsLayTheirOwnKeysOverTheTemplate) {
    EngineOptions options;
    options.contentFolder = folder;
    Engine engine(options);
    // A changes one sprite field, switches on the template's inactive Marker and adds a child of
    // its own. Components are matched by type and children by name.
    auto doc = nlohmann::json::parse(R"({"objects":[
        {"template":"Plot","name":"A","position":[5,0,5],
         "components":[{"type":"SpriteRenderer","color":"#FF0000"}],
         "children":[{"name":"Marker","active":true},{"name":"Extra"}]},
        {"template":"BigPlot","name":"B"}]})");
    ASSERT_FALSE(engine.LoadSceneFromDocument("S", doc, "test"));
    auto* a = engine.FindObject("A");
    ASSERT_NE(a, nullptr);
    auto* look = a->GetComponent<SpriteRenderer>();
    EXPECT_EQ(look->color, 0xFF0000FFu) << "the object's field wins";
    EXPECT_EQ(look->label, "plot") << "the template's other fields stay";
    EXPECT_EQ(a->Components().size(), 2u) << "merged, not appended";
    EXPECT_TRUE(a->Find("Marker")->ActiveSelf());
    // The scene says nothing of the order, so the 3 must come from the template's Marker.
    EXPECT_EQ(a->Find("Marker")->GetComponent<SpriteRenderer>()->order, 3);
    EXPECT_NE(a->Find("Extra"), nullptr);
    // The object's position of 5 and the template's size of 2 give 4 to 6, so 5.9 is inside.
    // BigPlot lies around the origin and reaches only to 3, so it cannot be what is hit.
    EXPECT_TRUE(engine.Physics().Raycast(DownwardRay(5.9f, 5.9f)));
    // A template of a template.
    auto* b = engine.FindObject("B");
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->GetComponent<Collider>()->size.x, 6.f);
    EXPECT_EQ(b->GetComponent<SpriteRenderer>()->label, "plot");
}

TEST_F(SceneTemplateTest, MissingOrEndlessTemplatesAreContentErrors) {
    EngineOptions options;
    options.contentFolder = folder;
    Engine engine(options);
    // A template that does not exist, one that never ends, and a name with a path in it.
    for (const char* name : {"Nowhere", "Loop", "../Plot"}) {
        // The extra braces make a list of one object, which is why the error is expected to point
        // at /objects/0/template.
        auto doc = nlohmann::json{{"objects", {{{"template", name}}}}};
        const auto error = engine.LoadSceneFromDocument(std::string("S") + name, doc, "scene.json");
        ASSERT_TRUE(error) << name;
        EXPECT_NE(error->find("scene.json"), std::string::npos) << *error;
        EXPECT_NE(error->find("/objects/0/template"), std::string::npos) << *error;
    }
}

}  // namespace
}  // namespace archipel::engine
