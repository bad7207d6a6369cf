#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "core/ui/UIWindow.h"

namespace archipel {

class Expedition;
class Ship;

// The expedition panel: the dock (free crew, level, experience), the expeditions that can be
// started (shortest first) and the ships that are out with their skip and claim buttons, and the
// paid reset once everything offered is done.
//
// Buttons (argument words in brackets): "Select" (EXPEDITION: opens the ship choice),
// "SkipPremium" (EXPEDITION), "SkipAd" (EXPEDITION), "Claim" (EXPEDITION), "Reset". EXPEDITION is
// an id or content name.
class UIExpeditionPanel : public engine::ComponentOf<UIExpeditionPanel, UIWindow> {
public:
    // The advertisement placement of the skip.
    static constexpr const char* kAdPlacement = "expedition_skip";
    static constexpr const char* kAllShipsOut = "All ships are on expeditions!";

    UIExpeditionPanel();

    // The offered expeditions, shortest base duration first.
    static std::vector<Expedition*> ExpeditionList();
    // "Skip\n<size=50%>({0} min)</size>" with the advertisement's whole minutes.
    static std::string AdSkipText();
    static std::string PremiumSkipText(const Expedition& expedition);
    static std::string ResetText();
    // The reset is offered once nothing offered waits or runs and the initial tutorial is done.
    static bool IsResetOffered();
    // What the menu button's badge shows: a check mark when something waits to be claimed,
    // otherwise the number of expeditions a ship in port could start now.
    struct Indicator {
        bool checkmark = false;
        int32_t count = 0;
    };
    static Indicator MenuIndicator();

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;

private:
    static Expedition& Resolve(const std::vector<std::string>& args, const char* usage);
    void Select(Expedition& expedition);
    void SkipWithAd(Expedition& expedition);
};

// The ship choice for the selected expedition: the ships in port, quickest first, with their
// speed, crew and the voyage's time. Button "Choose" (SHIP: id or content name).
class UIShipListPopup : public engine::ComponentOf<UIShipListPopup, UIWindow> {
public:
    static constexpr const char* kNotEnoughCrew =
        "Not enough crew!.\nLevel up docks by completing expeditions to gain additional crew members";

    UIShipListPopup();

    // The ships in port, by their duration for the selected expedition; none when none is selected.
    static std::vector<Ship*> ShipList();
    // The three lines of a ship's row: speed, crew, time (with the saving when faster).
    static std::vector<std::string> ShipLines(const Ship& ship);

    void DescribeContent(nlohmann::ordered_json& out) const override;
    WindowDisplay Display() const override;
};

}  // namespace archipel
