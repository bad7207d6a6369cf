#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class WorldMapLevelSlot;

// The world map: while it is open the map's scene is loaded beside the island, and its places
// are listed, each with its state; opening one starts an arena battle.
//
// Buttons: "Open" (PLACE: its position in the list, from 0, or its title).
class UIWorldMapWindow : public engine::ComponentOf<UIWorldMapWindow, UIWindow> {
public:
    UIWorldMapWindow();

    // The scene of the world map (the islands configuration's map island); empty without one.
    static std::string MapScene();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    WorldMapLevelSlot& Resolve(const std::vector<std::string>& args) const;
    // The map scene was loaded by this window (and is unloaded when it closes).
    std::string loadedScene_;
};

}  // namespace archipel
