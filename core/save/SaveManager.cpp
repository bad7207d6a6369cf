#include "core/save/SaveManager.h"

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

namespace archipel {

namespace {
bool IsBlank(const std::string& text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

const bool registered = [] {
    engine::Engine::AddStaticReset([] { SaveManager::isClearingData = false; });
    return true;
}();
}  // namespace

std::filesystem::path SaveManager::PATH() {
    (void)registered;
    return engine::Engine::Current().DataFolder() / kFileName;
}

void SaveManager::Load(const nlohmann::json& fields) {
    customSave = fields.value("customSave", customSave);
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

bool SaveManager::Parse(const std::string& text, Player& player) {
    if (IsBlank(text)) return false;
    const auto doc = nlohmann::json::parse(text);
    if (doc.is_null()) return false;
    FieldReader reader(kFileName, FieldReader::Lists::Append);
    reader.ReadObject(doc, player);
    return true;
}

std::unique_ptr<Player> SaveManager::ReadPlayer(const std::string& text) {
    if (IsBlank(text)) return nullptr;
    auto player = std::make_unique<Player>();
    if (FieldTextReader::ReadObject(text, *player, FieldReader::Lists::Append)) return player;
    player = std::make_unique<Player>();
    if (!Parse(text, *player)) return nullptr;
    return player;
}

void SaveManager::Load() {
    const auto path = PATH();
    std::error_code ec;
    // Temporary files of saves that were cut short (a crash, a kill) are of no use any more.
    if (!engine::Engine::Current().DataFolder().empty()) {
        for (auto& entry : std::filesystem::directory_iterator(path.parent_path(), ec)) {
            const auto file = entry.path().filename().string();
            if (file.rfind(std::string(kFileName) + ".tmp-", 0) == 0)
                std::filesystem::remove(entry.path(), ec);
        }
    }
    const bool exists = !engine::Engine::Current().DataFolder().empty() && std::filesystem::exists(path, ec);
    std::optional<std::string> text;
    if (exists) {
        text = engine::ReadFile(path);
    } else if (!customSave.empty()) {
        text = customSave;
    }
    try {
        if (exists && !text) throw std::runtime_error("cannot read '" + path.string() + "'");
        if (text) {
            if (auto player = ReadPlayer(*text)) {
                App::Player = std::move(player);
                App::Player->Initialize();
                return;
            }
        }
    } catch (const std::exception& e) {
        Log::Err(std::string("[SaveManager] ") + e.what() + " \n " + "(at load of " + path.string() + ")");
        if (exists) {
            // Keep the unreadable file: the new player's first save would otherwise replace it.
            auto kept = path;
            kept += fmt::format(".unreadable-{}", Epoch::Timestamp());
            std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec)
                Log::Err("[SaveManager] cannot keep a copy of the unreadable save: " + ec.message());
            else
                Log::Wrn("[SaveManager] the unreadable save was kept as " + kept.filename().string());
        }
    }
    CreatePlayer();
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
