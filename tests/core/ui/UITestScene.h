/*
 * Describes interface scenes as JSON, loads them into a test engine and records the window events.
 * The builder functions nest: Window makes an object, With and WithChild extend a copy of it, and
 * CanvasScene puts the results under a canvas with its manager. The fixture registers the UI
 * components, Build loads such a scene and returns its manager, and Frames moves time on in fixed
 * steps. The event log subscribes when the fixture is constructed, before a scene is loaded.
 */
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/app/Events.h"
#include "core/ui/UIComponents.h"
#include "core/ui/UIWindow.h"
#include "core/ui/WindowID.h"
#include "core/ui/WindowManager.h"
#include "engine/Engine.h"
#include "tests/support/TestHost.h"

namespace archipel::uitest {

using nlohmann::json;

// One window object of a test scene: a UIWindow (or `component`) with the id of its name.
inline json Window(const std::string& name, const std::string& windowType, json fields = json::object(),
                   bool active = false, const std::string& component = "UIWindow") {
    // The fields go in first, so type, windowType and id win over the same keys in them. Callers
    // may pass {}, which is a null value; assigning the first key turns it into an object.
    json window = fields;
    window["type"] = component;
    window["windowType"] = windowType;
    window["id"] = name;
    // The components are an explicit array even with one entry, because With() appends to it.
    return {{"name", name}, {"active", active}, {"components", json::array({window})}};
}

// Adds a component (or child objects) to a window object built by Window().
inline json With(json object, json component) {
    object["components"].push_back(std::move(component));
    return object;
}
inline json WithChild(json object, json child) {
    // An object from Window() has no children key; indexing creates a null value and push_back
    // turns that into an array.
    object["children"].push_back(std::move(child));
    return object;
}
// The default 0.25 s comes to four of the fixture's 1/16 s frames in each direction.
inline json ScaleTween(double durationIn = 0.25, double durationOut = 0.25, bool autoCache = false) {
    return {{"type", "WindowScaleTween"}, {"durationIn", durationIn}, {"durationOut", durationOut},
            {"autoCache", autoCache},     {"easeIn", "OutBack"},      {"easeOut", "InBack"}};
}

// The whole interface scene: a canvas with its manager, the dimming background and the windows.
inline json CanvasScene(const json& windows) {
    // The windows follow the manager and the background as children, in the order given.
    json children = json::array();
    children.push_back({{"name", "WindowManager"},
                        {"components",
                         {{{"type", "WindowManager"},
                           {"parent", "Canvas"},
                           {"canvasGroup", "Canvas"},
                           {"mainCanvas", "Canvas"},
                           {"popupBG", "Canvas/PopupBG"}}}}});
    children.push_back({{"name", "PopupBG"}, {"active", false}, {"components", {{{"type", "Button"}}}}});
    for (const auto& w : windows) children.push_back(w);
    return {{"objects",
             {{{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}, {{"type", "CanvasGroup"}}}},
               {"children", children}}}}};
}

// Writes the window events as "open:ShopPanel", "closed:ShopPanel", "changed:ShopPanel".
class WindowEventLog {
public:
    // The callbacks hold this, so the log has to stay where it was constructed.
    WindowEventLog() {
        subs_.Add(Events::OnWindowOpen, [this](WindowID id) { Add("open", id); });
        subs_.Add(Events::OnWindowClosed, [this](WindowID id) { Add("closed", id); });
        subs_.Add(Events::OnWindowChanged, [this](WindowID id) { Add("changed", id); });
    }
    // Hands over the lines and leaves the log empty, so the next call returns just what came
    // after.
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
    }

private:
    void Add(const char* what, WindowID id) {
        lines_.push_back(fmt::format("{}:{}", what, WindowIDText(id)));
    }
    // Declared before subs_, so the subscriptions are destroyed while the lines they write to
    // still exist.
    std::vector<std::string> lines_;
    Subscriptions subs_;
};

class UISceneTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 16;  // exact in binary, so 0.25 s is exactly four frames

    // The scene JSON names components by type, so the types are registered before Build() can run.
    UISceneTest() { RegisterUIComponents(engine.Factory()); }

    WindowManager& Build(const json& windows) {
        auto error = engine.LoadSceneFromDocument("UI", CanvasScene(windows), "test scene");
        EXPECT_FALSE(error.has_value()) << *error;
        auto* manager = WindowManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Step(kFrame);
    }
    UIWindow& W(WindowID id) {
        auto* window = WindowManager::Instance()->Get(id);
        EXPECT_NE(window, nullptr) << WindowIDText(id);
        return *window;
    }
    bool Active(WindowID id) { return W(id).gameObject().ActiveSelf(); }
    std::vector<WindowID> Opened() { return WindowManager::Instance()->GetOpenedWindows(); }
    // The names of the drawn objects, back to front.
    std::vector<std::string> DrawOrder() {
        std::vector<std::string> names;
        for (auto* o : WindowManager::Instance()->DrawingOrder()) names.push_back(o->Name());
        return names;
    }

    // Declared before events, so the log is destroyed first and the engine outlives it.
    engine::Engine engine{testing::EngineOptionsForTest()};
    WindowEventLog events;
};

}  // namespace archipel::uitest
