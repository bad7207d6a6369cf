#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/common/WindowIDDeclaration.h"

namespace archipel {

namespace engine {
class FieldReader;
}

// The id of each window. The numbers are stable: scenes and configurations store them by number.
enum class WindowID : int32_t {
    None = 0,
    StorageWidget = 1,
    ShopPanel = 2,
    Expeditions = 3,
    PortPanel = 4,
    Quests = 5,
    SoftCurrencyTopWidget = 6,
    MiniGameMonsterFightPopup = 7,
    HardCurrencyTopWidget = 8,
    AdBonusReward = 9,
    RewardPopup = 10,
    AchievementsPopup = 11,
    OptionBtn = 12,
    MiniGameButtonMonsterFight = 13,
    StackPopup = 14,
    MenuUpgrades = 15,
    MenuQuests = 16,
    MenuShop = 17,
    SpecialOfferPopup = 18,
    ResearchTreePanel = 19,
    BuildingUpgrade = 20,
    MenuResearchTreePanel = 21,
    DoubleProfits = 22,
    ResearchTreePopup = 23,
    ChestPopup = 24,
    AdInfoPopup = 25,
    PlayerAvatarWidget = 26,
    OfflineIncomePopup = 27,
    NoCurrency = 28,
    MenuAchievements = 29,
    Settings = 30,
    ComingSoon = 31,
    OfflineIncomeStorage = 32,
    NPCRewardPopup = 33,
    MenuCommunity = 34,
    CommunityPopup = 35,
    UIWorkerPopup = 36,
    StackUpgradePopup = 37,
    UIPayPopup = 38,
    MiniGameButtonFishing = 39,
    WorkerMergePopup = 40,
    ShipListPopup = 41,
    MenuExpeditions = 42,
    ResearchPanel = 43,
    MenuResearchPanel = 44,
    FishCollectionSelectPopup = 45,
    PlayerProfilePopup = 46,
    MenuLeaderboards = 47,
    MiniGameButtonPuzzle = 48,
    RateUsPopup = 49,
    BuildingSelectionPopup = 50,
    WorldmapContainer = 51,
    BottomMenuCollection = 52,
    LeftMenuCollection = 53,
    RightMenuCollection = 54,
    TopMenuCollection = 55,
    TopCurrencyCollection = 56,
    menu_btn_WorldMap = 57,
    NewBuildingInfoPopup = 58,
    BuildingUpgradedPopup = 59,
    NotEnoughPopup = 60,
    SpecialOffersHUDWidget = 61,
    BuildingPopup = 62,
    WorkerHirePopup = 63,
    ConfirmPopup = 64,
    MenuStack = 65,
    BuildingSelectionMenu = 66,
    BuildingSelectionUpgradesMenu = 67,
    LanguagePopup = 68,
    ArenaContainer = 69,
    ArenaUnitsWidget = 70,
    BarrackPopup = 71,
    ArenaWinPopup = 72,
    ArenaLosePopup = 73,
    MainContainer = 74,
    UIMissingUnits = 75,
};

inline constexpr int32_t kWindowIDCount = 76;

// Every id in number order.
std::span<const WindowID> AllWindowIDs();

// The value's name as written in code ("ShopPanel"); empty for a number that names no window.
std::string_view WindowIDName(WindowID id);

// The name, or the number as text for one that names no window (for messages).
std::string WindowIDText(WindowID id);

// The window's name as words a player reads, without the words that name a kind of window:
// "ShopPanel" -> "Shop", "menu_btn_WorldMap" -> "World Map", "MiniGameMonsterFightPopup" ->
// "Mini Game Monster Fight". Not translated.
std::string WindowIDTitle(WindowID id);

// An id from its name ("ShopPanel"; letter case is ignored when no name matches exactly) or
// from its number as text ("2"). Anything else gives nothing.
std::optional<WindowID> WindowIDFromName(std::string_view text);

// Reads an authored id: its number, or its name. Throws engine::ContentError otherwise.
WindowID ReadWindowID(const nlohmann::json& value);
std::vector<WindowID> ReadWindowIDs(const nlohmann::json& value);
// The same for authored fields (engine/Fields.h).
void ReadField(engine::FieldReader& reader, const nlohmann::json& value, WindowID& out);

}  // namespace archipel
