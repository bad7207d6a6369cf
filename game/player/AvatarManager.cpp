/*
 * Keeps which avatars the player owns and which one is shown. As records are prepared, free and
 * default avatars become owned; afterwards the selection is repaired if its configuration is gone,
 * falling back to a default avatar and then to the first record. Select and Buy change this state
 * later and both raise OnAvatarChanged, but buying an avatar doesn't select it.
 */
#include "game/player/AvatarManager.h"

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/app/Log.h"
#include "core/common/MRnd.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"

namespace archipel {

void AvatarManager::OnDataPrepared(Avatar& avatar) {
    DataHolder::OnDataPrepared(avatar);
    const auto* config = avatar.Config();
    // Only ever sets the flag, so an avatar bought earlier stays owned whatever its configuration
    // says now.
    if (config && (config->isDefault || !config->price)) avatar.isBought = true;
}

// Takes the first default in registry order; 0 stands for no avatar.
uint64_t AvatarManager::FirstDefaultID() const {
    if (auto* registry = MasterConfig::Current())
        for (auto* config : registry->GetAll<AvatarConfig>())
            if (config->isDefault) return config->id;
    return 0;
}

void AvatarManager::OnAllDataPrepared() {
    DataHolder::OnAllDataPrepared();
    // A saved choice the content no longer has falls back like a new player's.
    if (selectedAvatarID != 0 && configs.count(selectedAvatarID) == 0) {
        Log::Wrn(fmt::format("[Avatars] The selected avatar {} is not in the content: the default is shown",
                             selectedAvatarID));
        selectedAvatarID = 0;
    }
    if (selectedAvatarID == 0) selectedAvatarID = FirstDefaultID();
}

void AvatarManager::Initialize() {
    DataHolder::Initialize();
    // Last resort when no configuration is marked default: the first record is shown, without
    // regard to whether it is owned.
    if (selectedAvatarID == 0 && !datas.empty()) selectedAvatarID = datas.begin()->second.templateID;
    if (selectedAvatarID == 0)
        Log::Err("[Avatars] The content has no avatar: the player is shown without one");
}

ActionResult AvatarManager::Select(uint64_t id) {
    if (!GetConfig(id)) return ActionResult::Refused(fmt::format("there is no avatar with id {}", id));
    if (!IsBought(id)) return ActionResult::Refused("the avatar is not owned: buy it first");
    selectedAvatarID = id;
    Events::OnAvatarChanged.Raise();
    return ActionResult::Done();
}

ActionResult AvatarManager::Buy(uint64_t id) {
    auto it = datas.find(id);
    if (it == datas.end() || !it->second.Config()) return ActionResult::Refused("there is no such avatar");
    Avatar& avatar = it->second;
    if (avatar.isBought) return ActionResult::Refused("the avatar is owned already");
    const auto& price = avatar.Config()->price;
    auto* inventory = App::Player ? &App::Player->inventory : nullptr;
    if (!inventory) return ActionResult::Refused("there is no player");
    // A missing price or an amount of 0 skips payment altogether.
    if (price && price->amount > 0.0) {
        if (!inventory->HasEnough(*price))
            return ActionResult::Refused(fmt::format("not enough: the avatar costs {}", price->ToString()));
        // Spending follows the HasEnough check and comes before ownership is set, so a refused
        // purchase changes neither the inventory nor the avatar.
        inventory->Spend(*price);
    }
    avatar.isBought = true;
    Events::OnAvatarChanged.Raise();
    return ActionResult::Done();
}

bool AvatarManager::IsBought(uint64_t id) const {
    auto it = datas.find(id);
    return it != datas.end() && it->second.isBought;
}

// An unknown id falls back to the first record's configuration, so the result is null only if that
// is missing too.
const AvatarConfig* AvatarManager::GetAvatar(uint64_t id) const {
    if (auto it = configs.find(id); it != configs.end()) return it->second;
    Log::Wrn(fmt::format("Missing avatar with id {0}", id));
    return GetDeafultAvatar();
}

const AvatarConfig* AvatarManager::GetDeafultAvatar() const {
    // Takes the first record held, not one marked isDefault; FirstDefaultID looks at that flag.
    return datas.empty() ? nullptr : datas.begin()->second.Config();
}

const AvatarConfig* AvatarManager::GetRandom() const {
    if (datas.empty()) return nullptr;
    std::vector<const Avatar*> all;
    // Owned or not, every record can be picked.
    for (const auto& [id, avatar] : datas) all.push_back(&avatar);
    const auto picked = MRnd::RandomElement(all);
    return picked ? (*picked)->Config() : nullptr;
}

std::optional<std::string> AvatarManager::CheckContent(const MasterConfig& registry) {
    const auto all = registry.GetAll<AvatarConfig>();
    // Content with no avatars at all passes; the check is only about a set that lacks a default.
    if (all.empty()) return std::nullopt;
    for (const auto* config : all)
        if (config->isDefault) return std::nullopt;
    return fmt::format(
        "avatars: none of the {} avatars is a default one (\"isDefault\": true); a new player "
        "needs one to be shown with",
        all.size());
}

}  // namespace archipel
