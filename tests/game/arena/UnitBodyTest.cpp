/*
 * Puts arena units into a running test game and checks what a battle does and shows: template
 * parts, team colours, health bar, hits, effects, arrows, squad placement. Most tests begin with
 * Open, which trains units, opens the arena and steps frames until it is there; Arena() and the
 * helpers built on it read the shared ArenaComponent::Instance, so they need that call first.
 * After that a test sets fields on the controllers directly and moves time with game.Frames, at 60
 * frames to the second. Bodies and effects belong to the engine, so a pointer to one holds only
 * until it is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/audio/AudioManager.h"
#include "core/audio/RecordingAudioBackend.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/SpriteRenderer.h"
#include "game/arena/AnimationClipPlayer.h"
#include "game/arena/ArenaComponent.h"
#include "game/arena/ArenaEnemySpawnBorder.h"
#include "game/arena/ArenaFxComponent.h"
#include "game/arena/AttackEventHandlerComponent.h"
#include "game/arena/BaseAttackComponent.h"
#include "game/arena/BattleScenariosConfig.h"
#include "game/arena/ProjectileAttackComponent.h"
#include "game/arena/ProjectileComponent.h"
#include "game/arena/UnitColorComponent.h"
#include "game/arena/UnitController.h"
#include "game/arena/UnitHealthBarComponent.h"
#include "game/arena/UnitManager.h"
#include "tests/support/TestHost.h"

namespace archipel::unit_body_test {

constexpr uint64_t kSpearman = 500001;
constexpr uint64_t kArcher = 500002;

// The shipped game in a battle: the test's own units are trained, the arena is open and its
// scenario's squad stands on the enemy side.
class UnitBody : public ::testing::Test {
protected:
    testing::TestGame game;

    // Instance can be null until Open has waited for it, so call this only afterwards.
    static ArenaComponent& Arena() { return *ArenaComponent::Instance; }

    // A training time of 0 makes the units ready at once. The wait is capped at 600 steps of 1/60
    // s, ten seconds of game time, so an arena that does not open ends in the last assertion
    // instead of an endless loop. An ASSERT that fails in here returns from this helper, not from
    // the test that called it.
    void Open(uint64_t kind, int count) {
        for (int i = 0; i < count; ++i) App::Player->units.TrainNewUnit(kind, 0);
        ASSERT_TRUE(GM::OpenArena(false));
        for (int i = 0; i < 600 && !(ArenaComponent::Instance && !GM::IsSwitching()); ++i) game.Engine().Step(1.0 / 60);
        ASSERT_NE(ArenaComponent::Instance, nullptr);
    }
    // Keeps the order of SpawnedUnits and hands out borrowed pointers. Ask again after a death,
    // because a killed unit has left the list a frame later.
    std::vector<UnitController*> Side(UnitTeam team) {
        std::vector<UnitController*> out;
        for (auto* u : Arena().SpawnedUnits())
            if (u->Team() == team) out.push_back(u);
        return out;
    }
    // The arena's effects of one template, by the object's name.
    int Effects(const std::string& name) {
        int count = 0;
        // Each match adds 1, anything else 0. Only direct children of the arena are looked at, and
        // an object already marked destroyed does not count even while it is still in the list.
        for (const auto& child : Arena().gameObject().Children())
            count += child->Name() == name && !child->IsDestroyed() && child->GetComponent<ArenaFxComponent>();
        return count;
    }
    static RecordingAudioBackend& Audio() { return dynamic_cast<RecordingAudioBackend&>(App::Audio->Backend()); }
    template <class T>
    static int IndexOf(const engine::GameObject& body) {
        // The place in the component list stands for the tick order. The cast also matches types
        // derived from T, and -1 means that the body has none.
        const auto& list = body.Components();
        for (size_t i = 0; i < list.size(); ++i)
            if (dynamic_cast<T*>(list[i].get())) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(UnitBody, EveryShippedBodyCarriesItsPartsWithThePlayerTickingBeforeTheController) {
    for (const std::string name : {"Spearman", "Archer"}) {
        SCOPED_TRACE(name);
        auto tmpl = game.Engine().LoadTemplate(name);
        ASSERT_TRUE(tmpl.has_value());
        engine::GameObject& body = game.Engine().Instantiate(*tmpl);
        // The clip advances before the controller decides, so a hit falls in the frame it is due.
        EXPECT_GE(IndexOf<AnimationClipPlayer>(body), 0);
        // A missing player would give -1 and pass this comparison too, which is why its presence
        // is checked on its own first.
        EXPECT_LT(IndexOf<AnimationClipPlayer>(body), IndexOf<UnitController>(body));
        EXPECT_GE(IndexOf<AttackEventHandlerComponent>(body), 0);
        EXPECT_GE(IndexOf<UnitColorComponent>(body), 0);
        const auto* controller = body.GetComponent<UnitController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_NE(controller->damageSfx.Get(), nullptr);
        // The braces copy both names into a list that lives as long as the loop, so the reference
        // stays valid.
        for (const std::string& fx : {controller->fxHit, controller->fxDead}) {
            auto effect = game.Engine().LoadTemplate(fx);
            ASSERT_TRUE(effect.has_value()) << fx;
        }
        const auto* attack = body.GetComponent<BaseAttackComponent>();
        ASSERT_NE(attack, nullptr);
        EXPECT_NE(attack->attackSound.Get(), nullptr);
        const auto* bar = body.GetComponent<UnitHealthBarComponent>();
        ASSERT_NE(bar, nullptr);
        // The bar names its parts by object name; a renamed child in the template would make Find
        // come back empty here.
        EXPECT_NE(body.Find(bar->cotent), nullptr);
        EXPECT_NE(body.Find(bar->barT), nullptr);
        std::vector<UnitBodyElement*> elements;
        body.GetComponentsInChildren(elements, true);
        ASSERT_FALSE(elements.empty());
        // The mark only says which object takes the team colour; the colour itself goes on a
        // SpriteRenderer of the same object, so a mark without one would have nothing to paint.
        for (const auto* element : elements) EXPECT_NE(element->gameObject().GetComponent<engine::SpriteRenderer>(), nullptr);
        // Only an attack of the projectile kind has an arrow to follow up. The chain is attack to
        // arrow template, arrow to its projectile, projectile to the template it leaves behind on
        // landing.
        if (const auto* ranged = dynamic_cast<const ProjectileAttackComponent*>(attack)) {
            auto arrow = game.Engine().LoadTemplate(ranged->arrowPrefab);
            ASSERT_TRUE(arrow.has_value());
            engine::GameObject& shot = game.Engine().Instantiate(*arrow);
            const auto* projectile = shot.GetComponent<ProjectileComponent>();
            ASSERT_NE(projectile, nullptr);
            EXPECT_TRUE(game.Engine().LoadTemplate(projectile->spawnOnDestroy).has_value());
            EXPECT_FLOAT_EQ(projectile->arcCurve.Evaluate(0.f), 0.f) << "leaves from the bow";
            EXPECT_FLOAT_EQ(projectile->arcCurve.Evaluate(1.f), 0.f) << "comes down on the aimed point";
            EXPECT_GT(projectile->arcCurve.Evaluate(0.5f), 0.f);
            game.Engine().Destroy(shot);
        }
        // The loop makes a body for each name directly in the engine, so it has to remove each one
        // itself.
        game.Engine().Destroy(body);
    }
}

TEST_F(UnitBody, EachSideWearsItsColourOnItsMarkedLooksOnly) {
    Open(kSpearman, 2);
    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    struct Case {
        UnitTeam team;
        uint32_t color;
    };
    // Colours are packed with alpha in the lowest byte, so both sides are fully opaque: 0xFF at
    // the end.
    for (const Case c : {Case{UnitTeam::Player, 0x2F80EDFFu}, Case{UnitTeam::Enemy, 0xD64545FFu}}) {
        const auto side = Side(c.team);
        ASSERT_FALSE(side.empty());
        for (const auto* unit : side) {
            ASSERT_NE(unit->unitColor, nullptr);
            EXPECT_EQ(unit->gameObject().GetComponent<engine::SpriteRenderer>()->color, c.color)
                << unit->gameObject().Name();
        }
    }
    UnitController& unit = *Side(UnitTeam::Player)[0];
    // A look without the mark (a shadow, a banner) keeps its own colour.
    engine::GameObject& shadow = game.Engine().CreateObject("Shadow", &unit.gameObject());
    // No UnitBodyElement is added here, and that alone keeps SetTeam away from this look.
    auto& shadowLook = shadow.AddComponent<engine::SpriteRenderer>();
    shadowLook.color = 0x00000080u;
    engine::GameObject& cape = game.Engine().CreateObject("Cape", &unit.gameObject());
    // The cape is switched off and joins after the unit has spawned, so the recolouring has to
    // reach inactive children as well as ones added later.
    cape.SetActive(false);
    auto& capeLook = cape.AddComponent<engine::SpriteRenderer>();
    cape.AddComponent<UnitBodyElement>();
    unit.SetTeam(UnitTeam::Enemy);
    EXPECT_EQ(unit.gameObject().GetComponent<engine::SpriteRenderer>()->color, 0xD64545FFu) << "recoloured with the side";
    EXPECT_EQ(capeLook.color, 0xD64545FFu) << "a hidden marked look too";
    EXPECT_EQ(shadowLook.color, 0x00000080u);
    // Going back shows that the colour follows the current side and is not set just once.
    unit.SetTeam(UnitTeam::Player);
    EXPECT_EQ(capeLook.color, 0x2F80EDFFu);
}

TEST_F(UnitBody, TheHealthBarFillsWithTheHealthLeftAndShowsOnlyOnceHurt) {
    Open(kSpearman, 1);
    UnitController& enemy = *Side(UnitTeam::Enemy)[0];
    ASSERT_NE(enemy.hpBar, nullptr);
    // A reference, not a copy: the steps below read the bar as it changes. No frame runs after
    // Open in this test, so the bar has to follow inside ApplyDamage, Revive and OverrideStats
    // themselves.
    const UnitHealthBarComponent& bar = *enemy.hpBar;
    engine::GameObject* root = enemy.gameObject().Find(bar.cotent);
    engine::GameObject* fill = enemy.gameObject().Find(bar.barT);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(fill, nullptr);
    const float full = enemy.StartingStats().health;
    ASSERT_GT(full, 0.f);
    struct Step {
        const char* what;
        float damage;
        float share;
        bool shown;
    };
    // The damages add up on one unit. With a health of 40 the steps leave 40, then 30 (share
    // 0.75), then 0 (share 0).
    for (const Step s : {Step{"untouched", 0.f, 1.f, false}, Step{"a quarter off", 0.25f, 0.75f, true},
                         Step{"down to exactly nothing, still alive", 0.75f, 0.f, true}}) {
        SCOPED_TRACE(s.what);
        if (s.damage > 0.f) enemy.ApplyDamage(full * s.damage);
        EXPECT_NEAR(bar.Share(), s.share, 1e-5f);
        // The fill shows the share as its horizontal scale, so 0.75 of the health is a scale of
        // 0.75.
        EXPECT_NEAR(fill->transform().localScale.x, s.share, 1e-5f);
        EXPECT_EQ(bar.Visible(), s.shown);
        EXPECT_EQ(root->ActiveSelf(), s.shown);
    }
    // A health of exactly 0 still counts as alive, although the bar is empty.
    EXPECT_TRUE(enemy.IsAlive());
    enemy.Revive();
    EXPECT_FALSE(root->ActiveSelf()) << "whole again";
    EXPECT_FLOAT_EQ(fill->transform().localScale.x, 1.f);
    // Hurt the unit first so that the bar is showing; otherwise the hidden check after the new
    // stats would pass without proving anything.
    enemy.ApplyDamage(full * 0.5f);
    // The copy carries the halved health. Only the health is replaced, with twice the full value,
    // and that new value has to become the full mark of the bar.
    UnitStats stronger = enemy.Stats();
    stronger.health = full * 2.f;
    enemy.OverrideStats(stronger);
    EXPECT_FALSE(root->ActiveSelf()) << "new stats start whole";
}

TEST_F(UnitBody, TheHitLandsAtTheAttackClipsHitEventThroughTheHandlerOnly) {
    Open(kSpearman, 2);
    Arena().SpawnPlayerUnit({-16.f, 0.f, 0.f});
    auto players = Side(UnitTeam::Player);
    // The loop below takes players[0] and players[1], so a shorter list must stop the test here.
    ASSERT_EQ(players.size(), 2u);
    UnitController& enemy = *Side(UnitTeam::Enemy)[0];
    struct Case {
        const char* what;
        bool handler;
        int hits;
    };
    const Case cases[] = {{"with its handler", true, 1}, {"with the handler switched off", false, 0}};
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        UnitController& striker = *players[i];
        striker.refreshRate = 1e6f;  // no decision replaces the clip
        striker.target = &enemy;
        // The clip still plays and ends when the handler is off; only the step from the hit event
        // to the damage is missing.
        striker.gameObject().GetComponent<AttackEventHandlerComponent>()->SetEnabled(c.handler);
        // Read anew in each pass, because the second one starts with the health the first left.
        const float before = enemy.Stats().health;
        bool ended = false;
        // The callback writes to a local of this pass, so the frames run below must cover the
        // whole clip before the pass ends.
        striker.anim->Play(striker.attack, [&] { ended = true; });
        EXPECT_EQ(striker.anim->currentState.name, "attack");
        // One frame short of the hit. A hitTime of 0.5 s gives 30 - 1 = 29 frames.
        const int beforeHit = static_cast<int>(striker.attack.hitTime * 60.f) - 1;
        game.Frames(beforeHit);
        EXPECT_FLOAT_EQ(enemy.Stats().health, before) << "nothing before the hit moment";
        // Runs on to two frames past the end of the clip, less the frames already run. For a
        // length of 1 s and 29 frames done that is 60 + 2 - 29 = 33.
        game.Frames(static_cast<int>(striker.attack.length * 60.f) + 2 - beforeHit);
        EXPECT_TRUE(ended);
        // One hit takes the striker's damage exactly once; with no handler the factor is 0 and the
        // health must be unchanged.
        EXPECT_FLOAT_EQ(enemy.Stats().health, before - static_cast<float>(c.hits) * striker.Stats().damage);
    }
}

TEST_F(UnitBody, ABodyPutTogetherWithoutPlayerOrHandlerStillStrikes) {
    Open(kSpearman, 1);
    UnitController& enemy = *Side(UnitTeam::Enemy)[0];
    engine::GameObject& body = game.Engine().CreateObject("Bare", &Arena().gameObject());
    auto& bare = body.AddComponent<UnitController>();
    body.AddComponent<BaseAttackComponent>();
    // Set before OnSpawn, which gets no unit record here; the 3 must survive the spawn, as the
    // last check of the test counts on it.
    bare.stats.damage = 3.f;
    // Spawning is the step that fills the gaps: the player and the handler checked next were not
    // added by this test.
    bare.OnSpawn(nullptr, UnitTeam::Player);
    ASSERT_NE(bare.anim, nullptr);
    const auto* handler = body.GetComponent<AttackEventHandlerComponent>();
    ASSERT_NE(handler, nullptr);
    // The handler must point back to this controller, since it passes the clip's hit event on to
    // it.
    EXPECT_EQ(handler->unitController, &bare);
    bare.refreshRate = 1e6f;
    bare.target = &enemy;
    const float before = enemy.Stats().health;
    bare.anim->Play(bare.attack, [&bare] { bare.isAttacking = false; });
    game.Frames(static_cast<int>(bare.attack.length * 60.f) + 2);
    EXPECT_FLOAT_EQ(enemy.Stats().health, before - 3.f);
}

TEST_F(UnitBody, HitsAndDeathsLeaveTheirEffectsAndTheHitItsSound) {
    Open(kSpearman, 1);
    auto enemies = Side(UnitTeam::Enemy);
    ASSERT_GE(enemies.size(), 2u);
    UnitController& enemy = *enemies[0];
    // Counts over the recorded clips, so the test compares with the number before its own hit. The
    // list is kept in a local so that begin and end belong to the same vector.
    const auto played = [] {
        const auto clips = Audio().PlayedClips();
        return std::count(clips.begin(), clips.end(), "audio/impact.wav");
    };
    const auto soundsBefore = played();
    enemy.ApplyDamage(1.f);
    EXPECT_EQ(Effects(enemy.fxHit), 1);
    EXPECT_EQ(played(), soundsBefore + 1);
    engine::GameObject* spark = nullptr;
    for (const auto& child : Arena().gameObject().Children())
        if (child->Name() == enemy.fxHit) spark = child.get();
    ASSERT_NE(spark, nullptr);
    const auto* look = spark->GetComponent<engine::SpriteRenderer>();
    // Alpha is the lowest byte of the colour.
    const uint32_t authoredAlpha = look->color & 0xFFu;
    const float authoredSize = spark->transform().localScale.x;
    // Short enough that the effect is still there. After the 60 frames further down it has been
    // removed, and spark and look must not be used any more.
    game.Frames(5);
    EXPECT_LT(look->color & 0xFFu, authoredAlpha) << "it fades";
    EXPECT_GT(spark->transform().localScale.x, authoredSize) << "and grows";
    game.Frames(60);
    EXPECT_EQ(Effects(enemy.fxHit), 0) << "an effect goes by itself";
    // Copied while the enemy lives: the frame after the deadly hit takes the body away, and its
    // fields with it.
    const std::string fxDead = enemy.fxDead;
    enemy.ApplyDamage(1e6f);
    game.Frames(1);
    EXPECT_EQ(Effects(fxDead), 1) << "it outlives the body";
    EXPECT_EQ(Side(UnitTeam::Enemy).size(), enemies.size() - 1);
}

TEST_F(UnitBody, AShotFliesAboveTheStraightLineAndLeavesItsImpactWhereItLands) {
    Open(kArcher, 1);
    UnitController& enemy = *Side(UnitTeam::Enemy)[0];
    auto tmpl = game.Engine().LoadTemplate("Arrow");
    ASSERT_TRUE(tmpl.has_value());
    engine::GameObject& shot = game.Engine().Instantiate(*tmpl, &Arena().gameObject());
    // Eight units to the side and one up, so that the flight has a length to arc over.
    const engine::Vec3 from = enemy.Position() + engine::Vec3{-8.f, 1.f, 0.f};
    shot.transform().SetPosition(from);
    // The shot is gone once it has landed: held by a reference that knows.
    engine::Ref<ProjectileComponent> projectile(shot.GetComponent<ProjectileComponent>());
    const float health = enemy.Stats().health;
    // The team passed is the one the shot hurts, as the enemy's loss of 4 below shows.
    projectile->Lanunch(enemy.Position(), 4.f, UnitTeam::Enemy);
    float highest = 0.f;
    // Stops when the shot is gone or no longer in flight, and after 120 frames, two seconds, at
    // the latest.
    for (int i = 0; i < 120 && projectile.Get() && projectile->initialized; ++i) {
        const float t = projectile->Progress();
        // Height of the straight line at the same progress. The start is 1 above the target, so
        // halfway the line is 0.5 above it, and only what the shot has beyond that counts as arc.
        const float line = from.y + (enemy.Position().y - from.y) * t;
        highest = std::max(highest, projectile->Position().y - line);
        game.Frames(1);
    }
    // One more frame lets the removal of a landed shot go through before the reference is asked.
    game.Frames(1);
    EXPECT_EQ(projectile.Get(), nullptr) << "landed and removed";
    EXPECT_GT(highest, 1.f) << "an arc, not a straight line";
    EXPECT_FLOAT_EQ(enemy.Stats().health, health - 4.f);
    EXPECT_EQ(Effects("FxImpact"), 1);
}

TEST_F(UnitBody, AnArcCurveRunsStraightBetweenItsKeysAndRefusesBrokenOnes) {
    ArcCurve curve;
    engine::FieldReader reader("test", engine::FieldReader::Lists::Replace);
    // The keys are out of order on purpose: Evaluate needs them by time, so reading has to sort
    // them.
    curve.ReadJson(reader, nlohmann::json::parse("[[1, 0], [0, 0], [0.5, 2]]"));
    struct Case {
        float t, height;
    };
    // Between two keys the height is in proportion: 0.25 is halfway from (0, 0) to (0.5, 2), so 1.
    // Before the first and after the last key the end height holds, as -1 and 3 show.
    for (const Case c : {Case{-1.f, 0.f}, Case{0.f, 0.f}, Case{0.25f, 1.f}, Case{0.5f, 2.f}, Case{0.75f, 1.f},
                         Case{1.f, 0.f}, Case{3.f, 0.f}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.height) << c.t;
    // In turn: a single key, no list at all, a key without its height, a height that is no number.
    // Each is valid JSON, so parsing passes and the refusal has to come from Load.
    for (const char* broken : {"[[0, 0]]", "3", "[[0, 0], [1]]", "[[0, 0], [1, \"high\"]]"}) {
        ProjectileComponent shot;
        nlohmann::json fields = {{"arcCurve", nlohmann::json::parse(broken)}};
        EXPECT_THROW(shot.Load(fields), engine::FieldError) << broken;
    }
}

TEST_F(UnitBody, EveryShippedSquadStandsInsideTheEnemySpawnBorder) {
    Open(kSpearman, 1);
    engine::GameObject* side = Arena().gameObject().Find(Arena().enemySpawnArea);
    ASSERT_NE(side, nullptr);
    const auto* border = side->GetComponent<ArenaEnemySpawnBorder>();
    ASSERT_NE(border, nullptr);
    const auto outline = border->Outline();
    // Corners 0 and 2 lie opposite each other, 0 being the lower in both x and z. A border turned
    // inside out or of no width fails here.
    EXPECT_LT(outline[0].x, outline[2].x);
    EXPECT_LT(outline[0].z, outline[2].z);
    const auto* config = ArenaComponent::Scenarios();
    ASSERT_NE(config, nullptr);
    std::vector<const BattleScenario*> all;
    // Pointers into the config's own lists, fixed and random, so that one loop covers both without
    // copying.
    for (const auto& s : config->scenarios) all.push_back(&s);
    for (const auto& s : config->rndScenarios) all.push_back(&s);
    for (const BattleScenario* scenario : all) {
        auto tmpl = game.Engine().LoadTemplate(scenario->enemySquad);
        ASSERT_TRUE(tmpl.has_value()) << scenario->enemySquad;
        engine::GameObject& squad = game.Engine().Instantiate(*tmpl, side);
        // The squad is placed on the middle object of its side before its bodies are measured,
        // because Contains is asked about their final positions.
        squad.transform().SetPosition(side->transform().Position());
        std::vector<UnitController*> bodies;
        squad.GetComponentsInChildren(bodies, true);
        for (const auto* body : bodies) EXPECT_TRUE(border->Contains(body->Position())) << scenario->enemySquad;
        game.Engine().Destroy(squad);
    }
}

}  // namespace archipel::unit_body_test
