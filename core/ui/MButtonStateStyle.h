#pragma once

#include <string>

#include "core/common/Fields.h"
#include "core/ui/UIColor.h"

namespace archipel {

// How a game button looks in one state: its background picture and tint and its label colour.
struct MButtonStateStyle {
    std::string sprite;
    UIColor textColor = UIColor::White();
    UIColor spriteColor = UIColor::White();

    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
        v("textColor", textColor);
        v("spriteColor", spriteColor);
    }
};

}  // namespace archipel
