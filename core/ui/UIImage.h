#pragma once

#include <string>

#include "core/common/Fields.h"
#include "core/ui/UIColor.h"

namespace archipel {

// A picture element of a widget: the sprite's name and its tint, as the front-end draws it.
struct UIImage {
    std::string sprite;
    UIColor color = UIColor::White();
    bool visible = true;

    OrderedJson Describe() const {
        OrderedJson out = OrderedJson::object();
        out["sprite"] = sprite;
        out["color"] = color.ToHex();
        out["visible"] = visible;
        return out;
    }

    template <class V>
    void Fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("visible", visible);
    }
};

}  // namespace archipel
