#pragma once

#include <string>

#include "core/common/Fields.h"
#include "core/ui/UIColor.h"

namespace archipel {

// A text element of a widget as the front-end draws it. The text may hold the renderer's inline
// tags ("<sprite=3>", "<color=#FF3737>").
struct UIText {
    std::string text;
    UIColor color = UIColor::White();
    bool visible = true;

    OrderedJson Describe() const {
        OrderedJson out = OrderedJson::object();
        out["text"] = text;
        out["color"] = color.ToHex();
        out["visible"] = visible;
        return out;
    }

    template <class V>
    void Fields(V& v) {
        v("text", text);
        v("color", color);
        v("visible", visible);
    }
};

}  // namespace archipel
