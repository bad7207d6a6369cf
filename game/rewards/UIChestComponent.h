#pragma once

#include <cstdint>
#include <string>

#include "core/app/Event.h"
#include "core/app/MonoBase.h"
#include "core/configs/ConfigRef.h"
#include "game/rewards/ChestConfig.h"

namespace archipel {

class ChestData;

// One chest kind as its slot shows it: its name, when it is free or what it costs, and its open
// button. The chest page of the shop places one per kind; the chest window lists the same slots.
class UIChestComponent : public engine::ComponentOf<UIChestComponent, MonoBase> {
public:
    // What a slot shows for one chest record.
    struct Slot {
        std::string title;
        // Empty while free; "Free in: 5h 59m" otherwise.
        std::string freeIn;
        // "Open Free", or the price it will take: the key price while a key is held.
        std::string button;
        bool free = false;
        bool usesKey = false;
        // The initial tutorial has come far enough for this kind.
        bool openButtonVisible = false;
        double keys = 0.0;
    };
    static Slot SlotOf(const ChestData& chest);
    // A price as a button shows it: the currency's sprite and the amount, or the amount and the
    // item's name for items without a sprite (keys).
    static std::string PriceText(const Price& price);

    ConfigRef<ChestConfig> config;
    // As shown now; refreshed when enabled and every second.
    Slot shown;

    void Refresh();
    // Opens the chest window on this chest when it can be opened; the not-enough popup has opened
    // otherwise. False when refused.
    bool OnClickOpen();

    template <class V>
    void Fields(V& v) {
        v("config", config);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ChestData* Record() const;
    Subscription everySecond_;
};

}  // namespace archipel
