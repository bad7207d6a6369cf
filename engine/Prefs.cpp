/*
 * Keeps typed preferences in a map that is filled once from a JSON object file and written back as
 * a whole by Save. Changes only touch the map and set dirty_, which Save checks to avoid needless
 * writes. Reading is strict about types, so a value comes back only through the getter of the type
 * it is held as. A second flag, keepFile_, blocks saving for the rest of the run when the existing
 * file could not be read.
 */
#include "engine/Prefs.h"

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace archipel::engine {

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

// Fills the map without setting dirty_, so a store that is only read does not rewrite its file.
void Prefs::Load() {
    if (file_.empty()) return;
    RemoveStaleTempFiles(file_.parent_path(), file_.filename().string());
    auto read = ReadWholeFile(file_);
    // A missing file leaves saving enabled, and the first Save after a change creates it.
    if (read.status == FileRead::Status::Missing) return;
    if (!read.Ok()) {
        // Not a question of its content: the file may be fine, so it is never replaced this run.
        keepFile_ = true;
        EngineLog::Error("Preferences file cannot be read (" + read.error +
                         "); starting with defaults that are not saved");
        return;
    }
    try {
        auto doc = JsonText::Parse(read.text);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        for (auto& [key, value] : doc.items()) {
            // Integers also pass is_number, so this test has to come first: 5 becomes an int and
            // 5.0 a float.
            if (value.is_number_integer()) {
                values_[key] = value.get<int>();
            } else if (value.is_number()) {
                values_[key] = value.get<float>();
            } else if (value.is_string()) {
                values_[key] = value.get<std::string>();
            } else {
                // An ignored entry is not in the map, so the next file written no longer has it.
                EngineLog::Warning("Preference '" + key + "' has an unsupported type and is ignored");
            }
        }
    } catch (const std::exception& e) {
        values_.clear();
        std::error_code ec;
        auto kept = file_;
        kept += ".unreadable";
        // Copied, not moved: the original stays in place until a later Save replaces it. A copy
        // from an earlier run is overwritten, and a failed copy does not stop the start.
        std::filesystem::copy_file(file_, kept, std::filesystem::copy_options::overwrite_existing, ec);
        EngineLog::Error("Preferences file '" + file_.string() + "' is unreadable (" + e.what() +
                         "); starting with defaults");
    }
}

bool Prefs::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    // Deleting an absent key adds no reason to save, and an earlier unsaved change stays marked.
    dirty_ |= values_.erase(key) > 0;
}

void Prefs::DeleteAll() {
    // Has to look at the map before it is cleared.
    dirty_ |= !values_.empty();
    values_.clear();
}

// Returns the value in whatever type it is held, and is the way to tell a missing key from one of
// another type.
std::optional<Prefs::Value> Prefs::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// No conversion takes place: after SetFloat("volume", 1) this returns the fallback for "volume".
// The other typed getters work the same way.
int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

// Replaces an earlier value of any type, and marks the store as changed even when the value is the
// same.
void Prefs::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

void Prefs::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    dirty_ = true;
}

// A store without a file, or without changes, reports success. An unreadable file makes this
// return false only once there is something to save.
bool Prefs::Save() {
    if (!dirty_ || file_.empty()) return true;
    if (keepFile_) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // Each value is written in its own type, which lets Load restore an int as an int and a
        // float as a float.
        std::visit([&](const auto& v) { doc[key] = v; }, value);
    }
    if (auto error = WriteFileAtomically(file_, doc.dump(2))) {
        EngineLog::Error("Cannot save preferences: " + *error);
        return false;
    }
    // Cleared only after a successful write, so after a failure the next Save tries again.
    dirty_ = false;
    return true;
}

}  // namespace archipel::engine
