/*
 * Writes a price as one rich-text string: a sprite tag chosen by the currency's ID, then the
 * formatted amount.
 */
#include "core/ui/UIPrice.h"

#include <fmt/format.h>

#include "core/common/NumberUtils.h"
#include "core/items/Price.h"
#include "core/ui/UISpriteText.h"

namespace archipel {

void UIPrice::Set(const Price& price) {
    txtPrice.text = fmt::format("<sprite={}>{}", UISpriteText::Index(price.currency.id),
                                NumberUtils::ToPrice(price.amount));
}

}  // namespace archipel
