/*
 * Chooses the storage form of a preference from its C++ type at compile time, with the same choice
 * for reading and writing. A value must therefore be read with the type it was written with: a
 * bool lies in the store as text, an int32_t as an integer. Nothing is cached here; the store is
 * fetched from the current engine at each call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace archipel {

// Typed access to the engine's preference store. Booleans are kept as "Y"/"N" texts, other
// serializable types as JSON text.
class AppPrefs {
public:
    template <class T>
    static T Get(const std::string& key, T defaultValue) {
        auto& prefs = Store();
        if (!prefs.HasKey(key)) return defaultValue;
        if constexpr (std::is_same_v<T, std::string>) {
            return prefs.GetString(key, defaultValue);
        } else if constexpr (std::is_same_v<T, bool>) {
            // Any stored text other than "Y" reads as false; the default counts only when the key
            // is absent.
            return prefs.GetString(key, "") == "Y";
        } else if constexpr (std::is_same_v<T, int32_t>) {
            return prefs.GetInt(key, defaultValue);
        } else if constexpr (std::is_same_v<T, float>) {
            return prefs.GetFloat(key, defaultValue);
        } else if constexpr (nlohmann::detail::is_compatible_type<nlohmann::json, T>::value) {
            try {
                // A std::exception from parsing or from the conversion to T ends in the default,
                // so a damaged entry does not reach the caller as an error.
                return engine::JsonText::Parse(prefs.GetString(key, "")).get<T>();
            } catch (const std::exception&) {
                return defaultValue;
            }
        } else {
            engine::EngineLog::Error("Cannot get player preference of type " +
                                     std::string(engine::TypeNameOf<T>()) + ".");
            return defaultValue;
        }
    }

    template <class T>
    static void Set(const std::string& key, const T& value) {
        auto& prefs = Store();
        if constexpr (std::is_same_v<T, std::string>) {
            prefs.SetString(key, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            prefs.SetString(key, value ? "Y" : "N");
        } else if constexpr (std::is_same_v<T, int32_t>) {
            prefs.SetInt(key, value);
        } else if constexpr (std::is_same_v<T, float>) {
            prefs.SetFloat(key, value);
        } else if constexpr (nlohmann::detail::is_compatible_type<nlohmann::json, T>::value) {
            prefs.SetString(key, nlohmann::json(value).dump());
        } else {
            engine::EngineLog::Error("Cannot set player preference of type " +
                                     std::string(engine::TypeNameOf<T>()) + ".");
        }
    }
    // Without this overload a literal would deduce T as a char array, not as std::string.
    static void Set(const std::string& key, const char* value) { Set<std::string>(key, value); }

    static bool Has(const std::string& key) { return Store().HasKey(key); }
    static void Delete(const std::string& key) { Store().DeleteKey(key); }
    // Set and Delete do not call this, so the caller decides when the store is saved.
    static void Save() { Store().Save(); }

private:
    static engine::Prefs& Store() { return engine::Engine::Current().Preferences(); }
};

}  // namespace archipel
