#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/common/Fields.h"
#include "core/configs/ConfigRef.h"
#include "core/items/ItemConfig.h"
#include "core/ui/IconSource.h"
#include "core/ui/UIColor.h"
#include "core/ui/UIImage.h"
#include "core/ui/UIText.h"

namespace archipel {

class Item;
class Reward;
struct ItemAmount;

// The item icon: the item's picture in a frame of its quality, with an amount label that shows a
// required amount (green when the player holds it, red when not), a constant amount, or the held
// amount following the inventory. Hiding the icon deactivates its object.
class UIIcon : public engine::ComponentOf<UIIcon, MonoBase> {
public:
    // The outer size and the scaled content of the icon.
    struct Box {
        float width = 100.f;
        float height = 100.f;
        float scale = 1.f;

        template <class V>
        void Fields(V& v) {
            v("width", width);
            v("height", height);
            v("scale", scale);
        }
    };

    UIImage imgBg;
    UIImage imgIcon;
    UIText txtAmount;
    Box mainRect;
    Box rectContent;
    UIColor redColor = UIColor::Red();
    UIColor greenColor = UIColor::Green();
    UIColor whiteColor = UIColor::White();
    // The check mark.
    bool objMark = false;
    // With a fixed item: also show the held amount.
    bool showAmountFromCustomItem = false;
    // A fixed item shown when the icon is enabled (optional).
    ConfigRef<ItemConfig> customItemCfg;
    // Frame sprites by item quality.
    std::vector<std::string> bgQualities;
    uint64_t itemID = 0;
    double itemRequiredAmount = 0.0;
    double itemConstantAmount = 0.0;

    void Set(const ItemConfig* itemConfig, double requiredAmount, double constantAmount, bool showAmount);
    void SetConstant(const ItemConfig* itemConfig, double amount);
    // "<color=#ffffff>held</color>/required" (red "#FF3737" while short).
    void SetRequired(const ItemAmount& requiredItem);
    // The same with `item`'s own amount against `reqAmount`.
    void SetRequired(const ItemAmount& item, double reqAmount);
    void Set(const Reward* reward);
    // A ship or a unit: hides the label and shows the source's picture, in its frame or none.
    void Set(const IconSource& source);
    void Set(const Item& item);
    void Set(const ItemAmount& itemAmount);
    // Shows the check mark instead of the label, or the reverse.
    void SetCheckmark(bool show);
    void SetAmount(bool show);

    void Show();
    void Hide();
    bool IsShown() const;

    // What a player sees of the icon.
    OrderedJson Describe() const;

    template <class V>
    void Fields(V& v) {
        v("imgBg", imgBg);
        v("imgIcon", imgIcon);
        v("txtAmount", txtAmount);
        v("mainRect", mainRect);
        v("rectContent", rectContent);
        v("redColor", redColor);
        v("greenColor", greenColor);
        v("whiteColor", whiteColor);
        v("showAmountFromCustomItem", showAmountFromCustomItem);
        v("customItemCfg", customItemCfg);
        v("bgQualities", bgQualities);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    void StopListening();
    void ShowPicture(const ItemConfig& config);
    std::string QualityFrame(int32_t quality) const;
    static double Held(uint64_t id);

    Subscriptions subscriptions_;
    bool listening_ = false;
};

}  // namespace archipel
