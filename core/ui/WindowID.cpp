/*
 * Translates window ids between numbers, names and titles a player can read. One table of names,
 * indexed by number, serves the lookups in both directions, so a new id needs an enumerator, a
 * name at the same position and a higher count together. Lookup from typed text is lenient and
 * answers with nothing on failure, while reading authored JSON is strict and throws. The file also
 * registers, while statics are initialised, how an id is shown in the event journal.
 */
#include "core/ui/WindowID.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app/Event.h"
#include "engine/Engine.h"
#include "engine/Text.h"

namespace archipel {

namespace {

// Windows appear in the event journal by name.
[[maybe_unused]] const bool windowIdsInJournal = [] {
    // The constant exists only so that its initialiser runs and installs the describer. Its value
    // is not read here.
    EventArgDescriber<WindowID>::describe = [](const WindowID& id) {
        return nlohmann::json(WindowIDText(id));
    };
    return true;
}();

// Indexed by number; the enumeration is dense from 0 to 75.
constexpr std::array<std::string_view, kWindowIDCount> kNames = {
    "None",
    "StorageWidget",
    "ShopPanel",
    "Expeditions",
    "PortPanel",
    "Quests",
    "SoftCurrencyTopWidget",
    "MiniGameMonsterFightPopup",
    "HardCurrencyTopWidget",
    "AdBonusReward",
    "RewardPopup",
    "AchievementsPopup",
    "OptionBtn",
    "MiniGameButtonMonsterFight",
    "StackPopup",
    "MenuUpgrades",
    "MenuQuests",
    "MenuShop",
    "SpecialOfferPopup",
    "ResearchTreePanel",
    "BuildingUpgrade",
    "MenuResearchTreePanel",
    "DoubleProfits",
    "ResearchTreePopup",
    "ChestPopup",
    "AdInfoPopup",
    "PlayerAvatarWidget",
    "OfflineIncomePopup",
    "NoCurrency",
    "MenuAchievements",
    "Settings",
    "ComingSoon",
    "OfflineIncomeStorage",
    "NPCRewardPopup",
    "MenuCommunity",
    "CommunityPopup",
    "UIWorkerPopup",
    "StackUpgradePopup",
    "UIPayPopup",
    "MiniGameButtonFishing",
    "WorkerMergePopup",
    "ShipListPopup",
    "MenuExpeditions",
    "ResearchPanel",
    "MenuResearchPanel",
    "FishCollectionSelectPopup",
    "PlayerProfilePopup",
    "MenuLeaderboards",
    "MiniGameButtonPuzzle",
    "RateUsPopup",
    "BuildingSelectionPopup",
    "WorldmapContainer",
    "BottomMenuCollection",
    "LeftMenuCollection",
    "RightMenuCollection",
    "TopMenuCollection",
    "TopCurrencyCollection",
    "menu_btn_WorldMap",
    "NewBuildingInfoPopup",
    "BuildingUpgradedPopup",
    "NotEnoughPopup",
    "SpecialOffersHUDWidget",
    "BuildingPopup",
    "WorkerHirePopup",
    "ConfirmPopup",
    "MenuStack",
    "BuildingSelectionMenu",
    "BuildingSelectionUpgradesMenu",
    "LanguagePopup",
    "ArenaContainer",
    "ArenaUnitsWidget",
    "BarrackPopup",
    "ArenaWinPopup",
    "ArenaLosePopup",
    "MainContainer",
    "UIMissingUnits",
};

// Works at compile time and relies on the numbers having no gaps, because each index is cast
// straight to an id.
constexpr std::array<WindowID, kWindowIDCount> MakeAll() {
    std::array<WindowID, kWindowIDCount> all{};
    for (int32_t i = 0; i < kWindowIDCount; ++i) all[static_cast<size_t>(i)] = static_cast<WindowID>(i);
    return all;
}
constexpr std::array<WindowID, kWindowIDCount> kAll = MakeAll();

// Takes 64 bits so that a number is checked before it is narrowed. Cut to 32 bits first,
// 4294967298 would pass as 2.
bool Known(int64_t number) {
    return number >= 0 && number < kWindowIDCount;
}

}  // namespace

std::span<const WindowID> AllWindowIDs() {
    return kAll;
}

// The range check must come before the table access, since an enum variable can hold a number
// without an enumerator.
std::string_view WindowIDName(WindowID id) {
    const auto number = static_cast<int64_t>(id);
    return Known(number) ? kNames[static_cast<size_t>(number)] : std::string_view{};
}

std::string WindowIDText(WindowID id) {
    auto name = WindowIDName(id);
    return name.empty() ? std::to_string(static_cast<int32_t>(id)) : std::string(name);
}

// Splits the name into words, then strips words from both ends. "UIPayPopup" splits into UI, Pay
// and Popup and ends as "Pay". "SpecialOffersHUDWidget" loses Widget, then HUD, and gives "Special
// Offers". At least one word is kept, and a number without a name comes out as its digits.
std::string WindowIDTitle(WindowID id) {
    const std::string name = WindowIDText(id);
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        // A moved-from string has no guaranteed content, so it is cleared before the next word is
        // collected.
        word.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '_') {
            flush();
            continue;
        }
        // The casts to unsigned char matter because the character functions are undefined for
        // negative values other than EOF.
        const bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        // "ShopPanel" -> Shop|Panel, "HUDWidget" -> HUD|Widget.
        if (std::isupper(c) && (prevLower || (prevUpper && nextLower))) flush();
        word += static_cast<char>(c);
    }
    flush();
    // The two lists are separate because position matters: "menu" is dropped only in front, so
    // "BuildingSelectionMenu" keeps its last word.
    static constexpr std::string_view kLeading[] = {"menu", "btn", "ui"};
    static constexpr std::string_view kTrailing[] = {"panel",  "popup", "container", "widget",
                                                     "button", "btn",   "hud",       "collection"};
    auto among = [](const std::string& w, auto& list) {
        for (auto k : list)
            if (engine::EqualsIgnoreCase(w, k)) return true;
        return false;
    };
    while (words.size() > 1 && among(words.front(), kLeading)) words.erase(words.begin());
    while (words.size() > 1 && among(words.back(), kTrailing)) words.pop_back();
    std::string out;
    for (auto& w : words) {
        w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        out += (out.empty() ? "" : " ") + w;
    }
    return out;
}

