// Feeds arbitrary bytes to the save loader as a start reads its file: it must either refuse the
// text or read a player that writes back and reads again to the same text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/save/Player.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"

using namespace archipel;

// Once per process: the log is kept quiet (its lines are cleared after every input).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::EngineLog::SetSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Whichever way the run ends, so that no input leaves lines behind for the next.
    struct ClearLog {
        ~ClearLog() { engine::EngineLog::Clear(); }
    } clearLog;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Player> player;
    try {
        player = SaveManager::ReadPlayer(text);
    } catch (const std::exception&) {
        return 0;  // refused: the game keeps the file aside and starts a new player
    }
    if (!player) return 0;
    const std::string written = SaveManager::SerializeText(*player);
    std::unique_ptr<Player> again;
    try {
        again = SaveManager::ReadPlayer(written);
    } catch (const std::exception&) {
        __builtin_trap();  // the game refused its own save
    }
    if (!again || SaveManager::SerializeText(*again) != written) __builtin_trap();
    return 0;
}
