/*
 * Fills an icon's picture, frame and label from several kinds of source, then activates its
 * object. The overload taking an item config with amounts can subscribe to inventory changes, and
 * its handler calls that same overload to repaint. The SetRequired forms leave the subscription as
 * it is, while the remaining setters drop it once they accept their source, so that a later change
 * event cannot overwrite a fixed label. Disabling clears the item and the subscription, so content
 * must be set again afterwards; only the fixed item is reapplied by OnEnable.
 */
#include "core/ui/UIIcon.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/app/App.h"
#include "core/app/Events.h"
#include "core/common/NumberUtils.h"
#include "core/items/Item.h"
#include "core/items/ItemAmount.h"
#include "core/items/ItemDatabase.h"
#include "core/items/ItemReward.h"
#include "core/save/Player.h"
#include "core/ui/UINumberText.h"

namespace archipel {

namespace {
// "x12": an amount as the icons show it. (Through fmt: g++ 12 at -O3 warns falsely on
// "x" + std::string&&.)
std::string TimesText(const std::string& amount) {
    return fmt::format("x{}", amount);
}
}  // namespace

double UIIcon::Held(uint64_t id) {
    // Without a player nothing is held, so a positive required amount shows as short.
    return App::Player ? App::Player->inventory.GetAmount(id) : 0.0;
}

void UIIcon::Listen() {
    // Set calls this on each repaint, also from inside the handler below; the flag keeps one
    // subscription instead of stacking them.
    if (listening_) return;
    listening_ = true;
    subscriptions_.Add(Events::OnItemChanged, [this](uint64_t id) {
        // Required-amount icons keep their colour until they are set again.
        if (id != itemID || itemRequiredAmount > 0) return;
        // The constant amount is passed back in and wins over the held one: an icon set with 5 is
        // repainted with 5, one set with 0 shows what is held now.
        Set(ItemDatabase::FindAnywhere(id), 0.0, itemConstantAmount, true);
    });
}

void UIIcon::StopListening() {
    subscriptions_.Clear();
    listening_ = false;
}

std::string UIIcon::QualityFrame(int32_t quality) const {
    // Quality indexes the authored frames. With three frames, quality 3 or -1 gives an empty
    // sprite name instead of reading out of range.
    if (quality < 0 || static_cast<size_t>(quality) >= bgQualities.size()) return {};
    return bgQualities[static_cast<size_t>(quality)];
}

void UIIcon::ShowPicture(const ItemConfig& config) {
    imgIcon.sprite = config.icon;
    imgIcon.visible = true;
    imgBg.sprite = QualityFrame(static_cast<int32_t>(config.quality));
    imgBg.visible = true;
}

void UIIcon::Show() {
    gameObject().SetActive(true);
}

void UIIcon::Hide() {
    gameObject().SetActive(false);
}

bool UIIcon::IsShown() const {
    return gameObject().ActiveSelf();
}

void UIIcon::Set(const ItemConfig* itemConfig, double requiredAmount, double constantAmount,
                 bool showAmount) {
    if (!itemConfig) {
        Hide();
        return;
    }
    // An icon with a fixed item and no held amount to show has nothing to follow, so it does not
    // listen. The test looks at the icon's own fixed item, not at the one passed in.
    if (customItemCfg.id != 0 && !showAmount)
        StopListening();
    else
        Listen();
    itemID = itemConfig->id;
    itemRequiredAmount = requiredAmount;
    itemConstantAmount = constantAmount;
    // SetCheckmark, SetAmount or an IconSource may have hidden the label on an earlier use.
    txtAmount.visible = true;
    // The first positive amount decides: required, then constant, then the held amount if asked
    // for, else an empty label. Holding exactly the required amount counts as enough, so 10 held
    // of 10 is green.
    if (requiredAmount > 0) {
        txtAmount.text = TimesText(NumberUtils::ToPrice(requiredAmount));
        txtAmount.color = Held(itemID) >= requiredAmount ? greenColor : redColor;
    } else if (constantAmount > 0) {
        txtAmount.text = TimesText(NumberUtils::Format(constantAmount));
        txtAmount.color = whiteColor;
    } else if (showAmount) {
        txtAmount.text = TimesText(NumberUtils::Format(Held(itemID)));
        txtAmount.color = whiteColor;
    } else {
        txtAmount.text.clear();
    }
    ShowPicture(*itemConfig);
    Show();
}

void UIIcon::SetConstant(const ItemConfig* itemConfig, double amount) {
    // A subscription left over from an earlier Set would repaint a constant of 0 as the held
    // amount.
    StopListening();
    if (!itemConfig) {
        Hide();
        return;
    }
    itemID = itemConfig->id;
    itemRequiredAmount = 0.0;
    itemConstantAmount = amount;
    txtAmount.text = TimesText(NumberUtils::Format(amount));
    txtAmount.color = whiteColor;
    txtAmount.visible = true;
    ShowPicture(*itemConfig);
    Show();
}

void UIIcon::SetRequired(const ItemAmount& requiredItem) {
    // Takes the held amount as it is at this moment; the label does not follow the inventory until
    // this is called again.
    SetRequired(ItemAmount{requiredItem.itemID, Held(requiredItem.itemID)}, requiredItem.amount);
}

void UIIcon::SetRequired(const ItemAmount& item, double reqAmount) {
    const auto* config = ItemDatabase::FindAnywhere(item.itemID);
    if (!config) {
        Hide();
        return;
    }
    itemID = item.itemID;
    itemRequiredAmount = reqAmount;
    itemConstantAmount = 0.0;
    // The colour sits in the text's tags so that only the held number turns red, while the label
    // itself stays white. Holding 3 of 5 tags the 3 with #FF3737; 5 of 5 uses #ffffff.
    txtAmount.text = fmt::format("<color={}>{}</color>/{}", item.amount >= reqAmount ? "#ffffff" : "#FF3737",
                                 UINumberText::Plain(item.amount), UINumberText::Plain(reqAmount));
    txtAmount.color = whiteColor;
    txtAmount.visible = true;
    ShowPicture(*config);
    // A list may reuse an icon it hid for a shorter list before.
    Show();
}

void UIIcon::Set(const Reward* reward) {
    StopListening();
    if (!reward) {
        Hide();
        return;
    }
    // Only item rewards carry a config and an amount; one whose item cannot be found hides the
    // icon.
    if (const auto* itemReward = dynamic_cast<const ItemReward*>(reward)) {
        const auto* config = itemReward->Item();
        if (!config) {
            Hide();
            return;
        }
        itemID = config->id;
        itemConstantAmount = itemReward->Amount();
        itemRequiredAmount = 0.0;
        txtAmount.text = TimesText(NumberUtils::Format(itemConstantAmount));
        txtAmount.color = whiteColor;
        txtAmount.visible = true;
        ShowPicture(*config);
    } else {
        // Other rewards grant one of something (a ship): its kind names the picture.
        itemID = 0;
        imgIcon.sprite = reward->Kind();
        imgIcon.visible = true;
        imgBg.sprite = QualityFrame(0);
        imgBg.visible = true;
        txtAmount.text = "x1";
        txtAmount.color = whiteColor;
        txtAmount.visible = true;
    }
    Show();
}

void UIIcon::Set(const IconSource& source) {
    StopListening();
    // An IconSource is not an inventory item, so no item id is kept from an earlier use.
    itemID = 0;
    txtAmount.visible = false;
    imgIcon.sprite = source.IconSprite();
    imgIcon.visible = true;
    if (source.IconFramed()) {
        imgBg.sprite = QualityFrame(source.IconQuality());
        imgBg.visible = true;
    } else {
        imgBg.visible = false;
    }
    Show();
}

void UIIcon::Set(const Item& item) {
    StopListening();
    const auto* config = item.FindConfig();
    if (!config) {
        Hide();
        return;
    }
    itemID = config->id;
    itemRequiredAmount = 0.0;
    itemConstantAmount = item.amount;
    txtAmount.text = TimesText(NumberUtils::Format(item.amount));
    txtAmount.color = whiteColor;
    txtAmount.visible = true;
    ShowPicture(*config);
    Show();
}

void UIIcon::Set(const ItemAmount& itemAmount) {
    const auto* config = ItemDatabase::FindAnywhere(itemAmount.itemID);
    // An unknown id returns before anything is touched, so the icon keeps its content and
    // subscription. The overloads for a config, a Reward or an Item hide the icon instead.
    if (!config) return;
    StopListening();
    itemID = config->id;
    itemRequiredAmount = 0.0;
    itemConstantAmount = itemAmount.amount;
    txtAmount.text = TimesText(NumberUtils::Format(itemAmount.amount));
    txtAmount.color = whiteColor;
    txtAmount.visible = true;
    ShowPicture(*config);
    Show();
}

void UIIcon::SetCheckmark(bool show) {
    objMark = show;
    txtAmount.visible = !show;
}

void UIIcon::SetAmount(bool show) {
    txtAmount.visible = show;
}

void UIIcon::OnEnable() {
    // The content grows by 1 percent per unit of extra width: an outer width of 150 around content
    // of 100 gives a scale of 1.5, and 80 gives 0.8. An outer width under 0.1 leaves the authored
    // scale alone.
    if (mainRect.width >= 0.1f) rectContent.scale = 1.f + (mainRect.width - rectContent.width) / 100.f;
    // Runs on each enable because OnDisable has cleared the item.
    if (const auto* fixed = customItemCfg.Get()) Set(fixed, 0.0, 0.0, showAmountFromCustomItem);
}

void UIIcon::OnDisable() {
    itemID = 0;
    itemRequiredAmount = 0.0;
    itemConstantAmount = 0.0;
    StopListening();
}

OrderedJson UIIcon::Describe() const {
    OrderedJson out = OrderedJson::object();
    out["visible"] = IsShown();
    out["itemID"] = itemID;
    out["picture"] = imgIcon.sprite;
    // Reports what is drawn, not what is stored: a hidden frame or label comes out as an empty
    // string, and "checkmark" appears only when it is on.
    out["frame"] = imgBg.visible ? imgBg.sprite : std::string();
    out["label"] = txtAmount.visible ? txtAmount.text : std::string();
    out["labelColor"] = txtAmount.color.ToHex();
    if (objMark) out["checkmark"] = true;
    return out;
}

}  // namespace archipel
