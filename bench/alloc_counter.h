#pragma once

#include <cstdint>

namespace archipel::bench {

// Heap allocations made by the process so far.
uint64_t Allocations();

}  // namespace archipel::bench
