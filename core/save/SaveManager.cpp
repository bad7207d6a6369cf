#include "core/save/SaveManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/app/App.h"
#include "core/app/Log.h"
#include "core/common/FieldTextReader.h"
#include "core/common/FieldTextWriter.h"
#include "core/configs/GameConfig.h"
#include "core/configs/MasterConfig.h"
#include "core/save/Player.h"
#include "core/timers/Epoch.h"
#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"

namespace archipel {

namespace {
bool IsBlank(const std::string& text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
}

// Other writers put NaN and the infinities as bare words (NaN, Infinity, inf) and numbers beyond a
// double as digits (1e400), which no JSON reader takes. Those are quoted ("NaN", "inf"), so that
// the field reader repairs the one field instead of the whole file being refused. Nothing when
// the text has none of them.
std::optional<std::string> QuoteNonFiniteNumbers(const std::string& text) {
    std::string out;
    bool changed = false;
    bool inString = false;
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (!IsWordChar(c)) continue;
        size_t end = i;
        while (end < text.size() && IsWordChar(text[end])) ++end;
        std::string word = text.substr(i, end - i);
        std::string lower;
        for (char w : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(w)));
        const bool negative = !lower.empty() && lower[0] == '-';
        const std::string bare = (negative || (!lower.empty() && lower[0] == '+')) ? lower.substr(1) : lower;
        std::optional<std::string> replacement;
        if (bare == "nan") {
            replacement = "NaN";
        } else if (bare == "inf" || bare == "infinity") {
            replacement = negative ? "-inf" : "inf";
        } else if (!bare.empty() && (std::isdigit(static_cast<unsigned char>(bare[0])) || bare[0] == '.')) {
            errno = 0;
            const double value = std::strtod(word.c_str(), nullptr);
            if (errno == ERANGE && std::isinf(value)) replacement = value < 0 ? "-inf" : "inf";
        }
        if (replacement) {
            out.append(text, copied, i - copied);
            out += '"' + *replacement + '"';
            copied = end;
            changed = true;
        }
        i = end - 1;
    }
    if (!changed) return std::nullopt;
    out.append(text, copied, std::string::npos);
    return out;
}

const bool saveManagerRegistered = [] {
    engine::Engine::AddStaticReset([] { SaveManager::isClearingData = false; });
    return true;
}();
}  // namespace

std::filesystem::path SaveManager::PATH() {
    (void)saveManagerRegistered;
    return engine::Engine::Current().DataFolder() / kFileName;
}

OrderedJson SaveManager::Serialize(const Player& player) {
    return FieldWriter::WriteObject(player);
}

std::string SaveManager::SerializeText(const Player& player) {
    // Saves of one run are alike in size: start from the last one's, so the text grows in place.
    static thread_local size_t lastSize = 0;
    std::string text = FieldTextWriter::WriteObject(player, kFileName, lastSize + lastSize / 8);
    lastSize = text.size();
    return text;
}

bool SaveManager::Parse(const std::string& text, Player& player, std::vector<std::string>* repairs) {
    if (IsBlank(text)) return false;
    nlohmann::json doc;
    try {
        doc = engine::JsonText::Parse(text, engine::JsonText::kMaxDepth, engine::kMaxReadBytes);
    } catch (const engine::JsonTextError&) {
        auto quoted = QuoteNonFiniteNumbers(text);
        if (!quoted) throw;
        const auto first = std::current_exception();
        try {
            doc = engine::JsonText::Parse(*quoted, engine::JsonText::kMaxDepth, engine::kMaxReadBytes);
        } catch (const engine::JsonTextError&) {
            std::rethrow_exception(first);
        }
    }
    if (doc.is_null()) return false;
    FieldReader reader(kFileName, FieldReader::Lists::Append);
    reader.RepairNumbers(true);
    reader.ReadObject(doc, player);
    if (repairs) *repairs = reader.Repairs();
    return true;
}

std::unique_ptr<Player> SaveManager::ReadPlayer(const std::string& text, std::vector<std::string>* repairs) {
    if (IsBlank(text)) return nullptr;
    auto player = std::make_unique<Player>();
    // The direct reader takes only texts whose every number stands in its field as it is, so a
    // text that needs a repair always goes through Parse.
    if (FieldTextReader::ReadObject(text, *player, FieldReader::Lists::Append)) return player;
    player = std::make_unique<Player>();
    if (!Parse(text, *player, repairs)) return nullptr;
    return player;
}

