/*
 * Formats the amount alone; the currency does not appear in the text.
 */
#include "core/items/Price.h"

#include "core/common/NumberUtils.h"

namespace archipel {

std::string Price::ToString() const {
    return NumberUtils::Format(amount);
}

}  // namespace archipel
