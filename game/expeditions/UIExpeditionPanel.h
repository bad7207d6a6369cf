#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ui/UIWindow.h"

namespace archipel {

class Expedition;
class UIDockComponent;
class UIExpeditionList;
class UIShipList;
class UIShipOnExpeditionList;

// The expedition panel: the dock widget, the list of expeditions that can be started with the
// reset area, and the list of ships that are out with their skips and claims.
//
// Buttons (argument words in brackets): "Select" (EXPEDITION: opens the ship choice),
// "SkipPremium" (EXPEDITION), "SkipAd" (EXPEDITION), "Claim" (EXPEDITION), "Reset". EXPEDITION is
// an id or content name. Each presses the button of the expedition's row.
//
// Parts (children, made when the scene has none): "Dock", "ExpeditionList", "OnExpeditionList".
class UIExpeditionPanel : public engine::ComponentOf<UIExpeditionPanel, UIWindow> {
public:
    engine::Ref<UIExpeditionList> expeditionList;
    engine::Ref<UIShipOnExpeditionList> onExpeditionList;
    engine::Ref<UIDockComponent> dock;

    UIExpeditionPanel();

    UIExpeditionList* ExpeditionList() const { return expeditionList.Get(); }
    UIShipOnExpeditionList* OnExpeditionList() const { return onExpeditionList.Get(); }
    UIDockComponent* Dock() const { return dock.Get(); }

    // What the menu button's badge shows: a check mark when something waits to be claimed,
    // otherwise the number of expeditions a ship in port could start now.
    struct Indicator {
        bool checkmark = false;
        int32_t count = 0;
    };
    static Indicator MenuIndicator();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void EnsureParts();
    static Expedition& Resolve(const std::vector<std::string>& args, const char* usage);
    bool partsMade_ = false;
};

// The ship choice for the selected expedition: the ship list, quickest first, with each ship's
// speed, crew and the voyage's time. Button "Choose" (SHIP: id or content name) presses the
// select button of the ship's row.
//
// Parts: "ShipList".
class UIShipListPopup : public engine::ComponentOf<UIShipListPopup, UIWindow> {
public:
    engine::Ref<UIShipList> shipList;

    UIShipListPopup();

    UIShipList* ShipList() const { return shipList.Get(); }

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void EnsureParts();
};

}  // namespace archipel
