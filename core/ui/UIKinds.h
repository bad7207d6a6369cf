#pragma once

namespace archipel {

class ConfigKinds;

// The configuration kinds of the interface widgets (button styles) that content files may name.
void RegisterUIKinds(ConfigKinds& kinds);

}  // namespace archipel
