#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace archipel::engine {

// The engine's small key/value preference store: ints, floats and texts by key, kept as a JSON file
// in the data folder. Writes go to memory; Save() writes the file (the engine saves it when the
// application is paused or quits). A missing or broken file starts an empty store, and a broken one
// is kept beside it for inspection; one that cannot be read at all (permissions, not a file) is never
// written over.
class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    Prefs() = default;
    explicit Prefs(std::filesystem::path file);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    std::optional<Value> Get(const std::string& key) const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    // Writes the file when something changed since the last save. Returns false when writing failed.
    bool Save();
    const std::filesystem::path& File() const { return file_; }
    const std::map<std::string, Value>& Values() const { return values_; }

private:
    void Load();

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    // The file exists but could not be read: it is left as it is.
    bool keepFile_ = false;
};

}  // namespace archipel::engine
