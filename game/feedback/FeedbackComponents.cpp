/*
 * Makes ActionFeedback known to the component factory, so that the factory can create it.
 */
#include "game/feedback/FeedbackComponents.h"

#include "engine/ComponentFactory.h"
#include "game/feedback/ActionFeedback.h"

namespace archipel {

void RegisterFeedbackComponents(engine::ComponentFactory& factory) {
    factory.Register<ActionFeedback>();
}

}  // namespace archipel
