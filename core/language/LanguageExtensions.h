#pragma once

#include <string>

#include <fmt/format.h>

namespace archipel {

// Translation written as an operation on the key: LanguageExtensions::Translate("storage_capacity").
class LanguageExtensions {
public:
    static std::string Translate(const std::string& key);

    // The translation of `key` with its placeholders filled. A translation whose placeholders do
    // not fit the arguments is logged and the key itself is formatted instead; a key that does
    // not fit either is shown as it stands.
    template <class... Args>
    static std::string Format(const std::string& key, const Args&... args) {
        const std::string text = Translate(key);
        try {
            return fmt::format(fmt::runtime(text), args...);
        } catch (const fmt::format_error&) {
            WarnUnfit(key);
        }
        try {
            return fmt::format(fmt::runtime(key), args...);
        } catch (const fmt::format_error&) {
            return key;
        }
    }

private:
    static void WarnUnfit(const std::string& key);
};

}  // namespace archipel
