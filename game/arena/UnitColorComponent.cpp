/*
 * Paints a body in its side's colour through the sprite renderers that share an object with a
 * marker.
 */
#include "game/arena/UnitColorComponent.h"

#include <vector>

namespace archipel {

int UnitColorComponent::Apply(UnitTeam team) const {
    std::vector<UnitBodyElement*> elements;
    gameObject().GetComponentsInChildren(elements, true);
    int coloured = 0;
    for (const UnitBodyElement* element : elements) {
        std::vector<engine::SpriteRenderer*> looks;
        for (const auto& component : element->gameObject().Components())
            if (auto* look = dynamic_cast<engine::SpriteRenderer*>(component.get())) looks.push_back(look);
        for (auto* look : looks) {
            look->color = ColorOf(team);
            // Counts renderers, not markers: a marker beside two renderers adds 2, one beside none
            // adds 0.
            ++coloured;
        }
    }
    return coloured;
}

}  // namespace archipel