// The exact pass runs over the whole table before letter case is ignored, so an exact match wins
// wherever it stands.
std::optional<WindowID> WindowIDFromName(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == text) return kAll[i];
    for (size_t i = 0; i < kNames.size(); ++i)
        if (engine::EqualsIgnoreCase(kNames[i], text)) return kAll[i];
    int32_t number = -1;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    // The number must use up the whole text and name a window, so "2x" and "76" both give nothing.
    if (ec == std::errc() && ptr == end && Known(number)) return static_cast<WindowID>(number);
    return std::nullopt;
}

// Names must match exactly here, and a number in quotes such as "2" is refused, as is a fraction
// such as 2.0, which JSON holds as a floating-point value.
WindowID ReadWindowID(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (!Known(number)) throw engine::ContentError("no window has the id " + std::to_string(number));
        return static_cast<WindowID>(number);
    }
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        for (size_t i = 0; i < kNames.size(); ++i)
            if (kNames[i] == text) return kAll[i];
        throw engine::ContentError("no window is named '" + text + "'");
    }
    throw engine::ContentError("expected a window id (its number or its name)");
}

// Order and duplicates are kept. The first bad entry ends the reading, and its error is thrown
// again with its zero-based position in front, so the author can find it in a long list.
std::vector<WindowID> ReadWindowIDs(const nlohmann::json& value) {
    if (!value.is_array()) throw engine::ContentError("expected an array of window ids");
    std::vector<WindowID> ids;
    ids.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        try {
            ids.push_back(ReadWindowID(value[i]));
        } catch (const engine::ContentError& e) {
            throw engine::ContentError("entry " + std::to_string(i) + ": " + e.what());
        }
    }
    return ids;
}

}  // namespace archipel
