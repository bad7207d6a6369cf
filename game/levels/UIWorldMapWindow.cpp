/*
 * Shows the places of the world map and keeps the map's scene loaded while the window is enabled.
 * OnEnable loads the scene, which brings in the WorldMapLevelSlot objects; Display and
 * DescribeContent list them, and "Open" passes its argument through Resolve to click one. Nothing
 * about the slots is cached: each of these steps asks for the current list again.
 */
#include "game/levels/UIWorldMapWindow.h"

#include <stdexcept>

#include "core/app/App.h"
#include "core/app/GM.h"
#include "core/app/Log.h"
#include "core/common/CommandArgs.h"
#include "core/configs/LevelTemplate.h"
#include "core/language/Lang.h"
#include "core/save/Player.h"
#include "engine/Engine.h"
#include "game/levels/WorldMapLevelSlot.h"

namespace archipel {

UIWorldMapWindow::UIWorldMapWindow() {
    AddButton(
        "Open", [this](const std::vector<std::string>& args) { Resolve(args).OnClick(); }, "Fight");
}

// Empty when there is no game manager, no player or no level template for the map, and OnEnable
// then loads nothing.
std::string UIWorldMapWindow::MapScene() {
    auto* gm = GM::Instance();
    if (!gm || !App::Player) return {};
    const auto* level = App::Player->levels.GetLevelTemplate(gm->levelMap);
    return level ? level->sceneReference : std::string();
}

void UIWorldMapWindow::OnEnable() {
    UIWindow::OnEnable();
    const std::string scene = MapScene();
    // A scene that is already loaded belongs to someone else: loadedScene_ stays empty, so
    // OnDisable leaves that scene alone.
    if (scene.empty() || engine().GetScene(scene)) return;
    if (auto error = engine().LoadScene(scene)) {
        Log::Err("[UIWorldMapWindow] " + *error);
        return;
    }
    // Set only after a successful load, which marks the scene as this window's to unload.
    loadedScene_ = scene;
}

void UIWorldMapWindow::OnDisable() {
    // The scene may have been unloaded by other code in the meantime, so it is looked up first.
    if (!loadedScene_.empty() && engine().GetScene(loadedScene_)) engine().UnloadScene(loadedScene_);
    loadedScene_.clear();
    UIWindow::OnDisable();
}

WorldMapLevelSlot& UIWorldMapWindow::Resolve(const std::vector<std::string>& args) const {
    if (args.size() != 1) throw std::runtime_error("usage: Open PLACE");
    const auto slots = WorldMapLevelSlot::All();
    // Titles and object names are tried before positions, so a place titled "2" wins over the one
    // at position 2. Among equal names the first slot wins.
    for (auto* slot : slots)
        if (slot->title == args[0] || slot->gameObject().Name() == args[0]) return *slot;
    const auto index = CommandArgs::Integer(args[0], "PLACE", 0);
    if (index >= static_cast<int64_t>(slots.size()))
        throw std::runtime_error("the map has no place " + args[0]);
    return *slots[static_cast<size_t>(index)];
}

void UIWorldMapWindow::DescribeContent(nlohmann::ordered_json& out) const {
    out["scene"] = loadedScene_;
    auto list = nlohmann::ordered_json::array();
    for (auto* slot : WorldMapLevelSlot::All())
        list.push_back({{"object", slot->gameObject().Name()},
                        {"title", slot->title},
                        {"levelTplID", slot->levelTplID},
                        {"unlocked", slot->IsUnlocked()}});
    out["slots"] = std::move(list);
}

WindowDisplay UIWorldMapWindow::Display() const {
    WindowDisplay display;
    display.closable = FindButton("Close") != nullptr;
    display.title = Lang::GetText("World Map");
    display.text = Lang::GetText("Pick a place to send your army to battle.");
    auto& section = display.Section(Lang::GetText("Places"));
    int index = 0;
    for (auto* slot : WorldMapLevelSlot::All()) {
        DisplayRow row;
        row.key = slot->gameObject().Name();
        const bool unlocked = slot->IsUnlocked();
        row.picture = unlocked ? "map_place" : "map_place_locked";
        row.label = Lang::GetText(slot->title);
        row.value = Lang::GetText(unlocked ? "Discovered" : "Undiscovered");
        row.detail = Lang::GetText("Fight the island's defenders in the arena");
        DisplayButton open = DisplayButtonOf("Open");
        // Counts from 0 in the order of All(), the same order Resolve indexes.
        open.args = {std::to_string(index++)};
        row.buttons.push_back(std::move(open));
        section.rows.push_back(std::move(row));
    }
    // Gives the section a row to show even when no slot is loaded.
    if (section.rows.empty()) {
        DisplayRow none;
        none.key = "none";
        none.label = Lang::GetText("The map shows no place yet");
        section.rows.push_back(std::move(none));
    }
    return display;
}

}  // namespace archipel
