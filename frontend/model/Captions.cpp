/*
 * Turns identifiers such as "OpenShopPanel" into words for the player. The public functions cut a
 * name with Words, drop the words that carry no meaning, then let Join set the spaces and
 * capitals. Window and button captions share one path and capitalise each word; field captions
 * drop a different set of words and capitalise the first. Nothing is kept between calls.
 */
#include "frontend/model/Captions.h"

#include <array>
#include <cctype>
#include <vector>

namespace archipel::frontend {

namespace {

// Splits camelCase, PascalCase, snake_case and digits into words.
std::vector<std::string> Words(std::string_view name) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        // Empty words are skipped, so doubled or outer separators leave no gaps and Join may read
        // the first letter of each word. The clear gives the moved-from string a known state
        // before it is filled again.
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '_' || c == '-' || c == ' ' || c == '.') {
            flush();
            continue;
        }
        const bool upper = std::isupper(c);
        const bool prevLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        const bool prevDigit = i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]));
        const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        // "ShopPanel" -> Shop|Panel, "HUDWidget" -> HUD|Widget, "x2" stays whole.
        if (upper && (prevLower || prevDigit || (prevUpper && nextLower))) flush();
        // A digit right after a letter starts a new word if the word so far has two or more
        // characters: "Level12" gives Level|12, since '2' follows a digit and stays with '1'.
        if (std::isdigit(c) && i > 0 && std::isalpha(static_cast<unsigned char>(name[i - 1])) &&
            !word.empty() && word.size() > 1)
            flush();
        word += static_cast<char>(c);
    }
    flush();
    return words;
}

bool Is(const std::string& word, std::string_view other) {
    if (word.size() != other.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) !=
            std::tolower(static_cast<unsigned char>(other[i])))
            return false;
    return true;
}

// With capitaliseAll off, "sellAllHUD" becomes "Sell all HUD", and a later word of one letter
// keeps its case. No word may be empty, as the first letter is read unchecked.
std::string Join(const std::vector<std::string>& words, bool capitaliseAll) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string w = words[i];
        if (i == 0 || capitaliseAll) {
            w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        } else if (w.size() > 1 && !std::isupper(static_cast<unsigned char>(w[1]))) {
            // Later words in lower case, except abbreviations ("HUD").
            w[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(w[0])));
        }
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// Trims the words that name a kind of window or widget rather than what it is about.
std::vector<std::string> WithoutKindWords(std::vector<std::string> words) {
    static constexpr std::array<std::string_view, 4> kLeading{"menu", "btn", "ui", "open"};
    static constexpr std::array<std::string_view, 8> kTrailing{"panel",  "popup", "container", "widget",
                                                               "button", "btn",   "hud",       "collection"};
    auto leading = [&](const std::string& w) {
        for (auto k : kLeading)
            if (Is(w, k)) return true;
        return false;
    };
    auto trailing = [&](const std::string& w) {
        for (auto k : kTrailing)
            if (Is(w, k)) return true;
        return false;
    };
    // Front words go first and one word must remain: "OpenPanel" loses Open, then keeps Panel
    // because it is the last word left.
    std::vector<std::string> kept = words;
    while (kept.size() > 1 && leading(kept.front())) kept.erase(kept.begin());
    while (kept.size() > 1 && trailing(kept.back())) kept.pop_back();
    return kept;
}

}  // namespace

std::string WindowCaption(std::string_view name) {
    const auto words = WithoutKindWords(Words(name));
    // A name made only of separators, such as "__", has no words and is returned as it stands.
    return words.empty() ? std::string(name) : Join(words, true);
}

std::string ButtonCaption(std::string_view name, std::string_view label) {
    if (label.empty()) return WindowCaption(name);
    // A label that is itself a name ("SpecialOfferPopup") reads as words too; a label with spaces
    // or tags is the game's text.
    if (label.find_first_of(" <") == std::string_view::npos) return WindowCaption(label);
    return std::string(label);
}

std::string FieldCaption(std::string_view key) {
    auto words = Words(key);
    // "capacityText", "txtLevel": the word "text" says nothing to the player.
    if (words.size() > 1 && (Is(words.back(), "text") || Is(words.back(), "txt"))) words.pop_back();
    // The end is trimmed before the start, and the size checks keep a lone "text" as "Text".
    if (words.size() > 1 && (Is(words.front(), "txt") || Is(words.front(), "text")))
        words.erase(words.begin());
    return words.empty() ? std::string(key) : Join(words, false);
}

}  // namespace archipel::frontend
