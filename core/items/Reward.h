#pragma once

#include <string>

#include "core/common/Fields.h"
#include "core/common/Poly.h"

namespace archipel {

// Something granted to the player. Kinds: ItemReward, and ShipReward with the ships.
class Reward {
public:
    virtual ~Reward() = default;
    virtual void Execute() = 0;

    virtual std::string Kind() const = 0;
    virtual void ReadFields(FieldReader& reader, const nlohmann::json& doc) = 0;
    virtual OrderedJson WriteFields() const = 0;
};

}  // namespace archipel
