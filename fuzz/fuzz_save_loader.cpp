// Feeds arbitrary bytes to the save loader: it must either reject the text or read a player that
// writes back and reads again to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/save/Player.h"
#include "core/save/SaveManager.h"

using namespace archipel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Player player;
    try {
        if (!SaveManager::Parse(text, player)) return 0;
    } catch (const std::exception&) {
        return 0;  // refused: the game starts a new player
    }
    const std::string written = SaveManager::SerializeText(player);
    Player again;
    if (!SaveManager::Parse(written, again)) __builtin_trap();
    if (SaveManager::SerializeText(again) != written) __builtin_trap();
    return 0;
}
