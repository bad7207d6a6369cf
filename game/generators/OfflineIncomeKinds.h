#pragma once

namespace archipel {

class ConfigKinds;

// Registers the offline income's configuration kind.
void RegisterOfflineIncomeKinds(ConfigKinds& kinds);

}  // namespace archipel
