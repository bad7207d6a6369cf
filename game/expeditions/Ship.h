#pragma once

#include <cstdint>
#include <string>

#include "core/configs/BaseData.h"
#include "core/ui/IconSource.h"
#include "game/expeditions/ShipConfig.h"

namespace archipel {

// The copies owned of one ship and the expedition it is on; its id is its configuration's id.
class Ship : public BaseDataOf<ShipConfig>, public IconSource {
public:
    // Copies owned; the ship is usable when above 0.
    int32_t amount = 0;
    // 0 = in port.
    uint64_t expeditionID = 0;

    // An item icon shows the ship's picture (its configuration's name) in the plain frame.
    std::string IconSprite() const override {
        const auto* config = Config();
        return config ? config->name : std::string();
    }
    bool IsActive() const { return amount > 0; }
    bool IsOnExpedition() const { return expeditionID != 0; }

    template <class V>
    void Fields(V& v) {
        v("amount", amount);
        v("expeditionID", expeditionID);
        BaseFields(v);
        BaseProperties(v);
    }
};

}  // namespace archipel
