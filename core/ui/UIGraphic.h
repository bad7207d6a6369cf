#pragma once

#include <string>

#include "core/app/MonoBase.h"
#include "core/ui/UIColor.h"

namespace archipel {

// A drawn element of the interface (an image or a text): its tint and alpha are what fades and
// colour animations change; the front-end multiplies them into what it draws.
class UIGraphic : public engine::ComponentOf<UIGraphic, MonoBase> {
public:
    UIColor color = UIColor::White();
    std::string sprite;

    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("sprite", sprite);
    }
};

}  // namespace archipel
