/*
 * Shows the player's avatars as window rows and lets one be chosen or bought. The "Select" and
 * "Buy" buttons take an id or content name, which Resolve() turns into the player's record, and
 * pass the record's templateID to the avatar manager. Choice() offers the same two actions through
 * a tap on a picture, and Display() takes its picture and check mark from there. Avatars() is
 * asked anew on each use, so no manager pointer is kept between calls.
 */
#include "game/player/UIAvatarsPopup.h"

#include <stdexcept>

#include "core/app/App.h"
#include "core/common/NumberUtils.h"
#include "core/configs/ConfigResolver.h"
#include "core/items/ItemIconsConfig.h"
#include "core/language/Lang.h"
#include "core/language/LanguageExtensions.h"
#include "core/save/Player.h"
#include "game/player/AvatarManager.h"
#include "game/player/UIAvatar.h"

namespace archipel {

namespace {
AvatarManager* Avatars() {
    return App::Player ? &App::Player->avatars : nullptr;
}

// The currency's sprite and the amount ("<sprite=2> 20").
std::string PriceText(const Price& price) {
    const auto* registry = MasterConfig::Current();
    const auto* icons = registry ? registry->Get<ItemIconsConfig>() : nullptr;
    const std::string amount = NumberUtils::ToPrice(price.amount);
    return icons ? icons->GetIconText(price.currency.id) + " " + amount : amount;
}
}  // namespace

UIAvatarsPopup::UIAvatarsPopup() {
    AddButton(
        "Select",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Select AVATAR");
            // With no player, Resolve throws while the argument is being evaluated, so Select is
            // not called on a null manager.
            const auto done = Avatars()->Select(Resolve(args[0]).templateID);
            if (!done) throw std::runtime_error(done.Reason());
        },
        "Choose");
    AddButton(
        "Buy",
        [](const std::vector<std::string>& args) {
            if (args.size() != 1) throw std::runtime_error("usage: Buy AVATAR");
            const auto done = Avatars()->Buy(Resolve(args[0]).templateID);
            if (!done) throw std::runtime_error(done.Reason());
        },
        "Buy");
}

UIAvatar UIAvatarsPopup::Choice(uint64_t avatarID) {
    UIAvatar view;
    // A tap chooses an owned avatar and buys one for sale.
    view.Set(avatarID, [](UIAvatar& tapped) {
        // The manager is looked up at the tap rather than captured, as the player may have been
        // replaced or be gone since the view was made.
        auto* avatars = Avatars();
        if (!avatars) return;
        auto it = avatars->datas.find(tapped.ID());
        if (it == avatars->datas.end()) return;
        // Ownership is read at the tap too, so a view made while the avatar was for sale selects
        // it once it is bought.
        if (it->second.isBought)
            avatars->Select(tapped.ID());
        else
            avatars->Buy(tapped.ID());
    });
    const auto* avatars = Avatars();
    // The mark is fixed when the view is made: after a change of selection, a new Choice() is
    // needed to show it.
    if (avatars && avatars->selectedAvatarID == avatarID)
        view.Select();
    else
        view.UnSelect();
    return view;
}

Avatar& UIAvatarsPopup::Resolve(const std::string& text) {
    auto* avatars = Avatars();
    if (!avatars) throw std::runtime_error("there is no player");
    const auto& config = ConfigResolver().Resolve<AvatarConfig>(text, "avatar");
    auto it = avatars->datas.find(config.id);
    if (it == avatars->datas.end()) throw std::runtime_error("the avatar " + config.name + " has no record");
    return it->second;
}

void UIAvatarsPopup::DescribeContent(nlohmann::ordered_json& out) const {
    auto list = nlohmann::ordered_json::array();
    const auto* avatars = Avatars();
    if (avatars)
        for (const auto& [id, avatar] : avatars->datas)
            if (const auto* config = avatar.Config())
                list.push_back({{"id", id},
                                {"name", config->name},
                                {"bought", avatar.isBought},
                                {"selected", id == avatars->selectedAvatarID}});
    out["avatars"] = std::move(list);
    // 0 means that no avatar is selected, and also that there is no player.
    out["selectedAvatarID"] = avatars ? avatars->selectedAvatarID : 0;
}

WindowDisplay UIAvatarsPopup::Display() const {
    WindowDisplay display;
    display.title = Lang::GetText("Choose your avatar");
    display.closable = FindButton("Close") != nullptr;
    const auto* avatars = Avatars();
    // Without a player the window still has its title and close state, but no rows.
    if (!avatars || !App::Player) return display;
    auto& section = display.Section();
    for (const auto& [id, avatar] : avatars->datas) {
        const auto* config = avatar.Config();
        // A record without a configuration has no name, title or price to show, so it gets no row.
        if (!config) continue;
        const UIAvatar view = Choice(id);
        DisplayRow row;
        row.key = config->name;
        row.picture = view.img;
        row.label = Lang::GetText(config->title);
        row.selected = view.checkmark;
        row.detail = Lang::GetText(avatar.isBought ? "Owned" : "For sale");
        // The chosen avatar gets no button, an owned one can be chosen and one with a price can be
        // bought; an avatar neither owned nor priced is listed without a button.
        if (row.selected) {
            row.value = Lang::GetText("Chosen");
        } else if (avatar.isBought) {
            DisplayButton choose = DisplayButtonOf("Select");
            choose.args = {config->name};
            row.buttons.push_back(std::move(choose));
        } else if (config->price) {
            DisplayButton buy = DisplayButtonOf("Buy");
            buy.args = {config->name};
            buy.price = PriceText(*config->price);
            const double held = App::Player->inventory.GetAmount(config->price->currency.id);
            // With a price of 20 and 15 held, the disabled button reports the missing 5.
            if (!App::Player->inventory.HasEnough(*config->price))
                buy.DisabledBecause(LanguageExtensions::Format(
                    "Not enough: {0} more", NumberUtils::ToPrice(config->price->amount - held)));
            row.buttons.push_back(std::move(buy));
        }
        section.rows.push_back(std::move(row));
    }
    return display;
}

}  // namespace archipel
