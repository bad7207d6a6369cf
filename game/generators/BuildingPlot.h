#pragma once

#include "engine/Math.h"

namespace archipel {

// The plot a building stands on, as the building sees it. The islands' plot component implements
// it, so the production objects need no knowledge of the islands.
class BuildingPlot {
public:
    virtual ~BuildingPlot() = default;

    // World position of the plot's doors, where the workers take the goods.
    virtual engine::Vec3 Doors() const = 0;
};

}  // namespace archipel
