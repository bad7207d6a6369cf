#pragma once

#include <cstdint>

// Ids of the shipped game's content that the tests refer to (content/items.json, game.json).
namespace archipel::content_ids {

constexpr uint64_t kCoins = 100001;
constexpr uint64_t kGems = 100002;
constexpr uint64_t kExp = 100003;
constexpr uint64_t kResearchPoints = 100004;
constexpr uint64_t kWood = 110001;
constexpr uint64_t kStone = 110002;
constexpr uint64_t kFish = 110004;
constexpr uint64_t kPlanks = 120001;
constexpr uint64_t kHome = 300001;
constexpr uint64_t kWorldMap = 300002;
constexpr uint64_t kLumberyard = 400001;
constexpr uint64_t kFishingHut = 400004;
// content/research.json
constexpr uint64_t kUnlockLumberyard = 610101;
constexpr uint64_t kUnlockFishingHut = 610111;

}  // namespace archipel::content_ids
