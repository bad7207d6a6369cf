#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/MonoBase.h"
#include "core/common/Fields.h"

namespace archipel {

class Player;

// Reads the player record once at start and writes it whole at every save moment.
class SaveManager : public engine::ComponentOf<SaveManager, MonoBase> {
public:
    static constexpr const char* kFileName = "sv2.data";

    // A starter save text set in the scene (a development aid).
    std::string customSave;
    // While set, saving is refused (the debug tools clear the data and quit).
    static inline bool isClearingData = false;

    // Saves written this run.
    int32_t saveCount = 0;
    // Set when the save file exists but could not be read for a reason other than its content
    // (permissions, a folder or a FIFO in its place, an I/O error), or could not be kept aside:
    // the file may hold the player's progress, so this run never writes over it.
    std::optional<std::string> savingOff;

    template <class V>
    void Fields(V& v) {
        v("customSave", customSave);
    }

    // Reads the save file, or starts a new player. (The authored-fields reader keeps its name.)
    using engine::Component::Load;
    void Load();
    // Writes the save file; returns whether it was written.
    bool Save();
    void CreatePlayer();
    // Deletes the save file and clears the whole preference store.
    static void DeleteAll();
    // The player record exactly as it is saved.
    static std::string ToJson();

    static std::filesystem::path PATH();

    // Serialization and parsing, shared by the loader, the console and the benchmarks.
    // The record as a JSON tree (the console's state); SerializeText is its indented text.
    static OrderedJson Serialize(const Player& player);
    // The save text, written straight from the record; the same bytes as the tree's dump, except
    // that a non-finite number is logged and written finite instead of null.
    static std::string SerializeText(const Player& player);
    // Fills `player` from a save text. Nothing (no error) when the text holds no player: empty or
    // "null". Throws FieldError or a JSON parse error on a broken text. Numbers that cannot stand
    // in their fields (null, NaN or infinity, out of range) are repaired one by one and listed in
    // `repairs` when given.
    static bool Parse(const std::string& text, Player& player, std::vector<std::string>* repairs = nullptr);
    // A new player read from a save text: straight from the text when it is one the direct reader
    // takes, else through Parse, whose result, errors and repairs it then is. Nullptr when the text
    // holds no player; throws as Parse does.
    static std::unique_ptr<Player> ReadPlayer(const std::string& text,
                                              std::vector<std::string>* repairs = nullptr);

private:
    void KeepAside(const std::filesystem::path& path, bool move);
    static void LogRepairs(const std::vector<std::string>& repairs);
};

}  // namespace archipel