void SaveManager::Load() {
    savingOff.reset();
    const auto path = PATH();
    const bool hasFolder = !engine::Engine::Current().DataFolder().empty();
    // Temporary files of saves that were cut short (a crash, a kill) are of no use any more.
    if (hasFolder) engine::RemoveStaleTempFiles(path.parent_path(), kFileName);
    engine::FileRead read;
    if (hasFolder) read = engine::ReadWholeFile(path, engine::kMaxReadBytes);
    using Status = engine::FileRead::Status;
    const bool exists = read.status != Status::Missing;
    if (read.status == Status::NotRegular || read.status == Status::Failed) {
        // Nothing is known about its content, so it may hold the whole game: it is never replaced.
        // A save beside it under another name would split the progress in two files, and the next
        // start would read this one again; so this run plays without saving.
        savingOff = read.error;
        Log::Err("[SaveManager] " + read.error + ": the game runs without saving, the file is left as it is");
        CreatePlayer();
        return;
    }
    std::optional<std::string> text;
    if (read.Ok())
        text = std::move(read.text);
    else if (!exists && !customSave.empty())
        text = customSave;
    try {
        if (read.status == Status::TooLarge) throw std::runtime_error(read.error);
        if (text) {
            std::vector<std::string> repairs;
            if (auto player = ReadPlayer(*text, &repairs)) {
                LogRepairs(repairs);
                App::Player = std::move(player);
                App::Player->Initialize();
                App::Player->GrantStartingShipsIfNone();
                return;
            }
        }
    } catch (const std::exception& e) {
        Log::Err(std::string("[SaveManager] ") + e.what() + " \n " + "(at load of " + path.string() + ")");
        if (exists) KeepAside(path, read.status == Status::TooLarge);
    }
    CreatePlayer();
}

void SaveManager::KeepAside(const std::filesystem::path& path, bool move) {
    // Kept: the new player's first save would otherwise replace it.
    auto kept = path;
    kept += fmt::format(".unreadable-{}", Epoch::Timestamp());
    std::error_code ec;
    // A file too large to read is moved, not copied.
    if (move)
        std::filesystem::rename(path, kept, ec);
    else
        std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        savingOff = "cannot keep the unreadable save aside (" + ec.message() + ")";
        Log::Err("[SaveManager] " + *savingOff + ": the game runs without saving");
    } else {
        Log::Wrn("[SaveManager] the unreadable save was kept as " + kept.filename().string());
    }
}

void SaveManager::LogRepairs(const std::vector<std::string>& repairs) {
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < repairs.size() && i < kShown; ++i)
        Log::Wrn("[SaveManager] repaired " + repairs[i]);
    if (repairs.size() > kShown)
        Log::Wrn(fmt::format("[SaveManager] repaired {} more numbers", repairs.size() - kShown));
}

void SaveManager::CreatePlayer() {
    App::Player = std::make_unique<Player>();
    App::Player->Initialize();
    App::Player->profileCreatedTime = Epoch::Timestamp();
    auto* registry = MasterConfig::Current();
    if (auto* game = registry ? registry->Get<GameConfig>() : nullptr) {
        for (auto& reward : game->startingItems)
            if (reward) reward->Execute();
    }
}

bool SaveManager::Save() {
    if (isClearingData || !App::Player) return false;
    if (engine::Engine::Current().DataFolder().empty()) return false;
    if (savingOff) {
        Log::Wrn("[SaveManager] not saved, the save file could not be read: " + *savingOff);
        return false;
    }
    std::string text;
    try {
        text = SerializeText(*App::Player);
    } catch (const std::exception& e) {
        Log::Err(std::string("[SaveManager] ") + e.what());
        return false;
    }
    if (auto error = engine::WriteFileAtomically(PATH(), text)) {
        Log::Err("[SaveManager] " + *error);
        return false;
    }
    ++saveCount;
    return true;
}

void SaveManager::DeleteAll() {
    std::error_code ec;
    std::filesystem::remove(PATH(), ec);
    auto& prefs = engine::Engine::Current().Preferences();
    prefs.DeleteAll();
    prefs.Save();
}

std::string SaveManager::ToJson() {
    return App::Player ? SerializeText(*App::Player) : std::string("null");
}

}  // namespace archipel
