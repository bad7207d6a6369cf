#pragma once

#include <cstdint>
#include <string>

namespace archipel {

// Something other than an item that an item icon shows (a ship, a unit). The feature that owns
// the thing says which picture and frame it has, so the icon needs no knowledge of the feature.
class IconSource {
public:
    virtual ~IconSource() = default;

    // Sprite name of the picture; empty for none.
    virtual std::string IconSprite() const = 0;
    // Whether the picture sits in a quality frame, and which quality.
    virtual bool IconFramed() const { return true; }
    virtual int32_t IconQuality() const { return 0; }
};

}  // namespace archipel
