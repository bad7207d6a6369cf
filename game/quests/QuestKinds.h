#pragma once

namespace archipel {

// Registers the quest task kinds that quest lines may name.
void RegisterQuestKinds();

}  // namespace archipel
