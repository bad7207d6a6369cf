/*
 * Describes the running game as one JSON document: time and clock, the object trees of the scenes,
 * tweens, routines, timers and windows. The world function fills the top level and hands each live
 * root object to a recursive helper. Keys keep their insertion order, so moving a line here
 * changes the text, and with it a hash made from that text.
 */
#include "apps/archipel/console/WorldState.h"

#include "core/app/App.h"
#include "core/timers/TimersManager.h"
#include "core/ui/WindowManager.h"
#include "engine/RoutineScheduler.h"
#include "engine/TweenEngine.h"

namespace archipel {

namespace {

using Json = nlohmann::ordered_json;

Json Triple(const engine::Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// Calls itself for the children, so the output nests as the objects do. Empty tags, layers,
// component lists and child lists leave their key out.
Json DescribeObject(const engine::GameObject& object) {
    Json out{{"name", object.Name()}};
    if (!object.tag.empty()) out["tag"] = object.tag;
    if (!object.layer.empty()) out["layer"] = object.layer;
    out["active"] = object.ActiveSelf();
    out["position"] = Triple(object.transform().localPosition);
    out["scale"] = Triple(object.transform().localScale);
    auto components = Json::array();
    for (const auto& component : object.Components()) {
        if (!component) continue;
        // A disabled component stays in the list with a suffix, so switching one off changes the
        // description.
        components.push_back(component->enabled() ? component->TypeName() : component->TypeName() + " (off)");
    }
    if (!components.empty()) out["components"] = std::move(components);
    auto children = Json::array();
    // A destroyed child is left out together with everything below it.
    for (const auto& child : object.Children())
        if (child && !child->IsDestroyed()) children.push_back(DescribeObject(*child));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

}  // namespace

nlohmann::ordered_json DescribeWorld(engine::Engine& engine) {
    const auto& time = engine.Time();
    Json out{{"frame", time.frameCount},
             {"time", time.time},
             {"realTime", time.realTime},
             {"timeScale", time.timeScale},
             {"paused", time.paused},
             {"quit", engine.HasQuit()},
             {"clock", {{"unix", engine.Clock().UnixNow()}, {"utcOffset", engine.Clock().UtcOffset()}}}};
    auto scenes = Json::array();
    for (const auto* scene : engine.Scenes()) {
        auto roots = Json::array();
        for (const auto& root : scene->Roots())
            if (root && !root->IsDestroyed()) roots.push_back(DescribeObject(*root));
        scenes.push_back(Json{{"name", scene->Name()}, {"objects", std::move(roots)}});
    }
    out["scenes"] = std::move(scenes);
    out["tweens"] = engine.Tweens().Describe();
    // Only the number of routines goes in, not which ones they are.
    out["routines"] = engine.Routines().Count();
    auto timers = Json::array();
    if (App::Timers) {
        for (const auto& [id, timer] : App::Timers->data)
            timers.push_back(Json{{"id", id},
                                  {"start", timer.timestampStart},
                                  {"end", timer.timestampEnd},
                                  {"total", timer.totalDurationInSeconds},
                                  {"repeat", timer.repeat},
                                  {"nextUpdate", timer.nextUpdateInSeconds}});
        // Timers still waiting to be added are listed too, marked "adding" and with fewer fields
        // than the running ones.
        for (const auto& timer : App::Timers->timersToAdd)
            timers.push_back(Json{{"id", timer.id}, {"end", timer.timestampEnd}, {"adding", true}});
    }
    out["timers"] = std::move(timers);
    // Without a window manager the key is absent, not empty.
    if (auto* windows = WindowManager::Instance()) out["windows"] = windows->Describe();
    return out;
}

}  // namespace archipel
